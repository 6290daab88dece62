// A web server's folder index page as it arrives: bytes decoded from the
// system code page and read by the index-page parser.
#include "FuzzSupport.h"
#include "transfer/ReceiveBuffer.h"
#include "transfer/folderHelper.h"

#include <cstdint>

using namespace vostrell;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReceiveBuffer received;
    if (!received.Append(data, size)) return 0;
    wxString page;
    received.TakeText(page);

    FolderEntryList entries;
    FolderHelper::GetInstance()->parseHttp(page, entries);
    for (const FolderEntry& entry : entries) {
        (void)entry.GetSizeText();
        (void)entry.GetDateText(0);
        (void)entry.GetUnixPathText();
        const wxString name = entry.GetName();
        if (IsSafeEntryName(name) && (name.Contains(wxT("/")) || name == wxT("..")))
            fuzz::Fail("unsafe name passed as safe", name);
    }
    return 0;
}

// The reply of MLSD as it arrives: each line read by the machine listing's
// reader alone, then the whole reply by the listing parser.
#include "FuzzSupport.h"
#include "transfer/MlsdListing.h"
#include "transfer/ReceiveBuffer.h"
#include "transfer/folderHelper.h"

#include <wx/tokenzr.h>

#include <cstdint>

using namespace vostrell;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReceiveBuffer received;
    if (!received.Append(data, size)) return 0;
    wxString listing;
    received.TakeText(listing);

    wxStringTokenizer lines(listing, wxT("\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        FolderEntry entry;
        if (ReadMlsdLine(line, entry) != MlsdLine::Entry) continue;
        // The name is the end of the line, never made up: a link adds its
        // target (a fact value, which holds no blank) after an arrow.
        wxString name = entry.GetUnixPathText();
        const size_t arrow = name.rfind(wxT(" -> "));
        if (entry.IsLink(false) && arrow != wxString::npos) name = name.Left(arrow);
        wxString bare = line;
        if (bare.EndsWith(wxT("\r"))) bare.RemoveLast();
        if (name.empty() || !bare.EndsWith(wxT(" ") + name))
            fuzz::Fail("a name that is not the end of its line:", name);
        if (name == wxT(".") || name == wxT("..")) fuzz::Fail("the folder itself as an entry:", line);
        if (entry.IsDir() && entry.IsSizeKnown()) fuzz::Fail("a folder with a file size:", line);
        (void)entry.GetDateText(0);
        (void)entry.GetLinkTarget();
        (void)entry.getLinkToDelete();
    }

    FolderHelper* parser = FolderHelper::GetInstance();
    parser->showHidden = true;
    FolderEntryList entries;
    parser->parseFtp(listing, entries);
    for (const FolderEntry& entry : entries) {
        const wxString name = entry.GetName();
        if (IsSafeEntryName(name) && (name.Contains(wxT("/")) || name == wxT("..")))
            fuzz::Fail("unsafe name passed as safe", name);
    }
    return 0;
}

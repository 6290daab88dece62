// The reply of an FTP listing command as it arrives: bytes decoded from the
// system code page, read by the listing parser, turned into the listing text
// of the tree walks and read back, and searched for an entry.
#include "FuzzSupport.h"
#include "transfer/FtpWorkerMessages.h"
#include "transfer/ReceiveBuffer.h"
#include "transfer/filesHelper.h"
#include "transfer/folderHelper.h"

#include <cstdint>
#include <set>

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

    FolderHelper* parser = FolderHelper::GetInstance();
    FolderEntryList entries;
    parser->parseFtp(listing, entries);
    for (const FolderEntry& entry : entries) {
        (void)entry.GetSizeText();
        (void)entry.GetTimeText();
        (void)entry.GetDateText(0);
        (void)entry.GetUnixPathText();
        (void)entry.GetLinkTarget();
        (void)entry.getLinkToDelete();
        (void)entry.IsLink(true);
        // What the engine would join to a folder must stay inside it.
        const wxString name = entry.GetName();
        if (IsSafeEntryName(name) && (name.Contains(wxT("/")) || name == wxT("..")))
            fuzz::Fail("unsafe name passed as safe", name);
    }

    // The listing text of the tree walks: every record read back is one of
    // the entries, whole (a name cannot forge a record of its own).
    std::set<wxString> written;
    for (const FolderEntry& entry : entries) written.insert(wxT("/base/") + entry.GetName());
    const wxString text = parser->ListingToText(listing, wxT("/base/"));
    ListingText reader(text);
    wxString name;
    size_t records = 0;
    for (; reader.ReadNext(name) && records < 100000; ++records) {
        if (!written.count(name)) fuzz::Fail("a record that is no entry:", name);
        int steps = 0;
        wxString target;
        reader.GetRelativeLinkTarget(steps, target);
    }
    if (records > entries.GetCount()) fuzz::Fail("more records than entries");

    if (!entries.IsEmpty()) {
        ftpWorkerMsg job(1, nullptr, false);
        job.remoteName = entries[0].GetName();
        uint32_t entrySize = 0;
        wxDateTime time;
        parser->GetEntryInfo(&job, listing, true, &entrySize, &time);
        parser->GetEntrySize(job.remoteName, listing, &entrySize);
    }
    return 0;
}

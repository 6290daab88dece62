// The synchronisation listing of a publication: every file of the generated
// site with its size, modification time and CRC-32, written as "sync.xml"
// into the site (uploaded last), and the server's copy of the previous
// publication read back ("remoteSync.xml"). Comparing the two gives the
// files to upload and the files to delete on the server; a file whose size
// and hash are unchanged is not transferred (the time is only informative).
#pragma once

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vostrell {

// One listed file.
struct SyncFileRecord {
    wxString filename;  // relative to the listed folder, "/" between folders
    uint64_t filesize = 0;
    wxDateTime modification = wxDateTime(31, wxDateTime::Dec, 1969, 0, 0, 0);
    wxString hash;  // CRC-32 of the content as unsigned decimal text
};

using SyncFileArray = std::vector<SyncFileRecord>;

// The hash a listing gives a file whose content on the server is not known:
// a publication that is about to change files first leaves on the server a
// listing with this mark on each of them, so that a run broken off anywhere
// leaves a listing that does not pretend to know them. No computed hash is
// ever this text, so the next comparison sends (or deletes) every such file,
// whatever the project holds then.
inline const wxString& UnsettledHash() {
    static const wxString mark(wxT("unsettled"));
    return mark;
}

// The standard CRC-32 (reflected polynomial 0xEDB88320) of the bytes.
uint32_t ComputeCrc32(size_t count, const unsigned char* bytes);

// Whether a name from the server's listing may be handed to a deletion: not
// empty, relative, no "\", no ".." or "." part, no empty part, no control
// character and no double quote.
bool IsSafeRemoteName(const wxString& name);

class CSyncXml {
public:
    CSyncXml() = default;

    long Init(bool deleteChangedFiles);
    // Lists the files under folder (sub-folders when recursive; pattern
    // empty: every file; hidden ones never) and writes the listing file.
    long CreateLocalXml(const wxString& folder, const wxString& listingPath, bool recursive,
                        const wxString& pattern);
    long CreateXml(const wxString& folder, const wxArrayString& files, const wxString& listingPath,
                   SyncFileArray& records);
    // Writes a listing of the records.
    long WriteXml(const SyncFileArray& records, const wxString& listingPath);
    long GetHash(const wxString& path, wxString& hash);
    long LoadRemoteXml(const wxString& listingPath);
    long LoadXml(const wxString& listingPath, SyncFileArray& records);
    // The files to upload and to delete, both in the order of the walk.
    long GetSyncList(wxArrayString& upload, wxArrayString& remove);
    long CompareDataFile(const SyncFileRecord& remote, const SyncFileRecord& local, bool& changed);

    const SyncFileArray& GetLocalListing() const { return m_local; }
    const SyncFileArray& GetRemoteListing() const { return m_remote; }
    bool IsRemoteLoaded() const { return m_remoteLoaded; }
    bool IsLocalCreated() const { return m_localCreated; }

private:
    SyncFileArray m_local;
    SyncFileArray m_remote;
    bool m_initialised = false;
    bool m_remoteLoaded = false;
    bool m_localCreated = false;
    bool m_deleteChangedFiles = false;
};

}  // namespace vostrell

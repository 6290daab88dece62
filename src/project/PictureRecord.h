// Which picture files of a shop's "images" folder the program placed there
// itself. The folder is the owner's too: files put there by hand, a logo
// picked from inside it, pictures an earlier version wrote. Only a file the
// program placed (under a name nobody else's file had, see
// PlaceUnderFreeName) is ever the program's to remove.
//
// The record is a small hidden file in the folder, replaced whole (written
// beside, synced, renamed in) and changed only under a lock of the folder,
// so that two runs saving the same shop add to it without losing each
// other's names. Each line holds a name with the size and modification time
// its file had when placed: the program never writes a placed file again,
// so a file under that name that differs is not the one placed (the owner
// replaced it) and the record does not name it any more. A record is never
// trusted to name a file of another form than the program's own names.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

namespace vostrell {

class PictureRecord {
public:
    // The record's file name in the folder.
    static const wchar_t* const kFileName;

    // Whether the folder has a record (a shop saved by a version that keeps
    // one).
    static bool IsIn(const wxString& folder);

    // Reads the folder's record, holding the folder's lock until destroyed
    // (where the file system refuses locks, or where the lock cannot be had
    // within a short wait, without one).
    explicit PictureRecord(const wxString& folder);
    ~PictureRecord();
    PictureRecord(const PictureRecord&) = delete;
    PictureRecord& operator=(const PictureRecord&) = delete;

    // Whether the folder had a record when it was read.
    bool Present() const { return m_present; }
    // Whether the lock is held: no other run writes the record meanwhile.
    bool Locked() const { return m_locked; }
    // Whether the name is what a write of the record that a kill cut off
    // left beside it.
    static bool IsLeftWrite(const wxString& name);
    // The names recorded.
    std::vector<wxString> Names() const;
    // Whether the name is recorded and its file is still the one placed.
    bool StillPlaced(const wxString& name) const;
    // Records the file of that name in the folder as the program's, as it
    // is now; false when there is no such file, or the name is none the
    // program gives.
    bool Note(const wxString& name);
    // The record loses the name.
    void Forget(const wxString& name);
    // Writes the record when it changed or was not there; false when it
    // could not be written (errno tells why; the earlier record stays).
    bool Save();

private:
    struct State {
        int64_t size = -1;
        int64_t seconds = 0;
        long nanoseconds = 0;
        bool operator==(const State& other) const {
            return size == other.size && seconds == other.seconds && nanoseconds == other.nanoseconds;
        }
    };
    static bool StateOf(const wxString& path, State& state);
    wxString m_folder;
    int m_lock = -1;
    bool m_locked = false;
    bool m_present = false;
    bool m_changed = false;
    // Something else than a plain file is under the record's name (a link,
    // a pipe, a folder: another user of a shared folder may put one there):
    // it is neither read nor replaced, and the record stays empty.
    bool m_notPlain = false;
    std::map<wxString, State> m_entries;
};

}  // namespace vostrell

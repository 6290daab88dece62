// The auto-saved copies on disk: how one copy replaces the previous one as a
// whole, and the record, kept in the settings folder, of which copy was
// written by which run of the program and for which shop, so that the start
// after a crash (or after a desktop session's end that could not save the
// shop) finds the copies that hold the owner's unsaved work.
//
// A copy is a folder "AutoSave_<shop>" holding "AutoSave.vlo", the file
// "AutoSave.from" (the shop file the copy was made from, empty for a shop
// never saved) and "AutoSave_files" (with the pictures the copy carries in
// its folder "pictures"). A new copy is written whole into the
// hidden folder ".AutoSave_<shop>.writing" beside it; then the previous
// copy is renamed aside (".AutoSave_<shop>.previous"), the new one renamed
// into place and the previous one removed. Whatever the owner put into the
// copy's folders moves over to the new copy before the switch.
#pragma once

#include <wx/string.h>

#include <ctime>
#include <functional>
#include <vector>

namespace vostrell {
namespace autosave {

extern const wchar_t* const kProjectFile;    // "AutoSave.vlo"
extern const wchar_t* const kCompanion;      // "AutoSave_files"
extern const wchar_t* const kOriginFile;     // "AutoSave.from"
extern const wchar_t* const kFolderPrefix;   // "AutoSave_"
// The folder inside kCompanion that holds the pictures the copy carries:
// those added since the shop was last saved, and any other its shop's own
// folder does not hold, so that the copy is whole by itself.
extern const wchar_t* const kPicturesFolder;  // "pictures"

// The copy's folder (with a final separator) when the file is the project
// file of an auto-saved copy, else empty.
wxString CopyFolderOf(const wxString& projectFile);
// Whether the folder (with or without a final separator) holds a whole
// copy: its project file and the three documents.
bool IsWholeCopy(const wxString& folder);
// The hidden folders beside a copy's folder where a new copy is written and
// where the previous one waits while the two are switched.
wxString WritingFolder(const wxString& folder);
wxString PreviousFolder(const wxString& folder);
// Completes or undoes a switch that was cut off (the program killed): a
// whole new copy is put in place, else a previous copy comes back, and
// what is left of a copy that was never whole goes. Afterwards the folder
// holds the newest whole copy there is, if any.
void SettleCopyFolder(const wxString& folder);
// Puts the whole copy written in WritingFolder(folder) in place of the one
// in folder (if any): the owner's own files move over, and so does the
// previous copy's pictures folder when the new copy has none of its own (it
// names pictures the previous one holds), the previous copy is renamed
// aside, the new one renamed in, the previous one removed. False
// when a rename fails (the previous copy then stays in place or aside,
// whole, for SettleCopyFolder).
bool SwitchToWrittenCopy(const wxString& folder);
// Removes what a failed write left in WritingFolder(folder).
void DiscardWrittenCopy(const wxString& folder);
// The shop file a copy was made from, as its origin file names it; empty
// when unknown or never saved.
wxString ReadOrigin(const wxString& folder);
bool WriteOrigin(const wxString& folder, const wxString& shopFile);
// When the copy was last written; 0 when unknown.
time_t CopyTime(const wxString& folder);

// A hook for tests: called before each step of a switch (1: the owner's
// files moved, 2: the previous copy renamed aside, 3: the new copy renamed
// in, 4: the previous copy removed); false stops the switch right there, as
// a kill would.
void SetSwitchHook(std::function<bool(int step)> hook);

// One copy as the record of copies knows it.
struct CopyRecord {
    enum State {
        // Written by a run of the program; the run still holds the shop, or
        // ended without closing it (a crash).
        Live,
        // Left by a close that could not save the shop: its work is there.
        Unsaved,
        // Left on purpose (the owner's standing "Don't save", a copy that
        // was opened and closed without saving): not offered, and taken
        // over by the next copies of the same shop. A copy offered and not
        // opened keeps its state: offered again, never taken over.
        Kept
    };
    wxString folder;    // with a final separator
    wxString shopFile;  // the shop file it was made from; empty: never saved
    wxString shopName;
    wxString session;   // the run that wrote it (Live)
    // The process space that run was in (foundation/ProcessSpace.h); empty in a
    // record of an earlier version.
    wxString sessionSpace;
    State state = Live;
    // The run that has the copy open (opened it from its folder), until it
    // leaves it: no other run writes into it or removes it meanwhile; and
    // the process space it was in.
    wxString holder;
    wxString holderSpace;
};

// The record of copies, one file in the settings folder shared by every
// running copy of the program (changed under a lock, replaced whole).
class CopyRegistry {
public:
    // The file in the settings folder of this user.
    static wxString DefaultFile();
    explicit CopyRegistry(const wxString& file = DefaultFile()) : m_file(file) {}

    std::vector<CopyRecord> Read() const;
    // Changes the records under the file's lock and writes them back.
    bool Update(const std::function<void(std::vector<CopyRecord>&)>& change) const;

    // This run of the program ("<process id>:<start time>"); tests may set
    // another one (empty: this process again).
    static wxString ThisSession();
    static void SetSessionForTests(const wxString& session);
    // Whether the run is still going, asked by its process here (which
    // tells only for a run of this process space).
    static bool SessionAlive(const wxString& session);
    // Whether a record's run (its session and process space) is this run.
    static bool IsThisRun(const wxString& session, const wxString& space);
    // Whether a record's run may still go, so that nothing of it is offered,
    // taken over or removed. This run goes. A run of this process space is
    // asked by its process. A run of another space of this boot (a sandbox,
    // a container) cannot be asked and goes; one of another boot of this
    // computer has ended. A run of another computer (a home folder shared
    // over the network), or of one that cannot be told, goes while it
    // renews the copy's folder (`folder`: each run renews the folders of the
    // copies it writes or has open, see processspace::KeepRenewing); so does
    // the run of a record written by an earlier version (no space), which may
    // be another computer's, unless its process runs here.
    static bool RunGoes(const wxString& session, const wxString& space, const wxString& folder);

private:
    wxString m_file;
};

}  // namespace autosave
}  // namespace vostrell

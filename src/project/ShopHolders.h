// Who holds a shop, and which of its picture files anything of this run still
// names. Every path that opens, saves or leaves a shop, and every removal of
// a shop's picture files, goes through here, so that the rules for a second
// run of the program on the same shop live in one place:
//
// - the shop this run shows is held (a line in the lock beside the shop
//   file, see ShopLock.h) from before the first of its files is read until
//   the run leaves it;
// - a shop left by Save As stays held while this run's history or catalogue
//   still names one of its picture files: an Undo may give such a picture
//   back, and another run must not remove its file meanwhile;
// - a shop's product pictures are removed only when nothing names them (not
//   this run's catalogue or history, not an auto-saved copy of the shop) and
//   no other run holds the shop;
// - a save knows whether the shop file was written by someone else since
//   this run last read or wrote it;
// - the auto-saved copies this run wrote of the shop, and the copy it was
//   opened from, are recorded in the record of copies (AutoSaveCopies.h)
//   for as long as they hold work, kept when left, and removed only when no
//   other run has them open.
#pragma once

#include "project/AutoSaveCopies.h"
#include "project/ShopLock.h"

#include <wx/string.h>

#include <ctime>
#include <vector>

namespace vostrell {

class ShopHolders {
public:
    ShopHolders() = default;
    ShopHolders(const ShopHolders&) = delete;
    ShopHolders& operator=(const ShopHolders&) = delete;
    ~ShopHolders() { ReleaseAll(); }


    // The shop this run shows from now on (empty: a shop never saved): held,
    // and its file's state noted as this run's. The shop shown until now
    // stays held for as long as anything of this run names its pictures
    // (LetGoOfUnnamed decides).
    void Hold(const wxString& shopFile);
    // Lets go of the shops held beside the one shown whose picture files
    // nothing of this run names any more.
    void LetGoOfUnnamed();
    // Lets go of every shop: the shop, its history and its kept pictures are
    // left (a new shop, an opening, the end of the run).
    void ReleaseAll();

    // The shop shown (empty when none is held).
    wxString Shown() const { return m_held.empty() ? wxString() : m_held.front().file; }
    // Whether the shop file is the one shown.
    bool IsShown(const wxString& shopFile) const;
    // Whether this run holds the shop (shown or still named).
    bool Holds(const wxString& shopFile) const;
    // The other runs that had the shown shop open when it was held.
    const std::vector<shoplock::Holder>& OtherRuns() const { return m_otherRuns; }
    // The runs other than this one that have the shop open now.
    static std::vector<shoplock::Holder> OthersHolding(const wxString& shopFile);
    // Whether a shop this run holds was written by someone else (another
    // run, another program) since this run last read or wrote it; `when`
    // then tells when.
    bool SavedElsewhereSince(const wxString& shopFile, time_t& when) const;

    // Removes the product pictures of the shop's folder that nothing names
    // any more: not this run's catalogue or any step of its history, not an
    // auto-saved copy of the shop, not `alsoNamed` (what the shop record
    // names); nothing at all while another run holds the shop. The names
    // removed.
    static std::vector<wxString> RemoveUnnamedPictures(const wxString& shopFile,
                                                       const std::vector<wxString>& alsoNamed = {});
    // Every file this run's catalogue and history name for pictures.
    static std::vector<wxString> NamedByThisRun();

    // ---- The auto-saved copies --------------------------------------------
    // The shop was opened from the copy in `folder` (empty: from a shop
    // file), made from the shop file `origin`: this run holds the copy, so
    // that it is offered again after a crash and never taken over while it
    // holds work found nowhere else.
    void OpenedFromCopy(const wxString& folder, const wxString& origin, const wxString& shopName);
    // The folder of the copy the shop was opened from (empty when none, or
    // once saved over), and the shop file it was made from.
    const wxString& OpenedCopy() const { return m_openedCopy; }
    const wxString& CopyOrigin() const { return m_copyOrigin; }
    // The shop was saved as `shopFile` (shown before as `before`): the copy
    // it was opened from is done with once saved elsewhere, and the copies
    // kept earlier of the shop hold nothing the owner still wants.
    void ShopSaved(const wxString& shopFile, const wxString& before);
    // The folder, among "first", "first_2", ... that may take the open
    // shop's next copy: this run's own, one of the same shop left on purpose,
    // or a free one; never one another run writes or has open, nor the one
    // `shownFile` (the file shown now) lies in.
    wxString CopyFolder(const wxString& first, const wxString& shownFile, const wxString& origin);
    // A copy is being written into `folder`: recorded as this run's before
    // it is written, so that a crash on the way still finds the previous one.
    void CopyBeingWritten(const autosave::CopyRecord& record);
    // The write failed and left no copy in the folder: no record of one.
    static void NoCopyWritten(const wxString& folder);
    // The copy is in place whole: the copy the shop was opened from holds
    // nothing it does not, and need not be offered any more.
    void CopyWritten(const wxString& folder);
    // Removes one copy's files, its folder when nothing else is in it, and
    // its record; nothing while another run has it open.
    static void RemoveCopyFolder(const wxString& folder);
    // Removes the copies this run wrote of the shop, and the copy it was
    // opened from once saved elsewhere; never `opening` nor `shownFile`'s.
    void RemoveCopies(const wxString& opening, const wxString& shownFile);
    // The copies this run wrote are recorded as kept, and so is an opened
    // copy left without a save.
    void KeepCopies();
    // The copies this run wrote are recorded as kept.
    void KeepWrittenCopies();
    // Records the copy as left by a close that could not save the shop.
    static void MarkUnsaved(const wxString& folder);
    static void KeepCopy(const wxString& folder);
    static void ReturnCopyToOffer(const autosave::CopyRecord& copy);
    static std::vector<autosave::CopyRecord> CopiesToOffer();
    // The shop is left (a new shop, an opening): its copies stay, kept, the
    // opened copy is let go, and so is every shop held.
    void LeaveShop();
    // The run ends with the shop open: its copies were saved, given up or
    // recorded already; an opened copy not left stays to be offered.
    void EndRun();

private:
    // The opened copy is recorded as kept.
    void KeepOpenedCopy();
    void ReleaseOpenedCopy();
    // Every copy folder written since the shop was created or loaded.
    std::vector<wxString> m_written;
    // The copy the shop was opened from, and whether the shop has been
    // saved elsewhere since.
    wxString m_openedCopy;
    bool m_openedCopySaved = false;
    wxString m_copyOrigin;
    // The run that held the opened copy when it was opened.
    wxString m_openedCopyHolder;

    struct Held {
        wxString file;
        shoplock::FileStamp stamp;
    };
    // The shown shop first, then those still named.
    std::vector<Held> m_held;
    std::vector<shoplock::Holder> m_otherRuns;
    Held* Find(const wxString& shopFile);
    const Held* Find(const wxString& shopFile) const;
};

}  // namespace vostrell

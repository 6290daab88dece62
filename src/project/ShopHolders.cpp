#include "project/ShopHolders.h"

#include "foundation/Trace.h"
#include "model/ProductManager.h"
#include "project/AutoSaveCopies.h"
#include "project/PictureRecord.h"
#include "foundation/ProcessSpace.h"
#include "project/ProjectFolders.h"
#include "project/ProjectPictures.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <set>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\ShopHolders";

using autosave::CopyRecord;
using autosave::CopyRegistry;
using autosave::kCompanion;
using autosave::kProjectFile;

// Another run of the program writes this copy now: it is not touched.
bool WrittenByAnotherRun(const std::vector<CopyRecord>& records, const wxString& folder) {
    for (const CopyRecord& record : records)
        if (record.folder == folder && record.state == CopyRecord::Live &&
            !CopyRegistry::IsThisRun(record.session, record.sessionSpace) &&
            CopyRegistry::RunGoes(record.session, record.sessionSpace, record.folder))
            return true;
    return false;
}

// Another run of the program has this copy open: nothing of it is changed
// or removed, whatever its state.
bool HeldByAnotherRun(const std::vector<CopyRecord>& records, const wxString& folder) {
    for (const CopyRecord& record : records)
        if (record.folder == folder && !record.holder.empty() &&
            !CopyRegistry::IsThisRun(record.holder, record.holderSpace) &&
            CopyRegistry::RunGoes(record.holder, record.holderSpace, record.folder))
            return true;
    return false;
}

// Removes a file of an auto-saved copy and what a write of it that was cut
// off (the program killed before the rename) left beside it under the name
// the write-beside gives: ".<name>." and six characters.
void RemoveCopyFile(const wxString& folder, const wxString& name) {
    const wxString file = JoinPath(folder, name);
    if (wxFileName::FileExists(file)) wxRemoveFile(file);
    if (!wxFileName::DirExists(folder)) return;
    std::vector<wxString> leftovers;
    wxDir dir(folder);
    wxString found;
    for (bool more = dir.IsOpened() && dir.GetFirst(&found, wxT(".") + name + wxT(".??????"), wxDIR_FILES | wxDIR_HIDDEN);
         more; more = dir.GetNext(&found))
        leftovers.push_back(found);
    for (const wxString& leftover : leftovers) wxRemoveFile(JoinPath(folder, leftover));
}

// Records the copy in folder as kept, unless another live run writes it
// (a run other than this one and than held, the run of this process space
// that had it open here).
void MarkCopyKept(const wxString& folder, const wxString* held) {
    CopyRegistry().Update([&folder, held](std::vector<CopyRecord>& records) {
        for (CopyRecord& record : records)
            if (record.folder == folder &&
                (record.state != CopyRecord::Live ||
                 (held && record.session == *held &&
                  (record.sessionSpace.empty() || record.sessionSpace == processspace::ThisSpace())) ||
                 !CopyRegistry::RunGoes(record.session, record.sessionSpace, record.folder) ||
                 CopyRegistry::IsThisRun(record.session, record.sessionSpace)))
                record.state = CopyRecord::Kept;
    });
}

void ForgetRecord(const wxString& folder) {
    CopyRegistry().Update([&folder](std::vector<CopyRecord>& records) {
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [&folder](const CopyRecord& record) { return record.folder == folder; }),
                      records.end());
    });
}

}  // namespace

ShopHolders::Held* ShopHolders::Find(const wxString& shopFile) {
    for (Held& held : m_held)
        if (SamePath(held.file, shopFile)) return &held;
    return nullptr;
}

const ShopHolders::Held* ShopHolders::Find(const wxString& shopFile) const {
    for (const Held& held : m_held)
        if (SamePath(held.file, shopFile)) return &held;
    return nullptr;
}

bool ShopHolders::IsShown(const wxString& shopFile) const {
    return !m_held.empty() && SamePath(m_held.front().file, shopFile);
}

bool ShopHolders::Holds(const wxString& shopFile) const { return !shopFile.empty() && Find(shopFile) != nullptr; }

void ShopHolders::Hold(const wxString& shopFile) {
    const bool shownAlready = !m_held.empty() && !m_held.front().file.empty() && SamePath(m_held.front().file, shopFile);
    if (shownAlready) {
        // Still the same shop (a save): this run's line put in now, so that
        // whether it is seen is what the save decides by; who else has it
        // open now, and the file as this run last wrote it.
        m_otherRuns = shoplock::PutLineNow(shopFile);
        m_held.front().stamp = shoplock::StampOf(shopFile);
        return;
    }
    Held shown;
    shown.file = shopFile;
    m_otherRuns.clear();
    if (Held* known = Find(shopFile)) {
        // A shop this run kept holding for its pictures is shown again: its
        // line is in the lock already.
        m_otherRuns = shoplock::Others(shopFile);
        m_held.erase(m_held.begin() + (known - m_held.data()));
    } else if (!shopFile.empty()) {
        m_otherRuns = shoplock::Hold(shopFile);
    }
    // The file's state is taken once this run's line is in: a save by
    // another run from then on shows.
    shown.stamp = shoplock::StampOf(shopFile);
    // The shop shown until now stays held until nothing names its pictures
    // (a shop never saved holds nothing).
    if (!m_held.empty() && m_held.front().file.empty()) m_held.erase(m_held.begin());
    m_held.insert(m_held.begin(), shown);
}

void ShopHolders::LetGoOfUnnamed() {
    if (m_held.size() < 2) return;
    const std::vector<wxString> named = NamedByThisRun();
    for (auto held = m_held.begin() + 1; held != m_held.end();) {
        const wxString images = WithSeparator(ImagesFolderOf(held->file));
        const wxString companionName = wxFileName(CompanionFolderOf(held->file)).GetFullName();
        const bool stillNamed = std::any_of(named.begin(), named.end(), [&](const wxString& path) {
            if (path.StartsWith(images)) return true;
            // Another form of a path into that folder names it by its name.
            if (!path.Contains(companionName)) return false;
            wxFileName file(path);
            file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
            return file.GetFullPath().StartsWith(images);
        });
        if (stillNamed) {
            ++held;
            continue;
        }
        VTRACE_LOG(kSource, L"ShopHolders::LetGoOfUnnamed", TS_MESSAGE,
                   wxT("Nothing of this run names the pictures of ") + held->file + wxT(" any more"));
        shoplock::Release(held->file);
        held = m_held.erase(held);
    }
}

void ShopHolders::ReleaseAll() {
    for (const Held& held : m_held)
        if (!held.file.empty()) shoplock::Release(held.file);
    m_held.clear();
    m_otherRuns.clear();
}

std::vector<shoplock::Holder> ShopHolders::OthersHolding(const wxString& shopFile) {
    return shoplock::Others(shopFile);
}

bool ShopHolders::SavedElsewhereSince(const wxString& shopFile, time_t& when) const {
    const Held* held = shopFile.empty() ? nullptr : Find(shopFile);
    if (!held) return false;
    const shoplock::FileStamp now = shoplock::StampOf(shopFile);
    // Nothing there to replace, or still the file this run saw.
    if (!now.present || now == held->stamp) return false;
    when = now.seconds;
    return true;
}

std::vector<wxString> ShopHolders::NamedByThisRun() {
    std::vector<wxString> named;
    // The catalogue (which is the shop as just saved) and every step of
    // this run's undo history.
    if (CProductManager* products = CProductManager::GetInstance()) products->NamedPictureFiles(named);
    return named;
}

std::vector<wxString> ShopHolders::RemoveUnnamedPictures(const wxString& shopFile,
                                                         const std::vector<wxString>& alsoNamed) {
    // Another run that has the shop open may show any of them, or give one
    // back by its Undo; one that cannot be seen may too.
    if (shoplock::OthersMayHold(shopFile)) {
        VTRACE_LOG(kSource, L"ShopHolders::RemoveUnnamedPictures", TS_MESSAGE,
                   wxT("The shop is open in another run: no picture is removed"));
        return std::vector<wxString>();
    }
    const wxString images = ImagesFolderOf(shopFile);
    // A link another user put in place of the shop's folder leads to files
    // that are not the shop's.
    if (!LinkOfAnotherUserOnPath(images).empty()) {
        VTRACE_LOG(kSource, L"ShopHolders::RemoveUnnamedPictures", TS_WARNING,
                   wxT("A folder of the shop is a link another user put there: no picture is removed"));
        return std::vector<wxString>();
    }
    wxFileName shop(shopFile);
    shop.MakeAbsolute();
    const wxString shopFolder = shop.GetPathWithSep();
    std::vector<wxString> named = NamedByThisRun();
    named.insert(named.end(), alsoNamed.begin(), alsoNamed.end());
    // What names the shop's pictures names them by their folder's name.
    const wxString companionName = wxFileName(CompanionFolderOf(shopFile)).GetFullName();
    // The auto-saved copies beside the shop (those of earlier versions name
    // the shop's pictures by their paths), finished, being written or
    // waiting to be switched, and any other the record of copies knows of
    // this shop.
    std::set<wxString> copies;
    for (const wxString& entry : ListFolder(shopFolder, true, true))
        if (entry.StartsWith(autosave::kFolderPrefix) || entry.StartsWith(wxT(".") + wxString(autosave::kFolderPrefix)))
            copies.insert(WithSeparator(shopFolder + entry));
    for (const autosave::CopyRecord& record : autosave::CopyRegistry().Read())
        if (!record.shopFile.empty() && SamePath(record.shopFile, shopFile)) copies.insert(WithSeparator(record.folder));
    for (const wxString& copy : copies) {
        PicturePathsOfFile(JoinPath(JoinPath(copy, autosave::kCompanion), wxT("products.xml")), copy, companionName,
                           named);
        PicturePathsOfFile(JoinPath(copy, autosave::kProjectFile), copy, companionName, named, "logo");
    }
    const std::vector<wxString> removed = vostrell::RemoveUnnamedPictures(images, named);
    for (const wxString& name : removed)
        VTRACE_LOG(kSource, L"ShopHolders::RemoveUnnamedPictures", TS_MESSAGE,
                   wxT("A picture nothing names any more: ") + name);
    return removed;
}

// ---- The auto-saved copies ---------------------------------------------------

void ShopHolders::OpenedFromCopy(const wxString& folder, const wxString& origin, const wxString& shopName) {
    m_openedCopy = folder;
    m_openedCopySaved = false;
    m_copyOrigin = folder.empty() ? wxString() : origin;
    if (folder.empty()) return;
    // Opened, it holds the owner's work until that work is safe elsewhere
    // (saved, or in a copy auto-saved from this one): this run holds it, and
    // a run that ends without closing it leaves it to be offered again.
    m_openedCopyHolder = CopyRegistry::ThisSession();
    CopyRegistry().Update([&](std::vector<CopyRecord>& records) {
        for (CopyRecord& record : records) {
            if (record.folder != folder) continue;
            // Another running program writes this copy now: the record stays
            // its own.
            record.holder = CopyRegistry::ThisSession();
            record.holderSpace = processspace::ThisSpace();
            if (record.state == CopyRecord::Live && !CopyRegistry::IsThisRun(record.session, record.sessionSpace) &&
                CopyRegistry::RunGoes(record.session, record.sessionSpace, record.folder))
                return;
            record.state = CopyRecord::Live;
            record.session = CopyRegistry::ThisSession();
            record.sessionSpace = processspace::ThisSpace();
            record.shopFile = origin;
            return;
        }
        // A copy opened from its folder that the record did not know (an
        // older version's): known from now on.
        CopyRecord record;
        record.folder = folder;
        record.shopFile = origin;
        record.shopName = shopName;
        record.session = CopyRegistry::ThisSession();
        record.sessionSpace = processspace::ThisSpace();
        record.holder = CopyRegistry::ThisSession();
        record.holderSpace = processspace::ThisSpace();
        records.push_back(record);
    });
}

void ShopHolders::ShopSaved(const wxString& shopFile, const wxString& before) {
    // A shop opened from its auto-saved copy and saved elsewhere no longer
    // needs the copy; saved over the copy, it has become the shop's file.
    if (!m_openedCopy.empty()) {
        if (IsInFolder(shopFile, m_openedCopy))
            m_openedCopy.clear();
        else
            m_openedCopySaved = true;
    }
    if (autosave::CopyFolderOf(shopFile).empty()) m_copyOrigin.clear();
    // Copies left of this shop earlier (kept, or offered and not opened) hold
    // nothing the owner still wants once the shop is saved.
    std::vector<wxString> obsolete;
    for (const CopyRecord& record : CopyRegistry().Read())
        if (record.state == CopyRecord::Kept &&
            (SamePath(record.shopFile, shopFile) ||
             (autosave::CopyFolderOf(before).empty() && SamePath(record.shopFile, before))) &&
            !IsInFolder(shopFile, record.folder))
            obsolete.push_back(record.folder);
    for (const wxString& folder : obsolete) RemoveCopyFolder(folder);
}

wxString ShopHolders::CopyFolder(const wxString& first, const wxString& shownFile, const wxString& origin) {
    const std::vector<CopyRecord> records = CopyRegistry().Read();
    // A copy the open shop did not write is never written over: one left by
    // a run that ended without closing the shop, offered or not, may be all
    // that is left of the owner's work, and the copy open now holds what the
    // owner is looking at. A copy of this same shop left on purpose (kept) is
    // taken over, so that no run leaves one more folder. The next free
    // folder takes the shop's copies.
    auto mayWrite = [&](const wxString& folder) {
        if (IsInFolder(shownFile, folder)) return false;
        // Another run shows what it holds.
        if (HeldByAnotherRun(records, folder)) return false;
        if (std::find(m_written.begin(), m_written.end(), folder) != m_written.end()) return true;
        if (WrittenByAnotherRun(records, folder)) return false;
        autosave::SettleCopyFolder(folder);
        if (!wxFileName::FileExists(folder + kProjectFile)) return true;
        for (const CopyRecord& record : records)
            if (record.folder == folder)
                return record.state == CopyRecord::Kept && !origin.empty() && SamePath(record.shopFile, origin);
        return false;
    };
    // This run's own copy of the shop stays where it is: taking a folder
    // freed since (another run's copy gone) would leave two copies of one
    // run, and a crash would offer the older beside the newer.
    auto oneOfTheShops = [&first](wxString folder) {
        if (folder.EndsWith(wxFILE_SEP_PATH)) folder.RemoveLast();
        wxString number;
        return folder == first || (folder.StartsWith(first + wxT("_"), &number) && !number.empty() &&
                                   number.find_first_not_of(wxT("0123456789")) == wxString::npos);
    };
    for (auto own = m_written.rbegin(); own != m_written.rend(); ++own)
        if (oneOfTheShops(*own) && mayWrite(*own)) return *own;
    wxString folder = WithSeparator(first);
    for (int n = 2; !mayWrite(folder); ++n) folder = WithSeparator(first + wxString::Format(wxT("_%d"), n));
    return folder;
}

void ShopHolders::CopyBeingWritten(const CopyRecord& record) {
    if (std::find(m_written.begin(), m_written.end(), record.folder) == m_written.end())
        m_written.push_back(record.folder);
    CopyRegistry().Update([&record](std::vector<CopyRecord>& records) {
        records.erase(std::remove_if(records.begin(), records.end(),
                                     [&record](const CopyRecord& other) { return other.folder == record.folder; }),
                      records.end());
        records.push_back(record);
    });
}

void ShopHolders::NoCopyWritten(const wxString& folder) {
    if (!wxFileName::FileExists(folder + kProjectFile)) ForgetRecord(folder);
}

void ShopHolders::CopyWritten(const wxString& folder) {
    if (!m_openedCopy.empty() && !m_openedCopySaved && m_openedCopy != folder) KeepOpenedCopy();
}

void ShopHolders::RemoveCopyFolder(const wxString& folder) {
    // A copy another run has open, or writes (an opened copy of a run that
    // still goes), is that run's.
    const std::vector<CopyRecord> records = CopyRegistry().Read();
    if (HeldByAnotherRun(records, folder) || WrittenByAnotherRun(records, folder)) return;
    ForgetRecord(folder);
    autosave::SettleCopyFolder(folder);
    if (!wxFileName::DirExists(folder)) return;
    // Only what an auto-save writes goes: anything the owner put there
    // stays, and so does its folder.
    const wxString companion = folder + kCompanion;
    for (const wchar_t* name : {L"categories.xml", L"products.xml", L"pages.xml"}) RemoveCopyFile(companion, name);
    // The pictures the copy carried are its own.
    const wxString carried = JoinPath(companion, autosave::kPicturesFolder);
    if (wxFileName::DirExists(carried)) wxFileName::Rmdir(carried, wxPATH_RMDIR_RECURSIVE);
    // The pictures' folder an opening or a save of the copy made, when
    // nothing but the record of the pictures once placed there is left.
    const wxString images = ImagesFolderOfCompanion(companion);
    const std::vector<wxString> left = ListFolder(images, true, true);
    if (left.size() == 1 && left[0] == PictureRecord::kFileName) RemovePlainFile(JoinPath(images, left[0]));
    if (wxFileName::DirExists(images) && !wxDir(images).HasFiles() && !wxDir(images).HasSubDirs())
        wxFileName::Rmdir(images);
    if (wxFileName::DirExists(companion) && !wxDir(companion).HasFiles() && !wxDir(companion).HasSubDirs())
        wxFileName::Rmdir(companion);
    RemoveCopyFile(folder, autosave::kOriginFile);
    RemoveCopyFile(folder, kProjectFile);
    if (!wxDir(folder).HasFiles() && !wxDir(folder).HasSubDirs()) wxFileName::Rmdir(folder);
}

void ShopHolders::RemoveCopies(const wxString& opening, const wxString& shownFile) {
    std::vector<wxString> folders = m_written;
    if (m_openedCopySaved && !m_openedCopy.empty()) folders.push_back(m_openedCopy);
    std::vector<wxString> staying;
    for (const wxString& folder : folders) {
        // The copy about to be opened, and a copy the shop was saved over,
        // are no copies to remove.
        if (IsInFolder(opening, folder) || IsInFolder(shownFile, folder)) {
            staying.push_back(folder);
            continue;
        }
        RemoveCopyFolder(folder);
    }
    m_written.clear();
    for (const wxString& folder : staying) KeepCopy(folder);
    if (m_openedCopySaved) {
        m_openedCopy.clear();
        m_openedCopySaved = false;
    }
    // An opened copy given up by its owner is left on purpose.
    KeepOpenedCopy();
}

void ShopHolders::KeepCopies() {
    // So is an opened copy left without a save.
    if (!m_openedCopySaved) KeepOpenedCopy();
    KeepWrittenCopies();
}

void ShopHolders::KeepWrittenCopies() {
    if (!m_written.empty()) {
        const std::vector<wxString> folders = m_written;
        CopyRegistry().Update([&folders](std::vector<CopyRecord>& records) {
            for (CopyRecord& record : records)
                if (record.state == CopyRecord::Live && CopyRegistry::IsThisRun(record.session, record.sessionSpace) &&
                    std::find(folders.begin(), folders.end(), record.folder) != folders.end())
                    record.state = CopyRecord::Kept;
        });
    }
    m_written.clear();
}

void ShopHolders::MarkUnsaved(const wxString& folder) {
    CopyRegistry().Update([&folder](std::vector<CopyRecord>& records) {
        for (CopyRecord& record : records)
            if (record.folder == folder) record.state = CopyRecord::Unsaved;
    });
}

void ShopHolders::KeepCopy(const wxString& folder) { MarkCopyKept(folder, nullptr); }

void ShopHolders::KeepOpenedCopy() {
    if (m_openedCopy.empty()) return;
    MarkCopyKept(m_openedCopy, &m_openedCopyHolder);
}

void ShopHolders::ReleaseOpenedCopy() {
    if (m_openedCopy.empty()) return;
    const wxString folder = m_openedCopy;
    const wxString held = m_openedCopyHolder;
    CopyRegistry().Update([&folder, &held](std::vector<CopyRecord>& records) {
        for (CopyRecord& record : records)
            if (record.folder == folder && record.holder == held &&
                (record.holderSpace.empty() || record.holderSpace == processspace::ThisSpace())) {
                record.holder.clear();
                record.holderSpace.clear();
            }
    });
}

void ShopHolders::ReturnCopyToOffer(const CopyRecord& copy) {
    CopyRegistry().Update([&copy](std::vector<CopyRecord>& records) {
        for (CopyRecord& record : records)
            if (record.folder == copy.folder) {
                record.state = copy.state;
                record.session = copy.session;
                record.sessionSpace = copy.sessionSpace;
            }
    });
}

std::vector<CopyRecord> ShopHolders::CopiesToOffer() {
    std::vector<CopyRecord> offered;
    std::vector<wxString> gone;
    for (const CopyRecord& record : CopyRegistry().Read()) {
        const bool running = record.state == CopyRecord::Live &&
                             CopyRegistry::RunGoes(record.session, record.sessionSpace, record.folder);
        if (running || HeldByAnotherRun({record}, record.folder)) continue;
        autosave::SettleCopyFolder(record.folder);
        if (!wxFileName::FileExists(record.folder + kProjectFile))
            gone.push_back(record.folder);
        else if (record.state != CopyRecord::Kept)
            offered.push_back(record);
    }
    // Records of copies that are no longer there are dropped.
    if (!gone.empty())
        CopyRegistry().Update([&gone](std::vector<CopyRecord>& records) {
            records.erase(std::remove_if(records.begin(), records.end(),
                                         [&gone](const CopyRecord& record) {
                                             return std::find(gone.begin(), gone.end(), record.folder) != gone.end();
                                         }),
                          records.end());
        });
    std::stable_sort(offered.begin(), offered.end(), [](const CopyRecord& a, const CopyRecord& b) {
        return autosave::CopyTime(a.folder) > autosave::CopyTime(b.folder);
    });
    return offered;
}

void ShopHolders::LeaveShop() {
    // The copies written until now were made from the shop that is left:
    // those that did not go with it stay, kept.
    KeepCopies();
    ReleaseOpenedCopy();
    // The history and the kept pictures go with the shop: no shop is held
    // for them any more.
    ReleaseAll();
    m_openedCopy.clear();
    m_openedCopySaved = false;
    m_copyOrigin.clear();
}

void ShopHolders::EndRun() {
    KeepWrittenCopies();
    ReleaseOpenedCopy();
    ReleaseAll();
}

}  // namespace vostrell

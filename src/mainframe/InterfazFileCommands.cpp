// The File menu's commands: new shop, open, save, save as, the recent shops,
// and the close of the window, with the question that guards the work of
// the open shop; the progress dialog's closing after every load and save.
#include "mainframe/Interfaz.h"

#include "dialogs/CustomTimer.h"
#include "dialogs/FileChooser.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/WarningDialog.h"
#include "foundation/Platform.h"
#include "foundation/RegionalForms.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "mainframe/FrameMenus.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/AutoSaveCopies.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "views/ProductDetail.h"
#include "views/StaticPage.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\InterfazFileCommands";

// At most this many stored recent projects are looked at, newest first.
const size_t kRecentProjectsExamined = 5;

// The folder of a file path, without a final separator.
wxString FolderOf(const wxString& path) { return wxFileName(path).GetPath(); }

// The shop record the project manager holds now.
StoreData CurrentShop() {
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    return store;
}

// The other runs that have a shop open, a line each, for the owner.
wxString OtherRunsText(const std::vector<shoplock::Holder>& others) {
    wxString runs;
    for (const shoplock::Holder& run : others) {
        const wxString since = run.since ? FormatRegionalDateTime(run.since) : wxString(wxT("?"));
        // A process number is given only where the owner can look it up:
        // a sandbox or a container numbers its processes its own way.
        switch (shoplock::PlaceOf(run)) {
        case shoplock::Place::ThisSpace:
            runs += wxT("\n") + wxString::Format(_("%s on %s (process %s), since %s"), run.user, run.host,
                                                 run.Process(), since);
            break;
        case shoplock::Place::OtherSpaceHere:
            runs += wxT("\n") + wxString::Format(_("%s in another process space or container on this computer, "
                                                   "since %s"),
                                                 run.user, since);
            break;
        case shoplock::Place::Elsewhere:
            runs += wxT("\n") + wxString::Format(_("%s on %s, since %s"), run.user, run.host, since);
            break;
        }
    }
    return runs;
}

}  // namespace

// ---- Boxes, focus, progress -----------------------------------------------

int CInterfaz::ShowMessageBox(const wxString& picture, const wxString& caption, const wxString& message,
                              int buttons) {
    WarningDialog dialog(this, wxID_ANY, caption, wxDefaultSize);
    wxBitmap bitmap;
    if (!picture.empty() && GetSkinImage(picture, bitmap)) dialog.SetWarningBitmap(bitmap);
    const bool yesNo = buttons == kBoxYesNo || buttons == kBoxDeleteYesNo;
    dialog.ShowNoButton(yesNo);
    dialog.FocusNoFirst(buttons == kBoxDeleteYesNo);
    dialog.ShowCancelButton(buttons == kBoxOkCancel);
    if (!yesNo && dialog.m_yesButton) dialog.m_yesButton->SetLabel(_("OK"));
    dialog.SetMessage(message);
    const int answer = dialog.ShowModal();
    // The close box answers like the last button.
    if (answer == wxYES || answer == wxNO || answer == wxCANCEL) return answer;
    return yesNo ? wxNO : wxCANCEL;
}

void CInterfaz::CommitFocusedEdit() {
    wxWindow* focused = wxWindow::FindFocus();
    if (!focused || focused == this || wxGetTopLevelParent(focused) != this) return;
    // The field ends its edit when it loses the focus: its lost-focus
    // handling (checks, normalised text, the undo step) must run before the
    // command reads the model. GTK reports the loss late, so the frame waits
    // for it here, taking no user input meanwhile, and sends it itself when
    // the toolkit does not.
    bool lost = false;
    auto seen = [&lost](wxFocusEvent& event) {
        lost = true;
        event.Skip();
    };
    focused->Bind(wxEVT_KILL_FOCUS, seen);
    wxWindow* target = m_pItemListWindow && m_pItemListWindow->IsShownOnScreen() ? m_pItemListWindow
                                                                                  : static_cast<wxWindow*>(this);
    target->SetFocus();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (!lost && std::chrono::steady_clock::now() < until) {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (!loop) break;
        loop->YieldFor(wxEVT_CATEGORY_UI);
        if (!lost) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!lost) {
        wxFocusEvent event(wxEVT_KILL_FOCUS, focused->GetId());
        event.SetEventObject(focused);
        event.SetWindow(target);
        focused->HandleWindowEvent(event);
    }
    focused->Unbind(wxEVT_KILL_FOCUS, seen);
}

void CInterfaz::TakeTypedText() {
    // The rich editors give their text to the model when they lose the
    // focus; the plain fields give it at every key.
    for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent()) {
        if (window == this) break;
        if (auto* page = dynamic_cast<CStaticPage*>(window)) {
            CStaticPage::OnStyleLostFocus(page);
            return;
        }
    }
    if (m_pProductDetail) m_pProductDetail->TakeTypedDescription();
}

bool CInterfaz::StartCloseProgressTimer() {
    if (m_pGaugeDialog && m_pGaugeDialog->m_cancelButton) EnableGaugeOkButton(true);
    if (m_pCloseProgressTimer) m_pCloseProgressTimer->Start(100, wxTIMER_ONE_SHOT);
    return true;
}

void CloseProgressTimerCallback(void* frame) {
    CInterfaz* self = static_cast<CInterfaz*>(frame);
    if (!self || !self->m_pGaugeDialog) return;
    // The publication's dialog stays until the owner ends it.
    if (self->m_pGaugeDialog->m_listMode) return;
    if (self->m_pGaugeDialog->IsShown()) self->m_pGaugeDialog->HideProgress();
}

// ---- The save question ------------------------------------------------------

int CInterfaz::AskSaveProject() {
    // A field still being typed in is part of the shop.
    CommitFocusedEdit();
    m_bCopiesMayGo = false;
    ProjectManager* projects = ProjectManager::GetInstance();
    // An opened auto-saved copy holds work saved nowhere else, changed since
    // it was opened or not: leaving it is always asked, and only the owner's
    // own answer gives it up, never one remembered for shops.
    const bool copyOpen = projects->IsOpenShopACopy();
    // Nothing changed since the shop was saved, loaded or created: nothing
    // to save and nothing to ask.
    if (!copyOpen && !projects->HasUnsavedChanges()) {
        m_bCopiesMayGo = true;
        return wxNO;
    }
    ConfigVLO* config = ConfigVLO::GetInstance();
    bool offerTick = !config->GetShowSaveProject();
    if (!copyOpen && !config->GetShowSaveProject()) {
        // The owner asked not to be asked again: their answer then stands.
        switch (config->GetSaveProjectAnswer()) {
            case ConfigVLO::SaveAnswerDontSave:
                return wxNO;
            case ConfigVLO::SaveAnswerSave:
                // A save that fails, or a first save whose name the owner
                // does not give, brings the question back rather than
                // keeping the window from closing. Its box comes unticked:
                // a No given to get out now is not to become the rule.
                if (SaveCurrentProject()) return SavedWhenAsked();
                offerTick = false;
                break;
            case ConfigVLO::SaveAnswerNone:
                // Silenced without an answer to go by (an older settings
                // file, or the notice switches): asked once more.
                break;
        }
    }
    WarningDialog dialog(this, wxID_ANY, _("Warning"), wxDefaultSize);
    // An answer for a copy is for this copy only: no box to tick.
    dialog.ShowDontShowAgain(!copyOpen);
    if (!copyOpen) dialog.m_dontShowAgain->SetValue(offerTick);
    dialog.ShowNoButton(true);
    dialog.ShowCancelButton(true);
    dialog.SetMessage(copyOpen ? wxString::Format(_("This is an auto-saved copy of \"%s\". Its work is saved nowhere "
                                                    "else.\nDo you want to save it?"),
                                                  ShopShownName(CurrentShop().name))
                               : wxString(_("Do you want to save the current shop?")));
    int answer = dialog.ShowModal();
    if (answer != wxYES && answer != wxNO) answer = wxCANCEL;
    // Cancel takes back the whole command, the box with it.
    if (answer != wxCANCEL && !copyOpen) {
        const bool silenced = dialog.m_dontShowAgain->GetValue();
        config->SetShowSaveProject(!silenced);
        config->SetSaveProjectAnswer(!silenced          ? ConfigVLO::SaveAnswerNone
                                     : answer == wxYES ? ConfigVLO::SaveAnswerSave
                                                       : ConfigVLO::SaveAnswerDontSave);
    }
    if (answer == wxYES) return SaveCurrentProject() ? SavedWhenAsked() : wxCANCEL;
    // Only a No the owner really gave lets the copies go: a remembered one
    // may have been given for another shop long ago.
    m_bCopiesMayGo = answer == wxNO;
    return answer;
}

int CInterfaz::SavedWhenAsked() {
    // The file holds the shop as it stands: a copy the auto-save still makes
    // before the shop is left (while the owner chooses the shop to open)
    // holds nothing more and would stand in the way of its next copies.
    m_bCopiesMayGo = true;
    return wxYES;
}

void CInterfaz::LeaveCurrentProject(const wxString& opening) {
    // Its work was saved, is on disk as it is, or was given up: the
    // auto-saved copies made from it are of no more use and would pile up
    // beside the shop and in the temporary folder. A copy being opened stays.
    // Otherwise (the owner's standing "Don't save") they stay, kept.
    if (m_bCopiesMayGo)
        ProjectManager::GetInstance()->RemoveAutoSaveCopies(opening);
    else
        ProjectManager::GetInstance()->KeepAutoSaveCopies();
    // The answer was for this leave only.
    m_bCopiesMayGo = false;
}

// ---- Saving -------------------------------------------------------------------

bool CInterfaz::RecordSavedProject(const wxString& path) {
    // What an auto-save kept is older than the file now.
    ProjectManager::GetInstance()->RemoveAutoSaveCopies();
    ConfigVLO* config = ConfigVLO::GetInstance();
    config->SetFolderForProjects(FolderOf(path));
    config->AddRecentProject(CurrentShop().name, path);
    UpdateRecentShopsMenu();
    StartCloseProgressTimer();
    TellOtherRunsUndetected();
    return true;
}

void CInterfaz::TellSaveFailure() {
    StartCloseProgressTimer();
    ProjectManager* projects = ProjectManager::GetInstance();
    // The file or folder and the system's reason, so that the owner can
    // choose another folder or free the disk.
    const wxString why = projects->GetSaveFailure();
    wxString message = _("Failed while trying to save");
    if (!why.empty()) message += wxT("\n") + why;
    // Where the work is now, and what to do about it: an owner told only
    // that a file cannot be written may take the work for lost, or close
    // the window to try again.
    message += wxT("\n\n") + wxString(_("Your work is still open in this window, unsaved."));
    // The work as shown goes into the auto-saved copy now, as the auto-save
    // writes it (beside, then renamed into place; nothing when the copy holds
    // it already): the copy of the last tick may predate the latest change.
    m_tellingSaveFailure = true;
    AutoSaveTimerCallback(this);
    m_tellingSaveFailure = false;
    const wxString copyFolder = projects->LastAutoSavedCopy();
    if (!copyFolder.empty() && wxFileName::FileExists(copyFolder + autosave::kProjectFile)) {
        uint64_t digest = 0;
        const bool known = projects->ShopDigest(digest);
        if (known && m_lastCopy.Holds(digest)) {
            message += wxT("\n") + wxString::Format(_("An auto-saved copy of it as you see it now is in:\n%s"),
                                                    copyFolder);
        } else {
            const time_t written = autosave::CopyTime(copyFolder);
            message += wxT("\n") +
                       wxString::Format(_("The last auto-saved copy of it, from %s, is in:\n%s"),
                                        written ? FormatRegionalDateTime(written) : wxString(wxT("?")), copyFolder);
        }
        const wxString notRead = projects->LastCopyPicturesNotRead();
        if (!notRead.empty()) {
            m_toldCopyNotRead = notRead;
            message += wxT("\n") + wxString(_("It holds no picture read through a link another user put in place of "
                                              "the shop's folder: it names those pictures where the shop keeps them."));
        }
    }
    message += wxT("\n") + wxString(_("Choose Save Shop As... in the File menu (Ctrl+Shift+S)\nto save it in another "
                                      "folder or on another disk."));
    ShowMessageBox(wxT("Alert.png"), _("Warning"), message, kBoxOk);
}

void CInterfaz::TellCopyPicturesNotRead() {
    ProjectManager* projects = ProjectManager::GetInstance();
    const wxString why = projects ? projects->LastCopyPicturesNotRead() : wxString();
    if (why == m_toldCopyNotRead) return;
    m_toldCopyNotRead = why;
    // A failed save tells it in its own message.
    if (why.empty() || m_tellingSaveFailure) return;
    const wxString message =
        wxString(_("The auto-saved copy of your work does not hold every picture of the shop:")) + wxT("\n") + why +
        wxT("\n\n") +
        _("The copy names those pictures where the shop keeps them: they show again once the shop's own folder is "
          "back in its place.");
    ShowMessageBox(wxT("Alert.png"), _("Warning"), message, kBoxOk);
}

int CInterfaz::AskDroppingProductsLeftOut(const wxString& path) {
    ProjectManager* projects = ProjectManager::GetInstance();
    int32_t inFile = 0;
    const int32_t leftOut = projects->ProductsLeftOutOf(path, &inFile);
    if (leftOut <= 0) return wxYES;
    const wxString shop = ShopShownName(CurrentShop().name);
    // An opened copy was written from the shop as far as it could be opened:
    // the products past that never reached it.
    const bool copyOverItsShop = projects->IsOpenShopACopy() && !projects->GetCopyOrigin().empty() &&
                                 wxFileName(path).SameAs(wxFileName(projects->GetCopyOrigin()));
    const wxString message =
        copyOverItsShop
            ? wxString::Format(_("The file of \"%s\" holds %d products, and only the first %d of them can be opened: "
                                 "this auto-saved copy holds none of the other %d.\nReplacing the shop with it drops "
                                 "those %d products from that file for good.\n%s"),
                               shop, int(inFile), int(inFile - leftOut), int(leftOut), int(leftOut), path)
            : wxString::Format(_("\"%s\" was opened with only the first %d of the %d products its file holds.\n"
                                 "Saving it into that file drops the other %d products from it for good.\n%s"),
                               shop, int(inFile - leftOut), int(inFile), int(leftOut), path);
    // Elsewhere is the safe answer.
    return AskReplaceOrSaveElsewhere(message, true);
}

int CInterfaz::AskReplacingSavedElsewhere(const wxString& path) {
    ProjectManager* projects = ProjectManager::GetInstance();
    time_t when = 0;
    wxString message;
    if (projects->SavedElsewhereSince(path, when)) {
        message = wxString::Format(_("\"%s\" was saved again on %s, by another run of Vostrell or another "
                                     "program, after you opened it here.\nSaving replaces that work with the shop "
                                     "as you see it here.\n%s"),
                                   ShopShownName(CurrentShop().name), FormatRegionalDateTime(when), path);
    } else if (!projects->ShowsShop(path) && wxFileName::FileExists(path)) {
        // Another shop file, which another run has open: that run's work
        // is replaced, and its next save replaces this one. (The runs that
        // share the shop shown here were told of when it was opened.)
        const std::vector<shoplock::Holder> others = projects->OtherRunsHolding(path);
        if (others.empty()) return wxYES;
        message = wxString::Format(_("\"%s\" is open in another run of Vostrell:%s\nSaving replaces the shop that "
                                     "run shows and saves with the shop as you see it here.\n%s"),
                                   wxFileName(path).GetName(), OtherRunsText(others), path);
    } else {
        return wxYES;
    }
    return AskReplaceOrSaveElsewhere(message, false);
}

int CInterfaz::AskReplaceOrSaveElsewhere(const wxString& message, bool elsewhereFirst) {
    WarningDialog dialog(this, wxID_ANY, _("Warning"), wxDefaultSize);
    wxBitmap bitmap;
    if (GetSkinImage(wxT("Alert.png"), bitmap)) dialog.SetWarningBitmap(bitmap);
    dialog.ShowNoButton(true);
    dialog.ShowCancelButton(true);
    if (dialog.m_yesButton) dialog.m_yesButton->SetLabel(_("Replace it"));
    if (dialog.m_noButton) dialog.m_noButton->SetLabel(_("Save elsewhere"));
    dialog.FocusNoFirst(elsewhereFirst);
    dialog.SetMessage(message);
    const int answer = dialog.ShowModal();
    return answer == wxYES || answer == wxNO ? answer : wxCANCEL;
}

bool CInterfaz::SaveCurrentProject() {
    CommitFocusedEdit();
    // A copy's own folder is no place for the shop.
    if (ProjectManager::GetInstance()->IsOpenShopACopy()) return SaveOpenedCopy();
    const StoreData store = CurrentShop();
    if (store.projectPath.empty()) return SaveCurrentProjectAs();
    // Products the shop could not take are not dropped from its file unasked.
    switch (AskDroppingProductsLeftOut(store.projectPath)) {
        case wxNO:
            return SaveCurrentProjectAs();
        case wxCANCEL:
            return false;
    }
    // Another run's work saved meanwhile is not replaced without a word.
    switch (AskReplacingSavedElsewhere(store.projectPath)) {
        case wxNO:
            return SaveCurrentProjectAs();
        case wxCANCEL:
            return false;
    }
    if (ProjectManager::GetInstance()->SaveProject(store.projectPath) != 0) {
        TellSaveFailure();
        return false;
    }
    return RecordSavedProject(store.projectPath);
}

bool CInterfaz::SaveOpenedCopy() {
    ProjectManager* projects = ProjectManager::GetInstance();
    const wxString origin = projects->GetCopyOrigin();
    // The copy of a shop never saved, or of one whose folder is gone: the
    // owner names the file.
    if (origin.empty() || !wxFileName::DirExists(wxFileName(origin).GetPath())) return SaveCurrentProjectAs();
    WarningDialog dialog(this, wxID_ANY, _("Warning"), wxDefaultSize);
    dialog.ShowNoButton(true);
    dialog.ShowCancelButton(true);
    if (dialog.m_yesButton) dialog.m_yesButton->SetLabel(_("Replace the shop"));
    if (dialog.m_noButton) dialog.m_noButton->SetLabel(_("Save elsewhere"));
    dialog.SetMessage(wxString::Format(
        _("This is an auto-saved copy of \"%s\".\nDo you want it to replace the shop it was made from?\n%s"),
        ShopShownName(CurrentShop().name), origin));
    const int answer = dialog.ShowModal();
    if (answer == wxNO) return SaveCurrentProjectAs();
    if (answer != wxYES) return false;
    // The shop file may hold products the copy never held.
    switch (AskDroppingProductsLeftOut(origin)) {
        case wxNO:
            return SaveCurrentProjectAs();
        case wxCANCEL:
            return false;
    }
    switch (AskReplacingSavedElsewhere(origin)) {
        case wxNO:
            return SaveCurrentProjectAs();
        case wxCANCEL:
            return false;
    }
    if (projects->SaveProject(origin) != 0) {
        TellSaveFailure();
        return false;
    }
    return RecordSavedProject(origin);
}

wxString CInterfaz::FolderToSaveIn() const {
    ProjectManager* projects = ProjectManager::GetInstance();
    // The shop shown is saved beside itself: the folder of the shop last
    // saved elsewhere (perhaps holding a shop of the proposed name) is no
    // place for it. A copy is saved where its shop is.
    wxString folder;
    if (projects->IsOpenShopACopy()) {
        if (!projects->GetCopyOrigin().empty()) folder = FolderOf(projects->GetCopyOrigin());
    } else {
        StoreData store;
        projects->GetProject(store);
        if (!store.projectPath.empty()) folder = FolderOf(store.projectPath);
    }
    // A shop never saved, or one whose folder is gone: the folder saved
    // into last.
    if (folder.empty() || !wxFileName::DirExists(folder)) folder = ConfigVLO::GetInstance()->GetFolderForProjects();
    // A new shop in settings that never saw a save: the owner's documents,
    // not whatever folder the program was started in.
    if (folder.empty() || !wxFileName::DirExists(folder)) folder = platform::DocumentsDir();
    // Never into a copy's folder (one an earlier version saved into).
    wxFileName place = wxFileName::DirName(folder);
    while (place.GetDirCount() > 0 && place.GetDirs().Last().StartsWith(autosave::kFolderPrefix) &&
           wxFileName::FileExists(place.GetPathWithSep() + autosave::kProjectFile))
        place.RemoveLastDir();
    return folder.empty() ? folder : place.GetPath();
}

bool CInterfaz::SaveCurrentProjectAs() {
    CommitFocusedEdit();
    ConfigVLO* config = ConfigVLO::GetInstance();
    const StoreData store = CurrentShop();
    wxString folder = FolderToSaveIn();
    wxString name = ShopFileName(store.name) + wxT(".vlo");
    wxString path;
    for (;;) {
        path = FileChooser().ChooseFileToSave(this, _("Save File As"), folder, name, ShopFilesWildcard());
        if (path.empty()) return false;
        const bool typedWithExtension = path.Lower().EndsWith(wxT(".vlo"));
        // The desktop's chooser adds no extension of its own, and it asked
        // about replacing the name as typed only: another shop under the
        // name with the extension is offered again, so that replacing it is
        // the owner's choice.
        if (!typedWithExtension) path += wxT(".vlo");
        const wxFileName taken(path);
        folder = taken.GetPath();
        name = taken.GetFullName();
        if (!typedWithExtension && wxFileName::FileExists(path)) continue;
        // The file this shop was opened from without all its products:
        // replacing it drops them, so that is asked too.
        const int dropping = AskDroppingProductsLeftOut(path);
        if (dropping == wxCANCEL) return false;
        if (dropping == wxNO) continue;
        // The chooser asked only whether the name may be taken: a shop
        // another run has open, or one saved since this run read it, is
        // asked about as a save is, and "Save elsewhere" offers the chooser
        // again.
        const int answer = AskReplacingSavedElsewhere(path);
        if (answer == wxCANCEL) return false;
        if (answer == wxYES) break;
    }

    ShowProgress(_("Saving shop..."), wxT("Save"), -1, -1, false);
    wxString email, password, credentials, remotePath;
    bool enabled = false, giroPay = false;
    int currency = 0, server = 0;
    const bool currencyRead =
        config->LoadPayPalSettings(email, password, credentials, enabled, currency, server, remotePath, giroPay);
    ProjectManager* project = ProjectManager::GetInstance();
    if (project->SaveProject(path) != 0) {
        TellSaveFailure();
        return false;
    }
    if (currencyRead) {
        StoreData saved = CurrentShop();
        saved.currency = currency;
        project->SetProject(saved);
        // Part of saving, not a change of the owner's.
        project->MarkUnchanged();
    }
    return RecordSavedProject(path);
}

void CInterfaz::OnSaveProject(wxCommandEvent&) { SaveCurrentProject(); }

void CInterfaz::OnSaveProjectAs(wxCommandEvent&) { SaveCurrentProjectAs(); }

// ---- New, open, recent shops ---------------------------------------------

void CInterfaz::OnNewProject(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnNewProject");
    if (AskSaveProject() == wxCANCEL) {
        m_bCopiesMayGo = false;
        VTRACE_RETURN_VOID();
    }
    LeaveCurrentProject();
    if (ProjectManager::GetInstance()->NewProject(true) < 0)
        VTRACE_WRITE(TS_ERROR, wxT("CInterfaz::OnNewProject -> Calling to the method ProjectManager::NewProject"));
    VTRACE_RETURN_VOID();
}

bool CInterfaz::LoadShop(const wxString& path, const wxString& title, const wxString& picture,
                         const wxString& caption) {
    ShowProgress(_("Loading Shop..."), title, -1, -1, false);
    ProjectManager* project = ProjectManager::GetInstance();
    if (!path.empty() && project->LoadProject(path) == 0) {
        // A copy is opened from where it is; it is no shop of the list.
        if (!project->IsOpenShopACopy()) ConfigVLO::GetInstance()->AddRecentProject(CurrentShop().name, path);
        UpdateRecentShopsMenu();
        StartCloseProgressTimer();
        TellProductsLeftOut();
        TellReplacedPageFileNames();
        TellMissingTheme();
        TellOpenedShop();
        return true;
    }
    // Where it failed, when the load knows (a folder of the shop).
    const wxString why = project->TakeLoadFailure();
    // A half-read shop is no shop: an empty one takes its place. The
    // progress is closed only once the empty shop stands (with its pages
    // view rebuilt), or it would stay open.
    if (!path.empty()) project->NewProject(true);
    StartCloseProgressTimer();
    ShowMessageBox(picture, caption,
                   why.empty() ? wxString(_("Failed while trying to load"))
                               : wxString(_("Failed while trying to load")) + wxT("\n") + why,
                   kBoxOk);
    return false;
}

void CInterfaz::TellShopNotOpenedAtStart() {
    const wxString why = ProjectManager::GetInstance()->TakeLoadFailure();
    if (why.empty()) return;
    ShowMessageBox(wxT("Alert.png"), _("Warning"), wxString(_("Failed while trying to load")) + wxT("\n") + why,
                   kBoxOk);
}

void CInterfaz::TellOpenedShop() {
    TellShopOpenElsewhere();
    TellOtherRunsUndetected();
}

void CInterfaz::TellShopOpenElsewhere() {
    const std::vector<shoplock::Holder>& others = ProjectManager::GetInstance()->OtherRunsWithTheShop();
    if (others.empty()) return;
    // Two windows on one shop save over each other's work: the owner hears
    // of the other one before working in this one.
    ShowMessageBox(wxT("Alert.png"), _("Warning"),
                   wxString::Format(_("\"%s\" is open in another run of Vostrell as well:%s\nWhat one of them saves "
                                      "replaces what the other saved. Work on the shop in one of them only, or save "
                                      "this one under another name."),
                                    ShopShownName(CurrentShop().name), OtherRunsText(others)),
                   kBoxOk);
}

void CInterfaz::TellProductsLeftOut() {
    ProjectManager* projects = ProjectManager::GetInstance();
    const StoreData shop = CurrentShop();
    int32_t inFile = 0;
    const int32_t leftOut = projects->ProductsLeftOutOf(shop.projectPath, &inFile);
    if (leftOut <= 0) return;
    ShowMessageBox(
        wxT("Alert.png"), _("Warning"),
        wxString::Format(_("Maximum number of products reached. Only %d products can be added in this version."),
                         int(kShopProductLimit)) +
            wxT("\n\n") +
            wxString::Format(_("\"%s\" holds %d products: only the first %d were opened.\nThe other %d are not in "
                               "the shop you see here, but its file still holds them.\nSaving the shop into that "
                               "file would drop them: Save Shop asks before it does.\nSave Shop As under another name "
                               "keeps that file as it is."),
                             ShopShownName(shop.name), int(inFile), int(inFile - leftOut), int(leftOut)),
        kBoxOk);
}

void CInterfaz::TellOtherRunsUndetected() {
    // The shop held (an opened copy holds the shop it was made from).
    const wxString path = ProjectManager::GetInstance()->HeldShopFile();
    if (path.empty() || !shoplock::FirstTellingOfUndetected(path)) return;
    const wxString shop = ShopShownName(CurrentShop().name);
    // Either this run cannot see the others (the lock refused), or they
    // cannot see this one (its line could not be written, for the reason
    // the system gave).
    const wxString why = shoplock::WhyUnseen(path);
    const wxString message =
        why.empty()
            ? wxString::Format(_("The folder of \"%s\" does not allow Vostrell to mark the shop as open here, so "
                                 "another run of Vostrell that has it open (on this computer or another) cannot "
                                 "be detected. While it is open here, saves remove no picture files from its "
                                 "folder."),
                               shop)
            : wxString::Format(_("Vostrell could not mark \"%s\" as open here (%s). Another run of Vostrell that "
                                 "opens the shop, on this computer or another, is not told that it is open here: work "
                                 "on it in one run only. While it is open here, saves remove no picture files from "
                                 "its folder."),
                               shop, why);
    ShowMessageBox(wxT("Alert.png"), _("Warning"), message, kBoxOk);
}

void CInterfaz::ListShopOpenedAtStart() {
    const StoreData shop = CurrentShop();
    // A copy is opened from where it is; it is no shop of the list.
    if (shop.projectPath.empty() || ProjectManager::GetInstance()->IsOpenShopACopy()) return;
    ConfigVLO::GetInstance()->AddRecentProject(shop.name, shop.projectPath);
    UpdateRecentShopsMenu();
}

void CInterfaz::OfferAutoSavedCopies() {
    ProjectManager* projects = ProjectManager::GetInstance();
    // Every copy waiting is offered, one after the other, newest first: the
    // owner may open one and still hear of the others, which may hold the
    // work of another shop or of an earlier crash.
    const std::vector<autosave::CopyRecord> copies = projects->CopiesToOffer();
    const autosave::CopyRecord* opened = nullptr;
    for (const autosave::CopyRecord& copy : copies) {
        const time_t written = autosave::CopyTime(copy.folder);
        // In the owner's form: "12/14/26" under German settings reads as the
        // fourteenth month.
        const wxString when = written ? FormatRegionalDateTime(written) : wxString(wxT("?"));
        const wxString shop = ShopShownName(copy.shopName);
        wxString message =
            copy.state == autosave::CopyRecord::Unsaved
                ? wxString::Format(_("\"%s\" could not be saved when the desktop session ended. Its work is kept "
                                     "in an auto-saved copy from %s in:\n%s"),
                                   shop, when, copy.folder)
                : wxString::Format(_("Vostrell ended before your work was saved. An auto-saved copy of \"%s\" from %s "
                                     "exists in:\n%s"),
                                   shop, when, copy.folder);
        message += wxT("\n\n") + wxString(opened ? _("Do you want to open it instead of the copy open now? Either copy "
                                                      "you do not open stays in its folder.")
                                                  : _("Do you want to open it now? If you do not, the copy stays in "
                                                      "its folder."));
        // Not opened, the copy stays as it is: never written over, and
        // offered again at the next start.
        if (ShowMessageBox(wxT("Alert.png"), _("Auto-saved copy"), message, kBoxYesNo) != wxYES) continue;
        // The shop open now was opened at start and is unchanged; a copy
        // opened before this one was not worked on yet and waits as it did.
        if (!LoadShop(copy.folder + autosave::kProjectFile, _("Load shop"), wxT("Cross.png"), _("Error"))) {
            if (opened) projects->ReturnCopyToOffer(*opened);
            opened = nullptr;
            continue;
        }
        if (opened) projects->ReturnCopyToOffer(*opened);
        opened = &copy;
    }
}

void CInterfaz::TellReplacedPageFileNames() {
    const auto& replaced = CPagesManager::GetInstance()->GetReplacedFileNames();
    if (replaced.empty()) return;
    // A page written under another name than the shop's file gave it would
    // leave the owner's links to it broken without a word.
    wxString message = _("These pages had a file name that cannot be used. They are kept under a new one:");
    for (const auto& page : replaced) message += wxT("\n") + page.first + wxT(": ") + page.second;
    ShowMessageBox(wxT("Alert.png"), _("Warning"), message, kBoxOk);
}

void CInterfaz::OnOpenProject(wxCommandEvent&) {
    if (AskSaveProject() == wxCANCEL) {
        m_bCopiesMayGo = false;
        return;
    }
    const wxString path =
        FileChooser().ChooseFileToOpen(this, _("Choose a File to Open"), ConfigVLO::GetInstance()->GetFolderForProjects(),
                                       ShopFilesWildcard());
    if (path.empty()) {
        // The shop stays open: the answer given for leaving it is void.
        m_bCopiesMayGo = false;
        return;
    }
    LeaveCurrentProject(path);
    LoadShop(path, _("Load shop"), wxT("Cross.png"), _("Error"));
}

void CInterfaz::OnRecentProject(wxCommandEvent& event) {
    if (AskSaveProject() == wxCANCEL) {
        m_bCopiesMayGo = false;
        return;
    }
    const int index = event.GetId() - ID_MENU_RECENT_SHOP_FIRST;
    const wxString path =
        index >= 0 && size_t(index) < m_vRecentShopPaths.size() ? m_vRecentShopPaths[size_t(index)] : wxString();
    if (!path.empty()) LeaveCurrentProject(path);
    m_bCopiesMayGo = false;
    LoadShop(path, _("Load"), wxT("Alert.png"), _("Warning"));
}

bool CInterfaz::UpdateRecentShopsMenu() {
    if (!m_pRecentShopsMenu) return false;
    while (m_pRecentShopsMenu->GetMenuItemCount() > 0)
        m_pRecentShopsMenu->Destroy(m_pRecentShopsMenu->FindItemByPosition(0));
    m_vRecentShopPaths.clear();
    // The store lists the oldest first; only the newest few are looked at,
    // and a project that is gone leaves no gap for an older one to fill.
    const RecentProjectRecordList records = ConfigVLO::GetInstance()->GetRecentProjects();
    size_t examined = 0;
    for (auto record = records.rbegin(); record != records.rend() && examined < kRecentProjectsExamined;
         ++record, ++examined) {
        const wxString& path = record->ProjectPath;
        if (!wxFileName::FileExists(path)) continue;
        // An auto-saved copy (listed by an earlier version) is no shop.
        if (!autosave::CopyFolderOf(path).empty()) continue;
        if (std::find(m_vRecentShopPaths.begin(), m_vRecentShopPaths.end(), path) != m_vRecentShopPaths.end())
            continue;
        // '&' in a path is no mnemonic.
        wxString label = path;
        label.Replace(wxT("&"), wxT("&&"));
        m_pRecentShopsMenu->Append(ID_MENU_RECENT_SHOP_FIRST + int(m_vRecentShopPaths.size()), label, wxString());
        m_vRecentShopPaths.push_back(path);
    }
    EnableRecentShops();
    return true;
}

void CInterfaz::EnableRecentShops() {
    // No shop to offer (a first start): the entry is grey rather than a
    // pop-up with nothing in it.
    if (m_pMenuBar && m_pMenuBar->FindItem(ID_MENU_RECENT_SHOPS))
        m_pMenuBar->Enable(ID_MENU_RECENT_SHOPS, !m_vRecentShopPaths.empty());
}

// ---- Closing the window ------------------------------------------------------------

void CInterfaz::OnCloseWindow(wxCloseEvent& event) {
    if (!event.CanVeto()) {
        // Nobody can be asked. An answer the owner asked to stand holds
        // here too: with "Don't save" the shop file stays as it was saved.
        // Otherwise nothing may be lost: a shop with a file is saved there,
        // any other, or one whose save fails, is kept as an auto-saved copy.
        CommitFocusedEdit();
        StopAutoSaveTimer();
        ConfigVLO* config = ConfigVLO::GetInstance();
        ProjectManager* projects = ProjectManager::GetInstance();
        // (No remembered answer stands for an opened copy: its work goes into
        // a copy of its own, offered at the next start.)
        if (!projects->IsOpenShopACopy() && !config->GetShowSaveProject() &&
            config->GetSaveProjectAnswer() == ConfigVLO::SaveAnswerDontSave) {
            // The copies go only when they hold nothing the file does not:
            // no earlier answer counts here.
            m_bCopiesMayGo = !projects->HasUnsavedChanges();
            LeaveCurrentProject();
            event.Skip();
            return;
        }
        const StoreData store = CurrentShop();
        // Work another run saved into the shop since is not replaced by a
        // save nobody was asked about: this run's goes into a copy.
        time_t savedElsewhere = 0;
        // Nor does such a save drop the products the shop's opening left in
        // its file.
        if (!store.projectPath.empty() && !projects->IsOpenShopACopy() &&
            !projects->SavedElsewhereSince(store.projectPath, savedElsewhere) &&
            projects->ProductsLeftOutOf(store.projectPath) == 0 &&
            projects->SaveProject(store.projectPath) == 0)
            projects->RemoveAutoSaveCopies();  // saved: its copies would stand in the next run's way
        else if (projects->HasUnsavedChanges())
            projects->AutoSaveAtSessionEnd();  // told about at the next start
        event.Skip();
        return;
    }
    if (AskSaveProject() == wxCANCEL) {
        event.Veto();
        return;
    }
    StopAutoSaveTimer();
    LeaveCurrentProject();
    event.Skip();
    // The frame is deleted when the program is next idle. A close that
    // showed nothing may leave no further event to come (no progress
    // dialog, no timer), so the program would wait for one, with its window
    // gone, before it ends: one more event is posted.
    wxTheApp->CallAfter([] { wxWakeUpIdle(); });
}

}  // namespace vostrell

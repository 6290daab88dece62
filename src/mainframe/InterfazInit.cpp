// The frame's initialisation after its layout: the steps in their order, the
// auto-save timer and the application icons.
#include "mainframe/Interfaz.h"

#include "dialogs/CustomTimer.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "mainframe/FrameMenus.h"
#include "project/AutoSaveCopies.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"

#include <wx/filename.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>

namespace vostrell {

namespace {
const wchar_t kSource[] = L".\\Sources\\Interfaz\\InterfazInit";
}

void AutoSaveTimerCallback(void* data) {
    ProjectManager* projects = ProjectManager::GetInstance();
    // A shop being opened (the tick came while the load waited) is half a
    // shop: the next tick copies it once it is open.
    if (!projects || projects->IsLoading()) return;
    CInterfaz* frame = static_cast<CInterfaz*>(data);
    // What the owner is typing at this moment belongs in the copy.
    if (frame) frame->TakeTypedText();
    // One digest of the shop for the tick: each writes the shop's documents
    // on the window's thread.
    uint64_t digest = 0;
    const bool known = projects->ShopDigest(digest);
    // A shop as it is on disk has nothing a copy would keep (and a crash
    // would offer a copy that holds nothing new).
    if (!projects->DiffersFromSaved(known, digest)) return;
    // Nor has a shop the copy this run wrote last holds as it is: rewritten
    // at every tick, each copy waiting for the disk, the copies kept the
    // program from answering when a tick came before the last copy was done.
    // The copy remembered is the one written, wherever it went (the settings
    // folder's place while the shop's folder cannot be written).
    if (frame && known && frame->m_lastCopy.Holds(digest)) return;
    if (projects->AutoSaveProject() < 0) return;
    if (frame) frame->m_lastCopy.Remember(known, digest, projects->LastAutoSavedCopy() + autosave::kProjectFile);
    if (frame) frame->TellCopyPicturesNotRead();
}

bool CInterfaz::AutoSavedCopy::Holds(uint64_t shop) const {
    // The copy file, untouched since it was written (a save, an opening or
    // another run removes or replaces it).
    return known && shop == digest && !file.empty() && wxFileName::FileExists(file) &&
           wxFileName(file).GetModificationTime() == written;
}

void CInterfaz::AutoSavedCopy::Remember(bool isKnown, uint64_t shop, const wxString& copy) {
    known = isKnown && wxFileName::FileExists(copy);
    digest = shop;
    file = copy;
    written = known ? wxFileName(copy).GetModificationTime() : wxDateTime();
}

bool CInterfaz::Init() {
    m_bFirstSkinSetup = true;
    if (!InitSkinManager()) return false;
    if (!InitAutoSave()) return false;
    if (!InitIconApplication()) return false;
    if (!InitMenuBar()) return false;
    if (!InitTextControls()) return false;
    if (!InitPropertiesPanel()) return false;
    if (!InitSearchBar()) return false;
    if (!InitNoteBooks()) return false;
    if (!InitToolBar()) return false;
    if (!InitItemViews()) return false;
    if (!InitStaticPages()) return false;
    if (!InitDialogs()) return false;
    if (!InitMenuPopUp()) return false;
    if (!InitMenuPopUpForGroups()) return false;
    if (!InitMenuPopUpForProducts()) return false;
    // From here every new undo action tells the frame, which enables Undo
    // and disables Redo.
    CUndoRedoManager::GetInstance()->Init(this, &CInterfaz::OnActionRegistered);
    // The save question asks only about a shop that changed.
    ProjectManager::GetInstance()->TrackChanges(true);
    m_bFirstSkinSetup = false;
    return true;
}

bool CInterfaz::InitAutoSave() {
    m_pAutoSaveTimer = new CCustomTimer(&AutoSaveTimerCallback, this);
    bool autogeneration = false, loadLastShop = false, autoSave = false;
    int autoSaveMillis = 0;
    wxString skin, language;
    ConfigVLO::GetInstance()->GetGeneralSettings(autogeneration, loadLastShop, autoSave, autoSaveMillis, skin,
                                                 language);
    if (autoSave) StartAutoSaveTimer(autoSaveMillis);
    return true;
}

void CInterfaz::StopAutoSaveTimer() {
    if (m_pAutoSaveTimer) m_pAutoSaveTimer->Stop();
}

void CInterfaz::StartAutoSaveTimer(int milliseconds) {
    if (!m_pAutoSaveTimer) return;
    // A period that is not positive would make the toolkit keep the old
    // one (or fire without pause): the timer stays stopped instead.
    if (milliseconds <= 0) {
        m_pAutoSaveTimer->Stop();
        return;
    }
    m_pAutoSaveTimer->Start(milliseconds, wxTIMER_CONTINUOUS);
}

bool CInterfaz::InitIconApplication() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitIconApplication");
    const wxString archive = ConfigVLO::GetInstance()->GetDataFilePath();
    const wxChar* const entries[] = {wxT("StaticImages\\TB Vostrell App 16x16.png"),
                                     wxT("StaticImages\\TB Vostrell App 32x32.png"),
                                     wxT("StaticImages\\TB Vostrell App 24x24.png")};
    wxIconBundle icons;
    for (const wxChar* entry : entries) {
        wxBitmap picture;
        if (!LoadBitmapFromZip(archive, entry, wxBITMAP_TYPE_PNG, picture) || !picture.IsOk())
            VTRACE_RETURN_MSG(false, wxT("CInterfaz::InitIconApplication -> Error loading image: TB Vostrell App.png"));
        wxIcon icon;
        icon.CopyFromBitmap(picture);
        icons.AddIcon(icon);
    }
    SetIcons(icons);
    VTRACE_RETURN(true);
}

}  // namespace vostrell

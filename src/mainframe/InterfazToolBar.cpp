// The frame's skin manager, its main tool bar, the dialogs and the timer it
// owns for its whole life, and its small menu commands.
#include "mainframe/Interfaz.h"

#include "controls/ControlSwitch.h"
#include "dialogs/CheckUpdateDialog.h"
#include "dialogs/CustomTimer.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "dialogs/HelpDialogs.h"
#include "dialogs/VostrellSplash.h"
#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "mainframe/CatalogueViewsSeam.h"
#include "mainframe/FrameMenus.h"
#include "model/ProductManager.h"
#include "settings/ConfigVLO.h"

#include <functional>

#include <gtk/gtk.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textentry.h>
#include <wx/toolbar.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interfaz\\InterfazToolBar";

// The main tool bar's look: text under the pictures, flat, no border.
const long kMainToolBarStyle = wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxBORDER_NONE;
const wxSize kMainToolBitmapSize(39, 42);

// The window inside `frame` that the keys go to. The toolkit reports no
// focus while the frame is not the active window (a browser came in front
// and went away, and nothing made the frame active again), yet the keys
// still reach the field that had the focus last: that field is asked of
// the frame's native window then.
wxWindow* KeyboardWindow(wxWindow* frame) {
    if (wxWindow* focus = wxWindow::FindFocus()) return focus;
    if (!frame || !GTK_IS_WINDOW(frame->GetHandle())) return nullptr;
    GtkWidget* focused = gtk_window_get_focus(GTK_WINDOW(frame->GetHandle()));
    if (!focused) return nullptr;
    std::function<wxWindow*(wxWindow*)> search = [&](wxWindow* window) -> wxWindow* {
        if (window->GetConnectWidget() == focused || window->GetHandle() == focused) return window;
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel())
                if (wxWindow* found = search(child)) return found;
        return nullptr;
    };
    return search(frame);
}

}  // namespace

bool CInterfaz::InitSkinManager() {
    m_pSkinManager = new CSkinManager();
    ConfigVLO* config = ConfigVLO::GetInstance();
    wxString skin = config->GetSkinSelected();
    if (skin.empty()) skin = wxT("Default");
    // Neither result stops the start: without pictures the first step that
    // needs one fails and says which.
    m_pSkinManager->Init(config->GetDataFilePath(), wxT("Default"));
    m_pSkinManager->RegisterClient(this, skin);
    return true;
}

bool CInterfaz::InitToolBar() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitToolBar");
    m_pToolBar = CreateToolBar(kMainToolBarStyle, ID_MAIN_TOOLBAR, wxT("toolbar"));
    if (m_pToolBar) {
        m_pToolBar->SetToolBitmapSize(kMainToolBitmapSize);
        SetSkinToolBar();
        m_pToolBar->Bind(wxEVT_MOTION, &CInterfaz::OnToolBarMotion, this);
        m_pToolBar->Bind(wxEVT_LEAVE_WINDOW, &CInterfaz::OnToolBarLeave, this);
    }
    VTRACE_RETURN(true);
}

bool CInterfaz::InitDialogs() {
    m_pCloseProgressTimer = new CCustomTimer(&CloseProgressTimerCallback, this);
    // The splash is shown at start. The other dialogs (progress, general
    // settings, help and warnings, check for updates, shop settings) are
    // built when they are first needed, in the language the frame has then:
    // the start does not wait for windows nobody sees yet.
    m_pSplash = new VostrellSplash(this, _("VostrellSplash"), wxSize(600, 350));
    return true;
}

CVLOGaugeDlg* CInterfaz::GaugeDialog() {
    if (!m_pGaugeDialog) m_pGaugeDialog = new CVLOGaugeDlg(this, _("Progress"));
    return m_pGaugeDialog;
}

CGeneralSettings* CInterfaz::GeneralSettingsDialog() {
    if (!m_pGeneralSettingsDialog) {
        // Without translation catalogues there is no language to choose.
        const bool languages = wxFileName::DirExists(platform::DataPath(wxT("Languages")));
        m_pGeneralSettingsDialog = new CGeneralSettings(this, this, languages, _("General Settings"));
    }
    return m_pGeneralSettingsDialog;
}

HelpDialogs* CInterfaz::HelpAndWarningDialogs() {
    if (!m_pHelpDialogs) m_pHelpDialogs = new HelpDialogs(this, _("Help and Warning Dialogs"));
    return m_pHelpDialogs;
}

CheckUpdateDialog* CInterfaz::CheckForUpdatesDialog() {
    if (!m_pCheckUpdateDialog) m_pCheckUpdateDialog = new CheckUpdateDialog(this, _("Check for Updates"));
    return m_pCheckUpdateDialog;
}

void CInterfaz::OnExit(wxCommandEvent&) { Close(false); }

void CInterfaz::OnAddProductMenu(wxCommandEvent&) {
    wxCommandEvent event(wxEVT_MENU, 0);
    OnAddProductTool(event);
}

void CInterfaz::OnAddCategoryMenu(wxCommandEvent&) {
    wxCommandEvent event(wxEVT_MENU, 0);
    OnAddCategoryTool(event);
}

bool CInterfaz::IsDeleteCommandEnabled() const {
    // In the pages view the products are out of sight; nothing is deleted
    // there, whatever is still selected among them.
    if (m_pViewSwitch && m_pViewSwitch->GetState()) return false;
    if (m_pMenuBar) {
        if (wxMenuItem* item = m_pMenuBar->FindItem(ID_MENU_DELETE)) return item->IsEnabled();
    }
    return true;
}

void CInterfaz::OnDeleteMenu(wxCommandEvent&) {
    // A key or a menu that is out of date must not delete while the command
    // is disabled.
    if (!IsDeleteCommandEnabled()) return;
    wxCommandEvent event(wxEVT_MENU, 0);
    OnEraseTool(event);
}

void CInterfaz::OnDeleteKey(wxCommandEvent&) {
    // A text field keeps its own editing keys: Shift+Del cuts there (the
    // title, a price, the search field, a page or description editor).
    if (auto* entry = dynamic_cast<wxTextEntryBase*>(KeyboardWindow(this))) {
        if (entry->IsEditable() && entry->CanCut()) entry->Cut();
        return;
    }
    wxCommandEvent command(wxEVT_MENU, ID_MENU_DELETE);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

void CInterfaz::OnOpenTool(wxCommandEvent&) {
    wxCommandEvent event(wxEVT_MENU, 0);
    OnOpenProject(event);
}

namespace {

// Paste Product follows the product clipboard: disabled while it holds a
// blank product, enabled when it holds one with content; left as it is when
// the clipboard holds none or several.
void UpdatePasteItems(wxMenuBar* menuBar, wxMenu* backgroundPopup) {
    int32_t productId = -1;
    bool isEmpty = false;
    if (CProductManager::GetInstance()->GetTheCopiedProduct(productId, isEmpty) < 0) return;
    if (menuBar && menuBar->FindItem(ID_MENU_PASTE_PRODUCT)) menuBar->Enable(ID_MENU_PASTE_PRODUCT, !isEmpty);
    if (backgroundPopup && backgroundPopup->FindItem(ID_POPUP_PASTE_PRODUCT))
        backgroundPopup->Enable(ID_POPUP_PASTE_PRODUCT, !isEmpty);
}

}  // namespace

void CInterfaz::OnCopyProduct(wxCommandEvent& event) {
    CProductManager::GetInstance()->CopySelectedProducts();
    UpdatePasteItems(m_pMenuBar, m_pBackgroundPopupMenu);
    event.Skip();
}

void CInterfaz::OnPasteProduct(wxCommandEvent&) {
    CProductManager::GetInstance()->PasteCopiedProducts();
    UpdatePasteItems(m_pMenuBar, m_pBackgroundPopupMenu);
}

}  // namespace vostrell

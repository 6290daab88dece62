// The main frame's construction, stored geometry, start-up windows and
// destruction.
#include "mainframe/Interfaz.h"

#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "settings/ConfigVLO.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Interface\\Interfaz";
}  // namespace

class CInterfaz::SkinImageSource : public ISkinImageSource {
public:
    explicit SkinImageSource(CInterfaz& frame) : m_frame(frame) {}
    bool FindSkinImage(const wxString&, const wxImage*&) const override { return false; }
    bool GetSkinImage(const wxString&, wxImage&) const override { return false; }

private:
    CInterfaz& m_frame;
};


CInterfaz::CInterfaz() { InitMembers(); }

CInterfaz::CInterfaz(const wxString& title, const wxSize& size) {
    InitMembers();
    Create(title, size);
}

void CInterfaz::InitMembers() {
    // The window pointers and the other members start at their initial
    // values (see the class); what is left is the interface language.
    CLanguageManager* languages = CLanguageManager::GetInstance();
    if (languages) {
        languages->Init(platform::DataPath(wxT("Languages")),
                        ConfigVLO::GetInstance()->GetLanguageSelected(), this);
    }
}

bool CInterfaz::Create(const wxString& title, const wxSize& size) {
    wxFrame::Create(nullptr, ID_INTERFAZ, title, wxDefaultPosition, size,
                    wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN, wxT("frame"));
    CreateControls();
    Centre(wxBOTH);
    for (int id : {ID_INTERFAZ_PRODUCTS_SPLITTER, ID_INTERFAZ_PAGES_SPLITTER}) {
        wxSplitterWindow* splitter = wxDynamicCast(FindWindow(id), wxSplitterWindow);
        if (splitter) {
            splitter->SetSashPosition(810, true);
            splitter->UpdateSize();
        }
    }
    SetMinSize(wxSize(1025, 740));
    RestoreWindowGeometry();
    return true;
}

CInterfaz::~CInterfaz() {
    // The model must never call a window that is gone.
    CCore::ForgetInterface(this);

    SaveWindowGeometry();
    m_vRecentShopPaths.clear();
    // The catalogue views are not created yet; their windows, if any, are
    // children and go with the frame.
    delete m_pToolBar;
    m_pToolBar = nullptr;
    SetToolBar(nullptr);
    delete m_pBackgroundPopupMenu;
    m_pBackgroundPopupMenu = nullptr;
    delete m_pCategoryPopupMenu;
    m_pCategoryPopupMenu = nullptr;
    delete m_pProductPopupMenu;
    m_pProductPopupMenu = nullptr;
}

bool CInterfaz::SaveWindowGeometry() { return true; }

bool CInterfaz::RestoreWindowGeometry() { return true; }

bool CInterfaz::ShowSplash() { return false; }

bool CInterfaz::ShowDailyTips(bool) { return false; }

void SplashClosedCallback(void* frame) {
    if (frame) static_cast<CInterfaz*>(frame)->ShowDailyTips(true);
}

void CInterfaz::OnViewSwitched(void*) {}

CSkinManager* CInterfaz::GetSkinManager() { return m_pSkinManager; }

}  // namespace vostrell

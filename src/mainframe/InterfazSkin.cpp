// The frame's side of the skin contract: the pictures it registers for, what
// it does with a new set of pictures, the run-time change of skin and the
// pictures of its tool bars, its view switch and its navigation buttons.
#include "mainframe/Interfaz.h"

#include "controls/ControlSwitch.h"
#include "foundation/Trace.h"
#include "mainframe/CatalogueViewsSeam.h"
#include "mainframe/FrameSkinTables.h"
#include "mainframe/ToolBarLook.h"
#include "settings/ConfigVLO.h"

#include <wx/bmpbuttn.h>
#include <wx/panel.h>
#include <wx/toolbar.h>

#include <array>
#include <vector>

namespace vostrell {

namespace {
const wchar_t kSource[] = L".\\Sources\\Interfaz\\InterfazSkin";
}

bool CInterfaz::GetSkinImageNames(std::vector<wxString>& names) {
    const std::vector<wxString>& own = FrameSkinImageNames();
    names.insert(names.end(), own.begin(), own.end());
    return true;
}

void CInterfaz::SetSkinImages(const SkinImageMap& images) {
    if (&images != &m_Images) m_Images = images;
    // During start-up the windows take their pictures as they are built.
    if (m_bFirstSkinSetup) return;

    SetSkinPropertiesPanel();
    SetSkinSwitch();
    ChangeCatalogueViewsSkin(m_pCategoriesCollection, m_pProductDetail, m_pStaticPagesCollection,
                             m_pShopSettingsDialog);
    Refresh(true);
}

bool CInterfaz::ChangeSkin(const wxString& skin) {
    if (!m_pSkinManager) return false;
    wxString current;
    if (!m_pSkinManager->GetClientSkin(this, current)) current.clear();
    if (skin != current) m_pSkinManager->SetSkin(skin);
    return true;
}

bool CInterfaz::SetSkinToolBar() {
    if (!m_pToolBar) return false;
    const std::vector<SkinToolEntry> tools = MainToolBarTable();
    std::vector<wxBitmap> pictures(tools.size());
    for (size_t i = 0; i < tools.size(); ++i)
        if (tools[i].id >= 0 && !GetSkinImage(tools[i].picture, pictures[i])) return false;
    std::array<wxBitmap*, 4> switchPictures{};
    for (size_t i = 0; i < switchPictures.size(); ++i)
        if (!FindSkinImage(ViewSwitchPictures()[i], switchPictures[i])) return false;

    // Clearing the tools destroys the old switch with its tool.
    m_pToolBar->ClearTools();
    m_pViewSwitch = nullptr;
    for (size_t i = 0; i < tools.size(); ++i) {
        const SkinToolEntry& tool = tools[i];
        if (tool.id == kToolSeparator) {
            m_pToolBar->AddSeparator();
        } else if (tool.id == kToolViewSwitch) {
            m_pViewSwitch = new CControlSwitch(m_pToolBar, switchPictures[0], switchPictures[1], switchPictures[2],
                                               switchPictures[3], _("Products"), _("Pages"), tool.label,
                                               &CInterfaz::OnViewSwitched, this);
            m_pViewSwitch->ChangeName(wxT("Change view button"));
            m_pToolBar->AddControl(m_pViewSwitch);
        } else {
            // No picture of its own for the disabled tool: the toolkit then
            // draws a disabled tool faded by its own state. Given the normal
            // picture for it, a disabled Undo or Redo was drawn lit, behind
            // the publication's progress window (which locks the frame) too.
            m_pToolBar->AddTool(tool.id, tool.label, pictures[i], wxNullBitmap, wxITEM_NORMAL, tool.label,
                                wxEmptyString);
        }
    }
    if (!m_pToolBar->Realize()) {
        VTRACE_LOG(kSource, L"CInterfaz::SetSkinToolBar", TS_ERROR,
                   wxT("CInterfaz::ChangeSkinToolBar -> Calling to the method wxToolBar::Realize"));
        return false;
    }
    FitToolsToTheirContents(m_pToolBar);
    return true;
}

bool CInterfaz::SetSkinSwitch() {
    std::array<wxBitmap*, 4> pictures{};
    for (size_t i = 0; i < pictures.size(); ++i)
        if (!FindSkinImage(ViewSwitchPictures()[i], pictures[i])) return false;
    if (!m_pViewSwitch) return false;
    m_pViewSwitch->SetImages(pictures[0], pictures[1], pictures[2], pictures[3]);
    // The switch sits in the tool bar, outside the client area that the
    // frame's own repaint covers.
    m_pViewSwitch->Refresh();
    return true;
}

bool CInterfaz::SetSkinSearchBar() {
    if (!m_pSearchToolBar) return false;
    const std::vector<SkinToolEntry> tools = SearchToolBarTable();
    std::vector<wxBitmap> normal(tools.size()), disabled(tools.size());
    for (size_t i = 0; i < tools.size(); ++i)
        if (!GetSkinImage(tools[i].picture, normal[i])) return false;
    for (size_t i = 0; i < tools.size(); ++i)
        if (!GetSkinImage(tools[i].disabled, disabled[i])) return false;

    m_pSearchToolBar->ClearTools();
    for (size_t i = 0; i < tools.size(); ++i)
        m_pSearchToolBar->AddTool(tools[i].id, tools[i].label, normal[i], disabled[i], wxITEM_NORMAL,
                                  tools[i].label, wxEmptyString);
    if (wxWindow* parent = m_pSearchToolBar->GetParent())
        m_pSearchToolBar->SetBackgroundColour(parent->GetBackgroundColour());
    if (!m_pSearchToolBar->Realize()) {
        VTRACE_LOG(kSource, L"CInterfaz::SetSkinSearchBar", TS_ERROR, wxT("Calling to the method wxToolBar::Realize"));
        return false;
    }
    if (ConfigVLO::GetInstance()->IsAutogenerationEnabled()) {
        m_pSearchToolBar->EnableTool(tools[0].id, false);
        m_pSearchToolBar->EnableTool(tools[1].id, false);
    }

    wxBitmapButton* const buttons[] = {m_pFirstButton, m_pPrevButton, m_pNextButton, m_pLastButton};
    const auto& names = NavigationPictures();
    for (size_t state = 0; state < names.size(); ++state) {
        std::array<wxBitmap, 4> pictures;
        for (size_t b = 0; b < pictures.size(); ++b)
            if (!GetSkinImage(names[state][b], pictures[b])) return false;
        for (size_t b = 0; b < pictures.size(); ++b) {
            if (!buttons[b]) continue;
            switch (state) {
                case 0: buttons[b]->SetBitmapLabel(pictures[b]); break;
                case 1: buttons[b]->SetBitmapPressed(pictures[b]); break;
                case 2: buttons[b]->SetBitmapCurrent(pictures[b]); break;
                default: buttons[b]->SetBitmapDisabled(pictures[b]); break;
            }
        }
    }
    // Growing the panel by a pixel and back makes it lay its children out
    // again with their new pictures.
    if (m_pSearchBarPanel) {
        const wxSize size = m_pSearchBarPanel->GetSize();
        m_pSearchBarPanel->SetSize(size.x + 1, size.y + 1);
        m_pSearchBarPanel->SetSize(size);
    }
    return true;
}

}  // namespace vostrell

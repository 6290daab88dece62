// The main frame's windows: status bar, search bar, pages bar and the two
// splitters with their notebooks. Nothing here has a picture yet and no
// handler is connected: the skin and the initialisation that follows give
// the pictures, and the frame's event table routes the commands by id.
#include "mainframe/Interfaz.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/RemainingCharacters.h"
#include "mainframe/FrameSkinTables.h"
#include "mainframe/LayoutHelpers.h"
#include "mainframe/NoSashSplitterWindow.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/generic/statbmpg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/statline.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace vostrell {

using layout::Add;
using layout::Spacer;

namespace {

// The least width of either pane of a splitter; the pages' properties
// keep this width.
constexpr int kMinimumPaneSize = 255;

wxStaticLine* Line(wxWindow* parent, long style) {
    return new wxStaticLine(parent, wxID_STATIC, wxDefaultPosition, wxDefaultSize, style,
                            wxT("staticLine"));
}

wxScrolledWindow* PageWindow(wxWindow* parent, wxWindowID id, long style,
                             const wxSize& size = wxDefaultSize) {
    wxScrolledWindow* window =
        new wxScrolledWindow(parent, id, wxDefaultPosition, size, style, wxT("panel"));
    window->SetScrollRate(1, 1);
    return window;
}

// A picture that works as a button: a generic picture window, which has a
// window of its own for the mouse, keeping its 16 x 16 place while it has
// no picture.
wxStaticBitmapBase* PictureButton(wxWindow* parent) {
    return new wxGenericStaticBitmap(parent, wxID_STATIC, wxNullBitmap, wxDefaultPosition,
                                     wxSize(16, 16), 0, wxT("staticBitmap"));
}

}  // namespace

bool CInterfaz::CreateControls() {
    m_pStatusBar = new wxStatusBar(this, ID_INTERFAZ_STATUSBAR, wxST_SIZEGRIP | wxBORDER_NONE,
                                   wxT("statusBar"));
    m_pStatusBar->SetFieldsCount(1);
    SetStatusBar(m_pStatusBar);

    m_pMainPanel = new wxPanel(this, ID_INTERFAZ_MAIN_PANEL, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL, wxT("panel"));
    m_pMainSizer = new wxBoxSizer(wxVERTICAL);
    m_pMainPanel->SetSizer(m_pMainSizer);
    Spacer(m_pMainSizer, 5, 3, wxALIGN_CENTER_HORIZONTAL);
    Add(m_pMainSizer, Line(m_pMainPanel, wxLI_HORIZONTAL), 0, wxEXPAND, 0);

    wxBoxSizer* barSizer = new wxBoxSizer(wxHORIZONTAL);
    Add(m_pMainSizer, barSizer, 0, wxEXPAND, 0);
    CreateSearchBar(barSizer);
    CreatePagesBar(barSizer);

    CreateProductsSplitter();
    CreatePagesSplitter();

    if (!Init()) {
        wxMessageBox(wxT("Fail the initializations"), wxT("CInterfaz::CreateControls"),
                     wxOK | wxICON_ERROR, nullptr);
    }
    return true;
}

void CInterfaz::CreateSearchBar(wxBoxSizer* barSizer) {
    m_pSearchBarPanel = new wxPanel(m_pMainPanel, ID_INTERFAZ_SEARCH_BAR, wxDefaultPosition,
                                    wxDefaultSize, wxTAB_TRAVERSAL, wxT("panel"));
    Add(barSizer, m_pSearchBarPanel, 1, wxEXPAND, 0);
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);
    m_pSearchBarPanel->SetSizer(panelSizer);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    Add(panelSizer, row, 0, wxEXPAND, 0);
    Add(panelSizer, Line(m_pSearchBarPanel, wxLI_HORIZONTAL), 0, wxEXPAND, 0);
    Spacer(panelSizer, 5, 3, wxALIGN_CENTER_HORIZONTAL);

    wxWindow* panel = m_pSearchBarPanel;
    const int centred = wxALIGN_CENTER_VERTICAL;

    Spacer(row, 8, 30, centred);
    m_pSearchToolBar = new wxToolBar(panel, ID_INTERFAZ_SEARCH_TOOLBAR, wxDefaultPosition,
                                     wxSize(-1, 30),
                                     wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxBORDER_NONE,
                                     wxT("toolbar"));
    m_pSearchToolBar->SetToolPacking(0);
    m_pSearchToolBar->SetToolSeparation(0);
    m_pSearchToolBar->SetToolBitmapSize(wxSize(23, 23));
    m_pSearchToolBar->Realize();
    Add(row, m_pSearchToolBar, 0, centred, 0);
    Add(row, Line(panel, wxLI_VERTICAL), 0, wxEXPAND | wxALL, 5);

    Spacer(row, 15, 30, centred);
    m_pSearchInLabel = new wxStaticText(panel, wxID_STATIC, _("Search In:"), wxDefaultPosition,
                                        wxDefaultSize, 0, wxT("staticText"));
    Add(row, m_pSearchInLabel, 0, centred, 0);
    Spacer(row, 8, 30, centred);
    m_pSearchInChoice = new wxChoice(panel, ID_INTERFAZ_SEARCH_IN, wxDefaultPosition,
                                     wxSize(kSearchInChoiceWidth, -1), 0, nullptr, 0, wxDefaultValidator,
                                     wxT("choice"));
    Add(row, m_pSearchInChoice, 0, centred, 0);
    Spacer(row, 10, 30, centred);
    m_pSearchForLabel = new wxStaticText(panel, wxID_STATIC, _("for"), wxDefaultPosition,
                                         wxDefaultSize, 0, wxT("staticText"));
    Add(row, m_pSearchForLabel, 0, centred, 0);
    Spacer(row, 10, 30, centred);
    m_pSearchText = new CCustomTextCtrl(panel, ID_INTERFAZ_SEARCH_TEXT, false, false, false,
                                        wxEmptyString, wxDefaultPosition, wxSize(250, -1),
                                        wxTE_PROCESS_ENTER, wxT("text"));
    Add(row, m_pSearchText, 1, centred, 0);
    Spacer(row, 20, 30, centred);
    m_pClearSearchButton = new wxButton(panel, ID_INTERFAZ_CLEAR_SEARCH, _("Clear"),
                                        wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                        wxT("button"));
    Add(row, m_pClearSearchButton, 0, centred, 0);
    Spacer(row, 20, 30, centred);
    Add(row, Line(panel, wxLI_VERTICAL), 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    Spacer(row, 16, 30, centred);

    auto arrow = [&](wxWindowID id) {
        wxBitmapButton* button =
            new wxBitmapButton(panel, id, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                               wxBU_AUTODRAW | wxBORDER_NONE, wxDefaultValidator, wxT("button"));
        Add(row, button, 0, centred, 0);
        return button;
    };
    m_pFirstButton = arrow(ID_INTERFAZ_FIRST_PRODUCT);
    Spacer(row, 5, 30, centred);
    m_pPrevButton = arrow(ID_INTERFAZ_PREVIOUS_PRODUCT);
    Spacer(row, 5, 30, centred);
    m_pCounterLabel = new wxStaticText(panel, wxID_STATIC, wxT(" 000 / 000 "), wxDefaultPosition,
                                       wxDefaultSize, wxBORDER_SIMPLE | wxALIGN_CENTRE_HORIZONTAL, wxT("staticText"));
    m_pCounterLabel->SetBackgroundColour(*wxWHITE);
    m_pCounterLabel->SetFont(layout::TahomaFont(10));
    // The box keeps the room of a count while it has none to show.
    m_pCounterLabel->SetMinSize(m_pCounterLabel->GetBestSize());
    m_pCounterLabel->SetLabel(wxString());
    Add(row, m_pCounterLabel, 0, centred, 0);
    Spacer(row, 5, 30, centred);
    m_pNextButton = arrow(ID_INTERFAZ_NEXT_PRODUCT);
    Spacer(row, 5, 30, centred);
    m_pLastButton = arrow(ID_INTERFAZ_LAST_PRODUCT);
    Spacer(row, 16, 30, centred);
}

void CInterfaz::CreatePagesBar(wxBoxSizer* barSizer) {
    m_pPagesBarPanel = new wxPanel(m_pMainPanel, ID_INTERFAZ_PAGES_BAR, wxDefaultPosition,
                                   wxSize(-1, 20), wxTAB_TRAVERSAL | wxBORDER_NONE, wxT("panel"));
    Add(barSizer, m_pPagesBarPanel, 1, wxEXPAND, 0);
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);
    m_pPagesBarPanel->SetSizer(panelSizer);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    Add(panelSizer, row, 1, wxLEFT, 5);
    m_pPagesBarInnerPanel =
        new wxPanel(m_pPagesBarPanel, ID_INTERFAZ_PAGES_BAR_INNER, wxDefaultPosition,
                    wxSize(390, 27), wxTAB_TRAVERSAL | wxBORDER_NONE, wxT("panel"));
    Add(row, m_pPagesBarInnerPanel, 1, wxALIGN_CENTER_VERTICAL | wxTOP, 3);
    Add(panelSizer, Line(m_pPagesBarPanel, wxLI_HORIZONTAL), 0, wxEXPAND, 0);
    Spacer(panelSizer, 5, 3, wxALIGN_CENTER_HORIZONTAL);
    m_pPagesBarPanel->Hide();
}

void CInterfaz::CreateProductsSplitter() {
    m_pProductsSplitter = new NoSashSplitterWindow(m_pMainPanel, ID_INTERFAZ_PRODUCTS_SPLITTER,
                                                   wxDefaultPosition, wxSize(0, 0));
    m_pProductsSplitter->SetMinimumPaneSize(kMinimumPaneSize);
    m_pProductsSplitter->SetSashGravity(1.0);

    m_pItemNotebook =
        new CCustomNoteBook(m_pProductsSplitter, ID_INTERFAZ_ITEM_NOTEBOOK, wxT("notebook"));
    // The list, the detail and the grid show the same products: turning to
    // another of them is no undo step and keeps what could be redone, as the
    // switch between products and pages does.
    m_pItemNotebook->SetRecordsPageChanges(false);
    const long pageStyle = wxBORDER_SUNKEN | wxTAB_TRAVERSAL;
    m_pItemListWindow = PageWindow(m_pItemNotebook, ID_INTERFAZ_ITEM_LIST, pageStyle);
    m_pItemListWindow->SetBackgroundColour(*wxWHITE);
    m_pItemNotebook->AddPage(m_pItemListWindow, _("Item List"), false);
    m_pItemDetailWindow = PageWindow(m_pItemNotebook, ID_INTERFAZ_ITEM_DETAIL, pageStyle);
    m_pItemDetailWindow->SetBackgroundColour(*wxWHITE);
    m_pItemNotebook->AddPage(m_pItemDetailWindow, _("Item Detail"), false);
    m_pItemGridPanel = new wxPanel(m_pItemNotebook, ID_INTERFAZ_ITEM_GRID, wxDefaultPosition,
                                   wxDefaultSize, pageStyle, wxT("panel"));
    m_pItemGridPanel->SetBackgroundColour(*wxWHITE);
    m_pItemNotebook->AddPage(m_pItemGridPanel, _("Tab"), false);

    m_pPropertiesNotebook = new CCustomNoteBook(m_pProductsSplitter,
                                                ID_INTERFAZ_PROPERTIES_NOTEBOOK, wxT("notebook"));
    // Its two pages are views of the same product, too.
    m_pPropertiesNotebook->SetRecordsPageChanges(false);
    // For the tabs only: the pages' text fields keep the desktop's font (see
    // the properties pages).
    m_pPropertiesNotebook->SetOwnFont(layout::TahomaFont(8));
    CreateBasicInfoPage();
    CreateMoreOptionsPage();
    FitPropertiesNotebookWidth();

    m_pProductsSplitter->SplitVertically(m_pItemNotebook, m_pPropertiesNotebook);
    m_pProductsSplitter->KeepSecondPaneWidth(m_pPropertiesNotebook->GetMinSize().x);
    Add(m_pMainSizer, m_pProductsSplitter, 1, wxEXPAND | wxALL, 0);
}

void CInterfaz::CreatePagesSplitter() {
    m_pPagesSplitter = new NoSashSplitterWindow(m_pMainPanel, ID_INTERFAZ_PAGES_SPLITTER,
                                                wxDefaultPosition, wxSize(0, 0));
    m_pPagesSplitter->SetMinimumPaneSize(kMinimumPaneSize);
    m_pPagesSplitter->SetSashGravity(1.0);

    m_pPagesNotebook = new wxNotebook(m_pPagesSplitter, ID_INTERFAZ_PAGES_NOTEBOOK,
                                      wxDefaultPosition, wxDefaultSize, 0, wxT("notebook"));
    m_pPagePropertiesNotebook =
        new wxNotebook(m_pPagesSplitter, ID_INTERFAZ_PAGE_PROPERTIES_NOTEBOOK, wxDefaultPosition,
                       wxDefaultSize, 0, wxT("notebook"));

    // Page "Basic Info": the pages list with its buttons and the page's
    // file name and meta texts.
    const long pageStyle = wxVSCROLL | wxHSCROLL | wxBORDER_NONE;
    m_pPageBasicInfoWindow =
        PageWindow(m_pPagePropertiesNotebook, ID_INTERFAZ_PAGE_BASIC_INFO, pageStyle);
    wxScrolledWindow* page = m_pPageBasicInfoWindow;
    wxBoxSizer* pageSizer = new wxBoxSizer(wxVERTICAL);
    const int spacerFlags = wxALIGN_CENTER_HORIZONTAL | wxALL;
    auto label = [&](const wxString& text) {
        return new wxStaticText(page, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0,
                                wxT("staticText"));
    };

    Spacer(pageSizer, 5, 5, spacerFlags);
    wxBoxSizer* pagesGroup = new wxBoxSizer(wxVERTICAL);
    Spacer(pagesGroup, 5, 5, spacerFlags);
    m_pPagesListLabel = label(_("Pages and Menu:"));
    Add(pagesGroup, m_pPagesListLabel, 0, wxLEFT | wxRIGHT | wxTOP, 0);
    Spacer(pagesGroup, 5, 5, spacerFlags);
    m_pPagesListBox = new wxListBox(page, ID_INTERFAZ_PAGES_LIST, wxDefaultPosition,
                                    wxSize(-1, 130), 0, nullptr, wxLB_SINGLE, wxDefaultValidator,
                                    wxT("listBox"));
    Add(pagesGroup, m_pPagesListBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 0);
    // The list's keyboard activation (Space, Enter) arrives as a double
    // click: the key that went down tells which (OnPageListDoubleClicked).
    m_pPagesListBox->Bind(wxEVT_KEY_DOWN, &CInterfaz::OnPageListKeyDown, this);
    Spacer(pagesGroup, 5, 5, spacerFlags);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    const int buttonFlags = wxALIGN_CENTER_VERTICAL | wxALL;
    Spacer(buttons, 6, 0, buttonFlags);
    m_pPageUpBitmap = PictureButton(page);
    Add(buttons, m_pPageUpBitmap, 0, buttonFlags, 0);
    Spacer(buttons, 3, 5, buttonFlags);
    m_pPageDownBitmap = PictureButton(page);
    Add(buttons, m_pPageDownBitmap, 0, buttonFlags, 0);
    Spacer(buttons, 155, 5, buttonFlags);
    m_pPageAddBitmap = PictureButton(page);
    Add(buttons, m_pPageAddBitmap, 0, buttonFlags, 0);
    Spacer(buttons, 3, 5, buttonFlags);
    m_pPageRemoveBitmap = PictureButton(page);
    Add(buttons, m_pPageRemoveBitmap, 0, buttonFlags, 0);
    Add(pagesGroup, buttons, 0, wxEXPAND | wxALL, 0);
    Add(pageSizer, pagesGroup, 0, wxEXPAND | wxALL, 5);

    Spacer(pageSizer, 5, 5, spacerFlags);
    wxBoxSizer* fileNameGroup = new wxBoxSizer(wxVERTICAL);
    wxStaticText* fileNameLabel = label(_("File name:"));
    m_pPageFileNameLabel = fileNameLabel;
    Add(fileNameGroup, fileNameLabel, 0, wxALL, 0);
    m_pPageFileNameText = new CCustomTextCtrl(page, ID_INTERFAZ_PAGE_FILE_NAME, false, true, true,
                                              wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                              wxTE_PROCESS_ENTER, wxT("text"));
    Add(fileNameGroup, m_pPageFileNameText, 0, wxEXPAND | wxALL, 0);
    fileNameLabel->Hide();
    m_pPageFileNameText->Hide();
    Add(pageSizer, fileNameGroup, 0, wxEXPAND | wxALL, 5);

    auto metaGroup = [&](const wxString& title, wxWindowID id, wxStaticText*& titleLabel) {
        wxBoxSizer* group = new wxBoxSizer(wxVERTICAL);
        titleLabel = label(title);
        Add(group, titleLabel, 0, wxALL, 0);
        Spacer(group, 5, 5, spacerFlags);
        CCustomTextCtrl* text = new CCustomTextCtrl(
            page, id, false, true, true, wxEmptyString, wxDefaultPosition, wxSize(-1, 100),
            wxTE_MULTILINE | wxTE_RICH, wxT("text"));
        Add(group, text, 0, wxEXPAND | wxALL, 0);
        // What is left of the field's 300 characters, as under the title.
        group->Add(RemainingCharactersRow(page, text, 300, layout::TahomaFont(7)), 0, wxALIGN_RIGHT | wxTOP, 2);
        Add(pageSizer, group, 0, wxEXPAND | wxALL, 5);
        return text;
    };
    Spacer(pageSizer, 5, 5, spacerFlags);
    m_pPageMetaKeywordsText = metaGroup(_("Meta Keywords:"), ID_INTERFAZ_PAGE_META_KEYWORDS, m_pPageMetaKeywordsLabel);
    Spacer(pageSizer, 5, 10, spacerFlags);
    m_pPageMetaDescriptionText =
        metaGroup(_("Meta Description:"), ID_INTERFAZ_PAGE_META_DESCRIPTION, m_pPageMetaDescriptionLabel);
    Spacer(pageSizer, 5, 5, spacerFlags);

    page->SetSizer(pageSizer);
    pageSizer->Fit(page);
    m_pPagePropertiesNotebook->AddPage(page, _("Basic Info"), false);

    // Page "More Options": empty until pages have options of their own.
    m_pPageMoreOptionsWindow = PageWindow(m_pPagePropertiesNotebook, ID_INTERFAZ_PAGE_MORE_OPTIONS,
                                          pageStyle, wxSize(100, 100));
    wxBoxSizer* moreSizer = new wxBoxSizer(wxVERTICAL);
    Spacer(moreSizer, 5, 5, spacerFlags, 5);
    m_pPageMoreOptionsWindow->SetSizer(moreSizer);
    moreSizer->Fit(m_pPageMoreOptionsWindow);
    m_pPageMoreOptionsWindow->Hide();
    m_pPagePropertiesNotebook->AddPage(m_pPageMoreOptionsWindow, _("More Options"), false);

    m_pPagesSplitter->SplitVertically(m_pPagesNotebook, m_pPagePropertiesNotebook);
    m_pPagesSplitter->KeepSecondPaneWidth(kMinimumPaneSize);
    Add(m_pMainSizer, m_pPagesSplitter, 1, wxEXPAND | wxALL, 0);
}

}  // namespace vostrell

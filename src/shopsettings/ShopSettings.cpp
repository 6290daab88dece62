#include "shopsettings/ShopSettings.h"

#include "controls/FieldNotice.h"

#include "controls/SkinManager.h"
#include "controls/ToolBarBook.h"
#include "dialogs/WarningDialog.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/Trace.h"
#include "model/StoreData.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/ShopSettingsIds.h"
#include "shopsettings/ShopSettingsPaymentPage.h"
#include "shopsettings/ShopSettingsServerPage.h"
#include "shopsettings/ShopSettingsShippingPage.h"
#include "shopsettings/ShopSettingsTaxesPage.h"
#include "shopsettings/ShopSettingsThemesPage.h"
#include "shopsettings/ShopSettingsYourShopPage.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Interface\\shopsettings";
const int kBookWidth = 600;
const int kTabSize = 70;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CShopSettings, wxDialog);

wxBEGIN_EVENT_TABLE(CShopSettings, wxDialog)
    EVT_BUTTON(wxID_OK, CShopSettings::OnOk)
    EVT_BUTTON(wxID_CANCEL, CShopSettings::OnCancel)
wxEND_EVENT_TABLE()

CShopSettings::CShopSettings() = default;

CShopSettings::CShopSettings(wxWindow* parent, const wxString& caption, const wxSize& size) {
    Create(parent, caption, size);
}

CShopSettings::~CShopSettings() = default;

bool CShopSettings::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, ID_SHOPSETTINGS, caption, wxDefaultPosition, size,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL, wxT("dialog"));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void CShopSettings::CreateControls() {
    // The pages put the help picture on their buttons as they are built.
    LoadHelpBitmap();
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_mainSizer);

    m_book = new tbToolBarBook(this, wxSize(kBookWidth, -1), wxEmptyString, wxNullColour);
    m_mainSizer->Add(m_book, 1, 0, 0);
    auto* bookSizer = new wxBoxSizer(wxVERTICAL);
    m_book->SetSizer(bookSizer);

    m_yourShopPage = new CShopSettingsYourShopPage(this, m_book);
    m_themesPage = new CShopSettingsThemesPage(this, m_book);
    m_paymentPage = new CShopSettingsPaymentPage(this, m_book);
    m_shippingPage = new CShopSettingsShippingPage(this, m_book);
    m_taxesPage = new CShopSettingsTaxesPage(this, m_book);
    m_serverPage = new CShopSettingsServerPage(this, m_book);
    m_pages = {m_yourShopPage, m_themesPage, m_paymentPage, m_shippingPage, m_taxesPage, m_serverPage};

    for (int i = 0; i < SHOPSETTINGS_PAGE_COUNT; ++i) {
        auto* group = new wxBoxSizer(wxVERTICAL);
        bookSizer->Add(group, 1, wxEXPAND | wxALL, 5);
        m_pagePictures[i] = new wxStaticBitmap(m_book, wxID_STATIC, wxBitmap(32, 32));
        group->Add(m_pagePictures[i], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        m_pageLabels[i] = new wxStaticText(m_book, wxID_STATIC, m_pages[i]->GetPageLabel());
        group->Add(m_pageLabels[i], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        group->Add(m_pages[i], 1, wxEXPAND | wxALL, 5);
    }

    auto* buttons = new wxStdDialogButtonSizer;
    m_okButton = new wxButton(this, wxID_OK, _("&OK"));
    m_cancelButton = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->AddButton(m_okButton);
    buttons->AddButton(m_cancelButton);
    buttons->Realize();
    m_mainSizer->Add(buttons, 0, wxEXPAND | wxALL, 5);

    m_book->Bind(wxEVT_TOOLBARBOOK_PAGE_CHANGED, &CShopSettings::OnPageChanged, this);
    Bind(wxEVT_SHOW, &CShopSettings::OnShown, this);
    Bind(wxEVT_SIZE, &CShopSettings::OnSized, this);

    InitializeDialog();
}

bool CShopSettings::InitializeDialog() {
    VTRACE_SCOPE(kSource, L"CShopSettings::InitializeDialog");
    if (!InitBitmaps()) VTRACE_RETURN_MSG(false, L"Couldn't load the bitmaps of the Shop Settings Dialog");
    SetUpBook();
    for (CShopSettingsPage* page : m_pages) {
        if (!page->InitPage()) {
            VTRACE_RETURN_MSG(false, L"Couldn't initialize the style tab of the Shop Settings Dialog");
        }
    }
    Layout();
    ShowThemesPage();
    VTRACE_RETURN(true);
}

bool CShopSettings::InitBitmaps() {
    VTRACE_SCOPE(kSource, L"CShopSettings::InitBitmaps");
    // The help buttons are made with the pages; a missing picture leaves
    // them blank rather than without the book.
    if (!LoadHelpBitmap()) VTRACE_WRITE(TS_ERROR, wxT("Couldn't load the image StaticImages\\help.png"));
    ChangeSkin();
    VTRACE_RETURN(true);
}

void CShopSettings::SetUpBook() {
    m_book->CreateToolBar(1, wxColour(255, 255, 255));
    m_book->m_ButtonSize = wxSize(kTabSize, kTabSize);
    m_book->CreatePagesFromSizer();
    m_book->SetMinSize(wxSize(kBookWidth, -1));
    m_mainSizer->SetMinSize(wxSize(kBookWidth, -1));
}

bool CShopSettings::LoadHelpBitmap() {
    return m_helpBitmap.IsOk() || LoadBitmapFromZip(ConfigVLO::GetInstance()->GetDataFilePath(),
                                                    wxT("StaticImages\\help.png"), wxBITMAP_TYPE_PNG, m_helpBitmap);
}

CShopSettingsPage* CShopSettings::GetPage(int index) const {
    return index >= 0 && index < SHOPSETTINGS_PAGE_COUNT ? m_pages[index] : nullptr;
}

int CShopSettings::GetCurrentPage() const { return m_book ? m_book->GetSelection() : 0; }

void CShopSettings::FitToPage() {
    // The book is 600 pixels wide unless a page needs more (GTK's controls
    // and longer languages can); it keeps one width whichever page shows.
    int width = kBookWidth;
    for (CShopSettingsPage* page : m_pages)
        if (page) width = std::max(width, page->GetBestSize().x + 10);
    if (m_book) m_book->SetMinSize(wxSize(width, -1));
    Fit();
    if (m_book && m_book->m_pToolBar) {
        const wxSize bar = m_book->m_pToolBar->GetSize();
        m_book->m_pToolBar->SetSize(wxSize(width, bar.GetHeight()));
    }
}

// A window manager may give the dialog less than the size it asked for as it
// shows it (a title bar taken out of it), which cuts the lowest texts: the
// dialog, which the owner cannot resize, asks for its room again. A few times
// a showing at most, so that a window manager that insists is not fought.
void CShopSettings::OnShown(wxShowEvent& event) {
    event.Skip();
    m_roomTakenBack = event.IsShown() ? kRoomTries : 0;
    // The page is turned before the dialog shows, when it cannot take the
    // keyboard yet: without this the toolkit gave the first showing's
    // keyboard to the first window it found, a tab.
    if (event.IsShown()) FocusShownPage();
}

void CShopSettings::OnSized(wxSizeEvent& event) {
    event.Skip();
    if (m_roomTakenBack > 0) CallAfter(&CShopSettings::KeepEveryTextWhole);
}

void CShopSettings::KeepEveryTextWhole() {
    if (!IsShown() || m_roomTakenBack <= 0 || !GetSizer()) return;
    const wxSize needed = GetSizer()->CalcMin();
    const wxSize client = GetClientSize();
    if (client.x >= needed.x && client.y >= needed.y) return;
    // GTK asks the window for no size it asked for before (the dialog cannot
    // be resized, so its size is its request): each try asks a pixel more
    // than the room needed, which the owner does not see.
    const int more = kRoomTries - --m_roomTakenBack;
    SetClientSize(wxSize(std::max(client.x, needed.x), std::max(client.y, needed.y) + more));
}

void CShopSettings::ShowPage(int index) {
    const ToolBarBookPage* record = m_book ? m_book->GetPageRecord(index) : nullptr;
    if (!record) return;
    m_book->SelectPage(record->buttonId);
    FitToPage();
    FocusShownPage();
}

void CShopSettings::OnPageChanged(wxCommandEvent& event) {
    FitToPage();
    FocusShownPage();
    event.Skip();
}

void CShopSettings::FocusShownPage() {
    // The tabs take no keys: a focus left on the page just hidden would
    // leave the keyboard (Escape, Tab) with no window at all.
    CShopSettingsPage* page = GetPage(GetCurrentPage());
    if (!page || !IsShown()) return;
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
        if (focus == page) return;
    page->SetFocus();
}

bool CShopSettings::FillData() {
    VTRACE_SCOPE(kSource, L"CShopSettings::FillData");
    StoreData store;
    if (ProjectManager::GetInstance()->GetProject(store) < 0) VTRACE_RETURN(false);
    for (CShopSettingsPage* page : m_pages) {
        wxString error;
        if (!page->FillPage(store, error)) VTRACE_RETURN_MSG(false, error.wc_str());
    }
    VTRACE_RETURN(true);
}

bool CShopSettings::SaveData(wxString& error) {
    VTRACE_SCOPE(kSource, L"CShopSettings::SaveData");
    ProjectManager* project = ProjectManager::GetInstance();
    StoreData store;
    if (project->GetProject(store) < 0) {
        error = _("The shop's settings could not be read.");
        VTRACE_RETURN_MSG(false, error.wc_str());
    }
    // Every page first reads its controls into the copy; nothing outside
    // the dialog changes until all of them have accepted their values.
    m_refusedPage = -1;
    for (size_t index = 0; index < m_pages.size(); ++index) {
        if (m_pages[index]->SavePage(store, error)) continue;
        if (m_pages[index]->GetRefusedField()) m_refusedPage = static_cast<int>(index);
        VTRACE_RETURN_MSG(false, error.wc_str());
    }
    // The settings each page keeps outside the record are written next; a
    // failure takes back what the pages before it wrote, so that the dialog
    // stays open over a shop exactly as it was and Cancel can still undo
    // the edits made while it was open.
    size_t committed = 0;
    bool stored = true;
    for (; committed < m_pages.size() && stored; ++committed) {
        if (!m_pages[committed]->CommitPage(store, error)) stored = false;
    }
    if (stored && project->SetProject(store) < 0) {
        error = _("The shop's settings could not be stored.");
        stored = false;
    }
    if (!stored) {
        while (committed > 0) m_pages[--committed]->RevokePage();
        VTRACE_RETURN_MSG(false, error.wc_str());
    }
    // Only now the products and pages follow the stored record.
    for (CShopSettingsPage* page : m_pages) page->ApplyPage(store);
    VTRACE_RETURN(true);
}

bool CShopSettings::SaveData() {
    wxString error;
    return SaveData(error);
}

void CShopSettings::OnOk(wxCommandEvent&) {
    wxString error;
    if (SaveData(error)) {
        EndModal(wxID_OK);
        return;
    }
    // The dialog stays open with the owner's values, so nothing typed is lost.
    // A page that asked the owner and was told to wait gives no reason; one
    // whose field put an earlier value back is shown with that field and its
    // note, wherever the owner was when pressing OK.
    if (error.empty()) {
        if (m_refusedPage < 0) return;
        ShowPage(m_refusedPage);
        if (CShopSettingsPage* page = GetPage(m_refusedPage)) {
            page->ShowRefusedField();
            ShowFieldNoticeAgain(page->GetRefusedField());
        }
        return;
    }
    WarningDialog box(this, wxID_ANY, _("Warning"), wxSize(-1, 500));
    wxBitmap alert;
    if (GetSkinBitmap(wxT("Alert.png"), alert)) box.SetWarningBitmap(alert);
    box.m_yesButton->SetLabel(_("OK"));
    box.ShowNoButton(false);
    box.ShowCancelButton(false);
    box.ShowDontShowAgain(false);
    box.SetMessage(_("The shop settings could not be stored:") + wxT("\n") + error);
    box.ShowModal();
    // The owner is shown the field whose value was refused.
    if (m_refusedPage >= 0) {
        ShowPage(m_refusedPage);
        if (CShopSettingsPage* page = GetPage(m_refusedPage)) page->ShowRefusedField();
    }
}

void CShopSettings::OnCancel(wxCommandEvent& event) {
    for (CShopSettingsPage* page : m_pages) page->CancelPage();
    event.Skip();
}

void CShopSettings::ChangeLanguage() {
    SetTitle(_("Shop Settings"));
    for (int i = 0; i < SHOPSETTINGS_PAGE_COUNT; ++i) {
        m_pages[i]->TranslatePage();
        const wxString label = m_pages[i]->GetPageLabel();
        m_pageLabels[i]->SetLabel(label);
        if (const ToolBarBookPage* record = m_book->GetPageRecord(i)) {
            if (record->button) {
                record->button->SetLabel(label);
                record->button->Refresh();
            }
        }
    }
    m_okButton->SetLabel(_("&OK"));
    m_cancelButton->SetLabel(_("&Cancel"));
    Layout();
    FitToPage();
    // A panel whose size stays the same gets no size event, so the tabs and
    // pages not showing would keep the places of the old, shorter texts and
    // a caption would run under the control beside it.
    LayOutEveryPanel(this);
}

void CShopSettings::LayOutEveryPanel(wxWindow* window) {
    if (window->GetSizer()) window->Layout();
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) LayOutEveryPanel(child);
}

bool CShopSettings::GetSkinBitmap(const wxString& name, wxBitmap& picture) const {
    const auto* client = dynamic_cast<const ISkinClient*>(GetParent());
    return client && client->GetSkinImage(name, picture);
}

bool CShopSettings::ChangeSkin() {
    std::array<wxBitmap, SHOPSETTINGS_PAGE_COUNT> pictures;
    for (int i = 0; i < SHOPSETTINGS_PAGE_COUNT; ++i) {
        if (!GetSkinBitmap(m_pages[i]->GetPictureName(), pictures[i])) return false;
    }
    for (CShopSettingsPage* page : m_pages) {
        if (!page->ChangePageSkin()) return false;
    }
    for (int i = 0; i < SHOPSETTINGS_PAGE_COUNT; ++i) {
        m_pagePictures[i]->SetBitmap(pictures[i]);
        if (const ToolBarBookPage* record = m_book->GetPageRecord(i)) {
            if (record->button) {
                record->button->SetBitmapLabel(pictures[i]);
                record->button->Refresh();
            }
        }
    }
    return true;
}

}  // namespace vostrell

#include "shopsettings/ShopSettingsThemesPage.h"

#include "dialogs/WarningDialog.h"
#include "foundation/Trace.h"
#include "model/StoreData.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsIds.h"
#include "shopsettings/ThemeGroups.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\shopsettings";
const wxSize kThumbSize(95, 65);
// The large preview never takes more room than this; the catalogue's
// pictures are larger than the page.
const wxSize kPreviewSize(320, 200);

wxBitmap Thumbnail(const wxImage& picture) {
    if (!picture.IsOk()) return wxBitmap(kThumbSize.x, kThumbSize.y);
    return wxBitmap(picture.Scale(kThumbSize.x, kThumbSize.y, wxIMAGE_QUALITY_NORMAL));
}

}  // namespace

CShopSettingsThemesPage::CShopSettingsThemesPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_THEMES_PAGE, wxSize(600, -1)) {
    CreateControls();
}

wxString CShopSettingsThemesPage::GetPageLabel() const { return _("Themes"); }

void CShopSettingsThemesPage::CreateControls() {
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(pageSizer);
    pageSizer->Add(MakeHeadingRow(this, wxEmptyString, &m_themesHeading), 0, wxEXPAND);
    m_missingNotice = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    m_missingNotice->SetForegroundColour(wxColour(192, 0, 0));
    pageSizer->Add(m_missingNotice, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    m_missingNotice->Hide();

    auto* columns = new wxFlexGridSizer(1, 2, 0, 10);
    columns->AddGrowableCol(0);
    columns->AddGrowableCol(1);
    pageSizer->Add(columns, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* left = new wxBoxSizer(wxVERTICAL);
    m_styleTree = new wxTreeCtrl(this, ID_THEMES_TREE, wxDefaultPosition, wxSize(240, 275),
                                 wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_NO_BUTTONS | wxTR_NO_LINES);
    left->Add(m_styleTree, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_refreshThemesButton = new wxBitmapButton(this, ID_THEMES_REFRESH, wxBitmap(16, 16), wxDefaultPosition,
                                               wxDefaultSize, wxBORDER_NONE);
    m_deleteThemeButton = new wxBitmapButton(this, ID_THEMES_DELETE, wxBitmap(16, 16), wxDefaultPosition,
                                             wxDefaultSize, wxBORDER_NONE);
    buttons->Add(m_refreshThemesButton, 0, wxRIGHT, 5);
    buttons->Add(m_deleteThemeButton);
    left->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 5);
    columns->Add(left, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    m_stylePreview = new wxStaticBitmap(this, wxID_STATIC, wxBitmap(kPreviewSize.x, kPreviewSize.y));
    right->Add(m_stylePreview, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* thumbs = new wxBoxSizer(wxHORIZONTAL);
    auto thumb = [&](wxBitmapButton** button, int id, wxStaticText** caption) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        *button = new wxBitmapButton(this, id, wxBitmap(kThumbSize.x, kThumbSize.y), wxDefaultPosition,
                                     wxDefaultSize, wxBORDER_NONE);
        (*button)->Bind(wxEVT_BUTTON, &CShopSettingsThemesPage::OnShowPreview, this);
        (*button)->Bind(wxEVT_ENTER_WINDOW, &CShopSettingsThemesPage::OnPreviewEnter, this);
        (*button)->Bind(wxEVT_LEAVE_WINDOW, &CShopSettingsThemesPage::OnPreviewLeave, this);
        column->Add(*button, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
        *caption = new wxStaticText(this, wxID_STATIC, wxEmptyString);
        column->Add(*caption, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
        thumbs->Add(column, 0, wxALL, 3);
    };
    thumb(&m_storefrontButton, ID_THEMES_STOREFRONT, &m_storefrontCaption);
    thumb(&m_detailButton, ID_THEMES_DETAIL, &m_detailCaption);
    thumb(&m_cartButton, ID_THEMES_CART, &m_cartCaption);
    right->Add(thumbs, 0, wxALIGN_CENTER_HORIZONTAL);
    columns->Add(right, 1, wxEXPAND);

    m_styleTree->Bind(wxEVT_TREE_SEL_CHANGED, &CShopSettingsThemesPage::OnStyleSelected, this);
    m_refreshThemesButton->Bind(wxEVT_BUTTON, &CShopSettingsThemesPage::OnRefreshThemes, this);
    m_deleteThemeButton->Bind(wxEVT_BUTTON, &CShopSettingsThemesPage::OnDeleteTheme, this);
    SetTexts();
    // 600 pixels is the least the page takes: GTK's controls may need more.
    SetMinSize(wxDefaultSize);
}

void CShopSettingsThemesPage::SetTexts() {
    m_themesHeading->SetLabel(_("Themes Preferences"));
    ShowMissingNotice();
    m_storefrontCaption->SetLabel(_("Storefront"));
    m_detailCaption->SetLabel(_("Product Detail"));
    m_cartCaption->SetLabel(_("Cart View"));
    m_refreshThemesButton->SetToolTip(_("Refresh Themes"));
    m_deleteThemeButton->SetToolTip(_("Delete Theme"));
}

void CShopSettingsThemesPage::TranslatePage() {
    SetTexts();
    // Every language has its own themes folder, which the main window has
    // just read again: the tree follows it.
    const wxString selected = GetSelectedStyleName();
    FillStyleTree();
    wxTreeItemId item;
    if (FindStyleItem(selected, item)) m_styleTree->SelectItem(item);
    Layout();
}

bool CShopSettingsThemesPage::ChangePageSkin() {
    wxBitmap minus, refresh;
    if (!GetSkinBitmap(wxT("Minus.png"), minus) || !GetSkinBitmap(wxT("Refresh.png"), refresh)) return false;
    m_deleteThemeButton->SetBitmapLabel(minus);
    m_refreshThemesButton->SetBitmapLabel(refresh);
    return true;
}

bool CShopSettingsThemesPage::InitPage() { return FillStyleTree(); }

bool CShopSettingsThemesPage::FillStyleTree() {
    StyleManager* styles = StyleManager::GetInstance();
    std::vector<ThemeEntry> themes;
    for (int i = 0; i < styles->GetStylesCount(); ++i) {
        StyleInfo style;
        if (styles->GetStyle(i, style) < 0) continue;
        themes.push_back({style.name, style.baseName});
    }
    m_styleTree->DeleteAllItems();
    m_styleRoot = m_styleTree->AddRoot(wxT("Root"));
    for (const ThemeGroup& group : GroupThemes(themes)) {
        const wxTreeItemId groupItem = m_styleTree->AppendItem(m_styleRoot, group.baseName);
        for (const wxString& theme : group.themes) m_styleTree->AppendItem(groupItem, theme);
        m_styleTree->Expand(groupItem);
    }
    return true;
}

bool CShopSettingsThemesPage::FindStyleItem(const wxString& name, wxTreeItemId& item) const {
    if (!m_styleRoot.IsOk()) return false;
    wxTreeItemIdValue groups, themes;
    for (wxTreeItemId group = m_styleTree->GetFirstChild(m_styleRoot, groups); group.IsOk();
         group = m_styleTree->GetNextChild(m_styleRoot, groups)) {
        for (wxTreeItemId theme = m_styleTree->GetFirstChild(group, themes); theme.IsOk();
             theme = m_styleTree->GetNextChild(group, themes)) {
            if (m_styleTree->GetItemText(theme) == name) {
                item = theme;
                return true;
            }
        }
    }
    return false;
}

wxString CShopSettingsThemesPage::GetSelectedStyleName() const {
    wxTreeItemId item = m_styleTree->GetSelection();
    if (!item.IsOk() || item == m_styleRoot) return wxString();
    wxTreeItemIdValue cookie;
    while (m_styleTree->ItemHasChildren(item)) item = m_styleTree->GetFirstChild(item, cookie);
    return m_styleTree->GetItemText(item);
}

void CShopSettingsThemesPage::ShowLargePreview(const wxImage& picture) {
    if (!picture.IsOk()) return;
    wxImage shown = picture;
    if (shown.GetWidth() > kPreviewSize.x || shown.GetHeight() > kPreviewSize.y) {
        const double scale = std::min(static_cast<double>(kPreviewSize.x) / shown.GetWidth(),
                                      static_cast<double>(kPreviewSize.y) / shown.GetHeight());
        shown = shown.Scale(std::max(1, static_cast<int>(shown.GetWidth() * scale)),
                            std::max(1, static_cast<int>(shown.GetHeight() * scale)), wxIMAGE_QUALITY_HIGH);
    }
    m_stylePreview->SetBitmap(wxBitmap(shown));
}

bool CShopSettingsThemesPage::ShowStylePreviews(const wxString& name) {
    StyleInfo style;
    if (name.empty() || StyleManager::GetInstance()->GetStyle(name, style) < 0) return false;
    ShowLargePreview(style.imagePreview);
    m_storefrontButton->SetBitmapLabel(Thumbnail(style.imagePreview));
    m_detailButton->SetBitmapLabel(Thumbnail(style.detailImagePreview));
    m_cartButton->SetBitmapLabel(Thumbnail(style.cartImagePreview));
    Layout();
    return true;
}

void CShopSettingsThemesPage::ShowMissingNotice() {
    if (m_missingStyle.empty()) {
        m_missingNotice->Hide();
        return;
    }
    m_missingNotice->SetLabel(wxString::Format(
        _("The theme \"%s\" of your shop is not installed. Your shop keeps it until you choose another theme "
          "here."),
        m_missingStyle));
    m_missingNotice->Wrap(560);
    m_missingNotice->Show();
}

void CShopSettingsThemesPage::ClearPreviews() {
    // Light grey areas: there is no theme to show.
    auto blank = [](const wxSize& size) {
        wxImage picture(size.x, size.y);
        picture.Clear(0xEE);
        return wxBitmap(picture);
    };
    m_stylePreview->SetBitmap(blank(kPreviewSize));
    for (wxBitmapButton* button : {m_storefrontButton, m_detailButton, m_cartButton})
        button->SetBitmapLabel(blank(kThumbSize));
}

void CShopSettingsThemesPage::SelectProjectStyle(const wxString& style) {
    VTRACE_SCOPE(kSource, L"CShopSettings::FillStyleData");
    m_missingStyle.clear();
    wxString name = style;
    // A shop without a theme gets the default theme itself selected, so that
    // OK stores the theme the shop can be published with.
    if (name.empty()) StyleManager::GetInstance()->GetDefaultStyleName(name);
    wxTreeItemId item;
    if (!FindStyleItem(name, item)) {
        VTRACE_WRITE(TS_MESSAGE, wxString(L"Couldn\u00b4t find the current style: ") + name);
        // Nothing stays selected (the tree may still show another shop's
        // theme), so that OK keeps the shop's own name.
        m_missingStyle = name;
        m_styleTree->Unselect();
        ClearPreviews();
        ShowMissingNotice();
        Layout();
        VTRACE_RETURN_VOID();
    }
    ShowMissingNotice();
    m_styleTree->EnsureVisible(item);
    m_styleTree->SelectItem(item);
    ShowStylePreviews(name);
    VTRACE_RETURN_VOID();
}

bool CShopSettingsThemesPage::FillPage(const StoreData& store, wxString&) {
    if (StyleManager::GetInstance()->RefreshStyles()) FillStyleTree();
    SelectProjectStyle(store.style);
    return true;
}

bool CShopSettingsThemesPage::SavePage(StoreData& store, wxString&) {
    const wxString chosen = GetSelectedStyleName();
    store.style = chosen.empty() && !m_missingStyle.empty() ? m_missingStyle : chosen;
    return true;
}

void CShopSettingsThemesPage::Rebuild() {
    wxWindowUpdateLocker frozen(m_dialog ? static_cast<wxWindow*>(m_dialog) : this);
    StyleManager::GetInstance()->RefreshStyles();
    FillStyleTree();
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    SelectProjectStyle(store.style);
}

void CShopSettingsThemesPage::OnStyleSelected(wxTreeEvent& event) {
    wxTreeItemId item = event.GetItem();
    if (item.IsOk() && item != m_styleRoot) {
        wxTreeItemIdValue cookie;
        while (m_styleTree->ItemHasChildren(item)) item = m_styleTree->GetFirstChild(item, cookie);
        ShowStylePreviews(m_styleTree->GetItemText(item));
    }
    event.Skip();
}

void CShopSettingsThemesPage::OnShowPreview(wxCommandEvent& event) {
    StyleInfo style;
    const wxString name = GetSelectedStyleName();
    if (!name.empty() && StyleManager::GetInstance()->GetStyle(name, style) >= 0) {
        if (event.GetId() == ID_THEMES_STOREFRONT)
            ShowLargePreview(style.imagePreview);
        else if (event.GetId() == ID_THEMES_DETAIL)
            ShowLargePreview(style.detailImagePreview);
        else
            ShowLargePreview(style.cartImagePreview);
    }
    event.Skip();
}

void CShopSettingsThemesPage::OnPreviewEnter(wxMouseEvent& event) {
    if (wxWindow* button = wxDynamicCast(event.GetEventObject(), wxWindow)) button->SetCursor(wxCursor(wxCURSOR_HAND));
    event.Skip();
}

void CShopSettingsThemesPage::OnPreviewLeave(wxMouseEvent& event) {
    if (wxWindow* button = wxDynamicCast(event.GetEventObject(), wxWindow)) button->SetCursor(wxNullCursor);
    event.Skip();
}

void CShopSettingsThemesPage::OnRefreshThemes(wxCommandEvent& event) {
    if (StyleManager::GetInstance()->RefreshStyles()) Rebuild();
    event.Skip();
}

void CShopSettingsThemesPage::OnDeleteTheme(wxCommandEvent& event) {
    event.Skip();
    const wxString name = GetSelectedStyleName();
    if (name.empty()) return;
    wxBitmap alert;
    const bool hasAlert = GetSkinBitmap(wxT("Alert.png"), alert);
    {
        WarningDialog question(m_dialog, wxID_ANY, _("Warning"), wxSize(-1, 500));
        question.ShowNoButton(true);
        // Enter by habit keeps the theme.
        question.FocusNoFirst(true);
        if (hasAlert) question.SetWarningBitmap(alert);
        question.SetMessage(_("Are you sure you want to delete the current theme?"));
        if (question.ShowModal() != wxYES) return;
    }
    if (StyleManager::GetInstance()->DeleteStyle(name) < 0) {
        // Nothing was removed (the theme's file may be installed where the
        // owner cannot change it): say so instead of failing silently.
        WarningDialog box(m_dialog, wxID_ANY, _("Warning"), wxSize(-1, 500));
        box.m_yesButton->SetLabel(_("OK"));
        box.ShowNoButton(false);
        if (hasAlert) box.SetWarningBitmap(alert);
        box.SetMessage(wxString::Format(_("The theme \"%s\" could not be deleted."), name));
        box.ShowModal();
        return;
    }
    Rebuild();
}

}  // namespace vostrell

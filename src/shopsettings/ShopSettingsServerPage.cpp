#include "shopsettings/ShopSettingsServerPage.h"

#include "controls/CustomTextCtrlThreeClick.h"
#include "dialogs/FTPSettingsDlg.h"
#include "dialogs/SilencedNotices.h"
#include "dialogs/WarningDialog.h"
#include "foundation/Trace.h"
#include "model/StoreData.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsIds.h"
#include "shopsettings/ShopSettingsPaymentPage.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\shopsettings";

struct HostingProvider {
    const wchar_t* name;
    const wchar_t* base;
};

// The providers of the list, in list order, with the folder their servers
// serve pages from. "Other" follows them.
const HostingProvider kProviders[] = {
    {L"1&1", L"/"},
    {L"3iX", L"/"},
    {L"BlueHost", L"/"},
    {L"FatCow", L"/htdocs/"},
    {L"Go Daddy", L"/"},
    {L"HostGator", L"/httpdocs/"},
    {L"HostMonster", L"/public_html/"},
    {L"HostReflex", L"/"},
    {L"iPowerWeb", L"/public_html/"},
    {L"Just Host", L"/public_html/"},
    {L"Lunarpages", L"/public_html/"},
    {L"Media Temple", L"/httpdocs/"},
    {L"Network Solutions", L"/"},
    {L"PowWeb", L"/htdocs/"},
    {L"SharkSpace", L"/public_html/"},
    {L"Rackspace", L"/"},
    {L"StartLogic", L"/public_html/"},
    {L"The Planet", L"/"},
    {L"Tilted", L"/home/var/www/"},
    {L"Yahoo!", L"/public_html/"},
};

// The hints' width: what the field column has of the page.
const int kHintWidth = 420;

void* IdData(int id) { return reinterpret_cast<void*>(static_cast<wxIntPtr>(id)); }

}  // namespace

CShopSettingsServerPage::CShopSettingsServerPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_SERVER_PAGE, wxSize(600, -1)) {
    CreateControls();
}

wxString CShopSettingsServerPage::GetPageLabel() const { return _("Server"); }

wxString CShopSettingsServerPage::NormaliseRemoteFolder(const wxString& folder) {
    wxString normal = folder;
    if (!normal.StartsWith(wxT("/"))) normal.Prepend(wxT("/"));
    if (!normal.EndsWith(wxT("/"))) normal.Append(wxT("/"));
    return normal;
}

bool CShopSettingsServerPage::IsOtherProvider(const wxString& text) {
    // The entry as the English, German and Spanish catalogues write it.
    for (const wchar_t* word : {L"Other", L"Andere", L"Otro"})
        if (text == word) return true;
    return text == _("Other");
}

bool CShopSettingsServerPage::HostingProviderFolder(const wxString& provider, wxString& folder) {
    for (const HostingProvider& entry : kProviders) {
        if (provider == entry.name) {
            folder = wxString(entry.base) + wxT("shop/");
            return true;
        }
    }
    return false;
}

wxString CShopSettingsServerPage::FavouriteName(int serverId) {
    return wxString::Format(wxT("Vostrell-remoteFolder-%d"), serverId);
}

void CShopSettingsServerPage::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(MakeHeadingRow(this, wxEmptyString, &m_heading, ID_SERVER_HELP, &m_help), 0, wxEXPAND);

    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    // The fields take the spare width: the page is only as wide as the book.
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxEXPAND | wxALL, 5);
    const int labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL;
    auto label = [&](wxStaticText** text) {
        *text = new wxStaticText(this, wxID_STATIC, wxEmptyString);
        grid->Add(*text, 0, labelFlags, 5);
    };
    auto hint = [&](wxStaticText** text) {
        grid->AddSpacer(0);
        *text = new wxStaticText(this, wxID_STATIC, wxEmptyString);
        grid->Add(*text, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    };

    label(&m_serverLabel);
    auto* serverRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(serverRow, 1, wxEXPAND | wxALL, 0);
    m_serverList = new wxComboBox(this, ID_SERVER_LIST, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                  wxCB_READONLY);
    serverRow->Add(m_serverList, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_addEdit = new wxButton(this, ID_SERVER_ADD_EDIT, wxEmptyString);
    serverRow->Add(m_addEdit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    hint(&m_serverHint);

    label(&m_hostingLabel);
    m_hosting = new wxComboBox(this, ID_SERVER_HOSTING, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_READONLY);
    grid->Add(m_hosting, 1, wxEXPAND | wxALL, 5);
    hint(&m_hostingHint);

    label(&m_folderLabel);
    m_remoteFolder = new CCustomTextCtrlThreeClick(this, ID_SERVER_REMOTE_FOLDER);
    grid->Add(m_remoteFolder, 1, wxEXPAND | wxALL, 5);
    grid->Add(115, 0);
    grid->Add(300, 0);

    ApplyTexts();
    m_serverList->Bind(wxEVT_COMBOBOX, &CShopSettingsServerPage::OnServerSelected, this);
    m_addEdit->Bind(wxEVT_BUTTON, &CShopSettingsServerPage::OnAddEditServer, this);
    m_hosting->Bind(wxEVT_COMBOBOX, &CShopSettingsServerPage::OnHostingProvider, this);
    m_help->Bind(wxEVT_BUTTON, &CShopSettingsServerPage::OnServerHelp, this);
}

void CShopSettingsServerPage::ApplyTexts() {
    m_heading->SetLabel(_("Server Settings"));
    m_serverLabel->SetLabel(_("Server:"));
    m_addEdit->SetLabel(_("Add / Edit"));
    m_serverHint->SetLabel(_("Select or edit your server."));
    m_hostingLabel->SetLabel(_("Hosting Provider:"));
    m_hostingHint->SetLabel(_("Select your hosting provider. Choose Other if your host is not listed."));
    m_folderLabel->SetLabel(_("Remote Folder:"));
    m_serverHint->Wrap(kHintWidth);
    m_hostingHint->Wrap(kHintWidth);
}

bool CShopSettingsServerPage::InitPage() {
    VTRACE_SCOPE(kSource, L"CShopSettings::InitHostingProviders");
    // The dialog loads the help picture after the pages are built.
    if (m_dialog && m_dialog->GetHelpBitmap().IsOk()) m_help->SetBitmapLabel(m_dialog->GetHelpBitmap());
    m_help->SetBackgroundColour(*wxWHITE);
    m_serverDialog = new FTPSettingsDlg(m_dialog ? static_cast<wxWindow*>(m_dialog) : this, _("My Servers"));

    m_hosting->Clear();
    for (const HostingProvider& entry : kProviders) m_hosting->Append(entry.name);
    m_hosting->Append(_("Other"));
    m_hosting->SetSelection(0);
    ApplyFolderHint();
    VTRACE_RETURN(true);
}

void CShopSettingsServerPage::ApplyFolderHint() {
    const wxString folderHint = _("The path to the folder on your server where you wish to upload your files.");
    m_remoteFolder->SetSpecialText(wxEmptyString, folderHint);
    // The hint may be longer than the field shows.
    m_remoteFolder->SetToolTip(folderHint);
}

void CShopSettingsServerPage::TranslatePage() {
    ApplyTexts();
    // "Other" is the one entry in the owner's language.
    const int selection = m_hosting->GetSelection();
    const unsigned other = sizeof(kProviders) / sizeof(kProviders[0]);
    if (m_hosting->GetCount() > other) {
        m_hosting->SetString(other, _("Other"));
        // The field keeps showing the old word until the selection changes.
        m_hosting->SetSelection(wxNOT_FOUND);
        if (selection != wxNOT_FOUND) m_hosting->SetSelection(selection);
    }
    if (m_serverDialog) {
        // The title was given when the dialog was made; it follows the
        // language like the rest of the dialog.
        m_serverDialog->SetTitle(_("My Servers"));
        m_serverDialog->ChangeLanguage();
    }
    // The placeholder speaks the new language too (a field left in English
    // among translated labels reads as a fault).
    ApplyFolderHint();
    Layout();
}

void CShopSettingsServerPage::FillServerList() {
    m_serverList->Clear();
    for (const ServerRecord& server : ConfigVLO::GetInstance()->GetServers())
        m_serverList->Append(server.ServerName, IdData(server.IDServer));
}

bool CShopSettingsServerPage::SelectServerId(int id) {
    for (unsigned row = 0; row < m_serverList->GetCount(); ++row) {
        if (m_serverList->GetClientData(row) == IdData(id)) {
            m_serverList->SetSelection(static_cast<int>(row));
            return true;
        }
    }
    return false;
}

int CShopSettingsServerPage::GetChosenServerId() const {
    const int row = m_serverList->GetSelection();
    if (row == wxNOT_FOUND) return -1;
    return static_cast<int>(reinterpret_cast<wxIntPtr>(m_serverList->GetClientData(row)));
}

void CShopSettingsServerPage::ShowServerFolder(int serverId) {
    const wxString folder = ConfigVLO::GetInstance()->GetRemoteFavorite(FavouriteName(serverId)).RemoteFolder;
    m_remoteFolder->ChangeValue(folder.empty() ? wxString(wxT("/shop/")) : folder);
}

bool CShopSettingsServerPage::FillPage(const StoreData& store, wxString&) {
    VTRACE_SCOPE(kSource, L"CShopSettings::FillServerPage");
    ConfigVLO* config = ConfigVLO::GetInstance();
    PayPalSettingsGroup paypal;
    paypal.Load();
    const int server = paypal.server;
    FillServerList();
    SelectServerId(server);
    int provider = m_hosting->FindString(store.hostingProvider, true);
    // A shop keeps "Other" in the language it was made in; that word in any
    // of the program's languages is still the last entry, so that OK never
    // turns the owner's choice into the first provider of the list.
    if (provider == wxNOT_FOUND && IsOtherProvider(store.hostingProvider))
        provider = static_cast<int>(m_hosting->GetCount()) - 1;
    if (provider != wxNOT_FOUND) m_hosting->SetSelection(provider);
    m_remoteFolder->ChangeValue(config->GetRemoteFavorite(FavouriteName(server)).RemoteFolder);
    VTRACE_RETURN(true);
}

bool CShopSettingsServerPage::SavePage(StoreData& store, wxString& error) {
    VTRACE_SCOPE(kSource, L"CShopSettings::SaveServerPage");
    m_pendingServer = GetChosenServerId();
    const wxString typed = m_remoteFolder->GetRealValue();
    // An empty folder means the server's root: the shop's files would lie
    // among whatever else the server holds, so the owner confirms it.
    if (typed.empty() && m_pendingServer >= 1) {
        WarningDialog box(m_dialog ? static_cast<wxWindow*>(m_dialog) : this, wxID_ANY, _("Warning"),
                          wxDefaultSize);
        wxBitmap alert;
        if (GetSkinBitmap(wxT("Alert.png"), alert)) box.SetWarningBitmap(alert);
        box.ShowDontShowAgain(false);
        box.ShowNoButton(true);
        box.FocusNoFirst(true);
        box.ShowCancelButton(false);
        box.SetMessage(_("No remote folder is given: the shop will be published into the root folder of the "
                         "server.\nAre you sure you want to continue?"));
        if (box.ShowModal() != wxYES) {
            // Nothing to report beyond the question: the owner stays on the page.
            error.clear();
            if (m_dialog) m_dialog->ShowServerPage();
            m_remoteFolder->SetFocus();
            VTRACE_RETURN_MSG(false, wxT("The owner keeps editing the remote folder"));
        }
    }
    m_pendingFolder = NormaliseRemoteFolder(typed);
    store.hostingProvider = m_hosting->GetValue();
    VTRACE_RETURN(true);
}

bool CShopSettingsServerPage::CommitPage(const StoreData&, wxString& error) {
    VTRACE_SCOPE(kSource, L"CShopSettings::SaveServerPage");
    ConfigVLO* config = ConfigVLO::GetInstance();
    m_backup.Take();
    m_hadFavourite = false;
    if (m_pendingServer >= 1) {
        const RemoteFavoriteRecord old = config->GetRemoteFavorite(FavouriteName(m_pendingServer));
        m_hadFavourite = !old.NickName.empty();
        m_oldFolder = old.RemoteFolder;
    }
    PayPalSettingsGroup paypal;
    bool stored = paypal.Load();
    // The folder is kept per server; with no server chosen there is none
    // to keep it for (the store refuses a favourite of no server).
    if (m_pendingServer >= 1) {
        RemoteFavoriteRecord favourite;
        favourite.NickName = FavouriteName(m_pendingServer);
        favourite.RemoteFolder = m_pendingFolder;
        favourite.IDServer = m_pendingServer;
        stored = stored && config->SaveRemoteFavorite(favourite.NickName, favourite) >= 0;
    }
    if (wxItemContainer* currencies = ShopCurrencyList(m_dialog)) {
        if (currencies->GetSelection() != wxNOT_FOUND) paypal.currency = currencies->GetSelection();
    }
    paypal.server = m_pendingServer;
    paypal.remotePath = m_pendingFolder;
    stored = stored && paypal.Save();
    if (!stored) {
        error = _("The server settings could not be stored.");
        VTRACE_RETURN_MSG(false, wxT("Couldn't store the server settings"));
    }
    VTRACE_RETURN(true);
}

void CShopSettingsServerPage::RevokePage() {
    m_backup.Restore();
    if (m_pendingServer < 1) return;
    if (!m_hadFavourite) {
        // The commit made the server's folder favourite: a failed OK takes
        // it away again, as if it had never been pressed.
        ConfigVLO::GetInstance()->DeleteRemoteFavorite(FavouriteName(m_pendingServer));
        return;
    }
    RemoteFavoriteRecord favourite;
    favourite.NickName = FavouriteName(m_pendingServer);
    favourite.RemoteFolder = m_oldFolder;
    favourite.IDServer = m_pendingServer;
    ConfigVLO::GetInstance()->SaveRemoteFavorite(favourite.NickName, favourite);
    m_hadFavourite = false;
}

// ---- handlers ----

void CShopSettingsServerPage::OnServerSelected(wxCommandEvent& event) {
    ShowServerFolder(GetChosenServerId());
    event.Skip();
}

void CShopSettingsServerPage::OnAddEditServer(wxCommandEvent& event) {
    event.Skip();
    if (!m_serverDialog) return;
    const int chosen = GetChosenServerId();
    m_serverDialog->ReloadServers();
    // By id: the dialog orders its list differently from this one.
    if (!m_serverDialog->SelectServerById(chosen)) m_serverDialog->SelectServer(wxNOT_FOUND);
    if (m_serverDialog->ShowModal() != wxID_OK) return;

    FillServerList();
    const ServerRecord current = ConfigVLO::GetInstance()->GetServerById(m_serverDialog->GetCurrentServerId());
    if (!current.ServerName.empty()) {
        if (SelectServerId(current.IDServer)) ShowServerFolder(current.IDServer);
    } else if (!m_serverList->IsListEmpty()) {
        m_serverList->SetSelection(0);
        ShowServerFolder(GetChosenServerId());
    }
}

void CShopSettingsServerPage::OnHostingProvider(wxCommandEvent& event) {
    wxString folder;
    if (HostingProviderFolder(m_hosting->GetValue(), folder)) {
        m_remoteFolder->ChangeValue(folder);
        event.Skip();
        return;
    }
    if (ConfigVLO::GetInstance()->GetShowHostingWarnings()) {
        OtherHostingWarning notice(m_dialog ? static_cast<wxWindow*>(m_dialog) : this, _("Warning"),
                                   wxSize(400, 300));
        notice.ShowModal();
    }
}

void CShopSettingsServerPage::OnServerHelp(wxCommandEvent& event) {
    const wxString text =
        _("Use this area to configure your server settings. This information is necessary in order to upload your "
          "shop.\n\n") +
        wxString(L"\u2022 ") + _("Server:\n \tTo select a server you have already configured, select it from the drop-down menu. "
          "If you\n \thaven't set up a server yet or want to edit a preexisting server, click the Add/Edit "
          "button.\n \tThis opens a window that lets you enter the FTP information that your hosting "
          "provider\n \tgave you when you signed up for hosting.\n\n") +
        wxString(L"\u2022 ") + _("Hosting Provider:\n \tChoose your hosting provider from the provided list. If your provider is "
          "not listed, choose\n \tOther.\n\n") +
        wxString(L"\u2022 ") + _("Remote Folder:\n \tEnter the name of any specific folder on the server where your shop files "
          "should be\n \tuploaded. If you don't enter the correct folder as defined by your Web host, you may "
          "have\n \ttrouble uploading your cart or viewing it online.\n\n");
    ShowHelp(_("Server Settings Help"), text, _("Click here for more information."), wxT("/vostrell/help"),
             wxSize(-1, 500), wxDefaultPosition, wxSize(550, 380));
    event.Skip();
}

}  // namespace vostrell

#include "dialogs/FTPSettingsDlg.h"

#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/FieldNotice.h"
#include "controls/PasswordCtrl.h"
#include "controls/UnsignedSpin.h"
#include "dialogs/ProxyDialog.h"
#include "dialogs/WarningDialog.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/Trace.h"
#include "settings/ConfigVLO.h"
#include "transfer/Protocol.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace vostrell {

namespace {

// The profiles list's width while every name fits it.
const int kListWidth = 150;
// The profile fields' least width.
const int kFieldWidth = 170;

const wchar_t* const kSource = L"..\\..\\Library\\trunk\\Library\\wxCommon\\ftpsettingsdlg";
const wxColour kRed(255, 0, 0);

void* IdData(int id) { return reinterpret_cast<void*>(static_cast<wxIntPtr>(id)); }
int DataId(void* data) { return static_cast<int>(reinterpret_cast<wxIntPtr>(data)); }

// Puts a value into a field only when it differs, so that showing the same
// profile again leaves the caret and the selection where they were.
void PutText(wxTextCtrl* field, const wxString& value) {
    if (field->GetValue() != value) field->ChangeValue(value);
}

// What a picture button shows until its picture is loaded: a transparent square.
wxBitmap BlankPicture() {
    wxImage image(16, 16);
    image.InitAlpha();
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) image.SetAlpha(x, y, 0);
    }
    return wxBitmap(image);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(FTPSettingsDlg, wxDialog);

wxBEGIN_EVENT_TABLE(FTPSettingsDlg, wxDialog)
    EVT_LISTBOX(ID_FTPSETTINGS_LIST, FTPSettingsDlg::OnListSelected)
    EVT_BUTTON(ID_FTPSETTINGS_ADD, FTPSettingsDlg::OnAddServer)
    EVT_BUTTON(ID_FTPSETTINGS_DELETE, FTPSettingsDlg::OnDeleteServer)
    EVT_TEXT(ID_FTPSETTINGS_NICKNAME, FTPSettingsDlg::OnFieldChanged)
    EVT_TEXT(ID_FTPSETTINGS_SERVER, FTPSettingsDlg::OnFieldChanged)
    EVT_TEXT(ID_FTPSETTINGS_USER, FTPSettingsDlg::OnFieldChanged)
    EVT_TEXT(ID_FTPSETTINGS_PASSWORD, FTPSettingsDlg::OnFieldChanged)
    EVT_TEXT(ID_FTPSETTINGS_COMMENTS, FTPSettingsDlg::OnFieldChanged)
    EVT_TEXT(ID_FTPSETTINGS_LOCAL_FOLDER, FTPSettingsDlg::OnFieldChanged)
    EVT_TEXT(ID_FTPSETTINGS_REMOTE_FOLDER, FTPSettingsDlg::OnFieldChanged)
    EVT_SPINCTRL(ID_FTPSETTINGS_PORT, FTPSettingsDlg::OnSpinChanged)
    EVT_SPINCTRL(ID_FTPSETTINGS_CONNECTIONS, FTPSettingsDlg::OnSpinChanged)
    EVT_CHOICE(ID_FTPSETTINGS_PROXY, FTPSettingsDlg::OnProxySelected)
    EVT_CHOICE(ID_FTPSETTINGS_PROTOCOL, FTPSettingsDlg::OnProtocolSelected)
    EVT_CHECKBOX(ID_FTPSETTINGS_PASSIVE, FTPSettingsDlg::OnPassiveMode)
    EVT_CHECKBOX(ID_FTPSETTINGS_REMEMBER, FTPSettingsDlg::OnRememberPassword)
    EVT_CHECKBOX(ID_FTPSETTINGS_SHOW_PASSWORD, FTPSettingsDlg::OnShowPassword)
    EVT_BUTTON(ID_FTPSETTINGS_MORE, FTPSettingsDlg::OnMoreOptions)
    EVT_BUTTON(ID_FTPSETTINGS_EDIT_PROXIES, FTPSettingsDlg::OnEditProxies)
    EVT_BUTTON(wxID_OK, FTPSettingsDlg::OnOK)
wxEND_EVENT_TABLE()

FTPSettingsDlg::FTPSettingsDlg() = default;

FTPSettingsDlg::FTPSettingsDlg(wxWindow* parent, const wxString& caption) { Create(parent, caption); }

FTPSettingsDlg::~FTPSettingsDlg() = default;

bool FTPSettingsDlg::Create(wxWindow* parent, const wxString& caption) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, ID_FTPSETTINGS_DIALOG, caption, wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL))
        return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void FTPSettingsDlg::CreateControls() {
    m_moreLabel = _("More Options");
    m_fewerLabel = _("Fewer Options");

    auto* top = new wxFlexGridSizer(0, 2, 0, 0);
    top->AddGrowableCol(1);
    SetSizer(top);

    // The list of profiles with Add and Delete under it.
    auto* left = new wxBoxSizer(wxVERTICAL);
    top->Add(left, 0, wxEXPAND | wxALL, 5);
    m_list = new wxListBox(this, ID_FTPSETTINGS_LIST, wxDefaultPosition, wxSize(kListWidth, -1), 0, nullptr,
                           wxLB_SINGLE | wxLB_NEEDED_SB);
    left->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
    left->Add(listButtons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_addButton = new wxBitmapButton(this, ID_FTPSETTINGS_ADD, BlankPicture());
    listButtons->Add(m_addButton, 0, wxALL, 5);
    m_deleteButton = new wxBitmapButton(this, ID_FTPSETTINGS_DELETE, BlankPicture());
    listButtons->Add(m_deleteButton, 0, wxALL, 5);

    m_rightColumn = new wxBoxSizer(wxVERTICAL);
    top->Add(m_rightColumn, 1, wxEXPAND | wxALL, 5);
    const int labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL;
    auto addLabel = [&](wxFlexGridSizer* grid, int index, wxWindowID id = wxID_STATIC, int flags = 0) {
        m_labels[index] = new wxStaticText(this, id, wxEmptyString);
        grid->Add(m_labels[index], 0, flags ? flags : labelFlags, 5);
    };

    // The profile's fields.
    auto* profile = new wxFlexGridSizer(0, 2, 0, 0);
    profile->AddGrowableCol(1);
    m_rightColumn->Add(profile, 0, wxEXPAND | wxALL, 5);
    addLabel(profile, LABEL_NICKNAME);
    m_nickname = new CCustomTextCtrlThreeClick(this, ID_FTPSETTINGS_NICKNAME);
    profile->Add(m_nickname, 1, wxEXPAND | wxALL, 5);
    addLabel(profile, LABEL_SERVER);
    m_server = new CCustomTextCtrlThreeClick(this, ID_FTPSETTINGS_SERVER);
    profile->Add(m_server, 1, wxEXPAND | wxALL, 5);
    addLabel(profile, LABEL_USER);
    m_user = new CCustomTextCtrlThreeClick(this, ID_FTPSETTINGS_USER);
    profile->Add(m_user, 1, wxEXPAND | wxALL, 5);
    addLabel(profile, LABEL_PASSWORD);
    m_password = new tbPasswordCtrl(this, ID_FTPSETTINGS_PASSWORD);
    profile->Add(m_password, 1, wxEXPAND | wxALL, 5);
    profile->AddSpacer(0);
    m_showPassword = new wxCheckBox(this, ID_FTPSETTINGS_SHOW_PASSWORD, wxEmptyString);
    profile->Add(m_showPassword, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    profile->AddSpacer(0);
    m_rememberPassword = new wxCheckBox(this, ID_FTPSETTINGS_REMEMBER, wxEmptyString);
    profile->Add(m_rememberPassword, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    profile->AddSpacer(0);
    m_passive = new wxCheckBox(this, ID_FTPSETTINGS_PASSIVE, wxEmptyString);
    profile->Add(m_passive, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    profile->AddSpacer(0);
    auto* moreRow = new wxBoxSizer(wxHORIZONTAL);
    profile->Add(moreRow, 0, wxALL, 0);
    m_moreOptions = new wxButton(this, ID_FTPSETTINGS_MORE, m_moreLabel);
    moreRow->Add(m_moreOptions, 0, wxALL, 5);
    m_connect = new wxButton(this, ID_FTPSETTINGS_CONNECT, wxEmptyString);
    moreRow->Add(m_connect, 0, wxALL, 5);
    profile->Add(80, 0);
    m_fieldWidth = profile->Add(kFieldWidth + 10, 0);

    m_status = new wxStaticText(this, ID_FTPSETTINGS_STATUS, wxEmptyString);
    m_status->SetForegroundColour(kRed);
    m_rightColumn->Add(m_status, 0, wxEXPAND | wxALL, 5);
    m_line = new wxStaticLine(this, ID_FTPSETTINGS_LINE);
    m_rightColumn->Add(m_line, 0, wxEXPAND | wxALL, 5);

    // The options area.
    m_optionsSizer = new wxFlexGridSizer(0, 2, 0, 0);
    m_optionsSizer->AddGrowableCol(1);
    m_rightColumn->Add(m_optionsSizer, 0, wxEXPAND | wxALL, 5);
    addLabel(m_optionsSizer, LABEL_PROTOCOL);
    m_protocol = new wxChoice(this, ID_FTPSETTINGS_PROTOCOL);
    m_optionsSizer->Add(m_protocol, 1, wxEXPAND | wxALL, 5);
    addLabel(m_optionsSizer, LABEL_PORT);
    m_port = new wxSpinCtrl(this, ID_FTPSETTINGS_PORT, wxT("21"), wxDefaultPosition, wxDefaultSize, 0, 1, 65535, 21);
    RefuseSignKeys(m_port);
    m_optionsSizer->Add(m_port, 0, wxALL, 5);
    addLabel(m_optionsSizer, LABEL_PROXY);
    auto* proxyRow = new wxBoxSizer(wxHORIZONTAL);
    m_optionsSizer->Add(proxyRow, 0, wxALL, 0);
    m_proxy = new wxChoice(this, ID_FTPSETTINGS_PROXY, wxDefaultPosition, wxSize(180, -1));
    proxyRow->Add(m_proxy, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_editProxies = new wxButton(this, ID_FTPSETTINGS_EDIT_PROXIES, wxEmptyString);
    proxyRow->Add(m_editProxies, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    addLabel(m_optionsSizer, LABEL_COMMENTS, wxID_STATIC, wxALIGN_RIGHT | wxALIGN_TOP | wxALL);
    m_comments = new CCustomTextCtrlThreeClick(this, ID_FTPSETTINGS_COMMENTS, wxEmptyString, wxSize(-1, 60),
                                               wxTE_MULTILINE);
    m_optionsSizer->Add(m_comments, 1, wxEXPAND | wxALL, 5);
    // Carried for the profile's data, never shown.
    addLabel(m_optionsSizer, LABEL_CONNECTIONS);
    m_connections = new wxSpinCtrl(this, ID_FTPSETTINGS_CONNECTIONS, wxT("1"), wxDefaultPosition, wxDefaultSize,
                                   wxSP_ARROW_KEYS, 1, 5, 1);
    m_optionsSizer->Add(m_connections, 0, wxALL, 5);
    addLabel(m_optionsSizer, LABEL_LOCAL, ID_FTPSETTINGS_LOCAL_LABEL);
    auto* localRow = new wxBoxSizer(wxHORIZONTAL);
    m_optionsSizer->Add(localRow, 1, wxEXPAND | wxALL, 0);
    m_localFolder = new CCustomTextCtrlThreeClick(this, ID_FTPSETTINGS_LOCAL_FOLDER);
    localRow->Add(m_localFolder, 1, wxEXPAND | wxALL, 5);
    m_localBrowse = new wxBitmapButton(this, ID_FTPSETTINGS_LOCAL_BROWSE, BlankPicture());
    localRow->Add(m_localBrowse, 0, wxALL, 5);
    addLabel(m_optionsSizer, LABEL_REMOTE, ID_FTPSETTINGS_REMOTE_LABEL);
    m_remoteFolder = new CCustomTextCtrlThreeClick(this, ID_FTPSETTINGS_REMOTE_FOLDER);
    m_optionsSizer->Add(m_remoteFolder, 1, wxEXPAND | wxALL, 5);
    m_optionsSizer->Add(80, 0);
    m_optionsSizer->Add(180, 0);

    top->AddSpacer(0);
    auto* buttons = new wxStdDialogButtonSizer;
    m_okButton = new wxButton(this, wxID_OK, wxEmptyString);
    m_cancelButton = new wxButton(this, wxID_CANCEL, wxEmptyString);
    m_applyButton = new wxButton(this, wxID_APPLY, wxEmptyString);
    buttons->AddButton(m_okButton);
    buttons->AddButton(m_cancelButton);
    buttons->AddButton(m_applyButton);
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    m_neverShown[0] = m_labels[LABEL_CONNECTIONS];
    m_neverShown[1] = m_connections;
    m_neverShown[2] = m_labels[LABEL_LOCAL];
    m_neverShown[3] = m_localFolder;
    m_neverShown[4] = m_localBrowse;
    m_neverShown[5] = m_labels[LABEL_REMOTE];
    m_neverShown[6] = m_remoteFolder;

    ApplyTexts();
    m_server->Bind(wxEVT_KILL_FOCUS, &FTPSettingsDlg::OnServerKillFocus, this);
    FillProtocols();
    m_rightColumn->Show(m_optionsSizer, false);
    m_rightColumn->Show(m_line, false);
    FillProxies();
    EnableFields(false);
    m_deleteButton->Disable();
    ConnectFocusHandlers();
    m_modified = false;
    HideNeverShown();
    m_passive->SetValue(true);
    m_proxyDialog = new CVLOProxyDialog(this, _("Proxy Settings"), wxSize(400, 300));
    LoadBitmapResources();
}

void FTPSettingsDlg::ApplyTexts() {
    m_labels[LABEL_NICKNAME]->SetLabel(_("Nickname:"));
    m_labels[LABEL_SERVER]->SetLabel(_("Server:"));
    m_labels[LABEL_USER]->SetLabel(_("Username:"));
    m_labels[LABEL_PASSWORD]->SetLabel(_("Password:"));
    m_labels[LABEL_PROTOCOL]->SetLabel(_("Protocol:"));
    m_labels[LABEL_PORT]->SetLabel(_("Port:"));
    m_labels[LABEL_PROXY]->SetLabel(_("Proxy:"));
    m_labels[LABEL_COMMENTS]->SetLabel(_("Comments:"));
    m_labels[LABEL_CONNECTIONS]->SetLabel(_("Connections:"));
    m_labels[LABEL_LOCAL]->SetLabel(_("Local Folder:"));
    m_labels[LABEL_REMOTE]->SetLabel(_("Remote Folder:"));
    m_showPassword->SetLabel(_("Show password"));
    m_rememberPassword->SetLabel(_("Remember password"));
    m_passive->SetLabel(_("Passive mode"));
    m_moreOptions->SetLabel(m_optionsShown ? m_fewerLabel : m_moreLabel);
    m_connect->SetLabel(_("Connect"));
    m_editProxies->SetLabel(_("Edit"));
    m_addButton->SetToolTip(_("Click here to add a server"));
    m_deleteButton->SetToolTip(_("Click here to delete the selected server"));
    m_okButton->SetLabel(_("&OK"));
    m_cancelButton->SetLabel(_("&Cancel"));
    m_applyButton->SetLabel(_("&Apply"));
    // A hint, not a comment: the first key typed replaces it.
    m_comments->SetSpecialText(wxEmptyString, _("Insert a comment about the server here."));
    const wxString nicknameHint = _("Enter a nickname for this server.");
    m_nickname->SetSpecialText(wxEmptyString, nicknameHint);
    // The user name a new profile starts with is a default, shown as one:
    // the first key typed replaces it, however the field was entered.
    m_user->SetSpecialText(wxT("anonymous"), wxT("anonymous"));
    // So is its password, whether it is shown or hidden.
    m_password->SetDefaultPassword(wxT("anonymous"));
    // The hint shows whole in its field in every language: the fields'
    // column is as wide as it needs (the field has a border of 5 pixels each
    // side). Before the field is first shown GTK leaves a few pixels of its
    // padding out: a character's width more covers them.
    const int hintText = m_nickname->GetTextExtent(nicknameHint).x + m_nickname->GetCharWidth();
    const int hintWidth = m_nickname->GetSizeFromTextSize(hintText).x;
    m_fieldWidth->AssignSpacer(wxSize(std::max(kFieldWidth, hintWidth) + 10, 0));
}

void FTPSettingsDlg::ChangeLanguage() {
    m_moreLabel = _("More Options");
    m_fewerLabel = _("Fewer Options");
    ApplyTexts();
    const int protocol = m_protocol->GetSelection();
    FillProtocols();
    if (protocol != wxNOT_FOUND) m_protocol->SetSelection(protocol);
    const int proxy = SelectedProxyId();
    FillProxies();
    SelectProxy(proxy);
    if (m_proxyDialog) m_proxyDialog->ChangeLanguage();
    Layout();
    Fit();
}

bool FTPSettingsDlg::LoadBitmapResources() {
    VTRACE_SCOPE(kSource, L"FTPSettingsDlg::LoadBitmapResources");
    const wxString archive = ConfigVLO::GetInstance()->GetDataFilePath();
    struct Picture {
        const wchar_t* entry;
        wxBitmapButton* button;
        const wchar_t* failure;
    };
    const Picture pictures[] = {
        {L"StaticImages\\add.png", m_addButton, L"FTPSettingsDlg::LoadBitmapResources()-> Error loading image: add.png"},
        {L"StaticImages\\delete.png", m_deleteButton,
         L"FTPSettingsDlg::LoadBitmapResources() -> Error loading image: delete.png"},
        {L"StaticImages\\folder_explore.png", m_localBrowse,
         L"FTPSettingsDlg::LoadBitmapResources() -> Error loading image: folder_explore.png"},
    };
    for (const Picture& picture : pictures) {
        wxBitmap bitmap;
        if (!LoadBitmapFromZip(archive, picture.entry, wxBITMAP_TYPE_PNG, bitmap))
            VTRACE_RETURN_MSG(false, picture.failure);
        picture.button->SetBitmapLabel(bitmap);
    }
    VTRACE_RETURN(true);
}

void FTPSettingsDlg::FillProtocols() {
    m_protocol->Clear();
    for (int i = 0; i < FtpWorkerProtocols::GetProtocolCount(); ++i)
        m_protocol->Append(FtpWorkerProtocols::GetProtocolName(i));
    m_protocol->SetSelection(0);
}

void FTPSettingsDlg::FillProxies() {
    m_proxy->Clear();
    m_proxy->Append(_("None"), IdData(-1));
    for (const ProxyRecord& proxy : ConfigVLO::GetInstance()->GetProxies())
        m_proxy->Append(proxy.ProxyName, IdData(proxy.IDProxy));
    m_proxy->SetSelection(0);
}

int FTPSettingsDlg::SelectedProxyId() const {
    const int row = m_proxy->GetSelection();
    return row == wxNOT_FOUND || row == 0 ? -1 : DataId(m_proxy->GetClientData(row));
}

void FTPSettingsDlg::SelectProxy(int id) {
    int row = 0;
    for (unsigned i = 1; i < m_proxy->GetCount(); ++i) {
        if (DataId(m_proxy->GetClientData(i)) == id) row = static_cast<int>(i);
    }
    m_proxy->SetSelection(row);
}

void FTPSettingsDlg::HideNeverShown() {
    for (wxWindow* window : m_neverShown) window->Hide();
    m_connect->Hide();
    m_applyButton->Hide();
}

void FTPSettingsDlg::ConnectFocusHandlers() {
    wxWindow* fields[] = {m_nickname, m_user,     m_password,    m_port,        m_rememberPassword, m_protocol,
                          m_proxy,    m_comments, m_connections, m_localFolder, m_remoteFolder};
    for (wxWindow* field : fields) field->Bind(wxEVT_KILL_FOCUS, &FTPSettingsDlg::OnFieldKillFocus, this);
}

// ---- the list ----

int FTPSettingsDlg::IdOfRow(int row) const { return DataId(m_list->GetClientData(row)); }

int FTPSettingsDlg::RowOfId(int id) const {
    for (unsigned row = 0; row < m_list->GetCount(); ++row) {
        if (IdOfRow(static_cast<int>(row)) == id) return static_cast<int>(row);
    }
    return wxNOT_FOUND;
}

void FTPSettingsDlg::FitListToNames() {
    // A name shows whole in the list: the new profile's "Enter a nickname for
    // this server." is longer in German and Spanish than the list is wide.
    int widest = kListWidth;
    for (unsigned row = 0; row < m_list->GetCount(); ++row)
        widest = std::max(widest, m_list->GetTextExtent(m_list->GetString(row)).x + 2 * m_list->GetCharWidth() + 16);
    const int grow = widest - m_list->GetMinSize().x;
    if (grow <= 0) return;
    m_list->SetMinSize(wxSize(widest, -1));
    // The dialog grows by what the list takes, so that the fields beside it
    // keep their width.
    SetSize(wxSize(GetSize().x + grow, GetSize().y));
    Layout();
}

void FTPSettingsDlg::RefreshList() {
    m_list->Clear();
    // A new profile not named yet is listed by what it waits for.
    for (const ServerRecord& record : m_profiles.Listed())
        m_list->Append(TrimAsciiSpace(record.ServerName).empty() ? _("(no nickname)") : record.ServerName,
                       IdData(record.IDServer));
    FitListToNames();
    if (m_hasCurrent) {
        const int row = RowOfId(m_currentId);
        if (row != wxNOT_FOUND) m_list->SetSelection(row);
    }
}

void FTPSettingsDlg::ReloadServers() {
    m_profiles.Load(ConfigVLO::GetInstance()->GetServers());
    const int proxy = SelectedProxyId();
    FillProxies();
    SelectProxy(proxy);
    // Whatever the fields held from an earlier run that was not confirmed
    // goes: they show the shown profile as stored, or nothing.
    if (m_hasCurrent) {
        if (const ServerProfileEntry* entry = m_profiles.Find(m_currentId)) {
            ShowProfile(entry->record);
            EnableFields(true);
        } else {
            m_hasCurrent = false;
            EnableFields(false);
        }
    }
    m_modified = false;
    m_status->SetLabel(wxEmptyString);
    RefreshList();
    m_deleteButton->Enable(m_hasCurrent);
}

bool FTPSettingsDlg::Show(bool show) {
    const bool changed = wxDialog::Show(show);
    if (changed && show) ReloadServers();
    return changed;
}

void FTPSettingsDlg::SelectServer(int index) {
    const int row = index >= 0 && index < static_cast<int>(m_list->GetCount()) ? index : wxNOT_FOUND;
    if (row != wxNOT_FOUND)
        m_list->SetSelection(row);
    else if (m_list->GetSelection() != wxNOT_FOUND)
        m_list->DeselectAll();
    SelectRow(row);
}

bool FTPSettingsDlg::SelectServerById(int id) {
    const int row = RowOfId(id);
    if (row == wxNOT_FOUND) return false;
    SelectServer(row);
    return true;
}

void FTPSettingsDlg::SelectRow(int row) {
    if (row != wxNOT_FOUND) {
        const ServerProfileEntry* entry = m_profiles.Find(IdOfRow(row));
        if (!entry) return;
        ShowProfile(entry->record);
        EnableFields(true);
    }
    m_modified = false;
    m_deleteButton->Enable(m_hasCurrent);
}

void FTPSettingsDlg::OnListSelected(wxCommandEvent&) {
    int row = m_list->GetSelection();
    // Edits not merged yet (focus loss arrives late on some desktops) are
    // kept before another profile fills the fields.
    if (row != wxNOT_FOUND && m_modified && m_hasCurrent && IdOfRow(row) != m_currentId) {
        const int id = IdOfRow(row);
        m_profiles.Merge(RecordFromFields());
        RefreshList();
        row = RowOfId(id);
        if (row != wxNOT_FOUND) m_list->SetSelection(row);
    }
    SelectRow(row);
}

// ---- the fields ----

void FTPSettingsDlg::ShowProfile(const ServerRecord& record) {
    const bool another = !m_hasCurrent || m_currentId != record.IDServer;
    m_currentId = record.IDServer;
    m_hasCurrent = true;
    PutText(m_nickname, record.ServerName);
    PutText(m_server, record.Url);
    m_server->SetForegroundColour(CheckServerText(record.Url).valid || record.Url.empty() ? *wxBLACK : kRed);
    m_server->Refresh();
    PutText(m_user, record.ServerUser);
    if (record.savePassword) {
        m_password->Enable();
        m_showPassword->Enable();
        if (another) {
            m_showPassword->SetValue(false);
            m_password->ShowPassword(false);
        }
        m_rememberPassword->SetValue(true);
        if (m_password->GetPassword() != record.ServerPass) m_password->ChangeValue(record.ServerPass);
    } else {
        if (!m_password->GetPassword().empty()) m_password->ChangeValue(wxEmptyString);
        m_rememberPassword->SetValue(false);
    }
    PutText(m_remoteFolder, record.remoteDir);
    PutText(m_localFolder, record.localDir);
    m_passive->SetValue(record.PassiveMode);
    if (record.Protocol >= 0 && record.Protocol < static_cast<int>(m_protocol->GetCount()))
        m_protocol->SetSelection(record.Protocol);
    m_port->SetValue(record.port);
    m_connections->SetValue(record.connections);
    PutText(m_comments, record.comment);
    SelectProxy(record.IDProxy);
}

ServerRecord FTPSettingsDlg::RecordFromFields() const {
    ServerRecord record;
    const int protocol = m_protocol->GetSelection();
    record.Set(m_currentId, TrimAsciiSpace(m_nickname->GetRealValue()), TrimAsciiSpace(m_server->GetRealValue()),
               TrimAsciiSpace(m_user->GetRealValue()), m_password->GetPassword(),
               protocol == wxNOT_FOUND ? 0 : protocol, m_rememberPassword->GetValue(),
               TrimAsciiSpace(m_localFolder->GetRealValue()), TrimAsciiSpace(m_remoteFolder->GetRealValue()),
               m_port->GetValue(), m_comments->GetRealValue());
    record.PassiveMode = m_passive->GetValue();
    record.connections = m_connections->GetValue();
    record.IDProxy = SelectedProxyId();
    return record;
}

void FTPSettingsDlg::StoreShownProfile(bool reselect) {
    if (!m_hasCurrent) return;
    m_profiles.Merge(RecordFromFields());
    RefreshList();
    if (reselect) SelectServerById(m_currentId);
}

void FTPSettingsDlg::ClearFields() {
    for (wxTextCtrl* field : {static_cast<wxTextCtrl*>(m_nickname), static_cast<wxTextCtrl*>(m_server),
                              static_cast<wxTextCtrl*>(m_user), static_cast<wxTextCtrl*>(m_password),
                              static_cast<wxTextCtrl*>(m_comments), static_cast<wxTextCtrl*>(m_localFolder),
                              static_cast<wxTextCtrl*>(m_remoteFolder)})
        field->ChangeValue(wxEmptyString);
    m_server->SetForegroundColour(*wxBLACK);
    m_proxy->SetSelection(0);
}

void FTPSettingsDlg::EnableFields(bool on) {
    if (!on) ClearFields();
    wxWindow* fields[] = {m_nickname,  m_server,   m_user,    m_password, m_port,     m_connections,
                          m_rememberPassword, m_protocol, m_proxy, m_comments, m_passive, m_showPassword,
                          m_editProxies};
    for (wxWindow* field : fields) field->Enable(on);
    if (!m_rememberPassword->GetValue()) {
        m_password->Disable();
        m_showPassword->Disable();
    }
}

void FTPSettingsDlg::NewProfile() {
    ServerRecord record;
    // The nickname starts empty: its field shows the prompt as a hint, which
    // is never taken for the profile's name.
    record.Set(m_profiles.TakeNewId(), wxEmptyString, wxEmptyString, wxT("anonymous"),
               wxT("anonymous"), PROTOCOL_FTP, true, wxEmptyString, wxEmptyString, 21, wxEmptyString);
    record.connections = 1;
    record.IDProxy = -1;
    record.PassiveMode = m_passive->GetValue();
    ShowProfile(record);
    m_profiles.Merge(record);
    RefreshList();
    SelectServerById(record.IDServer);
    EnableFields(true);
    m_nickname->SetFocus();
}

// ---- storing ----

bool FTPSettingsDlg::SaveData(bool commit, bool force, wxString* failedName) {
    if (!m_modified && !force) return false;
    if (m_hasCurrent) m_profiles.Merge(RecordFromFields());
    if (!commit) {
        RefreshList();
        if (m_hasCurrent) SelectServerById(m_currentId);
        return true;
    }
    int shown = m_currentId;
    wxString failed;
    const bool stored = m_profiles.Commit(*m_store, shown, failed);
    if (m_hasCurrent) m_currentId = shown;
    RefreshList();
    if (!stored && failedName) *failedName = failed;
    return stored;
}

int FTPSettingsDlg::Ask(const wxString& caption, const wxString& message, const wxString& yesLabel, bool no,
                        bool cancel) {
    WarningDialog box(this, wxID_ANY, caption, wxDefaultSize);
    box.SetWarningBitmap(wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX));
    if (!yesLabel.empty()) box.m_yesButton->SetLabel(yesLabel);
    box.ShowNoButton(no);
    // The questions with No delete: Enter by habit keeps the profile.
    box.FocusNoFirst(no);
    box.ShowCancelButton(cancel);
    box.ShowDontShowAgain(false);
    box.SetMessage(message);
    const int answer = box.ShowModal();
    return answer == wxYES || answer == wxNO ? answer : wxCANCEL;
}

// ---- handlers ----

void FTPSettingsDlg::OnAddServer(wxCommandEvent&) {
    if (m_modified && m_hasCurrent) {
        const int answer = Ask(_("Save modified data."),
                               _("Choose OK to save the modified data or Cancel to discard the changes."), _("OK"),
                               false, true);
        if (answer == wxYES && m_modified) StoreShownProfile(true);
    }
    NewProfile();
    m_modified = false;
}

void FTPSettingsDlg::OnDeleteServer(wxCommandEvent&) {
    const ServerProfileEntry* entry = m_hasCurrent ? m_profiles.Find(m_currentId) : nullptr;
    if (!entry || entry->state == PROFILE_DELETED) return;
    if (Ask(_("Confirm Delete"), _("Are you sure you want to delete this server profile?"), wxEmptyString, true,
            false) != wxYES)
        return;
    m_profiles.Remove(m_currentId);
    m_hasCurrent = false;
    RefreshList();
    if (m_list->IsEmpty()) {
        EnableFields(false);
        m_modified = false;
        m_deleteButton->Disable();
    } else {
        SelectServer(0);
    }
}

void FTPSettingsDlg::OnFieldKillFocus(wxFocusEvent& event) {
    event.Skip();
    if (!IsShown() || !m_hasCurrent) return;
    m_modified = true;
    SaveData(false, false);
}

void FTPSettingsDlg::OnServerKillFocus(wxFocusEvent& event) {
    event.Skip();
    if (!IsShown() || !m_hasCurrent) return;
    ApplyServerText();
    if (m_modified) StoreShownProfile(true);
    RefreshList();
    Layout();
}

void FTPSettingsDlg::ApplyServerText() {
    m_status->SetLabel(wxEmptyString);
    const wxString text = m_server->GetRealValue();
    if (!text.empty()) {
        const ServerTextCheck check = CheckServerText(text);
        m_server->SetForegroundColour(check.valid ? *wxBLACK : kRed);
        m_server->Refresh();
        // Red alone does not say what is wrong ("My shop" is a nickname,
        // not an address).
        if (!check.valid) ShowFieldNotice(m_server, check.refusal);
        if (check.valid) {
            // A scheme chooses its protocol as the list does, with the
            // protocol's own port unless one was typed with the host: the
            // publication would knock at the old protocol's port.
            if (check.protocol >= 0 && check.protocol != m_protocol->GetSelection()) {
                m_protocol->SetSelection(check.protocol);
                if (check.port <= 0) m_port->SetValue(StandardPort(check.protocol));
                m_modified = true;
            }
            // A port typed with the host goes to its own field, as the
            // scheme goes to the protocol.
            if (check.port > 0 && check.port != m_port->GetValue()) {
                m_port->SetValue(check.port);
                m_modified = true;
            }
            if (check.unknownScheme) {
                m_status->SetLabel(m_optionsShown ? _("Only the protocols listed below are supported.")
                                                  : _("Click \"More Options\" for protocol configuration."));
            }
            if (check.host != text) {
                m_server->ChangeValue(check.host);
                m_modified = true;
            }
        }
    }
}

void FTPSettingsDlg::OnFieldChanged(wxCommandEvent& event) {
    event.Skip();
    m_modified = true;
}

void FTPSettingsDlg::OnSpinChanged(wxSpinEvent& event) {
    event.Skip();
    m_modified = true;
}

void FTPSettingsDlg::OnProxySelected(wxCommandEvent& event) {
    event.Skip();
    m_modified = true;
}

void FTPSettingsDlg::OnPassiveMode(wxCommandEvent& event) {
    event.Skip();
    m_modified = true;
    StoreShownProfile(true);
}

void FTPSettingsDlg::OnProtocolSelected(wxCommandEvent& event) {
    event.Skip();
    m_port->SetValue(StandardPort(m_protocol->GetSelection()));
    m_modified = true;
}

void FTPSettingsDlg::OnRememberPassword(wxCommandEvent& event) {
    event.Skip();
    m_modified = true;
    const bool remember = m_rememberPassword->GetValue();
    if (!remember) {
        // A password not remembered is not kept: the field shows none
        // rather than dots for one that goes, and the owner reads when it
        // is asked for instead.
        if (!m_password->GetPassword().empty()) m_password->ChangeValue(wxEmptyString);
        ShowFieldNotice(m_rememberPassword, _("A password that is not remembered is asked for at each publication."));
    } else {
        HideFieldNotice(m_rememberPassword);
    }
    m_password->Enable(remember);
    m_showPassword->Enable(remember);
}

void FTPSettingsDlg::OnShowPassword(wxCommandEvent& event) {
    event.Skip();
    m_password->ShowPassword(m_showPassword->GetValue());
}

void FTPSettingsDlg::OnMoreOptions(wxCommandEvent&) {
    m_status->SetLabel(wxEmptyString);
    m_optionsShown = !m_optionsShown;
    m_moreOptions->SetLabel(m_optionsShown ? m_fewerLabel : m_moreLabel);
    m_rightColumn->Show(m_optionsSizer, m_optionsShown);
    m_rightColumn->Show(m_line, m_optionsShown);
    HideNeverShown();
    // The list keeps the pending profiles: nothing unconfirmed is dropped
    // from view by showing or hiding the options.
    RefreshList();
    Layout();
    Fit();
}

void FTPSettingsDlg::OnEditProxies(wxCommandEvent&) {
    m_proxyDialog->loadProxyList();
    m_proxyDialog->Fit();
    m_proxyDialog->ShowModal();
    FillProxies();
    ProxyRecord proxy;
    SelectProxy(m_proxyDialog->getProxyItemSelected(&proxy) ? proxy.IDProxy : -1);
}

void FTPSettingsDlg::Warn(const wxString& message) {
    WarningDialog box(this, wxID_ANY, _("Warning"), wxDefaultSize);
    box.SetWarningBitmap(wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX));
    box.m_yesButton->SetLabel(_("OK"));
    box.ShowNoButton(false);
    box.ShowCancelButton(false);
    box.ShowDontShowAgain(false);
    box.SetMessage(message);
    box.ShowModal();
}

void FTPSettingsDlg::OnOK(wxCommandEvent&) {
    // A port the box cannot hold ("0") gives way to the profile's own, which
    // the owner sees, with why, before anything is stored.
    if (!CommitSpinEntry(m_port)) return;
    // OK pressed with Enter in the server field: its text is taken as
    // leaving the field takes it (the scheme chooses the protocol).
    if (m_hasCurrent) ApplyServerText();
    // Nothing is stored while one profile cannot be: the owner is told why
    // and is shown the field to correct.
    if (m_hasCurrent) m_profiles.Merge(RecordFromFields());
    int faulty = -1;
    wxString why;
    const ServerProfileSet::Fault fault = m_profiles.CheckPending(faulty, why);
    if (fault == ServerProfileSet::Fault::BAD_ADDRESS) {
        // The text that is no address stays in its field, red, with why at
        // the field: the profile is not stored with it.
        RefreshList();
        SelectServerById(faulty);
        m_server->SetForegroundColour(kRed);
        m_server->Refresh();
        m_server->SetFocus();
        ShowFieldNotice(m_server, why);
        return;
    }
    if (fault != ServerProfileSet::Fault::NONE) {
        RefreshList();
        SelectServerById(faulty);
        Warn(why);
        CCustomTextCtrlThreeClick* field = fault == ServerProfileSet::Fault::NO_ADDRESS ? m_server : m_nickname;
        field->SetFocus();
        field->SelectAll();
        return;
    }
    m_modified = true;
    wxString failed;
    if (!SaveData(true, true, &failed)) {
        Warn(wxString::Format(_("The server profile \"%s\" could not be stored in the settings."), failed));
        return;
    }
    m_modified = false;
    EndModal(wxID_OK);
}

}  // namespace vostrell

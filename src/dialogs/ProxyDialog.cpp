#include "dialogs/ProxyDialog.h"

#include "controls/UnsignedSpin.h"
#include "controls/TypingUndo.h"
#include "foundation/Trace.h"
#include "settings/ConfigVLO.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Interface\\vloproxysettings";

// Ends a traced handler with a message for the trace log only.
#define PROXY_RETURN_MSG(msg)              \
    do {                                   \
        vtrace_.ReturnVoid(__LINE__, msg); \
        return;                            \
    } while (0)
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CVLOProxyDialog, wxDialog);

wxBEGIN_EVENT_TABLE(CVLOProxyDialog, wxDialog)
    EVT_LISTBOX(ID_PROXY_LIST, CVLOProxyDialog::OnListboxproxySelected)
    EVT_BUTTON(ID_PROXY_NEW, CVLOProxyDialog::OnButtonnewClick)
    EVT_BUTTON(ID_PROXY_REMOVE, CVLOProxyDialog::OnButtonremoveClick)
    EVT_BUTTON(ID_PROXY_ADD, CVLOProxyDialog::OnButtonaddproxyClick)
    EVT_BUTTON(ID_PROXY_UPDATE, CVLOProxyDialog::OnButtonupdateproxyClick)
wxEND_EVENT_TABLE()

CVLOProxyDialog::CVLOProxyDialog(wxWindow* parent, const wxString& caption, const wxSize& size) {
    Create(parent, caption, size);
}

bool CVLOProxyDialog::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, ID_PROXY_DIALOG, caption, wxDefaultPosition, size,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL))
        return false;
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void CVLOProxyDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(1, 3, 0, 0);
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND | wxALL, 5);

    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    grid->Add(listColumn, 0, wxEXPAND | wxALL, 5);
    m_list = new wxListBox(this, ID_PROXY_LIST, wxDefaultPosition, wxSize(175, -1), 0, nullptr, wxLB_SINGLE);
    listColumn->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
    listColumn->Add(listButtons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_newButton = new wxButton(this, ID_PROXY_NEW, _("New"));
    listButtons->Add(m_newButton, 0, wxALL, 5);
    m_removeButton = new wxButton(this, ID_PROXY_REMOVE, _("Remove"));
    listButtons->Add(m_removeButton, 0, wxALL, 5);

    auto* fields = new wxFlexGridSizer(0, 2, 0, 0);
    fields->AddGrowableCol(1);
    grid->Add(fields, 1, wxEXPAND | wxALL, 5);
    auto label = [&](int index, const wxString& text) {
        auto* item = new wxStaticText(this, wxID_STATIC, text);
        m_labels[index] = item;
        fields->Add(item, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    label(0, _("Proxy Name:"));
    m_name = new wxTextCtrl(this, ID_PROXY_NAME);
    fields->Add(m_name, 1, wxEXPAND | wxALL, 5);
    label(1, _("Proxy URL:"));
    m_url = new wxTextCtrl(this, ID_PROXY_URL);
    fields->Add(m_url, 1, wxEXPAND | wxALL, 5);
    label(2, _("Username:"));
    m_user = new wxTextCtrl(this, ID_PROXY_USER);
    fields->Add(m_user, 1, wxEXPAND | wxALL, 5);
    label(3, _("Password:"));
    m_password = new wxTextCtrl(this, ID_PROXY_PASSWORD);
    fields->Add(m_password, 1, wxEXPAND | wxALL, 5);
    for (wxTextCtrl* field : {m_name, m_url, m_user, m_password}) KeepTypingHistory(field);
    label(4, _("Proxy Port:"));
    m_port = new wxSpinCtrl(this, ID_PROXY_PORT, wxT("0"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                            65535, 0);
    RefuseSignKeys(m_port);
    fields->Add(m_port, 0, wxALL, 5);
    fields->Add(0, 0);
    fields->Add(200, 0);

    auto* sideButtons = new wxBoxSizer(wxVERTICAL);
    grid->Add(sideButtons, 0, wxALIGN_BOTTOM | wxALIGN_RIGHT | wxALL, 5);
    m_addButton = new wxButton(this, ID_PROXY_ADD, _("Add"));
    sideButtons->Add(m_addButton, 0, wxALL, 5);
    m_updateButton = new wxButton(this, ID_PROXY_UPDATE, _("Update"));
    sideButtons->Add(m_updateButton, 0, wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    m_removeButton->Disable();
    loadProxyList();
}

void CVLOProxyDialog::ChangeLanguage() {
    const wxString labels[5] = {_("Proxy Name:"), _("Proxy URL:"), _("Username:"), _("Password:"),
                                _("Proxy Port:")};
    for (int i = 0; i < 5; ++i) m_labels[i]->SetLabel(labels[i]);
    m_newButton->SetLabel(_("New"));
    m_removeButton->SetLabel(_("Remove"));
    m_addButton->SetLabel(_("Add"));
    m_updateButton->SetLabel(_("Update"));
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetLabel(_("&OK"));
    if (wxWindow* cancel = FindWindow(wxID_CANCEL)) cancel->SetLabel(_("&Cancel"));
    Layout();
}

bool CVLOProxyDialog::loadProxyList() {
    m_list->Clear();
    for (const ProxyRecord& proxy : ConfigVLO::GetInstance()->GetProxies()) {
        m_list->Append(proxy.ProxyName, reinterpret_cast<void*>(static_cast<wxIntPtr>(proxy.IDProxy)));
    }
    return true;
}

bool CVLOProxyDialog::getProxyIdSelected(int* id) {
    VTRACE_SCOPE(kSource, L"CVLOProxyDialog::getProxyIdSelected");
    const int row = m_list->GetSelection();
    if (row == wxNOT_FOUND || row >= static_cast<int>(m_list->GetCount()))
        VTRACE_RETURN_MSG(false, wxT("CVLOProxyDialog::getProxyIdSelected() --> The selection of the list is not valid "));
    *id = static_cast<int>(reinterpret_cast<wxIntPtr>(m_list->GetClientData(row)));
    VTRACE_RETURN(true);
}

bool CVLOProxyDialog::getProxyItemSelected(ProxyRecord* proxy) {
    VTRACE_SCOPE(kSource, L"CVLOProxyDialog::getProxyItemSelected");
    int id = -1;
    if (!getProxyIdSelected(&id))
        VTRACE_RETURN_MSG(false, wxT("CVLOProxyDialog::getProxyItemSelected() --> Couldn't get the id of the proxy selected "));
    *proxy = ConfigVLO::GetInstance()->GetProxy(id);
    if (proxy->IDProxy < 0)
        VTRACE_RETURN_MSG(false, wxT("CVLOProxyDialog::getProxyItemSelected() --> proxySelected doesn't have a valid id (-1)"));
    VTRACE_RETURN(true);
}

bool CVLOProxyDialog::NameTaken(const wxString& name, int exceptId) {
    for (const ProxyRecord& proxy : ConfigVLO::GetInstance()->GetProxies()) {
        if (proxy.IDProxy != exceptId && proxy.ProxyName.IsSameAs(name, false)) return true;
    }
    return false;
}

void CVLOProxyDialog::ShowProxy(const ProxyRecord& proxy) {
    m_name->ChangeValue(proxy.ProxyName);
    m_url->ChangeValue(proxy.ProxyUrl);
    m_user->ChangeValue(proxy.ProxyUser);
    m_password->ChangeValue(proxy.ProxyPass);
    m_port->SetValue(proxy.ProxyPort);
}

void CVLOProxyDialog::OnListboxproxySelected(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"CVLOProxyDialog::OnListboxproxySelected");
    ProxyRecord proxy;
    if (!getProxyItemSelected(&proxy))
        PROXY_RETURN_MSG(wxT("CVLOProxyDialog::OnListboxproxySelected() --> Failed when getting the proxy selected"));
    ShowProxy(proxy);
    m_removeButton->Enable();
    VTRACE_RETURN_VOID();
}

void CVLOProxyDialog::OnButtonnewClick(wxCommandEvent&) {
    ProxyRecord empty;
    ShowProxy(empty);
}

void CVLOProxyDialog::OnButtonaddproxyClick(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"CVLOProxyDialog::OnButtonaddproxyClick");
    const wxString name = m_name->GetValue();
    if (name.empty() || m_url->GetValue().empty())
        PROXY_RETURN_MSG(wxT("CVLOProxyDialog::OnButtonaddClick() --> Proxy name or Proxy Url is empty!!! "));
    if (NameTaken(name, -1))
        PROXY_RETURN_MSG(wxT("CVLOProxyDialog::OnButtonaddClick() --> Proxy Already Exists  "));
    ProxyRecord proxy;
    proxy.Set(name, m_url->GetValue(), m_user->GetValue(), m_password->GetValue(), m_port->GetValue());
    const int id = ConfigVLO::GetInstance()->SaveProxy(proxy);
    if (id < 0)
        PROXY_RETURN_MSG(wxT("CVLOProxyDialog::OnButtonaddClick() --> Couldn't save the proxy because its id is not valid "));
    const int row = m_list->Append(name, reinterpret_cast<void*>(static_cast<wxIntPtr>(id)));
    m_list->SetSelection(row);
    VTRACE_RETURN_VOID();
}

void CVLOProxyDialog::OnButtonupdateproxyClick(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"CVLOProxyDialog::OnButtonupdateproxyClick");
    if (m_url->GetValue().empty())
        PROXY_RETURN_MSG(wxT("CVLOProxyDialog::OnButtonupdateClick() --> The URL couldn't be empty "));
    ProxyRecord proxy;
    if (!getProxyItemSelected(&proxy))
        PROXY_RETURN_MSG(wxT("CVLOProxyDialog::OnButtonupdateClick() --> Couldn't get the proxy selected "));
    // A name is what the owner picks a proxy by: never empty, never another's.
    const wxString name = m_name->GetValue();
    if (name.empty() || NameTaken(name, proxy.IDProxy))
        PROXY_RETURN_MSG(wxT("CVLOProxyDialog::OnButtonupdateClick() --> The name is empty or another proxy's "));
    proxy.Set(name, m_url->GetValue(), m_user->GetValue(), m_password->GetValue(), m_port->GetValue());
    if (ConfigVLO::GetInstance()->SaveProxy(proxy) < 0)
        PROXY_RETURN_MSG(wxT("CVLOProxyDialog::OnButtonupdateClick() --> Couldn't save the proxy because its id is not valid "));
    m_list->SetString(m_list->GetSelection(), name);
    VTRACE_RETURN_VOID();
}

void CVLOProxyDialog::OnButtonremoveClick(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"CVLOProxyDialog::OnButtonremoveClick");
    const int row = m_list->GetSelection();
    if (row == wxNOT_FOUND) VTRACE_RETURN_VOID();
    ProxyRecord proxy;
    if (!getProxyItemSelected(&proxy))
        PROXY_RETURN_MSG(wxT("CVLOProxyDialog::OnButtonremoveClick() --> Failed when getting the proxy seleted in the dialog "));
    if (!ConfigVLO::GetInstance()->DeleteProxy(proxy.IDProxy))
        PROXY_RETURN_MSG(wxT("CVLOProxyDialog::OnButtonremoveClick() --> Failed when deleting the proxy selected "));
    m_list->Delete(row);
    m_password->ChangeValue(wxString());
    m_url->ChangeValue(wxString());
    m_user->ChangeValue(wxString());
    m_port->SetValue(0);
    m_removeButton->Disable();
    VTRACE_RETURN_VOID();
}

}  // namespace vostrell

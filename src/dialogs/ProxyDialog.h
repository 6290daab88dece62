// The "Proxy Settings" dialog: the list of stored proxies beside the fields
// of one. Add, Update and Remove write to the settings store the moment they
// are pressed; OK and Cancel only close the dialog. The server profiles
// dialog owns one and runs it from the Edit button beside its proxy list,
// then takes the proxy selected here.
//
// Each row keeps its proxy's id, so a row always means its own proxy even
// when names look alike; two proxies never share a name (compared without
// regard to letter case). Refusals are silent, written to the trace log.
#pragma once

#include "settings/ConfigRecords.h"

#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxSpinCtrl;
class wxTextCtrl;

namespace vostrell {

enum {
    ID_PROXY_DIALOG = 10000,
    ID_PROXY_LIST = 10001,
    ID_PROXY_NAME = 10002,
    ID_PROXY_URL = 10003,
    ID_PROXY_USER = 10004,
    ID_PROXY_PASSWORD = 10005,
    ID_PROXY_PORT = 10006,
    ID_PROXY_ADD = 10007,
    ID_PROXY_UPDATE = 10008,
    ID_PROXY_NEW = 10009,
    ID_PROXY_REMOVE = 10010,
};

class CVLOProxyDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CVLOProxyDialog);
    wxDECLARE_EVENT_TABLE();

public:
    CVLOProxyDialog() = default;
    CVLOProxyDialog(wxWindow* parent, const wxString& caption, const wxSize& size);

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);

    // Lists every stored proxy, none selected.
    bool loadProxyList();
    // The id of the selected row's proxy; false without a selection.
    bool getProxyIdSelected(int* id);
    // The stored proxy of the selected row; false without a selection or
    // when it is no longer stored.
    bool getProxyItemSelected(ProxyRecord* proxy);
    // Re-translates the visible texts.
    void ChangeLanguage();

    wxListBox* m_list = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_url = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxSpinCtrl* m_port = nullptr;
    wxButton* m_newButton = nullptr;
    wxButton* m_removeButton = nullptr;
    wxButton* m_addButton = nullptr;
    wxButton* m_updateButton = nullptr;

private:
    void CreateControls();
    // True when another stored proxy than `exceptId` has that name.
    bool NameTaken(const wxString& name, int exceptId);
    void ShowProxy(const ProxyRecord& proxy);

    void OnListboxproxySelected(wxCommandEvent& event);
    void OnButtonnewClick(wxCommandEvent& event);
    void OnButtonremoveClick(wxCommandEvent& event);
    void OnButtonaddproxyClick(wxCommandEvent& event);
    void OnButtonupdateproxyClick(wxCommandEvent& event);

    wxWindow* m_labels[5] = {};
};

}  // namespace vostrell

// The "My Servers" dialog: the owner's server profiles in a list beside the
// fields of one profile. Adding, editing and deleting change only a pending
// set (ServerProfileSet); OK writes it to the settings store. A changed
// profile without a nickname or server address, or with another's nickname,
// is refused before anything is written: the owner is told why, is shown its
// field and the dialog stays open; so it does when the store refuses one.
// Cancel and the close box store no profile. Proxies edited through the Edit
// button are stored at once by the proxy dialog.
//
// Leaving a field merges the shown profile into the pending set; the list
// follows (sorted by name) and keeps the shown profile selected.
#pragma once

#include "dialogs/ServerProfiles.h"

#include <wx/dialog.h>

class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxFlexGridSizer;
class wxListBox;
class wxSizerItem;
class wxSpinCtrl;
class wxStaticLine;
class wxStaticText;

namespace vostrell {

class CCustomTextCtrlThreeClick;
class CVLOProxyDialog;
class tbPasswordCtrl;

enum {
    ID_FTPSETTINGS_DIALOG = 10103,
    ID_FTPSETTINGS_LIST = 10176,
    ID_FTPSETTINGS_ADD = 10177,
    ID_FTPSETTINGS_DELETE = 10178,
    ID_FTPSETTINGS_NICKNAME = 10179,
    ID_FTPSETTINGS_SERVER = 10180,
    ID_FTPSETTINGS_USER = 10181,
    ID_FTPSETTINGS_PASSWORD = 10182,
    ID_FTPSETTINGS_REMEMBER = 10183,
    ID_FTPSETTINGS_MORE = 10184,
    ID_FTPSETTINGS_PROTOCOL = 10185,
    ID_FTPSETTINGS_PORT = 10186,
    ID_FTPSETTINGS_LOCAL_FOLDER = 10187,
    ID_FTPSETTINGS_LOCAL_BROWSE = 10188,
    ID_FTPSETTINGS_REMOTE_FOLDER = 10189,
    ID_FTPSETTINGS_EDIT_PROXIES = 10190,
    ID_FTPSETTINGS_COMMENTS = 10191,
    ID_FTPSETTINGS_LINE = 10196,
    ID_FTPSETTINGS_SHOW_PASSWORD = 10210,
    ID_FTPSETTINGS_REMOTE_LABEL = 10219,
    ID_FTPSETTINGS_STATUS = 10224,
    ID_FTPSETTINGS_PASSIVE = 10273,
    ID_FTPSETTINGS_LOCAL_LABEL = 10274,
    ID_FTPSETTINGS_CONNECTIONS = 10275,
    ID_FTPSETTINGS_PROXY = 10536,
    ID_FTPSETTINGS_CONNECT = 10059,
};

class FTPSettingsDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(FTPSettingsDlg);
    wxDECLARE_EVENT_TABLE();

public:
    FTPSettingsDlg();
    FTPSettingsDlg(wxWindow* parent, const wxString& caption);
    ~FTPSettingsDlg() override;

    bool Create(wxWindow* parent, const wxString& caption);

    // The pending set becomes the stored profiles. The shown profile is
    // shown again as stored, or the fields are cleared when it is no longer
    // stored.
    void ReloadServers();
    // Selects a list row and shows its profile, as a click on it does.
    void SelectServer(int index);
    // The same for the row of a profile id; false when the list has none.
    bool SelectServerById(int id);
    // The shown profile's id (after OK: its stored id); -1 when none is shown.
    int GetCurrentServerId() const { return m_hasCurrent ? m_currentId : -1; }
    bool HasShownProfile() const { return m_hasCurrent; }

    // Every showing starts from the stored profiles.
    bool Show(bool show = true) override;

    // Re-translates the visible texts.
    void ChangeLanguage();

    // Where OK writes the profiles (the settings store unless a test gives
    // another; not owned).
    void SetProfileStore(IServerProfileStore* store) { m_store = store; }
    const ServerProfileSet& GetPendingProfiles() const { return m_profiles; }
    bool IsOptionsShown() const { return m_optionsShown; }
    CVLOProxyDialog* GetProxyDialog() const { return m_proxyDialog; }

    wxListBox* m_list = nullptr;
    wxBitmapButton* m_addButton = nullptr;
    wxBitmapButton* m_deleteButton = nullptr;
    CCustomTextCtrlThreeClick* m_nickname = nullptr;
    CCustomTextCtrlThreeClick* m_server = nullptr;
    CCustomTextCtrlThreeClick* m_user = nullptr;
    tbPasswordCtrl* m_password = nullptr;
    wxCheckBox* m_showPassword = nullptr;
    wxCheckBox* m_rememberPassword = nullptr;
    wxCheckBox* m_passive = nullptr;
    wxButton* m_moreOptions = nullptr;
    wxButton* m_connect = nullptr;
    wxStaticText* m_status = nullptr;
    wxStaticLine* m_line = nullptr;
    wxChoice* m_protocol = nullptr;
    wxSpinCtrl* m_port = nullptr;
    wxChoice* m_proxy = nullptr;
    wxButton* m_editProxies = nullptr;
    CCustomTextCtrlThreeClick* m_comments = nullptr;
    wxSpinCtrl* m_connections = nullptr;
    CCustomTextCtrlThreeClick* m_localFolder = nullptr;
    wxBitmapButton* m_localBrowse = nullptr;
    CCustomTextCtrlThreeClick* m_remoteFolder = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxButton* m_applyButton = nullptr;

private:
    void CreateControls();
    bool LoadBitmapResources();
    void FillProtocols();
    void FillProxies();
    void HideNeverShown();
    void ConnectFocusHandlers();
    // Puts the translated texts on every label, button and tool tip.
    void ApplyTexts();

    // Lists the pending profiles that are not deleted, sorted by name, and
    // selects the shown profile's row.
    void FitListToNames();
    void RefreshList();
    int RowOfId(int id) const;
    int IdOfRow(int row) const;
    // Shows the profile of a list row (none selected: nothing is shown).
    void SelectRow(int row);
    void ShowProfile(const ServerRecord& record);
    ServerRecord RecordFromFields() const;
    // Merges the shown profile into the pending set; with `reselect` it is
    // shown again from there (trimmed values appear trimmed).
    void StoreShownProfile(bool reselect);
    void EnableFields(bool on);
    void ClearFields();
    void NewProfile();
    int SelectedProxyId() const;
    void SelectProxy(int id);
    // Merges the shown profile (when there is one and it was changed or
    // `force`); with `commit` every pending change then goes to the store.
    // False when nothing was to be merged or the store refused a change
    // (`failedName` names that profile).
    bool SaveData(bool commit, bool force, wxString* failedName = nullptr);
    // A question in the program's message box; wxYES, wxNO or wxCANCEL.
    int Ask(const wxString& caption, const wxString& message, const wxString& yesLabel, bool no, bool cancel);
    // A notice in the program's message box with one OK button.
    void Warn(const wxString& message);

    void OnListSelected(wxCommandEvent& event);
    void OnAddServer(wxCommandEvent& event);
    void OnDeleteServer(wxCommandEvent& event);
    void OnFieldKillFocus(wxFocusEvent& event);
    void OnServerKillFocus(wxFocusEvent& event);
    // Reads the server field as leaving it does: a scheme chooses the
    // protocol (and its port), a port typed with the host goes to the port
    // field, the field keeps the host; a text that is no address turns red
    // and says why at the field.
    void ApplyServerText();
    void OnFieldChanged(wxCommandEvent& event);
    void OnSpinChanged(wxSpinEvent& event);
    void OnProxySelected(wxCommandEvent& event);
    void OnPassiveMode(wxCommandEvent& event);
    void OnProtocolSelected(wxCommandEvent& event);
    void OnRememberPassword(wxCommandEvent& event);
    void OnShowPassword(wxCommandEvent& event);
    void OnMoreOptions(wxCommandEvent& event);
    void OnEditProxies(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    ServerProfileSet m_profiles;
    ConfigServerProfileStore m_configStore;
    IServerProfileStore* m_store = &m_configStore;
    int m_currentId = -1;
    bool m_hasCurrent = false;
    bool m_modified = false;
    bool m_optionsShown = false;
    wxString m_moreLabel, m_fewerLabel;
    CVLOProxyDialog* m_proxyDialog = nullptr;
    wxBoxSizer* m_rightColumn = nullptr;
    // The spacer that sets the profile fields' least width.
    wxSizerItem* m_fieldWidth = nullptr;
    wxFlexGridSizer* m_optionsSizer = nullptr;
    wxWindow* m_neverShown[7] = {};
    enum { LABEL_NICKNAME, LABEL_SERVER, LABEL_USER, LABEL_PASSWORD, LABEL_PROTOCOL, LABEL_PORT, LABEL_PROXY,
           LABEL_COMMENTS, LABEL_CONNECTIONS, LABEL_LOCAL, LABEL_REMOTE, LABEL_COUNT };
    wxStaticText* m_labels[LABEL_COUNT] = {};
};

}  // namespace vostrell

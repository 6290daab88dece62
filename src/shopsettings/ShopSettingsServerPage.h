// The Server page of the shop settings: the server profile the shop is
// published to, the hosting provider and the remote folder. The chosen
// profile and the folder go to the program's settings (PayPalFavServer,
// PayPalRemotePath, and a remote favourite per profile that publishing
// reads); the hosting provider goes to the shop record. Add / Edit opens the
// "My Servers" dialog, which stores its profiles itself.
#pragma once

#include "shopsettings/ShopSettingsPage.h"
#include "shopsettings/ShopSettingsPaymentPage.h"

class wxBitmapButton;
class wxButton;
class wxComboBox;
class wxStaticText;

namespace vostrell {

class CCustomTextCtrlThreeClick;
class FTPSettingsDlg;

enum {
    ID_SERVER_LIST = 10005,
    ID_SERVER_ADD_EDIT = 10006,
    ID_SERVER_REMOTE_FOLDER = 10033,
    ID_SERVER_HOSTING = 10046,
    ID_SERVER_HELP = 10054,
};

class CShopSettingsServerPage : public CShopSettingsPage {
public:
    CShopSettingsServerPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Server.png"); }
    bool InitPage() override;
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
    bool CommitPage(const StoreData& store, wxString& error) override;
    void RevokePage() override;
    void TranslatePage() override;

    // The remote folder as stored: with a leading and a trailing "/"
    // ("shop" gives "/shop/", an empty text "/").
    static wxString NormaliseRemoteFolder(const wxString& folder);
    // The folder proposed for a hosting provider of the list (its base
    // folder followed by "shop/"); false for "Other" and unknown names.
    static bool HostingProviderFolder(const wxString& provider, wxString& folder);
    // True for "Other" as any of the program's languages writes it.
    static bool IsOtherProvider(const wxString& text);
    // The name of the remote favourite that keeps a server's folder.
    static wxString FavouriteName(int serverId);

    // The id of the profile chosen in the list; -1 when none.
    int GetChosenServerId() const;
    FTPSettingsDlg* GetServerDialog() const { return m_serverDialog; }

    wxComboBox* m_serverList = nullptr;
    wxButton* m_addEdit = nullptr;
    wxComboBox* m_hosting = nullptr;
    CCustomTextCtrlThreeClick* m_remoteFolder = nullptr;
    wxBitmapButton* m_help = nullptr;

private:
    void CreateControls();
    void ApplyTexts();
    void ApplyFolderHint();
    void FillServerList();
    bool SelectServerId(int id);
    // Shows the folder kept for a server ("/shop/" when none is kept).
    void ShowServerFolder(int serverId);

    void OnServerSelected(wxCommandEvent& event);
    void OnAddEditServer(wxCommandEvent& event);
    void OnHostingProvider(wxCommandEvent& event);
    void OnServerHelp(wxCommandEvent& event);

    FTPSettingsDlg* m_serverDialog = nullptr;
    wxStaticText* m_heading = nullptr;
    wxStaticText* m_serverLabel = nullptr;
    wxStaticText* m_serverHint = nullptr;
    wxStaticText* m_hostingLabel = nullptr;
    wxStaticText* m_hostingHint = nullptr;
    wxStaticText* m_folderLabel = nullptr;

    // What OK stores, taken from the controls by SavePage.
    int m_pendingServer = -1;
    wxString m_pendingFolder;

private:
    // What the commit replaced: the settings and the server's folder.
    PaymentSettingsBackup m_backup;
    bool m_hadFavourite = false;
    wxString m_oldFolder;
};

}  // namespace vostrell

// The switches of the notices that the owner can silence: the tips of the
// day and six warnings, one box each. The main window loads the settings
// into the boxes, runs the dialog modally and stores the boxes on OK;
// nothing changes before OK, and Cancel changes nothing.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

namespace vostrell {

enum {
    ID_HELPDIALOGS = 10000,
    ID_HELPDIALOGS_TIPS = 10001,
    ID_HELPDIALOGS_SAVEPROJECT = 10002,
    ID_HELPDIALOGS_PREVIEW = 10003,
    ID_HELPDIALOGS_PUBLISH = 10004,
    ID_HELPDIALOGS_HOSTING = 10005,
    ID_HELPDIALOGS_PRICE = 10006,
    ID_HELPDIALOGS_ADDITEM = 10007,
};

class HelpDialogs : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(HelpDialogs);

public:
    HelpDialogs() = default;
    HelpDialogs(wxWindow* parent, const wxString& caption);

    bool Create(wxWindow* parent, const wxString& caption);
    void CreateControls();

    // Sets every box to its setting. A setting that cannot be read leaves
    // its box, and those after it in the store's order, unticked.
    bool LoadSettings();
    // Stores the seven boxes; false when the store fails to write.
    bool SaveSettings();
    bool ChangeLanguage();
    // The shop's currency symbol, in which the price notice's limit is told.
    void SetCurrency(const wxString& currency);

    wxStaticText* m_headingText = nullptr;
    wxCheckBox* m_showTipsCheck = nullptr;
    wxCheckBox* m_saveProjectCheck = nullptr;
    wxCheckBox* m_previewCheck = nullptr;
    wxCheckBox* m_publishCheck = nullptr;
    wxCheckBox* m_hostingCheck = nullptr;
    wxCheckBox* m_addItemCheck = nullptr;
    wxCheckBox* m_priceCheck = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;

private:
    wxString m_currency = wxT("$");
};

}  // namespace vostrell

// The tax categories dialog: one editable row per category (its name and
// whether it is the default that new products get) below a fixed "None" row
// that can only be chosen as the default. Rows are added, renamed and
// removed here; nothing reaches the project before OK, when the caller
// applies the rows (each with the name it started with) in one step.
#pragma once

#include "shopsettings/TaxEdits.h"
#include "shopsettings/TaxRowsDialog.h"

#include <vector>

class wxFlexGridSizer;
class wxRadioButton;

namespace vostrell {

class CCustomTextCtrlThreeClick;

class TaxCategoriesDlg : public TaxRowsDialog {
    wxDECLARE_DYNAMIC_CLASS(TaxCategoriesDlg);
    wxDECLARE_EVENT_TABLE();

public:
    struct Row {
        wxRadioButton* radio = nullptr;
        CCustomTextCtrlThreeClick* name = nullptr;
        wxWindow* remove = nullptr;
        int buttonId = 0;
        wxString original;  // the category the row started as; empty for a new row
    };

    TaxCategoriesDlg() = default;
    TaxCategoriesDlg(wxWindow* parent, const wxString& caption, const wxSize& size);

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);

    // The rows as they stand, each with the name it started with.
    std::vector<TaxCategoryEdit> GetEdits() const;
    std::vector<wxString> GetCategories() const;
    // The chosen default, the translated "None" when the "None" row is chosen.
    wxString GetDefaultCategory() const;

    const std::vector<Row>& GetRows() const { return m_rows; }
    wxRadioButton* GetNoneRadio() const { return m_noneRadio; }
    void AddRow(const wxString& name, const wxString& original, bool isDefault);
    // What the remove button of that row does.
    void RemoveRow(int buttonId);

private:
    void CreateControls();
    bool InitCategories();
    void LoadCategories();

    void OnHelp(wxCommandEvent& event);
    void OnAddMore(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnRemoveRow(wxCommandEvent& event);

    wxFlexGridSizer* m_rowsSizer = nullptr;
    wxRadioButton* m_noneRadio = nullptr;
    int m_rowCounter = 0;
    std::vector<Row> m_rows;
};

}  // namespace vostrell

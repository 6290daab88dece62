// The tax rates dialog: one row per rate of the shop (the rates every cell
// of the taxes grid offers), each with a remove button, and "Add More". The
// final zero rate ("no tax") is never a row. Nothing reaches the project
// before OK; the caller then applies the rows, each with the rate it started
// with, so that an edited rate replaces the old one in every cell and a
// removed one leaves its cells at zero.
#pragma once

#include "shopsettings/TaxEdits.h"
#include "shopsettings/TaxRowsDialog.h"

#include <vector>

class wxFlexGridSizer;

namespace vostrell {

class CCustomNumericalTextCtrl;

class TaxRatesDlg : public TaxRowsDialog {
    wxDECLARE_DYNAMIC_CLASS(TaxRatesDlg);
    wxDECLARE_EVENT_TABLE();

public:
    struct Row {
        CCustomNumericalTextCtrl* entry = nullptr;
        wxWindow* remove = nullptr;
        int buttonId = 0;
        bool hasOriginal = false;
        DecimalValue original;
    };

    TaxRatesDlg() = default;
    TaxRatesDlg(wxWindow* parent, const wxString& caption, const wxSize& size);

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);

    std::vector<TaxRateEdit> GetEdits() const;
    // The rows' rates in order, without the zero ones.
    std::vector<DecimalValue> GetRates() const { return TaxRatesOf(GetEdits()); }

    const std::vector<Row>& GetRows() const { return m_rows; }
    void AddRow(const DecimalValue& rate, bool fromList);
    void RemoveRow(int buttonId);

private:
    void CreateControls();
    bool InitTaxRates();

    void OnHelp(wxCommandEvent& event);
    void OnAddMore(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnRemoveRow(wxCommandEvent& event);

    wxFlexGridSizer* m_ratesSizer = nullptr;
    int m_rowCounter = 0;
    std::vector<Row> m_rows;
};

}  // namespace vostrell

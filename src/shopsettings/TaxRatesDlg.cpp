#include "shopsettings/TaxRatesDlg.h"

#include "controls/CustomNumericalTextCtrl.h"
#include "foundation/Trace.h"
#include "project/ProjectManager.h"
#include "shopsettings/TaxDialogSupport.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\taxratesdlg";

enum {
    ID_TAXRATES = 10008,
    ID_TAXRATES_ADDMORE = 10005,
    ID_TAXRATES_PANEL = 10006,
    ID_TAXRATES_HELP = 10012,
    ID_TAXRATES_FIRST_ENTRY = 10100,
    ID_TAXRATES_FIRST_REMOVE = 10300,
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TaxRatesDlg, TaxRowsDialog);

wxBEGIN_EVENT_TABLE(TaxRatesDlg, TaxRowsDialog)
    EVT_BUTTON(ID_TAXRATES_HELP, TaxRatesDlg::OnHelp)
    EVT_BUTTON(ID_TAXRATES_ADDMORE, TaxRatesDlg::OnAddMore)
    EVT_BUTTON(wxID_OK, TaxRatesDlg::OnOK)
wxEND_EVENT_TABLE()

TaxRatesDlg::TaxRatesDlg(wxWindow* parent, const wxString& caption, const wxSize& size) {
    Create(parent, caption, size);
}

bool TaxRatesDlg::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
    CreateRowsDialog(parent, ID_TAXRATES, caption, size);
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void TaxRatesDlg::CreateControls() {
    BeginFrame(ID_TAXRATES_PANEL, _("Tax Rates"), ID_TAXRATES_HELP,
               _("Define the rates you want to use for your taxes:"));
    m_ratesSizer = new wxFlexGridSizer(2, 0, 0);
    m_ratesSizer->AddGrowableCol(0);
    FinishFrame(m_ratesSizer, ID_TAXRATES_ADDMORE);

    InitTaxRates();
}

bool TaxRatesDlg::InitTaxRates() {
    VTRACE_SCOPE(kSource, L"TaxRatesDlg::InitTaxRates");
    m_rowCounter = 0;
    // The rows do not depend on the picture: without it the owner still
    // sees, and keeps, every rate.
    const bool pictured = SetHelpPicture();
    const DecimalValue zero = ZeroRate();
    for (const DecimalValue& rate : ProjectManager::GetInstance()->GetTaxRates()) {
        // The final zero rate ("no tax") is always offered and never a row.
        if (!SameRate(rate, zero)) AddRow(rate, true);
    }
    if (m_rows.empty()) AddRow(zero, false);
    if (!pictured) VTRACE_RETURN_MSG(false, wxT("Error loading image: help.png"));
    VTRACE_RETURN(true);
}

void TaxRatesDlg::AddRow(const DecimalValue& rate, bool fromList) {
    Row row;
    row.buttonId = ID_TAXRATES_FIRST_REMOVE + m_rowCounter++;
    row.hasOriginal = fromList;
    row.original = rate;
    row.entry = MakeTaxRateEntry(m_panel, ID_TAXRATES_FIRST_ENTRY + static_cast<int>(m_rows.size()), rate);
    // A rate is short: its field is as wide as the longest one it takes, and
    // the rest of the row (up to its remove button) stays free. A note about
    // the field stands there, beside its own row, where it covers no other
    // row's rate, however many lines a language needs for it.
    row.entry->SetMinSize(wxSize(row.entry->GetSizeFromTextSize(row.entry->GetTextExtent(wxString(wxT('9'), 13)).x).x,
                                 -1));
    m_ratesSizer->Add(row.entry, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row.remove = MakeTaxRemoveButton(m_panel, row.buttonId);
    row.remove->Bind(wxEVT_BUTTON, &TaxRatesDlg::OnRemoveRow, this);
    m_ratesSizer->Add(row.remove, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    m_rows.push_back(row);
    Relayout();
}

void TaxRatesDlg::RemoveRow(int buttonId) {
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return row.buttonId == buttonId; });
    if (it == m_rows.end()) return;
    if (m_rows.size() == 1) {
        // The dialog keeps one row; cleared to zero, its rate leaves the
        // cells when the dialog is confirmed.
        it->entry->SetNumericalValue(DecimalValue{0, kTaxRateDigits});
        return;
    }
    it->remove->Unbind(wxEVT_BUTTON, &TaxRatesDlg::OnRemoveRow, this);
    RemoveTaxRowWindows(this, m_ratesSizer, {it->entry, it->remove});
    m_rows.erase(it);
    Relayout();
}

std::vector<TaxRateEdit> TaxRatesDlg::GetEdits() const {
    std::vector<TaxRateEdit> edits;
    for (const Row& row : m_rows) {
        TaxRateEdit edit;
        edit.hasOriginal = row.hasOriginal;
        edit.original = row.original;
        edit.value = row.entry->GetNumericalValue();
        edits.push_back(edit);
    }
    return edits;
}

void TaxRatesDlg::OnAddMore(wxCommandEvent& event) {
    AddRow(DecimalValue{0, kTaxRateDigits}, false);
    ShowLastRow();
    event.Skip();
}

void TaxRatesDlg::OnRemoveRow(wxCommandEvent& event) { RemoveRow(event.GetId()); }

void TaxRatesDlg::OnOK(wxCommandEvent& event) {
    // A rate left as no number comes back as it was, and the dialog stays
    // open on it: OK never keeps another rate than the one shown.
    for (const Row& row : m_rows)
        if (!row.entry->CommitEntry()) return;
    wxString error;
    if (AcceptOK(CheckTaxRateEdits(GetEdits(), error), error)) event.Skip();
}

void TaxRatesDlg::OnHelp(wxCommandEvent& event) {
    ShowTaxHelp(this, _("Tax Rates Help"),
                _("Use this area to define the various tax rates you want to apply to your cart. Once you have added "
                  "one or more locations using the Add Location tool, you can select the desired rate from the "
                  "drop-down list in the tax table."),
                wxPoint(30, 90), wxSize(550, 175));
    event.Skip();
}

}  // namespace vostrell

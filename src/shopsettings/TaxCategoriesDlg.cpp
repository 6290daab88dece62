#include "shopsettings/TaxCategoriesDlg.h"

#include "controls/CustomTextCtrlThreeClick.h"
#include "foundation/Trace.h"
#include "project/ProjectManager.h"
#include "shopsettings/TaxDialogSupport.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\taxcategoriesdlg";

enum {
    ID_TAXCATEGORIES = 10009,
    ID_TAXCATEGORIES_PANEL = 10004,
    ID_TAXCATEGORIES_ADDMORE = 10007,
    ID_TAXCATEGORIES_HELP = 10012,
    ID_TAXCATEGORIES_NONE = 10017,
    ID_TAXCATEGORIES_NAME = 10400,
    ID_TAXCATEGORIES_RADIO = 10500,
    ID_TAXCATEGORIES_FIRST_REMOVE = 10600,
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TaxCategoriesDlg, TaxRowsDialog);

wxBEGIN_EVENT_TABLE(TaxCategoriesDlg, TaxRowsDialog)
    EVT_BUTTON(ID_TAXCATEGORIES_HELP, TaxCategoriesDlg::OnHelp)
    EVT_BUTTON(ID_TAXCATEGORIES_ADDMORE, TaxCategoriesDlg::OnAddMore)
    EVT_BUTTON(wxID_OK, TaxCategoriesDlg::OnOK)
wxEND_EVENT_TABLE()

TaxCategoriesDlg::TaxCategoriesDlg(wxWindow* parent, const wxString& caption, const wxSize& size) {
    Create(parent, caption, size);
}

bool TaxCategoriesDlg::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
    CreateRowsDialog(parent, ID_TAXCATEGORIES, caption, size);
    CreateControls();
    Centre(wxBOTH);
    return true;
}

void TaxCategoriesDlg::CreateControls() {
    BeginFrame(ID_TAXCATEGORIES_PANEL, _("Categories"), ID_TAXCATEGORIES_HELP);
    m_rowsSizer = new wxFlexGridSizer(3, 0, 0);
    m_rowsSizer->AddGrowableCol(1);
    m_rowsSizer->Add(75, 5);
    m_rowsSizer->Add(5, 5);
    m_rowsSizer->Add(5, 5);
    m_rowsSizer->Add(new wxStaticText(m_panel, wxID_STATIC, _("Default:")), 0, wxALIGN_CENTER | wxALL, 5);
    m_rowsSizer->Add(new wxStaticText(m_panel, wxID_STATIC, _("Description:")), 0, wxALIGN_LEFT | wxALL, 5);
    m_rowsSizer->Add(5, 5);
    m_noneRadio = new wxRadioButton(m_panel, ID_TAXCATEGORIES_NONE, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxRB_GROUP);
    m_rowsSizer->Add(m_noneRadio, 0, wxALIGN_CENTER | wxALL, 5);
    m_rowsSizer->Add(new wxStaticText(m_panel, wxID_STATIC, TaxCategoryLabel(kNoTaxCategory)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_rowsSizer->Add(5, 5);
    FinishFrame(m_rowsSizer, ID_TAXCATEGORIES_ADDMORE);

    InitCategories();
}

bool TaxCategoriesDlg::InitCategories() {
    VTRACE_SCOPE(kSource, L"TaxCategoriesDlg::InitCategories");
    m_rowCounter = 0;
    // The rows do not depend on the picture: without it the owner still
    // sees, and keeps, every category.
    const bool pictured = SetHelpPicture();
    LoadCategories();
    if (!pictured) VTRACE_RETURN_MSG(false, wxT("Error loading image: help.png"));
    VTRACE_RETURN(true);
}

void TaxCategoriesDlg::LoadCategories() {
    ProjectManager* project = ProjectManager::GetInstance();
    const std::vector<wxString> categories = project->GetTaxCategories();
    const wxString defaultName = project->GetDefaultCategoryName();
    bool defaultSet = false;
    for (const wxString& name : categories) {
        if (IsNoTaxCategory(name)) continue;
        const bool isDefault = !defaultSet && name == defaultName;
        AddRow(name, name, isDefault);
        defaultSet = defaultSet || isDefault;
    }
    if (m_rows.empty()) AddRow(wxString(), wxString(), false);
    if (!defaultSet) m_noneRadio->SetValue(true);
}

void TaxCategoriesDlg::AddRow(const wxString& name, const wxString& original, bool isDefault) {
    Row row;
    row.buttonId = ID_TAXCATEGORIES_FIRST_REMOVE + m_rowCounter++;
    row.original = original;
    row.radio = new wxRadioButton(m_panel, ID_TAXCATEGORIES_RADIO, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, wxT("radioButton"));
    if (isDefault) row.radio->SetValue(true);
    m_rowsSizer->Add(row.radio, 0, wxALIGN_CENTER | wxALL, 5);
    row.name = new CCustomTextCtrlThreeClick(m_panel, ID_TAXCATEGORIES_NAME, name, wxDefaultSize, 0,
                                             wxT("text"));
    m_rowsSizer->Add(row.name, 1, wxEXPAND | wxALL, 5);
    row.remove = MakeTaxRemoveButton(m_panel, row.buttonId);
    row.remove->Bind(wxEVT_BUTTON, &TaxCategoriesDlg::OnRemoveRow, this);
    m_rowsSizer->Add(row.remove, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    m_rows.push_back(row);
    Relayout();
}

void TaxCategoriesDlg::RemoveRow(int buttonId) {
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return row.buttonId == buttonId; });
    if (it == m_rows.end()) return;
    if (m_rows.size() == 1) {
        // The dialog keeps one row: it becomes a new "Merchandise", and the
        // removed category's rates go when the dialog is confirmed.
        it->name->ChangeValue(_("Merchandise"));
        it->original.clear();
        return;
    }
    const bool wasDefault = it->radio->GetValue();
    it->remove->Unbind(wxEVT_BUTTON, &TaxCategoriesDlg::OnRemoveRow, this);
    RemoveTaxRowWindows(this, m_rowsSizer, {it->radio, it->name, it->remove});
    m_rows.erase(it);
    if (wasDefault) m_noneRadio->SetValue(true);
    Relayout();
}

std::vector<TaxCategoryEdit> TaxCategoriesDlg::GetEdits() const {
    std::vector<TaxCategoryEdit> edits;
    for (const Row& row : m_rows) edits.push_back(TaxCategoryEdit{row.original, row.name->GetValue()});
    return edits;
}

std::vector<wxString> TaxCategoriesDlg::GetCategories() const {
    std::vector<wxString> names;
    for (const Row& row : m_rows) names.push_back(CleanTaxCategoryName(row.name->GetValue()));
    return names;
}

wxString TaxCategoriesDlg::GetDefaultCategory() const {
    for (const Row& row : m_rows) {
        if (row.radio->GetValue()) return CleanTaxCategoryName(row.name->GetValue());
    }
    return kNoTaxCategory;
}

void TaxCategoriesDlg::OnAddMore(wxCommandEvent& event) {
    AddRow(wxString(), wxString(), false);
    ShowLastRow();
    event.Skip();
}

void TaxCategoriesDlg::OnRemoveRow(wxCommandEvent& event) { RemoveRow(event.GetId()); }

void TaxCategoriesDlg::OnOK(wxCommandEvent& event) {
    wxString error;
    if (AcceptOK(CheckTaxCategoryEdits(GetEdits(), error), error)) event.Skip();
}

void TaxCategoriesDlg::OnHelp(wxCommandEvent& event) {
    ShowTaxHelp(this, _("Tax Categories Help"),
                _("Use this area to configure additional tax specifications. This is helpful if the items you are "
                  "selling have different tax rates (e.g. food, merchandise, alcohol, etc.). For example, if your "
                  "shop contains homemade cookies and crafts, you would use this area to configure the rates for "
                  "these two different categories (food and merchandise)."),
                wxPoint(30, 420), wxSize(550, 170));
    event.Skip();
}

}  // namespace vostrell

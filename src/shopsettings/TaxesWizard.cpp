#include "shopsettings/TaxesWizard.h"

#include "controls/CustomNumericalTextCtrl.h"
#include "controls/TypingUndo.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/Trace.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/TaxDialogSupport.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interface\\TaxesWizard";

enum {
    ID_TAXWIZARD = 10000,
    ID_TAXWIZARD_FINISH = 10099,
    ID_RATES_ADDMORE = 10005,
    ID_RATES_FIRST_REMOVE = 10300,
    ID_CATEGORIES_ADDMORE = 10007,
    ID_CATEGORIES_NOTAX = 10017,
    ID_CATEGORIES_FIRST_REMOVE = 10600,
    ID_LOCATIONS_LIST = 10015,
    ID_LOCATIONS_LISTS = 10019,
    ID_LOCATIONS_ADD_TO_LIST = 10020,
};

// A picture button of the skin, or a small text button when the skin has
// no such picture, so that every action stays reachable.
wxWindow* MakeIconButton(wxWindow* parent, const wxString& picture, const wxString& fallback) {
    wxBitmap bitmap;
    if (GetTaxSkinBitmap(parent, picture, bitmap))
        return new wxBitmapButton(parent, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    return new wxButton(parent, wxID_ANY, fallback, wxDefaultPosition, wxSize(30, -1));
}

}  // namespace

// ---------------------------------------------------------------------------

TaxesWizardPage::TaxesWizardPage(TaxesWizard* wizard, const wxString& heading)
    : wxWizardPageSimple(wizard), m_wizard(wizard) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_panel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(420, 350), wxVSCROLL | wxNO_BORDER);
    m_panel->SetScrollRate(1, 1);
    sizer->Add(m_panel, 1, wxEXPAND);
    m_panelSizer = new wxBoxSizer(wxVERTICAL);
    m_panel->SetSizer(m_panelSizer);
    auto* headingRow = new wxBoxSizer(wxHORIZONTAL);
    auto* title = new wxStaticText(m_panel, wxID_STATIC, heading);
    wxFont bold = title->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    title->SetFont(bold);
    headingRow->Add(title, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    headingRow->Add(new wxStaticLine(m_panel), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_panelSizer->Add(headingRow, 0, wxEXPAND | wxALL, 5);
}

void TaxesWizardPage::Relayout() {
    m_panel->FitInside();
    m_panel->Layout();
    Layout();
    Refresh();
}

// ---------------------------------------------------------------------------

RatesWizardPage::RatesWizardPage(TaxesWizard* wizard) : TaxesWizardPage(wizard, _("Tax Rates")) {
    m_rowSizer = new wxFlexGridSizer(2, 0, 0);
    m_rowSizer->AddGrowableCol(0);
    auto* hint = new wxStaticText(m_panel, wxID_STATIC, _("Define the rates you want to use for your taxes:"));
    hint->Wrap(330);
    m_rowSizer->Add(hint, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_rowSizer->Add(5, 5);
    m_panelSizer->Add(m_rowSizer, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    m_addMore = new wxButton(m_panel, ID_RATES_ADDMORE, _("Add More"));
    m_panelSizer->Add(m_addMore, 0, wxALIGN_RIGHT | wxRIGHT, 30);
    m_addMore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddRow(ZeroRate(), false); });
}

void RatesWizardPage::AddRow(const DecimalValue& rate, bool fromList) {
    wxWindowUpdateLocker noUpdates(m_wizard);
    Row row;
    row.hasOriginal = fromList;
    row.original = rate;
    row.entry = MakeTaxRateEntry(m_panel, wxID_ANY, rate);
    m_rowSizer->Add(row.entry, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row.remove = MakeTaxRemoveButton(m_panel, ID_RATES_FIRST_REMOVE + m_rowCounter++);
    row.remove->Bind(wxEVT_BUTTON, &RatesWizardPage::OnRemove, this);
    m_rowSizer->Add(row.remove, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    m_rows.push_back(row);
    Relayout();
}

void RatesWizardPage::OnRemove(wxCommandEvent& event) {
    auto it = std::find_if(m_rows.begin(), m_rows.end(),
                           [&](const Row& row) { return row.remove->GetId() == event.GetId(); });
    if (it == m_rows.end()) return;
    if (m_rows.size() == 1) {
        // One row always stays; cleared, its rate leaves the copy when the
        // page is left.
        it->entry->SetNumericalValue(DecimalValue{0, kTaxRateDigits});
        return;
    }
    wxWindowUpdateLocker noUpdates(m_wizard);
    // Only the row goes: the copy loses the rate when the page is left.
    it->remove->Unbind(wxEVT_BUTTON, &RatesWizardPage::OnRemove, this);
    RemoveTaxRowWindows(this, m_rowSizer, {it->entry, it->remove});
    m_rows.erase(it);
    Relayout();
}

void RatesWizardPage::Fill(const StoreData& work) {
    for (const DecimalValue& rate : work.taxRates)
        if (!SameRate(rate, ZeroRate())) AddRow(rate, true);
    if (m_rows.empty()) AddRow(ZeroRate(), false);
}

std::vector<TaxRateEdit> RatesWizardPage::Edits() const {
    std::vector<TaxRateEdit> edits;
    for (const Row& row : m_rows) edits.push_back(TaxRateEdit{row.hasOriginal, row.original, row.entry->GetNumericalValue()});
    return edits;
}

bool RatesWizardPage::CommitEntries() {
    for (const Row& row : m_rows)
        if (!row.entry->CommitEntry()) return false;
    return true;
}

bool RatesWizardPage::Check(wxString& error) const { return CheckTaxRateEdits(Edits(), error); }

void RatesWizardPage::Store(StoreData& work) {
    ApplyTaxRateEdits(work, Edits());
    // What the rows show now is what the copy holds.
    for (Row& row : m_rows) {
        row.original = row.entry->GetNumericalValue();
        row.hasOriginal = !SameRate(row.original, ZeroRate());
    }
}

// ---------------------------------------------------------------------------

CategoriesWizardPage::CategoriesWizardPage(TaxesWizard* wizard) : TaxesWizardPage(wizard, _("Categories")) {
    m_rowSizer = new wxFlexGridSizer(3, 0, 0);
    m_rowSizer->AddGrowableCol(1);
    m_rowSizer->Add(new wxStaticText(m_panel, wxID_STATIC, _("Default")), 0, wxALIGN_CENTER | wxLEFT | wxTOP, 5);
    m_rowSizer->Add(new wxStaticText(m_panel, wxID_STATIC, _("Description")), 0,
                    wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP, 5);
    m_rowSizer->Add(5, 5);
    m_panelSizer->Add(m_rowSizer, 0, wxEXPAND | wxALL, 5);
    auto* fixed = new wxFlexGridSizer(3, 0, 0);
    fixed->AddGrowableCol(1);
    m_noTax = new wxRadioButton(m_panel, ID_CATEGORIES_NOTAX, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxRB_GROUP);
    fixed->Add(m_noTax, 0, wxALIGN_CENTER | wxLEFT | wxTOP | wxBOTTOM, 5);
    fixed->Add(new wxStaticText(m_panel, wxID_STATIC, TaxCategoryLabel(kNoTaxCategory)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fixed->Add(24, 5);
    m_panelSizer->Add(fixed, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    m_addMore = new wxButton(m_panel, ID_CATEGORIES_ADDMORE, _("Add More"));
    m_panelSizer->Add(m_addMore, 0, wxALIGN_RIGHT | wxRIGHT, 36);
    m_addMore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddRow(wxString(), false); });
}

void CategoriesWizardPage::AddRow(const wxString& name, bool selected) {
    wxWindowUpdateLocker noUpdates(m_wizard);
    Row row;
    row.original = name;
    row.started = name;
    row.radio = new wxRadioButton(m_panel, wxID_ANY, wxEmptyString);
    m_rowSizer->Add(row.radio, 0, wxALIGN_CENTER | wxLEFT | wxTOP | wxBOTTOM, 5);
    row.name = new wxTextCtrl(m_panel, wxID_ANY, name, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              wxT("text"));
    KeepTypingHistory(row.name);
    m_rowSizer->Add(row.name, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    row.remove = MakeTaxRemoveButton(m_panel, ID_CATEGORIES_FIRST_REMOVE + m_rowCounter++);
    row.remove->Bind(wxEVT_BUTTON, &CategoriesWizardPage::OnRemove, this);
    m_rowSizer->Add(row.remove, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    if (selected) row.radio->SetValue(true);
    m_rows.push_back(row);
    Relayout();
}

void CategoriesWizardPage::OnRemove(wxCommandEvent& event) {
    auto it = std::find_if(m_rows.begin(), m_rows.end(),
                           [&](const Row& row) { return row.remove->GetId() == event.GetId(); });
    if (it == m_rows.end()) return;
    wxWindowUpdateLocker noUpdates(m_wizard);
    // The category leaves the working copy when the page is left; the shop
    // itself is not touched before Finish.
    if (!it->started.empty()) m_removedSinceStart.push_back(TaxCategoryEdit{it->started, wxString()});
    if (it->radio->GetValue()) m_noTax->SetValue(true);
    it->remove->Unbind(wxEVT_BUTTON, &CategoriesWizardPage::OnRemove, this);
    RemoveTaxRowWindows(this, m_rowSizer, {it->radio, it->name, it->remove});
    m_rows.erase(it);
    if (m_rows.empty()) AddRow(wxString(), false);
    Relayout();
}

void CategoriesWizardPage::Fill(const StoreData& work) {
    for (const wxString& name : work.taxCategories)
        if (!IsNoTaxCategory(name) && !name.empty()) AddRow(name, name == work.defaultTaxCategory);
    if (m_rows.empty()) AddRow(wxString(), false);
    if (std::none_of(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.radio->GetValue(); }))
        m_noTax->SetValue(true);
}

std::vector<TaxCategoryEdit> CategoriesWizardPage::Edits() const {
    std::vector<TaxCategoryEdit> edits;
    for (const Row& row : m_rows) {
        const wxString name = CleanTaxCategoryName(row.name->GetValue());
        // A new row left empty is no category.
        if (row.original.empty() && name.empty()) continue;
        edits.push_back(TaxCategoryEdit{row.original, name});
    }
    return edits;
}

wxString CategoriesWizardPage::DefaultName() const {
    for (const Row& row : m_rows)
        if (row.radio->GetValue()) return CleanTaxCategoryName(row.name->GetValue());
    return kNoTaxCategory;
}

bool CategoriesWizardPage::Check(wxString& error) const { return CheckTaxCategoryEdits(Edits(), error); }

void CategoriesWizardPage::Store(StoreData& work) {
    ApplyTaxCategoryEdits(work, Edits(), DefaultName());
    for (Row& row : m_rows) row.original = CleanTaxCategoryName(row.name->GetValue());
}

std::vector<TaxCategoryEdit> CategoriesWizardPage::RenamesSinceStart() const {
    std::vector<TaxCategoryEdit> renames = m_removedSinceStart;
    for (const Row& row : m_rows)
        if (!row.started.empty()) renames.push_back(TaxCategoryEdit{row.started, row.original});
    return renames;
}

// ---------------------------------------------------------------------------

LocationsWizardPage::LocationsWizardPage(TaxesWizard* wizard) : TaxesWizardPage(wizard, _("Location Manager")) {
    // The wizard asks for rates but gives them to no location: the owner
    // chooses them in the table, which shows every location after Finish.
    m_finishNote = new wxStaticText(m_panel, wxID_STATIC,
                                    _("Finish adds new locations to the tax table without tax. Then choose the rate "
                                      "of each location and category in the table."));
    m_finishNote->Wrap(390);
    m_panelSizer->Add(m_finishNote, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_panelSizer->Add(new wxStaticText(m_panel, wxID_STATIC, _("Location:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_list = new wxListBox(m_panel, ID_LOCATIONS_LIST, wxDefaultPosition, wxSize(150, 90), 0, nullptr,
                           wxLB_EXTENDED | wxLB_ALWAYS_SB);
    m_panelSizer->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* icons = new wxBoxSizer(wxHORIZONTAL);
    m_upButton = MakeIconButton(m_panel, wxT("arrow_up.png"), wxT("\u2191"));
    m_downButton = MakeIconButton(m_panel, wxT("arrow_down.png"), wxT("\u2193"));
    m_removeButton = MakeIconButton(m_panel, wxT("Minus.png"), wxT("-"));
    m_addButton = MakeIconButton(m_panel, wxT("More.png"), wxT("+"));
    icons->Add(m_upButton, 0, wxALL, 5);
    icons->Add(m_downButton, 0, wxALL, 5);
    icons->AddStretchSpacer(1);
    icons->Add(m_removeButton, 0, wxALL, 5);
    icons->Add(m_addButton, 0, wxALL, 5);
    m_panelSizer->Add(icons, 0, wxEXPAND);
    // The lists' names are long (in Spanish longer than half the page) and so
    // is the button's label: the choice has a row of its own, the whole page
    // wide, and the button stands under its right end.
    auto* lists = new wxBoxSizer(wxVERTICAL);
    lists->Add(new wxStaticText(m_panel, wxID_STATIC, _("Predefined lists:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_listsCombo = new wxComboBox(m_panel, ID_LOCATIONS_LISTS, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  nullptr, wxCB_READONLY);
    m_listsCombo->SetMinSize(wxSize(120, -1));
    lists->Add(m_listsCombo, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    m_addToListButton = new wxButton(m_panel, ID_LOCATIONS_ADD_TO_LIST, _("Add to list"));
    lists->Add(m_addToListButton, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxTOP, 5);
    // Lean margins: the page is no taller than the wizard's picture.
    m_panelSizer->Add(lists, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    m_upButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveUp(); });
    m_downButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveDown(); });
    m_removeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); });
    m_addButton->Bind(wxEVT_BUTTON, &LocationsWizardPage::OnAdd, this);
    m_addToListButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddPredefined(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &LocationsWizardPage::OnEdit, this);
}

void LocationsWizardPage::Fill(const StoreData& work) {
    m_locations = TaxLocationList(work.locations);
    m_listsCombo->Clear();
    m_lists.clear();
    for (const auto& list : ProjectManager::GetInstance()->GetLocationLists()) {
        m_listsCombo->Append(LocationListLabel(list.first));
        m_lists.push_back(list.second);
    }
    if (!m_lists.empty()) m_listsCombo->SetSelection(0);
    ShowList({});
}

void LocationsWizardPage::Store(StoreData& work) {
    ApplyTaxLocationEdits(work, m_locations.Entries());
    const std::vector<int> selected = Selection();
    m_locations = TaxLocationList(m_locations.Names());
    ShowList(selected);
}

std::vector<int> LocationsWizardPage::Selection() const {
    wxArrayInt chosen;
    m_list->GetSelections(chosen);
    std::vector<int> selected(chosen.begin(), chosen.end());
    std::sort(selected.begin(), selected.end());
    return selected;
}

void LocationsWizardPage::ShowList(const std::vector<int>& selected) {
    m_list->Clear();
    for (const wxString& name : m_locations.Names()) m_list->Append(name);
    for (int index : selected)
        if (index >= 0 && index < int(m_list->GetCount())) m_list->SetSelection(index);
}

void LocationsWizardPage::AddTyped(const wxString& text) {
    const std::vector<int> selected = Selection();
    const int before = selected.empty() ? -1 : selected.front();
    std::vector<wxString> cut;
    const int added = m_locations.AddNames(text, before, &cut);
    if (added > 0) ShowList({});
    if (!cut.empty()) ShowTaxWarning(this, wxT("\n") + CutLocationNamesMessage(cut), false);
}

void LocationsWizardPage::EditItem(int index, const wxString& text) {
    if (index < 0 || size_t(index) >= m_locations.Size()) return;
    std::vector<wxString> cut;
    if (!m_locations.Edit(size_t(index), text, &cut)) return;
    ShowList({index});
    if (!cut.empty()) ShowTaxWarning(this, wxT("\n") + CutLocationNamesMessage(cut), false);
}

void LocationsWizardPage::MoveUp() { ShowList(m_locations.MoveUp(Selection())); }
void LocationsWizardPage::MoveDown() { ShowList(m_locations.MoveDown(Selection())); }

void LocationsWizardPage::RemoveSelected() {
    const std::vector<int> selected = Selection();
    if (selected.empty()) return;
    m_locations.Remove(selected);
    ShowList({});
}

void LocationsWizardPage::AddPredefined() {
    const int chosen = m_listsCombo->GetSelection();
    if (chosen < 0 || size_t(chosen) >= m_lists.size()) return;
    if (m_locations.AddPredefined(m_lists[size_t(chosen)]) > 0) ShowList(Selection());
}

void LocationsWizardPage::OnAdd(wxCommandEvent&) {
    wxTextEntryDialog entry(this,
                            _("Enter a value for a new Location. You can use \"|\" as a separator (e.g. "
                              "Alabama|Other State|Outside USA)."),
                            _("Enter Value"), wxEmptyString, wxOK | wxCANCEL | wxCENTRE);
    KeepTypingHistory(entry);
    if (entry.ShowModal() == wxID_OK) AddTyped(entry.GetValue());
}

void LocationsWizardPage::OnEdit(wxCommandEvent& event) {
    const int index = event.GetSelection();
    if (index < 0 || size_t(index) >= m_locations.Size()) return;
    wxTextEntryDialog entry(this, _("Edit value for location"), _("Enter Value"), m_locations.Entry(index).name,
                            wxOK | wxCANCEL | wxCENTRE);
    KeepTypingHistory(entry);
    if (entry.ShowModal() == wxID_OK) EditItem(index, entry.GetValue());
}

// ---------------------------------------------------------------------------

TaxesWizard::TaxesWizard(wxWindow* parent) {
    VTRACE_SCOPE(kSource, L"TaxesWizard::TaxesWizard");
    wxBitmap picture;
    if (!LoadBitmapFromZip(ConfigVLO::GetInstance()->GetDataFilePath(), wxT("StaticImages\\ImagenTaxes163x314.png"),
                           wxBITMAP_TYPE_PNG, picture)) {
        // The picture only decorates the pages: the wizard opens without it
        // rather than leave the owner's click without an answer.
        VTRACE_WRITE(TS_ERROR, wxT("Error cargando la imagen: ImagenTaxes163x314.png"));
        picture = wxNullBitmap;
    }
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!Create(parent, ID_TAXWIZARD, _("Taxes Wizard"), picture, wxDefaultPosition, wxDEFAULT_DIALOG_STYLE))
        VTRACE_RETURN_VOID();
    ProjectManager::GetInstance()->GetProject(m_work);

    m_ratesPage = new RatesWizardPage(this);
    m_categoriesPage = new CategoriesWizardPage(this);
    m_locationsPage = new LocationsWizardPage(this);
    wxWizardPageSimple::Chain(m_ratesPage, m_categoriesPage);
    wxWizardPageSimple::Chain(m_categoriesPage, m_locationsPage);
    GetPageAreaSizer()->Add(m_ratesPage);
    GetPageAreaSizer()->Add(m_categoriesPage);
    GetPageAreaSizer()->Add(m_locationsPage);

    m_finishButton = new wxButton(this, ID_TAXWIZARD_FINISH, _("Finish"));
    m_finishButton->Bind(wxEVT_BUTTON, &TaxesWizard::OnFinish, this);
    // The toolkit's button row: the Back/Next pair, then Finish, then Cancel.
    if (wxSizer* window = GetSizer())
        if (window->GetItemCount() > 0 && window->GetItem(size_t(0))->GetSizer()) {
            wxSizer* column = window->GetItem(size_t(0))->GetSizer();
            if (wxSizer* buttons = column->GetItem(column->GetItemCount() - 1)->GetSizer())
                buttons->Insert(1, m_finishButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
        }

    m_ratesPage->Fill(m_work);
    m_categoriesPage->Fill(m_work);
    m_locationsPage->Fill(m_work);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &TaxesWizard::OnPageChanging, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &TaxesWizard::OnPageChanged, this);
    m_ready = true;
    VTRACE_RETURN_VOID();
}

TaxesWizard::~TaxesWizard() {
    if (m_finishButton) m_finishButton->Unbind(wxEVT_BUTTON, &TaxesWizard::OnFinish, this);
}

bool TaxesWizard::Run() {
    if (!m_ready) return false;
    RunWizard(m_ratesPage);
    return m_finished;
}

bool TaxesWizard::Leave(TaxesWizardPage* page) {
    if (!page) return true;
    if (!page->CommitEntries()) return false;
    wxString error;
    if (!page->Check(error)) {
        ShowTaxWarning(this, wxT("\n") + error, false);
        return false;
    }
    page->Store(m_work);
    return true;
}

void TaxesWizard::OnPageChanging(wxWizardEvent& event) {
    // Cancel leaves nothing to check: the copy is dropped.
    if (!Leave(dynamic_cast<TaxesWizardPage*>(event.GetPage()))) {
        event.Veto();
        return;
    }
    event.Skip();
}

void TaxesWizard::OnPageChanged(wxWizardEvent& event) {
    wxWindow* next = FindWindow(wxID_FORWARD);
    if (event.GetPage() == m_locationsPage) {
        // The toolkit would make Next a second finish button on the last page.
        if (next) {
            next->Show();
            next->Enable(false);
            next->SetLabel(_("&Next >"));
        }
    } else if (next) {
        next->Enable(true);
    }
    m_finishButton->Show();
    Layout();
    event.Skip();
}

bool TaxesWizard::SaveTaxes() {
    VTRACE_SCOPE(kSource, L"TaxesWizard::SaveTaxes");
    ProjectManager* project = ProjectManager::GetInstance();
    StoreData store;
    if (!project || project->GetProject(store) < 0) VTRACE_RETURN(false);
    TaxTables::From(m_work).Into(store);
    if (project->SetProject(store) < 0) VTRACE_RETURN(false);
    // Every location gets its shipping tax (zero when new).
    for (const wxString& location : m_work.locations) project->AddLocation(location);
    VTRACE_RETURN(true);
}

void TaxesWizard::OnFinish(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"TaxesWizard::OnFinish");
    // Finish checks the page shown as Next does; a refused page stays.
    if (!Leave(dynamic_cast<TaxesWizardPage*>(GetCurrentPage()))) VTRACE_RETURN_VOID();
    if (!SaveTaxes()) {
        // Closing now would throw the owner's entries away without a word:
        // the wizard stays open with them, to finish again or cancel.
        ShowTaxWarning(this,
                       wxT("\n") + _("The taxes could not be saved because the shop could not be read.\n"
                                     "Your entries are kept: press Finish to try again, or Cancel."),
                       false);
        VTRACE_RETURN_VOID();
    }
    m_finished = true;
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
    VTRACE_RETURN_VOID();
}

}  // namespace vostrell

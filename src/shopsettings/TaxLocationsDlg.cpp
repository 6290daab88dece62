#include "shopsettings/TaxLocationsDlg.h"

#include "foundation/Trace.h"
#include "project/ProjectManager.h"
#include "shopsettings/TaxDialogSupport.h"
#include "controls/TypingUndo.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/generic/statbmpg.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\taxlocationsdlg";

enum {
    ID_TAXLOCATIONS = 10010,
    ID_TAXLOCATIONS_HELP = 10011,
    ID_TAXLOCATIONS_LIST = 10015,
    ID_TAXLOCATIONS_PREDEFINED = 10019,
    ID_TAXLOCATIONS_ADDTOLIST = 10020,
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TaxLocationsDlg, wxDialog);

wxBEGIN_EVENT_TABLE(TaxLocationsDlg, wxDialog)
    EVT_BUTTON(ID_TAXLOCATIONS_HELP, TaxLocationsDlg::OnHelp)
    EVT_LISTBOX_DCLICK(ID_TAXLOCATIONS_LIST, TaxLocationsDlg::OnEditLocation)
    EVT_BUTTON(ID_TAXLOCATIONS_ADDTOLIST, TaxLocationsDlg::OnAddToList)
wxEND_EVENT_TABLE()

TaxLocationsDlg::TaxLocationsDlg(wxWindow* parent, const wxString& caption, const wxSize& size) {
    Create(parent, caption, size);
}

bool TaxLocationsDlg::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, ID_TAXLOCATIONS, caption, wxDefaultPosition, size,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL, wxT("dialog"));
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void TaxLocationsDlg::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* body = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, 5);
    body->Add(MakeTaxHeading(this, _("Location Manager"), ID_TAXLOCATIONS_HELP, &m_helpButton), 0, wxEXPAND);

    body->Add(new wxStaticText(this, wxID_STATIC, _("Location:")), 0, wxALIGN_LEFT | wxALL, 5);
    m_locationList = new wxListBox(this, ID_TAXLOCATIONS_LIST, wxDefaultPosition, wxSize(150, 150), 0, nullptr,
                                   wxLB_EXTENDED | wxLB_ALWAYS_SB, wxDefaultValidator, wxT("listBox"));
    body->Add(m_locationList, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* pictures = new wxBoxSizer(wxHORIZONTAL);
    auto makeIcon = [this]() {
        return new wxGenericStaticBitmap(this, wxID_STATIC, wxNullBitmap, wxDefaultPosition, wxDefaultSize, 0,
                                         wxT("staticBitmap"));
    };
    m_moveUpIcon = makeIcon();
    m_moveDownIcon = makeIcon();
    m_removeIcon = makeIcon();
    m_addIcon = makeIcon();
    pictures->Add(m_moveUpIcon, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    pictures->Add(m_moveDownIcon, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    pictures->AddStretchSpacer(1);
    pictures->Add(m_removeIcon, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    pictures->Add(m_addIcon, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    body->Add(pictures, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    body->Add(new wxStaticText(this, wxID_STATIC, _("Predefined Lists:")), 0, wxALIGN_LEFT | wxALL, 5);
    auto* predefined = new wxBoxSizer(wxHORIZONTAL);
    m_predefinedCombo = new wxComboBox(this, ID_TAXLOCATIONS_PREDEFINED, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, 0, nullptr, wxCB_READONLY, wxDefaultValidator, wxT("comboBox"));
    predefined->Add(m_predefinedCombo, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    predefined->Add(new wxButton(this, ID_TAXLOCATIONS_ADDTOLIST, _("Add to List")), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 5);
    body->Add(predefined, 0, wxEXPAND);

    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    m_moveUpIcon->Bind(wxEVT_LEFT_UP, &TaxLocationsDlg::OnMoveUp, this);
    m_moveDownIcon->Bind(wxEVT_LEFT_UP, &TaxLocationsDlg::OnMoveDown, this);
    m_removeIcon->Bind(wxEVT_LEFT_UP, &TaxLocationsDlg::OnRemoveSelected, this);
    m_addIcon->Bind(wxEVT_LEFT_UP, &TaxLocationsDlg::OnAddLocation, this);
    m_locationList->Bind(wxEVT_KEY_UP, &TaxLocationsDlg::OnListKeyUp, this);

    SetImages();
    InitLocations();
}

void TaxLocationsDlg::SetImages() {
    wxBitmap up, down, minus, more;
    if (!GetTaxSkinBitmap(this, wxT("arrow_up.png"), up) || !GetTaxSkinBitmap(this, wxT("arrow_down.png"), down) ||
        !GetTaxSkinBitmap(this, wxT("Minus.png"), minus) || !GetTaxSkinBitmap(this, wxT("More.png"), more))
        return;
    m_moveUpIcon->SetBitmap(up);
    m_moveDownIcon->SetBitmap(down);
    m_removeIcon->SetBitmap(minus);
    m_addIcon->SetBitmap(more);
}

bool TaxLocationsDlg::InitLocations() {
    VTRACE_SCOPE(kSource, L"TaxLocationsDlg::InitLocations");
    // The list does not depend on the picture: without it the owner still
    // sees, and keeps, every location.
    wxBitmap help;
    const bool pictured = LoadTaxHelpBitmap(help);
    if (pictured) m_helpButton->SetBitmapLabel(help);
    ProjectManager* project = ProjectManager::GetInstance();
    m_predefinedCombo->Clear();
    m_predefinedLists.clear();
    for (const auto& list : project->GetLocationLists()) {
        m_predefinedCombo->Append(LocationListLabel(list.first));
        m_predefinedLists.push_back(list.second);
    }
    if (!m_predefinedLists.empty()) m_predefinedCombo->SetSelection(0);
    m_list = TaxLocationList(project->GetLocations());
    ShowList({});
    if (!pictured) VTRACE_RETURN_MSG(false, wxT("Error loading image: help.png"));
    VTRACE_RETURN(true);
}

void TaxLocationsDlg::ShowList(const std::vector<int>& selection) {
    wxArrayString names;
    for (const wxString& name : m_list.Names()) names.Add(name);
    m_locationList->Set(names);
    for (int index : selection) {
        if (index >= 0 && static_cast<unsigned>(index) < m_locationList->GetCount()) m_locationList->SetSelection(index);
    }
}

std::vector<int> TaxLocationsDlg::Selection() const {
    wxArrayInt selections;
    m_locationList->GetSelections(selections);
    return std::vector<int>(selections.begin(), selections.end());
}

void TaxLocationsDlg::OnAddLocation(wxMouseEvent& event) {
    wxTextEntryDialog ask(this,
                          _("Enter a value for a new location. You can use \"|\" as a separator (e.g. "
                            "Alabama|Other State|Outside USA)."),
                          _("Enter Value"), wxEmptyString, wxOK | wxCANCEL | wxCENTRE);
    KeepTypingHistory(ask);
    if (ask.ShowModal() == wxID_OK) {
        const std::vector<int> selection = Selection();
        const int before = selection.empty() ? -1 : selection.front();
        std::vector<wxString> cut;
        m_list.AddNames(ask.GetValue(), before, &cut);
        ShowList({});
        if (!cut.empty()) ShowTaxWarning(this, wxT("\n") + CutLocationNamesMessage(cut), false);
    }
    event.Skip();
}

void TaxLocationsDlg::OnEditLocation(wxCommandEvent& event) {
    const int index = event.GetSelection();
    if (index >= 0 && static_cast<size_t>(index) < m_list.Size()) {
        wxTextEntryDialog ask(this, _("Edit value for location"), _("Enter Value"), m_list.Entry(index).name,
                              wxOK | wxCANCEL | wxCENTRE);
        KeepTypingHistory(ask);
        if (ask.ShowModal() == wxID_OK) {
            std::vector<wxString> cut;
            if (m_list.Edit(index, ask.GetValue(), &cut)) {
                ShowList({index});
                if (!cut.empty()) ShowTaxWarning(this, wxT("\n") + CutLocationNamesMessage(cut), false);
            } else if (!ask.GetValue().Strip(wxString::both).empty())
                ShowTaxWarning(this, wxT("\n") + _("The list already holds this location."), false);
        }
    }
    event.Skip();
}

void TaxLocationsDlg::OnAddToList(wxCommandEvent& event) {
    const int chosen = m_predefinedCombo->GetSelection();
    if (chosen >= 0 && static_cast<size_t>(chosen) < m_predefinedLists.size()) {
        m_list.AddPredefined(m_predefinedLists[chosen]);
        ShowList(Selection());
    }
    event.Skip();
}

void TaxLocationsDlg::OnMoveUp(wxMouseEvent& event) {
    ShowList(m_list.MoveUp(Selection()));
    event.Skip();
}

void TaxLocationsDlg::OnMoveDown(wxMouseEvent& event) {
    ShowList(m_list.MoveDown(Selection()));
    event.Skip();
}

void TaxLocationsDlg::AskAndRemove() {
    if (!ShowTaxWarning(this, _("Are you sure you want to delete the selected locations?"), true)) return;
    m_list.Remove(Selection());
    ShowList({});
}

void TaxLocationsDlg::OnRemoveSelected(wxMouseEvent& event) {
    if (m_list.CanRemoveByPicture(Selection())) AskAndRemove();
    event.Skip();
}

void TaxLocationsDlg::OnListKeyUp(wxKeyEvent& event) {
    if (event.ControlDown() && (event.GetKeyCode() == 'A' || event.GetKeyCode() == 'a')) {
        for (unsigned i = 0; i < m_locationList->GetCount(); ++i) m_locationList->SetSelection(i);
    } else if (event.GetKeyCode() == WXK_DELETE && !Selection().empty()) {
        AskAndRemove();
    }
    event.Skip();
}

void TaxLocationsDlg::OnHelp(wxCommandEvent& event) {
    ShowTaxHelp(this, _("Location Help"),
                _("Use this area to select the locations you want to configure taxes for in your shop. We have "
                  "included a few predefined lists of countries and U.S. states to help get you started. Click the "
                  "green plus sign icon to add a custom name. You will be able to customize the taxes for each "
                  "location individually in the Taxes tab."),
                wxPoint(30, 420), wxSize(550, 175));
    event.Skip();
}

}  // namespace vostrell

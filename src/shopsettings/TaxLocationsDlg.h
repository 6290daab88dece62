// The tax locations dialog ("Location Manager"): the places the shop charges
// taxes for, edited in a list: typed in (several at once, separated by "|"),
// taken from the predefined lists installed with the program, renamed by a
// double click, moved up and down and removed. Nothing reaches the project
// before OK; the caller then applies the entries, each with the name it
// started with, so that a renamed location keeps its rates.
#pragma once

#include "shopsettings/TaxEdits.h"

#include <wx/dialog.h>

#include <vector>

class wxBitmapButton;
class wxComboBox;
class wxGenericStaticBitmap;
class wxKeyEvent;
class wxListBox;
class wxMouseEvent;

namespace vostrell {

class TaxLocationsDlg : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(TaxLocationsDlg);
    wxDECLARE_EVENT_TABLE();

public:
    TaxLocationsDlg() = default;
    TaxLocationsDlg(wxWindow* parent, const wxString& caption, const wxSize& size);

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);

    std::vector<wxString> GetLocations() const { return m_list.Names(); }
    const std::vector<TaxLocationEntry>& GetEntries() const { return m_list.Entries(); }

    wxListBox* GetListBox() const { return m_locationList; }
    wxComboBox* GetPredefinedCombo() const { return m_predefinedCombo; }
    wxGenericStaticBitmap* GetMoveUpIcon() const { return m_moveUpIcon; }
    wxGenericStaticBitmap* GetMoveDownIcon() const { return m_moveDownIcon; }
    wxGenericStaticBitmap* GetRemoveIcon() const { return m_removeIcon; }
    wxGenericStaticBitmap* GetAddIcon() const { return m_addIcon; }

private:
    void CreateControls();
    void SetImages();
    bool InitLocations();
    // Shows the list's entries with the given selection.
    void ShowList(const std::vector<int>& selection);
    std::vector<int> Selection() const;
    void AskAndRemove();

    void OnHelp(wxCommandEvent& event);
    void OnEditLocation(wxCommandEvent& event);
    void OnAddToList(wxCommandEvent& event);
    void OnMoveUp(wxMouseEvent& event);
    void OnMoveDown(wxMouseEvent& event);
    void OnRemoveSelected(wxMouseEvent& event);
    void OnAddLocation(wxMouseEvent& event);
    void OnListKeyUp(wxKeyEvent& event);

    wxBitmapButton* m_helpButton = nullptr;
    wxListBox* m_locationList = nullptr;
    wxGenericStaticBitmap* m_moveUpIcon = nullptr;
    wxGenericStaticBitmap* m_moveDownIcon = nullptr;
    wxGenericStaticBitmap* m_removeIcon = nullptr;
    wxGenericStaticBitmap* m_addIcon = nullptr;
    wxComboBox* m_predefinedCombo = nullptr;
    std::vector<wxArrayString> m_predefinedLists;
    TaxLocationList m_list;
};

}  // namespace vostrell

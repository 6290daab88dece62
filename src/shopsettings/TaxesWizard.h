// The three-page "Taxes Wizard" of the Taxes page: rates, categories with
// the default one, locations. It works on a copy of the shop's tax tables;
// only Finish writes them back, and Cancel leaves the shop as it was.
// Leaving a page (Next, Back or Finish) checks it and applies it to the
// copy with the same rules as the tax dialogs (TaxEdits.h).
#pragma once

#include "model/StoreData.h"
#include "shopsettings/TaxEdits.h"

#include <wx/wizard.h>

#include <vector>

class wxButton;
class wxComboBox;
class wxFlexGridSizer;
class wxListBox;
class wxRadioButton;
class wxScrolledWindow;
class wxStaticText;
class wxTextCtrl;

namespace vostrell {

class CCustomNumericalTextCtrl;
class TaxesWizard;

// What every page does when it is left.
class TaxesWizardPage : public wxWizardPageSimple {
public:
    TaxesWizardPage(TaxesWizard* wizard, const wxString& heading);
    // Fills the controls from the working copy.
    virtual void Fill(const StoreData& work) = 0;
    // False, with the owner's message, when the page cannot be applied.
    virtual bool Check(wxString& error) const = 0;
    // Ends the entries of the page's fields; false when one put an earlier
    // value back for a text that was no number (the page then stays).
    virtual bool CommitEntries() { return true; }
    // Applies the page to the working copy.
    virtual void Store(StoreData& work) = 0;

protected:
    void Relayout();
    TaxesWizard* m_wizard;
    wxScrolledWindow* m_panel = nullptr;
    wxSizer* m_panelSizer = nullptr;
};

class RatesWizardPage : public TaxesWizardPage {
public:
    explicit RatesWizardPage(TaxesWizard* wizard);
    void Fill(const StoreData& work) override;
    bool Check(wxString& error) const override;
    void Store(StoreData& work) override;
    bool CommitEntries() override;

    struct Row {
        CCustomNumericalTextCtrl* entry = nullptr;
        wxWindow* remove = nullptr;
        bool hasOriginal = false;
        DecimalValue original;
    };
    const std::vector<Row>& GetRows() const { return m_rows; }
    wxButton* GetAddMoreButton() const { return m_addMore; }

private:
    void AddRow(const DecimalValue& rate, bool fromList);
    void OnRemove(wxCommandEvent& event);
    std::vector<TaxRateEdit> Edits() const;

    wxFlexGridSizer* m_rowSizer = nullptr;
    wxButton* m_addMore = nullptr;
    std::vector<Row> m_rows;
    int m_rowCounter = 0;
};

class CategoriesWizardPage : public TaxesWizardPage {
public:
    explicit CategoriesWizardPage(TaxesWizard* wizard);
    void Fill(const StoreData& work) override;
    bool Check(wxString& error) const override;
    void Store(StoreData& work) override;

    struct Row {
        wxRadioButton* radio = nullptr;
        wxTextCtrl* name = nullptr;
        wxWindow* remove = nullptr;
        wxString original;  // the name at the last store; empty for a new row
        wxString started;   // the shop's name when the wizard opened
    };
    const std::vector<Row>& GetRows() const { return m_rows; }
    wxRadioButton* GetNoTaxRadio() const { return m_noTax; }
    wxButton* GetAddMoreButton() const { return m_addMore; }
    // Each category the shop had, with what it is called at the last store.
    std::vector<TaxCategoryEdit> RenamesSinceStart() const;

private:
    void AddRow(const wxString& name, bool selected);
    void OnRemove(wxCommandEvent& event);
    std::vector<TaxCategoryEdit> Edits() const;
    wxString DefaultName() const;

    wxFlexGridSizer* m_rowSizer = nullptr;
    wxRadioButton* m_noTax = nullptr;
    wxButton* m_addMore = nullptr;
    std::vector<Row> m_rows;
    std::vector<TaxCategoryEdit> m_removedSinceStart;
    int m_rowCounter = 0;
};

class LocationsWizardPage : public TaxesWizardPage {
public:
    explicit LocationsWizardPage(TaxesWizard* wizard);
    void Fill(const StoreData& work) override;
    bool Check(wxString&) const override { return true; }
    void Store(StoreData& work) override;

    wxListBox* GetList() const { return m_list; }
    wxComboBox* GetListsCombo() const { return m_listsCombo; }
    // The owner's actions, as the buttons and the list run them.
    void AddTyped(const wxString& text);
    void EditItem(int index, const wxString& text);
    void MoveUp();
    void MoveDown();
    void RemoveSelected();
    void AddPredefined();
    wxWindow* m_upButton = nullptr;
    wxWindow* m_downButton = nullptr;
    wxWindow* m_removeButton = nullptr;
    wxWindow* m_addButton = nullptr;
    wxButton* m_addToListButton = nullptr;
    // Tells that Finish gives the locations no rate.
    wxStaticText* m_finishNote = nullptr;

private:
    std::vector<int> Selection() const;
    void ShowList(const std::vector<int>& selected);
    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);

    wxListBox* m_list = nullptr;
    wxComboBox* m_listsCombo = nullptr;
    std::vector<wxArrayString> m_lists;
    TaxLocationList m_locations;
};

class TaxesWizard : public wxWizard {
public:
    // Takes the working copy from the project; IsReady is false when the
    // wizard's picture is missing (no window is made then).
    explicit TaxesWizard(wxWindow* parent);
    ~TaxesWizard() override;
    bool IsReady() const { return m_ready; }
    // Runs modally from the rates page; true when ended by Finish.
    bool Run();

    // Each category the shop had before, with its name after Finish.
    std::vector<TaxCategoryEdit> CategoryRenames() const { return m_categoriesPage->RenamesSinceStart(); }

    RatesWizardPage* m_ratesPage = nullptr;
    CategoriesWizardPage* m_categoriesPage = nullptr;
    LocationsWizardPage* m_locationsPage = nullptr;
    wxButton* m_finishButton = nullptr;
    StoreData m_work;

protected:
    // Writes the working copy into the project; false when the project could
    // not be read or written (the copy is then kept for another try).
    virtual bool SaveTaxes();

private:
    bool Leave(TaxesWizardPage* page);
    void OnPageChanging(wxWizardEvent& event);
    void OnPageChanged(wxWizardEvent& event);
    void OnFinish(wxCommandEvent& event);
    bool m_ready = false;
    bool m_finished = false;
};

}  // namespace vostrell

// The Themes page of the shop settings: the shop's theme chosen from the installed templates, with its previews.
#pragma once

#include "shopsettings/ShopSettingsPage.h"

#include <wx/treectrl.h>

class wxBitmapButton;
class wxStaticBitmap;

namespace vostrell {

class CShopSettingsThemesPage : public CShopSettingsPage {
public:
    CShopSettingsThemesPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Styles.png"); }
    bool InitPage() override;
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
    void TranslatePage() override;
    bool ChangePageSkin() override;

    // Rebuilds the tree from the template catalogue.
    bool FillStyleTree();
    // The theme the selection stands for (a group stands for its first
    // theme); empty when nothing is selected.
    wxString GetSelectedStyleName() const;
    bool FindStyleItem(const wxString& name, wxTreeItemId& item) const;
    // Shows the theme's previews; false when the catalogue has no such theme.
    bool ShowStylePreviews(const wxString& name);

    // The controls, for the dialog's tests.
    wxStaticText* m_themesHeading = nullptr;
    wxTreeCtrl* m_styleTree = nullptr;
    wxBitmapButton* m_refreshThemesButton = nullptr;
    wxBitmapButton* m_deleteThemeButton = nullptr;
    wxStaticBitmap* m_stylePreview = nullptr;
    wxBitmapButton* m_storefrontButton = nullptr;
    wxStaticText* m_storefrontCaption = nullptr;
    wxBitmapButton* m_detailButton = nullptr;
    wxStaticText* m_detailCaption = nullptr;
    wxBitmapButton* m_cartButton = nullptr;
    wxStaticText* m_cartCaption = nullptr;
    // Says which theme the shop names when it is not installed.
    wxStaticText* m_missingNotice = nullptr;
    // The shop's theme that is not installed; OK keeps it until the owner
    // chooses another one. Empty when the shop's theme is there.
    const wxString& GetMissingStyle() const { return m_missingStyle; }

private:
    void CreateControls();
    void SetTexts();
    // Selects the record's theme (the default theme when it has none).
    void SelectProjectStyle(const wxString& style);
    // The tree again from the catalogue, and the project's theme selected.
    void Rebuild();
    void ShowLargePreview(const wxImage& picture);
    void ShowMissingNotice();
    void ClearPreviews();

    void OnStyleSelected(wxTreeEvent& event);
    void OnShowPreview(wxCommandEvent& event);
    void OnPreviewEnter(wxMouseEvent& event);
    void OnPreviewLeave(wxMouseEvent& event);
    void OnRefreshThemes(wxCommandEvent& event);
    void OnDeleteTheme(wxCommandEvent& event);

    wxTreeItemId m_styleRoot;
    wxString m_missingStyle;
};

}  // namespace vostrell

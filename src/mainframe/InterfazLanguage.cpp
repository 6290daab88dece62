// A change of the interface language while the program runs: the language
// manager has made the new catalogue current; the frame gives its tool bars,
// menus, search bar, notebooks and properties pages the new texts in place.
// Texts come from the same tables the frame is built from, so a label read
// after switching to another language and back is the label the frame was
// built with. Selections, enabled states and pictures stay as they are.
#include "mainframe/Interfaz.h"

#include "controls/ControlSwitch.h"
#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/ShortcutNames.h"
#include "controls/WeightUnitList.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "dialogs/HelpDialogs.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "mainframe/FrameMenus.h"
#include "mainframe/FrameSkinTables.h"
#include "mainframe/LayoutHelpers.h"
#include "model/Core.h"
#include "dialogs/CheckUpdateDialog.h"
#include "dialogs/VostrellSplash.h"
#include "project/StyleManager.h"
#include "shopsettings/ShopSettings.h"
#include "views/CategoriesCollection.h"
#include "views/ProductDetail.h"
#include "views/StaticPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interface\\InterfazLanguage";

void SetText(wxWindow* window, const wxString& text) {
    if (window) window->SetLabel(text);
}

void SetBoxText(wxStaticBoxSizer* sizer, const wxString& text) {
    if (sizer && sizer->GetStaticBox()) sizer->GetStaticBox()->SetLabel(text);
}

void LayOut(wxSizer* sizer) {
    if (sizer) sizer->Layout();
}

// The items of a table given their labels again, found by id anywhere in
// the menu (sub-menus included). Items whose label follows the clicked
// group or product are left to the pop-up operations.
void RelabelEntries(wxMenu* menu, const MenuTable& table, std::initializer_list<int> skipped = {}) {
    if (!menu) return;
    for (const MenuEntry& entry : table.entries) {
        if (entry.kind == MenuEntryKind::Separator) continue;
        if (std::find(skipped.begin(), skipped.end(), entry.id) != skipped.end()) continue;
        if (wxMenuItem* item = menu->FindItem(entry.id)) item->SetItemLabel(entry.label);
    }
}

void SetPageText(wxNotebook* notebook, size_t page, const wxString& text) {
    if (notebook && page < notebook->GetPageCount()) notebook->SetPageText(page, text);
}

}  // namespace

void CInterfaz::OnLanguageChanged() {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnLanguageChanged");
    // The templates come in one catalogue per language.
    int templates = -1;
    if (StyleManager* styles = StyleManager::GetInstance()) templates = int(styles->GetStylesCount());
    ShowProgress(_("Loading Themes"), _("Loading Themes"), templates, -1, false);
    if (StyleManager* styles = StyleManager::GetInstance()) styles->RefreshStyles();
    ChangeToolBarLanguage();
    FollowLanguageInShortcutNames();
    ChangeMenuBarLanguage();
    ChangePopupMenusLanguage();
    ChangeSearchBarLanguage();
    ChangeNoteBooksLanguage();
    ChangeBasicInfoLanguage();
    ChangeMoreOptionsLanguage();
    // Translated labels are wider or narrower than the last ones, and so
    // is the name of the category "None".
    FillTaxCombo();
    ChangeItemListLanguage();
    if (m_pProductDetail) m_pProductDetail->ChangeLanguage();
    ChangePageEditorsLanguage();
    if (m_pGaugeDialog) m_pGaugeDialog->ChangeLanguage();
    if (m_pGeneralSettingsDialog) m_pGeneralSettingsDialog->ChangeLanguage();
    if (m_pShopSettingsDialog) m_pShopSettingsDialog->ChangeLanguage();
    if (m_pSplash) m_pSplash->Fit();
    if (m_pHelpDialogs) m_pHelpDialogs->ChangeLanguage();
    if (m_pCheckUpdateDialog) m_pCheckUpdateDialog->ChangeLanguage();
    RefreshNextStepStatus();
    Layout();
    // The owner sees the switch end; the dialog closes itself 100 ms later.
    RefreshPulse(100, wxT("Finished"));
    StartCloseProgressTimer();
    CCustomTextCtrlThreeClick::ChangeLanguage();
    VTRACE_RETURN_VOID();
}

// The page editors of the pages view take the new language here: the view's
// own labels now, each page editor's tool bar and menus once the editors
// exist (they hang off m_pPagesNotebook).
bool CInterfaz::ChangePageEditorsLanguage() {
    if (m_pStaticPagesCollection) m_pStaticPagesCollection->ChangeLanguage();
    SetText(m_pPagesListLabel, _("Pages and Menu:"));
    SetText(m_pPageFileNameLabel, _("File name:"));
    SetText(m_pPageMetaKeywordsLabel, _("Meta Keywords:"));
    SetText(m_pPageMetaDescriptionLabel, _("Meta Description:"));
    if (m_pPageBasicInfoWindow) m_pPageBasicInfoWindow->Layout();
    if (m_pPagesBarPanel) m_pPagesBarPanel->Layout();
    return true;
}

bool CInterfaz::ChangeToolBarLanguage() {
    if (!m_pToolBar) return true;
    const std::vector<SkinToolEntry> tools = MainToolBarTable();
    for (const SkinToolEntry& tool : tools) {
        if (tool.id < 0 || !m_pToolBar->FindById(tool.id)) continue;
        if (wxToolBarToolBase* item = m_pToolBar->FindById(tool.id)) item->SetLabel(tool.label);
        m_pToolBar->SetToolShortHelp(tool.id, tool.label);
    }
    if (m_pViewSwitch) {
        m_pViewSwitch->SetTexts(_("Products"), _("Pages"));
        m_pViewSwitch->SetToolTip(_("Switch View"));
    }
    m_pToolBar->Realize();
    return true;
}

bool CInterfaz::ChangeMenuBarLanguage() {
    if (!m_pMenuBar) return true;
    const std::vector<MenuTable> tables = FrameMenuBarTables();
    for (size_t position = 0; position < tables.size() && position < m_pMenuBar->GetMenuCount(); ++position) {
        m_pMenuBar->SetMenuLabel(position, tables[position].title);
        RelabelEntries(m_pMenuBar->GetMenu(position), tables[position]);
    }
    // The first item of each preview sub-menu; the browsers keep their names
    // and the recent shops their paths.
    if (wxMenuItem* item = m_pMenuBar->FindItem(ID_MENU_PREVIEW_SHOP_DEFAULT))
        item->SetItemLabel(PreviewShopDefaultLabel());
    if (wxMenuItem* item = m_pMenuBar->FindItem(ID_MENU_PREVIEW_PRODUCT_DEFAULT))
        item->SetItemLabel(PreviewProductDefaultLabel());
    // A label that reads the same in both languages is not set again, and
    // its shortcut would keep the last language's key names.
    for (size_t position = 0; position < m_pMenuBar->GetMenuCount(); ++position)
        ShowShortcutNamesAnew(m_pMenuBar->GetMenu(position));
    return true;
}

bool CInterfaz::ChangePopupMenusLanguage() {
    RelabelEntries(m_pBackgroundPopupMenu, BackgroundPopupTable());
    RelabelEntries(m_pCategoryPopupMenu, CategoryPopupTable(), {ID_POPUP_EXPAND_CATEGORY});
    RelabelEntries(m_pProductPopupMenu, ProductPopupTable(), {ID_POPUP_FEATURE_PRODUCT, ID_POPUP_UPLOAD_PRODUCT});
    for (wxMenu* popup : {m_pBackgroundPopupMenu, m_pCategoryPopupMenu, m_pProductPopupMenu})
        ShowShortcutNamesAnew(popup);
    return true;
}

bool CInterfaz::ChangeSearchBarLanguage() {
    if (m_pSearchToolBar) {
        for (const SkinToolEntry& tool : SearchToolBarTable())
            if (m_pSearchToolBar->FindById(tool.id)) m_pSearchToolBar->SetToolShortHelp(tool.id, tool.label);
    }
    SetText(m_pSearchInLabel, _("Search In:"));
    SetText(m_pSearchForLabel, _("for"));
    SetText(m_pClearSearchButton, _("Clear"));
    if (m_pSearchText) m_pSearchText->SetSpecialText(wxEmptyString, _("Type to search..."));
    if (m_pSearchInChoice) {
        for (int field = 0; field < kSearchFieldCount && field < int(m_pSearchInChoice->GetCount()); ++field)
            m_pSearchInChoice->SetString(field, GetSearchFieldName(field));
        if (m_pSearchInChoice->GetCount() > 0) m_pSearchInChoice->SetSelection(0);
        layout::FitChoiceToEntries(m_pSearchInChoice, kSearchInChoiceWidth);
    }
    if (m_pSearchBarPanel) m_pSearchBarPanel->Layout();
    return true;
}

bool CInterfaz::ChangeNoteBooksLanguage() {
    SetPageText(m_pItemNotebook, 0, _("Product List"));
    SetPageText(m_pItemNotebook, 1, _("Product Detail"));
    SetPageText(m_pItemNotebook, 2, _("Grid Items"));
    SetPageText(m_pPropertiesNotebook, 0, _("Basic Info"));
    SetPageText(m_pPropertiesNotebook, 1, _("More Options"));
    // The pages notebook's tabs carry the owner's page names: not relabelled.
    SetPageText(m_pPagePropertiesNotebook, 0, _("Basic Info"));
    return true;
}

bool CInterfaz::ChangeBasicInfoLanguage() {
    SetBoxText(m_pLabelsSizer, _(" Labels "));
    SetText(m_pTitleLabel, _("Title:"));
    SetText(m_pTitleRemainingLabel, _("Remaining characters:"));
    SetText(m_pShortDescriptionLabel, _("Short Description:"));
    SetText(m_pShortDescriptionRemainingLabel, _("Remaining characters:"));
    ShowTextHints();
    LayOut(m_pLabelsSizer);
    SetBoxText(m_pPricingSizer, _(" Pricing "));
    SetText(m_pRetailPriceLabel, _("Retail Price:"));
    SetText(m_pDiscountLabel, _("Discount:"));
    SetText(m_pApplyAsPercentLabel, _("Apply as % :"));
    SetText(m_pYourPriceLabel, _("Your Price:"));
    LayOut(m_pPricingSizer);
    SetBoxText(m_pOptionalChargesSizer, _(" Optional Charges "));
    SetText(m_pTaxLabel, _("Tax (%):"));
    SetText(m_pShippingLabel, _("Shipping:"));
    SetText(m_pApplyDefaultLabel, _("Apply default:"));
    SetText(m_pHandlingLabel, _("Handling:"));
    SetText(m_pChargesNoteLabel, _("Note: Amounts shown only on checkout page"));
    LayOut(m_pOptionalChargesSizer);
    SetBoxText(m_pProductFlagsSizer, _(" Product Flags "));
    SetText(m_pFeaturedCheck, _(" Show on shop homepage"));
    SetText(m_pPublishCheck, _(" Publish product"));
    LayOut(m_pProductFlagsSizer);
    if (m_pBasicInfoWindow) m_pBasicInfoWindow->Layout();
    return true;
}

bool CInterfaz::ChangeMoreOptionsLanguage() {
    SetBoxText(m_pWeightSizer, _(" Weight "));
    SetText(m_pWeightLabel, _("Weight:"));
    weightunits::Relabel(m_pWeightUnitChoice);
    LayOut(m_pWeightSizer);
    SetBoxText(m_pOptionalFieldsSizer, _(" Optional Fields "));
    SetText(m_pOption1Label, _("Label Option 1:"));
    SetText(m_pOption1ValuesLabel, _("Values:"));
    SetText(m_pOption2Label, _("Label Option 2:"));
    SetText(m_pOption2ValuesLabel, _("Values:"));
    LayOut(m_pOptionalFieldsSizer);
    SetBoxText(m_pQuantitiesSizer, _(" Quantities "));
    SetText(m_pDefaultQuantityRadio, _("Use default quantity:"));
    SetText(m_pQuantityRangeRadio, _("Use quantity range:"));
    SetText(m_pQuantityToLabel, _("to"));
    SetText(m_pBuyerChoosesRadio, _("Let buyer choose quantity"));
    LayOut(m_pQuantitiesSizer);
    if (m_pMoreOptionsWindow) m_pMoreOptionsWindow->Layout();
    return true;
}

bool CInterfaz::ChangeItemListLanguage() {
    if (m_pCategoriesCollection) m_pCategoriesCollection->ChangeLanguage();
    // The placeholders of a multiple selection are texts too.
    if (CCore* core = CCore::GetInstance())
        if (core->IsInitialized()) core->SetProductProperties();
    return true;
}

}  // namespace vostrell

// Views, search, product navigation, item commands and the pop-up menus:
// what the owner sees of the catalogue, how they move through it, and the
// commands that add, delete, rename, collapse, feature, publish and move
// products and groups. The states of these commands follow the selection on
// every surface that carries them (ProductCommandStates decides them).
#include "mainframe/Interfaz.h"

#include "controls/ControlSwitch.h"
#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/ItemsGrid.h"
#include "dialogs/WarningDialog.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "mainframe/FrameMenus.h"
#include "mainframe/ProductCommandStates.h"
#include "model/CategoriesManager.h"
#include "model/ProductNames.h"
#include "model/Core.h"
#include "model/ProductManager.h"
#include "settings/ConfigVLO.h"
#include "views/CategoriesCollection.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interfaz\\InterfazItemCommands";

enum ItemPage { kProductListPage = 0, kProductDetailPage = 1, kItemGridPage = 2 };
enum Direction { kFirst = 0, kPrevious = 1, kNext = 2, kLast = 3 };
const int kArrowMenuIds[] = {ID_MENU_FIRST_PRODUCT, ID_MENU_PREVIOUS_PRODUCT, ID_MENU_NEXT_PRODUCT,
                             ID_MENU_LAST_PRODUCT};
// The search field that lists the products shown on the shop's homepage;
// it needs no text.
const int kMainPageProductsField = 6;
const int kFirstMoveToCategoryId = 102;

void EnableMenuItem(wxMenuBar* bar, int id, bool enable) {
    if (bar && bar->FindItem(id)) bar->Enable(id, enable);
}
void EnableMenuItem(wxMenu* menu, int id, bool enable) {
    if (menu && menu->FindItem(id)) menu->Enable(id, enable);
}

int PageOf(wxBookCtrlBase* notebook) {
    const int page = notebook ? notebook->GetSelection() : wxNOT_FOUND;
    return page == wxNOT_FOUND ? 0 : page;
}

// The grid shows every product: while it is the page shown, it follows
// each change of the catalogue.
void RefreshItemGrid(CInterfaz& frame) {
    if (frame.m_pItemsGrid && PageOf(frame.m_pItemNotebook) == kItemGridPage) frame.m_pItemsGrid->UpdateGrid();
}

// Exactly one product selected: its group and id.
bool SingleSelectedProduct(int32_t& categoryId, int32_t& productId) {
    CProductManager* products = CProductManager::GetInstance();
    int32_t count = 0;
    return products && products->GetNumSelectedProducts(count) >= 0 && count == 1 &&
           products->GetTheSelectedProduct(categoryId, productId) >= 0;
}

// The undo records of one command make one step, named by the two texts,
// unless the command runs inside a step that is already open.
class OneUndoStep {
public:
    OneUndoStep(const StepName& undoDescription, const StepName& redoDescription) {
        bool open = false;
        if (CUndoRedoManager::GetInstance()->IsEnabledGroupActions(open) >= 0 && !open)
            m_began = CProductManager::GetInstance()->BeginGroupActions(undoDescription, redoDescription) >= 0;
    }
    ~OneUndoStep() {
        if (m_began) CProductManager::GetInstance()->EndGroupActions();
    }
    OneUndoStep(const OneUndoStep&) = delete;
    OneUndoStep& operator=(const OneUndoStep&) = delete;

private:
    bool m_began = false;
};

// The program's message box over the frame: only an OK button, or Yes and
// No (the questions that delete: No has the focus, so that Enter by habit
// keeps). Returns the answer.
int ShowWarning(wxWindow* parent, const wxString& caption, const wxBitmap& picture, const wxString& message,
                bool withNo) {
    WarningDialog dialog(parent, wxID_ANY, caption, wxSize(-1, 500));
    if (picture.IsOk()) dialog.SetWarningBitmap(picture);
    dialog.ShowNoButton(withNo);
    dialog.FocusNoFirst(withNo);
    dialog.ShowCancelButton(false);
    if (!withNo && dialog.m_yesButton) dialog.m_yesButton->SetLabel(_("OK"));
    dialog.SetMessage(message);
    return dialog.ShowModal();
}

// Takes a pop-up item out and puts it back at its place with a new label
// and picture, so that the toolkit draws the new picture.
void ReplaceMenuItem(wxMenu* menu, int id, size_t position, const wxString& label, const wxBitmap& picture) {
    wxMenuItem* item = menu ? menu->Remove(id) : nullptr;
    if (!item) return;
    item->SetItemLabel(label);
    item->SetBitmap(picture);
    menu->Insert(std::min(position, menu->GetMenuItemCount()), item);
}

// A group's label as a menu item shows it: '&' is no mnemonic there.
wxString MenuLabel(const wxString& text) {
    wxString label = text;
    label.Replace(wxT("&"), wxT("&&"));
    return label;
}

}  // namespace

// ---- The two views and the notebooks ------------------------------------------------

namespace {

// The command states of the view the switch shows: in the pages view every
// product command, the notebook commands and the arrow menu items are off.
void SetUpViewCommands(CInterfaz& frame) {
    if (frame.m_pViewSwitch && frame.m_pViewSwitch->GetState()) {
        frame.ApplyProductCommandStates(ProductCommandStates());
        for (int id : kArrowMenuIds) EnableMenuItem(frame.m_pMenuBar, id, false);
        return;
    }
    frame.SetUpInterfaceForChangePage();
}

}  // namespace

bool CInterfaz::ShowSelectedView() {
    VTRACE_SCOPE(kSource, L"CInterfaz::ShowSelectedView");
    ShowViewMode(!m_pViewSwitch || !m_pViewSwitch->GetState());
    for (wxPanel* bar : {m_pPagesBarPanel, m_pSearchBarPanel})
        if (bar) bar->Layout();
    SetUpViewCommands(*this);
    VTRACE_RETURN(true);
}

void CInterfaz::SetUpInterfaceForChangePage() {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetUpInterfaceForChangePage");
    ApplyProductCommandStates(
        DecideProductCommandStates(ReadCatalogueSelection(PageOf(m_pItemNotebook), PageOf(m_pPropertiesNotebook))));
    SetUpArrows();
    VTRACE_RETURN_VOID();
}

void CInterfaz::ApplyProductCommandStates(const ProductCommandStates& states) {
    SetAddDeleteStates(states.addProduct ? 1 : 2, states.erase ? 1 : 2, states.addCategory ? 1 : 2);
    const std::pair<int, bool> menuItems[] = {{ID_MENU_COPY_PRODUCT, states.copy},
                                              {ID_MENU_PASTE_PRODUCT, states.paste},
                                              {ID_MENU_PRODUCT_LIST, states.productList},
                                              {ID_MENU_PRODUCT_DETAIL, states.productDetail},
                                              {ID_MENU_BASIC_INFO, states.basicInfo},
                                              {ID_MENU_MORE_OPTIONS, states.moreOptions}};
    for (const auto& item : menuItems) EnableMenuItem(m_pMenuBar, item.first, item.second);
}

bool CInterfaz::SetUpInterface() {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetUpInterface");
    SetUpViewCommands(*this);
    bool undo = false, redo = false;
    if (CUndoRedoManager::GetInstance()->GetUndoRedoState(undo, redo) >= 0) EnableUndoRedo(undo, redo);
    // An undo may bring products back or take them away.
    RefreshItemGrid(*this);
    VTRACE_RETURN(true);
}

void CInterfaz::OnSwapViewMenu(wxCommandEvent&) {
    if (m_pViewSwitch) m_pViewSwitch->Switch();
}

void CInterfaz::OnMinimalMenu(wxCommandEvent&) {
    if (m_pItemNotebook && m_pItemNotebook->GetPageCount() > kProductListPage)
        m_pItemNotebook->SetSelection(kProductListPage);
}

void CInterfaz::OnDetailMenu(wxCommandEvent&) {
    // The page guard decides whether the page may open and fills it.
    if (m_pItemNotebook && m_pItemNotebook->GetPageCount() > kProductDetailPage)
        m_pItemNotebook->SetSelection(kProductDetailPage);
}

void CInterfaz::OnBasicInfo(wxCommandEvent&) {
    if (m_pPropertiesNotebook && m_pPropertiesNotebook->GetPageCount() > 0) m_pPropertiesNotebook->SetSelection(0);
}

void CInterfaz::OnMoreOptions(wxCommandEvent&) {
    if (m_pPropertiesNotebook && m_pPropertiesNotebook->GetPageCount() > 1) m_pPropertiesNotebook->SetSelection(1);
}

void CInterfaz::OnPageChanging(wxBookCtrlEvent& event) {
    const int leaving = event.GetOldSelection();
    const int entering = event.GetSelection();
    CProductManager* products = CProductManager::GetInstance();
    // While the frame builds its notebooks, pages come and go without the
    // owner: the detail page stays closed and the commands keep their states.
    if (m_bFirstSkinSetup) {
        if (entering == kProductDetailPage) event.Veto();
        return;
    }
    if (entering == kProductDetailPage) {
        // The detail page shows one product: with none or several selected
        // it stays closed, however it was asked for.
        int32_t categoryId = -1, productId = -1;
        if (!SingleSelectedProduct(categoryId, productId)) {
            event.Veto();
            wxBitmap alert;
            GetSkinImage(wxT("Alert.png"), alert);
            ShowWarning(this, _("Warning"), alert,
                        wxT("\n") + _("You must select a product to view the Product Detail tab."), false);
            return;
        }
        CCore* core = CCore::GetInstance();
        if (!core || core->SetProductDetail() < 0) {
            VTRACE_LOG(kSource, L"CInterfaz::OnPageChanging", TS_ERROR,
                       wxT("Calling to the method CCore::SetProductDetail"));
            return;
        }
        SetAddDeleteStates(0, 0, 2);
        EnableMenuItem(m_pMenuBar, ID_MENU_COPY_PRODUCT, false);
        EnableMenuItem(m_pMenuBar, ID_MENU_PASTE_PRODUCT, false);
        EnableMenuItem(m_pBackgroundPopupMenu, ID_POPUP_PASTE_PRODUCT, false);
        EnableMenuItem(m_pMenuBar, ID_MENU_PRODUCT_LIST, true);
        EnableMenuItem(m_pMenuBar, ID_MENU_PRODUCT_DETAIL, false);
        SetUpArrows();
        return;
    }
    if (leaving == kProductDetailPage && products) {
        EnableMenuItem(m_pMenuBar, ID_MENU_COPY_PRODUCT, true);
        int32_t copiedId = -1;
        bool copiedBlank = false;
        if (products->GetTheCopiedProduct(copiedId, copiedBlank) >= 0) {
            bool paste = true;
            if (copiedBlank) {
                int32_t highlighted = -1, blank = 0;
                paste = CCategoriesManager::GetInstance()->GetTheHighLightCategory(highlighted) >= 0 &&
                        products->GetEmptyProductSize(highlighted, blank) >= 0 && blank == 0;
            }
            EnableMenuItem(m_pMenuBar, ID_MENU_PASTE_PRODUCT, paste);
            EnableMenuItem(m_pBackgroundPopupMenu, ID_POPUP_PASTE_PRODUCT, paste);
        }
        int32_t blankGroups = 0;
        if (!ConfigVLO::GetInstance()->IsAutogenerationEnabled() &&
            CCategoriesManager::GetInstance()->GetEmptyCategorySize(blankGroups) >= 0 && blankGroups == 0)
            SetAddDeleteStates(0, 0, 1);
    }
    // Between the list, the detail and the grid: the menu item of the
    // list is on away from it, the detail's on the list only.
    if (leaving == kProductDetailPage || leaving == kItemGridPage || entering == kItemGridPage) {
        int32_t categoryId = -1, productId = -1;
        EnableMenuItem(m_pMenuBar, ID_MENU_PRODUCT_LIST, entering != kProductListPage);
        EnableMenuItem(m_pMenuBar, ID_MENU_PRODUCT_DETAIL,
                       entering == kProductListPage && SingleSelectedProduct(categoryId, productId));
    }
    if (entering == kItemGridPage && m_pItemsGrid) m_pItemsGrid->UpdateGrid();
}

void CInterfaz::OnPropertiesPageChanging(wxBookCtrlEvent& event) {
    // The menu item of the page being shown is the disabled one; the pages
    // the frame adds while it builds the notebook leave the items alone.
    if (m_bFirstSkinSetup) return;
    // The More Options page is built as it is first turned to (a click on
    // its tab, its menu item).
    if (m_pPropertiesNotebook && event.GetSelection() >= 0 &&
        size_t(event.GetSelection()) < m_pPropertiesNotebook->GetPageCount() &&
        m_pPropertiesNotebook->GetPage(size_t(event.GetSelection())) == m_pMoreOptionsWindow)
        MoreOptionsPage();
    const bool leavingBasicInfo = event.GetOldSelection() == 0;
    EnableMenuItem(m_pMenuBar, ID_MENU_BASIC_INFO, leavingBasicInfo);
    EnableMenuItem(m_pMenuBar, ID_MENU_MORE_OPTIONS, !leavingBasicInfo);
}

// ---- Search -----------------------------------------------------------------------------

void CInterfaz::OnSearchTextKey(void* frame, const wxString&) {
    auto* self = static_cast<CInterfaz*>(frame);
    if (!self) return;
    // The results are shown in the list: typing turns back to it.
    if (PageOf(self->m_pItemNotebook) == kProductDetailPage) {
        wxCommandEvent event(wxEVT_MENU, ID_MENU_PRODUCT_LIST);
        self->OnMinimalMenu(event);
        if (self->m_pSearchText) {
            // GTK selects a field's whole text when it takes the focus: the
            // next key would replace what was typed.
            self->m_pSearchText->SetFocus();
            self->m_pSearchText->SetInsertionPointEnd();
        }
    }
    self->RunSearch();
}

void CInterfaz::OnSearchFieldChoice(wxCommandEvent&) { RunSearch(); }

void CInterfaz::RunSearch() {
    if (!m_pSearchInChoice || !m_pSearchText) return;
    // The placeholder is no text to search for.
    wxString text = m_pSearchText->GetRealValue();
    const int field = m_pSearchInChoice->GetSelection();
    if (field == kMainPageProductsField) {
        m_pSearchText->ChangeValue(wxEmptyString);
        m_pSearchText->Disable();
        text.clear();
    } else {
        m_pSearchText->Enable();
        if (text.empty()) {
            if (m_pClearSearchButton) m_pClearSearchButton->Disable();
            if (m_pCategoriesCollection) m_pCategoriesCollection->ShowAllCategories();
            SetUpArrows();
            return;
        }
    }
    if (m_pClearSearchButton) m_pClearSearchButton->Enable();
    ProductSearchResults results;
    CProductManager::GetInstance()->SearchProducts(text, field < 0 ? 0 : field, results, false);
    if (m_pCategoriesCollection) m_pCategoriesCollection->FilterProducts(results);
    SetUpArrows();
}

void CInterfaz::OnClearSearch(wxCommandEvent&) {
    if (m_pClearSearchButton) m_pClearSearchButton->Disable();
    if (m_pSearchText) m_pSearchText->ChangeValue(wxEmptyString);
    if (m_pSearchInChoice && m_pSearchInChoice->GetSelection() == kMainPageProductsField) {
        m_pSearchInChoice->SetSelection(0);
        if (m_pSearchText) m_pSearchText->Enable();
    }
    if (m_pCategoriesCollection) m_pCategoriesCollection->ShowAllCategories();
    SetUpArrows();
}

// ---- The arrows and the counter ---------------------------------------------------------

void CInterfaz::OnFirstProduct(wxCommandEvent&) { ArrowDown(kFirst); }
void CInterfaz::OnPreviousProduct(wxCommandEvent&) { ArrowDown(kPrevious); }
void CInterfaz::OnNextProduct(wxCommandEvent&) { ArrowDown(kNext); }
void CInterfaz::OnLastProduct(wxCommandEvent&) { ArrowDown(kLast); }

void CInterfaz::ArrowDown(int direction) {
    VTRACE_SCOPE(kSource, L"CInterfaz::ArrowDown");
    CProductManager* products = CProductManager::GetInstance();
    int32_t categoryId = -1, productId = -1;
    if (!SingleSelectedProduct(categoryId, productId)) {
        VTRACE_WRITE(TS_ERROR, wxT("CInterfaz::ArrowDown -> There is no single product selected"));
        VTRACE_RETURN_VOID();
    }
    int32_t target = -1;
    bool end = false;
    switch (direction) {
        case kFirst:
            products->GetFirstProductId(categoryId, target);
            break;
        case kPrevious:
            products->GetPrevProductId(categoryId, productId, target, end);
            break;
        case kNext:
            products->GetNextProductId(categoryId, productId, target, end);
            break;
        case kLast:
            products->GetLastProductId(categoryId, target);
            break;
        default:
            break;
    }
    if (target < 0 || target == productId) VTRACE_RETURN_VOID();
    SetUpArrows(categoryId, target);
    // Moving to a product is one step for undo, as a click on it is.
    products->SelectProductBeginActions(categoryId, target);
    if (m_pCategoriesCollection) {
        m_pCategoriesCollection->UnActivateAllProducts();
        m_pCategoriesCollection->ActivateProduct(categoryId, target);
    }
    products->AddSelectedProduct(categoryId, target);
    products->SelectProductEndActions();
    if (PageOf(m_pItemNotebook) == kProductDetailPage) {
        CCore* core = CCore::GetInstance();
        if (!core || core->SetProductDetail() < 0) {
            VTRACE_WRITE(TS_ERROR, wxT("Calling to the method CCore::SetProductDetail"));
            VTRACE_RETURN_VOID();
        }
    }
    if (ConfigVLO::GetInstance()->IsAutogenerationEnabled()) {
        // The program's own blank product can be neither copied nor deleted.
        ProductData product;
        const bool blank = products->GetProduct(categoryId, target, product) >= 0 && IsBlankProduct(product);
        EnableMenuItem(m_pMenuBar, ID_MENU_COPY_PRODUCT, !blank);
        SetAddDeleteStates(0, blank ? 2 : 1, 0);
    }
    VTRACE_RETURN_VOID();
}

void CInterfaz::ShowSelectionInDetail() {
    VTRACE_SCOPE(kSource, L"CInterfaz::ShowSelectionInDetail");
    if (PageOf(m_pItemNotebook) != kProductDetailPage) VTRACE_RETURN_VOID();
    int32_t categoryId = -1, productId = -1;
    if (!SingleSelectedProduct(categoryId, productId)) {
        // The page shows one product or none at all.
        wxCommandEvent event(wxEVT_MENU, ID_MENU_PRODUCT_LIST);
        OnMinimalMenu(event);
        VTRACE_RETURN_VOID();
    }
    // The view keeps up with its own product's changes; only another
    // product is shown anew (which would also start its description over).
    if (DetailShows(categoryId, productId)) VTRACE_RETURN_VOID();
    CCore* core = CCore::GetInstance();
    if (!core || core->SetProductDetail() < 0)
        VTRACE_WRITE(TS_ERROR, wxT("Calling to the method CCore::SetProductDetail"));
    VTRACE_RETURN_VOID();
}

void CInterfaz::EnableArrow(int direction, bool enable) {
    wxBitmapButton* const buttons[] = {m_pFirstButton, m_pPrevButton, m_pNextButton, m_pLastButton};
    if (direction < kFirst || direction > kLast) return;
    if (buttons[direction]) buttons[direction]->Enable(enable);
    EnableMenuItem(m_pMenuBar, kArrowMenuIds[direction], enable);
}

bool CInterfaz::SetUpArrows() {
    int32_t categoryId = -1, productId = -1;
    if (SingleSelectedProduct(categoryId, productId))
        SetUpArrows(categoryId, productId);
    else
        DisableAllArrows();
    return true;
}

void CInterfaz::SetUpArrows(int32_t categoryId, int32_t productId) {
    CProductManager* products = CProductManager::GetInstance();
    int32_t nextId = -1, previousId = -1, position = 0, shown = 0;
    bool last = true, first = true;
    if (!products || products->GetProductPosition(categoryId, productId, position) < 0) {
        DisableAllArrows();
        return;
    }
    products->GetNextProductId(categoryId, productId, nextId, last);
    products->GetPrevProductId(categoryId, productId, previousId, first);
    products->GetShowedProductAmount(categoryId, shown);
    const bool forward = !(nextId == -1 && last), backward = !(previousId == -1 && first);
    EnableArrow(kNext, forward);
    EnableArrow(kLast, forward);
    EnableArrow(kPrevious, backward);
    EnableArrow(kFirst, backward);
    if (m_pCounterLabel) {
        m_pCounterLabel->Enable();
        m_pCounterLabel->SetLabel(ArrowCounterText(position, shown));
    }
}

void CInterfaz::DisableAllArrows() {
    for (int direction = kFirst; direction <= kLast; ++direction) EnableArrow(direction, false);
    if (m_pCounterLabel) {
        m_pCounterLabel->SetLabel(ArrowCounterText(0, 0));
        m_pCounterLabel->Disable();
    }
}

// ---- Adding and deleting --------------------------------------------------------------

namespace {

// The notice after a blank product was added, unless the owner turned it
// off; its box turns it off. It comes up as the owner starts typing the new
// product's title: a character typed on its button is no answer but text for
// the title, so it closes the notice and is given back (Enter, Escape and a
// click answer it; Space ticks its box when the box has the focus). Returns
// what was typed there.
wxString ShowBlankProductNotice(wxWindow* parent, const wxBitmap& picture) {
    ConfigVLO* config = ConfigVLO::GetInstance();
    if (!config->GetAddItemWarning()) return wxString();
    WarningDialog dialog(parent, wxID_ANY, _("Attention"), wxSize(-1, 500));
    wxString typed;
    if (dialog.m_yesButton)
        dialog.m_yesButton->Bind(wxEVT_CHAR, [&dialog, &typed](wxKeyEvent& key) {
            const wxChar c = key.GetUnicodeKey();
            if (c < 32 || c == 127 || key.ControlDown() || key.AltDown() || !dialog.IsModal()) {
                key.Skip();
                return;
            }
            typed += c;
            dialog.EndModal(wxYES);
        });
    if (picture.IsOk()) dialog.SetWarningBitmap(picture);
    dialog.ShowDontShowAgain(true);
    dialog.ShowNoButton(false);
    dialog.ShowCancelButton(false);
    if (dialog.m_yesButton) dialog.m_yesButton->SetLabel(_("OK"));
    dialog.SetMessage(_("You have just added a blank product to your catalogue. The tool \"Add Product\" \nstays "
                        "unavailable until the new product has a title and a price."));
    dialog.ShowModal();
    config->SetAddItemWarning(!(dialog.m_dontShowAgain && dialog.m_dontShowAgain->GetValue()));
    return typed;
}

// A group can take a new blank product: the owner adds products and the
// group holds no blank one yet.
bool CanAddBlankProduct(int32_t categoryId) {
    if (categoryId < 0 || ConfigVLO::GetInstance()->IsAutogenerationEnabled()) return false;
    int32_t blank = 0;
    CProductManager::GetInstance()->GetEmptyProductSize(categoryId, blank);
    return blank == 0;
}

}  // namespace

void CInterfaz::SelectAddedProduct(int32_t categoryId, int32_t productId) {
    // The new product alone is selected, as a click on it selects it: what
    // the owner types next goes into it, and the commands follow its state.
    CCategoriesCollection::OnSelectProduct(m_pCategoriesCollection, categoryId, productId, 0);
    // The owner sees it and types its title: a product added to a group
    // low in the list is scrolled into view, and the title takes the focus.
    if (m_pCategoriesCollection) m_pCategoriesCollection->ScrollProductIntoView(categoryId, productId);
    if (m_pPropertiesNotebook && m_pPropertiesNotebook->GetSelection() != 0) {
        wxCommandEvent basic(wxEVT_MENU, ID_MENU_BASIC_INFO);
        ProcessWindowEvent(basic);
    }
    if (m_pTitleText && m_pTitleText->IsShownOnScreen()) m_pTitleText->SetFocus();
}

void CInterfaz::TypeIntoNewTitle(const wxString& typed) {
    if (!m_pTitleText || !m_pTitleText->IsShownOnScreen() || !m_pTitleText->IsEnabled()) return;
    // Back from the notice the title has the keys again, with the caret
    // after what it holds: a focus given anew would select it all, and the
    // next key would replace it. Without a window manager nobody gives the
    // frame the keyboard back when the notice goes.
    if (!IsActive()) Raise();
    if (wxWindow::FindFocus() != m_pTitleText) m_pTitleText->SetFocus();
    if (m_pTitleText->TypingReplacesValue()) {
        // A Space that only closed the notice begins no title.
        const wxString title = wxString(typed).Trim(false);
        if (!title.empty()) m_pTitleText->SetValue(title);
    } else if (!typed.empty()) {
        m_pTitleText->WriteText(typed);
    }
    m_pTitleText->SetInsertionPointEnd();
}

void CInterfaz::OnAddProductTool(wxCommandEvent&) {
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    int32_t target = -1;
    if (categories->GetTheSelectedCategory(target) < 0 && categories->GetTheHighLightCategory(target) < 0) return;
    if (!CanAddBlankProduct(target) || !m_pCategoriesCollection) return;
    if (PageOf(m_pItemNotebook) == kProductDetailPage) {
        wxCommandEvent event(wxEVT_MENU, ID_MENU_PRODUCT_LIST);
        OnMinimalMenu(event);
    }
    int32_t productId = -1;
    if (m_pCategoriesCollection->AddProduct(target, productId) < 0) return;
    SelectAddedProduct(target, productId);
    RefreshItemGrid(*this);
    wxBitmap info;
    GetSkinImage(wxT("Info.png"), info);
    TypeIntoNewTitle(ShowBlankProductNotice(this, info));
}

void CInterfaz::OnPopupAddProduct(wxCommandEvent&) {
    if (!CanAddBlankProduct(m_nPopupCategoryId) || !m_pCategoriesCollection) return;
    int32_t productId = -1;
    // Only a product that is there is announced.
    if (m_pCategoriesCollection->AddProduct(m_nPopupCategoryId, productId) < 0) return;
    SelectAddedProduct(m_nPopupCategoryId, productId);
    TypeIntoNewTitle(ShowBlankProductNotice(this, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)));
}

void CInterfaz::OnAddCategoryTool(wxCommandEvent&) {
    if (ConfigVLO::GetInstance()->IsAutogenerationEnabled() || !m_pCategoriesCollection) return;
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    int32_t blank = 0;
    if (categories->GetEmptyCategorySize(blank) >= 0 && blank != 0) return;
    wxString label;
    categories->GetNextDefaultName(label);
    m_pCategoriesCollection->AddCategory(label, true);
}

namespace {

// Deletes a group with its products (one undo step of the catalogue's own),
// after the owner said Yes. True when the group is gone.
bool DeleteGroupAfterYes(CInterfaz& frame, CCategoriesCollection* items, int32_t categoryId,
                         const wxBitmap& picture) {
    if (ShowWarning(&frame, _("Warning"), picture,
                    wxT("\n") + _("Are you sure you want to delete the group and all its items?"), true) != wxYES)
        return false;
    return items && items->DelCategory(categoryId) >= 0;
}

}  // namespace

void CInterfaz::OnEraseTool(wxCommandEvent&) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnEraseTool");
    CProductManager* products = CProductManager::GetInstance();
    wxBitmap alert;
    GetSkinImage(wxT("Alert.png"), alert);
    int32_t categoryId = -1;
    if (CCategoriesManager::GetInstance()->GetTheSelectedCategory(categoryId) >= 0) {
        if (DeleteGroupAfterYes(*this, m_pCategoriesCollection, categoryId, alert)) SetAddDeleteStates(2, 2, 0);
        SetUpArrows();
        RefreshItemGrid(*this);
        VTRACE_RETURN_VOID();
    }
    if (ShowWarning(this, _("Warning"), alert, _("Are you sure you want to delete this item?"), true) != wxYES)
        VTRACE_RETURN_VOID();
    int32_t count = 0;
    if (products->GetNumSelectedProducts(count) < 0) {
        VTRACE_WRITE(TS_ERROR,
                     wxT("CInterfaz::OnEraseTool -> Calling to the method CProductManager::GetNumSelectedProducts"));
        VTRACE_RETURN_VOID();
    }
    if (count == 0 || !m_pCategoriesCollection) VTRACE_RETURN_VOID();
    if (PageOf(m_pItemNotebook) == kProductDetailPage) {
        wxCommandEvent event(wxEVT_MENU, ID_MENU_PRODUCT_LIST);
        OnMinimalMenu(event);
    }
    {
        // However many products and groups, the deletion is one step.
        // Named after the first product deleted.
        ProductData first;
        ProductIdsByCategory selection;
        products->GetSelectedProducts(selection);
        for (const auto& group : selection)
            if (!group.second.empty() && products->GetProduct(group.first, group.second.front(), first) >= 0) break;
        OneUndoStep step(StepText("Add product \"") + ProductStepName(first) + StepText("\""),
                         StepText("Delete product \"") + ProductStepName(first) + StepText("\""));
        m_pCategoriesCollection->EraseProducts();
    }
    SetAddDeleteStates(0, 2, 0);
    EnableMenuItem(m_pMenuBar, ID_MENU_COPY_PRODUCT, false);

    int32_t highlighted = -1, blank = 0;
    const bool haveHighlight = CCategoriesManager::GetInstance()->GetTheHighLightCategory(highlighted) >= 0 &&
                               products->GetEmptyProductSize(highlighted, blank) >= 0;
    if (haveHighlight && !ConfigVLO::GetInstance()->IsAutogenerationEnabled())
        SetAddDeleteStates(blank == 0 ? 1 : 2, 0, 0);
    int32_t copiedId = -1;
    bool copiedBlank = false;
    if (products->GetTheCopiedProduct(copiedId, copiedBlank) < 0) {
        EnableMenuItem(m_pMenuBar, ID_MENU_PASTE_PRODUCT, false);
        EnableMenuItem(m_pBackgroundPopupMenu, ID_POPUP_PASTE_PRODUCT, false);
    } else if (copiedBlank) {
        const bool paste = haveHighlight && blank == 0;
        EnableMenuItem(m_pMenuBar, ID_MENU_PASTE_PRODUCT, paste);
        EnableMenuItem(m_pBackgroundPopupMenu, ID_POPUP_PASTE_PRODUCT, paste);
    }
    SetUpArrows();
    RefreshItemGrid(*this);
    VTRACE_RETURN_VOID();
}

void CInterfaz::OnPopupDeleteCategory(wxCommandEvent&) {
    if (DeleteGroupAfterYes(*this, m_pCategoriesCollection, m_nPopupCategoryId, wxNullBitmap))
        SetAddDeleteStates(0, 2, 0);
    SetUpArrows();
    RefreshItemGrid(*this);
}

void CInterfaz::OnPopupRenameCategory(wxCommandEvent&) {
    if (m_pCategoriesCollection) m_pCategoriesCollection->SelectLabelField(m_nPopupCategoryId);
}

void CInterfaz::OnPopupExpandCategory(wxCommandEvent&) {
    if (m_pCategoriesCollection) m_pCategoriesCollection->CollapseCategory(m_nPopupCategoryId);
}

void CInterfaz::OnPopupCopyProduct(wxCommandEvent&) {
    wxCommandEvent event(wxEVT_MENU, ID_MENU_COPY_PRODUCT);
    OnCopyProduct(event);
}

void CInterfaz::OnPopupShowDetail(wxCommandEvent& event) { OnDetailMenu(event); }

namespace {

// Gives every selected product the opposite of the pop-up product's flag;
// the properties page's box then shows the flag the product has (the owner
// may have declined to change several products).
void TogglePopupProductFlag(int32_t categoryId, int32_t productId,
                            long (CProductManager::*get)(int32_t, int32_t, bool&),
                            long (CProductManager::*setAll)(bool), wxCheckBox* box) {
    CProductManager* products = CProductManager::GetInstance();
    bool flag = false;
    if ((products->*get)(categoryId, productId, flag) < 0) return;
    (products->*setAll)(!flag);
    if (box && (products->*get)(categoryId, productId, flag) >= 0) box->SetValue(flag);
}

}  // namespace

void CInterfaz::OnPopupFeatured(wxCommandEvent&) {
    TogglePopupProductFlag(m_nPopupCategoryId, m_nPopupProductId, &CProductManager::GetStar,
                           &CProductManager::SetStarToAllSelectedProducts, m_pFeaturedCheck);
}

void CInterfaz::OnPopupPublish(wxCommandEvent&) {
    TogglePopupProductFlag(m_nPopupCategoryId, m_nPopupProductId, &CProductManager::GetUpload,
                           &CProductManager::SetUploadToAllSelectedProducts, m_pPublishCheck);
}

void CInterfaz::OnMoveToCategory(wxCommandEvent& event) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnMoveToCategory");
    CProductManager* products = CProductManager::GetInstance();
    int32_t categoryId = -1, productId = -1;
    if (!SingleSelectedProduct(categoryId, productId) || !m_pCategoriesCollection) VTRACE_RETURN_VOID();
    ProductData product;
    if (products->GetProduct(categoryId, productId, product) < 0) VTRACE_RETURN_VOID();
    // The sub-menu lists the other groups in the shop's order.
    const auto targets = MoveTargets(categoryId);
    const int n = event.GetId() - kFirstMoveToCategoryId;
    if (n < 0 || n >= int(targets.size()) || targets[n].first < 0) VTRACE_RETURN_VOID();
    m_pCategoriesCollection->MoveProductToCategory(categoryId, targets[n].first, productId, product);
    SetUpArrows();
    VTRACE_RETURN_VOID();
}

// ---- The pop-up menus ------------------------------------------------------------------

namespace {

// Shows a pop-up menu where the pointer is; -14999 when the toolkit cannot.
void ShowPopup(wxWindow* frame, wxMenu* menu, const wchar_t* operation) {
    if (!menu || !frame->PopupMenu(menu))
        VTRACE_LOG(kSource, operation, TS_ERROR, wxT("The right-click menu can't be popped up"));
}

}  // namespace

void CInterfaz::PopupVLOMenu(int32_t categoryId) {
    m_nPopupCategoryId = categoryId;
    ShowPopup(this, m_pBackgroundPopupMenu, L"CInterfaz::PopupVLOMenu");
}

bool CInterfaz::PrepareCategoryPopup(int32_t categoryId) {
    VTRACE_SCOPE(kSource, L"CInterfaz::PopupVLOMenuForGroups");
    m_nPopupCategoryId = categoryId;
    int32_t state = CATEGORY_EXPANDED;
    CCategoriesManager::GetInstance()->GetExpandCollapse(categoryId, state);
    const bool collapsed = state == CATEGORY_COLLAPSED;
    const wxString picturePath = collapsed ? wxT("StaticImages\\ExpanGroup.png") : wxT("StaticImages\\CollapseGroup.png");
    wxBitmap picture;
    if (!LoadBitmapFromZip(ConfigVLO::GetInstance()->GetDataFilePath(), picturePath, wxBITMAP_TYPE_PNG, picture) ||
        !picture.IsOk())
        VTRACE_RETURN_MSG(false, wxT("Error cargando la imagen: ") + PictureFileName(picturePath));
    ReplaceMenuItem(m_pCategoryPopupMenu, ID_POPUP_EXPAND_CATEGORY, 2,
                    collapsed ? _("Expand Category") : _("Collapse Category"), picture);
    VTRACE_RETURN(true);
}

void CInterfaz::PopupVLOMenuForGroups(int32_t categoryId) {
    if (!m_pCategoryPopupMenu || !PrepareCategoryPopup(categoryId)) return;
    ShowPopup(this, m_pCategoryPopupMenu, L"CInterfaz::PopupVLOMenuForGroups");
}

bool CInterfaz::PrepareProductPopup(int32_t categoryId, int32_t productId) {
    VTRACE_SCOPE(kSource, L"CInterfaz::PopupVLOMenuForProducts");
    m_nPopupCategoryId = categoryId;
    m_nPopupProductId = productId;
    CProductManager* products = CProductManager::GetInstance();
    bool star = false, upload = false;
    products->GetStar(categoryId, productId, star);
    products->GetUpload(categoryId, productId, upload);
    struct FlagItem {
        int id;
        size_t position;
        const wxChar* picture;
        wxString label;
    };
    const FlagItem items[] = {
        {ID_POPUP_FEATURE_PRODUCT, 3, star ? wxT("StarDisabled.png") : wxT("StarEnabled.png"),
         star ? _("Don't Show on Shop Homepage") : _("Show on Shop Homepage")},
        {ID_POPUP_UPLOAD_PRODUCT, 4, upload ? wxT("UploadProductDisabled.png") : wxT("UploadProduct.png"),
         upload ? _("Don't Publish Product") : _("Publish Product")}};
    for (const FlagItem& item : items) {
        wxBitmap picture;
        if (!GetSkinImage(item.picture, picture))
            VTRACE_RETURN_MSG(false, wxT("Error cargando la imagen: ") + wxString(item.picture));
        ReplaceMenuItem(m_pProductPopupMenu, item.id, item.position, item.label, picture);
    }

    // The sub-menu is built anew for the groups there are now.
    for (int i = 0; i < m_nMoveToCategoryItems; ++i)
        Unbind(wxEVT_MENU, &CInterfaz::OnMoveToCategory, this, kFirstMoveToCategoryId + i);
    m_nMoveToCategoryItems = 0;
    if (m_pMoveToCategoryMenu) {
        while (m_pMoveToCategoryMenu->GetMenuItemCount() > 0)
            m_pMoveToCategoryMenu->Destroy(m_pMoveToCategoryMenu->FindItemByPosition(0));
        for (const auto& target : MoveTargets(categoryId)) {
            const int id = kFirstMoveToCategoryId + m_nMoveToCategoryItems++;
            m_pMoveToCategoryMenu->Append(id, MenuLabel(target.second));
            Bind(wxEVT_MENU, &CInterfaz::OnMoveToCategory, this, id);
        }
    }
    VTRACE_RETURN(true);
}

void CInterfaz::PopupVLOMenuForProducts(int32_t categoryId, int32_t productId) {
    if (!m_pProductPopupMenu || !PrepareProductPopup(categoryId, productId)) return;
    ShowPopup(this, m_pProductPopupMenu, L"CInterfaz::PopupVLOMenuForProducts");
}

}  // namespace vostrell

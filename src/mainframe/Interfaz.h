// The program's main window. The model, the project files and the generator
// show their changes through it (it is the frame the core facade hands out),
// and it is the one client of the skin manager: every other window reads its
// skin pictures from here.
//
// The frame is built in one pass: InitMembers, then Create, whose
// CreateControls lays out every window (search bar, pages bar, the products
// and pages splitters with their notebooks and the two product properties
// pages) and ends with Init, which attaches menus, tool bars, views, dialogs
// and the undo/redo manager. The windows belong to their parents; what the
// frame owns besides them is released by the destructor.
#pragma once

#include "controls/SkinManager.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "generator/GeneratorWindow.h"
#include "generator/PublicationWindow.h"
#include "model/MainWindow.h"
#include "project/ProjectWindow.h"
#include "settings/ConfigRecords.h"
#include "views/ItemListFrame.h"
#include "views/ViewsFrame.h"

#include <wx/bitmap.h>
#include <wx/bookctrl.h>
#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <vector>

class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxImageList;
class wxListBox;
class wxMenu;
class wxMenuBar;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxScrolledWindow;
class wxStaticBitmapBase;
class wxStaticBoxSizer;
class wxStaticText;
class wxStatusBar;
class wxTextCtrl;
class wxToolBar;

namespace vostrell {

class CCategoriesCollection;
class CProductDetail;
class CStaticPagesCollection;
class CShopSettings;
class CheckUpdateDialog;
class CControlSwitch;
class CCustomNoteBook;
class CCustomTextCtrl;
class CCustomTimer;
class CGeneralSettings;
class CSkinManager;
class CVLOGaugeDlg;
class HelpDialogs;
class ItemsGrid;
struct ProductCommandStates;
class NoSashSplitterWindow;
class VostrellSplash;

// Window ids of the main frame and its windows. Labels, lines and pictures
// use the toolkit's static id.
enum : int {
    ID_INTERFAZ = 10000,
    ID_INTERFAZ_PRODUCTS_SPLITTER = 10001,
    ID_INTERFAZ_RETAIL_PRICE = 10002,
    ID_INTERFAZ_STATUSBAR = 10003,
    ID_INTERFAZ_ITEM_LIST = 10004,
    ID_INTERFAZ_TITLE = 10005,
    ID_INTERFAZ_MAIN_PANEL = 10006,
    ID_INTERFAZ_BASIC_INFO = 10007,
    ID_INTERFAZ_SHORT_DESCRIPTION = 10008,
    ID_INTERFAZ_PUBLISH_CHECK = 10009,
    ID_INTERFAZ_DEFAULT_QUANTITY = 10011,
    ID_INTERFAZ_DEFAULT_QUANTITY_RADIO = 10012,
    ID_INTERFAZ_TAX_COMBO = 10013,
    ID_INTERFAZ_SHIPPING = 10014,
    ID_INTERFAZ_HANDLING = 10015,
    ID_INTERFAZ_QUANTITY_FROM = 10016,
    ID_INTERFAZ_QUANTITY_TO = 10017,
    ID_INTERFAZ_MORE_OPTIONS = 10018,
    ID_INTERFAZ_PROPERTIES_NOTEBOOK = 10019,
    ID_INTERFAZ_WEIGHT = 10022,
    ID_INTERFAZ_WEIGHT_UNIT = 10023,
    ID_INTERFAZ_QUANTITY_RANGE_RADIO = 10024,
    ID_INTERFAZ_BUYER_CHOOSES_RADIO = 10025,
    ID_INTERFAZ_CUSTOM_QUANTITY_FROM = 10026,
    ID_INTERFAZ_OPTION1_NAME = 10027,
    ID_INTERFAZ_OPTION1_VALUES = 10028,
    ID_INTERFAZ_OPTION2_NAME = 10029,
    ID_INTERFAZ_OPTION2_VALUES = 10030,
    ID_INTERFAZ_CUSTOM_QUANTITY_TO = 10031,
    ID_INTERFAZ_DISCOUNT = 10032,
    ID_INTERFAZ_APPLY_AS_PERCENT = 10033,
    ID_INTERFAZ_YOUR_PRICE = 10034,
    ID_INTERFAZ_PAGES_SPLITTER = 10035,
    ID_INTERFAZ_SEARCH_BAR = 10036,
    ID_INTERFAZ_ITEM_NOTEBOOK = 10037,
    ID_INTERFAZ_SEARCH_TEXT = 10038,
    ID_INTERFAZ_SEARCH_IN = 10039,
    ID_INTERFAZ_CLEAR_SEARCH = 10040,
    ID_INTERFAZ_ITEM_DETAIL = 10041,
    ID_INTERFAZ_FEATURED_CHECK = 10042,
    ID_INTERFAZ_REFERENCE_CODE = 10043,
    ID_INTERFAZ_FIRST_PRODUCT = 10044,
    ID_INTERFAZ_PREVIOUS_PRODUCT = 10045,
    ID_INTERFAZ_NEXT_PRODUCT = 10046,
    ID_INTERFAZ_LAST_PRODUCT = 10047,
    ID_INTERFAZ_APPLY_DEFAULT = 10048,
    ID_INTERFAZ_PAGES_NOTEBOOK = 10049,
    ID_INTERFAZ_PAGE_PROPERTIES_NOTEBOOK = 10050,
    ID_INTERFAZ_PAGES_BAR = 10051,
    ID_INTERFAZ_PAGES_BAR_INNER = 10052,
    ID_INTERFAZ_PAGE_BASIC_INFO = 10053,
    ID_INTERFAZ_PAGES_LIST = 10054,
    ID_INTERFAZ_SEARCH_TOOLBAR = 10055,
    ID_INTERFAZ_PAGE_FILE_NAME = 10056,
    ID_INTERFAZ_PAGE_META_KEYWORDS = 10057,
    ID_INTERFAZ_PAGE_META_DESCRIPTION = 10058,
    ID_INTERFAZ_ITEM_GRID = 10059,
    ID_INTERFAZ_PAGE_MORE_OPTIONS = 10061,
};

// The window record under which the frame's position and size are stored.
constexpr int kInterfazGeometryId = 10007;

// Callbacks of the frame's timers and of the splash window; each takes the
// frame as its data (the auto-save callback does not use it).
void AutoSaveTimerCallback(void* data);
void CloseProgressTimerCallback(void* frame);
void SplashClosedCallback(void* frame);

class CInterfaz : public wxFrame,
                  public ISkinClient,
                  public IMainWindow,
                  public IProjectWindow,
                  public IViewsFrame,
                  public IItemListFrame,
                  public IGeneratorWindow,
                  public IPublicationWindow,
                  public IGeneralSettingsOwner {
    wxDECLARE_EVENT_TABLE();

public:
    CInterfaz();
    CInterfaz(const wxString& title, const wxSize& size);
    ~CInterfaz() override;

    // ---- Construction, layout, geometry -------------------------------

    bool Create(const wxString& title, const wxSize& size);
    void InitMembers();
    // Builds every window of the frame, then runs Init.
    bool CreateControls();
    bool SaveWindowGeometry();
    bool RestoreWindowGeometry();

    // ---- Start-up ---------------------------------------------------------

    bool ShowSplash();
    bool ShowDailyTips(bool startUp);
    // Runs `then` once the display shows the frame (a window manager, where
    // there is one, has framed and mapped it): a window shown before that
    // is stacked under the frame when it comes, out of the owner's reach.
    // Right away when it is shown already.
    void WhenFrameShown(std::function<void()> then);

    // ---- Initialisation -------------------------------------------------

    bool Init();
    bool InitSkinManager();
    bool InitAutoSave();
    bool InitIconApplication();
    bool InitMenuBar();
    bool InitTextControls();
    bool InitPropertiesPanel();
    bool InitSearchBar();
    bool InitNoteBooks();
    bool InitToolBar();
    bool InitItemViews();
    bool InitStaticPages();
    bool InitDialogs();
    bool InitMenuPopUp();
    bool InitMenuPopUpForGroups();
    bool InitMenuPopUpForProducts();

    // Item detail and grid pages, pictures of the properties pages.
    bool InitItemDetailPanel();
    bool CreateItemDetail();
    // The product detail view, built on the first call (the first time a
    // product is shown in it) in the language, skin and currency in force
    // then, with the reference code and undo/redo states it was last given.
    CProductDetail* ProductDetail();
    bool IsProductDetailBuilt() const { return m_pProductDetail != nullptr; }
    bool InitItemGridPanel();
    bool CreateGridPanel();
    bool SetSkinPropertiesPanel();
    bool EnableOptionControls(bool enable);
    bool SetPageListButtons();

    // Menus.
    bool UpdateRecentShopsMenu();
    // Greys Recent Shops while it has no shop to offer.
    void EnableRecentShops();

    // ---- Skins ------------------------------------------------------------

    void SetSkinImages(const SkinImageMap& images) override;
    bool GetSkinImageNames(std::vector<wxString>& names) override;
    bool ChangeSkin(const wxString& skin) override;
    bool SetSkinToolBar();
    bool SetSkinSwitch();
    bool SetSkinSearchBar();
    CSkinManager* GetSkinManager() override;

    // ---- Auto-save --------------------------------------------------------

    void StopAutoSaveTimer() override;
    void StartAutoSaveTimer(int milliseconds) override;

    // ---- Callbacks of controls, views and the undo/redo manager ---------

    // Called by the undo/redo manager after every new action.
    static void OnActionRegistered(void* frame);
    // Called by the view switch after every flip of its state.
    static void OnViewSwitched(void* frame);

    // Change and lost-focus callbacks of the property fields and the search
    // text; the frame is the user data.
    static void OnTitleKey(void* frame, const wxString& text);
    static void OnDescriptionKey(void* frame, const wxString& text);
    static void OnRetailPriceKey(void* frame, const wxString& text);
    static void OnDiscountKey(void* frame, const wxString& text);
    static void OnShippingKey(void* frame, const wxString& text);
    static void OnHandlingKey(void* frame, const wxString& text);
    static void OnWeightKey(void* frame, const wxString& text);
    static void OnOption1Key(void* frame, const wxString& text);
    static void OnOption2Key(void* frame, const wxString& text);
    static void OnDefaultQuantityKey(void* frame, const wxString& text);
    static void OnMinRangeQuantityKey(void* frame, const wxString& text);
    static void OnMaxRangeQuantityKey(void* frame, const wxString& text);
    static void OnRefCodeKey(void* frame, const wxString& text);
    static void OnFileNameKey(void* frame, const wxString& text);
    static void OnMetaKeyKey(void* frame, const wxString& text);
    static void OnMetaDescKey(void* frame, const wxString& text);
    static void OnSearchTextKey(void* frame, const wxString& text);
    static void OnTitleLostFocus(void* frame);
    static void OnDescriptionLostFocus(void* frame);
    static void OnRetailPriceLostFocus(void* frame);
    static void OnDiscountLostFocus(void* frame);
    static void OnRefCodeLostFocus(void* frame);
    static void OnShippingLostFocus(void* frame);
    static void OnHandlingLostFocus(void* frame);
    static void OnWeightLostFocus(void* frame);
    static void OnDefaultQuantityLostFocus(void* frame);
    static void OnMinRangeQuantityLostFocus(void* frame);
    static void OnMaxRangeQuantityLostFocus(void* frame);

    // ---- Window event handlers ------------------------------------------

    void OnItemListSize(wxSizeEvent& event);
    void OnItemDetailSize(wxSizeEvent& event);
    // The event table (InterfazEvents.cpp) routes every menu item, tool,
    // pop-up entry and panel control to one of these; the comment of each
    // group names the file that defines it.

    // Small menu commands (InterfazToolBar.cpp).
    void OnExit(wxCommandEvent& event);
    void OnAddProductMenu(wxCommandEvent& event);
    void OnAddCategoryMenu(wxCommandEvent& event);
    void OnDeleteMenu(wxCommandEvent& event);
    void OnDeleteKey(wxCommandEvent& event);
    // Selects a product the owner has just added, alone.
    void SelectAddedProduct(int32_t categoryId, int32_t productId);
    // After the notice of a product just added: the title has the keys,
    // with what was typed while the notice was up.
    void TypeIntoNewTitle(const wxString& typed);
    // A menu's key pressed in a text field runs the menu's command before
    // the field can take the key as one of its own.
    void OnCharHook(wxKeyEvent& event);
    // A paste cut at a field's character limit is told.
    void OnFieldTextCut(wxCommandEvent& event);
    // The grey hints of the title and short description, in the language of now.
    void ShowTextHints();
    // The delete command is on: products view, and its menu item enabled
    // (the item follows the product command states).
    bool IsDeleteCommandEnabled() const;
    void OnCopyProduct(wxCommandEvent& event);
    void OnPasteProduct(wxCommandEvent& event);
    void OnOpenTool(wxCommandEvent& event);

    // File, publish, preview, export, undo and redo (InterfazFileCommands.cpp,
    // InterfazPublishCommands.cpp, InterfazUndoCommands.cpp).
    void OnNewProject(wxCommandEvent& event);
    void OnOpenProject(wxCommandEvent& event);
    void OnSaveProject(wxCommandEvent& event);
    void OnSaveProjectAs(wxCommandEvent& event);
    void OnRecentProject(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnPublish(wxCommandEvent& event);
    void OnPreview(wxCommandEvent& event);
    void OnExportPHP(wxCommandEvent& event);
    void OnExportToXLS(wxCommandEvent& event);
    void OnUndoMenu(wxCommandEvent& event);
    void OnRedoMenu(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnToolBarEnter(wxCommandEvent& event);
    // The pointer's way over the main tool bar: the toolkit reports no
    // entering or leaving of a disabled tool, so the Undo and Redo tools'
    // hover text follows the pointer's motion too, and goes when the
    // pointer leaves the bar.
    void OnToolBarMotion(wxMouseEvent& event);
    void OnToolBarLeave(wxMouseEvent& event);
    // Empties the status bar while it shows the next-step text.
    void ClearNextStepStatus();
    // The save question before the open shop is replaced or the window
    // closes: wxYES (saved), wxNO or wxCANCEL (stop; also when the save
    // failed or its chooser was cancelled). Only asked when the shop changed
    // since it was saved, loaded or created (wxNO otherwise); while silenced,
    // the answer given with "Don't show this message again" stands.
    int AskSaveProject();
    // The save question's answer once the shop was saved: wxYES.
    int SavedWhenAsked();
    // The open shop is about to be replaced (by the shop `opening`, when one
    // is opened) or closed after the question. Its auto-saved copies go only
    // when it was unchanged or its owner answered No to the question shown.
    void LeaveCurrentProject(const wxString& opening = wxString());
    // Save under the shop's file (Save As when it has none); true when saved.
    bool SaveCurrentProject();
    bool SaveCurrentProjectAs();
    // After a save under path: the projects folder, the recent shops, the
    // progress dialog's closing.
    bool RecordSavedProject(const wxString& path);
    // Loads a shop with the progress dialog; on failure an empty shop and
    // the error box with the picture and caption given.
    bool LoadShop(const wxString& path, const wxString& title, const wxString& picture, const wxString& caption);
    // After a load: the pages whose file name the model had to replace.
    void TellReplacedPageFileNames();
    // After a load (also the one at start-up): the shop's theme when it is
    // not installed.
    void TellMissingTheme();
    // After every opening of a shop (at start-up, Open, Recent Shops, a
    // copy offered after a crash): what the owner must hear of other runs
    // before working in it. The one step every opening path takes.
    void TellOpenedShop();
    // After a load (also the one at start-up): the other runs of the
    // program that have the same shop open, and since when.
    void TellShopOpenElsewhere();
    // After a load (also the one at start-up) of a shop file with more
    // products than a shop holds: one message, that only the first ones were
    // opened and that the file keeps the others until a save replaces it.
    void TellProductsLeftOut();
    // After the start-up's opening of the last shop failed for a reason the
    // owner can act on (a folder of the shop that cannot be read or made,
    // a link another user put in its place): what failed, and where; a new
    // shop is shown instead.
    void TellShopNotOpenedAtStart();
    // Before a save into the shop file whose products the opening did not
    // all take: the owner chooses to replace it and drop them (wxYES), to
    // save elsewhere (wxNO) or not to save (wxCANCEL); wxYES for any other
    // file.
    int AskDroppingProductsLeftOut(const wxString& path);
    // Once for the shop held (after an opening or a save) when its folder
    // refuses the lock (other runs on it go unseen there) or this run could
    // not mark it as open (other runs do not see this one); once more when
    // that comes back after it was marked meanwhile.
    void TellOtherRunsUndetected();
    // Before a save over the shop file `path`: when someone else saved it
    // since this run opened or saved it, the owner chooses to replace it
    // (wxYES), to save elsewhere (wxNO) or not to save (wxCANCEL); wxYES
    // when nobody did.
    int AskReplacingSavedElsewhere(const wxString& path);
    // The question of the two above: "Replace it" (wxYES), "Save elsewhere"
    // (wxNO) or Cancel (wxCANCEL); the focus on "Save elsewhere" when asked.
    int AskReplaceOrSaveElsewhere(const wxString& message, bool elsewhereFirst);
    // Ends the edit of the frame's focused field before a command reads the
    // model (GTK reports the focus loss late).
    void CommitFocusedEdit();
    // The text being typed in a rich editor (a page, a product's
    // description) into the model, the editor keeping the focus and the
    // caret: for the auto-save, which must not take the owner's focus.
    void TakeTypedText();
    // At start, after a crash or a session's end that could not save: each
    // copy that holds unsaved work is offered, newest first, until one is
    // opened.
    void OfferAutoSavedCopies();
    // The shop the start opened (named on the command line, or the last
    // one) is listed in Recent Shops as one opened later is: a crash
    // before it is left must not lose the way back to it.
    void ListShopOpenedAtStart();
    // Save of an opened auto-saved copy: over the shop it was made from
    // (asked first) or elsewhere (Save As); true when saved.
    bool SaveOpenedCopy();
    // The folder the Save As chooser proposes: the shown shop's own (the
    // one a copy was made from), else the last one saved into; never a
    // copy's folder.
    wxString FolderToSaveIn() const;
    // The failed save's message box, with the reason the project manager
    // kept, what became of the work (still open, unsaved; the auto-saved
    // copy, if there is one) and what to do.
    void TellSaveFailure();
    // Once for each reason (after the auto-save wrote its copy): the copy
    // holds no picture read through a link another user put in place of
    // the shop's folder, and names those pictures where the shop keeps
    // them. A failed save's message says it instead.
    void TellCopyPicturesNotRead();
    // Closes the progress dialog 100 ms from now (unless it lists messages).
    bool StartCloseProgressTimer();
    // The checks before a publication, preview or export; false stops it.
    bool CheckPaymentProviders();
    bool CheckShopStyle();
    bool CheckShopServer();
    bool CheckUnfinishedProducts();
    bool CheckProductsWithoutPrice();
    // Refuses (naming them) products that would be sold below nothing: a
    // discount larger than the price.
    bool CheckNegativePrices();
    // One undo or redo step; showNext puts the next step's text into the
    // status bar.
    void RunUndoStep(bool undo, bool showNext);
    // Shows the next step to undo (or redo) in the status bar, and what it
    // shows is kept so that a language switch can say it again.
    void ShowNextStepStatus(bool undo);
    // Says again the next step the status bar names, while it still shows
    // that text: after a language switch, in the new language, and after
    // every change of the Undo and Redo states, so that what it says about
    // them always agrees with the menu and the tools.
    void RefreshNextStepStatus();
    // The program's message box over the frame with a skin picture: OK
    // alone, OK and Cancel, Yes and No, or Yes and No with No focused (a
    // question whose Yes deletes). Returns wxYES, wxNO or wxCANCEL.
    enum { kBoxOk, kBoxOkCancel, kBoxYesNo, kBoxDeleteYesNo };
    int ShowMessageBox(const wxString& picture, const wxString& caption, const wxString& message, int buttons);

    // Product properties edits (InterfazPropertyCommands.cpp).
    void OnCombotaxSelected(wxCommandEvent& event);
    void OnCheckDefaultShippingClick(wxCommandEvent& event);
    void OnListboxoption1DoubleClicked(wxCommandEvent& event);
    void OnListboxoption2DoubleClicked(wxCommandEvent& event);
    void OnWeightUnits(wxCommandEvent& event);
    void OnCheckBoxQuantity(wxCommandEvent& event);
    void OnApplyAsPercent(wxCommandEvent& event);
    void OnShowInMainPage(wxCommandEvent& event);
    void OnCheckBoxUploadItem(wxCommandEvent& event);
    void OnTaxComboChar(wxKeyEvent& event);
    // The option lists' picture buttons (a left-button release on them).
    void OnOption1Add(wxMouseEvent& event);
    void OnOption2Add(wxMouseEvent& event);
    void OnOption1Minus(wxMouseEvent& event);
    void OnOption2Minus(wxMouseEvent& event);
    void OnOption1Up(wxMouseEvent& event);
    void OnOption2Up(wxMouseEvent& event);
    void OnOption1Down(wxMouseEvent& event);
    void OnOption2Down(wxMouseEvent& event);
    void BindOptionButtons();
    // The work of the option buttons and of a double click in a list, for
    // option 1 or 2.
    void AddOptionValues(int option);
    void RemoveOptionValue(int option);
    void MoveOptionValue(int option, int direction);
    void EditOptionValue(int option, int index);

    // Views, search, navigation and item commands (InterfazItemCommands.cpp).
    void OnSwapViewMenu(wxCommandEvent& event);
    void OnMinimalMenu(wxCommandEvent& event);
    void OnBasicInfo(wxCommandEvent& event);
    void OnMoreOptions(wxCommandEvent& event);
    void OnFirstProduct(wxCommandEvent& event);
    void OnPreviousProduct(wxCommandEvent& event);
    void OnNextProduct(wxCommandEvent& event);
    void OnLastProduct(wxCommandEvent& event);
    void OnClearSearch(wxCommandEvent& event);
    void OnSearchFieldChoice(wxCommandEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPropertiesPageChanging(wxBookCtrlEvent& event);
    void OnAddProductTool(wxCommandEvent& event);
    void OnAddCategoryTool(wxCommandEvent& event);
    void OnEraseTool(wxCommandEvent& event);
    void OnPopupAddProduct(wxCommandEvent& event);
    void OnPopupDeleteCategory(wxCommandEvent& event);
    void OnPopupRenameCategory(wxCommandEvent& event);
    void OnPopupExpandCategory(wxCommandEvent& event);
    void OnPopupCopyProduct(wxCommandEvent& event);
    void OnPopupShowDetail(wxCommandEvent& event);
    void OnPopupFeatured(wxCommandEvent& event);
    void OnPopupPublish(wxCommandEvent& event);
    void OnMoveToCategory(wxCommandEvent& event);

    // The view the switch chooses (products or pages) with its commands'
    // states; true.
    bool ShowSelectedView();
    // Every product command's state from the selection and the notebooks,
    // applied to every surface, then the arrows.
    void SetUpInterfaceForChangePage();
    void ApplyProductCommandStates(const ProductCommandStates& states);
    // Moves to the first (0), previous (1), next (2) or last (3) product of
    // the current product's group.
    void ArrowDown(int direction);
    // While the detail page is shown, it shows the one selected product (after
    // an undo or redo changed the selection); with none or several selected
    // the list is shown instead.
    void ShowSelectionInDetail();
    // The detail view is built and shows this product.
    bool DetailShows(int32_t categoryId, int32_t productId) const;
    // A direction's button and menu item; other directions do nothing.
    void EnableArrow(int direction, bool enable);
    // Make the pop-up menus ready for their target: the category menu's
    // Expand/Collapse item, the product menu's two flag items and its Move
    // to Category sub-menu. False when a picture cannot be had.
    bool PrepareCategoryPopup(int32_t categoryId);
    bool PrepareProductPopup(int32_t categoryId, int32_t productId);
    // The item list shows what the search bar asks for.
    void RunSearch();

    // Shop settings commands (InterfazShopSettingsCommands.cpp).
    void OnShopCustomize(wxCommandEvent& event);
    void OnStyleChooser(wxCommandEvent& event);
    void OnPayPalSettings(wxCommandEvent& event);
    void OnShopShipping(wxCommandEvent& event);
    void OnShopTaxes(wxCommandEvent& event);
    void OnShopServer(wxCommandEvent& event);
    void OnShippingChooser(wxCommandEvent& event);
    void OnTaxesChooser(wxCommandEvent& event);
    void OnServerChooser(wxCommandEvent& event);
    void OnSettingsMenu(wxCommandEvent& event);
    // Fills the shop settings dialog, turns it to the page and shows it;
    // after OK (which has stored it) shows the new settings in the frame.
    void OpenShopSettings(const wchar_t* traceName, int page, const wchar_t* fillFailed);
    // The shop settings dialog, built on the first call.
    CShopSettings* ShopSettingsDialog();
    // The frame's other dialogs, each built on the first call in the
    // language the frame has then (InterfazToolBar.cpp).
    CVLOGaugeDlg* GaugeDialog();
    CGeneralSettings* GeneralSettingsDialog();
    HelpDialogs* HelpAndWarningDialogs();
    CheckUpdateDialog* CheckForUpdatesDialog();
    // The stored currency into the shop record and the views, the shop's
    // name into the title.
    bool ApplyShopSettings();
    // After the program options: the currency and e-mail into the shop
    // record, the auto-save timer, the automatic creation rows.
    bool UpdateGenerationSettings();

    // Pages mode (InterfazPagesCommands.cpp).
    void OnPageListSelected(wxCommandEvent& event);
    void OnPageListDoubleClicked(wxCommandEvent& event);
    void OnPageListKeyDown(wxKeyEvent& event);
    void OnStaticPagesChanged(wxBookCtrlEvent& event);
    // The page pictures (a left-button release on them).
    void OnPageMore(wxMouseEvent& event);
    void OnPageMinus(wxMouseEvent& event);
    void OnPageUp(wxMouseEvent& event);
    void OnPageDown(wxMouseEvent& event);
    // Selects the page chosen in the list box (or the notebook) in the model
    // and the other control, and shows its fields.
    bool ChangeStaticPage(bool fromListBox);
    // The page's file name and meta fields, the delete picture's state and
    // the page's editor tool bar.
    bool FillStaticPageInfo(int32_t orderPosition);
    // The add and delete pictures: enabled, a release runs the command;
    // disabled, grey and a release does nothing.
    void EnableAddPageButton(bool enable);
    void EnableDeletePageButton(bool enable);
    void ConnectPageButtons();
    // A move of the page at the list's position in the model, then in the
    // list and the notebook.
    void MovePageUp(int32_t orderPosition);
    void MovePageDown(int32_t orderPosition);
    // The program's warning over the frame with a translated message and
    // an OK button (the page commands' refusals).
    void ShowPageWarning(const wxString& message);
    // The page editors' collection (null when it could not be made).
    CStaticPagesCollection* GetStaticPagesCollection() const { return m_pStaticPagesCollection; }

    // Help, tips, about, updates (InterfazHelpCommands.cpp).
    void OnHelp(wxCommandEvent& event);
    void OnShowDailyTips(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnMakerPage(wxCommandEvent& event);
    // Web addresses of every window open through the browser start of the
    // preview while the frame stands (on: installed; off: taken back).
    void InstallWebAddressOpener(bool on);
    void OpenWebPage(const wxString& address);
    // Opens a file or web address through the desktop, else the found
    // browsers; when nothing opens it, the owner is told `notOpened` with
    // what each program said.
    void OpenOrTell(const wxString& target, const wxString& notOpened);
    void OnCheckForUpdates(wxCommandEvent& event);
    void OnHelpDialogs(wxCommandEvent& event);

    // ---- What the model sees (IMainWindow) ------------------------------

    void OnLanguageChanged() override;
    bool SetProductProperties(const ProductData& product, bool severalSelected,
                              bool noneSelected) override;
    bool ShowProductDetail(int32_t categoryId, int32_t productId) override;
    bool SetProductDetailIds() override;
    bool AddDefaultCategory() override;
    bool OnLoadProduct(int32_t categoryId, int32_t productId, const ProductData& product, bool flag,
                       int32_t shownPosition, const std::vector<int32_t>& relayoutIds) override;
    bool AddCopyProduct(int32_t categoryId, const ProductData& product) override;
    bool SetTitleField(const wxString& text) override;
    bool SetShortDescriptionField(const wxString& text) override;
    bool RefreshTitleRemaining() override;
    bool RefreshDescriptionRemaining() override;
    bool SetMainHeaderProduct(int32_t categoryId, int32_t productId, const wxString& text) override;
    bool SetSecondaryHeaderProduct(int32_t categoryId, int32_t productId,
                                   const wxString& text) override;
    bool SetPriceProduct(int32_t categoryId, int32_t productId, const wxString& priceText) override;
    bool SetYourPriceProduct(int32_t categoryId, int32_t productId, const wxString& text,
                             bool discounted) override;
    bool SetStarProduct(int32_t categoryId, int32_t productId, bool star) override;
    bool SetUploadProduct(int32_t categoryId, int32_t productId, bool upload) override;
    bool SetRefCodeProduct(int32_t categoryId, int32_t productId, const wxString& text) override;
    bool SetMainHeaderProductList(int32_t categoryId, int32_t productId,
                                  const wxString& text) override;
    bool SetMainHeaderProductDetail(int32_t categoryId, int32_t productId,
                                    const wxString& text) override;
    bool SetSecondaryHeaderProductList(int32_t categoryId, int32_t productId,
                                       const wxString& text) override;
    bool SetSecondaryHeaderProductDetail(int32_t categoryId, int32_t productId,
                                         const wxString& text) override;
    bool SetPriceProductList(int32_t categoryId, int32_t productId, const wxString& priceText,
                             bool replaceField) override;
    bool SetPriceProductDetail(int32_t categoryId, int32_t productId, const wxString& priceText,
                               bool replaceField) override;
    bool SetYourPriceProductList(int32_t categoryId, int32_t productId, const wxString& text,
                                 bool discounted) override;
    bool SetYourPriceProductDetail(int32_t categoryId, int32_t productId, const wxString& text,
                                   bool discounted) override;
    bool SetImageProduct(int32_t categoryId, int32_t productId, int32_t slot, const wxString& path,
                         const wxImage& picture) override;
    bool SetMainImageProduct(int32_t categoryId, int32_t productId, const wxString& path,
                             const wxImage& picture, int32_t target) override;
    bool SetUpArrows() override;
    bool CalculateProductsPositions(int32_t categoryId, int32_t firstShownPosition,
                                    const std::vector<int32_t>& productIds) override;
    bool SetUpInterface() override;
    bool FillTaxCombo() override;
    bool AddStaticPage(int32_t pageId, const wxString& pageName, int32_t viewKind) override;
    bool RemoveStaticPage(int32_t orderPosition) override;
    bool OnLoadPage(int32_t pageId, const PageData& page, int32_t viewKind) override;
    void SetPropertiesPriceField(const wxString& text) override;
    void SetPropertiesYourPriceField(const wxString& text) override;
    void SetPropertiesYourPriceColour(const wxColour& colour) override;
    ICategoriesCollection* GetCategoriesCollection() override;
    ISkinImageSource* GetSkinClient() override;

    // ---- What the project files see (IProjectWindow) --------------------

    bool ClearInterface() override;
    void SetUpInterfaceForNew() override;
    long SetUpInterfaceForLoad() override;
    void ShowMainTabs() override;
    void ResetScrollRates() override;
    void SetWindowTitle(const StoreData& store) override;
    void SetFrameTitle(const wxString& title) override;
    void SetPageContent(int32_t pageId, const wxString& html) override;
    void SetSelectedStaticPage(int32_t orderPosition) override;
    void ShowProgress(const wxString& message, const wxString& title, int range, int buttonsMode,
                      bool messageList) override;
    bool RefreshPulse(const wxString& message) override;
    bool RefreshPulse(int steps, const wxString& message) override;
    void SetGaugeRange(int range) override;
    bool IsSplashShown() override;
    void SplashStep(const wxString& message, int steps) override;
    void UpdateNow() override;
    int GetItemListScrollPosition() override;
    void SetItemListScrollPosition(int position) override;

    // ---- What the catalogue views see (IViewsFrame, IItemListFrame) ------

    // The views' lookup of a skin picture; the skin client's own (const)
    // lookup stays reachable beside it.
    using ISkinClient::GetSkinImage;
    bool GetSkinImage(const wxString& name, wxBitmap& picture) override;
    void EnableCommand(FrameCommandSurface surface, int32_t id, bool enable) override;
    void EnableCommand(CommandSurface surface, int id, bool enable) override;
    wxWindow* GetFrameWindow() override;
    wxWindow* GetItemListWindow() override;
    void ReArrangeCategories(int32_t categoryId, int32_t direction) override;
    void PopupVLOMenuForGroups(int32_t categoryId) override;
    void PopupVLOMenuForProducts(int32_t categoryId, int32_t productId) override;
    void PopupVLOMenu(int32_t categoryId) override;
    void ChangeStarValue() override;
    void ChangeUploadingValue() override;
    void OnDetailMenu(wxCommandEvent& event) override;
    void SetUpArrows(int32_t categoryId, int32_t productId) override;
    void DisableAllArrows() override;
    void GetDefaultProductDetailInfo(ProductData& product) override;
    void RefreshFrame() override;

    // ---- Frame states the model's operations share ------------------------

    // Empties the search text and selects the first search field.
    void ResetSearchBar();
    // Add Product, Delete and Add Category on every surface that carries
    // them: 1 enables, 2 disables, any other value leaves the command.
    void SetAddDeleteStates(int addProduct, int erase, int addCategory);
    void EnableUndoRedo(bool undo, bool redo);
    // With products not created by themselves, a product that received a
    // title, short description, price or main picture makes Add Product
    // available again.
    void ReEnableAddProduct();

    // ---- Product properties display ----------------------------------------

    // The colours of the price fields and of the placeholder fields.
    static const wxColour& PriceColourNone();
    static const wxColour& PriceColourOne();
    static const wxColour& PriceColourSeveral();
    static const wxColour& YourPriceColourDiscounted();
    static const wxColour& PlaceholderBackground();
    // The fields that show placeholders while several products are selected.
    std::vector<wxWindow*> PlaceholderFields() const;
    void SetFieldBackgrounds(const wxColour& colour);
    void ShowNoProduct();
    void ShowSeveralProducts();
    void ShowOneProduct(const ProductData& product);
    // The More Options page's fields show the selection last shown (nothing
    // before the first); a page just built also takes the enabled state the
    // Basic Info fields have.
    void ShowMoreOptions(bool justBuilt);
    std::vector<wxWindow*> BasicInfoFields() const;
    std::vector<wxWindow*> MoreOptionsFields() const;
    // The stored name of the tax category at that place of the tax list
    // (which shows the names translated); empty without one.
    wxString TaxComboName(int index) const;
    // The More Options page with its fields, built on the first call (its
    // tab is there from the start): in the language and skin in force, it
    // shows the selected products as the frame last showed them.
    wxScrolledWindow* MoreOptionsPage();
    bool IsMoreOptionsPageBuilt() const { return m_pWeightText != nullptr; }

    // ---- Interface language -------------------------------------------------

    bool ChangeToolBarLanguage();
    bool ChangeMenuBarLanguage();
    bool ChangePopupMenusLanguage();
    bool ChangeSearchBarLanguage();
    bool ChangeNoteBooksLanguage();
    bool ChangeBasicInfoLanguage();
    bool ChangeMoreOptionsLanguage();
    bool ChangeItemListLanguage();
    bool ChangePageEditorsLanguage();

    // ---- Progress for the generator and the publication -----------------

    void SetGaugeMainMessage(const wxString& message) override;
    void EnableGaugeOkButton(bool enable) override;
    void EnableGaugeCancelButton(bool enable) override;
    void SetGaugeButtonCallback(GaugeButtonCallback callback, void* context) override;

    // ---- Windows (filled by CreateControls) -----------------------------
    // The pictures of the properties pages are generic picture windows, which
    // have a window of their own and so receive mouse clicks: the small ones
    // work as buttons.

    wxStatusBar* m_pStatusBar = nullptr;
    // The next-step text the status bar was given, and for which command
    // (0 none, 1 undo, 2 redo).
    wxString m_nextStepStatus;
    int m_nextStepStatusOf = 0;
    // The Undo or Redo tool the pointer is over (0 for none), enabled or not.
    int m_pointerOnStepTool = 0;
    wxPanel* m_pMainPanel = nullptr;
    wxBoxSizer* m_pMainSizer = nullptr;
    wxPanel* m_pSearchBarPanel = nullptr;
    wxToolBar* m_pSearchToolBar = nullptr;
    wxStaticText* m_pSearchInLabel = nullptr;
    wxChoice* m_pSearchInChoice = nullptr;
    wxStaticText* m_pSearchForLabel = nullptr;
    CCustomTextCtrl* m_pSearchText = nullptr;
    wxButton* m_pClearSearchButton = nullptr;
    wxBitmapButton* m_pFirstButton = nullptr;
    wxBitmapButton* m_pPrevButton = nullptr;
    wxStaticText* m_pCounterLabel = nullptr;
    wxBitmapButton* m_pNextButton = nullptr;
    wxBitmapButton* m_pLastButton = nullptr;
    wxPanel* m_pPagesBarPanel = nullptr;
    wxPanel* m_pPagesBarInnerPanel = nullptr;
    NoSashSplitterWindow* m_pProductsSplitter = nullptr;
    CCustomNoteBook* m_pItemNotebook = nullptr;
    wxScrolledWindow* m_pItemListWindow = nullptr;
    wxScrolledWindow* m_pItemDetailWindow = nullptr;
    wxPanel* m_pItemGridPanel = nullptr;
    CCustomNoteBook* m_pPropertiesNotebook = nullptr;
    wxScrolledWindow* m_pBasicInfoWindow = nullptr;
    wxStaticBoxSizer* m_pLabelsSizer = nullptr;
    wxStaticText* m_pTitleLabel = nullptr;
    CCustomTextCtrl* m_pTitleText = nullptr;
    wxStaticText* m_pTitleRemainingLabel = nullptr;
    wxStaticText* m_pTitleRemainingCount = nullptr;
    wxStaticText* m_pShortDescriptionLabel = nullptr;
    CCustomTextCtrl* m_pShortDescriptionText = nullptr;
    wxStaticText* m_pShortDescriptionRemainingLabel = nullptr;
    wxStaticText* m_pShortDescriptionRemainingCount = nullptr;
    wxStaticBoxSizer* m_pPricingSizer = nullptr;
    wxStaticText* m_pRetailPriceLabel = nullptr;
    CCustomTextCtrl* m_pRetailPriceText = nullptr;
    wxStaticText* m_pDiscountLabel = nullptr;
    CCustomTextCtrl* m_pDiscountText = nullptr;
    wxStaticText* m_pApplyAsPercentLabel = nullptr;
    wxCheckBox* m_pApplyAsPercentCheck = nullptr;
    wxStaticText* m_pYourPriceLabel = nullptr;
    wxTextCtrl* m_pYourPriceText = nullptr;
    wxStaticBoxSizer* m_pOptionalChargesSizer = nullptr;
    wxStaticText* m_pTaxLabel = nullptr;
    wxComboBox* m_pTaxCombo = nullptr;
    wxStaticText* m_pShippingLabel = nullptr;
    CCustomTextCtrl* m_pShippingText = nullptr;
    wxStaticText* m_pHandlingLabel = nullptr;
    CCustomTextCtrl* m_pHandlingText = nullptr;
    wxStaticText* m_pApplyDefaultLabel = nullptr;
    wxCheckBox* m_pApplyDefaultCheck = nullptr;
    wxStaticText* m_pChargesNoteLabel = nullptr;
    wxStaticBoxSizer* m_pProductFlagsSizer = nullptr;
    wxStaticBitmapBase* m_pFeaturedBitmap = nullptr;
    wxCheckBox* m_pFeaturedCheck = nullptr;
    wxStaticBitmapBase* m_pPublishBitmap = nullptr;
    wxCheckBox* m_pPublishCheck = nullptr;
    wxScrolledWindow* m_pMoreOptionsWindow = nullptr;
    wxStaticBoxSizer* m_pWeightSizer = nullptr;
    wxStaticText* m_pWeightLabel = nullptr;
    CCustomTextCtrl* m_pWeightText = nullptr;
    wxChoice* m_pWeightUnitChoice = nullptr;
    wxStaticBoxSizer* m_pOptionalFieldsSizer = nullptr;
    wxStaticText* m_pOption1Label = nullptr;
    CCustomTextCtrl* m_pOption1NameText = nullptr;
    wxStaticText* m_pOption1RemainingCount = nullptr;
    wxStaticText* m_pOption1ValuesLabel = nullptr;
    wxListBox* m_pOption1ValuesList = nullptr;
    wxStaticBitmapBase* m_pOption1UpBitmap = nullptr;
    wxStaticBitmapBase* m_pOption1DownBitmap = nullptr;
    wxStaticBitmapBase* m_pOption1AddBitmap = nullptr;
    wxStaticBitmapBase* m_pOption1RemoveBitmap = nullptr;
    wxStaticText* m_pOption2Label = nullptr;
    CCustomTextCtrl* m_pOption2NameText = nullptr;
    wxStaticText* m_pOption2RemainingCount = nullptr;
    wxStaticText* m_pOption2ValuesLabel = nullptr;
    wxListBox* m_pOption2ValuesList = nullptr;
    wxStaticBitmapBase* m_pOption2UpBitmap = nullptr;
    wxStaticBitmapBase* m_pOption2DownBitmap = nullptr;
    wxStaticBitmapBase* m_pOption2AddBitmap = nullptr;
    wxStaticBitmapBase* m_pOption2RemoveBitmap = nullptr;
    wxStaticBoxSizer* m_pQuantitiesSizer = nullptr;
    wxRadioButton* m_pDefaultQuantityRadio = nullptr;
    CCustomTextCtrl* m_pDefaultQuantityText = nullptr;
    wxRadioButton* m_pQuantityRangeRadio = nullptr;
    CCustomTextCtrl* m_pQuantityFromText = nullptr;
    wxStaticText* m_pQuantityToLabel = nullptr;
    CCustomTextCtrl* m_pQuantityToText = nullptr;
    wxRadioButton* m_pBuyerChoosesRadio = nullptr;
    // Hidden; selected when no quantity mode is to be shown, since GTK
    // cannot clear every button of a group.
    wxRadioButton* m_pNoQuantityRadio = nullptr;
    CCustomTextCtrl* m_pReferenceCodeText = nullptr;
    NoSashSplitterWindow* m_pPagesSplitter = nullptr;
    wxNotebook* m_pPagesNotebook = nullptr;
    wxNotebook* m_pPagePropertiesNotebook = nullptr;
    wxScrolledWindow* m_pPageBasicInfoWindow = nullptr;
    wxListBox* m_pPagesListBox = nullptr;
    // The key going down in the pages list while its activation may come
    // (0: none); a double click renames, Enter too, Space not.
    int m_pagesListKey = 0;

    // The copy the auto-save wrote last: the shop as it held it and its
    // file as written, so that a tick with nothing new writes nothing.
    struct AutoSavedCopy {
        bool known = false;
        uint64_t digest = 0;
        wxString file;
        wxDateTime written;
        bool Holds(uint64_t shop) const;
        void Remember(bool isKnown, uint64_t shop, const wxString& copy);
    };
    AutoSavedCopy m_lastCopy;
    // What TellCopyPicturesNotRead told last (empty: nothing since a copy
    // held every picture); while a failed save is told, its message says it.
    wxString m_toldCopyNotRead;
    bool m_tellingSaveFailure = false;
    wxStaticBitmapBase* m_pPageUpBitmap = nullptr;
    wxStaticBitmapBase* m_pPageDownBitmap = nullptr;
    wxStaticBitmapBase* m_pPageAddBitmap = nullptr;
    wxStaticBitmapBase* m_pPageRemoveBitmap = nullptr;
    CCustomTextCtrl* m_pPageFileNameText = nullptr;
    CCustomTextCtrl* m_pPageMetaKeywordsText = nullptr;
    CCustomTextCtrl* m_pPageMetaDescriptionText = nullptr;
    // The labels of the pages' basic information, relabelled with the language.
    wxStaticText* m_pPagesListLabel = nullptr;
    wxStaticText* m_pPageFileNameLabel = nullptr;
    wxStaticText* m_pPageMetaKeywordsLabel = nullptr;
    wxStaticText* m_pPageMetaDescriptionLabel = nullptr;
    wxScrolledWindow* m_pPageMoreOptionsWindow = nullptr;

    // ---- Views, dialogs, menus, timers, pictures ------------------------

    // True while Init runs for the first time: skin pictures are then only
    // stored, the windows take them as they are built.
    bool m_bFirstSkinSetup = true;
    // Set by the save question: the shop may be left without its auto-saved
    // copies (nothing to lose, or its owner chose not to save when asked).
    bool m_bCopiesMayGo = false;
    CCategoriesCollection* m_pCategoriesCollection = nullptr;  // owned
    CProductDetail* m_pProductDetail = nullptr;                // owned; see ProductDetail()
    // What the detail view was last told before its first use built it.
    wxString m_detailRefCode;
    bool m_detailRefCodeGiven = false;
    bool m_detailUndo = false, m_detailRedo = false, m_detailUndoRedoGiven = false;
    wxBoxSizer* m_pItemDetailSizer = nullptr;
    wxBoxSizer* m_pItemGridSizer = nullptr;
    CStaticPagesCollection* m_pStaticPagesCollection = nullptr;  // owned
    ItemsGrid* m_pItemsGrid = nullptr;
    wxToolBar* m_pToolBar = nullptr;  // owned
    CControlSwitch* m_pViewSwitch = nullptr;
    CVLOGaugeDlg* m_pGaugeDialog = nullptr;                // built on first use
    CGeneralSettings* m_pGeneralSettingsDialog = nullptr;  // built on first use
    CShopSettings* m_pShopSettingsDialog = nullptr;  // built on first use
    VostrellSplash* m_pSplash = nullptr;  // owned
    HelpDialogs* m_pHelpDialogs = nullptr;                 // built on first use
    CheckUpdateDialog* m_pCheckUpdateDialog = nullptr;     // built on first use
    wxMenuBar* m_pMenuBar = nullptr;
    wxMenu* m_pBackgroundPopupMenu = nullptr;  // owned
    wxMenu* m_pCategoryPopupMenu = nullptr;    // owned
    wxMenu* m_pProductPopupMenu = nullptr;     // owned
    wxMenu* m_pRecentShopsMenu = nullptr;
    wxMenu* m_pPreviewShopMenu = nullptr;
    wxMenu* m_pPreviewProductMenu = nullptr;
    wxMenu* m_pMoveToCategoryMenu = nullptr;
    wxImageList* m_pItemNotebookImages = nullptr;            // owned
    wxImageList* m_pPropertiesNotebookImages = nullptr;      // owned
    wxImageList* m_pPagesNotebookImages = nullptr;           // owned
    wxImageList* m_pPagePropertiesNotebookImages = nullptr;  // owned
    CCustomTimer* m_pAutoSaveTimer = nullptr;                // owned
    CCustomTimer* m_pCloseProgressTimer = nullptr;           // owned
    CSkinManager* m_pSkinManager = nullptr;                  // owned
    bool m_bOptionControlsEnabled = true;
    // What the properties pages show, kept for the More Options page.
    enum class ShownSelection { NotYet, None, Several, One };
    ShownSelection m_shownSelection = ShownSelection::NotYet;
    ProductData m_shownProduct;
    // The products the pages were last filled for: a note at a field and an
    // entry under way belong to them.
    std::map<int32_t, std::vector<int32_t>> m_shownProductIds;
    // The page pictures' states, and whether their clicks are bound.
    bool m_bAddPageEnabled = true;
    bool m_bDeletePageEnabled = false;
    bool m_bPageButtonsConnected = false;
    // A price warning or a reference-code notice waits for the focus change
    // that raised it to end.
    bool m_bPriceNoticePending = false;
    bool m_bRefCodeNoticePending = false;
    // The discount entry (field text and selected products) whose notice was
    // shown: leaving the field again with the same entry does not repeat it.
    wxString m_discountNoticeShownFor;
    // The discounts (amount and whether a percentage) of the selected products
    // as they were when the owner began to type the discount: a discount the
    // field cannot take (above 100 % as a percentage) gives them back.
    std::map<std::pair<int32_t, int32_t>, std::pair<int64_t, bool>> m_discountsAtEntry;
    bool m_discountEntryKept = false;
    // The quantities of the selected products as they were when the owner
    // began to type a range's start or end: an end that would meet or cross
    // the other one gives them back rather than moving the other end.
    std::map<std::pair<int32_t, int32_t>, ProductQuantities> m_quantitiesAtEntry;
    bool m_quantityEntryKept = false;
    // The same for the negative-price notice of the price field: leaving
    // the field again with the same price brings no second box, which
    // would open while the owner types in the next field and take a key.
    wxString m_priceNoticeShownFor;
    wxBitmap m_bmpStar;
    wxBitmap m_bmpMore;
    wxBitmap m_bmpMinus;
    wxBitmap m_bmpArrowUp;
    wxBitmap m_bmpArrowDown;
    wxBitmap m_bmpUpload;
    wxBitmap m_bmpStarDisabled;
    wxBitmap m_bmpMoreDisabled;
    wxBitmap m_bmpMinusDisabled;
    wxBitmap m_bmpArrowUpDisabled;
    wxBitmap m_bmpArrowDownDisabled;
    wxBitmap m_bmpUploadDisabled;
    std::vector<wxString> m_vRecentShopPaths;
    int m_nPopupCategoryId = -1;
    int m_nPopupProductId = -1;
    // The ids of the Move to Category sub-menu's items bound now, from 102.
    int m_nMoveToCategoryItems = 0;

    // ---- Layout steps of CreateControls ---------------------------------

    void CreateSearchBar(wxBoxSizer* barSizer);
    void CreatePagesBar(wxBoxSizer* barSizer);
    void CreateProductsSplitter();
    void CreateBasicInfoPage();
    void CreateMoreOptionsPage();
    void BuildMoreOptionsContents();
    // The field set-up of the More Options page once it is built, and that
    // of any number field.
    void SetUpMoreOptionsFields();
    void SetUpNumberField(CCustomTextCtrl* number);
    // The properties notebook at least as wide as its built pages need.
    void FitPropertiesNotebookWidth();
    // The tax box as wide as its longest name, and the panel after it.
    void FitTaxComboWidth();
    void CreatePagesSplitter();

    // Shows the products mode (search bar and products splitter) or the
    // pages mode (pages bar and pages splitter) and lays the frame out.
    void ShowViewMode(bool products);
    // The desktop's work areas, one a display.
    static std::vector<DisplayArea> DisplayAreas();

private:
    // The tips dialog's "Don't show again" box.
    static void OnDailyTipsCheck(void* frame, bool show);

    // Answers the generator's lookups of skin pictures as images.
    class SkinImageSource;
    std::unique_ptr<SkinImageSource> m_skinImageSource;

    // WhenFrameShown's wait: a look at the frame every few milliseconds, and
    // what runs once it is shown.
    std::unique_ptr<wxTimer> m_shownTimer;
    std::function<void()> m_whenShown;
    std::chrono::steady_clock::time_point m_shownWaitStarted;
    void OnShownTimer(wxTimerEvent& event);
};

}  // namespace vostrell

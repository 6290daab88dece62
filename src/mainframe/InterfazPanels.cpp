// The frame's panels made into working editors: the properties fields'
// callbacks, limits and Tab order, the search bar, the notebooks' pictures
// and final pages, the item detail and grid pages and the catalogue views.
#include "mainframe/Interfaz.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/ItemsGrid.h"
#include "controls/WeightUnitList.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/ImageHelpers.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/ProductManager.h"
#include "mainframe/CatalogueViewsSeam.h"
#include "mainframe/NoSashSplitterWindow.h"
#include "mainframe/FrameSkinTables.h"
#include "mainframe/LayoutHelpers.h"
#include "settings/ConfigVLO.h"
#include "views/ProductDetail.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <array>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interfaz\\InterfazPanels";

// Tab in a field moves the focus to the next one of the frame's controls:
// a text field with its whole text selected, a list with its first entry
// selected when it has one, anything else as it is.
void FocusNext(wxWindow* target) {
    if (!target) return;
    target->SetFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(target)) {
        text->SelectAll();
    } else if (auto* list = dynamic_cast<wxListBox*>(target)) {
        if (list->GetCount() > 0) list->SetSelection(0);
    }
}

template <typename Control, Control* CInterfaz::*Target>
void TabTo(void* frame) {
    if (frame) FocusNext(static_cast<CInterfaz*>(frame)->*Target);
}

// A callback for the page fields' focus loss, which needs no work.
void IgnoreFocusLoss(void*) {}

// Tab (and only Tab) in a control that is not a text field moves the focus.
void ConnectTab(wxWindow* control, std::function<wxWindow*()> next) {
    if (!control) return;
    control->Bind(wxEVT_CHAR, [next](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_TAB) {
            FocusNext(next());
            return;
        }
        event.Skip();
    });
}

const double kMaxFieldValue = 999999.99;
const int kNumberFieldChars = 10;

}  // namespace

bool CInterfaz::InitTextControls() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitTextControls");
    std::array<wxBitmap, 5> pictures;
    for (size_t i = 0; i < pictures.size(); ++i)
        if (!GetSkinImage(EditMenuPictures()[i], pictures[i]))
            VTRACE_RETURN_MSG(false, wxT("Error loading image: ") + EditMenuPictures()[i]);
    CCustomTextCtrlThreeClick::InitPopupMenu(pictures[0], pictures[1], pictures[2], pictures[3], pictures[4]);
    VTRACE_RETURN(true);
}

namespace {

// A text field of the properties and what its typing, leaving and Tab call.
struct FieldSetUp {
    CCustomTextCtrl* field;
    CCustomTextCtrl::ChangeCallback onChange;
    CCustomTextCtrl::NotifyCallback onKillFocus;
    CCustomTextCtrl::NotifyCallback onTab;
};

template <size_t N>
void SetUpFields(const FieldSetUp (&fields)[N], CInterfaz* frame) {
    for (const FieldSetUp& setUp : fields)
        if (setUp.field) setUp.field->SetCallbacks(setUp.onChange, setUp.onKillFocus, setUp.onTab, frame);
}

}  // namespace

bool CInterfaz::InitPropertiesPanel() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitPropertiesPanel");
    // The multi-line short description shows no scroll bar.
    if (m_pShortDescriptionText) m_pShortDescriptionText->SetScrollbar(wxVERTICAL, 0, 0, 0, false);
    SetSkinPropertiesPanel();

    using T = CCustomTextCtrl;
    const FieldSetUp fields[] = {
        {m_pTitleText, &OnTitleKey, &OnTitleLostFocus, &TabTo<T, &CInterfaz::m_pShortDescriptionText>},
        {m_pShortDescriptionText, &OnDescriptionKey, &OnDescriptionLostFocus,
         &TabTo<T, &CInterfaz::m_pRetailPriceText>},
        {m_pRetailPriceText, &OnRetailPriceKey, &OnRetailPriceLostFocus, &TabTo<T, &CInterfaz::m_pDiscountText>},
        {m_pDiscountText, &OnDiscountKey, &OnDiscountLostFocus,
         &TabTo<wxCheckBox, &CInterfaz::m_pApplyAsPercentCheck>},
        {m_pShippingText, &OnShippingKey, &OnShippingLostFocus, &TabTo<T, &CInterfaz::m_pHandlingText>},
        {m_pHandlingText, &OnHandlingKey, &OnHandlingLostFocus, &TabTo<wxCheckBox, &CInterfaz::m_pFeaturedCheck>},
        {m_pPageFileNameText, &OnFileNameKey, &IgnoreFocusLoss, &TabTo<T, &CInterfaz::m_pPageMetaKeywordsText>},
        {m_pPageMetaKeywordsText, &OnMetaKeyKey, &IgnoreFocusLoss,
         &TabTo<T, &CInterfaz::m_pPageMetaDescriptionText>},
        {m_pPageMetaDescriptionText, &OnMetaDescKey, &IgnoreFocusLoss, &TabTo<T, &CInterfaz::m_pPageFileNameText>},
    };
    SetUpFields(fields, this);

    ConnectTab(m_pApplyAsPercentCheck, [this] { return static_cast<wxWindow*>(m_pTaxCombo); });
    ConnectTab(m_pFeaturedCheck, [this] { return static_cast<wxWindow*>(m_pPublishCheck); });
    if (m_pTaxCombo) m_pTaxCombo->Bind(wxEVT_CHAR, &CInterfaz::OnTaxComboChar, this);
    ShowTextHints();

    const std::pair<CCustomTextCtrl*, int> characterLimits[] = {
        {m_pTitleText, 50},           {m_pShortDescriptionText, 75},     {m_pPageFileNameText, 50},
        {m_pPageMetaKeywordsText, 300}, {m_pPageMetaDescriptionText, 300},
    };
    for (const auto& limit : characterLimits) {
        if (!limit.first) continue;
        limit.first->SetWithInChars(limit.second);
        limit.first->SetManageWith();
        limit.first->Bind(wxEVT_TEXT_MAXLEN, &CInterfaz::OnFieldTextCut, this);
    }
    for (CCustomTextCtrl* number : {m_pRetailPriceText, m_pDiscountText, m_pShippingText, m_pHandlingText})
        SetUpNumberField(number);
    // The More Options page is set up as it is built (SetUpMoreOptionsFields).
    VTRACE_RETURN(true);
}

// A title or short description the owner never set is an empty field with
// what it stands for in grey: nothing to select or erase, the counters count
// what is typed, and the first key starts the owner's text. Without a
// product the disabled fields stay blank.
void CInterfaz::ShowTextHints() {
    const bool product = m_shownSelection == ShownSelection::One || m_shownSelection == ShownSelection::Several;
    if (m_pTitleText) m_pTitleText->SetSpecialText(wxEmptyString, product ? _("Title") : wxString());
    if (m_pShortDescriptionText)
        m_pShortDescriptionText->SetSpecialText(wxEmptyString, product ? _("Short Description") : wxString());
}

void CInterfaz::OnFieldTextCut(wxCommandEvent& event) {
    ShowMessageBox(wxT("Alert.png"), _("Warning"),
                   wxString::Format(_("This field takes at most %d characters: the rest of the pasted text was left out."),
                                    event.GetInt()),
                   kBoxOk);
}

void CInterfaz::SetUpNumberField(CCustomTextCtrl* number) {
    if (!number) return;
    number->SetMaxValue(kMaxFieldValue);
    number->SetWithInChars(kNumberFieldChars);
    number->SetManageWith();
}

void CInterfaz::SetUpMoreOptionsFields() {
    using T = CCustomTextCtrl;
    const FieldSetUp fields[] = {
        {m_pWeightText, &OnWeightKey, &OnWeightLostFocus, &TabTo<wxChoice, &CInterfaz::m_pWeightUnitChoice>},
        {m_pOption1NameText, &OnOption1Key, nullptr, &TabTo<wxListBox, &CInterfaz::m_pOption1ValuesList>},
        {m_pOption2NameText, &OnOption2Key, nullptr, &TabTo<wxListBox, &CInterfaz::m_pOption2ValuesList>},
        {m_pDefaultQuantityText, &OnDefaultQuantityKey, &OnDefaultQuantityLostFocus,
         &TabTo<T, &CInterfaz::m_pQuantityFromText>},
        {m_pQuantityFromText, &OnMinRangeQuantityKey, &OnMinRangeQuantityLostFocus,
         &TabTo<T, &CInterfaz::m_pQuantityToText>},
        {m_pQuantityToText, &OnMaxRangeQuantityKey, &OnMaxRangeQuantityLostFocus,
         &TabTo<T, &CInterfaz::m_pWeightText>},
        {m_pReferenceCodeText, &OnRefCodeKey, &OnRefCodeLostFocus, nullptr},
    };
    SetUpFields(fields, this);

    ConnectTab(m_pWeightUnitChoice, [this] { return static_cast<wxWindow*>(m_pOption1NameText); });
    ConnectTab(m_pOption1ValuesList, [this] { return static_cast<wxWindow*>(m_pOption2NameText); });
    ConnectTab(m_pOption2ValuesList, [this] { return static_cast<wxWindow*>(m_pDefaultQuantityText); });
    BindOptionButtons();

    // A paste cut to the limit says so, as in the title.
    const std::pair<CCustomTextCtrl*, int> characterLimits[] = {
        {m_pOption1NameText, 25}, {m_pOption2NameText, 25}, {m_pReferenceCodeText, 5}};
    for (const auto& limit : characterLimits) {
        if (!limit.first) continue;
        limit.first->SetWithInChars(limit.second);
        limit.first->SetManageWith();
        limit.first->Bind(wxEVT_TEXT_MAXLEN, &CInterfaz::OnFieldTextCut, this);
    }
    for (CCustomTextCtrl* number : {m_pWeightText, m_pDefaultQuantityText, m_pQuantityFromText, m_pQuantityToText})
        SetUpNumberField(number);

    weightunits::Fill(m_pWeightUnitChoice);
}

bool CInterfaz::InitSearchBar() {
    if (m_pSearchInChoice) {
        for (int field = 0; field < kSearchFieldCount; ++field)
            m_pSearchInChoice->Append(GetSearchFieldName(field));
        m_pSearchInChoice->SetSelection(0);
        layout::FitChoiceToEntries(m_pSearchInChoice, kSearchInChoiceWidth);
    }
    if (m_pSearchText) {
        m_pSearchText->SetCallbacks(&OnSearchTextKey, nullptr, nullptr, this);
        m_pSearchText->SetSpecialText(wxEmptyString, _("Type to search..."));
    }
    if (m_pClearSearchButton) m_pClearSearchButton->Disable();
    SetSkinSearchBar();
    return true;
}

namespace {

// An image list of 16 x 16 pictures read from the data archive; false, with
// the missing file named in missing, at the first that cannot be read.
bool LoadNotebookImages(wxImageList*& list, std::initializer_list<const wxChar*> entries, wxString& missing) {
    list = new wxImageList(16, 16, true, int(entries.size()));
    const wxString archive = ConfigVLO::GetInstance()->GetDataFilePath();
    for (const wxChar* entry : entries) {
        wxBitmap picture;
        if (!LoadBitmapFromZip(archive, entry, wxBITMAP_TYPE_PNG, picture) || !picture.IsOk()) {
            missing = wxString(entry).AfterLast(wxT('\\'));
            return false;
        }
        list->Add(picture);
    }
    return true;
}

}  // namespace

bool CInterfaz::InitNoteBooks() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitNoteBooks");
    if (!m_pItemNotebook || !m_pPropertiesNotebook || !m_pPagesNotebook || !m_pPagePropertiesNotebook)
        VTRACE_RETURN_MSG(false, wxT("CInterfaz::InitNoteBook -> The notebooks do not exist"));

    // The frame starts in the products mode.
    if (m_pProductsSplitter) m_pProductsSplitter->Show();
    if (m_pPagesSplitter) m_pPagesSplitter->Hide();
    if (m_pMainSizer) m_pMainSizer->Layout();

    const wxSize padding(8, 5);
    wxString missing;
    if (!LoadNotebookImages(m_pItemNotebookImages,
                            {wxT("StaticImages\\ItemList.png"), wxT("StaticImages\\ItemDetail.png")}, missing))
        VTRACE_RETURN_MSG(false, wxT("Error cargando la imagen: ") + missing);
    m_pItemNotebook->SetPadding(padding);
    m_pItemNotebook->SetImageList(m_pItemNotebookImages);
    struct NewPage {
        wxWindow* window;
        wxString label;
        bool selected;
        int image;
    };
    const NewPage itemPages[] = {{m_pItemListWindow, _("Product List"), true, 0},
                                 {m_pItemDetailWindow, _("Product Detail"), false, 1},
                                 {m_pItemGridPanel, _("Grid Items"), false, 1}};
    for (const NewPage& page : itemPages) {
        if (!m_pItemNotebook->RemovePage(0))
            VTRACE_RETURN_MSG(false, wxT("CInterfaz::InitNoteBook -> Calling to the method wxNoteBook::RemovePage"));
        if (!m_pItemNotebook->AddPage(page.window, page.label, page.selected, page.image))
            VTRACE_RETURN_MSG(false, wxT("CInterfaz::InitNoteBook -> Calling to the method wxNoteBook::AddPage"));
    }
    m_pItemNotebook->ChangeInitialValue();
    m_pItemNotebook->ChangeName(wxT("Items Notebook"));

    if (!LoadNotebookImages(m_pPropertiesNotebookImages,
                            {wxT("StaticImages\\BasicInfo.png"), wxT("StaticImages\\MoreOptions.png")}, missing))
        VTRACE_RETURN_MSG(false, wxT("Error cargando la imagen: ") + missing);
    // No extra padding here: GTK's themed tabs bring their own, and with
    // eight more pixels a side the two tabs need more than the width of the
    // splitter's right pane, which GTK cannot lay out.
    m_pPropertiesNotebook->SetImageList(m_pPropertiesNotebookImages);
    const NewPage propertyPages[] = {{m_pBasicInfoWindow, _("Basic Info"), true, 0},
                                     {m_pMoreOptionsWindow, _("More Options"), false, 1}};
    for (const NewPage& page : propertyPages) {
        if (!m_pPropertiesNotebook->RemovePage(0))
            VTRACE_RETURN_MSG(false, wxT("Calling to the method wxNoteBook::RemovePage"));
        if (!m_pPropertiesNotebook->AddPage(page.window, page.label, page.selected, page.image))
            VTRACE_RETURN_MSG(false, wxT("Calling to the method wxNoteBook::AddPage"));
    }
    // The pages scroll: GTK must not take the height of their contents as
    // the least the notebook needs, or a frame of the smallest size leaves
    // the notebook less room than that and GTK cannot lay it out.
    for (const NewPage& page : propertyPages)
        if (page.window) page.window->SetInitialSize(wxSize(1, 1));
    m_pPropertiesNotebook->ChangeInitialValue();
    m_pPropertiesNotebook->ChangeName(wxT("Properties Notebook"));

    if (!LoadNotebookImages(m_pPagesNotebookImages,
                            {wxT("StaticImages\\ShopHome.png"), wxT("StaticImages\\Categories.png"),
                             wxT("StaticImages\\ViewCart.png"), wxT("StaticImages\\GenericStaticPage.png")},
                            missing))
        VTRACE_RETURN_MSG(false, wxT("Error cargando la imagen: ") + missing);
    m_pPagesNotebook->SetPadding(padding);
    m_pPagesNotebook->SetImageList(m_pPagesNotebookImages);

    if (!LoadNotebookImages(m_pPagePropertiesNotebookImages,
                            {wxT("StaticImages\\BasicInfo.png"), wxT("StaticImages\\MoreOptions.png")}, missing))
        VTRACE_RETURN_MSG(false, wxT("Error cargando la imagen: ") + missing);
    m_pPagePropertiesNotebook->SetPadding(padding);
    m_pPagePropertiesNotebook->SetImageList(m_pPagePropertiesNotebookImages);
    if (!m_pPagePropertiesNotebook->RemovePage(0))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method wxNoteBook::RemovePage"));
    if (!m_pPagePropertiesNotebook->AddPage(m_pPageBasicInfoWindow, _("Basic Info"), true, 0))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method wxNoteBook::AddPage"));
    // The page properties keep their Basic Info page only.
    if (!m_pPagePropertiesNotebook->RemovePage(0))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method wxNoteBook::RemovePage"));
    VTRACE_RETURN(true);
}

bool CInterfaz::InitItemViews() {
    if (m_pItemListWindow) {
        m_pItemListWindow->SetScrollbars(15, 15, 0, 0, 0, 0);
        m_pItemListWindow->Bind(wxEVT_SIZE, &CInterfaz::OnItemListSize, this);
    }
    InitItemDetailPanel();
    InitItemGridPanel();
    m_pCategoriesCollection =
        CreateCategoriesCollectionView(m_pItemListWindow, m_pItemDetailWindow, m_pItemDetailSizer, m_pTitleText,
                                       m_pShortDescriptionText, m_pRetailPriceText);
    return true;
}

bool CInterfaz::InitStaticPages() {
    m_pStaticPagesCollection = CreateStaticPagesView(m_pPagesListBox, m_pPagesNotebook, m_pPagesBarInnerPanel);
    return true;
}

bool CInterfaz::InitItemDetailPanel() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitItemDetailPanel");
    if (!m_pItemDetailWindow) VTRACE_RETURN_MSG(false, wxT("Can't create the item detail object"));
    m_pItemDetailWindow->SetScrollbars(15, 15, 0, 0, 0, 0);
    m_pItemDetailWindow->Bind(wxEVT_SIZE, &CInterfaz::OnItemDetailSize, this);
    m_pItemDetailSizer = new wxBoxSizer(wxVERTICAL);
    m_pItemDetailWindow->SetSizer(m_pItemDetailSizer, true);
    // The view itself waits for the first product shown in it
    // (ProductDetail()): about a tenth of the start's heap. Until then the
    // page holds an empty window of no size: GTK turns to a page without
    // any child window even when the frame refuses the turn (several
    // products selected).
    new wxPanel(m_pItemDetailWindow, wxID_ANY, wxPoint(0, 0), wxSize(0, 0));
    VTRACE_RETURN(true);
}

CProductDetail* CInterfaz::ProductDetail() {
    if (m_pProductDetail || !m_pItemDetailWindow || !m_pItemDetailSizer) return m_pProductDetail;
    VTRACE_SCOPE(kSource, L"CInterfaz::ProductDetail");
    if (!CreateItemDetail() || !m_pProductDetail) {
        VTRACE_WRITE(TS_ERROR, wxT("Can't create the item detail object"));
        return nullptr;
    }
    // It reads the language, the skin and the shop's currency as it is
    // built; what the frame told it before, it is told now.
    if (m_detailRefCodeGiven) m_pProductDetail->SetRefCode(m_detailRefCode);
    if (m_detailUndoRedoGiven) {
        m_pProductDetail->ModifyPoPUpMenu(1000, m_detailUndo);
        m_pProductDetail->ModifyPoPUpMenu(1001, m_detailRedo);
    }
    m_pItemDetailWindow->Layout();
    m_pItemDetailWindow->FitInside();
    m_pProductDetail->ResizeItemDetail(m_pItemDetailWindow->GetSize());
    return m_pProductDetail;
}

bool CInterfaz::CreateItemDetail() {
    VTRACE_SCOPE(kSource, L"CInterfaz::CreateItemDetail");
    const std::vector<wxString>& files = ProductDetailPictureFiles();
    std::vector<wxBitmap> read(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        if (!GetSkinImage(files[i], read[i])) VTRACE_RETURN_MSG(false, wxT("Error loading image: ") + files[i]);
    std::array<wxBitmap, 20> pictures;
    for (size_t i = 0; i < pictures.size(); ++i) pictures[i] = read[ProductDetailPictureOrder()[i]];
    m_pProductDetail = CreateProductDetailView(m_pItemDetailWindow, m_pItemDetailSizer, pictures);
    VTRACE_RETURN(true);
}

bool CInterfaz::InitItemGridPanel() {
    VTRACE_SCOPE(kSource, L"CInterfaz::InitItemGridPanel");
    if (!m_pItemGridPanel) VTRACE_RETURN_MSG(false, wxT("Create the grid panel"));
    m_pItemGridSizer = new wxBoxSizer(wxVERTICAL);
    m_pItemGridPanel->SetSizer(m_pItemGridSizer, true);
    if (!CreateGridPanel()) VTRACE_RETURN_MSG(false, wxT("Create the grid panel"));
    VTRACE_RETURN(true);
}

bool CInterfaz::CreateGridPanel() {
    VTRACE_SCOPE(kSource, L"CInterfaz::CreateGridPanel");
    m_pItemsGrid = new ItemsGrid(m_pItemGridPanel, wxT("panel"));
    m_pItemGridSizer->Add(m_pItemsGrid, 1, wxEXPAND, 0);
    VTRACE_RETURN(true);
}

bool CInterfaz::SetSkinPropertiesPanel() {
    wxBitmap* const enabled[] = {&m_bmpStar, &m_bmpMore, &m_bmpMinus, &m_bmpArrowUp, &m_bmpArrowDown, &m_bmpUpload};
    wxBitmap* const disabled[] = {&m_bmpStarDisabled,    &m_bmpMoreDisabled,      &m_bmpMinusDisabled,
                                  &m_bmpArrowUpDisabled, &m_bmpArrowDownDisabled, &m_bmpUploadDisabled};
    for (size_t i = 0; i < PropertiesPanelPictures().size(); ++i)
        if (!GetSkinImage(PropertiesPanelPictures()[i], *enabled[i])) return false;
    for (size_t i = 0; i < PropertiesPanelPictures().size(); ++i) *disabled[i] = ConvertBitmapToGrey(*enabled[i]);
    EnableOptionControls(m_bFirstSkinSetup ? true : m_bOptionControlsEnabled);
    SetPageListButtons();
    return true;
}

}  // namespace vostrell

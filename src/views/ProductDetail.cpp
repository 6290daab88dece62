#include "views/ProductDetail.h"

#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "dialogs/SilencedNotices.h"
#include "dialogs/WarningDialog.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/RegionalForms.h"
#include "foundation/Trace.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "model/MainWindow.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "views/ViewsFrame.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/tooltip.h>
#include <wx/weakref.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\ProductDetail";

const wxPoint kStripOrigin(30, 50);
const wxSize kPanelSize(825, 575);
// The title field's nominal area; leaving a title or short description
// shows as many characters as one per 416 (title) or 224 (short
// description) pixels of it.
const int kTitleFieldWidth = 390;
const int kTitleFieldHeight = 30;
const int kShortFieldHeight = 20;
const int kTitleAreaPerChar = 416;
const int kShortAreaPerChar = 224;
const int kTitleChars = 50;
const int kShortChars = 75;
const int kPriceChars = 10;

const wxColour kTextGrey(90, 90, 90);
const wxColour kNoteGrey(128, 128, 128);
const wxColour kPriceBlue(50, 80, 220);
const wxColour kYourPriceRed(220, 60, 50);

wxString Named(const wchar_t* name, const wxString& text) {
    return wxString(name) + wxT(" -> ") + text;
}

#define DETAIL_FAIL(text)                         \
    do {                                          \
        const wxString failure_ = (text);         \
        VTRACE_WRITE(TS_ERROR, failure_);         \
        VTRACE_RETURN_MSG(false, failure_);       \
    } while (0)

#define DETAIL_REQUIRE_INIT(name) \
    if (!m_initialized) DETAIL_FAIL(Named(name, VOSTRELL_MSG_NOT_INITIALIZED))

void LogCall(const wchar_t* name, const wxString& call, long result) {
    TraceWrite(kSource, name, __LINE__, TS_ERROR,
               Named(name, wxT("Calling to the method ") + call +
                               wxString::Format(wxT(" (%ld)"), result)));
}

// A field's height: the nominal one, or more when the font needs it (GTK
// entries need room around the text).
int FieldHeight(wxWindow* field, int nominal) {
    field->InvalidateBestSize();
    return std::max(nominal, field->GetBestSize().y);
}

wxFont DetailFont(int points, wxFontWeight weight) {
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false, wxT("Tahoma"));
}

}  // namespace

PricePlacement PlacePriceControls(int priceLabelWidth, int yourPriceLabelWidth,
                                  size_t priceFieldChars, bool discounted) {
    PricePlacement placement;
    const int n = static_cast<int>(priceFieldChars);
    placement.priceLabel = wxPoint(278 - priceLabelWidth, discounted ? 425 : 459);
    placement.priceFieldSize = wxSize(15 * (n + 2), 30);
    placement.priceField = wxPoint(251 - 15 * n, discounted ? 423 : 457);
    placement.yourPriceLabel = wxPoint(278 - yourPriceLabelWidth, 459);
    return placement;
}

namespace {

// A text cut to `width` characters: the first width - 2 and "...".
wxString CutToWidth(const wxString& text, size_t width) {
    if (width >= 2 && text.length() > width) return text.Left(width - 2) + wxT("...");
    return text;
}

}  // namespace

wxString DetailLabelText(const wxString& text, size_t width) { return EscapeAmpersands(CutToWidth(text, width)); }

// --- Creation -------------------------------------------------------------------------

CProductDetail::CProductDetail(wxWindow* parent, const wxBitmap& largePlaceholder,
                               const wxBitmap& smallPlaceholder, const wxBitmap& bin,
                               const wxBitmap& binUnderDrag,
                               const std::vector<wxBitmap>& editorPictures,
                               const DescriptionEditorFactory& editorFactory) {
    Create(parent, largePlaceholder, smallPlaceholder, bin, binUnderDrag, editorPictures,
           editorFactory);
}

CProductDetail::~CProductDetail() {
    // Children that lose the focus while they are destroyed must not call
    // back into a view that is going away.
    m_initialized = false;
    for (CCustomTextCtrl* field : {m_titleField, m_shortField, m_priceField})
        if (field) field->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    if (m_binDrop) {
        m_binDrop->m_dropCallback = nullptr;
        m_binDrop->m_enterCallback = nullptr;
        m_binDrop->m_leaveCallback = nullptr;
        m_binDrop->m_userData = nullptr;
    }
    m_strip.reset();
}

bool CProductDetail::Create(wxWindow* parent, const wxBitmap& largePlaceholder,
                            const wxBitmap& smallPlaceholder, const wxBitmap& bin,
                            const wxBitmap& binUnderDrag,
                            const std::vector<wxBitmap>& editorPictures,
                            const DescriptionEditorFactory& editorFactory) {
    const wchar_t* name = L"CProductDetail::Create";
    VTRACE_SCOPE(kSource, name);
    if (m_initialized) DETAIL_FAIL(Named(name, wxT("The Object is now initialized")));
    if (!parent) DETAIL_FAIL(Named(name, wxT("The parent can't be NULL")));
    if (!wxPanel::Create(parent, wxID_ANY, wxPoint(0, 0), kPanelSize, wxBORDER_NONE, wxT("panel")))
        DETAIL_FAIL(Named(name, wxT("Calling to the method wxPanel::Create")));
    m_productId = -1;
    m_categoryId = -1;

    m_largeFont = DetailFont(18, wxFONTWEIGHT_BOLD);
    m_smallFont = DetailFont(9, wxFONTWEIGHT_BOLD);
    m_noteFont = DetailFont(9, wxFONTWEIGHT_LIGHT);
    m_refFont = DetailFont(11, wxFONTWEIGHT_BOLD);

    m_strip.reset(new CThumbManager(this, largePlaceholder, smallPlaceholder,
                                    &CProductDetail::OnLoadImage,
                                    &CProductDetail::OnImagesRearranged, this, kStripOrigin.x,
                                    kStripOrigin.y));

    m_hintLabel = new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(30, 30));
    m_hintLabel->SetFont(m_noteFont);
    m_hintLabel->SetForegroundColour(kNoteGrey);
    PlaceHint();

    // Title.
    m_titleLabel = new wxGenericStaticText(this, ID_DETAIL_LABEL, _("Title"), wxPoint(310, 25));
    m_titleLabel->SetFont(m_largeFont);
    m_titleLabel->SetForegroundColour(kTextGrey);
    m_titleLabel->Bind(wxEVT_LEFT_DOWN, &CProductDetail::OnMainHeaderClick, this);
    // A click soon after the one before, at the same spot (the owner opens
    // the field again right after Escape), comes as a double click.
    m_titleLabel->Bind(wxEVT_LEFT_DCLICK, &CProductDetail::OnMainHeaderClick, this);
    m_titleField = new CCustomTextCtrl(this, ID_DETAIL_TITLE_FIELD, false, true, true, wxEmptyString,
                                       wxPoint(307, 23), wxSize(kTitleFieldWidth, -1),
                                       wxTE_RICH | wxTE_PROCESS_ENTER, wxT("text"));
    m_titleField->SetFont(m_largeFont);
    m_titleField->SetForegroundColour(kTextGrey);
    m_titleField->SetSize(wxSize(kTitleFieldWidth, FieldHeight(m_titleField, kTitleFieldHeight)));
    m_titleField->SetCallbacks(&CProductDetail::OnMainHeaderKey,
                               &CProductDetail::OnMainHeaderLostFocusCallback,
                               &CProductDetail::OnMainHeaderTab, this);
    m_titleField->Hide();

    // Short description.
    m_shortLabel = new wxGenericStaticText(this, ID_DETAIL_LABEL, _("Short Description"),
                                           wxPoint(312, 60));
    m_shortLabel->SetFont(m_smallFont);
    m_shortLabel->SetForegroundColour(kTextGrey);
    m_shortLabel->Bind(wxEVT_LEFT_DOWN, &CProductDetail::OnSecondaryHeaderClick, this);
    m_shortLabel->Bind(wxEVT_LEFT_DCLICK, &CProductDetail::OnSecondaryHeaderClick, this);
    m_shortField = new CCustomTextCtrl(this, ID_DETAIL_SHORT_FIELD, false, true, true,
                                       wxEmptyString, wxPoint(307, 57),
                                       wxSize(kTitleFieldWidth, -1),
                                       wxTE_RICH | wxTE_PROCESS_ENTER, wxT("text"));
    m_shortField->SetFont(m_smallFont);
    m_shortField->SetForegroundColour(kTextGrey);
    m_shortField->SetSize(wxSize(kTitleFieldWidth, FieldHeight(m_shortField, kShortFieldHeight)));
    m_shortField->SetCallbacks(&CProductDetail::OnSecondaryHeaderKey,
                               &CProductDetail::OnSecondaryHeaderLostFocusCallback,
                               &CProductDetail::OnSecondaryHeaderTab, this);
    m_shortField->Hide();

    m_titleField->SetWithInChars(kTitleChars);
    m_titleField->SetManageWith();
    m_shortField->SetWithInChars(kShortChars);
    m_shortField->SetManageWith();
    // A paste cut to the limit says so at the field.
    NoticeCutPastes(m_titleField);
    NoticeCutPastes(m_shortField);
    ShowFieldHints();
    m_titleField->Bind(wxEVT_SET_FOCUS, &CProductDetail::OnHeaderFieldFocus, this);
    m_shortField->Bind(wxEVT_SET_FOCUS, &CProductDetail::OnHeaderFieldFocus, this);
    m_titleText = {_("Title"), size_t(kTitleChars)};
    m_shortText = {_("Short Description"), size_t(kShortChars)};
    MarkPlaceholderLabel(m_titleLabel, true);
    MarkPlaceholderLabel(m_shortLabel, true);

    // Prices.
    wxChar decimal = GetDecimalCharacter();
    if (CLanguageManager* languages = CLanguageManager::GetInstance())
        languages->GetDecimalCharacter(decimal);
    ProjectManager::GetInstance()->GetActualCurrency(m_currency);
    const wxString zeroField = wxString::Format(wxT("0%c00"), decimal);
    const wxString zeroLabel = ShownMoney(zeroField, m_currency);
    m_priceLabel = new wxGenericStaticText(this, ID_DETAIL_LABEL, zeroLabel, wxPoint(0, 459));
    m_priceLabel->SetFont(m_largeFont);
    m_priceLabel->SetForegroundColour(kPriceBlue);
    m_priceLabel->Bind(wxEVT_LEFT_DOWN, &CProductDetail::OnPriceClick, this);
    m_priceField = new CCustomTextCtrl(this, ID_DETAIL_PRICE_FIELD, true, true, true, zeroField,
                                       wxPoint(0, 457), wxDefaultSize, wxTE_PROCESS_ENTER,
                                       wxT("text"));
    m_priceField->SetFont(m_largeFont);
    m_priceField->SetDecimalCharacter(decimal);
    m_priceField->SetMaxValue(999999.99);
    m_priceField->SetWithInChars(kPriceChars);
    m_priceField->SetManageWith();
    m_priceField->SetCallbacks(&CProductDetail::OnPriceKey,
                               &CProductDetail::OnPriceLostFocusCallback,
                               &CProductDetail::OnPriceTab, this);
    m_priceField->Hide();
    m_yourPriceLabel = new wxGenericStaticText(this, wxID_ANY, zeroLabel, wxPoint(0, 459));
    m_yourPriceLabel->SetFont(m_largeFont);
    m_yourPriceLabel->SetForegroundColour(kYourPriceRed);
    m_yourPriceLabel->Bind(wxEVT_LEFT_DOWN, &CProductDetail::OnPriceClick, this);
    m_yourPriceLabel->Hide();
    PlacePrices();

    // Reference code: kept current, never shown here.
    m_refCodeCaption = new wxStaticText(this, wxID_ANY, _("Ref. Code:"), wxPoint(309, 320));
    m_refCodeCaption->SetFont(m_refFont);
    m_refCodeCaption->Hide();
    m_refCodeLabel = new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(420, 320));
    m_refCodeLabel->SetFont(m_refFont);
    m_refCodeLabel->Hide();

    // The bin: a windowed picture, so that it can take drops.
    m_binPicture = bin;
    m_binPictureUnderDrag = binUnderDrag;
    m_bin = new wxGenericStaticBitmap(this, ID_DETAIL_BIN, bin, wxPoint(30, 429));
    m_binDrop = new CImageBinDrop;
    m_binDrop->m_dropCallback = &CProductDetail::OnRemoveImageCallback;
    m_binDrop->m_enterCallback = &CProductDetail::OnBinEnter;
    m_binDrop->m_leaveCallback = &CProductDetail::OnBinLeave;
    m_binDrop->m_userData = this;
    m_bin->SetDropTarget(m_binDrop);
    m_bin->SetToolTip(_("Drag an image here to delete it"));

    // The long description.
    DescriptionEditorParams params;
    params.parent = this;
    params.toolbarPictures = editorPictures;
    params.position = wxPoint(310, 85);
    params.size = wxSize(380, 400);
    params.maxLength = 15000;
    params.focusLost = &CProductDetail::OnDescriptionLostFocusCallback;
    params.userData = this;
    m_editor = editorFactory ? editorFactory(params) : CreateRichDescriptionEditor(params);
    if (!m_editor) DETAIL_FAIL(Named(name, wxT("Calling to the method CRichEditorView")));
    m_editor->SetColours(*wxWHITE, *wxWHITE);
    m_lengthNote = new wxStaticText(this, wxID_ANY, _("Maximum 15000 characters"),
                                    wxPoint(310, 485));
    m_lengthNote->SetFont(m_noteFont);
    m_lengthNote->SetSize(m_lengthNote->GetBestSize());  // as tall as its font's letters
    m_lengthNote->SetForegroundColour(kNoteGrey);
    m_editor->SetTabCallback(&CProductDetail::OnDescriptionTab, this);

    Bind(wxEVT_LEFT_DOWN, &CProductDetail::OnLeftDown, this);
    Bind(wxEVT_TEXT_ENTER, &CProductDetail::OnMainHeaderEnter, this, ID_DETAIL_TITLE_FIELD);
    Bind(wxEVT_TEXT_ENTER, &CProductDetail::OnSecondaryHeaderEnter, this, ID_DETAIL_SHORT_FIELD);
    Bind(wxEVT_TEXT_ENTER, &CProductDetail::OnPriceEnter, this, ID_DETAIL_PRICE_FIELD);

    m_initialized = true;
    ResizeItemDetail(parent->GetClientSize());
    Show();
    VTRACE_RETURN_MSG(true, wxString());
}

// --- Setters --------------------------------------------------------------------------

bool CProductDetail::SetIds(int32_t categoryId, int32_t productId) {
    VTRACE_SCOPE(kSource, L"CProductDetail::SetIds");
    DETAIL_REQUIRE_INIT(L"CProductDetail::SetIds");
    // The description is written when the editor loses the focus. Another
    // product shown while the owner is still typing in it (a menu key, a
    // tool) would take the typed text with it: it goes to its own product
    // first.
    if ((categoryId != m_categoryId || productId != m_productId) && EditorHasFocus())
        OnDescriptionLostFocus();
    m_categoryId = categoryId;
    m_productId = productId;
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::SetAllImages(const std::vector<ImageData>& images) {
    VTRACE_SCOPE(kSource, L"CProductDetail::SetAllImages");
    DETAIL_REQUIRE_INIT(L"CProductDetail::SetAllImages");
    VTRACE_RETURN_MSG(m_strip->SetAllImages(images), wxString());
}

bool CProductDetail::SetImage(int32_t index, const wxString& path, const wxImage& image) {
    VTRACE_SCOPE(kSource, L"CProductDetail::SetImage");
    DETAIL_REQUIRE_INIT(L"CProductDetail::SetImage");
    const bool set = m_strip->SetImage(index, image, path, true);
    // The copy the product keeps of the picture (an undo or redo put it back).
    ProductData product;
    if (set && CProductManager::GetInstance()->GetProduct(m_categoryId, m_productId, product) >= 0 && index >= 0 &&
        static_cast<size_t>(index) < product.images.size() && product.images[index].originalImagePath == path)
        m_strip->SetKeptCopy(index, product.images[index].keptCopy);
    VTRACE_RETURN_MSG(set, wxString());
}

bool CProductDetail::SetMainHeader(const wxString& title) {
    VTRACE_SCOPE(kSource, L"CProductDetail::SetMainHeader");
    DETAIL_REQUIRE_INIT(L"CProductDetail::SetMainHeader");
    // A title the owner never set is no text of the owner's, whatever the
    // caller passes for it (the placeholder of some language, or nothing).
    const bool unset = ShowsUnsetText(true);
    const wxString shown = unset ? _("Title") : title;
    int32_t width = kTitleChars;
    m_titleField->GetWithInChars(width);
    m_titleText = {shown, static_cast<size_t>(width)};
    MarkPlaceholderLabel(m_titleLabel, unset);
    m_titleField->ChangeValue(unset ? wxString() : title);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::SetSecondaryHeader(const wxString& shortDescription) {
    VTRACE_SCOPE(kSource, L"CProductDetail::SetSecondaryHeader");
    DETAIL_REQUIRE_INIT(L"CProductDetail::SetSecondaryHeader");
    const bool unset = ShowsUnsetText(false);
    wxString text = unset ? _("Short Description") : shortDescription;
    text.Replace(wxT("\n"), wxT(" "));
    int32_t width = kShortChars;
    m_shortField->GetWithInChars(width);
    m_shortText = {text, static_cast<size_t>(width)};
    MarkPlaceholderLabel(m_shortLabel, unset);
    m_shortField->ChangeValue(unset ? wxString() : text);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::SetDescription(const wxString& html) {
    VTRACE_SCOPE(kSource, L"CProductDetail::SetDescription");
    DETAIL_REQUIRE_INIT(L"CProductDetail::SetDescription");
    m_editor->SetHtml(html);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::SetPrice(const wxString& priceText, bool field) {
    VTRACE_SCOPE(kSource, L"CProductDetail::SetPrice");
    DETAIL_REQUIRE_INIT(L"CProductDetail::SetPrice");
    const wxString label = ShownMoney(priceText, m_currency);
    if (label != m_priceLabel->GetLabel()) {
        m_priceLabel->SetLabel(label);
        if (field) m_priceField->ChangeValue(priceText);
        // The label is right-aligned: its new width moves its left edge.
        PlacePrices();
    }
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::SetYourPrice(const wxString& priceText, bool show) {
    VTRACE_SCOPE(kSource, L"CProductDetail::SetYourPrice");
    DETAIL_REQUIRE_INIT(L"CProductDetail::SetYourPrice");
    m_yourPriceLabel->SetLabel(ShownMoney(priceText, m_currency));
    m_yourPriceLabel->Show(show);
    PlacePrices();
    Refresh();
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::SetRefCode(const wxString& code) {
    VTRACE_SCOPE(kSource, L"CProductDetail::SetRefCode");
    DETAIL_REQUIRE_INIT(L"CProductDetail::SetRefCode");
    m_refCodeLabel->SetLabel(code);
    m_refCodeLabel->Move(470 - 9 * static_cast<int>(code.length()), 320);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::SetCurrency(const wxString& currency) {
    VTRACE_SCOPE(kSource, L"CProductDetail::SetCurrency");
    DETAIL_REQUIRE_INIT(L"CProductDetail::SetCurrency");
    m_currency = currency;
    m_priceLabel->SetLabel(ShownMoney(m_priceField->GetValue(), m_currency));
    m_yourPriceLabel->SetLabel(ShownMoney(ShownYourPrice(), m_currency));
    PlacePrices();
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::ModifyPoPUpMenu(int itemId, bool enable) {
    VTRACE_SCOPE(kSource, L"CProductDetail::ModifyPoPUpMenu");
    DETAIL_REQUIRE_INIT(L"CProductDetail::ModifyPoPUpMenu");
    if (m_editor->IsInitialized()) m_editor->ModifyPoPUpMenu(itemId, enable);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::GetDefaultInfo(ProductData& product) {
    VTRACE_SCOPE(kSource, L"CProductDetail::GetDefaultInfo");
    DETAIL_REQUIRE_INIT(L"CProductDetail::GetDefaultInfo");
    std::vector<ImageData> images;
    if (!m_strip->GetDefaultImages(images))
        VTRACE_RETURN_MSG(false, wxT("Calling to CThumbManager::GetDefaultImages"));
    product.images = images;
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::ResizeItemDetail(const wxSize& size) {
    VTRACE_SCOPE(kSource, L"CProductDetail::ResizeItemDetail");
    if (!m_editor) VTRACE_RETURN_MSG(false, wxT("No editor"));
    wxWindow* editor = m_editor->GetWindow();
    const wxPoint at = editor->GetPosition();
    // The view is as tall as the window that shows it (never less than its
    // own height, below which that window scrolls): the editor and the
    // length note under it follow the window's height and must stay inside
    // the view, which would otherwise cut the note across its letters.
    const int height = std::max(kPanelSize.y, size.y);
    if (GetMinSize().y != height) {
        SetMinSize(wxSize(kPanelSize.x, height));
        SetSize(wxSize(GetSize().x, height));
        if (wxWindow* parent = GetParent()) parent->Layout();
    }
    editor->SetSize(at.x, at.y, std::max(100, size.x - 350), std::max(100, size.y - 140));
    m_editor->LayoutControls();
    // The title and short description follow the description's width.
    FitHeaderLabel(m_titleLabel);
    FitHeaderLabel(m_shortLabel);
    if (m_lengthNote) {
        m_lengthNote->SetSize(m_lengthNote->GetBestSize());
        m_lengthNote->Move(at.x, std::max(at.y + 100, size.y - 50));
    }
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::ChangeSkin() {
    VTRACE_SCOPE(kSource, L"CProductDetail::ChangeSkin");
    DETAIL_REQUIRE_INIT(L"CProductDetail::ChangeSkin");
    wxBitmap large, small;
    if (!GetViewsSkinImage(wxT("NoImageLarge.png"), large) ||
        !GetViewsSkinImage(wxT("NoImageSmall.png"), small) || !large.IsOk() || !small.IsOk())
        VTRACE_RETURN_MSG(false, wxT("The skin lacks a placeholder picture"));
    std::vector<ImageData> images;
    m_strip->GetAllImages(images);
    for (size_t i = 0; i < images.size(); ++i) {
        if (images[i].isSet) continue;
        m_strip->SetImage(static_cast<int32_t>(i), (i == 0 ? large : small).ConvertToImage(),
                          wxEmptyString, false);
    }
    m_strip->SetDefaultImages(large, small);
    if (m_editor->IsInitialized()) m_editor->SetSkinToolbar();
    VTRACE_RETURN_MSG(true, wxString());
}

void CProductDetail::PlaceHint() {
    // The hint stays over the picture strip, left of the title: a longer
    // translation wraps, and the lines grow upwards from the strip's top.
    const int left = kStripOrigin.x;
    const int titleLeft = 307;
    m_hintLabel->SetLabel(_("Double-click to add/change. Drag to reorder."));
    m_hintLabel->Wrap(titleLeft - left - 10);
    const wxSize size = m_hintLabel->GetBestSize();
    m_hintLabel->SetSize(wxRect(wxPoint(left, std::max(2, kStripOrigin.y - 5 - size.y)), size));
}

bool CProductDetail::ChangeLanguage() {
    VTRACE_SCOPE(kSource, L"CProductDetail::ChangeLanguage");
    if (!m_initialized) DETAIL_FAIL(VOSTRELL_MSG_NOT_INITIALIZED);
    PlaceHint();
    m_refCodeCaption->SetLabel(_("Ref. Code:"));
    m_lengthNote->SetLabel(_("Maximum 15000 characters"));
    m_lengthNote->SetSize(m_lengthNote->GetBestSize());
    m_bin->SetToolTip(_("Drag an image here to delete it"));
    ShowFieldHints();
    ProductData product;
    if (CProductManager::GetInstance()->GetProduct(m_categoryId, m_productId, product) >= 0) {
        // Shown as the owner wrote them ("&" is no mnemonic), cut like
        // every other time they are shown.
        SetMainHeader(product.mainHeader);
        SetSecondaryHeader(product.secondaryHeader);
    } else {
        // No product shown: the labels show the translated placeholders.
        m_titleText = {_("Title"), size_t(kTitleChars)};
        m_titleField->ChangeValue(wxEmptyString);
        m_shortText = {_("Short Description"), size_t(kShortChars)};
        m_shortField->ChangeValue(wxEmptyString);
        MarkPlaceholderLabel(m_titleLabel, true);
        MarkPlaceholderLabel(m_shortLabel, true);
    }
    if (m_editor->IsInitialized()) m_editor->ChangeLanguage();
    VTRACE_RETURN_MSG(true, wxString());
}

// --- In-place editing ---------------------------------------------------------------------

void CProductDetail::ShowField(wxGenericStaticText* label, CCustomTextCtrl* field, bool placeholder) {
    // A text never set opens as an empty field with its placeholder as a
    // grey hint: nothing to select, copy or type after.
    if (placeholder) field->ChangeValue(wxEmptyString);
    m_hintOnFocus = placeholder ? field : nullptr;
    // The focus may have come to the field already (the notebook hands it
    // to the detail page, which passes it on): no focus event follows then.
    const bool focused = field->HasFocus();
    label->Hide();
    field->Show();
    field->Raise();
    field->SetFocus();
    if (placeholder && focused) {
        m_hintOnFocus = nullptr;
        field->ShowHintOnceFocused();
    }
    if (!placeholder) field->SetInsertionPointEnd();
}

void CProductDetail::OnHeaderFieldFocus(wxFocusEvent& event) {
    event.Skip();
    auto* field = dynamic_cast<CCustomTextCtrl*>(event.GetEventObject());
    if (!field || field != m_hintOnFocus) return;
    m_hintOnFocus = nullptr;
    // The field empties itself for typing when the focus comes; in place of
    // the label the hint stays in sight until the first key replaces it.
    field->ShowHintOnceFocused();
}

void CProductDetail::ShowFieldHints() {
    m_titleField->SetSpecialText(wxEmptyString, _("Title"));
    m_shortField->SetSpecialText(wxEmptyString, _("Short Description"));
}

void CProductDetail::MarkPlaceholderLabel(wxGenericStaticText* label, bool placeholder) {
    const wxFont& font = label == m_titleLabel ? m_largeFont : m_smallFont;
    const wxFont wanted = placeholder ? font.Italic() : font;
    if (label->GetFont() != wanted) label->SetFont(wanted);
    // A text never set is a hint, light grey as the card and the panel draw
    // it, not the owner's text.
    const wxColour colour = placeholder ? kPlaceholderColour : kTextGrey;
    if (label->GetForegroundColour() != colour) {
        label->SetForegroundColour(colour);
        label->Refresh();
    }
    FitHeaderLabel(label);
}

int CProductDetail::HeaderRight() const {
    int right = GetClientSize().x - 10;
    // The texts end where the description under them ends.
    if (m_editor && m_editor->GetWindow()) right = std::min(right, m_editor->GetWindow()->GetRect().GetRight());
    return right;
}

void CProductDetail::FitHeaderLabel(wxGenericStaticText* label) {
    if (label != m_titleLabel && label != m_shortLabel) return;
    const HeaderText& text = label == m_titleLabel ? m_titleText : m_shortText;
    // The characters the label may show; then, measured in its font, what
    // fits before the description's edge (the label draws a little wider
    // than its text: it is measured as drawn and cut again when it passes).
    int room = std::max(60, HeaderRight() - label->GetPosition().x);
    wxString shown = CutToWidth(text.whole, text.width);
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (attempt > 0 || label->GetTextExtent(shown).x > room) {
            wxClientDC dc(label);
            dc.SetFont(label->GetFont());
            shown = wxControl::Ellipsize(text.whole, dc, wxELLIPSIZE_END, room);
        }
        const wxString wanted = EscapeAmpersands(shown);
        if (label->GetLabel() != wanted) label->SetLabel(wanted);
        label->InvalidateBestSize();
        const wxSize best = label->GetBestSize();
        const int over = label->GetPosition().x + best.x - 1 - HeaderRight();
        if (over <= 0 || room <= 60) break;
        room = std::max(60, room - std::max(over, 6));
    }
    label->SetSize(label->GetBestSize());
    // The whole text where the label shows less of it.
    if (shown != text.whole) {
        if (label->GetToolTipText() != text.whole) label->SetToolTip(text.whole);
    } else if (label->GetToolTip()) {
        label->UnsetToolTip();
    }
}

bool CProductDetail::ShowsUnsetText(bool title) const {
    CProductManager* products = CProductManager::GetInstance();
    ProductData product;
    if (!products || products->GetProduct(m_categoryId, m_productId, product) < 0) return false;
    return title ? !product.mainHeaderIsSet : !product.secondaryHeaderIsSet;
}

void CProductDetail::OnMainHeaderClick(wxMouseEvent&) {
    if (!m_initialized) return;
    m_haveBeforeEdit =
        CProductManager::GetInstance()->GetProduct(m_categoryId, m_productId, m_beforeEdit) >= 0;
    ShowField(m_titleLabel, m_titleField, m_haveBeforeEdit && !m_beforeEdit.mainHeaderIsSet);
}

void CProductDetail::OnSecondaryHeaderClick(wxMouseEvent&) {
    if (!m_initialized) return;
    m_haveBeforeEdit =
        CProductManager::GetInstance()->GetProduct(m_categoryId, m_productId, m_beforeEdit) >= 0;
    ShowField(m_shortLabel, m_shortField, m_haveBeforeEdit && !m_beforeEdit.secondaryHeaderIsSet);
}

void CProductDetail::OnPriceClick(wxMouseEvent&) {
    if (!m_initialized) return;
    // The price after discount stays in view while the price is edited.
    m_priceEditing = true;
    PlacePrices();
    ShowField(m_priceLabel, m_priceField);
}

void CProductDetail::RestoreBeforeEdit(bool title) {
    if (!m_haveBeforeEdit) return;
    CProductManager* products = CProductManager::GetInstance();
    const ProductData& before = m_beforeEdit;
    IMainWindow* frame = CCore::Frame();
    if (title) {
        products->SetMainHeaderForUndo(m_categoryId, m_productId, before.mainHeader,
                                       before.anyFieldNotDefault, before.mainHeaderIsSet);
        products->SetMetaKeywords(m_categoryId, m_productId, before.metaKeywords);
        if (frame) frame->SetMainHeaderProductList(m_categoryId, m_productId, before.mainHeader);
    } else {
        products->SetSecondaryHeaderForUndo(m_categoryId, m_productId, before.secondaryHeader,
                                            before.anyFieldNotDefault,
                                            before.secondaryHeaderIsSet);
        products->SetMetaDescription(m_categoryId, m_productId, before.metaDescription);
        if (frame)
            frame->SetSecondaryHeaderProductList(m_categoryId, m_productId,
                                                 before.secondaryHeader);
    }
}

void CProductDetail::HideHeaderField(wxGenericStaticText* label, CCustomTextCtrl* field,
                                     int areaPerChar, bool title) {
    // The field may show its grey hint already (the focus went first).
    const wxString text = field->GetRealValue();
    if (text.empty()) {
        // An empty title or short description is not kept: the field, the
        // label and the product show what the product had before the edit,
        // a text never set as its placeholder again.
        if (m_haveBeforeEdit) {
            RestoreBeforeEdit(title);
            const wxString before = title ? m_beforeEdit.mainHeader : m_beforeEdit.secondaryHeader;
            if (title)
                SetMainHeader(before);
            else
                SetSecondaryHeader(before);
        } else {
            field->ChangeValue(wxEmptyString);
        }
    } else {
        const size_t width = static_cast<size_t>(kTitleFieldWidth * kTitleFieldHeight / areaPerChar);
        (title ? m_titleText : m_shortText) = {text, width};
        MarkPlaceholderLabel(label, false);
    }
    label->Show();
    field->Hide();
}

bool CProductDetail::HideMainHeaderField() {
    VTRACE_SCOPE(kSource, L"CProductDetail::HideMainHeaderField");
    DETAIL_REQUIRE_INIT(L"CProductDetail::HideMainHeaderField");
    HideHeaderField(m_titleLabel, m_titleField, kTitleAreaPerChar, true);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::HideSecondaryHeaderField() {
    VTRACE_SCOPE(kSource, L"CProductDetail::HideSecondaryHeaderField");
    DETAIL_REQUIRE_INIT(L"CProductDetail::HideSecondaryHeaderField");
    HideHeaderField(m_shortLabel, m_shortField, kShortAreaPerChar, false);
    VTRACE_RETURN_MSG(true, wxString());
}

bool CProductDetail::HidePriceField() {
    VTRACE_SCOPE(kSource, L"CProductDetail::HidePriceField");
    DETAIL_REQUIRE_INIT(L"CProductDetail::HidePriceField");
    m_priceLabel->SetLabel(ShownMoney(m_priceField->GetValue(), m_currency));
    m_priceLabel->Show();
    m_priceField->Hide();
    PlacePrices();
    VTRACE_RETURN_MSG(true, wxString());
}

void CProductDetail::PlacePrices() {
    const bool discounted = m_yourPriceLabel->IsShown();
    const wxString fieldText = m_priceField->GetValue();
    m_priceLabel->InvalidateBestSize();
    m_yourPriceLabel->InvalidateBestSize();
    const PricePlacement placement =
        PlacePriceControls(m_priceLabel->GetBestSize().x, m_yourPriceLabel->GetBestSize().x,
                           fieldText.length(), discounted);
    m_priceLabel->SetSize(wxRect(placement.priceLabel, m_priceLabel->GetBestSize()));
    m_yourPriceLabel->SetSize(wxRect(placement.yourPriceLabel, m_yourPriceLabel->GetBestSize()));
    // The field keeps its right edge on x = 281; it grows when the font's
    // digits (and the entry's own margins) need more than the nominal width.
    wxSize size = placement.priceFieldSize;
    size.x = std::max(size.x, m_priceField->GetTextExtent(fieldText + wxT("00")).x + 16);
    size.y = FieldHeight(m_priceField, size.y);
    const wxPoint at(placement.priceField.x + placement.priceFieldSize.x - size.x,
                     placement.priceField.y);
    m_priceField->SetSize(wxRect(at, size));
}

void CProductDetail::TakeTypedDescription() {
    if (EditorHasFocus()) OnDescriptionLostFocus();
}

bool CProductDetail::EditorHasFocus() const {
    const wxWindow* editor = m_editor ? m_editor->GetWindow() : nullptr;
    if (!editor) return false;
    for (const wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent())
        if (window == editor) return true;
    return false;
}

int64_t CProductDetail::ShownYourPrice() const {
    ProductData product;
    if (CProductManager::GetInstance()->GetProduct(m_categoryId, m_productId, product) >= 0)
        return product.yourPrice;
    int64_t price = 0;
    return m_priceField->GetNumber(price) ? price : 0;
}

void CProductDetail::OnMainHeaderLostFocus() {
    if (!m_initialized) return;
    HideMainHeaderField();
    const long result = CProductManager::GetInstance()->MainHeaderLostFocus(m_categoryId, m_productId);
    if (result < 0) LogCall(L"CProductDetail::OnMainHeaderLostFocus", wxT("CProductManager::MainHeaderLostFocus"), result);
}

void CProductDetail::OnSecondaryHeaderLostFocus() {
    if (!m_initialized) return;
    HideSecondaryHeaderField();
    const long result =
        CProductManager::GetInstance()->SecondaryHeaderLostFocus(m_categoryId, m_productId);
    if (result < 0) LogCall(L"CProductDetail::OnSecondaryHeaderLostFocus", wxT("CProductManager::SecondaryHeaderLostFocus"), result);
}

void CProductDetail::OnPriceLostFocus() {
    // One run per edit: the notices below take the focus, and the field's
    // late focus events must not open them a second time.
    if (!m_initialized || !m_priceEditing) return;
    m_priceEditing = false;
    // Written out in full as the field's rules read it; a text that is no
    // price the field has put back already.
    int64_t amount = 0;
    if (m_priceField->GetNumber(amount)) m_priceField->ChangeValue(m_priceField->Rules().Format(amount));
    HidePriceField();
    // The amount the buyer pays, from the model: a label's text carries the
    // currency, whose place and length vary.
    const int64_t yourPrice = ShownYourPrice();
    if (yourPrice > kPriceNoticeLimit && ConfigVLO::GetInstance()->GetShowPriceWarning()) {
        PriceWarning* notice = new PriceWarning(this, _("Price Warning"), wxSize(400, 300));
        notice->ShowModal();
        notice->Destroy();
    }
    CCore* core = CCore::GetInstance();
    if (!core || !core->IsInitialized()) return;
    if (!core->NegativePriceWarningShown && yourPrice < 0) {
        core->NegativePriceWarningShown = true;
        WarningDialog dialog(nullptr, wxID_ANY, _("Warning"), wxSize(-1, 500), kWarningDialogStyle);
        dialog.m_yesButton->SetLabel(_("OK"));
        wxBitmap alert;
        if (GetViewsSkinImage(wxT("Alert.png"), alert)) dialog.SetWarningBitmap(alert);
        dialog.SetMessage(wxT("\n") + _("The price is negative."));
        dialog.ShowModal();
        core = CCore::GetInstance();
        if (core && core->IsInitialized()) core->NegativePriceWarningShown = false;
    }
    const long result = CProductManager::GetInstance()->PriceLostFocus(m_categoryId, m_productId);
    if (result < 0) LogCall(L"CProductDetail::OnPriceLostFocus", wxT("CProductManager::PriceLostFocus"), result);
}

void CProductDetail::OnDescriptionLostFocus() {
    if (!m_initialized) return;
    wxString html;
    if (!m_editor->GetHtml(html)) return;
    const long result =
        CProductManager::GetInstance()->SetFullDescription(m_categoryId, m_productId, html);
    if (result < 0) LogCall(L"CProductDetail::OnDescriptionLostFocus", wxT("CProductManager::SetFullDescription"), result);
}

// --- Callbacks ---------------------------------------------------------------------------

void CProductDetail::OnMainHeaderKey(void* userData, const wxString& text) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (!view || !view->m_initialized) return;
    CProductManager* products = CProductManager::GetInstance();
    long result = products->SetMainHeader(view->m_categoryId, view->m_productId, text, EDIT_FROM_DETAIL);
    if (result < 0) {
        LogCall(L"CProductDetail::OnMainHeaderKey", wxT("CProductManager::SetMainHeader"), result);
        return;
    }
    result = products->SetMetaKeywords(view->m_categoryId, view->m_productId, text);
    if (result < 0) LogCall(L"CProductDetail::OnMainHeaderKey", wxT("CProductManager::SetMetaKeywords"), result);
}

void CProductDetail::OnSecondaryHeaderKey(void* userData, const wxString& text) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (!view || !view->m_initialized) return;
    CProductManager* products = CProductManager::GetInstance();
    long result = products->SetSecondaryHeader(view->m_categoryId, view->m_productId, text,
                                               EDIT_FROM_DETAIL);
    if (result < 0) {
        LogCall(L"CProductDetail::OnSecondaryHeaderKey", wxT("CProductManager::SetSecondaryHeader"), result);
        return;
    }
    result = products->SetMetaDescription(view->m_categoryId, view->m_productId, text);
    if (result < 0) LogCall(L"CProductDetail::OnSecondaryHeaderKey", wxT("CProductManager::SetMetaDescription"), result);
}

void CProductDetail::OnPriceKey(void* userData, const wxString& text) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (!view || !view->m_initialized) return;
    // The model is handed the number the field read; a text that is no price
    // yet leaves it as it is.
    int64_t amount = 0;
    if (!view->m_priceField || !view->m_priceField->Rules().Read(text, amount)) return;
    const long result = CProductManager::GetInstance()->SetPrice(view->m_categoryId, view->m_productId,
                                                                 amount, EDIT_FROM_DETAIL);
    if (result < 0) LogCall(L"CProductDetail::OnPriceKey", wxT("CProductManager::SetPrice"), result);
}

void CProductDetail::OnMainHeaderLostFocusCallback(void* userData) {
    if (auto* view = static_cast<CProductDetail*>(userData)) view->OnMainHeaderLostFocus();
}

void CProductDetail::OnSecondaryHeaderLostFocusCallback(void* userData) {
    if (auto* view = static_cast<CProductDetail*>(userData)) view->OnSecondaryHeaderLostFocus();
}

void CProductDetail::OnPriceLostFocusCallback(void* userData) {
    if (auto* view = static_cast<CProductDetail*>(userData)) view->OnPriceLostFocus();
}

void CProductDetail::OnMainHeaderTab(void* userData) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (!view || !view->m_initialized) return;
    view->HideMainHeaderField();
    wxMouseEvent click;
    view->OnSecondaryHeaderClick(click);
}

void CProductDetail::OnSecondaryHeaderTab(void* userData) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (!view || !view->m_initialized) return;
    view->HideSecondaryHeaderField();
    view->m_editor->GetWindow()->SetFocus();
}

void CProductDetail::OnPriceTab(void* userData) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (!view || !view->m_initialized) return;
    view->HidePriceField();
    wxMouseEvent click;
    view->OnMainHeaderClick(click);
}

void CProductDetail::OnDescriptionTab(void* userData) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (!view || !view->m_initialized) return;
    wxMouseEvent click;
    view->OnPriceClick(click);
}

void CProductDetail::OnDescriptionLostFocusCallback(void* userData) {
    if (auto* view = static_cast<CProductDetail*>(userData)) view->OnDescriptionLostFocus();
}

void CProductDetail::OnLoadImage(void* userData, const wxImage& picture, const wxBitmap& painted,
                                 const wxString& path, int32_t index) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (!view || !view->m_initialized) return;
    CProductManager* products = CProductManager::GetInstance();
    ProductData before;
    products->GetProduct(view->m_categoryId, view->m_productId, before);
    long result = products->SetImage(view->m_categoryId, view->m_productId,
                                     painted.IsOk() ? painted.ConvertToImage() : wxImage(), index);
    if (result < 0) {
        LogCall(L"CProductDetail::OnLoadImage", wxT("CProductManager::SetImage"), result);
        return;
    }
    result = products->SetOriginalImage(view->m_categoryId, view->m_productId, path, picture, index,
                                        MAIN_IMAGE_THUMBNAIL);
    if (result < 0) {
        LogCall(L"CProductDetail::OnLoadImage", wxT("CProductManager::SetOriginalImage"), result);
        const wxString failure = products->PictureFailure();
        if (failure.empty()) return;
        // Not added: the slot shows again what the product holds, and the
        // owner learns why at once.
        if (index >= 0 && static_cast<size_t>(index) < before.images.size())
            products->SetImage(view->m_categoryId, view->m_productId, before.images[index].image, index);
        view->m_strip->SetAllImages(before.images);
        if (wxWindow* slot = view->FindWindow(ID_IMAGE_SLOT_FIRST + index)) ShowFieldNotice(slot, failure);
        return;
    }
    ProductData after;
    if (products->GetProduct(view->m_categoryId, view->m_productId, after) >= 0 && index >= 0 &&
        static_cast<size_t>(index) < after.images.size())
        view->m_strip->SetKeptCopy(index, after.images[index].keptCopy);
}


void CProductDetail::OnImagesRearranged(void* userData, const std::vector<CImageProduct*>& slots) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (!view || !view->m_initialized) return;
    const std::vector<const IImageProduct*> strip(slots.begin(), slots.end());
    const long result =
        CProductManager::GetInstance()->ReArrangeImages(view->m_categoryId, view->m_productId, strip);
    if (result < 0) LogCall(L"CProductDetail::OnImagesRearranged", wxT("CProductManager::ReArrangeImages"), result);
}

void CProductDetail::OnRemoveImageCallback(void* userData, const wxString& text) {
    if (auto* view = static_cast<CProductDetail*>(userData)) view->OnRemoveImage(text);
}

void CProductDetail::OnRemoveImage(const wxString& text) {
    const wchar_t* name = L"CProductDetail::OnRemoveImage";
    if (!m_initialized) return;
    m_bin->SetBitmap(m_binPicture);
    // Only a slot of this strip names a picture of the product; text dragged
    // in from elsewhere is not a picture to remove.
    const int32_t id = ReadSlotText(text);
    if (id < ID_IMAGE_SLOT_FIRST || id > ID_IMAGE_SLOT_LAST) {
        TraceWrite(kSource, name, __LINE__, TS_WARNING,
                   Named(name, wxT("The dropped text names no picture slot: ") + text.Left(40)));
        return;
    }
    const int32_t index = id - ID_IMAGE_SLOT_FIRST;
    wxImage large, small;
    wxBitmap skinLarge, skinSmall;
    if (GetViewsSkinImage(wxT("NoImageLarge.png"), skinLarge) && skinLarge.IsOk() &&
        GetViewsSkinImage(wxT("NoImageSmall.png"), skinSmall) && skinSmall.IsOk()) {
        large = skinLarge.ConvertToImage();
        small = skinSmall.ConvertToImage();
    } else {
        // No skin to ask: the strip's own placeholders.
        std::vector<ImageData> defaults;
        m_strip->GetDefaultImages(defaults);
        large = defaults[0].image;
        small = defaults[1].image;
    }
    CProductManager* products = CProductManager::GetInstance();
    long result = products->SetImage(m_categoryId, m_productId, small, index);
    if (result < 0) return LogCall(name, wxT("CProductManager::SetImage"), result);
    result = products->SetOriginalImage(m_categoryId, m_productId, wxEmptyString, large, index,
                                        MAIN_IMAGE_THUMBNAIL);
    if (result < 0) return LogCall(name, wxT("CProductManager::SetOriginalImage"), result);
    result = products->RemoveImage(m_categoryId, m_productId, index);
    if (result < 0) return LogCall(name, wxT("CProductManager::RemoveImage"), result);
    if (!m_strip->ClearImage(index, large)) LogCall(name, wxT("CThumbManager::ClearImage"), -1);
}

void CProductDetail::OnBinEnter(void* userData) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (view && view->m_initialized) view->m_bin->SetBitmap(view->m_binPictureUnderDrag);
}

void CProductDetail::OnBinLeave(void* userData) {
    auto* view = static_cast<CProductDetail*>(userData);
    if (view && view->m_initialized) view->m_bin->SetBitmap(view->m_binPicture);
}

// --- Window events -----------------------------------------------------------------------

void CProductDetail::OnLeftDown(wxMouseEvent&) {
    // A click beside the editors takes the keys out of them: the view itself
    // holds the focus then, so that a menu key runs its command rather than
    // format or type into the description. A panel with children hands the
    // focus on to one of them (GTK to its first, wx to the last one focused)
    // unless it may hold it itself.
    SetCanFocus(true);
    SetFocusIgnoringChildren();
}

void CProductDetail::OnMainHeaderEnter(wxCommandEvent&) { HideMainHeaderField(); }

void CProductDetail::OnSecondaryHeaderEnter(wxCommandEvent&) { HideSecondaryHeaderField(); }

void CProductDetail::OnPriceEnter(wxCommandEvent&) { HidePriceField(); }

}  // namespace vostrell

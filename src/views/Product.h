// One product's thumbnail inside a group pane: a fixed-size panel that
// paints a state picture, the main image, the star and publish marks, the
// title, two lines of the short description, the price and, when a discount
// applies, the price after discount. Title, short description and price are
// edited in place; every keystroke goes to the product manager.
#pragma once

#include "controls/NumberEntryRules.h"
#include "model/CatalogueRecords.h"
#include "views/ViewOwners.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace vostrell {

class CCustomTextCtrl;

// Window ids of the thumbnail's edit controls.
enum : int32_t { ID_PRODUCT_TITLE = 10000, ID_PRODUCT_SHORT = 10001, ID_PRODUCT_PRICE = 10002 };

// Hover zones of the thumbnail (which tooltip shows).
enum ProductHoverZone : int32_t {
    ZONE_ELSEWHERE = 0,
    ZONE_IMAGE = 1,
    ZONE_FIELD = 2,
    ZONE_STAR = 3,
    ZONE_PUBLISH = 4
};

// Layout rules of the thumbnail, kept apart so they can be checked alone.
namespace thumbnail {

// Characters a field shows: its area over a 7 x 16 pixel cell.
int32_t FieldCapacity(const wxSize& controlSize);
// The painted title: the text with "&" doubled when it fits the capacity,
// else its first (capacity - 2) characters and "...".
wxString TitleDisplayText(const wxString& text, int32_t capacity);
// The rectangle of a painted price of `length` characters at row y in a
// thumbnail `thumbWidth` wide: the text ends near x = 122.
wxRect PriceTextRect(int32_t length, int32_t y, int32_t thumbWidth);
// The price control for a text of `length` characters, the painted price
// sitting at row priceY.
wxRect PriceControlRect(int32_t length, int32_t priceY);
// Splits a short description into the two painted lines, wrapping at word
// boundaries within `lineWidth` pixels as measured by `measure`; a third
// line's existence turns line 2 into its first (capacity - 2) characters and
// "...".
typedef int32_t (*MeasureText)(const wxString& text, void* context);
void WrapShortDescription(const wxString& text, int32_t lineWidth, int32_t capacity,
                          MeasureText measure, void* context, wxString& line1, wxString& line2);
// The next status of a product by the status rule, or -1 when it stays:
// Empty -> SemiPopulated once changed; SemiPopulated -> Populated once title
// and price are set. Never backwards; one step per call.
int32_t NextStatus(int32_t status, bool changed, bool titleSet, bool priceSet);

}  // namespace thumbnail

// Starts the drag of a product reference from a thumbnail. The default runs
// the toolkit's drag and drop with the skin's product cursors; tests put a
// recorder in its place (an empty function brings the default back).
typedef std::function<void(wxWindow* source, const wxString& reference)> ProductDragStarter;
void SetProductDragStarter(ProductDragStarter starter);

class CProduct : public wxPanel {
public:
    CProduct();
    CProduct(wxWindow* parent, int32_t productId, int32_t categoryId, const wxPoint& pos,
             const wxColour& background, IProductOwner* owner);
    ~CProduct() override;

    bool Create(wxWindow* parent, int32_t productId, int32_t categoryId, const wxPoint& pos,
                const wxColour& background, IProductOwner* owner);

    // Operations of the category panel; each fails (false) when the
    // thumbnail is not initialised.
    bool ChangeSkin();
    bool ChangeLanguage();
    bool CreateNewShop();
    bool Activate();
    bool UnActivate();
    bool HideMainHeaderField();
    bool HideSecondaryHeaderField();
    bool HidePriceField();
    bool SetPosition(const wxPoint& pos);
    bool GetProduct(ProductData& product) const;
    bool GetId(int32_t& id) const;
    bool GetStatus(int32_t& status) const;
    bool GetPreviousStatus(int32_t& status) const;
    bool GetMainHeader(wxString& text) const;
    bool GetSecondaryHeader(wxString& text) const;
    bool GetPrice(int64_t& price) const;
    bool GetFlags(bool& changed, bool& titleSet, bool& shortSet, bool& priceSet) const;
    bool GetRealFlags(uint16_t& flags) const;
    bool SetFlags(bool changed, bool titleSet, bool shortSet, bool priceSet);
    bool SetStatus(int32_t status, bool notify);
    bool SetPreviousStatus(int32_t status, bool notify);
    bool SetMainHeader(const wxString& text, bool notify);
    bool SetSecondaryHeader(const wxString& text, bool notify);
    bool SetPrice(const wxString& text, bool notify, bool setControl);
    bool SetYourPrice(const wxString& text, bool shown);
    bool SetCurrency(const wxString& symbol, const wxString& secondPriceText);
    bool SetStar(bool on);
    bool SetUpload(bool on);
    bool SetOriginalImage(const wxImage& picture, const wxString& path, bool notify);
    bool LoadMainImage();
    bool LoadMainImageFromPath(const wxString& path);
    bool SetLostFocusInfo();

    // The thumbnail whose title editor is open now; null when none is (only
    // one thumbnail at a time holds the editors).
    static CProduct* WithTitleOpen();
    // The title editor has the keys again after a window came over the item
    // list and went (the tips of the day): opened again where that window's
    // taking of the focus closed it.
    void TitleTakesTheKeysAgain();

    // Opening a field for in-place editing.
    void LDMainHeaderText();
    void LDSecondaryHeaderText();
    void LDPrizeText();

    // Event handlers.
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMainHeaderEnter(wxCommandEvent& event);
    void OnSecondaryHeaderEnter(wxCommandEvent& event);
    void OnPriceEnter(wxCommandEvent& event);

    // Callbacks of the edit controls (user data: the thumbnail).
    static void OnMainHeaderKey(void* product, const wxString& text);
    static void OnSecondaryHeaderKey(void* product, const wxString& text);
    static void OnPriceKey(void* product, const wxString& text);
    static void OnMainHeaderLostFocus(void* product);
    static void OnSecondaryHeaderLostFocus(void* product);
    static void OnPriceLostFocus(void* product);
    static void OnMainHeaderTab(void* product);
    static void OnSecondaryHeaderTab(void* product);
    static void OnPriceTab(void* product);

    // Read-outs of the painted state, for the owner and for tests.
    bool IsInitialized() const { return m_bInitialized; }
    int32_t GetCategoryId() const { return m_categoryId; }
    const wxString& GetTitleDisplayText() const { return m_titleText; }
    const wxString& GetShortLine1() const { return m_shortLine1; }
    const wxString& GetShortLine2() const { return m_shortLine2; }
    // The texts as painted: a Hebrew or Arabic word in a Latin title is set
    // apart so that a number typed after it stays after it.
    wxString GetTitlePaintedText() const;
    wxString GetShortLinePainted(int line) const;
    const wxString& GetPriceDisplayText() const { return m_priceText; }
    const wxString& GetSecondPriceDisplayText() const { return m_secondPriceText; }
    const wxRect& GetPriceRect() const { return m_priceRect; }
    const wxRect& GetSecondPriceRect() const { return m_secondPriceRect; }
    bool IsTitleDrawn() const { return m_bTitleDrawn; }
    bool IsShortDrawn() const { return m_bShortDrawn; }
    bool IsPriceDrawn() const { return m_bPriceDrawn; }
    bool IsSecondPriceDrawn() const { return m_bSecondPriceDrawn; }
    bool GetStar() const { return m_bStar; }
    bool GetUpload() const { return m_bUpload; }
    bool HasImage() const { return m_bHasImage; }
    // The picture the card shows for the product (read when the product
    // was shown or given it, fitted to the card); false while the card shows
    // its placeholder.
    bool GetShownPicture(wxImage& picture) const;
    const wxString& GetImagePath() const { return m_imagePath; }
    int32_t GetHoverZone() const { return m_hoverZone; }
    // The in-place editors, made (hidden) when asked for; only one thumbnail
    // at a time holds them.
    CCustomTextCtrl* GetTitleControl() { return Editor(ID_PRODUCT_TITLE); }
    CCustomTextCtrl* GetShortControl() { return Editor(ID_PRODUCT_SHORT); }
    CCustomTextCtrl* GetPriceControl() { return Editor(ID_PRODUCT_PRICE); }
    // Whether this thumbnail holds native editors at the moment.
    bool HasEditors() const { return m_pTitleCtrl || m_pShortCtrl || m_pPriceCtrl; }
    // The hover zone of a point in the thumbnail.
    int32_t HitZone(const wxPoint& point) const;
    // Hides the thumbnail and destroys it once nothing of it runs any more:
    // when the event loop is next idle, or, while the thumbnail's own drag
    // runs (a product dropped on another group is deleted from inside that
    // drag, whose loop also goes idle), once the drag has returned.
    void DestroyWhenUnused();

private:
    static CProduct*& EditorHolder();
    CCustomTextCtrl* Editor(int32_t field);
    wxString FieldValue(int32_t field) const;
    // The price field's rules, and a price text read by them (hundredths):
    // the one reader of a typed price. False when the text is no price.
    NumberEntryRules PriceRules() const;
    bool ReadPriceText(const wxString& text, int64_t& amount) const;
    void SetFieldValue(int32_t field, const wxString& text);
    // The placeholders of the language in force for the texts not set.
    // Whether the model's record holds the owner's title (or short
    // description); true for a record the model does not know.
    bool RecordHasText(bool title) const;
    void NoteEditorOpened(bool title);
    void RestoreUnsetText(bool title);
    void ShowUnsetPlaceholders();
    void ReleaseEditorsWhenIdle();
    void DestroyEditors();
    void FieldClosed();
    bool LoadSkinPictures();
    void UpdateStatusFromFields();
    void PlacePrices();
    void RebuildShortLines(const wxString& text);
    void SetZoneTooltip(int32_t zone);
    bool OnLoadImage(const wxImage& original, const wxImage& scaled, const wxString& path);
    void StartDrag();
    void CheckPriceAfterDiscount();

    bool m_bInitialized = false;
    int32_t m_status = PRODUCT_STATUS_EMPTY;
    int32_t m_previousStatus = PRODUCT_STATUS_EMPTY;
    int32_t m_productId = -1;
    int32_t m_categoryId = -1;
    bool m_bChanged = false;
    wxColour m_background;
    std::vector<wxBitmap> m_statePictures;
    bool m_bStar = false;
    wxRect m_starRect;
    wxBitmap m_starOn, m_starOff;
    bool m_bUpload = true;
    wxRect m_publishRect;
    wxBitmap m_publishOn, m_publishOff;
    bool m_bHasImage = false;
    wxBitmap m_placeholder;
    wxBitmap m_image;
    wxString m_imagePath;
    wxRect m_imageRect;
    wxFont m_titleFont;
    wxFont m_textFont;
    bool m_bTitleSet = false;
    wxString m_titleText;
    // The title as typed (the display text may be cut or escaped), and
    // whether the display text has its "&" doubled.
    wxString m_titleFull;
    bool m_bTitleEscaped = true;
    wxRect m_titleRect;
    bool m_bTitleDrawn = true;
    CCustomTextCtrl* m_pTitleCtrl = nullptr;
    bool m_bShortSet = false;
    wxString m_shortFull;  // "&" doubled
    wxString m_shortRaw;   // as typed
    wxString m_shortLine1, m_shortLine2;
    wxRect m_shortRect;
    bool m_bShortDrawn = true;
    CCustomTextCtrl* m_pShortCtrl = nullptr;
    // An editor opened on a text never set goes back to the record as it was
    // when it opened, once it is emptied again (Escape): the text stays unset.
    bool m_titleOpenedUnset = false;
    bool m_shortOpenedUnset = false;
    ProductData m_beforeEdit;
    bool m_bPriceSet = false;
    wxString m_priceText;
    wxRect m_priceRect;
    int32_t m_priceY = 150;
    bool m_bPriceDrawn = true;
    CCustomTextCtrl* m_pPriceCtrl = nullptr;
    // What each editor holds, kept here while the thumbnail has none.
    wxString m_titleValue, m_shortValue, m_priceValue;
    wxString m_currency;
    wxString m_secondPriceText;  // as drawn, with the currency
    wxString m_secondPrice;      // the price after discount as the model pushed it
    wxRect m_secondPriceRect;
    bool m_bSecondPriceDrawn = false;
    int32_t m_hoverZone = ZONE_ELSEWHERE;
    IProductOwner* m_pOwner = nullptr;
    // A press that may become a drag: set on button-down outside the fields,
    // started by motion past the system threshold.
    bool m_bDragArmed = false;
    bool m_bDragging = false;
    bool m_bDestroyAfterDrag = false;
    // The price checks are showing a notice: the focus it takes from the
    // price field must not run them again.
    bool m_bCheckingPrice = false;
    wxPoint m_dragStart;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell

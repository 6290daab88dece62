// The product detail view: one product at a time with its five pictures (the
// picture strip), a hint above them and a bin under them, the title and the
// short description as labels, the price and, with a discount, the price
// after discount, the reference code and the long description in an editor.
//
// Title, short description and price are edited in place: a click on the
// label shows a field over it, every keystroke goes to the product model,
// and leaving the field (focus lost, Enter, Tab) shows the label again and
// lets the model record the edit for undo. The model mirrors every change
// back through the main frame into the setters here.
#pragma once

#include "model/CatalogueRecords.h"
#include "views/DescriptionEditor.h"
#include "views/ImageSlots.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
// The generic forms have windows of their own, which clicks and drops need.
#include <wx/generic/statbmpg.h>
#include <wx/generic/stattextg.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vostrell {

class CCustomTextCtrl;

// Window ids of the view's children.
enum : int32_t {
    ID_DETAIL_LABEL = 5105,
    ID_DETAIL_BIN = 11000,
    ID_DETAIL_TITLE_FIELD = 11001,
    ID_DETAIL_SHORT_FIELD = 11002,
    ID_DETAIL_PRICE_FIELD = 11003,
};

// Where the price controls go. Labels are right-aligned on x = 278, the
// field on x = 281; they sit lower without a discount and higher with one,
// the price after discount under them.
struct PricePlacement {
    wxPoint priceLabel;
    wxPoint priceField;
    wxSize priceFieldSize;
    wxPoint yourPriceLabel;
};
PricePlacement PlacePriceControls(int priceLabelWidth, int yourPriceLabelWidth,
                                  size_t priceFieldChars, bool discounted);

// The label text of a title or short description of width characters: cut
// to width - 2 characters and "..." when longer, else with every ampersand
// doubled so that it shows as itself.
wxString DetailLabelText(const wxString& text, size_t width);

// The largest price (hundredths) that passes without the price notice.
constexpr int64_t kPriceNoticeLimit = 999999;

class CProductDetail : public wxPanel {
public:
    // The description being typed (the editor has the focus) into the
    // model now, the editor keeping the focus.
    void TakeTypedDescription();
    // The focus is in the description editor (or a window inside it).
    bool EditorHasFocus() const;
    CProductDetail(wxWindow* parent, const wxBitmap& largePlaceholder,
                   const wxBitmap& smallPlaceholder, const wxBitmap& bin,
                   const wxBitmap& binUnderDrag, const std::vector<wxBitmap>& editorPictures,
                   const DescriptionEditorFactory& editorFactory = DescriptionEditorFactory());
    ~CProductDetail() override;

    bool Create(wxWindow* parent, const wxBitmap& largePlaceholder,
                const wxBitmap& smallPlaceholder, const wxBitmap& bin, const wxBitmap& binUnderDrag,
                const std::vector<wxBitmap>& editorPictures,
                const DescriptionEditorFactory& editorFactory = DescriptionEditorFactory());
    bool IsInitialized() const { return m_initialized; }

    bool SetIds(int32_t categoryId, int32_t productId);
    int32_t GetCategoryId() const { return m_categoryId; }
    int32_t GetProductId() const { return m_productId; }

    bool SetAllImages(const std::vector<ImageData>& images);
    bool SetImage(int32_t index, const wxString& path, const wxImage& image);
    bool SetMainHeader(const wxString& title);
    bool SetSecondaryHeader(const wxString& shortDescription);
    bool SetDescription(const wxString& html);
    // The price label shows currency + text; when it changed and field is
    // true the price field takes the text too.
    bool SetPrice(const wxString& priceText, bool field);
    bool SetYourPrice(const wxString& priceText, bool show);
    bool SetRefCode(const wxString& code);
    bool SetCurrency(const wxString& currency);
    bool ModifyPoPUpMenu(int itemId, bool enable);
    // The five placeholder entries of a new product.
    bool GetDefaultInfo(ProductData& product);
    bool ResizeItemDetail(const wxSize& size);
    bool ChangeSkin();
    bool ChangeLanguage();

    // End in-place editing of a field.
    bool HideMainHeaderField();
    bool HideSecondaryHeaderField();
    bool HidePriceField();

    // The owner's gestures, as the windows' handlers run them.
    void OnMainHeaderClick(wxMouseEvent& event);
    void OnSecondaryHeaderClick(wxMouseEvent& event);
    void OnPriceClick(wxMouseEvent& event);
    void OnMainHeaderLostFocus();
    void OnSecondaryHeaderLostFocus();
    void OnPriceLostFocus();
    void OnDescriptionLostFocus();
    // A picture dragged onto the bin, with the text the drag carries.
    void OnRemoveImage(const wxString& text);

    // Parts, for the frame and for tests.
    CThumbManager* GetImageStrip() const { return m_strip.get(); }
    wxGenericStaticText* GetTitleLabel() const { return m_titleLabel; }
    CCustomTextCtrl* GetTitleField() const { return m_titleField; }
    wxGenericStaticText* GetShortLabel() const { return m_shortLabel; }
    CCustomTextCtrl* GetShortField() const { return m_shortField; }
    wxGenericStaticText* GetPriceLabel() const { return m_priceLabel; }
    CCustomTextCtrl* GetPriceField() const { return m_priceField; }
    wxGenericStaticText* GetYourPriceLabel() const { return m_yourPriceLabel; }
    wxStaticText* GetRefCodeLabel() const { return m_refCodeLabel; }
    wxGenericStaticBitmap* GetBin() const { return m_bin; }
    CImageBinDrop* GetBinDrop() const { return m_binDrop; }
    IDescriptionEditor* GetEditor() const { return m_editor; }
    wxStaticText* GetLengthNote() const { return m_lengthNote; }
    wxStaticText* GetHintLabel() const { return m_hintLabel; }
    const wxString& GetCurrency() const { return m_currency; }

private:
    // Callbacks of the fields, the strip, the bin and the editor; the user
    // data is the view.
    static void OnMainHeaderKey(void* userData, const wxString& text);
    static void OnSecondaryHeaderKey(void* userData, const wxString& text);
    static void OnPriceKey(void* userData, const wxString& text);
    static void OnMainHeaderLostFocusCallback(void* userData);
    static void OnSecondaryHeaderLostFocusCallback(void* userData);
    static void OnPriceLostFocusCallback(void* userData);
    static void OnMainHeaderTab(void* userData);
    static void OnSecondaryHeaderTab(void* userData);
    static void OnPriceTab(void* userData);
    static void OnDescriptionTab(void* userData);
    static void OnDescriptionLostFocusCallback(void* userData);
    static void OnLoadImage(void* userData, const wxImage& picture, const wxBitmap& painted,
                            const wxString& path, int32_t index);
    static void OnImagesRearranged(void* userData, const std::vector<CImageProduct*>& slots);
    static void OnRemoveImageCallback(void* userData, const wxString& text);
    static void OnBinEnter(void* userData);
    static void OnBinLeave(void* userData);

    void OnLeftDown(wxMouseEvent& event);
    void OnMainHeaderEnter(wxCommandEvent& event);
    void OnSecondaryHeaderEnter(wxCommandEvent& event);
    void OnPriceEnter(wxCommandEvent& event);

    // Ends editing of the title or short description; areaPerChar is the
    // pixel area of the title field per character that fits the label.
    void HideHeaderField(wxGenericStaticText* label, CCustomTextCtrl* field, int areaPerChar,
                         bool title);
    // `placeholder`: a title or short description never set; the field
    // opens empty with what it stands for as a grey hint.
    void ShowField(wxGenericStaticText* label, CCustomTextCtrl* field, bool placeholder = false);
    // The grey hints of the title and short description fields, in the
    // language of now.
    void ShowFieldHints();
    // A label showing a placeholder is italic, one showing the owner's text
    // upright.
    void MarkPlaceholderLabel(wxGenericStaticText* label, bool placeholder);
    // The product shown has no title (short description) of the owner's.
    bool ShowsUnsetText(bool title) const;
    // Shows the title or short description label's text (m_titleText,
    // m_shortText) in its font: cut to its characters (DetailLabelText), and
    // cut again with an ellipsis where it would reach past the description's
    // right edge; whenever the label shows less than the whole text, its tool
    // tip holds it all. Again whenever the text, the font or the room changes.
    void FitHeaderLabel(wxGenericStaticText* label);
    // The x where a title or short description label must end.
    int HeaderRight() const;
    // A field opened for a text never set shows its hint once it has the focus.
    void OnHeaderFieldFocus(wxFocusEvent& event);
    // A title or short description left empty: the product gets back what
    // it had when the edit began, so that the label, the item list and the
    // model agree.
    void RestoreBeforeEdit(bool title);
    // Places the price controls for the current texts and discount state.
    void PlacePrices();
    // The grey hint over the picture strip, in the current language.
    void PlaceHint();
    // The price after discount of the product shown, from the model; the
    // price field's own amount when the model does not know the product.
    int64_t ShownYourPrice() const;

    bool m_initialized = false;
    int32_t m_productId = -1;
    int32_t m_categoryId = -1;
    wxStaticText* m_hintLabel = nullptr;
    std::unique_ptr<CThumbManager> m_strip;
    // The whole texts the title and short description labels stand for, with
    // the characters they may show.
    struct HeaderText {
        wxString whole;
        size_t width = 0;
    };
    HeaderText m_titleText, m_shortText;
    wxGenericStaticText* m_titleLabel = nullptr;
    CCustomTextCtrl* m_titleField = nullptr;
    wxGenericStaticText* m_shortLabel = nullptr;
    CCustomTextCtrl* m_shortField = nullptr;
    wxGenericStaticText* m_priceLabel = nullptr;
    CCustomTextCtrl* m_priceField = nullptr;
    wxGenericStaticText* m_yourPriceLabel = nullptr;
    wxString m_currency;
    wxStaticText* m_refCodeCaption = nullptr;
    wxStaticText* m_refCodeLabel = nullptr;
    wxBitmap m_binPicture;
    wxBitmap m_binPictureUnderDrag;
    wxGenericStaticBitmap* m_bin = nullptr;
    CImageBinDrop* m_binDrop = nullptr;  // owned by the bin window
    IDescriptionEditor* m_editor = nullptr;  // its window belongs to the view
    wxStaticText* m_lengthNote = nullptr;
    // The product as it was when the title or short description field was
    // opened.
    ProductData m_beforeEdit;
    bool m_haveBeforeEdit = false;
    // The field just opened for a text never set, until the focus reaches it.
    CCustomTextCtrl* m_hintOnFocus = nullptr;
    // The price field was opened and its edit is not yet closed.
    bool m_priceEditing = false;
    wxFont m_largeFont, m_smallFont, m_noteFont, m_refFont;
};

}  // namespace vostrell

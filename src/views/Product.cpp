#include "views/Product.h"

#include "dialogs/FileChooser.h"

#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "dialogs/SilencedNotices.h"
#include "dialogs/WarningDialog.h"
#include "foundation/ImageHelpers.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/RegionalForms.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "views/MiCollapsablePane.h"
#include "views/ViewsFrame.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/weakref.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Interface\\Product";

// The controls' sizes that the layout and the field capacities assume; GTK3
// entries may come out taller (see EditorRect).
const wxSize kTitleControlSize(113, 16);
const wxSize kShortControlSize(113, 33);
const int kPriceControlHeight = 17;
const int kTitleLimit = 50;
const int kShortLimit = 75;
const int kPriceLimit = 10;
const int kImageBox = 65;

const wxColour kPriceColour(50, 80, 220);
const wxColour kSecondPriceColour(220, 60, 50);

ProductDragStarter& DragStarterSlot() {
    static ProductDragStarter starter;
    return starter;
}

void DefaultDragStarter(wxWindow* source, const wxString& reference) {
    wxTextDataObject data(reference);
    wxBitmap copyPicture, movePicture;
    GetViewsSkinImage(wxT("MiniProductPlus.png"), copyPicture);
    GetViewsSkinImage(wxT("MiniProduct.png"), movePicture);
    wxIcon copyIcon, moveIcon;
    if (copyPicture.IsOk()) copyIcon.CopyFromBitmap(copyPicture);
    if (movePicture.IsOk()) moveIcon.CopyFromBitmap(movePicture);
    wxDropSource drag(data, source, copyIcon, moveIcon);
    drag.DoDragDrop(wxDrag_AllowMove);
}

// An in-place editor laid over a painted text: the nominal rectangle, made
// as tall as the toolkit's entry needs and centred on the nominal one.
wxRect EditorRect(wxWindow* control, const wxRect& nominal) {
    const int needed = control ? control->GetBestSize().y : nominal.height;
    if (needed <= nominal.height) return nominal;
    wxRect rect = nominal;
    rect.height = needed;
    rect.y = nominal.y + (nominal.height - needed) / 2;
    return rect;
}

// The picture with its mask colour turned white, fitted into the 65 x 65
// image box on white.
bool FitThumbnailImage(const wxImage& picture, wxImage& fitted) {
    wxImage copy = picture.Copy();
    if (copy.HasMask()) {
        copy.Replace(copy.GetMaskRed(), copy.GetMaskGreen(), copy.GetMaskBlue(), 255, 255, 255);
        copy.SetMask(false);
    }
    wxPoint offset, end;
    return FitImageInRect(copy, fitted, kImageBox, kImageBox, offset, end, *wxWHITE, true,
                          wxIMAGE_QUALITY_HIGH);
}

int32_t MeasureWithDC(const wxString& text, void* context) {
    wxCoord width = 0, height = 0;
    static_cast<wxDC*>(context)->GetTextExtent(text, &width, &height);
    return width;
}

CProductManager* Products() { return CProductManager::GetInstance(); }

}  // namespace

void SetProductDragStarter(ProductDragStarter starter) { DragStarterSlot() = std::move(starter); }

// ---------------------------------------------------------------------------
// Layout rules

namespace thumbnail {

int32_t FieldCapacity(const wxSize& controlSize) {
    return controlSize.x * controlSize.y / 112;
}

wxString TitleDisplayText(const wxString& text, int32_t capacity) {
    if (static_cast<int32_t>(text.length()) <= capacity) return EscapeAmpersands(text);
    return text.Left(std::max(0, capacity - 2)) + wxT("...");
}

wxRect PriceTextRect(int32_t length, int32_t y, int32_t thumbWidth) {
    const int32_t x = 122 - 7 * length;
    return wxRect(x, y, thumbWidth - x - 2, 15);
}

wxRect PriceControlRect(int32_t length, int32_t priceY) {
    return wxRect(100 - 7 * length, priceY - 2, 7 * length + 25, kPriceControlHeight);
}

void WrapShortDescription(const wxString& text, int32_t lineWidth, int32_t capacity,
                          MeasureText measure, void* context, wxString& line1,
                          wxString& line2) {
    // Greedy wrap at blanks; a word wider than a line is broken where it
    // stops fitting; hard line breaks are kept.
    std::vector<wxString> lines;
    wxString current;
    auto fits = [&](const wxString& candidate) {
        return measure(candidate, context) <= lineWidth;
    };
    auto pushLine = [&]() {
        current.Trim(true);
        lines.push_back(current);
        current.clear();
    };
    size_t i = 0;
    const size_t n = text.length();
    while (i < n && lines.size() < 3) {
        const wxChar c = text[i];
        if (c == wxT('\n')) {
            pushLine();
            ++i;
            continue;
        }
        if (c == wxT(' ')) {
            if (!current.empty() && fits(current + c)) current += c;
            else if (!current.empty()) pushLine();
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && text[end] != wxT(' ') && text[end] != wxT('\n')) ++end;
        const wxString word = text.Mid(i, end - i);
        if (fits(current + word)) {
            current += word;
        } else if (!current.empty() && fits(word)) {
            pushLine();
            current = word;
        } else {
            // Too wide for any line: fill this one character by character.
            for (size_t k = 0; k < word.length(); ++k) {
                if (!current.empty() && !fits(current + word[k])) pushLine();
                current += word[k];
            }
        }
        i = end;
    }
    if (!current.empty() || lines.empty()) lines.push_back(current);
    line1 = lines.size() > 0 ? lines[0] : wxString();
    line2 = lines.size() > 1 ? lines[1] : wxString();
    if (lines.size() > 2 && !lines[2].empty())
        line2 = line2.Left(std::max(0, capacity - 2)) + wxT("...");
}

int32_t NextStatus(int32_t status, bool changed, bool titleSet, bool priceSet) {
    if (status == PRODUCT_STATUS_EMPTY && changed) return PRODUCT_STATUS_SEMIPOPULATED;
    if (status == PRODUCT_STATUS_SEMIPOPULATED && titleSet && priceSet)
        return PRODUCT_STATUS_POPULATED;
    return -1;
}

}  // namespace thumbnail

// ---------------------------------------------------------------------------
// Construction

wxBEGIN_EVENT_TABLE(CProduct, wxPanel)
    EVT_PAINT(CProduct::OnPaint)
    EVT_LEFT_DOWN(CProduct::OnLeftDown)
    EVT_LEFT_UP(CProduct::OnLeftUp)
    EVT_LEFT_DCLICK(CProduct::OnLeftDoubleClick)
    EVT_RIGHT_DOWN(CProduct::OnRightDown)
    EVT_MOTION(CProduct::OnMouseMove)
    EVT_TEXT_ENTER(ID_PRODUCT_TITLE, CProduct::OnMainHeaderEnter)
    EVT_TEXT_ENTER(ID_PRODUCT_SHORT, CProduct::OnSecondaryHeaderEnter)
    EVT_TEXT_ENTER(ID_PRODUCT_PRICE, CProduct::OnPriceEnter)
wxEND_EVENT_TABLE()

CProduct::CProduct() = default;

CProduct::CProduct(wxWindow* parent, int32_t productId, int32_t categoryId, const wxPoint& pos,
                   const wxColour& background, IProductOwner* owner) {
    Create(parent, productId, categoryId, pos, background, owner);
}

CProduct::~CProduct() {
    // The controls go first: their focus-loss callbacks must not reach a
    // half-destroyed thumbnail.
    DestroyEditors();
    if (EditorHolder() == this) EditorHolder() = nullptr;
}

// Native fields are costly by the thousand (each one's creation and, worse,
// its destruction grow with all the others), so a thumbnail paints its texts
// and only the thumbnail being edited holds the three in-place editors. The
// texts they would hold live in the thumbnail meanwhile.
CProduct*& CProduct::EditorHolder() {
    static CProduct* holder = nullptr;
    return holder;
}

CCustomTextCtrl* CProduct::Editor(int32_t field) {
    CCustomTextCtrl*& slot = field == ID_PRODUCT_TITLE   ? m_pTitleCtrl
                             : field == ID_PRODUCT_SHORT ? m_pShortCtrl
                                                         : m_pPriceCtrl;
    if (slot || !m_bInitialized) return slot;
    CProduct*& holder = EditorHolder();
    if (holder != this) {
        if (holder) holder->ReleaseEditorsWhenIdle();
        holder = this;
    }
    if (field == ID_PRODUCT_TITLE) {
        slot = new CCustomTextCtrl(this, ID_PRODUCT_TITLE, false, true, true, m_titleValue,
                                   wxPoint(4, 78), kTitleControlSize,
                                   wxTE_RICH | wxTE_PROCESS_ENTER, wxT("text"));
    } else if (field == ID_PRODUCT_SHORT) {
        slot = new CCustomTextCtrl(this, ID_PRODUCT_SHORT, false, true, true, m_shortValue,
                                   wxPoint(5, 97), kShortControlSize,
                                   wxTE_RICH | wxTE_MULTILINE | wxTE_PROCESS_ENTER |
                                       wxTE_NO_VSCROLL | wxTE_WORDWRAP,
                                   wxT("text"));
    } else {
        slot = new CCustomTextCtrl(this, ID_PRODUCT_PRICE, true, true, true, m_priceValue,
                                   wxPoint(80, 148), wxSize(42, kPriceControlHeight),
                                   wxTE_PROCESS_ENTER, wxT("text"));
        slot->SetMaxValue(999999.99);
    }
    slot->Hide();
    slot->SetFont(m_titleFont);
    slot->SetWithInChars(field == ID_PRODUCT_TITLE   ? kTitleLimit
                         : field == ID_PRODUCT_SHORT ? kShortLimit
                                                     : kPriceLimit);
    slot->SetManageWith();
    // A paste cut to the limit says so at the field, as the properties' fields
    // do: nothing of the owner's text goes without a word.
    if (field != ID_PRODUCT_PRICE) NoticeCutPastes(slot);
    // A title or short description never set is no text of the field: it
    // shows as an empty field with the placeholder as a grey hint.
    if (field == ID_PRODUCT_TITLE) slot->SetSpecialText(wxEmptyString, _("Title"));
    if (field == ID_PRODUCT_SHORT) slot->SetSpecialText(wxEmptyString, _("Short Description"));
    if (field == ID_PRODUCT_TITLE)
        slot->SetSize(EditorRect(slot, wxRect(wxPoint(4, 78), kTitleControlSize)));
    else if (field == ID_PRODUCT_SHORT)
        slot->SetSize(wxRect(wxPoint(5, 97), kShortControlSize));
    else
        PlacePrices();
    // Only now: the toolkit re-enters a multi-line field's text when its
    // font changes, which must not reach the product as typing.
    if (field == ID_PRODUCT_TITLE)
        slot->SetCallbacks(&CProduct::OnMainHeaderKey, &CProduct::OnMainHeaderLostFocus,
                           &CProduct::OnMainHeaderTab, this);
    else if (field == ID_PRODUCT_SHORT)
        slot->SetCallbacks(&CProduct::OnSecondaryHeaderKey, &CProduct::OnSecondaryHeaderLostFocus,
                           &CProduct::OnSecondaryHeaderTab, this);
    else
        slot->SetCallbacks(&CProduct::OnPriceKey, &CProduct::OnPriceLostFocus,
                           &CProduct::OnPriceTab, this);
    return slot;
}

wxString CProduct::FieldValue(int32_t field) const {
    if (field == ID_PRODUCT_TITLE) return m_pTitleCtrl ? m_pTitleCtrl->GetRealValue() : m_titleValue;
    if (field == ID_PRODUCT_SHORT) return m_pShortCtrl ? m_pShortCtrl->GetRealValue() : m_shortValue;
    return m_pPriceCtrl ? m_pPriceCtrl->GetValue() : m_priceValue;
}

void CProduct::SetFieldValue(int32_t field, const wxString& text) {
    CCustomTextCtrl* control = field == ID_PRODUCT_TITLE   ? m_pTitleCtrl
                               : field == ID_PRODUCT_SHORT ? m_pShortCtrl
                                                           : m_pPriceCtrl;
    (field == ID_PRODUCT_TITLE ? m_titleValue : field == ID_PRODUCT_SHORT ? m_shortValue
                                                                            : m_priceValue) = text;
    if (control) control->ChangeValue(text);
}

void CProduct::ReleaseEditorsWhenIdle() {
    // Not at once: the editor that loses the focus to another thumbnail
    // still has its focus-loss to run, which closes the field.
    CallAfter([this]() {
        if (EditorHolder() == this) return;
        const wxWindow* focus = wxWindow::FindFocus();
        for (CCustomTextCtrl* control : {m_pTitleCtrl, m_pShortCtrl, m_pPriceCtrl})
            if (control && (control->IsShown() || control == focus)) return;
        DestroyEditors();
    });
}

void CProduct::DestroyEditors() {
    for (CCustomTextCtrl** slot : {&m_pTitleCtrl, &m_pShortCtrl, &m_pPriceCtrl}) {
        CCustomTextCtrl* control = *slot;
        if (!control) continue;
        *slot = nullptr;
        (slot == &m_pTitleCtrl ? m_titleValue : slot == &m_pShortCtrl ? m_shortValue
                                                                       : m_priceValue) =
            control->GetRealValue();
        control->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
        control->Destroy();
    }
}

void CProduct::FieldClosed() {
    // A field of a thumbnail that no longer holds the editors closes late
    // (its focus-loss came after another thumbnail opened a field).
    if (EditorHolder() != this) ReleaseEditorsWhenIdle();
}

bool CProduct::LoadSkinPictures() {
    static const wchar_t* const kStates[] = {L"ActiveProduct.png", L"PopulatedProduct.png",
                                             L"SemiPopulatedProduct.png", L"EmptyProduct.png"};
    std::vector<wxBitmap> states(4);
    for (int i = 0; i < 4; ++i)
        if (!GetViewsSkinImage(kStates[i], states[i])) return false;
    wxBitmap starOn, starOff, publishOn, publishOff, placeholder;
    if (!GetViewsSkinImage(wxT("StarEnabled.png"), starOn) ||
        !GetViewsSkinImage(wxT("StarDisabled.png"), starOff) ||
        !GetViewsSkinImage(wxT("UploadProduct.png"), publishOn) ||
        !GetViewsSkinImage(wxT("UploadProductDisabled.png"), publishOff) ||
        !GetViewsSkinImage(wxT("NoImageNormal.png"), placeholder))
        return false;
    m_statePictures = states;
    m_starOn = starOn;
    m_starOff = starOff;
    m_publishOn = publishOn;
    m_publishOff = publishOff;
    m_placeholder = placeholder;
    return true;
}

bool CProduct::Create(wxWindow* parent, int32_t productId, int32_t categoryId, const wxPoint& pos,
                      const wxColour& background, IProductOwner* owner) {
    VTRACE_SCOPE(kSource, L"CProduct::Create");
    if (m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::Create -> The Object is now initialized"));
    if (!parent) VTRACE_RETURN_MSG(false, wxT("CProduct::Create -> The parent can't be NULL"));
    if (!LoadSkinPictures()) VTRACE_RETURN(false);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!GetHandle() && !wxPanel::Create(parent, wxID_ANY, pos,
                                         m_statePictures[PRODUCT_STATUS_EMPTY].GetSize(),
                                         wxTRANSPARENT_WINDOW, wxT("panel")))
        VTRACE_RETURN_MSG(false, wxT("CProduct::Create -> Calling to the method wxWindow::Create"));
    SetToolTip(_("Double-Click Here to Show Product Detail"));
    SetDropTarget(new CCollapsableDropTarget(nullptr, nullptr));

    m_status = m_previousStatus = PRODUCT_STATUS_EMPTY;
    m_productId = productId;
    m_categoryId = categoryId;
    m_bChanged = false;
    m_background = background;
    m_pOwner = owner;
    m_bStar = false;
    m_starRect = wxRect(wxPoint(10, 10), m_starOn.GetSize());
    m_bUpload = true;
    m_publishRect = wxRect(wxPoint(10, 30), m_publishOn.GetSize());
    m_bHasImage = false;
    m_image = wxBitmap();
    m_imagePath.clear();
    m_imageRect = wxRect(31, 7, kImageBox, kImageBox);
    m_titleFont = wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false);
    m_textFont = wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                        wxT("Tahoma"));

    m_bTitleSet = false;
    m_titleText = _("Title");
    m_titleFull.clear();
    m_bTitleEscaped = true;
    m_titleRect = wxRect(10, 80, 113, 15);
    m_bTitleDrawn = true;
    m_bShortSet = false;
    m_shortFull = _("Short Description");
    m_shortRaw.clear();
    m_shortLine1 = m_shortFull;
    m_shortLine2.clear();
    m_shortRect = wxRect(11, 100, 110, 33);
    m_bShortDrawn = true;

    ProjectManager* project = ProjectManager::GetInstance();
    m_currency.clear();
    if (project) project->GetActualCurrency(m_currency);
    const wxString zero = wxString(wxT("0")) + GetDecimalCharacter() + wxT("00");
    m_bPriceSet = false;
    m_priceText = ShownMoney(zero, m_currency);
    m_bPriceDrawn = true;
    m_secondPrice = zero;
    m_secondPriceText = ShownMoney(zero, m_currency);
    m_bSecondPriceDrawn = false;
    m_priceY = 150;
    m_hoverZone = ZONE_ELSEWHERE;

    // The texts of the in-place editors, which are made when a field opens.
    m_titleValue.clear();
    m_shortValue.clear();
    m_priceValue = zero;
    PlacePrices();
    m_bInitialized = true;
    VTRACE_RETURN(true);
}

// ---------------------------------------------------------------------------
// Painting

wxString CProduct::GetTitlePaintedText() const {
    // A title that fits is kept as a label keeps it, every "&" twice; the
    // card paints it as text, which shows each "&" as it is.
    wxString text = m_titleText;
    if (m_bTitleEscaped) text.Replace(wxT("&&"), wxT("&"));
    return IsolateRightToLeftRuns(text);
}

wxString CProduct::GetShortLinePainted(int line) const {
    return IsolateRightToLeftRuns(line == 1 ? m_shortLine1 : m_shortLine2);
}

namespace {

// The type of a placeholder: the text's own type, not bold, italic as the
// detail view shows it.
wxFont HintFont(const wxFont& textFont) {
    wxFont hint(textFont);
    hint.SetWeight(wxFONTWEIGHT_NORMAL);
    hint.SetStyle(wxFONTSTYLE_ITALIC);
    return hint;
}

}  // namespace

void CProduct::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(m_background));
    dc.SetPen(wxPen(m_background, 1));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (!m_bInitialized) return;
    if (m_status >= 0 && m_status < static_cast<int32_t>(m_statePictures.size()))
        dc.DrawBitmap(m_statePictures[m_status], 0, 0, true);
    dc.DrawBitmap(m_bHasImage && m_image.IsOk() ? m_image : m_placeholder, 31, 7, true);
    dc.DrawBitmap(m_bStar ? m_starOn : m_starOff, 10, 10, true);
    dc.DrawBitmap(m_bUpload ? m_publishOn : m_publishOff, 10, 30, true);
    // A title or short description never set is the placeholder, painted
    // as the fields paint their hints (grey, the title not bold), so that it
    // is not read as the owner's text.
    if (m_bShortDrawn) {
        dc.SetTextForeground(m_bShortSet ? kNormalTextColour : kPlaceholderColour);
        dc.SetFont(m_bShortSet ? m_textFont : HintFont(m_textFont));
        dc.DrawText(GetShortLinePainted(1), 11, 100);
        dc.DrawText(GetShortLinePainted(2), 11, 113);
    }
    dc.SetTextForeground(m_bTitleSet ? kNormalTextColour : kPlaceholderColour);
    dc.SetFont(m_bTitleSet ? m_titleFont : HintFont(m_titleFont));
    if (m_bTitleDrawn) dc.DrawText(GetTitlePaintedText(), 10, 80);
    if (m_bPriceDrawn) {
        dc.SetTextForeground(kPriceColour);
        dc.DrawText(m_priceText, m_priceRect.GetPosition());
    }
    if (m_bSecondPriceDrawn) {
        dc.SetTextForeground(kSecondPriceColour);
        dc.DrawText(m_secondPriceText, m_secondPriceRect.GetPosition());
    }
}

// ---------------------------------------------------------------------------
// Status

bool CProduct::SetStatus(int32_t status, bool notify) {
    VTRACE_SCOPE(kSource, L"CProduct::SetStatus");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetStatus -> The Object is not initialized"));
    if (status < 0 || status > PRODUCT_STATUS_EMPTY)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetStatus -> Bad Params"));
    if (status != m_status) {
        m_previousStatus = m_status;
        m_status = status;
        Refresh();
        Update();
        if (notify) {
            Products()->SetPreviousStatus(m_categoryId, m_productId, m_previousStatus);
            Products()->SetStatus(m_categoryId, m_productId, m_status);
        }
    }
    VTRACE_RETURN(true);
}

bool CProduct::SetPreviousStatus(int32_t status, bool notify) {
    VTRACE_SCOPE(kSource, L"CProduct::SetPreviousStatus");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false,
                          wxT("CProduct::SetPreviousStatus -> The Object is not initialized"));
    if (status < 0 || status > PRODUCT_STATUS_EMPTY)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetPreviousStatus -> Bad Params"));
    m_previousStatus = status;
    if (notify) Products()->SetPreviousStatus(m_categoryId, m_productId, status);
    VTRACE_RETURN(true);
}

void CProduct::UpdateStatusFromFields() {
    const bool wasBlank = m_status == PRODUCT_STATUS_EMPTY ||
                          (m_status == PRODUCT_STATUS_ACTIVE && m_previousStatus == PRODUCT_STATUS_EMPTY);
    if (m_status != PRODUCT_STATUS_ACTIVE) {
        const int32_t next = thumbnail::NextStatus(m_status, m_bChanged, m_bTitleSet, m_bPriceSet);
        if (next >= 0) {
            SetStatus(next, true);
            Refresh();
        }
    } else {
        // Selected: the state reached shows again once the product is let go.
        const int32_t next =
            thumbnail::NextStatus(m_previousStatus, m_bChanged, m_bTitleSet, m_bPriceSet);
        if (next >= 0) SetPreviousStatus(next, true);
    }
    // The group's blank product became a product of its own: Add Product
    // and the other commands follow at once, not at the next click.
    const bool blank = m_status == PRODUCT_STATUS_EMPTY ||
                       (m_status == PRODUCT_STATUS_ACTIVE && m_previousStatus == PRODUCT_STATUS_EMPTY);
    if (wasBlank && !blank)
        if (IMainWindow* frame = CCore::Frame()) frame->SetUpInterface();
}

bool CProduct::Activate() {
    VTRACE_SCOPE(kSource, L"CProduct::Activate");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::Activate -> The Object is not initialized"));
    VTRACE_RETURN(SetStatus(PRODUCT_STATUS_ACTIVE, true));
}

bool CProduct::UnActivate() {
    VTRACE_SCOPE(kSource, L"CProduct::UnActivate");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::UnActivate -> The Object is not initialized"));
    VTRACE_RETURN(SetStatus(m_previousStatus, true));
}

// ---------------------------------------------------------------------------
// Fields

void CProduct::RebuildShortLines(const wxString& text) {
    wxClientDC dc(this);
    dc.SetFont(m_textFont);
    thumbnail::WrapShortDescription(text, m_shortRect.width, thumbnail::FieldCapacity(kShortControlSize),
                                    &MeasureWithDC, &dc, m_shortLine1, m_shortLine2);
}

void CProduct::PlacePrices() {
    const int32_t width = GetClientSize().x > 0 ? GetClientSize().x : 130;
    m_priceY = m_bSecondPriceDrawn ? 135 : 150;
    m_priceRect = thumbnail::PriceTextRect(m_priceText.length(), m_priceY, width);
    m_secondPriceRect = thumbnail::PriceTextRect(m_secondPriceText.length(), 150, width);
    if (m_pPriceCtrl) {
        const wxRect nominal =
            thumbnail::PriceControlRect(FieldValue(ID_PRODUCT_PRICE).length(), m_priceY);
        m_pPriceCtrl->SetSize(EditorRect(m_pPriceCtrl, nominal));
    }
}

bool CProduct::SetMainHeader(const wxString& text, bool notify) {
    VTRACE_SCOPE(kSource, L"CProduct::SetMainHeader");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetMainHeader -> The Object is not initialized"));
    if (text.empty()) VTRACE_RETURN_MSG(false, wxT("CProduct::SetMainHeader -> Bad Params"));
    const int32_t capacity = thumbnail::FieldCapacity(kTitleControlSize);
    m_titleText = thumbnail::TitleDisplayText(text, capacity);
    m_bTitleEscaped = static_cast<int32_t>(text.length()) <= capacity;
    m_titleFull = text;
    SetFieldValue(ID_PRODUCT_TITLE, text);
    m_bChanged = true;
    m_bTitleSet = notify || RecordHasText(true);
    if (!m_bTitleSet) ShowUnsetPlaceholders();
    UpdateStatusFromFields();
    if (notify && Products()->SetMainHeader(m_categoryId, m_productId, text, EDIT_FROM_LIST) < 0)
        VTRACE_RETURN_MSG(
            false, wxT("CProduct::SetMainHeader -> Calling to the method CProductManager::SetMainHeader"));
    Refresh();
    VTRACE_RETURN(true);
}

// A text handed to the card by the program (an undo, an edit left with
// Escape, an emptied title of several products) may be the placeholder of
// a text the owner never set, in whatever language the record holds it: the
// record's flag says which, never the words. A card whose record the model
// does not know takes the text as given.
bool CProduct::RecordHasText(bool title) const {
    ProductData record;
    if (Products()->GetProduct(m_categoryId, m_productId, record) < 0) return true;
    return title ? record.mainHeaderIsSet : record.secondaryHeaderIsSet;
}

void CProduct::NoteEditorOpened(bool title) {
    ProductData record;
    const bool known = Products()->GetProduct(m_categoryId, m_productId, record) >= 0;
    if (known) m_beforeEdit = record;
    if (title)
        m_titleOpenedUnset = known && !m_bTitleSet;
    else
        m_shortOpenedUnset = known && !m_bShortSet;
}

// The keys typed went to the record as they came; an editor opened on a
// text never set and emptied again puts the record back as it was, so that
// nothing the owner did not keep is saved (an empty title marked as set) or
// left as an undo step.
void CProduct::RestoreUnsetText(bool title) {
    const int32_t c = m_categoryId, p = m_productId;
    const ProductData& before = m_beforeEdit;
    m_bChanged = before.anyFieldNotDefault;
    if (title) {
        m_bTitleSet = false;
        Products()->SetMainHeaderForUndo(c, p, before.mainHeader, before.anyFieldNotDefault, false);
        Products()->SetMetaKeywords(c, p, before.metaKeywords);
    } else {
        m_bShortSet = false;
        Products()->SetSecondaryHeaderForUndo(c, p, before.secondaryHeader, before.anyFieldNotDefault, false);
        Products()->SetMetaDescription(c, p, before.metaDescription);
    }
    ShowUnsetPlaceholders();
    UpdateStatusFromFields();
    if (IMainWindow* frame = CCore::Frame()) {
        int32_t selectedGroup = -1, selected = -1;
        const bool shown = Products()->GetTheSelectedProduct(selectedGroup, selected) >= 0 &&
                           selectedGroup == c && selected == p;
        if (title) {
            frame->SetMainHeaderProductDetail(c, p, before.mainHeader);
            if (shown) frame->SetTitleField(wxString());
            frame->RefreshTitleRemaining();
        } else {
            frame->SetSecondaryHeaderProductDetail(c, p, before.secondaryHeader);
            if (shown) frame->SetShortDescriptionField(wxString());
            frame->RefreshDescriptionRemaining();
        }
    }
    Refresh();
}

bool CProduct::SetSecondaryHeader(const wxString& text, bool notify) {
    VTRACE_SCOPE(kSource, L"CProduct::SetSecondaryHeader");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false,
                          wxT("CProduct::SetSecondaryHeader -> The Object is not initialized"));
    if (text.empty()) VTRACE_RETURN_MSG(false, wxT("CProduct::SetSecondaryHeader -> Bad Params"));
    m_shortRaw = text;
    m_shortFull = EscapeAmpersands(text);
    SetFieldValue(ID_PRODUCT_SHORT, text);
    RebuildShortLines(text);
    m_bChanged = true;
    m_bShortSet = notify || RecordHasText(false);
    if (!m_bShortSet) ShowUnsetPlaceholders();
    UpdateStatusFromFields();
    if (notify &&
        Products()->SetSecondaryHeader(m_categoryId, m_productId, text, EDIT_FROM_LIST) < 0)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetSecondaryHeader -> Calling to the method "
                                     "CProductManager::SetSecondaryHeader"));
    Refresh();
    VTRACE_RETURN(true);
}

bool CProduct::SetPrice(const wxString& text, bool notify, bool setControl) {
    VTRACE_SCOPE(kSource, L"CProduct::SetPrice");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetPrice -> The Object is not initialized"));
    m_priceText = ShownMoney(text, m_currency);
    if (setControl) SetFieldValue(ID_PRODUCT_PRICE, text);
    PlacePrices();
    m_bChanged = true;
    m_bPriceSet = true;
    UpdateStatusFromFields();
    int64_t amount = 0;
    if (notify && ReadPriceText(text, amount) &&
        Products()->SetPrice(m_categoryId, m_productId, amount, EDIT_FROM_LIST) < 0)
        VTRACE_RETURN_MSG(false,
                          wxT("CProduct::SetPrice -> Calling to the method CProductManager::SetPrice"));
    Refresh();
    VTRACE_RETURN(true);
}

bool CProduct::SetYourPrice(const wxString& text, bool shown) {
    VTRACE_SCOPE(kSource, L"CProduct::SetYourPrice");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetYourPrice -> The Object is not initialized"));
    m_secondPrice = text;
    m_secondPriceText = ShownMoney(text, m_currency);
    m_bSecondPriceDrawn = shown;
    PlacePrices();
    Refresh();
    VTRACE_RETURN(true);
}

bool CProduct::SetCurrency(const wxString& symbol, const wxString& secondPriceText) {
    VTRACE_SCOPE(kSource, L"CProduct::SetCurrency");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetCurrency -> The Object is not initialized"));
    m_currency = symbol;
    m_priceText = ShownMoney(FieldValue(ID_PRODUCT_PRICE), symbol);
    m_secondPrice = secondPriceText;
    m_secondPriceText = ShownMoney(secondPriceText, symbol);
    PlacePrices();
    Refresh();
    Update();
    VTRACE_RETURN(true);
}

void CProduct::SetZoneTooltip(int32_t zone) {
    switch (zone) {
        case ZONE_IMAGE:
            SetToolTip(_("Double-Click Here to Add Image"));
            break;
        case ZONE_FIELD:
            SetToolTip(_("Click Here to Edit"));
            break;
        case ZONE_STAR:
            SetToolTip(m_bStar ? _("Don't Show on Shop Homepage") : _("Show on Shop Homepage"));
            break;
        case ZONE_PUBLISH:
            SetToolTip(m_bUpload ? _("Don't Publish Product") : _("Publish Product"));
            break;
        default:
            SetToolTip(_("Double-Click Here to Show Product Detail"));
            break;
    }
}

bool CProduct::SetStar(bool on) {
    VTRACE_SCOPE(kSource, L"CProduct::SetStar");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetStar -> The Object is not initialized"));
    m_bStar = on;
    if (!GetToolTip()) VTRACE_RETURN(false);
    SetToolTip(on ? _("Don't Show on Shop Homepage") : _("Show on Shop Homepage"));
    Refresh();
    VTRACE_RETURN(true);
}

bool CProduct::SetUpload(bool on) {
    VTRACE_SCOPE(kSource, L"CProduct::SetUpload");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetUpload -> The Object is not initialized"));
    m_bUpload = on;
    if (!GetToolTip()) VTRACE_RETURN(false);
    SetToolTip(on ? _("Don't Publish Product") : _("Publish Product"));
    Refresh();
    VTRACE_RETURN(true);
}

bool CProduct::SetFlags(bool changed, bool titleSet, bool shortSet, bool priceSet) {
    VTRACE_SCOPE(kSource, L"CProduct::SetFlags");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetFlags -> The Object is not initialized"));
    m_bChanged = changed;
    m_bTitleSet = titleSet;
    m_bShortSet = shortSet;
    m_bPriceSet = priceSet;
    // A record's text that is not set is the placeholder of whichever
    // language stored it: the card shows the one in force, and its field
    // holds nothing.
    ShowUnsetPlaceholders();
    VTRACE_RETURN(true);
}

// ---------------------------------------------------------------------------
// Pictures

bool CProduct::SetOriginalImage(const wxImage& picture, const wxString& path, bool notify) {
    VTRACE_SCOPE(kSource, L"CProduct::SetOriginalImage");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetOriginalImage -> The Object is not initialized"));
    wxImage fitted;
    if (!picture.IsOk() || !FitThumbnailImage(picture, fitted))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method ScaleProportional"));
    m_image = wxBitmap(fitted);
    m_imagePath = path;
    m_bHasImage = true;
    m_bChanged = true;
    UpdateStatusFromFields();
    if (notify &&
        Products()->SetOriginalImage(m_categoryId, m_productId, path, picture, 0, MAIN_IMAGE_DETAIL) < 0)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetOriginalImage -> Calling to the method "
                                     "CProductManager::SetOriginalImage"));
    Refresh();
    VTRACE_RETURN(true);
}

bool CProduct::GetShownPicture(wxImage& picture) const {
    if (!m_bInitialized || !m_bHasImage || !m_image.IsOk()) return false;
    picture = m_image.ConvertToImage();
    return picture.IsOk();
}

bool CProduct::LoadMainImage() {
    VTRACE_SCOPE(kSource, L"CProduct::LoadMainImage");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::LoadMainImage -> The Object is not initialized"));
    wxFileDialog dialog(
        this, _("Choose a file"), wxEmptyString, wxEmptyString, PictureFilesWildcard(),
        wxFD_OPEN, wxDefaultPosition, wxDefaultSize, wxT("filedlg"));
    if (dialog.ShowModal() != wxID_OK) VTRACE_RETURN(false);
    VTRACE_RETURN(LoadMainImageFromPath(dialog.GetPath()));
}

bool CProduct::LoadMainImageFromPath(const wxString& path) {
    VTRACE_SCOPE(kSource, L"CProduct::LoadMainImageFromPath");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false,
                          wxT("CProduct::LoadMainImageFromPath -> The Object is not initialized"));
    wxImage original;
    bool loaded = false;
    {
        wxLogNull quiet;  // the failure is ours to report
        loaded = original.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    if (!loaded) VTRACE_RETURN_MSG(false, wxT("Calling to the method wxImage::LoadFile"));
    wxImage fitted;
    if (!FitThumbnailImage(original, fitted))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method ScaleProportional"));
    VTRACE_RETURN(OnLoadImage(original, fitted, path));
}

bool CProduct::OnLoadImage(const wxImage& original, const wxImage& scaled, const wxString& path) {
    VTRACE_SCOPE(kSource, L"CProduct::OnLoadImage");
    // The product takes the picture first: one that cannot be kept is not
    // added, the card shows what it showed, and the owner is told at once.
    if (Products()->SetOriginalImage(m_categoryId, m_productId, path, original, 0, MAIN_IMAGE_DETAIL) < 0) {
        const wxString failure = Products()->PictureFailure();
        if (!failure.empty()) ShowFieldNotice(this, failure);
        VTRACE_RETURN_MSG(false, wxT("CProduct::OnLoadImage -> Calling to the method "
                                     "CProductManager::SetOriginalImage"));
    }
    m_image = wxBitmap(scaled);
    const bool wasChanged = m_bChanged;
    m_imagePath = path;
    m_bHasImage = true;
    m_bChanged = true;
    UpdateStatusFromFields();
    if (!wasChanged && m_pOwner) m_pOwner->OnBlankProductFilled();
    if (m_pOwner) m_pOwner->OnProductSelect(m_productId, m_status);
    Refresh();
    if (Products()->SetImage(m_categoryId, m_productId, scaled, 0) < 0)
        VTRACE_RETURN_MSG(false,
                          wxT("CProduct::OnLoadImage -> Calling to the method CProductManager::SetImage"));
    VTRACE_RETURN(true);
}

bool CProduct::ChangeSkin() {
    VTRACE_SCOPE(kSource, L"CProduct::ChangeSkin");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::ChangeSkin -> The Object is not initialized"));
    if (!LoadSkinPictures()) VTRACE_RETURN(false);
    wxBitmap large;
    if (!GetViewsSkinImage(wxT("NoImageLarge.png"), large)) VTRACE_RETURN(false);
    Products()->ChangeDefaultImages(m_categoryId, m_productId, large.ConvertToImage());
    Refresh();
    VTRACE_RETURN(true);
}

bool CProduct::ChangeLanguage() {
    VTRACE_SCOPE(kSource, L"CProduct::ChangeLanguage");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::ChangeLanguage -> The Object is not initialized"));
    SetZoneTooltip(m_hoverZone);
    if (m_pTitleCtrl) m_pTitleCtrl->SetSpecialText(wxEmptyString, _("Title"));
    if (m_pShortCtrl) m_pShortCtrl->SetSpecialText(wxEmptyString, _("Short Description"));
    ShowUnsetPlaceholders();
    Update();
    Refresh();
    VTRACE_RETURN(true);
}

void CProduct::ShowUnsetPlaceholders() {
    if (!m_bTitleSet) {
        m_titleText = _("Title");
        m_titleFull.clear();
        m_bTitleEscaped = true;
        SetFieldValue(ID_PRODUCT_TITLE, wxEmptyString);
    }
    if (!m_bShortSet) {
        m_shortFull = _("Short Description");
        m_shortRaw.clear();
        m_shortLine1 = m_shortFull;
        m_shortLine2.clear();
        SetFieldValue(ID_PRODUCT_SHORT, wxEmptyString);
    }
}

// ---------------------------------------------------------------------------
// In-place editing

void CProduct::LDMainHeaderText() {
    if (!Editor(ID_PRODUCT_TITLE)) return;
    NoteEditorOpened(true);
    m_bTitleDrawn = false;
    m_pTitleCtrl->Show();
    m_pTitleCtrl->SetFocus();
    Refresh();
    if (ViewsValidationWarningPending()) return;
    if (!m_bTitleSet) {
        m_pTitleCtrl->ShowHintOnceFocused();
    } else {
        m_pTitleCtrl->SetInsertionPoint(
            std::min<long>(m_titleText.length(), m_pTitleCtrl->GetLastPosition()));
    }
    if (m_pOwner) m_pOwner->OnProductSelect(m_productId, m_status);
}

CProduct* CProduct::WithTitleOpen() {
    CProduct* holder = EditorHolder();
    return holder && holder->m_pTitleCtrl && holder->m_pTitleCtrl->IsShown() ? holder : nullptr;
}

void CProduct::TitleTakesTheKeysAgain() {
    if (!m_bInitialized || !IsShownOnScreen()) return;
    if (m_pTitleCtrl && m_pTitleCtrl->IsShown()) {
        m_pTitleCtrl->SetFocus();
        return;
    }
    LDMainHeaderText();
}

void CProduct::LDSecondaryHeaderText() {
    if (!Editor(ID_PRODUCT_SHORT)) return;
    NoteEditorOpened(false);
    m_bShortDrawn = false;
    m_pShortCtrl->Show();
    m_pShortCtrl->SetFocus();
    Refresh();
    if (ViewsValidationWarningPending()) return;
    if (!m_bShortSet) {
        m_pShortCtrl->ShowHintOnceFocused();
    } else {
        m_pShortCtrl->SetInsertionPoint(
            std::min<long>(m_shortFull.length(), m_pShortCtrl->GetLastPosition()));
    }
    if (m_pOwner) m_pOwner->OnProductSelect(m_productId, m_status);
}

void CProduct::LDPrizeText() {
    if (!Editor(ID_PRODUCT_PRICE)) return;
    m_bPriceDrawn = false;
    m_pPriceCtrl->Show();
    m_pPriceCtrl->SetFocus();
    Refresh();
    if (ViewsValidationWarningPending()) return;
    m_pPriceCtrl->SetInsertionPoint(
        std::min<long>(m_priceText.length(), m_pPriceCtrl->GetLastPosition()));
    if (!m_bPriceSet) m_pPriceCtrl->SelectAll();
    if (m_pOwner) m_pOwner->OnProductSelect(m_productId, m_status);
}

bool CProduct::HideMainHeaderField() {
    VTRACE_SCOPE(kSource, L"CProduct::HideMainHeaderField");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false,
                          wxT("CProduct::HideMainHeaderField -> The Object is not initialized"));
    const wxString text = FieldValue(ID_PRODUCT_TITLE);
    if (text.empty() && !m_bTitleSet) {
        // Left empty, a title never set stays unset: the field holds nothing.
        SetFieldValue(ID_PRODUCT_TITLE, wxEmptyString);
    } else if (text.empty()) {
        // An emptied title is not kept: the field shows the last title
        // again, and the model, which took every keystroke, gets it back too.
        const wxString restored = m_titleFull.empty() ? m_titleText : m_titleFull;
        SetFieldValue(ID_PRODUCT_TITLE, restored);
        if (!m_titleFull.empty()) {
            Products()->SetMainHeader(m_categoryId, m_productId, m_titleFull, EDIT_FROM_LIST);
            Products()->SetMetaKeywords(m_categoryId, m_productId, m_titleFull);
        }
    } else if (text != m_titleText) {
        const int32_t capacity = thumbnail::FieldCapacity(kTitleControlSize);
        m_titleText = thumbnail::TitleDisplayText(text, capacity);
        m_bTitleEscaped = static_cast<int32_t>(text.length()) <= capacity;
        m_titleFull = text;
    } else if (m_bTitleSet) {
        // Closed untouched, the field still holds the placeholder: that is
        // no title to come back to.
        m_titleFull = text;
    }
    m_bTitleDrawn = true;
    if (m_pTitleCtrl) m_pTitleCtrl->Hide();
    Refresh();
    FieldClosed();
    VTRACE_RETURN(true);
}

bool CProduct::HideSecondaryHeaderField() {
    VTRACE_SCOPE(kSource, L"CProduct::HideSecondaryHeaderField");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false,
                          wxT("CProduct::HideSecondaryHeaderField -> The Object is not initialized"));
    const wxString text = FieldValue(ID_PRODUCT_SHORT);
    if (text.empty() && !m_bShortSet) {
        SetFieldValue(ID_PRODUCT_SHORT, wxEmptyString);
    } else if (text.empty()) {
        // As with the title: the last description comes back, in the model too.
        const wxString restored = m_shortRaw.empty() ? m_shortFull : m_shortRaw;
        SetFieldValue(ID_PRODUCT_SHORT, restored);
        if (!m_shortRaw.empty()) {
            Products()->SetSecondaryHeader(m_categoryId, m_productId, m_shortRaw, EDIT_FROM_LIST);
            Products()->SetMetaDescription(m_categoryId, m_productId, m_shortRaw);
        }
    } else if (m_bShortSet && text != m_shortRaw) {
        // Never typed in, the control holds the placeholder: not a text to keep.
        m_shortRaw = text;
        m_shortFull = EscapeAmpersands(text);
        RebuildShortLines(text);
    }
    m_bShortDrawn = true;
    if (m_pShortCtrl) m_pShortCtrl->Hide();
    Refresh();
    Update();
    FieldClosed();
    VTRACE_RETURN(true);
}

bool CProduct::HidePriceField() {
    VTRACE_SCOPE(kSource, L"CProduct::HidePriceField");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::HidePriceField -> The Object is not initialized"));
    m_priceText = ShownMoney(FieldValue(ID_PRODUCT_PRICE), m_currency);
    m_bPriceDrawn = true;
    if (m_pPriceCtrl) m_pPriceCtrl->Hide();
    PlacePrices();
    Refresh();
    FieldClosed();
    VTRACE_RETURN(true);
}

bool CProduct::CreateNewShop() {
    VTRACE_SCOPE(kSource, L"CProduct::CreateNewShop");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::CreateNewShop -> The Object is not initialized"));
    CCustomTextCtrl* title = Editor(ID_PRODUCT_TITLE);
    if (!title) VTRACE_RETURN(false);
    m_bTitleDrawn = false;
    SetFieldValue(ID_PRODUCT_TITLE, wxEmptyString);
    NoteEditorOpened(true);
    title->Show();
    title->SetFocus();
    Activate();
    Products()->AddSelectedProduct(m_categoryId, m_productId);
    Refresh();
    VTRACE_RETURN(true);
}

void CProduct::OnMainHeaderEnter(wxCommandEvent&) { HideMainHeaderField(); }
void CProduct::OnSecondaryHeaderEnter(wxCommandEvent&) { HideSecondaryHeaderField(); }
void CProduct::OnPriceEnter(wxCommandEvent&) { HidePriceField(); }

void CProduct::OnMainHeaderKey(void* data, const wxString& text) {
    CProduct* product = static_cast<CProduct*>(data);
    if (!product) return;
    VTRACE_SCOPE(kSource, L"CProduct::OnMainHeaderKey");
    // An unset text's field emptied again (Escape) holds nothing the owner
    // typed: the text stays unset, or is unset again.
    if (text.empty() && product->m_titleOpenedUnset) {
        if (product->m_bTitleSet) product->RestoreUnsetText(true);
        VTRACE_RETURN_VOID();
    }
    if (text.empty() && !product->m_bTitleSet) VTRACE_RETURN_VOID();
    const bool wasChanged = product->m_bChanged;
    product->m_bChanged = true;
    product->m_bTitleSet = true;
    product->UpdateStatusFromFields();
    if (!wasChanged && product->m_pOwner) product->m_pOwner->OnBlankProductFilled();
    const int32_t c = product->m_categoryId, p = product->m_productId;
    if (Products()->SetMainHeader(c, p, text, EDIT_FROM_LIST) < 0) {
        VTRACE_WRITE(TS_ERROR, wxT("CProduct::OnMainHeaderKey -> Calling to the method "
                                   "CProductManager::SetMainHeader"));
        VTRACE_RETURN_VOID();
    }
    if (Products()->SetMetaKeywords(c, p, text) < 0)
        VTRACE_WRITE(TS_ERROR, wxT("Calling to the method CProductManager::SetMetaKeywords"));
    VTRACE_RETURN_VOID();
}

void CProduct::OnSecondaryHeaderKey(void* data, const wxString& text) {
    CProduct* product = static_cast<CProduct*>(data);
    if (!product) return;
    VTRACE_SCOPE(kSource, L"CProduct::OnSecondaryHeaderKey");
    // An unset text's field emptied again (Escape) holds nothing the owner
    // typed: the text stays unset, or is unset again.
    if (text.empty() && product->m_shortOpenedUnset) {
        if (product->m_bShortSet) product->RestoreUnsetText(false);
        VTRACE_RETURN_VOID();
    }
    if (text.empty() && !product->m_bShortSet) VTRACE_RETURN_VOID();
    const bool wasChanged = product->m_bChanged;
    product->m_bChanged = true;
    product->m_bShortSet = true;
    product->UpdateStatusFromFields();
    if (!wasChanged && product->m_pOwner) product->m_pOwner->OnBlankProductFilled();
    const int32_t c = product->m_categoryId, p = product->m_productId;
    if (Products()->SetSecondaryHeader(c, p, text, EDIT_FROM_LIST) < 0) {
        VTRACE_WRITE(TS_ERROR, wxT("CProduct::OnSecondaryHeaderKey -> Calling to the method "
                                   "CProductManager::SetSecondaryHeader"));
        VTRACE_RETURN_VOID();
    }
    if (Products()->SetMetaDescription(c, p, text) < 0)
        VTRACE_WRITE(TS_ERROR, wxT("Calling to CProductManager::SetMetaDescription"));
    VTRACE_RETURN_VOID();
}

void CProduct::OnPriceKey(void* data, const wxString& text) {
    CProduct* product = static_cast<CProduct*>(data);
    if (!product) return;
    VTRACE_SCOPE(kSource, L"CProduct::OnPriceKey");
    const bool wasChanged = product->m_bChanged;
    product->m_bChanged = true;
    product->m_bPriceSet = true;
    product->UpdateStatusFromFields();
    if (!wasChanged && product->m_pOwner) product->m_pOwner->OnBlankProductFilled();
    // The model is handed the number the field read; a text that is no price
    // leaves it as it is.
    int64_t amount = 0;
    if (!product->ReadPriceText(text, amount)) VTRACE_RETURN_VOID();
    if (Products()->SetPrice(product->m_categoryId, product->m_productId, amount, EDIT_FROM_LIST) < 0)
        VTRACE_WRITE(TS_ERROR, wxT("CProduct::OnPriceKey -> Calling to the method "
                                   "CProductManager::SetPrice"));
    VTRACE_RETURN_VOID();
}

void CProduct::OnMainHeaderLostFocus(void* data) {
    CProduct* product = static_cast<CProduct*>(data);
    if (!product) return;
    product->HideMainHeaderField();
    Products()->MainHeaderLostFocus(product->m_categoryId, product->m_productId);
}

void CProduct::OnSecondaryHeaderLostFocus(void* data) {
    CProduct* product = static_cast<CProduct*>(data);
    if (!product) return;
    product->HideSecondaryHeaderField();
    Products()->SecondaryHeaderLostFocus(product->m_categoryId, product->m_productId);
}

void CProduct::CheckPriceAfterDiscount() {
    // The price after discount, as the product manager last pushed it.
    const MoneyAmount amount = ParsePrice(m_secondPrice);
    if (amount > 999999) {
        if (!ConfigVLO::GetInstance()->GetShowPriceWarning()) return;
        PriceWarning notice(this, _("Price Warning"), wxSize(400, 300));
        notice.CentreOnScreen(wxBOTH);
        notice.ShowModal();
        return;
    }
    CCore* core = CCore::GetInstance();
    if (amount < 0 && core && !core->NegativePriceWarningShown) {
        core->NegativePriceWarningShown = true;
        WarningDialog dialog(this, wxID_ANY, _("Warning"), wxSize(-1, 500));
        wxBitmap alert;
        if (GetViewsSkinImage(wxT("Alert.png"), alert)) dialog.SetWarningBitmap(alert);
        dialog.m_yesButton->SetLabel(_("OK"));
        dialog.SetMessage(wxT("\n") + _("The price is negative."));
        dialog.ShowModal();
        core->NegativePriceWarningShown = false;
    }
}

void CProduct::OnPriceLostFocus(void* data) {
    CProduct* product = static_cast<CProduct*>(data);
    if (!product || product->m_bCheckingPrice) return;
    struct Checking {
        bool& flag;
        explicit Checking(bool& f) : flag(f) { flag = true; }
        ~Checking() { flag = false; }
    } checking(product->m_bCheckingPrice);
    // The price written out in full, as the field's rules read it (the field
    // has put back its earlier price already when the text was none).
    const wxString text = product->FieldValue(ID_PRODUCT_PRICE);
    int64_t amount = 0;
    if (product->ReadPriceText(text, amount)) {
        const wxString normalized = product->PriceRules().Format(amount);
        if (normalized != text) product->SetFieldValue(ID_PRODUCT_PRICE, normalized);
    }
    product->HidePriceField();
    product->CheckPriceAfterDiscount();
    Products()->PriceLostFocus(product->m_categoryId, product->m_productId);
}

void CProduct::OnMainHeaderTab(void* data) {
    CProduct* product = static_cast<CProduct*>(data);
    if (!product) return;
    product->HideMainHeaderField();
    product->LDSecondaryHeaderText();
}

void CProduct::OnSecondaryHeaderTab(void* data) {
    CProduct* product = static_cast<CProduct*>(data);
    if (!product) return;
    product->HideSecondaryHeaderField();
    product->LDPrizeText();
}

void CProduct::OnPriceTab(void* data) {
    CProduct* product = static_cast<CProduct*>(data);
    if (!product) return;
    product->HidePriceField();
    product->LDMainHeaderText();
}

// ---------------------------------------------------------------------------
// Mouse

int32_t CProduct::HitZone(const wxPoint& point) const {
    if (m_imageRect.Contains(point)) return ZONE_IMAGE;
    if (m_titleRect.Contains(point) || m_shortRect.Contains(point) ||
        m_priceRect.Contains(point) || (m_bSecondPriceDrawn && m_secondPriceRect.Contains(point)))
        return ZONE_FIELD;
    if (m_starRect.Contains(point)) return ZONE_STAR;
    if (m_publishRect.Contains(point)) return ZONE_PUBLISH;
    return ZONE_ELSEWHERE;
}

void CProduct::OnLeftDown(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    m_bDragArmed = false;
    if (m_starRect.Contains(point) || m_publishRect.Contains(point)) {
        event.Skip();
        return;
    }
    if (m_titleRect.Contains(point)) return LDMainHeaderText();
    if (m_shortRect.Contains(point)) return LDSecondaryHeaderText();
    if (m_priceRect.Contains(point) || (m_bSecondPriceDrawn && m_secondPriceRect.Contains(point)))
        return LDPrizeText();
    SetFocus();
    if (ViewsValidationWarningPending()) return;
    if (m_pOwner && !m_pOwner->OnProductSelect(m_productId, m_status)) {
        VTRACE_LOG(kSource, L"CProduct::OnLeftDown", TS_ERROR,
                   wxT("CProduct::OnLeftDown -> Calling to the method FieldsAndSelectionManager"));
        return;
    }
    // Only filled products move; the drag itself starts once the pointer
    // has travelled past the system's threshold with the button held.
    if (m_status == PRODUCT_STATUS_ACTIVE || m_status == PRODUCT_STATUS_POPULATED) {
        m_bDragArmed = true;
        m_dragStart = point;
    }
}

void CProduct::StartDrag() {
    m_bDragArmed = false;
    const wxString reference = MakeProductReference(m_categoryId, m_productId);
    m_bDragging = true;
    if (DragStarterSlot())
        DragStarterSlot()(this, reference);
    else
        DefaultDragStarter(this, reference);
    m_bDragging = false;
    if (m_bDestroyAfterDrag) {
        m_bDestroyAfterDrag = false;
        DestroyWhenUnused();
    }
}

void CProduct::DestroyWhenUnused() {
    Hide();
    if (m_bDragging) {
        m_bDestroyAfterDrag = true;
        return;
    }
    if (wxTheApp)
        wxTheApp->ScheduleForDestruction(this);
    else
        Destroy();
}

void CProduct::OnLeftUp(wxMouseEvent& event) {
    m_bDragArmed = false;
    const wxPoint point = event.GetPosition();
    const bool star = m_starRect.Contains(point);
    if (!star && !m_publishRect.Contains(point)) return;
    SetFocus();
    if (ViewsValidationWarningPending()) return;
    if (m_pOwner) m_pOwner->OnProductSelect(m_productId, m_status);
    if (IViewsFrame* frame = GetViewsFrame()) {
        if (star)
            frame->ChangeStarValue();
        else
            frame->ChangeUploadingValue();
    }
}

void CProduct::OnLeftDoubleClick(wxMouseEvent& event) {
    m_bDragArmed = false;
    if (m_imageRect.Contains(event.GetPosition())) {
        LoadMainImage();
        return;
    }
    wxCommandEvent empty;
    if (IViewsFrame* frame = GetViewsFrame()) frame->OnDetailMenu(empty);
}

void CProduct::OnRightDown(wxMouseEvent&) {
    // Selects the product as a click outside the fields does; no drag can
    // follow, as the left button is not held.
    wxMouseEvent origin(wxEVT_LEFT_DOWN);
    origin.SetPosition(wxPoint(0, 0));
    OnLeftDown(origin);
    m_bDragArmed = false;
    if (IViewsFrame* frame = GetViewsFrame())
        frame->PopupVLOMenuForProducts(m_categoryId, m_productId);
}

void CProduct::OnMouseMove(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    if (m_bDragArmed) {
        if (!event.LeftIsDown()) {
            m_bDragArmed = false;
        } else {
            int dx = wxSystemSettings::GetMetric(wxSYS_DRAG_X, this);
            int dy = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this);
            if (dx <= 0) dx = 4;
            if (dy <= 0) dy = 4;
            if (std::abs(point.x - m_dragStart.x) > dx / 2 ||
                std::abs(point.y - m_dragStart.y) > dy / 2) {
                StartDrag();
                return;
            }
        }
    }
    if (!GetToolTip()) return;
    const int32_t zone = HitZone(point);
    if (zone == m_hoverZone) return;
    SetZoneTooltip(zone);
    m_hoverZone = zone;
    Update();
    Refresh();
}

// ---------------------------------------------------------------------------
// Read-outs and placement

bool CProduct::SetPosition(const wxPoint& pos) {
    VTRACE_SCOPE(kSource, L"CProduct::SetPosition");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetPosition -> The Object is not initialized"));
    const wxRect old = GetRect();
    if (old.GetPosition() == pos) VTRACE_RETURN(true);
    wxWindow* parent = GetParent();
    if (parent) parent->RefreshRect(old);
    Freeze();
    Move(pos);
    Thaw();
    if (parent) parent->RefreshRect(GetRect());
    VTRACE_RETURN(true);
}

NumberEntryRules CProduct::PriceRules() const {
    return m_pPriceCtrl ? m_pPriceCtrl->Rules() : NumberEntryRules::ForKind(NumberKind::Money, 2, 99999999);
}

bool CProduct::ReadPriceText(const wxString& text, int64_t& amount) const {
    return PriceRules().Read(text, amount);
}

bool CProduct::GetProduct(ProductData& product) const {
    VTRACE_SCOPE(kSource, L"CProduct::GetProduct");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::GetProduct -> The Object is not initialized"));
    product.id = m_productId;
    product.status = m_status;
    product.previousStatus = m_previousStatus;
    product.mainHeader = m_bTitleSet && !m_titleFull.empty() ? m_titleFull : m_titleText;
    product.secondaryHeader = m_bShortSet && !m_shortRaw.empty() ? m_shortRaw : m_shortFull;
    int64_t price = 0;
    if (!ReadPriceText(FieldValue(ID_PRODUCT_PRICE), price)) ReadPriceText(m_priceValue, price);
    product.price = price;
    product.committedMainHeader = product.mainHeader;
    product.committedSecondaryHeader = product.secondaryHeader;
    product.committedPrice = product.price;
    product.anyFieldNotDefault = product.committedAnyFieldNotDefault = m_bChanged;
    product.mainHeaderIsSet = product.committedMainHeaderIsSet = m_bTitleSet;
    product.secondaryHeaderIsSet = product.committedSecondaryHeaderIsSet = m_bShortSet;
    product.priceIsSet = product.committedPriceIsSet = m_bPriceSet;
    uint16_t flags = product.flags;
    GetRealFlags(flags);
    product.flags = flags;
    VTRACE_RETURN(true);
}

bool CProduct::GetId(int32_t& id) const {
    if (!m_bInitialized) return false;
    id = m_productId;
    return true;
}

bool CProduct::GetStatus(int32_t& status) const {
    if (!m_bInitialized) return false;
    status = m_status;
    return true;
}

bool CProduct::GetPreviousStatus(int32_t& status) const {
    if (!m_bInitialized) return false;
    status = m_previousStatus;
    return true;
}

bool CProduct::GetMainHeader(wxString& text) const {
    if (!m_bInitialized) return false;
    text = m_titleText;
    return true;
}

bool CProduct::GetSecondaryHeader(wxString& text) const {
    if (!m_bInitialized) return false;
    text = m_shortFull;
    return true;
}

bool CProduct::GetPrice(int64_t& price) const {
    if (!m_bInitialized) return false;
    // The whole units of the price the field shows.
    int64_t amount = 0;
    if (!ReadPriceText(FieldValue(ID_PRODUCT_PRICE), amount)) ReadPriceText(m_priceValue, amount);
    price = amount / 100;
    return true;
}

bool CProduct::GetFlags(bool& changed, bool& titleSet, bool& shortSet, bool& priceSet) const {
    if (!m_bInitialized) return false;
    changed = m_bChanged;
    titleSet = m_bTitleSet;
    shortSet = m_bShortSet;
    priceSet = m_bPriceSet;
    return true;
}

bool CProduct::GetRealFlags(uint16_t& flags) const {
    if (!m_bInitialized) return false;
    if (m_bStar) flags |= PRODUCT_FLAG_STAR;
    if (m_bUpload) flags |= PRODUCT_FLAG_UPLOAD;
    return true;
}

bool CProduct::SetLostFocusInfo() {
    VTRACE_SCOPE(kSource, L"CProduct::SetLostFocusInfo");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false, wxT("CProduct::SetLostFocusInfo -> The Object is not initialized"));
    VTRACE_RETURN(true);
}

}  // namespace vostrell

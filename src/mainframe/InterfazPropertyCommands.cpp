// Edits of the selected products from the properties pages: the fields'
// change and lost-focus callbacks, the option value lists with their picture
// buttons, the quantity modes and ranges, the two flags, the tax category and
// the shop's default shipping.
//
// Every change goes at once to the product manager, which applies it to all
// selected products (asking first when there are several) and mirrors it
// into the views. A notice raised while a field loses the focus is shown
// only after the focus has moved on: GTK reports the focus loss late, and a
// modal dialog opened inside it leaves the focus in a muddle. The guard
// flags stay set until the notice has closed.
#include "mainframe/Interfaz.h"

#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "controls/WeightUnitList.h"
#include "controls/TypingUndo.h"
#include "dialogs/SilencedNotices.h"
#include "dialogs/ValueListEntryDialog.h"
#include "dialogs/WarningDialog.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/Trace.h"
#include "mainframe/PropertyEditRules.h"
#include "model/Core.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interfaz\\InterfazPropertyCommands";

CProductManager* Products() { return CProductManager::GetInstance(); }

CInterfaz* Frame(void* data) { return static_cast<CInterfaz*>(data); }

// True when the model operation succeeded; a failure is written to the
// trace log under the handler's name, and the handler stops.
bool Succeeded(const wchar_t* handler, const wchar_t* operation, long result) {
    if (result >= 0) return true;
    VTRACE_LOG(kSource, handler, TS_ERROR,
               wxString::Format(wxT("%ls -> Calling to the method CProductManager::%ls (%ld)"), handler,
                                operation, result));
    return false;
}

// While several products are selected the money and quantity fields show a
// placeholder instead of a value. Leaving such a field untouched must not
// turn the placeholder into an amount for every selected product.
bool ShowsPlaceholder(const CCustomTextCtrl* field) {
    const wxString text = field->GetValue();
    return text == wxT("#.##") || text == wxT("##");
}

// Replaces the field's text by the amount its rules read, written out in
// full; the text callback runs, so the model receives that form. A text that
// is no amount is left to the field, which puts its earlier one back.
void NormaliseMoneyField(CCustomTextCtrl* field) {
    if (!field || ShowsPlaceholder(field)) return;
    int64_t amount = 0;
    if (!field->GetNumber(amount)) return;
    const wxString text = field->GetValue();
    const wxString written = field->Rules().Written(amount);
    if (written != text) field->SetValue(written);
}

// The amount typed into a field, in hundredths, as the field's rules read it:
// the model is handed that number and never reads the owner's typing again.
// False for a text that is no amount (the placeholder of several different
// products, a thousands group still short): the model is left as it is.
bool ReadAmount(const CCustomTextCtrl* field, const wxString& text, int64_t& amount) {
    if (!field) return false;
    const NumberEntryRules rules = field->Rules();
    // The model keeps amounts and weights in hundredths.
    return rules.Digits() == 2 && rules.Read(text, amount);
}

// The one selected product, or false when none or several are selected.
bool OneSelected(int32_t& categoryId, int32_t& productId) {
    int32_t count = 0;
    if (Products()->GetNumSelectedProducts(count) < 0 || count != 1) return false;
    return Products()->GetTheSelectedProduct(categoryId, productId) >= 0;
}

// Calls `visit` with the model's record of every selected product.
void ForEachSelectedProduct(const std::function<void(const ProductData&)>& visit) {
    ProductIdsByCategory selection;
    if (Products()->GetSelectedProducts(selection) < 0) return;
    for (const auto& group : selection)
        for (int32_t productId : group.second) {
            ProductData product;
            if (Products()->GetProduct(group.first, productId, product) >= 0) visit(product);
        }
}

// The program's warning box over the frame with an OK button only.
void ShowNotice(CInterfaz* frame, const wxString& message) {
    WarningDialog dialog(frame, wxID_ANY, _("Warning"), wxSize(-1, 500));
    wxBitmap alert;
    if (frame->GetSkinImage(wxT("Alert.png"), alert)) dialog.SetWarningBitmap(alert);
    dialog.ShowNoButton(false);
    dialog.ShowCancelButton(false);
    if (dialog.m_yesButton) dialog.m_yesButton->SetLabel(_("OK"));
    dialog.SetMessage(wxT("\n") + message);
    dialog.ShowModal();
}

// Gives the field the focus back with its whole text selected.
void FocusField(wxWindow* field) {
    if (!field) return;
    field->SetFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(field)) text->SelectAll();
}

void ClearNegativePriceGuard() {
    CCore* core = CCore::GetInstance();
    if (core && core->IsInitialized()) core->NegativePriceWarningShown = false;
}

// The whole percentage in the form the discount field writes numbers
// ("100,00" under German settings).
wxString DiscountOverWholeText(CInterfaz* frame) {
    const wxString whole = frame && frame->m_pDiscountText ? frame->m_pDiscountText->Rules().Written(10000)
                                                           : FormatPrice(10000);
    return wxString::Format(_("The discount is greater than %s%%"), whole);
}

// True when a discount of `amount` (hundredths) would be a percentage over
// the whole price for one of the selected products.
bool TakesPercentOverWhole(int64_t amount) {
    if (amount <= 10000) return false;
    bool percent = false;
    ForEachSelectedProduct([&](const ProductData& product) { percent = percent || product.applyAsPercent; });
    return percent;
}

// The notice that the discounts of the selected products deserve as the
// model holds them now; empty when none does.
wxString DiscountNoticeText(CInterfaz* frame) {
    using Notice = PropertyEditRules::DiscountNotice;
    Notice worst = Notice::None;
    ForEachSelectedProduct([&](const ProductData& product) {
        const Notice notice = PropertyEditRules::CheckDiscount(product.price, product.discount, product.applyAsPercent);
        if (worst == Notice::None) worst = notice;
    });
    if (worst == Notice::NegativePrice) return _("The price is negative.");
    if (worst == Notice::DiscountOverWhole) return DiscountOverWholeText(frame);
    return wxString();
}

// The negative-price notice when a selected product's price after discount
// is below zero now; empty otherwise.
wxString NegativePriceText() {
    bool negative = false;
    ForEachSelectedProduct([&](const ProductData& product) { negative = negative || product.yourPrice < 0; });
    return negative ? _("The price is negative.") : wxString();
}

// A negative-price or discount notice once the current focus change is
// over; the field takes the focus back after it. The message is asked for
// again then: the gesture that moved the focus (a click on "Apply as % :")
// may have mended the price meanwhile. The core's flag keeps a second one
// of these away until the field has the focus again: taking it back makes
// the field the owner had gone to lose it, and that field's own check must
// not answer with a notice of its own (the two would then send the focus to
// and fro for ever).
void NoticeAfterFocusMoved(CInterfaz* frame, const std::function<wxString()>& message, wxWindow* field) {
    CCore* core = CCore::GetInstance();
    if (!core || !core->IsInitialized() || core->NegativePriceWarningShown || message().empty()) return;
    core->NegativePriceWarningShown = true;
    frame->CallAfter([frame, message, field] {
        const wxString text = message();
        if (text.empty()) {
            ClearNegativePriceGuard();
            return;
        }
        ShowNotice(frame, text);
        if (!field || !field->IsShownOnScreen() || !field->IsEnabled()) {
            ClearNegativePriceGuard();
            return;
        }
        auto arrived = std::make_shared<bool>(false);
        field->Bind(wxEVT_SET_FOCUS, [frame, arrived](wxFocusEvent& event) {
            event.Skip();
            if (*arrived) return;
            *arrived = true;
            frame->CallAfter([] { ClearNegativePriceGuard(); });
        });
        FocusField(field);
        if (wxWindow::FindFocus() == field && !*arrived) {
            *arrived = true;
            frame->CallAfter([] { ClearNegativePriceGuard(); });
        }
    });
}

// The selected products' discounts before the owner's edit of them begins.
void KeepDiscountsAtEntry(CInterfaz* frame) {
    if (frame->m_discountEntryKept) return;
    frame->m_discountEntryKept = true;
    frame->m_discountsAtEntry.clear();
    for (const auto& entry : Products()->SelectedDiscounts())
        frame->m_discountsAtEntry[entry.first] = {entry.second.discount, entry.second.applyAsPercent};
}

// A percentage above 100.00 is no discount a price can take: the discounts
// kept when the edit began come back, shown in the panel, with the reason at
// `where` (the discount field, or the check box that was ticked). True when
// it put them back.
bool PutBackDiscountOverWhole(CInterfaz* frame, wxWindow* where) {
    using Notice = PropertyEditRules::DiscountNotice;
    bool overWhole = false;
    ForEachSelectedProduct([&](const ProductData& product) {
        overWhole = overWhole || PropertyEditRules::CheckDiscount(product.price, product.discount,
                                                                  product.applyAsPercent) == Notice::DiscountOverWhole;
    });
    // The typing never gave the products such a percentage (they hold the
    // discount of the entry's start meanwhile): the field's text tells it.
    int64_t typed = 0;
    if (!overWhole && where == frame->m_pDiscountText && frame->m_pDiscountText->GetNumber(typed))
        overWhole = TakesPercentOverWhole(typed);
    if (!overWhole || !frame->m_discountEntryKept) return false;
    CProductManager::DiscountsKept kept;
    for (const auto& entry : frame->m_discountsAtEntry)
        kept[entry.first] = CProductManager::DiscountKept{entry.second.first, entry.second.second};
    if (!Succeeded(L"CInterfaz::PutBackDiscountOverWhole", L"PutDiscountsBack", Products()->PutDiscountsBack(kept)))
        return false;
    // The panel shows what the products hold again: one discount, or the
    // placeholder of several different ones.
    std::set<int64_t> discounts;
    std::set<bool> percentages;
    for (const auto& entry : kept) {
        discounts.insert(entry.second.discount);
        percentages.insert(entry.second.applyAsPercent);
    }
    if (frame->m_pDiscountText && discounts.size() == 1)
        frame->m_pDiscountText->ChangeValue(frame->m_pDiscountText->Rules().Written(*discounts.begin()));
    else if (frame->m_pDiscountText && discounts.size() > 1)
        frame->m_pDiscountText->ChangeValue(wxT("#.##"));
    if (frame->m_pApplyAsPercentCheck && percentages.size() == 1)
        frame->m_pApplyAsPercentCheck->SetValue(*percentages.begin());
    wxBell();
    ShowFieldNotice(where, wxString::Format(_("%s. The earlier value is back"), DiscountOverWholeText(frame)));
    return true;
}

// The discount as entered and the products it was entered for.
wxString DiscountEntry(CInterfaz* frame) {
    wxString entry = frame->m_pDiscountText ? frame->m_pDiscountText->GetValue() : wxString();
    ProductIdsByCategory selection;
    if (Products()->GetSelectedProducts(selection) >= 0)
        for (const auto& group : selection)
            for (int32_t productId : group.second) entry << wxT('|') << group.first << wxT(':') << productId;
    return entry;
}

// The price as entered, with the discount it is set against, and the
// products it was entered for.
wxString PriceEntry(CInterfaz* frame) {
    wxString entry = frame->m_pRetailPriceText ? frame->m_pRetailPriceText->GetValue() : wxString();
    return entry + wxT('/') + DiscountEntry(frame);
}

// The discount test of the selected products. Its notice is given once per
// entry: the focus can leave the field again and again without the owner
// doing anything (an X server without a window manager hands the keyboard
// to whatever window is under the pointer), and the same entry must not
// bring the same notice back each time.
void CheckDiscounts(CInterfaz* frame) {
    NoticeAfterFocusMoved(
        frame,
        [frame] {
            const wxString text = DiscountNoticeText(frame);
            if (!text.empty()) frame->m_discountNoticeShownFor = DiscountEntry(frame);
            return text;
        },
        frame->m_pDiscountText);
}

// Hands a quantity field's text to the model as the model takes it.
bool SendQuantity(const wchar_t* handler, const wchar_t* operation, long (CProductManager::*set)(float),
                  const wxString& text) {
    return Succeeded(handler, operation, (Products()->*set)(PropertyEditRules::QuantityValue(text)));
}

// The quantity field the owner left.
enum class QuantityField { Default, Minimum, Maximum };

// Writes the corrected quantities into their fields, each with its text
// callback active so that the model receives them. What leaving the field
// changed, in it or in the default quantity, is said at the field with the
// reason: a quantity the owner typed never turns into another one without a
// word.
void ApplyQuantities(CInterfaz* frame, const PropertyEditRules::QuantityTexts& texts, QuantityField left) {
    const wxString defaultBefore = frame->m_pDefaultQuantityText->GetValue();
    if (!texts.defaultQuantity.empty()) frame->m_pDefaultQuantityText->SetValue(texts.defaultQuantity);
    if (!texts.maximum.empty()) frame->m_pQuantityToText->SetValue(texts.maximum);
    if (!texts.minimum.empty()) frame->m_pQuantityFromText->SetValue(texts.minimum);

    wxArrayString said;
    if (!texts.defaultQuantity.empty()) said.Add(_("The default quantity is at least 1: it is now 1."));
    if (!texts.maximum.empty()) said.Add(_("The range ends at 2 at least: it now ends at 2."));
    if (!texts.minimum.empty()) said.Add(_("The range starts at 1 at least: it now starts at 1."));
    const wxString defaultAfter = frame->m_pDefaultQuantityText->GetValue();
    if (!texts.minimum.empty() && defaultAfter != defaultBefore)
        said.Add(wxString::Format(_("The default quantity follows the start of the range: it is now %s."),
                                  defaultAfter));
    if (said.empty()) return;
    wxWindow* field = left == QuantityField::Default   ? static_cast<wxWindow*>(frame->m_pDefaultQuantityText)
                      : left == QuantityField::Minimum ? static_cast<wxWindow*>(frame->m_pQuantityFromText)
                                                       : static_cast<wxWindow*>(frame->m_pQuantityToText);
    ShowFieldNotice(field, wxJoin(said, wxT('\n'), 0));
}

// The selected products' quantities before the owner's entry of a range's
// start or end begins (before its first key reaches the model).
void KeepQuantitiesAtEntry(CInterfaz* frame) {
    if (frame->m_quantityEntryKept) return;
    frame->m_quantityEntryKept = true;
    frame->m_quantitiesAtEntry = Products()->SelectedQuantities();
}

// One value for the field when every selected product holds the same,
// else the placeholder of several different ones.
wxString QuantityShown(const std::set<int32_t>& values) {
    return values.size() == 1 ? wxString::Format(wxT("%d"), *values.begin()) : wxString(wxT("##"));
}

// A range end that meets or crosses the other end of a selected product's
// range goes back to what the products held when its entry began, the
// default quantity with the start (it followed the typing), and the reason
// is said at the field; the other end, which the owner typed too, stays.
// Nothing typed since the field was entered: the field shows what the
// products hold, and nothing is put back.
void PutRangeEndBack(CInterfaz* frame, QuantityField left) {
    if (!frame->m_quantityEntryKept) return;
    const bool start = left == QuantityField::Minimum;
    CProductManager::QuantitiesKept kept = Products()->SelectedQuantities();
    for (auto& entry : kept) {
        const auto atEntry = frame->m_quantitiesAtEntry.find(entry.first);
        if (atEntry == frame->m_quantitiesAtEntry.end()) continue;
        if (start) {
            entry.second.minRangeQuantity = atEntry->second.minRangeQuantity;
            entry.second.defaultQuantity = atEntry->second.defaultQuantity;
        } else {
            entry.second.maxRangeQuantity = atEntry->second.maxRangeQuantity;
        }
    }
    if (!Succeeded(L"CInterfaz::PutRangeEndBack", L"PutQuantitiesBack", Products()->PutQuantitiesBack(kept))) return;
    std::set<int32_t> ends, defaults;
    for (const auto& entry : kept) {
        ends.insert(start ? entry.second.minRangeQuantity : entry.second.maxRangeQuantity);
        defaults.insert(entry.second.defaultQuantity);
    }
    CCustomTextCtrl* field = start ? frame->m_pQuantityFromText : frame->m_pQuantityToText;
    field->ChangeValue(QuantityShown(ends));
    if (start) frame->m_pDefaultQuantityText->ChangeValue(QuantityShown(defaults));
    wxBell();
    const wxString reason = start ? _("The range must start below its end") : _("The range must end above its start");
    ShowFieldNotice(field, wxString::Format(_("%s. The earlier value is back"), reason));
}

// Leaving a range's start or end: the end is held against the other end of
// every selected product's range as the model holds it (several selected
// products show no single one in the other field).
void LeaveRangeEnd(CInterfaz* frame, QuantityField left) {
    const bool start = left == QuantityField::Minimum;
    const wxString typed = (start ? frame->m_pQuantityFromText : frame->m_pQuantityToText)->GetValue();
    PropertyEditRules::QuantityTexts texts = start
        ? PropertyEditRules::RangeMinimumLeft(typed, frame->m_pQuantityToText->GetValue())
        : PropertyEditRules::RangeMaximumLeft(frame->m_pQuantityFromText->GetValue(), typed);
    bool crosses = false;
    ForEachSelectedProduct([&](const ProductData& product) {
        const wxString other = wxString::Format(wxT("%d"), start ? product.maxRangeQuantity : product.minRangeQuantity);
        const PropertyEditRules::QuantityTexts held = start ? PropertyEditRules::RangeMinimumLeft(typed, other)
                                                            : PropertyEditRules::RangeMaximumLeft(other, typed);
        crosses = crosses || held.putBack;
        if (!held.putBack) texts = held;
    });
    if (crosses) {
        PutRangeEndBack(frame, left);
        return;
    }
    ApplyQuantities(frame, texts, left);
    if (!start && !texts.maximum.empty()) frame->m_pQuantityToText->SetInsertionPointEnd();
}

}  // namespace

// ---- Text callbacks ----------------------------------------------------------------------

void CInterfaz::OnTitleKey(void* frame, const wxString& text) {
    if (!frame) return;
    const wchar_t* handler = L"CInterfaz::OnTitleKey";
    wxString title = text;
    if (!Succeeded(handler, L"SetMainHeaderToAllSelectedProducts", Products()->SetMainHeaderToAllSelectedProducts(title)))
        return;
    Succeeded(handler, L"SetMetaKeywordsToAllSelected", Products()->SetMetaKeywordsToAllSelected(text));
}

void CInterfaz::OnDescriptionKey(void* frame, const wxString& text) {
    if (!frame) return;
    const wchar_t* handler = L"CInterfaz::OnDescriptionKey";
    wxString description = text;
    if (!Succeeded(handler, L"SetDescriptionToAllSelectedProducts",
                   Products()->SetDescriptionToAllSelectedProducts(description)))
        return;
    Succeeded(handler, L"SetMetaDescriptionToAllSelected", Products()->SetMetaDescriptionToAllSelected(text));
}

void CInterfaz::OnRetailPriceKey(void* frame, const wxString& text) {
    if (!frame) return;
    Frame(frame)->m_priceNoticeShownFor.clear();  // a new entry
    int64_t amount = 0;
    if (!ReadAmount(Frame(frame)->m_pRetailPriceText, text, amount)) return;
    Succeeded(L"CInterfaz::OnRetailPriceKey", L"SetPriceToAllSelectedProducts",
              Products()->SetPriceToAllSelectedProducts(amount));
}

void CInterfaz::OnDiscountKey(void* frame, const wxString& text) {
    if (!frame) return;
    Frame(frame)->m_discountNoticeShownFor.clear();  // a new entry
    KeepDiscountsAtEntry(Frame(frame));
    int64_t amount = 0;
    if (!ReadAmount(Frame(frame)->m_pDiscountText, text, amount)) return;
    if (TakesPercentOverWhole(amount)) {
        // No price below nothing is shown or kept while such a percentage is
        // typed: the products hold the discounts of the entry's start, which
        // leaving the field puts back.
        CProductManager::DiscountsKept kept;
        for (const auto& entry : Frame(frame)->m_discountsAtEntry)
            kept[entry.first] = CProductManager::DiscountKept{entry.second.first, entry.second.second};
        Succeeded(L"CInterfaz::OnDiscountKey", L"PutDiscountsBack", Products()->PutDiscountsBack(kept));
        return;
    }
    Succeeded(L"CInterfaz::OnDiscountKey", L"SetDiscountToAllSelectedProducts",
              Products()->SetDiscountToAllSelectedProducts(amount));
}

void CInterfaz::OnShippingKey(void* frame, const wxString& text) {
    if (!frame) return;
    int64_t amount = 0;
    if (!ReadAmount(Frame(frame)->m_pShippingText, text, amount)) return;
    Succeeded(L"CInterfaz::OnShippingKey", L"SetShippingToAllSelectedProducts",
              Products()->SetShippingToAllSelectedProducts(amount));
}

void CInterfaz::OnHandlingKey(void* frame, const wxString& text) {
    if (!frame) return;
    int64_t amount = 0;
    if (!ReadAmount(Frame(frame)->m_pHandlingText, text, amount)) return;
    Succeeded(L"CInterfaz::OnHandlingKey", L"SetHandlingToAllSelectedProducts",
              Products()->SetHandlingToAllSelectedProducts(amount));
}

void CInterfaz::OnWeightKey(void* frame, const wxString& text) {
    if (!frame) return;
    int64_t amount = 0;
    if (!ReadAmount(Frame(frame)->m_pWeightText, text, amount)) return;
    Succeeded(L"CInterfaz::OnWeightKey", L"SetWeightToAllSelectedProducts",
              Products()->SetWeightToAllSelectedProducts(amount));
}

void CInterfaz::OnOption1Key(void* frame, const wxString& text) {
    if (!frame) return;
    Succeeded(L"CInterfaz::OnOption1Key", L"SetOption1ToAllSelectedProducts",
              Products()->SetOption1ToAllSelectedProducts(text));
}

void CInterfaz::OnOption2Key(void* frame, const wxString& text) {
    if (!frame) return;
    Succeeded(L"CInterfaz::OnOption2Key", L"SetOption2ToAllSelectedProducts",
              Products()->SetOption2ToAllSelectedProducts(text));
}

void CInterfaz::OnDefaultQuantityKey(void* frame, const wxString& text) {
    if (!frame) return;
    SendQuantity(L"CInterfaz::OnDefaultQuantityKey", L"SetDefaultQuantityToSelectedProducts",
                 &CProductManager::SetDefaultQuantityToSelectedProducts, text);
}

void CInterfaz::OnMinRangeQuantityKey(void* frame, const wxString& text) {
    if (!frame) return;
    KeepQuantitiesAtEntry(Frame(frame));
    if (!SendQuantity(L"CInterfaz::OnMinRangeQuantityKey", L"SetMinRangeQuantityToSelectedProducts",
                      &CProductManager::SetMinRangeQuantityToSelectedProducts, text))
        return;
    // The default quantity of the selected products follows the minimum.
    CCustomTextCtrl* defaultQuantity = Frame(frame)->m_pDefaultQuantityText;
    if (!defaultQuantity || defaultQuantity->GetValue() == text) return;
    defaultQuantity->SetValue(text);
    // Typed by the owner: the change of another field is said where the
    // typing goes on. (Leaving a field says its corrections itself.)
    CCustomTextCtrl* minimum = Frame(frame)->m_pQuantityFromText;
    if (minimum && wxWindow::FindFocus() == minimum)
        ShowFieldNotice(minimum,
                        wxString::Format(_("The default quantity follows the start of the range: it is now %s."),
                                         defaultQuantity->GetValue()));
}

void CInterfaz::OnMaxRangeQuantityKey(void* frame, const wxString& text) {
    if (!frame) return;
    KeepQuantitiesAtEntry(Frame(frame));
    SendQuantity(L"CInterfaz::OnMaxRangeQuantityKey", L"SetMaxRangeQuantityToSelectedProducts",
                 &CProductManager::SetMaxRangeQuantityToSelectedProducts, text);
}

void CInterfaz::OnRefCodeKey(void* frame, const wxString& text) {
    if (!frame) return;
    Succeeded(L"CInterfaz::OnRefCodeKey", L"SetRefCodeToAllSelectedProducts",
              Products()->SetRefCodeToAllSelectedProducts(text));
}

// ---- Fields losing the focus ---------------------------------------------------------------

void CInterfaz::OnTitleLostFocus(void* data) {
    CInterfaz* frame = Frame(data);
    if (!frame || !frame->m_pTitleText) return;
    int32_t categoryId = -1, productId = -1;
    if (!OneSelected(categoryId, productId)) return;
    Succeeded(L"CInterfaz::OnTitleLostFocus", L"MainHeaderLostFocus",
              Products()->MainHeaderLostFocus(categoryId, productId));
}

void CInterfaz::OnDescriptionLostFocus(void* data) {
    CInterfaz* frame = Frame(data);
    if (!frame || !frame->m_pShortDescriptionText) return;
    int32_t categoryId = -1, productId = -1;
    if (!OneSelected(categoryId, productId)) return;
    Succeeded(L"CInterfaz::OnDescriptionLostFocus", L"SecondaryHeaderLostFocus",
              Products()->SecondaryHeaderLostFocus(categoryId, productId));
}

void CInterfaz::OnRetailPriceLostFocus(void* data) {
    CInterfaz* frame = Frame(data);
    if (!frame || !frame->m_pRetailPriceText) return;
    NormaliseMoneyField(frame->m_pRetailPriceText);
    CCore* core = CCore::GetInstance();
    if (!core || !core->IsInitialized()) return;

    // The amounts after discount as the model holds them now: the "Your
    // Price:" field is written only when the panel is filled, so it may
    // still show the amount from before this edit.
    bool warn = false;
    ForEachSelectedProduct(
        [&](const ProductData& product) { warn = warn || PropertyEditRules::NeedsPriceWarning(product.yourPrice); });
    warn = warn &&
                      ConfigVLO::GetInstance()->GetShowPriceWarning() && !frame->m_bPriceNoticePending;
    if (warn) {
        frame->m_bPriceNoticePending = true;
        frame->CallAfter([frame] {
            PriceWarning* notice = new PriceWarning(frame, _("Price Warning"), wxSize(400, 300));
            notice->ShowModal();
            notice->Destroy();
            frame->m_bPriceNoticePending = false;
        });
    }
    const wxString entry = PriceEntry(frame);
    if (frame->m_priceNoticeShownFor.empty() || frame->m_priceNoticeShownFor != entry)
        NoticeAfterFocusMoved(
            frame,
            [frame, entry] {
                const wxString text = NegativePriceText();
                if (!text.empty()) frame->m_priceNoticeShownFor = entry;
                return text;
            },
            frame->m_pRetailPriceText);

    int32_t categoryId = -1, productId = -1;
    if (!OneSelected(categoryId, productId)) return;
    Succeeded(L"CInterfaz::OnRetailPriceLostFocus", L"PriceLostFocus",
              Products()->PriceLostFocus(categoryId, productId));
}

void CInterfaz::OnDiscountLostFocus(void* data) {
    CInterfaz* frame = Frame(data);
    if (!frame || !frame->m_pDiscountText) return;
    NormaliseMoneyField(frame->m_pDiscountText);
    const bool putBack = PutBackDiscountOverWhole(frame, frame->m_pDiscountText);
    frame->m_discountsAtEntry.clear();
    frame->m_discountEntryKept = false;
    if (putBack) return;
    if (!frame->m_discountNoticeShownFor.empty() && frame->m_discountNoticeShownFor == DiscountEntry(frame)) return;
    CheckDiscounts(frame);
}

void CInterfaz::OnRefCodeLostFocus(void* data) {
    CInterfaz* frame = Frame(data);
    if (!frame || !frame->m_pReferenceCodeText) return;
    CCore* core = CCore::GetInstance();
    if (!core) return;
    const wxString code = frame->m_pReferenceCodeText->GetValue();
    bool unique = true;
    if (!code.empty() &&
        !Succeeded(L"CInterfaz::OnRefCodeLostFocus", L"CheckRefCode", Products()->CheckRefCode(code, unique)))
        return;
    core->RefCodeWarningShown = !unique;
    if (unique || frame->m_bRefCodeNoticePending) return;
    frame->m_bRefCodeNoticePending = true;
    frame->CallAfter([frame] {
        ShowNotice(frame, _("Reference code is currenty in use"));
        frame->m_bRefCodeNoticePending = false;
        FocusField(frame->m_pReferenceCodeText);
    });
}

void CInterfaz::OnShippingLostFocus(void* data) {
    if (CInterfaz* frame = Frame(data)) NormaliseMoneyField(frame->m_pShippingText);
}

void CInterfaz::OnHandlingLostFocus(void* data) {
    if (CInterfaz* frame = Frame(data)) NormaliseMoneyField(frame->m_pHandlingText);
}

void CInterfaz::OnWeightLostFocus(void* data) {
    if (CInterfaz* frame = Frame(data)) NormaliseMoneyField(frame->m_pWeightText);
}

void CInterfaz::OnDefaultQuantityLostFocus(void* data) {
    CInterfaz* frame = Frame(data);
    if (!frame || ShowsPlaceholder(frame->m_pDefaultQuantityText)) return;
    ApplyQuantities(frame, PropertyEditRules::DefaultQuantityLeft(frame->m_pDefaultQuantityText->GetValue()),
                    QuantityField::Default);
}

void CInterfaz::OnMinRangeQuantityLostFocus(void* data) {
    CInterfaz* frame = Frame(data);
    if (!frame) return;
    if (!ShowsPlaceholder(frame->m_pQuantityFromText)) LeaveRangeEnd(frame, QuantityField::Minimum);
    frame->m_quantitiesAtEntry.clear();
    frame->m_quantityEntryKept = false;
}

void CInterfaz::OnMaxRangeQuantityLostFocus(void* data) {
    CInterfaz* frame = Frame(data);
    if (!frame) return;
    if (!ShowsPlaceholder(frame->m_pQuantityToText)) LeaveRangeEnd(frame, QuantityField::Maximum);
    frame->m_quantitiesAtEntry.clear();
    frame->m_quantityEntryKept = false;
}

// ---- Check boxes, choice, combo box and radio buttons ---------------------------------------

void CInterfaz::OnApplyAsPercent(wxCommandEvent& event) {
    // The box ticked over a discount of more than 100.00: the tick is taken
    // back at the box, as a number field takes back what it cannot hold.
    m_discountsAtEntry.clear();
    m_discountEntryKept = false;
    KeepDiscountsAtEntry(this);
    if (!Succeeded(L"CInterfaz::OnApplyAsPercent", L"SetApplyAsPercentToAllSelectedProducts",
                   Products()->SetApplyAsPercentToAllSelectedProducts(event.GetInt() != 0)))
        return;
    const bool putBack = PutBackDiscountOverWhole(this, m_pApplyAsPercentCheck);
    m_discountsAtEntry.clear();
    m_discountEntryKept = false;
    if (putBack) return;
    m_discountNoticeShownFor.clear();  // the same amount now means something else
    CheckDiscounts(this);
}

void CInterfaz::OnWeightUnits(wxCommandEvent&) {
    Succeeded(L"CInterfaz::OnWeightUnits", L"SetWeightUnitsToAllSelectedProducts",
              Products()->SetWeightUnitsToAllSelectedProducts(weightunits::Selected(m_pWeightUnitChoice)));
}

void CInterfaz::OnCheckBoxQuantity(wxCommandEvent& event) {
    int32_t mode = -1;
    switch (event.GetId()) {
        case ID_INTERFAZ_DEFAULT_QUANTITY_RADIO: mode = QUANTITY_DEFAULT; break;
        case ID_INTERFAZ_QUANTITY_RANGE_RADIO: mode = QUANTITY_RANGE; break;
        case ID_INTERFAZ_BUYER_CHOOSES_RADIO: mode = QUANTITY_CHOOSE; break;
        default: return;
    }
    Succeeded(L"CInterfaz::OnCheckBoxQuantity", L"SetTypeQuantityToSelectedProducts",
              Products()->SetTypeQuantityToSelectedProducts(mode));
}

namespace {

// A flag's check box goes back when the selected products did not take the
// new state (the owner declined to change several).
void FollowFlag(wxCheckBox* box, int flag, bool wanted) {
    bool taken = true;
    ForEachSelectedProduct([&](const ProductData& product) { taken = taken && ((product.flags & flag) != 0) == wanted; });
    if (box && !taken) box->SetValue(!wanted);
}

}  // namespace

void CInterfaz::OnShowInMainPage(wxCommandEvent& event) {
    if (!Succeeded(L"CInterfaz::OnShowInMainPage", L"SetStarToAllSelectedProducts",
                   Products()->SetStarToAllSelectedProducts(event.GetInt() != 0)))
        return;
    FollowFlag(m_pFeaturedCheck, PRODUCT_FLAG_STAR, event.GetInt() != 0);
}

void CInterfaz::OnCheckBoxUploadItem(wxCommandEvent& event) {
    if (!Succeeded(L"CInterfaz::OnCheckBoxUploadItem", L"SetUploadToAllSelectedProducts",
                   Products()->SetUploadToAllSelectedProducts(event.GetInt() != 0)))
        return;
    FollowFlag(m_pPublishCheck, PRODUCT_FLAG_UPLOAD, event.GetInt() != 0);
}

void CInterfaz::OnCombotaxSelected(wxCommandEvent& event) {
    if (!m_pTaxCombo) return;
    if (!Succeeded(L"CInterfaz::OnCombotaxSelected", L"SetTaxToAllSelectedProducts",
                   Products()->SetTaxToAllSelectedProducts(TaxComboName(m_pTaxCombo->GetSelection()))))
        return;
    event.Skip();
}

void CInterfaz::OnTaxComboChar(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_TAB) {
        event.Skip();
        return;
    }
    FocusField(m_pShippingText);
}

void CInterfaz::OnCheckDefaultShippingClick(wxCommandEvent& event) {
    StoreData store;
    if (ProjectManager* project = ProjectManager::GetInstance()) project->GetProject(store);
    const bool useDefault = event.GetInt() != 0;
    // Written as the panel writes every amount, thousands grouped.
    const wxString shipping = m_pShippingText->Rules().Written(store.defaultShipProd);
    const wxString handling = m_pHandlingText->Rules().Written(store.defaultHandProd);
    if (useDefault) {
        m_pShippingText->SetValue(shipping);
        m_pShippingText->Disable();
        m_pHandlingText->SetValue(handling);
        m_pHandlingText->Disable();
    } else {
        m_pShippingText->Enable();
        m_pHandlingText->Enable();
    }
    if (!Succeeded(L"CInterfaz::OnCheckDefaultShippingClick", L"SetDefaultShippingToAllSelected",
                   Products()->SetDefaultShippingToAllSelected(store.defaultShipProd, store.defaultHandProd,
                                                               useDefault)))
        return;
    event.Skip();
}

// ---- Option value lists --------------------------------------------------------------------

namespace {

struct OptionControls {
    CCustomTextCtrl* label;
    wxListBox* values;
    long (CProductManager::*send)(const wxArrayString&);
    const wchar_t* operation;
};

OptionControls Option(CInterfaz* frame, int option) {
    if (option == 1)
        return {frame->m_pOption1NameText, frame->m_pOption1ValuesList, &CProductManager::SetOption1ListToSelectedProducts,
                L"SetOption1ListToSelectedProducts"};
    return {frame->m_pOption2NameText, frame->m_pOption2ValuesList, &CProductManager::SetOption2ListToSelectedProducts,
            L"SetOption2ListToSelectedProducts"};
}

// The list shows the values, with the given entry selected, and the whole
// list goes to the model.
void ShowAndSend(const OptionControls& option, const wxArrayString& values, int selected,
                 const wchar_t* handler) {
    option.values->Set(values);
    if (selected >= 0 && selected < int(values.size())) option.values->SetSelection(selected);
    Succeeded(handler, option.operation, (Products()->*option.send)(values));
}

}  // namespace

void CInterfaz::AddOptionValues(int option) {
    const OptionControls controls = Option(this, option);
    const wchar_t* handler = option == 1 ? L"CInterfaz::OnOption1Add" : L"CInterfaz::OnOption2Add";
    if (controls.label->GetValue().empty()) {
        ShowNotice(this, option == 1 ? _("Please enter a label for Option 1.") : _("Please enter a label for Option 2."));
        controls.label->SetFocus();
        return;
    }
    // Each value is kept to its first 25 characters: the dialog counts them
    // and says when it left some out, so that no value is cut unseen.
    ValueListEntryDialog dialog(
        this,
        option == 1
            ? _("Enter a value for Option 1. You can use \"|\" as a separator (e.g. Mocha|Espresso|Cappuccino).")
            : _("Enter a value for Option 2. You can use \"|\" as a separator (e.g. Mocha|Espresso|Cappuccino)."),
        _("Enter Value"), int(PropertyEditRules::kOptionValueLength));
    if (dialog.ShowModal() != wxID_OK) return;
    wxArrayString values = controls.values->GetStrings();
    PropertyEditRules::AddOptionValues(values, dialog.GetValue());
    ShowAndSend(controls, values, wxNOT_FOUND, handler);
}

void CInterfaz::RemoveOptionValue(int option) {
    const OptionControls controls = Option(this, option);
    wxArrayString values = controls.values->GetStrings();
    const int selected = controls.values->GetSelection();
    if (selected != wxNOT_FOUND && selected < int(values.size())) values.RemoveAt(size_t(selected));
    ShowAndSend(controls, values, wxNOT_FOUND, option == 1 ? L"CInterfaz::OnOption1Minus" : L"CInterfaz::OnOption2Minus");
}

void CInterfaz::MoveOptionValue(int option, int direction) {
    const OptionControls controls = Option(this, option);
    wxArrayString values = controls.values->GetStrings();
    int selected = controls.values->GetSelection();
    if (!PropertyEditRules::MoveOptionValue(values, selected, direction)) return;
    ShowAndSend(controls, values, selected, direction < 0 ? L"CInterfaz::OnOptionUp" : L"CInterfaz::OnOptionDown");
}

void CInterfaz::EditOptionValue(int option, int index) {
    const OptionControls controls = Option(this, option);
    if (index < 0 || index >= int(controls.values->GetCount())) return;
    wxTextEntryDialog dialog(this, option == 1 ? _("Edit value for Option 1") : _("Edit value for Option 2"),
                             _("Enter Value"), controls.values->GetString(unsigned(index)),
                             wxOK | wxCANCEL | wxCENTRE);
    KeepTypingHistory(dialog);
    if (dialog.ShowModal() != wxID_OK) return;
    wxArrayString values = controls.values->GetStrings();
    // Option 2 drops trailing blanks from the edited values; option 1 keeps
    // them as typed.
    PropertyEditRules::EditOptionValue(values, size_t(index), dialog.GetValue(), option == 2);
    ShowAndSend(controls, values, wxNOT_FOUND,
                option == 1 ? L"CInterfaz::OnListboxoption1DoubleClicked" : L"CInterfaz::OnListboxoption2DoubleClicked");
}

void CInterfaz::OnListboxoption1DoubleClicked(wxCommandEvent& event) { EditOptionValue(1, event.GetInt()); }
void CInterfaz::OnListboxoption2DoubleClicked(wxCommandEvent& event) { EditOptionValue(2, event.GetInt()); }

void CInterfaz::OnOption1Add(wxMouseEvent&) { AddOptionValues(1); }
void CInterfaz::OnOption2Add(wxMouseEvent&) { AddOptionValues(2); }
void CInterfaz::OnOption1Minus(wxMouseEvent&) { RemoveOptionValue(1); }
void CInterfaz::OnOption2Minus(wxMouseEvent&) { RemoveOptionValue(2); }
void CInterfaz::OnOption1Up(wxMouseEvent&) { MoveOptionValue(1, -1); }
void CInterfaz::OnOption2Up(wxMouseEvent&) { MoveOptionValue(2, -1); }
void CInterfaz::OnOption1Down(wxMouseEvent&) { MoveOptionValue(1, 1); }
void CInterfaz::OnOption2Down(wxMouseEvent&) { MoveOptionValue(2, 1); }

void CInterfaz::BindOptionButtons() {
    using Handler = void (CInterfaz::*)(wxMouseEvent&);
    const std::pair<wxWindow*, Handler> buttons[] = {
        {m_pOption1AddBitmap, &CInterfaz::OnOption1Add},   {m_pOption2AddBitmap, &CInterfaz::OnOption2Add},
        {m_pOption1RemoveBitmap, &CInterfaz::OnOption1Minus}, {m_pOption2RemoveBitmap, &CInterfaz::OnOption2Minus},
        {m_pOption1UpBitmap, &CInterfaz::OnOption1Up},     {m_pOption2UpBitmap, &CInterfaz::OnOption2Up},
        {m_pOption1DownBitmap, &CInterfaz::OnOption1Down}, {m_pOption2DownBitmap, &CInterfaz::OnOption2Down},
    };
    for (const auto& button : buttons) {
        if (!button.first) continue;
        const Handler handler = button.second;
        // While the panel shows no product the buttons are grey and do
        // nothing.
        button.first->Bind(wxEVT_LEFT_UP, [this, handler](wxMouseEvent& event) {
            if (m_bOptionControlsEnabled) (this->*handler)(event);
        });
    }
}

}  // namespace vostrell

#include "mainframe/PropertyEditRules.h"

#include <wx/crt.h>
#include <wx/tokenzr.h>

#include <climits>

namespace vostrell {

namespace {

// The pieces of a typed value list, empty ones included: "a||b" gives
// "a", "", "b".
wxArrayString Pieces(const wxString& typed) {
    return wxStringTokenize(typed, wxT("|"), wxTOKEN_RET_EMPTY_ALL);
}

bool ContainsIgnoringCase(const wxArrayString& values, const wxString& value) {
    for (const wxString& entry : values)
        if (entry.IsSameAs(value, false)) return true;
    return false;
}

}  // namespace

void PropertyEditRules::AddOptionValues(wxArrayString& values, const wxString& typed) {
    for (wxString piece : Pieces(typed)) {
        if (piece.empty()) continue;
        piece.Trim(true);
        piece.Truncate(kOptionValueLength);
        // A piece of blanks only is empty now: nothing to offer the buyer.
        if (piece.empty()) continue;
        if (!ContainsIgnoringCase(values, piece)) values.Add(piece);
    }
}

bool PropertyEditRules::EditOptionValue(wxArrayString& values, size_t index, const wxString& typed,
                                        bool trimTrailing) {
    if (index >= values.size()) return false;
    bool replaced = false;
    for (wxString piece : Pieces(typed)) {
        if (trimTrailing) piece.Trim(true);
        if (piece.empty()) continue;
        if (!replaced) {
            values[index] = piece;
            replaced = true;
        } else {
            values.Add(piece);
        }
    }
    return true;
}

bool PropertyEditRules::MoveOptionValue(wxArrayString& values, int& selected, int direction) {
    if (selected < 0 || selected >= int(values.size()) || (direction != -1 && direction != 1)) return false;
    const int target = selected + direction;
    if (target < 0 || target >= int(values.size())) return false;
    const wxString moved = values[selected];
    values.RemoveAt(size_t(selected));
    values.Insert(moved, size_t(target));
    selected = target;
    return true;
}

float PropertyEditRules::QuantityValue(const wxString& text) {
    const wxChar decimal = GetDecimalCharacter();
    double whole = 0, scale = 1;
    bool afterPoint = false;
    for (wxChar c : text) {
        if (c >= wxT('0') && c <= wxT('9')) {
            if (afterPoint) {
                scale /= 10;
                whole += (c - wxT('0')) * scale;
            } else {
                whole = whole * 10 + (c - wxT('0'));
            }
        } else if (!afterPoint && (c == decimal || c == wxT('.'))) {
            afterPoint = true;
        } else {
            break;
        }
    }
    return float(whole);
}

long PropertyEditRules::WholeQuantity(const wxString& text) {
    size_t at = 0;
    while (at < text.length() && wxIsspace(text[at])) ++at;
    bool negative = false;
    if (at < text.length() && (text[at] == wxT('-') || text[at] == wxT('+'))) negative = text[at++] == wxT('-');
    long value = 0;
    for (; at < text.length() && text[at] >= wxT('0') && text[at] <= wxT('9'); ++at) {
        const int digit = text[at] - wxT('0');
        if (value > (LONG_MAX - digit) / 10) return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

PropertyEditRules::QuantityTexts PropertyEditRules::DefaultQuantityLeft(const wxString& defaultText) {
    QuantityTexts texts;
    if (WholeQuantity(defaultText) < 1) texts.defaultQuantity = wxT("1");
    return texts;
}

PropertyEditRules::QuantityTexts PropertyEditRules::RangeMinimumLeft(const wxString& minimumText,
                                                                     const wxString& maximumText) {
    QuantityTexts texts;
    long minimum = WholeQuantity(minimumText);
    if (minimum < 1) {
        minimum = 1;
        texts.minimum = wxT("1");
    }
    if (minimum >= WholeQuantity(maximumText)) return QuantityTexts{{}, {}, {}, true};
    return texts;
}

PropertyEditRules::QuantityTexts PropertyEditRules::RangeMaximumLeft(const wxString& minimumText,
                                                                     const wxString& maximumText) {
    QuantityTexts texts;
    long maximum = WholeQuantity(maximumText);
    // An end typed at or below the start goes back whole: raising it to the
    // least end would store a number the owner never typed.
    if (WholeQuantity(minimumText) >= maximum) return QuantityTexts{{}, {}, {}, true};
    // The start lies below the end typed, so below the least end too.
    if (maximum < 2) texts.maximum = wxT("2");
    return texts;
}

bool PropertyEditRules::NeedsPriceWarning(MoneyAmount yourPrice) { return yourPrice > kPriceWarningLimit; }

PropertyEditRules::DiscountNotice PropertyEditRules::CheckDiscount(MoneyAmount price, MoneyAmount discount,
                                                                   bool asPercent) {
    if (asPercent) return discount > kWholeDiscountPercent ? DiscountNotice::DiscountOverWhole : DiscountNotice::None;
    return discount > price ? DiscountNotice::NegativePrice : DiscountNotice::None;
}

}  // namespace vostrell

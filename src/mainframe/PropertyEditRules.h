// The rules of the product properties panel that need no window: how a typed
// option value joins or edits a list of values, how a list entry moves, how
// the quantity fields are read and corrected when they lose the focus, and
// which notice a price or a discount deserves. The frame applies what these
// decide to its fields and hands the results to the model.
#pragma once

#include "foundation/MoneyHelpers.h"

#include <wx/arrstr.h>
#include <wx/string.h>

namespace vostrell {

class PropertyEditRules {
public:
    // The longest option value that the add command keeps.
    static constexpr size_t kOptionValueLength = 25;
    // The largest price after discount that raises no price warning
    // (9,999.99 in hundredths).
    static constexpr MoneyAmount kPriceWarningLimit = 999999;
    // A discount given as a percentage is stored in hundredths of a percent.
    static constexpr MoneyAmount kWholeDiscountPercent = 10000;

    // Appends the values typed for the add command: the text is split at
    // every "|", empty pieces are skipped, trailing white space is removed,
    // each piece is cut to kOptionValueLength characters and appended
    // unless the list holds it already, compared without case.
    static void AddOptionValues(wxArrayString& values, const wxString& typed);
    // The entry at `index` edited to `typed`: the first non-empty piece
    // replaces it, the further ones are appended; no cut and no duplicate
    // test. `trimTrailing` removes trailing white space from each piece
    // first. False (and the list unchanged) when the index is out of range.
    static bool EditOptionValue(wxArrayString& values, size_t index, const wxString& typed,
                                bool trimTrailing);
    // Moves the selected entry one place up (direction -1) or down (+1);
    // `selected` follows it. False, with nothing changed, when there is no
    // selection or the entry is already at that end.
    static bool MoveOptionValue(wxArrayString& values, int& selected, int direction);

    // A quantity field read as the model takes it: the valid leading
    // decimal number of the text (the language's decimal character or a
    // point), 0 when there is none.
    static float QuantityValue(const wxString& text);
    // A quantity field read as a base-10 whole number: the valid leading
    // part, 0 when there is none.
    static long WholeQuantity(const wxString& text);

    // What the quantity fields must become when one of them loses the
    // focus; an empty text means "leave the field as it is". A range end
    // that would meet or cross the other end is never mended by moving the
    // other one, which holds the owner's typing too: `putBack` then asks for
    // the earlier value of the field left, and no text is given.
    struct QuantityTexts {
        wxString defaultQuantity;
        wxString minimum;
        wxString maximum;
        bool putBack = false;
    };
    static QuantityTexts DefaultQuantityLeft(const wxString& defaultText);
    static QuantityTexts RangeMinimumLeft(const wxString& minimumText, const wxString& maximumText);
    static QuantityTexts RangeMaximumLeft(const wxString& minimumText, const wxString& maximumText);

    // The notices a price after discount raises when the retail price is
    // left, and those a discount raises.
    static bool NeedsPriceWarning(MoneyAmount yourPrice);
    enum class DiscountNotice { None, NegativePrice, DiscountOverWhole };
    static DiscountNotice CheckDiscount(MoneyAmount price, MoneyAmount discount, bool asPercent);
};

}  // namespace vostrell

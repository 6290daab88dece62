#include "dialogs/ValueListEntryDialog.h"

#include "controls/FieldNotice.h"
#include "controls/RemainingCharacters.h"
#include "controls/TypingUndo.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace vostrell {

namespace {

const wxUniChar kSeparator('|');

// The characters of the value that ends at `end` (from the "|" before it).
size_t LastValueLength(const wxString& text) {
    const size_t bar = text.rfind(kSeparator);
    return bar == wxString::npos ? text.length() : text.length() - bar - 1;
}

size_t FirstValueLength(const wxString& text) {
    const size_t bar = text.find(kSeparator);
    return bar == wxString::npos ? text.length() : bar;
}

bool AnyValueLongerThan(const wxString& text, size_t limit) {
    size_t length = 0;
    for (wxUniChar c : text) {
        if (c == kSeparator) {
            length = 0;
        } else if (++length > limit) {
            return true;
        }
    }
    return false;
}

}  // namespace

FittedValues FitValuesToLimit(const wxString& before, const wxString& after, size_t limit) {
    // What changed: the part between the common start and the common end.
    const size_t shorter = std::min(before.length(), after.length());
    size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.length() - 1 - suffix] == after[after.length() - 1 - suffix])
        ++suffix;
    const wxString head = after.Left(prefix);
    const wxString tail = after.Right(suffix);
    const wxString inserted = after.Mid(prefix, after.length() - prefix - suffix);

    FittedValues fitted;
    fitted.typed = inserted.length() <= 1;
    fitted.text = head;
    // The last value the change puts characters in goes on into the tail.
    const size_t lastBar = inserted.rfind(kSeparator);
    const size_t tailValue = FirstValueLength(tail);
    size_t length = LastValueLength(head);
    for (size_t i = 0; i < inserted.length(); ++i) {
        const wxUniChar c = inserted[i];
        if (c == kSeparator) {
            fitted.text += c;
            length = 0;
            continue;
        }
        const bool inLastValue = lastBar == wxString::npos || i > lastBar;
        if (length + 1 + (inLastValue ? tailValue : 0) > limit) {
            fitted.cut = true;
            continue;
        }
        fitted.text += c;
        ++length;
    }
    fitted.caret = static_cast<long>(fitted.text.length());
    fitted.text += tail;
    if (AnyValueLongerThan(fitted.text, limit) && !AnyValueLongerThan(before, limit)) {
        // Values joined by what the change removed: the change is refused.
        fitted.text = before;
        fitted.caret = static_cast<long>(std::min(prefix, before.length()));
        fitted.cut = true;
        fitted.typed = true;
    }
    return fitted;
}

int RemainingInValue(const wxString& text, long caret, int limit) {
    const size_t at = static_cast<size_t>(std::max(0L, std::min(caret, static_cast<long>(text.length()))));
    const size_t start = at == 0 ? wxString::npos : text.rfind(kSeparator, at - 1);
    const size_t from = start == wxString::npos ? 0 : start + 1;
    size_t to = text.find(kSeparator, at);
    if (to == wxString::npos) to = text.length();
    return limit - static_cast<int>(to - from);
}

ValueListEntryDialog::ValueListEntryDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                                           int limit)
    : wxTextEntryDialog(parent, message, caption, wxEmptyString, wxOK | wxCANCEL | wxCENTRE), m_limit(limit) {
    wxTextCtrl* field = m_textctrl;
    wxSizer* row = field ? field->GetContainingSizer() : nullptr;
    if (!row) return;
    // Before the cut to the limit is bound: the text it leaves is the step.
    KeepTypingHistory(field);
    // "Remaining characters: 25" under the field, for the value at the caret.
    wxSizer* counter = RemainingCharactersRow(
        this,
        [field, limit] { return RemainingInValue(field->GetValue(), field->GetInsertionPoint(), limit); },
        limit, wxFont(), &m_remaining);
    size_t index = 0;
    for (; index < row->GetItemCount(); ++index)
        if (row->GetItem(index)->GetWindow() == field) break;
    row->Insert(index + 1, counter, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    field->Bind(wxEVT_TEXT, &ValueListEntryDialog::OnText, this);
    GetSizer()->SetSizeHints(this);
}

wxString ValueListEntryDialog::GetValue() const { return m_textctrl ? m_textctrl->GetValue() : m_value; }

void ValueListEntryDialog::OnText(wxCommandEvent& event) {
    event.Skip();
    const wxString now = m_textctrl->GetValue();
    const FittedValues fitted = FitValuesToLimit(m_kept, now, static_cast<size_t>(m_limit));
    m_kept = fitted.text;
    if (!fitted.cut) return;
    m_textctrl->ChangeValue(fitted.text);
    m_textctrl->SetInsertionPoint(fitted.caret);
    ShowFieldNotice(m_textctrl,
                    fitted.typed
                        ? wxString::Format(_("A value takes at most %d characters."), m_limit)
                        : wxString::Format(_("A value takes at most %d characters: the rest of the pasted text was "
                                             "left out."),
                                           m_limit));
}

}  // namespace vostrell

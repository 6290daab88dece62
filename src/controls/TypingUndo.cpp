#include "controls/TypingUndo.h"

#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/TextControlRules.h"

#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <memory>

namespace vostrell {

namespace {

struct FieldTyping {
    TypingHistory history;
    bool stepping = false;  // an undo or redo puts its text in
};

bool Step(wxTextCtrl* field, FieldTyping& typing, bool undo) {
    if (!field->IsEditable()) return false;
    // A text the program put in since (ChangeValue sends no event) is where
    // the history starts again.
    if (field->GetValue() != typing.history.Current()) {
        typing.history.Reset(field->GetValue());
        return false;
    }
    TypingHistory::State shown;
    if (!(undo ? typing.history.Undo(shown) : typing.history.Redo(shown))) return false;
    // With the change event the typing sent too, for the owner's handlers.
    typing.stepping = true;
    field->SetValue(shown.text);
    typing.stepping = false;
    field->SetInsertionPoint(std::min(shown.caret, field->GetLastPosition()));
    return true;
}

}  // namespace

void KeepTypingHistory(wxTextCtrl* field) {
    // The library's fields keep their own.
    if (!field || dynamic_cast<CCustomTextCtrlThreeClick*>(field)) return;
    auto typing = std::make_shared<FieldTyping>();
    typing->history.Reset(field->GetValue());
    field->Bind(wxEVT_SET_FOCUS, [field, typing](wxFocusEvent& event) {
        event.Skip();
        typing->history.Reset(field->GetValue());
    });
    field->Bind(wxEVT_TEXT, [field, typing](wxCommandEvent& event) {
        event.Skip();
        if (event.GetEventObject() != field || typing->stepping) return;
        typing->history.Changed(field->GetValue());
    });
    field->Bind(wxEVT_KEY_DOWN, [field, typing](wxKeyEvent& event) {
        const TypingKey key = TypingKeyOf(event.GetKeyCode(), event.ControlDown(), event.ShiftDown(), event.AltDown());
        switch (key) {
            case TypingKey::Undo:
            case TypingKey::Redo:
                if (Step(field, *typing, key == TypingKey::Undo)) return;
                break;
            case TypingKey::Ignored:
                return;
            case TypingKey::Other:
                if (field->GetValue() != typing->history.Current()) typing->history.Reset(field->GetValue());
                break;
        }
        event.Skip();
    });
}

void KeepTypingHistory(wxTextEntryDialog& dialog) {
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* field = dynamic_cast<wxTextCtrl*>(child); field && !child->IsBeingDeleted()) {
            KeepTypingHistory(field);
            return;
        }
    }
}

}  // namespace vostrell

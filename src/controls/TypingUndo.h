// The owner's own Undo and Redo in a plain text field of the toolkit (a
// wxTextCtrl, the field of a text question): the history of what was typed
// since the focus came that the library's fields keep (TypingHistory), with
// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, whatever key or paste made the change;
// Ctrl+U removes nothing (TypingKeyOf). The library's own fields
// (CCustomTextCtrlThreeClick and those derived from it) keep theirs already.
#pragma once

class wxTextCtrl;
class wxTextEntryDialog;

namespace vostrell {

// Call once a field is made, before any handler of the owner's that changes
// the text as it is typed (a cut to a limit) is bound: what such a handler
// leaves is the step.
void KeepTypingHistory(wxTextCtrl* field);
// The same for the text field of the toolkit's text question.
void KeepTypingHistory(wxTextEntryDialog& dialog);

}  // namespace vostrell

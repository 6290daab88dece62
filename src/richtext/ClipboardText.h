// Whether the clipboard offers text, for the editors' Paste tools.
//
// Asking the clipboard is a round trip to its owner that runs a nested event
// loop until the answer comes, and every editor's tool bar asks after each
// change of its text: the answer is kept until the clipboard gets a new owner
// or new content (the display tells, where it can) or this program writes it.
// Without such notices every call asks the clipboard.
//
// GUI thread only.
#pragma once

namespace vostrell {

// The clipboard (not the primary selection) holds text in a form Paste takes.
bool ClipboardOffersText();

// The next call asks the clipboard again: this program has just written it.
void ForgetClipboardText();

}  // namespace vostrell

// The rich text of a toolkit rich-text control as the stored HTML sees it,
// and back: the thin layer between the control and RichTextHtml.
#pragma once

#include "richtext/RichTextHtml.h"

class wxRichTextCtrl;
class wxRichTextAttr;

namespace vostrell {

// The control's text (one line feed between paragraphs, as GetValue gives
// it) with the look given to every character (its paragraph's and its own
// attributes, not the control's basic style); a paragraph's end takes the
// look of its last character. Background colours (the spell checker's
// marks) and font faces are not part of it.
RichTextContent ReadRichTextControl(const wxRichTextCtrl& control);

// Replaces the control's content by the text, without undo steps: the
// control's own history is emptied, its modified flag cleared.
void WriteRichTextControl(wxRichTextCtrl& control, const RichTextContent& content);

// The look of a character, as attributes for the control and back.
wxRichTextAttr RichTextAttrFromStyle(const RichTextStyle& style);
RichTextStyle RichTextStyleFromAttr(const wxRichTextAttr& attr);

}  // namespace vostrell

#include "richtext/RichTextControlContent.h"

#include <wx/cmdproc.h>
#include <wx/richtext/richtextctrl.h>

namespace vostrell {

namespace {

// The block element a character stands in travels with the character as a
// character style name, which the control keeps through typing, styling and
// undo (typed text takes the name of the character before it).
const wxString kBlockPrefix = wxT("vostrell-block-");

}  // namespace

wxRichTextAttr RichTextAttrFromStyle(const RichTextStyle& style) {
    wxRichTextAttr attr;
    if (style.bold) attr.SetFontWeight(wxFONTWEIGHT_BOLD);
    if (style.italic) attr.SetFontStyle(wxFONTSTYLE_ITALIC);
    if (style.underline) attr.SetFontUnderlined(true);
    if (style.hasColour) attr.SetTextColour(wxColour(style.red, style.green, style.blue));
    if (style.size > 0) attr.SetFontPointSize(style.size);
    if (!style.link.empty()) attr.SetURL(style.link);
    if (style.block >= 0) attr.SetCharacterStyleName(kBlockPrefix + wxString::Format(wxT("%d"), style.block));
    return attr;
}

RichTextStyle RichTextStyleFromAttr(const wxRichTextAttr& attr) {
    RichTextStyle style;
    style.bold = attr.HasFontWeight() && attr.GetFontWeight() == wxFONTWEIGHT_BOLD;
    style.italic = attr.HasFontItalic() && attr.GetFontStyle() == wxFONTSTYLE_ITALIC;
    style.underline = attr.HasFontUnderlined() && attr.GetFontUnderlined();
    if (attr.HasTextColour() && attr.GetTextColour().IsOk()) {
        const wxColour colour = attr.GetTextColour();
        style.hasColour = true;
        style.red = colour.Red();
        style.green = colour.Green();
        style.blue = colour.Blue();
    }
    if (attr.HasFontPointSize()) style.size = attr.GetFontSize();
    if (attr.HasURL()) style.link = attr.GetURL();
    wxString block;
    long number = -1;
    if (attr.HasCharacterStyleName() && attr.GetCharacterStyleName().StartsWith(kBlockPrefix, &block) &&
        block.ToLong(&number) && number >= 0 && number <= 0x7FFFFFFF)
        style.block = static_cast<int>(number);
    return style;
}

RichTextContent ReadRichTextControl(const wxRichTextCtrl& control) {
    RichTextContent content;
    const wxRichTextBuffer& buffer = control.GetBuffer();
    bool first = true;
    RichTextStyle last;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextParagraph* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph) continue;
        if (!first) {
            // The break between paragraphs takes the look of the text before
            // it, but never its link: the text after a link is no part of it.
            RichTextStyle lineBreak = last;
            if (!last.link.empty()) {
                lineBreak = RichTextStyle();
                lineBreak.block = last.block;
            }
            AppendRichText(content, wxT("\n"), lineBreak);
        }
        first = false;
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext()) {
            const wxRichTextPlainText* text = dynamic_cast<wxRichTextPlainText*>(child->GetData());
            if (!text) continue;
            // The look the text was given, without the editor's basic style:
            // the editor's own font size and black are no part of the text,
            // which the shop shows in the theme's.
            wxRichTextAttr own = paragraph->GetAttributes();
            own.Apply(text->GetAttributes());
            last = RichTextStyleFromAttr(own);
            wxString chars = text->GetText();
            // A line break inside a paragraph (Shift+Enter) is a line break
            // of the text like any other.
            chars.Replace(wxString(wxRichTextLineBreakChar), wxT("\n"));
            AppendRichText(content, chars, last);
        }
    }
    return content;
}

void WriteRichTextControl(wxRichTextCtrl& control, const RichTextContent& content) {
    control.Freeze();
    control.BeginSuppressUndo();
    // The toolkit's Clear starts the emptied text with a paragraph in the
    // typing style then in force: the look of the words typed last in the
    // text shown before (another product's description) would become the
    // look of everything written into an empty text. The new text starts in
    // the editor's own look.
    control.SetDefaultStyle(wxRichTextAttr());
    control.Clear();
    for (const RichTextRun& run : content) {
        // After a run of line feeds the caret may stay on the first new
        // line: each run goes at the end, after everything written so far
        // (moving the caret takes the style there, so it comes first).
        control.SetInsertionPointEnd();
        control.SetDefaultStyle(RichTextAttrFromStyle(run.style));
        control.WriteText(run.text);
    }
    control.SetDefaultStyle(wxRichTextAttr());
    control.EndSuppressUndo();
    if (wxCommandProcessor* history = control.GetCommandProcessor()) history->ClearCommands();
    control.DiscardEdits();
    control.SetInsertionPoint(0);
    control.SelectNone();
    control.Thaw();
}

}  // namespace vostrell

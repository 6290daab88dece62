// The HTML in which product descriptions and page contents are stored, and
// the rich text that the editor shows, converted both ways without any
// window.
//
// The stored form is a small subset the program writes itself: the whole
// text in one "<span>", each run of equally formatted characters in a span
// with inline declarations in a fixed order ("font-weight:bold; ",
// "font-style:italic; ", "text-decoration:underline; ", "font-size:Npx;",
// "color:#RRGGBB;"), a linked run inside an anchor around its span, "<br />"
// for a line break, "&lt;", "&gt;" and "&amp;" for the owner's own "<", ">"
// and "&", and raw HTML, which the owner inserted, kept verbatim between
// "[[[" and "]]]" (the generator removes the markers when it publishes).
//
// Reading understands that subset, and the plain formatting of ordinary
// HTML as hand-written shops store it: <b>, <strong>, <i>, <em> and <u>
// without attributes become bold, italic and underlined text, <p>, <div>
// and <h1> to <h6> without attributes start lines of their own (headings
// bold and larger). Everything else (lists, tables, comments, elements with
// attributes, spans with other declarations) is not dropped and not escaped
// into visible tags: each tag it does not understand becomes a raw block in
// the editor's text, so writing the text back publishes the same page.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace vostrell {

// The look of a run of characters, as far as the stored HTML keeps it.
struct RichTextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hasColour = false;  // a text colour was set (black is not written)
    unsigned char red = 0, green = 0, blue = 0;
    int size = 0;   // font size in points, 0: none
    wxString link;  // the link's target, empty: not a link

    bool operator==(const RichTextStyle& other) const;
    bool operator!=(const RichTextStyle& other) const { return !(*this == other); }
    // The colour as the HTML writes it ("#FF0000"), empty when none is
    // written (no colour, or black).
    wxString ColourText() const;
};

// Characters in one style; a line feed ends a line.
struct RichTextRun {
    wxString text;
    RichTextStyle style;
};

// A whole text: its runs in order. Adjacent runs may share a style.
typedef std::vector<RichTextRun> RichTextContent;

// Appends text in a style, joining it to the last run when that has the
// same style; empty text is ignored.
void AppendRichText(RichTextContent& content, const wxString& text, const RichTextStyle& style);
// The plain text of the content.
wxString RichTextPlainText(const RichTextContent& content);

// The raw blocks of a text: each "[[[" with the first "]]]" after it, as
// [start, end) ranges that include both markers. A "[[[" that no "]]]"
// follows opens no block (its text is escaped like any other).
std::vector<std::pair<size_t, size_t>> FindRawBlocks(const wxString& text);

// The stored HTML of the content; the empty text for an empty content.
// Linear in the length of the text.
wxString RichTextToHtml(const RichTextContent& content);

// The content that stored HTML describes. Never fails: malformed HTML is
// read as text or kept as raw blocks. Linear in the length of the HTML.
RichTextContent HtmlToRichText(const wxString& html);

}  // namespace vostrell

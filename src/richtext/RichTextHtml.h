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
//
// Paragraphs, headings and divisions, and the elements kept raw with the
// text inside them (lists, tables), are blocks: read with their blocks, the
// characters carry the block they stand in, and writing puts the text back
// into its elements, so that the theme's styles for them still apply. An
// element whose text was not changed is written back as it was stored.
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
    // The block element of the stored HTML the character stands in (an
    // index into the blocks read with the text), -1: none.
    int block = -1;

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

// An element of the stored HTML that holds text and that the editor does
// not write itself: a paragraph, a heading or a division shown as lines of
// formatted text, or an element kept raw (a list, a table) with the text
// inside it. Its characters carry its index; the theme's styles for the
// element apply only while the element is written back around them.
struct RichTextBlock {
    wxString name;        // lower case ("p", "h2", "ul")
    int parent = -1;      // the block it stands in, -1: none
    bool rawTags = false;  // its tags are raw blocks of its own text
    bool spaced = false;   // an empty line apart from its neighbours
    RichTextStyle look;    // what the element gives its text (bold, size)
    wxString open;         // the opening tag as stored
    wxString source;       // the whole element as stored
    // Line breaks ("<br>") at the start and at the end of its text.
    int breaksBefore = 0, breaksAfter = 0;
    bool closed = false;  // its end tag was stored
};
typedef std::vector<RichTextBlock> RichTextBlocks;

// Appends text in a style, joining it to the last run when that has the
// same style; empty text is ignored.
void AppendRichText(RichTextContent& content, const wxString& text, const RichTextStyle& style);
// The plain text of the content.
wxString RichTextPlainText(const RichTextContent& content);

// The raw blocks of a text: each "[[[" with the first "]]]" after it, as
// [start, end) ranges that include both markers. A "[[[" that no "]]]"
// follows opens no block (its text is escaped like any other).
std::vector<std::pair<size_t, size_t>> FindRawBlocks(const wxString& text);

// The editor's text as the spelling check reads it, of the same length: the
// markup of its raw blocks (the markers, tags with their attributes,
// comments, the code of scripts and styles, and character references with
// the letters they stand in) is blanked out, so that no tag name is taken
// for a word, while the text between the tags is read as the rest.
wxString TextWithoutMarkup(const wxString& text);

// The stored HTML of the content; the empty text for an empty content.
// Linear in the length of the text.
wxString RichTextToHtml(const RichTextContent& content);

// The stored HTML of a text read from HTML that had block elements: the
// blocks and the content as first shown come from reading it. A block whose
// characters are still those first shown is written back as it was stored;
// the text of another one inside its element, without the look the element
// gives anyway (nor `plainSize`, the editor's own text size, where the
// element gives none). Text outside any block is written as above.
wxString RichTextToHtml(const RichTextContent& content, const RichTextBlocks& blocks,
                        const RichTextContent& loaded, int plainSize);

// The content that stored HTML describes. Never fails: malformed HTML is
// read as text or kept as raw blocks. Linear in the length of the HTML.
// With `blocks`, the characters carry the block elements they stand in.
RichTextContent HtmlToRichText(const wxString& html, RichTextBlocks* blocks = nullptr);

}  // namespace vostrell

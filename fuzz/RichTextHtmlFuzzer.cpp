// Stored rich-text HTML as a project file holds it (UTF-8, written by hand,
// by older versions or by anyone): read as the editor reads it, written back
// as the editor stores it. Reading never fails, and what was written once
// reads back to the same text and is stored again unchanged. Written with
// its block elements kept, as loaded and after a character typed in the
// middle, it reads back with every character it had (the element
// boundaries may give other white space, raw blocks other markers, and an
// end tag of mis-nested HTML may stay raw).
#include "FuzzSupport.h"
#include "richtext/RichTextHtml.h"

#include <cstdint>

using namespace vostrell;

namespace {

// The characters of a text but its white space (HTML's: blank, tab, line
// feed, carriage return, form feed) and its markers: line feeds in a raw
// block read back as blanks, the element boundaries give white space of
// their own and take that of the HTML around them as layout, a carriage
// return in the text (raw HTML whose markers an edit broke) reads back as a
// blank, and raw HTML next to raw HTML may be marked as one block or as two.
wxString WithoutLineFeeds(const RichTextContent& content) {
    wxString text;
    for (wxUniChar c : RichTextPlainText(content))
        if (c != wxT(' ') && c != wxT('\t') && c != wxT('\n') && c != wxT('\r') && c != wxT('\f')) text += c;
    text.Replace(wxT("[[["), wxEmptyString);
    text.Replace(wxT("]]]"), wxEmptyString);
    return text;
}

// One character typed in the middle of the text, in the look there.
RichTextContent Typed(const RichTextContent& content) {
    RichTextContent out;
    const size_t middle = RichTextPlainText(content).length() / 2;
    size_t position = 0;
    for (const RichTextRun& run : content) {
        if (position <= middle && middle < position + run.text.length()) {
            const size_t at = middle - position;
            AppendRichText(out, run.text.Left(at) + wxT("Q") + run.text.Mid(at), run.style);
        } else {
            AppendRichText(out, run.text, run.style);
        }
        position += run.text.length();
    }
    return out;
}

// Whether every character of `part` is in `whole`, in order.
bool Keeps(const wxString& whole, const wxString& part) {
    size_t k = 0;
    for (wxUniChar c : whole)
        if (k < part.length() && part[k] == c) ++k;
    return k == part.length();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const wxString html = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    if (html.empty() && size > 0) return 0;  // not UTF-8
    const RichTextContent content = HtmlToRichText(html);
    const wxString stored = RichTextToHtml(content);
    const RichTextContent again = HtmlToRichText(stored);
    if (RichTextPlainText(again) != RichTextPlainText(content))
        fuzz::Fail("the stored text reads back as another text", stored);
    if (RichTextToHtml(again) != stored) fuzz::Fail("the stored HTML changes when stored again", stored);

    RichTextBlocks blocks;
    const RichTextContent loaded = HtmlToRichText(html, &blocks);
    const RichTextContent typed = Typed(loaded);
    for (const RichTextContent* edited : {&loaded, &typed}) {
        const wxString written = RichTextToHtml(*edited, blocks, loaded, 10);
        RichTextBlocks writtenBlocks;
        if (!Keeps(WithoutLineFeeds(HtmlToRichText(written, &writtenBlocks)), WithoutLineFeeds(*edited)))
            fuzz::Fail("the text written with its blocks reads back without some of its characters", written);
    }
    return 0;
}

// Stored rich-text HTML as a project file holds it (UTF-8, written by hand,
// by older versions or by anyone): read as the editor reads it, written back
// as the editor stores it. Reading never fails, and what was written once
// reads back to the same text and is stored again unchanged.
#include "FuzzSupport.h"
#include "richtext/RichTextHtml.h"

#include <cstdint>

using namespace vostrell;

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
    return 0;
}

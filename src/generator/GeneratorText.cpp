#include "generator/GeneratorText.h"

#include "foundation/TextHelpers.h"

namespace vostrell {

wxString FormatAmount(int64_t amount) {
    // The magnitude as unsigned, so the most negative amount has one too.
    const uint64_t magnitude = amount < 0 ? uint64_t(0) - uint64_t(amount) : uint64_t(amount);
    wxString digits = wxString::Format(wxT("%llu"), static_cast<unsigned long long>(magnitude));
    while (digits.length() < 3) digits.Prepend(wxT("0"));
    return amount < 0 ? wxT("-") + digits : digits;
}

wxString EscapedText(const wxString& text) { return FilterXmlChars(EscapeXmlEntities(text)); }

wxString StoredText(const wxString& text) {
    wxString result;
    result.reserve(text.length());
    for (wxUniChar c : text)
        if (IsXmlChar(c.GetValue())) result += c;
    return result;
}

wxString HtmlForDocument(const wxString& html, bool php) {
    wxString text = html;
    text.Replace(wxT("[[["), wxEmptyString);
    text.Replace(wxT("]]]"), wxEmptyString);
    if (php) {
        // The backslashes first, so the ones added before the apostrophes
        // are not doubled.
        text.Replace(wxT("\\"), wxT("\\\\"));
        text.Replace(wxT("'"), wxT("\\'"));
    }
    return FilterXmlChars(text);
}

}  // namespace vostrell

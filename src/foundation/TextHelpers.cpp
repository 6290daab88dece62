#include "foundation/TextHelpers.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace vostrell {

namespace {

struct Currency {
    const wchar_t* code;
    const wchar_t* symbol;
};

const Currency kCurrencies[] = {
    {L"USD", L"$"},         {L"EUR", L"\u20AC"},    {L"GBP", L"\u00A3"},   {L"JPY", L"\u00A5"},
    {L"CAD", L"$C"},        {L"AUD", L"AU$"},       {L"NZD", L"NZ$"},      {L"CHF", L"CHF"},
    {L"HKD", L"HK$"},       {L"SGD", L"S$"},        {L"SEK", L"kr"},       {L"DKK", L"Dkr"},
    {L"PLN", L"z\u0142"},   {L"NOK", L"kr"},        {L"HUF", L"Ft"},       {L"CZK", L"K\u010D"},
    {L"ILS", L"\u20AA"},    {L"MXN", L"Mex$"},
};
const int kCurrencyCount = sizeof(kCurrencies) / sizeof(kCurrencies[0]);

const Currency& CurrencyAt(int currency) {
    return kCurrencies[currency >= 0 && currency < kCurrencyCount ? currency : 0];
}

const wchar_t* const kProductStatus[] = {L"Active", L"Populated", L"SemiPopulated", L"Empty",
                                         L"LastStatus"};
const wchar_t* const kPageTypes[] = {L"home", L"shophome", L"category", L"cart", L"staticpage"};
const wchar_t* const kQuantityTypes[] = {L"default_quantity", L"range_quantity",
                                         L"choose_quantity"};

template <size_t N>
int IndexOf(const wchar_t* const (&words)[N], const wxString& text, int otherwise) {
    for (size_t i = 0; i < N; ++i)
        if (text == words[i]) return static_cast<int>(i);
    return otherwise;
}

// Reads leading white space, an optional sign and the digits that follow,
// saturating at the given limits; 0 without digits.
long long ReadInteger(const wxString& text, long long low, long long high) {
    wxString::const_iterator it = text.begin();
    while (it != text.end() && wxIsspace(*it)) ++it;
    bool negative = false;
    if (it != text.end() && (*it == '+' || *it == '-')) {
        negative = *it == '-';
        ++it;
    }
    long long value = 0;
    for (; it != text.end() && *it >= '0' && *it <= '9'; ++it) {
        const int digit = static_cast<int>(*it - '0');
        if (negative) {
            value = value < (low + digit) / 10 ? low : value * 10 - digit;
        } else {
            value = value > (high - digit) / 10 ? high : value * 10 + digit;
        }
    }
    return value;
}

}  // namespace

wxString GetCurrencyCode(int currency) { return CurrencyAt(currency).code; }

wxString GetCurrencySymbol(int currency) { return CurrencyAt(currency).symbol; }

wxString GetSearchFieldName(int field) {
    switch (field) {
        case 1: return _("Title");
        case 2: return _("Short Description");
        case 3: return _("Long Description");
        case 4: return _("Label Option 1");
        case 5: return _("Label Option 2");
        case 6: return _("Main Page Products");
        case 7: return _("Reference Code");
        default: return _("All Fields");
    }
}

wxString ProductStatusToString(int status) {
    return kProductStatus[status >= 0 && status <= 4 ? status : 0];
}

int StringToProductStatus(const wxString& text) { return IndexOf(kProductStatus, text, 0); }

wxString PageTypeToString(int pageType) {
    return kPageTypes[pageType >= 0 && pageType <= 3 ? pageType : 4];
}

int StringToPageType(const wxString& text) { return IndexOf(kPageTypes, text, 4); }

wxString ExpandStateToString(int expandState) {
    return expandState == 1 ? wxT("cch_expand") : wxT("cch_collapse");
}

wxString QuantityTypeToString(int quantityType) {
    if (quantityType < 0 || quantityType > 2) return wxString();
    return kQuantityTypes[quantityType];
}

wxString EscapeXmlEntities(const wxString& text) {
    static const wchar_t* const kReplacements[][2] = {
        {L";", L"&#59;"}, {L"&", L"&amp;"}, {L"'", L"&#39;"}, {L"\"", L"&#34;"},
        {L"\\", L"&#92;"}, {L":", L"&#58;"}, {L"/", L"&#47;"}, {L"*", L"&#42;"},
        {L"?", L"&#63;"}, {L"<", L"&lt;"}, {L">", L"&gt;"},
    };
    wxString result = text;
    for (const auto& replacement : kReplacements) result.Replace(replacement[0], replacement[1]);
    return result;
}

bool IsEmailAddress(const wxString& text) {
    wxString address = text;
    address.Trim(true).Trim(false);
    const size_t at = address.find(wxT('@'));
    if (at == wxString::npos || at == 0 || address.find(wxT('@'), at + 1) != wxString::npos) return false;
    for (wxUniChar c : address)
        if (c.GetValue() <= 0x20 || c.GetValue() == 0x7F) return false;
    const wxString domain = address.Mid(at + 1);
    const size_t dot = domain.find(wxT('.'));
    return dot != wxString::npos && dot > 0 && !domain.EndsWith(wxT(".")) && domain.find(wxT("..")) == wxString::npos;
}

wxString MakeIdentifier(const wxString& text) {
    wxString result;
    for (wxUniChar c : text) {
        if (c == ' ') c = '_';
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            result += c;
    }
    return result;
}

bool IsXmlChar(wxUint32 code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

wxString FilterXmlChars(const wxString& text) {
    wxString result;
    result.reserve(text.length());
    for (wxUniChar c : text)
        if (IsXmlChar(c.GetValue())) result += c;
    result.Trim(true).Trim(false);
    return result;
}

int ParseVersionNumber(const wxString& text) {
    const wxString major = text.BeforeFirst('.');
    const wxString rest = text.AfterFirst('.');
    const wxString minor = rest.BeforeFirst('.');
    const wxString build = rest.AfterFirst('.');
    const long long value = static_cast<long long>(StringToLong(major)) * 100000 +
                            static_cast<long long>(StringToLong(minor)) * 10000 +
                            StringToLong(build);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int StringToLong(const wxString& text) {
    return static_cast<int>(ReadInteger(text, INT_MIN, INT_MAX));
}

int64_t StringToInt64(const wxString& text) { return ReadInteger(text, INT64_MIN, INT64_MAX); }

wxString IntToString(int value) {
    // Written out by hand: the formatting machinery allocates a large buffer
    // each call, which dominates writing a project of many products.
    wchar_t digits[12];
    wchar_t* end = digits + 12;
    wchar_t* start = end;
    unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    do {
        *--start = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *--start = L'-';
    return wxString(start, static_cast<size_t>(end - start));
}

wxString ZeroPad3(int value) {
    if (value < 10) return wxT("00") + IntToString(value);
    if (value < 100) return wxT("0") + IntToString(value);
    return IntToString(value);
}

wxString BoolToString(bool value) { return value ? wxT("1") : wxT("0"); }

wxString LoaderText(const char* text, const char* file) {
    const size_t length = strlen(file);
    if (strncmp(text, file, length) == 0 && strncmp(text + length, ": ", 2) == 0) text += length + 2;
    wxString out = wxString::FromUTF8(text);
    if (out.empty() && *text) out = wxString(text, wxConvLibc);
    if (out.empty() && *text) out = wxString(text, wxConvISO8859_1);
    return out;
}

wxString SystemErrorText(int error) {
    char buffer[512] = {0};
    // The GNU strerror_r: the text may or may not be in the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    if (!text) return wxString::Format(wxT("error %d"), error);
    wxString out = wxString::FromUTF8(text);
    if (out.empty() && *text) out = wxString(text, wxConvLibc);
    if (out.empty() && *text) out = wxString(text, wxConvISO8859_1);
    return out;
}

std::vector<wxString> WrapAtBlanks(const wxString& line, const std::vector<int>& extents, int width) {
    std::vector<wxString> lines;
    const size_t length = std::min(line.length(), extents.size());
    auto widthOf = [&extents](size_t start, size_t end) {  // characters [start, end)
        if (end <= start) return 0;
        return extents[end - 1] - (start > 0 ? extents[start - 1] : 0);
    };
    size_t start = 0;        // first character of the current line
    size_t lastBlank = 0;    // the blank after the line's last whole word
    bool haveBlank = false;  // the current line holds a blank to break at
    size_t i = 0;
    while (i <= length) {
        size_t end = i;
        while (end < length && line[end] != ' ') ++end;
        if (widthOf(start, end) > width && haveBlank) {
            lines.push_back(line.Mid(start, lastBlank - start));
            start = lastBlank + 1;
            haveBlank = false;
            continue;  // the same word starts the next line
        }
        if (end >= length) break;
        lastBlank = end;
        haveBlank = true;
        i = end + 1;
    }
    if (start < length || lines.empty()) lines.push_back(line.Mid(start, length - start));
    return lines;
}

wxString WrapAtBlanks(const wxString& text, int width) {
    wxString out;
    for (const wxString& line : wxSplit(text, '\n', 0)) {
        std::vector<int> extents(line.length());
        for (size_t i = 0; i < extents.size(); ++i) extents[i] = static_cast<int>(i + 1);
        for (const wxString& part : WrapAtBlanks(line, extents, width)) out << part << wxT("\n");
    }
    if (!out.empty()) out.RemoveLast();
    return out;
}

}  // namespace vostrell

namespace vostrell {

namespace {

enum class Flow { LeftToRight, RightToLeft, Between };

// Letters of the right-to-left scripts of the first plane (Hebrew, Arabic,
// Syriac, Thaana, N'Ko and their extensions and presentation forms); the
// shop's stylesheets use the same ranges.
bool IsRightToLeft(wxUint32 c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

// Blanks, digits and signs: they take the direction of what surrounds them,
// so they neither start nor end a run but may sit inside one.
bool IsBetween(wxUint32 c) {
    if (c == 0x09 || c == 0x20 || c == 0xA0) return true;
    if (c >= '0' && c <= '9') return true;
    if (c < 0x80) return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
                         (c >= 0x7B && c <= 0x7E);
    if ((c >= 0xA2 && c <= 0xA7) || c == 0xAB || c == 0xB0 || c == 0xB1 || c == 0xB2 || c == 0xB3 || c == 0xB7 ||
        c == 0xB9 || c == 0xBB || (c >= 0xBC && c <= 0xBE) || c == 0xD7 || c == 0xF7)
        return true;
    return (c >= 0x2010 && c <= 0x2027) || c == 0x2030 || c == 0x2039 || c == 0x203A || c == 0x20AC;
}

Flow FlowOf(wxUint32 c) {
    if (IsRightToLeft(c)) return Flow::RightToLeft;
    return IsBetween(c) ? Flow::Between : Flow::LeftToRight;
}

}  // namespace

wxString IsolateRightToLeftRuns(const wxString& text) {
    std::vector<wxUint32> chars;
    chars.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        chars.push_back(static_cast<wxUint32>((*it).GetValue()));
    bool anyRightToLeft = false;
    for (const wxUint32 c : chars) {
        const Flow flow = FlowOf(c);
        if (flow == Flow::Between) continue;
        // The first letter sets the paragraph's direction; a text that starts
        // right to left is shown right to left as a whole.
        if (flow == Flow::RightToLeft) return text;
        break;
    }
    for (const wxUint32 c : chars) anyRightToLeft = anyRightToLeft || IsRightToLeft(c);
    if (!anyRightToLeft) return text;

    wxString out;
    const size_t n = chars.size();
    size_t i = 0;
    while (i < n) {
        if (!IsRightToLeft(chars[i])) {
            out += wxUniChar(chars[i]);
            ++i;
            continue;
        }
        size_t last = i;
        for (size_t j = i; j < n && FlowOf(chars[j]) != Flow::LeftToRight; ++j)
            if (IsRightToLeft(chars[j])) last = j;
        out += wxUniChar(0x2068);
        for (size_t k = i; k <= last; ++k) out += wxUniChar(chars[k]);
        out += wxUniChar(0x2069);
        i = last + 1;
    }
    return out;
}

}  // namespace vostrell

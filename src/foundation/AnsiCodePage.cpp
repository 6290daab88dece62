#include "foundation/AnsiCodePage.h"

#include <wx/intl.h>

namespace vostrell {

namespace {

// Characters of the bytes 0x80 to 0x9F; the others are Latin-1.
const wchar_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool CharToAnsi(wxUniChar::value_type c, unsigned char& byte) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = (unsigned char)c;
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if ((wxUniChar::value_type)kHighControls[i] == c) {
            byte = (unsigned char)(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace

bool TextToAnsi(const wxString& text, std::string& bytes, wxString* error) {
    bytes.clear();
    std::string out;
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar::value_type c = (*it).GetValue();
        unsigned char byte = 0;
        if (!CharToAnsi(c, byte)) {
            if (error) {
                *error = wxString::Format(
                    _("The character \"%s\" (U+%04X) cannot be stored in the Windows-1252 code page."),
                    wxString(*it), (unsigned)c);
            }
            return false;
        }
        out.push_back((char)byte);
    }
    bytes.swap(out);
    return true;
}

wxString AnsiToText(const char* bytes, size_t length) {
    wxString text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char b = (unsigned char)bytes[i];
        if (b >= 0x80 && b < 0xA0)
            text += wxUniChar((wxUniChar::value_type)kHighControls[b - 0x80]);
        else
            text += wxUniChar((wxUniChar::value_type)b);
    }
    return text;
}

}  // namespace vostrell

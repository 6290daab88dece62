#include "transfer/ReceiveBuffer.h"

#include <wx/strconv.h>

#include <cstdlib>
#include <cstring>

namespace vostrell {

bool ReceiveBuffer::Append(const void* bytes, size_t count) {
    char* grown = static_cast<char*>(std::realloc(data, size + count + 1));
    if (!grown) return false;  // the old block stays valid and owned
    data = grown;
    if (count) std::memcpy(data + size, bytes, count);
    size += count;
    data[size] = '\0';
    return true;
}

void ReceiveBuffer::Free() {
    std::free(data);
    data = nullptr;
    size = 0;
}

void ReceiveBuffer::TakeText(wxString& text) {
    text = (data && size) ? FromSystemCodePage(data, size) : wxString();
    Free();
}

namespace {
wxCSConv& CodePage() {
    static wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}
}  // namespace

std::string ToSystemCodePage(const wxString& text) {
    if (text.empty()) return std::string();
    wxCharBuffer whole = text.mb_str(CodePage());
    if (whole.length() || text.empty()) return std::string(whole.data(), whole.length());
    // Some character has no place in the code page: convert one by one.
    std::string out;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        wxString one(*it);
        wxCharBuffer b = one.mb_str(CodePage());
        if (b.length())
            out.append(b.data(), b.length());
        else
            out.push_back('?');
    }
    return out;
}

wxString FromSystemCodePage(const char* bytes, size_t count) {
    if (!bytes || !count) return wxString();
    // Windows-1252 leaves five bytes undefined; they come through as the
    // control characters of the same number rather than failing the text.
    wxString text(bytes, CodePage(), count);
    if (!text.empty()) return text;
    wxString out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        wxString one(bytes + i, CodePage(), 1);
        out += one.empty() ? wxString(wxUniChar(static_cast<unsigned char>(bytes[i]))) : one;
    }
    return out;
}

}  // namespace vostrell

#include "transfer/ReceiveBuffer.h"

#include "foundation/AnsiCodePage.h"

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

// Both directions go through the program's own Windows-1252 table, never
// the C library's converters: those depend on the locale, turn the five bytes
// that the code page leaves undefined into "?" and let the toolkit assert.

std::string ToSystemCodePage(const wxString& text) {
    std::string out;
    if (TextToAnsi(text, out)) return out;
    // Some character has no place in the code page: it becomes "?".
    out.clear();
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        std::string one;
        if (TextToAnsi(wxString(*it), one))
            out += one;
        else
            out.push_back('?');
    }
    return out;
}

wxString FromSystemCodePage(const char* bytes, size_t count) {
    if (!bytes || !count) return wxString();
    // Every byte has a character: the five undefined ones become the control
    // characters of the same number.
    return AnsiToText(bytes, count);
}

}  // namespace vostrell

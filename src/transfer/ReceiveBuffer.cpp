#include "transfer/ReceiveBuffer.h"

#include "foundation/AnsiCodePage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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

// Length of the valid UTF-8 sequence at bytes[i] and its code point; 0 when
// the bytes there are no valid sequence (stray continuation byte, overlong
// form, surrogate, beyond U+10FFFF, cut off).
size_t Utf8Sequence(const unsigned char* bytes, size_t count, size_t i, uint32_t& codePoint) {
    const unsigned char lead = bytes[i];
    size_t length;
    uint32_t min;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > count) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = bytes[i + k];
        if ((next & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string ToSystemCodePage(const wxString& text) {
    if (text.empty()) return std::string();
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

wxString FromSystemCodePage(const char* bytes, size_t count) {
    if (!bytes || !count) return wxString();
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    // Gathered as wide characters and handed over once: a listing of a
    // folder of thousands of pictures is hundreds of kilobytes, and adding
    // to the toolkit's string character by character cost more than
    // receiving it.
    std::wstring out;
    out.reserve(count);
    auto addForeign = [&out](const char* from, size_t length) {
        const wxString text = AnsiToText(from, length);
        out.append(text.wc_str(), text.length());
    };
    size_t foreign = 0;  // start of the run of bytes that are no UTF-8
    for (size_t i = 0; i < count;) {
        if (in[i] < 0x80 && foreign == i) {
            out.push_back(static_cast<wchar_t>(in[i]));
            foreign = ++i;
            continue;
        }
        uint32_t codePoint = 0;
        const size_t length = Utf8Sequence(in, count, i, codePoint);
        if (length == 0) {
            ++i;
            continue;
        }
        // Bytes that are no UTF-8 are read through the program's own
        // Windows-1252 table, never the locale's converter: the five bytes
        // the code page leaves undefined become the control characters of
        // the same number.
        if (foreign < i) addForeign(bytes + foreign, i - foreign);
        out.push_back(static_cast<wchar_t>(codePoint));
        i += length;
        foreign = i;
    }
    if (foreign < count) addForeign(bytes + foreign, count - foreign);
    return wxString(out);
}

}  // namespace vostrell

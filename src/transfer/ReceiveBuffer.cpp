#include "transfer/ReceiveBuffer.h"

#include <cstdint>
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

// Windows-1252's characters for the bytes 0x80-0x9F; the five bytes it
// leaves undefined come through as the control characters of that number.
const wchar_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wchar_t FromCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
    return static_cast<wchar_t>(byte);  // the rest is Latin-1
}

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
    std::wstring out;  // UTF-32 on this platform
    out.reserve(count);
    for (size_t i = 0; i < count;) {
        uint32_t codePoint = 0;
        const size_t length = Utf8Sequence(in, count, i, codePoint);
        if (length == 0) {
            out += FromCp1252(in[i]);
            ++i;
        } else {
            out += static_cast<wchar_t>(codePoint);
            i += length;
        }
    }
    return wxString(out);
}

}  // namespace vostrell

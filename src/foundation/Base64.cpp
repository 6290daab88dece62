#include "foundation/Base64.h"

#include <vector>

namespace vostrell {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

void SetError(bool* error, bool value) {
    if (error) *error = value;
}

}  // namespace

size_t Base64Encode(const unsigned char* data, size_t length, char* out, size_t outSize,
                    bool* error) {
    const size_t needed = (length + 2) / 3 * 4;
    SetError(error, false);
    if (!out) return needed;
    if (outSize < needed) {
        SetError(error, true);
        return 0;
    }
    size_t o = 0;
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned v = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
        out[o++] = kAlphabet[(v >> 18) & 63];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = kAlphabet[(v >> 6) & 63];
        out[o++] = kAlphabet[v & 63];
    }
    const size_t rest = length - i;
    if (rest > 0) {
        unsigned v = unsigned(data[i]) << 16;
        if (rest == 2) v |= unsigned(data[i + 1]) << 8;
        out[o++] = kAlphabet[(v >> 18) & 63];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    return o;
}

size_t Base64Decode(const char* text, size_t length, unsigned char* out, size_t outSize,
                    bool* error) {
    const size_t bound = (length + 3) / 4 * 3;
    SetError(error, false);
    if (!out) return bound;
    if (outSize < bound) {
        SetError(error, true);
        return 0;
    }
    size_t o = 0;
    unsigned group = 0;
    int count = 0;
    int padding = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = (unsigned char)text[i];
        int v;
        if (c == '=') {
            v = 0;
            ++padding;
        } else {
            v = Value(c);
            if (v < 0) continue;
            padding = 0;
        }
        group = (group << 6) | unsigned(v);
        if (++count < 4) continue;
        // A group of four holds three bytes, less one for each "=" in it.
        const int bytes = padding >= 3 ? 0 : 3 - padding;
        if (bytes >= 1) out[o++] = (unsigned char)(group >> 16);
        if (bytes >= 2) out[o++] = (unsigned char)(group >> 8);
        if (bytes >= 3) out[o++] = (unsigned char)group;
        if (padding > 0) break;
        group = 0;
        count = 0;
    }
    return o;
}

std::string Base64Encode(const std::string& bytes) {
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string out(Base64Encode(data, bytes.size(), nullptr, 0, nullptr), '\0');
    if (!out.empty()) Base64Encode(data, bytes.size(), &out[0], out.size(), nullptr);
    return out;
}

std::string Base64Decode(const std::string& text) {
    std::vector<unsigned char> buffer(Base64Decode(text.data(), text.size(), nullptr, 0, nullptr));
    if (buffer.empty()) return std::string();
    size_t n = Base64Decode(text.data(), text.size(), buffer.data(), buffer.size(), nullptr);
    return std::string(reinterpret_cast<const char*>(buffer.data()), n);
}

}  // namespace vostrell

// Base64 with the standard alphabet (RFC 4648), "=" padding and no line breaks.
#pragma once

#include <cstddef>
#include <string>

namespace vostrell {

// Encodes length bytes. Returns the encoded length, (length + 2) / 3 * 4
// characters. With no output only that length is returned; an output
// smaller than it sets *error and returns 0. No terminating zero is written.
size_t Base64Encode(const unsigned char* data, size_t length, char* out, size_t outSize,
                    bool* error);

// Decodes length characters; characters outside the alphabet (line breaks,
// blanks) are skipped and decoding stops after the first group that holds
// "=". Returns the number of bytes written. With no output it returns the
// bound (length / 4, rounded up) * 3; an output smaller than that bound
// sets *error and returns 0.
size_t Base64Decode(const char* text, size_t length, unsigned char* out, size_t outSize,
                    bool* error);

std::string Base64Encode(const std::string& bytes);
std::string Base64Decode(const std::string& text);

}  // namespace vostrell

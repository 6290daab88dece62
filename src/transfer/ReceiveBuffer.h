// A growing block of received bytes, filled by the transfer commands' write
// callback. The block always ends with a zero byte that is not counted, so
// it can be read as a terminated text.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

namespace vostrell {

struct ReceiveBuffer {
    char* data = nullptr;
    size_t size = 0;

    ReceiveBuffer() = default;
    ~ReceiveBuffer() { Free(); }
    ReceiveBuffer(const ReceiveBuffer&) = delete;
    ReceiveBuffer& operator=(const ReceiveBuffer&) = delete;

    // Appends bytes; false (and nothing lost of what was there) when the
    // block cannot grow.
    bool Append(const void* bytes, size_t count);
    // Frees the block; the buffer is empty afterwards.
    void Free();
    // Decodes the bytes from the system code page into text (empty when
    // nothing was received), then frees the block.
    void TakeText(wxString& text);
    std::string Bytes() const { return data ? std::string(data, size) : std::string(); }
};

// Text that travels to libcurl (URLs, quote commands, form bodies, uploaded
// text, the proxy) is converted to the code page of names on servers, which
// is UTF-8 here (Linux hosts, FTP servers that announce UTF8, web servers).
// Answers kept as text (listings, index pages, replies, downloads into
// memory) are decoded from UTF-8; a byte sequence that is not valid UTF-8,
// as written by an older Windows program, is read as Windows-1252 instead,
// so no line of a listing is lost to one foreign byte.
std::string ToSystemCodePage(const wxString& text);
wxString FromSystemCodePage(const char* bytes, size_t count);

}  // namespace vostrell

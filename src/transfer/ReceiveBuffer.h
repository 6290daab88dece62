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
// text, the proxy) is converted to the system's 8-bit code page (Windows-1252
// here); answers kept as text are decoded from it. Characters the code page
// lacks become "?" instead of making the whole text vanish.
std::string ToSystemCodePage(const wxString& text);
wxString FromSystemCodePage(const char* bytes, size_t count);

}  // namespace vostrell

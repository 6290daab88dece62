// The "ANSI code page" in which enciphered values are stored: Windows-1252,
// converted here explicitly so that the stored bytes never depend on the
// locale the program runs in. One character is one byte.
#pragma once

#include <wx/string.h>

#include <string>

namespace vostrell {

// Converts text to Windows-1252 bytes. A character that the code page
// cannot hold makes the conversion fail: false, bytes left empty and, when
// asked for, a message naming the character. Nothing is ever replaced.
bool TextToAnsi(const wxString& text, std::string& bytes, wxString* error = nullptr);

// Converts Windows-1252 bytes back to text. Every byte has a character
// (the five bytes the code page leaves undefined become the control
// characters of the same number, as Windows does), so this cannot fail.
wxString AnsiToText(const char* bytes, size_t length);
inline wxString AnsiToText(const std::string& bytes) { return AnsiToText(bytes.data(), bytes.size()); }

}  // namespace vostrell

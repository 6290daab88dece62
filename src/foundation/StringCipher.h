// Enciphers texts for storage: the text's Windows-1252 bytes, padded with
// 0x03 to the next multiple of 8 (always 1 to 8 bytes of padding), Blowfish
// CFB from an all-zero chain block, written as base64. The settings
// database shared with the maker's other programs holds this form.
#pragma once

#include "foundation/BlowFish.h"

#include <wx/string.h>

#include <memory>

namespace vostrell {

class CStringCipher {
public:
    // An empty key makes no cipher: every text then enciphers and
    // deciphers to the empty text. A key with a character outside
    // Windows-1252 makes no cipher either, and IsOk() tells why.
    explicit CStringCipher(const wxString& key);
    ~CStringCipher();
    CStringCipher(const CStringCipher&) = delete;
    CStringCipher& operator=(const CStringCipher&) = delete;

    // False when the key could not be used (empty key text: no error text).
    bool IsOk() const { return m_cipher != nullptr; }
    const wxString& GetKeyError() const { return m_keyError; }

    // The stored form of plain; empty for an empty text, without a cipher,
    // or when the text cannot be stored (see the other form).
    wxString Encrypt(const wxString& plain) const;
    // The same, telling a refusal: false with a message when the text has a
    // character outside Windows-1252 or the padding byte 0x03 (it would be
    // cut there when read back), or when the key could not be used.
    bool Encrypt(const wxString& plain, wxString& stored, wxString* error) const;

    // The plain text of a stored form; empty for an empty input or without
    // a cipher. A wrong key gives garbage, cut at the first 0x03 byte.
    wxString Decrypt(const wxString& stored) const;

private:
    wxString m_key;
    wxString m_keyError;
    std::unique_ptr<CBlowFish> m_cipher;
};

// Reads a stored form enciphered with the cipher: base64 of Blowfish CFB
// blocks whose plain text ends at the first padding byte (the partial last
// block, if any, is padded before deciphering). Empty when the text holds
// no base64 data. Shared by this store's form and the project files'.
wxString DecipherStoredText(const CBlowFish& cipher, const wxString& stored, char padding);

}  // namespace vostrell

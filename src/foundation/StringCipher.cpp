#include "foundation/StringCipher.h"

#include "foundation/AnsiCodePage.h"
#include "foundation/Base64.h"

#include <wx/intl.h>

#include <string>
#include <vector>

namespace vostrell {

namespace {

const unsigned char kPadding = 0x03;
const unsigned char kZeroChain[8] = {0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

CStringCipher::CStringCipher(const wxString& key) : m_key(key) {
    if (m_key.empty()) return;
    std::string keyBytes;
    if (!TextToAnsi(m_key, keyBytes, &m_keyError)) return;
    m_cipher.reset(new CBlowFish(reinterpret_cast<const unsigned char*>(keyBytes.data()),
                                 (int)keyBytes.size(), kZeroChain));
}

CStringCipher::~CStringCipher() = default;

wxString CStringCipher::Encrypt(const wxString& plain) const {
    wxString stored;
    Encrypt(plain, stored, nullptr);
    return stored;
}

bool CStringCipher::Encrypt(const wxString& plain, wxString& stored, wxString* error) const {
    stored.clear();
    if (!m_cipher) {
        if (!m_keyError.empty()) {
            if (error) *error = m_keyError;
            return false;
        }
        return true;  // no key: everything enciphers to the empty text
    }
    if (plain.empty()) return true;

    std::string bytes;
    if (!TextToAnsi(plain, bytes, error)) return false;
    if (bytes.find((char)kPadding) != std::string::npos) {
        if (error)
            *error = _("The text holds the control character U+0003, which cannot be stored enciphered.");
        return false;
    }
    const size_t padded = (bytes.size() / 8 + 1) * 8;
    bytes.resize(padded, (char)kPadding);
    unsigned char* data = reinterpret_cast<unsigned char*>(&bytes[0]);
    m_cipher->Encrypt(BLOWFISH_CFB, data, data, padded);
    stored = wxString::FromAscii(Base64Encode(bytes).c_str());
    return true;
}

wxString CStringCipher::Decrypt(const wxString& stored) const {
    if (!m_cipher || stored.empty()) return wxString();
    return DecipherStoredText(*m_cipher, stored, (char)kPadding);
}

wxString DecipherStoredText(const CBlowFish& cipher, const wxString& stored, char padding) {
    std::string text;
    text.reserve(stored.length());
    for (wxString::const_iterator it = stored.begin(); it != stored.end(); ++it)
        text.push_back((char)((*it).GetValue() & 0xFF));
    std::string bytes = Base64Decode(text);
    if (bytes.empty()) return wxString();
    if (bytes.size() % 8 != 0) bytes.resize((bytes.size() / 8 + 1) * 8, padding);
    unsigned char* data = reinterpret_cast<unsigned char*>(&bytes[0]);
    cipher.Decrypt(BLOWFISH_CFB, data, data, bytes.size());
    const size_t end = bytes.find(padding);
    if (end != std::string::npos) bytes.resize(end);
    return AnsiToText(bytes);
}

}  // namespace vostrell

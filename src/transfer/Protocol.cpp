#include "transfer/Protocol.h"

#include <wx/intl.h>

namespace vostrell {

namespace {

struct ProtocolEntry {
    const char* name;  // translated before use
    const wxChar* scheme;
};

// The name of protocol 2 reads "TSL/SSL": it is the text users have always
// seen and the key of its translations.
const ProtocolEntry kProtocols[] = {
    {wxTRANSLATE("FTP"), wxT("ftp")},
    {wxTRANSLATE("SFTP over SSH, standard port is 22"), wxT("sftp")},
    {wxTRANSLATE("FTPS over TSL/SSL (implicit encryption)"), wxT("ftps")},
    {wxTRANSLATE("FTPS over SSL (explicit encryption)"), wxT("ftp")},
    {wxTRANSLATE("FTPS over TLS (explicit encryption)"), wxT("ftp")},
    {wxTRANSLATE("HTTP, standard port is 80"), wxT("http")},
    {wxTRANSLATE("HTTPS, standard port is 443"), wxT("https")},
};

constexpr int kProtocolCount = sizeof(kProtocols) / sizeof(kProtocols[0]);

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

int FtpWorkerProtocols::GetProtocolCount() { return kProtocolCount; }

wxString FtpWorkerProtocols::GetProtocolName(int protocol) {
    if (protocol < 0 || protocol >= kProtocolCount) return wxString();
    return wxGetTranslation(wxString::FromUTF8(kProtocols[protocol].name));
}

wxString FtpWorkerProtocols::GetProtocolScheme(int protocol) {
    if (protocol < 0 || protocol >= kProtocolCount) return wxString();
    return kProtocols[protocol].scheme;
}

wxString EscapeUrlUserInfo(const wxString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxString out;
    out.reserve(utf8.length() * 3);
    for (size_t i = 0; i < utf8.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
        if (IsUnreserved(c)) {
            out += static_cast<wxChar>(c);
        } else {
            out += wxT('%');
            out += static_cast<wxChar>(kHex[c >> 4]);
            out += static_cast<wxChar>(kHex[c & 0x0F]);
        }
    }
    return out;
}

wxString MaskUrlPassword(const wxString& url) {
    // The authority starts after "://", or at the start of a bare host text
    // ("user:password@host"), and runs to the first "/", "?" or "#", as
    // libcurl reads it; its user information ends at its last "@".
    const int schemeEnd = url.Find(wxT("://"));
    const size_t start = schemeEnd == wxNOT_FOUND ? 0 : static_cast<size_t>(schemeEnd) + 3;
    size_t end = url.find_first_of(wxT("/?#"), start);
    if (end == wxString::npos) end = url.length();
    if (end == start) return url;
    const size_t at = url.rfind(wxT('@'), end - 1);
    if (at == wxString::npos || at < start) return url;
    const size_t colon = url.find(wxT(':'), start);
    if (colon == wxString::npos || colon >= at || colon + 1 == at) return url;
    return url.substr(0, colon + 1) + wxT("****") + url.substr(at);
}

}  // namespace vostrell

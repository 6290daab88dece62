// The transfer protocols that server profiles and transfer jobs carry, their
// URL schemes and display names, and the escaping of the user name and
// password inside a server URL. This unit needs nothing above the
// foundation, so the settings store can build server URLs with it without
// linking the transfer engine.
#pragma once

#include <wx/string.h>

namespace vostrell {

// Protocol numbers as stored in server profiles and carried by jobs.
enum TransferProtocol : int {
    PROTOCOL_FTP = 0,
    PROTOCOL_SFTP = 1,
    PROTOCOL_FTPS_IMPLICIT = 2,
    PROTOCOL_FTPS_SSL_EXPLICIT = 3,
    PROTOCOL_FTPS_TLS_EXPLICIT = 4,
    PROTOCOL_HTTP = 5,
    PROTOCOL_HTTPS = 6,
};

// The protocol table. The job facade derives from this so that
// FtpWorkerBase::GetProtocolName and its sisters name the same operations.
struct FtpWorkerProtocols {
    // Number of protocols (7).
    static int GetProtocolCount();
    // Translated display name; empty for a number outside 0-6.
    static wxString GetProtocolName(int protocol);
    // URL scheme ("ftp", "sftp", "ftps", "http", "https"), never translated;
    // empty for a number outside 0-6. Explicit FTPS uses "ftp".
    static wxString GetProtocolScheme(int protocol);
};

// Percent-encodes a user name or a password for the user-information part of
// a URL: the text's UTF-8 bytes outside the unreserved set (letters, digits,
// "-", ".", "_", "~") become "%XX" with upper-case hexadecimal, so "@", ":",
// "/", "?", "#", "%", blanks and non-ASCII letters can never change how the
// URL is split. libcurl decodes the user name and password again.
wxString EscapeUrlUserInfo(const wxString& text);

// A copy of a URL (or of a bare "user:password@host" text) fit for a log
// line: the password of its user information (whatever lies between the
// first ":" of the authority and its last "@") is replaced by "****". Texts
// without a password come back unchanged.
wxString MaskUrlPassword(const wxString& url);

}  // namespace vostrell

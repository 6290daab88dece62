// The user's explanation of each libcurl result code (numbering of libcurl
// 7.18.2; obsolete numbers keep the texts they had).
#include "transfer/FtpWorkerBase.h"

#include "foundation/Trace.h"

#include <wx/intl.h>

namespace vostrell {

namespace {

const char kNoText[] = "";

// The English text of a code: kNoText for the codes that have none, null
// for the codes that take the default text.
const char* ErrorText(long code) {
    switch (code) {
        case 1:  // CURLE_UNSUPPORTED_PROTOCOL
            return wxTRANSLATE("The specified protocol is not supported. Please check your server settings and try again. If you are sure you have selected the correct protocol, please contact the server administrator.");
        case 2:  // CURLE_FAILED_INIT
            return wxTRANSLATE("An internal error occurred. If this problem persists, please save any work and restart the application.");
        case 3:  // CURLE_URL_MALFORMAT
            return wxTRANSLATE("The URL is not properly formatted.");
        case 4:  // CURLE_OBSOLETE4
            return kNoText;
        case 5:  // CURLE_COULDNT_RESOLVE_PROXY
            return wxTRANSLATE("The program could not find the proxy host you are trying to use. Double-check your proxy settings to make sure everything is entered correctly.");
        case 6:  // CURLE_COULDNT_RESOLVE_HOST
            return wxTRANSLATE("The program could not find the specified server. Check your server settings. If you are sure you have entered the correct information, contact the server administrator.");
        case 7:  // CURLE_COULDNT_CONNECT
            return wxTRANSLATE("There was a problem connecting to your host or proxy. Please check your server settings and try again. If you are sure you have entered the correct information, please contact your network administrator or the server administrator.");
        case 8:  // CURLE_FTP_WEIRD_SERVER_REPLY
            return wxTRANSLATE("The program got a strange or invalid response from the server. This is probably due to a configuration error on the remote server.");
        case 9:  // CURLE_REMOTE_ACCESS_DENIED
            return wxTRANSLATE("Access denied. Make sure you have entered the correct login information in your server settings and try again. If you are sure you have entered the correct information, contact the server administrator to resolve this issue.");
        case 10:  // CURLE_OBSOLETE10
            return kNoText;
        case 11:  // CURLE_FTP_WEIRD_PASS_REPLY
            return wxTRANSLATE("The program sent the password to your server, but received an abnormal response. If this problem persists, please contact the server administrator.");
        case 12:  // CURLE_OBSOLETE12
            return wxTRANSLATE("The Program sent the username to your server, but received an abnormal response. If this problem persists, contact the server administrator.");
        case 13:  // CURLE_FTP_WEIRD_PASV_REPLY
            return wxTRANSLATE("Your server did not send back a usable response back when trying to use PASV or EPSV, and therefore the program cannot continue. Something may not be configured correctly on your server.");
        case 14:  // CURLE_FTP_WEIRD_227_FORMAT
            return wxTRANSLATE("Failed to parse a server 227-line response to a PASV command.");
        case 15:  // CURLE_FTP_CANT_GET_HOST
            return wxTRANSLATE("An internal failure to look up the host used for the new connection.");
        case 16:  // CURLE_OBSOLETE16
            return wxTRANSLATE("Your server sent a bad return code when trying to use PASV or EPSV, and therefore the program cannot continue. Something may not be configured correctly on your server. Please contact the server administrator.");
        case 17:  // CURLE_FTP_COULDNT_SET_TYPE
            return wxTRANSLATE("Received an error when trying to set the transfer mode to binary. Please contact the server administrator to resolve this issue.");
        case 18:  // CURLE_PARTIAL_FILE
            return wxTRANSLATE("Warning: A file transfer was shorter or longer than expected. Please try transferring your files again. If this problem persists, restart the program and try again, or contact the server administrator.");
        case 19:  // CURLE_FTP_COULDNT_RETR_FILE
            return wxTRANSLATE("Received an abnormal reply to a RETR command. This happens e.g. when the server sends fewer bytes than expected. Typical situations are listings of empty directories or downloads of hidden file (filename starting with a '.').");
        case 20:  // CURLE_OBSOLETE20
            return wxTRANSLATE("After completing the file transfer, the FTP server did not respond with a proper 'Transfer successful' code. Your files may have been transferred properly, but this indicates a problem on the server. You should contact your host provider if problems persist.");
        case 21:  // CURLE_QUOTE_ERROR
            return wxTRANSLATE("When sending custom QUOTE commands to the remote server, one of the commands returned a 400 or higher error code.");
        case 22:  // CURLE_HTTP_RETURNED_ERROR
            return wxTRANSLATE("The HTTP server returns a 400 or higher error code.");
        case 23:  // CURLE_WRITE_ERROR
            return wxTRANSLATE("There was an error writing to a local file. It may be locked by another program, or you may not have sufficient permissions.");
        case 24:  // CURLE_OBSOLETE24
            return kNoText;
        case 25:  // CURLE_UPLOAD_FAILED
            return wxTRANSLATE("The server denied the STOR operation. Please check your login information in your server settings. If you are sure you have entered the correct information, check your permissions with the server administrator.");
        case 26:  // CURLE_READ_ERROR
            return wxTRANSLATE("An error occurred while trying to read a local file. Please restart the program and try again.");
        case 27:  // CURLE_OUT_OF_MEMORY
            return wxTRANSLATE("Out of memory. A memory allocation request failed. Restart the program and try again.");
        case 28:  // CURLE_OPERATION_TIMEDOUT
            return wxTRANSLATE("Sorry, the action you are trying to complete has timed out.");
        case 29:  // CURLE_OBSOLETE29
            return wxTRANSLATE("Failed to set ASCII transfer type (TYPE A). If this problem persists, please contact the server administrator.");
        case 30:  // CURLE_FTP_PORT_FAILED
            return wxTRANSLATE("The PORT command returned an error on your server. This could mean the connection has been dropped or is hung up on the host's end. Disconnect and try reconnecting.");
        case 31:  // CURLE_FTP_COULDNT_USE_REST
            return wxTRANSLATE("Your server returned an error when sending the REST command. Please contact the server administrator, as this indicates a problem with the server.");
        case 32:  // CURLE_OBSOLETE32
            return wxTRANSLATE("The FTP 'SIZE' command returned an error. Please contact the server administrator to make sure their FTP server supports it.");
        case 33:  // CURLE_RANGE_ERROR
            return wxTRANSLATE("The HTTP server does not support or accept range requests.");
        case 34:  // CURLE_HTTP_POST_ERROR
            return wxTRANSLATE("An error occurred that was probably caused by an internal mix-up. Please restart Vostrell and try again.");
        case 35:  // CURLE_SSL_CONNECT_ERROR
            return wxTRANSLATE("There has been a problem negotiating an SSL or TLS connection. The program cannot continue. Please contact your hosting host provider.");
        case 36:  // CURLE_BAD_DOWNLOAD_RESUME
            return wxTRANSLATE("Attempting FTP resume beyond file size.");
        case 37:  // CURLE_FILE_COULDNT_READ_FILE
            return wxTRANSLATE("A file given with FILE:// could not be opened. Most probably because the file path does not identify an existing file or permission is denied.");
        case 38:  // CURLE_LDAP_CANNOT_BIND
            return wxTRANSLATE("LDAP cannot bind. LDAP bind operation failed.");
        case 39:  // CURLE_LDAP_SEARCH_FAILED
            return wxTRANSLATE("LDAP search failed.");
        case 40:  // CURLE_OBSOLETE40
            return wxTRANSLATE("The LDAP library was not found.");
        case 41:  // CURLE_FUNCTION_NOT_FOUND
            return wxTRANSLATE("A required LDAP function was not found.");
        case 42:  // CURLE_ABORTED_BY_CALLBACK
            return wxTRANSLATE("Aborted by callback function.");
        case 43:  // CURLE_BAD_FUNCTION_ARGUMENT
            return wxTRANSLATE("Internal error: A function was called with a bad parameter. Restart the program and try again. If the problem persists, please report this to technical support.");
        case 44:  // CURLE_OBSOLETE44
            return kNoText;
        case 45:  // CURLE_INTERFACE_FAILED
            return wxTRANSLATE("A specified outgoing interface could not be used.");
        case 46:  // CURLE_OBSOLETE46
            return kNoText;
        case 47:  // CURLE_TOO_MANY_REDIRECTS
            return wxTRANSLATE("Too many redirects.");
        case 48:  // CURLE_UNKNOWN_TELNET_OPTION
            return wxTRANSLATE("Requested option for Telnet is not recognized/known.");
        case 49:  // CURLE_TELNET_OPTION_SYNTAX
            return wxTRANSLATE("A Telnet option string was illegally formatted.");
        case 50:  // CURLE_OBSOLETE50
            return kNoText;
        case 51:  // CURLE_PEER_FAILED_VERIFICATION
            return wxTRANSLATE("Could not certify your server's SSL certificate. Please contact the server administrator to resolve this issue.");
        case 52:  // CURLE_GOT_NOTHING
            return wxTRANSLATE("The program expected a response from your server, but your server did not respond. This could be caused by a communication problem. Reconnect to your server and try again.");
        case 53:  // CURLE_SSL_ENGINE_NOTFOUND
            return wxTRANSLATE("The specified crypto engine was not found.");
        case 54:  // CURLE_SSL_ENGINE_SETFAILED
            return wxTRANSLATE("Failed setting the selected SSL crypto engine as default.");
        case 55:  // CURLE_SEND_ERROR
            return wxTRANSLATE("There was a problem sending data across the network. Check your system for firewalls and antivirus programs that may be blocking the program's network access.");
        case 56:  // CURLE_RECV_ERROR
            return wxTRANSLATE("There was a problem receiving data across the network. Check your system for firewalls and antivirus programs that may be blocking the program's network access. You could also try to change the Passive mode setting for this server.");
        case 57:  // CURLE_OBSOLETE57
            return wxTRANSLATE("That particular share is in use. Please reestablish a connection or try again later.");
        case 58:  // CURLE_SSL_CERTPROBLEM
            return wxTRANSLATE("There is a problem with the local client certificate. Please check your security settings and/or contact your server administrator.");
        case 59:  // CURLE_SSL_CIPHER
            return wxTRANSLATE("Could not use specified cipher.");
        case 60:  // CURLE_SSL_CACERT
            return wxTRANSLATE("Peer certificate cannot be authenticated with known CA certificates.");
        case 61:  // CURLE_BAD_CONTENT_ENCODING
            return wxTRANSLATE("Unrecognized transfer encoding. Please check your connection and server settings and try again.");
        case 62:  // CURLE_LDAP_INVALID_URL
            return wxTRANSLATE("Invalid LDAP URL.");
        case 63:  // CURLE_FILESIZE_EXCEEDED
            return wxTRANSLATE("You have reached or exceeded your maximum file size or capacity.");
        case 64:  // CURLE_USE_SSL_FAILED
            return wxTRANSLATE("Requested FTP SSL level failed.");
        case 65:  // CURLE_SEND_FAIL_REWIND
            return wxTRANSLATE("Data rewind operation failed when doing a send operation.");
        case 66:  // CURLE_SSL_ENGINE_INITFAILED
            return wxTRANSLATE("Initiating the SSL Engine failed.");
        case 67:  // CURLE_LOGIN_DENIED
            return wxTRANSLATE("The remote server denied login. Your username and/or password is not correct, or attempting more concurrent connections than the server allows.");
        case 68:  // CURLE_TFTP_NOTFOUND
            return wxTRANSLATE("File not found on TFTP server.");
        case 69:  // CURLE_TFTP_PERM
            return wxTRANSLATE("Permission problem on TFTP server.");
        case 70:  // CURLE_REMOTE_DISK_FULL
            return wxTRANSLATE("Out of disk space on TFTP server.");
        case 71:  // CURLE_TFTP_ILLEGAL
            return wxTRANSLATE("Illegal TFTP operation.");
        case 72:  // CURLE_TFTP_UNKNOWNID
            return wxTRANSLATE("Unknown TFTP transfer ID.");
        case 73:  // CURLE_REMOTE_FILE_EXISTS
            return wxTRANSLATE("TFTP file already exists.");
        case 74:  // CURLE_TFTP_NOSUCHUSER
            return wxTRANSLATE("No such TFTP user.");
        case 75:  // CURLE_CONV_FAILED
            return wxTRANSLATE("Character conversion failed.");
        case 76:  // CURLE_CONV_REQD
            return wxTRANSLATE("Caller must register conversion callbacks.");
        case 77:  // CURLE_SSL_CACERT_BADFILE
            return wxTRANSLATE("There was a problem reading the SSL CA certificate. This could be a location or permissions problem. Please contact your server administrator.");
        // 78 CURLE_REMOTE_FILE_NOT_FOUND takes the default text.
        case 79:  // CURLE_SSH
            return wxTRANSLATE("An unspecified error occurred during the SSH session. Restart the program and try again.");
        default:
            return nullptr;
    }
}

}  // namespace

wxString FtpWorkerBase::SentenceWith(const wxString& format, const wxString& text) {
    const wxString said = wxString(text).Strip(wxString::trailing);
    wxString sentence = format;
    if (!said.empty() && wxString(wxT(".!?")).Find(said.Last()) != wxNOT_FOUND)
        sentence.Replace(wxT("%s."), wxT("%s"), false);
    return wxString::Format(sentence, said);
}

wxString FtpWorkerBase::LibraryDetail(const wxString& libcurlText) {
    const wxString text = libcurlText.Lower();
    // "The requested URL returned error: 404": the status is kept.
    const wxString statusMark = wxT("the requested url returned error:");
    if (text.Contains(statusMark)) {
        wxString status = text.AfterFirst(':');
        status.Trim(false).Trim(true);
        return wxString::Format(_("The web server answered with the error status %s."), status.BeforeFirst(' '));
    }
    // The first fragment found decides: the system's reason (the end of
    // libcurl's text) before libcurl's words around it.
    static const struct {
        const char* fragment;  // lower case
        const char* text;      // nullptr: nothing to add
    } kDetails[] = {
        {"connection refused", wxTRANSLATE("The server refused the connection.")},
        {"broken pipe", wxTRANSLATE("The server closed the connection.")},
        {"connection reset", wxTRANSLATE("The server broke off the connection.")},
        {"no route to host", wxTRANSLATE("The server cannot be reached from this network.")},
        {"network is unreachable", wxTRANSLATE("The server cannot be reached from this network.")},
        {"operation too slow", wxTRANSLATE("The transfer stood still for too long.")},
        {"timed out", wxTRANSLATE("The server did not answer in time.")},
        {"timeout was reached", wxTRANSLATE("The server did not answer in time.")},
        {"could not resolve proxy", wxTRANSLATE("The proxy's name could not be found.")},
        {"couldn't resolve proxy", wxTRANSLATE("The proxy's name could not be found.")},
        {"could not resolve host", wxTRANSLATE("The server's name could not be found.")},
        {"couldn't resolve host", wxTRANSLATE("The server's name could not be found.")},
        {"certificate", wxTRANSLATE("The server's certificate could not be trusted.")},
        {"ssl", wxTRANSLATE("The secure connection could not be set up.")},
        {"tls", wxTRANSLATE("The secure connection could not be set up.")},
        {"login denied", wxTRANSLATE("The server refused the login.")},
        {"access denied: 530", wxTRANSLATE("The server refused the login.")},
        {"authentication failed", wxTRANSLATE("The server refused the login.")},
        {"denied you to change to the given directory", wxTRANSLATE("The server refused to open the folder.")},
        {"no such file", wxTRANSLATE("The file or folder is not on the server.")},
        {"remote file not found", wxTRANSLATE("The file or folder is not on the server.")},
        {"send failure", wxTRANSLATE("Data could not be sent to the server.")},
        {"recv failure", wxTRANSLATE("No data could be received from the server.")},
        {"failure when receiving data", wxTRANSLATE("No data could be received from the server.")},
        {"server returned nothing", wxTRANSLATE("The server closed the connection without an answer.")},
        {"weird server reply", wxTRANSLATE("The server's answer could not be understood.")},
        {"failed to connect", wxTRANSLATE("No connection to the server could be made.")},
        // The server's reply, given beside, says it better.
        {"failed ftp upload", nullptr},
        {"retr response", nullptr},
        {"quote command returned error", nullptr},
        {"upload failed", nullptr},
    };
    for (const auto& detail : kDetails) {
        if (!text.Contains(wxString::FromUTF8(detail.fragment))) continue;
        return detail.text ? wxGetTranslation(wxString::FromUTF8(detail.text)) : wxString();
    }
    return wxString();
}

wxString FtpWorkerBase::errorMessage(long code) {
    wxString text;
    const char* english = ErrorText(code);
    if (!english)
        text = wxString::Format(wxGetTranslation(wxT("An unexpected error occurred: %d.")),
                               static_cast<int>(code));
    else if (english != kNoText)
        text = wxGetTranslation(wxString::FromUTF8(english));
    wxString result =
        wxString::Format(wxGetTranslation(wxT("%s [%d]")), text, static_cast<int>(code));
    VTRACE_LOG(L"..\\FtpWorkerBase", L"FtpWorkerBase::errorMessage", TS_ERROR,
               wxString::Format(wxT("Message to user: \"%s\"."), result));
    return result;
}

}  // namespace vostrell

// The owner's accepted certificates and host keys: kept per server in a
// file that a new run reads back, written so that nothing is lost, read so
// that damage costs a question and never the rest of the list.
#include "support/TestEnv.h"

#include "transfer/Protocol.h"
#include "transfer/ServerTrust.h"
#include "transfer/ftpWorkerCmdBase.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

namespace vostrell {
namespace test {
namespace {

PeerIdentity Identity(const wxString& service, const wxString& host, long port, const wxString& fingerprint) {
    PeerIdentity identity;
    identity.service = service;
    identity.host = host;
    identity.port = port;
    identity.fingerprint = fingerprint;
    return identity;
}

TEST(ServerTrustTest, AcceptedPerServiceHostAndPortAndReadAgainByANewRun) {
    TempDir dir;
    const wxString file = dir.File(wxT("trust.txt"));
    {
        ServerTrust trust(file);
        EXPECT_TRUE(trust.Accepted(wxT("sftp"), wxT("shop.example"), 22).empty());
        ASSERT_TRUE(trust.Accept(Identity(wxT("sftp"), wxT("Shop.Example"), 22, wxT("SHA256:key-one"))));
        ASSERT_TRUE(trust.Accept(Identity(wxT("ftps"), wxT("shop.example"), 21, wxT("AA:BB"))));
        // A second acceptance for the same server replaces the first.
        ASSERT_TRUE(trust.Accept(Identity(wxT("sftp"), wxT("shop.example"), 22, wxT("SHA256:key-two"))));
    }
    // Nothing half-written is left beside the list.
    wxArrayString names;
    wxDir::GetAllFiles(dir.Path(), &names);
    EXPECT_EQ(names.size(), 1u);

    ServerTrust next(file);
    EXPECT_EQ(next.Accepted(wxT("sftp"), wxT("SHOP.example"), 22), wxT("SHA256:key-two"));
    EXPECT_EQ(next.Accepted(wxT("ftps"), wxT("shop.example"), 21), wxT("AA:BB"));
    // Another port, service or host is another server.
    EXPECT_TRUE(next.Accepted(wxT("sftp"), wxT("shop.example"), 2222).empty());
    EXPECT_TRUE(next.Accepted(wxT("https"), wxT("shop.example"), 21).empty());
    EXPECT_TRUE(next.Accepted(wxT("sftp"), wxT("other.example"), 22).empty());
}

TEST(ServerTrustTest, DamagedLinesArePassedOverAndTheRestKept) {
    TempDir dir;
    const wxString file = dir.File(wxT("trust.txt"));
    ASSERT_TRUE(WriteFile(file,
                          "# a comment\n"
                          "sftp\tgood.example\t22\tSHA256:good\n"
                          "sftp\tcut.example\t22\n"
                          "ftps\tbadport.example\tport\tAA\n"
                          "ftps\tzero.example\t0\tAA\n"
                          "\xff\xfe garbage\n"
                          "https\tlast.example\t443\tCC:DD"));  // no line end: a cut write
    ServerTrust trust(file);
    EXPECT_EQ(trust.Accepted(wxT("sftp"), wxT("good.example"), 22), wxT("SHA256:good"));
    EXPECT_EQ(trust.Accepted(wxT("https"), wxT("last.example"), 443), wxT("CC:DD"));
    EXPECT_TRUE(trust.Accepted(wxT("sftp"), wxT("cut.example"), 22).empty());
    EXPECT_TRUE(trust.Accepted(wxT("ftps"), wxT("zero.example"), 0).empty());
    // Accepting another server writes the readable entries back with it.
    ASSERT_TRUE(trust.Accept(Identity(wxT("sftp"), wxT("new.example"), 22, wxT("SHA256:new"))));
    ServerTrust next(file);
    EXPECT_EQ(next.Accepted(wxT("sftp"), wxT("good.example"), 22), wxT("SHA256:good"));
    EXPECT_EQ(next.Accepted(wxT("sftp"), wxT("new.example"), 22), wxT("SHA256:new"));
}

TEST(ServerTrustTest, AnUnwritableFolderKeepsTheAnswerForTheRun) {
    TempDir dir;
    // The list's folder is a file: nothing can be written there.
    ASSERT_TRUE(WriteFile(dir.File(wxT("blocked")), "x"));
    ServerTrust trust(dir.File(wxT("blocked/trust.txt")));
    EXPECT_FALSE(trust.Accept(Identity(wxT("sftp"), wxT("shop.example"), 22, wxT("SHA256:k"))));
    EXPECT_EQ(trust.Accepted(wxT("sftp"), wxT("shop.example"), 22), wxT("SHA256:k"));
}

TEST(ServerTrustTest, FingerprintsAsOwnersCompareThem) {
    // The digests of "abc": OpenSSH writes base64 without padding, browsers
    // and hosting panels hex pairs.
    const unsigned char abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(ServerTrust::HostKeyFingerprint(abc, 3), wxT("SHA256:ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0"));
    EXPECT_EQ(ServerTrust::CertificateFingerprint(abc, 3),
              wxT("BA:78:16:BF:8F:01:CF:EA:41:41:40:DE:5D:AE:22:23:B0:03:61:A3:96:17:7A:9C:B4:10:FF:61:F2:00:15:AD"));
}

TEST(ServerTrustTest, TheServerOfAJobUrl) {
    struct Row {
        const char* url;
        int protocol;
        const char* host;
        long port;
    } rows[] = {
        {"sftp://user:p%40ss@Shop.Example:2222/var/www/", PROTOCOL_SFTP, "shop.example", 2222},
        {"sftp://user@shop.example/home/", PROTOCOL_SFTP, "shop.example", 22},
        {"ftp://u:p@ftp.example/", PROTOCOL_FTPS_TLS_EXPLICIT, "ftp.example", 21},
        {"ftps://u:p@ftp.example/", PROTOCOL_FTPS_IMPLICIT, "ftp.example", 990},
        {"https://dav.example/shop/", PROTOCOL_HTTPS, "dav.example", 443},
        {"https://[::1]:8443/", PROTOCOL_HTTPS, "::1", 8443},
        // An "@" in the password, unescaped: the host follows the last one.
        {"ftp://u:a@b@ftp.example:2121", PROTOCOL_FTPS_SSL_EXPLICIT, "ftp.example", 2121},
    };
    for (const Row& row : rows) {
        wxString host;
        long port = 0;
        ftpWorkerCmdBase::ServerOf(wxString::FromUTF8(row.url), row.protocol, host, port);
        EXPECT_EQ(host, wxString::FromUTF8(row.host)) << row.url;
        EXPECT_EQ(port, row.port) << row.url;
    }
    EXPECT_EQ(ServerTrust::ServiceOf(PROTOCOL_FTP), wxString());
    EXPECT_EQ(ServerTrust::ServiceOf(PROTOCOL_HTTP), wxString());
    EXPECT_EQ(ServerTrust::ServiceOf(PROTOCOL_FTPS_IMPLICIT), wxT("ftps"));
    EXPECT_EQ(ServerTrust::ServiceOf(PROTOCOL_FTPS_SSL_EXPLICIT), wxT("ftps"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell

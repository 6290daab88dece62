// The owner's accepted certificates and host keys: kept per server in a
// file that a new run reads back, written so that nothing is lost, read so
// that damage costs a question and never the rest of the list.
#include "support/TestEnv.h"

#include "transfer/Protocol.h"
#include "transfer/ServerTrust.h"
#include "transfer/ftpWorkerCmdBase.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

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

// The OpenSSL functions this test calls itself, from the libcrypto that
// libcurl maps (nothing links OpenSSL).
#define TEST_CRYPTO_FUNCTIONS(F)                                                                    \
    F(PEM_read_X509) F(X509_STORE_new) F(X509_STORE_add_cert) F(X509_STORE_CTX_new) F(X509_STORE_CTX_init) \
        F(X509_STORE_CTX_free) F(X509_STORE_free) F(X509_free)
struct TestCrypto {
#define TEST_CRYPTO_FIELD(function) decltype(&::function) function = nullptr;
    TEST_CRYPTO_FUNCTIONS(TEST_CRYPTO_FIELD)
#undef TEST_CRYPTO_FIELD
    bool complete = false;
};
const TestCrypto& Crypto() {
    static const TestCrypto crypto = [] {
        TestCrypto found;
        if (!StartCurl()) return found;
        void* library = dlopen(VOSTRELL_CRYPTO_SONAME, RTLD_NOW | RTLD_NOLOAD);
        if (!library) return found;
        found.complete = true;
#define TEST_CRYPTO_FIND(function)                                                        \
    found.function = reinterpret_cast<decltype(found.function)>(dlsym(library, #function)); \
    found.complete = found.complete && found.function;
        TEST_CRYPTO_FUNCTIONS(TEST_CRYPTO_FIND)
#undef TEST_CRYPTO_FIND
        return found;
    }();
    return crypto;
}

// A certificate made out for shop.example, made by OpenSSL's own tool.
X509* ShopCertificate(const TempDir& dir) {
    const std::string key(dir.File(wxT("key.pem")).utf8_str().data());
    const std::string pem(dir.File(wxT("cert.pem")).utf8_str().data());
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=shop.example "
                                "-addext subjectAltName=DNS:shop.example -keyout '" +
                                key + "' -out '" + pem + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return nullptr;
    FILE* file = fopen(pem.c_str(), "r");
    if (!file) return nullptr;
    X509* certificate = Crypto().PEM_read_X509(file, nullptr, nullptr, nullptr);
    fclose(file);
    return certificate;
}

// The check of one handshake's certificate against a store that vouches for
// it (an authority of the system) or not.
struct Handshake {
    int verdict = -1;
    std::shared_ptr<const PeerIdentity> refused;
};

Handshake Check(X509* certificate, bool vouched, const wxString& host) {
    X509_STORE* authorities = Crypto().X509_STORE_new();
    if (vouched) Crypto().X509_STORE_add_cert(authorities, certificate);
    X509_STORE_CTX* context = Crypto().X509_STORE_CTX_new();
    Crypto().X509_STORE_CTX_init(context, authorities, certificate, nullptr);
    PeerCheck check;
    check.Prepare(wxT("https"), host, 443);
    Handshake result;
    result.verdict = check.CheckCertificate(context);
    result.refused = check.TakeRefusal();
    Crypto().X509_STORE_CTX_free(context);
    Crypto().X509_STORE_free(authorities);
    return result;
}

TEST(ServerTrustTest, CertificateNeedsTheAuthorityAndTheNameOrTheOwnersYes) {
    ASSERT_TRUE(Crypto().complete) << CurlStartError();
    TempDir dir;
    X509* certificate = ShopCertificate(dir);
    ASSERT_NE(certificate, nullptr) << "openssl could not make a certificate";
    ServerTrust::Get().SetFile(dir.File(wxT("trust.txt")));

    // Vouched for and made out for the server: no question.
    Handshake vouched = Check(certificate, true, wxT("Shop.Example"));
    EXPECT_EQ(vouched.verdict, 1);
    EXPECT_FALSE(vouched.refused);
    // Vouched for, but for another name: whoever holds it could be anyone
    // the authority vouched for.
    Handshake elsewhere = Check(certificate, true, wxT("other.example"));
    EXPECT_EQ(elsewhere.verdict, 0);
    ASSERT_TRUE(elsewhere.refused);
    EXPECT_FALSE(elsewhere.refused->Changed());
    EXPECT_NE(elsewhere.refused->subject.Find(wxT("shop.example")), wxNOT_FOUND);
    // Nobody vouches for it.
    Handshake unknown = Check(certificate, false, wxT("shop.example"));
    EXPECT_EQ(unknown.verdict, 0);
    ASSERT_TRUE(unknown.refused);
    EXPECT_EQ(unknown.refused->fingerprint, elsewhere.refused->fingerprint);
    EXPECT_NE(unknown.refused->reason, elsewhere.refused->reason);

    // The owner's Yes counts for that server only, whatever the chain says.
    ASSERT_TRUE(ServerTrust::Get().Accept(*elsewhere.refused));
    EXPECT_EQ(Check(certificate, false, wxT("other.example")).verdict, 1);
    Handshake third = Check(certificate, false, wxT("third.example"));
    EXPECT_EQ(third.verdict, 0);
    EXPECT_TRUE(third.refused);

    ServerTrust::Get().SetFile(wxString());
    Crypto().X509_free(certificate);
}

}  // namespace
}  // namespace test
}  // namespace vostrell

#include "transfer/Protocol.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/translation.h>

using vostrell::EscapeUrlUserInfo;
using vostrell::FtpWorkerProtocols;
using vostrell::MaskUrlPassword;

namespace {

TEST(ProtocolTable, SchemesAndNamesForEveryNumber) {
    struct Case {
        int protocol;
        const wchar_t* scheme;
        const wchar_t* name;
    };
    const Case cases[] = {
        {0, L"ftp", L"FTP"},
        {1, L"sftp", L"SFTP over SSH, standard port is 22"},
        {2, L"ftps", L"FTPS over TSL/SSL (implicit encryption)"},
        {3, L"ftp", L"FTPS over SSL (explicit encryption)"},
        {4, L"ftp", L"FTPS over TLS (explicit encryption)"},
        {5, L"http", L"HTTP, standard port is 80"},
        {6, L"https", L"HTTPS, standard port is 443"},
        {-1, L"", L""},
        {7, L"", L""},
        {1000, L"", L""},
    };
    EXPECT_EQ(7, FtpWorkerProtocols::GetProtocolCount());
    for (const Case& c : cases) {
        EXPECT_EQ(wxString(c.scheme), FtpWorkerProtocols::GetProtocolScheme(c.protocol)) << c.protocol;
        EXPECT_EQ(wxString(c.name), FtpWorkerProtocols::GetProtocolName(c.protocol)) << c.protocol;
    }
}

// Loads one compiled catalogue of the build's data folder as the program's
// translations; the previous translations come back at the end.
class CatalogueLoader : public wxTranslationsLoader {
public:
    explicit CatalogueLoader(const wxString& path) : m_path(path) {}
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
        return wxMsgCatalog::CreateFromFile(m_path, domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override { return {}; }

private:
    wxString m_path;
};

TEST(ProtocolTable, NamesGoThroughTheCatalogueButSchemesDoNot) {
    const wxString mo = vostrell::test::DataDir() + wxT("/Languages/German.mo");
    ASSERT_TRUE(wxFileName::FileExists(mo)) << mo;
    // The toolkit owns the translations object it is given.
    auto* german = new wxTranslations;
    german->SetLoader(new CatalogueLoader(mo));
    german->SetLanguage(wxT("de"));
    wxTranslations::Set(german);
    ASSERT_TRUE(german->AddCatalog(wxT("vostrell")));
    EXPECT_EQ(wxString::FromUTF8("SFTP \xC3\xBC" "ber SSH, Standardport ist 22"),
              FtpWorkerProtocols::GetProtocolName(1));
    EXPECT_EQ(wxString(wxT("sftp")), FtpWorkerProtocols::GetProtocolScheme(1));
    wxTranslations::Set(nullptr);
}

TEST(EscapeUrlUserInfo, EscapesEveryByteOutsideTheUnreservedSet) {
    struct Case {
        const char* utf8;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"", L""},
        {"shop-owner_1.test~", L"shop-owner_1.test~"},
        {"owner@example.com", L"owner%40example.com"},
        {"a:b", L"a%3Ab"},
        {"#%/:?@", L"%23%25%2F%3A%3F%40"},
        {"100%", L"100%25"},           // an existing escape is escaped again
        {"my password", L"my%20password"},
        {"p+w=x&y;z!", L"p%2Bw%3Dx%26y%3Bz%21"},
        {"M\xC3\xBCller", L"M%C3%BCller"},  // non-ASCII as its UTF-8 bytes
        {"\xE2\x82\xAC", L"%E2%82%AC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wxString(c.expected), EscapeUrlUserInfo(wxString::FromUTF8(c.utf8))) << c.utf8;
    }
}

TEST(MaskUrlPassword, HidesOnlyThePassword) {
    struct Case {
        const wchar_t* url;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"ftp://owner:secret@example.com:21/shop/", L"ftp://owner:****@example.com:21/shop/"},
        {L"sftp://owner:s%40c%3Aret@10.0.0.1:22", L"sftp://owner:****@10.0.0.1:22"},
        {L"https://a:b@h:443/x@y/z", L"https://a:****@h:443/x@y/z"},
        {L"ftp://owner@example.com:21/", L"ftp://owner@example.com:21/"},
        {L"ftp://owner:@example.com:21/", L"ftp://owner:@example.com:21/"},
        {L"ftp://example.com:21/dir/a:b@c", L"ftp://example.com:21/dir/a:b@c"},
        {L"http://example.com:80?q=a:b@c", L"http://example.com:80?q=a:b@c"},
        {L"owner:secret@example.com", L"owner:****@example.com"},
        {L"example.com:21/dir/a:b@c", L"example.com:21/dir/a:b@c"},
        {L"not a url", L"not a url"},
        {L"/", L"/"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wxString(c.expected), MaskUrlPassword(c.url)) << c.url;
    }
}

}  // namespace

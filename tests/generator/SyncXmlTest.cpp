// The synchronisation listing: the CRC of the listed files, the document
// written and read back, and the comparison into upload and delete lists.
#include "generator/SyncXml.h"
#include "generator/WebManager.h"

#include "foundation/KryptoXml.h"
#include "foundation/ResultCodes.h"
#include "foundation/Trace.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <memory>
#include <set>
#include <vector>
#include <string>

namespace vostrell {
namespace test {
namespace {

void WriteFile(const wxString& path, const std::string& bytes) {
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
    wxFFile file(path, wxT("wb"));
    ASSERT_TRUE(file.IsOpened());
    file.Write(bytes.data(), bytes.size());
}

std::string ReadFile(const wxString& path) {
    wxFFile file(path, wxT("rb"));
    std::string bytes(static_cast<size_t>(file.Length()), '\0');
    if (!bytes.empty()) file.Read(&bytes[0], bytes.size());
    return bytes;
}

std::vector<wxString> Names(const wxArrayString& list) { return std::vector<wxString>(list.begin(), list.end()); }

// A remote listing document with the given (name, size, hash) files.
std::string RemoteListing(const std::vector<std::tuple<std::string, std::string, std::string>>& files) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><info><hashtype>1</hashtype></info><files>";
    for (const auto& f : files)
        xml += "<file><filename>" + std::get<0>(f) + "</filename><filesize>" + std::get<1>(f) +
               "</filesize><modification>x</modification><hash>" + std::get<2>(f) + "</hash></file>";
    return xml + "</files></root>";
}

class SyncXmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log.reset(new ScopedRecordingLog);
        TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString());
        TraceSystem::GetInstance()->EnableVerbose();
        site = dir.File(wxT("site"));
        wxFileName::Mkdir(site, 0777, wxPATH_MKDIR_FULL);
    }
    void TearDown() override {
        TraceSystem::GetInstance()->Stop();
        m_log.reset();
    }
    bool Logged(const wxString& text) {
        wxLog::FlushActive();
        return m_log->Log().Contains(text);
    }
    wxString Listing() const { return site + wxT("/sync.xml"); }
    // Lists the site with a fresh object and keeps the listing's text.
    void ListSite(CSyncXml& sync, bool deleteChanged = false) {
        ASSERT_EQ(sync.Init(deleteChanged), 0);
        ASSERT_EQ(sync.CreateLocalXml(site, Listing(), true, wxString()), 0);
    }
    // The server's listing as the previous publication left it: the site
    // listed now, stored aside.
    wxString KeepListingAsRemote() {
        const wxString remote = dir.File(wxT("remoteSync.xml"));
        EXPECT_TRUE(wxCopyFile(Listing(), remote));
        return remote;
    }

    TempDir dir;
    wxString site;
    std::unique_ptr<ScopedRecordingLog> m_log;
};

TEST(Crc32, StandardCheckValuesAndShortInputs) {
    const std::string check = "123456789";
    EXPECT_EQ(ComputeCrc32(check.size(), reinterpret_cast<const unsigned char*>(check.data())), 0xCBF43926u);
    EXPECT_EQ(ComputeCrc32(0, nullptr), 0u);
    const unsigned char a[] = {'a'};
    EXPECT_EQ(ComputeCrc32(1, a), 0xE8B7BE43u);
}

// Files of every length get their real CRC-32 (short files too, so that a
// changed one-byte file is noticed); the text is the unsigned decimal.
TEST_F(SyncXmlTest, HashOfFilesOfEveryLength) {
    const struct {
        std::string bytes;
        const wchar_t* hash;
    } cases[] = {
        {"", L"0"},
        {"a", L"3904355907"},
        {"ab", L"2659403885"},
        {"abc", L"891568578"},
        {"abcd", L"3984772369"},
        {"123456789", L"3421780262"},
    };
    CSyncXml sync;
    wxString hash;
    EXPECT_EQ(sync.GetHash(dir.File(wxT("x")), hash), RESULT_NOT_INITIALIZED);
    ASSERT_EQ(sync.Init(false), 0);
    for (const auto& c : cases) {
        WriteFile(dir.File(wxT("f")), c.bytes);
        ASSERT_EQ(sync.GetHash(dir.File(wxT("f")), hash), 0) << c.bytes;
        EXPECT_EQ(hash, c.hash) << c.bytes;
    }
    EXPECT_LT(sync.GetHash(dir.File(wxT("missing")), hash), 0);
}

// The written document lists every file but hidden ones and itself, with
// relative "/" names, sizes and hashes, and reads back to the same records.
// The server files that guard the site's folders (".htaccess") are listed,
// so that they go up with the shop; inside a hidden folder they are not.
TEST_F(SyncXmlTest, ListingIsWrittenAndReadBack) {
    WriteFile(site + wxT("/index.php"), "<?php echo 1;");
    WriteFile(site + wxT("/tbdata/images/p 1.jpg"), std::string(5000, 'x'));
    WriteFile(site + wxT("/tbdata/a&b.txt"), "x");
    WriteFile(site + wxT("/.hidden"), "secret");
    WriteFile(site + wxT("/.git/config"), "secret");
    WriteFile(site + wxT("/.git/.htaccess"), "secret");
    WriteFile(site + wxT("/tbdata/data/.htaccess"), "Require all denied");
    WriteFile(Listing(), "an old listing");
    CSyncXml sync;
    ListSite(sync);
    std::vector<wxString> names;
    for (const auto& r : sync.GetLocalListing()) names.push_back(r.filename);
    EXPECT_EQ(names, (std::vector<wxString>{wxT("index.php"), wxT("tbdata/a&b.txt"), wxT("tbdata/data/.htaccess"),
                                            wxT("tbdata/images/p 1.jpg")}));

    const std::string text = ReadFile(Listing());
    EXPECT_NE(text.find("<hashtype>1</hashtype>"), std::string::npos);
    EXPECT_NE(text.find("<filesize>5000</filesize>"), std::string::npos);

    SyncFileArray back;
    ASSERT_EQ(sync.LoadXml(Listing(), back), 0);
    ASSERT_EQ(back.size(), sync.GetLocalListing().size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].filename, sync.GetLocalListing()[i].filename);
        EXPECT_EQ(back[i].filesize, sync.GetLocalListing()[i].filesize);
        EXPECT_EQ(back[i].hash, sync.GetLocalListing()[i].hash);
    }
}

// The listing is written as text, byte for byte as the toolkit's document
// writer wrote it (servers hold listings of earlier publications, and other
// copies of the program read them): the names that need escaping, an
// ampersand already escaped, characters beyond ASCII, line breaks, empty
// fields and no files at all.
TEST_F(SyncXmlTest, ListingIsWrittenInTheToolkitsForm) {
    const auto record = [](const char* name, unsigned long long size, const wxString& hash) {
        SyncFileRecord r;
        r.filename = wxString::FromUTF8(name);
        r.filesize = size;
        r.modification = wxDateTime(5, wxDateTime::Mar, 2026, 14, 7, 9);
        r.hash = hash;
        return r;
    };
    const SyncFileArray files = {
        record("index.php", 12, wxT("3141592653")),
        record("tbdata/a&b <c> \"d\" 'e'.txt", 0, wxT("1")),
        record("tbdata/already&amp;escaped&amp.txt", 1, wxT("2")),
        record("tbdata/caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xB7.jpg", 18446744073709551615ull, UnsettledHash()),
        record("tab\there\nline\rreturn&", 7, wxString()),
    };
    CSyncXml sync;
    ASSERT_EQ(sync.Init(false), 0);
    for (const SyncFileArray& records : {files, SyncFileArray()}) {
        SCOPED_TRACE(records.size());
        KryptoXmlDoc doc;
        doc.SetVersion(wxT("1.0"));
        doc.SetFileEncoding(wxT("UTF-8"));
        auto* root = new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("root"));
        doc.SetRoot(root);
        const auto element = [](KryptoXmlNode* parent, const wxString& name, const wxString& text) {
            auto* e = new KryptoXmlNode(wxXML_ELEMENT_NODE, name);
            e->AppendChild(new KryptoXmlNode(wxXML_TEXT_NODE, wxString(), text));
            parent->AppendChild(e);
        };
        auto* info = new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("info"));
        element(info, wxT("hashtype"), wxT("1"));
        root->AppendChild(info);
        auto* list = new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("files"));
        root->AppendChild(list);
        for (const SyncFileRecord& r : records) {
            auto* file = new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("file"));
            element(file, wxT("filename"), r.filename);
            element(file, wxT("filesize"), wxString::Format(wxT("%llu"), r.filesize));
            element(file, wxT("modification"), r.modification.Format(wxT("%c"), wxDateTime::UTC));
            element(file, wxT("hash"), r.hash);
            list->AppendChild(file);
        }
        wxMemoryOutputStream toolkit;
        ASSERT_TRUE(doc.Save(toolkit, 1));
        std::string expected(toolkit.GetLength(), '\0');
        toolkit.CopyTo(&expected[0], expected.size());

        ASSERT_EQ(sync.WriteXml(records, Listing()), 0);
        EXPECT_EQ(ReadFile(Listing()), expected);
        SyncFileArray back;
        ASSERT_EQ(sync.LoadXml(Listing(), back), 0);
        EXPECT_EQ(back.size(), records.size());
    }
    // Nowhere to write it: a failure, not a listing said to be written.
    EXPECT_LT(sync.WriteXml(files, dir.File(wxT("missing/sync.xml"))), 0);
}

// The reader: several "files" elements, fields in any order, unknown
// elements skipped, missing fields left at their defaults, sizes by their
// leading digits; no XML or another root fails and leaves no listing.
TEST_F(SyncXmlTest, ReaderRulesAndBrokenListings) {
    const wxString path = dir.File(wxT("r.xml"));
    WriteFile(path,
              "<root><info><hashtype>1</hashtype><x/></info>"
              "<files><file><hash>7</hash><filesize>12abc</filesize><filename>a.txt</filename><other>q</other></file>"
              "<junk/></files><files><file><filesize>x</filesize></file></files></root>");
    CSyncXml sync;
    SyncFileArray records;
    EXPECT_EQ(sync.LoadXml(path, records), RESULT_NOT_INITIALIZED);
    ASSERT_EQ(sync.Init(false), 0);
    ASSERT_EQ(sync.LoadXml(path, records), 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].filename, wxT("a.txt"));
    EXPECT_EQ(records[0].filesize, 12u);
    EXPECT_EQ(records[0].hash, wxT("7"));
    EXPECT_EQ(records[1].filename, wxT(""));
    EXPECT_EQ(records[1].filesize, 0u);

    const struct {
        const char* name;
        std::string text;
    } broken[] = {{"not XML", "this is not xml"}, {"other root", "<listing><files/></listing>"}, {"empty", ""}};
    for (const auto& b : broken) {
        WriteFile(path, b.text);
        EXPECT_EQ(sync.LoadRemoteXml(path), RESULT_FAILED) << b.name;
        EXPECT_FALSE(sync.IsRemoteLoaded()) << b.name;
        EXPECT_TRUE(sync.GetRemoteListing().empty()) << b.name;
    }
    EXPECT_EQ(sync.LoadRemoteXml(dir.File(wxT("missing.xml"))), RESULT_FAILED);
    EXPECT_TRUE(Logged(wxT("CSyncXml failed when Loading remote xml file")));
}

// The modification times as the files of one generation carry them: many
// alike, a few apart, and texts that are no time. Each record gets its own
// text's time; one that cannot be read keeps the default, also right after
// the same time was read well, and a good one after a bad one is still read.
TEST_F(SyncXmlTest, ModificationTimesOfManyFiles) {
    const wxDateTime unset = SyncFileRecord().modification;
    const wxString times[] = {wxT("Sat Dec 12 14:55:36 2026"), wxT("Sat Dec 12 14:55:36 2026"),
                              wxT("x"),
                              wxT("Sat Dec 12 14:55:37 2026"),
                              wxT("Mon Jan  5 03:04:05 2026"),
                              wxT("x"),
                              wxT("Sat Dec 12 14:55:36 2026"),
                              wxT("")};
    std::string xml = "<root><files>";
    for (const wxString& time : times)
        xml += "<file><filename>f</filename><modification>" + std::string(time.utf8_str()) + "</modification></file>";
    const wxString path = dir.File(wxT("times.xml"));
    WriteFile(path, xml + "</files></root>");
    CSyncXml sync;
    ASSERT_EQ(sync.Init(false), 0);
    SyncFileArray records;
    ASSERT_EQ(sync.LoadXml(path, records), 0);
    ASSERT_EQ(records.size(), WXSIZEOF(times));
    for (size_t i = 0; i < records.size(); ++i) {
        wxDateTime expected;
        if (!expected.ParseFormat(times[i], wxT("%c"))) expected = unset;
        EXPECT_TRUE(records[i].modification.IsEqualTo(expected)) << i << " " << times[i];
    }
    EXPECT_TRUE(records[2].modification.IsEqualTo(unset));
    EXPECT_FALSE(records[3].modification.IsEqualTo(records[0].modification));
    EXPECT_EQ(records[4].modification.GetMonth(), wxDateTime::Jan);
    EXPECT_EQ(records[6].modification.GetSecond(), 36);
}

// The comparison against the previous listing, case by case: the local site
// is fixed, the server's listing varies.
// Which names of the server's listing may be handed to a deletion: every
// step between the slashes a real name, nothing that climbs or restarts at
// the root.
TEST(SyncXmlNames, SafeRemoteNamesStepByStep) {
    const struct {
        const wchar_t* name;
        bool safe;
    } cases[] = {
        {L"index.php", true},      {L"a/b/c.jpg", true},  {L".htaccess", true},    {L"tbdata/.htaccess", true},
        {L"...", true},            {L"a..b", true},        {L".a/..b/c.", true},     {L"x", true},
        {L"", false},              {L"/", false},          {L"/a", false},           {L"a/", false},
        {L"a//b", false},          {L".", false},          {L"..", false},           {L"a/.", false},
        {L"a/..", false},          {L"./a", false},        {L"a/./b", false},        {L"a/../b", false},
        {L"a\\b", false},         {L"a\"b", false},       {L"a\nb", false},         {L"a\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeRemoteName(c.name), c.safe) << wxString(c.name);
}

TEST_F(SyncXmlTest, CompareIntoUploadAndDeleteLists) {
    WriteFile(site + wxT("/A.php"), "upper");
    WriteFile(site + wxT("/b.php"), "bee");
    WriteFile(site + wxT("/c/d.txt"), "dee");
    WriteFile(site + wxT("/z"), "1");
    CSyncXml probe;
    ListSite(probe);
    auto hashOf = [&](const wxString& name) {
        for (const auto& r : probe.GetLocalListing())
            if (r.filename == name) return std::string(r.hash.utf8_str());
        return std::string();
    };
    const std::string hb = hashOf(wxT("b.php")), hd = hashOf(wxT("c/d.txt")), hz = hashOf(wxT("z")),
                      hA = hashOf(wxT("A.php"));

    using Files = std::vector<std::tuple<std::string, std::string, std::string>>;
    const struct {
        const char* name;
        Files remote;
        bool deleteChanged;
        std::vector<wxString> upload, remove;
    } cases[] = {
        {"unchanged", {{"A.php", "5", hA}, {"b.php", "3", hb}, {"c/d.txt", "3", hd}, {"z", "1", hz}}, false, {}, {}},
        {"server listed in another order",
         {{"z", "1", hz}, {"c/d.txt", "3", hd}, {"b.php", "3", hb}, {"A.php", "5", hA}}, false, {}, {}},
        {"one changed hash, same size",
         {{"A.php", "5", hA}, {"b.php", "3", "1"}, {"c/d.txt", "3", hd}, {"z", "1", hz}}, false, {wxT("b.php")}, {}},
        {"changed file on a server that deletes first",
         {{"A.php", "5", hA}, {"b.php", "4", hb}, {"c/d.txt", "3", hd}, {"z", "1", hz}}, true, {wxT("b.php")},
         {wxT("b.php")}},
        {"one-byte file changed", {{"A.php", "5", hA}, {"b.php", "3", hb}, {"c/d.txt", "3", hd}, {"z", "1", "0"}},
         false, {wxT("z")}, {}},
        {"new and removed files",
         {{"A.php", "5", hA}, {"b.php", "3", hb}, {"old/pic.jpg", "9", "1"}, {"z", "1", hz}}, false, {wxT("c/d.txt")},
         {wxT("old/pic.jpg")}},
        {"names differing in case only are different files",
         {{"a.php", "5", hA}, {"b.php", "3", hb}, {"c/d.txt", "3", hd}, {"z", "1", hz}}, false, {wxT("A.php")},
         {wxT("a.php")}},
        {"unsafe names from the server are never deleted",
         {{"", "1", "1"}, {"..", "1", "1"}, {"../etc/passwd", "1", "1"}, {"/etc/passwd", "1", "1"},
          {"c\\d.txt", "1", "1"}, {"c/../../x", "1", "1"}, {"c//x", "1", "1"}, {"./z", "1", "1"},
          {"x&#13;&#10;DELE index.php", "1", "1"}, {"y&#10;rm index.php", "1", "1"}, {"t&#9;ab", "1", "1"},
          {"q\" \"../index.php", "1", "1"},
          {"A.php", "5", hA}, {"b.php", "3", hb}, {"c/d.txt", "3", hd}, {"z", "1", hz}},
         false, {}, {}},
        {"a name listed twice is deleted once",
         {{"A.php", "5", hA}, {"b.php", "3", hb}, {"c/d.txt", "3", hd}, {"gone", "1", "1"}, {"gone", "1", "1"},
          {"z", "1", hz}},
         false, {}, {wxT("gone")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSyncXml sync;
        ListSite(sync, c.deleteChanged);
        const wxString remote = dir.File(wxT("remote.xml"));
        WriteFile(remote, RemoteListing(c.remote));
        ASSERT_EQ(sync.LoadRemoteXml(remote), 0);
        wxArrayString upload, remove;
        ASSERT_EQ(sync.GetSyncList(upload, remove), 0);
        EXPECT_EQ(Names(upload), c.upload);
        EXPECT_EQ(Names(remove), c.remove);
    }
}

// With no listing from the server everything is uploaded and nothing is
// deleted; an empty site against a listing deletes everything listed.
TEST_F(SyncXmlTest, FullUploadAndEmptySite) {
    WriteFile(site + wxT("/index.php"), "x");
    WriteFile(site + wxT("/tbdata/b.css"), "y");
    CSyncXml sync;
    ListSite(sync);
    wxArrayString upload, remove;
    ASSERT_EQ(sync.GetSyncList(upload, remove), 0);
    EXPECT_EQ(Names(upload), (std::vector<wxString>{wxT("index.php"), wxT("tbdata/b.css")}));
    EXPECT_TRUE(remove.empty());
    EXPECT_TRUE(Logged(wxT("CSyncXml not remote listing. Full upload!!")));

    const wxString remote = KeepListingAsRemote();
    wxRemoveFile(site + wxT("/index.php"));
    wxRemoveFile(site + wxT("/tbdata/b.css"));
    ListSite(sync);
    ASSERT_EQ(sync.LoadRemoteXml(remote), 0);
    ASSERT_EQ(sync.GetSyncList(upload, remove), 0);
    EXPECT_TRUE(upload.empty());
    EXPECT_EQ(Names(remove), (std::vector<wxString>{wxT("index.php"), wxT("tbdata/b.css")}));
}

TEST_F(SyncXmlTest, OperationsBeforeInitOrListingFail) {
    CSyncXml sync;
    wxArrayString upload, remove;
    EXPECT_EQ(sync.CreateLocalXml(site, Listing(), true, wxString()), RESULT_NOT_INITIALIZED);
    EXPECT_EQ(sync.LoadRemoteXml(Listing()), RESULT_NOT_INITIALIZED);
    EXPECT_EQ(sync.GetSyncList(upload, remove), RESULT_NOT_INITIALIZED);
    ASSERT_EQ(sync.Init(false), 0);
    EXPECT_EQ(sync.GetSyncList(upload, remove), RESULT_NOT_INITIALIZED);
    EXPECT_TRUE(Logged(wxT("CSyncXml not local listing defined")));
}

// The order of a publication's uploads: new files first (no live file can
// name them), then the changed ones, named before naming: pictures and
// other files, style sheets and scripts, the data and includes in folders,
// the pages at the top. Within a group the given order stays.
TEST(PublicationOrder, NamedFilesBeforeTheFilesThatNameThem) {
    const std::set<wxString> onServer = {wxT("index.php"), wxT("tbdata/data/data.php"),
                                         wxT("tbdata/images/imageMain_0_0.png"), wxT("tbdata/css/shop.css"),
                                         wxT("tbdata/lang/en/cart.inc.php"), wxT("tbdata/js/cart.js"),
                                         wxT("viewitem.php"), wxT("tbdata/data/.htaccess"), wxT("b.PNG")};
    const struct {
        std::vector<wxString> names;
        std::vector<wxString> ordered;
    } cases[] = {
        // A picture renumbered (the old name still live), a new picture and
        // the data that names both: the new one first, the page last.
        {{wxT("index.php"), wxT("tbdata/data/data.php"), wxT("tbdata/images/imageMain_0_0.png"),
          wxT("tbdata/images/imageMain_2_0.png")},
         {wxT("tbdata/images/imageMain_2_0.png"), wxT("tbdata/images/imageMain_0_0.png"),
          wxT("tbdata/data/data.php"), wxT("index.php")}},
        // A new page goes before the changed page that names it.
        {{wxT("viewitem.php"), wxT("index.php"), wxT("about.php")},
         {wxT("about.php"), wxT("viewitem.php"), wxT("index.php")}},
        // Changed files by kind; case does not matter; files without an
        // extension count as named files.
        {{wxT("index.php"), wxT("tbdata/lang/en/cart.inc.php"), wxT("tbdata/js/cart.js"), wxT("tbdata/css/shop.css"),
          wxT("b.PNG"), wxT("tbdata/data/.htaccess")},
         {wxT("b.PNG"), wxT("tbdata/data/.htaccess"), wxT("tbdata/js/cart.js"), wxT("tbdata/css/shop.css"),
          wxT("tbdata/lang/en/cart.inc.php"), wxT("index.php")}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        wxArrayString names;
        for (const wxString& name : c.names) names.Add(name);
        const wxArrayString ordered = WebManager::PublicationOrder(names, onServer);
        EXPECT_EQ(std::vector<wxString>(ordered.begin(), ordered.end()), c.ordered);
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell

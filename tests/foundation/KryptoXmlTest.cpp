#include "foundation/AnsiCodePage.h"
#include "foundation/Base64.h"
#include "foundation/BlowFish.h"
#include "foundation/KryptoXml.h"
#include "foundation/Trace.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/sstream.h>

#include <memory>

using namespace vostrell;

namespace {

const unsigned char kKey[] = "Key of the test";
const unsigned char kChain[8] = {1, 2, 3, 4, 5, 6, 7, 8};

class KryptoXmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log.reset(new test::ScopedRecordingLog);
        TraceSystem::GetInstance()->Start(wxT("Xml test"), wxString());
        wxLog::FlushActive();
        m_log->Log().Clear();
    }
    void TearDown() override {
        TraceSystem::GetInstance()->Stop();
        m_log.reset();
    }
    std::vector<wxString> Lines() {
        wxLog::FlushActive();
        return m_log->Log().Texts();
    }
    std::unique_ptr<test::ScopedRecordingLog> m_log;
};

// One line a node: depth, type, name, content and the raw attributes.
void Describe(const wxXmlNode* node, int depth, wxString& out) {
    for (; node; node = node->GetNext()) {
        out << wxString(wxT(' '), depth) << int(node->GetType()) << wxT(" ") << node->GetName()
            << wxT(" [") << node->GetContent() << wxT("]");
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
            out << wxT(" ") << a->GetName() << wxT("=") << a->GetValue();
        out << wxT("\n");
        Describe(node->GetChildren(), depth + 1, out);
    }
}

wxString Describe(const wxXmlDocument& doc) {
    wxString out;
    Describe(doc.GetRoot(), 0, out);
    return out;
}

bool AllKrypto(const wxXmlNode* node) {
    for (; node; node = node->GetNext()) {
        if (!dynamic_cast<const KryptoXmlNode*>(node) || !AllKrypto(node->GetChildren())) return false;
    }
    return true;
}

const char* const kProject =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- made by hand -->\n"
    "<project version=\"3\" name=\"Caf\xC3\xA9 &amp; T\xC3\xA9\">\n"
    " <categories>\n"
    "  <category id=\"1\" expanded=\"1\"><name>Tees &lt;new&gt;</name></category>\n"
    "  <category id=\"2\"/>\n"
    " </categories>\n"
    " <page><content><![CDATA[<p>Hello & welcome</p>]]></content></page>\n"
    " <price>12,50 \xE2\x82\xAC</price>\n"
    "</project>\n";

TEST_F(KryptoXmlTest, LoadSaveRoundTripKeepsTheTree) {
    test::TempDir dir;
    const wxString path = dir.File(wxT("project.xml"));
    ASSERT_TRUE(test::WriteFile(path, kProject));

    wxXmlDocument reference;
    ASSERT_TRUE(reference.Load(path));

    KryptoXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(path, wxT("UTF-8")));
    ASSERT_NE(nullptr, doc.GetRoot());
    EXPECT_TRUE(AllKrypto(doc.GetRoot()));
    EXPECT_EQ(Describe(reference), Describe(doc));
    EXPECT_EQ(wxT("project"), doc.GetRoot()->GetName());
    EXPECT_EQ(wxString::FromUTF8("Caf\xC3\xA9 & T\xC3\xA9"), doc.GetRoot()->GetPropVal(wxT("name"), wxT("?")));
    EXPECT_EQ(wxT("?"), doc.GetRoot()->GetPropVal(wxT("missing"), wxT("?")));
    wxString value = wxT("untouched");
    EXPECT_FALSE(doc.GetRoot()->GetPropVal(wxT("missing"), &value));
    EXPECT_EQ(wxT("untouched"), value);

    // Walking with the program's own navigation.
    KryptoXmlNode* categories = doc.GetRoot()->GetChildren();
    ASSERT_NE(nullptr, categories);
    EXPECT_EQ(wxT("categories"), categories->GetName());
    EXPECT_EQ(doc.GetRoot(), categories->GetParent());
    KryptoXmlNode* first = categories->GetChildren();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(wxT("Tees <new>"), first->GetChildren()->GetChildren()->GetContent());
    EXPECT_EQ(wxT("2"), first->GetNext()->GetPropVal(wxT("id"), wxString()));

    const wxString saved = dir.File(wxT("saved.xml"));
    ASSERT_TRUE(doc.Save(saved, 1));
    KryptoXmlDoc again;
    ASSERT_TRUE(again.LoadFile(saved, wxT("UTF-8")));
    EXPECT_EQ(Describe(reference), Describe(again));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(KryptoXmlTest, MalformedOrMissingFileKeepsThePreviousTreeAndStaysQuiet) {
    test::TempDir dir;
    const wxString good = dir.File(wxT("good.xml"));
    ASSERT_TRUE(test::WriteFile(good, kProject));
    KryptoXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(good, wxT("UTF-8")));
    const wxString before = Describe(doc);

    const wxString bad = dir.File(wxT("bad.xml"));
    for (const char* text : {"<root><open></root>", "", "not xml at all", "<a>\xFF\xFE</a>"}) {
        ASSERT_TRUE(test::WriteFile(bad, text));
        EXPECT_FALSE(doc.LoadFile(bad, wxT("UTF-8"))) << text;
        EXPECT_EQ(before, Describe(doc)) << text;
    }
    EXPECT_FALSE(doc.LoadFile(dir.File(wxT("missing.xml")), wxT("UTF-8")));
    wxStringInputStream stream(wxT("<x"));
    EXPECT_FALSE(doc.Load(stream));
    EXPECT_EQ(before, Describe(doc));
    EXPECT_TRUE(Lines().empty());

    KryptoXmlDoc fresh;
    EXPECT_FALSE(fresh.LoadFile(bad, wxT("UTF-8")));
    EXPECT_EQ(nullptr, fresh.GetRoot());
}

// The stored form rebuilt from the cipher's parts: Windows-1252 bytes,
// 0x09 padding only up to the next multiple of 8, CFB from the chain block.
wxString StoredForm(const wxString& value) {
    std::string bytes;
    EXPECT_TRUE(TextToAnsi(value, bytes));
    if (bytes.size() % 8) bytes.resize((bytes.size() / 8 + 1) * 8, '\x09');
    CBlowFish fish(kKey, sizeof kKey - 1, kChain);
    unsigned char* data = reinterpret_cast<unsigned char*>(&bytes[0]);
    fish.Encrypt(BLOWFISH_CFB, data, data, bytes.size());
    return wxString::FromAscii(Base64Encode(bytes).c_str());
}

TEST_F(KryptoXmlTest, ListedAttributesAreStoredEnciphered) {
    test::TempDir dir;
    const wxString path = dir.File(wxT("servers.xml"));
    const wxString user = wxString::FromUTF8("Jos\xC3\xA9 \xE2\x82\xAC");
    {
        KryptoXmlDoc doc;
        doc.SetCipher(kKey, sizeof kKey - 1, kChain);
        KryptoXmlNode* root = new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("servers"));
        ASSERT_TRUE(root->AddProperty(wxT("encrypted"), wxT("password;user")));
        doc.SetRoot(root);
        EXPECT_TRUE(root->HasCipher());

        // An element made on its own gets the cipher when it is appended.
        KryptoXmlNode* server = new KryptoXmlNode;
        server->SetType(wxXML_ELEMENT_NODE);
        server->SetName(wxT("server"));
        EXPECT_FALSE(server->HasCipher());
        root->AppendChild(server);
        EXPECT_TRUE(server->HasCipher());
        EXPECT_EQ(root, server->GetParent());

        EXPECT_TRUE(server->AddProperty(wxT("password"), wxT("secret12")));
        EXPECT_TRUE(server->AddProperty(wxT("user"), user));
        EXPECT_TRUE(server->AddProperty(wxT("pass"), wxT("plain")));  // whole names only
        server->AddAttribute(wxT("host"), wxT("example.com"));

        // Eight characters need no padding: 8 bytes, 12 base64 characters.
        const wxString raw = server->wxXmlNode::GetAttribute(wxT("password"));
        EXPECT_EQ(12u, raw.length());
        EXPECT_EQ(StoredForm(wxT("secret12")), raw);
        EXPECT_EQ(StoredForm(user), server->wxXmlNode::GetAttribute(wxT("user")));
        EXPECT_EQ(wxT("plain"), server->wxXmlNode::GetAttribute(wxT("pass")));
        EXPECT_EQ(wxT("example.com"), server->wxXmlNode::GetAttribute(wxT("host")));

        EXPECT_EQ(wxT("secret12"), server->GetPropVal(wxT("password"), wxString()));
        EXPECT_EQ(user, server->GetAttribute(wxT("user")));
        // The element's own list does not concern its own attributes.
        EXPECT_EQ(wxT("password;user"), root->GetPropVal(wxT("encrypted"), wxString()));
        ASSERT_TRUE(doc.Save(path, 1));
    }
    // Loading neither enciphers nor deciphers; reading does.
    KryptoXmlDoc withKey;
    withKey.SetCipher(kKey, sizeof kKey - 1, kChain);
    ASSERT_TRUE(withKey.LoadFile(path, wxT("UTF-8")));
    KryptoXmlNode* server = withKey.GetRoot()->GetChildren();
    ASSERT_NE(nullptr, server);
    EXPECT_TRUE(server->HasCipher());
    EXPECT_EQ(StoredForm(wxT("secret12")), server->wxXmlNode::GetAttribute(wxT("password")));
    EXPECT_EQ(wxT("secret12"), server->GetPropVal(wxT("password"), wxString()));
    EXPECT_EQ(user, server->GetPropVal(wxT("user"), wxString()));
    EXPECT_EQ(wxT("example.com"), server->GetPropVal(wxT("host"), wxString()));

    KryptoXmlDoc withoutKey;
    ASSERT_TRUE(withoutKey.LoadFile(path, wxT("UTF-8")));
    EXPECT_EQ(StoredForm(user), withoutKey.GetRoot()->GetChildren()->GetPropVal(wxT("user"), wxString()));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(KryptoXmlTest, ValuesThatCannotBeStoredEncipheredAreRefused) {
    KryptoXmlDoc doc;
    doc.SetCipher(kKey, sizeof kKey - 1, kChain);
    KryptoXmlNode* root = new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("servers"));
    root->AddProperty(wxT("encrypted"), wxT("password"));
    doc.SetRoot(root);
    KryptoXmlNode* server = new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("server"));
    root->AppendChild(server);

    EXPECT_FALSE(server->AddProperty(wxT("password"), wxString::FromUTF8("\xC5\x81\xC3\xB3""d\xC5\xBA")));
    EXPECT_FALSE(server->AddProperty(wxT("password"), wxT("a\tb")));
    EXPECT_FALSE(server->HasAttribute(wxT("password")));
    std::vector<wxString> lines = Lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_TRUE(lines[0].Contains(wxT("KryptoXmlNode::AddProperty"))) << lines[0];
    EXPECT_TRUE(lines[0].Contains(wxT("U+0141"))) << lines[0];

    // The same values are fine where nothing is enciphered.
    EXPECT_TRUE(server->AddProperty(wxT("note"), wxT("a\tb")));
    EXPECT_TRUE(server->AddProperty(wxT("password"), wxString()));
    EXPECT_EQ(wxString(), server->GetPropVal(wxT("password"), wxT("default")));
}

TEST_F(KryptoXmlTest, SetRootReplacesTheTree) {
    KryptoXmlDoc doc;
    doc.SetRoot(new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("first")));
    doc.SetRoot(new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("second")));
    ASSERT_NE(nullptr, doc.GetRoot());
    EXPECT_EQ(wxT("second"), doc.GetRoot()->GetName());
    EXPECT_EQ(nullptr, doc.GetRoot()->GetNext());
    EXPECT_EQ(nullptr, doc.GetRoot()->GetParent());

    // A cipher given later reaches the root when it is asked for.
    doc.SetCipher(kKey, sizeof kKey - 1, kChain);
    EXPECT_TRUE(doc.GetRoot()->HasCipher());
}

}  // namespace

namespace {

TEST_F(KryptoXmlTest, SavingDoesNotEscapeAnEscapedAmpersandAgain) {
    test::TempDir dir;
    const wxString path = dir.File(wxT("shop.xml"));
    KryptoXmlDoc doc;
    KryptoXmlNode* root = new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("root"));
    doc.SetRoot(root);
    root->AddProperty(wxT("title"), wxT("Tom &amp; Jerry & co"));
    KryptoXmlNode* name = new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("name"));
    root->AppendChild(name);
    name->AppendChild(new KryptoXmlNode(wxXML_TEXT_NODE, wxString(), wxT("A &amp;amp; B & <b> &&amp;")));
    KryptoXmlNode* content = new KryptoXmlNode(wxXML_ELEMENT_NODE, wxT("content"));
    root->AppendChild(content);
    content->AppendChild(new KryptoXmlNode(wxXML_CDATA_SECTION_NODE, wxString(), wxT("<p>&amp;amp;</p>")));
    ASSERT_TRUE(doc.Save(path, 1));

    const std::string text = test::ReadFile(path);
    EXPECT_NE(std::string::npos, text.find("title=\"Tom &amp; Jerry &amp; co\"")) << text;
    EXPECT_NE(std::string::npos, text.find("<name>A &amp;amp; B &amp; &lt;b&gt; &amp;&amp;</name>")) << text;
    EXPECT_NE(std::string::npos, text.find("<![CDATA[<p>&amp;amp;</p>]]>")) << text;
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;

    // The document itself is unchanged; a reader gets each "&amp;" back as "&".
    EXPECT_EQ(wxT("Tom &amp; Jerry & co"), root->GetPropVal(wxT("title"), wxString()));
    KryptoXmlDoc again;
    ASSERT_TRUE(again.LoadFile(path, wxT("UTF-8")));
    EXPECT_EQ(wxT("Tom & Jerry & co"), again.GetRoot()->GetPropVal(wxT("title"), wxString()));
    EXPECT_EQ(wxT("A &amp; B & <b> &&"), again.GetRoot()->GetChildren()->GetChildren()->GetContent());
}

}  // namespace

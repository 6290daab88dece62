// The XSLT transformer: its life cycle, parameters that never leak from one
// transformation into the next, the composed error of a failed one, the
// kept documents and stylesheets that are read again once their files change,
// and text values passed safely as XPath string literals.
#include "ResourceLimits.h"
#include "generator/XSLTTransform.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <unistd.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

// Writes the value of every parameter that it declares, one a line.
const char* const kEcho =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:output method=\"text\" encoding=\"UTF-8\"/>\n"
    "<xsl:param name=\"a\" select=\"'default-a'\"/>\n"
    "<xsl:param name=\"b\" select=\"'default-b'\"/>\n"
    "<xsl:template match=\"/\">a=<xsl:value-of select=\"$a\"/>;b=<xsl:value-of select=\"$b\"/>"
    ";doc=<xsl:value-of select=\"/root\"/></xsl:template>\n"
    "</xsl:stylesheet>\n";

class XsltTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        xslt = CXSLTTransform::GetInstance();
        ASSERT_NE(nullptr, xslt);
        ASSERT_TRUE(xslt->Initialize()) << xslt->GetLastError();
        ASSERT_TRUE(WriteFile(Xsl(), kEcho));
        ASSERT_TRUE(WriteFile(Xml(), "<root>one</root>"));
    }
    void TearDown() override { delete xslt; }
    wxString Xml() const { return dir.File(wxT("in.xml")); }
    wxString Xsl() const { return dir.File(wxT("echo.xslt")); }
    wxString Out() const { return dir.File(wxT("out.txt")); }

    // Transforms in.xml with the parameters; the output, or the last error.
    std::string Run(const XsltParameters& parameters, const wxString& xsl = wxString()) {
        const int code = xslt->Transform(parameters, Xml(), xsl.empty() ? Xsl() : xsl, Out());
        if (code != 0) return "error: " + std::string(xslt->GetLastError().utf8_str());
        return ReadFile(Out());
    }

    TempDir dir;
    CXSLTTransform* xslt = nullptr;
};

TEST(XsltTransformLifeCycle, UseBeforeInitializeTwiceAndAgainAfterDeletion) {
    TempDir dir;
    CXSLTTransform* xslt = CXSLTTransform::GetInstance();
    ASSERT_NE(nullptr, xslt);
    EXPECT_EQ(xslt, CXSLTTransform::GetInstance());
    EXPECT_EQ(-1, xslt->Transform({}, dir.File(wxT("a.xml")), dir.File(wxT("a.xslt")), dir.File(wxT("o"))));
    EXPECT_EQ(wxT(" CXSLTTransform not initialized "), xslt->GetLastError());

    ASSERT_TRUE(xslt->Initialize());
    EXPECT_FALSE(xslt->Initialize());
    EXPECT_EQ(wxT(" CXSLTTransform already initialized "), xslt->GetLastError());
    EXPECT_TRUE(xslt->IsInitialized());
    delete xslt;

    // The libraries start again for a new instance (each test gets one).
    CXSLTTransform* again = CXSLTTransform::GetInstance();
    ASSERT_NE(nullptr, again);
    ASSERT_TRUE(again->Initialize());
    ASSERT_TRUE(WriteFile(dir.File(wxT("a.xml")), "<root>x</root>"));
    ASSERT_TRUE(WriteFile(dir.File(wxT("a.xslt")), kEcho));
    EXPECT_EQ(0, again->Transform({}, dir.File(wxT("a.xml")), dir.File(wxT("a.xslt")), dir.File(wxT("o"))))
        << again->GetLastError();
    EXPECT_EQ("a=default-a;b=default-b;doc=x", ReadFile(dir.File(wxT("o"))));
    delete again;
}

TEST_F(XsltTransformTest, ParametersReachOnlyTheirOwnTransformation) {
    EXPECT_EQ("a=1;b=two;doc=one", Run({{wxT("a"), wxT("1")}, {wxT("b"), wxT("'two'")}}));
    // Nothing set this time: both defaults, not the values of the last page.
    EXPECT_EQ("a=default-a;b=default-b;doc=one", Run({}));
    EXPECT_EQ("a=default-a;b=7;doc=one", Run({{wxT("b"), wxT("7")}}));
    // A later pair for the same name wins.
    EXPECT_EQ("a=second;b=default-b;doc=one", Run({{wxT("a"), wxT("'first'")}, {wxT("a"), wxT("'second'")}}));
}

TEST_F(XsltTransformTest, TextsTravelAsStringLiterals) {
    const struct {
        const wxChar* text;
        const wxChar* literal;
    } cases[] = {
        {wxT("plain"), wxT("'plain'")},
        {wxT(""), wxT("''")},
        {wxT("It's only a preview"), wxT("\"It's only a preview\"")},
        {wxT("Say \"hi\""), wxT("'Say \"hi\"'")},
        {wxT("C'est \"l'aperçu\""), wxT("concat('C', \"'\", 'est \"l', \"'\", 'aperçu\"')")},
        {wxT("'"), wxT("\"'\"")},
        {wxT("'\""), wxT("concat(\"'\", '\"')")},
        {wxT("\"'"), wxT("concat('\"', \"'\")")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wxString(c.literal), XPathStringLiteral(c.text));
        // The library reads the literal back as exactly the text.
        EXPECT_EQ("a=" + std::string(wxString(c.text).utf8_str()) + ";b=default-b;doc=one",
                  Run({{wxT("a"), XPathStringLiteral(c.text)}}));
    }
}

TEST_F(XsltTransformTest, FailureNamesBothFilesAndTheLibraryMessage) {
    ASSERT_TRUE(WriteFile(dir.File(wxT("broken.xml")), "<root><open></root>"));
    ASSERT_TRUE(WriteFile(dir.File(wxT("broken.xslt")),
                          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          "<xsl:template match=\"/\"><xsl:value-of select=\"((\"/></xsl:template></xsl:stylesheet>"));
    ASSERT_TRUE(WriteFile(dir.File(wxT("stop.xslt")),
                          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          "<xsl:template match=\"/\"><xsl:message terminate=\"yes\">stop here</xsl:message>"
                          "</xsl:template></xsl:stylesheet>"));
    const struct {
        const wxChar* what;
        wxString xml, xsl, out;
    } cases[] = {
        {wxT("malformed input"), dir.File(wxT("broken.xml")), Xsl(), Out()},
        {wxT("missing input"), dir.File(wxT("none.xml")), Xsl(), Out()},
        {wxT("bad expression"), Xml(), dir.File(wxT("broken.xslt")), Out()},
        {wxT("missing stylesheet"), Xml(), dir.File(wxT("none.xslt")), Out()},
        {wxT("unwritable output"), Xml(), Xsl(), dir.File(wxT("no/such/folder/out.txt"))},
        {wxT("stylesheet ends the run"), Xml(), dir.File(wxT("stop.xslt")), Out()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(0, xslt->Transform({{wxT("a"), wxT("1")}}, c.xml, c.xsl, c.out));
        const wxString error = xslt->GetLastError();
        const wxString head = wxT("Error while parsing:\n \nXML: \n\t") + c.xml + wxT("\n XSLT: \n\t") + c.xsl +
                              wxT("\nWith this error: \n");
        EXPECT_TRUE(error.StartsWith(head)) << error;
        EXPECT_GT(error.length(), head.length()) << "the library's own message is missing";
    }
    // A failure leaves the transformer usable.
    EXPECT_EQ("a=default-a;b=default-b;doc=one", Run({}));
}

TEST_F(XsltTransformTest, KeptDocumentsAreReadAgainWhenTheirFilesChange) {
    EXPECT_EQ("a=default-a;b=default-b;doc=one", Run({}));
    EXPECT_EQ("a=default-a;b=default-b;doc=one", Run({}));
    EXPECT_EQ(1u, xslt->CachedSources());
    EXPECT_EQ(1u, xslt->CachedStylesheets());

    // Same size, new content: the kept document must not be used.
    ASSERT_TRUE(WriteFile(Xml(), "<root>two</root>"));
    EXPECT_EQ("a=default-a;b=default-b;doc=two", Run({}));
    std::string changed = kEcho;
    changed.replace(changed.find("a=<"), 3, "A=<");
    ASSERT_TRUE(WriteFile(Xsl(), changed));
    EXPECT_EQ("A=default-a;b=default-b;doc=two", Run({}));
    EXPECT_EQ(1u, xslt->CachedSources());
    EXPECT_EQ(1u, xslt->CachedStylesheets());

    // A file replaced by another one (a new inode) counts as changed too.
    ASSERT_TRUE(WriteFile(dir.File(wxT("other.xml")), "<root>new</root>"));
    ASSERT_EQ(0, rename(dir.File(wxT("other.xml")).fn_str(), Xml().fn_str()));
    EXPECT_EQ("A=default-a;b=default-b;doc=new", Run({}));

    // A document read once (the input of one page) is not kept, and a kept
    // one is still used for it.
    const wxString page = dir.File(wxT("page.xml"));
    ASSERT_TRUE(WriteFile(page, "<root>page</root>"));
    ASSERT_EQ(0, xslt->Transform({}, page, Xsl(), Out(), XsltInput::Once)) << xslt->GetLastError();
    EXPECT_EQ("A=default-a;b=default-b;doc=page", ReadFile(Out()));
    EXPECT_EQ(1u, xslt->CachedSources());
    ASSERT_EQ(0, xslt->Transform({}, Xml(), Xsl(), Out(), XsltInput::Once)) << xslt->GetLastError();
    EXPECT_EQ("A=default-a;b=default-b;doc=new", ReadFile(Out()));
    EXPECT_EQ(1u, xslt->CachedSources());
}

TEST_F(XsltTransformTest, AStylesheetWrittenByATransformationIsCompiledAfresh) {
    // A stylesheet that writes a stylesheet: the generators of the pages are
    // made this way, and the same path is written again in the next run.
    const char* const maker =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"xml\"/>"
        "<xsl:param name=\"word\" select=\"'first'\"/>"
        "<xsl:template match=\"/\">"
        "<xsl:element name=\"xsl:stylesheet\" namespace=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:attribute name=\"version\">1.0</xsl:attribute>"
        "<xsl:element name=\"xsl:output\" namespace=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:attribute name=\"method\">text</xsl:attribute></xsl:element>"
        "<xsl:element name=\"xsl:template\" namespace=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:attribute name=\"match\">/</xsl:attribute><xsl:value-of select=\"$word\"/></xsl:element>"
        "</xsl:element></xsl:template></xsl:stylesheet>";
    ASSERT_TRUE(WriteFile(dir.File(wxT("maker.xslt")), maker));
    const wxString made = dir.File(wxT("made.xslt"));
    for (const wxChar* word : {wxT("first"), wxT("again")}) {
        SCOPED_TRACE(word);
        ASSERT_EQ(0, xslt->Transform({{wxT("word"), XPathStringLiteral(word)}}, Xml(), dir.File(wxT("maker.xslt")),
                                     made))
            << xslt->GetLastError();
        ASSERT_EQ(0, xslt->Transform({}, Xml(), made, Out())) << xslt->GetLastError();
        EXPECT_EQ(std::string(wxString(word).utf8_str()), ReadFile(Out()));
    }
}

TEST_F(XsltTransformTest, NonAsciiPathsAndTexts) {
    TempDir other;
    // An owner's folder name may hold anything a file name can: characters
    // that mean something in a URL ("#", "%", "?") name the folder only.
    const wxString folder = other.File(wxT("Grüße Ünïcode #1 100% ?x=y&z"));
    ASSERT_TRUE(wxMkdir(folder));
    const wxString xml = folder + wxT("/daten.xml");
    ASSERT_TRUE(WriteFile(xml, "<root>Bl\xc3\xbc" "te \xe2\x82\xac</root>"));
    const wxString out = folder + wxT("/aus.txt");
    ASSERT_EQ(0, xslt->Transform({{wxT("a"), XPathStringLiteral(wxT("Größe"))}}, xml, Xsl(), out))
        << xslt->GetLastError();
    EXPECT_EQ("a=Gr\xc3\xb6\xc3\x9f" "e;b=default-b;doc=Bl\xc3\xbc" "te \xe2\x82\xac", ReadFile(out));

    // A stylesheet there reads its neighbours with document(), kept as anywhere.
    const wxString reader = folder + wxT("/lesen.xslt");
    ASSERT_TRUE(WriteFile(reader,
                          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          "<xsl:output method=\"text\"/><xsl:template match=\"/\">"
                          "<xsl:value-of select=\"document('daten.xml')/root\"/></xsl:template></xsl:stylesheet>"));
    for (size_t read = 1; read <= 2; ++read) {
        ASSERT_EQ(0, xslt->Transform({}, Xml(), reader, out)) << xslt->GetLastError();
        EXPECT_EQ("Bl\xc3\xbc" "te \xe2\x82\xac", ReadFile(out));
        EXPECT_EQ(read, xslt->KeptDocumentReads());
    }
}

}  // namespace

// Every HTML export writes its documents and generators into a folder of its
// own and removes it afterwards: what was kept of a folder that is gone must
// not stay in memory for the rest of the run.
TEST_F(XsltTransformTest, KeptDocumentsOfRemovedFilesAreLetGo) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        TempDir generation;
        const wxString xml = generation.File(wxT("products.xml"));
        const wxString xsl = generation.File(wxT("page.xslt"));
        ASSERT_TRUE(WriteFile(xml, "<root>run</root>"));
        ASSERT_TRUE(WriteFile(xsl, kEcho));
        ASSERT_EQ(0, xslt->Transform({}, xml, xsl, generation.File(wxT("page.html")))) << xslt->GetLastError();
        // This generation's files, and the test's own in.xml and echo.xslt
        // once they were used.
        EXPECT_EQ("a=default-a;b=default-b;doc=one", Run({}));
        EXPECT_EQ(2u, xslt->CachedSources());
        EXPECT_EQ(2u, xslt->CachedStylesheets());
    }
}

// The page generators read the shop's other documents with document(): each
// is parsed once and handed to every transformation after that while its
// file is unchanged, and read afresh when it changes.
TEST_F(XsltTransformTest, DocumentsReadWithDocumentFunctionAreKeptUntilTheyChange) {
    const char* const reader =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"text\"/>"
        "<xsl:variable name=\"shop\" select=\"document('shop.xml')/root\"/>"
        "<xsl:template match=\"/\">"
        "<xsl:value-of select=\"$shop\"/>|<xsl:value-of select=\"document('shop.xml')/root\"/>"
        "|<xsl:value-of select=\"document('sub/groups.xml')/root\"/>"
        "|<xsl:value-of select=\"count(document('missing.xml'))\"/>|<xsl:value-of select=\"/root\"/>"
        "</xsl:template></xsl:stylesheet>";
    const wxString xsl = dir.File(wxT("reader.xslt"));
    ASSERT_TRUE(WriteFile(xsl, reader));
    ASSERT_TRUE(WriteFile(dir.File(wxT("shop.xml")), "<root>alpha</root>"));
    ASSERT_TRUE(wxMkdir(dir.File(wxT("sub"))));
    ASSERT_TRUE(WriteFile(dir.File(wxT("sub/groups.xml")), "<root>groups</root>"));

    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ("alpha|alpha|groups|0|one", Run({}, xsl));
        // Each transformation reads the two kept documents, each once.
        EXPECT_EQ(2u * (page + 1), xslt->KeptDocumentReads());
    }
    // The input, the shop and the groups.
    EXPECT_EQ(3u, xslt->CachedSources());

    ASSERT_TRUE(WriteFile(dir.File(wxT("shop.xml")), "<root>bravo</root>"));
    EXPECT_EQ("bravo|bravo|groups|0|one", Run({}, xsl));
    EXPECT_EQ(3u, xslt->CachedSources());

    // A document that cannot be parsed is the library's to report, as ever;
    // the transformer stays usable.
    ASSERT_TRUE(WriteFile(dir.File(wxT("shop.xml")), "<root>broken"));
    Run({}, xsl);
    ASSERT_TRUE(WriteFile(dir.File(wxT("shop.xml")), "<root>charlie</root>"));
    EXPECT_EQ("charlie|charlie|groups|0|one", Run({}, xsl));
}

// Pages made on several threads come out as one after the other would make
// them: each with its own parameters and input, the documents that
// stylesheets read with document() shared, the pages reported in their
// order. Whatever makes a page fail, the run stops there: the pages before
// it are written, none after it, and the error names that page's files.
TEST_F(XsltTransformTest, PagesOnManyThreadsComeOutAsOneAfterTheOther) {
    const wxString reader = dir.File(wxT("reader.xslt"));
    ASSERT_TRUE(WriteFile(reader,
                          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          "<xsl:output method=\"text\"/><xsl:param name=\"a\"/>"
                          "<xsl:template match=\"/\">shop=<xsl:value-of select=\"document('shop.xml')/root\"/>"
                          ";a=<xsl:value-of select=\"$a\"/>;doc=<xsl:value-of select=\"/root\"/></xsl:template>"
                          "</xsl:stylesheet>"));
    ASSERT_TRUE(WriteFile(dir.File(wxT("shop.xml")), "<root>alpha</root>"));
    ASSERT_TRUE(WriteFile(dir.File(wxT("broken.xml")), "<root><open></root>"));
    ASSERT_TRUE(WriteFile(dir.File(wxT("stop.xslt")),
                          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          "<xsl:template match=\"/\"><xsl:message terminate=\"yes\">stop here</xsl:message>"
                          "</xsl:template></xsl:stylesheet>"));
    const int count = 40;
    // Even pages read in.xml, odd ones an input of their own written just
    // before they are made.
    auto pages = [&](const wxString& folder) {
        wxMkdir(folder);
        std::vector<XsltPage> list;
        for (int i = 0; i < count; ++i) {
            XsltPage page{{{wxT("a"), wxString::Format(wxT("%d"), i)}}, Xml(), reader,
                          folder + wxString::Format(wxT("/page%d.txt"), i), {}};
            if (i % 2) {
                const wxString own = folder + wxString::Format(wxT("/own%d.xml"), i);
                page.makeInput = [own, i] {
                    return WriteFile(own, "<root>own " + std::to_string(i) + "</root>") ? own : wxString();
                };
            }
            list.push_back(page);
        }
        return list;
    };
    auto expected = [](int i) {
        return "shop=alpha;a=" + std::to_string(i) + ";doc=" + (i % 2 ? "own " + std::to_string(i) : std::string("one"));
    };

    {
        const std::vector<XsltPage> list = pages(dir.File(wxT("all")));
        std::vector<size_t> reported;
        ASSERT_EQ(size_t(count), xslt->TransformPages(list, 4, [&](size_t i) { reported.push_back(i); }))
            << xslt->GetLastError();
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(size_t(i), reported[i]);
            EXPECT_EQ(expected(i), ReadFile(list[i].output)) << i;
        }
        // Every page read the kept shop document.
        EXPECT_EQ(size_t(count), xslt->KeptDocumentReads());
    }

    const struct {
        const wxChar* what;
        int page;
        wxString xml, xsl;  // empty: the page's own
        bool brokenOwnInput;
        // A later page that fails too, and before this one does.
        int laterFailing = -1;
    } cases[] = {
        {wxT("missing stylesheet"), 13, wxString(), dir.File(wxT("none.xslt")), false},
        {wxT("malformed input"), 22, dir.File(wxT("broken.xml")), wxString(), false},
        {wxT("stylesheet ends the run"), 6, wxString(), dir.File(wxT("stop.xslt")), false},
        {wxT("malformed input of its own"), 31, wxString(), wxString(), true},
        {wxT("a later page failed first"), 6, wxString(), dir.File(wxT("stop.xslt")), false, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<XsltPage> list = pages(dir.File(wxString::Format(wxT("case%d"), c.page)));
        XsltPage& failing = list[c.page];
        if (!c.xml.empty()) failing.xml = c.xml;
        if (!c.xsl.empty()) failing.xsl = c.xsl;
        wxString input = failing.xml;
        if (c.brokenOwnInput) {
            input = dir.File(wxT("broken.xml"));
            failing.makeInput = [input] { return input; };
        } else if (failing.makeInput) {
            input = wxFileName(failing.output).GetPath() + wxString::Format(wxT("/own%d.xml"), c.page);
        }
        if (c.laterFailing >= 0) {
            // The later page is begun (its file opened) and ends in failure
            // while this one waits to start.
            list[c.laterFailing].xsl = dir.File(wxT("stop.xslt"));
            const wxString later = list[c.laterFailing].output;
            failing.makeInput = [later] {
                for (int wait = 0; wait < 1000 && !wxFileExists(later); ++wait) wxMilliSleep(10);
                wxMilliSleep(300);
                return wxString();
            };
        }
        std::vector<size_t> reported;
        EXPECT_EQ(size_t(c.page), xslt->TransformPages(list, 4, [&](size_t i) { reported.push_back(i); }));
        ASSERT_EQ(size_t(c.page), reported.size());
        for (int i = 0; i < c.page; ++i) {
            EXPECT_EQ(size_t(i), reported[i]);
            EXPECT_EQ(expected(i), ReadFile(list[i].output)) << i;
        }
        for (int i = c.page + 1; i < count; ++i) EXPECT_FALSE(wxFileExists(list[i].output)) << i;
        const wxString error = xslt->GetLastError();
        const wxString head = wxT("Error while parsing:\n \nXML: \n\t") + input + wxT("\n XSLT: \n\t") + failing.xsl +
                              wxT("\nWith this error: \n");
        EXPECT_TRUE(error.StartsWith(head)) << error;
        EXPECT_GT(error.length(), head.length()) << "the library's own message is missing";
    }
    // The transformer is as usable as before.
    EXPECT_EQ("a=default-a;b=default-b;doc=one", Run({}));
}

// A system that gives no more threads: the pages are made all the same, on
// the calling thread, and the transformer goes on as before.
TEST_F(XsltTransformTest, PagesAreMadeWhenNoThreadCanBeStarted) {
#ifndef VOSTRELL_TEST_ADDRESS_LIMIT
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#else
    ASSERT_EQ("a=default-a;b=default-b;doc=one", Run({}));  // the engine is loaded before the limit
    std::vector<XsltPage> list;
    for (int i = 0; i < 6; ++i)
        list.push_back({{{wxT("a"), wxString::Format(wxT("%d"), i)}}, Xml(), Xsl(),
                        dir.File(wxString::Format(wxT("page%d.txt"), i)), {}});
    std::vector<size_t> reported;
    size_t written = 0;
    {
        NoNewThreads limit;
        ASSERT_TRUE(limit.IsSet());
        written = xslt->TransformPages(list, 4, [&](size_t i) { reported.push_back(i); });
    }
    ASSERT_EQ(list.size(), written) << xslt->GetLastError();
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(i, reported[i]);
        EXPECT_EQ("a=" + std::to_string(i) + ";b=default-b;doc=one", ReadFile(list[i].output));
    }
    EXPECT_EQ("a=default-a;b=default-b;doc=one", Run({}));
#endif
}

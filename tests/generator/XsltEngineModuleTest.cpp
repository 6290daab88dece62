// The XSLT engine module: a process maps Xalan-C, Xerces-C and what they
// bring only from its first transformation on, and an engine module that
// cannot be loaded fails the transformation with its file and the loader's
// reason (no crash), after which a transformation tries again.
#include "generator/XSLTTransform.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace vostrell;
using namespace vostrell::test;

namespace {

const char* const kCopy =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of select=\"/root\"/>]</xsl:template>"
    "</xsl:stylesheet>";

// What the engine maps: the module, the XSLT and XML libraries, the Unicode
// library and the second libcurl that the XML library's network access
// brings (the TLS library under it comes with the program's own libcurl).
const std::vector<std::string> kEngineFiles = {VOSTRELL_XSLT_ENGINE_FILE, "libxalan", "libxerces", "libicu",
                                               "libcurl-gnutls"};

// A transformation of in.xml in the folder with the copying stylesheet: the
// output, or "error: " and the last error.
std::string Copy(CXSLTTransform& xslt, const TempDir& dir) {
    if (!WriteFile(dir.File(wxT("in.xml")), "<root>text</root>") || !WriteFile(dir.File(wxT("copy.xslt")), kCopy))
        return "fixture not written";
    const wxString out = dir.File(wxT("out.txt"));
    if (wxFileExists(out)) wxRemoveFile(out);
    if (xslt.Transform({}, dir.File(wxT("in.xml")), dir.File(wxT("copy.xslt")), out) != 0)
        return "error: " + std::string(xslt.GetLastError().utf8_str());
    return ReadFile(out);
}

}  // namespace

// Run alone in a process of its own by the test after it (a process that
// has made no transformation yet); skipped in the ordinary run.
TEST(XsltEngineModuleChild, MapsTheEngineWithTheFirstTransformation) {
    if (!wxGetEnv(wxT("VOSTRELL_XSLT_MAPS_CHILD"), nullptr)) GTEST_SKIP() << "run by LibrariesAreMappedFrom...";
    ASSERT_EQ("", MappedFiles(kEngineFiles)) << "mapped before the processor exists";
    CXSLTTransform* xslt = CXSLTTransform::GetInstance();
    ASSERT_TRUE(xslt->Initialize());
    EXPECT_EQ("", MappedFiles(kEngineFiles)) << "mapped by the processor's start";
    EXPECT_EQ(0u, xslt->CachedStylesheets());

    TempDir dir;
    ASSERT_EQ("[text]", Copy(*xslt, dir));
    const std::string mapped = MappedFiles(kEngineFiles);
    for (const char* file : {VOSTRELL_XSLT_ENGINE_FILE, "libxalan-c", "libxerces-c"})
        EXPECT_NE(std::string::npos, mapped.find(file)) << file << " is not mapped after a transformation:\n" << mapped;
    EXPECT_EQ(1u, xslt->CachedStylesheets());
    delete xslt;
}

TEST(XsltEngineModule, LibrariesAreMappedFromTheFirstTransformationOn) {
    std::string output;
    const int status = RunThisTestProgram("VOSTRELL_XSLT_MAPS_CHILD=1", "XsltEngineModuleChild.*", output);
    EXPECT_EQ(0, status) << output;
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
    EXPECT_EQ(std::string::npos, output.find("SKIPPED")) << output;
}

TEST(XsltEngineModule, AnEngineThatCannotBeLoadedFailsTheTransformationWithTheReason) {
    TempDir empty, garbage, work;
    ASSERT_TRUE(WriteFile(garbage.File(wxT(VOSTRELL_XSLT_ENGINE_FILE)),
                          "This is no shared library, only text where the module should be.\n"));
    struct Case {
        const char* name;
        wxString folder;
        const char* reason;  // what the loader says, in its own words
    };
    const Case cases[] = {
        {"no module in the folder", empty.Path(), "No such file or directory"},
        {"a file that is no library", garbage.Path(), "invalid ELF header"},
        {"a library without the factory", wxT(VOSTRELL_NO_FACTORY_DIR), "undefined symbol: vostrell_create_xslt_engine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXSLTTransform* xslt = CXSLTTransform::GetInstance();
        ASSERT_TRUE(xslt->Initialize());
        {
            ScopedEnv folder(wxT("VOSTRELL_XSLT_ENGINE_DIR"), c.folder);
            const std::string module = std::string((c.folder + wxT("/") + wxT(VOSTRELL_XSLT_ENGINE_FILE)).utf8_str());
            const std::string result = Copy(*xslt, work);
            EXPECT_EQ(0u, result.find("error: The XSLT engine " + module + " could not be loaded:\n")) << result;
            EXPECT_NE(std::string::npos, result.find(c.reason)) << result;
            EXPECT_EQ(std::string::npos, result.find(module, result.find(module) + 1)) << "the module named twice: " << result;
            EXPECT_FALSE(wxFileExists(work.File(wxT("out.txt"))));

            // The pages of a site fail the same way, none written.
            const std::vector<XsltPage> pages = {
                {{}, work.File(wxT("in.xml")), work.File(wxT("copy.xslt")), work.File(wxT("p1.txt")), {}},
                {{}, work.File(wxT("in.xml")), work.File(wxT("copy.xslt")), work.File(wxT("p2.txt")), {}}};
            size_t reported = 0;
            EXPECT_EQ(0u, xslt->TransformPages(pages, 2, [&](size_t) { ++reported; }));
            EXPECT_EQ(0u, reported);
            EXPECT_EQ(result, "error: " + std::string(xslt->GetLastError().utf8_str()));
            EXPECT_FALSE(wxFileExists(work.File(wxT("p1.txt"))));
            EXPECT_EQ(0u, xslt->CachedStylesheets());
        }
        // The next transformation looks for the module again, and finds it.
        EXPECT_EQ("[text]", Copy(*xslt, work));
        delete xslt;
    }
}

// An installed program loads the module of its own installation, even while
// the build tree it was made in still holds one; a program run from a build
// tree loads the build's.
TEST(XsltEngineModule, AnInstalledProgramLoadsItsOwnModuleFirst) {
    TempDir root;
    const wxString build = root.File(wxT("build/lib/vostrell"));
    const wxString installed = root.File(wxT("usr/local/lib/vostrell"));
    const wxString moved = root.File(wxT("opt/shop/lib/vostrell"));
    for (const wxString& folder : {build, installed, moved}) {
        ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(WriteFile(folder + wxT("/") + wxT(VOSTRELL_XSLT_ENGINE_FILE), "module"));
    }
    const wxString missing = root.File(wxT("usr/lib/vostrell"));  // an installation without its module
    struct Case {
        const char* name;
        wxString program, install, expected;
    };
    const Case cases[] = {
        {"the installed program", root.File(wxT("usr/local/bin/vostrell")), installed, installed},
        {"an installation moved elsewhere", root.File(wxT("opt/shop/bin/vostrell")), installed, moved},
        {"an installation that lost its module", root.File(wxT("usr/bin/vostrell")), missing, missing},
        {"the program in the build tree", root.File(wxT("build/src/app/vostrell")), installed, build},
        {"a test program in the build tree", root.File(wxT("build/tests/generator/test_generator")), missing, build},
        {"no program path", wxString(), installed, build},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, ChooseXsltEngineDir(c.program, build, c.install));
    }
}

// The PHP shop as the generator writes it: every engine, add-on and page
// file in its place, the version line on the files made by transformation,
// the language folders, and what a missing stylesheet or archive entry does.
#include "GeneratorFixture.h"

#include "foundation/ArchiveHelpers.h"
#include "foundation/ResultCodes.h"
#include "generator/ServerFiles.h"
#include "generator/XSLTTransform.h"
#include "model/LanguageManager.h"
#include "model/PagesManager.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"
#include "settings/ConfigVLO.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>
#include <set>

using namespace vostrell;
using namespace vostrell::test;

namespace {

const std::string kVersionLine = "<?php /** @version $Revision: 2357$ */ ?>\r\n";

// The real steps, with a hook between the template files and the server
// files (to take a stylesheet away).
class HookedStages : public IGenerationStages {
public:
    explicit HookedStages(WebManager& web) : m_web(web) {}
    long SaveStyles(const GenerationPaths& p) override {
        const long result = m_web.SaveStyles(p.templatePath, p.basePath);
        if (afterStyles) afterStyles(p);
        return result;
    }
    long GenerateHTMLFullShopFiles(const GenerationPaths&) override { return -1; }
    long GenerateHTMLProductFile(const GenerationPaths&, int32_t, int32_t) override { return -1; }
    long GenerateServerFiles(const GenerationPaths& p) override {
        paths = p;
        return m_web.GenerateServerFiles(p.templatePath, p.tempXMLPath, p.basePath, p.dataRootPath, p.imagesPath);
    }
    std::function<void(const GenerationPaths&)> afterStyles;
    GenerationPaths paths;

private:
    WebManager& m_web;
};

class ServerFilesTest : public GeneratorFixture {
protected:
    void ChooseServices(CoreServiceProviders& providers) override {
        providers.styleManager = [] { return StyleManager::GetInstance(); };
        providers.xsltTransform = [] { return CXSLTTransform::GetInstance(); };
    }
    void SetUp() override {
        GeneratorFixture::SetUp();
        if (HasFatalFailure()) return;
        hooked.reset(new HookedStages(*web));
        web->SetGenerationStages(hooked.get());
        Language(wxT("English"));
    }
    void TearDown() override {
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &frame);
        GeneratorFixture::TearDown();
    }
    void Shop() {
        FillSmallShop();
        SetShopStyle(wxT("Meadow"));
    }
    void Language(const wxString& language) {
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), language, &frame);
    }
    // A PHP generation into a fresh folder; the site's files by path.
    long Generate() {
        HandOverShop(false);
        return web->SaveShop(web->GetShopFolder(GENERATION_PUBLICATION), false, false, -1, -1);
    }
    wxString Site() { return web->GetShopFolder(GENERATION_PUBLICATION) + wxT("/shop_files"); }
    std::set<wxString> Files() {
        std::set<wxString> names;
        for (const auto& file : ReadTree(Site())) names.insert(file.first);
        return names;
    }

    std::unique_ptr<HookedStages> hooked;
};

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// ---- The files and their version line ----------------------------------------

TEST_F(ServerFilesTest, EveryFileInItsPlaceAndTheMadeOnesStamped) {
    Shop();
    CPagesManager::GetInstance()->AddHomePage();
    ASSERT_EQ(0L, Generate()) << LogText();
    const auto tree = ReadTree(Site());
    auto has = [&](const wxString& path) { return tree.count(path) == 1; };

    // Copied from the archive: the pages the customer calls, the add-ons
    // (both PayPal settings are on in the small shop) and the engine.
    for (const wxChar* file :
         {wxT("index.php"), wxT("controller.php"), wxT("cart.php"), wxT("viewcategory.php"), wxT("viewitem.php"),
          wxT("authnetrelay.php"), wxT("category.php"), wxT("checkoutpp.php"), wxT("checkoutpps.php"),
          wxT("checkoutans.php"), wxT("checkoutgc.php"), wxT("tbdata/data/goppwps.inc.php"),
          wxT("tbdata/images/PPLogo.png"), wxT("tbdata/images/authnet_checkout.gif"),
          wxT("tbdata/data/goauthnet.inc.php"), wxT("tbdata/data/resultauthnet.inc.php"), wxT("tbdata/php/shop.php"),
          wxT("tbdata/js/shop.js"), wxT("tbdata/images/Visa.png")}) {
        EXPECT_TRUE(has(file)) << file;
        if (has(file)) {
            EXPECT_FALSE(StartsWith(tree.at(file), kVersionLine)) << file;
        }
    }
    EXPECT_EQ(ReadFile(Site() + wxT("/index.php")),
              [] {
                  size_t size = 0;
                  std::vector<unsigned char> bytes;
                  ReadZipEntry(size, ConfigVLO::GetInstance()->GetDataFilePath(), wxT("Root/index.php"), &bytes);
                  return std::string(bytes.begin(), bytes.end());
              }());

    // The data file, made without a version line.
    ASSERT_TRUE(has(wxT("tbdata/data/data.php")));
    const std::string data = tree.at(wxT("tbdata/data/data.php"));
    EXPECT_TRUE(StartsWith(data, "<?php")) << data.substr(0, 80);
    EXPECT_FALSE(StartsWith(data, kVersionLine));
    EXPECT_NE(std::string::npos, data.find("<shopdoc>"));
    EXPECT_NE(std::string::npos, data.find("Clay pot"));

    // The made PHP files: the version line, then what the transformation wrote.
    const wxChar* stamped[] = {
        wxT("tbdata/data/group.inc.php"), wxT("tbdata/data/product.inc.php"), wxT("tbdata/data/index.inc.php"),
        wxT("tbdata/data/catpage.inc.php"), wxT("tbdata/data/cart.inc.php"), wxT("tbdata/data/cart_pp_1.inc.php"),
        wxT("tbdata/data/cart_pp_2.inc.php"), wxT("tbdata/data/cart_authnet_1.inc.php"),
        wxT("tbdata/data/paymentdetails.inc.php"), wxT("tbdata/data/paymentfinal.inc.php"),
        wxT("home.php"), wxT("tbdata/data/home.inc.php"), wxT("about_us.php"), wxT("tbdata/data/about_us.inc.php"),
        wxT("empty.php"), wxT("tbdata/data/empty.inc.php")};
    for (const wxChar* file : stamped) {
        ASSERT_TRUE(has(file)) << file;
        const std::string& text = tree.at(file);
        EXPECT_TRUE(StartsWith(text, kVersionLine)) << file << ": " << text.substr(0, 60);
        EXPECT_NE(0u, text.compare(kVersionLine.size(), kVersionLine.size(), kVersionLine)) << "stamped twice: " << file;
    }
    // An include carries the whole page stylesheet, its includes taken in.
    const std::string& product = tree.at(wxT("tbdata/data/product.inc.php"));
    EXPECT_NE(std::string::npos, product.find("xsl:stylesheet"));
    EXPECT_EQ(std::string::npos, product.find("xsl:include"));
    // The cart steps carry their step.
    EXPECT_NE(std::string::npos, tree.at(wxT("tbdata/data/cart_pp_1.inc.php")).find("name=\"checkout_step2\" select=\"1\""));
    // A static page's PHP page names its page.
    EXPECT_NE(std::string::npos, tree.at(wxT("about_us.php")).find("'pageID' => 4"));

    // No server language file for an English shop; the converting
    // stylesheets went with the intermediate documents.
    EXPECT_FALSE(has(wxT("tbdata/data/de/language.dat.php")));
    EXPECT_FALSE(wxDirExists(Site() + wxT("/tempXML")));
}

TEST_F(ServerFilesTest, VersionLineGoesFirstAndKeepsTheOtherLineEnds) {
    EXPECT_EQ(wxString(wxT("<?php /** @version $Revision: 2357$ */ ?>")), ServerVersionLine());
    const struct {
        std::string before;
    } cases[] = {{""}, {"a\nb\n"}, {"a\r\nb\rc\n\xc3\xa4"}, {"<?php return;?>\n<x/>"}};
    for (const auto& c : cases) {
        const wxString path = work.File(wxT("stamp.php"));
        ASSERT_TRUE(WriteFile(path, c.before));
        ASSERT_EQ(0L, InsertVersionLine(path, ServerVersionLine()));
        EXPECT_EQ(kVersionLine + c.before, ReadFile(path));
    }
    EXPECT_EQ(long(RESULT_FAILED), InsertVersionLine(work.File(wxT("missing/stamp.php")), ServerVersionLine()));
    EXPECT_TRUE(Logged(wxT("Couldn't open the file with svn line: ") + work.File(wxT("missing/stamp.php"))));
}

// ---- Add-ons by setting, language folders, pages ----------------------------------

TEST_F(ServerFilesTest, PayPalAddOnsFollowTheirSettingsTheOthersAlwaysCome) {
    const struct {
        bool payPal, wps;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    Shop();
    for (const auto& c : cases) {
        ConfigVLO* config = ConfigVLO::GetInstance();
        config->SavePayPalSettings(wxT("owner@example.com"), wxT("secret"), wxT("signature"), c.payPal, 0, -1,
                                   wxEmptyString, false);
        config->SetPayPalWPSSettings(wxT("shop@example.com"), c.wps);
        ASSERT_EQ(0L, Generate()) << LogText();
        const std::set<wxString> files = Files();
        EXPECT_EQ(c.payPal, files.count(wxT("checkoutpp.php")) == 1);
        for (const wxChar* file : {wxT("checkoutpps.php"), wxT("tbdata/data/goppwps.inc.php"), wxT("tbdata/images/PPLogo.png")})
            EXPECT_EQ(c.wps, files.count(file) == 1) << file;
        for (const wxChar* file : {wxT("checkoutans.php"), wxT("checkoutgc.php"), wxT("tbdata/data/goauthnet.inc.php"),
                                   wxT("tbdata/data/resultauthnet.inc.php"), wxT("tbdata/images/authnet_checkout.gif")})
            EXPECT_EQ(1u, files.count(file)) << file;
    }
}

TEST_F(ServerFilesTest, GermanAndSpanishShopsHaveTheirIncludesAndLanguageFileInTheirFolder) {
    const struct {
        const wxChar* language;
        const wxChar* code;
        const wxChar* other;
    } cases[] = {{wxT("German"), wxT("de"), wxT("es")}, {wxT("Spanish"), wxT("es"), wxT("de")}};
    Shop();
    for (const auto& c : cases) {
        Language(c.language);
        ASSERT_EQ(0L, Generate()) << LogText();
        const wxString folder = wxString(wxT("tbdata/data/")) + c.code + wxT("/");
        const std::set<wxString> files = Files();
        for (const wxChar* file : {wxT("language.dat.php"), wxT("index.inc.php"), wxT("product.inc.php"),
                                   wxT("cart.inc.php"), wxT("about_us.inc.php")})
            EXPECT_EQ(1u, files.count(folder + file)) << folder + file;
        EXPECT_EQ(1u, files.count(wxT("tbdata/data/data.php")));
        EXPECT_EQ(1u, files.count(wxT("tbdata/data/goauthnet.inc.php")));
        EXPECT_EQ(0u, files.count(wxT("tbdata/data/index.inc.php")));
        // The folder of the language generated before is gone with the old site.
        EXPECT_FALSE(wxDirExists(Site() + wxT("/tbdata/data/") + c.other));
    }
}

TEST_F(ServerFilesTest, ShopWithoutCartPageHasNoCartOrPaymentIncludes) {
    Shop();
    ASSERT_EQ(0L, CPagesManager::GetInstance()->RemovePage(PAGE_ID_CART));
    ASSERT_EQ(0L, Generate()) << LogText();
    const std::set<wxString> files = Files();
    for (const wxChar* file : {wxT("cart.inc.php"), wxT("cart_pp_1.inc.php"), wxT("cart_pp_2.inc.php"),
                               wxT("cart_authnet_1.inc.php"), wxT("paymentdetails.inc.php"), wxT("paymentfinal.inc.php")})
        EXPECT_EQ(0u, files.count(wxString(wxT("tbdata/data/")) + file)) << file;
    EXPECT_EQ(1u, files.count(wxT("tbdata/data/index.inc.php")));
    EXPECT_EQ(1u, files.count(wxT("cart.php")));  // the engine's page stays
}

TEST_F(ServerFilesTest, MissingStaticPageStylesheetSkipsStaticPagesAndFailsOnTheHomePage) {
    const struct {
        bool homePage;
        long result;
    } cases[] = {{false, 0L}, {true, long(RESULT_FAILED)}};
    Shop();
    for (const auto& c : cases) {
        if (c.homePage) CPagesManager::GetInstance()->AddHomePage();
        hooked->afterStyles = [](const GenerationPaths& p) { wxRemoveFile(p.templatePath + wxT("/staticpage.xslt")); };
        EXPECT_EQ(c.result, Generate());
        const std::set<wxString> files = Files();
        EXPECT_EQ(0u, files.count(wxT("about_us.php")));
        EXPECT_EQ(0u, files.count(wxT("tbdata/data/about_us.inc.php")));
        EXPECT_EQ(1u, files.count(wxT("tbdata/data/product.inc.php")));
        // The other pages are made (the home page comes last in the order).
        EXPECT_EQ(1u, files.count(wxT("tbdata/data/cart.inc.php")));
        EXPECT_EQ(c.homePage, Logged(wxT("Failed when calling GenerateServerFiles()")));
        ClearLog();
    }
}

// ---- A data archive without an entry --------------------------------------------

// A copy of the data folder whose archive lacks one entry.
class BrokenArchiveTest : public ServerFilesTest {
protected:
    void Break(const wxString& missingEntry) {
        const wxString real = DataDir();
        wxDir dir(real);
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
            if (name == wxT("Vostrell.dat")) continue;
            ASSERT_EQ(0, symlink((real + wxT("/") + name).fn_str(), (data.File(name)).fn_str()));
        }
        wxFFileInputStream in(real + wxT("/Vostrell.dat"));
        wxZipInputStream zin(in);
        wxFFileOutputStream out(data.File(wxT("Vostrell.dat")));
        wxZipOutputStream zout(out);
        std::unique_ptr<wxZipEntry> entry;
        while (entry.reset(zin.GetNextEntry()), entry) {
            if (entry->GetName(wxPATH_UNIX) == missingEntry) continue;
            ASSERT_TRUE(zout.CopyEntry(entry.release(), zin));
        }
        ASSERT_TRUE(zout.Close());
        env.reset(new ScopedEnv(wxT("VOSTRELL_DATA_DIR"), data.Path()));
    }
    void TearDown() override {
        env.reset();
        ServerFilesTest::TearDown();
    }
    TempDir data;
    std::unique_ptr<ScopedEnv> env;
};

TEST_F(BrokenArchiveTest, MissingAuthorizeNetIncludeFailsAfterThePicture) {
    Break(wxT("authfiles/goauthnet.inc.php"));
    const wxString base = work.File(wxT("site"));
    const wxString images = base + wxT("/tbdata/images");
    wxFileName::Mkdir(images, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_EQ(long(RESULT_FAILED), web->GenerateAuthNetFiles(base + wxT("/tbdata"), base, images));
    EXPECT_TRUE(wxFileExists(images + wxT("/authnet_checkout.gif")));
    EXPECT_FALSE(wxFileExists(base + wxT("/tbdata/data/resultauthnet.inc.php")));
    EXPECT_FALSE(wxFileExists(base + wxT("/checkoutans.php")));

    Shop();
    EXPECT_EQ(long(RESULT_FAILED), Generate());
    EXPECT_TRUE(Logged(wxT("Failed when calling GenerateAuthNetFiles()")));
    EXPECT_TRUE(wxFileExists(Site() + wxT("/tbdata/images/authnet_checkout.gif")));
    EXPECT_TRUE(wxFileExists(Site() + wxT("/index.php")));
    EXPECT_FALSE(wxFileExists(Site() + wxT("/checkoutgc.php")));
}

TEST_F(BrokenArchiveTest, MissingEngineFileOrLanguageFileNamesIt) {
    const struct {
        const wxChar* entry;
        const wxChar* language;
        const wxChar* trace;
        const wxChar* written;  // a file extracted before the failure
    } cases[] = {
        {wxT("Root/viewitem.php"), wxT("English"), wxT("WebManager::GenerateServerFiles -> Failed decompressing viewitem.php"),
         wxT("viewcategory.php")},
        {wxT("Root/checkoutgc.php"), wxT("English"), wxT("WebManager::GenerateServerFiles -> Failed decompressing checkoutgc.php"),
         wxT("checkoutans.php")},
        {wxT("server_lang/es/language.dat.php"), wxT("Spanish"),
         wxT("WebManager::GenerateServerLangFiles -> Failed decompressing language_es.dat.php"), wxT("checkoutgc.php")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        env.reset();
        for (const wxString& file : {wxString(wxT("Vostrell.dat"))}) wxRemoveFile(data.File(file));
        wxDir dir(data.Path());
        wxString name;
        std::vector<wxString> names;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) names.push_back(name);
        for (const wxString& n : names) wxRemoveFile(data.File(n));
        Break(c.entry);
        Language(c.language);
        if (&c == cases) Shop();
        EXPECT_EQ(long(RESULT_FAILED), Generate());
        EXPECT_TRUE(Logged(c.trace)) << LogText();
        EXPECT_TRUE(wxFileExists(Site() + wxT("/") + c.written));
        ClearLog();
    }
}

}  // namespace

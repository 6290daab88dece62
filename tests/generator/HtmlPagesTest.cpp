// The static HTML shop: the template's files unpacked into the site, the
// page generators made by the meta-stylesheet, the pages written in their
// order with their parameters, what a failing page or an unfinished product
// does, and the shipped theme's pages (valid HTML5, every link and picture a
// file of the site, the texts and prices the shop holds).
#include "GeneratorFixture.h"

#include "foundation/ArchiveHelpers.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"
#include "generator/XSLTTransform.h"
#include "model/Core.h"
#include "model/CategoriesManager.h"
#include "model/LanguageManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"
#include "settings/ConfigVLO.h"

#include <wx/dir.h>
#include <wx/image.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

using namespace vostrell;
using namespace vostrell::test;

namespace {

// One transformation as the generator asked for it.
struct PageCall {
    wxString output;  // file name only
    XsltParameters parameters;
    wxString input;   // file name only
};

wxString NameOf(const wxString& path) { return wxFileName(path).GetFullName(); }

// The real template catalogue and transformer under the generator.
class HtmlFixture : public GeneratorFixture {
protected:
    void ChooseServices(CoreServiceProviders& providers) override {
        providers.styleManager = [] { return StyleManager::GetInstance(); };
        providers.xsltTransform = [] { return CXSLTTransform::GetInstance(); };
    }
    void SetUp() override {
        GeneratorFixture::SetUp();
        if (HasFatalFailure()) return;
        web->SetGenerationStages(nullptr);
        web->SetPageTransform([this](const XsltParameters& parameters, const wxString& xml, const wxString& xsl,
                                     const wxString& output) {
            calls.push_back({NameOf(output), parameters, NameOf(xml)});
            return CXSLTTransform::GetInstance()->Transform(parameters, xml, xsl, output);
        });
        CCore::GetInstance()->SetOwnerQuestions(&questions);
    }
    void TearDown() override {
        if (web) web->SetPageTransform({});
        CCore::GetInstance()->SetOwnerQuestions(nullptr);
        GeneratorFixture::TearDown();
    }

    // The small shop in the given style, handed to the generator for HTML.
    void Shop(const wxString& style = wxT("Meadow")) {
        FillSmallShop();
        SetShopStyle(style);
        HandOverShop(true);
    }
    // The shop generated anew for the preview in the given theme.
    void PreviewIn(const wxString& style) {
        SetShopStyle(style);
        HandOverShop(true);
        ASSERT_EQ(0L, Preview()) << LogText();
    }
    long Preview(int32_t categoryId = -1, int32_t productId = -1) {
        return web->SaveShop(web->GetShopFolder(GENERATION_PREVIEW), true, false, categoryId, productId);
    }
    wxString Site() { return web->GetShopFolder(GENERATION_PREVIEW) + wxT("/shop_files"); }
    std::vector<wxString> Outputs() const {
        std::vector<wxString> names;
        for (const PageCall& call : calls) names.push_back(call.output);
        return names;
    }
    const PageCall* Call(const wxString& output) const {
        for (const PageCall& call : calls)
            if (call.output == output) return &call;
        return nullptr;
    }

    std::vector<PageCall> calls;
    FakeOwnerQuestions questions;
};

// ---- The shipped theme ---------------------------------------------------------

class ShippedThemeTest : public HtmlFixture {};

TEST_F(ShippedThemeTest, WholeShopWritesThePagesInOrderWithTheirParameters) {
    Shop();
    ASSERT_EQ(0L, Preview()) << LogText();
    const std::vector<wxString> expected = {
        // The generators first, made from the template's stylesheets.
        wxT("index.xslt"), wxT("group.xslt"), wxT("product.xslt"), wxT("catpage.xslt"), wxT("staticpage.xslt"),
        wxT("cart.xslt"), wxT("ppdetail.xslt"), wxT("ppfinal.xslt"),
        // Every group of the model in ascending id, each followed by its
        // products: also the unnamed group 30 and the unfinished product 2,
        // which "products.xml" does not hold.
        wxT("group5.html"), wxT("product3.html"), wxT("group10.html"), wxT("product1.html"), wxT("product2.html"),
        wxT("group30.html"), wxT("product4.html"),
        wxT("index.html"), wxT("category.html"), wxT("cart.html"), wxT("ppdetail.html"), wxT("ppfinal.html"),
        // The static pages in page order.
        wxT("about_us.html"), wxT("empty.html")};
    EXPECT_EQ(expected, Outputs());

    const XsltParameters preview = {
        {wxT("preview_msg"), wxT("'This is for previewing only. The shopping cart will not be functional.'")}};
    const struct {
        const wxChar* output;
        const wxChar* input;
        XsltParameters parameters;
    } cases[] = {
        {wxT("index.xslt"), wxT("home.xslt"), preview},
        {wxT("cart.xslt"), wxT("cart.xslt"),
         {{wxT("checkout_step1"), wxT("1")}, {wxT("checkout_step2"), wxT("0")}, {wxT("checkout_step3"), wxT("0")},
          preview.front()}},
        // A group's and a product's page read a copy of "products.xml"
        // with just what they show.
        {wxT("group10.html"), wxT("products-group10.xml"), {{wxT("groupID"), wxT("10")}}},
        {wxT("product1.html"), wxT("products-product1.xml"), {{wxT("groupID"), wxT("10")}, {wxT("productID"), wxT("1")}}},
        {wxT("index.html"), wxT("products.xml"), {{wxT("pageID"), wxT("1")}}},
        {wxT("category.html"), wxT("products.xml"), {{wxT("pageID"), wxT("2")}}},
        {wxT("cart.html"), wxT("products.xml"), {{wxT("pageID"), wxT("3")}, {wxT("checkout_step1"), wxT("1")}}},
        {wxT("ppfinal.html"), wxT("products.xml"), {}},
        {wxT("about_us.html"), wxT("pages.xml"), {{wxT("pageID"), wxT("4")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const PageCall* call = Call(c.output);
        ASSERT_NE(nullptr, call);
        EXPECT_EQ(wxString(c.input), call->input);
        EXPECT_EQ(c.parameters, call->parameters);
    }

    // The progress names every group and product; the documents are gone,
    // the theme's and the archive's files stay in the site.
    EXPECT_NE(frame.pulses.end(), std::find(frame.pulses.begin(), frame.pulses.end(),
                                            wxString(wxT("Generating HTML: Seeds & Bulbs"))));
    EXPECT_NE(frame.pulses.end(), std::find(frame.pulses.begin(), frame.pulses.end(),
                                            wxString(wxT("Generating HTML: Rake"))));
    EXPECT_FALSE(wxDirExists(Site() + wxT("/tempXML")));
    for (const wxChar* file : {wxT("tbdata/template/detail.xslt"), wxT("tbdata/template/layout.xsl"),
                               wxT("tbdata/theme/theme.css"), wxT("tbdata/js/shop.js"), wxT("tbdata/images/Visa.png")})
        EXPECT_TRUE(wxFileExists(Site() + wxT("/") + file)) << file;
}

// The Nu HTML checker, one service for the whole program, finds in every
// site it is given what the HTML parser lets through (an attribute HTML does
// not have), named by its page, and passes the valid page of each site.
TEST(PageCheckerTest, TheNuCheckerReportsEachSitesFaultsByPage) {
    const std::string head = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>T</title>"
                             "<link rel=\"icon\" href=\"icon.png\"></head><body><main>";
    for (const char* fault : {"colour", "shade"}) {
        SCOPED_TRACE(fault);
        TempDir site;
        wxImage(4, 4).SaveFile(site.File(wxT("icon.png")), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(WriteFile(site.File(wxT("good.html")), head + "<p>Fine.</p></main></body></html>"));
        ASSERT_TRUE(WriteFile(site.File(wxT("bad.html")),
                              head + "<p " + fault + "=\"red\">Wrong.</p></main></body></html>"));
        wxArrayString pages;
        pages.Add(wxT("good.html"));
        pages.Add(wxT("bad.html"));
        const wxString report = CheckPages(site.Path(), pages, true);
        wxArrayString lines = wxSplit(report.Strip(wxString::both), wxT('\n'));
        ASSERT_EQ(1u, lines.size()) << report;
        EXPECT_TRUE(lines[0].StartsWith(wxT("bad.html:"))) << report;
        EXPECT_TRUE(lines[0].Contains(wxString::FromUTF8(fault))) << report;
        EXPECT_TRUE(lines[0].Contains(wxT("not allowed"))) << report;
    }
}

TEST_F(ShippedThemeTest, PagesAreValidHtmlAndEveryLinkAndPictureIsAFileOfTheSite) {
    Shop();
    // A product with pictures of every kind an owner brings: the pages must
    // give each one's size as written, and the site hold only files that
    // browsers show well.
    ProductData gallery;
    gallery.mainHeader = wxT("Gallery");
    gallery.mainHeaderIsSet = true;
    gallery.price = gallery.yourPrice = 100;
    gallery.status = PRODUCT_STATUS_POPULATED;
    gallery.flags = PRODUCT_FLAG_UPLOAD | PRODUCT_FLAG_STAR;
    const struct {
        const wxChar* name;
        int width, height;
        wxBitmapType type;
    } pictures[] = {{wxT("photo.jpg"), 4000, 3000, wxBITMAP_TYPE_JPEG}, {wxT("flat.gif"), 120, 80, wxBITMAP_TYPE_GIF},
                    {wxT("plain.bmp"), 300, 200, wxBITMAP_TYPE_BMP}, {wxT("icon.png"), 50, 50, wxBITMAP_TYPE_PNG},
                    {wxT("scan.tif"), 900, 1200, wxBITMAP_TYPE_TIFF}};
    for (size_t i = 0; i < WXSIZEOF(pictures); ++i) {
        gallery.images[i].isSet = true;
        gallery.images[i].originalImagePath =
            DrawPicture(pictures[i].name, pictures[i].width, pictures[i].height, pictures[i].type);
    }
    ASSERT_EQ(0L, CProductManager::GetInstance()->AddProduct(5, 8, gallery));
    HandOverShop(true);
    for (const wxChar* style : {wxT("Meadow"), wxT("Harbour")}) {
    SCOPED_TRACE(style);
    web->GetShop().style = style;
    ASSERT_EQ(0L, Preview()) << LogText();
    EXPECT_TRUE(wxFileExists(Site() + wxT("/tbdata/theme/theme.css")));
    wxArrayString pages;
    wxDir::GetAllFiles(Site(), &pages, wxT("*.html"), wxDIR_FILES);
    ASSERT_EQ(15u, pages.size());
    for (const auto& file : ReadTree(Site() + wxT("/tbdata/images"))) {
        const wxString extension = wxFileName(file.first).GetExt().Lower();
        EXPECT_TRUE(extension == wxT("jpg") || extension == wxT("png") || extension == wxT("gif")) << file.first;
    }
    const std::string product = ReadFile(Site() + wxT("/product8.html"));
    EXPECT_NE(std::string::npos, product.find("width=\"640\" height=\"480\"")) << product;
    for (wxString& page : pages) page = NameOf(page);
    const wxString report = CheckPages(Site(), pages, false);
    EXPECT_TRUE(report.empty()) << report;
    }
}

TEST_F(ShippedThemeTest, PagesShowTheShopsTextsPricesAndChoices) {
    Shop();
    ASSERT_EQ(0L, Preview()) << LogText();
    const std::string product = ReadFile(Site() + wxT("/product1.html"));
    const std::string cart = ReadFile(Site() + wxT("/cart.html"));
    const std::string index = ReadFile(Site() + wxT("/index.html"));
    const std::string group5 = ReadFile(Site() + wxT("/group5.html"));
    const std::string group10 = ReadFile(Site() + wxT("/group10.html"));
    const std::string pot = ReadFile(Site() + wxT("/product3.html"));  // sold one at a time
    const struct {
        const char* page;
        const std::string* html;
        const char* text;
    } cases[] = {
        {"product", &product, "<title>Tom's \"Best\" Tulips &ndash; Tom's Garden &amp; Tools</title>"},
        {"product", &product, "Your Price:"},
        {"product", &product, "$19.94"},
        {"product", &product, "<del>$19.99</del>"},
        {"product", &product, "<option value=\"1\" dir=\"auto\">Yellow &amp; white</option>"},
        {"product", &product, "<option value=\"5\">5</option>"},
        {"product", &product, "src=\"tbdata/images/imageMain_10_1.jpg\""},
        {"product", &product, "href=\"tbdata/images/full1_10_1.png\""},
        {"product", &product, "It's a bulb mix"},
        {"product", &product, "href=\"group10.html\" dir=\"auto\">Seeds &amp; Bulbs</a>"},
        {"cart", &cart, "This is for previewing only. The shopping cart will not be functional."},
        {"cart", &cart, "class=\"current\" aria-current=\"step\">Cart</li>"},
        {"index", &index, "<!DOCTYPE html>"},
        {"index", &index, "<html lang=\"en\">"},
        {"index", &index, "href=\"product1.html\""},
        {"index", &index, "href=\"about_us.html\" dir=\"auto\">About us</a>"},
        {"index", &index, "href=\"http://shop.example/?a=1&amp;b=2\" dir=\"auto\">Home</a>"},
        {"index", &index, "Fresh \"every\" day"},
        {"index", &index, "Copyright &copy; 2026 Tom's Garden &amp; Tools"},
        // A group's page lists its own products, with their prices.
        {"group10", &group10, "<a class=\"card-link\" href=\"product1.html\">"},
        {"group10", &group10, "$19.94"},
        {"group5", &group5, "<a class=\"card-link\" href=\"product3.html\">"},
        // A quantity the customer cannot change reads as text, and the form still sends it.
        {"pot", &pot, "<span class=\"label\">Quantity</span> <span class=\"quantity\">1</span>"},
        {"pot", &pot, "<input type=\"hidden\" name=\"quantity\" value=\"1\">"},
    };
    for (const auto& c : cases) EXPECT_NE(std::string::npos, c.html->find(c.text)) << c.page << ": " << c.text;
    // ... and no other group's.
    EXPECT_EQ(std::string::npos, group5.find("href=\"product1.html\""));
    EXPECT_EQ(std::string::npos, group10.find("href=\"product3.html\""));
    EXPECT_EQ(std::string::npos, pot.find("readonly"));
    EXPECT_EQ(std::string::npos, pot.find("id=\"quantity\""));
    // The cart's message is the preview's alone.
    EXPECT_EQ(std::string::npos, index.find("This is for previewing only"));
}

// A group's or a product's page reads a copy of the catalogue with just
// what it shows: each shipped theme must make the very same page from it as
// from the whole "products.xml".
TEST_F(ShippedThemeTest, GroupAndProductPagesAreThoseOfTheWholeCatalogue) {
    Shop();
    for (const wxChar* style : {wxT("Meadow"), wxT("Harbour")}) {
        SCOPED_TRACE(style);
        web->GetShop().style = style;
        std::map<wxString, std::string> pages[2];
        for (int whole = 0; whole < 2; ++whole) {
            web->SetPageTransform([whole](const XsltParameters& parameters, const wxString& xml, const wxString& xsl,
                                          const wxString& output) {
                const wxFileName input(xml);
                const wxString read = whole && input.GetName().StartsWith(wxT("products-"))
                                          ? input.GetPath() + wxT("/products.xml")
                                          : xml;
                return CXSLTTransform::GetInstance()->Transform(parameters, read, xsl, output);
            });
            ASSERT_EQ(0L, Preview()) << LogText();
            wxArrayString files;
            wxDir::GetAllFiles(Site(), &files, wxT("*.html"), wxDIR_FILES);
            for (const wxString& file : files) pages[whole][NameOf(file)] = ReadFile(file);
        }
        ASSERT_TRUE(pages[0].count(wxT("group10.html")) && pages[0].count(wxT("product1.html")));
        EXPECT_EQ(pages[1].size(), pages[0].size());
        for (const auto& page : pages[0]) EXPECT_EQ(pages[1][page.first], page.second) << page.first;
    }
}

// A category whose last product was taken out still has its page in the
// static shop (every group of the shop gets one): a customer with an old
// link reads there that the category is not available and finds the way
// back, not that the shop has no products. The categories the shop shows
// keep their pages.
TEST_F(ShippedThemeTest, AnEmptiedCategorysPageSaysItIsNotAvailable) {
    ASSERT_TRUE(LoadGardenShop()) << LogText();
    ASSERT_TRUE(EmptyThePotsGroup());
    for (const wxChar* style : {wxT("Meadow"), wxT("Harbour")}) {
        SCOPED_TRACE(style);
        ASSERT_NO_FATAL_FAILURE(PreviewIn(style));
        ASSERT_TRUE(wxFileExists(Site() + wxT("/group3.html")));
        const std::string gone = ReadFile(Site() + wxT("/group3.html"));
        for (const char* text : {"<title>This category is not available. &ndash; Garden Shop</title>",
                                 "<h1 dir=\"auto\">This category is not available.</h1>",
                                 "<a class=\"button\" href=\"index.html\">Continue shopping</a>"})
            EXPECT_NE(std::string::npos, gone.find(text)) << text;
        for (const char* text : {"All products", "There are no products here yet.", "class=\"card\""})
            EXPECT_EQ(std::string::npos, gone.find(text)) << text;
        const std::string plants = ReadFile(Site() + wxT("/group1.html"));
        EXPECT_NE(std::string::npos, plants.find("<h1 dir=\"auto\">Plants</h1>"));
        EXPECT_NE(std::string::npos, plants.find("class=\"card\""));
        EXPECT_EQ(std::string::npos, plants.find("not available"));
        wxArrayString pages;
        pages.Add(Site() + wxT("/group3.html"));
        const wxString report = CheckPages(Site(), pages, false);
        EXPECT_TRUE(report.empty()) << report;
    }
}

TEST_F(ShippedThemeTest, HomePageOfTheShopIsWrittenAsPageZero) {
    Shop();
    web->GetShop().homePageOption = 1;
    ASSERT_EQ(0L, CPagesManager::GetInstance()->OnLoadPage(
                      0, PageData(PAGE_TYPE_HOME, wxT("Welcome"), wxT("home"), wxEmptyString, wxEmptyString,
                                  wxT("<p>Hello <b>there</b></p>"))));
    ASSERT_EQ(0L, Preview()) << LogText();
    const PageCall* call = Call(wxT("home.html"));
    ASSERT_NE(nullptr, call);
    EXPECT_EQ(wxString(wxT("products.xml")), call->input);
    EXPECT_EQ((XsltParameters{{wxT("pageID"), wxT("0")}}), call->parameters);
    // Right after the product pages, before the shop's index.
    const std::vector<wxString> outputs = Outputs();
    const auto home = std::find(outputs.begin(), outputs.end(), wxString(wxT("home.html")));
    ASSERT_NE(outputs.end(), home);
    EXPECT_EQ(wxString(wxT("product4.html")), *(home - 1));
    EXPECT_EQ(wxString(wxT("index.html")), *(home + 1));
    const std::string html = ReadFile(Site() + wxT("/home.html"));
    EXPECT_NE(std::string::npos, html.find("<p>Hello <b>there</b></p>"));
    EXPECT_NE(std::string::npos, html.find("href=\"home.html\" dir=\"auto\" aria-current=\"page\">Home</a>"));
}

TEST_F(ShippedThemeTest, OneProductPageAlone) {
    Shop();
    ASSERT_EQ(0L, Preview(30, 4)) << LogText();
    EXPECT_EQ(wxString(wxT("product4.html")), Outputs().back());
    EXPECT_EQ((XsltParameters{{wxT("groupID"), wxT("30")}, {wxT("productID"), wxT("4")}}), calls.back().parameters);
    EXPECT_EQ(9u, calls.size());  // the eight generators and the page
    wxArrayString pages;
    wxDir::GetAllFiles(Site(), &pages, wxT("*.html"), wxDIR_FILES);
    EXPECT_EQ(1u, pages.size());
}

TEST_F(ShippedThemeTest, UnfinishedOrUnknownProductWritesNoPage) {
    Shop();
    const GenerationPaths paths = [&] {
        GenerationPaths p;
        web->GeneratePaths(web->GetShopFolder(GENERATION_PREVIEW), true, false, p);
        return p;
    }();
    ASSERT_EQ(0L, web->SaveStyles(paths.templatePath, paths.basePath)) << LogText();
    ASSERT_EQ(0L, web->SaveProducts(paths.tempXMLPath, paths.imagesPath, paths.basePath, true, -1, -1));
    ASSERT_EQ(0L, web->SaveShopFile(paths.tempXMLPath, paths.imagesPath, paths.basePath, true));
    ASSERT_EQ(0L, web->SaveCategories(paths.tempXMLPath + wxT("/groups.xml")));
    ASSERT_EQ(0L, web->SavePages(paths.tempXMLPath + wxT("/pages.xml"), true));

    // Product 2 is only partly filled in: a warning, result 1, no page.
    ProductStore all;
    CProductManager::GetInstance()->GetAllProducts(all);
    ASSERT_EQ(int32_t(PRODUCT_STATUS_SEMIPOPULATED), all[10][2].previousStatus);
    EXPECT_EQ(1L, web->GenerateHTMLProductFile(paths.tempXMLPath, paths.basePath, paths.dataRootPath,
                                               paths.templatePath, 10, 2));
    ASSERT_EQ(1u, questions.requests.size());
    const WarningRequest& warning = questions.requests.front();
    EXPECT_EQ(wxString(wxT("Warning")), warning.caption);
    EXPECT_EQ(wxString(wxT("\nProduct is not fully defined. Please check it has the name and price defined.")),
              warning.message);
    EXPECT_EQ(wxString(wxT("OK")), warning.yesLabel);
    EXPECT_FALSE(warning.showNo);
    EXPECT_FALSE(wxFileExists(paths.basePath + wxT("/product2.html")));

    const struct {
        int32_t group, product;
        const wxChar* trace;
    } missing[] = {{99, 1, wxT("Couldn't find category for preview ")}, {10, 99, wxT("Couldn't find product for preview")}};
    for (const auto& m : missing) {
        SCOPED_TRACE(m.trace);
        EXPECT_EQ(-14997L, web->GenerateHTMLProductFile(paths.tempXMLPath, paths.basePath, paths.dataRootPath,
                                                        paths.templatePath, m.group, m.product));
        EXPECT_TRUE(Logged(m.trace));
    }
    EXPECT_EQ(1u, questions.requests.size());

    // Through the pipeline the warning fails the preview.
    EXPECT_EQ(-14999L, Preview(10, 2));
    EXPECT_TRUE(Logged(wxT("Failed when calling GenerateHTMLProductFiles()")));
}

// The meta-stylesheet of the data archive, on its own: includes are taken
// in, the preview message becomes the text it was (quotes and all), the
// checkout steps become numbers, and parameters not passed keep the
// template's defaults.
// A short description never typed holds the editor's placeholder in the
// model (and in the project file); the shop shows nothing for it, as pages
// and as the live shop's data, while a typed one is shown.
TEST_F(ShippedThemeTest, AShortDescriptionNeverTypedIsNotPublished) {
    Shop();
    ProductData can;
    can.mainHeader = wxT("Watering can");
    can.mainHeaderIsSet = true;
    can.secondaryHeader = wxT("Short Description");
    can.secondaryHeaderIsSet = false;
    can.price = can.yourPrice = 1250;
    can.priceIsSet = true;
    can.status = PRODUCT_STATUS_POPULATED;
    can.flags = PRODUCT_FLAG_UPLOAD | PRODUCT_FLAG_STAR;
    ASSERT_EQ(0L, CProductManager::GetInstance()->AddProduct(5, 8, can));
    HandOverShop(true);
    ASSERT_EQ(0L, Preview()) << LogText();
    const std::map<wxString, std::string> site = ReadTree(Site());
    ASSERT_TRUE(site.count(wxT("product8.html")));
    EXPECT_NE(std::string::npos, site.at(wxT("product8.html")).find("Watering can"));
    EXPECT_NE(std::string::npos, site.at(wxT("product3.html")).find(">Short<"));
    for (const auto& file : site) EXPECT_EQ(std::string::npos, file.second.find("Short Description")) << file.first;

    CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &frame);
    HandOverShop(false);
    const wxString server = web->GetShopFolder(GENERATION_PUBLICATION);
    ASSERT_EQ(0L, web->SaveShop(server, false, false, -1, -1)) << LogText();
    const std::map<wxString, std::string> live = ReadTree(server + wxT("/shop_files"));
    bool named = false;
    for (const auto& file : live) {
        EXPECT_EQ(std::string::npos, file.second.find("Short Description")) << file.first;
        named = named || file.second.find("Watering can") != std::string::npos;
    }
    EXPECT_TRUE(named) << "the product is in the live shop's data";
}

// A page's text with its numbered character references ("&#127797;") read.
wxString WithReferencesRead(const std::string& html) {
    const wxString text = wxString::FromUTF8(html.data(), html.size());
    wxString read;
    size_t from = 0;
    for (size_t at = text.find(wxT("&#")); at != wxString::npos; at = text.find(wxT("&#"), from)) {
        const size_t end = text.find(wxT(';'), at);
        unsigned long code = 0;
        if (end == wxString::npos || !text.substr(at + 2, end - at - 2).ToULong(&code)) break;
        read += text.substr(from, at - from) + wxUniChar(static_cast<wxUint32>(code));
        from = end + 1;
    }
    return read + text.substr(from);
}

// A page's text with its character references read: the numbered ones and
// those an HTML serializer names ("&nbsp;", "&euro;").
wxString PageText(const std::string& html) {
    wxString text = WithReferencesRead(html);
    const struct {
        const wxChar* name;
        wxUint32 code;
    } named[] = {{wxT("&nbsp;"), 0xA0}, {wxT("&euro;"), 0x20AC}, {wxT("&pound;"), 0xA3}, {wxT("&yen;"), 0xA5}};
    for (const auto& n : named) text.Replace(n.name, wxString(wxUniChar(n.code)));
    return text;
}

// The static pages (the preview, an HTML export) show prices with the
// currency's symbol, as the program's window does: a sign at the number, a
// word apart from it. The live shop's data keeps the code, which its
// payment providers take and its pages show.
TEST_F(ShippedThemeTest, StaticPagesShowTheCurrencysSymbol) {
    const struct {
        const wxChar* code;
        const char* price;  // UTF-8, as the product page shows it
    } cases[] = {
        {wxT("USD"), "$19.94"},
        {wxT("EUR"), "\xE2\x82\xAC" "19.94"},
        {wxT("GBP"), "\xC2\xA3" "19.94"},
        {wxT("CHF"), "CHF\xC2\xA0" "19.94"},
        {wxT("PLN"), "z\xC5\x82\xC2\xA0" "19.94"},
        {wxT("CAD"), "$C\xC2\xA0" "19.94"},
    };
    CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &frame);
    Shop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        int currency = -1;
        for (int i = 0; i < 100 && currency < 0; ++i)
            if (GetCurrencyCode(i) == c.code) currency = i;
        ASSERT_GE(currency, 0);
        web->GetShop().currency = currency;
        ASSERT_EQ(0L, Preview()) << LogText();
        const wxString price = wxString::FromUTF8(c.price);
        for (const wxChar* page : {wxT("product1.html"), wxT("group10.html"), wxT("index.html")}) {
            const wxString html = PageText(ReadFile(Site() + wxT("/") + page));
            EXPECT_TRUE(html.Contains(price)) << page << ": " << html.Mid(html.Find(wxT("19.94")) - 20, 40);
            if (GetCurrencySymbol(currency) != c.code) {
                EXPECT_FALSE(html.Contains(c.code)) << page;
            }
        }
        // The live shop names the currency by its code.
        web->GetShop().outputMode = wxT("php");
        const wxString server = work.File(wxT("server"));
        ASSERT_EQ(0L, web->SaveShop(server, false, false, -1, -1)) << LogText();
        const std::string data = ReadFile(server + wxT("/shop_files/tbdata/data/data.php"));
        EXPECT_NE(std::string::npos, data.find("<currency>" + std::string(wxString(c.code).utf8_str()) + "</currency>"));
        web->GetShop().outputMode = wxT("html");
    }
}

// Characters beyond the first Unicode plane (emoji) are whole characters of
// the owner's texts: a save and a load give them back as typed, and the
// preview and the live shop's data carry them.
TEST_F(ShippedThemeTest, EmojiSurviveSaveLoadAndGeneration) {
    Shop();
    const wxString cactus = wxString::FromUTF8("\xF0\x9F\x8C\xB5");  // U+1F335
    const wxString title = wxT("Maceta ") + cactus + wxT(" fin");
    CategoryData group;
    group.label = wxT("Macetas ") + cactus;
    group.labelIsSet = true;
    group.upload = true;
    group.metaKeywords = wxT("macetas ") + cactus;
    ASSERT_EQ(0L, CCategoriesManager::GetInstance()->OnLoadCategory(40, group));
    ProductData pot;
    pot.mainHeader = title;
    pot.mainHeaderIsSet = true;
    pot.secondaryHeader = cactus + wxT(" corta");
    pot.secondaryHeaderIsSet = true;
    pot.fullDescription = wxT("<p>Larga ") + cactus + wxT("</p>");
    pot.metaKeywords = wxT("cactus ") + cactus;
    pot.price = pot.yourPrice = 995;
    pot.priceIsSet = true;
    pot.status = PRODUCT_STATUS_POPULATED;
    pot.flags = PRODUCT_FLAG_UPLOAD;
    ASSERT_EQ(0L, CProductManager::GetInstance()->AddProduct(40, 8, pot));
    const PageData page(PAGE_TYPE_STATICPAGE, wxT("Cactus ") + cactus, wxT("cactus"), wxEmptyString,
                        wxEmptyString, wxT("<p>P\u00e1gina ") + cactus + wxT("</p>"));
    ASSERT_EQ(0L, CPagesManager::GetInstance()->OnLoadPage(6, page));

    const wxString project = work.File(wxT("emoji.vlo"));
    ASSERT_EQ(0L, ProjectManager::GetInstance()->SaveProject(project)) << LogText();
    ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(project)) << LogText();
    ProductData loaded;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(40, 8, loaded), 0L);
    EXPECT_EQ(pot.mainHeader, loaded.mainHeader);
    EXPECT_EQ(pot.secondaryHeader, loaded.secondaryHeader);
    EXPECT_EQ(pot.fullDescription, loaded.fullDescription);
    EXPECT_EQ(pot.metaKeywords, loaded.metaKeywords);
    CategoryData loadedGroup;
    ASSERT_GE(CCategoriesManager::GetInstance()->GetCategory(40, loadedGroup), 0L);
    EXPECT_EQ(group.label, loadedGroup.label);
    EXPECT_EQ(group.metaKeywords, loadedGroup.metaKeywords);
    PagesOrder pages;
    CPagesManager::GetInstance()->GetOrderedPages(pages);
    bool pageFound = false;
    for (const auto& entry : pages) {
        PageData stored(PAGE_TYPE_STATICPAGE, wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                        wxEmptyString);
        ASSERT_GE(CPagesManager::GetInstance()->GetPageById(entry.second, stored), 0L);
        if (stored.fileName != wxT("cactus")) continue;
        pageFound = true;
        EXPECT_EQ(page.name, stored.name);
        EXPECT_EQ(page.content, stored.content);
    }
    EXPECT_TRUE(pageFound);

    // The pages as a browser reads them: the HTML writer gives characters
    // beyond ASCII as numbered references, in attributes too.
    HandOverShop(true);
    ASSERT_EQ(0L, Preview()) << LogText();
    const std::map<wxString, std::string> site = ReadTree(Site());
    ASSERT_TRUE(site.count(wxT("product8.html")) && site.count(wxT("group40.html")) && site.count(wxT("cactus.html")));
    const wxString product = WithReferencesRead(site.at(wxT("product8.html")));
    const wxString expected[] = {wxT("<h1 dir=\"auto\">") + title + wxT("</h1>"),
                                 wxT("alt=\"") + title + wxT("\""),
                                 wxT("content=\"") + pot.secondaryHeader + wxT("\""),
                                 wxT("content=\"") + pot.metaKeywords + wxT("\""),
                                 wxT("<p>Larga ") + cactus + wxT("</p>")};
    for (const wxString& text : expected) EXPECT_TRUE(product.Contains(text)) << text.utf8_str().data();
    const wxString groupPage = WithReferencesRead(site.at(wxT("group40.html")));

    CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &frame);
    HandOverShop(false);
    const wxString server = web->GetShopFolder(GENERATION_PUBLICATION);
    ASSERT_EQ(0L, web->SaveShop(server, false, false, -1, -1)) << LogText();
    bool named = false;
    for (const auto& file : ReadTree(server + wxT("/shop_files")))
        named = named || file.second.find(title.utf8_str().data()) != std::string::npos;
    EXPECT_TRUE(named) << "the title is in the live shop's data";
}

// Texts the owner typed keep their own direction on the pages: a title with
// right-to-left words, or one that starts with them, is set apart from the
// page's text so that neither reorders the other.
TEST_F(ShippedThemeTest, TypedTitlesAndTextsKeepTheirOwnDirection) {
    Shop();
    const wxString hebrew = wxString::FromUTF8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");  // "shalom"
    CategoryData group;
    group.label = hebrew + wxT(" 2");
    group.labelIsSet = true;
    group.upload = true;
    ASSERT_EQ(0L, CCategoriesManager::GetInstance()->OnLoadCategory(41, group));
    ProductData cup;
    cup.mainHeader = wxString::FromUTF8("Taza \xC2\xAB") + hebrew + wxString::FromUTF8("\xC2\xBB 350 ml");
    cup.mainHeaderIsSet = true;
    cup.secondaryHeader = hebrew + wxT(" 350 ml");
    cup.secondaryHeaderIsSet = true;
    cup.price = cup.yourPrice = 995;
    cup.priceIsSet = true;
    cup.status = PRODUCT_STATUS_POPULATED;
    cup.flags = PRODUCT_FLAG_UPLOAD;
    ASSERT_EQ(0L, CProductManager::GetInstance()->AddProduct(41, 9, cup));

    HandOverShop(true);
    ASSERT_EQ(0L, Preview()) << LogText();
    const std::map<wxString, std::string> site = ReadTree(Site());
    ASSERT_TRUE(site.count(wxT("product9.html")) && site.count(wxT("group41.html")));
    const wxString product = WithReferencesRead(site.at(wxT("product9.html")));
    const wxString groupPage = WithReferencesRead(site.at(wxT("group41.html")));
    const wxString isolatedTitle = wxString::FromUTF8("Taza \xC2\xAB\xE2\x81\xA8") + hebrew +
                                   wxString::FromUTF8("\xE2\x81\xA9\xC2\xBB 350 ml");
    ASSERT_EQ(isolatedTitle, IsolateRightToLeftRuns(cup.mainHeader));
    const struct {
        const wxString& page;
        wxString text;
    } expected[] = {
        // The Hebrew word of a title that starts in Latin is set apart from
        // the number after it.
        {product, wxT("<h1 dir=\"auto\">") + isolatedTitle + wxT("</h1>")},
        {product, wxT("<p class=\"lead\" dir=\"auto\">") + cup.secondaryHeader + wxT("</p>")},
        {product, wxT("dir=\"auto\">") + group.label + wxT("</a>")},
        {groupPage, wxT("<h1 dir=\"auto\">") + group.label + wxT("</h1>")},
        {groupPage, wxT("<span class=\"card-title\" dir=\"auto\">") + isolatedTitle + wxT("</span>")},
        {groupPage, wxT("<p class=\"card-text\" dir=\"auto\">") + cup.secondaryHeader + wxT("</p>")},
        // Texts the owner typed: the title stays as typed where it is no
        // element's text.
        {product, wxT("alt=\"") + cup.mainHeader + wxT("\"")},
    };
    // The HTML writer may give the guillemets by their names.
    auto named = [](wxString text) {
        text.Replace(wxString::FromUTF8("\xC2\xAB"), wxT("&laquo;"));
        text.Replace(wxString::FromUTF8("\xC2\xBB"), wxT("&raquo;"));
        return text;
    };
    for (const auto& e : expected)
        EXPECT_TRUE(e.page.Contains(e.text) || e.page.Contains(named(e.text))) << e.text.utf8_string();
}

// A second preview takes over the pictures of the first where the owner's
// file did not change and makes the others; the site is byte for byte the
// one a fresh generation makes.
TEST_F(ShippedThemeTest, ASecondPreviewRemakesOnlyTheChangedPictures) {
    Shop();
    ProductData can;
    can.mainHeader = wxT("Watering can");
    can.mainHeaderIsSet = true;
    can.secondaryHeaderIsSet = true;
    can.secondaryHeader = wxT("Galvanised");
    can.price = can.yourPrice = 1250;
    can.priceIsSet = true;
    can.status = PRODUCT_STATUS_POPULATED;
    can.flags = PRODUCT_FLAG_UPLOAD;
    can.images[0].isSet = true;
    can.images[0].originalImagePath = DrawPicture(wxT("can.jpg"), 1600, 1200, wxBITMAP_TYPE_JPEG, 90, 90, 90);
    can.images[1].isSet = true;
    can.images[1].originalImagePath = DrawPicture(wxT("handle.jpeg"), 700, 2100, wxBITMAP_TYPE_JPEG, 10, 200, 10);
    ASSERT_EQ(0L, CProductManager::GetInstance()->AddProduct(5, 8, can));
    HandOverShop(true);

    ASSERT_EQ(0L, Preview()) << LogText();
    // The tulips' two, the pot's, the can's two, and the placeholder of the
    // product without a picture, which is copied anew every time.
    const size_t first = web->PicturesMadeLastTime();
    EXPECT_EQ(6u, first);
    const std::map<wxString, std::string> before = ReadTree(Site());

    ASSERT_EQ(0L, Preview()) << LogText();
    EXPECT_EQ(1u, web->PicturesMadeLastTime());
    EXPECT_TRUE(before == ReadTree(Site()));

    // One file changed (same name, same size of picture): only its picture
    // is made again.
    DrawPicture(wxT("handle.jpeg"), 700, 2100, wxBITMAP_TYPE_JPEG, 200, 10, 10);
    ASSERT_EQ(0L, Preview()) << LogText();
    EXPECT_EQ(2u, web->PicturesMadeLastTime());
    const std::map<wxString, std::string> second = ReadTree(Site());
    EXPECT_NE(before.at(wxT("tbdata/images/full1_5_8.jpeg")), second.at(wxT("tbdata/images/full1_5_8.jpeg")));

    web->ForgetMadePictures();
    ASSERT_EQ(0L, Preview()) << LogText();
    EXPECT_EQ(first, web->PicturesMadeLastTime());
    const std::map<wxString, std::string> fresh = ReadTree(Site());
    ASSERT_EQ(fresh.size(), second.size());
    for (const auto& file : fresh) {
        ASSERT_TRUE(second.count(file.first)) << file.first;
        EXPECT_TRUE(second.at(file.first) == file.second) << file.first << " differs";
    }
    EXPECT_FALSE(wxDirExists(web->GetShopFolder(GENERATION_PREVIEW) + wxT("/kept-pictures")));
}

// Large JPEG photos are scaled while they are decoded; what comes out has
// the names and sizes of the toolkit's way and shows the same picture.
TEST_F(ShippedThemeTest, LargePhotosMadeFastMatchTheToolkitsWay) {
    const struct {
        const wxChar* source;
        int width, height;
    } cases[] = {{wxT("wide.JPG"), 641, 100}, {wxT("photo.jpg"), 1600, 1200}, {wxT("tall.jpeg"), 700, 2100},
                 {wxT("huge.jpg"), 4000, 3000}, {wxT("odd.jpg"), 1001, 999}};
    Shop();
    ProductData product;
    product.mainHeader = wxT("Photos");
    product.mainHeaderIsSet = true;
    product.price = product.yourPrice = 100;
    product.priceIsSet = true;
    product.status = PRODUCT_STATUS_POPULATED;
    product.flags = PRODUCT_FLAG_UPLOAD;
    for (int k = 0; k < PRODUCT_IMAGE_SLOTS; ++k) {
        // A picture with detail: stripes and a gradient, so that scaling
        // errors show.
        wxImage drawn(cases[k].width, cases[k].height);
        for (int y = 0; y < drawn.GetHeight(); ++y)
            for (int x = 0; x < drawn.GetWidth(); ++x)
                drawn.SetRGB(x, y, (x / 16) % 2 ? 230 : 20, (255 * y) / drawn.GetHeight(), (x * 3 + y) & 0xff);
        const wxString path = pictures + wxT("/") + cases[k].source;
        ASSERT_TRUE(drawn.SaveFile(path, wxBITMAP_TYPE_JPEG));
        product.images[k].isSet = true;
        product.images[k].originalImagePath = path;
    }
    ASSERT_EQ(0L, CProductManager::GetInstance()->AddProduct(5, 8, product));
    HandOverShop(true);
    ASSERT_EQ(0L, Preview()) << LogText();
    const wxString images = Site() + wxT("/tbdata/images");

    const wxString out = work.File(wxT("toolkit"));
    wxMkdir(out);
    for (int k = 0; k < PRODUCT_IMAGE_SLOTS; ++k) {
        SCOPED_TRACE(cases[k].source);
        const wxString source = pictures + wxT("/") + cases[k].source;
        wxString name = (k == 0 ? wxString(wxT("/imageMain_5_8.")) : wxString::Format(wxT("/full%d_5_8."), k)) +
                        wxFileName(source).GetExt();
        wxString thumbnail = k == 0 ? wxString(wxT("/smallMain_5_8")) : wxString::Format(wxT("/small%d_5_8"), k);
        wxImage image(source);
        ASSERT_EQ(0L, web->SaveBitmap(name, image, source, out, thumbnail, wxSize(240, 240)));
        for (const wxString& file : {name, thumbnail}) {
            wxImage fast, toolkit;
            ASSERT_TRUE(fast.LoadFile(images + file, wxBITMAP_TYPE_JPEG)) << file;
            ASSERT_TRUE(toolkit.LoadFile(out + file, wxBITMAP_TYPE_JPEG)) << file;
            ASSERT_EQ(toolkit.GetSize(), fast.GetSize()) << file;
            double difference = 0;
            const size_t bytes = size_t(fast.GetWidth()) * fast.GetHeight() * 3;
            for (size_t i = 0; i < bytes; ++i) difference += std::abs(int(fast.GetData()[i]) - int(toolkit.GetData()[i]));
            // Both are JPEG files of sharp stripes (a few levels of noise
            // each); a shifted, mirrored or mixed-up picture differs by tens.
            EXPECT_LT(difference / bytes, 10.0) << file;
        }
    }
}

TEST_F(ShippedThemeTest, MetaStylesheetBakesInTheValuesAndTheIncludes) {
    TempDir dir;
    ASSERT_TRUE(ExtractZipFolder(ConfigVLO::GetInstance()->GetDataFilePath(), wxT("TemplateGen"), dir.Path(), true));
    const wxString reader = dir.File(wxT("TemplateGen/xsltReader.xslt"));
    ASSERT_TRUE(wxMkdir(dir.File(wxT("template"))));
    ASSERT_TRUE(WriteFile(dir.File(wxT("template/part.xsl")),
                          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          "<xsl:param name=\"preview_msg\" select=\"'none'\"/>"
                          "<xsl:template name=\"part\">[<xsl:value-of select=\"$preview_msg\"/>]</xsl:template>"
                          "</xsl:stylesheet>"));
    ASSERT_TRUE(WriteFile(dir.File(wxT("template/page.xslt")),
                          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          "<xsl:include href=\"part.xsl\"/><xsl:output method=\"text\"/>"
                          "<xsl:param name=\"checkout_step1\" select=\"7\"/>"
                          "<xsl:param name=\"checkout_step2\" select=\"7\"/>"
                          "<xsl:param name=\"pageID\" select=\"-1\"/>"
                          "<xsl:template match=\"/\"><xsl:call-template name=\"part\"/>"
                          "<xsl:value-of select=\"$checkout_step1 + $checkout_step2\"/>:<xsl:value-of select=\"$pageID\"/>"
                          "</xsl:template></xsl:stylesheet>"));
    ASSERT_TRUE(WriteFile(dir.File(wxT("in.xml")), "<root/>"));
    CXSLTTransform* xslt = CXSLTTransform::GetInstance();
    const wxString generator = dir.File(wxT("generator.xslt"));
    const wxString message = wxT("Nur zur Vorschau: der \"Warenkorb\" geht nicht, it's a preview");
    ASSERT_EQ(0, xslt->Transform({{wxT("checkout_step1"), wxT("1")}, {wxT("preview_msg"), XPathStringLiteral(message)}},
                                 dir.File(wxT("template/page.xslt")), reader, generator))
        << xslt->GetLastError();
    const wxString out = dir.File(wxT("out.txt"));
    ASSERT_EQ(0, xslt->Transform({{wxT("pageID"), wxT("3")}}, dir.File(wxT("in.xml")), generator, out))
        << xslt->GetLastError();
    EXPECT_EQ("[" + std::string(message.utf8_str()) + "]8:3", ReadFile(out));
}

// ---- Templates made by the tests ----------------------------------------------------

// A data folder of its own: the real data archive and a templates folder
// holding the archives a test writes.
class TestThemeTest : public HtmlFixture {
protected:
    TestThemeTest() {
        realData = DataDir().empty() ? platform::DataDir() : DataDir();
        const wxString& real = realData;
        // Everything but the templates: the data archive, the location lists.
        wxCopyFile(real + wxT("/Vostrell.dat"), data.File(wxT("Vostrell.dat")));
        for (const wxChar* folder : {wxT("locations"), wxT("Languages")}) {
            wxMkdir(data.File(folder));
            wxArrayString files;
            wxDir::GetAllFiles(real + wxT("/") + folder, &files, wxEmptyString, wxDIR_FILES);
            for (const wxString& file : files) wxCopyFile(file, data.File(folder) + wxT("/") + NameOf(file));
        }
        wxMkdir(data.File(wxT("themes")));
        // Every style needs a valid archive at start-up.
        WriteTheme(wxT("plain.vlt"), wxT("Plain"), {});
        m_dataEnv.reset(new ScopedEnv(wxT("VOSTRELL_DATA_DIR"), data.Path()));
    }

    // A template whose eight stylesheets each write the page's kind and
    // ids; entries replaces or adds archive entries (an empty text drops
    // the entry), descriptorChanges replaces descriptor lines.
    void WriteTheme(const wxString& fileName, const wxString& name,
                    std::map<std::string, std::string> entries,
                    const std::map<std::string, std::string>& descriptorLines = {}) {
        std::map<std::string, std::string> lines = {
            {"group", "x/group.xslt"},      {"detail", "x/detail.xslt"}, {"home", "x/home.xslt"},
            {"categorypage", "x/cat.xslt"}, {"cart", "x/cart.xslt"},     {"staticpage", "x/static.xslt"},
            {"ppfinal", "x/ppfinal.xslt"},  {"ppdetail", "x/ppdetail.xslt"}, {"relatedzip", "rel"}};
        for (const auto& change : descriptorLines) lines[change.first] = change.second;
        std::string descriptor = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><application><name>Vostrell</name>"
                                 "<version>1.5</version></application><basestyle><name>" +
                                 std::string(name.utf8_str()) + "</name><basename>B</basename>";
        for (const auto& line : lines)
            if (!line.second.empty()) descriptor += "<" + line.first + ">" + line.second + "</" + line.first + ">";
        descriptor += "</basestyle></root>";
        std::map<std::string, std::string> files = {{"descriptor.xml", descriptor},
                                                    {"rel/css/shop.css", "body{}"},
                                                    {"rel/img/a.png", "png"}};
        for (const char* entry : {"x/group.xslt", "x/detail.xslt", "x/home.xslt", "x/cat.xslt", "x/cart.xslt",
                                  "x/static.xslt", "x/ppfinal.xslt", "x/ppdetail.xslt"})
            files[entry] = Echo(entry);
        for (const auto& entry : entries) {
            if (entry.second.empty())
                files.erase(entry.first);
            else
                files[entry.first] = entry.second;
        }
        wxFFileOutputStream file(data.File(wxT("themes/")) + fileName);
        wxZipOutputStream zip(file);
        for (const auto& f : files) {
            zip.PutNextEntry(wxString::FromUTF8(f.first.c_str()));
            zip.Write(f.second.data(), f.second.size());
        }
        zip.Close();
        file.Close();
    }

    static std::string Echo(const std::string& kind, const std::string& extra = std::string()) {
        return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
               "<xsl:output method=\"text\"/><xsl:param name=\"groupID\"/><xsl:param name=\"productID\"/>"
               "<xsl:param name=\"pageID\"/><xsl:template match=\"/\">" + extra + kind +
               " g=<xsl:value-of select=\"$groupID\"/> p=<xsl:value-of select=\"$productID\"/>"
               " page=<xsl:value-of select=\"$pageID\"/></xsl:template></xsl:stylesheet>";
    }

    TempDir data;
    wxString realData;  // the build's data folder

private:
    std::unique_ptr<ScopedEnv> m_dataEnv;
};

TEST_F(TestThemeTest, TemplateFilesLandInTheSiteByTheirOwnNames) {
    Shop(wxT("Plain"));
    ASSERT_EQ(0L, Preview()) << LogText();
    for (const wxChar* file : {wxT("tbdata/template/group.xslt"), wxT("tbdata/template/cat.xslt"),
                               wxT("tbdata/template/ppdetail.xslt"), wxT("css/shop.css"), wxT("img/a.png")})
        EXPECT_TRUE(wxFileExists(Site() + wxT("/") + file)) << file;
    EXPECT_FALSE(wxFileExists(Site() + wxT("/descriptor.xml")));
    EXPECT_EQ("x/group.xslt g=10 p= page=", ReadFile(Site() + wxT("/group10.html")));
    EXPECT_EQ("x/detail.xslt g=10 p=1 page=", ReadFile(Site() + wxT("/product1.html")));
    EXPECT_EQ("x/static.xslt g= p= page=4", ReadFile(Site() + wxT("/about_us.html")));
}

// A theme whose product page lists every product (a menu of the catalogue,
// related products) gets the whole catalogue on every page; only a theme
// whose descriptor says its pages show their own products alone gets the
// cut copies.
TEST_F(TestThemeTest, ProductPagesSeeTheWholeCatalogueUnlessTheThemeSaysOtherwise) {
    const std::string menu = "<xsl:for-each select=\"/root/product\">[<xsl:value-of select=\"internal/id\"/>]"
                             "</xsl:for-each> ";
    const std::map<std::string, std::string> pages = {{"x/detail.xslt", Echo("detail", menu)},
                                                      {"x/group.xslt", Echo("group", menu)}};
    WriteTheme(wxT("menu.vlt"), wxT("Menu"), pages);
    WriteTheme(wxT("cut.vlt"), wxT("Cut"), pages, {{"pageinputs", "cut"}});
    const struct {
        const wxChar* style;
        const char* product1;
        const char* group10;
    } cases[] = {
        {wxT("Menu"), "[1][3][4] detail g=10 p=1 page=", "[1][3][4] group g=10 p= page="},
        {wxT("Cut"), "[1] detail g=10 p=1 page=", "[1] group g=10 p= page="},
    };
    Shop(wxT("Menu"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        web->GetShop().style = c.style;
        ASSERT_EQ(0L, Preview()) << LogText();
        EXPECT_EQ(c.product1, ReadFile(Site() + wxT("/product1.html")));
        EXPECT_EQ(c.group10, ReadFile(Site() + wxT("/group10.html")));
    }
}

TEST_F(TestThemeTest, AFailingGroupPageStopsTheGenerationWithTheComposedError) {
    WriteTheme(wxT("broken.vlt"), wxT("Broken"),
               {{"x/group.xslt", Echo("group", "<xsl:if test=\"$groupID = 10\"><xsl:message terminate=\"yes\">"
                                               "group ten refused</xsl:message></xsl:if>")}},
               {{"pageinputs", "cut"}});
    Shop(wxT("Broken"));
    EXPECT_EQ(-14999L, Preview());
    // Written up to the failing page, nothing after it.
    const std::vector<wxString> outputs = Outputs();
    ASSERT_GT(outputs.size(), 8u);
    const std::vector<wxString> pages(outputs.begin() + 8, outputs.end());
    EXPECT_EQ((std::vector<wxString>{wxT("group5.html"), wxT("product3.html"), wxT("group10.html")}), pages);
    EXPECT_TRUE(wxFileExists(Site() + wxT("/product3.html")));
    for (const wxChar* file : {wxT("group30.html"), wxT("index.html"), wxT("about_us.html")})
        EXPECT_FALSE(wxFileExists(Site() + wxT("/") + file)) << file;
    const wxString error = CXSLTTransform::GetInstance()->GetLastError();
    EXPECT_TRUE(error.StartsWith(wxT("Error while parsing:\n \nXML: \n\t"))) << error;
    EXPECT_TRUE(error.Contains(wxT("/tempXML/products-group10.xml\n XSLT: \n\t"))) << error;
    EXPECT_TRUE(error.Contains(wxT("/tempXML/group.xslt\nWith this error: \n"))) << error;
    EXPECT_TRUE(Logged(error));
    EXPECT_TRUE(Logged(wxT("Failed when calling GenerateHTMLFiles()")));
}

// Made on several threads, the pages after the failing one may be made
// before the failure is known: they are not left behind, and the error, the
// progress lines and the files are those of a generation page by page.
TEST_F(TestThemeTest, AFailingPageLeavesTheSameSiteOnManyThreadsAsOnOne) {
    WriteTheme(wxT("broken.vlt"), wxT("Broken"),
               {{"x/group.xslt", Echo("group", "<xsl:if test=\"$groupID = 10\"><xsl:message terminate=\"yes\">"
                                               "group ten refused</xsl:message></xsl:if>")}},
               {{"pageinputs", "cut"}});
    Shop(wxT("Broken"));
    web->SetPageTransform({});
    struct Outcome {
        std::vector<wxString> pulses;
        wxString error;
        std::vector<wxString> pages;
    };
    auto generate = [&](int workers) {
        web->SetPageWorkers(workers);
        frame.pulses.clear();
        EXPECT_EQ(-14999L, Preview());
        Outcome outcome;
        for (const wxString& line : frame.pulses)
            if (line.StartsWith(wxT("Generating HTML: "))) outcome.pulses.push_back(line);
        outcome.error = CXSLTTransform::GetInstance()->GetLastError();
        for (const auto& file : ReadTree(Site()))
            if (file.first.EndsWith(wxT(".html"))) outcome.pages.push_back(file.first);
        return outcome;
    };
    const Outcome one = generate(1);
    for (int run = 0; run < 3; ++run) {
        const Outcome many = generate(4);
        EXPECT_EQ(one.pulses, many.pulses);
        EXPECT_EQ(one.error, many.error);
        EXPECT_EQ(one.pages, many.pages);
    }
    web->SetPageWorkers(0);
    EXPECT_EQ((std::vector<wxString>{wxT("Generating HTML: Pots"), wxT("Generating HTML: Clay pot")}), one.pulses);
    EXPECT_TRUE(one.error.Contains(wxT("/tempXML/products-group10.xml\n XSLT: \n\t"))) << one.error;
    EXPECT_TRUE(one.error.Contains(wxT("group ten refused"))) << one.error;
    for (const wxChar* page : {wxT("group5.html"), wxT("product3.html")})
        EXPECT_NE(one.pages.end(), std::find(one.pages.begin(), one.pages.end(), page)) << page;
    for (const wxChar* page : {wxT("product1.html"), wxT("group30.html"), wxT("index.html"), wxT("about_us.html")})
        EXPECT_EQ(one.pages.end(), std::find(one.pages.begin(), one.pages.end(), page)) << page;
}

TEST_F(TestThemeTest, BadTemplatesStopAtTheirTemplateFiles) {
    const struct {
        const char* what;
        std::map<std::string, std::string> entries;
        std::map<std::string, std::string> descriptor;
        const wxChar* trace;
        std::vector<const wxChar*> extracted;  // stylesheets written before the stop
    } cases[] = {
        {"no category page named", {}, {{"categorypage", ""}},
         wxT("WebManager::SaveStyles -> The xslt template file couldn't be saved"),
         {wxT("group.xslt"), wxT("detail.xslt"), wxT("home.xslt"), wxT("ppdetail.xslt"), wxT("ppfinal.xslt"),
          wxT("cart.xslt")}},
        {"a stylesheet missing from the archive", {{"x/home.xslt", ""}}, {},
         wxT("WebManager::SaveStyles -> The xslt template file couldn't be saved"),
         {wxT("group.xslt"), wxT("detail.xslt")}},
        {"a stylesheet entry naming a parent folder", {}, {{"group", "x/.."}},
         wxT("WebManager::SaveStyles -> The xslt template file couldn't be saved"), {}},
        {"a related entry climbing out of the site", {{"rel/../../escaped.txt", "out"}}, {},
         wxT("WebManager::SaveStyles -> The realted folder coulnd't be extracted"),
         {wxT("group.xslt"), wxT("detail.xslt"), wxT("home.xslt"), wxT("ppdetail.xslt"), wxT("ppfinal.xslt"),
          wxT("cart.xslt"), wxT("cat.xslt"), wxT("static.xslt")}},
    };
    Shop(wxT("Plain"));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString name = wxString::Format(wxT("Bad%d"), n++);
        WriteTheme(name + wxT(".vlt"), name, c.entries, c.descriptor);
        web->GetShop().style = name;
        ClearLog();
        calls.clear();
        EXPECT_EQ(-14999L, Preview());
        EXPECT_TRUE(Logged(c.trace)) << LogText();
        EXPECT_TRUE(Logged(wxT("Failed when calling SaveStyles()")));
        EXPECT_TRUE(calls.empty());
        wxArrayString written;
        wxDir::GetAllFiles(Site() + wxT("/tbdata/template"), &written, wxEmptyString, wxDIR_FILES);
        EXPECT_EQ(c.extracted.size(), written.size());
        for (const wxChar* file : c.extracted)
            EXPECT_TRUE(wxFileExists(Site() + wxT("/tbdata/template/") + file)) << file;
        // Nothing lands beside or above the site.
        EXPECT_FALSE(wxFileExists(Site() + wxT("/../escaped.txt")));
        EXPECT_FALSE(wxFileExists(Site() + wxT("/../../escaped.txt")));
    }
}

TEST_F(TestThemeTest, ATemplateReplacedOnDiskIsUsedByTheNextGeneration) {
    Shop(wxT("Plain"));
    ASSERT_EQ(0L, Preview()) << LogText();
    WriteTheme(wxT("plain.vlt"), wxT("Plain"), {{"x/group.xslt", Echo("changed group")}});
    // A different modification time for the rescan.
    const wxDateTime later = wxDateTime::Now() + wxTimeSpan::Hours(1);
    ASSERT_TRUE(wxFileName(data.File(wxT("themes/plain.vlt"))).SetTimes(nullptr, &later, nullptr));
    ASSERT_EQ(0L, Preview()) << LogText();
    EXPECT_EQ("changed group g=10 p= page=", ReadFile(Site() + wxT("/group10.html")));
}

}  // namespace

// ---- Rendered by a browser -------------------------------------------------------------

// Headless Chromium, kept off the network, with a profile of its own; its
// screenshots of the sample shop's pages stay in artifacts/ for a person to
// look at.
class RenderedShopTest : public HtmlFixture {
protected:
    static constexpr const wxChar* kChromium = wxT("/usr/bin/chromium");

    // Runs the browser on the page with the extra arguments; its output.
    wxString Chromium(const wxString& page, const wxString& arguments) {
        const wxString command = wxString(kChromium) +
                                 wxT(" --headless --no-sandbox --disable-gpu --no-first-run"
                                     " --disable-background-networking --disable-component-update --disable-sync"
                                     " --disable-default-apps --disable-extensions --hide-scrollbars"
                                     " --host-resolver-rules=\"MAP * ~NOTFOUND\" --user-data-dir=") +
                                 profile.Path() + wxT(" ") + arguments + wxT(" file://") + Site() + wxT("/") + page;
        wxArrayString output, errors;
        wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
        wxString text;
        for (const wxString& line : output) text += line + wxT("\n");
        return text;
    }


    // php_shop.py's browser check on the pages of the site, given the titles
    // it looks for; its screenshots land in artifacts/ named after the prefix
    // and the theme.
    void ExpectBrowserCheckPasses(const wxString& check, const wxString& prefix, const wxChar* style,
                                  const wxArrayString& pages, const std::vector<wxString>& titles) {
        const wxString artifacts = wxGetCwd() + wxT("/artifacts");
        wxFileName::Mkdir(artifacts, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxString command = wxT("/usr/bin/python3 ") + SourceDir() + wxT("/tests/generator/php_shop.py ") + check +
                           wxT(" --site '") + Site() + wxT("' --chromium ") + kChromium + wxT(" --shots '") +
                           artifacts + wxT("' --prefix ") + prefix + wxString(style).Lower();
        for (const wxString& page : pages) command += wxT(" --page ") + page;
        for (const wxString& title : titles) command += wxT(" --title '") + title + wxT("'");
        wxString text;
        const long code = RunCollecting(command, text);
        EXPECT_EQ(0L, code) << text;
        EXPECT_TRUE(text.Contains(check + wxT(" passed"))) << text;
    }

    TempDir profile;
};

// A shipped theme and the colour of its header.
struct ThemeLook {
    const wxChar* style;
    unsigned char red, green, blue;
};
const ThemeLook kThemeLooks[] = {{wxT("Meadow"), 47, 107, 69}, {wxT("Harbour"), 29, 58, 95}};

// The rendered-shop checks made in each shipped theme: one test a theme, so
// that the browser's work spreads over the test program's shards.
class RenderedThemeTest : public RenderedShopTest, public ::testing::WithParamInterface<ThemeLook> {};

INSTANTIATE_TEST_SUITE_P(Themes, RenderedThemeTest, ::testing::ValuesIn(kThemeLooks),
                         [](const ::testing::TestParamInfo<ThemeLook>& info) {
                             return std::string(wxString(info.param.style).utf8_str());
                         });

TEST_P(RenderedThemeTest, SampleShopPagesRenderWithTheirTitlesPricesAndPictures) {
    if (!wxFileExists(kChromium)) GTEST_SKIP() << "chromium is not installed";
    ASSERT_TRUE(LoadGardenShop()) << LogText();
    const wxString artifacts = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(artifacts, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const ThemeLook& style = GetParam();
    ASSERT_NO_FATAL_FAILURE(PreviewIn(style.style));
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);

    // Every page of the site: valid for the Nu HTML checker too.
    wxArrayString site;
    wxDir::GetAllFiles(Site(), &site, wxT("*.html"), wxDIR_FILES);
    ASSERT_GT(site.size(), 10u);
    const wxString report = CheckPages(Site(), site, true);
    EXPECT_TRUE(report.empty()) << report;

    // The first product that has a page of its own.
    ProductStore all;
    CProductManager::GetInstance()->GetAllProducts(all);
    wxString productPage, productTitle;
    for (const auto& group : all) {
        for (const auto& product : group.second) {
            const wxString page = wxString::Format(wxT("product%d.html"), product.first);
            if (productPage.empty() && product.second.mainHeaderIsSet && wxFileExists(Site() + wxT("/") + page)) {
                productPage = page;
                productTitle = product.second.mainHeader;
            }
        }
    }
    ASSERT_FALSE(productPage.empty());

    const wxString prefix = artifacts + wxT("/") + wxString(style.style).Lower();
    const struct {
        wxString page;
        const wxChar* shot;
        wxString title;
        const wxChar* text;
    } pages[] = {
        {wxT("index.html"), wxT("-index.png"), wxEmptyString, wxT("Featured products")},
        {productPage, wxT("-product.png"), productTitle, wxT("Your Price:")},
        {wxT("cart.html"), wxT("-cart.png"), wxEmptyString, wxT("This is for previewing only.")},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        // The document as the browser built it, after its scripts ran
        // (the themes share their markup: once is enough).
        if (wxString(style.style) == kThemeLooks[0].style) {
            const wxString dom = Chromium(p.page, wxT("--dump-dom"));
            EXPECT_TRUE(dom.Contains(wxT("<title>") + p.title)) << dom.Left(400);
            EXPECT_TRUE(dom.Contains(store.name + wxT("</title>"))) << dom.Left(400);
            EXPECT_TRUE(dom.Contains(p.text));
        }
        // A laptop's screen and a phone's.
        for (const wxSize& screen : {wxSize(1366, 900), wxSize(390, 844)}) {
            const wxString shot = prefix + wxString(p.shot).BeforeLast('.') +
                                  (screen.GetWidth() < 800 ? wxT("-phone.png") : wxT(".png"));
            wxRemoveFile(shot);
            Chromium(p.page, wxString::Format(wxT("--window-size=%d,%d --screenshot="), screen.GetWidth(),
                                              screen.GetHeight()) + shot);
            wxImage picture;
            ASSERT_TRUE(wxFileExists(shot) && picture.LoadFile(shot, wxBITMAP_TYPE_PNG)) << shot;
            EXPECT_EQ(screen.GetWidth(), picture.GetWidth());
            // The theme's header colour at the top: its style sheet was found.
            EXPECT_EQ(style.red, picture.GetRed(5, 5));
            EXPECT_EQ(style.green, picture.GetGreen(5, 5));
            EXPECT_EQ(style.blue, picture.GetBlue(5, 5));
        }
    }

    // The logo's file held back until the page was painted without it:
    // nothing moves when it comes, on any kind of page, laptop or phone.
    wxString groupPage;
    for (const wxString& file : site) {
        const wxString name = wxFileName(file).GetFullName();
        if (groupPage.empty() && name.StartsWith(wxT("group"))) groupPage = name;
    }
    ASSERT_FALSE(groupPage.empty());
    wxString command = wxT("/usr/bin/python3 ") + SourceDir() + wxT("/tests/generator/php_shop.py shift --site '") +
                       Site() + wxT("' --chromium ") + kChromium;
    for (const wxString& page : {wxString(wxT("index.html")), wxString(wxT("category.html")), groupPage, productPage,
                                 wxString(wxT("cart.html"))})
        command += wxT(" --page ") + page;
    wxString text;
    const long code = RunCollecting(command, text);
    EXPECT_EQ(0L, code) << text;
    EXPECT_TRUE(text.Contains(wxT("shift passed"))) << text;
}

// Product titles too long for a card, in both themes on a laptop's and a
// phone's screen: the card shows three lines and an ellipsis, breaks a word
// wider than itself, keeps its row's height and the whole title in its
// link's text; the pages stay valid, readable and no wider than the screen.
TEST_P(RenderedThemeTest, ALongProductTitleEndsInAnEllipsisOnItsCard) {
    if (!wxFileExists(kChromium)) GTEST_SKIP() << "chromium is not installed";
    ASSERT_TRUE(LoadGardenShop()) << LogText();
    int32_t group = -1, longWord = -1;
    ASSERT_TRUE(GiveCardsLongTitles(group, longWord));
    const std::vector<wxString> titles(std::begin(kLongCardTitles), std::end(kLongCardTitles));
    const wxChar* style = GetParam().style;
    ASSERT_NO_FATAL_FAILURE(PreviewIn(style));

    const wxString groupPage = wxString::Format(wxT("group%d.html"), group),
                   productPage = wxString::Format(wxT("product%d.html"), longWord);
    wxArrayString pages;
    for (const wxString& page : {wxString(wxT("index.html")), groupPage, productPage}) {
        ASSERT_TRUE(wxFileExists(Site() + wxT("/") + page)) << page;
        pages.Add(page);
    }
    const wxString report = CheckPages(Site(), pages, true);
    EXPECT_TRUE(report.empty()) << report;

    ExpectBrowserCheckPasses(wxT("cards"), wxT("long-titles-"), style, pages, titles);
}

// Options whose choices are longer than a phone's line (sentences of 30 to
// 171 characters, words without a break, wide capitals), in both themes:
// each product page fits screens of 320, 360 and 390 CSS pixels and a
// laptop's, "Add to cart" in sight, every choice whole in the page and
// inside the screen (screenshots in artifacts/).
TEST_P(RenderedThemeTest, LongOptionTextsKeepTheProductPageOnThePhone) {
    if (!wxFileExists(kChromium)) GTEST_SKIP() << "chromium is not installed";
    ASSERT_TRUE(LoadGardenShop()) << LogText();
    std::vector<int32_t> ids;
    ASSERT_TRUE(GiveProductsLongOptions(ids));
    const wxChar* style = GetParam().style;
    ASSERT_NO_FATAL_FAILURE(PreviewIn(style));
    wxArrayString pages;
    for (int32_t id : ids) {
        const wxString page = wxString::Format(wxT("product%d.html"), id);
        ASSERT_TRUE(wxFileExists(Site() + wxT("/") + page)) << page;
        pages.Add(page);
    }
    const wxString report = CheckPages(Site(), pages, true);
    EXPECT_TRUE(report.empty()) << report;
    ExpectBrowserCheckPasses(wxT("options"), wxT("long-options-"), style, pages, LongOptionTexts());
}

// The sample shop's texts seen on the theme previews, and what a German and a
// Spanish owner would have typed instead (the forms the project files store).
const struct {
    const char* english;
    const char* german;
    const char* spanish;
} kSampleTexts[] = {
    {">Garden Shop<", ">Gartenladen<", ">Tienda de Jard\xC3\xADn<"},
    {"Garden Shop, 12 Orchard Lane", "Gartenladen, Obstgartenweg 12", "Tienda de Jard\xC3\xADn, Calle del Huerto 12"},
    {"Plants, seeds, bulbs and garden tools", "Pflanzen, Samen, Zwiebeln und Gartenger\xC3\xA4te",
     "Plantas, semillas, bulbos y herramientas de jard\xC3\xADn"},
    {"Fresh from our nursery", "Frisch aus unserer G\xC3\xA4rtnerei", "Reci\xC3\xA9n llegado de nuestro vivero"},
    {">About Us<", ">\xC3\x9C" "ber uns<", ">Qui\xC3\xA9nes somos<"},
    {">Delivery &amp;amp; Returns<", ">Versand &amp;amp; R\xC3\xBC" "ckgabe<", ">Env\xC3\xADo y devoluciones<"},
    {">Seeds &amp; Bulbs<", ">Samen &amp; Zwiebeln<", ">Semillas y bulbos<"},
    {">Garden Tools<", ">Gartenger\xC3\xA4te<", ">Herramientas<"},
    {">Plants<", ">Pflanzen<", ">Plantas<"},
    {">Pots &amp; Planters<", ">T\xC3\xB6pfe &amp; Pflanzgef\xC3\xA4\xC3\x9F" "e<", ">Macetas y jardineras<"},
    {">Tulip Bulbs<", ">Tulpenzwiebeln<", ">Bulbos de tulip\xC3\xA1n<"},
    {">Ten mixed bulbs<", ">Zehn gemischte Zwiebeln<", ">Diez bulbos variados<"},
    {">Red Rose<", ">Rote Rose<", ">Rosa roja<"},
    {">A fragrant climbing rose<", ">Duftende Kletterrose<", ">Rosa trepadora fragante<"},
    {">Spade<", ">Spaten<", ">Pala<"},
    {">Ash handle, steel blade<", ">Eschenstiel, Stahlblatt<", ">Mango de fresno, hoja de acero<"},
    {">Hanging Basket<", ">Blumenampel<", ">Cesta colgante<"},
    {">Planted with summer flowers<", ">Mit Sommerblumen bepflanzt<", ">Con flores de verano<"},
    {">Colour<", ">Farbe<", ">Color<"},
    {">Mixed<", ">Gemischt<", ">Variado<"},
    {">Red<", ">Rot<", ">Rojo<"},
    {">Yellow<", ">Gelb<", ">Amarillo<"},
    {"<p>Plant in autumn, <b>bloom in spring</b>.</p>", "<p>Im Herbst pflanzen, <b>im Fr\xC3\xBChling bl\xC3\xBChen</b>.</p>",
     "<p>Se plantan en oto\xC3\xB1o, <b>florecen en primavera</b>.</p>"},
    {">lbs<", ">kg<", ">kg<"},
};

// The theme previews of the Themes page, in each language: the sample shop
// (its texts in the language, prices in euros and weights in kilograms for
// German and Spanish) generated with the theme archive of the language, its
// home, product and cart pages rendered at 1280 x 800 and half the scale.
// The pictures land in artifacts/previews/<Theme>/<en|de|es>/;
// data/theme-sources/make_previews.sh makes them and puts them in the themes.
// A language of the interface, with what the sample shop's home page shows
// in it.
struct PreviewLanguage {
    const wxChar* language;
    const wxChar* code;
    const char* yourPrice;
    const char* price;  // the tulips', as the home page shows it (UTF-8)
    const char* currency;
};
const PreviewLanguage kPreviewLanguages[] = {{wxT("English"), wxT("en"), "Your Price:", "$8.95", "$"},
                                             {wxT("German"), wxT("de"), "Ihr Preis:", "8,95\xC2\xA0\xE2\x82\xAC", "\xE2\x82\xAC"},
                                             {wxT("Spanish"), wxT("es"), "Su precio:", "8,95\xC2\xA0\xE2\x82\xAC", "\xE2\x82\xAC"}};

// One test a language, spread over the test program's shards.
class ThemePreviewTest : public RenderedShopTest, public ::testing::WithParamInterface<PreviewLanguage> {};

INSTANTIATE_TEST_SUITE_P(Languages, ThemePreviewTest, ::testing::ValuesIn(kPreviewLanguages),
                         [](const ::testing::TestParamInfo<PreviewLanguage>& info) {
                             return std::string(wxString(info.param.language).utf8_str());
                         });

TEST_P(ThemePreviewTest, ThemePreviewsInEachLanguage) {
    if (!wxFileExists(kChromium)) GTEST_SKIP() << "chromium is not installed";
    const PreviewLanguage& language = GetParam();
    const wxString code(language.code);
    CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), language.language, &frame);
    StyleManager::GetInstance()->RefreshStyles();
    ASSERT_TRUE(LoadGardenShop()) << LogText();
    if (code != wxT("en")) {
        // The sample shop as an owner of that language would have made it.
        const wxString folder = work.File(wxT("garden"));
        for (const wxString& file : {folder + wxT("/Garden Shop.vlo"), folder + wxT("/Garden Shop_files/categories.xml"),
                                     folder + wxT("/Garden Shop_files/products.xml"),
                                     folder + wxT("/Garden Shop_files/pages.xml")}) {
            std::string text = ReadFile(file);
            for (const auto& row : kSampleTexts) {
                const std::string from = row.english, to = code == wxT("de") ? row.german : row.spanish;
                for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                    text.replace(at, from.size(), to);
            }
            ASSERT_TRUE(WriteFile(file, text)) << file;
        }
        ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(folder + wxT("/Garden Shop.vlo"))) << LogText();
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        for (int currency = 0; currency < 200; ++currency)
            if (GetCurrencyCode(currency) == wxT("EUR")) store.currency = currency;
        ASSERT_EQ(wxT("EUR"), GetCurrencyCode(store.currency));
        ProjectManager::GetInstance()->SetProject(store);
    }
    for (const ThemeLook& style : kThemeLooks) {
        SCOPED_TRACE(style.style);
        ASSERT_NO_FATAL_FAILURE(PreviewIn(style.style));
        const wxString folder = wxGetCwd() + wxT("/artifacts/previews/") + style.style + wxT("/") + code;
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const wxString index = PageText(ReadFile(Site() + wxT("/index.html")));
        EXPECT_TRUE(index.Contains(wxString::FromUTF8(language.yourPrice))) << language.yourPrice;
        EXPECT_TRUE(index.Contains(wxString::FromUTF8(language.price))) << language.price;
        EXPECT_TRUE(index.Contains(wxString::FromUTF8(language.currency))) << language.currency;
        const struct {
            const wxChar* page;
            const wxChar* picture;
        } pages[] = {{wxT("index.html"), wxT("home.png")}, {wxT("product0.html"), wxT("product.png")},
                     {wxT("cart.html"), wxT("cart.png")}};
        for (const auto& page : pages) {
            ASSERT_TRUE(wxFileExists(Site() + wxT("/") + page.page)) << page.page;
            const wxString shot = folder + wxT("/") + page.picture;
            wxRemoveFile(shot);
            Chromium(page.page, wxT("--window-size=1280,800 --force-device-scale-factor=0.5 --screenshot=") + shot);
            wxImage picture;
            ASSERT_TRUE(wxFileExists(shot) && picture.LoadFile(shot, wxBITMAP_TYPE_PNG)) << shot;
            EXPECT_EQ(wxSize(640, 400), picture.GetSize()) << shot;
            EXPECT_EQ(style.red, picture.GetRed(3, 3)) << shot;
            EXPECT_EQ(style.green, picture.GetGreen(3, 3)) << shot;
            EXPECT_EQ(style.blue, picture.GetBlue(3, 3)) << shot;
        }
    }
    CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &frame);
}

// Titles, a short description and a group name that read left to right with
// Hebrew or Arabic words in them, in both themes: the browser draws their
// letters and digits in the order typed, each right-to-left word from right
// to left in its place (a number after a Hebrew word does not join it).
TEST_P(RenderedThemeTest, RightToLeftWordsInTypedTextsStayInPlace) {
    if (!wxFileExists(kChromium)) GTEST_SKIP() << "chromium is not installed";
    ASSERT_TRUE(LoadGardenShop()) << LogText();
    int32_t group = -1, product = -1;
    ASSERT_TRUE(GiveTextsRightToLeftWords(group, product));
    wxArrayString pages;
    for (const wxString& page : {wxString(wxT("index.html")), wxString::Format(wxT("group%d.html"), group),
                                 wxString::Format(wxT("product%d.html"), product)})
        pages.Add(page);
    std::vector<wxString> titles;
    for (const char* text : kMixedDirectionTexts) titles.push_back(wxString::FromUTF8(text));
    ASSERT_NO_FATAL_FAILURE(PreviewIn(GetParam().style));
    ExpectBrowserCheckPasses(wxT("order"), wxT("mixed-direction-"), GetParam().style, pages, titles);
}

// The German and Spanish archives of the shipped theme, each put where the
// catalogue looks: the pages speak the language and write prices its way.
class TranslatedThemeTest : public TestThemeTest {
protected:
    void UseArchiveOf(const wxString& folder) {
        ASSERT_TRUE(wxCopyFile(realData + wxT("/") + folder + wxT("/meadow.vlt"), data.File(wxT("themes/meadow.vlt"))));
    }
};

TEST_F(TranslatedThemeTest, GermanAndSpanishPages) {
    const struct {
        const wxChar* folder;
        std::vector<const char*> texts;
    } cases[] = {
        {wxT("styles_de"), {"<html lang=\"de\">", "Ihr Preis:", "19,94&nbsp;$", "In den Warenkorb", "Warenkorb</a>"}},
        {wxT("styles_es"), {"<html lang=\"es\">", "Su precio:", "19,94&nbsp;$", "adir al carrito", "Carrito</a>"}},
    };
    Shop(wxT("Meadow"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        UseArchiveOf(c.folder);
        const wxDateTime later = wxDateTime::Now() + wxTimeSpan::Hours(&c == &cases[0] ? 1 : 2);
        ASSERT_TRUE(wxFileName(data.File(wxT("themes/meadow.vlt"))).SetTimes(nullptr, &later, nullptr));
        ASSERT_EQ(0L, Preview()) << LogText();
        const std::string product = ReadFile(Site() + wxT("/product1.html"));
        for (const char* text : c.texts) EXPECT_NE(std::string::npos, product.find(text)) << text;
        wxArrayString pages;
        wxDir::GetAllFiles(Site(), &pages, wxT("*.html"), wxDIR_FILES);
        const wxString report = CheckPages(Site(), pages, true);
        EXPECT_TRUE(report.empty()) << report;
    }
}

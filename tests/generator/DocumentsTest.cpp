// The four documents of a generation, compared with small golden files, and
// read back by an XML parser the way the stylesheets read them.
//
// After a change of the documents, VOSTRELL_UPDATE_GOLDEN=1 rewrites the
// golden files from the current output; review the difference before
// committing it.
#include "GeneratorFixture.h"

#include "foundation/KryptoXml.h"
#include "generator/SyncXml.h"
#include "model/LanguageManager.h"
#include "model/ProductManager.h"
#include "project/ProjectXml.h"
#include "settings/ConfigVLO.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

wxString GoldenPath(const wxString& name) {
    return SourceDir() + wxT("/tests/generator/golden/") + name;
}

// The element at a '/'-separated path of first children of those names.
const KryptoXmlNode* At(const KryptoXmlNode* node, const wxString& path) {
    wxStringTokenizer parts(path, wxT("/"));
    while (node && parts.HasMoreTokens()) node = projectxml::FindChild(node, parts.GetNextToken());
    return node;
}

wxString TextAt(const KryptoXmlNode* node, const wxString& path) {
    wxString text;
    const KryptoXmlNode* element = At(node, path);
    if (element) projectxml::ValueText(element, text);
    return text;
}

class DocumentsTest : public GeneratorFixture {
protected:
    // Generates the small shop in one mode; the documents are kept by
    // letting the page step fail, which leaves tempXML behind.
    wxString Generate(bool html) {
        FillSmallShop();
        HandOverShop(html);
        stages.results[html ? wxT("GenerateHTMLFullShopFiles") : wxT("GenerateServerFiles")] = -14999;
        EXPECT_EQ(-14999L, web->SaveShop(work.File(wxT("shop")), html, false, -1, -1));
        return stages.lastPaths.tempXMLPath;
    }
    void ExpectGolden(const wxString& file, const wxString& golden) {
        const std::string actual = ReadFile(file);
        ASSERT_FALSE(actual.empty()) << file;
        if (wxGetEnv(wxT("VOSTRELL_UPDATE_GOLDEN"), nullptr)) WriteFile(GoldenPath(golden), actual);
        EXPECT_EQ(ReadFile(GoldenPath(golden)), actual) << "differs from golden/" << golden;
    }
    const KryptoXmlNode* Load(const wxString& file) {
        EXPECT_TRUE(m_document.LoadFile(file)) << file;
        return m_document.GetRoot();
    }
    KryptoXmlDoc m_document;
};

TEST_F(DocumentsTest, PhpDocumentsMatchTheirGoldenFiles) {
    const wxString xml = Generate(false);
    ExpectGolden(xml + wxT("/shop.xml"), wxT("shop-php.xml"));
    ExpectGolden(xml + wxT("/products.xml"), wxT("products-php.xml"));
    ExpectGolden(xml + wxT("/groups.xml"), wxT("groups.xml"));
    ExpectGolden(xml + wxT("/pages.xml"), wxT("pages-php.xml"));
}

TEST_F(DocumentsTest, HtmlDocumentsDifferFromPhpOnlyWhereTheModeMatters) {
    const wxString xml = Generate(true);
    ExpectGolden(xml + wxT("/shop.xml"), wxT("shop-html.xml"));
    ExpectGolden(xml + wxT("/pages.xml"), wxT("pages-html.xml"));
    // The product document differs only in weights and long descriptions.
    const KryptoXmlNode* root = Load(xml + wxT("/products.xml"));
    EXPECT_EQ(wxT("1.50"), TextAt(root, wxT("product/information/weight")));
    EXPECT_EQ(wxT("<p>It's a bulb mix \\' with a backslash</p>"),
              TextAt(root, wxT("product/information/longdescription")));
    EXPECT_EQ(ReadFile(GoldenPath(wxT("groups.xml"))), ReadFile(xml + wxT("/groups.xml")));
}

TEST_F(DocumentsTest, ParserReadsTheValuesTheStylesheetsExpect) {
    const wxString xml = Generate(false);
    const KryptoXmlNode* shop = At(Load(xml + wxT("/shop.xml")), wxT("shop"));
    ASSERT_TRUE(shop);
    // An ampersand reads back as one; other escapes stay character references.
    EXPECT_EQ(wxT("Tom&#39;s Garden & Tools"), TextAt(shop, wxT("name")));
    EXPECT_EQ(wxT("Copyright &#169; 2026 Tom&#39;s Garden & Tools"), TextAt(shop, wxT("copyright")));
    // A section end inside the footer was split and is joined again.
    EXPECT_EQ(wxT("<p>Footer ]]> with a section end</p>"), TextAt(shop, wxT("footer")));
    EXPECT_EQ(wxT("http://shop.example/?a=1&b=2"), TextAt(shop, wxT("website")));
    // Locations in the shop's order; the missing one skipped and traced.
    const KryptoXmlNode* taxes = At(shop, wxT("taxes"));
    ASSERT_TRUE(taxes);
    std::vector<wxString> locations;
    for (const KryptoXmlNode* l = taxes->GetChildren(); l; l = l->GetNext())
        locations.push_back(l->GetAttribute(wxT("name")));
    EXPECT_EQ((std::vector<wxString>{wxT("Europe"), wxT("International")}), locations);
    EXPECT_TRUE(Logged(wxT("Couldn't find this location in data gridAtlantis")));

    const KryptoXmlNode* product = At(Load(xml + wxT("/products.xml")), wxT("product"));
    EXPECT_EQ(wxT("Tom&#39;s &#34;Best&#34; Tulips"), TextAt(product, wxT("information/title")));
    EXPECT_EQ(wxT("Red & yellow &lt;mix&gt;"), TextAt(product, wxT("information/shortdescription")));
    EXPECT_EQ(wxT("<p>It\\'s a bulb mix \\\\\\' with a backslash</p>"),
              TextAt(product, wxT("information/longdescription")));
    EXPECT_EQ(wxT("-005"), TextAt(product, wxT("charging/handling")));

    const KryptoXmlNode* group = At(Load(xml + wxT("/groups.xml")), wxT("group"));
    EXPECT_EQ(wxT("Seeds & Bulbs"), TextAt(group, wxT("name")));
}

TEST_F(DocumentsTest, PaymentElementsNeedEverySetting) {
    ConfigVLO* config = ConfigVLO::GetInstance();
    struct Case {
        const char* name;
        std::function<void()> set;
        const wxChar* element;  // below shop
        bool written;
    };
    const Case cases[] = {
        {"PayPal without credentials", [&] {
             config->SavePayPalSettings(wxT("a@b"), wxT("pw"), wxEmptyString, true, 0, -1, wxEmptyString, true);
         }, wxT("paypal/enable"), false},
        {"PayPal complete", [&] {
             config->SavePayPalSettings(wxT("a@b"), wxT("pw"), wxT("sig"), true, 0, -1, wxEmptyString, true);
         }, wxT("paypal/enable"), true},
        {"GiroPay", [&] {
             config->SavePayPalSettings(wxEmptyString, wxEmptyString, wxEmptyString, false, 0, -1, wxEmptyString, true);
         }, wxT("paypal/giropay"), true},
        {"Google without key", [&] { config->SetGoogleCheckoutSettings(wxT("id"), wxT("  "), true); },
         wxT("google/enable"), false},
        {"Google complete", [&] { config->SetGoogleCheckoutSettings(wxT("id"), wxT("key"), true); },
         wxT("google/enable"), true},
        {"Authorize.Net disabled", [&] { config->SetAuthorizeNetSettings(wxT("u"), wxT("k"), false, false); },
         wxT("authorize/enable"), false},
        {"Authorize.Net test mode", [&] { config->SetAuthorizeNetSettings(wxT("u"), wxT("k"), true, true); },
         wxT("authorize/authorizetest"), true},
        {"Website Payments without account", [&] { config->SetPayPalWPSSettings(wxT(" "), true); },
         wxT("paypalwps/enable"), false},
    };
    FillSmallShop();
    HandOverShop(false);
    const wxString folder = work.File(wxT("docs"));
    wxMkdir(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        ASSERT_EQ(0L, web->SaveShopFile(folder, folder, work.Path(), false));
        const KryptoXmlNode* shop = At(Load(folder + wxT("/shop.xml")), wxT("shop"));
        EXPECT_EQ(c.written, At(shop, c.element) != nullptr);
    }
}

TEST_F(DocumentsTest, ShopOptionsGiveTheirFlags) {
    FillSmallShop();
    HandOverShop(true);
    const wxString folder = work.File(wxT("docs"));
    wxMkdir(folder);
    StoreData& shop = web->GetShop();
    // Forced shipping on a static site: only the extra rows; on a PHP site
    // the base row stays, without "show".
    shop.forceShipping = true;
    ASSERT_EQ(0L, web->SaveShopFile(folder, folder, work.Path(), true));
    const KryptoXmlNode* rows = At(Load(folder + wxT("/shop.xml")), wxT("shop/extrashippings"));
    EXPECT_EQ(wxT("Express & fast"), TextAt(rows, wxT("extrashipping/description")));
    EXPECT_EQ(wxT("1"), TextAt(rows, wxT("forceshipping")));
    ASSERT_EQ(0L, web->SaveShopFile(folder, folder, work.Path(), false));
    rows = At(Load(folder + wxT("/shop.xml")), wxT("shop/extrashippings"));
    EXPECT_EQ(wxT("-1"), TextAt(rows, wxT("extrashipping/type")));
    EXPECT_EQ(nullptr, At(rows, wxT("extrashipping/show")));

    // The default address gives no website element; an empty one an empty section.
    shop.website = wxT("http://");
    ASSERT_EQ(0L, web->SaveShopFile(folder, folder, work.Path(), true));
    EXPECT_EQ(nullptr, At(Load(folder + wxT("/shop.xml")), wxT("shop/website")));
    shop.website.clear();
    ASSERT_EQ(0L, web->SaveShopFile(folder, folder, work.Path(), true));
    EXPECT_NE(nullptr, At(Load(folder + wxT("/shop.xml")), wxT("shop/website")));

    // A logo of the shop is written fitted into the template's logo size.
    wxImage logo(300, 150);
    logo.SetRGB(wxRect(0, 0, 300, 150), 10, 120, 10);
    shop.logo = logo;
    shop.logoFile = wxT("/somewhere/Logo.PNG");
    wxFileName::Mkdir(folder + wxT("/tbdata/images"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_EQ(0L, web->SaveShopFile(folder, folder + wxT("/tbdata/images"), folder, true));
    EXPECT_EQ(wxT("tbdata/images/logo.png"), TextAt(Load(folder + wxT("/shop.xml")), wxT("shop/header/logo")));
    wxImage written(folder + wxT("/tbdata/images/logo.png"));
    EXPECT_EQ(128, written.GetWidth());
    EXPECT_EQ(64, written.GetHeight());
    // The pages give the logo's size, and the browser's tab an icon made of
    // it: 32 x 32, see-through around the logo, a file of the site that the
    // publication's listing holds like any other.
    const KryptoXmlNode* header = At(Load(folder + wxT("/shop.xml")), wxT("shop/header"));
    ASSERT_TRUE(header);
    const KryptoXmlNode* logoNode = At(header, wxT("logo"));
    ASSERT_TRUE(logoNode);
    EXPECT_EQ(wxT("128"), logoNode->GetAttribute(wxT("width")));
    EXPECT_EQ(wxT("64"), logoNode->GetAttribute(wxT("height")));
    EXPECT_EQ(wxT("tbdata/images/favicon.png"), TextAt(header, wxT("favicon")));
    wxImage icon;
    ASSERT_TRUE(icon.LoadFile(folder + wxT("/tbdata/images/favicon.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(wxSize(32, 32), icon.GetSize());
    ASSERT_TRUE(icon.HasAlpha());
    EXPECT_EQ(0, icon.GetAlpha(0, 0));
    EXPECT_EQ(255, icon.GetAlpha(16, 16));
    EXPECT_EQ(120, icon.GetGreen(16, 16));
    CSyncXml listing;
    ASSERT_GE(listing.Init(false), 0);
    ASSERT_GE(listing.CreateLocalXml(folder, folder + wxT("/sync.xml"), true, wxEmptyString), 0);
    EXPECT_NE(std::string::npos, ReadFile(folder + wxT("/sync.xml")).find("favicon.png"));

    // A BMP logo is published as PNG.
    shop.logoFile = wxT("/somewhere/Logo.bmp");
    ASSERT_EQ(0L, web->SaveShopFile(folder, folder + wxT("/tbdata/images"), folder, true));
    EXPECT_EQ(wxT("tbdata/images/logo.png"), TextAt(Load(folder + wxT("/shop.xml")), wxT("shop/header/logo")));
}

// Texts written as stored (addresses, paths, provider names) and reference
// codes lose only the characters XML does not allow, so one pasted control
// character never makes a document unreadable for the stylesheets.
TEST_F(DocumentsTest, StrayControlCharactersNeverBreakADocument) {
    FillSmallShop();
    ProductData odd;
    odd.mainHeader = wxT("Odd");
    odd.status = PRODUCT_STATUS_POPULATED;
    odd.flags = PRODUCT_FLAG_UPLOAD;
    odd.images[0].isSet = false;
    odd.refCode = wxT("A\x01") wxT("B/");
    ASSERT_EQ(0L, CProductManager::GetInstance()->AddProduct(5, 7, odd));
    HandOverShop(false);
    StoreData& shop = web->GetShop();
    shop.website = wxT("http://shop.example/\x01") wxT("x");
    shop.hostingProvider = wxT("Host\x02");
    shop.creditCards[0].image = wxT("tbdata/images/Vi\x03") wxT("sa.png");
    const wxString folder = work.File(wxT("docs"));
    wxMkdir(folder);
    ASSERT_EQ(0L, web->SaveShopFile(folder, folder, work.Path(), false));
    ASSERT_EQ(0L, web->SaveProducts(folder, folder, work.Path(), false, -1, -1));
    ASSERT_EQ(0L, web->SavePages(folder + wxT("/pages.xml"), false));

    const KryptoXmlNode* shopNode = At(Load(folder + wxT("/shop.xml")), wxT("shop"));
    ASSERT_TRUE(shopNode);
    EXPECT_EQ(wxT("http://shop.example/x"), TextAt(shopNode, wxT("website")));
    EXPECT_EQ(wxT("Host"), TextAt(shopNode, wxT("hostingprovider/name")));
    EXPECT_EQ(wxT("tbdata/images/Visa.png"), TextAt(shopNode, wxT("creditcards/card")));
    EXPECT_EQ(wxT("http://shop.example/x"), TextAt(Load(folder + wxT("/pages.xml")), wxT("pages/page/pagehref")));
    wxString refCode;
    for (const KryptoXmlNode* product = Load(folder + wxT("/products.xml")); product;
         product = product == m_document.GetRoot() ? product->GetChildren() : product->GetNext()) {
        if (product != m_document.GetRoot() && TextAt(product, wxT("internal/id")) == wxT("7"))
            refCode = TextAt(product, wxT("information/refcode"));
    }
    EXPECT_EQ(wxT("AB&#47;"), refCode);
}

// A document that cannot be written fails its step, so the generation never
// goes on to make (and publish) a site without it.
TEST_F(DocumentsTest, ADocumentThatCannotBeSavedFailsItsStep) {
    FillSmallShop();
    HandOverShop(false);
    const wxString images = work.File(wxT("images"));
    wxMkdir(images);
    const wxString missing = work.File(wxT("no/such/folder"));
    EXPECT_EQ(-14999L, web->SaveShopFile(missing, images, work.Path(), false));
    EXPECT_EQ(-14999L, web->SaveProducts(missing, images, work.Path(), false, -1, -1));
    EXPECT_EQ(-14999L, web->SaveCategories(missing + wxT("/groups.xml")));
    EXPECT_EQ(-14999L, web->SavePages(missing + wxT("/pages.xml"), false));
    EXPECT_TRUE(Logged(wxT("WebManager::SaveProducts -> Couldn't save the document: ")));
}

TEST_F(DocumentsTest, LanguageCodeFollowsTheInterface) {
    FillSmallShop();
    HandOverShop(true);
    const wxString folder = work.File(wxT("docs"));
    wxMkdir(folder);
    const struct {
        const wxChar* language;
        const wxChar* code;
    } cases[] = {{wxT("German"), wxT("de")}, {wxT("Spanish"), wxT("es")}, {wxT("English"), wxT("en")}};
    for (const auto& c : cases) {
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), c.language, &frame);
        ASSERT_EQ(0L, web->SaveShopFile(folder, folder, work.Path(), true));
        EXPECT_EQ(wxString(c.code), TextAt(Load(folder + wxT("/shop.xml")), wxT("shop/lang")));
    }
    CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &frame);
}

}  // namespace

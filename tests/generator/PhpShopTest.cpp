// The live shop under PHP: the sample shop exported in PHP form, served by
// Debian's php on 127.0.0.1 and driven over HTTP by php_shop.py (cart,
// totals, tampering, checkout forms, secrets, languages), plus a walk in
// headless Chromium. The cart's arithmetic is checked case by case by
// php_cart_totals.php against the engine's own file.
#include "GeneratorFixture.h"
#include "LoopbackServers.h"

#include "generator/XSLTTransform.h"
#include "model/LanguageManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"
#include "settings/ConfigVLO.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <csignal>
#include <functional>
#include <pwd.h>
#include <sys/wait.h>
#include <utility>

using namespace vostrell;
using namespace vostrell::test;

namespace {

const wxChar* const kPhp = wxT("/usr/bin/php");

// The secrets of the payment settings; no page may ever show them.
const wxChar* const kApiPassword = wxT("Api-Pass-7731");
const wxChar* const kApiSignature = wxT("Sig-Abc-Secret-99");
const wxChar* const kTransactionKey = wxT("TxKey5544Secret");

// The rose's large size, named at length: with the pot chosen after it, the
// options are longer than Express Checkout's field of 127 characters.
const wxChar* const kLongRoseSize =
    wxT("Large, grown for three years in the open field, cut back before shipping and sent upright in a cardboard "
        "sleeve with a care card");

// Thirty-four products more than the sample shop's ("Product number 1" to
// "Product number 34", each with a reference of its own), and the rose's
// large size named at length: an order of every product has more lines
// than Authorize.Net's form takes.
bool GiveShopManyProducts() {
    CProductManager* products = CProductManager::GetInstance();
    ProductStore all;
    products->GetAllProducts(all);
    int32_t seedsGroup = -1, roseGroup = -1, roseId = -1;
    ProductData seed;
    for (const auto& g : all) {
        for (const auto& p : g.second) {
            if (p.second.mainHeader == wxT("Sunflower Seeds")) {
                seedsGroup = g.first;
                seed = p.second;
            } else if (p.second.mainHeader == wxT("Red Rose")) {
                roseGroup = g.first;
                roseId = p.first;
            }
        }
    }
    if (seedsGroup < 0 || roseGroup < 0) return false;
    ProductData rose;
    int32_t position = 0;
    std::vector<int32_t> following;
    if (products->GetProduct(roseGroup, roseId, rose) != 0 || rose.option1List.size() < 2 ||
        products->DelProduct(roseGroup, roseId, position, following) != 0)
        return false;
    rose.option1List[1] = kLongRoseSize;
    if (products->AddProduct(roseGroup, roseId, rose) != 0) return false;
    for (int n = 1; n <= 34; ++n) {
        int32_t id = -1;
        if (products->GetNextFreeId(id) != 0) return false;
        ProductData product = seed;
        product.id = id;
        product.mainHeader = wxString::Format(wxT("Product number %d"), n);
        product.refCode = wxString::Format(wxT("PN-%02d"), n);
        product.price = product.yourPrice = 100 + n;
        if (products->AddProduct(seedsGroup, id, product) != 0 || products->SetNextFreeId(id + 1) != 0) return false;
    }
    return true;
}

class PhpShopTest : public GeneratorFixture {
protected:
    void ChooseServices(CoreServiceProviders& providers) override {
        providers.styleManager = [] { return StyleManager::GetInstance(); };
        providers.xsltTransform = [] { return CXSLTTransform::GetInstance(); };
    }
    void SetUp() override {
        GeneratorFixture::SetUp();
        if (HasFatalFailure()) return;
        web->SetGenerationStages(nullptr);
    }
    void TearDown() override {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &frame);
        GeneratorFixture::TearDown();
    }

    // The sample shop in PHP form, with every payment method switched on,
    // in a folder of artifacts/ named after the test and the language.
    // change, when given, changes the loaded shop first.
    wxString Export(const wxString& language, const wxString& style = wxT("Meadow"),
                    const std::function<bool()>& change = nullptr) {
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), language, &frame);
        if (!LoadGardenShop() || (change && !change())) return wxString();
        SetShopStyle(style);
        // The rake is sold by 2 to 4.
        CProductManager* products = CProductManager::GetInstance();
        ProductData rake;
        int32_t position = 0;
        std::vector<int32_t> following;
        if (products->GetProduct(2, 7, rake) != 0 || products->DelProduct(2, 7, position, following) != 0)
            return wxString();
        rake.typeQuantity = QUANTITY_RANGE;
        rake.minRangeQuantity = 2;
        rake.maxRangeQuantity = 4;
        rake.defaultQuantity = 2;
        // Owner's HTML with an apostrophe and backslashes, which the product
        // document of a PHP shop carries as the text of a PHP string.
        rake.fullDescription = wxT("<p>Don't leave it in the rain; see C:\\garden\\tools.</p>");
        if (products->AddProduct(2, 7, rake) != 0) return wxString();
        // The spade's buyer chooses the quantity, up to 9999 in a line.
        ProductData spade;
        if (products->GetProduct(2, 6, spade) != 0 || products->DelProduct(2, 6, position, following) != 0)
            return wxString();
        spade.typeQuantity = QUANTITY_CHOOSE;
        if (products->AddProduct(2, 6, spade) != 0) return wxString();
        ConfigVLO* config = ConfigVLO::GetInstance();
        config->SavePayPalSettings(wxT("api_owner.example.com"), kApiPassword, kApiSignature, true, 0, -1,
                                   wxEmptyString, false);
        config->SetPayPalWPSSettings(wxT("owner@garden.example"), true);
        config->SetAuthorizeNetSettings(wxT("login77"), kTransactionKey, true, true);
        // A folder of the test's own: the tests run as shares side by side,
        // and two of them export the same language and theme.
        const wxString target = Artifacts() + wxT("/") +
                                wxString(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                wxT("/php-") + language.Lower() +
                                (style == wxT("Meadow") ? wxString() : wxT("-") + style.Lower());
        wxFileName::Rmdir(target, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Mkdir(target, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (web->ExportShop(false, target) != 0) return wxString();
        return web->GetLastSite();
    }
    static wxString Artifacts() {
        const wxString folder = wxGetCwd() + wxT("/artifacts");
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return folder;
    }
    // Runs the driver; its output, and its exit code in code.
    wxString Drive(const wxString& arguments, int& code) {
        const wxString command = wxT("/usr/bin/python3 ") + SourceDir() + wxT("/tests/generator/php_shop.py ") + arguments;
        wxString text;
        code = int(RunCollecting(command, text));
        return text;
    }
    static wxString Quote(const wxString& text) { return wxT("'") + text + wxT("'"); }
    // php_shop.py's browser check `check` on the live shop of the site, with
    // the pages and titles the arguments name, its screenshots in artifacts/
    // after the prefix: it passes, and keeps the pages as served beside the
    // site. The pages it kept.
    wxArrayString PagesOfALiveShopCheck(const wxString& check, const wxString& site, const wxString& prefix,
                                        const wxString& pagesAndTitles) {
        const wxString saved = site + wxT("-pages");
        wxFileName::Rmdir(saved, wxPATH_RMDIR_RECURSIVE);
        int code = -1;
        const wxString output = Drive(check + wxT(" --php --site ") + Quote(site) + wxT(" --save ") + Quote(saved) +
                                          wxT(" --chromium /usr/bin/chromium --shots ") + Quote(Artifacts()) +
                                          wxT(" --prefix ") + prefix + pagesAndTitles,
                                      code);
        EXPECT_EQ(0, code) << output;
        EXPECT_TRUE(output.Contains(check + wxT(" passed"))) << output;
        wxArrayString pages;
        wxDir::GetAllFiles(saved, &pages, wxT("*.html"), wxDIR_FILES);
        return pages;
    }
    pid_t m_server = -1;
};

// The live-shop checks made in each shipped theme: one test a theme, so
// that the browser's work spreads over the test program's shards.
class PhpThemeTest : public PhpShopTest, public ::testing::WithParamInterface<const wxChar*> {};

INSTANTIATE_TEST_SUITE_P(Themes, PhpThemeTest, ::testing::Values(wxT("Meadow"), wxT("Harbour")),
                         [](const ::testing::TestParamInfo<const wxChar*>& info) {
                             return std::string(wxString(info.param).utf8_str());
                         });

TEST_F(PhpShopTest, CartTotalsFollowTheShopsRules) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    const wxString command = wxString(kPhp) + wxT(" ") + SourceDir() + wxT("/tests/generator/php_cart_totals.php ") +
                             SourceDir() + wxT("/data/archive/php");
    wxString text;
    const long code = RunCollecting(command, text);
    EXPECT_EQ(0L, code) << text;
    EXPECT_TRUE(text.Contains(wxT("cases passed"))) << text;
}

// The records the card's relay leaves for a customer's session, with a
// clock and limits of the test's own: only orders the shop made, taken
// once, a payment never taken back by a later word, the one-day expiry and
// the cap, a post removing only a few records of its own accord.
TEST_F(PhpShopTest, RelayRecordsKeepOnlyTheShopsOrders) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    const wxString command = wxString(kPhp) + wxT(" ") + SourceDir() + wxT("/tests/generator/php_relay_records.php ") +
                             SourceDir() + wxT("/data/archive/php");
    wxString text;
    const long code = RunCollecting(command, text);
    EXPECT_EQ(0L, code) << text;
    EXPECT_TRUE(text.Contains(wxT("cases passed"))) << text;
}

TEST_F(PhpShopTest, CustomerBuysInTheEnglishShop) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    const wxString site = Export(wxT("English"));
    ASSERT_FALSE(site.empty()) << LogText();
    int code = -1;
    const wxString output =
        Drive(wxT("walk --site ") + Quote(site) + wxT(" --language en --secret ") + kApiPassword + wxT(" --secret ") +
                  kApiSignature + wxT(" --secret ") + kTransactionKey + wxT(" --chromium /usr/bin/chromium --shots ") +
                  Quote(Artifacts()),
              code);
    EXPECT_EQ(0, code) << output;
    EXPECT_TRUE(output.Contains(wxT("walk passed"))) << output;
}

TEST_F(PhpShopTest, GermanShopSpeaksGerman) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    const wxString site = Export(wxT("German"));
    ASSERT_FALSE(site.empty()) << LogText();
    int code = -1;
    const wxString output = Drive(wxT("language --site ") + Quote(site) + wxT(" --language de"), code);
    EXPECT_EQ(0, code) << output;
    EXPECT_TRUE(output.Contains(wxT("language passed"))) << output;
}

// A customer buys in the Spanish shop: what it says of the cart's choices
// and of the payment is Spanish too.
TEST_F(PhpShopTest, SpanishShopSpeaksSpanishAfterPaying) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    const wxString site = Export(wxT("Spanish"));
    ASSERT_FALSE(site.empty()) << LogText();
    int code = -1;
    const wxString output = Drive(wxT("language --site ") + Quote(site) + wxT(" --language es"), code);
    EXPECT_EQ(0, code) << output;
    EXPECT_TRUE(output.Contains(wxT("language passed"))) << output;
}

// Every page a customer reaches in either theme, as the server renders it
// through the theme's stylesheets: valid HTML for the Nu HTML checker, every
// picture with its size, every file it names in the site; and in the browser
// on a laptop's and a phone's screen, every text readable (WCAG AA contrast)
// and no picture drawn larger than its file (screenshots in artifacts/).
TEST_P(PhpThemeTest, EveryPageIsValidHtml) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    const wxChar* style = GetParam();
    const wxString site = Export(wxT("English"), style);
    ASSERT_FALSE(site.empty()) << LogText();
    const wxString saved = site + wxT("-pages");
    wxFileName::Rmdir(saved, wxPATH_RMDIR_RECURSIVE);
    int code = -1;
    const wxString output = Drive(wxT("pages --site ") + Quote(site) + wxT(" --save ") + Quote(saved) +
                                      wxT(" --chromium /usr/bin/chromium --shots ") + Quote(Artifacts()) +
                                      wxT(" --prefix php-") + wxString(style).Lower(),
                                  code);
    ASSERT_EQ(0, code) << output;
    wxArrayString pages;
    wxDir::GetAllFiles(saved, &pages, wxT("*.html"), wxDIR_FILES);
    ASSERT_GT(pages.size(), 10u);
    const wxString report = CheckPages(site, pages, true);
    EXPECT_TRUE(report.empty()) << report;
}

// The cart on a phone (360 and 390 CSS pixels wide, mobile emulation) in
// either theme, with 9999 of a product in a line: every column and the total
// whole on the screen, no sideways scroll; a quantity field refuses more than
// a line takes. Then, paid with Express Checkout and with PayPal Standard,
// the browser's Back leads to the cart, never to a page that offers to pay
// again or to a form to send again (screenshots in artifacts/).
TEST_P(PhpThemeTest, PhoneCartShowsEveryColumnAndBackNeverPaysAgain) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    if (!wxFileExists(wxT("/usr/bin/chromium"))) GTEST_SKIP() << "chromium is not installed";
    const wxChar* style = GetParam();
    const wxString site = Export(wxT("English"), style);
    ASSERT_FALSE(site.empty()) << LogText();
    int code = -1;
    const wxString output = Drive(wxT("phone --site ") + Quote(site) + wxT(" --chromium /usr/bin/chromium --shots ") +
                                      Quote(Artifacts()) + wxT(" --prefix php-phone-") + wxString(style).Lower(),
                                  code);
    EXPECT_EQ(0, code) << output;
    EXPECT_TRUE(output.Contains(wxT("phone passed"))) << output;
}

// Product titles too long for a card in the live shop of either theme, as
// the static pages show them: three lines and an ellipsis, a word wider than
// the card broken, the row's height kept, the whole title in the link's
// text; the pages stay valid, readable and no wider than the screen.
TEST_P(PhpThemeTest, ALongProductTitleEndsInAnEllipsisOnItsCard) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    if (!wxFileExists(wxT("/usr/bin/chromium"))) GTEST_SKIP() << "chromium is not installed";
    const wxChar* style = GetParam();
    int32_t group = -1, longWord = -1;
    const wxString site = Export(wxT("English"), style, [&] { return GiveCardsLongTitles(group, longWord); });
    ASSERT_FALSE(site.empty()) << LogText();
    wxString arguments = wxT(" --page index.php --page ") +
                         Quote(wxString::Format(wxT("viewcategory.php?groupID=%d"), group)) + wxT(" --page ") +
                         Quote(wxString::Format(wxT("viewitem.php?productID=%d"), longWord));
    for (const wxChar* title : kLongCardTitles) arguments += wxT(" --title ") + Quote(title);
    const wxArrayString pages =
        PagesOfALiveShopCheck(wxT("cards"), site, wxT("php-long-titles-") + wxString(style).Lower(), arguments);
    ASSERT_EQ(3u, pages.size());
    const wxString report = CheckPages(site, pages, true);
    EXPECT_TRUE(report.empty()) << report;
}

// Options whose choices are longer than a phone's line (sentences of 30 to
// 171 characters, words without a break, wide capitals) in the live shop of
// either theme: each product page fits screens of 320, 360 and 390 CSS
// pixels and a laptop's, "Add to cart" in sight and every choice whole and
// inside the screen; each product bought with its long choice, the cart
// fits those screens and shows every choice whole. The pages stay valid.
TEST_P(PhpThemeTest, LongOptionTextsKeepTheProductPageOnThePhone) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    if (!wxFileExists(wxT("/usr/bin/chromium"))) GTEST_SKIP() << "chromium is not installed";
    const wxChar* style = GetParam();
    std::vector<int32_t> ids;
    const wxString site = Export(wxT("English"), style, [&] { return GiveProductsLongOptions(ids); });
    ASSERT_FALSE(site.empty()) << LogText();
    wxString arguments;
    for (int32_t id : ids) arguments += wxT(" --page ") + Quote(wxString::Format(wxT("viewitem.php?productID=%d"), id));
    for (const wxString& text : LongOptionTexts()) arguments += wxT(" --title ") + Quote(text);
    const wxArrayString pages =
        PagesOfALiveShopCheck(wxT("options"), site, wxT("php-long-options-") + wxString(style).Lower(), arguments);
    // Each product's page, and the cart with every long choice.
    ASSERT_EQ(ids.size() + 1, pages.size());
    const wxString report = CheckPages(site, pages, true);
    EXPECT_TRUE(report.empty()) << report;
}

// Titles longer than a payment provider takes (Authorize.Net: 31 characters
// of a line's name): every hand-over keeps to each provider's limits, and
// the whole title still reaches the provider where it has room for it.
TEST_F(PhpShopTest, HandOversKeepToTheProvidersLimits) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    int32_t group = -1, longWord = -1;
    const wxString site = Export(wxT("English"), wxT("Meadow"), [&] { return GiveCardsLongTitles(group, longWord); });
    ASSERT_FALSE(site.empty()) << LogText();
    wxString arguments = wxT("limits --site ") + Quote(site);
    for (const wxChar* title : kLongCardTitles) arguments += wxT(" --title ") + Quote(title);
    int code = -1;
    const wxString output = Drive(arguments, code);
    EXPECT_EQ(0, code) << output;
    EXPECT_TRUE(output.Contains(wxT("limits passed"))) << output;
}

// An order of more lines than Authorize.Net's form takes, with an option
// longer than Express Checkout's field: every line reaches each provider
// within its fields, nothing is cut inside a word or a name, and the lines
// that do not fit are summed up in words (how many, for how much) of the
// shop's language.
TEST_F(PhpShopTest, LongOrdersReachTheProvidersWhole) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    for (const auto& language : {std::make_pair(wxT("English"), wxT("en")), std::make_pair(wxT("German"), wxT("de"))}) {
        SCOPED_TRACE(language.first);
        const wxString site = Export(language.first, wxT("Meadow"), [] { return GiveShopManyProducts(); });
        ASSERT_FALSE(site.empty()) << LogText();
        int code = -1;
        const wxString output = Drive(wxT("long-order --site ") + Quote(site) + wxT(" --language ") + language.second +
                                          wxT(" --title ") + Quote(kLongRoseSize),
                                      code);
        EXPECT_EQ(0, code) << output;
        EXPECT_TRUE(output.Contains(wxT("long-order passed"))) << output;
    }
}

// The rose's name, the names of its options, long enough that Express
// Checkout's description (127 bytes) cannot hold them whole beside the
// values, and the values chosen (the second of each list).
struct RoseTexts {
    const wxChar* title;
    const wxChar* sizeName;
    const wxChar* potName;
    const wxChar* size;
    const wxChar* pot;
};
const RoseTexts kEnglishRose = {wxT("Red Rose"), wxT("Size and shape of the plant as it is delivered to your door"),
                                wxT("Pot, saucer and the colour of the ribbon on the gift card"), wxT("Large"),
                                wxT("Terracotta")};
// Letters of two and three bytes: in characters the name would fit
// Authorize.Net's 31 and the description Express Checkout's 127 once the
// names were cut as far as the English ones are.
const RoseTexts kGermanRose = {
    wxT("Kletterrose \u201EGloria de Dijon\u201C"),
    wxT("Gr\u00F6\u00DFe und Wuchsform der Pflanze, wie sie zu Ihnen nach Hause geliefert wird"),
    wxT("\u00DCbertopf, Untersetzer und die Farbe der Schleife an der Gru\u00DFkarte"),
    wxT("Gro\u00DF \u2013 drei Jahre im Freiland gezogen"), wxT("Terrakotta, glasiert")};

bool GiveRoseLongOptionNames(const RoseTexts& texts) {
    CProductManager* products = CProductManager::GetInstance();
    ProductData rose;
    int32_t position = 0;
    std::vector<int32_t> following;
    if (products->GetProduct(1, 2, rose) != 0 || rose.mainHeader != wxT("Red Rose") || rose.option1List.size() < 2 ||
        rose.option2List.size() < 2 || products->DelProduct(1, 2, position, following) != 0)
        return false;
    rose.mainHeader = texts.title;
    rose.option1 = texts.sizeName;
    rose.option2 = texts.potName;
    rose.option1List[1] = texts.size;
    rose.option2List[1] = texts.pot;
    return products->AddProduct(1, 2, rose) == 0;
}

// A line's options with long names: the chosen values reach Express
// Checkout's description whole, the names cut between words to make room
// (the record of the payment says what was bought); the other providers,
// which have room enough, are told everything. Every field keeps to its
// provider's limit in bytes of the UTF-8 sent, German letters included. The
// engine's own choice of what to cut is checked case by case by
// php_provider_texts.php.
TEST_F(PhpShopTest, ChosenValuesOutlastLongOptionNames) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    const wxString command = wxString(kPhp) + wxT(" ") + SourceDir() + wxT("/tests/generator/php_provider_texts.php ") +
                             SourceDir() + wxT("/data/archive/php");
    wxString text;
    EXPECT_EQ(0L, RunCollecting(command, text)) << text;
    EXPECT_TRUE(text.Contains(wxT("cases passed"))) << text;

    for (const auto& shop : {std::make_pair(wxT("English"), &kEnglishRose), std::make_pair(wxT("German"), &kGermanRose)}) {
        SCOPED_TRACE(shop.first);
        const RoseTexts& rose = *shop.second;
        const wxString site = Export(shop.first, wxT("Meadow"), [&rose] { return GiveRoseLongOptionNames(rose); });
        ASSERT_FALSE(site.empty()) << LogText();
        int code = -1;
        const wxString output =
            Drive(wxT("option-names --site ") + Quote(site) + wxT(" --name ") + Quote(rose.title) + wxT(" --title ") +
                      Quote(rose.sizeName) + wxT(" --title ") + Quote(rose.potName) + wxT(" --value ") +
                      Quote(rose.size) + wxT(" --value ") + Quote(rose.pot),
                  code);
        EXPECT_EQ(0, code) << output;
        EXPECT_TRUE(output.Contains(wxT("option-names passed"))) << output;
    }
}

// An old link to a category whose last product was taken out, or to one
// that never was, answers as a product no longer offered does: 404 and a
// page of the shop that says so in its language and leads back, never that
// the shop has no products; a category it shows answers as before.
TEST_F(PhpShopTest, ACategoryNoLongerShownIsNotFoundInEachLanguage) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    const struct {
        const wxChar* language;
        const wxChar* code;
        const wxChar* plants;  // group 1's name in that language's sample shop
    } languages[] = {{wxT("English"), wxT("en"), wxT("Plants")},
                     {wxT("German"), wxT("de"), wxT("Plants")},
                     {wxT("Spanish"), wxT("es"), wxT("Plants")}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        const wxString site = Export(l.language, wxT("Meadow"), [this] { return EmptyThePotsGroup(); });
        ASSERT_FALSE(site.empty()) << LogText();
        int code = -1;
        const wxString output =
            Drive(wxT("groups --site ") + Quote(site) + wxT(" --language ") + l.code +
                      wxT(" --page 'viewcategory.php?groupID=3' --page 'viewcategory.php?groupID=999'") +
                      wxT(" --title 'viewcategory.php?groupID=1' --title ") + Quote(l.plants),
                  code);
        EXPECT_EQ(0, code) << output;
        EXPECT_TRUE(output.Contains(wxT("groups passed"))) << output;
    }
}

// The live shop shows titles, short descriptions and group names with
// Hebrew or Arabic words as the static pages do: letters and digits in the
// order typed, each right-to-left word from right to left in its place.
TEST_F(PhpShopTest, RightToLeftWordsInTypedTextsStayInPlace) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    if (!wxFileExists(wxT("/usr/bin/chromium"))) GTEST_SKIP() << "chromium is not installed";
    int32_t group = -1, product = -1;
    const wxString site =
        Export(wxT("English"), wxT("Meadow"), [&] { return GiveTextsRightToLeftWords(group, product); });
    ASSERT_FALSE(site.empty()) << LogText();
    wxString arguments = wxT("order --php --site ") + Quote(site) + wxT(" --chromium /usr/bin/chromium --shots ") +
                         Quote(Artifacts()) + wxT(" --prefix php-mixed-direction --page index.php --page ") +
                         Quote(wxString::Format(wxT("viewcategory.php?groupID=%d"), group)) + wxT(" --page ") +
                         Quote(wxString::Format(wxT("viewitem.php?productID=%d"), product));
    for (const char* text : kMixedDirectionTexts) arguments += wxT(" --title ") + Quote(wxString::FromUTF8(text));
    int code = -1;
    const wxString output = Drive(arguments, code);
    EXPECT_EQ(0, code) << output;
    EXPECT_TRUE(output.Contains(wxT("order passed"))) << output;
}

// The themes' style sheets, as the live shop serves them, are valid CSS for
// the Nu checker's CSS validator: no property that does not exist (a
// browser's own prefixed ones are its vendor's affair and stay).
TEST_F(PhpShopTest, ThemeStyleSheetsAreValidCss) {
    wxString jar;
    if (!wxGetEnv(wxT("VOSTRELL_VNU_JAR"), &jar))
        jar = wxT("/var/lib/vostrell-test-tools/node_modules/vnu-jar/build/dist/vnu.jar");
    if (!wxFileExists(jar) || !wxFileExists(wxT("/usr/bin/java"))) GTEST_SKIP() << "needs the Nu checker and java";
    for (const wxChar* style : {wxT("Meadow"), wxT("Harbour")}) {
        SCOPED_TRACE(style);
        const wxString site = Export(wxT("English"), style);
        ASSERT_FALSE(site.empty()) << LogText();
        wxArrayString sheets;
        wxDir::GetAllFiles(site + wxT("/tbdata"), &sheets, wxT("*.css"));
        ASSERT_FALSE(sheets.empty());
        wxString command = wxT("/usr/bin/java -jar ") + Quote(jar) + wxT(" --css --errors-only");
        for (const wxString& sheet : sheets) command += wxT(" ") + Quote(sheet);
        wxString text;
        EXPECT_EQ(0L, RunCollecting(command, text)) << text;
        EXPECT_FALSE(text.Contains(wxT("error"))) << text;
    }
}

// A host that serves the shop without PHP (switched off, misconfigured)
// must not hand out the data folder, where the payment passwords and keys
// lie: Apache, as hosts that sell PHP space run it (their customers'
// ".htaccess" files honoured), with no PHP module at all, refuses it, and
// the template folder (the stylesheets the pages were made from) and the
// engine's folder (the shop's PHP source) alike.
TEST_F(PhpShopTest, DataFolderIsRefusedByApacheWithoutPhp) {
    const wxString apache = wxT("/usr/sbin/apache2"), modules = wxT("/usr/lib/apache2/modules");
    if (geteuid() != 0 || !wxFileExists(apache) || !wxFileExists(modules + wxT("/mod_authz_core.so")) ||
        !getpwnam("www-data"))
        GTEST_SKIP() << "needs root, Apache (apache2-bin) and the user www-data";
    const wxString site = Export(wxT("English"));
    ASSERT_FALSE(site.empty()) << LogText();
    ASSERT_TRUE(wxFileExists(site + wxT("/tbdata/data/.htaccess")));
    ASSERT_TRUE(wxFileExists(site + wxT("/tbdata/template/.htaccess")));
    ASSERT_TRUE(wxFileExists(site + wxT("/tbdata/template/layout.xsl")));

    const wxString folder = Artifacts() + wxT("/apache");
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    wxString config;
    config << wxT("ServerRoot ") << folder << wxT("\nServerName 127.0.0.1\n")
           << wxString::Format(wxT("Listen 127.0.0.1:%d\n"), port);
    for (const char* module : {"mpm_event", "authz_core"})
        config << wxT("LoadModule ") << module << wxT("_module ") << modules << wxT("/mod_") << module << wxT(".so\n");
    config << wxT("User www-data\nGroup www-data\nPidFile ") << folder << wxT("/httpd.pid\nErrorLog ") << folder
           << wxT("/error.log\nDefaultRuntimeDir ") << folder << wxT("\nDocumentRoot \"") << site << wxT("\"\n")
           << wxT("<Directory \"") << site << wxT("\">\n  AllowOverride All\n  Require all granted\n</Directory>\n");
    {
        wxFFile file(folder + wxT("/httpd.conf"), wxT("w"));
        ASSERT_TRUE(file.Write(config));
    }
    m_server = StartQuietly({"/usr/sbin/apache2", "-f", std::string(wxString(folder + wxT("/httpd.conf")).utf8_str()),
                             "-DFOREGROUND"});
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    std::string body;
    ASSERT_TRUE(PumpUntil([&] { body.clear(); return HttpGet(base + "index.php", body) == 200; },
                          std::chrono::seconds(30)))
        << ReadFile(folder + wxT("/error.log"));
    // The server hands out what it is asked for as text: the shop's pages
    // yes, its data folder never.
    EXPECT_NE(body.find("<?php"), std::string::npos);
    for (const char* path : {"tbdata/data/data.php", "tbdata/data/", "tbdata/data/.htaccess",
                             "tbdata/data/goauthnet.inc.php", "tbdata/template/", "tbdata/template/layout.xsl",
                             "tbdata/template/cart.xslt", "tbdata/template/.htaccess", "tbdata/php/",
                             "tbdata/php/shop.php", "tbdata/php/payments.php", "tbdata/php/cart.php",
                             "tbdata/php/headers.php", "tbdata/php/.htaccess"}) {
        body.clear();
        EXPECT_EQ(HttpGet(base + path, body), 403L) << path;
        EXPECT_EQ(body.find("function vs_"), std::string::npos) << path;
        for (const wxChar* secret : {kApiPassword, kApiSignature, kTransactionKey})
            EXPECT_EQ(body.find(std::string(wxString(secret).utf8_str())), std::string::npos) << path;
    }
    // What the pages show stays served.
    for (const char* path : {"tbdata/theme/theme.css", "tbdata/images/logo.png", "tbdata/js/shop.js"}) {
        body.clear();
        EXPECT_EQ(HttpGet(base + path, body), 200L) << path;
    }
    // The folder is denied, not empty: the secrets are in it.
    const std::string data = ReadFile(site + wxT("/tbdata/data/data.php"));
    EXPECT_NE(data.find(std::string(wxString(kTransactionKey).utf8_str())), std::string::npos);
}

}  // namespace

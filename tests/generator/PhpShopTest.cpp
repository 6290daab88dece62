// The live shop under PHP: the sample shop exported in PHP form, served by
// Debian's php on 127.0.0.1 and driven over HTTP by php_shop.py (cart,
// totals, tampering, checkout forms, secrets, languages), plus a walk in
// headless Chromium. The cart's arithmetic is checked case by case by
// php_cart_totals.php against the engine's own file.
#include "GeneratorFixture.h"

#include "generator/XSLTTransform.h"
#include "model/LanguageManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"
#include "settings/ConfigVLO.h"

#include <wx/filename.h>
#include <wx/utils.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

const wxChar* const kPhp = wxT("/usr/bin/php");

// The secrets of the payment settings; no page may ever show them.
const wxChar* const kApiPassword = wxT("Api-Pass-7731");
const wxChar* const kApiSignature = wxT("Sig-Abc-Secret-99");
const wxChar* const kTransactionKey = wxT("TxKey5544Secret");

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
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &frame);
        GeneratorFixture::TearDown();
    }

    // The sample shop in PHP form, with every payment method switched on,
    // in a folder of artifacts/ named after the language.
    wxString Export(const wxString& language) {
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), language, &frame);
        if (!LoadGardenShop()) return wxString();
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        store.style = wxT("Meadow");
        ProjectManager::GetInstance()->SetProject(store);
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
        if (products->AddProduct(2, 7, rake) != 0) return wxString();
        ConfigVLO* config = ConfigVLO::GetInstance();
        config->SavePayPalSettings(wxT("api_owner.example.com"), kApiPassword, kApiSignature, true, 0, -1,
                                   wxEmptyString, false);
        config->SetPayPalWPSSettings(wxT("owner@garden.example"), true);
        config->SetAuthorizeNetSettings(wxT("login77"), kTransactionKey, true, true);
        const wxString target = Artifacts() + wxT("/php-") + language.Lower();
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
        const wxString command = wxT("python3 ") + SourceDir() + wxT("/tests/generator/php_shop.py ") + arguments;
        wxArrayString output, errors;
        code = int(wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE));
        wxString text;
        for (const wxString& line : output) text += line + wxT("\n");
        for (const wxString& line : errors) text += line + wxT("\n");
        return text;
    }
    static wxString Quote(const wxString& text) { return wxT("'") + text + wxT("'"); }
};

TEST_F(PhpShopTest, CartTotalsFollowTheShopsRules) {
    if (!wxFileExists(kPhp)) GTEST_SKIP() << "php is not installed";
    const wxString command = wxString(kPhp) + wxT(" ") + SourceDir() + wxT("/tests/generator/php_cart_totals.php ") +
                             SourceDir() + wxT("/data/archive/php");
    wxArrayString output, errors;
    const long code = wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
    wxString text;
    for (const wxString& line : output) text += line + wxT("\n");
    for (const wxString& line : errors) text += line + wxT("\n");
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

}  // namespace

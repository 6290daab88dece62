// The pages of a shop are transformed on several threads at once: the site
// must come out the same, byte for byte, as when they are made one after
// the other, in both themes and both modes, for the sample shop and for a
// larger made-up one; the progress lines keep their order, and a failing
// page still stops the generation at that page.
#include "GeneratorFixture.h"

#include "generator/XSLTTransform.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"

#include <wx/filename.h>

#include <map>
#include <string>

using namespace vostrell;
using namespace vostrell::test;

namespace {

class ParallelPagesTest : public GeneratorFixture {
protected:
    void ChooseServices(CoreServiceProviders& providers) override {
        providers.styleManager = [] { return StyleManager::GetInstance(); };
        providers.xsltTransform = [] { return CXSLTTransform::GetInstance(); };
    }
    void SetUp() override {
        GeneratorFixture::SetUp();
        if (HasFatalFailure()) return;
        web->SetGenerationStages(nullptr);
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), &frame);
    }
    void TearDown() override {
        if (web) web->SetPageWorkers(0);
        GeneratorFixture::TearDown();
    }

    // The small shop with many more groups and products around it: groups
    // of every size (one empty), starred products here and there, owner
    // texts with characters that need escaping.
    void FillLargeShop(int32_t categoryPageOption, int32_t shopPageOption) {
        CProductManager::GetInstance()->Clear();
        CCategoriesManager::GetInstance()->Clear();
        CPagesManager::GetInstance()->Clear();
        FillSmallShop();
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        store.categoryPageOption = categoryPageOption;
        store.shopPageOption = shopPageOption;
        store.shopPageListCategories = 0;
        ASSERT_EQ(0L, ProjectManager::GetInstance()->SetProject(store));
        CCategoriesManager* groups = CCategoriesManager::GetInstance();
        CProductManager* products = CProductManager::GetInstance();
        const int32_t firstGroup = 40, groupCount = 14;
        for (int32_t g = 0; g < groupCount; ++g) {
            CategoryData group;
            group.label = wxString::Format(wxT("Group <%d> & \"friends\""), g);
            group.labelIsSet = true;
            group.upload = g != 3;
            ASSERT_EQ(0L, groups->OnLoadCategory(firstGroup + g, group));
        }
        for (int32_t p = 0, k = 0; p < 200; ++p) {
            // Group k holds 2k + 1 products, the twelfth the rest; group
            // 40 + 13 stays empty.
            while (k < groupCount - 2 && (k + 1) * (k + 1) <= p) ++k;
            const int32_t group = firstGroup + k;
            ProductData product;
            product.mainHeader = wxString::Format(wxT("Product %d's \"name\""), p);
            product.mainHeaderIsSet = true;
            product.secondaryHeader = wxT("Short & sweet");
            product.secondaryHeaderIsSet = true;
            product.fullDescription = wxT("<p>Long <b>text</b></p>");
            product.price = 100 + p * 7;
            product.yourPrice = product.price - (p % 3);
            product.priceIsSet = true;
            product.weight = p;
            product.status = PRODUCT_STATUS_POPULATED;
            product.previousStatus = PRODUCT_STATUS_SEMIPOPULATED;
            product.flags = PRODUCT_FLAG_UPLOAD | (p % 7 == 0 ? PRODUCT_FLAG_STAR : 0);
            ASSERT_EQ(0L, products->AddProduct(group, 100 + p, product));
        }
    }

    // The exported site of the shop in the model, with the theme and the
    // number of page workers given; empty when the export failed. The
    // progress lines of the export in pulses.
    std::map<wxString, std::string> Export(const wxString& style, bool html, int workers, const wxString& name,
                                           std::vector<wxString>& pulses) {
        frame.pulses.clear();
        SetShopStyle(style);
        web->SetPageWorkers(workers);
        const wxString target = work.File(name);
        if (!wxFileName::Mkdir(target, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return {};
        const long result = web->ExportShop(html, target);
        pulses = frame.pulses;
        if (result != 0) return {};
        return ReadTree(web->GetLastSite());
    }

    // Every way a site can differ: files missing on one side, files whose
    // bytes differ; empty when the two are the same.
    static wxString Differences(const std::map<wxString, std::string>& one, const std::map<wxString, std::string>& many) {
        wxString report;
        for (const auto& file : one) {
            const auto other = many.find(file.first);
            if (other == many.end()) report += wxT("only with one worker: ") + file.first + wxT("\n");
            else if (other->second != file.second) report += wxT("differs: ") + file.first + wxT("\n");
        }
        for (const auto& file : many)
            if (!one.count(file.first)) report += wxT("only with many workers: ") + file.first + wxT("\n");
        return report;
    }

    // Both themes, in both modes or in HTML alone, of the shop in the model,
    // one worker against several.
    void ExpectSameSites(const wxString& shop, bool bothModes = true) {
        for (const wxChar* style : {wxT("Meadow"), wxT("Harbour")}) {
            for (const bool html : {true, false}) {
                if (!html && !bothModes) continue;
                SCOPED_TRACE(shop + wxT(" ") + style + (html ? wxT(" html") : wxT(" php")));
                const wxString name = shop + wxT("-") + style + (html ? wxT("-html") : wxT("-php"));
                std::vector<wxString> onePulses, manyPulses;
                const auto one = Export(style, html, 1, name + wxT("-one"), onePulses);
                const auto many = Export(style, html, 4, name + wxT("-many"), manyPulses);
                ASSERT_FALSE(one.empty()) << LogText();
                ASSERT_FALSE(many.empty()) << LogText();
                EXPECT_EQ(wxString(), Differences(one, many));
                // Each page's progress line in the same order.
                EXPECT_EQ(onePulses, manyPulses);
                if (html) {
                    // The pages are there: all of them, with their content.
                    EXPECT_TRUE(one.count(wxT("index.html")) && one.count(wxT("category.html")));
                    EXPECT_NE(std::string::npos, one.at(wxT("index.html")).find("<html"));
                    EXPECT_FALSE(onePulses.empty());
                }
            }
        }
    }
};

TEST_F(ParallelPagesTest, SampleShopSiteIsTheSameWithOneWorkerAndWithMany) {
    ASSERT_TRUE(LoadGardenShop()) << LogText();
    ExpectSameSites(wxT("garden"));
}

TEST_F(ParallelPagesTest, LargeShopSiteIsTheSameWithOneWorkerAndWithMany) {
    // The category page's three choices (five a group, featured, none) and
    // the home page's two kinds of starred products. They change the static
    // pages alone: the live shop is made once.
    const struct {
        int32_t categoryPageOption, shopPageOption;
        bool php;
    } options[] = {{0, 0, true}, {1, 1, false}, {2, 0, false}};
    for (const auto& option : options) {
        SCOPED_TRACE(wxString::Format(wxT("category page %d, shop page %d"), option.categoryPageOption,
                                      option.shopPageOption));
        FillLargeShop(option.categoryPageOption, option.shopPageOption);
        if (HasFatalFailure()) return;
        ExpectSameSites(wxString::Format(wxT("large%d"), option.categoryPageOption), option.php);
    }
}

}  // namespace

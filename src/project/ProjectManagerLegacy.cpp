// Completion of projects written by older versions of the program.
#include "project/ProjectCatalogue.h"
#include "project/ProjectManager.h"
#include "project/ProjectWindow.h"

#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/MainWindow.h"

#include <wx/intl.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\ProjectManager";

// Files up to 3.1.0 predate the pages, the meta texts and the tax locations;
// files up to 3.5.2304 stored the shop page's list option inverted.
const int kLastPagelessVersion = 310000;
const int kLastInvertedListVersion = 352304;

}  // namespace

long ProjectManager::BackwardsProjectConsistency() {
    VTRACE_SCOPE(kSource, L"ProjectManager::BackwardsProjectConsistency");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::BackwardsProjectConsistency -> The Object is not initialized"));

    const int version = ParseVersionNumber(m_store.applicationVersion);
    if (version > kLastPagelessVersion) {
        if (version <= kLastInvertedListVersion) {
            if (m_store.shopPageListItems == 1)
                m_store.shopPageListItems = 0;
            else if (m_store.shopPageListItems == 0)
                m_store.shopPageListItems = 1;
        }
        VTRACE_RETURN(0);
    }

    IProjectCatalogue& catalogue = Catalogue();
    catalogue.CreateDefaultPages();
    if (!m_store.homeText.empty()) {
        catalogue.SetPageContent(1, m_store.homeText);
        if (IProjectWindow* window = GetProjectWindow()) window->SetPageContent(1, m_store.homeText);
    }

    m_store.footer.Trim(true).Trim(false);
    if (m_store.footer.empty() || m_store.footer == wxT("1") || m_store.footer == wxT("0"))
        m_store.footer =
            _("<a href=\"https://www.tambrel.com/vostrell/\" rel=\"external\">Vostrell</a> by Tambrel Software");

    if (m_store.showStarredGroups) {
        m_store.shopPageOption = 1;
        m_store.shopPageListCategories = 1;
    }

    RebuildLegacyTaxes();
    CompleteLegacyCatalogue();
    VTRACE_RETURN(0);
}

// Older files kept one rate per category, without locations, in hundredths
// of a percent: they become the single location "International" with rates
// of four decimals (8.25 read as 825 becomes 82500, 4 digits).
void ProjectManager::RebuildLegacyTaxes() {
    const wxString none = kNoTaxCategory;
    m_store.taxes.clear();
    m_store.locations.clear();
    m_store.taxRates.clear();

    std::vector<wxString> categories;
    std::map<wxString, DecimalValue> rates;
    const size_t count = std::min(m_store.legacyTaxAmounts.size(), m_store.taxCategories.size());
    for (size_t i = 0; i < count; ++i) {
        DecimalValue rate = m_store.legacyTaxAmounts[i];
        const wxString& name = m_store.taxCategories[i];
        if (rate.value == 0 || name.empty() || IsNoTaxCategory(name)) continue;
        rate.value *= 100;
        rate.digits = 4;
        m_store.taxRates.push_back(rate);
        rates[name] = rate;
        categories.push_back(name);
    }
    m_store.taxCategories = categories;
    if (m_store.taxCategories.empty()) {
        const wxString merchandise = _("Merchandise");
        m_store.taxCategories.push_back(merchandise);
        rates[merchandise] = ZeroRate();
    }
    m_store.taxCategories.push_back(none);
    m_store.taxRates.push_back(ZeroRate());

    const wxString international = _("International");
    m_store.taxes[international] = rates;
    m_store.locations.push_back(international);
    // Shipping rates stay as they are; but the file's tax section replaced
    // the new shop's, so "International" may have lost its shipping rate,
    // without which the tax editors can neither show nor set it.
    if (m_store.shippingTaxes.find(international) == m_store.shippingTaxes.end())
        m_store.shippingTaxes[international] = ZeroRate();
}

void ProjectManager::CompleteLegacyCatalogue() {
    IProjectCatalogue& catalogue = Catalogue();
    IMainWindow* frame = GetMainWindow();
    ProductStore products;
    catalogue.GetAllProducts(products);
    for (const auto& group : products) {
        const int32_t categoryId = group.first;
        wxString label;
        catalogue.GetCategoryLabel(categoryId, label);
        catalogue.SetCategoryMetaKeywords(categoryId, label);
        catalogue.SetCategoryMetaDescription(categoryId, label);

        for (const auto& entry : group.second) {
            const int32_t productId = entry.first;
            const ProductData& product = entry.second;
            // Older files stored the publish bit with the opposite meaning.
            const bool upload = (product.flags & PRODUCT_FLAG_UPLOAD) == 0;
            catalogue.SetProductUpload(categoryId, productId, upload);
            if (frame) frame->SetUploadProduct(categoryId, productId, upload);

            if (product.metaDescription.empty())
                catalogue.SetProductMetaDescription(categoryId, productId, product.mainHeader);
            if (product.metaKeywords.empty())
                catalogue.SetProductMetaKeywords(categoryId, productId, product.secondaryHeader);
        }
    }
    catalogue.ApplyDefaultShipping(m_store.defaultShipProd, m_store.defaultHandProd);
}

}  // namespace vostrell

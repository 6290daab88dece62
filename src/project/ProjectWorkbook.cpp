// The workbook export: the whole open shop as an ".xls" workbook for people
// to read or to process elsewhere (the program never reads one back). The
// sections below hold all knowledge of the layout; the workbook writer only
// stores text cells. Rows and columns count from 0; every sheet starts its
// row counter at 2.
#include "project/ProjectManager.h"

#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectWindow.h"
#include "project/ProjectXml.h"
#include "project/xls/Workbook.h"

#include <wx/intl.h>

namespace vostrell {

using projectxml::MoneyText;
using projectxml::StoredTaxName;

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\ProjectManager";
const wchar_t* const kShopHeaderSheet = L"Shop Header";
const wchar_t* const kStaticPagesSheet = L"Static Pages";

#define WB_SCOPE(name) VTRACE_SCOPE(kSource, L"ProjectManager::" name)
#define WB_CHECK(name)                                                                             \
    if (!m_initialised)                                                                            \
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("ProjectManager::") name                     \
                          wxT(" -> The Object is not initialized"));

wxString Int(long value) { return wxString::Format(wxT("%ld"), value); }

// Writes a label and its value in two neighbouring columns.
void Pair(xls::Sheet* sheet, int32_t row, int column, const wxString& label, const wxString& value) {
    sheet->WriteStr(row, column, label);
    sheet->WriteStr(row, column + 1, value);
}

}  // namespace

// ---- The book -----------------------------------------------------------------------

long ProjectManager::ExportToXLS(const wxString& path) {
    WB_SCOPE(L"ExportToXLS");
    WB_CHECK(L"ExportToXLS");

    std::unique_ptr<xls::Book> book = xls::Book::Create();
    if (!book) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Can't create the XLS document"));

    SaveShopHeaderXLS(book.get());
    SaveCategoriesXLS(book.get());
    SaveStaticPagesXLS(book.get());

    // A sheet that ran out of rows would lose the cells past its end (or,
    // with rows counted in 16 bits, write them over its first ones): the
    // export fails instead of writing a workbook that looks whole.
    for (const auto& sheet : book->Sheets()) {
        if (sheet->RefusedCells() == 0) continue;
        const wxString message = wxString::Format(
            wxT("Can't save the XLS document: the sheet \"%s\" needs more than %d rows"), sheet->Name(),
            xls::kMaxRows);
        book->Release();
        VTRACE_RETURN_MSG(RESULT_FAILED, message);
    }
    if (!book->Save(path)) {
        VTRACE_WRITE(TS_ERROR, book->LastError());
        book->Release();
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Can't save the XLS document"));
    }
    book->Release();
    VTRACE_RETURN(0);
}

// ---- Sheet "Shop Header" ----------------------------------------------------------

long ProjectManager::SaveShopHeaderXLS(xls::Book* book) {
    WB_SCOPE(L"SaveShopHeaderXLS");
    WB_CHECK(L"SaveShopHeaderXLS");
    xls::Sheet* sheet = book ? book->AddSheet(kShopHeaderSheet) : nullptr;
    if (!sheet) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Can't create the shop header sheet"));
    sheet->SetCol(1, 1, 20);
    sheet->SetCol(2, 3, 30);
    int32_t row = 2;
    SaveShopApplicationXLS(sheet, row);
    SaveShopInternalXLS(sheet, row);
    SaveShopExtraShippingsXLS(sheet, row);
    SaveShopTaxesXLS(sheet, row);
    SaveShopCreditCardXLS(sheet, row);
    VTRACE_RETURN(0);
}

long ProjectManager::SaveShopApplicationXLS(xls::Sheet* sheet, int32_t& row) {
    WB_SCOPE(L"SaveShopApplicationXLS");
    WB_CHECK(L"SaveShopApplicationXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    const int32_t r = row;
    sheet->WriteStr(r, 1, wxT("Application:"));
    Pair(sheet, r, 2, wxT("Name:"), kProjectWindowTitle);
    Pair(sheet, r + 1, 2, wxT("Version:"), GetVersionString(true));
    row = r + 3;
    VTRACE_RETURN(0);
}

long ProjectManager::SaveShopInternalXLS(xls::Sheet* sheet, int32_t& row) {
    WB_SCOPE(L"SaveShopInternalXLS");
    WB_CHECK(L"SaveShopInternalXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    const StoreData& store = m_store;
    CProductManager* products = CProductManager::GetInstance();
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    CPagesManager* pages = CPagesManager::GetInstance();

    int32_t productCount = 0, productFreeId = 0, categoryFreeId = 0;
    products->GetTotalNumProducts(productCount);
    products->GetNextFreeId(productFreeId);
    categories->GetNextFreeId(categoryFreeId);
    IProjectWindow* window = GetProjectWindow();
    const int scrollPosition = window ? window->GetItemListScrollPosition() : 0;
    int32_t selectedGroup = -1, selectedProduct = -1, groupOfProduct = -1;
    // The product manager names a group's only selected product even when
    // other groups hold selected products too; the cell names a product only
    // when it is the one selected in the whole shop.
    int32_t selectedCount = 0;
    if (products->GetNumSelectedProducts(selectedCount) != 0 || selectedCount != 1 ||
        products->GetTheSelectedProduct(groupOfProduct, selectedProduct) != 0)
        selectedProduct = -1;
    if (categories->GetTheSelectedCategory(selectedGroup) != 0) selectedGroup = -1;
    int32_t pagePosition = -1, pageId = -1;
    if (!pages->IsInitialized() || pages->GetSelectedPage(pagePosition, pageId) < 0) pagePosition = -1;

    const int32_t r = row;
    sheet->WriteStr(r, 1, wxT("Shop:"));
    const std::pair<const wchar_t*, wxString> rows[] = {
        {L"Name:", FilterXmlChars(store.name)},
        {L"Currency:", GetCurrencyCode(store.currency)},
        {L"Weight Unit:", store.weightUnit},
        {L"Navigate Stayonpage:", BoolToString(store.navigateStayOnPage)},
        {L"Shop Page Option:", Int(store.shopPageOption)},
        {L"Shop Page List Items:", Int(store.shopPageListItems)},
        {L"Id Category Item List:", Int(store.listedCategory)},
        {L"Shop Page List Categories:", Int(store.shopPageListCategories)},
        {L"Category Page Option:", Int(store.categoryPageOption)},
        {L"Home Page Option:", Int(store.homePageOption)},
        {L"Website:", store.website},
        {L"Static Pages Home:", BoolToString(store.staticPagesHome)},
        {L"Footer:", store.footer},
        {L"Theme:", store.style},
        {L"Products Amount:", Int(productCount)},
        {L"Product Free Id:", Int(productFreeId)},
        {L"Category Free Id:", Int(categoryFreeId)},
        {L"Scrollbar Position:", Int(scrollPosition)},
        {L"Product Selected:", Int(selectedProduct)},
        {L"Category Selected:", Int(selectedGroup)},
        {L"Selected Page:", Int(pagePosition)},
    };
    int32_t at = r;
    for (const auto& entry : rows) Pair(sheet, at++, 2, entry.first, entry.second);
    Pair(sheet, at, 2, wxT("Header:"), wxT("Logo"));
    sheet->WriteStr(at++, 4, store.logoFile);
    Pair(sheet, at, 2, wxT("Hosting Provider:"), wxT("Name:"));
    sheet->WriteStr(at, 4, store.hostingProvider);
    row = r + 24;
    VTRACE_RETURN(0);
}

long ProjectManager::SaveShopExtraShippingsXLS(xls::Sheet* sheet, int32_t& row) {
    WB_SCOPE(L"SaveShopExtraShippingsXLS");
    WB_CHECK(L"SaveShopExtraShippingsXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    const StoreData& store = m_store;
    int32_t at = row;
    sheet->WriteStr(at, 1, wxT("Shippings:"));
    Pair(sheet, at++, 2, wxT("Default Name:"), FilterXmlChars(store.defaultShippingName));
    Pair(sheet, at++, 2, wxT("Default Ship Amount:"), MoneyText(store.defaultShipAmount));
    Pair(sheet, at++, 2, wxT("Default Shipprod:"), MoneyText(store.defaultShipProd));
    Pair(sheet, at++, 2, wxT("Default Hand Prod:"), MoneyText(store.defaultHandProd));
    Pair(sheet, at, 2, wxT("Force Shipping:"), BoolToString(store.forceShipping));
    for (const ExtraShipping& extra : store.extraShippings) {
        at += 2;
        sheet->WriteStr(at, 2, wxT("Extra Shipping:"));
        Pair(sheet, at++, 3, wxT("Description:"), FilterXmlChars(extra.description));
        Pair(sheet, at++, 3, wxT("Amount:"), MoneyText(extra.amount));
        Pair(sheet, at, 3, wxT("Type:"), Int(extra.type));
    }
    row = at + 2;
    VTRACE_RETURN(0);
}

long ProjectManager::SaveShopTaxesXLS(xls::Sheet* sheet, int32_t& row) {
    WB_SCOPE(L"SaveShopTaxesXLS");
    WB_CHECK(L"SaveShopTaxesXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    StoreData& store = m_store;
    const int32_t first = row;
    int32_t at = row;
    sheet->WriteStr(at, 1, wxT("Taxes:"));
    for (const wxString& location : store.locations) {
        auto cells = store.taxes.find(location);
        if (cells == store.taxes.end()) continue;
        Pair(sheet, at, 2, wxT("Location Name:"), StoredTaxName(location));
        at += 2;
        for (const auto& cell : cells->second) {
            Pair(sheet, at++, 3, wxT("Category Name:"), StoredTaxName(cell.first));
            Pair(sheet, at++, 3, wxT("Value:"), DecimalValueToRawString(cell.second));
            Pair(sheet, at++, 3, wxT("Digits:"), Int(cell.second.digits));
            ++at;
        }
        auto shipping = store.shippingTaxes.find(location);
        if (shipping == store.shippingTaxes.end())
            shipping = store.shippingTaxes.emplace(location, ZeroRate()).first;
        sheet->WriteStr(at++, 3, wxT("Shipping"));
        Pair(sheet, at++, 3, wxT("Value:"), DecimalValueToRawString(shipping->second));
        Pair(sheet, at++, 3, wxT("Digits:"), Int(shipping->second.digits));
        ++at;
    }
    // Without any location the cards would start on the "Taxes:" row and
    // write their title over it.
    row = at == first ? first + 2 : at;
    VTRACE_RETURN(0);
}

long ProjectManager::SaveShopCreditCardXLS(xls::Sheet* sheet, int32_t& row) {
    WB_SCOPE(L"SaveShopCreditCardXLS");
    WB_CHECK(L"SaveShopCreditCardXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    sheet->WriteStr(row, 1, wxT("Credit Cards:"));
    for (const auto& card : m_store.creditCards) {
        if (!card.second.accepted) continue;
        Pair(sheet, row++, 2, wxT("Card:"), Int(card.first));
    }
    VTRACE_RETURN(0);
}

// ---- Group sheets ---------------------------------------------------------------------

long ProjectManager::SaveCategoriesXLS(xls::Book* book) {
    WB_SCOPE(L"SaveCategoriesXLS");
    WB_CHECK(L"SaveCategoriesXLS");
    if (!book) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    std::list<int32_t> order;
    categories->GetCategoriesOrder(order);
    for (int32_t id : order) {
        wxString label;
        categories->GetLabel(id, label);
        // A label is not always a name the format takes for a sheet (too
        // long, a reserved character, the name of another sheet): it is
        // made into one, keeping the names of the two fixed sheets free.
        std::vector<wxString> taken = {kShopHeaderSheet, kStaticPagesSheet};
        for (const auto& sheet : book->Sheets()) taken.push_back(sheet->Name());
        const wxString name = xls::MakeSheetName(label, taken, wxString::Format(_("Group %d"), id));
        xls::Sheet* sheet = book->AddSheet(name);
        if (!sheet) {
            VTRACE_WRITE(TS_ERROR, wxT("Can't create the sheet of the category ") + Int(id));
            continue;
        }
        sheet->SetCol(1, 1, 20);
        sheet->SetCol(2, 6, 30);
        int32_t row = 2;
        SaveCategoryInformationXLS(sheet, id, row);
        SaveCategoryProductsXLS(sheet, id, row);
    }
    VTRACE_RETURN(0);
}

long ProjectManager::SaveCategoryInformationXLS(xls::Sheet* sheet, int32_t categoryId, int32_t& row) {
    WB_SCOPE(L"SaveCategoryInformationXLS");
    WB_CHECK(L"SaveCategoryInformationXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    CategoryData group;
    if (categories->GetCategory(categoryId, group) < 0)
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("The category couldn't be found"));
    int32_t highlighted = -1;
    const bool isHighlighted =
        categories->GetTheHighLightCategory(highlighted) >= 0 && highlighted == categoryId;
    int32_t count = 0;
    CProductManager::GetInstance()->GetNumProducts(categoryId, count);

    sheet->WriteStr(row, 1, wxT("Category Header:"));
    const std::pair<const wchar_t*, wxString> rows[] = {
        {L"Name:", FilterXmlChars(group.label)},
        {L"Meta Keywords:", FilterXmlChars(group.metaKeywords)},
        {L"Meta Description:", FilterXmlChars(group.metaDescription)},
        {L"Label Is Set:", BoolToString(group.labelIsSet)},
        {L"Category Upload:", BoolToString(group.upload)},
        {L"Category Selected:", BoolToString(group.selected)},
        {L"Category Highlighted:", BoolToString(isHighlighted)},
        {L"Collapse:", ExpandStateToString(group.expandCollapse)},
        {L"Category Id:", Int(categoryId)},
        {L"Products In Category:", Int(count)},
    };
    for (const auto& entry : rows) Pair(sheet, row++, 2, entry.first, entry.second);
    VTRACE_RETURN(0);
}

long ProjectManager::SaveCategoryProductsXLS(xls::Sheet* sheet, int32_t categoryId, int32_t& row) {
    WB_SCOPE(L"SaveCategoryProductsXLS");
    WB_CHECK(L"SaveCategoryProductsXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    CProductManager* products = CProductManager::GetInstance();
    ++row;
    sheet->WriteStr(row, 1, wxT("Products:"));
    ProductsOrder order;
    products->GetProductsOrder(order);
    auto group = order.find(categoryId);
    if (group == order.end()) VTRACE_RETURN(0);
    for (int32_t id : group->second) {
        // The rows beyond the sheet's end are refused anyway, and the export
        // fails then; no need to go through the remaining products.
        if (sheet->RefusedCells() > 0) break;
        ProductData product;
        if (products->GetProduct(categoryId, id, product) < 0) continue;
        if (product.status == PRODUCT_STATUS_EMPTY ||
            (product.status == PRODUCT_STATUS_ACTIVE && product.previousStatus == PRODUCT_STATUS_EMPTY))
            continue;
        sheet->WriteStr(row, 2, wxT("Product:"));
        SaveProductInformationXLS(sheet, product, row);
        SaveProductPricingXLS(sheet, product, row);
        SaveProductChargingXLS(sheet, product, row);
        SaveProductExtraOptionsXLS(sheet, product, row);
        SaveProductQuantityXLS(sheet, product, row);
        SaveProductInternalXLS(sheet, product, categoryId, row);
        SaveImagesXLS(sheet, product, row);
    }
    VTRACE_RETURN(0);
}

namespace {

// A product section: the title in column 3 beside the first row, labels in
// column 4, values in column 5, one empty row after it.
void ProductSection(xls::Sheet* sheet, int32_t& row, const wxString& title,
                    const std::vector<std::pair<wxString, wxString>>& rows) {
    sheet->WriteStr(row, 3, title);
    for (const auto& entry : rows) Pair(sheet, row++, 4, entry.first, entry.second);
    ++row;
}

}  // namespace

long ProjectManager::SaveProductInformationXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row) {
    WB_SCOPE(L"SaveProductInformationXLS");
    WB_CHECK(L"SaveProductInformationXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    ProductSection(sheet, row, wxT("Information:"),
                   // What an empty field shows in grey is no text of the owner's.
                   {{wxT("Title:"), product.mainHeaderIsSet ? FilterXmlChars(product.mainHeader) : wxString()},
                    {wxT("Short Description:"),
                     product.secondaryHeaderIsSet ? FilterXmlChars(product.secondaryHeader) : wxString()},
                    {wxT("Long Description:"), FilterXmlChars(product.fullDescription)},
                    {wxT("Weight:"), MoneyText(product.weight)},
                    {wxT("Weight Units:"), product.weightUnits},
                    {wxT("Is Starred:"), BoolToString((product.flags & PRODUCT_FLAG_STAR) != 0)},
                    {wxT("Meta Keywords:"), FilterXmlChars(product.metaKeywords)},
                    {wxT("Meta Description:"), FilterXmlChars(product.metaDescription)},
                    {wxT("Is Uploaded:"), BoolToString((product.flags & PRODUCT_FLAG_UPLOAD) != 0)}});
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductPricingXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row) {
    WB_SCOPE(L"SaveProductPricingXLS");
    WB_CHECK(L"SaveProductPricingXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    ProductSection(sheet, row, wxT("Pricing:"),
                   {{wxT("Retail Price:"), MoneyText(product.price)},
                    {wxT("Your Price:"), MoneyText(product.yourPrice)},
                    {wxT("Discount:"), MoneyText(product.discount)},
                    {wxT("Apply Percent:"), BoolToString(product.applyAsPercent)}});
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductChargingXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row) {
    WB_SCOPE(L"SaveProductChargingXLS");
    WB_CHECK(L"SaveProductChargingXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    ProductSection(sheet, row, wxT("Charging:"),
                   {{wxT("Tax:"), FilterXmlChars(product.tax)},
                    {wxT("Shipping:"), MoneyText(product.shipping)},
                    {wxT("Default Shipping:"), BoolToString(product.defaultShipping)},
                    {wxT("Handling:"), MoneyText(product.handling)}});
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductExtraOptionsXLS(xls::Sheet* sheet, const ProductData& product,
                                                int32_t& row) {
    WB_SCOPE(L"SaveProductExtraOptionsXLS");
    WB_CHECK(L"SaveProductExtraOptionsXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    std::vector<std::pair<wxString, wxString>> rows;
    rows.emplace_back(wxT("Option 1, Label:"), FilterXmlChars(product.option1));
    rows.emplace_back(wxT("Option 1, Values Amount:"), Int(static_cast<long>(product.option1List.size())));
    for (const wxString& value : product.option1List) rows.emplace_back(wxT("Option 1 Value:"), FilterXmlChars(value));
    rows.emplace_back(wxT("Option 2, Label:"), FilterXmlChars(product.option2));
    rows.emplace_back(wxT("Option 2, Values Amount:"), Int(static_cast<long>(product.option2List.size())));
    for (const wxString& value : product.option2List) rows.emplace_back(wxT("Option 2 Value:"), FilterXmlChars(value));
    ProductSection(sheet, row, wxT("Extra Options:"), rows);
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductQuantityXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row) {
    WB_SCOPE(L"SaveProductQuantityXLS");
    WB_CHECK(L"SaveProductQuantityXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    ProductSection(sheet, row, wxT("Quantity:"),
                   {{wxT("Type Quantity:"), QuantityTypeToString(product.typeQuantity)},
                    {wxT("Default Quantity:"), Int(product.defaultQuantity)},
                    {wxT("Min Range Quantity:"), Int(product.minRangeQuantity)},
                    {wxT("Max Range Quantity:"), Int(product.maxRangeQuantity)}});
    VTRACE_RETURN(0);
}

long ProjectManager::SaveProductInternalXLS(xls::Sheet* sheet, const ProductData& product, int32_t categoryId,
                                            int32_t& row) {
    WB_SCOPE(L"SaveProductInternalXLS");
    WB_CHECK(L"SaveProductInternalXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    ProductSection(sheet, row, wxT("Internal Information:"),
                   {{wxT("Id:"), Int(product.id)},
                    {wxT("Status:"), ProductStatusToString(product.status)},
                    {wxT("Group:"), Int(categoryId)},
                    {wxT("Any Field Not Default:"), BoolToString(product.anyFieldNotDefault)},
                    {wxT("Main Header Is Set:"), BoolToString(product.mainHeaderIsSet)},
                    {wxT("Secondary Header Is Set:"), BoolToString(product.secondaryHeaderIsSet)},
                    {wxT("Price Is Set:"), BoolToString(product.priceIsSet)},
                    {wxT("Prev Status:"), ProductStatusToString(product.previousStatus)}});
    VTRACE_RETURN(0);
}

long ProjectManager::SaveImagesXLS(xls::Sheet* sheet, const ProductData& product, int32_t& row) {
    WB_SCOPE(L"SaveImagesXLS");
    WB_CHECK(L"SaveImagesXLS");
    if (!sheet) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params"));
    sheet->WriteStr(row, 3, wxT("Images:"));
    for (size_t i = 0; i < product.images.size(); ++i) {
        sheet->WriteStr(row, 4, wxString::Format(wxT("Image %d:"), static_cast<int>(i)));
        Pair(sheet, row++, 5, wxT("Full Path:"), product.images[i].originalImagePath);
        Pair(sheet, row++, 5, wxT("Image Is Set:"), BoolToString(product.images[i].isSet));
    }
    ++row;
    VTRACE_RETURN(0);
}

// ---- Sheet "Static Pages" --------------------------------------------------------

long ProjectManager::SaveStaticPagesXLS(xls::Book* book) {
    WB_SCOPE(L"SaveStaticPagesXLS");
    WB_CHECK(L"SaveStaticPagesXLS");
    xls::Sheet* sheet = book ? book->AddSheet(kStaticPagesSheet) : nullptr;
    if (!sheet) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Can't create the static pages sheet"));
    sheet->SetCol(3, 4, 30);
    int32_t row = 2;
    sheet->WriteStr(row, 1, wxT("Pages:"));
    CPagesManager* pages = CPagesManager::GetInstance();
    PagesOrder order;
    pages->GetOrderedPages(order);
    for (const auto& entry : order) {
        PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
        if (pages->GetPage(entry.first, page) < 0) {
            VTRACE_WRITE(TS_MESSAGE, wxT("Couldn't find the page while saving"));
            continue;
        }
        sheet->WriteStr(row, 2, wxT("Page:"));
        Pair(sheet, row++, 3, wxT("Type:"), PageTypeToString(page.type));
        Pair(sheet, row++, 3, wxT("Page Id:"), Int(entry.second));
        Pair(sheet, row++, 3, wxT("Page Name:"), FilterXmlChars(EscapeXmlEntities(page.name)));
        Pair(sheet, row++, 3, wxT("File name:"), FilterXmlChars(EscapeXmlEntities(page.fileName)));
        Pair(sheet, row++, 3, wxT("Meta Description:"), FilterXmlChars(EscapeXmlEntities(page.metaDescription)));
        Pair(sheet, row++, 3, wxT("Meta Keywords:"), FilterXmlChars(EscapeXmlEntities(page.metaKeywords)));
        Pair(sheet, row++, 3, wxT("Content:"), FilterXmlChars(page.content));
        ++row;
    }
    VTRACE_RETURN(0);
}

}  // namespace vostrell

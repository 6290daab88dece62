// The project manager over the real catalogue model and its own readers and
// writers, with a main frame whose item list behaves like the real one: a
// group pane per loaded group (up to a limit), a thumbnail per loaded
// product of a group that has a pane.
#pragma once

#include "ProjectFixture.h"
#include "model/CatalogueViews.h"
#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectPictures.h"
#include "project/ProjectXml.h"

#include <wx/dir.h>
#include <wx/quantize.h>
#include <wx/filename.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace vostrell {
namespace test {

// The item list: panes in load order, refusing groups past its limit.
class LoadingItemList : public ICategoriesCollection {
public:
    std::vector<int32_t> panes;
    std::map<int32_t, int32_t> paneCounts;  // the product count each pane was sized for
    size_t limit = 1000;
    std::set<int32_t> refused;
    // Whether the model knew the group when the pane was made.
    std::map<int32_t, bool> modelHadGroup;

    bool Has(int32_t id) const { return std::find(panes.begin(), panes.end(), id) != panes.end(); }

    bool OnLoadCategory(int32_t id, const CategoryData&, int32_t productCount) override {
        CategoryData known;
        modelHadGroup[id] = CCategoriesManager::GetInstance()->GetCategory(id, known) >= 0;
        if (panes.size() >= limit || refused.count(id)) return false;
        panes.push_back(id);
        paneCounts[id] = productCount;
        return true;
    }
    long DelCategory(int32_t id) override {
        panes.erase(std::remove(panes.begin(), panes.end(), id), panes.end());
        return CCategoriesManager::GetInstance()->DelCategory(id);
    }
    long SelectCategory(int32_t) override { return 0; }
    long UnSelectCategory(int32_t) override { return 0; }
    long HighLightCat(int32_t, bool) override { return 0; }
    long ChangeLabelCategory(int32_t, const wxString&) override { return 0; }
    long CollapseCategory(int32_t) override { return 0; }
    long AddProduct(int32_t, int32_t&) override { return RESULT_FAILED; }
    long ActivateProduct(int32_t, int32_t) override { return 0; }
    long UnActivateAllProducts() override { return 0; }
    ICategoryPane* GetCategory(int32_t) override { return nullptr; }
};

struct LoadedThumbnail {
    int32_t categoryId;
    int32_t productId;
    bool noCounts;
    bool modelHadProduct;
};

class LoadingFrame : public RecordingProjectFrame {
public:
    LoadingItemList itemList;
    std::vector<LoadedThumbnail> thumbnails;
    std::set<int32_t> refusedProducts;
    int scrollPosition = 0;
    // Runs as each product reaches the item list (while the load goes on).
    std::function<void()> onLoadProduct;

    bool ClearInterface() override {
        itemList.panes.clear();
        thumbnails.clear();
        return RecordingProjectFrame::ClearInterface();
    }
    ICategoriesCollection* GetCategoriesCollection() override { return &itemList; }
    bool OnLoadProduct(int32_t categoryId, int32_t productId, const ProductData&, bool noCounts, int32_t,
                       const std::vector<int32_t>&) override {
        if (onLoadProduct) onLoadProduct();
        ProductData known;
        const bool inModel = CProductManager::GetInstance()->GetProduct(categoryId, productId, known) >= 0;
        if (!itemList.Has(categoryId) || refusedProducts.count(productId)) return false;
        thumbnails.push_back({categoryId, productId, noCounts, inModel});
        return true;
    }
    bool ShowProductDetail(int32_t categoryId, int32_t productId) override {
        calls.push_back(wxString::Format(wxT("ShowProductDetail %d %d"), categoryId, productId));
        return true;
    }
    int GetItemListScrollPosition() override { return scrollPosition; }
    void SetItemListScrollPosition(int position) override {
        scrollPosition = position;
        calls.push_back(wxString::Format(wxT("SetItemListScrollPosition %d"), position));
    }
};

class FilesFixture : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        ASSERT_EQ(0L, CCore::GetInstance()->SetInterfacePointer(&loading));
        pm->SetCatalogue(nullptr);
        pm->SetFileHandlers(nullptr);
        ASSERT_EQ(0L, pm->NewProject(false));
        ClearLog();
    }
    void TearDown() override {
        projectxml::SetWriteHook(nullptr);
        ProjectFixture::TearDown();
    }

    static CProductManager* products() { return CProductManager::GetInstance(); }
    static CCategoriesManager* categories() { return CCategoriesManager::GetInstance(); }
    static CPagesManager* pages() { return CPagesManager::GetInstance(); }

    // A named group as the owner makes it.
    int32_t AddGroup(const wxString& label) {
        int32_t id = 0;
        categories()->GetNextFreeId(id);
        CategoryData group;
        group.label = label;
        group.labelIsSet = !label.empty();
        EXPECT_EQ(0L, categories()->OnLoadCategory(id, group));
        return id;
    }
    // A filled-in product of the group.
    int32_t AddProduct(int32_t groupId, const wxString& title, int64_t price) {
        int32_t id = 0;
        products()->GetNextFreeId(id);
        ProductData product;
        product.id = id;
        product.mainHeader = title;
        product.mainHeaderIsSet = true;
        product.secondaryHeader = title + wxT(" in short");
        product.secondaryHeaderIsSet = true;
        product.price = price;
        product.yourPrice = price;
        product.priceIsSet = true;
        product.status = PRODUCT_STATUS_POPULATED;
        product.previousStatus = PRODUCT_STATUS_SEMIPOPULATED;
        EXPECT_EQ(0L, products()->AddProduct(groupId, id, product));
        return id;
    }
    ProductData Product(int32_t groupId, int32_t productId) {
        ProductData product;
        EXPECT_EQ(0L, products()->GetProduct(groupId, productId, product));
        return product;
    }

    // The product with the title: its group and id; false when there is none.
    bool FindProduct(const wxString& title, int32_t& group, int32_t& id) {
        ProductStore all;
        products()->GetAllProducts(all);
        for (const auto& entry : all)
            for (const auto& product : entry.second)
                if (product.second.mainHeader == title) {
                    group = entry.first;
                    id = product.first;
                    return true;
                }
        return false;
    }
    // Deletes the product with the title as the owner does (the history
    // still names its pictures); false when there is none or it stays.
    bool DeleteProduct(const wxString& title) {
        int32_t group = -1, id = -1, position = 0;
        std::vector<int32_t> following;
        return FindProduct(title, group, id) && products()->DelProduct(group, id, position, following) == 0;
    }

    // Takes a product out of its group and hands over its stored record, so
    // a test can change fields the setters don't reach and add it back.
    bool TakeProduct(int32_t groupId, int32_t productId, ProductData& product) {
        product = Product(groupId, productId);
        int32_t position = 0;
        std::vector<int32_t> following;
        return products()->DelProduct(groupId, productId, position, following) == 0;
    }

    // Parses a file written by the project; the root or null.
    KryptoXmlNode* Parse(KryptoXmlDoc& document, const wxString& path) {
        document.LoadFile(path, wxT("UTF-8"));
        return document.GetRoot();
    }

    LoadingFrame loading;
};

// A picture of one colour with a square of another in its middle.
inline wxImage TwoColourPicture(int width, int height, const wxColour& ground, const wxColour& square) {
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), ground.Red(), ground.Green(), ground.Blue());
    picture.SetRGB(wxRect(width / 4, height / 4, width / 2, height / 2), square.Red(), square.Green(),
                   square.Blue());
    return picture;
}

// Saves a picture as GIF (which needs a palette); with transparent, the
// ground colour is the GIF's transparent colour.
inline bool SaveGif(const wxImage& picture, const wxString& path, bool transparent = false) {
    wxImage indexed;
    if (!wxQuantize::Quantize(picture, indexed, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE)) return false;
    if (transparent) indexed.SetMaskColour(indexed.GetRed(0, 0), indexed.GetGreen(0, 0), indexed.GetBlue(0, 0));
    return indexed.SaveFile(path, wxBITMAP_TYPE_GIF);
}

// The text of the first element along a path of element names below node
// ("shop/extrashippings/defaultname"); "<none>" when the path leads nowhere.
inline wxString TextAt(const KryptoXmlNode* node, const wxString& path) {
    wxArrayString parts = wxSplit(path, wxT('/'));
    const KryptoXmlNode* current = node;
    for (const wxString& part : parts) {
        current = projectxml::FindChild(current, part);
        if (!current) return wxT("<none>");
    }
    wxString text;
    return projectxml::ValueText(current, text) ? text : wxString();
}

// The names of an element's child elements, in order.
inline std::vector<wxString> ChildNames(const KryptoXmlNode* node) {
    std::vector<wxString> names;
    for (KryptoXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE) names.push_back(child->GetName());
    return names;
}

// Two element trees compared element by element: names, attributes and
// texts; the first difference as a path, empty when equal.
inline wxString FirstDifference(const wxXmlNode* a, const wxXmlNode* b, const wxString& path = wxString()) {
    if (!a || !b) return a == b ? wxString() : path + wxT(": one side missing");
    if (a->GetType() != b->GetType()) return path + wxT(": node types differ");
    if (a->GetName() != b->GetName()) return path + wxT(": ") + a->GetName() + wxT(" / ") + b->GetName();
    const wxString here = path + wxT("/") + a->GetName();
    if (a->GetType() != wxXML_ELEMENT_NODE) {
        return a->GetContent() == b->GetContent()
                   ? wxString()
                   : here + wxT(": \"") + a->GetContent() + wxT("\" / \"") + b->GetContent() + wxT("\"");
    }
    const wxXmlAttribute* x = a->GetAttributes();
    const wxXmlAttribute* y = b->GetAttributes();
    for (; x && y; x = x->GetNext(), y = y->GetNext())
        if (x->GetName() != y->GetName() || x->GetValue() != y->GetValue()) return here + wxT(": attributes differ");
    if (x || y) return here + wxT(": attribute counts differ");
    const wxXmlNode* c = a->GetChildren();
    const wxXmlNode* d = b->GetChildren();
    for (int i = 0; c && d; c = c->GetNext(), d = d->GetNext(), ++i) {
        const wxString difference = FirstDifference(c, d, here + wxString::Format(wxT("[%d]"), i));
        if (!difference.empty()) return difference;
    }
    if (c || d) return here + wxT(": child counts differ");
    return wxString();
}

}  // namespace test
}  // namespace vostrell

// The group file "categories.xml" (the product groups in display order with
// the product counts; reading it also reads "products.xml") and the page
// file "pages.xml" (the shop's pages in page order).
#include "project/ProjectManager.h"
#include "project/FreshIds.h"

#include "foundation/KryptoXml.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/CatalogueViews.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectFolders.h"
#include "project/ProjectWindow.h"
#include "project/ProjectXml.h"

#include <wx/filename.h>

#include <algorithm>
#include <list>

namespace vostrell {

using namespace projectxml;

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\ProjectManager";

// The ids that the children named "id" of the elements named element hold,
// as the ids fresh ones must differ from.
FreshIds IdsOfFile(const KryptoXmlNode* container, const wxString& element, int32_t lowest) {
    FreshIds ids(lowest);
    for (KryptoXmlNode* child = container->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() != element) continue;
        wxString text;
        if (ValueText(FindChild(child, wxT("id")), text)) ids.Use(StringToLong(text));
    }
    return ids;
}

// A page text as the page file stores it.
wxString PageText(const wxString& text) { return FilterXmlChars(EscapeXmlEntities(text)); }

}  // namespace

// ---- Groups -----------------------------------------------------------------------

long ProjectManager::SaveCategories(const wxString& categoriesFile) {
    VTRACE_SCOPE(kSource, L"ProjectManager::SaveCategories");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::SaveCategories -> The Object is not initialized"));

    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    CProductManager* products = CProductManager::GetInstance();
    std::list<int32_t> order;
    int32_t highlighted = -1;
    if (categories) {
        categories->GetCategoriesOrder(order);
        if (categories->GetTheHighLightCategory(highlighted) < 0) highlighted = -1;
    }
    int32_t total = 0;
    if (products) products->GetTotalNumProducts(total);

    KryptoXmlDoc document;
    KryptoXmlNode* root = StartProjectDocument(document);
    ChildWriter groups(root);
    groups.Value(wxT("productsamount"), IntToString(total));

    for (int32_t id : order) {
        CategoryData category;
        if (categories->GetCategory(id, category) < 0) continue;
        int32_t count = 0;
        if (products) products->GetNumProducts(id, count);
        // Every group is written, named or not: its products refer to it.
        ChildWriter values(groups.Element(wxT("category")));
        values.Value(wxT("name"), FilterXmlChars(category.label));
        values.Value(wxT("metakeywords"), FilterXmlChars(category.metaKeywords));
        values.Value(wxT("metadescription"), FilterXmlChars(category.metaDescription));
        values.Value(wxT("labelisset"), FlagText(category.labelIsSet));
        values.Value(wxT("categoryupload"), FlagText(category.upload));
        values.Value(wxT("categoryselected"), FlagText(category.selected));
        values.Value(wxT("categoryhighlighted"), FlagText(id == highlighted));
        values.Value(wxT("collapse"), ExpandStateToString(category.expandCollapse));
        values.Value(wxT("id"), IntToString(id));
        values.Value(wxT("productsincategory"), IntToString(count));
    }

    wxString error;
    if (!WriteProjectDocument(document, categoriesFile, error)) VTRACE_RETURN_MSG(RESULT_FAILED, error);
    VTRACE_RETURN(0);
}

long ProjectManager::LoadCategories(const wxString& categoriesFile) {
    VTRACE_SCOPE(kSource, L"ProjectManager::LoadCategories");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("ProjectManager::LoadCategories -> The Object is not initialized"));

    KryptoXmlDoc document;
    document.LoadFile(categoriesFile, wxT("UTF-8"));
    KryptoXmlNode* root = document.GetRoot();
    if (!root)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadCategories() --> Failed loading the categories file: The root node is NULL "));
    if (root->GetName() != wxT("root"))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("ProjectManager::LoadCategories() --> Failed loading the categories file: The root node is not named root "));

    m_largestCategoryId = 0;
    int32_t productCount = -1;
    // A group without an id of its own gets one that no group of the file uses.
    FreshIds freshIds = IdsOfFile(root, wxT("category"), 0);

    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    IMainWindow* frame = CCore::Frame();
    ICategoriesCollection* itemList = frame ? frame->GetCategoriesCollection() : nullptr;
    IProjectWindow* window = GetProjectWindow();

    for (KryptoXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == wxT("productsamount")) {
            wxString text;
            if (ValueText(child, text) && window) window->SetGaugeRange(StringToLong(text));
            continue;
        }
        if (child->GetName() != wxT("category")) continue;

        CategoryData category;
        int32_t id = -1;
        bool hasId = false;
        for (KryptoXmlNode* value = child->GetChildren(); value; value = value->GetNext()) {
            wxString text;
            const wxString name = value->GetName();
            // Only "cch_expand" is open; an empty "collapse" is closed too.
            if (name == wxT("collapse")) {
                ValueText(value, text);
                category.expandCollapse = text == wxT("cch_expand") ? CATEGORY_EXPANDED : CATEGORY_COLLAPSED;
                continue;
            }
            if (!ValueText(value, text)) continue;
            if (name == wxT("name"))
                category.label = text;
            else if (name == wxT("metakeywords"))
                category.metaKeywords = text;
            else if (name == wxT("metadescription"))
                category.metaDescription = text;
            else if (name == wxT("labelisset"))
                category.labelIsSet = ReadFlag(text);
            else if (name == wxT("categoryupload"))
                category.upload = ReadFlag(text);
            else if (name == wxT("categoryselected"))
                category.selected = ReadFlag(text);
            else if (name == wxT("categoryhighlighted"))
                category.highlighted = ReadFlag(text);
            else if (name == wxT("id")) {
                id = StringToLong(text);
                hasId = true;
            } else if (name == wxT("productsincategory"))
                productCount = StringToLong(text);
        }
        if (!hasId) id = freshIds.Next();

        // The model takes the group first, then the item list; a group that
        // either refuses is not loaded.
        if (!categories || categories->OnLoadCategory(id, category) < 0) {
            VTRACE_WRITE(TS_WARNING, wxString::Format(wxT("Group %d not taken by the model"), id));
            continue;
        }
        if (itemList && !itemList->OnLoadCategory(id, category, productCount)) {
            categories->DelCategory(id);
            VTRACE_WRITE(TS_WARNING,
                         wxString::Format(wxT("Group %d not taken by the item list; no further group is read"), id));
            break;
        }
        m_largestCategoryId = std::max(m_largestCategoryId, id);
    }

    wxFileName products(categoriesFile);
    products.SetFullName(wxT("products.xml"));
    if (LoadProducts(products.GetFullPath(), productCount == -1) < 0)
        VTRACE_WRITE(TS_ERROR, wxT("The products could not be read: ") + products.GetFullPath());
    VTRACE_RETURN(0);
}

// ---- Pages --------------------------------------------------------------------------

long ProjectManager::SavePages(const wxString& pagesFile) {
    VTRACE_SCOPE(kSource, L"ProjectManager::SavePages");
    if (!m_initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);

    CPagesManager* pages = CPagesManager::GetInstance();
    PagesOrder order;
    if (pages && pages->IsInitialized()) pages->GetOrderedPages(order);

    KryptoXmlDoc document;
    KryptoXmlNode* root = StartProjectDocument(document);
    ChildWriter container(ChildWriter(root).Element(wxT("pages")));

    for (const auto& entry : order) {
        PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
        if (pages->GetPage(entry.first, page) < 0) {
            VTRACE_WRITE(TS_MESSAGE, wxT("Couldn't find the page while saving"));
            continue;
        }
        ChildWriter values(container.Element(wxT("page")));
        values.Value(wxT("type"), PageTypeToString(page.type));
        values.Value(wxT("id"), IntToString(entry.second));
        values.Value(wxT("name"), PageText(page.name));
        values.Value(wxT("filename"), PageText(page.fileName));
        values.Value(wxT("metadescription"), PageText(page.metaDescription));
        values.Value(wxT("metakeywords"), PageText(page.metaKeywords));
        values.CData(wxT("content"), FilterXmlChars(page.content));
    }

    wxString error;
    if (!WriteProjectDocument(document, pagesFile, error)) VTRACE_RETURN_MSG(RESULT_FAILED, error);
    VTRACE_RETURN(0);
}

long ProjectManager::LoadPages(const wxString& pagesFile) {
    VTRACE_SCOPE(kSource, L"ProjectManager::LoadPages");
    if (!m_initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);

    KryptoXmlDoc document;
    document.LoadFile(pagesFile, wxT("UTF-8"));
    KryptoXmlNode* root = document.GetRoot();
    if (!root)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed loading the pages file: The root node is NULL "));
    if (root->GetName() != wxT("root")) VTRACE_RETURN_MSG(RESULT_FAILED, wxEmptyString);
    KryptoXmlNode* container = root->GetChildren();
    while (container && container->GetType() != wxXML_ELEMENT_NODE) container = container->GetNext();
    if (!container)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed loading the pages file: The pages node container is NULL "));

    CPagesManager* pages = CPagesManager::GetInstance();
    FreshIds freshIds = IdsOfFile(container, wxT("page"), PAGE_ID_FIRST_STATIC);

    for (KryptoXmlNode* child = container->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() != wxT("page") || !child->GetChildren()) {
            VTRACE_WRITE(TS_MESSAGE, wxT("Pages XML not with proper structure"));
            continue;
        }
        PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
        int32_t id = -1;
        bool hasId = false;
        for (KryptoXmlNode* value = child->GetChildren(); value; value = value->GetNext()) {
            wxString text;
            if (!ValueText(value, text)) continue;
            const wxString name = value->GetName();
            if (name == wxT("id")) {
                id = StringToLong(text);
                hasId = true;
            } else if (name == wxT("type")) {
                page.type = StringToPageType(text);
            } else if (name == wxT("name")) {
                page.name = UnescapeXmlEntities(text);
            } else if (name == wxT("filename")) {
                page.fileName = UnescapeXmlEntities(text);
            } else if (name == wxT("metadescription")) {
                page.metaDescription = UnescapeXmlEntities(text);
            } else if (name == wxT("metakeywords")) {
                page.metaKeywords = UnescapeXmlEntities(text);
            } else if (name == wxT("content")) {
                text.Trim(true).Trim(false);
                page.content = text;
            }
        }
        if (!hasId) id = freshIds.Next();
        if (pages) pages->OnLoadPage(id, page);
    }
    VTRACE_RETURN(0);
}

}  // namespace vostrell

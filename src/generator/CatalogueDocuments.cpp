// "groups.xml" and "pages.xml": the product groups and the pages of the
// generated shop.
#include "foundation/KryptoXml.h"
#include "foundation/ResultCodes.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "generator/DocumentStream.h"
#include "generator/GeneratorText.h"
#include "generator/WebManager.h"
#include "model/CategoriesManager.h"
#include "model/PagesManager.h"
#include "project/ProjectXml.h"

#include <wx/intl.h>

#include <list>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\WebManagerCatalogue";

using projectxml::ChildWriter;

}  // namespace

long WebManager::SaveCategories(const wxString& filePath) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveCategories");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveCategories -> The Object is not initialized"));
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    std::list<int32_t> order;
    categories->GetCategoriesOrder(order);

    // Written one group at a time, as the products are.
    GeneratorDocumentStream document(filePath);
    for (int32_t id : order) {
        if (!document.IsOpen()) break;
        CategoryData category;
        if (categories->GetCategory(id, category) < 0 || !IsCategoryToPublish(id, category)) continue;
        KryptoXmlNode* element = projectxml::NewElement(wxT("group"));
        ChildWriter group(element);
        group.Value(wxT("name"), EscapedText(category.label));
        group.Value(wxT("metakeywords"), EscapedText(category.metaKeywords));
        group.Value(wxT("metadescription"), EscapedText(category.metaDescription));
        group.Value(wxT("id"), IntToString(id));
        group.Value(wxT("grouphref"), wxT("group"));
        group.Value(wxT("producthref"), wxT("product"));
        document.Append(element);
    }
    if (!document.Finish()) VTRACE_RETURN(RESULT_FAILED);
    VTRACE_RETURN(0);
}

long WebManager::SavePages(const wxString& filePath, bool html) {
    VTRACE_SCOPE(kSource, L"WebManager::SavePages");
    if (!initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);

    KryptoXmlDoc document;
    KryptoXmlNode* root = projectxml::StartProjectDocument(document);
    KryptoXmlNode* pages = projectxml::NewElement(wxT("pages"));
    root->AddChild(pages);

    // A home page that is another web site is not among the owner's pages:
    // it is written here, as a link.
    if (shop.homePageOption == 2 && shop.website != wxT("http://")) {
        const PageData home(PAGE_TYPE_HOME, _("Home"), shop.website, wxEmptyString, wxEmptyString,
                            wxEmptyString);
        if (SavePage(pages, home, 0, html) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't Save the Home Page"));
    }

    CPagesManager* manager = CPagesManager::GetInstance();
    PagesOrder order;
    manager->GetOrderedPages(order);
    for (const auto& entry : order) {
        PageData page(PAGE_TYPE_STATICPAGE, wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                      wxEmptyString);
        if (manager->GetPage(entry.first, page) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't get the page with id: ") + IntToString(entry.second));
        if (SavePage(pages, page, entry.second, html) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't Save the Page with id: ") + IntToString(entry.second));
    }

    // A site made without its pages document would be published as if it
    // were whole.
    if (!document.Save(filePath, 1))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SavePages -> Couldn't save the document: ") + filePath);
    VTRACE_RETURN(0);
}

long WebManager::SavePage(KryptoXmlNode* pages, const PageData& page, int32_t pageId, bool html) {
    VTRACE_SCOPE(kSource, L"WebManager::SavePage");
    if (!initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    KryptoXmlNode* pageNode = projectxml::NewElement(wxT("page"));
    ChildWriter p(pageNode);
    const wxString fileName = EscapedText(page.fileName);
    p.Value(wxT("type"), PageTypeToString(page.type));
    p.Value(wxT("id"), IntToString(pageId));
    p.Value(wxT("name"), EscapedText(page.name));
    p.Value(wxT("filename"), fileName);
    p.Value(wxT("metadescription"), EscapedText(page.metaDescription));
    p.Value(wxT("metakeywords"), EscapedText(page.metaKeywords));
    const wxString content = HtmlForDocument(page.content, !html);
    if (!content.empty()) p.Value(wxT("content"), content);
    if (page.type == PAGE_TYPE_HOME && shop.homePageOption == 2)
        p.Value(wxT("pagehref"), StoredText(shop.website));
    else
        p.Value(wxT("pagehref"), fileName + (html ? wxT(".html") : wxT(".php")));
    pages->AddChild(pageNode);
    VTRACE_RETURN(0);
}

}  // namespace vostrell

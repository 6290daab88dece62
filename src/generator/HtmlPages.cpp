// The static HTML pages of a preview or an HTML export, made from the
// documents with the template's stylesheets.
#include "generator/HtmlPages.h"

#include "foundation/ArchiveHelpers.h"
#include "foundation/ResultCodes.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "generator/GeneratorWindow.h"
#include "generator/PageInputs.h"
#include "generator/WebManager.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/OwnerQuestions.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/StyleManager.h"
#include "settings/ConfigVLO.h"

#include <wx/file.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <map>
#include <vector>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\WebManagerHtml";


// The preview message as an XPath string literal, so that no quote of a
// translation can break the stylesheets.
wxString PreviewMessage() {
    return XPathStringLiteral(_("This is for previewing only. The shopping cart will not be functional."));
}

// Parameters of every generator but the cart's.
XsltParameters SetA() { return {{wxT("preview_msg"), PreviewMessage()}}; }

// The cart's: the first checkout step.
XsltParameters SetB() {
    return {{wxT("checkout_step1"), wxT("1")},
            {wxT("checkout_step2"), wxT("0")},
            {wxT("checkout_step3"), wxT("0")},
            {wxT("preview_msg"), PreviewMessage()}};
}

void Progress(const wxString& message) {
    if (IGeneratorWindow* window = GetGeneratorWindow()) window->RefreshPulse(message);
}

}  // namespace

bool IsSafePageFileName(const wxString& fileName) {
    return !fileName.empty() && fileName != wxT(".") && fileName != wxT("..") &&
           fileName.find_first_of(wxT("/\\")) == wxString::npos;
}

bool WebManager::TransformPage(const wchar_t* traceName, const XsltParameters& parameters,
                               const wxString& xml, const wxString& xsl, const wxString& output,
                               XsltInput input) {
    CXSLTTransform* transform = CXSLTTransform::GetInstance();
    const int code = m_pageTransform ? m_pageTransform(parameters, xml, xsl, output)
                     : transform     ? transform->Transform(parameters, xml, xsl, output, input)
                                     : -1;
    if (code == 0) return true;
    VTRACE_LOG(kSource, traceName, TS_ERROR,
               transform ? transform->GetLastError() : wxString(wxT("No XSLT transformer")));
    return false;
}

// ---- Generators ------------------------------------------------------------------

long WebManager::PrepareHTMLGenerators(const wxString& dataRootPath, const wxString& tempXMLPath,
                                       const wxString& templatePath, HtmlGeneratorSet& generators) {
    VTRACE_SCOPE(kSource, L"WebManager::PrepareHTMLGenerators");
    if (!initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("The Object is not initialized"));

    const wxString data = ConfigVLO::GetInstance()->GetDataFilePath();
    if (!ExtractZipFolder(data, wxT("TemplateGen"), tempXMLPath, true))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed decompressing MainProcessor folder"));
    if (!ExtractZipFolder(data, wxT("js"), dataRootPath, true))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed decompressing js folder"));
    if (!ExtractZipFolder(data, wxT("images"), dataRootPath, true))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed decompressing images folder"));

    const wxString reader = tempXMLPath + wxT("/TemplateGen/xsltReader.xslt");
    StyleInfo style;
    if (StyleManager* styles = StyleManager::GetInstance()) styles->GetStyle(shop.style, style, false);
    const struct {
        wxString* generator;
        const wchar_t* file;
        const wxString* entry;
        bool cart;
    } made[] = {
        {&generators.index, L"index.xslt", &style.homeFile, false},
        {&generators.group, L"group.xslt", &style.groupFile, false},
        {&generators.product, L"product.xslt", &style.detailFile, false},
        {&generators.catpage, L"catpage.xslt", &style.categoryPageFile, false},
        {&generators.staticpage, L"staticpage.xslt", &style.staticPageFile, false},
        {&generators.cart, L"cart.xslt", &style.cartFile, true},
        {&generators.ppdetail, L"ppdetail.xslt", &style.ppDetailFile, false},
        {&generators.ppfinal, L"ppfinal.xslt", &style.ppFinalFile, false},
    };
    for (const auto& m : made) {
        *m.generator = tempXMLPath + wxT("/") + m.file;
        const wxString source = templatePath + wxT("/") + EntryFileName(*m.entry);
        if (!TransformPage(L"WebManager::PrepareHTMLGenerators", m.cart ? SetB() : SetA(), source, reader,
                       *m.generator))
            VTRACE_RETURN(RESULT_FAILED);
    }
    VTRACE_RETURN(0);
}

// ---- Pages -------------------------------------------------------------------------

long WebManager::GenerateHTMLFullShopFiles(const wxString& basePath, const wxString& dataRootPath,
                                           const wxString& tempXMLPath, const wxString& templatePath) {
    VTRACE_SCOPE(kSource, L"WebManager::GenerateHTMLFullShopFiles");
    if (!initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("The Object is not initialized"));

    HtmlGeneratorSet generators;
    if (PrepareHTMLGenerators(dataRootPath, tempXMLPath, templatePath, generators) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't create the generators for preview"));

    const wchar_t* const trace = L"WebManager::GenerateHTMLFullShopFiles";
    const wxString products = tempXMLPath + wxT("/products.xml");
    const wxString pagesXml = tempXMLPath + wxT("/pages.xml");
    const wxString base = basePath + wxT("/");
    const wxString extension = shop.outputMode.empty() ? wxString(wxT("html")) : shop.outputMode;

    // Cut copies only for a theme that declares its pages need no more.
    StyleInfo style;
    if (StyleManager* styles = StyleManager::GetInstance()) styles->GetStyle(shop.style, style, false);
    PageInputs inputs;
    const bool sliced = style.cutPageInputs && inputs.Read(tempXMLPath);

    // Every page in writing order, with the progress line shown once it is
    // written. A group's or product's own input is written just before its
    // page is made and read by that page alone.
    std::vector<XsltPage> list;
    std::vector<wxString> progress;
    auto add = [&](const XsltParameters& parameters, const wxString& xml, const wxString& generator,
                   const wxString& output, std::function<wxString()> makeInput = {},
                   const wxString& line = wxString()) {
        list.push_back({parameters, xml, generator, output, std::move(makeInput)});
        progress.push_back(line);
    };

    ProductStore all;
    CProductManager::GetInstance()->GetAllProducts(all);
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    const PageInputs& cut = inputs;
    for (const auto& group : all) {
        const int32_t groupNumber = group.first;
        const wxString groupId = IntToString(groupNumber);
        CategoryData category;
        categories->GetCategory(groupNumber, category);
        add({{wxT("groupID"), groupId}}, products, generators.group, base + wxT("group") + groupId + wxT(".html"),
            sliced ? std::function<wxString()>([&cut, groupNumber] { return cut.Group(groupNumber); }) : nullptr,
            _("Generating HTML: ") + category.label);
        for (const auto& product : group.second) {
            const int32_t productNumber = product.first;
            const wxString productId = IntToString(productNumber);
            add({{wxT("groupID"), groupId}, {wxT("productID"), productId}}, products, generators.product,
                base + wxT("product") + productId + wxT(".html"),
                sliced ? std::function<wxString()>([&cut, productNumber] { return cut.Product(productNumber); })
                       : nullptr,
                _("Generating HTML: ") + product.second.mainHeader);
        }
    }

    CPagesManager* pages = CPagesManager::GetInstance();
    // Page file names are the owner's; none may lead out of the site. The
    // pages before such a page are written, then the generation fails.
    bool refused = false;
    wxString refusedName;
    auto pageFile = [&](const PageData& page, wxString& file) {
        const wxString name = FilterXmlChars(EscapeXmlEntities(page.fileName));
        if (!IsSafePageFileName(name)) {
            refused = true;
            refusedName = page.fileName;
            return false;
        }
        file = base + name + wxT(".html");
        return true;
    };

    if (shop.homePageOption == 1) {
        PageData home(PAGE_TYPE_HOME, wxString(), wxString(), wxString(), wxString(), wxString());
        pages->GetPageById(PAGE_ID_HOME, home);
        wxString file;
        if (pageFile(home, file)) add({{wxT("pageID"), wxT("0")}}, products, generators.staticpage, file);
    }

    if (!refused) {
        const struct {
            const wxString* generator;
            const wchar_t* name;
            XsltParameters parameters;
        } fixed[] = {
            {&generators.index, L"index.", {{wxT("pageID"), wxT("1")}}},
            {&generators.catpage, L"category.", {{wxT("pageID"), wxT("2")}}},
            {&generators.cart, L"cart.", {{wxT("pageID"), wxT("3")}, {wxT("checkout_step1"), wxT("1")}}},
            {&generators.ppdetail, L"ppdetail.", {}},
            {&generators.ppfinal, L"ppfinal.", {}},
        };
        for (const auto& page : fixed) add(page.parameters, products, *page.generator, base + page.name + extension);

        PagesOrder order;
        pages->GetOrderedPages(order);
        for (const auto& entry : order) {
            PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
            if (pages->GetPage(entry.first, page) < 0 || page.type != PAGE_TYPE_STATICPAGE) continue;
            wxString file;
            if (!pageFile(page, file)) break;
            add({{wxT("pageID"), IntToString(entry.second)}}, pagesXml, generators.staticpage, file);
        }
    }

    if (!MakePages(trace, list, [&](size_t i) {
            if (!progress[i].empty()) Progress(progress[i]);
        }))
        VTRACE_RETURN(RESULT_FAILED);
    if (refused) {
        VTRACE_LOG(kSource, trace, TS_ERROR, wxT("A page's file name cannot be used: ") + refusedName);
        VTRACE_RETURN(RESULT_FAILED);
    }
    VTRACE_RETURN(0);
}

bool WebManager::MakePages(const wchar_t* traceName, const std::vector<XsltPage>& pages,
                           const std::function<void(size_t)>& pageDone) {
    CXSLTTransform* transform = CXSLTTransform::GetInstance();
    if (m_pageWorkers == 1 || m_pageTransform || !transform || pages.size() < 2) {
        // One after the other, each through TransformPage.
        for (size_t i = 0; i < pages.size(); ++i) {
            const XsltPage& p = pages[i];
            wxString xml = p.xml;
            XsltInput use = XsltInput::Keep;
            if (p.makeInput) {
                const wxString own = p.makeInput();
                if (!own.empty()) {
                    xml = own;
                    use = XsltInput::Once;
                }
            }
            if (!TransformPage(traceName, p.parameters, xml, p.xsl, p.output, use)) return false;
            pageDone(i);
        }
        return true;
    }
    if (transform->TransformPages(pages, static_cast<unsigned>(m_pageWorkers), pageDone) == pages.size()) return true;
    VTRACE_LOG(kSource, traceName, TS_ERROR, transform->GetLastError());
    return false;
}

long WebManager::GenerateHTMLProductFile(const wxString& tempXMLPath, const wxString& basePath,
                                         const wxString& dataRootPath, const wxString& templatePath,
                                         int32_t categoryId, int32_t productId) {
    VTRACE_SCOPE(kSource, L"WebManager::GenerateHTMLProductFile");
    if (!initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("The Object is not initialized"));

    HtmlGeneratorSet generators;
    if (PrepareHTMLGenerators(dataRootPath, tempXMLPath, templatePath, generators) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't create the generators for preview"));

    ProductStore all;
    CProductManager::GetInstance()->GetAllProducts(all);
    const auto group = all.find(categoryId);
    if (group == all.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Couldn't find category for preview "));
    const auto product = group->second.find(productId);
    if (product == group->second.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Couldn't find product for preview"));

    // A selected product's state is the one it had before it was selected;
    // a product the views have not marked selected again (right after a
    // shop was opened) carries its state itself.
    const ProductData& record = product->second;
    const int32_t status = record.status == PRODUCT_STATUS_ACTIVE ? record.previousStatus : record.status;
    if (status == PRODUCT_STATUS_SEMIPOPULATED || status == PRODUCT_STATUS_EMPTY) {
        WarningRequest request;
        request.caption = _("Warning");
        request.message = wxT("\n") + _("Product is not fully defined. Please check it has the name and price defined.");
        request.yesLabel = _("OK");
        request.showNo = false;
        if (IMainWindow* frame = CCore::Frame()) {
            if (ISkinImageSource* skin = frame->GetSkinClient()) skin->GetSkinImage(wxT("Alert.png"), request.picture);
        }
        CCore* core = CCore::GetInstance();
        if (IOwnerQuestions* questions = core ? core->GetOwnerQuestions() : nullptr)
            questions->ShowWarning(request);
        else
            VTRACE_WRITE(TS_WARNING, request.message);
        VTRACE_RETURN(1);
    }

    const wxString id = IntToString(productId);
    if (!TransformPage(L"WebManager::GenerateHTMLProductFile", {{wxT("groupID"), IntToString(categoryId)}, {wxT("productID"), id}},
                   tempXMLPath + wxT("/products.xml"), generators.product,
                   basePath + wxT("/product") + id + wxT(".html")))
        VTRACE_RETURN(RESULT_FAILED);
    VTRACE_RETURN(0);
}

}  // namespace vostrell

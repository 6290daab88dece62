#include "model/Core.h"

#include "foundation/Trace.h"
#include "model/CategoriesManager.h"
#include "model/LanguageManager.h"
#include "model/MainWindow.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\Core";

CCore* g_core = nullptr;

template <class T>
T* Provide(const std::function<T*()>& provider) {
    return provider ? provider() : nullptr;
}

// Deletes a service the facade took and forgets it; the service's own
// destructor clears its accessor's instance pointer.
template <class T>
void Release(T*& service) {
    delete service;
    service = nullptr;
}

// The same for a manager of the model, whose instance is reached through its
// accessor: the instance that exists now is deleted, not the one taken at
// Init, which may already have been deleted (and made again) elsewhere.
template <class T>
void ReleaseManager(T*& manager) {
    if (!manager) return;
    manager = nullptr;
    delete T::GetInstance();
}

}  // namespace

CCore* CCore::GetInstance() {
    if (!g_core) g_core = new (std::nothrow) CCore();
    return g_core;
}

void CCore::ResetInstance() { g_core = nullptr; }

IMainWindow* CCore::Frame() { return g_core ? g_core->GetInterface() : nullptr; }

void CCore::ForgetInterface(const IMainWindow* frame) {
    if (g_core && frame && g_core->m_pInterface == frame) g_core->m_pInterface = nullptr;
}

CCore::~CCore() {
    Done();
    if (g_core == this) g_core = nullptr;
}

void CCore::SetServiceProviders(const CoreServiceProviders& providers) {
    m_providers = providers;
}

long CCore::Init() {
    VTRACE_SCOPE(kSource, L"CCore::Init");
    Done();
    m_initialized = false;
    PaneResizing = false;
    RefCodeWarningShown = false;
    LabelWarningShown = false;
    NegativePriceWarningShown = false;

    // Every manager and service first, none initialised yet.
    m_categories = CCategoriesManager::GetInstance();
    m_products = CProductManager::GetInstance();
    m_styles = Provide(m_providers.styleManager);
    m_project = Provide(m_providers.projectManager);
    m_web = Provide(m_providers.webManager);
    m_network = Provide(m_providers.netManager);
    m_transform = Provide(m_providers.xsltTransform);
    m_languages = CLanguageManager::GetInstance();
    m_pages = CPagesManager::GetInstance();
    m_spellChecker = Provide(m_providers.spellChecker);

    struct Missing {
        const void* service;
        const wchar_t* text;
    };
    const Missing required[] = {
        {m_categories, L"CCore::Init() -> Couldn't create CCategoriesManager "},
        {m_products, L"CCore::Init() -> Couldn't create CProductManager "},
        {m_styles, L"CCore::Init() -> Couldn't create StyleManager "},
        {m_project, L"CCore::Init() -> Couldn't create ProjectManager "},
        {m_web, L"CCore::Init() -> Couldn't create WebManager "},
        {m_network, L"CCore::Init() -> Couldn't create CVLONetManager "},
        {m_transform, L"CCore::Init() -> Couldn't create CXSLTTransform "},
        {m_languages, L"CCore::Init() -> Couldn't create CLanguageManager "},
        {m_pages, L"CCore::Init() -> Couldn't create CPagesManager "},
        {m_spellChecker, L"CCore::Init() -> Couldn't create Spell Checker "},
    };
    // A service that cannot be had would be called through a null pointer
    // later; the start-up ends here instead.
    for (const Missing& m : required) {
        if (!m.service) VTRACE_RETURN_MSG(RESULT_FAILED, m.text);
    }

    m_categories->Init();
    m_products->Init();
    if (m_styles->Init() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CCore::Init() -> Couldn't initialize StyleManager "));
    if (m_project->Init() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CCore::Init() -> Couldn't initialize ProjectManager "));
    if (m_web->Init() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CCore::Init() -> Couldn't initialize WebManager "));
    m_network->Init();
    if (!m_transform->Initialize())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CCore::Init() -> Couldn't initialize CXSLTTransform "));
    if (m_pages->Init() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CCore::Init() -> Couldn't initialize CPagesManager "));
    if (!m_spellChecker->Init())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CCore::Init() -> Couldn't initialize Spell Checker "));

    m_initialized = true;
    VTRACE_RETURN(0);
}

void CCore::Done() {
    // Also after a start that failed midway: whatever it created is freed.
    // In the order of creation; a service never created is skipped.
    ReleaseManager(m_categories);
    ReleaseManager(m_products);
    Release(m_styles);
    Release(m_project);
    Release(m_web);
    Release(m_network);
    Release(m_transform);
    ReleaseManager(m_languages);
    ReleaseManager(m_pages);
    Release(m_spellChecker);
    m_initialized = false;
}

long CCore::SetInterfacePointer(IMainWindow* frame) {
    VTRACE_SCOPE(kSource, L"CCore::SetInterfacePointer");
    if (!m_initialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("CCore::SetInterfazPointer -> The Object is not initialized"));
    if (!frame)
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS,
                          wxT("CCore::SetInterfazPointer -> NULL pointer to the interface"));
    m_pInterface = frame;
    VTRACE_RETURN(0);
}

long CCore::SetProductProperties() {
    VTRACE_SCOPE(kSource, L"CCore::SetProductProperties");
    if (!m_initialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("CCore::SetProductProperties -> The Object is not initialized"));
    int32_t count = 0;
    if (m_products->GetNumSelectedProducts(count) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("CCore::SetProductProperties -> Calling to the method CProductManager::GetNumSelectedProducts"));
    bool shown = true;
    if (count == 1) {
        ProductData product;
        if (m_products->GetTheSelectedProduct(product) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("Calling to the method CProductManager::GetTheSelectedProduct"));
        if (m_pInterface) shown = m_pInterface->SetProductProperties(product, false, false);
    } else if (m_pInterface) {
        shown = m_pInterface->SetProductProperties(ProductData(), count > 1, count == 0);
    }
    if (!shown)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("CCore::SetProductProperties -> Calling to the method m_pInterface::SetProductProperties"));
    VTRACE_RETURN(0);
}

long CCore::SetProductDetail() {
    VTRACE_SCOPE(kSource, L"CCore::SetProductDetail");
    if (!m_initialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("CCore::SetProductDetail -> The Object is not initialized"));
    int32_t count = 0;
    if (m_products->GetNumSelectedProducts(count) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("CCore::SetProductDetail -> Calling to the method CProductManager::GetNumSelectedProducts"));
    if (count == 1) {
        int32_t categoryId = -1, productId = -1;
        if (m_products->GetTheSelectedProduct(categoryId, productId) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("CCore::SetProductDetail -> Calling to the method CProductManager::GetTheSelectedProduct"));
        if (m_pInterface && !m_pInterface->ShowProductDetail(categoryId, productId))
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("CCore::SetProductDetail -> Calling to the method m_pInterface::ShowProductDetail"));
        if (m_products->SetShowedProductDetail(categoryId, productId) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("CCore::SetProductDetail -> Calling to the method CProductManager::SetShowedProductDetail"));
    }
    VTRACE_RETURN(0);
}

}  // namespace vostrell

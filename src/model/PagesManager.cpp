#include "model/PagesManager.h"

#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/Core.h"
#include "model/MainWindow.h"

#include <wx/intl.h>

#include <algorithm>
#include <limits>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\PagesManager";

const wxChar* const kPageNotFound = wxT("The pageId couldn't be found.");
const wxChar* const kOrderNotFound = wxT("The order element couldn't be found.");
const wxChar* const kFileNameEmpty = wxT("Filename for the static page is empty");
const wxChar* const kFileNameTaken = wxT("Filename for the static page already exists");
const wxChar* const kFileNameReserved =
    wxT("Filename for the static page is the name of a page that the shop generates");

}  // namespace

#define PG_SCOPE(name) VTRACE_SCOPE(kSource, L"CPagesManager::" name)
#define PG_REQUIRE_INIT() \
    if (!m_initialized) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED)

int32_t PageViewKindOf(int32_t pageType) {
    switch (pageType) {
        case PAGE_TYPE_CATEGORY:
            return PAGE_VIEW_CATEGORIES;
        case PAGE_TYPE_CART:
            return PAGE_VIEW_CART;
        case PAGE_TYPE_STATICPAGE:
            return PAGE_VIEW_STATIC;
        default:  // home and shop home
            return PAGE_VIEW_HOME;
    }
}

// --- Life cycle ------------------------------------------------------------------

CPagesManager::~CPagesManager() { Done(); }

long CPagesManager::Init() {
    PG_SCOPE(L"Init");
    Done();
    m_pages.clear();
    m_order.clear();
    m_initialized = true;
    VTRACE_RETURN(0);
}

long CPagesManager::Done() {
    PG_SCOPE(L"Done");
    if (m_initialized) {
        m_pages.clear();
        m_order.clear();
        m_initialized = false;
    }
    VTRACE_RETURN(0);
}

long CPagesManager::Clear() {
    PG_SCOPE(L"Clear");
    m_pages.clear();
    m_order.clear();
    m_replacedFileNames.clear();
    VTRACE_RETURN(0);
}

long CPagesManager::CreateNewShop() {
    PG_SCOPE(L"CreateNewShop");
    if (Clear() < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Calling to the method CPagesManager::Clear()"));
    struct Fixed {
        int32_t id;
        int32_t type;
        wxString name;
        const wxChar* fileName;
    };
    // The names in the language the shop is created under.
    const Fixed fixed[] = {
        {PAGE_ID_SHOPHOME, PAGE_TYPE_SHOPHOME, _("Shop Home"), wxT("index")},
        {PAGE_ID_CATEGORIES, PAGE_TYPE_CATEGORY, _("Categories"), wxT("category")},
        {PAGE_ID_CART, PAGE_TYPE_CART, _("View Cart"), wxT("cart")},
    };
    for (const Fixed& page : fixed) {
        Append(page.id, PageData(page.type, page.name, page.fileName, wxString(), wxString(),
                                 wxString()));
        if (IMainWindow* frame = CCore::Frame())
            frame->AddStaticPage(page.id, page.name, PageViewKindOf(page.type));
    }
    VTRACE_RETURN(0);
}

// --- Helpers -------------------------------------------------------------------------

bool CPagesManager::IdAt(int32_t position, int32_t& pageId) const {
    auto entry = m_order.find(position);
    if (entry == m_order.end()) return false;
    pageId = entry->second;
    return true;
}

int32_t CPagesManager::PositionOf(int32_t pageId) const {
    for (const auto& entry : m_order)
        if (entry.second == pageId) return entry.first;
    return -1;
}

void CPagesManager::Append(int32_t pageId, const PageData& page) {
    m_pages.erase(pageId);
    m_pages.emplace(pageId, page);
    m_order[static_cast<int32_t>(m_order.size())] = pageId;
}

bool IsGeneratedPageName(const wxString& fileName) {
    const wxString name = fileName.Lower();
    for (const wxChar* fixed :
         {wxT("index"), wxT("category"), wxT("cart"), wxT("ppdetail"), wxT("ppfinal"), wxT("home"), wxT("controller"),
          wxT("viewcategory"), wxT("viewitem"), wxT("authnetrelay"), wxT("checkoutpp"), wxT("checkoutpps"),
          wxT("checkoutans"), wxT("checkoutgc"),
          // The PHP shop's page includes, in the folder where each static
          // page gets "<file name>.inc.php" as well.
          wxT("group"), wxT("product"), wxT("catpage"), wxT("cart_pp_1"), wxT("cart_pp_2"), wxT("cart_authnet_1"),
          wxT("paymentdetails"), wxT("paymentfinal"), wxT("goppwps"), wxT("goauthnet"), wxT("resultauthnet")})
        if (name == fixed) return true;
    for (const wxChar* prefix : {wxT("group"), wxT("product")}) {
        wxString digits;
        if (name.StartsWith(prefix, &digits) && !digits.empty() &&
            digits.find_first_not_of(wxT("0123456789")) == wxString::npos)
            return true;
    }
    return false;
}

namespace {

// File names are one file each also where letter case does not count.
bool SameFileName(const wxString& a, const wxString& b) { return a.CmpNoCase(b) == 0; }

}  // namespace

long CPagesManager::CheckFileName(int32_t pageId, const wxString& text, wxString& identifier,
                                  wxString& message) const {
    identifier = MakeIdentifier(text);
    if (identifier.empty()) {
        message = kFileNameEmpty;
        return RESULT_EMPTY_OR_NOT_FOUND;
    }
    // The page's own file name is no conflict: giving a page the name it
    // already has changes nothing.
    for (const auto& page : m_pages) {
        if (page.first != pageId && SameFileName(page.second.fileName, identifier)) {
            message = kFileNameTaken;
            return RESULT_ALREADY_EXISTS;
        }
    }
    if (IsGeneratedPageName(identifier)) {
        message = kFileNameReserved;
        return RESULT_ALREADY_EXISTS;
    }
    return 0;
}

// --- Loading and adding ------------------------------------------------------------------

long CPagesManager::OnLoadPage(int32_t pageId, const PageData& page) {
    PG_SCOPE(L"OnLoadPage");
    PG_REQUIRE_INIT();
    if (m_pages.count(pageId))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params. The page already exists"));
    if (page.type < PAGE_TYPE_HOME || page.type > PAGE_TYPE_STATICPAGE)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("The static page will not be loaded in the interface (Special Home external website )"));
    // A project written by hand or by an older program may hold a file name
    // that would overwrite a generated file or another page, or that is no
    // plain file name: the page keeps its contents under a usable name, and
    // the change is reported.
    PageData loaded = page;
    const wxString usable = UsableLoadedFileName(loaded);
    const bool renamed = usable != loaded.fileName;
    if (renamed) {
        VTRACE_WRITE(TS_WARNING, wxString::Format(wxT("The file name \"%s\" of the page \"%s\" cannot be used; the page is "
                                                      "written as \"%s\""),
                                                  loaded.fileName, loaded.name, usable));
        m_replacedFileNames.emplace_back(loaded.name, usable);
        loaded.fileName = usable;
    }
    Append(pageId, loaded);
    if (IMainWindow* frame = CCore::Frame())
        frame->OnLoadPage(pageId, loaded, PageViewKindOf(loaded.type));
    if (renamed) VTRACE_RETURN_MSG(1, wxT("The page's file name was changed: ") + usable);
    VTRACE_RETURN(0);
}

wxString CPagesManager::UsableLoadedFileName(const PageData& page) const {
    // The generator writes the shop's home, categories and cart pages by
    // names of its own; only the separate home page and the static pages
    // are written by their file names.
    if (page.type != PAGE_TYPE_HOME && page.type != PAGE_TYPE_STATICPAGE) return page.fileName;
    const auto taken = [this](const wxString& name) {
        for (const auto& other : m_pages)
            if ((other.second.type == PAGE_TYPE_HOME || other.second.type == PAGE_TYPE_STATICPAGE) &&
                SameFileName(other.second.fileName, name))
                return true;
        return false;
    };
    if (page.type == PAGE_TYPE_HOME) {
        const wxString home = wxT("home");
        if (page.fileName == home || (!taken(home) && !taken(page.fileName) &&
                                      !IsGeneratedPageName(page.fileName) &&
                                      !page.fileName.empty() && MakeIdentifier(page.fileName) == page.fileName))
            return page.fileName;
        return home;
    }
    const wxString& current = page.fileName;
    if (!current.empty() && MakeIdentifier(current) == current && !IsGeneratedPageName(current) && !taken(current))
        return current;
    // The name made from the file name, or from the page's name, or "page";
    // then with a number until it is free.
    wxString stem = MakeIdentifier(current);
    if (stem.empty()) stem = MakeIdentifier(page.name);
    if (stem.empty()) stem = wxT("page");
    wxString candidate = stem;
    for (int n = 2; IsGeneratedPageName(candidate) || taken(candidate); ++n)
        candidate = wxString::Format(wxT("%s_%d"), stem, n);
    return candidate;
}

long CPagesManager::GetFreeId(int32_t& pageId) {
    PG_SCOPE(L"GetFreeId");
    PG_REQUIRE_INIT();
    const int32_t largest = m_pages.empty() ? -1 : m_pages.rbegin()->first;
    // Ids below the first static one belong to the home and fixed pages, even
    // while a loaded shop lacks them. Above the largest page while there is
    // room, else the lowest id no page has.
    if (largest < std::numeric_limits<int32_t>::max()) {
        pageId = std::max<int32_t>(largest + 1, PAGE_ID_FIRST_STATIC);
    } else {
        pageId = PAGE_ID_FIRST_STATIC;
        while (m_pages.count(pageId) && pageId < std::numeric_limits<int32_t>::max()) ++pageId;
    }
    VTRACE_RETURN(0);
}

long CPagesManager::AddPage(int32_t& pageId, const PageData& page) {
    PG_SCOPE(L"AddPage");
    PG_REQUIRE_INIT();
    int32_t id = -1;
    GetFreeId(id);
    Append(id, page);
    pageId = id;
    VTRACE_RETURN(0);
}

long CPagesManager::AddStaticPage(const wxString& name, int32_t& pageId) {
    PG_SCOPE(L"AddStaticPage");
    PG_REQUIRE_INIT();
    for (const auto& page : m_pages)
        if (page.second.name == name)
            VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Label for static page already exists"));
    // Two pages with one file name would overwrite each other when the shop
    // is generated.
    wxString identifier, message;
    const long checked = CheckFileName(-1, name, identifier, message);
    if (checked < 0) VTRACE_RETURN_MSG(checked, message);
    int32_t id = -1;
    if (AddPage(id, PageData(PAGE_TYPE_STATICPAGE, name, identifier, wxString(), wxString(),
                             wxString())) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't add the static page in the core "));
    pageId = id;
    VTRACE_RETURN(0);
}

long CPagesManager::AddHomePage() {
    PG_SCOPE(L"AddHomePage");
    PG_REQUIRE_INIT();
    if (m_pages.count(PAGE_ID_HOME))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Home page already exists in the core"));
    const wxString name = _("Home");
    Append(PAGE_ID_HOME,
           PageData(PAGE_TYPE_HOME, name, wxT("home"), wxString(), wxString(), wxString()));
    if (IMainWindow* frame = CCore::Frame())
        frame->AddStaticPage(PAGE_ID_HOME, name, PAGE_VIEW_HOME);
    VTRACE_RETURN(0);
}

// --- Removing ----------------------------------------------------------------------------

long CPagesManager::RemovePage(int32_t pageId) {
    PG_SCOPE(L"RemovePage");
    PG_REQUIRE_INIT();
    if (!m_pages.erase(pageId)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kPageNotFound);
    // The later pages move one position down, so the positions stay without gaps.
    PagesOrder order;
    for (const auto& entry : m_order)
        if (entry.second != pageId) order[static_cast<int32_t>(order.size())] = entry.second;
    m_order.swap(order);
    VTRACE_RETURN(0);
}

long CPagesManager::RemoveStaticPage(int32_t position, int32_t& pageId) {
    PG_SCOPE(L"RemoveStaticPage");
    PG_REQUIRE_INIT();
    int32_t id = -1;
    if (!IdAt(position, id))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("The order given couldn't be found."));
    pageId = id;
    auto page = m_pages.find(id);
    if (page == m_pages.end() || page->second.type != PAGE_TYPE_STATICPAGE)
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("The page tried to remove is not static"));
    if (RemovePage(id) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't Remove the static page"));
    VTRACE_RETURN(0);
}

long CPagesManager::RemoveHomePage() {
    PG_SCOPE(L"RemoveHomePage");
    PG_REQUIRE_INIT();
    if (!m_pages.count(PAGE_ID_HOME))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Home page doesn't exists in the core"));
    const int32_t position = PositionOf(PAGE_ID_HOME);
    RemovePage(PAGE_ID_HOME);
    if (position >= 0) {
        if (IMainWindow* frame = CCore::Frame()) frame->RemoveStaticPage(position);
    }
    VTRACE_RETURN(0);
}

// --- Queries -----------------------------------------------------------------------------

long CPagesManager::GetStaticPagesAmount(int32_t& count) {
    PG_SCOPE(L"GetStaticPagesAmount");
    PG_REQUIRE_INIT();
    count = static_cast<int32_t>(
        std::count_if(m_pages.begin(), m_pages.end(), [](const auto& page) {
            return page.second.type == PAGE_TYPE_STATICPAGE;
        }));
    VTRACE_RETURN(0);
}

long CPagesManager::CheckPageName(const wxString& name, bool& usable) {
    return CheckPageName(name, usable, -1);
}

long CPagesManager::CheckPageName(const wxString& name, bool& usable, int32_t renamedPosition) {
    PG_SCOPE(L"CheckPageName");
    PG_REQUIRE_INIT();
    int32_t renamedId = -1;
    if (renamedPosition >= 0 && !IdAt(renamedPosition, renamedId))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    wxString other, identifier;
    usable = FindNameConflict(name, renamedId, other, identifier) == PAGE_NAME_FREE;
    VTRACE_RETURN(0);
}

long CPagesManager::CheckPageName(const wxString& name, int32_t renamedPosition, PageNameConflict& conflict,
                                  wxString& otherPage, wxString& fileName) {
    PG_SCOPE(L"CheckPageName");
    PG_REQUIRE_INIT();
    int32_t renamedId = -1;
    if (renamedPosition >= 0 && !IdAt(renamedPosition, renamedId))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    conflict = FindNameConflict(name, renamedId, otherPage, fileName);
    VTRACE_RETURN(0);
}

PageNameConflict CPagesManager::FindNameConflict(const wxString& name, int32_t renamedId, wxString& otherPage,
                                                 wxString& identifier) const {
    otherPage.clear();
    identifier = MakeIdentifier(name);
    if (name.empty() || identifier.empty()) return PAGE_NAME_EMPTY;
    // The same name first: that is what the owner sees in the list.
    for (const auto& page : m_pages) {
        if (page.first == renamedId || page.second.name != name) continue;
        otherPage = page.second.name;
        return PAGE_NAME_TAKEN;
    }
    for (const auto& page : m_pages) {
        if (page.first == renamedId || !SameFileName(page.second.fileName, identifier)) continue;
        otherPage = page.second.name;
        return PAGE_NAME_FILE_TAKEN;
    }
    if (IsGeneratedPageName(identifier)) return PAGE_NAME_RESERVED;
    return PAGE_NAME_FREE;
}

long CPagesManager::GetOrderedPages(PagesOrder& order) {
    PG_SCOPE(L"GetOrderedPages");
    PG_REQUIRE_INIT();
    order = m_order;
    VTRACE_RETURN(0);
}

long CPagesManager::GetPageIdByOrder(int32_t position, int32_t& pageId) {
    PG_SCOPE(L"GetPageIdByOrder");
    PG_REQUIRE_INIT();
    if (!IdAt(position, pageId)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    VTRACE_RETURN(0);
}

long CPagesManager::GetPageById(int32_t pageId, PageData& page) {
    PG_SCOPE(L"GetPageById");
    if (!m_initialized)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("The object is not initailized"));
    auto found = m_pages.find(pageId);
    if (found == m_pages.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Couldn't find the ID passed as param"));
    page = found->second;
    VTRACE_RETURN(0);
}

long CPagesManager::GetPage(int32_t position, PageData& page) {
    PG_SCOPE(L"GetPage");
    PG_REQUIRE_INIT();
    int32_t id = -1;
    if (!IdAt(position, id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    if (GetPageById(id, page) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't get the page by its order"));
    VTRACE_RETURN(0);
}

// --- Changes by id ------------------------------------------------------------------------

long CPagesManager::SetNameById(int32_t pageId, const wxString& name) {
    PG_SCOPE(L"SetNameById");
    PG_REQUIRE_INIT();
    auto page = m_pages.find(pageId);
    if (page == m_pages.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kPageNotFound);
    page->second.name = name;
    VTRACE_RETURN(0);
}

long CPagesManager::SetFileNameById(int32_t pageId, const wxString& text) {
    PG_SCOPE(L"SetFileNameById");
    PG_REQUIRE_INIT();
    auto page = m_pages.find(pageId);
    if (page == m_pages.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kPageNotFound);
    if (page->second.type != PAGE_TYPE_STATICPAGE)
        VTRACE_RETURN_MSG(1, wxT("Only static pages can be changed its filename."));
    wxString identifier, message;
    const long checked = CheckFileName(pageId, text, identifier, message);
    if (checked < 0) VTRACE_RETURN_MSG(checked, message);
    page->second.fileName = identifier;
    VTRACE_RETURN(0);
}

long CPagesManager::SetMetaKeywordById(int32_t pageId, const wxString& text) {
    PG_SCOPE(L"SetMetaKeywordById");
    PG_REQUIRE_INIT();
    auto page = m_pages.find(pageId);
    if (page == m_pages.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kPageNotFound);
    page->second.metaKeywords = text;
    VTRACE_RETURN(0);
}

long CPagesManager::SetMetaDescriptionById(int32_t pageId, const wxString& text) {
    PG_SCOPE(L"SetMetaDescriptionById");
    PG_REQUIRE_INIT();
    auto page = m_pages.find(pageId);
    if (page == m_pages.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kPageNotFound);
    page->second.metaDescription = text;
    VTRACE_RETURN(0);
}

long CPagesManager::SetContentById(int32_t pageId, const wxString& text) {
    PG_SCOPE(L"SetContentById");
    PG_REQUIRE_INIT();
    auto page = m_pages.find(pageId);
    if (page == m_pages.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kPageNotFound);
    page->second.content = text;
    VTRACE_RETURN(0);
}

long CPagesManager::MovePageUpById(int32_t pageId) {
    PG_SCOPE(L"MovePageUpById");
    PG_REQUIRE_INIT();
    if (!m_pages.count(pageId)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kPageNotFound);
    const int32_t position = PositionOf(pageId);
    // The first page does not move up.
    if (position > 0) std::swap(m_order[position], m_order[position - 1]);
    VTRACE_RETURN(0);
}

long CPagesManager::MovePageDownById(int32_t pageId) {
    PG_SCOPE(L"MovePageDownById");
    PG_REQUIRE_INIT();
    if (!m_pages.count(pageId)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kPageNotFound);
    const int32_t position = PositionOf(pageId);
    // The last page does not move down.
    if (position >= 0 && m_order.count(position + 1))
        std::swap(m_order[position], m_order[position + 1]);
    VTRACE_RETURN(0);
}

// --- Changes by position ----------------------------------------------------------------

long CPagesManager::SetName(int32_t position, const wxString& name) {
    PG_SCOPE(L"SetName");
    PG_REQUIRE_INIT();
    int32_t id = -1;
    if (!IdAt(position, id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    // A static page's file name follows its name: the file name is checked
    // first, so that a refused rename leaves both as they were.
    auto page = m_pages.find(id);
    if (page != m_pages.end() && page->second.type == PAGE_TYPE_STATICPAGE) {
        wxString identifier, message;
        const long checked = CheckFileName(id, name, identifier, message);
        if (checked < 0) VTRACE_RETURN_MSG(checked, message);
    }
    if (SetNameById(id, name) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't change the name the page by its order"));
    VTRACE_RETURN(SetFileName(position, name));
}

long CPagesManager::SetFileName(int32_t position, const wxString& text) {
    PG_SCOPE(L"SetFileName");
    PG_REQUIRE_INIT();
    int32_t id = -1;
    if (!IdAt(position, id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    VTRACE_RETURN(SetFileNameById(id, text));
}

long CPagesManager::SetMetaDescription(int32_t position, const wxString& text) {
    PG_SCOPE(L"SetMetaDescription");
    PG_REQUIRE_INIT();
    int32_t id = -1;
    if (!IdAt(position, id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    if (SetMetaDescriptionById(id, text) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("Couldn't change the description the page by its order"));
    VTRACE_RETURN(0);
}

long CPagesManager::SetMetaKeyword(int32_t position, const wxString& text) {
    PG_SCOPE(L"SetMetaKeyword");
    PG_REQUIRE_INIT();
    int32_t id = -1;
    if (!IdAt(position, id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    if (SetMetaKeywordById(id, text) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't change the keywords the page by its order"));
    VTRACE_RETURN(0);
}

long CPagesManager::MovePageUp(int32_t position) {
    PG_SCOPE(L"MovePageUp");
    PG_REQUIRE_INIT();
    int32_t id = -1;
    if (!IdAt(position, id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    if (MovePageUpById(id) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't move up the page by its order"));
    VTRACE_RETURN(0);
}

long CPagesManager::MovePageDown(int32_t position) {
    PG_SCOPE(L"MovePageDown");
    PG_REQUIRE_INIT();
    int32_t id = -1;
    if (!IdAt(position, id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    if (MovePageDownById(id) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't move down the page by its order"));
    VTRACE_RETURN(0);
}

// --- Selection -------------------------------------------------------------------------------

long CPagesManager::SetSelectedPage(int32_t position) {
    PG_SCOPE(L"SetSelectedPage");
    PG_REQUIRE_INIT();
    if (position == -1) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad params"));
    int32_t id = -1;
    if (!IdAt(position, id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, kOrderNotFound);
    m_selectedPageId = id;
    VTRACE_RETURN(0);
}

long CPagesManager::GetSelectedPage(int32_t& position, int32_t& pageId) {
    PG_SCOPE(L"GetSelectedPage");
    PG_REQUIRE_INIT();
    if (!m_pages.count(m_selectedPageId))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("The selected pageId couldn't be found."));
    const int32_t found = PositionOf(m_selectedPageId);
    if (found >= 0) {
        position = found;
        pageId = m_selectedPageId;
    }
    VTRACE_RETURN(0);
}

}  // namespace vostrell

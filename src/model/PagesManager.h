// The shop's pages in memory: the fixed pages every shop has (shop home,
// categories, cart), the optional separate home page and the owner's static
// pages, each under its page id, with the order in which they are listed and
// generated and the page that is selected. Adding and removing the fixed and
// home pages is mirrored in the main window; nothing here is recorded for
// undo.
//
// Page ids: 0 the separate home page, 1 shop home, 2 categories, 3 cart,
// 4 and up the static pages. Order positions run from 0 without gaps.
#pragma once

#include "foundation/TipicalSingleton.h"
#include "model/CatalogueRecords.h"

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vostrell {

// Ids of the pages every shop knows.
enum FixedPageId : int32_t {
    PAGE_ID_HOME = 0,        // the separate home page (only when the shop asks for one)
    PAGE_ID_SHOPHOME = 1,
    PAGE_ID_CATEGORIES = 2,
    PAGE_ID_CART = 3,
    PAGE_ID_FIRST_STATIC = 4  // static pages take this id and up
};

// Order position → page id.
typedef std::map<int32_t, int32_t> PagesOrder;

// Why a page cannot take a name.
enum PageNameConflict {
    PAGE_NAME_FREE,        // it can
    PAGE_NAME_EMPTY,       // nothing of it is left for a file name
    PAGE_NAME_TAKEN,       // another page has that name
    PAGE_NAME_FILE_TAKEN,  // another page has the file name made from it
    PAGE_NAME_RESERVED     // the shop writes a page of its own under that file name
};

class CPagesManager : public CTipicalSingleton<CPagesManager> {
public:
    ~CPagesManager();

    // --- Life cycle --------------------------------------------------------
    // Starts empty, whatever was held before.
    long Init();
    long Done();
    bool IsInitialized() const { return m_initialized; }
    // Empties the pages; the selected page id stays.
    long Clear();
    // The fixed pages of a new shop (shop home, categories, cart), each shown
    // in the main window.
    long CreateNewShop();

    // --- Loading and adding --------------------------------------------------
    // A page read from a project; the order of the calls is the page order.
    // A home or static page whose file name is no plain file name, or is
    // that of a generated file or of a page loaded before, is kept under a
    // free name made from it (UsableLoadedFileName): reported with a
    // warning line and result 1.
    long OnLoadPage(int32_t pageId, const PageData& page);
    // The pages loaded since the last Clear whose file name was replaced,
    // each as its name and the file name it is kept under, so that the
    // owner can be told.
    const std::vector<std::pair<wxString, wxString>>& GetReplacedFileNames() const { return m_replacedFileNames; }
    // Stores the page under a new id at the end of the order.
    long AddPage(int32_t& pageId, const PageData& page);
    // A new static page named name, its file name made from the name.
    long AddStaticPage(const wxString& name, int32_t& pageId);
    // The separate home page, last in the order.
    long AddHomePage();
    // The id a new page gets: the largest id present plus one, never below
    // the first static page id.
    long GetFreeId(int32_t& pageId);

    // --- Removing ------------------------------------------------------------------
    long RemovePage(int32_t pageId);
    long RemoveStaticPage(int32_t position, int32_t& pageId);
    long RemoveHomePage();

    // --- Queries -----------------------------------------------------------------------
    long GetStaticPagesAmount(int32_t& count);
    // Whether a new static page may take the name: neither the name nor the
    // file name made from it may be empty or in use.
    long CheckPageName(const wxString& name, bool& usable);
    // The same for a new name of the page at the position: that page's own
    // name and file name are no conflict.
    long CheckPageName(const wxString& name, bool& usable, int32_t renamedPosition);
    // The same with the reason a name cannot be had: the other page whose
    // name or file name it would take (its name in `otherPage`) and the
    // file name made from it (`fileName`). renamedPosition -1: a new page.
    long CheckPageName(const wxString& name, int32_t renamedPosition, PageNameConflict& conflict,
                       wxString& otherPage, wxString& fileName);
    long GetOrderedPages(PagesOrder& order);
    long GetPageIdByOrder(int32_t position, int32_t& pageId);
    long GetPageById(int32_t pageId, PageData& page);
    long GetPage(int32_t position, PageData& page);

    // --- Changes by id ---------------------------------------------------------------
    long SetNameById(int32_t pageId, const wxString& name);
    // Static pages only (1, nothing changed, for the others); the text is
    // made an identifier, which must not be empty nor another page's file
    // name.
    long SetFileNameById(int32_t pageId, const wxString& text);
    long SetMetaKeywordById(int32_t pageId, const wxString& text);
    long SetMetaDescriptionById(int32_t pageId, const wxString& text);
    long SetContentById(int32_t pageId, const wxString& html);
    long MovePageUpById(int32_t pageId);
    long MovePageDownById(int32_t pageId);

    // --- Changes by position (the main window's pages mode) -----------------------
    // A static page also gets the file name made from the new name; nothing
    // changes when that file name cannot be had.
    long SetName(int32_t position, const wxString& name);
    long SetFileName(int32_t position, const wxString& text);
    long SetMetaDescription(int32_t position, const wxString& text);
    long SetMetaKeyword(int32_t position, const wxString& text);
    long MovePageUp(int32_t position);
    long MovePageDown(int32_t position);

    // --- Selection -------------------------------------------------------------------
    long SetSelectedPage(int32_t position);
    long GetSelectedPage(int32_t& position, int32_t& pageId);

private:
    friend class CTipicalSingleton<CPagesManager>;
    CPagesManager() = default;

    // The page id at the position; false when the position is not in use.
    bool IdAt(int32_t position, int32_t& pageId) const;
    // The position that holds the page id; -1 when none does.
    int32_t PositionOf(int32_t pageId) const;
    void Append(int32_t pageId, const PageData& page);
    // The file name that SetFileNameById would give the page, checked; the
    // result code and message of the refusal otherwise.
    long CheckFileName(int32_t pageId, const wxString& text, wxString& identifier,
                       wxString& message) const;
    // The file name under which a page read from a project is kept: its own
    // when that is a plain file name that no generated file and no page
    // loaded before uses; otherwise one made from it that is free.
    wxString UsableLoadedFileName(const PageData& page) const;
    // The conflict of a name for the page renamedId (-1: a new page).
    PageNameConflict FindNameConflict(const wxString& name, int32_t renamedId, wxString& otherPage,
                                      wxString& identifier) const;

    std::map<int32_t, PageData> m_pages;
    PagesOrder m_order;
    std::vector<std::pair<wxString, wxString>> m_replacedFileNames;
    int32_t m_selectedPageId = PAGE_ID_SHOPHOME;
    bool m_initialized = false;
};

// Whether a page file name (without extension) is one the shop generator
// writes itself: the pages of the HTML shop ("index", "category", "cart",
// "ppdetail", "ppfinal", "group" or "product" with an id, and the separate
// home page's "home") and the engine files of the PHP shop ("controller",
// "viewcategory", "viewitem", "authnetrelay", "checkoutpp", "checkoutpps",
// "checkoutans", "checkoutgc") and its page includes ("group", "product",
// "catpage", "cart_pp_1", "cart_pp_2", "cart_authnet_1", "paymentdetails",
// "paymentfinal", "goppwps", "goauthnet", "resultauthnet", each with
// ".inc.php", beside the static pages' own includes). Letter case does not
// count: on a file system that ignores it, "Index.html" is "index.html". A
// static page of such a name would overwrite that file, or be overwritten
// by it.
bool IsGeneratedPageName(const wxString& fileName);

// The view kind the main window shows a page of this type with.
int32_t PageViewKindOf(int32_t pageType);

}  // namespace vostrell

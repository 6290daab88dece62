#include "ModelFixture.h"
#include "model/LanguageManager.h"
#include "model/PagesManager.h"

#include <functional>

namespace vostrell {
namespace {

class PagesManagerTest : public test::ModelFixture {
protected:
    static CPagesManager* pages() { return CPagesManager::GetInstance(); }

    PagesOrder Ordered() {
        PagesOrder order;
        EXPECT_EQ(0L, pages()->GetOrderedPages(order));
        return order;
    }
    PageData Page(int32_t id) {
        PageData page(-1, wxString(), wxString(), wxString(), wxString(), wxString());
        EXPECT_EQ(0L, pages()->GetPageById(id, page));
        return page;
    }
    int32_t AddStatic(const wxString& name) {
        int32_t id = -1;
        EXPECT_EQ(0L, pages()->AddStaticPage(name, id));
        return id;
    }
    static PageData Static(const wxString& name, const wxString& fileName) {
        return PageData(PAGE_TYPE_STATICPAGE, name, fileName, wxString(), wxString(), wxString());
    }
};

TEST_F(PagesManagerTest, ANewShopHasItsThreeFixedPages) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    EXPECT_EQ((PagesOrder{{0, PAGE_ID_SHOPHOME}, {1, PAGE_ID_CATEGORIES}, {2, PAGE_ID_CART}}),
              Ordered());
    const struct {
        int32_t id;
        int32_t type;
        const char* name;
        const char* fileName;
    } fixed[] = {{1, PAGE_TYPE_SHOPHOME, "Shop Home", "index"},
                 {2, PAGE_TYPE_CATEGORY, "Categories", "category"},
                 {3, PAGE_TYPE_CART, "View Cart", "cart"}};
    for (const auto& expected : fixed) {
        const PageData page = Page(expected.id);
        EXPECT_EQ(expected.type, page.type);
        EXPECT_EQ(expected.name, page.name);
        EXPECT_EQ(expected.fileName, page.fileName);
        EXPECT_TRUE(page.content.empty() && page.metaKeywords.empty() &&
                    page.metaDescription.empty());
    }
    // Each is shown in the pages mode with its view kind.
    const std::vector<wxString> shown = {"AddStaticPage(1,Shop Home,0)",
                                         "AddStaticPage(2,Categories,1)",
                                         "AddStaticPage(3,View Cart,2)"};
    EXPECT_EQ(shown, frame.calls);

    int32_t freeId = -1, amount = -1, position = -1, selected = -1;
    EXPECT_EQ(0L, pages()->GetFreeId(freeId));
    EXPECT_EQ(4, freeId);
    EXPECT_EQ(0L, pages()->GetStaticPagesAmount(amount));
    EXPECT_EQ(0, amount);
    EXPECT_EQ(0L, pages()->GetSelectedPage(position, selected));
    EXPECT_EQ(0, position);
    EXPECT_EQ(1, selected);
}

TEST_F(PagesManagerTest, StaticPagesTakeTheNextIdAndAFileNameMadeFromTheName) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    frame.calls.clear();

    EXPECT_EQ(4, AddStatic("About Us"));
    EXPECT_EQ("About_Us", Page(4).fileName);
    EXPECT_EQ(PAGE_TYPE_STATICPAGE, Page(4).type);
    EXPECT_EQ(4, Ordered()[3]);
    // The main window's own command shows a static page, not the manager.
    EXPECT_TRUE(frame.calls.empty());

    int32_t id = -1;
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->AddStaticPage("About Us", id));
    EXPECT_TRUE(Logged("Label for static page already exists"));
    // Names are compared with their case, file names without it: on a file
    // system that ignores case, "about_us.html" is "About_Us.html".
    bool usable = true;
    EXPECT_EQ(0L, pages()->CheckPageName("about us", usable));
    EXPECT_FALSE(usable);
    EXPECT_EQ(RESULT_ALREADY_EXISTS, pages()->AddStaticPage("about us", id));
    EXPECT_EQ(0L, pages()->CheckPageName("about them", usable));
    EXPECT_TRUE(usable);
    EXPECT_EQ(5, AddStatic("about them"));
    EXPECT_EQ("about_them", Page(5).fileName);

    int32_t amount = 0;
    pages()->GetStaticPagesAmount(amount);
    EXPECT_EQ(2, amount);

    // The largest id removed is given again.
    int32_t removed = -1;
    EXPECT_EQ(0L, pages()->RemoveStaticPage(4, removed));
    EXPECT_EQ(5, removed);
    EXPECT_EQ(5, AddStatic("Contact"));
}

TEST_F(PagesManagerTest, CheckPageNameRefusesTakenNamesAndFileNames) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    AddStatic("About Us");
    const struct {
        const char* name;
        bool usable;
    } cases[] = {
        {"Cart", false},       // "Cart.html" is "cart.html" where case does not count
        {"cart", false},       {"Carts", true},
        {"index", false},      {"category", false},
        {"Shop Home", false},  // the shop home page's name
        {"About Us", false},   {"About_Us", false},  // a static page's name, its file name
        {"About  Us", true},   // two blanks make another identifier
        {"%&!", false},        // nothing left of it for a file name
        {"", false},           {"New Page", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool usable = !c.usable;
        EXPECT_EQ(0L, pages()->CheckPageName(c.name, usable));
        EXPECT_EQ(c.usable, usable);
    }
    // The home page's file name is taken also while the shop has none: the
    // owner may add the home page later, and it is written as "home".
    bool usable = true;
    pages()->CheckPageName("home", usable);
    EXPECT_FALSE(usable);
    ASSERT_EQ(0L, pages()->AddHomePage());
    pages()->CheckPageName("home", usable);
    EXPECT_FALSE(usable);
}

TEST_F(PagesManagerTest, FileNamesAreCheckedWithTheExactMessages) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    AddStatic("About Us");  // position 3
    AddStatic("Contact");   // position 4
    const struct {
        const char* what;
        int32_t position;
        const char* text;
        long result;
        const char* message;
        const char* fileName;  // of the page at the position afterwards
    } cases[] = {
        {"not a static page", 1, "Other", 1, "Only static pages can be changed its filename.",
         "category"},
        {"its own file name", 3, "About Us", 0, nullptr, "About_Us"},
        {"another page's", 3, "Contact", RESULT_ALREADY_EXISTS,
         "Filename for the static page already exists", "About_Us"},
        {"a fixed page's", 3, "index", RESULT_ALREADY_EXISTS,
         "Filename for the static page already exists", "About_Us"},
        {"nothing left", 3, "?*?", RESULT_EMPTY_OR_NOT_FOUND,
         "Filename for the static page is empty", "About_Us"},
        {"a new one", 3, "Our Story", 0, nullptr, "Our_Story"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_log->Log().Clear();
        EXPECT_EQ(c.result, pages()->SetFileName(c.position, c.text));
        if (c.message) {
            EXPECT_TRUE(Logged(c.message));
        }
        PageData page(-1, "", "", "", "", "");
        ASSERT_EQ(0L, pages()->GetPage(c.position, page));
        EXPECT_EQ(c.fileName, page.fileName);
    }
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->SetFileName(9, "x"));
    EXPECT_TRUE(Logged("The order element couldn't be found."));
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->SetFileNameById(77, "x"));
    EXPECT_TRUE(Logged("The pageId couldn't be found."));
}

TEST_F(PagesManagerTest, RenamingKeepsNameAndFileNameInStep) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    const int32_t about = AddStatic("About Us");  // position 3
    const int32_t contact = AddStatic("Contact");  // position 4

    // The file name that the new name would give is taken: nothing changes.
    EXPECT_EQ(RESULT_ALREADY_EXISTS, pages()->SetName(4, "About Us"));
    EXPECT_EQ("Contact", Page(contact).name);
    EXPECT_EQ("Contact", Page(contact).fileName);
    EXPECT_EQ(RESULT_EMPTY_OR_NOT_FOUND, pages()->SetName(4, "???"));
    EXPECT_EQ("Contact", Page(contact).name);

    // Its own name again, and a new one that its file name follows.
    EXPECT_EQ(0L, pages()->SetName(3, "About Us"));
    EXPECT_EQ(0L, pages()->SetName(3, "Who We Are"));
    EXPECT_EQ("Who We Are", Page(about).name);
    EXPECT_EQ("Who_We_Are", Page(about).fileName);

    // Any other page takes the name and keeps its file name.
    EXPECT_EQ(1L, pages()->SetName(0, "Welcome"));
    EXPECT_EQ("Welcome", Page(PAGE_ID_SHOPHOME).name);
    EXPECT_EQ("index", Page(PAGE_ID_SHOPHOME).fileName);
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->SetName(9, "x"));
}

TEST_F(PagesManagerTest, TheHomePageComesLastAndGoesWithItsPosition) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    AddStatic("A");
    AddStatic("B");
    AddStatic("C");
    frame.calls.clear();

    ASSERT_EQ(0L, pages()->AddHomePage());
    EXPECT_EQ(PAGE_ID_HOME, Ordered()[6]);
    EXPECT_EQ(PAGE_TYPE_HOME, Page(PAGE_ID_HOME).type);
    EXPECT_EQ("home", Page(PAGE_ID_HOME).fileName);
    EXPECT_EQ(std::vector<wxString>{"AddStaticPage(0,Home,0)"}, frame.calls);
    EXPECT_EQ(RESULT_FAILED, pages()->AddHomePage());
    EXPECT_TRUE(Logged("Home page already exists in the core"));
    // A static page cannot be removed in its place.
    int32_t id = -1;
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->RemoveStaticPage(6, id));
    EXPECT_TRUE(Logged("The page tried to remove is not static"));

    frame.calls.clear();
    ASSERT_EQ(0L, pages()->RemoveHomePage());
    EXPECT_EQ(std::vector<wxString>{"RemoveStaticPage(6)"}, frame.calls);
    EXPECT_EQ(6u, Ordered().size());
    EXPECT_EQ(RESULT_FAILED, pages()->RemoveHomePage());
    EXPECT_TRUE(Logged("Home page doesn't exists in the core"));
}

TEST_F(PagesManagerTest, RemovingClosesTheGapInTheOrder) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    AddStatic("A");  // 4
    AddStatic("B");  // 5
    ASSERT_EQ(0L, pages()->RemovePage(PAGE_ID_CATEGORIES));
    EXPECT_EQ((PagesOrder{{0, 1}, {1, 3}, {2, 4}, {3, 5}}), Ordered());

    int32_t id = -1;
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->RemoveStaticPage(0, id));  // shop home
    EXPECT_EQ(1, id);
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->RemoveStaticPage(9, id));
    EXPECT_TRUE(Logged("The order given couldn't be found."));
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->RemovePage(77));
    EXPECT_TRUE(Logged("The pageId couldn't be found."));
    EXPECT_EQ(4u, Ordered().size());

    EXPECT_EQ(0L, pages()->RemoveStaticPage(2, id));
    EXPECT_EQ(4, id);
    EXPECT_EQ((PagesOrder{{0, 1}, {1, 3}, {2, 5}}), Ordered());
}

TEST_F(PagesManagerTest, MovingStopsAtBothEnds) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    EXPECT_EQ(0L, pages()->MovePageUp(0));
    EXPECT_EQ(0L, pages()->MovePageDown(2));
    EXPECT_EQ((PagesOrder{{0, 1}, {1, 2}, {2, 3}}), Ordered());
    EXPECT_EQ(0L, pages()->MovePageDown(0));
    EXPECT_EQ((PagesOrder{{0, 2}, {1, 1}, {2, 3}}), Ordered());
    EXPECT_EQ(0L, pages()->MovePageUpById(PAGE_ID_CART));
    EXPECT_EQ((PagesOrder{{0, 2}, {1, 3}, {2, 1}}), Ordered());
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->MovePageUp(3));
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->MovePageDownById(77));
}

TEST_F(PagesManagerTest, TextsByPositionAndById) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    const int32_t id = AddStatic("About Us");
    EXPECT_EQ(0L, pages()->SetMetaDescription(3, "desc"));
    EXPECT_EQ(0L, pages()->SetMetaKeyword(3, "keys"));
    EXPECT_EQ(0L, pages()->SetContentById(id, "<p>Hi</p>"));
    PageData page(-1, "", "", "", "", "");
    ASSERT_EQ(0L, pages()->GetPage(3, page));
    EXPECT_EQ("desc", page.metaDescription);
    EXPECT_EQ("keys", page.metaKeywords);
    EXPECT_EQ("<p>Hi</p>", page.content);

    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->SetMetaDescription(9, "x"));
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->GetPage(9, page));
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->GetPageById(77, page));
    EXPECT_TRUE(Logged("Couldn't find the ID passed as param"));
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->SetContentById(77, "x"));
    int32_t pageId = -1;
    EXPECT_EQ(0L, pages()->GetPageIdByOrder(3, pageId));
    EXPECT_EQ(id, pageId);
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->GetPageIdByOrder(4, pageId));
}

TEST_F(PagesManagerTest, TheSelectedPageOutlivesANewShop) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    AddStatic("About Us");
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->SetSelectedPage(-1));
    EXPECT_TRUE(Logged("Bad params"));
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->SetSelectedPage(4));
    EXPECT_TRUE(Logged("The order element couldn't be found."));
    ASSERT_EQ(0L, pages()->SetSelectedPage(3));
    int32_t position = -1, id = -1;
    EXPECT_EQ(0L, pages()->GetSelectedPage(position, id));
    EXPECT_EQ(3, position);
    EXPECT_EQ(4, id);

    // A new shop has no page 4 until another selection is made.
    ASSERT_EQ(0L, pages()->CreateNewShop());
    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->GetSelectedPage(position, id));
    EXPECT_TRUE(Logged("The selected pageId couldn't be found."));
    ASSERT_EQ(0L, pages()->SetSelectedPage(1));
    EXPECT_EQ(0L, pages()->GetSelectedPage(position, id));
    EXPECT_EQ(2, id);
}

TEST_F(PagesManagerTest, LoadedPagesKeepTheOrderOfLoading) {
    ASSERT_EQ(0L, pages()->Clear());
    frame.calls.clear();
    ASSERT_EQ(0L, pages()->OnLoadPage(7, Static("Story", "Story")));
    ASSERT_EQ(0L, pages()->OnLoadPage(
                      1, PageData(PAGE_TYPE_SHOPHOME, "Shop Home", "index", "", "", "")));
    EXPECT_EQ((PagesOrder{{0, 7}, {1, 1}}), Ordered());
    const std::vector<wxString> shown = {"OnLoadPage(7,Story,3)", "OnLoadPage(1,Shop Home,0)"};
    EXPECT_EQ(shown, frame.calls);

    EXPECT_EQ(RESULT_BAD_PARAMS, pages()->OnLoadPage(7, Static("Other", "Other")));
    EXPECT_TRUE(Logged("Bad Params. The page already exists"));
    EXPECT_EQ(RESULT_FAILED, pages()->OnLoadPage(9, PageData(5, "Link", "link", "", "", "")));
    EXPECT_TRUE(Logged(
        "The static page will not be loaded in the interface (Special Home external website )"));
    EXPECT_EQ(2u, Ordered().size());
    EXPECT_EQ(2u, frame.calls.size());

    int32_t freeId = -1;
    EXPECT_EQ(0L, pages()->GetFreeId(freeId));
    EXPECT_EQ(8, freeId);
}

TEST_F(PagesManagerTest, StaticPagesNeverTakeTheIdsOfTheFixedPages) {
    // A loaded shop that lacks its fixed pages still keeps ids 0 to 3 free
    // for them.
    ASSERT_EQ(0L, pages()->Clear());
    int32_t freeId = -1;
    EXPECT_EQ(0L, pages()->GetFreeId(freeId));
    EXPECT_EQ(PAGE_ID_FIRST_STATIC, freeId);
    EXPECT_EQ(PAGE_ID_FIRST_STATIC, AddStatic("About Us"));
    EXPECT_EQ(0L, pages()->AddHomePage());
}

TEST_F(PagesManagerTest, AddingAStaticPageRefusesAFileNameThatCannotBeHad) {
    // Two pages with one file name would overwrite each other in the shop.
    ASSERT_EQ(0L, pages()->CreateNewShop());
    AddStatic("About Us");
    int32_t id = -1;
    EXPECT_EQ(RESULT_ALREADY_EXISTS, pages()->AddStaticPage("About_Us", id));
    EXPECT_EQ(RESULT_ALREADY_EXISTS, pages()->AddStaticPage("cart", id));
    EXPECT_EQ(RESULT_EMPTY_OR_NOT_FOUND, pages()->AddStaticPage("!!", id));
    EXPECT_EQ(4u, Ordered().size());
}

// A static page named like a page the generator writes would overwrite it
// (or be overwritten) in the generated shop: refused wherever the owner
// names a page, and the page keeps what it had.
TEST_F(PagesManagerTest, FileNamesOfGeneratedPagesAreRefused) {
    ASSERT_EQ(0L, pages()->CreateNewShop());
    const int32_t about = AddStatic("About Us");  // position 3
    // Letter case does not count: on a file system that ignores it,
    // "PPFinal.html" is the generated "ppfinal.html". The PHP shop's engine
    // files and the separate home page's "home" are taken as well, and so
    // are the names of the PHP shop's page includes, which sit beside the
    // static pages' own ("group.inc.php" is every group's page).
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {"ppdetail", true},   {"ppfinal", true},    {"category", true},    {"PPFinal", true},
        {"group7", true},     {"Product 12", false},  // "Product_12"
        {"product12", true},  {"Group", true},      {"groups", false},     {"product1a", false},
        {"cart2", false},     {"Group 7", false},   {"GROUP7", true},      {"Index", true},
        {"home", true},       {"Home", true},       {"homepage", false},   {"controller", true},
        {"viewcategory", true}, {"ViewItem", true}, {"authnetrelay", true}, {"checkoutpp", true},
        {"checkoutpps", true}, {"checkoutans", true}, {"CheckoutGC", true}, {"checkout", false},
        {"product", true},    {"catpage", true},    {"cart pp 1", true},   {"cart_pp_2", true},
        {"cart_authnet_1", true}, {"cart_pp_3", false}, {"PaymentDetails", true}, {"paymentfinal", true},
        {"goppwps", true},    {"goauthnet", true},  {"resultauthnet", true}, {"payment", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool usable = c.refused;
        EXPECT_EQ(0L, pages()->CheckPageName(c.name, usable));
        EXPECT_EQ(!c.refused, usable);

        int32_t id = -1;
        m_log->Log().Clear();
        const long added = pages()->AddStaticPage(c.name, id);
        if (c.refused) {
            EXPECT_EQ(RESULT_ALREADY_EXISTS, added);
            EXPECT_EQ(RESULT_ALREADY_EXISTS, pages()->SetFileNameById(about, c.name));
            EXPECT_EQ(RESULT_ALREADY_EXISTS, pages()->SetName(3, c.name));
            PageData page(-1, "", "", "", "", "");
            ASSERT_EQ(0L, pages()->GetPageById(about, page));
            EXPECT_EQ(wxString("About Us"), page.name);
            EXPECT_EQ(wxString("About_Us"), page.fileName);
        } else {
            EXPECT_EQ(0L, added);
            EXPECT_EQ(0L, pages()->RemovePage(id));
        }
    }
    EXPECT_TRUE(IsGeneratedPageName("product3"));
    EXPECT_TRUE(IsGeneratedPageName("product"));
    EXPECT_FALSE(IsGeneratedPageName("product_"));
    EXPECT_FALSE(IsGeneratedPageName(""));
}

// A project file may hold file names that the pages manager would refuse
// (written by hand or by an older program): the page is kept with a usable
// name, and the change is reported, so that the generator never writes over
// a generated file, another page or a file outside the site.
TEST_F(PagesManagerTest, LoadedPagesWithUnusableFileNamesAreRenamed) {
    const struct {
        int32_t id;
        int32_t type;
        const char* name;
        const char* fileName;
        const char* kept;
    } cases[] = {
        {1, PAGE_TYPE_SHOPHOME, "Shop Home", "index", "index"},  // written by the generator's own name
        {4, PAGE_TYPE_STATICPAGE, "About", "About", "About"},
        {5, PAGE_TYPE_STATICPAGE, "Again", "about", "about_2"},
        {6, PAGE_TYPE_STATICPAGE, "Shop", "Index", "Index_2"},
        {7, PAGE_TYPE_STATICPAGE, "Item", "product7", "product7_2"},
        {8, PAGE_TYPE_STATICPAGE, "Out", "../../etc/passwd", "etcpasswd"},
        {9, PAGE_TYPE_STATICPAGE, "Hello World", "", "Hello_World"},
        {10, PAGE_TYPE_STATICPAGE, "***", "", "page"},
        {11, PAGE_TYPE_STATICPAGE, "Welcome", "home", "home_2"},
        {0, PAGE_TYPE_HOME, "Home", "cart", "home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        m_log->Log().Clear();
        const bool renamed = wxString(c.fileName) != c.kept;
        EXPECT_EQ(renamed ? 1L : 0L,
                  pages()->OnLoadPage(c.id, PageData(c.type, c.name, c.fileName, wxString(), wxString(), wxString())));
        EXPECT_EQ(wxString(c.kept), Page(c.id).fileName);
        EXPECT_EQ(renamed, Logged(wxString::Format("\"%s\" of the page \"%s\" cannot be used; the page is written as \"%s\"",
                                                   c.fileName, c.name, c.kept)));
    }
    EXPECT_EQ(size_t(10), Ordered().size());
}

TEST_F(PagesManagerTest, EverythingButClearAndNewShopNeedsInit) {
    ASSERT_EQ(0L, pages()->Done());
    EXPECT_FALSE(pages()->IsInitialized());
    int32_t id = -1, position = -1, count = -1;
    bool usable = false;
    PagesOrder order;
    PageData page(-1, "", "", "", "", "");
    const std::vector<std::function<long()>> operations = {
        [&] { return pages()->OnLoadPage(4, Static("A", "A")); },
        [&] { return pages()->AddPage(id, Static("A", "A")); },
        [&] { return pages()->AddStaticPage("A", id); },
        [&] { return pages()->AddHomePage(); },
        [&] { return pages()->GetFreeId(id); },
        [&] { return pages()->RemovePage(1); },
        [&] { return pages()->RemoveStaticPage(0, id); },
        [&] { return pages()->RemoveHomePage(); },
        [&] { return pages()->GetStaticPagesAmount(count); },
        [&] { return pages()->CheckPageName("A", usable); },
        [&] { return pages()->GetOrderedPages(order); },
        [&] { return pages()->GetPageIdByOrder(0, id); },
        [&] { return pages()->GetPageById(1, page); },
        [&] { return pages()->GetPage(0, page); },
        [&] { return pages()->SetNameById(1, "A"); },
        [&] { return pages()->SetFileNameById(1, "A"); },
        [&] { return pages()->SetMetaKeywordById(1, "A"); },
        [&] { return pages()->SetMetaDescriptionById(1, "A"); },
        [&] { return pages()->SetContentById(1, "A"); },
        [&] { return pages()->MovePageUpById(1); },
        [&] { return pages()->MovePageDownById(1); },
        [&] { return pages()->SetName(0, "A"); },
        [&] { return pages()->SetFileName(0, "A"); },
        [&] { return pages()->SetMetaDescription(0, "A"); },
        [&] { return pages()->SetMetaKeyword(0, "A"); },
        [&] { return pages()->MovePageUp(0); },
        [&] { return pages()->MovePageDown(0); },
        [&] { return pages()->SetSelectedPage(0); },
        [&] { return pages()->GetSelectedPage(position, id); },
    };
    // A new shop is made without the test: the pages exist but cannot be read.
    EXPECT_EQ(0L, pages()->CreateNewShop());
    for (size_t i = 0; i < operations.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RESULT_NOT_INITIALIZED, operations[i]());
    }
    EXPECT_TRUE(Logged("The object is not initailized"));
    EXPECT_EQ(0L, pages()->Clear());

    // Init starts empty.
    ASSERT_EQ(0L, pages()->Init());
    EXPECT_TRUE(Ordered().empty());
}

TEST_F(PagesManagerTest, AShopKeepsTheNamesOfTheLanguageItWasCreatedIn) {
    ASSERT_EQ(0L, CLanguageManager::GetInstance()->Init(platform::DataPath(wxT("Languages")),
                                                        wxT("German"), &frame));
    ASSERT_EQ(0L, pages()->CreateNewShop());
    ASSERT_EQ(0L, pages()->AddHomePage());
    EXPECT_EQ(wxString::FromUTF8("Shop-Startseite"), Page(PAGE_ID_SHOPHOME).name);
    EXPECT_EQ(wxString::FromUTF8("Warenkorb anzeigen"), Page(PAGE_ID_CART).name);
    EXPECT_EQ(wxString::FromUTF8("Startseite"), Page(PAGE_ID_HOME).name);
    // The file names are the generator's and never translated.
    EXPECT_EQ("index", Page(PAGE_ID_SHOPHOME).fileName);
    EXPECT_EQ("home", Page(PAGE_ID_HOME).fileName);
}

}  // namespace
}  // namespace vostrell

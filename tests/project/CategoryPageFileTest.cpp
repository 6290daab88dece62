// The group file and the page file.
#include "FilesFixture.h"

#include "foundation/TextHelpers.h"

using namespace vostrell;
using namespace vostrell::test;

namespace {

class CategoryPageFileTest : public FilesFixture {
protected:
    wxString GroupsFile() { return projects.File(wxT("categories.xml")); }
    wxString PagesFile() { return projects.File(wxT("pages.xml")); }
    PageData Page(int32_t position) {
        PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
        EXPECT_EQ(0L, pages()->GetPage(position, page));
        return page;
    }
    void Fresh() {
        ASSERT_EQ(0L, pm->NewProject(false));
        pages()->Clear();
    }
    size_t PageCount() {
        PagesOrder order;
        pages()->GetOrderedPages(order);
        return order.size();
    }
};

TEST_F(CategoryPageFileTest, EveryGroupIsWrittenWithItsCounts) {
    const int32_t roses = AddGroup(wxT("Roses"));
    const int32_t unnamed = AddGroup(wxString());  // never named by the owner
    AddProduct(roses, wxT("Rose"), 100);
    AddProduct(unnamed, wxT("Mystery"), 100);
    AddProduct(unnamed, wxT("Riddle"), 100);
    categories()->SetHighLightCategory(unnamed);
    categories()->SetExpandCollapse(roses, CATEGORY_COLLAPSED);
    ASSERT_EQ(0L, pm->SaveCategories(GroupsFile()));

    KryptoXmlDoc doc;
    KryptoXmlNode* root = Parse(doc, GroupsFile());
    ASSERT_TRUE(root);
    EXPECT_EQ((std::vector<wxString>{wxT("productsamount"), wxT("category"), wxT("category")}), ChildNames(root));
    EXPECT_EQ(wxT("3"), TextAt(root, wxT("productsamount")));
    KryptoXmlNode* first = projectxml::FindChild(root, wxT("category"));
    EXPECT_EQ((std::vector<wxString>{wxT("name"), wxT("metakeywords"), wxT("metadescription"), wxT("labelisset"),
                                     wxT("categoryupload"), wxT("categoryselected"), wxT("categoryhighlighted"),
                                     wxT("collapse"), wxT("id"), wxT("productsincategory")}),
              ChildNames(first));
    EXPECT_EQ(wxT("cch_collapse"), TextAt(first, wxT("collapse")));
    EXPECT_EQ(wxT("0"), TextAt(first, wxT("categoryhighlighted")));
    KryptoXmlNode* second = first->GetNext();
    EXPECT_EQ(wxT("0"), TextAt(second, wxT("labelisset")));
    EXPECT_EQ(wxT("1"), TextAt(second, wxT("categoryhighlighted")));
    EXPECT_EQ(wxT("2"), TextAt(second, wxT("productsincategory")));

    // The unnamed group comes back with its products.
    ASSERT_EQ(0L, pm->SaveProducts(projects.Path(), false));
    ASSERT_EQ(0L, pm->NewProject(false));
    ASSERT_EQ(0L, pm->LoadCategories(GroupsFile()));
    int32_t count = 0;
    products()->GetNumProducts(unnamed, count);
    EXPECT_EQ(2, count);
    bool empty = false;
    categories()->IsEmptyCategory(unnamed, empty);
    EXPECT_TRUE(empty);
    CategoryData read;
    ASSERT_EQ(0L, categories()->GetCategory(roses, read));
    EXPECT_EQ(CATEGORY_COLLAPSED, read.expandCollapse);
    EXPECT_EQ(2, loading.itemList.paneCounts[unnamed]);
    EXPECT_TRUE(loading.Called(wxT("SetGaugeRange 3")));
    EXPECT_EQ(unnamed, pm->GetLargestCategoryId());
}

TEST_F(CategoryPageFileTest, ReaderRulesForGroups) {
    ASSERT_TRUE(WriteFile(GroupsFile(),
                          "<root><category><name>A</name><collapse>cch_expand</collapse><categoryupload>true"
                          "</categoryupload><id>4</id><file>old.xml</file></category>"
                          "<category><name>B</name><collapse></collapse><categoryupload>0</categoryupload>"
                          "<id>9</id><productsincategory>3</productsincategory></category>"
                          "<category><name>C</name><collapse>open</collapse></category>"
                          "<category><name>D</name><id>2</id></category></root>"));
    ASSERT_EQ(0L, pm->LoadCategories(GroupsFile()));
    std::list<int32_t> order;
    categories()->GetCategoriesOrder(order);
    // C names no id: it gets one that no group of the file uses.
    EXPECT_EQ((std::list<int32_t>{4, 9, 10, 2}), order);
    CategoryData a, b, c;
    categories()->GetCategory(4, a);
    categories()->GetCategory(9, b);
    categories()->GetCategory(10, c);
    EXPECT_EQ(CATEGORY_EXPANDED, a.expandCollapse);
    EXPECT_TRUE(a.upload);
    EXPECT_EQ(CATEGORY_COLLAPSED, b.expandCollapse);
    EXPECT_FALSE(b.upload);
    EXPECT_EQ(CATEGORY_COLLAPSED, c.expandCollapse);
    // The count is carried to the groups after it.
    EXPECT_EQ(-1, loading.itemList.paneCounts[4]);
    EXPECT_EQ(3, loading.itemList.paneCounts[10]);
    EXPECT_EQ(10, pm->GetLargestCategoryId());

    ASSERT_TRUE(WriteFile(GroupsFile(), "<groups/>"));
    EXPECT_EQ(long(RESULT_FAILED), pm->LoadCategories(GroupsFile()));
    EXPECT_TRUE(Logged(wxT("The root node is not named root")));
    EXPECT_EQ(long(RESULT_FAILED), pm->LoadCategories(projects.File(wxT("none.xml"))));
}

TEST_F(CategoryPageFileTest, PagesComeBackWithoutGrowing) {
    int32_t id = 0;
    ASSERT_EQ(0L, pages()->OnLoadPage(1, PageData(PAGE_TYPE_SHOPHOME, wxT("Shop Home"), wxT("index"), wxString(),
                                                  wxString(), wxT("<p>Welcome</p>"))));
    const wxString name = wxT("Tips & Tricks: \"Roses\" <b>; what's /new\\?*");
    ASSERT_EQ(0L, pages()->AddPage(id, PageData(PAGE_TYPE_STATICPAGE, name, wxT("tips"), wxT("About a&b"),
                                                wxT("roses; tulips"), wxT("\n<p>x ]]> y &amp; z</p>\n"))));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(0L, pm->SavePages(PagesFile()));
        Fresh();
        ASSERT_EQ(0L, pm->LoadPages(PagesFile()));
        ASSERT_EQ(2u, PageCount());
        const PageData home = Page(0);
        EXPECT_EQ(PAGE_TYPE_SHOPHOME, home.type);
        EXPECT_EQ(wxT("<p>Welcome</p>"), home.content);
        const PageData tips = Page(1);
        EXPECT_EQ(name, tips.name);
        EXPECT_EQ(wxT("tips"), tips.fileName);
        EXPECT_EQ(wxT("About a&b"), tips.metaDescription);
        EXPECT_EQ(wxT("roses; tulips"), tips.metaKeywords);
        EXPECT_EQ(wxT("<p>x ]]> y &amp; z</p>"), tips.content);  // new lines at both ends go
        int32_t tipsId = -1;
        pages()->GetPageIdByOrder(1, tipsId);
        EXPECT_EQ(id, tipsId);
    }
    // The stored name is the escaped one, as the generator expects.
    KryptoXmlDoc doc;
    KryptoXmlNode* root = Parse(doc, PagesFile());
    wxString stored = TextAt(projectxml::FindChild(root, wxT("pages"))->GetChildren()->GetNext(), wxT("name"));
    EXPECT_EQ(wxNOT_FOUND, stored.Find(wxT("\"")));
    EXPECT_EQ(name, projectxml::UnescapeXmlEntities(stored));
}

TEST_F(CategoryPageFileTest, UnescapingReversesBothStoredForms) {
    const wxString texts[] = {wxT("a;b"), wxT("&amp;"), wxT("&#39;"), wxT("<>\"'\\:/*?&;"), wxT("plain")};
    for (const wxString& text : texts) {
        SCOPED_TRACE(text.utf8_str().data());
        const wxString escaped = EscapeXmlEntities(text);
        EXPECT_EQ(text, projectxml::UnescapeXmlEntities(escaped));
        // As a file comes back when the writer did not escape "&" again.
        wxString once = escaped;
        once.Replace(wxT("&amp;"), wxT("&"));
        EXPECT_EQ(text, projectxml::UnescapeXmlEntities(once));
    }
}

TEST_F(CategoryPageFileTest, ReaderRulesForPages) {
    ASSERT_TRUE(WriteFile(PagesFile(),
                          "<root><pages><page><type>odd</type><id>7</id><name>Odd</name></page>"
                          "<note>skip me</note><page/><page><type>cart</type><id>3</id><name>Cart</name></page>"
                          "<page><name>No id</name></page></pages></root>"));
    ASSERT_EQ(0L, pm->LoadPages(PagesFile()));
    EXPECT_TRUE(Logged(wxT("Pages XML not with proper structure")));
    ASSERT_EQ(3u, PageCount());
    EXPECT_EQ(PAGE_TYPE_STATICPAGE, Page(0).type);
    EXPECT_EQ(PAGE_TYPE_CART, Page(1).type);
    int32_t freshId = -1;
    pages()->GetPageIdByOrder(2, freshId);
    EXPECT_EQ(8, freshId);

    // An empty page order writes "root" and an empty "pages", read as nothing.
    Fresh();
    ASSERT_EQ(0L, pm->SavePages(PagesFile()));
    KryptoXmlDoc doc;
    EXPECT_EQ(std::vector<wxString>{wxT("pages")}, ChildNames(Parse(doc, PagesFile())));
    ASSERT_EQ(0L, pm->LoadPages(PagesFile()));
    EXPECT_EQ(0u, PageCount());

    struct Case {
        const char* content;
        const wchar_t* message;
    };
    const Case cases[] = {{"", L"The root node is NULL"},
                          {"<pages/>", L""},
                          {"<root/>", L"The pages node container is NULL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        ASSERT_TRUE(WriteFile(PagesFile(), c.content));
        ClearLog();
        EXPECT_EQ(long(RESULT_FAILED), pm->LoadPages(PagesFile()));
        EXPECT_TRUE(Logged(c.message));
    }
}

}  // namespace

#include "ModelFixture.h"
#include "model/ProductManager.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"

#include <wx/utils.h>

namespace vostrell {
namespace {

using CategoriesTest = test::ModelFixture;

std::list<int32_t> Ids(std::initializer_list<int32_t> ids) { return std::list<int32_t>(ids); }

TEST_F(CategoriesTest, DefaultNamesFollowTheCounter) {
    wxString name;
    ASSERT_EQ(0L, cm()->GetNextDefaultName(name));
    EXPECT_EQ(wxString("New Category"), name);
    ASSERT_EQ(0L, views().UserAddCategory(name));
    cm()->GetNextDefaultName(name);
    EXPECT_EQ(wxString("New Category 1"), name);
    cm()->SetNextFreeId(17);
    cm()->GetNextDefaultName(name);
    EXPECT_EQ(wxString("New Category 17"), name);
    cm()->Clear();
    cm()->GetNextDefaultName(name);
    EXPECT_EQ(wxString("New Category"), name);
}

TEST_F(CategoriesTest, AddingAnExistingIdChangesNothing) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    const wxArrayString before = UndoTexts();
    EXPECT_EQ(RESULT_BAD_PARAMS, cm()->AddCategory(0, "Hats"));
    wxString label;
    cm()->GetLabel(0, label);
    EXPECT_EQ(wxString("Shoes"), label);
    int32_t next = -1;
    cm()->GetNextFreeId(next);
    EXPECT_EQ(1, next);
    EXPECT_EQ(Ids({0}), Order());
    EXPECT_EQ(before, UndoTexts());
}

TEST_F(CategoriesTest, AddingRollsBackWhenTheProductManagerRefuses) {
    // The product manager already has structures for group 0.
    ASSERT_EQ(0L, CProductManager::GetInstance()->AddCategory(0));
    EXPECT_EQ(RESULT_FAILED, cm()->AddCategory(0, "Shoes"));
    EXPECT_TRUE(Logged(wxT("Fail CProductManager::AddCategory")));
    int32_t count = -1, next = -1;
    cm()->GetNumCategories(count);
    cm()->GetNextFreeId(next);
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, next);
    EXPECT_TRUE(Order().empty());
    EXPECT_FALSE(CanUndo());
    // The next group takes the identifier that was not used.
    CProductManager::GetInstance()->DelCategory(0);
    EXPECT_EQ(0L, views().UserAddCategory("Shoes"));
    EXPECT_EQ(Ids({0}), Order());
}

TEST_F(CategoriesTest, AddedGroupIsUndoneAndRedoneThroughTheViews) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    ASSERT_EQ(0L, views().UserAddCategory("Hats"));
    ASSERT_EQ(0L, cm()->ReArrangeCategories(1, 0));  // Hats first: no undo record
    EXPECT_EQ(Ids({1, 0}), Order());
    ASSERT_EQ(2u, UndoTexts().size());
    EXPECT_EQ(wxString("Delete group \"Hats\""), UndoTexts()[0]);

    views().calls.clear();
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(std::vector<wxString>{"DelCategory(1)"}, views().calls);
    EXPECT_EQ(0u, views().panes.count(1));
    CategoryData category;
    EXPECT_EQ(RESULT_BAD_PARAMS, cm()->GetCategory(1, category));
    EXPECT_EQ(Ids({0}), Order());
    EXPECT_EQ(wxString("Add group \"Hats\""), RedoTexts()[0]);

    ASSERT_EQ(0L, undo()->Redo());
    ASSERT_EQ(0L, cm()->GetCategory(1, category));
    EXPECT_EQ(wxString("Hats"), category.label);
    EXPECT_TRUE(category.labelIsSet);
    EXPECT_EQ(CATEGORY_EXPANDED, category.expandCollapse);
    EXPECT_TRUE(category.upload);
    EXPECT_FALSE(category.selected);
    EXPECT_EQ(Ids({0, 1}), Order());  // back at the end
    ASSERT_EQ(1u, views().panes.count(1));
    EXPECT_EQ(wxString("Hats"), views().panes[1].label);
    // Applying recorded nothing new and left recording on.
    EXPECT_EQ(2u, UndoTexts().size());
    bool recording = false;
    undo()->IsEnabledRegisterActions(recording);
    EXPECT_TRUE(recording);
}

TEST_F(CategoriesTest, DeletedGroupComesBackAtItsPlaceWithItsStateAndGoesAgainOnRedo) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    ASSERT_EQ(0L, views().UserAddCategory("Hats"));
    ASSERT_EQ(0L, views().UserAddCategory("Bags"));
    ASSERT_EQ(0L, cm()->AddSelectedCategory(0));
    ASSERT_EQ(0L, cm()->SetHighLightCategory(0));
    ASSERT_EQ(0L, cm()->SetMetaKeywords(0, "leather"));

    ASSERT_EQ(0L, views().UserDeleteCategory(0));
    EXPECT_EQ(Ids({1, 2}), Order());
    std::set<int32_t> selected;
    cm()->GetCategoriesSelected(selected);
    EXPECT_TRUE(selected.empty());
    int32_t highlighted = -1;
    EXPECT_EQ(RESULT_FAILED, cm()->GetTheHighLightCategory(highlighted));
    EXPECT_EQ(wxString("Add group \"Shoes\""), UndoTexts()[0]);
    EXPECT_EQ(wxString("Erase group \"Shoes\""), [&] {
        undo()->Undo();
        wxString text = RedoTexts()[0];
        return text;
    }());

    // Undone: the pane first, then the model; the group returns where it was,
    // and its pane is put there too.
    EXPECT_EQ(Ids({0, 1, 2}), Order());
    EXPECT_EQ(wxString("PlaceCategory(0,0)"), views().calls.back());
    ASSERT_EQ(1u, views().panes.count(0));
    EXPECT_TRUE(views().panes[0].selected);
    CategoryData category;
    ASSERT_EQ(0L, cm()->GetCategory(0, category));
    EXPECT_EQ(wxString("leather"), category.metaKeywords);
    cm()->GetCategoriesSelected(selected);
    EXPECT_EQ(std::set<int32_t>{0}, selected);

    ASSERT_EQ(0L, undo()->Redo());
    EXPECT_EQ(Ids({1, 2}), Order());
    EXPECT_EQ(0u, views().panes.count(0));
}

TEST_F(CategoriesTest, UndoneDeletionsPutEachGroupBackAtItsPlace) {
    struct Case {
        const char* what;
        std::vector<int32_t> deleted;  // places among the four, each deleted as its own step
        std::list<int32_t> afterDeletion;
    };
    const Case cases[] = {
        {"the first", {0}, {1, 2, 3}},
        {"the second", {1}, {0, 2, 3}},
        {"the last", {3}, {0, 1, 2}},
        {"two neighbours", {1, 2}, {0, 3}},
        {"the last, then the first", {3, 0}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four new groups; the ids of the earlier cases' groups are gone.
        int32_t base = 0;
        cm()->GetNextFreeId(base);
        for (const char* label : {"Shoes", "Hats", "Bags", "Belts"}) ASSERT_EQ(0L, views().UserAddCategory(label));
        auto ids = [&](std::list<int32_t> places) {
            for (int32_t& place : places) place += base;
            return places;
        };
        for (int32_t place : c.deleted) ASSERT_EQ(0L, views().UserDeleteCategory(base + place));
        EXPECT_EQ(ids(c.afterDeletion), Order());
        for (size_t i = 0; i < c.deleted.size(); ++i) ASSERT_EQ(0L, undo()->Undo());
        EXPECT_EQ(ids({0, 1, 2, 3}), Order());
        for (size_t i = 0; i < c.deleted.size(); ++i) ASSERT_EQ(0L, undo()->Redo());
        EXPECT_EQ(ids(c.afterDeletion), Order());
        for (int32_t id : Order()) ASSERT_EQ(0L, views().UserDeleteCategory(id));
    }
}

TEST_F(CategoriesTest, RenamingToTheSameLabelRecordsNothing) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    frame.calls.clear();
    EXPECT_EQ(0L, views().UserRenameCategory(0, "Shoes"));
    EXPECT_EQ(1u, UndoTexts().size());
    EXPECT_EQ(0, frame.Count("OnActionRegistered"));
    EXPECT_EQ(0L, views().UserRenameCategory(0, "shoes"));
    EXPECT_EQ(2u, UndoTexts().size());
    EXPECT_EQ(wxString("Change label group \"shoes\" to \"Shoes\""), UndoTexts()[0]);
    EXPECT_EQ(1, frame.Count("OnActionRegistered"));
}

TEST_F(CategoriesTest, NamingTheEmptyGroupAndUndoingIt) {
    // The blank group of a loaded project.
    CategoryData blank;
    ASSERT_EQ(0L, cm()->OnLoadCategory(0, blank));
    views().OnLoadCategory(0, blank, 0);
    views().calls.clear();
    int32_t size = -1;
    cm()->GetEmptyCategorySize(size);
    ASSERT_EQ(1, size);

    ASSERT_EQ(0L, views().UserRenameCategory(0, "Shoes"));
    cm()->GetEmptyCategorySize(size);
    EXPECT_EQ(0, size);
    EXPECT_EQ(wxString("Change label group \"Shoes\" to \"\""), UndoTexts()[0]);

    ASSERT_EQ(0L, undo()->Undo());
    CategoryData category;
    cm()->GetCategory(0, category);
    EXPECT_FALSE(category.labelIsSet);
    EXPECT_TRUE(category.label.empty());
    EXPECT_TRUE(views().panes[0].label.empty());
    EXPECT_EQ(std::vector<wxString>{"ChangeLabelCategory(0,)"}, views().calls);
    // It stays out of the empty set.
    bool empty = true;
    cm()->IsEmptyCategory(0, empty);
    EXPECT_FALSE(empty);

    ASSERT_EQ(0L, undo()->Redo());
    cm()->GetCategory(0, category);
    EXPECT_TRUE(category.labelIsSet);
    EXPECT_EQ(wxString("Shoes"), category.label);
    EXPECT_EQ(wxString("Shoes"), views().panes[0].label);
}

TEST_F(CategoriesTest, UndoAndRedoOfAnExpandRecordEachFlipThePane) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    ASSERT_EQ(0L, views().UserToggleCategory(0));  // collapsed by the owner
    int32_t state = -1;
    cm()->GetExpandCollapse(0, state);
    EXPECT_EQ(CATEGORY_COLLAPSED, state);
    EXPECT_EQ(wxString("Expand group \"Shoes\""), UndoTexts()[0]);
    EXPECT_EQ(2u, UndoTexts().size());

    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_TRUE(views().panes[0].expanded);
    cm()->GetExpandCollapse(0, state);
    EXPECT_EQ(CATEGORY_EXPANDED, state);
    ASSERT_EQ(0L, undo()->Redo());
    EXPECT_FALSE(views().panes[0].expanded);
    cm()->GetExpandCollapse(0, state);
    EXPECT_EQ(CATEGORY_COLLAPSED, state);
    // The pane's own report while applying was not recorded.
    EXPECT_EQ(2u, UndoTexts().size());
    EXPECT_FALSE(CanRedo());

    // The record does not keep the direction: undo flips whatever the state.
    views().panes[0].expanded = true;
    cm()->SetExpandCollapse(0, CATEGORY_EXPANDED);  // a record of its own
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_FALSE(views().panes[0].expanded);
}

TEST_F(CategoriesTest, HighlightUndoKeepsPaneAndModelTogether) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    ASSERT_EQ(0L, views().UserAddCategory("Hats"));
    views().HighLightCat(0, true);
    ASSERT_EQ(0L, cm()->SetHighLightCategory(0));

    // A click on Hats moves the highlight, as one step.
    ASSERT_EQ(0L, cm()->SelectCategoryBeginActions(1));
    views().HighLightCat(0, false);
    cm()->DelHighLightCategory();
    views().HighLightCat(1, true);
    cm()->SetHighLightCategory(1);
    ASSERT_EQ(0L, cm()->SelectCategoryEndActions());
    EXPECT_EQ(wxString("Deselect group \"Hats\""), UndoTexts()[0]);

    ASSERT_EQ(0L, undo()->Undo());
    int32_t highlighted = -1;
    ASSERT_EQ(0L, cm()->GetTheHighLightCategory(highlighted));
    EXPECT_EQ(0, highlighted);
    EXPECT_TRUE(views().panes[0].highlighted);
    EXPECT_FALSE(views().panes[1].highlighted);

    ASSERT_EQ(0L, undo()->Redo());
    ASSERT_EQ(0L, cm()->GetTheHighLightCategory(highlighted));
    EXPECT_EQ(1, highlighted);
    EXPECT_FALSE(views().panes[0].highlighted);
    EXPECT_TRUE(views().panes[1].highlighted);

    // Undoing the first highlight leaves nothing highlighted.
    ASSERT_EQ(0L, undo()->Undo());
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(RESULT_FAILED, cm()->GetTheHighLightCategory(highlighted));
    EXPECT_FALSE(views().panes[0].highlighted);
}

TEST_F(CategoriesTest, HighlightOfAnAbsentGroupIsKeptButNotRecorded) {
    ASSERT_EQ(0L, cm()->SetHighLightCategory(42));
    int32_t highlighted = -1;
    ASSERT_EQ(0L, cm()->GetTheHighLightCategory(highlighted));
    EXPECT_EQ(42, highlighted);
    EXPECT_FALSE(CanUndo());
    ASSERT_EQ(0L, cm()->DelHighLightCategory());
    EXPECT_FALSE(CanUndo());
}

TEST_F(CategoriesTest, SelectionRules) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    ASSERT_EQ(0L, views().UserAddCategory("Hats"));
    ASSERT_EQ(0L, cm()->AddSelectedCategory(0));
    const size_t actions = UndoTexts().size();
    EXPECT_EQ(RESULT_BAD_PARAMS, cm()->AddSelectedCategory(0));
    EXPECT_EQ(RESULT_BAD_PARAMS, cm()->AddSelectedCategory(9));
    EXPECT_EQ(RESULT_BAD_PARAMS, cm()->EraseSelectedCategory(1));
    EXPECT_EQ(actions, UndoTexts().size());
    int32_t id = -1;
    ASSERT_EQ(0L, cm()->GetTheSelectedCategory(id));
    EXPECT_EQ(0, id);
    ASSERT_EQ(0L, cm()->AddSelectedCategory(1));
    EXPECT_EQ(RESULT_FAILED, cm()->GetTheSelectedCategory(id));
    CategoryData category;
    cm()->GetCategory(1, category);
    EXPECT_TRUE(category.selected);

    // Undo of a selection goes through the pane.
    views().calls.clear();
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(std::vector<wxString>{"UnSelectCategory(1)"}, views().calls);
    cm()->GetCategory(1, category);
    EXPECT_FALSE(category.selected);
    ASSERT_EQ(0L, undo()->Redo());
    cm()->GetCategory(1, category);
    EXPECT_TRUE(category.selected);
}

TEST_F(CategoriesTest, CheckLabelIgnoresTheGroupItselfAndUnnamedGroups) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    CategoryData blank;
    blank.label = "Hats";  // a label that is not set counts for nothing
    ASSERT_EQ(0L, cm()->OnLoadCategory(1, blank));
    struct Case {
        int32_t id;
        const char* label;
        bool free;
    };
    const Case cases[] = {{0, "Shoes", true}, {1, "Shoes", false}, {5, "Shoes", false},
                          {1, "shoes", true}, {0, "Hats", true},   {5, "Shoes ", true}};
    for (const Case& c : cases) {
        bool free = !c.free;
        ASSERT_EQ(0L, cm()->CheckLabel(c.id, c.label, free));
        EXPECT_EQ(c.free, free) << c.id << " " << c.label;
    }
}

TEST_F(CategoriesTest, ReArrangingMovesOnePlaceAndKeepsEveryIdOnce) {
    for (const char* label : {"A", "B", "C"}) ASSERT_EQ(0L, views().UserAddCategory(label));
    struct Case {
        int32_t id;
        int32_t direction;
        std::list<int32_t> order;
    };
    const Case cases[] = {
        {0, 0, {0, 1, 2}},  // the first does not move earlier
        {0, 1, {1, 0, 2}},  {0, 1, {1, 2, 0}},
        {0, 1, {1, 2, 0}},  // the last does not move later
        {2, 0, {2, 1, 0}},  {1, 7, {2, 1, 0}},  // unknown direction
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0L, cm()->ReArrangeCategories(c.id, c.direction));
        EXPECT_EQ(c.order, Order()) << c.id << " " << c.direction;
    }
    int32_t position = -1;
    ASSERT_EQ(0L, cm()->GetCategoryPosition(0, position));
    EXPECT_EQ(2, position);
    EXPECT_EQ(RESULT_BAD_PARAMS, cm()->ReArrangeCategories(9, 1));
    EXPECT_EQ(RESULT_BAD_PARAMS, cm()->GetCategoryPosition(9, position));
}

TEST_F(CategoriesTest, ApplyingPutsBackTheRecordingStateItFound) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    CCMExpandUndoRedoInfo record(0);
    undo()->EnableRegisterActions(false);  // as while a project loads
    EXPECT_EQ(0L, cm()->UndoAction(&record));
    bool recording = true;
    undo()->IsEnabledRegisterActions(recording);
    EXPECT_FALSE(recording);
    EXPECT_FALSE(views().panes[0].expanded);

    undo()->EnableRegisterActions(true);
    EXPECT_EQ(0L, cm()->RedoAction(&record));
    undo()->IsEnabledRegisterActions(recording);
    EXPECT_TRUE(recording);
    EXPECT_EQ(1u, UndoTexts().size());  // the pane's report was not recorded
}

TEST_F(CategoriesTest, OperationsBeforeInitAreRefused) {
    delete CUndoRedoManager::GetInstance();
    delete CCategoriesManager::GetInstance();
    CCategoriesManager* fresh = CCategoriesManager::GetInstance();
    CCMExpandUndoRedoInfo record(0);
    int32_t id = 0;
    wxString name;
    EXPECT_EQ(RESULT_NOT_INITIALIZED, fresh->UndoAction(&record));
    EXPECT_EQ(RESULT_NOT_INITIALIZED, fresh->RedoAction(&record));
    EXPECT_EQ(RESULT_NOT_INITIALIZED, fresh->AddCategory(0, "Shoes"));
    EXPECT_EQ(RESULT_NOT_INITIALIZED, fresh->GetNextFreeId(id));
    EXPECT_EQ(RESULT_NOT_INITIALIZED, fresh->GetNextDefaultName(name));
    EXPECT_TRUE(views().calls.empty());
    EXPECT_EQ(0L, fresh->Clear());
}

TEST_F(CategoriesTest, DeletingTheOnlyEmptyGroupKeepsTheEmptyRule) {
    CategoryData blank;
    ASSERT_EQ(0L, cm()->OnLoadCategory(0, blank));
    ASSERT_EQ(0L, cm()->OnLoadCategory(1, blank));
    EXPECT_EQ(RESULT_FAILED, cm()->DelEmptyCategory(0));  // one is still left
    EXPECT_EQ(0L, cm()->DelEmptyCategory(1));
    EXPECT_EQ(RESULT_BAD_PARAMS, cm()->DelEmptyCategory(1));
}

TEST_F(CategoriesTest, SetFlagsNamesTheFirstGroupOfANewShop) {
    EXPECT_EQ(RESULT_BAD_PARAMS, cm()->SetFlags());
    CategoryData blank;
    blank.expandCollapse = CATEGORY_COLLAPSED;
    blank.selected = true;
    ASSERT_EQ(0L, cm()->OnLoadCategory(0, blank));
    ASSERT_EQ(0L, cm()->SetFlags());
    CategoryData category;
    cm()->GetCategory(0, category);
    EXPECT_TRUE(category.labelIsSet);
    EXPECT_EQ(CATEGORY_EXPANDED, category.expandCollapse);
    EXPECT_FALSE(category.selected);
    int32_t size = -1;
    cm()->GetEmptyCategorySize(size);
    EXPECT_EQ(0, size);
}

TEST_F(CategoriesTest, ConvertedProjectGetsABlankGroupOnlyWhenProductsAreAutogenerated) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    ASSERT_EQ(0L, cm()->ConvertCategoriesProject(false));
    EXPECT_EQ(0, frame.Count("AddDefaultCategory"));
    ASSERT_EQ(0L, cm()->ConvertCategoriesProject(true));
    EXPECT_EQ(1, frame.Count("AddDefaultCategory"));
    wxString label;
    ASSERT_EQ(0L, cm()->GetLabel(1, label));
    EXPECT_EQ(wxString("New Category 1"), label);

    // With an empty group already there nothing is added.
    CategoryData blank;
    ASSERT_EQ(0L, cm()->OnLoadCategory(5, blank));
    ASSERT_EQ(0L, cm()->ConvertCategoriesProject(true));
    EXPECT_EQ(1, frame.Count("AddDefaultCategory"));
}

TEST_F(CategoriesTest, ConversionReadsTheAutogenerationSetting) {
    test::TempDir settingsHome;
    wxString oldHome;
    const bool hadHome = wxGetEnv(wxT("XDG_CONFIG_HOME"), &oldHome);
    wxSetEnv(wxT("XDG_CONFIG_HOME"), settingsHome.Path());
    ConfigVLO* config = ConfigVLO::GetInstance();
    ASSERT_TRUE(config->Init());

    ASSERT_EQ(0L, cm()->ConvertCategoriesProject());  // off in a new settings file
    EXPECT_EQ(0, frame.Count("AddDefaultCategory"));
    bool autogeneration = false, loadLast = false, autoSave = false;
    int millis = 0;
    wxString skin, language;
    ASSERT_TRUE(config->GetGeneralSettings(autogeneration, loadLast, autoSave, millis, skin, language));
    ASSERT_TRUE(config->SetGeneralSettings(true, loadLast, autoSave, millis, skin, language));
    ASSERT_EQ(0L, cm()->ConvertCategoriesProject());
    EXPECT_EQ(1, frame.Count("AddDefaultCategory"));
    int32_t count = 0;
    cm()->GetNumCategories(count);
    EXPECT_EQ(1, count);

    ConfigVLO::DestroyInstance();
    CDataBaseManager::DestroyInstance();
    if (hadHome)
        wxSetEnv(wxT("XDG_CONFIG_HOME"), oldHome);
    else
        wxUnsetEnv(wxT("XDG_CONFIG_HOME"));
}

TEST_F(CategoriesTest, ClickDescriptionsNameWhatWasSelectedBefore) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    ASSERT_EQ(0L, views().UserAddCategory("Hats"));
    ASSERT_EQ(0L, cm()->SelectCategoryBeginActions(1));
    cm()->AddSelectedCategory(1);
    ASSERT_EQ(0L, cm()->SelectCategoryEndActions());
    EXPECT_EQ(wxString("Deselect group \"Hats\""), UndoTexts()[0]);
    EXPECT_EQ(3u, UndoTexts().size());

    ASSERT_EQ(0L, cm()->SelectCategoryBeginActions(0));
    cm()->EraseSelectedCategory(1);
    cm()->AddSelectedCategory(0);
    ASSERT_EQ(0L, cm()->SelectCategoryEndActions());
    EXPECT_EQ(wxString("Select group \"Hats\""), UndoTexts()[0]);
    ASSERT_EQ(0L, undo()->Undo());
    RedoTexts();
    EXPECT_EQ(wxString("Select group \"Shoes\""), RedoTexts()[0]);
    std::set<int32_t> selected;
    cm()->GetCategoriesSelected(selected);
    EXPECT_EQ(std::set<int32_t>{1}, selected);
}

TEST_F(CategoriesTest, HistoryKeepsTheLastThirtyRenames) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    for (int i = 1; i <= 31; ++i)
        ASSERT_EQ(0L, views().UserRenameCategory(0, wxString::Format("Name %d", i)));
    const wxArrayString texts = UndoTexts();
    ASSERT_EQ(30u, texts.size());
    EXPECT_EQ(wxString("Change label group \"Name 31\" to \"Name 30\""), texts[0]);
    EXPECT_EQ(wxString("Change label group \"Name 2\" to \"Name 1\""), texts[29]);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(RESULT_FAILED, undo()->Undo());
    wxString label;
    cm()->GetLabel(0, label);
    EXPECT_EQ(wxString("Name 1"), label);
    EXPECT_EQ(wxString("Name 1"), views().panes[0].label);
}

}  // namespace
}  // namespace vostrell

namespace vostrell {
namespace {

class CategoriesWithProductsTest : public test::ModelFixture {
protected:
    static CProductManager* pm() { return CProductManager::GetInstance(); }
    // A product as the group pane adds it.
    void AddProduct(int32_t categoryId, const wxString& title) {
        int32_t id = -1;
        ASSERT_EQ(0L, pm()->GetNextFreeId(id));
        ProductData product;
        product.id = id;
        product.mainHeader = title;
        product.mainHeaderIsSet = true;
        product.status = PRODUCT_STATUS_POPULATED;
        ASSERT_EQ(0L, pm()->AddProduct(categoryId, id, product));
    }
};

TEST_F(CategoriesWithProductsTest, DeletingAGroupWithProductsUndoesAsOneStep) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    ASSERT_EQ(0L, views().UserAddCategory("Hats"));
    for (const char* title : {"Boot", "Sandal", "Clog"}) AddProduct(0, title);
    const size_t before = UndoTexts().size();  // two groups and three products
    ASSERT_EQ(5u, before);

    ASSERT_EQ(0L, views().UserDeleteCategory(0));
    int32_t count = -1;
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetNumProducts(0, count));
    // The three product deletions and the group's deletion are one action,
    // shown with the group's texts.
    const wxArrayString texts = UndoTexts();
    ASSERT_EQ(before + 1, texts.size());
    EXPECT_EQ(wxString("Add group \"Shoes\""), texts[0]);
    EXPECT_EQ(wxString("Delete product \"Clog\""), texts[1]);

    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(Ids({0, 1}), Order());  // back at its place
    EXPECT_EQ(1u, views().panes.count(0));
    EXPECT_EQ(3, views().panes[0].productCount);
    EXPECT_EQ(0L, pm()->GetNumProducts(0, count));  // the group's product lists are back
    EXPECT_EQ(wxString("Delete product \"Clog\""), UndoTexts()[0]);
    EXPECT_EQ(wxString("Erase group \"Shoes\""), RedoTexts()[0]);

    ASSERT_EQ(0L, undo()->Redo());
    EXPECT_EQ(Ids({1}), Order());
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetNumProducts(0, count));
    EXPECT_FALSE(CanRedo());
}

TEST_F(CategoriesWithProductsTest, ClickUndoTextNamesTheOneSelectedProduct) {
    ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
    ASSERT_EQ(0L, views().UserAddCategory("Hats"));
    AddProduct(0, "Boot");
    ASSERT_EQ(0L, pm()->AddSelectedProduct(0, 0));
    ASSERT_EQ(0L, cm()->SelectCategoryBeginActions(1));
    cm()->AddSelectedCategory(1);
    ASSERT_EQ(0L, cm()->SelectCategoryEndActions());
    EXPECT_EQ(wxString("Select product 0"), UndoTexts()[0]);
    EXPECT_EQ(wxString("Select group \"Hats\""), [&] {
        undo()->Undo();
        return RedoTexts()[0];
    }());
}

class CoreProductPanelsTest : public CategoriesWithProductsTest {
protected:
    void SetUp() override {
        CategoriesWithProductsTest::SetUp();
        ASSERT_EQ(0L, views().UserAddCategory("Shoes"));
        ASSERT_EQ(0L, views().UserAddCategory("Hats"));
        AddProduct(0, "Boot");
        AddProduct(0, "Sandal");
        AddProduct(1, "Cap");
        frame.calls.clear();
    }
    static CCore* core() { return CCore::GetInstance(); }
};

TEST_F(CoreProductPanelsTest, PropertiesFollowTheNumberOfSelectedProducts) {
    ASSERT_EQ(0L, core()->SetProductProperties());
    EXPECT_TRUE(frame.lastNone);
    EXPECT_FALSE(frame.lastSeveral);
    EXPECT_EQ(-1, frame.lastProperties.id);

    ASSERT_EQ(0L, pm()->AddSelectedProduct(0, 1));
    ASSERT_EQ(0L, core()->SetProductProperties());
    EXPECT_FALSE(frame.lastNone);
    EXPECT_FALSE(frame.lastSeveral);
    EXPECT_EQ(wxString("Sandal"), frame.lastProperties.mainHeader);

    ASSERT_EQ(0L, pm()->AddSelectedProduct(0, 0));
    ASSERT_EQ(0L, pm()->AddSelectedProduct(1, 2));
    frame.calls.clear();
    ASSERT_EQ(0L, core()->SetProductProperties());
    EXPECT_EQ(std::vector<wxString>{"SetProductProperties(-1,1,0)"}, frame.calls);
    EXPECT_TRUE(frame.lastProperties.mainHeader.empty());

    // A frame that refuses is reported.
    frame.answer = false;
    EXPECT_EQ(RESULT_FAILED, core()->SetProductProperties());
    EXPECT_TRUE(Logged(wxT("CCore::SetProductProperties -> Calling to the method m_pInterface::SetProductProperties")));
}

TEST_F(CoreProductPanelsTest, DetailShowsOnlyTheOneSelectedProduct) {
    ASSERT_EQ(0L, core()->SetProductDetail());
    EXPECT_EQ(0, frame.Count("ShowProductDetail"));

    ASSERT_EQ(0L, pm()->AddSelectedProduct(1, 2));
    frame.calls.clear();
    ASSERT_EQ(0L, core()->SetProductDetail());
    EXPECT_EQ(std::vector<wxString>{"ShowProductDetail(1,2)"}, frame.calls);

    ASSERT_EQ(0L, pm()->AddSelectedProduct(0, 0));
    frame.calls.clear();
    ASSERT_EQ(0L, core()->SetProductDetail());
    EXPECT_TRUE(frame.calls.empty());
}

}  // namespace
}  // namespace vostrell

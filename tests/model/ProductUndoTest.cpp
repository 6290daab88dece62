#include "ItemListFixture.h"
#include "foundation/UndoRedoManager.h"

#include <wx/file.h>

#include <functional>

namespace vostrell {
namespace {

using test::ItemListFixture;

class ProductUndoTest : public ItemListFixture {
protected:
    void Delete(int32_t groupId, int32_t productId) {
        ICategoryPane* pane = window.items.GetCategory(groupId);
        ASSERT_NE(nullptr, pane);
        ASSERT_EQ(0L, pane->DelProduct(productId));
    }
    bool Recording() {
        bool on = false;
        undo()->IsEnabledRegisterActions(on);
        return on;
    }
    int32_t Current() { return ProductManagerTestPeer::CurrentProduct(pm()); }
};

// --- Adding and deleting ----------------------------------------------------------------

TEST_F(ProductUndoTest, UndoOfADeleteRestoresTheProductAtItsShownPosition) {
    const int32_t g = AddPane("Shirts");
    const std::vector<int32_t> ids = AddAll(g, {"W", "X", "Y", "Z"});
    ForgetHistory();

    Delete(g, ids[1]);
    ASSERT_EQ(Ids({ids[0], ids[2], ids[3]}), OrderOf(g));
    window.calls.clear();

    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(Ids({ids[0], ids[1], ids[2], ids[3]}), OrderOf(g));
    // The pane makes the thumbnail at position 1 and lays out X, Y and Z.
    const std::vector<wxString> shown = {
        wxString::Format("OnLoadProduct(%d,%d,1,1,3)", g, ids[1]), "SetUpInterface()",
        "SetUpArrows()"};
    EXPECT_EQ(shown, window.calls);
    EXPECT_EQ("X", Stored(g, ids[1]).mainHeader);
    int32_t shownAmount = 0;
    pm()->GetShowedProductAmount(g, shownAmount);
    EXPECT_EQ(4, shownAmount);

    // Redo deletes it again through the pane.
    window.items.calls.clear();
    ASSERT_EQ(0L, undo()->Redo());
    EXPECT_EQ(Ids({ids[0], ids[2], ids[3]}), OrderOf(g));
    EXPECT_EQ(std::vector<wxString>{wxString::Format("DelProduct(%d,%d)", g, ids[1])},
              window.items.calls);
}

TEST_F(ProductUndoTest, APositionCountsOnlyTheProductsTheSearchShows) {
    const int32_t g = AddPane("Shirts");
    const std::vector<int32_t> ids = AddAll(g, {"W", "X", "Y", "Z"});
    ASSERT_EQ(0L, pm()->SetShow(g, ids[0], false));
    ForgetHistory();

    Delete(g, ids[2]);  // Y: shown position 1
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(Ids({ids[0], ids[1], ids[2], ids[3]}), OrderOf(g));
    // Y and Z are laid out again, the hidden W is not.
    EXPECT_EQ(1, window.Count(wxString::Format("OnLoadProduct(%d,%d,1,1,2)", g, ids[2])));

    // A restore beyond the shown products (more were hidden since) goes last.
    Delete(g, ids[3]);  // shown position 2
    ASSERT_EQ(0L, pm()->SetShow(g, ids[1], false));
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(ids[3], OrderOf(g).back());
}

TEST_F(ProductUndoTest, ARestoredProductTakesBackItsSelectionOrItsBlankPlace) {
    const int32_t g = AddPane("Shirts");
    const int32_t active = AddCommitted(g, "Active", 0, PRODUCT_STATUS_ACTIVE);
    int32_t blank = -1;
    ASSERT_EQ(0L, window.items.AddProduct(g, blank));
    ForgetHistory();

    Delete(g, active);
    Delete(g, blank);
    int32_t empty = -1, selected = -1;
    pm()->GetEmptyProductSize(g, empty);
    pm()->GetNumSelectedProducts(selected);
    ASSERT_EQ(0, empty);
    ASSERT_EQ(0, selected);

    ASSERT_EQ(0L, undo()->Undo());
    pm()->GetEmptyProductSize(g, empty);
    EXPECT_EQ(1, empty);
    ASSERT_EQ(0L, undo()->Undo());
    pm()->GetNumSelectedProducts(selected);
    EXPECT_EQ(1, selected);
    EXPECT_EQ(active, Current());
    // Restoring records nothing of its own.
    EXPECT_EQ(2, int(RedoTexts().size()));
    EXPECT_FALSE(CanUndo());
}

TEST_F(ProductUndoTest, AnAdditionIsUndoneThroughThePaneAndRedoneAtTheEnd) {
    const int32_t g = AddPane("Shirts");
    const std::vector<int32_t> ids = AddAll(g, {"A", "B"});
    ForgetHistory();
    const int32_t added = AddCommitted(g, "New");

    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(Ids({ids[0], ids[1]}), OrderOf(g));
    EXPECT_EQ(std::vector<wxString>{wxString::Format("DelProduct(%d,%d)", g, added)},
              window.items.calls);
    EXPECT_EQ(1, window.Count("SetUpInterface"));
    EXPECT_EQ(1, window.Count("SetUpArrows"));

    // The pane makes the thumbnail first, at the end of the group.
    window.calls.clear();
    ASSERT_EQ(0L, undo()->Redo());
    EXPECT_EQ(Ids({ids[0], ids[1], added}), OrderOf(g));
    EXPECT_EQ(wxString::Format("OnLoadProduct(%d,%d,1,-1,0)", g, added), window.calls.front());
    EXPECT_EQ("New", Stored(g, added).mainHeader);
}

TEST_F(ProductUndoTest, UndoOfAGroupDeletionBringsBackItsProductsInTheirOrder) {
    const int32_t g = AddPane("Shirts");
    const std::vector<int32_t> ids = AddAll(g, {"A", "B", "C"});
    ASSERT_EQ(0L, pm()->SetShow(g, ids[1], false));  // the search hides B
    ForgetHistory();

    ASSERT_EQ(0L, window.items.UserDeleteCategory(g));
    ASSERT_EQ(1, ActionCount());
    ASSERT_EQ(0L, undo()->Undo());
    // The group comes back (last in the group order) and then its products.
    EXPECT_EQ(Ids({ids[0], ids[1], ids[2]}), OrderOf(g));
    ASSERT_EQ(0L, undo()->Redo());
    int32_t count = -1;
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->GetNumProducts(g, count));
}

// --- Typed edits ----------------------------------------------------------------------------

TEST_F(ProductUndoTest, OneUndoStepPerFocusLoss) {
    const int32_t g = AddPane("Shirts");
    const int32_t p = AddCommitted(g, "Old");
    ASSERT_EQ(0L, pm()->AddSelectedProduct(g, p));  // the current product
    ForgetHistory();

    for (const char* typed : {"N", "Ne", "New"})
        ASSERT_EQ(0L, pm()->SetMainHeader(g, p, typed, EDIT_FROM_LIST));
    EXPECT_FALSE(CanUndo());
    ASSERT_EQ(0L, pm()->MainHeaderLostFocus(g, p));
    EXPECT_EQ(1, ActionCount());
    EXPECT_EQ("Change main header product \"New\" to \"Old\"", NewestUndoText());
    EXPECT_EQ("Change main header product \"Old\" to \"New\"", NewestRedoText());
    // Leaving the field again without typing records nothing.
    ASSERT_EQ(0L, pm()->MainHeaderLostFocus(g, p));
    EXPECT_EQ(1, ActionCount());

    window.calls.clear();
    ASSERT_EQ(0L, undo()->Undo());
    const ProductData undone = Stored(g, p);
    EXPECT_EQ("Old", undone.mainHeader);
    EXPECT_EQ("Old", undone.committedMainHeader);
    const std::vector<wxString> shown = {
        wxString::Format("SetMainHeaderProductList(%d,%d,Old)", g, p),
        wxString::Format("SetMainHeaderProductDetail(%d,%d,Old)", g, p), "SetTitleField(Old)",
        "RefreshTitleRemaining()"};
    EXPECT_EQ(shown, window.calls);
    // The undone title is committed: leaving the field records nothing.
    ASSERT_EQ(0L, pm()->MainHeaderLostFocus(g, p));
    EXPECT_TRUE(CanRedo());

    ASSERT_EQ(0L, undo()->Redo());
    EXPECT_EQ("New", Stored(g, p).mainHeader);
}

TEST_F(ProductUndoTest, TypedBackToTheCommittedValueRecordsNothing) {
    const int32_t g = AddPane("Shirts");
    const int32_t p = AddCommitted(g, "Old", 500);
    ForgetHistory();
    pm()->SetSecondaryHeader(g, p, "Soft", EDIT_FROM_DETAIL);
    pm()->SetSecondaryHeader(g, p, "", EDIT_FROM_DETAIL);
    pm()->SetPrice(g, p, 700, EDIT_FROM_LIST);
    pm()->SetPrice(g, p, 500, EDIT_FROM_LIST);
    ASSERT_EQ(0L, pm()->SecondaryHeaderLostFocus(g, p));
    ASSERT_EQ(0L, pm()->PriceLostFocus(g, p));
    EXPECT_FALSE(CanUndo());
}

TEST_F(ProductUndoTest, APriceStepNamesTheCurrentTitleAndBothAmounts) {
    const int32_t g = AddPane("Shirts");
    const int32_t p = AddCommitted(g, "Shirt", 1999);
    ProductData* stored = const_cast<ProductData*>(ProductManagerTestPeer::Stored(pm(), g, p));
    stored->discount = 1000;
    stored->applyAsPercent = true;
    ASSERT_EQ(0L, pm()->AddSelectedProduct(g, p));
    ForgetHistory();

    ASSERT_EQ(0L, pm()->SetPrice(g, p, 2500, EDIT_FROM_LIST));
    ASSERT_EQ(0L, pm()->SetMainHeader(g, p, "Blue Shirt", EDIT_FROM_LIST));
    ASSERT_EQ(0L, pm()->PriceLostFocus(g, p));
    EXPECT_EQ("Change price product \"Blue Shirt\" to 19.99", NewestUndoText());
    EXPECT_EQ("Change price product \"Blue Shirt\" to 25.00", NewestRedoText());

    window.calls.clear();
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(1999, Stored(g, p).price);
    EXPECT_EQ(1799, Stored(g, p).yourPrice);
    EXPECT_EQ(1999, Stored(g, p).committedPrice);
    const std::vector<wxString> shown = {
        wxString::Format("SetPriceProductList(%d,%d,19.99,1)", g, p),
        wxString::Format("SetYourPriceProductList(%d,%d,17.99,1)", g, p),
        wxString::Format("SetPriceProductDetail(%d,%d,19.99,1)", g, p),
        wxString::Format("SetYourPriceProductDetail(%d,%d,17.99,1)", g, p),
        "SetPropertiesPriceField(19.99)", "SetPropertiesYourPriceField(17.99)"};
    EXPECT_EQ(shown, window.calls);
}

TEST_F(ProductUndoTest, TheShortDescriptionStepAndItsUndo) {
    const int32_t g = AddPane("Shirts");
    const int32_t p = AddCommitted(g, "Shirt");
    ForgetHistory();
    ASSERT_EQ(0L, pm()->SetSecondaryHeader(g, p, "Soft cotton", EDIT_FROM_LIST));
    ASSERT_EQ(0L, pm()->SecondaryHeaderLostFocus(g, p));
    // Named by the product's title, with the value the field holds after
    // the step.
    EXPECT_EQ("Change the short description of product \"Shirt\" to \"\"", NewestUndoText());
    EXPECT_EQ("Change the short description of product \"Shirt\" to \"Soft cotton\"", NewestRedoText());

    window.calls.clear();
    ASSERT_EQ(0L, undo()->Undo());
    const ProductData undone = Stored(g, p);
    EXPECT_TRUE(undone.secondaryHeader.empty());
    EXPECT_FALSE(undone.secondaryHeaderIsSet);
    // Not the current product: the properties panel is left alone.
    EXPECT_EQ(0, window.Count("SetShortDescriptionField"));
    EXPECT_EQ(1, window.Count("SetSecondaryHeaderProductList"));
    ASSERT_EQ(0L, undo()->Redo());
    EXPECT_TRUE(Stored(g, p).secondaryHeaderIsSet);
}

// --- Descriptions of every kind -----------------------------------------------------------------

TEST_F(ProductUndoTest, EachKindIsDescribedWithItsTexts) {
    struct Case {
        const char* what;
        std::function<void(int32_t g, int32_t p)> act;
        const char* undoText;
        const char* redoText;
    };
    const Case cases[] = {
        {"add", [this](int32_t g, int32_t) { AddCommitted(g, "Cap"); },
         "Delete product \"Cap\"", "Add product \"Cap\""},
        {"delete", [this](int32_t g, int32_t p) { Delete(g, p); }, "Add product \"Shirt\"",
         "Delete product \"Shirt\""},
        {"select", [](int32_t g, int32_t p) { pm()->AddSelectedProduct(g, p); },
         "Deselect product \"Shirt\"", "Select product \"Shirt\""},
        {"deselect",
         [](int32_t g, int32_t p) {
             pm()->AddSelectedProduct(g, p);
             pm()->ClearSelectedProducts(g);
         },
         "Select product \"Shirt\"", "Deselect all products"},
        {"title",
         [](int32_t g, int32_t p) {
             pm()->SetMainHeader(g, p, "Tee", EDIT_FROM_DETAIL);
             pm()->MainHeaderLostFocus(g, p);
         },
         "Change main header product \"Tee\" to \"Shirt\"",
         "Change main header product \"Shirt\" to \"Tee\""},
        {"price",
         [](int32_t g, int32_t p) {
             pm()->SetPrice(g, p, 350, EDIT_FROM_DETAIL);
             pm()->PriceLostFocus(g, p);
         },
         "Change price product \"Shirt\" to 0.00", "Change price product \"Shirt\" to 3.50"},
        {"picture",
         [](int32_t g, int32_t p) {
             pm()->SetOriginalImage(g, p, "/pictures/a.png", wxImage(4, 4), 3, 0);
         },
         "Change image 3 Of product \"Shirt\"", "Change image 3 Of product \"Shirt\""},
        {"move",
         [](int32_t g, int32_t p) {
             int32_t first = 0;
             std::vector<int32_t> ids;
             pm()->ReArrangeProducts(wxPoint(10, 400), g, p, 4, first, ids);
         },
         "Change position of product \"Shirt\"", "Change position of product \"Shirt\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t g = AddPane(c.what);
        const int32_t p = AddCommitted(g, "Shirt");
        AddCommitted(g, "Other");
        ForgetHistory();
        c.act(g, p);
        EXPECT_EQ(c.undoText, NewestUndoText());
        EXPECT_EQ(c.redoText, NewestRedoText());
        pm()->ClearSelectedProducts(g);
    }
}

// --- Selection -------------------------------------------------------------------------------------

TEST_F(ProductUndoTest, UndoingASelectionDeselectsEveryGroup) {
    const int32_t g1 = AddPane("Shirts");
    const int32_t g2 = AddPane("Caps");
    const int32_t a = AddCommitted(g1, "A");
    const int32_t b = AddCommitted(g2, "B");
    ForgetHistory();
    ASSERT_EQ(0L, pm()->AddSelectedProduct(g1, a));
    ASSERT_EQ(0L, pm()->AddSelectedProduct(g2, b));

    ASSERT_EQ(0L, undo()->Undo());
    int32_t selected = -1;
    pm()->GetNumSelectedProducts(selected);
    EXPECT_EQ(0, selected);
    EXPECT_EQ(1, std::count(window.items.calls.begin(), window.items.calls.end(),
                            wxString("UnActivateAllProducts()")));

    ASSERT_EQ(0L, undo()->Redo());
    std::vector<int32_t> inGroup;
    pm()->GetSelectedProducts(g2, inGroup);
    EXPECT_EQ(std::vector<int32_t>{b}, inGroup);
    EXPECT_EQ(b, Current());
    EXPECT_EQ(wxString::Format("ActivateProduct(%d,%d)", g2, b), window.items.calls.back());
}

TEST_F(ProductUndoTest, AClickOnAProductUndoesAsOneStep) {
    const int32_t g = AddPane("Shirts");
    const int32_t a = AddCommitted(g, "A");
    const int32_t b = AddCommitted(g, "B");
    ASSERT_EQ(0L, pm()->AddSelectedProduct(g, a));
    ForgetHistory();

    // The item list around a click on B: deselect, select.
    ASSERT_EQ(0L, pm()->SelectProductBeginActions(g, b));
    ASSERT_EQ(0L, pm()->ClearSelectedProducts(g));
    ASSERT_EQ(0L, pm()->AddSelectedProduct(g, b));
    ASSERT_EQ(0L, pm()->SelectProductEndActions());
    EXPECT_EQ(1, ActionCount());
    EXPECT_EQ("Select product \"A\"", NewestUndoText());
    EXPECT_EQ("Select product \"B\"", NewestRedoText());

    ASSERT_EQ(0L, undo()->Undo());
    std::vector<int32_t> selected;
    pm()->GetSelectedProducts(g, selected);
    EXPECT_EQ(std::vector<int32_t>{a}, selected);
    ASSERT_EQ(0L, undo()->Redo());
    pm()->GetSelectedProducts(g, selected);
    EXPECT_EQ(std::vector<int32_t>{b}, selected);
}

TEST_F(ProductUndoTest, GestureDescriptionsFollowWhatWasSelected) {
    const int32_t shirts = AddPane("Shirts");
    const int32_t caps = AddPane("Caps");
    const int32_t a = AddCommitted(shirts, "A");
    const int32_t b = AddCommitted(caps, "B");
    enum State { NOTHING, PRODUCT_A, GROUP_CAPS, HIGHLIGHT_CAPS, HIGHLIGHT_CAPS_AND_A,
                 HIGHLIGHT_SHIRTS };
    struct Case {
        const char* what;
        State state;
        std::function<void()> begin;
        const char* undoText;
        const char* redoText;
    };
    auto click = [&](int32_t g, int32_t p) { return [=] { pm()->SelectProductBeginActions(g, p); }; };
    auto space = [&](int32_t g) { return [=] { pm()->WhiteSpaceBeginActions(g); }; };
    const Case cases[] = {
        {"click, product selected", PRODUCT_A, click(caps, b), "Select product \"A\"",
         "Select product \"B\""},
        {"click, group selected", GROUP_CAPS, click(caps, b), "Select group \"Caps\"",
         "Select product \"B\""},
        {"click, nothing", NOTHING, click(caps, b), "Deselect product \"B\"",
         "Select product \"B\""},
        {"space of the highlighted group, product selected", HIGHLIGHT_CAPS_AND_A, space(caps),
         "Select product \"A\"", "Deselect product \"A\""},
        {"space of the highlighted group", HIGHLIGHT_CAPS, space(caps), "", ""},
        {"space of the selected group", GROUP_CAPS, space(caps), "Select group \"Caps\"",
         "Deselect group \"Caps\""},
        {"space, product selected", PRODUCT_A, space(caps), "Select product \"A\"",
         "HighLight group \"Caps\""},
        {"space, other group selected", GROUP_CAPS, space(shirts), "Select group \"Caps\"",
         "HighLight group \"Shirts\""},
        {"space, other group highlighted", HIGHLIGHT_SHIRTS, space(caps),
         "HighLight group \"Shirts\"", "HighLight group \"Caps\""},
        {"space, nothing", NOTHING, space(caps), "DeHighLight group \"Caps\"",
         "HighLight group \"Caps\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pm()->ClearSelectedProducts(shirts);
        pm()->ClearSelectedProducts(caps);
        cm()->EraseSelectedCategory(caps);
        cm()->DelHighLightCategory();
        if (c.state == PRODUCT_A || c.state == HIGHLIGHT_CAPS_AND_A)
            pm()->AddSelectedProduct(shirts, a);
        if (c.state == GROUP_CAPS) cm()->AddSelectedCategory(caps);
        if (c.state == HIGHLIGHT_CAPS || c.state == HIGHLIGHT_CAPS_AND_A)
            cm()->SetHighLightCategory(caps);
        if (c.state == HIGHLIGHT_SHIRTS) cm()->SetHighLightCategory(shirts);
        ForgetHistory();
        c.begin();
        pm()->SelectProductEndActions();
        EXPECT_EQ(c.undoText, NewestUndoText());
        EXPECT_EQ(c.redoText, NewestRedoText());
    }
}

TEST_F(ProductUndoTest, ADropOnAnotherGroupIsDescribedBothWays) {
    const int32_t shirts = AddPane("Shirts");
    const int32_t caps = AddPane("Caps");
    const int32_t p = AddCommitted(shirts, "Red");
    ForgetHistory();
    ASSERT_EQ(0L, pm()->DropProductBeginActions(p, shirts, caps));
    ProductData moved = Stored(shirts, p);
    Delete(shirts, p);
    int32_t copy = -1;
    pm()->GetNextFreeId(copy);
    ASSERT_EQ(0L, pm()->AddProduct(caps, copy, moved));
    ASSERT_EQ(0L, pm()->DropProductEndActions());
    EXPECT_EQ(1, ActionCount());
    EXPECT_EQ("Move product \"Red\" from \"Caps\" group to \"Shirts\" group", NewestUndoText());
    EXPECT_EQ("Move product \"Red\" from \"Shirts\" group to \"Caps\" group", NewestRedoText());

    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(Ids({p}), OrderOf(shirts));
    EXPECT_TRUE(OrderOf(caps).empty());
}

// --- Moves and pictures -------------------------------------------------------------------------------

TEST_F(ProductUndoTest, AMoveUndoesToItsFromPositionAndRedoesToItsToPosition) {
    const int32_t g = AddPane("Shirts");
    const std::vector<int32_t> ids = AddAll(g, {"W", "X", "Y", "Z"});
    const int32_t w = ids[0], x = ids[1], y = ids[2], z = ids[3];
    ForgetHistory();
    int32_t first = 0;
    std::vector<int32_t> relaid;
    ASSERT_EQ(0L, pm()->ReArrangeProducts(wxPoint(300, 100), g, w, 4, first, relaid));  // to 2
    ASSERT_EQ(Ids({x, w, y, z}), OrderOf(g));

    window.calls.clear();
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(Ids({w, x, y, z}), OrderOf(g));
    EXPECT_EQ(std::vector<wxString>{wxString::Format("CalculateProductsPositions(%d,0,2)", g)},
              window.calls);
    ASSERT_EQ(0L, undo()->Redo());
    EXPECT_EQ(Ids({x, w, y, z}), OrderOf(g));

    // Z to 1, undone to 4: the end.
    ASSERT_EQ(0L, undo()->Undo());
    ASSERT_EQ(0L, pm()->ReArrangeProducts(wxPoint(150, 100), g, z, 4, first, relaid));
    ASSERT_EQ(Ids({w, z, x, y}), OrderOf(g));
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(Ids({w, x, y, z}), OrderOf(g));
    ASSERT_EQ(0L, undo()->Redo());
    EXPECT_EQ(Ids({w, z, x, y}), OrderOf(g));
}

TEST_F(ProductUndoTest, RestoringAMoveToWhereTheProductStandsChangesNothing) {
    const int32_t g = AddPane("Shirts");
    const std::vector<int32_t> ids = AddAll(g, {"W", "X", "Y"});
    for (int32_t position : {1, 2}) {  // before itself, and right behind itself
        int32_t first = -1;
        std::vector<int32_t> relaid = {99};
        EXPECT_EQ(0L, pm()->ReArrangeProductsForUndo(g, ids[1], position, first, relaid));
        EXPECT_EQ(0, first);
        EXPECT_TRUE(relaid.empty());
        EXPECT_EQ(Ids({ids[0], ids[1], ids[2]}), OrderOf(g));
    }
    int32_t first = -1;
    std::vector<int32_t> relaid;
    EXPECT_EQ(0L, pm()->ReArrangeProductsForUndo(g, ids[2], 0, first, relaid));
    EXPECT_EQ(Ids({ids[2], ids[0], ids[1]}), OrderOf(g));
    EXPECT_EQ(0, first);
    EXPECT_EQ((std::vector<int32_t>{ids[2], ids[0], ids[1]}), relaid);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->ReArrangeProductsForUndo(g, 999, 0, first, relaid));
}

TEST_F(ProductUndoTest, APictureChangeIsUndoneFromItsFile) {
    test::TempDir dir;
    const wxString large = dir.Path() + "/large.png";
    ASSERT_TRUE(wxImage(1280, 960).SaveFile(large, wxBITMAP_TYPE_PNG));
    const int32_t g = AddPane("Shirts");
    const int32_t p = AddCommitted(g, "Shirt");
    ForgetHistory();

    ASSERT_EQ(0L, pm()->SetOriginalImage(g, p, large, wxImage(1280, 960), 0, 1));
    ASSERT_EQ(0L, pm()->SetOriginalImage(g, p, dir.Path() + "/gone.png", wxImage(8, 8), 0, 1));

    // Back to the first file: loaded, fitted, shown in the detail view and
    // the thumbnail.
    window.calls.clear();
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_EQ(large, Stored(g, p).images[0].originalImagePath);
    const std::vector<wxString> shown = {
        wxString::Format("SetMainImageProduct(%d,%d,%s,0)", g, p, large),
        wxString::Format("SetMainImageProduct(%d,%d,%s,1)", g, p, large)};
    EXPECT_EQ(shown, window.calls);
    EXPECT_EQ(wxSize(640, 480), window.lastMainPicture.GetSize());

    // Back to no picture: the slot is cleared and the placeholder shown.
    ASSERT_EQ(0L, undo()->Undo());
    EXPECT_FALSE(Stored(g, p).images[0].isSet);
    EXPECT_FALSE(window.lastMainPicture.IsOk());  // the fake skin has no "NoImageLarge.png"

    // Redone to a file that is gone: the model takes the path, the views the
    // placeholder rather than the picture they showed.
    ASSERT_EQ(0L, undo()->Redo());
    m_log->Log().Clear();
    ASSERT_EQ(0L, undo()->Redo());
    EXPECT_TRUE(Logged("Calling to the method wxImage::LoadFile"));
    EXPECT_EQ(dir.Path() + "/gone.png", Stored(g, p).images[0].originalImagePath);
    EXPECT_FALSE(window.lastMainPicture.IsOk());
}

TEST_F(ProductUndoTest, OtherSlotsAreShownInTheirOwnPlace) {
    test::TempDir dir;
    const wxString file = dir.Path() + "/small.png";
    ASSERT_TRUE(wxImage(20, 10).SaveFile(file, wxBITMAP_TYPE_PNG));
    const int32_t g = AddPane("Shirts");
    const int32_t p = AddCommitted(g, "Shirt");
    ASSERT_EQ(0L, pm()->SetOriginalImageUndo(g, p, file, wxString(), 2, true, true));
    EXPECT_EQ(std::vector<wxString>{wxString::Format("SetImageProduct(%d,%d,2,%s)", g, p, file)},
              window.calls);
    EXPECT_TRUE(Stored(g, p).images[2].isSet);
    // A damaged file: the slot takes the path, the views the placeholder.
    const wxString damaged = dir.Path() + "/damaged.png";
    wxFile(damaged, wxFile::write).Write("not a picture");
    window.calls.clear();
    EXPECT_EQ(RESULT_FAILED, pm()->SetOriginalImageUndo(g, p, damaged, wxString(), 3, true, true));
    EXPECT_EQ(damaged, Stored(g, p).images[3].originalImagePath);
    EXPECT_EQ(std::vector<wxString>{wxString::Format("SetImageProduct(%d,%d,3,%s)", g, p, damaged)},
              window.calls);
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetOriginalImageUndo(g, p, file, wxString(), 5, true, true));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetOriginalImageUndo(g, 999, file, wxString(), 2, true, true));
}

// --- Records of other kinds and refusals -------------------------------------------------------

struct OddRecord : CProductManagerUndoRedoInfo {
    OddRecord() : CProductManagerUndoRedoInfo(42, 1, 1) {}
};

TEST_F(ProductUndoTest, AnUnknownKindIsIgnoredAndRecordingStaysOn) {
    const int32_t g = AddPane("Shirts");
    AddAll(g, {"A"});
    OddRecord odd;
    CUndoRedoInfoBase plain;
    window.calls.clear();
    EXPECT_EQ(0L, pm()->UndoAction(&odd));
    EXPECT_EQ(0L, pm()->RedoAction(&plain));
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(Recording());
}

TEST_F(ProductUndoTest, RestoringOperationsRefuseUnknownIdsAndRecordNothing) {
    const int32_t g = AddPane("Shirts");
    const int32_t p = AddCommitted(g, "Shirt");
    ForgetHistory();
    std::vector<int32_t> ids;
    ProductData product;
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddProductForUndo(g, p, product, 0, ids));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->AddProductForUndo(999, 5, product, 0, ids));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetMainHeaderForUndo(g, 999, "x", true, true));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetSecondaryHeaderForUndo(999, p, "x", true, true));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->SetPriceForUndo(g, 999, 5, true, true));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->MainHeaderLostFocus(g, 999));
    EXPECT_EQ(RESULT_BAD_PARAMS, pm()->PriceLostFocus(999, p));
    EXPECT_TRUE(Logged("Bad Params"));

    // A restore with recording on still leaves the history alone.
    EXPECT_EQ(0L, pm()->SetMainHeaderForUndo(g, p, "Tee", true, true));
    EXPECT_FALSE(CanUndo());
    EXPECT_EQ("Tee", Stored(g, p).committedMainHeader);
}

using UninitialisedUndoTest = test::TracedTest;

TEST_F(UninitialisedUndoTest, EverythingNeedsAnInitialisedManager) {
    CProductManager* fresh = CProductManager::GetInstance();
    ASSERT_FALSE(fresh->IsInitialized());
    OddRecord odd;
    int32_t first = 0;
    std::vector<int32_t> ids;
    const std::vector<std::function<long()>> operations = {
        [&] { return fresh->UndoAction(&odd); },
        [&] { return fresh->RedoAction(&odd); },
        [&] { return fresh->MainHeaderLostFocus(1, 1); },
        [&] { return fresh->SecondaryHeaderLostFocus(1, 1); },
        [&] { return fresh->PriceLostFocus(1, 1); },
        [&] { return fresh->SelectProductBeginActions(1, 1); },
        [&] { return fresh->SelectProductEndActions(); },
        [&] { return fresh->DropProductBeginActions(1, 1, 2); },
        [&] { return fresh->DropProductEndActions(); },
        [&] { return fresh->WhiteSpaceBeginActions(1); },
        [&] { return fresh->WhiteSpaceEndActions(); },
        [&] { return fresh->AddProductForUndo(1, 1, ProductData(), -1, ids); },
        [&] { return fresh->SetMainHeaderForUndo(1, 1, "x", true, true); },
        [&] { return fresh->SetSecondaryHeaderForUndo(1, 1, "x", true, true); },
        [&] { return fresh->SetPriceForUndo(1, 1, 1, true, true); },
        [&] { return fresh->SetOriginalImageUndo(1, 1, "", wxString(), 0, true, false); },
        [&] { return fresh->ReArrangeProductsForUndo(1, 1, 0, first, ids); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RESULT_NOT_INITIALIZED, operations[i]());
    }
    EXPECT_TRUE(Logged("The Object is not initialized"));
    delete fresh;
}

}  // namespace
}  // namespace vostrell

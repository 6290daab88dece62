// The picture strip of the product detail view: placing a picture in a slot,
// reordering by dragging one slot onto another, dropping picture files, and
// what the model stores after each.
#include "ProductDetailFixture.h"

#include "dialogs/FileChooser.h"

#include <wx/dnd.h>

namespace vostrell {
namespace test {
namespace {

const wxColour kWhite(255, 255, 255);
const wxColour kRed(200, 30, 30);

TEST(ImageSlotPlacement, PicturesAreFittedCentredOnWhiteAndNeverEnlarged) {
    struct Case {
        int width, height;  // the picture
        int slot;           // the slot's side
        wxRect picture;     // where the picture lands
    };
    const Case cases[] = {
        {1000, 500, 248, wxRect(0, 62, 248, 124)},   // wider than the slot
        {500, 1000, 248, wxRect(62, 0, 124, 248)},   // taller
        {40, 40, 248, wxRect(104, 104, 40, 40)},     // smaller: kept
        {40, 40, 56, wxRect(8, 8, 40, 40)},
        {1000, 500, 56, wxRect(0, 14, 56, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%dx%d in %d", c.width, c.height, c.slot).ToStdString());
        wxImage placed;
        ASSERT_TRUE(PlaceSlotPicture(Plain(c.width, c.height, kRed), c.slot, c.slot, placed));
        ASSERT_EQ(wxSize(c.slot, c.slot), placed.GetSize());
        const wxRect& r = c.picture;
        // Inside corners red, the pixels just outside white.
        EXPECT_TRUE(SameColour(placed, r.x, r.y, kRed));
        EXPECT_TRUE(SameColour(placed, r.GetRight(), r.GetBottom(), kRed));
        if (r.y > 0) {
            EXPECT_TRUE(SameColour(placed, r.x + r.width / 2, r.y - 1, kWhite));
        }
        if (r.GetBottom() + 1 < c.slot) {
            EXPECT_TRUE(SameColour(placed, r.x + r.width / 2, r.GetBottom() + 1, kWhite));
        }
        if (r.x > 0) {
            EXPECT_TRUE(SameColour(placed, r.x - 1, r.y + r.height / 2, kWhite));
        }
    }
    wxImage placed;
    EXPECT_FALSE(PlaceSlotPicture(wxImage(), 248, 248, placed));
    EXPECT_FALSE(PlaceSlotPicture(Plain(10, 10, kRed), 0, 248, placed));
}

TEST(ImageSlotPlacement, TheMaskColourBecomesWhite) {
    wxImage picture = Plain(20, 20, kRed);
    picture.SetRGB(wxRect(0, 0, 10, 20), 0, 255, 0);
    picture.SetMaskColour(0, 255, 0);
    wxImage placed;
    ASSERT_TRUE(PlaceSlotPicture(picture, 56, 56, placed));
    EXPECT_TRUE(SameColour(placed, 18 + 2, 28, kWhite));  // masked half
    EXPECT_TRUE(SameColour(placed, 18 + 15, 28, kRed));
    EXPECT_FALSE(placed.HasMask());
}

TEST(ImageSlotText, DraggedTextIsReadLikeStrtol) {
    const std::pair<const char*, int32_t> cases[] = {
        {"16002", 16002}, {"  16001xyz", 16001}, {"+16003", 16003}, {"-5", -5},
        {"abc", 0},       {"", 0},               {"99999999999", INT32_MAX}};
    for (const auto& c : cases) EXPECT_EQ(c.second, ReadSlotText(wxString(c.first))) << c.first;
}

using ImageSlotsTest = ProductDetailFixture;

TEST_F(ImageSlotsTest, TheStripLaysOutOneLargeAndFourSmallSlots) {
    const wxPoint expected[] = {{30, 50}, {30, 306}, {94, 306}, {158, 306}, {222, 306}};
    for (int i = 0; i < kImageSlotCount; ++i) {
        EXPECT_EQ(ID_IMAGE_SLOT_FIRST + i, Slot(i)->GetId());
        EXPECT_EQ(expected[i], Slot(i)->GetPosition()) << i;
        EXPECT_EQ(i == 0 ? wxSize(248, 248) : wxSize(56, 56), Slot(i)->GetSize()) << i;
        EXPECT_FALSE(Loaded(i));
        EXPECT_TRUE(PathOf(i).empty());
    }
}

TEST_F(ImageSlotsTest, LoadingAPictureScalesItIntoTheSlotAndStoresItInTheProduct) {
    const wxString path = PictureFile(wxT("wide.png"), 1000, 500, kRed);
    ASSERT_TRUE(Slot(0)->LoadImageFromPath(path));

    const wxImage painted = Painted(0);
    ASSERT_EQ(wxSize(248, 248), painted.GetSize());
    EXPECT_TRUE(SameColour(painted, 124, 61, kWhite));  // 62 white rows above
    EXPECT_TRUE(SameColour(painted, 124, 62, kRed));
    EXPECT_TRUE(SameColour(painted, 124, 185, kRed));
    EXPECT_TRUE(SameColour(painted, 124, 186, kWhite));  // and below
    EXPECT_EQ(wxRect(0, 0, 248, 248), Slot(0)->GetFrameRect());
    EXPECT_TRUE(Loaded(0));
    EXPECT_EQ(path, PathOf(0));

    const ProductData product = Product();
    EXPECT_TRUE(product.images[0].isSet);
    EXPECT_EQ(path, product.images[0].originalImagePath);
    EXPECT_EQ(wxSize(248, 248), product.images[0].image.GetSize());
    EXPECT_EQ(1, m_frame.Count(wxT("SetMainImageProduct(") + path));
    EXPECT_EQ(1, UndoCount());
}

// A double click on a slot asks through the program's chooser (the desktop's
// own dialog could not be answered), and a cancelled question changes nothing.
class SlotChooser : public IFileChooser {
public:
    std::vector<wxString> answers, asked;
    wxString ChooseFileToOpen(wxWindow*, const wxString& message, const wxString&, const wxString& wildcard) override {
        asked.push_back(message + wxT(" | ") + wildcard.BeforeFirst(wxT('|')));
        if (answers.empty()) return wxString();
        const wxString answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    wxString ChooseFileToSave(wxWindow*, const wxString&, const wxString&, const wxString&, const wxString&) override {
        return wxString();
    }
    wxString ChooseFolder(wxWindow*, const wxString&, const wxString&) override { return wxString(); }
    bool ChooseColour(wxWindow*, const wxColour&, wxColour&) override { return false; }
};

TEST_F(ImageSlotsTest, ADoubleClickAsksThroughTheProgramsChooserAndLoadsTheChosenPicture) {
    SlotChooser chooser;
    SetFileChooser(&chooser);
    const wxString path = PictureFile(wxT("chosen.png"), 300, 200, kRed);
    chooser.answers = {wxString(), path};
    for (int i = 0; i < 2; ++i) {
        wxMouseEvent twice(wxEVT_LEFT_DCLICK);
        twice.SetEventObject(Slot(1));
        Slot(1)->GetEventHandler()->ProcessEvent(twice);
        if (i == 0) {
            EXPECT_FALSE(Loaded(1));  // cancelled
            EXPECT_EQ(0, UndoCount());
        }
    }
    SetFileChooser(nullptr);
    ASSERT_EQ(2u, chooser.asked.size());
    EXPECT_EQ(wxT("Choose a file | All supported Types (*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tiff)"), chooser.asked[0]);
    EXPECT_TRUE(Loaded(1));
    EXPECT_EQ(path, PathOf(1));
    EXPECT_TRUE(Product().images[1].isSet);
}

TEST_F(ImageSlotsTest, AFileThatIsNoPictureLeavesTheSlotAsItWas) {
    const wxString path = m_pictures.File(wxT("notes.png"));
    ASSERT_TRUE(WriteFile(path, "not a picture"));
    EXPECT_FALSE(Slot(2)->LoadImageFromPath(path));
    EXPECT_FALSE(Slot(2)->LoadImageFromPath(m_pictures.File(wxT("missing.png"))));
    EXPECT_FALSE(Loaded(2));
    EXPECT_FALSE(Product().images[2].isSet);
    EXPECT_EQ(0, UndoCount());
}

TEST_F(ImageSlotsTest, DraggingOneSlotOntoAnotherMovesOnePictureAndKeepsTheOthersInOrder) {
    struct Case {
        const char* text;
        int32_t target;
        int order[kImageSlotCount];  // which original picture ends in each slot
    };
    const Case cases[] = {
        {"16004", 16001, {0, 4, 1, 2, 3}},
        {"16002", 16000, {2, 0, 1, 3, 4}},
        {"16000", 16003, {1, 2, 3, 0, 4}},
        {"16002", 16002, {0, 1, 2, 3, 4}},  // onto itself
        {"17000", 16001, {0, 1, 2, 3, 4}},  // no slot
        {"abc", 16001, {0, 1, 2, 3, 4}},
        {"16001", 17000, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%s onto %d", c.text, c.target).ToStdString());
        const std::vector<wxString> paths = FillStrip();
        CThumbManager::OnDropImage(Strip(), wxString(c.text), c.target);
        const ProductData product = Product();
        for (int i = 0; i < kImageSlotCount; ++i) {
            EXPECT_EQ(paths[c.order[i]], PathOf(i)) << "slot " << i;
            EXPECT_TRUE(Loaded(i));
            EXPECT_EQ(paths[c.order[i]], product.images[i].originalImagePath) << "product " << i;
            EXPECT_TRUE(product.images[i].isSet);
            // Each picture is placed again for the slot it lands in.
            const wxImage painted = Painted(i);
            EXPECT_EQ(ImageSlotSize(i), painted.GetSize());
            EXPECT_TRUE(SameColour(painted, painted.GetWidth() / 2, painted.GetHeight() / 2,
                                   kColours[c.order[i]]));
        }
    }
    EXPECT_FALSE(Strip()->Rearrange(0, 5));
    EXPECT_FALSE(Strip()->Rearrange(-1, 2));
}

TEST_F(ImageSlotsTest, PicturesDroppedAsFilesFillFreeSlotsAndNeverPushOneOut) {
    // Which file or earlier picture each slot holds afterwards: "pN" a
    // picture loaded before the drop, "fN" a dropped file, "" a free slot.
    struct Case {
        const char* name;
        int before;       // pictures p0.. loaded into slots 0.. before the drop
        int files;        // files f0.. dropped
        int32_t target;   // slot index dropped on
        const char* after[kImageSlotCount];
    };
    const Case cases[] = {
        {"full strip, one file", 5, 1, 1, {"p0", "f0", "p2", "p3", "p4"}},
        {"full strip, two files", 5, 2, 2, {"p0", "p1", "f0", "p3", "p4"}},
        {"full strip, last slot", 5, 1, 4, {"p0", "p1", "p2", "p3", "f0"}},
        {"free slot after the target", 3, 1, 1, {"p0", "f0", "p1", "p2", ""}},
        {"three files near the end", 0, 3, 3, {"", "", "f0", "f1", "f2"}},
        {"more files than free slots", 3, 3, 0, {"f0", "f1", "p0", "p1", "p2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ImageData> empty(kImageSlotCount);
        ASSERT_TRUE(m_detail->SetAllImages(empty));
        for (int i = 0; i < kImageSlotCount; ++i)
            Products()->RemoveImage(kGroup, kProduct, i);
        std::map<wxString, wxString> names;  // path -> name
        for (int i = 0; i < c.before; ++i) {
            const wxString path = PictureFile(wxString::Format(wxT("p%d.png"), i), 300, 200,
                                              kColours[i]);
            names[path] = wxString::Format(wxT("p%d"), i);
            ASSERT_TRUE(Slot(i)->LoadImageFromPath(path));
        }
        wxArrayString files;
        for (int i = 0; i < c.files; ++i) {
            const wxString path = PictureFile(wxString::Format(wxT("f%d.png"), i), 300, 200,
                                              kColours[4 - i]);
            names[path] = wxString::Format(wxT("f%d"), i);
            files.Add(path);
        }
        // Through the slot's own drop target, as the toolkit delivers a drop.
        auto* target = dynamic_cast<CMultiDragNDrop*>(Slot(c.target)->GetDropTarget());
        ASSERT_NE(nullptr, target);
        EXPECT_TRUE(target->OnDropFiles(5, 5, files));

        const ProductData product = Product();
        for (int i = 0; i < kImageSlotCount; ++i) {
            const wxString expected(c.after[i]);
            EXPECT_EQ(expected, names[PathOf(i)]) << "slot " << i;
            EXPECT_EQ(!expected.empty(), Loaded(i)) << "slot " << i;
            EXPECT_EQ(expected, names[product.images[i].originalImagePath]) << "product " << i;
            EXPECT_EQ(!expected.empty(), product.images[i].isSet) << "product " << i;
        }
    }
}

TEST_F(ImageSlotsTest, FillingTheStripFromAProductMarksSetSlotsAndShowsPlaceholdersElsewhere) {
    std::vector<ImageData> images(kImageSlotCount);
    images[1].isSet = true;
    images[1].originalImagePath = PictureFile(wxT("one.png"), 100, 100, kRed);
    images[3].isSet = true;  // its file has gone: the stored copy is shown
    images[3].originalImagePath = m_pictures.File(wxT("gone.png"));
    images[3].image = Plain(56, 56, kColours[2]);
    ASSERT_TRUE(Strip()->SetAllImages(images));

    EXPECT_FALSE(Loaded(0));
    EXPECT_TRUE(SameColour(Painted(0), 100, 100, kLargePlaceholder));
    EXPECT_TRUE(Loaded(1));
    EXPECT_EQ(images[1].originalImagePath, PathOf(1));
    EXPECT_TRUE(SameColour(Painted(1), 28, 28, kRed));
    EXPECT_TRUE(Loaded(3));
    EXPECT_EQ(images[3].originalImagePath, PathOf(3));
    EXPECT_TRUE(SameColour(Painted(3), 28, 28, kColours[2]));
    EXPECT_TRUE(SameColour(Painted(4), 28, 28, kSmallPlaceholder));

    std::vector<ImageData> defaults;
    ASSERT_TRUE(Strip()->GetDefaultImages(defaults));
    ASSERT_EQ(5u, defaults.size());
    EXPECT_EQ(wxSize(248, 248), defaults[0].image.GetSize());
    EXPECT_EQ(wxSize(56, 56), defaults[4].image.GetSize());
    for (const ImageData& entry : defaults) {
        EXPECT_FALSE(entry.isSet);
        EXPECT_TRUE(entry.originalImagePath.empty());
    }
}

}  // namespace
}  // namespace test
}  // namespace vostrell

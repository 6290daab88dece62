// The skin manager over a small archive: the default skin as fallback,
// pictures missing or damaged, registration, switching and client ids.
#include "SkinFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vostrell {
namespace test {
namespace {

const wxColour kRed(200, 0, 0), kGreen(0, 160, 0), kYellow(230, 220, 0), kGrey(120, 120, 120);
const wxColour kNavy(0, 0, 120), kTeal(0, 128, 128);

class SkinManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_dir.File(wxT("Vostrell.dat"));
        // Default has every picture; Blue changes some, has a damaged one
        // and one of its own; Plain is a skin without pictures.
        ASSERT_TRUE(SkinZip()
                        .Dir(wxT("Skins/"))
                        .Dir(wxT("Skins/Default/"))
                        .File(wxT("Skins/Default/a.png"), PngOf(kRed))
                        .File(wxT("Skins/Default/b.png"), PngOf(kGreen))
                        .File(wxT("Skins/Default/Trash.png"), PngOf(kGrey))
                        .File(wxT("Skins/Default/damaged.png"), PngOf(kYellow))
                        .Dir(wxT("Skins/Blue/"))
                        .File(wxT("Skins/Blue/a.png"), PngOf(kNavy))
                        .File(wxT("Skins/Blue/damaged.png"), "not a png at all")
                        .File(wxT("Skins/Blue/own.png"), PngOf(kTeal))
                        .Dir(wxT("Skins/Plain/"))
                        .Write(m_path));
    }

    TempDir m_dir;
    wxString m_path;
};

TEST_F(SkinManagerTest, InitListsTheSkinsAndNeedsTheArchive) {
    CSkinManager manager;
    RecordingSkinClient client({wxT("a.png")});
    EXPECT_FALSE(manager.RegisterClient(&client, wxString())) << "not initialised";

    EXPECT_FALSE(manager.Init(m_dir.File(wxT("missing.dat")), wxT("Default")));
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_FALSE(manager.RegisterClient(&client, wxString()));
    EXPECT_EQ(0, client.calls);

    ASSERT_TRUE(manager.Init(m_path, wxT("Default")));
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ((std::vector<wxString>{wxT("Default"), wxT("Blue"), wxT("Plain")}),
              manager.GetSkinNames());
}

TEST_F(SkinManagerTest, RegisteringWithoutASkinGivesTheDefaultSkin) {
    CSkinManager manager;
    ASSERT_TRUE(manager.Init(m_path, wxT("Default")));
    RecordingSkinClient client({wxT("a.png"), wxT("b.png"), wxT("a.png")});
    EXPECT_FALSE(client.IsSkinRegistered());
    wxBitmap untouched(3, 3);
    EXPECT_FALSE(client.GetSkinImage(wxT("a.png"), untouched));
    EXPECT_EQ(wxSize(3, 3), untouched.GetSize());

    ASSERT_TRUE(manager.RegisterClient(&client, wxString()));
    EXPECT_EQ(1, client.calls);
    EXPECT_EQ(2u, client.Images().size()) << "exactly the names asked for";
    EXPECT_EQ(kRed, client.Colour(wxT("a.png")));
    EXPECT_EQ(kGreen, client.Colour(wxT("b.png")));
    wxString skin;
    ASSERT_TRUE(manager.GetClientSkin(&client, skin));
    EXPECT_EQ(wxT("Default"), skin);
    int32_t id = -5;
    ASSERT_TRUE(client.GetClientId(id));
    EXPECT_EQ(0, id);

    // Lookups are exact and case-sensitive; the pointer form is the client's
    // own picture.
    wxBitmap copy;
    EXPECT_FALSE(client.GetSkinImage(wxT("A.png"), copy));
    wxBitmap* own = nullptr;
    ASSERT_TRUE(client.FindSkinImage(wxT("b.png"), own));
    ASSERT_TRUE(client.GetSkinImage(wxT("b.png"), copy));
    EXPECT_TRUE(copy.IsSameAs(*own)) << "a shared copy, not new pixels";
    EXPECT_FALSE(client.FindSkinImage(wxT("c.png"), own));

    // The same client again changes nothing.
    EXPECT_FALSE(manager.RegisterClient(&client, wxT("Blue")));
    EXPECT_EQ(1, client.calls);
    ASSERT_TRUE(manager.GetClientSkin(&client, skin));
    EXPECT_EQ(wxT("Default"), skin);
    EXPECT_FALSE(manager.RegisterClient(nullptr, wxString()));
}

TEST_F(SkinManagerTest, PicturesASkinLacksOrCannotShowComeFromTheDefaultSkin) {
    CSkinManager manager;
    ASSERT_TRUE(manager.Init(m_path, wxT("Default")));
    RecordingSkinClient client({wxT("a.png"), wxT("Trash.png"), wxT("damaged.png"), wxT("own.png")});
    ASSERT_TRUE(manager.RegisterClient(&client, wxT("Blue")));
    EXPECT_EQ(kNavy, client.Colour(wxT("a.png")));
    EXPECT_EQ(kGrey, client.Colour(wxT("Trash.png"))) << "missing from Blue";
    EXPECT_EQ(kYellow, client.Colour(wxT("damaged.png"))) << "Blue's file is no picture";
    EXPECT_EQ(kTeal, client.Colour(wxT("own.png")));
    for (const auto& item : client.Images()) EXPECT_TRUE(item.second.IsOk()) << item.first;

    // A skin that is not in the archive, or has no pictures, shows the
    // default pictures.
    for (const wxChar* skin : {wxT("Plain"), wxT("Nowhere")}) {
        RecordingSkinClient other({wxT("a.png"), wxT("b.png")});
        ASSERT_TRUE(manager.RegisterClient(&other, skin)) << skin;
        EXPECT_EQ(kRed, other.Colour(wxT("a.png")));
        wxString used;
        ASSERT_TRUE(manager.GetClientSkin(&other, used));
        EXPECT_EQ(wxString(skin), used);
    }
}

TEST_F(SkinManagerTest, APictureMissingEverywhereRefusesTheClient) {
    CSkinManager manager;
    ASSERT_TRUE(manager.Init(m_path, wxT("Default")));
    RecordingSkinClient first({wxT("a.png")});
    ASSERT_TRUE(manager.RegisterClient(&first, wxString()));

    RecordingSkinClient missing({wxT("a.png"), wxT("Missing.png")});
    EXPECT_FALSE(manager.RegisterClient(&missing, wxT("Blue")));
    EXPECT_EQ(0, missing.calls) << "the client gets nothing";
    EXPECT_FALSE(missing.IsSkinRegistered());
    wxString skin;
    EXPECT_FALSE(manager.GetClientSkin(&missing, skin));
    // own.png is only in Blue: under the default skin it is missing too.
    RecordingSkinClient onlyBlue({wxT("own.png")});
    EXPECT_FALSE(manager.RegisterClient(&onlyBlue, wxString()));
    RecordingSkinClient refusing({wxT("a.png")}, true);
    EXPECT_FALSE(manager.RegisterClient(&refusing, wxString()));

    // The refused ones gave their ids back.
    RecordingSkinClient next({wxT("b.png")});
    ASSERT_TRUE(manager.RegisterClient(&next, wxString()));
    int32_t id = -1;
    ASSERT_TRUE(next.GetClientId(id));
    EXPECT_EQ(1, id);
}

TEST_F(SkinManagerTest, SetSkinGivesEveryClientTheNewSkin) {
    CSkinManager manager;
    ASSERT_TRUE(manager.Init(m_path, wxT("Default")));
    RecordingSkinClient one({wxT("a.png"), wxT("b.png")});
    RecordingSkinClient two({wxT("a.png")});
    ASSERT_TRUE(manager.RegisterClient(&one, wxString()));
    ASSERT_TRUE(manager.RegisterClient(&two, wxT("Blue")));
    EXPECT_EQ(kNavy, two.Colour(wxT("a.png")));

    ASSERT_TRUE(manager.SetSkin(wxT("Blue")));
    EXPECT_EQ(2, one.calls);
    EXPECT_EQ(kNavy, one.Colour(wxT("a.png")));
    EXPECT_EQ(kGreen, one.Colour(wxT("b.png")));
    // One decoded set shared by both clients.
    wxBitmap fromOne, fromTwo;
    ASSERT_TRUE(one.GetSkinImage(wxT("a.png"), fromOne));
    ASSERT_TRUE(two.GetSkinImage(wxT("a.png"), fromTwo));
    EXPECT_TRUE(fromOne.IsSameAs(fromTwo));

    // Setting the skin in use reloads it from the archive.
    ASSERT_TRUE(manager.SetSkin(wxT("Blue")));
    wxBitmap reloaded;
    ASSERT_TRUE(one.GetSkinImage(wxT("a.png"), reloaded));
    EXPECT_FALSE(reloaded.IsSameAs(fromOne));
    EXPECT_EQ(kNavy, ColourOf(reloaded));

    ASSERT_TRUE(manager.SetSkin(wxT("Default")));
    EXPECT_EQ(kRed, one.Colour(wxT("a.png")));
    EXPECT_EQ(kRed, two.Colour(wxT("a.png")));
    wxString skin;
    ASSERT_TRUE(manager.GetClientSkin(&two, skin));
    EXPECT_EQ(wxT("Default"), skin);
}

TEST_F(SkinManagerTest, SetSkinStopsAtTheFirstClientThatCannotHaveIt) {
    CSkinManager manager;
    ASSERT_TRUE(manager.Init(m_path, wxT("Default")));
    RecordingSkinClient plain({wxT("a.png")});
    RecordingSkinClient blueOnly({wxT("a.png"), wxT("own.png")});
    RecordingSkinClient last({wxT("a.png")});
    ASSERT_TRUE(manager.RegisterClient(&plain, wxT("Blue")));
    ASSERT_TRUE(manager.RegisterClient(&blueOnly, wxT("Blue")));
    ASSERT_TRUE(manager.RegisterClient(&last, wxT("Blue")));

    EXPECT_FALSE(manager.SetSkin(wxT("Default")));
    EXPECT_EQ(kRed, plain.Colour(wxT("a.png"))) << "clients before the failure switched";
    EXPECT_EQ(kNavy, blueOnly.Colour(wxT("a.png"))) << "the failing client keeps its pictures";
    EXPECT_EQ(kTeal, blueOnly.Colour(wxT("own.png")));
    EXPECT_EQ(kNavy, last.Colour(wxT("a.png"))) << "clients after it are not reached";
}

TEST_F(SkinManagerTest, DoneForgetsEveryClientAndIdsStartAgain) {
    CSkinManager manager;
    ASSERT_TRUE(manager.Init(m_path, wxT("Default")));
    RecordingSkinClient a({wxT("a.png")}), b({wxT("b.png")});
    ASSERT_TRUE(manager.RegisterClient(&a, wxString()));
    ASSERT_TRUE(manager.RegisterClient(&b, wxT("Blue")));

    manager.Done();
    EXPECT_FALSE(manager.IsInitialized());
    wxString skin;
    EXPECT_FALSE(manager.GetClientSkin(&a, skin));
    EXPECT_FALSE(manager.GetClientSkin(&b, skin));
    EXPECT_FALSE(manager.SetSkin(wxT("Blue")));
    // The clients keep what they had.
    EXPECT_TRUE(a.IsSkinRegistered());
    EXPECT_EQ(kRed, a.Colour(wxT("a.png")));

    ASSERT_TRUE(manager.Init(m_path, wxT("Default")));
    RecordingSkinClient c({wxT("a.png")});
    ASSERT_TRUE(manager.RegisterClient(&c, wxString()));
    int32_t id = -1;
    ASSERT_TRUE(c.GetClientId(id));
    EXPECT_EQ(0, id);
    ASSERT_TRUE(manager.SetSkin(wxT("Blue")));
    EXPECT_EQ(kNavy, c.Colour(wxT("a.png")));
    EXPECT_EQ(kRed, a.Colour(wxT("a.png"))) << "no longer the manager's client";
}

TEST_F(SkinManagerTest, AClientThatLeavesGetsNoMorePictures) {
    CSkinManager manager;
    ASSERT_TRUE(manager.Init(m_path, wxT("Default")));
    RecordingSkinClient stays({wxT("a.png")});
    RecordingSkinClient resets({wxT("a.png")});
    auto destroyed = std::make_unique<RecordingSkinClient>(std::vector<wxString>{wxT("a.png")});
    ASSERT_TRUE(manager.RegisterClient(destroyed.get(), wxT("Blue")));
    ASSERT_TRUE(manager.RegisterClient(&resets, wxT("Blue")));
    ASSERT_TRUE(manager.RegisterClient(&stays, wxT("Blue")));

    destroyed.reset();
    resets.ResetSkin();
    EXPECT_FALSE(resets.IsSkinRegistered());
    EXPECT_TRUE(resets.Images().empty());
    wxBitmap picture;
    EXPECT_FALSE(resets.GetSkinImage(wxT("a.png"), picture));
    int32_t id = 0;
    EXPECT_FALSE(resets.GetClientId(id));

    ASSERT_TRUE(manager.SetSkin(wxT("Default")));
    EXPECT_EQ(kRed, stays.Colour(wxT("a.png")));
    EXPECT_EQ(1, resets.calls);
    // A client that left may register again.
    ASSERT_TRUE(manager.RegisterClient(&resets, wxT("Blue")));
    EXPECT_EQ(kNavy, resets.Colour(wxT("a.png")));

    // A manager destroyed before its clients leaves them safe to destroy.
    auto shortLived = std::make_unique<CSkinManager>();
    RecordingSkinClient outlives({wxT("a.png")});
    ASSERT_TRUE(shortLived->Init(m_path, wxT("Default")));
    ASSERT_TRUE(shortLived->RegisterClient(&outlives, wxString()));
    shortLived.reset();
    outlives.ResetSkin();
}

}  // namespace
}  // namespace test
}  // namespace vostrell

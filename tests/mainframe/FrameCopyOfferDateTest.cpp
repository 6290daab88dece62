// The start's offer of an auto-saved copy that a run which is gone left: the
// copy's date and time are written as the regional settings write them, so
// that a German or Spanish owner does not read the day as a month.
#include "SampleShopFixture.h"

#include "dialogs/WarningDialog.h"
#include "project/AutoSaveCopies.h"
#include "project/ProjectManager.h"

#include <wx/modalhook.h>
#include <wx/stattext.h>

#include <ctime>
#include <memory>

namespace vostrell {
namespace test {
namespace {

// Answers the message boxes with No (the copy stays) and keeps their texts.
class OfferAnswered : public wxModalDialogHook {
public:
    OfferAnswered() { Register(); }
    ~OfferAnswered() override { Unregister(); }
    std::vector<wxString> messages;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<WarningDialog*>(dialog);
        messages.push_back(box ? box->m_messageText->GetLabelText() : dialog->GetTitle());
        return wxID_NO;
    }
    void Exit(wxDialog*) override {}
};

struct RegionCase {
    const wchar_t* region;
    // The date the offer must hold, from the copy's day, month and year.
    wxString (*date)(const struct tm&);
};

class FrameCopyOfferDateTest : public SampleShopFixture, public ::testing::WithParamInterface<RegionCase> {
protected:
    void SetUp() override {
        // Before the frame: the regional settings are read at start.
        m_region.reset(new ScopedEnv(wxT("LC_ALL"), GetParam().region));
        SampleShopFixture::SetUp();
    }
    void TearDown() override {
        autosave::CopyRegistry::SetSessionForTests(wxString());
        SampleShopFixture::TearDown();
        m_region.reset();
    }
    std::unique_ptr<ScopedEnv> m_region;
};

TEST_P(FrameCopyOfferDateTest, TheCopysDateIsWrittenAsTheRegionWritesDates) {
    LoadSampleShop();
    ProjectManager* projects = ProjectManager::GetInstance();
    // A run that ended without closing its shop left this copy.
    autosave::CopyRegistry::SetSessionForTests(wxT("999999999:1"));
    ASSERT_EQ(0L, projects->AutoSaveProject());
    const wxString folder = projects->GetAutoSaveFolder();
    autosave::CopyRegistry::SetSessionForTests(wxString());
    ASSERT_EQ(0L, projects->NewProject(true));
    const time_t written = autosave::CopyTime(folder);
    ASSERT_NE(0, written);
    struct tm local;
    ASSERT_NE(nullptr, localtime_r(&written, &local));

    OfferAnswered owner;
    m_frame->OfferAutoSavedCopies();
    ASSERT_EQ(1u, owner.messages.size());
    const wxString time = wxString::Format(wxT("%02d:%02d:%02d"), local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_TRUE(owner.messages[0].Contains(GetParam().date(local) + wxT(" ") + time)) << owner.messages[0];
}

wxString German(const struct tm& t) {
    return wxString::Format(wxT("%02d.%02d.%04d"), t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
}
wxString Spanish(const struct tm& t) {
    return wxString::Format(wxT("%02d/%02d/%02d"), t.tm_mday, t.tm_mon + 1, t.tm_year % 100);
}

INSTANTIATE_TEST_SUITE_P(Regions, FrameCopyOfferDateTest,
                         ::testing::Values(RegionCase{L"de_DE.UTF-8", &German}, RegionCase{L"es_ES.UTF-8", &Spanish}));

}  // namespace
}  // namespace test
}  // namespace vostrell

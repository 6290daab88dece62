// The progress dialog as the main window and the generator drive it: no
// modal run, a disabled parent, a list that keeps the log of the run and a
// callback told once which button ended it.
#include "dialogs/GaugeDialog.h"
#include "DialogTestSupport.h"

#include <wx/dcclient.h>
#include <wx/frame.h>

namespace vostrell {
namespace test {
namespace {

struct Calls {
    std::vector<int> ids;
    static bool Record(int id, void* data) {
        static_cast<Calls*>(data)->ids.push_back(id);
        return false;
    }
};

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Owner"), wxDefaultPosition, wxSize(800, 600));
        m_frame->Show();
        m_dialog = new CVLOGaugeDlg(m_frame, wxT("Progress"));
    }
    void TearDown() override {
        m_dialog->Destroy();
        m_frame->Destroy();
        PumpFor(std::chrono::milliseconds(20));
    }
    std::vector<wxString> Rows() const {
        std::vector<wxString> rows;
        for (long i = 0; i < m_dialog->m_messageList->GetItemCount(); ++i)
            rows.push_back(m_dialog->m_messageList->GetItemText(i));
        return rows;
    }

    wxFrame* m_frame = nullptr;
    CVLOGaugeDlg* m_dialog = nullptr;
};

TEST_F(ProgressTest, BuiltHiddenInLabelModeWithoutButtons) {
    EXPECT_FALSE(m_dialog->IsShown());
    EXPECT_FALSE(m_dialog->IsModal());
    EXPECT_FALSE(m_dialog->m_listMode);
    EXPECT_FALSE(m_dialog->m_hasRange);
    EXPECT_EQ(nullptr, m_dialog->m_callback);
    EXPECT_EQ(wxT("Default Text"), m_dialog->m_messageLabel->GetLabel());
    EXPECT_EQ(100, m_dialog->m_gauge->GetRange());
    EXPECT_FALSE(m_dialog->m_messageList->IsShown());
    EXPECT_FALSE(m_dialog->m_okButton->IsShown());
    EXPECT_FALSE(m_dialog->m_cancelButton->IsShown());
    EXPECT_EQ(wxID_OK, m_dialog->m_okButton->GetId());
    EXPECT_EQ(wxID_CANCEL, m_dialog->m_cancelButton->GetId());
}

TEST_F(ProgressTest, TheListKeepsItsRowsAndTheButtonCallsBackOnce) {
    for (int button : {wxID_OK, wxID_CANCEL}) {
        Calls calls;
        ASSERT_TRUE(m_dialog->ShowProgress(wxT("Publishing your shop"), wxT("Publish"), -1, wxID_CANCEL, true));
        m_dialog->m_callback = &Calls::Record;
        m_dialog->m_callbackData = &calls;
        EXPECT_FALSE(m_frame->IsEnabled());
        EXPECT_TRUE(m_dialog->m_listMode);
        EXPECT_TRUE(m_dialog->m_okButton->IsShown());  // either id shows both
        EXPECT_TRUE(m_dialog->m_cancelButton->IsShown());
        m_dialog->Pulse(wxT("Uploading index.php"));
        m_dialog->Pulse(wxString());  // nothing written
        m_dialog->Pulse(wxT("Uploading shop_files/style.css"));
        EXPECT_FALSE(m_dialog->Step(1, wxT("not written: no range")));
        m_dialog->Pulse(wxT("The shop has been uploaded successfully."));
        EXPECT_EQ((std::vector<wxString>{wxT("Uploading index.php"), wxT("Uploading shop_files/style.css"),
                                         wxT("The shop has been uploaded successfully.")}),
                  Rows());
        EXPECT_EQ(wxT("Publishing your shop"), m_dialog->m_messageLabel->GetLabel());
        if (button == wxID_OK) Screenshot(m_dialog, wxT("CVLOGaugeDlg-list"));

        // The delayed close of the main window leaves a list-mode run alone.
        ClickId(m_dialog, button);
        EXPECT_EQ(std::vector<int>{button}, calls.ids);
        EXPECT_FALSE(m_dialog->IsShown());
        EXPECT_TRUE(m_frame->IsEnabled());
        EXPECT_EQ(nullptr, m_dialog->m_callback);
        EXPECT_EQ(3u, Rows().size());  // still there to read

        // Ending again tells nobody.
        m_dialog->HideProgress();
        CloseBox(m_dialog);
        EXPECT_EQ(std::vector<int>{button}, calls.ids);
    }
}

TEST_F(ProgressTest, AnEndWithoutAButtonCountsAsCancel) {
    // Label mode: hiding tells the callback 5101, once.
    Calls calls;
    m_dialog->ShowProgress(wxT("Saving"), wxT("Progress"), -1, -1, false);
    m_dialog->m_callback = &Calls::Record;
    m_dialog->m_callbackData = &calls;
    EXPECT_TRUE(m_dialog->HideProgress());
    m_dialog->HideProgress();
    EXPECT_EQ(std::vector<int>{wxID_CANCEL}, calls.ids);

    // List mode with buttons: the close box is Cancel.
    m_dialog->ShowProgress(wxT("Publishing"), wxT("Publish"), -1, wxID_CANCEL, true);
    m_dialog->m_callback = &Calls::Record;
    m_dialog->m_callbackData = &calls;
    CloseBox(m_dialog);
    EXPECT_EQ((std::vector<int>{wxID_CANCEL, wxID_CANCEL}), calls.ids);
    EXPECT_FALSE(m_dialog->IsShown());
    EXPECT_TRUE(m_frame->IsEnabled());

    // List mode: HideProgress only hides and gives the parent back.
    m_dialog->ShowProgress(wxT("Publishing"), wxT("Publish"), -1, wxID_CANCEL, true);
    m_dialog->m_callback = &Calls::Record;
    m_dialog->m_callbackData = &calls;
    m_dialog->HideProgress();
    EXPECT_EQ(2u, calls.ids.size());
    EXPECT_TRUE(m_frame->IsEnabled());
    m_dialog->m_callback = nullptr;

    // A run without buttons cannot be closed half-way.
    m_dialog->ShowProgress(wxT("Loading"), wxT("Progress"), -1, -1, false);
    CloseBox(m_dialog);
    EXPECT_TRUE(m_dialog->IsShown());
    EXPECT_FALSE(m_frame->IsEnabled());
    m_dialog->HideProgress();
    EXPECT_TRUE(m_frame->IsEnabled());
}

TEST_F(ProgressTest, TheBarCountsInsideItsRange) {
    m_dialog->ShowProgress(wxT("Saving your shop"), wxT("Progress"), 10, -1, false);
    EXPECT_TRUE(m_dialog->m_hasRange);
    EXPECT_EQ(0, m_dialog->m_gauge->GetValue());
    for (int i = 0; i < 3; ++i) m_dialog->Pulse(wxString());
    EXPECT_EQ(3, m_dialog->m_gauge->GetValue());
    EXPECT_TRUE(m_dialog->Step(5, wxT("Saving products.xml")));
    EXPECT_EQ(8, m_dialog->m_gauge->GetValue());
    // Label mode: the message goes to the label.
    EXPECT_EQ(wxT("Saving products.xml"), m_dialog->m_messageLabel->GetLabel());
    Screenshot(m_dialog, wxT("CVLOGaugeDlg-label"));
    // More steps than the range: the bar stops at its end.
    EXPECT_TRUE(m_dialog->Step(100, wxString()));
    EXPECT_EQ(10, m_dialog->m_gauge->GetValue());
    m_dialog->Pulse(wxString());
    EXPECT_EQ(10, m_dialog->m_gauge->GetValue());
    EXPECT_TRUE(m_dialog->Step(-50, wxString()));
    EXPECT_EQ(0, m_dialog->m_gauge->GetValue());

    // The main message leaves the size alone when it fits.
    const wxSize before = m_dialog->GetSize();
    EXPECT_TRUE(m_dialog->SetMainMessage(wxT("Almost done")));
    EXPECT_EQ(before, m_dialog->GetSize());
    // A message longer than the dialog widens it rather than being cut.
    m_dialog->SetMainMessage(wxT("Saving /home/owner/Documents/Vostrell/My Very Long Shop Name With Many Words.vlo"));
    EXPECT_GE(m_dialog->GetClientSize().x, m_dialog->m_messageLabel->GetBestSize().x);
    m_dialog->HideProgress();
}

TEST_F(ProgressTest, ALongMessageIsBrokenIntoRowsTheListShowsWhole) {
    m_dialog->ShowProgress(wxT("Synchronizing..."), wxT("Upload"), 20, wxID_CANCEL, true);
    PumpFor(std::chrono::milliseconds(100));
    const wxString message =
        wxT("Couldn't connect to the server: The remote server denied login. Your username and/or password is not "
            "correct, or attempting more concurrent connections than the server allows. [67]");
    m_dialog->Pulse(wxT("Testing connection... "));
    m_dialog->Pulse(message);
    m_dialog->Pulse(wxT("First line\nSecond line"));
    const std::vector<wxString> rows = Rows();
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(wxT("Testing connection... "), rows[0]);
    EXPECT_EQ(wxT("First line"), rows[rows.size() - 2]);
    EXPECT_EQ(wxT("Second line"), rows.back());
    wxString joined;
    for (size_t i = 1; i + 2 < rows.size(); ++i) joined += (joined.empty() ? wxT("") : wxT(" ")) + rows[i];
    EXPECT_EQ(message, joined);
    wxClientDC dc(m_dialog->m_messageList);
    dc.SetFont(m_dialog->m_messageList->GetFont());
    for (const wxString& row : rows)
        EXPECT_LE(dc.GetTextExtent(row).x, m_dialog->m_messageList->GetClientSize().x) << row.utf8_string();
    Screenshot(m_dialog, wxT("CVLOGaugeDlg-wrapped"));
    m_dialog->HideProgress();
}

// A callback that keeps the run (the owner answered No to cancelling):
// the dialog stays, and the next press reaches the same callback.
TEST_F(ProgressTest, ACallbackThatKeepsTheRunKeepsTheDialog) {
    struct Keeping {
        std::vector<int> ids;
        bool keep = true;
        static bool Answer(int id, void* data) {
            auto* self = static_cast<Keeping*>(data);
            self->ids.push_back(id);
            return self->keep;
        }
    } keeping;
    m_dialog->ShowProgress(wxT("Uploading..."), wxT("Upload"), -1, wxID_CANCEL, true);
    m_dialog->m_callback = &Keeping::Answer;
    m_dialog->m_callbackData = &keeping;
    ClickId(m_dialog, wxID_CANCEL);
    EXPECT_TRUE(m_dialog->IsShown());
    EXPECT_FALSE(m_frame->IsEnabled());
    keeping.keep = false;
    ClickId(m_dialog, wxID_OK);
    EXPECT_EQ((std::vector<int>{wxID_CANCEL, wxID_OK}), keeping.ids);
    EXPECT_FALSE(m_dialog->IsShown());
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_EQ(nullptr, m_dialog->m_callback);
}

TEST_F(ProgressTest, EscapeIsCancelWhileCancelIsShown) {
    Calls calls;
    m_dialog->ShowProgress(wxT("Publishing"), wxT("Publish"), -1, wxID_CANCEL, true);
    m_dialog->m_callback = &Calls::Record;
    m_dialog->m_callbackData = &calls;
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(m_dialog);
    m_dialog->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(std::vector<int>{wxID_CANCEL}, calls.ids);
    EXPECT_FALSE(m_dialog->IsShown());
}

}  // namespace
}  // namespace test
}  // namespace vostrell

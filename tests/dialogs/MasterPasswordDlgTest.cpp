// The master password dialogs, driven as the owner would: each modal run
// is answered by a script that the modal hook starts once the dialog shows.
#include "dialogs/MasterPasswordDlg.h"
#include "dialogs/MasterPasswordPrompt.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <deque>
#include <functional>

namespace vostrell {
namespace test {
namespace {

// Runs one script per modal dialog, in the order the dialogs show. A
// message box is answered at once with OK and its text kept.
class ModalScript : public wxModalDialogHook {
public:
    using Step = std::function<void(wxDialog*)>;
    ModalScript() { Register(); }
    ~ModalScript() override { Unregister(); }

    void Then(Step step) { m_steps.push_back(std::move(step)); }
    std::vector<wxString> messages;
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        // The C++ cast: the toolkit's class information calls a GTK message
        // box a wxMessageDialog while its real class is another one.
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        ++shown;
        if (m_steps.empty()) {
            ADD_FAILURE() << "no script for a dialog";
            return wxID_CANCEL;
        }
        Step step = m_steps.front();
        m_steps.pop_front();
        wxTheApp->CallAfter([step, dialog] { step(dialog); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<Step> m_steps;
};

void Click(wxDialog* dialog, int id) {
    wxButton* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(nullptr, button) << id;
    ASSERT_TRUE(button->IsEnabled()) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

void PressEscape(wxDialog* dialog) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(key);
}

wxTextCtrl* PasswordOf(wxDialog* dialog) {
    return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_MASTERPASSWORD_TEXT));
}

// Keeps a picture of the dialog beside the test for a person to look at.
void Screenshot(wxDialog* dialog, const wxString& name) {
    PumpFor(std::chrono::milliseconds(100));
    wxSize size = dialog->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC screen(dialog);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
}

TEST(MasterPasswordDialogs, LayoutOfThePasswordDialog) {
    MasterPasswordDlg* dialog = new MasterPasswordDlg(wxT("Master Password"), wxSize(400, 300));
    EXPECT_EQ(ID_MASTERPASSWORDDLG, dialog->GetId());
    EXPECT_EQ(nullptr, dialog->GetParent());
    EXPECT_EQ(0, dialog->GetWindowStyleFlag() & wxCLOSE_BOX);
    EXPECT_EQ(0, dialog->GetWindowStyleFlag() & wxRESIZE_BORDER);
    EXPECT_NE(0, dialog->GetWindowStyleFlag() & wxCAPTION);
    EXPECT_NE(0, dialog->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    wxTextCtrl* password = PasswordOf(dialog);
    ASSERT_NE(nullptr, password);
    EXPECT_NE(0, password->GetWindowStyleFlag() & wxTE_PASSWORD);
    for (int id : {int(ID_MASTERPASSWORD_HELP), int(wxID_OK), int(wxID_CANCEL)})
        EXPECT_NE(nullptr, dynamic_cast<wxButton*>(dialog->FindWindow(id))) << id;

    // The field takes 64 characters and no more.
    password->SetFocus();
    for (int i = 0; i < 70; ++i) password->WriteText(wxT("x"));
    EXPECT_EQ(64u, password->GetValue().length());

    dialog->Show();
    Screenshot(dialog, wxT("MasterPasswordDlg"));
    dialog->Destroy();

    // The dynamic classes can be made by name, with no controls.
    wxObject* made = wxCreateDynamicObject(wxT("MasterPasswordResetDlg"));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(nullptr, static_cast<wxWindow*>(made)->GetChildren().GetFirst());
    delete made;
}

TEST(MasterPasswordDialogs, OkGivesTheTypedPassword) {
    ModalScript script;
    script.Then([](wxDialog* dialog) {
        PasswordOf(dialog)->ChangeValue(wxT("Secret Key1"));
        Click(dialog, wxID_OK);
    });
    MasterPasswordDialogPrompt prompt;
    wxString password;
    EXPECT_EQ(wxID_OK, prompt.AskMasterPassword(password));
    EXPECT_EQ(wxT("Secret Key1"), password);
    EXPECT_EQ(1, script.shown);
}

TEST(MasterPasswordDialogs, HelpThenCancelReturnsToTheTypedText) {
    ModalScript script;
    bool checked = false;
    script.Then([&checked](wxDialog* dialog) {
        PasswordOf(dialog)->ChangeValue(wxT("half typed"));
        Click(dialog, ID_MASTERPASSWORD_HELP);  // runs the reset dialog
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(wxT("half typed"), PasswordOf(dialog)->GetValue());
        checked = true;
        Click(dialog, wxID_CANCEL);
    });
    script.Then([](wxDialog* reset) {
        EXPECT_EQ(ID_MASTERPASSWORDRESETDLG, reset->GetId());
        EXPECT_NE(nullptr, reset->GetParent());
        // The dialog shares its id with the field, so look among the children.
        wxTextCtrl* field = nullptr;
        for (wxWindow* child : reset->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child)) field = text;
        ASSERT_NE(nullptr, field);
        EXPECT_EQ(ID_MASTERPASSWORDRESET_TEXT, field->GetId());
        EXPECT_NE(0, field->GetWindowStyleFlag() & wxTE_PASSWORD);
        EXPECT_FALSE(field->IsEnabled());
        Screenshot(reset, wxT("MasterPasswordResetDlg"));
        Click(reset, wxID_CANCEL);
    });
    MasterPasswordDialogPrompt prompt;
    wxString password = wxT("untouched");
    EXPECT_EQ(wxID_CANCEL, prompt.AskMasterPassword(password));
    EXPECT_EQ(wxT("untouched"), password);
    EXPECT_TRUE(checked);
    EXPECT_EQ(2, script.shown);
}

TEST(MasterPasswordDialogs, HelpThenResetEndsBothDialogs) {
    ModalScript script;
    script.Then([](wxDialog* dialog) {
        PasswordOf(dialog)->ChangeValue(wxT("forgotten"));
        Click(dialog, ID_MASTERPASSWORD_HELP);
    });
    script.Then([](wxDialog* reset) { Click(reset, wxID_RESET); });
    MasterPasswordDialogPrompt prompt;
    wxString password;
    EXPECT_EQ(wxID_RESET, prompt.AskMasterPassword(password));
    EXPECT_EQ(wxT(""), password);
}

// The reset loses every stored password: Enter pressed by habit cancels it.
TEST(MasterPasswordDialogs, EnterInTheResetDialogKeepsThePasswords) {
    ModalScript script;
    // The button's id, read while the dialog is still there.
    wxWindowID focused = wxID_NONE;
    script.Then([](wxDialog* dialog) {
        Click(dialog, ID_MASTERPASSWORD_HELP);
        if (dialog->IsModal()) Click(dialog, wxID_CANCEL);
    });
    script.Then([&focused](wxDialog* reset) {
        const bool inReset = PumpUntil(
            [reset] {
                wxWindow* focus = wxWindow::FindFocus();
                return focus && wxGetTopLevelParent(focus) == reset;
            },
            std::chrono::seconds(30));
        if (wxWindow* focus = wxWindow::FindFocus()) focused = focus->GetId();
        wxUIActionSimulator keys;
        keys.Char(WXK_RETURN);
        if (inReset) PumpUntil([reset] { return !reset->IsModal(); }, std::chrono::seconds(30));
        if (reset->IsModal()) reset->EndModal(-2);
    });
    MasterPasswordDialogPrompt prompt;
    wxString password;
    const int answer = prompt.AskMasterPassword(password);
    ASSERT_NE(wxID_NONE, focused) << "no keyboard focus on this display";
    EXPECT_EQ(wxID_CANCEL, focused);
    EXPECT_EQ(wxID_CANCEL, answer);
    EXPECT_EQ(2, script.shown);
}

TEST(MasterPasswordDialogs, EscapeCancelsEitherDialog) {
    ModalScript script;
    script.Then([](wxDialog* dialog) {
        Click(dialog, ID_MASTERPASSWORD_HELP);
        PressEscape(dialog);
    });
    script.Then([](wxDialog* reset) { PressEscape(reset); });
    MasterPasswordDialogPrompt prompt;
    wxString password;
    EXPECT_EQ(wxID_CANCEL, prompt.AskMasterPassword(password));
    EXPECT_EQ(2, script.shown);
}

TEST(MasterPasswordDialogs, ErrorsAreShownAsMessageBoxes) {
    ModalScript script;
    MasterPasswordDialogPrompt prompt;
    prompt.ShowError(wxT("Tambrel Software"), wxT("Application does not start without a password."));
    ASSERT_EQ(1u, script.messages.size());
    EXPECT_EQ(wxT("Application does not start without a password."), script.messages[0]);
}

}  // namespace
}  // namespace test
}  // namespace vostrell

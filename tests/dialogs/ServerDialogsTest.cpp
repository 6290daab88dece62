// The "My Servers" dialog, the proxy list and the user name and password
// prompt, run modally under Xvfb over a private settings file: typed text,
// Tab to leave a field, clicks on their buttons, OK and Cancel.
#include "DialogTestSupport.h"

#include "controls/CustomTextCtrlThreeClick.h"
#include "controls/PasswordCtrl.h"
#include "controls/FieldNotice.h"
#include "dialogs/FTPSettingsDlg.h"
#include "dialogs/ProxyDialog.h"
#include "dialogs/UsernamePasswordDlg.h"
#include "dialogs/WarningDialog.h"
#include "foundation/Platform.h"
#include "model/LanguageManager.h"
#include "settings/ServerUrl.h"
#include "support/EventWaits.h"
#include "support/PointerMoves.h"
#include "transfer/Protocol.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>

namespace vostrell {
namespace test {
namespace {

ServerRecord StoredProfile(const wxString& name, const wxString& url, const wxString& password = wxString()) {
    ServerRecord record;
    record.Set(-1, name, url, wxT("owner"), password, PROTOCOL_FTP, !password.empty(), wxString(), wxT("/shop/"),
               21, wxT("note"));
    return record;
}

std::vector<wxString> ListRows(wxListBox* list) {
    std::vector<wxString> rows;
    for (unsigned i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetString(i));
    return rows;
}

// More Options opened and the port box given the keyboard with its whole
// text selected. A box the keyboard does not reach fails the test, which
// could type nothing into it.
::testing::AssertionResult ThePortReadyToType(FTPSettingsDlg* d) {
    Click(d->m_moreOptions);
    if (!PumpUntil([d] { return d->m_port->IsShownOnScreen(); }, std::chrono::seconds(30)))
        return ::testing::AssertionFailure() << "the port box was not shown by More Options";
    d->m_port->SetFocus();
    if (!PumpUntil([d] { return wxWindow::FindFocus() == d->m_port; }, std::chrono::seconds(30)))
        return ::testing::AssertionFailure() << "the port box got no keyboard focus within 30 s";
    d->m_port->SetSelection(-1, -1);
    return ::testing::AssertionSuccess();
}

class ServerDialogsTest : public SettingsFixture {
protected:
    // Runs the dialog modally; `body` drives it and must end it.
    template <typename Dialog>
    int Run(Dialog& dialog, ModalScript& script, std::function<void(Dialog*)> body) {
        script.Then([body](wxDialog* shown) {
            PumpUntil([shown] { return shown->IsShownOnScreen(); }, std::chrono::seconds(30));
            body(static_cast<Dialog*>(shown));
        });
        return dialog.ShowModal();
    }
    int StoreProfile(const wxString& name, const wxString& url, const wxString& password = wxString()) {
        ServerRecord record = StoredProfile(name, url, password);
        return Config()->SaveServer(record);
    }
    std::string SettingsBytes() { return ReadFile(Config()->GetConfigFile().GetFullPath()); }
};

TEST_F(ServerDialogsTest, AddedProfileIsCheckedAndStoredOnOkWithItsSecretsEnciphered) {
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    // No stored profiles: the fields stay empty and disabled until Add.
    EXPECT_FALSE(dialog.m_nickname->IsEnabled());
    EXPECT_FALSE(dialog.m_deleteButton->IsEnabled());
    ModalScript script;
    const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        Click(d->m_addButton);
        EXPECT_TRUE(d->m_nickname->IsEnabled());
        EXPECT_EQ(wxT("anonymous"), d->m_user->GetValue());
        EXPECT_EQ(1u, d->m_list->GetCount());
        if (TypeInto(d->m_nickname, wxT("Shop host")) && TypeInto(d->m_server, wxT(" ftp://127.0.0.1 ")) &&
            TypeInto(d->m_user, wxT("shopowner")) && TypeInto(d->m_password, wxT("Secret-Pass-42")))
            PressKey(WXK_TAB);
        EXPECT_EQ(wxT("127.0.0.1"), d->m_server->GetValue());
        EXPECT_EQ(PROTOCOL_FTP, d->m_protocol->GetSelection());
        EXPECT_EQ((std::vector<wxString>{wxT("Shop host")}), ListRows(d->m_list));
        Click(d->m_okButton);
    });
    EXPECT_EQ(wxID_OK, answer);
    const ServerRecordList stored = Config()->GetServers();
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(wxT("Shop host"), stored[0].ServerName);
    EXPECT_EQ(wxT("127.0.0.1"), stored[0].Url);
    EXPECT_EQ(wxT("shopowner"), stored[0].ServerUser);
    EXPECT_EQ(wxT("Secret-Pass-42"), stored[0].ServerPass);
    EXPECT_EQ(stored[0].IDServer, dialog.GetCurrentServerId());
    // The settings file holds neither the user name nor the password in clear.
    const std::string bytes = SettingsBytes();
    EXPECT_EQ(std::string::npos, bytes.find("Secret-Pass-42"));
    EXPECT_EQ(std::string::npos, bytes.find("shopowner"));
}

// A new profile's password field holds the hidden "anonymous". The owner
// tabs into it, and selects it with Ctrl+A or Shift+Home as in any field
// before typing the real password: what is stored is what was typed, not
// "anonymous" with it joined.
TEST_F(ServerDialogsTest, PasswordTypedOverTheDefaultReplacesIt) {
    const struct {
        const char* gesture;
        int key, modifiers;
    } gestures[] = {{"Ctrl+A", 'A', wxMOD_CONTROL}, {"Shift+Home", WXK_HOME, wxMOD_SHIFT}};
    for (const auto& g : gestures) {
        FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
        ModalScript script;
        Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            Click(d->m_addButton);
            PumpUntil([d] { return d->m_password->GetPassword() == wxT("anonymous"); }, std::chrono::seconds(30));
            ASSERT_EQ(wxT("anonymous"), d->m_password->GetPassword());
            // Each profile a name of its own (the nickname is selected).
            wxUIActionSimulator sim;
            sim.Text(g.key == 'A' ? "first host" : "second host");
            PumpFor(std::chrono::milliseconds(100));
            d->m_user->SetFocus();
            PumpUntil([d] { return wxWindow::FindFocus() == d->m_user; }, std::chrono::seconds(30));
            sim.Char(WXK_TAB);
            const bool focused =
                PumpUntil([d] { return wxWindow::FindFocus() == d->m_password; }, std::chrono::seconds(30));
            if (!focused) Click(d->m_cancelButton);
            ASSERT_TRUE(focused) << "Tab did not bring the keyboard to the password";
            sim.Char(WXK_END);
            PumpFor(std::chrono::milliseconds(100));
            sim.Char(g.key, g.modifiers);
            PumpFor(std::chrono::milliseconds(100));
            sim.Text("pw");
            PumpUntil([d] { return d->m_password->GetPassword().EndsWith(wxT("pw")); }, std::chrono::seconds(30));
            Screenshot(d, wxString(wxT("ServerPasswordTyped-")) + (g.key == 'A' ? wxT("CtrlA") : wxT("ShiftHome")));
            d->m_server->ChangeValue(wxT("host.example"));  // a profile without an address is refused
            Click(d->m_okButton);
        });
        const ServerRecordList stored = Config()->GetServers();
        ASSERT_FALSE(stored.empty()) << g.gesture;
        EXPECT_EQ(wxT("pw"), stored.back().ServerPass) << g.gesture;
    }
}

// A new profile's password "anonymous" is a default, as its user name is:
// grey while the field is left, and with "Show password" ticked too a click
// into it and "secret" make the password "secret", never "anonymoussecret".
TEST_F(ServerDialogsTest, ANewProfilesPasswordIsADefaultTheFirstKeyReplaces) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
        ModalScript script;
        bool greyBefore = false;
        const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            Click(d->m_addButton);
            ASSERT_TRUE(TypeInto(d->m_nickname, wxT("Shop host")));
            ASSERT_TRUE(TypeInto(d->m_server, wxT("shop.example")));
            if (shown) {
                const wxSize size = d->m_showPassword->GetSize();
                MovePointerInto(d->m_showPassword, wxPoint(8, size.y / 2));
                wxUIActionSimulator().MouseClick();
                ASSERT_TRUE(PumpUntil([d] { return d->m_password->IsPasswordShown(); }, std::chrono::seconds(30)))
                    << "the click did not tick Show password";
            }
            greyBefore = d->m_password->IsDefaultShown() &&
                         d->m_password->GetForegroundColour() == wxColour(180, 180, 180);
            if (shown) Screenshot(d, wxT("ServerPasswordDefaultShown"));
            // A click past the end of the text, where the caret follows it.
            const wxSize size = d->m_password->GetClientSize();
            MovePointerInto(d->m_password, wxPoint(size.x - 12, size.y / 2));
            wxUIActionSimulator sim;
            sim.MouseClick();
            ASSERT_TRUE(PumpUntil([d] { return wxWindow::FindFocus() == d->m_password; }, std::chrono::seconds(30)))
                << "the click did not bring the keyboard to the password";
            HandleTheQueue();
            sim.Text("secret");
            PumpUntil([d] { return d->m_password->GetPassword().EndsWith(wxT("secret")); }, std::chrono::seconds(30));
            Click(d->m_okButton);
        });
        EXPECT_TRUE(greyBefore);
        EXPECT_EQ(wxID_OK, answer);
        const ServerRecord added = Config()->GetServerById(dialog.GetCurrentServerId());
        EXPECT_EQ(wxT("secret"), added.ServerPass);
        Config()->DeleteServer(added.IDServer);
    }
}

// The windows of `dialog` the field note on the screen lies over (captions
// too: a note over "Proxy:" hides what the box below it is for), and
// "outside" when it leaves the dialog.
std::vector<wxString> CoveredByTheNote(wxWindow* dialog) {
    std::vector<wxString> covered;
    wxWindow* note = FieldNoticeWindow();
    if (!note) return covered;
    const wxRect at = note->GetScreenRect();
    wxRect inside = dialog->GetClientRect();
    inside.SetPosition(dialog->ClientToScreen(wxPoint(0, 0)));
    if (!inside.Contains(at)) covered.push_back(wxT("outside"));
    std::function<void(wxWindow*)> visit = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShownOnScreen() || dynamic_cast<wxStaticBox*>(child) ||
                dynamic_cast<wxStaticLine*>(child))
                continue;
            bool inner = false;
            for (wxWindow* grandChild : child->GetChildren()) inner = inner || grandChild->IsShownOnScreen();
            if (inner) {
                visit(child);
                continue;
            }
            // A caption with no text (one that waits for a word) shows nothing to hide.
            if (dynamic_cast<wxStaticText*>(child) && child->GetLabel().empty()) continue;
            if (child->GetScreenRect().Intersects(at))
                covered.push_back(wxString(child->GetClassInfo()->GetClassName()) + wxT(" ") + child->GetLabel());
        }
    };
    visit(dialog);
    return covered;
}

// A port has neither sign nor separators: a typed minus or comma is refused
// with a word at the box, and so are the digits typed right after it, so
// "-31999" never becomes another port (the smallest one, or 31999) than the
// one shown, nor "1,95" the port 195 or the 1 the comma left: the box left
// then keeps its port and says so.
TEST_F(ServerDialogsTest, ASignOrSeparatorIsRefusedInThePort) {
    const struct {
        const char* typed;
        int port;
        const wchar_t* typing;  // the note while typing; null: none
        const wchar_t* notice;  // the note once left
        const wchar_t* screenshot;  // null: none
    } cases[] = {
        {"-31999", 21, L"This value cannot be negative", L"This value cannot be negative. The earlier value is back",
         L"ServerPortTypedMinus"},
        {"1,95", 21, L"A port is a number from 1 to 65535",
         L"A port is a number from 1 to 65535: the earlier value is back", nullptr},
        // No port: the box would make it 1 without a word.
        {"0", 21, nullptr, L"A port is a number from 1 to 65535: the earlier value is back", L"ServerPortZeroPutBack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ForgetFieldNotices();
        FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
        ModalScript script;
        int port = 0;
        Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            Click(d->m_addButton);
            ASSERT_TRUE(ThePortReadyToType(d));
            wxUIActionSimulator sim;
            sim.Text(c.typed);
            if (c.typing) PumpUntil([&] { return LastFieldNotice() == c.typing; }, std::chrono::seconds(30));
            // The note covers nothing of the form: not the port, nor the
            // "Proxy:" caption and box below it.
            int notesSeen = FieldNoticeWindow() ? 1 : 0;
            EXPECT_EQ(std::vector<wxString>(), CoveredByTheNote(d)) << "while typing";
            // Tab takes the focus on once the typed keys are handled; the
            // box's value is what leaving it made of them.
            sim.Char(WXK_TAB);
            PumpUntil([d] { return wxWindow::FindFocus() != d->m_port; }, std::chrono::seconds(30));
            port = d->m_port->GetValue();
            if (FieldNoticeWindow()) ++notesSeen;
            EXPECT_EQ(std::vector<wxString>(), CoveredByTheNote(d)) << "after Tab";
            EXPECT_GT(notesSeen, 0) << "no note was on the screen to look at";
            if (c.screenshot) Screenshot(d, c.screenshot);
            Click(d->m_cancelButton);
        });
        EXPECT_EQ(c.port, port);
        EXPECT_EQ(wxString(c.notice), LastFieldNotice());
    }
}

// A port the box cannot hold, left with Tab: the profile keeps the port it
// had, the one the box shows again, not the nearest one the box could hold.
TEST_F(ServerDialogsTest, APortOfZeroLeavesTheProfilesPortWithAWord) {
    StoreProfile(wxT("alpha"), wxT("alpha.example"));
    ForgetFieldNotices();
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    wxString shown;
    const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        d->SelectServer(0);
        ASSERT_TRUE(ThePortReadyToType(d));
        wxUIActionSimulator sim;
        sim.Text("0");
        PumpUntil([d] { return d->m_port->GetTextValue() == wxT("0"); }, std::chrono::seconds(30));
        sim.Char(WXK_TAB);
        PumpUntil([d] { return wxWindow::FindFocus() != d->m_port && !ShownFieldNotice().empty(); },
                  std::chrono::seconds(30));
        shown = ShownFieldNotice();
        EXPECT_EQ(21, d->m_port->GetValue());
        Click(d->m_okButton);
    });
    EXPECT_EQ(wxID_OK, answer);
    EXPECT_EQ(wxT("A port is a number from 1 to 65535: the earlier value is back"), shown);
    const ServerRecordList stored = Config()->GetServers();
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(21, stored[0].port);
}

// "0" is no port. However the owner ends its entry (Enter, Tab, a click in
// another field, OK) the box gives back the profile's port with the reason,
// and OK stores that port: never the 1 that GTK's box makes of "0" at Enter.
// OK itself, with "0" still in the box, first shows the port it gives back.
TEST_F(ServerDialogsTest, APortOfZeroGivesBackTheProfilesPortHoweverTheEntryEnds) {
    ServerRecord profile = StoredProfile(wxT("alpha"), wxT("alpha.example"));
    profile.port = 2121;
    Config()->SaveServer(profile);
    enum class Ending { EnterThenTab, Enter, ClickInAnotherField, Ok };
    const struct {
        const char* what;
        Ending ending;
    } cases[] = {
        {"Enter, then Tab", Ending::EnterThenTab},
        {"Enter, then OK", Ending::Enter},
        {"a click in the nickname", Ending::ClickInAnotherField},
        {"OK", Ending::Ok},
    };
    const wxString reason = wxT("A port is a number from 1 to 65535: the earlier value is back");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetFieldNotices();
        FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
        ModalScript script;
        int shownPort = 0;
        bool stayedForTheNote = false;
        const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            d->SelectServer(0);
            ASSERT_TRUE(ThePortReadyToType(d));
            wxUIActionSimulator sim;
            sim.Text("0");
            ASSERT_TRUE(PumpUntil([d] { return d->m_port->GetTextValue() == wxT("0"); }, std::chrono::seconds(30)))
                << "the typed 0 did not reach the port box";
            auto said = [&] { return LastFieldNotice() == reason; };
            switch (c.ending) {
                case Ending::EnterThenTab:
                case Ending::Enter:
                    sim.Char(WXK_RETURN);
                    PumpUntil([&] { return said() || !d->IsModal(); }, std::chrono::seconds(30));
                    if (c.ending == Ending::EnterThenTab && d->IsModal()) {
                        sim.Char(WXK_TAB);
                        PumpUntil([d] { return wxWindow::FindFocus() != d->m_port; }, std::chrono::seconds(30));
                    }
                    break;
                case Ending::ClickInAnotherField:
                    MovePointerInto(d->m_nickname, wxPoint(10, d->m_nickname->GetClientSize().y / 2));
                    sim.MouseClick();
                    PumpUntil([&] { return said() && wxWindow::FindFocus() == d->m_nickname; },
                              std::chrono::seconds(30));
                    break;
                case Ending::Ok:
                    Click(d->m_okButton);
                    stayedForTheNote = d->IsModal() && said();
                    break;
            }
            if (!d->IsModal()) return;
            shownPort = d->m_port->GetValue();
            EXPECT_EQ(wxT("2121"), d->m_port->GetTextValue());
            if (c.ending == Ending::Ok) Screenshot(d, wxT("ServerPortZeroAtOk"));
            Click(d->m_okButton);
        });
        EXPECT_EQ(wxID_OK, answer);
        EXPECT_EQ(reason, LastFieldNotice());
        if (c.ending != Ending::Enter) {
            EXPECT_EQ(2121, shownPort);
        }
        if (c.ending == Ending::Ok) {
            EXPECT_TRUE(stayedForTheNote) << "OK stored the port before the owner saw it given back";
        }
        const ServerRecordList stored = Config()->GetServers();
        ASSERT_EQ(1u, stored.size());
        EXPECT_EQ(2121, stored[0].port);
    }
}

// The owner types 25 over the profile's 21, then "0" over the 25, and
// clicks OK with the mouse. The click takes the focus out of the box, which
// gives back the port it showed last (25, not the 21 it found) with the
// reason; the dialog stays open for the owner to see it, and the note stays
// inside the dialog. The next OK stores 25.
TEST_F(ServerDialogsTest, APortOfZeroAtAClickOnOkKeepsTheDialogWithTheShownPort) {
    StoreProfile(wxT("alpha"), wxT("alpha.example"));
    ForgetFieldNotices();
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    bool stayed = false;
    wxString shownPort, note;
    std::vector<wxString> covered;
    const wxString reason = wxT("A port is a number from 1 to 65535: the earlier value is back");
    const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        d->SelectServer(0);
        ASSERT_TRUE(ThePortReadyToType(d));
        wxUIActionSimulator sim;
        sim.Text("25");
        ASSERT_TRUE(PumpUntil([d] { return d->m_port->GetTextValue() == wxT("25"); }, std::chrono::seconds(30)))
            << "the typed 25 did not reach the port box";
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("0");
        ASSERT_TRUE(PumpUntil([d] { return d->m_port->GetTextValue() == wxT("0"); }, std::chrono::seconds(30)))
            << "the typed 0 did not reach the port box";
        auto clickOk = [&] {
            MovePointerInto(d->m_okButton, wxPoint(d->m_okButton->GetClientSize().x / 2,
                                                   d->m_okButton->GetClientSize().y / 2));
            sim.MouseClick();
        };
        clickOk();
        PumpUntil([&] { return !d->IsModal() || (wxWindow::FindFocus() == d->m_port && !ShownFieldNotice().empty()); },
                  std::chrono::seconds(30));
        HandleTheQueue();
        stayed = d->IsModal();
        if (!stayed) return;
        shownPort = d->m_port->GetTextValue();
        note = ShownFieldNotice();
        covered = CoveredByTheNote(d);
        d->Refresh();
        d->Update();
        ScreenshotAsShown(d, wxT("ServerPortZeroAtAClickOnOk"));
        clickOk();
        PumpUntil([d] { return !d->IsModal(); }, std::chrono::seconds(30));
    });
    EXPECT_TRUE(stayed) << "OK ended the dialog with a port the owner had not seen come back";
    EXPECT_EQ(wxT("25"), shownPort);
    EXPECT_EQ(reason, note);
    EXPECT_EQ(std::vector<wxString>(), covered);
    EXPECT_EQ(wxID_OK, answer);
    const ServerRecordList stored = Config()->GetServers();
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(25, stored[0].port);
    EXPECT_EQ(nullptr, FieldNoticeWindow());
}

// A note said as the owner leaves a field (the port given back after "0"
// and Tab) goes with its dialog when Escape ends it: nothing of it stays over
// the window below.
TEST_F(ServerDialogsTest, ANoteGoesWithItsDialog) {
    StoreProfile(wxT("alpha"), wxT("alpha.example"));
    ForgetFieldNotices();
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    bool noteShown = false;
    const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        d->SelectServer(0);
        ASSERT_TRUE(ThePortReadyToType(d));
        wxUIActionSimulator sim;
        sim.Text("0");
        PumpUntil([d] { return d->m_port->GetTextValue() == wxT("0"); }, std::chrono::seconds(30));
        sim.Char(WXK_TAB);
        noteShown = PumpUntil([d] { return wxWindow::FindFocus() != d->m_port && FieldNoticeWindow() != nullptr; },
                              std::chrono::seconds(30));
        HandleTheQueue();
        noteShown = noteShown && FieldNoticeWindow() != nullptr;
        sim.Char(WXK_ESCAPE);
        PumpUntil([d] { return !d->IsModal(); }, std::chrono::seconds(30));
        if (d->IsModal()) Click(d->m_cancelButton);
    });
    EXPECT_TRUE(noteShown);
    EXPECT_EQ(wxID_CANCEL, answer);
    HandleTheQueue();
    EXPECT_EQ(nullptr, FieldNoticeWindow()) << ShownFieldNotice().utf8_string();
}

// A new profile's user name "anonymous" is a default: however the owner
// enters the field (a click in it, at the end of the text, or Tab), the
// first key typed replaces it, and it shows as a default (grey) while the
// field is left.
TEST_F(ServerDialogsTest, TheDefaultUserNameIsReplacedByTheFirstTypedKey) {
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "a click" : "Tab");
        FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
        ModalScript script;
        wxString user;
        bool greyBefore = false;
        Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            Click(d->m_addButton);
            PumpUntil([d] { return wxWindow::FindFocus() == d->m_nickname; }, std::chrono::seconds(30));
            greyBefore = d->m_user->IsSpecialTextShown();
            if (!byClick) Screenshot(d, wxT("ServerUserNameDefault"));
            wxUIActionSimulator sim;
            if (byClick) {
                const wxSize size = d->m_user->GetClientSize();
                // Past the end of the text, where the caret would follow it.
                MovePointerInto(d->m_user, wxPoint(d->m_user->GetTextExtent(wxT("anonymous")).x + 30, size.y / 2));
                sim.MouseClick();
            } else {
                d->m_server->SetFocus();
                PumpUntil([d] { return wxWindow::FindFocus() == d->m_server; }, std::chrono::seconds(30));
                sim.Char(WXK_TAB);
            }
            ASSERT_TRUE(PumpUntil([d] { return wxWindow::FindFocus() == d->m_user; }, std::chrono::seconds(30)))
                << "the user name got no keyboard focus";
            HandleTheQueue();
            sim.Text("shop");
            PumpUntil([d] { return d->m_user->GetRealValue().EndsWith(wxT("shop")); }, std::chrono::seconds(30));
            user = d->m_user->GetRealValue();
            Click(d->m_cancelButton);
        });
        EXPECT_TRUE(greyBefore);
        EXPECT_EQ(wxT("shop"), user);
    }
}

// A server typed with its scheme and port goes into the protocol, server
// and port fields; a text that is no address turns red and says why at the
// field.
TEST_F(ServerDialogsTest, AnAddressWithSchemeAndPortFillsItsFieldsAndOtherTextIsToldWhy) {
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    wxString host, refusedText, note;
    int protocol = -1, port = 0, portAfterRefusal = 0;
    const wxWindow* noteField = nullptr;
    bool red = false;
    Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        Click(d->m_addButton);
        d->m_protocol->SetSelection(PROTOCOL_SFTP);
        ASSERT_TRUE(TypeInto(d->m_server, wxT("ftp://127.0.0.1:2121")));
        PressKey(WXK_TAB);
        PumpUntil([d] { return wxWindow::FindFocus() != d->m_server; }, std::chrono::seconds(30));
        host = d->m_server->GetValue();
        protocol = d->m_protocol->GetSelection();
        port = d->m_port->GetValue();
        ForgetFieldNotices();
        ASSERT_TRUE(TypeInto(d->m_server, wxT("My shop")));
        PressKey(WXK_TAB);
        PumpUntil([] { return !LastFieldNotice().empty(); }, std::chrono::seconds(30));
        refusedText = d->m_server->GetValue();
        red = d->m_server->GetForegroundColour() == wxColour(255, 0, 0);
        note = LastFieldNotice();
        noteField = LastFieldNoticeField();
        portAfterRefusal = d->m_port->GetValue();
        Screenshot(d, wxT("ServerAddressRefused"));
        Click(d->m_cancelButton);
    });
    EXPECT_EQ(wxT("127.0.0.1"), host);
    EXPECT_EQ(PROTOCOL_FTP, protocol);
    EXPECT_EQ(2121, port);
    EXPECT_EQ(wxT("My shop"), refusedText);
    EXPECT_TRUE(red);
    EXPECT_EQ(wxT("A server address has no spaces: type the server's name or number, such as ftp.example.com or "
                  "192.168.1.10 (the nickname names the profile)"),
              note);
    EXPECT_EQ(static_cast<const wxWindow*>(dialog.m_server), noteField);
    EXPECT_EQ(2121, portAfterRefusal);
}

// Remember password cleared with a click: the password is gone from the
// field at once (no dots for a password that is not kept), the owner reads
// that it will be asked at each publication, and the stored profile keeps
// none.
TEST_F(ServerDialogsTest, APasswordNotRememberedLeavesTheFieldWithAWord) {
    StoreProfile(wxT("keeps"), wxT("a.example"), wxT("pw"));
    ForgetFieldNotices();
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    wxString passwordAfterClick, passwordAfterOptions, note;
    bool enabled = true, ticked = true;
    const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        d->SelectServer(0);
        const wxSize size = d->m_rememberPassword->GetSize();
        MovePointerInto(d->m_rememberPassword, wxPoint(8, size.y / 2));
        wxUIActionSimulator sim;
        sim.MouseClick();
        PumpUntil([d] { return !d->m_rememberPassword->GetValue(); }, std::chrono::seconds(30));
        HandleTheQueue();
        ticked = d->m_rememberPassword->GetValue();
        passwordAfterClick = d->m_password->GetPassword();
        enabled = d->m_password->IsEnabled();
        note = ShownFieldNotice();
        Screenshot(d, wxT("ServerPasswordNotRemembered"));
        Click(d->m_moreOptions);
        passwordAfterOptions = d->m_password->GetPassword();
        Click(d->m_okButton);
    });
    EXPECT_FALSE(ticked);
    EXPECT_EQ(wxT(""), passwordAfterClick);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(wxT("A password that is not remembered is asked for at each publication."), note);
    EXPECT_EQ(wxT(""), passwordAfterOptions);
    EXPECT_EQ(wxID_OK, answer);
    const ServerRecordList stored = Config()->GetServers();
    ASSERT_EQ(1u, stored.size());
    EXPECT_FALSE(stored[0].savePassword);
    EXPECT_EQ(wxT(""), stored[0].ServerPass);
}

TEST_F(ServerDialogsTest, CancelLeavesTheSettingsFileAsItWas) {
    StoreProfile(wxT("alpha"), wxT("alpha.example"));
    StoreProfile(wxT("beta"), wxT("beta.example"));
    const std::string before = SettingsBytes();
    const ServerRecordList stored = Config()->GetServers();
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        d->SelectServer(0);
        Click(d->m_addButton);
        d->SelectServerById(stored[1].IDServer);
        d->m_comments->SetValue(wxT("changed"));
        Tick(d->m_passive, !d->m_passive->GetValue());  // stores the shown profile in the pending set at once
        script.Then(Answer(wxYES));
        Click(d->m_deleteButton);
        EXPECT_EQ((std::vector<wxString>{wxT("(no nickname)"), wxT("alpha")}),
                  ListRows(d->m_list));
        ClickId(d, wxID_CANCEL);
    });
    EXPECT_EQ(wxID_CANCEL, answer);
    EXPECT_EQ(before, SettingsBytes());
    // The next run starts from the stored profiles.
    Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        EXPECT_EQ((std::vector<wxString>{wxT("alpha"), wxT("beta")}), ListRows(d->m_list));
        ClickId(d, wxID_CANCEL);
    });
}

TEST_F(ServerDialogsTest, DeletionReachesTheStoreOnlyOnOkAndNewProfilesNever) {
    const int kept = StoreProfile(wxT("kept"), wxT("kept.example"));
    const int gone = StoreProfile(wxT("gone"), wxT("gone.example"));
    RemoteFavoriteRecord favourite;
    favourite.NickName = wxT("Vostrell-remoteFolder-") + wxString::Format(wxT("%d"), gone);
    favourite.RemoteFolder = wxT("/shop/");
    favourite.IDServer = gone;
    ASSERT_GE(Config()->SaveRemoteFavorite(favourite.NickName, favourite), 0);

    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    EnterSeen enter;
    Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        // A new profile deleted before OK.
        Click(d->m_addButton);
        script.Then(Answer(wxYES));
        Click(d->m_deleteButton);
        // Enter pressed by habit keeps the profile: No has the focus.
        ASSERT_TRUE(d->SelectServerById(gone));
        script.Then(EnterByHabit(&enter));
        Click(d->m_deleteButton);
        EXPECT_EQ(2u, d->m_list->GetCount());
        // No keeps the profile.
        script.Then(Answer(wxNO));
        Click(d->m_deleteButton);
        EXPECT_EQ(2u, d->m_list->GetCount());
        script.Then(Answer(wxYES));
        Click(d->m_deleteButton);
        EXPECT_EQ((std::vector<wxString>{wxT("kept")}), ListRows(d->m_list));
        EXPECT_EQ(2u, Config()->GetServers().size());  // still stored until OK
        Click(d->m_okButton);
    });
    const ServerRecordList stored = Config()->GetServers();
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(kept, stored[0].IDServer);
    EXPECT_EQ(-1, Config()->GetRemoteFavorite(favourite.NickName).IDRemoteFavorite);
    EXPECT_TRUE(enter.focusSeen) << "the question got no keyboard focus, so Enter could not be pressed in it";
    EXPECT_TRUE(enter.noFocused);
}

TEST_F(ServerDialogsTest, OkWithNoProfileShownStoresNothing) {
    const std::string before = SettingsBytes();
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        EXPECT_FALSE(d->HasShownProfile());
        Click(d->m_okButton);
    });
    EXPECT_EQ(wxID_OK, answer);
    EXPECT_TRUE(Config()->GetServers().empty());
    EXPECT_EQ(-1, dialog.GetCurrentServerId());
    EXPECT_EQ(before, SettingsBytes());
}

TEST_F(ServerDialogsTest, OptionsAreaKeepsPendingProfilesAndSetsPorts) {
    StoreProfile(wxT("stored"), wxT("stored.example"));
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        const wxSize small = d->GetSize();
        EXPECT_FALSE(d->m_protocol->IsShown());
        Click(d->m_addButton);
        Click(d->m_moreOptions);
        EXPECT_TRUE(d->m_protocol->IsShown());
        EXPECT_FALSE(d->m_remoteFolder->IsShown());
        EXPECT_FALSE(d->m_connections->IsShown());
        EXPECT_GT(d->GetSize().y, small.y);
        EXPECT_EQ(_("Fewer Options"), d->m_moreOptions->GetLabel());
        Screenshot(d, wxT("ServerProfiles-English"));
        // The pending profile is still listed after the options are hidden.
        Click(d->m_moreOptions);
        EXPECT_EQ(2u, d->m_list->GetCount());
        Click(d->m_moreOptions);

        // A protocol chosen from the list brings its port.
        struct Case {
            int protocol;
            int port;
        };
        for (const Case& c : {Case{PROTOCOL_HTTPS, 443}, Case{PROTOCOL_SFTP, 22}, Case{PROTOCOL_FTPS_IMPLICIT, 990},
                              Case{PROTOCOL_HTTP, 80}, Case{PROTOCOL_FTPS_TLS_EXPLICIT, 21}}) {
            d->m_protocol->SetSelection(c.protocol);
            wxCommandEvent event(wxEVT_CHOICE, d->m_protocol->GetId());
            event.SetInt(c.protocol);
            event.SetEventObject(d->m_protocol);
            d->m_protocol->GetEventHandler()->ProcessEvent(event);
            EXPECT_EQ(c.port, d->m_port->GetValue()) << c.protocol;
        }
        // An unknown scheme: the status line says so, the host stays.
        ASSERT_TRUE(TypeInto(d->m_server, wxT("gopher://host")));
        PressKey(WXK_TAB);
        EXPECT_EQ(_("Only the protocols listed below are supported."), d->m_status->GetLabel());
        EXPECT_EQ(wxT("host"), d->m_server->GetValue());
        d->m_nickname->ChangeValue(wxT("options host"));
        Click(d->m_okButton);
    });
    const ServerRecord added = Config()->GetServerById(dialog.GetCurrentServerId());
    EXPECT_EQ(wxT("host"), added.Url);
}

// A scheme typed with the server chooses its protocol with that protocol's
// own port, as choosing it from the list does (the publication would
// otherwise knock at the port of the protocol chosen before); a port typed
// with the host is kept. Typed into a new profile (FTP, port 21) and left
// with Tab; the profile stored by OK connects where the address said.
TEST_F(ServerDialogsTest, AServerTypedWithItsSchemeGetsItsProtocolsPort) {
    const struct {
        const char* typed;
        int protocol;
        int port;
    } cases[] = {
        {"sftp://host.example", PROTOCOL_SFTP, 22},  {"https://host.example", PROTOCOL_HTTPS, 443},
        {"http://host.example", PROTOCOL_HTTP, 80},  {"https://host.example:8443", PROTOCOL_HTTPS, 8443},
        {"ftp://host.example", PROTOCOL_FTP, 21},    {"sftp://host.example:2222", PROTOCOL_SFTP, 2222},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
        ModalScript script;
        int shownProtocol = -1, shownPort = 0;
        const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            Click(d->m_addButton);
            ASSERT_TRUE(TypeInto(d->m_nickname, wxT("Shop host")));
            ASSERT_TRUE(TypeInto(d->m_server, wxString::FromUTF8(c.typed)));
            PressKey(WXK_TAB);
            shownProtocol = d->m_protocol->GetSelection();
            shownPort = d->m_port->GetValue();
            Click(d->m_okButton);
        });
        EXPECT_EQ(wxID_OK, answer);
        EXPECT_EQ(c.protocol, shownProtocol);
        EXPECT_EQ(c.port, shownPort);
        const ServerRecord added = Config()->GetServerById(dialog.GetCurrentServerId());
        EXPECT_EQ(wxT("host.example"), added.Url);
        EXPECT_EQ(c.protocol, added.Protocol);
        EXPECT_EQ(c.port, added.port);
        Config()->DeleteServer(added.IDServer);
    }
}

// A text that is no server address ("my host") is refused at the field as
// it is left, and OK does not store it: the dialog stays open at the field,
// red, with the reason beside it, whether OK is clicked or chosen with its
// key (Alt+O) from the field. The address typed over it is what OK stores,
// a scheme typed with it choosing the protocol and its port.
TEST_F(ServerDialogsTest, OkKeepsTheDialogAtAServerTextThatIsNoAddress) {
    const wxString reason = wxT("A server address has no spaces: type the server's name or number, such as "
                                "ftp.example.com or 192.168.1.10 (the nickname names the profile)");
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Alt+O in the field" : "a click on OK");
        const std::string before = SettingsBytes();
        FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
        ModalScript script;
        bool stayed = false, red = false, focusedThere = false;
        wxString note, kept;
        auto clickOk = [](FTPSettingsDlg* d) {
            MovePointerInto(d->m_okButton,
                            wxPoint(d->m_okButton->GetClientSize().x / 2, d->m_okButton->GetClientSize().y / 2));
            wxUIActionSimulator().MouseClick();
        };
        const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            Click(d->m_addButton);
            ASSERT_TRUE(TypeInto(d->m_nickname, wxT("Shop host")));
            ASSERT_TRUE(TypeInto(d->m_server, wxT("my host")));
            ForgetFieldNotices();
            if (byKey)
                wxUIActionSimulator().Char('o', wxMOD_ALT);
            else
                clickOk(d);
            PumpUntil([&] { return !d->IsModal() || !LastFieldNotice().empty(); }, std::chrono::seconds(30));
            HandleTheQueue();
            stayed = d->IsModal();
            if (!stayed) return;
            PumpUntil([d] { return wxWindow::FindFocus() == d->m_server && !ShownFieldNotice().empty(); },
                      std::chrono::seconds(30));
            focusedThere = wxWindow::FindFocus() == d->m_server;
            note = ShownFieldNotice();
            red = d->m_server->GetForegroundColour() == wxColour(255, 0, 0);
            kept = d->m_server->GetValue();
            if (!byKey) ScreenshotAsShown(d, wxT("ServerAddressRefusedAtOk"));
            EXPECT_EQ(before, SettingsBytes());
            ASSERT_TRUE(TypeInto(d->m_server, wxT("sftp://shop.example")));
            clickOk(d);
            PumpUntil([d] { return !d->IsModal(); }, std::chrono::seconds(30));
        });
        EXPECT_TRUE(stayed) << "OK stored a server text that is no address";
        EXPECT_TRUE(focusedThere);
        EXPECT_EQ(reason, note);
        EXPECT_TRUE(red);
        EXPECT_EQ(wxT("my host"), kept);
        EXPECT_EQ(wxID_OK, answer);
        const ServerRecord added = Config()->GetServerById(dialog.GetCurrentServerId());
        EXPECT_EQ(wxT("shop.example"), added.Url);
        EXPECT_EQ(PROTOCOL_SFTP, added.Protocol);
        EXPECT_EQ(22, added.port);
        Config()->DeleteServer(added.IDServer);
    }
}

TEST_F(ServerDialogsTest, PasswordFollowsRememberAndTheSaveQuestionMayDropEdits) {
    const int keeps = StoreProfile(wxT("keeps"), wxT("a.example"), wxT("pw"));
    const int asks = StoreProfile(wxT("asks"), wxT("b.example"));
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        ASSERT_TRUE(d->SelectServerById(keeps));
        EXPECT_TRUE(d->m_rememberPassword->GetValue());
        EXPECT_EQ(wxT("pw"), d->m_password->GetPassword());
        Tick(d->m_showPassword, true);
        EXPECT_TRUE(d->m_password->IsPasswordShown());
        // A profile without a stored password: field empty and disabled.
        ASSERT_TRUE(d->SelectServerById(asks));
        EXPECT_FALSE(d->m_rememberPassword->GetValue());
        EXPECT_TRUE(d->m_password->GetPassword().empty());
        EXPECT_FALSE(d->m_password->IsEnabled());
        // Edited without leaving the field, then Add: Cancel drops the edit.
        d->m_comments->SetValue(wxT("dropped"));
        script.Then(Answer(wxCANCEL));
        Click(d->m_addButton);
        // Remember cleared: the record keeps no password even with text typed.
        d->m_password->SetValue(wxT("typed"));
        Tick(d->m_rememberPassword, false);
        EXPECT_FALSE(d->m_password->IsEnabled());
        d->m_server->ChangeValue(wxT("c.example"));
        d->m_nickname->ChangeValue(wxT("third"));
        Click(d->m_okButton);
    });
    EXPECT_EQ(wxT("note"), Config()->GetServerById(asks).comment);
    const ServerRecord added = Config()->GetServerById(dialog.GetCurrentServerId());
    EXPECT_EQ(wxT("third"), added.ServerName);
    EXPECT_FALSE(added.savePassword);
    EXPECT_TRUE(added.ServerPass.empty());
}

// A store that refuses every profile.
class RefusingStore : public IServerProfileStore {
public:
    int SaveServer(ServerRecord&) override { return -1; }
    bool DeleteServer(int) override { return false; }
};

TEST_F(ServerDialogsTest, RefusedStoreIsReportedAndTheDialogStaysOpen) {
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    RefusingStore refusing;
    dialog.SetProfileStore(&refusing);
    ModalScript script;
    wxString message;
    const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        Click(d->m_addButton);
        d->m_nickname->ChangeValue(wxT("Refused host"));
        d->m_server->ChangeValue(wxT("host.example"));
        d->m_password->SetValue(wxT("Secret-Pass-42"));
        script.Then(Answer(wxYES, &message));
        Click(d->m_okButton);
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(1u, d->m_list->GetCount());
        ClickId(d, wxID_CANCEL);
    });
    EXPECT_EQ(wxID_CANCEL, answer);
    EXPECT_NE(wxNOT_FOUND, message.Find(wxT("Refused host")));
    EXPECT_EQ(wxNOT_FOUND, message.Find(wxT("Secret-Pass-42")));
    EXPECT_TRUE(Config()->GetServers().empty());
}

// A new profile's nickname field shows its prompt as a hint, never as text:
// left empty, the profile is refused at OK with the reason, the prompt is
// never stored as its name, and the list shows it as not named yet.
TEST_F(ServerDialogsTest, ANewProfilesNicknamePromptIsAHintAndAnEmptyNicknameIsRefused) {
    const std::string before = SettingsBytes();
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    wxString refused;
    const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        Click(d->m_addButton);
        PumpUntil([d] { return wxWindow::FindFocus() == d->m_nickname; }, std::chrono::seconds(30));
        // Focused, the field is empty: the first key starts the name.
        EXPECT_EQ(wxT(""), d->m_nickname->GetValue());
        EXPECT_EQ(wxT(""), d->m_nickname->GetStringSelection());
        ASSERT_TRUE(TypeInto(d->m_server, wxT("shop.example")));
        PressKey(WXK_TAB);
        // Left, it shows the prompt in grey; the value stays empty.
        EXPECT_TRUE(d->m_nickname->IsSpecialTextShown());
        EXPECT_EQ(wxT("Enter a nickname for this server."), d->m_nickname->GetValue());
        EXPECT_EQ(wxT(""), d->m_nickname->GetRealValue());
        EXPECT_EQ((std::vector<wxString>{wxT("(no nickname)")}), ListRows(d->m_list));
        Screenshot(d, wxT("ServerProfiles-NicknameHint"));
        script.Then(Answer(wxYES, &refused));
        Click(d->m_okButton);
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(before, SettingsBytes());
        PumpUntil([d] { return wxWindow::FindFocus() == d->m_nickname; }, std::chrono::seconds(30));
        EXPECT_EQ(d->m_nickname, wxWindow::FindFocus());
        wxUIActionSimulator keys;
        keys.Text("Shop host");
        PumpUntil([d] { return d->m_nickname->GetRealValue() == wxT("Shop host"); }, std::chrono::seconds(30));
        Click(d->m_okButton);
    });
    EXPECT_EQ(wxT("Please enter a nickname for the server profile."), refused);
    EXPECT_EQ(wxID_OK, answer);
    const ServerRecordList stored = Config()->GetServers();
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(wxT("Shop host"), stored[0].ServerName);
    EXPECT_EQ(wxT("shop.example"), stored[0].Url);
}

// A second profile under a nickname already used, or without a server
// address, is refused at OK with the reason, before anything is stored; the
// owner is shown the field to correct. The Comments field of a new profile
// holds a hint that the first key replaces.
TEST_F(ServerDialogsTest, TakenNicknamesAndMissingAddressesAreRefusedWithTheirReason) {
    StoreProfile(wxT("Shop host"), wxT("shop.example"));
    const std::string before = SettingsBytes();
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    wxString taken, noAddress;
    const int answer = Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        Click(d->m_addButton);
        EXPECT_TRUE(d->m_comments->IsSpecialTextShown());
        EXPECT_EQ(wxT("Insert a comment about the server here."), d->m_comments->GetValue());
        EXPECT_EQ(wxT(""), d->m_comments->GetRealValue());
        ASSERT_TRUE(TypeInto(d->m_nickname, wxT("Shop host")) && TypeInto(d->m_server, wxT("other.example")));
        PressKey(WXK_TAB);
        script.Then(Answer(wxYES, &taken));
        Click(d->m_okButton);
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(before, SettingsBytes());
        PumpUntil([d] { return wxWindow::FindFocus() == d->m_nickname; }, std::chrono::seconds(30));
        EXPECT_EQ(d->m_nickname, wxWindow::FindFocus());

        // Typed over as the owner types after the notice: the nickname is
        // selected whole.
        wxUIActionSimulator keys;
        keys.Text("Second host");
        PumpUntil([d] { return d->m_nickname->GetValue().EndsWith(wxT("Second host")); }, std::chrono::seconds(30));
        EXPECT_EQ(wxT("Second host"), d->m_nickname->GetValue());
        d->m_server->SetFocus();
        PumpUntil([d] { return wxWindow::FindFocus() == d->m_server; }, std::chrono::seconds(30));
        d->m_server->SelectAll();
        keys.Char(WXK_DELETE);
        PumpUntil([d] { return d->m_server->GetValue().empty(); }, std::chrono::seconds(30));
        script.Then(Answer(wxYES, &noAddress));
        Click(d->m_okButton);
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(before, SettingsBytes());
        PumpUntil([d] { return wxWindow::FindFocus() == d->m_server; }, std::chrono::seconds(30));
        EXPECT_EQ(d->m_server, wxWindow::FindFocus());
        keys.Text("second.example");
        PumpUntil([d] { return d->m_server->GetValue() == wxT("second.example"); }, std::chrono::seconds(30));

        // The comment's hint goes with the first key.
        Click(d->m_moreOptions);
        d->m_comments->SetFocus();
        PumpUntil([d] { return wxWindow::FindFocus() == d->m_comments; }, std::chrono::seconds(30));
        keys.Text("Backup");
        PumpUntil([d] { return d->m_comments->GetValue().EndsWith(wxT("Backup")); }, std::chrono::seconds(30));
        EXPECT_EQ(wxT("Backup"), d->m_comments->GetValue());
        Screenshot(d, wxT("ServerProfiles-Refused"));
        Click(d->m_okButton);
    });
    EXPECT_EQ(wxT("Another server profile is already called \"Shop host\". Please give this profile a nickname of "
                  "its own."),
              taken);
    EXPECT_EQ(wxT("The server profile \"Second host\" has no server address. Please enter the address your hosting "
                  "provider gave you."),
              noAddress);
    EXPECT_EQ(wxID_OK, answer);
    const ServerRecordList stored = Config()->GetServers();
    ASSERT_EQ(2u, stored.size());
    const ServerRecord added = Config()->GetServerById(dialog.GetCurrentServerId());
    EXPECT_EQ(wxT("Second host"), added.ServerName);
    EXPECT_EQ(wxT("second.example"), added.Url);
    EXPECT_EQ(wxT("Backup"), added.comment);
}

TEST_F(ServerDialogsTest, ProxyListAddsUpdatesRemovesByRow) {
    CVLOProxyDialog dialog(nullptr, wxT("Proxy Settings"), wxSize(400, 300));
    EXPECT_FALSE(dialog.m_removeButton->IsEnabled());
    auto fill = [&](const wxString& name, const wxString& url, int port) {
        dialog.m_name->ChangeValue(name);
        dialog.m_url->ChangeValue(url);
        dialog.m_user->ChangeValue(wxT("proxyuser"));
        dialog.m_password->ChangeValue(wxT("proxypass"));
        dialog.m_port->SetValue(port);
    };
    // Refused: an empty name or address, a name taken (whatever its case).
    struct Refusal {
        const wchar_t* name;
        const wchar_t* url;
    };
    fill(wxT("office"), wxT("10.0.0.1"), 3128);
    Click(dialog.m_addButton);
    for (const Refusal& r : {Refusal{L"", L"10.0.0.2"}, Refusal{L"home", L""}, Refusal{L"OFFICE", L"10.0.0.3"}}) {
        fill(r.name, r.url, 8080);
        Click(dialog.m_addButton);
    }
    ProxyRecordList proxies = Config()->GetProxies();
    ASSERT_EQ(1u, proxies.size());
    EXPECT_EQ(wxT("office"), proxies[0].ProxyName);
    EXPECT_EQ(3128, proxies[0].ProxyPort);
    // After Add the new row is selected.
    fill(wxT("home"), wxT("10.0.0.9"), 8080);
    Click(dialog.m_addButton);
    ProxyRecord selected;
    ASSERT_TRUE(dialog.getProxyItemSelected(&selected));
    EXPECT_EQ(wxT("home"), selected.ProxyName);

    // Update may not take another proxy's name; a new name of its own is fine.
    fill(wxT("Office"), wxT("10.0.0.10"), 8081);
    Click(dialog.m_updateButton);
    EXPECT_EQ(wxT("10.0.0.9"), Config()->GetProxy(selected.IDProxy).ProxyUrl);
    fill(wxT("home2"), wxT("10.0.0.10"), 8081);
    Click(dialog.m_updateButton);
    EXPECT_EQ(wxT("home2"), Config()->GetProxy(selected.IDProxy).ProxyName);
    EXPECT_EQ(wxT("home2"), dialog.m_list->GetString(1));

    // Rows mean their proxy: selecting row 0 shows "office".
    dialog.m_list->SetSelection(0);
    wxCommandEvent pick(wxEVT_LISTBOX, ID_PROXY_LIST);
    pick.SetEventObject(dialog.m_list);
    pick.SetInt(0);
    dialog.m_list->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(wxT("office"), dialog.m_name->GetValue());
    EXPECT_EQ(wxT("proxypass"), dialog.m_password->GetValue());  // shown in clear
    EXPECT_TRUE(dialog.m_removeButton->IsEnabled());

    // Remove keeps the name, empties the rest and disables itself.
    Click(dialog.m_removeButton);
    EXPECT_EQ(1u, Config()->GetProxies().size());
    EXPECT_EQ(wxT("office"), dialog.m_name->GetValue());
    EXPECT_TRUE(dialog.m_url->GetValue().empty());
    EXPECT_EQ(0, dialog.m_port->GetValue());
    EXPECT_FALSE(dialog.m_removeButton->IsEnabled());
    int id = 0;
    EXPECT_FALSE(dialog.getProxyIdSelected(&id));
}

TEST_F(ServerDialogsTest, ProxyAddedThroughEditIsChosenForTheProfile) {
    const int server = StoreProfile(wxT("via proxy"), wxT("p.example"));
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    ModalScript script;
    Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
        ASSERT_TRUE(d->SelectServerById(server));
        Click(d->m_moreOptions);
        script.Then([](wxDialog* shown) {
            auto* proxies = static_cast<CVLOProxyDialog*>(shown);
            Screenshot(proxies, wxT("ProxyList-English"));
            proxies->m_name->ChangeValue(wxT("gateway"));
            proxies->m_url->ChangeValue(wxT("10.1.1.1"));
            Click(proxies->m_addButton);
            ClickId(proxies, wxID_CANCEL);  // Cancel does not undo Add
        });
        Click(d->m_editProxies);
        EXPECT_EQ(wxT("gateway"), d->m_proxy->GetStringSelection());
        Click(d->m_okButton);
    });
    EXPECT_EQ(Config()->GetProxyId(wxT("gateway")), Config()->GetServerById(server).IDProxy);
}

TEST_F(ServerDialogsTest, PromptGivesTypedCredentialsOnOkOnly) {
    CredentialsDialogPrompt prompt;
    ModalScript script;
    // OK at once: the stored user name and an empty password.
    script.Then([](wxDialog* shown) {
        auto* d = static_cast<UsernamePasswordDlg*>(shown);
        EXPECT_EQ(wxT("Shop & Co"), d->m_serverLabel->GetLabelText());
        EXPECT_EQ(wxT("owner"), d->m_userText->GetValue());
        ClickId(d, wxID_OK);
    });
    wxString user = wxT("owner"), password = wxT("old");
    EXPECT_TRUE(prompt.AskCredentials(wxT("Username and Password"), wxSize(400, 300), wxT("Shop & Co"), user, password));
    EXPECT_EQ(wxT("owner"), user);
    EXPECT_TRUE(password.empty());

    // Escape cancels: nothing typed is handed back.
    script.Then([](wxDialog* shown) {
        auto* d = static_cast<UsernamePasswordDlg*>(shown);
        if (TypeInto(d->m_passwordCtrl, wxT("typed"))) PressKey(WXK_ESCAPE);
        if (d->IsModal()) {
            ADD_FAILURE() << "Escape left the prompt open";
            d->EndModal(wxID_OK);
        }
    });
    user = wxT("owner");
    password = wxT("kept");
    const bool accepted =
        prompt.AskCredentials(wxT("Username and Password"), wxSize(400, 300), wxT("host"), user, password);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(wxT("kept"), password);

    // Show Password switches the display; the clear password comes back either way.
    script.Then([](wxDialog* shown) {
        auto* d = static_cast<UsernamePasswordDlg*>(shown);
        TypeInto(d->m_userText, wxT("someone"));
        TypeInto(d->m_passwordCtrl, wxT("s3cret"));
        EXPECT_EQ(wxT("******"), d->m_passwordCtrl->GetValue());
        Tick(d->m_showPassword, true);
        EXPECT_EQ(wxT("s3cret"), d->m_passwordCtrl->GetValue());
        Tick(d->m_showPassword, false);
        EXPECT_EQ(wxT("******"), d->m_passwordCtrl->GetValue());
        Screenshot(d, wxT("LoginPrompt-English"));
        ClickId(d, wxID_OK);
    });
    EXPECT_TRUE(prompt.AskCredentials(wxT("Username and Password"), wxSize(400, 300), wxT("host"), user, password));
    EXPECT_EQ(wxT("someone"), user);
    EXPECT_EQ(wxT("s3cret"), password);
}

TEST_F(ServerDialogsTest, BuildingTheAddressOfAProfileWithoutPasswordAsks) {
    CredentialsDialogPrompt prompt;
    SetCredentialsPrompt(&prompt);
    ModalScript script;
    script.Then([](wxDialog* shown) {
        auto* d = static_cast<UsernamePasswordDlg*>(shown);
        d->m_passwordCtrl->SetValue(wxT("p@ss"));
        ClickId(d, wxID_OK);
    });
    ServerRecord record = StoredProfile(wxT("host"), wxT("example.org"));
    int protocol = -1;
    const wxString url = BuildServerUrl(record, protocol);
    SetCredentialsPrompt(nullptr);
    EXPECT_EQ(wxT("ftp://owner:p%40ss@example.org:21/shop/"), url);
}

// The controls kept only for a profile's data ("Connect", "&Apply", the
// connections, the local and the remote folder) stay hidden whatever the
// owner does: open the dialog, add a profile, show and hide the options,
// change the language, open it again.
TEST_F(ServerDialogsTest, ControlsKeptForTheDataAreNeverShown) {
    StoreProfile(wxT("stored"), wxT("stored.example"));
    FTPSettingsDlg dialog(nullptr, wxT("My Servers"));
    auto label = [](FTPSettingsDlg* d, const wxString& text) -> wxWindow* {
        for (wxWindow* child : d->GetChildren())
            if (auto* caption = dynamic_cast<wxStaticText*>(child))
                if (caption->GetLabel() == text) return caption;
        ADD_FAILURE() << "no label " << text;
        return d->m_connect;
    };
    auto hidden = [&](FTPSettingsDlg* d, const char* when) {
        const struct {
            const char* what;
            wxWindow* window;
        } controls[] = {
            {"Connect", d->m_connect},
            {"Apply", d->m_applyButton},
            {"Connections", d->m_connections},
            {"Connections label", label(d, _("Connections:"))},
            {"Local Folder label", label(d, _("Local Folder:"))},
            {"Local Folder", d->m_localFolder},
            {"Local Folder button", d->m_localBrowse},
            {"Remote Folder label", label(d, _("Remote Folder:"))},
            {"Remote Folder", d->m_remoteFolder},
        };
        for (const auto& c : controls) EXPECT_FALSE(c.window->IsShownOnScreen()) << c.what << " " << when;
    };
    for (int opening = 0; opening < 2; ++opening) {
        ModalScript script;
        Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            hidden(d, "at the opening");
            Click(d->m_addButton);
            hidden(d, "after Add");
            Click(d->m_moreOptions);
            hidden(d, "with the options shown");
            d->ChangeLanguage();
            // What the change of language queued is handled before a call
            // queued after it.
            bool queuedHandled = false;
            wxTheApp->CallAfter([&queuedHandled] { queuedHandled = true; });
            PumpUntil([&queuedHandled] { return queuedHandled; }, std::chrono::seconds(30));
            hidden(d, "after a change of language");
            if (opening == 1) Screenshot(d, wxT("ServerProfiles-NothingHiddenShows"));
            Click(d->m_moreOptions);
            hidden(d, "with the options hidden again");
            ClickId(d, wxID_CANCEL);
        });
    }
}

// The new profile's name, the hint to type one, shows whole in the list in
// every language, and the dialog keeps its buttons inside.
TEST_F(ServerDialogsTest, TheNewProfilesNameShowsWholeInTheList) {
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("Spanish"), wxT("German"), wxT("English")}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(0, languages->Init(platform::DataPath(wxT("Languages")), language, nullptr));
        FTPSettingsDlg dialog(nullptr, _("My Servers"));
        ModalScript script;
        Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            Click(d->m_addButton);
            PumpUntil([d] { return d->m_list->GetCount() == 1; }, std::chrono::seconds(30));
            ASSERT_EQ(1u, d->m_list->GetCount());
            const wxString name = d->m_list->GetString(0);
            EXPECT_EQ(_("(no nickname)"), name);
            Screenshot(d, wxT("ServerProfiles-new-") + language);
            EXPECT_GE(d->m_list->GetClientSize().x, d->m_list->GetTextExtent(name).x + 8) << name.utf8_string();
            const wxRect client(wxPoint(0, 0), d->GetClientSize());
            for (wxWindow* w : {static_cast<wxWindow*>(d->m_okButton), static_cast<wxWindow*>(d->m_nickname)})
                EXPECT_TRUE(client.Contains(w->GetRect())) << w->GetLabel();
            ClickId(d, wxID_CANCEL);
        });
        delete languages;
        languages = CLanguageManager::GetInstance();
    }
    delete languages;
}

// The grey prompt in a new profile's nickname field shows whole in every
// language (the text starts and ends some 9 pixels in from the field's
// edges), and the widened field leaves the dialog's buttons inside.
TEST_F(ServerDialogsTest, TheNicknameHintShowsWholeInItsField) {
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("Spanish"), wxT("German"), wxT("English")}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(0, languages->Init(platform::DataPath(wxT("Languages")), language, nullptr));
        FTPSettingsDlg dialog(nullptr, _("My Servers"));
        ModalScript script;
        Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            Click(d->m_addButton);
            PumpUntil([d] { return wxWindow::FindFocus() == d->m_nickname; }, std::chrono::seconds(30));
            // Tab leaves the empty field: the prompt shows.
            PressKey(WXK_TAB);
            if (wxWindow::FindFocus() != d->m_nickname) {
                EXPECT_TRUE(d->m_nickname->IsSpecialTextShown());
            }
            const wxString hint = _("Enter a nickname for this server.");
            Screenshot(d, wxT("ServerProfiles-NicknameHint-") + language);
            EXPECT_GE(d->m_nickname->GetSize().x, d->m_nickname->GetTextExtent(hint).x + 18) << hint.utf8_string();
            const wxRect client(wxPoint(0, 0), d->GetClientSize());
            for (wxWindow* w : {static_cast<wxWindow*>(d->m_okButton), static_cast<wxWindow*>(d->m_cancelButton),
                                static_cast<wxWindow*>(d->m_nickname), static_cast<wxWindow*>(d->m_moreOptions)})
                EXPECT_TRUE(client.Contains(w->GetRect())) << w->GetLabel();
            ClickId(d, wxID_CANCEL);
        });
        delete languages;
        languages = CLanguageManager::GetInstance();
    }
    delete languages;
}

// Every dialog of this file in German and Spanish, for a person to look at.
TEST_F(ServerDialogsTest, ScreenshotsInGermanAndSpanish) {
    StoreProfile(wxT("Werkstatt"), wxT("ftp.example.de"), wxT("pw"));
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("German"), wxT("Spanish")}) {
        ASSERT_EQ(0, languages->Init(platform::DataPath(wxT("Languages")), language, nullptr));
        FTPSettingsDlg dialog(nullptr, _("My Servers"));
        ModalScript script;
        Run<FTPSettingsDlg>(dialog, script, [&](FTPSettingsDlg* d) {
            d->SelectServer(0);
            EXPECT_TRUE(d->m_rememberPassword->IsEnabled());
            EXPECT_TRUE(d->m_rememberPassword->IsThisEnabled());
            Click(d->m_moreOptions);
            Screenshot(d, wxT("ServerProfiles-") + language);
            const wxRect client(wxPoint(0, 0), d->GetClientSize());
            for (wxWindow* w : {static_cast<wxWindow*>(d->m_okButton), static_cast<wxWindow*>(d->m_editProxies),
                                static_cast<wxWindow*>(d->m_comments)})
                EXPECT_TRUE(client.Contains(w->GetRect())) << w->GetLabel();
            ClickId(d, wxID_CANCEL);
        });
        CVLOProxyDialog proxies(nullptr, _("Proxy Settings"), wxSize(400, 300));
        proxies.Show();
        Screenshot(&proxies, wxT("ProxyList-") + language);
        proxies.Hide();
        UsernamePasswordDlg login(nullptr, _("Username and Password"), wxSize(400, 300));
        login.m_serverLabel->SetLabelText(wxT("Werkstatt"));
        login.Show();
        Screenshot(&login, wxT("LoginPrompt-") + language);
        login.Hide();
        delete languages;
        languages = CLanguageManager::GetInstance();
    }
    delete languages;
}

}  // namespace
}  // namespace test
}  // namespace vostrell

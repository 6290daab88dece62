// Helpers of the application dialogs' window tests: modal runs answered by
// scripts, clicks, keys, a private settings file and screenshots.
#pragma once

#include "dialogs/WarningDialog.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "support/EventWaits.h"
#include "support/ScreenGrab.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <deque>
#include <functional>
#include <memory>

namespace vostrell {
namespace test {

// Runs one script per modal dialog, in the order the dialogs show. A script
// must end its dialog; one that does not fails the test and the dialog is
// ended, so no modal run is ever left waiting.
class ModalScript : public wxModalDialogHook {
public:
    using Step = std::function<void(wxDialog*)>;
    ModalScript() { Register(); }
    ~ModalScript() override {
        Unregister();
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialogs expected but not shown";
    }

    void Then(Step step) { m_steps.push_back(std::move(step)); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        ++shown;
        if (m_steps.empty()) {
            ADD_FAILURE() << "no script for a dialog";
            return wxID_CANCEL;
        }
        Step step = m_steps.front();
        m_steps.pop_front();
        wxTheApp->CallAfter([step, dialog] {
            step(dialog);
            if (dialog->IsModal()) {
                ADD_FAILURE() << "the script left the dialog open";
                dialog->EndModal(-1);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<Step> m_steps;
};

inline void Click(wxWindow* button) {
    ASSERT_NE(nullptr, button);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

inline void ClickId(wxWindow* dialog, int id) {
    wxButton* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(nullptr, button) << id;
    ASSERT_TRUE(button->IsShown()) << id;
    Click(button);
}

// Ticks or clears a check box as a click does: the value, then the event.
inline void Tick(wxCheckBox* box, bool value) {
    ASSERT_NE(nullptr, box);
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

inline void SendKey(wxWindow* target, wxEventType type, int keyCode, bool control = false) {
    wxKeyEvent key(type);
    key.m_keyCode = keyCode;
    key.SetControlDown(control);
    key.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(key);
}

// A key pressed and released on the window, as the keyboard sends it.
inline void PressKey(wxWindow* target, int keyCode, bool control = false) {
    SendKey(target, wxEVT_KEY_DOWN, keyCode, control);
    SendKey(target, wxEVT_KEY_UP, keyCode, control);
}

// The entry of a read-only list chosen, as the toolkit reports a choice.
inline void Choose(wxComboBox* list, const wxString& entry) {
    ASSERT_NE(nullptr, list);
    const int row = list->FindString(entry, true);
    ASSERT_NE(wxNOT_FOUND, row) << entry;
    list->SetSelection(row);
    wxCommandEvent event(wxEVT_COMBOBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(row);
    list->GetEventHandler()->ProcessEvent(event);
}

// The close box of the title bar.
inline void CloseBox(wxWindow* window) {
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, window->GetId());
    close.SetEventObject(window);
    close.SetCanVeto(true);
    window->GetEventHandler()->ProcessEvent(close);
}

// The window's client area as painted, read back through its own DC, once
// the toolkit has had the time given to paint it.
inline wxBitmap Grab(wxWindow* window, std::chrono::milliseconds settle = std::chrono::milliseconds(150)) {
    window->Raise();
    PumpFor(settle);
    window->Update();
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC screen(window);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap;
}

// Keeps a picture of the window in artifacts/ beside the test for a person
// to look at.
inline void Screenshot(wxWindow* window, const wxString& name) {
    const wxBitmap bitmap = Grab(window);
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
}

// Keeps a picture of the screen where the window stands, as the owner sees
// it: with what is drawn over it (a field's note) or nothing of what lies
// under it.
inline void ScreenshotAsShown(wxWindow* window, const wxString& name) {
    PumpFor(std::chrono::milliseconds(150));
    const wxBitmap bitmap = GrabScreen(window->GetScreenRect());
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
}

// Counts the key presses of one key that reached the program (any of its
// windows), as its top-level window hears of them first.
class KeyPressesSeen : public wxEventFilter {
public:
    explicit KeyPressesSeen(int keyCode) : m_keyCode(keyCode) { wxEvtHandler::AddFilter(this); }
    ~KeyPressesSeen() override { wxEvtHandler::RemoveFilter(this); }
    KeyPressesSeen(const KeyPressesSeen&) = delete;
    KeyPressesSeen& operator=(const KeyPressesSeen&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_CHAR_HOOK && static_cast<wxKeyEvent&>(event).GetKeyCode() == m_keyCode)
            ++count;
        return Event_Skip;
    }
    size_t count = 0;

private:
    int m_keyCode;
};

// Gives a field the keyboard focus and types into it as the owner does
// (replacing its text), and returns once every typed key has been released
// in it and what the keys queued has run. A field the keyboard does not
// reach fails the test, saying why (a test that could not type has checked
// nothing), and gives false.
inline bool TypeInto(wxWindow* field, const wxString& text) {
    field->SetFocus();
    if (!PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30))) {
        ADD_FAILURE() << "the field got no keyboard focus within 30 s, so \"" << text.utf8_string()
                      << "\" could not be typed into it";
        return false;
    }
    if (auto* entry = dynamic_cast<wxTextCtrl*>(field)) entry->SelectAll();
    EventsSeen released(field, wxEVT_KEY_UP);
    wxUIActionSimulator keys;
    keys.Text(text.utf8_str());
    if (!PumpUntil([&] { return released.count >= text.length(); }, std::chrono::seconds(30))) {
        ADD_FAILURE() << "only " << released.count << " of the " << text.length() << " keys of \""
                      << text.utf8_string() << "\" reached the field";
        return false;
    }
    HandleTheQueue();
    return true;
}

// Types the keys one by one where the focus is, each once the one before has
// been released, and returns once what they queued has run: a refused key
// changes no text a test could wait for.
inline void TypeKeyByKey(const char* typed) {
    for (const char* k = typed; *k; ++k) {
        EventsSeen released(nullptr, wxEVT_KEY_UP);
        wxUIActionSimulator().Char(*k);
        ASSERT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)))
            << "the key " << *k << " never came";
    }
    HandleTheQueue();
}

// A key pressed and released as the owner does, in whatever window has the
// focus; returns once the program has had it and what it queued has run.
inline void PressKey(int key) {
    KeyPressesSeen pressed(key);
    wxUIActionSimulator keys;
    keys.Char(key);
    EXPECT_TRUE(PumpUntil([&] { return pressed.count > 0; }, std::chrono::seconds(30)))
        << "the key " << key << " did not reach the program";
    HandleTheQueue();
}

// Answers the program's message box with one of its buttons.
inline ModalScript::Step Answer(int answer, wxString* message = nullptr) {
    return [answer, message](wxDialog* dialog) {
        auto* box = dynamic_cast<WarningDialog*>(dialog);
        ASSERT_NE(nullptr, box);
        if (message) *message = box->m_messageText->GetLabelText();
        box->EndModal(answer);
    };
}

// What Enter pressed by habit met in the program's message box.
struct EnterSeen {
    wxString message;
    bool focusSeen = false;  // false: the display gave the box no focus
    bool noFocused = false;  // the No button had the focus
};

// Answers the program's message box as an owner who presses Enter without
// reading: on the button that has the focus. A box the key could not reach
// is ended with -2. With a picture name, the box is kept as a screenshot
// first.
inline ModalScript::Step EnterByHabit(EnterSeen* seen, const wxString& picture = wxString()) {
    return [seen, picture](wxDialog* dialog) {
        auto* box = dynamic_cast<WarningDialog*>(dialog);
        ASSERT_NE(nullptr, box);
        seen->message = box->m_messageText->GetLabelText();
        PumpUntil(
            [dialog] {
                wxWindow* focused = wxWindow::FindFocus();
                return focused && wxGetTopLevelParent(focused) == dialog;
            },
            std::chrono::seconds(30));
        if (!picture.empty()) Screenshot(box, picture);
        wxWindow* focused = wxWindow::FindFocus();
        seen->focusSeen = focused && wxGetTopLevelParent(focused) == dialog;
        seen->noFocused = focused == box->m_noButton;
        wxUIActionSimulator keys;
        keys.Char(WXK_RETURN);
        if (seen->focusSeen) PumpUntil([dialog] { return !dialog->IsModal(); }, std::chrono::seconds(30));
        if (dialog->IsModal()) dialog->EndModal(-2);
    };
}

// A fresh settings file for the test's lifetime, opened through ConfigVLO.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_config.reset(new ScopedEnv(wxT("XDG_CONFIG_HOME"), m_dir.Path()));
        ASSERT_TRUE(ConfigVLO::GetInstance()->Init());
    }
    void TearDown() override {
        ConfigVLO::DestroyInstance();
        CDataBaseManager::DestroyInstance();
        m_config.reset();
    }
    static ConfigVLO* Config() { return ConfigVLO::GetInstance(); }

    TempDir m_dir;
    std::unique_ptr<ScopedEnv> m_config;
};

}  // namespace test
}  // namespace vostrell

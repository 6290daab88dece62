// What the owner does with the frame's dialogs and tools in the window
// tests: answers the program's message box, answers the desktop's file and
// folder choosers from a script, clicks a tool of a native tool bar.
#pragma once

#include "dialogs/FileChooser.h"
#include "dialogs/WarningDialog.h"
#include "generator/WebManager.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/testing.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <deque>
#include <vector>

namespace vostrell {
namespace test {

// Answers the program's message box with the given answer, keeps its caption
// and message, and may tick its "Don't show this message again" box first.
class AnsweredWarning : public wxExpectModalBase<WarningDialog, AnsweredWarning> {
public:
    explicit AnsweredWarning(int answer, wxString* shown = nullptr, bool tick = false)
        : m_answer(answer), m_shown(shown), m_tick(tick) {}

protected:
    int OnInvoked(WarningDialog* dialog) const override {
        if (m_shown) *m_shown = dialog->GetTitle() + wxT(": ") + dialog->m_messageText->GetLabelText();
        if (m_tick) dialog->m_dontShowAgain->SetValue(true);
        return m_answer;
    }

private:
    int m_answer;
    wxString* m_shown;
    bool m_tick;
};

// The message box shown as it comes, answered as by an owner who presses
// Enter without reading: with the button that has the focus (wxYES or
// wxNO; -2 when the display gave the box no focus).
class AnsweredByEnter : public wxExpectModalBase<WarningDialog, AnsweredByEnter> {
public:
    explicit AnsweredByEnter(int* answered) : m_answered(answered) {}

protected:
    int OnInvoked(WarningDialog* dialog) const override {
        dialog->Show();
        PumpUntil(
            [dialog] {
                const wxWindow* focused = wxWindow::FindFocus();
                return focused && (focused == dialog->m_noButton || focused == dialog->m_yesButton);
            },
            std::chrono::seconds(30));
        const wxWindow* focused = wxWindow::FindFocus();
        *m_answered = focused == dialog->m_noButton ? wxNO : focused == dialog->m_yesButton ? wxYES : -2;
        dialog->Hide();
        return *m_answered == -2 ? wxNO : *m_answered;
    }

private:
    int* m_answered;
};

// Any dialog of the program answered with a code, unseen.
template <class Dialog>
class AnsweredDialog : public wxExpectModalBase<Dialog, AnsweredDialog<Dialog>> {
public:
    explicit AnsweredDialog(int answer) : m_answer(answer) {}

protected:
    int OnInvoked(Dialog*) const override { return m_answer; }

private:
    int m_answer;
};

// The desktop's choosers answered from a script, in order; an empty answer
// cancels. Every question is kept as "kind | message | folder | name |
// filter".
class ScriptedChooser : public IFileChooser {
public:
    ScriptedChooser() { SetFileChooser(this); }
    ~ScriptedChooser() override { SetFileChooser(nullptr); }

    std::deque<wxString> answers;
    std::vector<wxString> asked;

    wxString ChooseFileToOpen(wxWindow*, const wxString& message, const wxString& dir,
                              const wxString& wildcard) override {
        return Answer(wxT("open | ") + message + wxT(" | ") + dir + wxT(" |  | ") + wildcard);
    }
    wxString ChooseFileToSave(wxWindow*, const wxString& message, const wxString& dir, const wxString& name,
                              const wxString& wildcard) override {
        return Answer(wxT("save | ") + message + wxT(" | ") + dir + wxT(" | ") + name + wxT(" | ") + wildcard);
    }
    wxString ChooseFolder(wxWindow*, const wxString& message, const wxString& dir) override {
        return Answer(wxT("folder | ") + message + wxT(" | ") + dir + wxT(" |  | "));
    }
    bool ChooseColour(wxWindow*, const wxColour&, wxColour&) override {
        ADD_FAILURE() << "no colour was to be chosen";
        return false;
    }

private:
    wxString Answer(const wxString& question) {
        asked.push_back(question);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected chooser: " << question.utf8_string();
            return wxString();
        }
        const wxString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Starts browsers in name only.
class RecordingLauncher : public IBrowserLauncher {
public:
    std::vector<std::vector<wxString>> started;
    std::vector<wxString> opened;
    long StartBrowser(const std::vector<wxString>& argv) override {
        started.push_back(argv);
        return 4242;
    }
    bool OpenDefaultBrowser(const wxString& url) override {
        opened.push_back(url);
        return true;
    }
};

// The middle of the tool at a position of a native tool bar, on the screen.
inline wxPoint ToolCentre(wxToolBar* toolBar, int position) {
    GtkWidget* widget = static_cast<GtkWidget*>(toolBar->GetHandle());
    GtkWidget* bar = widget;
    while (bar && !GTK_IS_TOOLBAR(bar) && GTK_IS_BIN(bar)) bar = gtk_bin_get_child(GTK_BIN(bar));
    if (!bar || !GTK_IS_TOOLBAR(bar)) return wxDefaultPosition;
    GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), position));
    if (!item) return wxDefaultPosition;
    GtkAllocation box;
    gtk_widget_get_allocation(item, &box);
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(item, widget, box.width / 2, box.height / 2, &x, &y))
        return wxDefaultPosition;
    return toolBar->GetScreenPosition() + wxPoint(x, y);
}

// A click on the tool at a position of a native tool bar.
inline void ClickToolAt(wxToolBar* toolBar, int position) {
    const wxPoint at = ToolCentre(toolBar, position);
    ASSERT_NE(wxDefaultPosition, at) << "no tool at " << position;
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    PumpFor(std::chrono::milliseconds(50));
    mouse.MouseClick();
    PumpFor(std::chrono::milliseconds(200));
}

}  // namespace test
}  // namespace vostrell

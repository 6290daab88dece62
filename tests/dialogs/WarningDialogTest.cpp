// The program's message box: its key table, its answers and its layout, and
// the questions of the model shown through it.
#include "dialogs/OwnerQuestionsDialog.h"
#include "dialogs/WarningDialog.h"
#include "dialogs/WebAddress.h"
#include "DialogTestSupport.h"
#include "support/PointerMoves.h"

#include <wx/artprov.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

using F = WarningFocus;

TEST(WarningDialogKeys, KeysActOnlyOnShownButtons) {
    struct Case {
        int key;
        bool control;
        F focus;
        bool no, cancel;
        int answer;
        F moveTo;
    };
    const Case cases[] = {
        // Esc takes the most cautious answer the box offers.
        {WXK_ESCAPE, false, F::Yes, true, true, wxCANCEL, F::None},
        {WXK_ESCAPE, false, F::Yes, true, false, wxNO, F::None},
        {WXK_ESCAPE, false, F::Yes, false, false, wxYES, F::None},
        // Letters answer wherever the focus is, but never with a hidden No.
        {'y', false, F::None, false, false, wxYES, F::None},
        {'Y', false, F::No, true, false, wxYES, F::None},
        {'n', false, F::Yes, true, false, wxNO, F::None},
        {'N', false, F::Yes, false, false, 0, F::None},
        {'N', false, F::Yes, false, true, 0, F::None},
        // Enter answers with the focused button, elsewhere nothing.
        {WXK_RETURN, false, F::Yes, false, false, wxYES, F::None},
        {WXK_RETURN, false, F::No, true, true, wxNO, F::None},
        {WXK_NUMPAD_ENTER, false, F::Cancel, true, true, wxCANCEL, F::None},
        {WXK_RETURN, false, F::None, true, true, 0, F::None},
        // Tab goes round the shown buttons only.
        {WXK_TAB, false, F::Yes, true, true, 0, F::No},
        {WXK_TAB, false, F::Yes, false, true, 0, F::Cancel},
        {WXK_TAB, false, F::Yes, false, false, 0, F::None},
        {WXK_TAB, false, F::No, true, true, 0, F::Cancel},
        {WXK_TAB, false, F::No, true, false, 0, F::Yes},
        {WXK_TAB, false, F::Cancel, true, true, 0, F::Yes},
        {WXK_TAB, false, F::None, true, true, 0, F::None},
        // Right stops at the last shown button; Left at Yes.
        {WXK_RIGHT, false, F::Yes, true, true, 0, F::No},
        {WXK_RIGHT, false, F::Yes, false, true, 0, F::Cancel},
        {WXK_RIGHT, false, F::Yes, false, false, 0, F::None},
        {WXK_RIGHT, false, F::No, true, false, 0, F::None},
        {WXK_RIGHT, false, F::No, true, true, 0, F::Cancel},
        {WXK_LEFT, false, F::No, true, true, 0, F::Yes},
        {WXK_LEFT, false, F::Cancel, true, true, 0, F::No},
        {WXK_LEFT, false, F::Cancel, false, true, 0, F::Yes},
        {WXK_LEFT, false, F::Yes, true, true, 0, F::None},
        // Ctrl held: nothing at all.
        {'y', true, F::Yes, true, true, 0, F::None},
        {WXK_ESCAPE, true, F::Yes, true, true, 0, F::None},
        {WXK_TAB, true, F::Yes, true, true, 0, F::None},
        // Other keys do nothing.
        {'x', false, F::Yes, true, true, 0, F::None},
        {WXK_SPACE, false, F::Yes, true, true, 0, F::None},
    };
    for (const Case& c : cases) {
        const WarningKeyAction action = DecideWarningKey(c.key, c.control, c.focus, c.no, c.cancel);
        EXPECT_EQ(c.answer, action.answer) << "key " << c.key << " focus " << int(c.focus) << " no " << c.no
                                           << " cancel " << c.cancel;
        EXPECT_EQ(c.moveTo, action.focus) << "key " << c.key << " focus " << int(c.focus) << " no " << c.no
                                          << " cancel " << c.cancel;
    }
}

// A message box as the callers build it.
std::unique_ptr<WarningDialog> MakeBox(const wxString& message, bool no, bool cancel) {
    std::unique_ptr<WarningDialog> box(new WarningDialog(nullptr, wxID_ANY, wxT("Warning"), wxSize(-1, 500)));
    box->ShowNoButton(no);
    box->ShowCancelButton(cancel);
    box->SetWarningBitmap(wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX));
    box->SetMessage(message);
    return box;
}

TEST(WarningDialog, KeysAndButtonsEndTheModalRunWithTheirAnswer) {
    struct Case {
        const char* what;
        bool no, cancel;
        std::function<void(WarningDialog*)> act;
        int answer;
    };
    const Case cases[] = {
        {"Yes button", true, true, [](WarningDialog* d) { Click(d->m_yesButton); }, wxYES},
        {"No button", true, true, [](WarningDialog* d) { Click(d->m_noButton); }, wxNO},
        {"Cancel button", true, true, [](WarningDialog* d) { Click(d->m_cancelButton); }, wxCANCEL},
        {"n released on Yes", true, false, [](WarningDialog* d) { PressKey(d->m_yesButton, 'n'); },
         wxNO},
        {"Esc pressed on the dialog", true, true, [](WarningDialog* d) { SendKey(d, wxEVT_KEY_DOWN, WXK_ESCAPE); },
         wxCANCEL},
        // An OK-only box cannot answer No; Esc acknowledges it.
        {"n then Esc on an OK box", false, false,
         [](WarningDialog* d) {
             PressKey(d->m_yesButton, 'n');
             EXPECT_TRUE(d->IsModal());
             PressKey(d->m_yesButton, WXK_ESCAPE);
         },
         wxYES},
        {"Ctrl+y, then y", true, false,
         [](WarningDialog* d) {
             PressKey(d->m_yesButton, 'y', true);
             EXPECT_TRUE(d->IsModal());
             PressKey(d->m_yesButton, 'y');
         },
         wxYES},
        // The release of the shortcut that opened the box (Ctrl+N, Ctrl let
        // go first) arrives without its press: it is no answer.
        {"n released, pressed before the box opened", true, true,
         [](WarningDialog* d) {
             SendKey(d->m_yesButton, wxEVT_KEY_UP, 'N');
             EXPECT_TRUE(d->IsModal());
             SendKey(d->m_yesButton, wxEVT_KEY_UP, WXK_RETURN);
             EXPECT_TRUE(d->IsModal());
             PressKey(d->m_yesButton, WXK_ESCAPE);
         },
         wxCANCEL},
        {"close box", true, true, [](WarningDialog* d) { d->Close(); }, wxID_CANCEL},
    };
    for (const Case& c : cases) {
        ModalScript script;
        script.Then([&c](wxDialog* dialog) { c.act(static_cast<WarningDialog*>(dialog)); });
        std::unique_ptr<WarningDialog> box = MakeBox(wxT("Do you want to continue?"), c.no, c.cancel);
        EXPECT_EQ(c.answer, box->ShowModal()) << c.what;
    }
}

TEST(WarningDialog, TabMovesTheFocusOverShownButtonsOnly) {
    ModalScript script;
    std::vector<wxWindow*> visited;
    script.Then([&visited](wxDialog* dialog) {
        WarningDialog* box = static_cast<WarningDialog*>(dialog);
        PumpUntil([box] { return wxWindow::FindFocus() == box->m_yesButton; }, std::chrono::seconds(30));
        for (int i = 0; i < 3; ++i) {
            wxWindow* focus = wxWindow::FindFocus();
            visited.push_back(focus);
            PressKey(focus ? focus : box->m_yesButton, WXK_TAB);
        }
        wxWindow* focus = wxWindow::FindFocus();
        PressKey(focus ? focus : box->m_yesButton, WXK_RETURN);
        if (box->IsModal()) box->EndModal(-2);  // the focus never reached the window
    });
    std::unique_ptr<WarningDialog> box = MakeBox(wxT("Save the changes?"), false, true);
    const int answer = box->ShowModal();
    // Yes, Cancel, Yes; the hidden No is never visited. Enter on Cancel.
    ASSERT_EQ(3u, visited.size());
    ASSERT_EQ(box->m_yesButton, visited[0]) << "the box got no keyboard focus, so no key could reach it";
    EXPECT_EQ(box->m_cancelButton, visited[1]);
    EXPECT_EQ(box->m_yesButton, visited[2]);
    EXPECT_EQ(wxCANCEL, answer);
}

// Keys typed on the display, as the toolkit delivers them (pressed, then
// released), so that its own focus handling takes part.
TEST(WarningDialog, TypedKeysMoveTheFocusOneStepAndAnswer) {
    struct Case {
        const char* what;
        bool no, cancel;
        std::vector<int> keys;
        int answer;
    };
    const Case cases[] = {
        {"Tab, Enter on a Yes/No box", true, false, {WXK_TAB, WXK_RETURN}, wxNO},
        {"Tab, Tab, Enter on a three-way box", true, true, {WXK_TAB, WXK_TAB, WXK_RETURN}, wxCANCEL},
        {"Right, Right, Left, Enter", true, true, {WXK_RIGHT, WXK_RIGHT, WXK_LEFT, WXK_RETURN}, wxNO},
        {"Tab, Enter on an OK box", false, false, {WXK_TAB, WXK_RETURN}, wxYES},
    };
    for (const Case& c : cases) {
        bool focused = true;
        ModalScript script;
        script.Then([&c, &focused](wxDialog* dialog) {
            WarningDialog* box = static_cast<WarningDialog*>(dialog);
            if (!PumpUntil([box] { return wxWindow::FindFocus() == box->m_yesButton; }, std::chrono::seconds(30))) {
                focused = false;
                box->EndModal(-2);
                return;
            }
            wxUIActionSimulator typing;
            for (int key : c.keys) {
                typing.Char(key);
                PumpFor(std::chrono::milliseconds(100));
                if (!box->IsModal()) return;
            }
            box->EndModal(-1);
        });
        std::unique_ptr<WarningDialog> box = MakeBox(wxT("Do you want to continue?"), c.no, c.cancel);
        const int answer = box->ShowModal();
        ASSERT_TRUE(focused) << c.what << ": the box got no keyboard focus, so no key could reach it";
        EXPECT_EQ(c.answer, answer) << c.what;
    }
}

TEST(WarningDialog, ConfigurationBeforeCreateChangesNothing) {
    WarningDialog box;
    box.SetMessage(wxT("too early"));
    box.SetWarningBitmap(wxArtProvider::GetBitmap(wxART_WARNING));
    EXPECT_FALSE(box.m_created);
    EXPECT_EQ(nullptr, box.m_messageText);
    // Made by name too.
    wxObject* made = wxCreateDynamicObject(wxT("WarningDialog"));
    ASSERT_NE(nullptr, made);
    delete made;
}

TEST(WarningDialog, DefaultsAndLayout) {
    std::unique_ptr<WarningDialog> box(new WarningDialog(nullptr, wxID_ANY, wxT("Warning"), wxSize(500, 300)));
    EXPECT_TRUE(box->m_created);
    EXPECT_EQ(wxT("Warning Label"), box->m_messageText->GetLabelText());
    EXPECT_EQ(ID_WARNING_YES, box->m_yesButton->GetId());
    EXPECT_EQ(ID_WARNING_NO, box->m_noButton->GetId());
    EXPECT_EQ(ID_WARNING_CANCEL, box->m_cancelButton->GetId());
    EXPECT_EQ(ID_WARNING_DONTSHOW, box->m_dontShowAgain->GetId());
    EXPECT_FALSE(box->m_noButton->IsShown());
    EXPECT_FALSE(box->m_cancelButton->IsShown());
    EXPECT_FALSE(box->m_dontShowAgain->IsShown());
    EXPECT_FALSE(box->m_hyperlink->IsShown());
    EXPECT_FALSE(box->m_dontShowAgain->GetValue());
    // The size the caller gave is replaced by the fitted one.
    EXPECT_NE(wxSize(500, 300), box->GetSize());

    // Showing the check box reports the change once.
    EXPECT_TRUE(box->ShowDontShowAgain(true));
    EXPECT_FALSE(box->ShowDontShowAgain(true));

    // An ampersand of a shop's name or path is shown as typed, not taken as
    // the mark of a key.
    box->SetMessage(wxT("The shop has been exported to:\n/home/ana/Tienda \u00d1and\u00fa & Caf\u00e9-server"));
    EXPECT_EQ(wxT("The shop has been exported to:\n/home/ana/Tienda \u00d1and\u00fa & Caf\u00e9-server"),
              box->m_messageText->GetLabelText());

    // A longer message grows the fitted dialog.
    box->SetMessage(wxT("Short."));
    const wxSize small = box->GetSize();
    box->SetMessage(wxT("A much longer message that needs a good deal more room than the short one.\nSecond line.\nThird line."));
    EXPECT_GT(box->GetSize().x, small.x);
    EXPECT_GT(box->GetSize().y, small.y);

    // A given width is taken with the height and the position kept...
    box->SetMessage(wxT("Short."));
    const wxRect before = box->GetRect();
    box->SetMessage(wxT("Short."), wxSize(600, -1));
    EXPECT_EQ(600, box->GetSize().x);
    EXPECT_EQ(before.height, box->GetSize().y);
    EXPECT_EQ(before.GetPosition(), box->GetPosition());
    // ...but never less than the text needs.
    box->SetMessage(wxT("A message that is surely wider than forty pixels."), wxSize(40, 40));
    EXPECT_GE(box->GetSize().x, box->GetMinSize().x);
    EXPECT_GE(box->GetSize().y, box->GetMinSize().y);
}

// On a large screen too a long paragraph is wrapped into lines of a width
// for reading, not laid out as one line across the screen; the label keeps
// the text as given. A size a caller asks for never takes the box past the
// screen.
TEST(WarningDialog, ALongParagraphWrapsToAReadingWidthAndNoSizeLeavesTheScreen) {
    wxString paragraph;
    for (int i = 0; i < 12; ++i) paragraph += wxT("Vostrell could not mark the shop as open here. ");
    std::unique_ptr<WarningDialog> box = MakeBox(paragraph, false, false);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    ASSERT_GT(box->m_messageText->GetTextExtent(paragraph).x, screen.width) << "the paragraph is too short to tell";
    EXPECT_EQ(paragraph, box->m_messageText->GetLabelText());
    EXPECT_LT(box->GetSize().x, screen.width / 2);
    EXPECT_GE(box->m_messageText->GetSize().y, 4 * box->m_messageText->GetCharHeight());

    box->SetMessage(paragraph, wxSize(5000, 5000));
    EXPECT_LE(box->GetSize().x, screen.width);
    EXPECT_LE(box->GetSize().y, screen.height);
}

TEST(WarningDialog, TheButtonStripKeepsItsColour) {
    std::unique_ptr<WarningDialog> box = MakeBox(wxT("Help text on white."), false, false);
    const wxColour former = box->GetBackgroundColour();
    EXPECT_TRUE(box->SetBackgroundColour(*wxWHITE));
    EXPECT_EQ(*wxWHITE, box->GetBackgroundColour());
    EXPECT_EQ(former, box->m_buttonPanel->GetBackgroundColour());
}

TEST(WarningDialog, Screenshots) {
    std::unique_ptr<WarningDialog> question =
        MakeBox(wxT("These changes will be applied to all the selected products\nDo you agree?"), true, true);
    question->ShowDontShowAgain(true);
    question->Show();
    Screenshot(question.get(), wxT("WarningDialog-question"));
    // Every control lies inside the window.
    const wxRect client(wxPoint(0, 0), question->GetClientSize());
    for (wxWindow* w : {static_cast<wxWindow*>(question->m_messageText), static_cast<wxWindow*>(question->m_buttonPanel),
                        static_cast<wxWindow*>(question->m_dontShowAgain)})
        EXPECT_TRUE(client.Contains(w->GetRect())) << w->GetName();
    const wxRect panel = question->m_buttonPanel->GetClientRect();
    EXPECT_TRUE(panel.Contains(question->m_cancelButton->GetRect()));
    EXPECT_FALSE(question->m_yesButton->GetRect().Intersects(question->m_noButton->GetRect()));
    question->Hide();

    std::unique_ptr<WarningDialog> message = MakeBox(wxT("You only can paste product if there is a selected or highlighted group"), false, false);
    message->m_yesButton->SetLabel(wxT("OK"));
    message->Show();
    Screenshot(message.get(), wxT("WarningDialog-ok"));
    message->Hide();
}

// ---- The model's questions ----

TEST(WarningDialogQuestions, AnswersComeBackAsFlags) {
    struct Case {
        const char* what;
        int button;  // 0: the close box
        int answer;
    };
    const Case cases[] = {
        {"Yes", ID_WARNING_YES, wxYES},
        {"No", ID_WARNING_NO, wxNO},
        {"close box", 0, wxCANCEL},
    };
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("Owner"));
    WarningDialogQuestions questions(frame);
    for (const Case& c : cases) {
        ModalScript script;
        script.Then([&c, frame](wxDialog* dialog) {
            WarningDialog* box = dynamic_cast<WarningDialog*>(dialog);
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(frame, box->GetParent());
            EXPECT_EQ(10000, box->GetId());
            EXPECT_EQ(wxT("Warning"), box->GetTitle());
            EXPECT_TRUE(box->m_noButton->IsShown());
            if (c.button)
                ClickId(box, c.button);
            else
                box->Close();
        });
        WarningRequest request;
        request.id = 10000;
        request.caption = wxT("Warning");
        request.message = wxT("These changes will be applied to all the selected products\nDo you agree?");
        request.size = wxSize(-1, 500);
        request.showNo = true;
        EXPECT_EQ(c.answer, questions.ShowWarning(request)) << c.what;
    }
    frame->Destroy();
}

// A question whose safe answer is No (a server's certificate has changed)
// focuses No, so that Enter typed by habit refuses; others focus Yes.
TEST(WarningDialogQuestions, EnterGivesTheFocusedAnswerNoWhereNoComesFirst) {
    for (bool noFirst : {false, true}) {
        SCOPED_TRACE(noFirst ? "No first" : "Yes first");
        wxWindow* focused = nullptr;
        WarningDialog* shown = nullptr;
        ModalScript script;
        script.Then([&](wxDialog* dialog) {
            shown = dynamic_cast<WarningDialog*>(dialog);
            PumpUntil(
                [dialog] {
                    wxWindow* focus = wxWindow::FindFocus();
                    return focus && wxGetTopLevelParent(focus) == dialog;
                },
                std::chrono::seconds(30));
            focused = wxWindow::FindFocus();
            PressKey(focused ? focused : dialog, WXK_RETURN);
            if (dialog->IsModal()) dialog->EndModal(-2);  // the focus never reached the window
        });
        WarningDialogQuestions questions;
        WarningRequest request;
        request.caption = wxT("The server's certificate has changed");
        request.message = wxT("Do you trust the new certificate?");
        request.showNo = true;
        request.noFirst = noFirst;
        const int answer = questions.ShowWarning(request);
        ASSERT_NE(nullptr, shown);
        ASSERT_NE(nullptr, focused) << "the question got no keyboard focus, so Enter could not reach it";
        EXPECT_EQ(noFirst ? wxNO : wxYES, answer);
    }
}

TEST(WarningDialogQuestions, AnInformationWithALink) {
    std::vector<wxString> opened;
    ModalScript script;
    script.Then([&opened](wxDialog* dialog) {
        WarningDialog* box = static_cast<WarningDialog*>(dialog);
        EXPECT_EQ(wxT("OK"), box->m_yesButton->GetLabel());
        EXPECT_FALSE(box->m_noButton->IsShown());
        EXPECT_TRUE(box->m_hyperlink->IsShown());
        EXPECT_EQ(wxT("https://www.tambrel.com/vostrell/templates/"), box->m_hyperlink->GetURL());
        EXPECT_TRUE(box->m_warningBitmap->GetBitmap().IsOk());
        // The link sits under the message, not over it.
        EXPECT_GE(box->m_hyperlink->GetPosition().y, box->m_messageText->GetRect().GetBottom());
        Screenshot(box, wxT("WarningDialog-link"));
        // A click on the link opens its address through the program's
        // opener (the preview's browser start), not the toolkit's own.
        MovePointerInto(box->m_hyperlink, wxPoint(5, box->m_hyperlink->GetClientSize().y / 2));
        wxUIActionSimulator mouse;
        mouse.MouseClick();
        PumpUntil([&opened] { return !opened.empty(); }, std::chrono::seconds(30));
        // An OK box: No is not an answer, Enter on OK is.
        PressKey(box->m_yesButton, 'n');
        EXPECT_TRUE(box->IsModal());
        SendKey(box, wxEVT_KEY_DOWN, 'y');
    });
    WarningRequest request;
    request.caption = wxT("Warning");
    request.message = wxT("One or more of the templates you are using was created in an \nolder version of Vostrell. \n\nTo download the latest versions of each template, please go to:");
    request.yesLabel = wxT("OK");
    request.artId = wxT("wxART_INFORMATION");
    request.hyperlinkUrl = wxT("https://www.tambrel.com/vostrell/templates/");
    request.hyperlinkLabel = request.hyperlinkUrl;
    request.hyperlinkPosition = wxPoint(30, 90);
    SetWebAddressOpener([&opened](const wxString& address) { opened.push_back(address); });
    WarningDialogQuestions questions;
    EXPECT_EQ(wxYES, questions.ShowWarning(request));
    SetWebAddressOpener({});
    EXPECT_EQ((std::vector<wxString>{wxT("https://www.tambrel.com/vostrell/templates/")}), opened);
}

}  // namespace
}  // namespace test
}  // namespace vostrell

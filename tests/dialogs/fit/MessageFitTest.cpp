// The message box on a small screen (1024 x 768, VOSTRELL_TEST_SCREEN) under
// a window manager, as an owner's laptop shows it: the longest messages the
// program has, in German and Spanish, and one far taller than the screen. The
// box lies inside the screen, each line of its text inside the box (a text
// taller than the screen allows is scrolled to its end as a person does),
// and its buttons and check box inside it. Everything is read from the
// display: the X server's windows and the text as the toolkit laid it out.
#include "dialogs/WarningDialog.h"
#include "DialogTestSupport.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"
#include "model/LanguageManager.h"
#include "support/PointerMoves.h"
#include "support/WindowManagerRun.h"
#include "support/WindowStacking.h"

#include <cerrno>
#include <cstring>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/artprov.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <X11/Xlib.h>

#include <functional>
#include <sstream>

namespace vostrell {
namespace test {
namespace {

const wxSize kScreen(1024, 768);

// The texts exactly as the main window builds them.
const char* const kCouldNotMark =
    "Vostrell could not mark \"%s\" as open here (%s). Another run of Vostrell that opens the shop, on this "
    "computer or another, is not told that it is open here: work on it in one run only. While it is open here, "
    "saves remove no picture files from its folder.";
const char* const kOpenElsewhere =
    "\"%s\" is open in another run of Vostrell as well:%s\nWhat one of them saves replaces what the other saved. "
    "Work on the shop in one of them only, or save this one under another name.";
const char* const kOtherRun = "%s on %s (process %s), since %s";

bool Inside(const wxRect& outer, const wxRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string Text(const wxRect& r) {
    std::ostringstream out;
    out << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
    return out.str();
}

// An X window's rectangle on the screen as the server has it now; false
// while it is not viewable.
bool ServerRect(Window window, wxRect* rect) {
    Display* display = gdk_x11_get_default_xdisplay();
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(display, window, &attributes)) return false;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    *rect = wxRect(x, y, attributes.width, attributes.height);
    return attributes.map_state == IsViewable;
}

// The child of the root window that holds the window: the window manager's
// frame around it (the window itself where none framed it).
Window FrameOf(Window window) {
    Display* display = gdk_x11_get_default_xdisplay();
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (!parent || parent == root) return window;
        window = parent;
    }
}

// True once the window manager has framed the window and the toolkit has
// taken the size the server gave it.
bool Settled(wxWindow* window) {
    const Window own = XWindowOf(window);
    wxRect rect;
    if (!ServerRect(own, &rect) || FrameOf(own) == own) return false;
    GtkWidget* top = static_cast<GtkWidget*>(window->GetHandle());
    return gtk_widget_get_allocated_width(top) == rect.width && gtk_widget_get_allocated_height(top) == rect.height;
}

// What the display shows of a message box.
struct Shown {
    bool settled = false;        // framed, viewable, and the toolkit has taken the size the server gave
    wxRect frame;                // the window manager's frame, on the screen
    wxRect window;               // the box's own window, on the screen
    wxRect visible;              // the part of the screen where its text can show
    std::vector<wxRect> ink;     // each laid-out line's drawn extent (lines with ink only)
    std::vector<wxRect> lines;   // each laid-out line's whole extent
    std::vector<std::pair<std::string, wxRect>> controls;  // the shown buttons and check box
    GtkWidget* scrollBar = nullptr;                          // the text's vertical scroll bar, when shown
    wxRect scrollBarRect;
};

Shown Look(WarningDialog* box) {
    Shown seen;
    GtkWidget* top = static_cast<GtkWidget*>(box->GetHandle());
    const Window own = XWindowOf(box);
    ServerRect(own, &seen.window);
    ServerRect(FrameOf(own), &seen.frame);
    seen.settled = Settled(box);

    // A widget where the toolkit placed it, on the box's window as the
    // server has it.
    auto onScreen = [&](GtkWidget* widget) {
        int x = 0, y = 0;
        gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
        return wxRect(seen.window.x + x, seen.window.y + y, gtk_widget_get_allocated_width(widget),
                      gtk_widget_get_allocated_height(widget));
    };
    GtkWidget* label = static_cast<GtkWidget*>(box->m_messageText->GetHandle());
    // The text shows where its label and every widget holding it overlap
    // inside the box's window.
    seen.visible = seen.window;
    for (GtkWidget* widget = label; widget && widget != top; widget = gtk_widget_get_parent(widget)) {
        seen.visible.Intersect(onScreen(widget));
        if (GTK_IS_SCROLLED_WINDOW(widget) && !seen.scrollBar) {
            GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(widget));
            if (bar && gtk_widget_get_mapped(bar)) {
                seen.scrollBar = bar;
                seen.scrollBarRect = onScreen(bar);
            }
        }
    }
    int layoutX = 0, layoutY = 0;
    gtk_label_get_layout_offsets(GTK_LABEL(label), &layoutX, &layoutY);
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(label), &originX, &originY);
    PangoLayoutIter* line = pango_layout_get_iter(gtk_label_get_layout(GTK_LABEL(label)));
    do {
        PangoRectangle ink, logical;
        pango_layout_iter_get_line_extents(line, &ink, &logical);
        pango_extents_to_pixels(&ink, &logical);
        seen.lines.emplace_back(originX + layoutX + logical.x, originY + layoutY + logical.y, logical.width,
                                logical.height);
        if (ink.width > 0 && ink.height > 0)
            seen.ink.emplace_back(originX + layoutX + ink.x, originY + layoutY + ink.y, ink.width, ink.height);
    } while (pango_layout_iter_next_line(line));
    pango_layout_iter_free(line);

    const std::pair<std::string, wxWindow*> controls[] = {
        {"Yes", box->m_yesButton}, {"No", box->m_noButton}, {"Cancel", box->m_cancelButton},
        {"Don't show again", box->m_dontShowAgain}};
    for (const auto& control : controls)
        if (control.second->IsShown())
            seen.controls.emplace_back(control.first, onScreen(static_cast<GtkWidget*>(control.second->GetHandle())));
    return seen;
}

// Every fault of the showing, one a line; empty when everything shows.
// `end`: the text is meant to show its last line (scrolled to its end).
std::string Faults(const Shown& seen, bool end) {
    std::ostringstream out;
    const wxRect screen(wxPoint(0, 0), kScreen);
    if (!seen.settled) out << "the box was not framed and shown at the size the server gave it\n";
    if (!Inside(screen, seen.frame)) out << "the box " << Text(seen.frame) << " does not lie inside the screen\n";
    for (const auto& control : seen.controls)
        if (!Inside(seen.window, control.second))
            out << control.first << " " << Text(control.second) << " lies outside the box " << Text(seen.window)
                << "\n";
    if (seen.visible.IsEmpty()) {
        out << "no part of the text is visible\n";
        return out.str();
    }
    // No word runs off to the side, however the text is scrolled. (A line
    // starts where its layout does, though a glyph's ink may reach a pixel
    // before it; a wrapped line's space may hang past the end, its ink not.)
    for (const wxRect& line : seen.lines)
        if (line.x < seen.visible.x)
            out << "a line " << Text(line) << " starts before the text's room " << Text(seen.visible) << "\n";
    for (const wxRect& ink : seen.ink)
        if (ink.GetRight() > seen.visible.GetRight())
            out << "a line " << Text(ink) << " runs past the side of the text's room " << Text(seen.visible) << "\n";
    if (seen.lines.empty()) return out.str();
    const wxRect& first = seen.lines.front();
    const wxRect& last = seen.lines.back();
    const bool allShown = first.y >= seen.visible.y && last.GetBottom() <= seen.visible.GetBottom();
    if (allShown) return out.str();
    // A text taller than its room is read with the scroll bar.
    if (!seen.scrollBar) {
        out << "the text " << first.y << ".." << last.GetBottom() << " does not fit its room " << Text(seen.visible)
            << " and has no scroll bar\n";
        return out.str();
    }
    if (!Inside(seen.window, seen.scrollBarRect))
        out << "the scroll bar " << Text(seen.scrollBarRect) << " lies outside the box\n";
    if (seen.scrollBarRect.Intersects(seen.visible))
        out << "the scroll bar " << Text(seen.scrollBarRect) << " lies over the text " << Text(seen.visible) << "\n";
    const wxRect& shown = end ? last : first;
    if (shown.y < seen.visible.y || shown.GetBottom() > seen.visible.GetBottom())
        out << "the " << (end ? "last" : "first") << " line " << Text(shown) << " is not inside the text's room "
            << Text(seen.visible) << "\n";
    return out.str();
}

// True when the rectangle of the screen shows more than one colour: text
// drawn, not a bare or unpainted window.
bool Drawn(const wxRect& area) {
    if (area.IsEmpty()) return false;
    const wxImage picture = GrabScreen(area).ConvertToImage();
    if (!picture.IsOk()) return false;
    const unsigned char* pixels = picture.GetData();
    const size_t count = static_cast<size_t>(picture.GetWidth()) * picture.GetHeight();
    for (size_t i = 1; i < count; ++i)
        if (std::memcmp(pixels + 3 * i, pixels, 3) != 0) return true;
    return false;
}

struct Message {
    const char* name;  // of the screenshot
    wxString language;
    std::function<wxString()> text;
    bool questions;  // Yes, No, Cancel and "Don't show this message again"; else OK alone
};

wxString CouldNotMark() {
    return wxString::Format(wxGetTranslation(kCouldNotMark), wxT("Gartenbedarf M\u00fcller & S\u00f6hne"),
                            SystemErrorText(EROFS));
}

wxString OpenElsewhere() {
    const wxString run = wxT("\n") + wxString::Format(wxGetTranslation(kOtherRun), wxT("annemarie"),
                                                      wxT("werkstatt-laptop.fritz.box"), wxT("48213"),
                                                      wxT("14.11.2025 09:41"));
    return wxString::Format(wxGetTranslation(kOpenElsewhere), wxT("Gartenbedarf M\u00fcller & S\u00f6hne"), run + run);
}

// Far taller than the screen, with a path longer than any line can be.
wxString TallerThanTheScreen() {
    wxString text = wxT("The following files could not be sent:\n");
    for (int i = 1; i <= 70; ++i) {
        text += wxString::Format(wxT("%d. images/product_%d.jpg: the server refused it"), i, i);
        if (i == 35)
            text += wxT(" at /home/annemarie/Dokumente/Gartenbedarf/") + wxString(wxT('x'), 150) + wxT("/images");
        text += wxT("\n");
    }
    return text + wxT("Do you want to try again?");
}

class MessageFitTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        ASSERT_EQ(wxRect(wxPoint(0, 0), kScreen), wxDisplay(0u).GetGeometry())
            << "these tests need a display of " << kScreen.x << " x " << kScreen.y
            << " (run them as ctest does, with VOSTRELL_TEST_SCREEN=1024x768x24)";
        ASSERT_TRUE(s_manager && s_manager->Pid() > 0) << "openbox could not be started";
        ASSERT_TRUE(PumpUntil([] { return WindowManagerRun::Running(); }, std::chrono::seconds(30)))
            << "openbox did not start";
        // The owner's main window, which the boxes belong to.
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Vostrell"));
        m_frame->Maximize();
        m_frame->Show();
        ASSERT_TRUE(PumpUntil([this] { return Settled(m_frame); }, std::chrono::seconds(30)))
            << "the main window was not framed and shown";
    }
    void TearDown() override {
        if (m_frame) m_frame->Destroy();
        delete CLanguageManager::GetInstance();
        SettingsFixture::TearDown();
    }
    // One window manager for all the tests: the toolkit keeps what it learnt
    // of the one it met, and a second one started after it is not what it
    // expects.
    static void SetUpTestSuite() { s_manager.reset(new WindowManagerRun); }
    static void TearDownTestSuite() { s_manager.reset(); }

    // Shows the message as the main window does and checks what the display
    // shows of it; a text that scrolls is then scrolled to its end by a
    // click at the foot of its scroll bar, and checked again.
    void ShowAndLook(const Message& message) {
        SCOPED_TRACE(message.name);
        CLanguageManager* languages = CLanguageManager::GetInstance();
        ASSERT_EQ(0, languages->Init(platform::DataPath(wxT("Languages")), message.language, nullptr));
        const wxString text = message.text();
        if (message.language != wxT("English")) {
            ASSERT_NE(wxString(kCouldNotMark), wxGetTranslation(kCouldNotMark)) << "no catalogue for "
                                                                                << message.language;
        }
        ModalScript script;
        script.Then([&](wxDialog* dialog) {
            auto* box = dynamic_cast<WarningDialog*>(dialog);
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(text, box->m_messageText->GetLabelText());
            Shown seen;
            PumpUntil([&] { return Faults(seen = Look(box), false).empty() && Drawn(seen.visible); },
                      std::chrono::seconds(30));
            ScreenshotOf(seen, wxString(wxT("WarningDialog-fit-")) + message.name);
            EXPECT_EQ("", Faults(seen, false));
            EXPECT_TRUE(Drawn(seen.visible)) << "the text was never drawn on the screen";
            if (seen.scrollBar && Faults(seen, true).size()) {
                const wxPoint foot(seen.scrollBarRect.x + seen.scrollBarRect.width / 2,
                                   seen.scrollBarRect.GetBottom() - 2);
                wxUIActionSimulator mouse;
                mouse.MouseMove(foot);
                auto clicked = std::chrono::steady_clock::now() - std::chrono::seconds(1);
                // A click that came before the bar saw the pointer is given
                // again: at the foot of the bar, one more click changes nothing.
                PumpUntil(
                    [&] {
                        if (Faults(seen = Look(box), true).empty()) return true;
                        if (std::chrono::steady_clock::now() - clicked >= std::chrono::milliseconds(500)) {
                            mouse.MouseClick();
                            clicked = std::chrono::steady_clock::now();
                        }
                        return false;
                    },
                    std::chrono::seconds(30));
                ScreenshotOf(seen, wxString(wxT("WarningDialog-fit-")) + message.name + wxT("-end"));
                EXPECT_EQ("", Faults(seen, true)) << "scrolled to the end";
            }
            box->EndModal(wxID_CANCEL);
        });
        // The owner's click before it, as every message follows one: a
        // window manager raises and focuses a window that follows the
        // owner's last action, not one that comes unasked.
        MovePointerInto(m_frame, wxPoint(20, 20));
        EventsSeen clicks(m_frame, wxEVT_LEFT_UP);
        wxUIActionSimulator().MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return clicks.count > 0; }, std::chrono::seconds(30)))
            << "the click on the main window never arrived";
        WarningDialog box(m_frame, wxID_ANY, _("Warning"), wxDefaultSize);
        box.SetWarningBitmap(wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX));
        box.ShowNoButton(message.questions);
        box.ShowCancelButton(message.questions);
        box.ShowDontShowAgain(message.questions);
        if (!message.questions) box.m_yesButton->SetLabel(_("OK"));
        box.SetMessage(text);
        box.ShowModal();
        delete languages;
    }

    static void ScreenshotOf(const Shown& seen, const wxString& name) {
        wxRect area = seen.frame;
        area.Intersect(wxRect(wxPoint(0, 0), kScreen));
        if (area.IsEmpty()) return;
        const wxString folder = wxGetCwd() + wxT("/artifacts");
        wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
        GrabScreen(area).ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
    }

    static std::unique_ptr<WindowManagerRun> s_manager;
    wxFrame* m_frame = nullptr;
};

std::unique_ptr<WindowManagerRun> MessageFitTest::s_manager;

TEST_F(MessageFitTest, TheLongestMessagesShowWholeInGermanAndSpanish) {
    const Message messages[] = {
        {"could-not-mark-German", wxT("German"), CouldNotMark, false},
        {"could-not-mark-Spanish", wxT("Spanish"), CouldNotMark, false},
        {"open-elsewhere-German", wxT("German"), OpenElsewhere, false},
        {"open-elsewhere-Spanish", wxT("Spanish"), OpenElsewhere, false},
    };
    for (const Message& message : messages) ShowAndLook(message);
}

TEST_F(MessageFitTest, ATextTallerThanTheScreenScrollsAndKeepsTheButtonsInView) {
    ShowAndLook({"taller-than-the-screen", wxT("English"), TallerThanTheScreen, true});
}

}  // namespace
}  // namespace test
}  // namespace vostrell

// A publication that fails at the login, as the owner meets it: the server
// (a small FTP responder on this machine that refuses every password) turns
// the login down; the progress dialog shows the server's whole explanation,
// OK closes it, and nobody warns about cancelling a transfer that has ended.
#include "FrameAnswers.h"
#include "dialogs/DialogTestSupport.h"
#include "SampleShopFixture.h"

#include "dialogs/GaugeDialog.h"
#include "foundation/UndoRedoManager.h"
#include "mainframe/FrameMenus.h"
#include "dialogs/SilencedNotices.h"
#include "model/OwnerQuestions.h"
#include "transfer/Protocol.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/toolbar.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace vostrell {
namespace test {
namespace {

// Answers the FTP greeting and USER, then refuses the password (with 530,
// or the reply a test gives), on 127.0.0.1 on a free port, for as many
// connections as come.
class RefusingFtpServer {
public:
    RefusingFtpServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 8);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~RefusingFtpServer() {
        m_stop = true;
        m_thread.join();
        close(m_listener);
    }
    int Port() const { return m_port; }
    // The whole reply to PASS, with its line end; a literal.
    void SetPassReply(const char* reply) { m_passReply = reply; }

private:
    void Serve() {
        while (!m_stop) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            const int client = accept(m_listener, nullptr, nullptr);
            if (client < 0) continue;
            Talk(client);
            close(client);
        }
    }
    void Talk(int client) {
        Send(client, "220 Test server ready\r\n");
        std::string pending;
        while (!m_stop) {
            pollfd waiting{client, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            char buffer[512];
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            pending.append(buffer, static_cast<size_t>(got));
            size_t end;
            while ((end = pending.find("\r\n")) != std::string::npos) {
                const std::string command = pending.substr(0, 4);
                pending.erase(0, end + 2);
                if (command == "USER")
                    Send(client, "331 Please specify the password.\r\n");
                else if (command == "PASS")
                    Send(client, m_passReply.load());
                else if (command == "QUIT") {
                    Send(client, "221 Goodbye.\r\n");
                    return;
                } else
                    Send(client, "530 Please login with USER and PASS.\r\n");
            }
        }
    }
    static void Send(int client, const char* text) { send(client, text, std::strlen(text), MSG_NOSIGNAL); }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<const char*> m_passReply{"530 Login incorrect.\r\n"};
    std::thread m_thread;
};

// Keeps every warning the publication puts to the owner, answering Yes.
class RecordingQuestions : public IOwnerQuestions {
public:
    int ShowWarning(const WarningRequest& request) override {
        asked.push_back(request.message);
        return wxYES;
    }
    std::vector<wxString> asked;
};

class FramePublishFailureTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        LoadSampleShop();
        CCore::GetInstance()->SetOwnerQuestions(&m_questions);
        ConfigVLO* config = ConfigVLO::GetInstance();
        ASSERT_TRUE(config->SetGeneralSettings(false, false, false, 120000, wxT(""), wxT("English")));
        ServerRecord record;
        record.IDServer = -1;
        record.ServerName = wxT("Garden server");
        record.Url = wxT("127.0.0.1");
        record.port = m_server.Port();
        record.Protocol = PROTOCOL_FTP;
        record.ServerUser = wxT("gardener");
        record.ServerPass = wxT("not-the-password");
        record.savePassword = true;
        record.remoteDir = wxT("/shop/");
        const int id = config->SaveServer(record);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(config->SavePayPalSettings(wxT("shop@example.com"), wxT("secret"), wxT("signature"), true, 0, id,
                                               wxT(""), false));
        RemoteFavoriteRecord favourite;
        favourite.NickName = wxString::Format(wxT("Vostrell-remoteFolder-%d"), id);
        favourite.RemoteFolder = record.remoteDir;
        favourite.IDServer = id;
        ASSERT_GE(config->SaveRemoteFavorite(favourite.NickName, favourite), 0);
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        store.style = wxT("Meadow");
        ProjectManager::GetInstance()->SetProject(store);
    }
    void TearDown() override {
        CCore::GetInstance()->SetOwnerQuestions(nullptr);
        SampleShopFixture::TearDown();
    }

    CVLOGaugeDlg* Dialog() { return m_frame->m_pGaugeDialog; }
    wxString MainMessage() { return Dialog()->m_messageLabel->GetLabel(); }
    std::vector<wxString> Rows() {
        std::vector<wxString> rows;
        for (long i = 0; i < Dialog()->m_messageList->GetItemCount(); ++i)
            rows.push_back(Dialog()->m_messageList->GetItemText(i));
        return rows;
    }
    // Ctrl+B typed in the item list, the notice before publishing
    // answered; waits for the end of the run.
    void PublishUntilFailure() {
        m_frame->m_pItemListWindow->SetFocus();
        PumpFor(std::chrono::milliseconds(50));
        wxTEST_DIALOG(
            {
                wxUIActionSimulator keys;
                keys.Char('b', wxMOD_CONTROL);
                ASSERT_TRUE(PumpUntil([&] { return Dialog()->IsShown() && MainMessage() == wxT("Failed while trying to connect"); },
                                      std::chrono::seconds(60)))
                    << MainMessage().utf8_string();
            },
            AnsweredDialog<PublishWarning>(wxID_OK));
        PumpFor(std::chrono::milliseconds(200));
    }
    void ClickOn(wxWindow* window) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        PumpFor(std::chrono::milliseconds(50));
        mouse.MouseClick();
        PumpUntil([&] { return !Dialog()->IsShown(); }, std::chrono::seconds(30));
    }

    RefusingFtpServer m_server;
    RecordingQuestions m_questions;
};

TEST_F(FramePublishFailureTest, ARefusedLoginIsReadableAndOkEndsTheDialog) {
    PublishUntilFailure();
    // The server's explanation, whole, in rows no wider than the list.
    const std::vector<wxString> rows = Rows();
    wxString all;
    for (const wxString& row : rows) all += (all.empty() ? wxT("") : wxT(" ")) + row;
    EXPECT_NE(wxNOT_FOUND, all.Find(wxT("Couldn't connect to the server: The remote server denied login. Your username "
                                        "and/or password is not correct, or attempting more concurrent connections "
                                        "than the server allows. [67]")))
        << all.utf8_string();
    // The server's own reply, ended once.
    EXPECT_NE(wxNOT_FOUND, all.Find(wxT("Login incorrect."))) << all.utf8_string();
    EXPECT_EQ(wxNOT_FOUND, all.Find(wxT("incorrect.."))) << all.utf8_string();
    wxClientDC dc(Dialog()->m_messageList);
    dc.SetFont(Dialog()->m_messageList->GetFont());
    for (const wxString& row : rows)
        EXPECT_LE(dc.GetTextExtent(row).x, Dialog()->m_messageList->GetClientSize().x) << row.utf8_string();
    test::Screenshot(Dialog(), wxT("frame_publish_login_refused"));

    // Nothing runs any more: OK is the way out, Cancel is not offered.
    EXPECT_TRUE(Dialog()->m_okButton->IsEnabled());
    EXPECT_FALSE(Dialog()->m_cancelButton->IsEnabled());
    ClickOn(Dialog()->m_okButton);
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_TRUE(m_questions.asked.empty()) << m_questions.asked.front().utf8_string();

    // The close box after the failure ends the dialog without the warning
    // about cancelling a transfer.
    ConfigVLO::GetInstance()->SetShowPublishWarnings(true);
    PublishUntilFailure();
    Dialog()->Close();
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_TRUE(m_questions.asked.empty()) << m_questions.asked.front().utf8_string();
}

// A server that refuses the login for a reason of its own (vsftpd whose
// user's home folder is gone): the owner reads the server's words, not that
// the password would be wrong.
TEST_F(FramePublishFailureTest, ALoginRefusedForAReasonOfTheServersShowsItsWords) {
    m_server.SetPassReply("500 OOPS: cannot change directory:/nonexistent\r\n");
    PublishUntilFailure();
    wxString all;
    for (const wxString& row : Rows()) all += (all.empty() ? wxT("") : wxT(" ")) + row;
    EXPECT_NE(wxNOT_FOUND, all.Find(wxT("Couldn't connect to the server: The server refused the login: [500] OOPS: "
                                        "cannot change directory:/nonexistent.")))
        << all.utf8_string();
    EXPECT_EQ(wxNOT_FOUND, all.Find(wxT("password"))) << all.utf8_string();
    test::Screenshot(Dialog(), wxT("frame_publish_login_refused_with_reason"));
    ClickOn(Dialog()->m_okButton);
    EXPECT_FALSE(Dialog()->IsShown());
}

// The frame's window as the display shows it, with whatever stands over it,
// read back from the screen.
class ShownFrame {
public:
    explicit ShownFrame(wxFrame* frame) : m_top(gtk_widget_get_toplevel(frame->GetHandle())) {
        gdk_display_sync(gdk_display_get_default());
        GdkWindow* window = gtk_widget_get_window(m_top);
        int left = 0, top = 0;
        gdk_window_get_origin(window, &left, &top);
        m_picture = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), left, top,
                                               gdk_window_get_width(window), gdk_window_get_height(window));
    }
    ~ShownFrame() {
        if (m_picture) g_object_unref(m_picture);
    }
    ShownFrame(const ShownFrame&) = delete;
    ShownFrame& operator=(const ShownFrame&) = delete;

    // How strong the tool's colours are drawn, against the strongest colour
    // of its own picture: 1 when the picture is drawn as it is (enabled),
    // well below when it is drawn faded (disabled); -1 when it is not found.
    double ColourShown(wxToolBar* bar, int id) const {
        GtkWidget* item = ToolItem(bar, id);
        if (!m_picture || !item) return -1;
        wxImage own = bar->FindById(id)->GetNormalBitmap().ConvertToImage();
        int ownColour = 0;
        for (int y = 0; y < own.GetHeight(); ++y)
            for (int x = 0; x < own.GetWidth(); ++x)
                if (!own.HasAlpha() || own.GetAlpha(x, y) > 250)
                    ownColour = std::max(ownColour, Chroma(own.GetRed(x, y), own.GetGreen(x, y), own.GetBlue(x, y)));
        if (ownColour == 0) return -1;
        GtkAllocation area;
        gtk_widget_get_allocation(item, &area);
        int left = 0, top = 0;
        gtk_widget_translate_coordinates(item, m_top, 0, 0, &left, &top);
        const int width = gdk_pixbuf_get_width(m_picture), height = gdk_pixbuf_get_height(m_picture);
        const int stride = gdk_pixbuf_get_rowstride(m_picture), channels = gdk_pixbuf_get_n_channels(m_picture);
        const guchar* pixels = gdk_pixbuf_get_pixels(m_picture);
        int shownColour = 0;
        for (int y = std::max(0, top); y < std::min(height, top + area.height); ++y)
            for (int x = std::max(0, left); x < std::min(width, left + area.width); ++x) {
                const guchar* p = pixels + y * stride + x * channels;
                shownColour = std::max(shownColour, Chroma(p[0], p[1], p[2]));
            }
        return double(shownColour) / ownColour;
    }
    void Save(const wxString& name) const {
        const wxString folder = wxGetCwd() + wxT("/artifacts");
        wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
        if (m_picture)
            gdk_pixbuf_save(m_picture, (folder + wxT("/") + name + wxT(".png")).utf8_str(), "png", nullptr, nullptr);
    }

private:
    static int Chroma(int red, int green, int blue) {
        return std::max({red, green, blue}) - std::min({red, green, blue});
    }
    // The toolkit's button of the tool, found by its label.
    static GtkWidget* ToolItem(wxToolBar* bar, int id) {
        const wxToolBarToolBase* tool = bar->FindById(id);
        GtkWidget* widget = FindToolbar(bar->GetHandle());
        if (!tool || !widget) return nullptr;
        GtkToolbar* toolbar = GTK_TOOLBAR(widget);
        for (int i = 0; i < gtk_toolbar_get_n_items(toolbar); ++i) {
            GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, i);
            if (!GTK_IS_TOOL_BUTTON(item)) continue;
            const gchar* label = gtk_tool_button_get_label(GTK_TOOL_BUTTON(item));
            if (label && wxString::FromUTF8(label) == tool->GetLabel()) return GTK_WIDGET(item);
        }
        return nullptr;
    }
    static GtkWidget* FindToolbar(GtkWidget* widget) {
        if (!widget || GTK_IS_TOOLBAR(widget)) return widget;
        if (!GTK_IS_CONTAINER(widget)) return nullptr;
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        GtkWidget* found = nullptr;
        for (GList* child = children; child && !found; child = child->next)
            found = FindToolbar(GTK_WIDGET(child->data));
        g_list_free(children);
        return found;
    }

    GtkWidget* m_top;
    GdkPixbuf* m_picture = nullptr;
};

// How strong a tool's colours are drawn (ShownFrame::ColourShown) once the
// screen shows what `drawn` expects of it; read again until then, for 30 s
// at the most, and the last reading when it never does.
double ColourOnceDrawn(wxFrame* frame, wxToolBar* bar, int id, const std::function<bool(double)>& drawn) {
    double colour = -1;
    PumpUntil(
        [&] {
            colour = ShownFrame(frame).ColourShown(bar, id);
            return drawn(colour);
        },
        std::chrono::seconds(30));
    return colour;
}
const auto kFaded = [](double colour) { return colour >= 0 && colour < 0.6; };
const auto kLit = [](double colour) { return colour > 0.9; };

// While a failed run's dialog shows and after it, Undo and Redo are set to
// what there is to undo and redo: nothing to redo leaves Redo disabled, and
// drawn so, also while the dialog locks the main window.
TEST_F(FramePublishFailureTest, UndoAndRedoKeepTheirStatesThroughAFailedPublication) {
    bool undo = true, redo = true;
    ASSERT_GE(CUndoRedoManager::GetInstance()->GetUndoRedoState(undo, redo), 0);
    ASSERT_FALSE(redo);
    wxToolBar* bar = m_frame->m_pToolBar;
    ASSERT_FALSE(bar->GetToolEnabled(ID_TOOL_REDO));
    ASSERT_TRUE(bar->GetToolEnabled(ID_TOOL_PUBLISH));
    // The reading sees a tool drawn enabled as its picture is.
    ASSERT_GT(ColourOnceDrawn(m_frame, bar, ID_TOOL_PUBLISH, kLit), 0.9);
    EXPECT_LT(ColourOnceDrawn(m_frame, bar, ID_TOOL_REDO, kFaded), 0.6);
    PublishUntilFailure();
    ASSERT_TRUE(Dialog()->IsShown());
    ASSERT_FALSE(m_frame->IsEnabled());
    EXPECT_FALSE(bar->GetToolEnabled(ID_TOOL_REDO));
    EXPECT_FALSE(m_frame->m_pMenuBar->IsEnabled(ID_MENU_REDO));
    EXPECT_EQ(undo, bar->GetToolEnabled(ID_TOOL_UNDO));
    EXPECT_LT(ColourOnceDrawn(m_frame, bar, ID_TOOL_REDO, kFaded), 0.6);
    if (!undo) {
        EXPECT_LT(ColourOnceDrawn(m_frame, bar, ID_TOOL_UNDO, kFaded), 0.6);
    }
    PumpFor(std::chrono::milliseconds(300));  // the picture settles
    ShownFrame(m_frame).Save(wxT("publish_failure_undo_redo"));
    ClickOn(Dialog()->m_okButton);
    EXPECT_FALSE(bar->GetToolEnabled(ID_TOOL_REDO));
    EXPECT_EQ(undo, bar->GetToolEnabled(ID_TOOL_UNDO));
    EXPECT_LT(ColourOnceDrawn(m_frame, bar, ID_TOOL_REDO, kFaded), 0.6);
    EXPECT_GT(ColourOnceDrawn(m_frame, bar, ID_TOOL_PUBLISH, kLit), 0.9);

    // A second run, with a step undone first: now Redo is drawn lit, as its
    // state is, while the run locks the window and after it; Undo as its own.
    for (const int command : {ID_MENU_ADD_CATEGORY, ID_MENU_UNDO}) {
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    }
    ASSERT_TRUE(PumpUntil([bar] { return bar->GetToolEnabled(ID_TOOL_REDO); }, std::chrono::seconds(30)));
    const bool undoNow = bar->GetToolEnabled(ID_TOOL_UNDO);
    const auto drawnAsItsState = [&](int id, bool enabled) {
        return enabled ? ColourOnceDrawn(m_frame, bar, id, kLit) > 0.9
                       : ColourOnceDrawn(m_frame, bar, id, kFaded) < 0.6;
    };
    EXPECT_TRUE(drawnAsItsState(ID_TOOL_REDO, true)) << "before the second run";
    PublishUntilFailure();
    ASSERT_FALSE(m_frame->IsEnabled());
    EXPECT_TRUE(bar->GetToolEnabled(ID_TOOL_REDO));
    EXPECT_TRUE(drawnAsItsState(ID_TOOL_REDO, true)) << "while the second run locks the window";
    EXPECT_TRUE(drawnAsItsState(ID_TOOL_UNDO, undoNow)) << "while the second run locks the window";
    ClickOn(Dialog()->m_okButton);
    EXPECT_TRUE(drawnAsItsState(ID_TOOL_REDO, true)) << "after the second run";
    EXPECT_TRUE(drawnAsItsState(ID_TOOL_UNDO, undoNow)) << "after the second run";
}

// The run locks the main window while its dialog shows. However the dialog
// goes away, the main window comes back with it; and a dialog the toolkit
// took off the screen during a run is brought back by the next one.
TEST_F(FramePublishFailureTest, TheMainWindowIsNeverLeftLockedBehindAHiddenDialog) {
    PublishUntilFailure();
    ASSERT_FALSE(m_frame->IsEnabled());
    // As the toolkit's own handling of a modeless dialog hides it.
    Dialog()->Hide();
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(m_frame->IsEnabled());

    PublishUntilFailure();
    GtkWidget* widget = Dialog()->GetHandle();
    gtk_widget_hide(widget);
    PumpFor(std::chrono::milliseconds(100));
    ASSERT_TRUE(Dialog()->IsShown());
    m_frame->ShowProgress(wxT("Synchronizing..."), wxT("Upload"), 20, wxID_CANCEL, true);
    EXPECT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(widget); }, std::chrono::seconds(30)));
    EXPECT_FALSE(m_frame->IsEnabled());
    PumpFor(std::chrono::milliseconds(200));
    test::Screenshot(Dialog(), wxT("frame_publish_dialog_brought_back"));
    ClickOn(Dialog()->m_okButton);
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_TRUE(m_frame->IsEnabled());
}

}  // namespace
}  // namespace test
}  // namespace vostrell

// Publishing the sample shop from the main window to a real FTP server on
// this machine (the transfer tests' vsftpd): the owner presses Publish,
// answers the notice, watches the progress dialog and ends it with OK; a
// second publication finds nothing to send.
#include "FrameAnswers.h"
#include "PeerServerRecords.h"
#include "SampleShopFixture.h"

#include "dialogs/CustomTimer.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/OwnerQuestionsDialog.h"
#include "dialogs/SilencedNotices.h"
#include "generator/NetManager.h"
#include "transfer/Protocol.h"
#include "transfer/ServerTrust.h"
#include "transfer/ftpWorkerCmdBase.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/ffile.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vostrell {
namespace test {
namespace {

class FramePublishPeersTest : public SampleShopFixture {
protected:
    void SetUp() override {
        const wxString why = PeerServers::Get().Unavailable(PeerServers::FTP);
        if (!why.empty()) GTEST_SKIP() << why.utf8_str().data();
        SampleShopFixture::SetUp();
        LoadSampleShop();
        ConfigVLO* config = ConfigVLO::GetInstance();
        // Saved automatically every two minutes, as a new program is set.
        ASSERT_TRUE(config->SetGeneralSettings(false, false, true, 120000, wxT(""), wxT("English")));
        UseServer(PeerServers::FTP, PROTOCOL_FTP, wxT("frame-publish"));
        StoreData store;
        ProjectManager::GetInstance()->GetProject(store);
        store.style = wxT("Meadow");
        ProjectManager::GetInstance()->SetProject(store);
    }

    // The server the shop publishes to, stored as the owner does.
    void UseServer(PeerServers::Kind kind, int protocol, const wxString& folder,
                   const wxString& password = wxString()) {
        ConfigVLO* config = ConfigVLO::GetInstance();
        m_target = MakePeerTarget(kind, protocol, folder);
        ServerRecord record = m_target.record;
        if (!password.empty()) record.ServerPass = password;
        record.IDServer = -1;
        record.ServerName = wxT("Garden server ") + folder;
        const int id = config->SaveServer(record);
        ASSERT_GT(id, 0);
        // PayPal complete, and the server chosen for the shop.
        ASSERT_TRUE(config->SavePayPalSettings(wxT("shop@example.com"), wxT("secret"), wxT("signature"), true, 0, id,
                                               wxT(""), false));
        RemoteFavoriteRecord favourite;
        favourite.NickName = wxString::Format(wxT("Vostrell-remoteFolder-%d"), id);
        favourite.RemoteFolder = m_target.record.remoteDir;
        favourite.IDServer = id;
        ASSERT_GE(config->SaveRemoteFavorite(favourite.NickName, favourite), 0);
    }
    CVLOGaugeDlg* Dialog() { return m_frame->m_pGaugeDialog; }
    wxString MainMessage() { return Dialog()->m_messageLabel->GetLabel(); }
    // Publish pressed; waits until the publication has ended.
    void Publish(const wxString& ending) {
        m_frame->m_pItemListWindow->SetFocus();
        PumpFor(std::chrono::milliseconds(50));
        wxUIActionSimulator keys;
        keys.Char('b', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil([&] { return Dialog()->IsShown() && MainMessage() == ending; }, std::chrono::seconds(120)))
            << MainMessage().utf8_string() << "\n" << Lines();
    }
    std::string Lines() {
        std::string text;
        for (long i = 0; i < Dialog()->m_messageList->GetItemCount(); ++i)
            text += Dialog()->m_messageList->GetItemText(i).utf8_string() + "\n";
        return text;
    }
    size_t Uploads() {
        size_t n = 0;
        for (long i = 0; i < Dialog()->m_messageList->GetItemCount(); ++i)
            if (Dialog()->m_messageList->GetItemText(i).StartsWith(wxT("Uploaded file: "))) ++n;
        return n;
    }
    void KeepPictureOfTheDialog(const wxString& name) {
        Dialog()->Raise();
        PumpFor(std::chrono::milliseconds(300));
        Dialog()->Update();
        wxBitmap bitmap(Dialog()->GetClientSize());
        wxMemoryDC memory(bitmap);
        wxClientDC source(Dialog());
        memory.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &source, 0, 0);
        memory.SelectObject(wxNullBitmap);
        // "guide/..." names a picture of the user guide.
        const wxFileName file(wxGetCwd() + wxT("/artifacts/") + name + wxT(".png"));
        wxFileName::Mkdir(file.GetPath(), 0755, wxPATH_MKDIR_FULL);
        bitmap.ConvertToImage().SaveFile(file.GetFullPath(), wxBITMAP_TYPE_PNG);
    }
    void PressOk() {
        wxUIActionSimulator mouse;
        mouse.MouseMove(Dialog()->m_okButton->GetScreenRect().GetPosition() + Dialog()->m_okButton->GetSize() / 2);
        PumpFor(std::chrono::milliseconds(50));
        mouse.MouseClick();
        PumpUntil([&] { return !Dialog()->IsShown(); }, std::chrono::seconds(30));
    }

    PeerTarget m_target;
};

// The program's message box shown as the owner sees it (kept as a picture),
// its text kept, and answered.
class SeenWarning : public wxExpectModalBase<WarningDialog, SeenWarning> {
public:
    SeenWarning(int answer, const wxString& picture, wxString* text) : m_answer(answer), m_picture(picture), m_text(text) {}

protected:
    int OnInvoked(WarningDialog* dialog) const override {
        *m_text = dialog->GetTitle() + wxT(": ") + dialog->m_messageText->GetLabelText();
        dialog->Show();
        dialog->Raise();
        PumpFor(std::chrono::milliseconds(400));
        dialog->Update();
        wxBitmap bitmap(dialog->GetClientSize());
        wxMemoryDC memory(bitmap);
        wxClientDC source(dialog);
        memory.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &source, 0, 0);
        memory.SelectObject(wxNullBitmap);
        const wxString folder = wxGetCwd() + wxT("/artifacts");
        wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
        bitmap.ConvertToImage().SaveFile(folder + wxT("/") + m_picture + wxT(".png"), wxBITMAP_TYPE_PNG);
        // The whole message fits inside the dialog.
        const wxRect text = dialog->m_messageText->GetRect();
        EXPECT_LE(text.GetBottom(), dialog->GetClientSize().GetHeight());
        EXPECT_LE(text.GetRight(), dialog->GetClientSize().GetWidth());
        dialog->Hide();
        return m_answer;
    }

private:
    int m_answer;
    wxString m_picture;
    wxString* m_text;
};

TEST_F(FramePublishPeersTest, PublishUploadsTheShopAndASecondPublishSendsNothing) {
    wxTEST_DIALOG(Publish(wxT("The shop has been uploaded successfully.")),
                  AnsweredDialog<PublishWarning>(wxID_OK));
    EXPECT_GT(Uploads(), 10u) << Lines();
    EXPECT_TRUE(wxFileName::FileExists(m_target.serverFolder + wxT("/index.php"))) << Lines();
    EXPECT_TRUE(wxFileName::FileExists(m_target.serverFolder + wxT("/sync.xml")));
    KeepPictureOfTheDialog(wxT("frame_publish_uploaded"));
    KeepPictureOfTheDialog(wxT("guide/publish-done"));
    PressOk();
    EXPECT_FALSE(Dialog()->IsShown());
    // Saving in the background goes on once the publication is over.
    EXPECT_TRUE(m_frame->m_pAutoSaveTimer->IsRunning());

    // The notice silenced; nothing changed, nothing goes up.
    ConfigVLO::GetInstance()->SetShowPublishWarnings(false);
    Publish(wxT("Site already synchronized!!!"));
    EXPECT_EQ(0u, Uploads()) << Lines();
    KeepPictureOfTheDialog(wxT("frame_publish_unchanged"));
    PressOk();
}

// A password the server refuses: the dialog says the connection failed and
// why, and nothing reaches the server.
TEST_F(FramePublishPeersTest, ARefusedLoginIsSaidAndNothingIsSent) {
    UseServer(PeerServers::FTP, PROTOCOL_FTP, wxT("frame-publish-refused"), wxT("not-the-password"));
    wxTEST_DIALOG(Publish(wxT("Failed while trying to connect")), AnsweredDialog<PublishWarning>(wxID_OK));
    EXPECT_EQ(0u, Uploads()) << Lines();
    EXPECT_NE(wxNOT_FOUND, wxString::FromUTF8(Lines()).Find(wxT("Couldn't connect to the server: "))) << Lines();
    EXPECT_FALSE(wxFileName::FileExists(m_target.serverFolder + wxT("/index.php")));
    KeepPictureOfTheDialog(wxT("guide/publish-login-refused"));
    PressOk();
    EXPECT_FALSE(Dialog()->IsShown());
}

// Over FTPS to a server whose certificate nobody vouches for: the owner is
// shown its fingerprint and asked; Yes publishes the shop, and the next
// publication goes through without the question.
TEST_F(FramePublishPeersTest, UntrustedCertificateIsAskedAboutOnce) {
    if (!PeerServers::Get().Unavailable(PeerServers::FTPS_EXPLICIT).empty()) GTEST_SKIP() << "no FTPS server";
    TempDir trust;
    ServerTrust::Get().SetFile(trust.File(wxT("trust.txt")));
    UseServer(PeerServers::FTPS_EXPLICIT, PROTOCOL_FTPS_TLS_EXPLICIT, wxT("frame-publish-ftps"));
    // The program's questions, in its message box, as the program sets them.
    WarningDialogQuestions questions(m_frame);
    CCore::GetInstance()->SetOwnerQuestions(&questions);
    wxString question;
    wxTEST_DIALOG(Publish(wxT("The shop has been uploaded successfully.")),
                  AnsweredDialog<PublishWarning>(wxID_OK),
                  SeenWarning(wxYES, wxT("frame_publish_certificate_question"), &question));
    wxString host;
    long port = 0;
    ftpWorkerCmdBase::ServerOf(PeerServers::Get().FolderUrl(PeerServers::FTPS_EXPLICIT), PROTOCOL_FTPS_TLS_EXPLICIT,
                               host, port);
    const wxString fingerprint = ServerTrust::Get().Accepted(wxT("ftps"), host, port);
    ASSERT_FALSE(fingerprint.empty());
    // The fingerprint's two lines, as the owner reads them.
    EXPECT_NE(question.Find(fingerprint.Left(47)), wxNOT_FOUND) << question.utf8_string();
    EXPECT_NE(question.Find(fingerprint.Mid(48)), wxNOT_FOUND) << question.utf8_string();
    EXPECT_NE(question.Find(wxT("127.0.0.1")), wxNOT_FOUND) << question.utf8_string();
    EXPECT_TRUE(wxFileName::FileExists(m_target.serverFolder + wxT("/index.php"))) << Lines();
    PressOk();

    ConfigVLO::GetInstance()->SetShowPublishWarnings(false);
    Publish(wxT("Site already synchronized!!!"));
    PressOk();

    // Another certificate than the one accepted (as after a change on the
    // server): asked again with the warning; No ends the publication.
    PeerIdentity earlier;
    earlier.service = wxT("ftps");
    earlier.host = host;
    earlier.port = port;
    earlier.fingerprint = wxT("00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF");
    ASSERT_TRUE(ServerTrust::Get().Accept(earlier));
    CVLONetManager::GetInstance()->Done();  // the open connection was made before the change
    ASSERT_TRUE(CVLONetManager::GetInstance()->Init());
    wxTEST_DIALOG(Publish(wxT("Failed while trying to connect")),
                  SeenWarning(wxNO, wxT("frame_publish_certificate_changed"), &question));
    EXPECT_NE(question.Find(wxT("CHANGED")), wxNOT_FOUND) << question.utf8_string();
    EXPECT_NE(question.Find(earlier.fingerprint.Left(47)), wxNOT_FOUND) << question.utf8_string();
    PressOk();
    CCore::GetInstance()->SetOwnerQuestions(nullptr);
    ServerTrust::Get().SetFile(wxString());
}

// The server dies while the shop's data is being sent (pyftpdlib holds that
// upload open after its first bytes, so the kill lands mid-transfer however
// late the test gets to it): the owner reads that the connection was lost
// while that file was being sent, without advice about firewalls or passive
// mode and without a word that anything finished. Published again with the server
// back, the shop goes up whole, and what the broken upload left on the
// server is removed without being listed as a file of the shop.
TEST_F(FramePublishPeersTest, AServerLostDuringAnUploadIsToldAsLost) {
    if (!PeerServers::Get().Unavailable(PeerServers::PYFTPD).empty()) GTEST_SKIP() << "no pyftpdlib";
    UseServer(PeerServers::PYFTPD, PROTOCOL_FTP, wxT("frame-publish-lost"));
    ConfigVLO::GetInstance()->SetShowPublishWarnings(false);
    const wxString folder = m_target.serverFolder + wxT("/tbdata/data");
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    const wxString part = folder + wxT("/data.vostrell-part.php");
    {
        wxFFile marker(folder + wxT("/.stall-store"), wxT("w"));
        ASSERT_TRUE(marker.Write(wxT("data.vostrell-part.php\n")));
    }
    std::atomic<bool> done{false}, killed{false};
    std::thread watch([&] {
        while (!done && !killed) {
            struct stat info;
            if (stat(part.fn_str(), &info) == 0 && info.st_size > 0) {
                PeerServers::Get().Kill(PeerServers::PYFTPD);
                killed = true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    Publish(wxT("An error occurred while uploading."));
    done = true;
    watch.join();
    ASSERT_TRUE(killed) << Lines();
    const wxString lines = wxString::FromUTF8(Lines());
    EXPECT_NE(lines.Find(wxT("The connection to the server was lost while tbdata/data/data.php was being sent.")),
              wxNOT_FOUND)
        << Lines();
    EXPECT_NE(lines.Find(wxT("The publication did not complete. Please publish again.")), wxNOT_FOUND) << Lines();
    EXPECT_EQ(lines.Lower().Find(wxT("firewall")), wxNOT_FOUND) << Lines();
    EXPECT_EQ(lines.Lower().Find(wxT("passive")), wxNOT_FOUND) << Lines();
    EXPECT_EQ(lines.Lower().Find(wxT("finished")), wxNOT_FOUND) << Lines();
    // Every line reads whole in the list.
    wxClientDC dc(Dialog()->m_messageList);
    dc.SetFont(Dialog()->m_messageList->GetFont());
    for (long i = 0; i < Dialog()->m_messageList->GetItemCount(); ++i)
        EXPECT_LE(dc.GetTextExtent(Dialog()->m_messageList->GetItemText(i)).x,
                  Dialog()->m_messageList->GetClientSize().x)
            << Dialog()->m_messageList->GetItemText(i).utf8_string();
    KeepPictureOfTheDialog(wxT("frame_publish_connection_lost"));
    PressOk();
    EXPECT_FALSE(Dialog()->IsShown());

    ASSERT_TRUE(PeerServers::Get().Restart(PeerServers::PYFTPD));
    ASSERT_TRUE(wxRemoveFile(folder + wxT("/.stall-store")));
    Publish(wxT("The shop has been uploaded successfully."));
    EXPECT_EQ(wxString::FromUTF8(Lines()).Find(wxT("vostrell-part")), wxNOT_FOUND) << Lines();
    KeepPictureOfTheDialog(wxT("frame_publish_after_connection_lost"));
    wxArrayString left;
    wxDir::GetAllFiles(m_target.serverFolder, &left, wxT("*vostrell-part*"));
    EXPECT_TRUE(left.empty()) << left.front().utf8_string();
    PressOk();
}

// The live shop is made in the program's interface language. Published in
// English, then with the program switched to German: before the customers'
// shop changes its language the owner is asked; No sends nothing and leaves
// the English shop as it is, Yes publishes it in German.
class FramePublishLanguageTest : public FramePublishPeersTest {
protected:
    void TearDown() override {
        CCore::GetInstance()->SetOwnerQuestions(nullptr);
        if (CLanguageManager* languages = CLanguageManager::GetInstance()) languages->ChangeLanguage(wxT("English"));
        FramePublishPeersTest::TearDown();
    }
};

TEST_F(FramePublishLanguageTest, ALiveShopIsPutIntoAnotherLanguageOnlyWhenTheOwnerSaysSo) {
    UseServer(PeerServers::FTP, PROTOCOL_FTP, wxT("frame-publish-language"));
    ConfigVLO::GetInstance()->SetShowPublishWarnings(false);
    Publish(wxT("The shop has been uploaded successfully."));
    PressOk();
    const wxString data = m_target.serverFolder + wxT("/tbdata/data");
    ASSERT_TRUE(wxFileName::FileExists(data + wxT("/cart.inc.php")));
    ASSERT_FALSE(wxFileName::DirExists(data + wxT("/de")));

    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    PumpUntil([&] { return !Dialog() || !Dialog()->IsShown(); }, std::chrono::seconds(30));
    WarningDialogQuestions questions(m_frame);
    CCore::GetInstance()->SetOwnerQuestions(&questions);
    wxString question;
    wxTEST_DIALOG(Publish(wxT("Der Shop wurde nicht veröffentlicht.")),
                  SeenWarning(wxNO, wxT("frame_publish_language_question"), &question));
    // In the owner's language, both languages named.
    EXPECT_NE(question.Find(wxT("Ihr Shop im Netz ist auf Englisch.")), wxNOT_FOUND) << question.utf8_string();
    EXPECT_NE(question.Find(wxT("Möchten Sie den Shop auf Deutsch veröffentlichen?")), wxNOT_FOUND)
        << question.utf8_string();
    EXPECT_NE(wxString::FromUTF8(Lines()).Find(wxT("Der Shop im Netz bleibt auf Englisch")), wxNOT_FOUND) << Lines();
    // Nothing sent, nothing deleted.
    EXPECT_TRUE(wxFileName::FileExists(data + wxT("/cart.inc.php")));
    EXPECT_FALSE(wxFileName::DirExists(data + wxT("/de")));
    KeepPictureOfTheDialog(wxT("frame_publish_language_kept"));
    PressOk();

    wxTEST_DIALOG(Publish(wxT("Der Shop wurde erfolgreich hochgeladen.")),
                  SeenWarning(wxYES, wxT("frame_publish_language_question_again"), &question));
    EXPECT_TRUE(wxFileName::FileExists(data + wxT("/de/language.dat.php"))) << Lines();
    EXPECT_TRUE(wxFileName::FileExists(data + wxT("/de/cart.inc.php"))) << Lines();
    PressOk();
    // The shop is German now: the next publication asks nothing.
    Publish(wxT("Die Website ist bereits synchronisiert!!!"));
    PressOk();

    // Spanish writes the names of languages in lower case inside a sentence.
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("Spanish")), 0);
    PumpUntil([&] { return !Dialog() || !Dialog()->IsShown(); }, std::chrono::seconds(30));
    wxTEST_DIALOG(Publish(wxT("La tienda no se ha publicado.")),
                  SeenWarning(wxNO, wxT("frame_publish_language_question_spanish"), &question));
    EXPECT_NE(question.Find(wxT("Su tienda en línea está en alemán.")), wxNOT_FOUND) << question.utf8_string();
    EXPECT_NE(question.Find(wxT("Esta publicación la pone en español,")), wxNOT_FOUND) << question.utf8_string();
    EXPECT_NE(question.Find(wxT("¿Desea publicar la tienda en español?")), wxNOT_FOUND) << question.utf8_string();
    EXPECT_NE(wxString::FromUTF8(Lines()).Find(wxT("La tienda en línea sigue en alemán")), wxNOT_FOUND) << Lines();
    EXPECT_FALSE(wxFileName::DirExists(data + wxT("/es")));
    PressOk();
}

}  // namespace
}  // namespace test
}  // namespace vostrell

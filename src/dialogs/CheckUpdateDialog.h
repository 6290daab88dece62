// The update check: one HTTP GET to the maker's update service, run as a
// job of the transfer engine, whose XML answer a small modeless dialog
// shows (message, release notes, download link).
#pragma once

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/html/htmlwin.h>

#include <cstdint>

class wxHyperlinkCtrl;
class wxStaticText;

namespace vostrell {

class FtpWorkerBase;

// The program's identity as the service is asked about it.
struct UpdateQuery {
    wxString lang;
    wxString app;
    int32_t version_major = 0;
    int32_t version_minor = 0;
    int32_t version_build = 0;
};

// What one answer said.
struct UpdateResult {
    bool ok = false;
    bool updateAvailable = false;
    wxString message;
    wxString releaseNotes;
    wxString url;
    wxString error;
};

// The address the program asks.
extern const wchar_t* const kUpdateServiceAddress;

// serviceAddress + "/api/software/update.xml?app=...&...&lang=...", every
// value percent-encoded (UTF-8).
wxString BuildUpdateRequestUrl(const wxString& serviceAddress, const UpdateQuery& query,
                               const wxString& platform, const wxString& platformVersion);
// Reads an answer. False when it is not XML, its root is not "response",
// it has no "status", or it holds neither "software" nor "errors".
bool ParseUpdateResponse(const wxString& text, UpdateResult& result);
// Only web addresses are followed from the answer: http and https.
bool IsWebAddress(const wxString& url);

// Sends the request and turns the engine's job event into a result.
class CheckUpdates : public wxEvtHandler {
public:
    using ResultCallback = void (*)(const UpdateResult& result, void* data);

    explicit CheckUpdates(FtpWorkerBase* engine);
    // A request still under way is cancelled and its events silenced.
    ~CheckUpdates() override;

    // Queues the GET; an earlier request's answer is no longer shown. False,
    // with the failure passed to the callback at once, without an engine.
    bool SendRequest(const wxString& url, ResultCallback callback, void* data);
    bool IsWaiting() const { return m_jobId != kNoJob; }
    FtpWorkerBase* GetEngine() const { return m_engine; }

private:
    static const uint32_t kNoJob = 0xFFFFFFFFu;
    void OnJobState(wxCommandEvent& event);
    void Report(const UpdateResult& result);
    void Forget();

    FtpWorkerBase* m_engine;
    uint32_t m_jobId = kNoJob;
    ResultCallback m_callback = nullptr;
    void* m_callbackData = nullptr;
};

// The release notes: shown as HTML, but nothing is loaded from anywhere
// (no pictures, no frames), and only web links are followed, in the
// desktop's browser.
class UpdateNotesView : public wxHtmlWindow {
public:
    UpdateNotesView(wxWindow* parent, wxWindowID id, const wxSize& size);
    wxHtmlOpeningStatus OnHTMLOpeningURL(wxHtmlURLType type, const wxString& url,
                                         wxString* redirect) const override;
    void OnHTMLLinkClicked(const wxHtmlLinkInfo& link) override;
    // The link the last click asked for when it was a web address, else empty.
    wxString m_lastOpened;
    // Tests replace the browser.
    bool (*m_openLink)(const wxString& url) = nullptr;
};

enum {
    ID_CHECKUPDATE_DIALOG = 10232,
};

class CheckUpdateDialog : public wxDialog {
public:
    CheckUpdateDialog(wxWindow* parent, const wxString& caption);
    ~CheckUpdateDialog() override;

    // Starts a check with the engine (kept for later checks; none: the
    // failure is shown at once).
    void CheckForUpdates(FtpWorkerBase* engine, const UpdateQuery& query);
    static void ShowResult(const UpdateResult& result, void* dialog);
    // Cancels a request under way; a later check starts afresh.
    void StopChecking();

    // The service asked; the program's own unless a test points it elsewhere.
    wxString m_serviceAddress;
    wxString m_lastRequestUrl;
    wxStaticText* m_statusText = nullptr;
    wxStaticText* m_notesLabel = nullptr;
    UpdateNotesView* m_notesView = nullptr;
    wxHyperlinkCtrl* m_downloadLink = nullptr;
    CheckUpdates* m_checker = nullptr;

    void ChangeLanguage();

private:
    void OnCloseButton(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void WrapStatus();
};

}  // namespace vostrell

#include "dialogs/CheckUpdateDialog.h"

#include "dialogs/WebAddress.h"
#include "foundation/Trace.h"
#include "transfer/FtpWorkerBase.h"
#include "transfer/FtpWorkerMessages.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>
#include <wx/xml/xml.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Dialogs\\CheckUpdateDialog";

wxString Encode(const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    wxString out;
    for (size_t i = 0; i < bytes.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes.data()[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~')
            out += static_cast<wxChar>(c);
        else
            out += wxString::Format(wxT("%%%02X"), c);
    }
    return out;
}

wxString WaitingText() { return _("Checking for available updates, please wait..."); }

wxString EscapeText(const wxString& text) {
    wxString out;
    for (wxUniChar c : text) {
        if (c == '<') out += wxT("&lt;");
        else if (c == '>') out += wxT("&gt;");
        else if (c == '&') out += wxT("&amp;");
        else if (c == '"') out += wxT("&quot;");
        else out += c;
    }
    return out;
}

bool OpenInBrowser(const wxString& url) {
    OpenWebAddress(url);
    return true;
}

}  // namespace

const wchar_t* const kUpdateServiceAddress = L"http://www.tambrel.com";

wxString BuildUpdateRequestUrl(const wxString& serviceAddress, const UpdateQuery& query, const wxString& platform,
                               const wxString& platformVersion) {
    wxString base = serviceAddress;
    while (base.EndsWith(wxT("/"))) base.RemoveLast();
    wxString url = base + wxT("/api/software/update.xml?");
    url << wxT("app=") << Encode(query.app) << wxT("&version_major=") << query.version_major
        << wxT("&version_minor=") << query.version_minor << wxT("&version_build=") << query.version_build
        << wxT("&platform=") << Encode(platform) << wxT("&platform_version=") << Encode(platformVersion)
        << wxT("&lang=") << Encode(query.lang);
    return url;
}

bool ParseUpdateResponse(const wxString& text, UpdateResult& result) {
    if (text.empty()) return false;
    const wxScopedCharBuffer bytes = text.utf8_str();
    wxMemoryInputStream stream(bytes.data(), bytes.length());
    wxXmlDocument document;
    {
        wxLogNull quiet;  // a broken answer is the caller's message, not a pop-up
        if (!document.Load(stream, wxT("UTF-8"))) return false;
    }
    const wxXmlNode* root = document.GetRoot();
    if (!root || root->GetName() != wxT("response") || !root->HasAttribute(wxT("status"))) return false;
    result.ok = root->GetAttribute(wxT("status")) == wxT("success");
    bool readable = false;
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString name = child->GetName();
        if (name == wxT("software")) {
            readable = true;
            for (const wxXmlNode* update = child->GetChildren(); update; update = update->GetNext()) {
                if (update->GetType() != wxXML_ELEMENT_NODE || update->GetName() != wxT("update")) continue;
                for (const wxXmlNode* field = update->GetChildren(); field; field = field->GetNext()) {
                    if (field->GetType() != wxXML_ELEMENT_NODE) continue;
                    if (field->GetName() == wxT("url")) {
                        result.url = field->GetNodeContent().Strip(wxString::both);
                        result.updateAvailable = true;
                    } else if (field->GetName() == wxT("release_notes")) {
                        result.releaseNotes = field->GetNodeContent();
                    }
                }
            }
        } else if (name == wxT("message")) {
            result.message = child->GetNodeContent();
        } else if (name == wxT("errors")) {
            readable = true;
            for (const wxXmlNode* error = child->GetChildren(); error; error = error->GetNext()) {
                if (error->GetType() != wxXML_ELEMENT_NODE || error->GetName() != wxT("error")) continue;
                result.error = wxString::Format(wxT("[%s] %s"), error->GetAttribute(wxT("code"), wxT("0")),
                                                error->GetNodeContent());
            }
        }
    }
    return readable;
}

bool IsWebAddress(const wxString& url) {
    const wxString lower = url.Strip(wxString::both).Lower();
    return lower.StartsWith(wxT("http://")) || lower.StartsWith(wxT("https://"));
}

// ---------------------------------------------------------------------------

CheckUpdates::CheckUpdates(FtpWorkerBase* engine) : m_engine(engine) {
    Bind(wxEVT_FTPJOB_STATE, &CheckUpdates::OnJobState, this);
    Bind(wxEVT_FTPJOB_PROGRESS, [](wxCommandEvent&) {});
}

CheckUpdates::~CheckUpdates() { Forget(); }

void CheckUpdates::Forget() {
    if (m_jobId == kNoJob || !m_engine) {
        m_jobId = kNoJob;
        return;
    }
    // Job numbers start at 0: the sentinel, not the number, says "none".
    // The engine must not post to this handler once it is gone.
    if (ftpWorkerMsg* job = m_engine->getJob(m_jobId)) {
        job->MuteEvents();
        if (job->GetState() < STATE_FINISHED) m_engine->cancelJob(static_cast<int>(m_jobId), false);
    }
    m_jobId = kNoJob;
}

bool CheckUpdates::SendRequest(const wxString& url, ResultCallback callback, void* data) {
    m_callback = callback;
    m_callbackData = data;
    Forget();
    if (!m_engine) {
        UpdateResult failed;
        failed.error = _("Communication with the server failed.");
        Report(failed);
        return false;
    }
    m_jobId = m_engine->getRequest(url, this, wxString());
    if (m_jobId == FTP_NO_JOB) {
        m_jobId = kNoJob;
        UpdateResult failed;
        failed.error = _("Communication with the server failed.");
        Report(failed);
        return false;
    }
    return true;
}

void CheckUpdates::Report(const UpdateResult& result) {
    if (m_callback) m_callback(result, m_callbackData);
}

void CheckUpdates::OnJobState(wxCommandEvent& event) {
    const uint32_t number = static_cast<uint32_t>(event.GetInt());
    // Only the answer to the latest request counts.
    if (!m_engine || number != m_jobId) return;
    ftpWorkerMsg* job = m_engine->getJob(number);
    if (!job) return;
    const int state = job->GetState();
    if (state != event.GetExtraLong() || state < STATE_FINISHED) return;
    UpdateResult result;
    if (state == STATE_FINISHED) {
        if (!ParseUpdateResponse(job->message, result)) {
            VTRACE_LOG(kSource, L"CheckUpdates::OnJobState", TS_WARNING,
                       wxT("Unexpected answer of the update service: ") + job->message.Left(200));
            result = UpdateResult();
            result.error = _("Received unexpected response from from the server.");
        }
    } else {
        result.error = _("Communication with the server failed.");
    }
    m_jobId = kNoJob;
    m_engine->SafeCleanUp(number, false, false);
    Report(result);
}

// ---------------------------------------------------------------------------

UpdateNotesView::UpdateNotesView(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxHtmlWindow(parent, id, wxDefaultPosition, size, wxHW_SCROLLBAR_AUTO), m_openLink(&OpenInBrowser) {
    static const int sizes[7] = {-2, -2, -1, -1, 0, 0, 1};
    int points[7];
    const int base = GetFont().GetPointSize() > 0 ? GetFont().GetPointSize() : 10;
    for (int i = 0; i < 7; ++i) points[i] = base + sizes[i];
    SetFonts(wxString(), wxString(), points);
}

wxHtmlOpeningStatus UpdateNotesView::OnHTMLOpeningURL(wxHtmlURLType, const wxString&, wxString*) const {
    // The notes come from the network: they load nothing, local files least.
    return wxHTML_BLOCK;
}

void UpdateNotesView::OnHTMLLinkClicked(const wxHtmlLinkInfo& link) {
    const wxString target = link.GetHref();
    if (!IsWebAddress(target)) return;  // file:, javascript: and the like are refused
    m_lastOpened = target;
    if (m_openLink) m_openLink(target);
}

// ---------------------------------------------------------------------------

CheckUpdateDialog::CheckUpdateDialog(wxWindow* parent, const wxString& caption)
    : wxDialog(parent, ID_CHECKUPDATE_DIALOG, caption, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      m_serviceAddress(kUpdateServiceAddress) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_statusText = new wxStaticText(this, wxID_STATIC, WaitingText());
    m_statusText->Wrap(350);
    sizer->Add(m_statusText, 0, wxEXPAND | wxALL, 10);
    auto* notes = new wxBoxSizer(wxVERTICAL);
    m_notesLabel = new wxStaticText(this, wxID_STATIC, _("Notes:"));
    notes->Add(m_notesLabel, 0, wxLEFT | wxRIGHT, 10);
    m_notesView = new UpdateNotesView(this, wxID_ANY, wxSize(350, 150));
    notes->Add(m_notesView, 1, wxEXPAND | wxALL, 10);
    sizer->Add(notes, 1, wxEXPAND);
    m_downloadLink = new wxHyperlinkCtrl(this, wxID_ANY, wxT("label"), wxT(" "));
    m_downloadLink->Hide();
    sizer->Add(m_downloadLink, 0, wxLEFT | wxRIGHT, 10);
    auto* close = new wxButton(this, wxID_CLOSE, _("&Close"));
    sizer->Add(close, 0, wxALIGN_RIGHT | wxALL, 10);
    sizer->SetSizeHints(this);
    Centre();

    close->Bind(wxEVT_BUTTON, &CheckUpdateDialog::OnCloseButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &CheckUpdateDialog::OnCloseWindow, this);
    Bind(wxEVT_SIZE, &CheckUpdateDialog::OnSize, this);
    // The download page opens in the desktop's browser, and only a web one.
    m_downloadLink->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent& event) {
        if (IsWebAddress(event.GetURL()) && m_notesView->m_openLink) m_notesView->m_openLink(event.GetURL());
    });
}

CheckUpdateDialog::~CheckUpdateDialog() { StopChecking(); }

void CheckUpdateDialog::StopChecking() {
    delete m_checker;
    m_checker = nullptr;
}

void CheckUpdateDialog::CheckForUpdates(FtpWorkerBase* engine, const UpdateQuery& query) {
    if (!m_checker) m_checker = new CheckUpdates(engine);
    const wxPlatformInfo& platform = wxPlatformInfo::Get();
    const wxString version = wxString::Format(wxT("%d.%d"), platform.GetOSMajorVersion(), platform.GetOSMinorVersion());
    // A new question: the waiting text until its answer comes.
    m_statusText->SetLabel(WaitingText());
    m_downloadLink->Hide();
    m_lastRequestUrl =
        BuildUpdateRequestUrl(m_serviceAddress, query, platform.GetOperatingSystemFamilyName(), version);
    m_checker->SendRequest(m_lastRequestUrl, &CheckUpdateDialog::ShowResult, this);
}

void CheckUpdateDialog::ShowResult(const UpdateResult& result, void* data) {
    auto* dialog = static_cast<CheckUpdateDialog*>(data);
    if (!dialog) return;
    if (result.ok) {
        dialog->m_statusText->SetLabel(result.message);
        dialog->m_notesLabel->SetLabel(_("Release Notes:"));
        dialog->m_notesView->SetPage(result.releaseNotes);
        wxFont font = dialog->m_statusText->GetFont();
        font.SetWeight(result.updateAvailable ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        dialog->m_statusText->SetFont(font);
    } else {
        dialog->m_statusText->SetLabel(_("Check for software updates failed."));
        dialog->m_notesLabel->SetLabel(_("Additional information:"));
        // The error is text, whatever it holds.
        dialog->m_notesView->SetPage(wxT("<p>") + EscapeText(result.error) + wxT("</p>"));
        wxFont font = dialog->m_statusText->GetFont();
        font.SetWeight(wxFONTWEIGHT_NORMAL);
        dialog->m_statusText->SetFont(font);
    }
    // Each answer stands alone: the link is the one of this answer, if any.
    if (result.ok && IsWebAddress(result.url)) {
        dialog->m_downloadLink->SetLabel(_("Take me to the download page."));
        dialog->m_downloadLink->SetURL(result.url);
        dialog->m_downloadLink->Show();
    } else {
        dialog->m_downloadLink->Hide();
    }
    dialog->WrapStatus();
    dialog->Layout();
}

void CheckUpdateDialog::WrapStatus() {
    const int width = GetClientSize().x - 20;
    if (width <= 0) return;
    wxWindowUpdateLocker noUpdates(this);
    wxString text = m_statusText->GetLabel();
    text.Replace(wxT("\n"), wxT(" "));
    m_statusText->SetLabel(text);
    m_statusText->Wrap(width);
}

void CheckUpdateDialog::ChangeLanguage() {
    SetTitle(_("Check for Updates"));
    if (m_checker && m_checker->IsWaiting()) m_statusText->SetLabel(WaitingText());
    m_notesLabel->SetLabel(_("Notes:"));
    if (wxWindow* close = FindWindow(wxID_CLOSE)) close->SetLabel(_("&Close"));
    Layout();
}

void CheckUpdateDialog::OnCloseButton(wxCommandEvent&) {
    m_statusText->SetLabel(WaitingText());
    m_notesView->SetPage(wxString());
    Hide();
}

void CheckUpdateDialog::OnCloseWindow(wxCloseEvent&) { Hide(); }

void CheckUpdateDialog::OnSize(wxSizeEvent& event) {
    if (m_statusText) WrapStatus();
    event.Skip();
}

}  // namespace vostrell

#include "project/StyleManager.h"

#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "model/OwnerQuestions.h"
#include "project/ProjectFolders.h"
#include "project/ProjectWindow.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <filesystem>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\StyleManager";

StyleManager* g_styleManager = nullptr;

bool IsTemplateArchive(const wxString& fileName) {
    return wxFileName(fileName).GetExt() == wxT("vlt");  // exactly, lower case
}

// The modification time in the file system's own ticks, so that a change
// within the same second is seen too; false when the file cannot be read.
bool ModificationTime(const wxString& path, int64_t& ticks) {
    std::error_code error;
    const auto time =
        std::filesystem::last_write_time(std::filesystem::path(std::string(path.fn_str())), error);
    if (error) return false;
    ticks = static_cast<int64_t>(time.time_since_epoch().count());
    return true;
}

}  // namespace

const wchar_t* const kTemplateDownloadUrl = L"https://www.tambrel.com/vostrell/templates/";

bool ParseTemplateVersion(const wxString& text, double& version) {
    if (text.empty()) return false;
    wxString plain = text;
    // One decimal mark at most: "1,5" is 1.5, "1,5.0" is no number.
    if (plain.Find(wxT('.')) == wxNOT_FOUND) plain.Replace(wxT(","), wxT("."));
    // A plain decimal number: no hexadecimal form, no infinity, no blanks.
    for (wxUniChar c : plain) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return false;
    }
    double value = 0;
    if (!plain.ToCDouble(&value)) return false;
    version = value;
    return true;
}

StyleManager* StyleManager::GetInstance() {
    if (!g_styleManager) g_styleManager = new (std::nothrow) StyleManager();
    return g_styleManager;
}

StyleManager::~StyleManager() {
    Done();
    if (g_styleManager == this) g_styleManager = nullptr;
}

bool StyleManager::IsValidVersion(const StyleInfo& style) {
    double version = 0;
    return ParseTemplateVersion(style.appVersion, version) && version == kRequiredTemplateVersion;
}

long StyleManager::Init() {
    VTRACE_SCOPE(kSource, L"StyleManager::Init");
    Done();
    m_initialised = true;

    wxString folder;
    if (GetStylesPathForLang(folder) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Coudln't get the path for the language"));
    if (LoadStyles(folder) < 0) {
        platform::ShowErrorBox(_("Error"), _("No themes folder found. Please contact our support."));
        VTRACE_RETURN(RESULT_FAILED);
    }
    int state = 0;
    if (CheckTemplatesVersion(state) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("None of the templates has a valid version"));
    if (state != 0) ShowVersionWarning(state);
    VTRACE_RETURN(0);
}

long StyleManager::Done() {
    VTRACE_SCOPE(kSource, L"StyleManager::Done");
    m_styles.clear();
    m_initialised = false;
    VTRACE_RETURN(0);
}

void StyleManager::ShowVersionWarning(int state) {
    CCore* core = CCore::GetInstance();
    IOwnerQuestions* questions = core ? core->GetOwnerQuestions() : nullptr;
    WarningRequest request;
    request.caption = _("Warning");
    request.message =
        state < 0
            ? _("One or more of the templates you are using was created in a newer version \nof Vostrell and is not compatible with this version. \n\nTo download the latest versions of each template, please go to: ")
            : _("One or more of the templates you are using was created in an \nolder version of Vostrell. \n\nTo download the latest versions of each template, please go to:");
    request.size = wxDefaultSize;  // fitted to the message
    request.yesLabel = wxT("OK");
    request.showNo = false;
    request.artId = wxT("wxART_INFORMATION");
    request.hyperlinkUrl = kTemplateDownloadUrl;
    request.hyperlinkLabel = kTemplateDownloadUrl;
    request.hyperlinkPosition = wxPoint(30, 90);
    if (questions) {
        questions->ShowWarning(request);
    } else {
        VTRACE_LOG(kSource, L"StyleManager::Init", TS_WARNING, request.message);
    }
}

long StyleManager::GetStylesPathForLang(wxString& folder) {
    VTRACE_SCOPE(kSource, L"StyleManager::GetStylesPathForLang");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("StyleManager::GetStylesPathForLang -> The Object is not initialized"));
    wxString language;
    if (CLanguageManager* languages = CLanguageManager::GetInstance())
        languages->GetCurrentLanguage(language);
    const wxString german = platform::DataPath(wxT("styles_de"));
    const wxString spanish = platform::DataPath(wxT("styles_es"));
    if (language == wxT("German") && wxFileName::DirExists(german))
        folder = german;
    else if (language == wxT("Spanish") && wxFileName::DirExists(spanish))
        folder = spanish;
    else
        folder = platform::DataPath(wxT("themes"));
    VTRACE_RETURN(0);
}

long StyleManager::LoadStyles(const wxString& folder) {
    VTRACE_SCOPE(kSource, L"StyleManager::LoadStyles");
    if (!m_initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("StyleManager::LoadStyles()  --> Not init "));
    if (!wxFileName::DirExists(folder))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("StyleManager::LoadStyles -> The directory styles doesn't exist: ") + folder);
    std::map<wxString, bool> loaded;
    for (const wxString& fileName : ListFolder(folder, false, false)) {
        if (!IsTemplateArchive(fileName)) continue;
        const wxString key = fileName.Lower();
        // Two archives whose names differ only in case would share one key;
        // the first one counts.
        if (loaded.count(key)) {
            VTRACE_WRITE(TS_WARNING, wxT("A template archive of the same name was loaded already: ") + fileName);
            continue;
        }
        const wxString path = JoinPath(folder, fileName);
        if (LoadStyleFile(path) != 0) continue;
        loaded[key] = true;
        ArchiveStamp& stamp = m_archiveTimes[key];
        stamp.fileName = fileName;
        ModificationTime(path, stamp.modified);
    }
    DisambiguateStyleNames();
    VTRACE_RETURN(0);
}

void StyleManager::DisambiguateStyleNames() {
    const size_t count = m_styles.size();
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = count - 1; j > i; --j) {
            if (m_styles[i].name == m_styles[j].name)
                m_styles[i].name += wxT(" (") + m_styles[i].baseName + wxT(")");
        }
    }
}

size_t StyleManager::RemoveArchiveStyles(const wxString& archiveKey) {
    const size_t before = m_styles.size();
    m_styles.erase(std::remove_if(m_styles.begin(), m_styles.end(),
                                  [&](const StyleInfo& s) { return s.archiveName == archiveKey; }),
                   m_styles.end());
    return before - m_styles.size();
}

bool StyleManager::RefreshStyles() {
    if (!m_initialised) return false;
    wxString folder;
    if (GetStylesPathForLang(folder) < 0) return false;
    bool changed = false;
    IProjectWindow* window = GetProjectWindow();

    if (wxFileName::DirExists(folder)) {
        std::map<wxString, bool> seen;
        for (const wxString& fileName : ListFolder(folder, false, false)) {
            if (!IsTemplateArchive(fileName)) continue;
            const wxString key = fileName.Lower();
            if (seen.count(key)) continue;  // same name in another case: the first counts
            seen[key] = true;
            const wxString path = JoinPath(folder, fileName);
            int64_t modified = 0;
            ModificationTime(path, modified);

            auto known = m_archiveTimes.find(key);
            if (known != m_archiveTimes.end()) {
                if (known->second.modified == modified && known->second.fileName == fileName) continue;
                // Its styles are gone even when the new archive cannot be
                // read; once gone, a rescan that fails again changes nothing.
                if (RemoveArchiveStyles(key) > 0) changed = true;
            }
            if (LoadStyleFile(path) != 0) continue;
            ArchiveStamp& stamp = m_archiveTimes[key];
            stamp.fileName = fileName;
            stamp.modified = modified;
            if (window) window->RefreshPulse(_("Loading ") + wxFileName(fileName).GetName());
            changed = true;
        }
    }

    for (auto it = m_archiveTimes.begin(); it != m_archiveTimes.end();) {
        if (wxFileName::FileExists(JoinPath(folder, it->second.fileName))) {
            ++it;
            continue;
        }
        RemoveArchiveStyles(it->first);
        it = m_archiveTimes.erase(it);
        changed = true;
    }
    return changed;
}

long StyleManager::GetStyle(int n, StyleInfo& style, bool pictures) {
    VTRACE_SCOPE(kSource, L"StyleManager::GetStyle");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("StyleManager::GetStyle -> The Object is not initialized"));
    if (n < 0 || n >= GetStylesCount())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS,
                          wxT("StyleManager::GetStyle -> The parameter n is out of range of the styles vector"));
    StyleInfo& found = m_styles[static_cast<size_t>(n)];
    if (!IsValidVersion(found))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("The style has not a valid version: ") + found.name);
    if (pictures) DecodePreviews(found);
    style = found;
    VTRACE_RETURN(0);
}

long StyleManager::GetStyle(const wxString& name, StyleInfo& style, bool pictures) {
    VTRACE_SCOPE(kSource, L"StyleManager::GetStyle");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("StyleManager::GetStyle -> The Object is not initialized"));
    for (StyleInfo& candidate : m_styles) {
        if (candidate.name == name && IsValidVersion(candidate)) {
            if (pictures) DecodePreviews(candidate);
            style = candidate;
            VTRACE_RETURN(0);
        }
    }
    VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't find the style name defined for the project: ") + name);
}

void StyleManager::DecodePreviews(StyleInfo& style) {
    StyleInfo::PreviewSource& source = style.previewSource;
    if (source.decoded) return;
    source.decoded = true;
    wxImage* const pictures[] = {&style.imagePreview, &style.detailImagePreview, &style.cartImagePreview};
    for (size_t i = 0; i < WXSIZEOF(pictures); ++i)
        if (!source.entries[i].empty()) LoadImagePreview(source.entries[i], source.archivePath, *pictures[i]);
}

long StyleManager::GetDefaultStyleName(wxString& name) {
    VTRACE_SCOPE(kSource, L"StyleManager::GetDefaultStyleName");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("StyleManager::GetDefaultStyleName -> The Object is not initialized"));
    for (const StyleInfo& candidate : m_styles) {
        if (IsValidVersion(candidate)) {
            name = candidate.name;
            break;
        }
    }
    VTRACE_RETURN(0);
}

long StyleManager::DeleteStyle(const wxString& name) {
    VTRACE_SCOPE(kSource, L"StyleManager::DeleteStyle");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("StyleManager::DeleteStyle -> The Object is not initialized"));
    auto found = std::find_if(m_styles.begin(), m_styles.end(),
                              [&](const StyleInfo& s) { return s.name == name; });
    if (found == m_styles.end()) VTRACE_RETURN(RESULT_FAILED);
    wxString folder;
    GetStylesPathForLang(folder);
    const wxString path = JoinPath(folder, found->archiveFile);
    if (!RemovePlainFile(path)) VTRACE_RETURN_MSG(RESULT_REMOVE_FAILED, wxT("Couldn't remove") + path);
    VTRACE_RETURN(0);
}

long StyleManager::CheckTemplatesVersion(int& state) {
    VTRACE_SCOPE(kSource, L"StyleManager::CheckTemplatesVersion");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("StyleManager::CheckTemplatesVersion -> The Object is not initialized"));
    state = 0;
    bool older = false, newer = false, valid = false;
    for (const StyleInfo& style : m_styles) {
        double version = 0;
        if (!ParseTemplateVersion(style.appVersion, version) || version < kRequiredTemplateVersion)
            older = true;
        else if (version > kRequiredTemplateVersion)
            newer = true;
        else
            valid = true;
    }
    if (older) state = 1;
    if (newer) state = -1;
    VTRACE_RETURN(valid ? 0L : static_cast<long>(RESULT_FAILED));
}

}  // namespace vostrell

#include "transfer/AutoTransferModeManager.h"

#include "foundation/Trace.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cctype>
#include <mutex>

namespace vostrell {

namespace {

CAutoTransferModeManager* g_instance = nullptr;
std::mutex g_instanceLock;

const wchar_t* const kSource = L"..\\AutoTransferModeManager";
const wchar_t* const kTraceName = L"CAutoTransferModeManager::GetTransferMode";

void LogMode(const wxString& fileName, bool ascii) {
    VTRACE_LOG(kSource, kTraceName, TS_VERBOSE,
               wxString::Format(wxT("File: %s. Will be transferred using the mode %s"), fileName,
                                ascii ? wxT("ASCII") : wxT("Binary")));
}

}  // namespace

CAutoTransferModeManager* CAutoTransferModeManager::GetInstance() {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (!g_instance) g_instance = new CAutoTransferModeManager();
    return g_instance;
}

void CAutoTransferModeManager::DeleteInstance() {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    delete g_instance;
    g_instance = nullptr;
}

void CAutoTransferModeManager::SetMasks(const wxArrayString& masks) {
    m_masks = masks;
    m_masksSet = true;
}

int CAutoTransferModeManager::GetTransferMode(const wxString& fileName, bool mayInspect) {
    if (!m_masksSet) {
        LogMode(fileName, false);
        return 1;
    }
    if (MatchesMask(fileName) || (mayInspect && IsTextFile(fileName))) {
        LogMode(fileName, true);
        return 0;
    }
    LogMode(fileName, false);
    return 1;
}

bool CAutoTransferModeManager::MatchesMask(const wxString& fileName) const {
    const wxString name = wxFileName(fileName).GetFullName().Lower();
    const int dot = name.Find(wxT('.'), true);
    // For a name without a "." (or with its only "." in front) the part
    // before it is empty and the extension is the whole name.
    const wxString stem = dot == wxNOT_FOUND ? wxString() : name.Left(dot);
    const wxString extension = dot == wxNOT_FOUND ? name : name.Mid(dot + 1);
    const wxString forms[] = {name, stem + wxT(".*"), wxT("*.") + extension, wxT("*.*")};
    for (const wxString& entry : m_masks) {
        wxString rest = entry.Lower();
        while (!rest.empty()) {
            const wxString mask = rest.BeforeFirst(wxT(';'));
            rest = rest.AfterFirst(wxT(';'));
            for (const wxString& form : forms)
                if (mask == form) return true;
        }
    }
    return false;
}

bool CAutoTransferModeManager::IsTextFile(const wxString& path) {
    if (!wxFileName::FileExists(path)) return false;
    wxFFile file(path, wxT("rb"));
    if (!file.IsOpened()) return false;
    int examined = 0;
    int unprintable = 0;
    unsigned char byte;
    while (examined < 1025 && file.Read(&byte, 1) == 1) {
        ++examined;
        if (byte < 32 && byte != 9 && byte != 10 && byte != 11 && byte != 13) return false;
        if (!std::isprint(byte) && !std::isspace(byte)) ++unprintable;
    }
    // An empty file divides 0 by 0, which is not above the limit: text.
    if (examined == 0) return true;
    return static_cast<double>(unprintable) / examined <= static_cast<double>(0.3f);
}

}  // namespace vostrell

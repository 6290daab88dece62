#include "controls/SkinManager.h"

#include "foundation/ArchiveHelpers.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>

namespace vostrell {

namespace {

CSkinArchive* g_instance = nullptr;

// Archive locations ("file#zip:entry") need the toolkit's archive handler.
// It is added once for the whole process and only when no handler for zip
// locations is there yet; handlers are never removed here, since other code
// (the foundation's archive helpers, help viewers) relies on its own.
void EnsureZipHandler() {
    static bool checked = false;
    if (checked) return;
    checked = true;
    if (!wxFileSystem::HasHandlerForPath(wxT("archive.zip#zip:entry")))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
}

// Calls visit for every entry of the zip archive at path, in stored order.
// False when the file cannot be read as an archive. The archive's list is
// read once and kept (see ListZipEntries), not walked again for each skin.
template <typename Visit>
bool ForEachEntry(const wxString& path, Visit visit) {
    std::vector<ZipEntryName> entries;
    if (!ListZipEntries(path, entries)) return false;
    for (const ZipEntryName& entry : entries) visit(entry);
    return true;
}

}  // namespace

CSkinArchive* CSkinArchive::GetInstance() {
    if (!g_instance) g_instance = new CSkinArchive;
    return g_instance;
}

void CSkinArchive::DeleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

CSkinArchive::CSkinArchive() : m_pFileSystem(nullptr) {
    m_BitmapTypes[wxT("BMP")] = wxBITMAP_TYPE_BMP;
    m_BitmapTypes[wxT("GIF")] = wxBITMAP_TYPE_GIF;
    m_BitmapTypes[wxT("JPEG")] = wxBITMAP_TYPE_JPEG;
    m_BitmapTypes[wxT("JPG")] = wxBITMAP_TYPE_JPEG;
    m_BitmapTypes[wxT("PNG")] = wxBITMAP_TYPE_PNG;
    m_BitmapTypes[wxT("TGA")] = wxBITMAP_TYPE_TGA;
    m_BitmapTypes[wxT("XPM")] = wxBITMAP_TYPE_XPM;
    m_BitmapTypes[wxT("ICO")] = wxBITMAP_TYPE_ICO;
}

CSkinArchive::~CSkinArchive() { Close(); }

void CSkinArchive::Close() {
    delete m_pFileSystem;
    m_pFileSystem = nullptr;
}

bool CSkinArchive::Open(const wxString& archivePath, const wxString& folder) {
    Close();
    EnsureZipHandler();
    if (archivePath.empty() || !wxFileName::FileExists(archivePath)) return false;
    m_pFileSystem = new wxFileSystem;
    m_ArchivePath = archivePath;
    m_Folder = folder;
    return true;
}

bool CSkinArchive::ListSkins(std::vector<wxString>& names) {
    if (!m_pFileSystem) return false;
    names.clear();
    const wxString prefix = m_Folder + wxT("/");
    ForEachEntry(m_ArchivePath, [&](const ZipEntryName& entry) {
        if (!entry.isDir) return;
        wxString skin;
        const wxString& name = entry.name;
        // Only folders directly below the skins folder are skins; deeper
        // folders belong to a skin.
        if (name.StartsWith(prefix, &skin) && !skin.empty() && skin.Find(wxT('/')) == wxNOT_FOUND)
            names.push_back(skin);
    });
    return true;
}

bool CSkinArchive::ListSkinFiles(const wxString& skin, std::vector<wxString>& names) {
    if (!m_pFileSystem) return false;
    names.clear();
    const wxString prefix = m_Folder + wxT("/") + skin + wxT("/");
    ForEachEntry(m_ArchivePath, [&](const ZipEntryName& entry) {
        if (entry.isDir) return;
        wxString file;
        if (entry.name.StartsWith(prefix, &file) && !file.empty() &&
            file.Find(wxT('/')) == wxNOT_FOUND)
            names.push_back(file);
    });
    return true;
}

bool CSkinArchive::GetBitmapType(const wxString& fileName, wxBitmapType& type) const {
    // A name without a '.' has no extension, whatever it spells.
    if (fileName.Find(wxT('.'), true) == wxNOT_FOUND) return false;
    const wxString extension = fileName.AfterLast(wxT('.')).Upper();
    auto it = m_BitmapTypes.find(extension);
    if (it == m_BitmapTypes.end()) return false;
    type = wxBitmapType(it->second);
    return true;
}

bool CSkinArchive::LoadImage(const wxString& skin, const wxString& fileName, wxBitmap& picture) {
    picture = wxNullBitmap;
    if (!m_pFileSystem) return false;
    // From the kept copy of the archive: one read of the file for all the
    // pictures of a skin (and of every later skin change).
    size_t size = 0;
    std::vector<unsigned char> data;
    if (!ReadZipEntry(size, m_ArchivePath, m_Folder + wxT("/") + skin + wxT("/") + fileName, &data)) return false;
    wxBitmapType type;
    if (!GetBitmapType(fileName, type)) return false;
    if (!data.empty()) {
        wxLogNull quiet;
        wxMemoryInputStream in(data.data(), data.size());
        wxImage image;
        if (image.LoadFile(in, type) && image.IsOk()) picture = wxBitmap(image);
    }
    return true;
}

}  // namespace vostrell

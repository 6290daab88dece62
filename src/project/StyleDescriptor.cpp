// Reading a template archive's "descriptor.xml" into style records.
#include "project/StyleManager.h"

#include "foundation/ArchiveHelpers.h"
#include "foundation/KryptoXml.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\StyleManager";

// The text of an element: the content of its first child node. False for an
// element without children, which counts as absent.
bool ElementText(const KryptoXmlNode* element, wxString& text) {
    const KryptoXmlNode* child = element->GetChildren();
    if (!child) return false;
    text = child->GetContent();
    return true;
}

// thumbsize / logosize: both numbers start at -1; "x" and "y" children set
// them (0 for a text that is no number).
void ReadSize(const KryptoXmlNode* element, int32_t& width, int32_t& height) {
    width = -1;
    height = -1;
    for (const KryptoXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        wxString text;
        if (child->GetName() == wxT("x")) {
            if (ElementText(child, text)) width = StringToLong(text);
        } else if (child->GetName() == wxT("y")) {
            if (ElementText(child, text)) height = StringToLong(text);
        }
    }
}

// Which optional parts a variation gave itself.
struct Present {
    bool preview = false;  // any of the three preview pictures
    bool group = false, detail = false, home = false, cart = false, categoryPage = false,
         staticPage = false, ppDetail = false, ppFinal = false, relatedZip = false,
         previewZip = false, thumbSize = false, logoSize = false;
};

}  // namespace

long StyleManager::LoadStyleFile(const wxString& archivePath) {
    VTRACE_SCOPE(kSource, L"StyleManager::LoadStyleFile");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("StyleManager::LoadStyleFile -> The Object is not initialized"));
    size_t size = 0;
    if (!ReadZipEntry(size, archivePath, wxT("descriptor.xml")))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed getting length of the descriptor file"));
    std::vector<unsigned char> buffer;
    if (!ReadZipEntry(size, archivePath, wxT("descriptor.xml"), &buffer))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed getting the buffer the descriptor file"));

    KryptoXmlDoc document;
    bool parsed = false;
    {
        wxLogNull quiet;
        wxMemoryInputStream stream(buffer.data(), buffer.size());
        parsed = document.Load(stream, wxT("UTF-8"));
    }
    if (!parsed)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("StyleManager::LoadStyleFile -> Cannot load the xml:") + archivePath);
    const KryptoXmlNode* root = document.GetRoot();
    if (!root) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("StyleManager::LoadStyleFile() -> Root is NULL "));
    if (root->GetName() != wxT("root"))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("StyleManager::LoadStyleFile -> This xml is not properly formated (node is not named root):") +
                              archivePath);

    // A base style read before the application element gets no version,
    // which the version rule refuses.
    wxString appName, appVersion;
    for (const KryptoXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == wxT("application"))
            LoadApplicationInfo(child, appName, appVersion);
        else if (child->GetName() == wxT("basestyle"))
            LoadBaseStyle(child, appName, appVersion, archivePath);
    }
    VTRACE_RETURN(0);
}

long StyleManager::LoadApplicationInfo(const KryptoXmlNode* application, wxString& appName,
                                       wxString& appVersion) {
    for (const KryptoXmlNode* child = application->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        wxString text;
        if (!ElementText(child, text)) continue;
        if (child->GetName() == wxT("name")) {
            appName = text;
        } else if (child->GetName() == wxT("version")) {
            // Kept in one form whatever the regional settings: a theme
            // reads the same on every machine. A descriptor written with a
            // decimal comma is read as with the point.
            text.Trim(true).Trim(false);
            if (text.Find(wxT('.')) == wxNOT_FOUND) text.Replace(wxT(","), wxT("."));
            appVersion = text;
        }
    }
    return 0;
}

namespace {

// The children that base styles and variations share. Returns false for an
// element that is not one of them.
bool ReadCommonElement(const KryptoXmlNode* child, const wxString& archivePath,
                       StyleInfo& style, Present& present) {
    const wxString name = child->GetName();
    if (name == wxT("thumbsize")) {
        ReadSize(child, style.thumbWidth, style.thumbHeight);
        present.thumbSize = true;
        return true;
    }
    if (name == wxT("logosize")) {
        ReadSize(child, style.logoWidth, style.logoHeight);
        present.logoSize = true;
        return true;
    }
    if (name == wxT("pageinputs")) {
        wxString text;
        if (ElementText(child, text)) style.cutPageInputs = text.Strip(wxString::both) == wxT("cut");
        return true;
    }
    struct Entry {
        const wchar_t* element;
        wxString StyleInfo::*field;
        bool Present::*flag;
    };
    static const Entry entries[] = {
        {L"name", &StyleInfo::name, nullptr},
        {L"group", &StyleInfo::groupFile, &Present::group},
        {L"detail", &StyleInfo::detailFile, &Present::detail},
        {L"home", &StyleInfo::homeFile, &Present::home},
        {L"categorypage", &StyleInfo::categoryPageFile, &Present::categoryPage},
        {L"cart", &StyleInfo::cartFile, &Present::cart},
        {L"staticpage", &StyleInfo::staticPageFile, &Present::staticPage},
        {L"ppfinal", &StyleInfo::ppFinalFile, &Present::ppFinal},
        {L"ppdetail", &StyleInfo::ppDetailFile, &Present::ppDetail},
        {L"relatedzip", &StyleInfo::relatedZip, &Present::relatedZip},
        {L"previewzip", &StyleInfo::previewZip, &Present::previewZip},
        {L"logoimage", &StyleInfo::logoImage, nullptr},
    };
    for (const Entry& entry : entries) {
        if (name != entry.element) continue;
        wxString text;
        if (ElementText(child, text)) {
            style.*entry.field = text;
            if (entry.flag) present.*entry.flag = true;
        }
        return true;
    }
    struct Preview {
        const wchar_t* element;
        wxString StyleInfo::*file;
    };
    static const Preview previews[] = {
        {L"imagepreview", &StyleInfo::imagePreviewFile},
        {L"detailimagepreview", &StyleInfo::detailImagePreviewFile},
        {L"cartimagepreview", &StyleInfo::cartImagePreviewFile},
    };
    for (size_t i = 0; i < WXSIZEOF(previews); ++i) {
        if (name != previews[i].element) continue;
        wxString text;
        if (ElementText(child, text)) {
            style.*previews[i].file = text;
            // Present even when the picture cannot be loaded.
            present.preview = true;
            style.previewSource.archivePath = archivePath;
            style.previewSource.entries[i] = text;
        }
        return true;
    }
    return false;
}

void SetArchive(StyleInfo& style, const wxString& archivePath) {
    style.archiveFile = wxFileName(archivePath).GetFullName();
    style.archiveName = style.archiveFile.Lower();
}

}  // namespace

long StyleManager::LoadBaseStyle(const KryptoXmlNode* baseStyle, const wxString& appName,
                                 const wxString& appVersion, const wxString& archivePath) {
    VTRACE_SCOPE(kSource, L"StyleManager::LoadBaseStyle");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("StyleManager::LoadStyle -> The Object is not initialized"));
    StyleInfo style;
    style.appName = appName;
    style.appVersion = appVersion;
    SetArchive(style, archivePath);
    Present present;
    for (const KryptoXmlNode* child = baseStyle->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (ReadCommonElement(child, archivePath, style, present)) continue;
        if (child->GetName() == wxT("basename")) {
            wxString text;
            if (ElementText(child, text)) style.baseName = text;
        } else if (child->GetName() == wxT("variations")) {
            // Each variation sees the base as read so far and precedes it.
            for (const KryptoXmlNode* variation = child->GetChildren(); variation;
                 variation = variation->GetNext()) {
                if (variation->GetType() == wxXML_ELEMENT_NODE && variation->GetName() == wxT("style"))
                    LoadVariationsStyle(variation, archivePath, style);
            }
        }
    }
    m_styles.push_back(style);
    VTRACE_RETURN(0);
}

long StyleManager::LoadVariationsStyle(const KryptoXmlNode* element, const wxString& archivePath,
                                       const StyleInfo& base) {
    VTRACE_SCOPE(kSource, L"StyleManager::LoadVariationsStyle");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("StyleManager::LoadVariationsStyle -> The Object is not initialized"));
    StyleInfo style;
    style.appName = base.appName;
    style.appVersion = base.appVersion;
    Present present;
    for (const KryptoXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE)
            ReadCommonElement(child, archivePath, style, present);
    }

    if (!present.preview) {
        // The base's pictures, not their entry names.
        style.previewSource = base.previewSource;
        style.imagePreview = base.imagePreview;
        style.detailImagePreview = base.detailImagePreview;
        style.cartImagePreview = base.cartImagePreview;
    }
    struct Inherited {
        bool Present::*flag;
        wxString StyleInfo::*field;
    };
    static const Inherited inherited[] = {
        {&Present::group, &StyleInfo::groupFile},
        {&Present::detail, &StyleInfo::detailFile},
        {&Present::home, &StyleInfo::homeFile},
        {&Present::cart, &StyleInfo::cartFile},
        {&Present::categoryPage, &StyleInfo::categoryPageFile},
        {&Present::staticPage, &StyleInfo::staticPageFile},
        {&Present::ppDetail, &StyleInfo::ppDetailFile},
        {&Present::ppFinal, &StyleInfo::ppFinalFile},
        {&Present::relatedZip, &StyleInfo::relatedZip},
        {&Present::previewZip, &StyleInfo::previewZip},
    };
    for (const Inherited& part : inherited) {
        if (!(present.*part.flag)) style.*part.field = base.*part.field;
    }
    if (!present.thumbSize) {
        style.thumbWidth = base.thumbWidth;
        style.thumbHeight = base.thumbHeight;
    }
    if (!present.logoSize) {
        style.logoWidth = base.logoWidth;
        style.logoHeight = base.logoHeight;
    }
    style.baseName = base.baseName;
    SetArchive(style, archivePath);
    m_styles.push_back(style);
    VTRACE_RETURN(0);
}

long StyleManager::LoadImagePreview(const wxString& entry, const wxString& archivePath,
                                    wxImage& picture) {
    VTRACE_SCOPE(kSource, L"StyleManager::LoadImagePreview");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("StyleManager::LoadImagePreview -> The Object is not initialized"));
    const wxString extension = wxFileName(entry).GetExt().Lower();
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    if (extension == wxT("jpg") || extension == wxT("jpeg"))
        type = wxBITMAP_TYPE_JPEG;
    else if (extension == wxT("png"))
        type = wxBITMAP_TYPE_PNG;
    else if (extension == wxT("bmp"))
        type = wxBITMAP_TYPE_BMP;
    wxImage loaded;
    if (type == wxBITMAP_TYPE_INVALID || !LoadBitmapFromZip(archivePath, entry, type, loaded) || !loaded.IsOk())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't load the theme preview: ") + entry);
    picture = loaded.Scale(320, 200);
    VTRACE_RETURN(0);
}

}  // namespace vostrell

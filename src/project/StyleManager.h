// The catalogue of shop templates (styles; themes on screen). Each template
// archive ("*.vlt", a zip file) in the templates folder of the current
// language describes one or more styles in its "descriptor.xml". Only
// styles whose template version is exactly 1.5 can be used; start-up stops
// when none qualifies. GUI thread only.
#pragma once

#include "model/CoreServices.h"

#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

namespace vostrell {

class KryptoXmlNode;

// One style as its archive's descriptor describes it.
struct StyleInfo {
    // The archive's file name in lower case: the key that ties the style to
    // its archive.
    wxString archiveName;
    // The archive's real file name, the one to open (names are
    // case-sensitive here).
    wxString archiveFile;
    wxString name;      // the key by which a project refers to the style
    wxString baseName;  // a variation carries its base's value
    wxImage imagePreview;  // 320 x 200
    wxString imagePreviewFile;
    wxImage cartImagePreview;
    wxString cartImagePreviewFile;
    wxImage detailImagePreview;
    wxString detailImagePreviewFile;
    // Stylesheet entries of the archive.
    wxString groupFile;
    wxString detailFile;
    wxString homeFile;
    wxString cartFile;
    wxString categoryPageFile;
    wxString staticPageFile;
    wxString ppDetailFile;
    wxString ppFinalFile;
    wxString relatedZip;  // a folder of the archive extracted with the stylesheets
    // The descriptor's "pageinputs" is "cut": the theme's group and product
    // pages show only the products of their group or their product, so the
    // generator may hand each page a copy of "products.xml" cut to those
    // (much faster for a large shop). Any other theme reads the whole
    // document on every page: a page may list other products (related
    // ones, a menu of the catalogue).
    bool cutPageInputs = false;
    wxString previewZip;
    int32_t thumbWidth = 100;
    int32_t thumbHeight = 100;
    int32_t logoWidth = 128;
    int32_t logoHeight = 128;
    wxString logoImage;  // the style's own logo, used when the shop has none
    wxString appName;
    // The template version in its one stored form, with '.' as the decimal
    // point whatever the regional settings ("1.5").
    wxString appVersion;
    // Where the three preview pictures come from: the archive entries of
    // the style's own elements, or of its base's as read before it. They
    // are decoded when a copy with pictures is first asked for, not at start.
    struct PreviewSource {
        wxString archivePath;
        wxString entries[3];  // storefront, detail, cart; empty: no picture
        bool decoded = false;
    } previewSource;
};

// The template version every usable style must have.
constexpr double kRequiredTemplateVersion = 1.5;

// Whether a version text converts completely to a number, and that number;
// the rule compares it with 1.5. The decimal point is '.' on every machine;
// a descriptor written with a decimal comma ("1,5") reads the same.
// The regional settings take no part.
bool ParseTemplateVersion(const wxString& text, double& version);

// Where the version warnings point the owner to.
extern const wchar_t* const kTemplateDownloadUrl;

class StyleManager : public IStyleManager {
public:
    static StyleManager* GetInstance();
    // Done, then the instance pointer is cleared.
    ~StyleManager() override;

    // Finds the templates folder, loads it and applies the version rule;
    // -14999 when the folder is missing or no style has a valid version.
    long Init() override;
    // Empties the list and clears the initialised flag; the archive times
    // stay.
    long Done();

    // "styles_de" for German and "styles_es" for Spanish when that folder
    // exists, otherwise "themes", in the program's data folder.
    long GetStylesPathForLang(wxString& folder);
    long LoadStyles(const wxString& folder);
    // Reads one archive's descriptor and appends its styles.
    long LoadStyleFile(const wxString& archivePath);
    // Rescans the templates folder: new, changed and vanished archives.
    // True when the list changed.
    bool RefreshStyles();

    // A copy of the style at a position / the first with that name, when its
    // version is valid. Without pictures the preview pictures are left
    // empty unless an earlier call decoded them (what the generator and the
    // project files need is everything else).
    long GetStyle(int n, StyleInfo& style, bool pictures = true);
    long GetStyle(const wxString& name, StyleInfo& style, bool pictures = true);
    // The first style with a valid version; name untouched when none.
    long GetDefaultStyleName(wxString& name);
    // Deletes the archive of the first style with that name; the list changes
    // at the next rescan.
    long DeleteStyle(const wxString& name);
    // state: 0 all fine, 1 some older, -1 some newer (newer wins). 0 when at
    // least one style is valid, else -14999.
    long CheckTemplatesVersion(int& state);
    int GetStylesCount() const { return static_cast<int>(m_styles.size()); }
    bool IsInitialized() const { return m_initialised; }

    // The descriptor's parts.
    long LoadApplicationInfo(const KryptoXmlNode* application, wxString& appName,
                             wxString& appVersion);
    long LoadBaseStyle(const KryptoXmlNode* baseStyle, const wxString& appName,
                       const wxString& appVersion, const wxString& archivePath);
    long LoadVariationsStyle(const KryptoXmlNode* style, const wxString& archivePath,
                             const StyleInfo& base);
    long LoadImagePreview(const wxString& entry, const wxString& archivePath, wxImage& picture);

    static bool IsValidVersion(const StyleInfo& style);

private:
    StyleManager() = default;
    StyleManager(const StyleManager&) = delete;
    StyleManager& operator=(const StyleManager&) = delete;

    struct ArchiveStamp {
        wxString fileName;     // the real name
        int64_t modified = 0;  // modification time in the file system's ticks
    };

    void DisambiguateStyleNames();
    // Decodes the style's preview pictures once.
    void DecodePreviews(StyleInfo& style);
    // The number of styles removed.
    size_t RemoveArchiveStyles(const wxString& archiveKey);
    void ShowVersionWarning(int state);

    std::vector<StyleInfo> m_styles;
    std::map<wxString, ArchiveStamp> m_archiveTimes;  // lower-case file name -> stamp
    bool m_initialised = false;
};

}  // namespace vostrell

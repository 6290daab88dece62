// The template files of a generation: the shop's template stylesheets and
// its related files, taken from the template archive.
#include "foundation/ArchiveHelpers.h"
#include "foundation/ResultCodes.h"
#include "foundation/Trace.h"
#include "generator/HtmlPages.h"
#include "generator/WebManager.h"
#include "project/StyleManager.h"

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Core\\WebManagerStyles";
}  // namespace

wxString EntryFileName(const wxString& entry) {
    wxString name = entry;
    name.Replace(wxT("\\"), wxT("/"));
    const wxString last = name.AfterLast(wxT('/'));
    if (last.empty() || last == wxT(".") || last == wxT("..")) return wxString();
    return last;
}

long WebManager::SaveStyles(const wxString& templatePath, const wxString& basePath) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveStyles");
    StyleManager* styles = StyleManager::GetInstance();
    if (!initialised || !styles)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveStyles -> The Object is not initialized"));

    // A template changed or added since the last scan is used.
    styles->RefreshStyles();
    StyleInfo style;
    // Another theme is never put in place of a missing one: the shop would
    // change its look without its owner knowing.
    if (styles->GetStyle(shop.style, style, false) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveStyles -> The theme \"") + shop.style +
                                             wxT("\" is not installed"));

    wxString folder;
    if (styles->GetStylesPathForLang(folder) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't get the path for the styles"));
    const wxString archive =
        folder + wxT("/") + (style.archiveFile.empty() ? style.archiveName : style.archiveFile);

    const wxString* entries[] = {&style.groupFile,    &style.detailFile,  &style.homeFile,
                                 &style.ppDetailFile, &style.ppFinalFile, &style.cartFile,
                                 &style.categoryPageFile, &style.staticPageFile};
    for (const wxString* entry : entries) {
        // An entry that names no file (empty, or ending in "..") would be
        // written as the template folder itself or its parent.
        const wxString fileName = EntryFileName(*entry);
        if (fileName.empty() ||
            DecompressFileZippedToFile(*entry, archive, templatePath + wxT("/") + fileName) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveStyles -> The xslt template file couldn't be saved"));
    }
    // The unpacking refuses entries that would climb out of the site. A
    // template without a related folder has nothing more to give (an empty
    // name would unpack the whole archive, descriptor and all, into the site).
    if (!style.relatedZip.empty() && !ExtractZipFolder(archive, style.relatedZip, basePath, false))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveStyles -> The realted folder coulnd't be extracted"));
    VTRACE_RETURN(0);
}

}  // namespace vostrell

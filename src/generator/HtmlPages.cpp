// The static HTML pages of a preview or an HTML export, made from the
// documents with the template's stylesheets.
#include "foundation/ResultCodes.h"
#include "foundation/Trace.h"
#include "generator/WebManager.h"

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Core\\WebManagerHtml";
}  // namespace

// This build does not make HTML pages yet. A site without its pages must not
// pass for a whole one, so both steps fail.
long WebManager::GenerateHTMLFullShopFiles(const wxString& /*basePath*/, const wxString& /*dataRootPath*/,
                                           const wxString& /*tempXMLPath*/, const wxString& /*templatePath*/) {
    VTRACE_SCOPE(kSource, L"WebManager::GenerateHTMLFullShopFiles");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("WebManager::GenerateHTMLFullShopFiles -> The Object is not initialized"));
    VTRACE_RETURN_MSG(RESULT_FAILED,
                      wxT("WebManager::GenerateHTMLFullShopFiles -> HTML pages are not part of this build"));
}

long WebManager::GenerateHTMLProductFile(const wxString& /*tempXMLPath*/, const wxString& /*basePath*/,
                                         const wxString& /*dataRootPath*/, const wxString& /*templatePath*/,
                                         int32_t /*categoryId*/, int32_t /*productId*/) {
    VTRACE_SCOPE(kSource, L"WebManager::GenerateHTMLProductFile");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("WebManager::GenerateHTMLProductFile -> The Object is not initialized"));
    VTRACE_RETURN_MSG(RESULT_FAILED,
                      wxT("WebManager::GenerateHTMLProductFile -> HTML pages are not part of this build"));
}

}  // namespace vostrell

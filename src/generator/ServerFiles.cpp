// The PHP shop of a publication or a PHP export: the engine's files from the
// data archive, the payment add-ons, and the data and page files made from
// the documents.
#include "foundation/ResultCodes.h"
#include "foundation/Trace.h"
#include "generator/WebManager.h"

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Core\\WebManagerServer";
}  // namespace

long WebManager::GenerateServerFiles(const wxString& /*templatePath*/, const wxString& /*tempXMLPath*/,
                                     const wxString& /*basePath*/, const wxString& /*dataRootPath*/,
                                     const wxString& /*imagesPath*/) {
    VTRACE_SCOPE(kSource, L"WebManager::GenerateServerFiles");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("WebManager::GenerateServerFiles -> The Object is not initialized"));
    // This build does not make the PHP files yet. A site without them must
    // not pass for a whole one: published, it would replace the live shop.
    VTRACE_RETURN_MSG(RESULT_FAILED,
                      wxT("WebManager::GenerateServerFiles -> The server files are not part of this build"));
}

}  // namespace vostrell

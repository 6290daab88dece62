// The template files of a generation: the shop's template stylesheets and
// its related files, taken from the template archive.
#include "foundation/ResultCodes.h"
#include "foundation/Trace.h"
#include "generator/WebManager.h"

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Core\\WebManagerStyles";
}  // namespace

long WebManager::SaveStyles(const wxString& /*templatePath*/, const wxString& /*basePath*/) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveStyles");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveStyles -> The Object is not initialized"));
    // This build does not extract the template yet. A site without its
    // stylesheets must not pass for a whole one.
    VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::SaveStyles -> Template extraction is not part of this build"));
}

}  // namespace vostrell

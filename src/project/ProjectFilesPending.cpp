// Placeholders of the project's file readers and writers until they are
// built: every one fails, so no save or load ever claims to have written or
// read a project. Replaced, file for file, by the real readers and writers.
#include "project/ProjectManager.h"

#include "foundation/Trace.h"

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\ProjectManager";
const wchar_t* const kMissing = L"The project file readers and writers are not available in this build";

long Missing(const wchar_t* traceName) {
    VTRACE_SCOPE(kSource, traceName);
    VTRACE_RETURN_MSG(RESULT_FAILED, kMissing);
}

}  // namespace

long ProjectManager::SaveProjectFile(const wxString&, const wxString&, bool) {
    return Missing(L"ProjectManager::SaveProjectFile");
}
long ProjectManager::LoadProjectFile(const wxString&) {
    return Missing(L"ProjectManager::LoadProjectFile");
}
long ProjectManager::SaveProducts(const wxString&, bool) {
    return Missing(L"ProjectManager::SaveProducts");
}
long ProjectManager::SaveCategories(const wxString&) {
    return Missing(L"ProjectManager::SaveCategories");
}
long ProjectManager::SavePages(const wxString&) { return Missing(L"ProjectManager::SavePages"); }
long ProjectManager::LoadCategories(const wxString&) {
    return Missing(L"ProjectManager::LoadCategories");
}
long ProjectManager::LoadPages(const wxString&) { return Missing(L"ProjectManager::LoadPages"); }

}  // namespace vostrell

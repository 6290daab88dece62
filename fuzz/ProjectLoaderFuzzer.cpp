// A shop project opened from disk: the sample shop of examples/, one of its
// documents replaced by the input. The first byte of the input says which
// (the ".vlo" project file, "categories.xml", "products.xml" or
// "pages.xml"); the rest is the document.
#include "FuzzSupport.h"
#include "foundation/UndoRedoManager.h"
#include "model/Core.h"
#include "project/ProjectFakes.h"
#include "project/ProjectManager.h"
#include "project/sample/QuietCore.h"

#include <wx/ffile.h>

#include <cstdint>

using namespace vostrell;

// The one test helper that the recording frame's files use, without the
// rest of the test support (which needs GoogleTest).
namespace vostrell {
namespace test {
bool WriteFile(const wxString& path, const std::string& bytes) {
    return fuzz::WriteBytes(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
}  // namespace test
}  // namespace vostrell

namespace {

const wxChar* const kDocuments[] = {wxT("Garden Shop.vlo"), wxT("Garden Shop_files/categories.xml"),
                                    wxT("Garden Shop_files/products.xml"),
                                    wxT("Garden Shop_files/pages.xml")};

// The main window as the project manager sees it; what it records is
// dropped after each input.
test::RecordingProjectFrame* g_frame = nullptr;
wxString g_shop;      // the working copy of the sample shop
wxString g_original;  // the sample shop in the source tree

bool CopyTree(const wxString& from, const wxString& to) {
    if (!wxFileName::Mkdir(to, 0700, wxPATH_MKDIR_FULL)) return false;
    wxDir dir(from);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
        const wxString source = from + wxT("/") + name;
        const wxString target = to + wxT("/") + name;
        if (wxDirExists(source) ? !CopyTree(source, target) : !wxCopyFile(source, target))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartToolkit();
    if (!wxGetEnv(wxT("VOSTRELL_DATA_DIR"), nullptr))
        wxSetEnv(wxT("VOSTRELL_DATA_DIR"), wxString::FromUTF8(VOSTRELL_BUILD_DATA_DIR));
    const wxString scratch = fuzz::ScratchDir();
    g_original = wxString::FromUTF8(VOSTRELL_SOURCE_DIR) + wxT("/examples");
    g_shop = scratch + wxT("/shop");
    if (!CopyTree(g_original, g_shop)) fuzz::Fail("cannot copy the sample shop");
    if (!test::StartQuietCore(scratch)) fuzz::Fail("the core does not start");
    g_frame = new test::RecordingProjectFrame;
    if (CCore::GetInstance()->SetInterfacePointer(g_frame) < 0) fuzz::Fail("no main window");
    CUndoRedoManager::GetInstance()->Init(nullptr, [](void*) {});
    // The harness itself works: the untouched sample shop loads.
    if (ProjectManager::GetInstance()->LoadProject(g_shop + wxT("/Garden Shop.vlo")) < 0)
        fuzz::Fail("the sample shop does not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t which = data[0] % (sizeof(kDocuments) / sizeof(kDocuments[0]));
    const wxString document = g_shop + wxT("/") + kDocuments[which];
    if (!fuzz::WriteBytes(document, data + 1, size - 1)) return 0;

    ProjectManager::GetInstance()->LoadProject(g_shop + wxT("/Garden Shop.vlo"));
    g_frame->calls.clear();
    g_frame->pageContents.clear();
    g_frame->uploads.clear();

    // The next input starts from the sample shop again.
    wxCopyFile(g_original + wxT("/") + kDocuments[which], document);
    return 0;
}

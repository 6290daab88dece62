// Writes the sample shop with the program's own writer:
//   make_garden_shop "<repository>/examples/Garden Shop.vlo"
// The settings and temporary folders are private to the run.
#include "GardenShop.h"
#include "QuietCore.h"

#include "project/ProjectManager.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

using namespace vostrell;

namespace {

int Fail(const wxString& text) {
    std::fprintf(stderr, "make_garden_shop: %s\n", static_cast<const char*>(text.utf8_str()));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail(wxT("usage: make_garden_shop <project file>"));
    wxInitializer init(argc, argv);
    if (!init.IsOk()) return Fail(wxT("the toolkit cannot start"));
    wxInitAllImageHandlers();

    char scratchTemplate[] = "/tmp/garden-shop-XXXXXX";
    if (!mkdtemp(scratchTemplate)) return Fail(wxT("no scratch folder"));
    const wxString scratch = wxString::FromUTF8(scratchTemplate);
    const wxString pictures = scratch + wxT("/pictures");
    wxMkdir(pictures);

    int result = 0;
    {
        wxString error;
        if (!test::StartQuietCore(scratch)) {
            result = Fail(wxT("the model cannot start"));
        } else {
            const wxString target = wxString::FromUTF8(argv[1]);
            wxFileName companion(target);
            companion.MakeAbsolute();
            const wxString folder = companion.GetPathWithSep() + companion.GetName() + wxT("_files");
            if (wxDirExists(folder)) wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
            if (!sample::BuildGardenShop(pictures, error))
                result = Fail(error);
            else if (ProjectManager::GetInstance()->SaveProject(companion.GetFullPath()) < 0)
                result = Fail(wxT("the project cannot be saved"));
        }
        test::StopQuietCore();
    }
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    return result;
}

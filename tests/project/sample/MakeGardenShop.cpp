// Writes the sample shop with the program's own writer:
//   make_garden_shop "<repository>/examples/Garden Shop.vlo"
// The settings and temporary folders are private to the run.
#include "GardenShop.h"

#include "foundation/UndoRedoManager.h"
#include "model/Core.h"
#include "project/ProjectManager.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>

using namespace vostrell;

namespace {

class NoStyles : public IStyleManager {
public:
    long Init() override { return 0; }
};
class NoWeb : public IWebManager {
public:
    long Init() override { return 0; }
};
class NoNet : public INetManager {
public:
    bool Init() override { return true; }
};
class NoXslt : public IXsltTransform {
public:
    bool Initialize() override { return true; }
};
class NoSpelling : public ISpellChecker {
public:
    bool Init() override { return true; }
};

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
    wxSetEnv(wxT("XDG_CONFIG_HOME"), scratch + wxT("/config"));
    wxSetEnv(wxT("XDG_CACHE_HOME"), scratch + wxT("/cache"));
    const wxString pictures = scratch + wxT("/pictures");
    wxMkdir(pictures);

    int result = 0;
    {
        ConfigVLO::GetInstance()->Init();
        CCore* core = CCore::GetInstance();
        CoreServiceProviders providers;
        providers.styleManager = [] { return new NoStyles; };
        providers.projectManager = [] { return ProjectManager::GetInstance(); };
        providers.webManager = [] { return new NoWeb; };
        providers.netManager = [] { return new NoNet; };
        providers.xsltTransform = [] { return new NoXslt; };
        providers.spellChecker = [] { return new NoSpelling; };
        core->SetServiceProviders(providers);
        wxString error;
        if (core->Init() < 0) {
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
        delete CUndoRedoManager::GetInstance();
        delete CCore::GetInstance();
        ConfigVLO::DestroyInstance();
        CDataBaseManager::DestroyInstance();
    }
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
    return result;
}

#include "QuietCore.h"

#include "../QuietServices.h"
#include "foundation/UndoRedoManager.h"
#include "model/Core.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"

#include <wx/utils.h>

namespace vostrell {
namespace test {

bool StartQuietCore(const wxString& scratch) {
    wxSetEnv(wxT("XDG_CONFIG_HOME"), scratch + wxT("/config"));
    wxSetEnv(wxT("XDG_CACHE_HOME"), scratch + wxT("/cache"));
    ConfigVLO::GetInstance()->Init();
    CCore* core = CCore::GetInstance();
    core->SetServiceProviders(QuietProviders(true));
    return core->Init() >= 0;
}

void StopQuietCore() {
    delete CUndoRedoManager::GetInstance();
    delete CCore::GetInstance();
    ConfigVLO::DestroyInstance();
    CDataBaseManager::DestroyInstance();
}

}  // namespace test
}  // namespace vostrell

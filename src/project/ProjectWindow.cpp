#include "project/ProjectWindow.h"

#include "model/Core.h"
#include "model/MainWindow.h"

namespace vostrell {

IMainWindow* GetMainWindow() { return CCore::Frame(); }

IProjectWindow* GetProjectWindow() { return dynamic_cast<IProjectWindow*>(CCore::Frame()); }

}  // namespace vostrell

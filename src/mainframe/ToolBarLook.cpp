#include "mainframe/ToolBarLook.h"

#include "controls/NativeToolBarStyle.h"

namespace vostrell {

void FitToolsToTheirContents(wxToolBar* toolBar) {
    StyleNativeToolBar(toolBar, "vostrell-fitted-tools",
                       "toolbar.vostrell-fitted-tools button { padding-left: 2px; padding-right: 2px; }\n"
                       "toolbar.vostrell-fitted-tools button label { padding-left: 0; padding-right: 0; }\n"
                       "toolbar.vostrell-fitted-tools separator { margin-left: 3px; margin-right: 3px; }\n");
}

}  // namespace vostrell

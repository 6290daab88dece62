// Opening the shop settings the way a person does: through a menu command of
// the main window, with a script that drives the modal dialog.
#pragma once

#include "DialogTestSupport.h"
#include "support/TestEnv.h"

#include "shopsettings/ShopSettings.h"

#include <wx/window.h>

#include <chrono>
#include <functional>

namespace vostrell {
namespace test {

// `body` drives the dialog and must end it.
inline void OpenShopSettingsByMenu(wxWindow* frame, int menuId, ModalScript& script,
                                   std::function<void(CShopSettings*)> body) {
    script.Then([body](wxDialog* shown) {
        PumpFor(std::chrono::milliseconds(200));
        auto* dialog = dynamic_cast<CShopSettings*>(shown);
        ASSERT_NE(nullptr, dialog);
        body(dialog);
    });
    wxCommandEvent command(wxEVT_MENU, menuId);
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
    PumpFor(std::chrono::milliseconds(100));
}

}  // namespace test
}  // namespace vostrell

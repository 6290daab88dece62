// What the generator needs of the main window: its progress dialog. The main
// frame implements this next to IMainWindow and hands itself to the core
// facade; GetGeneratorWindow finds it there. Skin pictures (the placeholder
// of a product without a picture) come through IMainWindow::GetSkinClient.
#pragma once

#include <wx/string.h>

namespace vostrell {

class IGeneratorWindow {
public:
    virtual ~IGeneratorWindow() = default;

    // Writes the text as a new line of the progress dialog's message list
    // and advances its gauge by one (pulses it without a range); false when
    // the dialog is not shown. The counted form advances by steps when the
    // dialog has a range.
    virtual bool RefreshPulse(const wxString& message) = 0;
    virtual bool RefreshPulse(int steps, const wxString& message) = 0;
    // Replaces the dialog's main message.
    virtual void SetGaugeMainMessage(const wxString& message) = 0;
    // The dialog's range, its position back at 0 (-1: no range).
    virtual void SetGaugeRange(int range) = 0;
    virtual void EnableGaugeOkButton(bool enable) = 0;
};

// The main frame handed to the core facade, as the generator sees it; null
// while the facade has no frame or the frame does not implement the interface.
IGeneratorWindow* GetGeneratorWindow();

}  // namespace vostrell

// What a publication needs of the main window besides the progress lines of
// IGeneratorWindow and the progress dialog of IProjectWindow: the dialog's
// Cancel button and its button callback, and the auto-save timer, which is
// stopped while a publication runs. The main frame implements it; tests pass
// a recording fake.
#pragma once

namespace vostrell {

// A press of the progress dialog's OK (wxID_OK) or Cancel (wxID_CANCEL)
// button. True keeps the dialog shown and the callback installed; false lets
// the dialog hide itself and forget the callback.
using GaugeButtonCallback = bool (*)(int buttonId, void* context);

class IPublicationWindow {
public:
    virtual ~IPublicationWindow() = default;
    virtual void EnableGaugeCancelButton(bool enable) = 0;
    // Installs the callback of the dialog's buttons (null: none).
    virtual void SetGaugeButtonCallback(GaugeButtonCallback callback, void* context) = 0;
    virtual void StopAutoSaveTimer() = 0;
    virtual void StartAutoSaveTimer(int milliseconds) = 0;
};

// The main frame handed to the core facade, when it implements the interface.
IPublicationWindow* GetPublicationWindow();

}  // namespace vostrell

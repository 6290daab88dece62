// The model's and the project files' questions and warnings, shown to the
// owner in the program's message box. The program installs one with
// CCore::SetOwnerQuestions once its main window exists.
#pragma once

#include "model/OwnerQuestions.h"

class wxWindow;

namespace vostrell {

class WarningDialog;

class WarningDialogQuestions : public IOwnerQuestions {
public:
    // The parent of every dialog; null shows them without one.
    explicit WarningDialogQuestions(wxWindow* parent = nullptr) : m_parent(parent) {}
    void SetParent(wxWindow* parent) { m_parent = parent; }

    // wxYES, wxNO or wxCANCEL; closing the window counts as wxCANCEL.
    int ShowWarning(const WarningRequest& request) override;

    // Builds the dialog of a request without showing it.
    static void Configure(WarningDialog& dialog, const WarningRequest& request);

private:
    wxWindow* m_parent;
};

}  // namespace vostrell

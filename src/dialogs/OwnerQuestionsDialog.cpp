#include "dialogs/OwnerQuestionsDialog.h"

#include "dialogs/WarningDialog.h"

#include <wx/artprov.h>

namespace vostrell {

void WarningDialogQuestions::Configure(WarningDialog& dialog, const WarningRequest& request) {
    if (!request.yesLabel.empty()) dialog.m_yesButton->SetLabel(request.yesLabel);
    dialog.ShowNoButton(request.showNo);
    dialog.FocusNoFirst(request.noFirst);
    if (request.picture.IsOk())
        dialog.SetWarningBitmap(wxBitmap(request.picture));
    else if (!request.artId.empty())
        dialog.SetWarningBitmap(wxArtProvider::GetBitmap(request.artId, wxART_MESSAGE_BOX));
    if (!request.hyperlinkUrl.empty()) {
        dialog.m_hyperlink->SetURL(request.hyperlinkUrl);
        dialog.m_hyperlink->SetLabel(request.hyperlinkLabel.empty() ? request.hyperlinkUrl
                                                                    : request.hyperlinkLabel);
        // The link keeps its place under the message that the layout gives
        // it: a fixed point would overlap the text in a larger font.
        dialog.ShowHyperlink(true);
    }
    // The size the caller asked for is only the first size; the message
    // decides the final one.
    dialog.SetMessage(request.message, wxDefaultSize);
}

int WarningDialogQuestions::ShowWarning(const WarningRequest& request) {
    WarningDialog dialog(m_parent, request.id, request.caption, request.size);
    Configure(dialog, request);
    const int answer = dialog.ShowModal();
    return answer == wxYES || answer == wxNO ? answer : wxCANCEL;
}

}  // namespace vostrell

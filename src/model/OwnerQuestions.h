// Questions and warnings that the model puts to the owner. The application
// dialogs implement this interface with the program's modal warning dialog
// and install it with CCore::SetOwnerQuestions; tests install a fake that
// answers. Without one the model asks nothing and takes the cautious answer
// (No for a question, the warning merely logged).
#pragma once

#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

namespace vostrell {

// One modal warning: a picture, a text, a Yes button (its label may be
// changed) and optionally a No button.
struct WarningRequest {
    int id = -1;            // window id of the dialog
    wxString caption;
    wxString message;
    wxSize size = wxDefaultSize;  // (-1, -1): fit to the contents
    wxString yesLabel;      // empty: the dialog's own label
    bool showNo = false;    // offer a No button
    bool noFirst = false;   // No has the focus at first, so Enter refuses
    wxImage picture;        // empty: the dialog's own picture
    wxString artId;         // when picture is empty: a picture of the toolkit's art provider
    // A link shown inside the dialog; none when the address is empty.
    wxString hyperlinkUrl;
    wxString hyperlinkLabel;
    wxPoint hyperlinkPosition = wxDefaultPosition;
};

class IOwnerQuestions {
public:
    virtual ~IOwnerQuestions() = default;

    // Shows the warning modally and returns the answer: wxYES, wxNO or
    // wxCANCEL.
    virtual int ShowWarning(const WarningRequest& request) = 0;
};

}  // namespace vostrell

// What the tax categories and tax rates dialogs share: a heading and its help
// button, a scrolled panel with the dialog's rows and "Add More" below it, and
// OK and Cancel; OK ends the dialog only when the rows pass their check.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxBitmapButton;
class wxScrolledWindow;
class wxSizer;

namespace vostrell {

class TaxRowsDialog : public wxDialog {
    wxDECLARE_ABSTRACT_CLASS(TaxRowsDialog);

protected:
    TaxRowsDialog() = default;

    // The dialog with its usual frame; blocks command events from reaching
    // the parent.
    bool CreateRowsDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxSize& size);
    // The heading with its help button and an optional introduction, and
    // below them the scrolled panel (400 x 300); the rows are made in
    // m_panel afterwards and handed to FinishFrame with the "Add More" id.
    void BeginFrame(wxWindowID panelId, const wxString& heading, wxWindowID helpId,
                    const wxString& introduction = wxString());
    void FinishFrame(wxSizer* rows, wxWindowID addMoreId);
    // After a row came or went: the dialog takes the size its rows need.
    void Relayout();
    // Scrolls a list too long for the screen to its end, where a row was added.
    void ShowLastRow();
    // The help button's picture from the data archive; false without it.
    bool SetHelpPicture();
    // True when OK may end the dialog; otherwise the owner is told why.
    bool AcceptOK(bool accepted, const wxString& error);

    wxScrolledWindow* m_panel = nullptr;
    wxBitmapButton* m_helpButton = nullptr;
};

}  // namespace vostrell

// The small dialog in which the owner types or pastes raw HTML for a product
// description or a static page. The editor writes the text between "[[["
// and "]]]", apart from the formatted text. Before handing the text back the
// dialog warns when the numbers of "<" and ">" in it differ; the text is
// returned in any case.
#pragma once

#include "richtext/CustomRichEditorControl.h"

#include <wx/dialog.h>

class wxTextCtrl;

namespace vostrell {

enum { ID_HTMLDIALOG = 10000, ID_HTMLDIALOG_TEXT = 10001 };

class HTMLDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(HTMLDialog);
    wxDECLARE_EVENT_TABLE();

public:
    HTMLDialog();
    HTMLDialog(wxWindow* parent, const wxString& caption, const wxSize& size);
    ~HTMLDialog() override;

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);
    void CreateControls();
    // Shows the dialog; the text typed, or empty unless it ends with OK.
    wxString GetHtml();

    wxTextCtrl* GetTextField() const { return m_htmlText; }

private:
    wxTextCtrl* m_htmlText = nullptr;
};

// True when the text has as many "<" as ">".
bool HtmlAnglesBalanced(const wxString& html);

// The editor's questions with this dialog for raw HTML, the desktop's colour
// chooser as every window asks for it (FileChooser.h, which tests replace),
// and the toolkit's dialogs for the rest.
class CHtmlDialogPrompts : public CToolkitRichEditorPrompts {
public:
    bool ChooseColour(wxWindow* parent, const wxColour& initial, wxColour& chosen) override;
    wxString AskHtml(wxWindow* parent) override;
};

}  // namespace vostrell

// The one-line question for a text with a character limit (a page's name):
// the toolkit's text question with the program's limited field in place of
// its own, the characters still free counted below it as the title fields
// count them, and a paste that does not fit kept as far as it fits, with a
// notice at the field that the rest was left out.
#pragma once

#include <wx/textdlg.h>

class wxStaticText;

namespace vostrell {

class CCustomTextCtrl;

class LimitedTextEntryDialog : public wxTextEntryDialog {
public:
    LimitedTextEntryDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                           const wxString& value, int limit);

    // What the field holds (the value given to SetValue, as far as it fits).
    wxString GetValue() const;
    int GetLimit() const { return m_limit; }
    CCustomTextCtrl* GetField() const { return m_field; }
    wxStaticText* GetRemainingCount() const { return m_remaining; }

private:
    int m_limit;
    CCustomTextCtrl* m_field = nullptr;
    wxStaticText* m_remaining = nullptr;
};

}  // namespace vostrell

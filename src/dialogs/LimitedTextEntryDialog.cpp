#include "dialogs/LimitedTextEntryDialog.h"

#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "controls/RemainingCharacters.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace vostrell {

LimitedTextEntryDialog::LimitedTextEntryDialog(wxWindow* parent, const wxString& message,
                                               const wxString& caption, const wxString& value, int limit)
    : wxTextEntryDialog(parent, message, caption, wxEmptyString, wxOK | wxCANCEL | wxCENTRE), m_limit(limit) {
    wxTextCtrl* plain = m_textctrl;
    wxSizer* row = plain ? plain->GetContainingSizer() : nullptr;
    if (!row) return;
    m_field = new CCustomTextCtrl(this, wxID_ANY, false, false, false, wxEmptyString, wxDefaultPosition,
                                  plain->GetSize());
    m_field->SetWithInChars(limit);
    m_field->SetManageWith();
    row->Replace(plain, m_field);
    plain->Destroy();
    m_textctrl = m_field;

    // "Remaining characters: 25" under the field, as under the title.
    wxSizer* counter = RemainingCharactersRow(this, m_field, limit, wxFont(), &m_remaining);
    size_t index = 0;
    for (; index < row->GetItemCount(); ++index)
        if (row->GetItem(index)->GetWindow() == m_field) break;
    row->Insert(index + 1, counter, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    NoticeCutPastes(m_field);
    SetValue(value);
    GetSizer()->SetSizeHints(this);
    m_field->SetFocus();
}

wxString LimitedTextEntryDialog::GetValue() const {
    return m_field ? m_field->GetRealValue() : wxTextEntryDialog::GetValue();
}

}  // namespace vostrell

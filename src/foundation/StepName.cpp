#include "foundation/StepName.h"

#include <wx/intl.h>

namespace vostrell {

StepName StepName::Text(const wxString& untranslated) {
    StepName name;
    name.Append(untranslated, true);
    return name;
}

void StepName::Append(const wxString& text, bool translated) {
    if (text.empty()) return;
    m_parts.push_back({text, translated});
}

StepName& StepName::operator+=(const StepName& more) {
    m_parts.insert(m_parts.end(), more.m_parts.begin(), more.m_parts.end());
    return *this;
}

wxString StepName::Shown() const {
    wxString shown;
    for (const Part& part : m_parts) shown += part.translated ? wxString(wxGetTranslation(part.text)) : part.text;
    return shown;
}

}  // namespace vostrell

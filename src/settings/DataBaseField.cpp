#include "settings/DataBaseField.h"

#include "settings/SettingsTrace.h"
#include "settings/SqlText.h"

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\src\\DataBaseRegister";
}

bool CField::Init(const wxString& name, const wxString& value, int type, bool encrypted) {
    m_name = name;
    m_value = value;
    m_type = type;
    m_encrypted = encrypted;
    m_init = true;
    return true;
}

bool CField::GetType(int& type) const {
    VTRACE_SCOPE(kSource, L"CField::GetType");
    if (!m_init) STRACE_FAIL(wxT("CField::GetType -> The object is not init"));
    type = m_type;
    STRACE_RETURN(true);
}

bool CField::GetIntegerValue(long& value) const {
    if (!m_init || m_type != BBDDTYPE_INTEGER) return false;
    if (IsNull()) {
        value = 0;
        return true;
    }
    return ParseSqlLong(m_value, value);
}

bool CField::GetRealValue(float& value) const {
    if (!m_init || m_type != BBDDTYPE_REAL) return false;
    if (IsNull()) {
        value = 0.0f;
        return true;
    }
    double parsed = 0;
    if (!ParseSqlDouble(m_value, parsed)) return false;
    value = static_cast<float>(parsed);
    return true;
}

wxString CField::GetStringValue() const {
    if (!m_init || IsNull()) return wxString();
    return m_value;
}

bool CField::SetValue(const wxString& value) {
    if (!m_init) return false;
    m_value = value;
    return true;
}

bool CField::SetNull() {
    if (!m_init) return false;
    m_value = kSqlNullText;
    return true;
}

bool CField::SetIntegerValue(int value) {
    if (!m_init) return false;
    return Init(m_name, wxString::Format(wxT("%d"), value), BBDDTYPE_INTEGER, false);
}

bool CIntegerField::Init(const wxString& name) {
    return CField::Init(name, kSqlNullText, BBDDTYPE_INTEGER, false);
}

bool CIntegerField::Init(const wxString& name, int value) {
    return CField::Init(name, wxString::Format(wxT("%d"), value), BBDDTYPE_INTEGER, false);
}

bool CRealField::Init(const wxString& name) {
    return CField::Init(name, kSqlNullText, BBDDTYPE_REAL, false);
}

bool CRealField::Init(const wxString& name, float value) {
    return CField::Init(name, wxString::FromCDouble(static_cast<double>(value), 6),
                        BBDDTYPE_REAL, false);
}

}  // namespace vostrell

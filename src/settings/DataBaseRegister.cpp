#include "settings/DataBaseRegister.h"

#include "settings/DataBaseManager.h"
#include "settings/SettingsTrace.h"
#include "settings/SqlText.h"

#include <memory>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\src\\DataBaseRegister";

// A number written bare into a statement must be a number: anything else
// would end up as SQL text.
bool IsWritableNumber(const CField& field, const wxString& text) {
    if (field.GetTypeValue() == BBDDTYPE_INTEGER) return IsSqlInteger(text);
    if (!IsSqlReal(text)) {
        // SQLite hands reals back in exponent form too ("1.0e+20").
        for (wxUniChar c : text)
            if (!((c >= wxT('0') && c <= wxT('9')) || c == wxT('.') || c == wxT('e') ||
                  c == wxT('E') || c == wxT('+') || c == wxT('-')))
                return false;
        double parsed;
        return ParseSqlDouble(text, parsed);
    }
    return true;
}

}  // namespace

CDataBaseRegister::~CDataBaseRegister() { Free(); }

bool CDataBaseRegister::AddField(CField* field, const wchar_t* traceName) {
    VTRACE_SCOPE(kSource, traceName);
    std::unique_ptr<CField> owned(field);
    wxString name = wxString(traceName);
    if (!m_init) STRACE_FAIL(name + wxT(" -> The object is not init"));
    if (m_fields.count(field->GetName())) STRACE_FAIL(name + wxT(" -> the field already exists"));
    m_fields[field->GetName()] = owned.release();
    STRACE_RETURN(true);
}

bool CDataBaseRegister::AddStringField(const wxString& name, bool encrypted) {
    CField* field = new CField;
    field->Init(name, kSqlNullText, BBDDTYPE_TEXT, encrypted);
    return AddField(field, L"CDataBaseRegister::AddStringField");
}

bool CDataBaseRegister::AddIntegerField(const wxString& name) {
    CIntegerField* field = new CIntegerField;
    field->Init(name);
    return AddField(field, L"CDataBaseRegister::AddIntegerField");
}

bool CDataBaseRegister::AddRealField(const wxString& name) {
    CRealField* field = new CRealField;
    field->Init(name);
    return AddField(field, L"CDataBaseRegister::AddRealField");
}

bool CDataBaseRegister::SetStringValue(const wxString& name, const wxString& value) {
    VTRACE_SCOPE(kSource, L"CDataBaseRegister::SetStringValue");
    if (!m_init) STRACE_FAIL(wxT("CDataBaseRegister::SetStringValue -> The object is not init"));
    auto found = m_fields.find(name);
    if (found == m_fields.end()) {
        if (name != wxT("IDApp"))
            VTRACE_WRITE(TS_WARNING, wxString::Format(wxT("Field %s don't found"), name));
        STRACE_RETURN(false);
    }
    STRACE_RETURN(found->second->SetValue(value));
}

bool CDataBaseRegister::SetIntegerValue(const wxString& name, int value) {
    if (!m_init) return false;
    auto found = m_fields.find(name);
    if (found == m_fields.end() || found->second->GetTypeValue() != BBDDTYPE_INTEGER) return false;
    return found->second->SetValue(wxString::Format(wxT("%d"), value));
}

bool CDataBaseRegister::GetStringValue(const wxString& name, wxString& value) const {
    VTRACE_SCOPE(kSource, L"CDataBaseRegister::GetStringValue");
    if (!m_init)
        STRACE_FAIL(wxT("CDataBaseRegister::GetStringValue -> The object is not initialized"));
    auto found = m_fields.find(name);
    if (found == m_fields.end())
        STRACE_FAIL(wxT("CDataBaseRegister::GetStringValue -> Can't find fieldname"));
    if (found->second->GetTypeValue() != BBDDTYPE_TEXT)
        STRACE_FAIL(wxT("CDataBaseRegister::GetStringValue -> type is not BBDDTYPE_TEXT"));
    value = found->second->GetStringValue();
    STRACE_RETURN(true);
}

bool CDataBaseRegister::GetIntegerValue(const wxString& name, long& value) const {
    VTRACE_SCOPE(kSource, L"CDataBaseRegister::GetIntegerValue");
    if (!m_init)
        STRACE_FAIL(wxT("CDataBaseRegister::GetIntegerValue -> The object is not initialized"));
    auto found = m_fields.find(name);
    if (found == m_fields.end())
        STRACE_FAIL(wxT("CDataBaseRegister::GetIntegerValue -> Can't find fieldname"));
    if (found->second->GetTypeValue() != BBDDTYPE_INTEGER)
        STRACE_FAIL(wxT("CDataBaseRegister::GetIntegerValue -> type is not BBDDTYPE_INTEGER"));
    long parsed = 0;
    if (!found->second->GetIntegerValue(parsed))
        STRACE_FAIL(wxT("CDataBaseRegister::GetIntegerValue -> Can't get integer value"));
    value = parsed;
    STRACE_RETURN(true);
}

bool CDataBaseRegister::IsEncryptedField(const wxString& name) const {
    auto found = m_fields.find(name);
    return found != m_fields.end() && found->second->IsEncrypted();
}

bool CDataBaseRegister::SetAllNull() {
    if (!m_init) return false;
    for (auto& entry : m_fields) entry.second->SetNull();
    return true;
}

const CField* CDataBaseRegister::GetField(const wxString& name) const {
    auto found = m_fields.find(name);
    return found == m_fields.end() ? nullptr : found->second;
}

bool CDataBaseRegister::BuildWrittenValues(wxString& columns, wxString& values,
                                           wxString& sets) const {
    CDataBaseManager* manager = CDataBaseManager::GetInstance();
    columns.clear();
    values.clear();
    sets.clear();
    for (const auto& entry : m_fields) {
        const CField& field = *entry.second;
        wxString text = field.GetStringValue();
        wxString written;
        if (field.GetTypeValue() == BBDDTYPE_TEXT) {
            if (field.IsEncrypted() && manager->HasFieldCipher()) {
                // A secret that cannot be enciphered is not written at all,
                // never in plain text.
                wxString enciphered;
                if (!manager->EncryptValue(text, enciphered)) return false;
                text = enciphered;
            }
            written = QuoteSqlText(text);
        } else {
            if (text.empty()) continue;
            if (!IsWritableNumber(field, text)) {
                VTRACE_LOG(kSource, L"CDataBaseRegister::BuildWrittenValues", TS_ERROR,
                           wxString::Format(wxT("Field %s holds no number: %s"), entry.first,
                                            text));
                return false;
            }
            written = text;
        }
        if (!columns.empty()) {
            columns << wxT(", ");
            values << wxT(", ");
            sets << wxT(", ");
        }
        columns << entry.first;
        values << written;
        sets << entry.first << wxT(" = ") << written;
    }
    return true;
}

bool CDataBaseRegister::GetInsertValuesString(wxString& out) const {
    VTRACE_SCOPE(kSource, L"CDataBaseRegister::GetInsertValuesString");
    if (!m_init)
        STRACE_FAIL(wxT("CDataBaseRegister::GetInsertValuesString -> The object is not init"));
    wxString columns, values, sets;
    if (!BuildWrittenValues(columns, values, sets)) STRACE_RETURN(false);
    if (columns.empty()) {
        VTRACE_WRITE(TS_WARNING, wxT("CDataBaseRegister::GetInsertValuesString -> First time"));
        STRACE_RETURN(false);
    }
    out = wxT("(") + columns + wxT(")VALUES (") + values + wxT(")");
    STRACE_RETURN(true);
}

bool CDataBaseRegister::GetUpdateValuesString(wxString& out) const {
    if (!m_init) return false;
    wxString columns, values, sets;
    if (!BuildWrittenValues(columns, values, sets) || sets.empty()) return false;
    out = wxT(" SET ") + sets;
    return true;
}

bool CDataBaseRegister::CopyTo(CDataBaseRegister* target) const {
    if (!target) return false;
    target->Free();
    if (!m_init) return false;
    for (const auto& entry : m_fields) {
        const CField& source = *entry.second;
        std::unique_ptr<CField> copy;
        switch (source.GetTypeValue()) {
            case BBDDTYPE_TEXT:
                copy.reset(new CField);
                copy->Init(entry.first, source.GetStringValue(), BBDDTYPE_TEXT,
                           source.IsEncrypted());
                break;
            case BBDDTYPE_REAL: {
                float value = 0;
                if (!source.GetRealValue(value)) {
                    target->Free();
                    return false;
                }
                CRealField* real = new CRealField;
                real->Init(entry.first, value);
                copy.reset(real);
                break;
            }
            case BBDDTYPE_INTEGER: {
                long value = 0;
                if (!source.GetIntegerValue(value)) {
                    target->Free();
                    return false;
                }
                CIntegerField* integer = new CIntegerField;
                integer->Init(entry.first, wxString::Format(wxT("%ld"), value), BBDDTYPE_INTEGER,
                              false);
                copy.reset(integer);
                break;
            }
            default:
                target->Free();
                return false;
        }
        target->m_fields[entry.first] = copy.release();
    }
    target->m_init = true;
    return true;
}

void CDataBaseRegister::Free() {
    for (auto& entry : m_fields) delete entry.second;
    m_fields.clear();
    m_init = false;
}

void CDataBaseRegister::Reset() {
    Free();
    m_init = true;
}

}  // namespace vostrell

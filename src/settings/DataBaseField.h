// One value of one row of a settings table. Every value is held as text,
// exactly as SQLite returns it or as it will be written; the four
// characters "NULL" stand for SQL NULL.
#pragma once

#include <wx/string.h>

#include <vector>

namespace vostrell {

// Field types; the same numbers are the formats of global and extra settings.
enum BBDDType : int {
    BBDDTYPE_INTEGER = 0,  // decimal digits, written with "%d"
    BBDDTYPE_REAL = 1,     // decimal fraction, written with "%f"
    BBDDTYPE_TEXT = 2,     // any text
};

// The text that stands for SQL NULL in a field.
constexpr const wchar_t* kSqlNullText = L"NULL";

// One column as an item declares it when it builds a table.
struct FieldDefinition {
    FieldDefinition() = default;
    FieldDefinition(const wxString& n, int t, bool enc = false) : name(n), type(t), encrypted(enc) {}
    wxString name;
    int type = BBDDTYPE_TEXT;
    bool encrypted = false;  // only meaningful for text columns
};
using FieldDefinitionArray = std::vector<FieldDefinition>;

class CField {
public:
    CField() = default;
    virtual ~CField() = default;

    bool Init(const wxString& name, const wxString& value, int type, bool encrypted);
    bool GetType(int& type) const;
    // Type 0 only: "NULL" gives 0, otherwise the text as a base-10 integer.
    bool GetIntegerValue(long& value) const;
    // Type 1 only: "NULL" gives 0.0, otherwise the text as a decimal number.
    bool GetRealValue(float& value) const;
    // The value; empty when not initialised, NULL or empty.
    wxString GetStringValue() const;
    bool SetValue(const wxString& value);
    bool SetNull();
    // Makes this an integer field with the same name holding the value.
    bool SetIntegerValue(int value);
    void Free() { m_init = false; }

    bool IsInit() const { return m_init; }
    bool IsNull() const { return m_value == kSqlNullText; }
    const wxString& GetName() const { return m_name; }
    // The value exactly as held ("NULL" included).
    const wxString& GetRawValue() const { return m_value; }
    int GetTypeValue() const { return m_type; }
    bool IsEncrypted() const { return m_encrypted; }

protected:
    bool m_init = false;
    wxString m_name;
    wxString m_value = kSqlNullText;
    int m_type = BBDDTYPE_TEXT;
    bool m_encrypted = false;
};

class CIntegerField : public CField {
public:
    using CField::Init;
    bool Init(const wxString& name);
    bool Init(const wxString& name, int value);
};

class CRealField : public CField {
public:
    using CField::Init;
    bool Init(const wxString& name);
    bool Init(const wxString& name, float value);
};

}  // namespace vostrell

// One row of a settings table: a typed field per column, ordered by column
// name (case-sensitive, so upper-case names come first). That order is the
// column order of every INSERT and UPDATE the row writes.
#pragma once

#include "settings/DataBaseField.h"

#include <map>

namespace vostrell {

class CDataBaseRegister {
public:
    using FieldMap = std::map<wxString, CField*>;

    CDataBaseRegister() = default;
    virtual ~CDataBaseRegister();
    CDataBaseRegister(const CDataBaseRegister&) = delete;
    CDataBaseRegister& operator=(const CDataBaseRegister&) = delete;

    bool AddStringField(const wxString& name, bool encrypted);
    bool AddIntegerField(const wxString& name);
    bool AddRealField(const wxString& name);

    // Stores the text as the field's value, whatever its type.
    bool SetStringValue(const wxString& name, const wxString& value);
    // Integer fields only.
    bool SetIntegerValue(const wxString& name, int value);
    // Text fields only; NULL reads as empty.
    bool GetStringValue(const wxString& name, wxString& value) const;
    // Integer fields only; NULL reads as 0.
    bool GetIntegerValue(const wxString& name, long& value) const;
    bool IsEncryptedField(const wxString& name) const;
    bool SetAllNull();

    // "(a, b)VALUES (1, 'x')" from the fields that are written: integer and
    // real fields that are not NULL or empty, and every text field.
    bool GetInsertValuesString(wxString& out) const;
    // " SET a = 1, b = 'x'".
    bool GetUpdateValuesString(wxString& out) const;

    // Gives the target the same columns and values (NULL becomes 0, 0.0 or
    // an empty text).
    bool CopyTo(CDataBaseRegister* target) const;
    void Free();
    void Reset();

    bool IsInit() const { return m_init; }
    const FieldMap& GetFields() const { return m_fields; }
    // The named field, or none.
    const CField* GetField(const wxString& name) const;

private:
    bool AddField(CField* field, const wchar_t* traceName);
    // The column list and value list of the written fields.
    bool BuildWrittenValues(wxString& columns, wxString& values, wxString& sets) const;

    bool m_init = false;
    FieldMap m_fields;
};

}  // namespace vostrell

#include "foundation/DirectAccess.h"

#include "foundation/Trace.h"

#include <wx/filefn.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\src\\DirectAccess";

// The log lines name fixed source lines so that logs of every build compare.
void ErrorLine(const wchar_t* traceName, unsigned line, const SqlException& e) {
    TraceWrite(kSource, traceName, line, TS_ERROR,
               wxString::Format(wxT("%d : %s"), e.GetErrorCode(),
                                wxString::FromUTF8(e.GetErrorMessage())));
}

void Bind(SqlStatement& statement, const std::vector<int>& params) {
    for (size_t i = 0; i < params.size(); ++i) statement.BindInt(int(i + 1), params[i]);
}

// Leading blanks, a sign, then digits up to the first other character.
int ParseLeadingInteger(const char* text) {
    if (!text) return 0;
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

}  // namespace

DirectAccBase::DirectAccBase() = default;

DirectAccBase::~DirectAccBase() { Close(); }

bool DirectAccBase::Init(const wxString& path, bool deleteExisting) {
    try {
        if (deleteExisting && wxFileExists(path)) wxRemoveFile(path);
        Open(path.utf8_str());
        return true;
    } catch (const SqlException& e) {
        ErrorLine(L"DirectAccBase::Init", 46, e);
        return false;
    }
}

void DirectAccBase::AddCompiledStatement(int id, const wxString& sql) {
    if (m_statements.count(id)) return;
    try {
        SqlStatement statement = Compile(sql.utf8_str());
        m_statements[id] = std::move(statement);
    } catch (const SqlException& e) {
        ErrorLine(L"DirectAccBase::AddCompiledStatement", 191, e);
        m_statements.erase(id);
    }
}

SqlQuery DirectAccBase::ExecQuery(int id, const std::vector<int>& params) {
    auto found = m_statements.find(id);
    if (found == m_statements.end()) return SqlQuery();
    try {
        found->second.Reset();
        Bind(found->second, params);
        return found->second.Query();
    } catch (const SqlException& e) {
        ErrorLine(L"DirectAccBase::ExecQuery", 145, e);
        return SqlQuery();
    }
}

int DirectAccBase::ExecDML(int id, const std::vector<int>& params) {
    auto found = m_statements.find(id);
    if (found == m_statements.end()) return -1;
    try {
        Bind(found->second, params);
        int changed = found->second.Execute();
        found->second.Reset();
        return changed;
    } catch (const SqlException& e) {
        ErrorLine(L"DirectAccBase::ExecDML", 96, e);
        return -1;
    }
}

int DirectAccBase::ExecScalar(int id, const std::vector<int>& params) {
    SqlQuery query = ExecQuery(id, params);
    try {
        if (!query.Eof() && query.FieldCount() >= 1) {
            // A NULL field has no digits and reads as 0.
            return ParseLeadingInteger(query.FieldText(0));
        }
    } catch (const SqlException&) {
        // An empty query: no result set.
    }
    TraceWrite(kSource, L"DirectAccBase::ExecScalar", 172, TS_ERROR,
               wxT("Invalid precompiled scalar query: no result set or no fileds in result."));
    return -1;
}

int DirectAccBase::ExecDML(const wxString& sql) {
    try {
        return Execute(sql.utf8_str());
    } catch (const SqlException& e) {
        ErrorLine(L"DirectAccBase::ExecDML", 63, e);
        return -1;
    }
}

void DirectAccBase::Close() {
    m_statements.clear();
    SqlDatabase::Close();
}

}  // namespace vostrell

// A store of precompiled statements addressed by integer ids over one
// SQLite connection. Nothing here throws: every SqlException becomes one
// error line in the trace log and a failure result (false, -1 or an empty
// query). Used by one thread at a time.
#pragma once

#include "foundation/SqlDatabase.h"

#include <wx/string.h>

#include <map>
#include <vector>

namespace vostrell {

class DirectAccBase : public SqlDatabase {
public:
    DirectAccBase();
    ~DirectAccBase() override;

    // Opens (creating when missing) the database at path, ":memory:" for a
    // private in-memory one; deleteExisting removes an existing file first.
    bool Init(const wxString& path, bool deleteExisting);
    // Compiles sql under id. An id already registered keeps its statement.
    void AddCompiledStatement(int id, const wxString& sql);

    // Resets the statement, binds params to ?1, ?2, ... and steps once. The
    // query shows the first row and stays valid until the next use of the id.
    SqlQuery ExecQuery(int id, const std::vector<int>& params = std::vector<int>());
    // Binds params and runs the statement; the rows changed, or -1.
    int ExecDML(int id, const std::vector<int>& params = std::vector<int>());
    // Field 0 of the first row read as a decimal integer, or -1.
    int ExecScalar(int id, const std::vector<int>& params = std::vector<int>());
    // Runs SQL text; the rows changed, or -1.
    int ExecDML(const wxString& sql);

    // Finalizes every statement, then closes the connection.
    void Close();

private:
    std::map<int, SqlStatement> m_statements;
};

}  // namespace vostrell

// A small object layer over SQLite 3. Every failure is thrown as a
// SqlException (an SQLite result code, or 1000 for the layer's own errors);
// destructors never throw. Texts handed to SQLite are UTF-8.
#pragma once

#include <sqlite3.h>

namespace vostrell {

// The layer's own error code.
const int SQLDB_ERROR = 1000;

class SqlException {
public:
    // The message is "<code name>[<code>]: <detail>"; an absent detail counts
    // as empty. With releaseDetail the detail (from sqlite3_mprintf or an
    // SQLite call that hands out such text) is released with sqlite3_free.
    SqlException(int code, const char* detail, bool releaseDetail = false);
    SqlException(const SqlException& other);
    SqlException& operator=(const SqlException& other);
    virtual ~SqlException();

    int GetErrorCode() const { return m_code; }
    // Never null: the empty text when there is no message.
    const char* GetErrorMessage() const { return m_message ? m_message : ""; }

    static const char* ErrorCodeAsString(int code);

private:
    int m_code;
    char* m_message;
};

class SqlQuery;

// One compiled statement. Moving a statement takes over its compiled handle.
class SqlStatement {
public:
    SqlStatement();
    SqlStatement(sqlite3* db, sqlite3_stmt* statement);
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    virtual ~SqlStatement();

    // index is 1-based. Bindings stay until bound again; a reset keeps them.
    void BindInt(int index, int value);
    // Steps once: a query on the first row, or at end when there is none.
    // The query does not own the statement.
    SqlQuery Query();
    // Steps once and resets; the number of rows changed. A statement that
    // yields a row is an error.
    int Execute();
    void Reset();
    void Finalize();

private:
    void CheckHandles() const;

    sqlite3* m_db;
    sqlite3_stmt* m_statement;
};

// The first row of a statement's result (there is no moving on).
class SqlQuery {
public:
    // An empty query: no statement; every operation but the destructor throws.
    SqlQuery();
    SqlQuery(sqlite3* db, sqlite3_stmt* statement, bool eof, bool ownsStatement);
    SqlQuery(SqlQuery&& other) noexcept;
    SqlQuery& operator=(SqlQuery&& other) noexcept;
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;
    virtual ~SqlQuery();

    bool Eof() const;
    int FieldCount() const;
    // Case-sensitive; throws "Invalid field name requested" when missing.
    int FieldIndex(const char* name) const;
    // An SQLite type code (SQLITE_NULL is 5).
    int FieldType(int index) const;
    // The value, or nullValue when the field is NULL.
    int GetIntField(const char* name, int nullValue = 0) const;
    // The value of a column, without any check.
    int GetIntFieldAt(int index) const;
    // UTF-8 text, or null for NULL.
    const char* FieldText(int index) const;
    void Finalize();

private:
    void CheckStatement() const;
    void CheckIndex(int index) const;

    sqlite3* m_db;
    sqlite3_stmt* m_statement;
    bool m_eof;
    int m_fieldCount;
    bool m_ownsStatement;
};

// A whole result table as sqlite3_get_table hands it out (a header row of
// column names, then the rows), released on destruction.
class SqlTable {
public:
    SqlTable(char** results, int rows, int columns);
    SqlTable(const SqlTable&) = delete;
    SqlTable& operator=(const SqlTable&) = delete;
    virtual ~SqlTable();

    int NumRows() const { return m_rows; }
    int NumFields() const { return m_columns; }
    // Null for NULL values and for indexes outside the table.
    const char* FieldName(int column) const;
    const char* FieldValue(int row, int column) const;

private:
    char** m_results;
    int m_rows;
    int m_columns;
};

// One connection.
class SqlDatabase {
public:
    SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;
    virtual ~SqlDatabase();

    // Opens read-write, creating the file when missing; the path is UTF-8.
    // A handle SQLite gives on a failed open stays until Close.
    void Open(const char* path);
    void Close();
    void SetBusyTimeout(int milliseconds);
    // Runs SQL (any number of statements); the rows changed by the last.
    int Execute(const char* sql);
    SqlStatement Compile(const char* sql);

protected:
    void CheckDatabase() const;

    sqlite3* m_db;
    int m_busyTimeout;
};

}  // namespace vostrell

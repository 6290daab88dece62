#include "foundation/SqlDatabase.h"

#include <cstring>
#include <utility>

namespace vostrell {

namespace {

const char* const kDatabaseNotOpen = "Database not open";
const char* const kNullStatement = "Null Virtual Machine pointer";

// The connection's last error text, or none without a connection.
const char* ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : nullptr; }

// Finalizes a statement or query where no error may leave (a destructor, a
// move); the error is dropped.
template <typename Owner>
void FinalizeQuietly(Owner& owner) noexcept {
    try {
        owner.Finalize();
    } catch (const SqlException&) {
    }
}

}  // namespace

// ---- SqlException -------------------------------------------------------

SqlException::SqlException(int code, const char* detail, bool releaseDetail) : m_code(code) {
    m_message = sqlite3_mprintf("%s[%d]: %s", ErrorCodeAsString(code), code, detail ? detail : "");
    if (releaseDetail && detail) sqlite3_free(const_cast<char*>(detail));
}

SqlException::SqlException(const SqlException& other) : m_code(other.m_code) {
    m_message = other.m_message ? sqlite3_mprintf("%s", other.m_message) : nullptr;
}

SqlException& SqlException::operator=(const SqlException& other) {
    if (this != &other) {
        char* copy = other.m_message ? sqlite3_mprintf("%s", other.m_message) : nullptr;
        sqlite3_free(m_message);
        m_message = copy;
        m_code = other.m_code;
    }
    return *this;
}

SqlException::~SqlException() { sqlite3_free(m_message); }

const char* SqlException::ErrorCodeAsString(int code) {
    switch (code) {
        case 0: return "SQLITE_OK";
        case 1: return "SQLITE_ERROR";
        case 2: return "SQLITE_INTERNAL";
        case 3: return "SQLITE_PERM";
        case 4: return "SQLITE_ABORT";
        case 5: return "SQLITE_BUSY";
        case 6: return "SQLITE_LOCKED";
        case 7: return "SQLITE_NOMEM";
        case 8: return "SQLITE_READONLY";
        case 9: return "SQLITE_INTERRUPT";
        case 10: return "SQLITE_IOERR";
        case 11: return "SQLITE_CORRUPT";
        case 12: return "SQLITE_NOTFOUND";
        case 13: return "SQLITE_FULL";
        case 14: return "SQLITE_CANTOPEN";
        case 15: return "SQLITE_PROTOCOL";
        case 16: return "SQLITE_EMPTY";
        case 17: return "SQLITE_SCHEMA";
        case 18: return "SQLITE_TOOBIG";
        case 19: return "SQLITE_CONSTRAINT";
        case 20: return "SQLITE_MISMATCH";
        case 21: return "SQLITE_MISUSE";
        case 22: return "SQLITE_NOLFS";
        case 23: return "SQLITE_AUTH";
        case 24: return "SQLITE_FORMAT";
        case 25: return "SQLITE_RANGE";
        case 100: return "SQLITE_ROW";
        case 101: return "SQLITE_DONE";
        case SQLDB_ERROR: return "SQLDB_ERROR";
        default: return "UNKNOWN_ERROR";
    }
}

// ---- SqlDatabase --------------------------------------------------------

SqlDatabase::SqlDatabase() : m_db(nullptr), m_busyTimeout(60000) {}

SqlDatabase::~SqlDatabase() { Close(); }

void SqlDatabase::Open(const char* path) {
    int rc = sqlite3_open_v2(path, &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throw SqlException(rc, ErrorText(m_db));
    SetBusyTimeout(m_busyTimeout);
}

void SqlDatabase::Close() {
    if (m_db) {
        // A statement still compiled elsewhere keeps the connection alive
        // until it is finalized instead of leaking it.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqlDatabase::SetBusyTimeout(int milliseconds) {
    m_busyTimeout = milliseconds;
    if (m_db) sqlite3_busy_timeout(m_db, m_busyTimeout);
}

void SqlDatabase::CheckDatabase() const {
    if (!m_db) throw SqlException(SQLDB_ERROR, kDatabaseNotOpen);
}

int SqlDatabase::Execute(const char* sql) {
    CheckDatabase();
    char* error = nullptr;
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) throw SqlException(rc, error, true);
    return sqlite3_changes(m_db);
}

SqlStatement SqlDatabase::Compile(const char* sql) {
    CheckDatabase();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) throw SqlException(rc, nullptr);
    return SqlStatement(m_db, statement);
}

// ---- SqlStatement -------------------------------------------------------

SqlStatement::SqlStatement() : m_db(nullptr), m_statement(nullptr) {}

SqlStatement::SqlStatement(sqlite3* db, sqlite3_stmt* statement) : m_db(db), m_statement(statement) {}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_db(other.m_db), m_statement(other.m_statement) {
    other.m_statement = nullptr;
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        FinalizeQuietly(*this);
        m_db = other.m_db;
        m_statement = other.m_statement;
        other.m_statement = nullptr;
    }
    return *this;
}

SqlStatement::~SqlStatement() { FinalizeQuietly(*this); }

void SqlStatement::CheckHandles() const {
    if (!m_db) throw SqlException(SQLDB_ERROR, kDatabaseNotOpen);
    if (!m_statement) throw SqlException(SQLDB_ERROR, kNullStatement);
}

void SqlStatement::BindInt(int index, int value) {
    if (!m_statement) throw SqlException(SQLDB_ERROR, kNullStatement);
    int rc = sqlite3_bind_int(m_statement, index, value);
    if (rc != SQLITE_OK) throw SqlException(rc, "Error binding int param");
}

SqlQuery SqlStatement::Query() {
    CheckHandles();
    int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_statement);
        return SqlQuery(m_db, m_statement, true, false);
    }
    if (rc == SQLITE_ROW) return SqlQuery(m_db, m_statement, false, false);
    rc = sqlite3_reset(m_statement);
    throw SqlException(rc, ErrorText(m_db));
}

int SqlStatement::Execute() {
    CheckHandles();
    int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_DONE) {
        int changes = sqlite3_changes(m_db);
        rc = sqlite3_reset(m_statement);
        if (rc == SQLITE_OK) return changes;
        throw SqlException(rc, ErrorText(m_db));
    }
    rc = sqlite3_reset(m_statement);
    throw SqlException(rc, ErrorText(m_db));
}

void SqlStatement::Reset() {
    if (!m_statement) return;
    int rc = sqlite3_reset(m_statement);
    if (rc != SQLITE_OK) throw SqlException(rc, ErrorText(m_db));
}

void SqlStatement::Finalize() {
    if (!m_statement) return;
    int rc = sqlite3_finalize(m_statement);
    m_statement = nullptr;
    if (rc != SQLITE_OK) throw SqlException(rc, ErrorText(m_db));
}

// ---- SqlQuery -----------------------------------------------------------

SqlQuery::SqlQuery()
    : m_db(nullptr), m_statement(nullptr), m_eof(true), m_fieldCount(0), m_ownsStatement(true) {}

SqlQuery::SqlQuery(sqlite3* db, sqlite3_stmt* statement, bool eof, bool ownsStatement)
    : m_db(db),
      m_statement(statement),
      m_eof(eof),
      m_fieldCount(statement ? sqlite3_column_count(statement) : 0),
      m_ownsStatement(ownsStatement) {}

SqlQuery::SqlQuery(SqlQuery&& other) noexcept
    : m_db(other.m_db),
      m_statement(other.m_statement),
      m_eof(other.m_eof),
      m_fieldCount(other.m_fieldCount),
      m_ownsStatement(other.m_ownsStatement) {
    other.m_statement = nullptr;
    other.m_eof = true;
    other.m_fieldCount = 0;
}

SqlQuery& SqlQuery::operator=(SqlQuery&& other) noexcept {
    if (this != &other) {
        FinalizeQuietly(*this);
        m_db = other.m_db;
        m_statement = other.m_statement;
        m_eof = other.m_eof;
        m_fieldCount = other.m_fieldCount;
        m_ownsStatement = other.m_ownsStatement;
        other.m_statement = nullptr;
        other.m_eof = true;
        other.m_fieldCount = 0;
    }
    return *this;
}

SqlQuery::~SqlQuery() { FinalizeQuietly(*this); }

void SqlQuery::CheckStatement() const {
    if (!m_statement) throw SqlException(SQLDB_ERROR, kNullStatement);
}

void SqlQuery::CheckIndex(int index) const {
    CheckStatement();
    if (index < 0 || index > m_fieldCount - 1)
        throw SqlException(SQLDB_ERROR, "Invalid field index requested");
}

bool SqlQuery::Eof() const {
    CheckStatement();
    return m_eof;
}

int SqlQuery::FieldCount() const {
    CheckStatement();
    return m_fieldCount;
}

int SqlQuery::FieldIndex(const char* name) const {
    CheckStatement();
    if (name) {
        for (int i = 0; i < m_fieldCount; ++i) {
            const char* column = sqlite3_column_name(m_statement, i);
            if (column && std::strcmp(name, column) == 0) return i;
        }
    }
    throw SqlException(SQLDB_ERROR, "Invalid field name requested");
}

int SqlQuery::FieldType(int index) const {
    CheckIndex(index);
    return sqlite3_column_type(m_statement, index);
}

int SqlQuery::GetIntField(const char* name, int nullValue) const {
    int index = FieldIndex(name);
    if (FieldType(index) == SQLITE_NULL) return nullValue;
    return sqlite3_column_int(m_statement, index);
}

int SqlQuery::GetIntFieldAt(int index) const {
    // SQLite answers 0 for a missing statement or column.
    return sqlite3_column_int(m_statement, index);
}

const char* SqlQuery::FieldText(int index) const {
    CheckIndex(index);
    return reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
}

void SqlQuery::Finalize() {
    if (!m_ownsStatement || !m_statement) return;
    int rc = sqlite3_finalize(m_statement);
    m_statement = nullptr;
    if (rc != SQLITE_OK) throw SqlException(rc, ErrorText(m_db));
}

// ---- SqlTable -----------------------------------------------------------

SqlTable::SqlTable(char** results, int rows, int columns)
    : m_results(results), m_rows(rows), m_columns(columns) {}

SqlTable::~SqlTable() {
    if (m_results) sqlite3_free_table(m_results);
}

const char* SqlTable::FieldName(int column) const {
    if (!m_results || column < 0 || column >= m_columns) return nullptr;
    return m_results[column];
}

const char* SqlTable::FieldValue(int row, int column) const {
    if (!m_results || row < 0 || row >= m_rows || column < 0 || column >= m_columns) return nullptr;
    return m_results[(row + 1) * m_columns + column];
}

}  // namespace vostrell

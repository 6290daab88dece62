#include "foundation/DirectAccess.h"
#include "foundation/SqlDatabase.h"
#include "foundation/Trace.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <functional>
#include <memory>
#include <string>

using namespace vostrell;

namespace {

class SqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log.reset(new test::ScopedRecordingLog);
        TraceSystem::GetInstance()->Start(wxT("Sql test"), wxString());
        m_log->Log().Clear();
    }
    void TearDown() override {
        TraceSystem::GetInstance()->Stop();
        m_log.reset();
    }
    // The lines logged since the last call, without their thread id.
    std::vector<wxString> TakeLines() {
        wxLog::FlushActive();
        std::vector<wxString> lines;
        for (wxString line : m_log->Log().Texts()) {
            int colon = line.Find(wxT(':'));
            lines.push_back(wxT("[") + line.Mid(colon + 1));
        }
        m_log->Log().Clear();
        return lines;
    }
    std::unique_ptr<test::ScopedRecordingLog> m_log;
};

// The in-memory job queue as the transfer engine keeps it.
class QueueTest : public SqlTest {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        ASSERT_TRUE(m_db.Init(wxT(":memory:"), false));
        ASSERT_EQ(0, m_db.ExecDML(wxT("CREATE TABLE queue (id INTEGER PRIMARY KEY, server INTEGER, state INTEGER);")));
        m_db.AddCompiledStatement(1, wxT("INSERT INTO queue (id, server, state) VALUES (?1, ?2, ?3);"));
        m_db.AddCompiledStatement(2, wxT("SELECT count(*) FROM queue;"));
        m_db.AddCompiledStatement(3, wxT("SELECT id, server, state FROM queue WHERE server = ?1 ORDER BY id;"));
        m_db.AddCompiledStatement(4, wxT("DELETE FROM queue WHERE id = ?1;"));
        m_db.AddCompiledStatement(5, wxT("SELECT count(*) FROM queue WHERE server = ?1;"));
        ASSERT_TRUE(TakeLines().empty());
    }
    DirectAccBase m_db;
};

TEST(SqlExceptionTest, MessagesNameTheCode) {
    const struct {
        int code;
        const char* detail;
        const char* message;
    } cases[] = {
        {0, "not an error", "SQLITE_OK[0]: not an error"},
        {1, nullptr, "SQLITE_ERROR[1]: "},
        {19, "UNIQUE constraint failed", "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed"},
        {25, "x", "SQLITE_RANGE[25]: x"},
        {26, "x", "UNKNOWN_ERROR[26]: x"},
        {-1, "", "UNKNOWN_ERROR[-1]: "},
        {100, "", "SQLITE_ROW[100]: "},
        {101, "", "SQLITE_DONE[101]: "},
        {1000, "Database not open", "SQLDB_ERROR[1000]: Database not open"},
    };
    for (const auto& c : cases) {
        SqlException e(c.code, c.detail);
        EXPECT_STREQ(c.message, e.GetErrorMessage());
        EXPECT_EQ(c.code, e.GetErrorCode());
        SqlException copy(e);
        EXPECT_STREQ(c.message, copy.GetErrorMessage());
        EXPECT_NE(e.GetErrorMessage(), copy.GetErrorMessage());
    }
    // A detail handed out by SQLite is released by the exception.
    SqlException owned(1, sqlite3_mprintf("near %s", "\"SELEC\""), true);
    EXPECT_STREQ("SQLITE_ERROR[1]: near \"SELEC\"", owned.GetErrorMessage());
}

TEST_F(SqlTest, WrapperThrowsForEveryFailure) {
    auto expectThrow = [](const std::function<void()>& f, int code, const std::string& message) {
        try {
            f();
            ADD_FAILURE() << "no exception for " << message;
        } catch (const SqlException& e) {
            EXPECT_EQ(code, e.GetErrorCode());
            EXPECT_EQ(message, e.GetErrorMessage());
        }
    };
    SqlDatabase db;
    expectThrow([&] { db.Execute("SELECT 1;"); }, 1000, "SQLDB_ERROR[1000]: Database not open");
    expectThrow([&] { db.Compile("SELECT 1;"); }, 1000, "SQLDB_ERROR[1000]: Database not open");
    db.Open(":memory:");
    EXPECT_EQ(0, db.Execute("CREATE TABLE t (a INTEGER, b TEXT);"));
    EXPECT_EQ(2, db.Execute("INSERT INTO t VALUES (1, 'x'); INSERT INTO t VALUES (NULL, 'y'), (3, NULL);"));
    expectThrow([&] { db.Execute("SELEC 1;"); }, 1, "SQLITE_ERROR[1]: near \"SELEC\": syntax error");
    // A compile error carries no detail.
    expectThrow([&] { db.Compile("SELECT nothing FROM nowhere;"); }, 1, "SQLITE_ERROR[1]: ");

    SqlStatement empty;
    expectThrow([&] { empty.BindInt(1, 1); }, 1000, "SQLDB_ERROR[1000]: Null Virtual Machine pointer");
    expectThrow([&] { empty.Query(); }, 1000, "SQLDB_ERROR[1000]: Database not open");
    empty.Reset();
    empty.Finalize();

    SqlStatement select = db.Compile("SELECT a AS Value, b FROM t WHERE coalesce(a, 0) < ?1 ORDER BY coalesce(a, 0);");
    expectThrow([&] { select.BindInt(2, 0); }, 25, "SQLITE_RANGE[25]: Error binding int param");
    select.BindInt(1, 1);
    {
        SqlQuery q = select.Query();
        EXPECT_FALSE(q.Eof());
        EXPECT_EQ(2, q.FieldCount());
        EXPECT_EQ(0, q.FieldIndex("Value"));
        EXPECT_EQ(SQLITE_NULL, q.FieldType(0));
        EXPECT_EQ(-1, q.GetIntField("Value", -1));
        EXPECT_STREQ("y", q.FieldText(1));
        EXPECT_EQ(nullptr, q.FieldText(0));
        expectThrow([&] { q.FieldIndex("value"); }, 1000, "SQLDB_ERROR[1000]: Invalid field name requested");
        expectThrow([&] { q.FieldIndex(nullptr); }, 1000, "SQLDB_ERROR[1000]: Invalid field name requested");
        expectThrow([&] { q.FieldType(2); }, 1000, "SQLDB_ERROR[1000]: Invalid field index requested");
        expectThrow([&] { q.FieldText(-1); }, 1000, "SQLDB_ERROR[1000]: Invalid field index requested");
    }
    // A statement that yields rows is no DML; the reset succeeds, so the code is 0.
    select.Reset();
    expectThrow([&] { select.Execute(); }, 0, "SQLITE_OK[0]: not an error");

    // Moving a statement takes over its compiled handle.
    SqlStatement moved(std::move(select));
    expectThrow([&] { select.Query(); }, 1000, "SQLDB_ERROR[1000]: Null Virtual Machine pointer");
    moved.BindInt(1, 0);
    SqlQuery none = moved.Query();
    EXPECT_TRUE(none.Eof());

    SqlQuery emptyQuery;
    expectThrow([&] { emptyQuery.Eof(); }, 1000, "SQLDB_ERROR[1000]: Null Virtual Machine pointer");
    expectThrow([&] { emptyQuery.FieldCount(); }, 1000, "SQLDB_ERROR[1000]: Null Virtual Machine pointer");
    EXPECT_EQ(0, emptyQuery.GetIntFieldAt(0));

}

TEST_F(SqlTest, TableHoldsTheWholeResult) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(":memory:", &raw));
    char** results = nullptr;
    int rows = 0, columns = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_get_table(raw, "SELECT 1 AS a, NULL AS b UNION ALL SELECT 2, 'z';",
                                           &results, &rows, &columns, nullptr));
    {
        SqlTable table(results, rows, columns);
        EXPECT_EQ(2, table.NumRows());
        EXPECT_EQ(2, table.NumFields());
        EXPECT_STREQ("b", table.FieldName(1));
        EXPECT_STREQ("1", table.FieldValue(0, 0));
        EXPECT_EQ(nullptr, table.FieldValue(0, 1));
        EXPECT_STREQ("z", table.FieldValue(1, 1));
        EXPECT_EQ(nullptr, table.FieldValue(2, 0));
        EXPECT_EQ(nullptr, table.FieldName(-1));
    }
    sqlite3_close(raw);
}

TEST_F(QueueTest, StatementsRunByIdWithParameters) {
    EXPECT_EQ(0, m_db.ExecScalar(2));
    EXPECT_EQ(1, m_db.ExecDML(1, {10, 1, 0}));
    EXPECT_EQ(1, m_db.ExecDML(1, {11, 2, 0}));
    EXPECT_EQ(1, m_db.ExecDML(1, {12, 1, 3}));
    EXPECT_EQ(3, m_db.ExecScalar(2));
    EXPECT_EQ(2, m_db.ExecScalar(5, {1}));

    SqlQuery first = m_db.ExecQuery(3, {1});
    ASSERT_FALSE(first.Eof());
    EXPECT_EQ(10, first.GetIntField("id", -1));
    EXPECT_EQ(0, first.GetIntFieldAt(2));
    // The query does not own the statement: the id runs again afterwards.
    SqlQuery second = m_db.ExecQuery(3, {2});
    ASSERT_FALSE(second.Eof());
    EXPECT_EQ(11, second.GetIntField("id", -1));
    EXPECT_TRUE(m_db.ExecQuery(3, {9}).Eof());

    EXPECT_EQ(1, m_db.ExecDML(4, {10}));
    EXPECT_EQ(0, m_db.ExecDML(4, {10}));
    // Fewer parameters than before: the later ones keep their old values.
    EXPECT_EQ(1, m_db.ExecDML(1, {13}));
    SqlQuery kept = m_db.ExecQuery(3, {1});
    EXPECT_EQ(12, kept.GetIntField("id", -1));
    EXPECT_EQ(2, m_db.ExecScalar(5, {1}));
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(QueueTest, SecondRegistrationOfAnIdKeepsTheFirst) {
    m_db.AddCompiledStatement(2, wxT("SELECT 42;"));
    m_db.AddCompiledStatement(2, wxT("this is not SQL"));
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(0, m_db.ExecScalar(2));
}

TEST_F(QueueTest, UnknownIdsFailQuietlyExceptTheScalar) {
    EXPECT_EQ(-1, m_db.ExecDML(77, {1}));
    SqlQuery query = m_db.ExecQuery(77);
    EXPECT_TRUE(TakeLines().empty());
    try {
        query.Eof();
        ADD_FAILURE() << "an empty query answered";
    } catch (const SqlException& e) {
        EXPECT_EQ(1000, e.GetErrorCode());
        EXPECT_STREQ("SQLDB_ERROR[1000]: Null Virtual Machine pointer", e.GetErrorMessage());
    }
    const wxString scalarLine =
        wxT("[DirectAccess:DirectAccBase::ExecScalar:172]: Invalid precompiled scalar query: no result set or no fileds in result.");
    EXPECT_EQ(-1, m_db.ExecScalar(77));
    EXPECT_EQ(std::vector<wxString>{scalarLine}, TakeLines());
    EXPECT_EQ(-1, m_db.ExecScalar(3, {1}));  // no row
    EXPECT_EQ(std::vector<wxString>{scalarLine}, TakeLines());
}

TEST_F(QueueTest, DatabaseErrorsBecomeTraceLinesAndFailureResults) {
    // A statement that yields rows is no DML.
    EXPECT_EQ(-1, m_db.ExecDML(2));
    EXPECT_EQ(std::vector<wxString>{wxT("[DirectAccess:DirectAccBase::ExecDML:96]: 0 : SQLITE_OK[0]: not an error")},
              TakeLines());
    // The code twice: in front, and in brackets inside the message.
    EXPECT_EQ(1, m_db.ExecDML(1, {1, 1, 1}));
    EXPECT_EQ(-1, m_db.ExecDML(1, {1, 1, 1}));
    EXPECT_EQ(std::vector<wxString>{wxT("[DirectAccess:DirectAccBase::ExecDML:96]: 19 : SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: queue.id")},
              TakeLines());
    // The statement is usable again after the failure.
    EXPECT_EQ(1, m_db.ExecDML(1, {2, 1, 1}));

    EXPECT_EQ(-1, m_db.ExecDML(wxT("DROP TABLE missing;")));
    EXPECT_EQ(std::vector<wxString>{wxT("[DirectAccess:DirectAccBase::ExecDML:63]: 1 : SQLITE_ERROR[1]: no such table: missing")},
              TakeLines());

    m_db.AddCompiledStatement(9, wxT("SELECT * FROM nowhere;"));
    EXPECT_EQ(std::vector<wxString>{wxT("[DirectAccess:DirectAccBase::AddCompiledStatement:191]: 1 : SQLITE_ERROR[1]: ")},
              TakeLines());
    EXPECT_EQ(-1, m_db.ExecDML(9));
    EXPECT_TRUE(TakeLines().empty());

    m_db.AddCompiledStatement(8, wxT("SELECT id FROM queue WHERE id = ?1;"));
    SqlQuery query = m_db.ExecQuery(8, {1, 2});
    EXPECT_EQ(std::vector<wxString>{wxT("[DirectAccess:DirectAccBase::ExecQuery:145]: 25 : SQLITE_RANGE[25]: Error binding int param")},
              TakeLines());
    EXPECT_THROW(query.Eof(), SqlException);
}

TEST_F(SqlTest, InitCreatesReplacesAndReportsFailure) {
    test::TempDir dir;
    const wxString path = dir.File(wxT("queue.db"));
    {
        DirectAccBase db;
        ASSERT_TRUE(db.Init(path, true));  // nothing to delete: simply created
        EXPECT_EQ(0, db.ExecDML(wxT("CREATE TABLE kept (a);")));
        EXPECT_EQ(1, db.ExecDML(wxT("INSERT INTO kept VALUES (1);")));
    }
    {
        DirectAccBase db;
        ASSERT_TRUE(db.Init(path, false));
        db.AddCompiledStatement(1, wxT("SELECT count(*) FROM kept;"));
        EXPECT_EQ(1, db.ExecScalar(1));
    }
    {
        DirectAccBase db;
        ASSERT_TRUE(db.Init(path, true));
        db.AddCompiledStatement(1, wxT("SELECT count(*) FROM sqlite_master;"));
        EXPECT_EQ(0, db.ExecScalar(1));
    }
    EXPECT_TRUE(TakeLines().empty());

    DirectAccBase broken;
    EXPECT_FALSE(broken.Init(dir.File(wxT("missing/folder/queue.db")), false));
    std::vector<wxString> lines = TakeLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(lines[0].StartsWith(wxT("[DirectAccess:DirectAccBase::Init:46]: 14 : SQLITE_CANTOPEN[14]: "))) << lines[0];
}

TEST_F(SqlTest, PathsAndTextsReachSqliteAsUtf8) {
    test::TempDir dir;
    const wxString path = dir.File(wxString::FromUTF8("B\xC3\xBC" "cher \xE2\x82\xAC.db"));
    DirectAccBase db;
    ASSERT_TRUE(db.Init(path, false));
    EXPECT_TRUE(wxFileExists(path));
    EXPECT_FALSE(wxFileExists(dir.File(wxT("B_cher _.db"))));
    EXPECT_EQ(0, db.ExecDML(wxString::FromUTF8("CREATE TABLE t (\xC3\xA9 TEXT);")));
    EXPECT_EQ(1, db.ExecDML(wxString::FromUTF8("INSERT INTO t VALUES ('Stra\xC3\x9F" "e 5\xE2\x82\xAC');")));
    db.AddCompiledStatement(1, wxString::FromUTF8("SELECT \xC3\xA9 FROM t WHERE \xC3\xA9 LIKE 'Stra\xC3\x9F%';"));
    SqlQuery query = db.ExecQuery(1);
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(0, query.FieldIndex("\xC3\xA9"));
    EXPECT_STREQ("Stra\xC3\x9F" "e 5\xE2\x82\xAC", query.FieldText(0));
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(QueueTest, ScalarReadsTheLeadingInteger) {
    const struct {
        const char* sql;
        int expected;
    } cases[] = {
        {"SELECT '  -42abc';", -42}, {"SELECT '+7';", 7}, {"SELECT 'abc';", 0},
        {"SELECT 12.9;", 12},        {"SELECT NULL;", 0}, {"SELECT 99999999999;", 2147483647},
    };
    int id = 100;
    for (const auto& c : cases) {
        m_db.AddCompiledStatement(id, wxString::FromUTF8(c.sql));
        EXPECT_EQ(c.expected, m_db.ExecScalar(id)) << c.sql;
        ++id;
    }
    EXPECT_TRUE(TakeLines().empty());
}

}  // namespace

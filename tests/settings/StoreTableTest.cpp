// Tables, rows and fields: the statements they write and the values they
// read back.
#include "StoreFixture.h"

#include "settings/DataBaseTable.h"

namespace vostrell {
namespace test {
namespace {

using Strings = std::vector<std::string>;
using Rows = std::vector<Strings>;

TEST(StoreFields, ValuesTypesAndNull) {
    CIntegerField number;
    number.Init(wxT("port"));
    long value = -1;
    EXPECT_TRUE(number.GetIntegerValue(value));
    EXPECT_EQ(0, value);
    EXPECT_EQ(wxT(""), number.GetStringValue());
    number.SetValue(wxT("12x"));
    EXPECT_FALSE(number.GetIntegerValue(value));
    number.SetValue(wxT("-42"));
    EXPECT_TRUE(number.GetIntegerValue(value));
    EXPECT_EQ(-42, value);
    float real = 0;
    EXPECT_FALSE(number.GetRealValue(real));

    CRealField fraction;
    fraction.Init(wxT("ratio"), 1.5f);
    EXPECT_EQ(wxT("1.500000"), fraction.GetStringValue());
    EXPECT_TRUE(fraction.GetRealValue(real));
    EXPECT_FLOAT_EQ(1.5f, real);
    EXPECT_FALSE(fraction.GetIntegerValue(value));

    CField text;
    EXPECT_FALSE(text.SetValue(wxT("x")));  // not initialised
    text.Init(wxT("name"), wxT("NULL"), BBDDTYPE_TEXT, true);
    EXPECT_EQ(wxT(""), text.GetStringValue());
    EXPECT_TRUE(text.SetIntegerValue(7));
    int type = -1;
    EXPECT_TRUE(text.GetType(type));
    EXPECT_EQ(BBDDTYPE_INTEGER, type);
    EXPECT_FALSE(text.IsEncrypted());
    EXPECT_EQ(wxT("7"), text.GetStringValue());
}

TEST(StoreRegister, StatementTextsFollowTheColumnNameOrder) {
    CDataBaseRegister row;
    row.Reset();
    for (const wchar_t* name : {L"IDWin", L"wxID", L"IDApp", L"topPos", L"leftPos", L"width", L"height"})
        ASSERT_TRUE(row.AddIntegerField(name));
    EXPECT_FALSE(row.AddIntegerField(wxT("wxID")));
    row.SetIntegerValue(wxT("IDApp"), 3);
    row.SetIntegerValue(wxT("wxID"), 10007);
    row.SetIntegerValue(wxT("topPos"), 100);
    row.SetIntegerValue(wxT("leftPos"), 100);
    row.SetIntegerValue(wxT("width"), 867);
    row.SetIntegerValue(wxT("height"), 746);
    wxString text;
    ASSERT_TRUE(row.GetInsertValuesString(text));
    EXPECT_EQ(wxT("(IDApp, height, leftPos, topPos, width, wxID)VALUES (3, 746, 100, 100, 867, 10007)"), text);

    CDataBaseRegister server;
    server.Reset();
    server.AddStringField(wxT("ServerName"), false);
    server.AddIntegerField(wxT("port"));
    server.AddRealField(wxT("ratio"));
    server.SetStringValue(wxT("ServerName"), wxT("O'Brien's"));
    server.SetIntegerValue(wxT("port"), 21);
    ASSERT_TRUE(server.GetUpdateValuesString(text));
    EXPECT_EQ(wxT(" SET ServerName = 'O''Brien''s', port = 21"), text);

    // Only integer fields take integers; a missing name changes nothing.
    EXPECT_FALSE(server.SetIntegerValue(wxT("ServerName"), 5));
    EXPECT_FALSE(server.SetIntegerValue(wxT("nothing"), 5));
    long value = 0;
    EXPECT_FALSE(server.GetIntegerValue(wxT("ServerName"), value));
    wxString name;
    EXPECT_FALSE(server.GetStringValue(wxT("port"), name));

    // A copy turns NULL into 0, 0.000000 and an empty text.
    CDataBaseRegister copy;
    server.SetAllNull();
    ASSERT_TRUE(server.CopyTo(&copy));
    EXPECT_EQ(wxT("0"), copy.GetField(wxT("port"))->GetRawValue());
    EXPECT_EQ(wxT("0.000000"), copy.GetField(wxT("ratio"))->GetRawValue());
    EXPECT_EQ(wxT(""), copy.GetField(wxT("ServerName"))->GetRawValue());
    server.SetStringValue(wxT("port"), wxT("abc"));
    EXPECT_FALSE(server.CopyTo(&copy));
    EXPECT_FALSE(copy.IsInit());
}

class StoreTable : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(Open(false));
        FieldDefinitionArray fields = {
            {wxT("IDScratch"), BBDDTYPE_INTEGER},
            {wxT("name"), BBDDTYPE_TEXT},
            {wxT("n"), BBDDTYPE_INTEGER},
            {wxT("r"), BBDDTYPE_REAL},
        };
        ASSERT_TRUE(scratch.Init(fields,
                                 wxT("CREATE TABLE IF NOT EXISTS TScratch ( IDScratch INTEGER PRIMARY "
                                     "KEY AUTOINCREMENT NOT NULL, name TEXT, n INTEGER, r REAL );"),
                                 wxT("TScratch"), wxT("IDScratch")));
        ASSERT_TRUE(scratch.CreateTable());
        ASSERT_TRUE(scratch.Select(wxString()));
    }
    CDataBaseTable scratch;
};

// Texts that once broke statements: every one is stored and read back as
// it is, in plain and in enciphered columns, and adds exactly one row.
TEST_F(StoreTable, TextsWithQuotesTabsAndLineBreaksRoundTrip) {
    const wxString texts[] = {
        wxT("O'Brien"),
        wxT("it''s"),
        wxT("tab\there"),
        wxT("line one\nline two"),
        wxT("windows\r\nbreak"),
        wxT("'; DROP TABLE TServers; --"),
        wxT("\"double\" and `back`"),
        wxT("C:\\Users\\shop\\My Shop"),
        wxT("m\u00fcller@example.com \u20ac"),
        wxT("  padded  "),
        wxT(""),
    };
    RawDb db(path);
    for (const wxString& text : texts) {
        SCOPED_TRACE(Utf8(text));
        const std::string before = db.Scalar("SELECT COUNT(*) FROM TServers;");
        const long id = AddServer(text, text, text, text);
        ASSERT_GT(id, 0) << LogText();
        EXPECT_EQ(std::to_string(std::stol(before) + 1), db.Scalar("SELECT COUNT(*) FROM TServers;"));
        for (const wchar_t* column : {L"ServerName", L"ServerUser", L"ServerPass", L"comment"})
            EXPECT_EQ(text, ServerText(id, column)) << Utf8(column);
        const std::string where = " FROM TServers WHERE IDServer = " + std::to_string(id) + ";";
        EXPECT_EQ(Utf8(text), db.Scalar("SELECT comment" + where));
        if (!text.empty()) {
            EXPECT_NE(Utf8(text), db.Scalar("SELECT ServerPass" + where));
        }
    }
    // The globals and the registry are what they were.
    EXPECT_EQ("4", db.Scalar("SELECT COUNT(*) FROM TEncryptedFields;"));
    EXPECT_EQ("1.0.4", db.Global("DataBaseVersion"));
}

TEST_F(StoreTable, ASecretThatCannotBeEncipheredIsNotWrittenAtAll) {
    RawDb db(path);
    for (const wxString& pass : {wxString(wxT("\u043f\u0430\u0440\u043e\u043b\u044c")),
                                 wxString(wxT("ctrl\x03") wxT("char"))}) {
        EXPECT_EQ(-1, AddServer(wxT("server"), wxT("user"), pass)) << LogText();
        EXPECT_EQ("0", db.Scalar("SELECT COUNT(*) FROM TServers;"));
    }
}

TEST_F(StoreTable, NullColumnsReadAsZeroAndEmpty) {
    RawDb db(path);
    ASSERT_TRUE(db.Exec("INSERT INTO TServers (IDServer, IDApp, IDProxy) VALUES (9, -1, -1);"));
    ASSERT_TRUE(Servers()->GetTable(wxString(), wxString()));
    CDataBaseRegister* row = nullptr;
    ASSERT_TRUE(Servers()->Table()->GetRegister(9, row));
    long port = -1;
    EXPECT_TRUE(row->GetIntegerValue(wxT("port"), port));
    EXPECT_EQ(0, port);
    wxString text = wxT("x");
    EXPECT_TRUE(row->GetStringValue(wxT("comment"), text));
    EXPECT_EQ(wxT(""), text);
    // An enciphered NULL reads as empty too, not as the four letters deciphered.
    EXPECT_TRUE(row->GetStringValue(wxT("ServerUser"), text));
    EXPECT_EQ(wxT(""), text);
}

TEST_F(StoreTable, InsertWritesTextColumnsAlwaysAndNumbersOnlyWhenSet) {
    RawDb db(path);
    // Only a text column is written: '' for it, NULL for the numbers.
    ASSERT_TRUE(scratch.Insert());
    EXPECT_EQ((Rows{{"", "<NULL>", "<NULL>"}}), db.Query("SELECT name, n, r FROM TScratch;"));
    ASSERT_EQ(1u, scratch.GetRegisterCount());

    // The statement text does not quote numbers: a number field that holds
    // anything else is refused before SQL sees it.
    scratch.SetStringValue(wxT("n"), wxT("1); DROP TABLE TScratch; --"));
    EXPECT_FALSE(scratch.Insert());
    EXPECT_EQ("1", db.Scalar("SELECT COUNT(*) FROM TScratch;"));
    scratch.SetStringValue(wxT("n"), wxT("5"));
    scratch.SetStringValue(wxT("r"), wxT("2.5"));
    scratch.SetStringValue(wxT("name"), wxT("five"));
    ASSERT_TRUE(scratch.Insert());
    EXPECT_EQ(2u, scratch.GetRegisterCount());  // the last query ran again

    // An update writes every text column, and only the numbers that are set.
    scratch.SetIntegerValue(wxT("n"), 6);
    ASSERT_TRUE(scratch.Update(wxT("IDScratch = 2")));
    EXPECT_EQ((Rows{{"", "6", "2.5"}}), db.Query("SELECT name, n, r FROM TScratch WHERE IDScratch = 2;"));
    EXPECT_FALSE(scratch.Update(wxString()));

    // A table with integer columns only has nothing to insert.
    CDataBaseTable numbers;
    ASSERT_TRUE(numbers.Init({{wxT("IDN"), BBDDTYPE_INTEGER}, {wxT("v"), BBDDTYPE_INTEGER}},
                             wxT("CREATE TABLE IF NOT EXISTS TNumbers ( IDN INTEGER PRIMARY KEY, v INTEGER );"),
                             wxT("TNumbers"), wxT("IDN")));
    ASSERT_TRUE(numbers.CreateTable());
    ClearLog();
    EXPECT_FALSE(numbers.Insert());
    EXPECT_TRUE(Logged(wxT("CDataBaseRegister::GetInsertValuesString -> First time")));
    EXPECT_EQ("0", db.Scalar("SELECT COUNT(*) FROM TNumbers;"));
}

TEST_F(StoreTable, SelectionsDeletesAndKeys) {
    RawDb db(path);
    ASSERT_TRUE(db.Exec("INSERT INTO TScratch (name, n) VALUES ('a', 1), ('b', 2);"));
    ASSERT_TRUE(scratch.Select(wxT("n > 0")));
    EXPECT_EQ(wxT("SELECT * FROM TScratch WHERE n > 0;"), scratch.GetLastQuery());
    EXPECT_EQ(2u, scratch.GetRegisterCount());

    // Two rows with one key: both are kept, the key finds the later one.
    ASSERT_TRUE(scratch.ExpertSelect(
        wxT("SELECT * FROM TScratch WHERE n = 1 UNION ALL SELECT IDScratch, 'again', n, r FROM TScratch WHERE n = 1;")));
    ASSERT_EQ(2u, scratch.GetRegisterCount());
    CDataBaseRegister* row = nullptr;
    ASSERT_TRUE(scratch.GetRegister(1, row));
    EXPECT_EQ(scratch.GetRegisterAt(1), row);

    // Result columns the row lacks are skipped; only IDApp silently.
    ClearLog();
    ASSERT_TRUE(scratch.ExpertSelect(wxT("SELECT S.*, 4 AS IDApp, 5 AS Other FROM TScratch AS S;")));
    EXPECT_TRUE(Logged(wxT("Field Other don't found")));
    EXPECT_FALSE(Logged(wxT("Field IDApp don't found")));

    // Delete does not refresh; the next selection sees the change.
    ASSERT_TRUE(scratch.Delete(wxString()));
    EXPECT_EQ(2u, scratch.GetRegisterCount());
    EXPECT_EQ("0", db.Scalar("SELECT COUNT(*) FROM TScratch;"));
    ASSERT_TRUE(scratch.Refresh());
    EXPECT_EQ(0u, scratch.GetRegisterCount());

    // A current row that cannot be copied stops the selection.
    ASSERT_TRUE(db.Exec("INSERT INTO TScratch (name, n) VALUES ('c', 3);"));
    scratch.SetStringValue(wxT("n"), wxT("abc"));
    EXPECT_FALSE(scratch.Select(wxString()));
    EXPECT_TRUE(Logged(wxT("CDataBaseTable::Select -> ExecuteQuery fail")));
}

TEST_F(StoreTable, StatementBlanksOutsideLiteralsOnly) {
    EXPECT_EQ(wxT("SELECT  a FROM t WHERE x = 'a\tb\nc' AND \"y\tz\" = 1;"),
              NormalizeStatementBlanks(wxT("SELECT\t\na\nFROM\tt\rWHERE x = 'a\tb\nc' AND \"y\tz\" = 1;")));
    EXPECT_EQ(wxT("'it''s\t' x"), NormalizeStatementBlanks(wxT("'it''s\t'\tx")));
    EXPECT_TRUE(Manager()->ExecuteQuery(wxT("INSERT\tINTO\nTScratch (name)\n\tVALUES ('two\nlines');"),
                                        nullptr, nullptr, true));
    RawDb db(path);
    EXPECT_EQ("two\nlines", db.Scalar("SELECT name FROM TScratch;"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell

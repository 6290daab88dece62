// Settings items, shared items, the global and application settings, the
// manager's transactions and another program's locks.
#include "StoreFixture.h"

#include "settings/GlobalSettingsItem.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace vostrell {
namespace test {
namespace {

using Strings = std::vector<std::string>;
using Rows = std::vector<Strings>;

class StoreItems : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(Open(false));
    }
    CGlobalSettingsItem* Globals() { return Manager()->GetGlobalSettings(); }
    size_t Count(CSharedItem* item) {
        CSharedItem::RegisterIterator begin = nullptr, end = nullptr;
        EXPECT_TRUE(item->Begin(begin));
        EXPECT_TRUE(item->End(end));
        return static_cast<size_t>(end - begin);
    }
};

TEST_F(StoreItems, SharedItemsSeeEitherTheCommonOrTheirOwnRows) {
    const int me = App()->GetIDApp();
    RawDb db(path);
    ASSERT_TRUE(db.Exec("INSERT INTO TServers (IDApp, ServerName, IDProxy) VALUES (-1, 'common', -1), "
                        "(" + std::to_string(me) + ", 'mine', -1), (" + std::to_string(me + 7) +
                        ", 'theirs', -1), (-1, 'also common', -1);"));

    CredentialItem common(schema::kTableServers, wxT("IDServer"), ServerFields(), schema::kCreateServers);
    ASSERT_TRUE(common.InitItem(wxT("common"), true));
    EXPECT_EQ(wxT("SELECT * FROM TServers WHERE IDApp = -1 ;"), common.Table()->GetLastQuery());
    EXPECT_EQ(2u, Count(&common));

    CredentialItem own(schema::kTableServers, wxT("IDServer"), ServerFields(), schema::kCreateServers);
    ASSERT_TRUE(own.InitItem(wxT("own"), false));
    ASSERT_EQ(1u, Count(&own));
    wxString name;
    ASSERT_TRUE(own.Table()->GetRegisterAt(0)->GetStringValue(wxT("ServerName"), name));
    EXPECT_EQ(wxT("mine"), name);

    ASSERT_TRUE(common.GetTable(wxT("IDServer = 4"), wxT(" ORDER BY ServerName")));
    EXPECT_EQ(wxT("SELECT * FROM TServers WHERE IDApp = -1 AND (IDServer = 4) ORDER BY ServerName;"),
              common.Table()->GetLastQuery());
    EXPECT_EQ(1u, Count(&common));
    ASSERT_TRUE(common.GetTable(wxT("IDServer = 99"), wxString()));
    EXPECT_EQ(0u, Count(&common));

    // Deleting touches the main table's row only.
    EXPECT_TRUE(common.DeleteById(4));
    EXPECT_EQ("3", db.Scalar("SELECT COUNT(*) FROM TServers;"));
}

TEST_F(StoreItems, ItemLifecycleAndReload) {
    CredentialItem item(schema::kTableProxies, wxT("IDProxy"), ProxyFields(), schema::kCreateProxies);
    CDataBaseTable* table = nullptr;
    EXPECT_FALSE(item.GetItemTable(schema::kTableProxies, table));
    EXPECT_TRUE(Logged(wxT("CSettingsItem::GetItemTable -> The object is not init")));
    EXPECT_FALSE(item.InitDBInfo());
    EXPECT_FALSE(item.Reload());

    ASSERT_TRUE(item.CSharedItem::Init(wxT("proxies"), schema::kTableProxies, wxT("IDProxy"),
                                       wxT("IDApp"), true));
    EXPECT_TRUE(item.CSettingsItem::Init(wxT("again")));  // nothing is created twice
    EXPECT_EQ(wxT("proxies"), item.GetItemName());
    // Never selected: a reload only rebuilds the item's view.
    item.loads = 0;
    EXPECT_TRUE(item.Reload());
    EXPECT_EQ(1, item.loads);
    EXPECT_TRUE(item.Table()->GetLastQuery().empty());
    EXPECT_FALSE(item.GetItemTable(wxT("TNothing"), table));
    EXPECT_TRUE(Logged(wxT("CSettingsItem::GetItemTable -> table does not exists")));

    ASSERT_TRUE(item.InitDBInfo());
    RawDb db(path);
    ASSERT_TRUE(db.Exec("INSERT INTO TProxies (ProxyName, IDApp) VALUES ('p', -1);"));
    EXPECT_EQ(0u, Count(&item));
    EXPECT_TRUE(item.Reload());
    EXPECT_EQ(1u, Count(&item));

    item.Free();
    EXPECT_FALSE(item.IsInit());
    EXPECT_EQ(nullptr, item.GetMainTable());
    CSharedItem::RegisterIterator position = nullptr;
    EXPECT_FALSE(item.Begin(position));
    EXPECT_TRUE(Logged(wxT("CSharedItem::Begin -> The object is not init")));
}

// Every transaction starts from what is in the file: another program's
// writes reach the items, and a rollback puts them back.
TEST_F(StoreItems, TransactionsReloadTheItems) {
    EXPECT_FALSE(Manager()->CommitTransaction());
    EXPECT_FALSE(Manager()->RollbackTransaction());
    EXPECT_TRUE(Logged(wxT("CDataBaseManager::CommitTransaction -> Object is not init or there is not transactions")));

    RawDb other(path);
    ASSERT_TRUE(other.Exec("INSERT INTO TServers (IDApp, ServerName, IDProxy) VALUES (-1, 'from elsewhere', -1);"));
    EXPECT_EQ(0u, Count(Servers()));
    ASSERT_TRUE(Manager()->BeginTransaction());
    EXPECT_EQ(1u, Count(Servers()));
    EXPECT_FALSE(Manager()->BeginTransaction());

    // A statement with its own-transaction flag joins the open one.
    ASSERT_TRUE(Manager()->ExecuteQuery(
        wxT("INSERT INTO TServers (IDApp, ServerName, IDProxy) VALUES (-1, 'inside', -1);"), nullptr,
        nullptr, true));
    EXPECT_TRUE(Manager()->InTransaction());
    ASSERT_TRUE(Servers()->GetTable(wxString(), wxString()));
    EXPECT_EQ(2u, Count(Servers()));
    ASSERT_TRUE(Manager()->RollbackTransaction());
    EXPECT_EQ(1u, Count(Servers()));
    EXPECT_EQ("1", other.Scalar("SELECT COUNT(*) FROM TServers;"));

    // Its own transaction is committed.
    ASSERT_TRUE(Manager()->ExecuteQuery(
        wxT("INSERT INTO TServers (IDApp, ServerName, IDProxy) VALUES (-1, 'alone', -1);"), nullptr,
        nullptr, true));
    EXPECT_FALSE(Manager()->InTransaction());
    EXPECT_EQ("2", other.Scalar("SELECT COUNT(*) FROM TServers;"));

    // A failed DELETE outside a transaction finds nothing to roll back.
    ASSERT_TRUE(other.Exec("DROP TABLE TServers;"));
    ClearLog();
    EXPECT_FALSE(Servers()->DeleteById(1));
    EXPECT_TRUE(Logged(wxT("CDataBaseManager::RollbackTransaction -> The object is not init or there is not opened transactions")));
}

// Another program holding the file: the statement waits for the lock,
// and fails cleanly (nothing left open) when the lock outlasts the wait.
TEST_F(StoreItems, AnotherProgramsLockIsWaitedFor) {
    Manager()->SetBusyTimeout(3000);
    RawDb other(path);
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE;"));
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Exec("COMMIT;");
    });
    EXPECT_GT(AddServer(wxT("waited"), wxT("u"), wxT("p")), 0) << LogText();
    release.join();

    Manager()->SetBusyTimeout(100);
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE;"));
    ClearLog();
    EXPECT_FALSE(App()->SetStringExtraSetting(wxT("Locked"), wxT("x")));
    EXPECT_TRUE(Logged(wxT("Query error: 5")));
    EXPECT_FALSE(Manager()->ExecuteQuery(
        wxT("INSERT INTO TServers (IDApp, ServerName, IDProxy) VALUES (-1, 'x', -1);"), nullptr,
        nullptr, true));
    EXPECT_FALSE(Manager()->InTransaction());
    ASSERT_TRUE(other.Exec("COMMIT;"));
    EXPECT_TRUE(App()->SetStringExtraSetting(wxT("Locked"), wxT("x")));
    EXPECT_TRUE(Manager()->BeginTransaction());
    EXPECT_TRUE(Manager()->CommitTransaction());
}

TEST_F(StoreItems, GlobalSettings) {
    const wxString value = wxT("it's \"quoted\"\nand broken");
    ASSERT_TRUE(Globals()->SetStringGlobal(wxT("Note"), value));
    ASSERT_TRUE(Globals()->SetIntegerGlobal(wxT("Count"), -12));
    ASSERT_TRUE(Globals()->SetIntegerGlobal(wxT("Count"), 13));
    wxString text;
    long number = 0;
    ASSERT_TRUE(Globals()->GetStringGlobal(wxT("Note"), text));
    EXPECT_EQ(value, text);
    ASSERT_TRUE(Globals()->GetIntegerGlobal(wxT("Count"), number));
    EXPECT_EQ(13, number);
    RawDb db(path);
    EXPECT_EQ("1", db.Scalar("SELECT COUNT(*) FROM TGlobalSettings WHERE GlobalName = 'Count';"));

    EXPECT_FALSE(Globals()->GetStringGlobal(wxT("Count"), text));
    EXPECT_TRUE(Logged(wxT("CGlobalSettingsItem::GetStringGlobal -> Bad format")));
    EXPECT_FALSE(Globals()->GetIntegerGlobal(wxT("Note"), number));
    EXPECT_TRUE(Logged(wxT("CGlobalSettingsItem::GetIntegerGlobal -> Bad format")));
    EXPECT_FALSE(Globals()->GetIntegerGlobal(wxT("Nothing"), number));
    EXPECT_TRUE(Logged(wxT("CGlobalSettingsItem::GetIntegerGlobal -> can't find Nothing")));

    // A value marked enciphered is deciphered with the field key.
    wxString stored;
    ASSERT_TRUE(Manager()->EncryptValue(wxT("hidden"), stored));
    ASSERT_TRUE(db.Exec("INSERT INTO TGlobalSettings (GlobalEncrypt, GlobalName, GlobalValue, GlobalFormat) "
                        "VALUES (1, 'Secret', '" + Utf8(stored) + "', 2);"));
    ASSERT_TRUE(Globals()->LoadGlobals());
    ASSERT_TRUE(Globals()->GetStringGlobal(wxT("Secret"), text));
    EXPECT_EQ(wxT("hidden"), text);
}

TEST_F(StoreItems, ApplicationRowAndExtraSettings) {
    CSettingsApplication* app = App();
    // Typed reads.
    ASSERT_TRUE(app->SetStringExtraSetting(wxT("Number as text"), wxT("12")));
    long number = 0;
    EXPECT_FALSE(app->GetIntExtraSetting(wxT("Number as text"), number));
    wxString text;
    EXPECT_TRUE(app->GetStringExtraSetting(wxT("Number as text"), text));
    EXPECT_FALSE(app->GetStringExtraSetting(wxT("Missing"), text));
    EXPECT_TRUE(Logged(wxT("Can't find Missing extra setting")));
    EXPECT_TRUE(Logged(wxT("CSettingsApplication::GetStringExtraSetting -> Can't get extra setting")));

    // Ensure: a missing key gets its default as an integer; a stored one is kept.
    ASSERT_TRUE(app->EnsureIntExtraSetting(wxT("AutoSaveMillis"), number, 120000));
    EXPECT_EQ(120000, number);
    ASSERT_TRUE(app->SetIntExtraSetting(wxT("AutoSaveMillis"), 5000));
    ASSERT_TRUE(app->EnsureIntExtraSetting(wxT("AutoSaveMillis"), number, 120000));
    EXPECT_EQ(5000, number);
    bool flag = false;
    ASSERT_TRUE(app->EnsureBoolExtraSetting(wxT("ShowDailyTips"), true, flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(app->EnsureIntExtraSetting(wxT("Number as text"), number, 1));
    wxString skin;
    ASSERT_TRUE(app->EnsureStringExtraSetting(wxT("SkinSelected"), skin, wxT("default"), true));
    EXPECT_EQ(wxT("default"), skin);
    RawDb db(path);
    const std::string me = std::to_string(app->GetIDApp());
    EXPECT_EQ((Rows{{"AutoSaveMillis", "5000", "0"}, {"Number as text", "12", "2"},
                    {"ShowDailyTips", "1", "0"}, {"SkinSelected", "default", "2"}}),
              db.Query("SELECT ESName, ESValue, ESFormat FROM TExtraSettings WHERE IDApp = " + me +
                       " ORDER BY ESName;"));

    // A text written over an integer key keeps the integer format.
    ASSERT_TRUE(app->SetStringExtraSetting(wxT("AutoSaveMillis"), wxT("fast")));
    EXPECT_FALSE(app->GetStringExtraSetting(wxT("AutoSaveMillis"), text));
    EXPECT_EQ(wxT("fast"), text);
    EXPECT_FALSE(app->EnsureIntExtraSetting(wxT("AutoSaveMillis"), number, 1));

    // Names and values with quotes and line breaks.
    const wxString odd = wxT("O'Neil's\n\"folder\"\t");
    ASSERT_TRUE(app->SetStringExtraSetting(odd, odd));
    ASSERT_TRUE(app->SetStringExtraSetting(odd, odd + odd));
    ASSERT_TRUE(app->GetStringExtraSetting(odd, text));
    EXPECT_EQ(odd + odd, text);

    // Writing the stored value again writes nothing: it even succeeds
    // while another program holds the file.
    ASSERT_TRUE(app->SetIntExtraSetting(wxT("PayPalCurrency"), 3));
    Manager()->SetBusyTimeout(50);
    ASSERT_TRUE(db.Exec("BEGIN EXCLUSIVE;"));
    EXPECT_TRUE(app->SetIntExtraSetting(wxT("PayPalCurrency"), 3));
    EXPECT_TRUE(app->SetBoolExtraSetting(wxT("ShowDailyTips"), true));
    EXPECT_FALSE(app->SetIntExtraSetting(wxT("PayPalCurrency"), 4));
    ASSERT_TRUE(db.Exec("ROLLBACK;"));
}

// Integer settings are 32-bit: the program keeps them in an int, so a stored
// text beyond that range must read as unreadable, never as a cut-down value.
TEST_F(StoreItems, IntegerExtraSettingsMustFitThirtyTwoBits) {
    CSettingsApplication* app = App();
    struct Case {
        const char* stored;
        bool readable;
        long value;
    } cases[] = {
        {"2147483647", true, 2147483647L},
        {"-2147483648", true, -2147483647L - 1},
        {"120000", true, 120000},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"4295087296", false, 0},  // 120000 + 2^32
        {"99999999999999", false, 0},
    };
    RawDb db(path);
    const std::string me = std::to_string(app->GetIDApp());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(db.Exec("DELETE FROM TExtraSettings WHERE ESName = 'Wide';"));
        ASSERT_TRUE(db.Exec("INSERT INTO TExtraSettings (IDApp, ESName, ESValue, ESFormat) VALUES (" + me +
                            ", 'Wide', '" + c.stored + "', 0);"));
        ASSERT_TRUE(app->LoadExtraSettings());
        long read = 7;
        EXPECT_EQ(c.readable, app->GetIntExtraSetting(wxT("Wide"), read));
        long ensured = 7;
        EXPECT_EQ(c.readable, app->EnsureIntExtraSetting(wxT("Wide"), ensured, 1));
        if (c.readable) {
            EXPECT_EQ(c.value, read);
            EXPECT_EQ(c.value, ensured);
        }
        // Nothing is repaired: the stored text stays as it was.
        EXPECT_EQ((Rows{{c.stored, "0"}}),
                  db.Query("SELECT ESValue, ESFormat FROM TExtraSettings WHERE ESName = 'Wide';"));
    }
}

TEST_F(StoreItems, ProgramsKeepTheirRowsAndExtraSettingsApart) {
    ASSERT_TRUE(App()->SetStringExtraSetting(wxT("LanguageSelected"), wxT("German")));
    const int firstId = App()->GetIDApp();
    RawDb db(path);
    ASSERT_TRUE(db.Exec("UPDATE TApplications SET UsesCommonServers = 0;"));
    Close();

    // A second program (with a quote in its name) shares the file.
    options.appName = wxT("O'Reilly Tool");
    ASSERT_TRUE(Open(true)) << LogText();
    EXPECT_NE(firstId, App()->GetIDApp());
    EXPECT_TRUE(App()->UsesCommonServers());
    wxString language;
    EXPECT_FALSE(App()->GetStringExtraSetting(wxT("LanguageSelected"), language));
    ASSERT_TRUE(App()->SetStringExtraSetting(wxT("LanguageSelected"), wxT("Spanish")));
    Close();

    // The first program finds its row by name, with the flags stored in it.
    options.appName = wxT("Test Program");
    ASSERT_TRUE(Open(true));
    EXPECT_EQ(firstId, App()->GetIDApp());
    EXPECT_FALSE(App()->UsesCommonServers());
    EXPECT_FALSE(Servers()->IsCommon());
    ASSERT_TRUE(App()->GetStringExtraSetting(wxT("LanguageSelected"), language));
    EXPECT_EQ(wxT("German"), language);
    EXPECT_EQ("2", db.Scalar("SELECT COUNT(*) FROM TApplications;"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell

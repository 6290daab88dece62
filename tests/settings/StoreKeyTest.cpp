// The registry of enciphered columns, the automatic password and the
// master password (asked, checked, refused and reset).
#include "StoreFixture.h"

#include "settings/DataBaseEncryptedFields.h"
#include "settings/GlobalSettingsItem.h"

namespace vostrell {
namespace test {
namespace {

using Strings = std::vector<std::string>;
using Rows = std::vector<Strings>;

TEST(StoreAutoPassword, TheClassicGeneratorWrittenOut) {
    // srand(1) then rand() gives 41, 18467, 6334, 26500, 19169 with the
    // classic generator; 33 + each modulo 93 are the first characters.
    wxString one = CDataBaseManager::AutoPasswordFromSeed(1);
    ASSERT_EQ(56u, one.length());
    EXPECT_EQ(wxT("JV+y,"), one.Left(5));
    EXPECT_EQ(one, CDataBaseManager::AutoPasswordFromSeed(1));
    for (unsigned seed : {0u, 2u, 1765432109u, 0xFFFFFFFFu}) {
        wxString password = CDataBaseManager::AutoPasswordFromSeed(seed);
        ASSERT_EQ(56u, password.length()) << seed;
        for (wxUniChar c : password) {
            EXPECT_GE(c.GetValue(), 33u);
            EXPECT_LE(c.GetValue(), 125u);
        }
        EXPECT_NE(one, password) << seed;
    }
    // Seed 0: the first number is 2531011 >> 16 = 38.
    EXPECT_EQ(wxT("G"), CDataBaseManager::AutoPasswordFromSeed(0).Left(1));
}

TEST(StoreAutoPassword, NoFieldCipherBeforeInit) {
    CDataBaseManager::DestroyInstance();
    wxString out;
    EXPECT_FALSE(CDataBaseManager::GetInstance()->EncryptValue(wxT("x"), out));
    EXPECT_FALSE(CDataBaseManager::GetInstance()->DecryptValue(wxT("x"), out));
    CDataBaseManager::DestroyInstance();
}

class StoreRegistry : public StoreTest {
protected:
    CDataBaseEncryptedFields* Registry() { return Manager()->GetEncryptedFields(); }
};

TEST_F(StoreRegistry, RegistrationOnlyEverAddsWhatIsMissing) {
    ASSERT_TRUE(Open(false));
    RawDb db(path);
    auto rows = [&db] {
        return db.Query("SELECT T.TableName, T.IdName, F.FieldName FROM TEncryptedTables AS T JOIN "
                        "TEncryptedFields AS F ON F.IDTable = T.IDEncTable WHERE T.TableName = 'TNotes' "
                        "ORDER BY F.IDEncField;");
    };
    wxArrayString fields;
    fields.Add(wxT("Token"));
    fields.Add(wxT("Key"));
    ASSERT_TRUE(Registry()->RegisterTable(wxT("TNotes"), wxT("IDNote"), fields));
    ASSERT_TRUE(Registry()->RegisterTable(wxT("TNotes"), wxT("OtherId"), fields));
    EXPECT_EQ((Rows{{"TNotes", "IDNote", "Key"}, {"TNotes", "IDNote", "Token"}}), rows());
    fields.Add(wxT("Extra"));
    fields.Add(wxT("token"));
    ASSERT_TRUE(Registry()->RegisterTable(wxT("TNotes"), wxT("IDNote"), fields));
    EXPECT_EQ((Rows{{"TNotes", "IDNote", "Key"}, {"TNotes", "IDNote", "Token"},
                    {"TNotes", "IDNote", "Extra"}, {"TNotes", "IDNote", "token"}}),
              rows());
    EXPECT_EQ("1", db.Scalar("SELECT COUNT(*) FROM TEncryptedTables WHERE TableName = 'TNotes';"));

    EncryptedTableInfoArray tables;
    ASSERT_TRUE(Registry()->GetEncryptedTables(tables));
    ASSERT_EQ(3u, tables.size());
    bool found = false;
    for (const EncryptedTableInfo& info : tables) {
        if (info.tableName != wxT("TNotes")) continue;
        found = true;
        EXPECT_EQ(wxT("IDNote"), info.idName);
        EXPECT_EQ(4u, info.fields.size());
    }
    EXPECT_TRUE(found);

    CEncryptedTables list;
    ASSERT_TRUE(list.Init());
    long id = 0;
    EXPECT_FALSE(list.GetTableID(wxT("TNever"), id));
    EXPECT_TRUE(Logged(wxT("CEncryptedTables::GetTableID -> Table don't found")));
    CEncryptedFields names;
    ASSERT_TRUE(names.Init());
    wxArrayString none;
    EXPECT_TRUE(names.GetEncFields(999, none));
    EXPECT_TRUE(none.empty());
}

// A file whose values are keyed by the master password "Secret Key1", as
// another program of the maker leaves it.
class StoreMasterPassword : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(Open(false));
        serverId = AddServer(wxT("shop"), wxT("alice"), wxT("s3cret"));
        ASSERT_GT(serverId, 0);
        CDataBaseTable* proxies = Proxies()->Table();
        proxies->SetStringValue(wxT("ProxyName"), wxT("office"));
        proxies->SetStringValue(wxT("ProxyUser"), wxT("carol"));
        proxies->SetStringValue(wxT("ProxyPass"), wxT("pr0xy"));
        proxies->SetIntegerValue(wxT("IDApp"), -1);
        ASSERT_TRUE(proxies->Insert());
        // Another program's enciphered table is registered too.
        RawDb db(path);
        ASSERT_TRUE(db.Exec("CREATE TABLE TNotes ( IDNote INTEGER PRIMARY KEY, Token TEXT, Title TEXT );"));
        wxString token;
        ASSERT_TRUE(Manager()->EncryptValue(wxT("tok"), token));
        ASSERT_TRUE(db.Exec("INSERT INTO TNotes VALUES (1, '" + Utf8(token) + "', 'kept'), (2, NULL, 'null');"));
        wxArrayString fields;
        fields.Add(wxT("Token"));
        ASSERT_TRUE(Manager()->GetEncryptedFields()->RegisterTable(wxT("TNotes"), wxT("IDNote"), fields));

        ASSERT_TRUE(Manager()->ReEncryptFields(kMaster));
        ASSERT_TRUE(Manager()->GetGlobalSettings()->SetIntegerGlobal(wxT("MagicNumber"), 42));
        CStringCipher fixed(CDataBaseManager::FixedKey());
        ASSERT_TRUE(Manager()->GetGlobalSettings()->SetStringGlobal(wxT("EncryptionKey"),
                                                                    fixed.Encrypt(kMaster)));
        ASSERT_TRUE(Manager()->GetGlobalSettings()->SetIntegerGlobal(wxT("UsesPassword"), 1));
        Close();
        RawDb check(path);
        storedUser = check.Scalar("SELECT ServerUser FROM TServers;");
        storedKey = check.Global("EncryptionKey");
    }
    const wxString kMaster = wxT("Secret Key1");
    long serverId = 0;
    std::string storedUser;
    std::string storedKey;
};

TEST_F(StoreMasterPassword, ThePasswordIsAskedAndChecked) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, wxString>> answers;
        bool opens;
        int asked;
    };
    const Case cases[] = {
        {"right password", {{wxID_OK, wxT("Secret Key1")}}, true, 1},
        {"empty, then right", {{wxID_OK, wxT("")}, {wxID_OK, wxT("Secret Key1")}}, true, 2},
        {"letter case differs", {{wxID_OK, wxT("secret key1")}, {wxID_OK, wxT("Secret Key1")}}, false, 1},
        {"cancel", {{wxID_CANCEL, wxT("")}}, false, 1},
        {"empty, then cancel", {{wxID_OK, wxT("")}, {wxID_CANCEL, wxT("")}}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt script;
        CDataBaseManager::SetMasterPasswordPrompt(&script);
        for (const auto& answer : c.answers) script.Answer(answer.first, answer.second);
        EXPECT_EQ(c.opens, Open(true)) << LogText();
        EXPECT_EQ(c.asked, script.asked);
        if (c.opens) {
            EXPECT_TRUE(script.errors.empty());
            EXPECT_EQ(wxT("alice"), ServerText(serverId, wxT("ServerUser")));
            EXPECT_EQ(wxT("s3cret"), ServerText(serverId, wxT("ServerPass")));
        } else {
            ASSERT_EQ(1u, script.errors.size());
            EXPECT_EQ(wxT("Application does not start without a password."), script.errors[0]);
            EXPECT_EQ(wxT("Tambrel Software"), script.captions[0]);
            EXPECT_TRUE(Logged(wxT("CDataBaseManager::Init -> Incorrect password")));
            EXPECT_FALSE(Manager()->IsInit());
        }
        Close();
        RawDb db(path);
        EXPECT_EQ(storedUser, db.Scalar("SELECT ServerUser FROM TServers;"));
        EXPECT_EQ("1", db.Global("UsesPassword"));
    }
    CDataBaseManager::SetMasterPasswordPrompt(nullptr);
    EXPECT_FALSE(Open(true));
    EXPECT_TRUE(Logged(wxT("User canceled Master Password dialog.")));
}

TEST_F(StoreMasterPassword, AResetWipesTheSecretsAndStartsWithANewAutomaticPassword) {
    prompt.Answer(wxID_RESET);
    ASSERT_TRUE(Open(true)) << LogText();
    EXPECT_TRUE(Logged(wxT("User choose to RESET the Master Password.")));
    EXPECT_TRUE(prompt.errors.empty());
    EXPECT_EQ(wxT(""), ServerText(serverId, wxT("ServerUser")));
    EXPECT_EQ(wxT(""), ServerText(serverId, wxT("ServerPass")));
    EXPECT_EQ(wxT("shop"), ServerText(serverId, wxT("ServerName")));
    {
        RawDb db(path);
        EXPECT_EQ((Rows{{"", ""}}), db.Query("SELECT ServerUser, ServerPass FROM TServers;"));
        EXPECT_EQ((Rows{{"office", "", ""}}), db.Query("SELECT ProxyName, ProxyUser, ProxyPass FROM TProxies;"));
        EXPECT_EQ((Rows{{"", "kept"}, {"<NULL>", "null"}}), db.Query("SELECT Token, Title FROM TNotes ORDER BY IDNote;"));
        EXPECT_EQ("0", db.Global("UsesPassword"));
        EXPECT_NE("42", db.Global("MagicNumber"));
        EXPECT_EQ(storedKey, db.Global("EncryptionKey"));
    }
    // New secrets are keyed by the new automatic password, which the next
    // start derives again without asking.
    const long id = AddServer(wxT("new"), wxT("dave"), wxT("n3w"));
    ASSERT_GT(id, 0);
    Close();
    prompt.asked = 0;
    ASSERT_TRUE(Open(true));
    EXPECT_EQ(0, prompt.asked);
    EXPECT_EQ(wxT("dave"), ServerText(id, wxT("ServerUser")));
    EXPECT_EQ(wxT("n3w"), ServerText(id, wxT("ServerPass")));
}

TEST_F(StoreMasterPassword, AResetThatCannotFinishChangesNothing) {
    RawDb other(path);
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE;"));  // another program is writing
    Manager()->SetBusyTimeout(100);
    prompt.Answer(wxID_RESET);
    EXPECT_FALSE(Open(true));
    EXPECT_TRUE(Logged(wxT("CDataBaseManager::Init -> Can't reset the master password")));
    ASSERT_EQ(1u, prompt.errors.size());
    EXPECT_TRUE(prompt.errors[0].StartsWith(wxT("The master password could not be reset.")));
    ASSERT_TRUE(other.Exec("ROLLBACK;"));
    EXPECT_EQ("1", other.Global("UsesPassword"));
    EXPECT_EQ("42", other.Global("MagicNumber"));
    EXPECT_EQ(storedUser, other.Scalar("SELECT ServerUser FROM TServers;"));

    // The master password still opens the file with every value intact.
    prompt.Answer(wxID_OK, kMaster);
    ASSERT_TRUE(Open(true)) << LogText();
    EXPECT_EQ(wxT("alice"), ServerText(serverId, wxT("ServerUser")));
}

class StoreKeyGlobals : public StoreTest {};

TEST_F(StoreKeyGlobals, MissingKeySettingsFailTheStart) {
    ASSERT_TRUE(Open(false));
    Close();
    {
        RawDb db(path);
        ASSERT_TRUE(db.Exec("DELETE FROM TGlobalSettings WHERE GlobalName = 'MagicNumber';"));
    }
    EXPECT_FALSE(Open(true));
    EXPECT_TRUE(Logged(wxT("CDataBaseManager::GenerateAutoPassword -> Can't get DB_SEED value")));
    EXPECT_TRUE(Logged(wxT("CDataBaseManager::Init -> Can't generate auto password")));
    Close();
    {
        RawDb db(path);
        ASSERT_TRUE(db.Exec("DELETE FROM TGlobalSettings WHERE GlobalName = 'UsesPassword';"));
    }
    EXPECT_FALSE(Open(true));
    EXPECT_TRUE(Logged(wxT("CDataBaseManager::Init -> Can't get password")));
    Close();
    // A seed of 0 is a seed like any other.
    {
        RawDb db(path);
        ASSERT_TRUE(db.Exec("INSERT INTO TGlobalSettings (GlobalEncrypt, GlobalName, GlobalValue, GlobalFormat) "
                            "VALUES (0, 'UsesPassword', '0', 0), (0, 'MagicNumber', '0', 0);"));
    }
    ASSERT_TRUE(Open(true));
    const long id = AddServer(wxT("zero"), wxT("z"), wxT("zz"));
    Close();
    ASSERT_TRUE(Open(true));
    EXPECT_EQ(wxT("zz"), ServerText(id, wxT("ServerPass")));
    RawDb db(path);
    CStringCipher zero(CDataBaseManager::AutoPasswordFromSeed(0));
    EXPECT_EQ(wxT("zz"), zero.Decrypt(wxString::FromUTF8(
                             db.Scalar("SELECT ServerPass FROM TServers WHERE ServerName = 'zero';").c_str())));
}

}  // namespace
}  // namespace test
}  // namespace vostrell

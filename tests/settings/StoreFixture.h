// Fixtures of the settings store tests: a side connection to arrange and
// inspect files, a master password prompt that answers from a script, two
// small shared items over TServers and TProxies (with their enciphered
// columns) and a framework that creates them.
#pragma once

#include "foundation/Platform.h"
#include "foundation/StringCipher.h"
#include "foundation/Trace.h"
#include "settings/DataBaseManager.h"
#include "settings/FrameworkBase.h"
#include "settings/MasterPasswordPrompt.h"
#include "settings/SettingsApplication.h"
#include "settings/SettingsSchema.h"
#include "settings/SharedItem.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/defs.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <unistd.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vostrell {
namespace test {

// A private folder for settings files. On a memory file system when there
// is one: every committed write of SQLite waits for the disk otherwise, and
// these tests write many small transactions.
class StoreDir {
public:
    StoreDir() {
        static int counter = 0;
        if (wxDirExists(wxT("/dev/shm")))
            m_path = wxString::Format(wxT("/dev/shm/vostrell-store-%d-%d"), (int)getpid(), counter++);
        if (m_path.empty() || !wxFileName::Mkdir(m_path, 0700, wxPATH_MKDIR_FULL)) {
            m_fallback.reset(new TempDir);
            m_path = m_fallback->Path();
        }
    }
    ~StoreDir() {
        if (!m_fallback) wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
    }
    StoreDir(const StoreDir&) = delete;
    StoreDir& operator=(const StoreDir&) = delete;
    const wxString& Path() const { return m_path; }
    wxString File(const wxString& relative) const { return m_path + wxT("/") + relative; }

private:
    wxString m_path;
    std::unique_ptr<TempDir> m_fallback;
};

// A second connection to the settings file, as another program would hold.
class RawDb {
public:
    explicit RawDb(const wxString& path) {
        if (sqlite3_open_v2(path.utf8_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.utf8_str().data();
    }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Exec(const std::string& sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            m_lastError = error ? error : "";
            sqlite3_free(error);
        }
        return rc == SQLITE_OK;
    }
    // Every row, NULL as "<NULL>".
    std::vector<std::vector<std::string>> Query(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "<NULL>");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        return rows;
    }
    // The first column of the first row, "<none>" when there is no row.
    std::string Scalar(const std::string& sql) {
        auto rows = Query(sql);
        return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
    }
    std::string Global(const std::string& name) {
        return Scalar("SELECT GlobalValue FROM TGlobalSettings WHERE GlobalName = '" + name + "';");
    }
    std::vector<std::string> Tables() {
        std::vector<std::string> names;
        for (auto& row : Query("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                               "name NOT LIKE 'sqlite_%' ORDER BY name;"))
            names.push_back(row[0]);
        return names;
    }
    std::vector<std::string> Columns(const std::string& table) {
        std::vector<std::string> names;
        for (auto& row : Query("PRAGMA table_info(" + table + ");")) names.push_back(row[1]);
        return names;
    }
    const std::string& LastError() const { return m_lastError; }
    sqlite3* Handle() { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::string m_lastError;
};

// Answers the master password questions from a script; an empty script
// cancels.
class ScriptedPrompt : public IMasterPasswordPrompt {
public:
    void Answer(int button, const wxString& password = wxString()) {
        m_answers.emplace_back(button, password);
    }
    int AskMasterPassword(wxString& password) override {
        ++asked;
        if (m_answers.empty()) return wxID_CANCEL;
        auto answer = m_answers.front();
        m_answers.pop_front();
        password = answer.second;
        return answer.first;
    }
    void ShowError(const wxString& caption, const wxString& text) override {
        captions.push_back(caption);
        errors.push_back(text);
    }
    int asked = 0;
    std::vector<wxString> captions;
    std::vector<wxString> errors;

private:
    std::deque<std::pair<int, wxString>> m_answers;
};

// A shared item over one table with enciphered user and password columns,
// standing for the program's server and proxy items.
class CredentialItem : public CSharedItem {
public:
    CredentialItem(const wxString& table, const wxString& key, const FieldDefinitionArray& fields,
                   const wchar_t* create)
        : m_table(table), m_key(key), m_fields(fields), m_create(create) {}
    ~CredentialItem() override { Free(); }

    bool InitItem(const wxString& name, bool common) {
        return CSharedItem::Init(name, m_table, m_key, wxT("IDApp"), common) && InitDBInfo();
    }
    int loads = 0;

    CDataBaseTable* Table() { return GetMainTable(); }

protected:
    bool _CreateTables() override { return CreateItemTable(m_fields, m_create, m_table, m_key); }
    bool FromTableToMem() override {
        ++loads;
        return true;
    }

private:
    wxString m_table;
    wxString m_key;
    FieldDefinitionArray m_fields;
    const wchar_t* m_create;
};

inline FieldDefinitionArray ServerFields() {
    return {{wxT("IDServer"), BBDDTYPE_INTEGER},    {wxT("IDApp"), BBDDTYPE_INTEGER},
            {wxT("ServerName"), BBDDTYPE_TEXT},     {wxT("Url"), BBDDTYPE_TEXT},
            {wxT("ServerUser"), BBDDTYPE_TEXT, true}, {wxT("ServerPass"), BBDDTYPE_TEXT, true},
            {wxT("Protocol"), BBDDTYPE_INTEGER},    {wxT("localDir"), BBDDTYPE_TEXT},
            {wxT("remoteDir"), BBDDTYPE_TEXT},      {wxT("port"), BBDDTYPE_INTEGER},
            {wxT("connections"), BBDDTYPE_INTEGER}, {wxT("comment"), BBDDTYPE_TEXT},
            {wxT("IDProxy"), BBDDTYPE_INTEGER},     {wxT("PassiveMode"), BBDDTYPE_INTEGER}};
}

inline FieldDefinitionArray ProxyFields() {
    return {{wxT("IDProxy"), BBDDTYPE_INTEGER},     {wxT("IDApp"), BBDDTYPE_INTEGER},
            {wxT("ProxyName"), BBDDTYPE_TEXT},      {wxT("ProxyUrl"), BBDDTYPE_TEXT},
            {wxT("ProxyUser"), BBDDTYPE_TEXT, true}, {wxT("ProxyPass"), BBDDTYPE_TEXT, true},
            {wxT("ProxyPort"), BBDDTYPE_INTEGER}};
}

// What a test wants of the framework the manager's callback builds.
struct FrameworkOptions {
    wxString appName = wxT("Test Program");
    bool failUpgradeHook = false;
    int upgradeHookCalls = 0;
};

class TestApplication : public CSettingsApplication {
public:
    explicit TestApplication(FrameworkOptions* options) : m_options(options) {}
    bool UpgradeApplication(const wxString& from, const wxString& to) override {
        ++m_options->upgradeHookCalls;
        return !m_options->failUpgradeHook;
    }

private:
    FrameworkOptions* m_options;
};

class TestFramework : public CFrameworkBase {
public:
    explicit TestFramework(FrameworkOptions* options) : m_options(options) {}
    ~TestFramework() override { Release(); }

    bool CreateApplication() override {
        DeleteApplication();
        m_application = new TestApplication(m_options);
        return m_application->Init(wxT("TestApplication"), m_options->appName);
    }
    bool CreateSettingsItems() override {
        DeleteSettingsItems();
        auto proxies = std::make_unique<CredentialItem>(schema::kTableProxies, wxT("IDProxy"),
                                                        ProxyFields(), schema::kCreateProxies);
        if (!proxies->InitItem(wxT("TestProxies"), m_application->UsesCommonProxies()) ||
            !AddSettingsItem(wxT("TestProxies"), proxies.get()))
            return false;
        proxies.release();
        auto servers = std::make_unique<CredentialItem>(schema::kTableServers, wxT("IDServer"),
                                                        ServerFields(), schema::kCreateServers);
        if (!servers->InitItem(wxT("TestServers"), m_application->UsesCommonServers()) ||
            !AddSettingsItem(wxT("TestServers"), servers.get())) {
            DeleteSettingsItems();
            return false;
        }
        servers.release();
        return true;
    }
    void DeleteApplication() override {
        delete m_application;
        m_application = nullptr;
    }
    void DeleteSettingsItems() override {
        for (auto& entry : m_items) delete entry.second;
        m_items.clear();
    }

private:
    FrameworkOptions* m_options;
};

inline bool CreateTestFramework(CFrameworkBase** framework, void* data) {
    auto created = std::make_unique<TestFramework>(static_cast<FrameworkOptions*>(data));
    if (!created->Init()) return false;
    *framework = created.release();
    return true;
}

// A fresh settings file in a private folder, the trace log recorded, and a
// scripted prompt installed.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetKeyStateProvider([] { return platform::KeyState{}; });
        m_log.reset(new ScopedRecordingLog);
        TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString());
        CDataBaseManager::SetMasterPasswordPrompt(&prompt);
        path = dir.File(schema::kDatabaseFileName);
    }
    void TearDown() override {
        CDataBaseManager::DestroyInstance();
        CDataBaseManager::SetMasterPasswordPrompt(nullptr);
        TraceSystem::GetInstance()->Stop();
        m_log.reset();
        platform::SetKeyStateProvider({});
    }

    static CDataBaseManager* Manager() { return CDataBaseManager::GetInstance(); }
    bool Open() { return Open(wxFileExists(path)); }
    bool Open(bool existed) {
        ClearLog();
        return Manager()->Init(wxFileName(path), &CreateTestFramework, &options, existed);
    }
    void Close() { CDataBaseManager::DestroyInstance(); }

    CredentialItem* Servers() {
        return static_cast<CredentialItem*>(Manager()->GetItem(wxT("TestServers")));
    }
    CredentialItem* Proxies() {
        return static_cast<CredentialItem*>(Manager()->GetItem(wxT("TestProxies")));
    }
    CSettingsApplication* App() { return Manager()->GetApplication(); }

    // Inserts a server through the item (so its user and password are
    // enciphered with the field key); returns its id.
    long AddServer(const wxString& name, const wxString& user, const wxString& pass,
                   const wxString& comment = wxString()) {
        CDataBaseTable* table = Servers()->Table();
        table->SetStringValue(wxT("ServerName"), name);
        table->SetStringValue(wxT("Url"), wxT("ftp.example.com"));
        table->SetStringValue(wxT("ServerUser"), user);
        table->SetStringValue(wxT("ServerPass"), pass);
        table->SetStringValue(wxT("comment"), comment);
        table->SetIntegerValue(wxT("IDApp"), Servers()->GetRowAppId());
        table->SetIntegerValue(wxT("IDProxy"), -1);
        table->SetIntegerValue(wxT("port"), 21);
        if (!table->Insert()) return -1;
        return Manager()->GetLastInsertRowId();
    }
    // A text column of a server as the item reads it.
    wxString ServerText(long id, const wxString& column) {
        Servers()->GetTable(wxString(), wxString());
        CDataBaseRegister* row = nullptr;
        wxString value = wxT("<missing>");
        if (Servers()->Table()->GetRegister(id, row)) row->GetStringValue(column, value);
        return value;
    }

    void ClearLog() {
        wxLog::FlushActive();
        m_log->Log().Clear();
    }
    bool Logged(const wxString& fragment) {
        wxLog::FlushActive();
        return m_log->Log().Contains(fragment);
    }
    std::string LogText() {
        wxLog::FlushActive();
        std::string all;
        for (const wxString& line : m_log->Log().Texts()) all += line.utf8_str().data() + std::string("\n");
        return all;
    }

    StoreDir dir;
    wxString path;
    ScriptedPrompt prompt;
    FrameworkOptions options;

private:
    std::unique_ptr<ScopedRecordingLog> m_log;
};

inline std::string Utf8(const wxString& text) { return text.utf8_str().data(); }

}  // namespace test
}  // namespace vostrell

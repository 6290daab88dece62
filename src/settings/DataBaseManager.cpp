#include "settings/DataBaseManager.h"

#include "foundation/Platform.h"
#include "foundation/StringCipher.h"
#include "settings/DataBaseEncryptedFields.h"
#include "settings/FrameworkBase.h"
#include "settings/GlobalSettingsItem.h"
#include "settings/MasterPasswordPrompt.h"
#include "settings/SettingsApplication.h"
#include "settings/SettingsSchema.h"
#include "settings/SettingsTrace.h"
#include "settings/Upgraders.h"

#include <sqlite3.h>

#include <wx/datetime.h>
#include <wx/defs.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <ctime>
#include <vector>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\src\\DataBaseManager";

CDataBaseManager* g_instance = nullptr;
IMasterPasswordPrompt* g_prompt = nullptr;

// The caption of the start-up messages; a name, not translated.
const wchar_t* const kMessageCaption = L"Tambrel Software";

// The number of a version part: its leading digits, 0 when it has none.
long VersionNumber(const wxString& part) {
    long value = 0;
    for (wxUniChar c : part) {
        if (c < wxT('0') || c > wxT('9')) break;
        value = value * 10 + (c.GetValue() - wxT('0'));
    }
    return value;
}

bool HasDigit(const wxString& text) {
    for (wxUniChar c : text)
        if (c >= wxT('0') && c <= wxT('9')) return true;
    return false;
}

}  // namespace

// The rows of one registered table, collected during the selection and
// written back afterwards, so no row is updated while SQLite walks them.
struct CDataBaseManager::ReEncryptWork {
    struct Row {
        long id = 0;
        std::vector<std::pair<wxString, wxString>> values;  // column, new stored text
    };
    const CStringCipher* current = nullptr;
    CStringCipher* target = nullptr;
    std::vector<Row> rows;
    bool failed = false;
};

CDataBaseManager::CDataBaseManager() = default;

CDataBaseManager* CDataBaseManager::GetInstance() {
    if (!g_instance) g_instance = new CDataBaseManager;
    return g_instance;
}

void CDataBaseManager::DestroyInstance() { delete g_instance; }

bool CDataBaseManager::HasInstance() { return g_instance != nullptr; }

CDataBaseManager::~CDataBaseManager() {
    Close();
    if (g_instance == this) g_instance = nullptr;
}

void CDataBaseManager::SetMasterPasswordPrompt(IMasterPasswordPrompt* prompt) { g_prompt = prompt; }

IMasterPasswordPrompt* CDataBaseManager::GetMasterPasswordPrompt() { return g_prompt; }

const wxString& CDataBaseManager::FixedKey() {
    static const wxString key = wxT(
        "i3FSJb2w7vQZXdtbBtS4v8U3SItlSkcI51GxlBNgor028bXiigQa9aphjEhr9E1BJi9Ih0pgUioougwKIunq2xmHRN"
        "0WwJnuGTX");
    return key;
}

void CDataBaseManager::SetBusyTimeout(int milliseconds) {
    m_busyTimeout = milliseconds < 0 ? 0 : milliseconds;
    if (m_db) sqlite3_busy_timeout(m_db, m_busyTimeout);
}

// ---------------------------------------------------------------------------
// Opening and closing

void CDataBaseManager::ReleaseAll() {
    delete m_framework;
    m_framework = nullptr;
    m_creating = nullptr;
    delete m_globals;
    m_globals = nullptr;
    delete m_fieldCipher;
    m_fieldCipher = nullptr;
    delete m_encryptedFields;
    m_encryptedFields = nullptr;
    delete m_upgrader;
    m_upgrader = nullptr;
    delete m_work;
    m_work = nullptr;
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    m_transactions = 0;
    m_init = false;
}

void CDataBaseManager::Close() {
    if (!m_init) return;
    ReleaseAll();
}

bool CDataBaseManager::Init(const wxFileName& file, FrameworkCallback callback, void* data,
                            bool fileExisted) {
    VTRACE_SCOPE(kSource, L"CDataBaseManager::Init");
    bool retryFresh = false;
    bool ok = InitOnce(file, callback, data, fileExisted, retryFresh);
    if (!ok && retryFresh) ok = InitOnce(file, callback, data, false, retryFresh);
    STRACE_RETURN(ok);
}

bool CDataBaseManager::InitOnce(const wxFileName& file, FrameworkCallback callback, void* data,
                                bool fileExisted, bool& retryFresh) {
    retryFresh = false;
    Close();
    auto fail = [this](const wxString& line) {
        ReleaseAll();
        VTRACE_LOG(kSource, L"CDataBaseManager::Init", TS_ERROR, line);
        return false;
    };
    if (!callback) {
        VTRACE_LOG(kSource, L"CDataBaseManager::Init", TS_ERROR,
                   wxT("CDataBaseManager::Init -> Null Callback"));
        return false;
    }

    m_filePath = file.GetFullPath();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_filePath.utf8_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        VTRACE_LOG(kSource, L"CDataBaseManager::Init", TS_ERROR,
                   wxT("CDataBaseManager::Init -> Can't open database: ") + m_filePath);
        return false;
    }
    m_db = db;
    // Other programs of the maker use the same file: wait for their locks
    // instead of failing at once.
    sqlite3_busy_timeout(m_db, m_busyTimeout);
    m_init = true;
    m_transactions = 0;

    m_encryptedFields = new CDataBaseEncryptedFields;
    if (!m_encryptedFields->Init())
        return fail(wxT("CDataBaseManager::Init -> Can't init CDataBaseEncryptedFields"));

    m_globals = new CGlobalSettingsItem;
    if (!m_globals->Init(schema::kGlobalSettingsItemName))
        return fail(wxT("CDataBaseManager::Init -> Can't init CGlobalSettingsItem"));

    const wxString current = schema::kCurrentDatabaseVersion;
    if (fileExisted) {
        wxString version;
        if (!m_globals->GetStringGlobal(schema::kGlobalDataBaseVersion, version)) {
            // A file without a readable version is kept aside, never deleted:
            // the owner's servers and passwords may still be in it.
            ReleaseAll();
            VTRACE_LOG(kSource, L"CDataBaseManager::Init", TS_ERROR,
                       wxT("CDataBaseManager::Init -> Can't get database version"));
            wxString backup;
            if (!BackupDamagedFile(m_filePath, backup)) {
                VTRACE_LOG(kSource, L"CDataBaseManager::Init", TS_ERROR,
                           wxT("CDataBaseManager::Init -> Can't keep a copy of the damaged database: ") +
                               m_filePath);
                return false;
            }
            VTRACE_LOG(kSource, L"CDataBaseManager::Init", TS_WARNING,
                       wxT("CDataBaseManager::Init -> The damaged database was kept as: ") + backup);
            retryFresh = true;
            return false;
        }
        if (HaveToUpgrade(current, version)) {
            m_upgrader = new CCurrentUpgrader;
            m_upgrader->Init(version, current);
            if (!m_upgrader->Upgrade())
                return fail(wxT("CDataBaseManager::Init -> Can't Upgrade database"));
        }
    } else {
        m_globals->SetStringGlobal(schema::kGlobalDataBaseVersion, current);
    }

    wxString fieldKey;
    if (!SettleFieldKey(fileExisted, fieldKey)) {
        ReleaseAll();
        return false;
    }
    SetFieldCipher(fieldKey);
    m_transactions = 0;

    bool created = callback(&m_framework, data);
    m_creating = nullptr;
    if (!created) return fail(wxT("CDataBaseManager::Init -> callback return error"));

    SettleTemporaryDirectory(fileExisted);

    if (m_upgrader) {
        if (!m_upgrader->PostUpgrade())
            return fail(wxT("CDataBaseManager::Init -> Can't Post Upgrade"));
        delete m_upgrader;
        m_upgrader = nullptr;
        m_globals->SetStringGlobal(schema::kGlobalDataBaseVersion, current);
    }
    return true;
}

bool CDataBaseManager::BackupDamagedFile(const wxString& path, wxString& backupPath) {
    const wxString stamp = wxDateTime::Now().Format(wxT("%Y%m%d-%H%M%S"));
    wxString candidate = path + wxT(".") + stamp + wxT(".bak");
    for (int n = 2; wxFileExists(candidate); ++n)
        candidate = path + wxT(".") + stamp + wxString::Format(wxT("-%d.bak"), n);
    if (wxFileExists(path) && !wxRenameFile(path, candidate, false)) return false;
    // A journal left beside the file belongs to the old content: it must go
    // with it, or SQLite would play it back into the new file.
    for (const wxChar* suffix : {wxT("-journal"), wxT("-wal"), wxT("-shm")}) {
        if (wxFileExists(path + suffix)) wxRenameFile(path + suffix, candidate + suffix, false);
    }
    backupPath = candidate;
    return true;
}

void CDataBaseManager::SettleTemporaryDirectory(bool fileExisted) {
    auto fallback = []() {
        wxString dir = platform::TempDir();
        if (!dir.empty() && !dir.EndsWith(wxT("/"))) dir += wxT("/");
        return dir;
    };
    if (fileExisted) {
        wxString dir;
        if (!m_globals->GetStringGlobal(schema::kGlobalTemporaryDirectory, dir)) dir.clear();
        if (!dir.empty() && wxDirExists(dir)) return;
        // The folder was removed: make it again (one level, private), else
        // use this user's own temporary folder.
        if (dir.empty() || !wxFileName::Mkdir(dir, 0700)) dir = fallback();
        m_globals->SetStringGlobal(schema::kGlobalTemporaryDirectory, dir);
    } else {
        m_globals->SetStringGlobal(schema::kGlobalTemporaryDirectory, fallback());
    }
}

// ---------------------------------------------------------------------------
// The field key

bool CDataBaseManager::SettleFieldKey(bool fileExisted, wxString& fieldKey) {
    const wchar_t* const name = L"CDataBaseManager::Init";
    if (!fileExisted) {
        if (!GenerateAutoPassword(false, fieldKey)) {
            VTRACE_LOG(kSource, name, TS_ERROR,
                       wxT("CDataBaseManager::Init -> Can't generate auto password"));
            return false;
        }
        m_globals->SetIntegerGlobal(schema::kGlobalUsesPassword, 0);
        return true;
    }

    long usesPassword = 0;
    if (!m_globals->GetIntegerGlobal(schema::kGlobalUsesPassword, usesPassword)) {
        VTRACE_LOG(kSource, name, TS_ERROR, wxT("CDataBaseManager::Init -> Can't get password"));
        return false;
    }
    if (usesPassword == 0) {
        if (!GenerateAutoPassword(true, fieldKey)) {
            VTRACE_LOG(kSource, name, TS_ERROR,
                       wxT("CDataBaseManager::Init -> Can't generate auto password"));
            return false;
        }
        return true;
    }

    for (;;) {
        wxString typed;
        int answer = GetPasswordFromUser(typed);
        if (answer == wxID_OK && typed.empty()) continue;
        if (answer == wxID_RESET) return ResetMasterPassword(fieldKey);
        if (answer == wxID_OK) {
            wxString stored;
            if (!m_globals->GetStringGlobal(schema::kGlobalEncryptionKey, stored)) stored.clear();
            CStringCipher fixed(FixedKey());
            if (fixed.Decrypt(stored) == typed) {
                fieldKey = typed;
                return true;
            }
        }
        break;
    }
    const wxString text = _("Application does not start without a password.");
    if (g_prompt)
        g_prompt->ShowError(kMessageCaption, text);
    else
        platform::ShowErrorBox(kMessageCaption, text);
    VTRACE_LOG(kSource, name, TS_ERROR, wxT("CDataBaseManager::Init -> Incorrect password"));
    return false;
}

bool CDataBaseManager::ResetMasterPassword(wxString& fieldKey) {
    const wchar_t* const name = L"CDataBaseManager::Init";
    // Wiping the enciphered values, clearing "UsesPassword" and making the
    // new seed happen together or not at all: a reset that stops half way
    // must leave the master password and the values as they were.
    bool ok = BeginTransaction();
    bool reencrypted = ok && ReEncryptFields(wxString());
    bool generated = reencrypted && GenerateAutoPassword(false, fieldKey);
    if (generated) ok = CommitTransaction();
    if (generated && ok) return true;

    if (InTransaction()) RollbackTransaction();
    m_globals->LoadGlobals();
    delete m_fieldCipher;
    m_fieldCipher = nullptr;
    fieldKey.clear();
    if (reencrypted && !generated)
        VTRACE_LOG(kSource, name, TS_ERROR,
                   wxT("CDataBaseManager::Init -> Can't generate auto password"));
    const wxString text =
        _("The master password could not be reset. Your stored passwords and the master password "
          "are unchanged; please try again.");
    if (g_prompt)
        g_prompt->ShowError(kMessageCaption, text);
    else
        platform::ShowErrorBox(kMessageCaption, text);
    VTRACE_LOG(kSource, name, TS_ERROR,
               wxT("CDataBaseManager::Init -> Can't reset the master password"));
    return false;
}

int CDataBaseManager::GetPasswordFromUser(wxString& password) {
    int answer = wxID_CANCEL;
    if (g_prompt) answer = g_prompt->AskMasterPassword(password);
    const wchar_t* const name = L"CDataBaseManager::GetPasswordFromUser";
    if (answer == wxID_OK) {
        VTRACE_LOG(kSource, name, TS_MESSAGE, wxT("User entered a Master Password."));
        return wxID_OK;
    }
    if (answer == wxID_RESET) {
        VTRACE_LOG(kSource, name, TS_MESSAGE, wxT("User choose to RESET the Master Password."));
        return wxID_RESET;
    }
    VTRACE_LOG(kSource, name, TS_MESSAGE, wxT("User canceled Master Password dialog."));
    return wxID_CANCEL;
}

wxString CDataBaseManager::AutoPasswordFromSeed(unsigned int seed) {
    // The C run time's classic generator, written out so that every
    // platform derives the same password from the same seed.
    uint32_t state = seed;
    wxString password;
    for (int i = 0; i < 56; ++i) {
        state = state * 214013u + 2531011u;
        unsigned int number = (state >> 16) & 0x7FFFu;
        password << wxUniChar(33 + number % 93);
    }
    return password;
}

bool CDataBaseManager::GenerateAutoPassword(bool useStoredSeed, wxString& password) {
    const wchar_t* const name = L"CDataBaseManager::GenerateAutoPassword";
    if (!m_globals) {
        VTRACE_LOG(kSource, name, TS_ERROR,
                   wxT("CDataBaseManager::GenerateAutoPassword -> cannot get access to the global settings"));
        return false;
    }
    uint32_t seed;
    if (useStoredSeed) {
        long stored = 0;
        if (!m_globals->GetIntegerGlobal(schema::kGlobalMagicNumber, stored)) {
            VTRACE_LOG(kSource, name, TS_ERROR,
                       wxT("CDataBaseManager::GenerateAutoPassword -> Can't get DB_SEED value"));
            return false;
        }
        seed = static_cast<uint32_t>(stored);
    } else {
        seed = static_cast<uint32_t>(static_cast<unsigned long long>(std::time(nullptr)));
        if (!m_globals->SetIntegerGlobal(schema::kGlobalMagicNumber, static_cast<int>(seed))) {
            VTRACE_LOG(kSource, name, TS_ERROR,
                       wxT("CDataBaseManager::GenerateAutoPassword -> Can't set DB_SEED value"));
            return false;
        }
    }
    m_seed = static_cast<int>(seed);
    password = AutoPasswordFromSeed(seed);
    return true;
}

void CDataBaseManager::SetFieldCipher(const wxString& key) {
    delete m_fieldCipher;
    m_fieldCipher = new CStringCipher(key);
}

bool CDataBaseManager::EncryptValue(const wxString& plain, wxString& enciphered) {
    if (!m_fieldCipher) return false;
    wxString stored;
    wxString error;
    if (!m_fieldCipher->Encrypt(plain, stored, &error)) {
        VTRACE_LOG(kSource, L"CDataBaseManager::EncryptValue", TS_ERROR,
                   wxT("CDataBaseManager::EncryptValue -> ") + error);
        return false;
    }
    enciphered = stored;
    return true;
}

bool CDataBaseManager::DecryptValue(const wxString& stored, wxString& plain) {
    if (!m_fieldCipher) return false;
    plain = m_fieldCipher->Decrypt(stored);
    return true;
}

bool CDataBaseManager::ReEncryptFields(const wxString& newKey) {
    if (!m_init || !m_encryptedFields) return false;
    EncryptedTableInfoArray tables;
    if (!m_encryptedFields->GetEncryptedTables(tables)) return false;
    m_newKey = newKey;

    // Without a field cipher nothing can be read; a reset to the empty key
    // reads every value as empty, which is what a reset means.
    std::unique_ptr<CStringCipher> emptyCipher;
    const CStringCipher* current = m_fieldCipher;
    if (!current && newKey.empty()) {
        emptyCipher.reset(new CStringCipher(wxString()));
        current = emptyCipher.get();
    }
    std::unique_ptr<CStringCipher> target(new CStringCipher(newKey));

    bool own = false;
    if (!InTransaction()) {
        if (!BeginTransaction()) return false;
        own = true;
    }
    auto abort = [this, own]() {
        delete m_work;
        m_work = nullptr;
        if (own && InTransaction()) RollbackTransaction();
        return false;
    };

    for (const EncryptedTableInfo& table : tables) {
        if (table.fields.empty()) continue;
        m_workTable = table.tableName;
        m_workIdName = table.idName;
        wxString columns;
        for (const wxString& field : table.fields) columns << QuoteSqlIdentifier(field) << wxT(", ");
        columns << QuoteSqlIdentifier(table.idName);
        delete m_work;
        m_work = new ReEncryptWork;
        m_work->current = current;
        m_work->target = target.get();
        wxString select = wxString::Format(wxT("SELECT %s FROM %s;"), columns,
                                           QuoteSqlIdentifier(table.tableName));
        if (!ExecuteQuery(select, &CDataBaseManager::ReEncryptRow, this, false) || m_work->failed)
            return abort();
        for (const ReEncryptWork::Row& row : m_work->rows) {
            if (row.values.empty()) continue;
            wxString sets = wxT("SET ");
            for (size_t i = 0; i < row.values.size(); ++i) {
                if (i) sets << wxT(", ");
                sets << QuoteSqlIdentifier(row.values[i].first) << wxT(" = ")
                     << QuoteSqlText(row.values[i].second);
            }
            wxString update = wxString::Format(wxT("UPDATE %s %s WHERE %s = %ld;"),
                                               QuoteSqlIdentifier(m_workTable), sets,
                                               QuoteSqlIdentifier(m_workIdName), row.id);
            if (!ExecuteQuery(update, nullptr, nullptr, false)) return abort();
        }
    }
    delete m_work;
    m_work = nullptr;

    if (!m_globals || !m_globals->SetIntegerGlobal(schema::kGlobalUsesPassword, 0)) return abort();
    if (own && !CommitTransaction()) return abort();
    delete m_fieldCipher;
    m_fieldCipher = target.release();
    return true;
}

int CDataBaseManager::ReEncryptRow(void* data, int columns, char** values, char** names) {
    CDataBaseManager* manager = static_cast<CDataBaseManager*>(data);
    if (!manager || !manager->m_init || !manager->m_work) return -1;
    ReEncryptWork& work = *manager->m_work;
    ReEncryptWork::Row row;
    bool haveId = false;
    for (int i = 0; i < columns; ++i) {
        wxString name = wxString::FromUTF8(names[i] ? names[i] : "");
        if (name == manager->m_workIdName) {
            haveId = values[i] && ParseSqlLong(wxString::FromUTF8(values[i]), row.id);
            continue;
        }
        // A NULL holds no secret; it stays NULL.
        if (!values[i]) continue;
        if (!work.current) return 0;  // nothing can be read: the row stays as it is
        wxString plain = work.current->Decrypt(wxString::FromUTF8(values[i]));
        wxString stored;
        if (!work.target->Encrypt(plain, stored, nullptr)) {
            work.failed = true;
            return 1;
        }
        row.values.emplace_back(name, stored);
    }
    if (!haveId) {
        work.failed = true;
        return 1;
    }
    work.rows.push_back(row);
    return 0;
}

// ---------------------------------------------------------------------------
// Items

CSettingsApplication* CDataBaseManager::GetApplication() {
    if (!m_init) {
        VTRACE_LOG(kSource, L"CDataBaseManager::GetApplication", TS_ERROR,
                   wxT("CDataBaseManager::GetApplication -> The object is not init"));
        return nullptr;
    }
    CFrameworkBase* framework = m_framework ? m_framework : m_creating;
    if (!framework) return nullptr;
    return framework->GetApplication();
}

CSettingsItem* CDataBaseManager::GetItem(const wxString& name) {
    CFrameworkBase* framework = m_framework ? m_framework : m_creating;
    if (!framework) {
        VTRACE_LOG(kSource, L"CDataBaseManager::GetItem", TS_ERROR,
                   wxT("CDataBaseManager::GetItem -> FrameWork is null"));
        return nullptr;
    }
    return framework->GetSettingsItem(name);
}

void CDataBaseManager::ReloadItems() {
    if (m_globals && m_globals->IsInit()) m_globals->LoadGlobals();
    if (m_framework) m_framework->ReloadItems();
}

long CDataBaseManager::GetLastInsertRowId() {
    return m_db ? static_cast<long>(sqlite3_last_insert_rowid(m_db)) : 0;
}

// ---------------------------------------------------------------------------
// Statements and transactions

bool CDataBaseManager::ExecuteQuery(const wxString& statement, SqlRowCallback callback, void* data,
                                    bool useTransaction) {
    VTRACE_SCOPE(kSource, L"CDataBaseManager::ExecuteQuery");
    if (!m_init) STRACE_FAIL(wxT("CDataBaseManager::ExecuteQuery -> The object is not init"));
    // Inside an open transaction the statement simply joins it.
    bool own = useTransaction && !InTransaction() && BeginTransaction();
    wxString text = NormalizeStatementBlanks(statement);
    if (!_doExecuteQuery(text.utf8_str(), callback, data)) {
        if (own) RollbackTransaction();
        STRACE_FAIL(wxT("CDataBaseManager::ExecuteQuery -> Fail _doExecuteQuery"));
    }
    if (own && !CommitTransaction()) {
        // Never leave the own transaction open behind the caller's back.
        if (InTransaction()) RollbackTransaction();
        STRACE_RETURN(false);
    }
    STRACE_RETURN(true);
}

bool CDataBaseManager::_doExecuteQuery(const char* utf8Statement, SqlRowCallback callback,
                                       void* data) {
    VTRACE_SCOPE(kSource, L"CDataBaseManager::_doExecuteQuery");
    if (!m_db) STRACE_RETURN(false);
    char* error = nullptr;
    int rc = sqlite3_exec(m_db, utf8Statement, callback, data, &error);
    if (rc != SQLITE_OK) {
        sqlite3_free(error);
        VTRACE_WRITE(TS_ERROR,
                     wxString::Format(wxT("Query fail: %s"), wxString::FromUTF8(utf8Statement)));
        VTRACE_WRITE(TS_ERROR, wxString::Format(wxT("Query error: %d"), rc));
        STRACE_RETURN(false);
    }
    STRACE_RETURN(true);
}

bool CDataBaseManager::BeginTransaction() {
    VTRACE_SCOPE(kSource, L"CDataBaseManager::BeginTransaction");
    if (!m_init) STRACE_FAIL(wxT("CDataBaseManager::BeginTransaction -> The object is not init"));
    if (m_transactions != 0)
        STRACE_FAIL(wxT("CDataBaseManager::BeginTransaction -> There is no opened transaction"));
    // Other programs may have written the file since the items last read it.
    ReloadItems();
    if (!_doExecuteQuery("BEGIN TRANSACTION;", nullptr, nullptr))
        STRACE_FAIL(wxT("CDataBaseManager::BeginTransaction -> Can't do _doExecuteQuery"));
    m_transactions = 1;
    STRACE_RETURN(true);
}

bool CDataBaseManager::CommitTransaction() {
    VTRACE_SCOPE(kSource, L"CDataBaseManager::CommitTransaction");
    if (!m_init || m_transactions == 0)
        STRACE_FAIL(wxT("CDataBaseManager::CommitTransaction -> Object is not init or there is not transactions"));
    if (!_doExecuteQuery("COMMIT TRANSACTION;", nullptr, nullptr)) {
        // SQLite may have ended the transaction itself.
        if (sqlite3_get_autocommit(m_db)) m_transactions = 0;
        STRACE_FAIL(wxT("CDataBaseManager::CommitTransaction -> Fail _doExecuteQuery"));
    }
    m_transactions = 0;
    STRACE_RETURN(true);
}

bool CDataBaseManager::RollbackTransaction() {
    VTRACE_SCOPE(kSource, L"CDataBaseManager::RollbackTransaction");
    if (!m_init || m_transactions == 0)
        STRACE_FAIL(wxT("CDataBaseManager::RollbackTransaction -> The object is not init or there is not opened transactions"));
    if (!_doExecuteQuery("ROLLBACK TRANSACTION;", nullptr, nullptr)) {
        // A failed statement can end the transaction on its own; then the
        // count must follow, or no transaction could be opened again.
        if (sqlite3_get_autocommit(m_db)) {
            m_transactions = 0;
            ReloadItems();
        }
        STRACE_FAIL(wxT("CDataBaseManager::RollbackTransaction -> _doExecuteQuery fail"));
    }
    m_transactions = 0;
    ReloadItems();
    STRACE_RETURN(true);
}

bool CDataBaseManager::HaveToUpgrade(const wxString& currentVersion, const wxString& fileVersion) {
    VTRACE_SCOPE(kSource, L"CDataBaseManager::HaveToUpgrade");
    if (currentVersion == fileVersion) {
        VTRACE_WRITE(TS_MESSAGE, wxT("CDataBaseManager::HaveToUpgrade -> we don't need to upgrade"));
        STRACE_RETURN(false);
    }
    if (!HasDigit(fileVersion)) {
        VTRACE_WRITE(TS_MESSAGE, wxT("The file's version is no version at all, so, we don't need to upgrade"));
        STRACE_RETURN(false);
    }
    wxArrayString current = wxStringTokenize(currentVersion, wxT("."), wxTOKEN_RET_EMPTY_ALL);
    wxArrayString file = wxStringTokenize(fileVersion, wxT("."), wxTOKEN_RET_EMPTY_ALL);
    const size_t count = std::max(current.size(), file.size());
    for (size_t i = 0; i < count; ++i) {
        long mine = i < current.size() ? VersionNumber(current[i]) : 0;
        long theirs = i < file.size() ? VersionNumber(file[i]) : 0;
        if (theirs < mine) STRACE_RETURN(true);
        if (theirs > mine) {
            // A file written by a newer program keeps its version and data.
            VTRACE_WRITE(TS_MESSAGE, wxT("The file's version is newer than the current one, so, we don't need to upgrade"));
            STRACE_RETURN(false);
        }
    }
    VTRACE_WRITE(TS_MESSAGE, wxT("All version's numbers of the file are greater or equal to the current ones, so, we don't need to upgrade"));
    STRACE_RETURN(false);
}

}  // namespace vostrell

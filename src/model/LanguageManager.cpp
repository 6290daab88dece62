#include "model/LanguageManager.h"

#include "foundation/MoneyHelpers.h"
#include "foundation/RegionalForms.h"
#include "foundation/Trace.h"
#include "model/MainWindow.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include <langinfo.h>
#include <libintl.h>
#include <locale.h>

#include <cstdlib>
#include <string>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\LanguageManager";

CLanguageManager* g_instance = nullptr;

// The catalogue "<name>.mo": directly in the folder, else in the first of its
// subfolders that holds one (the same files GetAvailableLanguages lists).
wxString FindCatalogueFile(const wxString& folder, const wxString& name) {
    if (folder.empty() || name.empty() || !wxDir::Exists(folder)) return wxString();
    wxFileName direct(folder, name + wxT(".mo"));
    if (direct.FileExists()) return direct.GetFullPath();
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, name + wxT(".mo"), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& file : files) {
        if (wxFileName(file).GetName() == name) return file;
    }
    return wxString();
}

// Buttons that the toolkit labels itself (OK, Cancel, ...) are translated by
// the toolkit in the process's message locale, which nothing else sets: it
// follows the owner's language, so those labels speak it too. Only the message
// category changes; numbers keep the C locale.
// The message locale the process had before the first language changed it,
// given back when the language manager goes away.
bool g_messagesLocaleSaved = false;
std::string g_savedMessagesLocale;
// A desktop may name languages of its own in LANGUAGE, which the C library
// asks before the message locale (in every locale but "C"): the toolkit's
// texts, the names of keys in the menus' shortcuts and the system's error
// texts would then speak the desktop's language beside the owner's. While
// the owner's language is German or Spanish, the list names that one. Only a
// list that is there is changed, as the C library replaces a value in place;
// the list the process had comes back with the message locale.
bool g_languageListSaved = false;
bool g_hadLanguageList = false;
std::string g_savedLanguageList;

void FollowLanguageInToolkitLabels(const wxString& language) {
    // The C library's error texts (strerror) are read as UTF-8 by the
    // program; without this, it converts them to the "C" character type the
    // process keeps and loses every accented letter.
    static const bool libraryTextsInUtf8 = bind_textdomain_codeset("libc", "UTF-8") != nullptr;
    (void)libraryTextsInUtf8;
    if (!g_messagesLocaleSaved) {
        const char* before = setlocale(LC_MESSAGES, nullptr);
        g_savedMessagesLocale = before ? before : "C";
        g_messagesLocaleSaved = true;
    }
    if (!g_languageListSaved) {
        const char* list = getenv("LANGUAGE");
        g_hadLanguageList = list && *list;
        g_savedLanguageList = list ? list : "";
        g_languageListSaved = true;
    }
    const char* locale = language == wxT("German")    ? "de_DE.UTF-8"
                         : language == wxT("Spanish") ? "es_ES.UTF-8"
                                                      : nullptr;
    // Before the locale is set: setting it makes the C library read its
    // catalogues anew.
    if (g_hadLanguageList) {
        const char* list = language == wxT("German")    ? "de"
                           : language == wxT("Spanish") ? "es"
                                                        : g_savedLanguageList.c_str();
        setenv("LANGUAGE", list, 1);
    }
    if (!locale || !setlocale(LC_MESSAGES, locale)) setlocale(LC_MESSAGES, "C");
}

void RestoreToolkitLabels() {
    if (g_languageListSaved && g_hadLanguageList) setenv("LANGUAGE", g_savedLanguageList.c_str(), 1);
    g_languageListSaved = false;
    if (!g_messagesLocaleSaved) return;
    setlocale(LC_MESSAGES, g_savedMessagesLocale.c_str());
    g_messagesLocaleSaved = false;
}

// Loads the catalogue of a language by the language's name from the
// program's "Languages" folder. The toolkit's own loader looks for system
// language codes in gettext's folder layout and lets the system locale pick
// among them; here the owner's choice alone decides.
//
// The toolkit's own texts (the titles of the desktop's file and colour
// choosers, the labels of its dialogs) come from its catalogue "wxstd-3.2",
// installed by the system in gettext's layout under the language's code.
class LanguageFolderLoader : public wxTranslationsLoader {
public:
    explicit LanguageFolderLoader(const wxString& folder) : m_folder(folder) {}

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override {
        wxString file = IsToolkitDomain(domain) ? ToolkitCatalogueFile(domain, lang)
                                                : FindCatalogueFile(m_folder, domain);
        if (file.empty()) return nullptr;
        return wxMsgCatalog::CreateFromFile(file, domain);
    }

    wxArrayString GetAvailableTranslations(const wxString& domain) const override {
        wxArrayString names;
        if (IsToolkitDomain(domain)) {
            for (const wxString language : {wxT("German"), wxT("Spanish")})
                if (!ToolkitCatalogueFile(domain, language).empty()) names.Add(language);
        } else if (!FindCatalogueFile(m_folder, domain).empty()) {
            names.Add(domain);
        }
        return names;
    }

    static bool IsToolkitDomain(const wxString& domain) { return domain.StartsWith(wxT("wxstd")); }

    static wxString ToolkitCatalogueFile(const wxString& domain, const wxString& language) {
        const wxString code = language == wxT("German")    ? wxString(wxT("de"))
                              : language == wxT("Spanish") ? wxString(wxT("es"))
                                                           : wxString();
        if (code.empty()) return wxString();
        for (const wxString& prefix : {wxStandardPaths::Get().GetInstallPrefix(), wxString(wxT("/usr"))}) {
            const wxString file =
                prefix + wxT("/share/locale/") + code + wxT("/LC_MESSAGES/") + domain + wxT(".mo");
            if (wxFileName::FileExists(file)) return file;
        }
        return wxString();
    }

private:
    wxString m_folder;
};

// What the money helpers ask at every call: the decimal character of the
// regional settings once the manager has started, '.' before.
wxChar ProvideDecimalCharacter() {
    wxChar decimal = wxT('.');
    CLanguageManager* manager = CLanguageManager::GetInstance();
    if (!manager || !manager->IsInitialized() || manager->GetDecimalCharacter(decimal) < 0 ||
        !decimal)
        return wxT('.');
    return decimal;
}

wxChar ProvideInterfaceDecimalCharacter() {
    CLanguageManager* manager = CLanguageManager::GetInstance();
    wxString language;
    if (!manager || !manager->IsInitialized() || manager->GetCurrentLanguage(language) < 0) return wxT('.');
    return CLanguageManager::LanguageDecimalCharacter(language);
}

// Where the regional settings put the currency sign, read when the manager
// starts, as the separators are.
CurrencyPlacement g_currencyPlacement;

CurrencyPlacement ProvideCurrencyPlacement() {
    CLanguageManager* manager = CLanguageManager::GetInstance();
    return manager && manager->IsInitialized() ? g_currencyPlacement : CurrencyPlacement();
}

wxChar ProvideThousandsCharacter() {
    CLanguageManager* manager = CLanguageManager::GetInstance();
    return manager ? manager->GetThousandsCharacter() : wxChar(0);
}

wxChar FirstCharacter(const char* text, const char* codeset) {
    if (!text || !*text) return 0;
    wxString converted;
    if (codeset && *codeset) converted = wxString(text, wxCSConv(codeset));
    if (converted.empty()) converted = wxString(text, wxConvUTF8);
    if (converted.empty()) converted = wxString::FromAscii(text);
    return converted.empty() ? wxChar(0) : converted[0].GetValue();
}

}  // namespace

CLanguageManager* CLanguageManager::GetInstance() {
    if (!g_instance) g_instance = new (std::nothrow) CLanguageManager();
    return g_instance;
}

CLanguageManager::~CLanguageManager() {
    CleanUp();
    if (m_translations && wxTranslations::Get() == m_translations) wxTranslations::Set(nullptr);
    m_translations = nullptr;
    if (g_instance == this) {
        g_instance = nullptr;
        SetDecimalCharacterProvider(DecimalCharacterProvider());
        SetThousandsCharacterProvider(DecimalCharacterProvider());
        SetInterfaceDecimalCharacterProvider(DecimalCharacterProvider());
        SetCurrencyPlacementProvider(CurrencyPlacementProvider());
        // Whatever is made after (a window of a later run, a new manager in
        // the same process) meets the toolkit's labels as they were.
        RestoreToolkitLabels();
    }
}

wxChar CLanguageManager::LanguageDecimalCharacter(const wxString& language) {
    static const wchar_t* const kCommaLanguages[] = {L"German", L"Spanish", L"French"};
    for (const wchar_t* name : kCommaLanguages)
        if (language.IsSameAs(name, false)) return wxT(',');
    return wxT('.');
}

void CLanguageManager::ReadRegionalSeparators(wxChar& decimal, wxChar& thousands) {
    // A locale object of its own, built from the environment the way
    // setlocale(LC_ALL, "") would read it, but never installed: the
    // process's LC_NUMERIC stays "C".
    locale_t regional = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", (locale_t)0);
    if (!regional) {
        decimal = wxT('.');
        thousands = 0;
        return;
    }
    const char* codeset = nl_langinfo_l(CODESET, regional);
    decimal = FirstCharacter(nl_langinfo_l(RADIXCHAR, regional), codeset);
    thousands = FirstCharacter(nl_langinfo_l(THOUSEP, regional), codeset);
    if (!decimal) decimal = wxT('.');
    freelocale(regional);
}

void CLanguageManager::CleanUp() {
    if (!m_initialized) return;
    m_catalogueFolder.clear();
    m_currentLanguage.clear();
    if (m_translations && wxTranslations::Get() == m_translations) wxTranslations::Set(nullptr);
    m_translations = nullptr;
    m_languageId = 0;
    m_decimal = 0;
    m_thousands = 0;
    g_currencyPlacement = CurrencyPlacement();
    m_callbackData = nullptr;
    m_initialized = false;
}

long CLanguageManager::Init(const wxString& catalogueFolder, const wxString& language,
                            IMainWindow* frame) {
    CleanUp();
    m_catalogueFolder = catalogueFolder;
    ReadRegionalSeparators(m_decimal, m_thousands);
    g_currencyPlacement = ReadRegionalCurrencyPlacement();
    m_languageId = 0;
    m_currentLanguage.clear();
    InitLanguage(language);
    m_callbackData = frame;
    m_initialized = true;
    SetDecimalCharacterProvider(&ProvideDecimalCharacter);
    SetThousandsCharacterProvider(&ProvideThousandsCharacter);
    SetCurrencyPlacementProvider(&ProvideCurrencyPlacement);
    SetInterfaceDecimalCharacterProvider(&ProvideInterfaceDecimalCharacter);
    return 0;
}

long CLanguageManager::InitLanguage(const wxString& language) {
    VTRACE_SCOPE(kSource, L"CLanguageManager::InitLanguage");
    if (m_translations && wxTranslations::Get() == m_translations) wxTranslations::Set(nullptr);
    m_translations = nullptr;

    wxTranslations* translations = new (std::nothrow) wxTranslations();
    if (!translations) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Can't create wxLocale object"));
    LanguageFolderLoader* loader = new (std::nothrow) LanguageFolderLoader(m_catalogueFolder);
    if (!loader) {
        delete translations;
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Can't initialize wxLocale object"));
    }
    translations->SetLoader(loader);
    // The catalogue's name stands for its language, so that the system
    // locale takes no part in the choice.
    translations->SetLanguage(language);
    wxTranslations::Set(translations);
    m_translations = translations;

    // The toolkit's catalogue first: the one added last is asked first, and
    // where both know a text ("None"), the program's own translation holds.
    if (!language.empty() && !translations->AddStdCatalog())
        VTRACE_WRITE(TS_MESSAGE, wxT("No toolkit catalogue for ") + language);
    if (!language.empty() && translations->AddCatalog(language)) {
        VTRACE_WRITE(TS_MESSAGE, language + wxT(" languaje added success"));
    } else {
        VTRACE_WRITE(TS_ERROR, wxT("Can't add ") + language + wxT(" languaje"));
    }
    m_currentLanguage = language;
    FollowLanguageInToolkitLabels(language);

    if (m_initialized && m_callbackData) m_callbackData->OnLanguageChanged();
    VTRACE_RETURN(0);
}

long CLanguageManager::ChangeLanguage(const wxString& language) {
    VTRACE_SCOPE(kSource, L"CLanguageManager::ChangeLanguage");
    if (!m_initialized) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    if (language != m_currentLanguage) InitLanguage(language);
    VTRACE_RETURN(0);
}

long CLanguageManager::GetCurrentLanguage(wxString& language) {
    VTRACE_SCOPE(kSource, L"CLanguageManager::GetCurrentLanguage");
    if (!m_initialized) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    language = m_currentLanguage;
    VTRACE_RETURN(0);
}

long CLanguageManager::GetAvailableLanguages(wxArrayString& languages) {
    VTRACE_SCOPE(kSource, L"CLanguageManager::GetAvailableLanguages");
    if (!m_initialized) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    wxArrayString files;
    if (!m_catalogueFolder.empty() && wxDir::Exists(m_catalogueFolder)) {
        wxDir::GetAllFiles(m_catalogueFolder, &files, wxT("*.mo"),
                           wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    } else {
        VTRACE_WRITE(TS_ERROR, wxT("The languages directory does not exist:") + m_catalogueFolder);
    }
    languages.Clear();
    for (const wxString& file : files) languages.Add(wxFileName(file).GetName());
    VTRACE_RETURN(0);
}

long CLanguageManager::GetDecimalCharacter(wxChar& decimal) {
    VTRACE_SCOPE(kSource, L"CLanguageManager::GetDecimalCharacter");
    if (!m_initialized) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    decimal = m_decimal;
    VTRACE_RETURN(0);
}

}  // namespace vostrell

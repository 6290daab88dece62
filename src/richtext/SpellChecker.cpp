#include "richtext/SpellChecker.h"

#include "controls/TextControlRules.h"
#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "richtext/SpellCheckEngine.h"
#include "richtext/SpellingLanguages.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Spelling\\SpellChecker";

// Where Debian's hunspell-* and older myspell-* packages put dictionaries.
const wchar_t* const kSystemFolders[] = {L"/usr/share/hunspell", L"/usr/share/myspell",
                                         L"/usr/share/myspell/dicts"};

const wchar_t* const kStartLanguage = L"en_US";

}  // namespace

wxString DefaultPersonalDictionaryPath() {
    wxString user = wxGetUserName();
    user.Trim(true).Trim(false);
    if (user.empty()) user = wxGetUserId();
    if (user.empty()) user = wxT("Unknown User");
    // The name becomes a file name: no folder separators in it.
    user.Replace(wxT("/"), wxT("_"));
    if (user == wxT(".") || user == wxT("..")) user = wxT("Unknown User");
    return platform::MakerConfigDir() + wxT("/dict/") + user + wxT(".dic");
}

// ----------------------------------------------------------------------------

bool SpellingServiceAdapter::IsWordCorrect(const wxString& word) {
    return m_checker.IsWordCorrect(word);
}
bool SpellingServiceAdapter::GetSuggestions(const wxString& word, wxArrayString& suggestions) {
    return m_checker.GetSuggestions(word, suggestions);
}
void SpellingServiceAdapter::IgnoreWord(const wxString& word) { m_checker.IgnoreWord(word); }
void SpellingServiceAdapter::AddWord(const wxString& word) { m_checker.AddWord(word); }
bool SpellingServiceAdapter::IsWordCorrectAt(const wxString& text, long position) {
    return m_checker.IsWordCorrectAt(text, position);
}
bool SpellingServiceAdapter::GetSuggestionsAt(const wxString& text, long position,
                                              wxArrayString& suggestions) {
    return m_checker.GetSuggestionsAt(text, position, suggestions);
}
void SpellingServiceAdapter::IgnoreWordAt(const wxString& text, long position) {
    m_checker.IgnoreWordAt(text, position);
}
void SpellingServiceAdapter::AddWordAt(const wxString& text, long position) {
    m_checker.AddWordAt(text, position);
}

// ----------------------------------------------------------------------------

SpellChecker::SpellChecker() : m_spellingAdapter(*this) {}

SpellChecker::~SpellChecker() {
    if (GetSpellingService() == &m_spellingAdapter) SetSpellingService(nullptr);
    m_dictionaries.clear();
    m_engine.reset();
    m_initialised = false;
    m_dictionaryFolder.clear();
    m_ignoredWords.clear();
}

void SpellChecker::SetFolders(const wxString& dictionaryFolder,
                              const std::vector<wxString>& systemFolders,
                              const wxString& personalDictionary) {
    m_foldersGiven = true;
    m_dictionaryFolder = dictionaryFolder;
    m_systemFolders = systemFolders;
    m_personalPath = personalDictionary;
}

bool SpellChecker::Init() {
    VTRACE_SCOPE(kSource, L"SpellChecker::Init");
    if (m_initialised) Done();

    m_engine.reset(new MySpellInterface());
    if (!m_foldersGiven) {
        m_dictionaryFolder = platform::DataPath(wxT("dict"));
        m_systemFolders.assign(std::begin(kSystemFolders), std::end(kSystemFolders));
        m_personalPath = DefaultPersonalDictionaryPath();
    }
    m_engine->SetSystemDictionaryFolders(m_systemFolders);

    EngineOption folder(kOptionDictionaryPath, wxT("Dictionary Path"), m_dictionaryFolder,
                        EngineOption::KIND_FOLDER);
    folder.visible = false;
    m_engine->StoreOption(folder);
    m_engine->ApplyAllOptions();

    m_engine->UsePersonalDictionary(m_personalPath);

    m_initialised = true;
    FindDictionaries();
    SetLanguage(kStartLanguage);
    SetSpellingService(&m_spellingAdapter);
    VTRACE_RETURN(1);
}

bool SpellChecker::FindDictionaries() {
    m_dictionaries.clear();
    m_dictionaryKeys.clear();
    for (size_t row = 0; row < kSpellingLanguageCount; ++row) {
        const wxString code = kSpellingLanguages[row].code;
        const wxString key = wxString::FromUTF8(kSpellingLanguages[row].name);
        AddDictionaryIfPresent(code, wxGetTranslation(key));
        if (m_dictionaries.count(code)) m_dictionaryKeys[code] = key;
    }
    return true;
}

wxString SpellChecker::DisplayName(const wxString& code) const {
    // The table's names are shown in the interface's language of the
    // moment: the service is built before the catalogue is chosen, and the
    // language may change while the program runs.
    auto key = m_dictionaryKeys.find(code);
    if (key != m_dictionaryKeys.end()) return wxGetTranslation(key->second);
    auto found = m_dictionaries.find(code);
    return found != m_dictionaries.end() ? found->second : wxString();
}

wxString SpellChecker::GetSelectedCode() const {
    return Usable() ? m_engine->SelectedLanguageCode() : wxString();
}

wxString DictionaryOfInterfaceLanguage(const wxString& language) {
    static const struct {
        const wchar_t* language;
        const wchar_t* code;
    } kOwn[] = {{L"English", L"en_US"}, {L"German", L"de_DE"}, {L"Spanish", L"es_ES"}};
    for (const auto& row : kOwn)
        if (language.IsSameAs(row.language, false)) return row.code;
    return wxString();
}

bool SpellChecker::SelectStartLanguage(const wxString& chosen, const wxString& interfaceLanguage) {
    VTRACE_SCOPE(kSource, L"SpellChecker::SelectStartLanguage");
    if (!Usable()) VTRACE_RETURN(0);
    wxString code = kStartLanguage;
    const wxString own = DictionaryOfInterfaceLanguage(interfaceLanguage);
    if (!chosen.empty() && m_dictionaries.count(chosen))
        code = chosen;
    else if (!own.empty() && m_dictionaries.count(own))
        code = own;
    // Opening a dictionary reads its files again: not for the one open.
    if (code == GetSelectedCode()) VTRACE_RETURN(1);
    VTRACE_RETURN(SetLanguage(code));
}

void SpellChecker::Done() {
    if (GetSpellingService() == &m_spellingAdapter) SetSpellingService(nullptr);
    m_dictionaries.clear();
    m_dictionaryKeys.clear();
    m_engine.reset();
    m_initialised = false;
}

bool SpellChecker::AddDictionaryIfPresent(const wxString& code, const wxString& name) {
    if (!Usable()) return false;
    if (m_engine->HasDictionary(code)) m_dictionaries[code] = name;
    return true;
}

bool SpellChecker::IsWordCorrect(const wxString& word) {
    if (!Usable()) return false;
    // What is no word (an emoji, a bullet, a lone unit) is no mistake.
    if (!IsSpellableWord(word)) return true;
    for (const wxString& ignored : m_ignoredWords)
        if (ignored.IsSameAs(word, false)) return true;
    if (m_engine->IsKnownWord(word)) return true;
    // The typographic apostrophe is the apostrophe of the dictionaries that
    // do not read it themselves (or cannot hold it in their character set).
    if (word.find(wxUniChar(0x2019)) != wxString::npos) {
        wxString plain = word;
        plain.Replace(wxString(wxUniChar(0x2019)), wxT("'"));
        if (m_engine->IsKnownWord(plain)) return true;
    }
    // A word with digits that the dictionary does not know as a whole (a
    // measure as "500ml", a model as "MP3") is judged by its letters: each
    // run of them between the digits must be a known word.
    bool digits = false;
    for (wxUniChar c : word)
        if (c >= '0' && c <= '9') digits = true;
    if (!digits) return false;
    wxString run;
    for (size_t i = 0; i <= word.length(); ++i) {
        if (i < word.length() && !(word[i] >= '0' && word[i] <= '9')) {
            run += word[i];
            continue;
        }
        if (IsSpellableWord(run) && !IsWordCorrect(run)) return false;
        run.clear();
    }
    return true;
}

bool SpellChecker::IgnoreWord(const wxString& word) {
    if (!Usable() || word.empty()) return false;
    m_ignoredWords.push_back(word);
    return true;
}

bool SpellChecker::AddWord(const wxString& word) {
    if (!Usable() || word.empty()) return false;
    return m_engine->AddPersonalWord(word);
}

bool SpellChecker::GetLanguage(wxString& name) {
    if (!Usable()) return false;
    const wxString code = m_engine->SelectedLanguageCode();
    if (m_dictionaries.count(code)) name = DisplayName(code);
    return true;
}

bool SpellChecker::GetSuggestions(const wxString& word, wxArrayString& suggestions) {
    suggestions.clear();
    if (!Usable()) return false;
    if (word.length() > kMaxSuggestionWordLength || IsWordCorrect(word)) return false;
    suggestions = m_engine->SuggestWords(word);
    return !suggestions.empty();
}

wxString SpellChecker::GetWordAt(const wxString& text, long position) const {
    long from = 0, to = 0;
    if (!FindWordAround(text, position, from, to)) return wxString();
    return text.Mid(from, to - from);
}

bool SpellChecker::IgnoreWordAt(const wxString& text, long position) {
    if (!Usable() || text.empty()) return false;
    const wxString word = GetWordAt(text, position);
    // A number is no word: it is never marked, so there is nothing to keep.
    if (!IsSpellableWord(word)) return false;
    for (const wxString& ignored : m_ignoredWords)
        if (ignored.IsSameAs(word, false)) return false;
    return IgnoreWord(word);
}

bool SpellChecker::AddWordAt(const wxString& text, long position) {
    if (!Usable() || text.empty()) return false;
    const wxString word = GetWordAt(text, position);
    if (!IsSpellableWord(word)) return false;
    return m_engine->AddPersonalWord(word);
}

bool SpellChecker::GetSuggestionsAt(const wxString& text, long position,
                                    wxArrayString& suggestions) {
    if (!Usable()) {
        suggestions.clear();
        return false;
    }
    return GetSuggestions(GetWordAt(text, position), suggestions);
}

bool SpellChecker::IsWordCorrectAt(const wxString& text, long position) {
    if (!Usable()) return false;
    return IsWordCorrect(GetWordAt(text, position));
}

bool SpellChecker::SetLanguage(const wxString& code) {
    VTRACE_SCOPE(kSource, L"SpellChecker::SetLanguage");
    if (!Usable()) VTRACE_RETURN(0);
    if (m_dictionaries.find(code) == m_dictionaries.end())
        VTRACE_RETURN_MSG(0, wxT("No dictionary for the language ") + code);
    // The engine is told the code, not the (possibly translated) name.
    EngineOption language(kOptionLanguage, wxT("Language"), code, EngineOption::KIND_TEXT);
    language.dependency = kOptionDictionaryPath;
    m_engine->StoreOption(language);
    m_engine->ApplyAllOptions();
    VTRACE_RETURN(1);
}

bool SpellChecker::GetLanguages(wxArrayString& names) {
    names.clear();
    if (!Usable()) return false;
    for (const auto& entry : m_dictionaries) names.Add(DisplayName(entry.first));
    return true;
}

bool SpellChecker::GetLanguageCode(const wxString& name, wxString& code) {
    if (!Usable()) return false;
    code.clear();
    for (const auto& entry : m_dictionaries)
        if (DisplayName(entry.first) == name) code = entry.first;
    return true;
}

}  // namespace vostrell

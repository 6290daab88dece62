// The program's one spell-checking service. It knows which dictionaries are
// installed (the program's "dict" data folder, then the system's hunspell
// folders), keeps the language in use and the words ignored for the rest of
// the run, and answers the word questions of the editors, the text fields
// and the options dialog. The real checking is done by the engine it owns.
//
// Every start opens "en_US" first; the program then opens the dictionary the
// owner chose (kept in the settings) or, until one was chosen, the one of the
// interface language (SelectStartLanguage). The ignore list is never
// written; added words go to the personal dictionary in the user's data
// folder.
//
// GUI thread only.
#pragma once

#include "controls/SpellingService.h"
#include "foundation/TipicalSingleton.h"
#include "model/CoreServices.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

namespace vostrell {

class MySpellInterface;
class SpellChecker;

// Words longer than this are not looked up for suggestions.
const size_t kMaxSuggestionWordLength = 75;

// The text fields' view of the service; it forwards every call.
class SpellingServiceAdapter : public ISpellingService {
public:
    explicit SpellingServiceAdapter(SpellChecker& checker) : m_checker(checker) {}
    bool IsWordCorrect(const wxString& word) override;
    bool GetSuggestions(const wxString& word, wxArrayString& suggestions) override;
    void IgnoreWord(const wxString& word) override;
    void AddWord(const wxString& word) override;
    bool IsWordCorrectAt(const wxString& text, long position) override;
    bool GetSuggestionsAt(const wxString& text, long position,
                          wxArrayString& suggestions) override;
    void IgnoreWordAt(const wxString& text, long position) override;
    void AddWordAt(const wxString& text, long position) override;

private:
    SpellChecker& m_checker;
};

class SpellChecker : public CTipicalSingleton<SpellChecker>, public ISpellChecker {
public:
    // Clears everything, deletes the engine (which writes unwritten personal
    // words) and uninstalls the text fields' service.
    ~SpellChecker() override;

    // Builds the service: the engine over the dictionary folders, the
    // personal dictionary, the list of dictionaries, then "en_US". True in
    // every case, also when no dictionary is found.
    bool Init() override;
    // Rebuilds the list of dictionaries from the language table and the
    // files present. The table's names are shown in the interface language
    // of the moment they are asked for. True.
    virtual bool FindDictionaries();
    // Empties the list, deletes the engine and leaves the service not
    // initialised; the ignore list stays.
    void Done();

    // Lists the code under the name when both its files were found. True
    // whenever the service is initialised.
    bool AddDictionaryIfPresent(const wxString& code, const wxString& name);

    // Every operation below except GetWordAt answers false while the service
    // is not initialised.
    // What is no word (IsSpellableWord) is correct; else on the ignore list
    // (any case), else the engine's answer, which takes "’" for the
    // apostrophe; a word with digits the engine does not know as a whole is
    // correct when each run of letters between its digits is.
    bool IsWordCorrect(const wxString& word);
    // Appends the word to the ignore list (no test for one already there).
    bool IgnoreWord(const wxString& word);
    // Adds the word to the personal dictionary; false when it could not be
    // written.
    bool AddWord(const wxString& word);
    // The display name of the dictionary in use; out untouched when none.
    bool GetLanguage(wxString& name);
    // Empties the list; false for a word of more than 75 characters and for
    // a correct word; otherwise true when the engine suggests something.
    bool GetSuggestions(const wxString& word, wxArrayString& suggestions);

    // The word of text around a 0-based position (FindWordAround): the
    // characters from the separator before it to the next separator. The caret right behind a
    // word finds that word; a position outside the text finds none.
    wxString GetWordAt(const wxString& text, long position) const;
    // False when there is no word there (IsSpellableWord) or it is already
    // ignored (any case).
    bool IgnoreWordAt(const wxString& text, long position);
    bool AddWordAt(const wxString& text, long position);
    bool GetSuggestionsAt(const wxString& text, long position, wxArrayString& suggestions);
    bool IsWordCorrectAt(const wxString& text, long position);

    // Opens the dictionary of a listed code; false when the code is not
    // listed (the previous dictionary stays). True also when the files then
    // fail to open.
    bool SetLanguage(const wxString& code);
    // The dictionary a start opens: `chosen` (a code) when it is listed,
    // else the one of the interface language (a language manager's name,
    // "German") when listed, else "en_US". The one open is not opened again.
    bool SelectStartLanguage(const wxString& chosen, const wxString& interfaceLanguage);
    // The code of the dictionary open; empty when none.
    wxString GetSelectedCode() const;
    // The display names, in ascending order of their codes.
    bool GetLanguages(wxArrayString& names);
    // The code listed under a display name (the last one when two share the
    // name); empty when none.
    bool GetLanguageCode(const wxString& name, wxString& code);

    bool IsInitialized() const { return m_initialised; }
    const std::vector<wxString>& GetIgnoredWords() const { return m_ignoredWords; }
    MySpellInterface* GetEngine() { return m_engine.get(); }

    // Where the service looks, for tests and packagers; takes effect at the
    // next Init. Defaults: the data folder's "dict", the system's hunspell
    // folders, and "<user name>.dic" in the user's data folder.
    void SetFolders(const wxString& dictionaryFolder, const std::vector<wxString>& systemFolders,
                    const wxString& personalDictionary);
    const wxString& GetDictionaryFolder() const { return m_dictionaryFolder; }
    const wxString& GetPersonalDictionaryPath() const { return m_personalPath; }

private:
    friend class CTipicalSingleton<SpellChecker>;
    SpellChecker();

    bool Usable() const { return m_initialised && m_engine != nullptr; }
    // The name a code is listed under, in the interface's language of now.
    wxString DisplayName(const wxString& code) const;

    bool m_initialised = false;
    std::map<wxString, wxString> m_dictionaries;  // code to display name
    std::map<wxString, wxString> m_dictionaryKeys;  // code to the table's English name
    std::vector<wxString> m_ignoredWords;
    wxString m_dictionaryFolder;
    std::unique_ptr<MySpellInterface> m_engine;

    bool m_foldersGiven = false;
    std::vector<wxString> m_systemFolders;
    wxString m_personalPath;
    SpellingServiceAdapter m_spellingAdapter;
};

// The default personal dictionary: "<user name>.dic" in the folder "dict" of
// the user's data folder ("Unknown User" when the system names nobody).
wxString DefaultPersonalDictionaryPath();

// The dictionary code of an interface language ("German": "de_DE"); empty
// for a language without one of its own.
wxString DictionaryOfInterfaceLanguage(const wxString& language);

}  // namespace vostrell

// The spell-check engine: the layer between the spell checker service and
// Hunspell. It chooses and opens a dictionary through named options (a
// dictionary folder and a language, or an explicit affix and dictionary
// file), hands single words to the library in the dictionary's own
// character set, converts the suggestions back, and keeps the user's
// personal dictionary.
//
// Dictionaries are looked up by their language code, never by a display
// name, so a translated interface still opens the right files. GUI thread
// only; no locks.
#pragma once

#include "foundation/FileStamp.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Hunspell;

namespace vostrell {

// One named option of the engine.
struct EngineOption {
    enum Kind : unsigned {
        KIND_UNDEFINED = 0,
        KIND_TEXT = 1,
        KIND_FOLDER = 5,  // a path, made absolute when the option is built
        KIND_FILE = 6,    // a path, made absolute when the option is built
    };

    EngineOption() = default;
    // For the path kinds a relative value is made absolute against the
    // current folder.
    EngineOption(const wxString& name, const wxString& label, const wxString& value,
                 unsigned kind);

    wxString name;
    wxString label;
    wxArrayString choices;
    wxString dependency;  // the option whose value decides the choices of this one
    wxString value;
    unsigned kind = KIND_UNDEFINED;
    bool visible = true;
};

// The option names the engine understands.
extern const wchar_t* const kOptionDictionaryPath;  // "dictionary-path", a folder
extern const wchar_t* const kOptionLanguage;        // "language", a language code
extern const wchar_t* const kOptionAffixFile;       // "affix-file"
extern const wchar_t* const kOptionDictFile;        // "dict-file"

// The user's own words: a plain text file, one word a line.
class PersonalWordList {
public:
    void SetFileName(const wxString& fileName) { m_fileName = fileName; }
    const wxString& GetFileName() const { return m_fileName; }

    // Reads the file (encoding from a byte-order mark, else UTF-8; lines
    // trimmed; empty lines and lines holding only ";" skipped). False, list
    // untouched, when there is no such file (no message) or it cannot be
    // read ("Unable to open personal dictionary file" on the toolkit's
    // message output).
    bool Load();
    // Writes every word, each ended by CR LF, in UTF-8 without a byte-order
    // mark. The words go to a temporary file beside the real one, which is
    // then renamed over it: a crash or a full disk never leaves a half
    // written dictionary. False, with the message above, when it fails, and
    // when the file is there but the last Load could not read it (writing
    // would replace the words it holds).
    bool Save();
    // Exact, case-sensitive.
    bool Contains(const wxString& word) const;
    // Appends (duplicates kept) and sorts the whole list by character codes.
    void AddWord(const wxString& word);
    const std::vector<wxString>& GetWords() const { return m_words; }

private:
    wxString AbsoluteName() const;

    std::vector<wxString> m_words;
    wxString m_fileName;
    bool m_unreadable = false;  // the file exists, but the last Load could not read it
};

// The abstract engine: the options and the generic parts.
class wxSpellCheckEngineInterface {
public:
    virtual ~wxSpellCheckEngineInterface() = default;

    virtual bool OpenDictionary() = 0;
    virtual bool CloseDictionary() = 0;
    // Acts on one option by its name; false for a name the engine does not
    // know.
    virtual bool ApplyOption(const EngineOption& option) = 0;
    // Stores a copy under the option's name. False for an empty name, and
    // when an option of that name already holds the same value (the stored
    // one is kept).
    virtual bool StoreOption(const EngineOption& option);
    // Applies every stored option.
    virtual void ApplyAllOptions();
    virtual bool IsKnownWord(const wxString& word) = 0;
    virtual wxArrayString SuggestWords(const wxString& word) = 0;
    virtual bool AddPersonalWord(const wxString& word) = 0;
    // The character set the open dictionary declares; empty when none is open.
    virtual wxString GetDictionaryEncoding() = 0;

    // The stored option of that name, or null.
    const EngineOption* FindOption(const wxString& name) const;
    bool IsDictionaryOpen() const { return m_dictionaryOpen; }
    bool IsPersonalChanged() const { return m_personalChanged; }

protected:
    bool m_personalChanged = false;  // words added and not yet written
    bool m_dictionaryOpen = false;
    std::map<wxString, EngineOption> m_options;
};

// The engine over Hunspell.
class MySpellInterface : public wxSpellCheckEngineInterface {
public:
    MySpellInterface();
    // Writes the personal dictionary when words are still unwritten, then
    // closes the library object.
    ~MySpellInterface() override;
    MySpellInterface(const MySpellInterface&) = delete;
    MySpellInterface& operator=(const MySpellInterface&) = delete;

    bool OpenDictionary() override;
    bool CloseDictionary() override;
    bool ApplyOption(const EngineOption& option) override;
    // False without an open dictionary (the personal words are not asked
    // then); else the dictionary's answer, then the personal words
    // (case-sensitive).
    bool IsKnownWord(const wxString& word) override;
    // In the library's order, all of them; none without a dictionary.
    wxArrayString SuggestWords(const wxString& word) override;
    // Adds the word and writes the personal dictionary at once. False when
    // the file could not be written; the word then counts as known for the
    // run and the engine tries to write it again when it goes away.
    bool AddPersonalWord(const wxString& word) override;
    wxString GetDictionaryEncoding() override;

    // Names the personal dictionary file and reads it; the load's result.
    bool UsePersonalDictionary(const wxString& path);
    const PersonalWordList& GetPersonalWords() const { return m_personalWords; }

    // Folders searched after the "dictionary-path" folder, in order (the
    // system's hunspell folders). Takes effect at the next listing.
    void SetSystemDictionaryFolders(const std::vector<wxString>& folders);

    // The code of the "language" option, empty when there is none.
    wxString SelectedLanguageCode() const;
    // Whether the last listing found both files of the code, and where.
    bool HasDictionary(const wxString& code) const;
    wxString AffixFileFor(const wxString& code) const;
    wxString DictionaryFileFor(const wxString& code) const;
    // The "affix-file" option when present, else the selected language's
    // affix file; the same with "dict-file" for the dictionary file.
    wxString CurrentAffixFile() const;
    wxString CurrentDictionaryFile() const;

    // Both files of code in folder, when present.
    struct DictionaryFiles {
        wxString affix;
        wxString dictionary;
    };
    static bool FindPair(const wxString& folder, const wxString& code, DictionaryFiles& files);

private:
    // Lists the dictionaries of the language table: for each code the first
    // of the folder and the system folders holding both files.
    void ListDictionaries();
    bool ToEngineText(const wxString& text, std::string& bytes);
    wxString FromEngineText(const std::string& bytes);
    // The checker over the open dictionary's files, built on the first
    // call; null when no dictionary is open.
    Hunspell* Library();

    std::unique_ptr<Hunspell> m_library;
    // The files of the open dictionary (the checker is built from them on
    // first use), and when they were last changed: applying the options
    // again over the same files keeps it.
    wxString m_openAffix, m_openDictionary;
    FileStamp m_openAffixStamp, m_openDictionaryStamp;
    std::map<wxString, DictionaryFiles> m_dictionaryLookup;  // by language code
    wxString m_dictionaryPath;
    std::vector<wxString> m_systemFolders;
    PersonalWordList m_personalWords;
};

// Whether both files look like a dictionary Hunspell can load: each can be
// opened for reading, and the dictionary file starts with its word count.
bool IsReadableDictionary(const wxString& affixFile, const wxString& dictionaryFile);

}  // namespace vostrell

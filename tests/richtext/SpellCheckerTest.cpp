// The spell checker service and its engine over tiny dictionaries written
// by the tests, and once over the real Debian dictionaries.
#include "controls/SpellingService.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "richtext/SpellCheckEngine.h"
#include "richtext/SpellChecker.h"
#include "richtext/SpellingLanguages.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/msgout.h>
#include <wx/regex.h>

#include <sys/fsuid.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vostrell {
namespace test {
namespace {

const char kUtf8Affix[] =
    "SET UTF-8\n"
    "TRY esianrtolcdugmphbyfvkwzxq'\n"
    "SFX S Y 1\n"
    "SFX S 0 s .\n";

// Writes code.aff and code.dic into folder: the affix text and the words
// (the dictionary's first line is their count).
void WriteDictionary(const wxString& folder, const wxString& code, const std::string& affix,
                     const std::vector<std::string>& words) {
    std::string dic = std::to_string(words.size()) + "\n";
    for (const std::string& word : words) dic += word + "\n";
    ASSERT_TRUE(WriteFile(folder + wxT("/") + code + wxT(".aff"), affix));
    ASSERT_TRUE(WriteFile(folder + wxT("/") + code + wxT(".dic"), dic));
}

const std::string kLong75(75, 'x');
const std::string kLong76(76, 'q');

void WriteEnglish(const wxString& folder) {
    WriteDictionary(folder, wxT("en_US"), kUtf8Affix,
                    {"hello", "world", "apple/S", "colour/S", "don't", "shop", kLong75, kLong76});
}

// Keeps every line the toolkit's message output receives.
class RecordingOutput : public wxMessageOutput {
public:
    RecordingOutput() : m_previous(wxMessageOutput::Set(this)) {}
    ~RecordingOutput() override { wxMessageOutput::Set(m_previous); }
    void Output(const wxString& text) override { lines.push_back(text); }
    std::vector<wxString> lines;

private:
    wxMessageOutput* m_previous;
};

class SpellCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const wxString& folder : {Dict(), System(), m_dir.File(wxT("user"))})
            ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    }
    void TearDown() override { Stop(); }

    wxString Dict() const { return m_dir.File(wxT("dict")); }
    wxString System() const { return m_dir.File(wxT("system")); }
    wxString Personal() const { return m_dir.File(wxT("user/Tester.dic")); }

    SpellChecker* Start(const wxString& personal = wxString()) {
        Stop();
        m_checker = SpellChecker::GetInstance();
        m_checker->SetFolders(Dict(), {System()}, personal.empty() ? Personal() : personal);
        EXPECT_TRUE(m_checker->Init());
        return m_checker;
    }
    void Stop() {
        delete m_checker;
        m_checker = nullptr;
    }

    TempDir m_dir;
    SpellChecker* m_checker = nullptr;
};

TEST(SpellingWords, WordAtPositionTable) {
    struct Case {
        const wchar_t* text;
        long position;
        const wchar_t* word;
    };
    const Case cases[] = {
        {L"Hello world", 0, L"Hello"},
        {L"Hello world", 2, L"Hello"},
        {L"Hello world", 5, L"Hello"},   // the blank: the word ending before it
        {L"Hello world", 6, L"world"},
        {L"Hello world", 10, L"world"},
        {L"Hello world", 11, L""},       // the caret behind the last character
        {L"Hello world", -1, L""},
        {L"Hello world", 40, L""},
        {L"abc123def", 1, L"abc123def"},  // digits belong to the word
        {L"abc123def", 4, L"abc123def"},
        {L"don't", 0, L"don't"},         // the apostrophe belongs to the word
        {L"don't", 3, L"don't"},
        {L"don't", 4, L"don't"},
        {L"x-ray", 0, L"x-ray"},         // and so does a hyphen inside it
        {L"x-ray", 2, L"x-ray"},
        {L"\u00abhello\u00bb", 1, L"hello"},  // marks of any language end it
        {L"\u00a1hello!", 0, L""},
        {L"\u00a1hello!", 6, L"hello"},
        {L"na\u00efve caf\u00e9!", 9, L"caf\u00e9"},  // letters of any script
        {L"\u043c\u0438\u0440 \u0434\u043e\u043c", 1, L"\u043c\u0438\u0440"},
        {L"a  b", 2, L""},
        {L"", 0, L""},
        {L"tab\there", 3, L"tab"},
        {L"one,two", 4, L"two"},
    };
    SpellChecker* checker = SpellChecker::GetInstance();  // works before Init
    for (const Case& c : cases)
        EXPECT_EQ(wxString(c.word), checker->GetWordAt(c.text, c.position))
            << wxString(c.text) << " @ " << c.position;
    delete checker;
}

TEST_F(SpellCheckerTest, NotInitialisedAnswersFalseAndOffersNoServiceToTheFields) {
    SpellChecker* checker = SpellChecker::GetInstance();
    m_checker = checker;
    wxArrayString list;
    wxString code = wxT("keep");
    EXPECT_FALSE(checker->IsWordCorrect(wxT("hello")));
    EXPECT_FALSE(checker->IgnoreWord(wxT("hello")));
    EXPECT_FALSE(checker->AddWord(wxT("hello")));
    EXPECT_FALSE(checker->GetSuggestions(wxT("helo"), list));
    EXPECT_FALSE(checker->SetLanguage(wxT("en_US")));
    EXPECT_FALSE(checker->GetLanguages(list));
    EXPECT_FALSE(checker->GetLanguageCode(wxT("English (United States)"), code));
    EXPECT_EQ(wxT("keep"), code);
    EXPECT_EQ(nullptr, GetSpellingService());

    WriteEnglish(Dict());
    Start();
    ISpellingService* fields = GetSpellingService();
    ASSERT_NE(nullptr, fields);
    EXPECT_TRUE(fields->IsWordCorrect(wxT("hello")));
    EXPECT_FALSE(fields->IsWordCorrectAt(wxT("hello wrld"), 7));
    Stop();
    EXPECT_EQ(nullptr, GetSpellingService()) << "a deleted service must not stay installed";
}

TEST_F(SpellCheckerTest, IgnoredWordsAnyCasePersonalWordsExactCase) {
    WriteEnglish(Dict());
    SpellChecker* checker = Start();
    EXPECT_TRUE(checker->IsWordCorrect(wxT("hello")));
    EXPECT_TRUE(checker->IsWordCorrect(wxT("apples")));  // affix rule of the dictionary
    EXPECT_FALSE(checker->IsWordCorrect(wxT("Vostrell")));

    EXPECT_TRUE(checker->IgnoreWord(wxT("Vostrell")));
    for (const wchar_t* form : {L"Vostrell", L"vostrell", L"VOSTRELL"})
        EXPECT_TRUE(checker->IsWordCorrect(form)) << wxString(form);

    EXPECT_TRUE(checker->AddWord(wxT("Zorbix")));
    EXPECT_TRUE(checker->IsWordCorrect(wxT("Zorbix")));
    EXPECT_FALSE(checker->IsWordCorrect(wxT("zorbix")));
    EXPECT_FALSE(checker->IsWordCorrect(wxT("ZORBIX")));

    EXPECT_FALSE(checker->IgnoreWord(wxString()));
    EXPECT_FALSE(checker->AddWord(wxString()));
}

// A piece with fewer than two letters is no word: never a mistake, and
// nothing to suggest for it. Two letters of any script make a word.
TEST_F(SpellCheckerTest, WhatIsNoWordIsNeverAMistake) {
    WriteEnglish(Dict());
    SpellChecker* checker = Start();
    struct Case {
        const char* piece;  // UTF-8
        bool correct;
    };
    const Case cases[] = {
        {"\xF0\x9F\x8C\xB1", true},          // an emoji
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", true},  // an emoji with its skin tone
        {"\xE2\x80\xA2", true},              // a bullet
        {"\xE2\x86\x92", true},              // an arrow
        {"\xE2\x80\x94", true},              // a dash
        {"\xC2\xB7", true},                   // a middle dot
        {"m", true},                           // a lone unit
        {"m\xC2\xB2", true},                   // square metres
        {"\xC3\xA9", true},                   // one accented letter
        {"'", true},
        {"hello", true},
        {"mm", false},                         // two letters are a word
        {"teh", false},
        {"\xC3\xB1u", false},                 // of any script
        {"\xD0\xBC\xD0\xB8\xD1\x80", false},
    };
    for (const Case& c : cases) {
        const wxString piece = wxString::FromUTF8(c.piece);
        EXPECT_EQ(c.correct, checker->IsWordCorrect(piece)) << piece;
        wxArrayString suggestions;
        if (c.correct) {
            EXPECT_FALSE(checker->GetSuggestions(piece, suggestions)) << piece;
        }
    }
}

// With a dictionary that knows "hello", the word beside a mark of any
// language is "hello" and correct wherever the caret stands in it; a
// misspelt word beside the same marks is still found.
TEST_F(SpellCheckerTest, AWordBesideAMarkOfAnyLanguageIsJudgedAlone) {
    WriteEnglish(Dict());
    SpellChecker* checker = Start();
    struct Case {
        const char* text;  // UTF-8
        bool correct;
    };
    const Case cases[] = {
        {"hello\xF0\x9F\x8C\xB1", true},                   // hello🌱
        {"\xF0\x9F\x8C\xB1hello", true},                   // 🌱hello
        {"\xC2\xABhello\xC2\xBB", true},                   // «hello»
        {"\xC2\xA1hello!", true},                          // ¡hello!
        {"\xC2\xBFhello?", true},                          // ¿hello?
        {"hello\xE2\x80\xA6", true},                       // hello…
        {"\xE2\x80\x9Ehello\xE2\x80\x9C", true},             // „hello“
        {"\xE2\x80\xB9hello\xE2\x80\xBA", true},             // ‹hello›
        {"hello\xE2\x80\x94world", true},                  // hello—world
        {"don\xE2\x80\x99t", true},                        // the typographic apostrophe
        {"hello2world", true},                              // each run of letters known
        {"\xC2\xABhelo\xC2\xBB", false},
        {"\xC2\xA1wrold!", false},
        {"2teh", false},
    };
    for (const Case& c : cases) {
        const wxString text = wxString::FromUTF8(c.text);
        for (long at = 0; at < long(text.length()); ++at) {
            const wxUniChar here = text[at];
            if (!((here >= 'a' && here <= 'z') || (here >= '0' && here <= '9'))) continue;  // on the word
            EXPECT_EQ(c.correct, checker->IsWordCorrectAt(text, at)) << c.text << " @ " << at;
        }
    }
    // A number is no word: nothing to ignore or to add.
    EXPECT_FALSE(checker->AddWordAt(wxT("size 12"), 6));
    EXPECT_FALSE(checker->IgnoreWordAt(wxT("size 12"), 6));
}

TEST_F(SpellCheckerTest, IgnoreWordAtRefusesAWordAlreadyIgnoredIgnoreWordDoesNot) {
    WriteEnglish(Dict());
    SpellChecker* checker = Start();
    EXPECT_TRUE(checker->IgnoreWordAt(wxT("see Vostrell now"), 6));
    EXPECT_FALSE(checker->IgnoreWordAt(wxT("VOSTRELL"), 0));
    EXPECT_FALSE(checker->IgnoreWordAt(wxString(), 0));
    EXPECT_FALSE(checker->IgnoreWordAt(wxT("a  b"), 2));  // no word there
    EXPECT_EQ(1u, checker->GetIgnoredWords().size());
    EXPECT_TRUE(checker->IgnoreWord(wxT("Vostrell")));
    EXPECT_EQ(2u, checker->GetIgnoredWords().size());
    EXPECT_TRUE(checker->IsWordCorrectAt(wxT("see vostrell now"), 4));

    EXPECT_TRUE(checker->AddWordAt(wxT("buy Zorbix"), 9));
    EXPECT_TRUE(checker->IsWordCorrectAt(wxT("Zorbix."), 6));  // caret behind the word
    EXPECT_FALSE(checker->AddWordAt(wxT("12 34"), 2));
}

TEST_F(SpellCheckerTest, SuggestionsOnlyForMisspeltWordsOfAtMostSeventyFiveCharacters) {
    WriteEnglish(Dict());
    SpellChecker* checker = Start();
    wxArrayString list;
    list.Add(wxT("stale"));
    EXPECT_TRUE(checker->GetSuggestions(wxT("helo"), list));
    EXPECT_NE(wxNOT_FOUND, list.Index(wxT("hello")));

    list.assign(1, wxT("stale"));
    EXPECT_FALSE(checker->GetSuggestions(wxT("hello"), list)) << "a correct word";
    EXPECT_TRUE(list.empty());

    // 75 characters are still looked up...
    const wxString near75 = wxString(kLong75.substr(0, 74)) + wxT("y");
    ASSERT_EQ(75u, near75.length());
    EXPECT_TRUE(checker->GetSuggestions(near75, list));
    EXPECT_NE(wxNOT_FOUND, list.Index(wxString(kLong75)));

    // ...76 are not, although the dictionary has a suggestion for the word.
    const wxString near76 = wxString(kLong76.substr(0, 75)) + wxT("y");
    ASSERT_EQ(76u, near76.length());
    ASSERT_NE(wxNOT_FOUND, checker->GetEngine()->SuggestWords(near76).Index(wxString(kLong76)));
    list.assign(1, wxT("stale"));
    EXPECT_FALSE(checker->GetSuggestions(near76, list));
    EXPECT_TRUE(list.empty());

    EXPECT_TRUE(checker->GetSuggestionsAt(wxT("say helo!"), 6, list));
    EXPECT_NE(wxNOT_FOUND, list.Index(wxT("hello")));
    checker->IgnoreWord(wxT("helo"));
    EXPECT_FALSE(checker->GetSuggestions(wxT("HELO"), list)) << "ignored words count as correct";
}

TEST_F(SpellCheckerTest, ListsPairsOfTheTableByCodeAndStartsWithEnglish) {
    WriteEnglish(Dict());
    WriteDictionary(System(), wxT("de_DE"), kUtf8Affix, {"Haus", "Stra\xc3\x9f" "e"});
    // The program's folder comes before the system's: this copy is not used.
    WriteDictionary(System(), wxT("en_US"), kUtf8Affix, {"systemword"});
    ASSERT_TRUE(WriteFile(Dict() + wxT("/fr_FR.aff"), kUtf8Affix));  // no .dic
    WriteDictionary(Dict(), wxT("xx_XX"), kUtf8Affix, {"xx"});        // not a known code

    SpellChecker* checker = Start();
    wxArrayString names;
    EXPECT_TRUE(checker->GetLanguages(names));
    EXPECT_EQ((std::vector<wxString>{wxT("German (Germany, original dictionary)"),
                                     wxT("English (United States)")}),
              std::vector<wxString>(names.begin(), names.end()));
    wxString name;
    EXPECT_TRUE(checker->GetLanguage(name));
    EXPECT_EQ(wxT("English (United States)"), name);
    EXPECT_TRUE(checker->IsWordCorrect(wxT("hello")));
    EXPECT_FALSE(checker->IsWordCorrect(wxT("systemword")));

    wxString code;
    EXPECT_TRUE(checker->GetLanguageCode(wxT("German (Germany, original dictionary)"), code));
    EXPECT_EQ(wxT("de_DE"), code);
    EXPECT_TRUE(checker->SetLanguage(code));
    EXPECT_TRUE(checker->GetLanguage(name));
    EXPECT_EQ(wxT("German (Germany, original dictionary)"), name);
    EXPECT_TRUE(checker->IsWordCorrect(wxT("Stra\u00dfe")));
    EXPECT_FALSE(checker->IsWordCorrect(wxT("hello")));

    EXPECT_FALSE(checker->SetLanguage(wxT("fr_FR")));
    EXPECT_FALSE(checker->SetLanguage(wxT("xx_XX")));
    EXPECT_TRUE(checker->GetLanguageCode(wxT("French (France)"), code));
    EXPECT_TRUE(code.empty());
    EXPECT_FALSE(checker->SetLanguage(code));
    EXPECT_TRUE(checker->GetLanguage(name));
    EXPECT_EQ(wxT("German (Germany, original dictionary)"), name) << "a refused code keeps the language";
    EXPECT_TRUE(checker->IsWordCorrect(wxT("Haus")));
}

TEST_F(SpellCheckerTest, WithoutEnglishEveryWordIsMisspeltUntilOneIsChosen) {
    WriteDictionary(Dict(), wxT("de_DE"), kUtf8Affix, {"Haus"});
    ASSERT_TRUE(WriteFile(Personal(), "Zorbix\r\n"));
    SpellChecker* checker = Start();
    wxArrayString names;
    checker->GetLanguages(names);
    EXPECT_EQ((std::vector<wxString>{wxT("German (Germany, original dictionary)")}),
              std::vector<wxString>(names.begin(), names.end()));
    wxString name = wxT("unchanged");
    EXPECT_TRUE(checker->GetLanguage(name));
    EXPECT_EQ(wxT("unchanged"), name);
    EXPECT_FALSE(checker->IsWordCorrect(wxT("Haus")));
    EXPECT_FALSE(checker->IsWordCorrect(wxT("Zorbix"))) << "no personal words without a dictionary";
    wxArrayString list;
    EXPECT_FALSE(checker->GetSuggestions(wxT("Hause"), list));
    EXPECT_TRUE(list.empty());

    checker->IgnoreWord(wxT("Haus"));
    EXPECT_TRUE(checker->IsWordCorrect(wxT("haus")));

    EXPECT_TRUE(checker->SetLanguage(wxT("de_DE")));
    EXPECT_TRUE(checker->IsWordCorrect(wxT("Zorbix")));
}

TEST_F(SpellCheckerTest, NoDictionaryFolderAtAll) {
    m_checker = SpellChecker::GetInstance();
    m_checker->SetFolders(m_dir.File(wxT("missing")), {}, Personal());
    EXPECT_TRUE(m_checker->Init());
    wxArrayString names;
    EXPECT_TRUE(m_checker->GetLanguages(names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(m_checker->SetLanguage(wxT("en_US")));
    EXPECT_FALSE(m_checker->IsWordCorrect(wxT("hello")));
}

TEST_F(SpellCheckerTest, TwoCodesSharingADisplayNameResolveToTheLastListed) {
    struct Case {
        std::vector<const wchar_t*> installed;
        size_t listed;
        const wchar_t* code;
    };
    const Case cases[] = {
        {{L"rw_RW"}, 1, L"rw_RW"},
        {{L"sw_KE"}, 1, L"sw_KE"},
        {{L"rw_RW", L"sw_KE"}, 2, L"sw_KE"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        for (const wchar_t* code : c.installed)
            WriteDictionary(folder.Path(), code, kUtf8Affix, {code == wxString(L"rw_RW") ? "rwanda" : "kenya"});
        m_checker = SpellChecker::GetInstance();
        m_checker->SetFolders(folder.Path(), {}, Personal());
        m_checker->Init();
        wxArrayString names;
        m_checker->GetLanguages(names);
        EXPECT_EQ(c.listed, static_cast<size_t>(std::count(names.begin(), names.end(),
                                                            wxString(wxT("Kiswahili (Africa)")))));
        wxString code;
        m_checker->GetLanguageCode(wxT("Kiswahili (Africa)"), code);
        EXPECT_EQ(wxString(c.code), code);
        // The engine opens the files of that very code.
        EXPECT_TRUE(m_checker->SetLanguage(code));
        EXPECT_TRUE(m_checker->IsWordCorrect(code == wxT("rw_RW") ? wxT("rwanda") : wxT("kenya")));
        Stop();
    }
}

TEST_F(SpellCheckerTest, DictionaryWhoseFilesCannotBeReadIsNotOpen) {
    struct Case {
        const char* name;
        std::string dic;
    };
    const Case cases[] = {
        {"empty dictionary file", ""},
        {"no word count", "hello\nworld\n"},
        {"zero words", "0\n"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        ASSERT_TRUE(WriteFile(folder.File(wxT("en_US.aff")), kUtf8Affix));
        ASSERT_TRUE(WriteFile(folder.File(wxT("en_US.dic")), c.dic));
        m_checker = SpellChecker::GetInstance();
        m_checker->SetFolders(folder.Path(), {}, Personal());
        m_checker->Init();
        EXPECT_TRUE(m_checker->SetLanguage(wxT("en_US"))) << c.name;
        EXPECT_FALSE(m_checker->GetEngine()->IsDictionaryOpen()) << c.name;
        EXPECT_FALSE(m_checker->IsWordCorrect(wxT("hello"))) << c.name;
        Stop();
    }
}

TEST_F(SpellCheckerTest, TranslatedInterfaceStillOpensTheDictionaryByItsCode) {
    WriteEnglish(Dict());
    WriteDictionary(Dict(), wxT("de_DE"), kUtf8Affix, {"Haus"});
    CLanguageManager* languages = CLanguageManager::GetInstance();
    ASSERT_EQ(0, languages->Init(DataDir() + wxT("/Languages"), wxT("German"), nullptr));
    SpellChecker* checker = Start();
    wxArrayString names;
    checker->GetLanguages(names);
    const wxString german = wxT("Deutsch (Deutschland, Originalw\u00f6rterbuch)");
    const wxString english = wxT("Englisch (Vereinigte Staaten)");
    EXPECT_EQ((std::vector<wxString>{german, english}),
              std::vector<wxString>(names.begin(), names.end()));
    wxString name;
    checker->GetLanguage(name);
    EXPECT_EQ(english, name);
    EXPECT_TRUE(checker->IsWordCorrect(wxT("hello")));
    wxString code;
    checker->GetLanguageCode(german, code);
    EXPECT_EQ(wxT("de_DE"), code);
    EXPECT_TRUE(checker->SetLanguage(code));
    EXPECT_TRUE(checker->IsWordCorrect(wxT("Haus")));
    Stop();
    delete languages;
}

// Every dictionary is named as an owner reads it, in the interface's
// language: a language and, in parentheses, where it is spoken or what sets
// it apart, without the abbreviations of the dictionaries' makers ("orig
// dict", "etal", "ortho.", "x-register").
TEST(SpellingLanguageNames, EveryNameReadsAsWordsInEveryInterfaceLanguage) {
    const struct {
        const wchar_t* language;
        const wchar_t* germanGermany;
        const wchar_t* spanishSpain;
    } languages[] = {
        {L"English", L"German (Germany, original dictionary)", L"Spanish (Spain and other countries)"},
        {L"German", L"Deutsch (Deutschland, Originalw\u00f6rterbuch)", L"Spanisch (Spanien und andere L\u00e4nder)"},
        {L"Spanish", L"Alem\u00e1n (Alemania, diccionario original)", L"Espa\u00f1ol (Espa\u00f1a y otros pa\u00edses)"},
    };
    const wxRegEx readable(wxT("^[^()]+( \\([^()]+\\))?$"));
    ASSERT_TRUE(readable.IsValid());
    for (const auto& language : languages) {
        SCOPED_TRACE(wxString(language.language).utf8_str().data());
        CLanguageManager* manager = CLanguageManager::GetInstance();
        ASSERT_EQ(0, manager->Init(DataDir() + wxT("/Languages"), language.language, nullptr));
        for (size_t row = 0; row < kSpellingLanguageCount; ++row) {
            const wxString code = kSpellingLanguages[row].code;
            const wxString name = wxGetTranslation(wxString::FromUTF8(kSpellingLanguages[row].name));
            EXPECT_TRUE(readable.Matches(name)) << code << ": " << name;
            for (const wchar_t* jargon : {L"orig dict", L"etal", L"ortho.", L"x-register", L"Bokmaal", L"- ", L"-old"})
                EXPECT_EQ(wxNOT_FOUND, name.Find(jargon)) << code << ": " << name;
            if (code == wxT("de_DE")) {
                EXPECT_EQ(wxString(language.germanGermany), name);
            }
            if (code == wxT("es_ES")) {
                EXPECT_EQ(wxString(language.spanishSpain), name);
            }
        }
        delete manager;
    }
}

// The names follow the interface language of the moment they are listed
// (the service is built before the catalogue is chosen); a start opens the
// dictionary chosen, else the interface language's where it is installed.
TEST_F(SpellCheckerTest, NamesFollowTheLanguageAndAStartOpensTheChosenOrTheLanguagesDictionary) {
    WriteEnglish(Dict());
    WriteDictionary(Dict(), wxT("de_DE"), kUtf8Affix, {"Haus"});
    SpellChecker* checker = Start();
    wxArrayString names;
    checker->GetLanguages(names);
    EXPECT_EQ(wxT("German (Germany, original dictionary)"), names[0]);
    CLanguageManager* languages = CLanguageManager::GetInstance();
    ASSERT_EQ(0, languages->Init(DataDir() + wxT("/Languages"), wxT("German"), nullptr));
    checker->GetLanguages(names);
    const wxString german = wxT("Deutsch (Deutschland, Originalw\u00f6rterbuch)");
    EXPECT_EQ(german, names[0]);
    wxString code;
    checker->GetLanguageCode(german, code);
    EXPECT_EQ(wxT("de_DE"), code);

    const struct {
        const wchar_t* chosen;
        const wchar_t* language;
        const wchar_t* opened;
    } rows[] = {
        {L"", L"German", L"de_DE"},       // nothing chosen: the interface's language
        {L"", L"Spanish", L"en_US"},      // no Spanish dictionary installed here
        {L"", L"English", L"en_US"},
        {L"en_US", L"German", L"en_US"},  // the owner's choice counts
        {L"de_DE", L"English", L"de_DE"},
        {L"fr_FR", L"German", L"de_DE"},  // a choice whose files have gone
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(checker->SelectStartLanguage(row.chosen, row.language)) << row.chosen << row.language;
        EXPECT_EQ(wxString(row.opened), checker->GetSelectedCode()) << row.chosen << " " << row.language;
    }
    EXPECT_TRUE(checker->SelectStartLanguage(wxT(""), wxT("German")));
    EXPECT_TRUE(checker->IsWordCorrect(wxT("Haus")));
    Stop();
    delete languages;
}

// The other services of the core facade, doing nothing.
struct QuietStyles : IStyleManager {
    long Init() override { return 0; }
};
struct QuietProject : IProjectManager {
    long Init() override { return 0; }
};
struct QuietWeb : IWebManager {
    long Init() override { return 0; }
};
struct QuietNet : INetManager {
    bool Init() override { return true; }
};
struct QuietXslt : IXsltTransform {
    bool Initialize() override { return true; }
};

TEST_F(SpellCheckerTest, TheCoreFacadeStartsTheSpellCheckerAndDeletesItAtTheEnd) {
    WriteEnglish(Dict());
    SpellChecker* checker = SpellChecker::GetInstance();
    checker->SetFolders(Dict(), {}, Personal());
    CoreServiceProviders providers;
    providers.styleManager = [] { return new QuietStyles; };
    providers.projectManager = [] { return new QuietProject; };
    providers.webManager = [] { return new QuietWeb; };
    providers.netManager = [] { return new QuietNet; };
    providers.xsltTransform = [] { return new QuietXslt; };
    providers.spellChecker = [] { return SpellChecker::GetInstance(); };
    CCore* core = CCore::GetInstance();
    core->SetServiceProviders(providers);
    ASSERT_EQ(0, core->Init());
    EXPECT_TRUE(checker->IsInitialized());
    EXPECT_TRUE(checker->IsWordCorrect(wxT("hello")));
    EXPECT_NE(nullptr, GetSpellingService());

    core->Done();  // deletes the checker through the core's interface
    EXPECT_EQ(nullptr, GetSpellingService());
    SpellChecker* fresh = SpellChecker::GetInstance();
    EXPECT_FALSE(fresh->IsInitialized()) << "the accessor makes a new instance";
    delete fresh;
    delete core;
    delete CCategoriesManager::GetInstance();
    delete CProductManager::GetInstance();
    delete CLanguageManager::GetInstance();
    delete CPagesManager::GetInstance();
}

// ---------------------------------------------------------------------------
// The personal dictionary.

TEST_F(SpellCheckerTest, PersonalFileSkipsBlankAndSemicolonLinesInAnyMarkedEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8 without a mark", "apple\r\n\r\n;\r\n  pear  \r\n"},
        {"UTF-8 with a mark, LF only", "\xEF\xBB\xBF" "apple\n\n ; \npear\n"},
        {"UTF-16 LE with a mark", std::string("\xFF\xFE" "a\0p\0p\0l\0e\0\n\0;\0\n\0 \0p\0e\0a\0r\0", 28)},
    };
    for (const Case& c : cases) {
        PersonalWordList list;
        list.SetFileName(m_dir.File(wxT("words.dic")));
        ASSERT_TRUE(WriteFile(list.GetFileName(), c.bytes));
        EXPECT_TRUE(list.Load()) << c.name;
        EXPECT_EQ((std::vector<wxString>{wxT("apple"), wxT("pear")}), list.GetWords()) << c.name;
    }
    PersonalWordList missing;
    missing.SetFileName(m_dir.File(wxT("none.dic")));
    missing.AddWord(wxT("kept"));
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(std::vector<wxString>{wxT("kept")}, missing.GetWords());
}

TEST_F(SpellCheckerTest, AddedWordIsWrittenAtOnceSortedWithCrLfInUtf8) {
    WriteEnglish(Dict());
    SpellChecker* checker = Start();
    EXPECT_TRUE(checker->AddWord(wxT("zebra")));
    // Written before the run ends: a crash now loses nothing.
    EXPECT_EQ("zebra\r\n", ReadFile(Personal()));
    EXPECT_TRUE(checker->AddWord(wxT("apple")));
    EXPECT_TRUE(checker->AddWord(wxT("\u00e9clair")));
    EXPECT_TRUE(checker->AddWord(wxT("zebra")));
    EXPECT_EQ("apple\r\nzebra\r\nzebra\r\n\xc3\xa9" "clair\r\n", ReadFile(Personal()));
    EXPECT_FALSE(wxFileName::FileExists(Personal() + wxT(".tmp")));
    EXPECT_FALSE(checker->GetEngine()->IsPersonalChanged());

    Start();  // the next run reads them back
    EXPECT_TRUE(m_checker->IsWordCorrect(wxT("\u00e9clair")));
    EXPECT_TRUE(m_checker->IsWordCorrect(wxT("zebra")));
}

TEST_F(SpellCheckerTest, PersonalFileThatCannotBeWrittenIsReported) {
    WriteEnglish(Dict());
    ASSERT_TRUE(WriteFile(m_dir.File(wxT("plainfile")), "x"));
    const wxString path = m_dir.File(wxT("plainfile/Tester.dic"));  // its folder is a file
    SpellChecker* checker = Start(path);
    RecordingOutput output;
    EXPECT_FALSE(checker->AddWord(wxT("Zorbix"))) << "a lost word must not be reported as kept";
    EXPECT_TRUE(checker->IsWordCorrect(wxT("Zorbix"))) << "still known for this run";
    ASSERT_FALSE(output.lines.empty());
    EXPECT_EQ(wxT("Unable to open personal dictionary file\n"), output.lines.front());
    EXPECT_TRUE(checker->GetEngine()->IsPersonalChanged());
    Stop();  // the end of the run tries once more, and says so again
    EXPECT_EQ(2u, output.lines.size());
}

// Reads the personal dictionary while the file cannot be read (as another
// user: even root then meets the file's permissions).
class UnreadableForThisThread {
public:
    explicit UnreadableForThisThread(const wxString& file) : m_file(file) {
        struct stat info {};
        ::stat(file.fn_str(), &info);
        m_mode = info.st_mode & 07777;
        ::chmod(file.fn_str(), 0);
        m_uid = ::setfsuid(65534);
    }
    ~UnreadableForThisThread() { Restore(); }
    void Restore() {
        if (m_restored) return;
        m_restored = true;
        ::setfsuid(m_uid);
        ::chmod(m_file.fn_str(), m_mode);
    }

private:
    wxString m_file;
    int m_mode = 0;
    int m_uid = 0;
    bool m_restored = false;
};

TEST_F(SpellCheckerTest, PersonalFileThatCouldNotBeReadIsNeverWrittenOver) {
    WriteEnglish(Dict());
    ASSERT_TRUE(WriteFile(Personal(), "Zanzibar\r\nquokka\r\n"));
    // The other user may enter the test's folders but not read the file (or,
    // when a folder further up is closed to it, not even see the file).
    const wxString userFolder = wxFileName(Personal()).GetPath();
    for (const wxString& folder : {wxFileName(userFolder).GetPath(), userFolder})
        ::chmod(folder.fn_str(), 0755);
    RecordingOutput output;
    UnreadableForThisThread unreadable(Personal());
    SpellChecker* checker = Start();
    unreadable.Restore();
    ASSERT_EQ(1u, output.lines.size()) << "the failed read is reported";
    EXPECT_TRUE(checker->GetEngine()->GetPersonalWords().GetWords().empty());

    EXPECT_FALSE(checker->AddWord(wxT("wombat"))) << "writing would drop the unread words";
    EXPECT_EQ(std::vector<wxString>{wxT("wombat")}, checker->GetEngine()->GetPersonalWords().GetWords())
        << "still known for this run";
    Stop();
    EXPECT_EQ("Zanzibar\r\nquokka\r\n", ReadFile(Personal()));
    EXPECT_EQ(3u, output.lines.size()) << "the refused writes are reported";
}

TEST_F(SpellCheckerTest, ReadingThePersonalFileNeverRewritesIt) {
    WriteEnglish(Dict());
    ASSERT_TRUE(WriteFile(Personal(), "zebra\napple\n"));
    Start();
    Stop();
    EXPECT_EQ("zebra\napple\n", ReadFile(Personal()));
}

// ---------------------------------------------------------------------------
// The engine.

TEST_F(SpellCheckerTest, StoringTheSameOptionAgainIsRefusedButApplyingReopens) {
    WriteEnglish(Dict());
    MySpellInterface engine;
    EXPECT_TRUE(engine.StoreOption(EngineOption(kOptionDictionaryPath, wxT("Dictionary Path"),
                                                Dict(), EngineOption::KIND_FOLDER)));
    engine.ApplyAllOptions();
    EXPECT_FALSE(engine.IsDictionaryOpen()) << "no language chosen yet";
    EXPECT_TRUE(engine.HasDictionary(wxT("en_US")));

    EngineOption language(kOptionLanguage, wxT("Language"), wxT("en_US"), EngineOption::KIND_TEXT);
    EXPECT_TRUE(engine.StoreOption(language));
    EXPECT_FALSE(engine.StoreOption(language));
    EXPECT_FALSE(engine.StoreOption(EngineOption()));
    engine.ApplyAllOptions();
    EXPECT_TRUE(engine.IsDictionaryOpen());
    EXPECT_TRUE(engine.IsKnownWord(wxT("hello")));

    // New files under the same name are read by the next apply.
    WriteDictionary(Dict(), wxT("en_US"), kUtf8Affix, {"replaced"});
    EXPECT_FALSE(engine.StoreOption(language));
    engine.ApplyAllOptions();
    EXPECT_TRUE(engine.IsKnownWord(wxT("replaced")));
    EXPECT_FALSE(engine.IsKnownWord(wxT("hello")));

    EXPECT_FALSE(engine.ApplyOption(EngineOption(wxT("colour"), wxT("Colour"), wxT("red"), 1)));
}

TEST_F(SpellCheckerTest, ExplicitFilesReplaceFolderAndLanguage) {
    WriteEnglish(Dict());
    WriteDictionary(System(), wxT("mine"), kUtf8Affix, {"mineword"});
    MySpellInterface engine;
    engine.StoreOption(EngineOption(kOptionDictionaryPath, wxT(""), Dict(), EngineOption::KIND_FOLDER));
    engine.StoreOption(EngineOption(kOptionLanguage, wxT(""), wxT("en_US"), EngineOption::KIND_TEXT));
    engine.StoreOption(EngineOption(kOptionAffixFile, wxT(""), System() + wxT("/mine.aff"),
                                    EngineOption::KIND_FILE));
    engine.StoreOption(EngineOption(kOptionDictFile, wxT(""), System() + wxT("/mine.dic"),
                                    EngineOption::KIND_FILE));
    engine.ApplyAllOptions();
    EXPECT_TRUE(engine.IsKnownWord(wxT("mineword")));
    EXPECT_EQ(nullptr, engine.FindOption(kOptionLanguage));
}

TEST_F(SpellCheckerTest, EightBitDictionaryGetsWordsInItsOwnCharacterSet) {
    WriteDictionary(Dict(), wxT("fr_FR"),
                    "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkw\xe9\n",
                    {"caf\xe9", "na\xefve"});
    MySpellInterface engine;
    engine.StoreOption(EngineOption(kOptionDictionaryPath, wxT(""), Dict(), EngineOption::KIND_FOLDER));
    engine.StoreOption(EngineOption(kOptionLanguage, wxT(""), wxT("fr_FR"), EngineOption::KIND_TEXT));
    engine.ApplyAllOptions();
    ASSERT_TRUE(engine.IsDictionaryOpen());
    EXPECT_EQ(wxT("ISO8859-1"), engine.GetDictionaryEncoding());
    EXPECT_TRUE(engine.IsKnownWord(wxT("caf\u00e9")));
    EXPECT_TRUE(engine.IsKnownWord(wxT("na\u00efve")));
    EXPECT_FALSE(engine.IsKnownWord(wxT("\u043c\u0438\u0440")));  // not in the character set
    EXPECT_NE(wxNOT_FOUND, engine.SuggestWords(wxT("cafe")).Index(wxT("caf\u00e9")));
}

// ---------------------------------------------------------------------------
// The dictionaries of Debian's hunspell-en-us, hunspell-de-de and hunspell-es.

TEST(SpellCheckerSystem, DebianDictionaries) {
    const wxString system = wxT("/usr/share/hunspell");
    for (const wchar_t* code : {L"en_US", L"de_DE", L"es_ES"})
        ASSERT_TRUE(wxFileName::FileExists(system + wxT("/") + code + wxT(".dic")))
            << wxString(code) << ": install hunspell-en-us, hunspell-de-de and hunspell-es";
    TempDir dir;
    SpellChecker* checker = SpellChecker::GetInstance();
    checker->SetFolders(dir.File(wxT("dict")), {system}, dir.File(wxT("Tester.dic")));
    ASSERT_TRUE(checker->Init());

    wxArrayString names;
    checker->GetLanguages(names);
    for (const wchar_t* name : {L"English (United States)", L"German (Germany, original dictionary)",
                                L"Spanish (Spain and other countries)", L"Spanish (Mexico)"})
        EXPECT_NE(wxNOT_FOUND, names.Index(name)) << wxString(name);

    EXPECT_TRUE(checker->IsWordCorrect(wxT("receive")));
    EXPECT_TRUE(checker->IsWordCorrectAt(wxT("I don't know."), 3));
    EXPECT_FALSE(checker->IsWordCorrect(wxT("recieve")));
    wxArrayString list;
    EXPECT_TRUE(checker->GetSuggestionsAt(wxT("We recieve it"), 5, list));
    EXPECT_NE(wxNOT_FOUND, list.Index(wxT("receive")));

    ASSERT_TRUE(checker->SetLanguage(wxT("de_DE")));
    EXPECT_TRUE(checker->IsWordCorrect(wxT("Stra\u00dfe")));
    EXPECT_TRUE(checker->IsWordCorrect(wxT("H\u00e4user")));
    EXPECT_FALSE(checker->IsWordCorrect(wxT("receive")));

    ASSERT_TRUE(checker->SetLanguage(wxT("es_ES")));
    EXPECT_TRUE(checker->IsWordCorrect(wxT("ni\u00f1o")));
    EXPECT_TRUE(checker->GetSuggestions(wxT("nino"), list));
    EXPECT_NE(wxNOT_FOUND, list.Index(wxT("ni\u00f1o")));
    delete checker;
}

}  // namespace
}  // namespace test
}  // namespace vostrell

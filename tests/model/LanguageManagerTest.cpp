#include "FakeViews.h"
#include "ModelFixture.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "model/CatalogueRecords.h"
#include "model/LanguageManager.h"
#include "model/StoreData.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace vostrell {
namespace {

using test::ScopedEnv;

bool LocaleInstalled(const char* name) {
    locale_t loc = newlocale(LC_ALL_MASK, name, (locale_t)0);
    if (!loc) return false;
    freelocale(loc);
    return true;
}

class LanguageManagerTest : public test::TracedTest {
protected:
    void SetUp() override {
        TracedTest::SetUp();
        m_folder = platform::DataPath(wxT("Languages"));
    }
    void TearDown() override {
        delete CLanguageManager::GetInstance();
        TracedTest::TearDown();
    }
    CLanguageManager* lm() { return CLanguageManager::GetInstance(); }

    test::RecordingMainWindow m_frame;
    wxString m_folder;
};

TEST_F(LanguageManagerTest, ChosenCatalogueTranslatesWhateverTheSystemLocale) {
    // Tests run in the C locale; the owner's choice alone decides.
    ASSERT_EQ(0L, lm()->Init(m_folder, wxT("German"), &m_frame));
    EXPECT_TRUE(Logged(wxT("German languaje added success")));
    EXPECT_EQ(wxString("Neue Gruppe"), wxGetTranslation(wxT("New Category")));
    // Shown names take the language loaded; the untaxed category's stored
    // name stays.
    EXPECT_EQ(wxString("Keine"), TaxCategoryLabel(ProductData().tax));
    EXPECT_EQ(wxString("None"), ProductData().tax);
    wxString current;
    lm()->GetCurrentLanguage(current);
    EXPECT_EQ(wxString("German"), current);
    // The first load does not call the frame back.
    EXPECT_EQ(0, m_frame.Count("OnLanguageChanged"));

    ASSERT_EQ(0L, lm()->ChangeLanguage(wxT("Spanish")));
    EXPECT_EQ(wxString("Ninguno"), TaxCategoryLabel(ProductData().tax));
    EXPECT_EQ(1, m_frame.Count("OnLanguageChanged"));

    // The same name again reloads nothing and tells nobody.
    ASSERT_EQ(0L, lm()->ChangeLanguage(wxT("Spanish")));
    EXPECT_EQ(1, m_frame.Count("OnLanguageChanged"));
}

// The toolkit translates its own button labels (OK, Cancel) in the message
// locale: it follows the owner's language, while numbers stay in C.
TEST_F(LanguageManagerTest, ToolkitLabelsFollowTheLanguageNumbersStayInC) {
    if (!LocaleInstalled("de_DE.UTF-8") || !LocaleInstalled("es_ES.UTF-8"))
        GTEST_SKIP() << "de_DE and es_ES locales are not installed";
    const struct {
        const char* language;
        const char* messages;
    } cases[] = {{"German", "de_DE"}, {"Spanish", "es_ES"}, {"English", "C"}, {"German", "de_DE"}};
    ASSERT_EQ(0L, lm()->Init(m_folder, wxT("English"), &m_frame));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_EQ(0L, lm()->ChangeLanguage(wxString(c.language)));
        EXPECT_EQ(0, std::string(setlocale(LC_MESSAGES, nullptr)).rfind(c.messages, 0));
        EXPECT_STREQ("C", setlocale(LC_NUMERIC, nullptr));
    }
    setlocale(LC_MESSAGES, "C");
}

// The toolkit's own texts (the titles of the desktop's choosers) come from
// its catalogue, and the C library's error texts keep their accents, while
// the process's character type stays "C".
TEST_F(LanguageManagerTest, ToolkitTextsAndSystemErrorsSpeakTheLanguageWhole) {
    if (!LocaleInstalled("de_DE.UTF-8") || !LocaleInstalled("es_ES.UTF-8"))
        GTEST_SKIP() << "de_DE and es_ES locales are not installed";
    if (!wxFileName::FileExists(wxT("/usr/share/locale/es/LC_MESSAGES/wxstd-3.2.mo")))
        GTEST_SKIP() << "the toolkit's catalogues (wx3.2-i18n) are not installed";
    const struct {
        const char* language;
        const char* colour;
        const char* readOnly;
    } cases[] = {{"Spanish", "Elija un color", "sólo lectura"},
                 {"German", "Farbe wählen", "nur lesbar"},
                 {"English", "Choose colour", "Read-only file system"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_EQ(0L, lm()->Init(m_folder, wxString(c.language), &m_frame));
        EXPECT_EQ(wxString::FromUTF8(c.colour), wxGetTranslation(wxT("Choose colour")));
        // The program's own texts are still found beside the toolkit's.
        if (std::string(c.language) == "Spanish") {
            EXPECT_EQ(wxString("Ninguno"), TaxCategoryLabel(ProductData().tax));
        }
        EXPECT_TRUE(SystemErrorText(EROFS).Contains(wxString::FromUTF8(c.readOnly))) << SystemErrorText(EROFS);
        EXPECT_STREQ("C", setlocale(LC_CTYPE, nullptr));
    }
}

// A desktop that lists languages of its own (LANGUAGE, asked before the
// message locale) does not take the toolkit's texts and the system's errors
// from the owner's language; the list is the desktop's again afterwards.
TEST_F(LanguageManagerTest, ADesktopsLanguageListDoesNotOutvoteTheOwnersLanguage) {
    if (!LocaleInstalled("de_DE.UTF-8") || !LocaleInstalled("es_ES.UTF-8"))
        GTEST_SKIP() << "de_DE and es_ES locales are not installed";
    ScopedEnv desktop(wxT("LANGUAGE"), wxT("es_ES:es"));
    const struct {
        const char* language;
        const char* readOnly;
    } cases[] = {{"German", "nur lesbar"}, {"English", "Read-only file system"}, {"Spanish", "sólo lectura"},
                 {"German", "nur lesbar"}};
    ASSERT_EQ(0L, lm()->Init(m_folder, wxT("English"), &m_frame));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_EQ(0L, lm()->ChangeLanguage(wxString(c.language)));
        EXPECT_TRUE(SystemErrorText(EROFS).Contains(wxString::FromUTF8(c.readOnly))) << SystemErrorText(EROFS);
    }
    delete CLanguageManager::GetInstance();
    EXPECT_STREQ("es_ES:es", getenv("LANGUAGE"));
}

// The message locale is the process's: a manager that goes away after a
// Spanish run leaves the toolkit's labels as it found them, so a window made
// later (another dialog of the same test program) does not say "Cerrar".
TEST_F(LanguageManagerTest, ADeletedManagerGivesTheMessageLocaleBack) {
    if (!LocaleInstalled("es_ES.UTF-8")) GTEST_SKIP() << "the es_ES locale is not installed";
    ASSERT_NE(nullptr, setlocale(LC_MESSAGES, "C"));
    for (const wxString language : {wxT("Spanish"), wxT("German")}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(0L, lm()->Init(m_folder, language, &m_frame));
        ASSERT_EQ(0L, lm()->ChangeLanguage(wxT("Spanish")));
        ASSERT_EQ(0, std::string(setlocale(LC_MESSAGES, nullptr)).rfind("es_ES", 0));
        delete CLanguageManager::GetInstance();
        EXPECT_STREQ("C", setlocale(LC_MESSAGES, nullptr));
    }
}

TEST_F(LanguageManagerTest, MissingCatalogueLeavesEnglishButStillBecomesCurrent) {
    ASSERT_EQ(0L, lm()->Init(m_folder, wxT("German"), &m_frame));
    m_log->Log().Clear();
    ASSERT_EQ(0L, lm()->ChangeLanguage(wxT("Klingon")));
    EXPECT_TRUE(Logged(wxT("Can't add Klingon languaje")));
    wxString current;
    lm()->GetCurrentLanguage(current);
    EXPECT_EQ(wxString("Klingon"), current);
    EXPECT_EQ(1, m_frame.Count("OnLanguageChanged"));
    EXPECT_EQ(wxString("None"), ProductData().tax);
    EXPECT_EQ(wxString("New Category"), wxGetTranslation(wxT("New Category")));
}

TEST_F(LanguageManagerTest, MissingFolderAtStartIsNoError) {
    ASSERT_EQ(0L, lm()->Init(wxT("/nonexistent/Languages"), wxT("German"), &m_frame));
    EXPECT_TRUE(Logged(wxT("Can't add German languaje")));
    EXPECT_EQ(wxString("None"), ProductData().tax);
    wxArrayString names;
    names.Add(wxT("stale"));
    EXPECT_EQ(0L, lm()->GetAvailableLanguages(names));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(Logged(wxT("The languages directory does not exist:/nonexistent/Languages")));
}

TEST_F(LanguageManagerTest, AvailableLanguagesAreTheCataloguesOfTheFolderTree) {
    test::TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("sub/.hidden"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(test::WriteFile(dir.File("German.mo"), "x"));
    ASSERT_TRUE(test::WriteFile(dir.File("sub/German.mo"), "x"));
    ASSERT_TRUE(test::WriteFile(dir.File("sub/.hidden/Spanish.mo"), "x"));
    ASSERT_TRUE(test::WriteFile(dir.File("notes.txt"), "x"));
    ASSERT_EQ(0L, lm()->Init(dir.Path(), wxT("English"), &m_frame));
    wxArrayString names;
    ASSERT_EQ(0L, lm()->GetAvailableLanguages(names));
    names.Sort();
    ASSERT_EQ(3u, names.size());
    EXPECT_EQ(wxString("German"), names[0]);
    EXPECT_EQ(wxString("German"), names[1]);
    EXPECT_EQ(wxString("Spanish"), names[2]);
}

TEST_F(LanguageManagerTest, InstalledCataloguesAreListed) {
    ASSERT_EQ(0L, lm()->Init(m_folder, wxT("English"), &m_frame));
    wxArrayString names;
    ASSERT_EQ(0L, lm()->GetAvailableLanguages(names));
    EXPECT_NE(wxNOT_FOUND, names.Index(wxT("German")));
    EXPECT_NE(wxNOT_FOUND, names.Index(wxT("Spanish")));
}

TEST_F(LanguageManagerTest, OperationsBeforeInitAreRefused) {
    wxString text;
    wxArrayString names;
    wxChar decimal = wxT('?');
    EXPECT_EQ(RESULT_NOT_INITIALIZED, lm()->ChangeLanguage(wxT("German")));
    EXPECT_EQ(RESULT_NOT_INITIALIZED, lm()->GetCurrentLanguage(text));
    EXPECT_EQ(RESULT_NOT_INITIALIZED, lm()->GetAvailableLanguages(names));
    EXPECT_EQ(RESULT_NOT_INITIALIZED, lm()->GetDecimalCharacter(decimal));
    EXPECT_EQ(wxT('?'), decimal);
}

TEST_F(LanguageManagerTest, DeletingTheManagerDropsItsCatalogue) {
    ASSERT_EQ(0L, lm()->Init(m_folder, wxT("German"), &m_frame));
    EXPECT_EQ(wxString("Keine"), wxGetTranslation(wxT("None")));
    delete CLanguageManager::GetInstance();
    EXPECT_EQ(wxString("None"), wxGetTranslation(wxT("None")));
    EXPECT_FALSE(lm()->IsInitialized());  // a fresh instance
}

TEST_F(LanguageManagerTest, DecimalCharacterComesFromRegionalSettingsNotFromTheLanguage) {
    struct Case {
        const char* locale;
        wxChar decimal;
    };
    const Case cases[] = {{"C", wxT('.')}, {"de_DE.UTF-8", wxT(',')}, {"en_US.UTF-8", wxT('.')},
                          {"es_ES.UTF-8", wxT(',')}, {"xx_NOWHERE", wxT('.')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        if (std::string(c.locale) != "xx_NOWHERE" && !LocaleInstalled(c.locale)) {
            ADD_FAILURE() << "locale not installed (package locales-all): " << c.locale;
            continue;
        }
        ScopedEnv env("LC_ALL", c.locale);
        ASSERT_EQ(0L, lm()->Init(m_folder, wxT("English"), &m_frame));
        wxChar decimal = 0;
        ASSERT_EQ(0L, lm()->GetDecimalCharacter(decimal));
        EXPECT_EQ(c.decimal, decimal);
        // Changing the interface language keeps the regional separator.
        lm()->ChangeLanguage(c.decimal == wxT(',') ? wxT("English") : wxT("German"));
        lm()->ChangeLanguage(wxT("Spanish"));
        lm()->GetDecimalCharacter(decimal);
        EXPECT_EQ(c.decimal, decimal);
        // The process keeps writing numbers with '.'.
        EXPECT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr));
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", 12.5);
        EXPECT_STREQ("12.50", buffer);
    }
}

}  // namespace
}  // namespace vostrell

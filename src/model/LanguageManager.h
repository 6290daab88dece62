// The interface language and the number format of the program. The chosen
// language's catalogue ("German.mo" in the "Languages" data folder) takes
// effect whatever the system locale is; the decimal and thousands
// separators come from the user's regional settings, read without changing
// the process's locale (files, SQL and URLs keep '.').
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxTranslations;

namespace vostrell {

class IMainWindow;

class CLanguageManager {
public:
    // The instance, created on the first call (not initialised); null when
    // memory runs out.
    static CLanguageManager* GetInstance();
    // Clean-up, then the instance pointer is cleared.
    ~CLanguageManager();

    // Called once by the main frame while it is built: the catalogue folder,
    // the language setting and the frame to tell about later changes. From
    // then on the money helpers show amounts with the regional decimal
    // character, until the manager is deleted.
    long Init(const wxString& catalogueFolder, const wxString& language, IMainWindow* frame);
    // Loads the named catalogue; RESULT_FAILED when no translations object
    // can be set up. A missing catalogue is logged and the texts stay
    // untranslated; the name becomes current either way.
    long InitLanguage(const wxString& language);
    // Loads another language and tells the frame; the current name does nothing.
    long ChangeLanguage(const wxString& language);
    long GetCurrentLanguage(wxString& language);
    // The names of the catalogues in the folder and its subfolders.
    long GetAvailableLanguages(wxArrayString& languages);
    // The decimal character of the user's regional settings, read at Init.
    long GetDecimalCharacter(wxChar& decimal);
    // Its thousands separator (0 for none), read at Init.
    wxChar GetThousandsCharacter() const { return m_initialized ? m_thousands : wxChar(0); }
    // The decimal character the interface language writes numbers with: a
    // comma for German, Spanish and French, a full stop otherwise.
    static wxChar LanguageDecimalCharacter(const wxString& language);
    bool IsInitialized() const { return m_initialized; }

private:
    CLanguageManager() = default;
    CLanguageManager(const CLanguageManager&) = delete;
    CLanguageManager& operator=(const CLanguageManager&) = delete;

    void CleanUp();
    // The separators of the user's regional settings (LC_ALL, LC_NUMERIC,
    // LANG), read without touching the process's locale; those of the "C"
    // locale ('.' and none) when the settings name no usable locale.
    static void ReadRegionalSeparators(wxChar& decimal, wxChar& thousands);

    bool m_initialized = false;
    wxString m_catalogueFolder;
    wxTranslations* m_translations = nullptr;  // installed in the toolkit, which owns it
    int m_languageId = 0;            // the system's default language
    wxString m_currentLanguage;
    wxChar m_decimal = 0;
    wxChar m_thousands = 0;
    IMainWindow* m_callbackData = nullptr;  // the frame; not owned
};

}  // namespace vostrell

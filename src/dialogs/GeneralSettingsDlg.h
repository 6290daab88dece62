// The program options ("General Settings"): how the program starts, whether
// new products and categories are made automatically, auto-save and its
// period, and the skin, interface language and spell-check dictionary.
//
// Skin, language and dictionary take effect the moment they are chosen.
// Cancel (also Escape and the close box) switches skin and language back to
// what they were when the dialog was filled; the dictionary stays as chosen
// until the program ends (it is not stored). The owner stores the other
// values with SaveSettings after OK.
#pragma once

#include "controls/CustomTextCtrl.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <vector>

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

namespace vostrell {

class CSkinManager;

// Window identifiers of the dialog.
enum {
    ID_GENERALSETTINGS = 12000,
    ID_GENERALSETTINGS_AUTOSAVE = 12002,
    ID_GENERALSETTINGS_START_RESUME = 12003,
    ID_GENERALSETTINGS_START_EMPTY = 12004,
    ID_GENERALSETTINGS_CREATE_AUTO = 12005,
    ID_GENERALSETTINGS_CREATE_MANUAL = 12006,
    ID_GENERALSETTINGS_MINUTES_SLIDER = 12007,
    ID_GENERALSETTINGS_MINUTES = 12008,
    ID_GENERALSETTINGS_SKIN = 12009,
    ID_GENERALSETTINGS_LANGUAGE = 10000,
    ID_GENERALSETTINGS_DICTIONARY = 10001,
};

// What the dialog needs of the main window: its skin manager (for the list
// of skins) and the switch to another skin.
class IGeneralSettingsOwner {
public:
    virtual ~IGeneralSettingsOwner() = default;
    // Switches the window and its skin clients to the named skin; false
    // when the window has no skin manager.
    virtual bool ChangeSkin(const wxString& skin) = 0;
    // Null when the window has none.
    virtual CSkinManager* GetSkinManager() = 0;
};

// The auto-save period in whole minutes, between these bounds.
const int kAutoSaveMinMinutes = 1;
const int kAutoSaveMaxMinutes = 10;


class CGeneralSettings : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CGeneralSettings);
    wxDECLARE_EVENT_TABLE();

public:
    CGeneralSettings() = default;
    CGeneralSettings(wxWindow* parent, IGeneralSettingsOwner* owner, bool showLanguageRow,
                     const wxString& caption);
    bool Create(wxWindow* parent, IGeneralSettingsOwner* owner, bool showLanguageRow,
                const wxString& caption);
    void CreateControls();

    // Fills the controls from the stored general settings; false, controls
    // untouched, when they cannot be read.
    bool LoadSettings();
    // Stores the six general settings from the controls; false when the
    // write fails.
    bool SaveSettings();
    // Re-labels the dialog in the current interface language.
    bool ChangeLanguage();
    // Fills the controls again whenever the dialog is shown.
    bool Show(bool show = true) override;

    wxCheckBox* GetAutoSaveCheck() const { return m_autoSaveCheck; }
    wxSlider* GetAutoSaveSlider() const { return m_autoSaveSlider; }
    wxTextCtrl* GetAutoSaveMinutes() const { return m_autoSaveMinutes; }
    wxComboBox* GetSkinCombo() const { return m_skinCombo; }
    wxComboBox* GetLanguageCombo() const { return m_languageCombo; }
    wxComboBox* GetDictionaryCombo() const { return m_dictionaryCombo; }

private:
    void OnStartResume(wxCommandEvent& event);
    void OnStartEmpty(wxCommandEvent& event);
    void OnCreationAuto(wxCommandEvent& event);
    void OnCreationManual(wxCommandEvent& event);
    void OnAutoSaveCheck(wxCommandEvent& event);
    void OnSlider(wxCommandEvent& event);
    void OnMinutesChanged(wxCommandEvent& event);
    void OnMinutesEnter(wxCommandEvent& event);
    void OnMinutesKillFocus(wxFocusEvent& event);
    void OnMinutesKey(wxKeyEvent& event);
    void LeaveMinutesLater();
    void OnSkin(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnDictionary(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    void EnableAutoSave(bool enable);
    // The minutes typed, when they are an interval the slider holds.
    bool TypedMinutes(int& minutes) const;
    void MoveSliderToMinutes();
    // Leaving the field with no interval in it ("0", nothing) writes the one
    // the slider holds, which is what OK stores, back into it with a note at
    // the field; true when it did. The next OK waits once for that note.
    bool PutBackMinutes();
    static wxString MinutesPutBackMessage();
    // The skins and languages are listed under their names in the
    // interface's language ("Default" as "Standard" in German); the stored
    // settings and the managers keep their keys.
    static void ShowKeys(wxComboBox* combo, const std::vector<wxString>& keys);
    // The key of the chosen entry; what the last load put there when the
    // list has no such entry (so saving never blanks a stored value).
    static wxString ChosenKey(const wxComboBox* combo, const std::vector<wxString>& keys, const wxString& atLoad);
    // Chooses the entry of a key, whatever its case (a fresh settings
    // database names the skin "default"); none when the list lacks it.
    static void SelectKey(wxComboBox* combo, const std::vector<wxString>& keys, const wxString& key);
    wxFont LabelFont() const;
    // The dictionaries listed anew under their names of now, the chosen one
    // kept; the choice by code.
    void ShowDictionaries();
    void SelectDictionary(const wxString& code);
    wxString ChosenDictionary() const;

    IGeneralSettingsOwner* m_owner = nullptr;
    std::vector<wxString> m_skinKeys;
    std::vector<wxString> m_languageKeys;

    wxBoxSizer* m_mainSizer = nullptr;
    wxStaticText* m_startLabel = nullptr;
    wxRadioButton* m_startResume = nullptr;
    wxRadioButton* m_startEmpty = nullptr;
    wxStaticText* m_creationLabel = nullptr;
    wxRadioButton* m_creationAuto = nullptr;
    wxRadioButton* m_creationManual = nullptr;
    wxStaticText* m_autoSaveLabel = nullptr;
    wxCheckBox* m_autoSaveCheck = nullptr;
    wxSlider* m_autoSaveSlider = nullptr;
    // A whole-number field of the library: a sign, a decimal character or a
    // number above the largest interval is refused with a word as it is typed.
    CCustomTextCtrl* m_autoSaveMinutes = nullptr;
    bool m_minutesPutBack = false;  // an interval put back that OK has not held for yet
    wxStaticText* m_minutesLabel = nullptr;
    wxStaticText* m_skinLabel = nullptr;
    wxComboBox* m_skinCombo = nullptr;
    wxStaticText* m_languageLabel = nullptr;
    wxComboBox* m_languageCombo = nullptr;
    wxStaticText* m_dictionaryLabel = nullptr;
    wxComboBox* m_dictionaryCombo = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxString m_skinAtLoad;
    wxString m_languageAtLoad;
    std::vector<wxString> m_dictionaryCodes;  // of the dictionary list's entries
    wxString m_dictionaryAtLoad;              // the code open when the dialog was filled
};

// Opens the spelling dictionary a start opens: the one the owner chose in
// this dialog (kept in the settings), or until then the one of the interface
// language where it is installed.
void SelectStartDictionary();

}  // namespace vostrell

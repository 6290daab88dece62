#include "dialogs/GeneralSettingsDlg.h"

#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "controls/SkinManager.h"
#include "foundation/Trace.h"
#include "model/LanguageManager.h"
#include "richtext/SpellChecker.h"
#include "settings/ConfigVLO.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\GeneralSettings";

const int kMillisPerMinute = 60000;
// What the field shows, and what is stored, while auto-save is off.
const int kAutoSaveOffMillis = 120000;

// The language the program speaks without a catalogue.
const wxChar kEnglishLanguage[] = wxT("English");

}  // namespace

// ----------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(CGeneralSettings, wxDialog);

wxBEGIN_EVENT_TABLE(CGeneralSettings, wxDialog)
    EVT_RADIOBUTTON(ID_GENERALSETTINGS_START_RESUME, CGeneralSettings::OnStartResume)
    EVT_RADIOBUTTON(ID_GENERALSETTINGS_START_EMPTY, CGeneralSettings::OnStartEmpty)
    EVT_RADIOBUTTON(ID_GENERALSETTINGS_CREATE_AUTO, CGeneralSettings::OnCreationAuto)
    EVT_RADIOBUTTON(ID_GENERALSETTINGS_CREATE_MANUAL, CGeneralSettings::OnCreationManual)
    EVT_CHECKBOX(ID_GENERALSETTINGS_AUTOSAVE, CGeneralSettings::OnAutoSaveCheck)
    EVT_SLIDER(ID_GENERALSETTINGS_MINUTES_SLIDER, CGeneralSettings::OnSlider)
    EVT_TEXT(ID_GENERALSETTINGS_MINUTES, CGeneralSettings::OnMinutesChanged)
    EVT_TEXT_ENTER(ID_GENERALSETTINGS_MINUTES, CGeneralSettings::OnMinutesEnter)
    EVT_COMBOBOX(ID_GENERALSETTINGS_SKIN, CGeneralSettings::OnSkin)
    EVT_COMBOBOX(ID_GENERALSETTINGS_LANGUAGE, CGeneralSettings::OnLanguage)
    EVT_COMBOBOX(ID_GENERALSETTINGS_DICTIONARY, CGeneralSettings::OnDictionary)
    EVT_BUTTON(wxID_CANCEL, CGeneralSettings::OnCancel)
    EVT_BUTTON(wxID_OK, CGeneralSettings::OnOk)
wxEND_EVENT_TABLE()

CGeneralSettings::CGeneralSettings(wxWindow* parent, IGeneralSettingsOwner* owner,
                                   bool showLanguageRow, const wxString& caption) {
    Create(parent, owner, showLanguageRow, caption);
}

bool CGeneralSettings::Create(wxWindow* parent, IGeneralSettingsOwner* owner,
                              bool showLanguageRow, const wxString& caption) {
    m_owner = owner;
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, ID_GENERALSETTINGS, caption, wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL, wxT("dialog"));
    CreateControls();

    if (!showLanguageRow) {
        m_languageLabel->Hide();
        m_languageCombo->Hide();
    }
    wxArrayString dictionaries;
    SpellChecker* speller = SpellChecker::GetInstance();
    if (!speller || !speller->GetLanguages(dictionaries) || dictionaries.empty()) {
        m_dictionaryLabel->Hide();
        m_dictionaryCombo->Hide();
    }
    // Fitted once the rows that stay hidden are out, so they leave no gap.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

wxFont CGeneralSettings::LabelFont() const {
    return wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).FaceName(wxT("Tahoma")).Bold());
}

void CGeneralSettings::CreateControls() {
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_mainSizer);
    wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
    m_mainSizer->Add(inner, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    inner->Add(grid, 0, wxEXPAND | wxALL, 5);

    // Each pair of options is a group of its own: GTK cannot switch a lone
    // radio button off, so the pair's exclusivity comes from the group and
    // a choice is made by switching the other button on.
    const wxFont labelFont = LabelFont();
    auto rowLabel = [&](const wxString& text) {
        wxStaticText* label = new wxStaticText(this, wxID_STATIC, text);
        label->SetFont(labelFont);
        grid->Add(label, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return label;
    };

    m_startLabel = rowLabel(_("When Vostrell Opens:"));
    wxBoxSizer* start = new wxBoxSizer(wxVERTICAL);
    m_startResume = new wxRadioButton(this, ID_GENERALSETTINGS_START_RESUME,
                                      _("Resume working with previous store"), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    m_startEmpty = new wxRadioButton(this, ID_GENERALSETTINGS_START_EMPTY,
                                     _("Start with an empty store"));
    start->Add(m_startResume, 0, wxALIGN_LEFT | wxBOTTOM, 2);
    start->Add(m_startEmpty, 0, wxALIGN_LEFT);
    grid->Add(start, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_creationLabel = rowLabel(_("Create New Products and Categories:"));
    wxBoxSizer* creation = new wxBoxSizer(wxVERTICAL);
    m_creationAuto = new wxRadioButton(this, ID_GENERALSETTINGS_CREATE_AUTO, _("Automatically"),
                                       wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_creationManual = new wxRadioButton(this, ID_GENERALSETTINGS_CREATE_MANUAL, _("Manually"));
    creation->Add(m_creationAuto, 0, wxALIGN_LEFT | wxBOTTOM, 2);
    creation->Add(m_creationManual, 0, wxALIGN_LEFT);
    grid->Add(creation, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_autoSaveLabel = rowLabel(_("AutoSaving:"));
    wxBoxSizer* autoSave = new wxBoxSizer(wxVERTICAL);
    m_autoSaveCheck = new wxCheckBox(this, ID_GENERALSETTINGS_AUTOSAVE, _("Enable AutoSave"));
    autoSave->Add(m_autoSaveCheck, 0, wxALIGN_LEFT | wxBOTTOM, 2);
    wxBoxSizer* minutesRow = new wxBoxSizer(wxHORIZONTAL);
    m_autoSaveSlider = new wxSlider(this, ID_GENERALSETTINGS_MINUTES_SLIDER, 5, kAutoSaveMinMinutes,
                                    kAutoSaveMaxMinutes, wxDefaultPosition, wxDefaultSize,
                                    wxSL_HORIZONTAL);
    m_autoSaveMinutes = new CCustomTextCtrl(this, ID_GENERALSETTINGS_MINUTES, true, false, false, wxEmptyString,
                                            wxDefaultPosition, wxDefaultSize, wxTE_RIGHT | wxTE_PROCESS_ENTER);
    m_autoSaveMinutes->SetNumberKind(NumberKind::Whole);
    m_autoSaveMinutes->SetMaxValue(kAutoSaveMaxMinutes);
    // Wide enough for two digits inside the native entry's frame.
    const int minutesWidth = std::max(30, GetTextExtent(wxT("000")).x + 24);
    m_autoSaveMinutes->SetInitialSize(wxSize(minutesWidth, -1));
    m_minutesLabel = new wxStaticText(this, wxID_STATIC, _("min"));
    minutesRow->Add(m_autoSaveSlider, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    minutesRow->Add(m_autoSaveMinutes, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    minutesRow->Add(m_minutesLabel, 0, wxALIGN_CENTER_VERTICAL);
    autoSave->Add(minutesRow, 0, wxEXPAND);
    grid->Add(autoSave, 0, wxEXPAND | wxALL, 5);

    m_skinLabel = rowLabel(_("Choose Your Skin:"));
    m_skinCombo = new wxComboBox(this, ID_GENERALSETTINGS_SKIN, wxEmptyString, wxDefaultPosition,
                                 wxDefaultSize, 0, nullptr, wxCB_READONLY);
    grid->Add(m_skinCombo, 0, wxEXPAND | wxALL, 5);

    m_languageLabel = rowLabel(_("Choose Your Language:"));
    m_languageCombo = new wxComboBox(this, ID_GENERALSETTINGS_LANGUAGE, wxEmptyString,
                                     wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    grid->Add(m_languageCombo, 0, wxEXPAND | wxALL, 5);

    m_dictionaryLabel = rowLabel(_("Choose Dictionary:"));
    m_dictionaryCombo = new wxComboBox(this, ID_GENERALSETTINGS_DICTIONARY, wxEmptyString,
                                       wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    grid->Add(m_dictionaryCombo, 0, wxEXPAND | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    m_okButton = new wxButton(this, wxID_OK, _("&OK"));
    m_cancelButton = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->AddButton(m_okButton);
    buttons->AddButton(m_cancelButton);
    buttons->Realize();
    m_mainSizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    m_autoSaveMinutes->Bind(wxEVT_KILL_FOCUS, &CGeneralSettings::OnMinutesKillFocus, this);
    m_autoSaveMinutes->Bind(wxEVT_KEY_DOWN, &CGeneralSettings::OnMinutesKey, this);
    m_autoSaveSlider->SetRange(kAutoSaveMinMinutes, kAutoSaveMaxMinutes);

    if (m_owner) {
        CSkinManager* skins = m_owner->GetSkinManager();
        if (skins && skins->IsInitialized())
            for (const wxString& skin : skins->GetSkinNames()) m_skinKeys.push_back(skin);
    }
    ShowKeys(m_skinCombo, m_skinKeys);
    if (CLanguageManager* languages = CLanguageManager::GetInstance()) {
        // English is the program's own language and has no catalogue: it
        // is always offered, so an owner who chose another can come back.
        // Like the catalogues' names, it is the language's key.
        m_languageKeys.push_back(kEnglishLanguage);
        wxArrayString names;
        if (languages->GetAvailableLanguages(names) >= 0)
            for (const wxString& name : names)
                if (std::find(m_languageKeys.begin(), m_languageKeys.end(), name) == m_languageKeys.end())
                    m_languageKeys.push_back(name);
    }
    ShowKeys(m_languageCombo, m_languageKeys);
    ShowDictionaries();
    GetSizer()->Fit(this);
}

void CGeneralSettings::ShowDictionaries() {
    // Listed by their names in the interface's language of now; the choice
    // is kept by its code.
    const wxString shown = ChosenDictionary();
    m_dictionaryCodes.clear();
    wxArrayString names;
    if (SpellChecker* speller = SpellChecker::GetInstance()) {
        speller->GetLanguages(names);
        for (const wxString& name : names) {
            wxString code;
            speller->GetLanguageCode(name, code);
            m_dictionaryCodes.push_back(code);
        }
    }
    m_dictionaryCombo->Set(names);
    m_dictionaryCombo->SetSelection(wxNOT_FOUND);
    SelectDictionary(shown);
}

void CGeneralSettings::SelectDictionary(const wxString& code) {
    const auto found = std::find(m_dictionaryCodes.begin(), m_dictionaryCodes.end(), code);
    if (!code.empty() && found != m_dictionaryCodes.end())
        m_dictionaryCombo->SetSelection(static_cast<int>(found - m_dictionaryCodes.begin()));
}

wxString CGeneralSettings::ChosenDictionary() const {
    const int index = m_dictionaryCombo ? m_dictionaryCombo->GetSelection() : wxNOT_FOUND;
    if (index == wxNOT_FOUND || static_cast<size_t>(index) >= m_dictionaryCodes.size()) return wxString();
    return m_dictionaryCodes[index];
}

// ----------------------------------------------------------------------------

void CGeneralSettings::ShowKeys(wxComboBox* combo, const std::vector<wxString>& keys) {
    const int chosen = combo->GetSelection();
    wxArrayString names;
    for (const wxString& key : keys) names.Add(wxGetTranslation(key));
    combo->Set(names);
    // GTK keeps showing the old text of a list filled anew.
    combo->SetSelection(wxNOT_FOUND);
    if (chosen != wxNOT_FOUND && static_cast<size_t>(chosen) < keys.size()) combo->SetSelection(chosen);
}

void CGeneralSettings::SelectKey(wxComboBox* combo, const std::vector<wxString>& keys, const wxString& key) {
    int index = wxNOT_FOUND;
    for (size_t i = 0; i < keys.size() && index == wxNOT_FOUND; ++i)
        if (keys[i].IsSameAs(key, false)) index = static_cast<int>(i);
    combo->SetSelection(index);  // wxNOT_FOUND clears the choice
}

wxString CGeneralSettings::ChosenKey(const wxComboBox* combo, const std::vector<wxString>& keys,
                                     const wxString& atLoad) {
    const int index = combo->GetSelection();
    return index == wxNOT_FOUND || static_cast<size_t>(index) >= keys.size() ? atLoad : keys[index];
}

void CGeneralSettings::EnableAutoSave(bool enable) {
    m_autoSaveSlider->Enable(enable);
    m_autoSaveMinutes->Enable(enable);
}

bool CGeneralSettings::LoadSettings() {
    VTRACE_SCOPE(kSource, L"CGeneralSettings::LoadSettings");
    ConfigVLO* config = ConfigVLO::GetInstance();
    bool autogeneration = false, loadLastShop = false, autoSave = false;
    int autoSaveMillis = 0;
    wxString skin, language;
    if (!config ||
        !config->GetGeneralSettings(autogeneration, loadLastShop, autoSave, autoSaveMillis, skin,
                                    language))
        VTRACE_RETURN_MSG(0, wxT("The general settings cannot be read"));

    (autogeneration ? m_creationAuto : m_creationManual)->SetValue(true);
    (loadLastShop ? m_startResume : m_startEmpty)->SetValue(true);

    m_autoSaveCheck->SetValue(autoSave);
    EnableAutoSave(autoSave);
    const int minutes = autoSave ? autoSaveMillis / kMillisPerMinute
                                 : kAutoSaveOffMillis / kMillisPerMinute;
    // A stored period beyond the slider's range is shown as the nearest one
    // the slider holds: the field shows what OK stores.
    const int shown = std::clamp(minutes, kAutoSaveMinMinutes, kAutoSaveMaxMinutes);
    m_autoSaveMinutes->ChangeValue(wxString::Format(wxT("%d"), shown));
    m_autoSaveSlider->SetValue(shown);
    m_minutesPutBack = false;

    SelectKey(m_skinCombo, m_skinKeys, skin);
    m_skinAtLoad = skin;
    SelectKey(m_languageCombo, m_languageKeys, language);
    m_languageAtLoad = language;

    m_dictionaryAtLoad.clear();
    if (SpellChecker* speller = SpellChecker::GetInstance()) m_dictionaryAtLoad = speller->GetSelectedCode();
    ShowDictionaries();
    SelectDictionary(m_dictionaryAtLoad);
    VTRACE_RETURN(1);
}

bool CGeneralSettings::SaveSettings() {
    VTRACE_SCOPE(kSource, L"CGeneralSettings::SaveSettings");
    ConfigVLO* config = ConfigVLO::GetInstance();
    const bool autoSave = m_autoSaveCheck->GetValue();
    const int millis = autoSave ? m_autoSaveSlider->GetValue() * kMillisPerMinute
                                : kAutoSaveOffMillis;
    const bool stored =
        config && config->SetGeneralSettings(m_creationAuto->GetValue(), m_startResume->GetValue(),
                                             autoSave, millis,
                                             ChosenKey(m_skinCombo, m_skinKeys, m_skinAtLoad),
                                             ChosenKey(m_languageCombo, m_languageKeys, m_languageAtLoad));
    if (!stored) VTRACE_RETURN_MSG(0, wxT("The general settings cannot be stored"));
    VTRACE_RETURN(1);
}

bool CGeneralSettings::ChangeLanguage() {
    SetTitle(_("General Settings"));
    m_startLabel->SetLabel(_("When Vostrell Opens:"));
    m_startResume->SetLabel(_("Resume working with previous store"));
    m_startEmpty->SetLabel(_("Start with an empty store"));
    m_creationLabel->SetLabel(_("Create New Products and Categories:"));
    m_creationAuto->SetLabel(_("Automatically"));
    m_creationManual->SetLabel(_("Manually"));
    m_autoSaveLabel->SetLabel(_("AutoSaving:"));
    m_autoSaveCheck->SetLabel(_("Enable AutoSave"));
    m_minutesLabel->SetLabel(_("min"));
    m_skinLabel->SetLabel(_("Choose Your Skin:"));
    m_languageLabel->SetLabel(_("Choose Your Language:"));
    m_dictionaryLabel->SetLabel(_("Choose Dictionary:"));
    ShowKeys(m_skinCombo, m_skinKeys);
    ShowKeys(m_languageCombo, m_languageKeys);
    ShowDictionaries();
    m_okButton->SetLabel(_("&OK"));
    m_cancelButton->SetLabel(_("&Cancel"));
    // A longer translation may need more room; the size never shrinks below
    // what the texts need.
    GetSizer()->SetSizeHints(this);
    GetSizer()->Fit(this);
    return true;
}

bool CGeneralSettings::Show(bool show) {
    const bool result = wxDialog::Show(show);
    if (show) LoadSettings();
    return result;
}

// ----------------------------------------------------------------------------

void CGeneralSettings::OnStartResume(wxCommandEvent& event) {
    m_startResume->SetValue(true);
    event.Skip();
}

void CGeneralSettings::OnStartEmpty(wxCommandEvent& event) {
    m_startEmpty->SetValue(true);
    event.Skip();
}

void CGeneralSettings::OnCreationAuto(wxCommandEvent& event) {
    m_creationAuto->SetValue(true);
    event.Skip();
}

void CGeneralSettings::OnCreationManual(wxCommandEvent& event) {
    m_creationManual->SetValue(true);
    event.Skip();
}

void CGeneralSettings::OnAutoSaveCheck(wxCommandEvent& event) {
    EnableAutoSave(m_autoSaveCheck->GetValue());
    event.Skip();
}

void CGeneralSettings::OnSlider(wxCommandEvent& event) {
    m_minutesPutBack = false;
    m_autoSaveMinutes->ChangeValue(wxString::Format(wxT("%d"), m_autoSaveSlider->GetValue()));
    event.Skip();
}

bool CGeneralSettings::TypedMinutes(int& minutes) const {
    int64_t value = 0;
    if (m_autoSaveMinutes->GetValue().empty() || !m_autoSaveMinutes->GetNumber(value)) return false;
    if (value < kAutoSaveMinMinutes || value > kAutoSaveMaxMinutes) return false;
    minutes = static_cast<int>(value);
    return true;
}

void CGeneralSettings::MoveSliderToMinutes() {
    // A text that is no interval ("0", nothing) leaves the slider where it
    // is: OK says why it cannot be taken.
    int minutes = 0;
    if (TypedMinutes(minutes)) m_autoSaveSlider->SetValue(minutes);
}

wxString CGeneralSettings::MinutesPutBackMessage() {
    return wxString::Format(_("%s. The earlier value is back"),
                            wxString::Format(_("%d to %d minutes only"), kAutoSaveMinMinutes, kAutoSaveMaxMinutes));
}

bool CGeneralSettings::PutBackMinutes() {
    int minutes = 0;
    if (!m_autoSaveCheck->GetValue() || !m_autoSaveMinutes->IsEnabled() || TypedMinutes(minutes)) return false;
    // The slider never left the last interval taken: that one comes back.
    wxBell();
    m_autoSaveMinutes->ChangeValue(wxString::Format(wxT("%d"), m_autoSaveSlider->GetValue()));
    m_autoSaveMinutes->SetInsertionPointEnd();
    m_minutesPutBack = true;
    ShowFieldNotice(m_autoSaveMinutes, MinutesPutBackMessage());
    return true;
}

void CGeneralSettings::OnMinutesChanged(wxCommandEvent& event) {
    event.Skip();
    if (!m_autoSaveMinutes || !m_autoSaveSlider) return;  // still being built
    m_minutesPutBack = false;  // typed since
    // The field itself refuses what is no whole number up to the largest
    // interval, with a word at the field.
    MoveSliderToMinutes();
}

void CGeneralSettings::OnMinutesEnter(wxCommandEvent& event) {
    MoveSliderToMinutes();
    PutBackMinutes();
    event.Skip();
}

void CGeneralSettings::LeaveMinutesLater() {
    // After the field's own leaving, which may give back the interval it had
    // (the "1" of "1.5" with a refused full stop is not the one typed) and
    // clears the notes of its typing.
    CallAfter([this] {
        MoveSliderToMinutes();
        PutBackMinutes();
    });
}

void CGeneralSettings::OnMinutesKillFocus(wxFocusEvent& event) {
    LeaveMinutesLater();
    event.Skip();
}

void CGeneralSettings::OnMinutesKey(wxKeyEvent& event) {
    // Tab leaves the field for the dialog's navigation: a dialog the desktop
    // has not made active yet never hears of the focus change.
    if (event.GetKeyCode() == WXK_TAB && !event.ControlDown() && !event.AltDown()) LeaveMinutesLater();
    event.Skip();
}

void CGeneralSettings::OnSkin(wxCommandEvent& event) {
    if (m_owner) m_owner->ChangeSkin(ChosenKey(m_skinCombo, m_skinKeys, m_skinAtLoad));
    event.Skip();
}

void CGeneralSettings::OnLanguage(wxCommandEvent& event) {
    if (CLanguageManager* languages = CLanguageManager::GetInstance())
        languages->ChangeLanguage(ChosenKey(m_languageCombo, m_languageKeys, m_languageAtLoad));
    event.Skip();
}

void CGeneralSettings::OnDictionary(wxCommandEvent& event) {
    VTRACE_SCOPE(kSource, L"CGeneralSettings::OnDictionary");
    // The dictionary chosen is in use at once and stays so, also at every
    // later start.
    const wxString code = ChosenDictionary();
    if (SpellChecker* speller = SpellChecker::GetInstance(); speller && !code.empty() && speller->SetLanguage(code))
        if (ConfigVLO* config = ConfigVLO::GetInstance(); config && !config->SetSpellingDictionary(code))
            VTRACE_WRITE(TS_ERROR, wxT("CGeneralSettings::OnDictionary -> The dictionary chosen cannot be stored"));
    event.Skip();
}

void CGeneralSettings::OnOk(wxCommandEvent& event) {
    // OK (its Alt+O too, which leaves the focus in the field) ends the
    // interval's entry as leaving the field does: a text typed while keys after a refused one were held back
    // gives the interval it had back, and the owner sees it first.
    if (m_autoSaveMinutes->IsEnabled() && !m_autoSaveMinutes->CommitEntry()) {
        MoveSliderToMinutes();
        return;
    }
    // No interval in the field ("0", nothing): the one the slider holds is
    // put back at the field as leaving it does, and OK waits until the owner
    // has seen it (once, also when the leaving came first).
    if (PutBackMinutes()) {
        m_minutesPutBack = false;  // seen now
        m_autoSaveMinutes->SetFocus();
        return;
    }
    // Only while AutoSave is on: switched off, the interval is not in
    // question, and the greyed field could not take the focus.
    if (m_autoSaveMinutes->IsEnabled() &&
        !HoldFieldAfterPutBack(m_autoSaveMinutes, m_minutesPutBack, MinutesPutBackMessage()))
        return;
    event.Skip();
}

void CGeneralSettings::OnCancel(wxCommandEvent& event) {
    if (m_owner) m_owner->ChangeSkin(m_skinAtLoad);
    if (CLanguageManager* languages = CLanguageManager::GetInstance())
        languages->ChangeLanguage(m_languageAtLoad);
    // The toolkit's own Cancel handling ends the modal run with wxID_CANCEL.
    event.Skip();
}

void SelectStartDictionary() {
    SpellChecker* speller = SpellChecker::GetInstance();
    if (!speller) return;
    wxString language;
    if (CLanguageManager* languages = CLanguageManager::GetInstance(); languages && languages->IsInitialized())
        languages->GetCurrentLanguage(language);
    ConfigVLO* config = ConfigVLO::GetInstance();
    speller->SelectStartLanguage(config ? config->GetSpellingDictionary() : wxString(), language);
}

}  // namespace vostrell

// The program options dialog over a real settings database, the skins of
// the data archive, the built catalogues and a spell checker over tiny
// dictionaries; modal runs are answered by scripts.
#include "controls/FieldNotice.h"
#include "controls/SkinManager.h"
#include "DialogTestSupport.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "dialogs/WarningDialog.h"
#include "foundation/MoneyHelpers.h"
#include "model/LanguageManager.h"
#include "richtext/SpellChecker.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "support/PointerMoves.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vostrell {
namespace test {
namespace {


class RecordingOwner : public IGeneralSettingsOwner {
public:
    bool ChangeSkin(const wxString& skin) override {
        skins.push_back(skin);
        return manager != nullptr;
    }
    CSkinManager* GetSkinManager() override { return manager; }
    CSkinManager* manager = nullptr;
    std::vector<wxString> skins;
};

struct General {
    bool autogeneration = true;
    bool loadLastShop = true;
    bool autoSave = true;
    int millis = 120000;
    wxString skin = wxT("Default");
    wxString language = wxT("German");
};

void Send(wxWindow* control, wxEventType type) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    if (wxComboBox* combo = dynamic_cast<wxComboBox*>(control)) {
        event.SetInt(combo->GetSelection());
        event.SetString(combo->GetValue());
    }
    control->GetEventHandler()->ProcessEvent(event);
}

void Choose(wxComboBox* combo, const wxString& text) {
    const int index = combo->FindString(text, true);
    ASSERT_NE(wxNOT_FOUND, index) << text;
    combo->SetSelection(index);
    Send(combo, wxEVT_COMBOBOX);
}


void PressEscape(wxDialog* dialog) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(key);
}


void WriteDictionary(const wxString& folder, const wxString& code, const std::string& word) {
    ASSERT_TRUE(WriteFile(folder + wxT("/") + code + wxT(".aff"), "SET UTF-8\n"));
    ASSERT_TRUE(WriteFile(folder + wxT("/") + code + wxT(".dic"), "1\n" + word + "\n"));
}

class GeneralSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_config.reset(new ScopedEnv(wxT("XDG_CONFIG_HOME"), m_dir.File(wxT("config"))));
        ASSERT_TRUE(ConfigVLO::GetInstance()->Init());
        ASSERT_TRUE(m_skins.Init(DataDir() + wxT("/Vostrell.dat"), wxT("Default")));
        m_owner.manager = &m_skins;
        ASSERT_EQ(0, CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"),
                                                           wxT("German"), nullptr));
        wxFileName::Mkdir(m_dir.File(wxT("dict")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    void TearDown() override {
        if (m_dialog) m_dialog->Destroy();
        delete SpellChecker::GetInstance();
        delete CLanguageManager::GetInstance();
        ConfigVLO::DestroyInstance();
        CDataBaseManager::DestroyInstance();
        m_config.reset();
    }

    // English and German dictionaries, English in use.
    void StartSpeller(bool withDictionaries = true) {
        if (withDictionaries) {
            WriteDictionary(m_dir.File(wxT("dict")), wxT("en_US"), "hello");
            WriteDictionary(m_dir.File(wxT("dict")), wxT("de_DE"), "Haus");
        }
        SpellChecker* speller = SpellChecker::GetInstance();
        speller->SetFolders(m_dir.File(wxT("dict")), {}, m_dir.File(wxT("Tester.dic")));
        ASSERT_TRUE(speller->Init());
    }

    void Store(const General& g) {
        ASSERT_TRUE(ConfigVLO::GetInstance()->SetGeneralSettings(
            g.autogeneration, g.loadLastShop, g.autoSave, g.millis, g.skin, g.language));
    }
    General Stored() {
        General g;
        EXPECT_TRUE(ConfigVLO::GetInstance()->GetGeneralSettings(
            g.autogeneration, g.loadLastShop, g.autoSave, g.millis, g.skin, g.language));
        return g;
    }
    CGeneralSettings* Make(bool showLanguageRow = true) {
        m_dialog = new CGeneralSettings(nullptr, &m_owner, showLanguageRow,
                                        _("General Settings"));
        return m_dialog;
    }
    wxString CurrentLanguage() {
        wxString language;
        CLanguageManager::GetInstance()->GetCurrentLanguage(language);
        return language;
    }

    TempDir m_dir;
    std::unique_ptr<ScopedEnv> m_config;
    CSkinManager m_skins;
    RecordingOwner m_owner;
    CGeneralSettings* m_dialog = nullptr;
};

TEST_F(GeneralSettingsTest, LayoutAndScreenshots) {
    StartSpeller();
    Store(General());
    CGeneralSettings* dialog = Make();
    EXPECT_EQ(ID_GENERALSETTINGS, dialog->GetId());
    EXPECT_EQ(wxT("dialog"), dialog->GetName());
    EXPECT_NE(0, dialog->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    EXPECT_NE(0, dialog->GetWindowStyleFlag() & wxCLOSE_BOX);
    for (int id : {int(ID_GENERALSETTINGS_START_RESUME), int(ID_GENERALSETTINGS_START_EMPTY),
                   int(ID_GENERALSETTINGS_CREATE_AUTO), int(ID_GENERALSETTINGS_CREATE_MANUAL)})
        EXPECT_NE(nullptr, dynamic_cast<wxRadioButton*>(dialog->FindWindow(id))) << id;
    // Skins and languages under their names in the interface's language.
    auto shown = [](wxComboBox* combo) {
        const wxArrayString strings = combo->GetStrings();
        return std::vector<wxString>(strings.begin(), strings.end());
    };
    EXPECT_EQ((std::vector<wxString>{wxT("Standard"), wxT("Graphite")}), shown(dialog->GetSkinCombo()));
    EXPECT_EQ((std::vector<wxString>{wxT("Englisch"), wxT("Deutsch"), wxT("Spanisch")}),
              shown(dialog->GetLanguageCombo()));
    // Dictionary names in the interface language, in the order of their codes.
    EXPECT_EQ(2u, dialog->GetDictionaryCombo()->GetCount());
    EXPECT_EQ(wxT("Deutsch (Deutschland, Originalw\u00f6rterbuch)"),
              dialog->GetDictionaryCombo()->GetString(0));
    EXPECT_TRUE(dialog->GetLanguageCombo()->IsShown());
    EXPECT_TRUE(dialog->GetDictionaryCombo()->IsShown());

    dialog->Show();
    EXPECT_EQ(wxT("Englisch (Vereinigte Staaten)"), dialog->GetDictionaryCombo()->GetValue());
    EXPECT_EQ(wxT("Standard"), dialog->GetSkinCombo()->GetValue());
    EXPECT_EQ(wxT("Deutsch"), dialog->GetLanguageCombo()->GetValue());
    const wxSize minutes = dialog->GetAutoSaveMinutes()->GetSize();
    EXPECT_GE(minutes.x, dialog->GetAutoSaveMinutes()->GetTextExtent(wxT("10")).x);
    Screenshot(dialog, wxT("GeneralSettings_German"));

    CLanguageManager::GetInstance()->ChangeLanguage(wxT("English"));
    EXPECT_TRUE(dialog->ChangeLanguage());
    EXPECT_EQ(wxT("General Settings"), dialog->GetTitle());
    EXPECT_EQ(wxT("Enable AutoSave"), dialog->GetAutoSaveCheck()->GetLabel());
    EXPECT_EQ(wxT("Default"), dialog->GetSkinCombo()->GetValue());
    EXPECT_EQ(wxT("German"), dialog->GetLanguageCombo()->GetValue());
    EXPECT_EQ((std::vector<wxString>{wxT("English"), wxT("German"), wxT("Spanish")}), shown(dialog->GetLanguageCombo()));
    Screenshot(dialog, wxT("GeneralSettings_English"));
    CLanguageManager::GetInstance()->ChangeLanguage(wxT("Spanish"));
    dialog->ChangeLanguage();
    EXPECT_EQ(wxT("Configuraci\u00f3n general"), dialog->GetTitle());
    EXPECT_EQ(wxT("&Cancelar"), dialog->FindWindow(wxID_CANCEL)->GetLabel());
    EXPECT_EQ(wxT("Predeterminada"), dialog->GetSkinCombo()->GetValue());
    EXPECT_EQ(wxT("Alem\u00e1n"), dialog->GetLanguageCombo()->GetValue());
    Screenshot(dialog, wxT("GeneralSettings_Spanish"));
}

TEST_F(GeneralSettingsTest, FreshSettingsShowTheirSkinChosen) {
    // A new settings database names the skin "default"; the list says
    // "Default": the stored choice is shown whatever its case.
    StartSpeller();
    ASSERT_EQ(wxT("default"), Stored().skin.Lower());
    General g = Stored();
    g.skin = wxT("default");
    Store(g);
    CGeneralSettings* dialog = Make();
    dialog->Show();
    EXPECT_EQ(wxT("Standard"), dialog->GetSkinCombo()->GetValue());
}

TEST_F(GeneralSettingsTest, RowsWithoutLanguagesFolderOrDictionariesAreHidden) {
    StartSpeller(false);
    Store(General());
    CGeneralSettings* full = new CGeneralSettings(nullptr, &m_owner, true, wxT("full"));
    CGeneralSettings* dialog = Make(false);
    EXPECT_FALSE(dialog->GetLanguageCombo()->IsShown());
    EXPECT_FALSE(dialog->GetDictionaryCombo()->IsShown());
    EXPECT_TRUE(full->GetLanguageCombo()->IsShown());
    EXPECT_LT(dialog->GetSize().y, full->GetSize().y) << "hidden rows leave no gap";
    full->Destroy();
    dialog->Show();
    Screenshot(dialog, wxT("GeneralSettings_NoLanguageNoDictionary"));
}

TEST_F(GeneralSettingsTest, AutoSaveMinutesShownAndStored) {
    struct Case {
        bool autoSave;
        int millis;
        const wchar_t* shown;
        int slider;
        int storedMillis;
    };
    const Case cases[] = {
        {true, 300000, L"5", 5, 300000},
        {true, 90000, L"1", 1, 60000},     // whole minutes
        {true, 900000, L"10", 10, 600000}, // 15 is capped at 10
        {true, 30000, L"1", 1, 60000},     // the field shows what OK stores
        {false, 300000, L"2", 2, 120000},  // off shows 2 whatever is stored
    };
    CGeneralSettings* dialog = Make();
    for (const Case& c : cases) {
        General g;
        g.autoSave = c.autoSave;
        g.millis = c.millis;
        Store(g);
        ASSERT_TRUE(dialog->LoadSettings());
        EXPECT_EQ(wxString(c.shown), dialog->GetAutoSaveMinutes()->GetValue()) << c.millis;
        EXPECT_EQ(c.slider, dialog->GetAutoSaveSlider()->GetValue()) << c.millis;
        EXPECT_EQ(c.autoSave, dialog->GetAutoSaveCheck()->GetValue());
        EXPECT_EQ(c.autoSave, dialog->GetAutoSaveSlider()->IsEnabled());
        EXPECT_EQ(c.autoSave, dialog->GetAutoSaveMinutes()->IsEnabled());
        ASSERT_TRUE(dialog->SaveSettings());
        const General stored = Stored();
        EXPECT_EQ(c.autoSave, stored.autoSave);
        EXPECT_EQ(c.storedMillis, stored.millis) << c.millis;
    }

    // Ticking the box enables both; unticking stores the default period.
    dialog->GetAutoSaveCheck()->SetValue(true);
    Send(dialog->GetAutoSaveCheck(), wxEVT_CHECKBOX);
    EXPECT_TRUE(dialog->GetAutoSaveSlider()->IsEnabled());
    EXPECT_TRUE(dialog->GetAutoSaveMinutes()->IsEnabled());
}

// The minutes are typed one key at a time. A key that would make no interval
// the slider holds is refused at the field with a word, and so is what comes
// after it: "15" is never 10, "-3" never 3, "1.5" never 15.
TEST_F(GeneralSettingsTest, TypedMinutesAreTakenOrRefusedWithAWord) {
    General g;
    g.autoSave = true;
    g.millis = 300000;
    Store(g);
    // Settings that group no thousands: "1.5" is a decimal number there.
    SetDecimalCharacterProvider([] { return wxChar('.'); });
    SetThousandsCharacterProvider(DecimalCharacterProvider());
    SetInterfaceDecimalCharacterProvider(DecimalCharacterProvider());
    CGeneralSettings* dialog = Make();
    dialog->Show();
    wxTextCtrl* field = dialog->GetAutoSaveMinutes();
    wxSlider* slider = dialog->GetAutoSaveSlider();
    field->SetFocus();
    ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
    wxUIActionSimulator sim;
    // Each key is typed once the field has had the one before, released
    // (a refused key leaves the text as it was, so the text cannot tell).
    struct KeysLet : wxEventFilter {
        explicit KeysLet(wxWindow* target) : target(target) { wxEvtHandler::AddFilter(this); }
        ~KeysLet() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() == wxEVT_KEY_UP && event.GetEventObject() == target) ++released;
            return Event_Skip;
        }
        wxWindow* target;
        int released = 0;
    } keysLet(field);
    auto type = [&sim, &keysLet](const char* keys) {
        for (const char* key = keys; *key; ++key) {
            const int before = keysLet.released;
            sim.Text(std::string(1, *key).c_str());
            PumpUntil([&keysLet, before] { return keysLet.released > before; }, std::chrono::seconds(30));
        }
    };
    const struct {
        const char* typed;
        const wchar_t* shown;
        int slider;  // 0: where it was
        bool said;   // a note at the field
    } cases[] = {
        {"7", L"7", 7, false},
        {"15", L"1", 1, true},
        {"10", L"10", 10, false},
        {"-3", L"", 0, true},
        {"1.5", L"1", 1, true},
        {"2,5", L"2", 2, true},
        {"4x9", L"4", 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        slider->SetValue(5);
        field->ChangeValue(wxEmptyString);
        ForgetFieldNotices();
        type(c.typed);
        EXPECT_EQ(wxString(c.shown), field->GetValue());
        EXPECT_EQ(c.slider ? c.slider : 5, slider->GetValue());
        EXPECT_EQ(c.said, !LastFieldNotice().empty()) << LastFieldNotice();
        if (c.said) {
            EXPECT_EQ(static_cast<const wxWindow*>(field), LastFieldNoticeField());
        }
    }
    field->ChangeValue(wxT("7"));
    slider->SetValue(7);
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(420000, Stored().millis);

    // No interval at all moves nothing while it is typed.
    field->ChangeValue(wxEmptyString);
    ForgetFieldNotices();
    type("0");
    EXPECT_EQ(wxT("0"), field->GetValue());
    EXPECT_EQ(7, slider->GetValue());

    // The slider writes the field.
    slider->SetValue(3);
    Send(slider, wxEVT_SLIDER);
    EXPECT_EQ(wxT("3"), field->GetValue());
    SetDecimalCharacterProvider(DecimalCharacterProvider());
}

// Under German settings the full stop groups thousands, which an interval
// of at most 10 minutes never has: "1.5" is refused at the full stop with
// the reason that holds (whole minutes only), not taken as "1." and then
// refused at the "5" as too large. The "1" the refusal leaves is not the
// interval typed: leaving gives back the 5 minutes there were, with the
// reason, and OK stores those.
TEST_F(GeneralSettingsTest, AFullStopInTheIntervalUnderGermanSettingsIsRefusedWithTheRightReason) {
    General g;
    g.autoSave = true;
    g.millis = 300000;
    Store(g);
    SetDecimalCharacterProvider([] { return wxChar(','); });
    SetThousandsCharacterProvider([] { return wxChar('.'); });
    SetInterfaceDecimalCharacterProvider([] { return wxChar(','); });
    CGeneralSettings* dialog = Make();
    dialog->Show();
    wxTextCtrl* field = dialog->GetAutoSaveMinutes();
    const struct {
        const char* typed;
    } cases[] = {{"1.5"}, {"1,5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetFocus();
        ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
        ASSERT_EQ(wxT("5"), field->GetValue());
        field->SelectAll();
        ForgetFieldNotices();
        wxUIActionSimulator sim;
        sim.Text(c.typed);
        // The full stop's note comes with the key after "1"; the "5" is held.
        EXPECT_TRUE(PumpUntil([] { return !LastFieldNotice().empty(); }, std::chrono::seconds(30)));
        EXPECT_TRUE(PumpUntil([field] { return field->GetValue() == wxT("1"); }, std::chrono::seconds(30)))
            << field->GetValue();
        EXPECT_EQ(_("Whole numbers only"), LastFieldNotice());
        sim.Char(WXK_TAB);
        EXPECT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() != field; }, std::chrono::seconds(30)));
        EXPECT_EQ(wxT("5"), field->GetValue());
        EXPECT_EQ(5, dialog->GetAutoSaveSlider()->GetValue());
        EXPECT_EQ(wxString::Format(_("%s. The earlier value is back"), _("Whole numbers only")), LastFieldNotice());
    }
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(300000, Stored().millis);
    SetDecimalCharacterProvider(DecimalCharacterProvider());
    SetThousandsCharacterProvider(DecimalCharacterProvider());
    SetInterfaceDecimalCharacterProvider(DecimalCharacterProvider());
}

TEST_F(GeneralSettingsTest, RadioPairsStayExclusiveAndAreStored) {
    General g;
    g.autogeneration = true;
    g.loadLastShop = false;
    Store(g);
    CGeneralSettings* dialog = Make();
    ASSERT_TRUE(dialog->LoadSettings());
    auto radio = [dialog](int id) {
        return dynamic_cast<wxRadioButton*>(dialog->FindWindow(id));
    };
    EXPECT_TRUE(radio(ID_GENERALSETTINGS_CREATE_AUTO)->GetValue());
    EXPECT_FALSE(radio(ID_GENERALSETTINGS_CREATE_MANUAL)->GetValue());
    EXPECT_FALSE(radio(ID_GENERALSETTINGS_START_RESUME)->GetValue());
    EXPECT_TRUE(radio(ID_GENERALSETTINGS_START_EMPTY)->GetValue());

    Send(radio(ID_GENERALSETTINGS_CREATE_MANUAL), wxEVT_RADIOBUTTON);
    Send(radio(ID_GENERALSETTINGS_START_RESUME), wxEVT_RADIOBUTTON);
    EXPECT_FALSE(radio(ID_GENERALSETTINGS_CREATE_AUTO)->GetValue());
    EXPECT_TRUE(radio(ID_GENERALSETTINGS_CREATE_MANUAL)->GetValue());
    EXPECT_TRUE(radio(ID_GENERALSETTINGS_START_RESUME)->GetValue());
    EXPECT_FALSE(radio(ID_GENERALSETTINGS_START_EMPTY)->GetValue());
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_FALSE(Stored().autogeneration);
    EXPECT_TRUE(Stored().loadLastShop);
}

TEST_F(GeneralSettingsTest, CancelRevertsSkinAndLanguageButKeepsTheDictionary) {
    StartSpeller();
    Store(General());
    const General before = Stored();
    CGeneralSettings* dialog = Make();
    struct Way {
        const char* name;
        std::function<void(wxDialog*)> leave;
    };
    const Way ways[] = {
        {"Cancel button", [](wxDialog* d) { ClickId(d, wxID_CANCEL); }},
        {"Escape key", [](wxDialog* d) { PressEscape(d); }},
        {"close box", [](wxDialog* d) { d->Close(); }},
    };
    for (const Way& way : ways) {
        m_owner.skins.clear();
        ModalScript script;
        script.Then([this, dialog, &way](wxDialog* shown) {
            EXPECT_EQ(dialog, shown);
            Choose(dialog->GetSkinCombo(), wxT("Graphite"));
            EXPECT_EQ(std::vector<wxString>{wxT("Graphite")}, m_owner.skins) << "at once";
            Choose(dialog->GetLanguageCombo(), wxT("Spanisch"));
            EXPECT_EQ(wxT("Spanish"), CurrentLanguage()) << "at once";
            Choose(dialog->GetDictionaryCombo(), dialog->GetDictionaryCombo()->GetString(0));
            way.leave(shown);
        });
        EXPECT_EQ(wxID_CANCEL, dialog->ShowModal()) << way.name;
        EXPECT_EQ((std::vector<wxString>{wxT("Graphite"), wxT("Default")}), m_owner.skins)
            << way.name;
        EXPECT_EQ(wxT("German"), CurrentLanguage()) << way.name;
        wxString code;
        wxString dictionary;
        SpellChecker::GetInstance()->GetLanguage(dictionary);
        SpellChecker::GetInstance()->GetLanguageCode(dictionary, code);
        EXPECT_EQ(wxT("de_DE"), code) << way.name << ": the dictionary stays as chosen";
        EXPECT_TRUE(SpellChecker::GetInstance()->IsWordCorrect(wxT("Haus")));
        const General after = Stored();
        EXPECT_EQ(before.skin, after.skin) << "Cancel stores nothing";
        EXPECT_EQ(before.language, after.language);
        SpellChecker::GetInstance()->SetLanguage(wxT("en_US"));
    }
}

// The dictionary chosen is kept in the settings: the next start opens it.
// Until one is chosen, a start opens the interface language's dictionary.
TEST_F(GeneralSettingsTest, TheChosenDictionaryIsTheOneTheNextStartOpens) {
    StartSpeller();
    Store(General());
    SpellChecker* speller = SpellChecker::GetInstance();
    // A fresh settings folder in a German interface: German spelling.
    EXPECT_EQ(wxString(), ConfigVLO::GetInstance()->GetSpellingDictionary());
    SelectStartDictionary();
    EXPECT_EQ(wxT("de_DE"), speller->GetSelectedCode());

    CGeneralSettings* dialog = Make();
    ModalScript script;
    wxString shown;
    script.Then([&](wxDialog* opened) {
        shown = dialog->GetDictionaryCombo()->GetValue();
        Choose(dialog->GetDictionaryCombo(), wxT("Englisch (Vereinigte Staaten)"));
        ClickId(opened, wxID_OK);
    });
    ASSERT_EQ(wxID_OK, dialog->ShowModal());
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(wxT("Deutsch (Deutschland, Originalw\u00f6rterbuch)"), shown);
    EXPECT_EQ(wxT("en_US"), ConfigVLO::GetInstance()->GetSpellingDictionary());

    // The program ends and starts again: the settings file read anew, the
    // service built anew (with English first), the interface still German.
    dialog->Destroy();
    m_dialog = nullptr;
    delete SpellChecker::GetInstance();
    ConfigVLO::DestroyInstance();
    CDataBaseManager::DestroyInstance();
    ASSERT_TRUE(ConfigVLO::GetInstance()->Init());
    StartSpeller(false);
    speller = SpellChecker::GetInstance();
    ASSERT_TRUE(speller->SetLanguage(wxT("de_DE")));
    SelectStartDictionary();
    EXPECT_EQ(wxT("en_US"), speller->GetSelectedCode());
    dialog = Make();
    ASSERT_TRUE(dialog->LoadSettings());
    EXPECT_EQ(wxT("Englisch (Vereinigte Staaten)"), dialog->GetDictionaryCombo()->GetValue());
}

// No interval in the field ("0", nothing) as the owner leaves it: Tab, Enter
// or OK put back the interval the slider holds, the last one the owner gave
// (by the slider or the field), which OK stores, with the reason at the field.
// The field showed "0" after Tab while the slider stayed where it was, and OK
// answered with a message box. The slider here holds another interval than
// the one stored: the field gives back the slider's, and after OK and after
// Cancel the field, the slider and the stored interval agree.
TEST_F(GeneralSettingsTest, NoIntervalLeftInTheFieldGivesBackTheSlidersInterval) {
    General g;
    g.autoSave = true;
    g.millis = 120000;
    Store(g);
    CGeneralSettings* dialog = Make();
    const wxString note =
        wxString::Format(_("%s. The earlier value is back"), wxString::Format(_("%d to %d minutes only"), 1, 10));
    EXPECT_NE(wxT("1 to 10 minutes only. The earlier value is back"), note) << "German expected";
    struct Seen {
        wxString shown, note;
        int slider = 0;
        bool stayedOpen = false;
    };
    std::vector<Seen> seen;
    wxTextCtrl* field = dialog->GetAutoSaveMinutes();
    wxSlider* slider = dialog->GetAutoSaveSlider();
    auto typeIntoField = [&](const char* typed) {
        MovePointerInto(field, wxPoint(5, 5));
        field->SetFocus();
        ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
        field->SelectAll();
        ForgetFieldNotices();
        if (*typed) {
            TypeKeyByKey(typed);
        } else {
            PressKey(WXK_DELETE);
        }
        ASSERT_EQ(wxString(typed), field->GetValue());
    };
    // An interval the owner gives by the field moves the slider.
    auto giveInterval = [&](const char* typed, int minutes) {
        typeIntoField(typed);
        PressKey(WXK_TAB);
        ASSERT_TRUE(PumpUntil([&] { return slider->GetValue() == minutes; }, std::chrono::seconds(30)))
            << "the slider stayed at " << slider->GetValue();
    };
    auto look = [&](wxDialog* shown) {
        seen.push_back({field->GetValue(), LastFieldNotice(), slider->GetValue(), shown->IsModal()});
    };

    ModalScript script;
    script.Then([&](wxDialog* opened) {
        ASSERT_EQ(wxT("2"), field->GetValue());
        giveInterval("7", 7);
        // "0" and Tab.
        typeIntoField("0");
        PressKey(WXK_TAB);
        EXPECT_TRUE(PumpUntil([field] { return field->GetValue() == wxT("7"); }, std::chrono::seconds(30)))
            << "Tab left " << field->GetValue();
        EXPECT_TRUE(PumpUntil([] { return !LastFieldNotice().empty(); }, std::chrono::seconds(30)));
        look(opened);
        ScreenshotAsShown(opened, wxT("general-settings-interval-put-back"));
        // Nothing and Enter.
        typeIntoField("");
        PressKey(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([field] { return field->GetValue() == wxT("7"); }, std::chrono::seconds(30)));
        look(opened);
        // "0" and OK by its Alt+O, which leaves the focus in the field: the
        // dialog stays with the interval back.
        typeIntoField("0");
        {
            EventsSeen released(nullptr, wxEVT_KEY_UP, 'O');
            wxUIActionSimulator().Char('o', wxMOD_ALT);
            EXPECT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
            HandleTheQueue();
        }
        EXPECT_TRUE(PumpUntil([field] { return field->GetValue() == wxT("7"); }, std::chrono::seconds(30)));
        look(opened);
        // The interval seen, OK takes it.
        ClickId(opened, wxID_OK);
    });
    ASSERT_EQ(wxID_OK, dialog->ShowModal());
    ASSERT_EQ(3u, seen.size());
    for (const Seen& s : seen) {
        EXPECT_EQ(wxT("7"), s.shown);
        EXPECT_EQ(7, s.slider);
        EXPECT_EQ(note, s.note);
        EXPECT_TRUE(s.stayedOpen);
    }
    EXPECT_EQ(static_cast<const wxWindow*>(field), LastFieldNoticeField());
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(420000, Stored().millis);

    // Opened again as the frame opens it: an interval given, "0" and Tab
    // give it back, and Cancel stores nothing; the next opening shows the
    // interval stored in the field and on the slider.
    ASSERT_TRUE(dialog->LoadSettings());
    seen.clear();
    script.Then([&](wxDialog* opened) {
        EXPECT_EQ(wxT("7"), field->GetValue());
        EXPECT_EQ(7, slider->GetValue());
        giveInterval("3", 3);
        typeIntoField("0");
        PressKey(WXK_TAB);
        EXPECT_TRUE(PumpUntil([field] { return field->GetValue() == wxT("3"); }, std::chrono::seconds(30)))
            << "Tab left " << field->GetValue();
        look(opened);
        ClickId(opened, wxID_CANCEL);
    });
    ASSERT_EQ(wxID_CANCEL, dialog->ShowModal());
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(3, seen[0].slider);
    EXPECT_EQ(420000, Stored().millis);
    ASSERT_TRUE(dialog->LoadSettings());
    EXPECT_EQ(wxT("7"), field->GetValue());
    EXPECT_EQ(7, slider->GetValue());
}

// OK clicked with "0" in the field: the click takes the focus away first,
// and the dialog still waits for the owner to see the interval put back.
TEST_F(GeneralSettingsTest, OkClickedWithNoIntervalWaitsOnceForThePutBack) {
    General g;
    g.millis = 300000;
    Store(g);
    CGeneralSettings* dialog = Make();
    ModalScript script;
    bool stayedOpen = false;
    wxString shown;
    script.Then([&](wxDialog* opened) {
        wxTextCtrl* field = dialog->GetAutoSaveMinutes();
        MovePointerInto(field, wxPoint(5, 5));
        field->SetFocus();
        ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
        field->SelectAll();
        TypeKeyByKey("0");
        ASSERT_EQ(wxT("0"), field->GetValue());
        wxWindow* ok = opened->FindWindow(wxID_OK);
        MovePointerInto(ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2));
        {
            EventsSeen released(ok, wxEVT_LEFT_UP);
            wxUIActionSimulator().MouseClick();
            EXPECT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
            HandleTheQueue();
        }
        stayedOpen = opened->IsModal();
        shown = field->GetValue();
        if (stayedOpen) ClickId(opened, wxID_OK);
    });
    ASSERT_EQ(wxID_OK, dialog->ShowModal());
    EXPECT_TRUE(stayedOpen) << "OK closed the dialog over an interval put back unseen";
    EXPECT_EQ(wxT("5"), shown);
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(300000, Stored().millis);
}

// An interval put back, then AutoSave switched off: the interval is no
// longer in question, and the first OK closes the dialog. It stayed open,
// with the note again at the greyed field that could take no focus.
TEST_F(GeneralSettingsTest, OkWaitsForNoIntervalPutBackOnceAutoSaveIsSwitchedOff) {
    General g;
    g.autoSave = true;
    g.millis = 300000;
    Store(g);
    CGeneralSettings* dialog = Make();
    ModalScript script;
    bool stayedOpen = true;
    script.Then([&](wxDialog* opened) {
        wxTextCtrl* field = dialog->GetAutoSaveMinutes();
        wxCheckBox* autoSave = dialog->GetAutoSaveCheck();
        MovePointerInto(field, wxPoint(5, 5));
        field->SetFocus();
        ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
        field->SelectAll();
        ForgetFieldNotices();
        TypeKeyByKey("0");
        PressKey(WXK_TAB);
        ASSERT_TRUE(PumpUntil([field] { return field->GetValue() == wxT("5") && !LastFieldNotice().empty(); },
                              std::chrono::seconds(30)))
            << "Tab left " << field->GetValue();
        auto click = [](wxWindow* window) {
            MovePointerInto(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
            EventsSeen released(window, wxEVT_LEFT_UP);
            wxUIActionSimulator().MouseClick();
            EXPECT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
            HandleTheQueue();
        };
        click(autoSave);
        ASSERT_TRUE(PumpUntil([&] { return !autoSave->GetValue() && !field->IsEnabled(); }, std::chrono::seconds(30)));
        click(opened->FindWindow(wxID_OK));
        stayedOpen = opened->IsModal();
        if (stayedOpen) ClickId(opened, wxID_OK);
    });
    ASSERT_EQ(wxID_OK, dialog->ShowModal());
    EXPECT_FALSE(stayedOpen) << "OK waited for an interval AutoSave no longer uses";
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_FALSE(Stored().autoSave);
}

// "1,5" typed into the interval under settings that group no thousands: the
// comma is refused and the "5" held, and the "1" left is not the interval
// typed. OK by its Alt+O, which leaves the focus in the field, gives back the
// 5 minutes there were, with the reason at the field, and the dialog stays;
// OK then takes them (it stored 1 minute).
TEST_F(GeneralSettingsTest, AnIntervalCutShortByARefusedKeyIsNotStoredAtOk) {
    General g;
    g.autoSave = true;
    g.millis = 300000;
    Store(g);
    SetDecimalCharacterProvider([] { return wxChar('.'); });
    SetThousandsCharacterProvider([] { return wxChar(0); });
    SetInterfaceDecimalCharacterProvider([] { return wxChar('.'); });
    CGeneralSettings* dialog = Make();
    ModalScript script;
    bool stayedOpen = false;
    wxString shown, note;
    int slider = 0;
    script.Then([&](wxDialog* opened) {
        wxTextCtrl* field = dialog->GetAutoSaveMinutes();
        field->SetFocus();
        ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
        field->SelectAll();
        ForgetFieldNotices();
        TypeKeyByKey("1,5");
        EXPECT_EQ(wxT("1"), field->GetValue());
        EXPECT_EQ(_("Whole numbers only"), ShownFieldNotice());
        {
            EventsSeen released(nullptr, wxEVT_KEY_UP, 'O');
            wxUIActionSimulator().Char('o', wxMOD_ALT);
            EXPECT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
            HandleTheQueue();
        }
        EXPECT_TRUE(PumpUntil([field] { return field->GetValue() == wxT("5"); }, std::chrono::seconds(30)))
            << "Alt+O did not end the entry: " << field->GetValue();
        stayedOpen = opened->IsModal();
        shown = field->GetValue();
        note = LastFieldNotice();
        slider = dialog->GetAutoSaveSlider()->GetValue();
        ScreenshotAsShown(opened, wxT("general-settings-interval-held-keys"));
        ClickId(opened, wxID_OK);
    });
    ASSERT_EQ(wxID_OK, dialog->ShowModal());
    EXPECT_TRUE(stayedOpen) << "OK stored the interval cut short";
    EXPECT_EQ(wxT("5"), shown);
    EXPECT_EQ(5, slider);
    EXPECT_EQ(wxString::Format(_("%s. The earlier value is back"), _("Whole numbers only")), note);
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(300000, Stored().millis);
    SetDecimalCharacterProvider(DecimalCharacterProvider());
    SetThousandsCharacterProvider(DecimalCharacterProvider());
    SetInterfaceDecimalCharacterProvider(DecimalCharacterProvider());
}

TEST_F(GeneralSettingsTest, OkThenSaveStoresTheChosenSkinAndLanguage) {
    StartSpeller();
    Store(General());
    CGeneralSettings* dialog = Make();
    ModalScript script;
    script.Then([dialog](wxDialog* shown) {
        Choose(dialog->GetSkinCombo(), wxT("Graphite"));
        Choose(dialog->GetLanguageCombo(), wxT("Spanisch"));
        ClickId(shown, wxID_OK);
    });
    ASSERT_EQ(wxID_OK, dialog->ShowModal());
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(wxT("Graphite"), Stored().skin);
    EXPECT_EQ(wxT("Spanish"), Stored().language);
    EXPECT_EQ(std::vector<wxString>{wxT("Graphite")}, m_owner.skins);
}

TEST_F(GeneralSettingsTest, AStoredSkinOrLanguageMissingFromTheListsIsKeptBySaving) {
    General g;
    g.skin = wxT("Vanished");
    g.language = wxT("Klingon");
    Store(g);
    CGeneralSettings* dialog = Make();
    ASSERT_TRUE(dialog->LoadSettings());
    EXPECT_EQ(wxNOT_FOUND, dialog->GetSkinCombo()->GetSelection());
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(wxT("Vanished"), Stored().skin);
    EXPECT_EQ(wxT("Klingon"), Stored().language);
}

TEST_F(GeneralSettingsTest, SettingsThatCannotBeReadLeaveTheControlsAlone) {
    General g;
    g.millis = 420000;
    Store(g);
    CGeneralSettings* dialog = Make();
    ASSERT_TRUE(dialog->LoadSettings());
    ConfigVLO::DestroyInstance();
    CDataBaseManager::DestroyInstance();
    EXPECT_FALSE(dialog->LoadSettings());
    EXPECT_EQ(wxT("7"), dialog->GetAutoSaveMinutes()->GetValue());
}

}  // namespace
}  // namespace test
}  // namespace vostrell

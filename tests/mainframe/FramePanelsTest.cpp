// The panels the initialisation makes into working editors: notebooks,
// search bar, field limits, Tab order, the item pages and the owned dialogs.
#include "FrameSetUpFixture.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/ItemsGrid.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "dialogs/HelpDialogs.h"
#include "dialogs/VostrellSplash.h"
#include "mainframe/FrameMenus.h"
#include "support/RegionalNumbers.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/button.h>
#include <wx/testing.h>

#include <algorithm>

namespace vostrell {
namespace test {
namespace {

std::vector<wxString> PageLabels(wxNotebook* book) {
    std::vector<wxString> labels;
    for (size_t i = 0; i < book->GetPageCount(); ++i) labels.push_back(book->GetPageText(i));
    return labels;
}

void SendChar(wxWindow* target, int keyCode) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = keyCode;
    key.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(key);
}

class FramePanelsTest : public FrameSetUpFixture {};

TEST_F(FramePanelsTest, NotebooksShowTheirFinalPagesWithPictures) {
    CInterfaz* frame = MakeFrame();
    EXPECT_EQ((std::vector<wxString>{wxT("Product List"), wxT("Product Detail"), wxT("Grid Items")}),
              PageLabels(frame->m_pItemNotebook));
    EXPECT_EQ(frame->m_pItemListWindow, frame->m_pItemNotebook->GetPage(0));
    EXPECT_EQ(frame->m_pItemDetailWindow, frame->m_pItemNotebook->GetPage(1));
    EXPECT_EQ(frame->m_pItemGridPanel, frame->m_pItemNotebook->GetPage(2));
    EXPECT_EQ(0, frame->m_pItemNotebook->GetSelection());
    EXPECT_EQ(1, frame->m_pItemNotebook->GetPageImage(2));
    EXPECT_EQ((std::vector<wxString>{wxT("Basic Info"), wxT("More Options")}),
              PageLabels(frame->m_pPropertiesNotebook));
    EXPECT_EQ(0, frame->m_pPropertiesNotebook->GetSelection());
    EXPECT_EQ((std::vector<wxString>{wxT("Basic Info")}), PageLabels(frame->m_pPagePropertiesNotebook));
    EXPECT_EQ(4, frame->m_pPagesNotebookImages->GetImageCount());
    EXPECT_EQ(frame->m_pPagesNotebookImages, frame->m_pPagesNotebook->GetImageList());
    // The frame starts in the products mode.
    EXPECT_TRUE(frame->m_pProductsSplitter->IsShown());
    EXPECT_FALSE(frame->m_pPagesSplitter->IsShown());
}

TEST_F(FramePanelsTest, MissingTabPictureStopsTheStartAtTheNotebooks) {
    const auto data = DataWithout({wxT("StaticImages/ItemList.png")});
    ASSERT_TRUE(data->ok);
    UseDataFolder(data->Path());
    AnsweredMessageBoxes failureBoxes;
    CInterfaz* frame = MakeFrame();
    EXPECT_EQ(1, failureBoxes.shown);
    EXPECT_TRUE(Logged(wxT("Error cargando la imagen: ItemList.png")));
    // The search bar before it is ready, the tool bar after it is not.
    EXPECT_EQ(7u, frame->m_pSearchInChoice->GetCount());
    EXPECT_EQ(nullptr, frame->m_pToolBar);
}

TEST_F(FramePanelsTest, SearchBarIsReady) {
    CInterfaz* frame = MakeFrame();
    wxChoice* fields = frame->m_pSearchInChoice;
    std::vector<wxString> names;
    for (unsigned i = 0; i < fields->GetCount(); ++i) names.push_back(fields->GetString(i));
    EXPECT_EQ((std::vector<wxString>{wxT("All Fields"), wxT("Title"), wxT("Short Description"),
                                     wxT("Long Description"), wxT("Label Option 1"), wxT("Label Option 2"),
                                     wxT("Main Page Products")}),
              names);
    EXPECT_EQ(0, fields->GetSelection());
    wxString empty, placeholder;
    ASSERT_TRUE(frame->m_pSearchText->GetSpecialText(empty, placeholder));
    EXPECT_EQ(wxT("Type to search..."), placeholder);
    EXPECT_TRUE(empty.empty());
    EXPECT_FALSE(frame->m_pClearSearchButton->IsEnabled());
}

TEST_F(FramePanelsTest, FieldsKeepTheirLimits) {
    CInterfaz* frame = MakeFrame();
    // The More Options page is built when it is first opened.
    ASSERT_NE(nullptr, frame->MoreOptionsPage());
    const struct {
        CCustomTextCtrl* field;
        int chars;
    } limits[] = {{frame->m_pTitleText, 50},        {frame->m_pShortDescriptionText, 75},
                  {frame->m_pOption1NameText, 25},  {frame->m_pOption2NameText, 25},
                  {frame->m_pRetailPriceText, 10},  {frame->m_pQuantityToText, 10},
                  {frame->m_pReferenceCodeText, 5}, {frame->m_pPageFileNameText, 50},
                  {frame->m_pPageMetaKeywordsText, 300}, {frame->m_pPageMetaDescriptionText, 300}};
    for (const auto& limit : limits) {
        SCOPED_TRACE(limit.field->GetId());
        int32_t chars = 0;
        ASSERT_TRUE(limit.field->GetWithInChars(chars));
        EXPECT_EQ(limit.chars, chars);
    }

    // A 51st character does not stay in the title.
    frame->m_pTitleText->ChangeValue(wxString(wxT('a'), 50));
    frame->m_pTitleText->SetInsertionPointEnd();
    frame->m_pTitleText->WriteText(wxT("b"));
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(wxString(wxT('a'), 50), frame->m_pTitleText->GetRealValue());

    // The price takes 999999.99 (typed as the regional settings write it)
    // and refuses more.
    const wxString largest = TypedInRegion(wxT("999999.99"));
    frame->m_pRetailPriceText->ChangeValue(wxString());
    frame->m_pRetailPriceText->WriteText(largest);
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(largest, frame->m_pRetailPriceText->GetRealValue());
    frame->m_pRetailPriceText->ChangeValue(wxT("999999"));
    frame->m_pRetailPriceText->SetInsertionPointEnd();
    frame->m_pRetailPriceText->WriteText(wxT("9"));
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(wxT("999999"), frame->m_pRetailPriceText->GetRealValue());

    std::vector<wxString> units;
    for (unsigned i = 0; i < frame->m_pWeightUnitChoice->GetCount(); ++i)
        units.push_back(frame->m_pWeightUnitChoice->GetString(i));
    EXPECT_EQ((std::vector<wxString>{wxT("kg"), wxT("lbs"), wxT("oz"), wxT("g"), wxT("tons"), wxT("l"), wxT("cl"),
                                     wxT("ml")}),
              units);
    EXPECT_EQ(0, frame->m_pWeightUnitChoice->GetSelection());
}

TEST_F(FramePanelsTest, TabMovesTheFocusInTheFormsOrder) {
    CInterfaz* frame = MakeFrame();
    // The More Options page is built when it is first opened.
    ASSERT_NE(nullptr, frame->MoreOptionsPage());
    ShowFrame();
    frame->m_pOption2ValuesList->Append(wxT("Red"));
    frame->m_pOption2ValuesList->Append(wxT("Blue"));
    frame->m_pShippingText->ChangeValue(wxT("4.50"));
    frame->m_pRetailPriceText->ChangeValue(wxT("12.00"));

    const struct {
        wxNotebook* book;
        int page;
        wxWindow* from;
        wxWindow* to;
        bool textSelected;
    } steps[] = {
        {frame->m_pPropertiesNotebook, 0, frame->m_pTitleText, frame->m_pShortDescriptionText, false},
        {frame->m_pPropertiesNotebook, 0, frame->m_pShortDescriptionText, frame->m_pRetailPriceText, true},
        {frame->m_pPropertiesNotebook, 0, frame->m_pRetailPriceText, frame->m_pDiscountText, false},
        {frame->m_pPropertiesNotebook, 0, frame->m_pDiscountText, frame->m_pApplyAsPercentCheck, false},
        {frame->m_pPropertiesNotebook, 0, frame->m_pApplyAsPercentCheck, frame->m_pTaxCombo, false},
        {frame->m_pPropertiesNotebook, 0, frame->m_pTaxCombo, frame->m_pShippingText, true},
        {frame->m_pPropertiesNotebook, 0, frame->m_pShippingText, frame->m_pHandlingText, false},
        {frame->m_pPropertiesNotebook, 0, frame->m_pHandlingText, frame->m_pFeaturedCheck, false},
        {frame->m_pPropertiesNotebook, 0, frame->m_pFeaturedCheck, frame->m_pPublishCheck, false},
        {frame->m_pPropertiesNotebook, 1, frame->m_pWeightText, frame->m_pWeightUnitChoice, false},
        {frame->m_pPropertiesNotebook, 1, frame->m_pWeightUnitChoice, frame->m_pOption1NameText, false},
        {frame->m_pPropertiesNotebook, 1, frame->m_pOption1NameText, frame->m_pOption1ValuesList, false},
        {frame->m_pPropertiesNotebook, 1, frame->m_pOption1ValuesList, frame->m_pOption2NameText, false},
        {frame->m_pPropertiesNotebook, 1, frame->m_pOption2NameText, frame->m_pOption2ValuesList, false},
        {frame->m_pPropertiesNotebook, 1, frame->m_pOption2ValuesList, frame->m_pDefaultQuantityText, false},
        {frame->m_pPropertiesNotebook, 1, frame->m_pDefaultQuantityText, frame->m_pQuantityFromText, false},
        {frame->m_pPropertiesNotebook, 1, frame->m_pQuantityFromText, frame->m_pQuantityToText, false},
        {frame->m_pPropertiesNotebook, 1, frame->m_pQuantityToText, frame->m_pWeightText, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from->GetName() + wxT(" ") + wxString::Format(wxT("%d"), step.from->GetId()));
        step.book->SetSelection(step.page);
        PumpFor(std::chrono::milliseconds(30));
        step.from->SetFocus();
        PumpFor(std::chrono::milliseconds(30));
        SendChar(step.from, WXK_TAB);
        EXPECT_TRUE(PumpUntil([&step] { return wxWindow::FindFocus() == step.to; }, std::chrono::seconds(30)))
            << "focus is on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : -1);
        if (step.textSelected) {
            auto* text = dynamic_cast<wxTextCtrl*>(step.to);
            ASSERT_NE(nullptr, text);
            long from = 0, to = 0;
            text->GetSelection(&from, &to);
            EXPECT_EQ(0, from);
            EXPECT_EQ(text->GetLastPosition(), to);
        }
    }
    // The option 2 values had entries: the first is selected; option 1's
    // list is empty and stays without a selection.
    EXPECT_EQ(0, frame->m_pOption2ValuesList->GetSelection());
    EXPECT_EQ(wxNOT_FOUND, frame->m_pOption1ValuesList->GetSelection());

    // Any other key in a non-text control is passed on.
    bool passedOn = false;
    frame->m_pFeaturedCheck->Bind(wxEVT_CHAR, [&passedOn](wxKeyEvent& event) {
        passedOn = true;
        event.Skip();
    });
    SendChar(frame->m_pFeaturedCheck, 'x');
    EXPECT_TRUE(passedOn);
}

TEST_F(FramePanelsTest, ItemPagesHoldTheGridAndAnEmptyDetailPage) {
    CInterfaz* frame = MakeFrame();
    ASSERT_NE(nullptr, frame->m_pItemsGrid);
    EXPECT_EQ(frame->m_pItemGridPanel, frame->m_pItemsGrid->GetParent());
    EXPECT_EQ(wxT("panel"), frame->m_pItemsGrid->GetName());
    ASSERT_EQ(frame->m_pItemGridSizer, frame->m_pItemGridPanel->GetSizer());
    wxSizerItem* gridItem = frame->m_pItemGridSizer->GetItem(frame->m_pItemsGrid);
    ASSERT_NE(nullptr, gridItem);
    EXPECT_EQ(1, gridItem->GetProportion());
    EXPECT_TRUE(gridItem->GetFlag() & wxEXPAND);
    EXPECT_EQ(frame->m_pItemDetailSizer, frame->m_pItemDetailWindow->GetSizer());

    int x = 0, y = 0;
    frame->m_pItemDetailWindow->GetScrollPixelsPerUnit(&x, &y);
    EXPECT_EQ(15, x);
    EXPECT_EQ(15, y);
    frame->m_pItemListWindow->GetScrollPixelsPerUnit(&x, &y);
    EXPECT_EQ(15, x);
    EXPECT_EQ(15, y);
}

TEST_F(FramePanelsTest, OwnedDialogsExistAndTheLanguageChoiceFollowsTheCatalogues) {
    for (bool languages : {true, false}) {
        SCOPED_TRACE(languages);
        const auto data = DataWithout({}, languages);
        ASSERT_TRUE(data->ok);
        UseDataFolder(data->Path());
        CInterfaz* frame = MakeFrame();
        // The splash is made at start, the others on first use.
        ASSERT_NE(nullptr, frame->m_pSplash);
        EXPECT_EQ(wxSize(600, 350), frame->m_pSplash->GetSize());
        ASSERT_NE(nullptr, frame->GaugeDialog());
        EXPECT_EQ(frame->m_pGaugeDialog, frame->GaugeDialog());
        EXPECT_EQ(wxT("Progress"), frame->m_pGaugeDialog->GetTitle());
        EXPECT_EQ(frame, frame->m_pGaugeDialog->GetParent());
        ASSERT_NE(nullptr, frame->HelpAndWarningDialogs());
        EXPECT_EQ(wxT("Help and Warning Dialogs"), frame->m_pHelpDialogs->GetTitle());
        EXPECT_EQ(frame, frame->m_pHelpDialogs->GetParent());
        ASSERT_NE(nullptr, frame->GeneralSettingsDialog());
        EXPECT_EQ(wxT("General Settings"), frame->m_pGeneralSettingsDialog->GetTitle());
        EXPECT_EQ(frame, frame->m_pGeneralSettingsDialog->GetParent());
        EXPECT_EQ(languages, frame->m_pGeneralSettingsDialog->GetLanguageCombo()->IsShown());
        EXPECT_FALSE(frame->m_pCloseProgressTimer->IsRunning());
        DestroyFrame();
    }
}

// Edit > Settings answered by choosing a language in its list, as a click
// on the entry does, then OK; the entries offered are kept.
class LanguageChosen : public wxExpectModalBase<CGeneralSettings, LanguageChosen> {
public:
    LanguageChosen(const wxString& language, wxArrayString* offered) : m_language(language), m_offered(offered) {}

protected:
    int OnInvoked(CGeneralSettings* dialog) const override {
        wxComboBox* list = dialog->GetLanguageCombo();
        if (m_offered) *m_offered = list->GetStrings();
        const int row = list->FindString(m_language, true);
        if (row == wxNOT_FOUND) return wxID_CANCEL;
        list->SetSelection(row);
        wxCommandEvent choice(wxEVT_COMBOBOX, list->GetId());
        choice.SetEventObject(list);
        choice.SetInt(row);
        list->GetEventHandler()->ProcessEvent(choice);
        return wxID_OK;
    }

private:
    wxString m_language;
    wxArrayString* m_offered;
};

// An owner who switched to German finds English in the list again and gets
// the English interface back.
TEST_F(FramePanelsTest, SettingsAlwaysOfferEnglishAndChoosingItSwitchesBack) {
    MakeFrame();
    ShowFrame();
    const wxString english = m_frame->m_pMenuBar->GetMenuLabel(0);
    auto settings = [this] {
        wxCommandEvent command(wxEVT_MENU, ID_MENU_SETTINGS);
        command.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(command);
        PumpFor(std::chrono::milliseconds(150));
    };
    wxArrayString offered;
    wxTEST_DIALOG(settings(), LanguageChosen(wxT("German"), &offered));
    ASSERT_NE(english, m_frame->m_pMenuBar->GetMenuLabel(0)) << "no German catalogue";
    EXPECT_EQ(wxT("English"), offered[0]);

    // The languages are named in German now.
    wxTEST_DIALOG(settings(), LanguageChosen(wxT("Englisch"), &offered));
    ASSERT_NE(wxNOT_FOUND, offered.Index(wxT("Englisch"))) << wxJoin(offered, ',');
    EXPECT_NE(wxNOT_FOUND, offered.Index(wxT("Deutsch")));
    EXPECT_NE(wxNOT_FOUND, offered.Index(wxT("Spanisch")));
    EXPECT_EQ(1, std::count(offered.begin(), offered.end(), wxString(wxT("Englisch"))));
    EXPECT_EQ(english, m_frame->m_pMenuBar->GetMenuLabel(0));
    EXPECT_EQ(wxT("Product List"), m_frame->m_pItemNotebook->GetPageText(0));
    bool autogeneration = false, loadLast = false, autoSave = false;
    int millis = 0;
    wxString skin, language;
    ASSERT_TRUE(ConfigVLO::GetInstance()->GetGeneralSettings(autogeneration, loadLast, autoSave, millis, skin, language));
    EXPECT_EQ(wxT("English"), language);
    Screenshot(wxT("frame_english_again"));
}

}  // namespace
}  // namespace test
}  // namespace vostrell

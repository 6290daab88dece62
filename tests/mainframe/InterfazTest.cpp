// The main frame as a window: its window tree, its state right after
// construction, its splitters, its stored geometry and its destruction.
#include "mainframe/Interfaz.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "mainframe/NoSashSplitterWindow.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "settings/SettingsApplication.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/generic/statbmpg.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <memory>

namespace vostrell {
namespace {

using namespace std::chrono_literals;

// Keeps a picture of the window in artifacts/ for a person to look at.
void Screenshot(wxWindow* window, const wxString& name) {
    window->Raise();
    test::PumpFor(200ms);
    window->Update();
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC screen(window);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
}

// A frame over a fresh settings file of its own.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_config = std::make_unique<test::ScopedEnv>(wxT("XDG_CONFIG_HOME"), m_dir.Path());
        ASSERT_TRUE(ConfigVLO::GetInstance()->Init());
    }
    void TearDown() override {
        DestroyFrame();
        delete CLanguageManager::GetInstance();
        ConfigVLO::DestroyInstance();
        CDataBaseManager::DestroyInstance();
        m_config.reset();
    }
    CInterfaz* MakeFrame() {
        m_frame = new CInterfaz(wxT("Vostrell"), wxSize(1050, 750));
        m_frame->Show();
        test::PumpFor(200ms);
        return m_frame;
    }
    void DestroyFrame() {
        delete m_frame;
        m_frame = nullptr;
    }

    test::TempDir m_dir;
    std::unique_ptr<test::ScopedEnv> m_config;
    CInterfaz* m_frame = nullptr;
};

template <class T>
bool Is(wxWindow* window) {
    return dynamic_cast<T*>(window) != nullptr;
}

TEST_F(FrameTest, EveryWindowHasItsIdItsKindAndItsParent) {
    CInterfaz* f = MakeFrame();
    // The More Options page is built when it is first opened.
    ASSERT_NE(nullptr, f->MoreOptionsPage());
    EXPECT_EQ(ID_INTERFAZ, f->GetId());
    EXPECT_EQ(wxT("frame"), f->GetName());

    struct Row {
        int id;
        wxWindow* member;  // null: a window the frame keeps no pointer to
        bool kindMatches;
        wxWindow* parent;
    };
    wxWindow* basic = f->m_pBasicInfoWindow;
    wxWindow* more = f->m_pMoreOptionsWindow;
    wxWindow* pageBasic = f->m_pPageBasicInfoWindow;
    const Row rows[] = {
        {ID_INTERFAZ_PRODUCTS_SPLITTER, f->m_pProductsSplitter, Is<NoSashSplitterWindow>(f->m_pProductsSplitter), f->m_pMainPanel},
        {ID_INTERFAZ_RETAIL_PRICE, f->m_pRetailPriceText, Is<CCustomTextCtrl>(f->m_pRetailPriceText), basic},
        {ID_INTERFAZ_STATUSBAR, f->m_pStatusBar, f->GetStatusBar() == f->m_pStatusBar, f},
        {ID_INTERFAZ_ITEM_LIST, f->m_pItemListWindow, Is<wxScrolledWindow>(f->m_pItemListWindow), f->m_pItemNotebook},
        {ID_INTERFAZ_TITLE, f->m_pTitleText, Is<CCustomTextCtrl>(f->m_pTitleText), basic},
        {ID_INTERFAZ_MAIN_PANEL, f->m_pMainPanel, Is<wxPanel>(f->m_pMainPanel), f},
        {ID_INTERFAZ_BASIC_INFO, basic, Is<wxScrolledWindow>(basic), f->m_pPropertiesNotebook},
        {ID_INTERFAZ_SHORT_DESCRIPTION, f->m_pShortDescriptionText, f->m_pShortDescriptionText->IsMultiLine(), basic},
        {ID_INTERFAZ_PUBLISH_CHECK, f->m_pPublishCheck, Is<wxCheckBox>(f->m_pPublishCheck), basic},
        {ID_INTERFAZ_DEFAULT_QUANTITY, f->m_pDefaultQuantityText, Is<CCustomTextCtrl>(f->m_pDefaultQuantityText), more},
        {ID_INTERFAZ_DEFAULT_QUANTITY_RADIO, f->m_pDefaultQuantityRadio, Is<wxRadioButton>(f->m_pDefaultQuantityRadio), more},
        {ID_INTERFAZ_TAX_COMBO, f->m_pTaxCombo, Is<wxComboBox>(f->m_pTaxCombo), basic},
        {ID_INTERFAZ_SHIPPING, f->m_pShippingText, Is<CCustomTextCtrl>(f->m_pShippingText), basic},
        {ID_INTERFAZ_HANDLING, f->m_pHandlingText, Is<CCustomTextCtrl>(f->m_pHandlingText), basic},
        {ID_INTERFAZ_QUANTITY_FROM, f->m_pQuantityFromText, Is<CCustomTextCtrl>(f->m_pQuantityFromText), more},
        {ID_INTERFAZ_QUANTITY_TO, f->m_pQuantityToText, Is<CCustomTextCtrl>(f->m_pQuantityToText), more},
        {ID_INTERFAZ_MORE_OPTIONS, more, Is<wxScrolledWindow>(more), f->m_pPropertiesNotebook},
        {ID_INTERFAZ_PROPERTIES_NOTEBOOK, f->m_pPropertiesNotebook, Is<CCustomNoteBook>(f->m_pPropertiesNotebook), f->m_pProductsSplitter},
        {ID_INTERFAZ_WEIGHT, f->m_pWeightText, Is<CCustomTextCtrl>(f->m_pWeightText), more},
        {ID_INTERFAZ_WEIGHT_UNIT, f->m_pWeightUnitChoice, Is<wxChoice>(f->m_pWeightUnitChoice), more},
        {ID_INTERFAZ_QUANTITY_RANGE_RADIO, f->m_pQuantityRangeRadio, Is<wxRadioButton>(f->m_pQuantityRangeRadio), more},
        {ID_INTERFAZ_BUYER_CHOOSES_RADIO, f->m_pBuyerChoosesRadio, Is<wxRadioButton>(f->m_pBuyerChoosesRadio), more},
        {ID_INTERFAZ_CUSTOM_QUANTITY_FROM, nullptr, true, more},
        {ID_INTERFAZ_OPTION1_NAME, f->m_pOption1NameText, Is<CCustomTextCtrl>(f->m_pOption1NameText), more},
        {ID_INTERFAZ_OPTION1_VALUES, f->m_pOption1ValuesList, Is<wxListBox>(f->m_pOption1ValuesList), more},
        {ID_INTERFAZ_OPTION2_NAME, f->m_pOption2NameText, Is<CCustomTextCtrl>(f->m_pOption2NameText), more},
        {ID_INTERFAZ_OPTION2_VALUES, f->m_pOption2ValuesList, Is<wxListBox>(f->m_pOption2ValuesList), more},
        {ID_INTERFAZ_CUSTOM_QUANTITY_TO, nullptr, true, more},
        {ID_INTERFAZ_DISCOUNT, f->m_pDiscountText, Is<CCustomTextCtrl>(f->m_pDiscountText), basic},
        {ID_INTERFAZ_APPLY_AS_PERCENT, f->m_pApplyAsPercentCheck, Is<wxCheckBox>(f->m_pApplyAsPercentCheck), basic},
        {ID_INTERFAZ_YOUR_PRICE, f->m_pYourPriceText, !f->m_pYourPriceText->IsEditable(), basic},
        {ID_INTERFAZ_PAGES_SPLITTER, f->m_pPagesSplitter, Is<NoSashSplitterWindow>(f->m_pPagesSplitter), f->m_pMainPanel},
        {ID_INTERFAZ_SEARCH_BAR, f->m_pSearchBarPanel, Is<wxPanel>(f->m_pSearchBarPanel), f->m_pMainPanel},
        {ID_INTERFAZ_ITEM_NOTEBOOK, f->m_pItemNotebook, Is<CCustomNoteBook>(f->m_pItemNotebook), f->m_pProductsSplitter},
        {ID_INTERFAZ_SEARCH_TEXT, f->m_pSearchText, Is<CCustomTextCtrl>(f->m_pSearchText), f->m_pSearchBarPanel},
        {ID_INTERFAZ_SEARCH_IN, f->m_pSearchInChoice, Is<wxChoice>(f->m_pSearchInChoice), f->m_pSearchBarPanel},
        {ID_INTERFAZ_CLEAR_SEARCH, f->m_pClearSearchButton, Is<wxButton>(f->m_pClearSearchButton), f->m_pSearchBarPanel},
        {ID_INTERFAZ_ITEM_DETAIL, f->m_pItemDetailWindow, Is<wxScrolledWindow>(f->m_pItemDetailWindow), f->m_pItemNotebook},
        {ID_INTERFAZ_FEATURED_CHECK, f->m_pFeaturedCheck, Is<wxCheckBox>(f->m_pFeaturedCheck), basic},
        {ID_INTERFAZ_REFERENCE_CODE, f->m_pReferenceCodeText, Is<CCustomTextCtrl>(f->m_pReferenceCodeText), more},
        {ID_INTERFAZ_FIRST_PRODUCT, f->m_pFirstButton, Is<wxBitmapButton>(f->m_pFirstButton), f->m_pSearchBarPanel},
        {ID_INTERFAZ_PREVIOUS_PRODUCT, f->m_pPrevButton, Is<wxBitmapButton>(f->m_pPrevButton), f->m_pSearchBarPanel},
        {ID_INTERFAZ_NEXT_PRODUCT, f->m_pNextButton, Is<wxBitmapButton>(f->m_pNextButton), f->m_pSearchBarPanel},
        {ID_INTERFAZ_LAST_PRODUCT, f->m_pLastButton, Is<wxBitmapButton>(f->m_pLastButton), f->m_pSearchBarPanel},
        {ID_INTERFAZ_APPLY_DEFAULT, f->m_pApplyDefaultCheck, Is<wxCheckBox>(f->m_pApplyDefaultCheck), basic},
        {ID_INTERFAZ_PAGES_NOTEBOOK, f->m_pPagesNotebook, Is<wxNotebook>(f->m_pPagesNotebook), f->m_pPagesSplitter},
        {ID_INTERFAZ_PAGE_PROPERTIES_NOTEBOOK, f->m_pPagePropertiesNotebook, Is<wxNotebook>(f->m_pPagePropertiesNotebook), f->m_pPagesSplitter},
        {ID_INTERFAZ_PAGES_BAR, f->m_pPagesBarPanel, Is<wxPanel>(f->m_pPagesBarPanel), f->m_pMainPanel},
        {ID_INTERFAZ_PAGES_BAR_INNER, f->m_pPagesBarInnerPanel, Is<wxPanel>(f->m_pPagesBarInnerPanel), f->m_pPagesBarPanel},
        {ID_INTERFAZ_PAGE_BASIC_INFO, pageBasic, Is<wxScrolledWindow>(pageBasic), f->m_pPagePropertiesNotebook},
        {ID_INTERFAZ_PAGES_LIST, f->m_pPagesListBox, Is<wxListBox>(f->m_pPagesListBox), pageBasic},
        {ID_INTERFAZ_SEARCH_TOOLBAR, f->m_pSearchToolBar, Is<wxToolBar>(f->m_pSearchToolBar), f->m_pSearchBarPanel},
        {ID_INTERFAZ_PAGE_FILE_NAME, f->m_pPageFileNameText, Is<CCustomTextCtrl>(f->m_pPageFileNameText), pageBasic},
        {ID_INTERFAZ_PAGE_META_KEYWORDS, f->m_pPageMetaKeywordsText, f->m_pPageMetaKeywordsText->IsMultiLine(), pageBasic},
        {ID_INTERFAZ_PAGE_META_DESCRIPTION, f->m_pPageMetaDescriptionText, f->m_pPageMetaDescriptionText->IsMultiLine(), pageBasic},
        {ID_INTERFAZ_ITEM_GRID, f->m_pItemGridPanel, Is<wxPanel>(f->m_pItemGridPanel), f->m_pItemNotebook},
        {ID_INTERFAZ_PAGE_MORE_OPTIONS, f->m_pPageMoreOptionsWindow, Is<wxScrolledWindow>(f->m_pPageMoreOptionsWindow), f->m_pPagePropertiesNotebook},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        wxWindow* found = f->FindWindow(row.id);
        ASSERT_NE(nullptr, found);
        if (row.member) {
            EXPECT_EQ(row.member, found);
        }
        EXPECT_TRUE(row.kindMatches);
        EXPECT_EQ(row.parent, found->GetParent());
    }

    // The notebooks' pages, in order.
    ASSERT_EQ(3u, f->m_pItemNotebook->GetPageCount());
    EXPECT_EQ(f->m_pItemListWindow, f->m_pItemNotebook->GetPage(0));
    EXPECT_EQ(f->m_pItemDetailWindow, f->m_pItemNotebook->GetPage(1));
    EXPECT_EQ(f->m_pItemGridPanel, f->m_pItemNotebook->GetPage(2));
    ASSERT_EQ(2u, f->m_pPropertiesNotebook->GetPageCount());
    EXPECT_EQ(basic, f->m_pPropertiesNotebook->GetPage(0));
    // The initialisation renamed the pages and left the page properties
    // their Basic Info page only.
    EXPECT_EQ(wxT("Basic Info"), f->m_pPropertiesNotebook->GetPageText(0));
    EXPECT_EQ(wxT("More Options"), f->m_pPropertiesNotebook->GetPageText(1));
    ASSERT_EQ(1u, f->m_pPagePropertiesNotebook->GetPageCount());
    EXPECT_EQ(pageBasic, f->m_pPagePropertiesNotebook->GetPage(0));
    EXPECT_EQ(0u, f->m_pPagesNotebook->GetPageCount());
    // The four page buttons and the eight option buttons are pictures that
    // take mouse clicks.
    for (wxWindow* picture :
         {static_cast<wxWindow*>(f->m_pPageUpBitmap), static_cast<wxWindow*>(f->m_pPageDownBitmap),
          static_cast<wxWindow*>(f->m_pPageAddBitmap), static_cast<wxWindow*>(f->m_pPageRemoveBitmap),
          static_cast<wxWindow*>(f->m_pOption1UpBitmap), static_cast<wxWindow*>(f->m_pOption1RemoveBitmap),
          static_cast<wxWindow*>(f->m_pOption2DownBitmap), static_cast<wxWindow*>(f->m_pOption2AddBitmap)}) {
        EXPECT_TRUE(Is<wxGenericStaticBitmap>(picture));
        EXPECT_EQ(wxSize(16, 16), picture->GetSize());
    }
}

TEST_F(FrameTest, StartsInTheProductsModeWithEmptyPanels) {
    CInterfaz* f = MakeFrame();
    // The More Options page is built when it is first opened.
    ASSERT_NE(nullptr, f->MoreOptionsPage());
    EXPECT_TRUE(f->m_pProductsSplitter->IsShown());
    EXPECT_TRUE(f->m_pSearchBarPanel->IsShown());
    EXPECT_FALSE(f->m_pPagesSplitter->IsShown());
    EXPECT_FALSE(f->m_pPagesBarPanel->IsShown());
    // No product to count; the box keeps the room of a count.
    EXPECT_EQ(wxT(""), f->m_pCounterLabel->GetLabel());
    EXPECT_GE(f->m_pCounterLabel->GetSize().x, f->m_pCounterLabel->GetTextExtent(wxT(" 000 / 000 ")).x);
    EXPECT_EQ(wxT("50"), f->m_pTitleRemainingCount->GetLabel());
    EXPECT_EQ(wxT("75"), f->m_pShortDescriptionRemainingCount->GetLabel());
    for (wxTextCtrl* text : {static_cast<wxTextCtrl*>(f->m_pTitleText), static_cast<wxTextCtrl*>(f->m_pShortDescriptionText),
                             static_cast<wxTextCtrl*>(f->m_pRetailPriceText), f->m_pYourPriceText,
                             static_cast<wxTextCtrl*>(f->m_pWeightText)})
        EXPECT_TRUE(text->GetValue().empty());
    // The search text shows its placeholder only.
    EXPECT_TRUE(f->m_pSearchText->GetRealValue().empty());
    for (wxCheckBox* check : {f->m_pApplyAsPercentCheck, f->m_pApplyDefaultCheck, f->m_pFeaturedCheck, f->m_pPublishCheck})
        EXPECT_FALSE(check->GetValue());
    EXPECT_TRUE(f->m_pDefaultQuantityRadio->GetValue());
    EXPECT_FALSE(f->m_pQuantityRangeRadio->GetValue());
    EXPECT_FALSE(f->m_pBuyerChoosesRadio->GetValue());
    // The three radio buttons are one group: choosing one clears the others.
    f->m_pBuyerChoosesRadio->SetValue(true);
    EXPECT_FALSE(f->m_pDefaultQuantityRadio->GetValue());
    // Never shown unless an operation shows them.
    EXPECT_FALSE(f->m_pReferenceCodeText->IsShown());
    EXPECT_FALSE(f->FindWindow(ID_INTERFAZ_CUSTOM_QUANTITY_FROM)->IsShown());
    EXPECT_FALSE(f->FindWindow(ID_INTERFAZ_CUSTOM_QUANTITY_TO)->IsShown());
    EXPECT_FALSE(f->m_pPageFileNameText->IsShown());
    // Text fields are as tall as their text needs, whatever the font.
    EXPECT_LE(f->m_pRetailPriceText->GetSize().y, f->m_pSearchText->GetSize().y + 2);
    EXPECT_EQ(wxSize(1025, 740), f->GetMinSize());
    Screenshot(f, wxT("CInterfaz-products"));
    f->m_pPropertiesNotebook->SetSelection(1);
    Screenshot(f, wxT("CInterfaz-more-options"));
    f->ShowViewMode(false);
    EXPECT_TRUE(f->m_pPagesSplitter->IsShown());
    EXPECT_FALSE(f->m_pProductsSplitter->IsShown());
    Screenshot(f, wxT("CInterfaz-pages"));
}

// In every language every window of the properties pages lies within the
// pane, and the numeric fields show a value of the usual length whole.
TEST_F(FrameTest, ThePropertiesFitTheirPaneInEveryLanguage) {
    for (const wchar_t* language : {L"", L"German", L"Spanish"}) {
        SCOPED_TRACE(wxString(language));
        ASSERT_TRUE(CDataBaseManager::GetInstance()->GetApplication()->SetStringExtraSetting(
            L"LanguageSelected", language));
        CInterfaz* f = MakeFrame();
        // Built in the language chosen, as when it is first opened.
        ASSERT_NE(nullptr, f->MoreOptionsPage());
        for (wxWindow* page : {static_cast<wxWindow*>(f->m_pBasicInfoWindow),
                               static_cast<wxWindow*>(f->m_pMoreOptionsWindow)}) {
            const int visible = page->GetClientSize().x;
            for (wxWindow* child : page->GetChildren()) {
                if (!child->IsShown()) continue;
                EXPECT_LE(child->GetRect().GetRight(), visible)
                    << child->GetClassInfo()->GetClassName() << " " << child->GetId() << " "
                    << child->GetLabel();
            }
        }
        const struct {
            CCustomTextCtrl* field;
            const wchar_t* value;
        } values[] = {{f->m_pRetailPriceText, L"1234.56"}, {f->m_pShippingText, L"123.45"},
                      {f->m_pWeightText, L"1234.5"},       {f->m_pDefaultQuantityText, L"1000"},
                      {f->m_pQuantityFromText, L"1000"},   {f->m_pQuantityToText, L"1000"}};
        // The room an entry takes around its text, as the toolkit tells it
        // for an empty field.
        const int padding = f->m_pWeightText->GetSizeFromTextSize(0).x;
        for (const auto& v : values)
            EXPECT_GE(v.field->GetSize().x, v.field->GetTextExtent(v.value).x + padding) << v.value;
        f->m_pDefaultQuantityText->SetValue(wxT("1000"));
        f->m_pPropertiesNotebook->SetSelection(1);
        Screenshot(f, wxString(wxT("CInterfaz-properties-")) + (*language ? language : L"English"));
        DestroyFrame();
        delete CLanguageManager::GetInstance();
    }
}

TEST_F(FrameTest, TheSashesStayWhereTheProgramPutsThem) {
    CInterfaz* f = MakeFrame();
    NoSashSplitterWindow* splitter = f->m_pProductsSplitter;
    ASSERT_TRUE(splitter->IsSplit());
    EXPECT_EQ(wxSPLIT_VERTICAL, splitter->GetSplitMode());
    EXPECT_EQ(255, splitter->GetMinimumPaneSize());
    EXPECT_DOUBLE_EQ(1.0, splitter->GetSashGravity());
    const int sash = splitter->GetSashPosition();

    // A drag of the sash is refused; a double click does not unsplit.
    const wxPoint onSash =
        splitter->ClientToScreen(wxPoint(sash + splitter->GetSashSize() / 2, splitter->GetClientSize().y / 2));
    wxUIActionSimulator mouse;
    mouse.MouseMove(onSash);
    test::PumpFor(50ms);
    mouse.MouseDown();
    test::PumpFor(50ms);
    mouse.MouseMove(onSash + wxPoint(-150, 0));
    test::PumpFor(50ms);
    mouse.MouseUp();
    test::PumpFor(100ms);
    EXPECT_EQ(sash, splitter->GetSashPosition());
    mouse.MouseDblClick();
    test::PumpFor(100ms);
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_EQ(sash, splitter->GetSashPosition());

    // The left pane takes all of a change of the frame's width.
    f->SetSize(f->GetSize() + wxSize(200, 0));
    test::PumpFor(200ms);
    EXPECT_EQ(sash + 200, splitter->GetSashPosition());
    EXPECT_GE(splitter->GetClientSize().x - splitter->GetSashPosition() - splitter->GetSashSize(), 255);
}

TEST_F(FrameTest, TheStoredGeometryIsRestoredFittedToTheDisplayAndStoredOnDestruction) {
    const wxRect work = wxDisplay(0u).GetClientArea();
    struct Case {
        const char* what;
        WindowRecord stored;
        wxRect expected;
    };
    const Case cases[] = {
        {"inside the display", {kInterfazGeometryId, 60, 40, 1100, 800}, wxRect(60, 40, 1100, 800)},
        {"wider than the display", {kInterfazGeometryId, 300, 10, work.width + 400, 800},
         wxRect(work.x, 10, work.width, 800)},
        {"below the display", {kInterfazGeometryId, 20, work.GetBottom() - 100, 1100, 800},
         wxRect(20, work.GetBottom() + 1 - 800, 1100, 800)},
        {"left of the display", {kInterfazGeometryId, -3000, 5, 1100, 800}, wxRect(work.x, 5, 1100, 800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(kInterfazGeometryId, ConfigVLO::GetInstance()->SetWindowSettings(c.stored));
        CInterfaz* f = MakeFrame();
        EXPECT_EQ(c.expected, f->GetRect());
        // Moved by the owner, then closed: the new place is stored.
        f->SetSize(wxRect(30, 20, 1200, 850));
        test::PumpFor(100ms);
        DestroyFrame();
        const WindowRecord saved = ConfigVLO::GetInstance()->GetWindowSettings();
        EXPECT_EQ(30, saved.leftPos);
        EXPECT_EQ(20, saved.topPos);
        EXPECT_EQ(1200, saved.width);
        EXPECT_EQ(850, saved.height);
    }
}

TEST_F(FrameTest, WithoutAStoredSizeTheFrameStaysCentredAtItsFirstSize) {
    WindowRecord none;
    none.wxID = kInterfazGeometryId;
    ASSERT_EQ(kInterfazGeometryId, ConfigVLO::GetInstance()->SetWindowSettings(none));
    CInterfaz* f = MakeFrame();
    EXPECT_EQ(wxSize(1050, 750), f->GetSize());
    const wxRect screen = wxDisplay(0u).GetGeometry();
    EXPECT_NEAR(screen.x + screen.width / 2, f->GetRect().x + f->GetRect().width / 2, 2);
}

// Services that start and stop without doing anything, for a core facade
// that the frame can be handed to.
struct IdleStyles : IStyleManager { long Init() override { return 0; } };
struct IdleProject : IProjectManager { long Init() override { return 0; } };
struct IdleWeb : IWebManager { long Init() override { return 0; } };
struct IdleNet : INetManager { bool Init() override { return true; } };
struct IdleXslt : IXsltTransform { bool Initialize() override { return true; } };
struct IdleSpelling : ISpellChecker { bool Init() override { return true; } };

TEST_F(FrameTest, ADestroyedFrameIsNoLongerTheCoresFrame) {
    CCore* core = CCore::GetInstance();
    CoreServiceProviders providers;
    providers.styleManager = [] { return new IdleStyles; };
    providers.projectManager = [] { return new IdleProject; };
    providers.webManager = [] { return new IdleWeb; };
    providers.netManager = [] { return new IdleNet; };
    providers.xsltTransform = [] { return new IdleXslt; };
    providers.spellChecker = [] { return new IdleSpelling; };
    core->SetServiceProviders(providers);
    ASSERT_EQ(0, core->Init());
    CInterfaz* f = MakeFrame();
    ASSERT_EQ(0, core->SetInterfacePointer(f));
    EXPECT_EQ(static_cast<IMainWindow*>(f), CCore::Frame());
    EXPECT_EQ(static_cast<IProjectWindow*>(f), GetProjectWindow());
    DestroyFrame();
    EXPECT_EQ(nullptr, CCore::Frame());
    EXPECT_EQ(nullptr, GetProjectWindow());
    delete core;
}

// A frame whose skin pictures the test hands over itself, as the skin
// manager does when it registers the frame.
class SkinnedFrame : public CInterfaz {
public:
    using CInterfaz::CInterfaz;
    void Register(const SkinImageMap& images) {
        m_Images = images;
        m_bRegistered = true;
    }
};

TEST_F(FrameTest, TheModelReadsTheSkinPicturesAsImages) {
    SkinnedFrame* f = new SkinnedFrame(wxT("Vostrell"), wxSize(1050, 750));
    m_frame = f;
    ISkinImageSource* source = f->GetSkinClient();
    ASSERT_NE(nullptr, source);
    wxImage image;
    const wxImage* found = nullptr;
    // The start-up registered the frame with the data archive's skin.
    EXPECT_TRUE(source->GetSkinImage(wxT("Info.png"), image));

    // A registered client's picture comes back as an image of its size.
    wxImage red(7, 5);
    red.SetRGB(wxRect(0, 0, 7, 5), 200, 0, 0);
    f->Register({{wxT("Info.png"), wxBitmap(red)}});
    ASSERT_TRUE(source->FindSkinImage(wxT("Info.png"), found));
    EXPECT_EQ(wxSize(7, 5), found->GetSize());
    EXPECT_EQ(200, found->GetRed(3, 2));
    EXPECT_TRUE(source->GetSkinImage(wxT("Info.png"), image));
    EXPECT_EQ(wxSize(7, 5), image.GetSize());
    EXPECT_FALSE(source->GetSkinImage(wxT("info.png"), image));
}

}  // namespace
}  // namespace vostrell

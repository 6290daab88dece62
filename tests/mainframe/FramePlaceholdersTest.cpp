// A title or short description the owner never set shows the placeholder of
// the language in force ("Title", "Titel", ...), on the thumbnail, in the
// properties and in the detail view; the placeholder is never taken for the
// owner's text, not after a switch of the interface language made through
// Edit > Settings and back, and not in the saved shop. In the properties the
// fields of such a product are empty and show the placeholder as a grey hint.
#include "dialogs/DialogTestSupport.h"
#include "mainframe/SampleShopFixture.h"

#include "FrameAnswers.h"
#include "controls/CustomTextCtrl.h"
#include "dialogs/GaugeDialog.h"
#include "dialogs/GeneralSettingsDlg.h"
#include "mainframe/FrameMenus.h"
#include "foundation/UndoRedoManager.h"
#include "model/LanguageManager.h"
#include "support/PointerMoves.h"
#include "support/RegionalNumbers.h"
#include "views/ProductDetail.h"

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/generic/stattextg.h>
#include <wx/testing.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

class FramePlaceholdersTest : public LanguageSwitchFixture {
protected:
    // The command handled as a click on its menu item is; what it changes
    // is waited for where it is checked.
    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(command);
    }

    // The field holds no text: it shows `hint` in grey, or, once the owner
    // has entered it, nothing at all.
    static void ExpectEmptyWithHint(CCustomTextCtrl* field, const wxString& hint) {
        EXPECT_EQ(wxString(), field->GetRealValue());
        wxString emptyValue, shownHint;
        ASSERT_TRUE(field->GetSpecialText(emptyValue, shownHint));
        EXPECT_EQ(wxString(), emptyValue);
        EXPECT_EQ(hint, shownHint);
        if (field->IsSpecialTextShown()) {
            EXPECT_EQ(hint, field->GetValue());
            EXPECT_EQ(kPlaceholderColour, field->GetForegroundColour());
        } else {
            EXPECT_TRUE(field->HasFocus());
            EXPECT_EQ(wxString(), field->GetValue());
        }
    }

    // A detail view's field opened for a text never set: it holds nothing,
    // shows the placeholder in grey, and nothing of it is selected.
    static void ExpectOpenWithHint(CCustomTextCtrl* field, const wxString& hint) {
        ASSERT_TRUE(PumpUntil([&] { return field->IsSpecialTextShown(); }, std::chrono::seconds(30)));
        EXPECT_EQ(wxString(), field->GetRealValue());
        EXPECT_EQ(hint, field->GetValue());
        EXPECT_EQ(kPlaceholderColour, field->GetForegroundColour());
        EXPECT_EQ(wxString(), field->GetStringSelection());
    }

    // The selected product after File > New Shop, chosen from the menu bar
    // as a click does (a save question answered "No").
    void NewShop(int32_t& group, int32_t& product) {
        wxTEST_DIALOG(Command(ID_MENU_NEW_SHOP), AnsweredWarning(wxNO).Optional());
        PumpUntil([&] { return CProductManager::GetInstance()->GetTheSelectedProduct(group, product) >= 0 && product >= 0; },
                  std::chrono::seconds(30));
        ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(group, product), 0);
        ASSERT_GE(product, 0);
    }

    // The sample shop (loaded at the first call) with a product added after
    // Lavender from the tool bar: its title and short description are unset,
    // and it is selected.
    void AddProductToTheSampleShop(int32_t& group, int32_t& product) {
        if (!m_sampleLoaded) LoadSampleShop();
        m_sampleLoaded = true;
        group = Group(wxT("Plants"));
        const int32_t lavender = Product(group, wxT("Lavender"));
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, group, lavender, 0);
        PumpUntil([&] { return CProductManager::GetInstance()->GetTheSelectedProduct(group, product) >= 0 && product == lavender; },
                  std::chrono::seconds(30));
        wxTEST_DIALOG(ClickToolAt(m_frame->m_pSearchToolBar, 0), AnsweredWarning(wxYES).Optional());
        ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(group, product), 0);
    }

    // A click at a point of the window, once the window has seen the
    // pointer there; then waits until the window that focused() names has
    // the focus.
    static void ClickAt(wxWindow* window, const wxPoint& at, const std::function<wxWindow*()>& focused) {
        MovePointerInto(window, at);
        wxUIActionSimulator().MouseClick();
        PumpUntil([&] {
            wxWindow* target = focused();
            return target && wxWindow::FindFocus() == target;
        }, std::chrono::seconds(30));
    }

    // A click in the middle of the window, which then has the focus (or
    // takesFocus, the field a click on a label opens).
    static void Click(wxWindow* window, wxWindow* takesFocus = nullptr) {
        const wxSize size = window->GetClientSize();
        ClickAt(window, wxPoint(size.x / 2, size.y / 2), [=] { return takesFocus ? takesFocus : window; });
    }

    // Waits until the card's field, opened for an edit, has closed again.
    static void WaitUntilClosed(const std::function<CCustomTextCtrl*()>& field) {
        PumpUntil([&] {
            CCustomTextCtrl* open = field();
            return !open || !open->IsShown();
        }, std::chrono::seconds(30));
    }

    // What every view shows of the product's title and short description,
    // and what the thumbnail would hand back.
    void ExpectPlaceholdersShown(int32_t group, int32_t product, const std::string& when) {
        SCOPED_TRACE(when);
        const ProductData stored = Stored(group, product);
        EXPECT_FALSE(stored.mainHeaderIsSet);
        EXPECT_FALSE(stored.secondaryHeaderIsSet);
        EXPECT_EQ(_("Title"), stored.mainHeader);
        EXPECT_EQ(_("Short Description"), stored.secondaryHeader);
        CProduct* thumbnail = Thumbnail(group, product);
        ASSERT_NE(nullptr, thumbnail);
        EXPECT_EQ(_("Title"), thumbnail->GetTitleDisplayText());
        EXPECT_EQ(_("Short Description"), thumbnail->GetShortLine1());
        ProductData fromCard;
        ASSERT_TRUE(thumbnail->GetProduct(fromCard));
        EXPECT_FALSE(fromCard.mainHeaderIsSet);
        EXPECT_FALSE(fromCard.secondaryHeaderIsSet);
        ExpectEmptyWithHint(m_frame->m_pTitleText, _("Title"));
        ExpectEmptyWithHint(m_frame->m_pShortDescriptionText, _("Short Description"));
        if (CProductDetail* detail = m_frame->m_pProductDetail) {
            EXPECT_EQ(_("Title"), detail->GetTitleLabel()->GetLabel());
            EXPECT_EQ(_("Short Description"), detail->GetShortLabel()->GetLabel());
        }
    }

    bool m_sampleLoaded = false;
};

TEST_F(FramePlaceholdersTest, ASwitchToGermanAndBackLeavesTheUnsetTextsUnset) {
    // A new product, only priced: its title and short description are never
    // set. It is shown in the detail view as well.
    int32_t plants = -1, added = -1;
    ASSERT_NO_FATAL_FAILURE(AddProductToTheSampleShop(plants, added));
    m_frame->m_pRetailPriceText->SetFocus();
    PumpUntil([&] { return m_frame->m_pRetailPriceText->HasFocus(); }, std::chrono::seconds(30));
    m_frame->m_pRetailPriceText->SelectAll();
    wxUIActionSimulator keys;
    // Typed as the regional settings write it ("7,50" under de_DE).
    const wxString price = TypedInRegion(wxT("7.50"));
    keys.Text(price.utf8_str());
    PumpUntil([&] { return m_frame->m_pRetailPriceText->GetValue() == price; }, std::chrono::seconds(30));
    m_frame->m_pItemListWindow->SetFocus();
    PumpUntil([&] { return Stored(plants, added).price == 750; }, std::chrono::seconds(30));
    ASSERT_EQ(750, Stored(plants, added).price);
    Command(ID_MENU_PRODUCT_DETAIL);
    PumpUntil([&] { return m_frame->m_pProductDetail && m_frame->m_pProductDetail->IsShownOnScreen(); },
              std::chrono::seconds(30));
    ExpectPlaceholdersShown(plants, added, "English");

    SwitchLanguageTo(wxT("German"));
    ASSERT_NE(wxT("Title"), _("Title")) << "no German catalogue";
    ExpectPlaceholdersShown(plants, added, "German");
    Screenshot(wxT("placeholders_after_switch_to_german"));

    // Saved in German: the file holds no placeholder as text, in any language.
    wxTEST_DIALOG(Command(ID_MENU_SAVE_SHOP), AnsweredWarning(wxYES).Optional());
    wxString products;
    ASSERT_TRUE(wxFFile(m_shopDir.File(wxT("Garden Shop_files/products.xml"))).ReadAll(&products, wxConvUTF8));
    for (const wxChar* placeholder : {wxT(">Titel<"), wxT(">Kurzbeschreibung<"), wxT(">Title<"),
                                      wxT(">Short Description<")})
        EXPECT_FALSE(products.Contains(placeholder)) << placeholder;

    SwitchLanguageTo(wxT("English"));
    ExpectPlaceholdersShown(plants, added, "back in English");
    Screenshot(wxT("placeholders_after_switch_back"));

    // Opened again, it is still a product without title or short description.
    ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(m_shopDir.File(wxT("Garden Shop.vlo"))));
    const ProductData reopened = Stored(plants, added);
    EXPECT_FALSE(reopened.mainHeaderIsSet);
    EXPECT_FALSE(reopened.secondaryHeaderIsSet);
    EXPECT_EQ(750, reopened.price);
}

// A new shop's blank product, in Spanish and then in German (switched while
// it is shown): the title and short description fields are empty with their
// hints, the counters count nothing, and what the owner types is the title.
TEST_F(FramePlaceholdersTest, ANewShopsBlankProductHasEmptyFieldsWithHints) {
    const struct {
        const wchar_t* language;
        const wchar_t* title;
        const wchar_t* shortDescription;
        const char* typed;
        const wchar_t* screenshot;
    } cases[] = {
        {L"Spanish", L"Título", L"Descripción corta", "Maceta", L"placeholders_new_shop_spanish"},
        {L"German", L"Titel", L"Kurzbeschreibung", "Giesskanne", L"placeholders_new_shop_german"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.language).utf8_str().data());
        // Spanish before the new shop; German while its blank product shows.
        if (wxString(c.language) == wxT("Spanish")) SwitchLanguageTo(c.language);
        int32_t group = -1, product = -1;
        NewShop(group, product);
        if (wxString(c.language) == wxT("German")) SwitchLanguageTo(c.language);
        ASSERT_EQ(wxString(c.title), _("Title")) << "no catalogue";
        ASSERT_EQ(wxString(c.shortDescription), _("Short Description")) << "no catalogue";

        ExpectPlaceholdersShown(group, product, "a new shop");
        EXPECT_EQ(wxT("50"), m_frame->m_pTitleRemainingCount->GetLabel());
        EXPECT_EQ(wxT("75"), m_frame->m_pShortDescriptionRemainingCount->GetLabel());
        Screenshot(wxString(c.screenshot) + wxT("_blank"));

        // A click into the title: nothing in it to select or to type after.
        Click(m_frame->m_pTitleText);
        ASSERT_TRUE(m_frame->m_pTitleText->HasFocus());
        ExpectEmptyWithHint(m_frame->m_pTitleText, c.title);
        EXPECT_EQ(wxString(), m_frame->m_pTitleText->GetStringSelection());
        EXPECT_EQ(wxT("50"), m_frame->m_pTitleRemainingCount->GetLabel());
        ExpectEmptyWithHint(m_frame->m_pShortDescriptionText, c.shortDescription);

        const wxString typed = wxString::FromUTF8(c.typed);
        wxUIActionSimulator keys;
        keys.Text(c.typed);
        PumpUntil([&] { return m_frame->m_pTitleText->GetValue() == typed && Stored(group, product).mainHeader == typed; },
                  std::chrono::seconds(30));
        EXPECT_EQ(typed, m_frame->m_pTitleText->GetValue());
        EXPECT_EQ(wxString::Format(wxT("%d"), 50 - int(typed.length())), m_frame->m_pTitleRemainingCount->GetLabel());
        const ProductData stored = Stored(group, product);
        EXPECT_TRUE(stored.mainHeaderIsSet);
        EXPECT_EQ(typed, stored.mainHeader);
        EXPECT_FALSE(stored.secondaryHeaderIsSet);
        CProduct* thumbnail = Thumbnail(group, product);
        ASSERT_NE(nullptr, thumbnail);
        EXPECT_EQ(typed, thumbnail->GetTitleDisplayText());
        EXPECT_EQ(wxString(c.shortDescription), thumbnail->GetShortLine1());
        // Leaving the title keeps it; the short description still shows its hint.
        Click(m_frame->m_pRetailPriceText);
        EXPECT_EQ(typed, m_frame->m_pTitleText->GetValue());
        ExpectEmptyWithHint(m_frame->m_pShortDescriptionText, c.shortDescription);
        EXPECT_EQ(wxT("75"), m_frame->m_pShortDescriptionRemainingCount->GetLabel());
        Screenshot(c.screenshot);
    }
}

// A title typed into a blank product and taken back with Ctrl+Z is unset
// again on the card too: after a switch to German the card reads "Titel",
// a click opens it empty, and the saved shop holds no placeholder as a title.
// (The card once took the placeholder it was handed back for the owner's
// title: it kept the English word in German, and typing made "TitleRose".)
TEST_F(FramePlaceholdersTest, AnUndoneTitleIsUnsetOnTheCardInEveryLanguage) {
    int32_t group = -1, product = -1;
    ASSERT_NO_FATAL_FAILURE(AddProductToTheSampleShop(group, product));
    ASSERT_FALSE(Stored(group, product).mainHeaderIsSet);
    Click(m_frame->m_pTitleText);
    wxUIActionSimulator keys;
    keys.Text("Rosa");
    PumpUntil([&] { return m_frame->m_pTitleText->GetValue() == wxT("Rosa"); }, std::chrono::seconds(30));
    Click(m_frame->m_pRetailPriceText);
    PumpUntil([&] { return Stored(group, product).mainHeaderIsSet; }, std::chrono::seconds(30));
    ASSERT_TRUE(Stored(group, product).mainHeaderIsSet);
    CProduct* card = Thumbnail(group, product);
    ASSERT_NE(nullptr, card);
    ASSERT_EQ(wxT("Rosa"), card->GetTitleDisplayText());

    Command(ID_MENU_UNDO);
    PumpUntil([&] { return !Stored(group, product).mainHeaderIsSet; }, std::chrono::seconds(30));
    EXPECT_FALSE(Stored(group, product).mainHeaderIsSet);
    card = Thumbnail(group, product);
    ASSERT_NE(nullptr, card);
    ProductData fromCard;
    ASSERT_TRUE(card->GetProduct(fromCard));
    EXPECT_FALSE(fromCard.mainHeaderIsSet);
    EXPECT_EQ(wxT("Title"), card->GetTitleDisplayText());
    ExpectEmptyWithHint(m_frame->m_pTitleText, wxT("Title"));

    SwitchLanguageTo(wxT("German"));
    ASSERT_EQ(wxT("Titel"), _("Title")) << "no catalogue";
    card = Thumbnail(group, product);
    ASSERT_NE(nullptr, card);
    EXPECT_EQ(wxT("Titel"), card->GetTitleDisplayText());
    ASSERT_TRUE(card->GetProduct(fromCard));
    EXPECT_FALSE(fromCard.mainHeaderIsSet);
    Screenshot(wxT("placeholders_undone_title_in_german"));

    // Opened on the card: empty with the hint; a key is the whole title.
    ClickAt(card, wxPoint(40, 87), [&] { return card->GetTitleControl(); });
    CCustomTextCtrl* titleField = card->GetTitleControl();
    ASSERT_NE(nullptr, titleField);
    ASSERT_EQ(titleField, wxWindow::FindFocus());
    ExpectOpenWithHint(titleField, wxT("Titel"));
    keys.Char(WXK_ESCAPE);
    WaitUntilClosed([&] { return card->GetTitleControl(); });
    EXPECT_FALSE(Stored(group, product).mainHeaderIsSet);

    wxTEST_DIALOG(Command(ID_MENU_SAVE_SHOP), AnsweredWarning(wxYES).Optional());
    wxString products;
    ASSERT_TRUE(wxFFile(m_shopDir.File(wxT("Garden Shop_files/products.xml"))).ReadAll(&products, wxConvUTF8));
    for (const wxChar* placeholder : {wxT(">Titel<"), wxT(">Title<")})
        EXPECT_FALSE(products.Contains(placeholder)) << placeholder;
}

// A blank product's card: its title (and its short description) typed into
// and taken back with Escape is unset again, in the record as on the card,
// with no undo step left. After a switch to German the card reads the
// German word, opens empty, and what is typed is the whole text. (Before,
// Escape saved an empty text marked as set; the card then kept the English
// word and typing made "TitleRose".)
TEST_F(FramePlaceholdersTest, AnUnsetCardTextTypedAndEscapedStaysUnset) {
    const auto undoSteps = [] {
        int undoCount = -1, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return int(undoTexts.size());
    };
    const struct {
        const char* what;
        bool title;
        wxPoint at;  // where the card paints the text
        const wchar_t* english;
        const wchar_t* german;
    } cases[] = {
        {"title", true, wxPoint(40, 87), L"Title", L"Titel"},
        {"short description", false, wxPoint(40, 110), L"Short Description", L"Kurzbeschreibung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (CLanguageManager* languages = CLanguageManager::GetInstance()) languages->ChangeLanguage(wxT("English"));
        int32_t group = -1, product = -1;
        ASSERT_NO_FATAL_FAILURE(AddProductToTheSampleShop(group, product));
        const auto isSet = [&] {
            const ProductData stored = Stored(group, product);
            return c.title ? stored.mainHeaderIsSet : stored.secondaryHeaderIsSet;
        };
        CProduct* card = Thumbnail(group, product);
        ASSERT_NE(nullptr, card);
        const auto field = [&] { return c.title ? card->GetTitleControl() : card->GetShortControl(); };
        const auto shown = [&] { return c.title ? card->GetTitleDisplayText() : card->GetShortLine1(); };
        const auto clickText = [&] { ClickAt(card, c.at, field); };
        const int steps = undoSteps();

        clickText();
        ASSERT_NE(nullptr, field());
        ASSERT_EQ(field(), wxWindow::FindFocus());
        wxUIActionSimulator keys;
        keys.Text("Xy");
        PumpUntil(isSet, std::chrono::seconds(30));
        ASSERT_TRUE(isSet());
        keys.Char(WXK_ESCAPE);
        WaitUntilClosed(field);
        Click(m_frame->m_pRetailPriceText);
        PumpUntil([&] { return !isSet(); }, std::chrono::seconds(30));
        EXPECT_FALSE(isSet());
        ProductData fromCard;
        ASSERT_TRUE(card->GetProduct(fromCard));
        EXPECT_FALSE(c.title ? fromCard.mainHeaderIsSet : fromCard.secondaryHeaderIsSet);
        EXPECT_EQ(wxString(c.english), shown());
        ExpectEmptyWithHint(c.title ? m_frame->m_pTitleText : m_frame->m_pShortDescriptionText, c.english);
        EXPECT_EQ(steps, undoSteps());

        SwitchLanguageTo(wxT("German"));
        card = Thumbnail(group, product);
        ASSERT_NE(nullptr, card);
        EXPECT_EQ(wxString(c.german), shown());
        clickText();
        ASSERT_EQ(field(), wxWindow::FindFocus());
        ExpectOpenWithHint(field(), c.german);
        keys.Text("Rose");
        PumpUntil([&] { return field()->GetValue() == wxT("Rose"); }, std::chrono::seconds(30));
        keys.Char(WXK_RETURN);
        const auto storedText = [&] {
            const ProductData stored = Stored(group, product);
            return c.title ? stored.mainHeader : stored.secondaryHeader;
        };
        PumpUntil([&] { return storedText() == wxT("Rose"); }, std::chrono::seconds(30));
        EXPECT_EQ(wxT("Rose"), storedText());
        // The pointer leaves the card, whose tip would cover it in the picture.
        wxUIActionSimulator().MouseMove(wxPoint(1590, 1190));
        PumpFor(std::chrono::milliseconds(300));
        Screenshot(wxString(wxT("placeholders_card_escaped_then_typed_")) + (c.title ? wxT("title") : wxT("short")));
    }
}

// The same blank product in the detail view, in English, Spanish and German
// (switched while the view shows it): its title and short description read
// as placeholders, a click opens them empty with the placeholder as a grey
// hint, Escape or leaving them empty keeps them unset, typing names them.
TEST_F(FramePlaceholdersTest, TheDetailViewOpensUnsetTextsEmptyWithTheirHints) {
    const struct {
        const wchar_t* language;
        const wchar_t* title;
        const wchar_t* shortDescription;
        const char* typed;
    } cases[] = {
        {L"English", L"Title", L"Short Description", "Hedge Shears"},
        {L"Spanish", L"T\u00edtulo", L"Descripci\u00f3n corta", "Maceta"},
        {L"German", L"Titel", L"Kurzbeschreibung", "Giesskanne"},
    };
    for (const auto& c : cases) {
        const wxString language(c.language);
        SCOPED_TRACE(language.utf8_str().data());
        if (language == wxT("Spanish")) SwitchLanguageTo(language);
        int32_t group = -1, product = -1;
        NewShop(group, product);
        Command(ID_MENU_PRODUCT_DETAIL);
        PumpUntil([&] { return m_frame->m_pProductDetail && m_frame->m_pProductDetail->IsShownOnScreen(); },
                  std::chrono::seconds(30));
        CProductDetail* detail = m_frame->m_pProductDetail;
        ASSERT_NE(nullptr, detail);
        if (language == wxT("German")) SwitchLanguageTo(language);
        ASSERT_EQ(wxString(c.title), _("Title")) << "no catalogue";
        ASSERT_EQ(wxString(c.shortDescription), _("Short Description")) << "no catalogue";
        ExpectPlaceholdersShown(group, product, "shown in the detail view");

        wxGenericStaticText* titleLabel = detail->GetTitleLabel();
        CCustomTextCtrl* title = detail->GetTitleField();
        // A click on the title: an empty field with the hint, nothing selected.
        Click(titleLabel, title);
        ASSERT_EQ(title, wxWindow::FindFocus());
        ExpectOpenWithHint(title, c.title);
        Screenshot(wxT("placeholders_detail_title_open_") + language);
        ASSERT_EQ(title, wxWindow::FindFocus());

        // Escape: still unset, the label shows the placeholder again.
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
        PumpUntil([&] { return titleLabel->IsShown() && titleLabel->GetLabel() == c.title; },
                  std::chrono::seconds(30));
        EXPECT_EQ(wxString(c.title), titleLabel->GetLabel());
        EXPECT_FALSE(Stored(group, product).mainHeaderIsSet);
        ExpectEmptyWithHint(m_frame->m_pTitleText, c.title);

        // The short description left empty for the properties: still unset.
        Click(detail->GetShortLabel(), detail->GetShortField());
        ASSERT_EQ(detail->GetShortField(), wxWindow::FindFocus());
        ExpectOpenWithHint(detail->GetShortField(), c.shortDescription);
        Click(m_frame->m_pRetailPriceText);
        PumpUntil([&] { return detail->GetShortLabel()->IsShown(); }, std::chrono::seconds(30));
        EXPECT_TRUE(detail->GetShortLabel()->IsShown());
        EXPECT_EQ(wxString(c.shortDescription), detail->GetShortLabel()->GetLabel());
        EXPECT_FALSE(Stored(group, product).secondaryHeaderIsSet);

        // Typed into the title: the product's title, everywhere.
        Click(titleLabel, title);
        ASSERT_EQ(title, wxWindow::FindFocus());
        ExpectOpenWithHint(title, c.title);
        const wxString typed = wxString::FromUTF8(c.typed);
        keys.Text(c.typed);
        PumpUntil([&] { return title->GetValue() == typed; }, std::chrono::seconds(30));
        keys.Char(WXK_RETURN);
        PumpUntil([&] { return titleLabel->IsShown() && titleLabel->GetLabel() == typed; }, std::chrono::seconds(30));
        const ProductData stored = Stored(group, product);
        EXPECT_TRUE(stored.mainHeaderIsSet);
        EXPECT_EQ(typed, stored.mainHeader);
        EXPECT_FALSE(stored.secondaryHeaderIsSet);
        EXPECT_EQ(typed, titleLabel->GetLabel());
        EXPECT_EQ(typed, m_frame->m_pTitleText->GetValue());
        EXPECT_EQ(wxString(c.shortDescription), detail->GetShortLabel()->GetLabel());
        Screenshot(wxT("placeholders_detail_typed_") + language);
    }
}

// A blank product's card, its language switched German -> Spanish while it
// is shown: the card reads the Spanish placeholders; a click on its title or
// short description opens an empty field with the placeholder as a grey hint,
// Escape or leaving it keeps the text unset, End and a key name the product.
TEST_F(FramePlaceholdersTest, TheCardOpensUnsetTextsEmptyWithTheirHints) {
    SwitchLanguageTo(wxT("German"));
    int32_t group = -1, product = -1;
    NewShop(group, product);
    CProduct* card = Thumbnail(group, product);
    ASSERT_NE(nullptr, card);
    EXPECT_EQ(wxString(wxT("Titel")), card->GetTitleDisplayText());
    // Priced in German, as the owner does first.
    Click(m_frame->m_pRetailPriceText);
    m_frame->m_pRetailPriceText->SelectAll();
    wxUIActionSimulator typing;
    typing.Text("1234.50");
    PumpUntil([&] { return m_frame->m_pRetailPriceText->GetValue() == wxT("1234.50"); }, std::chrono::seconds(30));
    Click(m_frame->m_pTitleText);
    SwitchLanguageTo(wxT("Spanish"));
    const wxString title(L"T\u00edtulo"), shortDescription(L"Descripci\u00f3n corta");
    ASSERT_EQ(title, _("Title")) << "no catalogue";
    card = Thumbnail(group, product);
    ASSERT_NE(nullptr, card);
    EXPECT_EQ(title, card->GetTitleDisplayText());
    EXPECT_EQ(shortDescription, card->GetShortLine1());
    Screenshot(wxT("placeholders_card_after_switch_to_spanish"));

    // Where the card paints its title and its short description.
    const auto titleControl = [&] { return card->GetTitleControl(); };
    const auto shortControl = [&] { return card->GetShortControl(); };
    const wxPoint titleAt(40, 87), shortAt(40, 110);

    ClickAt(card, titleAt, titleControl);
    CCustomTextCtrl* titleField = card->GetTitleControl();
    ASSERT_NE(nullptr, titleField);
    ASSERT_EQ(titleField, wxWindow::FindFocus());
    ExpectOpenWithHint(titleField, title);
    Screenshot(wxT("placeholders_card_title_open"));

    // Escape: still unset, the card reads the placeholder.
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    WaitUntilClosed(titleControl);
    EXPECT_FALSE(Stored(group, product).mainHeaderIsSet);
    EXPECT_EQ(title, card->GetTitleDisplayText());
    ProductData fromCard;
    ASSERT_TRUE(card->GetProduct(fromCard));
    EXPECT_FALSE(fromCard.mainHeaderIsSet);

    // The short description opened and left for the properties: still unset.
    ClickAt(card, shortAt, shortControl);
    CCustomTextCtrl* shortField = card->GetShortControl();
    ASSERT_NE(nullptr, shortField);
    ASSERT_EQ(shortField, wxWindow::FindFocus());
    ExpectOpenWithHint(shortField, shortDescription);
    Click(m_frame->m_pRetailPriceText);
    PumpUntil([&] { return card->GetShortLine1() == shortDescription; }, std::chrono::seconds(30));
    EXPECT_FALSE(Stored(group, product).secondaryHeaderIsSet);
    EXPECT_EQ(shortDescription, card->GetShortLine1());
    ExpectEmptyWithHint(m_frame->m_pShortDescriptionText, shortDescription);

    // Opened again, End and a key: that key is the title, nothing else.
    ClickAt(card, titleAt, titleControl);
    ASSERT_EQ(titleField, wxWindow::FindFocus());
    ExpectOpenWithHint(titleField, title);
    keys.Char(WXK_END);
    keys.Char('Q', wxMOD_SHIFT);
    PumpUntil([&] { return titleField->GetValue() == wxT("Q"); }, std::chrono::seconds(30));
    keys.Char(WXK_RETURN);
    PumpUntil([&] { return Stored(group, product).mainHeader == wxT("Q"); }, std::chrono::seconds(30));
    const ProductData stored = Stored(group, product);
    EXPECT_TRUE(stored.mainHeaderIsSet);
    EXPECT_EQ(wxT("Q"), stored.mainHeader);
    EXPECT_FALSE(stored.secondaryHeaderIsSet);
    EXPECT_EQ(wxT("Q"), card->GetTitleDisplayText());
    EXPECT_EQ(wxT("Q"), m_frame->m_pTitleText->GetValue());
    Screenshot(wxT("placeholders_card_title_typed"));
}

// A title or short description never typed is painted on the card as a hint
// (grey, the title not bold), in every language: nothing of it is in the
// black of the owner's text until the owner types it.
TEST_F(FramePlaceholdersTest, TheCardPaintsUnsetTextsAsHints) {
    int32_t group = -1, product = -1;
    AddProductToTheSampleShop(group, product);
    // The card as painted, read back through its own DC.
    auto painted = [&](CProduct* card) {
        card->Refresh();
        card->Update();
        PumpFor(std::chrono::milliseconds(100));
        wxBitmap bitmap(card->GetClientSize());
        wxMemoryDC memory(bitmap);
        wxClientDC source(card);
        memory.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &source, 0, 0);
        memory.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    // The pixels of black type in a strip of the card, and those of the
    // hints' grey.
    struct Ink {
        int black = 0, grey = 0;
    };
    auto inkIn = [](const wxImage& shot, const wxRect& strip) {
        Ink ink;
        for (int x = strip.GetLeft(); x <= strip.GetRight(); ++x)
            for (int y = strip.GetTop(); y <= strip.GetBottom(); ++y) {
                const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
                if (r < 90 && g < 90 && b < 90) ++ink.black;
                if (std::abs(r - 180) < 25 && std::abs(g - 180) < 25 && std::abs(b - 180) < 25) ++ink.grey;
            }
        return ink;
    };
    const wxRect titleStrip(9, 79, 110, 16), shortStrip(10, 99, 110, 28);
    for (const wxString& language : {wxString(wxT("English")), wxString(wxT("German")), wxString(wxT("Spanish"))}) {
        SCOPED_TRACE(language);
        if (language != wxT("English")) SwitchLanguageTo(language);
        CProduct* card = Thumbnail(group, product);
        ASSERT_NE(nullptr, card);
        ASSERT_EQ(_("Title"), card->GetTitleDisplayText());
        const wxImage shot = painted(card);
        wxFileName::Mkdir(wxGetCwd() + wxT("/artifacts"), 0755, wxPATH_MKDIR_FULL);
        shot.SaveFile(wxGetCwd() + wxT("/artifacts/placeholders_card_hints_") + language + wxT(".png"), wxBITMAP_TYPE_PNG);
        const Ink title = inkIn(shot, titleStrip), shortText = inkIn(shot, shortStrip);
        EXPECT_EQ(0, title.black);
        EXPECT_GT(title.grey, 10);
        EXPECT_EQ(0, shortText.black);
        EXPECT_GT(shortText.grey, 10);
    }

    // Typed on the card: the owner's title is black type.
    CProduct* card = Thumbnail(group, product);
    wxUIActionSimulator mouse;
    MovePointerInto(card, wxPoint(40, 87));
    mouse.MouseClick();
    PumpUntil([&] { return card->GetTitleControl() && wxWindow::FindFocus() == card->GetTitleControl(); },
              std::chrono::seconds(30));
    ASSERT_EQ(card->GetTitleControl(), wxWindow::FindFocus());
    wxUIActionSimulator keys;
    keys.Text("Rosemary");
    PumpUntil([&] { return card->GetTitleControl()->GetValue() == wxT("Rosemary"); }, std::chrono::seconds(30));
    keys.Char(WXK_RETURN);
    PumpUntil([&] { return Stored(group, product).mainHeaderIsSet; }, std::chrono::seconds(30));
    ASSERT_TRUE(Stored(group, product).mainHeaderIsSet);
    const wxImage typed = painted(card);
    EXPECT_GT(inkIn(typed, titleStrip).black, 20);
    EXPECT_EQ(0, inkIn(typed, shortStrip).black);
    Screenshot(wxT("placeholders_card_hint_and_typed_title"));
}

// The detail view of a blank product draws its title and short description
// as hints, light grey as the card does, not in the colour of the owner's
// text; a title typed there is drawn as text.
TEST_F(FramePlaceholdersTest, TheDetailViewPaintsUnsetTextsAsHints) {
    int32_t group = -1, product = -1;
    AddProductToTheSampleShop(group, product);
    Command(ID_MENU_PRODUCT_DETAIL);
    ASSERT_TRUE(PumpUntil([&] { return m_frame->m_pProductDetail && m_frame->m_pProductDetail->IsShownOnScreen(); },
                          std::chrono::seconds(30)));
    CProductDetail* detail = m_frame->m_pProductDetail;
    ASSERT_TRUE(PumpUntil([&] { return detail->GetTitleLabel()->IsShownOnScreen() &&
                                       detail->GetTitleLabel()->GetLabel() == _("Title"); },
                          std::chrono::seconds(30)));
    // The pixels of a label as drawn on the screen: those as dark as the
    // owner's text and those of the hints' light grey.
    struct Ink {
        int dark = 0, grey = 0;
    };
    auto inkOf = [](wxWindow* label) {
        label->Refresh();
        label->Update();
        HandleTheQueue();
        const wxSize size = label->GetClientSize();
        wxBitmap bitmap(size);
        wxMemoryDC memory(bitmap);
        wxClientDC source(label);
        memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
        memory.SelectObject(wxNullBitmap);
        const wxImage shot = bitmap.ConvertToImage();
        Ink ink;
        for (int x = 0; x < shot.GetWidth(); ++x)
            for (int y = 0; y < shot.GetHeight(); ++y) {
                const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
                if (r < 130 && g < 130 && b < 130) ++ink.dark;
                if (std::abs(r - 180) < 25 && std::abs(g - 180) < 25 && std::abs(b - 180) < 25) ++ink.grey;
            }
        return ink;
    };
    for (wxWindow* label : {static_cast<wxWindow*>(detail->GetTitleLabel()),
                            static_cast<wxWindow*>(detail->GetShortLabel())}) {
        const Ink ink = inkOf(label);
        EXPECT_EQ(0, ink.dark) << label->GetLabel();
        EXPECT_GT(ink.grey, 10) << label->GetLabel();
    }
    Screenshot(wxT("placeholders_detail_hints"));

    wxGenericStaticText* titleLabel = detail->GetTitleLabel();
    CCustomTextCtrl* title = detail->GetTitleField();
    Click(titleLabel, title);
    ASSERT_EQ(title, wxWindow::FindFocus());
    wxUIActionSimulator keys;
    keys.Text("Rosemary");
    ASSERT_TRUE(PumpUntil([&] { return title->GetValue() == wxT("Rosemary"); }, std::chrono::seconds(30)));
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return titleLabel->IsShown() && titleLabel->GetLabel() == wxT("Rosemary"); },
                          std::chrono::seconds(30)));
    EXPECT_GT(inkOf(titleLabel).dark, 20);
    EXPECT_GT(inkOf(detail->GetShortLabel()).grey, 10);
    EXPECT_EQ(0, inkOf(detail->GetShortLabel()).dark);
}

}  // namespace
}  // namespace test
}  // namespace vostrell

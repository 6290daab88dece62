// The product thumbnail in a pane's container: what a new one paints, the
// status rule as the owner edits, editing in place with every keystroke in
// the model, the price checks, the marks, the drag and the clicks.
#include "ViewsFixture.h"

#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "dialogs/SilencedNotices.h"
#include "dialogs/WarningDialog.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/TextHelpers.h"
#include "views/Product.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/testing.h>
#include <wx/tooltip.h>

namespace vostrell {
namespace test {
namespace {

class ThumbnailTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        AddGroup(0, wxT("Teas"));
        m_container = new wxWindow(m_list, wxID_ANY, wxDefaultPosition, wxSize(760, 420));
        m_container->SetBackgroundColour(*wxWHITE);
        m_list->GetSizer()->Add(m_container, 1, wxEXPAND);
        m_list->Layout();
        SetProductDragStarter([this](wxWindow*, const wxString& reference) {
            drags.push_back(reference);
        });
    }
    void TearDown() override {
        SetProductDragStarter({});
        ViewsTest::TearDown();
    }
    // A thumbnail of a blank product of group 0, placed in the grid.
    CProduct* MakeThumbnail(int32_t productId) {
        AddBlankProduct(0, productId);
        const wxPoint cell(20 + 139 * (productId % 5), 15 + 182 * (productId / 5));
        auto* product = new CProduct(m_container, productId, 0, cell, *wxWHITE, &owner);
        EXPECT_TRUE(product->IsInitialized());
        Pump();
        return product;
    }
    int32_t ModelStatus(int32_t productId) { return ModelProduct(0, productId).status; }
    static wxString Tip(wxWindow* window) {
        return window->GetToolTip() ? window->GetToolTip()->GetTip() : wxString();
    }
    static wxPoint Centre(const wxRect& rect) {
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    wxWindow* m_container = nullptr;
    std::vector<wxString> drags;
};

TEST_F(ThumbnailTest, ANewThumbnailShowsTheBlankProduct) {
    CProduct* product = MakeThumbnail(0);
    int32_t status = -1;
    ASSERT_TRUE(product->GetStatus(status));
    EXPECT_EQ(PRODUCT_STATUS_EMPTY, status);
    EXPECT_EQ(wxSize(130, 172), product->GetSize());  // the Empty picture's size
    EXPECT_EQ(_("Title"), product->GetTitleDisplayText());
    EXPECT_EQ(_("Short Description"), product->GetShortLine1());
    EXPECT_TRUE(product->GetShortLine2().empty());
    EXPECT_FALSE(product->HasImage());
    EXPECT_FALSE(product->GetStar());
    EXPECT_TRUE(product->GetUpload());
    const wxString price = product->GetPriceDisplayText();
    EXPECT_TRUE(price.EndsWith(wxString(wxT("0")) + GetDecimalCharacter() + wxT("00"))) << price;
    EXPECT_EQ(122 - 7 * static_cast<int>(price.length()), product->GetPriceRect().x);
    EXPECT_EQ(150, product->GetPriceRect().y);
    EXPECT_FALSE(product->IsSecondPriceDrawn());
    EXPECT_EQ(_("Double-Click Here to Show Product Detail"), Tip(product));
    int64_t amount = -1;
    ASSERT_TRUE(product->GetPrice(amount));
    EXPECT_EQ(0, amount);
    Screenshot(m_window, wxT("thumbnail_new"));
}

TEST_F(ThumbnailTest, StatesSideBySide) {
    CProduct* empty = MakeThumbnail(0);
    CProduct* semi = MakeThumbnail(1);
    CProduct* populated = MakeThumbnail(2);
    CProduct* active = MakeThumbnail(3);
    CProduct* discounted = MakeThumbnail(4);
    ASSERT_TRUE(semi->SetSecondaryHeader(wxT("Loose leaves from the first flush, hand rolled"), true));
    for (CProduct* p : {populated, active, discounted}) {
        ASSERT_TRUE(p->SetMainHeader(wxT("Darjeeling & Assam blend"), true));
        ASSERT_TRUE(p->SetPrice(wxT("12.50"), true, true));
        ASSERT_TRUE(p->SetSecondaryHeader(wxT("Strong & malty"), true));
    }
    wxImage picture(120, 60);
    picture.SetRGB(wxRect(0, 0, 120, 60), 40, 140, 90);
    ASSERT_TRUE(populated->SetOriginalImage(picture, wxT("/tmp/leaf.png"), false));
    ASSERT_TRUE(active->Activate());
    ASSERT_TRUE(active->SetStar(true));
    ASSERT_TRUE(active->SetUpload(false));
    ASSERT_TRUE(discounted->SetYourPrice(wxT("10.00"), true));
    int32_t status = -1;
    empty->GetStatus(status);
    EXPECT_EQ(PRODUCT_STATUS_EMPTY, status);
    semi->GetStatus(status);
    EXPECT_EQ(PRODUCT_STATUS_SEMIPOPULATED, status);
    populated->GetStatus(status);
    EXPECT_EQ(PRODUCT_STATUS_POPULATED, status);
    active->GetStatus(status);
    EXPECT_EQ(PRODUCT_STATUS_ACTIVE, status);
    EXPECT_EQ(wxT("Darjeeling & A..."), populated->GetTitleDisplayText());
    Pump(150);
    Screenshot(m_window, wxT("thumbnail_states"));
}

TEST_F(ThumbnailTest, StatusMovesForwardAsFieldsAreTyped) {
    // Title first, then price; and the other way round.
    for (bool titleFirst : {true, false}) {
        const int32_t id = titleFirst ? 0 : 1;
        CProduct* product = MakeThumbnail(id);
        owner.blankFilled = 0;
        auto title = [&](const wxString& t) { CProduct::OnMainHeaderKey(product, t); };
        auto price = [&](const wxString& t) { CProduct::OnPriceKey(product, t); };
        if (titleFirst) title(wxT("T")); else price(wxT("5"));
        int32_t status = -1;
        product->GetStatus(status);
        EXPECT_EQ(PRODUCT_STATUS_SEMIPOPULATED, status);
        EXPECT_EQ(PRODUCT_STATUS_SEMIPOPULATED, ModelStatus(id));
        EXPECT_EQ(1, owner.blankFilled);
        if (titleFirst) price(wxT("5")); else title(wxT("T"));
        product->GetStatus(status);
        EXPECT_EQ(PRODUCT_STATUS_POPULATED, status);
        EXPECT_EQ(PRODUCT_STATUS_POPULATED, ModelStatus(id));
        EXPECT_EQ(1, owner.blankFilled);  // only the first edit
        title(wxString());
        price(wxString());
        product->GetStatus(status);
        EXPECT_EQ(PRODUCT_STATUS_POPULATED, status);  // never back
    }
}

TEST_F(ThumbnailTest, WhileActiveEditingAdvancesTheRememberedState) {
    CProduct* product = MakeThumbnail(0);
    ASSERT_TRUE(product->Activate());
    CProduct::OnSecondaryHeaderKey(product, wxT("Smoky"));
    int32_t status = -1, previous = -1;
    product->GetStatus(status);
    product->GetPreviousStatus(previous);
    EXPECT_EQ(PRODUCT_STATUS_ACTIVE, status);
    EXPECT_EQ(PRODUCT_STATUS_SEMIPOPULATED, previous);
    EXPECT_EQ(PRODUCT_STATUS_SEMIPOPULATED, ModelProduct(0, 0).previousStatus);
    ASSERT_TRUE(product->UnActivate());
    product->GetStatus(status);
    EXPECT_EQ(PRODUCT_STATUS_SEMIPOPULATED, status);
    EXPECT_EQ(PRODUCT_STATUS_SEMIPOPULATED, ModelStatus(0));
}

TEST_F(ThumbnailTest, TypingInPlaceWritesTheModelOnEveryKeystroke) {
    CProduct* product = MakeThumbnail(0);
    ClickAt(product, wxPoint(30, 86));  // the title
    CCustomTextCtrl* title = product->GetTitleControl();
    ASSERT_TRUE(title->IsShown());
    EXPECT_FALSE(product->IsTitleDrawn());
    EXPECT_EQ(title, wxWindow::FindFocus());
    ASSERT_FALSE(owner.productSelects.empty());
    // The editor is taller than the 16 pixels that would clip GTK's entry,
    // and stays inside the thumbnail.
    EXPECT_GT(title->GetSize().y, 16);
    EXPECT_GE(title->GetPosition().y, 0);
    EXPECT_LE(title->GetRect().GetBottom(), product->GetClientSize().y - 1);
    wxUIActionSimulator sim;
    const wxString typed = wxT("sencha");
    for (size_t i = 0; i < typed.length(); ++i) {
        sim.Char(typed[i]);
        Pump(40);
        EXPECT_EQ(typed.Left(i + 1), ModelProduct(0, 0).mainHeader);
        EXPECT_EQ(typed.Left(i + 1), ModelProduct(0, 0).metaKeywords);
    }
    Screenshot(m_window, wxT("thumbnail_title_editor"));
    sim.Char(WXK_TAB);  // on to the short description
    Pump(100);
    EXPECT_FALSE(title->IsShown());
    EXPECT_EQ(wxT("sencha"), product->GetTitleDisplayText());
    ASSERT_TRUE(product->GetShortControl()->IsShown());
    sim.Text("grassy");
    Pump(100);
    EXPECT_EQ(wxT("grassy"), ModelProduct(0, 0).secondaryHeader);
    Screenshot(m_window, wxT("thumbnail_short_editor"));
    sim.Char(WXK_TAB);  // on to the price
    Pump(100);
    CCustomTextCtrl* price = product->GetPriceControl();
    ASSERT_TRUE(price->IsShown());
    Screenshot(m_window, wxT("thumbnail_price_editor"));
    sim.Char('7');
    Pump(40);
    EXPECT_EQ(700, ModelProduct(0, 0).price);
    sim.Char(WXK_TAB);  // and round to the title
    Pump(100);
    EXPECT_FALSE(price->IsShown());
    EXPECT_TRUE(title->IsShown());
    EXPECT_TRUE(product->GetPriceDisplayText().EndsWith(FormatPrice(700)))
        << product->GetPriceDisplayText();
    int32_t status = -1;
    product->GetStatus(status);
    EXPECT_EQ(PRODUCT_STATUS_POPULATED, status);
    sim.Char(WXK_RETURN);
    Pump(100);
    EXPECT_FALSE(title->IsShown());
}

// A Latin title with a Hebrew word and a number after it, pasted into the
// card's title as the owner does: the card shows the number after the word
// (as typed, not joined to the Hebrew run), and the model keeps the title
// without any mark. The same title without the number paints the same
// pixels up to where it ends, which it would not if the number moved in.
TEST_F(ThumbnailTest, ARightToLeftWordInATitleKeepsTheNumberAfterIt) {
    const wxString hebrew = wxString::FromUTF8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    const wxString withNumber = wxString::FromUTF8("Cup \xC2\xAB") + hebrew + wxString::FromUTF8("\xC2\xBB 350");
    const wxString withoutNumber = wxString::FromUTF8("Cup \xC2\xAB") + hebrew + wxString::FromUTF8("\xC2\xBB");
    CProduct* cards[] = {MakeThumbnail(0), MakeThumbnail(1)};
    const wxString titles[] = {withNumber, withoutNumber};
    wxUIActionSimulator sim;
    for (int i = 0; i < 2; ++i) {
        ClickAt(cards[i], wxPoint(30, 86));  // the title
        ASSERT_TRUE(cards[i]->GetTitleControl()->IsShown());
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxTextDataObject(titles[i]));
        }
        sim.Char('v', wxMOD_CONTROL);
        Pump(150);
        sim.Char(WXK_RETURN);
        Pump(150);
        EXPECT_FALSE(cards[i]->GetTitleControl()->IsShown());
        EXPECT_EQ(titles[i], ModelProduct(0, i).mainHeader);
        EXPECT_EQ(titles[i], cards[i]->GetTitleDisplayText());
    }
    const wxString isolate = wxString(wxUniChar(0x2068)), pop = wxString(wxUniChar(0x2069));
    EXPECT_EQ(wxString::FromUTF8("Cup \xC2\xAB") + isolate + hebrew + pop + wxString::FromUTF8("\xC2\xBB 350"),
              cards[0]->GetTitlePaintedText());

    Pump(150);
    const wxImage shot = Grab(m_container).ConvertToImage();
    Screenshot(m_container, wxT("thumbnail_right_to_left_title"));
    // The title's strip of each card, and where the shorter title's ink ends.
    const wxPoint at[] = {cards[0]->GetPosition(), cards[1]->GetPosition()};
    auto ink = [&](int card, int x, int y) {
        const int px = at[card].x + x, py = at[card].y + y;
        return shot.GetRed(px, py) + shot.GetGreen(px, py) + shot.GetBlue(px, py) < 384;
    };
    int end = 0;
    for (int x = 8; x < 128; ++x)
        for (int y = 78; y < 98; ++y)
            if (ink(1, x, y)) end = x;
    ASSERT_GT(end, 40) << "no title painted";
    int differing = 0;
    for (int x = 8; x <= end; ++x)
        for (int y = 78; y < 98; ++y)
            if (ink(0, x, y) != ink(1, x, y)) ++differing;
    EXPECT_EQ(0, differing) << "the number moved into the title's Hebrew run";
    // And the number is painted after it.
    int after = 0;
    for (int x = end + 2; x < 128; ++x)
        for (int y = 78; y < 98; ++y)
            if (ink(0, x, y)) ++after;
    EXPECT_GT(after, 10);
}

// A paste longer than the card's title or short description takes keeps
// what fits, and a notice at the field says that the rest was left out.
TEST_F(ThumbnailTest, APasteCutOnTheCardIsTold) {
    const struct {
        const char* what;
        wxPoint at;  // where the card paints the text
        size_t limit;
    } fields[] = {{"title", wxPoint(30, 86), 50}, {"short description", wxPoint(30, 108), 75}};
    const wxString pasted = wxT("Lavender Hidcote, deep violet flowers on compact silver-grey foliage, "
                                "ideal for low hedges and borders");
    CProduct* card = MakeThumbnail(0);
    wxUIActionSimulator sim;
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        ASSERT_GT(pasted.length(), f.limit);
        ForgetFieldNotices();
        ClickAt(card, f.at);
        CCustomTextCtrl* field = f.limit == 50 ? card->GetTitleControl() : card->GetShortControl();
        ASSERT_TRUE(field && field->IsShown());
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxTextDataObject(pasted));
        }
        sim.Char('v', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil([] { return !LastFieldNotice().empty(); }, std::chrono::seconds(30)));
        EXPECT_EQ(pasted.Left(f.limit), field->GetValue());
        EXPECT_EQ(wxString::Format(wxT("This field takes at most %d characters: the rest of the pasted text was "
                                       "left out."),
                                   int(f.limit)),
                  LastFieldNotice());
        EXPECT_EQ(field, LastFieldNoticeField());
        sim.Char(WXK_RETURN);
        Pump(150);
    }
}

TEST_F(ThumbnailTest, OnlyTheThumbnailBeingEditedHoldsNativeFields) {
    // A group holds up to 1,500 thumbnails: they paint their texts, and the
    // in-place editors exist only in the one being edited.
    std::vector<CProduct*> products;
    for (int32_t id = 0; id < 3; ++id) products.push_back(MakeThumbnail(id));
    for (CProduct* product : products) EXPECT_FALSE(product->HasEditors());
    wxUIActionSimulator sim;
    ClickAt(products[0], wxPoint(30, 86));  // the first one's title
    sim.Text("Oolong");
    Pump(100);
    EXPECT_TRUE(products[0]->HasEditors());
    ClickAt(products[1], wxPoint(30, 86));  // then the second one's
    sim.Text("Hojicha");
    Pump(100);
    EXPECT_FALSE(products[0]->HasEditors());
    EXPECT_TRUE(products[1]->HasEditors());
    EXPECT_FALSE(products[2]->HasEditors());
    // What the first one was given is painted and in the model.
    EXPECT_TRUE(products[0]->IsTitleDrawn());
    EXPECT_EQ(wxT("Oolong"), products[0]->GetTitleDisplayText());
    EXPECT_EQ(wxT("Oolong"), ModelProduct(0, 0).mainHeader);
    EXPECT_EQ(wxT("Hojicha"), ModelProduct(0, 1).mainHeader);
    // Changes from outside reach a thumbnail without editors, and its
    // editor opens again with them.
    const wxString price = FormatPrice(1200);
    ASSERT_TRUE(products[0]->SetPrice(price, false, true));
    EXPECT_FALSE(products[0]->HasEditors());
    EXPECT_TRUE(products[0]->GetPriceDisplayText().EndsWith(price));
    ClickAt(products[0], Centre(products[0]->GetPriceRect()));
    Pump(100);
    ASSERT_TRUE(products[0]->GetPriceControl()->IsShown());
    EXPECT_EQ(price, products[0]->GetPriceControl()->GetValue());
    EXPECT_FALSE(products[1]->HasEditors());
    EXPECT_EQ(wxT("Hojicha"), products[1]->GetTitleDisplayText());
}

TEST_F(ThumbnailTest, AnEmptiedTitleComesBackInTheViewAndInTheModel) {
    CProduct* product = MakeThumbnail(0);
    ASSERT_TRUE(product->SetMainHeader(wxT("Genmaicha with roasted rice"), true));
    product->LDMainHeaderText();
    Pump();
    product->GetTitleControl()->SetValue(wxString());  // the owner deletes it all
    EXPECT_EQ(wxString(), ModelProduct(0, 0).mainHeader);
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    Pump(100);
    EXPECT_FALSE(product->GetTitleControl()->IsShown());
    EXPECT_EQ(wxT("Genmaicha with..."), product->GetTitleDisplayText());
    EXPECT_EQ(wxT("Genmaicha with roasted rice"), product->GetTitleControl()->GetValue());
    EXPECT_EQ(wxT("Genmaicha with roasted rice"), ModelProduct(0, 0).mainHeader);

    // The same for the short description.
    ASSERT_TRUE(product->SetSecondaryHeader(wxT("Nutty"), true));
    product->LDSecondaryHeaderText();
    product->GetShortControl()->SetValue(wxString());
    Pump();
    ASSERT_TRUE(product->HideSecondaryHeaderField());
    EXPECT_EQ(wxT("Nutty"), product->GetShortLine1());
    EXPECT_EQ(wxT("Nutty"), ModelProduct(0, 0).secondaryHeader);
}

TEST_F(ThumbnailTest, APlaceholderNeverBecomesTheProductsText) {
    // A field opened and closed untouched still holds its placeholder; when
    // the owner later empties it, the placeholder must not be written to
    // the model as the product's title or description.
    CProduct* product = MakeThumbnail(0);
    product->LDMainHeaderText();
    Pump();
    ASSERT_TRUE(product->HideMainHeaderField());
    product->LDMainHeaderText();
    Pump();
    product->GetTitleControl()->SetValue(wxString());
    ASSERT_TRUE(product->HideMainHeaderField());
    EXPECT_EQ(_("Title"), product->GetTitleDisplayText());
    EXPECT_FALSE(ModelProduct(0, 0).mainHeaderIsSet);
    EXPECT_EQ(wxString(), ModelProduct(0, 0).metaKeywords);

    product->LDSecondaryHeaderText();
    Pump();
    ASSERT_TRUE(product->HideSecondaryHeaderField());
    product->LDSecondaryHeaderText();
    Pump();
    product->GetShortControl()->SetValue(wxString());
    ASSERT_TRUE(product->HideSecondaryHeaderField());
    EXPECT_EQ(_("Short Description"), product->GetShortLine1());
    EXPECT_FALSE(ModelProduct(0, 0).secondaryHeaderIsSet);
    EXPECT_EQ(wxString(), ModelProduct(0, 0).metaDescription);
}

TEST_F(ThumbnailTest, PriceAfterDiscountIsCheckedWhenThePriceIsLeft) {
    CProduct* product = MakeThumbnail(0);
    const wxChar d = GetDecimalCharacter();
    struct Case {
        wxString yourPrice;
        bool setting;
        int priceNotices, negativeNotices;
    } cases[] = {
        {wxString(wxT("9999")) + d + wxT("99"), true, 0, 0},
        {wxString(wxT("10000")) + d + wxT("00"), true, 1, 0},
        {wxString(wxT("10000")) + d + wxT("00"), false, 0, 0},
        {wxString(wxT("-1")) + d + wxT("00"), true, 0, 1},
        {wxString(wxT("0")) + d + wxT("00"), true, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ConfigVLO::GetInstance()->SetShowPriceWarning(c.setting));
        ASSERT_TRUE(product->SetYourPrice(c.yourPrice, true));
        int priceNotices = 0, negativeNotices = 0;
        wxString message;
        {
            ModalScript script;
            for (int i = 0; i < c.priceNotices + c.negativeNotices; ++i)
                script.Then([&](wxDialog* dialog) {
                    if (dynamic_cast<PriceWarning*>(dialog)) ++priceNotices;
                    if (auto* w = dynamic_cast<WarningDialog*>(dialog)) {
                        ++negativeNotices;
                        message = w->m_messageText->GetLabelText();
                        EXPECT_TRUE(core()->NegativePriceWarningShown);
                    }
                    dialog->EndModal(wxID_OK);
                });
            product->LDPrizeText();
            CProduct::OnPriceLostFocus(product);
        }
        EXPECT_EQ(c.priceNotices, priceNotices) << c.yourPrice;
        EXPECT_EQ(c.negativeNotices, negativeNotices) << c.yourPrice;
        if (c.negativeNotices) {
            EXPECT_EQ(wxT("\n") + _("The price is negative."), message);
        }
        EXPECT_FALSE(core()->NegativePriceWarningShown);
    }
    // While one negative-price warning is up, no second one opens.
    core()->NegativePriceWarningShown = true;
    ASSERT_TRUE(product->SetYourPrice(wxString(wxT("-2")) + d + wxT("00"), true));
    {
        ModalScript none;
        CProduct::OnPriceLostFocus(product);
    }
    // Leaving the price normalises its text.
    product->LDPrizeText();
    product->GetPriceControl()->ChangeValue(wxT("007"));
    CProduct::OnPriceLostFocus(product);
    EXPECT_EQ(FormatPrice(700), product->GetPriceControl()->GetValue());
}

// The card's price is read by its field's rules alone: a grouped price is
// the number it shows, never the digits before its thousands separator.
TEST_F(ThumbnailTest, AGroupedPriceIsReadAsTheNumberShown) {
    const wxChar d = GetDecimalCharacter();
    const wxChar group = d == wxT(',') ? wxT('.') : wxT(',');
    SetThousandsCharacterProvider([group] { return group; });
    CProduct* product = MakeThumbnail(0);
    product->LDPrizeText();
    CCustomTextCtrl* field = product->GetPriceControl();
    ASSERT_NE(nullptr, field);
    field->ChangeValue(wxString(wxT("1")) + group + wxT("234") + d + wxT("5"));
    int64_t whole = -1;
    ASSERT_TRUE(product->GetPrice(whole));
    EXPECT_EQ(1234, whole);
    ProductData record;
    ASSERT_TRUE(product->GetProduct(record));
    EXPECT_EQ(123450, record.price);
    // Left, it is written out in full with its thousands grouped.
    CProduct::OnPriceLostFocus(product);
    EXPECT_EQ(wxString(wxT("1")) + group + wxT("234") + d + wxT("50"), field->GetValue());
    SetThousandsCharacterProvider(DecimalCharacterProvider());
}

TEST_F(ThumbnailTest, ASecondPriceMovesThePriceUp) {
    CProduct* product = MakeThumbnail(0);
    const wxChar d = GetDecimalCharacter();
    ASSERT_TRUE(product->SetYourPrice(wxString(wxT("8")) + d + wxT("00"), true));
    EXPECT_TRUE(product->IsSecondPriceDrawn());
    EXPECT_EQ(135, product->GetPriceRect().y);
    EXPECT_EQ(150, product->GetSecondPriceRect().y);
    const wxString second = product->GetSecondPriceDisplayText();
    EXPECT_EQ(122 - 7 * static_cast<int>(second.length()), product->GetSecondPriceRect().x);
    // The price control: (100 - 7A, y - 2), 7A + 25 wide; as tall as GTK
    // needs, centred on the 17-pixel row.
    const wxRect control = product->GetPriceControl()->GetRect();
    EXPECT_EQ(72, control.x);
    EXPECT_EQ(53, control.width);
    EXPECT_NEAR(133 + 17 / 2, control.y + control.height / 2, 1);
    ASSERT_TRUE(product->SetYourPrice(wxString(wxT("8")) + d + wxT("00"), false));
    EXPECT_FALSE(product->IsSecondPriceDrawn());
    EXPECT_EQ(150, product->GetPriceRect().y);
    const wxRect back = product->GetPriceControl()->GetRect();
    EXPECT_NEAR(148 + 17 / 2, back.y + back.height / 2, 1);
    EXPECT_LE(back.GetBottom(), product->GetSize().y - 1);
}

TEST_F(ThumbnailTest, StarAndPublishMarksAskTheFrameOnRelease) {
    CProduct* product = MakeThumbnail(0);
    wxUIActionSimulator sim;
    sim.MouseMove(product->ClientToScreen(wxPoint(17, 17)));  // the star
    Pump(40);
    sim.MouseDown();
    Pump(80);
    EXPECT_TRUE(frame.viewCalls.empty());
    EXPECT_TRUE(owner.productSelects.empty());
    sim.MouseUp();
    Pump(80);
    EXPECT_EQ(std::vector<wxString>{wxT("ChangeStarValue()")}, frame.viewCalls);
    EXPECT_FALSE(product->GetStar());  // until the frame answers
    ASSERT_TRUE(product->SetStar(true));
    EXPECT_TRUE(product->GetStar());
    EXPECT_EQ(_("Don't Show on Shop Homepage"), Tip(product));
    ClickAt(product, wxPoint(17, 37));  // the publish mark
    EXPECT_EQ(2u, frame.viewCalls.size());
    EXPECT_EQ(wxT("ChangeUploadingValue()"), frame.viewCalls.back());
    EXPECT_TRUE(product->GetUpload());

    // While a refused name is pending the marks do nothing.
    core()->LabelWarningShown = true;
    ClickAt(product, wxPoint(17, 17));
    EXPECT_EQ(2u, frame.viewCalls.size());
}

TEST_F(ThumbnailTest, OnlyFilledProductsAreDraggedAndOnlyByMotion) {
    CProduct* blank = MakeThumbnail(0);
    CProduct* filled = MakeThumbnail(5);
    ASSERT_TRUE(filled->SetMainHeader(wxT("Matcha"), true));
    ASSERT_TRUE(filled->SetPrice(wxT("20"), true, true));
    auto pressAndMove = [](CProduct* product) {
        wxUIActionSimulator sim;
        sim.MouseMove(product->ClientToScreen(wxPoint(110, 30)));  // outside every field
        Pump(40);
        sim.MouseDown();
        Pump(80);
        sim.MouseMove(product->ClientToScreen(wxPoint(110, 60)));
        Pump(80);
        sim.MouseUp();
        Pump(80);
    };
    pressAndMove(blank);
    EXPECT_TRUE(drags.empty());
    ASSERT_EQ(1u, owner.productSelects.size());
    EXPECT_EQ(0, owner.productSelects[0].first);
    pressAndMove(filled);
    EXPECT_EQ(std::vector<wxString>{wxT("0-5")}, drags);

    // A press without motion starts nothing; a refusing owner stops the drag.
    drags.clear();
    ClickAt(filled, wxPoint(110, 30));
    EXPECT_TRUE(drags.empty());
    owner.selectAnswer = false;
    // Wait past the double-click time: a second press at the same spot would
    // be a double click, whose press the toolkit drops when both are queued.
    Pump(600);
    pressAndMove(filled);
    EXPECT_TRUE(drags.empty());
    EXPECT_TRUE(Logged(wxT("CProduct::OnLeftDown -> Calling to the method FieldsAndSelectionManager")));
}

TEST_F(ThumbnailTest, RightClickSelectsThenAsksForTheMenu) {
    CProduct* product = MakeThumbnail(0);
    ASSERT_TRUE(product->SetMainHeader(wxT("Matcha"), true));
    ASSERT_TRUE(product->SetPrice(wxT("20"), true, true));
    ClickAt(product, wxPoint(60, 120), wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(1u, owner.productSelects.size());
    EXPECT_EQ(std::vector<wxString>{wxT("PopupVLOMenuForProducts(0,0)")}, frame.viewCalls);
    // No drag follows a right click, even when the pointer moves on.
    wxUIActionSimulator sim;
    sim.MouseMove(product->ClientToScreen(wxPoint(100, 40)));
    Pump(80);
    EXPECT_TRUE(drags.empty());
}

TEST_F(ThumbnailTest, DoubleClicks) {
    CProduct* product = MakeThumbnail(0);
    wxUIActionSimulator sim;
    sim.MouseMove(product->ClientToScreen(wxPoint(110, 60)));
    Pump(40);
    sim.MouseDblClick();
    Pump(100);
    EXPECT_EQ(1, frame.ViewCount(wxT("OnDetailMenu")));

    // On the image: the file dialog; Cancel changes nothing.
    wxMouseEvent twice(wxEVT_LEFT_DCLICK);
    twice.SetPosition(wxPoint(60, 40));
    wxTEST_DIALOG(product->OnLeftDoubleClick(twice),
                  wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));
    EXPECT_FALSE(product->HasImage());
    EXPECT_EQ(1, frame.ViewCount(wxT("OnDetailMenu")));
}

TEST_F(ThumbnailTest, LoadingAPictureFile) {
    CProduct* product = MakeThumbnail(0);
    TempDir dir;
    wxImage wide(300, 100);
    wide.SetRGB(wxRect(0, 0, 300, 100), 200, 30, 30);
    ASSERT_TRUE(wide.SaveFile(dir.File(wxT("wide.png")), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(WriteFile(dir.File(wxT("broken.png")), "not a picture"));

    EXPECT_FALSE(product->LoadMainImageFromPath(dir.File(wxT("broken.png"))));
    EXPECT_FALSE(product->LoadMainImageFromPath(dir.File(wxT("missing.png"))));
    EXPECT_FALSE(product->HasImage());
    EXPECT_EQ(0, owner.blankFilled);
    EXPECT_TRUE(Logged(wxT("Calling to the method wxImage::LoadFile")));

    ASSERT_TRUE(product->LoadMainImageFromPath(dir.File(wxT("wide.png"))));
    EXPECT_TRUE(product->HasImage());
    EXPECT_EQ(dir.File(wxT("wide.png")), product->GetImagePath());
    EXPECT_EQ(1, owner.blankFilled);
    int32_t status = -1;
    product->GetStatus(status);
    EXPECT_EQ(PRODUCT_STATUS_SEMIPOPULATED, status);
    const ProductData stored = ModelProduct(0, 0);
    ASSERT_FALSE(stored.images.empty());
    EXPECT_EQ(dir.File(wxT("wide.png")), stored.images[0].originalImagePath);
    EXPECT_TRUE(stored.images[0].isSet);
    Pump(100);
    Screenshot(m_window, wxT("thumbnail_with_picture"));
}

TEST_F(ThumbnailTest, TooltipsFollowThePointerAndTheLanguage) {
    CProduct* product = MakeThumbnail(0);
    struct Case {
        wxPoint point;
        int32_t zone;
        wxString tip;
    } cases[] = {
        {wxPoint(60, 40), ZONE_IMAGE, _("Double-Click Here to Add Image")},
        {wxPoint(30, 86), ZONE_FIELD, _("Click Here to Edit")},
        {wxPoint(17, 17), ZONE_STAR, _("Show on Shop Homepage")},
        {wxPoint(17, 37), ZONE_PUBLISH, _("Don't Publish Product")},
        {wxPoint(120, 60), ZONE_ELSEWHERE, _("Double-Click Here to Show Product Detail")},
        {wxPoint(17, 37), ZONE_PUBLISH, _("Don't Publish Product")},
    };
    for (const Case& c : cases) {
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(c.point);
        product->OnMouseMove(move);
        EXPECT_EQ(c.zone, product->GetHoverZone()) << c.point.x << "," << c.point.y;
        EXPECT_EQ(c.tip, Tip(product));
    }
    ASSERT_TRUE(product->SetUpload(false));
    EXPECT_EQ(_("Publish Product"), Tip(product));
    ASSERT_TRUE(product->ChangeLanguage());
    EXPECT_EQ(_("Publish Product"), Tip(product));
    EXPECT_EQ(_("Title"), product->GetTitleDisplayText());
}

TEST_F(ThumbnailTest, RefusalsOfAnUncreatedOrSkinlessThumbnail) {
    CProduct bare;
    int32_t status = 0;
    EXPECT_FALSE(bare.SetStatus(1, false));
    EXPECT_FALSE(bare.GetStatus(status));
    EXPECT_FALSE(bare.HideMainHeaderField());
    EXPECT_TRUE(Logged(wxT("CProduct::SetStatus -> The Object is not initialized")));

    CProduct* product = MakeThumbnail(0);
    EXPECT_FALSE(product->SetStatus(4, false));
    EXPECT_TRUE(Logged(wxT("CProduct::SetStatus -> Bad Params")));
    EXPECT_FALSE(product->SetMainHeader(wxString(), false));
    EXPECT_TRUE(Logged(wxT("CProduct::SetMainHeader -> Bad Params")));

    frame.missing.insert(wxT("StarDisabled.png"));
    AddBlankProduct(0, 9);
    CProduct* skinless = new CProduct(m_container, 9, 0, wxPoint(600, 200), *wxWHITE, &owner);
    EXPECT_FALSE(skinless->IsInitialized());
    delete skinless;
    EXPECT_FALSE(product->ChangeSkin());
    frame.missing.clear();
    EXPECT_TRUE(product->ChangeSkin());
}

}  // namespace
}  // namespace test
}  // namespace vostrell

// The product detail view: in-place editing of title, short description and
// price written to the model keystroke by keystroke, the price notices, the
// bin, the price placement and pictures of the view for a person to look at.
#include "ProductDetailFixture.h"

#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "dialogs/SilencedNotices.h"
#include "dialogs/WarningDialog.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/Platform.h"
#include "model/LanguageManager.h"
#include "project/ProjectManager.h"
#include "richtext/RichTextHtml.h"
#include "support/PointerMoves.h"

#include <wx/clipbrd.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

using ProductDetailTest = ProductDetailFixture;

TEST(ProductDetailLabels, LongTextsAreCutAndAmpersandsShown) {
    const wxString sixty(wxT('x'), 60);
    EXPECT_EQ(wxString(wxT('x'), 48) + wxT("..."), DetailLabelText(sixty, 50));
    EXPECT_EQ(wxString(wxT('x'), 50), DetailLabelText(wxString(wxT('x'), 50), 50));
    EXPECT_EQ(wxT("A && B"), DetailLabelText(wxT("A & B"), 50));
    EXPECT_EQ(wxString(wxT('x'), 26) + wxT("..."), DetailLabelText(wxString(wxT('x'), 29), 28));
}

TEST(ProductDetailLabels, PriceControlsArePlacedRightAlignedAboveOrOnTheLowerLine) {
    PricePlacement plain = PlacePriceControls(80, 70, 4, false);
    EXPECT_EQ(wxPoint(198, 459), plain.priceLabel);
    EXPECT_EQ(wxPoint(191, 457), plain.priceField);
    EXPECT_EQ(wxSize(90, 30), plain.priceFieldSize);
    PricePlacement discounted = PlacePriceControls(80, 70, 4, true);
    EXPECT_EQ(wxPoint(198, 425), discounted.priceLabel);
    EXPECT_EQ(wxPoint(191, 423), discounted.priceField);
    EXPECT_EQ(wxPoint(208, 459), discounted.yourPriceLabel);
}

TEST_F(ProductDetailTest, TheTitleIsShownCutTheFieldHoldsItWhole) {
    wxString sixty;
    for (int i = 0; i < 6; ++i) sixty += wxT("abcdefghij");
    // Named elsewhere (the thumbnail): the model mirrors the text here.
    ASSERT_GE(Products()->SetMainHeader(kGroup, kProduct, sixty, EDIT_FROM_LIST), 0);
    // Cut to what fits, and never more than the first 48 characters.
    const wxString label = m_detail->GetTitleLabel()->GetLabel();
    ASSERT_TRUE(label.EndsWith(wxT("...")));
    EXPECT_TRUE(sixty.StartsWith(label.Left(label.length() - 3))) << label;
    EXPECT_LE(label.length(), 51u);
    EXPECT_EQ(sixty, m_detail->GetTitleLabel()->GetToolTipText());
    EXPECT_EQ(sixty, m_detail->GetTitleField()->GetValue());
    ASSERT_GE(Products()->SetMainHeader(kGroup, kProduct, wxT("A & B"), EDIT_FROM_LIST), 0);
    EXPECT_EQ(wxT("A & B"), m_detail->GetTitleLabel()->GetLabelText());
    ASSERT_GE(Products()->SetSecondaryHeader(kGroup, kProduct, wxT("one\ntwo\nthree"), EDIT_FROM_LIST), 0);
    EXPECT_EQ(wxT("one two three"), m_detail->GetShortLabel()->GetLabelText());
    EXPECT_EQ(wxT("one two three"), m_detail->GetShortField()->GetValue());
}

// A long title (or short description) never runs past the edge of the view
// unseen: the label ends before the description's right edge, cut with an
// ellipsis, and its tool tip holds the whole text; a title that fits shows
// whole without one. Named in the item list, typed here, and after the view
// got narrower.
TEST_F(ProductDetailTest, ALongTitleCanBeReadWholeInTheDetailView) {
    const wxString title = wxString::FromUTF8("Cafetera \xC2\xABMoka\xC2\xBB & filtro \"Deluxe\" para 6 tazas");
    const wxString typed = wxT("Stainless steel stovetop espresso maker");
    const wxString shortText = wxT("Hand-finished brass with a linen shade, a cord switch and a weighted base "
                                   "for the desk");
    wxWindow* editor = m_detail->GetEditor() ? m_detail->GetEditor()->GetWindow() : nullptr;
    ASSERT_NE(nullptr, editor);
    // What the label shows is a start of the whole text and what follows is
    // an ellipsis; the label ends inside the view, before the description's
    // edge; the tool tip is the whole text exactly when the label is cut.
    auto readable = [&](wxGenericStaticText* label, const wxString& whole) {
        const wxString shown = label->GetLabelText();
        const wxRect rect = label->GetRect();
        EXPECT_LE(rect.GetRight(), editor->GetRect().GetRight()) << shown;
        EXPECT_LE(rect.GetRight(), m_detail->GetClientSize().x) << shown;
        if (shown == whole) {
            EXPECT_EQ(wxString(), label->GetToolTipText()) << shown;
            return;
        }
        ASSERT_TRUE(shown.EndsWith(wxT("..."))) << shown;
        EXPECT_TRUE(whole.StartsWith(shown.Left(shown.length() - 3))) << shown;
        EXPECT_EQ(whole, label->GetToolTipText()) << shown;
    };

    ASSERT_GE(Products()->SetMainHeader(kGroup, kProduct, title, EDIT_FROM_LIST), 0);
    ASSERT_GE(Products()->SetSecondaryHeader(kGroup, kProduct, shortText, EDIT_FROM_LIST), 0);
    PumpUntil([&] { return m_detail->GetTitleLabel()->GetLabelText() != title; }, std::chrono::seconds(30));
    EXPECT_NE(title, m_detail->GetTitleLabel()->GetLabelText()) << "the whole title fits: the test needs a longer one";
    readable(m_detail->GetTitleLabel(), title);
    readable(m_detail->GetShortLabel(), shortText);
    Screenshot(m_window, wxT("product_detail_long_title"));

    // Typed into the field and left.
    wxMouseEvent click;
    m_detail->OnMainHeaderClick(click);
    ASSERT_TRUE(m_detail->GetTitleField()->IsShown());
    m_detail->GetTitleField()->SetFocus();
    PumpUntil([&] { return wxWindow::FindFocus() == m_detail->GetTitleField(); }, std::chrono::seconds(30));
    m_detail->GetTitleField()->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(typed.utf8_str());
    ASSERT_TRUE(PumpUntil([&] { return Product().mainHeader == typed; }, std::chrono::seconds(30)))
        << Product().mainHeader;
    m_detail->OnMainHeaderLostFocus();
    ASSERT_TRUE(m_detail->GetTitleLabel()->IsShown());
    readable(m_detail->GetTitleLabel(), typed);

    // A narrower view cuts sooner; a short title shows whole, without a tip.
    m_window->SetClientSize(wxSize(700, 620));
    ASSERT_TRUE(PumpUntil([&] { return m_window->GetClientSize() == wxSize(700, 620); }, std::chrono::seconds(30)));
    m_detail->ResizeItemDetail(m_window->GetClientSize());
    ASSERT_GE(Products()->SetMainHeader(kGroup, kProduct, title, EDIT_FROM_LIST), 0);
    readable(m_detail->GetTitleLabel(), title);
    readable(m_detail->GetShortLabel(), shortText);
    Screenshot(m_window, wxT("product_detail_long_title_narrow"));
    ASSERT_GE(Products()->SetMainHeader(kGroup, kProduct, wxT("Moka & filter"), EDIT_FROM_LIST), 0);
    EXPECT_EQ(wxT("Moka & filter"), m_detail->GetTitleLabel()->GetLabelText());
    readable(m_detail->GetTitleLabel(), wxT("Moka & filter"));
}

TEST_F(ProductDetailTest, TypingATitleWritesTheModelAtEveryKeystrokeAndLeavingRecordsOneUndoStep) {
    wxMouseEvent click;
    m_detail->OnMainHeaderClick(click);
    EXPECT_FALSE(m_detail->GetTitleLabel()->IsShown());
    ASSERT_TRUE(m_detail->GetTitleField()->IsShown());
    PumpFor(std::chrono::milliseconds(100));

    // Real keystrokes into the focused field.
    m_detail->GetTitleField()->SetFocus();
    m_detail->GetTitleField()->SelectAll();
    wxUIActionSimulator sim;
    sim.Text("Desk lamp");
    ASSERT_TRUE(PumpUntil([&] { return Product().mainHeader == wxT("Desk lamp"); },
                          std::chrono::seconds(30)))
        << Product().mainHeader;
    EXPECT_EQ(wxT("Desk lamp"), Product().metaKeywords);
    EXPECT_TRUE(Product().mainHeaderIsSet);
    EXPECT_EQ(1, m_frame.Count(wxT("SetMainHeaderProductList(Desk lamp)")));
    EXPECT_EQ(0, UndoCount());

    m_detail->OnMainHeaderLostFocus();
    EXPECT_TRUE(m_detail->GetTitleLabel()->IsShown());
    EXPECT_FALSE(m_detail->GetTitleField()->IsShown());
    EXPECT_EQ(wxT("Desk lamp"), m_detail->GetTitleLabel()->GetLabelText());
    EXPECT_EQ(1, UndoCount());
}

// A paste longer than the title or short description takes keeps what fits,
// and a notice at the field says that the rest was left out.
TEST_F(ProductDetailTest, APasteCutInTheDetailViewIsTold) {
    const wxString pasted = wxT("Lavender Hidcote, deep violet flowers on compact silver-grey foliage, "
                                "ideal for low hedges and borders and for the edges of paths");
    const bool titles[] = {true, false};
    for (bool title : titles) {
        SCOPED_TRACE(title ? "title" : "short description");
        ForgetFieldNotices();
        wxMouseEvent click;
        if (title)
            m_detail->OnMainHeaderClick(click);
        else
            m_detail->OnSecondaryHeaderClick(click);
        CCustomTextCtrl* field = title ? m_detail->GetTitleField() : m_detail->GetShortField();
        ASSERT_TRUE(field->IsShown());
        field->SetFocus();
        PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30));
        field->SelectAll();
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxTextDataObject(pasted));
        }
        wxUIActionSimulator sim;
        sim.Char('v', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil([] { return !LastFieldNotice().empty(); }, std::chrono::seconds(30)));
        int32_t limit = 0;
        field->GetWithInChars(limit);
        ASSERT_LT(size_t(limit), pasted.length());
        EXPECT_EQ(pasted.Left(size_t(limit)), field->GetValue());
        EXPECT_EQ(wxString::Format(wxT("This field takes at most %d characters: the rest of the pasted text was "
                                       "left out."),
                                   int(limit)),
                  LastFieldNotice());
        EXPECT_EQ(field, LastFieldNoticeField());
        if (title)
            m_detail->OnMainHeaderLostFocus();
        else
            m_detail->OnSecondaryHeaderLostFocus();
    }
}

TEST_F(ProductDetailTest, ShortDescriptionAndPriceEditsReachTheModel) {
    wxMouseEvent click;
    m_detail->OnSecondaryHeaderClick(click);
    m_detail->GetShortField()->SetValue(wxT("Brass & glass"));
    EXPECT_EQ(wxT("Brass & glass"), Product().secondaryHeader);
    EXPECT_EQ(wxT("Brass & glass"), Product().metaDescription);
    m_detail->OnSecondaryHeaderLostFocus();
    EXPECT_EQ(wxT("Brass & glass"), m_detail->GetShortLabel()->GetLabelText());

    m_detail->OnPriceClick(click);
    EXPECT_FALSE(m_detail->GetPriceLabel()->IsShown());
    m_detail->GetPriceField()->SetValue(wxT("12.5"));
    EXPECT_EQ(1250, Product().price);
    // The label (hidden while the field shows) follows the price written out.
    EXPECT_EQ(wxT("$12.50"), m_detail->GetPriceLabel()->GetLabel());
    m_detail->OnPriceLostFocus();
    EXPECT_EQ(wxT("12.50"), m_detail->GetPriceField()->GetValue());
    EXPECT_EQ(wxT("$12.50"), m_detail->GetPriceLabel()->GetLabel());
    EXPECT_TRUE(m_detail->GetPriceLabel()->IsShown());
    EXPECT_EQ(2, UndoCount());
}

TEST_F(ProductDetailTest, ATitleLeftEmptyGoesBackToWhatTheProductHad) {
    wxMouseEvent click;
    m_detail->OnMainHeaderClick(click);
    m_detail->GetTitleField()->SetValue(wxT("Floor lamp"));
    m_detail->OnMainHeaderLostFocus();
    ASSERT_EQ(1, UndoCount());

    m_detail->OnMainHeaderClick(click);
    m_detail->GetTitleField()->SetValue(wxEmptyString);
    EXPECT_TRUE(Product().mainHeader.empty());  // keystroke by keystroke
    m_detail->OnMainHeaderLostFocus();
    EXPECT_EQ(wxT("Floor lamp"), m_detail->GetTitleField()->GetValue());
    EXPECT_EQ(wxT("Floor lamp"), m_detail->GetTitleLabel()->GetLabelText());
    EXPECT_EQ(wxT("Floor lamp"), Product().mainHeader);
    EXPECT_EQ(wxT("Floor lamp"), Product().metaKeywords);
    EXPECT_EQ(wxT("SetMainHeaderProductList(Floor lamp)"), m_frame.calls.back());
    EXPECT_EQ(1, UndoCount());
}

// A title or short description the product never had opens, on a click, as
// an empty field with what it stands for as a grey hint. Escape or leaving
// it empty keeps it unset and the label shows the placeholder again; what
// is typed is the product's text.
TEST_F(ProductDetailTest, AnUnsetTextOpensEmptyWithItsHintAndStaysUnsetUntilTyped) {
    const struct {
        bool title;
        const char* typed;
    } cases[] = {{true, "Desk lamp"}, {false, "Brass and linen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title ? "title" : "short description");
        const wxString placeholder = c.title ? _("Title") : _("Short Description");
        wxGenericStaticText* label = c.title ? m_detail->GetTitleLabel() : m_detail->GetShortLabel();
        CCustomTextCtrl* field = c.title ? m_detail->GetTitleField() : m_detail->GetShortField();
        auto isSet = [&] { return c.title ? Product().mainHeaderIsSet : Product().secondaryHeaderIsSet; };
        auto text = [&] { return c.title ? Product().mainHeader : Product().secondaryHeader; };
        // The click is done once its release has been handled: one still
        // on its way could reach the field the press opened.
        auto clickAt = [&](wxWindow* window, const wxPoint& point) {
            MovePointerInto(window, point);
            struct Released : wxEventFilter {
                Released() { wxEvtHandler::AddFilter(this); }
                ~Released() override { wxEvtHandler::RemoveFilter(this); }
                int FilterEvent(wxEvent& event) override {
                    if (event.GetEventType() == wxEVT_LEFT_UP) seen = true;
                    return Event_Skip;
                }
                bool seen = false;
            } released;
            wxUIActionSimulator mouse;
            mouse.MouseClick();
            PumpUntil([&released] { return released.seen; }, std::chrono::seconds(30));
        };
        auto open = [&] {
            clickAt(label, wxPoint(6, 6));
            ASSERT_TRUE(PumpUntil([&] { return field->HasFocus(); }, std::chrono::seconds(30)));
            PumpUntil([&] { return !label->IsShown(); }, std::chrono::seconds(30));
            EXPECT_FALSE(label->IsShown());
            // Empty, with the placeholder as a grey hint that nothing selects.
            ASSERT_TRUE(PumpUntil([&] { return field->IsSpecialTextShown(); }, std::chrono::seconds(30)));
            EXPECT_EQ(wxString(), field->GetRealValue());
            EXPECT_EQ(placeholder, field->GetValue());
            EXPECT_EQ(kPlaceholderColour, field->GetForegroundColour());
            EXPECT_EQ(wxString(), field->GetStringSelection());
        };
        auto expectUnset = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_TRUE(label->IsShown());
            EXPECT_FALSE(field->IsShown());
            EXPECT_EQ(placeholder, label->GetLabel());
            EXPECT_EQ(wxFONTSTYLE_ITALIC, label->GetFont().GetStyle());
            EXPECT_FALSE(isSet());
            EXPECT_EQ(placeholder, text());
            EXPECT_EQ(wxString(), field->GetRealValue());
        };
        EXPECT_EQ(placeholder, label->GetLabel());

        open();
        if (c.title) {
            // Taken where it stands: raising the window may move the focus.
            m_window->Update();
            const wxSize size = m_window->GetClientSize();
            wxBitmap bitmap(size);
            wxMemoryDC memory(bitmap);
            wxClientDC screen(m_window);
            memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
            memory.SelectObject(wxNullBitmap);
            wxFileName::Mkdir(wxGetCwd() + wxT("/artifacts"), 0755, wxPATH_MKDIR_FULL);
            bitmap.ConvertToImage().SaveFile(wxGetCwd() + wxT("/artifacts/product_detail_unset_title_open.png"),
                                             wxBITMAP_TYPE_PNG);
        }
        ASSERT_TRUE(field->HasFocus());
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
        PumpUntil([&] { return label->IsShown(); }, std::chrono::seconds(30));
        expectUnset("after Escape");

        // Left without typing: a click into the description. Opened again
        // right after Escape, the click on the label's same spot comes as a
        // double click and opens it all the same.
        open();
        const int steps = UndoCount();
        clickAt(m_detail->GetEditor()->GetWindow(), wxPoint(60, 120));
        PumpUntil([&] { return label->IsShown(); }, std::chrono::seconds(30));
        expectUnset("left empty");
        EXPECT_EQ(steps, UndoCount());

        open();
        keys.Text(c.typed);
        ASSERT_TRUE(PumpUntil([&] { return text() == wxString(c.typed); }, std::chrono::seconds(30))) << text();
        EXPECT_TRUE(isSet());
        keys.Char(WXK_RETURN);
        PumpUntil([&] { return label->IsShown(); }, std::chrono::seconds(30));
        EXPECT_EQ(wxString(c.typed), label->GetLabel());
        EXPECT_EQ(wxFONTSTYLE_NORMAL, label->GetFont().GetStyle());
        EXPECT_EQ(wxString(c.typed), field->GetValue());
    }
    Screenshot(m_window, wxT("product_detail_unset_texts_typed"));
}

TEST_F(ProductDetailTest, TabMovesFromTitleToShortDescriptionToEditorToPriceToTitle) {
    wxMouseEvent click;
    m_detail->OnMainHeaderClick(click);
    SendKey(m_detail->GetTitleField(), wxEVT_CHAR, WXK_TAB);
    EXPECT_FALSE(m_detail->GetTitleField()->IsShown());
    EXPECT_TRUE(m_detail->GetShortField()->IsShown());
    SendKey(m_detail->GetShortField(), wxEVT_CHAR, WXK_TAB);
    EXPECT_FALSE(m_detail->GetShortField()->IsShown());
    auto* editor = dynamic_cast<CRichDescriptionEditor*>(m_detail->GetEditor());
    ASSERT_NE(nullptr, editor);
    SendKey(editor->GetEditor(), wxEVT_KEY_DOWN, WXK_TAB);
    EXPECT_TRUE(m_detail->GetPriceField()->IsShown());
    SendKey(m_detail->GetPriceField(), wxEVT_CHAR, WXK_TAB);
    EXPECT_FALSE(m_detail->GetPriceField()->IsShown());
    EXPECT_TRUE(m_detail->GetTitleField()->IsShown());
}

// The notice above 9,999.99 follows the price the buyer pays, as the model
// computes it, whatever currency text stands in front of the labels.
TEST_F(ProductDetailTest, ThePriceNoticeFollowsThePriceAfterDiscount) {
    struct Case {
        const char* name;
        const char* price;
        int64_t discount;  // money
        bool setting;      // ShowPriceWarning
        bool notice;
    };
    const Case cases[] = {
        {"10,000.00", "10000", 0, true, true},
        {"9,999.99", "9999.99", 0, true, false},
        {"10,500.00 less 1,050.00", "10500", 105000, true, false},
        {"10,000.00 with the notice silenced", "10000", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Config()->SetShowPriceWarning(c.setting));
        ASSERT_TRUE(m_detail->SetCurrency(wxT("CHF ")));
        Products()->SetPrice(kGroup, kProduct, 0, EDIT_FROM_LIST);
        // The discount is set as the properties panel sets it.
        Products()->AddSelectedProduct(kGroup, kProduct);
        Products()->SetDiscountToAllSelectedProducts(c.discount);
        wxMouseEvent click;
        m_detail->OnPriceClick(click);
        m_detail->GetPriceField()->SetValue(wxString(c.price));
        ModalScript script;
        if (c.notice)
            script.Then([](wxDialog* dialog) {
                EXPECT_NE(nullptr, dynamic_cast<PriceWarning*>(dialog));
                EXPECT_EQ(_("Price Warning"), dialog->GetTitle());
                dialog->EndModal(wxID_OK);
            });
        m_detail->OnPriceLostFocus();
        EXPECT_EQ(c.notice ? 1 : 0, script.shown);
        Products()->ClearSelectedProducts(kGroup);
    }
}

TEST_F(ProductDetailTest, ANegativePriceIsReportedOnceAndStaysInTheModel) {
    Products()->AddSelectedProduct(kGroup, kProduct);
    Products()->SetDiscountToAllSelectedProducts(2000);
    wxMouseEvent click;
    m_detail->OnPriceClick(click);
    m_detail->GetPriceField()->SetValue(wxT("10"));
    ASSERT_EQ(-1000, Product().yourPrice);
    EXPECT_TRUE(m_detail->GetYourPriceLabel()->IsShown());
    EXPECT_EQ(wxT("-$10.00"), m_detail->GetYourPriceLabel()->GetLabel());

    ModalScript script;
    script.Then([](wxDialog* dialog) {
        auto* warning = dynamic_cast<WarningDialog*>(dialog);
        ASSERT_NE(nullptr, warning);
        EXPECT_EQ(_("Warning"), warning->GetTitle());
        EXPECT_EQ(wxT("\n") + _("The price is negative."), warning->m_messageText->GetLabelText());
        EXPECT_TRUE(CCore::GetInstance()->NegativePriceWarningShown);
        ClickId(warning, ID_WARNING_YES);
    });
    m_detail->OnPriceLostFocus();
    EXPECT_EQ(1, script.shown);
    EXPECT_FALSE(CCore::GetInstance()->NegativePriceWarningShown);
    EXPECT_EQ(-1000, Product().yourPrice);
    EXPECT_EQ(1000, Product().price);

    // While another such warning is open, leaving the field shows none.
    CCore::GetInstance()->NegativePriceWarningShown = true;
    m_detail->OnPriceClick(click);
    m_detail->OnPriceLostFocus();
    EXPECT_EQ(1, script.shown);
    CCore::GetInstance()->NegativePriceWarningShown = false;
}

TEST_F(ProductDetailTest, PricesSitHigherWhileADiscountShowsThePriceAfterIt) {
    ASSERT_TRUE(m_detail->SetPrice(wxT("105.00"), true));
    ASSERT_TRUE(m_detail->SetYourPrice(wxT("94.50"), true));
    wxGenericStaticText* price = m_detail->GetPriceLabel();
    wxGenericStaticText* yours = m_detail->GetYourPriceLabel();
    EXPECT_EQ(425, price->GetPosition().y);
    EXPECT_EQ(459, yours->GetPosition().y);
    EXPECT_EQ(278, price->GetRect().GetRight() + 1);
    EXPECT_EQ(278, yours->GetRect().GetRight() + 1);
    EXPECT_EQ(wxT("$94.50"), yours->GetLabel());

    ASSERT_TRUE(m_detail->SetYourPrice(wxT("105.00"), false));
    EXPECT_EQ(459, price->GetPosition().y);
    EXPECT_FALSE(yours->IsShown());

    ASSERT_TRUE(m_detail->SetRefCode(wxT("LAMP-00042")));
    EXPECT_EQ(wxPoint(380, 320), m_detail->GetRefCodeLabel()->GetPosition());
    EXPECT_FALSE(m_detail->GetRefCodeLabel()->IsShown());
}

TEST_F(ProductDetailTest, ThePriceFieldFitsItsTextInTheTestFont) {
    ASSERT_TRUE(Config()->SetShowPriceWarning(false));
    wxMouseEvent click;
    m_detail->GetPriceField()->SetValue(wxT("999999.99"));
    m_detail->OnPriceClick(click);
    CCustomTextCtrl* field = m_detail->GetPriceField();
    EXPECT_EQ(281, field->GetRect().GetRight() + 1);
    EXPECT_GE(field->GetSize().x, field->GetTextExtent(wxT("999999.99")).x);
    EXPECT_GE(field->GetSize().y, field->GetBestSize().y);
    m_detail->OnPriceLostFocus();
}

TEST_F(ProductDetailTest, APictureDroppedOnTheBinLeavesThePlaceholderAndNoPicture) {
    const std::vector<wxString> paths = FillStrip();
    ASSERT_TRUE(m_detail->GetBinDrop()->OnDropText(3, 3, wxT("16003")));

    EXPECT_FALSE(Loaded(3));
    EXPECT_TRUE(PathOf(3).empty());
    // The large placeholder, placed to fit the small slot.
    const wxImage painted = Painted(3);
    EXPECT_EQ(wxSize(56, 56), painted.GetSize());
    EXPECT_TRUE(SameColour(painted, 28, 28, kLargePlaceholder));
    ProductData product = Product();
    EXPECT_FALSE(product.images[3].isSet);
    EXPECT_TRUE(product.images[3].originalImagePath.empty());

    // Moving the emptied slot to the front stores no placeholder as the
    // product's main picture.
    CThumbManager::OnDropImage(Strip(), wxT("16003"), 16000);
    product = Product();
    EXPECT_FALSE(product.images[0].isSet);
    EXPECT_TRUE(product.images[0].originalImagePath.empty());
    const int moved[] = {-1, 0, 1, 2, 4};  // the pictures that shifted right
    for (int i = 1; i < kImageSlotCount; ++i) {
        EXPECT_TRUE(product.images[i].isSet) << i;
        EXPECT_EQ(paths[moved[i]], product.images[i].originalImagePath) << i;
    }
    EXPECT_FALSE(Loaded(0));

    // Text that names no slot never reaches the model.
    for (const wxString& text : {wxString(wxT("17000")), wxString(wxT("hello")),
                                 wxString(wxT("-16001")), wxString(wxT("16005"))}) {
        m_detail->OnRemoveImage(text);
        EXPECT_EQ(4, [&] {
            int set = 0;
            for (const ImageData& image : Product().images) set += image.isSet ? 1 : 0;
            return set;
        }()) << text;
    }
    EXPECT_FALSE(m_detail->GetBinDrop()->OnDropText(3, 3, wxEmptyString));
}

TEST_F(ProductDetailTest, TheBinShowsItsOtherPictureWhileADragIsOverIt) {
    const wxBitmap normal = m_detail->GetBin()->GetBitmap();
    EXPECT_EQ(wxDragCopy, m_detail->GetBinDrop()->OnEnter(1, 1, wxDragCopy));
    EXPECT_TRUE(SameColour(m_detail->GetBin()->GetBitmap().ConvertToImage(), 5, 5,
                           wxColour(200, 40, 40)));
    m_detail->GetBinDrop()->OnLeave();
    EXPECT_TRUE(SameColour(m_detail->GetBin()->GetBitmap().ConvertToImage(), 5, 5,
                           wxColour(120, 120, 120)));
    EXPECT_EQ(_("Drag an image here to delete it"), m_detail->GetBin()->GetToolTipText());
}

TEST_F(ProductDetailTest, ASkinChangeRepaintsOnlyTheEmptySlots) {
    FillStrip();
    m_detail->OnRemoveImage(wxT("16002"));
    const wxColour newLarge(180, 220, 180), newSmall(150, 190, 150);
    m_frame.skin[wxT("NoImageLarge.png")] = wxBitmap(Plain(248, 248, newLarge));
    m_frame.skin[wxT("NoImageSmall.png")] = wxBitmap(Plain(56, 56, newSmall));
    ASSERT_TRUE(m_detail->ChangeSkin());
    EXPECT_TRUE(SameColour(Painted(2), 28, 28, newSmall));
    EXPECT_TRUE(SameColour(Painted(1), 28, 28, kColours[1]));
    std::vector<ImageData> defaults;
    Strip()->GetDefaultImages(defaults);
    EXPECT_TRUE(SameColour(defaults[0].image, 10, 10, newLarge));

    m_frame.skin.erase(wxT("NoImageSmall.png"));
    EXPECT_FALSE(m_detail->ChangeSkin());
    EXPECT_TRUE(SameColour(Painted(2), 28, 28, newSmall));
}

TEST_F(ProductDetailTest, TheDescriptionIsWrittenWhenTheEditorLosesTheFocus) {
    ASSERT_TRUE(m_detail->SetDescription(wxT("Warm light &amp; brass")));
    auto* view = dynamic_cast<CRichDescriptionEditor*>(m_detail->GetEditor());
    ASSERT_NE(nullptr, view);
    CustomRichEditorControl* editor = view->GetEditor();
    EXPECT_EQ(wxT("Warm light & brass"), editor->GetValue());
    // Untouched, the stored HTML goes back as it came.
    m_detail->OnDescriptionLostFocus();
    EXPECT_EQ(wxT("Warm light &amp; brass"), Product().fullDescription);

    editor->SetSelection(0, 4);
    editor->ApplyBoldToSelection();
    editor->SetInsertionPointEnd();
    editor->WriteText(wxT(" <&>"));
    m_detail->OnDescriptionLostFocus();
    const RichTextContent stored = HtmlToRichText(Product().fullDescription);
    EXPECT_EQ(wxT("Warm light & brass <&>"), RichTextPlainText(stored));
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(wxT("Warm"), stored.front().text);
    EXPECT_TRUE(stored.front().style.bold);

    editor->SelectAll();
    editor->DeleteSelection();
    m_detail->OnDescriptionLostFocus();
    EXPECT_TRUE(Product().fullDescription.empty());
}

// Formatting the editor shows, HTML it keeps as raw blocks and a text
// longer than the editor takes all survive an edit at the end.
TEST_F(ProductDetailTest, TheDescriptionEditorKeepsFormattingThroughAnEdit) {
    struct Case {
        const char* name;
        wxString stored;
        const char* kept;  // written again after the edit
    };
    const Case cases[] = {
        {"bold", wxT("<p>Plant in autumn, <b>bloom in spring</b>.</p>"), "font-weight:bold; "},
        {"list kept raw", wxT("<ul><li>Bulbs</li></ul>"), "[[[</li></ul>]]]"},
        {"link", wxT("See <a href=\"care.html\">care</a>"), "<a href=\"care.html\">"},
        {"unknown entity", wxT("Caf&eacute; table"), "Caf\u00e9 table"},
        {"longer than the editor", wxString(wxT('x'), 15001), "xxxxx"},
        {"nothing yet", wxString(), ""},
    };
    auto* view = dynamic_cast<CRichDescriptionEditor*>(m_detail->GetEditor());
    ASSERT_NE(nullptr, view);
    CustomRichEditorControl* editor = view->GetEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Products()->SetFullDescription(kGroup, kProduct, c.stored);
        m_detail->SetDescription(c.stored);
        const wxString before = editor->GetEditorHtml();
        editor->SetInsertionPointEnd();
        editor->WriteText(wxT("!"));
        m_detail->OnDescriptionLostFocus();
        const wxString written = Product().fullDescription;
        EXPECT_TRUE(written.Contains(wxString::FromUTF8(c.kept))) << written;
        EXPECT_EQ(RichTextPlainText(HtmlToRichText(before)) + wxT("!"),
                  RichTextPlainText(HtmlToRichText(written)));
    }
}

TEST_F(ProductDetailTest, AnotherProductShownWhileTypingKeepsTheTypedDescription) {
    const int32_t other = 1;
    ASSERT_GE(Products()->AddProduct(kGroup, other, ProductData()), 0);
    Products()->SetFullDescription(kGroup, other, wxT("<p>The other lamp.</p>"));
    auto* view = dynamic_cast<CRichDescriptionEditor*>(m_detail->GetEditor());
    ASSERT_NE(nullptr, view);
    CustomRichEditorControl* editor = view->GetEditor();
    editor->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    ASSERT_EQ(editor, wxWindow::FindFocus());
    editor->WriteText(wxT("Typed for the first lamp"));

    // The frame shows the other product with the focus still in the editor.
    ASSERT_TRUE(m_detail->SetIds(kGroup, other));
    ASSERT_TRUE(m_detail->SetDescription(wxT("<p>The other lamp.</p>")));
    EXPECT_EQ(wxT("Typed for the first lamp"), RichTextPlainText(HtmlToRichText(Product().fullDescription)));

    // Leaving the editor later writes the other product's own text back.
    m_detail->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    ProductData second;
    ASSERT_GE(Products()->GetProduct(kGroup, other, second), 0);
    EXPECT_EQ(wxT("<p>The other lamp.</p>"), second.fullDescription);
    EXPECT_EQ(wxT("Typed for the first lamp"), RichTextPlainText(HtmlToRichText(Product().fullDescription)));
}

TEST_F(ProductDetailTest, OperationsOfAViewThatIsNotCreatedFail) {
    CProductDetail* orphan = new CProductDetail(nullptr, wxBitmap(), wxBitmap(), wxBitmap(),
                                                wxBitmap(), std::vector<wxBitmap>());
    EXPECT_FALSE(orphan->IsInitialized());
    EXPECT_FALSE(orphan->SetIds(1, 2));
    EXPECT_FALSE(orphan->SetMainHeader(wxT("x")));
    EXPECT_FALSE(orphan->SetPrice(wxT("1.00"), true));
    EXPECT_FALSE(orphan->ChangeSkin());
    EXPECT_FALSE(orphan->ChangeLanguage());
    delete orphan;
}

// The grey hint over the picture strip stays left of the title and above
// the strip in every language, however long its translation.
TEST_F(ProductDetailTest, TheStripHintKeepsClearOfTheTitleInEveryLanguage) {
    Products()->SetMainHeader(kGroup, kProduct, wxT("Brass desk lamp & shade"), EDIT_FROM_LIST);
    ASSERT_TRUE(m_detail->ChangeLanguage());
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("German"), wxT("Spanish"), wxT("English")}) {
        ASSERT_EQ(0, languages->Init(platform::DataPath(wxT("Languages")), language, nullptr));
        ASSERT_TRUE(m_detail->ChangeLanguage());
        PumpFor(std::chrono::milliseconds(100));
        const wxRect hint = m_detail->GetHintLabel()->GetRect();
        wxString shown = m_detail->GetHintLabel()->GetLabel();
        shown.Replace(wxT("\n"), wxT(" "));
        EXPECT_EQ(_("Double-click to add/change. Drag to reorder."), shown) << language;
        EXPECT_FALSE(hint.Intersects(m_detail->GetTitleLabel()->GetRect())) << language;
        // The title keeps its "&" through the relabelling.
        EXPECT_EQ(wxT("Brass desk lamp & shade"), m_detail->GetTitleLabel()->GetLabelText()) << language;
        EXPECT_FALSE(hint.Intersects(Slot(0)->GetRect())) << language;
        EXPECT_GE(hint.y, 0) << language;
        Screenshot(m_window, wxT("product_detail_hint_") + language);
    }
    delete languages;
}

// Pictures of the view for a person to look at: a full strip with title,
// short description, a discount and a description; and the fields open.
TEST_F(ProductDetailTest, ScreenshotsOfTheDetailView) {
    const wxColour colours[] = {wxColour(220, 120, 40), wxColour(40, 140, 200),
                                wxColour(90, 170, 60), wxColour(200, 60, 120),
                                wxColour(120, 90, 200)};
    for (int i = 0; i < kImageSlotCount; ++i) {
        const wxString path = PictureFile(wxString::Format(wxT("shot%d.png"), i),
                                          i == 0 ? 1000 : 300, i == 0 ? 500 : 400, colours[i]);
        ASSERT_TRUE(Slot(i)->LoadImageFromPath(path));
    }
    Products()->SetMainHeader(kGroup, kProduct, wxT("Brass desk lamp & shade"), EDIT_FROM_LIST);
    Products()->SetSecondaryHeader(kGroup, kProduct,
                                   wxT("Hand-finished brass with a linen shade"), EDIT_FROM_LIST);
    Products()->AddSelectedProduct(kGroup, kProduct);
    Products()->SetPrice(kGroup, kProduct, 12900, EDIT_FROM_LIST);
    Products()->SetDiscountToAllSelectedProducts(1950);
    m_detail->SetDescription(
        wxT("<p>A sturdy desk lamp turned from solid brass.</p><p>The linen shade softens "
            "the light; the switch sits on the cord.</p>"));
    m_window->SetClientSize(wxSize(900, 620));
    m_detail->ResizeItemDetail(m_window->GetClientSize());
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(m_detail->GetYourPriceLabel()->IsShown());
    // Nothing overlaps: the strip, the bin and the prices stay left of the
    // texts; the prices sit under the bin's top and apart from each other.
    const wxRect title = m_detail->GetTitleLabel()->GetRect();
    const wxRect shortText = m_detail->GetShortLabel()->GetRect();
    EXPECT_FALSE(title.Intersects(shortText));
    EXPECT_FALSE(m_detail->GetPriceLabel()->GetRect().Intersects(
        m_detail->GetYourPriceLabel()->GetRect()));
    EXPECT_FALSE(m_detail->GetHintLabel()->GetRect().Intersects(Slot(0)->GetRect()));
    EXPECT_FALSE(Slot(1)->GetRect().Intersects(m_detail->GetBin()->GetRect()));
    Screenshot(m_window, wxT("product_detail_full_strip"));

    wxMouseEvent click;
    m_detail->OnMainHeaderClick(click);
    PumpFor(std::chrono::milliseconds(100));
    Screenshot(m_window, wxT("product_detail_title_editing"));
    m_detail->HideMainHeaderField();
    m_detail->OnPriceClick(click);
    PumpFor(std::chrono::milliseconds(100));
    Screenshot(m_window, wxT("product_detail_price_editing"));
    m_detail->HidePriceField();
}

}  // namespace
}  // namespace test
}  // namespace vostrell

// The product properties pages as the owner uses them over the sample shop:
// typed fields reach the selected products and the views, money is written
// out on leaving a field, the price, discount and reference-code notices,
// the option lists with their buttons, the quantity rules, the flags, the
// tax category, the shop's default shipping and edits of several products.
#include "FrameAnswers.h"
#include "ProgramRun.h"
#include "support/EventWaits.h"
#include "support/PointerMoves.h"
#include "support/RegionalNumbers.h"
#include "SampleShopFixture.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "dialogs/OwnerQuestionsDialog.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/SilencedNotices.h"
#include "dialogs/ValueListEntryDialog.h"
#include "dialogs/WarningDialog.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/RegionalForms.h"
#include "mainframe/FrameMenus.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "project/ProjectXml.h"
#include "settings/ConfigVLO.h"
#include "views/CategoriesCollection.h"
#include "views/CategoryPanel.h"
#include "views/Product.h"
#include "views/ProductDetail.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/ffile.h>
#include <wx/generic/statbmpg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/testing.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <functional>

namespace vostrell {
namespace test {
namespace {

// Answers the program's message box and keeps its caption and message.
class AnsweredNotice : public wxExpectModalBase<WarningDialog, AnsweredNotice> {
public:
    explicit AnsweredNotice(int answer, wxString* shown = nullptr) : m_answer(answer), m_shown(shown) {}

protected:
    int OnInvoked(WarningDialog* dialog) const override {
        if (m_shown) *m_shown = dialog->GetTitle() + wxT(": ") + dialog->m_messageText->GetLabelText();
        return m_answer;
    }

private:
    int m_answer;
    wxString* m_shown;
};

// Types the text into the toolkit's text-entry dialog and answers it; keeps
// what the dialog offered.
class TypedEntry : public wxExpectModalBase<wxTextEntryDialog, TypedEntry> {
public:
    TypedEntry(const wxString& typed, int answer = wxID_OK, wxString* offered = nullptr)
        : m_typed(typed), m_answer(answer), m_offered(offered) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override {
        if (m_offered) *m_offered = dialog->GetTitle() + wxT(" / ") + dialog->GetValue();
        dialog->SetValue(m_typed);
        return m_answer;
    }

private:
    wxString m_typed;
    int m_answer;
    wxString* m_offered;
};

class AnsweredPriceWarning : public wxExpectModalBase<PriceWarning, AnsweredPriceWarning> {
protected:
    int OnInvoked(PriceWarning*) const override { return wxID_OK; }
};

// Answers the program's message box and tells whether a field's note was
// on the screen while it showed.
class NoteWhenTheBoxShows : public wxExpectModalBase<WarningDialog, NoteWhenTheBoxShows> {
public:
    explicit NoteWhenTheBoxShows(bool* shown) : m_shown(shown) {}

protected:
    int OnInvoked(WarningDialog*) const override {
        *m_shown = FieldNoticeWindow() != nullptr;
        return wxID_OK;
    }

private:
    bool* m_shown;
};

class FramePropertyEditsTest : public OpenedSampleShopFixture {
protected:
    void SetUp() override {
        OpenedSampleShopFixture::SetUp();
        // The More Options page is built when it is first turned to: the
        // tests' tables name its fields from the start.
        ShowPage(1);
        ShowPage(0);
    }

    // Types into the field and leaves it with Tab, as the owner does; the
    // notice that brought (answered OK), empty when none came.
    wxString TypeAndLeaveAnsweringNotice(wxTextCtrl* field, const wxString& text) {
        wxString shown;
        wxTEST_DIALOG(
            {
                TypeInto(field, text);
                Key(WXK_TAB);
            },
            AnsweredNotice(wxID_OK, &shown));
        return shown;
    }

    CProduct* Thumbnail(int32_t group, int32_t id) {
        CCategory* panel = m_frame->m_pCategoriesCollection->GetPanel(group);
        return panel ? panel->GetProduct(id) : nullptr;
    }

    // A click on a thumbnail.
    int32_t Select(const wxString& title) {
        const int32_t id = Product(m_plants, title);
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, id, 0);
        PumpFor(std::chrono::milliseconds(150));
        return id;
    }
    // The Product Detail page visited and left for the list again, as the
    // owner does: the detail view, built then, shows the selected product
    // and follows its edits while it is hidden.
    void VisitDetail() {
        for (int id : {ID_MENU_PRODUCT_DETAIL, ID_MENU_PRODUCT_LIST}) {
            wxCommandEvent command(wxEVT_MENU, id);
            command.SetEventObject(m_frame);
            m_frame->ProcessWindowEvent(command);
        }
        ASSERT_NE(nullptr, m_frame->m_pProductDetail);
        ASSERT_EQ(0, m_frame->m_pItemNotebook->GetSelection());
    }
    void AddToSelection(const wxString& title) {
        ASSERT_GE(CProductManager::GetInstance()->AddSelectedProduct(m_plants, Product(m_plants, title)), 0);
        ASSERT_GE(CCore::GetInstance()->SetProductProperties(), 0);
        PumpFor(std::chrono::milliseconds(100));
    }
    void ShowPage(int page) {
        // As a click on the tab turns it (and builds the More Options page
        // the first time).
        m_frame->m_pPropertiesNotebook->SetSelection(page);
        PumpFor(std::chrono::milliseconds(150));
    }

    // The owner clicks into the field, selects its text and types. Each key
    // is typed once the field has had the one before: its release has come,
    // and with it the change of the field's text and of the stored product
    // (a refused key leaves the text as it was, so the text cannot tell).
    void TypeInto(wxTextCtrl* field, const wxString& text) {
        field->SetFocus();
        EXPECT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
        field->SelectAll();
        if (text.empty()) {
            Press(WXK_BACK);
            return;
        }
        for (wxUniChar c : text) {
            const KeysReleased released;
            wxUIActionSimulator keys;
            keys.Text(wxString(c).utf8_str());
            EXPECT_TRUE(PumpUntil([&released] { return released.count > 0; }, std::chrono::seconds(30)))
                << "the key of " << wxString(c).utf8_str().data() << " never came";
        }
    }
    // A key pressed where the focus is: done once its release has come (a
    // Tab has moved the focus and the field left has told the frame) and
    // what the frame queued on the way (a notice) has had its turn.
    void Key(int key) {
        Press(key);
        HandleTheFramesQueue();
    }
    // Counts the keys released on the program's windows meanwhile; a
    // modifier alone is no key typed.
    struct KeysReleased : wxEventFilter {
        KeysReleased() { wxEvtHandler::AddFilter(this); }
        ~KeysReleased() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() != wxEVT_KEY_UP) return Event_Skip;
            const int code = static_cast<wxKeyEvent&>(event).GetKeyCode();
            if (code != WXK_SHIFT && code != WXK_CONTROL && code != WXK_ALT && code != WXK_RAW_CONTROL) ++count;
            return Event_Skip;
        }
        int count = 0;
    };
    static void Press(int key, int modifiers = wxMOD_NONE) {
        const KeysReleased released;
        wxUIActionSimulator keys;
        keys.Char(key, modifiers);
        EXPECT_TRUE(PumpUntil([&released] { return released.count > 0; }, std::chrono::seconds(30)))
            << "the key " << key << " never came";
    }
    // What the field's note lies over that the owner works in: fields,
    // buttons, lists and the cards' pictures (not captions), by class and
    // label; "outside" when it leaves the frame. Empty when no note shows.
    std::vector<wxString> CoveredByTheNote() {
        std::vector<wxString> covered;
        wxWindow* note = FieldNoticeWindow();
        if (!note) return covered;
        const wxRect at = note->GetScreenRect();
        wxRect inside = m_frame->GetClientRect();
        inside.SetPosition(m_frame->ClientToScreen(wxPoint(0, 0)));
        if (!inside.Contains(at)) covered.push_back(wxT("outside"));
        std::function<void(wxWindow*)> visit = [&](wxWindow* window) {
            for (wxWindow* child : window->GetChildren()) {
                if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
                if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxGenericStaticText*>(child) ||
                    dynamic_cast<wxStaticLine*>(child) || dynamic_cast<wxStaticBox*>(child))
                    continue;
                bool inner = false;
                for (wxWindow* grandChild : child->GetChildren()) inner = inner || grandChild->IsShownOnScreen();
                if (inner) {
                    visit(child);
                    continue;
                }
                if (child->GetScreenRect().Intersects(at))
                    covered.push_back(wxString(child->GetClassInfo()->GetClassName()) + wxT(" ") + child->GetLabel());
            }
        };
        visit(m_frame);
        return covered;
    }
    // The labels and fields of the field's page in other rows than its own
    // (level with no part of the field) that its note lies over, by class
    // and label; on a page whose notes keep to their rows (`onItsRow`, the
    // Basic Info page) also "heading" and the box's label for the heading of
    // a box (the strip along its top that holds the label), and "above its
    // row" when, over the page, the note reaches higher than the field and
    // its label; "far from its field" when the note does not stand right beside, above
    // or below the field, "outside the window" when it leaves the frame.
    // Empty when no note shows.
    std::vector<wxString> OtherRowsUnderTheNote(wxWindow* field, bool onItsRow) {
        std::vector<wxString> covered;
        wxWindow* note = FieldNoticeWindow();
        if (!note) return covered;
        const wxRect at = note->GetScreenRect(), own = field->GetScreenRect();
        const int dx = std::max({0, own.x - at.GetRight(), at.x - own.GetRight()});
        const int dy = std::max({0, own.y - at.GetBottom(), at.y - own.GetBottom()});
        if (dx + dy > 8) covered.push_back(wxT("far from its field"));
        wxRect frame = m_frame->GetClientRect();
        frame.SetPosition(m_frame->ClientToScreen(wxPoint(0, 0)));
        if (!frame.Contains(at)) covered.push_back(wxT("outside the window"));
        wxWindow* page = field->GetParent();
        int rowTop = own.y;
        for (wxWindow* child : page->GetChildren()) {
            if (child == field || !child->IsShownOnScreen()) continue;
            const wxRect box = child->GetScreenRect();
            if (auto* group = dynamic_cast<wxStaticBox*>(child)) {
                int top = 0, other = 0;
                group->GetBordersForSizer(&top, &other);
                if (onItsRow && wxRect(box.x, box.y, box.width, top).Intersects(at))
                    covered.push_back(wxT("heading ") + group->GetLabel());
                continue;
            }
            if (box.y <= own.GetBottom() && box.GetBottom() >= own.y) {  // its own row
                rowTop = std::min(rowTop, box.y);
                continue;
            }
            if (box.Intersects(at))
                covered.push_back(wxString(child->GetClassInfo()->GetClassName()) + wxT(" ") + child->GetLabel());
        }
        const wxRect shown(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
        if (onItsRow && at.Intersects(shown) && at.y < rowTop) covered.push_back(wxT("above its row"));
        return covered;
    }
    void Click(wxWindow* window, bool twice = false) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        PumpFor(std::chrono::milliseconds(80));
        if (twice)
            mouse.MouseDblClick();
        else
            mouse.MouseClick();
        PumpFor(std::chrono::milliseconds(250));
    }
    // A click on a list's entry.
    void ClickEntry(wxListBox* list, int entry, bool twice = false) {
        list->EnsureVisible(entry);
        PumpFor(std::chrono::milliseconds(50));
        const int rowHeight = std::max<int>(1, list->GetBestSize().y / std::max<int>(1, int(list->GetCount()) + 1));
        wxPoint at(list->GetClientSize().x / 3, rowHeight / 2);
        for (int y = 1; y < list->GetClientSize().y; ++y)
            if (list->HitTest(wxPoint(at.x, y)) == entry) {
                at.y = y + 3;
                break;
            }
        wxUIActionSimulator mouse;
        mouse.MouseMove(list->ClientToScreen(at));
        PumpFor(std::chrono::milliseconds(80));
        if (twice)
            mouse.MouseDblClick();
        else
            mouse.MouseClick();
        PumpFor(std::chrono::milliseconds(250));
    }

    static std::vector<wxString> Entries(const wxListBox* list) {
        std::vector<wxString> entries;
        for (unsigned i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetString(i));
        return entries;
    }
    static std::vector<wxString> Entries(const wxArrayString& list) {
        return std::vector<wxString>(list.begin(), list.end());
    }

    static int UndoSteps() {
        int undoCount = -1, redoCount = 0;
        wxArrayString undoTexts, redoTexts;
        CUndoRedoManager::GetInstance()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return int(undoTexts.size());
    }
};

TEST_F(FramePropertyEditsTest, EveryTypedFieldReachesTheProductAndTabMovesOn) {
    const int32_t lavender = Select(wxT("Lavender"));
    using Read = std::function<wxString(const ProductData&)>;
    struct Row {
        const char* what;
        int page;
        CCustomTextCtrl* field;
        wxString typed, shown;  // what the field shows after Tab
        Read stored;
        wxString expected;
        wxWindow* next;
    };
    CInterfaz& f = *m_frame;
    auto money = [](MoneyAmount ProductData::*member) {
        return Read([member](const ProductData& p) { return FormatPrice(p.*member); });
    };
    const Row rows[] = {
        {"title", 0, f.m_pTitleText, wxT("Potted Lavender"), wxT("Potted Lavender"),
         [](const ProductData& p) { return p.mainHeader + wxT(" / ") + p.metaKeywords; },
         wxT("Potted Lavender / Potted Lavender"), f.m_pShortDescriptionText},
        {"short description", 0, f.m_pShortDescriptionText, wxT("Bees love it"), wxT("Bees love it"),
         [](const ProductData& p) { return p.secondaryHeader + wxT(" / ") + p.metaDescription; },
         wxT("Bees love it / Bees love it"), f.m_pRetailPriceText},
        {"retail price", 0, f.m_pRetailPriceText, wxT("7"), InRegion(wxT("7.00")),
         money(&ProductData::price), InRegion(wxT("7.00")),
         f.m_pDiscountText},
        {"discount", 0, f.m_pDiscountText, TypedInRegion(wxT("1.5")), InRegion(wxT("1.50")),
         money(&ProductData::discount), InRegion(wxT("1.50")),
         f.m_pApplyAsPercentCheck},
        {"shipping", 0, f.m_pShippingText, wxT("2"), InRegion(wxT("2.00")),
         money(&ProductData::shipping), InRegion(wxT("2.00")),
         f.m_pHandlingText},
        {"handling", 0, f.m_pHandlingText, TypedInRegion(wxT(".5")), InRegion(wxT("0.50")),
         money(&ProductData::handling), InRegion(wxT("0.50")),
         f.m_pFeaturedCheck},
        {"weight", 1, f.m_pWeightText, TypedInRegion(wxT("3.25")), InRegion(wxT("3.25")),
         money(&ProductData::weight), InRegion(wxT("3.25")),
         f.m_pWeightUnitChoice},
        {"option 1 label", 1, f.m_pOption1NameText, wxT("Colour"), wxT("Colour"),
         [](const ProductData& p) { return p.option1; }, wxT("Colour"), f.m_pOption1ValuesList},
        {"option 2 label", 1, f.m_pOption2NameText, wxT("Pot"), wxT("Pot"),
         [](const ProductData& p) { return p.option2; }, wxT("Pot"), f.m_pOption2ValuesList},
        {"default quantity", 1, f.m_pDefaultQuantityText, wxT("4"), wxT("4"),
         [](const ProductData& p) { return wxString::Format(wxT("%d"), p.defaultQuantity); }, wxT("4"),
         f.m_pQuantityFromText},
        {"range maximum", 1, f.m_pQuantityToText, wxT("40"), wxT("40"),
         [](const ProductData& p) { return wxString::Format(wxT("%d"), p.maxRangeQuantity); }, wxT("40"),
         f.m_pWeightText},
    };
    // The lavender takes the shop's default shipping: its own charges are
    // locked until the box is unticked.
    ASSERT_TRUE(m_frame->m_pApplyDefaultCheck->GetValue());
    EXPECT_FALSE(m_frame->m_pShippingText->IsEnabled());
    Click(m_frame->m_pApplyDefaultCheck);
    ASSERT_TRUE(m_frame->m_pShippingText->IsEnabled());
    for (const Row& row : rows) {
        ShowPage(row.page);
        TypeInto(row.field, row.typed);
        Key(WXK_TAB);
        EXPECT_EQ(row.shown, row.field->GetValue()) << row.what;
        EXPECT_EQ(row.expected, row.stored(Stored(m_plants, lavender))) << row.what;
        EXPECT_EQ(row.next, wxWindow::FindFocus()) << row.what;
    }

    // The counters, the thumbnail and the detail view follow.
    EXPECT_EQ(wxT("35"), m_frame->m_pTitleRemainingCount->GetLabel());
    EXPECT_EQ(wxT("63"), m_frame->m_pShortDescriptionRemainingCount->GetLabel());
    EXPECT_EQ(wxT("19"), m_frame->m_pOption1RemainingCount->GetLabel());
    EXPECT_EQ(wxT("22"), m_frame->m_pOption2RemainingCount->GetLabel());
    wxString thumbnailTitle;
    ASSERT_TRUE(Thumbnail(m_plants, lavender)->GetMainHeader(thumbnailTitle));
    EXPECT_EQ(wxT("Potted Lavender"), thumbnailTitle);
    EXPECT_TRUE(Thumbnail(m_plants, lavender)->GetSecondPriceDisplayText().Contains(InRegion(wxT("5.50"))))
        << Thumbnail(m_plants, lavender)->GetSecondPriceDisplayText();
    EXPECT_FALSE(Stored(m_plants, lavender).defaultShipping);

    // Typing beyond the limit is refused; the model keeps the 50 characters.
    ShowPage(0);
    const wxString fifty(wxT('x'), 50);
    TypeInto(m_frame->m_pTitleText, fifty + wxT("yz"));
    EXPECT_EQ(fifty, m_frame->m_pTitleText->GetValue());
    EXPECT_EQ(fifty, Stored(m_plants, lavender).mainHeader);
    EXPECT_EQ(wxT("0"), m_frame->m_pTitleRemainingCount->GetLabel());

    // An emptied title shows its placeholder once left; the counter is full.
    TypeInto(m_frame->m_pTitleText, wxEmptyString);
    EXPECT_EQ(wxT("50"), m_frame->m_pTitleRemainingCount->GetLabel());
    Key(WXK_TAB);
    EXPECT_EQ(_("Title"), m_frame->m_pTitleText->GetValue());

    // The weight unit.
    ShowPage(1);
    m_frame->m_pWeightUnitChoice->SetSelection(2);
    wxCommandEvent chosen(wxEVT_CHOICE, ID_INTERFAZ_WEIGHT_UNIT);
    chosen.SetEventObject(m_frame->m_pWeightUnitChoice);
    chosen.SetInt(2);
    chosen.SetString(m_frame->m_pWeightUnitChoice->GetString(2));
    m_frame->m_pWeightUnitChoice->ProcessWindowEvent(chosen);
    EXPECT_EQ(wxT("oz"), Stored(m_plants, lavender).weightUnits);
}

// A paste longer than the field takes keeps what fits and says what was
// left out, in the title (one line) and the short description (several).
TEST_F(FramePropertyEditsTest, APasteCutAtTheCharacterLimitIsTold) {
    // The fields of the More Options page are made when the page is first shown.
    const struct {
        const char* what;
        CCustomTextCtrl* CInterfaz::*field;
        wxStaticText* CInterfaz::*count;  // what is left, under the field
        size_t limit;
        int page;
    } fields[] = {
        {"title", &CInterfaz::m_pTitleText, &CInterfaz::m_pTitleRemainingCount, 50, 0},
        {"short description", &CInterfaz::m_pShortDescriptionText, &CInterfaz::m_pShortDescriptionRemainingCount, 75,
         0},
        {"option 1's name", &CInterfaz::m_pOption1NameText, &CInterfaz::m_pOption1RemainingCount, 25, 1},
        {"option 2's name", &CInterfaz::m_pOption2NameText, &CInterfaz::m_pOption2RemainingCount, 25, 1}};
    const wxString pasted = wxT("Lavender Hidcote, deep violet flowers on compact silver-grey foliage, "
                                "ideal for low hedges and borders");
    const int32_t lavender = Product(m_plants, wxT("Lavender"));
    for (const auto& f : fields) {
        ASSERT_GT(pasted.length(), f.limit);
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, lavender, 0);
        PumpFor(std::chrono::milliseconds(150));
        if (m_frame->m_pPropertiesNotebook->GetSelection() != f.page) {
            m_frame->m_pPropertiesNotebook->SetSelection(size_t(f.page));
            PumpUntil([&] { return m_frame->*f.field != nullptr; }, std::chrono::seconds(30));
        }
        CCustomTextCtrl* field = m_frame->*f.field;
        ASSERT_NE(nullptr, field) << f.what;
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxTextDataObject(pasted));
        }
        field->SetFocus();
        PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30));
        field->SelectAll();
        wxString shown;
        wxTEST_DIALOG(
            {
                wxUIActionSimulator keys;
                keys.Char('v', wxMOD_CONTROL);
                PumpUntil([&] { return !shown.empty() && field->GetValue() == pasted.Left(f.limit); },
                          std::chrono::seconds(30));
            },
            AnsweredNotice(wxYES, &shown));
        EXPECT_EQ(pasted.Left(f.limit), field->GetValue()) << f.what;
        if (f.count) {
            PumpUntil([&] { return (m_frame->*f.count)->GetLabel() == wxT("0"); }, std::chrono::seconds(30));
            EXPECT_EQ(wxT("0"), (m_frame->*f.count)->GetLabel()) << f.what;
        }
        EXPECT_EQ(wxString::Format(wxT("Warning: This field takes at most %d characters: the rest of the pasted "
                                       "text was left out."),
                                   int(f.limit)),
                  shown)
            << f.what;
    }
    Screenshot(wxT("property_edits_paste_cut_at_limit_more_options"));
    m_frame->m_pPropertiesNotebook->SetSelection(0);
    Screenshot(wxT("property_edits_paste_cut_at_limit"));
}

TEST_F(FramePropertyEditsTest, ThePriceIsWrittenOutOnLeavingAndUndoBringsTheOldOneBack) {
    const int32_t fern = Select(wxT("Boston Fern"));
    ASSERT_EQ(1250, Stored(m_plants, fern).price);
    // The detail view, built by an earlier visit, follows the edits while
    // it is hidden.
    VisitDetail();

    // The title makes a step when left; the discount makes none.
    const int before = UndoSteps();
    m_frame->m_pTitleText->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    m_frame->m_pTitleText->SetInsertionPointEnd();
    wxUIActionSimulator keys;
    keys.Text(" XL");
    PumpFor(std::chrono::milliseconds(200));
    Key(WXK_TAB);
    EXPECT_EQ(wxT("Boston Fern XL"), Stored(m_plants, fern).mainHeader);
    EXPECT_EQ(before + 1, UndoSteps());
    TypeInto(m_frame->m_pDiscountText, wxT("1"));
    Key(WXK_TAB);
    EXPECT_EQ(before + 1, UndoSteps());
    ASSERT_GE(CUndoRedoManager::GetInstance()->Undo(), 0);
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(wxT("Boston Fern"), Stored(m_plants, fern).mainHeader);
    wxString thumbnailTitle;
    ASSERT_TRUE(Thumbnail(m_plants, fern)->GetMainHeader(thumbnailTitle));
    EXPECT_EQ(wxT("Boston Fern"), thumbnailTitle);

    const int steps = UndoSteps();
    TypeInto(m_frame->m_pRetailPriceText, wxT("7"));
    Key(WXK_TAB);
    EXPECT_EQ(InRegion(wxT("7.00")), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(700, Stored(m_plants, fern).price);
    EXPECT_EQ(600, Stored(m_plants, fern).yourPrice);
    EXPECT_TRUE(Thumbnail(m_plants, fern)->GetPriceDisplayText().Contains(InRegion(wxT("7.00"))))
        << Thumbnail(m_plants, fern)->GetPriceDisplayText();
    EXPECT_TRUE(m_frame->m_pProductDetail->GetPriceLabel()->GetLabel().Contains(InRegion(wxT("7.00"))))
        << m_frame->m_pProductDetail->GetPriceLabel()->GetLabel();
    EXPECT_EQ(steps + 1, UndoSteps());
    Screenshot(wxT("property_edits_one_product"));

    ASSERT_GE(CUndoRedoManager::GetInstance()->Undo(), 0);
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(1250, Stored(m_plants, fern).price);
    EXPECT_TRUE(Thumbnail(m_plants, fern)->GetPriceDisplayText().Contains(InRegion(wxT("12.50"))))
        << Thumbnail(m_plants, fern)->GetPriceDisplayText();

    ShowPage(1);
    Screenshot(wxT("property_edits_more_options"));
}

// The title sets the keywords and the short description the meta
// description while they are typed: Undo (the tool) puts both back, Redo
// both again, and a save keeps what the window shows.
TEST_F(FramePropertyEditsTest, UndoOfATitleOrShortDescriptionPutsItsMetaTextBackToo) {
    struct Case {
        const char* name;
        wxTextCtrl* field;
        wxString ProductData::*text;
        wxString ProductData::*meta;
        const char* typed;
        const char* stored;      // the text as loaded
        const char* storedMeta;  // the meta text as loaded (the keywords differ from the title)
        const char* element;     // the meta text's element in products.xml
    };
    const Case cases[] = {
        {"title", m_frame->m_pTitleText, &ProductData::mainHeader, &ProductData::metaKeywords, "Sword Fern",
         "Boston Fern", "boston fern", "metakeywords"},
        {"short description", m_frame->m_pShortDescriptionText, &ProductData::secondaryHeader,
         &ProductData::metaDescription, "Loves the shade", "For shady corners", "For shady corners",
         "metadescription"},
    };
    wxToolBar* bar = m_frame->GetToolBar();
    const int32_t fern = Select(wxT("Boston Fern"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeInto(c.field, wxString::FromUTF8(c.typed));
        Key(WXK_TAB);
        ASSERT_EQ(wxString::FromUTF8(c.typed), Stored(m_plants, fern).*c.meta);

        ClickToolAt(bar, bar->GetToolPos(ID_TOOL_UNDO));
        ASSERT_TRUE(PumpUntil([&] { return Stored(m_plants, fern).*c.text == wxString::FromUTF8(c.stored); },
                              std::chrono::seconds(30)));
        EXPECT_EQ(wxString::FromUTF8(c.stored), c.field->GetValue());
        EXPECT_EQ(wxString::FromUTF8(c.storedMeta), Stored(m_plants, fern).*c.meta);

        ClickToolAt(bar, bar->GetToolPos(ID_TOOL_REDO));
        ASSERT_TRUE(PumpUntil([&] { return Stored(m_plants, fern).*c.text == wxString::FromUTF8(c.typed); },
                              std::chrono::seconds(30)));
        EXPECT_EQ(wxString::FromUTF8(c.typed), Stored(m_plants, fern).*c.meta);

        // Undone again: what the save below writes.
        ClickToolAt(bar, bar->GetToolPos(ID_TOOL_UNDO));
        ASSERT_TRUE(PumpUntil([&] { return Stored(m_plants, fern).*c.text == wxString::FromUTF8(c.stored); },
                              std::chrono::seconds(30)));
    }
    // Saved with the tool: the file holds the texts and meta texts loaded.
    ClickToolAt(bar, bar->GetToolPos(ID_TOOL_SAVE_SHOP));
    wxFFile products(m_shopDir.File(wxT("Garden Shop_files/products.xml")));
    wxString text;
    ASSERT_TRUE(products.ReadAll(&text));
    for (const Case& c : cases) {
        const wxString element = wxString::FromUTF8(c.element);
        EXPECT_TRUE(text.Contains(wxT("<") + element + wxT(">") + wxString::FromUTF8(c.storedMeta) + wxT("</") +
                                  element + wxT(">")))
            << c.element;
        EXPECT_FALSE(text.Contains(wxString::FromUTF8(c.typed))) << c.typed;
    }
}

TEST_F(FramePropertyEditsTest, PriceDiscountAndNegativePriceNotices) {
    const int32_t fern = Select(wxT("Boston Fern"));
    ConfigVLO::GetInstance()->SetShowPriceWarning(true);

    // The largest price that passes, then the smallest that warns.
    TypeInto(m_frame->m_pRetailPriceText, InRegion(wxT("9999.99")));
    Key(WXK_TAB);
    EXPECT_EQ(999999, Stored(m_plants, fern).yourPrice);
    wxTEST_DIALOG(
        {
            TypeInto(m_frame->m_pRetailPriceText, wxT("10000"));
            Key(WXK_TAB);
        },
        AnsweredPriceWarning());
    EXPECT_EQ(AmountInRegion(wxT("10000.00")), m_frame->m_pRetailPriceText->GetValue());
    // The price warning leaves the focus where the owner went.
    EXPECT_EQ(m_frame->m_pDiscountText, wxWindow::FindFocus());

    // A percentage over 100 is put back at the field (no box: the hook
    // would fail on one); 100 passes.
    m_frame->m_pApplyAsPercentCheck->SetValue(true);
    wxCommandEvent ticked(wxEVT_CHECKBOX, ID_INTERFAZ_APPLY_AS_PERCENT);
    ticked.SetEventObject(m_frame->m_pApplyAsPercentCheck);
    ticked.SetInt(1);
    m_frame->m_pApplyAsPercentCheck->ProcessWindowEvent(ticked);
    ASSERT_TRUE(Stored(m_plants, fern).applyAsPercent);
    const int64_t discountBefore = Stored(m_plants, fern).discount;
    wxString shown;
    TypeInto(m_frame->m_pDiscountText, wxT("150"));
    Key(WXK_TAB);
    EXPECT_EQ(discountBefore, Stored(m_plants, fern).discount);
    EXPECT_EQ(wxString::Format(_("%s. The earlier value is back"), wxString::Format(_("The discount is greater than %s%%"), FormatPrice(10000))),
              LastFieldNotice());
    EXPECT_FALSE(CCore::GetInstance()->NegativePriceWarningShown);
    TypeInto(m_frame->m_pDiscountText, wxT("100"));
    Key(WXK_TAB);  // no notice: the hook would fail on one
    EXPECT_EQ(10000, Stored(m_plants, fern).discount);

    // A discount above the price, not a percentage: the price is negative.
    TypeInto(m_frame->m_pDiscountText, wxT("0"));
    Click(m_frame->m_pApplyAsPercentCheck);
    ASSERT_FALSE(Stored(m_plants, fern).applyAsPercent);
    TypeInto(m_frame->m_pRetailPriceText, wxT("10"));
    shown.clear();
    shown = TypeAndLeaveAnsweringNotice(m_frame->m_pDiscountText, wxT("12"));
    EXPECT_EQ(wxT("Warning: \nThe price is negative."), shown);
    EXPECT_EQ(m_frame->m_pDiscountText, wxWindow::FindFocus());
    EXPECT_EQ(-200, Stored(m_plants, fern).yourPrice);
    // Read as a percentage the same discount is fine: the click that
    // leaves the field mends the price before a notice could show.
    AnsweredMessageBoxes dialogs;
    Click(m_frame->m_pApplyAsPercentCheck);
    EXPECT_EQ(0, dialogs.shown);
    EXPECT_TRUE(Stored(m_plants, fern).applyAsPercent);
    EXPECT_EQ(880, Stored(m_plants, fern).yourPrice);
}

TEST_F(FramePropertyEditsTest, AReferenceCodeInUseIsRefusedUntilItIsChanged) {
    const int32_t lavender = Select(wxT("Lavender"));
    ShowPage(1);
    // The layout hides the code; the owner reaches it here as if shown.
    wxTextCtrl* code = m_frame->m_pReferenceCodeText;
    code->Show();
    code->GetParent()->Layout();
    PumpFor(std::chrono::milliseconds(150));

    {
        AnsweredMessageBoxes dialogs;
        TypeInto(code, wxT("PL-ROSE"));  // five characters at most
        Key(WXK_TAB);
        // Only a code carried twice counts: "PL-RO" is the lavender's alone.
        EXPECT_EQ(0, dialogs.shown);
    }
    EXPECT_EQ(wxT("PL-RO"), code->GetValue());
    EXPECT_EQ(wxT("PL-RO"), Stored(m_plants, lavender).refCode);
    EXPECT_FALSE(CCore::GetInstance()->RefCodeWarningShown);

    // Another product's full code: refused, the focus comes back with the
    // code selected, and the views ignore clicks meanwhile.
    const int32_t fern = Product(m_plants, wxT("Boston Fern"));
    ASSERT_GE(CProductManager::GetInstance()->PutRefCode(m_plants, fern, wxT("PL-LA")), 0);
    wxString shown;
    shown = TypeAndLeaveAnsweringNotice(code, wxT("PL-LA"));
    EXPECT_EQ(wxT("Warning: \nReference code is currenty in use"), shown);
    EXPECT_EQ(code, wxWindow::FindFocus());
    long from = 0, to = 0;
    code->GetSelection(&from, &to);
    EXPECT_EQ(0, from);
    EXPECT_EQ(5, to);
    EXPECT_TRUE(CCore::GetInstance()->RefCodeWarningShown);
    // The views ignore clicks while the guard is up: the fern cannot be
    // chosen.
    {
        // Leaving the field for it raises the notice once more.
        AnsweredMessageBoxes dialogs;
        CProduct* fernThumbnail = Thumbnail(m_plants, fern);
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(wxPoint(fernThumbnail->GetSize().x / 2, 40));
        fernThumbnail->ProcessWindowEvent(press);
        PumpFor(std::chrono::milliseconds(300));
    }
    int32_t group = -1, selected = -1;
    ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(group, selected), 0);
    EXPECT_EQ(lavender, selected);

    // A free code lifts the guard; an empty one is free too.
    TypeInto(code, wxT("PL-L2"));
    Key(WXK_TAB);
    EXPECT_FALSE(CCore::GetInstance()->RefCodeWarningShown);
    TypeInto(code, wxEmptyString);
    Key(WXK_TAB);
    EXPECT_FALSE(CCore::GetInstance()->RefCodeWarningShown);
    EXPECT_TRUE(Stored(m_plants, lavender).refCode.empty());
}

TEST_F(FramePropertyEditsTest, OptionValuesAreAddedEditedMovedAndRemovedWithTheButtons) {
    const int32_t rose = Select(wxT("Red Rose"));  // Size: Small, Large; Pot: Plastic, Terracotta
    ShowPage(1);
    wxListBox* sizes = m_frame->m_pOption1ValuesList;
    wxListBox* pots = m_frame->m_pOption2ValuesList;
    ASSERT_EQ((std::vector<wxString>{wxT("Small"), wxT("Large")}), Entries(sizes));
    auto stored1 = [&] { return Entries(Stored(m_plants, rose).option1List); };
    auto stored2 = [&] { return Entries(Stored(m_plants, rose).option2List); };

    struct Row {
        const char* what;
        std::function<void()> gesture;  // with the dialog answered
        std::vector<wxString> shown;
    };
    const Row rows[] = {
        {"add three, one empty piece",
         [&] { wxTEST_DIALOG(Click(m_frame->m_pOption1AddBitmap), TypedEntry(wxT("Red|Green||Blue"))); },
         {wxT("Small"), wxT("Large"), wxT("Red"), wxT("Green"), wxT("Blue")}},
        {"a value held already, other case",
         [&] { wxTEST_DIALOG(Click(m_frame->m_pOption1AddBitmap), TypedEntry(wxT("red"))); },
         {wxT("Small"), wxT("Large"), wxT("Red"), wxT("Green"), wxT("Blue")}},
        {"cancelled", [&] { wxTEST_DIALOG(Click(m_frame->m_pOption1AddBitmap), TypedEntry(wxT("X"), wxID_CANCEL)); },
         {wxT("Small"), wxT("Large"), wxT("Red"), wxT("Green"), wxT("Blue")}},
        {"Small edited to Small|Medium",
         [&] { wxTEST_DIALOG(ClickEntry(sizes, 0, true), TypedEntry(wxT("Small|Medium"))); },
         {wxT("Small"), wxT("Large"), wxT("Red"), wxT("Green"), wxT("Blue"), wxT("Medium")}},
        {"Blue up", [&] { sizes->SetSelection(4); Click(m_frame->m_pOption1UpBitmap); },
         {wxT("Small"), wxT("Large"), wxT("Red"), wxT("Blue"), wxT("Green"), wxT("Medium")}},
        {"Medium down at the end: nothing", [&] { sizes->SetSelection(5); Click(m_frame->m_pOption1DownBitmap); },
         {wxT("Small"), wxT("Large"), wxT("Red"), wxT("Blue"), wxT("Green"), wxT("Medium")}},
        {"Large removed", [&] { sizes->SetSelection(1); Click(m_frame->m_pOption1RemoveBitmap); },
         {wxT("Small"), wxT("Red"), wxT("Blue"), wxT("Green"), wxT("Medium")}},
    };
    for (const Row& row : rows) {
        row.gesture();
        EXPECT_EQ(row.shown, Entries(sizes)) << row.what;
        EXPECT_EQ(row.shown, stored1()) << row.what;
    }

    // Option 2 drops trailing blanks when a value is edited.
    wxString offered;
    wxTEST_DIALOG(ClickEntry(pots, 1, true), TypedEntry(wxT("Clay  "), wxID_OK, &offered));
    EXPECT_EQ(wxT("Enter Value / Terracotta"), offered);
    EXPECT_EQ((std::vector<wxString>{wxT("Plastic"), wxT("Clay")}), stored2());

    // Without a label no value is taken; the label takes the focus.
    TypeInto(m_frame->m_pOption2NameText, wxEmptyString);
    Key(WXK_TAB);
    wxString shown;
    wxTEST_DIALOG(Click(m_frame->m_pOption2AddBitmap), AnsweredNotice(wxID_OK, &shown));
    EXPECT_EQ(wxT("Warning: \nPlease enter a label for Option 2."), shown);
    EXPECT_EQ(m_frame->m_pOption2NameText, wxWindow::FindFocus());
    EXPECT_EQ((std::vector<wxString>{wxT("Plastic"), wxT("Clay")}), stored2());
    Screenshot(wxT("property_edits_options"));

    // With no product shown the buttons are grey and do nothing (the hook
    // fails the test on any dialog).
    CCategoriesCollection::OnSelectCategory(m_frame->m_pCategoriesCollection, m_plants);
    PumpFor(std::chrono::milliseconds(150));
    ASSERT_FALSE(m_frame->m_bOptionControlsEnabled);
    AnsweredMessageBoxes dialogs;
    Click(m_frame->m_pOption1AddBitmap);
    EXPECT_EQ(0, dialogs.shown);
}

// An option value typed or pasted longer than the 25 characters a value
// keeps: the dialog counts what is left of the value at the caret, refuses the
// key that would pass the limit, keeps a paste as far as it fits, and says so
// at the field each time; the list and the product take what the field showed.
TEST_F(FramePropertyEditsTest, AnOptionValueTypedOrPastedTooLongIsCutWithAWord) {
    const int32_t rose = Select(wxT("Red Rose"));  // Size: Small, Large
    ShowPage(1);
    const wxString typed = wxT("Molido para moka italiana");
    const wxString pasted = wxString::FromUTF8("Molido para moka \xC2\xABitaliana\xC2\xBB");
    ASSERT_EQ(25u, typed.length());
    ForgetFieldNotices();
    ModalScript script;
    wxString emptyCount, fullCount, refused, afterRefused, nextCount, cutNotice, afterPaste, pastedCount;
    script.Then([&](wxDialog* shown) {
        auto* ask = dynamic_cast<ValueListEntryDialog*>(shown);
        ASSERT_NE(nullptr, ask);
        wxTextCtrl* field = ask->GetField();
        wxStaticText* count = ask->GetRemainingCount();
        const auto wait = std::chrono::seconds(30);
        PumpUntil([&] { return wxWindow::FindFocus() == field; }, wait);
        emptyCount = count->GetLabel();
        wxUIActionSimulator keys;
        keys.Text(typed.utf8_str());
        PumpUntil([&] { return field->GetValue() == typed && count->GetLabel() == wxT("0"); }, wait);
        fullCount = count->GetLabel();
        keys.Char('s');
        PumpUntil([&] { return !LastFieldNotice().empty(); }, wait);
        refused = LastFieldNotice();
        afterRefused = field->GetValue();
        ForgetFieldNotices();
        // The next value has its own 25 characters.
        keys.Text("|");
        PumpUntil([&] { return count->GetLabel() == wxT("25"); }, wait);
        nextCount = count->GetLabel();
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxTextDataObject(pasted));
        }
        keys.Char('v', wxMOD_CONTROL);
        PumpUntil([&] { return !LastFieldNotice().empty() && count->GetLabel() == wxT("0"); }, wait);
        cutNotice = LastFieldNotice();
        afterPaste = field->GetValue();
        pastedCount = count->GetLabel();
        test::Screenshot(ask, wxT("option_value_pasted_too_long"));
        ClickId(ask, wxID_OK);
    });
    Click(m_frame->m_pOption1AddBitmap);
    EXPECT_EQ(1, script.shown);
    EXPECT_EQ(wxT("25"), emptyCount);
    EXPECT_EQ(wxT("0"), fullCount);
    EXPECT_EQ(wxT("A value takes at most 25 characters."), refused);
    EXPECT_EQ(typed, afterRefused);
    EXPECT_EQ(wxT("25"), nextCount);
    EXPECT_EQ(wxT("A value takes at most 25 characters: the rest of the pasted text was left out."), cutNotice);
    EXPECT_EQ(typed + wxT("|") + pasted.Left(25), afterPaste);
    EXPECT_EQ(wxT("0"), pastedCount);
    const std::vector<wxString> kept{wxT("Small"), wxT("Large"), typed, pasted.Left(25)};
    EXPECT_EQ(kept, Entries(m_frame->m_pOption1ValuesList));
    EXPECT_EQ(kept, Entries(Stored(m_plants, rose).option1List));
}

TEST_F(FramePropertyEditsTest, QuantityModesAndRangesAreCorrectedOnLeaving) {
    const int32_t lavender = Select(wxT("Lavender"));
    ShowPage(1);
    auto stored = [&] { return Stored(m_plants, lavender); };

    // The radios: one click each, the model takes the mode.
    const std::pair<wxRadioButton*, int> modes[] = {{m_frame->m_pQuantityRangeRadio, QUANTITY_RANGE},
                                                    {m_frame->m_pBuyerChoosesRadio, QUANTITY_CHOOSE},
                                                    {m_frame->m_pDefaultQuantityRadio, QUANTITY_DEFAULT}};
    for (const auto& mode : modes) {
        Click(mode.first);
        EXPECT_TRUE(mode.first->GetValue());
        EXPECT_EQ(mode.second, stored().typeQuantity);
    }

    // A range from 2 to 3, then a start of 5: the start and the default
    // that followed it go back to 2; the end stays 3.
    TypeInto(m_frame->m_pQuantityFromText, wxT("2"));
    TypeInto(m_frame->m_pQuantityToText, wxT("3"));
    TypeInto(m_frame->m_pQuantityFromText, wxT("5"));
    Key(WXK_TAB);
    EXPECT_EQ(wxT("2"), m_frame->m_pQuantityFromText->GetValue());
    EXPECT_EQ(wxT("3"), m_frame->m_pQuantityToText->GetValue());
    EXPECT_EQ(2, stored().minRangeQuantity);
    EXPECT_EQ(3, stored().maxRangeQuantity);
    EXPECT_EQ(2, stored().defaultQuantity);
    EXPECT_EQ(wxT("2"), m_frame->m_pDefaultQuantityText->GetValue());

    // An end of 1 with the start at 1 goes back to the end stored before
    // (3), rather than to the least end, 2, which nobody typed.
    TypeInto(m_frame->m_pQuantityFromText, wxT("1"));
    TypeInto(m_frame->m_pQuantityToText, wxT("1"));
    Key(WXK_TAB);
    EXPECT_EQ(wxT("3"), m_frame->m_pQuantityToText->GetValue());
    EXPECT_EQ(wxT("1"), m_frame->m_pQuantityFromText->GetValue());
    EXPECT_EQ(3, stored().maxRangeQuantity);
    EXPECT_EQ(1, stored().minRangeQuantity);
    EXPECT_EQ(1, stored().defaultQuantity);

    // A default quantity of 0 or none becomes 1.
    for (const wxString& typed : {wxString(wxT("0")), wxString()}) {
        TypeInto(m_frame->m_pDefaultQuantityText, typed);
        Key(WXK_TAB);
        EXPECT_EQ(wxT("1"), m_frame->m_pDefaultQuantityText->GetValue()) << typed;
        EXPECT_EQ(1, stored().defaultQuantity) << typed;
    }

    // A product without a mode, and no product at all: no radio is on.
    auto noneChecked = [&] {
        return !m_frame->m_pDefaultQuantityRadio->GetValue() && !m_frame->m_pQuantityRangeRadio->GetValue() &&
               !m_frame->m_pBuyerChoosesRadio->GetValue();
    };
    ProductData odd = stored();
    odd.typeQuantity = 7;
    m_frame->SetProductProperties(odd, false, false);
    EXPECT_TRUE(noneChecked());
    CCategoriesCollection::OnSelectCategory(m_frame->m_pCategoriesCollection, m_plants);
    PumpFor(std::chrono::milliseconds(150));
    EXPECT_TRUE(noneChecked());
    Select(wxT("Lavender"));
    EXPECT_TRUE(m_frame->m_pDefaultQuantityRadio->GetValue());
}

// A range end typed past the other end (a start above the end or equal to
// it, an end below the start, one raised to 2 that still does not pass it)
// comes back, with the reason at the field, when the owner leaves it: the
// other end, which the owner typed too, never moves, the default quantity
// that followed the typed start goes back with it, and the product keeps the
// range it had.
TEST_F(FramePropertyEditsTest, ARangeEndTypedPastTheOtherEndIsPutBackWithItsNote) {
    const int32_t lavender = Select(wxT("Lavender"));
    ShowPage(1);
    CCustomTextCtrl* quantity = m_frame->m_pDefaultQuantityText;
    CCustomTextCtrl* from = m_frame->m_pQuantityFromText;
    CCustomTextCtrl* to = m_frame->m_pQuantityToText;
    TypeInto(from, wxT("3"));
    Key(WXK_TAB);
    TypeInto(to, wxT("8"));
    Key(WXK_TAB);
    auto stored = [&] { return Stored(m_plants, lavender); };
    ASSERT_EQ(3, stored().minRangeQuantity);
    ASSERT_EQ(8, stored().maxRangeQuantity);
    ASSERT_EQ(3, stored().defaultQuantity);

    const wxString startBelow =
        wxString::Format(_("%s. The earlier value is back"), _("The range must start below its end"));
    const wxString endAbove =
        wxString::Format(_("%s. The earlier value is back"), _("The range must end above its start"));
    const struct {
        const char* what;
        CCustomTextCtrl* field;
        const wchar_t* typed;
        const wxString& said;
    } cases[] = {
        {"a start above the end", from, L"12", startBelow},
        {"a start equal to the end", from, L"8", startBelow},
        {"an end below the start", to, L"2", endAbove},
        {"an end of 0", to, L"0", endAbove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetFieldNotices();
        TypeInto(c.field, c.typed);
        Key(WXK_TAB);
        EXPECT_EQ(wxT("3"), from->GetValue());
        EXPECT_EQ(wxT("8"), to->GetValue());
        EXPECT_EQ(wxT("3"), quantity->GetValue());
        EXPECT_EQ(3, stored().minRangeQuantity);
        EXPECT_EQ(8, stored().maxRangeQuantity);
        EXPECT_EQ(3, stored().defaultQuantity);
        EXPECT_EQ(c.said, ShownFieldNotice());
        EXPECT_EQ(c.field, LastFieldNoticeField());
        EXPECT_NE(c.field, wxWindow::FindFocus());
        if (c.field == to) Screenshot(wxT("property_edits_range_end_put_back"));
    }
    ShowPage(0);
}

TEST_F(FramePropertyEditsTest, FlagsTaxAndDefaultShippingFollowTheBoxes) {
    // The shop's default charges per product (the sample has none).
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    store.defaultShipProd = 100;
    store.defaultHandProd = 50;
    ProjectManager::GetInstance()->SetProject(store);
    const int32_t rose = Select(wxT("Red Rose"));  // featured
    ASSERT_TRUE(m_frame->m_pFeaturedCheck->GetValue());
    ASSERT_TRUE(Thumbnail(m_plants, rose)->GetStar());

    // Unticking the homepage box takes the thumbnail's star away.
    Click(m_frame->m_pFeaturedCheck);
    EXPECT_FALSE(Stored(m_plants, rose).flags & PRODUCT_FLAG_STAR);
    EXPECT_FALSE(Thumbnail(m_plants, rose)->GetStar());
    Click(m_frame->m_pPublishCheck);
    EXPECT_FALSE(Stored(m_plants, rose).flags & PRODUCT_FLAG_UPLOAD);
    EXPECT_FALSE(Thumbnail(m_plants, rose)->GetUpload());

    // The tax combo shows its whole name and hands it on.
    wxComboBox* tax = m_frame->m_pTaxCombo;
    ASSERT_EQ(wxT("Plants"), tax->GetStringSelection());
    {
        wxClientDC dc(tax);
        dc.SetFont(tax->GetFont());
        for (unsigned i = 0; i < tax->GetCount(); ++i)
            EXPECT_GT(tax->GetSize().x, dc.GetTextExtent(tax->GetString(i)).x + 20) << tax->GetString(i);
    }
    tax->SetSelection(0);
    wxCommandEvent chosen(wxEVT_COMBOBOX, ID_INTERFAZ_TAX_COMBO);
    chosen.SetEventObject(tax);
    chosen.SetInt(0);
    tax->ProcessWindowEvent(chosen);
    EXPECT_EQ(wxT("Merchandise"), Stored(m_plants, rose).tax);
    // Tab in the combo box goes on to the shipping with its text selected.
    tax->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    Key(WXK_TAB);
    EXPECT_EQ(m_frame->m_pShippingText, wxWindow::FindFocus());

    // "Apply default:" fills the shop's amounts and locks both fields;
    // unticking unlocks them and the products keep the amounts.
    ASSERT_TRUE(m_frame->m_pApplyDefaultCheck->GetValue());
    ASSERT_FALSE(m_frame->m_pShippingText->IsEnabled());
    Click(m_frame->m_pApplyDefaultCheck);
    ASSERT_TRUE(m_frame->m_pShippingText->IsEnabled());
    TypeInto(m_frame->m_pShippingText, wxT("9"));
    Key(WXK_TAB);
    EXPECT_EQ(900, Stored(m_plants, rose).shipping);
    Click(m_frame->m_pApplyDefaultCheck);
    EXPECT_EQ(InRegion(wxT("1.00")), m_frame->m_pShippingText->GetValue());
    EXPECT_EQ(InRegion(wxT("0.50")), m_frame->m_pHandlingText->GetValue());
    EXPECT_FALSE(m_frame->m_pShippingText->IsEnabled());
    EXPECT_FALSE(m_frame->m_pHandlingText->IsEnabled());
    EXPECT_TRUE(Stored(m_plants, rose).defaultShipping);
    EXPECT_EQ(100, Stored(m_plants, rose).shipping);
    EXPECT_EQ(50, Stored(m_plants, rose).handling);
    Screenshot(wxT("property_edits_default_shipping"));
    Click(m_frame->m_pApplyDefaultCheck);
    EXPECT_TRUE(m_frame->m_pShippingText->IsEnabled());
    EXPECT_TRUE(m_frame->m_pHandlingText->IsEnabled());
    EXPECT_EQ(InRegion(wxT("1.00")), m_frame->m_pShippingText->GetValue());
    EXPECT_FALSE(Stored(m_plants, rose).defaultShipping);
    EXPECT_EQ(100, Stored(m_plants, rose).shipping);
    EXPECT_EQ(50, Stored(m_plants, rose).handling);
}

TEST_F(FramePropertyEditsTest, SeveralSelectedProductsChangeTogetherOnceTheOwnerAgrees) {
    const int32_t rose = Select(wxT("Red Rose"));
    AddToSelection(wxT("Lavender"));
    const int32_t lavender = Product(m_plants, wxT("Lavender"));
    ASSERT_EQ(wxT("#.##"), m_frame->m_pRetailPriceText->GetValue());
    ASSERT_EQ(_("multiple products selected"), m_frame->m_pTitleText->GetValue());
    Screenshot(wxT("property_edits_several_products"));

    // Passing over a field that shows a placeholder writes nothing.
    m_frame->m_pRetailPriceText->SetFocus();
    PumpFor(std::chrono::milliseconds(100));
    Key(WXK_TAB);  // the hook fails the test on any question
    EXPECT_EQ(1999, Stored(m_plants, rose).price);
    EXPECT_EQ(650, Stored(m_plants, lavender).price);

    // The owner declines: neither product changes.
    wxString asked;
    wxTEST_DIALOG(Click(m_frame->m_pFeaturedCheck), AnsweredNotice(wxNO, &asked));
    EXPECT_TRUE(asked.Contains(_("These changes will be applied to all the selected products\nDo you agree?")))
        << asked;
    EXPECT_FALSE(m_frame->m_pFeaturedCheck->GetValue());
    EXPECT_TRUE(Stored(m_plants, rose).flags & PRODUCT_FLAG_STAR);
    EXPECT_FALSE(Stored(m_plants, lavender).flags & PRODUCT_FLAG_STAR);

    // The owner agrees: both change, and both thumbnails show it.
    wxTEST_DIALOG(Click(m_frame->m_pFeaturedCheck), AnsweredNotice(wxYES));
    EXPECT_TRUE(m_frame->m_pFeaturedCheck->GetValue());
    for (int32_t id : {rose, lavender}) {
        EXPECT_TRUE(Stored(m_plants, id).flags & PRODUCT_FLAG_STAR);
        EXPECT_TRUE(Thumbnail(m_plants, id)->GetStar());
    }
    // A typed price asks at each keystroke and reaches both; leaving the
    // field asks once more for its written-out form. No undo step is made
    // for several products.
    const int steps = UndoSteps();
    wxTEST_DIALOG(
        {
            TypeInto(m_frame->m_pRetailPriceText, wxT("8"));
            Key(WXK_TAB);
        },
        AnsweredNotice(wxYES), AnsweredNotice(wxYES));
    EXPECT_EQ(InRegion(wxT("8.00")), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(800, Stored(m_plants, rose).price);
    EXPECT_EQ(800, Stored(m_plants, lavender).price);
    EXPECT_EQ(steps, UndoSteps());
}

TEST_F(FramePropertyEditsTest, TypingIntoANewProductsTitleAndDescriptionReplacesWhatTheyStandFor) {
    // A blank product added from the menu shows "Title" and "Short
    // Description"; a click into either and typing must not keep them in
    // front of the typed text.
    ConfigVLO::GetInstance()->SetAddItemWarning(false);
    Select(wxT("Lavender"));
    const std::vector<int32_t> before = ProductsOf(m_plants);
    wxCommandEvent add(wxEVT_MENU, ID_MENU_ADD_PRODUCT);
    add.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(add);
    PumpFor(std::chrono::milliseconds(300));
    int32_t blank = -1;
    for (int32_t id : ProductsOf(m_plants))
        if (std::find(before.begin(), before.end(), id) == before.end()) blank = id;
    ASSERT_GE(blank, 0);
    CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_plants, blank, 0);
    PumpFor(std::chrono::milliseconds(200));
    // Empty fields: what they stand for is only their grey hint.
    ASSERT_EQ(wxString(), m_frame->m_pTitleText->GetRealValue());
    ASSERT_EQ(wxString(), m_frame->m_pShortDescriptionText->GetRealValue());

    struct Case {
        CCustomTextCtrl* field;
        const char* typed;
    };
    for (const Case& c : {Case{m_frame->m_pTitleText, "Hedge Shears"}, Case{m_frame->m_pShortDescriptionText, "Sharp"}}) {
        Click(c.field);
        wxUIActionSimulator keys;
        keys.Text(c.typed);
        PumpFor(std::chrono::milliseconds(200));
        Key(WXK_TAB);
        EXPECT_EQ(wxString::FromUTF8(c.typed), c.field->GetValue());
    }
    ProductData product;
    ASSERT_GE(CProductManager::GetInstance()->GetProduct(m_plants, blank, product), 0);
    EXPECT_EQ(wxT("Hedge Shears"), product.mainHeader);
    EXPECT_EQ(wxT("Sharp"), product.secondaryHeader);

    // A product whose title is set keeps the caret where the click put it.
    Select(wxT("Lavender"));
    Click(m_frame->m_pTitleText);
    long from = 0, to = 0;
    m_frame->m_pTitleText->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
}

TEST_F(FramePropertyEditsTest, ThePanelInGerman) {
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    PumpFor(std::chrono::milliseconds(100));
    Select(wxT("Red Rose"));
    EXPECT_EQ(_("Title:"), m_frame->m_pTitleLabel->GetLabel());
    ASSERT_NE(wxT("Title:"), m_frame->m_pTitleLabel->GetLabel());
    // The search field's grey placeholder follows the language too.
    wxString empty, placeholder;
    ASSERT_TRUE(m_frame->m_pSearchText->GetSpecialText(empty, placeholder));
    EXPECT_EQ(_("Type to search..."), placeholder);
    EXPECT_NE(wxT("Type to search..."), placeholder);
    Screenshot(wxT("property_edits_one_product_german"));
    ShowPage(1);
    PumpFor(std::chrono::milliseconds(200));
    // The quantity range's last field ends inside the panel.
    const wxRect panel = m_frame->m_pMoreOptionsWindow->GetScreenRect();
    for (wxWindow* field : {static_cast<wxWindow*>(m_frame->m_pQuantityFromText),
                            static_cast<wxWindow*>(m_frame->m_pQuantityToText)}) {
        const wxRect box = field->GetScreenRect();
        EXPECT_LE(box.GetRight(), panel.GetRight()) << box.x << "+" << box.width << " panel " << panel.x << "+" << panel.width;
        EXPECT_GT(box.width, 0);
    }
    Screenshot(wxT("property_edits_more_options_german"));
    ShowPage(0);
    AddToSelection(wxT("Lavender"));
    Screenshot(wxT("property_edits_several_products_german"));
    wxString shown;
    wxTEST_DIALOG(Click(m_frame->m_pFeaturedCheck), AnsweredNotice(wxNO, &shown));
    EXPECT_FALSE(shown.Contains(wxT("Do you agree?"))) << shown;
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}


// A product of an English-made shop stored as untaxed ("None") shows the
// untaxed entry in Spanish, under its Spanish name, and a category chosen
// from the list there reaches the product.
TEST_F(FramePropertyEditsTest, TheUntaxedCategoryOfAnEnglishShopShowsAndChangesInSpanish) {
    const int32_t rose = Select(wxT("Red Rose"));
    ASSERT_GE(CProductManager::GetInstance()->SetTaxToAllSelectedProducts(wxT("None")), 0);
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("Spanish")), 0);
    PumpFor(std::chrono::milliseconds(100));
    Select(wxT("Lavender"));
    Select(wxT("Red Rose"));
    wxComboBox* tax = m_frame->m_pTaxCombo;
    EXPECT_EQ((std::vector<wxString>{wxT("Merchandise"), wxT("Plants"), wxT("Ninguno")}), Entries(tax->GetStrings()));
    EXPECT_EQ(wxT("Ninguno"), tax->GetStringSelection());
    Screenshot(wxT("property_edits_untaxed_spanish"));

    // The owner opens the list and picks the entry above with the keys,
    // once the list is open.
    bool opened = false;
    auto dropped = [&opened](wxCommandEvent& event) {
        opened = true;
        event.Skip();
    };
    tax->Bind(wxEVT_COMBOBOX_DROPDOWN, dropped);
    MovePointerInto(tax, wxPoint(tax->GetClientSize().x - 10, tax->GetClientSize().y / 2));
    wxUIActionSimulator mouse;
    mouse.MouseClick();
    PumpUntil([&opened] { return opened; }, std::chrono::seconds(30));
    tax->Unbind(wxEVT_COMBOBOX_DROPDOWN, dropped);
    // The open list is the toolkit's menu, not a window of ours: the keys
    // are done once the entry is chosen.
    wxUIActionSimulator keys;
    keys.Char(WXK_UP);
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([tax] { return tax->GetStringSelection() == wxT("Plants"); }, std::chrono::seconds(30)));
    HandleTheFramesQueue();
    EXPECT_EQ(wxT("Plants"), tax->GetStringSelection());
    EXPECT_EQ(wxT("Plants"), Stored(m_plants, rose).tax);
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// The frame started under the regional settings given (LC_ALL), with no
// field notice remembered from before.
class FrameInRegionTest : public FramePropertyEditsTest {
protected:
    explicit FrameInRegionTest(const wxChar* region) : m_regionName(region) {}
    void SetUp() override {
        m_region.reset(new ScopedEnv(wxT("LC_ALL"), m_regionName));
        FramePropertyEditsTest::SetUp();
        ForgetFieldNotices();
    }
    void TearDown() override {
        FramePropertyEditsTest::TearDown();
        m_region.reset();
    }

    // Each amount field of the panel given 1234.50 as the owner types it,
    // then `typed` (no number the field keeps) and Tab: the field shows the
    // grouped amount again, the product keeps it, and the note `told` stands
    // at that field, over no other row's label or field (where it reads as
    // that row's): on the field's own row, reaching out over the list beside
    // the panel where the panel has no room for it.
    // `pages` is the last page of the panel whose fields are tried.
    void PutBackOfGroupedValuesTold(int32_t id, const wxString& typed, const wxString& told, int pages = 1) {
        using Read = std::function<int64_t(const ProductData&)>;
        const struct {
            const char* name;
            CCustomTextCtrl* field;
            int page;
            Read stored;
        } fields[] = {
            {"price", m_frame->m_pRetailPriceText, 0, [](const ProductData& p) { return p.price; }},
            {"discount", m_frame->m_pDiscountText, 0, [](const ProductData& p) { return p.discount; }},
            {"shipping", m_frame->m_pShippingText, 0, [](const ProductData& p) { return p.shipping; }},
            {"handling", m_frame->m_pHandlingText, 0, [](const ProductData& p) { return p.handling; }},
            {"weight", m_frame->m_pWeightText, 1, [](const ProductData& p) { return p.weight; }},
        };
        // The charges are the product's own, not the shop's default.
        if (m_frame->m_pApplyDefaultCheck->GetValue()) Click(m_frame->m_pApplyDefaultCheck);
        ASSERT_FALSE(m_frame->m_pApplyDefaultCheck->GetValue());
        const wxString grouped = AmountInRegion(wxT("1234.50"));
        for (const auto& c : fields) {
            if (c.page > pages) continue;
            SCOPED_TRACE(c.name);
            ShowPage(c.page);
            ASSERT_TRUE(c.field->IsEnabled());
            TypeInto(c.field, TypedInRegion(wxT("1234.5")));
            Key(WXK_TAB);
            ASSERT_EQ(grouped, c.field->GetValue());
            ASSERT_EQ(123450, c.stored(Stored(m_plants, id)));
            ForgetFieldNotices();
            TypeInto(c.field, typed);
            Key(WXK_TAB);
            EXPECT_EQ(grouped, c.field->GetValue());
            EXPECT_EQ(123450, c.stored(Stored(m_plants, id)));
            EXPECT_EQ(told, ShownFieldNotice());
            EXPECT_EQ(c.field, LastFieldNoticeField());
            EXPECT_EQ(std::vector<wxString>(), OtherRowsUnderTheNote(c.field, c.page == 0));
            const wxString region = m_regionName.BeforeFirst(wxT('.'));
            if (c.field == m_frame->m_pRetailPriceText) {
                wxString what = typed;  // one picture for each text typed
                what.Replace(wxT(","), wxT("_"));
                what.Replace(wxT("."), wxT("_"));
                Screenshot(wxT("property_edits_grouped_price_put_back_") + region + wxT("_") + what);
            }
            if (c.field == m_frame->m_pHandlingText)
                Screenshot(wxT("property_edits_handling_put_back_") + region + (typed.Contains(wxT(",")) ? wxT("_comma") : wxT("_stop")));
        }
        ShowPage(0);
    }

private:
    const wxString m_regionName;
    std::unique_ptr<ScopedEnv> m_region;
};

// The German interface on English regional settings: the decimal character
// is the full stop and the comma groups thousands. A comma is a thousands
// separator only before a group of three digits; "1,95" is no number, and
// the field takes back the price it held rather than store 195.00.
class FrameEnglishRegionTest : public FrameInRegionTest {
protected:
    FrameEnglishRegionTest() : FrameInRegionTest(wxT("en_US.UTF-8")) {}
};

TEST_F(FrameEnglishRegionTest, ACommaThatCannotGroupThousandsLeavesNoOtherPrice) {
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    PumpFor(std::chrono::milliseconds(100));
    const int32_t rose = Select(wxT("Red Rose"));
    ASSERT_EQ(1999, Stored(m_plants, rose).price);
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;  // once the field is left
        int64_t stored;
    } cases[] = {
        {L"1,95", L"19.99", 1999},       // the price it held comes back
        {L"1,950", L"1,950.00", 195000},  // a whole group: one thousand nine hundred fifty
        // A fourth digit of the group is refused: the "2,500" it leaves is
        // not the price typed, and the one there was stays.
        {L"2,5001", L"1,950.00", 195000},
        {L"3,4.5", L"1,950.00", 195000},  // a decimal after a short group is refused: "3,4" is left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.typed).utf8_str().data());
        TypeInto(m_frame->m_pRetailPriceText, c.typed);
        Key(WXK_TAB);
        // A price read wrongly would bring notices nobody answers: stop at once.
        ASSERT_EQ(wxString(c.shown), m_frame->m_pRetailPriceText->GetValue());
        ASSERT_EQ(c.stored, Stored(m_plants, rose).price);
    }
    Screenshot(wxT("property_edits_thousands_german_on_english"));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// A percentage over 100 typed as the discount was told by a message box once
// the field was left, and stayed in the product. It is told at the field, as
// every number put back is, and the discount the product had comes back; the
// same for "Apply as %" ticked over a discount above 100.00.
TEST_F(FramePropertyEditsTest, ADiscountOverAWholePercentIsPutBackAtTheField) {
    // Any message box is answered and counted: none is to come.
    AnsweredMessageBoxes boxes;
    const int32_t fern = Select(wxT("Boston Fern"));
    CCustomTextCtrl* discount = m_frame->m_pDiscountText;
    TypeInto(m_frame->m_pRetailPriceText, InRegion(wxT("500")));
    Key(WXK_TAB);
    Click(m_frame->m_pApplyAsPercentCheck);
    ASSERT_TRUE(Stored(m_plants, fern).applyAsPercent);
    TypeInto(discount, InRegion(wxT("12.5")));
    Key(WXK_TAB);
    ASSERT_EQ(1250, Stored(m_plants, fern).discount);
    const wxString note =
        wxString::Format(_("%s. The earlier value is back"), wxString::Format(_("The discount is greater than %s%%"), FormatPrice(10000)));
    for (const wchar_t* typed : {L"150", L"100.01", L"1000"}) {
        SCOPED_TRACE(wxString(typed).utf8_str().data());
        ForgetFieldNotices();
        TypeInto(discount, InRegion(typed));
        Key(WXK_TAB);
        EXPECT_EQ(1250, Stored(m_plants, fern).discount);
        EXPECT_TRUE(Stored(m_plants, fern).applyAsPercent);
        EXPECT_EQ(AmountInRegion(wxT("12.50")), discount->GetValue());
        EXPECT_EQ(note, LastFieldNotice());
        EXPECT_EQ(static_cast<const wxWindow*>(discount), LastFieldNoticeField());
        if (wxString(typed) == wxT("150")) Screenshot(wxT("property_edits_discount_put_back"));
    }
    // Leaving again with the discount back brings nothing more.
    ForgetFieldNotices();
    discount->SetFocus();
    EXPECT_TRUE(PumpUntil([discount] { return wxWindow::FindFocus() == discount; }, std::chrono::seconds(30)));
    Key(WXK_TAB);
    EXPECT_TRUE(LastFieldNotice().empty()) << LastFieldNotice();
    TypeInto(discount, InRegion(wxT("100")));
    Key(WXK_TAB);
    EXPECT_EQ(10000, Stored(m_plants, fern).discount);

    // An amount of 150.00 is a discount; ticking "Apply as %" over it would
    // make it 150 %: the tick is taken back at the box.
    Click(m_frame->m_pApplyAsPercentCheck);
    ASSERT_FALSE(Stored(m_plants, fern).applyAsPercent);
    TypeInto(discount, InRegion(wxT("150")));
    Key(WXK_TAB);
    ASSERT_EQ(15000, Stored(m_plants, fern).discount);
    ForgetFieldNotices();
    Click(m_frame->m_pApplyAsPercentCheck);
    EXPECT_TRUE(PumpUntil([] { return !LastFieldNotice().empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(note, LastFieldNotice());
    EXPECT_EQ(static_cast<const wxWindow*>(m_frame->m_pApplyAsPercentCheck), LastFieldNoticeField());
    EXPECT_FALSE(m_frame->m_pApplyAsPercentCheck->GetValue());
    EXPECT_FALSE(Stored(m_plants, fern).applyAsPercent);
    EXPECT_EQ(15000, Stored(m_plants, fern).discount);
    EXPECT_EQ(35000, Stored(m_plants, fern).yourPrice);
    Screenshot(wxT("property_edits_percent_tick_put_back"));
    EXPECT_EQ(0, boxes.shown) << "a message box told what belongs at the field";
}

// The description's length note below the detail view's editor showed only
// the top half of its letters at some heights of the window: the view kept
// its first height while the editor and the note followed the window's. The
// whole note is in sight, below the editor, in every language and at every
// height the frame takes.
TEST_F(FramePropertyEditsTest, TheDetailViewsLengthNoteIsWhole) {
    Select(wxT("Boston Fern"));
    wxCommandEvent command(wxEVT_MENU, ID_MENU_PRODUCT_DETAIL);
    command.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(command);
    CProductDetail* detail = m_frame->m_pProductDetail;
    ASSERT_NE(nullptr, detail);
    wxWindow* view = m_frame->m_pItemDetailWindow;
    const wxSize original = m_frame->GetSize();
    for (const wxString& language : {wxString(wxT("English")), wxString(wxT("German")), wxString(wxT("Spanish"))}) {
        ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(language), 0);
        for (int asked : {700, 760, 790, 820, 900, 1100}) {
            // A language with longer texts may give the frame a larger least height.
            const int height = std::max(asked, m_frame->GetMinSize().y);
            SCOPED_TRACE((language + wxString::Format(wxT(" at %d"), height)).utf8_str().data());
            m_frame->SetSize(wxSize(original.x, height));
            EXPECT_TRUE(PumpUntil([&] { return m_frame->GetSize().y == height; }, std::chrono::seconds(30)));
            HandleTheFramesQueue();
            wxStaticText* note = detail->GetLengthNote();
            ASSERT_TRUE(note->IsShownOnScreen());
            EXPECT_EQ(_("Maximum 15000 characters"), note->GetLabel());
            const wxRect box = note->GetScreenRect();
            EXPECT_GE(box.height, note->GetBestSize().y);
            EXPECT_GE(box.width, note->GetBestSize().x);
            const wxRect inView(detail->ClientToScreen(wxPoint(0, 0)), detail->GetClientSize());
            const wxRect inWindow(view->ClientToScreen(wxPoint(0, 0)), view->GetClientSize());
            EXPECT_TRUE(inView.Contains(box)) << "the note is cut by the view: note " << box.y << "+" << box.height
                                              << ", view ends at " << inView.GetBottom();
            EXPECT_TRUE(inWindow.Contains(box)) << "the note is out of sight";
            EXPECT_GE(box.y, detail->GetEditor()->GetWindow()->GetScreenRect().GetBottom());
            if (asked == 790) Screenshot(wxT("detail_length_note_") + language);
        }
    }
    m_frame->SetSize(original);
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// A sign typed in a price is refused with a word at the field; the digits
// typed right after it are refused too, so "-3" never becomes 3. The word
// is about the field being typed in: it goes once the owner leaves it, by
// Tab or by a click elsewhere.
TEST_F(FramePropertyEditsTest, AMinusIsRefusedWithAWordAndNotLeftOut) {
    const int32_t rose = Select(wxT("Red Rose"));
    ASSERT_EQ(1999, Stored(m_plants, rose).price);
    CCustomTextCtrl* price = m_frame->m_pRetailPriceText;
    const struct {
        const char* leave;
        wxWindow* next;
    } cases[] = {
        {"Tab", m_frame->m_pDiscountText},
        {"a click in the title", m_frame->m_pTitleText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leave);
        ForgetFieldNotices();
        TypeInto(price, wxT("-3"));
        EXPECT_EQ(wxT("Prices cannot be negative"), ShownFieldNotice());
        EXPECT_EQ(price, LastFieldNoticeField());
        if (c.next == m_frame->m_pDiscountText) {
            Screenshot(wxT("property_edits_minus_refused"));
            Key(WXK_TAB);
        } else {
            Click(c.next);
        }
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == c.next; }, std::chrono::seconds(30)));
        PumpUntil([&] { return ShownFieldNotice().empty(); }, std::chrono::seconds(30));
        EXPECT_EQ(wxString(), ShownFieldNotice());
        EXPECT_EQ(FormatPrice(1999), price->GetValue());
        EXPECT_EQ(1999, Stored(m_plants, rose).price);
    }
    Screenshot(wxT("property_edits_minus_refused_then_left"));
}

// Regional settings without a thousands separator (C.UTF-8): the comma of a
// German or Spanish interface is the decimal point; with the English one it
// is refused with a word, and the digits after it are not appended (which
// made 1,95 a price of 195.00 and a discount of 2,5 one of 25.00).
class FrameNoThousandsRegionTest : public FrameInRegionTest {
protected:
    FrameNoThousandsRegionTest() : FrameInRegionTest(wxT("C.UTF-8")) {}
};

TEST_F(FrameNoThousandsRegionTest, ACommaIsTheDecimalPointOfACommaLanguage) {
    const int32_t rose = Select(wxT("Red Rose"));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    PumpFor(std::chrono::milliseconds(100));
    TypeInto(m_frame->m_pRetailPriceText, wxT("19,95"));
    Key(WXK_TAB);
    EXPECT_EQ(wxT("19.95"), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(1995, Stored(m_plants, rose).price);
    TypeInto(m_frame->m_pDiscountText, wxT("2,5"));
    Key(WXK_TAB);
    EXPECT_EQ(250, Stored(m_plants, rose).discount);  // two and a half, not 25
    Screenshot(wxT("property_edits_comma_german_on_c"));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
    PumpFor(std::chrono::milliseconds(100));

    TypeInto(m_frame->m_pRetailPriceText, wxT("1,95"));
    EXPECT_EQ(wxT("1"), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(wxT("Use . for decimals"), ShownFieldNotice());
    Screenshot(wxT("property_edits_comma_english_on_c"));
    // The "1" left of "1,95" is no price the owner typed: the one before it stays.
    Key(WXK_TAB);
    EXPECT_EQ(wxT("19.95"), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(1995, Stored(m_plants, rose).price);
}

// A field left while the keys typed after a refused one are held back keeps
// the number it had before that typing, put back with the reason at the
// field: what it shows then ("1" of "1,95", "7" of "7,5") is not the number
// typed, and no product ever holds it, not even while the keys are held.
TEST_F(FrameNoThousandsRegionTest, AFieldLeftWhileItsKeysAreHeldKeepsTheNumberItHad) {
    const int32_t rose = Select(wxT("Red Rose"));
    ShowPage(1);
    Click(m_frame->m_pDefaultQuantityRadio);
    HandleTheFramesQueue();
    ShowPage(0);
    const ProductData before = Stored(m_plants, rose);
    using Read = std::function<int64_t(const ProductData&)>;
    const Read price = [](const ProductData& p) { return p.price; };
    const Read discount = [](const ProductData& p) { return p.discount; };
    const Read weight = [](const ProductData& p) { return p.weight; };
    const Read quantity = [](const ProductData& p) { return int64_t(p.defaultQuantity); };
    const struct {
        CCustomTextCtrl* field;
        int page;
        const wchar_t* typed;
        const wchar_t* held;  // what the field shows while the keys are held
        const wchar_t* notice;
        Read stored;
    } cases[] = {
        {m_frame->m_pRetailPriceText, 0, L"1,95", L"1", L"Use . for decimals", price},
        {m_frame->m_pRetailPriceText, 0, L"7,5", L"7", L"Use . for decimals", price},
        {m_frame->m_pRetailPriceText, 0, L"2.999", L"2.99", L"At most two decimals", price},
        {m_frame->m_pDiscountText, 0, L"3,5", L"3", L"Use . for decimals", discount},
        {m_frame->m_pWeightText, 1, L"1,25", L"1", L"Use . for decimals", weight},
        {m_frame->m_pDefaultQuantityText, 1, L"7,5", L"7", L"Whole numbers only", quantity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.typed).utf8_str().data());
        ShowPage(c.page);
        const wxString earlier = c.field->GetValue();
        const int64_t kept = c.stored(Stored(m_plants, rose));
        ForgetFieldNotices();
        TypeInto(c.field, c.typed);
        EXPECT_EQ(wxString(c.held), c.field->GetValue());
        EXPECT_EQ(wxString(c.notice), ShownFieldNotice());
        EXPECT_EQ(kept, c.stored(Stored(m_plants, rose))) << "stored while the keys were held";
        Key(WXK_TAB);
        EXPECT_EQ(earlier, c.field->GetValue());
        EXPECT_EQ(kept, c.stored(Stored(m_plants, rose)));
        EXPECT_EQ(wxString(c.notice) + wxT(". The earlier value is back"), LastFieldNotice());
        EXPECT_EQ(c.field, LastFieldNoticeField());
        if (c.field == m_frame->m_pWeightText) Screenshot(wxT("property_edits_held_keys_put_back_on_c"));
    }
    EXPECT_EQ(before.price, Stored(m_plants, rose).price);
    EXPECT_EQ(before.weight, Stored(m_plants, rose).weight);
    EXPECT_EQ(before.defaultQuantity, Stored(m_plants, rose).defaultQuantity);
}

// Spanish regional settings (es_ES), the interface switched to Spanish while
// the program runs: a product added then shows its weight as every other
// amount, with the regional decimal comma ("0.00" stood among "0,00"), and
// keeps that form once the field is left.
class FrameSpanishRegionTest : public FrameInRegionTest {
protected:
    FrameSpanishRegionTest() : FrameInRegionTest(wxT("es_ES.UTF-8")) {}
};

TEST_F(FrameSpanishRegionTest, ANewProductsWeightIsWrittenAsEveryOtherAmount) {
    Select(wxT("Lavender"));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("Spanish")), 0);
    PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
              std::chrono::seconds(30));
    wxTEST_DIALOG(ClickToolAt(m_frame->m_pSearchToolBar, 0), AnsweredWarning(wxYES).Optional());
    int32_t group = -1, product = -1;
    ASSERT_GE(CProductManager::GetInstance()->GetTheSelectedProduct(group, product), 0);
    ASSERT_NE(Product(m_plants, wxT("Lavender")), product) << "no product was added";
    EXPECT_EQ(wxT("0,00"), m_frame->m_pShippingText->GetValue());
    ShowPage(1);
    CCustomTextCtrl* weight = m_frame->m_pWeightText;
    EXPECT_EQ(wxT("0,00"), weight->GetValue());
    TypeInto(weight, wxT("1,5"));
    Key(WXK_TAB);
    EXPECT_EQ(wxT("1,50"), weight->GetValue());
    EXPECT_EQ(150, Stored(group, product).weight);
    Screenshot(wxT("property_edits_new_product_weight_spanish"));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// Under German regional settings a whole-number field refuses the comma at
// the key, with a word: "7,5" is never shown while 7 is stored.
class FrameGermanRegionTest : public FrameInRegionTest {
protected:
    FrameGermanRegionTest() : FrameInRegionTest(wxT("de_DE.UTF-8")) {}
};

TEST_F(FrameGermanRegionTest, AWholeNumberFieldRefusesTheDecimalCharacter) {
    const int32_t lavender = Select(wxT("Lavender"));
    ShowPage(1);
    Click(m_frame->m_pDefaultQuantityRadio);
    TypeInto(m_frame->m_pDefaultQuantityText, wxT("7"));
    Key(WXK_TAB);
    EXPECT_EQ(7, Stored(m_plants, lavender).defaultQuantity);
    TypeInto(m_frame->m_pDefaultQuantityText, wxT("8,5"));
    EXPECT_EQ(wxT("8"), m_frame->m_pDefaultQuantityText->GetValue());
    EXPECT_EQ(wxT("Whole numbers only"), ShownFieldNotice());
    Screenshot(wxT("property_edits_whole_number_german_region"));
    // The 8 of "8,5" is not the quantity typed: the one before it stays.
    Key(WXK_TAB);
    EXPECT_EQ(7, Stored(m_plants, lavender).defaultQuantity);
    Select(wxT("Red Rose"));
    Select(wxT("Lavender"));
    ShowPage(1);
    EXPECT_EQ(wxT("7"), m_frame->m_pDefaultQuantityText->GetValue());
    // A thousands group is taken: 1.234 is one thousand two hundred and thirty-four.
    TypeInto(m_frame->m_pDefaultQuantityText, wxT("1.234"));
    Key(WXK_TAB);
    EXPECT_EQ(1234, Stored(m_plants, lavender).defaultQuantity);
}

// Under German settings the price showed "1.234,50" and the weight beside it
// "1234,50". Every number of the panel is grouped as prices are, when it is
// shown, when it is left and when "Apply default:" writes the shop's charges;
// each is read back in either form, and the file keeps its own form.
TEST_F(FrameGermanRegionTest, WeightsAndChargesGroupTheirThousandsAsPricesDo) {
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    store.defaultShipProd = 123450;
    store.defaultHandProd = 250000;
    ProjectManager::GetInstance()->SetProject(store);
    const int32_t rose = Select(wxT("Red Rose"));
    ShowPage(1);
    CCustomTextCtrl* weight = m_frame->m_pWeightText;
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
        int64_t stored;
    } cases[] = {
        {L"1234,5", L"1.234,50", 123450},
        {L"1.234,5", L"1.234,50", 123450},
        {L"123456", L"123.456,00", 12345600},
        {L"999,99", L"999,99", 99999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.typed).utf8_str().data());
        TypeInto(weight, c.typed);
        Key(WXK_TAB);
        EXPECT_EQ(wxString(c.shown), weight->GetValue());
        EXPECT_EQ(c.stored, Stored(m_plants, rose).weight);
    }
    // Shown again as the product is shown.
    TypeInto(weight, wxT("1234,5"));
    Key(WXK_TAB);
    Select(wxT("Lavender"));
    Select(wxT("Red Rose"));
    ShowPage(1);
    EXPECT_EQ(wxT("1.234,50"), weight->GetValue());
    ShowPage(0);
    TypeInto(m_frame->m_pRetailPriceText, wxT("1234,5"));
    Key(WXK_TAB);
    EXPECT_EQ(wxT("1.234,50"), m_frame->m_pRetailPriceText->GetValue());
    // The shop's charges as "Apply default:" writes them.
    if (m_frame->m_pApplyDefaultCheck->GetValue()) Click(m_frame->m_pApplyDefaultCheck);
    Click(m_frame->m_pApplyDefaultCheck);
    EXPECT_EQ(wxT("1.234,50"), m_frame->m_pShippingText->GetValue());
    EXPECT_EQ(wxT("2.500,00"), m_frame->m_pHandlingText->GetValue());
    EXPECT_EQ(123450, Stored(m_plants, rose).shipping);
    Screenshot(wxT("property_edits_grouped_charges_german_region"));
    ShowPage(1);
    Screenshot(wxT("property_edits_grouped_weight_german_region"));
    // The file keeps the weight in its own form, whatever the window shows.
    wxToolBar* bar = m_frame->GetToolBar();
    ClickToolAt(bar, bar->GetToolPos(ID_TOOL_SAVE_SHOP));
    wxFFile products(m_shopDir.File(wxT("Garden Shop_files/products.xml")));
    wxString text;
    ASSERT_TRUE(products.ReadAll(&text));
    EXPECT_TRUE(text.Contains(wxT("<weight>") + projectxml::MoneyText(123450) + wxT("</weight>")));
    EXPECT_FALSE(text.Contains(wxT("1.234,50")));
}

// Under German regional settings a space groups nothing in an amount: it is
// refused for what it is, not as a wrong decimal character.
TEST_F(FrameGermanRegionTest, ASpaceInAnAmountIsRefusedForWhatItIs) {
    const int32_t rose = Select(wxT("Red Rose"));
    TypeInto(m_frame->m_pRetailPriceText, wxT("1 234"));
    EXPECT_EQ(wxT("1"), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(wxT("Spaces cannot be typed in this number"), ShownFieldNotice());
    Key(WXK_TAB);
    EXPECT_EQ(1999, Stored(m_plants, rose).price);
    EXPECT_EQ(wxT("19,99"), m_frame->m_pRetailPriceText->GetValue());
}

// With the German interface too: "1,234.5" shows "1,23" while its other keys
// are held ("Höchstens zwei Dezimalstellen"); Tab keeps the price there was,
// never 1,23.
TEST_F(FrameGermanRegionTest, APriceCutShortByARefusedKeyIsNeverStored) {
    const int32_t rose = Select(wxT("Red Rose"));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
                          std::chrono::seconds(30)));
    TypeInto(m_frame->m_pRetailPriceText, wxT("1,234.5"));
    EXPECT_EQ(wxT("1,23"), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(wxT("Höchstens zwei Dezimalstellen"), ShownFieldNotice());
    EXPECT_EQ(1999, Stored(m_plants, rose).price);
    Key(WXK_TAB);
    EXPECT_EQ(wxT("19,99"), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(1999, Stored(m_plants, rose).price);
    EXPECT_EQ(wxT("Höchstens zwei Dezimalstellen. Der vorige Wert ist wieder da"), ShownFieldNotice());
    EXPECT_EQ(std::vector<wxString>(), CoveredByTheNote());
    Screenshot(wxT("property_edits_cut_short_price_german_region"));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// A note about a field of the More Options page goes when Ctrl+Q turns the
// panel to Basic Info: left up, it lay beside the price shown there, as if
// the price had been put back.
TEST_F(FramePropertyEditsTest, ANoteGoesWithThePageOfItsField) {
    Select(wxT("Lavender"));
    TypeInto(m_frame->m_pTitleText, wxT("Lavender"));
    Press('w', wxMOD_CONTROL);
    HandleTheFramesQueue();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_frame->m_pWeightText; }, std::chrono::seconds(30)));
    Press('z');
    Press('z');
    Key(WXK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return FieldNoticeWindow() != nullptr; }, std::chrono::seconds(30)));
    ASSERT_EQ(m_frame->m_pWeightText, LastFieldNoticeField());
    Press('q', wxMOD_CONTROL);
    HandleTheFramesQueue();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->m_pRetailPriceText->IsShownOnScreen() &&
                                       m_frame->m_pPropertiesNotebook->GetSelection() == 0; },
                          std::chrono::seconds(30)));
    // Once the page has turned and the window is idle; the note's own few
    // seconds are far from over.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(nullptr, FieldNoticeWindow()) << ShownFieldNotice();
    Screenshot(wxT("property_edits_note_gone_with_its_page"));
}

// "Apply as %" with 250 typed as the discount: the card and "Your Price"
// showed a price below nothing while it was typed, Enter left it in the
// field, and the note came only when another card was clicked, over that
// product's panel, saying "100.00%" beside fields that write "8,95". Enter
// puts it back at the field with the note, the products never hold it, the
// note's number is written as the fields write numbers, and a note goes when
// other products are shown.
TEST_F(FrameGermanRegionTest, EnterPutsADiscountOverAWholePercentBackAtItsProduct) {
    AnsweredMessageBoxes boxes;
    const int32_t fern = Select(wxT("Boston Fern"));
    const int32_t rose = Product(m_plants, wxT("Red Rose"));
    CCustomTextCtrl* discount = m_frame->m_pDiscountText;
    TypeInto(m_frame->m_pRetailPriceText, wxT("500"));
    Key(WXK_TAB);
    Click(m_frame->m_pApplyAsPercentCheck);
    ASSERT_TRUE(Stored(m_plants, fern).applyAsPercent);
    TypeInto(discount, wxT("12,5"));
    Key(WXK_TAB);
    ASSERT_EQ(1250, Stored(m_plants, fern).discount);
    const ProductData before = Stored(m_plants, fern);
    const wxString yours = m_frame->m_pYourPriceText->GetValue();
    const wxString cardYours = Thumbnail(m_plants, fern)->GetSecondPriceDisplayText();

    ForgetFieldNotices();
    TypeInto(discount, wxT("250"));
    EXPECT_EQ(wxT("250"), discount->GetValue());
    EXPECT_EQ(before.discount, Stored(m_plants, fern).discount);
    EXPECT_EQ(before.yourPrice, Stored(m_plants, fern).yourPrice);
    EXPECT_EQ(yours, m_frame->m_pYourPriceText->GetValue());
    EXPECT_EQ(cardYours, Thumbnail(m_plants, fern)->GetSecondPriceDisplayText());
    Key(WXK_RETURN);
    EXPECT_EQ(wxT("12,50"), discount->GetValue());
    EXPECT_EQ(before.discount, Stored(m_plants, fern).discount);
    EXPECT_EQ(discount, wxWindow::FindFocus());
    EXPECT_EQ(wxT("The discount is greater than 100,00%. The earlier value is back"), ShownFieldNotice());
    EXPECT_EQ(static_cast<const wxWindow*>(discount), LastFieldNoticeField());
    Screenshot(wxT("property_edits_discount_put_back_by_enter_german"));

    // Another card clicked: the note was about the fern.
    auto clickCard = [&](int32_t product) {
        CProduct* card = Thumbnail(m_plants, product);
        ASSERT_NE(nullptr, card);
        m_frame->m_pCategoriesCollection->ScrollProductIntoView(m_plants, product);
        EventsSeen released(card, wxEVT_LEFT_UP);
        MovePointerInto(card, wxPoint(70, 40));
        wxUIActionSimulator().MouseClick();
        ASSERT_TRUE(PumpUntil(
            [&] {
                int32_t group = -1, selected = -1;
                CProductManager::GetInstance()->GetTheSelectedProduct(group, selected);
                return released.count > 0 && selected == product;
            },
            std::chrono::seconds(30)));
        HandleTheFramesQueue();
        wxTheApp->ProcessIdle();
    };
    clickCard(rose);
    EXPECT_EQ(nullptr, FieldNoticeWindow()) << ShownFieldNotice();
    clickCard(fern);
    EXPECT_EQ(nullptr, FieldNoticeWindow()) << ShownFieldNotice();

    // Typed and left for another card without Enter: the fern keeps its
    // discount, and no note stands over the rose's panel.
    TypeInto(discount, wxT("250"));
    clickCard(rose);
    EXPECT_EQ(nullptr, FieldNoticeWindow()) << ShownFieldNotice();
    EXPECT_EQ(before.discount, Stored(m_plants, fern).discount);
    EXPECT_EQ(before.yourPrice, Stored(m_plants, fern).yourPrice);
    EXPECT_LE(0, Stored(m_plants, rose).yourPrice);
    Screenshot(wxT("property_edits_no_discount_note_over_another_product"));
    EXPECT_EQ(0, boxes.shown) << "a message box told what belongs at the field";
}

// Enter in a number field of the panel ends the entry as leaving it does:
// a text that is no number ("1.234.5" groups no thousands at its end under
// German settings) brings the earlier value back with its note, and so does
// a range end at its start; a start below 1 is corrected with its note, the
// focus staying.
TEST_F(FrameGermanRegionTest, EnterInANumberFieldOfThePanelEndsTheEntryAsLeavingIt) {
    const int32_t lavender = Select(wxT("Lavender"));
    ShowPage(1);
    Click(m_frame->m_pQuantityRangeRadio);
    ShowPage(0);
    const struct {
        const char* what;
        int page;
        CCustomTextCtrl* field;
        const wchar_t* typed;
        const wchar_t* shown;  // empty: what the field showed before
    } cases[] = {
        {"price", 0, m_frame->m_pRetailPriceText, L"1.234.5", L""},
        {"discount", 0, m_frame->m_pDiscountText, L"1.95", L""},
        {"weight", 1, m_frame->m_pWeightText, L"1.234.5", L""},
        {"range start", 1, m_frame->m_pQuantityFromText, L"0", L"1"},
        {"range end", 1, m_frame->m_pQuantityToText, L"1", L""},
    };
    const int32_t endBefore = Stored(m_plants, lavender).maxRangeQuantity;
    ASSERT_GT(endBefore, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowPage(c.page);
        const wxString earlier = c.field->GetValue();
        const ProductData stored = Stored(m_plants, lavender);
        ForgetFieldNotices();
        TypeInto(c.field, c.typed);
        Key(WXK_RETURN);
        EXPECT_EQ(wxString(c.shown).empty() ? earlier : wxString(c.shown), c.field->GetValue());
        EXPECT_EQ(static_cast<const wxWindow*>(c.field), LastFieldNoticeField()) << LastFieldNotice();
        EXPECT_FALSE(LastFieldNotice().empty());
        EXPECT_EQ(c.field, wxWindow::FindFocus());
        if (wxString(c.shown).empty()) {
            EXPECT_EQ(stored.price, Stored(m_plants, lavender).price);
            EXPECT_EQ(stored.discount, Stored(m_plants, lavender).discount);
            EXPECT_EQ(stored.weight, Stored(m_plants, lavender).weight);
        }
        if (c.field == m_frame->m_pWeightText) Screenshot(wxT("property_edits_weight_put_back_by_enter_german"));
        Key(WXK_TAB);
    }
    EXPECT_EQ(1, Stored(m_plants, lavender).minRangeQuantity);
    EXPECT_EQ(endBefore, Stored(m_plants, lavender).maxRangeQuantity);
    ShowPage(0);
}

// A menu key that ends a price's typing with the earlier price put back
// ("1.95" under German settings, where the full stop groups thousands) tells
// it at the price of the product it was typed for, and the command waits:
// run at once, Add Product showed the new product in the panel and the note
// beside its price (or opened its notice, which took the note away). The
// next Ctrl+I adds the product.
TEST_F(FrameGermanRegionTest, AMenuKeyAfterAPutBackPriceTellsItBeforeItsCommand) {
    ConfigVLO::GetInstance()->SetAddItemWarning(false);
    const int32_t rose = Select(wxT("Red Rose"));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
                          std::chrono::seconds(30)));
    const std::vector<int32_t> before = ProductsOf(m_plants);
    TypeInto(m_frame->m_pRetailPriceText, wxT("1.95"));
    Press('i', wxMOD_CONTROL);
    HandleTheFramesQueue();
    const wxString told = wxT("Ein Punkt trennt Tausender: Es folgen drei Ziffern. Der vorige Wert ist wieder da");
    EXPECT_TRUE(PumpUntil([&] { return ShownFieldNotice() == told; }, std::chrono::seconds(30))) << ShownFieldNotice();
    EXPECT_EQ(m_frame->m_pRetailPriceText, LastFieldNoticeField());
    EXPECT_EQ(before, ProductsOf(m_plants)) << "the command ran before the put-back was seen";
    int32_t group = -1, product = -1;
    CProductManager::GetInstance()->GetTheSelectedProduct(group, product);
    EXPECT_EQ(rose, product);
    EXPECT_EQ(wxT("19,99"), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(1999, Stored(m_plants, rose).price);
    EXPECT_EQ(m_frame->m_pRetailPriceText, wxWindow::FindFocus());
    Screenshot(wxT("property_edits_put_back_before_add_product"));
    Press('i', wxMOD_CONTROL);
    HandleTheFramesQueue();
    EXPECT_TRUE(PumpUntil([&] { return ProductsOf(m_plants).size() == before.size() + 1; }, std::chrono::seconds(30)))
        << "the second Ctrl+I added no product";
    EXPECT_EQ(1999, Stored(m_plants, rose).price);
    for (int undo = 0; undo < 4 && ProductsOf(m_plants).size() > before.size(); ++undo) {
        CUndoRedoManager::GetInstance()->Undo();
        HandleTheFramesQueue();
    }
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// A number put back from a value of a thousand or more came back without its
// note: the field put "1234,50" back, the panel then wrote it out as
// "1.234,50", and that change of text took the note away (from 8,95 the note
// stayed). Every number field of the panel that puts a value back tells it at
// the field, whatever the earlier value looks like; the value stays.
TEST_F(FrameGermanRegionTest, APutBackOfAGroupedValueIsToldAtItsField) {
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
                          std::chrono::seconds(30)));
    const int32_t fern = Select(wxT("Boston Fern"));  // its discount is an amount
    PutBackOfGroupedValuesTold(fern, wxT("1,234.5"),
                               wxT("Höchstens zwei Dezimalstellen. Der vorige Wert ist wieder da"));
    // The longest of them, on four lines at the panel's width.
    PutBackOfGroupedValuesTold(fern, wxT("7.5"),
                               wxT("Ein Punkt trennt Tausender: Es folgen drei Ziffern. Der vorige Wert ist wieder da"));
    // Two lines beside the field, taller than its row: in the first row of
    // a box it stood over the box's heading.
    PutBackOfGroupedValuesTold(fern, wxT("12,3,4"), wxT("Nur ein Dezimaltrennzeichen. Der vorige Wert ist wieder da"));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

TEST_F(FrameEnglishRegionTest, APutBackOfAGroupedValueIsToldAtItsField) {
    const int32_t fern = Select(wxT("Boston Fern"));
    PutBackOfGroupedValuesTold(fern, wxT("7,5"),
                               wxT("A comma separates thousands: three digits follow it. The earlier value is back"));
    // On one line over its own label: it stood half a row higher, over the
    // heading of the price's box.
    PutBackOfGroupedValuesTold(fern, wxT("1.2.3"), wxT("Only one decimal separator. The earlier value is back"), 0);
}

// The window writes money as the regional settings do: the whole part
// grouped, the currency where they put it, the same on the card and in the
// detail view ("€1234,50" under German settings read as no amount of
// theirs).
void ExpectPricesShown(CProduct* card, CProductDetail* detail, const wxString& price, const wxString& yours) {
    ASSERT_NE(nullptr, card);
    ASSERT_NE(nullptr, detail);
    EXPECT_EQ(price, card->GetPriceDisplayText());
    EXPECT_EQ(yours, card->GetSecondPriceDisplayText());
    EXPECT_EQ(price, detail->GetPriceLabel()->GetLabel());
    EXPECT_EQ(yours, detail->GetYourPriceLabel()->GetLabel());
}

TEST_F(FrameGermanRegionTest, PricesAreShownAsTheRegionWritesMoney) {
    const int32_t fern = Select(wxT("Boston Fern"));
    VisitDetail();  // built, it follows the edits
    TypeInto(m_frame->m_pRetailPriceText, wxT("5678,9"));
    Key(WXK_TAB);
    TypeInto(m_frame->m_pDiscountText, wxT("100"));
    Key(WXK_TAB);
    ASSERT_EQ(567890, Stored(m_plants, fern).price);
    ASSERT_EQ(557890, Stored(m_plants, fern).yourPrice);
    ExpectPricesShown(Thumbnail(m_plants, fern), m_frame->ProductDetail(), wxT("5.678,90\u00A0$"),
                      wxT("5.578,90\u00A0$"));
    Screenshot(wxT("property_edits_prices_german_region"));
}

TEST_F(FrameEnglishRegionTest, PricesAreShownAsTheRegionWritesMoney) {
    const int32_t fern = Select(wxT("Boston Fern"));
    VisitDetail();  // built, it follows the edits
    TypeInto(m_frame->m_pRetailPriceText, wxT("5678.9"));
    Key(WXK_TAB);
    TypeInto(m_frame->m_pDiscountText, wxT("100"));
    Key(WXK_TAB);
    ASSERT_EQ(567890, Stored(m_plants, fern).price);
    ExpectPricesShown(Thumbnail(m_plants, fern), m_frame->ProductDetail(), wxT("$5,678.90"), wxT("$5,578.90"));
}

// While the price holds a text that leaving would put back ("1.95" and
// "12.50" group no thousands under German settings), "Your Price" shows the
// price the product has, never the one of a shorter text typed on the way
// (1,00 and 12,00); the price's note then stands beside the price, over
// nothing the owner works in (not the Discount field Tab went to, not the
// product list), and goes when the negative-price box opens.
TEST_F(FrameGermanRegionTest, YourPriceAndThePricesNoteWhileAPutBackIsPending) {
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
              std::chrono::seconds(30));
    const int32_t rose = Select(wxT("Boston Fern"));  // its discount is an amount
    const ProductData before = Stored(m_plants, rose);
    const wxString yours = m_frame->m_pYourPriceText->GetValue();
    ASSERT_EQ(ShownMoney(before.yourPrice, wxEmptyString), yours);
    CCustomTextCtrl* price = m_frame->m_pRetailPriceText;
    for (const wchar_t* typed : {L"1.95", L"12.50"}) {
        SCOPED_TRACE(wxString(typed).utf8_str().data());
        ForgetFieldNotices();
        TypeInto(price, typed);
        EXPECT_EQ(wxString(typed), price->GetValue());
        EXPECT_EQ(yours, m_frame->m_pYourPriceText->GetValue());
        EXPECT_EQ(before.price, Stored(m_plants, rose).price);
        EXPECT_EQ(before.yourPrice, Stored(m_plants, rose).yourPrice);
        Key(WXK_TAB);
        EXPECT_EQ(ShownMoney(before.price, wxEmptyString), price->GetValue());
        EXPECT_EQ(yours, m_frame->m_pYourPriceText->GetValue());
        EXPECT_EQ(m_frame->m_pDiscountText, wxWindow::FindFocus());
        EXPECT_EQ(price, LastFieldNoticeField());
        EXPECT_TRUE(PumpUntil([&] { return CoveredByTheNote().empty(); }, std::chrono::seconds(30)));
        EXPECT_EQ(std::vector<wxString>(), CoveredByTheNote());
        Screenshot(wxT("property_edits_price_put_back_note_german"));
        Click(m_frame->m_pTitleText);
    }

    // A discount above the price: its box opens with no note left over it.
    TypeInto(price, wxT("1.95"));
    Key(WXK_TAB);
    ASSERT_NE(nullptr, FieldNoticeWindow());
    ASSERT_FALSE(Stored(m_plants, rose).applyAsPercent);
    TypeInto(m_frame->m_pDiscountText, wxT("9999"));
    bool noteOverTheBox = true;
    wxTEST_DIALOG(Key(WXK_TAB), NoteWhenTheBoxShows(&noteOverTheBox));
    EXPECT_FALSE(noteOverTheBox) << "the price's note stays over the negative-price box";
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// English interface, German settings: "-5" pasted over the whole price is
// refused with its reason, and the price stays with its selection; the note
// then covers nothing the owner works in (not the Discount field below).
// The "8" typed next over that selection is the new price: the refused
// paste starts no hold (it refused the "8" with "Prices cannot be negative").
TEST_F(FrameGermanRegionTest, AKeyTypedAfterARefusedPasteInThePriceIsTaken) {
    const int32_t fern = Select(wxT("Boston Fern"));
    CCustomTextCtrl* price = m_frame->m_pRetailPriceText;
    const wxString before = price->GetValue();
    {
        wxClipboardLocker locker;
        ASSERT_TRUE(!!locker);
        wxTheClipboard->SetData(new wxTextDataObject(wxT("-5")));
    }
    price->SetFocus();
    ASSERT_TRUE(PumpUntil([price] { return wxWindow::FindFocus() == price; }, std::chrono::seconds(30)));
    price->SelectAll();
    ForgetFieldNotices();
    wxUIActionSimulator keys;
    keys.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return LastFieldNoticeField() == price; }, std::chrono::seconds(30)));
    EXPECT_EQ(wxT("Prices cannot be negative"), LastFieldNotice());
    EXPECT_TRUE(PumpUntil([&] { return price->GetStringSelection() == before; }, std::chrono::seconds(30)))
        << price->GetValue();
    EXPECT_EQ(std::vector<wxString>(), CoveredByTheNote());
    Screenshot(wxT("property_edits_price_refused_paste"));
    Press('8');
    EXPECT_TRUE(PumpUntil([price] { return price->GetValue() == wxT("8"); }, std::chrono::seconds(30)))
        << price->GetValue().utf8_str().data();
    Key(WXK_TAB);
    EXPECT_EQ(800, Stored(m_plants, fern).price);
}

// The panel writes amounts as the cards do, grouped ("1.234,50"); with no
// product selected (the shop just opened) the tax box shows no category,
// which would read as one.
TEST_F(FrameGermanRegionTest, ThePanelsAmountsAreGroupedAndNoProductShowsNoTax) {
    EXPECT_FALSE(m_frame->m_pTaxCombo->IsEnabled());
    EXPECT_EQ(wxNOT_FOUND, m_frame->m_pTaxCombo->GetSelection());
    EXPECT_EQ(wxString(), m_frame->m_pTaxCombo->GetValue());
    Screenshot(wxT("property_edits_no_product_german_region"));

    const int32_t fern = Select(wxT("Boston Fern"));
    TypeInto(m_frame->m_pRetailPriceText, wxT("1234,5"));
    Key(WXK_TAB);
    EXPECT_EQ(wxT("1.234,50"), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(123450, Stored(m_plants, fern).price);
    Select(wxT("Red Rose"));
    Select(wxT("Boston Fern"));
    EXPECT_EQ(wxT("1.234,50"), m_frame->m_pRetailPriceText->GetValue());
    EXPECT_EQ(ShownMoney(Stored(m_plants, fern).yourPrice, wxEmptyString), m_frame->m_pYourPriceText->GetValue());
    EXPECT_TRUE(m_frame->m_pYourPriceText->GetValue().Contains(wxT("."))) << m_frame->m_pYourPriceText->GetValue();

    // A click on the free area of the list leaves no product selected: the
    // tax box no longer shows the category of the product selected before
    // ("Plants", grey as if set).
    ASSERT_EQ(wxT("Plants"), m_frame->m_pTaxCombo->GetValue());
    CCategoriesCollection::OnClickWhiteSpace(m_frame->m_pCategoriesCollection, m_plants);
    EXPECT_TRUE(PumpUntil([&] { return !m_frame->m_pTaxCombo->IsEnabled(); }, std::chrono::seconds(30)));
    EXPECT_EQ(wxNOT_FOUND, m_frame->m_pTaxCombo->GetSelection());
    EXPECT_EQ(wxString(), m_frame->m_pTaxCombo->GetValue());
}

// The range and the default quantity are tied together, and leaving a
// quantity field corrects them; a quantity the owner typed never becomes
// another one without a word: each change is said at the field, with its
// reason, in the interface's language, and so is the default quantity
// following the start of the range as it is typed.
TEST_F(FrameGermanRegionTest, QuantityCorrectionsAreSaidAtTheField) {
    const int32_t lavender = Select(wxT("Lavender"));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
              std::chrono::seconds(30));
    ShowPage(1);
    auto stored = [&] { return Stored(m_plants, lavender); };
    CCustomTextCtrl* quantity = m_frame->m_pDefaultQuantityText;
    CCustomTextCtrl* from = m_frame->m_pQuantityFromText;
    CCustomTextCtrl* to = m_frame->m_pQuantityToText;
    auto follows = [](const char* value) {
        return wxString::Format(_("The default quantity follows the start of the range: it is now %s."), value);
    };
    ASSERT_NE(wxT("The default quantity follows the start of the range: it is now 9."), follows("9"));

    // A range from 9 to 20: the start, typed, takes the default quantity
    // with it, and says so; leaving it corrects nothing and says nothing.
    TypeInto(to, wxT("20"));
    Key(WXK_TAB);
    ForgetFieldNotices();
    TypeInto(from, wxT("9"));
    EXPECT_EQ(wxT("9"), quantity->GetValue());
    EXPECT_EQ(9, stored().defaultQuantity);
    EXPECT_EQ(follows("9"), ShownFieldNotice());
    EXPECT_EQ(from, LastFieldNoticeField());
    Key(WXK_TAB);
    EXPECT_EQ(wxString(), ShownFieldNotice());

    const wxString earlier = _("%s. The earlier value is back");
    const struct {
        const char* what;
        CCustomTextCtrl* field;
        const wchar_t* typed;
        const wchar_t *quantity, *from, *to;  // the fields once left
        wxString said;
    } cases[] = {
        {"an end of 0 below the start", to, L"0", L"9", L"9", L"20",
         wxString::Format(earlier, _("The range must end above its start"))},
        {"a start of 0", from, L"0", L"1", L"1", L"20",
         wxString(_("The range starts at 1 at least: it now starts at 1.")) + wxT("\n") + follows("1")},
        {"an end of 1 equal to the start", to, L"1", L"1", L"1", L"20",
         wxString::Format(earlier, _("The range must end above its start"))},
        {"a default quantity of 0", quantity, L"0", L"1", L"1", L"20",
         _("The default quantity is at least 1: it is now 1.")},
        {"a start of 25 above the end", from, L"25", L"1", L"1", L"20",
         wxString::Format(earlier, _("The range must start below its end"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TypeInto(c.field, c.typed);
        Key(WXK_TAB);
        EXPECT_EQ(wxString(c.quantity), quantity->GetValue());
        EXPECT_EQ(wxString(c.from), from->GetValue());
        EXPECT_EQ(wxString(c.to), to->GetValue());
        EXPECT_EQ(wxAtoi(c.quantity), stored().defaultQuantity);
        EXPECT_EQ(wxAtoi(c.from), stored().minRangeQuantity);
        EXPECT_EQ(wxAtoi(c.to), stored().maxRangeQuantity);
        EXPECT_EQ(c.said, ShownFieldNotice());
        EXPECT_EQ(c.field, LastFieldNoticeField());
        // The note covers neither the field Tab went to nor anything else
        // the owner works in ("Customer chooses the quantity", a card).
        EXPECT_NE(c.field, wxWindow::FindFocus());
        EXPECT_EQ(std::vector<wxString>(), CoveredByTheNote());
        if (c.field == to)
            Screenshot(c.said.StartsWith(_("The range must end above its start"))
                           ? wxT("property_edits_quantity_end_put_back_said")
                           : wxT("property_edits_quantity_corrections_said"));
    }
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// Records every modal box the frame opens, answered OK without showing it:
// its message for the program's warning box, its title otherwise.
class RecordedBoxes : public wxModalDialogHook {
public:
    RecordedBoxes() { Register(); }
    ~RecordedBoxes() override { Unregister(); }
    std::vector<wxString> shown;

protected:
    int Enter(wxDialog* dialog) override {
        const auto* warning = dynamic_cast<WarningDialog*>(dialog);
        shown.push_back(warning ? warning->m_messageText->GetLabelText() : dialog->GetTitle());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// A price below its discount is said when the owner leaves the field (Tab
// or a click elsewhere) or saves, never between two keys: a box opened in
// the middle of "12,5" took the next key away from the field.
TEST_F(FrameGermanRegionTest, ANegativePriceIsSaidOnLeavingOrSavingNeverBetweenKeys) {
    // A box outside the checks below is counted rather than left open.
    RecordedBoxes all;
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); },
              std::chrono::seconds(30));
    const int32_t fern = Select(wxT("Boston Fern"));
    ASSERT_FALSE(Stored(m_plants, fern).applyAsPercent);
    TypeInto(m_frame->m_pDiscountText, wxT("0"));
    TypeInto(m_frame->m_pRetailPriceText, wxT("10"));
    Key(WXK_TAB);
    ASSERT_EQ(1000, Stored(m_plants, fern).price);
    const wxString negative = wxT("\n") + _("The price is negative.");
    ASSERT_EQ(wxT("\nDer Preis ist negativ."), negative);

    enum class Leave { Tab, Click, Save };
    const struct {
        const char* what;
        wxTextCtrl* field;
        const char* typed;
        int64_t yourPrice;  // once typed
        Leave leave;
    } cases[] = {
        {"a discount above the price", m_frame->m_pDiscountText, "12,5", -250, Leave::Tab},
        {"a price below the discount", m_frame->m_pRetailPriceText, "9,75", -275, Leave::Click},
        {"a discount typed anew, then saved", m_frame->m_pDiscountText, "13,05", -330, Leave::Save},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Click(c.field);
        c.field->SelectAll();
        RecordedBoxes boxes;
        const wxString typed = wxString::FromUTF8(c.typed);
        for (size_t i = 0; i < typed.length(); ++i) {
            wxUIActionSimulator keys;
            keys.Char(typed[i]);
            PumpUntil([&] { return c.field->GetValue() == typed.Left(i + 1) || !boxes.shown.empty(); },
                      std::chrono::seconds(30));
            // Every key lands in the field, and no box opens between them.
            ASSERT_EQ(typed.Left(i + 1), c.field->GetValue());
            ASSERT_TRUE(boxes.shown.empty()) << "a box after " << typed.Left(i + 1).utf8_str().data() << ": "
                                             << boxes.shown.front().utf8_str().data();
            ASSERT_EQ(c.field, wxWindow::FindFocus());
        }
        EXPECT_EQ(c.yourPrice, Stored(m_plants, fern).yourPrice);
        if (c.leave == Leave::Save) Screenshot(wxT("property_edits_negative_while_typing_german"));
        switch (c.leave) {
            case Leave::Tab:
                Key(WXK_TAB);
                break;
            case Leave::Click:
                Click(m_frame->m_pTitleText);
                break;
            case Leave::Save: {
                wxCommandEvent save(wxEVT_MENU, ID_MENU_SAVE_SHOP);
                save.SetEventObject(m_frame);
                m_frame->ProcessWindowEvent(save);
                break;
            }
        }
        ASSERT_TRUE(WaitFor([&] { return !boxes.shown.empty(); }, std::chrono::seconds(30)));
        // The owner who left the field is back in it, and what the frame
        // queued meanwhile has had its turn: one box.
        if (c.leave != Leave::Save) {
            EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == c.field; }, std::chrono::seconds(30)));
        }
        HandleTheFramesQueue();
        EXPECT_EQ(std::vector<wxString>{negative}, boxes.shown);
        // The field keeps what was typed.
        EXPECT_EQ(c.yourPrice, Stored(m_plants, fern).yourPrice);
    }
    // Each entry was said once: leaving a field again with the same price
    // (to type in the next one) opened no second box to take that key.
    EXPECT_TRUE(all.shown.empty());
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

}  // namespace
}  // namespace test
}  // namespace vostrell

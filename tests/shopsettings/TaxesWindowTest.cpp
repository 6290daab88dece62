// The Taxes page as the owner uses it: Shop Settings opened from the main
// window's Taxes command, the grid clicked and typed into, the categories,
// locations and rates dialogs opened from the grid and the page, answered
// with OK or Cancel.
#include "dialogs/DialogTestSupport.h"
#include "support/PointerMoves.h"
#include "support/EventWaits.h"
#include "support/RegionalNumbers.h"
#include "mainframe/SampleShopFixture.h"
#include "TaxesTestSupport.h"
#include "WheelNotch.h"

#include "controls/ComboBoxes.h"
#include "controls/CustomNumericalTextCtrl.h"
#include "controls/FieldNotice.h"
#include "controls/GridCells.h"
#include "controls/CustomTextCtrl.h"
#include "controls/CustomTextCtrlThreeClick.h"
#include "dialogs/WarningDialog.h"
#include "mainframe/FrameMenus.h"
#include "model/LanguageManager.h"
#include "model/ProductManager.h"
#include "shopsettings/ShopSettings.h"
#include "settings/ConfigVLO.h"
#include "shopsettings/ShopSettingsServerPage.h"
#include "shopsettings/ShopSettingsShippingPage.h"
#include "shopsettings/ShopSettingsTaxesPage.h"
#include "shopsettings/TaxCategoriesDlg.h"
#include "shopsettings/TaxLocationsDlg.h"
#include "shopsettings/TaxRatesDlg.h"
#include "shopsettings/TaxesGrid.h"
#include "transfer/Protocol.h"

#include <wx/bmpbuttn.h>
#include <algorithm>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/generic/statbmpg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

// Last: it brings Xlib.
#include "support/WindowStacking.h"
#include "support/WindowManagerRun.h"

namespace vostrell {
namespace test {
namespace {

// Types into the focused window, replacing what the field holds.
void TypeInto(wxWindow* field, const wxString& text) {
    field->SetFocus();
    Settle(60);
    if (auto* entry = dynamic_cast<wxTextEntry*>(field)) entry->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(text.utf8_str());
    Settle(100);
}

void PressKey(int key) {
    wxUIActionSimulator sim;
    sim.Char(key);
    Settle(150);
}

int64_t ProjectRate(const wxString& location, const wxString& category) {
    DecimalValue rate{-1, 0};
    if (ProjectManager::GetInstance()->GetTaxValue(location, category, rate) < 0) return -1;
    return rate.value;
}

std::vector<wxString> RowLabels(TaxesGrid* grid) {
    std::vector<wxString> labels;
    for (int row = 0; row < grid->GetNumberRows(); ++row) labels.push_back(grid->GetRowLabelValue(row));
    return labels;
}

class TaxesWindowTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        if (HasFatalFailure()) return;
        // A new shop's tax tables: Merchandise and None, International at
        // zero, only the zero rate.
        ProjectManager::GetInstance()->SetProject([] {
            StoreData shop;  // a shop has a name: Shop Settings refuse none at OK
            shop.name = wxT("Tax Shop");
            return shop;
        }());
    }

    // Shop Settings opened by the main window's Taxes command; `script`
    // works the dialog and ends it.
    void OpenTaxes(const std::function<void(CShopSettings*, CShopSettingsTaxesPage*, TaxesGrid*)>& script) {
        m_script.Then([script](wxDialog* dialog) {
            auto* settings = dynamic_cast<CShopSettings*>(dialog);
            ASSERT_NE(nullptr, settings);
            Settle(300);
            EXPECT_EQ(SHOPSETTINGS_TAXES, settings->GetCurrentPage());
            CShopSettingsTaxesPage* page = settings->GetTaxesPage();
            script(settings, page, page->GetTaxesGrid());
        });
        for (const ModalScript::Step& step : m_nested) m_script.Then(step);
        m_nested.clear();
        wxCommandEvent command(wxEVT_MENU, ID_MENU_TAXES);
        m_frame->GetEventHandler()->ProcessEvent(command);
    }

    static void ClickColLabel(TaxesGrid* grid, int col) {
        const wxRect cell = grid->CellToRect(0, col);
        int x = 0;
        grid->CalcScrolledPosition(cell.x + 20, 0, &x, nullptr);
        ClickAt(grid->GetGridColLabelWindow(), wxPoint(x, grid->GetColLabelSize() / 2));
    }
    static void ClickRowLabel(TaxesGrid* grid, int row) {
        const wxRect cell = grid->CellToRect(row, 0);
        int y = 0;
        grid->CalcScrolledPosition(0, cell.y + cell.height / 2, nullptr, &y);
        ClickAt(grid->GetGridRowLabelWindow(), wxPoint(30, y));
    }
    static void ClickCell(TaxesGrid* grid, int row, int col) {
        const wxRect rect = grid->CellToRect(row, col);
        const wxPoint centre = grid->CalcScrolledPosition(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        ClickAt(grid->GetGridWindow(), centre);
    }
    // Types a rate into a cell and commits it with Enter.
    static void TypeRate(TaxesGrid* grid, int row, int col, const wxString& text) {
        ClickCell(grid, row, col);
        ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)))
            << "one click opens the cell's editor";
        wxUIActionSimulator sim;
        for (wxUniChar c : text) sim.Char(static_cast<int>(c.GetValue()));
        Settle(100);
        PressKey(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
    }

    // The sample shop's rate of Plants in International, typed into its cell.
    static void TypeInternationalPlantsRate(TaxesGrid* grid, const char* text) {
        int plants = -1;
        for (int col = 0; col < grid->GetNumberCols(); ++col)
            if (grid->GetColLabelValue(col) == wxT("Plants")) plants = col;
        ASSERT_GE(plants, 0);
        ASSERT_EQ(wxT("International"), grid->GetRowLabelValue(0));
        TypeRate(grid, 0, plants, text);
    }

    // The dialogs the Shop Settings script opens, in order.
    void Nested(ModalScript::Step step) { m_nested.push_back(std::move(step)); }

    // The Tax Rates dialog of 18 rows under a window manager, a key refused
    // in rows reached by clicks, Tab and Shift+Tab: each note stands at its
    // row and covers no other row's field.
    void ExpectRefusedKeysNotesAtTheirRows();

    ModalScript m_script;
    std::vector<ModalScript::Step> m_nested;
};

// The sample shop, whose products are taxed as "Merchandise" or "Plants",
// with the rates of its own tax table.
class TaxesSampleShopTest : public TaxesWindowTest {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        if (HasFatalFailure()) return;
        LoadSampleShop();
    }
    static std::map<wxString, int> ProductTaxes() {
        ProductStore products;
        CProductManager::GetInstance()->GetAllProducts(products);
        std::map<wxString, int> counts;
        for (const auto& group : products)
            for (const auto& product : group.second) ++counts[product.second.tax];
        return counts;
    }
};

TEST_F(TaxesWindowTest, ANewShopsGridAndTheShowAllSwitch) {
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        const wxString none;
        // Only the taxed locations show at first: none yet.
        EXPECT_EQ((std::vector<wxString>{wxT("Add Location")}), RowLabels(grid));
        EXPECT_EQ((std::vector<wxString>{wxT("Merchandise"), none, wxT("Shipping"), wxT("Add Category")}),
                  ColLabels(grid));
        EXPECT_EQ(wxT("Show All"), page->GetShowAllButton()->GetLabel());
        EXPECT_EQ(10, grid->GetColSize(1));
        EXPECT_TRUE(grid->IsReadOnly(0, 0));

        ClickCentre(page->GetShowAllButton());
        EXPECT_EQ(wxT("Hide Unused Taxes"), page->GetShowAllButton()->GetLabel());
        EXPECT_EQ((std::vector<wxString>{wxT("International"), wxT("Add Location")}), RowLabels(grid));
        EXPECT_EQ(InRegion(wxT("0.0000 %")), grid->GetCellValue(0, 0));
        EXPECT_EQ(InRegion(wxT("0.0000 %")), grid->GetCellValue(0, 2));
        for (int col : {1, 3}) EXPECT_EQ(wxT(""), grid->GetCellValue(0, col)) << col;
        EXPECT_FALSE(grid->IsReadOnly(0, 0));
        EXPECT_TRUE(grid->IsReadOnly(0, 1));
        EXPECT_TRUE(grid->IsReadOnly(0, 3));
        EXPECT_TRUE(grid->IsReadOnly(1, 0));
        // The spacer, the "Add Category" column and the last row are
        // neither selected nor edited by a click.
        ClickCell(grid, 0, 0);
        grid->DisableCellEditControl();
        for (const auto& cell : {std::make_pair(0, 1), std::make_pair(0, 3), std::make_pair(1, 0)}) {
            ClickCell(grid, cell.first, cell.second);
            EXPECT_FALSE(grid->IsCellEditControlShown()) << cell.first << "," << cell.second;
            EXPECT_EQ(0, grid->GetGridCursorCol()) << cell.first << "," << cell.second;
            EXPECT_EQ(0, grid->GetGridCursorRow()) << cell.first << "," << cell.second;
        }
        test::Screenshot(settings, wxT("taxes-page-en"));
        Click(settings->GetCancelButton());
    });
    // The switch keeps its state into the next opening.
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        EXPECT_EQ(wxT("Hide Unused Taxes"), page->GetShowAllButton()->GetLabel());
        EXPECT_EQ(2, grid->GetNumberRows());
        ClickCentre(page->GetShowAllButton());
        EXPECT_EQ(wxT("Show All"), page->GetShowAllButton()->GetLabel());
        EXPECT_EQ(1, grid->GetNumberRows());
        Click(settings->GetCancelButton());
    });
}

TEST_F(TaxesWindowTest, TypedRatesAreStoredAsPercentagesAndCancelTakesThemBack) {
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        TypeRate(grid, 0, 0, InRegion(wxT("7.25")));
        EXPECT_EQ(72500, ProjectRate(wxT("International"), wxT("Merchandise")));
        EXPECT_EQ(InRegion(wxT("7.2500 %")), grid->GetCellValue(0, 0));
        // A whole number is a whole per cent, not 0.0007 %.
        TypeRate(grid, 0, 2, "7");
        DecimalValue shipping;
        ProjectManager::GetInstance()->GetShippingTaxValue(wxT("International"), shipping);
        EXPECT_EQ(70000, shipping.value);
        // Typed rates join the list every cell offers, before the zero rate.
        EXPECT_EQ((std::vector<int64_t>{72500, 70000, 0}), ProjectRates());
        test::Screenshot(settings, wxT("taxes-typed-rates"));
        Click(settings->GetCancelButton());
    });
    EXPECT_EQ(0, ProjectRate(wxT("International"), wxT("Merchandise")));
    EXPECT_EQ((std::vector<int64_t>{0}), ProjectRates());

    // The close box cancels as well.
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        TypeRate(grid, 0, 0, InRegion(wxT("12.5")));
        EXPECT_EQ(125000, ProjectRate(wxT("International"), wxT("Merchandise")));
        CloseBox(settings);
    });
    EXPECT_EQ(0, ProjectRate(wxT("International"), wxT("Merchandise")));
    EXPECT_EQ((std::vector<int64_t>{0}), ProjectRates());

    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        TypeRate(grid, 0, 0, "19");
        Click(settings->GetOkButton());
    });
    EXPECT_EQ(190000, ProjectRate(wxT("International"), wxT("Merchandise")));
}

// A rate cell refuses a sign with a word at the cell, and the digits typed
// right after it too: "-7" leaves the cell's rate as it was, never 7, and
// Enter says so at the cell.
TEST_F(TaxesWindowTest, ATypedMinusIsRefusedInARateCell) {
    ForgetFieldNotices();
    const int64_t before = ProjectRate(wxT("International"), wxT("Merchandise"));
    OpenTaxes([before](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        TypeRate(grid, 0, 0, "-7");
        EXPECT_EQ(before, ProjectRate(wxT("International"), wxT("Merchandise")));
        EXPECT_EQ(wxString::Format(_("%s. The earlier value is back"), _("This value cannot be negative")),
                  LastFieldNotice());
        Click(settings->GetOkButton());
    });
    EXPECT_EQ(before, ProjectRate(wxT("International"), wxT("Merchandise")));
}

// A rate cell keeps the owner's typing as every other field does: Ctrl+U
// removes nothing, what Ctrl+BackSpace removed comes back with Ctrl+Z, and
// Enter stores the rate given back.
TEST_F(TaxesWindowTest, ARateCellGivesBackWhatItsKeysRemoved) {
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        const wxRect rect = grid->CellToRect(0, 0);
        MovePointerInto(grid->GetGridWindow(),
                        grid->CalcScrolledPosition(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
        wxUIActionSimulator().MouseClick();
        ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)))
            << "one click opens the cell's editor";
        wxGridCellEditor* editor = grid->GetCellEditor(0, 0);
        auto* numeric = dynamic_cast<GridCellNumericalComboEditor*>(editor);
        numeric_combo::Field* field = numeric ? numeric->Combo()->GetNumericField() : nullptr;
        editor->DecRef();
        ASSERT_NE(nullptr, field);
        ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
        const wxString typed = InRegion(wxT("12.5"));
        TypeKeyByKey(typed.utf8_str());
        ASSERT_EQ(typed, field->GetValue());
        // Each key once its release has reached the field.
        const auto press = [field](int key, int modifiers) {
            EventsSeen released(field, wxEVT_KEY_UP);
            wxUIActionSimulator().Char(key, modifiers);
            ASSERT_TRUE(PumpUntil([&released] { return released.count > 0; }, std::chrono::seconds(30)))
                << "the key " << key << " did not reach the cell";
            HandleTheQueue();
        };
        press('u', wxMOD_CONTROL);
        EXPECT_EQ(typed, field->GetValue()) << "Ctrl+U";
        press(WXK_BACK, wxMOD_CONTROL);
        EXPECT_NE(typed, field->GetValue()) << "Ctrl+BackSpace removed nothing";
        test::Screenshot(settings, wxT("taxes-cell-word-removed"));
        press('z', wxMOD_CONTROL);
        EXPECT_EQ(typed, field->GetValue()) << "Ctrl+Z after Ctrl+BackSpace";
        PressKey(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        EXPECT_EQ(125000, ProjectRate(wxT("International"), wxT("Merchandise")));
        Click(settings->GetCancelButton());
    });
}

// On English regional settings the comma groups thousands, and only where
// it can: "1,5" is no rate and the cell keeps the one it had.
class TaxesEnglishRegionTest : public TaxesWindowTest {
protected:
    void SetUp() override {
        m_region.reset(new ScopedEnv(wxT("LC_ALL"), wxT("en_US.UTF-8")));
        TaxesWindowTest::SetUp();
    }
    void TearDown() override {
        TaxesWindowTest::TearDown();
        m_region.reset();
    }
    std::unique_ptr<ScopedEnv> m_region;
};

TEST_F(TaxesEnglishRegionTest, ACommaThatCannotGroupThousandsLeavesTheCellsRate) {
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        TypeRate(grid, 0, 0, "7");
        ASSERT_EQ(70000, ProjectRate(wxT("International"), wxT("Merchandise")));
        TypeRate(grid, 0, 0, "1,5");
        EXPECT_EQ(70000, ProjectRate(wxT("International"), wxT("Merchandise")));
        EXPECT_EQ(wxT("7.0000 %"), grid->GetCellValue(0, 0));
        TypeRate(grid, 0, 0, "1,250");
        EXPECT_EQ(12500000, ProjectRate(wxT("International"), wxT("Merchandise")));
        EXPECT_EQ(wxT("1,250.0000 %"), grid->GetCellValue(0, 0));  // grouped as prices are
        test::Screenshot(settings, wxT("taxes-thousands-english-region"));
        Click(settings->GetOkButton());
    });
}

TEST_F(TaxesWindowTest, ARateStillBeingTypedIsStoredByOkAndEscapeOnlyLeavesTheCell) {
    // OK pressed from the keyboard (its mnemonic) while the cell's editor
    // still holds the typed rate.
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        ClickCell(grid, 0, 0);
        ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        wxUIActionSimulator sim;
        for (wxUniChar c : InRegion(wxT("6.5"))) sim.Char(static_cast<int>(c.GetValue()));
        Settle(100);
        Click(settings->GetOkButton());
    });
    EXPECT_EQ(65000, ProjectRate(wxT("International"), wxT("Merchandise")));

    // Escape leaves the cell's editor, not the dialog.
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCell(grid, 0, 0);
        ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        wxUIActionSimulator sim;
        sim.Char('9');
        Settle(100);
        PressKey(WXK_ESCAPE);
        Settle(300);
        EXPECT_TRUE(settings->IsShown());
        EXPECT_FALSE(grid->IsCellEditControlShown());
        EXPECT_EQ(65000, ProjectRate(wxT("International"), wxT("Merchandise")));
        if (settings->IsShown()) Click(settings->GetCancelButton());
    });
}

TEST_F(TaxesWindowTest, RenamedCategoryKeepsItsRatesAndANewOneBecomesTheDefault) {
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{62500, 4});
    project->SetTaxValue(wxT("International"), wxT("Merchandise"), DecimalValue{62500, 4});

    Nested([](wxDialog* dialog) {
        auto* categories = dynamic_cast<TaxCategoriesDlg*>(dialog);
        ASSERT_NE(nullptr, categories);
        ASSERT_EQ(1u, categories->GetRows().size());
        EXPECT_EQ(wxT("Merchandise"), categories->GetRows()[0].name->GetValue());
        EXPECT_TRUE(categories->GetNoneRadio()->GetValue());
        TypeInto(categories->GetRows()[0].name, "Food");
        ClickId(categories, 10007);  // Add More
        ASSERT_EQ(2u, categories->GetRows().size());
        TypeInto(categories->GetRows()[1].name, "Alcohol");
        ClickCentre(categories->GetRows()[0].radio);
        EXPECT_TRUE(categories->GetRows()[0].radio->GetValue());
        test::Screenshot(categories, wxT("tax-categories-en"));
        ClickId(categories, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        ClickColLabel(grid, grid->GetNumberCols() - 1);  // " + Edit Category"
        EXPECT_EQ((std::vector<wxString>{wxT("Food"), wxT("Alcohol"), wxT(""), wxT("Shipping"), wxT("Add Category")}),
                  ColLabels(grid));
        EXPECT_EQ(InRegion(wxT("6.2500 %")), grid->GetCellValue(0, 0));
        EXPECT_EQ(InRegion(wxT("0.0000 %")), grid->GetCellValue(0, 1));
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<wxString>{wxT("Food"), wxT("Alcohol"), wxT("None")}), project->GetTaxCategories());
    EXPECT_EQ(wxT("Food"), project->GetDefaultCategoryName());
    EXPECT_EQ(62500, ProjectRate(wxT("International"), wxT("Food")));
    EXPECT_EQ(-1, ProjectRate(wxT("International"), wxT("Merchandise")));
}

TEST_F(TaxesWindowTest, CancelledCategoryEditsAndRemovalsChangeNothing) {
    ProjectManager* project = ProjectManager::GetInstance();
    StoreData store;
    project->GetProject(store);
    ApplyTaxCategoryEdits(store, {{wxT("Merchandise"), wxT("Merchandise")}, {wxT(""), wxT("Food")}}, wxT("Food"));
    project->SetProject(store);
    project->AddTaxRate(DecimalValue{50000, 4});
    project->SetTaxValue(wxT("International"), wxT("Food"), DecimalValue{50000, 4});

    Nested([](wxDialog* dialog) {
        auto* categories = dynamic_cast<TaxCategoriesDlg*>(dialog);
        ASSERT_NE(nullptr, categories);
        ASSERT_EQ(2u, categories->GetRows().size());
        EXPECT_TRUE(categories->GetRows()[1].radio->GetValue());
        ClickCentre(categories->GetRows()[0].remove);
        ASSERT_EQ(1u, categories->GetRows().size());
        EXPECT_EQ(wxT("Food"), categories->GetRows()[0].name->GetValue());
        // The last row stays, as a new "Merchandise".
        ClickCentre(categories->GetRows()[0].remove);
        ASSERT_EQ(1u, categories->GetRows().size());
        EXPECT_EQ(wxT("Merchandise"), categories->GetRows()[0].name->GetValue());
        ClickId(categories, wxID_CANCEL);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        ClickColLabel(grid, grid->GetNumberCols() - 1);
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<wxString>{wxT("Merchandise"), wxT("Food"), wxT("None")}), project->GetTaxCategories());
    EXPECT_EQ(50000, ProjectRate(wxT("International"), wxT("Food")));
    EXPECT_EQ(wxT("Food"), project->GetDefaultCategoryName());
}

TEST_F(TaxesWindowTest, EqualCategoryNamesAreRefusedAtOK) {
    Nested([this](wxDialog* dialog) {
        auto* categories = dynamic_cast<TaxCategoriesDlg*>(dialog);
        ASSERT_NE(nullptr, categories);
        ClickId(categories, 10007);
        TypeInto(categories->GetRows()[1].name, "Merchandise");
        m_script.Then([](wxDialog* warning) {
            auto* box = dynamic_cast<WarningDialog*>(warning);
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(wxT("\nEqual values are not allowed."), box->m_messageText->GetLabelText());
            Click(box->m_yesButton);
        });
        ClickId(categories, wxID_OK);
        EXPECT_TRUE(categories->IsModal()) << "the dialog stays open";
        ClickCentre(categories->GetRows()[1].remove);
        ClickId(categories, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        ClickColLabel(grid, grid->GetNumberCols() - 1);
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<wxString>{wxT("Merchandise"), wxT("None")}),
              ProjectManager::GetInstance()->GetTaxCategories());
}

TEST_F(TaxesWindowTest, TypedLocationsGoToTheTopAndCancelOfShopSettingsTakesThemBack) {
    Nested([this](wxDialog* dialog) {
        auto* locations = dynamic_cast<TaxLocationsDlg*>(dialog);
        ASSERT_NE(nullptr, locations);
        EXPECT_EQ((std::vector<wxString>{wxT("International")}), locations->GetLocations());
        EXPECT_GT(locations->GetPredefinedCombo()->GetCount(), 0u);
        m_script.Then([](wxDialog* ask) {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(ask);
            ASSERT_NE(nullptr, entry);
            wxWindow* field = nullptr;
            for (wxWindow* child : entry->GetChildren())
                if (dynamic_cast<wxTextCtrl*>(child)) field = child;
            ASSERT_NE(nullptr, field);
            TypeInto(field, "Alabama|Texas");
            ClickId(entry, wxID_OK);
        });
        ClickCentre(locations->GetAddIcon());
        EXPECT_EQ((std::vector<wxString>{wxT("Alabama"), wxT("Texas"), wxT("International")}),
                  locations->GetLocations());
        test::Screenshot(locations, wxT("tax-locations-en"));
        ClickId(locations, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        ClickRowLabel(grid, grid->GetNumberRows() - 1);  // " + Edit Location"
        EXPECT_EQ((std::vector<wxString>{wxT("Alabama"), wxT("Texas"), wxT("International"), wxT("Add Location")}),
                  RowLabels(grid));
        EXPECT_EQ(InRegion(wxT("0.0000 %")), grid->GetCellValue(1, 0));
        TypeRate(grid, 1, 0, InRegion(wxT("6.25")));
        EXPECT_EQ(62500, ProjectRate(wxT("Texas"), wxT("Merchandise")));
        test::Screenshot(settings, wxT("taxes-locations-added"));
        Click(settings->GetCancelButton());
    });
    ProjectManager* project = ProjectManager::GetInstance();
    EXPECT_EQ((std::vector<wxString>{wxT("International")}), project->GetLocations());
    EXPECT_EQ(1u, project->GetTaxValues().size());
    EXPECT_EQ(1u, project->GetShippingTaxValues().size());
    EXPECT_EQ((std::vector<int64_t>{0}), ProjectRates());
}

// A typed name longer than a location's 50 characters is kept cut, and the
// owner is told which name was kept; a name that fits says nothing.
TEST_F(TaxesWindowTest, ALocationNameTypedTooLongIsKeptCutAndTheOwnerIsTold) {
    const wxString longName = wxT("Northern Territories and Provinces of Western Canada excluding Yukon");
    const wxString kept = longName.Left(50);
    ASSERT_GT(longName.length(), 50u);
    wxString told;
    Nested([&](wxDialog* dialog) {
        auto* locations = dynamic_cast<TaxLocationsDlg*>(dialog);
        ASSERT_NE(nullptr, locations);
        // Types the text into the entry box the add picture opens.
        auto addTyped = [&](const wxString& text) {
            m_script.Then([text](wxDialog* ask) { TypeIntoEntryAndConfirm(ask, text); });
        };
        addTyped(wxT("Alabama|") + longName);
        m_script.Then([&told, locations](wxDialog* box) {
            auto* warning = dynamic_cast<WarningDialog*>(box);
            ASSERT_NE(nullptr, warning);
            // The list shows the names before the box tells of the cut.
            EXPECT_EQ(3u, locations->GetListBox()->GetCount());
            told = warning->m_messageText->GetLabelText();
            test::Screenshot(warning, wxT("tax-locations-name-cut"));
            Click(warning->m_yesButton);
        });
        ClickCentre(locations->GetAddIcon());
        EXPECT_TRUE(PumpUntil([&] { return !told.empty(); }, std::chrono::seconds(30)));
        EXPECT_EQ(wxT("A location name takes at most 50 characters: \"") + kept + wxT("\" was kept."),
                  told.Strip(wxString::both));
        EXPECT_EQ((std::vector<wxString>{wxT("Alabama"), kept, wxT("International")}), locations->GetLocations());
        // A name that fits is added without a word.
        addTyped(wxT("Texas"));
        ClickCentre(locations->GetAddIcon());
        EXPECT_EQ((std::vector<wxString>{wxT("Texas"), wxT("Alabama"), kept, wxT("International")}),
                  locations->GetLocations());
        ClickId(locations, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        ClickRowLabel(grid, grid->GetNumberRows() - 1);  // " + Edit Location"
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<wxString>{wxT("Texas"), wxT("Alabama"), kept, wxT("International")}),
              ProjectManager::GetInstance()->GetLocations());
}

TEST_F(TaxesWindowTest, LocationsFromAPredefinedListMovedRenamedAndRemoved) {
    EnterSeen enter;
    Nested([this, &enter](wxDialog* dialog) {
        auto* locations = dynamic_cast<TaxLocationsDlg*>(dialog);
        ASSERT_NE(nullptr, locations);
        wxComboBox* lists = locations->GetPredefinedCombo();
        const int states = lists->FindString(wxT("US States"));
        ASSERT_NE(wxNOT_FOUND, states);
        lists->SetSelection(states);
        ClickId(locations, 10020);  // Add to List
        wxListBox* list = locations->GetListBox();
        ASSERT_GT(list->GetCount(), 50u);
        EXPECT_EQ(wxT("International"), list->GetString(0));
        EXPECT_EQ(wxT("Alabama"), list->GetString(1));
        // A second time adds nothing: every state is there already.
        const unsigned count = list->GetCount();
        ClickId(locations, 10020);
        EXPECT_EQ(count, list->GetCount());

        // Alabama moves up above International.
        list->SetSelection(1);
        ClickCentre(locations->GetMoveUpIcon());
        EXPECT_EQ(wxT("Alabama"), list->GetString(0));
        EXPECT_TRUE(list->IsSelected(0));
        ClickCentre(locations->GetMoveDownIcon());
        EXPECT_EQ(wxT("International"), list->GetString(0));

        // A double click renames International; its rates stay with it.
        m_script.Then([](wxDialog* ask) {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(ask);
            ASSERT_NE(nullptr, entry);
            EXPECT_EQ(wxT("International"), entry->GetValue());
            entry->SetValue(wxT("Worldwide"));
            ClickId(entry, wxID_OK);
        });
        list->DeselectAll();
        list->SetSelection(0);
        wxCommandEvent doubleClick(wxEVT_LISTBOX_DCLICK, list->GetId());
        doubleClick.SetEventObject(list);
        doubleClick.SetInt(0);
        list->GetEventHandler()->ProcessEvent(doubleClick);
        EXPECT_EQ(wxT("Worldwide"), list->GetString(0));

        // Every state but Alabama goes, after a Yes; Enter pressed by habit
        // keeps them (No has the focus).
        list->DeselectAll();
        for (unsigned i = 2; i < list->GetCount(); ++i) list->SetSelection(i);
        const unsigned listed = list->GetCount();
        m_script.Then(EnterByHabit(&enter));
        ClickCentre(locations->GetRemoveIcon());
        EXPECT_EQ(listed, list->GetCount());
        if (enter.focusSeen) {
            EXPECT_TRUE(enter.noFocused);
        }
        m_script.Then([](wxDialog* question) {
            auto* box = dynamic_cast<WarningDialog*>(question);
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(wxT("Are you sure you want to delete the selected locations?"), box->m_messageText->GetLabelText());
            Click(box->m_yesButton);
        });
        ClickCentre(locations->GetRemoveIcon());
        EXPECT_EQ((std::vector<wxString>{wxT("Worldwide"), wxT("Alabama")}), locations->GetLocations());
        ClickId(locations, wxID_OK);
    });
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{50000, 4});
    project->SetTaxValue(wxT("International"), wxT("Merchandise"), DecimalValue{50000, 4});
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        ClickRowLabel(grid, grid->GetNumberRows() - 1);
        // Alabama has no tax yet and stays hidden.
        EXPECT_EQ((std::vector<wxString>{wxT("Worldwide"), wxT("Add Location")}), RowLabels(grid));
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<wxString>{wxT("Worldwide"), wxT("Alabama")}), project->GetLocations());
    EXPECT_EQ(50000, ProjectRate(wxT("Worldwide"), wxT("Merchandise")));
    EXPECT_EQ(0, ProjectRate(wxT("Alabama"), wxT("Merchandise")));
}

TEST_F(TaxesWindowTest, EditedRatesFollowTheirCellsAndEqualRatesAreRefused) {
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{50000, 4});
    project->SetTaxValue(wxT("International"), wxT("Merchandise"), DecimalValue{50000, 4});

    Nested([this](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        ASSERT_EQ(1u, rates->GetRows().size());
        EXPECT_EQ(InRegion(wxT("5.0000")), rates->GetRows()[0].entry->GetValue());
        ClickId(rates, 10005);  // Add More
        ASSERT_EQ(2u, rates->GetRows().size());
        EXPECT_EQ(InRegion(wxT("0.0000")), rates->GetRows()[1].entry->GetValue());
        TypeInto(rates->GetRows()[1].entry, "5");
        m_script.Then([](wxDialog* warning) {
            auto* box = dynamic_cast<WarningDialog*>(warning);
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(wxT("\nEqual values are not allowed."), box->m_messageText->GetLabelText());
            Click(box->m_yesButton);
        });
        ClickId(rates, wxID_OK);
        ASSERT_TRUE(rates->IsModal());
        TypeInto(rates->GetRows()[1].entry, "8");
        // The first rate becomes 5.5: its cells follow it.
        TypeInto(rates->GetRows()[0].entry, InRegion(wxT("5.5")));
        test::Screenshot(rates, wxT("tax-rates-en"));
        ClickId(rates, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetEditRatesButton());
        EXPECT_EQ(InRegion(wxT("5.5000 %")), grid->GetCellValue(0, 0));
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<int64_t>{55000, 80000, 0}), ProjectRates());
    EXPECT_EQ(55000, ProjectRate(wxT("International"), wxT("Merchandise")));
}

TEST_F(TaxesWindowTest, ARatePickedFromACellsListIsStoredAtOnce) {
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{50000, 4});
    project->AddTaxRate(DecimalValue{80000, 4});
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        ClickCell(grid, 0, 0);
        ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        wxGridCellEditor* editor = grid->GetCellEditor(0, 0);
        auto* numeric = dynamic_cast<GridCellNumericalComboEditor*>(editor);
        ASSERT_NE(nullptr, numeric);
        NumericalComboBox* combo = numeric->Combo();
        editor->DecRef();
        // Every rate of the list, the zero rate last.
        EXPECT_EQ((std::vector<wxString>{InRegion(wxT("5.0000")), InRegion(wxT("8.0000")), InRegion(wxT("0.0000"))}),
                  std::vector<wxString>(combo->m_choices.begin(), combo->m_choices.end()));
        const wxSize size = combo->GetSize();
        ClickAt(combo, wxPoint(size.x - 8, size.y / 2));
        ListViewNumericComboPopup* list = combo->GetPopupList();
        ASSERT_TRUE(PumpUntil([list] { return list && list->IsShown(); }, std::chrono::seconds(30)));
        int y = -1;
        for (int at = 0; at < list->GetClientSize().y && y < 0; at += 2)
            if (list->HitTest(wxPoint(5, at)) == 1) y = at + 2;
        ASSERT_GE(y, 0);
        ClickAt(list, wxPoint(10, y));
        EXPECT_TRUE(PumpUntil([grid] { return grid->GetCellValue(0, 0) == InRegion(wxT("8.0000 %")); },
                              std::chrono::seconds(30)));
        EXPECT_EQ(80000, ProjectRate(wxT("International"), wxT("Merchandise")));
        Click(settings->GetOkButton());
    });
    EXPECT_EQ(80000, ProjectRate(wxT("International"), wxT("Merchandise")));
}

TEST_F(TaxesWindowTest, TheRateMenuSetsEveryCellOfARightClickedLocation) {
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{80000, 4});
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        grid->SelectRow(0);
        grid->ApplyRateToSelection(0);
        EXPECT_EQ(InRegion(wxT("8.0000 %")), grid->GetCellValue(0, 0));
        EXPECT_EQ(InRegion(wxT("8.0000 %")), grid->GetCellValue(0, 2));
        // An index beyond the list changes nothing.
        grid->ApplyRateToSelection(5);
        EXPECT_EQ(InRegion(wxT("8.0000 %")), grid->GetCellValue(0, 0));
        Click(settings->GetOkButton());
    });
    DecimalValue shipping;
    project->GetShippingTaxValue(wxT("International"), shipping);
    EXPECT_EQ(80000, shipping.value);
    EXPECT_EQ(80000, ProjectRate(wxT("International"), wxT("Merchandise")));
}

// The key that opens a rate cell's editor is the first character of the rate
// typed: the cell reached by a click and Escape, by an arrow key, or with
// every cell selected (Ctrl+A), and the rate's first key a digit or the
// decimal character. "7.5" typed there stored 0.5 %: the first key opened the
// editor and was lost. A letter opens the editor on the cell's own rate and
// is told at the cell as in the open editor; the cell keeps its rate.
TEST_F(TaxesSampleShopTest, TheKeyThatOpensARateCellIsTheRatesFirst) {
    ForgetFieldNotices();
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        ASSERT_EQ(3, grid->GetNumberRows());
        int plants = -1;
        for (int col = 0; col < grid->GetNumberCols(); ++col)
            if (grid->GetColLabelValue(col) == wxT("Plants")) plants = col;
        ASSERT_GE(plants, 0);
        // A click opens the cell's editor; Escape closes it again, the cell
        // staying current.
        const auto clickAndEscape = [grid](int row, int col) {
            const wxRect rect = grid->CellToRect(row, col);
            MovePointerInto(grid->GetGridWindow(),
                            grid->CalcScrolledPosition(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
            wxUIActionSimulator().MouseClick();
            ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)))
                << "one click opens the cell's editor";
            test::PressKey(WXK_ESCAPE);
            ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        };
        const auto rateOf = [grid](int row, int col) {
            DecimalValue rate{-1, 0};
            ProjectManager* project = ProjectManager::GetInstance();
            if (grid->GetTaxesTable()->IsShippingCol(col))
                project->GetShippingTaxValue(grid->GetRowLabelValue(row), rate);
            else
                project->GetTaxValue(grid->GetRowLabelValue(row), grid->GetColLabelValue(col), rate);
            return rate.value;
        };
        struct Case {
            const char* how;
            int row;
            int col;
            // Leaves the cell current with its editor closed, as the owner does.
            std::function<void()> reach;
            const wchar_t* typed;  // as the owner types it, with the regional decimal character
            int leave;
            int64_t stored;
        };
        const Case cases[] = {
            {"a click and Escape", 0, plants,
             [&] {
                 clickAndEscape(0, plants);
             },
             L"7.5", WXK_TAB, 75000},
            {"the Up arrow from the cell below", 0, 0,
             [&] {
                 clickAndEscape(1, 0);
                 test::PressKey(WXK_UP);
                 ASSERT_EQ(0, grid->GetGridCursorRow());
             },
             L"12.25", WXK_TAB, 122500},
            {"Ctrl+A with the cell current", 1, 0,
             [&] {
                 clickAndEscape(1, 0);
                 EventsSeen released(nullptr, wxEVT_KEY_UP, 'A');
                 wxUIActionSimulator().Char('a', wxMOD_CONTROL);
                 ASSERT_TRUE(PumpUntil([&released] { return released.count > 0; }, std::chrono::seconds(30)));
                 HandleTheQueue();
             },
             L"1.95", WXK_RETURN, 19500},
            {"a click and Escape, the decimal character first", 1, plants,
             [&] {
                 clickAndEscape(1, plants);
             },
             L".5", WXK_TAB, 5000},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.how);
            c.reach();
            ASSERT_FALSE(grid->IsCellEditControlShown());
            ASSERT_EQ(c.row, grid->GetGridCursorRow());
            ASSERT_EQ(c.col, grid->GetGridCursorCol());
            const wxString typed = TypedInRegion(c.typed);
            TypeKeyByKey(typed.utf8_str());
            ASSERT_TRUE(grid->IsCellEditControlShown()) << "the first key opened no editor";
            wxGridCellEditor* editor = grid->GetCellEditor(c.row, c.col);
            auto* numeric = dynamic_cast<GridCellNumericalComboEditor*>(editor);
            numeric_combo::Field* field = numeric ? numeric->Combo()->GetNumericField() : nullptr;
            editor->DecRef();
            ASSERT_NE(nullptr, field);
            EXPECT_EQ(InRegion(c.typed), field->GetValue());
            test::PressKey(c.leave);
            ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
            EXPECT_EQ(c.stored, rateOf(c.row, c.col));
        }
        ScreenshotAsShown(settings, wxT("taxes-grid-first-key-kept"));

        // A letter: the editor opens on the cell's own rate, the letter is
        // refused there with its reason, and the digit after it is held.
        ForgetFieldNotices();
        const int64_t before = rateOf(0, plants);
        const wxString shown = grid->GetCellValue(0, plants);
        clickAndEscape(0, plants);
        TypeKeyByKey("x5");
        ASSERT_TRUE(grid->IsCellEditControlShown()) << "the letter opened no editor";
        wxGridCellEditor* editor = grid->GetCellEditor(0, plants);
        auto* numeric = dynamic_cast<GridCellNumericalComboEditor*>(editor);
        numeric_combo::Field* field = numeric ? numeric->Combo()->GetNumericField() : nullptr;
        editor->DecRef();
        ASSERT_NE(nullptr, field);
        EXPECT_EQ(wxString(shown).BeforeLast(wxT(' ')), field->GetValue());
        const wxString letter = field->Rules().Message(NumberNotice::DigitsOnly);
        EXPECT_EQ(letter, ShownFieldNotice());
        ScreenshotAsShown(settings, wxT("taxes-grid-first-key-a-letter"));
        test::PressKey(WXK_TAB);
        ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        EXPECT_EQ(before, rateOf(0, plants));
        EXPECT_EQ(shown, grid->GetCellValue(0, plants));
        EXPECT_TRUE(PumpUntil([&] { return ShownFieldNotice() == wxString::Format(_("%s. The earlier value is back"), letter); },
                              std::chrono::seconds(30)))
            << "last said: " << LastFieldNotice();
        Click(settings->GetOkButton());
    });
}

TEST_F(TaxesSampleShopTest, RemovingACategoryMovesNoRatesAndProductsFollowTheRename) {
    ProjectManager* project = ProjectManager::GetInstance();
    const std::map<wxString, int> before = ProductTaxes();
    ASSERT_GT(before.count(wxT("Plants")), 0u);
    ASSERT_GT(before.count(wxT("Merchandise")), 0u);
    const int64_t europePlants = ProjectRate(wxT("Europe"), wxT("Plants"));
    ASSERT_NE(europePlants, ProjectRate(wxT("Europe"), wxT("Merchandise")));

    Nested([](wxDialog* dialog) {
        auto* categories = dynamic_cast<TaxCategoriesDlg*>(dialog);
        ASSERT_NE(nullptr, categories);
        ASSERT_EQ(2u, categories->GetRows().size());
        for (size_t i = 0; i < categories->GetRows().size(); ++i) {
            if (categories->GetRows()[i].name->GetValue() == wxT("Merchandise")) {
                ClickCentre(categories->GetRows()[i].remove);
                break;
            }
        }
        ASSERT_EQ(1u, categories->GetRows().size());
        TypeInto(categories->GetRows()[0].name, "Garden");
        ClickId(categories, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        EXPECT_EQ((std::vector<wxString>{wxT("International"), wxT("Europe"), wxT("Add Location")}), RowLabels(grid));
        ClickColLabel(grid, grid->GetNumberCols() - 1);
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<wxString>{wxT("Garden"), wxT("None")}), project->GetTaxCategories());
    // The renamed category keeps its own rate, not the removed one's.
    EXPECT_EQ(europePlants, ProjectRate(wxT("Europe"), wxT("Garden")));
    const std::map<wxString, int> after = ProductTaxes();
    EXPECT_EQ(before.at(wxT("Plants")), after.count(wxT("Garden")) ? after.at(wxT("Garden")) : 0);
    EXPECT_EQ(before.at(wxT("Merchandise")), after.count(wxT("None")) ? after.at(wxT("None")) : 0);
    EXPECT_EQ(0u, after.count(wxT("Plants")));
}

// In Spanish, the untaxed category of an English-made shop keeps its stored
// name through a categories edit: the products and the default that hold it
// still hold "None", and the dialog shows it as "Ninguno".
TEST_F(TaxesSampleShopTest, InSpanishACategoryEditKeepsTheUntaxedCategorysStoredName) {
    ProjectManager* project = ProjectManager::GetInstance();
    ProductStore products;
    CProductManager::GetInstance()->GetAllProducts(products);
    ASSERT_FALSE(products.empty() || products.begin()->second.empty());
    const int32_t group = products.begin()->first, untaxed = products.begin()->second.begin()->first;
    ASSERT_GE(CProductManager::GetInstance()->AddSelectedProduct(group, untaxed), 0);
    ASSERT_GE(CProductManager::GetInstance()->SetTaxToAllSelectedProducts(wxT("None")), 0);
    ASSERT_GE(project->SetDefaultCategoryName(wxT("None")), 0);
    const int untaxedBefore = ProductTaxes()[wxT("None")];
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("Spanish")), 0);
    Settle(100);

    Nested([](wxDialog* dialog) {
        auto* categories = dynamic_cast<TaxCategoriesDlg*>(dialog);
        ASSERT_NE(nullptr, categories);
        const std::vector<wxString> labels = StaticLabels(categories);
        EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), wxT("Ninguno")));
        ASSERT_EQ(2u, categories->GetRows().size());
        EXPECT_TRUE(categories->GetNoneRadio()->GetValue());
        TypeInto(categories->GetRows()[0].name, "Alimentos");
        test::Screenshot(categories, wxT("tax-categories-untaxed-es"));
        ClickId(categories, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        ClickColLabel(grid, grid->GetNumberCols() - 1);
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<wxString>{wxT("Alimentos"), wxT("Plants"), wxT("None")}), project->GetTaxCategories());
    EXPECT_EQ(wxT("None"), project->GetDefaultCategoryName());
    const std::map<wxString, int> after = ProductTaxes();
    EXPECT_EQ(untaxedBefore, after.count(wxT("None")) ? after.at(wxT("None")) : 0);
    EXPECT_EQ(0u, after.count(wxT("Ninguno")));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// The shop exported in its PHP form into artifacts/<folder>, Tulip Bulbs (a
// plant) put into the cart, sent to `location` (none: the customer chooses
// none): what the cart charges and shows, "tax ... total ... location ...".
wxString LiveCartOfTulipBulbs(const wxString& folder, const wxString& location) {
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    store.style = wxT("Meadow");
    ProjectManager::GetInstance()->SetProject(store);
    const wxString target = wxGetCwd() + wxT("/artifacts/") + folder;
    wxFileName::Rmdir(target, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(target, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_EQ(0L, WebManager::GetInstance()->ExportShop(false, target));
    const wxString site = WebManager::GetInstance()->GetLastSite();
    wxArrayString output, errors;
    const long code =
        wxExecute(wxT("/usr/bin/python3 ") + SourceDir() + wxT("/tests/shopsettings/taxes_cart.py --site '") + site +
                      wxT("' --product 0") + (location.empty() ? wxString() : wxT(" --location ") + location),
                  output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
    wxString text;
    for (const wxString& line : output) text += line + wxT("\n");
    for (const wxString& line : errors) text += line + wxT("\n");
    EXPECT_EQ(0L, code) << text;
    return text;
}

TEST_F(TaxesSampleShopTest, TheLiveShopsCartChargesTheRateTypedInTheGrid) {
    if (!wxFileExists(wxT("/usr/bin/php"))) GTEST_SKIP() << "php is not installed";
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        TypeInternationalPlantsRate(grid, "20");
        Click(settings->GetOkButton());
    });
    EXPECT_EQ(200000, ProjectRate(wxT("International"), wxT("Plants")));

    // Tulip Bulbs (8.95, Plants) to International in the live shop: 20 % is 1.79.
    const wxString text = LiveCartOfTulipBulbs(wxT("php-taxes"), wxT("International"));
    EXPECT_TRUE(text.StartsWith(wxT("tax USD 1.79 "))) << text;
}

TEST_F(TaxesSampleShopTest, ACartStartsAtTheLocationTheOwnerChoseWhereverNewLocationsGo) {
    if (!wxFileExists(wxT("/usr/bin/php"))) GTEST_SKIP() << "php is not installed";
    // Austria, typed into the locations dialog, goes to the top of the list.
    Nested([this](wxDialog* dialog) {
        auto* locations = dynamic_cast<TaxLocationsDlg*>(dialog);
        ASSERT_NE(nullptr, locations);
        m_script.Then([](wxDialog* ask) {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(ask);
            ASSERT_NE(nullptr, entry);
            entry->SetValue(wxT("Austria"));
            ClickId(entry, wxID_OK);
        });
        ClickCentre(locations->GetAddIcon());
        ClickId(locations, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        wxComboBox* cart = page->GetCartLocationList();
        EXPECT_EQ(wxT("International"), cart->GetStringSelection());
        TypeInternationalPlantsRate(grid, "20");
        ClickRowLabel(grid, grid->GetNumberRows() - 1);  // " + Edit Location"
        ASSERT_EQ(wxT("Austria"), ProjectManager::GetInstance()->GetLocations().front());
        // The list offers the new location; the choice stays.
        EXPECT_NE(wxNOT_FOUND, cart->FindString(wxT("Austria"), true));
        EXPECT_EQ(wxT("International"), cart->GetStringSelection());
        test::Screenshot(settings, wxT("taxes-cart-location"));
        Click(settings->GetOkButton());
    });
    // Tulip Bulbs (8.95, Plants): 20 % of International is 1.79.
    wxString cart = LiveCartOfTulipBulbs(wxT("php-cart-location"), wxString());
    EXPECT_TRUE(cart.StartsWith(wxT("tax USD 1.79 total USD "))) << cart;
    EXPECT_TRUE(cart.Contains(wxT(" location International\n"))) << cart;

    // The owner chooses Austria (no tax): the cart starts there, and the
    // choice outlives saving and opening the shop again.
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid*) {
        Choose(page->GetCartLocationList(), wxT("Austria"));
        Click(settings->GetOkButton());
    });
    ProjectManager* project = ProjectManager::GetInstance();
    const wxString file = m_shopDir.File(wxT("Garden Shop.vlo"));
    ASSERT_EQ(0L, project->SaveProject(file));
    ASSERT_EQ(0L, project->LoadProject(file));
    StoreData reopened;
    project->GetProject(reopened);
    EXPECT_EQ(wxT("Austria"), reopened.CartLocation());
    EXPECT_EQ(wxT("Austria"), reopened.locations.front());
    cart = LiveCartOfTulipBulbs(wxT("php-cart-location-chosen"), wxString());
    EXPECT_TRUE(cart.StartsWith(wxT("tax USD 0.00 total USD "))) << cart;
    EXPECT_TRUE(cart.Contains(wxT(" location Austria\n"))) << cart;
    // The customer's own choice still counts.
    cart = LiveCartOfTulipBulbs(wxT("php-cart-location-chosen"), wxT("International"));
    EXPECT_TRUE(cart.StartsWith(wxT("tax USD 1.79 "))) << cart;
}

// Each product's tax category, by group and product id.
std::map<std::pair<int32_t, int32_t>, wxString> TaxOfEveryProduct() {
    ProductStore products;
    CProductManager::GetInstance()->GetAllProducts(products);
    std::map<std::pair<int32_t, int32_t>, wxString> taxes;
    for (const auto& group : products)
        for (const auto& product : group.second) taxes[{group.first, product.first}] = product.second.tax;
    return taxes;
}

// One run of the categories dialog: each row, found by the category it
// started as, gets a new name typed, or is removed when the text is empty.
using CategoryRun = std::vector<std::pair<const char*, const char*>>;

class TaxCategoryFollowTest : public TaxesSampleShopTest {
protected:
    // Runs the categories dialog once for each run from the Taxes page and
    // keeps the settings with OK; every product must then be taxed as
    // `expected` says of the category it had.
    void EditAndCheck(const std::vector<CategoryRun>& runs, const std::map<wxString, wxString>& expected) {
        const auto before = TaxOfEveryProduct();
        for (const CategoryRun& run : runs) {
            Nested([run](wxDialog* dialog) {
                auto* categories = dynamic_cast<TaxCategoriesDlg*>(dialog);
                ASSERT_NE(nullptr, categories);
                for (const auto& edit : run) {
                    const auto& rows = categories->GetRows();
                    auto row = std::find_if(rows.begin(), rows.end(), [&](const TaxCategoriesDlg::Row& r) {
                        return r.original == wxString(edit.first);
                    });
                    ASSERT_NE(rows.end(), row) << edit.first;
                    if (*edit.second)
                        TypeInto(row->name, edit.second);
                    else
                        ClickCentre(row->remove);
                }
                ClickId(categories, wxID_OK);
            });
        }
        const size_t count = runs.size();
        OpenTaxes([count](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
            for (size_t i = 0; i < count; ++i) ClickColLabel(grid, grid->GetNumberCols() - 1);
            Click(settings->GetOkButton());
        });
        const auto after = TaxOfEveryProduct();
        ASSERT_EQ(before.size(), after.size());
        for (const auto& product : before) {
            SCOPED_TRACE(product.second);
            ASSERT_EQ(1u, expected.count(product.second));
            EXPECT_EQ(expected.at(product.second), after.at(product.first));
        }
    }
};

TEST_F(TaxCategoryFollowTest, SwappedNamesKeepEveryProductOnItsRatesAndTheLiveShopChargesThem) {
    const int64_t europePlants = ProjectRate(wxT("Europe"), wxT("Plants"));
    const int64_t europeMerchandise = ProjectRate(wxT("Europe"), wxT("Merchandise"));
    ASSERT_NE(europePlants, europeMerchandise);
    const bool php = wxFileExists(wxT("/usr/bin/php"));
    // OK gives the products on the default shipping the shop's default
    // amounts, and the cart taxes shipping too: an OK with nothing changed
    // first, so that the cart before and after differs by the swap alone.
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid*) { Click(settings->GetOkButton()); });
    const wxString before = php ? LiveCartOfTulipBulbs(wxT("php-taxes-before-swap"), wxT("Europe")) : wxString();
    EditAndCheck({{{"Merchandise", "Plants"}, {"Plants", "Merchandise"}}},
                 {{wxT("Merchandise"), wxT("Plants")}, {wxT("Plants"), wxT("Merchandise")}});
    // The rates went with the categories.
    EXPECT_EQ(europePlants, ProjectRate(wxT("Europe"), wxT("Merchandise")));
    EXPECT_EQ(europeMerchandise, ProjectRate(wxT("Europe"), wxT("Plants")));
    if (!php) GTEST_SKIP() << "php is not installed";
    // The live shop charges the plant its 7 % as before, not the 19 % of
    // the category now called "Plants".
    ASSERT_TRUE(before.StartsWith(wxT("tax USD "))) << before;
    const wxString after = LiveCartOfTulipBulbs(wxT("php-taxes-after-swap"), wxT("Europe"));
    EXPECT_EQ(before, after);
}

TEST_F(TaxCategoryFollowTest, ARenameOntoARemovedNameMovesOnlyTheRenamedCategorysProducts) {
    const int64_t europeMerchandise = ProjectRate(wxT("Europe"), wxT("Merchandise"));
    EditAndCheck({{{"Plants", ""}, {"Merchandise", "Plants"}}},
                 {{wxT("Merchandise"), wxT("Plants")}, {wxT("Plants"), wxT("None")}});
    EXPECT_EQ(europeMerchandise, ProjectRate(wxT("Europe"), wxT("Plants")));
}

TEST_F(TaxCategoryFollowTest, RenamesChainedOverTwoRunsAreFollowedToTheEnd) {
    EditAndCheck({{{"Plants", "Garden"}}, {{"Garden", "Herbs"}, {"Merchandise", "Garden"}}},
                 {{wxT("Merchandise"), wxT("Garden")}, {wxT("Plants"), wxT("Herbs")}});
}

TEST_F(TaxesSampleShopTest, CancelAfterAFailedOkTakesBackTaxEditsAndProductsAreUntouched) {
    // The Server page keeps its folder for a server that vanishes while the
    // dialog is open: its write fails after the Taxes and Shipping pages.
    ConfigVLO* config = ConfigVLO::GetInstance();
    ServerRecord record;
    record.Set(-1, wxT("alpha"), wxT("alpha.example"), wxT("owner"), wxT("pw"), PROTOCOL_FTP, true, wxString(),
               wxString(), 21, wxString());
    const int server = config->SaveServer(record);
    ASSERT_GE(server, 1);
    RemoteFavoriteRecord favourite;
    favourite.NickName = CShopSettingsServerPage::FavouriteName(server);
    favourite.RemoteFolder = wxT("/www/");
    favourite.IDServer = server;
    ASSERT_GE(config->SaveRemoteFavorite(favourite.NickName, favourite), 0);
    wxString email, password, credentials, remotePath;
    bool enabled = false, giroPay = false;
    int currency = 0, oldServer = -1;
    ASSERT_TRUE(config->LoadPayPalSettings(email, password, credentials, enabled, currency, oldServer, remotePath,
                                           giroPay));
    ASSERT_TRUE(config->SavePayPalSettings(email, password, credentials, enabled, currency, server, remotePath,
                                           giroPay));

    ProductStore productsBefore;
    CProductManager::GetInstance()->GetAllProducts(productsBefore);
    const auto taxesBefore = TaxOfEveryProduct();
    StoreData storeBefore;
    ProjectManager::GetInstance()->GetProject(storeBefore);
    const int64_t europePlants = ProjectRate(wxT("Europe"), wxT("Plants"));

    Nested([](wxDialog* dialog) {  // swap the two categories
        auto* categories = dynamic_cast<TaxCategoriesDlg*>(dialog);
        ASSERT_NE(nullptr, categories);
        ASSERT_EQ(2u, categories->GetRows().size());
        const wxString first = categories->GetRows()[0].name->GetValue();
        TypeInto(categories->GetRows()[0].name, categories->GetRows()[1].name->GetValue().utf8_str());
        TypeInto(categories->GetRows()[1].name, first.utf8_str());
        ClickId(categories, wxID_OK);
    });
    wxString failure;
    Nested(Answer(wxYES, &failure));
    OpenTaxes([&](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        ClickColLabel(grid, grid->GetNumberCols() - 1);
        ASSERT_NE(europePlants, ProjectRate(wxT("Europe"), wxT("Plants")));
        settings->GetShippingPage()->m_shippingPerProduct->ChangeValue(InRegion(wxT("9.99")));
        config->DeleteServer(server);
        Click(settings->GetOkButton());
        EXPECT_TRUE(settings->IsModal()) << "a failed OK leaves the dialog open";
        // Nothing left the dialog: the products kept their categories and shipping.
        EXPECT_EQ(taxesBefore, TaxOfEveryProduct());
        Click(settings->GetCancelButton());
    });
    EXPECT_TRUE(failure.Contains(wxT("server settings could not be stored"))) << failure;
    StoreData storeAfter;
    ProjectManager::GetInstance()->GetProject(storeAfter);
    EXPECT_EQ(storeBefore.taxCategories, storeAfter.taxCategories);
    EXPECT_EQ(europePlants, ProjectRate(wxT("Europe"), wxT("Plants")));
    EXPECT_EQ(storeBefore.defaultShipProd, storeAfter.defaultShipProd);
    EXPECT_EQ(taxesBefore, TaxOfEveryProduct());
    ProductStore productsAfter;
    CProductManager::GetInstance()->GetAllProducts(productsAfter);
    int usingDefault = 0;
    for (const auto& group : productsBefore) {
        for (const auto& product : group.second) {
            const ProductData& now = productsAfter[group.first][product.first];
            if (product.second.defaultShipping) ++usingDefault;
            EXPECT_EQ(product.second.shipping, now.shipping) << product.second.mainHeader;
            EXPECT_EQ(product.second.handling, now.handling) << product.second.mainHeader;
        }
    }
    EXPECT_GT(usingDefault, 0) << "the fixture needs products on the default shipping";
}

TEST_F(TaxesWindowTest, ThePageAndItsDialogsInGermanAndSpanish) {
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("German"), wxT("Spanish")}) {
        ASSERT_GE(languages->ChangeLanguage(language), 0) << language;
        Settle(100);
        // A shop made in that language: its categories are, in German,
        // "Waren" and "Keine".
        ProjectManager::GetInstance()->SetProject([] {
            StoreData shop;  // a shop has a name: Shop Settings refuse none at OK
            shop.name = wxT("Tax Shop");
            return shop;
        }());
        const wxString suffix = language == wxT("German") ? wxT("-de") : wxT("-es");
        for (const wxChar* name : {wxT("tax-categories"), wxT("tax-locations"), wxT("tax-rates")}) {
            const wxString shot = name + suffix;
            Nested([shot](wxDialog* dialog) {
                test::Screenshot(dialog, shot);
                ClickId(dialog, wxID_CANCEL);
            });
        }
        OpenTaxes([suffix](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
            ClickCentre(page->GetShowAllButton());
            EXPECT_EQ(_("Hide Unused Taxes"), page->GetShowAllButton()->GetLabel());
            EXPECT_NE(wxT("Hide Unused Taxes"), page->GetShowAllButton()->GetLabel());
            EXPECT_EQ(_("Shipping"), grid->GetColLabelValue(2));
            EXPECT_EQ(_("Merchandise"), grid->GetColLabelValue(0));
            EXPECT_EQ(2, grid->GetNumberRows());
            test::Screenshot(settings, wxT("taxes-page") + suffix);
            ClickColLabel(grid, grid->GetNumberCols() - 1);
            ClickRowLabel(grid, grid->GetNumberRows() - 1);
            ClickCentre(page->GetEditRatesButton());
            // Back to the state the next opening starts from.
            ClickCentre(page->GetShowAllButton());
            Click(settings->GetCancelButton());
        });
    }
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
}

// A shop made in English keeps its "None" category, which the German grid
// shows as a column of its own: with three categories and the long
// "+ Kategorie bearbeiten" every column still fits the grid.
TEST_F(TaxesWindowTest, AnEnglishShopsColumnsFitWholeInEveryLanguage) {
    ASSERT_GE(ProjectManager::GetInstance()->UpdateTaxCategory({wxT("Merchandise"), wxT("Food")}), 0);
    ASSERT_EQ(wxT("None"), ProjectManager::GetInstance()->GetTaxCategories().back());
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("English"), wxT("German"), wxT("Spanish")}) {
        SCOPED_TRACE(language);
        ASSERT_GE(languages->ChangeLanguage(language), 0);
        Settle(100);
        OpenTaxes([language](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
            ClickCentre(page->GetShowAllButton());
            Settle(200);
            // The shop's untaxed category, "None" whatever the language
            // shown, has no column: the two categories, the gap, shipping
            // and the edit column.
            const std::vector<wxString> columns = ColLabels(grid);
            ASSERT_EQ(5u, columns.size());
            EXPECT_EQ(wxT("Merchandise"), columns[0]);
            EXPECT_EQ(wxT("Food"), columns[1]);
            EXPECT_EQ(10, grid->GetColSize(2));
            int right = grid->GetRowLabelSize();
            for (int col = 0; col < grid->GetNumberCols(); ++col) right += grid->GetColSize(col);
            EXPECT_LE(right, grid->GetClientSize().x);
            // The rate columns keep room for a rate, and their headings show whole.
            wxClientDC dc(grid->GetGridWindow());
            dc.SetFont(grid->GetDefaultCellFont());
            for (int col : {0, 1, 3})
                EXPECT_GT(grid->GetColSize(col), dc.GetTextExtent(InRegion(wxT("0.0000 %"))).x + 10) << col;
            dc.SetFont(grid->GetLabelFont());
            for (int col : {0, 1, 3})
                EXPECT_GE(grid->GetColSize(col), dc.GetTextExtent(grid->GetColLabelValue(col)).x + 10) << col;
            test::Screenshot(settings, wxT("taxes-page-english-shop-") + language);
            ClickCentre(page->GetShowAllButton());
            Click(settings->GetCancelButton());
        });
    }
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
}

// Categories and locations named at length show whole in the grid: a
// heading wider than its column goes on as many lines as it needs, and the
// locations' column is as wide as the longest name.
TEST_F(TaxesWindowTest, LongCategoryAndLocationNamesShowWhole) {
    const wxString reduced = wxString::FromUTF8("IVA reducido (café)");
    const wxString mainland = wxString::FromUTF8("España (Península y Baleares)");
    ASSERT_GE(ProjectManager::GetInstance()->UpdateTaxCategory({wxT("IVA general"), reduced}), 0);
    ASSERT_GE(ProjectManager::GetInstance()->UpdateLocations({mainland, wxT("Canarias")}), 0);
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("Spanish"), wxT("English")}) {
        SCOPED_TRACE(language);
        ASSERT_GE(languages->ChangeLanguage(language), 0);
        Settle(100);
        OpenTaxes([&](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
            ClickCentre(page->GetShowAllButton());
            Settle(200);
            test::Screenshot(settings, wxT("taxes-long-names-") + language);
            const std::vector<wxString> rows = RowLabels(grid);
            EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), mainland));
            const std::vector<wxString> columns = ColLabels(grid);
            EXPECT_NE(columns.end(), std::find(columns.begin(), columns.end(), reduced));
            wxClientDC dc(grid->GetGridColLabelWindow());
            dc.SetFont(grid->GetLabelFont());
            for (int row = 0; row + 1 < grid->GetNumberRows(); ++row)
                EXPECT_GE(grid->GetRowLabelSize(), dc.GetTextExtent(grid->GetRowLabelValue(row)).x + 10)
                    << grid->GetRowLabelValue(row).utf8_string();
            for (int col = 0; col + 1 < grid->GetNumberCols(); ++col) {
                const wxString heading = grid->GetColLabelValue(col);
                if (heading.empty()) continue;  // the gap before shipping
                const int room = grid->GetColSize(col) - 10;
                if (dc.GetTextExtent(heading).x <= room) continue;
                // On two lines or more, each word whole.
                EXPECT_GE(grid->GetColLabelSize(), 2 * dc.GetCharHeight() + 4) << heading.utf8_string();
                for (const wxString& word : wxSplit(heading, wxT(' '), wxT('\0')))
                    EXPECT_LE(dc.GetTextExtent(word).x, room) << word.utf8_string();
            }
            int right = grid->GetRowLabelSize();
            for (int col = 0; col < grid->GetNumberCols(); ++col) right += grid->GetColSize(col);
            EXPECT_LE(right, grid->GetClientSize().x);
            ClickCentre(page->GetShowAllButton());
            Click(settings->GetCancelButton());
        });
    }
}

// The list of the location a new cart starts with shows the chosen name
// whole, the longest of the shipped lists and a long Spanish one included:
// the field holds the text some 12 pixels in from its left edge, and the
// arrow button, as wide as the list is high, at its right.
TEST_F(TaxesWindowTest, TheCartLocationListShowsTheChosenNameWhole) {
    const wxString mainland = wxString::FromUTF8("España (Península y Baleares)");
    const wxString capital = wxT("Australian Capital Territory");
    ProjectManager* project = ProjectManager::GetInstance();
    ASSERT_GE(project->UpdateLocations({mainland, capital, wxT("Canarias")}), 0);
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("Spanish"), wxT("German"), wxT("English")}) {
        SCOPED_TRACE(language);
        ASSERT_GE(languages->ChangeLanguage(language), 0);
        Settle(100);
        for (const wxString& chosen : {mainland, capital}) {
            StoreData store;
            ASSERT_GE(project->GetProject(store), 0);
            store.defaultLocation = chosen;
            project->SetProject(store);
            OpenTaxes([&](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid*) {
                wxComboBox* cart = page->GetCartLocationList();
                EXPECT_EQ(chosen, cart->GetStringSelection());
                if (chosen == mainland) test::Screenshot(settings, wxT("taxes-cart-location-") + language);
                const wxSize list = cart->GetSize();
                EXPECT_GE(list.x, cart->GetTextExtent(chosen).x + 12 + list.y + 12) << chosen.utf8_string();
                // The list and its label stay side by side inside the page.
                wxWindow* label = cart->GetPrevSibling();
                ASSERT_NE(nullptr, label);
                EXPECT_LE(label->GetRect().GetRight(), cart->GetRect().GetLeft());
                EXPECT_GE(label->GetSize().x, label->GetBestSize().x);
                EXPECT_LE(cart->GetRect().GetRight(), cart->GetParent()->GetClientSize().x);
                // The dialog takes no size below the one it shows.
                EXPECT_GE(settings->GetSize().x, settings->GetMinSize().x);
                Click(settings->GetCancelButton());
            });
        }
    }
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
}

// A location typed into the locations dialog while Shop Settings are open,
// as long as a name may be, widens the list, and the dialog with it, to
// show the name whole.
TEST_F(TaxesWindowTest, ALongLocationAddedInTheDialogShowsWholeInTheCartList) {
    const wxString murcia = wxString::FromUTF8("Comunidad Autónoma de la Región de Murcia (España)");
    // In Spanish, whose label leaves the list the least room.
    CLanguageManager* languages = CLanguageManager::GetInstance();
    ASSERT_GE(languages->ChangeLanguage(wxT("Spanish")), 0);
    Settle(100);
    Nested([this, murcia](wxDialog* dialog) {
        auto* locations = dynamic_cast<TaxLocationsDlg*>(dialog);
        ASSERT_NE(nullptr, locations);
        m_script.Then([murcia](wxDialog* ask) {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(ask);
            ASSERT_NE(nullptr, entry);
            entry->SetValue(murcia);
            ClickId(entry, wxID_OK);
        });
        ClickCentre(locations->GetAddIcon());
        ClickId(locations, wxID_OK);
    });
    OpenTaxes([murcia](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickRowLabel(grid, grid->GetNumberRows() - 1);  // " + Edit Location"
        Settle(200);
        wxComboBox* cart = page->GetCartLocationList();
        Choose(cart, murcia);
        Settle(200);
        test::Screenshot(settings, wxT("taxes-cart-location-typed"));
        const wxSize list = cart->GetSize();
        EXPECT_GE(list.x, cart->GetTextExtent(murcia).x + 12 + list.y + 12);
        EXPECT_LE(cart->GetRect().GetRight(), cart->GetParent()->GetClientSize().x);
        const wxRect client(wxPoint(0, 0), settings->GetClientSize());
        for (wxWindow* button : {static_cast<wxWindow*>(settings->GetOkButton()),
                                 static_cast<wxWindow*>(page->GetEditRatesButton())}) {
            const wxRect shown(settings->ScreenToClient(button->GetScreenPosition()), button->GetSize());
            EXPECT_TRUE(client.Contains(shown)) << button->GetLabel();
        }
        Click(settings->GetCancelButton());
    });
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
}

// The grid ends cleanly: the gap before the shipping column is blank space
// from the headings down, and past the last column and below the last row
// the grid's background shows, with no strip of empty heading or row label.
TEST_F(TaxesWindowTest, TheGridEndsWithItsLastColumnAndRowAndTheGapIsBlank) {
    ASSERT_GE(ProjectManager::GetInstance()->UpdateTaxCategory({wxT("Merchandise"), wxT("Food")}), 0);
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        Settle(200);
        grid->Refresh();
        const wxImage picture = Grab(settings).ConvertToImage();
        test::Screenshot(settings, wxT("taxes-grid-ends"));
        const wxPoint origin = settings->ScreenToClient(grid->ClientToScreen(wxPoint(0, 0)));
        // Colours as "rgb(r, g, b)", for readable failures.
        const wxString blank = grid->GetDefaultCellBackgroundColour().GetAsString(wxC2S_CSS_SYNTAX);
        ASSERT_NE(blank, grid->GetLabelBackgroundColour().GetAsString(wxC2S_CSS_SYNTAX));
        const int rowLabels = grid->GetRowLabelSize(), headings = grid->GetColLabelSize();
        const auto pixel = [&](int x, int y) {
            return wxColour(picture.GetRed(origin.x + x, origin.y + y), picture.GetGreen(origin.x + x, origin.y + y),
                            picture.GetBlue(origin.x + x, origin.y + y))
                .GetAsString(wxC2S_CSS_SYNTAX);
        };
        const int gap = grid->GetTaxesTable()->CategoryCount();
        ASSERT_TRUE(grid->GetTaxesTable()->IsSpacerCol(gap));
        const int lastCol = grid->GetNumberCols() - 1, lastRow = grid->GetNumberRows() - 1;
        const wxRect gapCell = grid->CellToRect(0, gap);
        const int gapX = rowLabels + gapCell.x + gapCell.width / 2;
        EXPECT_EQ(blank, pixel(gapX, headings / 2)) << "the gap's heading";
        for (int row = 0; row <= lastRow; ++row) {
            const wxRect cell = grid->CellToRect(row, gap);
            EXPECT_EQ(blank, pixel(gapX, headings + cell.y + cell.height / 2)) << row;
        }
        const int pastColumns = rowLabels + grid->CellToRect(0, lastCol).GetRight() + 3;
        ASSERT_LT(pastColumns, grid->GetClientSize().x - 2) << "the columns fill the grid";
        EXPECT_EQ(blank, pixel(pastColumns, headings / 2)) << "past the last heading";
        const int belowRows = headings + grid->CellToRect(lastRow, 0).GetBottom() + 5;
        ASSERT_LT(belowRows, grid->GetClientSize().y - 2);
        EXPECT_EQ(blank, pixel(rowLabels / 2, belowRows)) << "below the last row label";
        // The headings and row labels themselves keep their own colour.
        const wxRect first = grid->CellToRect(0, 0);
        EXPECT_NE(blank, pixel(rowLabels + first.x + 3, headings / 2));
        EXPECT_NE(blank, pixel(3, headings + first.y + first.height / 2));
        ClickCentre(page->GetShowAllButton());
        Click(settings->GetCancelButton());
    });
}

TEST_F(TaxesWindowTest, HelpButtonsExplainThePageAndEachDialog) {
    auto expectHelp = [](const wxString& caption) {
        return [caption](wxDialog* dialog) {
            auto* box = dynamic_cast<WarningDialog*>(dialog);
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(caption, box->GetTitle());
            EXPECT_TRUE(box->m_hyperlink->IsShown());
            EXPECT_EQ(wxT("Click here for more information"), box->m_hyperlink->GetLabel());
            EXPECT_TRUE(box->m_hyperlink->GetURL().EndsWith(wxT("/vostrell/help")));
            Click(box->m_yesButton);
        };
    };
    Nested([expectHelp](wxDialog* dialog) {
        // Every piece of the page's help is shown, the bulleted ones included
        // whatever the process's locale makes of non-ASCII source text.
        auto* box = dynamic_cast<WarningDialog*>(dialog);
        ASSERT_NE(nullptr, box);
        const wxString text = box->m_messageText->GetLabelText();
        for (const wchar_t* piece : {L"\u2022 Edit Tax Rates:", L"\u2022 Edit Location:", L"Note: You must first",
                                     L"\u2022 Edit Category:", L"\u2022 Hide Unused Taxes:", L"\u2022 Tip:"})
            EXPECT_NE(wxNOT_FOUND, text.Find(piece)) << wxString(piece);
        test::Screenshot(box, wxT("taxes-help-en"));
        expectHelp(wxT("Tax Help"))(dialog);
    });
    Nested([this, expectHelp](wxDialog* dialog) {
        m_script.Then(expectHelp(wxT("Tax Rates Help")));
        ClickId(dialog, 10012);
        ClickId(dialog, wxID_CANCEL);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid*) {
        ClickCentre(page->GetHelpButton());
        ClickCentre(page->GetEditRatesButton());
        Click(settings->GetCancelButton());
    });
}

// Under German regional settings the comma is the decimal character and the
// full stop groups thousands: "8.75" is no rate. The Tax Rates dialog puts
// the rate it had back, says why at the field, and OK stops once on it
// instead of keeping the old rate without a word.
class TaxesGermanRegionTest : public TaxesWindowTest {
protected:
    void SetUp() override {
        m_region.reset(new ScopedEnv(wxT("LC_ALL"), wxT("de_DE.UTF-8")));
        TaxesWindowTest::SetUp();
        ForgetFieldNotices();
    }
    void TearDown() override {
        TaxesWindowTest::TearDown();
        m_region.reset();
    }
    std::unique_ptr<ScopedEnv> m_region;
};

TEST_F(TaxesGermanRegionTest, ARateWithAFullStopForDecimalsIsPutBackAndOkStopsOnIt) {
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{70000, 4});
    project->SetTaxValue(wxT("International"), wxT("Merchandise"), DecimalValue{70000, 4});

    Nested([](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        ASSERT_EQ(1u, rates->GetRows().size());
        CCustomNumericalTextCtrl* entry = rates->GetRows()[0].entry;
        EXPECT_EQ(wxT("7,0000"), entry->GetValue());
        TypeInto(entry, "8.75");
        ClickId(rates, wxID_OK);
        ASSERT_TRUE(rates->IsModal());
        EXPECT_EQ(wxT("7,0000"), entry->GetValue());
        EXPECT_EQ(wxT("A full stop separates thousands: three digits follow it. The earlier value is back"), LastFieldNotice());
        EXPECT_EQ(entry, LastFieldNoticeField());
        test::Screenshot(rates, wxT("tax-rates-full-stop-german-region"));
        TypeInto(entry, "8,75");
        ClickId(rates, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetEditRatesButton());
        EXPECT_EQ(wxT("8,7500 %"), grid->GetCellValue(0, 0));
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<int64_t>{87500, 0}), ProjectRates());
}

// Under German settings prices read "1.234,50" and rates "1234,5000 %". Rates
// group their thousands too, in the grid and in the Tax Rates dialog, and a
// grouped rate typed there is taken; the shop keeps the number.
TEST_F(TaxesGermanRegionTest, RatesGroupTheirThousandsAsPricesDo) {
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{12345000, 4});
    project->SetTaxValue(wxT("International"), wxT("Merchandise"), DecimalValue{12345000, 4});
    Nested([](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        ASSERT_EQ(1u, rates->GetRows().size());
        CCustomNumericalTextCtrl* entry = rates->GetRows()[0].entry;
        EXPECT_EQ(wxT("1.234,5000"), entry->GetValue());
        test::Screenshot(rates, wxT("tax-rates-grouped-german-region"));
        // Typed plainly, shown grouped once left.
        entry->SetFocus();
        ASSERT_TRUE(PumpUntil([entry] { return wxWindow::FindFocus() == entry; }, std::chrono::seconds(30)));
        wxUIActionSimulator keys;
        keys.Char('a', wxMOD_CONTROL);
        for (char c : std::string("2345,75")) keys.Char(c);
        ASSERT_TRUE(PumpUntil([entry] { return entry->GetValue() == wxT("2345,75"); }, std::chrono::seconds(30)))
            << entry->GetValue();
        PressKey(WXK_TAB);
        EXPECT_TRUE(PumpUntil([entry] { return entry->GetValue() == wxT("2.345,7500"); }, std::chrono::seconds(30)))
            << entry->GetValue();
        ClickId(rates, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        EXPECT_EQ(wxT("1.234,5000 %"), grid->GetCellValue(0, 0));
        ClickCentre(page->GetEditRatesButton());
        EXPECT_EQ(wxT("2.345,7500 %"), grid->GetCellValue(0, 0));
        // A grouped rate typed into a cell is that rate.
        TypeRate(grid, 0, 0, wxT("1.500,25"));
        EXPECT_EQ(wxT("1.500,2500 %"), grid->GetCellValue(0, 0));
        test::Screenshot(settings, wxT("taxes-grid-grouped-german-region"));
        Click(settings->GetOkButton());
    });
    EXPECT_EQ(15002500, ProjectRate(wxT("International"), wxT("Merchandise")));
}

// The Tax Rates dialog tells at the same moment as every other number field:
// "12.50" is put back when Tab leaves it, with its note, not only at OK. The
// note OK brings stands over the dialog, never behind it, and beside the rate.
TEST_F(TaxesGermanRegionTest, ARateIsPutBackOnTabAndTheNoteAtOkIsOverTheDialog) {
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{70000, 4});
    project->SetTaxValue(wxT("International"), wxT("Merchandise"), DecimalValue{70000, 4});

    Nested([](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        CCustomNumericalTextCtrl* entry = rates->GetRows()[0].entry;
        const wxString putBack =
            wxString::Format(_("%s. The earlier value is back"),
                             _("A full stop separates thousands: three digits follow it"));
        // As the owner does: into the rate, all of it selected, the keys, and Tab.
        auto typeRate = [entry](const char* text) {
            entry->SetFocus();
            ASSERT_TRUE(PumpUntil([entry] { return wxWindow::FindFocus() == entry; }, std::chrono::seconds(30)));
            wxUIActionSimulator keys;
            keys.Char('a', wxMOD_CONTROL);
            for (const char* c = text; *c; ++c) keys.Char(*c);
            ASSERT_TRUE(PumpUntil([entry, text] { return entry->GetValue() == wxString(text); },
                                  std::chrono::seconds(30)))
                << entry->GetValue();
        };
        typeRate("12.50");
        PressKey(WXK_TAB);
        EXPECT_TRUE(PumpUntil([entry] { return wxWindow::FindFocus() != entry; }, std::chrono::seconds(30)));
        EXPECT_TRUE(PumpUntil([entry] { return entry->GetValue() == wxT("7,0000"); }, std::chrono::seconds(30)))
            << "left as " << entry->GetValue();
        EXPECT_EQ(putBack, LastFieldNotice());
        EXPECT_EQ(entry, LastFieldNoticeField());

        ForgetFieldNotices();
        typeRate("12.50");
        wxWindow* ok = rates->FindWindow(wxID_OK);
        MovePointerInto(ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2));
        wxUIActionSimulator().MouseClick();
        EXPECT_TRUE(PumpUntil([entry] { return entry->GetValue() == wxT("7,0000"); }, std::chrono::seconds(30)));
        ASSERT_TRUE(rates->IsModal());
        EXPECT_EQ(putBack, LastFieldNotice());
        ASSERT_TRUE(PumpUntil([] { return FieldNoticeWindow() != nullptr; }, std::chrono::seconds(30)));
        EXPECT_TRUE(PumpUntil([rates] { return FieldNoticeWindow() && DrawnOver(FieldNoticeWindow(), rates); },
                              std::chrono::seconds(30)))
            << "the note is drawn behind its dialog";
        ASSERT_NE(nullptr, FieldNoticeWindow());
        const wxRect note = FieldNoticeWindow()->GetScreenRect();
        EXPECT_FALSE(note.Intersects(entry->GetScreenRect()));
        EXPECT_TRUE(rates->GetScreenRect().Contains(note));
        ScreenshotAsShown(rates, wxT("tax-rates-note-after-ok-german-region"));
        typeRate("8,75");
        ClickId(rates, wxID_OK);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid*) {
        ClickCentre(page->GetEditRatesButton());
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<int64_t>{87500, 0}), ProjectRates());
}

// The button of a rows dialog with this label.
wxButton* ButtonLabelled(wxWindow* parent, const wxString& label) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button && button->GetLabelText() == label) return button;
        if (wxButton* inner = ButtonLabelled(child, label)) return inner;
    }
    return nullptr;
}

// True when the whole window is in sight: inside the area that its scrolled
// list shows and inside its dialog.
bool InSight(wxWindow* window, wxWindow* list, wxWindow* dialog) {
    const wxRect shown(list->ClientToScreen(wxPoint(0, 0)), list->GetClientSize());
    const wxRect box = window->GetScreenRect();
    return shown.Contains(box) && dialog->GetScreenRect().Contains(box);
}

// Six rates, or six categories: the rows dialog cut "Add More" off below the
// list and kept its first size. It grows with its rows, and "Add More" adds
// one more still in sight.
TEST_F(TaxesWindowTest, SixRowsLeaveEveryRowAndAddMoreInSight) {
    ProjectManager* project = ProjectManager::GetInstance();
    StoreData store;
    project->GetProject(store);
    ApplyTaxCategoryEdits(store,
                          {{wxT("Merchandise"), wxT("Merchandise")},
                           {wxT(""), wxT("Food")},
                           {wxT(""), wxT("Books")},
                           {wxT(""), wxT("Plants")},
                           {wxT(""), wxT("Tools")},
                           {wxT(""), wxT("Toys")}},
                          wxT("Merchandise"));
    project->SetProject(store);
    for (int rate = 1; rate <= 6; ++rate) project->AddTaxRate(DecimalValue{rate * 25000, 4});

    auto checkRows = [](wxDialog* dialog, const std::vector<wxWindow*>& rows, const wxString& picture) {
        wxButton* addMore = ButtonLabelled(dialog, _("Add More"));
        ASSERT_NE(nullptr, addMore);
        wxWindow* list = addMore->GetParent();
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(InSight(rows[i], list, dialog)) << "row " << i;
        EXPECT_TRUE(InSight(addMore, list, dialog)) << "\"Add More\" is cut off";
        EXPECT_TRUE(InSight(dialog->FindWindow(wxID_OK), dialog, dialog));
        ScreenshotAsShown(dialog, picture);
        ClickCentre(addMore);
    };
    Nested([&checkRows](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        ASSERT_EQ(6u, rates->GetRows().size());
        std::vector<wxWindow*> rows;
        for (const auto& row : rates->GetRows()) rows.push_back(row.entry);
        checkRows(rates, rows, wxT("tax-rates-six-rows"));
        ASSERT_TRUE(PumpUntil([rates] { return rates->GetRows().size() == 7u; }, std::chrono::seconds(30)));
        rows.push_back(rates->GetRows().back().entry);
        HandleTheQueue();
        checkRows(rates, rows, wxT("tax-rates-seven-rows"));
        ClickId(rates, wxID_CANCEL);
    });
    Nested([&checkRows](wxDialog* dialog) {
        auto* categories = dynamic_cast<TaxCategoriesDlg*>(dialog);
        ASSERT_NE(nullptr, categories);
        ASSERT_EQ(6u, categories->GetRows().size());
        std::vector<wxWindow*> rows;
        for (const auto& row : categories->GetRows()) rows.push_back(row.name);
        rows.push_back(categories->GetNoneRadio());
        checkRows(categories, rows, wxT("tax-categories-six-rows"));
        ASSERT_TRUE(PumpUntil([categories] { return categories->GetRows().size() == 7u; }, std::chrono::seconds(30)));
        HandleTheQueue();
        checkRows(categories, {categories->GetRows().back().name}, wxT("tax-categories-seven-rows"));
        ClickId(categories, wxID_CANCEL);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetEditRatesButton());
        // Six categories make the grid wider than its page: scrolled as the
        // owner scrolls it to reach "+ Edit Category".
        grid->MakeCellVisible(0, grid->GetNumberCols() - 1);
        Settle(150);
        ClickColLabel(grid, grid->GetNumberCols() - 1);
        Click(settings->GetCancelButton());
    });
}

// True when the whole window is shown: inside every window around it, up to
// and with its dialog, and on the screen.
bool WhollyShown(wxWindow* window, wxWindow* dialog) {
    const wxRect box = window->GetScreenRect();
    if (!wxGetClientDisplayRect().Contains(box)) return false;
    for (wxWindow* around = window->GetParent(); around; around = around->GetParent()) {
        if (!wxRect(around->ClientToScreen(wxPoint(0, 0)), around->GetClientSize()).Contains(box)) return false;
        if (around == dialog) break;
    }
    return true;
}

// The Tax Rates dialog with rows enough for its list to scroll: the heading,
// its help button and the introduction scrolled away with the rows, and a
// notch of the mouse wheel moved the list by 3 pixels. They stay in sight
// wherever the list is, and a notch moves it by half a row at least. (Run on
// a 1024 x 768 screen by test_shopsettings_small_screen too.)
TEST_F(TaxesWindowTest, ALongListOfRatesScrollsByTheWheelUnderItsHeading) {
    ProjectManager* project = ProjectManager::GetInstance();
    for (int rate = 1; project->GetTaxRates().size() < 6; ++rate) project->AddTaxRate(DecimalValue{rate * 25000, 4});
    Nested([](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        wxButton* addMore = ButtonLabelled(rates, _("Add More"));
        ASSERT_NE(nullptr, addMore);
        auto* list = dynamic_cast<wxScrolledWindow*>(addMore->GetParent());
        ASSERT_NE(nullptr, list);
        auto scrolls = [list] { return list->GetVirtualSize().y > list->GetClientSize().y; };
        for (int added = 0; !scrolls() && added < 80; ++added) {
            if (!InSight(addMore, list, rates)) {
                addMore->SetFocus();  // the list scrolls to the button, as Tab to it does
                HandleTheQueue();
            }
            const size_t rows = rates->GetRows().size();
            ClickCentre(addMore);
            ASSERT_TRUE(PumpUntil([rates, rows] { return rates->GetRows().size() == rows + 1; },
                                  std::chrono::seconds(30)));
            HandleTheQueue();
        }
        ASSERT_TRUE(scrolls()) << rates->GetRows().size() << " rows and the list does not scroll";
        std::vector<wxWindow*> standing;
        for (wxWindow* child : rates->GetChildren()) {
            auto* label = dynamic_cast<wxStaticText*>(child);
            if (label && (label->GetLabel() == _("Tax Rates") ||
                          label->GetLabel() == _("Define the rates you want to use for your taxes:")))
                standing.push_back(label);
        }
        wxWindow* help = rates->FindWindow(10012);
        ASSERT_NE(nullptr, help);
        standing.push_back(help);
        ASSERT_EQ(3u, standing.size()) << "the heading or the introduction is inside the list";

        // A notch over the list, between its first two rows, from the top.
        list->Scroll(0, 0);
        HandleTheQueue();
        const wxRect first = rates->GetRows()[0].entry->GetRect(), second = rates->GetRows()[1].entry->GetRect();
        MovePointerInto(list, wxPoint(first.x + first.width / 2, (first.GetBottom() + second.y) / 2));
        const int top = list->CalcUnscrolledPosition(wxPoint(0, 0)).y;
        ASSERT_TRUE(TurnWheelOneNotch(true));
        ASSERT_TRUE(PumpUntil([list, top] { return list->CalcUnscrolledPosition(wxPoint(0, 0)).y != top; },
                              std::chrono::seconds(30)))
            << "the wheel did not move the list";
        Settle(300);
        const int moved = list->CalcUnscrolledPosition(wxPoint(0, 0)).y - top;
        const int row = second.y - first.y;
        EXPECT_GE(moved, row / 2) << "a notch moved the list by " << moved << " px, a row is " << row << " px";
        EXPECT_LE(moved, list->GetClientSize().y);
        for (wxWindow* window : standing) EXPECT_TRUE(WhollyShown(window, rates)) << "after the wheel";

        // At the list's end, where the last row has the focus.
        rates->GetRows().back().entry->SetFocus();
        HandleTheQueue();
        ASSERT_GT(list->CalcUnscrolledPosition(wxPoint(0, 0)).y, 0);
        EXPECT_TRUE(InSight(rates->GetRows().back().entry, list, rates));
        for (wxWindow* window : standing) EXPECT_TRUE(WhollyShown(window, rates)) << "at the list's end";
        ScreenshotAsShown(rates, wxT("tax-rates-long-list-at-its-end"));
        ClickId(rates, wxID_CANCEL);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid*) {
        ClickCentre(page->GetEditRatesButton());
        Click(settings->GetCancelButton());
    });
}

// The Tax Rates dialog as an owner works it, whatever focus reports the
// desktop gives a dialog just opened: a click into the rate, Ctrl+A and the
// keys, then Tab. The rate is put back at Tab, with its note.
TEST_F(TaxesGermanRegionTest, ARateTypedAfterAClickIsPutBackOnTabWithItsNote) {
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{70000, 4});
    project->SetTaxValue(wxT("International"), wxT("Merchandise"), DecimalValue{70000, 4});
    Nested([](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        CCustomNumericalTextCtrl* entry = rates->GetRows()[0].entry;
        const wxString putBack =
            wxString::Format(_("%s. The earlier value is back"),
                             _("A full stop separates thousands: three digits follow it"));
        ForgetFieldNotices();
        MovePointerInto(entry, wxPoint(entry->GetClientSize().x / 2, entry->GetClientSize().y / 2));
        wxUIActionSimulator keys;
        keys.MouseClick();
        keys.Char('a', wxMOD_CONTROL);
        for (char c : std::string("12.50")) keys.Char(c);
        ASSERT_TRUE(PumpUntil([entry] { return entry->GetValue() == wxT("12.50"); }, std::chrono::seconds(30)))
            << entry->GetValue();
        PressKey(WXK_TAB);
        EXPECT_TRUE(PumpUntil([entry] { return entry->GetValue() == wxT("7,0000"); }, std::chrono::seconds(30)))
            << "left as " << entry->GetValue();
        EXPECT_TRUE(PumpUntil([&putBack] { return ShownFieldNotice() == putBack; }, std::chrono::seconds(30)))
            << "Tab said nothing; last said: " << LastFieldNotice();
        ScreenshotAsShown(rates, wxT("tax-rates-tab-after-click-german-region"));
        ClickId(rates, wxID_CANCEL);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid*) {
        ClickCentre(page->GetEditRatesButton());
        Click(settings->GetCancelButton());
    });
}

// More rates than the screen holds: the list scrolls. A rate put back in a row
// far down the list is told at that row, not at the top of the list beside
// the introduction; and the first row's note, given when OK finds it while the
// list shows its end, brings that row back into sight with it.
TEST_F(TaxesGermanRegionTest, ANoteStandsAtItsRowInAScrolledList) {
    ProjectManager* project = ProjectManager::GetInstance();
    for (int rate = 1; rate <= 40; ++rate) project->AddTaxRate(DecimalValue{rate * 5000, 4});
    Nested([](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        ASSERT_EQ(40u, rates->GetRows().size());
        wxButton* addMore = ButtonLabelled(rates, _("Add More"));
        ASSERT_NE(nullptr, addMore);
        wxWindow* list = addMore->GetParent();
        const wxString putBack = wxString::Format(_("%s. The earlier value is back"),
                                                  _("A full stop separates thousands: three digits follow it"));
        EXPECT_TRUE(rates->GetScreenRect().Intersects(wxGetClientDisplayRect())) << "the dialog is off the screen";
        EXPECT_LE(rates->GetSize().y, wxGetClientDisplayRect().height) << "the dialog is taller than the screen";
        // Near a note means beside or just below or above its row: closer
        // than a row's height (the rows stand 10 pixels apart, so a note a
        // row's height away is another row's).
        auto near = [](wxWindow* note, wxWindow* row) {
            const wxRect a = note->GetScreenRect(), b = row->GetScreenRect();
            return std::max({0, b.y - a.GetBottom(), a.y - b.GetBottom()}) < b.height;
        };
        auto typeRate = [](CCustomNumericalTextCtrl* entry, const char* text) {
            entry->SetFocus();
            ASSERT_TRUE(PumpUntil([entry] { return wxWindow::FindFocus() == entry; }, std::chrono::seconds(30)));
            HandleTheQueue();
            wxUIActionSimulator keys;
            keys.Char('a', wxMOD_CONTROL);
            for (const char* c = text; *c; ++c) keys.Char(*c);
            ASSERT_TRUE(PumpUntil([entry, text] { return entry->GetValue() == wxString(text); },
                                  std::chrono::seconds(30)))
                << entry->GetValue();
        };

        // A row far down: the list scrolls to it as it takes the focus.
        CCustomNumericalTextCtrl* deep = rates->GetRows()[35].entry;
        typeRate(deep, "12.50");
        ASSERT_TRUE(InSight(deep, list, rates)) << "the focused row is out of sight";
        ForgetFieldNotices();
        PressKey(WXK_TAB);
        EXPECT_TRUE(PumpUntil([deep] { return deep->GetValue() == wxT("18,0000"); }, std::chrono::seconds(30)))
            << "left as " << deep->GetValue();
        ASSERT_TRUE(PumpUntil([&putBack] { return ShownFieldNotice() == putBack; }, std::chrono::seconds(30)))
            << "last said: " << LastFieldNotice();
        HandleTheQueue();
        ASSERT_NE(nullptr, FieldNoticeWindow());
        EXPECT_TRUE(near(FieldNoticeWindow(), deep))
            << "note at y " << FieldNoticeWindow()->GetScreenRect().y << ", its row at y " << deep->GetScreenRect().y;
        ScreenshotAsShown(rates, wxT("tax-rates-scrolled-note-deep-row-german-region"));

        // The first row typed wrong, the focus taken to the end of the list,
        // and OK: the first row is put back and its note is at it, in sight.
        CCustomNumericalTextCtrl* first = rates->GetRows()[0].entry;
        typeRate(first, "12.50");
        ForgetFieldNotices();
        typeRate(rates->GetRows()[39].entry, "7");
        ASSERT_FALSE(InSight(first, list, rates)) << "the list did not scroll to its end";
        ClickId(rates, wxID_OK);
        ASSERT_TRUE(rates->IsModal());
        EXPECT_TRUE(PumpUntil([first] { return first->GetValue() == wxT("0,5000"); }, std::chrono::seconds(30)))
            << first->GetValue();
        ASSERT_TRUE(PumpUntil([&putBack] { return ShownFieldNotice() == putBack; }, std::chrono::seconds(30)))
            << "last said: " << LastFieldNotice();
        HandleTheQueue();
        EXPECT_TRUE(InSight(first, list, rates)) << "the row the note speaks of is out of sight";
        ASSERT_NE(nullptr, FieldNoticeWindow());
        EXPECT_TRUE(near(FieldNoticeWindow(), first))
            << "note at y " << FieldNoticeWindow()->GetScreenRect().y << ", its row at y " << first->GetScreenRect().y;
        ScreenshotAsShown(rates, wxT("tax-rates-scrolled-note-first-row-german-region"));
        ClickId(rates, wxID_CANCEL);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid*) {
        ClickCentre(page->GetEditRatesButton());
        Click(settings->GetCancelButton());
    });
}

// A rate cell typed one key at a time under German regional settings: a
// second decimal comma is refused and so is the digit typed after it (19,55 %
// was stored), and the 19,5 the refusal left is not the rate typed either:
// the cell keeps its own. A grouped rate is read once, by the cell's own rules.
TEST_F(TaxesGermanRegionTest, ARateCellNeverStoresAnotherNumberThanTheOneTyped) {
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        TypeRate(grid, 0, 0, "19,5,5");
        EXPECT_EQ(0, ProjectRate(wxT("International"), wxT("Merchandise")));
        EXPECT_EQ(wxT("0,0000 %"), grid->GetCellValue(0, 0));
        EXPECT_EQ(wxT("Only one decimal separator. The earlier value is back"), LastFieldNotice());
        TypeRate(grid, 0, 0, "1.234,5");
        EXPECT_EQ(12345000, ProjectRate(wxT("International"), wxT("Merchandise")));
        EXPECT_EQ(wxT("1.234,5000 %"), grid->GetCellValue(0, 0));  // shown grouped, as prices
        Click(settings->GetOkButton());
    });
    EXPECT_EQ(12345000, ProjectRate(wxT("International"), wxT("Merchandise")));
}

// The note of a rate put back stands until the owner's next good entry:
// a good rate typed into the cell right after it ends the note at once.
TEST_F(TaxesGermanRegionTest, AGoodRateEndsTheNoteOfTheOnePutBack) {
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        TypeRate(grid, 0, 0, "19,5,5");
        ASSERT_TRUE(PumpUntil([] { return ShownFieldNotice() == wxT("Only one decimal separator. The earlier value is back"); },
                              std::chrono::seconds(30)))
            << "no note at the cell; last said: " << LastFieldNotice();
        TypeRate(grid, 0, 0, "7,5");
        HandleTheQueue();
        EXPECT_EQ(75000, ProjectRate(wxT("International"), wxT("Merchandise")));
        EXPECT_EQ(wxString(), ShownFieldNotice());
        ScreenshotAsShown(settings, wxT("taxes-grid-good-rate-ends-note-german-region"));
        Click(settings->GetOkButton());
    });
}

// The sample shop's grid under German regional settings and interface:
// every note of a rate cell stands at that cell, keeps off the other rates,
// and a rate put back on Enter is told there too.
class TaxesGermanSampleShopTest : public TaxesGermanRegionTest {
protected:
    void SetUp() override {
        TaxesGermanRegionTest::SetUp();
        if (HasFatalFailure()) return;
        LoadSampleShop();
        ForgetFieldNotices();
    }
    static wxRect CellOnScreen(TaxesGrid* grid, int row, int col) {
        const wxRect cell = grid->CellToRect(row, col);
        return wxRect(grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(cell.GetTopLeft())),
                      cell.GetSize());
    }
};

TEST_F(TaxesGermanSampleShopTest, ARateCellsNotesStandAtItAndKeepOffTheOtherRates) {
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        int plants = -1;
        for (int col = 0; col < grid->GetNumberCols(); ++col)
            if (grid->GetColLabelValue(col) == wxT("Plants")) plants = col;
        ASSERT_GE(plants, 0);
        ASSERT_GE(grid->GetNumberRows(), 3);
        const wxString before = grid->GetCellValue(0, plants);
        // Every value of the grid but the cell typed into.
        auto expectOffTheRates = [grid, plants](const char* what) {
            ASSERT_NE(nullptr, FieldNoticeWindow()) << what;
            const wxRect note = FieldNoticeWindow()->GetScreenRect();
            for (int row = 0; row < grid->GetNumberRows(); ++row)
                for (int col = 0; col < grid->GetNumberCols(); ++col) {
                    if ((row == 0 && col == plants) || grid->GetCellValue(row, col).empty()) continue;
                    EXPECT_FALSE(note.Intersects(CellOnScreen(grid, row, col)))
                        << what << ": the note covers " << grid->GetCellValue(row, col) << " at " << row << "," << col;
                }
        };

        ClickCell(grid, 0, plants);
        ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        wxUIActionSimulator sim;
        for (char c : std::string("12,5,")) sim.Char(c);
        ASSERT_TRUE(PumpUntil([] { return ShownFieldNotice() == _("Only one decimal separator"); },
                              std::chrono::seconds(30)));
        expectOffTheRates("a second decimal comma");
        ScreenshotAsShown(settings, wxT("taxes-grid-second-comma-note-german-region"));
        PressKey(WXK_ESCAPE);
        ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));

        // "12.50" is no rate here: Enter leaves the cell its own, and says so at it.
        TypeRate(grid, 0, plants, "12.50");
        EXPECT_EQ(before, grid->GetCellValue(0, plants));
        const wxString putBack =
            wxString::Format(_("%s. The earlier value is back"),
                             _("A full stop separates thousands: three digits follow it"));
        ASSERT_TRUE(PumpUntil([&putBack] { return ShownFieldNotice() == putBack; }, std::chrono::seconds(30)))
            << "no note at the cell; last said: " << LastFieldNotice();
        // Enter took the cursor down: around a first row's cell every place
        // covers some rate, and the note stands at its cell over the edge of
        // one, but never over the cell the next key opens nor the headings.
        ASSERT_NE(nullptr, FieldNoticeWindow());
        const wxRect note = FieldNoticeWindow()->GetScreenRect();
        const wxRect cell = CellOnScreen(grid, 0, plants);
        EXPECT_FALSE(note.Intersects(cell));
        EXPECT_FALSE(note.Intersects(CellOnScreen(grid, grid->GetGridCursorRow(), grid->GetGridCursorCol())));
        EXPECT_FALSE(note.Intersects(grid->GetGridColLabelWindow()->GetScreenRect()));
        EXPECT_LE(std::max({0, cell.y - note.GetBottom(), note.y - cell.GetBottom()}), cell.height);
        EXPECT_TRUE(settings->GetScreenRect().Contains(note));
        EXPECT_LT(std::abs(note.GetTop() - cell.GetBottom()) + std::abs(note.GetLeft() - cell.GetLeft()), 400);
        ScreenshotAsShown(settings, wxT("taxes-grid-put-back-note-german-region"));
        Click(settings->GetCancelButton());
    });
}

// A rate cell opened by a click (its rate selected), typed into key by key
// and left with Enter; the owner's keys are typed once the field has the
// focus.
void TypeIntoCellAndEnter(TaxesGrid* grid, int row, int col, const char* typed,
                          const std::function<void(wxTextCtrl*)>& whileTyped = nullptr) {
    const wxRect rect = grid->CellToRect(row, col);
    const wxPoint centre = grid->CalcScrolledPosition(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    MovePointerInto(grid->GetGridWindow(), centre);
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)))
        << "one click opens the cell's editor";
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    auto* numeric = dynamic_cast<GridCellNumericalComboEditor*>(editor);
    NumericalComboBox* combo = numeric ? numeric->Combo() : nullptr;
    editor->DecRef();
    ASSERT_NE(nullptr, combo);
    wxTextCtrl* field = combo->GetNumericField();
    ASSERT_NE(nullptr, field);
    ASSERT_TRUE(PumpUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(30)));
    TypeKeyByKey(typed);
    if (whileTyped) whileTyped(field);
    EventsSeen released(nullptr, wxEVT_KEY_UP, WXK_RETURN);
    wxUIActionSimulator().Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
    HandleTheQueue();
}

// The regional settings given (LC_ALL), a rate of 7 % in International's
// Merchandise cell and the rates list.
class TaxesInRegionTest : public TaxesWindowTest {
protected:
    explicit TaxesInRegionTest(const wxChar* region) : m_regionName(region) {}
    void SetUp() override {
        m_region.reset(new ScopedEnv(wxT("LC_ALL"), m_regionName));
        TaxesWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ForgetFieldNotices();
        ProjectManager* project = ProjectManager::GetInstance();
        project->AddTaxRate(DecimalValue{70000, 4});
        project->SetTaxValue(wxT("International"), wxT("Merchandise"), DecimalValue{70000, 4});
    }
    void TearDown() override {
        TaxesWindowTest::TearDown();
        m_region.reset();
    }

private:
    const wxChar* m_regionName;
    std::unique_ptr<ScopedEnv> m_region;
};

class TaxesNoThousandsRegionTest : public TaxesInRegionTest {
protected:
    TaxesNoThousandsRegionTest() : TaxesInRegionTest(wxT("C.UTF-8")) {}
};

// Regional settings that group no thousands (C.UTF-8) with the English
// interface: a comma is refused with "Use . for decimals" and the digits
// after it are held back. "1,95", "7,5" and "12,5" typed into a cell and
// ended with Enter stored 1, 7 and 12 %, the "1", "7" and "12" the refused
// comma had left. A cell, or the Tax Rates dialog's field, left then keeps
// the rate it had, with the reason at it.
TEST_F(TaxesNoThousandsRegionTest, ARateCutShortByARefusedKeyIsNeverStored) {
    const wxString comma = wxString::Format(_("Use %s for decimals"), wxT("."));
    const wxString putBack = wxString::Format(_("%s. The earlier value is back"), comma);
    Nested([&](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        CCustomNumericalTextCtrl* entry = rates->GetRows()[0].entry;
        entry->SetFocus();
        ASSERT_TRUE(PumpUntil([entry] { return wxWindow::FindFocus() == entry; }, std::chrono::seconds(30)));
        entry->SelectAll();
        ForgetFieldNotices();
        TypeKeyByKey("1,95");
        EXPECT_EQ(wxT("1"), entry->GetValue());
        EXPECT_EQ(comma, ShownFieldNotice());
        PressKey(WXK_TAB);
        EXPECT_TRUE(PumpUntil([entry] { return entry->GetValue() == wxT("7.0000"); }, std::chrono::seconds(30)))
            << "left as " << entry->GetValue();
        EXPECT_TRUE(PumpUntil([&] { return ShownFieldNotice() == putBack; }, std::chrono::seconds(30)))
            << "last said: " << LastFieldNotice();
        EXPECT_EQ(entry, LastFieldNoticeField());
        ScreenshotAsShown(rates, wxT("tax-rates-held-keys-c-region"));
        // OK stops once on the rate put back, then takes it.
        ClickId(rates, wxID_OK);
        ASSERT_TRUE(rates->IsModal());
        ClickId(rates, wxID_OK);
    });
    OpenTaxes([&](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        for (const char* typed : {"1,95", "7,5", "12,5"}) {
            SCOPED_TRACE(typed);
            ForgetFieldNotices();
            TypeIntoCellAndEnter(grid, 0, 0, typed, [&](wxTextCtrl* field) {
                EXPECT_EQ(wxString(typed).BeforeFirst(','), field->GetValue());
                EXPECT_EQ(comma, ShownFieldNotice());
            });
            EXPECT_EQ(wxT("7.0000 %"), grid->GetCellValue(0, 0));
            EXPECT_EQ(70000, ProjectRate(wxT("International"), wxT("Merchandise")));
            EXPECT_TRUE(PumpUntil([&] { return ShownFieldNotice() == putBack; }, std::chrono::seconds(30)))
                << "last said: " << LastFieldNotice();
        }
        ScreenshotAsShown(settings, wxT("taxes-grid-held-keys-c-region"));
        ClickCentre(page->GetEditRatesButton());
        Click(settings->GetOkButton());
    });
    EXPECT_EQ(70000, ProjectRate(wxT("International"), wxT("Merchandise")));
    EXPECT_EQ((std::vector<int64_t>{70000, 0}), ProjectRates());
}

// A cell holding 7,5 % under German regional settings and interface: "-"
// typed over its selected rate is refused before it reaches the text, "3"
// after it is held, and Enter keeps 7,5 % with the reason at the cell (it
// stored 0 % without a word). A cell emptied and left is its rate put back,
// never 0.
TEST_F(TaxesGermanRegionTest, ANegativeOrEmptyRateCellKeepsItsRate) {
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("German")), 0);
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{75000, 4});
    project->SetTaxValue(wxT("International"), wxT("Merchandise"), DecimalValue{75000, 4});
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        ASSERT_EQ(wxT("7,5000 %"), grid->GetCellValue(0, 0));
        const wxString negative = _("This value cannot be negative");
        TypeIntoCellAndEnter(grid, 0, 0, "-3", [&](wxTextCtrl* field) {
            EXPECT_EQ(wxT("7,5000"), field->GetValue());
            EXPECT_EQ(negative, ShownFieldNotice());
        });
        EXPECT_EQ(wxT("7,5000 %"), grid->GetCellValue(0, 0));
        EXPECT_EQ(75000, ProjectRate(wxT("International"), wxT("Merchandise")));
        const wxString kept = wxString::Format(_("%s. The earlier value is back"), negative);
        EXPECT_TRUE(PumpUntil([&] { return ShownFieldNotice() == kept; }, std::chrono::seconds(30)))
            << "last said: " << LastFieldNotice();
        EXPECT_EQ(grid->GetGridWindow(), LastFieldNoticeField());
        ScreenshotAsShown(settings, wxT("taxes-grid-negative-kept-german"));

        ForgetFieldNotices();
        TypeIntoCellAndEnter(grid, 0, 0, "\b", [](wxTextCtrl* field) { EXPECT_EQ(wxString(), field->GetValue()); });
        EXPECT_EQ(wxT("7,5000 %"), grid->GetCellValue(0, 0));
        EXPECT_EQ(75000, ProjectRate(wxT("International"), wxT("Merchandise")));
        const wxString empty = wxString::Format(_("%s. The earlier value is back"), _("A number is needed here"));
        EXPECT_TRUE(PumpUntil([&] { return ShownFieldNotice() == empty; }, std::chrono::seconds(30)))
            << "last said: " << LastFieldNotice();
        ScreenshotAsShown(settings, wxT("taxes-grid-empty-kept-german"));
        Click(settings->GetOkButton());
    });
    EXPECT_EQ(75000, ProjectRate(wxT("International"), wxT("Merchandise")));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// French regional settings group thousands with a narrow no-break space,
// which the space bar types. "12 50" has a group of two digits: the cell
// keeps its rate and says the rule that was broken, not a word about
// decimals the owner never typed. "1,234.5" in the Tax Rates dialog (a second
// decimal point refused, its digit held back) was stored as 1,234 %.
class TaxesFrenchRegionTest : public TaxesInRegionTest {
protected:
    TaxesFrenchRegionTest() : TaxesInRegionTest(wxT("fr_FR.UTF-8")) {}
};

TEST_F(TaxesFrenchRegionTest, AShortGroupOrAHeldKeyKeepsTheRate) {
    // The English interface's full stop is a decimal point here too: a second one.
    const wxString secondPoint = _("Only one decimal separator");
    Nested([&](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        CCustomNumericalTextCtrl* entry = rates->GetRows()[0].entry;
        ASSERT_EQ(wxT("7,0000"), entry->GetValue());
        entry->SetFocus();
        ASSERT_TRUE(PumpUntil([entry] { return wxWindow::FindFocus() == entry; }, std::chrono::seconds(30)));
        entry->SelectAll();
        TypeKeyByKey("1,234.5");
        EXPECT_EQ(wxT("1,234"), entry->GetValue());
        EXPECT_EQ(secondPoint, ShownFieldNotice());
        ClickId(rates, wxID_OK);
        ASSERT_TRUE(rates->IsModal()) << "OK went on with the rate cut short";
        EXPECT_EQ(wxT("7,0000"), entry->GetValue());
        EXPECT_EQ(wxString::Format(_("%s. The earlier value is back"), secondPoint), LastFieldNotice());
        EXPECT_EQ(entry, LastFieldNoticeField());
        ScreenshotAsShown(rates, wxT("tax-rates-held-keys-french-region"));
        ClickId(rates, wxID_OK);
    });
    OpenTaxes([&](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ClickCentre(page->GetShowAllButton());
        ForgetFieldNotices();
        TypeIntoCellAndEnter(grid, 0, 0, "12 50");
        EXPECT_EQ(wxT("7,0000 %"), grid->GetCellValue(0, 0));
        EXPECT_EQ(70000, ProjectRate(wxT("International"), wxT("Merchandise")));
        const wxString told = wxString::Format(_("%s. The earlier value is back"),
                                               _("A space separates thousands: three digits follow it"));
        EXPECT_TRUE(PumpUntil([&] { return ShownFieldNotice() == told; }, std::chrono::seconds(30)))
            << "last said: " << LastFieldNotice();
        ScreenshotAsShown(settings, wxT("taxes-grid-short-group-french-region"));
        ClickCentre(page->GetEditRatesButton());
        Click(settings->GetOkButton());
    });
    EXPECT_EQ((std::vector<int64_t>{70000, 0}), ProjectRates());
}

}  // namespace
}  // namespace test
}  // namespace vostrell

namespace vostrell {
namespace test {
namespace {

// The share of the pixels around a cell's edge drawn in the cursor's colour:
// the owner sees which cell the next key opens.
double CursorDrawnAt(TaxesGrid* grid, int row, int col) {
    const wxRect cell = grid->CellToRect(row, col);
    const wxRect onScreen(grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(cell.GetTopLeft())),
                          cell.GetSize());
    const wxImage image = GrabScreen(onScreen).ConvertToImage();
    const wxColour cursor = grid->GetCellHighlightColour();
    int edge = 0, drawn = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (x > 2 && y > 2 && x < image.GetWidth() - 3 && y < image.GetHeight() - 3) continue;
            ++edge;
            if (std::abs(image.GetRed(x, y) - cursor.Red()) < 40 && std::abs(image.GetGreen(x, y) - cursor.Green()) < 40 &&
                std::abs(image.GetBlue(x, y) - cursor.Blue()) < 40)
                ++drawn;
        }
    return edge > 0 ? double(drawn) / edge : 0;
}

// A key pressed with its modifiers, once the program has had it.
void PressWith(int key, int modifiers) {
    EventsSeen released(nullptr, wxEVT_KEY_UP);
    wxUIActionSimulator().Char(key, modifiers);
    ASSERT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30))) << "the key never came";
    HandleTheQueue();
}

}  // namespace

// The cursor of the taxes grid was drawn in white, and Tab from the last
// category's rate went to the gap beside "Shipping": the keys typed next
// went nowhere. The cursor is drawn; Tab, Shift+Tab, the arrows, Enter and
// End move it only between the rates, so that ".5" Enter, ".25" Enter, Tab,
// "3" Enter gives Shipping its 3 %.
TEST_F(TaxesSampleShopTest, TheCursorIsSeenAndMovesOnlyBetweenRates) {
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
        TaxesTable* table = grid->GetTaxesTable();
        ASSERT_EQ(3, grid->GetNumberRows());
        const int last = table->CategoryCount() - 1, shipping = table->CategoryCount() + 1;
        ASSERT_GE(last, 0);
        const auto rateOf = [grid, table](int row, int col) {
            DecimalValue rate{-1, 0};
            ProjectManager* project = ProjectManager::GetInstance();
            if (table->IsShippingCol(col))
                project->GetShippingTaxValue(grid->GetRowLabelValue(row), rate);
            else
                project->GetTaxValue(grid->GetRowLabelValue(row), grid->GetColLabelValue(col), rate);
            return rate.value;
        };

        // The owner's round: the last category's rates down the column, then
        // Tab to Shipping and its rate.
        ClickCell(grid, 0, last);
        ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        TypeKeyByKey(InRegion(wxT(".5")).utf8_str());
        test::PressKey(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        EXPECT_EQ(1, grid->GetGridCursorRow());
        TypeKeyByKey(InRegion(wxT(".25")).utf8_str());
        test::PressKey(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        EXPECT_EQ(1, grid->GetGridCursorRow()) << "Enter took the cursor to \"Add Location\"";
        test::PressKey(WXK_TAB);
        EXPECT_EQ(shipping, grid->GetGridCursorCol()) << "Tab left the cursor where no key opens a cell";
        EXPECT_GT(CursorDrawnAt(grid, grid->GetGridCursorRow(), grid->GetGridCursorCol()), 0.5)
            << "the cursor is not drawn";
        ScreenshotAsShown(settings, wxT("taxes-grid-cursor-on-shipping"));
        TypeKeyByKey("3");
        ASSERT_TRUE(grid->IsCellEditControlShown()) << "the key opened no editor";
        test::PressKey(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        EXPECT_EQ(5000, rateOf(0, last));
        EXPECT_EQ(2500, rateOf(1, last));
        EXPECT_EQ(30000, rateOf(1, shipping));

        // Each key from a rate, with the editor closed, and where it leaves the cursor.
        struct Move {
            const char* how;
            int fromRow, fromCol, key, modifiers, toRow, toCol;
        };
        const Move moves[] = {
            {"Right over the gap", 0, last, WXK_RIGHT, 0, 0, shipping},
            {"Left over the gap", 0, shipping, WXK_LEFT, 0, 0, last},
            {"Right from Shipping", 0, shipping, WXK_RIGHT, 0, 0, shipping},
            {"Tab from Shipping to the next location", 0, shipping, WXK_TAB, 0, 1, 0},
            {"Shift+Tab back to Shipping", 1, 0, WXK_TAB, wxMOD_SHIFT, 0, shipping},
            {"Shift+Tab over the gap", 1, shipping, WXK_TAB, wxMOD_SHIFT, 1, last},
            {"Down from the last location", 1, 0, WXK_DOWN, 0, 1, 0},
            {"End", 0, 0, WXK_END, 0, 0, shipping},
        };
        for (const Move& move : moves) {
            SCOPED_TRACE(move.how);
            grid->SetFocus();
            grid->SetGridCursor(move.fromRow, move.fromCol);
            ASSERT_TRUE(PumpUntil([grid] { return grid->HasFocus() || grid->GetGridWindow()->HasFocus(); },
                                  std::chrono::seconds(30)));
            PressWith(move.key, move.modifiers);
            EXPECT_FALSE(grid->IsCellEditControlShown());
            EXPECT_EQ(move.toRow, grid->GetGridCursorRow());
            EXPECT_EQ(move.toCol, grid->GetGridCursorCol());
        }
        // Tab from the last rate never puts the cursor on "Add Location".
        grid->SetFocus();
        grid->SetGridCursor(1, shipping);
        PressWith(WXK_TAB, 0);
        EXPECT_TRUE(table->IsRateCell(grid->GetGridCursorRow(), grid->GetGridCursorCol()))
            << grid->GetGridCursorRow() << "," << grid->GetGridCursorCol();
        Click(settings->GetCancelButton());
    });
}

namespace {

// Types "-5" and Tab into the first rate of each of `rows` (each cell clicked
// as the owner does) and checks that the put-back's note stands at that cell:
// beside, just below or just above it, with neither the headings nor another
// row between them, never over the page's heading.
void ExpectRowsNotesAtTheirCells(CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid,
                                 const std::vector<int>& rows, const std::function<void(int row, int col)>& clickCell,
                                 const wxString& shot) {
    wxWindow* heading = nullptr;
    std::function<void(wxWindow*)> find = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabel() == _("Tax Preferences"))
                heading = label;
            find(child);
        }
    };
    find(page);
    ASSERT_NE(nullptr, heading);
    const wxString putBack = wxString::Format(_("%s. The earlier value is back"), _("This value cannot be negative"));
    const auto cellOnScreen = [grid](int row) {
        const wxRect area = grid->CellToRect(row, 0);
        return wxRect(grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(area.GetTopLeft())),
                      area.GetSize());
    };
    for (int row : rows) {
        SCOPED_TRACE(row);
        ForgetFieldNotices();
        clickCell(row, 0);
        ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
        TypeKeyByKey("-5");
        test::PressKey(WXK_TAB);
        ASSERT_TRUE(PumpUntil([&putBack] { return ShownFieldNotice() == putBack; }, std::chrono::seconds(30)))
            << "last said: " << LastFieldNotice();
        HandleTheQueue();
        ASSERT_NE(nullptr, FieldNoticeWindow());
        ScreenshotAsShown(settings, wxString::Format(wxT("%s-%d"), shot, row));
        const wxRect note = FieldNoticeWindow()->GetScreenRect(), cell = cellOnScreen(row);
        const wxRect headings = grid->GetGridColLabelWindow()->GetScreenRect();
        EXPECT_FALSE(note.Intersects(headings)) << "the note covers the headings";
        EXPECT_FALSE(note.Intersects(heading->GetScreenRect())) << "the note covers the page's heading";
        EXPECT_FALSE(note.Intersects(cell));
        const wxRect next = grid->CellToRect(grid->GetGridCursorRow(), grid->GetGridCursorCol());
        EXPECT_FALSE(note.Intersects(wxRect(
            grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(next.GetTopLeft())), next.GetSize())))
            << "the note covers the cell the next key opens";
        EXPECT_FALSE(note.GetBottom() < headings.y) << "the note stands above the grid's headings, at y " << note.y;
        // Beside, just below or just above its cell: no other row between.
        EXPECT_LE(std::max({0, cell.y - note.GetBottom(), note.y - cell.GetBottom()}), cell.height)
            << "note at y " << note.y << ", its cell at y " << cell.y;
        for (int other = 0; other < grid->GetNumberRows(); ++other) {
            const wxRect between = cellOnScreen(other);
            if (other == row) continue;
            EXPECT_FALSE((between.y > note.GetBottom() && between.GetBottom() < cell.y) ||
                         (between.y > cell.GetBottom() && between.GetBottom() < note.y))
                << "row " << other << " stands between the note and its cell";
        }
    }
}

}  // namespace

// A note about the first location's rate stood above the grid, over the
// page's heading, far from its cell: with several locations every place
// near the cell covers another rate or the headings. Every row's note
// stands at its cell, in the sample shop's grid and in one of five taxed
// locations.
TEST_F(TaxesSampleShopTest, ARowsNoteStandsAtItsCell) {
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ASSERT_EQ(3, grid->GetNumberRows());
        ExpectRowsNotesAtTheirCells(settings, page, grid, {0, 1},
                                    [grid](int row, int col) { ClickCell(grid, row, col); }, wxT("taxes-grid-note-row"));
        Click(settings->GetCancelButton());
    });
}

TEST_F(TaxesWindowTest, ARowsNoteStandsAtItsCellAmongFiveTaxedLocations) {
    ProjectManager* project = ProjectManager::GetInstance();
    ASSERT_EQ(0L, project->NewProject(true));
    const DecimalValue ten{100000, 4};
    ASSERT_EQ(0L, project->SetTaxValue(wxT("International"), wxT("Merchandise"), ten));
    for (const wxChar* name : {wxT("Austria"), wxT("Belgium"), wxT("Chile"), wxT("Denmark")}) {
        ASSERT_EQ(0L, project->AddLocation(name)) << name;
        ASSERT_EQ(0L, project->SetTaxValue(name, wxT("Merchandise"), ten)) << name;
        ASSERT_EQ(0L, project->SetShippingTaxValue(name, ten)) << name;
    }
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid* grid) {
        ASSERT_EQ((std::vector<wxString>{wxT("International"), wxT("Austria"), wxT("Belgium"), wxT("Chile"),
                                         wxT("Denmark"), wxT("Add Location")}),
                  RowLabels(grid));
        ExpectRowsNotesAtTheirCells(settings, page, grid, {0, 2, 4},
                                    [grid](int row, int col) { ClickCell(grid, row, col); },
                                    wxT("taxes-grid-note-five-locations-row"));
        Click(settings->GetCancelButton());
    });
}

}  // namespace test
}  // namespace vostrell

namespace vostrell {
namespace test {

// The Tax Rates dialog grown to the screen's height by "Add More" and Space
// (on a small screen it then scrolls): a key refused in a row was told two
// rows higher, over another row's value, or by "Add More" or Cancel; under
// German regional settings the longer note reached over the row beyond its
// neighbour. The note stands at its row wherever the list is scrolled, beside
// the row's rate, and covers no other row's field. (Run on a 1024 x 768
// screen by test_shopsettings_small_screen too.)
void TaxesWindowTest::ExpectRefusedKeysNotesAtTheirRows() {
    ProjectManager* project = ProjectManager::GetInstance();
    // Five rates besides the zero rate, which the dialog does not list.
    for (int rate = 1; project->GetTaxRates().size() < 6; ++rate) project->AddTaxRate(DecimalValue{rate * 25000, 4});
    // As on an owner's desktop: a click activates the window it falls in,
    // and the dialog's size is the window manager's answer, in its own time.
    WindowManagerRun manager;
    ASSERT_GT(manager.Pid(), 0);
    ASSERT_TRUE(PumpUntil([] { return WindowManagerRun::Running(); }, std::chrono::seconds(30))) << "openbox did not start";
    wxString language;
    CLanguageManager::GetInstance()->GetCurrentLanguage(language);
    const wxString pictures = language == wxT("English") ? wxString(wxT("tax-rates-refused-key-row-%d"))
                                                         : wxT("tax-rates-refused-key-") + language.Lower() + wxT("-row-%d");
    Nested([pictures](wxDialog* dialog) {
        auto* rates = dynamic_cast<TaxRatesDlg*>(dialog);
        ASSERT_NE(nullptr, rates);
        ASSERT_TRUE(PumpUntil([rates] { return rates->IsActive(); }, std::chrono::seconds(30)))
            << "the dialog was not activated";
        ASSERT_EQ(5u, rates->GetRows().size());
        wxButton* addMore = ButtonLabelled(rates, _("Add More"));
        ASSERT_NE(nullptr, addMore);
        wxWindow* list = addMore->GetParent();
        // Thirteen more rows, "Add More" clicked each time where it stands.
        for (size_t rows = 6; rows <= 18; ++rows) {
            if (!InSight(addMore, list, rates)) {
                addMore->SetFocus();  // the list scrolls to the button, as Tab to it does
                HandleTheQueue();
            }
            ClickCentre(addMore);
            ASSERT_TRUE(PumpUntil([rates, rows] { return rates->GetRows().size() == rows; }, std::chrono::seconds(30)));
        }
        ASSERT_TRUE(PumpUntil([rates] { return rates->GetRows().size() == 18u; }, std::chrono::seconds(30)))
            << rates->GetRows().size() << " rows";
        HandleTheQueue();
        EXPECT_LE(rates->GetSize().y, wxGetClientDisplayRect().height) << "the dialog is taller than the screen";
        const wxString refused = rates->GetRows()[0].entry->Rules().Message(NumberNotice::DigitsOnly);
        // Rows reached as the owner does: the 8th clicked where the dialog
        // opened, the last by Tab (the list scrolled to its end), the 8th
        // again by Shift+Tab, then the 13th clicked.
        struct Visit {
            size_t index;
            int tab;  // 0: a click; else Tab (1) or Shift+Tab (-1) until the row has the focus
        };
        const Visit visits[] = {{7, 0}, {17, 1}, {7, -1}, {12, 0}};
        for (const Visit& visit : visits) {
            SCOPED_TRACE(visit.index);
            CCustomNumericalTextCtrl* entry = rates->GetRows()[visit.index].entry;
            ForgetFieldNotices();
            if (visit.tab == 0) {
                ASSERT_TRUE(InSight(entry, list, rates));
                MovePointerInto(entry, wxPoint(entry->GetClientSize().x / 2, entry->GetClientSize().y / 2));
                wxUIActionSimulator().MouseClick();
            } else {
                for (int press = 0; press < 80 && wxWindow::FindFocus() != entry; ++press) {
                    EventsSeen released(nullptr, wxEVT_KEY_UP);
                    wxUIActionSimulator().Char(WXK_TAB, visit.tab < 0 ? wxMOD_SHIFT : 0);
                    ASSERT_TRUE(PumpUntil([&] { return released.count > 0; }, std::chrono::seconds(30)));
                    HandleTheQueue();
                }
            }
            ASSERT_TRUE(PumpUntil([entry] { return wxWindow::FindFocus() == entry; }, std::chrono::seconds(30)));
            HandleTheQueue();
            ASSERT_TRUE(InSight(entry, list, rates)) << "the focused row is out of sight";
            const size_t index = visit.index;
            TypeKeyByKey("q");
            ASSERT_TRUE(PumpUntil([&refused] { return ShownFieldNotice() == refused; }, std::chrono::seconds(30)))
                << "last said: " << LastFieldNotice();
            HandleTheQueue();
            Settle(200);
            ASSERT_NE(nullptr, FieldNoticeWindow());
            const wxRect note = FieldNoticeWindow()->GetScreenRect(), box = entry->GetScreenRect();
            EXPECT_FALSE(note.Intersects(box)) << "the note covers its own row";
            EXPECT_LT(std::max({0, box.y - note.GetBottom(), note.y - box.GetBottom()}), box.height)
                << "note at y " << note.y << ", its row at y " << box.y;
            // Never nearer to another row than to its own, and over no other
            // row's rate or remove button, whatever the language's note takes.
            for (size_t other = 0; other < rates->GetRows().size(); ++other) {
                const TaxRatesDlg::Row& them = rates->GetRows()[other];
                if (other == index || !InSight(them.entry, list, rates)) continue;
                const wxRect row = them.entry->GetScreenRect();
                const bool between = (row.y > note.GetBottom() && row.GetBottom() < box.y) ||
                                     (row.y > box.GetBottom() && row.GetBottom() < note.y);
                EXPECT_FALSE(between) << "row " << other + 1 << " stands between the note and its row";
                EXPECT_FALSE(note.Intersects(row)) << "the note covers row " << other + 1 << "'s rate";
                EXPECT_FALSE(note.Intersects(them.remove->GetScreenRect()))
                    << "the note covers row " << other + 1 << "'s remove button";
            }
            EXPECT_FALSE(note.Intersects(rates->GetRows()[index].remove->GetScreenRect()))
                << "the note covers its own row's remove button";
            ScreenshotAsShown(rates, wxString::Format(pictures, int(index) + 1));
        }
        ClickId(rates, wxID_CANCEL);
    });
    OpenTaxes([](CShopSettings* settings, CShopSettingsTaxesPage* page, TaxesGrid*) {
        ClickCentre(page->GetEditRatesButton());
        Click(settings->GetCancelButton());
    });
}

TEST_F(TaxesWindowTest, ARefusedKeysNoteStandsAtItsRowWhereverTheListIsScrolled) {
    ExpectRefusedKeysNotesAtTheirRows();
}

// The same with the German interface under German regional settings, whose
// note ("Nur Ziffern, das Komma für Dezimalstellen und der Punkt für Tausender
// sind erlaubt") takes more lines than a row is high.
TEST_F(TaxesGermanRegionTest, AGermanRefusedKeysNoteCoversNoOtherRowWhereverTheListIsScrolled) {
    CLanguageManager* languages = CLanguageManager::GetInstance();
    ASSERT_GE(languages->ChangeLanguage(wxT("German")), 0);
    PumpUntil([&] { return !m_frame->m_pGaugeDialog || !m_frame->m_pGaugeDialog->IsShown(); }, std::chrono::seconds(30));
    ExpectRefusedKeysNotesAtTheirRows();
    ASSERT_GE(languages->ChangeLanguage(wxT("English")), 0);
}

namespace {

// A real click at the middle of a window, once the pointer is seen there.
void ClickInto(wxWindow* window) {
    MovePointerInto(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
    wxUIActionSimulator().MouseClick();
    HandleTheQueue();
}

}  // namespace

// The dialog is kept from one opening to the next, and so was its grid's
// cursor: after an opening cancelled with a rate being typed, Tab into the
// grid of the next one left the cursor unpainted on the cell typed into
// before, and the owner's first key changed that rate. Each opening starts
// on the first rate, the cursor is drawn when the keyboard comes to the grid
// by Tab, and the typed rate goes only where it is drawn.
TEST_F(TaxesSampleShopTest, AfterACancelledOpeningTheKeysGoWhereTheCursorIsDrawn) {
    // As on an owner's desktop: the keys go to the active window's focus.
    WindowManagerRun manager;
    ASSERT_GT(manager.Pid(), 0);
    ASSERT_TRUE(PumpUntil([] { return WindowManagerRun::Running(); }, std::chrono::seconds(30))) << "openbox did not start";
    struct Rate {
        wxString location, column;
        bool shipping;
        int64_t value;
    };
    const auto rates = [](TaxesGrid* grid) {
        std::vector<Rate> all;
        ProjectManager* project = ProjectManager::GetInstance();
        TaxesTable* table = grid->GetTaxesTable();
        for (int row = 0; row < grid->GetNumberRows(); ++row)
            for (int col = 0; col < grid->GetNumberCols(); ++col) {
                if (!table->IsRateCell(row, col)) continue;
                Rate rate{grid->GetRowLabelValue(row), grid->GetColLabelValue(col), table->IsShippingCol(col), -1};
                DecimalValue stored{-1, 0};
                if (rate.shipping ? project->GetShippingTaxValue(rate.location, stored) >= 0
                                  : project->GetTaxValue(rate.location, rate.column, stored) >= 0)
                    rate.value = stored.value;
                all.push_back(rate);
            }
        return all;
    };
    const auto columnOf = [](TaxesGrid* grid, const wxString& label) {
        for (int col = 0; col < grid->GetNumberCols(); ++col)
            if (grid->GetColLabelValue(col) == label) return col;
        return -1;
    };
    struct Case {
        const char* how;
        int typedRow;  // the cell a digit is typed into before the opening is cancelled
        const wchar_t* typedColumn;
        bool escape;  // Escape (the cell's, then the dialog's) instead of a click on Cancel
        bool click;   // the grid reached by a click on the second location's first rate instead of Tab
        const wchar_t* rate;  // typed as the owner types it, with the regional decimal character
        int leave;
        int64_t stored;
    };
    const Case cases[] = {
        {"Cancel clicked while typing, then Tab into the grid", 0, L"Plants", false, false, L"7.5", WXK_TAB, 75000},
        {"Escape twice while typing, then Tab into the grid", 1, L"Plants", true, false, L"2.5", WXK_RETURN, 25000},
        {"Cancel clicked while typing, then a click on a rate", 0, L"Shipping", false, true, L"4.25", WXK_TAB, 42500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<Rate> before;
        OpenTaxes([&](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
            ASSERT_TRUE(PumpUntil([settings] { return settings->IsActive(); }, std::chrono::seconds(30)))
                << "the dialog was not activated";
            before = rates(grid);
            const int col = columnOf(grid, c.typedColumn);
            ASSERT_GE(col, 0);
            ClickCell(grid, c.typedRow, col);
            ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)))
                << "one click opens the cell's editor";
            TypeKeyByKey("1");
            if (c.escape) {
                PressWith(WXK_ESCAPE, 0);
                ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
                // (Its release goes to whatever window is active once the dialog is gone.)
                wxUIActionSimulator().Char(WXK_ESCAPE);
            } else {
                ClickInto(settings->GetCancelButton());
            }
            ASSERT_TRUE(PumpUntil([settings] { return !settings->IsModal(); }, std::chrono::seconds(30)))
                << "the dialog was not cancelled";
        });
        ASSERT_FALSE(before.empty());
        wxString typedLocation, typedColumn;  // the cell the rate is typed into
        OpenTaxes([&](CShopSettings* settings, CShopSettingsTaxesPage*, TaxesGrid* grid) {
            ASSERT_TRUE(PumpUntil([settings] { return settings->IsActive(); }, std::chrono::seconds(30)))
                << "the dialog was not activated";
            const auto gridHasKeys = [grid] {
                return wxWindow::FindFocus() == grid || wxWindow::FindFocus() == grid->GetGridWindow();
            };
            if (c.click) {
                ClickCell(grid, 1, 0);
                ASSERT_TRUE(PumpUntil([grid] { return grid->IsCellEditControlShown(); }, std::chrono::seconds(30)))
                    << "one click opens the cell's editor";
                EXPECT_EQ(1, grid->GetGridCursorRow());
                EXPECT_EQ(0, grid->GetGridCursorCol());
            } else {
                for (int press = 0; press < 10 && !gridHasKeys(); ++press) PressWith(WXK_TAB, 0);
                ASSERT_TRUE(gridHasKeys()) << "Tab never reached the grid";
                const int row = grid->GetGridCursorRow(), col = grid->GetGridCursorCol();
                EXPECT_EQ(0, row) << "the cursor did not start on the first rate";
                EXPECT_EQ(0, col) << "the cursor did not start on the first rate";
                ASSERT_TRUE(grid->GetTaxesTable()->IsRateCell(row, col)) << row << "," << col;
                EXPECT_TRUE(PumpUntil([&] { return CursorDrawnAt(grid, row, col) > 0.5; }, std::chrono::seconds(30)))
                    << "the cursor is not drawn where the next key goes";
                ScreenshotAsShown(settings, wxString::Format(wxT("taxes-grid-cursor-after-a-cancel-%d"), int(&c - cases)));
            }
            typedLocation = grid->GetRowLabelValue(grid->GetGridCursorRow());
            typedColumn = grid->GetColLabelValue(grid->GetGridCursorCol());
            TypeKeyByKey(TypedInRegion(c.rate).utf8_str());
            ASSERT_TRUE(grid->IsCellEditControlShown()) << "the keys opened no editor";
            PressWith(c.leave, 0);
            ASSERT_TRUE(PumpUntil([grid] { return !grid->IsCellEditControlShown(); }, std::chrono::seconds(30)));
            ClickInto(settings->GetOkButton());
            ASSERT_TRUE(PumpUntil([settings] { return !settings->IsModal(); }, std::chrono::seconds(30)))
                << "OK did not end the dialog";
        });
        ASSERT_FALSE(typedLocation.empty());
        // The typed rate is stored at the cell the cursor was drawn on, and
        // only there.
        for (const Rate& rate : before) {
            const bool typedHere = rate.location == typedLocation && rate.column == typedColumn;
            if (typedHere) {
                EXPECT_NE(c.stored, rate.value) << "the rate typed was there before";
            }
            DecimalValue now{-1, 0};
            ProjectManager* project = ProjectManager::GetInstance();
            if (rate.shipping)
                project->GetShippingTaxValue(rate.location, now);
            else
                project->GetTaxValue(rate.location, rate.column, now);
            EXPECT_EQ(typedHere ? c.stored : rate.value, now.value) << rate.location << " / " << rate.column;
        }
    }
}

}  // namespace test
}  // namespace vostrell

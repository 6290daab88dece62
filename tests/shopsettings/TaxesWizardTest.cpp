// The tax wizard as the owner walks it: Shop Settings opened on the Taxes
// page, "Launch wizard" clicked, the three pages filled in, and Finish or
// Cancel pressed.
#include "dialogs/DialogTestSupport.h"
#include "support/RegionalNumbers.h"
#include "mainframe/SampleShopFixture.h"
#include "TaxesTestSupport.h"

#include "controls/CustomNumericalTextCtrl.h"
#include "controls/FieldNotice.h"
#include "dialogs/WarningDialog.h"
#include "mainframe/FrameMenus.h"
#include "model/LanguageManager.h"
#include "model/ProductManager.h"
#include "shopsettings/ShopSettings.h"
#include "shopsettings/ShopSettingsTaxesPage.h"
#include "shopsettings/TaxesGrid.h"
#include "shopsettings/TaxesWizard.h"

#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

class TaxesWizardTest : public SampleShopFixture {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        if (HasFatalFailure()) return;
        // A new shop's tables: Merchandise and None, International, the zero rate.
        ProjectManager::GetInstance()->SetProject([] {
            StoreData shop;  // a shop has a name: Shop Settings refuse none at OK
            shop.name = wxT("Tax Shop");
            return shop;
        }());
    }

    // Shop Settings on the Taxes page; the wizard is launched from its button,
    // `walk` works the wizard, `after` the settings once it has closed.
    void Launch(const std::function<void(TaxesWizard*)>& walk,
                const std::function<void(CShopSettings*, TaxesGrid*)>& after) {
        m_script.Then([this, after](wxDialog* dialog) {
            auto* settings = dynamic_cast<CShopSettings*>(dialog);
            ASSERT_NE(nullptr, settings);
            Settle(300);
            CShopSettingsTaxesPage* page = settings->GetTaxesPage();
            ASSERT_TRUE(page->GetLaunchWizardButton()->IsShown());
            ClickCentre(page->GetLaunchWizardButton());
            after(settings, page->GetTaxesGrid());
        });
        m_script.Then([walk](wxDialog* dialog) {
            auto* wizard = dynamic_cast<TaxesWizard*>(dialog);
            ASSERT_NE(nullptr, wizard);
            Settle(200);
            walk(wizard);
        });
        wxCommandEvent command(wxEVT_MENU, ID_MENU_TAXES);
        m_frame->GetEventHandler()->ProcessEvent(command);
    }

    // The owner's entries on the three pages, up to the locations page.
    void FillPages(TaxesWizard* wizard) {
        RatesWizardPage* rates = wizard->m_ratesPage;
        ASSERT_EQ(1u, rates->GetRows().size());
        EXPECT_EQ(InRegion(wxT("0.0000")), rates->GetRows()[0].entry->GetValue());
        TypeInto(rates->GetRows()[0].entry, InRegion(wxT("7.25")));
        test::Screenshot(wizard, wxT("tax-wizard-rates"));
        ClickId(wizard, wxID_FORWARD);
        ASSERT_EQ(wizard->m_categoriesPage, wizard->GetCurrentPage());

        CategoriesWizardPage* categories = wizard->m_categoriesPage;
        ASSERT_EQ(1u, categories->GetRows().size());
        EXPECT_EQ(wxT("Merchandise"), categories->GetRows()[0].name->GetValue());
        EXPECT_TRUE(categories->GetNoTaxRadio()->GetValue());
        TypeInto(categories->GetRows()[0].name, wxT("Food"));
        ClickId(categories, 10007);  // Add More
        ASSERT_EQ(2u, categories->GetRows().size());
        TypeInto(categories->GetRows()[1].name, wxT("Alcohol"));
        ClickCentre(categories->GetRows()[0].radio);
        EXPECT_TRUE(categories->GetRows()[0].radio->GetValue());
        test::Screenshot(wizard, wxT("tax-wizard-categories"));
        ClickId(wizard, wxID_FORWARD);
        ASSERT_EQ(wizard->m_locationsPage, wizard->GetCurrentPage());

        LocationsWizardPage* locations = wizard->m_locationsPage;
        m_script.Then([](wxDialog* ask) {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(ask);
            ASSERT_NE(nullptr, entry);
            wxWindow* field = nullptr;
            for (wxWindow* child : entry->GetChildren())
                if (dynamic_cast<wxTextCtrl*>(child)) field = child;
            ASSERT_NE(nullptr, field);
            TypeInto(field, wxT("Alabama|Texas"));
            ClickId(entry, wxID_OK);
        });
        ClickCentre(locations->m_addButton);
        ASSERT_EQ(3u, locations->GetList()->GetCount());
        EXPECT_EQ(wxT("Alabama"), locations->GetList()->GetString(0));
        EXPECT_EQ(wxT("Texas"), locations->GetList()->GetString(1));
        wxWindow* next = wizard->FindWindow(wxID_FORWARD);
        ASSERT_NE(nullptr, next);
        EXPECT_FALSE(next->IsEnabled());
        EXPECT_TRUE(wizard->m_finishButton->IsShown());
        // The last page says that the rates are chosen in the table.
        ASSERT_TRUE(locations->m_finishNote->IsShownOnScreen());
        wxString note = locations->m_finishNote->GetLabel();
        note.Replace(wxT("\n"), wxT(" "));
        EXPECT_EQ(_("Finish adds new locations to the tax table without tax. Then choose the rate "
                    "of each location and category in the table."),
                  note);
        // The note takes room from the list, never from the predefined lists
        // below it: every control of the page shows whole.
        const wxRect page(locations->GetScreenPosition(), locations->GetClientSize());
        for (wxWindow* control : {static_cast<wxWindow*>(locations->GetListsCombo()),
                                  static_cast<wxWindow*>(locations->m_addToListButton),
                                  static_cast<wxWindow*>(locations->m_finishNote)}) {
            const wxRect box = control->GetScreenRect();
            EXPECT_TRUE(page.Contains(box)) << control->GetLabel() << " " << box.y << "+" << box.height << " in "
                                            << page.y << "+" << page.height;
        }
        // Every predefined list's name fits the choice beside its arrow (the
        // Spanish names are the longest).
        wxComboBox* lists = locations->GetListsCombo();
        for (unsigned int k = 0; k < lists->GetCount(); ++k)
            EXPECT_LE(lists->GetTextExtent(lists->GetString(k)).x + 55, lists->GetSize().x)
                << lists->GetString(k) << " in " << lists->GetSize().x;
        if (lists->GetCount() > 0) {
            unsigned int longest = 0;
            for (unsigned int k = 1; k < lists->GetCount(); ++k)
                if (lists->GetTextExtent(lists->GetString(k)).x > lists->GetTextExtent(lists->GetString(longest)).x)
                    longest = k;
            lists->SetSelection(int(longest));
            Settle(100);
        }
        test::Screenshot(wizard, wxT("tax-wizard-locations"));
    }

    ModalScript m_script;
};

TEST_F(TaxesWizardTest, FinishWritesTheWalkIntoTheShopAndTheGrid) {
    Launch([this](TaxesWizard* wizard) {
        FillPages(wizard);
        if (HasFatalFailure()) return;
        Click(wizard->m_finishButton);
    },
           [](CShopSettings* settings, TaxesGrid* grid) {
               Settle(200);
               const std::vector<wxString> columns = ColLabels(grid);
               ASSERT_GE(columns.size(), 2u);
               EXPECT_EQ(wxT("Food"), columns[0]);
               EXPECT_EQ(wxT("Alcohol"), columns[1]);
               // The new locations, all without tax, are shown at once.
               std::vector<wxString> rows;
               for (int row = 0; row < grid->GetNumberRows(); ++row) rows.push_back(grid->GetRowLabelValue(row));
               for (const wxString location : {wxT("Alabama"), wxT("Texas"), wxT("International")})
                   EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), location)) << location;
               EXPECT_TRUE(grid->IsShowingAll());
               EXPECT_EQ(CShopSettingsTaxesPage::ShowAllLabel(true),
                         settings->GetTaxesPage()->GetShowAllButton()->GetLabel());
               test::Screenshot(settings, wxT("taxes-after-wizard"));
               Click(settings->GetOkButton());
           });
    ProjectManager* project = ProjectManager::GetInstance();
    EXPECT_EQ((std::vector<int64_t>{72500, 0}), ProjectRates());
    EXPECT_EQ((std::vector<wxString>{wxT("Food"), wxT("Alcohol"), wxT("None")}), project->GetTaxCategories());
    EXPECT_EQ(wxT("Food"), project->GetDefaultCategoryName());
    EXPECT_EQ((std::vector<wxString>{wxT("Alabama"), wxT("Texas"), wxT("International")}), project->GetLocations());
    // Every location has a rate for every category and a shipping rate.
    const TaxTable taxes = project->GetTaxValues();
    const ShippingTaxTable shipping = project->GetShippingTaxValues();
    for (const wxString location : {wxT("Alabama"), wxT("Texas"), wxT("International")}) {
        SCOPED_TRACE(location);
        ASSERT_EQ(1u, taxes.count(location));
        for (const wxString category : {wxT("Food"), wxT("Alcohol"), wxT("None")})
            EXPECT_EQ(1u, taxes.at(location).count(category)) << category;
        EXPECT_EQ(1u, shipping.count(location));
    }
}

TEST_F(TaxesWizardTest, EveryPageAndButtonInGermanAndSpanish) {
    for (const wxString language : {wxT("German"), wxT("Spanish")}) {
        SCOPED_TRACE(language);
        ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(language), 0);
        Settle(100);
        Launch([&](TaxesWizard* wizard) {
            // The toolkit's own Back button speaks the language too.
            wxWindow* back = wizard->FindWindow(wxID_BACKWARD);
            ASSERT_NE(nullptr, back);
            EXPECT_EQ(_("< &Back"), back->GetLabel());
            EXPECT_NE(wxT("< &Back"), back->GetLabel());
            FillPages(wizard);
            if (HasFatalFailure()) return;
            test::Screenshot(wizard, wxT("tax-wizard-locations-") + language.Lower());
            ClickId(wizard, wxID_CANCEL);
        },
               [](CShopSettings* settings, TaxesGrid*) { Click(settings->GetCancelButton()); });
    }
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// In Spanish the wizard shows the untaxed category under the one name every
// tax dialog gives it and stores it under its one stored name.
TEST_F(TaxesWizardTest, InSpanishTheUntaxedCategoryKeepsItsStoredNameAndItsOneLabel) {
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("Spanish")), 0);
    Settle(100);
    Launch([this](TaxesWizard* wizard) {
        FillPages(wizard);
        if (HasFatalFailure()) return;
        const std::vector<wxString> labels = StaticLabels(wizard->m_categoriesPage);
        EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), wxT("Ninguno")));
        // The predefined lists are offered by their Spanish names.
        wxComboBox* lists = wizard->m_locationsPage->GetListsCombo();
        EXPECT_NE(wxNOT_FOUND, lists->FindString(wxT("Estados de EE. UU."), true));
        EXPECT_EQ(wxNOT_FOUND, lists->FindString(wxT("US States"), true));
        Click(wizard->m_finishButton);
    },
           [](CShopSettings* settings, TaxesGrid*) { Click(settings->GetOkButton()); });
    ProjectManager* project = ProjectManager::GetInstance();
    EXPECT_EQ((std::vector<wxString>{wxT("Food"), wxT("Alcohol"), wxT("None")}), project->GetTaxCategories());
    for (const auto& location : project->GetTaxValues()) EXPECT_EQ(0u, location.second.count(wxT("Ninguno")));
    ASSERT_GE(CLanguageManager::GetInstance()->ChangeLanguage(wxT("English")), 0);
}

// On the wizard's locations page, too, a typed name longer than 50
// characters is kept cut and the owner is told which name was kept.
TEST_F(TaxesWizardTest, ALocationNameTypedTooLongIsKeptCutAndTheOwnerIsTold) {
    const wxString longName = wxT("Northern Territories and Provinces of Western Canada excluding Yukon");
    const wxString kept = longName.Left(50);
    wxString told;
    Launch([&](TaxesWizard* wizard) {
        ClickId(wizard, wxID_FORWARD);
        ClickId(wizard, wxID_FORWARD);
        ASSERT_EQ(wizard->m_locationsPage, wizard->GetCurrentPage());
        LocationsWizardPage* locations = wizard->m_locationsPage;
        m_script.Then([&](wxDialog* ask) { TypeIntoEntryAndConfirm(ask, longName + wxT("|Alabama")); });
        m_script.Then([&](wxDialog* box) {
            auto* warning = dynamic_cast<WarningDialog*>(box);
            ASSERT_NE(nullptr, warning);
            told = warning->m_messageText->GetLabelText();
            Click(warning->m_yesButton);
        });
        ClickCentre(locations->m_addButton);
        EXPECT_TRUE(PumpUntil([&] { return !told.empty(); }, std::chrono::seconds(30)));
        EXPECT_EQ(wxT("A location name takes at most 50 characters: \"") + kept + wxT("\" was kept."),
                  told.Strip(wxString::both));
        ASSERT_EQ(3u, locations->GetList()->GetCount());
        EXPECT_EQ(kept, locations->GetList()->GetString(0));
        EXPECT_EQ(wxT("Alabama"), locations->GetList()->GetString(1));
        Click(wizard->m_finishButton);
    },
           [](CShopSettings* settings, TaxesGrid*) { Click(settings->GetOkButton()); });
    EXPECT_EQ((std::vector<wxString>{kept, wxT("Alabama"), wxT("International")}),
              ProjectManager::GetInstance()->GetLocations());
}

TEST_F(TaxesWizardTest, CancelLeavesTheShopAsItWas) {
    ProjectManager* project = ProjectManager::GetInstance();
    const std::vector<wxString> categories = project->GetTaxCategories();
    const std::vector<wxString> locations = project->GetLocations();
    Launch([this](TaxesWizard* wizard) {
        FillPages(wizard);
        if (HasFatalFailure()) return;
        ClickId(wizard, wxID_CANCEL);
    },
           [](CShopSettings* settings, TaxesGrid* grid) {
               Settle(200);
               EXPECT_EQ(wxT("Merchandise"), ColLabels(grid).front());
               Click(settings->GetOkButton());
           });
    EXPECT_EQ((std::vector<int64_t>{0}), ProjectRates());
    EXPECT_EQ(categories, project->GetTaxCategories());
    EXPECT_EQ(locations, project->GetLocations());
    EXPECT_EQ(wxT("None"), project->GetDefaultCategoryName());
}

TEST_F(TaxesWizardTest, EqualRatesStopNextAndFinishAndAnErasedRowOnlyLeavesTheCopy) {
    ProjectManager* project = ProjectManager::GetInstance();
    project->AddTaxRate(DecimalValue{50000, 4});
    Launch([this, project](TaxesWizard* wizard) {
        RatesWizardPage* rates = wizard->m_ratesPage;
        ASSERT_EQ(1u, rates->GetRows().size());
        ClickId(rates, 10005);  // Add More
        ASSERT_EQ(2u, rates->GetRows().size());
        TypeInto(rates->GetRows()[1].entry, wxT("5"));
        for (int button : {int(wxID_FORWARD), 10099}) {
            SCOPED_TRACE(button);
            m_script.Then([](wxDialog* warning) {
                auto* box = dynamic_cast<WarningDialog*>(warning);
                ASSERT_NE(nullptr, box);
                EXPECT_EQ(wxT("\nEqual values are not allowed."), box->m_messageText->GetLabelText());
                Click(box->m_yesButton);
            });
            ClickId(wizard, button);
            EXPECT_EQ(wizard->m_ratesPage, wizard->GetCurrentPage());
            EXPECT_TRUE(wizard->IsModal());
        }
        // Erasing the first row touches nothing of the shop before Finish.
        Click(rates->GetRows()[0].remove);
        ASSERT_EQ(1u, rates->GetRows().size());
        EXPECT_EQ((std::vector<int64_t>{50000, 0}), ProjectRates());
        ClickId(wizard, wxID_CANCEL);
    },
           [](CShopSettings* settings, TaxesGrid*) { Click(settings->GetOkButton()); });
    EXPECT_EQ((std::vector<int64_t>{50000, 0}), ProjectRates());
}

// A wizard whose first writes of the project fail, as when the shop cannot
// be read.
class FailingTaxesWizard : public TaxesWizard {
public:
    using TaxesWizard::TaxesWizard;
    int failures = 1;
    int attempts = 0;

protected:
    bool SaveTaxes() override {
        ++attempts;
        if (failures-- > 0) return false;
        return TaxesWizard::SaveTaxes();
    }
};

// Finish that cannot write the shop says so and keeps the wizard open with
// the owner's entries; the next Finish writes them.
TEST_F(TaxesWizardTest, AFinishThatCannotWriteTheShopSaysSoAndKeepsTheEntries) {
    FailingTaxesWizard wizard(m_frame);
    ASSERT_TRUE(wizard.IsReady());
    wxString reported;
    m_script.Then([&](wxDialog* dialog) {
        ASSERT_EQ(&wizard, dialog);
        Settle(200);
        TypeInto(wizard.m_ratesPage->GetRows()[0].entry, InRegion(wxT("7.25")));
        m_script.Then([&](wxDialog* warning) {
            auto* box = dynamic_cast<WarningDialog*>(warning);
            ASSERT_NE(nullptr, box);
            reported = box->m_messageText->GetLabelText();
            test::Screenshot(box, wxT("tax-wizard-finish-failed"));
            Click(box->m_yesButton);
        });
        Click(wizard.m_finishButton);
        EXPECT_TRUE(wizard.IsModal());
        EXPECT_EQ(InRegion(wxT("7.2500")), wizard.m_ratesPage->GetRows()[0].entry->GetValue());
        EXPECT_EQ((std::vector<int64_t>{0}), ProjectRates());
        Click(wizard.m_finishButton);
    });
    EXPECT_TRUE(wizard.Run());
    EXPECT_EQ(2, wizard.attempts);
    EXPECT_TRUE(reported.Contains(wxT("could not be saved"))) << reported;
    EXPECT_EQ((std::vector<int64_t>{72500, 0}), ProjectRates());
}

TEST_F(TaxesWizardTest, WithoutItsPictureTheWizardStillOpensFromTheButton) {
    const auto data = DataWithout({wxT("StaticImages/ImagenTaxes163x314.png")});
    ASSERT_TRUE(data->ok);
    UseDataFolder(data->Path());
    bool opened = false;
    Launch([&opened](TaxesWizard* wizard) {
        opened = true;
        EXPECT_EQ(wizard->m_ratesPage, wizard->GetCurrentPage());
        test::Screenshot(wizard, wxT("tax-wizard-without-picture"));
        ClickId(wizard, wxID_CANCEL);
    },
           [](CShopSettings* settings, TaxesGrid*) { Click(settings->GetOkButton()); });
    EXPECT_TRUE(opened);
}

// The sample shop, whose products are taxed as "Merchandise" or "Plants".
class TaxesWizardSampleShopTest : public TaxesWizardTest {
protected:
    void SetUp() override {
        SampleShopFixture::SetUp();
        if (HasFatalFailure()) return;
        LoadSampleShop();
    }
};

TEST_F(TaxesWizardSampleShopTest, ProductsFollowCategoriesWhoseNamesTheWizardSwapped) {
    ProductStore before;
    CProductManager::GetInstance()->GetAllProducts(before);
    Launch([](TaxesWizard* wizard) {
        ClickId(wizard, wxID_FORWARD);
        CategoriesWizardPage* categories = wizard->m_categoriesPage;
        ASSERT_EQ(wizard->m_categoriesPage, wizard->GetCurrentPage());
        ASSERT_EQ(2u, categories->GetRows().size());
        const wxString first = categories->GetRows()[0].name->GetValue();
        const wxString second = categories->GetRows()[1].name->GetValue();
        TypeInto(categories->GetRows()[0].name, second);
        TypeInto(categories->GetRows()[1].name, first);
        Click(wizard->m_finishButton);
    },
           [](CShopSettings* settings, TaxesGrid*) { Click(settings->GetOkButton()); });
    ProductStore after;
    CProductManager::GetInstance()->GetAllProducts(after);
    const std::map<wxString, wxString> swapped = {{wxT("Merchandise"), wxT("Plants")},
                                                  {wxT("Plants"), wxT("Merchandise")}};
    int moved = 0;
    for (const auto& group : before) {
        for (const auto& product : group.second) {
            auto expected = swapped.find(product.second.tax);
            if (expected == swapped.end()) continue;
            ++moved;
            EXPECT_EQ(expected->second, after[group.first][product.first].tax) << product.second.mainHeader;
        }
    }
    EXPECT_GT(moved, 0);
}

// Under German regional settings "7.25" is no rate (the full stop groups
// thousands there): Next puts back the rate the row had, says why at the
// field and stays on the page, rather than go on with 7,0000.
class TaxesWizardGermanRegionTest : public TaxesWizardTest {
protected:
    void SetUp() override {
        m_region.reset(new ScopedEnv(wxT("LC_ALL"), wxT("de_DE.UTF-8")));
        TaxesWizardTest::SetUp();
        ForgetFieldNotices();
    }
    void TearDown() override {
        TaxesWizardTest::TearDown();
        m_region.reset();
    }
    std::unique_ptr<ScopedEnv> m_region;
};

TEST_F(TaxesWizardGermanRegionTest, ARateWithAFullStopForDecimalsStopsNext) {
    Launch(
        [](TaxesWizard* wizard) {
            RatesWizardPage* rates = wizard->m_ratesPage;
            ASSERT_EQ(1u, rates->GetRows().size());
            CCustomNumericalTextCtrl* entry = rates->GetRows()[0].entry;
            EXPECT_EQ(wxT("0,0000"), entry->GetValue());
            TypeInto(entry, wxT("7.25"));
            ClickId(wizard, wxID_FORWARD);
            ASSERT_EQ(rates, wizard->GetCurrentPage());
            EXPECT_EQ(wxT("0,0000"), entry->GetValue());
            EXPECT_EQ(wxT("A full stop separates thousands: three digits follow it. The earlier value is back"),
                      LastFieldNotice());
            test::Screenshot(wizard, wxT("tax-wizard-full-stop-german-region"));
            TypeInto(entry, wxT("7,25"));
            Click(wizard->m_finishButton);
        },
        [](CShopSettings* settings, TaxesGrid*) {
            Settle(200);
            Click(settings->GetOkButton());
        });
    EXPECT_EQ((std::vector<int64_t>{72500, 0}), ProjectRates());
}

// Under French regional settings "1,234.5" typed into a rate shows "1,234":
// the full stop (a second decimal point) is refused and the digit after it
// held back. Next keeps the
// rate the row had, with the reason at the field, rather than go on with
// 1,234 %.
class TaxesWizardFrenchRegionTest : public TaxesWizardTest {
protected:
    void SetUp() override {
        m_region.reset(new ScopedEnv(wxT("LC_ALL"), wxT("fr_FR.UTF-8")));
        TaxesWizardTest::SetUp();
        ForgetFieldNotices();
    }
    void TearDown() override {
        TaxesWizardTest::TearDown();
        m_region.reset();
    }
    std::unique_ptr<ScopedEnv> m_region;
};

TEST_F(TaxesWizardFrenchRegionTest, ARateCutShortByARefusedKeyStopsNext) {
    Launch(
        [](TaxesWizard* wizard) {
            RatesWizardPage* rates = wizard->m_ratesPage;
            ASSERT_EQ(1u, rates->GetRows().size());
            CCustomNumericalTextCtrl* entry = rates->GetRows()[0].entry;
            EXPECT_EQ(wxT("0,0000"), entry->GetValue());
            entry->SetFocus();
            ASSERT_TRUE(PumpUntil([entry] { return wxWindow::FindFocus() == entry; }, std::chrono::seconds(30)));
            entry->SelectAll();
            TypeKeyByKey("1,234.5");
            // The English interface's full stop is a decimal point here too: a second one.
            const wxString secondPoint = _("Only one decimal separator");
            EXPECT_EQ(wxT("1,234"), entry->GetValue());
            EXPECT_EQ(secondPoint, ShownFieldNotice());
            ClickId(wizard, wxID_FORWARD);
            ASSERT_EQ(rates, wizard->GetCurrentPage());
            EXPECT_EQ(wxT("0,0000"), entry->GetValue());
            EXPECT_EQ(wxString::Format(_("%s. The earlier value is back"), secondPoint), LastFieldNotice());
            EXPECT_EQ(entry, LastFieldNoticeField());
            test::ScreenshotAsShown(wizard, wxT("tax-wizard-held-keys-french-region"));
            TypeInto(entry, wxT("7,25"));
            Click(wizard->m_finishButton);
        },
        [](CShopSettings* settings, TaxesGrid*) {
            Settle(200);
            Click(settings->GetOkButton());
        });
    EXPECT_EQ((std::vector<int64_t>{72500, 0}), ProjectRates());
}

}  // namespace
}  // namespace test
}  // namespace vostrell

// The undoable notebook: page changes by the user become undo actions; undo
// and redo switch back silently and tell the main frame with a posted
// page-changing event.
#include "ControlsFixture.h"
#include "controls/CustomNoteBook.h"
#include "foundation/UndoRedoManager.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/FakeServices.h"
#include "model/FakeViews.h"
#include "model/LanguageManager.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"

#include "controls/ControlSwitch.h"

#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/translation.h>

#include <vector>

namespace vostrell {
namespace {

using test::ControlsTest;

// The main frame as the notebook reaches it through the core facade: an
// event handler that records the page-changing events it receives.
class FrameStandIn : public wxEvtHandler, public test::RecordingMainWindow {
public:
    FrameStandIn() {
        Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& e) {
            changing.push_back({e.GetId(), e.GetSelection(), e.GetOldSelection()});
        });
    }
    struct Changing {
        int id, selection, oldSelection;
        bool operator==(const Changing& o) const {
            return id == o.id && selection == o.selection && oldSelection == o.oldSelection;
        }
    };
    std::vector<Changing> changing;
};

void OnActionRegistered(void* context) { ++*static_cast<int*>(context); }
void IgnoreSwitch(void*) {}

// Reads one built catalogue file as the program's translations.
class CatalogueLoader : public wxTranslationsLoader {
public:
    explicit CatalogueLoader(const wxString& path) : m_path(path) {}
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
        return wxMsgCatalog::CreateFromFile(m_path, domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override { return {}; }

private:
    wxString m_path;
};

class CustomNoteBookTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        test::ResetFakeServices();
        CCore* core = CCore::GetInstance();
        core->SetServiceProviders(test::FakeServiceProviders());
        ASSERT_EQ(0L, core->Init());
        ASSERT_EQ(0L, core->SetInterfacePointer(&frame));
        undo()->Init(&actions, &OnActionRegistered);
        undo()->EnableRegisterActions(true);
    }
    void TearDown() override {
        delete CUndoRedoManager::GetInstance();
        delete CCore::GetInstance();
        delete CLanguageManager::GetInstance();
        test::ResetFakeServices();
        ControlsTest::TearDown();
    }
    static CUndoRedoManager* undo() { return CUndoRedoManager::GetInstance(); }
    CCustomNoteBook* Make(int pages) {
        CCustomNoteBook* book = new CCustomNoteBook(m_panel, 10037, wxT("notebook"));
        const wxString texts[] = {wxT("Item List"), wxT("Item Detail"), wxT("Extras")};
        for (int i = 0; i < pages; ++i) book->AddPage(new wxPanel(book), texts[i]);
        book->SetSize(400, 200);
        // As the main frame does once its pages are in.
        EXPECT_EQ(0L, book->ChangeInitialValue());
        Pump();
        return book;
    }
    // What undo returns to, and what redo brings back.
    wxArrayString UndoTexts(bool redo = false) {
        int undoCount = -1, redoCount = -1;
        wxArrayString undoTexts, redoTexts;
        undo()->GetActionsDescriptions(undoCount, undoTexts, redoCount, redoTexts, false);
        return redo ? redoTexts : undoTexts;
    }
    FrameStandIn frame;
    int actions = 0;
};

TEST_F(CustomNoteBookTest, AUserPageChangeIsOneActionAndUndoRedoTellTheFrame) {
    CCustomNoteBook* book = Make(3);
    ASSERT_TRUE(book->IsInitialized());
    EXPECT_EQ(0, book->GetSelection());
    EXPECT_EQ(0, actions);  // adding pages records nothing

    book->SetSelection(1);  // as a click on the tab does, with the page events
    Pump();
    EXPECT_EQ(1, actions);
    EXPECT_EQ(wxArrayString(1, wxT("Set page \"Item List\"")), UndoTexts());

    EXPECT_EQ(0L, undo()->Undo());
    EXPECT_EQ(0, book->GetSelection());
    EXPECT_EQ(1, actions);
    EXPECT_EQ(wxArrayString(1, wxT("Set page \"Item Detail\"")), UndoTexts(true));
    EXPECT_TRUE(frame.changing.empty());  // posted, so it comes later
    Pump();
    ASSERT_EQ(1u, frame.changing.size());
    EXPECT_EQ((FrameStandIn::Changing{10037, -1, -1}), frame.changing[0]);

    EXPECT_EQ(0L, undo()->Redo());
    EXPECT_EQ(1, book->GetSelection());
    Pump();
    EXPECT_EQ(2u, frame.changing.size());
    EXPECT_EQ(1, actions);
}

TEST_F(CustomNoteBookTest, NoActionWithoutARealChangeOfPage) {
    CCustomNoteBook* book = Make(3);
    // What the toolkit sends for the first page and for the page already shown.
    for (int old : {-1, 0}) {
        wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, book->GetId(), 0, old);
        changed.SetEventObject(book);
        book->ProcessWindowEvent(changed);
    }
    EXPECT_EQ(0, actions);
    // A notebook inside a page changes its own page: not this one's action.
    wxNotebook* inner = new wxNotebook(book->GetPage(0), wxID_ANY, wxDefaultPosition, wxSize(200, 100));
    inner->AddPage(new wxPanel(inner), wxT("a"));
    inner->AddPage(new wxPanel(inner), wxT("b"));
    inner->SetSelection(1);
    Pump();
    EXPECT_EQ(0, actions);
    // Recording off: the change is not kept, and nothing leaks.
    undo()->EnableRegisterActions(false);
    book->SetSelection(2);
    Pump();
    EXPECT_EQ(0, actions);
}

// A notebook whose pages are views of the same data: turning them is no
// action, and what could be redone stays so.
TEST_F(CustomNoteBookTest, ANotebookOfViewsRecordsNoPageChangeAndKeepsRedo) {
    CCustomNoteBook* views = Make(3);
    views->SetRecordsPageChanges(false);
    CCustomNoteBook* other = new CCustomNoteBook(m_panel, 10038, wxT("other"));
    other->AddPage(new wxPanel(other), wxT("a"));
    other->AddPage(new wxPanel(other), wxT("b"));
    EXPECT_EQ(0L, other->ChangeInitialValue());
    Pump();
    other->SetSelection(1);
    Pump();
    ASSERT_EQ(1, actions);
    ASSERT_EQ(0L, undo()->Undo());
    ASSERT_EQ(1u, UndoTexts(true).size());
    for (int page : {1, 2, 0}) {
        views->SetSelection(page);
        Pump();
        EXPECT_EQ(page, views->GetSelection());
    }
    EXPECT_EQ(1, actions);
    EXPECT_TRUE(UndoTexts().empty());
    EXPECT_EQ(1u, UndoTexts(true).size());
}

TEST_F(CustomNoteBookTest, ChangeInitialValueShowsPageZeroSilently) {
    CCustomNoteBook* book = Make(3);
    book->ChangeSelection(2);
    int pageEvents = 0;
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [&](wxBookCtrlEvent& e) { ++pageEvents; e.Skip(); });
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [&](wxBookCtrlEvent& e) { ++pageEvents; e.Skip(); });
    EXPECT_EQ(0L, book->ChangeInitialValue());
    EXPECT_EQ(0, book->GetSelection());
    Pump();
    EXPECT_EQ(0, pageEvents);
    EXPECT_EQ(0, actions);
    // Undo after a change comes back to the new baseline.
    book->SetSelection(1);
    Pump();
    EXPECT_EQ(0L, undo()->Undo());
    EXPECT_EQ(0, book->GetSelection());
}

TEST_F(CustomNoteBookTest, EmptyNotebookNamesAndFailures) {
    CCustomNoteBook* book = new CCustomNoteBook(m_panel, 10037, wxT("notebook"));
    EXPECT_EQ(wxT("Set page -1"), book->PageDescription(book->GetSelection()));
    EXPECT_EQ(wxArrayString(), UndoTexts());
    EXPECT_EQ(0L, book->ChangeName(wxT("Items Notebook")));
    EXPECT_EQ(wxT("Items Notebook"), book->GetName());
    EXPECT_EQ(0L, book->ChangeInitialValue());  // no page to show: still harmless

    EXPECT_FALSE(book->Create(m_panel, 10019, wxT("notebook")));
    EXPECT_TRUE(Logged(wxT("CCustomNoteBook::Create -> The Object is now initialized")));
}

TEST_F(CustomNoteBookTest, WithoutAFrameUndoStillSwitchesAndPostsNothing) {
    CCustomNoteBook* book = Make(2);
    book->SetSelection(1);
    Pump();
    delete CCore::GetInstance();
    EXPECT_EQ(0L, undo()->Undo());
    EXPECT_EQ(0, book->GetSelection());
    Pump();
    EXPECT_TRUE(frame.changing.empty());
}

TEST_F(CustomNoteBookTest, UndoTextsFollowTheActiveCatalogue) {
    for (const auto& language : {std::make_pair(wxT("German"), wxT("de")),
                                 std::make_pair(wxT("Spanish"), wxT("es"))}) {
        const wxString mo = test::DataDir() + wxT("/Languages/") + language.first + wxT(".mo");
        ASSERT_TRUE(wxFileName::FileExists(mo)) << mo;
        wxTranslations* translations = new wxTranslations;  // the toolkit's once set
        translations->SetLoader(new CatalogueLoader(mo));
        translations->SetLanguage(language.second);
        wxTranslations::Set(translations);
        ASSERT_TRUE(translations->AddCatalog(wxT("vostrell")));

        CCustomNoteBook* book = Make(2);
        book->SetSelection(1);
        Pump();
        EXPECT_EQ(0L, undo()->Undo());
        wxBitmap picture = test::SolidPicture(100, 58, *wxBLUE);
        CControlSwitch* control = new CControlSwitch(m_panel, &picture, &picture, &picture, &picture,
                                                     wxT("a"), wxT("b"), wxT("c"), &IgnoreSwitch, this);
        control->Switch();
        const wxArrayString redo = UndoTexts(true);
        const wxArrayString undone = UndoTexts();
        const wxString detail = book->PageDescription(1), none = book->PageDescription(-1);
        wxTranslations::Set(nullptr);
        if (wxString(language.first) == wxT("German")) {
            EXPECT_EQ(wxString::FromUTF8("Seite „Item Detail“ wählen"), detail);
            EXPECT_EQ(wxString::FromUTF8("Keine Seite wählen"), none);
        } else {
            EXPECT_EQ(wxString::FromUTF8("Seleccionar la página «Item Detail»"), detail);
            EXPECT_EQ(wxString::FromUTF8("No seleccionar ninguna página"), none);
        }
        // Switching the view is no action: nothing new to undo, and what
        // could be redone still can.
        EXPECT_TRUE(undone.empty());
        EXPECT_FALSE(redo.empty());
        control->Destroy();
        book->Destroy();
        undo()->ClearActions();
    }
}

}  // namespace
}  // namespace vostrell

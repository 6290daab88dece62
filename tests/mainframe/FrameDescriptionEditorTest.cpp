// The product description edited as rich text in the frame's detail view:
// typed and formatted as the owner does it, written when the editor loses
// the focus, kept through save and reload and published in "products.xml";
// the editor's tool bar at the frame's least width in every language.
#include "SampleShopFixture.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "generator/WebManager.h"
#include "model/LanguageManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "views/DescriptionEditor.h"
#include "views/ProductDetail.h"

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace vostrell {
namespace test {
namespace {

class FrameDescriptionEditorTest : public SampleShopFixture {
protected:
    // Opens the sample shop and shows its first product in the detail view.
    void ShowFirstProduct() {
        LoadSampleShop();
        ProductsOrder order;
        CProductManager::GetInstance()->GetProductsOrder(order);
        for (const auto& group : order)
            if (!group.second.empty()) {
                m_group = group.first;
                m_product = group.second.front();
                break;
            }
        ASSERT_GE(m_product, 0);
        CCategoriesCollection::OnSelectProduct(m_frame->m_pCategoriesCollection, m_group, m_product, 0);
        wxCommandEvent showDetail;
        m_frame->OnDetailMenu(showDetail);
        PumpFor(std::chrono::milliseconds(300));
        m_view = dynamic_cast<CRichDescriptionEditor*>(m_frame->m_pProductDetail->GetEditor());
        ASSERT_NE(nullptr, m_view);
    }
    ProductData ShownProduct() {
        ProductData product;
        EXPECT_GE(CProductManager::GetInstance()->GetProduct(m_group, m_product, product), 0);
        return product;
    }
    void Focus(wxWindow* window) {
        window->SetFocus();
        PumpUntil([window] { return wxWindow::FindFocus() == window; }, std::chrono::seconds(30));
        PumpFor(std::chrono::milliseconds(50));
    }

    int32_t m_group = -1;
    int32_t m_product = -1;
    CRichDescriptionEditor* m_view = nullptr;
};

TEST_F(FrameDescriptionEditorTest, AnEditedDescriptionSurvivesSaveAndReloadAndReachesProductsXml) {
    ShowFirstProduct();
    CustomRichEditorControl* editor = m_view->GetEditor();
    Focus(editor);
    editor->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    sim.Text(" Frost hardy");
    PumpUntil([editor] { return editor->GetValue().EndsWith(wxT("Frost hardy")); }, std::chrono::seconds(30));
    ASSERT_TRUE(editor->GetValue().EndsWith(wxT("Frost hardy"))) << editor->GetValue();
    const long end = editor->GetLastPosition();
    editor->SetSelection(end - 5, end);
    wxCommandEvent bold(wxEVT_TOOL, CRichEditorToolbar::ID_BOLD);
    bold.SetEventObject(m_view->GetToolbar());
    m_view->GetToolbar()->ProcessWindowEvent(bold);
    EXPECT_TRUE(m_view->GetToolbar()->GetToolState(CRichEditorToolbar::ID_BOLD));

    // Leaving the editor writes the description.
    Focus(m_frame->m_pTitleText);
    const wxString written = ShownProduct().fullDescription;
    ASSERT_TRUE(written.Contains(wxT("hardy"))) << written;
    ASSERT_TRUE(written.Contains(wxT("font-weight:bold"))) << written;

    const wxString project = m_shopDir.File(wxT("Garden Shop.vlo"));
    ASSERT_EQ(0L, ProjectManager::GetInstance()->SaveProject(project));
    ASSERT_EQ(0L, ProjectManager::GetInstance()->LoadProject(project));
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(written, ShownProduct().fullDescription);

    WebManager* web = WebManager::GetInstance();
    StoreData store;
    ASSERT_EQ(0L, ProjectManager::GetInstance()->GetProject(store));
    ASSERT_EQ(0L, web->SetProject(store));
    TempDir site;
    ASSERT_EQ(0L, web->SaveProducts(site.Path(), site.Path(), site.Path(), true, -1, -1));
    wxString xml;
    wxFFile file(site.File(wxT("products.xml")));
    ASSERT_TRUE(file.IsOpened());
    ASSERT_TRUE(file.ReadAll(&xml, wxConvUTF8));
    EXPECT_TRUE(xml.Contains(wxT("hardy"))) << xml.Left(2000);
    // Spell marks never reach what is published.
    EXPECT_FALSE(xml.Contains(wxT("background")));
}

// A description being typed is in the copy the auto-save makes meanwhile.
TEST_F(FrameDescriptionEditorTest, TheAutoSaveTakesTheDescriptionBeingTyped) {
    ShowFirstProduct();
    CustomRichEditorControl* editor = m_view->GetEditor();
    Focus(editor);
    editor->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    sim.Text(" Frost hardy");
    PumpUntil([editor] { return editor->GetValue().EndsWith(wxT("Frost hardy")); }, std::chrono::seconds(30));
    ASSERT_TRUE(editor->GetValue().EndsWith(wxT("Frost hardy"))) << editor->GetValue();

    const wxString copy = m_shopDir.File(wxT("AutoSave_Garden Shop/AutoSave_files/products.xml"));
    m_frame->StartAutoSaveTimer(200);
    const bool copied = PumpUntil(
        [&copy] { return wxString::FromUTF8(ReadFile(copy)).Contains(wxT("Frost hardy")); }, std::chrono::seconds(60));
    m_frame->StopAutoSaveTimer();
    EXPECT_TRUE(copied);
    EXPECT_EQ(editor, wxWindow::FindFocus());
}

// The sample shop stores its descriptions as ordinary HTML: the editor shows
// them as formatted text, not as tags, and leaving it untouched keeps the
// stored HTML as it was.
TEST_F(FrameDescriptionEditorTest, TheSampleShopsDescriptionOpensAsFormattedText) {
    ShowFirstProduct();
    const wxString stored = ShownProduct().fullDescription;
    ASSERT_TRUE(stored.Contains(wxT("<b>"))) << stored;
    CustomRichEditorControl* editor = m_view->GetEditor();
    EXPECT_EQ(wxT("Plant in autumn, bloom in spring."), editor->GetValue());
    const long bloom = editor->GetValue().Find(wxT("bloom"));
    wxRichTextAttr attr;
    ASSERT_TRUE(editor->GetStyle(bloom + 1, attr));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, attr.GetFontWeight());
    ASSERT_TRUE(editor->GetStyle(1, attr));
    EXPECT_NE(wxFONTWEIGHT_BOLD, attr.GetFontWeight());
    Screenshot(wxT("description_sample_shop"));

    Focus(editor);
    Focus(m_frame->m_pTitleText);
    EXPECT_EQ(stored, ShownProduct().fullDescription);
}

TEST_F(FrameDescriptionEditorTest, TheToolBarFitsTheLeastFrameWidthInEveryLanguage) {
    ShowFirstProduct();
    m_frame->SetSize(0, 0, 1025, 740);
    CLanguageManager* languages = CLanguageManager::GetInstance();
    for (const wxString language : {wxT("English"), wxT("German"), wxT("Spanish"), wxT("English")}) {
        ASSERT_GE(languages->ChangeLanguage(language), 0) << language;
        m_frame->Layout();
        PumpFor(std::chrono::milliseconds(300));
        CRichEditorToolbar* bar = m_view->GetToolbar();
        ASSERT_NE(nullptr, bar->GetFontSizeBox()) << language;
        EXPECT_TRUE(bar->GetFontSizeBox()->IsShownOnScreen()) << language;
        EXPECT_EQ(CRichEditorToolbar::kToolCount + 6, bar->GetToolsCount()) << language;
        // The size box ends inside the bar, and the bar inside the view.
        const wxRect box = bar->GetFontSizeBox()->GetScreenRect();
        const wxRect view = m_view->GetScreenRect();
        EXPECT_LE(box.GetRight(), view.GetRight()) << language << " box " << box.x << "," << box.width << " label " << bar->GetFontSizeLabel()->GetScreenRect().x << "," << bar->GetFontSizeLabel()->GetScreenRect().width << " view " << view.x << "," << view.width;
        EXPECT_GT(box.width, 0) << language;
        EXPECT_EQ(_("Font Size: "), bar->GetFontSizeLabel()->GetLabel()) << language;
        EXPECT_EQ(_("Bold"), bar->GetToolShortHelp(CRichEditorToolbar::ID_BOLD)) << language;
        Screenshot(wxT("description_editor_1025_") + language);
    }
    // A change of skin takes the tools' pictures from the frame's skin.
    EXPECT_TRUE(m_view->SetSkinToolbar());
    EXPECT_NE(nullptr, m_view->GetToolbar()->GetFontSizeBox());
}

}  // namespace
}  // namespace test
}  // namespace vostrell

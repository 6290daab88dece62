#include "views/StaticPage.h"

#include "foundation/Trace.h"
#include "model/PagesManager.h"
#include "richtext/RichEditorView.h"
#include "views/ViewsFrame.h"

#include <wx/font.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interface\\StaticPages";
const wxChar* const kNotInitialised = wxT("The Object is not initialized");
const int kMaxLength = 15000;
const wxColour kPageBackground(237, 237, 237);

// A notebook title takes "&" as the mark of a mnemonic: a page named
// "Delivery & Returns" keeps its "&".
wxString TabTitle(const wxString& name) {
    wxString title = name;
    title.Replace(wxT("&"), wxT("&&"));
    return title;
}

// The notebook gives the focus to the page it turns to (wxGTK does so
// whenever its selection changes), and from there it may pass to the pages
// list. While the pages view is out of sight those windows are hidden, and
// the keys given to them, the menus' keys included, go nowhere: the focus
// goes back to the shown window that had it, or to the item list.
class FocusKeptInSight {
public:
    FocusKeptInSight(wxWindow* notebook, wxWindow* list)
        : m_notebook(notebook), m_list(list), m_before(wxWindow::FindFocus()) {}
    ~FocusKeptInSight() {
        wxWindow* now = wxWindow::FindFocus();
        if (!now || now->IsShownOnScreen() || !InPagesView(now)) return;
        if (m_before && m_before.get() != now && m_before->IsShownOnScreen()) {
            m_before->SetFocus();
            return;
        }
        IViewsFrame* frame = GetViewsFrame();
        wxWindow* itemList = frame ? frame->GetItemListWindow() : nullptr;
        if (itemList && itemList->IsShownOnScreen()) itemList->SetFocus();
    }
    FocusKeptInSight(const FocusKeptInSight&) = delete;
    FocusKeptInSight& operator=(const FocusKeptInSight&) = delete;

private:
    bool InPagesView(wxWindow* window) const {
        for (; window; window = window->GetParent())
            if (window == m_notebook || window == m_list) return true;
        return false;
    }
    wxWindow* m_notebook;
    wxWindow* m_list;
    wxWeakRef<wxWindow> m_before;
};

}  // namespace

// ====================================================================== page

wxBEGIN_EVENT_TABLE(CStaticPage, wxScrolledWindow)
    EVT_SIZE(CStaticPage::OnSize)
wxEND_EVENT_TABLE()

const std::vector<wxString>& CStaticPage::PictureNames() {
    static const std::vector<wxString> names = {
        wxT("ArrowUndo.png"),      wxT("ArrowRedo.png"),   wxT("cut_red.png"),     wxT("page_copy.png"),
        wxT("page_paste.png"),     wxT("text_bold.png"),   wxT("text_italic.png"), wxT("text_underline.png"),
        wxT("color_wheel.png"),    wxT("link_add.png"),    wxT("link_delete.png"), wxT("html.png"),
        wxT("Rubber.png"),         wxT("TextSelect.png"),  wxT("spellcheck.png")};
    return names;
}

CStaticPage::CStaticPage(wxWindow* parent, int32_t pageId, wxWindow* toolbarHolder) {
    Create(parent, pageId, toolbarHolder);
}

void CStaticPage::SetFocus() {
    if (!IsShownOnScreen()) return;
    wxScrolledWindow::SetFocus();
}

CStaticPage::~CStaticPage() {
    // The editor's tool bar may live in the pages bar: the view takes it
    // along when it goes.
    if (m_initialised && m_view) {
        delete m_view;
        m_view = nullptr;
    }
}

bool CStaticPage::Create(wxWindow* parent, int32_t pageId, wxWindow* toolbarHolder) {
    VTRACE_SCOPE(kSource, L"CStaticPage::Create");
    if (m_initialised) VTRACE_RETURN_MSG(false, wxT("The Object is now initialized"));
    if (!parent) VTRACE_RETURN_MSG(false, wxT("The parent can't be NULL"));
    if (!wxScrolledWindow::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxSUNKEN_BORDER | wxTAB_TRAVERSAL, wxT("panel")))
        VTRACE_RETURN_MSG(false, wxT("Calling to the method wxPanel::Create"));
    m_pageId = pageId;
    m_toolbarHolder = toolbarHolder;
    // A skin without the editor's pictures leaves the page without an
    // editor, now rather than when it is first shown.
    for (const wxString& name : PictureNames()) {
        wxBitmap picture;
        if (!GetViewsSkinImage(name, picture)) VTRACE_RETURN_MSG(false, wxT("Error loading image: ") + name);
    }
    SetBackgroundColour(kPageBackground);

    m_lengthNote = new wxStaticText(this, wxID_ANY, _("Maximum 15000 characters"), wxPoint(0, 0), wxDefaultSize, 0,
                                    wxT("staticText"));
    m_lengthNote->SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT, false, wxT("Tahoma")));
    m_lengthNote->SetForegroundColour(wxColour(128, 128, 128));

    // The rich-text editor and its tool bar are built when the page is first
    // shown (BuildEditor): a shop's pages are not all looked at.
    const wxSize client = parent->GetClientSize();
    ResizeStaticPage(client.x, client.y);
    Show();
    m_initialised = true;
    VTRACE_RETURN(true);
}

bool CStaticPage::BuildEditor() {
    VTRACE_SCOPE(kSource, L"CStaticPage::BuildEditor");
    if (m_view) VTRACE_RETURN(true);
    // Building may size the page on the way: the editor takes the room the
    // page was laid out for.
    const wxSize laidOut = m_laidOutSize;
    const std::vector<wxString>& names = PictureNames();
    std::vector<wxBitmap> read(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        if (!GetViewsSkinImage(names[i], read[i])) VTRACE_RETURN_MSG(false, wxT("Error loading image: ") + names[i]);

    // Undo, redo, cut, copy, paste, eraser, bold, italic, underline, colour,
    // add link, remove link, HTML, eraser, select text, spelling.
    const std::vector<wxBitmap> sixteen = {read[0], read[1], read[2],  read[3],  read[4],  read[12],
                                           read[5], read[6], read[7],  read[8],  read[9],  read[10],
                                           read[11], read[12], read[13], read[14]};
    std::vector<wxBitmap> popup, tools;
    CRichEditorView::SplitPictures(sixteen, popup, tools);
    m_view = new CRichEditorView(this, m_toolbarHolder, wxPoint(20, 30), wxSize(600, 395), wxEmptyString, kMaxLength,
                                 popup, tools, &CStaticPage::OnStyleLostFocus, this);
    if (m_view->GetEditor()) m_view->GetEditor()->SetPrompts(&m_prompts);
    m_view->SetTabCallback(&CStaticPage::OnStyleTextTab, this);
    const wxColour barColour =
        m_toolbarHolder ? m_toolbarHolder->GetBackgroundColour() : kPageBackground;
    m_view->SetColours(barColour, barColour);

    ResizeStaticPage(laidOut.x, laidOut.y);

    // What the page was given while it had no editor.
    if (CustomRichEditorControl* editor = m_view->GetEditor()) {
        if (!m_pendingContent.empty()) {
            CRichTextHtmlConverter::GetInstance()->SetEditorHtml(editor, m_pendingContent);
            if (editor->IsSpellCheckOn()) editor->CheckSpelling();
        }
        if (m_view->IsInitialized())
            for (const auto& state : m_pendingMenuStates) editor->ModifyPoPUpMenu(state.first, state.second);
    }
    m_pendingContent.clear();
    m_pendingMenuStates.clear();
    if (m_toolbarShown >= 0) m_view->ShowToolbar(m_toolbarShown != 0);
    if (m_toolbarShown > 0 && m_view->GetToolbar() && m_view->GetToolbar()->GetParent())
        m_view->GetToolbar()->GetParent()->Layout();
    VTRACE_RETURN(true);
}

CRichEditorView* CStaticPage::GetEditorView() {
    if (m_initialised && !m_view) BuildEditor();
    return m_view;
}

bool CStaticPage::ChangeSkin() {
    VTRACE_SCOPE(kSource, L"CStaticPage::ChangeSkin");
    if (!m_initialised) VTRACE_RETURN_MSG(false, kNotInitialised);
    // An editor built on first use takes the skin in force then.
    if (!m_view) VTRACE_RETURN(true);
    if (!m_view->IsInitialized() || !m_view->GetToolbar() || !m_view->GetToolbar()->SetSkinToolbar())
        VTRACE_RETURN_MSG(false, wxT("Calling to CRichEditorToolbar::SetSkinToolbar"));
    VTRACE_RETURN(true);
}

bool CStaticPage::ChangeLanguage() {
    VTRACE_SCOPE(kSource, L"CStaticPage::ChangeLanguage");
    if (!m_initialised) VTRACE_RETURN_MSG(false, kNotInitialised);
    m_lengthNote->SetLabel(_("Maximum 15000 characters"));
    if (!m_view) VTRACE_RETURN(true);
    if (m_view->GetEditor()) m_view->GetEditor()->ChangeLanguage();
    if (m_view->GetToolbar()) m_view->GetToolbar()->ChangeLanguage();
    VTRACE_RETURN(true);
}

bool CStaticPage::SetContent(const wxString& html) {
    VTRACE_SCOPE(kSource, L"CStaticPage::SetContent");
    if (!m_initialised) VTRACE_RETURN_MSG(false, kNotInitialised);
    if (!m_view) {
        m_pendingContent = html;
        VTRACE_RETURN(true);
    }
    CustomRichEditorControl* editor = m_view->GetEditor();
    if (!editor) VTRACE_RETURN_MSG(false, wxT("Calling to CRichEditController::SetHtmlContent"));
    // The editor reports whether visible text is left; a page without text
    // is still a page.
    CRichTextHtmlConverter::GetInstance()->SetEditorHtml(editor, html);
    if (editor->IsSpellCheckOn()) editor->CheckSpelling();
    VTRACE_RETURN(true);
}

bool CStaticPage::GetContent(wxString& html) const {
    if (!m_initialised) return false;
    // Never shown: the content as it was given.
    if (!m_view) {
        html = m_pendingContent;
        return true;
    }
    if (!m_view->GetEditor()) return false;
    html = CRichTextHtmlConverter::GetInstance()->GetEditorHtml(m_view->GetEditor());
    return true;
}

bool CStaticPage::ShowToolbar(bool show, bool build) {
    VTRACE_SCOPE(kSource, L"CStaticPage::ShowToolbar");
    if (!m_initialised) VTRACE_RETURN_MSG(false, kNotInitialised);
    m_toolbarShown = show ? 1 : 0;
    if (!m_view) {
        if (!show || !build) VTRACE_RETURN(true);
        // Built shows the tool bar as asked.
        VTRACE_RETURN(BuildEditor());
    }
    m_view->ShowToolbar(show);
    if (show && m_view->GetToolbar() && m_view->GetToolbar()->GetParent())
        m_view->GetToolbar()->GetParent()->Layout();
    VTRACE_RETURN(true);
}

bool CStaticPage::ModifyPoPUpMenu(int itemId, bool enable) {
    VTRACE_SCOPE(kSource, L"CStaticPage::ModifyPoPUpMenu");
    if (!m_initialised) VTRACE_RETURN_MSG(false, kNotInitialised);
    if (!m_view) {
        m_pendingMenuStates[itemId] = enable;
        VTRACE_RETURN(true);
    }
    if (m_view->IsInitialized() && m_view->GetEditor()) m_view->GetEditor()->ModifyPoPUpMenu(itemId, enable);
    VTRACE_RETURN(true);
}

bool CStaticPage::ResizeStaticPage(int width, int height) {
    m_laidOutSize = wxSize(width, height);
    if (m_lengthNote) m_lengthNote->Move(20, height - 20);
    if (m_view) {
        m_view->SetSize(20, 30, std::max(0, width - 40), std::max(0, height - 70));
        m_view->LayoutControls();
    }
    return true;
}

void CStaticPage::OnStyleLostFocus(void* data) {
    VTRACE_SCOPE(kSource, L"CStaticPage::OnStyleLostFocus");
    CStaticPage* page = static_cast<CStaticPage*>(data);
    wxString html;
    if (!page || !page->GetContent(html)) VTRACE_RETURN_VOID();
    CPagesManager* pages = CPagesManager::GetInstance();
    if (!pages || pages->SetContentById(page->m_pageId, html) < 0)
        VTRACE_WRITE(TS_ERROR, wxT("Calling to CPagesManager::SetContentById"));
    VTRACE_RETURN_VOID();
}

void CStaticPage::OnStyleTextTab(void*) {
    VTRACE_SCOPE(kSource, L"CStaticPage::OnStyleTextTab");
    VTRACE_RETURN_VOID();
}

void CStaticPage::OnSize(wxSizeEvent& event) {
    if (!m_initialised) return;
    ResizeStaticPage(event.GetSize().x, event.GetSize().y);
    event.Skip();
}

// ================================================================ collection

#define SP_SCOPE(name) VTRACE_SCOPE(kSource, L"CStaticPagesCollection::" name)
#define SP_REQUIRE_INIT() \
    if (!m_initialised) VTRACE_RETURN_MSG(false, kNotInitialised)

CStaticPagesCollection::~CStaticPagesCollection() {
    // The editors go while the window holding their tool bars still stands
    // (the owner deletes the collection before its windows go).
    if (m_initialised) Clear();
}

bool CStaticPagesCollection::Init(wxListBox* listBox, wxNotebook* notebook, wxWindow* toolbarHolder) {
    SP_SCOPE(L"Init");
    if (m_initialised) {
        Clear();
        m_initialised = false;
    }
    if (!listBox) VTRACE_RETURN_MSG(false, wxT("The list box can't be NULL"));
    if (!notebook) VTRACE_RETURN_MSG(false, wxT("The note book can't be NULL"));
    m_listBox = listBox;
    m_notebook = notebook;
    m_toolbarHolder = toolbarHolder;
    m_initialised = true;
    VTRACE_RETURN(true);
}

bool CStaticPagesCollection::Clear() {
    SP_SCOPE(L"Clear");
    SP_REQUIRE_INIT();
    FocusKeptInSight focus(m_notebook, m_listBox);
    m_clearing = true;
    m_toolbarPageId = -1;
    m_notebook->DeleteAllPages();
    m_listBox->Clear();
    m_pages.clear();
    m_clearing = false;
    VTRACE_RETURN(true);
}

CStaticPage* CStaticPagesCollection::NewEditor(int32_t pageId) {
    auto* page = new CStaticPage(m_notebook, pageId, m_toolbarHolder);
    m_pages[pageId] = page;
    return page;
}

bool CStaticPagesCollection::OnLoadStaticPage(int32_t pageId, const PageData& record, int pictureIndex) {
    SP_SCOPE(L"OnLoadStaticPage");
    SP_REQUIRE_INIT();
    FocusKeptInSight focus(m_notebook, m_listBox);
    CStaticPage* page = NewEditor(pageId);
    m_listBox->Append(record.name);
    m_notebook->AddPage(page, TabTitle(record.name), false, pictureIndex);
    if (!page->SetContent(record.content)) VTRACE_RETURN_MSG(false, wxT("Calling to CStaticPage::SetContent"));
    VTRACE_RETURN(true);
}

bool CStaticPagesCollection::AddStaticPage(int32_t pageId, const wxString& name, int pictureIndex) {
    SP_SCOPE(L"AddStaticPage");
    SP_REQUIRE_INIT();
    FocusKeptInSight focus(m_notebook, m_listBox);
    CStaticPage* page = NewEditor(pageId);
    m_listBox->Append(name);
    m_notebook->AddPage(page, TabTitle(name), true, pictureIndex);
    m_listBox->SetSelection(int(m_listBox->GetCount()) - 1);
    VTRACE_RETURN(true);
}

bool CStaticPagesCollection::DelStaticPage(int32_t pageId, int32_t position) {
    SP_SCOPE(L"DelStaticPage");
    SP_REQUIRE_INIT();
    if (position < 0 || position >= int32_t(m_listBox->GetCount()) || position >= int32_t(m_notebook->GetPageCount()))
        VTRACE_RETURN_MSG(false, wxT("Bad params"));
    FocusKeptInSight focus(m_notebook, m_listBox);
    // Out of the map first: the notebook reports its new page while it
    // removes this one, and the walks over the editors must not meet it.
    m_pages.erase(pageId);
    m_listBox->Delete(position);
    m_notebook->DeletePage(position);
    const int32_t left = int32_t(m_listBox->GetCount());
    if (left > 0) m_listBox->SetSelection(std::min(position, left - 1));
    VTRACE_RETURN(true);
}

bool CStaticPagesCollection::MovePage(int32_t from, int32_t to) {
    FocusKeptInSight focus(m_notebook, m_listBox);
    const wxString name = m_listBox->GetString(from);
    m_listBox->Delete(from);
    m_listBox->Insert(name, to);
    m_listBox->SetSelection(to);
    wxWindow* window = m_notebook->GetPage(from);
    const int picture = m_notebook->GetPageImage(from);
    m_notebook->RemovePage(from);
    m_notebook->InsertPage(to, window, TabTitle(name), true, picture);
    return true;
}

bool CStaticPagesCollection::MovePageUp(int32_t position) {
    SP_SCOPE(L"MovePageUp");
    SP_REQUIRE_INIT();
    // The caller moved the page in the model first, which refuses a move
    // past either end.
    VTRACE_RETURN(MovePage(position, position - 1));
}

bool CStaticPagesCollection::MovePageDown(int32_t position) {
    SP_SCOPE(L"MovePageDown");
    SP_REQUIRE_INIT();
    VTRACE_RETURN(MovePage(position, position + 1));
}

bool CStaticPagesCollection::SetSelectedNotebookPage(int32_t position) {
    SP_SCOPE(L"SetSelectedNotebookPage");
    SP_REQUIRE_INIT();
    FocusKeptInSight focus(m_notebook, m_listBox);
    if (position < 0 || position >= int32_t(m_notebook->GetPageCount())) VTRACE_RETURN_MSG(false, wxT("Bad params"));
    m_notebook->ChangeSelection(position);
    VTRACE_RETURN(true);
}

bool CStaticPagesCollection::SetSelectedListBoxPage(int32_t position) {
    SP_SCOPE(L"SetSelectedListBoxPage");
    SP_REQUIRE_INIT();
    if (position < 0 || position >= int32_t(m_listBox->GetCount())) VTRACE_RETURN_MSG(false, wxT("Bad params"));
    m_listBox->SetSelection(position);
    VTRACE_RETURN(true);
}

bool CStaticPagesCollection::ChangePageName(int32_t position, const wxString& name) {
    SP_SCOPE(L"ChangePageName");
    SP_REQUIRE_INIT();
    if (position < 0 || position >= int32_t(m_listBox->GetCount()) || position >= int32_t(m_notebook->GetPageCount()))
        VTRACE_RETURN_MSG(false, wxT("Bad params"));
    m_listBox->SetString(position, name);
    // GTK's notebook reads the mnemonic mark when a page is added but not
    // when its text is changed: a tab that shows the marks doubled is given
    // the name as it is.
    m_notebook->SetPageText(position, TabTitle(name));
    if (m_notebook->GetPageText(position) != name) m_notebook->SetPageText(position, name);
    VTRACE_RETURN(true);
}

bool CStaticPagesCollection::SetPageContent(int32_t pageId, const wxString& html) {
    SP_SCOPE(L"SetPageContent");
    SP_REQUIRE_INIT();
    CStaticPage* page = GetPage(pageId);
    if (!page) VTRACE_RETURN_MSG(false, wxT("Couldn't find the static page for adding the content."));
    if (!page->SetContent(html)) VTRACE_RETURN_MSG(false, wxT("Calling to CStaticPage::SetContent"));
    VTRACE_RETURN(true);
}

bool CStaticPagesCollection::ShowToolbar(int32_t position) {
    SP_SCOPE(L"ShowToolbar");
    SP_REQUIRE_INIT();
    int32_t pageId = -1;
    if (CPagesManager* pages = CPagesManager::GetInstance()) pages->GetPageIdByOrder(position, pageId);
    CStaticPage* shown = GetPage(pageId);
    if (!shown) VTRACE_RETURN_MSG(false, wxT("Couldn't find the static page to show its tool bar"));
    m_toolbarPageId = pageId;
    for (const auto& page : m_pages) page.second->ShowToolbar(false);
    shown->ShowToolbar(true, m_viewShown);
    VTRACE_RETURN(true);
}

void CStaticPagesCollection::SetViewShown(bool shown) {
    m_viewShown = shown;
    if (!shown || !m_initialised) return;
    if (CStaticPage* page = GetPage(m_toolbarPageId)) page->ShowToolbar(true, true);
}

bool CStaticPagesCollection::ForEachPage(const std::function<bool(CStaticPage*)>& step, const wxChar* failure) {
    // In ascending page id; the first editor that fails ends the walk.
    for (const auto& page : m_pages)
        if (!step(page.second)) {
            VTRACE_LOG(kSource, L"CStaticPagesCollection::ForEachPage", TS_ERROR, failure);
            return false;
        }
    return true;
}

bool CStaticPagesCollection::ChangeSkin() {
    SP_SCOPE(L"ChangeSkin");
    SP_REQUIRE_INIT();
    VTRACE_RETURN(ForEachPage([](CStaticPage* page) { return page->ChangeSkin(); },
                              wxT("Calling to CStaticPage::ChangeSkin")));
}

bool CStaticPagesCollection::ChangeLanguage() {
    SP_SCOPE(L"ChangeLanguage");
    SP_REQUIRE_INIT();
    VTRACE_RETURN(ForEachPage([](CStaticPage* page) { return page->ChangeLanguage(); },
                              wxT("Calling to CStaticPage::ChangeLanguage")));
}

bool CStaticPagesCollection::ModifyPoPUpMenu(int itemId, bool enable) {
    SP_SCOPE(L"ModifyPoPUpMenu");
    SP_REQUIRE_INIT();
    VTRACE_RETURN(ForEachPage([itemId, enable](CStaticPage* page) { return page->ModifyPoPUpMenu(itemId, enable); },
                              wxT("Calling to CStaticPage::ModifyPoPUpMenu")));
}

CStaticPage* CStaticPagesCollection::GetPage(int32_t pageId) const {
    auto found = m_pages.find(pageId);
    return found == m_pages.end() ? nullptr : found->second;
}

CStaticPage* CStaticPagesCollection::GetPageAt(int32_t position) const {
    if (!m_notebook || position < 0 || position >= int32_t(m_notebook->GetPageCount())) return nullptr;
    return dynamic_cast<CStaticPage*>(m_notebook->GetPage(position));
}

}  // namespace vostrell

// The pages view: a list box of page names beside a notebook holding one
// rich-text editor per page of the shop (the fixed pages, the home page and
// the owner's own pages). CStaticPage is the editor of one page;
// CStaticPagesCollection keeps the list box, the notebook and the editors in
// the page model's order, so that item i of the list, page i of the notebook
// and order position i of the pages manager are one page.
#pragma once

#include "dialogs/HTMLDialog.h"
#include "model/CatalogueRecords.h"

#include <wx/scrolwin.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <map>

class wxListBox;
class wxNotebook;
class wxStaticText;

namespace vostrell {

class CRichEditorView;

class CStaticPage : public wxScrolledWindow {
public:
    // toolbarHolder: the window all page editors put their tool bars in
    // (the frame's pages bar); null puts the tool bar above the editor.
    CStaticPage(wxWindow* parent, int32_t pageId, wxWindow* toolbarHolder = nullptr);
    ~CStaticPage() override;

    bool Create(wxWindow* parent, int32_t pageId, wxWindow* toolbarHolder);
    bool IsInitialized() const { return m_initialised; }
    int32_t GetPageId() const { return m_pageId; }

    bool ChangeSkin();
    bool ChangeLanguage();
    // Loads the stored HTML; an empty content is an empty page, not a
    // failure.
    bool SetContent(const wxString& html);
    // The editor's content as stored HTML (empty for an empty editor).
    bool GetContent(wxString& html) const;
    // Shows the editor with its tool bar and makes it editable, or hides
    // both and disables it. The editor is built the first time it is shown
    // (build false only notes the wish, for a view out of sight).
    bool ShowToolbar(bool show, bool build = true);
    bool ModifyPoPUpMenu(int itemId, bool enable);
    bool ResizeStaticPage(int width, int height);
    // Writes the content to the page model (the editor's focus-lost
    // callback; the page is the user data).
    static void OnStyleLostFocus(void* page);
    static void OnStyleTextTab(void* page);

    // The editor, built on the first call: in the skin and language in
    // force, with the content the page was given last.
    CRichEditorView* GetEditorView();
    bool IsEditorBuilt() const { return m_view != nullptr; }
    wxStaticText* GetLengthNote() const { return m_lengthNote; }

    // The skin pictures an editor needs, in the order they are fetched.
    static const std::vector<wxString>& PictureNames();

    // A page out of sight takes no focus: the notebook hands it the focus
    // whenever it turns to it (a page added while the products are shown),
    // and the window the owner is typing in would lose the keys to it.
    void SetFocus() override;

private:
    void OnSize(wxSizeEvent& event);
    bool BuildEditor();

    bool m_initialised = false;
    int32_t m_pageId = -1;
    wxWindow* m_toolbarHolder = nullptr;
    // Until the editor is built: the content to load, whether its tool bar
    // is to show (-1: never said, the editor's own start), and the pop-up
    // menu's item states.
    wxString m_pendingContent;
    int m_toolbarShown = -1;
    std::map<int, bool> m_pendingMenuStates;
    wxSize m_laidOutSize;  // the size the page was last laid out for
    CRichEditorView* m_view = nullptr;
    wxStaticText* m_lengthNote = nullptr;
    CHtmlDialogPrompts m_prompts;

    wxDECLARE_EVENT_TABLE();
};

class CStaticPagesCollection {
public:
    CStaticPagesCollection() = default;
    ~CStaticPagesCollection();

    // toolbarHolder: see CStaticPage.
    bool Init(wxListBox* listBox, wxNotebook* notebook, wxWindow* toolbarHolder = nullptr);
    bool IsInitialized() const { return m_initialised; }
    // True while Clear empties the notebook: its page changes then are no
    // choice of the owner's.
    bool IsClearing() const { return m_clearing; }
    bool Clear();

    bool OnLoadStaticPage(int32_t pageId, const PageData& page, int pictureIndex);
    bool AddStaticPage(int32_t pageId, const wxString& name, int pictureIndex);
    bool DelStaticPage(int32_t pageId, int32_t position);
    bool MovePageUp(int32_t position);
    bool MovePageDown(int32_t position);
    bool SetSelectedNotebookPage(int32_t position);
    bool SetSelectedListBoxPage(int32_t position);
    bool ChangePageName(int32_t position, const wxString& name);
    bool SetPageContent(int32_t pageId, const wxString& html);
    bool ShowToolbar(int32_t position);
    bool ChangeSkin();
    bool ChangeLanguage();
    bool ModifyPoPUpMenu(int itemId, bool enable);
    // Whether the pages view is in sight (true unless the owner says): out
    // of sight, no page editor is built; coming into sight, the shown
    // page's is.
    void SetViewShown(bool shown);

    // The editor of a page id, or of the notebook page at a position; null
    // when there is none.
    CStaticPage* GetPage(int32_t pageId) const;
    CStaticPage* GetPageAt(int32_t position) const;
    size_t GetCount() const { return m_pages.size(); }

private:
    CStaticPage* NewEditor(int32_t pageId);
    bool MovePage(int32_t from, int32_t to);
    bool ForEachPage(const std::function<bool(CStaticPage*)>& step, const wxChar* failure);

    bool m_initialised = false;
    bool m_clearing = false;
    bool m_viewShown = true;
    int32_t m_toolbarPageId = -1;  // the page whose tool bar shows
    std::map<int32_t, CStaticPage*> m_pages;  // not owned: the notebook owns the editors
    wxListBox* m_listBox = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxWindow* m_toolbarHolder = nullptr;
};

}  // namespace vostrell

// Pages mode: the pages list, its picture buttons, the page fields and the
// page editors. The list box, the notebook of editors and the pages manager
// share one selected page; every path that changes one of them brings the
// other two along.
#include "mainframe/Interfaz.h"

#include "controls/CustomTextCtrl.h"
#include "dialogs/LimitedTextEntryDialog.h"
#include "foundation/Trace.h"
#include "model/PagesManager.h"
#include "views/StaticPage.h"

#include <wx/generic/statbmpg.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textdlg.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interface\\InterfazPagesCommands";

// The most static pages a shop has, and the longest page name.
const int32_t kMaxStaticPages = 5;
const size_t kMaxPageNameLength = 25;

// A name as the owner typed it: without white space at either end, cut to
// the longest a page name may be (the question's field takes no more and
// says so; this holds for a name given otherwise).
wxString CleanPageName(wxString name) {
    name.Trim(true).Trim(false);
    if (name.length() > kMaxPageNameLength) name = name.Left(kMaxPageNameLength);
    return name;
}

int32_t SelectedListPosition(wxListBox* list) { return list ? list->GetSelection() : wxNOT_FOUND; }

// Why the page at renamedPosition (-1: a new page) cannot be called name, as
// the owner is told it: which page has the name or the file name made from
// it. Empty when the name can be had; false when the pages cannot be asked.
bool PageNameRefusal(CPagesManager* pages, const wxString& name, int32_t renamedPosition, wxString& refusal) {
    refusal.clear();
    PageNameConflict conflict = PAGE_NAME_FREE;
    wxString other, fileName;
    if (!pages || pages->CheckPageName(name, renamedPosition, conflict, other, fileName) < 0) return false;
    switch (conflict) {
        case PAGE_NAME_FREE:
            break;
        case PAGE_NAME_EMPTY:
            refusal = _("The name for the page could not be empty, or only contains invalid characters.");
            break;
        case PAGE_NAME_TAKEN:
            refusal = _("A page already exists with that name. Please use another name.");
            break;
        case PAGE_NAME_FILE_TAKEN:
            refusal = wxString::Format(_("The page \"%s\" would be published as \"%s.html\", the file of the page "
                                         "\"%s\". Please use another name."),
                                       name, fileName, other);
            break;
        case PAGE_NAME_RESERVED:
            refusal = wxString::Format(_("The page \"%s\" would be published as \"%s.html\", a page the shop makes "
                                         "itself. Please use another name."),
                                       name, fileName);
            break;
    }
    return true;
}

}  // namespace

// A handler without a result ends with the failure's message.
#define PAGES_RETURN_MSG_VOID(msg)          \
    do {                                    \
        VTRACE_WRITE(TS_ERROR, (msg));      \
        VTRACE_RETURN_VOID();               \
    } while (0)

// ---- Picture buttons --------------------------------------------------------------

bool CInterfaz::SetPageListButtons() {
    if (m_pPageUpBitmap && m_bmpArrowUp.IsOk()) m_pPageUpBitmap->SetBitmap(m_bmpArrowUp);
    if (m_pPageDownBitmap && m_bmpArrowDown.IsOk()) m_pPageDownBitmap->SetBitmap(m_bmpArrowDown);
    EnableAddPageButton(m_bAddPageEnabled);
    EnableDeletePageButton(m_bDeletePageEnabled);
    ConnectPageButtons();
    return true;
}

void CInterfaz::ConnectPageButtons() {
    if (m_bPageButtonsConnected) return;
    m_bPageButtonsConnected = true;
    // A disabled picture takes the click and does nothing with it.
    if (m_pPageAddBitmap)
        m_pPageAddBitmap->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            if (m_bAddPageEnabled) OnPageMore(event);
        });
    if (m_pPageRemoveBitmap)
        m_pPageRemoveBitmap->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            if (m_bDeletePageEnabled) OnPageMinus(event);
        });
    if (m_pPageUpBitmap) m_pPageUpBitmap->Bind(wxEVT_LEFT_UP, &CInterfaz::OnPageUp, this);
    if (m_pPageDownBitmap) m_pPageDownBitmap->Bind(wxEVT_LEFT_UP, &CInterfaz::OnPageDown, this);
}

void CInterfaz::EnableAddPageButton(bool enable) {
    m_bAddPageEnabled = enable;
    const wxBitmap& picture = enable ? m_bmpMore : m_bmpMoreDisabled;
    if (m_pPageAddBitmap && picture.IsOk()) m_pPageAddBitmap->SetBitmap(picture);
}

void CInterfaz::EnableDeletePageButton(bool enable) {
    m_bDeletePageEnabled = enable;
    const wxBitmap& picture = enable ? m_bmpMinus : m_bmpMinusDisabled;
    if (m_pPageRemoveBitmap && picture.IsOk()) m_pPageRemoveBitmap->SetBitmap(picture);
}

void CInterfaz::ShowPageWarning(const wxString& message) {
    ShowMessageBox(wxT("Alert.png"), _("Warning"), wxT("\n") + message, kBoxOk);
}

// ---- Selection ---------------------------------------------------------------------

bool CInterfaz::ChangeStaticPage(bool fromListBox) {
    VTRACE_SCOPE(kSource, L"CInterfaz::ChangeStaticPage");
    const int32_t position = fromListBox ? SelectedListPosition(m_pPagesListBox)
                                         : (m_pPagesNotebook ? m_pPagesNotebook->GetSelection() : wxNOT_FOUND);
    CPagesManager* pages = CPagesManager::GetInstance();
    if (!pages || pages->SetSelectedPage(position) < 0)
        VTRACE_RETURN_MSG(false, wxT("Calling to CPagesManager::SeSelectedPage"));
    if (m_pStaticPagesCollection) {
        Freeze();
        if (fromListBox)
            m_pStaticPagesCollection->SetSelectedNotebookPage(position);
        else
            m_pStaticPagesCollection->SetSelectedListBoxPage(position);
        Thaw();
    }
    if (!FillStaticPageInfo(position)) VTRACE_RETURN_MSG(false, wxT("Calling to FillStaticPageInfo"));
    VTRACE_RETURN(true);
}

bool CInterfaz::FillStaticPageInfo(int32_t orderPosition) {
    VTRACE_SCOPE(kSource, L"CInterfaz::FillStaticPageInfo");
    PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
    CPagesManager* pages = CPagesManager::GetInstance();
    if (!pages || pages->GetPage(orderPosition, page) < 0)
        VTRACE_RETURN_MSG(false, wxT("Calling to CpagesManager::GetPage"));
    // Showing a page writes nothing back to the model.
    if (m_pPageFileNameText) m_pPageFileNameText->ChangeValue(page.fileName);
    if (m_pPageMetaDescriptionText) m_pPageMetaDescriptionText->ChangeValue(page.metaDescription);
    if (m_pPageMetaKeywordsText) m_pPageMetaKeywordsText->ChangeValue(page.metaKeywords);
    // Only the owner's own pages can be deleted.
    EnableDeletePageButton(page.type == PAGE_TYPE_STATICPAGE);
    if (m_pStaticPagesCollection) m_pStaticPagesCollection->ShowToolbar(orderPosition);
    VTRACE_RETURN(true);
}

void CInterfaz::SetSelectedStaticPage(int32_t orderPosition) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetSelectedStaticPage");
    if (!m_pStaticPagesCollection || !m_pStaticPagesCollection->SetSelectedListBoxPage(orderPosition))
        PAGES_RETURN_MSG_VOID(wxT("Calling to CStaticPageCollection::SetSelectedListBoxPage"));
    if (!m_pStaticPagesCollection->SetSelectedNotebookPage(orderPosition))
        PAGES_RETURN_MSG_VOID(wxT("Calling to CStaticPageCollection::SetSelectedNotebookPage"));
    if (!FillStaticPageInfo(orderPosition)) PAGES_RETURN_MSG_VOID(wxT("Calling to FillStaticPageInfo"));
    VTRACE_RETURN_VOID();
}

void CInterfaz::OnPageListSelected(wxCommandEvent& event) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnPageListSelected");
    if (!ChangeStaticPage(true)) PAGES_RETURN_MSG_VOID(wxT("Calling to ChangeStaticPage"));
    event.Skip();
    VTRACE_RETURN_VOID();
}

void CInterfaz::OnStaticPagesChanged(wxBookCtrlEvent&) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnStaticPagesChanged");
    if (m_bFirstSkinSetup) PAGES_RETURN_MSG_VOID(wxT("Initing, avoiding this method..."));
    // A notebook that is being emptied (a new or loaded shop, the frame's
    // end) selects nothing.
    if (!m_pStaticPagesCollection || m_pStaticPagesCollection->IsClearing()) VTRACE_RETURN_VOID();
    if (!ChangeStaticPage(false)) PAGES_RETURN_MSG_VOID(wxT("Calling to ChangeStaticPage"));
    VTRACE_RETURN_VOID();
}

// ---- Adding, deleting, moving ---------------------------------------------------

void CInterfaz::OnPageMore(wxMouseEvent&) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnPageMore");
    CPagesManager* pages = CPagesManager::GetInstance();
    int32_t count = 0;
    if (!pages || pages->GetStaticPagesAmount(count) < 0)
        PAGES_RETURN_MSG_VOID(wxT("CPagesManager::GetStaticPagesAmount Fails"));
    if (count >= kMaxStaticPages) PAGES_RETURN_MSG_VOID(wxT("Maximum number of static pages reached"));
    // What the editor holds goes to the model before the view changes.
    CommitFocusedEdit();

    wxString name;
    for (;;) {
        LimitedTextEntryDialog ask(this, _("Enter a name for the new page."), _("Enter Value"), wxEmptyString,
                                   int(kMaxPageNameLength));
        if (ask.ShowModal() != wxID_OK) VTRACE_RETURN_VOID();
        name = CleanPageName(ask.GetValue());
        wxString refusal;
        if (!PageNameRefusal(pages, name, -1, refusal))
            PAGES_RETURN_MSG_VOID(wxT("CPagesManager::CheckPageName Fails"));
        if (refusal.empty()) break;
        ShowPageWarning(refusal);
    }

    int32_t pageId = -1;
    if (pages->AddStaticPage(name, pageId) < 0) PAGES_RETURN_MSG_VOID(wxT("Calling to CPagesManager::AddStaticPage"));
    Freeze();
    const bool added = m_pStaticPagesCollection && m_pStaticPagesCollection->AddStaticPage(pageId, name, PAGE_VIEW_STATIC);
    Thaw();
    if (!added) PAGES_RETURN_MSG_VOID(wxT("Calling to CStaticPageCollection::AddStaticPage"));

    if (pages->GetStaticPagesAmount(count) < 0)
        PAGES_RETURN_MSG_VOID(wxT("CPagesManager::GetStaticPagesAmount Fails"));
    if (count >= kMaxStaticPages) {
        ShowPageWarning(wxString::Format(
            _("Maximum number of static pages reached. Only %d static pages can be added in this version."),
            kMaxStaticPages));
        EnableAddPageButton(false);
    }
    VTRACE_RETURN_VOID();
}

void CInterfaz::OnPageMinus(wxMouseEvent&) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnPageMinus");
    const int32_t position = SelectedListPosition(m_pPagesListBox);
    if (ShowMessageBox(wxT("Alert.png"), _("Warning"), wxT("\n") + _("Are you sure you want to delete this page?"),
                       kBoxDeleteYesNo) != wxYES)
        VTRACE_RETURN_VOID();
    CPagesManager* pages = CPagesManager::GetInstance();
    int32_t pageId = -1;
    if (!pages || pages->RemoveStaticPage(position, pageId) < 0)
        PAGES_RETURN_MSG_VOID(wxT("Calling to CPagesManager::RemoveStaticPage"));
    Freeze();
    const bool removed = m_pStaticPagesCollection && m_pStaticPagesCollection->DelStaticPage(pageId, position);
    Thaw();
    if (!removed) PAGES_RETURN_MSG_VOID(wxT("Calling to CStaticPagesCollection::DelStaticPage"));
    // The notebook shows the neighbour; the page it shows now is the one
    // selected everywhere, whether or not the toolkit reported the change.
    ChangeStaticPage(false);
    EnableAddPageButton(true);
    VTRACE_RETURN_VOID();
}

void CInterfaz::MovePageUp(int32_t orderPosition) {
    VTRACE_SCOPE(kSource, L"CInterfaz::MovePageUp");
    if (orderPosition <= 0) VTRACE_RETURN_VOID();
    CPagesManager* pages = CPagesManager::GetInstance();
    if (!pages || pages->MovePageUp(orderPosition) < 0)
        PAGES_RETURN_MSG_VOID(wxT("Calling to CPagesManager::MovePageUp"));
    Freeze();
    const bool moved = m_pStaticPagesCollection && m_pStaticPagesCollection->MovePageUp(orderPosition);
    Thaw();
    if (!moved) PAGES_RETURN_MSG_VOID(wxT("Calling to CStaticPageCollection::MovePageUp"));
    ChangeStaticPage(true);
    VTRACE_RETURN_VOID();
}

void CInterfaz::MovePageDown(int32_t orderPosition) {
    VTRACE_SCOPE(kSource, L"CInterfaz::MovePageDown");
    if (!m_pPagesListBox || orderPosition < 0 || orderPosition >= int32_t(m_pPagesListBox->GetCount()) - 1)
        VTRACE_RETURN_VOID();
    CPagesManager* pages = CPagesManager::GetInstance();
    if (!pages || pages->MovePageDown(orderPosition) < 0)
        PAGES_RETURN_MSG_VOID(wxT("Calling to CPagesManager::MovePageDown"));
    Freeze();
    const bool moved = m_pStaticPagesCollection && m_pStaticPagesCollection->MovePageDown(orderPosition);
    Thaw();
    if (!moved) PAGES_RETURN_MSG_VOID(wxT("Calling to CStaticPageCollection::MovePageDown"));
    ChangeStaticPage(true);
    VTRACE_RETURN_VOID();
}

void CInterfaz::OnPageUp(wxMouseEvent&) {
    CommitFocusedEdit();
    MovePageUp(SelectedListPosition(m_pPagesListBox));
}

void CInterfaz::OnPageDown(wxMouseEvent&) {
    CommitFocusedEdit();
    MovePageDown(SelectedListPosition(m_pPagesListBox));
}

// ---- Renaming ---------------------------------------------------------------------

void CInterfaz::OnPageListKeyDown(wxKeyEvent& event) {
    event.Skip();
    // The activation comes while the toolkit handles this key; then the key
    // is over.
    m_pagesListKey = event.GetKeyCode();
    CallAfter([this] { m_pagesListKey = 0; });
}

void CInterfaz::OnPageListDoubleClicked(wxCommandEvent& event) {
    VTRACE_SCOPE(kSource, L"CInterfaz::OnPageListDoubleClicked");
    // A double click renames, and so does Enter; a Space (typed on the way
    // to the page's text, say) only chooses the page.
    const int key = m_pagesListKey;
    m_pagesListKey = 0;
    if (key != 0 && key != WXK_RETURN && key != WXK_NUMPAD_ENTER) VTRACE_RETURN_VOID();
    const int32_t position = event.GetInt();
    if (!m_pPagesListBox || position < 0 || position >= int32_t(m_pPagesListBox->GetCount())) VTRACE_RETURN_VOID();
    const wxString current = m_pPagesListBox->GetString(position);
    CPagesManager* pages = CPagesManager::GetInstance();
    for (;;) {
        LimitedTextEntryDialog ask(this, _("Edit value for page"), _("Enter Value"), current,
                                   int(kMaxPageNameLength));
        if (ask.ShowModal() != wxID_OK) break;
        const wxString name = CleanPageName(ask.GetValue());
        // The page's own name is no conflict: keeping it changes nothing.
        if (name == current) break;
        wxString refusal;
        if (!PageNameRefusal(pages, name, position, refusal))
            PAGES_RETURN_MSG_VOID(wxT("CPagesManager::CheckPageName Fails"));
        if (!refusal.empty()) {
            ShowPageWarning(refusal);
            continue;
        }
        const long renamed = pages->SetName(position, name);
        if (renamed == RESULT_EMPTY_OR_NOT_FOUND) {
            ShowPageWarning(_("The name for the page could not be empty, or only contains invalid characters."));
            continue;
        }
        if (renamed == RESULT_ALREADY_EXISTS) {
            ShowPageWarning(_("The name for the file you entered already exists."));
            continue;
        }
        if (renamed < 0) continue;
        if (!m_pStaticPagesCollection || !m_pStaticPagesCollection->ChangePageName(position, name))
            PAGES_RETURN_MSG_VOID(wxT("Calling to CStaticPageCollection::ChangePageName"));
        // A static page's file name follows its name.
        if (position == SelectedListPosition(m_pPagesListBox)) FillStaticPageInfo(position);
        break;
    }
    Refresh(true);
    event.Skip();
    VTRACE_RETURN_VOID();
}

// ---- Page fields --------------------------------------------------------------------

namespace {

// A page field's text written to the page at the pages list's selected
// position; the field keeps what was typed even when the model refuses it.
void WritePageField(const wchar_t* traceName, void* frame, const wxString& text,
                    long (CPagesManager::*write)(int32_t, const wxString&), const wxChar* failure) {
    VTRACE_SCOPE(kSource, traceName);
    CInterfaz* self = static_cast<CInterfaz*>(frame);
    CPagesManager* pages = CPagesManager::GetInstance();
    if (!self || !pages || (pages->*write)(SelectedListPosition(self->m_pPagesListBox), text) < 0)
        VTRACE_WRITE(TS_ERROR, failure);
    VTRACE_RETURN_VOID();
}

}  // namespace

void CInterfaz::OnFileNameKey(void* frame, const wxString& text) {
    WritePageField(L"CInterfaz::OnFileNameKey", frame, text, &CPagesManager::SetFileName,
                   wxT("Calling to the method CPagesManager::SetFileName"));
}

void CInterfaz::OnMetaKeyKey(void* frame, const wxString& text) {
    WritePageField(L"CInterfaz::OnMetaKeyKey", frame, text, &CPagesManager::SetMetaKeyword,
                   wxT("Calling to the method CPagesManager::SetMetaKeyword"));
}

void CInterfaz::OnMetaDescKey(void* frame, const wxString& text) {
    WritePageField(L"CInterfaz::OnMetaDescKey", frame, text, &CPagesManager::SetMetaDescription,
                   wxT("Calling to the method CPagesManager::SetMetaDescription"));
}

}  // namespace vostrell

#include "richtext/RichEditorView.h"

#include "controls/NativeToolBarStyle.h"
#include "foundation/Trace.h"
#include "model/Core.h"
#include "model/MainWindow.h"

#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\RichEditorView";

struct ToolEntry {
    int id;  // -1: a separator before the next tool
    const wchar_t* picture;
    wxItemKind kind;
};

// The tools in the order of the bar.
const ToolEntry kTools[] = {
    {CRichEditorToolbar::ID_CUT, L"cut_red.png", wxITEM_NORMAL},
    {CRichEditorToolbar::ID_COPY, L"page_copy.png", wxITEM_NORMAL},
    {CRichEditorToolbar::ID_PASTE, L"page_paste.png", wxITEM_NORMAL},
    {CRichEditorToolbar::ID_DELETE, L"Rubber.png", wxITEM_NORMAL},
    {-1, nullptr, wxITEM_SEPARATOR},
    {CRichEditorToolbar::ID_BOLD, L"text_bold.png", wxITEM_CHECK},
    {CRichEditorToolbar::ID_ITALIC, L"text_italic.png", wxITEM_CHECK},
    {CRichEditorToolbar::ID_UNDERLINE, L"text_underline.png", wxITEM_CHECK},
    {-1, nullptr, wxITEM_SEPARATOR},
    {CRichEditorToolbar::ID_FONT_COLOUR, L"color_wheel.png", wxITEM_CHECK},
    {-1, nullptr, wxITEM_SEPARATOR},
    {CRichEditorToolbar::ID_URL_ADD, L"link_add.png", wxITEM_NORMAL},
    {CRichEditorToolbar::ID_URL_REMOVE, L"link_delete.png", wxITEM_NORMAL},
    {CRichEditorToolbar::ID_HTML, L"html.png", wxITEM_NORMAL},
    {CRichEditorToolbar::ID_SPELLING, L"spellcheck.png", wxITEM_CHECK},
    {-1, nullptr, wxITEM_SEPARATOR},
};

// The tool tip in the interface language.
wxString ToolTip(int id) {
    switch (id) {
        case CRichEditorToolbar::ID_CUT: return _("Cut");
        case CRichEditorToolbar::ID_COPY: return _("Copy");
        case CRichEditorToolbar::ID_PASTE: return _("Paste");
        case CRichEditorToolbar::ID_DELETE: return _("Delete");
        case CRichEditorToolbar::ID_BOLD: return _("Bold");
        case CRichEditorToolbar::ID_ITALIC: return _("Italic");
        case CRichEditorToolbar::ID_UNDERLINE: return _("Underline");
        case CRichEditorToolbar::ID_FONT_COLOUR: return _("Font Color");
        case CRichEditorToolbar::ID_URL_ADD: return _("Add URL");
        case CRichEditorToolbar::ID_URL_REMOVE: return _("Remove URL");
        case CRichEditorToolbar::ID_HTML: return _("Insert HTML");
        case CRichEditorToolbar::ID_SPELLING: return _("Check Spelling");
        default: return wxString();
    }
}

const wxString kSizes[] = {wxT("8"), wxT("9"), wxT("10"), wxT("12"), wxT("14"), wxT("18"), wxT("22")};

wxString FontSizeLabel() { return _("Font Size: "); }

// A picture of the main window's skin, as the tool bar uses it.
bool SkinPicture(const wxString& name, wxBitmap& picture) {
    IMainWindow* frame = CCore::Frame();
    ISkinImageSource* skin = frame ? frame->GetSkinClient() : nullptr;
    wxImage image;
    if (!skin || !skin->GetSkinImage(name, image) || !image.IsOk()) return false;
    picture = wxBitmap(image);
    return picture.IsOk();
}

// A compact look for the editor's bar, so that twelve tools, the label and
// the size box fit its row in each language.
void MakeCompact(wxToolBar* bar) {
    StyleNativeToolBar(
        bar, "vostrell-editor-tools",
        "toolbar.vostrell-editor-tools { padding: 0; }\n"
        "toolbar.vostrell-editor-tools button { padding: 1px 0; min-height: 0; min-width: 0; }\n"
        "toolbar.vostrell-editor-tools separator { margin: 0; }\n"
        "toolbar.vostrell-editor-tools label { font-size: 8pt; }\n"
        "toolbar.vostrell-editor-tools combobox { font-size: 8pt; }\n"
        "toolbar.vostrell-editor-tools combobox button.combo { padding: 0 2px; min-height: 18px; min-width: 0; }\n"
        "toolbar.vostrell-editor-tools combobox arrow { min-width: 10px; min-height: 10px; }\n"
        "toolbar.vostrell-editor-tools combobox entry { min-width: 0; min-height: 18px; padding: 0 2px; }\n");
}

// The size box as narrow as its two digits: the toolkit's entry inside the
// combo box asks for room for many characters by default.
void MakeNarrow(wxComboBox* box) {
    GtkWidget* widget = static_cast<GtkWidget*>(box->GetHandle());
    if (!widget || !GTK_IS_BIN(widget)) return;
    GtkWidget* entry = gtk_bin_get_child(GTK_BIN(widget));
    if (entry && GTK_IS_ENTRY(entry)) {
        gtk_entry_set_width_chars(GTK_ENTRY(entry), 2);
        gtk_entry_set_max_width_chars(GTK_ENTRY(entry), 2);
    }
    box->SetMinSize(wxSize(44, -1));
    box->SetSize(wxSize(44, -1));
}

}  // namespace

// ====================================================================== tool bar

const std::vector<wxString>& CRichEditorToolbar::ToolPictureNames() {
    static const std::vector<wxString> names = [] {
        std::vector<wxString> list;
        for (const ToolEntry& entry : kTools)
            if (entry.id >= 0) list.push_back(entry.picture);
        return list;
    }();
    return names;
}

CRichEditorToolbar::CRichEditorToolbar(wxWindow* parent, CRichEditorView* view, const wxPoint& position,
                                       const wxSize& size, const wxString& name)
    : wxToolBar(parent, ID_TOOLBAR, position, size, wxTB_NODIVIDER | wxTB_HORIZONTAL | wxTB_FLAT, name) {
    CreateFontSizeBox();
    m_view = view;
    m_created = true;
    m_linked = view != nullptr;
}

CRichEditorToolbar::~CRichEditorToolbar() {
    ConnectHandlers(false);
    // The size box is a child of the bar: the toolkit destroys it with the
    // bar's tools, never a second time here.
    m_fontSizeBox = nullptr;
    m_fontSizeLabel = nullptr;
}

void CRichEditorToolbar::CreateFontSizeBox() {
    m_fontSizeBox = new wxComboBox(this, ID_FONT_SIZE, wxT("10"), wxDefaultPosition, wxDefaultSize,
                                   WXSIZEOF(kSizes), kSizes, wxCB_READONLY, wxDefaultValidator, wxT("comboBox"));
    m_fontSizeBox->SetValue(wxT("10"));
}

void CRichEditorToolbar::AddTableTool(size_t index, const wxBitmap& picture) {
    const ToolEntry& entry = kTools[index];
    if (entry.id < 0) {
        AddSeparator();
        return;
    }
    AddTool(entry.id, wxEmptyString, picture, wxNullBitmap, entry.kind, ToolTip(entry.id),
            wxEmptyString);
}

void CRichEditorToolbar::AddSizeControls() {
    if (!m_fontSizeBox) CreateFontSizeBox();
    m_fontSizeLabel = new wxStaticText(this, wxID_ANY, FontSizeLabel(), wxDefaultPosition, wxDefaultSize, 0,
                                       wxT("staticText"));
    MakeNarrow(m_fontSizeBox);
    AddControl(m_fontSizeLabel);
    AddControl(m_fontSizeBox);
}

void CRichEditorToolbar::CreateTools(const std::vector<wxBitmap>& images) {
    size_t picture = 0;
    for (size_t i = 0; i < WXSIZEOF(kTools); ++i) {
        const bool tool = kTools[i].id >= 0;
        AddTableTool(i, tool && picture < images.size() && images[picture].IsOk()
                            ? images[picture]
                            : wxBitmap(16, 16));
        if (tool) ++picture;
    }
    AddSizeControls();
    Realize();
    MakeCompact(this);
    ConnectHandlers(true);
    UpdateToolStates();
}

bool CRichEditorToolbar::SetSkinToolbar() {
    VTRACE_SCOPE(kSource, L"CRichEditorToolbar::SetSkinToolbar");
    // Removing the tools destroys the label and the size box with them.
    ClearTools();
    m_fontSizeBox = nullptr;
    m_fontSizeLabel = nullptr;
    for (size_t i = 0; i < WXSIZEOF(kTools); ++i) {
        wxBitmap picture;
        if (kTools[i].id >= 0 && !SkinPicture(kTools[i].picture, picture)) {
            Realize();
            VTRACE_RETURN_MSG(false, wxString(wxT("CRichEditorView::CreateControls -> Error loading image: ")) +
                                         kTools[i].picture);
        }
        AddTableTool(i, picture);
    }
    AddSizeControls();
    Realize();
    MakeCompact(this);
    UpdateToolStates();
    VTRACE_RETURN(true);
}

void CRichEditorToolbar::ChangeLanguage() {
    for (const ToolEntry& entry : kTools)
        if (entry.id >= 0 && FindById(entry.id)) SetToolShortHelp(entry.id, ToolTip(entry.id));
    if (m_fontSizeLabel) {
        m_fontSizeLabel->SetLabel(FontSizeLabel());
        Realize();
    }
}

CustomRichEditorControl* CRichEditorToolbar::Editor() const {
    return m_created && m_linked && m_view ? m_view->GetEditor() : nullptr;
}

void CRichEditorToolbar::UpdateToolStates() {
    CustomRichEditorControl* editor = Editor();
    if (!editor) return;
    EnableTool(ID_CUT, editor->CanCut());
    EnableTool(ID_COPY, editor->CanCopy());
    EnableTool(ID_PASTE, editor->CanPasteKept());
    EnableTool(ID_DELETE, editor->CanDeleteSelection());
    const bool selection = editor->HasSelection();
    ToggleTool(ID_BOLD, selection && editor->IsSelectionBold());
    ToggleTool(ID_ITALIC, selection && editor->IsSelectionItalics());
    ToggleTool(ID_UNDERLINE, selection && editor->IsSelectionUnderlined());
    ToggleTool(ID_FONT_COLOUR, false);
    ToggleTool(ID_SPELLING, editor->IsSpellCheckOn());
    UpdateFontSizeBox();
}

void CRichEditorToolbar::UpdateFontSizeBox() {
    CustomRichEditorControl* editor = Editor();
    if (!editor || !m_fontSizeBox) return;
    // What is typed next when a size was chosen for it, else the text at
    // the caret, else the editor's basic size.
    int size = 0;
    const wxRichTextAttr& typing = editor->GetDefaultStyleEx();
    if (typing.HasFontPointSize()) {
        size = typing.GetFontSize();
    } else {
        wxRichTextAttr attr;
        if (editor->GetStyle(editor->GetAdjustedCaretPosition(editor->GetCaretPosition()), attr) &&
            attr.HasFontPointSize())
            size = attr.GetFontSize();
    }
    if (size <= 0) size = editor->GetFont().GetPointSize();
    const wxString text = wxString::Format(wxT("%d"), size);
    if (m_fontSizeBox->GetValue() != text) m_fontSizeBox->SetValue(text);
}

void CRichEditorToolbar::ConnectHandlers(bool connect) {
    if (connect == m_connected) return;
    if (connect) {
        Bind(wxEVT_TOOL, &CRichEditorToolbar::OnToolClicked, this);
        Bind(wxEVT_COMBOBOX, &CRichEditorToolbar::OnFontSizeSelected, this);
    } else {
        Unbind(wxEVT_TOOL, &CRichEditorToolbar::OnToolClicked, this);
        Unbind(wxEVT_COMBOBOX, &CRichEditorToolbar::OnFontSizeSelected, this);
    }
    m_connected = connect;
}

bool CRichEditorToolbar::Show(bool show) {
    ConnectHandlers(show);
    return wxToolBar::Show(show);
}

void CRichEditorToolbar::OnToolClicked(wxCommandEvent& event) {
    CustomRichEditorControl* editor = Editor();
    if (editor) {
        switch (event.GetId()) {
            case ID_CUT: editor->Cut(); break;
            case ID_COPY: editor->Copy(); break;
            case ID_PASTE: editor->Paste(); break;
            case ID_DELETE: editor->DeleteSelectionOrNext(); break;
            case ID_BOLD: editor->ApplyBoldToSelection(); break;
            case ID_ITALIC: editor->ApplyItalicToSelection(); break;
            case ID_UNDERLINE: editor->ApplyUnderlineToSelection(); break;
            case ID_URL_ADD: editor->InsertUrl(); break;
            case ID_URL_REMOVE: editor->RemoveUrl(); break;
            case ID_HTML: editor->InsertHtml(); break;
            case ID_FONT_COLOUR: editor->ApplyTextColour(); break;
            // The pressed tool shows whether the words are checked; the
            // editor's pop-up menu switches the same.
            case ID_SPELLING: editor->SetSpellCheck(!editor->IsSpellCheckOn()); break;
            default: break;
        }
    }
    UpdateToolStates();
}

void CRichEditorToolbar::OnFontSizeSelected(wxCommandEvent&) {
    CustomRichEditorControl* editor = Editor();
    if (!editor || !m_fontSizeBox) return;
    long points = 0;
    if (m_fontSizeBox->GetValue().ToLong(&points) && points > 0) editor->ApplyFontSize(static_cast<int>(points));
    editor->SetFocus();
    UpdateFontSizeBox();
}

// ====================================================================== view

void CRichEditorView::SplitPictures(const std::vector<wxBitmap>& sixteen, std::vector<wxBitmap>& popupImages,
                                    std::vector<wxBitmap>& toolImages) {
    auto at = [&sixteen](size_t index) { return index < sixteen.size() ? sixteen[index] : wxBitmap(); };
    // Undo, Redo, Cut, Copy, Paste, Delete (the eraser), Select All.
    popupImages = {at(0), at(1), at(2), at(3), at(4), at(5), at(14)};
    // Cut, Copy, Paste, Delete, Bold, Italic, Underline, Font Color, Add
    // URL, Remove URL, Insert HTML, Check Spelling.
    toolImages = {at(2), at(3), at(4), at(13), at(6), at(7), at(8), at(9), at(10), at(11), at(12), at(15)};
}

CRichEditorView::CRichEditorView(wxWindow* parent, wxWindow* toolbarHolder, const wxPoint& position,
                                 const wxSize& size, const wxString& name, int maxLength,
                                 const std::vector<wxBitmap>& popupImages, const std::vector<wxBitmap>& toolImages,
                                 NotifyCallback lostFocus, void* userData) {
    Create(parent, toolbarHolder, position, size, name, maxLength, popupImages, toolImages, lostFocus, userData);
}

CRichEditorView::~CRichEditorView() {
    if (m_editor) m_editor->SetToolbar(nullptr);
    // The bar may live in another window: it goes with the view.
    if (m_toolbar) {
        m_toolbar->SetView(nullptr);
        delete m_toolbar;
        m_toolbar = nullptr;
    }
    if (m_editor) {
        delete m_editor;
        m_editor = nullptr;
    }
}

bool CRichEditorView::Create(wxWindow* parent, wxWindow* toolbarHolder, const wxPoint& position,
                             const wxSize& size, const wxString& name, int maxLength,
                             const std::vector<wxBitmap>& popupImages, const std::vector<wxBitmap>& toolImages,
                             NotifyCallback lostFocus, void* userData) {
    if (!wxWindow::Create(parent, wxID_ANY, position, size, wxWANTS_CHARS, name)) return false;
    m_toolbarHolder = toolbarHolder ? toolbarHolder : this;
    CreateControls(size, maxLength, popupImages, toolImages);
    Show();
    if (m_editor) m_editor->SetLostFocusCallback(lostFocus, userData);
    m_initialised = true;
    return true;
}

bool CRichEditorView::CreateControls(const wxSize& size, int maxLength, const std::vector<wxBitmap>& popupImages,
                                     const std::vector<wxBitmap>& toolImages) {
    VTRACE_SCOPE(kSource, L"CRichEditorView::CreateControls");
    if (m_initialised) VTRACE_RETURN(false);
    const int row = ToolbarRow();
    const wxRect area(0, row, size.x, std::max(0, size.y - row));
    m_editor = new CustomRichEditorControl(this, wxEmptyString, area.GetPosition(), area.GetSize(), wxT("text"),
                                           popupImages);

    m_toolbar = new CRichEditorToolbar(m_toolbarHolder, this, wxPoint(0, 0), wxSize(size.x, 26), wxT("panel"));
    m_toolbar->SetToolBitmapSize(wxSize(16, 16));
    m_toolbar->CreateTools(toolImages);
    m_editor->SetToolbar(m_toolbar);
    m_toolbar->SetView(this);
    m_toolbar->SetLinked(true);

    m_editor->SetMaxLength(maxLength);
    m_maxLength = maxLength;
    VTRACE_RETURN(true);
}

bool CRichEditorView::SetTabCallback(NotifyCallback callback, void* userData) {
    VTRACE_SCOPE(kSource, L"CRichEditorView::SetTabCallback");
    if (!m_initialised)
        VTRACE_RETURN_MSG(false, wxT("CRichEditorView::SetTabCallback -> The Object is not initialized"));
    m_editor->SetTabCallback(callback, userData);
    VTRACE_RETURN(true);
}

void CRichEditorView::LayoutControls() {
    if (!m_editor || !m_toolbar) return;
    const int row = ToolbarRow();
    const wxSize client = GetClientSize();
    m_toolbar->Move(0, 0);
    // In its own row the bar spans the view, so that every tool shows.
    if (row > 0) m_toolbar->SetSize(client.x, m_toolbar->GetSize().y);
    m_editor->SetSize(0, row, client.x, std::max(0, client.y - row));
}

bool CRichEditorView::SetColours(const wxColour& view, const wxColour& toolbar) {
    m_backgroundColour = view;
    m_toolbarColour = toolbar;
    SetBackgroundColour(view);
    if (m_toolbar) m_toolbar->SetBackgroundColour(toolbar);
    Refresh();
    return true;
}

bool CRichEditorView::ShowToolbar(bool show) {
    if (!m_initialised) return false;
    Show(show);
    m_toolbar->Show(show);
    m_editor->Enable(show);
    return true;
}

void CRichEditorView::SetFocus() {
    if (m_initialised && m_editor) m_editor->SetFocus();
}

}  // namespace vostrell

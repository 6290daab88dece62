// The window in which product descriptions and static pages are written as
// rich text: the editor control and its tool bar (cut, copy, paste, delete,
// bold, italic, underline, text colour, links, raw HTML, spell checking and
// the font size). The tool bar sits in a 30-pixel row at the top of the view
// or in a window the owner gives (the pages bar shares one for all pages).
#pragma once

#include "richtext/CustomRichEditorControl.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/toolbar.h>
#include <wx/window.h>

#include <vector>

class wxComboBox;
class wxStaticText;

namespace vostrell {

class CRichEditorView;

class CRichEditorToolbar : public wxToolBar, public IRichEditorToolbar {
public:
    enum {
        ID_TOOLBAR = 1500,
        ID_CUT = 5300,
        ID_COPY = 5301,
        ID_PASTE = 5302,
        ID_DELETE = 5303,
        ID_BOLD = 5304,
        ID_ITALIC = 5305,
        ID_UNDERLINE = 5306,
        ID_URL_ADD = 5311,
        ID_URL_REMOVE = 5312,
        ID_HTML = 5313,
        ID_SPELLING = 5314,
        ID_FONT_COLOUR = 5319,
        ID_FONT_SIZE = 5320,
    };
    static constexpr size_t kToolCount = 12;

    CRichEditorToolbar(wxWindow* parent, CRichEditorView* view, const wxPoint& position, const wxSize& size,
                       const wxString& name);
    ~CRichEditorToolbar() override;

    // Adds the twelve tools (pictures in the order of the tool bar), the
    // size label and the size box, and realises the bar.
    void CreateTools(const std::vector<wxBitmap>& images);
    // Rebuilds the tools with the pictures of the main window's skin. A
    // missing picture stops the rebuild with false; the tools added before
    // it stay, and the bar holds no size box until the next rebuild.
    bool SetSkinToolbar();
    void UpdateToolStates() override;
    // Shows the font size of the text at the caret.
    void UpdateFontSizeBox();
    // Tool tips and the size label in the interface language.
    void ChangeLanguage();
    // Hidden, the bar answers no command.
    bool Show(bool show = true) override;

    void SetView(CRichEditorView* view) { m_view = view; }
    void SetLinked(bool linked) { m_linked = linked; }
    wxComboBox* GetFontSizeBox() const { return m_fontSizeBox; }
    wxStaticText* GetFontSizeLabel() const { return m_fontSizeLabel; }

    // The skin pictures of the tools, in the order of the tool bar.
    static const std::vector<wxString>& ToolPictureNames();

private:
    void CreateFontSizeBox();
    // One tool of the table, by its position in the table.
    void AddTableTool(size_t index, const wxBitmap& picture);
    void AddSizeControls();
    void ConnectHandlers(bool connect);
    void OnToolClicked(wxCommandEvent& event);
    void OnFontSizeSelected(wxCommandEvent& event);
    CustomRichEditorControl* Editor() const;

    CRichEditorView* m_view = nullptr;
    // Both belong to the bar: removing its tools destroys them, so the
    // pointers are cleared with every rebuild.
    wxComboBox* m_fontSizeBox = nullptr;
    wxStaticText* m_fontSizeLabel = nullptr;
    bool m_created = false;
    bool m_linked = false;
    bool m_connected = false;
};

class CRichEditorView : public wxWindow {
public:
    typedef CustomRichEditorControl::NotifyCallback NotifyCallback;

    // toolbarHolder: the window of the tool bar, null for the view itself.
    // popupImages: the seven pictures of the editor's pop-up menu; toolImages:
    // the twelve of the tool bar, in its order.
    CRichEditorView(wxWindow* parent, wxWindow* toolbarHolder, const wxPoint& position, const wxSize& size,
                    const wxString& name, int maxLength, const std::vector<wxBitmap>& popupImages,
                    const std::vector<wxBitmap>& toolImages, NotifyCallback lostFocus, void* userData);
    ~CRichEditorView() override;

    // The sixteen editor pictures the owners hold (undo, redo, cut, copy,
    // paste, eraser, bold, italic, underline, colour wheel, add link, remove
    // link, HTML, eraser, select text, spell check) as the pop-up's seven and
    // the tool bar's twelve.
    static void SplitPictures(const std::vector<wxBitmap>& sixteen, std::vector<wxBitmap>& popupImages,
                              std::vector<wxBitmap>& toolImages);

    bool IsInitialized() const { return m_initialised; }
    bool SetTabCallback(NotifyCallback callback, void* userData);
    void LayoutControls();
    bool SetColours(const wxColour& view, const wxColour& toolbar);
    bool ShowToolbar(bool show);
    void SetFocus() override;

    CustomRichEditorControl* GetEditor() const { return m_editor; }
    CRichEditorToolbar* GetToolbar() const { return m_toolbar; }
    int GetMaxLength() const { return m_maxLength; }

    // Height of the tool bar's row when the view holds it.
    static constexpr int kToolbarRow = 30;

private:
    bool Create(wxWindow* parent, wxWindow* toolbarHolder, const wxPoint& position, const wxSize& size,
                const wxString& name, int maxLength, const std::vector<wxBitmap>& popupImages,
                const std::vector<wxBitmap>& toolImages, NotifyCallback lostFocus, void* userData);
    bool CreateControls(const wxSize& size, int maxLength, const std::vector<wxBitmap>& popupImages,
                        const std::vector<wxBitmap>& toolImages);
    int ToolbarRow() const { return m_toolbarHolder == this ? kToolbarRow : 0; }

    CustomRichEditorControl* m_editor = nullptr;
    bool m_initialised = false;
    int m_maxLength = 15000;
    CRichEditorToolbar* m_toolbar = nullptr;
    wxWindow* m_toolbarHolder = nullptr;
    wxColour m_toolbarColour;
    wxColour m_backgroundColour;
};

}  // namespace vostrell

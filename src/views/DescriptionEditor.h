// The long-description editor that the product detail view hosts, as the
// view uses it. The rich-text editor view (with its tool bar and its HTML
// converter) implements this interface; until it is there, the view makes
// the plain multi-line stand-in below, which keeps the stored HTML as it is
// unless the owner edits the text.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxTextCtrl;

namespace vostrell {

class IDescriptionEditor {
public:
    typedef void (*NotifyCallback)(void* userData);

    virtual ~IDescriptionEditor() = default;

    // The editor's own window (a child of the view, destroyed with it).
    virtual wxWindow* GetWindow() = 0;
    virtual bool IsInitialized() const = 0;

    // Clears the editor and loads the HTML; false when the editor holds no
    // text afterwards.
    virtual bool SetHtml(const wxString& html) = 0;
    // The content as HTML; an editor without content gives an empty text.
    virtual bool GetHtml(wxString& html) = 0;

    // Places the tool bar and the text area in the editor's client area.
    virtual void LayoutControls() = 0;
    virtual void SetColours(const wxColour& view, const wxColour& toolbar) = 0;
    // Called with the user data when Tab is pressed in the editor.
    virtual void SetTabCallback(NotifyCallback callback, void* userData) = 0;
    // Reloads the tool bar's pictures from the current skin.
    virtual bool SetSkinToolbar() = 0;
    // Rebuilds the pop-up menu with translated labels.
    virtual void ChangeLanguage() = 0;
    // Enables or disables an item of the pop-up menu (undo 1000, redo 1001).
    virtual void ModifyPoPUpMenu(int itemId, bool enable) = 0;
};

// What the view hands the editor it creates.
struct DescriptionEditorParams {
    wxWindow* parent = nullptr;
    std::vector<wxBitmap> toolbarPictures;  // the sixteen tool-bar pictures
    wxPoint position;
    wxSize size;
    int maxLength = 15000;
    IDescriptionEditor::NotifyCallback focusLost = nullptr;
    void* userData = nullptr;
};

// Makes the editor; null when it cannot be made.
typedef std::function<IDescriptionEditor*(const DescriptionEditorParams&)> DescriptionEditorFactory;

// The stand-in: a plain multi-line field. It shows the HTML's text (tags
// dropped, line breaks and paragraphs as new lines, entities decoded) and
// gives back the HTML it was given until the owner edits the text; an
// edited text goes back as escaped HTML with <br> for each new line, in the
// one paragraph it came in. A description with formatting the field cannot
// write back (bold, links, lists, other entities) is shown read-only, so
// that no edit drops it.
class CPlainDescriptionEditor : public wxPanel, public IDescriptionEditor {
public:
    explicit CPlainDescriptionEditor(const DescriptionEditorParams& params);

    wxWindow* GetWindow() override { return this; }
    bool IsInitialized() const override { return m_initialized; }
    bool SetHtml(const wxString& html) override;
    bool GetHtml(wxString& html) override;
    void LayoutControls() override;
    void SetColours(const wxColour& view, const wxColour& toolbar) override;
    void SetTabCallback(NotifyCallback callback, void* userData) override;
    bool SetSkinToolbar() override { return m_initialized; }
    void ChangeLanguage() override {}
    void ModifyPoPUpMenu(int, bool) override {}

    wxTextCtrl* GetTextControl() const { return m_text; }

private:
    void OnText(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    bool m_initialized = false;
    wxTextCtrl* m_text = nullptr;
    int m_maxLength;
    wxString m_html;       // the HTML as loaded
    bool m_edited = false;  // the owner changed the text since
    bool m_editable = true;  // the field can write the loaded HTML back
    bool m_paragraph = false;  // the loaded HTML was one <p> paragraph
    bool m_loading = false;
    NotifyCallback m_focusLost;
    void* m_focusUserData;
    NotifyCallback m_tab = nullptr;
    void* m_tabUserData = nullptr;
};

// The text of an HTML fragment as the stand-in shows it, and back.
wxString DescriptionHtmlToText(const wxString& html);
wxString DescriptionTextToHtml(const wxString& text);

IDescriptionEditor* CreatePlainDescriptionEditor(const DescriptionEditorParams& params);

}  // namespace vostrell

// The long-description editor that the product detail view hosts, as the
// view uses it: the rich-text editor view with its tool bar, the insert-HTML
// dialog for raw HTML, and the description kept as the stored HTML of rich
// text.
#pragma once

#include "dialogs/HTMLDialog.h"
#include "richtext/RichEditorView.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <functional>
#include <vector>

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

// The rich-text editor view as the detail view's description editor.
class CRichDescriptionEditor : public CRichEditorView, public IDescriptionEditor {
public:
    explicit CRichDescriptionEditor(const DescriptionEditorParams& params);

    wxWindow* GetWindow() override { return this; }
    bool IsInitialized() const override { return CRichEditorView::IsInitialized(); }
    bool SetHtml(const wxString& html) override;
    bool GetHtml(wxString& html) override;
    void LayoutControls() override { CRichEditorView::LayoutControls(); }
    void SetColours(const wxColour& view, const wxColour& toolbar) override {
        CRichEditorView::SetColours(view, toolbar);
    }
    void SetTabCallback(IDescriptionEditor::NotifyCallback callback, void* userData) override {
        CRichEditorView::SetTabCallback(callback, userData);
    }
    bool SetSkinToolbar() override;
    void ChangeLanguage() override;
    void ModifyPoPUpMenu(int itemId, bool enable) override;

private:
    CHtmlDialogPrompts m_prompts;
};

IDescriptionEditor* CreateRichDescriptionEditor(const DescriptionEditorParams& params);

}  // namespace vostrell

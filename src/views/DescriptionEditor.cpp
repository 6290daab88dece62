#include "views/DescriptionEditor.h"

namespace vostrell {

namespace {

std::vector<wxBitmap> PopupPictures(const std::vector<wxBitmap>& sixteen) {
    std::vector<wxBitmap> popup, tools;
    CRichEditorView::SplitPictures(sixteen, popup, tools);
    return popup;
}

std::vector<wxBitmap> ToolPictures(const std::vector<wxBitmap>& sixteen) {
    std::vector<wxBitmap> popup, tools;
    CRichEditorView::SplitPictures(sixteen, popup, tools);
    return tools;
}

}  // namespace

CRichDescriptionEditor::CRichDescriptionEditor(const DescriptionEditorParams& params)
    : CRichEditorView(params.parent, nullptr, params.position, params.size, wxEmptyString, params.maxLength,
                      PopupPictures(params.toolbarPictures), ToolPictures(params.toolbarPictures),
                      params.focusLost, params.userData) {
    if (GetEditor()) GetEditor()->SetPrompts(&m_prompts);
}

bool CRichDescriptionEditor::SetHtml(const wxString& html) {
    CustomRichEditorControl* editor = GetEditor();
    if (!editor) return false;
    const bool shown = editor->SetEditorHtml(html);
    // A new text is marked at once while checking is on.
    if (editor->IsSpellCheckOn()) editor->CheckSpelling();
    return shown;
}

bool CRichDescriptionEditor::GetHtml(wxString& html) {
    CustomRichEditorControl* editor = GetEditor();
    if (!editor) return false;
    html = editor->GetEditorHtml();
    return true;
}

bool CRichDescriptionEditor::SetSkinToolbar() { return GetToolbar() && GetToolbar()->SetSkinToolbar(); }

void CRichDescriptionEditor::ChangeLanguage() {
    if (GetEditor()) GetEditor()->ChangeLanguage();
    if (GetToolbar()) GetToolbar()->ChangeLanguage();
}

void CRichDescriptionEditor::ModifyPoPUpMenu(int itemId, bool enable) {
    if (GetEditor()) GetEditor()->ModifyPoPUpMenu(itemId, enable);
}

IDescriptionEditor* CreateRichDescriptionEditor(const DescriptionEditorParams& params) {
    if (!params.parent) return nullptr;
    return new CRichDescriptionEditor(params);
}

}  // namespace vostrell

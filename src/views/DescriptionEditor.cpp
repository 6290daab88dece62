#include "views/DescriptionEditor.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace vostrell {

namespace {

struct Entity {
    const wchar_t* name;
    wxChar character;
};
const Entity kEntities[] = {{L"&lt;", wxT('<')},   {L"&gt;", wxT('>')},
                            {L"&quot;", wxT('"')}, {L"&#39;", wxT('\'')},
                            {L"&nbsp;", wxT(' ')}, {L"&amp;", wxT('&')}};

// Whether an edit in the plain field can be written back without losing
// anything but what the owner changed: the HTML is text with the entities
// and the line breaks that the field writes itself, at most wrapped in one
// paragraph (which an edit keeps).
bool EditablePlainly(const wxString& html, bool& paragraph) {
    paragraph = false;
    wxString inner = html;
    if (inner.StartsWith(wxT("<p>")) && inner.EndsWith(wxT("</p>")) && inner.length() >= 7) {
        inner = inner.Mid(3, inner.length() - 7);
        paragraph = true;
    }
    return DescriptionTextToHtml(DescriptionHtmlToText(inner)) == inner;
}

}  // namespace

wxString DescriptionHtmlToText(const wxString& html) {
    wxString text;
    size_t i = 0;
    while (i < html.size()) {
        const wxChar c = html[i];
        if (c == wxT('<')) {
            const size_t close = html.find(wxT('>'), i);
            if (close == wxString::npos) break;
            wxString tag = html.substr(i + 1, close - i - 1).Lower();
            tag.Trim(false);
            if (tag.StartsWith(wxT("br")) || tag.StartsWith(wxT("/p")) ||
                tag.StartsWith(wxT("/div")) || tag.StartsWith(wxT("/li")))
                text += wxT('\n');
            i = close + 1;
            continue;
        }
        if (c == wxT('&')) {
            bool matched = false;
            for (const Entity& entity : kEntities) {
                const wxString name(entity.name);
                if (html.compare(i, name.size(), name) == 0) {
                    text += entity.character;
                    i += name.size();
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
        }
        if (c != wxT('\n') && c != wxT('\r')) text += c;
        ++i;
    }
    while (text.EndsWith(wxT("\n"))) text.RemoveLast();
    return text;
}

wxString DescriptionTextToHtml(const wxString& text) {
    wxString html;
    for (wxChar c : text) {
        switch (c) {
            case wxT('&'): html += wxT("&amp;"); break;
            case wxT('<'): html += wxT("&lt;"); break;
            case wxT('>'): html += wxT("&gt;"); break;
            case wxT('"'): html += wxT("&quot;"); break;
            case wxT('\n'): html += wxT("<br/>"); break;
            case wxT('\r'): break;
            default: html += c;
        }
    }
    return html;
}

CPlainDescriptionEditor::CPlainDescriptionEditor(const DescriptionEditorParams& params)
    : wxPanel(params.parent, wxID_ANY, params.position, params.size, wxBORDER_NONE),
      m_maxLength(params.maxLength),
      m_focusLost(params.focusLost),
      m_focusUserData(params.userData) {
    m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_PROCESS_TAB | wxTE_WORDWRAP);
    m_text->Bind(wxEVT_TEXT, &CPlainDescriptionEditor::OnText, this);
    m_text->Bind(wxEVT_KEY_DOWN, &CPlainDescriptionEditor::OnKeyDown, this);
    m_text->Bind(wxEVT_KILL_FOCUS, &CPlainDescriptionEditor::OnKillFocus, this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 1, wxEXPAND);
    SetSizer(sizer);
    m_initialized = true;
    LayoutControls();
}

bool CPlainDescriptionEditor::SetHtml(const wxString& html) {
    m_html = html;
    m_edited = false;
    m_loading = true;
    const wxString text = DescriptionHtmlToText(html);
    // Formatting this field cannot show, or more text than it holds, would
    // be lost at the first keystroke: such a description is only shown.
    m_editable = EditablePlainly(html, m_paragraph) &&
                 (m_maxLength <= 0 || static_cast<int>(text.length()) <= m_maxLength);
    m_text->ChangeValue(m_maxLength > 0 ? text.Left(m_maxLength) : text);
    m_text->SetEditable(m_editable);
    if (m_editable)
        m_text->UnsetToolTip();
    else
        m_text->SetToolTip(_("This description has formatting that this editor cannot keep, so it is shown read-only."));
    m_loading = false;
    return !m_text->GetValue().empty();
}

bool CPlainDescriptionEditor::GetHtml(wxString& html) {
    if (!m_edited || !m_editable) {
        html = m_html;
        return true;
    }
    const wxString text = m_text->GetValue();
    html = text.empty() ? wxString() : DescriptionTextToHtml(text);
    if (m_paragraph && !html.empty()) html = wxT("<p>") + html + wxT("</p>");
    return true;
}

void CPlainDescriptionEditor::LayoutControls() { Layout(); }

void CPlainDescriptionEditor::SetColours(const wxColour& view, const wxColour&) {
    SetBackgroundColour(view);
    m_text->SetBackgroundColour(view);
    Refresh();
}

void CPlainDescriptionEditor::SetTabCallback(NotifyCallback callback, void* userData) {
    m_tab = callback;
    m_tabUserData = userData;
}

void CPlainDescriptionEditor::OnText(wxCommandEvent& event) {
    event.Skip();
    if (m_loading || !m_editable) return;
    m_edited = true;
    const wxString text = m_text->GetValue();
    if (m_maxLength > 0 && static_cast<int>(text.length()) > m_maxLength) {
        // GTK is still inserting: cut the text back once it has finished.
        CallAfter([this] {
            const wxString now = m_text->GetValue();
            if (static_cast<int>(now.length()) > m_maxLength) {
                m_text->ChangeValue(now.Left(m_maxLength));
                m_text->SetInsertionPointEnd();
            }
        });
    }
}

void CPlainDescriptionEditor::OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_TAB && !event.HasAnyModifiers() && m_tab && m_tabUserData) {
        m_tab(m_tabUserData);
        return;
    }
    event.Skip();
}

void CPlainDescriptionEditor::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    if (m_focusLost && m_focusUserData) m_focusLost(m_focusUserData);
}

IDescriptionEditor* CreatePlainDescriptionEditor(const DescriptionEditorParams& params) {
    if (!params.parent) return nullptr;
    return new CPlainDescriptionEditor(params);
}

}  // namespace vostrell

#include "views/CollapsableHeaderForVLO.h"

#include "controls/CustomTextCtrl.h"
#include "controls/SimpleButton.h"
#include "dialogs/WarningDialog.h"
#include "foundation/Trace.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/ProductManager.h"
#include "settings/ConfigVLO.h"
#include "views/ViewsFrame.h"

#include <wx/dcbuffer.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Interface\\CollapsableHeaderForVLO";

// The thirteen skin pictures, in the order they are taken.
const wchar_t* const kPictureNames[] = {
    L"enabledHeader.png",    L"disabledHeader.png",     L"selectedHeader.png",
    L"highLightedHeader.png", L"enabledPulldown.png",   L"disabledPulldown.png",
    L"enabledPullRight.png",  L"disabledPullRight.png", L"SelectedBorder.png",
    L"GroupUp.png",           L"GroupDown.png",         L"UploadGroupDisabled.png",
    L"UploadGroup.png"};

const wxColour kMaskColour(255, 0, 255);

// A picture whose magenta pixels are transparent, unless it has its own
// transparency already.
wxBitmap Masked(const wxBitmap& picture) {
    wxBitmap copy = picture;
    if (copy.IsOk() && !copy.GetMask() && !copy.HasAlpha())
        copy.SetMask(new wxMask(copy, kMaskColour));
    return copy;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CCollapsableHeaderForVLO, CCollapsableHeader)
    EVT_TEXT_ENTER(ID_HEADER_LABEL_FIELD, CCollapsableHeaderForVLO::OnLabelEnterEvent)
    EVT_LEFT_DOWN(CCollapsableHeaderForVLO::OnLeftDownEvent)
    EVT_LEFT_DCLICK(CCollapsableHeaderForVLO::OnLeftDoubleClickEvent)
    EVT_RIGHT_DOWN(CCollapsableHeaderForVLO::OnRightDownEvent)
    EVT_TEXT_MAXLEN(ID_HEADER_LABEL_FIELD, CCollapsableHeaderForVLO::OnLabelMaxLengthEvent)
wxEND_EVENT_TABLE()

CCollapsableHeaderForVLO::CCollapsableHeaderForVLO() = default;

CCollapsableHeaderForVLO::CCollapsableHeaderForVLO(wxWindow* parent, wxWindowID id,
                                                   int32_t categoryId, const wxString& label,
                                                   ICategoryHeaderOwner* owner,
                                                   CCollapsable::EraseCallback eraseCallback,
                                                   void* userData, const wxPoint& pos,
                                                   const wxSize& size) {
    Create(parent, id, categoryId, label, owner, eraseCallback, userData, pos, size);
}

CCollapsableHeaderForVLO::~CCollapsableHeaderForVLO() { Release(); }

bool CCollapsableHeaderForVLO::LoadSkinPictures() {
    wxBitmap pictures[13];
    for (int i = 0; i < 13; ++i) {
        if (!GetViewsSkinImage(kPictureNames[i], pictures[i])) return false;
        // Replaced one by one: a missing picture leaves the former ones new.
        switch (i) {
            case 0: m_enabledBackground = pictures[i]; break;
            case 1: m_disabledBackground = pictures[i]; break;
            case 2: m_selectedBackground = pictures[i]; break;
            case 3: m_highlightedBackground = pictures[i]; break;
            case 4: m_expandedEnabled = Masked(pictures[i]); break;
            case 5: m_expandedDisabled = Masked(pictures[i]); break;
            case 6: m_collapsedEnabled = Masked(pictures[i]); break;
            case 7: m_collapsedDisabled = Masked(pictures[i]); break;
            case 8: m_borderColour = CentreColour(pictures[i]); break;
            case 9: m_moveUpPicture = Masked(pictures[i]); break;
            case 10: m_moveDownPicture = Masked(pictures[i]); break;
            case 11: m_noPublishPicture = Masked(pictures[i]); break;
            case 12: m_publishPicture = Masked(pictures[i]); break;
        }
    }
    return true;
}

bool CCollapsableHeaderForVLO::Create(wxWindow* parent, wxWindowID id, int32_t categoryId,
                                      const wxString& label, ICategoryHeaderOwner* owner,
                                      CCollapsable::EraseCallback eraseCallback, void* userData,
                                      const wxPoint& pos, const wxSize& size) {
    Release();
    wxBitmap p[13];
    for (int i = 0; i < 13; ++i)
        if (!GetViewsSkinImage(kPictureNames[i], p[i])) return false;
    m_headerState = HEADER_UNNAMED;
    if (!CCollapsableHeader::Create(parent, id, label, p[0], p[1], p[2], p[3], Masked(p[4]),
                                    Masked(p[5]), Masked(p[6]), Masked(p[7]), p[8], pos, size))
        return false;
    m_moveUpPicture = Masked(p[9]);
    m_moveDownPicture = Masked(p[10]);
    m_noPublishPicture = Masked(p[11]);
    m_publishPicture = Masked(p[12]);
    m_categoryId = categoryId;
    m_headerState = HEADER_UNNAMED;
    m_bPublish = true;

    const wxFont bold(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    if (!m_pLabelText) {
        m_pLabelText = new wxGenericStaticText(this, ID_HEADER_LABEL_TEXT, wxEmptyString,
                                               wxPoint(32, 5));
        m_pLabelText->Bind(wxEVT_LEFT_DOWN, &CCollapsableHeaderForVLO::OnLabelClickEvent, this);
    }
    m_pLabelText->SetFont(bold);
    m_pLabelText->SetForegroundColour(wxColour(255, 255, 255));
    m_pLabelText->SetBackgroundColour(m_disabledColour);
    m_pLabelText->SetLabelText(label);
    m_pLabelText->SetSize(m_pLabelText->GetBestSize());
    m_pLabelText->Show();

    if (!m_pLabelField) {
        m_pLabelField = new CCustomTextCtrl(this, ID_HEADER_LABEL_FIELD, false, true, false, label,
                                            wxPoint(26, 3), wxSize(240, 19), wxTE_PROCESS_ENTER,
                                            wxT("text"));
        m_pLabelField->SetCallbacks(&CCollapsableHeaderForVLO::OnLabelKey,
                                    &CCollapsableHeaderForVLO::OnLabelLostFocus, nullptr, this);
        m_pLabelField->Bind(wxEVT_KEY_DOWN, &CCollapsableHeaderForVLO::OnLabelFieldKeyDown, this);
    }
    m_pLabelField->SetBackgroundColour(wxColour(255, 255, 255));
    m_pLabelField->SetFont(bold);
    m_pLabelField->SetMaxLength(50);
    m_pLabelField->ChangeValue(label);
    // GTK3 entries need more height than the strip's picture gives: the
    // strip grows to hold the editor, centred.
    const int fieldHeight = m_pLabelField->GetBestSize().y;
    if (fieldHeight + 2 > GetSize().y) {
        const wxSize strip(GetSize().x, fieldHeight + 2);
        SetSize(strip);
        SetMinSize(strip);
    }
    m_pLabelField->SetSize(26, (GetSize().y - fieldHeight) / 2, 240, fieldHeight);
    m_pLabelText->Move(32, (GetSize().y - m_pLabelText->GetSize().y) / 2);
    m_pLabelField->Hide();

    const wxPoint origin(0, 0);
    if (!m_pMoveUp)
        m_pMoveUp = new CSimpleButton(this, origin, m_moveUpPicture, kMaskColour,
                                      &CCollapsableHeaderForVLO::OnMoveUpClick, this, 0);
    if (!m_pMoveDown)
        m_pMoveDown = new CSimpleButton(this, origin, m_moveDownPicture, kMaskColour,
                                        &CCollapsableHeaderForVLO::OnMoveDownClick, this, 0);
    if (!m_pPublishButton)
        m_pPublishButton = new CSimpleButton(this, origin, m_publishPicture, kMaskColour,
                                             &CCollapsableHeaderForVLO::OnPublishClick, this, 0);
    m_pMoveUp->SetToolTip(_("Move Category Up"));
    m_pMoveDown->SetToolTip(_("Move Category Down"));
    m_pPublishButton->SetToolTip(_("Don't Publish Category"));

    m_pOwner = owner;
    m_eraseCallback = eraseCallback;
    m_userData = userData;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_bInitialized = true;
    ApplyLook();
    wxSizeEvent sizeEvent(GetSize());
    OnSize(sizeEvent);
    return true;
}

void CCollapsableHeaderForVLO::Release() {
    if (m_bInitialized) {
        if (m_pMoveUp) m_pMoveUp->Destroy();
        if (m_pMoveDown) m_pMoveDown->Destroy();
        if (m_pPublishButton) m_pPublishButton->Destroy();
        m_pMoveUp = m_pMoveDown = m_pPublishButton = nullptr;
        CCollapsableHeader::Release();
    }
    m_bInitialized = false;
}

void CCollapsableHeaderForVLO::SetState(int32_t state) {
    m_state = state;
    const bool unnamed = m_headerState == HEADER_UNNAMED;
    const wxBitmap& picture = state == 1 ? (unnamed ? m_expandedDisabled : m_expandedEnabled)
                                         : (unnamed ? m_collapsedDisabled : m_collapsedEnabled);
    m_currentButton = picture;
    if (m_pButton) {
        m_pButton->SetImage(m_currentButton);
        m_pButton->Refresh();
    }
    Refresh();
}

void CCollapsableHeaderForVLO::ApplyLook() {
    wxColour colour;
    wxBitmap background;
    switch (m_headerState) {
        case HEADER_UNNAMED:
            colour = m_disabledColour;
            background = m_disabledBackground;
            break;
        case HEADER_NAMED:
            colour = m_enabledColour;
            background = m_enabledBackground;
            break;
        default:
            colour = m_highlightedColour;
            background = m_highlightedBackground;
            break;
    }
    if (m_pLabelText) {
        m_pLabelText->SetBackgroundColour(colour);
        m_pLabelText->Refresh();
    }
    for (CSimpleButton* button : {m_pButton, m_pMoveUp, m_pMoveDown, m_pPublishButton}) {
        if (!button) continue;
        button->SetBackgroundImage(background);
        button->Refresh();
    }
}

void CCollapsableHeaderForVLO::SetHeaderState(int32_t newState) {
    const int32_t oldState = m_headerState;
    m_headerState = newState;  // the look follows the new state
    ApplyLook();
    m_headerState = oldState;

    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    switch (newState) {
        case HEADER_UNNAMED:
        case HEADER_NAMED:
            if (oldState == HEADER_SELECTED) categories->EraseSelectedCategory(m_categoryId);
            if (oldState == HEADER_HIGHLIGHTED) categories->DelHighLightCategory();
            break;
        case HEADER_SELECTED:
            categories->AddSelectedCategory(m_categoryId);
            if (oldState == HEADER_HIGHLIGHTED) categories->DelHighLightCategory();
            break;
        case HEADER_HIGHLIGHTED:
            categories->SetHighLightCategory(m_categoryId);
            if (oldState == HEADER_SELECTED) categories->EraseSelectedCategory(m_categoryId);
            break;
    }
    if (newState == HEADER_NAMED) {
        m_headerState = HEADER_NAMED;
        SetState(m_state);
    }
    if (newState != HEADER_UNNAMED) {
        int32_t unnamedGroups = 0;
        categories->GetEmptyCategorySize(unnamedGroups);
        EnableAddCategoryCommands(unnamedGroups == 0);
    }
    if (newState == HEADER_SELECTED || newState == HEADER_HIGHLIGHTED) {
        int32_t blankProducts = 0;
        CProductManager::GetInstance()->GetEmptyProductSize(m_categoryId, blankProducts);
        EnableAddProductCommands(blankProducts == 0);
    }
    m_headerState = newState;
    Refresh();
}

bool CCollapsableHeaderForVLO::Enable(bool enable) {
    VTRACE_SCOPE(kSource, L"CCollapsableHeaderForVLO::Enable");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false,
                          wxT("CCollapsableHeaderForVLO::Enable -> The Object is not initialized"));
    CCategoriesManager::GetInstance()->DelEmptyCategory(m_categoryId);
    if (m_headerState == HEADER_UNNAMED) SetHeaderState(enable ? HEADER_NAMED : HEADER_UNNAMED);
    VTRACE_RETURN(true);
}

bool CCollapsableHeaderForVLO::Select(bool on) {
    VTRACE_SCOPE(kSource, L"CCollapsableHeaderForVLO::Select");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(false,
                          wxT("CCollapsableHeaderForVLO::Select -> The Object is not initialized"));
    if (on) {
        if (m_headerState != HEADER_UNNAMED) SetHeaderState(HEADER_SELECTED);
    } else if (m_headerState == HEADER_SELECTED) {
        SetHeaderState(HEADER_NAMED);
    }
    VTRACE_RETURN(true);
}

bool CCollapsableHeaderForVLO::HighLighting(bool on) {
    VTRACE_SCOPE(kSource, L"CCollapsableHeaderForVLO::HighLighting");
    if (!m_bInitialized)
        VTRACE_RETURN_MSG(
            false, wxT("CCollapsableHeaderForVLO::HighLighting -> The Object is not initialized"));
    if (on) {
        if (m_headerState != HEADER_UNNAMED) SetHeaderState(HEADER_HIGHLIGHTED);
    } else if (m_headerState == HEADER_HIGHLIGHTED) {
        SetHeaderState(HEADER_NAMED);
    }
    VTRACE_RETURN(true);
}

void CCollapsableHeaderForVLO::UpdatePublishButton() {
    if (!m_pPublishButton) return;
    m_pPublishButton->SetImage(m_bPublish ? m_publishPicture : m_noPublishPicture);
    m_pPublishButton->SetToolTip(m_bPublish ? _("Don't Publish Category")
                                            : _("Publish Category"));
    m_pPublishButton->Refresh();
}

bool CCollapsableHeaderForVLO::SetFlags(bool enabled, bool selected, bool highlighted,
                                        bool published) {
    Enable(enabled);
    Select(selected);
    HighLighting(highlighted);
    m_bPublish = published;
    UpdatePublishButton();
    CCategoriesManager::GetInstance()->SetUpload(m_categoryId, m_bPublish);
    return true;
}

void CCollapsableHeaderForVLO::SetLabel(const wxString& text) {
    m_label = text;
    if (m_pLabelText) {
        m_pLabelText->SetLabelText(text);
        m_pLabelText->SetSize(m_pLabelText->GetBestSize());
    }
    if (m_pLabelField) m_pLabelField->ChangeValue(text);
}

void CCollapsableHeaderForVLO::GetLabel(wxString& label) const { label = m_label; }

bool CCollapsableHeaderForVLO::IsNamed() const { return m_headerState != HEADER_UNNAMED; }

bool CCollapsableHeaderForVLO::IsLabelFieldShown() const {
    return m_pLabelField && m_pLabelField->IsShown();
}

void CCollapsableHeaderForVLO::ShowWarning(const wxString& message) {
    WarningDialog dialog(this, wxID_ANY, _("Warning"), wxSize(-1, 500));
    wxBitmap alert;
    if (GetViewsSkinImage(wxT("Alert.png"), alert)) dialog.SetWarningBitmap(alert);
    dialog.m_yesButton->SetLabel(_("OK"));
    dialog.SetMessage(message);
    dialog.ShowModal();
}

bool CCollapsableHeaderForVLO::CheckLabel(const wxString& text) {
    bool free = false;
    CCategoriesManager::GetInstance()->CheckLabel(m_categoryId, text, free);
    // A name of blanks only shows nothing on the shop: it counts as empty.
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    CCore* core = CCore::GetInstance();
    if (free && !trimmed.empty()) {
        if (core) core->LabelWarningShown = false;
        return true;
    }
    if (core) core->LabelWarningShown = true;
    ShowWarning(_("That category name is already in use or empty.\nPlease enter another name for this category."));
    if (m_pLabelField) {
        m_pLabelField->SetFocus();
        m_pLabelField->SelectAll();
    }
    return false;
}

void CCollapsableHeaderForVLO::CloseLabelField(const wxString& text) {
    SetLabel(text);
    if (m_pLabelText) m_pLabelText->Show();
    if (m_pLabelField) m_pLabelField->Hide();
    Refresh();
}

void CCollapsableHeaderForVLO::SelectLabelField() {
    if (!m_pLabelField) return;
    if (m_pLabelText) m_pLabelText->Hide();
    m_pLabelField->Show();
    m_pLabelField->SetFocus();
    m_pLabelField->SelectAll();
}

void CCollapsableHeaderForVLO::OnLabelKey(void* data, const wxString&) {
    CCollapsableHeaderForVLO* header = static_cast<CCollapsableHeaderForVLO*>(data);
    if (!header || header->m_headerState != HEADER_UNNAMED) return;
    // Named at once; the look follows with the next state change.
    header->m_headerState = HEADER_NAMED;
    if (header->m_pOwner) header->m_pOwner->OnHeaderSelect(header->m_categoryId);
    if (ConfigVLO::GetInstance()->IsAutogenerationEnabled()) {
        EnableAddProductCommands(false);
        EnableAddCategoryCommands(false);
    }
}

void CCollapsableHeaderForVLO::OnLabelLostFocus(void* data) {
    CCollapsableHeaderForVLO* header = static_cast<CCollapsableHeaderForVLO*>(data);
    // A closed field has nothing to commit; GTK reports focus losses late.
    if (!header || !header->m_pLabelField || !header->m_pLabelField->IsShown() ||
        header->m_bCommitting)
        return;
    VTRACE_SCOPE(kSource, L"CCollapsableHeaderForVLO::OnLabelLostFocus");
    struct Committing {
        bool& flag;
        explicit Committing(bool& f) : flag(f) { flag = true; }
        ~Committing() { flag = false; }
    } committing(header->m_bCommitting);
    const wxString text = header->m_pLabelField->GetValue();
    if (header->m_headerState == HEADER_UNNAMED) OnLabelKey(header, text);
    if (!header->CheckLabel(text)) VTRACE_RETURN_VOID();
    header->CloseLabelField(text);
    CCategoriesManager* categories = CCategoriesManager::GetInstance();
    if (categories->SetCategoryLabel(header->m_categoryId, text) < 0) {
        VTRACE_WRITE(TS_ERROR, wxT("Calling to the method CCategoriesManager::SetCategoryLabel"));
        VTRACE_RETURN_VOID();
    }
    if (categories->SetMetaKeywords(header->m_categoryId, text) < 0) {
        VTRACE_WRITE(TS_ERROR, wxT("Calling to the method CCategoriesManager::SetMetaKeywords"));
        VTRACE_RETURN_VOID();
    }
    if (categories->SetMetaDescription(header->m_categoryId, text) < 0) {
        VTRACE_WRITE(TS_ERROR,
                     wxT("Calling to the method CCategoriesManager::SetMetaDescription"));
        VTRACE_RETURN_VOID();
    }
    if (!ConfigVLO::GetInstance()->IsAutogenerationEnabled()) EnableAddCategoryCommands(true);
    int32_t unnamedGroups = 0;
    categories->GetEmptyCategorySize(unnamedGroups);
    if (unnamedGroups == 0 && header->m_pOwner) header->m_pOwner->OnLabelCommitted();
    VTRACE_RETURN_VOID();
}

void CCollapsableHeaderForVLO::OnLabelClick(wxMouseEvent&) {
    if (IViewsFrame* frame = GetViewsFrame())
        if (wxWindow* window = frame->GetFrameWindow()) window->SetFocus();
    CCore* core = CCore::GetInstance();
    if (core && core->IsInitialized() && core->LabelWarningShown) return;
    SelectLabelField();
}

void CCollapsableHeaderForVLO::OnLabelEnter(wxCommandEvent&) {
    // Moving the focus away commits the name through the lost-focus
    // callback. GTK reports the loss late, and a panel may hand the focus
    // straight back to the field: commit now if the field is still open.
    if (IViewsFrame* frame = GetViewsFrame())
        if (wxWindow* list = frame->GetItemListWindow()) list->SetFocus();
    if (IsLabelFieldShown()) OnLabelLostFocus(this);
}

void CCollapsableHeaderForVLO::OnLabelFieldKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE || !IsLabelFieldShown() || m_bCommitting) {
        event.Skip();
        return;
    }
    // The name shown before the edit is a name the group may keep (a new
    // group's is its default name): committed, it closes the field and
    // ends any warning about the refused one.
    m_pLabelField->ChangeValue(m_label);
    OnLabelLostFocus(this);
    if (!IsLabelFieldShown())
        if (IViewsFrame* frame = GetViewsFrame())
            if (wxWindow* list = frame->GetItemListWindow()) list->SetFocus();
}

void CCollapsableHeaderForVLO::OnLabelMaxLength(wxCommandEvent&) {
    // GTK reports the limit from inside the entry's insertion: the notice
    // waits until the entry is done with it.
    CallAfter([this] { ShowWarning(wxT("\n") + _("You have reach the maximum characters allowed.")); });
}

void CCollapsableHeaderForVLO::OnLeftDown(wxMouseEvent&) {
    if (IViewsFrame* frame = GetViewsFrame())
        if (wxWindow* list = frame->GetItemListWindow()) list->SetFocus();
    if (ViewsValidationWarningPending()) return;
    if (m_headerState == HEADER_UNNAMED) {
        ShowWarning(wxT("\n") + _("This group is empty, set its name please!"));
        return;
    }
    if (m_pOwner) m_pOwner->OnHeaderSelect(m_categoryId);
}

void CCollapsableHeaderForVLO::OnLeftDoubleClick(wxMouseEvent&) {
    CCollapsableHeader::OnButtonClick(this, 0);
}

void CCollapsableHeaderForVLO::OnRightDown(wxMouseEvent&) {
    wxMouseEvent empty;
    OnLeftDown(empty);
    if (IViewsFrame* frame = GetViewsFrame()) frame->PopupVLOMenuForGroups(m_categoryId);
}

void CCollapsableHeaderForVLO::OnMoveUpClick(void* data, int32_t) {
    CCollapsableHeaderForVLO* header = static_cast<CCollapsableHeaderForVLO*>(data);
    if (!header) return;
    if (IViewsFrame* frame = GetViewsFrame()) frame->ReArrangeCategories(header->m_categoryId, 0);
}

void CCollapsableHeaderForVLO::OnMoveDownClick(void* data, int32_t) {
    CCollapsableHeaderForVLO* header = static_cast<CCollapsableHeaderForVLO*>(data);
    if (!header) return;
    if (IViewsFrame* frame = GetViewsFrame()) frame->ReArrangeCategories(header->m_categoryId, 1);
}

void CCollapsableHeaderForVLO::OnPublishClick(void* data, int32_t) {
    CCollapsableHeaderForVLO* header = static_cast<CCollapsableHeaderForVLO*>(data);
    if (!header) return;
    header->m_bPublish = !header->m_bPublish;
    header->UpdatePublishButton();
    header->Refresh();
    CCategoriesManager::GetInstance()->SetUpload(header->m_categoryId, header->m_bPublish);
}

void CCollapsableHeaderForVLO::GetExpandButtonPosition(wxPoint& position) {
    if (!m_currentButton.IsOk()) return;
    position = wxPoint(10, (GetSize().y >> 1) - (m_currentButton.GetHeight() >> 1));
}

void CCollapsableHeaderForVLO::GetTrailingPosition(wxPoint& position) {
    position = wxPoint(GetSize().x - 26, (GetSize().y >> 1) - 8);
}

void CCollapsableHeaderForVLO::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    if (!m_bInitialized) return;
    const wxSize size = GetSize();
    wxWindow* parent = GetParent();
    dc.SetBackground(parent ? wxBrush(parent->GetBackgroundColour()) : *wxWHITE_BRUSH);
    dc.Clear();
    switch (m_headerState) {
        case HEADER_UNNAMED:
            dc.SetPen(wxPen(m_disabledColour, 1));
            dc.SetBrush(wxBrush(m_disabledBackground));
            break;
        case HEADER_NAMED:
            dc.SetPen(wxPen(m_enabledColour, 1));
            dc.SetBrush(wxBrush(m_enabledBackground));
            break;
        case HEADER_SELECTED:
            dc.SetPen(wxPen(m_borderColour, 3));
            dc.SetBrush(wxBrush(m_highlightedBackground));
            break;
        default:
            dc.SetPen(wxPen(m_highlightedColour, 1));
            dc.SetBrush(wxBrush(m_highlightedBackground));
            break;
    }
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, 7.0);
}

void CCollapsableHeaderForVLO::OnSize(wxSizeEvent&) {
    const wxSize size = GetSize();
    auto place = [&](CSimpleButton* button, int fromRight) {
        if (!button) return;
        const wxSize b = button->GetSize();
        button->Move(size.x - b.x - fromRight, (size.y >> 1) - (b.y >> 1));
    };
    if (m_pButton) {
        wxPoint expand(0, 0);
        GetExpandButtonPosition(expand);
        m_pButton->Move(expand);
    }
    place(m_pPublishButton, 52);
    place(m_pMoveUp, 29);
    place(m_pMoveDown, 9);
    Refresh();
}

bool CCollapsableHeaderForVLO::ChangeSkin() {
    if (!LoadSkinPictures()) return false;
    m_enabledColour = CentreColour(m_enabledBackground);
    m_disabledColour = CentreColour(m_disabledBackground);
    m_selectedColour = CentreColour(m_selectedBackground);
    m_highlightedColour = CentreColour(m_highlightedBackground);
    SetState(m_state);
    ApplyLook();
    if (m_pMoveUp) m_pMoveUp->SetImage(m_moveUpPicture);
    if (m_pMoveDown) m_pMoveDown->SetImage(m_moveDownPicture);
    UpdatePublishButton();
    Refresh();
    return true;
}

bool CCollapsableHeaderForVLO::ChangeLanguage() {
    if (m_pMoveUp) m_pMoveUp->SetToolTip(_("Move Category Up"));
    if (m_pMoveDown) m_pMoveDown->SetToolTip(_("Move Category Down"));
    if (m_pPublishButton)
        m_pPublishButton->SetToolTip(m_bPublish ? _("Don't Publish Category")
                                                : _("Publish Category"));
    return true;
}

}  // namespace vostrell

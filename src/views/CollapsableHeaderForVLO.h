// The header strip of one product group's pane: the group's name, edited in
// place with a refusal of empty or duplicate names, the move-up, move-down
// and publish buttons, and four looks that mirror the group's state in the
// model (unnamed, named, selected, highlighted).
#pragma once

#include "views/MiCollapsablePane.h"

#include <wx/stattext.h>
#include <wx/generic/stattextg.h>

namespace vostrell {

class CCustomTextCtrl;

// Window ids of the header's children.
enum : int32_t { ID_HEADER_LABEL_TEXT = 30000, ID_HEADER_LABEL_FIELD = 30001 };

// The looks of a group header.
enum HeaderState : int32_t {
    HEADER_UNNAMED = 0,
    HEADER_NAMED = 1,
    HEADER_SELECTED = 2,
    HEADER_HIGHLIGHTED = 3
};

class CCollapsableHeaderForVLO : public CCollapsableHeader {
public:
    CCollapsableHeaderForVLO();
    CCollapsableHeaderForVLO(wxWindow* parent, wxWindowID id, int32_t categoryId,
                             const wxString& label, ICategoryHeaderOwner* owner,
                             CCollapsable::EraseCallback eraseCallback, void* userData,
                             const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize);
    ~CCollapsableHeaderForVLO() override;

    // Overrides of the generic strip. Enable changes the look (and drops the
    // group from the model's unnamed set); it never disables the window.
    bool Enable(bool enable = true) override;
    void Release() override;
    void SetState(int32_t state) override;
    void OnPaint(wxPaintEvent& event) override;
    void OnSize(wxSizeEvent& event) override;

    virtual bool Create(wxWindow* parent, wxWindowID id, int32_t categoryId,
                        const wxString& label, ICategoryHeaderOwner* owner,
                        CCollapsable::EraseCallback eraseCallback, void* userData,
                        const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);
    virtual bool SetFlags(bool enabled, bool selected, bool highlighted, bool published);
    // The shown name and the name field's text (also the text Escape
    // restores); the toolkit's window label of the header.
    void SetLabel(const wxString& text) override;
    wxString GetLabel() const override { return m_label; }
    virtual bool Select(bool on);
    virtual bool HighLighting(bool on);
    virtual void GetLabel(wxString& label) const;
    // True when no other group has this name and it is not empty; otherwise
    // shows the refusal and keeps the name field open.
    virtual bool CheckLabel(const wxString& text);
    virtual void CloseLabelField(const wxString& text);
    virtual void SelectLabelField();
    virtual bool IsNamed() const;
    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnLeftDoubleClick(wxMouseEvent& event);
    virtual void OnRightDown(wxMouseEvent& event);
    virtual void GetExpandButtonPosition(wxPoint& position);
    virtual void GetTrailingPosition(wxPoint& position);
    virtual void OnLabelClick(wxMouseEvent& event);
    virtual void OnLabelEnter(wxCommandEvent& event);
    virtual void OnLabelMaxLength(wxCommandEvent& event);

    bool ChangeSkin();
    bool ChangeLanguage();

    // Callbacks of the name field and the three buttons (user data: the
    // header).
    static void OnLabelKey(void* header, const wxString& text);
    static void OnLabelLostFocus(void* header);
    static void OnMoveUpClick(void* header, int32_t data);
    static void OnMoveDownClick(void* header, int32_t data);
    static void OnPublishClick(void* header, int32_t data);

    // Read-outs for the owner and for tests.
    bool IsHeaderInitialized() const { return m_bInitialized; }
    int32_t GetCategoryId() const { return m_categoryId; }
    int32_t GetHeaderState() const { return m_headerState; }
    bool GetPublish() const { return m_bPublish; }
    bool IsLabelFieldShown() const;
    wxGenericStaticText* GetLabelText() const { return m_pLabelText; }
    CCustomTextCtrl* GetLabelField() const { return m_pLabelField; }
    CSimpleButton* GetMoveUpButton() const { return m_pMoveUp; }
    CSimpleButton* GetMoveDownButton() const { return m_pMoveDown; }
    CSimpleButton* GetPublishButton() const { return m_pPublishButton; }
    CCollapsable::EraseCallback GetEraseCallback() const { return m_eraseCallback; }
    void* GetUserData() const { return m_userData; }

private:
    void SetHeaderState(int32_t newState);
    // Copies the thirteen skin pictures; false at the first missing one.
    bool LoadSkinPictures();
    void ApplyLook();
    void UpdatePublishButton();
    void ShowWarning(const wxString& message);

    // Event-table trampolines to the virtual handlers.
    void OnLabelEnterEvent(wxCommandEvent& event) { OnLabelEnter(event); }
    void OnLeftDownEvent(wxMouseEvent& event) { OnLeftDown(event); }
    void OnLeftDoubleClickEvent(wxMouseEvent& event) { OnLeftDoubleClick(event); }
    void OnRightDownEvent(wxMouseEvent& event) { OnRightDown(event); }
    void OnLabelMaxLengthEvent(wxCommandEvent& event) { OnLabelMaxLength(event); }
    // Escape in the name field gives the group back the name it had (a new
    // group its default name) and closes the field.
    void OnLabelFieldKeyDown(wxKeyEvent& event);
    void OnLabelClickEvent(wxMouseEvent& event) { OnLabelClick(event); }

    bool m_bInitialized = false;
    int32_t m_categoryId = -1;
    int32_t m_headerState = HEADER_UNNAMED;
    wxGenericStaticText* m_pLabelText = nullptr;
    CCustomTextCtrl* m_pLabelField = nullptr;
    bool m_bPublish = true;
    wxBitmap m_moveUpPicture, m_moveDownPicture, m_publishPicture, m_noPublishPicture;
    CSimpleButton* m_pMoveUp = nullptr;
    CSimpleButton* m_pMoveDown = nullptr;
    CSimpleButton* m_pPublishButton = nullptr;
    ICategoryHeaderOwner* m_pOwner = nullptr;
    CCollapsable::EraseCallback m_eraseCallback = nullptr;
    void* m_userData = nullptr;
    // A name is being committed or refused: the focus changes that the
    // refusal's message box causes must not commit again.
    bool m_bCommitting = false;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace vostrell

// A product group shown as a collapsible pane: a header strip with the
// group's name and an expand/collapse button, and below it the container
// window that holds the group's product thumbnails.
//
// CCollapsableHeader is the generic strip (rounded, picture-filled, bold
// label, expand button); the category header derives from it.
// CCollapsable is the pane; its owner is the category panel.
// CCollapsableDropTarget reads the product reference text that a dragged
// thumbnail carries ("<category id>-<product id>").
#pragma once

#include "views/ViewOwners.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dnd.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <cstdint>

namespace vostrell {

class CSimpleButton;
class CCollapsableHeaderForVLO;

// The text a dragged product carries, and its reading. The reading splits at
// the first '-', reads each part like strtol in base 10 (leading blanks and
// one sign allowed, stops at the first non-digit, 0 when nothing is read)
// and clamps to the 32-bit range.
wxString MakeProductReference(int32_t categoryId, int32_t productId);
void ParseProductReference(const wxString& text, int32_t& categoryId, int32_t& productId);
// Whether the text is exactly what a dragged thumbnail carries: two
// non-negative 32-bit decimal numbers joined by one '-', nothing else. The
// loose reading above turns any text into ids ("abc" into group 0 and
// product 0, which exist in every new shop), so a drop checks this first.
bool IsProductReference(const wxString& text);

// The colour at the centre of a skin picture: panes and headers take their
// painted colours from their background pictures this way.
wxColour CentreColour(const wxBitmap& picture);

// A text drop target that hands the two numbers of a product reference to
// its callback. Built without callback or user data it refuses every drag
// (the thumbnails carry such a target, so products land only on free pane
// area).
class CCollapsableDropTarget : public wxTextDropTarget {
public:
    typedef void (*DropCallback)(void* userData, int32_t categoryId, int32_t productId,
                                 int32_t x, int32_t y);

    CCollapsableDropTarget(DropCallback callback, void* userData);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult proposed) override;
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override;

private:
    DropCallback m_callback;
    void* m_userData;
};

// The generic header strip. Painting and sizing go through the virtual
// OnPaint and OnSize, so a derived header's overrides run.
class CCollapsableHeader : public wxPanel {
public:
    // Called with the new state (0 collapsed, 1 expanded) before the header
    // shows it.
    typedef void (*StateCallback)(int32_t newState, void* userData);

    CCollapsableHeader();
    ~CCollapsableHeader() override;

    // Changes the look only: a disabled-looking header still gets input,
    // but its button does nothing.
    bool Enable(bool enable = true) override;

    virtual bool Create(wxWindow* parent, wxWindowID id, const wxString& label,
                        const wxBitmap& enabledBackground, const wxBitmap& disabledBackground,
                        const wxBitmap& selectedBackground, const wxBitmap& highlightedBackground,
                        const wxBitmap& expandedEnabled, const wxBitmap& expandedDisabled,
                        const wxBitmap& collapsedEnabled, const wxBitmap& collapsedDisabled,
                        const wxBitmap& borderPicture, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);
    virtual void Release();
    virtual bool SetCallback(StateCallback callback, void* userData);
    virtual int32_t GetState() const;
    virtual void SetState(int32_t state);
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void GetButtonPosition(wxPoint& position);

    bool IsInitialized() const { return m_bHeaderInitialized; }
    bool HasDisabledLook() const { return m_bDisabledLook; }
    const wxString& GetHeaderLabel() const { return m_label; }
    CSimpleButton* GetExpandButton() const { return m_pButton; }
    const wxBitmap& GetCurrentButtonPicture() const { return m_currentButton; }

    // The expand button's click: toggles the state (callback first).
    static void OnButtonClick(void* header, int32_t data);

protected:
    // Paints the strip onto dc (the paint handler's work).
    void PaintHeader(wxDC& dc);

    bool m_bHeaderInitialized = false;
    wxBitmap m_enabledBackground, m_disabledBackground, m_selectedBackground,
        m_highlightedBackground;
    StateCallback m_callback = nullptr;
    void* m_callbackData = nullptr;
    wxFont* m_pLabelFont = nullptr;
    wxString m_label;
    int32_t m_state = 1;
    CSimpleButton* m_pButton = nullptr;
    wxBitmap m_collapsedEnabled, m_expandedEnabled, m_collapsedDisabled, m_expandedDisabled;
    wxBitmap m_currentButton;
    wxColour m_enabledColour, m_disabledColour, m_selectedColour, m_highlightedColour,
        m_borderColour;
    bool m_bDisabledLook = false;

private:
    void OnPaintEvent(wxPaintEvent& event) { OnPaint(event); }
    void OnSizeEvent(wxSizeEvent& event) { OnSize(event); }

    wxDECLARE_EVENT_TABLE();
};

// The pane of one group: header on top, container below.
class CCollapsable : public wxPanel {
public:
    typedef bool (*EraseCallback)(void* userData, int32_t categoryId);
    typedef void (*DropCallback)(void* userData, int32_t sourceCategoryId, int32_t productId,
                                 int32_t targetCategoryId, int32_t x, int32_t y);
    typedef void (*ClickCallback)(void* userData, int32_t categoryId);

    CCollapsable();
    ~CCollapsable() override;

    // categoryPanel receives the header's hooks; the erase, drop and click
    // callbacks get userData (the item list).
    bool Create(wxWindow* parent, int32_t categoryId, const wxString& label,
                ICategoryHeaderOwner* categoryPanel, EraseCallback eraseCallback,
                DropCallback dropCallback, ClickCallback leftClickCallback,
                ClickCallback rightClickCallback, void* userData,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                const wxSize& containerSize = wxDefaultSize);

    // 0 collapses, 1 expands, any other state changes nothing.
    bool Collapse(int32_t state);
    // Toggles; false when the header's state is neither 0 nor 1.
    bool Collapse();
    void SetInternalHeight(int32_t height);
    bool SelectLabelField();
    bool SkinChange();
    bool LanguageChange();
    bool SetFlags(int32_t expandState, bool enabled, bool selected, bool highlighted,
                  bool published);
    bool ChangeLabel(const wxString& label);
    bool GetInternalWindow(wxWindow*& window);
    bool SetFocusToContainer();
    // Enables or disables the header's look only.
    bool Enable(bool enable = true) override;

    bool IsInitialized() const { return m_bInitialized; }
    int32_t GetCategoryId() const { return m_categoryId; }
    CCollapsableHeaderForVLO* GetHeader() const { return m_pHeader; }
    bool IsExpanded() const;

private:
    static void OnHeaderToggle(int32_t newState, void* pane);
    static void OnDropForward(void* pane, int32_t categoryId, int32_t productId, int32_t x,
                              int32_t y);
    void OnContainerLeftDown(wxMouseEvent& event);
    void OnContainerRightDown(wxMouseEvent& event);
    void NudgeParentSize();

    bool m_bInitialized = false;
    int32_t m_categoryId = -1;
    wxWindow* m_pParent = nullptr;
    CCollapsableHeaderForVLO* m_pHeader = nullptr;
    wxWindow* m_pContainer = nullptr;
    wxBoxSizer* m_pOuterSizer = nullptr;
    wxBoxSizer* m_pInnerSizer = nullptr;
    DropCallback m_dropCallback = nullptr;
    ClickCallback m_leftClickCallback = nullptr;
    ClickCallback m_rightClickCallback = nullptr;
    void* m_userData = nullptr;
};

}  // namespace vostrell

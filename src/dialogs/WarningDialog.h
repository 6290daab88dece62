// The program's general message box: a picture, the message, an optional
// link, up to three answers (Yes, No, Cancel) and an optional "Don't show
// this message again" box. Callers build it on the stack, configure it
// through its public controls and run it modally; the answer is wxYES,
// wxNO or wxCANCEL (wxID_CANCEL when the window is closed by its close box).
//
// The box fits the screen it shows on whatever the text and the language:
// the message is wrapped to a reading width that the screen allows (a word
// longer than a line is broken), and a text taller than the screen allows
// scrolls in its own room, so that the buttons and the check box always show.
#pragma once

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace vostrell {

enum {
    ID_WARNINGDIALOG = 10000,
    ID_WARNING_YES = 10001,
    ID_WARNING_NO = 10002,
    ID_WARNING_CANCEL = 10003,
    // The check box and the link share this id; nothing handles either by id.
    ID_WARNING_DONTSHOW = 10004,
    ID_WARNING_HYPERLINK = 10004,
};

// The usual style of the message box: a standard frame, tab traversal and
// every key for the dialog's own handler.
constexpr long kWarningDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL | wxWANTS_CHARS;

// What a key does in the message box, decided from the key, the focused
// button and which buttons are shown. A key never acts on a hidden button:
// it neither answers with it nor moves the focus to it.
enum class WarningFocus { None, Yes, No, Cancel };
struct WarningKeyAction {
    int answer = 0;                            // wxYES, wxNO or wxCANCEL; 0 for none
    WarningFocus focus = WarningFocus::None;   // the button to focus; None for no move
};
WarningKeyAction DecideWarningKey(int keyCode, bool controlDown, WarningFocus focused, bool noShown,
                                  bool cancelShown);

class WarningDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(WarningDialog);
    wxDECLARE_EVENT_TABLE();

public:
    WarningDialog();
    WarningDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxSize& size,
                  long style = kWarningDialogStyle);
    ~WarningDialog() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxSize& size,
                long style = kWarningDialogStyle);
    void CreateControls();

    // Sets the message. With wxDefaultSize the dialog fits its contents;
    // otherwise it takes the given width and height (-1 keeps one) and its
    // position, though never less than its contents need nor more than the
    // screen has.
    void SetMessage(const wxString& message, const wxSize& size = wxDefaultSize);
    void SetWarningBitmap(const wxBitmap& bitmap);
    // True when the visibility changed.
    bool ShowDontShowAgain(bool show);
    bool ShowNoButton(bool show);
    bool ShowCancelButton(bool show);
    bool ShowHyperlink(bool show);
    // Moves the link to a point of the client area, keeping its size.
    bool SetHyperlinkPosition(const wxPoint& point);

    // Every showing starts centred with Yes focused, or No where the safe
    // answer is No (FocusNoFirst), so that Enter doesn't accept by habit.
    bool Show(bool show = true) override;
    void FocusNoFirst(bool noFirst) { m_noFirst = noFirst; }
    // The message area takes the colour; the button strip keeps the former one.
    bool SetBackgroundColour(const wxColour& colour) override;

    wxStaticBitmap* m_warningBitmap = nullptr;
    // The message's label, which shows the text as it was given (wrapped by
    // the toolkit, not by inserted line breaks), inside its scrolling room.
    wxStaticText* m_messageText = nullptr;
    wxScrolledWindow* m_messageArea = nullptr;
    wxCheckBox* m_dontShowAgain = nullptr;
    wxButton* m_yesButton = nullptr;
    wxButton* m_noButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxHyperlinkCtrl* m_hyperlink = nullptr;
    wxPanel* m_buttonPanel = nullptr;
    bool m_created = false;

private:
    void OnYes(wxCommandEvent& event);
    void OnNo(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnButtonKeyDown(wxKeyEvent& event);
    void Answer(int answer);
    // Sizes the box for its contents (and the size a caller asked for)
    // within the room of its screen.
    void Arrange();
    // The client size the box may take on its screen.
    wxSize ClientRoom() const;
    // Lays the message out at the width of its room; its height decides
    // whether the room scrolls.
    void WrapMessage();
    void OnMessageAreaSized(wxSizeEvent& event);

    // The key last pressed on one of the buttons; a release acts only on it.
    int m_pressedKey = 0;
    bool m_noFirst = false;
    // The outer size a caller gave with the message; wxDefaultSize to fit.
    wxSize m_askedSize = wxDefaultSize;
    bool m_wrapping = false;
};

}  // namespace vostrell

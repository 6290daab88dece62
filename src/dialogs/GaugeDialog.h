// The progress dialogs. CGaugeDialog is a plain message and progress bar;
// CVLOGaugeDlg, the one the main window keeps for the whole run, adds a list
// of message lines and OK and Cancel buttons. It is not modal: while shown it
// disables its parent, and the event loop keeps running (publishing needs
// the transfer events). In list mode it stays until OK or Cancel, and a
// stored callback learns once which button ended the run.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <vector>

namespace vostrell {

enum {
    ID_GAUGEDIALOG = 10000,
    ID_GAUGEDIALOG_GAUGE = 10001,
    ID_GAUGEDIALOG_LIST = 10002,
};

class CGaugeDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CGaugeDialog);

public:
    CGaugeDialog() = default;
    bool Create(wxWindow* parent, const wxString& caption);
    void CreateControls();

    wxStaticText* m_messageLabel = nullptr;
    wxGauge* m_gauge = nullptr;
    // True when the bar counts steps against its range, false when it pulses.
    bool m_hasRange = false;

    // Sets the bar, kept inside its range.
    void SetGaugeValue(int value);
};

// Called with the id of the button pressed in a list-mode run (wxID_OK or
// wxID_CANCEL) and the data stored with it. False ends the run (the callback
// is then forgotten); true keeps the run and the callback, as when the owner
// decides not to cancel after all.
using GaugeCallback = bool (*)(int buttonId, void* data);

class CVLOGaugeDlg : public CGaugeDialog {
    wxDECLARE_DYNAMIC_CLASS(CVLOGaugeDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CVLOGaugeDlg() = default;
    CVLOGaugeDlg(wxWindow* parent, const wxString& caption);
    bool Create(wxWindow* parent, const wxString& caption);
    void CreateControls();

    // Starts a run and shows the dialog. range -1: the bar pulses; buttons
    // -1: no button row, otherwise wxID_OK and wxID_CANCEL as bit masks;
    // listMode: the messages go to the list, not to the label.
    bool ShowProgress(const wxString& message, const wxString& title, int range, int buttons, bool listMode);
    // Hiding the dialog, whichever way it goes (its own end, the toolkit's
    // handling of a button, a key or the close box), gives its parent back.
    bool Show(bool show = true) override;
    // Writes the message (none when empty) and advances the bar by one, or
    // pulses it.
    void Pulse(const wxString& message);
    // With a range: writes the message and advances the bar by count (kept
    // inside the range); true. Without: does nothing; false.
    bool Step(int count, const wxString& message);
    // Ends the run: enables the parent and hides. Outside list mode a stored
    // callback is told wxID_CANCEL.
    bool HideProgress();
    bool SetMainMessage(const wxString& message);
    bool ChangeLanguage();

    void SetButtons(int buttons);
    void SetListMode(bool listMode);
    void WriteMessage(const wxString& message);

    wxBoxSizer* m_mainSizer = nullptr;
    wxBoxSizer* m_listSizer = nullptr;
    wxBoxSizer* m_listRowSizer = nullptr;
    wxListCtrl* m_messageList = nullptr;
    wxStdDialogButtonSizer* m_buttonSizer = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxButton* m_okButton = nullptr;
    GaugeCallback m_callback = nullptr;
    void* m_callbackData = nullptr;
    bool m_listMode = false;

private:
    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // Tells a stored callback, then ends the run unless it keeps it.
    void EndRun(int buttonId);
    void ResetList();
    // The rows a message takes in the list: its lines, each broken to fit
    // the list's width.
    std::vector<wxString> ListLines(const wxString& message) const;
    // Re-lays out after a text changed, growing the dialog when the text
    // would not fit.
    void Relayout();
};

}  // namespace vostrell

// The four notices that tell the owner about a limitation before an action
// goes ahead: the hosting provider "Other", the local preview, high prices
// and saving before publishing. Each has a box with which the owner
// silences it for good; the box writes the notice's show setting the moment
// it is clicked, whatever button ends the dialog afterwards. Callers show a
// notice only while its setting is on, and run it modally: OK answers
// wxID_OK, Cancel, Esc and the close box wxID_CANCEL (Esc clicks OK in the
// price notice, which has no Cancel).
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>

namespace vostrell {

class ConfigVLO;

enum {
    ID_NOTICE_DIALOG = 10000,
    ID_NOTICE_DONTSHOW = 10001,
};

// The common design of the four notices.
class SilenceableNotice : public wxDialog {
    wxDECLARE_ABSTRACT_CLASS(SilenceableNotice);
    wxDECLARE_EVENT_TABLE();

public:
    // What tells one notice from another.
    struct Design {
        wxString text;           // translated
        wxString checkLabel;     // translated
        bool hasCancel = true;
        int buttonRowBorder = wxALL;
        int checkBoxBorder = wxALL;
        bool (ConfigVLO::*setter)(bool) = nullptr;
    };

    bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);
    void CreateControls();

    wxStaticBitmap* m_bitmap = nullptr;
    wxCheckBox* m_dontShowAgain = nullptr;

protected:
    SilenceableNotice() = default;
    virtual Design GetDesign() const = 0;

private:
    void OnDontShowAgain(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
};

#define VOSTRELL_DECLARE_NOTICE(Name)                                             \
    class Name : public SilenceableNotice {                                       \
        wxDECLARE_DYNAMIC_CLASS(Name);                                            \
                                                                                  \
    public:                                                                       \
        Name() = default;                                                         \
        Name(wxWindow* parent, const wxString& caption, const wxSize& size) {     \
            Create(parent, caption, size);                                        \
        }                                                                         \
                                                                                  \
    protected:                                                                    \
        Design GetDesign() const override;                                        \
    }

// Setting ShowHostingWarnings; caption "Warning".
VOSTRELL_DECLARE_NOTICE(OtherHostingWarning);
// Setting ShowPreviewWarnings; caption "Preview Warning".
VOSTRELL_DECLARE_NOTICE(PreviewWarningDlg);
// Setting ShowPriceWarning; caption "Price Warning"; OK only.
VOSTRELL_DECLARE_NOTICE(PriceWarning);
// Setting ShowPublishWarnings; caption "Publish Warning".
VOSTRELL_DECLARE_NOTICE(PublishWarning);

#undef VOSTRELL_DECLARE_NOTICE

}  // namespace vostrell

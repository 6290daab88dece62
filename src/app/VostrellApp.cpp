// The program's entry point. The application object grows with the main
// window; until then it starts the trace log and shows the frame.
#include "foundation/Trace.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/intl.h>

namespace {

class VostrellApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        vostrell::TraceSystem* trace = vostrell::TraceSystem::GetInstance();
        trace->Start(wxT("Tambrel Vostrell"), wxString());
        trace->EnableVerbose();
        auto* frame = new wxFrame(nullptr, wxID_ANY, _("Vostrell"), wxDefaultPosition, wxSize(1050, 750));
        frame->Show();
        return true;
    }
    int OnExit() override {
        vostrell::TraceSystem::GetInstance()->Stop();
        vostrell::TraceSystem::DestroyInstance();
        return wxApp::OnExit();
    }
};

}  // namespace

wxIMPLEMENT_APP(VostrellApp);

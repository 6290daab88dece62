// The yardstick of the start-up benchmark's memory: a bare wxGTK3 program
// that shows one empty frame titled "Bare window" and waits to be closed.
#include <wx/app.h>
#include <wx/frame.h>

class BareApp : public wxApp {
public:
    bool OnInit() override {
        (new wxFrame(nullptr, wxID_ANY, wxT("Bare window"), wxDefaultPosition, wxSize(1023, 721)))->Show();
        return true;
    }
};

wxIMPLEMENT_APP(BareApp);

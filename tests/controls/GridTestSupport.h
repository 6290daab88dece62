// Helpers of the grid and combo tests: a frame to put controls in, event
// pumping after each step and screenshots kept for a person to look at.
#pragma once

#include "support/TestEnv.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <chrono>
#include <initializer_list>

namespace vostrell {
namespace test {

inline void Settle(int milliseconds = 150) {
    PumpFor(std::chrono::milliseconds(milliseconds));
}

inline wxArrayString Strings(std::initializer_list<const wxChar*> texts) {
    wxArrayString strings;
    for (const wxChar* text : texts) strings.Add(text);
    return strings;
}

inline wxString ArtifactsFolder() {
    wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    return folder;
}

// The window as it shows on screen, children included.
inline void Screenshot(wxWindow* window, const wxString& name) {
    Settle(200);
    window->Update();
    wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC screen(window);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    bitmap.ConvertToImage().SaveFile(ArtifactsFolder() + wxT("/") + name + wxT(".png"),
                                     wxBITMAP_TYPE_PNG);
}

inline void SaveBitmap(const wxBitmap& bitmap, const wxString& name) {
    bitmap.ConvertToImage().SaveFile(ArtifactsFolder() + wxT("/") + name + wxT(".png"),
                                     wxBITMAP_TYPE_PNG);
}

inline wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A shown top-level frame, destroyed with the object.
class TestFrame {
public:
    explicit TestFrame(const wxSize& size = wxSize(640, 400)) {
        frame = new wxFrame(nullptr, wxID_ANY, wxT("test"), wxDefaultPosition, size);
        frame->Show();
        Settle();
    }
    ~TestFrame() {
        frame->Destroy();
        Settle(50);
    }
    TestFrame(const TestFrame&) = delete;
    TestFrame& operator=(const TestFrame&) = delete;
    wxFrame* frame;
};

}  // namespace test
}  // namespace vostrell

#include <ostream>
inline void PrintTo(const wxColour& c, std::ostream* os) {
    *os << "RGB(" << int(c.Red()) << ", " << int(c.Green()) << ", " << int(c.Blue()) << ")";
}

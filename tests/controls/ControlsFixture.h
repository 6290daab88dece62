// Shared by the tests of the painted controls: a shown frame to hold them,
// pictures drawn on the spot, the trace log recorded, and screenshots kept in
// artifacts/ beside the test for a person to look at.
#pragma once

#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <chrono>
#include <memory>

namespace vostrell {
namespace test {

// A picture of one colour with a darker frame, so that its place can be
// found in a painted control.
inline wxBitmap SolidPicture(int width, int height, const wxColour& colour) {
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour.ChangeLightness(60)));
    dc.DrawRectangle(0, 0, width, height);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

inline wxColour PixelOf(const wxBitmap& bitmap, int x, int y) {
    wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// What a window shows on the screen now.
inline wxBitmap Grab(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1, 24);
    wxMemoryDC memory(bitmap);
    wxClientDC screen(window);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap;
}

inline bool SaveArtifact(const wxBitmap& bitmap, const wxString& name) {
    const wxString folder = wxGetCwd() + wxT("/artifacts");
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    return bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"),
                                             wxBITMAP_TYPE_PNG);
}

// A shown frame with a panel; the trace log started with its lines recorded.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetKeyStateProvider([] { return platform::KeyState{}; });
        m_log.reset(new ScopedRecordingLog);
        TraceSystem::GetInstance()->Start(wxT("Vostrell test"), wxString());
        m_log->Log().Clear();
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("controls"), wxPoint(20, 20),
                              wxSize(640, 480));
        m_panel = new wxPanel(m_frame, wxID_ANY);
        m_panel->SetBackgroundColour(wxColour(236, 240, 246));
        m_frame->Show();
        Pump();
    }
    void TearDown() override {
        m_frame->Destroy();
        Pump();
        TraceSystem::GetInstance()->Stop();
        m_log.reset();
        platform::SetKeyStateProvider({});
    }
    static void Pump(int ms = 60) { PumpFor(std::chrono::milliseconds(ms)); }
    bool Logged(const wxString& text) {
        wxLog::FlushActive();
        return m_log->Log().Contains(text);
    }

    std::unique_ptr<ScopedRecordingLog> m_log;
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
};

}  // namespace test
}  // namespace vostrell

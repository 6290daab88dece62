// A main frame built in a private settings folder, optionally over a data
// folder whose archive lacks some entries, with the trace log recorded.
#pragma once

#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "controls/CustomTextCtrlThreeClick.h"
#include "dialogs/CustomTimer.h"
#include "generator/WebManager.h"
#include "controls/FieldNotice.h"
#include "mainframe/Interfaz.h"
#include "mainframe/NoSashSplitterWindow.h"
#include "model/LanguageManager.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/scrolwin.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <unistd.h>

#include <memory>
#include <set>

namespace vostrell {
namespace test {

// A copy of a data folder whose data archive lacks the given entries
// (archive paths with '/'); everything else is linked to the real data
// folder, the translation catalogues only with `languages`.
class DataFolderCopy {
public:
    DataFolderCopy(const wxString& real, const std::set<wxString>& without, bool languages = true) {
        wxDir dir(real);
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
            if (name == wxT("Vostrell.dat")) continue;
            if (!languages && name == wxT("Languages")) continue;
            const wxString from = real + wxT("/") + name, to = m_dir.File(name);
            EXPECT_EQ(0, symlink(from.utf8_str(), to.utf8_str())) << name;
        }
        ok = CopyArchive(real + wxT("/Vostrell.dat"), m_dir.File(wxT("Vostrell.dat")), without);
    }
    const wxString& Path() const { return m_dir.Path(); }
    bool ok = false;

private:
    static bool CopyArchive(const wxString& from, const wxString& to, const std::set<wxString>& without) {
        wxFFileInputStream inFile(from);
        wxFFileOutputStream outFile(to);
        if (!inFile.IsOk() || !outFile.IsOk()) return false;
        wxZipInputStream in(inFile);
        wxZipOutputStream out(outFile);
        size_t left = without.size();
        while (wxZipEntry* entry = in.GetNextEntry()) {
            std::unique_ptr<wxZipEntry> owned(entry);
            if (without.count(entry->GetName(wxPATH_UNIX))) {
                --left;
                continue;
            }
            if (!out.CopyEntry(owned.release(), in)) return false;
        }
        // Every entry to leave out must have been there.
        return out.Close() && left == 0;
    }
    TempDir m_dir;
};

// Answers every modal dialog (the layout's failure message among them) with
// OK without showing it, and counts them.
class AnsweredMessageBoxes : public wxModalDialogHook {
public:
    AnsweredMessageBoxes() { Register(); }
    ~AnsweredMessageBoxes() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog*) override {
        ++shown;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

class FrameSetUpFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString()); }
    static void TearDownTestSuite() { TraceSystem::GetInstance()->Stop(); }

    void SetUp() override {
        m_log.reset(new ScopedRecordingLog);
        m_configEnv.reset(new ScopedEnv(wxT("XDG_CONFIG_HOME"), m_settingsDir.Path()));
        m_cacheEnv.reset(new ScopedEnv(wxT("XDG_CACHE_HOME"), m_cacheDir.Path()));
        ASSERT_TRUE(ConfigVLO::GetInstance()->Init());
        m_realDataDir = DataDir();
    }
    void TearDown() override {
        DestroyFrame();
        delete WebManager::GetInstance();
        delete CUndoRedoManager::GetInstance();
        ConfigVLO::DestroyInstance();
        CDataBaseManager::DestroyInstance();
        m_dataEnv.reset();
        m_cacheEnv.reset();
        m_configEnv.reset();
        m_log.reset();
    }

    // The build's data folder with an archive that lacks the given entries.
    std::unique_ptr<DataFolderCopy> DataWithout(const std::set<wxString>& entries, bool languages = true) {
        return std::unique_ptr<DataFolderCopy>(new DataFolderCopy(m_realDataDir, entries, languages));
    }
    // Builds the frame over another data folder from now on.
    void UseDataFolder(const wxString& folder) {
        m_dataEnv.reset();  // puts back the real folder first
        m_dataEnv.reset(new ScopedEnv(wxT("VOSTRELL_DATA_DIR"), folder));
    }

    CInterfaz* MakeFrame() {
        m_frame = new CInterfaz(wxT("Vostrell"), wxSize(1050, 750));
        return m_frame;
    }
    void ShowFrame() {
        m_frame->Show();
        m_frame->Raise();
        PumpFor(std::chrono::milliseconds(300));
    }
    void DestroyFrame() {
        if (!m_frame) return;
        m_frame->Destroy();
        m_frame = nullptr;
        PumpFor(std::chrono::milliseconds(50));
    }

    bool Logged(const wxString& text) {
        wxLog::FlushActive();
        return m_log->Log().Contains(text);
    }

    // Keeps a picture of the frame's tool bar, panels and status bar in
    // artifacts/ beside the test. Each window is read back through its own
    // DC: under Xvfb a read of the screen keeps showing what the frame
    // looked like when it was first shown.
    void Screenshot(const wxString& name) {
        m_frame->Raise();
        PumpFor(std::chrono::milliseconds(300));
        m_frame->Update();
        const wxPoint origin = m_frame->GetScreenPosition();
        wxBitmap bitmap(m_frame->GetSize());
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        for (wxWindow* window : {static_cast<wxWindow*>(m_frame->GetToolBar()),
                                 static_cast<wxWindow*>(m_frame->m_pMainPanel),
                                 static_cast<wxWindow*>(m_frame->GetStatusBar())}) {
            if (!window || !window->IsShown()) continue;
            const wxPoint at = window->GetScreenPosition() - origin;
            const wxSize size = window->GetClientSize();
            wxClientDC source(window);
            memory.Blit(at.x, at.y, size.x, size.y, &source, 0, 0);
        }
        // A field's note is a window of its own over the frame, whose DC
        // reads back black here: drawn as it shows, box and text.
        if (wxWindow* note = FieldNoticeWindow()) {
            const wxRect at(note->GetScreenPosition() - origin, note->GetSize());
            memory.SetPen(*wxGREY_PEN);
            memory.SetBrush(wxBrush(note->GetBackgroundColour()));
            memory.DrawRectangle(at);
            const wxWindowList& inside = note->GetChildren();
            if (!inside.empty()) {
                memory.SetFont(inside.front()->GetFont());
                memory.SetTextForeground(inside.front()->GetForegroundColour());
                memory.DrawText(inside.front()->GetLabel(), at.GetPosition() + wxPoint(5, 5));
            }
        }
        memory.SelectObject(wxNullBitmap);
        const wxString folder = wxGetCwd() + wxT("/artifacts");
        wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
        bitmap.ConvertToImage().SaveFile(folder + wxT("/") + name + wxT(".png"), wxBITMAP_TYPE_PNG);
    }

    TempDir m_settingsDir, m_cacheDir;
    wxString m_realDataDir;
    std::unique_ptr<ScopedEnv> m_configEnv, m_cacheEnv, m_dataEnv;
    std::unique_ptr<ScopedRecordingLog> m_log;
    CInterfaz* m_frame = nullptr;
};

}  // namespace test
}  // namespace vostrell

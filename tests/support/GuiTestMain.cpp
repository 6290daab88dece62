// Test main of the window subsystems, run under Xvfb: a GUI application
// object whose toolkit asserts fail the running test instead of opening a
// dialog.
#include "foundation/HandBack.h"
#include "support/TestRoot.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assert in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

class TestApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string root = vostrell::test::PrepareTestRoot();
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "failed to initialise the toolkit (no display?)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    // Logged errors go to standard error: the toolkit's log window would wait
    // for a click that never comes and hold the test binary at exit.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxTheApp->CallOnInit()) return 1;
    int result = RUN_ALL_TESTS();
    // As the program does before its application object goes.
    vostrell::EndHandBacks();
    wxTheApp->OnExit();
    wxEntryCleanup();
    vostrell::test::RemoveTestRoot(root);
    return result;
}

// Test main of the headless subsystems: a console application object, no
// display, and event pumping through vostrell::test::PumpUntil.
#include "foundation/HandBack.h"
#include "support/TestRoot.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    std::string root = vostrell::test::PrepareTestRoot();
    ::testing::InitGoogleTest(&argc, argv);
    int result;
    {
        wxInitializer init(argc, argv);
        if (!init.IsOk()) {
            fprintf(stderr, "failed to initialise the toolkit\n");
            return 1;
        }
        wxInitAllImageHandlers();
        result = RUN_ALL_TESTS();
        // As the program does before its application object goes.
        vostrell::EndHandBacks();
    }
    vostrell::test::RemoveTestRoot(root);
    return result;
}

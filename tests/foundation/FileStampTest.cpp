// The stamp that tells whether a file kept something was made from (a
// picture, an archive read whole, a dictionary, the trusted servers) is
// still the same version.
#include "foundation/FileStamp.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

TEST(FileStampTest, EveryNewVersionOfAFileHasAnotherStamp) {
    struct Case {
        const char* what;
        std::function<void(const wxString& path, const wxString& folder)> change;
    };
    const Case cases[] = {
        {"grown by a byte", [](const wxString& path, const wxString&) { ASSERT_TRUE(WriteFile(path, "1234567")); }},
        // Rewritten within the same second: only the nanoseconds differ.
        {"its time a nanosecond later",
         [](const wxString& path, const wxString&) {
             struct stat st;
             ASSERT_EQ(0, stat(path.fn_str(), &st));
             struct timespec times[2] = {st.st_atim, st.st_mtim};
             times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
             ASSERT_EQ(0, utimensat(AT_FDCWD, path.fn_str(), times, 0));
         }},
        // The same bytes put in its place, as a save does by renaming.
        {"replaced by a copy",
         [](const wxString& path, const wxString& folder) {
             const wxString copy = folder + wxT("/copy");
             ASSERT_TRUE(WriteFile(copy, "123456"));
             ASSERT_TRUE(wxRenameFile(copy, path));
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const wxString path = dir.File(wxT("file"));
        ASSERT_TRUE(WriteFile(path, "123456"));
        const FileStamp before = StampOfFile(path);
        EXPECT_TRUE(before.exists) << c.what;
        EXPECT_EQ(before, StampOfFile(std::string(path.fn_str()))) << c.what;
        c.change(path, dir.Path());
        EXPECT_NE(before, StampOfFile(path)) << c.what;
    }
    // Only a regular file that is there has a stamp.
    TempDir dir;
    EXPECT_FALSE(StampOfFile(dir.File(wxT("missing"))).exists);
    EXPECT_FALSE(StampOfFile(dir.Path()).exists);
    EXPECT_FALSE(StampOfFile(wxString()).exists);
    EXPECT_EQ(StampOfFile(dir.File(wxT("missing"))), StampOfFile(dir.File(wxT("other"))));
}

}  // namespace

// File copies that leave the process's umask alone.
#include "foundation/FileCopy.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filefn.h>

#include <string>
#include <sys/stat.h>

using namespace vostrell;
using namespace vostrell::test;

namespace {

mode_t ModeOf(const wxString& path) {
    struct stat st;
    if (lstat(path.fn_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

TEST(FileCopyTest, CopiesFollowTheUmaskAndLeaveIt) {
    TempDir dir;
    const mode_t before = umask(027);
    const wxString source = dir.File(wxT("source.bin")), copy = dir.File(wxT("copy.bin"));
    const std::string bytes(200000, 'x');
    {
        wxFile file(source, wxFile::write);
        ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
    }
    chmod(source.fn_str(), 0666);
    EXPECT_TRUE(CopyFileContents(source, copy));
    EXPECT_EQ(bytes, ReadFile(copy));
    EXPECT_EQ(mode_t(0640), ModeOf(copy));
    EXPECT_EQ(mode_t(027), CurrentUmask());
    // Onto itself: nothing lost.
    EXPECT_TRUE(CopyFileContents(source, source));
    EXPECT_EQ(bytes, ReadFile(source));
    // A missing source writes nothing.
    EXPECT_FALSE(CopyFileContents(dir.File(wxT("gone")), dir.File(wxT("never"))));
    EXPECT_FALSE(wxFileExists(dir.File(wxT("never"))));
    umask(before);
}

}  // namespace

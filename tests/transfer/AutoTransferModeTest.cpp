#include "EngineTestSupport.h"

#include "transfer/AutoTransferModeManager.h"

#include <string>

using namespace vostrell;
using vostrell::test::TempDir;
using vostrell::test::WriteFile;

namespace {

class AutoTransferModeTest : public vostrell::test::TraceLogFixture {
protected:
    void TearDown() override {
        CAutoTransferModeManager::DeleteInstance();
        TraceLogFixture::TearDown();
    }
    CAutoTransferModeManager* chooser() { return CAutoTransferModeManager::GetInstance(); }
};

TEST_F(AutoTransferModeTest, WithoutMasksEverythingTravelsBinary) {
    EXPECT_EQ(1, chooser()->GetTransferMode(wxT("index.html"), false));
    EXPECT_TRUE(Logged(wxT("File: index.html. Will be transferred using the mode Binary")));
}

TEST_F(AutoTransferModeTest, MaskFormsTable) {
    struct Case {
        const wchar_t* masks;
        const wchar_t* name;
        bool ascii;
    } cases[] = {
        {L"*.html;*.css", L"Index.HTML", true},
        {L"*.html;*.css", L"/var/www/site.css", true},
        {L"*.html;*.css", L"logo.png", false},
        {L"*.*", L"anything.bin", true},
        {L"*.*", L"Makefile", true},
        {L"readme.*", L"README.TXT", true},
        {L"readme.*", L"readme.md", true},
        {L"readme.*", L"readme", false},
        {L"readme.txt", L"ReadMe.Txt", true},
        {L"*.makefile", L"Makefile", true},
        {L".*", L"Makefile", true},
        {L".*", L".htaccess", true},
        {L"re*.txt", L"readme.txt", false},
        {L"re*.txt", L"re*.txt", true},
        {L"*.txt", L"archive.tar.gz", false},
        {L"*.gz", L"archive.tar.gz", true},
        {L"archive.tar.*", L"archive.tar.gz", true},
    };
    for (const Case& c : cases) {
        wxArrayString masks;
        masks.Add(c.masks);
        chooser()->SetMasks(masks);
        EXPECT_EQ(c.ascii, chooser()->MatchesMask(c.name)) << c.masks << " " << c.name;
        EXPECT_EQ(c.ascii ? 0 : 1, chooser()->GetTransferMode(c.name, false)) << c.name;
    }
    EXPECT_TRUE(Logged(wxT("File: Index.HTML. Will be transferred using the mode ASCII")));
}

TEST_F(AutoTransferModeTest, SeveralEntriesAreAllSearched) {
    wxArrayString masks;
    masks.Add(wxT("*.txt"));
    masks.Add(wxT("*.php;*.js"));
    chooser()->SetMasks(masks);
    EXPECT_TRUE(chooser()->MatchesMask(wxT("cart.JS")));
    EXPECT_FALSE(chooser()->MatchesMask(wxT("cart.json")));
}

TEST_F(AutoTransferModeTest, InspectionReadsTheStartOfALocalFile) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool text;
    } cases[] = {
        {"empty.dat", "", true},
        {"plain.dat", "Hello\tworld\r\n\vline\n", true},
        {"formfeed.dat", std::string("page\fbreak"), false},
        {"nul.dat", std::string("a\0b", 3), false},
        {"high31.dat", std::string(69, 'a') + std::string(31, '\xC8'), false},
        {"high30.dat", std::string(70, 'a') + std::string(30, '\xC8'), true},
        // Only the first 1025 bytes count: a binary byte at 1025 is not seen.
        {"late.dat", std::string(1025, 'a') + std::string(1, '\0'), true},
        {"edge.dat", std::string(1024, 'a') + std::string(1, '\0'), false},
    };
    wxArrayString masks;
    masks.Add(wxT("*.none"));
    chooser()->SetMasks(masks);
    for (const Case& c : cases) {
        wxString path = dir.File(c.name);
        ASSERT_TRUE(WriteFile(path, c.bytes));
        EXPECT_EQ(c.text, CAutoTransferModeManager::IsTextFile(path)) << c.name;
        EXPECT_EQ(c.text ? 0 : 1, chooser()->GetTransferMode(path, true)) << c.name;
        EXPECT_EQ(1, chooser()->GetTransferMode(path, false)) << c.name;
    }
    EXPECT_FALSE(CAutoTransferModeManager::IsTextFile(dir.File("missing.dat")));
}

}  // namespace

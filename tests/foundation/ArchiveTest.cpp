#include "foundation/ArchiveHelpers.h"
#include "foundation/Trace.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <fstream>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace vostrell;

namespace {

// Writes zip archives byte by byte (stored entries), so that a test can put
// any name in them, hostile ones included.
class ZipBuilder {
public:
    void File(const std::string& name, const std::string& data, bool badCrc = false) {
        Add(name, data, false, badCrc);
    }
    void Dir(const std::string& name) { Add(name, std::string(), true, false); }
    std::string Bytes() const {
        std::string out = m_local;
        Put32(out, 0x06054b50);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, m_count);
        Put16(out, m_count);
        Put32(out, (uint32_t)m_central.size());
        Put32(out, (uint32_t)m_local.size());
        Put16(out, 0);
        return m_local.substr(0, 0) + out.substr(0, m_local.size()) + m_central +
               out.substr(m_local.size());
    }
    bool Write(const wxString& path) const { return test::WriteFile(path, Bytes()); }

private:
    static void Put16(std::string& s, uint32_t v) {
        s.push_back(char(v & 0xFF));
        s.push_back(char((v >> 8) & 0xFF));
    }
    static void Put32(std::string& s, uint32_t v) {
        Put16(s, v & 0xFFFF);
        Put16(s, v >> 16);
    }
    static uint32_t Crc32(const std::string& data) {
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : data) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }
    void Add(const std::string& name, const std::string& data, bool dir, bool badCrc) {
        const uint32_t crc = Crc32(data) ^ (badCrc ? 1u : 0u);
        const uint32_t offset = (uint32_t)m_local.size();
        Put32(m_local, 0x04034b50);
        Put16(m_local, 20);
        Put16(m_local, 0);
        Put16(m_local, 0);       // stored
        Put16(m_local, 0);       // time
        Put16(m_local, 0x5821);  // date
        Put32(m_local, crc);
        Put32(m_local, (uint32_t)data.size());
        Put32(m_local, (uint32_t)data.size());
        Put16(m_local, (uint32_t)name.size());
        Put16(m_local, 0);
        m_local += name + data;

        Put32(m_central, 0x02014b50);
        Put16(m_central, (3 << 8) | 20);  // made on Unix
        Put16(m_central, 20);
        Put16(m_central, 0);
        Put16(m_central, 0);
        Put16(m_central, 0);
        Put16(m_central, 0x5821);
        Put32(m_central, crc);
        Put32(m_central, (uint32_t)data.size());
        Put32(m_central, (uint32_t)data.size());
        Put16(m_central, (uint32_t)name.size());
        Put16(m_central, 0);
        Put16(m_central, 0);
        Put16(m_central, 0);
        Put16(m_central, 0);
        Put32(m_central, dir ? ((040755u << 16) | 0x10) : (0100644u << 16));
        Put32(m_central, offset);
        m_central += name;
        ++m_count;
    }
    std::string m_local, m_central;
    uint32_t m_count = 0;
};

std::string PngBytes(int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 10, 200, 30);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// Every file and folder below root, as paths relative to it, sorted.
class Lister : public wxDirTraverser {
public:
    explicit Lister(const wxString& root) : m_root(root + wxT("/")) {}
    wxDirTraverseResult OnFile(const wxString& name) override { return Add(name); }
    wxDirTraverseResult OnDir(const wxString& name) override { return Add(name); }
    std::vector<wxString> found;

private:
    wxDirTraverseResult Add(wxString name) {
        name.Replace(m_root, wxString(), false);
        found.push_back(name);
        return wxDIR_CONTINUE;
    }
    wxString m_root;
};

std::vector<wxString> FilesBelow(const wxString& root) {
    Lister lister(root);
    wxDir dir(root);
    if (dir.IsOpened()) dir.Traverse(lister, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::sort(lister.found.begin(), lister.found.end());
    return lister.found;
}

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log.reset(new test::ScopedRecordingLog);
        TraceSystem::GetInstance()->Start(wxT("Archive test"), wxString());
        wxLog::FlushActive();
        m_log->Log().Clear();

        m_png = PngBytes(16, 12);
        ZipBuilder zip;
        zip.Dir("StaticImages/");
        zip.File("StaticImages/CopyItem.png", m_png);
        zip.File("StaticImages/NotAPicture.png", "just text");
        zip.Dir("Skins/");
        zip.Dir("Skins/Default/");
        zip.File("Skins/Default/a.png", "A");
        zip.File("Skins/Default/sub/b.txt", "BB");
        zip.File("Skins/DefaultX/c.txt", "C");
        zip.File("Other/Skins/Default/d.txt", "D");
        zip.File("php/damaged.php", "<?php echo 1; ?>", true);
        zip.File("readme.txt", "read me");
        m_archive = m_dir.File(wxT("Vostrell.dat"));
        ASSERT_TRUE(zip.Write(m_archive));
    }
    void TearDown() override {
        TraceSystem::GetInstance()->Stop();
        m_log.reset();
    }
    std::vector<wxString> Lines() {
        wxLog::FlushActive();
        std::vector<wxString> lines;
        for (wxString line : m_log->Log().Texts()) lines.push_back(line.Mid(line.Find(wxT(':'))));
        m_log->Log().Clear();
        return lines;
    }
    test::TempDir m_dir;
    wxString m_archive;
    std::string m_png;
    std::unique_ptr<test::ScopedRecordingLog> m_log;
};

TEST_F(ArchiveTest, ReadZipEntrySizesAndReads) {
    size_t size = 0;
    ASSERT_TRUE(ReadZipEntry(size, m_archive, wxT("StaticImages/CopyItem.png")));
    EXPECT_EQ(m_png.size(), size);
    std::vector<unsigned char> buffer;
    size = 0;
    ASSERT_TRUE(ReadZipEntry(size, m_archive, wxT("StaticImages\\CopyItem.png"), &buffer));
    EXPECT_EQ(m_png.size(), size);
    EXPECT_EQ(m_png, std::string(buffer.begin(), buffer.end()));

    size = 99;
    EXPECT_FALSE(ReadZipEntry(size, m_archive, wxT("StaticImages/Missing.png")));
    EXPECT_FALSE(ReadZipEntry(size, m_archive, wxT("staticimages/copyitem.png")));
    EXPECT_FALSE(ReadZipEntry(size, m_archive, wxT("StaticImages")));
    EXPECT_FALSE(ReadZipEntry(size, m_dir.File(wxT("none.dat")), wxT("readme.txt")));
    EXPECT_EQ(99u, size);
    // A damaged entry can be sized but not read.
    EXPECT_TRUE(ReadZipEntry(size, m_archive, wxT("php/damaged.php")));
    EXPECT_FALSE(ReadZipEntry(size, m_archive, wxT("php/damaged.php"), &buffer));

    const wxString notZip = m_dir.File(wxT("plain.dat"));
    ASSERT_TRUE(test::WriteFile(notZip, "this is no archive"));
    EXPECT_FALSE(ReadZipEntry(size, notZip, wxT("readme.txt")));
    EXPECT_TRUE(Lines().empty());
}

// A small archive is read once and kept; a file written anew at the same
// place (even at once, with entries of the same sizes) is read anew, and the
// entries are listed in stored order either way.
TEST_F(ArchiveTest, AKeptArchiveFollowsItsFile) {
    const wxString archive = m_dir.File(wxT("kept.dat"));
    const auto write = [&archive](const std::string& a, const std::string& b) {
        ZipBuilder zip;
        zip.Dir("Skins/");
        zip.Dir("Skins/Default/");
        zip.File("Skins/Default/a.png", a);
        zip.File("StaticImages/b.png", b);
        return zip.Write(archive);
    };
    const auto read = [&archive](const wxString& entry) {
        size_t size = 0;
        std::vector<unsigned char> buffer;
        if (!ReadZipEntry(size, archive, entry, &buffer)) return std::string("<none>");
        return std::string(buffer.begin(), buffer.end());
    };
    ASSERT_TRUE(write("first A", "first B"));
    for (int round = 0; round < 2; ++round) {  // from the file, then from the kept copy
        EXPECT_EQ("first A", read(wxT("Skins\\Default\\a.png")));
        EXPECT_EQ("first B", read(wxT("/StaticImages/b.png")));
        EXPECT_EQ("<none>", read(wxT("Skins/Default")));
    }
    ASSERT_TRUE(write("other A", "other B"));
    EXPECT_EQ("other A", read(wxT("Skins/Default/a.png")));
    EXPECT_EQ("other B", read(wxT("StaticImages/b.png")));

    std::vector<ZipEntryName> entries;
    ASSERT_TRUE(ListZipEntries(archive, entries));
    std::vector<std::pair<wxString, bool>> listed;
    for (const ZipEntryName& entry : entries) listed.emplace_back(entry.name, entry.isDir);
    EXPECT_EQ((std::vector<std::pair<wxString, bool>>{{wxT("Skins"), true},
                                                       {wxT("Skins/Default"), true},
                                                       {wxT("Skins/Default/a.png"), false},
                                                       {wxT("StaticImages/b.png"), false}}),
              listed);
    // An archive with a damaged entry is listed all the same.
    ASSERT_TRUE(ListZipEntries(m_archive, entries));
    EXPECT_EQ(11u, entries.size());
    EXPECT_FALSE(ListZipEntries(m_dir.File(wxT("none.dat")), entries));
}

TEST_F(ArchiveTest, LoadBitmapFromZipNeedsAPicture) {
    wxImage image;
    ASSERT_TRUE(LoadBitmapFromZip(m_archive, wxT("StaticImages\\CopyItem.png"), wxBITMAP_TYPE_PNG, image));
    EXPECT_EQ(wxSize(16, 12), image.GetSize());
    EXPECT_EQ(200, image.GetGreen(3, 3));

    wxImage kept(3, 3);
    EXPECT_FALSE(LoadBitmapFromZip(m_archive, wxT("StaticImages\\NotAPicture.png"), wxBITMAP_TYPE_PNG, kept));
    EXPECT_EQ(wxSize(3, 3), kept.GetSize());
    EXPECT_FALSE(LoadBitmapFromZip(m_archive, wxT("StaticImages\\CopyItem.png"), wxBITMAP_TYPE_JPEG, kept));
    EXPECT_FALSE(LoadBitmapFromZip(m_archive, wxT("StaticImages\\Missing.png"), wxBITMAP_TYPE_PNG, kept));
    EXPECT_EQ(wxSize(3, 3), kept.GetSize());
    EXPECT_TRUE(LoadBitmapFromZip(m_archive, wxT("StaticImages/CopyItem.png"), wxBITMAP_TYPE_ANY, kept));
    EXPECT_EQ(wxSize(16, 12), kept.GetSize());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ArchiveTest, ExtractZipFolderTakesTheFolderAsAPathPrefix) {
    const wxString out = m_dir.File(wxT("out"));
    ASSERT_TRUE(ExtractZipFolder(m_archive, wxT("Skins\\Default"), out, false));
    EXPECT_EQ((std::vector<wxString>{wxT("a.png"), wxT("sub"), wxT("sub/b.txt")}), FilesBelow(out));
    EXPECT_EQ("BB", test::ReadFile(out + wxT("/sub/b.txt")));

    const wxString kept = m_dir.File(wxT("kept"));
    ASSERT_TRUE(ExtractZipFolder(m_archive, wxT("Skins/Default/"), kept, true));
    EXPECT_EQ((std::vector<wxString>{wxT("Skins"), wxT("Skins/Default"), wxT("Skins/Default/a.png"),
                                     wxT("Skins/Default/sub"), wxT("Skins/Default/sub/b.txt")}),
              FilesBelow(kept));

    // Existing files are replaced.
    ASSERT_TRUE(test::WriteFile(out + wxT("/a.png"), "older and longer"));
    ASSERT_TRUE(ExtractZipFolder(m_archive, wxT("Skins/Default"), out, false));
    EXPECT_EQ("A", test::ReadFile(out + wxT("/a.png")));

    EXPECT_FALSE(ExtractZipFolder(m_dir.File(wxT("none.dat")), wxT("Skins"), out, false));
    // A damaged entry stops the extraction.
    EXPECT_FALSE(ExtractZipFolder(m_archive, wxT("php"), m_dir.File(wxT("php")), true));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ArchiveTest, ExtractZipFolderWritesNothingOutsideTheDestination) {
    ZipBuilder zip;
    zip.File("tpl/ok.txt", "ok");
    zip.File("tpl/../../escaped1.txt", "x");
    zip.File("tpl/sub/../../../escaped2.txt", "x");
    zip.File("../escaped3.txt", "x");
    zip.File("tpl\\..\\..\\escaped4.txt", "x");
    zip.File("C:/escaped5.txt", "x");
    // The zip reader makes an absolute name relative: it lands inside.
    const std::string absolute = std::string(m_dir.Path().utf8_str()) + "/absolute.txt";
    zip.File(absolute, "abs");
    zip.File("tpl/last.txt", "last");
    const wxString archive = m_dir.File(wxT("hostile.zip"));
    ASSERT_TRUE(zip.Write(archive));

    const wxString root = m_dir.File(wxT("a/b"));
    ASSERT_TRUE(wxFileName::Mkdir(root, 0777, wxPATH_MKDIR_FULL));
    const wxString out = root + wxT("/out");
    EXPECT_FALSE(ExtractZipFolder(archive, wxT("tpl"), out, false));
    EXPECT_FALSE(ExtractZipFolder(archive, wxString(), out, false));
    EXPECT_FALSE(ExtractZipFolder(archive, wxT("tpl"), out, true));

    // Only the good entries, and only inside the destination.
    for (const wxString& f : FilesBelow(m_dir.Path())) EXPECT_FALSE(f.Contains(wxT("escaped"))) << f;
    EXPECT_EQ("ok", test::ReadFile(out + wxT("/ok.txt")));
    EXPECT_EQ("last", test::ReadFile(out + wxT("/last.txt")));
    EXPECT_EQ("ok", test::ReadFile(out + wxT("/tpl/ok.txt")));
    EXPECT_FALSE(wxFileExists(m_dir.File(wxT("absolute.txt"))));
    EXPECT_EQ("abs", test::ReadFile(out + m_dir.Path() + wxT("/absolute.txt")));

    std::vector<wxString> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].StartsWith(wxT(":wxCommon:ExtractZipFolder:"))) << lines[0];
    EXPECT_TRUE(lines[0].Contains(wxT("tpl/../../escaped1.txt"))) << lines[0];
}

TEST_F(ArchiveTest, DecompressFileZippedToFileReportsEveryFailure) {
    const wxString target = m_dir.File(wxT("readme.out"));
    ASSERT_TRUE(test::WriteFile(target, "an older, longer content"));
    EXPECT_EQ(0, DecompressFileZippedToFile(wxT("readme.txt"), m_archive, target));
    EXPECT_EQ("read me", test::ReadFile(target));
    EXPECT_EQ(0, DecompressFileZippedToFile(wxT("StaticImages\\CopyItem.png"), m_archive, target));
    EXPECT_EQ(m_png, test::ReadFile(target));
    EXPECT_TRUE(Lines().empty());

    const struct {
        const wchar_t* entry;
        wxString destination;
        const wchar_t* message;
    } failures[] = {
        {L"missing.txt", target, L"DecompressFileZippedToFile -> Failed getting lenght for: missing.txt"},
        {L"php/damaged.php", target, L"DecompressFileZippedToFile -> Failed decompressing: php/damaged.php"},
        {L"readme.txt", m_dir.File(wxT("no/such/folder/readme.txt")),
         L"DecompressFileZippedToFile -> Failed writing: "},
        {L"readme.txt", m_dir.Path(), L"DecompressFileZippedToFile -> Failed writing: "},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(RESULT_FAILED, DecompressFileZippedToFile(f.entry, m_archive, f.destination)) << f.entry;
        std::vector<wxString> lines = Lines();
        ASSERT_EQ(1u, lines.size()) << f.entry;
        EXPECT_TRUE(lines[0].StartsWith(wxT(":wxCommon:DecompressFileZippedToFile:"))) << lines[0];
        EXPECT_TRUE(lines[0].Contains(wxString(wxT("Returning with error -14999 and message: ")) + f.message))
            << lines[0];
    }
    EXPECT_TRUE(wxDirExists(m_dir.Path()));
}

}  // namespace

namespace {

// A compressed archive of the entries, each of size bytes: the name's own
// text, then zeros (which compress to almost nothing).
bool WriteDeflated(const wxString& path, const std::vector<std::pair<std::string, size_t>>& entries) {
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file, 9);
    const std::vector<char> zeros(1 << 20, 0);
    for (const auto& entry : entries) {
        if (!zip.PutNextEntry(entry.first)) return false;
        size_t left = entry.second;
        const size_t head = std::min(left, entry.first.size());
        zip.Write(entry.first.data(), head);
        left -= head;
        for (; left > 0; left -= std::min(left, zeros.size())) zip.Write(zeros.data(), std::min(left, zeros.size()));
    }
    return zip.Close() && file.Close();
}

// The memory the process holds now, in bytes.
size_t ResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmRSS:") == 0) return std::stoul(line.substr(6)) * 1024;
    return 0;
}

}  // namespace

// A theme of a few hundred kilobytes that expands to gigabytes (here: an
// entry of 200 MB of zeros) is never expanded into memory: that entry is
// refused in every form of reading, the archive's other entries are read
// as ever.
TEST_F(ArchiveTest, AnEntryThatExpandsBeyondTheLimitIsRefused) {
    const wxString bomb = m_dir.File(wxT("bomb.vlt"));
    ASSERT_TRUE(WriteDeflated(bomb, {{"readme.txt", 9}, {"StaticImages/huge.png", 200u << 20}, {"style.css", 9}}));
    ASSERT_LT(wxFileName::GetSize(bomb), wxULongLong(1 << 20));
    size_t size = 0;
    std::vector<unsigned char> buffer;
    EXPECT_FALSE(ReadZipEntry(size, bomb, wxT("StaticImages/huge.png"), &buffer));
    EXPECT_FALSE(ReadZipEntry(size, bomb, wxT("StaticImages/huge.png")));
    EXPECT_TRUE(buffer.empty());
    wxImage image;
    EXPECT_FALSE(LoadBitmapFromZip(bomb, wxT("StaticImages/huge.png"), wxBITMAP_TYPE_PNG, image));
    const wxString target = m_dir.File(wxT("huge.png"));
    EXPECT_EQ(RESULT_FAILED, DecompressFileZippedToFile(wxT("StaticImages/huge.png"), bomb, target));
    EXPECT_FALSE(wxFileExists(target));

    ASSERT_TRUE(ReadZipEntry(size, bomb, wxT("style.css"), &buffer));
    EXPECT_EQ("style.css", std::string(buffer.begin(), buffer.end()));
    std::vector<ZipEntryName> entries;
    ASSERT_TRUE(ListZipEntries(bomb, entries));
    EXPECT_EQ(3u, entries.size());
}

// Entries that each stay below the limit but together exceed it are all
// read, one at a time from the file: the archive is not kept in memory.
TEST_F(ArchiveTest, AnArchiveThatExpandsBeyondTheLimitIsNotKept) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer holds freed memory back for its own checks, so what the
    // process holds tells nothing of what the archive code kept.
    GTEST_SKIP() << "resident memory is not measurable under AddressSanitizer";
#endif
    const wxString large = m_dir.File(wxT("large.vlt"));
    ASSERT_TRUE(WriteDeflated(large, {{"a.bin", 40u << 20}, {"b.bin", 40u << 20}, {"c.bin", 40u << 20}}));
    const size_t before = ResidentBytes();
    for (const wxChar* name : {wxT("a.bin"), wxT("b.bin"), wxT("c.bin"), wxT("a.bin")}) {
        size_t size = 0;
        std::vector<unsigned char> buffer;
        ASSERT_TRUE(ReadZipEntry(size, large, name, &buffer)) << name;
        EXPECT_EQ(size_t(40u << 20), size);
        EXPECT_EQ(wxString(name), wxString::FromUTF8(reinterpret_cast<const char*>(buffer.data()), 5));
    }
    const size_t after = ResidentBytes();
    EXPECT_LT(after, before + (60u << 20)) << "the archive's 120 MB stayed in memory";
}

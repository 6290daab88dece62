// A zip archive as the program meets it (a template, a skin, the data
// archive): its entries read one by one, then the whole archive extracted.
// Whatever the archive holds, nothing may be written outside the
// destination folder.
#include "FuzzSupport.h"
#include "foundation/ArchiveHelpers.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

using namespace vostrell;

namespace {

// Fails unless folder holds nothing but the names allowed.
void CheckOnly(const wxString& folder, std::initializer_list<const wchar_t*> allowed) {
    wxDir dir(folder);
    if (!dir.IsOpened()) return;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name)) {
        bool known = false;
        for (const wchar_t* one : allowed) known = known || name == one;
        if (!known) fuzz::Fail("written outside the destination:", folder + wxT("/") + name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // root/archive/input.zip is extracted into root/out/dest; one entry goes
    // to root/single/file. An entry that climbed out of its destination would
    // show up as another name in one of these folders, or change the archive.
    const wxString root = fuzz::ScratchDir();
    const wxString archive = root + wxT("/archive/input.zip");
    const wxString dest = root + wxT("/out/dest");
    const wxString single = root + wxT("/single/file");
    wxFileName::Mkdir(root + wxT("/archive"), 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(root + wxT("/out"), 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(root + wxT("/single"), 0700, wxPATH_MKDIR_FULL);
    if (!fuzz::WriteBytes(archive, data, size)) return 0;

    // The entry names as the toolkit lists them, each read back on its own.
    std::vector<wxString> names;
    {
        wxFFileInputStream file(archive);
        wxZipInputStream zip(file);
        std::unique_ptr<wxZipEntry> entry;
        for (int guard = 0; guard < 64 && (entry.reset(zip.GetNextEntry()), entry); ++guard)
            names.push_back(entry->GetName(wxPATH_UNIX));
    }
    for (const wxString& name : names) {
        size_t entrySize = 0;
        std::vector<unsigned char> buffer;
        if (ReadZipEntry(entrySize, archive, name, &buffer) && buffer.size() != entrySize)
            fuzz::Fail("entry read with a size other than the one given", name);
    }
    if (!names.empty()) DecompressFileZippedToFile(names.front(), archive, single);

    ExtractZipFolder(archive, wxString(), dest, true);
    if (!names.empty()) ExtractZipFolder(archive, names.front().BeforeFirst('/'), dest, false);

    CheckOnly(root, {L"archive", L"out", L"single", L"config", L"cache", L"data"});
    CheckOnly(root + wxT("/archive"), {L"input.zip"});
    CheckOnly(root + wxT("/out"), {L"dest"});
    CheckOnly(root + wxT("/single"), {L"file"});
    if (wxFileName::GetSize(archive) != wxULongLong(size)) fuzz::Fail("the archive was overwritten");

    wxFileName::Rmdir(dest, wxPATH_RMDIR_RECURSIVE);
    wxRemoveFile(single);
    return 0;
}

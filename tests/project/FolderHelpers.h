// Folders on disk as the project tests look at them: a copy of a whole
// folder, a copy of the sample shop, and the sorted names of what a folder
// holds.
#pragma once

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <vector>

namespace vostrell {
namespace test {

// Copies a folder with everything below it into another folder.
inline bool CopyFolder(const wxString& from, const wxString& to) {
    if (!wxFileName::Mkdir(to, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return false;
    wxDir dir(from);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
        const wxString source = from + wxT("/") + name;
        if (wxDirExists(source)) {
            if (!CopyFolder(source, to + wxT("/") + name)) return false;
        } else if (!wxCopyFile(source, to + wxT("/") + name)) {
            return false;
        }
    }
    return true;
}

// The sample shop of examples/ copied into the folder (made where it is
// missing) under the name given: "<name>.vlo" and "<name>_files". The new
// shop file; a copy that fails is a test failure, and gives no name.
inline wxString CopySampleShop(const wxString& folder, const wxString& name = wxT("Garden Shop")) {
    const wxString example = SourceDir() + wxT("/examples/Garden Shop");
    const wxString shop = folder + wxT("/") + name;
    const bool copied = wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) &&
                        wxCopyFile(example + wxT(".vlo"), shop + wxT(".vlo")) &&
                        CopyFolder(example + wxT("_files"), shop + wxT("_files"));
    EXPECT_TRUE(copied) << "the sample shop was not copied to " << shop.utf8_string();
    return copied ? shop + wxT(".vlo") : wxString();
}

// The names of what `folder` holds, sorted: files, sub-folders and hidden
// entries (left-over temporary files start with a dot), or what `flags` asks.
inline std::vector<wxString> FilesIn(const wxString& folder,
                                     int flags = wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN) {
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, flags); more; more = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace test
}  // namespace vostrell

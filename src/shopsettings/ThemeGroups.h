// How the Themes page arranges the installed themes: one group per base
// name, the groups in alphabetical order, the themes of a group in the
// reverse of the template catalogue's order. No windows.
#pragma once

#include <wx/string.h>

#include <vector>

namespace vostrell {

struct ThemeEntry {
    wxString name;
    wxString baseName;
};

struct ThemeGroup {
    wxString baseName;
    std::vector<wxString> themes;
};

// `themes` in the catalogue's order; entries without a name are left out.
std::vector<ThemeGroup> GroupThemes(const std::vector<ThemeEntry>& themes);

}  // namespace vostrell

// The projects the owner opened or saved last (table TRecentProjects), the
// program's own rows, oldest first. One entry per project path.
#pragma once

#include "settings/SharedItem.h"

namespace vostrell {

class CRecentProjectsSettings : public CSharedItem {
public:
    bool Init(const wxString& itemName);

    // Finds an entry by its path (exact, letter case significant).
    bool FindProjectByPath(const wxString& path, CDataBaseRegister*& row);
    bool GetProjectByPath(const wxString& path, long& id, wxString& name);
    bool GetProjectById(long id, wxString& name, wxString& path);
    // Adds the project as the newest entry; entries of the same path go.
    bool AddProject(const wxString& name, const wxString& path, long& newId);
    bool DeleteProject(long id);
    // The values of one of the item's rows.
    static bool ReadRow(const CDataBaseRegister* row, long& id, wxString& name, wxString& path);

protected:
    bool _CreateTables() override;
    bool FromTableToMem() override;
};

}  // namespace vostrell

// The readers and writers of a project's files, as the project manager's
// save, load and auto-save sequences call them. ProjectManager implements
// them itself (the project file, the product file, the group and page
// files); a test hands the manager another implementation to follow the
// sequences without writing real documents.
#pragma once

#include <wx/string.h>

namespace vostrell {

class IProjectFiles {
public:
    virtual ~IProjectFiles() = default;

    // The project file: shop settings, taxes, selections. The auto-save form
    // records pictures by their current paths and copies nothing. 0, or
    // negative when the document cannot be written.
    virtual long SaveProjectFile(const wxString& projectFile, const wxString& imagesFolder,
                                 bool autoSave) = 0;
    // Reads the project file into the shop record and the managers; 0 or
    // -14999.
    virtual long LoadProjectFile(const wxString& projectFile) = 0;
    // "products.xml" in the companion folder; the normal form copies the
    // pictures into its images folder. Negative on failure.
    virtual long SaveProducts(const wxString& companionFolder, bool autoSave) = 0;
    // "categories.xml" and "pages.xml" at the given full paths.
    virtual long SaveCategories(const wxString& categoriesFile) = 0;
    virtual long SavePages(const wxString& pagesFile) = 0;
    // Loads the groups and, with them, "products.xml" of the same folder;
    // sets the largest group and product ids met. Negative on failure.
    virtual long LoadCategories(const wxString& categoriesFile) = 0;
    virtual long LoadPages(const wxString& pagesFile) = 0;
};

}  // namespace vostrell

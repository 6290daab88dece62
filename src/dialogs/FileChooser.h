// The native file, folder and colour choosers behind one small interface.
// GTK's choosers are not toolkit dialogs that a test can answer, so every
// window asks through FileChooser(); tests install a chooser of their own
// that answers from a script.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

class wxWindow;

namespace vostrell {

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // Each returns the chosen path, or an empty string when the owner
    // cancelled. `wildcard` is in the toolkit's form ("Shops (*.vlo)|*.vlo").
    virtual wxString ChooseFileToOpen(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                      const wxString& wildcard) = 0;
    // The saving chooser asks before overwriting an existing file.
    virtual wxString ChooseFileToSave(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                                      const wxString& defaultName, const wxString& wildcard) = 0;
    virtual wxString ChooseFolder(wxWindow* parent, const wxString& message, const wxString& defaultDir) = 0;
    // False when the owner cancelled; `colour` holds the choice otherwise.
    virtual bool ChooseColour(wxWindow* parent, const wxColour& initial, wxColour& colour) = 0;
};

// The chooser in use: the native one unless another was installed.
IFileChooser& FileChooser();
// Installs a chooser (not owned); nullptr puts the native one back.
void SetFileChooser(IFileChooser* chooser);

// The filters of the choosers in the interface's language: every picture the
// program reads (all at once, then each kind), and the shops.
wxString PictureFilesWildcard();
wxString ShopFilesWildcard();

}  // namespace vostrell

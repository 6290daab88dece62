#include "dialogs/FileChooser.h"

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/intl.h>

namespace vostrell {

namespace {

class NativeFileChooser : public IFileChooser {
public:
    wxString ChooseFileToOpen(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                              const wxString& wildcard) override {
        wxFileDialog dialog(parent, message, defaultDir, wxString(), wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    }
    wxString ChooseFileToSave(wxWindow* parent, const wxString& message, const wxString& defaultDir,
                              const wxString& defaultName, const wxString& wildcard) override {
        wxFileDialog dialog(parent, message, defaultDir, defaultName, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    }
    wxString ChooseFolder(wxWindow* parent, const wxString& message, const wxString& defaultDir) override {
        wxDirDialog dialog(parent, message, defaultDir, wxDD_DEFAULT_STYLE);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    }
    bool ChooseColour(wxWindow* parent, const wxColour& initial, wxColour& colour) override {
        wxColourData data;
        data.SetColour(initial);
        wxColourDialog dialog(parent, &data);
        if (dialog.ShowModal() != wxID_OK) return false;
        colour = dialog.GetColourData().GetColour();
        return true;
    }
};

NativeFileChooser g_nativeChooser;
IFileChooser* g_chooser = nullptr;

}  // namespace

IFileChooser& FileChooser() { return g_chooser ? *g_chooser : g_nativeChooser; }

void SetFileChooser(IFileChooser* chooser) { g_chooser = chooser; }

wxString PictureFilesWildcard() {
    // The patterns stay as they are; only the names are the owner's language.
    return _("All supported Types") + wxT(" (*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tiff)|") +
           wxT("*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tiff;*.tif|") +
           wxString::Format(_("%s Files"), wxT("PNG")) + wxT(" (*.png)|*.png|") +
           wxString::Format(_("%s Files"), wxT("JPG")) + wxT(" (*.jpg)|*.jpg|") +
           wxString::Format(_("%s Files"), wxT("JPG")) + wxT(" (*.jpeg)|*.jpeg|") +
           wxString::Format(_("%s Files"), wxT("BMP")) + wxT(" (*.bmp)|*.bmp|") +
           wxString::Format(_("%s Files"), wxT("GIF")) + wxT(" (*.gif)|*.gif|") +
           wxString::Format(_("%s Files"), wxT("TIFF")) + wxT(" (*.tiff)|*.tiff;*.tif");
}

wxString ShopFilesWildcard() {
    return _("Shops") + wxT(" (*.vlo)|*.vlo|") + _("All files") + wxT(" (*.*)|*.*");
}

}  // namespace vostrell

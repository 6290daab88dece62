#include "project/ProjectPictures.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace vostrell {

bool SamePath(const wxString& a, const wxString& b) {
    if (a.empty() || b.empty()) return false;
    wxFileName first(a), second(b);
    first.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    second.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return first.GetFullPath() == second.GetFullPath();
}

bool IsJpegFile(const wxString& path) {
    wxLogNull quiet;
    wxFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path)) return false;
    unsigned char magic[3] = {0, 0, 0};
    return file.Read(magic, 3) == 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
}

void FlattenForJpeg(wxImage& picture) {
    if (!picture.IsOk()) return;
    if (picture.HasMask()) {
        const unsigned char r = picture.GetMaskRed(), g = picture.GetMaskGreen(), b = picture.GetMaskBlue();
        picture.Replace(r, g, b, 255, 255, 255);
        picture.SetMask(false);
    }
    if (picture.HasAlpha()) {
        const int pixels = picture.GetWidth() * picture.GetHeight();
        unsigned char* rgb = picture.GetData();
        const unsigned char* alpha = picture.GetAlpha();
        for (int i = 0; i < pixels; ++i) {
            const unsigned a = alpha[i];
            for (int c = 0; c < 3; ++c) {
                unsigned char& value = rgb[3 * i + c];
                value = static_cast<unsigned char>((value * a + 255u * (255u - a) + 127u) / 255u);
            }
        }
        picture.ClearAlpha();
    }
}

bool WritePicture(const wxImage& picture, const wxString& path) {
    if (!picture.IsOk()) return false;
    const wxString extension = wxFileName(path).GetExt().Lower();
    wxBitmapType type = wxBITMAP_TYPE_JPEG;
    if (extension == wxT("png"))
        type = wxBITMAP_TYPE_PNG;
    else if (extension == wxT("bmp"))
        type = wxBITMAP_TYPE_BMP;
    else if (extension == wxT("gif"))
        type = wxBITMAP_TYPE_GIF;
    else if (extension == wxT("tif") || extension == wxT("tiff"))
        type = wxBITMAP_TYPE_TIFF;
    wxImage copy = picture;
    if (type == wxBITMAP_TYPE_JPEG) FlattenForJpeg(copy);
    wxLogNull quiet;
    return copy.SaveFile(path, type);
}

}  // namespace vostrell

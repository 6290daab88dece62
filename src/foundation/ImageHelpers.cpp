#include "foundation/ImageHelpers.h"

#include "foundation/FileCopy.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace vostrell {

wxImage ConvertImageToGrey(const wxImage& image) {
    if (!image.IsOk()) return wxImage();
    return image.ConvertToGreyscale(0.299, 0.587, 0.114);
}

wxBitmap ConvertBitmapToGrey(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return wxBitmap();
    return wxBitmap(ConvertImageToGrey(bitmap.ConvertToImage()));
}

namespace {

// Draws picture over a box already painted, as a window would: alpha and
// mask let the box's colour show through.
void DrawOver(wxImage& box, const wxImage& picture, int x, int y) {
    const int w = picture.GetWidth(), h = picture.GetHeight();
    const bool alpha = picture.HasAlpha();
    const bool mask = picture.HasMask();
    const unsigned char mr = mask ? picture.GetMaskRed() : 0;
    const unsigned char mg = mask ? picture.GetMaskGreen() : 0;
    const unsigned char mb = mask ? picture.GetMaskBlue() : 0;
    for (int py = 0; py < h; ++py) {
        const int by = y + py;
        if (by < 0 || by >= box.GetHeight()) continue;
        for (int px = 0; px < w; ++px) {
            const int bx = x + px;
            if (bx < 0 || bx >= box.GetWidth()) continue;
            const unsigned char r = picture.GetRed(px, py), g = picture.GetGreen(px, py),
                                b = picture.GetBlue(px, py);
            if (mask && r == mr && g == mg && b == mb) continue;
            if (!alpha) {
                box.SetRGB(bx, by, r, g, b);
                continue;
            }
            const unsigned a = picture.GetAlpha(px, py);
            auto blend = [a](unsigned front, unsigned back) {
                return (unsigned char)((front * a + back * (255 - a) + 127) / 255);
            };
            box.SetRGB(bx, by, blend(r, box.GetRed(bx, by)), blend(g, box.GetGreen(bx, by)),
                       blend(b, box.GetBlue(bx, by)));
        }
    }
}

}  // namespace

wxSize FittedSize(const wxSize& picture, int width, int height) {
    const int imageWidth = picture.GetWidth(), imageHeight = picture.GetHeight();
    if (imageWidth <= 0 || imageHeight <= 0 || width <= 0 || height <= 0 ||
        (imageWidth <= width && imageHeight <= height))
        return picture;
    const double scale = std::min(double(width) / imageWidth, double(height) / imageHeight);
    // A very thin picture keeps at least one pixel.
    return wxSize(std::max(1, int(imageWidth * scale)), std::max(1, int(imageHeight * scale)));
}

bool IsWebPictureExtension(const wxString& extension) {
    const wxString e = extension.Lower();
    return e == wxT("jpg") || e == wxT("jpeg") || e == wxT("png") || e == wxT("gif");
}

bool FitImageInRect(const wxImage& image, wxImage& out, int width, int height, wxPoint& offset,
                    wxPoint& end, const wxColour& colour, bool fill, wxImageResizeQuality quality) {
    if (width <= 0 || height <= 0) return false;
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return false;

    const int imageWidth = image.GetWidth(), imageHeight = image.GetHeight();
    const wxSize fitted = FittedSize(image.GetSize(), width, height);
    const int newWidth = fitted.GetWidth(), newHeight = fitted.GetHeight();
    const wxImage scaled = (newWidth == imageWidth && newHeight == imageHeight)
                               ? image.Copy()
                               : image.Scale(newWidth, newHeight, quality);
    offset = wxPoint((width - newWidth) / 2, (height - newHeight) / 2);
    end = wxPoint(offset.x + newWidth, offset.y + newHeight);

    if (!fill) {
        out = scaled;
        return true;
    }
    wxImage box(width, height, false);
    box.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    DrawOver(box, scaled, offset.x, offset.y);
    out = box;
    return true;
}

bool SaveImageFile(const wxSize& size, wxString& name, wxImage& image, const wxString& sourcePath,
                   const wxString& folder, bool fill) {
    wxString extension = wxFileName(sourcePath).GetExt().Lower();
    wxBitmapType type;
    if (extension == wxT("jpg") || extension == wxT("jpeg")) {
        type = wxBITMAP_TYPE_JPEG;
    } else if (extension == wxT("png")) {
        type = wxBITMAP_TYPE_PNG;
    } else if (extension == wxT("bmp")) {
        type = wxBITMAP_TYPE_BMP;
    } else {
        type = wxBITMAP_TYPE_JPEG;
        extension = wxT("jpg");
    }
    name += wxT(".") + extension;
    const wxString path = folder + name;

    if (size.GetWidth() > 0 || size.GetHeight() > 0) {
        wxImage fitted;
        wxPoint offset, end;
        if (!FitImageInRect(image, fitted, size.GetWidth(), size.GetHeight(), offset, end,
                            wxColour(255, 255, 255), fill, wxIMAGE_QUALITY_HIGH))
            return false;
        image = fitted;
    }
    return WriteImageFile(image, path, type);
}

bool WriteImageFile(const wxImage& image, const wxString& path, wxBitmapType type) {
    if (!image.IsOk()) return false;
    std::vector<unsigned char> bytes;
    {
        // The callers report a failure themselves; no message box from here.
        wxLogNull quiet;
        wxMemoryOutputStream encoded;
        if (!image.SaveFile(encoded, type) || encoded.GetLength() <= 0) return false;
        bytes.resize(size_t(encoded.GetLength()));
        encoded.CopyTo(bytes.data(), bytes.size());
    }
    const std::string target(path.fn_str());
    if (target.empty()) return false;
    std::string beside = target + ".XXXXXX";
    const int fd = mkstemp(&beside[0]);
    if (fd < 0) return false;
    bool written = fchmod(fd, 0666 & ~CurrentUmask()) == 0;
    for (size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) written = false;
        else done += size_t(n);
    }
    written = close(fd) == 0 && written;
    if (written && rename(beside.c_str(), target.c_str()) == 0) return true;
    unlink(beside.c_str());
    return false;
}

}  // namespace vostrell

// Picture helpers: grey copies, fitting into a box, saving product pictures.
// They work on wxImage so that headless code and tests need no display; the
// bitmap forms are for the windows only.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

namespace vostrell {

// Grey with the weights 0.299 red, 0.587 green, 0.114 blue.
wxImage ConvertImageToGrey(const wxImage& image);
// The same for a window's bitmap, as a bitmap of the screen's depth.
wxBitmap ConvertBitmapToGrey(const wxBitmap& bitmap);

// Fits image into a box of width x height: an image no larger than the box
// keeps its size, a larger one is scaled down keeping its proportions.
// offset and end give where it sits in the box (centred). With fill, out is
// the whole box painted with colour and the picture drawn on it; without,
// out is the picture alone. False (nothing changed) for a box or an image
// without size.
bool FitImageInRect(const wxImage& image, wxImage& out, int width, int height, wxPoint& offset,
                    wxPoint& end, const wxColour& colour, bool fill,
                    wxImageResizeQuality quality = wxIMAGE_QUALITY_NORMAL);

// The size FitImageInRect gives a picture of size picture in a box of
// width x height (without fill): its own when it fits, else scaled down.
wxSize FittedSize(const wxSize& picture, int width, int height);

// Whether browsers show files of this extension well (JPEG, PNG, GIF);
// others (BMP, TIFF) are published converted.
bool IsWebPictureExtension(const wxString& extension);

// Writes image to path as a file of type. The picture is encoded first and
// then written beside path and renamed into place, every write checked: a
// full disk or a folder that refuses the file gives false and leaves an
// earlier file of that name as it was (the toolkit's encoders do not notice
// a failed write and would leave a cut-off file behind).
bool WriteImageFile(const wxImage& image, const wxString& path, wxBitmapType type);

// Saves image as folder + name + "." + extension, the extension and the
// file type following sourcePath's extension ("jpg", "jpeg" JPEG, "png"
// PNG, "bmp" BMP, anything else JPEG as "jpg"). name gets the extension
// appended. With a size above 0 the image is first fitted into it (white,
// fill as given, high quality) and replaced by the fitted one. True when
// the file was written whole (WriteImageFile).
bool SaveImageFile(const wxSize& size, wxString& name, wxImage& image, const wxString& sourcePath,
                   const wxString& folder, bool fill);

}  // namespace vostrell

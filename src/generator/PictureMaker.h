// Fast making of the generator's scaled pictures from large photos: a JPEG
// is decoded at a fraction of its size (the codec scales while it decodes,
// which costs a fraction of a full decode), then reduced by area averaging
// to the size the site shows. The results have the sizes the slower path
// through the toolkit's scaler gives.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace vostrell {

// RGB pixels in a buffer that is kept from one picture to the next: the
// picture stage reuses one a thread, so that no picture costs the system's
// work of handing out and taking back megabytes of fresh memory.
struct PixelBuffer {
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    void Resize(int w, int h) {
        width = w;
        height = h;
        rgb.resize(size_t(w) * size_t(h) * 3);
    }
    // An image over the buffer's pixels (not copied; valid while the buffer
    // is unchanged).
    wxImage View() { return wxImage(width, height, rgb.data(), true); }
};

// Reads the JPEG file at path at the smallest size the decoder offers that
// is at least the size need gives for the picture's own size (the whole
// size when none smaller is); fullSize receives the picture's own size.
// False for a file that is not a JPEG in RGB, YCbCr or grey, that cannot be
// read, or when need gives an empty size (fullSize is known then). Throws
// std::bad_alloc when the decoded pixels find no memory.
bool LoadJpegAtLeast(const wxString& path, const std::function<wxSize(const wxSize& full)>& need,
                     PixelBuffer& picture, wxSize& fullSize);

// The picture reduced to width x height (no larger than it), each pixel the
// average of the area of the picture it covers.
void ShrinkByArea(const PixelBuffer& picture, int width, int height, PixelBuffer& result);

// The picture in the middle of a white box of width x height (it must fit).
void PutInWhiteBox(const PixelBuffer& picture, int width, int height, PixelBuffer& box);

// What went wrong first while a product picture was made, with the file at
// fault: the owner's picture that could not be read or made, or the file of
// the site that could not be written.
struct PictureFault {
    // NOT_FOLLOWED: the picture's way leads through a link another user
    // put there (`WhyNotReadThroughLinks`); it is not read.
    enum Kind { NONE, UNREADABLE, UNWRITABLE, NO_MEMORY, BROKEN, NOT_FOLLOWED };
    Kind kind = NONE;
    wxString file;
    // Keeps the first fault.
    void Set(Kind what, const wxString& path) {
        if (kind != NONE) return;
        kind = what;
        file = path;
    }
    bool IsSet() const { return kind != NONE; }
};

// The owner's explanation (translated) of a fault of a picture of the
// product titled product.
wxString PictureFaultText(const PictureFault& fault, const wxString& product);

}  // namespace vostrell

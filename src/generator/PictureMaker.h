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

namespace vostrell {

// Reads the JPEG file at path at the smallest size the decoder offers that
// is at least the size need gives for the picture's own size (the whole
// size when none smaller is); fullSize receives the picture's own size.
// False, with picture untouched, for a file that is not a JPEG in RGB, YCbCr
// or grey, that cannot be read, or when need gives an empty size (fullSize
// is known then).
bool LoadJpegAtLeast(const wxString& path, const std::function<wxSize(const wxSize& full)>& need,
                     wxImage& picture, wxSize& fullSize);

// The picture reduced to width x height (no larger than it), each pixel the
// average of the area of the picture it covers. RGB only; alpha and mask are
// not carried.
wxImage ShrinkByArea(const wxImage& picture, int width, int height);

// What identifies a version of a file: when any of these changed, the file
// may have changed. All zero for a file that cannot be read.
struct PictureSourceStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const PictureSourceStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified == other.modified && changed == other.changed;
    }
    bool IsKnown() const { return inode != 0 || size != 0 || modified != 0; }
};
PictureSourceStamp StampOf(const wxString& path);

}  // namespace vostrell

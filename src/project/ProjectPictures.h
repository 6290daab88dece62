// Picture files of a saved project: the product pictures and the logo
// copied into the companion folder's "images" folder.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

namespace vostrell {

// Whether two paths name the same file (compared as absolute, normalised
// paths; the files need not exist).
bool SamePath(const wxString& a, const wxString& b);

// Whether the file's contents are a JPEG picture, whatever its name says.
bool IsJpegFile(const wxString& path);

// Prepares a picture for a format without transparency: pixels of the mask
// colour and transparent parts become white (partly transparent ones are
// blended onto white), and the mask and alpha channel are dropped.
void FlattenForJpeg(wxImage& picture);

// Writes the picture in the format its file's extension names ("jpg" and
// "jpeg" JPEG, "png", "bmp", "gif", "tif"/"tiff"; anything else JPEG); a
// JPEG is flattened first. False when nothing could be written.
bool WritePicture(const wxImage& picture, const wxString& path);

}  // namespace vostrell

// Picture files of a saved project: the product pictures and the logo
// copied into the companion folder's "images" folder.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <set>
#include <string>
#include <vector>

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

// A new picture file of the shop is never written over one that is there:
// an undo step, an auto-saved copy or another run of the program may still
// name that file and expect its bytes. `written` (a complete file, already
// on disk, in `folder`) takes the first free name of base + "." + extension,
// base + "_2." + extension, ..., and loses its own name. The full path of
// the name taken; empty when none could be given (errno tells why;
// `written` is then removed).
wxString PlaceUnderFreeName(const wxString& written, const wxString& folder, const wxString& base,
                            const wxString& extension);

// A hidden name in `folder` for a picture file being written, before it is
// placed: ".placing-<run>-<n>" + "." + extension, the run named as its
// private folders are (processspace::RunFolderName).
wxString PlacingName(const wxString& folder, const wxString& extension);

// Whether a file name in a shop's pictures folder is one the save gives a
// product picture ("image<slot>_<group>_<product>", maybe "_<n>", and an
// extension).
bool IsProductPictureName(const wxString& name);
// Whether it is a name a save gives the logo ("logo", maybe "_<n>", and
// ".png", ".jpg", ".jpeg" or ".bmp").
bool IsLogoName(const wxString& name);
// Whether it is what a placing that a kill cut off left in `folder` (a
// hidden placing name of a run that has certainly ended, judged as the
// run's private folders are, by the file's own time where the run cannot
// be asked).
bool IsLeftPlacingName(const wxString& name, const wxString& folder);

// Removes the pictures of `folder` that the program placed there itself
// (its record, PictureRecord.h, names each, still as placed) and whose file
// nothing names: `named` holds every path that may name one (in any form
// that names the same file). Also what placings of runs that are gone left.
// Every other file stays: the owner's, and pictures being placed by a run
// that still goes. Nothing goes when the folder's lock cannot be had. The
// record loses the names removed. The names removed.
std::vector<wxString> RemoveUnnamedPictures(const wxString& folder, const std::vector<wxString>& named);

// Every picture path a product or shop file names (`element` elements:
// "full" for product pictures, "logo" for the logo), as paths of this
// system, into `paths`, when the file names any of `folderName` (the name of
// a folder its pictures may lie in); a file that cannot be read adds nothing.
void PicturePathsOfFile(const wxString& productsFile, const wxString& baseFolder, const wxString& folderName,
                        std::vector<wxString>& paths, const std::string& element = "full");

}  // namespace vostrell

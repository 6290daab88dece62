// The pictures the owner added to products, kept as they were read when
// added. A picture is the shop's from the moment it is added: the owner may
// move, rename or change its file afterwards, and the next save (and every
// auto-saved copy) still holds the picture the product shows. Each addition
// gets a copy of its own, which the product's slot names beside the owner's
// file (`ImageData::keptCopy`): the same file added again after a change is
// a new picture and leaves the earlier additions as they were. The copies
// live in a private folder of this run (in the program's temporary folder)
// until the shop is left; a later start removes what a run that ended
// without leaving its shop left behind (an auto-saved copy carries the
// pictures it needs in its own folder).
#pragma once

#include "model/CatalogueRecords.h"

#include <wx/string.h>

namespace vostrell {
namespace keptpictures {

// Copies the file as it is now and returns the copy's path; the copy is on
// disk when it returns (an auto-saved copy may take it by a hard link).
// Empty when it cannot be copied; `reason` (when given) then says why, in
// the owner's language.
wxString Keep(const wxString& path, wxString* reason = nullptr);
// The same for a file that nothing ever writes into again (a picture an
// auto-saved copy holds): a hard link where the file system allows, else a
// copy. Empty when neither can be made.
wxString KeepUnchanging(const wxString& path);
// The file a slot's picture is read from: the copy kept when it was added,
// while there is one, else the file the slot names. Every reader of a
// shop's pictures asks here: a file whose way leads through a link another
// user put there (`LinkOfAnotherUserOnPath`) is never read, and the answer
// is empty then; `refused` (when given) gets why, for the owner, and is
// emptied otherwise.
wxString PictureFile(const ImageData& image, wxString* refused = nullptr);
wxString PictureFile(const wxString& path, const wxString& keptCopy, wxString* refused = nullptr);
// Removes every kept copy: the shop they were added to is left.
void ForgetAll();
// Removes the copies kept by runs that are gone (a crash, a kill): nothing
// of theirs names them any more, since an auto-saved copy carries its own.
void RemoveLeftovers();
// The folder of this run's copies (tests look into it); empty before the
// first copy.
wxString Folder();

}  // namespace keptpictures
}  // namespace vostrell

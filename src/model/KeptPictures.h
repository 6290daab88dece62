// The pictures the owner added to products, kept as they were read when
// added. A picture is the shop's from the moment it is added: the owner may
// move, rename or change its file afterwards, and the next save still puts
// the picture the product shows into the shop's own folder. The copies live
// in a private folder of this run (in the program's temporary folder) until
// the shop is left; a later start removes what a run that ended without
// leaving its shop left behind.
#pragma once

#include <wx/string.h>

namespace vostrell {
namespace keptpictures {

// Copies the file as it is now. False when it cannot be copied (the
// picture then comes from its file alone).
bool Keep(const wxString& path);
// The copy kept of the file when it was last added; empty when none is.
wxString KeptCopyOf(const wxString& path);
// Removes every kept copy: the shop they were added to is left.
void ForgetAll();
// The folder of this run's copies (tests look into it); empty before the
// first copy.
wxString Folder();

}  // namespace keptpictures
}  // namespace vostrell

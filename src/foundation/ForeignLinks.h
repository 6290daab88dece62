// Symbolic links another user put in a folder others may write (a shop's
// folder shared by a group): one such link in place of a shop's pictures
// folder leads every reader to another shop's pictures, or to files of the
// owner's that the other user could never read. Nothing of the program
// reads or writes a shop's files through one; the owner's own links (the
// pictures moved to another disk) and the system's (root's) are followed.
// Every reader of a picture asks here (`keptpictures::PictureFile`), and so
// does every writer of a shop's folder.
#pragma once

#include <wx/string.h>

namespace vostrell {

// Whether the path itself is a symbolic link made by a user who is neither
// this process's user nor root. `owner` then gets that user's name (or
// number) and `target` where the link leads.
bool IsLinkOfAnotherUser(const wxString& path, wxString* owner = nullptr, wxString* target = nullptr);

// The first part of the path (a folder on the way, or the file itself; a
// relative path is taken from the working folder) that is such a link, also
// one on the way of a link of this user's; empty when there is none.
wxString LinkOfAnotherUserOnPath(const wxString& path, wxString* owner = nullptr, wxString* target = nullptr);

// The owner's explanation of a link of another user (`link`, whose `owner`,
// leading to `target`), translated.
wxString LinkOfAnotherUserText(const wxString& link, const wxString& owner, const wxString& target);

// Empty when the file may be read; else why not (the owner's explanation).
wxString WhyNotReadThroughLinks(const wxString& path);

}  // namespace vostrell

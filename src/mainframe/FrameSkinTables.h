// The main window's skin pictures as data: every picture name the frame asks
// the skin manager for, and which of them each bar, button and view takes.
// The frame is the program's only skin client, so its list is the list of
// every skin picture the program shows; each one must be in the "Default"
// skin of the data archive.
#pragma once

#include <wx/string.h>

#include <array>
#include <vector>

namespace vostrell {

// The 91 names the frame registers for, in the order it asks for them.
const std::vector<wxString>& FrameSkinImageNames();

// One entry of a tool bar built from skin pictures; id -1 is a separator,
// id -2 the place of the view switch.
struct SkinToolEntry {
    int id;
    wxString label;     // translated
    wxString picture;   // skin file name
    wxString disabled;  // skin file name; empty: the picture itself
};
const int kToolSeparator = -1;
const int kToolViewSwitch = -2;

// The main tool bar, in order (labels translated at the call).
std::vector<SkinToolEntry> MainToolBarTable();
// The search tool bar, in order.
std::vector<SkinToolEntry> SearchToolBarTable();

// The view switch's pictures: on (the pages view), off (the products view), and
// the same under the pointer.
const std::array<wxString, 4>& ViewSwitchPictures();

// The product navigation buttons' pictures: [state][button], the states
// normal, pressed, hover and disabled, the buttons first, previous, next and
// last.
const std::array<std::array<wxString, 4>, 4>& NavigationPictures();

// The product detail view's pictures: the files read, in reading order
// (the first missing one stops the creation of the view) ...
const std::vector<wxString>& ProductDetailPictureFiles();
// ... and the positions in that list of the twenty pictures the view is
// built with, in the view's order (the rubber goes twice).
const std::array<int, 20>& ProductDetailPictureOrder();

// The pictures of the product properties pages: star, more, minus, arrow up,
// arrow down, upload.
const std::array<wxString, 6>& PropertiesPanelPictures();

// The shared edit menu's pictures: cut, copy, paste, delete, select all.
const std::array<wxString, 5>& EditMenuPictures();

// How many search fields the search bar offers (GetSearchFieldName 0 to 6;
// the reference code is not among them).
const int kSearchFieldCount = 7;
// The search bar's field choice is at least this wide, wider when a
// translated field name needs it.
const int kSearchInChoiceWidth = 110;

}  // namespace vostrell

// What the tax dialogs share: the main window's skin pictures (reached
// through the dialogs' parents), the help picture of the data archive, the
// warning box and the help box of the shop settings.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxBitmapButton;
class wxSizer;
class wxWindow;

namespace vostrell {

class CCustomNumericalTextCtrl;
struct DecimalValue;

// A picture of the skin of the first window up the parent chain that has
// one (the main window); false when none has it.
bool GetTaxSkinBitmap(const wxWindow* window, const wxString& name, wxBitmap& picture);
// "StaticImages\help.png" from the data archive; false (traced by the
// caller) when it cannot be read.
bool LoadTaxHelpBitmap(wxBitmap& picture);
// The remove button of a dialog row: the skin's "Minus.png" without a
// border, or a small "-" button when the skin lacks the picture, so that
// every row can be removed.
wxWindow* MakeTaxRemoveButton(wxWindow* parent, wxWindowID id);
// The field of a rate row: right-aligned, four decimals, at most 9999.9999,
// showing `rate` (a rate of another precision, from an older file, with
// four decimals).
CCustomNumericalTextCtrl* MakeTaxRateEntry(wxWindow* parent, wxWindowID id, const DecimalValue& rate);
// Takes a removed row's windows out of the sizer and destroys them once the
// click that removed them has been handled (by the owner, which lives on).
void RemoveTaxRowWindows(wxWindow* owner, wxSizer* sizer, const std::vector<wxWindow*>& windows);
// The dialogs' heading: the bold text, a line over the rest of the row and
// the help button (`help` receives it).
wxSizer* MakeTaxHeading(wxWindow* parent, const wxString& text, wxWindowID helpId, wxBitmapButton** help);
// The warning box ("Warning", the alert picture): with `question` it offers
// Yes and No and the answer is true for Yes; otherwise it only informs.
bool ShowTaxWarning(wxWindow* parent, const wxString& message, bool question);
// The information box behind a help button of the tax dialogs.
void ShowTaxHelp(wxWindow* parent, const wxString& caption, const wxString& text, const wxPoint& linkPosition,
                 const wxSize& finalSize);
// A predefined list of locations as the owner reads it: its name (the list
// file's, "US States") in the interface's language.
wxString LocationListLabel(const wxString& listName);

}  // namespace vostrell

// A short message shown at a field, like a tool tip that comes by itself:
// why a key was refused, a text was cut or an earlier value came back ("Use
// , for decimals"). It stands inside the field's window, below, beside or
// above the field, where it covers neither the field nor the one that has
// the focus, and as little else the owner works in as it can; it moves
// away from a field the focus goes to beneath it, and goes when another
// window opens over its own or its own window is hidden. It takes no focus and no click (where it must
// lie over a field, a click there reaches that field), so typing goes on;
// it goes away after a few seconds, when the field shows another one or is
// destroyed, or when the owner types something the field takes.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

namespace vostrell {

void ShowFieldNotice(wxWindow* field, const wxString& message);
// The same for a part of a window (`area`, in its client coordinates): a
// cell of a grid, whose editor is gone once the cell is left.
void ShowFieldNotice(wxWindow* field, const wxString& message, const wxRect& area);
// Shows the last notice again when it was `field`'s: a field on a page that
// was not shown when it spoke, once its page is turned to.
void ShowFieldNoticeAgain(wxWindow* field);
// From now on a paste that the field cuts to its character limit (its
// wxEVT_TEXT_MAXLEN) is told by a notice at the field.
void NoticeCutPastes(wxWindow* field);
// `list` holds a column of rows: a note about a field in it stands next to
// its row (over a neighbour's edge if need be), never further away, where it
// would be read as another row's or a button's.
void KeepNotesAtRows(wxWindow* list);
// `form` holds rows of labelled fields, tightly packed (a label beside each
// field): a note about a field in it stands on that field's row, beside the
// field, over its own label if need be and out over the window beside the
// form where the form has no room, never over another row's label or field,
// where it would be read as that row's.
void KeepNotesOnTheirRows(wxWindow* form);
// Hides the notice when it is `field`'s (any notice for null).
void HideFieldNotice(wxWindow* field = nullptr);
// A command ends the edit of a number field that has just put back its
// earlier value: the field keeps the focus and says why, and the command waits
// (false). True when nothing was put back.
bool HoldFieldAfterPutBack(wxWindow* field, bool& putBack, const wxString& message);

// The notice on the screen now (empty when none) and its window, for tests
// and pictures.
wxString ShownFieldNotice();
wxWindow* FieldNoticeWindow();
// The last notice shown and the field it was shown at, also once it has
// gone; cleared by ForgetFieldNotices.
wxString LastFieldNotice();
const wxWindow* LastFieldNoticeField();
void ForgetFieldNotices();

}  // namespace vostrell

#include "controls/FieldNotice.h"

#include "controls/CustomToolBar.h"
#include "controls/ToolBarBook.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/eventfilter.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/popupwin.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/generic/statbmpg.h>
#include <wx/generic/stattextg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace vostrell {

namespace {

// Long enough to read a short sentence while typing goes on.
const int kShownMillis = 6000;

// How much it costs to cover a window (the field the note speaks of and
// the one the owner types in are never covered): what can be used (fields,
// buttons, lists, the pictures of the product cards) costs more than a
// caption.
enum class Cover { Work, Caption, Nothing };

Cover CoverOf(wxWindow* window) {
    if (dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxGenericStaticText*>(window) ||
        dynamic_cast<wxStaticLine*>(window))
        return Cover::Caption;
    if (dynamic_cast<wxStaticBox*>(window)) return Cover::Nothing;
    return Cover::Work;
}

// The screen rectangles of the windows shown inside `window` that a note
// could cover, with their cost: the innermost windows (a notebook or a
// panel is where they stand, a grid is its cells' and labels' windows).
// A grid's cells are drawn on one window: each cell that shows a value is a
// place of its own, so that a note keeps off the values and may lie over
// empty cells.
void CollectCells(wxGrid* grid, std::vector<std::pair<wxRect, Cover>>& places) {
    wxWindow* cells = grid->GetGridWindow();
    const wxRect visible = cells->GetScreenRect();
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        for (int col = 0; col < grid->GetNumberCols(); ++col) {
            if (grid->GetCellValue(row, col).empty()) continue;
            const wxRect cell = grid->CellToRect(row, col);
            const wxPoint at = cells->ClientToScreen(grid->CalcScrolledPosition(cell.GetTopLeft()));
            const wxRect shown = wxRect(at, cell.GetSize()).Intersect(visible);
            if (!shown.IsEmpty()) places.emplace_back(shown, Cover::Work);
        }
    }
}

void CollectShown(wxWindow* window, std::vector<std::pair<wxRect, Cover>>& places) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        if (auto* grid = dynamic_cast<wxGrid*>(window); grid && child == grid->GetGridWindow()) {
            CollectCells(grid, places);
            CollectShown(child, places);  // an open cell editor
            continue;
        }
        // A bar of tabs or tools is used whole, its empty end too: a note there
        // reads as the bar's, not as a field's.
        if (dynamic_cast<CCustomToolBar*>(child) || dynamic_cast<wxToolBarBase*>(child)) {
            places.emplace_back(child->GetScreenRect(), Cover::Work);
            continue;
        }
        bool inner = false;
        for (wxWindow* grandChild : child->GetChildren())
            if (!grandChild->IsTopLevel() && grandChild->IsShown()) inner = true;
        if (inner) {
            CollectShown(child, places);
            continue;
        }
        const Cover cover = CoverOf(child);
        if (cover != Cover::Nothing) places.emplace_back(child->GetScreenRect(), cover);
    }
}

// The headings of the boxes shown inside `window` (the strip along each
// box's top that holds its label), in screen coordinates.
void CollectHeadings(wxWindow* window, std::vector<wxRect>& headings) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        if (auto* box = dynamic_cast<wxStaticBox*>(child)) {
            int top = 0, other = 0;
            box->GetBordersForSizer(&top, &other);
            const wxRect frame = box->GetScreenRect();
            headings.emplace_back(frame.x, frame.y, frame.width, std::max(top, 1));
        }
        CollectHeadings(child, headings);
    }
}

int64_t Area(const wxRect& a, const wxRect& b) {
    const wxRect common = a.Intersect(b);
    return common.IsEmpty() ? 0 : int64_t(common.width) * common.height;
}

// True when `inner` is `outer` or lies inside it.
bool Within(const wxWindow* inner, const wxWindow* outer) {
    for (; inner; inner = inner->GetParent())
        if (inner == outer) return true;
    return false;
}

// The page of a book that holds `field` (the innermost one), or null: a note
// about a field of a page stays on that page, off the book's tabs.
wxWindow* PageOf(wxWindow* field) {
    for (wxWindow* window = field; window && !window->IsTopLevel(); window = window->GetParent()) {
        wxWindow* parent = window->GetParent();
        if (dynamic_cast<wxBookCtrlBase*>(parent) || dynamic_cast<tbToolBarBook*>(parent)) {
            if (dynamic_cast<CCustomToolBar*>(window)) return nullptr;
            return window;
        }
    }
    return nullptr;
}

// True when `field` can be seen: shown, and on the page its books show.
bool OnScreen(wxWindow* field) {
    if (!field->IsShownOnScreen()) return false;
    for (wxWindow* window = field; window && !window->IsTopLevel(); window = window->GetParent())
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(window->GetParent()); book && book->GetCurrentPage() != window)
            return false;
    return true;
}

// Visits the scrolled windows (a list of rows) around `field`, innermost
// first, each with the scroll in pixels that brings the field into sight: a
// note about a row scrolled out of sight would be pushed to the edge of the
// window, beside something else. Grids are left alone: their cells are not
// windows. The visit returns false to stop.
template <typename Visit>
void ForScrolledParents(wxWindow* field, Visit visit) {
    for (wxWindow* window = field; window && !window->IsTopLevel(); window = window->GetParent()) {
        wxWindow* parent = window->GetParent();
        auto* scrolled = dynamic_cast<wxScrollHelper*>(parent);
        if (!scrolled || dynamic_cast<wxGrid*>(parent)) continue;
        const wxRect visible(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
        const wxRect box = field->GetScreenRect();
        // In sight with room for the note above or below it, not at the very
        // edge of the list (where the toolkit puts a row it scrolls to).
        const int room = std::max(0, std::min(visible.height / 3, 3 * box.height));
        int dy = 0;
        if (box.y < visible.y + room)
            dy = box.y - visible.y - room;
        else if (box.GetBottom() > visible.GetBottom() - room)
            dy = std::max(0, std::min(box.GetBottom() - visible.GetBottom() + room, box.y - visible.y - room));
        if (!visit(parent, scrolled, dy)) return;
    }
}

// The lists of rows whose notes keep next to their rows (KeepNotesAtRows).
std::set<wxWindow*> g_rowLists;

// True when `field` stands in such a list: every place near a row covers a
// neighbour there.
bool InListOfRows(wxWindow* field) {
    for (wxWindow* window = field; window && !window->IsTopLevel(); window = window->GetParent())
        if (g_rowLists.count(window)) return true;
    return false;
}

// The forms of labelled rows whose notes keep to their own row
// (KeepNotesOnTheirRows).
std::set<wxWindow*> g_rowForms;

// The form of labelled rows that holds `field`, or null.
wxWindow* RowFormOf(wxWindow* field) {
    for (wxWindow* window = field; window && !window->IsTopLevel(); window = window->GetParent())
        if (g_rowForms.count(window)) return window;
    return nullptr;
}

// The window the focus is being given to while its note is shown (the toolkit
// may still report the one it leaves).
wxWindow* g_focusTarget = nullptr;

// Scrolls every scrolled window around `field` so that the field is in
// sight, unless the owner works in another window of that list now (the
// focus gone on to a row further down): the list stays with the owner.
void ScrollIntoSight(wxWindow* field) {
    wxWindow* focus = g_focusTarget ? g_focusTarget : wxWindow::FindFocus();
    ForScrolledParents(field, [field, focus](wxWindow* list, wxScrollHelper* scrolled, int dy) {
        if (focus && focus != field && !Within(focus, field) && Within(focus, list)) return false;
        int unitX = 0, unitY = 0;
        scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
        if (dy == 0 || unitY <= 0) return true;
        int startX = 0, startY = 0;
        scrolled->GetViewStart(&startX, &startY);
        const int units = dy < 0 ? -((-dy + unitY - 1) / unitY) : (dy + unitY - 1) / unitY;
        scrolled->Scroll(-1, std::max(0, startY + units));
        return true;
    });
}

// True when a scrolled window around `field` has scrolled it out of sight.
bool ScrolledAway(wxWindow* field) {
    bool away = false;
    ForScrolledParents(field, [&away, field](wxWindow* list, wxScrollHelper*, int) {
        const wxRect visible(list->ClientToScreen(wxPoint(0, 0)), list->GetClientSize());
        away = !visible.Intersects(field->GetScreenRect());
        return !away;
    });
    return away;
}

class NoticePopup : public wxPopupWindow {
public:
    explicit NoticePopup(wxWindow* parent)
        : wxPopupWindow(parent, wxBORDER_SIMPLE), m_timer(this), m_scrolledBack(this) {
        // Pale yellow with dark text, so that it reads as a remark about the
        // field, not as a part of the form (the desktop's tool-tip colours
        // may be light text on a dark ground that a label does not follow).
        SetBackgroundColour(wxColour(255, 250, 205));
        m_label = new wxStaticText(this, wxID_ANY, wxEmptyString);
        m_label->SetForegroundColour(wxColour(40, 40, 40));
        m_label->SetBackgroundColour(wxColour(255, 250, 205));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_label, 0, wxALL, 4);
        SetSizer(sizer);
        // Where no place is free the note lies over some field for its few
        // seconds: clicks go through it to what lies beneath, so that a
        // click on that field gives it the focus and the keys after it.
        if (GtkWidget* widget = static_cast<GtkWidget*>(GetHandle())) {
            cairo_region_t* nothing = cairo_region_create();
            gtk_widget_input_shape_combine_region(widget, nothing);
            cairo_region_destroy(nothing);
        }
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            m_scrolledBack.Stop();
            Hide();
        }, m_timer.GetId());
        // A note whose row was scrolled out of sight comes back with it while
        // its time lasts.
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!m_field || !m_timer.IsRunning() || !OnScreen(m_field)) {
                m_scrolledBack.Stop();
                return;
            }
            if (ScrolledAway(m_field)) return;
            m_scrolledBack.Stop();
            Place();
            Show();
            Raise();
        }, m_scrolledBack.GetId());
        // A note never outlives its field on the screen: a page turned (a
        // tab, a menu key that shows another page of a panel) hides the field
        // without telling it, and the note would stay where the field was,
        // beside another field of the page shown now, seeming to speak of it.
        Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
            event.Skip();
            if (!IsShown() || !m_field) return;
            if (!OnScreen(m_field)) {
                Hide();
                return;
            }
            // The list around the field scrolled (a wheel turned): the note
            // goes with its row, and away with it.
            if (FieldBox() == m_placedFor) return;
            if (ScrolledAway(m_field))
                HideWhileScrolledAway();
            else
                Place();
        });
    }

    // `area` is the part of the field's window the note speaks of, in its
    // client coordinates (a grid's cell); empty for the whole window.
    void ShowFor(wxWindow* field, const wxString& message, const wxRect& area = wxRect()) {
        m_field = field;
        m_area = area;
        m_message = message;
        Place();
        m_timer.StartOnce(kShownMillis);
        // Its row scrolled away while the owner works further on: not shown
        // beside another row, but at its own once that is scrolled back.
        if (ScrolledAway(field)) {
            HideWhileScrolledAway();
            return;
        }
        m_scrolledBack.Stop();
        Show();
        Raise();
    }

    // Puts the note where it covers neither its field nor the field that
    // has the focus, and as little else the owner works in as can be:
    // below the field, beside it or above it, always inside its window. A
    // long note is tried on one line and wrapped.
    void Place() {
        wxWindow* field = m_field;
        if (!field) return;
        if (m_area.IsEmpty()) ScrollIntoSight(field);
        wxWindow* top = wxGetTopLevelParent(field);
        const wxRect box = FieldBox();
        m_placedFor = box;
        wxRect inside = top ? top->GetClientRect() : wxRect(box);
        if (top) inside.SetPosition(top->ClientToScreen(wxPoint(0, 0)));
        // A form of labelled rows is packed: where its own row has no room
        // for the note, the note reaches out of the form's page sideways,
        // never up or down onto the book's tabs.
        wxWindow* form = m_area.IsEmpty() ? RowFormOf(field) : nullptr;
        if (wxWindow* page = PageOf(field)) {
            wxRect room(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
            if (form) room = wxRect(inside.x, room.y, inside.width, room.height);
            if (room.Intersects(inside) && room.Intersects(box)) inside = room.Intersect(inside);
        }
        std::vector<std::pair<wxRect, Cover>> places;
        if (top) CollectShown(top, places);
        // In such a form every window that stands level with no part of the
        // field is another row's label or field: a note over it is read as
        // that row's. So is a note over a box's heading, or one that reaches
        // up out of its row (a tall note, or one in the first row of a box
        // under the heading): it grows downward or sideways instead.
        std::vector<wxRect> otherRows;
        if (form) {
            std::vector<std::pair<wxRect, Cover>> inForm;
            CollectShown(form, inForm);
            int rowTop = box.y;
            for (const auto& place : inForm) {
                if (place.first.y > box.GetBottom() || place.first.GetBottom() < box.y)
                    otherRows.push_back(place.first);
                else
                    rowTop = std::min(rowTop, place.first.y);
            }
            const wxRect shown(form->ClientToScreen(wxPoint(0, 0)), form->GetClientSize());
            if (rowTop > shown.y) otherRows.emplace_back(shown.x, shown.y, shown.width, rowTop - shown.y);
            CollectHeadings(form, otherRows);
        }
        wxWindow* focus = wxWindow::FindFocus();
        std::vector<wxRect> never = {box};
        // In a grid the cell the cursor went on to is where the owner types
        // next: it is the focus there. The column headings say what a cell
        // is: a note over them hides its own cell's meaning, and one above
        // them stands over the page's heading.
        if (auto* grid = dynamic_cast<wxGrid*>(field->GetParent()); grid && !m_area.IsEmpty() &&
                                                                   field == grid->GetGridWindow()) {
            if (grid->GetGridColLabelWindow()->IsShownOnScreen())
                never.push_back(grid->GetGridColLabelWindow()->GetScreenRect());
            const int row = grid->GetGridCursorRow(), col = grid->GetGridCursorCol();
            if (row >= 0 && col >= 0 && row < grid->GetNumberRows() && col < grid->GetNumberCols()) {
                const wxRect cell = grid->CellToRect(row, col);
                never.emplace_back(field->ClientToScreen(grid->CalcScrolledPosition(cell.GetTopLeft())), cell.GetSize());
            }
        }
        // A focus on a window that holds the field (a grid whose cell is spoken of) is the field's own.
        if (focus && focus != field && !Within(field, focus) && top && Within(focus, top)) {
            // The focus may be on an inner window of a field (a combo box's entry).
            wxWindow* shown = focus;
            while (shown->GetParent() && shown->GetParent() != top && !dynamic_cast<wxControl*>(shown))
                shown = shown->GetParent();
            never.push_back(focus->GetScreenRect());
            never.push_back(shown->GetScreenRect());
        }

        int64_t best = std::numeric_limits<int64_t>::max();
        wxRect chosen;
        int chosenWrap = -1;
        const int gap = 3;
        // A grid's cells stand in rows as such a list's fields do, closer:
        // a note that leaves its cell by more than the gap drifts past the
        // column headings (over the page's heading, the headings between it
        // and its cell) or past the next row, and is read as another's.
        const bool nearOnly = !m_area.IsEmpty() || InListOfRows(field) || form;
        const int nearest = m_area.IsEmpty() ? std::max(box.height, 12) : 2 * gap + 1;
        // Narrower last: a long note in a corner of a crowded panel (a
        // quantity's put-back beside the range's end) fits there only as a
        // tall, narrow one. Not in a column of rows, where a third line
        // reaches over a second row above the field's own.
        const int widths[] = {-1, 300, 220, 160, 120};
        for (int wrap : widths) {
            if (nearOnly && wrap == 120) continue;
            const wxSize size = Measure(wrap, inside.width);
            std::vector<wxPoint> at = {
                {box.x, box.GetBottom() + 1 + gap},                            // below
                {box.GetRight() + 1 - size.x, box.GetBottom() + 1 + gap},      // below, ending with the field
                {box.GetRight() + 1 + 2 * gap, box.y},                         // beside, on the right
                {box.x, box.y - size.y - gap},                                 // above
                {box.GetRight() + 1 - size.x, box.y - size.y - gap},           // above, ending with the field
                {box.x - size.x - 2 * gap, box.y},                             // beside, on the left
                {box.GetRight() + 1 + 2 * gap, box.GetBottom() + 1 - size.y},  // beside, ending with the field
            };
            // In a form of rows the note stands level with its field, as
            // high above it as below, off both neighbours' labels.
            if (form) {
                at.emplace_back(box.x - size.x - 2 * gap, box.y + (box.height - size.y) / 2);
                at.emplace_back(box.GetRight() + 1 + 2 * gap, box.y + (box.height - size.y) / 2);
            }
            // Where none of those is free (a crowded page, a long note), the
            // nearest free place around the field.
            const int reach = 360, step = 12;
            for (int y = box.y - reach; y <= box.GetBottom() + reach; y += step)
                for (int x = box.x - reach; x <= box.GetRight() + reach; x += step) at.emplace_back(x, y);
            for (const wxPoint& point : at) {
                wxRect note(point, size);
                // Inside the window.
                if (note.GetRight() > inside.GetRight()) note.x = inside.GetRight() + 1 - note.width;
                if (note.x < inside.x) note.x = inside.x;
                if (note.GetBottom() > inside.GetBottom()) note.y = inside.GetBottom() + 1 - note.height;
                if (note.y < inside.y) note.y = inside.y;
                // A note far from its field reads as another one's: a few
                // pixels away cost little, a hundred more than a caption
                // covered by the whole note.
                const int dx = std::max({0, box.x - note.GetRight(), note.x - box.GetRight()});
                const int dy = std::max({0, box.y - note.GetBottom(), note.y - box.GetBottom()});
                const int64_t away = dx + dy;
                int64_t cost = away * 4 + away * away * 2;
                // In a column of fields (a list of rows, a grid's cells) every
                // place near the field covers a neighbour: a note that drifts further, past
                // the next row or to the buttons below the list, is read as
                // that row's or that button's. Further than the field's own
                // height costs as much as a note wholly over fields. (Elsewhere
                // the note keeps off the other fields first.)
                if (nearOnly && away > nearest) cost += int64_t(size.x) * size.y * 50;
                if (cost >= best) continue;
                for (const wxRect& forbidden : never)
                    if (note.Intersects(forbidden)) cost += int64_t(1) << 40;
                for (size_t i = 0; i < otherRows.size() && cost < best; ++i)
                    if (note.Intersects(otherRows[i])) cost += (int64_t(1) << 32) + Area(note, otherRows[i]) * 50;
                for (size_t i = 0; i < places.size() && cost < best; ++i)
                    cost += Area(note, places[i].first) * (places[i].second == Cover::Work ? 50 : 1);
                if (cost < best) {
                    best = cost;
                    chosen = note;
                    chosenWrap = wrap;
                }
            }
            if (best == 0) break;
        }
        Measure(chosenWrap, inside.width);
        SetSize(chosen);
    }

    wxString Text() const { return IsShown() ? m_message : wxString(); }
    wxWindow* Field() const { return m_field; }
    void Forget() {
        m_timer.Stop();
        m_scrolledBack.Stop();
        Hide();
        m_field = nullptr;
    }

private:
    void HideWhileScrolledAway() {
        Hide();
        if (!m_scrolledBack.IsRunning()) m_scrolledBack.Start(100);
    }

    // Where on the screen the part of the field spoken of is now.
    wxRect FieldBox() const {
        return m_area.IsEmpty() ? m_field->GetScreenRect()
                                : wxRect(m_field->ClientToScreen(m_area.GetTopLeft()), m_area.GetSize());
    }

    // Sets the message wrapped at `wrap` pixels (on one line for -1, but
    // never wider than `widest`) and gives the size the note then takes.
    wxSize Measure(int wrap, int widest) {
        m_label->SetLabel(m_message);
        const int limit = std::max(120, widest - 12);
        const int width = wrap < 0 ? limit : std::min(wrap, limit);
        if (m_label->GetBestSize().x > width) m_label->Wrap(width);
        m_label->InvalidateBestSize();
        GetSizer()->Fit(this);
        return GetSize();
    }

    wxStaticText* m_label = nullptr;
    wxWindow* m_field = nullptr;
    wxRect m_area;
    wxRect m_placedFor;  // the field's box when the note was placed
    wxString m_message;
    wxTimer m_timer;
    wxTimer m_scrolledBack;  // watches for the row of a note scrolled away
};

NoticePopup* g_popup = nullptr;
wxString g_lastText;
const wxWindow* g_lastField = nullptr;
std::set<wxWindow*> g_watchedFields;  // whose destruction takes their notice away

// Keeps the note where it is meant while it shows. The focus that goes to a
// window under it (Tab to the next field, which the note was placed over
// while the focus was still leaving its field) moves it away from there;
// another window opened over its own (a message box, a dialog) takes it
// away, as it speaks of a field that is no longer before the owner.
class NoticeWatch : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_SET_FOCUS && type != wxEVT_SHOW) return Event_Skip;
        if (!g_popup || !g_popup->IsShown()) return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!window || window == g_popup || Within(window, g_popup)) return Event_Skip;
        if (type == wxEVT_SHOW) {
            const bool shown = static_cast<wxShowEvent&>(event).IsShown();
            if (window->IsTopLevel() && shown && dynamic_cast<wxTopLevelWindow*>(window) &&
                window != g_popup->GetParent())
                g_popup->Hide();
            // A note never outlives its window: a dialog that ends is hidden,
            // not destroyed, and the note would stay over what lies beneath.
            if (!shown && window == g_popup->GetParent()) g_popup->Hide();
            return Event_Skip;
        }
        if (window->GetScreenRect().Intersects(g_popup->GetScreenRect()))
            wxTheApp->CallAfter([] {
                if (g_popup && g_popup->IsShown()) {
                    g_popup->Place();
                    g_popup->Raise();
                }
            });
        return Event_Skip;
    }
};

NoticeWatch g_watch;
bool g_watching = false;

void DestroyPopup() {
    if (!g_popup) return;
    NoticePopup* popup = g_popup;
    g_popup = nullptr;
    popup->Forget();
    popup->Destroy();
}

}  // namespace

void KeepNotesAtRows(wxWindow* list) {
    if (!list || !g_rowLists.insert(list).second) return;
    list->Bind(wxEVT_DESTROY, [list](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == list) g_rowLists.erase(list);
    });
}

void KeepNotesOnTheirRows(wxWindow* form) {
    if (!form || !g_rowForms.insert(form).second) return;
    form->Bind(wxEVT_DESTROY, [form](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == form) g_rowForms.erase(form);
    });
}

void NoticeCutPastes(wxWindow* field) {
    if (!field) return;
    field->Bind(wxEVT_TEXT_MAXLEN, [field](wxCommandEvent& event) {
        ShowFieldNotice(field, wxString::Format(_("This field takes at most %d characters: the rest of the pasted "
                                                  "text was left out."),
                                                event.GetInt()));
    });
}

void ShowFieldNotice(wxWindow* field, const wxString& message) { ShowFieldNotice(field, message, wxRect()); }

void ShowFieldNotice(wxWindow* field, const wxString& message, const wxRect& area) {
    if (!field || message.empty() || field->IsBeingDeleted()) return;
    g_lastText = message;
    g_lastField = field;
    wxWindow* top = wxGetTopLevelParent(field);
    if (!top) return;
    // One notice at a time, owned by the window of its field.
    if (g_popup && g_popup->GetParent() != top) DestroyPopup();
    if (!g_popup) {
        g_popup = new NoticePopup(top);
        g_popup->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() != g_popup) return;
            g_popup = nullptr;
            if (g_watching) wxEvtHandler::RemoveFilter(&g_watch);
            g_watching = false;
        });
        if (!g_watching) wxEvtHandler::AddFilter(&g_watch);
        g_watching = true;
    }
    if (g_watchedFields.insert(field).second) {
        // The notice goes with its field.
        field->Bind(wxEVT_DESTROY, [field](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() != field) return;
            g_watchedFields.erase(field);
            if (g_lastField == field) g_lastField = nullptr;
            if (g_popup && g_popup->Field() == field) DestroyPopup();
        });
    }
    // A field on a page that is not shown has no place to be pointed at:
    // the note waits to be shown again with its page (ShowFieldNoticeAgain).
    // Another field's note stays: a hidden field (a grid cell's editor put
    // away) must not take away what is said about its cell.
    if (!OnScreen(field)) {
        if (g_popup->Field() == field || !g_popup->IsShown()) g_popup->Forget();
        return;
    }
    g_popup->ShowFor(field, message, area);
}

void ShowFieldNoticeAgain(wxWindow* field) {
    if (field && field == g_lastField && !g_lastText.empty()) ShowFieldNotice(field, g_lastText);
}

bool HoldFieldAfterPutBack(wxWindow* field, bool& putBack, const wxString& message) {
    if (!putBack) return true;
    putBack = false;
    field->SetFocus();
    g_focusTarget = field;
    ShowFieldNotice(field, message);
    g_focusTarget = nullptr;
    return false;
}

void HideFieldNotice(wxWindow* field) {
    if (!g_popup || (field && g_popup->Field() != field)) return;
    g_popup->Hide();
}

wxString ShownFieldNotice() { return g_popup ? g_popup->Text() : wxString(); }

wxWindow* FieldNoticeWindow() { return g_popup && g_popup->IsShown() ? g_popup : nullptr; }

wxString LastFieldNotice() { return g_lastText; }

const wxWindow* LastFieldNoticeField() { return g_lastField; }

void ForgetFieldNotices() {
    g_lastText.clear();
    g_lastField = nullptr;
}

}  // namespace vostrell

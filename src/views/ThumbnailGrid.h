// The grid in which a group pane places its product thumbnails: cells of
// 139 x 182 pixels from (20, 15) of the pane's container window, filled row
// by row, as many columns as the item list's width holds. Plain arithmetic,
// shared by the category panel, the item list and their tests.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>

namespace vostrell {

namespace grid {

constexpr int kCellWidth = 139;
constexpr int kCellHeight = 182;
constexpr int kFirstCellX = 20;
constexpr int kFirstCellY = 15;
// The part of the list window's width that no column can use.
constexpr int kWidthMargin = 47;
// The container of n thumbnails is one row taller than it needs plus this
// much; a new pane's container holds exactly this (one empty row).
constexpr int kEmptyContainerHeight = 238;
// A new pane's size and its container's size.
constexpr int kPaneWidth = 725;
constexpr int kContainerWidth = 600;

// The columns that a list window of this full width holds. A window
// narrower than one column still shows one, so that no placement divides by
// zero.
int Columns(int listWidth);

// The cell of the thumbnail with this index among the shown thumbnails.
// Columns below one count as one.
wxPoint CellPosition(int index, int columns);

// The container height for shownCount thumbnails (shownCount >= 1):
// ((shownCount - 1) div columns) x 182 + 238.
int ContainerHeight(int shownCount, int columns);

}  // namespace grid

}  // namespace vostrell

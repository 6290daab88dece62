#include "views/ThumbnailGrid.h"

#include <algorithm>

namespace vostrell {
namespace grid {

int Columns(int listWidth) { return std::max(1, (listWidth - kWidthMargin) / kCellWidth); }

wxPoint CellPosition(int index, int columns) {
    columns = std::max(1, columns);
    index = std::max(0, index);
    return wxPoint(kFirstCellX + (index % columns) * kCellWidth,
                   kFirstCellY + (index / columns) * kCellHeight);
}

int ContainerHeight(int shownCount, int columns) {
    columns = std::max(1, columns);
    if (shownCount < 1) return kEmptyContainerHeight;
    return ((shownCount - 1) / columns) * kCellHeight + kEmptyContainerHeight;
}

}  // namespace grid
}  // namespace vostrell

// The display order of each group's products: positions, keyboard
// navigation and the move of a product dropped on its own group's pane.
#include "model/ProductManager.h"
#include "model/ProductNames.h"

#include "model/ProductManagerInternal.h"
#include "model/ProductUndoRecords.h"

#include <wx/intl.h>

#include <algorithm>

namespace vostrell {

namespace {

// The thumbnail grid of a group pane, in pane pixels: the first row takes the
// points above 187, every further row 182; the first column the points left
// of 147, every further column 139.
constexpr int kFirstRowHeight = 187;
constexpr int kRowHeight = 182;
constexpr int kFirstColumnWidth = 147;
constexpr int kColumnWidth = 139;

// The first shown product after the one at it, walking towards end (-1 when
// none), and whether no shown product follows that one.
template <class Iterator, class Shown>
void NextShown(Iterator it, Iterator end, Shown shown, int32_t& id, bool& edge) {
    auto next = std::find_if(std::next(it), end, shown);
    if (next == end) {
        id = -1;
        edge = true;
        return;
    }
    id = *next;
    edge = std::find_if(std::next(next), end, shown) == end;
}

}  // namespace

int32_t CProductManager::ShownPosition(int32_t categoryId, int32_t productId) const {
    int32_t position = 0;
    auto order = m_order.find(categoryId);
    if (order == m_order.end()) return 0;
    for (int32_t id : order->second) {
        if (id == productId) break;
        if (IsShown(categoryId, id)) ++position;
    }
    return position;
}

std::list<int32_t>::iterator CProductManager::TargetPlace(int32_t categoryId,
                                                          std::list<int32_t>& order,
                                                          int32_t position) {
    if (position <= 0) return order.begin();
    int32_t counted = 0;
    for (auto it = order.begin(); it != order.end(); ++it) {
        if (IsShown(categoryId, *it) && ++counted == position) return std::next(it);
    }
    // Fewer shown products than the position (a search hides some): the end.
    return order.end();
}

bool CProductManager::MovedThumbnails(int32_t categoryId, const std::list<int32_t>& order,
                                      std::list<int32_t>::const_iterator moved,
                                      std::list<int32_t>::const_iterator following,
                                      std::vector<int32_t>& ids) const {
    // Whether the product now stands before its old follower (a product
    // that was last can only have moved towards the start).
    bool towardsStart = following == order.end();
    for (auto it = moved; !towardsStart && it != order.end(); ++it)
        towardsStart = it == following;
    if (towardsStart) {
        for (auto it = moved; it != following; ++it)
            if (IsShown(categoryId, *it)) ids.push_back(*it);
    } else {
        for (auto it = following; it != order.end(); ++it) {
            if (IsShown(categoryId, *it)) ids.push_back(*it);
            if (it == moved) break;
        }
    }
    return towardsStart;
}

long CProductManager::GetProductPosition(int32_t categoryId, int32_t productId,
                                         int32_t& position) {
    PM_SCOPE(L"GetProductPosition");
    PM_REQUIRE_INIT();
    if (!HasCategory(categoryId)) PM_RETURN_BAD_PARAMS();
    const std::list<int32_t>& order = m_order[categoryId];
    if (std::find(order.begin(), order.end(), productId) == order.end()) PM_RETURN_BAD_PARAMS();
    position = ShownPosition(categoryId, productId) + 1;
    VTRACE_RETURN(0);
}

long CProductManager::GetProductGlobalPosition(int32_t productId, int32_t& position) {
    PM_SCOPE(L"GetProductGlobalPosition");
    PM_REQUIRE_INIT();
    position = 1;
    for (const auto& category : m_order) {
        for (int32_t id : category.second) {
            if (id == productId) VTRACE_RETURN(0);
            if (IsShown(category.first, id)) ++position;
        }
    }
    VTRACE_RETURN(0);
}

long CProductManager::GetNextProductId(int32_t categoryId, int32_t productId, int32_t& nextId,
                                       bool& last) {
    PM_SCOPE(L"GetNextProductId");
    PM_REQUIRE_INIT();
    if (!HasCategory(categoryId)) PM_RETURN_BAD_PARAMS();
    const std::list<int32_t>& order = m_order[categoryId];
    auto it = std::find(order.begin(), order.end(), productId);
    if (it == order.end()) PM_RETURN_BAD_PARAMS();
    auto shown = [&](int32_t id) { return IsShown(categoryId, id); };
    NextShown(it, order.end(), shown, nextId, last);
    VTRACE_RETURN(0);
}

long CProductManager::GetPrevProductId(int32_t categoryId, int32_t productId, int32_t& prevId,
                                       bool& first) {
    PM_SCOPE(L"GetPrevProductId");
    PM_REQUIRE_INIT();
    if (!HasCategory(categoryId)) PM_RETURN_BAD_PARAMS();
    const std::list<int32_t>& order = m_order[categoryId];
    auto it = std::find(order.rbegin(), order.rend(), productId);
    if (it == order.rend()) PM_RETURN_BAD_PARAMS();
    auto shown = [&](int32_t id) { return IsShown(categoryId, id); };
    // The same walk, towards the start of the order.
    NextShown(it, order.rend(), shown, prevId, first);
    VTRACE_RETURN(0);
}

long CProductManager::GetLastProductId(int32_t categoryId, int32_t& productId) {
    PM_SCOPE(L"GetLastProductId");
    PM_REQUIRE_INIT();
    if (!HasCategory(categoryId)) PM_RETURN_BAD_PARAMS();
    const std::list<int32_t>& order = m_order[categoryId];
    auto last = std::find_if(order.rbegin(), order.rend(),
                             [&](int32_t id) { return IsShown(categoryId, id); });
    if (last == order.rend()) {
        productId = -1;
        PM_RETURN_WITH(RESULT_BAD_PARAMS, wxT("The group shows no product"));
    }
    productId = *last;
    VTRACE_RETURN(0);
}

long CProductManager::GetFirstProductId(int32_t categoryId, int32_t& productId) {
    PM_SCOPE(L"GetFirstProductId");
    PM_REQUIRE_INIT();
    if (!HasCategory(categoryId)) PM_RETURN_BAD_PARAMS();
    const std::list<int32_t>& order = m_order[categoryId];
    auto first = std::find_if(order.begin(), order.end(),
                              [&](int32_t id) { return IsShown(categoryId, id); });
    if (first == order.end()) {
        productId = -1;
        PM_RETURN_WITH(RESULT_BAD_PARAMS, wxT("The group shows no product"));
    }
    productId = *first;
    VTRACE_RETURN(0);
}

long CProductManager::GetProductsOrder(ProductsOrder& order) {
    PM_SCOPE(L"GetProductsOrder");
    PM_REQUIRE_INIT();
    order = m_order;
    VTRACE_RETURN(0);
}

long CProductManager::ReArrangeProducts(const wxPoint& point, int32_t categoryId,
                                        int32_t productId, int32_t columns, int32_t& first,
                                        std::vector<int32_t>& ids) {
    PM_SCOPE(L"ReArrangeProducts");
    PM_REQUIRE_INIT();
    const ProductData* product = Find(categoryId, productId);
    // A grid without columns has no cell to drop on.
    if (!product || columns < 1) PM_RETURN_BAD_PARAMS();
    std::list<int32_t>& order = m_order[categoryId];
    auto current = std::find(order.begin(), order.end(), productId);
    if (current == order.end()) PM_RETURN_BAD_PARAMS();

    // The target position from the drop point.
    const int32_t count = static_cast<int32_t>(order.size());
    const int32_t lastRow = (count - 1) / columns;
    int32_t row = point.y - kFirstRowHeight < 0 ? 0 : (point.y - kFirstRowHeight) / kRowHeight + 1;
    int32_t target;
    if (row > lastRow) {
        target = count;
    } else {
        int32_t column =
            point.x - kFirstColumnWidth < 0 ? 0 : (point.x - kFirstColumnWidth) / kColumnWidth + 1;
        if (column >= columns) {
            ++row;
            column = 0;
        }
        target = std::min(row * columns + column, count);
    }

    const int32_t from = ShownPosition(categoryId, productId);
    auto place = TargetPlace(categoryId, order, target);
    // Dropped on itself: the product stays where it is.
    if (place == current) VTRACE_RETURN(0);

    auto following = order.erase(current);  // N1: what followed the product
    auto moved = order.insert(place, productId);

    if (place == following) {
        // Dropped right behind itself: the order is as it was.
        first = from;
        VTRACE_RETURN(0);
    }
    const bool towardsStart = MovedThumbnails(categoryId, order, moved, following, ids);
    first = towardsStart ? std::min(target, from) : from;

    const StepName title = ProductStepName(*product);
    Register(new CPMRearrangeUndoRedoInfo(productId, categoryId, from > target ? from + 1 : from,
                                          target),
             StepText("Change position of product \"") + title + StepText("\""),
             StepText("Change position of product \"") + title + StepText("\""));
    VTRACE_RETURN(0);
}

}  // namespace vostrell

// What a group pane's header and a product thumbnail report to the category
// panel that owns them. The panel implements both; a null owner is told
// nothing.
#pragma once

#include <cstdint>

namespace vostrell {

class ICategoryHeaderOwner {
public:
    virtual ~ICategoryHeaderOwner() = default;
    // A group name was committed and no unnamed group is left.
    virtual void OnLabelCommitted() = 0;
    // The group was selected through its header (a click, or the first
    // character typed into an unnamed group's name).
    virtual void OnHeaderSelect(int32_t categoryId) = 0;
};

class IProductOwner {
public:
    virtual ~IProductOwner() = default;
    // The first edit of a product that had never been edited.
    virtual void OnBlankProductFilled() = 0;
    // The product was clicked or selected; false: the thumbnail goes no
    // further (no drag, no edit).
    virtual bool OnProductSelect(int32_t productId, int32_t status) = 0;
};

}  // namespace vostrell

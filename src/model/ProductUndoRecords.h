// The product manager's undo records. Each records one product change the
// owner can undo; the undo/redo manager hands it back to
// CProductManager::UndoAction or RedoAction, which apply it through the views
// first and the product manager's restoring operations second.
#pragma once

#include "foundation/UndoRedoBase.h"
#include "model/CatalogueRecords.h"

#include <cstdint>

namespace vostrell {

// Kinds of product undo records.
enum ProductUndoKind : int32_t {
    PM_UNDO_ADD_PRODUCT = 1,     // a product was added
    PM_UNDO_DEL_PRODUCT = 2,     // a product was deleted
    PM_UNDO_SELECT = 3,          // a product was selected
    PM_UNDO_DESELECT = 4,        // the products of a group were deselected
    PM_UNDO_MAIN_HEADER = 5,     // title changed
    PM_UNDO_SECONDARY_HEADER = 6,  // short description changed
    PM_UNDO_PRICE = 7,           // price changed
    PM_UNDO_IMAGE = 8,           // the picture of a slot changed
    PM_UNDO_REARRANGE = 9        // a product moved within its group
};

// The base of the product undo records (never created itself).
class CProductManagerUndoRedoInfo : public CUndoRedoInfoBase {
public:
    int32_t kind = 0;
    int32_t productId = -1;
    int32_t categoryId = -1;

protected:
    CProductManagerUndoRedoInfo(int32_t kind_, int32_t productId_, int32_t categoryId_)
        : kind(kind_), productId(productId_), categoryId(categoryId_) {}
};

// Kind 1: the product as it was added.
class CPMAddProductUndoRedoInfo : public CProductManagerUndoRedoInfo {
public:
    CPMAddProductUndoRedoInfo(int32_t productId_, int32_t categoryId_, const ProductData& product_)
        : CProductManagerUndoRedoInfo(PM_UNDO_ADD_PRODUCT, productId_, categoryId_),
          product(product_) {}
    ProductData product;
};

// Kind 2: the product just before it was deleted, and its shown position in
// its group at that moment.
class CPMDelProductUndoRedoInfo : public CProductManagerUndoRedoInfo {
public:
    CPMDelProductUndoRedoInfo(int32_t productId_, int32_t categoryId_, const ProductData& product_,
                              int32_t position_)
        : CProductManagerUndoRedoInfo(PM_UNDO_DEL_PRODUCT, productId_, categoryId_),
          product(product_),
          position(position_) {}
    ProductData product;
    int32_t position;
};

// Kinds 3 and 4: a product selected; the products of a group deselected
// (the product id names the one that was selected there).
class CPMSelectUnselectUndoRedoInfo : public CProductManagerUndoRedoInfo {
public:
    CPMSelectUnselectUndoRedoInfo(int32_t kind_, int32_t productId_, int32_t categoryId_)
        : CProductManagerUndoRedoInfo(kind_, productId_, categoryId_) {}
};

// Kinds 5, 6 and 7: only the fields that belong to the kind are filled in
// the two records; the others keep their defaults.
class CPMModifFieldsUndoRedoInfo : public CProductManagerUndoRedoInfo {
public:
    CPMModifFieldsUndoRedoInfo(int32_t kind_, int32_t productId_, int32_t categoryId_)
        : CProductManagerUndoRedoInfo(kind_, productId_, categoryId_) {}
    ProductData newData;
    ProductData oldData;
};

// Kind 8: the slot's path and set flag and the product's changed flag,
// after and before the change.
class CPMModifImageUndoRedoInfo : public CProductManagerUndoRedoInfo {
public:
    CPMModifImageUndoRedoInfo(int32_t productId_, int32_t categoryId_, int32_t imageIndex_)
        : CProductManagerUndoRedoInfo(PM_UNDO_IMAGE, productId_, categoryId_),
          imageIndex(imageIndex_) {}
    ProductData newData;
    ProductData oldData;
    int32_t imageIndex;
};

// Kind 9: applying the to position repeats the move, applying the from
// position undoes it (both are target positions in the group's shown order).
class CPMRearrangeUndoRedoInfo : public CProductManagerUndoRedoInfo {
public:
    CPMRearrangeUndoRedoInfo(int32_t productId_, int32_t categoryId_, int32_t fromPosition_,
                             int32_t toPosition_)
        : CProductManagerUndoRedoInfo(PM_UNDO_REARRANGE, productId_, categoryId_),
          fromPosition(fromPosition_),
          toPosition(toPosition_) {}
    int32_t fromPosition;
    int32_t toPosition;
};

}  // namespace vostrell

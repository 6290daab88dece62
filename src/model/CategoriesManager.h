// The shop's product groups ("categories" in the code): one record per
// group, their display order, the selected groups, the highlighted group and
// the groups that are still unnamed. Every change the owner can undo is kept
// as a category undo record; undo and redo go through the item list first
// and this manager's restoring operations second, the way the views do.
#pragma once

#include "foundation/TipicalSingleton.h"
#include "foundation/UndoRedoBase.h"
#include "model/CatalogueRecords.h"

#include <wx/string.h>

#include <cstdint>
#include <list>
#include <limits>
#include <map>
#include <set>

namespace vostrell {

// Kinds of category undo records.
enum CategoryUndoKind : int32_t {
    CM_UNDO_ADD_CATEGORY = 1,
    CM_UNDO_DEL_CATEGORY = 2,
    CM_UNDO_SELECT = 3,
    CM_UNDO_DESELECT = 4,
    CM_UNDO_HIGHLIGHT = 5,
    CM_UNDO_DEHIGHLIGHT = 6,
    CM_UNDO_LABEL = 7,
    CM_UNDO_EXPAND = 8
};

// The base of the category undo records (never created itself).
class CCategoriesManagerUndoRedoInfo : public CUndoRedoInfoBase {
public:
    int32_t kind = 0;
    int32_t categoryId = -1;

protected:
    CCategoriesManagerUndoRedoInfo(int32_t kind_, int32_t categoryId_)
        : kind(kind_), categoryId(categoryId_) {}
};

// Kind 1: a group was added.
class CCMAddCatUndoRedoInfo : public CCategoriesManagerUndoRedoInfo {
public:
    CCMAddCatUndoRedoInfo(int32_t id, const CategoryData& category_, int32_t productCount_)
        : CCategoriesManagerUndoRedoInfo(CM_UNDO_ADD_CATEGORY, id),
          category(category_),
          productCount(productCount_) {}
    CategoryData category;
    int32_t productCount;
};

// Kind 2: a group was deleted (its record just before, how many products it
// held, and its place in the display order, so that undo puts it back there:
// a group restored last would leave the shop's menu changed).
class CCMDelCatUndoRedoInfo : public CCategoriesManagerUndoRedoInfo {
public:
    CCMDelCatUndoRedoInfo(int32_t id, const CategoryData& category_, int32_t productCount_,
                          int32_t position_ = -1)
        : CCategoriesManagerUndoRedoInfo(CM_UNDO_DEL_CATEGORY, id),
          category(category_),
          productCount(productCount_),
          position(position_) {}
    CategoryData category;
    int32_t productCount;
    int32_t position;  // -1: last
};

// Kinds 3 to 6: selected, deselected, highlighted, highlight removed.
class CCMSelectHighUndoRedoInfo : public CCategoriesManagerUndoRedoInfo {
public:
    CCMSelectHighUndoRedoInfo(int32_t kind_, int32_t id)
        : CCategoriesManagerUndoRedoInfo(kind_, id) {}
};

// Kind 7: the label changed; only label and labelIsSet of the two records
// matter.
class CCMModifLabelUndoRedoInfo : public CCategoriesManagerUndoRedoInfo {
public:
    CCMModifLabelUndoRedoInfo(int32_t id, const CategoryData& newData_,
                              const CategoryData& oldData_)
        : CCategoriesManagerUndoRedoInfo(CM_UNDO_LABEL, id), newData(newData_), oldData(oldData_) {}
    CategoryData newData;
    CategoryData oldData;
};

// Kind 8: the pane was opened or closed (the direction is not kept: undo
// and redo both flip the pane).
class CCMExpandUndoRedoInfo : public CCategoriesManagerUndoRedoInfo {
public:
    explicit CCMExpandUndoRedoInfo(int32_t id)
        : CCategoriesManagerUndoRedoInfo(CM_UNDO_EXPAND, id) {}
};

class CCategoriesManager : public CTipicalSingleton<CCategoriesManager>, public CUndoRedoBase {
public:
    ~CCategoriesManager() override;

    // Set-up.
    long Init();
    long Clear();
    bool IsInitialized() const { return m_initialized; }

    // Identifiers and names.
    long GetNextFreeId(int32_t& id);
    long SetNextFreeId(int32_t id);
    long GetNextDefaultName(wxString& name);
    long UpdateDefaultGroupName();
    long CheckLabel(int32_t id, const wxString& label, bool& free);

    // Adding and removing.
    long AddCategory(int32_t id, const wxString& label);
    long OnLoadCategory(int32_t id, const CategoryData& category);
    long DelCategory(int32_t id);
    // Restores a group at the given place of the display order (-1 or a
    // place past the end: last).
    long AddCategoryForUndo(int32_t id, const CategoryData& category, int32_t position = -1);
    long SetCategoryLabelForUndo(int32_t id, const wxString& label, bool labelIsSet);

    // Record fields.
    long SetCategoryLabel(int32_t id, const wxString& label);
    long GetLabel(int32_t id, wxString& label);
    long SetMetaKeywords(int32_t id, const wxString& text);
    long SetMetaDescription(int32_t id, const wxString& text);
    long SetExpandCollapse(int32_t id, int32_t state);
    long GetExpandCollapse(int32_t id, int32_t& state);
    long SetUpload(int32_t id, bool upload);
    long GetUpload(int32_t id, bool& upload);
    long GetCategory(int32_t id, CategoryData& category);
    long SetFlags();

    // Whole-model queries (copies).
    long GetAllCategories(std::map<int32_t, CategoryData>& categories);
    long GetNumCategories(int32_t& count);
    long GetCategoriesSelected(std::set<int32_t>& selected);
    long GetCategoriesOrder(std::list<int32_t>& order);
    long GetCategoryPosition(int32_t id, int32_t& position);

    // Order.
    long ReArrangeCategories(int32_t id, int32_t direction);

    // Selection.
    long AddSelectedCategory(int32_t id);
    long EraseSelectedCategory(int32_t id);
    long GetTheSelectedCategory(int32_t& id);

    // Highlight.
    long SetHighLightCategory(int32_t id);
    long DelHighLightCategory();
    long GetTheHighLightCategory(int32_t& id);

    // Empty (unnamed) groups.
    long AddEmptyCategory(int32_t id);
    long DelEmptyCategory(int32_t id);
    long GetEmptyCategorySize(int32_t& size);
    long IsEmptyCategory(int32_t id, bool& empty);

    // A click on a group header: everything between the two undoes as one.
    long SelectCategoryBeginActions(int32_t clickedId);
    long SelectCategoryEndActions();
    // After an older project was converted: offer a blank group when
    // products are created automatically (the setting AutogenerationEnabled,
    // read from the program's configuration or given).
    long ConvertCategoriesProject();
    long ConvertCategoriesProject(bool autogenerationEnabled);

    // Undo and redo of this manager's own records.
    long UndoAction(CUndoRedoInfoBase* record) override;
    long RedoAction(CUndoRedoInfoBase* record) override;

private:
    friend class CTipicalSingleton<CCategoriesManager>;
    CCategoriesManager() = default;

    bool Has(int32_t id) const { return m_categories.count(id) != 0; }
    // Registers a record with the two descriptions; a refused record is
    // destroyed and the caller goes on.
    void Register(CCategoriesManagerUndoRedoInfo* record, const StepName& undoDescription,
                  const StepName& redoDescription);
    long ApplyRecord(CUndoRedoInfoBase* record, bool undo);

    bool m_initialized = false;
    int32_t m_nextFreeId = 0;
    // The counter grows by one, and stays at the largest id there is.
    void CountId() {
        if (m_nextFreeId < std::numeric_limits<int32_t>::max()) ++m_nextFreeId;
    }
    wxString m_defaultName;
    std::map<int32_t, CategoryData> m_categories;
    std::set<int32_t> m_selected;
    std::set<int32_t> m_empty;
    int32_t m_highlighted = -1;
    std::list<int32_t> m_order;
};

}  // namespace vostrell

#include "model/CategoriesManager.h"

#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "model/CatalogueViews.h"
#include "model/Core.h"
#include "model/MainWindow.h"
#include "model/ProductManager.h"
#include "settings/ConfigVLO.h"

#include <wx/intl.h>

#include <algorithm>
#include <memory>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\CategoriesManager";

#define CM_SCOPE(name) VTRACE_SCOPE(kSource, L"CCategoriesManager::" name)
#define CM_REQUIRE_INIT()      \
    if (!m_initialized)        \
    VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED)

// "<piece>" + label + "\"": every literal piece, the closing quote included,
// passes through the catalogue when the step's name is shown.
StepName Quoted(const StepName& piece, const wxString& label) {
    return piece + label + StepText("\"");
}

ICategoriesCollection* Collection() {
    IMainWindow* frame = CCore::Frame();
    return frame ? frame->GetCategoriesCollection() : nullptr;
}

}  // namespace

CCategoriesManager::~CCategoriesManager() {
    if (m_initialized) {
        Clear();
        m_initialized = false;
    }
}

long CCategoriesManager::Init() {
    CM_SCOPE(L"Init");
    if (m_initialized) {
        Clear();
        m_initialized = false;
    }
    CUndoRedoBase::Init(false, nullptr, wxT("CM"));
    Clear();
    m_initialized = true;
    VTRACE_RETURN(0);
}

long CCategoriesManager::Clear() {
    CM_SCOPE(L"Clear");
    m_nextFreeId = 0;
    m_defaultName = _("New Category");
    m_categories.clear();
    m_selected.clear();
    m_empty.clear();
    m_order.clear();
    m_highlighted = -1;
    VTRACE_RETURN(0);
}

// --- Identifiers and names ---------------------------------------------------

long CCategoriesManager::GetNextFreeId(int32_t& id) {
    CM_SCOPE(L"GetNextFreeId");
    CM_REQUIRE_INIT();
    id = m_nextFreeId;
    // The counter only grows; once it has reached a group's id (the largest
    // there is, read from a file) the lowest id no group has is taken.
    if (id < 0 || Has(id)) {
        id = 0;
        while (Has(id) && id < std::numeric_limits<int32_t>::max()) ++id;
    }
    VTRACE_RETURN(0);
}

long CCategoriesManager::SetNextFreeId(int32_t id) {
    CM_SCOPE(L"SetNextFreeId");
    CM_REQUIRE_INIT();
    m_nextFreeId = id;
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetNextDefaultName(wxString& name) {
    CM_SCOPE(L"GetNextDefaultName");
    CM_REQUIRE_INIT();
    if (m_nextFreeId == 0)
        name = wxString::Format(_("%s"), _("New Category"));
    else
        name = wxString::Format(_("%s %d"), _("New Category"), m_nextFreeId);
    VTRACE_RETURN(0);
}

long CCategoriesManager::UpdateDefaultGroupName() {
    CM_SCOPE(L"UpdateDefaultGroupName");
    CM_REQUIRE_INIT();
    VTRACE_RETURN(0);
}

long CCategoriesManager::CheckLabel(int32_t id, const wxString& label, bool& free) {
    CM_SCOPE(L"CheckLabel");
    CM_REQUIRE_INIT();
    free = true;
    for (const auto& entry : m_categories) {
        if (entry.first != id && entry.second.labelIsSet && entry.second.label == label) {
            free = false;
            break;
        }
    }
    VTRACE_RETURN(0);
}

// --- Undo registration ---------------------------------------------------------

void CCategoriesManager::Register(CCategoriesManagerUndoRedoInfo* record,
                                  const StepName& undoDescription,
                                  const StepName& redoDescription) {
    // Refused while recording is off (an undo being applied, a project being
    // loaded): the record is then still ours and is dropped.
    if (RegisterActionRelative(this, record, undoDescription, redoDescription) < 0) delete record;
}

// --- Adding and removing -------------------------------------------------------

long CCategoriesManager::AddCategory(int32_t id, const wxString& label) {
    CM_SCOPE(L"AddCategory");
    CM_REQUIRE_INIT();
    if (Has(id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesManager::AddCategory -> Bad Params"));

    CategoryData category;
    category.expandCollapse = CATEGORY_EXPANDED;
    category.label = label;
    category.labelIsSet = true;
    category.selected = false;
    category.highlighted = false;
    category.upload = true;
    m_categories[id] = category;
    m_order.push_back(id);
    const int32_t previousFreeId = m_nextFreeId;
    CountId();

    CProductManager* products = CProductManager::GetInstance();
    if (!products || products->AddCategory(id) < 0) {
        // Without its product structures the group would be a trap for every
        // later product operation: take it out again.
        m_categories.erase(id);
        auto it = std::find(m_order.begin(), m_order.end(), id);
        if (it != m_order.end()) m_order.erase(it);
        m_nextFreeId = previousFreeId;
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Fail CProductManager::AddCategory"));
    }

    Register(new CCMAddCatUndoRedoInfo(id, category, 0), Quoted(StepText("Delete group \""), label),
             Quoted(StepText("Add group \""), label));
    VTRACE_RETURN(0);
}

long CCategoriesManager::OnLoadCategory(int32_t id, const CategoryData& category) {
    CM_SCOPE(L"OnLoadCategory");
    CM_REQUIRE_INIT();
    if (Has(id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    m_categories[id] = category;
    m_order.push_back(id);
    CountId();
    if (!category.labelIsSet) AddEmptyCategory(id);
    CProductManager* products = CProductManager::GetInstance();
    long result = products ? products->AddCategory(id) : long(RESULT_FAILED);
    VTRACE_RETURN(result);
}

long CCategoriesManager::DelCategory(int32_t id) {
    CM_SCOPE(L"DelCategory");
    CM_REQUIRE_INIT();
    if (!Has(id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesManager::DelCategory -> Bad Params"));

    const CategoryData category = m_categories[id];
    const int32_t position =
        int32_t(std::distance(m_order.begin(), std::find(m_order.begin(), m_order.end(), id)));
    CProductManager* products = CProductManager::GetInstance();
    int32_t count = 0;
    if (products) products->GetNumProducts(id, count);

    // The products' deletions and the group's deletion undo as one step.
    BeginGroupActions(Quoted(StepText("Add group \""), category.label),
                      Quoted(StepText("Erase group \""), category.label));
    if (products) products->DelCategory(id);
    Register(new CCMDelCatUndoRedoInfo(id, category, count, position),
             Quoted(StepText("Add group \""), category.label),
             Quoted(StepText("Delete group \""), category.label));
    EndGroupActions();

    m_categories.erase(id);
    auto it = std::find(m_order.begin(), m_order.end(), id);
    if (it != m_order.end()) m_order.erase(it);
    m_selected.erase(id);
    if (m_empty.count(id)) DelEmptyCategory(id);
    if (m_highlighted == id) m_highlighted = -1;
    VTRACE_RETURN(0);
}

long CCategoriesManager::AddCategoryForUndo(int32_t id, const CategoryData& category,
                                            int32_t position) {
    CM_SCOPE(L"AddCategoryForUndo");
    CM_REQUIRE_INIT();
    if (Has(id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    m_categories[id] = category;
    if (position >= 0 && size_t(position) < m_order.size())
        m_order.insert(std::next(m_order.begin(), position), id);
    else
        m_order.push_back(id);
    if (!category.labelIsSet) AddEmptyCategory(id);
    if (category.selected) AddSelectedCategory(id);
    if (category.highlighted) SetHighLightCategory(id);
    CProductManager* products = CProductManager::GetInstance();
    if (!products || products->AddCategory(id) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Fail CProductManager::AddCategory"));
    VTRACE_RETURN(0);
}

long CCategoriesManager::SetCategoryLabelForUndo(int32_t id, const wxString& label,
                                                 bool labelIsSet) {
    CM_SCOPE(L"SetCategoryLabelForUndo");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    it->second.label = label;
    it->second.labelIsSet = labelIsSet;
    VTRACE_RETURN(0);
}

// --- Record fields -------------------------------------------------------------

long CCategoriesManager::SetCategoryLabel(int32_t id, const wxString& label) {
    CM_SCOPE(L"SetCategoryLabel");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    CategoryData& category = it->second;
    if (category.label == label) VTRACE_RETURN(0);

    CategoryData newData;
    newData.label = label;
    newData.labelIsSet = true;
    CategoryData oldData;
    oldData.label = category.label;
    oldData.labelIsSet = category.labelIsSet;
    Register(new CCMModifLabelUndoRedoInfo(id, newData, oldData),
             StepText("Change label group \"") + label + StepText("\" to \"") + category.label + StepText("\""),
             StepText("Change label group \"") + category.label + StepText("\" to \"") + label + StepText("\""));

    category.label = label;
    category.labelIsSet = true;
    if (label == m_defaultName) UpdateDefaultGroupName();
    // Naming an empty group makes it an ordinary one.
    if (m_empty.count(id)) DelEmptyCategory(id);
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetLabel(int32_t id, wxString& label) {
    CM_SCOPE(L"GetLabel");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    label = it->second.label;
    VTRACE_RETURN(0);
}

long CCategoriesManager::SetMetaKeywords(int32_t id, const wxString& text) {
    CM_SCOPE(L"SetMetaKeywords");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params. Couldn't find the ID for the category"));
    it->second.metaKeywords = text;
    VTRACE_RETURN(0);
}

long CCategoriesManager::SetMetaDescription(int32_t id, const wxString& text) {
    CM_SCOPE(L"SetMetaDescription");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("Bad Params. Couldn't find the ID for the category"));
    it->second.metaDescription = text;
    VTRACE_RETURN(0);
}

long CCategoriesManager::SetExpandCollapse(int32_t id, int32_t state) {
    CM_SCOPE(L"SetExpandCollapse");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    const wxString& label = it->second.label;
    if (state == CATEGORY_COLLAPSED)
        Register(new CCMExpandUndoRedoInfo(id), Quoted(StepText("Expand group \""), label),
                 Quoted(StepText("Collapse group \""), label));
    else
        Register(new CCMExpandUndoRedoInfo(id), Quoted(StepText("Collapse group \""), label),
                 Quoted(StepText("Expand group \""), label));
    it->second.expandCollapse = state;
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetExpandCollapse(int32_t id, int32_t& state) {
    CM_SCOPE(L"GetExpandCollapse");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesManager::GetExpandCollapse -> Bad Params"));
    state = it->second.expandCollapse;
    VTRACE_RETURN(0);
}

long CCategoriesManager::SetUpload(int32_t id, bool upload) {
    CM_SCOPE(L"SetUpload");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end()) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    it->second.upload = upload;
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetUpload(int32_t id, bool& upload) {
    CM_SCOPE(L"GetUpload");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesManager::GetUpload -> Bad Params"));
    upload = it->second.upload;
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetCategory(int32_t id, CategoryData& category) {
    CM_SCOPE(L"GetCategory");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesManager::GetCategory -> Bad Params"));
    category = it->second;
    VTRACE_RETURN(0);
}

long CCategoriesManager::SetFlags() {
    CM_SCOPE(L"SetFlags");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(0);
    if (it == m_categories.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesManager::SetFlags -> Bad Params"));
    if (!it->second.labelIsSet) m_empty.erase(0);
    it->second.expandCollapse = CATEGORY_EXPANDED;
    it->second.labelIsSet = true;
    it->second.selected = false;
    VTRACE_RETURN(0);
}

// --- Whole-model queries -------------------------------------------------------

long CCategoriesManager::GetAllCategories(std::map<int32_t, CategoryData>& categories) {
    CM_SCOPE(L"GetAllCategories");
    CM_REQUIRE_INIT();
    categories = m_categories;
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetNumCategories(int32_t& count) {
    CM_SCOPE(L"GetNumCategories");
    CM_REQUIRE_INIT();
    count = int32_t(m_categories.size());
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetCategoriesSelected(std::set<int32_t>& selected) {
    CM_SCOPE(L"GetCategoriesSelected");
    CM_REQUIRE_INIT();
    selected = m_selected;
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetCategoriesOrder(std::list<int32_t>& order) {
    CM_SCOPE(L"GetCategoriesOrder");
    CM_REQUIRE_INIT();
    order = m_order;
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetCategoryPosition(int32_t id, int32_t& position) {
    CM_SCOPE(L"GetCategoryPosition");
    CM_REQUIRE_INIT();
    auto it = std::find(m_order.begin(), m_order.end(), id);
    if (!Has(id) || it == m_order.end())
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesManager::GetCategoryPosition -> Bad Params"));
    position = int32_t(std::distance(m_order.begin(), it));
    VTRACE_RETURN(0);
}

// --- Order -----------------------------------------------------------------------

long CCategoriesManager::ReArrangeCategories(int32_t id, int32_t direction) {
    CM_SCOPE(L"ReArrangeCategories");
    CM_REQUIRE_INIT();
    if (!Has(id))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesManager::ReArrangeCategories -> Bad Params"));
    auto it = std::find(m_order.begin(), m_order.end(), id);
    if (it == m_order.end()) VTRACE_RETURN(0);
    if (direction == 1) {
        auto next = std::next(it);
        // The last group has nowhere to go.
        if (next != m_order.end()) std::iter_swap(it, next);
    } else if (direction == 0) {
        if (it != m_order.begin()) std::iter_swap(it, std::prev(it));
    }
    VTRACE_RETURN(0);
}

// --- Selection -------------------------------------------------------------------

long CCategoriesManager::AddSelectedCategory(int32_t id) {
    CM_SCOPE(L"AddSelectedCategory");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end() || m_selected.count(id))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesManager::AddSelectedCategory -> Bad Params"));
    Register(new CCMSelectHighUndoRedoInfo(CM_UNDO_SELECT, id),
             Quoted(StepText("Deselect group \""), it->second.label),
             Quoted(StepText("Select group \""), it->second.label));
    m_selected.insert(id);
    it->second.selected = true;
    VTRACE_RETURN(0);
}

long CCategoriesManager::EraseSelectedCategory(int32_t id) {
    CM_SCOPE(L"EraseSelectedCategory");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it == m_categories.end() || !m_selected.count(id))
        VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, wxT("CCategoriesManager::EraseSelectedCategory -> Bad Params"));
    Register(new CCMSelectHighUndoRedoInfo(CM_UNDO_DESELECT, id),
             Quoted(StepText("Select group \""), it->second.label),
             Quoted(StepText("Deselect group \""), it->second.label));
    m_selected.erase(id);
    it->second.selected = false;
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetTheSelectedCategory(int32_t& id) {
    CM_SCOPE(L"GetTheSelectedCategory");
    CM_REQUIRE_INIT();
    if (m_selected.size() != 1)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("There is not a only selected category"));
    id = *m_selected.begin();
    VTRACE_RETURN(0);
}

// --- Highlight -------------------------------------------------------------------

long CCategoriesManager::SetHighLightCategory(int32_t id) {
    CM_SCOPE(L"SetHighLightCategory");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(id);
    if (it != m_categories.end())
        Register(new CCMSelectHighUndoRedoInfo(CM_UNDO_HIGHLIGHT, id),
                 Quoted(StepText("DeHighLight group \""), it->second.label),
                 Quoted(StepText("HighLight group \""), it->second.label));
    m_highlighted = id;
    VTRACE_RETURN(0);
}

long CCategoriesManager::DelHighLightCategory() {
    CM_SCOPE(L"DelHighLightCategory");
    CM_REQUIRE_INIT();
    auto it = m_categories.find(m_highlighted);
    if (it != m_categories.end())
        Register(new CCMSelectHighUndoRedoInfo(CM_UNDO_DEHIGHLIGHT, m_highlighted),
                 Quoted(StepText("HighLight group \""), it->second.label),
                 Quoted(StepText("DeHighLight group \""), it->second.label));
    m_highlighted = -1;
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetTheHighLightCategory(int32_t& id) {
    CM_SCOPE(L"GetTheHighLightCategory");
    CM_REQUIRE_INIT();
    if (m_highlighted == -1)
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("CCategoriesManager::GetTheHighLightCategory -> There are not highlighted products"));
    id = m_highlighted;
    VTRACE_RETURN(0);
}

// --- Empty groups ----------------------------------------------------------------

long CCategoriesManager::AddEmptyCategory(int32_t id) {
    CM_SCOPE(L"AddEmptyCategory");
    CM_REQUIRE_INIT();
    m_empty.insert(id);
    VTRACE_RETURN(0);
}

long CCategoriesManager::DelEmptyCategory(int32_t id) {
    CM_SCOPE(L"DelEmptyCategory");
    CM_REQUIRE_INIT();
    if (!m_empty.count(id)) VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS);
    m_empty.erase(id);
    // A shop keeps at most one empty group; another one left over is reported.
    if (!m_empty.empty()) VTRACE_RETURN(RESULT_FAILED);
    VTRACE_RETURN(0);
}

long CCategoriesManager::GetEmptyCategorySize(int32_t& size) {
    CM_SCOPE(L"GetEmptyCategorySize");
    CM_REQUIRE_INIT();
    size = int32_t(m_empty.size());
    VTRACE_RETURN(0);
}

long CCategoriesManager::IsEmptyCategory(int32_t id, bool& empty) {
    CM_SCOPE(L"IsEmptyCategory");
    CM_REQUIRE_INIT();
    empty = m_empty.count(id) != 0;
    VTRACE_RETURN(0);
}

// --- Grouped click and conversion --------------------------------------------------

long CCategoriesManager::SelectCategoryBeginActions(int32_t clickedId) {
    CM_SCOPE(L"SelectCategoryBeginActions");
    CM_REQUIRE_INIT();
    wxString clickedLabel;
    auto clicked = m_categories.find(clickedId);
    if (clicked != m_categories.end()) clickedLabel = clicked->second.label;

    StepName undoDescription;
    int32_t productCategory = -1, productId = -1;
    CProductManager* products = CProductManager::GetInstance();
    if (m_selected.size() == 1) {
        undoDescription = Quoted(StepText("Select group \""), m_categories[*m_selected.begin()].label);
    } else if (products && products->GetTheSelectedProduct(productCategory, productId) >= 0) {
        undoDescription = StepText("Select product ") + wxString::Format(wxT("%d"), productId);
    } else {
        undoDescription = Quoted(StepText("Deselect group \""), clickedLabel);
    }
    BeginGroupActions(undoDescription, Quoted(StepText("Select group \""), clickedLabel));
    VTRACE_RETURN(0);
}

long CCategoriesManager::SelectCategoryEndActions() {
    CM_SCOPE(L"SelectCategoryEndActions");
    CM_REQUIRE_INIT();
    EndGroupActions();
    VTRACE_RETURN(0);
}

long CCategoriesManager::ConvertCategoriesProject() {
    ConfigVLO* config = ConfigVLO::GetInstance();
    return ConvertCategoriesProject(config && config->IsAutogenerationEnabled());
}

long CCategoriesManager::ConvertCategoriesProject(bool autogenerationEnabled) {
    CM_SCOPE(L"ConvertCategoriesProject");
    CM_REQUIRE_INIT();
    if (autogenerationEnabled && m_empty.empty()) {
        if (IMainWindow* frame = CCore::Frame()) frame->AddDefaultCategory();
    }
    VTRACE_RETURN(0);
}

// --- Undo and redo -----------------------------------------------------------------

long CCategoriesManager::UndoAction(CUndoRedoInfoBase* record) {
    CM_SCOPE(L"UndoAction");
    CM_REQUIRE_INIT();
    VTRACE_RETURN(ApplyRecord(record, true));
}

long CCategoriesManager::RedoAction(CUndoRedoInfoBase* record) {
    CM_SCOPE(L"RedoAction");
    CM_REQUIRE_INIT();
    VTRACE_RETURN(ApplyRecord(record, false));
}

long CCategoriesManager::ApplyRecord(CUndoRedoInfoBase* base, bool undo) {
    auto* record = dynamic_cast<CCategoriesManagerUndoRedoInfo*>(base);
    if (!record) return 0;
    // Nothing that applying calls may be recorded; the recording state found
    // is put back afterwards (a load that switched it off keeps it off).
    CUndoRedoRecordingPause pause;
    ICategoriesCollection* views = Collection();
    const int32_t id = record->categoryId;

    auto removeCategory = [&] {
        if (views)
            views->DelCategory(id);
        else
            DelCategory(id);
    };
    auto restoreCategory = [&](const CategoryData& category, int32_t count, int32_t position) {
        if (views) views->OnLoadCategory(id, category, count);
        AddCategoryForUndo(id, category, position);
        int32_t placed = 0;
        if (views && GetCategoryPosition(id, placed) >= 0) views->PlaceCategory(id, placed);
    };
    auto select = [&](bool on) {
        if (on) {
            if (views) views->SelectCategory(id);
            AddSelectedCategory(id);
        } else {
            if (views) views->UnSelectCategory(id);
            EraseSelectedCategory(id);
        }
    };
    // The pane and the manager's highlight move together, so that what the
    // owner sees highlighted is what paste and delete act on.
    auto highlight = [&](bool on) {
        if (views) views->HighLightCat(id, on);
        if (on)
            m_highlighted = id;
        else if (m_highlighted == id)
            m_highlighted = -1;
    };
    auto setLabel = [&](const CategoryData& from) {
        SetCategoryLabelForUndo(id, from.label, from.labelIsSet);
        if (views) views->ChangeLabelCategory(id, from.label);
    };

    switch (record->kind) {
        case CM_UNDO_ADD_CATEGORY: {
            auto* add = static_cast<CCMAddCatUndoRedoInfo*>(record);
            if (undo)
                removeCategory();
            else
                restoreCategory(add->category, add->productCount, -1);
            break;
        }
        case CM_UNDO_DEL_CATEGORY: {
            auto* del = static_cast<CCMDelCatUndoRedoInfo*>(record);
            if (undo)
                restoreCategory(del->category, del->productCount, del->position);
            else
                removeCategory();
            break;
        }
        case CM_UNDO_SELECT:
            select(!undo);
            break;
        case CM_UNDO_DESELECT:
            select(undo);
            break;
        case CM_UNDO_HIGHLIGHT:
            highlight(!undo);
            break;
        case CM_UNDO_DEHIGHLIGHT:
            highlight(undo);
            break;
        case CM_UNDO_LABEL: {
            auto* label = static_cast<CCMModifLabelUndoRedoInfo*>(record);
            setLabel(undo ? label->oldData : label->newData);
            break;
        }
        case CM_UNDO_EXPAND:
            if (views) {
                views->CollapseCategory(id);
            } else {
                auto it = m_categories.find(id);
                if (it != m_categories.end())
                    SetExpandCollapse(id, it->second.expandCollapse == CATEGORY_EXPANDED
                                              ? CATEGORY_COLLAPSED
                                              : CATEGORY_EXPANDED);
            }
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace vostrell

// Undo and redo of the product manager's own records. Recording is paused
// while a record is applied, so that nothing the application calls is
// recorded, and left as it was found afterwards.
#include "model/ProductManager.h"

#include "foundation/UndoRedoManager.h"
#include "model/ProductManagerInternal.h"
#include "model/ProductUndoRecords.h"

namespace vostrell {

long CProductManager::UndoAction(CUndoRedoInfoBase* record) {
    PM_SCOPE(L"UndoAction");
    PM_REQUIRE_INIT_PLAIN();
    CUndoRedoRecordingPause pause;
    ApplyRecord(record, true);
    VTRACE_RETURN(0);
}

long CProductManager::RedoAction(CUndoRedoInfoBase* record) {
    PM_SCOPE(L"RedoAction");
    PM_REQUIRE_INIT_PLAIN();
    CUndoRedoRecordingPause pause;
    ApplyRecord(record, false);
    VTRACE_RETURN(0);
}

long CProductManager::ApplyRecord(CUndoRedoInfoBase* record, bool undo) {
    // The application of each kind (through the views first and the
    // restoring operations second) is not part of this manager yet; a record
    // of an unknown kind applies nothing.
    (void)record;
    (void)undo;
    return 0;
}

}  // namespace vostrell

// Helpers shared by the product manager's source files: tracing, the way to
// the properties panel, the price after discount, the flags and the owner's
// questions.
#pragma once

#include "foundation/Trace.h"
#include "model/Core.h"
#include "model/ProductManager.h"

namespace vostrell {

constexpr const wchar_t* kProductManagerSource = L".\\Sources\\Core\\ProductManager";

// Height of the program's warning dialogs; their width is the default.
constexpr int kProductWarningHeight = 500;

// Refreshes the properties panel for the current selection.
inline long RefreshProductProperties() {
    CCore* core = CCore::GetInstance();
    return core ? core->SetProductProperties() : RESULT_FAILED;
}

// The stored price after discount, from the product's price and discount.
inline void RecomputeYourPrice(ProductData& product) {
    product.yourPrice = PriceAfterDiscount(product.price, product.discount, product.applyAsPercent);
}

// Sets or clears one of the product's ProductFlag bits.
inline void SetProductFlag(ProductData& product, uint16_t flag, bool on) {
    if (on)
        product.flags |= flag;
    else
        product.flags &= static_cast<uint16_t>(~flag);
}

// Who answers the owner's questions; null when nobody does.
inline IOwnerQuestions* ProductOwnerQuestions() {
    CCore* core = CCore::GetInstance();
    return core ? core->GetOwnerQuestions() : nullptr;
}

}  // namespace vostrell

// Entry and exit records under "CProductManager::<name>".
#define PM_SCOPE(name) VTRACE_SCOPE(::vostrell::kProductManagerSource, L"CProductManager::" name)
// Failures logged after the operation's own trace name and " -> ".
#define PM_RETURN_WITH(code, text) \
    VTRACE_RETURN_MSG((code), wxString(vtrace_.Name()) + wxT(" -> ") + (text))
#define PM_REQUIRE_INIT() \
    if (!m_initialized) PM_RETURN_WITH(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED)
#define PM_RETURN_BAD_PARAMS() PM_RETURN_WITH(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS)
// The same failures logged with the plain texts.
#define PM_REQUIRE_INIT_PLAIN() \
    if (!m_initialized) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED)
#define PM_RETURN_BAD_PARAMS_PLAIN() VTRACE_RETURN_MSG(RESULT_BAD_PARAMS, VOSTRELL_MSG_BAD_PARAMS)

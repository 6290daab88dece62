#include "mainframe/PublishChecks.h"

#include "mainframe/FrameMenus.h"

namespace vostrell {

namespace {
// A question names at most this many products.
const size_t kListedProducts = 10;
}  // namespace

PaymentState CheckPaymentState(const PaymentProviders& p) {
    const bool incomplete =
        (p.payPalEnabled && (p.payPalEmail.empty() || p.payPalCredentials.empty() || p.payPalPassword.empty())) ||
        (p.payPalWpsEnabled && p.payPalWpsAccount.empty()) ||
        (p.googleEnabled && (p.googleId.empty() || p.googleKey.empty())) ||
        (p.authorizeEnabled && (p.authorizeUserName.empty() || p.authorizeKey.empty()));
    if (incomplete) return PaymentState::Incomplete;
    if (!p.payPalEnabled && !p.payPalWpsEnabled && !p.googleEnabled && !p.authorizeEnabled)
        return PaymentState::NoneEnabled;
    return PaymentState::Complete;
}

wxString ListedProductsMessage(const wxString& head, const wxArrayString& names, const wxString& tail) {
    wxString message = head;
    for (size_t i = 0; i < names.size() && i < kListedProducts; ++i) message += names[i] + wxT("\n");
    if (names.size() > kListedProducts) message += wxT("...\n");
    return message + tail;
}

PreviewRequest PreviewRequestFor(int id) {
    PreviewRequest request;
    if (id >= ID_MENU_PREVIEW_SHOP_BROWSER_FIRST && id < ID_MENU_PREVIEW_SHOP_BROWSER_FIRST + kMaxPreviewBrowsers) {
        request.browserIndex = id - ID_MENU_PREVIEW_SHOP_BROWSER_FIRST;
    } else if (id >= ID_MENU_PREVIEW_PRODUCT_BROWSER_FIRST &&
               id < ID_MENU_PREVIEW_PRODUCT_BROWSER_FIRST + kMaxPreviewBrowsers) {
        request.browserIndex = id - ID_MENU_PREVIEW_PRODUCT_BROWSER_FIRST;
        request.selectedProduct = true;
    } else if (id == ID_MENU_PREVIEW_PRODUCT_DEFAULT) {
        request.selectedProduct = true;
    }
    return request;
}

}  // namespace vostrell

// What the publish, preview and export commands decide before the generator
// runs, as plain functions: whether the payment providers are complete, the
// lists of products a question names, and what a preview command asks for.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

namespace vostrell {

// The payment settings the publication looks at.
struct PaymentProviders {
    bool payPalEnabled = false;
    wxString payPalEmail, payPalPassword, payPalCredentials;
    bool payPalWpsEnabled = false;
    wxString payPalWpsAccount;
    bool googleEnabled = false;
    wxString googleId, googleKey;
    bool authorizeEnabled = false;
    wxString authorizeUserName, authorizeKey;
};

enum class PaymentState {
    Complete,
    Incomplete,   // an enabled provider lacks a field it needs
    NoneEnabled,  // the shop takes no payment at all
};

PaymentState CheckPaymentState(const PaymentProviders& providers);

// head, then the first ten names each on a line of its own, "...\n" when
// there are more, then tail.
wxString ListedProductsMessage(const wxString& head, const wxArrayString& names, const wxString& tail);

// What a preview command asks for: which browser (-1: the desktop's
// default) and whether only the selected product's page.
struct PreviewRequest {
    int browserIndex = -1;
    bool selectedProduct = false;
};

// From the id of the menu item or tool that started the preview.
PreviewRequest PreviewRequestFor(int commandId);

}  // namespace vostrell

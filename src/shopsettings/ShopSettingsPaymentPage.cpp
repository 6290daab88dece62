#include "shopsettings/ShopSettingsPaymentPage.h"

#include "model/StoreData.h"
#include "shopsettings/ShopSettingsIds.h"

#include <wx/intl.h>

namespace vostrell {

CShopSettingsPaymentPage::CShopSettingsPaymentPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_PAYMENT_PAGE) {}

wxString CShopSettingsPaymentPage::GetPageLabel() const { return _("Payment"); }

bool CShopSettingsPaymentPage::FillPage(const StoreData&, wxString&) { return true; }

bool CShopSettingsPaymentPage::SavePage(StoreData&, wxString&) { return true; }

}  // namespace vostrell

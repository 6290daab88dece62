#include "shopsettings/ShopSettingsShippingPage.h"

#include "model/StoreData.h"
#include "shopsettings/ShopSettingsIds.h"

#include <wx/intl.h>

namespace vostrell {

CShopSettingsShippingPage::CShopSettingsShippingPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_SHIPPING_PAGE, wxSize(600, -1)) {}

wxString CShopSettingsShippingPage::GetPageLabel() const { return _("Shipping"); }

bool CShopSettingsShippingPage::FillPage(const StoreData&, wxString&) { return true; }

bool CShopSettingsShippingPage::SavePage(StoreData&, wxString&) { return true; }

}  // namespace vostrell

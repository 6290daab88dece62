#include "shopsettings/ShopSettingsYourShopPage.h"

#include "model/StoreData.h"
#include "shopsettings/ShopSettingsIds.h"

#include <wx/intl.h>

namespace vostrell {

CShopSettingsYourShopPage::CShopSettingsYourShopPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_YOURSHOP_PAGE, wxSize(600, -1)) {}

wxString CShopSettingsYourShopPage::GetPageLabel() const { return _("Your Shop"); }

bool CShopSettingsYourShopPage::FillPage(const StoreData&, wxString&) { return true; }

bool CShopSettingsYourShopPage::SavePage(StoreData&, wxString&) { return true; }

}  // namespace vostrell

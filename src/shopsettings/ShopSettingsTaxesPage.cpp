#include "shopsettings/ShopSettingsTaxesPage.h"

#include "model/StoreData.h"
#include "shopsettings/ShopSettingsIds.h"

#include <wx/intl.h>

namespace vostrell {

CShopSettingsTaxesPage::CShopSettingsTaxesPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_TAXES_PAGE) {}

wxString CShopSettingsTaxesPage::GetPageLabel() const { return _("Taxes"); }

bool CShopSettingsTaxesPage::FillPage(const StoreData&, wxString&) { return true; }

bool CShopSettingsTaxesPage::SavePage(StoreData&, wxString&) { return true; }

}  // namespace vostrell

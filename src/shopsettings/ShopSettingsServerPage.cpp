#include "shopsettings/ShopSettingsServerPage.h"

#include "model/StoreData.h"
#include "shopsettings/ShopSettingsIds.h"

#include <wx/intl.h>

namespace vostrell {

CShopSettingsServerPage::CShopSettingsServerPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_SERVER_PAGE) {}

wxString CShopSettingsServerPage::GetPageLabel() const { return _("Server"); }

bool CShopSettingsServerPage::FillPage(const StoreData&, wxString&) { return true; }

bool CShopSettingsServerPage::SavePage(StoreData&, wxString&) { return true; }

}  // namespace vostrell

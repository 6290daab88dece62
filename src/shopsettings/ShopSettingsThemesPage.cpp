#include "shopsettings/ShopSettingsThemesPage.h"

#include "model/StoreData.h"
#include "shopsettings/ShopSettingsIds.h"

#include <wx/intl.h>

namespace vostrell {

CShopSettingsThemesPage::CShopSettingsThemesPage(CShopSettings* dialog, wxWindow* parent)
    : CShopSettingsPage(dialog, parent, ID_SHOPSETTINGS_THEMES_PAGE, wxSize(600, -1)) {}

wxString CShopSettingsThemesPage::GetPageLabel() const { return _("Themes"); }

bool CShopSettingsThemesPage::FillPage(const StoreData&, wxString&) { return true; }

bool CShopSettingsThemesPage::SavePage(StoreData&, wxString&) { return true; }

}  // namespace vostrell

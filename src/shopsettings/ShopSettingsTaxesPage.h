// The Taxes page of the shop settings: tax rates by location and tax category. The page stands empty for now.
#pragma once

#include "shopsettings/ShopSettingsPage.h"

namespace vostrell {

class CShopSettingsTaxesPage : public CShopSettingsPage {
public:
    CShopSettingsTaxesPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Taxes.png"); }
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
};

}  // namespace vostrell

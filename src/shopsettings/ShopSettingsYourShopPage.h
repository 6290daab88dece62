// The Your Shop page of the shop settings: name, logo, weight unit, cart navigation, currency, what the shop's home and categories pages show, the homepage and the footer.
#pragma once

#include "shopsettings/ShopSettingsPage.h"

namespace vostrell {

class CShopSettingsYourShopPage : public CShopSettingsPage {
public:
    CShopSettingsYourShopPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Settings.png"); }
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
};

}  // namespace vostrell

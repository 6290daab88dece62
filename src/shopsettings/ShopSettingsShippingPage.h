// The Shipping page of the shop settings: the default shipping and handling charges and three further shipping options.
#pragma once

#include "shopsettings/ShopSettingsPage.h"

namespace vostrell {

class CShopSettingsShippingPage : public CShopSettingsPage {
public:
    CShopSettingsShippingPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Shipping.png"); }
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
};

}  // namespace vostrell

// The Payment page of the shop settings: the payment services' accounts and switches. The page stands empty for now.
#pragma once

#include "shopsettings/ShopSettingsPage.h"

namespace vostrell {

class CShopSettingsPaymentPage : public CShopSettingsPage {
public:
    CShopSettingsPaymentPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Payment.png"); }
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
};

}  // namespace vostrell

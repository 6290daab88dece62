// The Server page of the shop settings: the server the shop is published to. The page stands empty for now.
#pragma once

#include "shopsettings/ShopSettingsPage.h"

namespace vostrell {

class CShopSettingsServerPage : public CShopSettingsPage {
public:
    CShopSettingsServerPage(CShopSettings* dialog, wxWindow* parent);

    wxString GetPageLabel() const override;
    wxString GetPictureName() const override { return wxT("Server.png"); }
    bool FillPage(const StoreData& store, wxString& error) override;
    bool SavePage(StoreData& store, wxString& error) override;
};

}  // namespace vostrell

// The commands that turn the project into a shop: Publish, the previews,
// the export of the server files into a folder and the workbook export,
// with the checks that run before the generator.
#include "mainframe/Interfaz.h"

#include "dialogs/FileChooser.h"
#include "dialogs/SilencedNotices.h"
#include "foundation/TextHelpers.h"
#include "generator/WebManager.h"
#include "generator/XSLTTransform.h"
#include "mainframe/FrameMenus.h"
#include "mainframe/PublishChecks.h"
#include "model/CategoriesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "project/StyleManager.h"
#include "settings/ConfigVLO.h"

#include <wx/filename.h>
#include <wx/weakref.h>

namespace vostrell {

namespace {

StoreData CurrentShop() {
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    return store;
}

PaymentProviders ReadPaymentProviders() {
    ConfigVLO* config = ConfigVLO::GetInstance();
    PaymentProviders p;
    int currency = 0, server = 0;
    wxString remotePath;
    bool giroPay = false, authorizeTest = false;
    config->LoadPayPalSettings(p.payPalEmail, p.payPalPassword, p.payPalCredentials, p.payPalEnabled, currency, server,
                               remotePath, giroPay);
    config->GetPayPalWPSSettings(p.payPalWpsAccount, p.payPalWpsEnabled);
    config->GetGoogleCheckoutSettings(p.googleId, p.googleKey, p.googleEnabled);
    config->GetAuthorizeNetSettings(p.authorizeUserName, p.authorizeKey, authorizeTest, p.authorizeEnabled);
    return p;
}

bool IsStyleInstalled(const wxString& name) {
    if (name.empty()) return false;
    StyleManager* styles = StyleManager::GetInstance();
    if (!styles) return false;
    // A theme installed since the last look counts.
    styles->RefreshStyles();
    StyleInfo style;
    return styles->GetStyle(name, style, false) >= 0;
}

wxString TransformError() {
    CXSLTTransform* transform = CXSLTTransform::GetInstance();
    return transform ? transform->GetLastError() : wxString();
}

// Why a preview or a publication could not make the shop. A fault of the
// owner's own (a product picture that cannot be read) is the owner's to
// mend, not the support's: it stands alone after the first line.
wxString GenerationFailed(const wxString& firstLine, const wxString& support) {
    const wxString& own = WebManager::GetInstance()->GetGenerationFailure();
    if (!own.empty()) return firstLine + wxT("\n") + own;
    return support + TransformError();
}

}  // namespace

// ---- The checks -------------------------------------------------------------

bool CInterfaz::CheckPaymentProviders() {
    switch (CheckPaymentState(ReadPaymentProviders())) {
        case PaymentState::Incomplete:
            return ShowMessageBox(wxT("Alert.png"), _("Warning"),
                                  _("Some information regarding your payment provider might be missing, are you "
                                    "sure you want to upload your shop?"),
                                  kBoxOkCancel) != wxCANCEL;
        case PaymentState::NoneEnabled:
            return ShowMessageBox(
                       wxT("Alert.png"), _("Warning"),
                       _("You don't have a payment provider activated. Are you sure you want to upload your shop?"),
                       kBoxOkCancel) != wxCANCEL;
        case PaymentState::Complete:
            break;
    }
    return true;
}

bool CInterfaz::CheckShopStyle() {
    if (IsStyleInstalled(CurrentShop().style)) return true;
    // A theme the shop names but the program no longer has would be
    // replaced by another one without a word: the owner is told which.
    const wxString missing = CurrentShop().style;
    if (!missing.empty())
        ShowMessageBox(wxT("Alert.png"), _("Warning"),
                       wxString::Format(_("The theme \"%s\" of your shop is not installed.\nPlease choose another "
                                          "theme for your shop."),
                                        missing),
                       kBoxOk);
    // Without a theme there are no pages to make: the owner learns why the
    // Themes page opens before it does.
    else
        ShowMessageBox(wxT("Alert.png"), _("Warning"), wxT("\n") + _("Please choose a theme for your shop first."),
                       kBoxOk);
    wxCommandEvent event(wxEVT_MENU, 0);
    OnStyleChooser(event);
    return IsStyleInstalled(CurrentShop().style);
}

void CInterfaz::TellMissingTheme() {
    const wxString style = CurrentShop().style;
    if (style.empty() || IsStyleInstalled(style)) return;
    // The shop keeps the theme's name; without a word the owner would meet
    // it only when a preview or publication stops.
    ShowMessageBox(wxT("Alert.png"), _("Warning"),
                   wxString::Format(_("The theme \"%s\" of your shop is not installed.\nYour shop keeps it until you "
                                      "choose another theme under Web Shop > Themes."),
                                    style),
                   kBoxOk);
}

bool CInterfaz::CheckShopServer() {
    ConfigVLO* config = ConfigVLO::GetInstance();
    while (!config->GetPayPalFavServer()) {
        if (ShowMessageBox(wxT("Alert.png"), _("Warning"), _("You must define a server for the shop."),
                           kBoxOkCancel) == wxCANCEL)
            return false;
        wxCommandEvent event(wxEVT_MENU, 0);
        OnServerChooser(event);
    }
    return true;
}

namespace {

// Whether the shop's only product lacks its title or its price (blank or
// partly filled in).
bool OnlyProductUnfinished() {
    CProductManager* products = CProductManager::GetInstance();
    ProductsOrder order;
    products->GetProductsOrder(order);
    for (const auto& group : order)
        for (int32_t id : group.second) {
            ProductData product;
            if (products->GetProduct(group.first, id, product) < 0) continue;
            const int32_t status = product.status == PRODUCT_STATUS_ACTIVE ? product.previousStatus : product.status;
            return status == PRODUCT_STATUS_SEMIPOPULATED || status == PRODUCT_STATUS_EMPTY;
        }
    return false;
}

}  // namespace

bool CInterfaz::CheckUnfinishedProducts() {
    CProductManager* products = CProductManager::GetInstance();
    wxArrayString names;
    products->GetSemiPopulatedNames(names);
    int32_t total = 0;
    products->GetTotalNumProducts(total);
    if (total == 1) {
        // A shop's only product is made even when it is not filled in (the
        // pages need one): the owner is asked before it shows without a
        // title or a price.
        if (!OnlyProductUnfinished()) return true;
        return ShowMessageBox(wxT("Alert.png"), _("Warning"),
                              _("Your shop's only product is not fully defined yet: it needs a title and a "
                                "price.\nDo you wish to continue anyway?"),
                              kBoxOkCancel) != wxCANCEL;
    }
    if (names.empty()) return true;
    const wxString message = ListedProductsMessage(
        _("The following products will not be generated:\n"), names,
        _("\nPlease check that the name and price are established.\nDo you wish to continue without these products?"));
    return ShowMessageBox(wxT("Alert.png"), _("Warning"), message, kBoxOkCancel) != wxCANCEL;
}

bool CInterfaz::CheckProductsWithoutPrice() {
    wxArrayString names;
    CProductManager::GetInstance()->GetZeroPricesNames(names);
    if (names.empty()) return true;
    const wxString message = ListedProductsMessage(_("The following products have no price:\n"), names,
                                                   _("\nThese products couldn't be sold.\nDo you wish to continue?"));
    return ShowMessageBox(wxT("Alert.png"), _("Warning"), message, kBoxYesNo) != wxNO;
}

bool CInterfaz::CheckNegativePrices() {
    wxArrayString names;
    CProductManager::GetInstance()->GetNegativePriceNames(names);
    if (names.empty()) return true;
    ShowMessageBox(wxT("Alert.png"), _("Warning"),
                   ListedProductsMessage(_("The following products have a discount larger than their price:\n"), names,
                                         _("\nThey would be sold at a negative price. Please correct their price or "
                                           "discount first.")),
                   kBoxOk);
    return false;
}

// ---- Publish -----------------------------------------------------------------

void CInterfaz::OnPublish(wxCommandEvent&) {
    CommitFocusedEdit();
    if (!CheckNegativePrices() || !CheckPaymentProviders() || !CheckShopStyle() || !CheckShopServer() ||
        !CheckUnfinishedProducts() || !CheckProductsWithoutPrice())
        return;
    if (ConfigVLO::GetInstance()->GetShowPublishWarnings()) {
        PublishWarning notice(this, _("Publish Warning"), wxSize(400, 300));
        if (notice.ShowModal() != wxID_OK) return;
    }
    if (!SaveCurrentProject()) {
        ShowMessageBox(wxT("Alert.png"), _("Warning"), wxT("\n") + _("You need to save your shop in order to publish it."),
                       kBoxOk);
        return;
    }
    // The publication goes on in the transfer engine's events; only a shop
    // that could not be generated ends here.
    if (WebManager::GetInstance()->PublishShop() != 0)
        ShowMessageBox(wxT("Cross.png"), _("Warning"),
                       GenerationFailed(_("Couldn't publish the shop."),
                                        _("Couldn't publish the shop.\nPlease contact our support.\n")),
                       kBoxOk);
}

// ---- Preview --------------------------------------------------------------------

void CInterfaz::OnPreview(wxCommandEvent& event) {
    CommitFocusedEdit();
    if (!CheckNegativePrices() || !CheckShopStyle() || !CheckUnfinishedProducts()) return;
    if (ConfigVLO::GetInstance()->GetShowPreviewWarnings()) {
        PreviewWarningDlg notice(this, _("Preview Warning"), wxSize(400, 300));
        if (notice.ShowModal() != wxID_OK) return;
    }
    int32_t categories = 0, products = 0;
    CCategoriesManager::GetInstance()->GetNumCategories(categories);
    CProductManager::GetInstance()->GetTotalNumProductsForUpload(products);
    ShowProgress(_("Generating Shop..."), _("Preview"), categories + 2 * products, -1, false);

    const PreviewRequest request = PreviewRequestFor(event.GetId());
    int32_t categoryId = -1, productId = -1;
    if (request.selectedProduct &&
        CProductManager::GetInstance()->GetTheSelectedProduct(categoryId, productId) < 0) {
        categoryId = -1;
        productId = -1;
    }
    // The desktop's opener may give up only after a while; the found
    // browsers are tried then, and the owner hears when none opened it.
    const wxWeakRef<CInterfaz> frame(this);
    const auto shownNowhereLater = [frame](const wxString& failure) {
        if (frame) frame->ShowMessageBox(wxT("Cross.png"), _("Warning"), failure, kBoxOk);
    };
    const long result =
        WebManager::GetInstance()->PreviewShop(categoryId, productId, request.browserIndex, shownNowhereLater);
    StartCloseProgressTimer();
    if (result != 0)
        ShowMessageBox(wxT("Cross.png"), _("Warning"),
                       GenerationFailed(_("Couldn't preview the shop."),
                                        _("Couldn't preview the shop.\nPlease contact our support.") + wxT("\n")),
                       kBoxOk);
    else if (!WebManager::GetInstance()->GetBrowserFailure().empty())
        ShowMessageBox(wxT("Cross.png"), _("Warning"), WebManager::GetInstance()->GetBrowserFailure(), kBoxOk);
}

// ---- Exports -----------------------------------------------------------------------

void CInterfaz::OnExportPHP(wxCommandEvent&) {
    CommitFocusedEdit();
    if (!CheckNegativePrices() || !CheckShopStyle() || !CheckUnfinishedProducts()) return;
    const wxString folder =
        FileChooser().ChooseFolder(this, _("Select a directory where you would like to export your shop files."),
                                   wxString());
    if (folder.empty()) return;
    int32_t products = 0;
    CProductManager::GetInstance()->GetTotalNumProducts(products);
    ShowProgress(_("Generating Shop..."), _("Exporting Shop"), products, -1, false);
    WebManager* web = WebManager::GetInstance();
    const long result = web->ExportShop(false, folder);
    StartCloseProgressTimer();
    if (result != 0) {
        // The generator knows why an export failed (a folder that cannot be
        // written to); the transformer only why a page failed.
        const wxString why = web->GetExportFailure().empty() ? TransformError() : web->GetExportFailure();
        ShowMessageBox(wxT("Alert.png"), _("Warning"), _("Couldn't export the shop.\n") + why,
                       kBoxOk);
        return;
    }
    // The export goes into a folder of its own inside the one chosen, under
    // a name that may carry a number: the owner is told which.
    ShowMessageBox(wxT("Info.png"), _("Attention"), _("The shop has been exported to:\n") + web->GetLastSite(), kBoxOk);
}

void CInterfaz::OnExportToXLS(wxCommandEvent&) {
    CommitFocusedEdit();
    if (!CheckNegativePrices()) return;
    // The workbook goes beside the shop as saved: a save that was cancelled
    // or failed (told already) exports nothing, and an opened copy's folder,
    // which goes once the copy is saved, never takes it.
    if (!SaveCurrentProject()) return;
    const StoreData store = CurrentShop();
    if (ProjectManager::GetInstance()->IsOpenShopACopy()) return;
    const wxString name = ShopFileName(store.name) + wxT(".xls");
    wxString path;
    if (!store.projectPath.empty()) {
        // Beside the project it describes.
        path = wxFileName(wxFileName(store.projectPath).GetPath(), name).GetFullPath();
    } else {
        // A shop never saved has no folder of its own: the owner says where.
        path = FileChooser().ChooseFileToSave(this, _("Export to XLS"), ConfigVLO::GetInstance()->GetFolderForProjects(),
                                              name, wxT("*.xls"));
        if (path.empty()) return;
        if (!path.Lower().EndsWith(wxT(".xls"))) path += wxT(".xls");
    }
    if (ProjectManager::GetInstance()->ExportToXLS(path) == 0)
        ShowMessageBox(wxT("Info.png"), _("Attention"), _("The shop has been exported to:\n") + path, kBoxOk);
    else
        ShowMessageBox(wxT("Alert.png"), _("Warning"), _("Couldn't export the shop to:\n") + path, kBoxOk);
}

}  // namespace vostrell

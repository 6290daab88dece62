// "shop.xml": the shop-wide settings for the stylesheets, and the logo.
#include "foundation/ArchiveHelpers.h"
#include "foundation/ImageHelpers.h"
#include "foundation/KryptoXml.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/ResultCodes.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "generator/GeneratorText.h"
#include "generator/WebManager.h"
#include "model/LanguageManager.h"
#include "project/ProjectXml.h"
#include "project/StyleManager.h"
#include "settings/ConfigVLO.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cstring>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\WebManagerShop";

using projectxml::ChildWriter;

const wxString kFlagOn = wxT("1");

// The site's icon: the logo fitted into a transparent 32 x 32 square, as
// PNG. A logo with a mask keeps its see-through parts.
bool SaveFavicon(const wxImage& logo, const wxString& path) {
    constexpr int kSide = 32;
    wxImage picture = logo.Copy();
    if (picture.HasMask()) picture.InitAlpha();
    const wxSize fitted = FittedSize(picture.GetSize(), kSide, kSide);
    if (fitted != picture.GetSize()) picture = picture.Scale(fitted.GetWidth(), fitted.GetHeight(), wxIMAGE_QUALITY_HIGH);
    if (!picture.HasAlpha()) picture.InitAlpha();
    wxImage icon(kSide, kSide);
    icon.InitAlpha();
    memset(icon.GetAlpha(), 0, size_t(kSide) * kSide);
    icon.Paste(picture, (kSide - fitted.GetWidth()) / 2, (kSide - fitted.GetHeight()) / 2, wxIMAGE_ALPHA_BLEND_COMPOSE);
    wxLogNull quiet;  // the caller goes on without an icon
    return icon.SaveFile(path, wxBITMAP_TYPE_PNG);
}

struct PaymentSettings {
    wxString payPalEmail, payPalPassword, payPalCredentials;
    bool payPalEnabled = false, giroPay = false;
    wxString googleId, googleKey;
    bool googleEnabled = false;
    wxString authorizeUser, authorizeKey;
    bool authorizeTest = false, authorizeEnabled = false;
    wxString wpsAccount;
    bool wpsEnabled = false;
};

PaymentSettings ReadPaymentSettings() {
    PaymentSettings s;
    ConfigVLO* config = ConfigVLO::GetInstance();
    int currency = 0, favouriteServer = -1;
    wxString remotePath;
    // A group that cannot be read leaves its texts empty and its flags off.
    config->LoadPayPalSettings(s.payPalEmail, s.payPalPassword, s.payPalCredentials, s.payPalEnabled,
                               currency, favouriteServer, remotePath, s.giroPay);
    config->GetGoogleCheckoutSettings(s.googleId, s.googleKey, s.googleEnabled);
    config->GetAuthorizeNetSettings(s.authorizeUser, s.authorizeKey, s.authorizeTest, s.authorizeEnabled);
    config->GetPayPalWPSSettings(s.wpsAccount, s.wpsEnabled);
    for (wxString* text : {&s.payPalEmail, &s.payPalPassword, &s.payPalCredentials, &s.googleId,
                           &s.googleKey, &s.authorizeUser, &s.authorizeKey, &s.wpsAccount})
        text->Trim(true).Trim(false);
    return s;
}

// A tax name as an attribute value: only characters XML allows, no quotes.
wxString TaxName(const wxString& name) {
    wxString text = FilterXmlChars(name);
    text.Replace(wxT("\""), wxEmptyString);
    return text;
}

void WriteRate(ChildWriter& parent, const DecimalValue& rate) {
    parent.Value(wxT("value"), DecimalValueToRawString(rate));
    parent.Value(wxT("digits"), IntToString(rate.digits));
}

wxBitmapType PictureTypeOf(const wxString& entry) {
    const wxString extension = wxFileName(entry).GetExt().Lower();
    if (extension == wxT("png")) return wxBITMAP_TYPE_PNG;
    if (extension == wxT("gif")) return wxBITMAP_TYPE_GIF;
    return wxBITMAP_TYPE_JPEG;
}

}  // namespace

long WebManager::SaveShopFile(const wxString& tempXMLPath, const wxString& imagesPath,
                              const wxString& basePath, bool html) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveShopFile");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::SaveShopFile -> The Object is not initialized"));

    const PaymentSettings pay = ReadPaymentSettings();

    // The images folder as the site's pages name it: "tbdata/images/".
    wxFileName relative(imagesPath + wxT("/dummyForRelative.jpg"));
    relative.MakeRelativeTo(basePath);
    wxString relativeImages = relative.GetPath(wxPATH_GET_SEPARATOR, wxPATH_UNIX);

    wxString language;
    CLanguageManager::GetInstance()->GetCurrentLanguage(language);
    const wxString languageCode =
        language == wxT("German") ? wxT("de") : language == wxT("Spanish") ? wxT("es") : wxT("en");
    const wxString copyright = wxT("Copyright &#169; ") + IntToString(Now().GetYear()) + wxT(" ") +
                               EscapedText(shop.name);

    // The logo, before anything is written: a template logo that cannot be
    // had ends the document.
    StyleInfo style;
    StyleManager::GetInstance()->GetStyle(shop.style, style, false);
    const wxSize logoSize(style.logoWidth, style.logoHeight);
    wxString logoPath;
    wxImage logo;  // as written
    wxString logoSource;
    if (shop.logo.IsOk()) {
        logo = shop.logo.Copy();
        logoSource = shop.logoFile;
    } else if (shop.logoFile.empty() && !style.logoImage.empty()) {
        wxString stylesFolder;
        if (StyleManager::GetInstance()->GetStylesPathForLang(stylesFolder) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't get the path for the styles"));
        const wxString archive = stylesFolder + wxT("/") +
                                 (style.archiveFile.empty() ? style.archiveName : style.archiveFile);
        if (!LoadBitmapFromZip(archive, style.logoImage, PictureTypeOf(style.logoImage), logo) || !logo.IsOk())
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't get the styler logo"));
        logoSource = style.logoImage;
    }
    wxString faviconPath;
    if (logo.IsOk()) {
        // A logo that browsers show badly (BMP, TIFF) is written as PNG.
        if (!IsWebPictureExtension(wxFileName(logoSource).GetExt())) logoSource = wxT("logo.png");
        wxString name = wxT("logo");
        if (SaveImageFile(logoSize, name, logo, logoSource, imagesPath + wxT("/"), false))
            logoPath = relativeImages + name;
        else
            logo = wxImage();
        // The browser's tab shows the logo too; without an icon of its own
        // every page would ask the server for one that is not there.
        if (logo.IsOk() && SaveFavicon(logo, imagesPath + wxT("/favicon.png")))
            faviconPath = relativeImages + wxT("favicon.png");
    }

    KryptoXmlDoc document;
    KryptoXmlNode* root = projectxml::StartProjectDocument(document);
    KryptoXmlNode* shopNode = projectxml::NewElement(wxT("shop"));
    ChildWriter s(shopNode);

    // The document carries no time: generating an unchanged shop again must
    // give the same files, or every publication would upload everything.
    s.Value(wxT("timestamp"), wxEmptyString);
    s.Value(wxT("vloversion"), GetVersionString(true));
    s.Value(wxT("name"), EscapedText(shop.name));
    // The static pages show prices as the program's window does ("12,50 €");
    // the live shop hands its amounts to the payment providers, which take
    // the code ("EUR"), and shows that.
    s.Value(wxT("currency"), html ? GetCurrencySymbol(shop.currency) : GetCurrencyCode(shop.currency));
    s.Value(wxT("lang"), languageCode);
    if (shop.navigateStayOnPage) s.Value(wxT("navigate_stayonpage"), kFlagOn);

    {
        ChildWriter p(s.Element(wxT("paypal")));
        p.Value(wxT("paypaluser"), pay.payPalEmail);
        p.Value(wxT("paypalpassword"), pay.payPalPassword);
        p.Value(wxT("paypalcredentials"), pay.payPalCredentials);
        if (pay.payPalEnabled && !pay.payPalEmail.empty() && !pay.payPalPassword.empty() &&
            !pay.payPalCredentials.empty())
            p.Value(wxT("enable"), kFlagOn);
        if (pay.giroPay) p.Value(wxT("giropay"), kFlagOn);
    }
    {
        ChildWriter p(s.Element(wxT("paypalwps")));
        p.Value(wxT("account"), pay.wpsAccount);
        if (pay.wpsEnabled && !pay.wpsAccount.empty()) p.Value(wxT("enable"), kFlagOn);
    }
    {
        ChildWriter p(s.Element(wxT("google")));
        p.Value(wxT("googleid"), pay.googleId);
        p.Value(wxT("googlekey"), pay.googleKey);
        if (pay.googleEnabled && !pay.googleId.empty() && !pay.googleKey.empty())
            p.Value(wxT("enable"), kFlagOn);
    }
    {
        ChildWriter p(s.Element(wxT("authorize")));
        p.Value(wxT("authorizeuser"), pay.authorizeUser);
        p.Value(wxT("authorizekey"), pay.authorizeKey);
        if (pay.authorizeTest) p.Value(wxT("authorizetest"), kFlagOn);
        if (pay.authorizeEnabled && !pay.authorizeUser.empty() && !pay.authorizeKey.empty())
            p.Value(wxT("enable"), kFlagOn);
    }

    {
        KryptoXmlNode* taxesNode = s.Element(wxT("taxes"));
        // The location the cart starts with, named as its element names it.
        const wxString cartLocation = shop.CartLocation();
        if (!cartLocation.empty()) taxesNode->AddAttribute(wxT("default"), TaxName(cartLocation));
        ChildWriter taxes(taxesNode);
        for (const wxString& location : shop.locations) {
            const auto found = shop.taxes.find(location);
            if (found == shop.taxes.end()) {
                VTRACE_WRITE(TS_MESSAGE, wxT("Couldn't find this location in data grid") + location);
                continue;
            }
            KryptoXmlNode* locationNode = taxes.Element(wxT("location"));
            locationNode->AddAttribute(wxT("name"), TaxName(found->first));
            ChildWriter l(locationNode);
            for (const auto& category : found->second) {
                KryptoXmlNode* categoryNode = l.Element(wxT("category"));
                categoryNode->AddAttribute(wxT("name"), TaxName(category.first));
                ChildWriter c(categoryNode);
                WriteRate(c, category.second);
            }
            DecimalValue shippingRate;
            shippingRate.digits = 4;  // a location without a shipping rate has the default 0
            const auto shipping = shop.shippingTaxes.find(location);
            if (shipping != shop.shippingTaxes.end()) shippingRate = shipping->second;
            ChildWriter sh(l.Element(wxT("shipping")));
            WriteRate(sh, shippingRate);
        }
    }

    {
        ChildWriter h(s.Element(wxT("header")));
        if (!logoPath.empty()) {
            wxXmlNode* element = h.Value(wxT("logo"), logoPath);
            element->AddAttribute(wxT("width"), IntToString(logo.GetWidth()));
            element->AddAttribute(wxT("height"), IntToString(logo.GetHeight()));
        }
        if (!faviconPath.empty()) h.Value(wxT("favicon"), faviconPath);
        h.Value(wxT("keywords"), EscapedText(shop.keywords));
        h.Value(wxT("description"), EscapedText(shop.description));
    }
    if (shop.shopPageOption != 2) s.Value(wxT("showhomeproducts"), kFlagOn);
    if (shop.shopPageOption == 1) s.Value(wxT("showstarredgroups"), kFlagOn);
    if (shop.categoryPageOption == 0) s.Value(wxT("categorypage5items"), kFlagOn);
    if (shop.categoryPageOption == 1) s.Value(wxT("categorypagefeatured"), kFlagOn);
    if (shop.categoryPageOption != 2) s.Value(wxT("showcategoryproducts"), kFlagOn);
    if (shop.homePageOption == 0) s.Value(wxT("homepagenone"), kFlagOn);
    if (shop.homePageOption == 1) s.Value(wxT("home_usepage"), kFlagOn);
    if (shop.homePageOption == 2) s.Value(wxT("home_uselink"), kFlagOn);
    if (shop.website != wxT("http://")) s.CData(wxT("website"), StoredText(shop.website));
    if (shop.staticPagesHome) s.Value(wxT("staticpageshome"), kFlagOn);
    {
        ChildWriter t(s.Element(wxT("texts")));
        if (!shop.headerText.empty()) t.Value(wxT("headertext"), EscapedText(shop.headerText));
    }
    s.CData(wxT("footer"), FilterXmlChars(shop.footer));

    {
        ChildWriter e(s.Element(wxT("extrashippings")));
        // A static site with forced shipping offers only the extra methods.
        if (!(html && shop.forceShipping)) {
            ChildWriter row(e.Element(wxT("extrashipping")));
            row.Value(wxT("description"), EscapedText(shop.defaultShippingName));
            row.Value(wxT("amount"), FormatAmount(shop.defaultShipAmount));
            row.Value(wxT("type"), wxT("-1"));
            if (!shop.forceShipping) row.Value(wxT("show"), wxT("0"));
        }
        for (const ExtraShipping& extra : shop.extraShippings) {
            if (extra.description.empty()) continue;
            ChildWriter row(e.Element(wxT("extrashipping")));
            row.Value(wxT("description"), EscapedText(extra.description));
            row.Value(wxT("amount"), FormatAmount(extra.amount));
            row.Value(wxT("type"), IntToString(extra.type));
            row.Value(wxT("show"), kFlagOn);
        }
        if (shop.forceShipping) e.Value(wxT("forceshipping"), kFlagOn);
    }
    {
        ChildWriter h(s.Element(wxT("hostingprovider")));
        h.Value(wxT("name"), StoredText(shop.hostingProvider));
    }
    {
        ChildWriter c(s.Element(wxT("creditcards")));
        for (const auto& card : shop.creditCards) {
            if (card.second.accepted) c.Value(wxT("card"), StoredText(card.second.image));
        }
    }
    s.Value(wxT("copyright"), copyright);
    SaveProjectServerType(shopNode);
    SaveProjectHrefs(shopNode);
    root->AddChild(shopNode);

    if (!document.Save(tempXMLPath + wxT("/shop.xml"), 1))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("WebManager::SaveShopFile() --> Failed when saving the document docProject.Save() "));
    VTRACE_RETURN(0);
}

long WebManager::SaveProjectServerType(KryptoXmlNode* parent) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveProjectServerType");
    if (!initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    KryptoXmlNode* server = projectxml::NewElement(wxT("server"));
    ChildWriter(server).Value(wxT("filetype"), StoredText(shop.outputMode));
    parent->AddChild(server);
    VTRACE_RETURN(0);
}

long WebManager::SaveProjectHrefs(KryptoXmlNode* parent) {
    VTRACE_SCOPE(kSource, L"WebManager::SaveProjectHrefs");
    if (!initialised) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, VOSTRELL_MSG_NOT_INITIALIZED);
    KryptoXmlNode* hrefs = projectxml::NewElement(wxT("hrefs"));
    ChildWriter h(hrefs);
    h.Value(wxT("home"), wxT("index"));
    h.Value(wxT("cart"), wxT("cart"));
    parent->AddChild(hrefs);
    VTRACE_RETURN(0);
}

}  // namespace vostrell

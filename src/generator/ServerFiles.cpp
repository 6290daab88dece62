// The PHP shop of a publication or a PHP export: the engine's files from the
// data archive, the payment add-ons, and the data and page files made from
// the documents.
//
// The engine (Root/*.php, php/) reads "data/data.php" (the catalogue, made
// from "products.xml" by DataGen/phpBase.xslt) and the page includes (each a
// template stylesheet carried into PHP by TemplateGen/phpReader.xslt), and
// renders the pages at run time, so the live shop and the preview share one
// set of template stylesheets.
#include "foundation/ArchiveHelpers.h"
#include "foundation/FileCopy.h"
#include "foundation/ResultCodes.h"
#include "foundation/TextHelpers.h"
#include "foundation/Trace.h"
#include "generator/HtmlPages.h"
#include "generator/ServerFiles.h"
#include "generator/WebManager.h"
#include "model/LanguageManager.h"
#include "model/PagesManager.h"
#include "project/StyleManager.h"
#include "settings/ConfigVLO.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <string>
#include <vector>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\WebManagerServer";
const wchar_t* const kServerFiles = L"WebManager::GenerateServerFiles";

// The revision of the engine the generated files belong to.
const int kEngineRevision = 2357;


// Creates a folder when it is missing; the caller goes on when it cannot
// (the writes into it report the failure).
void EnsureFolder(const wxString& folder) {
    if (!wxFileName::DirExists(folder)) wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
}

// The folder of the page includes: "data", or its "de" or "es" for a German
// or Spanish shop.
wxString LanguageDataFolder(const wxString& dataRootPath) {
    wxString language;
    if (CLanguageManager* languages = CLanguageManager::GetInstance()) languages->GetCurrentLanguage(language);
    const wxString data = dataRootPath + wxT("/data");
    if (language == wxT("German")) return data + wxT("/de");
    if (language == wxT("Spanish")) return data + wxT("/es");
    return data;
}

// One archive entry to a file; false when it cannot be extracted.
bool Extract(const wxString& archive, const wxString& entry, const wxString& destination) {
    return DecompressFileZippedToFile(entry, archive, destination) >= 0;
}

}  // namespace

wxString ServerVersionLine() {
    return wxT("<?php /** @version $Revision: ") + wxString::Format(wxT("%d"), kEngineRevision) +
           wxT("$ */ ?>");
}

long InsertVersionLine(const wxString& path, const wxString& versionLine) {
    VTRACE_SCOPE(kSource, L"WebManager::InsertVersionLine");
    wxFFile file(path, wxT("rb"));
    std::string content;
    if (!file.IsOpened())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't open the file with svn line: ") + path);
    char buffer[65536];
    size_t count;
    while ((count = file.Read(buffer, sizeof buffer)) > 0) content.append(buffer, count);
    if (file.Error() || !file.Close())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't open the file with svn line: ") + path);

    // The other lines keep their own ends; the new first line ends in CR LF,
    // as the first line of the shop's PHP files always has.
    const wxScopedCharBuffer line = versionLine.utf8_str();
    content.insert(0, std::string(line.data(), line.length()) + "\r\n");

    wxFFile out(path, wxT("wb"));
    if (!out.IsOpened() || out.Write(content.data(), content.size()) != content.size() || !out.Flush())
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't write the file with svn line.") + path);
    if (!out.Close()) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't close the file with svn line.") + path);
    VTRACE_RETURN(0);
}

// ---- Payment add-ons and the server language file --------------------------

long WebManager::GeneratePayPalFiles(const wxString& basePath) {
    VTRACE_SCOPE(kSource, L"WebManager::GeneratePayPalFiles");
    const wxString archive = ConfigVLO::GetInstance()->GetDataFilePath();
    if (!Extract(archive, wxT("Root/checkoutpp.php"), basePath + wxT("/checkoutpp.php")))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::GenerateServerFiles -> Failed decompressing checkoutpp.php"));
    VTRACE_RETURN(0);
}

long WebManager::GeneratePayPalWPSFiles(const wxString& basePath, const wxString& dataRootPath,
                                        const wxString& imagesPath) {
    VTRACE_SCOPE(kSource, L"WebManager::GeneratePayPalWPSFiles");
    const wxString archive = ConfigVLO::GetInstance()->GetDataFilePath();
    if (!Extract(archive, wxT("Root/checkoutpps.php"), basePath + wxT("/checkoutpps.php")))
        VTRACE_RETURN(RESULT_FAILED);
    EnsureFolder(dataRootPath + wxT("/data"));
    if (!Extract(archive, wxT("ppwpsfiles/goppwps.inc.php"), dataRootPath + wxT("/data/goppwps.inc.php")))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("WebManager::GeneratePayPalWPSFiles -> Failed decompressing goppwps.inc.php"));
    if (!Extract(archive, wxT("ppwpsfiles/PPLogo.png"), imagesPath + wxT("/PPLogo.png")))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::GeneratePayPalWPSFiles -> Failed decompressing PPLogo.png"));
    VTRACE_RETURN(0);
}

long WebManager::GenerateAuthNetFiles(const wxString& dataRootPath, const wxString& basePath,
                                      const wxString& imagesPath) {
    VTRACE_SCOPE(kSource, L"WebManager::GenerateAuthNetFiles");
    if (!initialised) VTRACE_RETURN(RESULT_NOT_INITIALIZED);
    const wxString archive = ConfigVLO::GetInstance()->GetDataFilePath();
    if (!Extract(archive, wxT("authfiles/authnet_checkout.gif"), imagesPath + wxT("/authnet_checkout.gif")))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::GenerateAuthFiles -> Failed decompressing authnet_checkout.gif"));
    EnsureFolder(dataRootPath + wxT("/data"));
    if (!Extract(archive, wxT("authfiles/goauthnet.inc.php"), dataRootPath + wxT("/data/goauthnet.inc.php")))
        VTRACE_RETURN(RESULT_FAILED);
    if (!Extract(archive, wxT("authfiles/resultauthnet.inc.php"), dataRootPath + wxT("/data/resultauthnet.inc.php")))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("WebManager::GenerateServerFiles -> Failed decompressing resultauthnet.inc.php"));
    if (!Extract(archive, wxT("Root/checkoutans.php"), basePath + wxT("/checkoutans.php")))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::GenerateServerFiles -> Failed decompressing checkoutans.php"));
    VTRACE_RETURN(0);
}

long WebManager::GenerateGoogleCOFiles(const wxString& basePath) {
    VTRACE_SCOPE(kSource, L"WebManager::GenerateGoogleCOFiles");
    const wxString archive = ConfigVLO::GetInstance()->GetDataFilePath();
    if (!Extract(archive, wxT("Root/checkoutgc.php"), basePath + wxT("/checkoutgc.php")))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::GenerateServerFiles -> Failed decompressing checkoutgc.php"));
    VTRACE_RETURN(0);
}

long WebManager::GenerateServerLangFiles(const wxString& dataRootPath) {
    VTRACE_SCOPE(kSource, L"WebManager::GenerateServerLangFiles");
    CLanguageManager* languages = CLanguageManager::GetInstance();
    wxString language;
    if (!languages || languages->GetCurrentLanguage(language) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Couldn't get the current language"));
    const wxString archive = ConfigVLO::GetInstance()->GetDataFilePath();
    const struct {
        const wchar_t* language;
        const wchar_t* code;
    } served[] = {{L"German", L"de"}, {L"Spanish", L"es"}};
    for (const auto& s : served) {
        if (language != s.language) continue;
        const wxString code = s.code;
        const wxString folder = dataRootPath + wxT("/data/") + code;
        EnsureFolder(folder);
        if (!Extract(archive, wxT("server_lang/") + code + wxT("/language.dat.php"), folder + wxT("/language.dat.php")))
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::GenerateServerLangFiles -> Failed decompressing language_") +
                                                 code + wxT(".dat.php"));
    }
    VTRACE_RETURN(0);
}

// ---- The PHP shop ------------------------------------------------------------

long WebManager::GenerateServerFiles(const wxString& templatePath, const wxString& tempXMLPath,
                                     const wxString& basePath, const wxString& dataRootPath,
                                     const wxString& imagesPath) {
    VTRACE_SCOPE(kSource, kServerFiles);
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED,
                          wxT("WebManager::GenerateServerFiles -> The Object is not initialized"));
    ConfigVLO* config = ConfigVLO::GetInstance();
    const wxString archive = config->GetDataFilePath();

    // 1. The engine's folders, then the converting stylesheets.
    for (const wchar_t* folder : {L"php", L"js", L"images"}) {
        if (!ExtractZipFolder(archive, folder, dataRootPath, true))
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::GenerateServerFiles -> Failed decompressing ") +
                                                 wxString(folder) + wxT(" folder"));
    }
    if (!ExtractZipFolder(archive, wxT("DataGen"), tempXMLPath, true))
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::GenerateServerFiles -> Failed decompressing DataGen folder"));
    if (!ExtractZipFolder(archive, wxT("TemplateGen"), tempXMLPath, true)) VTRACE_RETURN(RESULT_FAILED);

    // 2. The pages the customer calls.
    for (const wchar_t* file : {L"index.php", L"controller.php", L"cart.php", L"viewcategory.php", L"viewitem.php",
                                L"authnetrelay.php", L"category.php"}) {
        if (!Extract(archive, wxT("Root/") + wxString(file), basePath + wxT("/") + file))
            VTRACE_RETURN_MSG(RESULT_FAILED,
                              wxT("WebManager::GenerateServerFiles -> Failed decompressing ") + wxString(file));
    }

    // 3 to 7. The payment add-ons and the language file.
    wxString text1, text2, text3, text4;
    bool payPal = false, giroPay = false, payPalWps = false;
    int currency = 0, favourite = -1;
    config->LoadPayPalSettings(text1, text2, text3, payPal, currency, favourite, text4, giroPay);
    config->GetPayPalWPSSettings(text1, payPalWps);
    if (payPal && GeneratePayPalFiles(basePath) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling GeneratePayPalFiles()"));
    if (payPalWps && GeneratePayPalWPSFiles(basePath, dataRootPath, imagesPath) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling GeneratePayPalWPSFiles()"));
    if (GenerateAuthNetFiles(dataRootPath, basePath, imagesPath) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling GenerateAuthNetFiles()"));
    if (GenerateGoogleCOFiles(basePath) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling GenerateGoogleCOFiles()"));
    if (GenerateServerLangFiles(dataRootPath) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed when calling GenerateServerLangFiles()"));

    // 8. The data folders.
    const wxString languageData = LanguageDataFolder(dataRootPath);
    EnsureFolder(dataRootPath + wxT("/php"));
    EnsureFolder(dataRootPath + wxT("/data"));
    EnsureFolder(languageData);

    // The data folder holds the payment passwords and keys behind a PHP
    // statement only: a host that serves it without PHP (switched off,
    // misconfigured) would send them as text. Apache and LiteSpeed hosts
    // refuse every request for it with this file; nginx hosts need a line
    // of their own configuration (README).
    if (!CopyFileContents(tempXMLPath + wxT("/DataGen/data-folder.htaccess"), dataRootPath + wxT("/data/.htaccess")))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("WebManager::GenerateServerFiles -> Failed writing the data folder's .htaccess"));
    // The engine's folder holds the shop's PHP source, which a host without
    // PHP would send as text: refused the same way.
    if (!CopyFileContents(tempXMLPath + wxT("/DataGen/engine-folder.htaccess"), dataRootPath + wxT("/php/.htaccess")))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("WebManager::GenerateServerFiles -> Failed writing the engine folder's .htaccess"));
    // The template folder holds the stylesheets the pages were made from,
    // which no browser needs: refused the same way.
    if (!CopyFileContents(tempXMLPath + wxT("/DataGen/template-folder.htaccess"), templatePath + wxT("/.htaccess")))
        VTRACE_RETURN_MSG(RESULT_FAILED,
                          wxT("WebManager::GenerateServerFiles -> Failed writing the template folder's .htaccess"));

    // 9. The catalogue.
    if (!TransformPage(kServerFiles, {}, tempXMLPath + wxT("/products.xml"), tempXMLPath + wxT("/DataGen/phpBase.xslt"),
                       dataRootPath + wxT("/data/data.php")))
        VTRACE_RETURN(RESULT_FAILED);

    // 10. The template's stylesheets.
    StyleInfo style;
    if (StyleManager* styles = StyleManager::GetInstance()) styles->GetStyle(shop.style, style, false);
    auto stylesheet = [&](const wxString& entry) { return templatePath + wxT("/") + EntryFileName(entry); };
    const wxString group = stylesheet(style.groupFile), detail = stylesheet(style.detailFile),
                   home = stylesheet(style.homeFile), cart = stylesheet(style.cartFile),
                   categoryPage = stylesheet(style.categoryPageFile), staticPage = stylesheet(style.staticPageFile),
                   ppDetail = stylesheet(style.ppDetailFile), ppFinal = stylesheet(style.ppFinalFile);
    const wxString versionLine = ServerVersionLine();
    const wxString reader = tempXMLPath + wxT("/TemplateGen/phpReader.xslt");

    // One stamped PHP file.
    auto make = [&](const XsltParameters& parameters, const wxString& input, const wxString& xsl,
                    const wxString& output) {
        return TransformPage(kServerFiles, parameters, input, xsl, output) &&
               InsertVersionLine(output, versionLine) >= 0;
    };

    // 11. The group and product includes.
    if (!make({}, group, reader, languageData + wxT("/group.inc.php")) ||
        !make({}, detail, reader, languageData + wxT("/product.inc.php")))
        VTRACE_RETURN(RESULT_FAILED);

    // 12. The pages, in display order.
    CPagesManager* pages = CPagesManager::GetInstance();
    PagesOrder order;
    if (pages) pages->GetOrderedPages(order);
    for (const auto& entry : order) {
        PageData page(PAGE_TYPE_STATICPAGE, wxString(), wxString(), wxString(), wxString(), wxString());
        if (pages->GetPage(entry.first, page) < 0) continue;
        const XsltParameters pageId = {{wxT("pageID"), IntToString(entry.second)}};
        switch (page.type) {
            case PAGE_TYPE_HOME:
            case PAGE_TYPE_STATICPAGE: {
                if (page.type == PAGE_TYPE_STATICPAGE && !wxFileName::FileExists(staticPage)) break;
                // The owner's file name may not lead out of the site.
                const wxString name = FilterXmlChars(EscapeXmlEntities(page.fileName));
                if (!IsSafePageFileName(name))
                    VTRACE_RETURN_MSG(RESULT_FAILED, wxT("A page's file name cannot be used: ") + page.fileName);
                if (!make(pageId, tempXMLPath + wxT("/pages.xml"), tempXMLPath + wxT("/TemplateGen/phpStaticPage.xslt"),
                          basePath + wxT("/") + name + wxT(".php")) ||
                    !make(pageId, staticPage, reader, languageData + wxT("/") + name + wxT(".inc.php")))
                    VTRACE_RETURN(RESULT_FAILED);
                break;
            }
            case PAGE_TYPE_SHOPHOME:
                if (!make(pageId, home, reader, languageData + wxT("/index.inc.php"))) VTRACE_RETURN(RESULT_FAILED);
                break;
            case PAGE_TYPE_CATEGORY:
                if (!make(pageId, categoryPage, reader, languageData + wxT("/catpage.inc.php")))
                    VTRACE_RETURN(RESULT_FAILED);
                break;
            case PAGE_TYPE_CART: {
                const wxString id = IntToString(entry.second);
                const struct {
                    const wchar_t* output;
                    const wxString* input;
                    XsltParameters parameters;
                } cartFiles[] = {
                    {L"cart.inc.php", &cart, {{wxT("checkout_step1"), wxT("1")}, {wxT("pageID"), id}}},
                    {L"cart_pp_1.inc.php", &cart, {{wxT("checkout_step2"), wxT("1")}, {wxT("pageID"), id}}},
                    {L"cart_pp_2.inc.php", &cart, {{wxT("checkout_step3"), wxT("1")}, {wxT("pageID"), id}}},
                    {L"cart_authnet_1.inc.php", &cart, {{wxT("checkout_step3"), wxT("1")}, {wxT("pageID"), id}}},
                    {L"paymentdetails.inc.php", &ppDetail, {{wxT("paymentdiv"), wxT("1")}}},
                    {L"paymentfinal.inc.php", &ppFinal, {{wxT("paymentdiv"), wxT("1")}}},
                };
                for (const auto& file : cartFiles) {
                    if (!make(file.parameters, *file.input, reader, languageData + wxT("/") + file.output))
                        VTRACE_RETURN(RESULT_FAILED);
                }
                break;
            }
            default:
                break;
        }
    }
    VTRACE_RETURN(0);
}

}  // namespace vostrell

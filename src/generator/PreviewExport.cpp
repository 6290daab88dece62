// A generated shop in front of the owner without a server: the preview in a
// browser, the export into a folder of the owner's, and the list of browsers
// the preview menus offer.
#include "foundation/ResultCodes.h"
#include "foundation/Trace.h"
#include "generator/WebManager.h"
#include "project/ProjectManager.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>


namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Core\\WebManagerPreview";

// Only the first ten browsers have preview menu entries.
const int kMaxChosenBrowsers = 10;

// What a program said when it failed to start, as lines under the message.
wxString Said(const wxString& said) {
    if (said.empty()) return wxString();
    return wxT("\n") + _("It said:") + wxT("\n") + said;
}

}  // namespace

long WebManager::InitBrowsers() {
    VTRACE_SCOPE(kSource, L"WebManager::InitBrowsers");
    browsers.clear();
    wxString folders;
    for (const wxString& folder : ApplicationFolders()) folders += (folders.empty() ? wxT("") : wxT(":")) + folder;
    // The system's name from the kernel: the toolkit's calls for it start a
    // shell and "uname" twice, a tenth of a second of every start-up.
    struct utsname system;
    wxString description, architecture;
    if (uname(&system) == 0) {
        description = wxString::FromUTF8(system.sysname) + wxT(" ") + wxString::FromUTF8(system.release) +
                      wxT(" ") + wxString::FromUTF8(system.machine);
        architecture = wxString::FromUTF8(system.machine);
    }
    VTRACE_WRITE(TS_MESSAGE, wxT("Detecting Browsers ---> OSDescription: ") + description + wxT(" ArchName: ") +
                                 architecture + wxT("Using the key: ") + folders);
    browsers = FindBrowsers();
    VTRACE_RETURN(0);
}

long WebManager::GetBrowsers(std::vector<BrowserRecord>& out) {
    out = browsers;
    return 0;
}

long WebManager::PreviewShop(int32_t& categoryId, int32_t& productId, int browserIndex,
                              std::function<void(const wxString& failure)> shownNowhereLater) {
    VTRACE_SCOPE(kSource, L"WebManager::PreviewShop");
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::PreviewShop -> The Object is not initialized"));

    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    SetProject(store);
    shop.outputMode = wxT("html");

    const wxString shopFolder = GetShopFolder(GENERATION_PREVIEW);
    m_lastSite.clear();
    m_browserFailure.clear();
    // One product's page is made into the whole shop's preview, whose pages
    // its links lead to (and which a browser may still show); without one
    // standing, the whole shop is made first.
    const bool oneProduct = categoryId != -1 && productId != -1;
    const wxString wholeSite = shopFolder + wxT("/shop_files");
    if (!shopFolder.empty() && oneProduct &&
        (m_wholePreview != wholeSite || !wxFileName::DirExists(wholeSite))) {
        if (SaveShop(shopFolder, true, false, -1, -1) < 0)
            VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::Preview -> Couldn't save the shop "));
        m_wholePreview = wholeSite;
    }
    if (shopFolder.empty() || SaveShop(shopFolder, true, false, categoryId, productId) < 0)
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::Preview -> Couldn't save the shop "));
    if (!oneProduct) m_wholePreview = wholeSite;

    const wxString site = m_lastSite.empty() ? shopFolder + wxT("/shop_files") : m_lastSite;
    const wxString page = site + wxT("/") +
                          (categoryId != -1 && productId != -1
                               ? wxString::Format(wxT("product%ld.html"), static_cast<long>(productId))
                               : wxString(wxT("index.html")));

    std::vector<BrowserRecord> list;
    GetBrowsers(list);
    // Each browser is watched for an early failure without keeping the
    // window waiting. A failure known before this returns is the caller's to
    // tell (GetBrowserFailure); a later one goes to shownNowhereLater.
    const auto returned = std::make_shared<bool>(false);
    const std::weak_ptr<int> alive = m_alive;
    const auto shownNowhere = [this, alive, returned, page, shownNowhereLater](wxString failures) {
        if (alive.expired()) return;
        failures += wxT("\n\n") + wxString::Format(_("The preview of the shop is in \"%s\"."), page);
        m_browserFailure = failures;
        if (*returned && shownNowhereLater) shownNowhereLater(failures);
    };
    if (browserIndex >= 0 && browserIndex < kMaxChosenBrowsers && static_cast<size_t>(browserIndex) < list.size()) {
        const BrowserRecord& browser = list[browserIndex];
        VTRACE_WRITE(TS_MESSAGE, wxT("Launching Browser: ") + browser.command + wxT(" Page: ") + page);
        Launcher().StartBrowserThen(
            BrowserCommandLine(browser, page), [shownNowhere, browser](long pid, const wxString& said) {
                if (pid != 0) return;
                VTRACE_LOG(kSource, L"WebManager::PreviewShop", TS_MESSAGE,
                           wxT("The browser could not be started: ") + browser.command);
                shownNowhere(wxString::Format(_("The browser \"%s\" could not be started."), browser.name) + Said(said));
            });
    } else {
        VTRACE_WRITE(TS_MESSAGE, wxT("Launching Browser: default Page: ") + page);
        // The desktop's choice may be a browser that cannot run here (the
        // Chromium family as root, without its sandbox switch): the found
        // browsers are started directly, in the order of the menu.
        const auto found = std::make_shared<const std::vector<BrowserRecord>>(list);
        const auto foundBrowsers = [this, alive, found, page, shownNowhere](const wxString& openerSaid) {
            if (alive.expired()) return;
            const FailureLine line = [](const wxString& failures, const BrowserRecord& browser, const wxString& said) {
                return failures + wxT("\n\n") +
                       wxString::Format(_("The browser \"%s\" could not be started."), browser.name) + Said(said);
            };
            StartFirstBrowser(found, 0, page, line, _("The default browser could not be started.") + Said(openerSaid),
                              [shownNowhere](bool opened, const wxString& failures) {
                                  if (!opened) shownNowhere(failures);
                              });
        };
        // The opener may look for a program for a while and only then give
        // up, after its start was taken for a success: the found browsers
        // are tried then (the launcher tells it on the main thread), and the
        // owner is told when none opened the page.
        const auto endedBadlyLater = [foundBrowsers, page](const wxString& said) {
            VTRACE_LOG(kSource, L"WebManager::PreviewShop", TS_WARNING,
                       wxT("The default browser gave up on ") + page + wxT(": ") + said);
            foundBrowsers(said);
        };
        Launcher().OpenDefaultBrowserThen(
            FileUrl(page),
            [foundBrowsers, page](bool opened, const wxString& said) {
                if (opened) return;
                VTRACE_LOG(kSource, L"WebManager::PreviewShop", TS_MESSAGE,
                           wxT("The default browser could not be opened: ") + page);
                foundBrowsers(said);
            },
            endedBadlyLater);
    }
    *returned = true;
    VTRACE_RETURN(0);
}

void WebManager::StartFirstBrowser(std::shared_ptr<const std::vector<BrowserRecord>> list, size_t next,
                                   const wxString& target, FailureLine line, const wxString& failures,
                                   std::function<void(bool opened, const wxString& failures)> done) {
    if (next >= list->size()) {
        done(false, failures);
        return;
    }
    const std::weak_ptr<int> alive = m_alive;
    Launcher().StartBrowserThen(BrowserCommandLine((*list)[next], target),
                                [this, alive, list, next, target, line, failures, done](long pid, const wxString& said) {
                                    if (alive.expired()) return;
                                    if (pid != 0) {
                                        done(true, wxString());
                                        return;
                                    }
                                    StartFirstBrowser(list, next + 1, target, line, line(failures, (*list)[next], said),
                                                      done);
                                });
}

void WebManager::OpenWithDesktop(const wxString& target, std::function<void(const wxString& failures)> nothingOpened) {
    // No program of the desktop for the file (no PDF viewer, say), or a
    // desktop's browser that cannot start here: browsers show PDF files,
    // pages and web addresses alike. The manager may be gone by the time an
    // answer arrives (a test's, or at the program's end).
    const std::weak_ptr<int> alive = m_alive;
    const auto fallBack = [this, alive, target, nothingOpened](const wxString& openerSaid) {
        if (alive.expired()) return;
        const FailureLine line = [](const wxString& failures, const BrowserRecord& browser, const wxString& said) {
            return failures + (failures.empty() ? wxT("") : wxT("\n")) + browser.name +
                   (said.empty() ? wxString() : wxT(": ") + said);
        };
        StartFirstBrowser(std::make_shared<const std::vector<BrowserRecord>>(browsers), 0, target, line, openerSaid,
                          [target, nothingOpened](bool opened, const wxString& failures) {
                              if (opened) return;
                              VTRACE_LOG(kSource, L"WebManager::OpenWithDesktop", TS_WARNING,
                                         wxT("Nothing could open ") + target + wxT(": ") + failures);
                              if (nothingOpened) nothingOpened(failures);
                          });
    };
    // The desktop's opener may look for a program for a while and only then
    // give up: the launcher tells that late failure on the main thread too.
    Launcher().OpenDefaultBrowserThen(
        target, [fallBack](bool opened, const wxString& said) {
            if (!opened) fallBack(said);
        },
        fallBack);
}

long WebManager::ExportShop(bool html, const wxString& targetFolder) {
    VTRACE_SCOPE(kSource, L"WebManager::ExportShop");
    m_exportFailure.clear();
    m_lastSite.clear();
    if (!initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("WebManager::ExportShop -> The Object is not initialized"));

    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    SetProject(store);
    shop.outputMode = html ? wxT("html") : wxT("php");

    // The export also needs the generator's own folder; its failure is not
    // the chosen folder's fault.
    const bool generatorFolderReady = !GetGeneratorFolder().empty();
    struct stat st;
    const bool targetIsFile = !targetFolder.empty() && stat(targetFolder.fn_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    if (targetFolder.empty() || targetIsFile || !generatorFolderReady ||
        SaveShop(targetFolder, html, true, -1, -1) < 0) {
        if (!m_lastSite.empty()) {
            // A half-written site must not pass for an export, nor take the
            // name of the next one.
            EraseRecursiveDirectories(m_lastSite);
            rmdir(m_lastSite.fn_str());
            m_exportFailure = wxString::Format(_("The shop could not be exported into \"%s\"."), targetFolder);
            if (!m_generationFailure.empty()) m_exportFailure += wxT("\n") + m_generationFailure;
        } else if (generatorFolderReady) {
            m_exportFailure = wxString::Format(
                _("The folder \"%s\" cannot be written to. Please choose another folder for the export."),
                targetFolder);
        } else {
            m_exportFailure = wxString::Format(_("The shop could not be exported into \"%s\"."), targetFolder);
        }
        m_lastSite.clear();
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("WebManager::ExportShop -> Couldn't save the shop "));
    }
    VTRACE_RETURN(0);
}

}  // namespace vostrell

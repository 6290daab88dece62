// The main frame's construction, stored geometry, start-up windows and
// destruction.
#include "mainframe/Interfaz.h"

#include "controls/ControlSwitch.h"
#include "controls/ShortcutNames.h"
#include "dialogs/CheckUpdateDialog.h"
#include "dialogs/CustomTimer.h"
#include "dialogs/DailyTips.h"
#include "dialogs/VostrellSplash.h"
#include "foundation/ArchiveHelpers.h"
#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "mainframe/NoSashSplitterWindow.h"
#include "model/Core.h"
#include "model/LanguageManager.h"
#include "views/CategoriesCollection.h"
#include "views/Product.h"
#include "views/StaticPage.h"
#include "settings/ConfigVLO.h"

#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

namespace vostrell {

namespace {
const wchar_t* const kSource = L".\\Sources\\Interface\\Interfaz";

// The marker left in the settings folder the first time the tips are shown
// there: its presence is all that counts (nothing reads what it says). The
// one earlier versions left counts the same, so that their owners do not
// get the welcome again.
const wxChar* const kTipsShownMarker = wxT("TipsShown.txt");
const char kTipsShownText[] = "The tips of the day were shown for this settings folder.\n";
const wxChar* const kEarlierTipsMarker = wxT("Config.dat");

// True when the tips are shown for the first time in the settings folder:
// no marker was there (it is written now, once; `failed` names it when it
// could not be).
bool FirstTipsInThisFolder(wxString& failed) {
    const wxString folder = platform::MakerConfigDir() + wxFILE_SEP_PATH;
    const wxString marker = folder + kTipsShownMarker;
    if (wxFileName::FileExists(marker) || wxFileName::FileExists(folder + kEarlierTipsMarker)) return false;
    wxLogNull quiet;  // a folder that cannot take it costs only the marker
    wxFFile file(marker, wxT("wb"));
    if (!file.IsOpened() || !file.Write(kTipsShownText, sizeof(kTipsShownText) - 1) || !file.Close()) failed = marker;
    return true;
}
}  // namespace

// The frame's skin pictures as images, for the subsystems that draw no
// windows. Each picture is converted once, on its first lookup, and kept
// until the skin changes.
class CInterfaz::SkinImageSource : public ISkinImageSource {
public:
    explicit SkinImageSource(CInterfaz& frame) : m_frame(frame) {}

    bool FindSkinImage(const wxString& name, const wxImage*& picture) const override {
        wxBitmap bitmap;
        if (!m_frame.ISkinClient::GetSkinImage(name, bitmap)) return false;
        Entry& entry = m_images[name];
        if (!entry.image.IsOk() || !entry.source.IsSameAs(bitmap)) {
            entry.source = bitmap;
            entry.image = bitmap.ConvertToImage();
        }
        picture = &entry.image;
        return true;
    }

    bool GetSkinImage(const wxString& name, wxImage& picture) const override {
        const wxImage* found = nullptr;
        if (!FindSkinImage(name, found)) return false;
        picture = *found;
        return true;
    }

private:
    struct Entry {
        wxBitmap source;
        wxImage image;
    };
    CInterfaz& m_frame;
    mutable std::map<wxString, Entry> m_images;
};


CInterfaz::CInterfaz() { InitMembers(); }

CInterfaz::CInterfaz(const wxString& title, const wxSize& size) {
    InitMembers();
    Create(title, size);
}

void CInterfaz::InitMembers() {
    // The window pointers and the other members start at their initial
    // values (see the class); what is left is the interface language.
    CLanguageManager* languages = CLanguageManager::GetInstance();
    if (languages) {
        languages->Init(platform::DataPath(wxT("Languages")),
                        ConfigVLO::GetInstance()->GetLanguageSelected(), this);
    }
    // GTK may have read its key names in another language before.
    FollowLanguageInShortcutNames();
}

bool CInterfaz::Create(const wxString& title, const wxSize& size) {
    wxFrame::Create(nullptr, ID_INTERFAZ, title, wxDefaultPosition, size,
                    wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN, wxT("frame"));
    CreateControls();
    // The frame opens in the products mode even when its initialisation
    // stopped before the notebooks were set up: two crushed modes one above
    // the other are no use to anybody.
    ShowViewMode(true);
    Centre(wxBOTH);
    // The fields' sizes before the window is first shown are the toolkit's
    // guesses (a shop opened at the start is measured with them): the
    // properties are measured again once they are real.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) FitTaxComboWidth();
    });
    SetMinSize(wxSize(1025, 740));
    RestoreWindowGeometry();
    InstallWebAddressOpener(true);
    return true;
}

CInterfaz::~CInterfaz() {
    // The model must never call a window that is gone.
    CCore::ForgetInterface(this);
    InstallWebAddressOpener(false);

    SaveWindowGeometry();
    m_vRecentShopPaths.clear();
    // The item list is an event handler over the frame's windows: it goes
    // while they still exist. The detail view is a child window and goes
    // with its parent.
    delete m_pCategoriesCollection;
    m_pCategoriesCollection = nullptr;
    // Its editors' tool bars live in the pages bar, which goes before the
    // notebook: the editors are removed while both stand.
    // The notebook reports its changing page while it empties; the frame
    // no longer listens then.
    CStaticPagesCollection* pages = m_pStaticPagesCollection;
    m_pStaticPagesCollection = nullptr;
    delete pages;
    m_pProductDetail = nullptr;
    if (m_pToolBar) {
        SetToolBar(nullptr);
        delete m_pToolBar;
        m_pToolBar = nullptr;
    }
    // A start that failed while the menus were built never attached the
    // menu bar: the frame alone holds it. An attached one goes with the
    // frame.
    if (m_pMenuBar && GetMenuBar() != m_pMenuBar) delete m_pMenuBar;
    m_pMenuBar = nullptr;
    delete m_pBackgroundPopupMenu;
    m_pBackgroundPopupMenu = nullptr;
    delete m_pCategoryPopupMenu;
    m_pCategoryPopupMenu = nullptr;
    delete m_pProductPopupMenu;
    m_pProductPopupMenu = nullptr;
    delete m_pItemNotebookImages;
    m_pItemNotebookImages = nullptr;
    delete m_pPropertiesNotebookImages;
    m_pPropertiesNotebookImages = nullptr;
    delete m_pPagesNotebookImages;
    m_pPagesNotebookImages = nullptr;
    delete m_pPagePropertiesNotebookImages;
    m_pPagePropertiesNotebookImages = nullptr;
    delete m_pAutoSaveTimer;
    m_pAutoSaveTimer = nullptr;
    // The manager tells its clients goodbye; the frame is one of them.
    delete m_pSkinManager;
    m_pSkinManager = nullptr;
    if (m_pSplash) {
        // No tips for a frame that is going.
        m_pSplash->m_callback = nullptr;
        delete m_pSplash;
        m_pSplash = nullptr;
    }
    delete m_pCloseProgressTimer;
    m_pCloseProgressTimer = nullptr;
    // Its request is cancelled while the transfer engine still runs; the
    // window goes with the frame's other children.
    if (m_pCheckUpdateDialog) m_pCheckUpdateDialog->StopChecking();

    // From here on no action can be recorded.
    delete CUndoRedoManager::GetInstance();
}

bool CInterfaz::SaveWindowGeometry() {
    VTRACE_SCOPE(kSource, L"CInterfaz::SaveWindowGeometry");
    WindowRecord window;
    window.wxID = kInterfazGeometryId;
    GetPosition(&window.leftPos, &window.topPos);
    GetSize(&window.width, &window.height);
    ConfigVLO::GetInstance()->SetWindowSettings(window);
    VTRACE_RETURN(true);
}

std::vector<DisplayArea> CInterfaz::DisplayAreas() {
    std::vector<DisplayArea> areas;
    for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect area = wxDisplay(i).GetClientArea();
        areas.push_back(DisplayArea{area.x, area.y, area.width, area.height});
    }
    return areas;
}

bool CInterfaz::RestoreWindowGeometry() {
    VTRACE_SCOPE(kSource, L"CInterfaz::RestoreWindowGeometry");
    const WindowRecord stored = ConfigVLO::GetInstance()->GetWindowSettings();
    // Nothing stored: the frame stays centred at its first size.
    if (stored.wxID == -1 || stored.width <= 0 || stored.height <= 0) VTRACE_RETURN(true);
    // Fitted to the displays there are now: a monitor may have gone since.
    const WindowRecord fitted = FitWindowToDisplays(stored, DisplayAreas());
    SetSize(wxSize(fitted.width, fitted.height));
    Move(fitted.leftPos, fitted.topPos);
    VTRACE_RETURN(true);
}

bool CInterfaz::ShowSplash() {
    if (!m_pSplash) return false;
    m_pSplash->m_callback = SplashClosedCallback;
    m_pSplash->m_callbackData = this;
    m_pSplash->Show(true);
    m_pSplash->Step(_("Initializing Vostrell"));
    return true;
}

bool CInterfaz::ShowDailyTips(bool startUp) {
    VTRACE_SCOPE(kSource, L"CInterfaz::ShowDailyTips");
    ConfigVLO* config = ConfigVLO::GetInstance();
    const bool show = config->GetShowDailyTips();
    if (startUp && !show) VTRACE_RETURN_MSG(true, wxT("Don't show again daily tips."));
    // The first tip (the welcome, with its link) the first time the tips
    // are shown for this settings folder; any tip after that.
    wxString unwritten;
    const bool firstTime = FirstTipsInThisFolder(unwritten);
    if (!unwritten.empty()) VTRACE_WRITE(TS_WARNING, wxT("The tips marker could not be written: ") + unwritten);

    wxBitmap picture;
    if (!LoadBitmapFromZip(config->GetDataFilePath(), wxT("StaticImages\\TipOfTheDayImage.png"),
                           wxBITMAP_TYPE_PNG, picture))
        VTRACE_RETURN_MSG(false, wxT("Error loading image: TipOfTheDayImage.png"));
    wxString language;
    if (CLanguageManager* languages = CLanguageManager::GetInstance())
        languages->GetCurrentLanguage(language);
    std::vector<wxString> tips;
    // Without tips the window would show an empty picture: none is shown.
    if (!ReadTipsFile(TipsFilePath(language), tips) || tips.empty())
        VTRACE_RETURN_MSG(false, wxT("No tips to show"));

    CDailyTips dialog(picture, tips, firstTime);
    dialog.SetUpCallbacks(nullptr, &CInterfaz::OnDailyTipsCheck, this);
    dialog.SetUpCheckBoxState(!show);
    // At the first start a new shop's product waits for its title, the
    // editor open on its card. The tips take the keyboard (and the editor,
    // left, closes); once they are closed the title has the keys again, so
    // that the owner's first keys name the product.
    wxWeakRef<CProduct> typing(CProduct::WithTitleOpen());
    dialog.ShowModal();
    if (CProduct* card = typing.get()) {
        // Without a window manager nobody gives the window the keyboard back.
        if (!IsActive()) Raise();
        card->TitleTakesTheKeysAgain();
    }
    VTRACE_RETURN(true);
}

void CInterfaz::OnDailyTipsCheck(void*, bool show) { ConfigVLO::GetInstance()->SetShowDailyTips(show); }

namespace {

// Whether the X server has the frame's window mapped: under a window
// manager that is once the manager has taken it in (framed it and mapped
// it), which it does in its own time after the frame asked to be shown.
bool FrameMapped(wxWindow* frame) {
    GtkWidget* widget = static_cast<GtkWidget*>(frame->GetHandle());
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    return window && !(gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN);
}

// How often, and how long at most, the frame is looked at before the start's
// windows come anyway (a display that never maps it would hold them back
// for good).
constexpr int kFrameShownCheckMillis = 20;
constexpr int kFrameShownLimitMillis = 10000;

}  // namespace

void CInterfaz::WhenFrameShown(std::function<void()> then) {
    if (FrameMapped(this)) {
        then();
        return;
    }
    m_whenShown = std::move(then);
    m_shownWaitStarted = std::chrono::steady_clock::now();
    if (!m_shownTimer) {
        m_shownTimer = std::make_unique<wxTimer>(this, wxWindow::NewControlId());
        Bind(wxEVT_TIMER, &CInterfaz::OnShownTimer, this, m_shownTimer->GetId());
    }
    m_shownTimer->Start(kFrameShownCheckMillis);
}

void CInterfaz::OnShownTimer(wxTimerEvent&) {
    const bool late =
        std::chrono::steady_clock::now() - m_shownWaitStarted > std::chrono::milliseconds(kFrameShownLimitMillis);
    if (!late && !FrameMapped(this)) return;
    m_shownTimer->Stop();
    std::function<void()> then;
    then.swap(m_whenShown);
    if (then) then();
}

void SplashClosedCallback(void* frame) {
    if (!frame) return;
    CInterfaz* self = static_cast<CInterfaz*>(frame);
    // A start whose shop took longer to open than the splash window's least
    // time closes the splash window before the window manager has taken the
    // frame in: a notice shown then was put under the frame, where no click
    // reaches it. The start's windows wait for the frame to be shown.
    self->WhenFrameShown([self] {
        // The shop opened at start-up is told about as one opened later.
        self->TellShopNotOpenedAtStart();
        self->TellProductsLeftOut();
        self->TellMissingTheme();
        self->TellOpenedShop();
        // The work a crash (or a session's end that could not save) left in
        // a copy is offered before anything else is done, once the splash
        // window has gone and the frame is laid out.
        self->CallAfter([self] {
            self->OfferAutoSavedCopies();
            self->ShowDailyTips(true);
        });
    });
}

void CInterfaz::ShowViewMode(bool products) {
    if (!m_pMainSizer) return;
    m_pProductsSplitter->Show(products);
    m_pSearchBarPanel->Show(products);
    m_pPagesSplitter->Show(!products);
    m_pPagesBarPanel->Show(!products);
    // The page editors are built as the pages come into sight.
    if (m_pStaticPagesCollection) m_pStaticPagesCollection->SetViewShown(!products);
    // The pages bar holds the page editors' tool bar: it takes the search
    // bar's height, so that the bar's row is not squeezed below the tools.
    if (!products)
        m_pPagesBarPanel->SetMinSize(wxSize(-1, std::max(m_pSearchBarPanel->GetBestSize().y, 36)));
    m_pMainSizer->Layout();
}

void CInterfaz::OnViewSwitched(void* frame) {
    CInterfaz* self = static_cast<CInterfaz*>(frame);
    if (!self || !self->m_pViewSwitch) return;
    self->Freeze();
    self->ShowSelectedView();
    if (self->m_pMainSizer) self->m_pMainSizer->Layout();
    self->Thaw();
}

CSkinManager* CInterfaz::GetSkinManager() { return m_pSkinManager; }

ISkinImageSource* CInterfaz::GetSkinClient() {
    if (!m_skinImageSource) m_skinImageSource = std::make_unique<SkinImageSource>(*this);
    return m_skinImageSource.get();
}

}  // namespace vostrell

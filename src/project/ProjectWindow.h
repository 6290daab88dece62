// What the project manager and the template catalogue need of the main frame
// beyond the model's interface: clearing and setting the window up around a
// new project or a load, the title, the page editor, the progress display of
// saves, loads and rescans, and the item list's scroll position. The main
// frame implements this next to IMainWindow and hands itself to the core
// facade; GetProjectWindow finds it there.
#pragma once

#include "model/StoreData.h"

#include <wx/string.h>

#include <cstdint>

namespace vostrell {

class IMainWindow;

class IProjectWindow {
public:
    virtual ~IProjectWindow() = default;

    // Empties the item list and the static pages and clears the properties
    // panel. False when the window cannot be cleared.
    virtual bool ClearInterface() = 0;
    // A new empty shop: new item list, first tabs, search bar reset, menu
    // and tool states.
    virtual void SetUpInterfaceForNew() = 0;
    // After a load or a conversion: views, scroll rates, arrows, search bar.
    // 0 or a negative code.
    virtual long SetUpInterfaceForLoad() = 0;
    // Shows the selected view and turns the notebooks to their first pages.
    virtual void ShowMainTabs() = 0;
    // Scroll rates of the item list and the detail window (15 x 15 pixels).
    virtual void ResetScrollRates() = 0;

    // "Tambrel Vostrell - " and the shop's name.
    virtual void SetWindowTitle(const StoreData& store) = 0;
    // The frame's title as given.
    virtual void SetFrameTitle(const wxString& title) = 0;

    // Puts a static page's content into its editor.
    virtual void SetPageContent(int32_t pageId, const wxString& html) = 0;
    // Selects the page at that order position in the pages list and
    // notebook and fills its page fields.
    virtual void SetSelectedStaticPage(int32_t orderPosition) = 0;

    // Progress. ShowProgress starts the frame's progress dialog (range -1:
    // pulse mode); the frame closes it afterwards. RefreshPulse writes the
    // message and advances by one step when the dialog is shown (true), else
    // does nothing (false); the counted form advances only a dialog with a
    // range. SetGaugeRange sets the splash window's gauge while it is shown,
    // otherwise the dialog's range (reset to 0; -1: no range).
    virtual void ShowProgress(const wxString& message, const wxString& title, int range,
                              int buttonsMode, bool messageList) = 0;
    virtual bool RefreshPulse(const wxString& message) = 0;
    virtual bool RefreshPulse(int steps, const wxString& message) = 0;
    virtual void SetGaugeRange(int range) = 0;
    // The splash window during start-up: whether it is shown, and steps of
    // its gauge with a status message (ignored when empty).
    virtual bool IsSplashShown() = 0;
    virtual void SplashStep(const wxString& message, int steps) = 0;
    // Repaints the frame now.
    virtual void UpdateNow() = 0;

    // The item list's vertical scroll position in scroll units; setting it
    // puts the horizontal position at 0.
    virtual int GetItemListScrollPosition() = 0;
    virtual void SetItemListScrollPosition(int position) = 0;
};

// The main frame handed to the core facade, as its project side; null while
// the facade has no frame or the frame does not implement IProjectWindow.
IProjectWindow* GetProjectWindow();
// The main frame as the model sees it; null as above.
IMainWindow* GetMainWindow();

}  // namespace vostrell

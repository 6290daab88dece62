// The core facade: brings the model and the services it shares with the
// windows up and down in a fixed order, and is the one place where the model
// finds the main window.
#pragma once

#include "model/CoreServices.h"

#include <cstdint>

namespace vostrell {

class IMainWindow;
class IOwnerQuestions;
class CCategoriesManager;
class CProductManager;
class CLanguageManager;
class CPagesManager;

class CCore {
public:
    // The instance, created on the first call (not initialised, no frame);
    // null when memory runs out.
    static CCore* GetInstance();
    // Forgets the instance without deleting it.
    static void ResetInstance();
    // Done, then the instance pointer is cleared.
    ~CCore();

    // How to reach the services of the subsystems above the model. Set by
    // the application object before Init.
    void SetServiceProviders(const CoreServiceProviders& providers);

    // Creates the managers and services, then initialises them in order;
    // RESULT_FAILED when a service cannot be created or initialised.
    long Init();
    // Deletes the managers and services in the order of creation.
    void Done();
    bool IsInitialized() const { return m_initialized; }

    // The main frame; kept, not owned.
    long SetInterfacePointer(IMainWindow* frame);
    // Called by a frame that is being destroyed: the facade, when there is
    // one and it holds that frame, forgets it, so nothing calls a window that
    // is gone. Creates no facade.
    static void ForgetInterface(const IMainWindow* frame);
    // The main frame when the facade is initialised and has one; null
    // otherwise. Every manager that mirrors a change takes it from here.
    IMainWindow* GetInterface() const { return m_initialized ? m_pInterface : nullptr; }
    // The same through the instance, null when there is no facade.
    static IMainWindow* Frame();

    // Questions and warnings to the owner; kept, not owned. Null: nobody is
    // asked and the cautious answer is taken.
    void SetOwnerQuestions(IOwnerQuestions* questions) { m_ownerQuestions = questions; }
    IOwnerQuestions* GetOwnerQuestions() const { return m_ownerQuestions; }

    // Fills the product properties panels for the current selection.
    long SetProductProperties();

    // Flags of the windows, written only by the catalogue views and the main
    // frame; all false after Init.
    // A pane's height is being changed: the item list skips its relayout.
    bool PaneResizing = false;
    // A typed reference code or group name was refused and its warning is
    // pending: clicks in the views start nothing meanwhile.
    bool RefCodeWarningShown = false;
    bool LabelWarningShown = false;
    // A "The price is negative." warning is on screen; no second one opens.
    bool NegativePriceWarningShown = false;
    // Shows the one selected product in the detail view.
    long SetProductDetail();

private:
    CCore() = default;
    CCore(const CCore&) = delete;
    CCore& operator=(const CCore&) = delete;

    bool m_initialized = false;
    IMainWindow* m_pInterface = nullptr;
    CCategoriesManager* m_categories = nullptr;
    CProductManager* m_products = nullptr;
    IStyleManager* m_styles = nullptr;
    IProjectManager* m_project = nullptr;
    IWebManager* m_web = nullptr;
    INetManager* m_network = nullptr;
    IXsltTransform* m_transform = nullptr;
    CLanguageManager* m_languages = nullptr;
    CPagesManager* m_pages = nullptr;
    ISpellChecker* m_spellChecker = nullptr;

    CoreServiceProviders m_providers;
    IOwnerQuestions* m_ownerQuestions = nullptr;
};

}  // namespace vostrell

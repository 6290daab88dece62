// The frame's progress display (its progress dialog and, during start-up,
// the splash window), its title and the item list's scroll position.
#include "mainframe/Interfaz.h"

#include "dialogs/GaugeDialog.h"
#include "dialogs/VostrellSplash.h"
#include "foundation/Trace.h"
#include "project/AutoSaveCopies.h"
#include "project/ProjectManager.h"

#include <wx/scrolwin.h>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\Interface\\InterfazProgress";

// The publication's button callback, reached through the dialog's own.
struct GaugeButtonTarget {
    GaugeButtonCallback callback = nullptr;
    void* context = nullptr;
};
GaugeButtonTarget g_gaugeButtonTarget;

bool OnGaugeButton(int buttonId, void*) {
    const GaugeButtonTarget target = g_gaugeButtonTarget;
    g_gaugeButtonTarget = GaugeButtonTarget();
    if (!target.callback || !target.callback(buttonId, target.context)) return false;
    // The owner chose to go on (No to cancelling): the dialog stays with the
    // transfers, and so does the callback, unless a new one was installed.
    if (!g_gaugeButtonTarget.callback) g_gaugeButtonTarget = target;
    return true;
}

}  // namespace

void CInterfaz::ResetScrollRates() {
    if (m_pItemListWindow) m_pItemListWindow->SetScrollRate(15, 15);
    if (m_pItemDetailWindow) m_pItemDetailWindow->SetScrollRate(15, 15);
}

void CInterfaz::SetWindowTitle(const StoreData& store) {
    wxString title = wxString(kProjectWindowTitle) + wxT(" - ") + ShopShownName(store.name);
    // A copy is no shop file: Save asks where it goes.
    if (!autosave::CopyFolderOf(store.projectPath).empty()) title += wxT(" ") + wxString(_("(auto-saved copy)"));
    SetTitle(title);
}

void CInterfaz::SetFrameTitle(const wxString& title) { SetTitle(title); }

void CInterfaz::ShowProgress(const wxString& message, const wxString& title, int range,
                             int buttonsMode, bool messageList) {
    if (GaugeDialog()) m_pGaugeDialog->ShowProgress(message, title, range, buttonsMode, messageList);
}

bool CInterfaz::RefreshPulse(const wxString& message) { return RefreshPulse(1, message); }

bool CInterfaz::RefreshPulse(int steps, const wxString& message) {
    VTRACE_SCOPE(kSource, L"CInterfaz::RefreshPulse");
    if (!m_pGaugeDialog || !m_pGaugeDialog->IsShown())
        VTRACE_RETURN_MSG(false, wxT("CInterfaz::RefreshPulse -> The progress dialog is not shown"));
    // Without a range the bar pulses once, whatever the count.
    if (steps == 1 || !m_pGaugeDialog->Step(steps, message)) m_pGaugeDialog->Pulse(message);
    VTRACE_RETURN(true);
}

void CInterfaz::SetGaugeRange(int range) {
    if (IsSplashShown()) {
        if (range > 0) {
            m_pSplash->m_gauge->SetRange(range);
            m_pSplash->m_gauge->SetValue(0);
        }
        return;
    }
    if (!m_pGaugeDialog) return;
    m_pGaugeDialog->m_hasRange = range >= 0;
    if (range > 0) m_pGaugeDialog->m_gauge->SetRange(range);
    m_pGaugeDialog->SetGaugeValue(0);
}

bool CInterfaz::IsSplashShown() { return m_pSplash && m_pSplash->IsShown() && m_pSplash->m_gauge; }

void CInterfaz::SplashStep(const wxString& message, int steps) {
    if (IsSplashShown()) m_pSplash->Step(message, steps);
}

void CInterfaz::UpdateNow() {
    Refresh();
    Update();
}

int CInterfaz::GetItemListScrollPosition() {
    if (!m_pItemListWindow) return 0;
    int x = 0, y = 0;
    m_pItemListWindow->GetViewStart(&x, &y);
    return y;
}

void CInterfaz::SetItemListScrollPosition(int position) {
    if (m_pItemListWindow) m_pItemListWindow->Scroll(0, position);
}

void CInterfaz::SetGaugeMainMessage(const wxString& message) {
    if (m_pGaugeDialog) m_pGaugeDialog->SetMainMessage(message);
}

void CInterfaz::EnableGaugeOkButton(bool enable) {
    if (m_pGaugeDialog && m_pGaugeDialog->m_okButton) m_pGaugeDialog->m_okButton->Enable(enable);
}

void CInterfaz::EnableGaugeCancelButton(bool enable) {
    if (m_pGaugeDialog && m_pGaugeDialog->m_cancelButton)
        m_pGaugeDialog->m_cancelButton->Enable(enable);
}

void CInterfaz::SetGaugeButtonCallback(GaugeButtonCallback callback, void* context) {
    // Kept by the dialog for the buttons of its next showing.
    if (!GaugeDialog()) return;
    g_gaugeButtonTarget.callback = callback;
    g_gaugeButtonTarget.context = context;
    m_pGaugeDialog->m_callback = callback ? &OnGaugeButton : nullptr;
    m_pGaugeDialog->m_callbackData = this;
}

}  // namespace vostrell

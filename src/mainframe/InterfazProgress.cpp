// The frame's progress display (its progress dialog and, during start-up,
// the splash window), its title and the item list's scroll position.
#include "mainframe/Interfaz.h"

namespace vostrell {

ISkinImageSource* CInterfaz::GetSkinClient() { return nullptr; }

void CInterfaz::ResetScrollRates() {}
void CInterfaz::SetWindowTitle(const StoreData&) {}
void CInterfaz::SetFrameTitle(const wxString& title) { SetTitle(title); }
void CInterfaz::ShowProgress(const wxString&, const wxString&, int, int, bool) {}
bool CInterfaz::RefreshPulse(const wxString&) { return false; }
bool CInterfaz::RefreshPulse(int, const wxString&) { return false; }
void CInterfaz::SetGaugeRange(int) {}
bool CInterfaz::IsSplashShown() { return false; }
void CInterfaz::SplashStep(const wxString&) {}
void CInterfaz::UpdateNow() { Update(); }
int CInterfaz::GetItemListScrollPosition() { return 0; }
void CInterfaz::SetItemListScrollPosition(int) {}
void CInterfaz::SetGaugeMainMessage(const wxString&) {}
void CInterfaz::EnableGaugeOkButton(bool) {}
void CInterfaz::EnableGaugeCancelButton(bool) {}
void CInterfaz::SetGaugeButtonCallback(GaugeButtonCallback, void*) {}

}  // namespace vostrell

// The main frame's project side that shows nothing: no view is set up or
// cleared, no title or page is kept, no progress is drawn. Fixtures and
// benchmarks that need a frame only to be there derive from it and override
// what they watch (the progress lines, the gauge).
#pragma once

#include "project/ProjectWindow.h"

namespace vostrell {
namespace test {

class QuietProjectWindow : public IProjectWindow {
public:
    bool ClearInterface() override { return true; }
    void SetUpInterfaceForNew() override {}
    long SetUpInterfaceForLoad() override { return 0; }
    void ShowMainTabs() override {}
    void ResetScrollRates() override {}
    void SetWindowTitle(const StoreData&) override {}
    void SetFrameTitle(const wxString&) override {}
    void SetPageContent(int32_t, const wxString&) override {}
    void SetSelectedStaticPage(int32_t) override {}
    void ShowProgress(const wxString&, const wxString&, int, int, bool) override {}
    bool RefreshPulse(const wxString&) override { return false; }
    bool RefreshPulse(int, const wxString&) override { return false; }
    void SetGaugeRange(int) override {}
    bool IsSplashShown() override { return false; }
    void SplashStep(const wxString&, int) override {}
    void UpdateNow() override {}
    int GetItemListScrollPosition() override { return 0; }
    void SetItemListScrollPosition(int) override {}
};

}  // namespace test
}  // namespace vostrell

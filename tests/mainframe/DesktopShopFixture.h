// The main frame over the real catalogue model (SampleShopFixture) on a
// display with a window manager of its own, as on the owner's desktop:
// openbox is started before the frame is shown, so that it frames the frame,
// and a test begins once the window manager has made the frame active. Such
// tests are programs of their own: the toolkit keeps what it learnt of the
// window manager (its frame sizes) for the rest of the process.
// Last among a test's includes: it brings Xlib.
#pragma once

#include "SampleShopFixture.h"

#include <memory>

#include "support/WindowManagerRun.h"

namespace vostrell {
namespace test {

class DesktopShopFixture : public SampleShopFixture {
protected:
    void SetUp() override {
        m_manager = std::make_unique<WindowManagerRun>();
        ASSERT_GT(m_manager->Pid(), 0);
        SampleShopFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PumpUntil([] { return WindowManagerRun::Running(); }, std::chrono::seconds(30)))
            << "openbox did not start";
        ASSERT_TRUE(PumpUntil([this] { return m_frame->IsActive(); }, std::chrono::seconds(30)))
            << "the window manager never made the window active";
    }
    void TearDown() override {
        SampleShopFixture::TearDown();
        m_manager.reset();
    }

    std::unique_ptr<WindowManagerRun> m_manager;
};

}  // namespace test
}  // namespace vostrell

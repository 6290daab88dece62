// The main frame as a window: creation, ids and destruction.
#include "mainframe/Interfaz.h"

#include <gtest/gtest.h>

namespace vostrell {
namespace {

TEST(InterfazTest, FrameIsCreatedWithItsIdAndDestroyed) {
    CInterfaz* frame = new CInterfaz(wxT("Vostrell"), wxSize(1050, 750));
    EXPECT_EQ(ID_INTERFAZ, frame->GetId());
    EXPECT_EQ(wxT("frame"), frame->GetName());
    frame->Destroy();
}

}  // namespace
}  // namespace vostrell


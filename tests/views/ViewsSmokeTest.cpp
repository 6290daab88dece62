// The library is linked and a view window can live under the test display.
#include "views/MiCollapsablePane.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace vostrell {
namespace {

TEST(ViewsSmoke, APaneWindowLivesInAFrame) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("views"));
    CCollapsable* pane = new CCollapsable;
    EXPECT_FALSE(pane->IsInitialized());
    EXPECT_EQ(wxT("7-42"), MakeProductReference(7, 42));
    delete pane;
    frame->Destroy();
}

}  // namespace
}  // namespace vostrell

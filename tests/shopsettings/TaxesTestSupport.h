// What the tax window tests share: real clicks, the project's rate list and
// the grid's column labels.
#pragma once

#include "dialogs/DialogTestSupport.h"
#include "project/ProjectManager.h"
#include "shopsettings/TaxesGrid.h"
#include "support/TestEnv.h"

#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <vector>

namespace vostrell {
namespace test {

inline void Settle(int milliseconds = 150) { PumpFor(std::chrono::milliseconds(milliseconds)); }

// A real click at a point of a window's client area.
inline void ClickAt(wxWindow* window, const wxPoint& point) {
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    Settle(60);
    sim.MouseClick();
    Settle(150);
}

inline void ClickCentre(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    ClickAt(window, wxPoint(size.x / 2, size.y / 2));
}

// Types `text` key by key into the entry box a dialog asked with, and
// confirms it with OK.
inline void TypeIntoEntryAndConfirm(wxDialog* ask, const wxString& text) {
    auto* entry = dynamic_cast<wxTextEntryDialog*>(ask);
    ASSERT_NE(nullptr, entry);
    wxTextCtrl* field = nullptr;
    for (wxWindow* child : entry->GetChildren())
        if (auto* typed = dynamic_cast<wxTextCtrl*>(child)) field = typed;
    ASSERT_NE(nullptr, field);
    TypeInto(field, text);
    EXPECT_TRUE(PumpUntil([&] { return field->GetValue() == text; }, std::chrono::seconds(30))) << field->GetValue();
    ClickId(entry, wxID_OK);
}

inline std::vector<int64_t> ProjectRates() {
    std::vector<int64_t> values;
    for (const DecimalValue& rate : ProjectManager::GetInstance()->GetTaxRates()) values.push_back(rate.value);
    return values;
}

// The texts of every label inside the window.
inline std::vector<wxString> StaticLabels(wxWindow* window) {
    std::vector<wxString> labels;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child)) labels.push_back(label->GetLabel());
        for (const wxString& inner : StaticLabels(child)) labels.push_back(inner);
    }
    return labels;
}

inline std::vector<wxString> ColLabels(TaxesGrid* grid) {
    std::vector<wxString> labels;
    for (int col = 0; col < grid->GetNumberCols(); ++col) labels.push_back(grid->GetColLabelValue(col));
    return labels;
}

}  // namespace test
}  // namespace vostrell

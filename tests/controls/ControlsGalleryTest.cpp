// A small gallery window of the painted controls in their states, with the
// Default skin's pictures, kept as artifacts/controls-gallery.png for a
// person to look at.
#include "ControlsFixture.h"
#include "controls/ControlSwitch.h"
#include "controls/CustomNoteBook.h"
#include "controls/SimpleButton.h"
#include "controls/ToolBarBook.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace vostrell {
namespace {

using test::ControlsTest;

wxBitmap Skin(const wxString& name) {
    wxBitmap bitmap;
    bitmap.LoadFile(test::SourceDir() + wxT("/data/archive/Skins/Default/") + name,
                    wxBITMAP_TYPE_PNG);
    return bitmap;
}

void Ignore(void*, int32_t) {}
void IgnoreSwitch(void*) {}

// A titled cell of the gallery holding one control.
wxPanel* Cell(wxWindow* parent, wxSizer* sizer, const wxString& title, const wxSize& size) {
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(parent, wxID_ANY, title), 0, wxBOTTOM, 4);
    wxPanel* host = new wxPanel(parent, wxID_ANY, wxDefaultPosition, size);
    host->SetMinSize(size);
    host->SetBackgroundColour(parent->GetBackgroundColour());
    column->Add(host, 0);
    sizer->Add(column, 0, wxALL, 8);
    return host;
}

TEST_F(ControlsTest, GalleryOfThePaintedControls) {
    for (const wxString name : {wxT("Payment.png"), wxT("SwapViewEnabled.png")})
        ASSERT_TRUE(Skin(name).IsOk()) << name;
    m_frame->SetSize(980, 620);
    m_panel->SetBackgroundColour(*wxWHITE);
    wxBoxSizer* rows = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    rows->Add(top);
    rows->Add(bottom);
    m_panel->SetSizer(rows);

    // A horizontal tool-bar book as the shop settings use it, page 1 shown.
    wxPanel* host = Cell(m_panel, top, wxT("Tool-bar book, horizontal"), wxSize(440, 200));
    tbToolBarBook* book = new tbToolBarBook(host, wxSize(440, 200), wxT("book"), wxNullColour);
    book->SetBackgroundColour(wxColour(224, 232, 244));
    book->CreateToolBar(TOOLBAR_HORIZONTAL, *wxWHITE);
    book->m_ButtonSize = wxSize(70, 70);
    wxBoxSizer* groups = new wxBoxSizer(wxVERTICAL);
    const wxString tabs[][2] = {{wxT("Settings.png"), wxT("&Shop")},
                                {wxT("Payment.png"), wxT("&Payment")},
                                {wxT("Shipping.png"), wxT("S&hipping")},
                                {wxT("Taxes.png"), wxT("&Taxes")}};
    for (const auto& tab : tabs) {
        wxBoxSizer* group = new wxBoxSizer(wxVERTICAL);
        group->Add(new wxStaticBitmap(book, wxID_ANY, Skin(tab[0])));
        group->Add(new wxStaticText(book, wxID_ANY, tab[1]));
        wxPanel* page = new wxPanel(book);
        new wxStaticText(page, wxID_ANY, wxT("Page ") + wxControl::RemoveMnemonics(tab[1]),
                         wxPoint(10, 10));
        group->Add(page);
        groups->Add(group);
    }
    book->SetSizer(groups);
    book->CreatePagesFromSizer();
    book->SetSelection(1);

    // A vertical one, with the default grey-to-white selected tab.
    host = Cell(m_panel, top, wxT("Tool-bar book, vertical"), wxSize(300, 200));
    tbToolBarBook* column = new tbToolBarBook(host, wxSize(300, 200), wxT("book"),
                                              wxColour(240, 240, 240));
    column->m_ButtonSize = wxSize(90, 64);
    wxBoxSizer* vgroups = new wxBoxSizer(wxVERTICAL);
    for (const wxString picture : {wxT("Server.png"), wxT("Styles.png"), wxT("Publish.png")}) {
        wxBoxSizer* group = new wxBoxSizer(wxVERTICAL);
        group->Add(new wxStaticBitmap(column, wxID_ANY, Skin(picture)));
        group->Add(new wxStaticText(column, wxID_ANY, picture.BeforeLast(wxT('.'))));
        group->Add(new wxPanel(column));
        vgroups->Add(group);
    }
    column->SetSizer(vgroups);
    column->CreatePagesFromSizer();
    column->SetSelection(0);

    // Base-look buttons: normal, hovered, pressed and disabled.
    host = Cell(m_panel, bottom, wxT("Tool bar: normal, hover, pressed, disabled"),
                wxSize(300, 80));
    PaintableCustomToolBar* bar = new PaintableCustomToolBar(host, wxT("bar"), TOOLBAR_HORIZONTAL);
    CCustomToolBarBtn* buttons[4];
    const wxString names[] = {wxT("Preview.png"), wxT("Publish.png"), wxT("SaveShop.png"),
                              wxT("OpenShop.png")};
    const wxString labels[] = {wxT("Preview"), wxT("Publish"), wxT("Save"), wxT("Open")};
    for (int i = 0; i < 4; ++i)
        buttons[i] = CCustomToolBar::AddButton(bar, new CCustomToolBarBtn, Skin(names[i]),
                                               labels[i], 0, wxNullBitmap, Skin(names[i]),
                                               wxDefaultSize, true);
    wxMouseEvent enter(wxEVT_ENTER_WINDOW), down(wxEVT_LEFT_DOWN);
    buttons[1]->OnMouseEnterLeave(enter);
    buttons[2]->OnMouseEnterLeave(enter);
    buttons[2]->OnLeftDown(down);
    buttons[3]->Disable();
    bar->SetSize(300, 80);
    bar->Layout();

    // Simple buttons: enabled, disabled, on a tiled pattern.
    host = Cell(m_panel, bottom, wxT("Simple buttons"), wxSize(120, 40));
    new CSimpleButton(host, wxPoint(15, 20), Skin(wxT("ArrowNext.png")), *wxWHITE, &Ignore, host, 0);
    CSimpleButton* grey = new CSimpleButton(host, wxPoint(50, 20), Skin(wxT("ArrowNext.png")),
                                            *wxWHITE, &Ignore, host, 1);
    grey->Disable();
    CSimpleButton* tiled = new CSimpleButton(host, wxPoint(85, 20), Skin(wxT("ArrowNext.png")),
                                             *wxWHITE, &Ignore, host, 2);
    wxImage stripes(1, 4);
    stripes.SetRGB(0, 0, 200, 220, 255);
    stripes.SetRGB(0, 1, 200, 220, 255);
    stripes.SetRGB(0, 2, 255, 255, 255);
    stripes.SetRGB(0, 3, 255, 255, 255);
    tiled->SetBackgroundImage(wxBitmap(stripes));

    // The switch in both states.
    static wxBitmap swap[] = {Skin(wxT("SwapViewEnabled.png")), Skin(wxT("SwapViewDisabled.png")),
                              Skin(wxT("SwapViewEnabledOver.png")),
                              Skin(wxT("SwapViewDisabledOver.png"))};
    for (bool state : {false, true}) {
        host = Cell(m_panel, bottom, state ? wxT("Switch: pages") : wxT("Switch: products"),
                    swap[0].GetSize() + wxSize(10, 0));
        // A vertical pattern for the switch to carry on behind its picture.
        host->Bind(wxEVT_PAINT, [host](wxPaintEvent&) {
            wxPaintDC dc(host);
            dc.GradientFillLinear(host->GetClientRect(), wxColour(250, 250, 250),
                                  wxColour(205, 215, 230), wxDOWN);
        });
        CControlSwitch* control = new CControlSwitch(host, &swap[0], &swap[1], &swap[2], &swap[3],
                                                     wxT("Products"), wxT("Pages"),
                                                     wxT("Switch View"), &IgnoreSwitch, host);
        control->Move(10, 0);  // as a tool bar places it, clear of the left edge
        control->Enable(state);
    }

    // The undoable notebook.
    host = Cell(m_panel, bottom, wxT("Notebook"), wxSize(260, 90));
    CCustomNoteBook* notebook = new CCustomNoteBook(host, 10037, wxT("notebook"));
    notebook->AddPage(new wxPanel(notebook), wxT("Item List"));
    notebook->AddPage(new wxPanel(notebook), wxT("Item Detail"));
    notebook->SetSize(260, 90);

    m_panel->Layout();
    m_frame->Layout();
    Pump(400);
    EXPECT_TRUE(test::SaveArtifact(test::Grab(m_panel), wxT("controls-gallery")));
    // The shown tab is the selected one, the others can be clicked.
    EXPECT_FALSE(book->GetPageRecord(1)->button->IsEnabled());
    EXPECT_TRUE(book->GetPageRecord(0)->button->IsEnabled());
}

}  // namespace
}  // namespace vostrell

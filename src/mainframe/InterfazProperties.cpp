// The two pages of the product properties notebook: " Basic Info " (labels,
// pricing, optional charges, flags) and " More Options " (weight, option
// lists, quantities, reference code). The fields start empty; the frame's
// operations fill them for the selected products.
#include "mainframe/Interfaz.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "controls/RemainingCharacters.h"
#include "mainframe/LayoutHelpers.h"
#include "mainframe/NoSashSplitterWindow.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcscreen.h>
#include <wx/generic/statbmpg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/wrapsizer.h>
#include <wx/wupdlock.h>

// Labels, boxes and buttons take the frame's small fonts; the text fields
// keep the desktop's font, since an entry given a font of its own grows
// taller than its text on GTK.

namespace vostrell {

using layout::Add;
using layout::Spacer;

namespace {

wxStaticBoxSizer* Box(wxWindow* parent, const wxString& title, const wxFont& font) {
    wxStaticBox* box = new wxStaticBox(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                                       0, wxT("groupBox"));
    box->SetFont(font);
    return new wxStaticBoxSizer(box, wxVERTICAL);
}

// A numeric field: right-aligned, Enter handled, with the focus-loss and
// character handlers. It is at least wide enough to show `widest` whole.
CCustomTextCtrl* NumericField(wxWindow* parent, wxWindowID id, int width,
                              const wxString& widest = wxEmptyString) {
    CCustomTextCtrl* field =
        new CCustomTextCtrl(parent, id, true, true, true, wxEmptyString, wxDefaultPosition,
                            wxSize(width, -1), wxTE_RIGHT | wxTE_PROCESS_ENTER, wxT("text"));
    if (!widest.empty()) {
        // Measured on the screen: the field itself is not set up yet. Its
        // frame and padding take about a line's height around the text.
        wxScreenDC dc;
        dc.SetFont(field->GetFont());
        const wxSize text = dc.GetTextExtent(widest);
        const int needed = text.x + text.y + 8;
        if (needed > width) field->SetMinSize(wxSize(needed, field->GetMinSize().y));
    }
    return field;
}

wxCheckBox* CheckBox(wxWindow* parent, wxWindowID id, const wxString& label, long style) {
    return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, style,
                          wxDefaultValidator, wxT("check"));
}

wxRadioButton* Radio(wxWindow* parent, wxWindowID id, const wxString& label, const wxFont& font) {
    wxRadioButton* radio = new wxRadioButton(parent, id, label, wxDefaultPosition, wxDefaultSize,
                                             0, wxDefaultValidator, wxT("radioButton"));
    radio->SetFont(font);
    return radio;
}

wxStaticBitmapBase* Picture(wxWindow* parent, const wxSize& size) {
    return new wxGenericStaticBitmap(parent, wxID_STATIC, wxNullBitmap, wxDefaultPosition, size,
                                     0, wxT("staticBitmap"));
}

// A row of a pricing or charges grid: a spacer, the label and the control.
void GridRow(wxFlexGridSizer* grid, wxStaticText* label, wxWindow* control,
             int labelFlags = wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxLEFT | wxTOP | wxBOTTOM) {
    Spacer(grid, 5, 5, wxALIGN_CENTER | wxALL, 5);
    Add(grid, label, 0, labelFlags, 5);
    Add(grid, control, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
}

}  // namespace

void CInterfaz::CreateBasicInfoPage() {
    const wxFont normal = layout::TahomaFont(8);
    const wxFont bold = layout::TahomaFont(8, wxFONTWEIGHT_BOLD);
    const wxFont small = layout::TahomaFont(7);

    m_pBasicInfoWindow =
        new wxScrolledWindow(m_pPropertiesNotebook, ID_INTERFAZ_BASIC_INFO, wxDefaultPosition,
                             wxDefaultSize, wxVSCROLL | wxHSCROLL | wxBORDER_NONE, wxT("panel"));
    wxScrolledWindow* page = m_pBasicInfoWindow;
    page->SetScrollRate(1, 1);
    // The panel is narrow and its rows packed: a field's note stands on the
    // field's row, reaching out over the view beside the panel, where no
    // other row's label or field makes it read as that row's.
    KeepNotesOnTheirRows(page);
    wxBoxSizer* pageSizer = new wxBoxSizer(wxVERTICAL);
    const int spacerFlags = wxALIGN_CENTER_HORIZONTAL | wxALL;

    Spacer(pageSizer, 5, 2, spacerFlags);

    // " Labels ": title and short description with their counters.
    m_pLabelsSizer = Box(page, _(" Labels "), normal);
    m_pTitleLabel = layout::Label(page, _("Title:"), normal);
    Add(m_pLabelsSizer, m_pTitleLabel, 0, wxALL, 4);
    m_pTitleText = new CCustomTextCtrl(page, ID_INTERFAZ_TITLE, false, true, true, wxEmptyString,
                                       wxDefaultPosition, wxDefaultSize,
                                       wxTE_PROCESS_ENTER | wxTE_RICH, wxT("text"));
    Add(m_pLabelsSizer, m_pTitleText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 3);
    auto counterRow = [&](wxStaticText*& label, wxStaticText*& count, const wxString& limit) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        label = layout::Label(page, _("Remaining characters:"), small);
        Add(row, label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
        count = layout::Label(page, limit, small);
        Add(row, count, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
        Add(m_pLabelsSizer, row, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 5);
    };
    counterRow(m_pTitleRemainingLabel, m_pTitleRemainingCount, wxT("50"));
    Spacer(m_pLabelsSizer, 5, 0, spacerFlags);
    m_pShortDescriptionLabel = layout::Label(page, _("Short Description:"), normal);
    Add(m_pLabelsSizer, m_pShortDescriptionLabel, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
    // Two lines of text tall, whatever the desktop's font.
    const int twoLines = 2 * page->GetCharHeight() + 16;
    m_pShortDescriptionText = new CCustomTextCtrl(
        page, ID_INTERFAZ_SHORT_DESCRIPTION, false, true, true, wxEmptyString, wxDefaultPosition,
        wxSize(-1, std::max(44, twoLines)), wxTE_MULTILINE | wxTE_RICH, wxT("text"));
    Add(m_pLabelsSizer, m_pShortDescriptionText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 3);
    counterRow(m_pShortDescriptionRemainingLabel, m_pShortDescriptionRemainingCount, wxT("75"));
    Add(pageSizer, m_pLabelsSizer, 0, wxEXPAND | wxALL, 5);

    // " Pricing ".
    m_pPricingSizer = Box(page, _(" Pricing "), normal);
    wxFlexGridSizer* pricing = new wxFlexGridSizer(3, 0, 0);
    pricing->AddGrowableRow(3);
    m_pRetailPriceLabel = layout::Label(page, _("Retail Price:"), normal);
    m_pRetailPriceText = NumericField(page, ID_INTERFAZ_RETAIL_PRICE, 83);
    GridRow(pricing, m_pRetailPriceLabel, m_pRetailPriceText);
    m_pDiscountLabel = layout::Label(page, _("Discount:"), normal);
    m_pDiscountText = NumericField(page, ID_INTERFAZ_DISCOUNT, 83);
    GridRow(pricing, m_pDiscountLabel, m_pDiscountText);
    m_pApplyAsPercentLabel = layout::Label(page, _("Apply as % :"), normal);
    m_pApplyAsPercentCheck =
        CheckBox(page, ID_INTERFAZ_APPLY_AS_PERCENT, wxEmptyString, wxWANTS_CHARS);
    GridRow(pricing, m_pApplyAsPercentLabel, m_pApplyAsPercentCheck);
    m_pYourPriceLabel = layout::Label(page, _("Your Price:"), bold);
    m_pYourPriceText = new wxTextCtrl(page, ID_INTERFAZ_YOUR_PRICE, wxEmptyString,
                                      wxDefaultPosition, wxSize(83, -1),
                                      wxTE_READONLY | wxTE_RIGHT | wxTE_PROCESS_ENTER,
                                      wxDefaultValidator, wxT("text"));
    GridRow(pricing, m_pYourPriceLabel, m_pYourPriceText);
    Add(m_pPricingSizer, pricing, 0, wxALIGN_RIGHT | wxALL, 5);
    Add(pageSizer, m_pPricingSizer, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    Spacer(pageSizer, 5, 0, spacerFlags);

    // " Optional Charges ".
    m_pOptionalChargesSizer = Box(page, _(" Optional Charges "), normal);
    wxFlexGridSizer* charges = new wxFlexGridSizer(3, 0, 0);
    charges->AddGrowableRow(1);
    charges->AddGrowableCol(2);
    m_pTaxLabel = layout::Label(page, _("Tax (%):"), normal);
    m_pTaxCombo = new wxComboBox(page, ID_INTERFAZ_TAX_COMBO, wxEmptyString, wxDefaultPosition,
                                 wxSize(83, -1), 0, nullptr, wxCB_READONLY | wxWANTS_CHARS,
                                 wxDefaultValidator, wxT("comboBox"));
    GridRow(charges, m_pTaxLabel, m_pTaxCombo);
    m_pShippingLabel = layout::Label(page, _("Shipping:"), normal);
    m_pShippingText = NumericField(page, ID_INTERFAZ_SHIPPING, 83);
    GridRow(charges, m_pShippingLabel, m_pShippingText);
    m_pHandlingLabel = layout::Label(page, _("Handling:"), normal);
    m_pHandlingText = NumericField(page, ID_INTERFAZ_HANDLING, 83);
    GridRow(charges, m_pHandlingLabel, m_pHandlingText);
    m_pApplyDefaultLabel = layout::Label(page, _("Apply default:"), normal);
    m_pApplyDefaultCheck = CheckBox(page, ID_INTERFAZ_APPLY_DEFAULT, wxEmptyString, 0);
    GridRow(charges, m_pApplyDefaultLabel, m_pApplyDefaultCheck,
            wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxLEFT);
    Add(m_pOptionalChargesSizer, charges, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 5);
    wxFlexGridSizer* note = new wxFlexGridSizer(2, 0, 0);
    note->AddGrowableCol(1);
    const int noteFlags = wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL;
    Spacer(note, 1, 5, noteFlags);
    m_pChargesNoteLabel = layout::Label(page, _("Note: Amounts shown only on checkout page"), small);
    Add(note, m_pChargesNoteLabel, 0, noteFlags, 0);
    // The page must show its last row, the publish flag, in a frame of the
    // default size on a desktop (1023 x 721 inside the window manager's
    // frame): the boxes below the prices keep their spacing tight.
    Add(m_pOptionalChargesSizer, note, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    Add(pageSizer, m_pOptionalChargesSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    Spacer(pageSizer, 5, 0, spacerFlags);

    // " Product Flags ": featured and publish, each a picture and a check box.
    m_pProductFlagsSizer = Box(page, _(" Product Flags "), normal);
    auto flagRow = [&](wxStaticBitmapBase*& picture, wxCheckBox*& check, wxWindowID id,
                       const wxString& label, int gridFlags, int checkFlags) {
        wxFlexGridSizer* grid = new wxFlexGridSizer(4, 0, 0);
        Spacer(grid, 15, 5, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL);
        picture = Picture(page, wxDefaultSize);
        Add(grid, picture, 0, wxALIGN_CENTER | wxALL, 0);
        Spacer(grid, 15, 5, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL);
        check = CheckBox(page, id, label, wxWANTS_CHARS);
        check->SetFont(normal);
        Add(grid, check, 0, checkFlags, 3);
        Add(m_pProductFlagsSizer, grid, 0, gridFlags, 4);
    };
    flagRow(m_pFeaturedBitmap, m_pFeaturedCheck, ID_INTERFAZ_FEATURED_CHECK,
            _(" Show on shop homepage"), wxEXPAND | wxLEFT,
            wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP);
    flagRow(m_pPublishBitmap, m_pPublishCheck, ID_INTERFAZ_PUBLISH_CHECK, _(" Publish product"),
            wxEXPAND | wxLEFT | wxTOP, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL);
    Add(pageSizer, m_pProductFlagsSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    page->SetSizer(pageSizer);
    pageSizer->Fit(page);
    m_pPropertiesNotebook->AddPage(page, _(" Basic Info "), false);
}

void CInterfaz::CreateMoreOptionsPage() {
    // Only the page itself: its fields are built when the owner first opens
    // it (MoreOptionsPage). Its radio buttons alone would make GTK load its
    // picture renderer at start.
    m_pMoreOptionsWindow =
        new wxScrolledWindow(m_pPropertiesNotebook, ID_INTERFAZ_MORE_OPTIONS, wxDefaultPosition,
                             wxDefaultSize, wxVSCROLL | wxHSCROLL | wxBORDER_NONE, wxT("panel"));
    m_pMoreOptionsWindow->SetScrollRate(1, 1);
    m_pPropertiesNotebook->AddPage(m_pMoreOptionsWindow, _(" More Options "), false);
}

wxScrolledWindow* CInterfaz::MoreOptionsPage() {
    if (!m_pMoreOptionsWindow || IsMoreOptionsPageBuilt()) return m_pMoreOptionsWindow;
    wxWindowUpdateLocker frozen(this);
    BuildMoreOptionsContents();
    SetUpMoreOptionsFields();
    EnableOptionControls(m_bOptionControlsEnabled);
    ShowMoreOptions(true);
    FitPropertiesNotebookWidth();
    m_pMoreOptionsWindow->Layout();
    m_pMoreOptionsWindow->FitInside();
    return m_pMoreOptionsWindow;
}

namespace {
// The properties panel's usual width, in dialog units (a quarter of the
// font's average character width each).
constexpr int kUsualPropertiesWidth = 158;
}  // namespace

void CInterfaz::FitPropertiesNotebookWidth() {
    // The sash leaves the properties at least the room their pages need:
    // translated labels are longer than the English ones, and a clipped
    // field is no use even in a window that scrolls.
    int pageWidth = 0;
    for (wxWindow* page : {static_cast<wxWindow*>(m_pBasicInfoWindow), static_cast<wxWindow*>(m_pMoreOptionsWindow)})
        if (page && page->GetSizer()) pageWidth = std::max(pageWidth, page->GetSizer()->GetMinSize().x);
    // The pages' widths change with the language and with what the fields
    // hold (the tax box grows to a long name): the panel follows them both
    // ways, so the same shop in the same language always gets the same
    // panel, however it was opened and whatever came before. It is never
    // narrower than its usual width in the desktop's font, which every
    // language and the usual tax names fit in: it changes only for a longer
    // translation or name.
    const int usual = m_pPropertiesNotebook->ConvertDialogToPixels(wxSize(kUsualPropertiesWidth, 0)).x;
    const int width = std::max(usual, m_pPropertiesNotebook->CalcSizeFromPage(wxSize(pageWidth, 0)).x);
    m_pPropertiesNotebook->SetMinSize(wxSize(width, -1));
    if (m_pProductsSplitter && m_pProductsSplitter->IsSplit()) m_pProductsSplitter->KeepSecondPaneWidth(width);
    // Each page scrolls over what it holds now: a page laid out with the
    // toolkit's first guesses would scroll sideways over nothing.
    for (wxWindow* page : {static_cast<wxWindow*>(m_pBasicInfoWindow), static_cast<wxWindow*>(m_pMoreOptionsWindow)})
        if (page && page->GetSizer()) {
            page->Layout();
            page->FitInside();
        }
}

void CInterfaz::BuildMoreOptionsContents() {
    const wxFont normal = layout::TahomaFont(8);
    const wxFont bold = layout::TahomaFont(8, wxFONTWEIGHT_BOLD);

    wxScrolledWindow* page = m_pMoreOptionsWindow;
    wxBoxSizer* pageSizer = new wxBoxSizer(wxVERTICAL);
    const int spacerFlags = wxALIGN_CENTER_HORIZONTAL | wxALL;

    // " Weight ".
    m_pWeightSizer = Box(page, _(" Weight "), normal);
    Spacer(m_pWeightSizer, 5, 7, spacerFlags);
    wxFlexGridSizer* weight = new wxFlexGridSizer(3, 0, 0);
    m_pWeightLabel = layout::Label(page, _("Weight:"), normal);
    Add(weight, m_pWeightLabel, 0, wxALIGN_CENTER | wxLEFT, 5);
    m_pWeightText = NumericField(page, ID_INTERFAZ_WEIGHT, 71);
    m_pWeightText->SetNumberKind(NumberKind::Decimal, 2);
    Add(weight, m_pWeightText, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxLEFT, 10);
    m_pWeightUnitChoice = new wxChoice(page, ID_INTERFAZ_WEIGHT_UNIT, wxDefaultPosition,
                                       wxSize(65, -1), 0, nullptr, wxWANTS_CHARS,
                                       wxDefaultValidator, wxT("choice"));
    Add(weight, m_pWeightUnitChoice, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, 5);
    Add(m_pWeightSizer, weight, 0, wxALIGN_RIGHT | wxTOP | wxBOTTOM, 0);
    Spacer(m_pWeightSizer, 5, 1, spacerFlags);
    Add(pageSizer, m_pWeightSizer, 0, wxEXPAND | wxALL, 5);

    Spacer(pageSizer, 5, 2, spacerFlags);

    // " Optional Fields ": two option lists, each with a name, its values
    // and four picture buttons (up, down, add, remove).
    m_pOptionalFieldsSizer = Box(page, _(" Optional Fields "), normal);
    Spacer(m_pOptionalFieldsSizer, 5, 8, wxALIGN_CENTER_HORIZONTAL);
    auto optionGrid = [&](const wxString& title, wxWindowID nameId, wxWindowID valuesId,
                          wxStaticText*& label, CCustomTextCtrl*& name, wxStaticText*& remaining,
                          wxStaticText*& valuesLabel, wxListBox*& values,
                          wxStaticBitmapBase*& up, wxStaticBitmapBase*& down,
                          wxStaticBitmapBase*& more, wxStaticBitmapBase*& minus) {
        wxFlexGridSizer* grid = new wxFlexGridSizer(3, 0, 0);
        Spacer(grid, 1, 5, wxALIGN_CENTER);
        label = layout::Label(page, title, normal);
        Add(grid, label, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxLEFT | wxTOP | wxBOTTOM, 5);
        name = new CCustomTextCtrl(page, nameId, false, false, true, wxEmptyString,
                                         wxDefaultPosition, wxSize(103, -1),
                                         wxTE_PROCESS_ENTER | wxTE_RICH, wxT("text"));
        Add(grid, name, 0, wxALIGN_CENTER | wxLEFT, 15);
        Add(m_pOptionalFieldsSizer, grid, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxTOP, 5);

        // What is left of the name's 25 characters, under it as under the
        // title. A row of its own, as wide as the box: in the name's column
        // it would widen the page past its panel. The two grids line up, as
        // each ends in a column of the same width at the box's right edge.
        m_pOptionalFieldsSizer->Add(RemainingCharactersRow(page, name, 25, layout::TahomaFont(7), &remaining), 0,
                                    wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 4);

        grid = new wxFlexGridSizer(3, 0, 0);
        Spacer(grid, 1, 5, wxALIGN_CENTER);
        valuesLabel = layout::Label(page, _("Values:"), normal);
        Add(grid, valuesLabel, 0, wxALIGN_RIGHT | wxLEFT | wxBOTTOM, 5);
        values = new wxListBox(page, valuesId, wxDefaultPosition, wxSize(103, 71), 0, nullptr,
                               wxLB_SINGLE | wxWANTS_CHARS, wxDefaultValidator, wxT("listBox"));
        values->SetFont(bold);
        Add(grid, values, 0, wxALIGN_CENTER | wxLEFT, 15);

        Spacer(grid, 1, 5, wxALIGN_CENTER);
        Spacer(grid, 5, 5, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 10);
        wxFlexGridSizer* buttons = new wxFlexGridSizer(7, 0, 0);
        buttons->AddGrowableCol(0);
        up = Picture(page, wxSize(16, 16));
        Add(buttons, up, 0, wxALIGN_CENTER | wxRIGHT | wxTOP | wxBOTTOM, 0);
        Spacer(buttons, 3, 5, wxALIGN_CENTER);
        down = Picture(page, wxSize(16, 16));
        Add(buttons, down, 0, wxALIGN_CENTER | wxALL, 0);
        Spacer(buttons, 33, 5, wxALIGN_CENTER | wxALL);
        more = Picture(page, wxSize(16, 16));
        Add(buttons, more, 0, wxALIGN_CENTER | wxALL, 0);
        Spacer(buttons, 3, 5, wxALIGN_CENTER);
        minus = Picture(page, wxSize(16, 16));
        Add(buttons, minus, 0, wxALIGN_CENTER | wxLEFT | wxTOP | wxBOTTOM, 0);
        Add(grid, buttons, 0, wxALIGN_CENTER | wxLEFT, 15);
        Add(m_pOptionalFieldsSizer, grid, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 5);
    };
    optionGrid(_("Label Option 1:"), ID_INTERFAZ_OPTION1_NAME, ID_INTERFAZ_OPTION1_VALUES,
               m_pOption1Label, m_pOption1NameText, m_pOption1RemainingCount, m_pOption1ValuesLabel, m_pOption1ValuesList,
               m_pOption1UpBitmap, m_pOption1DownBitmap, m_pOption1AddBitmap,
               m_pOption1RemoveBitmap);
    Spacer(m_pOptionalFieldsSizer, 5, 4, spacerFlags);
    optionGrid(_("Label Option 2:"), ID_INTERFAZ_OPTION2_NAME, ID_INTERFAZ_OPTION2_VALUES,
               m_pOption2Label, m_pOption2NameText, m_pOption2RemainingCount, m_pOption2ValuesLabel, m_pOption2ValuesList,
               m_pOption2UpBitmap, m_pOption2DownBitmap, m_pOption2AddBitmap,
               m_pOption2RemoveBitmap);
    Add(pageSizer, m_pOptionalFieldsSizer, 0, wxEXPAND | wxALL, 5);

    Spacer(pageSizer, 5, 1, spacerFlags);

    // " Quantities ": the three quantity rules, one radio group.
    m_pQuantitiesSizer = Box(page, _(" Quantities "), normal);
    const int centred = wxALIGN_CENTER | wxALL;
    // Narrow fields, but never too narrow for a four-digit quantity: the
    // desktop's entries take room of their own around the text.
    const int quantityWidth = 30;
    Spacer(m_pQuantitiesSizer, 5, 3, spacerFlags);
    wxFlexGridSizer* defaultRow = new wxFlexGridSizer(5, 0, 0);
    Spacer(defaultRow, 0, 5, centred);
    m_pDefaultQuantityRadio =
        Radio(page, ID_INTERFAZ_DEFAULT_QUANTITY_RADIO, _("Use default quantity:"), normal);
    m_pDefaultQuantityRadio->SetValue(true);
    Add(defaultRow, m_pDefaultQuantityRadio, 0, centred, 0);
    Spacer(defaultRow, 0, 5, centred);
    m_pDefaultQuantityText =
        NumericField(page, ID_INTERFAZ_DEFAULT_QUANTITY, quantityWidth, wxT("0000"));
    m_pDefaultQuantityText->SetNumberKind(NumberKind::Whole);
    Add(defaultRow, m_pDefaultQuantityText, 0, centred, 0);
    Add(m_pQuantitiesSizer, defaultRow, 0, wxEXPAND | wxALL, 0);
    Spacer(m_pQuantitiesSizer, 5, 1, spacerFlags);

    // The range's fields follow the radio on its line while they fit; a
    // longer label (German, Spanish) sends them, together, to the next line
    // rather than past the panel's edge.
    wxWrapSizer* rangeRow = new wxWrapSizer(wxHORIZONTAL);
    wxBoxSizer* rangeLabel = new wxBoxSizer(wxHORIZONTAL);
    Spacer(rangeLabel, 0, 5, centred);
    m_pQuantityRangeRadio =
        Radio(page, ID_INTERFAZ_QUANTITY_RANGE_RADIO, _("Use quantity range:"), normal);
    Add(rangeLabel, m_pQuantityRangeRadio, 0, centred, 0);
    Add(rangeRow, rangeLabel, 0, wxALIGN_CENTER_VERTICAL, 0);
    wxBoxSizer* rangeFields = new wxBoxSizer(wxHORIZONTAL);
    Spacer(rangeFields, 4, 5, centred);
    m_pQuantityFromText = NumericField(page, ID_INTERFAZ_QUANTITY_FROM, quantityWidth, wxT("0000"));
    m_pQuantityFromText->SetNumberKind(NumberKind::Whole);
    Add(rangeFields, m_pQuantityFromText, 0, centred, 0);
    m_pQuantityToLabel = layout::Label(page, _("to"), normal);
    Add(rangeFields, m_pQuantityToLabel, 0, centred, 5);
    m_pQuantityToText = NumericField(page, ID_INTERFAZ_QUANTITY_TO, quantityWidth, wxT("0000"));
    m_pQuantityToText->SetNumberKind(NumberKind::Whole);
    Add(rangeFields, m_pQuantityToText, 0, centred, 0);
    Add(rangeRow, rangeFields, 0, wxALIGN_CENTER_VERTICAL, 0);
    Add(m_pQuantitiesSizer, rangeRow, 0, wxEXPAND | wxALL, 0);

    // A second pair of quantity fields, kept hidden.
    wxBoxSizer* customRow = new wxBoxSizer(wxHORIZONTAL);
    const int customFlags = wxALIGN_CENTER_VERTICAL | wxALL;
    Spacer(customRow, 5, 0, customFlags);
    wxTextCtrl* customFrom = new wxTextCtrl(page, ID_INTERFAZ_CUSTOM_QUANTITY_FROM, wxEmptyString,
                                            wxDefaultPosition, wxSize(42, -1), 0,
                                            wxDefaultValidator, wxT("text"));
    Add(customRow, customFrom, 0, customFlags, 5);
    wxStaticText* customTo = layout::Label(page, _("to"), normal);
    Add(customRow, customTo, 0, customFlags, 5);
    wxTextCtrl* customToText = new wxTextCtrl(page, ID_INTERFAZ_CUSTOM_QUANTITY_TO, wxEmptyString,
                                              wxDefaultPosition, wxSize(42, -1), 0,
                                              wxDefaultValidator, wxT("text"));
    Add(customRow, customToText, 0, customFlags, 5);
    customFrom->Hide();
    customTo->Hide();
    customToText->Hide();
    Add(m_pQuantitiesSizer, customRow, 0, wxEXPAND | wxALL, 2);
    Spacer(m_pQuantitiesSizer, 5, 1, spacerFlags);

    wxFlexGridSizer* buyerRow = new wxFlexGridSizer(2, 0, 0);
    Spacer(buyerRow, 0, 5, centred);
    m_pBuyerChoosesRadio =
        Radio(page, ID_INTERFAZ_BUYER_CHOOSES_RADIO, _("Let buyer choose quantity"), normal);
    Add(buyerRow, m_pBuyerChoosesRadio, 0,
        wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 0);
    Add(m_pQuantitiesSizer, buyerRow, 0, wxEXPAND | wxALL, 0);
    // The group's hidden last member, selected when no mode is shown.
    m_pNoQuantityRadio = Radio(page, wxID_ANY, wxEmptyString, normal);
    m_pNoQuantityRadio->Hide();

    wxBoxSizer* customLabelRow = new wxBoxSizer(wxHORIZONTAL);
    Spacer(customLabelRow, 27, 1, wxALIGN_CENTER_VERTICAL | wxALL);
    wxStaticText* customLabel = layout::Label(page, _("Custom Quantity"), normal);
    Add(customLabelRow, customLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
    customLabel->Hide();
    Add(m_pQuantitiesSizer, customLabelRow, 0, wxEXPAND | wxALL, 0);
    Spacer(m_pQuantitiesSizer, 5, 5, spacerFlags);
    Add(pageSizer, m_pQuantitiesSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    Spacer(pageSizer, 5, 1, spacerFlags);

    // " Reference Code": kept hidden, box, label and field.
    wxStaticBoxSizer* referenceSizer = Box(page, _(" Reference Code"), normal);
    Spacer(referenceSizer, 5, 7, spacerFlags);
    wxFlexGridSizer* reference = new wxFlexGridSizer(3, 0, 0);
    Spacer(reference, 1, 5, wxALIGN_CENTER | wxALL, 5);
    wxStaticText* referenceLabel = layout::Label(page, _("Reference Code:"), normal);
    Add(reference, referenceLabel, 0, wxALIGN_CENTER | wxALL, 5);
    m_pReferenceCodeText = new CCustomTextCtrl(
        page, ID_INTERFAZ_REFERENCE_CODE, false, true, false, wxEmptyString, wxDefaultPosition,
        wxSize(83, -1), wxTE_PROCESS_ENTER, wxT("text"));
    Add(reference, m_pReferenceCodeText, 0, wxALIGN_CENTER, 4);
    Add(referenceSizer, reference, 0, wxEXPAND | wxLEFT | wxTOP, 4);
    Spacer(referenceSizer, 5, 7, spacerFlags);
    referenceSizer->GetStaticBox()->Hide();
    referenceLabel->Hide();
    m_pReferenceCodeText->Hide();
    Add(pageSizer, referenceSizer, 0, wxEXPAND | wxALL, 0);

    page->SetSizer(pageSizer);
}

}  // namespace vostrell

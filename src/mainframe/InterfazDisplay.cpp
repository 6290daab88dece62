// The product properties pages (Basic Info and More Options) filled from the
// item list's selection: one product is shown and edited, several show
// placeholders on grey (an edit then goes to all of them), none leaves the
// pages empty and disabled. The fields are written without their change
// callbacks, so showing a product never edits it.
#include "mainframe/Interfaz.h"

#include "controls/CustomNoteBook.h"
#include "controls/CustomTextCtrl.h"
#include "controls/FieldNotice.h"
#include "controls/WeightUnitList.h"
#include "foundation/MoneyHelpers.h"
#include "foundation/RegionalForms.h"
#include "foundation/Trace.h"
#include "model/ProductManager.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/generic/statbmpg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace vostrell {

namespace {

const wchar_t kSource[] = L".\\Sources\\Interface\\InterfazDisplay";

}  // namespace

const wxColour& CInterfaz::PriceColourNone() {
    static const wxColour colour(0, 35, 255);
    return colour;
}
const wxColour& CInterfaz::PriceColourOne() {
    static const wxColour colour(50, 80, 220);
    return colour;
}
const wxColour& CInterfaz::PriceColourSeveral() {
    static const wxColour colour(8, 114, 0);
    return colour;
}
const wxColour& CInterfaz::YourPriceColourDiscounted() {
    static const wxColour colour(220, 80, 50);
    return colour;
}
const wxColour& CInterfaz::PlaceholderBackground() {
    static const wxColour colour(230, 230, 230);
    return colour;
}

std::vector<wxWindow*> CInterfaz::PlaceholderFields() const {
    return {m_pTitleText,         m_pShortDescriptionText, m_pRetailPriceText,   m_pDiscountText,
            m_pYourPriceText,     m_pShippingText,         m_pHandlingText,      m_pWeightText,
            m_pWeightUnitChoice,  m_pOption1NameText,      m_pOption1ValuesList, m_pOption2NameText,
            m_pOption2ValuesList, m_pTaxCombo};
}

void CInterfaz::SetFieldBackgrounds(const wxColour& colour) {
    for (wxWindow* field : PlaceholderFields()) {
        if (!field) continue;
        field->SetBackgroundColour(colour);
        field->Refresh();
    }
}

bool CInterfaz::EnableOptionControls(bool enable) {
    m_bOptionControlsEnabled = enable;
    const std::pair<wxStaticBitmapBase*, const wxBitmap*> pictures[] = {
        {m_pFeaturedBitmap, enable ? &m_bmpStar : &m_bmpStarDisabled},
        {m_pPublishBitmap, enable ? &m_bmpUpload : &m_bmpUploadDisabled},
        {m_pOption1UpBitmap, enable ? &m_bmpArrowUp : &m_bmpArrowUpDisabled},
        {m_pOption1DownBitmap, enable ? &m_bmpArrowDown : &m_bmpArrowDownDisabled},
        {m_pOption1AddBitmap, enable ? &m_bmpMore : &m_bmpMoreDisabled},
        {m_pOption1RemoveBitmap, enable ? &m_bmpMinus : &m_bmpMinusDisabled},
        {m_pOption2UpBitmap, enable ? &m_bmpArrowUp : &m_bmpArrowUpDisabled},
        {m_pOption2DownBitmap, enable ? &m_bmpArrowDown : &m_bmpArrowDownDisabled},
        {m_pOption2AddBitmap, enable ? &m_bmpMore : &m_bmpMoreDisabled},
        {m_pOption2RemoveBitmap, enable ? &m_bmpMinus : &m_bmpMinusDisabled},
    };
    for (const auto& picture : pictures)
        if (picture.first && picture.second->IsOk()) picture.first->SetBitmap(*picture.second);
    return true;
}

bool CInterfaz::SetProductProperties(const ProductData& product, bool severalSelected, bool noneSelected) {
    VTRACE_SCOPE(kSource, L"CInterfaz::SetProductProperties");
    if (!m_pTitleText) VTRACE_RETURN(true);
    // Kept for the More Options page, which shows it when it is built.
    m_shownSelection = noneSelected ? ShownSelection::None
                       : severalSelected ? ShownSelection::Several
                                         : ShownSelection::One;
    m_shownProduct = noneSelected || severalSelected ? ProductData() : product;
    ProductIdsByCategory shownIds;
    if (CProductManager* products = CProductManager::GetInstance())
        if (products->GetSelectedProducts(shownIds) < 0) shownIds.clear();
    if (shownIds != m_shownProductIds) {
        // Other products are shown: what a field said about the ones before
        // is no word about these, and a discount or range entry begun for
        // those ends.
        m_shownProductIds = shownIds;
        for (const auto& fields : {BasicInfoFields(), MoreOptionsFields()})
            for (wxWindow* field : fields)
                if (field) HideFieldNotice(field);
        m_discountsAtEntry.clear();
        m_discountEntryKept = false;
        m_quantitiesAtEntry.clear();
        m_quantityEntryKept = false;
    }
    Freeze();
    ShowTextHints();
    if (noneSelected)
        ShowNoProduct();
    else if (severalSelected)
        ShowSeveralProducts();
    else
        ShowOneProduct(product);
    ShowMoreOptions(false);
    Thaw();
    VTRACE_RETURN(true);
}

void CInterfaz::ShowNoProduct() {
    m_pRetailPriceText->SetForegroundColour(PriceColourNone());
    m_pYourPriceText->SetForegroundColour(*wxBLACK);
    // A grey left from a multiple selection would read as a placeholder:
    // the fields take the desktop's look of a disabled field instead.
    SetFieldBackgrounds(wxNullColour);

    for (wxWindow* field : BasicInfoFields())
        if (field) field->Disable();
    EnableOptionControls(false);

    for (CCustomTextCtrl* field : {m_pTitleText, m_pShortDescriptionText, m_pRetailPriceText, m_pDiscountText})
        field->ChangeValue(wxEmptyString);
    m_pYourPriceText->ChangeValue(wxEmptyString);
    m_pApplyAsPercentCheck->SetValue(false);
    m_pShippingText->ChangeValue(wxEmptyString);
    m_pHandlingText->ChangeValue(wxEmptyString);
    m_pFeaturedCheck->SetValue(false);
    m_pPublishCheck->SetValue(false);
    // No product has a tax category: the box shows none rather than the
    // first one, which would read as this product's.
    if (m_pTaxCombo->GetCount() > 0) m_pTaxCombo->SetSelection(wxNOT_FOUND);
    // GTK's box keeps the text of the entry chosen before (the product
    // selected a moment ago) when the choice is taken away.
    m_pTaxCombo->ChangeValue(wxEmptyString);

    RefreshTitleRemaining();
    RefreshDescriptionRemaining();
}

void CInterfaz::ShowSeveralProducts() {
    // The enabled state stays: an edit applies to every selected product.
    SetFieldBackgrounds(PlaceholderBackground());
    m_pRetailPriceText->SetForegroundColour(PriceColourSeveral());
    m_pYourPriceText->SetForegroundColour(*wxBLACK);

    const wxString several = _("multiple products selected");
    m_pTitleText->ChangeValue(several);
    m_pShortDescriptionText->ChangeValue(several);
    const wxString amount = wxT("#.##");
    for (CCustomTextCtrl* field : {m_pRetailPriceText, m_pDiscountText}) field->ChangeValue(amount);
    m_pYourPriceText->ChangeValue(amount);
    for (CCustomTextCtrl* field : {m_pShippingText, m_pHandlingText}) field->ChangeValue(amount);
    m_pApplyAsPercentCheck->SetValue(false);
    m_pFeaturedCheck->SetValue(false);
    m_pPublishCheck->SetValue(false);
}

void CInterfaz::ShowOneProduct(const ProductData& product) {
    m_pRetailPriceText->SetForegroundColour(PriceColourOne());
    m_pYourPriceText->SetForegroundColour(product.discount == 0 ? *wxBLACK : YourPriceColourDiscounted());
    SetFieldBackgrounds(wxNullColour);

    for (wxWindow* field : BasicInfoFields())
        if (field) field->Enable();
    EnableOptionControls(true);
    // The shop's default charges leave the product's own ones read-only;
    // they are still shown.
    m_pShippingText->Enable(!product.defaultShipping);
    m_pHandlingText->Enable(!product.defaultShipping);

    // An unset text is no text of the owner's: the field shows its hint.
    m_pTitleText->ChangeValue(product.mainHeaderIsSet ? product.mainHeader : wxString());
    m_pShortDescriptionText->ChangeValue(product.secondaryHeaderIsSet ? product.secondaryHeader : wxString());
    // Amounts in the one form the window writes them in, grouped as the
    // product cards group them.
    m_pRetailPriceText->ChangeValue(m_pRetailPriceText->Rules().Written(product.price));
    m_pDiscountText->ChangeValue(m_pDiscountText->Rules().Written(product.discount));
    m_pApplyAsPercentCheck->SetValue(product.applyAsPercent);
    m_pYourPriceText->ChangeValue(ShownMoney(product.yourPrice, wxEmptyString));
    m_pHandlingText->ChangeValue(m_pHandlingText->Rules().Written(product.handling));
    m_pShippingText->ChangeValue(m_pShippingText->Rules().Written(product.shipping));
    m_pApplyDefaultCheck->SetValue(product.defaultShipping);

    FillTaxCombo();
    int tax = 0;
    for (unsigned int i = 0; i < m_pTaxCombo->GetCount(); ++i)
        if (TaxComboName(i).IsSameAs(product.tax, false)) {
            tax = int(i);
            break;
        }
    if (m_pTaxCombo->GetCount() > 0) m_pTaxCombo->SetSelection(tax);

    RefreshTitleRemaining();
    RefreshDescriptionRemaining();

    m_pFeaturedCheck->SetValue((product.flags & PRODUCT_FLAG_STAR) != 0);
    m_pPublishCheck->SetValue((product.flags & PRODUCT_FLAG_UPLOAD) != 0);
}

std::vector<wxWindow*> CInterfaz::BasicInfoFields() const {
    // Shipping and handling follow the shop's default charges for one
    // product (ShowOneProduct).
    return {m_pTitleText,    m_pShortDescriptionText, m_pRetailPriceText, m_pDiscountText,
            m_pApplyAsPercentCheck, m_pYourPriceText, m_pShippingText,    m_pHandlingText,
            m_pFeaturedCheck, m_pPublishCheck,        m_pTaxCombo,        m_pApplyDefaultCheck};
}

std::vector<wxWindow*> CInterfaz::MoreOptionsFields() const {
    return {m_pWeightText,          m_pWeightUnitChoice,   m_pOption1NameText,    m_pOption1ValuesList,
            m_pOption2NameText,     m_pOption2ValuesList,  m_pDefaultQuantityText, m_pQuantityFromText,
            m_pQuantityToText,      m_pDefaultQuantityRadio, m_pQuantityRangeRadio, m_pBuyerChoosesRadio,
            m_pReferenceCodeText};
}

void CInterfaz::ShowMoreOptions(bool justBuilt) {
    // Built on first use: the page shows the selection when it is first opened.
    if (!m_pWeightText || m_shownSelection == ShownSelection::NotYet) return;
    const bool several = m_shownSelection == ShownSelection::Several;
    for (wxWindow* field : {static_cast<wxWindow*>(m_pWeightText), static_cast<wxWindow*>(m_pWeightUnitChoice),
                            static_cast<wxWindow*>(m_pOption1NameText), static_cast<wxWindow*>(m_pOption1ValuesList),
                            static_cast<wxWindow*>(m_pOption2NameText), static_cast<wxWindow*>(m_pOption2ValuesList)}) {
        field->SetBackgroundColour(several ? PlaceholderBackground() : wxNullColour);
        field->Refresh();
    }
    // A multiple selection keeps the fields' enabled state, which the Basic
    // Info fields have always shared: a page built now takes theirs.
    if (!several || justBuilt) {
        const bool enable = several ? m_pTitleText->IsEnabled() : m_shownSelection == ShownSelection::One;
        for (wxWindow* field : MoreOptionsFields())
            if (field) field->Enable(enable);
    }
    EnableOptionControls(m_bOptionControlsEnabled);

    if (m_shownSelection == ShownSelection::None) {
        m_pWeightText->ChangeValue(wxEmptyString);
        m_pOption1NameText->ChangeValue(wxEmptyString);
        m_pOption1ValuesList->Clear();
        m_pOption2NameText->ChangeValue(wxEmptyString);
        m_pOption2ValuesList->Clear();
        m_pOption1ValuesList->Refresh();
        m_pOption2ValuesList->Refresh();
        for (CCustomTextCtrl* field : {m_pDefaultQuantityText, m_pQuantityFromText, m_pQuantityToText})
            field->ChangeValue(wxEmptyString);
        m_pNoQuantityRadio->SetValue(true);
        m_pReferenceCodeText->ChangeValue(wxEmptyString);
        return;
    }
    if (several) {
        m_pWeightText->ChangeValue(wxT("#.##"));
        const wxString options = _("multiple products");
        m_pOption1NameText->ChangeValue(options);
        m_pOption2NameText->ChangeValue(options);
        m_pOption1ValuesList->Clear();
        m_pOption2ValuesList->Clear();
        m_pOption1ValuesList->Refresh();
        m_pOption2ValuesList->Refresh();
        for (CCustomTextCtrl* field : {m_pDefaultQuantityText, m_pQuantityFromText, m_pQuantityToText})
            field->ChangeValue(wxT("##"));
        // The products may differ in their quantity mode: none is shown.
        m_pNoQuantityRadio->SetValue(true);
        return;
    }

    const ProductData& product = m_shownProduct;
    m_pWeightText->ChangeValue(m_pWeightText->Rules().Written(product.weight));
    weightunits::Select(m_pWeightUnitChoice, product.weightUnits);

    m_pOption1NameText->ChangeValue(product.option1);
    m_pOption1ValuesList->Clear();
    if (!product.option1List.empty()) m_pOption1ValuesList->Append(product.option1List);
    m_pOption2NameText->ChangeValue(product.option2);
    m_pOption2ValuesList->Clear();
    if (!product.option2List.empty()) m_pOption2ValuesList->Append(product.option2List);
    m_pOption1ValuesList->Refresh();
    m_pOption2ValuesList->Refresh();

    m_pDefaultQuantityText->ChangeValue(wxString::Format(wxT("%d"), product.defaultQuantity));
    m_pQuantityFromText->ChangeValue(wxString::Format(wxT("%d"), product.minRangeQuantity));
    m_pQuantityToText->ChangeValue(wxString::Format(wxT("%d"), product.maxRangeQuantity));

    wxRadioButton* mode = m_pNoQuantityRadio;
    if (product.typeQuantity == QUANTITY_DEFAULT) mode = m_pDefaultQuantityRadio;
    if (product.typeQuantity == QUANTITY_RANGE) mode = m_pQuantityRangeRadio;
    if (product.typeQuantity == QUANTITY_CHOOSE) mode = m_pBuyerChoosesRadio;
    mode->SetValue(true);

    m_pReferenceCodeText->ChangeValue(product.refCode);
}

}  // namespace vostrell

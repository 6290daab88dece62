// Edits of the selected products from the properties pages: the fields' change and lost-focus callbacks, options, quantities, flags, tax and shipping.
// Stand-ins until the commands land: each does nothing.
#include "mainframe/Interfaz.h"

namespace vostrell {

void CInterfaz::OnTitleKey(void*, const wxString&) {}
void CInterfaz::OnDescriptionKey(void*, const wxString&) {}
void CInterfaz::OnRetailPriceKey(void*, const wxString&) {}
void CInterfaz::OnDiscountKey(void*, const wxString&) {}
void CInterfaz::OnShippingKey(void*, const wxString&) {}
void CInterfaz::OnHandlingKey(void*, const wxString&) {}
void CInterfaz::OnWeightKey(void*, const wxString&) {}
void CInterfaz::OnOption1Key(void*, const wxString&) {}
void CInterfaz::OnOption2Key(void*, const wxString&) {}
void CInterfaz::OnDefaultQuantityKey(void*, const wxString&) {}
void CInterfaz::OnMinRangeQuantityKey(void*, const wxString&) {}
void CInterfaz::OnMaxRangeQuantityKey(void*, const wxString&) {}
void CInterfaz::OnRefCodeKey(void*, const wxString&) {}
void CInterfaz::OnTitleLostFocus(void*) {}
void CInterfaz::OnDescriptionLostFocus(void*) {}
void CInterfaz::OnRetailPriceLostFocus(void*) {}
void CInterfaz::OnDiscountLostFocus(void*) {}
void CInterfaz::OnRefCodeLostFocus(void*) {}
void CInterfaz::OnShippingLostFocus(void*) {}
void CInterfaz::OnHandlingLostFocus(void*) {}
void CInterfaz::OnWeightLostFocus(void*) {}
void CInterfaz::OnDefaultQuantityLostFocus(void*) {}
void CInterfaz::OnMinRangeQuantityLostFocus(void*) {}
void CInterfaz::OnMaxRangeQuantityLostFocus(void*) {}

void CInterfaz::OnCombotaxSelected(wxCommandEvent&) {}
void CInterfaz::OnCheckDefaultShippingClick(wxCommandEvent&) {}
void CInterfaz::OnListboxoption1DoubleClicked(wxCommandEvent&) {}
void CInterfaz::OnListboxoption2DoubleClicked(wxCommandEvent&) {}
void CInterfaz::OnWeightUnits(wxCommandEvent&) {}
void CInterfaz::OnCheckBoxQuantity(wxCommandEvent&) {}
void CInterfaz::OnApplyAsPercent(wxCommandEvent&) {}
void CInterfaz::OnShowInMainPage(wxCommandEvent&) {}
void CInterfaz::OnCheckBoxUploadItem(wxCommandEvent&) {}
void CInterfaz::OnTaxComboChar(wxKeyEvent& event) { event.Skip(); }

}  // namespace vostrell

// The inputs of the group and product pages of a static HTML shop whose
// theme declares that its pages show only their own products ("pageinputs"
// of its descriptor); every other theme reads "products.xml" whole. Each
// group page is made from a copy of "products.xml" that holds only that
// group's products, and each product page from one that holds only that
// product, so that a page's transformation does not walk the whole catalogue
// to find what it shows: the page stage grows with the catalogue instead of
// with its square. The copies are cut from the document's own bytes: the
// same declaration and root element, each product element exactly as it
// stands (what lies between the products, and any other child of the root,
// is left out), so the
// page stylesheets select their products as they would in "products.xml"
// (which every stylesheet can still read with document()).
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vostrell {

class PageInputs {
public:
    // Reads products.xml of folder; false when it cannot be read or cut
    // (the pages then read "products.xml" itself, whose transformer reports
    // any fault).
    bool Read(const wxString& folder);

    // The input of a group's page ("products-group<id>.xml") and of a
    // product's page ("products-product<id>.xml") in the folder; empty when
    // it could not be written. Several threads may write inputs at once.
    wxString Group(int32_t id) const { return Write(wxT("products-group"), id, m_byGroup); }
    wxString Product(int32_t id) const { return Write(wxT("products-product"), id, m_byProduct); }

private:
    using Index = std::map<long, std::vector<std::pair<size_t, size_t>>>;

    wxString Write(const wxString& stem, int32_t id, const Index& index) const;

    wxString m_folder;
    std::string m_text;
    // The slices' bytes before the first product and after the last one.
    std::string m_head, m_tail;
    Index m_byGroup;
    Index m_byProduct;
};

}  // namespace vostrell

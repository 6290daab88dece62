// What the static HTML pages are made with (HtmlPages.cpp). Pages are made
// in two stages: first each page stylesheet of the template is turned into a
// ready "generator" in tempXMLPath by the meta-stylesheet
// "TemplateGen/xsltReader.xslt" of the data archive; then the generators are
// applied once a page, with the page's ids as stylesheet parameters, to
// "products.xml" (or "pages.xml" for static pages). A group's page reads a
// copy of "products.xml" with that group's products alone
// ("products-group<id>.xml"), a product's page one with that product alone
// ("products-product<id>.xml").
#pragma once

#include "generator/XSLTTransform.h"

#include <wx/string.h>

#include <functional>

namespace vostrell {

// The eight generated stylesheets.
struct HtmlGeneratorSet {
    wxString index;
    wxString group;
    wxString product;
    wxString cart;
    wxString catpage;
    wxString staticpage;
    wxString ppdetail;
    wxString ppfinal;
};

// One transformation: parameters, XML input, stylesheet, output; 0 on
// success. The pages go through CXSLTTransform unless a test puts another
// function in its place (to watch the pages being written).
using PageTransform = std::function<int(const XsltParameters& parameters, const wxString& xml,
                                        const wxString& xsl, const wxString& output)>;

// The last path component of an archive entry ('/' or '\' separated); empty
// when the entry names no file (empty, ".", ".." or ending in a separator).
wxString EntryFileName(const wxString& entry);

// Whether a page's file name (without extension) stays a plain file of the
// site's top folder: not empty, no separator, not "." or "..".
bool IsSafePageFileName(const wxString& fileName);

}  // namespace vostrell

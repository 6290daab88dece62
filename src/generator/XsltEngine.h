// What the XSLT transformer hands its work to: Xalan-C and Xerces-C (with
// ICU and the TLS stack Xerces brings along) live in a module of their own,
// vostrell_xslt_engine.so, which CXSLTTransform opens with the first
// transformation. A program that previews and publishes nothing then never
// maps those libraries. Nothing here names a type of those libraries.
//
// The module is built with the program and from the same sources as this
// header; it uses the toolkit's base library (wxString) and the standard
// library like the program does, and none of the project's libraries.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace vostrell {

// Stylesheet parameters in the order they are set: (name, XPath expression).
// A text value must be an XPath string literal (XPathStringLiteral); a
// number is passed as its decimal digits.
using XsltParameters = std::vector<std::pair<wxString, wxString>>;

// Whether a transformation's input document is kept for the transformations
// after it, or parsed for this one alone (a document that one page reads).
enum class XsltInput { Keep, Once };

// One page of TransformPages: parameters, input, stylesheet, output.
struct XsltPage {
    XsltParameters parameters;
    wxString xml;
    wxString xsl;
    wxString output;
    // When set, writes the page's own input just before the page is made
    // (on the thread that makes it) and returns its path, which is read
    // Once; an empty path leaves the page reading xml.
    std::function<wxString()> makeInput;
};

// The running libraries with the kept documents and compiled stylesheets.
// Transform and TransformPages behave as CXSLTTransform's (see there); a
// failure's text is put into error, which is left alone on success.
// Deleting the engine frees what it keeps and terminates the libraries.
class IXsltEngine {
public:
    virtual ~IXsltEngine() = default;

    virtual int Transform(const XsltParameters& parameters, const wxString& xmlPath, const wxString& xslPath,
                          const wxString& outputPath, XsltInput input, wxString& error) = 0;
    virtual size_t TransformPages(const std::vector<XsltPage>& pages, unsigned workers,
                                  const std::function<void(size_t)>& pageDone, wxString& error) = 0;

    virtual size_t CachedSources() const = 0;
    virtual size_t CachedStylesheets() const = 0;
    virtual size_t KeptDocumentReads() const = 0;
};

// The module's one entry point: starts the libraries and returns a new
// engine, or null with the libraries' reason in *error when they refuse.
#define VOSTRELL_XSLT_ENGINE_FACTORY "vostrell_create_xslt_engine"
extern "C" {
typedef IXsltEngine* (*XsltEngineFactory)(wxString* error);
}

// The module's file name, looked for in the folder that XsltEngineDir()
// of XSLTTransform.h names.
#define VOSTRELL_XSLT_ENGINE_FILE "vostrell_xslt_engine.so"

}  // namespace vostrell

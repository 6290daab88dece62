// The folders of one generation and the steps of the pipeline that surround
// the four data documents: the template files before them, and the pages
// (static HTML, or the PHP server files) after them. WebManager runs these
// steps through IGenerationStages so that each can be built, replaced and
// tested on its own.
#pragma once

#include <wx/string.h>

#include <cstdint>

namespace vostrell {

// The six folders of a generated site (WebManager::GeneratePaths). Inside
// the site paths are joined with '/'.
struct GenerationPaths {
    wxString basePath;      // the site's root
    wxString tempXMLPath;   // basePath/tempXML: the documents, erased at the end
    wxString dataRootPath;  // basePath/tbdata
    wxString imagesPath;    // tbdata/images: product pictures, thumbnails, logo
    wxString templatePath;  // tbdata/template: the template's stylesheets
    wxString dataPath;      // tbdata/data: filled by the server files
};

class IGenerationStages {
public:
    virtual ~IGenerationStages() = default;

    // The template's page stylesheets into templatePath and its related
    // folder into basePath.
    virtual long SaveStyles(const GenerationPaths& paths) = 0;
    // Every HTML page of the shop.
    virtual long GenerateHTMLFullShopFiles(const GenerationPaths& paths) = 0;
    // The HTML page of one product.
    virtual long GenerateHTMLProductFile(const GenerationPaths& paths, int32_t categoryId,
                                         int32_t productId) = 0;
    // The PHP shop: engine files, data and page files, payment add-ons.
    virtual long GenerateServerFiles(const GenerationPaths& paths) = 0;
};

}  // namespace vostrell

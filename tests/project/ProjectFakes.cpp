#include "ProjectFakes.h"

#include "support/TestEnv.h"

#include <wx/filename.h>

namespace vostrell {
namespace test {

bool RecordingProjectFrame::Called(const wxString& prefix) const { return Count(prefix) > 0; }

size_t RecordingProjectFrame::Count(const wxString& prefix) const {
    size_t n = 0;
    for (const wxString& call : calls) {
        if (call.StartsWith(prefix)) ++n;
    }
    return n;
}

bool RecordingProjectFrame::ClearInterface() {
    calls.push_back(wxT("ClearInterface"));
    return clearResult;
}
void RecordingProjectFrame::SetUpInterfaceForNew() { calls.push_back(wxT("SetUpInterfaceForNew")); }
long RecordingProjectFrame::SetUpInterfaceForLoad() {
    calls.push_back(wxT("SetUpInterfaceForLoad"));
    return setUpForLoadResult;
}
void RecordingProjectFrame::ShowMainTabs() { calls.push_back(wxT("ShowMainTabs")); }
void RecordingProjectFrame::ResetScrollRates() { calls.push_back(wxT("ResetScrollRates")); }
void RecordingProjectFrame::SetWindowTitle(const StoreData& store) {
    title = wxString(wxT("Tambrel Vostrell")) + wxT(" - ") + store.name;
    calls.push_back(wxT("SetWindowTitle ") + store.name);
}
void RecordingProjectFrame::SetFrameTitle(const wxString& text) {
    title = text;
    calls.push_back(wxT("SetFrameTitle ") + text);
}
void RecordingProjectFrame::SetPageContent(int32_t pageId, const wxString& html) {
    pageContents[pageId] = html;
    calls.push_back(wxString::Format(wxT("SetPageContent %d"), pageId));
}
void RecordingProjectFrame::ShowProgress(const wxString& message, const wxString& caption, int range,
                                         int buttonsMode, bool messageList) {
    progressShown = true;
    calls.push_back(wxString::Format(wxT("ShowProgress %s|%s|%d|%d|%d"), message, caption, range,
                                     buttonsMode, int(messageList)));
}
bool RecordingProjectFrame::RefreshPulse(const wxString& message) {
    calls.push_back(wxT("RefreshPulse ") + message);
    return progressShown;
}
bool RecordingProjectFrame::RefreshPulse(int steps, const wxString& message) {
    calls.push_back(wxString::Format(wxT("RefreshPulse %d "), steps) + message);
    return progressShown;
}
void RecordingProjectFrame::SetGaugeRange(int range) {
    calls.push_back(wxString::Format(wxT("SetGaugeRange %d"), range));
}
bool RecordingProjectFrame::SetUploadProduct(int32_t categoryId, int32_t productId, bool upload) {
    uploads[std::make_pair(categoryId, productId)] = upload;
    return true;
}

long RecordingCatalogue::Record(const wxString& name) {
    calls.push_back(name);
    return failing.count(name) ? long(RESULT_FAILED) : 0L;
}

bool RecordingCatalogue::Called(const wxString& name) const {
    for (const wxString& call : calls) {
        if (call == name || call.StartsWith(name + wxT(" "))) return true;
    }
    return false;
}

ProductData* RecordingCatalogue::Find(int32_t categoryId, int32_t productId) {
    auto group = products.find(categoryId);
    if (group == products.end()) return nullptr;
    auto product = group->second.find(productId);
    return product == group->second.end() ? nullptr : &product->second;
}

long RecordingCatalogue::SetPageContent(int32_t pageId, const wxString& html) {
    return Record(wxString::Format(wxT("SetPageContent %d "), pageId) + html);
}
long RecordingCatalogue::GetTotalNumProducts(int32_t& count) {
    count = 0;
    for (const auto& group : products) count += static_cast<int32_t>(group.second.size());
    return Record(wxT("GetTotalNumProducts"));
}
long RecordingCatalogue::GetAllProducts(ProductStore& out) {
    out = products;
    return Record(wxT("GetAllProducts"));
}
long RecordingCatalogue::GetCategoryLabel(int32_t categoryId, wxString& label) {
    label = labels[categoryId];
    return Record(wxT("GetCategoryLabel"));
}
long RecordingCatalogue::SetCategoryMetaKeywords(int32_t categoryId, const wxString& text) {
    categoryKeywords[categoryId] = text;
    return Record(wxT("SetCategoryMetaKeywords"));
}
long RecordingCatalogue::SetCategoryMetaDescription(int32_t categoryId, const wxString& text) {
    categoryDescriptions[categoryId] = text;
    return Record(wxT("SetCategoryMetaDescription"));
}
long RecordingCatalogue::SetProductUpload(int32_t categoryId, int32_t productId, bool upload) {
    if (ProductData* p = Find(categoryId, productId)) {
        if (upload)
            p->flags |= PRODUCT_FLAG_UPLOAD;
        else
            p->flags &= ~PRODUCT_FLAG_UPLOAD;
    }
    return Record(wxT("SetProductUpload"));
}
long RecordingCatalogue::SetProductMetaKeywords(int32_t categoryId, int32_t productId,
                                                const wxString& text) {
    if (ProductData* p = Find(categoryId, productId)) p->metaKeywords = text;
    return Record(wxT("SetProductMetaKeywords"));
}
long RecordingCatalogue::SetProductMetaDescription(int32_t categoryId, int32_t productId,
                                                   const wxString& text) {
    if (ProductData* p = Find(categoryId, productId)) p->metaDescription = text;
    return Record(wxT("SetProductMetaDescription"));
}
long RecordingCatalogue::ApplyDefaultShipping(int64_t shipping, int64_t handling) {
    for (auto& group : products) {
        for (auto& product : group.second) {
            if (!product.second.defaultShipping) continue;
            product.second.shipping = shipping;
            product.second.handling = handling;
        }
    }
    return Record(wxT("ApplyDefaultShipping"));
}

long RecordingFiles::Write(const wxString& name, const wxString& call, const wxString& file) {
    calls.push_back(call);
    if (failing.count(name)) return RESULT_FAILED;
    return WriteFile(file, std::string(name.utf8_str())) ? 0L : long(RESULT_FAILED);
}

long RecordingFiles::SaveProjectFile(const wxString& projectFile, const wxString& imagesFolder,
                                     bool autoSave) {
    return Write(wxT("SaveProjectFile"),
                 wxT("SaveProjectFile ") + projectFile + wxT("|") + imagesFolder +
                     (autoSave ? wxT("|auto") : wxT("|normal")),
                 projectFile);
}
long RecordingFiles::SaveProducts(const wxString& companionFolder, bool autoSave) {
    return Write(wxT("SaveProducts"),
                 wxT("SaveProducts ") + companionFolder + (autoSave ? wxT("|auto") : wxT("|normal")),
                 companionFolder + wxT("/products.xml"));
}
long RecordingFiles::SaveCategories(const wxString& categoriesFile) {
    return Write(wxT("SaveCategories"), wxT("SaveCategories ") + categoriesFile, categoriesFile);
}
long RecordingFiles::SavePages(const wxString& pagesFile) {
    return Write(wxT("SavePages"), wxT("SavePages ") + pagesFile, pagesFile);
}
long RecordingFiles::LoadProjectFile(const wxString& projectFile) {
    calls.push_back(wxT("LoadProjectFile ") + projectFile);
    if (failing.count(wxT("LoadProjectFile"))) return RESULT_FAILED;
    if (onLoadProjectFile) onLoadProjectFile();
    return 0;
}
long RecordingFiles::LoadCategories(const wxString& categoriesFile) {
    calls.push_back(wxT("LoadCategories ") + categoriesFile);
    if (failing.count(wxT("LoadCategories")) || !wxFileName::FileExists(categoriesFile))
        return RESULT_FAILED;
    return 0;
}
long RecordingFiles::LoadPages(const wxString& pagesFile) {
    calls.push_back(wxT("LoadPages ") + pagesFile);
    return failing.count(wxT("LoadPages")) ? long(RESULT_FAILED) : 0L;
}

std::vector<wxString> RecordingFiles::Names() const {
    std::vector<wxString> names;
    for (const wxString& call : calls) names.push_back(call.BeforeFirst(wxT(' ')));
    return names;
}

}  // namespace test
}  // namespace vostrell

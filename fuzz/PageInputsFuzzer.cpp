// The catalogue as the page stage cuts it: "products.xml" read without a
// tree, and copies of it with one group's or one product's elements. A
// document that the toolkit's XML reader takes must give copies that it
// takes too, and none may lose the document's frame.
#include "FuzzSupport.h"
#include "generator/PageInputs.h"

#include <wx/ffile.h>
#include <wx/xml/xml.h>

#include <cstdint>
#include <string>

using namespace vostrell;

namespace {

std::string Bytes(const wxString& path) {
    wxFFile file(path, wxT("rb"));
    std::string bytes;
    if (!file.IsOpened()) return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != bytes.size()) bytes.clear();
    return bytes;
}

// Whether copy is the frame with something put in at one place: what the
// two share at their start and at their end covers the whole frame.
bool HoldsFrame(const std::string& copy, const std::string& frame) {
    if (copy.size() < frame.size()) return false;
    size_t head = 0;
    while (head < frame.size() && copy[head] == frame[head]) ++head;
    size_t tail = 0;
    while (tail < frame.size() - head && copy[copy.size() - 1 - tail] == frame[frame.size() - 1 - tail]) ++tail;
    return head + tail == frame.size();
}

bool WellFormed(const wxString& path) {
    wxXmlDocument document;
    return document.Load(path) && document.GetRoot();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const wxString folder = fuzz::ScratchDir() + wxT("/pages");
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    const wxString products = folder + wxT("/products.xml");
    if (!fuzz::WriteBytes(products, data, size)) return 0;
    PageInputs inputs;
    if (!inputs.Read(folder)) return 0;
    const bool wellFormed = WellFormed(products);
    // A group no product names: the document's frame alone, which every
    // other copy holds around its products.
    const wxString none = inputs.Group(-987654);
    const std::string frame = Bytes(none);
    if (frame.empty()) fuzz::Fail("no copy written for an empty group");
    for (int id = -1; id < 4; ++id) {
        for (const wxString& slice : {inputs.Group(id), inputs.Product(id)}) {
            if (slice.empty()) fuzz::Fail("a copy could not be written");
            const std::string bytes = Bytes(slice);
            if (!HoldsFrame(bytes, frame)) fuzz::Fail("a copy lost the document's frame", slice);
            if (wellFormed && !WellFormed(slice)) fuzz::Fail("a well-formed catalogue gave a broken copy", slice);
        }
    }
    return 0;
}

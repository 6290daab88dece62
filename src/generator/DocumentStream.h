// A generator document ("products.xml", "groups.xml") written one child of
// its root at a time, so that a shop of tens of thousands of products never
// exists as one tree in memory. The bytes are those KryptoXmlDoc::Save gives
// for the whole tree with an indentation of one blank: texts escaped
// beforehand ("&amp;") are not escaped twice.
#pragma once

#include <wx/file.h>
#include <wx/string.h>

#include <memory>

namespace vostrell {

class KryptoXmlNode;

namespace projectxml {
class StreamedDocument;
}

class GeneratorDocumentStream {
public:
    // Creates (or empties) the file at path; IsOpen tells whether it could.
    explicit GeneratorDocumentStream(const wxString& path);
    ~GeneratorDocumentStream();
    GeneratorDocumentStream(const GeneratorDocumentStream&) = delete;
    GeneratorDocumentStream& operator=(const GeneratorDocumentStream&) = delete;

    bool IsOpen() const { return m_document != nullptr; }
    // Writes child (a whole element) as the root's next child and frees it.
    void Append(KryptoXmlNode* child);
    // Closes the root element and the file; false when any write failed, and
    // the incomplete file is removed then.
    bool Finish();

private:
    wxString m_path;
    wxFile m_file;
    std::unique_ptr<projectxml::StreamedDocument> m_document;
};

}  // namespace vostrell

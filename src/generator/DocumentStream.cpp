#include "generator/DocumentStream.h"

#include "foundation/KryptoXml.h"
#include "project/ProjectXml.h"

#include <wx/filefn.h>
#include <wx/log.h>

namespace vostrell {

namespace {

// The documents' texts are escaped by their writers already; the streamed
// writer escapes every "&", so one level of "&amp;" is undone first, as
// KryptoXmlDoc::Save does for a whole tree.
void KeepEscapedAmpersands(wxXmlNode* node) {
    for (; node; node = node->GetNext()) {
        if (node->GetType() == wxXML_TEXT_NODE) {
            wxString content = node->GetContent();
            if (content.find(wxT("&amp;")) != wxString::npos && content.Replace(wxT("&amp;"), wxT("&")))
                node->SetContent(content);
        }
        for (wxXmlAttribute* attribute = node->GetAttributes(); attribute; attribute = attribute->GetNext()) {
            wxString value = attribute->GetValue();
            if (value.find(wxT("&amp;")) != wxString::npos && value.Replace(wxT("&amp;"), wxT("&")))
                attribute->SetValue(value);
        }
        KeepEscapedAmpersands(node->GetChildren());
    }
}

}  // namespace

GeneratorDocumentStream::GeneratorDocumentStream(const wxString& path) : m_path(path) {
    wxLogNull quiet;
    if (m_file.Create(path, true)) m_document.reset(new projectxml::StreamedDocument(m_file, wxT("root")));
}

GeneratorDocumentStream::~GeneratorDocumentStream() = default;

void GeneratorDocumentStream::Append(KryptoXmlNode* child) {
    std::unique_ptr<KryptoXmlNode> owned(child);
    if (!m_document || !child) return;
    KeepEscapedAmpersands(child);
    m_document->Append(*child);
}

bool GeneratorDocumentStream::Finish() {
    if (!m_document) return false;
    const bool written = m_document->Finish();
    m_document.reset();
    const bool closed = m_file.Close();
    if (written && closed) return true;
    wxLogNull quiet;
    wxRemoveFile(m_path);
    return false;
}

}  // namespace vostrell

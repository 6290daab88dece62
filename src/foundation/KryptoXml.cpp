#include "foundation/KryptoXml.h"

#include "foundation/AnsiCodePage.h"
#include "foundation/Base64.h"
#include "foundation/StringCipher.h"
#include "foundation/Trace.h"

#include <wx/log.h>
#include <memory>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>

namespace vostrell {

namespace {

const char kPadding = 0x09;

bool Encipher(const CBlowFish& cipher, const wxString& value, wxString& stored, wxString& error) {
    std::string bytes;
    if (!TextToAnsi(value, bytes, &error)) return false;
    if (bytes.find(kPadding) != std::string::npos) {
        error = wxT("a tab cannot be stored enciphered");
        return false;
    }
    if (bytes.size() % 8 != 0) bytes.resize((bytes.size() / 8 + 1) * 8, kPadding);
    if (!bytes.empty())
        cipher.EncryptInPlace(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
    stored = wxString::FromAscii(Base64Encode(bytes).c_str());
    return true;
}

// A depth-first copy of a toolkit element tree into KryptoXmlNode elements,
// taking the source apart as it goes: names, texts and attribute lists move
// over instead of being copied, and each source element is freed once copied.
// A loaded document then never exists twice in memory, and the allocator
// reuses what the parse held for the copy.
KryptoXmlNode* TakeTree(wxXmlNode* source) {
    KryptoXmlNode* copy = new KryptoXmlNode(source->GetType(), wxString());
    // The toolkit hands out its strings only as constant references; the
    // nodes themselves are not constant, so swapping them is sound.
    const_cast<wxString&>(copy->GetName()).swap(const_cast<wxString&>(source->GetName()));
    const_cast<wxString&>(copy->GetContent()).swap(const_cast<wxString&>(source->GetContent()));
    copy->SetAttributes(source->GetAttributes());
    source->SetAttributes(nullptr);
    KryptoXmlNode* last = nullptr;
    while (wxXmlNode* child = source->GetChildren()) {
        source->RemoveChild(child);  // the first child: no walk
        KryptoXmlNode* copied = TakeTree(child);
        delete child;
        copy->InsertChildAfter(copied, last);
        last = copied;
    }
    return copy;
}

// Undoes one level of "&amp;" in texts and attribute values, so that the
// toolkit's writer, which escapes every "&", writes such an "&amp;" as it was.
void KeepEscapedAmpersands(wxXmlNode* node) {
    for (; node; node = node->GetNext()) {
        if (node->GetType() == wxXML_TEXT_NODE) {
            wxString content = node->GetContent();
            if (content.Replace(wxT("&amp;"), wxT("&"))) node->SetContent(content);
        }
        for (wxXmlAttribute* attr = node->GetAttributes(); attr; attr = attr->GetNext()) {
            wxString value = attr->GetValue();
            if (value.Replace(wxT("&amp;"), wxT("&"))) attr->SetValue(value);
        }
        KeepEscapedAmpersands(node->GetChildren());
    }
}

}  // namespace

KryptoCipher::KryptoCipher(const unsigned char* keyBytes, int keyLength, const unsigned char chain[8])
    : key(keyBytes, keyBytes + (keyLength > 0 ? keyLength : 0)),
      cipher(key.data(), (int)key.size(), chain) {}

// ---- KryptoXmlNode ------------------------------------------------------

KryptoXmlNode::KryptoXmlNode() = default;

KryptoXmlNode::KryptoXmlNode(wxXmlNodeType type, const wxString& name, const wxString& content)
    : wxXmlNode(type, name, content) {}

KryptoXmlNode::~KryptoXmlNode() = default;

void KryptoXmlNode::HandOver(KryptoXmlNode* other) const {
    if (m_cipher && other) other->m_cipher = m_cipher;
}

KryptoXmlNode* KryptoXmlNode::GetChildren() const {
    KryptoXmlNode* child = dynamic_cast<KryptoXmlNode*>(wxXmlNode::GetChildren());
    HandOver(child);
    return child;
}

KryptoXmlNode* KryptoXmlNode::GetNext() const {
    KryptoXmlNode* next = dynamic_cast<KryptoXmlNode*>(wxXmlNode::GetNext());
    HandOver(next);
    return next;
}

KryptoXmlNode* KryptoXmlNode::GetParent() const {
    KryptoXmlNode* parent = dynamic_cast<KryptoXmlNode*>(wxXmlNode::GetParent());
    HandOver(parent);
    return parent;
}

void KryptoXmlNode::AppendChild(KryptoXmlNode* child) {
    if (!child) return;
    HandOver(child);
    wxXmlNode::AddChild(child);
    child->SetParent(this);
}

bool KryptoXmlNode::IsEncryptedProperty(const wxString& name) const {
    const wxXmlNode* parent = wxXmlNode::GetParent();
    wxString list;
    if (!parent || !parent->wxXmlNode::GetAttribute(wxT("encrypted"), &list)) return false;
    wxStringTokenizer tokens(list, wxT(";"), wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) {
        if (tokens.GetNextToken() == name) return true;
    }
    return false;
}

bool KryptoXmlNode::AddProperty(const wxString& name, const wxString& value) {
    if (!m_cipher || !IsEncryptedProperty(name)) {
        wxXmlNode::AddAttribute(name, value);
        return true;
    }
    wxString stored, error;
    if (!Encipher(m_cipher->cipher, value, stored, error)) {
        VTRACE_LOG(L".\\KryptoXml", L"KryptoXmlNode::AddProperty", TS_ERROR,
                   wxT("The value of \"") + name + wxT("\" is not stored: ") + error);
        return false;
    }
    wxXmlNode::AddAttribute(name, stored);
    return true;
}

void KryptoXmlNode::AddAttribute(const wxString& name, const wxString& value) {
    AddProperty(name, value);
}

bool KryptoXmlNode::GetPropVal(const wxString& name, wxString* value) const {
    wxString stored;
    if (!wxXmlNode::GetAttribute(name, &stored)) return false;
    if (m_cipher && IsEncryptedProperty(name)) stored = DecipherStoredText(m_cipher->cipher, stored, kPadding);
    if (value) *value = stored;
    return true;
}

wxString KryptoXmlNode::GetPropVal(const wxString& name, const wxString& defaultValue) const {
    wxString value;
    return GetPropVal(name, &value) ? value : defaultValue;
}

// ---- KryptoXmlDoc -------------------------------------------------------

KryptoXmlDoc::KryptoXmlDoc() = default;

KryptoXmlDoc::~KryptoXmlDoc() = default;

KryptoXmlNode* KryptoXmlDoc::GetRoot() const {
    KryptoXmlNode* root = dynamic_cast<KryptoXmlNode*>(wxXmlDocument::GetRoot());
    if (root && m_cipher && !root->HasCipher()) root->SetCipher(m_cipher);
    return root;
}

void KryptoXmlDoc::SetRoot(KryptoXmlNode* root) {
    if (root && m_cipher) root->SetCipher(m_cipher);
    if (!root) {
        // The toolkit keeps the old root when given none; forget it explicitly.
        delete DetachRoot();
        return;
    }
    wxXmlDocument::SetRoot(root);
}

bool KryptoXmlDoc::Load(wxInputStream& stream, const wxString& encoding, int flags) {
    wxLogNull quiet;
    wxXmlDocument parsed;
    if (!parsed.Load(stream, encoding, flags)) return false;
    std::unique_ptr<wxXmlNode> parsedRoot(parsed.DetachRoot());
    if (!parsedRoot) return false;
    SetRoot(TakeTree(parsedRoot.get()));
    return true;
}

bool KryptoXmlDoc::LoadFile(const wxString& fileName, const wxString& encoding) {
    wxLogNull quiet;
    wxFileInputStream stream(fileName);
    if (!stream.IsOk()) return false;
    return Load(stream, encoding, wxXMLDOC_NONE);
}

bool KryptoXmlDoc::Save(wxOutputStream& stream, int indentStep) const {
    wxXmlDocument copy(static_cast<const wxXmlDocument&>(*this));
    KeepEscapedAmpersands(copy.GetDocumentNode());
    return copy.Save(stream, indentStep);
}

void KryptoXmlDoc::SetCipher(const unsigned char* key, int keyLength, const unsigned char chain[8]) {
    m_cipher = std::make_shared<const KryptoCipher>(key, keyLength, chain);
}

}  // namespace vostrell

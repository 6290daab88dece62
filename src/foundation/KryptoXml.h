// The program's XML document and element classes over the toolkit's. Loading
// keeps the toolkit's log quiet and builds the tree from KryptoXmlNode
// elements. A document may carry a Blowfish cipher that its elements use to
// store chosen attribute values enciphered: an element names, in its
// attribute "encrypted" (names separated by ";"), the attributes of its
// children that are stored enciphered. Build every tree from KryptoXmlNode
// objects; the navigation below only follows KryptoXmlNode elements.
#pragma once

#include "foundation/BlowFish.h"

#include <wx/xml/xml.h>

#include <memory>
#include <vector>

class wxInputStream;
class wxOutputStream;

namespace vostrell {

// The cipher a document hands to its elements, with its key bytes.
struct KryptoCipher {
    KryptoCipher(const unsigned char* keyBytes, int keyLength, const unsigned char chain[8]);
    std::vector<unsigned char> key;
    CBlowFish cipher;
};

class KryptoXmlNode : public wxXmlNode {
public:
    KryptoXmlNode();
    KryptoXmlNode(wxXmlNodeType type, const wxString& name, const wxString& content = wxString());
    KryptoXmlNode(const KryptoXmlNode&) = delete;
    KryptoXmlNode& operator=(const KryptoXmlNode&) = delete;
    ~KryptoXmlNode() override;

    // Navigation hands this element's cipher (when it has one) to the
    // element it returns.
    KryptoXmlNode* GetChildren() const;
    KryptoXmlNode* GetNext() const;
    KryptoXmlNode* GetParent() const;
    // Hands the cipher to child, appends it as the last child and becomes its parent.
    void AppendChild(KryptoXmlNode* child);

    // Adds an attribute, enciphered when the parent lists its name in
    // "encrypted" and this element has a cipher. A value that cannot be
    // stored enciphered (a character outside Windows-1252, or a tab, which
    // is the padding byte) is refused with an error line: false, nothing added.
    bool AddProperty(const wxString& name, const wxString& value);
    void AddAttribute(const wxString& name, const wxString& value) override;
    using wxXmlNode::AddAttribute;

    // An attribute's value, deciphered when it is stored enciphered.
    wxString GetPropVal(const wxString& name, const wxString& defaultValue) const;
    bool GetPropVal(const wxString& name, wxString* value) const;
    wxString GetAttribute(const wxString& name, const wxString& defaultValue = wxString()) const {
        return GetPropVal(name, defaultValue);
    }
    bool GetAttribute(const wxString& name, wxString* value) const { return GetPropVal(name, value); }

    bool HasCipher() const { return m_cipher != nullptr; }
    void SetCipher(const std::shared_ptr<const KryptoCipher>& cipher) { m_cipher = cipher; }
    const std::shared_ptr<const KryptoCipher>& GetCipher() const { return m_cipher; }

    // Whether the parent lists name in its "encrypted" attribute.
    bool IsEncryptedProperty(const wxString& name) const;

private:
    void HandOver(KryptoXmlNode* other) const;

    std::shared_ptr<const KryptoCipher> m_cipher;
};

class KryptoXmlDoc : public wxXmlDocument {
public:
    KryptoXmlDoc();
    KryptoXmlDoc(const KryptoXmlDoc&) = delete;
    KryptoXmlDoc& operator=(const KryptoXmlDoc&) = delete;
    ~KryptoXmlDoc() override;

    // The root element; given the document's cipher when it has none yet.
    KryptoXmlNode* GetRoot() const;
    // Hands the document's cipher to root, destroys the previous root and
    // makes root the root.
    void SetRoot(KryptoXmlNode* root);

    // Parses with the toolkit's logging off. On failure false and the
    // document keeps its previous tree. The file's version and encoding are
    // not taken over. Nothing is enciphered or deciphered while loading.
    bool Load(wxInputStream& stream, const wxString& encoding = wxT("UTF-8"),
              int flags = wxXMLDOC_NONE) override;
    using wxXmlDocument::Load;
    bool LoadFile(const wxString& fileName, const wxString& encoding = wxT("UTF-8"));

    // Writes as the toolkit does, except that an "&" already followed by
    // "amp;" in a text or an attribute value is written as it stands: values
    // escaped beforehand are not escaped twice. Saving by file name comes here too.
    bool Save(wxOutputStream& stream, int indentStep = 2) const override;
    using wxXmlDocument::Save;

    // Gives the document a cipher (key cut to 56 bytes) for its elements.
    void SetCipher(const unsigned char* key, int keyLength, const unsigned char chain[8]);
    const std::shared_ptr<const KryptoCipher>& GetCipher() const { return m_cipher; }

private:
    std::shared_ptr<const KryptoCipher> m_cipher;
};

}  // namespace vostrell

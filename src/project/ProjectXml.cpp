#include "project/ProjectXml.h"

#include "foundation/TextHelpers.h"
#include "project/SafeFile.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/wfstream.h>

#include <expat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>


namespace vostrell {
namespace projectxml {

// ---- Building elements ------------------------------------------------------

ChildWriter::ChildWriter(KryptoXmlNode* parent) : m_parent(parent), m_last(nullptr) {
    for (wxXmlNode* child = parent->wxXmlNode::GetChildren(); child; child = child->GetNext())
        m_last = child;
}

KryptoXmlNode* ChildWriter::Append(KryptoXmlNode* child) {
    m_parent->InsertChildAfter(child, m_last);
    m_last = child;
    return child;
}

KryptoXmlNode* NewElement(const wxString& name) {
    return new KryptoXmlNode(wxXML_ELEMENT_NODE, name);
}

KryptoXmlNode* StartProjectDocument(KryptoXmlDoc& document) {
    document.SetVersion(wxT("1.0"));
    document.SetFileEncoding(wxT("UTF-8"));
    KryptoXmlNode* root = NewElement(wxT("root"));
    document.SetRoot(root);
    return root;
}

KryptoXmlNode* ChildWriter::Element(const wxString& name) { return Append(NewElement(name)); }

KryptoXmlNode* ChildWriter::Value(const wxString& name, const wxString& text) {
    KryptoXmlNode* element = NewElement(name);
    element->InsertChildAfter(new KryptoXmlNode(wxXML_TEXT_NODE, wxEmptyString, text), nullptr);
    return Append(element);
}

KryptoXmlNode* ChildWriter::CData(const wxString& name, const wxString& text) {
    KryptoXmlNode* element = NewElement(name);
    // "]]>" ends a section: it is split after "]]", so the ">" opens the
    // next section and the reader joins them again.
    wxXmlNode* last = nullptr;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(wxT("]]>"), start);
        const wxString part =
            end == wxString::npos ? text.substr(start) : text.substr(start, end + 2 - start);
        KryptoXmlNode* section = new KryptoXmlNode(wxXML_CDATA_SECTION_NODE, wxEmptyString, part);
        element->InsertChildAfter(section, last);
        last = section;
        if (end == wxString::npos) break;
        start = end + 2;
    }
    return Append(element);
}

// ---- Reading elements ---------------------------------------------------------

namespace {

bool IsTextual(const wxXmlNode* node) {
    return node && (node->GetType() == wxXML_TEXT_NODE || node->GetType() == wxXML_CDATA_SECTION_NODE);
}

}  // namespace

bool ValueText(const KryptoXmlNode* element, wxString& text) {
    if (!element) return false;
    const wxXmlNode* child = element->wxXmlNode::GetChildren();
    if (!IsTextual(child)) return false;
    if (!IsTextual(child->GetNext())) {
        text = child->GetContent();
        return true;
    }
    wxString value = child->GetContent();
    for (child = child->GetNext(); IsTextual(child); child = child->GetNext())
        value += child->GetContent();
    text = value;
    return true;
}

KryptoXmlNode* FindChild(const KryptoXmlNode* element, const wxString& name) {
    if (!element) return nullptr;
    for (KryptoXmlNode* child = element->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) return child;
    return nullptr;
}

// ---- Value forms ----------------------------------------------------------------

wxString FlagText(bool value) { return BoolToString(value); }

bool ReadFlag(const wxString& text) { return text != wxT("0"); }

bool ReadStarFlag(const wxString& text) { return text == wxT("1"); }

wxString MoneyText(int64_t amount) {
    // The padding is for 0 and up only: a negative amount padded in front of
    // its sign ("00-5") would read back as 0.
    if (amount >= 0 && amount <= std::numeric_limits<int32_t>::max())
        return ZeroPad3(static_cast<int>(amount));
    return wxString::Format(wxT("%lld"), static_cast<long long>(amount));
}

int64_t ReadMoney(const wxString& text) {
    wxString digits = text;
    if (digits.find_first_of(wxT(".,")) != wxString::npos) {
        digits.Replace(wxT("."), wxEmptyString);
        digits.Replace(wxT(","), wxEmptyString);
    }
    size_t i = 0;
    const size_t n = digits.length();
    while (i < n && (digits[i] == wxT(' ') || digits[i] == wxT('\t') || digits[i] == wxT('\n') ||
                     digits[i] == wxT('\r') || digits[i] == wxT('\v') || digits[i] == wxT('\f')))
        ++i;
    bool negative = false;
    if (i < n && (digits[i] == wxT('+') || digits[i] == wxT('-'))) {
        negative = digits[i] == wxT('-');
        ++i;
    }
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    uint64_t magnitude = 0;
    for (; i < n && digits[i] >= wxT('0') && digits[i] <= wxT('9'); ++i) {
        const uint64_t digit = static_cast<uint64_t>(digits[i] - wxT('0'));
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (!negative) return static_cast<int64_t>(magnitude);
    if (magnitude == limit) return std::numeric_limits<int64_t>::min();
    return -static_cast<int64_t>(magnitude);
}

wxString RateValueText(const DecimalValue& rate) { return DecimalValueToRawString(rate); }

int64_t ReadRateValue(const wxString& text) { return ReadMoney(text); }

wxString StoredTaxName(const wxString& name) {
    wxString stored = FilterXmlChars(name);
    stored.Replace(wxT("\""), wxEmptyString);
    return stored;
}

wxString UnescapeXmlEntities(const wxString& text) {
    if (text.find(wxT('&')) == wxString::npos) return text;
    // The references EscapeXmlEntities makes, the escaped semicolon first
    // so that it is taken whole.
    static const struct {
        const wxChar* reference;
        wxChar character;
    } kReferences[] = {
        {wxT("&amp;#59;"), wxT(';')}, {wxT("&amp;"), wxT('&')}, {wxT("&#59;"), wxT(';')},
        {wxT("&#39;"), wxT('\'')},    {wxT("&#34;"), wxT('"')}, {wxT("&#92;"), wxT('\\')},
        {wxT("&#58;"), wxT(':')},     {wxT("&#47;"), wxT('/')}, {wxT("&#42;"), wxT('*')},
        {wxT("&#63;"), wxT('?')},     {wxT("&lt;"), wxT('<')},  {wxT("&gt;"), wxT('>')},
    };
    wxString out;
    out.reserve(text.length());
    const size_t n = text.length();
    for (size_t i = 0; i < n;) {
        if (text[i] == wxT('&')) {
            bool matched = false;
            for (const auto& entry : kReferences) {
                const size_t length = wxStrlen(entry.reference);
                if (text.compare(i, length, entry.reference) == 0) {
                    out += entry.character;
                    i += length;
                    matched = true;
                    break;
                }
            }
            if (matched) continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}

// ---- Paths ------------------------------------------------------------------------

wxString StoredPathToNative(const wxString& stored) {
    wxString path = stored;
    if (wxFileName::GetPathSeparator() != wxT('\\')) path.Replace(wxT("\\"), wxString(wxFileName::GetPathSeparator()));
    return path;
}

bool IsAbsoluteStoredPath(const wxString& stored) {
    if (stored.empty()) return false;
    if (stored[0] == wxT('/') || stored[0] == wxT('\\')) return true;
    return stored.length() >= 2 && stored[1] == wxT(':') &&
           ((stored[0] >= wxT('A') && stored[0] <= wxT('Z')) ||
            (stored[0] >= wxT('a') && stored[0] <= wxT('z')));
}

// ---- Safe writing --------------------------------------------------------------

namespace {

WriteHook g_writeHook = nullptr;

}  // namespace

void SetWriteHook(WriteHook hook) { g_writeHook = hook; }

// ---- The writer --------------------------------------------------------------------

namespace {

// The text without the characters XML cannot carry; the text itself when it
// has none.
wxString WithoutNonXmlChars(const wxString& text) {
    wxString::const_iterator it = text.begin();
    for (; it != text.end(); ++it)
        if (!IsXmlChar((*it).GetValue())) break;
    if (it == text.end()) return text;
    wxString kept;
    kept.reserve(text.length());
    for (wxUniChar c : text)
        if (IsXmlChar(c.GetValue())) kept += c;
    return kept;
}

}  // namespace

// Writes UTF-8 through a buffer; remembers whether every write succeeded.
class Utf8Writer {
public:
    explicit Utf8Writer(wxFile& file) : m_file(file) { m_buffer.reserve(kChunk + 1024); }
    void Put(const char* text) { Put(text, std::strlen(text)); }
    void Put(const char* text, size_t length) {
        m_buffer.append(text, length);
        if (m_buffer.size() >= kChunk) Flush();
    }
    void Put(const wxString& text) {
        // Most of a project is plain ASCII: copied straight, without a
        // converted copy of each text.
        const size_t n = text.length();
        const wxStringCharType* chars = text.wx_str();
        size_t i = 0;
        while (i < n && static_cast<wxUint32>(chars[i]) < 0x80) ++i;
        if (i == n) {
            const size_t at = m_buffer.size();
            m_buffer.resize(at + n);
            for (size_t k = 0; k < n; ++k) m_buffer[at + k] = static_cast<char>(chars[k]);
            if (m_buffer.size() >= kChunk) Flush();
            return;
        }
        const wxScopedCharBuffer utf8 = text.utf8_str();
        Put(utf8.data(), utf8.length());
    }
    void Indent(int depth) {
        m_buffer += '\n';
        m_buffer.append(static_cast<size_t>(depth), ' ');
    }
    // Text with the characters that markup gives a meaning escaped; in an
    // attribute also the quote and the white space that parsers would fold.
    // Characters that XML cannot carry are left out: one of them would make
    // the whole document unreadable.
    void Escaped(const wxString& text, bool attribute) {
        size_t start = 0;
        const size_t n = text.length();
        for (size_t i = 0; i < n; ++i) {
            const wxChar c = text[i];
            const char* reference = nullptr;
            switch (c) {
                case wxT('&'): reference = "&amp;"; break;
                case wxT('<'): reference = "&lt;"; break;
                case wxT('>'): reference = "&gt;"; break;
                case wxT('\r'): reference = "&#xD;"; break;
                case wxT('"'): reference = attribute ? "&quot;" : nullptr; break;
                case wxT('\t'): reference = attribute ? "&#x9;" : nullptr; break;
                case wxT('\n'): reference = attribute ? "&#xA;" : nullptr; break;
                default:
                    if (!IsXmlChar(static_cast<wxUint32>(c))) reference = "";
                    break;
            }
            if (!reference) continue;
            if (i > start) Put(text.substr(start, i - start));
            Put(reference);
            start = i + 1;
        }
        if (start == 0)
            Put(text);
        else if (start < n)
            Put(text.substr(start));
    }
    bool Flush() {
        if (!m_buffer.empty()) {
            if (m_file.Write(m_buffer.data(), m_buffer.size()) != m_buffer.size()) m_ok = false;
            m_buffer.clear();
        }
        return m_ok;
    }

private:
    static const size_t kChunk = 1 << 16;
    wxFile& m_file;
    std::string m_buffer;
    bool m_ok = true;
};

namespace {

// The layout of the toolkit's writer with an indentation of one blank a
// level: every child that is not text on a line of its own.
void WriteNode(Utf8Writer& out, const wxXmlNode* node, int depth) {
    switch (node->GetType()) {
        case wxXML_TEXT_NODE:
            out.Escaped(node->GetContent(), false);
            return;
        case wxXML_CDATA_SECTION_NODE:
            out.Put("<![CDATA[");
            out.Put(WithoutNonXmlChars(node->GetContent()));
            out.Put("]]>");
            return;
        case wxXML_ELEMENT_NODE:
            break;
        default:
            return;  // the project's documents hold nothing else
    }
    out.Put("<");
    out.Put(node->GetName());
    for (const wxXmlAttribute* attribute = node->GetAttributes(); attribute; attribute = attribute->GetNext()) {
        out.Put(" ");
        out.Put(attribute->GetName());
        out.Put("=\"");
        out.Escaped(attribute->GetValue(), true);
        out.Put("\"");
    }
    const wxXmlNode* child = node->GetChildren();
    if (!child) {
        out.Put("/>");
        return;
    }
    out.Put(">");
    const wxXmlNode* last = nullptr;
    for (; child; child = child->GetNext()) {
        if (child->GetType() != wxXML_TEXT_NODE) out.Indent(depth + 1);
        WriteNode(out, child, depth + 1);
        last = child;
    }
    if (last->GetType() != wxXML_TEXT_NODE) out.Indent(depth);
    out.Put("</");
    out.Put(node->GetName());
    out.Put(">");
}

}  // namespace

bool WriteDocument(const wxXmlDocument& document, wxFile& file) {
    const wxXmlNode* root = document.GetRoot();
    if (!root) return false;
    Utf8Writer out(file);
    out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    WriteNode(out, root, 0);
    out.Put("\n");
    return out.Flush();
}

StreamedDocument::StreamedDocument(wxFile& file, const wxString& rootName)
    : m_out(new Utf8Writer(file)), m_rootName(rootName) {
    m_out->Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<");
    m_out->Put(m_rootName);
}

StreamedDocument::~StreamedDocument() = default;

void StreamedDocument::Append(const wxXmlNode& child) {
    if (m_empty) m_out->Put(">");
    m_empty = false;
    m_lastIsText = child.GetType() == wxXML_TEXT_NODE;
    if (!m_lastIsText) m_out->Indent(1);
    WriteNode(*m_out, &child, 1);
}

bool StreamedDocument::Finish() {
    if (m_empty) {
        m_out->Put("/>");
    } else {
        if (!m_lastIsText) m_out->Indent(0);
        m_out->Put("</");
        m_out->Put(m_rootName);
        m_out->Put(">");
    }
    m_out->Put("\n");
    return m_out->Flush();
}

// ---- The element reader ----------------------------------------------------------

namespace {

// UTF-8 from the parser as a string; plain ASCII widened without the
// general converter.
wxString FromParser(const char* text, size_t length) {
    size_t i = 0;
    while (i < length && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    if (i < length) return wxString::FromUTF8Unchecked(text, length);
    thread_local std::wstring wide;
    wide.resize(length);
    for (i = 0; i < length; ++i) wide[i] = static_cast<wchar_t>(text[i]);
    return wxString(wide.data(), length);
}

wxString FromParser(const char* text) { return FromParser(text, std::strlen(text)); }

bool IsWhiteOnly(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// The parser's state: the child of the root being built, the element that
// receives what comes next, the text gathered since the last markup.
class RootChildBuilder {
public:
    RootChildBuilder(wxString& rootName, const std::function<void(KryptoXmlNode&)>& take)
        : m_rootName(rootName), m_take(take) {}
    ~RootChildBuilder() { delete m_child; }

    void StartElement(const char* name, const char** attributes) {
        FlushText();
        ++m_depth;
        if (m_depth == 1) {
            m_rootName = FromParser(name);
            return;
        }
        KryptoXmlNode* element = new KryptoXmlNode(wxXML_ELEMENT_NODE, FromParser(name));
        wxXmlAttribute* last = nullptr;
        for (const char** a = attributes; *a; a += 2) {
            wxXmlAttribute* attribute = new wxXmlAttribute(FromParser(a[0]), FromParser(a[1]));
            if (last)
                last->SetNext(attribute);
            else
                element->SetAttributes(attribute);
            last = attribute;
        }
        if (m_depth == 2) {
            m_child = element;
        } else {
            Insert(element);
        }
        m_current = element;
        m_last = nullptr;
    }

    void EndElement() {
        FlushText();
        --m_depth;
        if (m_depth == 1 && m_child) {
            KryptoXmlNode* child = m_child;
            m_child = nullptr;
            m_current = nullptr;
            m_last = nullptr;
            std::unique_ptr<KryptoXmlNode> owned(child);
            m_take(*child);
            return;
        }
        if (m_current) {
            m_last = m_current;
            m_current = static_cast<KryptoXmlNode*>(m_current->wxXmlNode::GetParent());
        }
    }

    void Text(const char* text, int length) {
        if (m_cdata) {
            m_cdata->SetContent(m_cdata->GetContent() + FromParser(text, static_cast<size_t>(length)));
            return;
        }
        if (m_current) m_text.append(text, static_cast<size_t>(length));
    }

    void StartCData() {
        FlushText();
        if (!m_current) return;
        m_cdata = new KryptoXmlNode(wxXML_CDATA_SECTION_NODE, wxT("cdata"));
        Insert(m_cdata);
    }

    void EndCData() { m_cdata = nullptr; }

    void Other(wxXmlNodeType type, const char* name, const char* content) {
        FlushText();
        if (m_current) Insert(new KryptoXmlNode(type, FromParser(name), FromParser(content)));
    }

private:
    void Insert(KryptoXmlNode* node) {
        m_current->InsertChildAfter(node, m_last);
        m_last = node;
    }
    // A run of text between two pieces of markup is one text node, unless
    // it is white space only.
    void FlushText() {
        if (m_text.empty()) return;
        if (m_current && !IsWhiteOnly(m_text))
            Insert(new KryptoXmlNode(wxXML_TEXT_NODE, wxT("text"), FromParser(m_text.data(), m_text.size())));
        m_text.clear();
    }

    wxString& m_rootName;
    const std::function<void(KryptoXmlNode&)>& m_take;
    int m_depth = 0;
    KryptoXmlNode* m_child = nullptr;    // owned until handed over
    KryptoXmlNode* m_current = nullptr;  // inside m_child
    wxXmlNode* m_last = nullptr;         // m_current's last child
    KryptoXmlNode* m_cdata = nullptr;    // the open CDATA section
    std::string m_text;
};

void OnStartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<RootChildBuilder*>(data)->StartElement(name, attributes);
}
void OnEndElement(void* data, const XML_Char*) { static_cast<RootChildBuilder*>(data)->EndElement(); }
void OnText(void* data, const XML_Char* text, int length) {
    static_cast<RootChildBuilder*>(data)->Text(text, length);
}
void OnStartCData(void* data) { static_cast<RootChildBuilder*>(data)->StartCData(); }
void OnEndCData(void* data) { static_cast<RootChildBuilder*>(data)->EndCData(); }
void OnComment(void* data, const XML_Char* text) {
    static_cast<RootChildBuilder*>(data)->Other(wxXML_COMMENT_NODE, "comment", text);
}
void OnInstruction(void* data, const XML_Char* target, const XML_Char* text) {
    static_cast<RootChildBuilder*>(data)->Other(wxXML_PI_NODE, target, text);
}
// Set only so that references to entities a document defines itself are
// dropped rather than expanded, as the toolkit's reader does.
void OnDefault(void*, const XML_Char*, int) {}

// Files that declare a one-byte encoding other than those the parser knows
// (windows-1252 and the like) are read through the toolkit's converter.
// A byte that the code page leaves undefined (windows-1252 has five, among
// them 0x81) must not make the whole file unreadable, as the parser would
// for a byte mapped to nothing: one from 0x80 to 0x9F becomes the control
// character of the same number, as Windows itself decodes it, any other
// the replacement character.
int OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    wxCSConv converter(FromParser(name));
    if (!converter.IsOk()) return XML_STATUS_ERROR;
    for (int i = 0; i < 256; ++i) {
        const char byte[2] = {static_cast<char>(i), 0};
        wchar_t wide[4] = {0};
        if (converter.MB2WC(wide, byte, 4) == 1)
            info->map[i] = static_cast<int>(wide[0]);
        else if (i >= 0x80)
            info->map[i] = i < 0xA0 ? i : 0xFFFD;
        else
            info->map[i] = -1;
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

}  // namespace

bool ReadRootChildren(const wxString& path, wxString& rootName,
                      const std::function<void(KryptoXmlNode& child)>& take) {
    wxLogNull quiet;
    wxFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path)) return false;
    RootChildBuilder builder(rootName, take);
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    if (!parser) return false;
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser.get(), OnText);
    XML_SetCdataSectionHandler(parser.get(), OnStartCData, OnEndCData);
    XML_SetCommentHandler(parser.get(), OnComment);
    XML_SetProcessingInstructionHandler(parser.get(), OnInstruction);
    XML_SetDefaultHandler(parser.get(), OnDefault);
    XML_SetUnknownEncodingHandler(parser.get(), OnUnknownEncoding, nullptr);
    const int kBlock = 1 << 16;
    for (;;) {
        void* buffer = XML_GetBuffer(parser.get(), kBlock);
        if (!buffer) return false;
        const ssize_t length = file.Read(buffer, kBlock);
        if (length < 0) return false;
        if (XML_ParseBuffer(parser.get(), static_cast<int>(length), length == 0) != XML_STATUS_OK) return false;
        if (length == 0) return true;
    }
}

SafeFileBatch::~SafeFileBatch() { Abort(); }

void SafeFileBatch::Failed(const wxString& path, const wxString& reason) {
    m_failedPath = path;
    m_reason = reason;
}

bool SafeFileBatch::Write(const KryptoXmlDoc& document, const wxString& path, wxString& error) {
    return Write(path, [&document](wxFile& out) { return WriteDocument(document, out); }, error);
}

bool SafeFileBatch::Write(const wxString& path, const std::function<bool(wxFile&)>& write, wxString& error) {
    wxLogNull quiet;
    if (g_writeHook && !g_writeHook(path)) {
        error = wxT("No space left to write ") + path;
        Failed(path, SystemErrorText(ENOSPC));
        return false;
    }
    wxFile file;
    const wxString temporary = safefile::CreateTemporaryBeside(path, file);
    if (temporary.empty() || !file.IsOpened()) {
        Failed(path, safefile::ErrnoText());
        error = wxT("Cannot create a temporary file beside ") + path + wxT(": ") + m_reason;
        return false;
    }
    if (!safefile::CompleteTemporary(file, temporary, path, write)) {
        Failed(path, safefile::ErrnoText());
        error = wxT("Cannot write ") + path + wxT(": ") + m_reason;
        wxRemoveFile(temporary);
        return false;
    }
    m_pending.emplace_back(temporary, path);
    return true;
}

bool SafeFileBatch::Commit(wxString& error) {
    while (!m_pending.empty()) {
        const std::pair<wxString, wxString> next = m_pending.front();
        m_pending.erase(m_pending.begin());
        if (std::rename(next.first.fn_str(), next.second.fn_str()) != 0) {
            Failed(next.second, safefile::ErrnoText());
            error = wxT("Cannot replace ") + next.second + wxT(": ") + m_reason;
            wxLogNull quiet;
            wxRemoveFile(next.first);
            Abort();
            return false;
        }
        safefile::SyncFolderOf(next.second);
    }
    return true;
}

void SafeFileBatch::Abort() {
    wxLogNull quiet;
    for (const auto& entry : m_pending) wxRemoveFile(entry.first);
    m_pending.clear();
}

bool SaveDocumentSafely(const KryptoXmlDoc& document, const wxString& path, wxString& error) {
    SafeFileBatch batch;
    return batch.Write(document, path, error) && batch.Commit(error);
}

bool SaveDocumentSafely(const wxString& path, const std::function<bool(wxFile&)>& write, wxString& error) {
    SafeFileBatch batch;
    return batch.Write(path, write, error) && batch.Commit(error);
}

}  // namespace projectxml
}  // namespace vostrell

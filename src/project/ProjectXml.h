// The value forms shared by the project file and the product, group and page
// files, and the safe way every one of them reaches the disk.
//
// Values are elements holding one text child (or CDATA sections for HTML).
// Flags are "1"/"0" and read as true unless "0"; money, weights and
// discounts are hundredths written with at least three digits ("005") and
// read after every "." and "," is removed, so "0.05", "005" and "5" agree.
#pragma once

#include "foundation/KryptoXml.h"
#include "foundation/MoneyHelpers.h"

#include <wx/string.h>

class wxFile;

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vostrell {
namespace projectxml {

// Appends children to one element in constant time each (the toolkit walks
// the whole child list for every append, which makes wide elements such as
// the product file's root quadratic).
class ChildWriter {
public:
    explicit ChildWriter(KryptoXmlNode* parent);
    // Appends child as the last child and returns it.
    KryptoXmlNode* Append(KryptoXmlNode* child);
    // A new empty element.
    KryptoXmlNode* Element(const wxString& name);
    // An element whose only child is a text node holding text.
    KryptoXmlNode* Value(const wxString& name, const wxString& text);
    // An element holding text in CDATA sections: one section, or several
    // when the text holds "]]>", which cannot stand inside one.
    KryptoXmlNode* CData(const wxString& name, const wxString& text);
    KryptoXmlNode* Parent() const { return m_parent; }

private:
    KryptoXmlNode* m_parent;
    wxXmlNode* m_last;
};

// A new element, not yet attached.
KryptoXmlNode* NewElement(const wxString& name);

// Makes document what every project file starts as: XML 1.0 in UTF-8 with
// an empty element "root", which is returned.
KryptoXmlNode* StartProjectDocument(KryptoXmlDoc& document);

// The text of a value element: its first child when that is a text or CDATA
// node, with the text and CDATA siblings right after it joined on (a text
// written as several CDATA sections). False when the element has no such
// first child; text is then unchanged.
bool ValueText(const KryptoXmlNode* element, wxString& text);

// The first child element of that name; null when none.
KryptoXmlNode* FindChild(const KryptoXmlNode* element, const wxString& name);

// Flags: "1"/"0"; read true unless exactly "0". A star flag reads true only
// for exactly "1".
wxString FlagText(bool value);
bool ReadFlag(const wxString& text);
bool ReadStarFlag(const wxString& text);

// Money, weights and discounts (hundredths). Written with ZeroPad3 from 0
// to the largest 32-bit value; negative amounts and amounts beyond it are
// written as plain signed numbers rather than padded or cut to their low
// 32 bits, so they come back as they were.
wxString MoneyText(int64_t amount);
// Every "." and "," removed, then a signed decimal number (leading blanks
// and a sign accepted, stops at the first other character, 0 without
// digits); beyond 64 bits the nearest limit.
int64_t ReadMoney(const wxString& text);
// Rates: the 64-bit value as digits without separator, read like money.
wxString RateValueText(const DecimalValue& rate);
int64_t ReadRateValue(const wxString& text);

// A tax location or category name as the files store it: filtered, without
// double quotes. A product's tax category is stored the same way, so that
// it still names one of the shop's categories after a reload.
wxString StoredTaxName(const wxString& name);

// Page texts are stored with EscapeXmlEntities applied; this reverses it,
// so that texts do not grow with every save. Also reads the fully escaped
// form of files in which every "&" was escaped once more.
wxString UnescapeXmlEntities(const wxString& text);

// Paths stored in project files: "\" of Windows-made files becomes the
// separator of this system.
wxString StoredPathToNative(const wxString& stored);
// Whether a stored path is absolute: it starts with a separator here, or
// names a Windows drive ("C:\..." or "C:/...") or a share ("\\server").
bool IsAbsoluteStoredPath(const wxString& stored);

// Writes the document as UTF-8 XML in the layout of the toolkit's writer
// (one blank of indentation a level). Every text is escaped exactly once,
// so a text holding "&amp;" comes back as it was; CR is kept as a
// character reference. Characters that XML cannot carry (control
// characters, U+FFFE, U+FFFF) are left out of texts, CDATA sections and
// attributes, so the document is always one a parser reads. In one pass,
// with no copy of the document.
bool WriteDocument(const wxXmlDocument& document, wxFile& file);

class Utf8Writer;

// Writes a document of one root element exactly as WriteDocument would,
// one child of the root at a time: the caller builds a child, appends it
// and frees it, so a file of thousands of products never exists as one
// tree in memory.
class StreamedDocument {
public:
    StreamedDocument(wxFile& file, const wxString& rootName);
    ~StreamedDocument();
    StreamedDocument(const StreamedDocument&) = delete;
    StreamedDocument& operator=(const StreamedDocument&) = delete;

    // Writes child as the root's next child.
    void Append(const wxXmlNode& child);
    // Closes the root and writes what is buffered; false when any write failed.
    bool Finish();

private:
    std::unique_ptr<Utf8Writer> m_out;
    wxString m_rootName;
    bool m_empty = true;
    bool m_lastIsText = false;
};

// Reads the XML file at path and hands every child element of its root to
// take as soon as its end tag is read, built as the toolkit's parser builds
// elements (texts of white space only left out, as the project documents
// are loaded everywhere), and frees it afterwards: a file of thousands of
// products never exists as one tree in memory. rootName receives the
// root's name before its first child is handed. False when the file cannot
// be opened or is not well-formed; take may have seen children before the
// fault was found, so a caller keeps what it reads until the whole file is
// known to be good.
bool ReadRootChildren(const wxString& path, wxString& rootName,
                      const std::function<void(KryptoXmlNode& child)>& take);

// Writes documents so that a failure never destroys the file they replace:
// each document goes to a temporary file in the same folder, is flushed to
// the disk, and is then renamed over the target. Inside a batch the renames
// wait for Commit, so a save that fails halfway leaves every old file in
// place; Abort (or destroying an uncommitted batch) removes the temporary
// files.
class SafeFileBatch {
public:
    SafeFileBatch() = default;
    ~SafeFileBatch();
    SafeFileBatch(const SafeFileBatch&) = delete;
    SafeFileBatch& operator=(const SafeFileBatch&) = delete;

    // Writes the document to a temporary file beside path; false (and no
    // temporary file left) when it cannot be written completely.
    bool Write(const KryptoXmlDoc& document, const wxString& path, wxString& error);
    // The same with the content written by write (false: it failed).
    bool Write(const wxString& path, const std::function<bool(wxFile&)>& write, wxString& error);
    // Renames every written file over its target, in the order written.
    // False at the first rename that fails (the remaining temporary files
    // are removed).
    bool Commit(wxString& error);
    void Abort();
    bool Empty() const { return m_pending.empty(); }
    // The file that could not be written or put in place last, and the
    // system's words for why.
    const wxString& FailedPath() const { return m_failedPath; }
    const wxString& Reason() const { return m_reason; }

private:
    void Failed(const wxString& path, const wxString& reason);

    std::vector<std::pair<wxString, wxString>> m_pending;  // temporary file, target
    wxString m_failedPath, m_reason;
};

// One document written and put in place at once (a batch of one).
bool SaveDocumentSafely(const KryptoXmlDoc& document, const wxString& path, wxString& error);
bool SaveDocumentSafely(const wxString& path, const std::function<bool(wxFile&)>& write, wxString& error);

// A hook for tests: called with the target path before each document is
// written; a false answer makes that write fail as a full disk would.
typedef bool (*WriteHook)(const wxString& path);
void SetWriteHook(WriteHook hook);

}  // namespace projectxml
}  // namespace vostrell

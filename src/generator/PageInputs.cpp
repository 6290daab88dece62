#include "generator/PageInputs.h"

#include "foundation/TextHelpers.h"

#include <wx/file.h>
#include <wx/log.h>

#include <cstring>

namespace vostrell {

namespace {

// An element of an XML text, by byte offsets: its start tag is
// [begin, contentBegin), its end tag [contentEnd, end); an empty element
// (<a/>) has no content and contentBegin == contentEnd == end.
struct ElementSpan {
    size_t begin = 0, contentBegin = 0, contentEnd = 0, end = 0;
    std::string name;
};

// Reads the elements of a well-formed XML text without building a tree:
// enough to cut a document that this program wrote into pieces that keep
// their bytes. Comments, processing instructions, CDATA sections and quoted
// attribute values are stepped over; a text it cannot follow (a document
// type with an internal subset, a tag left open) makes it answer false.
class XmlSpans {
public:
    explicit XmlSpans(const std::string& text) : m_text(text) {}

    // The root element: the first element after the prolog.
    bool Root(ElementSpan& root) const {
        std::vector<ElementSpan> top;
        if (!Children(0, m_text.size(), top) || top.empty()) return false;
        root = top.front();
        return true;
    }

    // The child elements of the text between begin and end, in order.
    bool Children(size_t begin, size_t end, std::vector<ElementSpan>& children) const {
        children.clear();
        size_t at = begin;
        int depth = 0;
        ElementSpan open;
        while (true) {
            const size_t lt = m_text.find('<', at);
            if (lt == std::string::npos || lt >= end) return depth == 0;
            size_t after = 0;
            Kind kind = Kind::Other;
            if (!Markup(lt, end, kind, after)) return false;
            switch (kind) {
                case Kind::Start:
                    if (depth++ == 0) {
                        open = ElementSpan();
                        open.begin = lt;
                        open.contentBegin = after;
                        open.name = Name(lt + 1);
                    }
                    break;
                case Kind::Empty:
                    if (depth == 0) {
                        ElementSpan empty;
                        empty.begin = lt;
                        empty.contentBegin = empty.contentEnd = empty.end = after;
                        empty.name = Name(lt + 1);
                        children.push_back(empty);
                    }
                    break;
                case Kind::End:
                    if (depth == 0) return false;
                    if (--depth == 0) {
                        open.contentEnd = lt;
                        open.end = after;
                        children.push_back(open);
                    }
                    break;
                case Kind::Other:
                    break;
            }
            at = after;
        }
    }

    // The first child element of span named name; false when there is none.
    bool Child(const ElementSpan& span, const std::string& name, ElementSpan& child) const {
        std::vector<ElementSpan> children;
        if (!Children(span.contentBegin, span.contentEnd, children)) return false;
        for (const ElementSpan& c : children)
            if (c.name == name) {
                child = c;
                return true;
            }
        return false;
    }

    // What an element's text says as a decimal number, as XPath's "=" compares
    // it with a number (surrounding blanks ignored): Number, NotNumber (text
    // that no page id can equal), or Unknown for text with references or
    // markup, whose value only a full reader would know.
    enum class Value { Number, NotNumber, Unknown };
    Value Number(const ElementSpan& span, long& number) const {
        const std::string text = m_text.substr(span.contentBegin, span.contentEnd - span.contentBegin);
        if (text.find_first_of("<&") != std::string::npos) return Value::Unknown;
        return wxString::FromUTF8(text.c_str()).Trim(true).Trim(false).ToLong(&number) ? Value::Number
                                                                                       : Value::NotNumber;
    }

private:
    enum class Kind { Start, Empty, End, Other };

    bool StartsAt(size_t at, const char* prefix) const { return m_text.compare(at, strlen(prefix), prefix) == 0; }

    // The markup at lt ('<'): its kind and the offset after it.
    bool Markup(size_t lt, size_t end, Kind& kind, size_t& after) const {
        auto past = [&](const char* close) {
            const size_t found = m_text.find(close, lt + 1);
            if (found == std::string::npos || found + strlen(close) > end) return false;
            after = found + strlen(close);
            return true;
        };
        kind = Kind::Other;
        if (StartsAt(lt, "<!--")) return past("-->");
        if (StartsAt(lt, "<![CDATA[")) return past("]]>");
        if (StartsAt(lt, "<?")) return past("?>");
        if (StartsAt(lt, "<!")) {
            // A document type; one with an internal subset is not followed.
            if (!past(">")) return false;
            return m_text.find('[', lt) >= after;
        }
        // A tag: up to the '>' outside quoted attribute values.
        char quote = 0;
        for (size_t i = lt + 1; i < end; ++i) {
            const char c = m_text[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                after = i + 1;
                kind = m_text[lt + 1] == '/' ? Kind::End : m_text[i - 1] == '/' ? Kind::Empty : Kind::Start;
                return true;
            }
        }
        return false;
    }

    std::string Name(size_t at) const {
        size_t stop = at;
        while (stop < m_text.size() && !strchr(" \t\r\n/>", m_text[stop])) ++stop;
        return m_text.substr(at, stop - at);
    }

    const std::string& m_text;
};

}  // namespace

bool PageInputs::Read(const wxString& folder) {
    m_folder = folder;
    m_byGroup.clear();
    m_byProduct.clear();
    wxLogNull quiet;
    wxFile file;
    const wxString path = folder + wxT("/products.xml");
    if (!file.Open(path)) return false;
    const wxFileOffset length = file.Length();
    if (length <= 0) return false;
    m_text.resize(static_cast<size_t>(length));
    if (file.Read(&m_text[0], m_text.size()) != static_cast<ssize_t>(m_text.size())) return false;

    const XmlSpans spans(m_text);
    ElementSpan root;
    std::vector<ElementSpan> products;
    if (!spans.Root(root) || root.contentBegin == root.end ||
        !spans.Children(root.contentBegin, root.contentEnd, products))
        return false;
    m_head = m_text.substr(0, root.contentBegin);
    m_tail = m_text.substr(root.contentEnd, root.end - root.contentEnd) + "\n";
    for (const ElementSpan& product : products) {
        if (product.name != "product") continue;
        const std::pair<size_t, size_t> bytes(product.begin, product.end);
        ElementSpan internal;
        if (!spans.Child(product, "internal", internal)) continue;
        for (const auto& field : {std::make_pair("id", &m_byProduct), std::make_pair("groupid", &m_byGroup)}) {
            ElementSpan number;
            long id = 0;
            if (!spans.Child(internal, field.first, number)) continue;
            const XmlSpans::Value value = spans.Number(number, id);
            if (value == XmlSpans::Value::Unknown) return false;
            if (value == XmlSpans::Value::Number) (*field.second)[id].push_back(bytes);
        }
    }
    return true;
}

wxString PageInputs::Write(const wxString& stem, int32_t id, const Index& index) const {
    std::string slice = m_head;
    const auto found = index.find(id);
    if (found != index.end())
        for (const auto& bytes : found->second) slice.append(m_text, bytes.first, bytes.second - bytes.first);
    slice += m_tail;
    const wxString path = m_folder + wxT("/") + stem + IntToString(id) + wxT(".xml");
    wxLogNull quiet;
    wxFile file;
    if (!file.Create(path, true) || file.Write(slice.data(), slice.size()) != slice.size() || !file.Close())
        return wxString();
    return path;
}

}  // namespace vostrell

#include "richtext/RichTextHtml.h"

#include <wx/html/htmlpars.h>

#include <algorithm>

namespace vostrell {

namespace {

const wxString kRawOpen = wxT("[[[");
const wxString kRawClose = wxT("]]]");

// Font sizes outside this range are not taken from stored HTML: a size of 0
// would hide the text and a huge one would stall the editor's layout.
const int kMinFontSize = 1;
const int kMaxFontSize = 400;

// ---------------------------------------------------------------- writing

void EscapeText(const wxString& text, size_t from, size_t to, wxString& out) {
    for (size_t i = from; i < to; ++i) {
        const wxUniChar c = text[i];
        switch (c.GetValue()) {
            case '&': out += wxT("&amp;"); break;
            case '<': out += wxT("&lt;"); break;
            case '>': out += wxT("&gt;"); break;
            case '\n': out += wxT("<br />"); break;
            default: out += c;
        }
    }
}

// A link target inside the quotes of href: nothing in it can end the
// attribute or the tag, and no "[[[" or "]]]" in it can pair with a marker
// of the text.
wxString EscapeAttribute(const wxString& value) {
    wxString out;
    out.reserve(value.length());
    for (wxUniChar c : value) {
        switch (c.GetValue()) {
            case '&': out += wxT("&amp;"); break;
            case '"': out += wxT("&quot;"); break;
            case '<': out += wxT("&lt;"); break;
            case '>': out += wxT("&gt;"); break;
            case '[': out += wxT("&#91;"); break;
            case ']': out += wxT("&#93;"); break;
            case '\n': out += wxT("&#10;"); break;
            case '\r': out += wxT("&#13;"); break;
            default: out += c;
        }
    }
    return out;
}

// The tags around a run in this style; both empty when the style writes
// nothing.
void BuildRunTags(const RichTextStyle& style, wxString& open, wxString& close) {
    open.clear();
    close.clear();
    const wxString colour = style.ColourText();
    const bool linked = !style.link.empty();
    if (!style.bold && !style.italic && !style.underline && colour.empty() && style.size <= 0 &&
        !linked)
        return;
    if (linked) open << wxT("<a href=\"") << EscapeAttribute(style.link) << wxT("\">");
    open << wxT("<span style=\"");
    if (style.bold) open << wxT("font-weight:bold; ");
    if (style.italic) open << wxT("font-style:italic; ");
    if (style.underline) open << wxT("text-decoration:underline; ");
    if (style.size > 0) open << wxT("font-size:") << style.size << wxT("px;");
    if (!colour.empty()) open << wxT("color:") << colour << wxT(";");
    open << wxT("\">");
    close = wxT("</span>");
    if (linked) close << wxT("</a>");
}

// ---------------------------------------------------------------- reading

bool IsHtmlSpace(wxUniChar c) {
    const wxUint32 u = c.GetValue();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

bool IsAsciiLetter(wxUniChar c) {
    const wxUint32 u = c.GetValue();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool IsNameChar(wxUniChar c) {
    const wxUint32 u = c.GetValue();
    return IsAsciiLetter(c) || (u >= '0' && u <= '9') || u == '-' || u == ':' || u == '_';
}

wxString AsciiLower(const wxString& text) {
    wxString out(text);
    for (wxString::iterator it = out.begin(); it != out.end(); ++it) {
        const wxUint32 u = (*it).GetValue();
        if (u >= 'A' && u <= 'Z') *it = wxUniChar(u + ('a' - 'A'));
    }
    return out;
}

// Searches a text forwards, remembering the last answer for each needle so
// that repeated searches from growing positions stay linear overall (hostile
// input with thousands of unclosed quotes or tags would otherwise make
// reading quadratic).
class CachedFinder {
public:
    explicit CachedFinder(const wxString& text) : m_text(text) {}

    size_t Find(const wxString& needle, size_t from) {
        Entry* entry = nullptr;
        for (Entry& known : m_entries)
            if (known.needle == needle) entry = &known;
        if (!entry) {
            m_entries.push_back(Entry{needle});
            entry = &m_entries.back();
        }
        // The last answer holds for every start between its own start and
        // the place found (or beyond, when nothing was found).
        if (entry->valid && entry->from <= from && (entry->found == wxString::npos || from <= entry->found))
            return entry->found;
        entry->valid = true;
        entry->from = from;
        entry->found = m_text.find(needle, from);
        return entry->found;
    }

private:
    struct Entry {
        wxString needle;
        bool valid = false;
        size_t from = 0;
        size_t found = wxString::npos;
    };
    const wxString& m_text;
    std::vector<Entry> m_entries;
};

// A character reference at text[i] ('&'): the character and the length of
// the reference, or false when it is not one (the '&' is then text).
bool DecodeEntity(const wxString& text, size_t i, wxString& character, size_t& length) {
    static const size_t kLongest = 40;
    size_t end = i + 1;
    while (end < text.length() && end - i <= kLongest && text[end] != wxT(';')) {
        const wxUniChar c = text[end];
        if (!IsNameChar(c) && c != wxT('#')) return false;
        ++end;
    }
    if (end >= text.length() || text[end] != wxT(';') || end == i + 1) return false;
    const wxString name = text.substr(i + 1, end - i - 1);
    wxUint32 code = 0;
    if (name[0] == wxT('#')) {
        const bool hex = name.length() > 1 && (name[1] == wxT('x') || name[1] == wxT('X'));
        const wxString digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.length() > 8) return false;
        unsigned long value = 0;
        if (!digits.ToCULong(&value, hex ? 16 : 10)) return false;
        code = static_cast<wxUint32>(value);
    } else {
        static const wxHtmlEntitiesParser parser;
        code = static_cast<wxUint32>(parser.GetEntityChar(name));
    }
    // No NUL, no surrogate halves, nothing beyond Unicode: left as written.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    character = wxString(wxUniChar(code));
    length = end - i + 1;
    return true;
}

wxString DecodeEntities(const wxString& text) {
    if (text.find(wxT('&')) == wxString::npos) return text;
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length();) {
        wxString character;
        size_t length = 0;
        if (text[i] == wxT('&') && DecodeEntity(text, i, character, length)) {
            out += character;
            i += length;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

struct Attribute {
    wxString name;   // lower case
    wxString value;  // references decoded
};

struct Tag {
    bool closing = false;
    wxString name;  // lower case; empty for comments, declarations
    std::vector<Attribute> attributes;
    size_t end = 0;  // the position after the tag
};

bool ReadDeclarations(const wxString& styleText, RichTextStyle& style);

// One piece of what was read, before raw pieces are joined into blocks.
struct Piece {
    enum Kind { TEXT, BREAK, RAW_TAG, RAW_BLOCK } kind;
    wxString text;  // TEXT: decoded; RAW_*: verbatim
    wxString source;  // TEXT: as it stood in the HTML
    RichTextStyle style;
};

// Elements whose content is not HTML: kept whole, content and all.
bool IsRawTextElement(const wxString& name) {
    static const wxChar* const kNames[] = {wxT("script"),   wxT("style"),    wxT("textarea"),
                                           wxT("title"),    wxT("xmp"),      wxT("iframe"),
                                           wxT("noembed"),  wxT("noframes"), wxT("noscript"),
                                           wxT("plaintext")};
    for (const wxChar* known : kNames)
        if (name == known) return true;
    return false;
}

// Elements of ordinary HTML that the editor can show as formatted text
// when they carry no attributes: inline emphasis, and blocks that start a
// line of their own. Headings are bold in a larger size (the editor's
// text is 10 points; the sizes follow the usual proportions of h1 to h3).
struct FormattingElement {
    const wxChar* name;
    bool block;
    bool spaced;  // a paragraph's margin: an empty line apart from its neighbours
    bool bold, italic, underline;
    int size;
};

const FormattingElement* FindFormattingElement(const wxString& name) {
    static const FormattingElement kElements[] = {
        {wxT("b"), false, false, true, false, false, 0},
        {wxT("strong"), false, false, true, false, false, 0},
        {wxT("i"), false, false, false, true, false, 0},
        {wxT("em"), false, false, false, true, false, 0},
        {wxT("u"), false, false, false, false, true, 0},
        {wxT("p"), true, true, false, false, false, 0},
        {wxT("div"), true, false, false, false, false, 0},
        {wxT("h1"), true, true, true, false, false, 20},
        {wxT("h2"), true, true, true, false, false, 15},
        {wxT("h3"), true, true, true, false, false, 12},
        {wxT("h4"), true, true, true, false, false, 0},
        {wxT("h5"), true, true, true, false, false, 0},
        {wxT("h6"), true, true, true, false, false, 0},
    };
    for (const FormattingElement& element : kElements)
        if (name == element.name) return &element;
    return nullptr;
}

// Elements that have no end tag.
bool IsVoidElement(const wxString& name) {
    static const wxChar* const kVoid[] = {wxT("area"), wxT("base"),  wxT("br"),    wxT("col"),   wxT("embed"),
                                          wxT("hr"),   wxT("img"),   wxT("input"), wxT("link"),  wxT("meta"),
                                          wxT("param"), wxT("source"), wxT("track"), wxT("wbr")};
    for (const wxChar* element : kVoid)
        if (name == element) return true;
    return false;
}

class HtmlReader {
public:
    explicit HtmlReader(const wxString& html)
        : m_html(html), m_lower(AsciiLower(html)), m_find(html), m_findLower(m_lower) {}

    RichTextContent Read() {
        size_t i = 0;
        size_t textStart = 0;
        auto flushText = [&](size_t end) {
            if (end > textStart) AddText(m_html.substr(textStart, end - textStart));
        };
        while (i < m_html.length()) {
            const wxUniChar c = m_html[i];
            size_t next = i;
            if (c == wxT('[') && m_html.compare(i, 3, kRawOpen) == 0) {
                const size_t close = m_find.Find(kRawClose, i + 3);
                if (close != wxString::npos) {
                    flushText(i);
                    AddPiece(Piece::RAW_BLOCK, m_html.substr(i, close + 3 - i));
                    next = close + 3;
                }
            } else if (c == wxT('<')) {
                next = ReadMarkup(i, flushText);
            }
            if (next == i) {
                ++i;
            } else {
                i = next;
                textStart = next;
            }
        }
        flushText(m_html.length());
        return Finish();
    }

private:
    struct Open {
        wxString name;
        bool understood;
        RichTextStyle saved;
    };

    template <typename Flush>
    size_t ReadMarkup(size_t i, Flush& flushText) {
        // A comment, kept whole; an unterminated one is text.
        if (m_html.compare(i, 4, wxT("<!--")) == 0) {
            const size_t end = m_find.Find(wxT("-->"), i + 4);
            if (end == wxString::npos) return i;
            flushText(i);
            AddPiece(Piece::RAW_TAG, m_html.substr(i, end + 3 - i));
            return end + 3;
        }
        Tag tag;
        if (!ParseTag(i, tag)) return i;
        if (!tag.closing && IsRawTextElement(tag.name)) {
            // The content runs to the element's end tag; without one the
            // opening tag is text (it would swallow the rest of the page).
            const size_t end = m_findLower.Find(wxT("</") + tag.name, tag.end);
            if (end == wxString::npos) return i;
            const size_t endClose = m_find.Find(wxT(">"), end);
            if (endClose == wxString::npos) return i;
            flushText(i);
            AddPiece(Piece::RAW_TAG, m_html.substr(i, endClose + 1 - i));
            return endClose + 1;
        }
        flushText(i);
        const wxString verbatim = m_html.substr(i, tag.end - i);
        if (tag.closing)
            CloseTag(tag, verbatim);
        else
            OpenTag(tag, verbatim);
        return tag.end;
    }

    void OpenTag(const Tag& tag, const wxString& verbatim) {
        if (tag.name == wxT("br") && tag.attributes.empty()) {
            FlushPendingBreaks();
            Piece piece{Piece::BREAK, wxT("\n"), wxEmptyString, m_style};
            m_pieces.push_back(piece);
            return;
        }
        if (const FormattingElement* element = FindFormattingElement(tag.name)) {
            // With attributes (a class, a style, an alignment) the element
            // would lose them once written back: it stays raw. So does a
            // block inside an element kept raw (a list item, a table cell):
            // its line breaks would be written into that element's layout.
            const bool understood = tag.attributes.empty() && !(element->block && !m_rawOpen.empty());
            m_open.push_back(Open{tag.name, understood, m_style});
            if (understood) {
                if (element->block) BlockBoundary(element->spaced);
                if (element->bold) m_style.bold = true;
                if (element->italic) m_style.italic = true;
                if (element->underline) m_style.underline = true;
                if (element->size > 0) m_style.size = element->size;
                return;
            }
            AddRawOpenTag(tag, verbatim);
            return;
        }
        if (tag.name == wxT("span") || tag.name == wxT("a")) {
            RichTextStyle style = m_style;
            bool understood = false;
            if (tag.name == wxT("span")) {
                understood = tag.attributes.empty() ||
                             (tag.attributes.size() == 1 && tag.attributes[0].name == wxT("style") &&
                              ReadDeclarations(tag.attributes[0].value, style));
            } else if (tag.attributes.size() == 1 && tag.attributes[0].name == wxT("href")) {
                style.link = tag.attributes[0].value;
                understood = true;
            }
            m_open.push_back(Open{tag.name, understood, m_style});
            if (understood) {
                m_style = style;
                return;
            }
        }
        if (tag.name == wxT("pre")) ++m_preDepth;
        AddRawOpenTag(tag, verbatim);
    }

    // An opening tag kept raw; the elements it opens are followed until
    // their end tags, so that the blocks inside them stay raw too.
    void AddRawOpenTag(const Tag& tag, const wxString& verbatim) {
        AddPiece(Piece::RAW_TAG, verbatim);
        if (!tag.name.empty() && !IsVoidElement(tag.name) && !verbatim.EndsWith(wxT("/>")))
            m_rawOpen.push_back(tag.name);
    }

    void CloseTag(const Tag& tag, const wxString& verbatim) {
        const FormattingElement* element = FindFormattingElement(tag.name);
        if (element || tag.name == wxT("span") || tag.name == wxT("a")) {
            size_t found = m_open.size();
            while (found > 0 && m_open[found - 1].name != tag.name) --found;
            if (found > 0) {
                // Elements left open inside it end with it.
                const bool understood = m_open[found - 1].understood;
                for (size_t k = m_open.size(); k >= found; --k) {
                    if (m_open[k - 1].understood) m_style = m_open[k - 1].saved;
                }
                m_open.resize(found - 1);
                if (understood) {
                    if (element && element->block) BlockBoundary(element->spaced);
                    return;
                }
            }
        }
        if (tag.name == wxT("pre") && m_preDepth > 0) --m_preDepth;
        // Elements left open inside a raw element end with it.
        for (size_t k = m_rawOpen.size(); k > 0; --k)
            if (m_rawOpen[k - 1] == tag.name) {
                m_rawOpen.resize(k - 1);
                break;
            }
        AddPiece(Piece::RAW_TAG, verbatim);
    }

    // A tag at m_html[i] ('<'); false when there is none (the '<' is then
    // text): no name, or no '>' before the next '<' or the end.
    bool ParseTag(size_t i, Tag& tag) {
        const size_t n = m_html.length();
        size_t j = i + 1;
        if (j < n && m_html[j] == wxT('/')) {
            tag.closing = true;
            ++j;
        }
        if (j < n && !tag.closing && (m_html[j] == wxT('!') || m_html[j] == wxT('?'))) {
            // A declaration or processing instruction, kept as it is.
            const size_t end = m_find.Find(wxT(">"), j);
            const size_t lt = m_find.Find(wxT("<"), j);
            if (end == wxString::npos || (lt != wxString::npos && lt < end)) return false;
            tag.end = end + 1;
            return true;
        }
        if (j >= n || !IsAsciiLetter(m_html[j])) return false;
        const size_t nameStart = j;
        while (j < n && IsNameChar(m_html[j])) ++j;
        tag.name = m_lower.substr(nameStart, j - nameStart);
        while (true) {
            while (j < n && IsHtmlSpace(m_html[j])) ++j;
            if (j >= n || m_html[j] == wxT('<')) return false;
            if (m_html[j] == wxT('>')) {
                tag.end = j + 1;
                return true;
            }
            if (m_html[j] == wxT('/')) {
                ++j;
                continue;
            }
            Attribute attribute;
            const size_t attrStart = j;
            while (j < n && !IsHtmlSpace(m_html[j]) && m_html[j] != wxT('=') && m_html[j] != wxT('>') &&
                   m_html[j] != wxT('<') && m_html[j] != wxT('/'))
                ++j;
            if (j == attrStart) ++j;  // a stray '=': skip it
            attribute.name = m_lower.substr(attrStart, j - attrStart);
            while (j < n && IsHtmlSpace(m_html[j])) ++j;
            if (j < n && m_html[j] == wxT('=')) {
                ++j;
                while (j < n && IsHtmlSpace(m_html[j])) ++j;
                if (j >= n) return false;
                const wxUniChar quote = m_html[j];
                if (quote == wxT('"') || quote == wxT('\'')) {
                    const size_t close = m_find.Find(wxString(quote), j + 1);
                    if (close == wxString::npos) return false;
                    attribute.value = DecodeEntities(m_html.substr(j + 1, close - j - 1));
                    j = close + 1;
                } else {
                    const size_t valueStart = j;
                    while (j < n && !IsHtmlSpace(m_html[j]) && m_html[j] != wxT('>') && m_html[j] != wxT('<'))
                        ++j;
                    attribute.value = DecodeEntities(m_html.substr(valueStart, j - valueStart));
                }
            }
            tag.attributes.push_back(attribute);
        }
    }

    // Where a block starts or ends, the text goes on in a line of its own
    // (after an empty line for a paragraph's margin); white space in the
    // source around block tags is layout, not text.
    void BlockBoundary(bool spaced) {
        m_skipSpace = true;
        if (AtLineStart()) return;
        m_pendingBreaks = std::max(m_pendingBreaks, spaced ? 2 : 1);
    }

    bool AtLineStart() const {
        for (size_t k = m_pieces.size(); k > 0; --k) {
            const Piece& piece = m_pieces[k - 1];
            if (piece.text.empty()) continue;
            return piece.kind == Piece::BREAK || (piece.kind == Piece::TEXT && piece.text.Last() == wxT('\n'));
        }
        return true;
    }

    void FlushPendingBreaks() {
        for (; m_pendingBreaks > 0; --m_pendingBreaks) {
            Piece piece{Piece::BREAK, wxT("\n"), wxEmptyString, RichTextStyle()};
            m_pieces.push_back(piece);
        }
        m_skipSpace = false;
    }

    void AddText(const wxString& source) {
        wxString text = DecodeEntities(source);
        // Line ends in the HTML's source are white space, not line breaks,
        // except inside preformatted text.
        wxString out;
        out.reserve(text.length());
        for (size_t k = 0; k < text.length(); ++k) {
            const wxUniChar c = text[k];
            if (c == wxT('\r') || c == wxT('\n')) {
                if (c == wxT('\r') && k + 1 < text.length() && text[k + 1] == wxT('\n')) ++k;
                out += m_preDepth > 0 ? wxT('\n') : wxT(' ');
            } else {
                out += c;
            }
        }
        if (m_skipSpace) {
            size_t first = 0;
            while (first < out.length() && IsHtmlSpace(out[first])) ++first;
            if (first == out.length()) return;
            out.erase(0, first);
        }
        FlushPendingBreaks();
        Piece piece{Piece::TEXT, out, source, m_style};
        m_pieces.push_back(piece);
    }

    void AddPiece(Piece::Kind kind, const wxString& verbatim) {
        FlushPendingBreaks();
        Piece piece{kind, verbatim, wxEmptyString, RichTextStyle()};
        m_pieces.push_back(piece);
    }

    static bool IsBlank(const wxString& text) {
        for (wxUniChar c : text)
            if (!IsHtmlSpace(c)) return false;
        return true;
    }

    RichTextContent Finish() {
        // White space between two tags kept raw stays with them, so the line
        // structure of hand-written HTML survives and no stray blank appears.
        for (size_t k = 1; k + 1 < m_pieces.size(); ++k) {
            Piece& piece = m_pieces[k];
            if (piece.kind == Piece::TEXT && m_pieces[k - 1].kind == Piece::RAW_TAG &&
                m_pieces[k + 1].kind == Piece::RAW_TAG && IsBlank(piece.source)) {
                piece.kind = Piece::RAW_TAG;
                piece.text = piece.source;
            }
        }
        // The editor's text, each character with its style and whether it
        // came from text (as opposed to raw HTML). Tags kept raw become one
        // block between markers; markers inside such a tag never reached a
        // page (the generator removes them) and would end the block early.
        wxString text;
        std::vector<size_t> styleOf;  // index into styles
        std::vector<bool> fromText;
        std::vector<RichTextStyle> styles;
        auto append = [&](const wxString& chunk, const RichTextStyle& style, bool isText) {
            if (chunk.empty()) return;
            if (styles.empty() || styles.back() != style) styles.push_back(style);
            text += chunk;
            styleOf.insert(styleOf.end(), chunk.length(), styles.size() - 1);
            fromText.insert(fromText.end(), chunk.length(), isText);
        };
        wxString raw;
        auto flushRaw = [&]() {
            if (raw.empty()) return;
            raw.Replace(kRawOpen, wxEmptyString);
            raw.Replace(kRawClose, wxEmptyString);
            append(kRawOpen + raw + kRawClose, RichTextStyle(), false);
            raw.clear();
        };
        for (const Piece& piece : m_pieces) {
            if (piece.kind == Piece::RAW_TAG) {
                raw += piece.text;
                continue;
            }
            flushRaw();
            if (piece.kind == Piece::RAW_BLOCK)
                append(piece.text, RichTextStyle(), false);
            else
                append(piece.text, piece.style, true);
        }
        flushRaw();
        const std::vector<bool> dropped = UnpairTextMarkers(text, fromText);

        RichTextContent content;
        for (size_t k = 0; k < text.length();) {
            size_t end = k;
            while (end < text.length() && styleOf[end] == styleOf[k]) ++end;
            wxString chunk;
            chunk.reserve(end - k);
            for (size_t m = k; m < end; ++m)
                if (!dropped[m]) chunk += text[m];
            AppendRichText(content, chunk, styles[styleOf[k]]);
            k = end;
        }
        return content;
    }

    // In the editor, "[[[" up to the next "]]]" is raw HTML. Brackets that
    // stood in the HTML's text (a marker without its partner, or written as
    // character references) must not open such a block over text that
    // holds "<", ">" or "&": written back, those would no longer be escaped,
    // and text would turn into live HTML. The first bracket of each such
    // opening is left out.
    static std::vector<bool> UnpairTextMarkers(const wxString& text, const std::vector<bool>& fromText) {
        const size_t n = text.length();
        std::vector<bool> dropped(n, false);
        // Dangerous text characters before each position.
        std::vector<size_t> dangerous(n + 1, 0);
        for (size_t k = 0; k < n; ++k) {
            const wxUniChar c = text[k];
            dangerous[k + 1] = dangerous[k] + (fromText[k] && (c == wxT('<') || c == wxT('>') || c == wxT('&')));
        }
        CachedFinder find(text);
        size_t k = 0;
        while (k + 3 <= n) {
            if (text.compare(k, 3, kRawOpen) != 0) {
                ++k;
                continue;
            }
            const size_t close = find.Find(kRawClose, k + 3);
            if (close == wxString::npos) break;  // no block opens from here on
            const bool textOpened = fromText[k] || fromText[k + 1] || fromText[k + 2];
            if (textOpened && dangerous[close] - dangerous[k] > 0) {
                dropped[k] = true;
                ++k;
                continue;
            }
            k = close + 3;
        }
        return dropped;
    }

    const wxString& m_html;
    const wxString m_lower;
    CachedFinder m_find;
    CachedFinder m_findLower;
    std::vector<Piece> m_pieces;
    std::vector<Open> m_open;
    RichTextStyle m_style;
    int m_preDepth = 0;
    std::vector<wxString> m_rawOpen;  // elements kept raw whose end tag is still to come
    int m_pendingBreaks = 0;  // line feeds owed to a block boundary
    bool m_skipSpace = false;  // white space right after a block boundary
};

bool ReadInteger(const wxString& text, long& value) {
    if (text.empty() || text.length() > 6) return false;
    for (wxUniChar c : text)
        if (c < wxT('0') || c > wxT('9')) return false;
    return text.ToLong(&value);
}

bool ReadHexColour(const wxString& text, RichTextStyle& style) {
    if (text.length() != 7 && text.length() != 4) return false;
    if (text[0] != wxT('#')) return false;
    unsigned long value = 0;
    for (size_t k = 1; k < text.length(); ++k)
        if (!wxIsxdigit(text[k])) return false;
    if (!text.substr(1).ToCULong(&value, 16)) return false;
    if (text.length() == 4) {
        const unsigned long r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
        value = (r * 17) << 16 | (g * 17) << 8 | (b * 17);
    }
    style.hasColour = true;
    style.red = static_cast<unsigned char>((value >> 16) & 0xFF);
    style.green = static_cast<unsigned char>((value >> 8) & 0xFF);
    style.blue = static_cast<unsigned char>(value & 0xFF);
    return true;
}

// A declaration that is either on or off; false for any other value.
bool ReadSwitch(const wxString& value, const wxChar* on, const wxChar* off, bool& flag) {
    if (value != on && value != off) return false;
    flag = value == on;
    return true;
}

// The declarations of a style attribute, applied to the style; false when
// one of them is not understood (the span is then kept raw, as written).
bool ReadDeclarations(const wxString& styleText, RichTextStyle& style) {
    size_t start = 0;
    while (start <= styleText.length()) {
        size_t end = styleText.find(wxT(';'), start);
        if (end == wxString::npos) end = styleText.length();
        wxString declaration = styleText.substr(start, end - start);
        start = end + 1;
        declaration.Trim(true).Trim(false);
        if (declaration.empty()) continue;
        const size_t colon = declaration.find(wxT(':'));
        if (colon == wxString::npos) return false;
        wxString name = AsciiLower(declaration.substr(0, colon));
        wxString value = declaration.substr(colon + 1);
        name.Trim(true).Trim(false);
        value.Trim(true).Trim(false);
        const wxString lowerValue = AsciiLower(value);
        if (name == wxT("font-weight")) {
            long weight = 0;
            if (lowerValue == wxT("bold") || lowerValue == wxT("bolder"))
                style.bold = true;
            else if (lowerValue == wxT("normal") || lowerValue == wxT("lighter"))
                style.bold = false;
            else if (ReadInteger(lowerValue, weight) && weight >= 1 && weight <= 1000)
                style.bold = weight >= 600;
            else
                return false;
        } else if (name == wxT("font-style")) {
            if (!ReadSwitch(lowerValue, wxT("italic"), wxT("normal"), style.italic)) return false;
        } else if (name == wxT("text-decoration")) {
            if (!ReadSwitch(lowerValue, wxT("underline"), wxT("none"), style.underline)) return false;
        } else if (name == wxT("font-size")) {
            long size = 0;
            if (!lowerValue.EndsWith(wxT("px")) ||
                !ReadInteger(lowerValue.substr(0, lowerValue.length() - 2), size) ||
                size < kMinFontSize || size > kMaxFontSize)
                return false;
            style.size = static_cast<int>(size);
        } else if (name == wxT("color")) {
            if (!ReadHexColour(value, style)) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

bool RichTextStyle::operator==(const RichTextStyle& other) const {
    return bold == other.bold && italic == other.italic && underline == other.underline &&
           hasColour == other.hasColour &&
           (!hasColour || (red == other.red && green == other.green && blue == other.blue)) &&
           size == other.size && link == other.link;
}

wxString RichTextStyle::ColourText() const {
    if (!hasColour || (red == 0 && green == 0 && blue == 0)) return wxString();
    return wxString::Format(wxT("#%02X%02X%02X"), red, green, blue);
}

void AppendRichText(RichTextContent& content, const wxString& text, const RichTextStyle& style) {
    if (text.empty()) return;
    if (!content.empty() && content.back().style == style)
        content.back().text += text;
    else
        content.push_back(RichTextRun{text, style});
}

wxString RichTextPlainText(const RichTextContent& content) {
    wxString text;
    for (const RichTextRun& run : content) text += run.text;
    return text;
}

std::vector<std::pair<size_t, size_t>> FindRawBlocks(const wxString& text) {
    std::vector<std::pair<size_t, size_t>> blocks;
    size_t from = 0;
    while (true) {
        const size_t open = text.find(kRawOpen, from);
        if (open == wxString::npos) break;
        const size_t close = text.find(kRawClose, open + 3);
        if (close == wxString::npos) break;
        blocks.emplace_back(open, close + 3);
        from = close + 3;
    }
    return blocks;
}

wxString RichTextToHtml(const RichTextContent& content) {
    const wxString text = RichTextPlainText(content);
    const std::vector<std::pair<size_t, size_t>> raw = FindRawBlocks(text);

    wxString out = wxT("<span>");
    out.reserve(text.length() * 2 + 16);
    // Formatted pieces waiting to be written: adjacent pieces with the same
    // tags share one span.
    wxString pendingOpen, pendingClose, pendingBody;
    bool pending = false;
    auto flush = [&]() {
        if (pending) out << pendingOpen << pendingBody << pendingClose;
        pending = false;
        pendingBody.clear();
    };

    size_t position = 0;
    size_t block = 0;
    for (const RichTextRun& run : content) {
        const size_t runEnd = position + run.text.length();
        wxString open, close;
        BuildRunTags(run.style, open, close);
        size_t p = position;
        while (p < runEnd) {
            while (block < raw.size() && raw[block].second <= p) ++block;
            if (block < raw.size() && raw[block].first <= p) {
                // Raw HTML goes out as it is, whatever formatting its
                // characters carry in the editor.
                const size_t end = std::min(raw[block].second, runEnd);
                flush();
                out.append(text, p, end - p);
                p = end;
                continue;
            }
            const size_t end = block < raw.size() ? std::min(raw[block].first, runEnd) : runEnd;
            if (!pending || open != pendingOpen || close != pendingClose) {
                flush();
                pendingOpen = open;
                pendingClose = close;
                pending = true;
            }
            EscapeText(text, p, end, pendingBody);
            p = end;
        }
        position = runEnd;
    }
    flush();
    out << wxT("</span>");
    if (out == wxT("<span></span>")) return wxString();
    return out;
}

RichTextContent HtmlToRichText(const wxString& html) {
    HtmlReader reader(html);
    return reader.Read();
}

}  // namespace vostrell

#include "richtext/RichTextHtml.h"

#include "controls/TextControlRules.h"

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
    bool fromTag = false;  // BREAK: a "<br>" of the HTML (not a block's margin)
};

// Understood block elements nested deeper than this are kept raw: writing
// compares each block's text with the text first shown, so the depth bounds
// the work per character.
const int kMaxBlockDepth = 16;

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
    HtmlReader(const wxString& html, RichTextBlocks* blocks)
        : m_html(html), m_lower(AsciiLower(html)), m_find(html), m_findLower(m_lower), m_blocks(blocks) {}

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
                if (next == i)
                    ForEachOpenBlock([this](BlockPlace& place) {
                        place.textMarkupReach = std::max(place.textMarkupReach, m_textMarkupReach);
                    });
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
        int block = -1;  // the block it opened
    };

    // Where a block's element starts in the HTML and in the pieces.
    struct BlockPlace {
        size_t start = 0;
        size_t firstPiece = 0;
        int depth = 0;
        size_t baseDepth = 0;  // the open elements outside it
        bool finished = false;
        bool crossed = false;  // its HTML ends an element that began before it
        // Its HTML holds an end tag that ended nothing: written back where
        // an element is open, it would end that one.
        bool strayEnd = false;
        bool insideFormatting = false;  // inline formatting from outside applies to its text
        // The furthest character read to decide that markup in it is text
        // (a tag, comment or element without its end): at or beyond the
        // element's end, what follows it decided, and written back before
        // other HTML, the markup could read as a tag that takes in its end.
        size_t textMarkupReach = 0;
    };

    int NewBlock(const wxString& name, bool rawTags, bool spaced, const wxString& open, size_t start) {
        RichTextBlock block;
        block.name = name;
        block.parent = m_style.block;
        block.rawTags = rawTags;
        block.spaced = spaced;
        block.open = open;
        BlockPlace place;
        place.start = start;
        place.firstPiece = m_pieces.size();
        place.depth = block.parent >= 0 ? m_places[block.parent].depth + 1 : 1;
        place.baseDepth = rawTags ? m_open.size() : m_open.size() - 1;
        m_allBlocks.push_back(block);
        m_places.push_back(place);
        return static_cast<int>(m_allBlocks.size()) - 1;
    }

    // Each block whose element is open now (some may have ended already).
    template <typename Visit>
    void ForEachOpenBlock(Visit visit) {
        for (int b : m_blockStack) visit(m_places[b]);
        if (m_rawBlock >= 0) visit(m_places[m_rawBlock]);
    }

    // The look that the blocks around the text give it (plain outside any):
    // what an element opened now stands in once written back.
    RichTextStyle OuterLook() const {
        if (m_style.block < 0) return RichTextStyle();
        RichTextStyle look = m_allBlocks[m_style.block].look;
        look.block = m_style.block;
        return look;
    }

    // Formatting of inline elements around a block element (<b><p>..</p></b>)
    // is no part of the block's own look: written back, the element stands
    // without them, so it is written from its text, which carries that
    // formatting, never as it was stored.
    void NoteOuterFormatting(int block, const RichTextStyle& outer) {
        if (!(outer == m_style)) m_places[block].insideFormatting = true;
    }

    int BlockDepth() const { return m_style.block >= 0 ? m_places[m_style.block].depth : 0; }

    // The innermost block open now: the element kept raw, else the last
    // block element still open.
    int CurrentBlock() const {
        if (m_rawBlock >= 0) return m_rawBlock;
        return m_blockStack.empty() ? -1 : m_blockStack.back();
    }

    // The element of a block ends before `end` in the HTML.
    void FinishBlock(int id, size_t end) {
        BlockPlace& place = m_places[id];
        if (place.finished) return;
        place.finished = true;
        RichTextBlock& block = m_allBlocks[id];
        // An element kept raw that began inside this one and goes on after
        // it: the element's HTML does not hold all of its text, so it is
        // never written back as it was.
        if (!(m_rawBlock >= 0 && m_rawBlock > id) && !place.crossed && !place.strayEnd &&
            !place.insideFormatting && place.textMarkupReach < end)
            block.source = m_html.substr(place.start, end - place.start);
        // Markers in it could pair with markers written around it.
        if (block.source.find(kRawOpen) != wxString::npos || block.source.find(kRawClose) != wxString::npos)
            block.source.clear();
        size_t k = place.firstPiece;
        while (k < m_pieces.size() && m_pieces[k].kind == Piece::BREAK && !m_pieces[k].fromTag) ++k;
        for (; k < m_pieces.size() && m_pieces[k].kind == Piece::BREAK; ++k) ++block.breaksBefore;
        for (size_t e = m_pieces.size(); e > place.firstPiece && m_pieces[e - 1].kind == Piece::BREAK &&
                                          m_pieces[e - 1].fromTag;
             --e)
            ++block.breaksAfter;
    }

    // Markup at i that is text after all: where reading stops, and how far
    // ahead it was read to decide so.
    size_t TextMarkup(size_t i, size_t reach) {
        m_textMarkupReach = reach;
        return i;
    }

    template <typename Flush>
    size_t ReadMarkup(size_t i, Flush& flushText) {
        // A comment, kept whole; an unterminated one is text.
        if (m_html.compare(i, 4, wxT("<!--")) == 0) {
            const size_t end = m_find.Find(wxT("-->"), i + 4);
            if (end == wxString::npos) return TextMarkup(i, m_html.length());
            flushText(i);
            AddPiece(Piece::RAW_TAG, m_html.substr(i, end + 3 - i));
            return end + 3;
        }
        Tag tag;
        if (!ParseTag(i, tag)) return TextMarkup(i, tag.end);
        if (!tag.closing && IsRawTextElement(tag.name)) {
            // The content runs to the element's end tag; without one the
            // opening tag is text (it would swallow the rest of the page).
            const size_t end = m_findLower.Find(wxT("</") + tag.name, tag.end);
            if (end == wxString::npos) return TextMarkup(i, m_html.length());
            const size_t endClose = m_find.Find(wxT(">"), end);
            if (endClose == wxString::npos) return TextMarkup(i, m_html.length());
            flushText(i);
            AddPiece(Piece::RAW_TAG, m_html.substr(i, endClose + 1 - i));
            return endClose + 1;
        }
        flushText(i);
        const wxString verbatim = m_html.substr(i, tag.end - i);
        if (tag.closing)
            CloseTag(tag, verbatim, i);
        else
            OpenTag(tag, verbatim, i);
        return tag.end;
    }

    void OpenTag(const Tag& tag, const wxString& verbatim, size_t start) {
        if (tag.name == wxT("br") && tag.attributes.empty()) {
            FlushPendingBreaks();
            Piece piece{Piece::BREAK, wxT("\n"), wxEmptyString, m_style, true};
            m_pieces.push_back(piece);
            return;
        }
        if (const FormattingElement* element = FindFormattingElement(tag.name)) {
            // With attributes (a class, a style, an alignment) the element
            // would lose them once written back: it stays raw. So does a
            // block inside an element kept raw (a list item, a table cell):
            // its line breaks would be written into that element's layout.
            const bool understood = tag.attributes.empty() &&
                                    !(element->block && (!m_rawOpen.empty() || BlockDepth() >= kMaxBlockDepth));
            m_open.push_back(Open{tag.name, understood, m_style});
            if (understood) {
                RichTextStyle look = OuterLook();
                if (element->block) {
                    BlockBoundary(element->spaced);
                    const int id = NewBlock(tag.name, false, element->spaced, verbatim, start);
                    NoteOuterFormatting(id, look);
                    m_open.back().block = id;
                    m_blockStack.push_back(id);
                    m_style.block = id;
                    look.block = id;
                }
                for (RichTextStyle* style : {&m_style, &look}) {
                    if (element->bold) style->bold = true;
                    if (element->italic) style->italic = true;
                    if (element->underline) style->underline = true;
                    if (element->size > 0) style->size = element->size;
                }
                if (element->block) m_allBlocks[m_style.block].look = look;
                return;
            }
            AddRawOpenTag(tag, verbatim, start, true);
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
        AddRawOpenTag(tag, verbatim, start, tag.name == wxT("span") || tag.name == wxT("a"));
    }

    // An opening tag kept raw; the elements it opens are followed until
    // their end tags, so that the blocks inside them stay raw too.
    // ownEntry: the tag has an entry of its own among the open elements.
    void AddRawOpenTag(const Tag& tag, const wxString& verbatim, size_t start, bool ownEntry) {
        const bool opens = !tag.name.empty() && !IsVoidElement(tag.name) && !verbatim.EndsWith(wxT("/>"));
        if (opens && m_rawOpen.empty()) {
            // The outermost element kept raw holds its text as a block.
            RichTextStyle look = OuterLook();
            m_rawBlock = NewBlock(tag.name, true, false, verbatim, start);
            NoteOuterFormatting(m_rawBlock, look);
            if (ownEntry) m_places[m_rawBlock].baseDepth = m_open.size() - 1;
            look.block = m_rawBlock;
            m_allBlocks[m_rawBlock].look = look;
            m_style.block = m_rawBlock;
        }
        AddPiece(Piece::RAW_TAG, verbatim);
        if (opens) m_rawOpen.push_back(tag.name);
    }

    void CloseTag(const Tag& tag, const wxString& verbatim, size_t start) {
        const FormattingElement* element = FindFormattingElement(tag.name);
        if (element || tag.name == wxT("span") || tag.name == wxT("a")) {
            size_t found = m_open.size();
            while (found > 0 && m_open[found - 1].name != tag.name) --found;
            if (found > 0) {
                // An element kept raw in which an element that began before
                // it ends: read alone, its HTML would be another text.
                if (m_rawBlock >= 0 && found - 1 < m_places[m_rawBlock].baseDepth) m_places[m_rawBlock].crossed = true;
                // Elements left open inside it end with it.
                const bool understood = m_open[found - 1].understood;
                for (size_t k = m_open.size(); k >= found; --k) {
                    const Open& open = m_open[k - 1];
                    if (open.understood) m_style = open.saved;
                    if (open.block >= 0) {
                        // Blocks left open inside it end where its end tag starts.
                        if (k == found && understood) m_allBlocks[open.block].closed = true;
                        FinishBlock(open.block, k == found && understood ? tag.end : start);
                        if (!m_blockStack.empty() && m_blockStack.back() == open.block) m_blockStack.pop_back();
                    }
                }
                m_open.resize(found - 1);
                m_style.block = CurrentBlock();
                if (understood) {
                    if (element && element->block) BlockBoundary(element->spaced);
                    return;
                }
            } else {
                // An end tag that ends nothing stays as raw HTML. Written back
                // in its elements as they were stored, it would meet other
                // elements open around it (one that a mis-nested end tag left
                // without its own) and end one of them instead of staying
                // text: those elements are written from their text, where it
                // stands between markers.
                ForEachOpenBlock([](BlockPlace& place) { place.strayEnd = true; });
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
        if (m_rawOpen.empty() && m_rawBlock >= 0) {
            const int ended = m_rawBlock;
            m_rawBlock = -1;
            m_allBlocks[ended].closed = true;
            FinishBlock(ended, tag.end);
            m_style.block = CurrentBlock();
        }
    }

    // A tag at m_html[i] ('<'); false when there is none (the '<' is then
    // text): no name, or no '>' before the next '<' or the end. Without a
    // tag, tag.end is the furthest character that decided it.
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
            if (end == wxString::npos || (lt != wxString::npos && lt < end)) {
                tag.end = end == wxString::npos ? n : lt;
                return false;
            }
            tag.end = end + 1;
            return true;
        }
        tag.end = std::min(j, n);
        if (j >= n || !IsAsciiLetter(m_html[j])) return false;
        const size_t nameStart = j;
        while (j < n && IsNameChar(m_html[j])) ++j;
        tag.name = m_lower.substr(nameStart, j - nameStart);
        while (true) {
            while (j < n && IsHtmlSpace(m_html[j])) ++j;
            tag.end = j;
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
                if (j >= n) {
                    tag.end = n;
                    return false;
                }
                const wxUniChar quote = m_html[j];
                if (quote == wxT('"') || quote == wxT('\'')) {
                    const size_t close = m_find.Find(wxString(quote), j + 1);
                    if (close == wxString::npos) {
                        tag.end = n;
                        return false;
                    }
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
        piece.style.block = m_style.block;
        m_pieces.push_back(piece);
    }

    static bool IsBlank(const wxString& text) {
        for (wxUniChar c : text)
            if (!IsHtmlSpace(c)) return false;
        return true;
    }

    RichTextContent Finish() {
        // Elements still open run to the end of the HTML.
        if (m_rawBlock >= 0) {
            const int ended = m_rawBlock;
            m_rawBlock = -1;
            FinishBlock(ended, m_html.length());
        }
        for (size_t k = m_blockStack.size(); k > 0; --k) FinishBlock(m_blockStack[k - 1], m_html.length());
        m_blockStack.clear();
        if (m_blocks) *m_blocks = m_allBlocks;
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
        // One record per piece, not per character, and the text reserved
        // whole: long texts are read at the same speed per character as
        // short ones.
        wxString text;
        size_t capacity = 0;
        for (const Piece& piece : m_pieces) capacity += piece.text.length() + 6;
        text.reserve(capacity);
        std::vector<Span> spans;
        spans.reserve(m_pieces.size());
        std::vector<RichTextStyle> styles;
        auto append = [&](const wxString& chunk, const RichTextStyle& given, bool isText) {
            if (chunk.empty()) return;
            RichTextStyle style = given;
            if (!m_blocks) style.block = -1;
            if (styles.empty() || styles.back() != style) styles.push_back(style);
            spans.push_back(Span{text.length(), styles.size() - 1, isText});
            text += chunk;
        };
        // Raw tags of different blocks stay apart: each block's element
        // is written back with its own tags.
        wxString raw;
        RichTextStyle rawStyle;
        auto flushRaw = [&]() {
            if (raw.empty()) return;
            raw.Replace(kRawOpen, wxEmptyString);
            raw.Replace(kRawClose, wxEmptyString);
            append(kRawOpen + raw + kRawClose, rawStyle, false);
            raw.clear();
        };
        for (const Piece& piece : m_pieces) {
            RichTextStyle blockOnly;
            blockOnly.block = m_blocks ? piece.style.block : -1;
            if (piece.kind == Piece::RAW_TAG) {
                if (!raw.empty() && rawStyle != blockOnly) flushRaw();
                rawStyle = blockOnly;
                raw += piece.text;
                continue;
            }
            flushRaw();
            if (piece.kind == Piece::RAW_BLOCK)
                append(piece.text, blockOnly, false);
            else
                append(piece.text, piece.style, true);
        }
        flushRaw();
        std::vector<char> fromText(text.length(), 0);
        for (size_t k = 0; k < spans.size(); ++k) {
            if (!spans[k].isText) continue;
            const size_t end = k + 1 < spans.size() ? spans[k + 1].start : text.length();
            std::fill(fromText.begin() + spans[k].start, fromText.begin() + end, 1);
        }
        const std::vector<bool> dropped = UnpairTextMarkers(text, fromText);

        RichTextContent content;
        wxString chunk;
        for (size_t k = 0; k < spans.size(); ++k) {
            const size_t start = spans[k].start;
            const size_t end = k + 1 < spans.size() ? spans[k + 1].start : text.length();
            chunk.clear();
            for (size_t m = start; m < end; ++m)
                if (!dropped[m]) chunk += text[m];
            AppendRichText(content, chunk, styles[spans[k].style]);
        }
        return content;
    }

    // A piece of the editor's text as it is put together.
    struct Span {
        size_t start;  // in the text
        size_t style;  // index into the styles
        bool isText;   // from the HTML's text (not raw HTML)
    };

    // In the editor, "[[[" up to the next "]]]" is raw HTML. Brackets that
    // stood in the HTML's text (a marker without its partner, or written as
    // character references) must not open such a block over text that
    // holds "<", ">" or "&": written back, those would no longer be escaped,
    // and text would turn into live HTML. The first bracket of each such
    // opening is left out.
    static std::vector<bool> UnpairTextMarkers(const wxString& text, const std::vector<char>& fromText) {
        const size_t n = text.length();
        std::vector<bool> dropped(n, false);
        // Dangerous text characters before each position.
        std::vector<wxUint32> dangerous(n + 1, 0);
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
    RichTextBlocks* m_blocks;  // where the blocks go; null: not wanted
    RichTextBlocks m_allBlocks;
    std::vector<BlockPlace> m_places;
    std::vector<int> m_blockStack;  // block elements open, innermost last
    int m_rawBlock = -1;  // the block of the outermost element kept raw, while open
    size_t m_textMarkupReach = 0;  // of the last markup read as text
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
           size == other.size && link == other.link && block == other.block;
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

namespace {

// Blanks [from, to) of text.
void Blank(wxString& text, size_t from, size_t to) {
    for (size_t i = from; i < to && i < text.length(); ++i) text[i] = wxT(' ');
}

// The end of the markup that starts with "<" at `at` inside [at, end): a
// comment to its "-->", a tag to its ">" (quoted attribute values may hold
// one); `end` when it is not closed inside the block.
size_t MarkupEnd(const wxString& text, size_t at, size_t end) {
    if (text.compare(at, 4, wxT("<!--")) == 0) {
        const size_t close = text.find(wxT("-->"), at + 4);
        return close == wxString::npos || close + 3 > end ? end : close + 3;
    }
    wxUniChar quote = 0;
    for (size_t i = at + 1; i < end; ++i) {
        const wxUniChar c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return end;
}

// The lower-case name of the element a start tag at `at` opens.
wxString TagName(const wxString& text, size_t at, size_t end) {
    wxString name;
    for (size_t i = at + 1; i < end; ++i) {
        const wxUniChar c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) break;
        name += c;
    }
    return name.Lower();
}

void BlankMarkupOfBlock(wxString& text, size_t from, size_t to) {
    const size_t inner = from + 3, innerEnd = to - 3;
    Blank(text, from, inner);
    Blank(text, innerEnd, to);
    size_t i = inner;
    while (i < innerEnd) {
        const wxUniChar c = text[i];
        if (c == '<') {
            const size_t end = MarkupEnd(text, i, innerEnd);
            const wxString name = TagName(text, i, end);
            Blank(text, i, end);
            i = end;
            // What a script or a style holds is code, not text.
            if (name == wxT("script") || name == wxT("style")) {
                const size_t close = text.Lower().find(wxT("</") + name, i);
                const size_t stop = close == wxString::npos || close > innerEnd ? innerEnd : close;
                Blank(text, i, stop);
                i = stop;
            }
            continue;
        }
        if (c == '&') {
            size_t end = i + 1;
            while (end < innerEnd && end - i <= 32 && text[end] != ';' && text[end] != ' ' && text[end] != '<')
                ++end;
            if (end < innerEnd && text[end] == ';' && end > i + 1) {
                // "Caf&eacute;" cannot be read without its letter: the word
                // it stands in goes with it.
                size_t start = i;
                while (start > inner && IsWordCharacterAt(text, long(start) - 1)) --start;
                size_t stop = end + 1;
                while (stop < innerEnd && IsWordCharacterAt(text, long(stop))) ++stop;
                Blank(text, start, stop);
                i = stop;
                continue;
            }
        }
        ++i;
    }
}

}  // namespace

wxString TextWithoutMarkup(const wxString& text) {
    wxString read = text;
    for (const std::pair<size_t, size_t>& block : FindRawBlocks(text)) BlankMarkupOfBlock(read, block.first, block.second);
    return read;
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

namespace {

// The tags around a run inside a block element: only what differs from the
// look the element gives its text.
void BuildBlockRunTags(const RichTextStyle& style, const RichTextStyle& look, int plainSize, wxString& open,
                       wxString& close) {
    open.clear();
    close.clear();
    wxString declarations;
    if (style.bold != look.bold) declarations << (style.bold ? wxT("font-weight:bold; ") : wxT("font-weight:normal; "));
    if (style.italic != look.italic)
        declarations << (style.italic ? wxT("font-style:italic; ") : wxT("font-style:normal; "));
    if (style.underline != look.underline)
        declarations << (style.underline ? wxT("text-decoration:underline; ") : wxT("text-decoration:none; "));
    if (style.size > 0 && style.size != look.size && !(look.size <= 0 && style.size == plainSize))
        declarations << wxT("font-size:") << style.size << wxT("px;");
    const wxString colour = style.ColourText();
    if (!colour.empty() && colour != look.ColourText()) declarations << wxT("color:") << colour << wxT(";");
    const bool linked = !style.link.empty() && style.link != look.link;
    if (linked) open << wxT("<a href=\"") << EscapeAttribute(style.link) << wxT("\">");
    if (!declarations.empty()) {
        open << wxT("<span style=\"") << declarations << wxT("\">");
        close = wxT("</span>");
    }
    if (linked) close << wxT("</a>");
}

// A text as one string with the style of each character, where its raw
// blocks are, and in which block each character stands for writing: line
// feeds between two characters of one block belong to it, other line feeds
// are the gaps between blocks (kGap).
struct FlatText {
    static const int kGap = -2;

    FlatText(const RichTextContent& content, const RichTextBlocks& blocks) {
        const size_t blockCount = blocks.size();
        moved.assign(blockCount, false);
        for (const RichTextRun& run : content) {
            text += run.text;
            style.insert(style.end(), run.text.length(), &run.style);
        }
        const size_t n = text.length();
        inRaw.assign(n, false);
        own.assign(n, -1);
        for (size_t k = 0; k < n; ++k) {
            const int block = style[k]->block;
            own[k] = block >= 0 && static_cast<size_t>(block) < blockCount ? block : -1;
        }
        // A raw block is written whole, in the block its first character
        // stands in: no element's tag ever lands inside one.
        for (const std::pair<size_t, size_t>& range : FindRawBlocks(text)) {
            std::fill(inRaw.begin() + range.first, inRaw.begin() + range.second, true);
            const int taker = own[range.first];
            int last = taker;
            for (size_t k = range.first; k < range.second; ++k) {
                if (own[k] != last) {
                    // Characters of one element went to another: neither
                    // is written back as stored (the stored HTML of one
                    // would lack them, that of the other repeat them).
                    MarkMoved(blocks, own[k], taker);
                    last = own[k];
                }
                own[k] = taker;
            }
        }
        effective.assign(n, -1);
        for (size_t k = 0; k < n;) {
            if (!IsLineFeed(k)) {
                effective[k] = own[k];
                ++k;
                continue;
            }
            size_t end = k;
            while (end < n && IsLineFeed(end)) ++end;
            const int inside = k > 0 && end < n && effective[k - 1] == own[end] ? own[end] : kGap;
            std::fill(effective.begin() + k, effective.begin() + end, inside);
            k = end;
        }
        first.assign(blockCount, n);
        last.assign(blockCount, 0);
        for (size_t k = 0; k < n; ++k) {
            const int block = effective[k];
            if (block < 0) continue;
            first[block] = std::min(first[block], k);
            last[block] = std::max(last[block], k);
        }
    }

    // Marks the blocks around `from` and around `to` up to the block that
    // holds both.
    void MarkMoved(const RichTextBlocks& blocks, int from, int to) {
        std::vector<int> a, b;
        for (int x = from; x >= 0; x = blocks[x].parent) a.push_back(x);
        for (int x = to; x >= 0; x = blocks[x].parent) b.push_back(x);
        while (!a.empty() && !b.empty() && a.back() == b.back()) {
            a.pop_back();
            b.pop_back();
        }
        for (int x : a) moved[x] = true;
        for (int x : b) moved[x] = true;
    }

    bool IsLineFeed(size_t k) const { return text[k] == wxT('\n') && !inRaw[k]; }
    bool Has(int block) const { return first[block] < text.length(); }

    wxString text;
    std::vector<const RichTextStyle*> style;
    std::vector<bool> inRaw;
    std::vector<int> own;
    std::vector<int> effective;
    std::vector<size_t> first, last;  // each block's characters, its blocks' included
    std::vector<bool> moved;  // blocks that lost characters to a raw block of another or gained some
};

class BlockWriter {
public:
    BlockWriter(const RichTextContent& content, const RichTextBlocks& blocks, const RichTextContent& loaded,
                int plainSize)
        : m_blocks(blocks), m_now(content, blocks), m_loaded(loaded, blocks),
          m_plainSize(plainSize), m_unchanged(blocks.size(), -1), m_verbatim(blocks.size(), false) {
        // A block's characters span those of the blocks inside it.
        for (size_t b = blocks.size(); b > 0; --b) {
            const int parent = blocks[b - 1].parent;
            if (parent < 0 || parent >= static_cast<int>(b - 1)) continue;
            for (FlatText* flat : {&m_now, &m_loaded}) {
                if (!flat->Has(static_cast<int>(b - 1))) continue;
                flat->first[parent] = std::min(flat->first[parent], flat->first[b - 1]);
                flat->last[parent] = std::max(flat->last[parent], flat->last[b - 1]);
            }
        }
    }

    bool HasBlocks() const {
        for (int block : m_now.own)
            if (block >= 0) return true;
        return false;
    }

    wxString Write() {
        const wxString& text = m_now.text;
        const size_t n = text.length();
        m_out.reserve(n * 2 + 16);
        size_t k = 0;
        while (k < n) {
            if (m_now.effective[k] == FlatText::kGap) {
                size_t end = k;
                while (end < n && m_now.effective[end] == FlatText::kGap) ++end;
                WriteGap(k, end);
                k = end;
                continue;
            }
            const int block = m_now.effective[k];
            const std::vector<int> chain = Chain(block);
            CloseTo(chain);
            bool skipped = false;
            for (size_t depth = m_open.size(); depth < chain.size(); ++depth) {
                const int b = chain[depth];
                if (WrittenAsStored(b, k)) {
                    m_out << m_blocks[b].source;
                    m_verbatim[b] = true;
                    k = m_now.last[b] + 1;
                    skipped = true;
                    break;
                }
                if (!m_blocks[b].rawTags) m_out << m_blocks[b].open;
                m_open.push_back(b);
            }
            if (skipped) continue;
            size_t end = k;
            while (end < n && m_now.effective[end] == block) ++end;
            WriteSegment(k, end, block);
            k = end;
        }
        // An element stored without its end tag ran to the end of the text:
        // it ends there again without one.
        CloseTo(std::vector<int>(), true);
        return m_out;
    }

private:
    // The block and the blocks around it, outermost first.
    std::vector<int> Chain(int block) const {
        std::vector<int> chain;
        for (int b = block; b >= 0; b = m_blocks[b].parent) chain.push_back(b);
        std::reverse(chain.begin(), chain.end());
        return chain;
    }

    void CloseTo(const std::vector<int>& chain, bool atEnd = false) {
        size_t common = 0;
        while (common < m_open.size() && common < chain.size() && m_open[common] == chain[common]) ++common;
        while (m_open.size() > common) {
            const RichTextBlock& block = m_blocks[m_open.back()];
            if (!block.rawTags && (block.closed || !atEnd)) m_out << wxT("</") << block.name << wxT(">");
            m_open.pop_back();
        }
    }

    // Whether the block's characters are those first shown, compared once.
    bool Unchanged(int b) {
        if (m_unchanged[b] >= 0) return m_unchanged[b] != 0;
        bool same = m_now.Has(b) && m_loaded.Has(b) &&
                    m_now.last[b] - m_now.first[b] == m_loaded.last[b] - m_loaded.first[b];
        for (size_t k = m_now.first[b], l = m_loaded.first[b]; same && k <= m_now.last[b]; ++k, ++l) {
            if (m_now.text[k] != m_loaded.text[l] || m_now.inRaw[k] != m_loaded.inRaw[l]) same = false;
            // A line feed's look is that of the line before it: only where
            // it stands counts.
            else if (!m_now.IsLineFeed(k) && *m_now.style[k] != *m_loaded.style[l])
                same = false;
        }
        m_unchanged[b] = same ? 1 : 0;
        return same;
    }

    bool WrittenAsStored(int b, size_t at) {
        return !m_blocks[b].source.empty() && !m_now.moved[b] && !m_loaded.moved[b] && m_now.first[b] == at &&
               Unchanged(b);
    }

    // Line feeds between blocks: the block boundaries give some, as the
    // reader counts them; the others are written as line breaks between the
    // elements.
    void WriteGap(size_t from, size_t to) {
        const size_t n = m_now.text.length();
        const bool atStart = from == 0;
        const int before = atStart ? -1 : m_now.effective[from - 1];
        const int after = to < n ? m_now.effective[to] : -1;
        const std::vector<int> closing = Chain(before), opening = to < n ? Chain(after) : std::vector<int>();
        size_t common = 0;
        while (common < closing.size() && common < opening.size() && closing[common] == opening[common]) ++common;
        int boundary = 0, breaksAfter = 0, breaksBefore = 0;
        for (size_t d = common; d < closing.size(); ++d) {
            const RichTextBlock& block = m_blocks[closing[d]];
            if (!block.rawTags) boundary = std::max(boundary, block.spaced ? 2 : 1);
            if (m_verbatim[closing[d]] && breaksAfter == 0) breaksAfter = block.breaksAfter;
        }
        for (size_t d = common; d < opening.size(); ++d) {
            const RichTextBlock& block = m_blocks[opening[d]];
            if (!block.rawTags) boundary = std::max(boundary, block.spaced ? 2 : 1);
        }
        // The outermost block that will be written as stored brings its
        // own leading line breaks.
        for (size_t d = common; d < opening.size(); ++d) {
            if (WrittenAsStored(opening[d], to)) {
                breaksBefore = m_blocks[opening[d]].breaksBefore;
                break;
            }
        }
        if (atStart) boundary = 0;
        const long given = (breaksAfter > 0 ? breaksAfter : boundary) + breaksBefore;
        const long extra = static_cast<long>(to - from) - given;
        std::vector<int> keep(opening.begin(), opening.begin() + common);
        CloseTo(keep, to == n);
        for (long k = 0; k < extra; ++k) m_out << wxT("<br />");
    }

    void WriteSegment(size_t from, size_t to, int block) {
        const wxString& text = m_now.text;
        bool anyText = false;
        for (size_t k = from; k < to && !anyText; ++k) anyText = !m_now.inRaw[k];
        // Text outside any block is written as the editor writes it.
        const bool loose = block < 0;
        if (loose && anyText) m_out << wxT("<span>");
        wxString pendingOpen, pendingClose, pendingBody;
        bool pending = false;
        auto flush = [&]() {
            if (pending) m_out << pendingOpen << pendingBody << pendingClose;
            pending = false;
            pendingBody.clear();
        };
        for (size_t k = from; k < to;) {
            if (m_now.inRaw[k]) {
                size_t end = k;
                while (end < to && m_now.inRaw[end]) ++end;
                flush();
                m_out.append(text, k, end - k);
                k = end;
                continue;
            }
            const RichTextStyle* style = m_now.style[k];
            size_t end = k;
            while (end < to && !m_now.inRaw[end] && m_now.style[end] == style) ++end;
            wxString open, close;
            if (loose)
                BuildRunTags(*style, open, close);
            else
                BuildBlockRunTags(*style, m_blocks[block].look, m_plainSize, open, close);
            if (!pending || open != pendingOpen || close != pendingClose) {
                flush();
                pendingOpen = open;
                pendingClose = close;
                pending = true;
            }
            EscapeText(text, k, end, pendingBody);
            k = end;
        }
        flush();
        if (loose && anyText) m_out << wxT("</span>");
    }

    const RichTextBlocks& m_blocks;
    FlatText m_now;
    FlatText m_loaded;
    const int m_plainSize;
    std::vector<signed char> m_unchanged;
    std::vector<bool> m_verbatim;  // written as stored
    std::vector<int> m_open;       // blocks whose element is open in the output
    wxString m_out;
};

}  // namespace

wxString RichTextToHtml(const RichTextContent& content, const RichTextBlocks& blocks, const RichTextContent& loaded,
                        int plainSize) {
    if (blocks.empty()) return RichTextToHtml(content);
    BlockWriter writer(content, blocks, loaded, plainSize);
    if (!writer.HasBlocks()) return RichTextToHtml(content);
    return writer.Write();
}

RichTextContent HtmlToRichText(const wxString& html, RichTextBlocks* blocks) {
    HtmlReader reader(html, blocks);
    return reader.Read();
}

}  // namespace vostrell

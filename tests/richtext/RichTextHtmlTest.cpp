// Stored HTML of rich text, both ways, without a window: the forms the
// writer gives, what the reader makes of the program's own HTML and of
// everything else, round trips, and hostile input.
#include "richtext/RichTextHtml.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace vostrell {
namespace test {
namespace {

RichTextStyle Style(bool bold, bool italic, bool underline, int size, const char* colour = "",
                    const wxString& link = wxString()) {
    RichTextStyle style;
    style.bold = bold;
    style.italic = italic;
    style.underline = underline;
    style.size = size;
    style.link = link;
    const wxString text = wxString::FromUTF8(colour);
    if (!text.empty()) {
        unsigned long value = 0;
        text.Mid(1).ToULong(&value, 16);
        style.hasColour = true;
        style.red = (value >> 16) & 0xFF;
        style.green = (value >> 8) & 0xFF;
        style.blue = value & 0xFF;
    }
    return style;
}

const RichTextStyle kPlain;
const RichTextStyle kBasic = Style(false, false, false, 10);  // 10 points, as older versions stored all text
const RichTextStyle kBold12 = Style(true, false, false, 12);

RichTextContent Content(std::initializer_list<RichTextRun> runs) {
    RichTextContent content;
    for (const RichTextRun& run : runs) AppendRichText(content, run.text, run.style);
    return content;
}

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// What a browser gets from the generator: the markers removed.
wxString Published(const wxString& html) {
    wxString out = html;
    out.Replace(wxT("[[["), wxEmptyString);
    out.Replace(wxT("]]]"), wxEmptyString);
    return out;
}

// Content compared by text and style of each character, whatever the run
// boundaries.
std::vector<std::pair<wxUniChar, RichTextStyle>> PerCharacter(const RichTextContent& content) {
    std::vector<std::pair<wxUniChar, RichTextStyle>> chars;
    for (const RichTextRun& run : content)
        for (wxUniChar c : run.text) chars.emplace_back(c, run.style);
    return chars;
}

TEST(RichTextHtmlTest, WritesTheStoredForms) {
    struct Case {
        const char* what;
        RichTextContent content;
        const char* html;
    };
    const Case cases[] = {
        {"empty", {}, ""},
        {"no look at all", Content({{wxT("Hi"), kPlain}}), "<span>Hi</span>"},
        {"basic style", Content({{wxT("Hi"), kBasic}}),
         "<span><span style=\"font-size:10px;\">Hi</span></span>"},
        {"bold 12 points", Content({{wxT("Hi"), kBold12}}),
         "<span><span style=\"font-weight:bold; font-size:12px;\">Hi</span></span>"},
        {"every declaration in its order", Content({{wxT("x"), Style(true, true, true, 14, "#00FF7F")}}),
         "<span><span style=\"font-weight:bold; font-style:italic; text-decoration:underline; "
         "font-size:14px;color:#00FF7F;\">x</span></span>"},
        {"red underlined link",
         Content({{wxT("shop"), Style(false, false, true, 0, "#FF0000", wxT("http://example.com/"))}}),
         "<span><a href=\"http://example.com/\"><span style=\"text-decoration:underline; "
         "color:#FF0000;\">shop</span></a></span>"},
        {"black is no colour", Content({{wxT("x"), Style(false, false, false, 0, "#000000")}}),
         "<span>x</span>"},
        {"plain text unwrapped", Content({{wxT("a"), kPlain}, {wxT("b"), kBold12}}),
         "<span>a<span style=\"font-weight:bold; font-size:12px;\">b</span></span>"},
        {"typed angle brackets and ampersand", Content({{wxT("a<b>c & d"), kPlain}}),
         "<span>a&lt;b&gt;c &amp; d</span>"},
        {"typed text that looks like the writer's tags",
         Content({{wxT("<span style=\"x\"><br /><a href=\"y\"></a>"), kPlain}}),
         "<span>&lt;span style=\"x\"&gt;&lt;br /&gt;&lt;a href=\"y\"&gt;&lt;/a&gt;</span>"},
        {"angle bracket at the very end", Content({{wxT("x<"), kPlain}}), "<span>x&lt;</span>"},
        {"two lines in one style", Content({{wxT("one\ntwo"), kBasic}}),
         "<span><span style=\"font-size:10px;\">one<br />two</span></span>"},
        {"raw block", Content({{wxT("[[[<b>bold</b>]]]"), kBasic}}),
         "<span>[[[<b>bold</b>]]]</span>"},
        {"raw block keeps its line breaks", Content({{wxT("[[[<pre>a\nb</pre>]]]\nc"), kPlain}}),
         "<span>[[[<pre>a\nb</pre>]]]<br />c</span>"},
        {"a formatted run around a raw block keeps its formatting",
         Content({{wxT("x[[[<i>y</i>]]]z"), kBold12}}),
         "<span><span style=\"font-weight:bold; font-size:12px;\">x</span>[[[<i>y</i>]]]"
         "<span style=\"font-weight:bold; font-size:12px;\">z</span></span>"},
        {"a marker without its partner is text", Content({{wxT("[[[<b> and ]]"), kPlain}}),
         "<span>[[[&lt;b&gt; and ]]</span>"},
        {"adjacent links stay two links",
         Content({{wxT("one"), Style(false, false, true, 10, "#0000FF", wxT("http://a/"))},
                  {wxT("two"), Style(false, false, true, 10, "#0000FF", wxT("http://b/"))}}),
         "<span><a href=\"http://a/\"><span style=\"text-decoration:underline; font-size:10px;color:#0000FF;\">"
         "one</span></a><a href=\"http://b/\"><span style=\"text-decoration:underline; "
         "font-size:10px;color:#0000FF;\">two</span></a></span>"},
        {"a quote in a link target",
         Content({{wxT("x"), Style(false, false, false, 0, "", wxT("http://a/\" onclick=\"alert(1)&b=[[[c]]]"))}}),
         "<span><a href=\"http://a/&quot; onclick=&quot;alert(1)&amp;b=&#91;&#91;&#91;c&#93;&#93;&#93;\">"
         "<span style=\"\">x</span></a></span>"},
        {"non-ASCII", Content({{U("Grüße, 東京 😀"), kPlain}}), "<span>Grüße, 東京 😀</span>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U(c.html), RichTextToHtml(c.content)) << c.what;
}

TEST(RichTextHtmlTest, ReadsTheProgramsOwnForms) {
    struct Case {
        const char* what;
        const char* html;
        RichTextContent content;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"empty wrapper", "<span></span>", {}},
        {"entities decoded", "<span>a&lt;b&gt;c &amp; &quot;d&quot; &eacute;&#233;&#x1F600;&nbsp;</span>",
         Content({{U("a<b>c & \"d\" éé😀\xC2\xA0"), kPlain}})},
        {"an unknown entity stays text", "<span>&bogus; AT&T &#xD800;</span>",
         Content({{wxT("&bogus; AT&T &#xD800;"), kPlain}})},
        {"anchor around a span",
         "<span><a href=\"http://a/?x=1&amp;y=&quot;2&quot;\"><span style=\"text-decoration:underline; "
         "color:#0000FF;\">go</span></a> on</span>",
         Content({{wxT("go"), Style(false, false, true, 0, "#0000FF", wxT("http://a/?x=1&y=\"2\""))},
                  {wxT(" on"), kPlain}})},
        {"a target holding the letters br makes no break",
         "<span><a href=\"http://brook.example/br\"><span style=\"\">x</span></a></span>",
         Content({{wxT("x"), Style(false, false, false, 0, "", wxT("http://brook.example/br"))}})},
        {"line breaks in every spelling", "<span>a<br />b<br/>c<br>d<BR></span>",
         Content({{wxT("a\nb\nc\nd\n"), kPlain}})},
        {"font-weight:normal is not bold", "<span><span style=\"font-weight:normal;\">x</span></span>",
         Content({{wxT("x"), kPlain}})},
        {"nested spans inherit", "<span style=\"color:#FF0000;\">a<span style=\"font-weight:bold; \">b</span></span>",
         Content({{wxT("a"), Style(false, false, false, 0, "#FF0000")},
                  {wxT("b"), Style(true, false, false, 0, "#FF0000")}})},
        {"raw block verbatim", "<span>[[[<b>x &amp; y</b>\n]]]</span>",
         Content({{wxT("[[[<b>x &amp; y</b>\n]]]"), kPlain}})},
        {"an unterminated tag is text", "<span>a <span style=\"font-size:12px;\"</span>",
         Content({{wxT("a <span style=\"font-size:12px;\""), kPlain}})},
        {"a lone angle bracket is text", "<span>3 < 4 and 5 > 4 <3</span>",
         Content({{wxT("3 < 4 and 5 > 4 <3"), kPlain}})},
    };
    for (const Case& c : cases) {
        const RichTextContent read = HtmlToRichText(U(c.html));
        EXPECT_EQ(PerCharacter(c.content).size(), PerCharacter(read).size()) << c.what;
        EXPECT_EQ(RichTextPlainText(c.content), RichTextPlainText(read)) << c.what;
        EXPECT_TRUE(PerCharacter(c.content) == PerCharacter(read)) << c.what;
    }
}

// HTML that the reader does not understand is neither lost nor escaped into
// visible tags: it becomes raw blocks, and writing the text back publishes
// the same page.
TEST(RichTextHtmlTest, KeepsWhatItDoesNotUnderstandAsRawBlocks) {
    struct Case {
        const char* html;
        const char* text;  // what the editor shows
    };
    const Case cases[] = {
        {"<p class=\"intro\">Plant in autumn, <b id=\"x\">bloom</b>.</p>",
         "[[[<p class=\"intro\">]]]Plant in autumn, [[[<b id=\"x\">]]]bloom[[[</b>]]].[[[</p>]]]"},
        {"<h2 style=\"color:red\">Title</h2>", "[[[<h2 style=\"color:red\">]]]Title[[[</h2>]]]"},
        {"<ul>\n <li>One</li>\n <li>Two</li>\n</ul>",
         "[[[<ul>\n <li>]]]One[[[</li>\n <li>]]]Two[[[</li>\n</ul>]]]"},
        {"<script>if (a < b && c) alert('x');</script>after",
         "[[[<script>if (a < b && c) alert('x');</script>]]]after"},
        {"a<!-- note <b> -->b", "a[[[<!-- note <b> -->]]]b"},
        {"<span style=\"background-color:#FF0000;\">x</span>",
         "[[[<span style=\"background-color:#FF0000;\">]]]x[[[</span>]]]"},
        {"<span style=\"font-size:abc;\">x</span>", "[[[<span style=\"font-size:abc;\">]]]x[[[</span>]]]"},
        {"<span style=\"font-size:0px;\">x</span>", "[[[<span style=\"font-size:0px;\">]]]x[[[</span>]]]"},
        {"<span class=\"k\">x</span>", "[[[<span class=\"k\">]]]x[[[</span>]]]"},
        {"<spanx>a</spanx><brief>b<abbr>c</abbr>",
         "[[[<spanx>]]]a[[[</spanx><brief>]]]b[[[<abbr>]]]c[[[</abbr>]]]"},
        {"<a name=\"top\">x</a>", "[[[<a name=\"top\">]]]x[[[</a>]]]"},
        {"<img src=\"x.png\" alt='a > b'/>", "[[[<img src=\"x.png\" alt='a > b'/>]]]"},
        {"<br clear=\"all\">", "[[[<br clear=\"all\">]]]"},
        {"stray </span> and </a>", "stray [[[</span>]]] and [[[</a>]]]"},
        // Paragraphs and headings inside list items, cells and boxes kept
        // raw: the line breaks they would become belong to no such layout.
        {"<ul><li><p>One</p></li><li><h3>Two</h3></li></ul>",
         "[[[<ul><li><p>]]]One[[[</p></li><li><h3>]]]Two[[[</h3></li></ul>]]]"},
        {"<table><tr><td><div>1</div>2</td></tr></table>",
         "[[[<table><tr><td><div>]]]1[[[</div>]]]2[[[</td></tr></table>]]]"},
        {"<div class=\"box\"><p>a</p><hr><p>b</p></div>",
         "[[[<div class=\"box\"><p>]]]a[[[</p><hr><p>]]]b[[[</p></div>]]]"},
    };
    for (const Case& c : cases) {
        const wxString html = U(c.html);
        const RichTextContent read = HtmlToRichText(html);
        EXPECT_EQ(U(c.text), RichTextPlainText(read)) << c.html;
        EXPECT_EQ(wxT("<span>") + html + wxT("</span>"), Published(RichTextToHtml(read))) << c.html;
    }
}

// Ordinary HTML as shops store it opens as formatted text, not as tags:
// emphasis becomes the editor's bold, italic and underline, paragraphs and
// headings lines of their own. Written back, it publishes the same text with
// the same emphasis.
TEST(RichTextHtmlTest, ReadsOrdinaryHtmlAsFormattedText) {
    const RichTextStyle bold = Style(true, false, false, 0);
    struct Case {
        const char* html;
        RichTextContent content;
    };
    const Case cases[] = {
        {"<p>Plant in autumn, <b>bloom in spring</b>.</p>",
         Content({{wxT("Plant in autumn, "), kPlain}, {wxT("bloom in spring"), bold}, {wxT("."), kPlain}})},
        {"<h1>Welcome to the Garden Shop</h1><p>Everything for your garden.</p>",
         Content({{wxT("Welcome to the Garden Shop"), Style(true, false, false, 20)},
                  {wxT("\n\nEverything for your garden."), kPlain}})},
        {"<h2>About Us</h2>\n<p>A family garden centre since 1987.</p>\n",
         Content({{wxT("About Us"), Style(true, false, false, 15)},
                  {wxT("\n\nA family garden centre since 1987."), kPlain}})},
        {"<strong>s</strong><em>e</em><i>i</i><u>u</u><B>B</B>",
         Content({{wxT("s"), bold}, {wxT("ei"), Style(false, true, false, 0)},
                  {wxT("u"), Style(false, false, true, 0)}, {wxT("B"), bold}})},
        {"<b>bold <i>both</i></b> plain",
         Content({{wxT("bold "), bold}, {wxT("both"), Style(true, true, false, 0)}, {wxT(" plain"), kPlain}})},
        {"<div>one</div><div>two</div><p>three</p>", Content({{wxT("one\ntwo\n\nthree"), kPlain}})},
        {"<p>line<br>next</p><p>\n  after\n</p>", Content({{wxT("line\nnext\n\nafter "), kPlain}})},
        {"<h3><span style=\"color:#FF0000;\">red</span></h3>x",
         Content({{wxT("red"), Style(true, false, false, 12, "#FF0000")}, {wxT("\n\nx"), kPlain}})},
        {"<p><a href=\"http://a/\">link</a></p>",
         Content({{wxT("link"), Style(false, false, false, 0, "", wxT("http://a/"))}})},
        // Raw HTML inside a paragraph stays raw, its text around it formatted.
        {"<p>a <em>b</em><table><tr><td>1</td></tr></table></p>",
         Content({{wxT("a "), kPlain}, {wxT("b"), Style(false, true, false, 0)},
                  {wxT("[[[<table><tr><td>]]]1[[[</td></tr></table>]]]"), kPlain}})},
        // An element left open ends with the block around it.
        {"<p><b>open</p>after", Content({{wxT("open"), bold}, {wxT("\n\nafter"), kPlain}})},
        // Emphasis inside a raw list item is read; a heading after the list
        // is read again as a heading.
        {"<ul><li><b>x</b></li></ul><h2>T</h2>",
         Content({{wxT("[[[<ul><li>]]]"), kPlain}, {wxT("x"), bold}, {wxT("[[[</li></ul>]]]\n\n"), kPlain},
                  {wxT("T"), Style(true, false, false, 15)}})},
    };
    for (const Case& c : cases) {
        const RichTextContent read = HtmlToRichText(U(c.html));
        EXPECT_EQ(RichTextPlainText(c.content), RichTextPlainText(read)) << c.html;
        EXPECT_TRUE(PerCharacter(c.content) == PerCharacter(read)) << c.html;
        // Written back, the same text and emphasis come out again.
        const RichTextContent again = HtmlToRichText(RichTextToHtml(read));
        EXPECT_TRUE(PerCharacter(read) == PerCharacter(again)) << c.html;
    }
}

TEST(RichTextHtmlTest, HostileHtmlNeverRunsOrBreaksThePageOnceEdited) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        // Without its end tag a script would swallow the rest of the page.
        {"<script>alert(1)", "<script>alert(1)"},
        {"<style>body{display:none}", "<style>body{display:none}"},
        {"<!-- unterminated", "<!-- unterminated"},
        {"<a href=\"x", "<a href=\"x"},
        {"<span style='color:#FF0000;>x", "<span style='color:#FF0000;>x"},
        {"&lt;script&gt;alert(1)&lt;/script&gt;", "<script>alert(1)</script>"},
        // Brackets of the text must not turn escaped text into a raw block.
        {"&#91;&#91;&#91;&lt;script&gt;alert(1)&lt;/script&gt;&#93;&#93;&#93;",
         "[[<script>alert(1)</script>]]]"},
        {"[[[ &lt;script&gt; <tt>x</tt>", "[[ <script> [[[<tt>]]]x[[[</tt>]]]"},
        {"<a title=\"]]]&lt;script&gt;\">x</a>", "[[[<a title=\"&lt;script&gt;\">]]]x[[[</a>]]]"},
    };
    for (const Case& c : cases) {
        const RichTextContent read = HtmlToRichText(U(c.html));
        EXPECT_EQ(U(c.text), RichTextPlainText(read)) << c.html;
        // Written back and published, nothing of it is a live script.
        const wxString page = Published(RichTextToHtml(read)).Lower();
        EXPECT_EQ(wxString::npos, page.find(wxT("<script"))) << c.html << " -> " << page;
        EXPECT_EQ(wxString::npos, page.find(wxT("<style"))) << c.html << " -> " << page;
        EXPECT_EQ(wxString::npos, page.find(wxT("<!--"))) << c.html << " -> " << page;
    }
}

TEST(RichTextHtmlTest, RoundTripsEveryContentTheEditorCanHold) {
    wxString longText;
    for (int i = 0; longText.length() < 15000; ++i)
        longText << wxT("Line ") << i << (i % 7 == 0 ? wxT(" <&> \"q\"\n") : wxT(" text, "));
    longText.Truncate(15000);
    const RichTextStyle link = Style(false, false, true, 10, "#0000FF", wxT("http://example.com/?a=1&b=\"2\""));
    struct Case {
        const char* what;
        RichTextContent content;
    };
    const Case cases[] = {
        {"empty", {}},
        {"blanks only", Content({{wxT("   "), kBasic}})},
        {"paragraphs", Content({{wxT("First paragraph.\nSecond one.\n\nThird after an empty line."), kBasic}})},
        {"leading and trailing empty lines", Content({{wxT("\n\nmiddle\n\n"), kBasic}})},
        {"colour, size and link",
         Content({{wxT("red "), Style(false, false, false, 18, "#C00000")}, {wxT("link"), link},
                  {wxT(" after"), kBasic}})},
        {"adjacent links",
         Content({{wxT("a"), link}, {wxT("b"), Style(false, false, true, 10, "#0000FF", wxT("http://b/"))}})},
        {"raw block with line breaks",
         Content({{wxT("before "), kBold12}, {wxT("[[[<table>\n<tr><td>1</td></tr>\n</table>]]]"), kPlain},
                  {wxT(" after"), kBold12}})},
        {"typed angle brackets, ampersands and quotes",
         Content({{wxT("if a<b && b>c then \"x\" 'y' &amp; &lt;"), kBasic}})},
        {"text that looks like markers", Content({{wxT("]]] text [[["), kBasic}})},
        {"Unicode", Content({{U("Ünïcödé — 日本語 — 😀 — ﬁ"), Style(false, true, false, 22)}})},
        {"15,000 characters", Content({{longText, kBasic}})},
    };
    for (const Case& c : cases) {
        const wxString html = RichTextToHtml(c.content);
        const RichTextContent read = HtmlToRichText(html);
        EXPECT_EQ(RichTextPlainText(c.content), RichTextPlainText(read)) << c.what;
        EXPECT_TRUE(PerCharacter(c.content) == PerCharacter(read)) << c.what;
        EXPECT_EQ(html, RichTextToHtml(read)) << c.what;
    }
}

wxString JsonString(const wxString& text) {
    wxString out = wxT("\"");
    for (wxUniChar c : text) {
        const wxUint32 u = c.GetValue();
        if (c == wxT('"') || c == wxT('\\'))
            out << wxT('\\') << c;
        else if (u < 0x20)
            out << wxString::Format(wxT("\\u%04x"), u);
        else
            out << c;
    }
    return out + wxT("\"");
}

// What the owner typed is what a browser shows of the published HTML: the
// fragment parses without a single error (html5lib, strict) and shows the
// same text and links.
TEST(RichTextHtmlTest, WrittenHtmlShowsWhatWasTypedInABrowser) {
    const RichTextStyle link = Style(false, false, true, 10, "#0000FF", wxT("http://a/\" onmouseover=\"alert(1)&x=<y>"));
    struct Case {
        RichTextContent content;
        std::vector<wxString> links;
    };
    const Case cases[] = {
        {Content({{wxT("<script>alert('x')</script> & \"quotes\" &amp; &lt; </span></a>"), kBasic}}), {}},
        {Content({{wxT("first\n\nthird <b>"), kBold12}, {wxT("\nplain > end\n"), kPlain}}), {}},
        {Content({{wxT("click <here>"), link}, {wxT(" & "), kBasic},
                  {wxT("there"), Style(false, false, true, 10, "#0000FF", wxT("http://b/'q'"))}}),
         {wxT("http://a/\" onmouseover=\"alert(1)&x=<y>"), wxT("http://b/'q'")}},
        {Content({{U("Ünïcödé — 日本語 — 😀 \t tab"), Style(true, true, true, 22, "#123456")}}), {}},
    };
    wxString json = wxT("[");
    for (const Case& c : cases) {
        if (json.length() > 1) json << wxT(",");
        json << wxT("{\"html\":") << JsonString(Published(RichTextToHtml(c.content)))
             << wxT(",\"text\":") << JsonString(RichTextPlainText(c.content)) << wxT(",\"links\":[");
        for (size_t k = 0; k < c.links.size(); ++k) json << (k ? wxT(",") : wxT("")) << JsonString(c.links[k]);
        json << wxT("]}");
    }
    json << wxT("]");
    TempDir folder;
    const wxString file = folder.File(wxT("fragments.json"));
    ASSERT_TRUE(WriteFile(file, std::string(json.utf8_str())));
    wxArrayString output, errors;
    const long status = wxExecute(wxT("/usr/bin/python3 ") + SourceDir() + wxT("/tests/richtext/check_fragments.py ") + file,
                                  output, errors, wxEXEC_SYNC);
    EXPECT_EQ(0, status) << wxJoin(output, '\n') << wxJoin(errors, '\n');
}

TEST(RichTextHtmlTest, HostileInputStaysLinear) {
    // Thousands of unclosed quotes, tags, markers and scripts: each is text,
    // and reading them must not search the rest of the input again for each.
    std::string hostile;
    for (int i = 0; i < 20000; ++i) hostile += "<a x=\"[[[<script><!--&#";
    const wxString html = wxString::FromUTF8(hostile);
    const RichTextContent read = HtmlToRichText(html);
    EXPECT_EQ(html, RichTextPlainText(read));
}

TEST(RichTextHtmlTest, FindsRawBlocks) {
    typedef std::vector<std::pair<size_t, size_t>> Blocks;
    EXPECT_EQ(Blocks(), FindRawBlocks(wxT("no blocks ]]] [[[")));
    EXPECT_EQ((Blocks{{2, 11}, {11, 18}}), FindRawBlocks(wxT("a [[[<b>]]][[[x]]] ]]]")));
    EXPECT_EQ((Blocks{{0, 8}}), FindRawBlocks(wxT("[[[[x]]] [[[")));
}

}  // namespace
}  // namespace test
}  // namespace vostrell

namespace vostrell {
namespace test {
namespace {

// Replaces `length` characters from `from` of the plain text by `typed`,
// which takes the look of the character at `from` (or the one before it at
// the end), as typing over a selection does.
RichTextContent Edited(const RichTextContent& content, size_t from, size_t length, const wxString& typed) {
    RichTextContent out;
    size_t position = 0;
    bool inserted = false;
    RichTextStyle previous;
    for (const RichTextRun& run : content) {
        for (wxUniChar c : run.text) {
            if (position == from && !inserted) {
                AppendRichText(out, typed, run.style);
                inserted = true;
            }
            if (position < from || position >= from + length) AppendRichText(out, wxString(c), run.style);
            previous = run.style;
            ++position;
        }
    }
    if (!inserted) AppendRichText(out, typed, previous);
    return out;
}

}  // namespace

// Stored HTML with paragraphs, headings, divisions, lists and tables: after
// one edit, what the editor did not touch is written back as it was, and
// what was typed in an element stays in that element, in the theme's look.
// What the spelling check reads of the editor's text: the markup of raw
// blocks blanked out character for character, the text between the tags and
// everything outside raw blocks kept as it is.
TEST(RichTextHtmlTest, TheSpellingCheckReadsTheTextWithoutTheMarkupOfRawBlocks) {
    auto blanks = [](size_t n) { return wxString(wxT(' '), n); };
    struct Case {
        const char* name;
        wxString text;
        wxString read;
    };
    const Case cases[] = {
        {"tags", wxT("ab [[[<ul><li>hello</li></ul>]]] cd"), wxT("ab ") + blanks(11) + wxT("hello") + blanks(13) + wxT(" cd")},
        {"attributes, a quoted >", wxT("[[[<p class=\"a>b\" id=x>Hi</p>]]]"), blanks(23) + wxT("Hi") + blanks(7)},
        {"a comment", wxT("[[[<!-- teh <b> -->word]]]"), blanks(19) + wxT("word") + blanks(3)},
        {"a script's code", wxT("[[[<script>var teh;</script>ok]]]"), blanks(28) + wxT("ok") + blanks(3)},
        {"a reference with its word", wxT("[[[<p>Caf&eacute; y t&#233;, luego</p>]]]"),
         blanks(17) + wxT(" y ") + blanks(7) + wxT(", luego") + blanks(7)},
        {"outside raw blocks", wxT("a <b> &amp; teh"), wxT("a <b> &amp; teh")},
        {"a block never closed", wxT("[[[<b>teh"), wxT("[[[<b>teh")},
        {"a lone < in a block", wxT("[[[a < b]]]"), blanks(3) + wxT("a ") + blanks(6)},
        {"empty", wxString(), wxString()},
    };
    for (const Case& c : cases) {
        const wxString read = TextWithoutMarkup(c.text);
        EXPECT_EQ(c.text.length(), read.length()) << c.name;
        EXPECT_EQ(c.read, read) << c.name;
    }
}

TEST(RichTextHtmlTest, OneEditKeepsTheBlockElementsOfStoredHtml) {
    struct Case {
        const char* stored;
        const char* find;   // the text replaced (its first occurrence)
        const char* typed;  // what replaces it
        const char* expected;
    };
    const Case cases[] = {
        // The sample shop's pages: one typo fixed.
        {"<h2>About Us</h2><p>A family garden centre since 1987.</p>", "centre", "center",
         "<h2>About Us</h2><p>A family garden center since 1987.</p>"},
        {"<h2>Abuot Us</h2><p>A family garden centre since 1987.</p>", "Abuot", "About",
         "<h2>About Us</h2><p>A family garden centre since 1987.</p>"},
        {"<h1>Welcome to the Garden Shop</h1><p>Everything for your garden.</p>", "garden.", "garden!",
         "<h1>Welcome to the Garden Shop</h1><p>Everything for your garden!</p>"},
        // Typed at the end of a paragraph, and a new line inside it.
        {"<p>One</p><p>Two</p>", "Two", "Two more", "<p>One</p><p>Two more</p>"},
        {"<p>One</p><p>Two</p>", "One", "One\nand a half", "<p>One<br />and a half</p><p>Two</p>"},
        // Upper-case tags and layout between the elements: the untouched
        // element as stored.
        {"<H3>Care</H3>\n<P>Water <b>daily</b>.</P>\n<p>Feed weekly.</p>", "weekly", "monthly",
         "<H3>Care</H3><P>Water <b>daily</b>.</P><p>Feed monthly.</p>"},
        // The edited element's other formatting goes with it as the editor
        // writes it.
        {"<p>Plant in autumn, <b>bloom in spring</b>.</p>", "autumn", "fall",
         "<p>Plant in fall, <span style=\"font-weight:bold; \">bloom in spring</span>.</p>"},
        // Nested divisions and paragraphs.
        {"<div><p>One</p><p>Two</p></div><div>Three</div>", "Two", "2",
         "<div><p>One</p><p>2</p></div><div>Three</div>"},
        // Lists and tables keep their elements whether they are edited or not
        // (an edited one as raw blocks, which publish as the same tags).
        {"<p>Sizes:</p><ul><li>Small</li><li>Large</li></ul>", "Sizes", "Sizes available",
         "<p>Sizes available:</p><ul><li>Small</li><li>Large</li></ul>"},
        {"<p>Sizes:</p><ul><li>Small</li><li>Large</li></ul>", "Large", "Huge",
         "<p>Sizes:</p>[[[<ul><li>]]]Small[[[</li><li>]]]Huge[[[</li></ul>]]]"},
        {"<table><tr><td>Pot</td><td>3 l</td></tr></table><p>Prices per piece.</p>", "3 l", "5 l",
         "[[[<table><tr><td>]]]Pot[[[</td><td>]]]5 l[[[</td></tr></table>]]]<p>Prices per piece.</p>"},
        {"<h2>Sizes</h2><p class=\"note\">Ask us.</p><p>Thanks.</p>", "Thanks", "Thank you",
         "<h2>Sizes</h2><p class=\"note\">Ask us.</p><p>Thank you.</p>"},
        // Line breaks at the edge of an element that was not touched are
        // not doubled.
        {"<h2>A</h2><p><br />x</p><p>y<br /></p><p>z</p>", "z", "Z", "<h2>A</h2><p><br />x</p><p>y<br /></p><p>Z</p>"},
        // An end tag that ends nothing, after an element that a mis-nested
        // end tag ended: it stays raw HTML between markers, in its element.
        {"<span><p>Plant in autumn</span>, <em>bloom</em>.<div><b>open</p>after", "after", "afterwards",
         "<p>Plant in autumn<span>, <span style=\"font-style:italic; \">bloom</span>.</span><div><span "
         "style=\"font-weight:bold; \">open</span>[[[</p>]]]<span style=\"font-weight:bold; \">afterwards</span>"},
        // A tag left unterminated is text: written back as stored, before
        // other HTML, it would take that in and its element's end with it.
        {"<p>Size <a title=\"big</p><p><b>Bold</b></p>", "Bold", "Bolder",
         "<p>Size &lt;a title=\"big</p><p><span style=\"font-weight:bold; \">Bolder</span></p>"},
        // Formatting around the elements stays with their text when one of
        // them is edited: written back, the elements stand without it.
        {"<b><p>Bold one</p><p>Bold two</p></b>", "two", "2",
         "<p><span style=\"font-weight:bold; \">Bold one</span></p><p><span style=\"font-weight:bold; \">Bold 2"
         "</span></p>"},
        {"<i><ul><li>Small</li></ul></i><p>Sizes</p>", "Sizes", "All sizes",
         "[[[<ul><li>]]]<span style=\"font-style:italic; \">Small</span>[[[</li></ul>]]]<p>All sizes</p>"},
        // Text outside any element next to elements.
        {"Intro<p>Body</p>", "Body", "Text", "<span>Intro</span><p>Text</p>"},
    };
    for (const Case& c : cases) {
        const wxString stored = wxString::FromUTF8(c.stored);
        RichTextBlocks blocks;
        const RichTextContent loaded = HtmlToRichText(stored, &blocks);
        // Unchanged: every element as stored.
        EXPECT_EQ(RichTextPlainText(loaded), RichTextPlainText(HtmlToRichText(RichTextToHtml(loaded, blocks, loaded, 10))))
            << c.stored;

        const wxString text = RichTextPlainText(loaded);
        const size_t at = text.find(wxString::FromUTF8(c.find));
        ASSERT_NE(wxString::npos, at) << c.stored;
        const RichTextContent edited =
            Edited(loaded, at, strlen(c.find), wxString::FromUTF8(c.typed));
        const wxString written = RichTextToHtml(edited, blocks, loaded, 10);
        EXPECT_EQ(wxString::FromUTF8(c.expected), written) << c.stored;

        // Read again, the edited text with its lines as they were shown.
        EXPECT_EQ(RichTextPlainText(edited), RichTextPlainText(HtmlToRichText(written))) << c.stored;
    }
}

// Headings keep the look the editor shows them in, and what the owner
// changes of it is written against the element's own look.
TEST(RichTextHtmlTest, FormattingInsideABlockIsWrittenAgainstItsLook) {
    RichTextBlocks blocks;
    const RichTextContent loaded = HtmlToRichText(wxT("<h2>Big news</h2><p>Read on</p>"), &blocks);
    ASSERT_EQ(2u, blocks.size());
    EXPECT_TRUE(blocks[0].look.bold);
    EXPECT_EQ(15, blocks[0].look.size);
    RichTextContent edited;
    for (const RichTextRun& run : loaded) {
        if (run.text == wxT("Big news")) {
            RichTextStyle plain = run.style;
            plain.bold = false;
            AppendRichText(edited, wxT("Big "), plain);
            RichTextStyle red = run.style;
            red.hasColour = true;
            red.red = 255;
            red.size = 20;
            AppendRichText(edited, wxT("news"), red);
        } else if (run.text == wxT("Read on")) {
            RichTextStyle bold = run.style;
            bold.bold = true;
            bold.size = 10;  // the editor's own size
            AppendRichText(edited, run.text, bold);
        } else {
            AppendRichText(edited, run.text, run.style);
        }
    }
    const wxString written = RichTextToHtml(edited, blocks, loaded, 10);
    EXPECT_EQ(wxT("<h2><span style=\"font-weight:normal; \">Big </span>"
                  "<span style=\"font-size:20px;color:#FF0000;\">news</span></h2>"
                  "<p><span style=\"font-weight:bold; \">Read on</span></p>"),
              written);
    // Read back: the same looks.
    RichTextBlocks again;
    const RichTextContent reread = HtmlToRichText(written, &again);
    std::vector<std::pair<wxUniChar, RichTextStyle>> a = PerCharacter(reread), b = PerCharacter(edited);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].first == wxT('\n')) continue;
        EXPECT_EQ(b[k].second.bold, a[k].second.bold) << k;
        EXPECT_EQ(b[k].second.size == 10 ? 0 : b[k].second.size, a[k].second.size) << k;
    }
}

}  // namespace test
}  // namespace vostrell

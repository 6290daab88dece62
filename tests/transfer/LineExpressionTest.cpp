// The linear-time expression engine of the listing parsers: the captures it
// picks must be those a backtracking engine picks, since the parsers read
// fields from them, and its syntax must cover the expression table.
#include "transfer/LineExpression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vostrell {
namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

// The groups of a match as text ("-" for a group that took no part), or
// "no match".
std::string Captures(LineExpression& expression, const wxString& text) {
    if (!expression.Matches(text)) return "no match";
    std::string out;
    for (size_t i = 0; i < expression.GetMatchCount(); ++i) {
        size_t start = 0, length = 0;
        if (i > 0) out += "|";
        if (expression.GetMatch(&start, &length, i))
            out += std::string(text.Mid(start, length).utf8_str());
        else
            out += "-";
    }
    return out;
}

struct Case {
    const char* expression;
    const char* text;
    const char* groups;  // whole match first, then each group, "|" between
};

TEST(LineExpression, CapturesAreThoseOfABacktrackingEngine) {
    const Case cases[] = {
        // the leftmost match, then greedy repetitions take all they can
        {"a+", "xxaaa-aaaa", "aaa"},
        {"(a+)(a*)", "aaaa", "aaaa|aaaa|"},
        {"(a+?)(a*)", "aaaa", "aaaa|a|aaa"},
        {"(.*)=(.*)", "k=v=w", "k=v=w|k=v|w"},
        {"(.*?)=(.*)", "k=v=w", "k=v=w|k|v=w"},
        // alternatives in the order written, not the longest one
        {"(a|ab)(c|bcd)", "abcd", "abcd|a|bcd"},
        {"(ab|a)(c|bcd)", "abcd", "abc|ab|c"},
        // counted repetitions, a group that takes no part, the last round
        // of a repeated group
        {"x{2,3}", "xxxxx", "xxx"},
        {"(y)?x{2}", "xx", "xx|-"},
        {"(?:(\\w)-)+", "a-b-c-", "a-b-c-|c"},
        {"^(\\d+)\\s*$", "  12", "no match"},
        {"^\\s*(\\d+)\\s*$", "  12 \r", "  12 \r|12"},
        // a "{" that starts no count is itself
        {"a{b", "xa{b", "a{b"},
        // bracket sets: ranges, a leading "]", a trailing "-", parentheses
        // and escapes inside, negation, POSIX classes
        {"[]a-c-]+", "x]a-cb-z", "]a-cb-"},
        {"[ [:graph:])(._-]+", "\tab (c) d_e\t", "ab (c) d_e"},
        {"[^\\s]+", "  name  ", "name"},
        {"[\\d:]+", "at 10:30", "10:30"},
        {"[[:alnum:]_]{3}", "-- Jan_", "Jan"},
        // outside ASCII: letters are letters, Unicode spaces are spaces
        {"[[:graph:]]+", "\xc2\xa0gr\xc3\xbc\xc3\x9f" "e.txt\xe2\x80\x83", "gr\xc3\xbc\xc3\x9f" "e.txt"},
        {"\\w+", "\xc2\xbb" "M\xc3\xa4r\xc2\xab", "M\xc3\xa4r"},
        // case-blind: the sets of the index-page expressions take the
        // capitals of their letters
        {"[ [:graph:]]*[</td> clas=\"]{19}([[:graph:]]+)[</tdr>]{10}",
         "</td><td class=\"t\">Directory</td></tr>", "</td><td class=\"t\">Directory</td></tr>|irectory"},
        {"[^a]+", "AAbA", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " on " + c.text);
        LineExpression expression;
        ASSERT_TRUE(expression.Compile(U(c.expression), true));
        EXPECT_EQ(c.groups, Captures(expression, U(c.text)));
    }
}

TEST(LineExpression, UnknownSyntaxDoesNotCompile) {
    for (const char* text : {"([unclosed", "(a", "a)", "*a", "a{2,1}", "(a)\\1", "\\bword",
                             "(?=a)", "[[:nothing:]]", "[z-a]", "a++", "^*"}) {
        SCOPED_TRACE(text);
        LineExpression expression;
        EXPECT_FALSE(expression.Compile(U(text), false));
        EXPECT_FALSE(expression.IsValid());
        EXPECT_FALSE(expression.Matches(wxT("aaa")));
        EXPECT_FALSE(expression.GetMatch(nullptr, nullptr, 0));
    }
    // An expression that would grow past the engine's limit is refused.
    LineExpression huge;
    EXPECT_FALSE(huge.Compile(wxT("(a{1000}){1000}"), false));
}

TEST(LineExpression, CaseMattersOnlyWhenAsked) {
    LineExpression exact, blind;
    ASSERT_TRUE(exact.Compile(wxT("dir"), false));
    ASSERT_TRUE(blind.Compile(wxT("dir"), true));
    EXPECT_FALSE(exact.Matches(wxT("[DIR]")));
    EXPECT_EQ("DIR", Captures(blind, wxT("[DIR]")));
}

TEST(LineExpression, LongLinesThatAlmostMatch) {
    // Lines on which a backtracking engine works quadratically (a repeated
    // class that runs to the line's end, tried from every position): they
    // must give the right answer, and a line that matches after them too.
    LineExpression expression;
    ASSERT_TRUE(expression.Compile(
        wxT("[ [:graph:]]+[[:space:]]*[<img]{4}[[:space:]]+[src=\"]{5}[ [:graph:]]+[\"]{1}"
            "[[:space:]]+[alt=\"]{3}([ [:graph:]]+)[\"/>]+[</td>]{9}"),
        true));
    const wxString almost =
        wxT("<img src=\"") + wxString('x', 20000) + wxT("\" alt=\"") + wxString('y', 20000) + wxT("\">");
    EXPECT_FALSE(expression.Matches(almost));
    EXPECT_EQ("<td><img src=\"i.gif\" alt=\"[DIR]\"></td><td>|=\"[DIR]\"",
              Captures(expression, almost.Left(9000) + wxT("<td><img src=\"i.gif\" alt=\"[DIR]\"></td><td>")).substr(9000));
}

}  // namespace
}  // namespace vostrell

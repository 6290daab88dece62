// A regular expression for reading listing lines, matched in time linear in
// the line's length whatever the expression.
//
// A backtracking engine takes time quadratic in the line (or worse) for
// expressions such as "[ [:graph:]]+x" on a line that almost matches, and a
// server decides what the lines hold. This engine runs every possible way
// through the expression side by side over the line, once: its cost is the
// line's length times the expression's size. Among several ways to match it
// picks the one a backtracking engine picks (the leftmost match; at each
// choice the greedy or the first alternative first), so the captured groups
// are those of the usual engines.
//
// The syntax is the common one: literal characters, ".", bracket sets with
// ranges, negation and the POSIX classes ("[[:graph:]]"), the escapes \s \S
// \d \D \w \W \t \n \r \f \v and escaped punctuation, groups "( )" and
// "(?: )", alternatives "|", the anchors "^" and "$" (also at a line break),
// and the repetitions * + ? {n} {n,} {n,m}, each of them lazy with a "?"
// after it. Back-references and look-arounds are not known: such an
// expression does not compile. The classes know Unicode: outside ASCII, the
// Unicode spaces are spaces, the C1 controls controls, and every other
// character is visible ([:graph:], [:print:]); a visible character is a
// letter (\w, [:alnum:], [:alpha:]) unless it is one of Latin-1's signs or
// the general punctuation.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace vostrell {

class LineExpression {
public:
    LineExpression();
    ~LineExpression();
    LineExpression(const LineExpression&) = delete;
    LineExpression& operator=(const LineExpression&) = delete;

    // Compiles the text; false (and not valid) when its syntax is not known
    // or the expression grows too large.
    bool Compile(const wxString& expression, bool ignoreCase);
    bool IsValid() const;
    // Whether the expression matches somewhere in the text; the groups of
    // the match are kept for GetMatch.
    bool Matches(const wxString& text);
    // Where group `index` (0: the whole match) of the last match stands, in
    // characters; false when there was no match or the group took no part.
    bool GetMatch(size_t* start, size_t* length, size_t index = 0) const;
    // The number of groups, the whole match included.
    size_t GetMatchCount() const;

    struct Program;

private:
    std::unique_ptr<Program> m_program;
    std::vector<long> m_match;  // start and end of each group, -1 when none
};

}  // namespace vostrell

#include "transfer/LineExpression.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <utility>

namespace vostrell {

namespace {

// Character classes, as bits.
enum : unsigned {
    kSpace = 1u << 0,
    kDigit = 1u << 1,
    kAlpha = 1u << 2,
    kPunct = 1u << 3,  // visible but neither letter nor digit
    kCntrl = 1u << 4,
    kUpper = 1u << 5,
    kLower = 1u << 6,
    kXDigit = 1u << 7,
    kBlank = 1u << 8,
    kUnderscore = 1u << 9,
    kPrintSpace = 1u << 10,  // the one space that [:print:] takes
};
const unsigned kAlnum = kAlpha | kDigit;
const unsigned kGraph = kAlpha | kDigit | kPunct;
const unsigned kWord = kAlpha | kDigit | kUnderscore;
const unsigned kPrint = kGraph | kPrintSpace;

unsigned ClassesOf(char32_t c) {
    if (c < 128) {
        if (c == ' ') return kSpace | kBlank | kPrintSpace;
        if (c == '\t') return kSpace | kBlank | kCntrl;
        if (c >= '\n' && c <= '\r') return kSpace | kCntrl;
        if (c < 32 || c == 127) return kCntrl;
        if (c >= '0' && c <= '9') return kDigit | kXDigit;
        if (c >= 'A' && c <= 'Z') return kAlpha | kUpper | (c <= 'F' ? kXDigit : 0u);
        if (c >= 'a' && c <= 'z') return kAlpha | kLower | (c <= 'f' ? kXDigit : 0u);
        if (c == '_') return kPunct | kUnderscore;
        return kPunct;
    }
    if (c < 0xA0) return c == 0x85 ? kSpace | kCntrl : kCntrl;
    if (c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
        c == 0x202F || c == 0x205F || c == 0x3000)
        return kSpace | ((c == 0x2028 || c == 0x2029) ? 0u : kBlank);
    if ((c >= 0xA1 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2010 && c <= 0x205E))
        return kPunct;
    return kAlpha;
}

char32_t FoldAscii(char32_t c, bool upper) {
    if (upper && c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (!upper && c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    return c;
}

}  // namespace

// A set of characters: ranges and classes, and classes it takes the
// complement of (\S, \D, \W inside brackets).
struct CharSet {
    std::vector<std::pair<char32_t, char32_t>> ranges;
    unsigned classes = 0;
    std::vector<unsigned> notClasses;
    bool negated = false;

    bool Has(char32_t c) const {
        for (const auto& range : ranges)
            if (c >= range.first && c <= range.second) return true;
        const unsigned of = ClassesOf(c);
        if (of & classes) return true;
        for (unsigned without : notClasses)
            if (!(of & without)) return true;
        return false;
    }
    // The answers for ASCII, worked out once (Prepare): a line is mostly
    // ASCII, and a set of many single characters is slow to search.
    bool ascii[128] = {};

    void Prepare(bool ignoreCase) {
        for (char32_t c = 0; c < 128; ++c) ascii[c] = Test(c, ignoreCase);
    }
    bool Matches(char32_t c, bool ignoreCase) const {
        return c < 128 ? ascii[c] : Test(c, ignoreCase);
    }

private:
    bool Test(char32_t c, bool ignoreCase) const {
        bool in = Has(c);
        // Case-blind matching of letters: ASCII ones, and the C library's
        // wide-character mapping for the others.
        if (!in && ignoreCase) {
            const char32_t upper = c < 128 ? FoldAscii(c, true) : static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
            const char32_t lower = c < 128 ? FoldAscii(c, false) : static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
            in = (upper != c && Has(upper)) || (lower != c && Has(lower));
        }
        return in != negated;
    }
};

struct Instruction {
    enum Op { kChar, kSplit, kJump, kSave, kMatch, kLineStart, kLineEnd } op;
    int x = 0;  // kChar: set; kSplit, kJump: target (kSplit: the preferred one); kSave: slot
    int y = 0;  // kSplit: the other target
};

// The threads of one step: for each, its instruction and its groups.
struct ThreadList {
    std::vector<int> pcs;
    std::vector<long> groups;  // pcs.size() times the slot count
    void Clear() {
        pcs.clear();
        groups.clear();
    }
};

struct SearchJob {
    int pc;
    int slot;  // >= 0: a group slot to set back to value
    long value;
};

struct LineExpression::Program {
    std::vector<CharSet> sets;
    std::vector<Instruction> code;
    size_t groups = 1;
    bool ignoreCase = false;

    // What a search works in, kept from one line to the next. An
    // instruction is taken at most once per step: marks holds the step that
    // last took it, counted on from search to search.
    std::vector<long> marks;
    long steps = 0;
    std::vector<long> groupsNow;
    std::vector<SearchJob> jobs;
    ThreadList current, next;
};

namespace {

// Larger expressions are refused: the cost of a match grows with the size.
const size_t kMaxInstructions = 20000;
const int kInfinite = -1;

// The expression as a tree, read by a recursive descent.
struct Node {
    enum Kind { kSet, kEmpty, kConcat, kAlternative, kRepeat, kGroup, kLineStart, kLineEnd } kind;
    int set = 0;
    int group = -1;  // kGroup: the capturing group's number, -1 for (?: )
    int min = 0, max = 0;
    bool greedy = true;
    std::vector<Node> children;
};

class Reader {
public:
    Reader(const std::u32string& text, LineExpression::Program& program)
        : m_text(text), m_program(program) {}

    bool Read(Node& root) {
        // A leading option such as "(*UCP)": the classes here know Unicode anyway.
        while (m_text.compare(m_pos, 2, U"(*") == 0) {
            const size_t close = m_text.find(U')', m_pos);
            if (close == std::u32string::npos) return false;
            m_pos = close + 1;
        }
        Node body;
        if (!Alternatives(body) || m_pos != m_text.size()) return false;
        root.kind = Node::kGroup;
        root.group = 0;
        root.children.push_back(std::move(body));
        return true;
    }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }
    char32_t Peek() const { return AtEnd() ? 0 : m_text[m_pos]; }

    bool Alternatives(Node& out) {
        Node first;
        if (!Sequence(first)) return false;
        if (Peek() != '|') {
            out = std::move(first);
            return true;
        }
        out.kind = Node::kAlternative;
        out.children.push_back(std::move(first));
        while (Peek() == '|') {
            ++m_pos;
            Node next;
            if (!Sequence(next)) return false;
            out.children.push_back(std::move(next));
        }
        return true;
    }

    bool Sequence(Node& out) {
        out.kind = Node::kConcat;
        while (!AtEnd() && Peek() != '|' && Peek() != ')') {
            Node atom;
            if (!Atom(atom)) return false;
            if (!Repetitions(atom)) return false;
            out.children.push_back(std::move(atom));
        }
        return true;
    }

    bool Repetitions(Node& atom) {
        for (;;) {
            int min, max;
            const char32_t c = Peek();
            if (c == '*') {
                min = 0;
                max = kInfinite;
                ++m_pos;
            } else if (c == '+') {
                min = 1;
                max = kInfinite;
                ++m_pos;
            } else if (c == '?') {
                min = 0;
                max = 1;
                ++m_pos;
            } else if (c == '{' && Bounds(min, max)) {
            } else {
                return !m_badBounds;
            }
            if (atom.kind == Node::kLineStart || atom.kind == Node::kLineEnd) return false;
            Node repeat;
            repeat.kind = Node::kRepeat;
            repeat.min = min;
            repeat.max = max;
            if (Peek() == '?') {
                repeat.greedy = false;
                ++m_pos;
            } else if (Peek() == '+') {
                return false;  // possessive: not known
            }
            repeat.children.push_back(std::move(atom));
            atom = std::move(repeat);
        }
    }

    // "{n}", "{n,}" or "{n,m}" at the position; anything else is a literal "{".
    bool Bounds(int& min, int& max) {
        size_t pos = m_pos + 1;
        auto number = [&](int& value) {
            const size_t start = pos;
            value = 0;
            while (pos < m_text.size() && m_text[pos] >= '0' && m_text[pos] <= '9' && pos - start < 5)
                value = value * 10 + static_cast<int>(m_text[pos++] - '0');
            return pos > start;
        };
        if (!number(min)) return false;
        max = min;
        if (pos < m_text.size() && m_text[pos] == ',') {
            ++pos;
            if (!number(max)) max = kInfinite;
        }
        if (pos >= m_text.size() || m_text[pos] != '}') return false;
        if (max != kInfinite && max < min) {
            m_badBounds = true;  // "{2,1}" is an error, not a literal text
            return false;
        }
        m_pos = pos + 1;
        return true;
    }

    int AddSet(CharSet set) {
        m_program.sets.push_back(std::move(set));
        return static_cast<int>(m_program.sets.size() - 1);
    }

    bool Atom(Node& out) {
        const char32_t c = m_text[m_pos++];
        switch (c) {
            case '(': {
                out.kind = Node::kGroup;
                if (m_text.compare(m_pos, 2, U"?:") == 0) {
                    m_pos += 2;
                } else if (Peek() == '?' || Peek() == '*') {
                    return false;
                } else {
                    out.group = static_cast<int>(m_program.groups++);
                }
                Node inner;
                if (!Alternatives(inner) || Peek() != ')') return false;
                ++m_pos;
                out.children.push_back(std::move(inner));
                return true;
            }
            case ')':
            case '*':
            case '+':
            case '?':
                return false;
            case '^':
                out.kind = Node::kLineStart;
                return true;
            case '$':
                out.kind = Node::kLineEnd;
                return true;
            case '.': {
                CharSet any;
                any.ranges.push_back({'\n', '\n'});
                any.negated = true;
                out.kind = Node::kSet;
                out.set = AddSet(std::move(any));
                return true;
            }
            case '[': {
                CharSet set;
                if (!Bracket(set)) return false;
                out.kind = Node::kSet;
                out.set = AddSet(std::move(set));
                return true;
            }
            case '\\': {
                CharSet set;
                if (!Escape(set)) return false;
                out.kind = Node::kSet;
                out.set = AddSet(std::move(set));
                return true;
            }
            default: {
                CharSet set;
                set.ranges.push_back({c, c});
                out.kind = Node::kSet;
                out.set = AddSet(std::move(set));
                return true;
            }
        }
    }

    // After a backslash: a class escape or an escaped character, added to set.
    bool Escape(CharSet& set) {
        if (AtEnd()) return false;
        const char32_t c = m_text[m_pos++];
        switch (c) {
            case 's': set.classes |= kSpace; return true;
            case 'd': set.classes |= kDigit; return true;
            case 'w': set.classes |= kWord; return true;
            case 'S': set.notClasses.push_back(kSpace); return true;
            case 'D': set.notClasses.push_back(kDigit); return true;
            case 'W': set.notClasses.push_back(kWord); return true;
            case 't': set.ranges.push_back({'\t', '\t'}); return true;
            case 'n': set.ranges.push_back({'\n', '\n'}); return true;
            case 'r': set.ranges.push_back({'\r', '\r'}); return true;
            case 'f': set.ranges.push_back({'\f', '\f'}); return true;
            case 'v': set.ranges.push_back({'\v', '\v'}); return true;
            default:
                // Letters and digits after a backslash mean something this
                // engine does not know (\b, \1, \x...).
                if (c < 128 && (ClassesOf(c) & kAlnum)) return false;
                set.ranges.push_back({c, c});
                return true;
        }
    }

    bool Bracket(CharSet& set) {
        if (Peek() == '^') {
            set.negated = true;
            ++m_pos;
        }
        bool first = true;
        for (;;) {
            if (AtEnd()) return false;
            char32_t c = m_text[m_pos];
            if (c == ']' && !first) {
                ++m_pos;
                return true;
            }
            first = false;
            if (c == '[' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == ':') {
                const size_t close = m_text.find(U":]", m_pos + 2);
                if (close == std::u32string::npos) return false;
                const std::u32string name = m_text.substr(m_pos + 2, close - m_pos - 2);
                static const std::pair<const char32_t*, unsigned> kNames[] = {
                    {U"space", kSpace}, {U"digit", kDigit},   {U"alpha", kAlpha},
                    {U"alnum", kAlnum}, {U"graph", kGraph},   {U"print", kPrint},
                    {U"punct", kPunct}, {U"cntrl", kCntrl},   {U"upper", kUpper},
                    {U"lower", kLower}, {U"xdigit", kXDigit}, {U"blank", kBlank},
                    {U"word", kWord}};
                bool known = false;
                for (const auto& entry : kNames) {
                    if (name == entry.first) {
                        set.classes |= entry.second;
                        known = true;
                    }
                }
                if (!known) return false;
                m_pos = close + 2;
                continue;
            }
            ++m_pos;
            if (c == '\\') {
                if (AtEnd()) return false;
                const char32_t escaped = m_text[m_pos];
                if (escaped == 's' || escaped == 'd' || escaped == 'w' || escaped == 'S' ||
                    escaped == 'D' || escaped == 'W') {
                    if (!Escape(set)) return false;
                    continue;
                }
                CharSet single;
                if (!Escape(single) || single.ranges.size() != 1) return false;
                c = single.ranges[0].first;
            }
            // A range "a-z"; a "-" first, last or after a range is itself.
            if (m_pos + 1 < m_text.size() && m_text[m_pos] == '-' && m_text[m_pos + 1] != ']') {
                char32_t last = m_text[m_pos + 1];
                m_pos += 2;
                if (last == '\\') {
                    CharSet single;
                    if (!Escape(single) || single.ranges.size() != 1) return false;
                    last = single.ranges[0].first;
                } else if (last == '[') {
                    return false;
                }
                if (last < c) return false;
                set.ranges.push_back({c, last});
            } else {
                set.ranges.push_back({c, c});
            }
        }
    }

    const std::u32string& m_text;
    LineExpression::Program& m_program;
    size_t m_pos = 0;
    bool m_badBounds = false;
};

// Writes the tree as instructions; false when the program grows too large.
class Writer {
public:
    explicit Writer(std::vector<Instruction>& code) : m_code(code) {}

    bool Write(const Node& node) {
        if (m_code.size() > kMaxInstructions) return false;
        switch (node.kind) {
            case Node::kSet: Emit(Instruction::kChar, node.set); return true;
            case Node::kEmpty: return true;
            case Node::kLineStart: Emit(Instruction::kLineStart); return true;
            case Node::kLineEnd: Emit(Instruction::kLineEnd); return true;
            case Node::kConcat:
                for (const Node& child : node.children)
                    if (!Write(child)) return false;
                return true;
            case Node::kGroup:
                if (node.group >= 0) Emit(Instruction::kSave, node.group * 2);
                if (!Write(node.children[0])) return false;
                if (node.group >= 0) Emit(Instruction::kSave, node.group * 2 + 1);
                return true;
            case Node::kAlternative: {
                std::vector<size_t> jumps;
                for (size_t i = 0; i < node.children.size(); ++i) {
                    size_t split = 0;
                    const bool last = i + 1 == node.children.size();
                    if (!last) split = Emit(Instruction::kSplit);
                    if (!Write(node.children[i])) return false;
                    if (!last) {
                        jumps.push_back(Emit(Instruction::kJump));
                        m_code[split].x = static_cast<int>(split + 1);
                        m_code[split].y = Here();
                    }
                }
                for (size_t jump : jumps) m_code[jump].x = Here();
                return true;
            }
            case Node::kRepeat: return WriteRepeat(node);
        }
        return false;
    }

private:
    int Here() const { return static_cast<int>(m_code.size()); }
    size_t Emit(Instruction::Op op, int x = 0) {
        Instruction instruction;
        instruction.op = op;
        instruction.x = x;
        m_code.push_back(instruction);
        return m_code.size() - 1;
    }
    // A choice between going on into what follows it (taken first when
    // greedy) and jumping to a target filled in later.
    size_t EmitChoice(bool greedy) {
        const size_t split = Emit(Instruction::kSplit);
        if (greedy)
            m_code[split].x = static_cast<int>(split + 1);
        else
            m_code[split].y = static_cast<int>(split + 1);
        return split;
    }
    void SetOther(size_t split, bool greedy, int target) {
        if (greedy)
            m_code[split].y = target;
        else
            m_code[split].x = target;
    }

    bool WriteRepeat(const Node& node) {
        const Node& child = node.children[0];
        for (int i = 0; i < node.min; ++i)
            if (!Write(child)) return false;
        if (node.max == kInfinite) {
            const size_t loop = EmitChoice(node.greedy);
            if (!Write(child)) return false;
            Emit(Instruction::kJump, static_cast<int>(loop));
            SetOther(loop, node.greedy, Here());
            return true;
        }
        // The optional copies nest: leaving one leaves them all.
        std::vector<size_t> exits;
        for (int i = node.min; i < node.max; ++i) {
            exits.push_back(EmitChoice(node.greedy));
            if (!Write(child)) return false;
        }
        for (size_t exit : exits) SetOther(exit, node.greedy, Here());
        return true;
    }

    std::vector<Instruction>& m_code;
};

std::u32string Wide(const wxString& text) {
    std::u32string out;
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        out.push_back(static_cast<char32_t>((*it).GetValue()));
    return out;
}

}  // namespace

LineExpression::LineExpression() = default;
LineExpression::~LineExpression() = default;

bool LineExpression::Compile(const wxString& expression, bool ignoreCase) {
    m_program.reset();
    m_match.clear();
    auto program = std::make_unique<Program>();
    program->ignoreCase = ignoreCase;
    const std::u32string text = Wide(expression);
    Node root;
    Reader reader(text, *program);
    if (!reader.Read(root)) return false;
    Writer writer(program->code);
    if (!writer.Write(root) || program->code.size() > kMaxInstructions) return false;
    Instruction match;
    match.op = Instruction::kMatch;
    program->code.push_back(match);
    for (CharSet& set : program->sets) set.Prepare(ignoreCase);
    m_program = std::move(program);
    return true;
}

bool LineExpression::IsValid() const { return m_program != nullptr; }

size_t LineExpression::GetMatchCount() const { return m_program ? m_program->groups : 0; }

bool LineExpression::GetMatch(size_t* start, size_t* length, size_t index) const {
    if (index * 2 + 1 >= m_match.size()) return false;
    const long from = m_match[index * 2], to = m_match[index * 2 + 1];
    if (from < 0 || to < from) return false;
    if (start) *start = static_cast<size_t>(from);
    if (length) *length = static_cast<size_t>(to - from);
    return true;
}

bool LineExpression::Matches(const wxString& line) {
    m_match.clear();
    if (!m_program) return false;
    Program& program = *m_program;
    const std::vector<Instruction>& code = program.code;
    const std::u32string text = Wide(line);
    const size_t slots = program.groups * 2;
    const long length = static_cast<long>(text.size());

    std::vector<long>& marks = program.marks;
    if (marks.size() != code.size()) marks.assign(code.size(), -1);
    const long base = program.steps;
    program.steps += length + 2;
    std::vector<long>& groups = program.groupsNow;
    groups.assign(slots, -1);
    std::vector<SearchJob>& jobs = program.jobs;
    jobs.clear();
    ThreadList& current = program.current;
    ThreadList& next = program.next;
    current.Clear();
    next.Clear();

    // Follows the jumps, choices and group marks from pc at position pos
    // into the list, in the order of preference; `groups` comes back as it
    // was.
    auto add = [&](ThreadList& list, int startPc, long pos, long step) {
        jobs.push_back({startPc, -1, 0});
        while (!jobs.empty()) {
            const SearchJob job = jobs.back();
            jobs.pop_back();
            if (job.slot >= 0) {
                groups[static_cast<size_t>(job.slot)] = job.value;
                continue;
            }
            int pc = job.pc;
            for (;;) {
                if (marks[static_cast<size_t>(pc)] == step) break;
                marks[static_cast<size_t>(pc)] = step;
                const Instruction& in = code[static_cast<size_t>(pc)];
                if (in.op == Instruction::kJump) {
                    pc = in.x;
                } else if (in.op == Instruction::kSplit) {
                    jobs.push_back({in.y, -1, 0});
                    pc = in.x;
                } else if (in.op == Instruction::kSave) {
                    jobs.push_back({0, in.x, groups[static_cast<size_t>(in.x)]});
                    groups[static_cast<size_t>(in.x)] = pos;
                    ++pc;
                } else if (in.op == Instruction::kLineStart) {
                    if (pos != 0 && text[static_cast<size_t>(pos - 1)] != '\n') break;
                    ++pc;
                } else if (in.op == Instruction::kLineEnd) {
                    if (pos != length && text[static_cast<size_t>(pos)] != '\n') break;
                    ++pc;
                } else {
                    list.pcs.push_back(pc);
                    list.groups.insert(list.groups.end(), groups.begin(), groups.end());
                    break;
                }
            }
        }
    };

    bool matched = false;
    std::vector<long> best;
    for (long pos = 0;; ++pos) {
        // A match may begin here, with the least preference of all.
        if (!matched) {
            std::fill(groups.begin(), groups.end(), -1);
            add(current, 0, pos, base + pos);
        }
        const bool inText = pos < length;
        if (current.pcs.empty()) {
            if (matched || !inText) break;
            continue;
        }
        const char32_t c = inText ? text[static_cast<size_t>(pos)] : 0;
        for (size_t i = 0; i < current.pcs.size(); ++i) {
            const Instruction& in = code[static_cast<size_t>(current.pcs[i])];
            const long* threadGroups = &current.groups[i * slots];
            if (in.op == Instruction::kMatch) {
                // Every thread after this one is less preferred.
                matched = true;
                best.assign(threadGroups, threadGroups + slots);
                break;
            }
            if (inText && program.sets[static_cast<size_t>(in.x)].Matches(c, program.ignoreCase)) {
                std::copy(threadGroups, threadGroups + slots, groups.begin());
                add(next, current.pcs[i] + 1, pos + 1, base + pos + 1);
            }
        }
        std::swap(current, next);
        next.Clear();
        if (!inText) break;
    }
    if (!matched) return false;
    m_match = std::move(best);
    return true;
}

}  // namespace vostrell

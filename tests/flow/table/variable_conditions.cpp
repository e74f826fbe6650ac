/*
 * Turns the text lines of the condition table into entries, guards and always-true keys, and
 * prints a single entry or flow name back in the same notation. Each line gets its own cursor, and
 * the helpers consume it strictly left to right: a variable name, then entries of terms, flow name
 * and written values, then the guards. A helper either moves the cursor past what it read or
 * throws with line and column, so the first bad line ends the whole parse. Lines of always-true
 * flows must follow the variable lines.
 */
#include "tests/flow/table/variable_conditions.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace flow_table_testing {

namespace {

// The symbols are spelled as UTF-8 bytes and matched bytewise, so the columns in error messages
// count bytes, not characters.
constexpr std::string_view kConditionArrow = "\xE2\x86\x92";         // →
constexpr std::string_view kConditionSeparator = " \xC2\xB7 ";       // " · "
constexpr std::string_view kConditionNone = "\xE2\x80\x94";          // —
constexpr std::string_view kConditionGuards = "also in the guards of ";
constexpr std::string_view kConditionAlways = "always ";

// A cursor over one line; every failure names the line.
struct ConditionCursor {
    // Borrowed, not copied: the line must outlive the cursor.
    std::string_view text;
    // Never passes text.size(), since it moves only over matched or inspected characters; that
    // keeps substr(at) from throwing at the end of a line.
    size_t at = 0;
    int line = 0;

    // Reports the current position, so a caller that has already consumed the faulty token sets
    // the cursor back first.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("line " + std::to_string(line) + ": " + what + " at column " + std::to_string(at + 1) +
                                 " of \"" + std::string(text) + "\"");
    }
    bool End() const { return at >= text.size(); }
    // Leaves the cursor alone on a mismatch, which lets callers try alternatives in turn. Near the
    // end substr yields a shorter piece that simply compares unequal.
    bool Take(std::string_view word) {
        if (text.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }
    void Expect(std::string_view word) {
        if (!Take(word)) Fail("expected \"" + std::string(word) + "\"");
    }
    bool AtDigit() const { return !End() && std::isdigit(static_cast<unsigned char>(text[at])); }
    std::string Name() {
        const size_t from = at;
        if (End() || !std::isalpha(static_cast<unsigned char>(text[at]))) Fail("expected a variable name");
        while (!End() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
        return std::string(text.substr(from, at - from));
    }
    std::string Digits() {
        const size_t from = at;
        while (AtDigit()) ++at;
        if (from == at) Fail("expected digits");
        return std::string(text.substr(from, at - from));
    }
    // Takes no sign, so values run from 0 to 2147483647; anything larger fails at its first digit.
    int32_t Number() {
        const size_t from = at;
        const std::string digits = Digits();
        int32_t value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size()) {
            at = from;
            Fail("a number out of range");
        }
        return value;
    }
    // The digits are read greedily before they are counted, so eight digits fail just as six do.
    std::string Key() {
        if (Take("(empty)")) return "";
        const size_t from = at;
        if (!AtDigit()) Fail("expected a seven-digit key");
        std::string key = Digits();
        if (key.size() != 7) {
            at = from;
            Fail("expected a seven-digit key");
        }
        return key;
    }
};

bool ConditionOp(ConditionCursor& c, FlowCompare& op) {
    // The two-character operators go first: with "<" ahead, "<=5" would leave "=5" and the number
    // would fail.
    if (c.Take("<=")) op = FlowCompare::Le;
    else if (c.Take(">=")) op = FlowCompare::Ge;
    else if (c.Take("=")) op = FlowCompare::Eq;
    else if (c.Take("<")) op = FlowCompare::Lt;
    else if (c.Take(">")) op = FlowCompare::Gt;
    else return false;
    return true;
}

ConditionTerm ConditionTermAt(ConditionCursor& c, const std::string& lineVariable, bool first) {
    ConditionTerm term;
    term.variable = lineVariable;
    // A term that opens with an operator belongs to the line's variable, as both do in ">=5&<15".
    // Only later terms may bring a name, as in "=0&a=1".
    if (!ConditionOp(c, term.op)) {
        if (first) c.Fail("expected a comparison");
        term.variable = c.Name();
        if (term.variable == lineVariable) c.Fail("the line's variable is written without its name");
        if (!ConditionOp(c, term.op)) c.Fail("expected a comparison");
    }
    term.value = c.Number();
    return term;
}

ConditionEntry ConditionEntryAt(ConditionCursor& c, const std::string& lineVariable) {
    ConditionEntry entry;
    entry.terms.push_back(ConditionTermAt(c, lineVariable, true));
    char joiner = 0;
    while (!c.End() && (c.text[c.at] == '&' || c.text[c.at] == '|')) {
        // The joiner is 0 until the first "&" or "|" and then fixes the kind for the whole entry.
        if (joiner && c.text[c.at] != joiner) c.Fail("\"&\" and \"|\" mixed in one test");
        joiner = c.text[c.at++];
        entry.terms.push_back(ConditionTermAt(c, lineVariable, false));
    }
    if (entry.terms.size() > 3) c.Fail("more than three terms");
    entry.any = joiner == '|';
    c.Expect(" ");
    entry.key = c.Key();
    if (c.Take("/")) {
        entry.sort = c.Digits();
        if (entry.sort == "1") c.Fail("sort 1 is not written");
    }
    if (c.Take("#")) {
        // Zero stands for "not written" in the entry, so it cannot also be a position.
        entry.position = c.Number();
        if (entry.position < 1) c.Fail("positions count from 1");
    }
    // Space and arrow are taken as one word, so a space that begins the next separator stays
    // unread.
    if (c.Take(" " + std::string(kConditionArrow))) {
        do entry.writes.push_back(c.Number());
        while (c.Take("|"));
    }
    return entry;
}

std::string ConditionCompare(FlowCompare op) { return FlowCompareText(op); }

}  // namespace

// For example, key "" with sort "2" and position 0 gives "(empty)/2".
std::string ConditionFlowName(const std::string& key, const std::string& sort, int position) {
    std::string out = key.empty() ? "(empty)" : key;
    if (sort != "1") out += "/" + sort;
    if (position) out += "#" + std::to_string(position);
    return out;
}

std::string PrintConditionEntry(const std::string& lineVariable, const ConditionEntry& entry) {
    std::string out;
    for (size_t i = 0; i < entry.terms.size(); ++i) {
        const ConditionTerm& t = entry.terms[i];
        if (i) out += entry.any ? "|" : "&";
        if (t.variable != lineVariable) out += t.variable;
        out += ConditionCompare(t.op) + std::to_string(t.value);
    }
    out += " " + ConditionFlowName(entry.key, entry.sort, entry.position);
    for (size_t i = 0; i < entry.writes.size(); ++i)
        out += (i ? "|" : std::string(" ") + std::string(kConditionArrow)) + std::to_string(entry.writes[i]);
    return out;
}

ConditionTable ParseConditionTable(const std::vector<std::string>& lines) {
    ConditionTable table;
    for (size_t n = 0; n < lines.size(); ++n) {
        ConditionCursor c{lines[n], 0, static_cast<int>(n + 1)};
        if (c.Take(kConditionAlways)) {
            std::pair<std::string, std::vector<std::string>> always{c.Name(), {}};
            c.Expect(": ");
            do {
                std::string key = c.Key();
                if (key.empty()) c.Fail("the empty key has no always-true flow");
                always.second.push_back(std::move(key));
            } while (c.Take(", "));
            if (!c.End()) c.Fail("expected the end of the line");
            table.always.push_back(std::move(always));
            continue;
        }
        if (!table.always.empty()) c.Fail("a variable line after the always-true flows");
        ConditionLine line;
        line.line = c.line;
        line.variable = c.Name();
        c.Expect(": ");
        if (!c.Take(kConditionNone)) {
            // The guards follow the same separator as a further entry, so the loop looks ahead and
            // stops before it; otherwise "also" would be read as a comparison and fail.
            do line.entries.push_back(ConditionEntryAt(c, line.variable));
            while (c.text.substr(c.at, kConditionSeparator.size() + kConditionGuards.size()) !=
                       std::string(kConditionSeparator) + std::string(kConditionGuards) &&
                   c.Take(kConditionSeparator));
        }
        if (c.Take(kConditionSeparator)) {
            c.Expect(kConditionGuards);
            do {
                const size_t from = c.at;
                ConditionEntry flow;
                // The parts are read only to check them; the guard is stored as the text between
                // the two cursor positions.
                flow.key = c.Key();
                if (c.Take("/")) flow.sort = c.Digits();
                if (c.Take("#")) flow.position = c.Number();
                line.guards.push_back(std::string(c.text.substr(from, c.at - from)));
            } while (c.Take(", "));
        }
        if (!c.End()) c.Fail("expected \" \xC2\xB7 \" or the end of the line");
        if (line.entries.empty() && line.guards.empty()) c.Fail("a line with neither flows nor guards");
        table.lines.push_back(std::move(line));
    }
    return table;
}

}  // namespace flow_table_testing

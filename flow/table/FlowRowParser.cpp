/*
 * Turns the text of the flow table into FlowRow values, refusing with a FormatError that names
 * file, line and cell whatever does not fit the row grammar. FlowRowReader::Read walks a text line
 * by line, hands a row's line to ParseFlowRow and checks the order of keys and indexes against the
 * rows read before. ParseFlowRow splits the line into seven cells and reads each through its own
 * Cursor, which moves forward as pieces match. The When cell goes to ReadWhen and ExprReader, the
 * Steps cell to ReadItems, ReadStep and ReadArg. Steps are driven by the FlowBuilderSignatures
 * table, which gives each builder's argument names, kinds and style.
 */
#include "flow/table/FlowRowParser.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/error.h"
#include "tilemap/overlays/MapItemUIs.h"

namespace {

using K = FlowArgKind;

// In cell order: ParseFlowRow uses one index for both the cell's text and its name here, so the
// two must stay in step.
const char* const kCells[] = {"Key", "#", "Look", "Trigger", "UI", "When", "Steps"};

// The numbers are cast straight to FlowTrigger in ParseFlowRow, so each must equal the value of
// its enumerator.
const std::vector<std::pair<std::string, int>>& TriggerNames() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"None", 0}, {"Click", 1}, {"Target", 2}, {"Touch", 3}, {"Auto", 4}, {"AutoOnce", 5}, {"Obstacle", 6}};
    return names;
}

// Shared by the When cell, which casts the number to ToggleValue, and by Toggle arguments, which
// keep both number and name.
const std::vector<std::pair<std::string, int>>& ToggleNames() {
    static const std::vector<std::pair<std::string, int>> names = {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}};
    return names;
}

const std::vector<std::pair<std::string, int>>& EmotionNames() {
    // Filled once, on first use, from the enum's own member list, so a new Emotion member can be
    // named in rows without a change here.
    static const std::vector<std::pair<std::string, int>> names = [] {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& [name, value] : eng::rt::EnumNames<Emotion>::members())
            out.emplace_back(name, static_cast<int>(value));
        return out;
    }();
    return names;
}

// Joins the names for error messages, as in "A, B, C, D".
std::string NameList(const std::vector<std::pair<std::string, int>>& names) {
    std::string out;
    for (const auto& [name, value] : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// An empty text is not digits, so callers need no emptiness check of their own.
bool IsDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsIdent(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Signed decimal without leading zeros, in 32 bits.
bool ToInt32(std::string_view s, int& out) {
    // The sign is dropped for the digit check alone; the conversion below reads the whole of `s`.
    // A lone "-" leaves no digits and is refused, as are "+5" and "007".
    std::string_view digits = s.substr(!s.empty() && s[0] == '-' ? 1 : 0);
    if (!IsDigits(digits) || (digits.size() > 1 && digits[0] == '0')) return false;
    int64_t v = 0;
    // Reading into 64 bits first lets the range check see values just outside 32 bits: 2147483648
    // converts here and is refused two lines on. Digits too long even for 64 bits come back as an
    // error code. `out` is written on success alone.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

// A reader over one cell of one row.
class Cursor {
public:
    // The cursor keeps a view of the text and a reference to the file name, so both must outlive
    // it.
    Cursor(std::string_view text, const std::string& file, int line, const char* cell)
        : s_(text), file_(file), line_(line), cell_(cell) {}

    bool done() const { return p_ >= s_.size(); }
    std::string_view rest() const { return s_.substr(p_); }
    // Near the end of the cell substr gives a shorter piece, which then compares unequal, so no
    // length check is needed.
    bool at(std::string_view lit) const { return rest().substr(0, lit.size()) == lit; }
    // Moves on a match alone, so callers can try one alternative after another from the same
    // place.
    bool eat(std::string_view lit) {
        if (!at(lit)) return false;
        p_ += lit.size();
        return true;
    }
    void expect(std::string_view lit, const std::string& what) {
        if (!eat(lit)) fail(what);
    }
    // The end of a step: the cell's end, "; " or a group's "]".
    bool atStepEnd() const { return done() || at("; ") || at("]"); }

    // Up to the next space or separator.
    std::string_view token() {
        // Nothing is skipped first: at a separator or at the end the token is empty. At `T512(10)`
        // it is `T512`, with the cursor left on the bracket.
        size_t e = p_;
        while (e < s_.size() && std::string_view(" ;,])(}:").find(s_[e]) == std::string_view::npos) ++e;
        std::string_view t = s_.substr(p_, e - p_);
        p_ = e;
        return t;
    }
    // Lets a caller check a token before taking it, so that a failure is reported at the token's
    // start.
    std::string_view peekToken() {
        size_t keep = p_;
        std::string_view t = token();
        p_ = keep;
        return t;
    }

    [[noreturn]] void fail(const std::string& what) {
        size_t keep = p_;
        std::string_view found = token();
        // The position must be put back before done() and substr below, which describe the place
        // where reading stopped and not the end of the token.
        p_ = keep;
        // At a separator the token is empty, so the separator itself is shown instead.
        if (found.empty() && !done()) found = s_.substr(p_, 1);
        const std::string seen = done() ? "the end of the cell" : "\"" + std::string(found) + "\"";
        throw eng::FormatError(file_ + ":" + std::to_string(line_) + ": " + cell_ + " cell: expected " + what +
                               ", found " + seen);
    }

    int int32(const std::string& what) {
        std::string_view t = peekToken();
        int v = 0;
        if (!ToInt32(t, v)) fail(what);
        token();
        return v;
    }
    // Returns the text and not a number, so leading zeros and any length are kept.
    std::string digits(const std::string& what) {
        std::string_view t = peekToken();
        if (!IsDigits(t)) fail(what);
        return std::string(token());
    }
    std::string ident(const std::string& what) {
        std::string_view t = peekToken();
        if (!IsIdent(t)) fail(what);
        return std::string(token());
    }
    // There are no escapes: the text runs to the next double quote and cannot contain one.
    std::string quoted(const std::string& what) {
        if (!at("\"")) fail(what);
        size_t close = s_.find('"', p_ + 1);
        if (close == std::string_view::npos) fail("a closing '\"'");
        std::string out(s_.substr(p_ + 1, close - p_ - 1));
        p_ = close + 1;
        return out;
    }
    // Matches the whole token exactly, case included, and returns its number; `name`, when not
    // null, receives the matched name. A miss lists the accepted names.
    int member(const std::vector<std::pair<std::string, int>>& names, const std::string& what, std::string* name) {
        std::string_view t = peekToken();
        for (const auto& [n, v] : names)
            if (t == n) {
                token();
                if (name) *name = n;
                return v;
            }
        fail(what + " (" + NameList(names) + ")");
    }

    FlowText text(const std::string& what) {
        if (at("\"")) return FlowText::Literal(quoted(what));
        if (!at("T")) fail(what);
        ++p_;
        std::string_view t = peekToken();
        if (!IsDigits(t)) {
            // Steps back onto the "T" so that the message shows the whole word found and not its
            // tail.
            --p_;
            fail(what);
        }
        // int32 is stricter than the digit check above: it also refuses leading zeros and keys
        // beyond 32 bits.
        FlowText out = FlowText::Lang(int32("a text key"));
        // Brackets must hold one or two integers with no space after the comma: `T568(3000,150)`
        // gives key 568 and args 3000 and 150, while `T568()` fails.
        if (eat("(")) {
            out.args.push_back(int32("an integer argument"));
            if (eat(",")) out.args.push_back(int32("an integer argument"));
            expect(")", "\")\" closing the text's arguments");
        }
        return out;
    }

private:
    std::string_view s_;
    size_t p_ = 0;
    const std::string& file_;
    int line_;
    const char* cell_;
};

// Splits at " | " outside quoted texts.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Inside quotes " | " is plain text. A quote left open swallows the separators after it,
        // so the row then comes up short of cells or fails in quoted().
        if (line[i] == '"') quoted = !quoted;
        if (!quoted && line.substr(i, 3) == " | ") {
            cells.push_back(line.substr(start, i - start));
            start = i + 3;
            // With the loop's own step this passes all three characters of the separator, so its
            // closing space cannot open another: `a | | b` splits into `a` and `| b`.
            i += 2;
        }
    }
    // The last cell has no separator after it, so n separators give n + 1 cells.
    cells.push_back(line.substr(start));
    return cells;
}

FlowCompare ReadCompare(Cursor& c) {
    // The two-character signs must come first: with "<" ahead, "<=" would match as Lt and leave
    // "=" where a space is expected.
    static const std::pair<const char*, FlowCompare> ops[] = {
        {"<=", FlowCompare::Le}, {">=", FlowCompare::Ge}, {"<", FlowCompare::Lt}, {">", FlowCompare::Gt}, {"=", FlowCompare::Eq}};
    for (const auto& [text, op] : ops)
        if (c.eat(text)) return op;
    c.fail("a comparison (=, <, >, <=, >=)");
}

// Reads a variable test by recursion: Expr joins terms, and Term reads a comparison or calls Expr
// again for a bracket. One reader serves the whole When cell, so its counters and the slots in
// `when.variables` span all brackets.
struct ExprReader {
    // Far above any row's nesting; the reader recurses once per bracket, so
    // a cell of thousands would otherwise end the process.
    static constexpr int kMaxDepth = 16;

    Cursor& c;
    FlowWhen& when;
    int comparisons = 0;
    int depth = 0;

    // A name seen before gets its old slot: in `a = 1 and b = 2 and a < 5` the slots are 0, 1 and
    // 0, and `variables` holds a and b.
    int Slot(const std::string& name) {
        auto it = std::find(when.variables.begin(), when.variables.end(), name);
        if (it != when.variables.end()) return static_cast<int>(it - when.variables.begin());
        when.variables.push_back(name);
        return static_cast<int>(when.variables.size()) - 1;
    }

    FlowExpr::Term Term() {
        FlowExpr::Term term;
        if (c.at("(")) {
            // Checked before the bracket is taken, so sixteen open brackets pass and the
            // seventeenth is the one reported.
            if (depth == kMaxDepth) c.fail("brackets nested at most " + std::to_string(kMaxDepth) + " deep");
            c.eat("(");
            ++depth;
            auto sub = std::make_shared<FlowExpr>(Expr());
            --depth;
            c.expect(")", "\")\" closing the bracket");
            term.sub = std::move(sub);
            return term;
        }
        // Counts comparisons inside brackets too, while a bracket itself costs nothing; the fourth
        // comparison in the cell is refused.
        if (++comparisons > 3) c.fail("at most three comparisons");
        term.slot = Slot(c.ident("a variable name"));
        c.expect(" ", "\" \" after the variable");
        term.op = ReadCompare(c);
        c.expect(" ", "\" \" after the comparison");
        term.value = c.int32("a signed 32-bit integer");
        return term;
    }

    FlowExpr Expr() {
        FlowExpr expr;
        expr.terms.push_back(Term());
        // `any` starts false, which also means "and", so this flag tells "no join yet" from a
        // first "and".
        bool joined = false;
        for (;;) {
            bool any;
            if (c.at(" and ")) any = false;
            else if (c.at(" or ")) any = true;
            else break;
            // `a = 1 and b = 2 or c = 3` is refused here, as the terms carry no precedence. `(a =
            // 1 and b = 2) or c = 3` passes as two terms joined by "or", the first holding the
            // bracket in `sub`.
            if (joined && any != expr.any) c.fail("one join throughout (all \"and\" or all \"or\"; brackets for both)");
            c.eat(any ? " or " : " and ");
            expr.any = any;
            joined = true;
            expr.terms.push_back(Term());
        }
        return expr;
    }
};

// The conditions come in a fixed order, domain, toggle, test, each optional but joined by " and ".
// `domain 1 and toggle B and x = 2` sets all three; `domain 1` alone leaves the test at None. The
// words domain, toggle and always are tried before variable names.
FlowWhen ReadWhen(Cursor& c) {
    FlowWhen when;
    if (!c.eat("-")) {
        // True while a condition must still follow. It starts true because a cell other than "-"
        // needs at least one, and an " and " with nothing after it sets it again, so the test
        // below is then required.
        bool more = true;
        if (c.eat("domain ")) {
            when.domain = c.member({{"0", 0}, {"1", 1}, {"2", 2}}, "a domain state", nullptr);
            more = c.eat(" and ");
        }
        if (more && c.eat("toggle ")) {
            when.toggle = static_cast<ToggleValue>(c.member(ToggleNames(), "a toggle", nullptr));
            more = c.eat(" and ");
        }
        if (more) {
            if (c.peekToken() == "always") {
                c.token();
                when.test = FlowWhen::Test::Always;
            } else {
                ExprReader reader{c, when};
                when.expr = reader.Expr();
                when.test = FlowWhen::Test::Variables;
            }
        }
    }
    // Also allowed after "-", where a variable is looked up though nothing is tested.
    if (c.eat("; looks up ")) {
        when.lookedUp = c.ident("the name of the variable looked up");
        // The test's variables and the looked-up one must stay distinct, so no name is listed
        // twice.
        if (std::find(when.variables.begin(), when.variables.end(), when.lookedUp) != when.variables.end())
            c.fail("a variable the test does not read");
    }
    if (!c.done()) c.fail("the end of the cell");
    return when;
}

// Fills the fields that belong to `kind` and leaves the others at their defaults, so readers of
// the argument must go by `kind`. `what` is the expected part of the error message.
FlowArg ReadArg(Cursor& c, FlowArgKind kind, const std::string& what) {
    FlowArg arg;
    arg.kind = kind;
    switch (kind) {
    case K::Id:
        arg.text = c.at("\"") ? c.quoted(what) : c.digits(what);
        break;
    case K::Name:
        arg.text = c.ident(what);
        break;
    case K::Integer:
        arg.number = c.int32(what);
        break;
    case K::Real: {
        std::string_view t = c.peekToken();
        size_t dot = t.find('.');
        // Digits with at most one dot, and digits on both sides of it: "2" and "1.5" pass, while
        // ".5", "1.", "-1" and "1.2.3" fail. Without a dot the first substr covers the whole
        // token.
        const bool ok = IsDigits(t.substr(0, dot)) && (dot == std::string_view::npos || IsDigits(t.substr(dot + 1)));
        if (!ok) c.fail(what);
        std::from_chars(t.data(), t.data() + t.size(), arg.real);
        c.token();
        break;
    }
    case K::Tile: {
        std::string_view t = c.peekToken();
        size_t sep = t.find('_');
        // Splits at the first underscore, so "3_12" passes and "3_1_2" fails on its second half.
        // The tile is kept as text.
        if (sep == std::string_view::npos || !IsDigits(t.substr(0, sep)) || !IsDigits(t.substr(sep + 1))) c.fail(what);
        arg.text = std::string(c.token());
        break;
    }
    case K::Target: {
        std::string_view t = c.peekToken();
        if (t != "#self" && t != "#current" && !IsDigits(t)) c.fail(what);
        arg.text = std::string(c.token());
        break;
    }
    case K::Emotion:
        arg.number = c.member(EmotionNames(), what, &arg.text);
        break;
    case K::Toggle:
        arg.number = c.member(ToggleNames(), what, &arg.text);
        break;
    case K::Quoted:
        arg.text = c.quoted(what);
        break;
    case K::Text:
        arg.label = c.text(what);
        break;
    case K::Options:
        c.expect("[", what);
        // `[]` is an empty list. Otherwise a text must follow each ", ", so a trailing comma is
        // refused.
        if (!c.eat("]")) {
            do arg.options.push_back(c.text("an option text"));
            while (c.eat(", "));
            c.expect("]", "\"]\" closing the options");
        }
        break;
    case K::View: {
        std::string_view t = c.peekToken();
        const auto& views = FlowForwardViews();
        if (std::find(views.begin(), views.end(), t) == views.end()) {
            std::string list;
            for (const std::string& v : views) list += (list.empty() ? "" : ", ") + v;
            c.fail(what + " (" + list + ")");
        }
        arg.text = std::string(c.token());
        break;
    }
    case K::Params:
        c.expect("{", what);
        if (!c.eat("}")) {
            do {
                FlowParam param;
                param.name = c.ident("a parameter name");
                c.expect(": ", "\": \" after the parameter name");
                // The opening quote decides the type: `"true"` is a text, while a bare `true` is a
                // flag.
                if (c.at("\"")) {
                    param.text = c.quoted("a parameter value");
                } else {
                    param.isFlag = true;
                    param.flag = c.member({{"false", 0}, {"true", 1}}, "a parameter value (a quoted text or a flag)",
                                          nullptr) != 0;
                }
                arg.params.push_back(std::move(param));
            } while (c.eat(", "));
            c.expect("}", "\"}\" closing the parameters");
        }
        break;
    }
    return arg;
}

// Worded to follow "expected" in a message. For options and parameters it names the opening
// bracket, the first thing ReadArg looks for there.
const char* KindText(FlowArgKind kind) {
    switch (kind) {
    case K::Id: return "an id";
    case K::Name: return "a name";
    case K::Integer: return "an integer";
    case K::Real: return "a number of seconds";
    case K::Tile: return "a tile \"r_c\"";
    case K::Target: return "\"#self\", \"#current\" or a map-item key";
    case K::Emotion: return "an emotion";
    case K::Toggle: return "a toggle";
    case K::Quoted: return "a quoted text";
    case K::Text: return "a text (Tn, Tn(a), Tn(a,b) or a quoted text)";
    case K::Options: return "\"[\" opening the options";
    case K::View: return "a view class";
    case K::Params: return "\"{\" opening the parameters";
    }
    return "";
}

// One reader for all builders: the signature found by name says how many arguments to read, of
// which kinds and in which style. A new builder needs an entry in the table and no code here,
// unless it brings a new argument kind.
FlowStep ReadStep(Cursor& c) {
    std::string_view name = c.peekToken();
    const auto& all = FlowBuilderSignatures();
    auto it = std::find_if(all.begin(), all.end(), [&](const FlowBuilderSignature& s) { return name == s.name; });
    if (it == all.end()) c.fail("a builder name");
    c.token();
    FlowStep step;
    step.builder = it->builder;
    const std::string n = std::to_string(it->args.size());
    for (size_t i = 0; i < it->args.size(); ++i) {
        const auto& [keyword, kind] = it->args[i];
        // For the second argument of SetValue this gives "an integer as SetValue's value (argument
        // 2 of 2)".
        const std::string what = std::string(KindText(kind)) + " as " + it->name + "'s " + keyword + " (argument " +
                                 std::to_string(i + 1) + " of " + n + ")";
        // Comes before the separator is expected, so a step that stops early is reported by the
        // argument it lacks and not by a missing space.
        if (c.atStepEnd()) c.fail(what);
        if (it->keyed) {
            // Keyed steps name each argument and use commas, as in `Submit title T12, cost "..."`:
            // the leads are " title " and ", cost ". The others are split by single spaces, as in
            // `SetValue x 5`.
            const std::string lead = std::string(i == 0 ? " " : ", ") + keyword + " ";
            c.expect(lead, "\"" + lead + "\" before " + it->name + "'s " + keyword);
        } else {
            c.expect(" ", "\" \" before " + what);
        }
        step.args.push_back(ReadArg(c, kind, what));
    }
    // Refuses anything after the last argument, such as one argument too many.
    if (!c.atStepEnd()) c.fail("the end of the " + std::string(it->name) + " step");
    return step;
}

// `group` is null for the cell's top level and the enclosing label inside a group. It decides
// whether "]" or the cell's end closes the list, and gives the label for the error message.
std::vector<FlowRowItem> ReadItems(Cursor& c, const FlowText* group) {
    std::vector<FlowRowItem> items;
    for (;;) {
        FlowRowItem item;
        if (c.eat("[")) {
            item.group = true;
            item.label = c.text("a group label");
            c.expect(": ", "\": \" after the group's label");
            // The recursion lets groups hold groups. The label's address stays good because `item`
            // lives until the call returns.
            item.items = ReadItems(c, &item.label);
        } else {
            item.step = ReadStep(c);
        }
        items.push_back(std::move(item));
        // A further item must follow, so a "; " at the end of a cell or group fails in ReadStep.
        if (c.eat("; ")) continue;
        if (group) {
            c.expect("]", "\"]\" closing the group " + PrintFlowText(*group));
            return items;
        }
        // A stray "]" counts as the end of a step in ReadStep, so outside a group it is caught
        // here.
        if (!c.done()) c.fail("\"; \" between steps");
        return items;
    }
}

}  // namespace

const std::vector<FlowBuilderSignature>& FlowBuilderSignatures() {
    using B = FlowBuilder;
    // Entries must stand in the order of the FlowBuilder enumerators, since FlowBuilderSignatureOf
    // uses the enumerator's value as an index. The flag after the name marks the builders whose
    // arguments are written with keywords.
    static const std::vector<FlowBuilderSignature> table = {
        {B::ShowDialog, "ShowDialog", false, {{"id", K::Id}}},
        {B::SetValue, "SetValue", false, {{"variable", K::Name}, {"value", K::Integer}}},
        {B::MissionNext, "MissionNext", false, {{"key", K::Name}}},
        {B::WinBattle, "WinBattle", false, {{"battleId", K::Id}}},
        {B::ShowNPCEmotion, "ShowNPCEmotion", false, {{"id", K::Target}, {"emotion", K::Emotion}, {"duration", K::Real}}},
        {B::Teleport, "Teleport", false, {{"mapId", K::Id}, {"tileId", K::Tile}}},
        {B::Break, "Break", false, {}},
        {B::OccupyDomain, "OccupyDomain", false, {{"type", K::Integer}}},
        {B::ShowDispatchDialog, "ShowDispatchDialog", false, {}},
        {B::ShowDomainDialog, "ShowDomainDialog", false, {}},
        {B::Reward, "Reward", false, {{"rewards", K::Quoted}}},
        {B::Switch, "Switch", false, {{"toggle", K::Toggle}}},
        {B::ShowAlert, "ShowAlert", false, {{"text", K::Text}}},
        {B::ShowOccupyAnim, "ShowOccupyAnim", false, {{"mapId", K::Id}}},
        {B::Select,
         "Select",
         true,
         {{"head", K::Quoted}, {"name", K::Text}, {"desc", K::Text}, {"options", K::Options}}},
        {B::Submit, "Submit", true, {{"title", K::Text}, {"cost", K::Quoted}}},
        {B::UnlockFunction, "UnlockFunction", false, {{"functionId", K::Id}}},
        {B::Random, "Random", false, {{"count", K::Integer}}},
        {B::Forward, "Forward", false, {{"view", K::View}, {"param", K::Params}}},
        {B::NameGuidance, "NameGuidance", false, {}},
        {B::EnterBattle, "EnterBattle", false, {{"battleId", K::Id}}},
        {B::ShowDynastyUnlock, "ShowDynastyUnlock", false, {}},
    };
    return table;
}

const FlowBuilderSignature& FlowBuilderSignatureOf(FlowBuilder builder) {
    // Break has the value 6 and so finds the seventh entry. A value beyond the table makes at()
    // throw.
    return FlowBuilderSignatures().at(static_cast<size_t>(builder));
}

const char* FlowBuilderName(FlowBuilder builder) { return FlowBuilderSignatureOf(builder).name; }

// The view names a Forward step may use; ReadArg refuses others and lists these in its message.
const std::vector<std::string>& FlowForwardViews() {
    static const std::vector<std::string> views = {"ShopView", "EndlessCaveSceneCtrl"};
    return views;
}

// Parses one line without looking at other rows; the order of keys and indexes is left to
// FlowRowReader::Read. Texts are copied into the row, so it does not depend on `text` afterwards.
// Each cell must be read to its end.
FlowRow ParseFlowRow(std::string_view text, const std::string& file, int line) {
    std::vector<std::string_view> cells = SplitCells(text);
    if (cells.size() != 7) {
        // There is no single cell to blame, so a cursor over the whole line reports the row.
        Cursor c(text, file, line, "row");
        c.fail("seven cells joined by \" | \" (" + std::to_string(cells.size()) + " cells)");
    }
    FlowRow row;
    row.file = file;
    row.line = line;
    auto cell = [&](int i) { return Cursor(cells[i], file, line, kCells[i]); };

    {
        Cursor c = cell(0);
        // The empty key is written as two quotes and leaves `row.key` empty.
        if (!c.eat("\"\"")) {
            std::string_view t = c.peekToken();
            if (t.size() != 7 || !IsDigits(t)) c.fail("\"\" or a seven-digit key");
            row.key = std::string(c.token());
        }
        if (!c.done()) c.fail("\"\" or a seven-digit key");
    }
    {
        Cursor c = cell(1);
        std::string_view t = c.peekToken();
        if (!ToInt32(t, row.index) || row.index < 1) c.fail("the row's place in its key, from 1");
        c.token();
        if (!c.done()) c.fail("the end of the cell");
    }
    {
        Cursor c = cell(2);
        if (c.eat("cfg ")) {
            // `config` keeps its default of true, and id, name and image stay empty in this form.
            row.look.sort = c.digits("a configuration sort");
        } else if (c.eat("id ")) {
            row.look.config = false;
            row.look.id = c.digits("a map-item id");
            c.expect("; name ", "\"; name \" after the id");
            row.look.name = c.text("a name text");
            c.expect("; image ", "\"; image \" after the name");
            row.look.image = c.quoted("a quoted image path");
        } else {
            c.fail("a look (\"cfg S\" or \"id K; name T; image \\\"path\\\"\")");
        }
        if (!c.done()) c.fail("the end of the cell");
    }
    {
        Cursor c = cell(3);
        row.trigger = static_cast<FlowTrigger>(c.member(TriggerNames(), "a trigger", nullptr));
        if (!c.done()) c.fail("the end of the cell");
    }
    {
        Cursor c = cell(4);
        std::string_view t = c.peekToken();
        // IsDigits rules out a minus sign, and ToInt32 rules out leading zeros and values above
        // 2147483647.
        if (!IsDigits(t) || !ToInt32(t, row.ui)) c.fail("a decimal ui value");
        c.token();
        // The order is fixed: `3 terrain light` passes, but in `3 light terrain` the second word
        // is left over and refused.
        row.terrain = c.eat(" terrain");
        row.light = c.eat(" light");
        if (!c.done()) c.fail("\" terrain\", \" light\" or the end of the cell");
    }
    {
        Cursor c = cell(5);
        row.when = ReadWhen(c);
    }
    {
        Cursor c = cell(6);
        // "-" stands for a row without steps.
        if (!c.eat("-")) row.steps = ReadItems(c, nullptr);
        if (!c.done()) c.fail("the end of the cell");
    }
    return row;
}

// Appends to the rows of earlier calls, so the key checks run across files as well. A bad row
// throws and ends the reading, with the rows before it already kept.
void FlowRowReader::Read(std::string_view text, const std::string& file) {
    int line = 0;
    size_t pos = 0;
    // `<=` lets a last line without a newline end the loop, as `pos` then becomes one past the
    // size. A text that ends in a newline gives one more, empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view lineText = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        if (lineText.empty() || lineText[0] == '#' ||
            lineText.find_first_not_of(' ') == std::string_view::npos)
            continue;
        FlowRow row = ParseFlowRow(lineText, file, line);
        const std::string where = file + ":" + std::to_string(line) + ": ";
        const std::string shown = row.key.empty() ? "\"\"" : row.key;
        // Rows of one key must be adjacent and count up by one: after # 2 of a key the next row is
        // # 3 of it or # 1 of a key not seen before.
        if (!rows_.empty() && rows_.back().key == row.key) {
            if (row.index != rows_.back().index + 1)
                throw eng::FormatError(where + "# cell: expected # " + std::to_string(rows_.back().index + 1) +
                                       " of key " + shown + ", found " + std::to_string(row.index));
        } else {
            // The last row has another key, so a key already recorded has come back after a gap;
            // the message points to where its rows began.
            auto seen = firstRow_.find(row.key);
            if (seen != firstRow_.end())
                throw eng::FormatError(where + "Key cell: key " + shown + " comes back after other keys (its rows began at " +
                                       seen->second.first + ":" + std::to_string(seen->second.second) + ")");
            if (row.index != 1)
                throw eng::FormatError(where + "# cell: expected # 1 of key " + shown + ", found " +
                                       std::to_string(row.index));
            // Recorded once per key, at its first row, after the index check has passed.
            firstRow_.emplace(row.key, std::make_pair(file, line));
        }
        rows_.push_back(std::move(row));
    }
}

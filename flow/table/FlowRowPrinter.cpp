// The canonical form of a row: what the parser reads, written back byte for byte.
#include <charconv>

#include "flow/table/FlowRow.h"
#include "flow/table/FlowRowParser.h"

namespace {

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// Each call writes one nesting level. Its terms share a single joiner, so mixing "and" with "or"
// takes a sub-expression, which is put in parentheses: `a = 1 and (b > 2 or c < 3)`. A slot
// indexes `names`, and at() throws for one outside it.
std::string PrintExpr(const FlowExpr& expr, const std::vector<std::string>& names) {
    std::string out;
    for (const FlowExpr::Term& term : expr.terms) {
        if (!out.empty()) out += expr.any ? " or " : " and ";
        if (term.sub) {
            out += "(" + PrintExpr(*term.sub, names) + ")";
        } else {
            out += names.at(static_cast<size_t>(term.slot)) + " " + FlowCompareText(term.op) + " " +
                   std::to_string(term.value);
        }
    }
    return out;
}

// Without a precision argument, to_chars gives the shortest digits that read back as the same
// float, so 0.1f becomes "0.1" and not a long tail. It writes no terminator, hence the string is
// built from the range.
std::string PrintReal(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string PrintArg(const FlowArg& arg) {
    switch (arg.kind) {
    case FlowArgKind::Id: {
        // Only a non-empty run of digits goes bare: 42 stays 42, while "a42", "-5" and the empty
        // id are quoted.
        const bool bare = !arg.text.empty() && arg.text.find_first_not_of("0123456789") == std::string::npos;
        return bare ? arg.text : Quote(arg.text);
    }
    case FlowArgKind::Name:
    case FlowArgKind::Tile:
    case FlowArgKind::Target:
    case FlowArgKind::Emotion:
    case FlowArgKind::Toggle:
    case FlowArgKind::View: return arg.text;
    case FlowArgKind::Integer: return std::to_string(arg.number);
    case FlowArgKind::Real: return PrintReal(arg.real);
    case FlowArgKind::Quoted: return Quote(arg.text);
    case FlowArgKind::Text: return PrintFlowText(arg.label);
    case FlowArgKind::Options: {
        std::string out = "[";
        for (size_t i = 0; i < arg.options.size(); ++i) out += (i ? ", " : "") + PrintFlowText(arg.options[i]);
        return out + "]";
    }
    case FlowArgKind::Params: {
        std::string out = "{";
        for (size_t i = 0; i < arg.params.size(); ++i) {
            const FlowParam& p = arg.params[i];
            // Flags are bare words and texts are quoted, which keeps the flag true apart from the
            // text "true".
            out += (i ? ", " : "") + p.name + ": " + (p.isFlag ? (p.flag ? "true" : "false") : Quote(p.text));
        }
        return out + "}";
    }
    }
    return "";
}

std::string PrintStep(const FlowStep& step) {
    const FlowBuilderSignature& sig = FlowBuilderSignatureOf(step.builder);
    std::string out = sig.name;
    // Arguments pair with the signature by position, and the shorter list ends the loop. In a
    // keyed builder the first keyword follows a space and later ones follow ", "; in the others a
    // space precedes each value.
    for (size_t i = 0; i < step.args.size() && i < sig.args.size(); ++i) {
        if (sig.keyed) out += std::string(i ? ", " : " ") + sig.args[i].first + " ";
        else out += " ";
        out += PrintArg(step.args[i]);
    }
    return out;
}

}  // namespace

const char* FlowTriggerName(FlowTrigger trigger) {
    // Indexed by the trigger's number without a range check, so this list must keep the enum's
    // order and length.
    static const char* const names[] = {"None", "Click", "Target", "Touch", "Auto", "AutoOnce", "Obstacle"};
    return names[static_cast<int>(trigger)];
}

const char* FlowCompareText(FlowCompare op) {
    switch (op) {
    case FlowCompare::Eq: return "=";
    case FlowCompare::Lt: return "<";
    case FlowCompare::Gt: return ">";
    case FlowCompare::Le: return "<=";
    case FlowCompare::Ge: return ">=";
    }
    return "";
}

// A literal is quoted; otherwise the key follows a T, and its arguments are joined by bare commas:
// key 513 with 10 and 3 gives T513(10,3). Without arguments the parentheses are left out.
std::string PrintFlowText(const FlowText& text) {
    if (text.literal) return Quote(text.text);
    std::string out = "T" + std::to_string(text.key);
    if (!text.args.empty()) {
        out += "(";
        for (size_t i = 0; i < text.args.size(); ++i) out += (i ? "," : "") + std::to_string(text.args[i]);
        out += ")";
    }
    return out;
}

// The parts come in a fixed order, domain, toggle, test, and each is written only when present.
// That order makes equal conditions print alike.
std::string PrintFlowWhen(const FlowWhen& when) {
    std::string out;
    auto join = [&](const std::string& part) { out += (out.empty() ? "" : " and ") + part; };
    if (when.domain) join("domain " + std::to_string(*when.domain));
    // Toggle 0 is A, 1 is B, and so on.
    if (when.toggle) join(std::string("toggle ") + static_cast<char>('A' + static_cast<int>(*when.toggle)));
    if (when.test == FlowWhen::Test::Always) join("always");
    if (when.test == FlowWhen::Test::Variables) join(PrintExpr(when.expr, when.variables));
    if (out.empty()) out = "-";
    // Added after the dash is filled in, so a row with a lookup but no condition reads "-; looks
    // up ...".
    if (!when.lookedUp.empty()) out += "; looks up " + when.lookedUp;
    return out;
}

// Calls itself for the items of a group, which appear as "[label: steps]". An empty list is a dash
// at any depth, so an empty group labelled T5 prints as [T5: -].
std::string PrintFlowSteps(const std::vector<FlowRowItem>& steps) {
    if (steps.empty()) return "-";
    std::string out;
    for (const FlowRowItem& item : steps) {
        if (!out.empty()) out += "; ";
        out += item.group ? "[" + PrintFlowText(item.label) + ": " + PrintFlowSteps(item.items) + "]" : PrintStep(item.step);
    }
    return out;
}

std::string PrintFlowRow(const FlowRow& row) {
    // A configured look prints its sort alone; id, name and image are written only for the other
    // kind.
    std::string look = row.look.config ? "cfg " + row.look.sort
                                       : "id " + row.look.id + "; name " + PrintFlowText(row.look.name) + "; image " +
                                             Quote(row.look.image);
    std::string ui = std::to_string(row.ui) + (row.terrain ? " terrain" : "") + (row.light ? " light" : "");
    // An empty key is shown as two quote marks, so its cell is never blank.
    return (row.key.empty() ? "\"\"" : row.key) + " | " + std::to_string(row.index) + " | " + look + " | " +
           FlowTriggerName(row.trigger) + " | " + ui + " | " + PrintFlowWhen(row.when) + " | " + PrintFlowSteps(row.steps);
}

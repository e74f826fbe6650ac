#include "tests/support/flow_table.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>

#include "engine/json.h"
#include "flow/DialogNode.h"
#include "flow/FlowConditions.h"
#include "flow/core/FlowManager.h"
#include "flow/steps/BattleNode.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/DomainSteps.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/RewardSteps.h"
#include "flow/steps/StorySteps.h"
#include "flow/steps/TeleportNode.h"
#include "flow/steps/ValueSteps.h"
#include "flow/table/FlowFactory.h"
#include "flow/table/FlowRowParser.h"

namespace testing_support {

namespace {

bool IsDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "T<n>" and "T<n>(a,b)" stand as written; anything else was a literal.
std::string Text(const std::string& text) {
    if (text.size() > 1 && text[0] == 'T') {
        const size_t open = text.find('(');
        if (IsDigits(text.substr(1, open == std::string::npos ? std::string::npos : open - 1))) return text;
    }
    return "\"" + text + "\"";
}

std::string Id(const std::string& id) { return IsDigits(id) ? id : "\"" + id + "\""; }

std::string Real(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? end : buf);
}

std::string EmotionName(Emotion e) {
    for (const auto& [name, value] : eng::rt::EnumNames<Emotion>::members())
        if (value == static_cast<int64_t>(e)) return name;
    return "?";
}

std::string VariableName(int index) {
    for (const auto& v : FlowManager::variables())
        if (v->index == index) return v->name;
    return "<index " + std::to_string(index) + ">";
}

std::string Params(const std::string& json) {
    if (json.empty()) return "{}";
    const eng::Json params = eng::json::parse(json);
    std::string out = "{";
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (out.size() > 1) out += ", ";
        out += it.key() + ": " + (it.value().is_boolean() ? (it.value().get<bool>() ? "true" : "false")
                                                           : "\"" + it.value().get<std::string>() + "\"");
    }
    return out + "}";
}

std::string ForwardView(const std::string& command) {
    for (const std::string& view : FlowForwardViews())
        if (FlowForwardCommand(view) == command) return view;
    return "<command " + command + ">";
}

std::string Step(const Node& node) {
    if (auto* n = dynamic_cast<const CustomNode*>(&node)) {
        const auto& [builder, args] = n->info;
        if (builder == "Forward") return "Forward " + ForwardView(args.at(0)) + " " + Params(args.at(1));
        if (builder == "MissionNext") return "MissionNext " + args.at(0);
        std::string out = builder.empty() ? "<code step>" : builder;
        for (const std::string& a : args) out += " " + Id(a);
        return out;
    }
    if (auto* n = dynamic_cast<const DialogNode*>(&node)) return "ShowDialog " + Id(n->id);
    if (auto* n = dynamic_cast<const ChangeValueNode*>(&node))
        return "SetValue " + VariableName(n->index) + " " + std::to_string(n->value);
    if (auto* n = dynamic_cast<const EmotionNode*>(&node))
        return "ShowNPCEmotion " + n->id + " " + EmotionName(n->emotion) + " " + Real(n->duration);
    if (auto* n = dynamic_cast<const TeleportNode*>(&node)) return "Teleport " + n->mapId + " " + n->tileId;
    if (auto* n = dynamic_cast<const OtherNode*>(&node)) {
        if (n->_operator == OtherNode::BREAK) return "Break";
        if (n->_operator == OtherNode::NAME) return "NameGuidance";
        if (n->_operator == OtherNode::DynastyUnlock) return "ShowDynastyUnlock";
        return "<other " + n->_operator + ">";
    }
    if (auto* n = dynamic_cast<const OccupyDomainNode*>(&node)) return "OccupyDomain " + std::to_string(n->type);
    if (auto* n = dynamic_cast<const MapOccupyNode*>(&node)) return "ShowOccupyAnim " + n->mapId;
    if (auto* n = dynamic_cast<const RewardNode*>(&node)) return "Reward \"" + n->rewards + "\"";
    if (auto* n = dynamic_cast<const SwitchNode*>(&node))
        return std::string("Switch ") + static_cast<char>('A' + static_cast<int>(n->toggle));
    if (auto* n = dynamic_cast<const AlertNode*>(&node)) return "ShowAlert " + Text(n->text);
    if (auto* n = dynamic_cast<const SelectNode*>(&node)) {
        std::string options;
        for (const OptionData& o : n->options) options += (options.empty() ? "" : ", ") + Text(o.option);
        return "Select head \"" + n->head + "\", name " + Text(n->name) + ", desc " + Text(n->desc) + ", options [" +
               options + "]";
    }
    if (auto* n = dynamic_cast<const SubmitNode*>(&node))
        return "Submit title " + Text(n->title) + ", cost \"" + n->resources + "\"";
    if (auto* n = dynamic_cast<const UnlockFunctionNode*>(&node)) return "UnlockFunction " + Id(n->functionId);
    if (auto* n = dynamic_cast<const RandomNode*>(&node)) return "Random " + std::to_string(n->count);
    if (auto* n = dynamic_cast<const BattleNode*>(&node)) return "EnterBattle " + Id(n->battleId);
    return "<" + node.key() + ">";
}

// The steps from `i` on at `level`, groups holding the deeper ones after them.
std::string Steps(const std::vector<std::shared_ptr<Node>>& nodes, size_t& i, int level) {
    std::string out;
    while (i < nodes.size() && nodes[i]->level >= level) {
        const Node& node = *nodes[i];
        if (node.level > level) return out + " <deeper step>";
        if (!out.empty()) out += "; ";
        ++i;
        auto* code = dynamic_cast<const CustomNode*>(&node);
        if (code && code->info.builder == "GroupStart") {
            out += "[" + Text(code->info.args.at(0)) + ": " + Steps(nodes, i, level + 1) + "]";
        } else {
            out += Step(node);
        }
    }
    return out;
}

// The expression over the test's held variables, by their own names.
std::string Expr(const FlowExpr& e, const std::vector<std::shared_ptr<Variable>>& vars) {
    std::string out;
    for (const FlowExpr::Term& t : e.terms) {
        if (!out.empty()) out += e.any ? " or " : " and ";
        out += t.sub ? "(" + Expr(*t.sub, vars) + ")"
                     : vars.at(static_cast<size_t>(t.slot))->name + " " + FlowCompareText(t.op) + " " + std::to_string(t.value);
    }
    return out;
}

std::string When(const Flow& flow) {
    std::string out;
    std::string lookedUp;
    auto join = [&](const std::string& part) { out += (out.empty() ? "" : " and ") + part; };
    for (const auto& c : flow.conditions) {
        if (auto* d = dynamic_cast<const DomainCondition*>(c.get())) {
            join("domain " + std::to_string(static_cast<int>(d->state)));
        } else if (auto* t = dynamic_cast<const ToggleCondition*>(c.get())) {
            join(std::string("toggle ") + static_cast<char>('A' + static_cast<int>(t->toggle)));
        } else if (auto* custom = dynamic_cast<const CustomCondition*>(c.get())) {
            const FlowRowTest* test = custom->check.target<FlowRowTest>();
            if (!test) {
                join("<code test>");
                continue;
            }
            if (test->test) {
                // Through the test's own expression, whose row outlives it.
                const FlowVariableTest& v = *test->test;
                join(Expr(test->when->expr, v.variables()));
            } else {
                join("always");
            }
            lookedUp = test->when->lookedUp;
        } else {
            join("<" + c->key() + ">");
        }
    }
    if (out.empty()) out = "-";
    if (!lookedUp.empty()) out += "; looks up " + lookedUp;
    return out;
}

std::string Look(const Flow& flow, const std::string& key) {
    const std::string prefix = key + "/";
    if (flow.id == key && flow.name.rfind(prefix, 0) == 0 && IsDigits(flow.name.substr(prefix.size())))
        return "cfg " + flow.name.substr(prefix.size());
    return "id " + flow.id + "; name " + Text(flow.name) + "; image \"" + flow.image + "\"";
}

bool HasRow(ZRSqlite& config, const std::string& table, const std::vector<std::string>& columns,
            const std::vector<std::string>& values) {
    try {
        return static_cast<bool>(config.CacheQueryOne(table, columns, values));
    } catch (const std::exception&) {
        return false;
    }
}

void Add(std::vector<std::string>& gaps, const std::string& gap) {
    if (std::find(gaps.begin(), gaps.end(), gap) == gaps.end()) gaps.push_back(gap);
}

void CheckItems(const std::vector<FlowRowItem>& items, const FlowRow& row, ZRSqlite& config,
                const GlobalValueConfig& values, std::vector<std::string>& gaps) {
    auto text = [&](const FlowText& t) {
        if (t.literal && t.text == "#self") return;
        const std::string shown = ResolveFlowText(t, row);
        if (!HasRow(config, "t_language_map", {"id"}, {shown})) Add(gaps, "t_language_map " + shown);
    };
    auto variable = [&](const std::string& name) {
        if (values.FindIndex(name) < 0) Add(gaps, "variable " + name);
    };
    for (const FlowRowItem& item : items) {
        if (item.group) {
            CheckItems(item.items, row, config, values, gaps);
            continue;
        }
        const std::vector<FlowArg>& a = item.step.args;
        switch (item.step.builder) {
        case FlowBuilder::ShowDialog:
            if (!HasRow(config, "t_dialogue_pool", {"id"}, {a[0].text})) Add(gaps, "t_dialogue_pool " + a[0].text);
            break;
        case FlowBuilder::WinBattle:
        case FlowBuilder::EnterBattle:
            if (!HasRow(config, "t_adv_battle_info", {"id"}, {a[0].text}))
                Add(gaps, "t_adv_battle_info " + a[0].text);
            break;
        case FlowBuilder::ShowAlert: text(a[0].label); break;
        case FlowBuilder::Select:
            text(a[1].label);
            text(a[2].label);
            for (const FlowText& o : a[3].options) text(o);
            break;
        case FlowBuilder::SetValue: variable(a[0].text); break;
        default: break;
        }
    }
}

}  // namespace

std::string describe(const Flow& flow, const std::string& key, int index) {
    size_t i = 0;
    std::string steps = Steps(flow.nodes(), i, 0);
    if (i < flow.nodes().size()) steps += " <step below level 0>";
    if (flow.level != 0) steps += " <open at level " + std::to_string(flow.level) + ">";
    std::string ui = std::to_string(flow.ui) + (flow.terrian ? " terrain" : "") + (flow.light ? " light" : "");
    return (key.empty() ? "\"\"" : key) + " | " + std::to_string(index) + " | " + Look(flow, key) + " | " +
           FlowTriggerName(flow.trigger) + " | " + ui + " | " + When(flow) + " | " + (steps.empty() ? "-" : steps);
}

std::vector<std::string> BuiltinFlowTableCheck(ZRSqlite& config, const GlobalValueConfig& values,
                                               const std::vector<FlowRow>& rows) {
    std::vector<std::string> gaps;
    for (const FlowRow& row : rows) {
        if (row.look.config && !HasRow(config, "t_map_item_info", {"id", "sortId"}, {row.key, row.look.sort}))
            Add(gaps, "t_map_item_info " + (row.key.empty() ? std::string("\"\"") : row.key) + " " + row.look.sort);
        for (const std::string& name : row.when.variables)
            if (values.FindIndex(name) < 0) Add(gaps, "variable " + name);
        if (!row.when.lookedUp.empty() && values.FindIndex(row.when.lookedUp) < 0)
            Add(gaps, "variable " + row.when.lookedUp);
        CheckItems(row.steps, row, config, values, gaps);
    }
    return gaps;
}

}  // namespace testing_support

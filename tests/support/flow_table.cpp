/*
 * Turns built flows into row-notation text, collects what table rows refer to and reports the
 * references with no counterpart, and runs flows along a scripted set of decisions. The text that
 * Step writes for a node is shared: describe prints it, Run records it as steps and effects, and
 * Apply parses "SetValue" and "Switch" lines back out of it, so a change of wording in one place
 * must be made in all of them. The walker picks a row by its built conditions, runs it, then
 * applies the effects, which can change the row picked next. Variables sit in FlowManager and
 * toggles in the tilemap module, outside the walker.
 */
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
#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "tilemap/TilemapModule.h"

namespace testing_support {

namespace {

// The empty string is not a number, and a sign or a decimal point also disqualifies. The plain
// range check keeps the answer independent of the locale.
bool IsDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "T<n>" and "T<n>(a,b)" stand as written; anything else was a literal.
std::string Text(const std::string& text) {
    // The size check leaves a lone "T" to be quoted as a literal.
    if (text.size() > 1 && text[0] == 'T') {
        const size_t open = text.find('(');
        // For "T12(a,b)" the bracket is at 3, so the tested part is substr(1, 2) = "12" and the
        // text stays bare. "Tea" fails the digit test and "T(a)" leaves an empty part, so both
        // come out quoted.
        if (IsDigits(text.substr(1, open == std::string::npos ? std::string::npos : open - 1))) return text;
    }
    return "\"" + text + "\"";
}

// Numeric ids stay bare and others are quoted, so an empty id still shows up, as a pair of quotes.
std::string Id(const std::string& id) { return IsDigits(id) ? id : "\"" + id + "\""; }

// Without a precision, to_chars gives the shortest text that reads back as the same float,
// whatever the locale: 0.5 gives "0.5" and 2.0 gives "2".
std::string Real(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? end : buf);
}

std::string EmotionName(Emotion e) {
    for (const auto& [name, value] : eng::rt::EnumNames<Emotion>::members())
        if (value == static_cast<int64_t>(e)) return name;
    // A value outside the enum's named members still yields a line, which then differs from any
    // row written with a real name.
    return "?";
}

// Maps an index back to the name a row uses. An unknown index, say 7, gives "<index 7>" in place
// of an exception, so the mismatch shows in the described text.
std::string VariableName(int index) {
    for (const auto& v : FlowManager::variables())
        if (v->index == index) return v->name;
    return "<index " + std::to_string(index) + ">";
}

// Rewrites a JSON object in the row's notation, with bare keys and bare booleans:
// {"a":true,"b":"x"} becomes {a: true, b: "x"}. A value that is not a boolean is read as a string.
std::string Params(const std::string& json) {
    if (json.empty()) return "{}";
    const eng::Json params = eng::json::parse(json);
    std::string out = "{";
    for (auto it = params.begin(); it != params.end(); ++it) {
        // The opening brace already counts as one character, so a comma goes in from the second
        // member on.
        if (out.size() > 1) out += ", ";
        out += it.key() + ": " + (it.value().is_boolean() ? (it.value().get<bool>() ? "true" : "false")
                                                           : "\"" + it.value().get<std::string>() + "\"");
    }
    return out + "}";
}

// Inverts FlowForwardCommand by trying each known view until one gives this command. If two views
// shared a command, the first listed would be shown.
std::string ForwardView(const std::string& command) {
    for (const std::string& view : FlowForwardViews())
        if (FlowForwardCommand(view) == command) return view;
    return "<command " + command + ">";
}

// Writes one node as one step of row notation, by testing its dynamic type. Run and Apply match on
// the leading words "MissionNext ", "SetValue " and "Switch ", and Apply also relies on the value
// or letter coming last.
std::string Step(const Node& node) {
    if (auto* n = dynamic_cast<const CustomNode*>(&node)) {
        const auto& [builder, args] = n->info;
        // The at() calls throw if a descriptor holds fewer arguments than its builder needs, so a
        // malformed step fails the test at once.
        if (builder == "Forward") return "Forward " + ForwardView(args.at(0)) + " " + Params(args.at(1));
        if (builder == "MissionNext") return "MissionNext " + args.at(0);
        // Other builders print their name and arguments in order, such as "WinBattle 12". An empty
        // builder name marks a custom step that carries no descriptor.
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
    // The toggle's number counts from 'A', so 1 prints as "Switch B"; Apply subtracts 'A' again to
    // get the toggle back.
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
    // A node type without a case above shows its key in angle brackets, so it stands out and is
    // not dropped.
    return "<" + node.key() + ">";
}

// The steps from `i` on at `level`, groups holding the deeper ones after them.
std::string Steps(const std::vector<std::shared_ptr<Node>>& nodes, size_t& i, int level) {
    std::string out;
    // The index is shared with the nested calls, and a shallower node ends the current group. With
    // levels 0, 1, 1, 0 and a GroupStart first, the nested call takes the two middle nodes and
    // returns with i at 3, where this loop carries on.
    while (i < nodes.size() && nodes[i]->level >= level) {
        const Node& node = *nodes[i];
        // A node deeper than this level with no GroupStart before it belongs to no group. It is
        // not consumed, so the enclosing calls stop at it as well.
        if (node.level > level) return out + " <deeper step>";
        if (!out.empty()) out += "; ";
        // Must come before the nested call, which expects i at the group's first member and not at
        // the GroupStart itself.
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
        // One expression joins its terms with a single operator; mixing "and" with "or" takes a
        // nested expression, which is put in brackets to keep the grouping readable.
        if (!out.empty()) out += e.any ? " or " : " and ";
        // A term's slot is a position in the test's own variable list, not a FlowManager index.
        // The at() throws if the slot lies outside that list.
        out += t.sub ? "(" + Expr(*t.sub, vars) + ")"
                     : vars.at(static_cast<size_t>(t.slot))->name + " " + FlowCompareText(t.op) + " " + std::to_string(t.value);
    }
    return out;
}

// Joins the flow's conditions with "and" in their stored order. A flow without conditions gives
// "-", and a looked-up variable is added after a semicolon since it is no condition.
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
            // target() gives null when the check holds some other callable, which has no
            // expression to read back and so prints as a code test.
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

// A look counts as a configuration look when the id is the key and the name is the key, a slash
// and digits: key "12" with name "12/3" gives "cfg 3". Otherwise id, name and image are written
// out.
std::string Look(const Flow& flow, const std::string& key) {
    const std::string prefix = key + "/";
    if (flow.id == key && flow.name.rfind(prefix, 0) == 0 && IsDigits(flow.name.substr(prefix.size())))
        return "cfg " + flow.name.substr(prefix.size());
    return "id " + flow.id + "; name " + Text(flow.name) + "; image \"" + flow.image + "\"";
}

bool HasRow(ZRSqlite& config, const std::string& table, const std::vector<std::string>& columns,
            const std::vector<std::string>& values) {
    // A query that throws counts as an absent row, so the check goes on and lists a gap for it
    // where it would otherwise stop at the first error.
    try {
        return static_cast<bool>(config.CacheQueryOne(table, columns, values));
    } catch (const std::exception&) {
        return false;
    }
}

// Keeps the first occurrence and its place, so a dialogue used by many rows is listed once.
void Add(std::vector<std::string>& gaps, const std::string& gap) {
    if (std::find(gaps.begin(), gaps.end(), gap) == gaps.end()) gaps.push_back(gap);
}

// Visits depth first, which gives the references of nested groups in row order. Arguments are read
// by fixed position, so a change in a builder's argument order must be repeated here.
void ItemReferences(const std::vector<FlowRowItem>& items, const std::function<void(const FlowRowReference&)>& visit) {
    using Kind = FlowRowReference::Kind;
    for (const FlowRowItem& item : items) {
        if (item.group) {
            ItemReferences(item.items, visit);
            continue;
        }
        const std::vector<FlowArg>& a = item.step.args;
        switch (item.step.builder) {
        case FlowBuilder::ShowDialog: visit({Kind::Dialogue, a[0].text}); break;
        case FlowBuilder::WinBattle:
        case FlowBuilder::EnterBattle: visit({Kind::Battle, a[0].text}); break;
        // Map texts leave the id empty and point at the label inside the row instead, because
        // resolving a text needs the row. The pointer holds only as long as the row does.
        case FlowBuilder::ShowAlert: visit({Kind::MapText, {}, &a[0].label}); break;
        case FlowBuilder::Select:
            // Name, desc and each option are looked up as texts; the head in a[0] is not reported.
            visit({Kind::MapText, {}, &a[1].label});
            visit({Kind::MapText, {}, &a[2].label});
            for (const FlowText& o : a[3].options) visit({Kind::MapText, {}, &o});
            break;
        case FlowBuilder::SetValue: visit({Kind::Variable, a[0].text}); break;
        default: break;
        }
    }
}

}  // namespace

std::string describe(const Flow& flow, const std::string& key, int index) {
    size_t i = 0;
    std::string steps = Steps(flow.nodes(), i, 0);
    // Steps can return before the end when it meets a node it cannot place. The marker keeps such
    // a partial text from passing for a full description.
    if (i < flow.nodes().size()) steps += " <step below level 0>";
    // Level 0 means each opened group was closed again; any other level is written out so that an
    // unbalanced build is visible.
    if (flow.level != 0) steps += " <open at level " + std::to_string(flow.level) + ">";
    std::string ui = std::to_string(flow.ui) + (flow.terrian ? " terrain" : "") + (flow.light ? " light" : "");
    return (key.empty() ? "\"\"" : key) + " | " + std::to_string(index) + " | " + Look(flow, key) + " | " +
           FlowTriggerName(flow.trigger) + " | " + ui + " | " + When(flow) + " | " + (steps.empty() ? "-" : steps);
}

namespace {

// The labels of every group of `items`, as built, and each choice step.
void Groups(const std::vector<FlowRowItem>& items, const FlowRow& row, std::vector<std::string>& labels,
            std::vector<const FlowStep*>& choices) {
    for (const FlowRowItem& item : items) {
        if (item.group) {
            // Nested labels go into the same flat list, resolved against the row, so an option may
            // name a group at any depth.
            labels.push_back(ResolveFlowText(item.label, row));
            Groups(item.items, row, labels, choices);
        } else if (item.step.builder == FlowBuilder::Select) {
            choices.push_back(&item.step);
        }
    }
}

}  // namespace

void ForEachReference(const FlowRow& row, const std::function<void(const FlowRowReference&)>& visit) {
    using Kind = FlowRowReference::Kind;
    // Only a configuration look refers to a map-item row; other looks contribute no reference.
    if (row.look.config) visit({Kind::MapItem, row.look.sort});
    for (const std::string& name : row.when.variables) visit({Kind::Variable, name});
    if (!row.when.lookedUp.empty()) visit({Kind::Variable, row.when.lookedUp});
    ItemReferences(row.steps, visit);
}

std::vector<std::string> BuiltinFlowTableCheck(ZRSqlite& config, const GlobalValueConfig& values,
                                               const std::vector<FlowRow>& rows) {
    using Kind = FlowRowReference::Kind;
    std::vector<std::string> gaps;
    for (const FlowRow& row : rows) {
        ForEachReference(row, [&](const FlowRowReference& ref) {
            switch (ref.kind) {
            case Kind::MapItem:
                // Key and sort must match in the same row; the key being present with another sort
                // is still a gap.
                if (!HasRow(config, "t_map_item_info", {"id", "sortId"}, {row.key, ref.id}))
                    Add(gaps, "t_map_item_info " + (row.key.empty() ? std::string("\"\"") : row.key) + " " + ref.id);
                break;
            case Kind::Dialogue:
                if (!HasRow(config, "t_dialogue_pool", {"id"}, {ref.id})) Add(gaps, "t_dialogue_pool " + ref.id);
                break;
            case Kind::Battle:
                if (!HasRow(config, "t_adv_battle_info", {"id"}, {ref.id})) Add(gaps, "t_adv_battle_info " + ref.id);
                break;
            case Kind::MapText: {
                // The literal "#self" is exempt from the lookup. The other texts are resolved
                // against the row first, since the table is searched by the shown text.
                if (ref.text->literal && ref.text->text == "#self") break;
                const std::string shown = ResolveFlowText(*ref.text, row);
                if (!HasRow(config, "t_language_map", {"id"}, {shown})) Add(gaps, "t_language_map " + shown);
                break;
            }
            case Kind::Variable:
                if (values.FindIndex(ref.id) < 0) Add(gaps, "variable " + ref.id);
                break;
            }
        });
        // A choice names the flow's group by its option's map-language desc:
        // an option whose desc is no group label runs no group.
        std::vector<std::string> labels;
        std::vector<const FlowStep*> choices;
        Groups(row.steps, row, labels, choices);
        for (const FlowStep* choice : choices) {
            for (const FlowText& option : choice->args[3].options) {
                const std::string shown = ResolveFlowText(option, row);
                ZRSqliteRowPtr text;
                try {
                    text = config.CacheQueryOne("t_language_map", {"id"}, {shown});
                } catch (const std::exception&) {
                }
                if (!text) continue;  // reported as missing above
                const std::string* desc = text->Find("desc");
                // A row without a desc is a gap too, as there is no label to compare. For key
                // "12", index 2 and option T5 the line reads "option 12#2 T5".
                if (!desc || std::find(labels.begin(), labels.end(), *desc) == labels.end())
                    Add(gaps, "option " + row.key + "#" + std::to_string(row.index) + " " + shown);
            }
        }
    }
    return gaps;
}

FlowTableWalker::FlowTableWalker(const std::vector<FlowRow>& rows) {
    // Stores pointers into the given vector, so it must outlive the walker and not be resized.
    // Each key's list keeps table order, on which Live depends.
    for (const FlowRow& row : rows) byKey_[row.key].push_back(&row);
}

// Writes through FlowManager and keeps no copy here, so the conditions of built flows and other
// walkers see the value too.
void FlowTableWalker::Set(const std::string& variable, int32_t value) { FlowManager::GetValue(variable)->Set(value); }

int32_t FlowTableWalker::Get(const std::string& variable) const { return FlowManager::GetValue(variable)->value; }

// Changes the unit's uid but not the key it is stored under, so later calls still find it by the
// row key.
void FlowTableWalker::SetUid(const std::string& key, const std::string& uid) { Unit(key)->uid = uid; }

// Creates the unit on first use with the key as its uid, then returns the same one each time, so a
// uid set earlier stays in force.
std::shared_ptr<TileUnit> FlowTableWalker::Unit(const std::string& key) {
    auto& unit = units_[key];
    if (!unit) {
        unit = TileUnit::Create(0);
        unit->uid = key;
    }
    return unit;
}

// The index is the row's own number and not its position in the list. A missing row throws, so the
// returned reference is valid.
const FlowRow& FlowTableWalker::Row(const std::string& key, int index) const {
    auto it = byKey_.find(key);
    if (it != byKey_.end())
        for (const FlowRow* row : it->second)
            if (row->index == index) return *row;
    throw std::out_of_range("no row " + key + "#" + std::to_string(index));
}

// The cache goes by the row's address: a copy of a row would be built again as a separate flow.
std::shared_ptr<Flow> FlowTableWalker::Built(const FlowRow& row) {
    auto& flow = built_[&row];
    if (!flow) flow = make_flow(row);
    return flow;
}

// Disabled conditions are passed over, so a row with none enabled holds for any unit. The result
// is worked out anew on each call, because variables and toggles change between runs.
bool FlowTableWalker::Holds(const FlowRow& row, const TileUnit* unit) {
    for (const auto& condition : Built(row)->conditions)
        if (condition->enable && !condition->Check(unit)) return false;
    return true;
}

const FlowRow* FlowTableWalker::Live(const std::string& key) {
    auto it = byKey_.find(key);
    // An unknown key throws, while a known key with no live row returns null; a misspelt key in a
    // test therefore cannot pass for a closed flow.
    if (it == byKey_.end()) throw std::out_of_range("no key " + key);
    const TileUnit* unit = Unit(key).get();
    for (const FlowRow* row : it->second)
        if (Holds(*row, unit)) return row;
    return nullptr;
}

// Like Live but without stopping at the first match: if two rows hold, Live gives the earlier one
// and this gives both.
std::vector<const FlowRow*> FlowTableWalker::Open(const std::string& key) {
    auto it = byKey_.find(key);
    if (it == byKey_.end()) throw std::out_of_range("no key " + key);
    const TileUnit* unit = Unit(key).get();
    std::vector<const FlowRow*> out;
    for (const FlowRow* row : it->second)
        if (Holds(*row, unit)) out.push_back(row);
    return out;
}

std::vector<std::string> FlowTableWalker::LiveFlows(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    // Keys without a live row are left out, but an unknown key still throws from Live.
    for (const std::string& key : keys)
        if (const FlowRow* row = Live(key)) out.push_back(key + "#" + std::to_string(row->index));
    return out;
}

// Walks the steps and records effects as text without changing variables or toggles; that is left
// to Apply. Outcomes that the game would ask for come from the script, and each one sets the group
// that decides which later groups run.
FlowWalk FlowTableWalker::Run(const FlowRow& row, const FlowWalkScript& script) {
    const std::shared_ptr<Flow> flow = Built(row);
    const std::string where = row.key + "#" + std::to_string(row.index);
    size_t option = 0, submit = 0, battle = 0, draw = 0, name = 0;
    // Each kind of decision has its own cursor, so battles do not use up submits. An exhausted
    // list answers true: with battles {false}, the first battle is lost and the second won.
    auto next = [&](const std::vector<bool>& decisions, size_t& at) { return at < decisions.size() ? decisions[at++] : true; };
    FlowWalk walk;
    std::vector<std::string> collected;
    std::string& group = flow->group;
    const auto& nodes = flow->nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = *nodes[i];
        auto* code = dynamic_cast<const CustomNode*>(&node);
        if (code && code->info.builder == "GroupStart") {
            // Moves i to the last deeper node, and the loop's own step then lands on the next one
            // at the flow's level. With levels 0, 1, 1, 0 and a mismatch at index 0, i stops at 2
            // and the walk resumes at 3. A mismatch in a nested group also skips what remains of
            // the outer one.
            if (group != code->info.args.at(0))
                while (i + 1 < nodes.size() && nodes[i + 1]->level > flow->level) ++i;
            continue;
        }
        const std::string step = Step(node);
        walk.steps.push_back(step);
        bool failed = false;
        if (code && code->info.builder == "MissionNext") {
            walk.effects.push_back(step);
        } else if (code && code->info.builder == "WinBattle") {
            // The group label is the battle id, an underscore and the language text for won or
            // lost. A loss here also fails the run.
            const bool won = next(script.battles, battle);
            group = code->info.args.at(0) + "_" + HotBehaviour::LANG(won ? 505 : 506);
            failed = !won;
        } else if (auto* b = dynamic_cast<const BattleNode*>(&node)) {
            // Unlike WinBattle, a loss does not fail the run; it selects the "_失败" group and the
            // walk goes on.
            group = b->battleId + (next(script.battles, battle) ? "_胜利" : "_失败");
        } else if (auto* s = dynamic_cast<const SelectNode*>(&node)) {
            // A choice has no natural default, so a script that runs short throws and names the
            // row.
            if (option >= script.options.size()) throw std::runtime_error(where + ": no option left for its choice");
            const std::string& chosen = script.options[option++];
            // The chosen text must equal an offered option exactly; a stale script then fails here
            // and does not quietly run no group.
            const bool offered = std::any_of(s->options.begin(), s->options.end(),
                                             [&](const OptionData& o) { return o.option == chosen; });
            if (!offered) throw std::runtime_error(where + ": the choice offers no option " + chosen);
            group = chosen;
        } else if (auto* s = dynamic_cast<const SubmitNode*>(&node)) {
            const bool consent = next(script.submits, submit);
            // The answer is appended to the title to form the group label. A refusal ends the run,
            // so groups for "_否" after this step are not reached.
            group = s->title + (consent ? "_是" : "_否");
            failed = !consent;
        } else if (dynamic_cast<const RandomNode*>(&node)) {
            if (draw >= script.cases.size()) throw std::runtime_error(where + ": no case left for its draw");
            // A draw of 2 selects the group labelled "case 2".
            group = "case " + std::to_string(script.cases[draw++]);
        } else if (auto* o = dynamic_cast<const OtherNode*>(&node)) {
            // BREAK ends the run whatever the script says and, being tested first, uses up no name
            // decision.
            failed = o->_operator == OtherNode::BREAK || (o->_operator == OtherNode::NAME && !next(script.names, name));
        } else if (dynamic_cast<const ChangeValueNode*>(&node) || dynamic_cast<const SwitchNode*>(&node) ||
                   dynamic_cast<const RewardNode*>(&node)) {
            collected.push_back(step);
            walk.effects.push_back(step);
        }
        if (failed) {
            walk.failedAt = step;
            // Drops the effects that do not start with "MissionNext ", as those act at once and
            // outlast the failure. The failing step itself stays in the list of steps.
            walk.effects.erase(std::remove_if(walk.effects.begin(), walk.effects.end(),
                                              [](const std::string& e) { return e.rfind("MissionNext ", 0) != 0; }),
                               walk.effects.end());
            return walk;
        }
    }
    walk.completed = true;
    return walk;
}

void FlowTableWalker::Apply(const FlowRow& row, const FlowWalk& walk) {
    // Leaves variables and toggles alone after a failed run, even though its MissionNext effects
    // are still listed.
    if (!walk.completed) return;
    for (const std::string& effect : walk.effects) {
        if (effect.rfind("SetValue ", 0) == 0) {
            // Splits at the last space, so a variable name may contain spaces itself. In "SetValue
            // gold 5" the name starts at 9 and the space is at 13, giving "gold" and 5.
            const size_t sp = effect.rfind(' ');
            Set(effect.substr(9, sp - 9), std::stoi(effect.substr(sp + 1)));
        } else if (effect.rfind("Switch ", 0) == 0) {
            // Toggles are stored under the unit's uid, which SetUid may have made different from
            // the key. Without a tilemap module the switch is skipped.
            if (auto module = Modules::TilemapModule())
                module->SetToggle(Unit(row.key)->uid, static_cast<ToggleValue>(effect.back() - 'A'));
        }
    }
}

// The live row is chosen before the run, and its effects are applied after it, so they count from
// the next call on. If the script runs short, Run throws and no effect is applied.
FlowWalk FlowTableWalker::Advance(const std::string& key, const FlowWalkScript& script) {
    const FlowRow* row = Live(key);
    if (!row) throw std::runtime_error("no live row of " + key);
    FlowWalk walk = Run(*row, script);
    Apply(*row, walk);
    return walk;
}

}  // namespace testing_support

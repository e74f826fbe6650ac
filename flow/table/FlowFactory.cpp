/*
 * Turns one parsed table row into a Flow. make_flow fills in the identity and looks, gathers the
 * variables, adds the conditions and then has AppendItems walk the row's items, which recurses
 * into groups and calls Build for each step. One `Variables` list is shared by the whole build, so
 * a name used by the condition and by several steps stands for one Variable object. Texts are
 * resolved during the build, while the condition is given a pointer into the row, so the row must
 * outlive the flow.
 */
#include "flow/table/FlowFactory.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/LogicCache.h"
#include "engine/error.h"
#include "engine/log.h"
#include "flow/FlowConditions.h"
#include "flow/FlowExtensions.h"
#include "flow/core/FlowManager.h"
#include "framework/CompositeFormat.h"
#include "framework/HotBehaviour.h"

namespace {

// The shop's and the endless cave's navigation commands; their views live
// with their modes.
constexpr const char* kShopCommand = "Shop";
constexpr const char* kEndlessCaveCommand = "EndlessCave";

using Variables = std::vector<std::pair<std::string, std::shared_ptr<Variable>>>;

// An empty key is printed as two quotes so that the message still shows it: with index 4 it reads
// `built-in flow ""#4`.
std::string Where(const FlowRow& row) {
    return "built-in flow " + (row.key.empty() ? std::string("\"\"") : row.key) + "#" + std::to_string(row.index);
}

}  // namespace

std::string ResolveFlowText(const FlowText& text, const FlowRow& row) {
    if (text.literal) return text.text;
    std::string lang = HotBehaviour::LANG(text.key);
    // A text without arguments skips the formatter, so braces in it show as written. With the
    // argument 3, "{0}/5" becomes "3/5".
    if (text.args.empty()) return lang;
    std::vector<std::string> args;
    for (int a : text.args) args.push_back(std::to_string(a));
    try {
        return CompositeFormat::Format(lang, args);
    } catch (const eng::FormatError& e) {
        // A shipped text with a bad placeholder shows as it stands.
        eng::log::error(Where(row) + ": text " + std::to_string(text.key) + " cannot be formatted (" + e.message() +
                        "); shown unformatted");
        return lang;
    }
}

namespace {

std::shared_ptr<Variable> Obtain(Variables& vars, const std::string& name) {
    // The first request for a name fetches the variable and later ones return the same object, so
    // FlowManager is asked once per name in a build. New names go to the end, which keeps the list
    // in order of first use.
    for (const auto& [n, v] : vars)
        if (n == name) return v;
    auto v = FlowManager::GetValue(name);
    vars.emplace_back(name, v);
    return v;
}

// Descends into a group where it stands, so variables are fetched in the order of the steps in the
// row, before any step is built.
void ObtainSetValues(Variables& vars, const std::vector<FlowRowItem>& items) {
    for (const FlowRowItem& item : items) {
        if (item.group) ObtainSetValues(vars, item.items);
        else if (item.step.builder == FlowBuilder::SetValue) Obtain(vars, item.step.args.at(0).text);
    }
}

eng::Json Params(const std::vector<FlowParam>& params) {
    eng::Json out = eng::Json::object();
    for (const FlowParam& p : params) {
        // A flag stays a JSON boolean and anything else goes in as text; of two parameters with
        // the same name the later one wins.
        if (p.isFlag) out[p.name] = p.flag;
        else out[p.name] = p.text;
    }
    return out;
}

std::shared_ptr<Node> Build(Flow& flow, const FlowStep& step, const FlowRow& row, Variables& vars) {
    using FE = FlowExtensions;
    // Arguments are read by position without a bounds check, so the row must already hold the ones
    // its builder needs.
    const std::vector<FlowArg>& a = step.args;
    switch (step.builder) {
    case FlowBuilder::ShowDialog: return FE::ShowDialog(flow, a[0].text);
    case FlowBuilder::SetValue: {
        std::shared_ptr<Variable> v = Obtain(vars, a[0].text);
        // A negative index is only reported; the step is still built.
        if (v->index < 0)
            eng::log::error(Where(row) + ": SetValue of variable \"" + v->name +
                            "\", which the variable configuration does not name: it reports index -1");
        return FE::SetValue(flow, *v, a[1].number);
    }
    case FlowBuilder::MissionNext: return FE::MissionNext(flow, a[0].text);
    case FlowBuilder::WinBattle: return FE::WinBattle(flow, a[0].text);
    case FlowBuilder::ShowNPCEmotion:
        return FE::ShowNPCEmotion(flow, a[0].text, static_cast<Emotion>(a[1].number), a[2].real);
    case FlowBuilder::Teleport: return FE::Teleport(flow, a[0].text, a[1].text);
    case FlowBuilder::Break: return FE::Break(flow);
    case FlowBuilder::OccupyDomain: return FE::OccupyDomain(flow, a[0].number);
    case FlowBuilder::ShowDispatchDialog: return FE::ShowDispatchDialog(flow);
    case FlowBuilder::ShowDomainDialog: return FE::ShowDomainDialog(flow);
    case FlowBuilder::Reward: return FE::Reward(flow, a[0].text);
    case FlowBuilder::Switch: return FE::Switch(flow, static_cast<ToggleValue>(a[0].number));
    case FlowBuilder::ShowAlert: return FE::ShowAlert(flow, ResolveFlowText(a[0].label, row));
    case FlowBuilder::ShowOccupyAnim: return FE::ShowOccupyAnim(flow, a[0].text);
    case FlowBuilder::Select: {
        std::vector<OptionData> options;
        for (const FlowText& t : a[3].options) options.push_back(OptionData::Init("", ResolveFlowText(t, row), true));
        return FE::Select(flow, a[0].text, ResolveFlowText(a[1].label, row), ResolveFlowText(a[2].label, row), options);
    }
    case FlowBuilder::Submit: return FE::Submit(flow, ResolveFlowText(a[0].label, row), a[1].text);
    case FlowBuilder::UnlockFunction: return FE::UnlockFunction(flow, a[0].text);
    case FlowBuilder::Random: return FE::Random(flow, a[0].number);
    case FlowBuilder::Forward:
        return FE::Forward(flow, FlowForwardCommand(a[0].text), eng::rt::Any(Params(a[1].params)));
    case FlowBuilder::NameGuidance: return FE::NameGuidance(flow);
    case FlowBuilder::EnterBattle: return FE::EnterBattle(flow, a[0].text);
    case FlowBuilder::ShowDynastyUnlock: return FE::ShowDynastyUnlock(flow);
    }
    throw eng::ArgumentError(Where(row) + ": unknown builder");
}

void AppendItems(Flow& flow, const std::vector<FlowRowItem>& items, const FlowRow& row, Variables& vars) {
    for (const FlowRowItem& item : items) {
        if (item.group) {
            flow.GroupStart(ResolveFlowText(item.label, row));
            AppendItems(flow, item.items, row, vars);
            flow.GroupEnd();
        } else {
            flow.Append(Build(flow, item.step, row, vars));
        }
    }
}

}  // namespace

// The match is exact, and an unknown class throws while the flow is being built, not when the step
// is reached.
const char* FlowForwardCommand(const std::string& viewClass) {
    if (viewClass == "EndlessCaveSceneCtrl") return kEndlessCaveCommand;
    if (viewClass == "ShopView") return kShopCommand;
    throw eng::ArgumentError("no navigation command for view class \"" + viewClass + "\"");
}

std::shared_ptr<Flow> make_flow(const FlowRow& row) {
    auto flow = std::make_shared<Flow>();
    if (row.look.config) {
        if (ZRSqliteRowPtr config = LogicCache::GetMapItemOneConfig(row.key, row.look.sort)) {
            flow->id = (*config)["id"];
            flow->name = (*config)["mark"];
            flow->image = (*config)["path"];
        } else {
            // The unit keeps its flow, unnamed, instead of failing the map read.
            eng::log::error(Where(row) + ": no t_map_item_info row for key \"" + row.key + "\" and sort " +
                            row.look.sort);
            flow->id = row.key;
        }
    } else {
        flow->id = row.look.id;
        flow->name = ResolveFlowText(row.look.name, row);
        flow->image = row.look.image;
    }
    flow->trigger = row.trigger;
    flow->ui = row.ui;
    flow->terrian = row.terrain;
    flow->light = row.light;

    const FlowWhen& when = row.when;
    Variables vars;
    std::vector<std::shared_ptr<Variable>> tested;
    // Tested variables are fetched first, then the looked-up one, then those the steps set.
    // Testing "door" and "key", looking up "rank" and setting "door" fetches door, key and rank,
    // with "door" fetched once. `tested` keeps one entry for each listed name, even a repeated
    // one.
    for (const std::string& name : when.variables) tested.push_back(Obtain(vars, name));
    if (!when.lookedUp.empty()) Obtain(vars, when.lookedUp);
    ObtainSetValues(vars, row.steps);

    if (when.domain) {
        auto domain = std::make_shared<DomainCondition>();
        domain->state = static_cast<DomainState>(*when.domain);
        flow->AddCondition(domain);
    }
    if (when.toggle) {
        auto toggle = std::make_shared<ToggleCondition>();
        toggle->toggle = *when.toggle;
        flow->AddCondition(toggle);
    }
    // Any other kind of test sets nothing here and leaves the flow with just the domain and toggle
    // conditions added above. Always passes no variable test, only the row's `when`.
    if (when.test == FlowWhen::Test::Variables)
        flow->condition(FlowRowTest{std::make_shared<const FlowVariableTest>(when, std::move(tested)), &when});
    else if (when.test == FlowWhen::Test::Always)
        flow->condition(FlowRowTest{nullptr, &when});

    AppendItems(*flow, row.steps, row, vars);
    // AppendItems closes each group it opens, so another level here means the steps left the
    // nesting unbalanced, and the flow is refused instead of returned.
    if (flow->level != 0) throw eng::InvalidOperationError(Where(row) + ": ends at level " + std::to_string(flow->level));
    return flow;
}

/*
 * Decides which branch a flow takes next, and in one case changes a unit's toggle. While a flow is
 * kept up, UpdateGroup matches the markers behind a step to its possible results; while it runs,
 * OnStart leads to the number in `code` that those markers' checks stand for. The random step has
 * its result at once, whereas the choice and the condition stay running until a callback passes
 * the `run_` token check and sets `status`. The toggle step does not wait either: it leaves an
 * entry in the runner's batch, and the static Callback applies the answer later.
 */
#include "flow/steps/ChoiceNodes.h"

#include "engine/error.h"
#include "engine/log.h"
#include "engine/random.h"
#include "flow/ConditionModule.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/FlowConditions.h"
#include "flow/core/FlowManager.h"
#include "flow/MultiOptionsDialog.h"
#include "flow/steps/BattleNode.h"
#include "flow/steps/BranchMarkers.h"
#include "flow/core/commands.h"
#include "flow/core/keys.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "sdk/TAListenFunc.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/TilemapModule.h"

std::string SelectNode::Command = flow_keys::kSelect;
std::string RandomNode::Command = flow_keys::kRandom;
std::string JudgeNode::Command = flow_keys::kJudge;
std::string SwitchNode::Command = flow_keys::kSwitch;

void SelectNode::RegisterMembers(eng::rt::ClassBuilder<SelectNode>& c) { c.static_field("Command", &SelectNode::Command); }
void RandomNode::RegisterMembers(eng::rt::ClassBuilder<RandomNode>& c) { c.static_field("Command", &RandomNode::Command); }
void JudgeNode::RegisterMembers(eng::rt::ClassBuilder<JudgeNode>& c) { c.static_field("Command", &JudgeNode::Command); }
void SwitchNode::RegisterMembers(eng::rt::ClassBuilder<SwitchNode>& c) { c.static_field("Command", &SwitchNode::Command); }

void RegisterDecidingStepClasses() {
    eng::rt::register_class<SelectNode>();
    eng::rt::register_class<JudgeNode>();
    eng::rt::register_class<RandomNode>();
    eng::rt::register_class<SwitchNode>();
    eng::rt::register_class<BattleNode>();
}

namespace {
std::string Text(const std::string& value) { return TilemapModule::LanguageText(value); }
}  // namespace

// ---------------------------------------------------------------- choice

void SelectNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    head = LogicUtils::TryGetString(reader, "head", "");
    name = LogicUtils::TryGetString(reader, "name", "");
    desc = LogicUtils::TryGetString(reader, "desc", "");
    // The other fields fall back to an empty text, but a missing list is an error. An empty array
    // is accepted and dealt with in OnStart.
    if (!reader.is_object() || !reader.contains("options") || !reader["options"].is_array())
        throw eng::FormatError("选择 without \"options\"");
    options.clear();
    for (const eng::Json& o : reader["options"]) options.push_back(OptionData::Read(o));
}

eng::Json SelectNode::Write() const {
    eng::Json j = WriteBase();
    j["head"] = head;
    j["name"] = name;
    j["desc"] = desc;
    // Starts as an array so that a step without options still writes the list Read insists on.
    eng::Json list = eng::Json::array();
    for (const auto& o : options) list.push_back(o.Write());
    j["options"] = std::move(list);
    return j;
}

void SelectNode::UpdateGroup(Flow& flow) {
    if (!collected_) {
        group = branch_markers::Following(flow, branch_markers::IndexOf(flow, this), level);
        collected_ = true;
    }
    // Markers belong to options by position. With three options and two markers found, the two get
    // the current option texts and a third is made with check 2; with one option left, the last
    // two go.
    branch_markers::Maintain(
        flow, this, group, static_cast<int>(options.size()),
        [this](int i) { return Text(options[static_cast<size_t>(i)].option); }, true);
}

void SelectNode::OnStart(IStepRunner* item) {
    const std::string nameText = Text(name);
    const std::string descText = Text(desc);
    bool activeBlank = false;
    if (options.empty()) {
        // Nothing to choose: without the blank click the dialog could never be left.
        eng::log::error("选择 without options: a blank click leaves it");
        activeBlank = true;
    }
    run_.Renew();
    Flow* flow = item ? item->flow() : nullptr;
    // The token is tested before any member is touched, since the step may be gone when the dialog
    // answers. A second answer stops at the status test, so it is neither stored nor uploaded.
    auto chosen = [this, token = run_.Token(), flow, nameText, descText](int i) {
        if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
        code = i;
        // An index outside the options still succeeds with that `code`; it just leaves the flow's
        // label as it was.
        if (flow && i >= 0 && i < static_cast<int>(options.size())) flow->group = Text(options[static_cast<size_t>(i)].option);
        status = EStatus::SUCCESS;
        TAListenFunc::UploadNPCChoose(nameText, descText, i);
    };
    MultiOptionsDialog::ShowDialog(head, nameText, descText, ZRCallBackInt(chosen), activeBlank, options);
}

// ---------------------------------------------------------------- random

void RandomNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    count = LogicUtils::TryGetInt(reader, "count", 0);
}

eng::Json RandomNode::Write() const {
    eng::Json j = WriteBase();
    j["count"] = count;
    return j;
}

void RandomNode::UpdateGroup(Flow& flow) {
    if (!collected_) {
        group = branch_markers::Following(flow, branch_markers::IndexOf(flow, this), level);
        collected_ = true;
    }
    // The clamp matters: with -1 and an empty list, Maintain's removal loop would still see 0 > -1
    // and pop from nothing. A count of 3 makes markers with checks 0 to 2; markers already there
    // keep their labels.
    branch_markers::Maintain(
        flow, this, group, std::max(count, 0), [](int i) { return "case " + std::to_string(i); }, false);
}

void RandomNode::OnStart(IStepRunner* item) {
    const int r = count > 0 ? eng::Random::range_int(0, count) : 0;
    // Same wording as the marker labels made in UpdateGroup; the two have to change together.
    if (Flow* flow = item ? item->flow() : nullptr) flow->group = "case " + std::to_string(r);
    code = r;
}

// ---------------------------------------------------------------- judgement

JudgeNode::JudgeNode() : group0(branch_markers::Make("是", 0, 0)), group1(branch_markers::Make("否", 1, 0)) {}

std::string JudgeNode::log() const {
    std::string desc;
    if (auto conditions = Modules::ConditionModule())
        if (auto row = conditions->Row(id)) desc = row->desc;
    return "逻辑判断:" + desc;
}

void JudgeNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    id = LogicUtils::TryGetString(reader, "id", "");
}

eng::Json JudgeNode::Write() const {
    eng::Json j = WriteBase();
    j["id"] = id;
    return j;
}

void JudgeNode::UpdateGroup(Flow& flow) {
    // The constructor makes both markers at level 0, before the step's own level is known.
    group0->level = level;
    group1->level = level;
    const int s = branch_markers::IndexOf(flow, this);
    if (s < 0) {
        flow.RemoveGroup(group0);
        flow.RemoveGroup(group1);
        return;
    }
    flow.AddGroup(group0, s);
    flow.AddGroup(group1, s);
}

void JudgeNode::OnStart(IStepRunner*) {
    run_.Renew();
    Modules::ConditionModule()->CheckById(
        [this, token = run_.Token()](bool holds) {
            if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
            // Reversed against the usual bool: a condition that holds gives 0, the check of
            // group0, and one that does not gives 1, the check of group1.
            code = holds ? 0 : 1;
            status = EStatus::SUCCESS;
        },
        id);
}

// ---------------------------------------------------------------- switch

std::string SwitchNode::log() const { return "修改独立开关为:" + flow_compare::ToggleName(toggle); }

void SwitchNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    toggle = static_cast<ToggleValue>(LogicUtils::TryGetInt(reader, "toggle", 0));
}

eng::Json SwitchNode::Write() const {
    eng::Json j = WriteBase();
    j["toggle"] = static_cast<int32_t>(toggle);
    return j;
}

void SwitchNode::OnStart(IStepRunner* item) {
    status = EStatus::SUCCESS;
    auto* runner = dynamic_cast<FlowBaseItem*>(item);
    if (!runner) return;
    const char* part = flow_commands::adv_flow_completed::kSwitch;
    if (runner->reqDic.contains(part)) eng::log::warning("修改独立开关: a second switch in this run replaces the first");
    const std::optional<std::string> mapId = TilemapDialog::Current_Map_ID();
    FlowBaseItem* current = FlowManager::current();
    TileUnitItem* unit = current ? current->unit() : nullptr;
    eng::Json entry = eng::Json::object();
    // No open map is written as null, no unit as an empty id. The unit is that of the manager's
    // current flow, not one looked up through `runner`.
    entry["mapId"] = mapId ? eng::Json(*mapId) : eng::Json();
    entry["id"] = unit ? unit->uid() : std::string();
    entry["value"] = static_cast<int32_t>(toggle);
    // Callback is static and the lambda captures nothing, so the answer can arrive after this step
    // is gone.
    runner->SetPart(part, std::move(entry), [](const eng::Json& obj, std::function<void()> done) { Callback(obj, done); });
}

void SwitchNode::Callback(const eng::Json& obj, const std::function<void()>& cb) {
    // A bad answer must still release the runner's flag.
    try {
        const std::string id = LogicUtils::TryGetString(obj, "id", "");
        const int value = LogicUtils::TryGetInt(obj, "value", 0);
        // The unit id and the value come from the answer, not from the step.
        if (auto module = Modules::TilemapModule()) module->SetToggle(id, static_cast<ToggleValue>(value));
    } catch (const eng::Exception& e) {
        eng::log::error("修改独立开关: " + e.full_text());
    }
    if (cb) cb();
}

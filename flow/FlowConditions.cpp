/*
 * Decides whether a flow condition holds, and turns conditions into stored JSON and log text. Each
 * Check fetches the current value from its module or from the flow manager when called and keeps
 * no copy, so the answer can change between calls. The variable and level conditions share the
 * comparison and its wording in flow_compare. Read and Write call the base first and then handle
 * the same keys, so a field added to one belongs in the other as well.
 */
#include "flow/FlowConditions.h"

#include "flow/ConditionModule.h"
#include "flow/core/FlowManager.h"
#include "flow/core/keys.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/PlayerModule.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TilemapModule.h"

// key() returns these strings. They are filled during static initialisation, so a static
// initialiser in another source file must not rely on them being ready.
std::string GlobalVarsCondition::Command = flow_keys::kGlobalVarsCondition;
std::string LevelCondition::Command = flow_keys::kLevelCondition;
std::string ToggleCondition::Command = flow_keys::kToggleCondition;
std::string DomainCondition::Command = flow_keys::kDomainCondition;
std::string OtherCondition::Command = flow_keys::kOtherCondition;

// Only the static Command is exposed here; the instance fields travel through Read and Write.
void GlobalVarsCondition::RegisterMembers(eng::rt::ClassBuilder<GlobalVarsCondition>& c) {
    c.static_field("Command", &GlobalVarsCondition::Command);
}
void LevelCondition::RegisterMembers(eng::rt::ClassBuilder<LevelCondition>& c) {
    c.static_field("Command", &LevelCondition::Command);
}
void ToggleCondition::RegisterMembers(eng::rt::ClassBuilder<ToggleCondition>& c) {
    c.static_field("Command", &ToggleCondition::Command);
}
void DomainCondition::RegisterMembers(eng::rt::ClassBuilder<DomainCondition>& c) {
    c.static_field("Command", &DomainCondition::Command);
}
void OtherCondition::RegisterMembers(eng::rt::ClassBuilder<OtherCondition>& c) {
    c.static_field("Command", &OtherCondition::Command);
}

void RegisterFlowConditionClasses() {
    // The editor's kind picker lists the kinds in this order.
    eng::rt::register_class<CustomCondition>();
    eng::rt::register_class<DomainCondition>();
    eng::rt::register_class<GlobalVarsCondition>();
    eng::rt::register_class<LevelCondition>();
    eng::rt::register_class<OtherCondition>();
    eng::rt::register_class<ToggleCondition>();
}

namespace flow_compare {
// The current value stands on the left: with value 5, a current 3 passes operation 0 and fails 1
// and 2, while a current 5 passes all three.
bool Passes(int operation, int current, int value) {
    switch (operation) {
        case 0: return current <= value;
        case 1: return current == value;
        case 2: return current >= value;
        default: return false;
    }
}
// The cases must stay in step with Passes, or the log would describe a different test from the one
// made.
std::string Word(int operation) {
    switch (operation) {
        case 0: return "小于等于";
        case 1: return "等于";
        case 2: return "大于等于";
        default: return "";
    }
}
// 0 gives "A" and 3 gives "D", while 4 gives "4" and -1 gives "-1".
std::string ToggleName(ToggleValue toggle) {
    const int v = static_cast<int>(toggle);
    return v >= 0 && v <= 3 ? std::string(1, static_cast<char>('A' + v)) : std::to_string(v);
}
}  // namespace flow_compare

namespace {
std::string Decimal(int v) { return std::to_string(v); }
}  // namespace

// ---------------------------------------------------------------- variable

std::string GlobalVarsCondition::log() const {
    return "全局变量[" + name + "]" + flow_compare::Word(operation) + Decimal(value);
}

// The variable is found by index alone, so changing the name does not change the result.
bool GlobalVarsCondition::Check(const TileUnit*) {
    return flow_compare::Passes(operation, FlowManager::GetValue(index)->value, value);
}

void GlobalVarsCondition::Read(const eng::Json& reader) {
    Condition::Read(reader);
    index = LogicUtils::TryGetInt(reader, "index", 0);
    name = LogicUtils::TryGetString(reader, "name", "");
    value = LogicUtils::TryGetInt(reader, "value", 0);
    // A missing operation is read as 0, "<=", whereas a condition made in code starts at 2, ">=".
    operation = LogicUtils::TryGetInt(reader, "operation", 0);
}

eng::Json GlobalVarsCondition::Write() const {
    eng::Json j = Condition::Write();
    j["index"] = index;
    j["name"] = name;
    j["value"] = value;
    j["operation"] = operation;
    return j;
}

// ---------------------------------------------------------------- level

std::string LevelCondition::log() const { return "玩家等级" + flow_compare::Word(operation) + Decimal(value); }

bool LevelCondition::Check(const TileUnit*) {
    auto player = Modules::PlayerModule();
    // Until player data exists the level counts as 0, so "<= 10" passes and ">= 1" fails.
    const int level = player && player->data ? player->data->player_level : 0;
    return flow_compare::Passes(operation, level, value);
}

// With both keys missing this becomes "<= 0", which a player of level 1 does not pass.
void LevelCondition::Read(const eng::Json& reader) {
    Condition::Read(reader);
    operation = LogicUtils::TryGetInt(reader, "operation", 0);
    value = LogicUtils::TryGetInt(reader, "value", 0);
}

eng::Json LevelCondition::Write() const {
    eng::Json j = Condition::Write();
    j["operation"] = operation;
    j["value"] = value;
    return j;
}

// ---------------------------------------------------------------- toggle

std::string ToggleCondition::log() const { return "独立开关：" + flow_compare::ToggleName(toggle); }

bool ToggleCondition::Check(const TileUnit* unit) {
    auto module = Modules::TilemapModule();
    // Without a unit there is no uid to look the switch up by, so the check fails even when it
    // asks for A.
    if (!module || !unit) return false;
    return module->GetToggle(unit->uid)->value == toggle;
}

void ToggleCondition::Read(const eng::Json& reader) {
    Condition::Read(reader);
    // The stored number is cast as it is; one outside 0 to 3 shows up in the log as a number.
    toggle = static_cast<ToggleValue>(LogicUtils::TryGetInt(reader, "toggle", 0));
}

eng::Json ToggleCondition::Write() const {
    eng::Json j = Condition::Write();
    // Written as a number, the form that Read expects back.
    j["toggle"] = static_cast<int32_t>(toggle);
    return j;
}

// ---------------------------------------------------------------- domain

bool DomainCondition::Check(const TileUnit* unit) {
    auto domains = Modules::DomainModule();
    std::shared_ptr<DomainData> domain;
    // Contains fills in the domain used below. The tests run left to right, so uid is read only
    // from a unit that exists. A missing module or unit counts as Ruins, like a unit that is no
    // domain.
    if (!domains || !unit || !domains->Contains(unit->uid, &domain)) return state == DomainState::Ruins;
    // An existing domain is either Idle or Work by its hero list, so a condition asking for Ruins
    // fails here.
    return state == (domain->heroes.empty() ? DomainState::Idle : DomainState::Work);
}

// ---------------------------------------------------------------- rule

std::string OtherCondition::log() const {
    auto conditions = Modules::ConditionModule();
    // The description is looked up at each call, as only the id is kept in the condition.
    auto row = conditions ? conditions->Row(id) : nullptr;
    return row ? row->desc : std::string();
}

bool OtherCondition::Check(const TileUnit*) {
    auto conditions = Modules::ConditionModule();
    if (!conditions) return false;
    // Shared with the callback: a later answer writes into it harmlessly.
    auto answer = std::make_shared<bool>(false);
    conditions->CheckById([answer](bool ok) { *answer = ok; }, id);
    // Read straight after the call: if the callback has not run by now, the result is false.
    return *answer;
}

// Only the id is stored with the flow; what the rule tests comes from the condition module.
void OtherCondition::Read(const eng::Json& reader) {
    Condition::Read(reader);
    id = LogicUtils::TryGetString(reader, "id", "");
}

eng::Json OtherCondition::Write() const {
    eng::Json j = Condition::Write();
    j["id"] = id;
    return j;
}

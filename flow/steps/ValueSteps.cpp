/*
 * Four flow steps that change something beyond themselves: a flow variable, a mission's progress
 * or an unlocked function. Each loads its fields with Read, saves them with Write under the same
 * names and acts in OnStart. Setting a variable hands a part to the runner and succeeds at once,
 * and the answer comes back through CallBack. The others stay running until a callback, or an
 * early exit in OnStart, sets `status`. They renew `run_` before taking a token, and their
 * callbacks check that token before touching a member, so a late answer cannot end a newer run.
 */
#include "flow/steps/ValueSteps.h"

#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "flow/FlowHooks.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "flow/core/keys.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "sdk/TAListenFunc.h"
#include "tilemap/MissionModule.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/overlays/MapItemUIs.h"
#include "ui/alerts/AlertManager.h"

std::string ChangeValueNode::Command = flow_keys::kChangeValue;
std::string ExpandChangeValueNode::Command = flow_keys::kExpandChangeValue;
std::string MissionProgressNode::Command = flow_keys::kMissionProgress;
std::string UnlockFunctionNode::Command = flow_keys::kUnlockFunction;

void ChangeValueNode::RegisterMembers(eng::rt::ClassBuilder<ChangeValueNode>& c) {
    c.static_field("Command", &ChangeValueNode::Command);
}
void ExpandChangeValueNode::RegisterMembers(eng::rt::ClassBuilder<ExpandChangeValueNode>& c) {
    c.static_field("Command", &ExpandChangeValueNode::Command);
}
void MissionProgressNode::RegisterMembers(eng::rt::ClassBuilder<MissionProgressNode>& c) {
    c.static_field("Command", &MissionProgressNode::Command);
}
void UnlockFunctionNode::RegisterMembers(eng::rt::ClassBuilder<UnlockFunctionNode>& c) {
    c.static_field("Command", &UnlockFunctionNode::Command);
}

void RegisterValueStepClasses() {
    eng::rt::register_class<ChangeValueNode>();
    eng::rt::register_class<ExpandChangeValueNode>();
    eng::rt::register_class<MissionProgressNode>();
    eng::rt::register_class<UnlockFunctionNode>();
}

namespace {

// The configured name of variable `index`; empty without one.
std::string VariableName(int index) {
    // Module and configuration are checked separately, so log() also works before either exists:
    // the name is then blank, as in "修改全局变量[]为:5".
    auto module = Modules::TilemapModule();
    if (!module || !module->values_config()) return {};
    auto value = module->values_config()->GetValue(index);
    return value ? value->name : std::string();
}

}  // namespace

// ---------------------------------------------------------------- set a variable

std::string ChangeValueNode::log() const {
    return "修改全局变量[" + VariableName(index) + "]为:" + std::to_string(value);
}

void ChangeValueNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    index = LogicUtils::TryGetInt(reader, "index", 0);
    value = LogicUtils::TryGetInt(reader, "value", 0);
}

eng::Json ChangeValueNode::Write() const {
    eng::Json j = WriteBase();
    j["index"] = index;
    j["value"] = value;
    return j;
}

void ChangeValueNode::OnStart(IStepRunner* item) {
    // Success is set before anything is sent, so the flow is not held up by the answer. A runner
    // that is not a FlowBaseItem is given no part.
    status = EStatus::SUCCESS;
    auto* runner = dynamic_cast<FlowBaseItem*>(item);
    if (!runner) return;
    // The name carries the runner's current position, so steps at different positions do not share
    // a part: at position 3 it is "changeValue3". `life_` is not renewed here, so its token tells
    // whether the step still exists, not which run asked.
    const std::string part = "changeValue" + std::to_string(item->current());
    // The answer may come after the step is gone (a retry); the runner's flag
    // is released all the same.
    runner->SetPart(part, {{"index", index}, {"value", value}},
                    [this, alive = life_.Token()](const eng::Json& rst, std::function<void()> done) {
                        if (StepRun::Current(alive)) CallBack(rst, done);
                        else if (done) done();
                    });
}

// Stores the number in the answer, not the step's own `value`. `cb` runs after a stored value, a
// logged eng::Exception and a missing "value" alike, so an early return added here would have to
// call it too.
void ChangeValueNode::CallBack(const eng::Json& rst, const std::function<void()>& cb) {
    if (rst.is_object() && rst.contains("value")) {
        try {
            FlowManager::GetValue(index)->Set(LogicUtils::TryGetInt(rst, "value", 0));
        } catch (const eng::Exception& e) {
            eng::log::error("变量操作: " + e.full_text());
        }
    } else {
        // Setting 0 would overwrite a story variable with a value nobody chose.
        eng::log::error("变量操作: the answer has no \"value\"; variable " + std::to_string(index) + " is left as it is");
    }
    if (cb) cb();
}

// ---------------------------------------------------------------- operate on a variable

int32_t ExpandChangeValueNode::Apply(int symbol, int32_t v, int32_t operand) {
    // Unsigned arithmetic makes overflow wrap, where signed overflow would be undefined:
    // 2147483647 + 1 gives -2147483648. Case 2 ignores the operand and turns 5 into -6; case 3
    // turns 5 with operand 3 into 6.
    const auto u = static_cast<uint32_t>(v);
    const auto o = static_cast<uint32_t>(operand);
    switch (symbol) {
        case 0: return static_cast<int32_t>(u + o);
        case 1: return static_cast<int32_t>(u - o);
        case 2: return static_cast<int32_t>(~u);
        case 3: return static_cast<int32_t>(u ^ o);
        default: return v;
    }
}

// The cases must stay in step with Apply, or the log names another operation than the one that
// runs.
std::string ExpandChangeValueNode::SymbolLabel(int symbol) {
    switch (symbol) {
        case 0: return "加(+)";
        case 1: return "减(-)";
        case 2: return "取反(~)";
        case 3: return "异或(^)";
        default: return "未知(" + std::to_string(symbol) + ")";
    }
}

std::string ExpandChangeValueNode::log() const {
    return "对象[" + VariableName(index) + "],符:" + SymbolLabel(symbol) + ",值:" + std::to_string(OperationValue);
}

void ExpandChangeValueNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    index = LogicUtils::TryGetInt(reader, "index", 0);
    symbol = LogicUtils::TryGetInt(reader, "symbol", 0);
    OperationValue = LogicUtils::TryGetInt(reader, "OperationValue", 0);
}

eng::Json ExpandChangeValueNode::Write() const {
    eng::Json j = WriteBase();
    j["index"] = index;
    j["symbol"] = symbol;
    j["OperationValue"] = OperationValue;
    return j;
}

void ExpandChangeValueNode::OnStart(IStepRunner*) {
    namespace change = flow_commands::flow_change_variable_node;
    run_.Renew();
    variable = FlowManager::GetValue(index);
    // Only the request carries the new value; the variable is not touched until the answer comes.
    // With a variable at 5, symbol 1 and operand 7, the server is sent -2.
    const int32_t next = Apply(symbol, variable->value, OperationValue);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error("变量操作(扩展): no server connection");
        status = EStatus::FAIL;
        return;
    }
    const auto token = run_.Token();
    rpc->RpcWait(
        change::kCommand, {{change::kIndex, index}, {change::kValue, next}},
        ZRCallBackobject([this, token](const eng::Json& answer) {
            // The token is tested first because the step may be gone, and `status` must not be
            // read then. The status test keeps an answer from changing a step that has already
            // ended.
            if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
            // The server's value wins over the one worked out here.
            variable->Set(LogicUtils::TryGetInt(answer, change::kValue, 0));
            status = EStatus::SUCCESS;
        }),
        ZRCallBackString([this, token](const std::string& error) {
            eng::log::error(error);
            if (StepRun::Current(token) && status == EStatus::RUNNING) status = EStatus::FAIL;
        }));
}

// ---------------------------------------------------------------- mission progress

MissionProgressNode::MissionProgressNode() : uuid(ZRUtils::UUID()) {}

std::string MissionProgressNode::log() const {
    return "任务进度：id:" + id + " progress:" + std::to_string(progress);
}

int MissionProgressNode::discovery_type() const {
    // Zero progress gives 0 whatever the id. Otherwise "main" is looked for anywhere in the id: at
    // progress 2, "main_3" gives 1 and "side_3" gives 2.
    if (progress == 0) return 0;
    return id.find("main") != std::string::npos ? 1 : 2;
}

void MissionProgressNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    // The uuid made in the constructor is the fallback, so a step saved without one still has its
    // own, and Write stores it from then on.
    uuid = LogicUtils::TryGetString(reader, "uuid", uuid);
    id = LogicUtils::TryGetString(reader, "id", "");
    progress = LogicUtils::TryGetInt(reader, "progress", 0);
}

eng::Json MissionProgressNode::Write() const {
    eng::Json j = WriteBase();
    j["uuid"] = uuid;
    j["id"] = id;
    j["progress"] = progress;
    return j;
}

void MissionProgressNode::OnStart(IStepRunner*) {
    namespace mission = flow_commands::flow_mission_node;
    run_.Renew();
    TAListenFunc::UploadPassMission(id, progress);
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error("任务进度: no server connection");
        status = EStatus::FAIL;
        return;
    }
    const auto token = run_.Token();
    rpc->RpcWait(
        mission::kCommand, {{mission::kKey, id}, {mission::kProgress, progress}},
        ZRCallBackobject([this, token](const eng::Json& answer) {
            if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
            // Without the mission module the answer is dropped, and the step still succeeds.
            if (auto missions = Modules::MissionModule()) missions->UpdateMission(answer);
            status = EStatus::SUCCESS;
        }),
        ZRCallBackString([this, token](const std::string& error) {
            // The toast comes before the token check, so the player sees the error even when the
            // step that asked is gone.
            AlertManager::ShowMini(error, 1.7f);
            if (StepRun::Current(token) && status == EStatus::RUNNING) status = EStatus::FAIL;
        }));
}

// ---------------------------------------------------------------- unlock

void UnlockFunctionNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    functionId = LogicUtils::TryGetString(reader, "functionId", "");
}

eng::Json UnlockFunctionNode::Write() const {
    eng::Json j = WriteBase();
    j["functionId"] = functionId;
    return j;
}

void UnlockFunctionNode::Show(IStepRunner* item) {
    auto* runner = dynamic_cast<FlowBaseItem*>(item);
    TileUnitItem* unit = runner ? runner->unit() : nullptr;
    if (!unit) return;
    // The id is bound as a value, never spliced into the query.
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne("t_function_unlock_config", "id", functionId);
    if (!row) return;
    unit->ShowUI<MapItemUI_UnlockTips>(MapItemUI_UnlockTips::kPath, eng::rt::Args{(*row)["function_title"]});
}

// The flag is ignored: the step ends as a success whichever value is reported.
void UnlockFunctionNode::UnlockEnd(bool) { status = EStatus::SUCCESS; }

void UnlockFunctionNode::OnStart(IStepRunner*) {
    run_.Renew();
    const auto token = run_.Token();
    // The asynchronous ways out go through `end`, which acts once per run: the first call sets
    // SUCCESS, and a later one finds the step no longer running. It holds the token by value
    // because the callbacks that copy it can outlive this method.
    auto end = [this, token](bool flag) {
        if (StepRun::Current(token) && status == EStatus::RUNNING) UnlockEnd(flag);
    };
    if (functionId != kMiracleBuildings) {
        FlowHooks::UnlockFunctionByTask(functionId, [end] { end(true); });
        return;
    }
    // Without a configuration row the step ends here, and neither the refresh nor the dialog is
    // asked for.
    if (!FlowHooks::HasFunctionUnlockConfig(kMiracleBuildings)) {
        UnlockEnd(true);
        return;
    }
    // The refresh answers in every case: refreshed or not needed opens the
    // dialog, an error ends the step, so it never waits on a reply that
    // does not come; without the module the step ends at once.
    const bool asked = FlowHooks::UpdateMiracleBuilding([end](bool refreshed) {
        if (!refreshed) {
            end(true);
            return;
        }
        FlowHooks::ShowFunctionUnlockDialog(kMiracleBuildings, end);
    });
    if (!asked) UnlockEnd(true);
}

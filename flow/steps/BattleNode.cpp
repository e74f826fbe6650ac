/*
 * Carries a flow through one battle by turning outside events into the step's `status`, which
 * OnUpdate merely returns. OnStart subscribes to the battle module, looks up the battle and opens
 * the dialog, after a mode choice if there are several; from then on callbacks decide. They
 * compare a token of `run_` first, so an answer to an earlier run changes nothing. UpdateGroup is
 * separate from running: it keeps the win and fail markers in the flow in line with `enableFail`.
 */
#include "flow/steps/BattleNode.h"

#include "battle/BaseBattleDialog.h"
#include "engine/log.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowManager.h"
#include "flow/steps/BranchMarkers.h"
#include "flow/core/keys.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "tilemap/TileUnitItem.h"

std::string BattleNode::Command = flow_keys::kBattle;

void BattleNode::RegisterMembers(eng::rt::ClassBuilder<BattleNode>& c) { c.static_field("Command", &BattleNode::Command); }

// The handler holds a bare `this`, so it has to leave the event even when the step dies without
// OnEnd.
BattleNode::~BattleNode() { Unsubscribe(); }

void BattleNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    battleId = LogicUtils::TryGetString(reader, "battleId", "");
    enableFail = LogicUtils::TryGetBool(reader, "enableFail", true);
}

eng::Json BattleNode::Write() const {
    eng::Json j = WriteBase();
    j["battleId"] = battleId;
    j["enableFail"] = enableFail;
    return j;
}

// Markers found behind the step are taken by position, not by label: the first is the win, the
// second the fail, and a third stays in the flow untracked. The search runs once; later calls keep
// the same objects.
void BattleNode::UpdateGroup(Flow& flow) {
    const int s = branch_markers::IndexOf(flow, this);
    if (!collected_) {
        group = branch_markers::Following(flow, s, level);
        collected_ = true;
        if (group.size() > 2) group.resize(2);
        // The checks mirror `code` in OnBattleExit: 1 for a win, 0 for a loss.
        win = group.size() > 0 ? group[0] : branch_markers::Make("战斗胜利", 1, level);
        fail = group.size() > 1 ? group[1] : branch_markers::Make("战斗失败", 0, level);
        group = {win, fail};
    }
    if (s < 0) {
        flow.RemoveGroup(win);
        flow.RemoveGroup(fail);
        return;
    }
    if (!branch_markers::InFlow(flow, win)) flow.AddGroup(win, s);
    const bool failIn = branch_markers::InFlow(flow, fail);
    if (enableFail && !failIn) flow.AddGroup(fail, s);
    // Only the flow lets go of the marker; `fail` still holds it, so turning enableFail on again
    // puts the same object back.
    if (!enableFail && failIn) flow.RemoveGroup(fail);
}

BattleModule::BattleExitEvent::Handler BattleNode::Handler() {
    using H = BattleModule::BattleExitEvent::Handler;
    // Equal for every run of this step, so OnEnd removes what OnStart added.
    return H::with_identity(
        this, H::method_key(&BattleNode::OnBattleExit),
        [this, token = run_.Token()](std::string id, bool won) {
            if (StepRun::Current(token)) OnBattleExit(std::move(id), won);
        },
        "BattleNode.OnBattleExit");
}

void BattleNode::OnStart(IStepRunner* runner) {
    item = runner;
    run_.Renew();
    auto module = Modules::BattleModule();
    Unsubscribe();
    module->onBattleExit += Handler();
    subscribed_ = module;

    auto info = module->GetInfo(battleId);
    if (!info) {
        eng::log::error("战斗: no t_adv_battle_info row for battle " + battleId);
        status = EStatus::FAIL;
        return;
    }
    const std::vector<std::string> modes = HotHelper::Split(info->battleMode, ';');
    if (modes.size() > 1) {
        LogicUtils::ShowSelectBattleMode(
            modes, info->name, info->battleTalkHead,
            ZRCallBackInt([this, token = run_.Token(), modes](int index) {
                if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
                // The index counts from 1: with two modes, 1 and 2 pick modes[0] and modes[1],
                // while 0 or 3 fails the step.
                if (index <= 0 || index > static_cast<int>(modes.size())) {
                    status = EStatus::FAIL;
                    return;
                }
                OpenDialog(modes[static_cast<size_t>(index - 1)]);
            }));
        return;
    }
    OpenDialog("");
}

// The tile of the unit whose flow runs this step: the battle stands there, and
// the adventure entry reports it. "" when the flow has no unit on the map.
std::string BattleNode::TileOfUnit() const {
    TileUnitItem* unit = nullptr;
    if (auto* runner = dynamic_cast<FlowBaseItem*>(item)) unit = runner->unit();
    if (!unit)
        if (FlowBaseItem* current = FlowManager::current()) unit = current->unit();
    const int tile = unit ? unit->location() : -1;
    return tile >= 0 ? std::to_string(tile) : std::string();
}

void BattleNode::OpenDialog(const std::string& mode) {
    auto dialog = BaseBattleDialog::Show(battleId, TileOfUnit(), mode);
    if (!dialog) return;
    dialog->behaviour = [this, token = run_.Token()](const std::string& what) {
        if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
        if (what == "Close") status = EStatus::FAIL;
    };
}

// The status check lets just the first exit count. `status` is set last, so whoever sees SUCCESS
// finds `code` and the label in place.
void BattleNode::OnBattleExit(std::string _battleId, bool _win) {
    if (status != EStatus::RUNNING) return;
    code = _win ? 1 : 0;
    if (Flow* flow = item ? item->flow() : nullptr) flow->group = _battleId + "_" + (_win ? "胜利" : "失败");
    status = EStatus::SUCCESS;
}

void BattleNode::OnEnd() {
    Unsubscribe();
    run_.Renew();
}

// Works on the instance that was subscribed to, not on the current module, and may be called
// again: after the reset there is nothing left to remove.
void BattleNode::Unsubscribe() {
    if (auto module = subscribed_.lock()) module->onBattleExit -= Handler();
    subscribed_.reset();
}

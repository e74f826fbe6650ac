/*
 * Makes the steps of flows that are written in code. Most builders only create a node and copy
 * their arguments into it, so the work is done later by the node's own class. The others wrap a
 * lambda through Code(); it runs when the step does and tells the flow how it ended through the
 * completion callback. Those lambdas look up modules, dialogs and the running flow's unit at that
 * moment, not when the step is built. Of the flow arguments, only the one given to WinBattle is
 * kept.
 */
#include "flow/FlowExtensions.h"

#include "battle/BaseBattleDialog.h"
#include "battle/BattleModule.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "flow/DialogNode.h"
#include "flow/FlowHooks.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "flow/steps/BattleNode.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/DomainSteps.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/RewardSteps.h"
#include "flow/steps/TeleportNode.h"
#include "flow/steps/ValueSteps.h"
#include "framework/HotBehaviour.h"
#include "framework/HotHelper.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "net/RpcClient.h"
#include "tilemap/MissionModule.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

using NodePtr = FlowExtensions::NodePtr;
using Callback = Flow::Callback;

// Lets the actions report without testing for an empty callback each time.
void Report(const Callback& onComplete, bool ok) {
    if (onComplete) onComplete(ok);
}

// Wraps an action as a step. The info carries the builder's name and its arguments as text beside
// the action; the node name stays empty unless the caller gives one.
NodePtr Code(CustomNode::Info info, Flow::Action action, const std::string& name = "") {
    auto node = std::make_shared<CustomNode>();
    node->action = std::move(action);
    node->name = name;
    node->info = std::move(info);
    return node;
}

// One node class serves several steps without arguments; the word alone tells them apart.
NodePtr Other(const char* word) {
    auto node = std::make_shared<OtherNode>();
    node->_operator = word;
    return node;
}

// Shared by Reward and OnPickupItemTrigger, whose nodes differ only in the type.
NodePtr MakeReward(const std::string& rewards, RewardType type) {
    auto node = std::make_shared<RewardNode>();
    node->rewards = rewards;
    node->type = type;
    return node;
}

// The domain of the running flow's unit; none when it is no domain of the player.
std::shared_ptr<DomainData> RunningDomain(TileUnitItem** unitOut = nullptr) {
    FlowBaseItem* running = FlowManager::current();
    TileUnitItem* unit = running ? running->unit() : nullptr;
    // Written before the domain is looked up, so the caller can get a unit even when the result is
    // null. A non-null result, in turn, guarantees a non-null unit.
    if (unitOut) *unitOut = unit;
    auto module = LoadedDomains();
    std::shared_ptr<DomainData> domain;
    if (!unit || !module || !module->Contains(unit->uid(), &domain)) return nullptr;
    return domain;
}

// Turns an exception from the module lookup into null, so callers have just one failure to test
// for.
std::shared_ptr<MissionModule> Missions() {
    try {
        return Modules::MissionModule();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// One run of a won-battle step: its exit handler is made once and added once.
struct BattleRun : std::enable_shared_from_this<BattleRun> {
    std::string battleId;
    // Not owned: the flow has to outlive the run, whose exit handler writes to its group.
    Flow* flow = nullptr;
    Callback onComplete;
    // True from the first "Enter" until the battle's exit has been handled.
    bool subscribed = false;
    BattleModule::BattleExitEvent::Handler exit;

    void OpenDialog(const std::string& mode) {
        auto dialog = BaseBattleDialog::Show(battleId, "", mode);
        if (!dialog) return;
        auto self = shared_from_this();
        // This strong pointer keeps the run alive after the step's action has returned. The exit
        // handler stored inside the run holds only a weak one, since a strong one there would make
        // the run own itself and never be freed.
        dialog->behaviour = [self](const std::string& what) {
            if (what == "Close") {
                // Closing the dialog ends the step as not won; "Enter" reports nothing yet and
                // leaves that to the battle's exit.
                Report(self->onComplete, false);
            } else if (what == "Enter") {
                auto module = Modules::BattleModule();
                // Repeated "Enter" must not end the step twice.
                if (!module || self->subscribed) return;
                self->subscribed = true;
                module->onBattleExit += self->exit;
            }
        };
    }
};

}  // namespace

NodePtr FlowExtensions::Teleport(Flow&, const std::string& mapId, const std::string& tileId) {
    auto node = std::make_shared<TeleportNode>();
    node->mapId = mapId;
    node->tileId = tileId;
    return node;
}

NodePtr FlowExtensions::ShowNPCEmotion(Flow&, const std::string& id, Emotion emotion, float duration) {
    auto node = std::make_shared<EmotionNode>();
    node->id = id;
    node->emotion = emotion;
    node->duration = duration;
    return node;
}

NodePtr FlowExtensions::ShowDialog(Flow&, const std::string& id) {
    auto node = std::make_shared<DialogNode>();
    node->id = id;
    // The rows are read while the flow is built, not when the step runs. A read or parse error is
    // logged and the node is still returned with its id, so one bad dialogue does not stop the
    // building of the flow.
    try {
        ZRSqliteRows rows = DialogNode::PoolRows(id);
        node->dialogs = AdvDialogData::ParseDialogLst(rows);
    } catch (const std::exception& e) {
        eng::log::error(std::string("t_dialogue_pool: ") + e.what());
    }
    return node;
}

NodePtr FlowExtensions::SetValue(Flow&, const Variable& variable, int value) {
    auto node = std::make_shared<ChangeValueNode>();
    // Only the variable's index goes into the step, not the variable itself.
    node->index = variable.index;
    node->value = value;
    return node;
}

NodePtr FlowExtensions::Switch(Flow&, ToggleValue toggle) {
    auto node = std::make_shared<SwitchNode>();
    node->toggle = toggle;
    return node;
}

NodePtr FlowExtensions::Break(Flow&) { return Other(OtherNode::BREAK); }

NodePtr FlowExtensions::EnterBattle(Flow&, const std::string& battleId) {
    auto node = std::make_shared<BattleNode>();
    node->battleId = battleId;
    return node;
}

// Another name for EnterBattle; for a step that depends on the outcome there is WinBattle.
NodePtr FlowExtensions::Battle(Flow& flow, const std::string& battleId) { return EnterBattle(flow, battleId); }

NodePtr FlowExtensions::WinBattle(Flow& flow, const std::string& battleId) {
    // The step first checks that the battle exists, then lets the player pick a mode if there are
    // several, opens the battle dialog and waits for the exit. A win reports true; a loss, a
    // closed dialog or a cancelled choice reports false.
    Flow* owner = &flow;
    // The id is captured by value, because the caller's string may be gone when the step runs.
    return Code({"WinBattle", {battleId}}, [battleId, owner](const Callback& onComplete) {
        auto module = Modules::BattleModule();
        // Looked up when the step runs; without a module or a table row there is nothing to open,
        // so the step fails at once.
        auto info = module ? module->GetInfo(battleId) : nullptr;
        if (!info) {
            eng::log::error("WinBattle: no t_adv_battle_info row for battle " + battleId);
            Report(onComplete, false);
            return;
        }
        auto run = std::make_shared<BattleRun>();
        run->battleId = battleId;
        run->flow = owner;
        run->onComplete = onComplete;
        std::weak_ptr<BattleRun> weak = run;
        // Runs at the battle's exit. If the run is already gone, it does nothing.
        run->exit = BattleModule::BattleExitEvent::Handler([weak](const std::string& id, bool won) {
            auto self = weak.lock();
            if (!self) return;
            self->subscribed = false;
            // The group is set before the report, because the flow may go on from inside that call
            // and read it. For battle "12" it becomes "12_" followed by client text 505 after a
            // win, or 506 after a loss.
            if (self->flow) self->flow->group = id + "_" + HotBehaviour::LANG(won ? kWonText : kLostText);
            Report(self->onComplete, won);
        });
        // A battleMode of "a;b" gives two modes and leads to the choice; a single mode opens the
        // dialog directly.
        const std::vector<std::string> modes = HotHelper::Split(info->battleMode, ';');
        if (modes.size() > 1) {
            // The callback holds the run strongly, as nothing else keeps it alive while the player
            // is choosing.
            LogicUtils::ShowSelectBattleMode(modes, info->name, info->battleTalkHead, ZRCallBackInt([run, modes](int index) {
                                                 // The choice counts from 1. With two modes, 1 and 2
                                                 // are valid and 2 picks modes[1]; 0, a negative
                                                 // number or 3 ends the step with false.
                                                 if (index <= 0 || index > static_cast<int>(modes.size())) {
                                                     Report(run->onComplete, false);
                                                     return;
                                                 }
                                                 run->OpenDialog(modes[static_cast<size_t>(index - 1)]);
                                             }));
            return;
        }
        // With no choice to make, the mode is passed as an empty text, not as the table's value.
        run->OpenDialog("");
    });
}

NodePtr FlowExtensions::Reward(Flow&, const std::string& rewards) { return MakeReward(rewards, RewardType::Normal); }

NodePtr FlowExtensions::OnPickupItemTrigger(Flow&, const std::string& rewards) {
    // Same node as Reward, marked as a pickup.
    return MakeReward(rewards, RewardType::Pickup);
}

NodePtr FlowExtensions::Random(Flow&, int count) {
    auto node = std::make_shared<RandomNode>();
    node->count = count;
    return node;
}

NodePtr FlowExtensions::Select(Flow&, const std::string& head, const std::string& name, const std::string& desc,
                               const std::vector<OptionData>& options) {
    auto node = std::make_shared<SelectNode>();
    node->head = head;
    node->name = name;
    node->desc = desc;
    // The options are copied, so the caller's list may change or go away afterwards.
    node->options = options;
    return node;
}

NodePtr FlowExtensions::Submit(Flow&, const std::string& title, const std::string& resources) {
    auto node = std::make_shared<SubmitNode>();
    node->title = title;
    node->resources = resources;
    return node;
}

NodePtr FlowExtensions::ShowOccupyAnim(Flow&, const std::string& mapId) {
    auto node = std::make_shared<MapOccupyNode>();
    node->mapId = mapId;
    return node;
}

NodePtr FlowExtensions::ShowDynastyUnlock(Flow&) { return Other(OtherNode::DynastyUnlock); }

NodePtr FlowExtensions::UnlockFunction(Flow&, const std::string& functionId) {
    auto node = std::make_shared<UnlockFunctionNode>();
    node->functionId = functionId;
    return node;
}

NodePtr FlowExtensions::ShowAlert(Flow&, const std::string& text) {
    auto node = std::make_shared<AlertNode>();
    node->text = text;
    return node;
}

NodePtr FlowExtensions::Forward(Flow&, const std::string& command, const eng::rt::Any& param) {
    // This text is only for the step's info: a JSON parameter is written out, any other kind gives
    // an empty text. The action forwards the parameter itself.
    const std::string shown = param.holds<eng::Json>() ? param.get<eng::Json>().dump() : "";
    return Code(
        {"Forward", {command, shown}}, [command, param](const Callback& onComplete) {
            UIRoot::Forward(command, param);
            // Reported as soon as the command has been forwarded; the step does not wait for what
            // the command sets off.
            Report(onComplete, true);
        },
        "forward");
}

NodePtr FlowExtensions::OccupyDomain(Flow&, int type) {
    auto node = std::make_shared<OccupyDomainNode>();
    node->type = type;
    return node;
}

NodePtr FlowExtensions::NameGuidance(Flow&) { return Other(OtherNode::NAME); }
NodePtr FlowExtensions::ShowDomainInfo(Flow&) { return Other(OtherNode::DOMAIN_INFO); }

NodePtr FlowExtensions::ShowDomainDialog(Flow&) {
    return Code({"ShowDomainDialog", {}}, [](const Callback& onComplete) {
        TileUnitItem* unit = nullptr;
        auto domain = RunningDomain(&unit);
        // Without a running flow, a unit or a domain of the player the step fails; past this test
        // both domain and unit can be used.
        if (!domain) {
            Report(onComplete, false);
            return;
        }
        // The unit's sprite, from the map camera's screen to the UI camera's world.
        eng::Vec3 anchor{};
        ZRTMCamera* camera = ZRTileMapEngine::camera();
        auto ctrl = UIRootCtrl::inst();
        ZRTMSpriteImpl* sprite = unit->tmSprite();
        // If any part of this chain is missing, the anchor stays at zero and the popup is still
        // shown.
        if (camera && camera->tmCamera() && ctrl && ctrl->defaultCamera && sprite) {
            // The map and the UI have different cameras, so their world positions do not match.
            // The screen point is the common ground: map world to screen, then screen to UI world,
            // with the depth left behind.
            const eng::Vec3 screen = camera->tmCamera()->world_to_screen_point(sprite->transform().position());
            anchor = ctrl->defaultCamera->screen_to_world_point({screen.x, screen.y});
        }
        if (auto popup = FlowHooks::Dialog("DomainPopupDialog")) {
            const eng::rt::Args args{domain->type, anchor};
            UIUtils::Show(popup, &args);
        }
        // The flow goes on while the popup is open; ShowDispatchDialog, by contrast, waits for its
        // dialog to hide.
        Report(onComplete, true);
    });
}

NodePtr FlowExtensions::ShowDispatchDialog(Flow&) {
    return Code({"ShowDispatchDialog", {}}, [](const Callback& onComplete) {
        auto domain = RunningDomain();
        // A missing domain also gives a null dialog, so the one test below covers both, and domain
        // can be used after it.
        auto dialog = domain ? FlowHooks::Dialog("DomainDispatchDialog") : nullptr;
        if (!dialog) {
            Report(onComplete, false);
            return;
        }
        // Hide handlers are dropped after they ran: this one fires once.
        dialog->onHide.AddListener(UIBase::VoidEvent::Handler([onComplete] { Report(onComplete, true); }));
        // Shown only after the hide handler is in place, so that even an immediate hide ends the
        // step.
        const eng::rt::Args args{domain->type};
        UIUtils::ShowBlur(dialog, &args);
    });
}

NodePtr FlowExtensions::MissionProgress(Flow&, const std::string& key, int progress) {
    auto node = std::make_shared<MissionProgressNode>();
    // The key is stored as the node's id, along with a fixed progress; MissionNext works its
    // number out when it runs.
    node->id = key;
    node->progress = progress;
    return node;
}

NodePtr FlowExtensions::MissionNext(Flow&, const std::string& key) {
    return Code({"MissionNext", {key}}, [key](const Callback& onComplete) {
        namespace cmd = flow_commands::flow_mission_node;
        auto missions = Missions();
        // A missing module counts as progress 0, so the request then asks for 1; a mission at 3
        // asks for 4.
        const int progress = missions ? missions->GetProgress(key) : 0;
        RpcClient* rpc = RpcClient::inst();
        // Without a client neither of the reply handlers could ever run, so the step has to report
        // its failure here.
        if (!rpc) {
            eng::log::error("MissionNext: no server connection");
            Report(onComplete, false);
            return;
        }
        // The step stays open until one of the two handlers runs. The new progress is taken over
        // from the server's reply, not raised locally beforehand.
        rpc->RpcWait(
            cmd::kCommand, eng::Json{{cmd::kKey, key}, {cmd::kProgress, progress + 1}},
            ZRCallBackobject([onComplete](const eng::Json& reply) {
                // The module is looked up again, as the reply comes later. It is updated before
                // the report, so that the steps that follow see the new progress.
                if (auto m = Missions()) m->UpdateMission(reply);
                Report(onComplete, true);
            }),
            ZRCallBackString([onComplete](const std::string& error) {
                // The player sees the server's error text, and the local progress stays as it was.
                AlertManager::ShowMini(error, 1.7f);
                Report(onComplete, false);
            }));
    });
}

NodePtr FlowExtensions::Bomb(Flow&) { return Other(OtherNode::BOMB); }

/*
 * Opens collection screens from a flow and, for activating a museum item or obtaining the carnet,
 * takes the player through a submit dialog, a resource effect and a server request. The order
 * differs: MuseumNode asks the server first and plays the effect on its answer, while CarnetNode
 * plays the effect first and sends the request afterwards. MuseumNode does this as nested
 * callbacks, CarnetNode as a counter in `step` that OnUpdate acts on. Because dialogs and the
 * server answer late, the unit is held weakly and looked up again before use.
 */
#include "flow/steps/CollectionSteps.h"

#include "cards/CardModule.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "flow/FlowHooks.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/steps/ResourceFlyIn.h"
#include "flow/steps/RewardSteps.h"
#include "flow/steps/StepRunner.h"
#include "flow/core/commands.h"
#include "flow/core/keys.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/collection/museum/MuseumModule.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/PlayerModule.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"

std::string MuseumNode::Command = flow_keys::kMuseum;
std::string CarnetNode::Command = flow_keys::kCarnet;
// The index is the `operation` number, so the order has to match the cases in OnStart: 0 views an
// item, 1 activates it, 2 opens MuseumDialog.
const std::vector<std::string> MuseumNode::tips = {"查看风物", "激活风物", "风物总览弹窗"};

void MuseumNode::RegisterMembers(eng::rt::ClassBuilder<MuseumNode>& c) { c.static_field("Command", &MuseumNode::Command); }
void CarnetNode::RegisterMembers(eng::rt::ClassBuilder<CarnetNode>& c) { c.static_field("Command", &CarnetNode::Command); }

void RegisterCollectionStepClasses() {
    eng::rt::register_class<MuseumNode>();
    eng::rt::register_class<CarnetNode>();
}

namespace {

std::shared_ptr<MuseumModule> Museum() {
    try {
        return Modules::Get<MuseumModule>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The current map's id as a number; 0 (logged) when it is none or no number.
int CurrentMapId() {
    const std::optional<std::string> id = TilemapDialog::Current_Map_ID();
    try {
        if (id) return eng::cs::parse_int32(*id);
    } catch (const std::exception&) {
    }
    eng::log::error("通关文牒: the current map has no numeric id");
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- museum

std::string MuseumNode::log() const {
    const std::string label =
        operation >= 0 && operation < static_cast<int>(tips.size()) ? tips[static_cast<size_t>(operation)] : std::to_string(operation);
    return label + ",id:" + id;
}

void MuseumNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    id = LogicUtils::TryGetString(reader, "id", "");
    operation = LogicUtils::TryGetInt(reader, "operation", 0);
}

eng::Json MuseumNode::Write() const {
    eng::Json j = WriteBase();
    j["id"] = id;
    j["operation"] = operation;
    return j;
}

void MuseumNode::OnStart(IStepRunner* item) {
    run_.Renew();
    switch (operation) {
        case 0: {
            auto view = FlowHooks::NewDialog("MuseumItemInfoDialog");
            // A bad id is logged but the view is still opened, with item 0. The step succeeds at
            // once, whether or not a dialog could be made, and does not wait for it to close.
            int itemId = 0;
            try {
                itemId = eng::cs::parse_int32(id);
            } catch (const std::exception&) {
                eng::log::error("风物: the item id is no number: " + id);
            }
            if (view) {
                const eng::rt::Args args{static_cast<int>(MuseumOpenType::MuseumItem), itemId, 0};
                UIUtils::ShowBlur(view, &args);
            }
            status = EStatus::SUCCESS;
            return;
        }
        case 1: ActiveMuseum(dynamic_cast<FlowBaseItem*>(item)); return;
        case 2: {
            const eng::rt::Args none;
            if (auto museum = FlowHooks::Dialog("MuseumDialog"); museum && !IsNone(museum))
                UIUtils::ShowBlur(museum, &none);
            status = EStatus::SUCCESS;
            return;
        }
        default:
            // Doing nothing would hold every flow of the map on this step.
            eng::log::error("风物: unknown operation " + std::to_string(operation));
            status = EStatus::FAIL;
    }
}

// Runs in stages: confirm, request, store the data, effect, notice, dialogue. The callbacks check
// the token before `status`, in that order, because `status` belongs to a step that may no longer
// exist.
void MuseumNode::ActiveMuseum(FlowBaseItem* item) {
    namespace activation = flow_commands::museum_item_activation;
    auto module = Museum();
    std::shared_ptr<const MuseumInfo> info = module ? module->GetMuseum(id) : nullptr;
    if (!info || !item) {
        eng::log::error("风物: no museum item " + id);
        status = EStatus::FAIL;
        return;
    }
    const std::string cost = info->activation_cost;
    std::vector<ResRecord> records = ResRecord::GetRecordsByStr(cost).value_or(std::vector<ResRecord>{});
    const auto token = run_.Token();
    std::weak_ptr<FlowBaseItem> runner = WeakRunner(item);
    // Copied out so that the callbacks need not keep the table row.
    const std::string areaId = info->area_id;
    auto confirmed = [this, token, runner, records, areaId](bool ok) {
        if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
        if (!ok) {
            status = EStatus::FAIL;
            return;
        }
        RpcClient* rpc = RpcClient::inst();
        if (!rpc) {
            eng::log::error("风物: no server connection");
            status = EStatus::FAIL;
            return;
        }
        // The map id sent is the item's own area, not the map currently open.
        rpc->RpcWait(
            activation::kCommand, {{activation::kId, id}, {activation::kMapId, areaId}},
            ZRCallBackobject([this, token, runner, records](const eng::Json& answer) {
                if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
                const eng::Json empty = eng::Json::object();
                AwardData::Parse(answer.is_object() && answer.contains(activation::kSubRes) ? answer[activation::kSubRes] : empty,
                                 "subResource");
                auto data = std::make_shared<MuseumItemData>();
                data->Read(answer);
                // Stored before the runner is looked up: a unit gone by now fails the step and
                // skips effect and notice, but the activation is already in the module.
                if (auto m = Museum()) m->museumDatas.Set(id, data);
                FlowBaseItem* self = AliveRunner(runner);
                if (!self) {
                    status = EStatus::FAIL;
                    return;
                }
                PlayEffect(*self, records, [this, token, data] {
                    if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
                    auto m = Museum();
                    // The row is fetched again after the effect rather than held across it; if it
                    // is gone, the dialogue id is empty.
                    std::shared_ptr<const MuseumInfo> again = m ? m->GetMuseum(id) : nullptr;
                    const std::string dialogue = again ? again->dialogID : std::string();
                    auto notice = FlowHooks::NewDialog("MuseumItemActivationDialog");
                    // Serves both paths: handed to the notice dialog, or called directly when none
                    // could be made, so that a missing notice does not hold the step. A second
                    // call stops at the status test.
                    auto closed = [this, token, dialogue] {
                        if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
                        FlowHooks::ShowDialogueById(dialogue);
                        status = EStatus::SUCCESS;
                    };
                    if (!notice) {
                        closed();
                        return;
                    }
                    const eng::rt::Args args{eng::rt::Any::boxed(data, eng::rt::type_of<MuseumItemData>()),
                                             eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(closed),
                                                                 eng::rt::type_of<ZRCallBackVoid>())};
                    UIUtils::ShowBlur(notice, &args);
                });
            }),
            ZRCallBackString([this, token](const std::string& error) {
                // The error is logged even for a run that is over; only the current one fails.
                eng::log::error(error);
                if (StepRun::Current(token) && status == EStatus::RUNNING) status = EStatus::FAIL;
            }));
    };
    // A false return fails the step now instead of letting it wait for `confirmed`.
    if (!ShowSubmitResourceDialog(records, cost, confirmed)) status = EStatus::FAIL;
}

void MuseumNode::PlayEffect(FlowBaseItem& unit, const std::vector<ResRecord>& records, std::function<void()> callBack) {
    unit.StartCoroutine(resource_fly_in::Play(WeakRunner(&unit), records,
                                              {resource_fly_in::StartPoint::ScreenOffset, anchored}, std::move(callBack)));
}

// ---------------------------------------------------------------- carnet

FlowBaseItem* CarnetNode::item() const { return AliveRunner(item_); }

void CarnetNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    book = LogicUtils::TryGetString(reader, "book", "");
}

eng::Json CarnetNode::Write() const {
    eng::Json j = WriteBase();
    j["book"] = book;
    return j;
}

// Only prepares: the submit dialog opens in the first OnUpdate. The old hide handler goes first,
// so a restart does not leave it on the dialog.
void CarnetNode::OnStart(IStepRunner* runner) {
    run_.Renew();
    RemoveHideHandler();
    item_ = WeakRunner(dynamic_cast<FlowBaseItem*>(runner));
    records = ResRecord::GetRecordsByStr(book).value_or(std::vector<ResRecord>{});
    step = 0;
}

// `step` runs from 0 to 3: 0 opens the submit dialog, 1 waits for the confirmation and the effect,
// 2 checks the map and level and sends the request, 3 waits for the answer and for the carnet to
// be hidden. The effect's callback moves 1 to 2; the other changes are made by the updates
// themselves.
Node::EStatus CarnetNode::OnUpdate() {
    if (status != EStatus::RUNNING) return status;
    if (step == 0) {
        // Set before the dialog is shown, or the next update would open another one.
        step = 1;
        const auto token = run_.Token();
        auto confirmed = [this, token](bool ok) {
            if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
            if (!ok) {
                status = EStatus::FAIL;
                return;
            }
            FlowBaseItem* runner = item();
            if (!runner) {
                status = EStatus::FAIL;
                return;
            }
            mask_ = AlertManager::ShowLoading();
            PlayEffect(*runner, records, [this, token] {
                AlertManager::HideLoading(mask_);
                if (StepRun::Current(token) && status == EStatus::RUNNING) step += 1;
            });
        };
        if (!ShowSubmitResourceDialog(records, book, confirmed)) return EStatus::FAIL;
        return EStatus::RUNNING;
    }
    if (step != 2) return EStatus::RUNNING;

    // A map id of 0 from CurrentMapId gets no special case; it fails below when no row carries
    // that id.
    const int mapId = CurrentMapId();
    auto cards = Modules::CardModule();
    std::shared_ptr<const config_t_territory_info> row;
    if (cards && cards->cache_t_territory_info())
        row = cards->cache_t_territory_info()->Find([mapId](const config_t_territory_info& r) { return r.id == mapId; });
    if (!row) {
        eng::log::error("通关文牒: no territory row of map " + std::to_string(mapId));
        return EStatus::FAIL;
    }
    auto player = Modules::PlayerModule();
    const int level = player && player->data ? player->data->player_level : 0;
    // Missing player data counts as level 0. With a limit of 10, level 9 gets the alert and fails,
    // level 10 goes on.
    if (level < row->level_limit) {
        AlertManager::ShowMini(HotBehaviour::LANG(kLevelText), 1.7f);
        return EStatus::FAIL;
    }
    // Moves on before the request goes out, so that later updates stop at the `step != 2` test and
    // do not send it again.
    step = 3;
    const int era = row->era;
    const auto token = run_.Token();
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error("通关文牒: no server connection");
        return EStatus::FAIL;
    }
    // The answer's content is not read; its arrival alone opens the carnet dialog.
    rpc->RpcWait(
        flow_commands::get_carnet_pass::kCommand, {{flow_commands::get_carnet_pass::kMapId, mapId}},
        ZRCallBackobject([this, token, era, mapId](const eng::Json&) {
            if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
            std::shared_ptr<UIDialog> carnet = FlowHooks::Dialog("CarnetDialog");
            if (!carnet || IsNone(carnet)) {
                eng::log::error("通关文牒: the carnet dialog is not made");
                status = EStatus::FAIL;
                return;
            }
            // One hide ends this run only; the handler goes with it.
            RemoveHideHandler();
            carnet_ = carnet;
            onHide_ = UIBase::VoidEvent::Handler([this, token] {
                RemoveHideHandler();
                if (StepRun::Current(token) && status == EStatus::RUNNING) status = EStatus::SUCCESS;
            });
            // Added before the dialog is shown so that no hide is missed. `onHide_` keeps the
            // handler that RemoveListener has to be given later.
            carnet->onHide.AddListener(onHide_);
            const eng::rt::Args args{era, mapId, true};
            UIUtils::ShowBlur(carnet, &args);
        }),
        ZRCallBackString([this, token](const std::string& error) {
            eng::log::error(error);
            if (StepRun::Current(token) && status == EStatus::RUNNING) status = EStatus::FAIL;
        }));
    return EStatus::RUNNING;
}

// Can be called repeatedly: the weak pointer skips a dialog that is gone, and after the reset
// there is nothing left to remove.
void CarnetNode::RemoveHideHandler() {
    if (auto carnet = carnet_.lock(); carnet && onHide_) carnet->onHide.RemoveListener(onHide_);
    carnet_.reset();
    onHide_ = {};
}

// A run that ends with the carnet still open must not leave its handler on the dialog.
void CarnetNode::OnEnd() { RemoveHideHandler(); }

// Starts at the bag button, unlike MuseumNode, which passes its `anchored` value with a screen
// offset.
void CarnetNode::PlayEffect(FlowBaseItem& unit, const std::vector<ResRecord>& records, std::function<void()> callBack) {
    unit.StartCoroutine(resource_fly_in::Play(WeakRunner(&unit), records, {resource_fly_in::StartPoint::BagButton, {}},
                                              std::move(callBack)));
}

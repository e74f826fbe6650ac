/*
 * Runs two flow items of a map unit's building: one shows the building's current model and opens
 * its dialogs, the other plays the NPC's talk, mission and resource steps. Both subscribe to the
 * building module through the shared `Listen` and copy what they need from each record into their
 * own fields. The building item finishes its turn inside `Begin`. The NPC item only arms itself
 * there; `UpdateFlow` then moves `step` along one of three sequences picked from the record.
 * Server replies and dialog callbacks move `step` only while the run token they captured is still
 * current, and `Complete` ends the run and renews that token.
 */
#include "modes/collection/miracle/BuildingFlowItems.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "flow/DialogNode.h"
#include "flow/OptionData.h"
#include "flow/core/commands.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/ResourceFlyIn.h"
#include "flow/steps/RewardSteps.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/collection/miracle/BuildingUI.h"
#include "modes/collection/miracle/MiracleBuildingDialogs.h"
#include "net/RpcClient.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tilemap/MissionModule.h"
#include "tilemap/TileUnitItem.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// Gives callbacks a weak handle, so a pending reply doesn't keep the item alive. The item must
// already be owned by a shared_ptr, as `shared_from_this` requires.
template <class T>
std::weak_ptr<T> BuildingRunnerWeak(T* self) {
    return std::static_pointer_cast<T>(self->shared_from_this());
}

// The phase row of `record`: the first row of its building and state.
std::shared_ptr<const BuildingInfo> PhaseOf(const BuildingData& record) {
    // Null means either no module or no matching row; callers test the result before using it.
    auto module = Modules::BuildingModule();
    if (!module) return nullptr;
    return module->Find(
        [&](const BuildingInfo& i) { return i.buildingId == record.buildingId && i.state == record.state; });
}

}  // namespace

// ---------------------------------------------------------------- shared

void MiracleFlowRunner::RegisterMembers(eng::rt::ClassBuilder<MiracleFlowRunner>& c) {
    (void)c;
    // The indexes follow the parameter order of `SetParams`: unit, flow, index.
    UIParamAttribute::Mark(0, &MiracleFlowRunner::_unit, "_unit", UIParamAccess::Protected);
    UIParamAttribute::Mark(1, &MiracleFlowRunner::_flow, "_flow", UIParamAccess::Protected);
    UIParamAttribute::Mark(2, &MiracleFlowRunner::_index, "_index", UIParamAccess::Protected);
}

// A null unit is accepted and leaves `_unit` empty; a non-null one must already be owned by a
// shared_ptr.
void MiracleFlowRunner::SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) {
    _unit = unit ? Hot<TileUnitItem>(std::static_pointer_cast<TileUnitItem>(unit->shared_from_this()))
                 : Hot<TileUnitItem>();
    _flow = std::move(flow);
    _index = index;
}

// Drops the old subscription before adding a new one, so calling it twice with true still leaves
// one handler. `listened` is held weakly: if the module is already gone there is nothing to
// unsubscribe from. `handler` has to stay unchanged between adding and removal, since the removal
// is done with the same value.
void MiracleFlowRunner::Listen(bool on) {
    if (auto old = listened.lock()) old->onValueChanged -= handler;
    listened.reset();
    if (!on) return;
    auto module = Modules::BuildingModule();
    if (!module) return;
    listened = module;
    handler = NetEvent<const BuildingData&>::Handler::bind(this, &MiracleFlowRunner::OnValueChanged);
    module->onValueChanged += handler;
}

// ---------------------------------------------------------------- building unit

void BuildingFlowItem::RegisterMembers(eng::rt::ClassBuilder<BuildingFlowItem>& c) { (void)c; }

std::string BuildingFlowItem::name() const { return LANG(501); }

void BuildingFlowItem::OnInit() {
    // Show runs this while there is no content yet: the label is made once.
    if (!transform || (ui && !IsNone(ui))) return;
    ui = UIUtils::CreateUIElement<BuildingUI>(transform.get(), BuildingUI::kPath);
    if (!ui) return;
    if (eng::LayoutRect* rect = ui->rectTransform()) rect->set_anchored_position({0, 50});
    if (ui->gameObject) ui->gameObject->set_active(building);
}

// Asks the module for its building data on every show, then subscribes to later changes.
void BuildingFlowItem::OnShown() {
    if (gameObject) gameObject->set_active(true);
    if (auto module = Modules::BuildingModule()) {
        module->InitBuildingData({});
        Listen(true);
    }
}

void BuildingFlowItem::OnHide() { Listen(false); }

void BuildingFlowItem::OnDispose() {
    Listen(false);
    MiracleFlowRunner::OnDispose();
}

// Compares the record with the values kept from the last one, so the effect and the content reload
// happen on a change only, while the id and the label's visibility are refreshed each time.
void BuildingFlowItem::OnValueChanged(const BuildingData& record) {
    if (record.building != building) {
        building = record.building;
        UIBase* shown = content();
        // The effect plays only when construction goes from running to not running, and needs
        // content to attach to.
        if (!building && shown && shown->transform)
            if (eng::Ref<eng::SceneObject> effect = LogicUtils::CreateUIEffect(*shown->transform, kCompleteEffect)) {
                effect->transform().set_local_scale({kCompleteEffectScale, kCompleteEffectScale, kCompleteEffectScale});
                if (eng::LayoutRect* rect = eng::LayoutRect::of(*effect)) rect->set_anchored_position({0, 0});
                // The delayed destroy lets the effect play for its set time; nothing else here
                // keeps a reference to it.
                eng::destroy(*effect, kCompleteEffectSeconds);
            }
    }
    if (record.state != state) {
        state = record.state;
        const auto row = PhaseOf(record);
        if (!row) {
            eng::log::warning(fmt::format("BuildingFlowItem: no phase row of building \"{}\" in state {}",
                                          record.buildingId, record.state));
        } else if (transform) {
            // The old content is disposed only after the new one has loaded, so a failed load
            // leaves the previous model standing.
            UIBase* old = content();
            if (eng::Ref<eng::SceneObject> go = LogicUtils::LoadContent(row->path, *transform)) {
                if (old) old->Dispose();
                set_content(HotGameObjectExt::RequireHotComponent<UIBase>(*go));
                go->transform().set_as_first_sibling();
            }
        }
    }
    buildingId = record.buildingId;
    if (ui && !IsNone(ui) && ui->gameObject) ui->gameObject->set_active(building);
}

// States below `kStateNoRefresh` open the info dialog, that state itself opens the guard view, and
// a higher one opens nothing. The item ends at once in every case, so the flow doesn't wait for
// the dialog to close.
void BuildingFlowItem::Begin() {
    if (state < BuildingModule::kStateNoRefresh) AdvMiracleBuildingInfoDialogCtrl::Show(buildingId);
    else if (state == BuildingModule::kStateNoRefresh) UIRoot::Forward(kGuardView, eng::rt::Any(eng::Json::object()));
    End();
}

// ---------------------------------------------------------------- NPC

void BuildingNPCFlowItem::RegisterMembers(eng::rt::ClassBuilder<BuildingNPCFlowItem>& c) { (void)c; }

std::string BuildingNPCFlowItem::name() const { return LANG(502); }

bool BuildingNPCFlowItem::CheckCondition() {
    return FunctionUnlockManager::Instance().CheckFunctionIsUnlockById(kFunctionId);
}

// The nodes are created once and reused by later runs; each sequence fills in the ids and texts
// just before a node becomes `current`.
void BuildingNPCFlowItem::OnCreate() {
    MiracleFlowRunner::OnCreate();
    start_dialog = std::make_shared<DialogNode>();
    end_dialog = std::make_shared<DialogNode>();
    up_dialog = std::make_shared<DialogNode>();
    doing_dialog = std::make_shared<DialogNode>();
    over_dialog = std::make_shared<DialogNode>();
    mission_select = std::make_shared<SelectNode>();
    mission_select->options = {OptionData::Init("", "931", true), OptionData::Init("", "932", true)};
    res_submit = std::make_shared<SubmitNode>();
}

void BuildingNPCFlowItem::OnInit() {
    if (!transform) return;
    eng::Ref<eng::SceneObject> go = LogicUtils::LoadContent(kContent, *transform);
    if (!go) return;
    set_content(HotGameObjectExt::RequireHotComponent<UIBase>(*go));
    eng::LayoutRect* rect = eng::LayoutRect::of(*go);
    // Places the marks 30 above half the content's height: a height of 200 gives 130, and content
    // without a layout rect gives 30.
    const float y = (rect ? rect->rect().height : 0) * 0.5f + 30;
    auto mark = [&](const char* sprite) -> std::shared_ptr<UIBase> {
        eng::Ref<eng::SceneObject> flag = UIUtils::CreateGameObject(transform.get(), kFlagUI);
        // A mark that could not be created stays null, which `OnValueChanged` tolerates when it
        // toggles the marks.
        if (!flag) return nullptr;
        auto widget = HotGameObjectExt::RequireHotComponent<UIBase>(*flag);
        if (eng::LayoutRect* r = widget->rectTransform()) r->set_anchored_position({0, y});
        widget->set_icon(fmt::format("{0}/{1}", kMarkAtlas, sprite));
        return widget;
    };
    yellowEmark = mark("map_quest_ing");
    yellowQmark = mark("map_quest_done");
}

void BuildingNPCFlowItem::OnShown() {
    if (gameObject) gameObject->set_active(true);
    if (auto module = Modules::BuildingModule()) {
        // Applies the record already held by the module, so the marks are right before the first
        // change arrives.
        if (module->data) OnValueChanged(*module->data);
        Listen(true);
    }
}

void BuildingNPCFlowItem::OnHide() { Listen(false); }

void BuildingNPCFlowItem::OnDispose() {
    Listen(false);
    // Renewing the token makes replies still under way fail their check and leave the disposed
    // item alone.
    run_.Renew();
    MiracleFlowRunner::OnDispose();
}

void BuildingNPCFlowItem::OnValueChanged(const BuildingData& record) {
    info = PhaseOf(record);
    building = record.building;
    received = record.received;
    state = record.state;
    // At most one mark shows: the first before the mission is received, the second after. Both are
    // hidden during construction and in `kStateNoRefresh`.
    const bool open = state != BuildingModule::kStateNoRefresh && !building;
    auto show = [](const std::shared_ptr<UIBase>& mark, bool shown) {
        if (mark && !IsNone(mark) && mark->gameObject) mark->gameObject->set_active(shown);
    };
    show(yellowEmark, open && !received);
    show(yellowQmark, open && received);
}

// Only arms the run; the steps themselves are taken by `UpdateFlow`.
void BuildingNPCFlowItem::Begin() {
    began = true;
    if (state == BuildingModule::kStateNoRefresh) {
        Complete();
        return;
    }
    if (!info) {
        // Without the phase row there are no lines, choices or resources to run.
        eng::log::warning(fmt::format("BuildingNPCFlowItem: no phase row for state {}; the flow ends", state));
        Complete();
    }
}

// Shared exit for success, refusal and failure. Clearing `began` stops `UpdateFlow`, the renewed
// token cuts off outstanding callbacks, and the zeroed `step` lets the next run start from the
// beginning.
void BuildingNPCFlowItem::Complete() {
    began = false;
    if (current) current->End();
    current = nullptr;
    run_.Renew();
    End();
    step = 0;
}

// The sequence is picked again on each call from the latest record, while `step` is shared by all
// three. A record that changes during a run therefore carries the same number into another
// sequence: step 5 with construction just begun lands in the default of `ConstructionTalk` and
// completes.
void BuildingNPCFlowItem::UpdateFlow(float delta) {
    (void)delta;
    if (!began) return;
    if (!info) {
        eng::log::warning("BuildingNPCFlowItem: the record lost its phase row; the flow ends");
        Complete();
        return;
    }
    if (building) ConstructionTalk();
    else if (received) ResourceSubmission();
    else MissionHandOut();
}

// Starts an idle node or updates a running one, and returns while it is still running. A node that
// finishes within its first call is handled in that same call. Success moves on, for example from
// step 1 to 2; any other result ends the run.
void BuildingNPCFlowItem::RunCurrent() {
    Node* node = current;
    if (!node) {
        Complete();
        return;
    }
    if (node->status == Node::EStatus::IDLE) node->Start(&host_);
    else if (node->status == Node::EStatus::RUNNING) node->Update();
    if (node->status == Node::EStatus::RUNNING) return;
    const bool ok = node->status == Node::EStatus::SUCCESS;
    node->End();
    if (ok) ++step;
    else Complete();
}

void BuildingNPCFlowItem::SetDialog(const std::shared_ptr<DialogNode>& node, const std::string& id) {
    node->id = id;
    // `current` is a plain pointer; the item's own shared_ptr fields keep the node alive.
    current = node.get();
}

void BuildingNPCFlowItem::ConstructionTalk() {
    switch (step) {
        case 0:
            SetDialog(doing_dialog, info->doing_dialogId);
            step = 1;
            break;
        case 1: RunCurrent(); break;
        default: Complete(); break;
    }
}

// Even steps prepare or send something, odd steps run a node or wait: 0 and 1 opening lines, 2 and
// 3 the choice, 4 and 5 closing lines, 6 and 7 the progress report, 8 and 9 the record refresh.
void BuildingNPCFlowItem::MissionHandOut() {
    switch (step) {
        case 0:
            SetDialog(start_dialog, info->start_dialogId);
            step = 1;
            break;
        case 1:
        case 3:
        case 5: RunCurrent(); break;
        case 2:
            mission_select->head = info->talk_head;
            mission_select->name = "933";
            mission_select->desc = info->content;
            current = mission_select.get();
            step = 3;
            break;
        case 4:
            // Only choice code 0 goes on; any other ends the run with no report to the server.
            if (mission_select->code != 0) {
                Complete();
                return;
            }
            SetDialog(end_dialog, info->end_dialogId);
            step = 5;
            break;
        // Reports one less than the record's state, so state 3 sends 2. Step 7 waits until the
        // reply sets 8.
        case 6: ReportProgress(state - 1, 8); break;
        case 8: UpdateRecord(); break;
        default: break;  // 7 and 9 wait for their replies
    }
}

void BuildingNPCFlowItem::ResourceSubmission() {
    switch (step) {
        case 0: {
            const auto records = ResRecord::GetRecordsByStr(info->resources);
            if (!records) {
                eng::log::error(fmt::format("BuildingNPCFlowItem: the resources \"{}\" of phase {} do not read",
                                            info->resources, info->id));
                Complete();
                return;
            }
            records_ = *records;
            // Moves to the waiting step before the dialog opens, so later updates don't open it
            // again.
            step = 1;
            const auto token = run_.Token();
            auto weak = BuildingRunnerWeak(this);
            if (!ShowSubmitResourceDialog(records_, info->resources, [weak, token](bool ok) {
                    auto self = weak.lock();
                    if (self && !IsNone(self) && StepRun::Current(token)) self->Submitted(ok);
                }))
                Complete();
            break;
        }
        case 2:
            // Only this one state reports progress before the refresh; the others skip straight to
            // step 4.
            if (state == kReportingSubmitState) ReportProgress(kReportingSubmitState, 4);
            else step = 4;
            break;
        case 4: UpdateRecord(); break;
        default: break;  // 1, 3 and 5 wait
    }
}

// Plays the resources' fly-in, then the dialog lines, and only the end of those lines sets step 2.
// The token is checked again at each stage, because the run may end in between.
void BuildingNPCFlowItem::Submitted(bool ok) {
    if (!ok) {
        Complete();
        return;
    }
    const auto token = run_.Token();
    auto weak = BuildingRunnerWeak(this);
    // Copied now, since a record change during the fly-in can replace `info`.
    const std::string upDialog = info ? info->up_dialogId : std::string();
    auto lines = [weak, token, upDialog] {
        auto self = weak.lock();
        if (!self || IsNone(self) || !StepRun::Current(token)) return;
        AdvInteractionDialogCtrl::Show(
            upDialog,
            [weak, token] {
                auto me = weak.lock();
                if (me && !IsNone(me) && StepRun::Current(token)) me->step = 2;
            },
            {});
    };
    StartCoroutine(resource_fly_in::Play(weak, records_, {resource_fly_in::StartPoint::BagButton, {}}, lines));
}

void BuildingNPCFlowItem::ReportProgress(int progress, int next) {
    namespace mission = flow_commands::flow_mission_node;
    // Parks the run on the step before `next`, 7 for 8 or 3 for 4, where the sequences do nothing,
    // so the request goes out once.
    step = next - 1;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) {
        eng::log::error(std::string(mission::kCommand) + ": no server connection");
        Complete();
        return;
    }
    const auto token = run_.Token();
    auto weak = BuildingRunnerWeak(this);
    auto alive = [weak, token]() -> std::shared_ptr<BuildingNPCFlowItem> {
        auto self = weak.lock();
        return self && !IsNone(self) && StepRun::Current(token) ? self : nullptr;
    };
    rpc->RpcWait(mission::kCommand, eng::Json{{mission::kKey, kMissionKey}, {mission::kProgress, progress}},
                 ZRCallBackobject([alive, next](const eng::Json& rst) {
                     // The mission data is applied even if this run has ended; only the step
                     // change depends on the run being alive.
                     if (auto missions = Modules::MissionModule()) missions->UpdateMission(rst);
                     if (auto self = alive()) self->step = next;
                 }),
                 ZRCallBackString([alive](const std::string& error) {
                     AlertManager::ShowMini(error);
                     // No retry exists: the map's flows are not held by a waiting NPC.
                     if (auto self = alive()) self->Complete();
                 }));
}

void BuildingNPCFlowItem::UpdateRecord() {
    // Steps onto the waiting number, 8 to 9 or 4 to 5, so the refresh is requested once. The run
    // then completes whatever the refresh result is.
    ++step;
    auto module = Modules::BuildingModule();
    if (!module) {
        Complete();
        return;
    }
    const auto token = run_.Token();
    auto weak = BuildingRunnerWeak(this);
    module->UpdateBuildingData([weak, token](BuildingModule::RefreshResult) {
        auto self = weak.lock();
        if (self && !IsNone(self) && StepRun::Current(token)) self->Complete();
    });
}

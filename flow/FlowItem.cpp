/*
 * Drives one map flow through its life on a unit: it builds the picture and overlays, asks the
 * server to start, works through the steps and settles the server's answer. Begin sends the start
 * request, its answer sets doing, and UpdateFlow then advances the step at current_ until Success
 * reaches the end of the list or Fail stops the run. Complete sends reqDic, and ApplyCompletion
 * gives the answer's parts to their handlers. flagDic joins the two halves: handlers release flags
 * in their own time, and UpdateFlow calls CloseDown once none is false. Server callbacks that need
 * the runner hold it weakly, as it may go first.
 */
#include "flow/FlowItem.h"

#include <algorithm>

#include "data/Cookie.h"
#include "framework/Modules.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "flow/FlowHooks.h"
#include "flow/core/FlowManager.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/TeleportNode.h"
#include "flow/core/commands.h"
#include "flow/core/keys.h"
#include "framework/EventDispatcher.h"
#include "framework/LogicUtils.h"
#include "net/RpcClient.h"
#include "tilemap/MapHooks.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/TilemapModule.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMIRevealer.h"
#include "tilemap/engine/ZRTMSettings.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIImage.h"

namespace cmd = flow_commands;

namespace {
constexpr const char* kCompleteFlag = "completeFlag";
constexpr const char* kAwardFlag = "awardFlag";
// Searched for inside a step's log text, so it has to match the flow data character for character.
constexpr const char* kReturnToCity = "返回主城";

// The pattern must contain "{0}": without it find gives npos and replace throws std::out_of_range.
// "changeValueFlag{0}" with 2 becomes "changeValueFlag2".
std::string Indexed(const char* pattern, int i) {
    std::string text = pattern;
    return text.replace(text.find("{0}"), 3, std::to_string(i));
}

// A lit unit's sprite lights the fog around it while the content is shown.
// Shown again and again, it is listed once; hidden, it leaves.
void FogSetRevealer(ZRTMIRevealer& revealer, bool lit) {
    ZRTMFogOfWar::RemoveRevealer(&revealer);
    if (lit) ZRTMFogOfWar::AddRevealer(&revealer);
}
bool FogIsExplored(eng::Vec3 position) { return ZRTileMapEngine::fogOfWar().IsExplored(position); }
bool FogIsVisible(eng::Vec3 position) { return ZRTileMapEngine::fogOfWar().IsVisible(position); }

// Turns an unregistered module into a null pointer, so callers test the result instead of catching
// the exception.
std::shared_ptr<TilemapModule> Tilemaps() {
    try {
        return Modules::TilemapModule();
    } catch (const eng::KeyNotFoundError&) {
        return nullptr;
    }
}

// A null or any other non-object part does not count as an error, so a part absent from the answer
// goes on to its handler as null.
bool IsErr(const eng::Json& part) { return part.is_object() && part.contains(cmd::adv_flow_completed::kErr); }
// A flow that opens the imperial tomb: no step runs, the close-down goes there.
bool IsTombEntry(const Node& first) { return first.log().find(OtherNode::IMPERIAL_TOMB_INFO) != std::string::npos; }

// Call it only once IsErr has held, since the key is read without a test. A string comes back
// bare, so that it can be compared with a known code; anything else is dumped as JSON.
std::string ErrText(const eng::Json& part) {
    const eng::Json& e = part[cmd::adv_flow_completed::kErr];
    return e.is_string() ? e.get<std::string>() : e.dump();
}
}  // namespace

void FlowItem::RegisterMembers(eng::rt::ClassBuilder<FlowItem>& c) {
    (void)c;
    // The numbers follow the argument order of SetParams: unit, flow, index. Change both together.
    UIParamAttribute::Mark(0, &FlowItem::_unit, "_unit");
    UIParamAttribute::Mark(1, &FlowItem::_flow, "_flow");
    UIParamAttribute::Mark(2, &FlowItem::_index, "_index");
}

std::shared_ptr<FlowItem> FlowItem::Self() { return std::static_pointer_cast<FlowItem>(shared_from_this()); }

TileUnitItem* FlowItem::unit() const { return _unit.get(); }
std::string FlowItem::name() const { return _flow ? _flow->name : std::string(); }
FlowTrigger FlowItem::trigger() const { return _flow ? _flow->trigger : FlowTrigger::None; }

void FlowItem::SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) {
    // shared_from_this needs a unit that a shared_ptr already owns. A null unit gives an empty
    // handle, which the methods below test through unit().
    _unit = unit ? Hot<TileUnitItem>(std::static_pointer_cast<TileUnitItem>(unit->shared_from_this()))
                 : Hot<TileUnitItem>();
    _flow = std::move(flow);
    _index = index;
}

void FlowItem::OnCreate() {
    FlowBaseItem::OnCreate();
    // The flag has to start false: UpdateFlow closes the flow down when no flag is false, and an
    // empty map would pass that test as well.
    flagDic = {{kCompleteFlag, false}};
    auto module = Tilemaps();
    // Taken once, so the completion names the map the runner was made on. It is empty when no map
    // is current, and ApplyCompletePart then reports map 0.
    map = module && module->current() ? module->current()->id : std::string();
}

std::string FlowItem::UnitId() const {
    TileUnitItem* u = unit();
    return u ? u->uid() : std::string();
}

eng::Json FlowItem::UnitArgs() const { return {{cmd::flow_start::kUid, UnitId()}, {cmd::flow_start::kFlow, _index}}; }

// ---------------------------------------------------------------- content

void FlowItem::OnInit() {
    if (!_flow || !transform) return;
    if (eng::Ref<eng::SceneObject> go = LogicUtils::LoadContent(_flow->image, *transform)) {
        std::shared_ptr<UIBase> c = HotGameObjectExt::GetHotComponent<UIBase>(*go);
        // The image may come without a UIBase of its own; one is added so that ShowUI can measure
        // the content.
        if (!c) c = HotGameObjectExt::AddHotComponent<UIBase>(*go);
        set_content(c);
        if (_flow->reverse) {
            // Mirrors the picture by flipping the sign of x only: a scale of (2, 1, 1) becomes
            // (-2, 1, 1).
            eng::Vec3 s = go->transform().local_scale();
            go->transform().set_local_scale({-s.x, s.y, s.z});
        }
    }
    // Has to follow set_content, because the overlays are placed by the content's rectangle.
    ShowUI();
    if (TileUnitItem* u = unit())
        if (ZRTMSpriteImpl* sprite = u->tmSprite()) FogSetRevealer(*sprite, _flow->light);
    for (const auto& node : _flow->nodes()) node->Show(this);
    if (auto dialog = Dialogs::TilemapDialog())
        dialog->onItemChanged.Call();
    // Called but not cleared here, so UpdateFlow runs it once more on the next frame and then
    // drops it.
    if (onMuseumStateChange) onMuseumStateChange();
}

void FlowItem::ShowUI() {
    if (!_flow || !transform) return;
    eng::Rect area{};
    if (UIBase* c = content())
        if (eng::LayoutRect* r = c->rectTransform()) area = r->rect();
    // Overlays hang from the content's upper and lower edges. With y -50 and height 120, bottom is
    // -50 and top is 70, so a name goes to 90 or to -70. Without content both edges are 0.
    const float top = area.y + area.height;
    const float bottom = area.y;
    auto place = [this](const char* path, eng::Vec2 at) -> std::shared_ptr<UIBase> {
        eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(transform.get(), path);
        if (!go) return nullptr;
        std::shared_ptr<UIBase> overlay = HotGameObjectExt::RequireHotComponent<UIBase>(*go);
        if (eng::LayoutRect* r = overlay->rectTransform()) r->set_anchored_position(at);
        return overlay;
    };
    // A bit mask whose bits are tested one by one, so overlays add up: 9 is 1 + 8 and gives the
    // name above the picture together with the "map_quest_ing" flag.
    const int ui = _flow->ui;
    auto titled = [&](const char* path, eng::Vec2 at) {
        if (auto overlay = place(path, at)) overlay->set_title(_flow->name);
    };
    if (ui & 1) titled(kNameUI, {0, top + 20});
    if (ui & 2) titled(kNameUI, {0, bottom - 20});
    if (ui & 1024) titled(kBattleBossUI, {0, top + 20});
    if (ui & 4)
        if (auto mission = place(kMissionUI, {0, top + 80}))
            if (eng::Transform* icon = mission->transform->find("icon")) {
                // Bobs for as long as it lives; the step back runs only if the loop is ever completed.
                eng::Ref<eng::Transform> bobbing(icon);
                eng::tween::move_local_y(*icon, 20, 1)->set_loops(-1).on_complete([bobbing] {
                    if (bobbing) eng::tween::move_local_y(*bobbing.get(), 0, 1);
                });
            }
    // Pictures with this text in their path get their flag 17 units further left; the others have
    // it centred.
    const float flagX = _flow->image.find("fengwu22") != std::string::npos ? -17.0f : 0.0f;
    const std::pair<int, const char*> flags[] = {{8, "map_quest_ing"}, {16, "map_quest_done"}, {32, "map_quest_doing"}};
    for (const auto& [bit, sprite] : flags)
        if (ui & bit)
            if (auto flag = place(kFlagUI, {flagX, top + 30})) flag->set_icon(std::string("UIBattleAtlas/") + sprite);
    const std::pair<int, const char*> tips[] = {{64, "map_explain_sword_1"}, {128, "map_explain_hammer"}};
    for (const auto& [bit, sprite] : tips) {
        if (!(ui & bit)) continue;
        std::shared_ptr<UIBase> tip = place(kCommonUI, {0, top + 30});
        // The template, its child and the child's widget may each be missing. The tip then stays
        // as the template made it, without the sprite chosen here.
        eng::Transform* image = tip && tip->transform ? tip->transform->find("Image_tips") : nullptr;
        auto widget = image ? HotGameObjectExt::GetHotComponent<UIImage>(image->owner()) : nullptr;
        if (!IsNone(widget)) widget->set_url(std::string("Hook/") + sprite);
    }
}

void FlowItem::OnShown() {
    show = true;
    // Runs before the object is activated, so what the callback changes is in place by the time it
    // is shown. It already finds show set to true.
    if (onShown) onShown();
    if (gameObject) gameObject->set_active(true);
}

void FlowItem::OnHide() {
    show = false;
    // Steps are hidden first, while the content and overlays they may refer to still exist.
    if (_flow)
        for (const auto& node : _flow->nodes()) node->Hide(this);
    // The content goes, and with it the light: a unit left with no shown flow stops lighting.
    if (_flow && _flow->light)
        if (TileUnitItem* u = unit())
            if (ZRTMSpriteImpl* sprite = u->tmSprite()) FogSetRevealer(*sprite, false);
    if (!transform) return;
    // Content and overlays go at the end of the frame; the next show builds them
    // again, also in this frame, so the dying ones must not be found meanwhile
    // (unless the whole unit is being torn down, which no show follows).
    TileUnitItem* u = unit();
    // A runner with no unit counts as leaving too, and its children are destroyed without being
    // deactivated first.
    const bool leaving = !u || u->Disposing();
    // Counting upwards works because a destroyed child stays in the list until the frame ends;
    // were it removed at once, every second child would be skipped.
    for (int i = 0; i < transform->child_count(); ++i) {
        eng::SceneObject& child = transform->child(i).owner();
        if (!leaving) child.set_active(false);
        eng::destroy(child);
    }
    // Dropped at once, though the object dies later, so that a new show in this frame does not
    // measure the old content.
    set_content(nullptr);
}

// Null and disabled conditions are passed over, so a flow without any enabled condition passes.
// Without a unit the conditions are asked with a null record.
bool FlowItem::CheckCondition() {
    if (!_flow) return false;
    TileUnitItem* u = unit();
    const TileUnit* record = u ? u->data().get() : nullptr;
    bool pass = true;
    // Every enabled condition is asked, also after one failed.
    for (const auto& condition : _flow->conditions)
        if (condition && condition->enable && !condition->Check(record)) pass = false;
    return pass;
}

// Runs on every UpdateFlow, so the runner appears or vanishes as the fog changes. It leaves the
// active state alone for terrain flows and when there are no settings.
void FlowItem::CheckUnitVisible() {
    if (!_flow || _flow->terrian || !gameObject) return;
    ZRTMSettings* settings = ZRTileMapEngine::setting();
    if (!settings) return;
    // The unit view's place in the sprite layer is its map position.
    TileUnitItem* u = unit();
    if (!u || !u->transform) return;
    const eng::Vec3 position = u->transform->local_position();
    if (settings->fow) gameObject->set_active(FogIsExplored(position));
    // With both options on, this second call decides: a place that is explored but not visible at
    // the moment ends up inactive.
    if (settings->candela) gameObject->set_active(FogIsVisible(position));
}

// ---------------------------------------------------------------- the run

bool FlowItem::IsNavigation() const {
    const auto& nodes = _flow->nodes();
    if (nodes.empty()) return false;
    const Node& first = *nodes.front();
    if (first.key() == flow_keys::kTeleport) return true;
    if (first.log().find(kReturnToCity) != std::string::npos) return true;
    if (IsTombEntry(first)) return true;
    if (auto* custom = dynamic_cast<const CustomNode*>(&first))
        return custom->name == "return" || custom->name == "forward";
    return false;
}

void FlowItem::Begin() {
    if (!FlowManager::canBegin()) {
        // The second Begin after a completion request: wait for the close-down.
        FlowManager::set_idle(false);
        return;
    }
    flagDic[kCompleteFlag] = false;
    if (!_flow || _flow->nodes().empty()) {
        // With no step to run there is nothing to report, so the runner is released without a
        // request.
        End();
        return;
    }
    if (IsNavigation()) {
        // No step runs and nothing is reported: the close-down navigates.
        flagDic[kCompleteFlag] = true;
        return;
    }
    // The answer may arrive after the map and this runner are gone; a strong pointer would keep
    // the runner alive until then.
    std::weak_ptr<FlowItem> self = Self();
    RpcClient::inst()->RpcWait(
        cmd::flow_start::kCommand, UnitArgs(),
        [self](const eng::Json& answer) {
            if (auto runner = self.lock()) runner->OnStartAnswer(answer);
        },
        [self](const std::string& error) {
            eng::log::error(error);
            // Left admitted, the runner would hold every flow of the map.
            if (auto runner = self.lock()) runner->End();
        });
}

// Resumes behind the furthest recorded step. In a flow of four steps, records for 0 and 1 move
// current_ to 2, so the third step runs next. The order of the records does not matter, as
// current_ only grows here; an index of -1 or 4 would be logged and skipped.
void FlowItem::OnStartAnswer(const eng::Json& answer) {
    std::vector<FlowRecordData> records;
    ZRJsonUtils::Read(records, answer.is_object() && answer.contains(cmd::flow_start::kRecords)
                                   ? answer[cmd::flow_start::kRecords]
                                   : eng::Json());
    const auto& nodes = _flow->nodes();
    for (const FlowRecordData& record : records) {
        if (record.index < 0 || record.index >= static_cast<int>(nodes.size())) {
            eng::log::warning("flow record of step " + std::to_string(record.index) + " outside the flow's " +
                              std::to_string(nodes.size()) + " steps: ignored");
            continue;
        }
        nodes[static_cast<size_t>(record.index)]->code = record.code;
        if (record.index >= current_) current_ = record.index + 1;
    }
    // Set only now, so UpdateFlow runs no step before the server's records are in.
    doing = true;
}

// One frame of the runner: the pending callback, the close-down test, the fog, then the step in
// progress. The first three also run while no step does, which is how a finished flow gets closed
// down.
void FlowItem::UpdateFlow(float delta) {
    (void)delta;
    if (onMuseumStateChange) {
        // Moved out and cleared before the call, so the callback may set a new one, which then
        // waits for the next frame.
        auto once = std::move(onMuseumStateChange);
        onMuseumStateChange = nullptr;
        once();
    }
    if (std::none_of(flagDic.begin(), flagDic.end(), [](const auto& f) { return !f.second; })) CloseDown();
    CheckUnitVisible();
    if (!doing || !_flow || current_ >= static_cast<int>(_flow->nodes().size())) return;
    // Held: a step's own work may change the flow's list.
    const std::shared_ptr<Node> node = _flow->nodes()[static_cast<size_t>(current_)];
    // The status is read afresh on each line, so a step that starts, updates and succeeds at once
    // passes through all of it in one frame.
    if (node->status == Node::EStatus::IDLE) node->Start(this);
    if (node->status == Node::EStatus::RUNNING) node->Update();
    if (node->status == Node::EStatus::SUCCESS) Success();
    if (node->status == Node::EStatus::FAIL) Fail();
    // Comes after Success or Fail, so current_ has already moved on, and after the last step the
    // batch has already been sent, when the step's End runs.
    if (node->status != Node::EStatus::RUNNING) node->End();
}

// Leaves current_ on the last skipped step, and Success then adds one. With levels 0, 0, 1, 2, 0,
// current_ 1 and level 0, it passes steps 2 and 3 and stops before 4; current_ is 3, and the step
// after it is 4.
void FlowItem::PopToNext(int level) {
    if (!_flow) return;
    const auto& nodes = _flow->nodes();
    for (int i = current_ + 1; i < static_cast<int>(nodes.size()) && nodes[static_cast<size_t>(i)]->level > level; ++i)
        current_ = i;
}

void FlowItem::Success() {
    ++current_;
    if (current_ >= static_cast<int>(_flow->nodes().size())) Complete();
}

// Reports the failure and releases the runner whether or not the server answers well. Nothing
// gathered in reqDic is sent, and no close-down is asked for.
void FlowItem::Fail() {
    doing = false;
    current_ = 0;
    std::weak_ptr<FlowItem> self = Self();
    RpcClient::inst()->RpcWait(
        cmd::flow_fail::kCommand, UnitArgs(),
        [self](const eng::Json&) {
            if (auto runner = self.lock()) runner->End();
        },
        [self](const std::string& error) {
            eng::log::error(error);
            if (auto runner = self.lock()) runner->End();
        });
}

void FlowItem::Complete() {
    FlowManager::CloseBeginFor(this);
    // The starting state for the close-down's navigation; a Begin that is turned away while the
    // completion is pending changes it to false.
    FlowManager::set_idle(true);
    doing = false;
    current_ = 0;
    namespace done = cmd::adv_flow_completed;
    // Added beside the parts already in reqDic, so one request carries the whole batch.
    // completeFlag, false since Begin, holds the close-down back until the answer.
    reqDic[done::kComplete] = {{done::kUid, UnitId()},
                               {done::kFlow, _index},
                               {done::kId, _flow->id},
                               {done::kMap, map}};
    auto batch = std::make_shared<Snapshot>(Snapshot{reqDic, handlers});
    std::weak_ptr<FlowItem> self = Self();
    RpcClient::inst()->RpcWait(
        done::kCommand, batch->json,
        [self, batch](const eng::Json& answer) {
            if (auto runner = self.lock()) runner->ApplyCompletion(answer, batch);
        },
        [self](const std::string& error) {
            eng::log::error(error);
            // Without an answer no handler will ever release a flag, so all are released here and
            // the close-down can still run.
            if (auto runner = self.lock()) runner->ReleaseAllFlags();
        });
}

void FlowItem::ReleaseAllFlags() {
    for (auto& [flag, value] : flagDic) value = true;
}

std::function<void()> FlowItem::FlagSetter(const std::string& flag) { return FlagSetter(Self(), flag); }

std::function<void()> FlowItem::FlagSetter(std::weak_ptr<FlowItem> self, const std::string& flag) {
    // The closure owns a copy of the flag's name, so a handler may keep it and call it long after
    // the answer was handled.
    return [self, flag] {
        if (auto runner = self.lock()) runner->flagDic[flag] = true;
    };
}

// Goes by the parts that were sent, not by those that came back. A part's flag is lowered before
// its handler gets the setter, so a handler may release it at once or frames later, and the
// close-down waits for it. A part with no handler has its flag released here.
void FlowItem::ApplyCompletion(const eng::Json& answer, const std::shared_ptr<Snapshot>& batch) {
    namespace done = cmd::adv_flow_completed;
    if (!answer.is_object()) {
        // Handled as a failed completion: released next frame, nothing applied.
        eng::log::error("flow completion answer is not a map: " + answer.dump());
        ReleaseAllFlags();
        return;
    }
    const eng::Json& sent = batch->json;
    if (sent.contains(done::kReward)) {
        if (answer.contains(done::kReward)) {
            const eng::Json& part = answer[done::kReward];
            flagDic[kAwardFlag] = false;
            if (IsErr(part)) {
                // Released at once, so the close-down does not wait for the retry, which goes on
                // by itself.
                flagDic[kAwardFlag] = true;
                eng::log::error(ErrText(part));
                StartRetry(batch, done::kReward, kAwardFlag);
            } else if (BatchHandler handler = batch->handlers.Reward(0)) {
                handler(part, FlagSetter(kAwardFlag));
            } else {
                flagDic[kAwardFlag] = true;
            }
        } else {
            // The reward was asked for but the answer has no such part: the player is told it was
            // already claimed, and no flag is lowered.
            AlertManager::ShowMini("该资源已领取", 1.7f);
        }
    }
    const int steps = static_cast<int>(_flow->nodes().size());
    for (int i = 0; i < steps; ++i) {
        // Parts are named by step index: in a flow of three steps 0, 1 and 2 are tried, and the
        // steps that sent nothing are passed over. Step 1 waits on "changeValueFlag1".
        const std::string part = Indexed(done::kChangeValue, i);
        if (!sent.contains(part)) continue;
        const std::string flag = Indexed("changeValueFlag{0}", i);
        flagDic[flag] = false;
        const eng::Json value = answer.contains(part) ? answer[part] : eng::Json();
        if (IsErr(value)) {
            // Only a retry's answer without "err" reaches the step.
            eng::log::error(ErrText(value));
            flagDic[flag] = true;
            StartRetry(batch, part, flag);
        } else if (BatchHandler handler = batch->handlers.Part(part)) {
            handler(value, FlagSetter(flag));
        } else {
            flagDic[flag] = true;
        }
    }
    if (sent.contains(done::kSwitch)) {
        flagDic[kCompleteFlag] = false;
        const eng::Json value = answer.contains(done::kSwitch) ? answer[done::kSwitch] : eng::Json();
        if (BatchHandler handler = batch->handlers.Part(done::kSwitch)) handler(value, FlagSetter(kCompleteFlag));
        else flagDic[kCompleteFlag] = true;
    }
    if (sent.contains(done::kComplete)) {
        flagDic[kCompleteFlag] = false;
        ApplyCompletePart(answer.contains(done::kComplete) ? answer[done::kComplete] : eng::Json(), answer);
        flagDic[kCompleteFlag] = true;
    }
}

// Reports the new prestige first, so listeners hear of it even when there is no tilemap module;
// then the discovery and the map state are updated.
void FlowItem::ApplyCompletePart(const eng::Json& part, const eng::Json& answer) {
    namespace done = cmd::adv_flow_completed;
    const auto& param = EventParam::PrestigeUpdateParam();
    int32_t mapId = 0;
    try {
        // The id is kept as text for the request, while the event needs a number: "12" gives 12,
        // and empty text throws and leaves 0.
        mapId = eng::cs::parse_int32(map);
    } catch (const std::exception&) {
        eng::log::warning("map id \"" + map + "\" is not an integer: prestige reported for map 0");
    }
    param->currentMapID = mapId;
    param->currentPrestige = LogicUtils::TryGetInt(part.is_object() ? part : eng::Json(), done::kPrestige, 0);
    EventDispatcher::Inst()->DispatchEvent(EventID::Prestige_Update_Evt, param);
    auto module = Tilemaps();
    if (!module) return;
    module->UpdateDiscoveryData(UnitId(), _index);
    // The map state is looked up in the whole answer, beside the completion part and not inside
    // it.
    if (module->data() && answer.contains(done::kMap)) {
        try {
            module->data()->Read(answer[done::kMap]);
        } catch (const std::exception& e) {
            // The flow is finished all the same; the map state stays as read so far.
            eng::log::error(std::string("map state of the flow completion: ") + e.what());
        }
    }
}

// ---------------------------------------------------------------- retries

void FlowItem::StartRetry(const std::shared_ptr<Snapshot>& batch, const std::string& part, const std::string& flag) {
    StartRetry(Self(), batch, part, flag);
}

void FlowItem::StartRetry(std::weak_ptr<FlowItem> self, const std::shared_ptr<Snapshot>& batch, const std::string& part,
                          const std::string& flag) {
    // The flow is done and its parts applied on the server's side: the retry
    // runs on the manager, so leaving the map within the 2 s loses no reward.
    FlowManager::Instance()->StartCoroutine(Retry(std::move(self), batch, part, flag));
}

// The parameters are taken by value because the coroutine outlives its caller: the copies live in
// its frame through the wait, where references would dangle.
eng::Routine FlowItem::Retry(std::weak_ptr<FlowItem> self, std::shared_ptr<Snapshot> batch, std::string part,
                             std::string flag) {
    co_await eng::wait_seconds(kRetrySeconds);
    SendRetry(self, batch, part, flag);
}

// Sends the whole batch again, but by a command of its own for a reward or a variable, and takes
// the whole answer as that one part. Each "err" starts another wait of 2 s, with no limit on the
// number: after two such answers the third request leaves at least 6 s after the first failure. A
// failed request is only logged and ends the chain.
void FlowItem::SendRetry(const std::weak_ptr<FlowItem>& self, const std::shared_ptr<Snapshot>& batch,
                         const std::string& part, const std::string& flag) {
    const bool reward = part == cmd::adv_flow_completed::kReward;
    const char* command = reward ? cmd::get_flow_award::kCommand : cmd::flow_change_variable_node::kCommand;
    RpcClient::inst()->RpcWait(
        command, batch->json,
        [self, batch, part, flag, reward](const eng::Json& answer) {
            // The runner may be gone with its map: the answer is applied all the same.
            std::function<void()> release = FlagSetter(self, flag);
            if (IsErr(answer)) {
                // Tested before the general error, since another try could only bring the same
                // answer. The reward counts as settled and its handler is not run.
                if (reward && ErrText(answer) == cmd::get_flow_award::kReceiveRepeat) {
                    eng::log::error("重复领取");
                    release();
                    return;
                }
                eng::log::error(ErrText(answer));
                StartRetry(self, batch, part, flag);
                return;
            }
            BatchHandler handler = reward ? batch->handlers.Reward(0) : batch->handlers.Part(part);
            if (handler) handler(answer, release);
            else release();
        },
        [](const std::string& error) { eng::log::error(error); });
}

// ---------------------------------------------------------------- close-down

void FlowItem::CloseDown() {
    // Held: a listener of the leave may tear the map down with this runner.
    const std::shared_ptr<FlowItem> keep = Self();
    // The conditional yields a temporary, which the reference keeps alive. So the list is a copy,
    // and changes made to the flow during the calls below do not touch it.
    const auto& nodes = _flow ? _flow->nodes() : std::vector<std::shared_ptr<Node>>();
    const std::shared_ptr<Node> first = nodes.empty() ? nullptr : nodes.front();
    if (first && first->key() == flow_keys::kTeleport) teleportNode = std::dynamic_pointer_cast<TeleportNode>(first);
    // Complete sets idle to true and a Begin turned away by canBegin sets it to false, so after a
    // completion the view changes only if such a Begin came.
    if (!FlowManager::idle() && teleportNode) teleportNode->changeView();
    if (dynastyUnlock) {
        // Moved out and cleared before the call, so it runs once even if the callback leads back
        // here.
        auto once = std::move(dynastyUnlock);
        dynastyUnlock = nullptr;
        once();
    }
    if (first && IsTombEntry(*first)) {
        // Written before the view comes forward, so whatever the forward runs already finds the
        // new value.
        Cookie::SetPublic(OtherNode::kTombCookie, std::string());
        FlowHooks::ForwardTombGuard();
    }
    // A flow without steps needs no test of its own here: dynamic_cast of a null pointer gives
    // null.
    if (auto* custom = dynamic_cast<CustomNode*>(first.get()))
        if ((custom->name == "return" || custom->name == "forward") && custom->action) custom->action({});
    if (!FlowManager::idle() && first && first->log().find(kReturnToCity) != std::string::npos)
        UIRoot::Forward("MainCity");
    // The navigation above comes first; only then is the runner released and the way opened for
    // another Begin.
    End();
    FlowManager::set_canBegin(true);
    // Lowered again so that the test in UpdateFlow fails from the next frame on; left true, it
    // would close the flow down every frame.
    flagDic[kCompleteFlag] = false;
    // Step 28 is marked finished only while it is on top. The guidance is asked to show in either
    // case, after the flow has ended and Begin is open again.
    if (MapGuidance::TopStepId() == 28) MapGuidance::Finished(28);
    MapGuidance::Show("FlowItemComplete");
}

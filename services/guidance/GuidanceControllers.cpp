/*
 * Shows tutorial steps and plays the taps on them, with one controller for each kind of highlight.
 * ShowGuidance finds the target named by the step's config row and focuses on it, sometimes after
 * a delay, a camera trip or a dialog load. For the kinds that are tapped, HandleClickHighlightSpot
 * then reports the step finished and passes the tap on to the real widget, army or formation grid.
 * A step that cannot be shown ends the whole module through ForceFinish, because its blocker would
 * otherwise stay up. Late callbacks hold the controller weakly and check it again, since the step
 * may have gone meanwhile.
 */
#include "services/guidance/GuidanceControllers.h"

#include <exception>
#include <iterator>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "battle/core/Battle.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/EventDef.h"
#include "cards/CardFaction.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/toggle.h"
#include "framework/HotBehaviourTrigger.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "framework/ZRTimer.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/maincity/MainCityTMBuildingCtrl.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/guidance/HotTempGuide.h"
#include "services/guidance/ISpecialGuidance.h"
#include "services/unlocks/FunctionUnlockNotices.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/StyledButtons.h"
#include "ui/widgets/UIButton.h"

namespace {

// The exit for a step that cannot go on: it ends the module, whereas Reporter's callback reports a
// single step as done.
void ForceFinish() { GuidanceSystemManager::Instance().ForceFinishCurModuleGuidance(); }

// Runs `body`; an exception is logged, ends the module and goes on to the caller.
template <class Body>
void Guarded(const char* what, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        // Logged before the module is ended, so the cause is on record whatever the teardown does;
        // the bare throw below passes on the original exception.
        eng::log::error(std::string("guidance ") + what + ": " + e.what());
        ForceFinish();
        throw;
    }
}

// Paths start at the default panel. A missing panel, an empty path and a path that leads nowhere
// all give null, so callers need a single test.
eng::SceneObject* UnderPanel(const std::string& path) {
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    eng::Transform* found = panel && !path.empty() ? panel->find(path) : nullptr;
    return found ? &found->owner() : nullptr;
}

void Select(eng::SceneObject& go) { eng::EventSystem::current().set_selected_game_object(&go); }

// The first click forwarder on the object (of any kind when `clicksOnly` is false).
HotBehaviourTrigger* Forwarder(const eng::SceneObject& go, bool clicksOnly) {
    for (const auto& c : go.components()) {
        auto* trigger = dynamic_cast<HotBehaviourTrigger*>(c.get());
        // A destroyed component can still be in the object's list, so it is passed over and the
        // search goes on.
        if (!trigger || trigger->destroyed()) continue;
        if (!clicksOnly || trigger->triggerType == eng::EventTriggerType::PointerClick) return trigger;
    }
    return nullptr;
}

// The object's own widget wins; its children are searched only when it has none.
eng::Selectable* SelectableOf(eng::SceneObject& go) {
    if (auto* own = go.get<eng::Selectable>()) return own;
    return go.get_in_children<eng::Selectable>(true);
}

// The step's report, taken before the call: the report destroys the
// controller's object.
std::function<void()> Reporter(const GuidanceBaseCtrl& ctrl) {
    // Callback and id are copied, so the returned function never touches the controller and can
    // run after it is gone. The step's data must exist when this is called. With no callback set,
    // the result does nothing.
    return [finished = ctrl.OnGuidanceFinished, id = ctrl.GuidanceData()->Id()] {
        if (finished) finished(id);
    };
}

// Waits while `go` lives and `pending` holds, then runs `then`; `go`
// destroyed first, by whatever path (its handle reads none), runs `lost`
// instead.
eng::Routine WhileAlive(eng::Ref<eng::SceneObject> go, std::function<bool()> pending, std::function<void()> then,
                        std::function<void()> lost) {
    while (go && pending()) co_await eng::end_of_frame();
    // The loop ends either because the object went or because the wait is over, and only this
    // second look at the handle tells which. An object already gone at the start runs `lost`
    // without waiting a frame.
    if (go) {
        if (then) then();
    } else if (lost) {
        lost();
    }
}

// Waits for the widget to show; one destroyed meanwhile (a rebuilt view
// leaves the old object behind) runs `lost` instead.
eng::Routine UntilActive(eng::Ref<eng::SceneObject> go, std::function<void()> then, std::function<void()> lost) {
    // The lambda may dereference its handle because WhileAlive tests the same object before each
    // call to it.
    return WhileAlive(go, [go] { return !go->active_self(); }, std::move(then), std::move(lost));
}

// The controller is still the step on screen.
bool OnScreen(const std::shared_ptr<GuidanceBaseCtrl>& ctrl) {
    // A null controller is never on screen, so the result of a weak lock can be passed straight
    // in. Late callbacks ask this before ForceFinish; otherwise a leftover of an old step could
    // end the module while a later step is showing.
    return ctrl && GuidanceSystemManager::Instance().CurGuidanceCtrl == ctrl;
}

// A dialog that goes while its step still waits on it ends the module, as a
// dialog missing at the show does: its load-finished or finish callback never
// comes then. Its object is followed rather than its close callback, which a
// dialog destroying itself never runs; the wait dies with the controller. The
// wait is over only once it is seen done with the dialog alive: a teardown
// completes an unfinished show animation, and a spot it shows is no show.
void EndModuleIfGoneWhileWaiting(GuidanceBaseCtrl& ctrl, const HotBaseDialog& dialog,
                                 std::function<bool(const GuidanceBaseCtrl&)> waiting, std::string line) {
    // Held weakly so that the watch does not itself keep the controller alive.
    std::weak_ptr<GuidanceBaseCtrl> weak = ctrl.weak_from_this();
    auto pending = [weak, waiting] {
        auto self = weak.lock();
        // Turns false when the manager moves to another step or when the awaited thing has
        // happened. Either way the watch ends quietly, since it is started with an empty `then`.
        return OnScreen(self) && waiting(*self);
    };
    auto lost = [weak, line] {
        // The dialog may go because the step itself has just ended; that is no failure, so nothing
        // is logged or ended then.
        if (!OnScreen(weak.lock())) return;
        eng::log::error(line);
        ForceFinish();
    };
    // With no object there is nothing to follow, so the dialog counts as gone already.
    if (!dialog.gameObject) {
        lost();
        return;
    }
    if (ctrl.emptyMono) ctrl.emptyMono->start_routine(WhileAlive(dialog.gameObject, pending, {}, lost));
}

}  // namespace

// ---------------------------------------------------------------- scene widget

void SceneUiGuidanceCtrl::ShowGuidance() {
    Guarded("scene widget", [this] { Show(); });
}

// Takes one of two routes once the target is found. A step triggered by the last one, whose widget
// is still inactive, waits for the widget to show and does not pause the battle. Any other step
// pauses the battle where its command asks for it and focuses one frame later.
void SceneUiGuidanceCtrl::Show() {
    GuidanceBaseCtrl::ShowGuidance();
    const std::string& path = GuidanceData()->HightlightContent();
    eng::SceneObject* target = UnderPanel(path);
    if (!target) {
        eng::log::warning("未在场景中中找到目标高亮物体" + path);
        ForceFinish();
        return;
    }
    triggerGo = target;
    // The focus comes later, from a frame wait or a routine, and must do nothing if the controller
    // has been destroyed by then.
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    auto focus = [weak] {
        if (auto self = std::static_pointer_cast<SceneUiGuidanceCtrl>(weak.lock())) self->Focus();
    };
    if (GuidanceData()->TriggerByLastOne() && !target->active_self()) {
        auto lost = [weak, path] {
            if (!OnScreen(weak.lock())) return;
            eng::log::warning("未在场景中中找到目标高亮物体" + path);
            ForceFinish();
        };
        if (emptyMono) emptyMono->start_routine(UntilActive(triggerGo, focus, lost));
        return;
    }
    // Comes after the target check, so a step with a missing target returns above without having
    // paused anything.
    PauseBattle(true);
    WaitForSeveralFrame(1, focus);
}

// Runs after a wait, so the target stored by Show may have been destroyed since; its handle then
// reads none.
void SceneUiGuidanceCtrl::Focus() {
    if (triggerGo) {
        FocusOnUiItem(triggerGo->transform());
        return;
    }
    // Destroyed before the end of the frame: a missing target like any other.
    if (!OnScreen(shared_from_this())) return;
    eng::log::warning("未在场景中中找到目标高亮物体" + GuidanceData()->HightlightContent());
    ForceFinish();
}

// Acts only when the whole command string equals one of the two tags; a string holding a tag among
// other text pauses nothing. The command is also the tag sent with the event, so pause and resume
// carry the same one.
void SceneUiGuidanceCtrl::PauseBattle(bool pause) {
    const std::string& cmd = GuidanceData()->TriggerSceneCommand();
    if (cmd != kSkillCdTag && cmd != kStarBattleTag) return;
    if (pause) {
        auto battle = BattleLogic::Battle::current();
        if (!battle) return;
        // Remembered so that the resume reaches this very battle even if another has become
        // current by then. The reference is weak and does not prolong the battle's life.
        pausedBattle_ = battle;
        battle->GetEvent<BattleLogic::EVENT_DEF::COMMAND_PAUSE_BY_TAG>().Call(cmd, true);
        return;
    }
    // The battle it paused, else the running one.
    auto battle = std::exchange(pausedBattle_, {}).lock();
    // The exchange above has emptied pausedBattle_, which keeps DestoryMask from sending a second
    // resume after Tap's. The fallback also serves a step that never paused, because Tap asks for
    // a resume in every case.
    if (!battle) battle = BattleLogic::Battle::current();
    if (battle) battle->GetEvent<BattleLogic::EVENT_DEF::COMMAND_PAUSE_BY_TAG>().Call(cmd, false);
}

void SceneUiGuidanceCtrl::DestoryMask() {
    // Covers a mask taken down without a tap, which would otherwise leave the battle paused. A
    // step that paused nothing has an empty reference, which counts as expired, so no resume is
    // sent.
    if (!pausedBattle_.expired()) PauseBattle(false);
    GuidanceBaseCtrl::DestoryMask();
}

void SceneUiGuidanceCtrl::HandleClickHighlightSpot() {
    Guarded("scene widget tap", [this] { Tap(); });
}

// Plays the tap by the first thing that fits. An enabled widget goes by its click forwarder, else
// as a button, else as a toggle; a UIButton script is used when the object has no widget of its
// own or that widget is disabled. In each case the step is reported first and the widget acted on
// afterwards.
void SceneUiGuidanceCtrl::Tap() {
    // Finishing destroys this controller's object; the controller stays for the call.
    auto keep = shared_from_this();
    const auto finish = Reporter(*this);
    // Resumes before any of the early returns below, so that no way out of the tap leaves the
    // battle held.
    PauseBattle(false);
    eng::Ref<eng::SceneObject> go = triggerGo;
    // A target that vanished after it was shown counts as a finished step here, not as a failed
    // module.
    if (!go) {
        finish();
        return;
    }
    eng::Selectable* own = go->get<eng::Selectable>();
    auto script = HotGameObjectExt::GetHotComponent<UIButton>(*go);
    // Children are searched only when the object has neither a widget of its own nor a UIButton
    // script; with a script alone, the selectable stays empty and the script is invoked at the
    // end.
    eng::Ref<eng::Selectable> selectable(own ? own : (script ? nullptr : SelectableOf(*go)));
    if (!selectable && !script) {
        eng::log::error("高亮物体不是可交互物体:" + go->name());
        finish();
        return;
    }
    // A disabled widget ends the step here only if there is no script; with one, control passes on
    // to the script's click below.
    if (selectable && !selectable->is_interactable() && !script) {
        // The game's rule for a disabled target: the step ends, the target stays untouched.
        eng::log::error("当前高亮物体已被禁用，无法点击");
        finish();
        return;
    }
    if (selectable && selectable->is_interactable()) {
        eng::SceneObject& target = selectable->owner();
        if (HotBehaviourTrigger* trigger = Forwarder(target, true)) {
            // The report can destroy the target along with its view, so the trigger is held by a
            // handle and tested again before it fires.
            eng::Ref<HotBehaviourTrigger> ref(trigger);
            finish();
            if (ref) ref->DoTrigger();
            return;
        }
        const eng::Selectable& picked = *selectable.get();
        // This is the exact class of the object, not a base it derives from. A class derived from
        // Button other than ZrCommonButton does not match below and ends the step unplayed.
        const std::type_info& type = typeid(picked);
        if (type == typeid(eng::Button) || type == typeid(ZrCommonButton)) {
            finish();
            if (auto* button = static_cast<eng::Button*>(selectable.get())) {
                button->press();
                Select(button->owner());
            }
            return;
        }
        if (type == typeid(eng::Toggle) || type == typeid(ZrLableToggle)) {
            finish();
            if (auto* toggle = static_cast<eng::Toggle*>(selectable.get())) {
                // Sets the toggle on rather than flipping it, so a toggle that is already on stays
                // on.
                toggle->set_is_on(true);
                Select(toggle->owner());
            }
            return;
        }
        // Another kind of widget: the tap cannot be played; the step ends
        // without touching it, as for a disabled one.
        finish();
        return;
    }
    // Reached only with a UIButton script whose object has no enabled widget of its own; every
    // other case has returned above.
    finish();
    if (script && !IsNone(script)) {
        script->onClick().invoke();
        // The click handler may have removed the button's object, so it is tested again before it
        // is selected.
        if (script->gameObject) Select(*script->gameObject);
    }
}

// ---------------------------------------------------------------- dialog widget

void DialogUiGuidanceCtrl::ShowGuidance() {
    GuidanceBaseCtrl::ShowGuidance();
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    // The dialog is looked up only after kSearchDelay. The step can end in that time, hence the
    // weak reference and the Alive test before the search.
    Delay(kSearchDelay, [weak] {
        auto self = std::static_pointer_cast<DialogUiGuidanceCtrl>(weak.lock());
        if (!self || !self->Alive()) return;
        // Guarded like the others: an exception here would leave the blocker up.
        try {
            self->Search();
        } catch (const std::exception& e) {
            // Unlike Guarded, this does not rethrow: the exception is logged, the module ends and
            // the delay callback returns normally.
            eng::log::error(std::string("guidance dialog widget: ") + e.what());
            ForceFinish();
        }
    });
}

// The step's scene command serves here as the name of the dialog's object. The dialog must be
// open, and the widget must then be found by its path; a miss in either ends the module.
void DialogUiGuidanceCtrl::Search() {
    const std::string& name = GuidanceData()->TriggerSceneCommand();
    std::shared_ptr<HotBaseDialog> dialog;
    for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs()) {
        // The list holds weak references, so an entry may have expired or its object may be gone.
        // The first live dialog with the right name is taken.
        auto open = hot.lock();
        if (open && !IsNone(open) && open->gameObject && open->gameObject->name() == name) {
            dialog = open;
            break;
        }
    }
    if (!dialog) {
        eng::log::error("未在游戏场景中找到" + name + "弹窗");
        ForceFinish();
        return;
    }
    triggerHotDiloagCtrl = dialog;
    const std::string& path = GuidanceData()->HightlightContent();
    // Searched from the default panel and not from the dialog just found, so the configured path
    // has to lead through the dialog as well.
    eng::SceneObject* target = UnderPanel(path);
    if (!target) {
        eng::log::error("未在弹窗中找到目标高亮物体" + path);
        ForceFinish();
        return;
    }
    triggerGo = target;
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    // Runs at once for a loaded dialog, else from its finish callback. The dialog may have been
    // rebuilt by then, so a lost widget ends the module, but only while this step is still the one
    // on screen.
    auto focus = [weak, path] {
        auto self = std::static_pointer_cast<DialogUiGuidanceCtrl>(weak.lock());
        if (!self || !self->Alive()) return;
        if (self->triggerGo) {
            self->FocusOnUiItem(self->triggerGo->transform());
        } else if (OnScreen(self)) {
            eng::log::error("未在弹窗中找到目标高亮物体" + path);
            ForceFinish();
        }
    };
    if (dialog->LoadFinished()) {
        focus();
        return;
    }
    // Focus has to wait for the dialog to finish loading. The watch started below counts the step
    // as waiting until SpotClickArea exists, that is, until there is a spot to tap.
    dialog->addFinishCallback(focus);
    // Hidden, swept or destroyed before its show ends, that callback never comes.
    EndModuleIfGoneWhileWaiting(
        *this, *dialog, [](const GuidanceBaseCtrl& ctrl) { return !ctrl.SpotClickArea; },
        "未在游戏场景中找到" + name + "弹窗");
}

void DialogUiGuidanceCtrl::HandleClickHighlightSpot() {
    Guarded("dialog widget tap", [this] { Tap(); });
}

// Narrower than the scene widget's tap: it looks on the object itself and not in its children,
// accepts a forwarder of any trigger type, and presses buttons but no toggles.
void DialogUiGuidanceCtrl::Tap() {
    auto keep = shared_from_this();
    const auto finish = Reporter(*this);
    // Takes back the finish callback registered in Search, so that the dialog does not call into a
    // step that is already over.
    if (auto dialog = triggerHotDiloagCtrl.lock()) dialog->ClearDialogFinishCallback();
    eng::Ref<eng::SceneObject> go = triggerGo;
    if (!go) {
        finish();
        return;
    }
    // Comes before the interactable test, so a forwarder fires even when the widget beside it is
    // disabled.
    if (HotBehaviourTrigger* trigger = Forwarder(*go, false)) {
        eng::Ref<HotBehaviourTrigger> ref(trigger);
        finish();
        if (ref) ref->DoTrigger();
        return;
    }
    eng::Ref<eng::Selectable> selectable(go->get<eng::Selectable>());
    // Taps that cannot be played end the step untouched rather than leave a
    // spot whose only way out is the skip corner.
    if (!selectable) {
        eng::log::error("高亮物体上不具有可点击组件");
        finish();
        return;
    }
    if (!selectable->is_interactable()) {
        eng::log::error("当前高亮物体已被禁用，无法点击");
        finish();
        return;
    }
    const eng::Selectable& picked = *selectable.get();
    // Read before the report, while the widget surely exists. A type_info lives as long as the
    // program, so comparing it afterwards is valid even if the widget has gone.
    const std::type_info& type = typeid(picked);
    finish();
    if (type == typeid(eng::Button) || type == typeid(ZrCommonButton))
        if (auto* button = static_cast<eng::Button*>(selectable.get())) button->press();
}

// ---------------------------------------------------------------- main-city building

void MainCityBuildingGuidanceCtrl::ShowGuidance() {
    Guarded("main-city building", [this] { Show(); });
}

// The highlight content is a building id, not a path. A missing scene and a building the scene
// does not return are treated alike; a building without its button is logged separately. All of
// them end the module.
void MainCityBuildingGuidanceCtrl::Show() {
    GuidanceBaseCtrl::ShowGuidance();
    const std::string& id = GuidanceData()->HightlightContent();
    MainCityTMSceneCtrl* scene = MainCityTMSceneCtrl::inst();
    auto building = scene ? scene->GetBuilding(id) : nullptr;
    if (!building) {
        eng::log::warning("当前主城中还未解锁id为" + id + "建筑");
        ForceFinish();
        return;
    }
    if (!building->btnBuilding) {
        eng::log::warning("未找建筑物体");
        ForceFinish();
        return;
    }
    // The button's object is stored, not the building's, so Tap starts its search for a widget
    // from the button.
    triggerGo = &building->btnBuilding->owner();
    FocusOnUiItem(triggerGo->transform());
}

void MainCityBuildingGuidanceCtrl::HandleClickHighlightSpot() {
    Guarded("main-city building tap", [this] { Tap(); });
}

// Finds the widget on the stored object or in its children, then prefers a forwarder of any
// trigger type to a plain button press.
void MainCityBuildingGuidanceCtrl::Tap() {
    auto keep = shared_from_this();
    const auto finish = Reporter(*this);
    eng::Ref<eng::SceneObject> go = triggerGo;
    eng::Ref<eng::Selectable> selectable(go ? SelectableOf(*go) : nullptr);
    if (!selectable) {
        // Logged as the game does; the step ends rather than hold the screen.
        eng::log::error("高亮物体不是可交互物体");
        finish();
        return;
    }
    // Unlike the other controllers this one plays a disabled building's tap.
    if (!selectable->is_interactable()) eng::log::error("当前高亮物体已被禁用，无法点击");
    // Looked for on the widget's own object, which may be a child of the highlighted one.
    if (HotBehaviourTrigger* trigger = Forwarder(selectable->owner(), false)) {
        eng::Ref<HotBehaviourTrigger> ref(trigger);
        finish();
        if (ref) ref->DoTrigger();
        return;
    }
    finish();
    const eng::Selectable& picked = *selectable.get();
    if (typeid(picked) == typeid(eng::Button))
        if (auto* button = static_cast<eng::Button*>(selectable.get())) button->press();
}

// ---------------------------------------------------------------- map item

namespace {

// Turns a parse error into an empty result so that each caller can choose its default: 0 for a map
// id, an item type or a formation index, and -1 for a tile id.
std::optional<int32_t> Int(const std::string& text) {
    try {
        return eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// By name or number; an unknown one reads as None.
AdvTileItemType ItemTypeOf(const std::string& text) {
    // A name's position is the enum value it is cast to, so the order must follow AdvTileItemType.
    // "Building" stands at index 3 and gives value 3. Case matters: "boss" matches no name, fails
    // as a number too and gives 0.
    static const char* const kNames[] = {"None", "Battle", "Npc", "Building", "Res", "Max", "ActivityBattle", "ExpeditionBuff", "Boss"};
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (text == kNames[i]) return static_cast<AdvTileItemType>(i);
    // A number is cast without a range check, so "8" gives the same value as "Boss", and "42"
    // gives a value that none of the names stands for.
    return static_cast<AdvTileItemType>(Int(text).value_or(0));
}

ZRTMTile* TileOf(int id) {
    ZRTMTileMap* map = ZRTileMapEngine::map();
    return map ? map->GetTile(id) : nullptr;
}

// While `pending` holds: the map stays the one shown, else `lost` runs once.
eng::Routine WhileMapStays(ZRTMTileMap* map, std::function<bool()> pending, std::function<void()> lost) {
    // The map pointer is only compared, never dereferenced, so it may outlast its map. The first
    // check comes before any wait, so a dialog already closed is noticed at once.
    while (pending()) {
        auto dialog = Dialogs::TilemapDialog();
        if (!dialog || IsNone(dialog) || !dialog->shown() || ZRTileMapEngine::map() != map) {
            lost();
            co_return;
        }
        co_await eng::end_of_frame();
    }
}

}  // namespace

// Reads "type;map;tile". "Boss;3;120" gives Boss, map 3, tile 120; "Npc;x" gives Npc, map 0 for
// the unreadable number and tile -1 for the absent one. ShowGuidance uses all three fields, so
// they must be filled before it reads them.
void AdvMapItemGuidanceCtrl::SplitHighlightParam() {
    const std::vector<std::string> parts = HotHelper::Split(GuidanceData()->HightlightContent(), ';');
    ItemType = ItemTypeOf(parts.size() > 0 ? parts[0] : "");
    triggerMapId = parts.size() > 1 ? Int(parts[1]).value_or(0) : 0;
    triggerTileId = parts.size() > 2 ? Int(parts[2]).value_or(-1) : -1;
}

void AdvMapItemGuidanceCtrl::ShowGuidance() {
    GuidanceBaseCtrl::ShowGuidance();
    auto dialog = Dialogs::TilemapDialog();
    // The item is looked up by tile alone, in the map dialog as it stands; the map id only goes
    // into the log messages here.
    FocusMapItemCtrl = dialog ? dialog->GetMapItemByTileId(triggerTileId) : nullptr;
    const std::string map = std::to_string(triggerMapId);
    const std::string tile = std::to_string(triggerTileId);
    if (!FocusMapItemCtrl) {
        eng::log::error("未在" + map + "地图上找到id为：" + tile + "的地图元素");
        ForceFinish();
        return;
    }
    // An item without a sprite is hidden and offers nothing to focus on, so the module ends.
    if (!FocusMapItemCtrl->tmSprite()) {
        eng::log::error(map + "地图上id为：" + tile + "的地图元素处于隐藏状态");
        ForceFinish();
        return;
    }
    // A boss is first shown by a camera trip, and its spot appears only after the camera has come
    // back to the army. Other items get their spot right away.
    if (ItemType == AdvTileItemType::Boss) BossPath();
    else FocusItem();
}

void AdvMapItemGuidanceCtrl::FocusItem() {
    // Fetched again instead of being passed in, because on the boss path the sprite can disappear
    // during the camera trip.
    ZRTMSpriteImpl* sprite = FocusMapItemCtrl ? FocusMapItemCtrl->tmSprite() : nullptr;
    if (sprite) FocusOnInAdvMap(sprite->owner().transform(), GuidanceData()->HighlightSpotSize());
    // Nothing to tap would leave only the blocker.
    if (!SpotClickArea) ForceFinish();
}

// Runs as a chain of callbacks: cover the screen, move to the boss, hold for kBossPause, move back
// to the army, uncover, focus. waiting_ stays set along the way, so that WatchMap can end the
// module if the map goes and the next callback never comes.
void AdvMapItemGuidanceCtrl::BossPath() {
    ShowTransparentMask();
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    ZRTMTile* boss = TileOf(triggerTileId);
    if (!camera || !boss) {
        eng::log::error("guidance: no map camera or tile " + std::to_string(triggerTileId) + " for the boss");
        ForceFinish();
        return;
    }
    // Set before WatchMap, whose routine ends as soon as it reads false.
    waiting_ = true;
    WatchMap();
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    // Each stage locks the controller anew through this helper. The nested lambdas copy it and so
    // hold no more than a weak reference; a step that ended in between stops the chain.
    auto self = [weak] {
        auto ctrl = std::static_pointer_cast<AdvMapItemGuidanceCtrl>(weak.lock());
        return ctrl && ctrl->Alive() ? ctrl : nullptr;
    };
    camera->MoveTo(boss->mapPosition(), true, [self] {
        auto ctrl = self();
        if (!ctrl) return;
        ctrl->Delay(kBossPause, [self] {
            auto ctrl = self();
            if (!ctrl) return;
            auto dialog = Dialogs::TilemapDialog();
            ZRTMSpriteImpl* army = dialog && dialog->LocalPlayerCtrl ? dialog->LocalPlayerCtrl->sprite() : nullptr;
            ZRTMTile* home = army ? TileOf(army->locationTile()) : nullptr;
            ZRTMCamera* camera = ZRTileMapEngine::camera();
            if (!home || !camera) {
                eng::log::error("guidance: no army to move the camera back to");
                ForceFinish();
                return;
            }
            camera->MoveTo(home->mapPosition(), true, [self] {
                auto ctrl = self();
                if (!ctrl) return;
                // Cleared first, which lets the map watch end quietly; then the cover goes, and
                // only then is the tappable spot put up.
                ctrl->waiting_ = false;
                ctrl->DestoryMask();
                ctrl->FocusItem();
            });
        });
    });
}

// Used by both the boss trip and the walk. It remembers the map shown at the time of the call and
// ends the module if that map is replaced or its dialog closes while waiting_ is set.
void AdvMapItemGuidanceCtrl::WatchMap() {
    if (!emptyMono) return;
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    emptyMono->start_routine(WhileMapStays(
        ZRTileMapEngine::map(),
        [weak] {
            auto ctrl = std::static_pointer_cast<AdvMapItemGuidanceCtrl>(weak.lock());
            return ctrl && ctrl->waiting_;
        },
        [] {
            eng::log::error("guidance: the map went before the step's target was reached");
            ForceFinish();
        }));
}

// The tap sends the army to the item's tile, and the step is reported on arrival, not at the tap.
// Until then the click effect is removed and a transparent mask is up.
void AdvMapItemGuidanceCtrl::HandleClickHighlightSpot() {
    auto keep = shared_from_this();
    ShowTransparentMask();
    eng::SceneObject* effect = ClickEffectGo.get();
    if (effect) eng::destroy(*effect);
    ClickEffectGo = {};
    auto dialog = Dialogs::TilemapDialog();
    std::shared_ptr<AdvPlayerItem> army = dialog ? dialog->LocalPlayerCtrl : nullptr;
    ZRTMTile* target = TileOf(triggerTileId);
    if (!army || IsNone(army) || !target) {
        eng::log::error("guidance: no army or tile " + std::to_string(triggerTileId) + " to walk to");
        ForceFinish();
        return;
    }
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    const auto finish = Reporter(*this);
    army->OnClickToMove(target, [weak, finish] {
        auto ctrl = std::static_pointer_cast<AdvMapItemGuidanceCtrl>(weak.lock());
        // An arrival counts only while the step waits for it. Clearing waiting_ before the report
        // stops both watches and makes a repeated call do nothing.
        if (!ctrl || !ctrl->Alive() || !ctrl->waiting_) return;
        ctrl->waiting_ = false;
        finish();
    });
    // Has to be set before the watches start, since each of them takes a cleared flag to mean that
    // the wait is over.
    waiting_ = true;
    WatchMap();
    WatchWalk();
}

namespace {

// The walk starts after its begin delay; one that never starts, or stops
// without its arrival, leaves `lost` to run.
eng::Routine UntilWalkEnds(std::weak_ptr<AdvPlayerItem> army, std::function<bool()> pending, std::function<void()> lost) {
    // Before the begin delay has passed, the army reads as not moving, which would look like a
    // walk that failed. The extra frame lets the start take effect.
    co_await eng::wait_seconds(AdvMovableItem::kBeginDelay);
    co_await eng::end_of_frame();
    for (;;) {
        auto walker = army.lock();
        // Asked before the army's state: after a normal arrival waiting_ is already cleared, so
        // the routine leaves without calling `lost`.
        if (!pending()) co_return;
        if (!walker || IsNone(walker) || !walker->IsMoving) break;
        co_await eng::end_of_frame();
    }
    // The arrival runs at the walk's end, before the walk reads as stopped.
    if (pending()) lost();
}

}  // namespace

// Covers what WatchMap cannot see: the map stays open but the army never sets out or stops short,
// so its arrival callback does not come.
void AdvMapItemGuidanceCtrl::WatchWalk() {
    auto dialog = Dialogs::TilemapDialog();
    if (!emptyMono || !dialog) return;
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    emptyMono->start_routine(UntilWalkEnds(
        dialog->LocalPlayerCtrl,
        [weak] {
            auto ctrl = std::static_pointer_cast<AdvMapItemGuidanceCtrl>(weak.lock());
            return ctrl && ctrl->waiting_;
        },
        [] {
            eng::log::error("guidance: the army did not reach the step's map item");
            ForceFinish();
        }));
}

// ---------------------------------------------------------------- formation cell

namespace {

// Ends the module itself when there is no grid, so callers simply return on null.
BattleLogic::FormationComp* Formation() {
    auto field = BattleLogic::BattleFieldController::inst();
    BattleLogic::FormationComp* grid = field ? field->FormationComp() : nullptr;
    // Blocked with nothing to tap otherwise: the module ends.
    if (!grid) {
        eng::log::warning("阵容格子控制器实例为空");
        ForceFinish();
    }
    return grid;
}

}  // namespace

void EmbattleFormationGuidanceCtrl::SplitHighlightParam() {
    // "3" selects index 3; empty or unreadable text falls back to index 0.
    hightlightFormationIndex = Int(GuidanceData()->HightlightContent()).value_or(0);
}

namespace {

// The player's cell by index; a cell the side does not hold (the grid raises)
// is a missing target like the others.
eng::SceneObject* PlayerCell(BattleLogic::FormationComp& grid, int index) {
    try {
        return grid.QueryFormGameObject(CardFaction::Army1, index);
    } catch (const std::exception& e) {
        eng::log::warning(std::string("guidance: no formation cell ") + std::to_string(index) + ": " + e.what());
        return nullptr;
    }
}

}  // namespace

void EmbattleFormationGuidanceCtrl::ShowGuidance() {
    GuidanceBaseCtrl::ShowGuidance();
    BattleLogic::FormationComp* grid = Formation();
    if (!grid) return;
    if (eng::SceneObject* cell = PlayerCell(*grid, hightlightFormationIndex))
        FocusGameObjectInBattleField(cell->transform(), GuidanceData()->HighlightSpotSize());
    // A missing cell and a focus that produced no spot both end here, so a single test covers the
    // two failures.
    if (!SpotClickArea) ForceFinish();
}

void EmbattleFormationGuidanceCtrl::HandleClickHighlightSpot() {
    auto keep = shared_from_this();
    // Grid and cell are looked up again at the tap, because the battlefield may have changed since
    // the spot was shown.
    BattleLogic::FormationComp* grid = Formation();
    if (!grid) return;
    if (!PlayerCell(*grid, hightlightFormationIndex)) {
        ForceFinish();
        return;
    }
    // The cell is chosen before the step is reported.
    grid->SelectSelfFormationByIndex(hightlightFormationIndex);
    Reporter(*this)();
}

// ---------------------------------------------------------------- unlock notice item

void FunctionUnlockDialogGuidanceCtrl::ShowGuidance() {
    Guarded("unlock notice", [this] { Show(); });
}

// Searches the open unlock notices for the record with the step's id, then focuses on that
// record's forward button. A single notice has one button of its own; a list notice needs the
// matching row, which is scrolled to the centre first when there are several records.
void FunctionUnlockDialogGuidanceCtrl::Show() {
    GuidanceBaseCtrl::ShowGuidance();
    const std::string& id = GuidanceData()->HightlightContent();
    bool anyNotice = false;
    std::shared_ptr<FunctionUnlockDialogBaseCtrl> notice;
    FunctionUnlockConfigDataPtr record;
    for (const auto& [dialogId, hot] : HotBaseDialog::GetAllDialogs()) {
        auto candidate = std::dynamic_pointer_cast<FunctionUnlockDialogBaseCtrl>(hot.lock());
        if (!candidate || IsNone(candidate)) continue;
        // Keeps two failures apart for the log: no notice open at all, and a notice open that does
        // not hold this id.
        anyNotice = true;
        for (const auto& r : candidate->AllFunctionUnlockConfigDatas())
            if (r && r->Id() == id) {
                record = r;
                break;
            }
        // Record and notice are set together, so once the notice check below has passed, the
        // record can be dereferenced.
        if (record) {
            notice = candidate;
            break;
        }
    }
    if (!anyNotice) {
        eng::log::error("未在游戏场景中找到" + GuidanceData()->TriggerSceneCommand() + "弹窗");
        ForceFinish();
        return;
    }
    const std::string cannotGo = "配置错误，id：" + id + "解锁配置配置为不可传送，无法开启引导";
    if (!notice) {
        eng::log::error("配置出错，本次没有解锁id为" + id + "的解锁内容");
        ForceFinish();
        return;
    }
    if (!record->CanForward()) {
        eng::log::error(cannotGo);
        ForceFinish();
        return;
    }
    functionUnlockDiloagCtrl = notice;
    // Puts the notice last among its siblings, so that it is drawn over the others.
    if (notice->gameObject) notice->gameObject->transform().set_as_last_sibling();
    // Both the type and the object's name must match before the notice is treated as the single
    // kind; otherwise its rows are searched.
    if (auto single = std::dynamic_pointer_cast<SingleFunctionUnlockDialogCtrl>(notice);
        single && single->gameObject && single->gameObject->name() == SingleFunctionUnlockDialogCtrl::NAME) {
        fowardBtn = single->ForwardBtn;
        if (fowardBtn) FocusOnUiItem(fowardBtn->owner().transform());
        return;
    }
    std::shared_ptr<FunctionUnlockItemCtrl> row;
    for (const auto& item : notice->AllFunctionUnlockItemCtrls())
        if (item && item->CurConfigData() && item->CurConfigData()->Id() == id) {
            row = item;
            break;
        }
    if (!row) {
        eng::log::error("未在解锁弹窗中找到ID为" + id + "的解锁内容");
        ForceFinish();
        return;
    }
    // The row carries its own config data, so it is checked as well as the record found in the
    // notice's list.
    if (!row->CurConfigData()->CanForward()) {
        eng::log::error(cannotGo);
        ForceFinish();
        return;
    }
    fowardBtn = row->ForwardButton;
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    auto focus = [weak] {
        auto self = std::static_pointer_cast<FunctionUnlockDialogGuidanceCtrl>(weak.lock());
        if (self && self->Alive() && self->fowardBtn) self->FocusOnUiItem(self->fowardBtn->owner().transform());
    };
    // A lone record needs no scrolling; one frame's wait is enough before the focus.
    if (notice->AllFunctionUnlockConfigDatas().size() == 1) {
        ZRTimer::WaitForSeveralFrame(1, focus);
        return;
    }
    auto& manager = GuidanceSystemManager::Instance();
    // Shared because the callbacks run after this method has returned and both need the token to
    // take down the same mask.
    auto token = std::make_shared<std::string>(manager.ShowMask());
    const bool found = notice->CenterFunctionItemById(id, [weak, token, focus] {
        // Done before the controller is looked at, so the mask comes down even if the step ended
        // during the scroll. The focus follows after kAfterCentring.
        GuidanceSystemManager::Instance().HideMask(*token);
        auto self = weak.lock();
        if (!self) return;
        self->Delay(kAfterCentring, [token, focus] {
            GuidanceSystemManager::Instance().HideMask(*token);
            focus();
        });
    });
    if (!found) {
        // The notice heard no such row: its callback never comes.
        manager.HideMask(*token);
        ForceFinish();
    }
}

void FunctionUnlockDialogGuidanceCtrl::HandleClickHighlightSpot() {
    Guarded("unlock notice tap", [this] { Tap(); });
}

void FunctionUnlockDialogGuidanceCtrl::Tap() {
    auto keep = shared_from_this();
    // Copied out before the report, which destroys the controller's object. The notice may close
    // as well, so the handle is tested again before the press.
    eng::Ref<eng::Button> button = fowardBtn;
    Reporter(*this)();
    if (button) button->press();
}

// ---------------------------------------------------------------- dialogue

void LongDialogGuidanceCtrl::ShowGuidance() {
    // There is no spot to tap: the step is reported by the dialogue's own finish callback. The
    // watch set up at the end lasts as long as the step is on screen; after a normal end the
    // manager has moved on, so the dialogue's closing is not taken for a failure.
    try {
        GuidanceBaseCtrl::ShowGuidance();
        std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
        const int id = GuidanceData()->Id();
        auto finished = OnGuidanceFinished;
        auto dialog = AdvInteractionDialogCtrl::Show(
            GuidanceData()->LongDialogId(),
            [weak, finished, id] {
                // The dialogue can outlive the step, and a step that is gone must not be reported.
                if (weak.expired() || !finished) return;
                finished(id);
            },
            {});
        // A dialogue that does not open would leave only the blocker.
        if (!dialog || IsNone(dialog)) {
            // The expiry test comes first because the controller may have been destroyed while the
            // dialogue was being opened. The comparison then leaves a module alone that has
            // already moved on to another step.
            if (!weak.expired() && GuidanceSystemManager::Instance().CurGuidanceCtrl.get() == this) ForceFinish();
            return;
        }
        // A view change or a destroy takes the box without its finish callback.
        EndModuleIfGoneWhileWaiting(
            *this, *dialog, [](const GuidanceBaseCtrl&) { return true; },
            "guidance dialogue " + GuidanceData()->LongDialogId() + " closed before its end");
    } catch (const std::exception& e) {
        eng::log::error(std::string("guidance dialogue: ") + e.what());
        ForceFinish();
        throw;
    }
}

// ---------------------------------------------------------------- special scene

void SpecialSceneGuidanceCtrl::ShowGuidance() {
    GuidanceBaseCtrl::ShowGuidance();
    auto view = UIRoot::current();
    // The cast of a null view gives null too, so having no view and having a view that cannot run
    // special steps share one failure path.
    auto* special = dynamic_cast<ISpecialGuidance*>(view.get());
    if (!special) {
        // Nothing would show: only the blocker would stay.
        eng::log::error("guidance: the view " + std::string(view ? view->GetClass().full_name : "none") +
                        " runs no special step " + std::to_string(GuidanceData()->Id()));
        ForceFinish();
        return;
    }
    // From here the view does the showing; it gets the controller itself, so it can use it for the
    // step.
    special->SceneGuidance(*this);
}

// For a view that accepted the step but has nothing to show for it. An id of 0 in the log means
// that the controller had no data.
void SpecialSceneGuidanceCtrl::EndWithoutScene(const SpecialSceneGuidanceCtrl& ctrl, const char* view) {
    const int id = ctrl.GuidanceData() ? ctrl.GuidanceData()->Id() : 0;
    eng::log::error(std::string("guidance: ") + view + " shows no special step " + std::to_string(id));
    ForceFinish();
}

// ---------------------------------------------------------------- train point

void AdvTrainPointGuidanceCtrl::HandleClickHighlightSpot() {
    // There is no widget to play, so the tap does nothing but report the step; the controller is
    // kept alive until that call returns.
    auto keep = shared_from_this();
    Reporter(*this)();
}

// ---------------------------------------------------------------- the factory

namespace guidance_controllers {

// Gives each value of HighLightContentType its controller; a new value needs an entry here, or the
// factory takes its unknown-type path. Each call of a maker builds a fresh controller, so steps
// share no target or waiting state. AdvTrainPointGuidanceCtrl belongs to no content type and is
// not registered here.
void Register() {
    HotTempGuide::Register(HighLightContentType::SceneUiItem, [] { return std::make_shared<SceneUiGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::DialogUiItem, [] { return std::make_shared<DialogUiGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::MainCityBuilding,
                           [] { return std::make_shared<MainCityBuildingGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::FunctionUnlockItem,
                           [] { return std::make_shared<FunctionUnlockDialogGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::MapItem, [] { return std::make_shared<AdvMapItemGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::EmbattleFormationGrid,
                           [] { return std::make_shared<EmbattleFormationGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::LongDialog, [] { return std::make_shared<LongDialogGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::SpecialScene,
                           [] { return std::make_shared<SpecialSceneGuidanceCtrl>(); });
}

}  // namespace guidance_controllers

#include "services/guidance/GuidanceControllers.h"

#include <exception>
#include <typeinfo>
#include <utility>
#include <vector>

#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/toggle.h"
#include "framework/HotBehaviourTrigger.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRTimer.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "modes/maincity/MainCityTMBuildingCtrl.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/guidance/HotTempGuide.h"
#include "services/guidance/ISpecialGuidance.h"
#include "services/unlocks/FunctionUnlockNotices.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIRoot.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/StyledButtons.h"
#include "ui/widgets/UIButton.h"

namespace {

void ForceFinish() { GuidanceSystemManager::Instance().ForceFinishCurModuleGuidance(); }

// Runs `body`; an exception is logged, ends the module and goes on to the caller.
template <class Body>
void Guarded(const char* what, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        eng::log::error(std::string("guidance ") + what + ": " + e.what());
        ForceFinish();
        throw;
    }
}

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
        if (!trigger || trigger->destroyed()) continue;
        if (!clicksOnly || trigger->triggerType == eng::EventTriggerType::PointerClick) return trigger;
    }
    return nullptr;
}

eng::Selectable* SelectableOf(eng::SceneObject& go) {
    if (auto* own = go.get<eng::Selectable>()) return own;
    return go.get_in_children<eng::Selectable>(true);
}

// The step's report, taken before the call: the report destroys the
// controller's object.
std::function<void()> Reporter(const GuidanceBaseCtrl& ctrl) {
    return [finished = ctrl.OnGuidanceFinished, id = ctrl.GuidanceData()->Id()] {
        if (finished) finished(id);
    };
}

eng::Routine UntilActive(eng::Ref<eng::SceneObject> go, std::function<void()> then) {
    while (go && !go->active_self()) co_await eng::end_of_frame();
    if (go && then) then();
}

}  // namespace

// ---------------------------------------------------------------- scene widget

void SceneUiGuidanceCtrl::ShowGuidance() {
    Guarded("scene widget", [this] { Show(); });
}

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
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    auto focus = [weak] {
        if (auto self = std::static_pointer_cast<SceneUiGuidanceCtrl>(weak.lock())) self->Focus();
    };
    if (GuidanceData()->TriggerByLastOne() && !target->active_self()) {
        if (emptyMono) emptyMono->start_routine(UntilActive(triggerGo, focus));
        return;
    }
    PauseBattle(true);
    WaitForSeveralFrame(1, focus);
}

void SceneUiGuidanceCtrl::Focus() {
    if (triggerGo) FocusOnUiItem(triggerGo->transform());
}

void SceneUiGuidanceCtrl::PauseBattle(bool pause) const {
    const std::string& cmd = GuidanceData()->TriggerSceneCommand();
    if (cmd != kSkillCdTag && cmd != kStarBattleTag) return;
    if (auto battle = BattleLogic::Battle::current())
        battle->GetEvent<BattleLogic::EVENT_DEF::COMMAND_PAUSE_BY_TAG>().Call(cmd, pause);
}

void SceneUiGuidanceCtrl::HandleClickHighlightSpot() {
    Guarded("scene widget tap", [this] { Tap(); });
}

void SceneUiGuidanceCtrl::Tap() {
    // Finishing destroys this controller's object; the controller stays for the call.
    auto keep = shared_from_this();
    const auto finish = Reporter(*this);
    PauseBattle(false);
    eng::Ref<eng::SceneObject> go = triggerGo;
    if (!go) {
        finish();
        return;
    }
    eng::Selectable* own = go->get<eng::Selectable>();
    auto script = HotGameObjectExt::GetHotComponent<UIButton>(*go);
    eng::Ref<eng::Selectable> selectable(own ? own : (script ? nullptr : SelectableOf(*go)));
    if (!selectable && !script) {
        eng::log::error("高亮物体不是可交互物体:" + go->name());
        finish();
        return;
    }
    if (selectable && !selectable->is_interactable() && !script) {
        // The game's rule for a disabled target: the step ends, the target stays untouched.
        eng::log::error("当前高亮物体已被禁用，无法点击");
        finish();
        return;
    }
    if (selectable && selectable->is_interactable()) {
        eng::SceneObject& target = selectable->owner();
        if (HotBehaviourTrigger* trigger = Forwarder(target, true)) {
            eng::Ref<HotBehaviourTrigger> ref(trigger);
            finish();
            if (ref) ref->DoTrigger();
            return;
        }
        const eng::Selectable& picked = *selectable.get();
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
    finish();
    if (script && !IsNone(script)) {
        script->onClick().invoke();
        if (script->gameObject) Select(*script->gameObject);
    }
}

// ---------------------------------------------------------------- dialog widget

void DialogUiGuidanceCtrl::ShowGuidance() {
    GuidanceBaseCtrl::ShowGuidance();
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    Delay(kSearchDelay, [weak] {
        auto self = std::static_pointer_cast<DialogUiGuidanceCtrl>(weak.lock());
        if (!self || !self->Alive()) return;
        // Guarded like the others: an exception here would leave the blocker up.
        try {
            self->Search();
        } catch (const std::exception& e) {
            eng::log::error(std::string("guidance dialog widget: ") + e.what());
            ForceFinish();
        }
    });
}

void DialogUiGuidanceCtrl::Search() {
    const std::string& name = GuidanceData()->TriggerSceneCommand();
    std::shared_ptr<HotBaseDialog> dialog;
    for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs()) {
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
    eng::SceneObject* target = UnderPanel(path);
    if (!target) {
        eng::log::error("未在弹窗中找到目标高亮物体" + path);
        ForceFinish();
        return;
    }
    triggerGo = target;
    std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
    auto focus = [weak] {
        auto self = std::static_pointer_cast<DialogUiGuidanceCtrl>(weak.lock());
        if (self && self->Alive() && self->triggerGo) self->FocusOnUiItem(self->triggerGo->transform());
    };
    if (dialog->LoadFinished()) focus();
    else dialog->addFinishCallback(focus);
}

void DialogUiGuidanceCtrl::HandleClickHighlightSpot() {
    Guarded("dialog widget tap", [this] { Tap(); });
}

void DialogUiGuidanceCtrl::Tap() {
    auto keep = shared_from_this();
    const auto finish = Reporter(*this);
    if (auto dialog = triggerHotDiloagCtrl.lock()) dialog->ClearDialogFinishCallback();
    eng::Ref<eng::SceneObject> go = triggerGo;
    if (!go) {
        finish();
        return;
    }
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
    const std::type_info& type = typeid(picked);
    finish();
    if (type == typeid(eng::Button) || type == typeid(ZrCommonButton))
        if (auto* button = static_cast<eng::Button*>(selectable.get())) button->press();
}

// ---------------------------------------------------------------- main-city building

void MainCityBuildingGuidanceCtrl::ShowGuidance() {
    Guarded("main-city building", [this] { Show(); });
}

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
    triggerGo = &building->btnBuilding->owner();
    FocusOnUiItem(triggerGo->transform());
}

void MainCityBuildingGuidanceCtrl::HandleClickHighlightSpot() {
    Guarded("main-city building tap", [this] { Tap(); });
}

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

// ---------------------------------------------------------------- unlock notice item

void FunctionUnlockDialogGuidanceCtrl::ShowGuidance() {
    Guarded("unlock notice", [this] { Show(); });
}

void FunctionUnlockDialogGuidanceCtrl::Show() {
    GuidanceBaseCtrl::ShowGuidance();
    const std::string& id = GuidanceData()->HightlightContent();
    bool anyNotice = false;
    std::shared_ptr<FunctionUnlockDialogBaseCtrl> notice;
    FunctionUnlockConfigDataPtr record;
    for (const auto& [dialogId, hot] : HotBaseDialog::GetAllDialogs()) {
        auto candidate = std::dynamic_pointer_cast<FunctionUnlockDialogBaseCtrl>(hot.lock());
        if (!candidate || IsNone(candidate)) continue;
        anyNotice = true;
        for (const auto& r : candidate->AllFunctionUnlockConfigDatas())
            if (r && r->Id() == id) {
                record = r;
                break;
            }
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
    if (notice->gameObject) notice->gameObject->transform().set_as_last_sibling();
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
    if (notice->AllFunctionUnlockConfigDatas().size() == 1) {
        ZRTimer::WaitForSeveralFrame(1, focus);
        return;
    }
    auto& manager = GuidanceSystemManager::Instance();
    auto token = std::make_shared<std::string>(manager.ShowMask());
    const bool found = notice->CenterFunctionItemById(id, [weak, token, focus] {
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
    eng::Ref<eng::Button> button = fowardBtn;
    Reporter(*this)();
    if (button) button->press();
}

// ---------------------------------------------------------------- dialogue

void LongDialogGuidanceCtrl::ShowGuidance() {
    try {
        GuidanceBaseCtrl::ShowGuidance();
        std::weak_ptr<GuidanceBaseCtrl> weak = weak_from_this();
        const int id = GuidanceData()->Id();
        auto finished = OnGuidanceFinished;
        auto dialog = AdvInteractionDialogCtrl::Show(
            GuidanceData()->LongDialogId(),
            [weak, finished, id] {
                if (weak.expired() || !finished) return;
                finished(id);
            },
            {});
        // A dialogue that does not open would leave only the blocker.
        if (!dialog || IsNone(dialog)) {
            if (!weak.expired() && GuidanceSystemManager::Instance().CurGuidanceCtrl.get() == this) ForceFinish();
        }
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
    auto* special = dynamic_cast<ISpecialGuidance*>(view.get());
    if (!special) {
        // Nothing would show: only the blocker would stay.
        eng::log::error("guidance: the view " + std::string(view ? view->GetClass().full_name : "none") +
                        " runs no special step " + std::to_string(GuidanceData()->Id()));
        ForceFinish();
        return;
    }
    special->SceneGuidance(*this);
}

void SpecialSceneGuidanceCtrl::EndWithoutScene(const SpecialSceneGuidanceCtrl& ctrl, const char* view) {
    const int id = ctrl.GuidanceData() ? ctrl.GuidanceData()->Id() : 0;
    eng::log::error(std::string("guidance: ") + view + " shows no special step " + std::to_string(id));
    ForceFinish();
}

// ---------------------------------------------------------------- train point

void AdvTrainPointGuidanceCtrl::HandleClickHighlightSpot() {
    auto keep = shared_from_this();
    Reporter(*this)();
}

// ---------------------------------------------------------------- the factory

namespace guidance_controllers {

void Register() {
    HotTempGuide::Register(HighLightContentType::SceneUiItem, [] { return std::make_shared<SceneUiGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::DialogUiItem, [] { return std::make_shared<DialogUiGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::MainCityBuilding,
                           [] { return std::make_shared<MainCityBuildingGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::FunctionUnlockItem,
                           [] { return std::make_shared<FunctionUnlockDialogGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::LongDialog, [] { return std::make_shared<LongDialogGuidanceCtrl>(); });
    HotTempGuide::Register(HighLightContentType::SpecialScene,
                           [] { return std::make_shared<SpecialSceneGuidanceCtrl>(); });
}

}  // namespace guidance_controllers

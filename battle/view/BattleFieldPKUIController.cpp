/*
 * Runs the duel HUD: the entrance of its widgets, the chain of timed steps that makes up a bout,
 * and the win icons of a best of five. OnBattleStart plays the first transition, which leads
 * through HeroesEnter and OnCamAnimationEnd to BattleRelStart, where the bout clock starts. A
 * fallen hero reported to OnSomeoneDead leads to YielOnArmyDead, which either ends the duel or
 * plays the next transition. Work outside the HUD is handed to the callbacks from
 * SetChangeHeroCallBack, so these belong in place before the battle starts. Delayed steps go
 * through After, which drops them once the HUD is gone.
 */
#include "battle/view/BattleFieldPKUIController.h"

#include <string>

#include "battle/BattleHooks.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "battle/setup/PKHeroManager.h"
#include "battle/units/ArmyManager.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BF_UI_TotalHpBar.h"
#include "data/Cookie.h"
#include "data/ZRResources.h"
#include "engine/anim_events.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/camera.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtils.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/UIEffect.h"

namespace BattleLogic {

namespace {

void PKUIShow(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// An unset callback is skipped, since calling an empty std::function would throw.
void PKUIFire(const std::function<void()>& callback) {
    if (callback) callback();
}

// A slide of an object's anchored position on one axis over 1 s.
void PKUISlide(const eng::Ref<eng::SceneObject>& go, float value, bool alongX, bool bounce) {
    auto* rect = go ? go->get<eng::LayoutRect>() : nullptr;
    if (!rect) return;
    // The present position supplies the other axis: sliding x to 120 from (300, -40) aims at (120,
    // -40), so only one coordinate changes.
    const eng::Vec2 at = rect->anchored_position();
    auto tween = eng::tween::anchored(*rect, alongX ? eng::Vec2{value, at.y} : eng::Vec2{at.x, value}, 1.0f);
    if (bounce) tween->set_ease(eng::tween::Ease::OutBounce);
}

// Unlike PKUISlide this works on the transform's local x, not the anchored position, so the values
// of the two helpers are not interchangeable.
void PKUIMoveLocalX(const eng::Ref<eng::SceneObject>& go, float x, float time, bool bounce) {
    if (!go) return;
    auto tween = eng::tween::move_local_x(go->transform(), x, time);
    if (bounce) tween->set_ease(eng::tween::Ease::OutBounce);
}

// A locked function button: disabled, its one-shot effect played (and those beneath it).
void PKUILockButton(const eng::Ref<eng::SceneObject>& go, bool children) {
    if (!go) return;
    if (auto* button = go->get<eng::Button>()) button->interactable = false;
    if (auto* effect = go->get<UIEffect::UIEffectOnce>()) effect->Play();
    if (!children) return;
    eng::Transform& t = go->transform();
    // Only direct children are visited; effects nested deeper stay still.
    for (int i = 0; i < t.child_count(); ++i)
        if (auto* effect = t.child(i).owner().get<UIEffect::UIEffectOnce>()) effect->Play();
}

// A named part of the bare HUD, with its rect.
eng::Ref<eng::SceneObject> PKUIPart(eng::Transform& parent, const std::string& name) {
    auto part = eng::SceneObject::create(name, &parent);
    part->add<eng::LayoutRect>();
    return part;
}

// An effect of the HUD's: its prefab, or a bare object of its name when the
// prefab cannot be loaded (headless builds ship no effects).
eng::Ref<eng::SceneObject> PKUIEffect(eng::Transform& parent, const std::string& path, int siblingIndex) {
    eng::Ref<eng::SceneObject> effect;
    if (ZRResources::inited()) effect = LogicUtils::AddGameObjectChild(&parent, path, siblingIndex);
    if (effect) return effect;
    // Cuts the folders and then the extension: "a/b/glow.prefab" becomes "glow.prefab" and then
    // "glow". Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept.
    std::string name = path.substr(path.rfind('/') + 1);
    effect = PKUIPart(parent, name.substr(0, name.rfind('.')));
    // A negative index leaves the new object where creation put it among its siblings.
    if (siblingIndex >= 0) effect->transform().set_sibling_index(siblingIndex);
    return effect;
}

}  // namespace

void BattleFieldPKUIController::RegisterMembers(eng::rt::ClassBuilder<BattleFieldPKUIController>& c) {
    c.field("CloudAnimator", &BattleFieldPKUIController::CloudAnimator);
    c.field("LeftCameraRenderTextureParent", &BattleFieldPKUIController::LeftCameraRenderTextureParent);
    c.field("RightCameraRenderTextureParent", &BattleFieldPKUIController::RightCameraRenderTextureParent);
    c.field("LeftCameraRenderTexture", &BattleFieldPKUIController::LeftCameraRenderTexture);
    c.field("RightCameraRenderTexture", &BattleFieldPKUIController::RightCameraRenderTexture);
}

void BattleFieldBO5UIController::RegisterMembers(eng::rt::ClassBuilder<BattleFieldBO5UIController>& c) {
    c.field("Army1WinIconParent", &BattleFieldBO5UIController::Army1WinIconParent);
    c.field("Army2WinIconParent", &BattleFieldBO5UIController::Army2WinIconParent);
}

// Builds the HUD from the mode's template or, when resources are not up or the template does not
// load, from bare objects with the parts the code needs. The result is null when a loaded template
// has no HUD component or the component cannot be added, so the caller has to check it.
std::shared_ptr<BattleFieldPKUIController> BattleFieldPKUIController::Create(eng::Transform* parent, BattleMode mode) {
    const std::string path = TemplatePath(mode);
    std::shared_ptr<BattleFieldPKUIController> hud;
    eng::Ref<eng::SceneObject> go;
    if (ZRResources::inited()) go = LogicUtils::AddGameObjectChild(parent, path);
    if (go) {
        hud = HotGameObjectExt::GetHotComponent<BattleFieldPKUIController>(*go);
        if (!hud || IsNone(hud)) {
            eng::log::error("the duel HUD template carries no duel HUD: " + path);
            return nullptr;
        }
    } else {
        std::string name = path.substr(path.rfind('/') + 1);
        go = eng::SceneObject::create(name.substr(0, name.rfind('.')), parent);
        go->add<eng::LayoutRect>();
        if (mode == BattleMode::BO5) {
            auto bo5 = HotGameObjectExt::AddHotComponent<BattleFieldBO5UIController>(*go);
            // Three win icons a side, smaller than a won one.
            for (auto* icons : {&bo5->Army1WinIconParent, &bo5->Army2WinIconParent}) {
                *icons = PKUIPart(go->transform(), icons == &bo5->Army1WinIconParent ? "Army1WinIconParent"
                                                                                      : "Army2WinIconParent");
                // Child order is the icon order: BattleFieldBO5UIController::Init collects these
                // children by index, and ShowWinEffect takes the first for a side's first win.
                for (int i = 1; i <= 3; ++i)
                    PKUIPart((*icons)->transform(), "WinIcon" + std::to_string(i))
                        ->get<eng::LayoutRect>()
                        ->set_size_delta({40, 12});
            }
            hud = bo5;
        } else {
            hud = HotGameObjectExt::AddHotComponent<BattleFieldPKUIController>(*go);
        }
        if (!hud) return nullptr;
        hud->goTopMid = PKUIPart(go->transform(), "goTopMid");
        auto clouds = PKUIPart(go->transform(), "CloudAnimator");
        hud->CloudAnimator = eng::Ref<eng::Animator>(clouds->add<eng::Animator>());
        for (auto [image, imageParent, name] :
             {std::tuple{&hud->LeftCameraRenderTexture, &hud->LeftCameraRenderTextureParent, "LeftCameraRenderTexture"},
              std::tuple{&hud->RightCameraRenderTexture, &hud->RightCameraRenderTextureParent,
                         "RightCameraRenderTexture"}}) {
            *imageParent = PKUIPart(go->transform(), std::string(name) + "Parent");
            *image = PKUIPart((*imageParent)->transform(), name);
            (*image)->add<eng::RawImage>();
        }
    }
    // Init comes last because the best-of-five version reads the icon parents' children, which
    // must exist by then on either path.
    hud->Init();
    return hud;
}

// ------------------------------------------------------------------ set-up

void BattleFieldPKUIController::Init() {
    BattleFieldUIController::Init();
    // The loading mask stays up until PlayPrepareAnim's button tween completes; its id is kept
    // because HideLoading needs it, and an empty id means that no mask is to be taken down.
    if (BattleHooks::checkNeedShowGuidance(kGuidancePoint)) pkMaskId = AlertManager::ShowLoading();
}

void BattleFieldPKUIController::SetSplitScreenUIAnimationParam(float leftInX, float leftOutX, float rightInX,
                                                               float rightOutX) {
    _leftInX = leftInX;
    _leftOutX = leftOutX;
    _rightInX = rightInX;
    _rightOutX = rightOutX;
}

// Stores the steps that the HUD triggers but does not carry out. The result of heroDeadCallBack
// steers the flow: true ends the duel, false lets the next bout follow. Without that callback,
// YielOnArmyDead stops before any next bout.
void BattleFieldPKUIController::SetChangeHeroCallBack(Callback heroEnterCallBack, Callback heroStartBattleCallBack,
                                                      Callback onBattleTimeOut, CallBackOnHeroDead heroDeadCallBack,
                                                      WinCallback setHeroWinCallBack, Callback showSplitScreen,
                                                      Callback hdieSplitScreen, Callback updateCamerraPos,
                                                      Callback playArmy1Audio, Callback playArmy2Audio) {
    _heroEnterBattle = std::move(heroEnterCallBack);
    _heroStartBattle = std::move(heroStartBattleCallBack);
    _onBattleTimeOut = std::move(onBattleTimeOut);
    _setHeroOnDead = std::move(heroDeadCallBack);
    _setHeroOnWin = std::move(setHeroWinCallBack);
    _showSplitScreen = std::move(showSplitScreen);
    _hideSplitScreen = std::move(hdieSplitScreen);
    _updateCamera = std::move(updateCamerraPos);
    _playArmy1Audio = std::move(playArmy1Audio);
    _playArmy2Audio = std::move(playArmy2Audio);
}

// Two maps describe the fighters: side to list index, and unit id to side. OnSomeoneDead goes from
// a unit id to its side and then clears both. A side's earlier id is not removed here; that
// happens on its death or through RemoveWinnerData.
void BattleFieldPKUIController::SetHeroIconOnHeroEnter(CardFaction cardFaction, int idx, int bid) {
    _currentHeroIdx[cardFaction] = idx;
    _currentHeroBid[bid] = cardFaction;
}

int BattleFieldPKUIController::CurrentHeroIdx(CardFaction side) const {
    auto it = _currentHeroIdx.find(side);
    // A side without a current hero also gives 0, so the result alone does not tell an empty side
    // from index 0.
    return it == _currentHeroIdx.end() ? 0 : it->second;
}

CardFaction BattleFieldPKUIController::SideOfCurrentHero(int bid) const {
    auto it = _currentHeroBid.find(bid);
    return it == _currentHeroBid.end() ? CardFaction::Undefined : it->second;
}

// Runs a step after a delay, provided the HUD still exists. Steps capture a raw this, so the lock
// and the destroyed check have to come before the call; the locked pointer also keeps the HUD
// alive while the step runs. A step that comes too late is dropped silently.
void BattleFieldPKUIController::After(float delay, std::function<void()> step) {
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    ZRTimer::Delay(
        delay,
        [weak, step = std::move(step)] {
            auto self = weak.lock();
            if (self && !IsNone(self) && !std::static_pointer_cast<BattleFieldPKUIController>(self)->destroyed) step();
        },
        false, this);
}

void BattleFieldPKUIController::PlayCloud(const char* state) {
    if (CloudAnimator) CloudAnimator->play(state);
}

// ------------------------------------------------------------------ the battle HUD's steps

void BattleFieldPKUIController::OnEnterBattle(IParam* param) {
    // The total bars of both sides (none in best of five), frozen.
    BattleFieldUIController::OnEnterBattle(param);
    for (const auto* bar : {&_localHpBar, &_opponentHpBar})
        if (*bar && !IsNone(*bar)) (*bar)->CloseUpdate();
}

void BattleFieldPKUIController::PlayPrepareAnim() {
    PKUISlide(goSkillIcon, 80, false, true);
    PKUISlide(goGlobalSkill, -165, false, true);
    PKUISlide(goLocalInfo, -250, false, true);
    PKUISlide(goOpponentInfo, -250, false, true);
    PKUISlide(goBtnChangeGroup, 280, true, true);
    PKUISlide(goBtnChangeHero, 120, true, true);
    PKUISlide(imageLeft, 188, true, true);
    PKUISlide(goTopMid, -80, false, true);
    if (StartBattleBtn) {
        // The start button takes no touches while it slides in; the tween's completion turns them
        // on again, so the battle cannot be started from a button still on its way.
        if (auto* image = StartBattleBtn->get<eng::Image>()) image->raycast_target = false;
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        eng::tween::move_local_y(StartBattleBtn->transform(), 0, kSlideTime)
            ->set_ease(eng::tween::Ease::OutBounce)
            .on_complete([weak] {
                auto self = std::static_pointer_cast<BattleFieldPKUIController>(weak.lock());
                if (!self || IsNone(self)) return;
                if (auto* image = self->StartBattleBtn ? self->StartBattleBtn->get<eng::Image>() : nullptr)
                    image->raycast_target = true;
                // Both the mask and the guidance wait for the button to land. Clearing the id
                // keeps a later run of this animation from hiding the same mask twice.
                if (!self->pkMaskId.empty()) {
                    AlertManager::HideLoading(self->pkMaskId);
                    self->pkMaskId.clear();
                }
                BattleHooks::showGuidance(kGuidancePoint, {});
            });
    }
    if (auto* camera = BCameraComp::Inst()) camera->SetLockCamera(false);
    _timeScaleEnabel = true;
}

void BattleFieldPKUIController::OnBattleStart() {
    // The field starts the duel once; a second start asks nothing more.
    if (_boutCount > 0) return;
    CloseDeckDialogs();
    PKUIShow(goBtnChangeGroup, false);
    PKUIShow(goBtnChangeHero, false);
    PKUIShow(imageLeft, false);
    ArmyManager::Inst().SaveFormaGroup();
    // The speed falls back to 1 in three cases: there is no private id, nothing is stored under
    // the key, or parsing the stored text throws. A stored "2" requests speed 2.
    int scale = 1;
    try {
        if (Cookie::GetPrivateId()) scale = eng::cs::parse_int32(Cookie::GetPrivate(kTimeScaleKey).value_or("1"));
    } catch (const std::exception&) {
        scale = 1;
    }
    if (auto net = BattleNet::Inst()) net->RequestChangeBattleSpeed(scale);
    PKUIShow(StartBattleBtn, false);
    PKUIMoveLocalX(RetreatBtn, 20, kSlideTime, true);
    // This raises _boutCount, the counter tested at the top, so it is what makes a second start
    // return early.
    PlayCloudAnimationOnBattleStart();
}

void BattleFieldPKUIController::OnSomeoneDead(IParam* param) {
    BattleFieldUIController::OnSomeoneDead(param);
    auto* dead = dynamic_cast<ArmyDeadEvtParam*>(param);
    if (!dead) return;
    auto victim = _currentHeroBid.find(dead->victimBID);
    // A summoned unit or a repeated report is no fighter of the bout.
    if (victim == _currentHeroBid.end()) {
        eng::log::warning("duel HUD: the fallen unit " + std::to_string(dead->victimBID) +
                          " is no current hero; ignored");
        return;
    }
    // The side is read through the iterator, so the index entry has to go before the erase that
    // invalidates it.
    _currentHeroIdx.erase(victim->second);
    _currentHeroBid.erase(victim);
    // The two lists grow in step, so entry i of one is the killer of entry i in the other.
    // Removing the victim from the map above keeps a repeated report from adding a second pair.
    _winBidList.push_back(dead->casterBID);
    _defeatBidList.push_back(dead->victimBID);
    // The first death starts the wait and later ones within it only join the lists. If both heroes
    // fall in that time, YielOnArmyDead therefore gets two victims in one call instead of starting
    // two next bouts.
    if (_armyDeadRunning) return;
    _armyDeadRunning = true;
    After(kDeathWait, [this] { YielOnArmyDead(); });
}

void BattleFieldPKUIController::CountDownBattleTime() {
    // A battle without a length runs no bout timer (logged at Init).
    if (_isPauseBattleTime || !_hasBattleTime) return;
    _pkTimeCount += eng::Time::delta_time();
    // With a length of 60 and 45.5 s counted, 14.5 s remain and the text is updated. At exactly 0
    // the bout already counts as timed out.
    const float remaining = _totleBattleTime - _pkTimeCount;
    if (remaining > 0) {
        if (TxtFightTime) TxtFightTime->set_text(zr_numtext::Decimals(remaining, 0, true));
        return;
    }
    if (TxtFightTime) TxtFightTime->set_text("0");
    // Pausing before the callback makes the time-out fire once per bout, since the next frame
    // returns at the top. BattleRelStart clears the flag for the following bout.
    _isPauseBattleTime = true;
    PKUIFire(_onBattleTimeOut);
}

// The clock advances only while the field is fighting, but the camera callback runs on every
// update until the HUD is destroyed, including between bouts.
void BattleFieldPKUIController::OnUpdate(float /*deltaTime*/) {
    if (destroyed) return;
    auto field = BattleFieldController::inst();
    if (field && field->IsFighting()) CountDownBattleTime();
    PKUIFire(_updateCamera);
}

// ------------------------------------------------------------------ the bouts

void BattleFieldPKUIController::SetPosBeforeBattle() {
    if (_heroManager)
        _heroManager->SetPosBeforeBattle(CurrentHeroIdx(CardFaction::Army1), CurrentHeroIdx(CardFaction::Army2));
}

// The enter callback goes first because SetPosBeforeBattle reads the current hero indexes, and any
// that the callback registers through SetHeroIconOnHeroEnter must already be in place. The clouds
// are told to leave last, after the heroes and the split screen have changed.
void BattleFieldPKUIController::HeroesEnter() {
    PKUIFire(_heroEnterBattle);
    PKUIFire(_showSplitScreen);
    SetPosBeforeBattle();
    PlayCloud(kCloudQuit);
}

void BattleFieldPKUIController::PlayCloudAnimationOnBattleStart() { PlayTransition(true); }

void BattleFieldPKUIController::PlayCloudAnimation() { PlayTransition(false); }

// The first bout's camera makes its duel start move, then the HUD enters;
// later bouts make the close-up move and the voices come sooner.
void BattleFieldPKUIController::PlayTransition(bool first) {
    ++_boutCount;
    PlayCloud(kCloudEnter);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    After(kHeroEnterDelay, [this, weak, first] {
        HeroesEnter();
        // The camera may call this long after the request, so it holds the HUD weakly and checks
        // again instead of relying on the check made by After.
        auto reached = [weak, first] {
            auto self = std::static_pointer_cast<BattleFieldPKUIController>(weak.lock());
            if (!self || IsNone(self) || self->destroyed) return;
            self->OnCamAnimationEnd();
            if (first) self->UIEnter();
        };
        if (auto* camera = BCameraComp::Inst()) {
            if (first) camera->PlayPKStartAnimation(reached);
            else camera->PlayPKLocalCloseUpAnimation(reached);
        } else {
            // Without a camera there is no move to wait for; calling the step directly keeps the
            // chain going, as the bout would otherwise never start.
            reached();
        }
        // In later bouts the first army's voice comes together with the heroes. In the first bout
        // it has its own timer below, counted from the start of the transition.
        if (!first) PKUIFire(_playArmy1Audio);
    });
    if (!first) {
        After(kNextArmy2Voice, [this] { PKUIFire(_playArmy2Audio); });
        return;
    }
    // The referee waits hidden until it comes on with its birth clip.
    After(kRefereeDelay, [this] {
        auto* referee = _heroManager ? _heroManager->GetReferee() : nullptr;
        if (!referee) return;
        if (referee->gameObject) referee->gameObject->set_active(true);
        referee->PlayBirth();
    });
    After(kFirstArmy1Voice, [this] { PKUIFire(_playArmy1Audio); });
    After(kFirstArmy2Voice, [this] { PKUIFire(_playArmy2Audio); });
}

void BattleFieldPKUIController::OnCamAnimationEnd() {
    if (_heroManager)
        _heroManager->SetPosInBattle(CurrentHeroIdx(CardFaction::Army1), CurrentHeroIdx(CardFaction::Army2));
    PKUIMoveLocalX(LeftCameraRenderTextureParent, _leftInX, kViewSlideTime, false);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // Starts the actual bout once the right view has slid in. It hangs on the right view's tween
    // or, if that view is absent, on a timer of the same length, so it runs once either way.
    auto start = [weak] {
        auto self = std::static_pointer_cast<BattleFieldPKUIController>(weak.lock());
        if (!self || IsNone(self) || self->destroyed) return;
        self->BattleRelStart();
        if (auto* camera = BCameraComp::Inst()) camera->SetPKCameraPos();
    };
    if (RightCameraRenderTextureParent)
        eng::tween::move_local_x(RightCameraRenderTextureParent->transform(), _rightInX, kViewSlideTime)
            ->on_complete(start);
    else
        After(kViewSlideTime, start);
    // This time counts from now, not from the end of the slide-in, so kViewsShownTime includes the
    // kViewSlideTime the views need to arrive.
    After(kViewsShownTime, [this] {
        PKUIMoveLocalX(LeftCameraRenderTextureParent, _leftOutX, kViewSlideTime, false);
        PKUIMoveLocalX(RightCameraRenderTextureParent, _rightOutX, kViewSlideTime, false);
        PKUIFire(_hideSplitScreen);
    });
}

// Swaps the set-up buttons for the fighting ones. Only the first transition calls it, since the
// widgets then stay where they are for the later bouts.
void BattleFieldPKUIController::UIEnter() {
    PKUIMoveLocalX(RetreatBtn, 257, kSlideTime, true);
    PKUISlide(goBtnChangeGroup, -90, true, false);
    PKUISlide(goBtnChangeHero, -260, true, false);
    PKUISlide(imageLeft, -227, true, false);
    PKUISlide(goBtnAuto, -259, true, true);
    PKUISlide(goBtnSpeed, -117, true, true);
    PKUISlide(imageRight, -184, true, true);
    PKUIShow(StartBattleBtn, false);
    PKUIShow(WaitTipGO, false);
    // Locked functions are disabled after the slides have been started, so a locked button still
    // moves in with the others. Only the speed button also plays the effects of its children.
    if (BattleHooks::isLockFunctionButton("DoubleSpeed")) PKUILockButton(FightSpeedBtn, true);
    if (BattleHooks::isLockFunctionButton("Retreat")) PKUILockButton(RetreatBtn, false);
    if (BattleHooks::isLockFunctionButton("AutoFight")) PKUILockButton(AutoSkillBtn, false);
}

void BattleFieldPKUIController::BattleRelStart() {
    PKUIMoveLocalX(RetreatBtn, 257, kSlideTime, true);
    // The count is reset and the pause lifted before the start callback, so each bout begins with
    // its full length even if the last one timed out.
    _pkTimeCount = 0;
    _isPauseBattleTime = false;
    PlayStartBattleEffect();
    if (auto* referee = _heroManager ? _heroManager->GetReferee() : nullptr) referee->PlayAction();
    PKUIFire(_heroStartBattle);
}

void BattleFieldPKUIController::YielOnArmyDead() {
    // The lists are copied and cleared, and the flag lowered, before any callback runs. A death
    // reported from inside a callback then opens a new batch with its own wait instead of being
    // lost or handled twice.
    const std::vector<int> defeated = _defeatBidList, winners = _winBidList;
    _defeatBidList.clear();
    _winBidList.clear();
    _armyDeadRunning = false;
    if (!_setHeroOnDead) return;
    // With victim 7 and killer 3, the callback gets {7}. If it returns true, the duel is over and
    // the winners are not reported; if false, {3} goes to the win callback and the next transition
    // is scheduled.
    if (_setHeroOnDead(defeated)) {
        _over = true;
        return;
    }
    if (_setHeroOnWin) _setHeroOnWin(winners);
    After(kNextBoutDelay, [this] { PlayCloudAnimation(); });
}

// ------------------------------------------------------------------ best of five

void BattleFieldBO5UIController::Init() {
    BattleFieldPKUIController::Init();
    for (auto [side, parent] :
         {std::pair{CardFaction::Army1, &Army1WinIconParent}, std::pair{CardFaction::Army2, &Army2WinIconParent}}) {
        auto& icons = _armyWinIcon[side];
        // Clearing first keeps a repeated Init from listing the icons twice. A child without a
        // rect still takes an entry, an empty one, so positions keep matching win counts;
        // ShowWinEffect tests for that.
        icons.clear();
        if (!*parent) continue;
        eng::Transform& t = (*parent)->transform();
        for (int i = 0; i < t.child_count(); ++i)
            icons.emplace_back(t.child(i).owner().get<eng::LayoutRect>());
    }
}

const std::vector<eng::Ref<eng::LayoutRect>>& BattleFieldBO5UIController::WinIcons(CardFaction side) const {
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::vector<eng::Ref<eng::LayoutRect>> none;
    auto it = _armyWinIcon.find(side);
    return it == _armyWinIcon.end() ? none : it->second;
}

// Clears a surviving hero from both maps, as OnSomeoneDead does for a fallen one. An id that is no
// current hero is ignored, so calling it twice does no more than once.
void BattleFieldBO5UIController::RemoveWinnerData(int bid) {
    auto it = _currentHeroBid.find(bid);
    if (it == _currentHeroBid.end()) return;
    _currentHeroIdx.erase(it->second);
    _currentHeroBid.erase(it);
}

// Goes from world to screen with the battle camera, then from screen to the HUD's own space with
// the UI camera, which is passed as null when there is none. A missing battle camera or rect, or a
// failed conversion, gives (0, 0), so the effect then starts from the HUD's local origin.
eng::Vec2 BattleFieldBO5UIController::LocalPointOf(eng::Vec3 worldPos) const {
    auto field = BattleFieldController::inst();
    eng::Camera* camera = field ? field->BattleCamera() : nullptr;
    auto* rect = gameObject ? gameObject->get<eng::LayoutRect>() : nullptr;
    if (!camera || !rect) return {0, 0};
    const eng::Vec3 screen = camera->world_to_screen_point(worldPos);
    auto root = UIRootCtrl::inst();
    const eng::Camera* ui = root && root->defaultCamera ? root->defaultCamera.get() : nullptr;
    eng::Vec2 local{0, 0};
    if (!eng::ui::screen_point_to_local_point_in_rectangle(*rect, {screen.x, screen.y}, ui, local)) return {0, 0};
    return local;
}

void BattleFieldBO5UIController::ShowWinEffect(CardFaction winFaction, eng::Vec3 worldPos, int winCount) {
    const auto& icons = WinIcons(winFaction);
    // Wins count from 1 and icons from 0, so win 2 uses entry 1. With three icons, counts of 0 and
    // 4 are both logged and dropped.
    if (winCount < 1 || winCount > static_cast<int>(icons.size()) || !icons[static_cast<size_t>(winCount - 1)]) {
        eng::log::error("best-of-five HUD: no win icon " + std::to_string(winCount) + " of side " +
                        std::to_string(static_cast<int>(winFaction)));
        return;
    }
    if (!gameObject) return;
    eng::Ref<eng::LayoutRect> icon = icons[static_cast<size_t>(winCount - 1)];
    eng::Transform& hud = gameObject->transform();
    // The flying effect is a child of the HUD and is moved in local space, so the icon's world
    // position has to be converted into that space first.
    const eng::Vec3 target = hud.inverse_transform_point(icon->owner().transform().position());
    const eng::Vec2 start = LocalPointOf(worldPos);
    // The effect object is created at the first win and reused afterwards; OnWinArrived only hides
    // it, which is why it is activated again here.
    if (!_flyEffect) _flyEffect = PKUIEffect(hud, kFlyEffect, -1);
    _flyEffect->set_active(true);
    _flyEffect->transform().set_local_position({start.x, start.y, 0});
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    eng::tween::move_local(_flyEffect->transform(), target, kFlightTime)->on_complete([weak, icon, target] {
        auto self = std::static_pointer_cast<BattleFieldBO5UIController>(weak.lock());
        if (self && !IsNone(self) && !self->destroyed) self->OnWinArrived(icon, target);
    });
}

// Ends the flight: hides the flying effect, plays the light at the icon and lets the icon grow.
// The light is also created once and then only moved and replayed, so a later win shifts the same
// object to its own icon.
void BattleFieldBO5UIController::OnWinArrived(eng::Ref<eng::LayoutRect> icon, eng::Vec3 target) {
    if (_flyEffect) _flyEffect->set_active(false);
    if (!_lightEffectObject && gameObject) {
        _lightEffectObject = PKUIEffect(gameObject->transform(), kLightEffect, -1);
        _lightEffect = _lightEffectObject->get_in_children<eng::ParticleSystem>(true);
    }
    if (_lightEffectObject) _lightEffectObject->transform().set_local_position(target);
    if (_lightEffect) _lightEffect->play();
    if (!icon) return;
    // The size is animated through a getter and a setter that each test the icon again, because it
    // may be destroyed while the tween runs. The growth starts from whatever size the icon has at
    // that point.
    eng::tween::to<eng::Vec2>(
        [icon] { return icon ? icon->size_delta() : eng::Vec2{}; },
        [icon](eng::Vec2 size) {
            if (icon) icon->set_size_delta(size);
        },
        _iconSize, kGrowTime);
}

void BattleFieldBO5UIController::ShowTieBreakEff() {
    // The effect goes in as the first child of goTopMid. It is not remembered, so each call adds
    // another one.
    if (goTopMid) PKUIEffect(goTopMid->transform(), kTieBreakEffect, 0);
}

}  // namespace BattleLogic

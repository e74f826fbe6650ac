/*
 * Shows a soldier's hit points, shield and block on a bar that stays hidden until something
 * changes them. Create makes the object and Init ties it to a model; from then on battle events
 * drive it. The handlers compare the event's Bid with the model's and call RefreshUI, which shows
 * the bar, redraws the fills and restarts the hide timer. Update only moves the bar. A death stops
 * the movement and destroys the object after a delay.
 */
#include "battle/view/PawnBloodBar.h"

#include <fmt/format.h>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "data/ZRResourcesHelper.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

void PawnBloodBar::RegisterMembers(eng::rt::ClassBuilder<PawnBloodBar>& c) {
    c.field("imgHp", &PawnBloodBar::imgHp);
    c.field("imgShield", &PawnBloodBar::imgShield);
    c.field("imgLostHp", &PawnBloodBar::imgLostHp);
    c.field("imgBlock", &PawnBloodBar::imgBlock);
    c.field("Content", &PawnBloodBar::Content);
    c.field("BlockSlider", &PawnBloodBar::BlockSlider);
    c.field("flashFX", &PawnBloodBar::flashFX);
}

// Returns null without a model, since the object's name needs the Bid: a soldier with Bid 12 gets
// "PawnBloodBar_12".
std::shared_ptr<PawnBloodBar> PawnBloodBar::Create(const std::shared_ptr<PawnServiceLocator>& pawn) {
    if (!pawn || !pawn->model()) return nullptr;
    auto field = BattleFieldController::inst();
    eng::Transform* panel = field && field->PawnHPBarPanel ? &field->PawnHPBarPanel->transform() : nullptr;
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(
        panel, kTemplate, -1, fmt::format("PawnBloodBar_{}", pawn->model()->Bid), true);
    if (!go) return nullptr;
    auto bar = HotGameObjectExt::GetHotComponent<PawnBloodBar>(*go);
    if (!bar || IsNone(bar)) bar = HotGameObjectExt::AddHotComponent<PawnBloodBar>(*go);
    bar->Init(pawn);
    return bar;
}

// The death flag is cleared before the model check, so a component used again starts alive even
// when no model is given.
void PawnBloodBar::Init(const std::shared_ptr<PawnServiceLocator>& pawn) {
    _model = pawn ? pawn->modelRef() : nullptr;
    _hasDead = false;
    if (!_model) return;
    SetFollowParams(_model->BuffHeadAnchor());
    // Read once here and used as the whole for every later block fill, so a change of the model's
    // maximum during the battle does not rescale the bar.
    _maxBlockVal = _model->MaxBlockValue.get();
    if (BlockSlider) BlockSlider->set_active(_model->HasDun());
    if (transform) transform->set_position(kStartPos);
    if (imgHp)
        ZRResourcesHelper::LoadSpriteToImage(imgHp.get(), "UIBattleAtlas",
                                             _model->Faction == CardFaction::Army1 ? "fight_flag_lifeba2"
                                                                                   : "fight_flag_lifeba1");
    // Hidden until the first damage, recovery or shield event for this soldier reaches RefreshUI.
    if (Content) Content->set_active(false);
}

// The bus is shared by the whole battle, so each handler also receives events of other units and
// must filter them with IsMine. Damage and recovery go to one handler because both end in the same
// redraw.
void PawnBloodBar::OnEnable() {
    BillBoard::OnEnable();
    BEventSystem& bus = BGame::EventSystem();
    auto self = shared_from_this();
    bus.AddEventListener(BEventID::ArmyDead, ENG_METHOD(this, PawnBloodBar::OnArmyDead), self);
    bus.AddEventListener(BEventID::AfterArmyDmg, ENG_METHOD(this, PawnBloodBar::OnArmyChanged), self);
    bus.AddEventListener(BEventID::ArmyRecovered, ENG_METHOD(this, PawnBloodBar::OnArmyChanged), self);
    bus.AddEventListener(BEventID::AfterShieldValueChanged, ENG_METHOD(this, PawnBloodBar::OnArmyShieldChanged), self);
}

void PawnBloodBar::Update() {
    // After a death the bar stays where it was last placed until the delayed destroy.
    if (BillBoardFieldIdle() || _hasDead) return;
    // A soldier gone without a death stays until the battle's end.
    if (!_model || !_model->gameObject) return;
    if (!Follow()) return;
    if (Content) Content->transform().set_local_position({0, CalcHeightOffset(_followTran->position(), View_Y_Offset), 0});
}

// False without a model, so events arriving before Init has set one are ignored.
bool PawnBloodBar::IsMine(int bid) const { return _model && _model->Bid == bid; }

// Reacts only to this soldier's death. The flag stops Update at once, while the object itself
// lives on for kDeathDelay.
void PawnBloodBar::OnArmyDead(IParam* param) {
    auto* p = dynamic_cast<ArmyDeadEvtParam*>(param);
    if (!p || !IsMine(p->victimBID)) return;
    _hasDead = true;
    RefreshUI();
    // The object may be destroyed before the delay ends, so the callback checks the weak pointer
    // and gameObject before destroying it.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    ZRTimer::Delay(
        kDeathDelay,
        [weak] {
            auto self = weak.lock();
            if (self && !IsNone(self) && self->gameObject) eng::destroy(*self->gameObject);
        },
        false, this);
}

// Tells the two events apart by the parameter's type, as each names its victim in its own class. A
// null or any other parameter matches neither cast and is dropped.
void PawnBloodBar::OnArmyChanged(IParam* param) {
    int bid = 0;
    if (auto* dmg = dynamic_cast<AfterArmyDmgEvtParam*>(param)) bid = dmg->victimBID;
    else if (auto* heal = dynamic_cast<ArmyRecoveredEvtParam*>(param)) bid = heal->victimBID;
    else return;
    if (IsMine(bid)) RefreshUI();
}

void PawnBloodBar::OnArmyShieldChanged(IParam* param) {
    auto* p = dynamic_cast<ArmyShieldValueChangedEvtParam*>(param);
    if (p && IsMine(p->armyBID)) RefreshUI();
}

// Redraws from the model's present values rather than from the event, so several events in one
// frame still end in the right state. A dead model leaves the bar as last drawn.
void PawnBloodBar::RefreshUI() {
    if (!_model || _model->IsDead) return;
    // The pending hide is cancelled first; otherwise the timer of an earlier hit would close the
    // bar too soon after this one.
    ZRTimer::Cancel(_timer);
    if (Content) Content->set_active(true);
    if (flashFX) flashFX->play(kFlashState);
    const float hp = static_cast<float>(_model->Hp.get());
    const float shield = _model->ShieldValue.get();
    // The shield widens the whole. With 60 of 100 hit points and a shield of 20, the whole is 120:
    // hp is filled for 60 of 120 and the shield image for 80 of 120, so it reaches past the hp by
    // the shield's share.
    const float whole = static_cast<float>(_model->MaxHp.get()) + shield;
    // Set before the lost part is compared with it below. If the lost fill is 0.8 and hp falls to
    // 0.5, the lost part stays at 0.8 and shows the gap; if hp rises to 0.9, it is lifted to 0.9.
    if (imgHp) imgHp->set_fill_amount(BarFill(hp, whole));
    if (imgShield) imgShield->set_fill_amount(BarFill(hp + shield, whole));
    if (imgBlock && _model->HasDun()) imgBlock->set_fill_amount(BarFill(_model->BlockValue.get(), _maxBlockVal));
    // A heal leaves nothing to catch up.
    if (imgLostHp && imgHp && imgLostHp->fill_amount() <= imgHp->fill_amount())
        imgLostHp->set_fill_amount(imgHp->fill_amount());
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // The hp fill is read when the timer fires, so the lost part heads for the value shown then.
    // Keeping the handle in _timer lets the next RefreshUI cancel this run.
    _timer = ZRTimer::Delay(
        kShowTime,
        [weak] {
            auto self = std::static_pointer_cast<PawnBloodBar>(weak.lock());
            if (!self || IsNone(self)) return;
            CatchUpLostFill(self->imgLostHp.get(), self->imgHp ? self->imgHp->fill_amount() : 0.f, self->_lostTween);
            if (self->Content) self->Content->set_active(false);
        },
        false, this);
}

}  // namespace BattleLogic

/*
 * Implements the individual custom skills: a lane sweep, two charges, a life-drain style strike,
 * missile volleys, a summon and a series of area blasts. Each one reads its parameters and
 * snapshots the caster data in OnStart, then either finishes there or works tick by tick in
 * OnUpdate until it calls Complete. Damage and statuses go through Strike, whose last argument
 * picks the skill's affect group. Skills that change the caster or listen to battle events undo
 * that in OnEnd, which Complete reaches on every way out. Tween callbacks hold a reference to
 * their component, so strikes in flight can land after it has completed.
 */
#include "battle/skills/CustomSkills.h"

#include <algorithm>
#include <limits>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventKinds.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/Battle.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/core/BattlePlayer.h"
#include "battle/core/EventDef.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/skills/SkillHandler.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyBaseView.h"
#include "battle/units/ArmyFactory.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsController.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/PawnController.h"
#include "battle/view/ArmyAnimator.h"
#include "battle/view/BattleHudParts.h"
#include "battle/view/PawnBloodBar.h"
#include "cards/CardHeroModel.h"
#include "cards/CardPawnModel.h"
#include "cards/SkillInfo.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/tween/shortcuts.h"
#include "presentation/audio/AudioManager.h"

namespace BattleLogic {

namespace {

// Used for its sign: negative means the two vectors point against each other.
float CustomSkillsDot(eng::Vec3 a, eng::Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Army1 looks along +Z and the other side along -Z, matching the directions the sweep rides in.
eng::Quat CustomSkillsYaw(bool army1) { return eng::quat_from_euler({0, army1 ? 0.f : 180.f, 0}); }

// Effect objects the custom skills took are done with for good.
void CustomSkillsDestroy(const eng::Ref<eng::SceneObject>& go) {
    if (eng::SceneObject* obj = go.get()) eng::destroy(*obj);
}

}  // namespace

// ------------------------------------------------------------------ Assault

float Custom_Assault::LaneOffset(int f) {
    // Lanes spread outwards from the middle: f = 0 gives 0, 1 gives +1 width, 2 gives -1, 3 gives
    // +2 and 4 gives -2. The integer division makes the pairs 1, 2 and 3, 4 share a distance,
    // while the parity picks the side.
    const float sign = (f + 1) % 2 == 0 ? 1.f : -1.f;
    return sign * static_cast<float>((f + 1) / 2) * kLaneWidth;
}

// Parameters in order: rider count, hit radius, speed, effect name. The riders start at the
// caster's own end of the field, whatever the caster's position, and ride straight to the other
// end.
void Custom_Assault::OnStart() {
    actors.clear();
    count = ParamInt(1);
    radius = ParamFloat(2);
    speed = ParamFloat(3);
    const std::string effectName = Param(4);
    // One lane per rider out of five.
    if (count > max || count < 0) {
        eng::log::error("Custom_Assault: rider count " + std::to_string(count) + " out of 0.." + std::to_string(max) +
                        ", skill id:" + std::to_string(_skillInfo->ID));
        count = std::clamp(count, 0, max);
    }
    // A sweep that never moves would never cross the field.
    if (!(speed > 0)) {
        // The negated test also catches NaN. Leaving here keeps the division by speed below from
        // giving an endless or negative ride time.
        eng::log::error("Custom_Assault: speed must be above 0, skill id:" + std::to_string(_skillInfo->ID));
        Complete();
        return;
    }
    const bool army1 = _caster->model()->Faction == CardFaction::Army1;
    origin = {0, 0, army1 ? -kFieldEnd : kFieldEnd};
    destination = {0, 0, army1 ? kFieldEnd : -kFieldEnd};
    direction = (destination - origin).normalized();
    // The ride ends by time, not by position: a speed of 10 gives a tenth of kCrossing in seconds.
    interval = kCrossing / speed;
    // The name "0" stands for a rider with the null effect: it still needs an object, because the
    // object's position is what moves and strikes.
    const std::string path = effectName == "0" ? std::string(CustomSkillHelper::kNullEffect)
                                               : CustomSkillHelper::kEffectFolder + effectName +
                                                     CustomSkillHelper::kTemplateExtension;
    _casterData = CasterData();
    transforms.clear();
    transforms.reserve(static_cast<size_t>(count));
    paths = {0, 1, 2, 3, 4};
    for (int i = 0; i < count; ++i) {
        // Draws lanes without repeats: the lane taken is erased and the bound shrinks with the
        // list. If the first draw is index 1, lane 1 goes and 0, 2, 3, 4 remain, so a second index
        // 1 means lane 2.
        const int index = eng::Random::range_int(0, max - i);
        const int f = paths[static_cast<size_t>(index)];
        paths.erase(paths.begin() + index);
        auto go = CustomSkillHelper::TakeEffect(*_skillInfo, path, origin + eng::Vec3{LaneOffset(f), 0, 0});
        if (go) go->transform().set_rotation(CustomSkillsYaw(army1));
        // A rider whose effect could not be taken is stored as an empty reference; OnUpdate skips
        // it, so it neither moves nor strikes.
        transforms.push_back(go);
    }
}

void Custom_Assault::OnUpdate(float deltaTime) {
    const int groups = GroupCount();
    for (const auto& go : transforms) {
        if (!go) continue;
        eng::Transform& t = go->transform();
        t.set_position(t.position() + direction * speed * deltaTime);
        for (const auto& unit : EnemiesInRange(t.position(), radius)) {
            // `actors` is shared by all riders and kept for the whole sweep, so a unit is struck
            // once even when two riders pass it or it stays in reach for several ticks. A hit
            // applies all groups of the skill.
            if (std::find(actors.begin(), actors.end(), unit) != actors.end()) continue;
            actors.push_back(unit);
            for (int i = 0; i < groups; ++i) Strike(_casterData, unit, i);
        }
    }
    duration += deltaTime;
    if (duration >= interval) Complete();
}

// Also runs after the early exit for a bad speed, when there are no riders to destroy.
void Custom_Assault::OnEnd() {
    for (const auto& go : transforms) CustomSkillsDestroy(go);
    transforms.clear();
}

// ------------------------------------------------------------------ the charge

void CustomSkillCharge::OnStart() {
    // These are kept for the length of the charge and cleared in OnEnd. The controller may be
    // missing and is tested at each use; the model is not, as Init has already made sure of it.
    _controller = _caster->controller();
    _model = _caster->model();
    _movement = _caster->movement();
    _casterData = CasterData();
    // From here the caster is out of the AI's hands: AI off, charge flag on, actions locked in the
    // charge move. OnEnd has to reverse each of these, or the unit would stay locked after the
    // charge.
    if (_controller) _controller->SetAIState(false);
    _model->IsCharge = true;
    if (_controller) {
        _controller->SetActionLockState(true);
        _controller->SetAction(AnimAction::Move, MoveAnimIndex::Chongfeng3, true);
    }
    if (ArmyBaseView* view = _caster->view()) view->PlayChongfengFx();
    // Direction is virtual and is asked once, so the line of the charge is fixed at the start and
    // does not follow a moving target. Speed is constant: 30 units in 1.5 seconds would be 20 per
    // second.
    _direction = Direction();
    _destPos = _caster->position() + _direction * distance;
    _speedPerSecond = distance / duration;
}

// The order matters: first the checks that end the charge, then the move, then arrival, and last
// the enemies around the new position.
void CustomSkillCharge::OnUpdate(float deltaTime) {
    // The caster's object went (the battle's teardown): nothing left to move.
    if (IsNone(_caster) || !_movement) {
        Complete();
        return;
    }
    // An interrupted charge ends where the unit stands, without the jump to the destination and
    // without the group 1 strike on the caster.
    if (Interrupted()) {
        Complete();
        return;
    }
    _prePos = _caster->position();
    const float step = _speedPerSecond * deltaTime;
    const eng::Vec3 position = _prePos + _direction * step;
    _movement->position = position;
    // The sign test catches a long tick that jumps past the end: with 0.5 left and a step of 3 the
    // unit is 2.5 too far, the destination lies behind it and the product is negative. The
    // position is then set back to the exact destination. This tick returns before the enemy
    // search.
    if (BFUtils::DistanceSq(position, _destPos) <= step || CustomSkillsDot(_destPos - position, _direction) < 0) {
        _movement->position = _destPos;
        Strike(_casterData, _caster, 1);
        Complete();
        return;
    }
    const eng::Vec3 forward = CustomSkillHelper::Forward(*_caster);
    // There is no list of units already hit, unlike in the sweep: on each tick
    // CanEffectByKnockForce alone decides whether a unit in reach is affected.
    for (const auto& unit : EnemiesInRange(position, ColliderRadius())) {
        ArmyBaseModel* m = unit->model();
        if (!m || !m->CanEffectByKnockForce) continue;
        if (ArmyBaseController* c = unit->controller()) c->DoKnockedAct();
        if (m->ArmyType == ::ArmyType::Pike) {
            // A pike stops the charge only when it faces the charger: headings of +Z and -Z give
            // -1 and end it, while a pike looking sideways gives 0 and one looking the same way
            // gives 1. Those two are knocked but get no group 0 strike and no burst.
            if (CustomSkillsDot(CustomSkillHelper::Forward(*unit), forward) < 0) {
                auto caster = _caster;
                // Completing first means OnEnd has already given the caster its AI and actions
                // back when the pike's handler reacts. Enemies earlier in the list have been
                // struck by then; later ones are left alone.
                Complete();
                if (SkillHandler* handler = unit->skillHandler()) handler->OnBeCharged(caster);
                return;
            }
            continue;
        }
        Strike(_casterData, unit, 0);
        // The burst sits halfway between the two units at a fixed height of 10, so a caster at x =
        // 0 and a unit at x = 4 put it at x = 2. It is scaled by 5 and lasts 2 seconds.
        const eng::Vec3 mid = (_caster->position() + unit->position()) * 0.5f;
        CustomSkillHelper::PooledBurst(kExplosion, {mid.x, 10, mid.z}, 5, 2);
    }
}

void CustomSkillCharge::OnEnd() {
    // A caster link can be set while its object is already gone, hence the IsNone tests next to
    // the null tests. View and controller are touched only while the object lives. The lock is
    // lifted before the idle action is set.
    if (_caster && !IsNone(_caster)) {
        if (ArmyBaseView* view = _caster->view()) view->HideChongfengFX();
    }
    if (_model) _model->IsCharge = false;
    if (_controller && !IsNone(_caster)) {
        _controller->SetAIState(true);
        _controller->SetActionLockState(false);
        _controller->SetAction(AnimAction::Idle, IdleAnimIndex::BattleIdle, false);
    }
    _controller = nullptr;
    _model = nullptr;
    _movement = nullptr;
}

void Custom_Chongfeng::OnStart() {
    // The base start comes first and already fixes direction and speed; only the reach is added
    // here.
    CustomSkillCharge::OnStart();
    const auto& radii = _skillInfo->skBase->Radius;
    if (radii.empty())
        eng::log::error("Custom_Chongfeng: the skill has no radius, skill id:" + std::to_string(_skillInfo->ID));
    // Reach is measured from the caster's centre, so its body radius is added: a skill radius of 2
    // and a body of 1.5 reach 3.5. Without a skill radius the body alone counts.
    _colliderRadius = (radii.empty() ? 0.f : radii[0]) + _caster->model()->BodyRadius();
}

// Heads for the current attack target if there is one. Normalizing a zero offset gives the zero
// vector, which would leave the unit standing, so that case falls through to the facing.
eng::Vec3 Custom_Chongfeng::Direction() const {
    const auto& target = _caster->model()->AttackTarget;
    if (target && !IsNone(target)) {
        const eng::Vec3 towards = (target->position() - _caster->position()).normalized();
        if (!(towards == eng::Vec3{})) return towards;
    }
    // No target (or one on the very spot): straight ahead.
    eng::Vec3 forward = CustomSkillHelper::Forward(*_caster);
    // Flattened so that a tilted unit does not charge into or off the ground.
    forward.y = 0;
    return forward;
}

// Ignores the attack target: this charge goes wherever the caster faces.
eng::Vec3 Custom_Unstoppable::Direction() const {
    eng::Vec3 forward = CustomSkillHelper::Forward(*_caster);
    forward.y = 0;
    return forward;
}

// Any forced movement put on the caster by a status breaks the charge off; without a status
// manager nothing can.
bool Custom_Unstoppable::Interrupted() {
    const auto& manager = _caster->model()->StatusManager();
    return manager && manager->IsInAffectMove(AffectMoveType::Any);
}

// ------------------------------------------------------------------ Drain

void Custom_Drain::OnStart() {
    // The whole skill is set going in this one call. Groups 0 and 1 go to each unit of the first
    // target list, and group 2 goes back to the caster once per unit, so three targets can mean
    // three group 2 strikes.
    const NetCasterData casterData = CasterData();
    const std::string back = SkillGroupArrays::RailEffect(*_skillInfo, 2);
    if (!_targets.empty()) {
        for (const auto& unit : _targets[0]) {
            if (!unit) continue;
            Strike(casterData, unit, 0);
            Strike(casterData, unit, 1);
            // Without a return effect there is nothing to wait for, so the caster gets group 2 at
            // once.
            if (back.empty()) {
                Strike(casterData, _caster, 2);
                continue;
            }
            auto go = CustomSkillHelper::TakeEffect(*_skillInfo, back, unit->position());
            if (!go) continue;
            auto self = Self();
            // The flight ends where the caster stood at launch, but the strike goes to the caster
            // itself, wherever it is by then. The captured `self` keeps the component alive until
            // arrival.
            eng::tween::move(go->transform(), _caster->position(), kReturnTime)
                ->on_complete([self, go, casterData] {
                    auto& drain = static_cast<Custom_Drain&>(*self);
                    drain.Strike(casterData, drain._caster, 2);
                    CustomSkillsDestroy(go);
                });
        }
    }
    // Ends the component while return effects may still be flying; Complete does not clear the
    // caster link, which their callbacks need.
    Complete();
}

// ------------------------------------------------------------------ Missiles

void Custom_Missiles::OnStart() {
    count = ParamInt(1);
    // Rolled once for the cast and stored on the skill, so the volleys do not roll for themselves.
    _skillInfo->IsCrit = BFUtils::CheckRndRate(_caster->model()->CritRatio);
    left = _caster->model()->Faction == CardFaction::Army1;
    casterData = CasterData();
    auto self = Self();
    // The bound callback owns a reference to this component, so it stays alive until OnEnd removes
    // the listener.
    BGame::EventSystem().AddEventListener(
        BEventID::IssueSkill,
        BEventSystem::Callback::bind(std::static_pointer_cast<Custom_Missiles>(self), &Custom_Missiles::OnIssueSkill,
                                     "Custom_Missiles.OnIssueSkill"),
        self);
    _listening = true;
}

// The caster's next active skill cuts the remaining volleys short. Missiles already in the air
// still land, as their tweens carry their own data.
void Custom_Missiles::OnIssueSkill(IParam* param) {
    auto* e = dynamic_cast<IssueSkillEvtParam*>(param);
    if (!e || IsCompleted()) return;
    if (e->casterBID == casterData.bid && e->skType == SkType::Active) Complete();
}

void Custom_Missiles::OnUpdate(float deltaTime) {
    // The tick that fills the interval still returns; the volley leaves on the one after. The
    // counter then restarts from 0, without carrying the excess over.
    if (interval < kVolleyInterval) {
        interval += deltaTime;
        return;
    }
    Volley();
    interval = 0;
    current += 1;
    // Tested after the volley: a count of 3 ends right after the third one, and a count of 0 still
    // fires once.
    if (current >= count) Complete();
}

// The index of a target list is also the affect group: list 1 flies with effect 1 and sound 1 and
// strikes with group 1. The lists are those given at the cast, so each volley goes for the same
// units.
void Custom_Missiles::Volley() {
    const eng::Quat yaw = CustomSkillsYaw(left);
    const eng::Vec3 from = _caster->position();
    for (size_t i = 0; i < _targets.size(); ++i) {
        const int group = static_cast<int>(i);
        const std::string path = SkillGroupArrays::RailEffect(*_skillInfo, group);
        const std::string sound = SkillGroupArrays::RailSound(*_skillInfo, group);
        for (const auto& unit : _targets[i]) {
            if (!unit) continue;
            auto go = CustomSkillHelper::TakeEffect(*_skillInfo, path, from);
            if (!go) continue;
            go->transform().set_rotation(yaw);
            auto self = Self();
            const NetCasterData caster = casterData;
            // The flight goes to the unit's position at launch, while the strike on arrival hits
            // the unit even if it has moved away. Unit, group and caster data are captured by
            // value because the component may have completed meanwhile.
            eng::tween::move(go->transform(), unit->position(), kFlightTime)->on_complete([self, go, unit, caster, group] {
                static_cast<Custom_Missiles&>(*self).Strike(caster, unit, group);
                CustomSkillsDestroy(go);
            });
            if (!sound.empty()) AudioManager::PlayClip3D(sound, go->transform(), 1);
        }
    }
}

void Custom_Missiles::OnEnd() {
    // The flag is still off if the start threw before listening, for example on a malformed count;
    // then there is nothing to remove.
    if (!_listening) return;
    _listening = false;
    auto self = Self();
    // Must name the same event, method and owner as the registration in OnStart.
    BGame::EventSystem().RemoveEventListener(
        BEventID::IssueSkill,
        BEventSystem::Callback::bind(std::static_pointer_cast<Custom_Missiles>(self), &Custom_Missiles::OnIssueSkill,
                                     "Custom_Missiles.OnIssueSkill"),
        self);
}

// ------------------------------------------------------------------ Summon

void Custom_Summon::OnStart() {
    // Everything that can fail is checked before the listeners are added, so each early exit only
    // logs and completes. The spawn point is taken from the caster's place and facing at this
    // moment.
    const ArmyBaseModel& m = *_caster->model();
    const eng::Vec3 spawn = _caster->position() + CustomSkillHelper::Forward(*_caster) * kSpawnAhead;
    const std::string monsterId = Param(1);
    auto row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_monster", "id", monsterId);
    if (!row) {
        eng::log::error("Custom_Summon: t_adv_battle_monster has no row id:" + monsterId);
        Complete();
        return;
    }
    auto summonerCard = BattleCardManager::Inst().QueryOneCardHero(m.Pcid);
    if (!summonerCard) {
        eng::log::error("Custom_Summon: no hero card of the summoner, pcid:" + m.Pcid);
        Complete();
        return;
    }
    // The monster's card and soldier at the summoner's own level, stars and breaks.
    auto record = std::make_shared<const eng::Json>(SummonBEvent::CardRecord(
        *row, summonerCard->card_level, summonerCard->card_star, summonerCard->breakNum, false));
    auto card = std::make_shared<CardHeroModel>(record, (*row)["name_remark"]);
    auto players = BPlayerManager::Inst();
    // The summon belongs to its summoner's side: Army1 maps to the local player, any other faction
    // to the enemy player.
    auto owner = m.Faction != CardFaction::Army1 ? players->GetEnemyPlayer() : players->GetLocalPlayer();
    if (!owner) {
        eng::log::error("Custom_Summon: no battle player for the summon of " + monsterId);
        Complete();
        return;
    }
    auto corpsData = std::make_shared<BattleCorpsData>(m.Faction, owner->PID(), card);
    // The summons' one corps maker (the army factory unless a test puts its own in).
    auto corps = SummonBEvent::createCorpEntity
                     ? SummonBEvent::createCorpEntity(corpsData, false, true)
                     : [&] {
                           // The factory returns a built object, while the rest works on its
                           // locator; a failed build becomes null and is caught by the check
                           // below.
                           auto built = ArmyFactory::CreateCorpEntity(*corpsData, false, true);
                           return built ? built->locator : nullptr;
                       }();
    // A corps without a hero counts as a failure too, since placement, the loaded event and the
    // later suicide all go through the hero.
    if (!corps || !corps->model->hero) {
        eng::log::error("Custom_Summon: the army factory made no corps for " + monsterId);
        Complete();
        return;
    }
    CorpsModel& corpsModel = *corps->model;
    corpsModel.summoner = _caster;
    hero = corpsModel.hero;
    // Announces the hero before the InitSummonUnit calls on corps, hero and pawns.
    if (auto battle = Battle::current()) battle->GetEvent<EVENT_DEF::ON_ARMY_LOADED>().Call(hero, false);
    if (corps->controller) corps->controller->InitSummonUnit();
    if (ArmyBaseController* c = hero->controller()) c->InitSummonUnit();
    for (const auto& pawn : corpsModel.pawns) {
        if (!pawn) continue;
        PawnBloodBar::Create(pawn);
        if (PawnController* c = pawn->controller()) c->InitSummonUnit();
    }
    // The hero is placed first, because the corps centre and rotation are then read from it. The
    // pawns teleport last, when centre and rotation are already set.
    if (ZRPathFindMoveCtrl* movement = hero->movement()) movement->position = spawn;
    if (hero->transform) hero->transform->set_position(spawn);
    corpsModel.SetCorpsCenter(hero->position());
    if (corps->transform && hero->transform) corps->transform->set_rotation(hero->transform->rotation());
    for (const auto& pawn : corpsModel.pawns)
        if (pawn && pawn->controller()) pawn->controller()->TeleportToPhalanxPoint();
    auto self = Self();
    auto listener =
        BEventSystem::Callback::bind(std::static_pointer_cast<Custom_Summon>(self), &Custom_Summon::OnArmyGone,
                                     "Custom_Summon.OnArmyGone");
    // One callback serves both events, so the summon ends the same way whether its summoner was
    // killed or took its own life.
    BGame::EventSystem().AddEventListener(BEventID::ArmyDead, listener, self);
    BGame::EventSystem().AddEventListener(BEventID::ArmySuicide, listener, self);
    _listening = true;
}

// Acts only on the summoner's own end, matched by Bid; the death of another unit, the summon
// included, is passed over. The hero is tested before it is told to die, as its object may already
// be gone.
void Custom_Summon::OnArmyGone(IParam* param) {
    auto* e = dynamic_cast<ArmyDeadEvtParam*>(param);
    if (!e || IsCompleted() || !_caster || !_caster->model() || e->victimBID != _caster->model()->Bid) return;
    if (hero && !IsNone(hero))
        if (ArmyBaseController* c = hero->controller()) c->DoSuicideAct();
    Complete();
}

void Custom_Summon::OnUpdate(float) {
    // Once the summoner's or the summon's object is gone (the battle's
    // teardown) no death can come: the component leaves the list.
    if (IsNone(_caster) || (hero && IsNone(hero))) Complete();
}

// The early exits of OnStart arrive here with the flag off. Otherwise both registrations have to
// go, as each one holds this component.
void Custom_Summon::OnEnd() {
    if (!_listening) return;
    _listening = false;
    auto self = Self();
    auto listener =
        BEventSystem::Callback::bind(std::static_pointer_cast<Custom_Summon>(self), &Custom_Summon::OnArmyGone,
                                     "Custom_Summon.OnArmyGone");
    BGame::EventSystem().RemoveEventListener(BEventID::ArmyDead, listener, self);
    BGame::EventSystem().RemoveEventListener(BEventID::ArmySuicide, listener, self);
}

// ------------------------------------------------------------------ RodevoArea

void Custom_RodevoArea::OnStart() {
    _controller = _caster->controller();
    _model = _caster->model();
    _movement = _caster->movement();
    _casterData = CasterData();
    const float area = ParamFloat(1);
    circleRadius = ParamFloat(2);
    timer = 0;
    const eng::Vec3 center = _caster->position();
    // A candidate must pass the distance check against each point already queued. With an empty
    // queue the first one passes at once.
    auto fits = [this](eng::Vec3 p) {
        for (const auto& q : randomPos)
            if (!BFUtils::CheckDistanceCond(p, q, circleRadius)) return false;
        return true;
    };
    // Works in squared distances, which is enough because the gaps are only compared with each
    // other.
    auto nearest = [this](eng::Vec3 p) {
        float best = std::numeric_limits<float>::max();
        for (const auto& q : randomPos) best = std::min(best, BFUtils::DistanceSq(p, q));
        return best;
    };
    // Each round adds exactly one point, drawn or fallback, so the loop ends after kPoints rounds
    // however small the area is. With a blast radius of 5 in an area of radius 1, the points are
    // at most 2 apart, so each round after the first uses up its draws and takes the fallback.
    while (randomPos.size() < static_cast<size_t>(kPoints)) {
        eng::Vec3 best{};
        // Below any squared distance, so the first rejected candidate always becomes the fallback.
        float bestGap = -1;
        bool queued = false;
        for (int draw = 0; draw < kMaxDraws; ++draw) {
            const eng::Vec3 candidate = CustomSkillHelper::GenRandomPointInCircle(center, area);
            if (fits(candidate)) {
                randomPos.push_back(candidate);
                queued = true;
                break;
            }
            const float gap = nearest(candidate);
            if (gap > bestGap) {
                bestGap = gap;
                best = candidate;
            }
        }
        if (queued) continue;
        // The area is too small for four blasts apart: the widest gap drawn.
        eng::log::warning("Custom_RodevoArea: no point farther than " + std::to_string(circleRadius) +
                          " from the others in " + std::to_string(kMaxDraws) + " draws, skill id:" +
                          std::to_string(_skillInfo->ID));
        randomPos.push_back(best);
    }
    // Group 0 goes to the caster once at the start; group 1 is kept for the enemies under the
    // blasts.
    Strike(_casterData, _caster, 0);
}

void Custom_RodevoArea::OnUpdate(float deltaTime) {
    timer += deltaTime;
    if (timer < interval) return;
    // Subtracting keeps the remainder, so the rhythm does not drift: with an interval of 0.5, a
    // timer at 0.52 goes on from 0.02. At most one blast is set off per tick.
    timer -= interval;
    if (randomPos.empty()) {
        Complete();
        return;
    }
    const eng::Vec3 point = randomPos.front();
    randomPos.pop_front();
    CustomSkillHelper::PooledBurst(SkillGroupArrays::RailEffect(*_skillInfo, 1), point, kBlastScale, kBlastLife);
    // The enemies are looked up when the blast goes off, so units that left the circle since the
    // cast are spared. The same radius keeps the points apart and sets the reach.
    for (const auto& unit : EnemiesInRange(point, circleRadius)) Strike(_casterData, unit, 1);
    // Ends on the tick of the last blast instead of waiting another interval; the burst effect
    // returns to the pool by its own timer.
    if (randomPos.empty()) Complete();
}

void Custom_RodevoArea::OnEnd() {
    _controller = nullptr;
    _model = nullptr;
    _movement = nullptr;
}

// ------------------------------------------------------------------ Halo

void Custom_Halo::OnStart() {
    eng::log::warning("Custom_Halo does nothing yet and ends at once, skill id:" + std::to_string(_skillInfo->ID));
    Complete();
}

// ------------------------------------------------------------------ registration

void RegisterCustomSkills() {
    // Create looks classes up by name in this registry, so a new custom skill needs its own line
    // here before a skill definition can name it.
    eng::rt::register_class<CustomSkillComponent>();
    eng::rt::register_class<Custom_Assault>();
    eng::rt::register_class<Custom_Chongfeng>();
    eng::rt::register_class<Custom_Unstoppable>();
    eng::rt::register_class<Custom_Drain>();
    eng::rt::register_class<Custom_Missiles>();
    eng::rt::register_class<Custom_Summon>();
    eng::rt::register_class<Custom_RodevoArea>();
    eng::rt::register_class<Custom_Halo>();
}

}  // namespace BattleLogic

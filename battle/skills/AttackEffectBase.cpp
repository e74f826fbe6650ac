/*
 * Flies one attack effect from its caster towards a target and turns contact or arrival into hits.
 * Init clears the reused object, reads the skill's definition at the group index and registers the
 * flight for updates. Each OnUpdate first moves the effect by its ballistic type and then looks
 * for units to hit, so an arrival hits in the same tick. destroyThis ends the flight and hands the
 * object to the pool, while RealDestroy gives it up for good. A hit can start the same object
 * again, so loops and timers compare a flight number before they go on.
 */
#include "battle/skills/AttackEffectBase.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BFConst.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/SkillController.h"
#include "battle/status/ArmyStatusEffectManager.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRHotUpdateManager.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

namespace {

// A per-group entry of the definition; missing entries read as `fallback`.
template <class T>
T AttackEffectGroupValue(const std::vector<T>& values, int i, T fallback = T{}) {
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    // With two entries, index 2 gives the fallback.
    return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : fallback;
}

// Asked again at each use, because a unit can go between being chosen and being hit.
bool AttackEffectTargetExists(const std::shared_ptr<ArmyServiceLocator>& unit) {
    return unit && !IsNone(unit) && unit->model();
}

// One hit of a flight: the suffer effect, then (now or after `wait`) the
// statuses. The values are copies of the flight's own, so a later flight of
// the same object (a skill the hit sets off may take it from the pool) can
// change neither this hit nor a delayed one.
void AttackEffectHit(int casterBid, std::shared_ptr<SkillInfo> skill, int index, std::string animationParam,
                     std::shared_ptr<ArmyServiceLocator> target, float wait) {
    // Tested on the delayed call too, by which time the target may be gone.
    if (!AttackEffectTargetExists(target) || !skill) return;
    // Built from the bid alone, so a hit still lands after its caster has died.
    NetCasterData record(casterBid);
    ArmyStatusEffectManager::ShowSufferEffect(record, *skill, *target, index);
    // A wait of up to a thousandth counts as none.
    if (wait <= 0.001f) {
        if (skill->skBase && skill->skBase->skType == SkType::Attack) record.SetCustomData(0, animationParam);
        SkillController::RequestSufferSkillStatus(record, target, skill, index);
        return;
    }
    // Passing 0 sends the second call down the immediate branch.
    ZRTimer::Delay(wait, [casterBid, skill, index, animationParam, target] {
        AttackEffectHit(casterBid, skill, index, animationParam, target, 0);
    });
}

// The object and the method key identify an entry, not the function in it. That is why
// unregistering can pass an empty function and still find the entry.
ZRUpdateCallback AttackEffectUpdateEntry(AttackEffectBase* self, std::function<void(float)> fn) {
    return ZRUpdateCallback::with_identity(self, ZRUpdateCallback::method_key(&AttackEffectBase::destroyThis),
                                           std::move(fn), "AttackEffectBase.OnUpdate");
}

// The flights on the update list, in the order they were registered.
struct AttackEffectFlights {
    std::vector<AttackEffectBase*> list;
};
// These are raw pointers, so an object must leave the list before its memory goes; Register and
// the destructor see to that.
std::vector<AttackEffectBase*>& AttackEffectRegistered() { return eng::reset_static<AttackEffectFlights>().list; }

}  // namespace

AttackEffectBase::~AttackEffectBase() {
    // An update entry normally holds its flight, so a flight still registered here had no shared
    // owner or lost its entry without Register(false).
    if (!_registered) return;
    std::erase(AttackEffectRegistered(), this);
    if (auto d = ZRHotUpdateManager<AttackEffectBase>::existingDispatcher())
        d->UnregisterUpdate(AttackEffectUpdateEntry(this, [](float) {}));
}

void AttackEffectBase::BindGameObject(const eng::Ref<eng::SceneObject>& go) { gameObject = go; }

// Null once the scene object is gone, which callers must test for: a flight can outlive its
// picture.
eng::Transform* AttackEffectBase::transform() const {
    eng::SceneObject* go = gameObject.get();
    return go ? &go->transform() : nullptr;
}

void AttackEffectBase::Register(bool on) {
    // Keeps the list and the update entries in step, with one of each per flight.
    if (on == _registered) return;
    _registered = on;
    if (on) AttackEffectRegistered().push_back(this);
    else std::erase(AttackEffectRegistered(), this);
    if (on) {
        // The list holds the flight while it is under way.
        std::shared_ptr<AttackEffectBase> self = weak_from_this().lock();
        // Capturing self makes the entry an owner until Register(false) removes it. Without a
        // shared owner self is empty and the entry has only the raw pointer, so the destructor
        // must unregister it.
        ZRHotUpdateManager<AttackEffectBase>::RegisterUpdate(
            AttackEffectUpdateEntry(this, [this, self](float dt) { OnUpdate(dt); }));
    } else if (auto d = ZRHotUpdateManager<AttackEffectBase>::existingDispatcher()) {
        d->UnregisterUpdate(AttackEffectUpdateEntry(this, [](float) {}));
    }
}

// Once the caster's transform is gone the last position seen is used, so distances can still be
// measured.
eng::Vec3 AttackEffectBase::CasterPosition() {
    if (eng::Transform* t = _casterTransform.get()) _casterLastPosition = t->position();
    return _casterLastPosition;
}

void AttackEffectBase::Init(int attackerBid, eng::Transform* attackerTransform,
                            const eng::Ref<eng::SceneObject>& targetGO, eng::Vec3 originPosition,
                            const std::shared_ptr<SkillInfo>& skillInfo, const std::string& param, int index) {
    // Raised before anything else changes, so a timer or loop left from the last flight sees a
    // different number and stops.
    ++_flight;
    // Nothing of an earlier flight of this object carries over.
    for (float& p : _ballisticParameters) p = 0;
    _attackRange = kDefaultAttackRange;
    _enemyTag.clear();
    _target = nullptr;

    _index = index;
    _skInfo = skillInfo;
    // Without a definition the flight falls back to a single-target melee blow.
    const SkillBase* base = skillInfo ? skillInfo->skBase.get() : nullptr;
    SkillTargets rule = base ? AttackEffectGroupValue(base->skillTargets, index, SkillTargets::None) : SkillTargets::None;
    // Only the two rail rules pierce, hitting units along the way; the others hit one target on
    // arrival.
    _skAttackMode = rule == SkillTargets::RailForwardEnemy || rule == SkillTargets::RailForwardEnemyHero
                        ? AttackMode::Puncture
                        : AttackMode::Single;
    _ballisticType = base ? AttackEffectGroupValue(base->Ballistic, index, AttackBallistic::Melee) : AttackBallistic::Melee;
    if (base) {
        // "12,4" gives 12 and 4 and leaves the other three at 0. A part that cannot be parsed
        // becomes 0 in its place, and parts after the fifth are ignored.
        std::stringstream text(AttackEffectGroupValue(base->BallisticParameter, index));
        std::string part;
        for (int k = 0; k < 5 && std::getline(text, part, ','); ++k)
            _ballisticParameters[k] = BFUtils::TryParseFloat(part).value_or(0);
    }

    std::shared_ptr<ArmyServiceLocator> unit;
    // The aim point is read once here; the flight does not follow a unit that moves on.
    if (eng::SceneObject* go = targetGO.get()) {
        unit = HotGameObjectExt::GetHotComponent<ArmyServiceLocator>(*go);
        if (AttackEffectTargetExists(unit)) {
            _target = unit;
            const auto& anchors = unit->model()->HitAnchors();
            eng::Transform* first = anchors.empty() ? nullptr : anchors.front().get();
            _targetPos = first ? first->position() : go->transform().position();
        } else {
            // The object is still a point to fly to, but _target stays null because there is no
            // unit to hit.
            _targetPos = go->transform().position();
        }
    } else {
        _targetPos = originPosition;
    }

    _casterBid = attackerBid;
    _casterTransform = attackerTransform;
    _casterLastPosition = attackerTransform ? attackerTransform->position() : originPosition;
    ArmyManager& registry = ArmyManager::Inst();
    // A living caster supplies the enemy tag, the starting anchor and the attack range. A dead one
    // supplies only the tag, and the default range stays.
    if (ArmyRef caster = registry.GetAliveArmy(attackerBid); caster && caster->model()) {
        ArmyBaseModel& m = *caster->model();
        if (m.corps && m.corps->model && m.corps->model->EnemyTag) _enemyTag = *m.corps->model->EnemyTag;
        eng::Transform* anchor = m.AttackAnchor();
        eng::Vec3 from = anchor ? anchor->position() : CasterPosition();
        // The direction runs from the caster's anchor or position, not from originPosition where
        // the effect starts, so the two lines can differ a little.
        _originalDirection = (_targetPos - from).normalized();
        _attackRange = m.AttackRange;
    } else {
        // A dead caster's side is still its corps'.
        if (attackerBid != BFConst::BattleFieldSkillCasterBid)
            if (ArmyRef dead = registry.GetArmy(attackerBid); dead && dead->model()) {
                ArmyBaseModel& m = *dead->model();
                if (m.corps && m.corps->model && m.corps->model->EnemyTag) _enemyTag = *m.corps->model->EnemyTag;
            }
        _originalDirection = (_targetPos - CasterPosition()).normalized();
    }

    if (eng::Transform* t = transform()) t->set_position(originPosition);
    _originalPosition = originPosition;
    _originalDistance = BFUtils::Distance(originPosition, _targetPos);
    _hasMeleeAttack = false;
    _hasCheckedParabla = false;
    _hasAttackedTargets.clear();
    _timeEslaped = 0;

    _isReached = false;
    _hasDestroy = false;
    _isWillDestroy = false;
    _animationParam = param;
    _hasInit = true;
    if (_ballisticType == AttackBallistic::Parabola) {
        const float p0 = _ballisticParameters[0], p1 = _ballisticParameters[1];
        // The horizontal speed divides the distance below, so zero cannot be flown.
        if (p0 == 0) {
            eng::log::error("AttackEffectBase: parabola without horizontal speed, skill " +
                            std::to_string(skillInfo ? skillInfo->ID : 0));
            destroyThis();
            return;
        }
        // Makes the arc return to its starting height just when the distance is covered. For
        // distance 20, speed 10 and fall 8 the flight takes 2, v0 is 8 and half the fall is 4: the
        // height is 8 - 4 = 4 at time 1 and 16 - 16 = 0 at time 2.
        _v0 = _originalDistance / p0 * p1 * 0.5f;
        _halfAccelerate = p1 * 0.5f;
        _horizontalMoveDelta = _originalDirection * p0;
    }
    // Comes last, so no update meets a half-prepared flight.
    Register(true);
}

void AttackEffectBase::OnUpdate(float dt) {
    // Once the battle is over, flights end here without moving or hitting again.
    auto field = BattleFieldController::inst();
    if (!field || field->IsBattleCompleted) {
        destroyThis();
        return;
    }
    if (_hasDestroy || !_hasInit) return;
    _timeEslaped += dt;
    // While set, destroyThis leaves the list of units already hit alone, as UpdateAffectTarget
    // still needs it in this tick.
    _inTick = true;
    UpdateBallistic();
    UpdateAffectTarget();
    _inTick = false;
    // The tick that ended the flight still hits (each unit once): the list
    // empties after it.
    if (_hasDestroy) _hasAttackedTargets.clear();
}

void AttackEffectBase::UpdateBallistic() {
    switch (_ballisticType) {
        case AttackBallistic::Melee: ProcessMeleeAttack(); break;
        case AttackBallistic::StraightLine: ProcessStraightLineAttack(); break;
        case AttackBallistic::Parabola: ProcessParabolaAttack(); break;
        case AttackBallistic::Launch: ProcessLaunchAttack(); break;
        default: break;
    }
}

void AttackEffectBase::TurnAndPlace(eng::Vec3 at) {
    eng::Transform* t = transform();
    if (!t) return;
    // Turned before it is moved: from the old place, the new one lies along the path. After the
    // move it would be looking at its own position.
    t->look_at(at);
    t->set_position(at);
}

// The blow arrives in its first tick: the effect jumps to the target, is marked as reached and
// ends, and UpdateAffectTarget then makes the hit.
void AttackEffectBase::ProcessMeleeAttack() {
    if (_hasMeleeAttack) return;
    _hasMeleeAttack = true;
    // Nothing to strike at: the blow ends unanswered.
    if (!AttackEffectTargetExists(_target)) {
        destroyThis();
        return;
    }
    if (eng::Transform* t = transform()) {
        t->look_at(_targetPos);
        t->set_position(_target->position());
    }
    _isReached = true;
    destroyThis();
}

void AttackEffectBase::ProcessStraightLineAttack() {
    if (_isWillDestroy) return;
    const float t = _timeEslaped, p0 = _ballisticParameters[0];
    // Worked out from the start and the total time, not added up tick by tick, so the frame rate
    // does not shift the path. With speed 10, time 0.5 puts it 5 from the start.
    eng::Vec3 at = _originalPosition + _originalDirection * p0 * t;
    // Held at the starting height, even when the target stands higher or lower.
    at.y = _originalPosition.y;
    TurnAndPlace(at);
    // The caster's current position, so a caster who walks changes when the flight counts as
    // arrived.
    const eng::Vec3 c = CasterPosition();
    const float gone = BFUtils::DistanceSq(at, c);
    bool arrived;
    if (_skAttackMode == AttackMode::Puncture) {
        // A piercing flight runs to the skill's range, whatever the target's distance. A missing
        // range reads as 0 and ends it in its first tick.
        const float range = _skInfo && _skInfo->skBase ? AttackEffectGroupValue(_skInfo->skBase->MaxRange, _index) : 0.f;
        arrived = gone >= range * range;
    } else {
        // Compares squared distances from the caster: the flight has arrived once it is as far
        // away as the aim point.
        arrived = gone >= BFUtils::DistanceSq(c, _targetPos);
    }
    if (arrived) {
        destroyThis();
        _isReached = true;
    } else if (p0 == 0) {
        // Without a speed it never gets nearer: it ends unanswered rather than
        // staying on the update list for good.
        eng::log::warning("AttackEffectBase: straight flight without speed short of its target, skill " +
                          std::to_string(_skInfo ? _skInfo->ID : 0));
        destroyThis();
    }
}

void AttackEffectBase::ProcessParabolaAttack() {
    // After landing the effect lies still until its timer ends it.
    if (_isWillDestroy) return;
    const float t = _timeEslaped;
    const eng::Vec3 h = _originalPosition + _horizontalMoveDelta * t;
    const float y = _originalPosition.y + _v0 * t - _halfAccelerate * t * t;
    const eng::Vec3 at{h.x, y, h.z};
    TurnAndPlace(at);
    // The first tick below the starting height makes the flight's one search for units around that
    // point. It can catch a different unit from the one aimed at.
    if (y < _originalPosition.y && !_hasCheckedParabla) {
        _hasCheckedParabla = true;
        _checkCenter = at;
        const float radius =
            _skInfo && _skInfo->skBase ? AttackEffectGroupValue(_skInfo->skBase->Radius, _index) : 0.f;
        std::shared_ptr<ArmyServiceLocator> nearest;
        float best = 0;
        for (const ArmyRef& unit :
             ArmyManager::Inst().GetTargetInRange(at, radius, _enemyTag, ::CardType::All, -1)) {
            const float d = BFUtils::DistanceSq(unit->position(), _checkCenter);
            if (!nearest || d < best) {
                nearest = unit;
                best = d;
            }
        }
        // Replaces the unit aimed at. If the search finds nobody this is null, and the effect
        // falls on and lands without a hit.
        _target = nearest;
        if (nearest) {
            destroyThis();
            _isReached = true;
        }
    }
    // Near the ground, and not ended by a catch: it counts as reached but stays visible for a
    // delay of 2.
    if (y <= 0.5f && !_isReached) {
        _isWillDestroy = true;
        _isReached = true;
        std::weak_ptr<AttackEffectBase> weak = weak_from_this();
        const uint64_t flight = _flight;
        // The weak pointer keeps the timer from holding the object alive, and the flight number
        // keeps it from ending a later flight that reuses the object.
        ZRTimer::Delay(2, [weak, flight] {
            auto self = weak.lock();
            if (self && self->_flight == flight) self->destroyThis();
        });
    }
}

void AttackEffectBase::ProcessLaunchAttack() {
    const float t = _timeEslaped, p0 = _ballisticParameters[0], p1 = _ballisticParameters[1];
    // A start at speed p0 slowed by p1: with 20 and 10 it has gone 15 at time 1 and 20 at time 2,
    // where its speed reaches 0.
    const eng::Vec3 at = _originalPosition + _originalDirection * p0 * t - (_originalDirection * 0.5f * p1 * t) * t;
    TurnAndPlace(at);
    const eng::Vec3 c = CasterPosition();
    const float gone = BFUtils::DistanceSq(at, c);
    // Ends at the target's distance, when the speed is used up (after that it would fly backwards)
    // or at the attack range. Each of these counts as reached.
    if (gone >= BFUtils::DistanceSq(c, _targetPos) || p0 - p1 * t <= 0 || gone >= _attackRange * _attackRange) {
        destroyThis();
        _isReached = true;
    }
}

void AttackEffectBase::UpdateAffectTarget() {
    // Held for the visit: a hit may start another flight of this object.
    const std::shared_ptr<SkillInfo> skill = _skInfo;
    if (!skill || !skill->skBase) return;
    const SkillBase& base = *skill->skBase;
    const uint64_t flight = _flight;
    // A piercing flight searches around itself in each tick, without waiting to arrive.
    if (_skAttackMode == AttackMode::Puncture) {
        const int limit = AttackEffectGroupValue(base.MaxTargetsNumber, _index);
        // A limit of 0 or less means no limit; otherwise it counts units over the whole flight,
        // not per tick.
        if (limit > 0 && static_cast<int>(_hasAttackedTargets.size()) >= limit) return;
        const bool heroes = AttackEffectGroupValue(base.skillTargets, _index) == SkillTargets::RailForwardEnemyHero;
        eng::Transform* t = transform();
        if (!t) return;
        const float radius = AttackEffectGroupValue(base.Radius, _index);
        for (const ArmyRef& unit : ArmyManager::Inst().GetTargetInRange(
                 t->position(), radius, _enemyTag, heroes ? ::CardType::Hero : ::CardType::All, -1)) {
            // A unit stays within the radius for several ticks, and this list is what keeps it to
            // one hit per flight.
            if (std::find(_hasAttackedTargets.begin(), _hasAttackedTargets.end(), unit) != _hasAttackedTargets.end())
                continue;
            // Recorded before the hit: if the hit starts this object anew, Init clears the list,
            // and an entry added afterwards would count against the new flight.
            _hasAttackedTargets.push_back(unit);
            RequestSufferSkill(unit, 0);
            // Ended by what the hit set off (the battle torn down): no more hits.
            if (_hasDestroy || _flight != flight) break;
            if (limit > 0 && static_cast<int>(_hasAttackedTargets.size()) >= limit) break;
        }
        return;
    }
    // A landed parabola keeps ticking with _isReached set, so the list is needed here too to hold
    // the target to one hit.
    if (_isReached && AttackEffectTargetExists(_target) &&
        std::find(_hasAttackedTargets.begin(), _hasAttackedTargets.end(), _target) == _hasAttackedTargets.end()) {
        _hasAttackedTargets.push_back(_target);
        RequestSufferSkill(_target, AttackEffectGroupValue(base.sufferWait, _index));
    }
}

void AttackEffectBase::RequestSufferSkill(const std::shared_ptr<ArmyServiceLocator>& target, float wait) {
    AttackEffectHit(_casterBid, _skInfo, _index, _animationParam, target, wait);
}

void AttackEffectBase::destroyThis() {
    // Makes repeated calls harmless, for example when a hit tears the battle down during the tick
    // that ended the flight.
    if (_hasDestroy) return;
    // Held first: leaving the update list may drop the last other owner.
    auto self = weak_from_this().lock();
    _hasDestroy = true;
    // Within a tick OnUpdate empties the list itself, after the hits.
    if (!_inTick) _hasAttackedTargets.clear();
    _hasMeleeAttack = false;
    Register(false);
    // The pool takes a shared pointer, so an object without a shared owner is destroyed instead.
    if (self) BattleEffectWithCtrlPool::Hide(self);
    else RealDestroy();
}

void AttackEffectBase::EndAllFlights() {
    // Walks a copy of shared pointers, because destroyThis takes each flight out of the registered
    // list. The flights end before the dispatcher goes, since they unregister through it.
    for (const auto& eff : LiveFlights()) eff->destroyThis();
    using Hub = ZRHotUpdateManager<AttackEffectBase>;
    if (auto d = Hub::existingDispatcher())
        if (eng::SceneObject* go = d->gameObject.get()) eng::destroy_now(*go);
    for (ZRTick* tick : {&Hub::updateTick(), &Hub::lateUpdateTick(), &Hub::fixedUpdateTick()}) tick->PopDelta();
}

std::vector<std::shared_ptr<AttackEffectBase>> AttackEffectBase::LiveFlights() {
    std::vector<std::shared_ptr<AttackEffectBase>> live;
    // A flight without a shared owner cannot be held and is left out.
    for (AttackEffectBase* eff : AttackEffectRegistered())
        if (auto held = eff->weak_from_this().lock()) live.push_back(std::move(held));
    return live;
}

// Does not touch the update list; destroyThis has already left it when it comes here.
void AttackEffectBase::RealDestroy() {
    if (eng::SceneObject* go = gameObject.get()) eng::destroy(*go);
    gameObject = nullptr;
    _target = nullptr;
    _skInfo = nullptr;
    _casterTransform = nullptr;
    _hasAttackedTargets.clear();
}

}  // namespace BattleLogic

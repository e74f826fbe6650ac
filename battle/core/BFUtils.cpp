/*
 * Gives the rest of the battle its shared helpers: range and distance tests, chance rolls,
 * position cells, text parsing, effect loading, status checks and the battle's teardown. The
 * geometry works on squared lengths where it can, so a result must be compared with a squared
 * limit unless the method takes a plain one. Both skill range checks share the same three local
 * helpers and differ only in which body radii they add. TryProcess ties into the teardown: a step
 * that throws ends in ClearBattleResourceAndPrefab and then the main city.
 */
#include "battle/core/BFUtils.h"

#include <algorithm>
#include <exception>
#include <cmath>
#include <limits>

#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/setup/BFRecordMgr.h"
#include "battle/setup/MatchScene.h"
#include "battle/units/ArmyManager.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/SkillManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/BattleEffectWithCtrlPool.h"
#include "battle/view/KillSceneEffectManager.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "data/ZRResources.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "framework/ObjectPoolManager.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRTimer.h"
#include "framework/ZRUtils.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "presentation/audio/Tamblo.h"

namespace BattleLogic {

bool BFUtils::IsZero(float f) { return std::fabs(f) < MATH_EPSILON; }
// The exact opposite of IsZero for ordinary numbers. For NaN both return false, since every
// comparison with NaN fails.
bool BFUtils::NonZero(float f) { return std::fabs(f) >= MATH_EPSILON; }
bool BFUtils::FEqual(float a, float b) { return std::fabs(a - b) < MATH_EPSILON; }

float BFUtils::DistanceSq(eng::Vec3 a, eng::Vec3 b) { return DistanceSq(a.x, a.y, a.z, b.x, b.y, b.z); }

float BFUtils::DistanceSq(float x1, float y1, float z1, float x2, float y2, float z2) {
    float dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
    return dx * dx + dy * dy + dz * dz;
}

float BFUtils::Distance(eng::Vec3 a, eng::Vec3 b) { return std::sqrt(DistanceSq(a, b)); }

// Compares squares to spare the root. A gap exactly equal to the distance returns false: 5 apart
// with distance 5 compares 25 > 25.
bool BFUtils::CheckDistanceCond(eng::Vec3 srcPos, eng::Vec3 desPos, float distance) {
    return DistanceSq(srcPos, desPos) > distance * distance;
}

bool BFUtils::CheckMeleeAtkType(const SkillInfo& atkSkill) {
    // The list may be empty, so that is tested before the first entry is read.
    return atkSkill.skBase && !atkSkill.skBase->Ballistic.empty() &&
           atkSkill.skBase->Ballistic[0] == AttackBallistic::Melee;
}

namespace {
// The first ring of a skill; a definition without one reaches nowhere past the body.
void FirstRange(const SkillInfo& skill, float& minRange, float& maxRange) {
    // Dereferenced without a test, so callers must have checked skBase first, as both
    // CheckSkillRangeLimit overloads do.
    const SkillBase& base = *skill.skBase;
    minRange = base.MinRange.empty() ? 0 : base.MinRange[0];
    maxRange = base.MaxRange.empty() ? 0 : base.MaxRange[0];
}

// Takes a squared ground distance. With minRange 2, maxRange 5 and radii 1 the ring is 9 <
// groundSq <= 36, so the inner edge is out and the outer edge is in. The radii widen the inner
// bound only when there is a minimum range; with none, lo stays 0.
bool InRing(float groundSq, float minRange, float maxRange, float radii) {
    const float lo = minRange != 0 ? minRange + radii : 0;
    const float hi = maxRange + radii;
    return lo * lo < groundSq && groundSq <= hi * hi;
}

// Height is left out, so a target on higher or lower ground is judged by its x and z alone.
float GroundSq(eng::Vec3 a, eng::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
}  // namespace

// A bare point has no body, so only the caster's radius is added here. A missing skill,
// definition, caster or model counts as out of range.
bool BFUtils::CheckSkillRangeLimit(const SkillInfo* skillInfo, const ArmyServiceLocator* self,
                                   eng::Vec3 targetCoord) {
    if (!skillInfo || !skillInfo->skBase || !self || !self->model()) return false;
    float minRange, maxRange;
    FirstRange(*skillInfo, minRange, maxRange);
    return InRing(GroundSq(targetCoord, self->position()), minRange, maxRange, self->model()->BodyRadius());
}

bool BFUtils::CheckSkillRangeLimit(const SkillInfo* skillInfo, const ArmyServiceLocator* self,
                                   const ArmyServiceLocator* target) {
    if (!skillInfo || !skillInfo->skBase || !self || !target || !self->model() || !target->model()) return false;
    float minRange, maxRange;
    FirstRange(*skillInfo, minRange, maxRange);
    const float radii = self->model()->BodyRadius() + target->model()->BodyRadius();
    return InRing(GroundSq(target->position(), self->position()), minRange, maxRange, radii);
}

eng::Vec3 BFUtils::CalcHeroToPhalanxCenterVec(const CorpsServiceLocator& corps) {
    const auto& hero = corps.model->hero;
    if (!hero) return {};
    const eng::Vec3 at = hero->position();
    // The box starts at the hero itself, so a corps without pawns gives an x and z offset of 0.
    float minX = at.x, maxX = at.x, minZ = at.z, maxZ = at.z;
    for (const auto& pawn : corps.model->pawns) {
        if (!pawn) continue;
        const eng::Vec3 p = pawn->position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    // With the hero at (0, 0, 10) and pawns at (-4, 0, 0) and (4, 0, 0), the box centre is (0, 0,
    // 5) and the result (0, 0, 5). The centre's y is 0, so the hero's own height stays in the
    // result.
    return at - eng::Vec3{(minX + maxX) / 2, 0, (minZ + maxZ) / 2};
}

bool BFUtils::IsValidPosition(eng::Vec3 position) {
    return position.x > -102 && position.x < 102 && position.z > -198 && position.z < 198;
}

// Turns the parser's eng::Exception into an empty result, so callers test the optional instead of
// catching. An exception of an unrelated type would still pass through.
std::optional<int> BFUtils::TryParseInt(const std::string& text) {
    try {
        return eng::cs::parse_int32(text);
    } catch (const eng::Exception&) {
        return std::nullopt;
    }
}

std::optional<float> BFUtils::TryParseFloat(const std::string& text) {
    try {
        return eng::cs::parse_float(text);
    } catch (const eng::Exception&) {
        return std::nullopt;
    }
}

// The strict comparison makes the rate exact for whole percentages: 30 is met by the draws 0 to
// 29, 0 never hits and 100 always does. A fraction acts like the next whole number up, so 0.5 hits
// on a draw of 0 alone.
bool BFUtils::CheckRndRate(float hitRate) { return static_cast<float>(eng::Random::range_int(0, 100)) < hitRate; }

float BFUtils::DisSqToTargetCollider(const ArmyServiceLocator& origin, const ArmyServiceLocator& target) {
    const eng::Vec3 from = origin.position(), to = target.position();
    const eng::Vec3 d = (to - from).normalized();
    // Each centre is moved towards the other by its own radius. Centres 10 apart with radii 2 and
    // 3 leave a gap of 5, returned as 25.
    const eng::Vec3 a = from + d * origin.model()->BodyRadius();
    const eng::Vec3 b = to - d * target.model()->BodyRadius();
    return DistanceSq(a, b);
}

float BFUtils::DisSqToTargetCollider(eng::Vec3 origin, const ArmyServiceLocator& target) {
    const eng::Vec3 to = target.position();
    const eng::Vec3 rim = to + (origin - to).normalized() * target.model()->BodyRadius();
    return DistanceSq(rim, origin);
}

eng::Transform* BFUtils::MinDistanceAnchor(const std::vector<eng::Transform*>& anchors, const eng::Transform& target) {
    eng::Transform* best = nullptr;
    float bestSq = std::numeric_limits<float>::max();
    const eng::Vec3 at = target.position();
    for (eng::Transform* anchor : anchors) {
        if (!anchor) continue;
        float d = DistanceSq(anchor->position(), at);
        // The test on best lets the first non-null anchor in whatever its distance. After that
        // only a strictly smaller distance replaces it, which keeps the earlier anchor on a tie.
        if (!best || d < bestSq) {
            best = anchor;
            bestSq = d;
        }
    }
    return best;
}

eng::Vec3 BFUtils::NormalizePosition(eng::Vec3 position, CardFaction faction) {
    using eng::cs::round_even;
    // Cells are 8 units wide and halves go to the even cell: x = 20 is 2.5 and gives 2, while x =
    // 28 is 3.5 and gives 4.
    eng::Vec3 cell{round_even(position.x / 8), round_even(position.y / 8), round_even(position.z / 8)};
    // Army2 sees the field turned half round: (16, 0, -40) is cell (2, 0, -5) for other factions
    // and (-2, 0, 5) for Army2.
    if (faction == CardFaction::Army2) {
        cell.x = -cell.x;
        cell.z = -cell.z;
    }
    return cell;
}

bool BFUtils::CheckReachedPosition(eng::Vec3 checkPos, eng::Vec3 targetPos, float velocity) {
    // Count is passed so that neither position is mirrored. Sharing a cell is enough, so two
    // points several units apart can already count as reached.
    if (NormalizePosition(checkPos, CardFaction::Count) == NormalizePosition(targetPos, CardFaction::Count))
        return true;
    if (velocity == 0) return false;
    // Two near points can fall in different cells, for example x = 3.9 and x = 4.1, so one frame's
    // travel is the second test. At velocity 10 and a frame of 0.02 seconds that is 0.2 units.
    float step = eng::Time::delta_time() * velocity;
    return DistanceSq(checkPos, targetPos) < step * step;
}

std::vector<eng::Vec2> BFUtils::BoundInValidRange(eng::Vec2 pos1, eng::Vec2 pos2, eng::Vec2 point1, eng::Vec2 point2) {
    const float minX = std::min(pos1.x, pos2.x), maxX = std::max(pos1.x, pos2.x);
    const float minY = std::min(pos1.y, pos2.y), maxY = std::max(pos1.y, pos2.y);
    auto inside = [&](eng::Vec2 p) { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; };
    if (inside(point1) && inside(point2)) return {};
    const float segMinX = std::min(point1.x, point2.x), segMaxX = std::max(point1.x, point2.x);
    const float segMinY = std::min(point1.y, point2.y), segMaxY = std::max(point1.y, point2.y);
    // Strict bounds, so an end of the segment that merely touches an edge is not a crossing.
    auto inSegX = [&](float x) { return x > segMinX && x < segMaxX; };
    auto inSegY = [&](float y) { return y > segMinY && y < segMaxY; };
    // A vertical or horizontal segment gives an infinite slope here; IEEE
    // arithmetic keeps the tests below defined (they simply fail).
    const float k = (point1.y - point2.y) / (point1.x - point2.x);
    // The edges are tried in the order minX, maxX, minY, maxY and the first hit is returned, even
    // if the segment crosses two. For a rectangle from (0, 0) to (10, 10) and a segment from (5,
    // 5) to (15, 10), k is 0.5; minX gives y = 2.5, outside the segment, and maxX gives the point
    // (10, 7.5).
    for (float edgeX : {minX, maxX}) {
        float y = point1.y + (edgeX - point1.x) * k;
        if (y >= minY && y <= maxY && inSegY(y) && inSegX(edgeX)) return {{edgeX, y}};
    }
    // The inverse slope, used to find x on the two horizontal edges.
    const float k2 = (point1.x - point2.x) / (point1.y - point2.y);
    float x = point1.x + (minY - point1.y) * k2;
    if (x >= minX && x <= maxX && inSegY(minY) && inSegX(x)) return {{x, minY}};
    if (inSegY(maxY)) {
        x = point1.x + (maxY - point1.y) * k2;
        if (inSegX(x) && x >= minX && x <= maxX) return {{x, maxY}};
    }
    return {};
}

std::shared_ptr<ArmyStatusManager> BFUtils::GetUnitStatusMgr(StatusModelType type, const std::string& bidStr) {
    // Text that is not a number ends here with no manager, before any lookup.
    const std::optional<int> parsed = TryParseInt(bidStr);
    if (!parsed) return nullptr;
    const int bid = *parsed;
    if (type == StatusModelType::Corps) {
        const CorpsRef corps = ArmyManager::Inst().GetCorp(bid);
        return corps ? corps->model->StatusManager() : nullptr;
    }
    if (type == StatusModelType::Army) {
        // Only living units are looked up, so the bid of a dead one gives none.
        const ArmyRef army = ArmyManager::Inst().GetAliveArmy(bid);
        return army && army->model() ? army->model()->StatusManager() : nullptr;
    }
    return nullptr;
}

void BFUtils::TryProcess(const std::function<void()>& method, int errCode) {
    try {
        // An empty function throws std::bad_function_call, which is a std::exception, so it is
        // handled like a failing step.
        method();
    } catch (const std::exception& e) {
        eng::log::error(std::string(e.what()) + "\n" + ZRUtils::GetStackTrace());
        AlertManager::ShowMini("Error Code：" + std::to_string(errCode) + ":Message:" + e.what(), 1.7f);
        // The cleanup comes before the move to the main city, so the battle's managers and caches
        // are emptied before the switch is asked for.
        ClearBattleResourceAndPrefab();
        UIRoot::Forward(HotInterfaceCommand::MainCity);
    }
}

void BFUtils::ClearBattleResourceAndPrefab() {
    ArmyManager::Clear();
    BPlayerManager::Inst()->Clear();
    SkillManager::Inst().Clear();
    BattleCardManager::Clear();
    BFRecordMgr::Clear();
    Bar::ClearCache();
    ZRResources::ClearCache(true);
    KillSceneEffectManager::Inst().Clear();
    BattleEffectWithCtrlPool::Clear();
    // There may be no match scene; the steps above run either way.
    if (auto scene = MatchScene::Inst()) scene->Close();
}

std::shared_ptr<ZRTimer> BFUtils::AttachDelayTimer(HotBehaviour* behaviour, float delay,
                                                   std::function<void()> onComplete, bool useRealTime) {
    return ZRTimer::Delay(delay, std::move(onComplete), useRealTime, behaviour);
}

eng::Ref<eng::SceneObject> BFUtils::LoadAndInstantiate(const std::string& path, bool /*logFail*/) {
    eng::Ref<eng::SceneObject> prefab = ZRResources::Load<eng::SceneObject>(path);
    return prefab ? eng::instantiate(*prefab) : eng::Ref<eng::SceneObject>();
}

namespace {
constexpr const char* kNullEffectPath = "BuildOut/Art/Effect_q41/NullEffect";
}  // namespace

eng::Ref<eng::SceneObject> BFUtils::FetchFXPrefab(const std::string& fxPath) {
    eng::Ref<eng::SceneObject> prefab = ZRResources::Load<eng::SceneObject>(fxPath);
    if (!prefab) prefab = ZRResources::Load<eng::SceneObject>(kNullEffectPath);
    eng::Ref<eng::SceneObject> go = ObjectPoolManager::CreatePooled(prefab);
    KillSceneEffectManager& killScene = KillSceneEffectManager::Inst();
    // The pooled instance is recorded, not the shared template, and only while the look is
    // switched on.
    if (go && killScene.isOpenKillSceneEffect()) killScene.AddRecord(go);
    return go;
}

bool BFUtils::StatusConfigVerify(const ArmyStatus& status) {
    // Logs the fault and returns false, so each check can leave with it at once and only the first
    // fault is reported.
    auto fail = [&](const std::string& text) {
        eng::log::error(text + status.GenDebugMsg());
        return false;
    };
    // Each comparison adds 0 or 1. A status with both an attribute and a buff type sums to 2 and
    // is refused, as is one that sums to 0.
    const int kinds = (status.attriType != AttributeType::None) + (status.moveType != AffectMoveType::None) +
                      (status.buffType != AffectBuffType::None) + (status.eventType != AffectEventType::None) +
                      (status.behaviourType != AffectBehaviourType::None);
    if (kinds == 0) return fail("配置错误：此状态没有任何影响，请检查配置！，效果详情：");
    if (kinds > 1) return fail("配置错误：此状态配置的影响类型大于了1种，请检查配置！，效果详情：");
    const SkDurationType duration = status.durationType();
    if (status.damageSrcType != DamageSrcType::None) {
        const AttributeType attri = status.attriType;
        if (attri != AttributeType::Hp && attri != AttributeType::BlockValue && attri != AttributeType::ShieldValue)
            return fail("配置错误：只有影响了血量的效果才能配置伤害类型，当前效果影响属性：" +
                        std::to_string(static_cast<int>(attri)) + "，效果详情：");
        const DamageSrcType src = status.damageSrcType;
        const bool direct =
            src == DamageSrcType::AttackDamage || src == DamageSrcType::SkillDamage || src == DamageSrcType::Recover;
        // A direct source on a timed effect passes only if the effect applies every second; a
        // permanent one passes without that.
        if (direct && duration != SkDurationType::Permanent && status.isEverySecond != AffectDurationType::EverySecond)
            return fail("配置错误：只有永久性技能才能配置这些伤害类型：普攻伤害、法伤、恢复，当前效果持续类型：" +
                        std::to_string(static_cast<int>(duration)) + "，效果详情：");
    }
    if (duration == SkDurationType::Permanent && status.conflictResolution != AttributeConflictResolution::Coexist)
        return fail("配置错误：一次性技能的冲突解决方式只能设置为默认值（共存Coexist），效果详情：");
    return true;
}

}  // namespace BattleLogic

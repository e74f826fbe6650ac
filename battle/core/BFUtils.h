#pragma once
// Battle arithmetic: float comparisons with one tolerance, distances on the
// field, the battle's chance test, position cells and the segment clipping of
// the battle camera. Stateless; the chance test draws from the engine's shared
// random source, which the battle does not seed.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardFaction.h"
#include "engine/math.h"
#include "engine/scene.h"

class HotBehaviour;
class SkillInfo;
class ZRTimer;

namespace BattleLogic {

class ArmyServiceLocator;
class ArmyStatus;
class CorpsServiceLocator;
class ArmyStatusManager;
enum class StatusModelType : int;

class BFUtils {
public:
    BFUtils() = delete;

    static constexpr float MATH_EPSILON = 0.0001f;
    // Not normalised; the ambush event picks one by index.
    static constexpr std::array<eng::Vec3, 8> EightDirections{
        {{0, 0, -1}, {1, 0, -1}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {-1, 0, 1}, {-1, 0, 0}, {-1, 0, -1}}};

    // A whole or float number read from command or status text; none for
    // text that does not parse (never a throw).
    static std::optional<int> TryParseInt(const std::string& text);
    static std::optional<float> TryParseFloat(const std::string& text);

    static bool IsZero(float f);
    static bool NonZero(float f);
    static bool FEqual(float a, float b);
    static float DistanceSq(eng::Vec3 a, eng::Vec3 b);
    static float DistanceSq(float x1, float y1, float z1, float x2, float y2, float z2);
    static float Distance(eng::Vec3 a, eng::Vec3 b);
    // Strictly farther than `distance`.
    // The squared gap between the rims of two unit bodies (0 apart when they coincide).
    static float DisSqToTargetCollider(const ArmyServiceLocator& origin, const ArmyServiceLocator& target);
    // The squared distance from a point to the rim of a unit's body.
    static float DisSqToTargetCollider(eng::Vec3 origin, const ArmyServiceLocator& target);
    // The first ballistic of the skill's definition is Melee.
    static bool CheckMeleeAtkType(const SkillInfo& atkSkill);
    // The target point lies in the skill's first range ring around the caster,
    // on the ground (x, z): above MinRange + radius (when MinRange is not 0),
    // up to MaxRange + radius.
    static bool CheckSkillRangeLimit(const SkillInfo* skillInfo, const ArmyServiceLocator* self, eng::Vec3 targetCoord);
    // The same between two units, both radii added; false when any is missing.
    static bool CheckSkillRangeLimit(const SkillInfo* skillInfo, const ArmyServiceLocator* self,
                                     const ArmyServiceLocator* target);
    // The hero's position minus the centre (y 0) of the ground box around
    // the hero and every pawn of its corps.
    static eng::Vec3 CalcHeroToPhalanxCenterVec(const CorpsServiceLocator& corps);
    static bool CheckDistanceCond(eng::Vec3 srcPos, eng::Vec3 desPos, float distance);
    // Inside the open bounds -102 < x < 102 and -198 < z < 198.
    static bool IsValidPosition(eng::Vec3 position);
    // A whole number drawn from 0 to 99 is below `hitRate` (a percentage).
    static bool CheckRndRate(float hitRate);
    // The anchor nearest the target, the earlier on a tie; none for none.
    static eng::Transform* MinDistanceAnchor(const std::vector<eng::Transform*>& anchors, const eng::Transform& target);
    // Each coordinate / 8 rounded half to even; x and z change sign for Army2.
    static eng::Vec3 NormalizePosition(eng::Vec3 position, CardFaction faction);
    // The same cell, or (with a velocity) nearer than one frame's travel.
    static bool CheckReachedPosition(eng::Vec3 checkPos, eng::Vec3 targetPos, float velocity);
    // Where the segment point1-point2 crosses the edge of the rectangle with
    // the corners pos1 and pos2: at most one point, none when both ends are inside.
    static std::vector<eng::Vec2> BoundInValidRange(eng::Vec2 pos1, eng::Vec2 pos2, eng::Vec2 point1, eng::Vec2 point2);
    // The status manager of the corps (Corps) or living unit (Army) whose bid
    // is the text; none when there is none or for another kind.
    static std::shared_ptr<ArmyStatusManager> GetUnitStatusMgr(StatusModelType type, const std::string& bidStr);
    // Empties the battle's managers and caches: the unit registry, the
    // players, the roster, the audio library's cache and the resource cache.
    static void ClearBattleResourceAndPrefab();
    // Runs a step of the battle's phases. A throw is logged with its stack,
    // toasted as "Error Code：<code>:Message:<message>", and the battle is
    // left: its managers and caches cleaned up, back to the main city.
    static void TryProcess(const std::function<void()>& method, int errCode);
    // Runs `onComplete` after `delay` seconds (real time when asked), bound to the behaviour's life.
    static std::shared_ptr<ZRTimer> AttachDelayTimer(HotBehaviour* behaviour, float delay,
                                                     std::function<void()> onComplete, bool useRealTime);
    // A new instance of the template at `path`, or none when it is missing. The
    // resource layer reports a missing asset whatever `logFail` says.
    static eng::Ref<eng::SceneObject> LoadAndInstantiate(const std::string& path, bool logFail);
    // A pooled instance of the effect template, or of the null effect when that
    // one is missing; recorded for the kill-scene look while the look is on.
    static eng::Ref<eng::SceneObject> FetchFXPrefab(const std::string& fxPath);
    // False, with an error of the first configuration fault and the status'
    // debug text, unless the status affects exactly one kind of thing, carries a
    // damage source only on Hp, block or shield (the direct kinds only when
    // permanent or every second) and, when permanent, coexists.
    static bool StatusConfigVerify(const ArmyStatus& status);
};

}  // namespace BattleLogic

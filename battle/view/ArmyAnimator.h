#pragma once
// The animator contract of every battle unit and what its two kinds share:
// the action vocabulary, the clip counts and names per action, the loaded
// clips of one animator by action and index, and the speed formulas. Units
// address a clip by action and index; the mounted variants of an action are
// its second half (index + count / 2).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cards/BattleTypes.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "engine/object.h"
#include "framework/HotBehaviour.h"

namespace eng {
class AnimationClip;
class AnimGraphOverride;
}  // namespace eng
namespace ZRAnimation {
class ZRAnimClipRuntime;
}

namespace BattleLogic {

class ArmyServiceLocator;

enum class AnimAction : int {
    None = 0,
    Birth = 1,
    Attack = 2,
    Idle = 3,
    Issue = 4,
    Repel = 5,
    Move = 6,
    Dead = 7,
    Win = 8,
    Special = 9,
    Fail = 10,
};
inline constexpr int kAnimActionCount = 11;

// Clip indexes by action (`AttackAnimIndex` is in BattleTypes.h, where the
// skill definitions read it); `kValues` counts the values with None.
struct BirthAnimIndex {
    static constexpr int None = 0, Birth = 1, BirthUp = 2, kValues = 3;
};
struct IdleAnimIndex {
    static constexpr int None = 0, Idle = 1, BlockIdle = 2, BattleIdle = 3, IdleUp = 4, BlockIdleUp = 5,
                         BattleIdleUp = 6, kValues = 7;
};
struct IssueAnimIndex {
    static constexpr int None = 0, Issue = 1, IssueUp = 2, kValues = 3;
};
struct RepelAnimIndex {
    static constexpr int None = 0, Repel = 1, RepelUp = 2, kValues = 3;
};
struct MoveAnimIndex {
    static constexpr int None = 0, Run = 1, Walk = 2, BlockMove = 3, Escape = 4, Chongfeng1 = 5, Chongfeng2 = 6,
                         Chongfeng3 = 7, RunUp = 8, WalkUp = 9, BlockMoveUp = 10, EscapeUp = 11, Chongfeng1Up = 12,
                         Chongfeng2Up = 13, Chongfeng3Up = 14, kValues = 15;
};
struct DeadAnimIndex {
    static constexpr int None = 0, Dead = 1, DeadUp = 2, kValues = 3;
};
struct WinAnimIndex {
    static constexpr int None = 0, Win = 1, WinUp = 2, kValues = 3;
};
// Issue, Repel, Dead and Win alike: the clip on foot and the mounted one.
struct SingleAnimIndex {
    static constexpr int OnFoot = 1, Up = 2;
};

class AnimActionHelper {
public:
    AnimActionHelper() = delete;

    static constexpr const char* ArmySkelAnimatorControllerPath =
        "BuildOut/ArmyAnimator/AnimCtrlOfBattleUnit_Override.overrideController";

    // The clips of the action (values of its index set but None); 1 for None
    // and Special, 0 for Fail.
    static int GetActionClipCount(AnimAction action);
    static const std::string& GetName(AnimAction action);
    // The key of the action's clip slot in the controller graph.
    static const std::string& GetLowerName(AnimAction action);
    static int GetHash(AnimAction action);
    // The shared controller graph, loaded on first use (missing: logged, none).
    static eng::AnimGraphOverride* DefaultAnimController();
};

// The loaded clips of one animator: one list per action, indexed by clip index.
class AnimClipCollection {
public:
    struct AnimClipData {
        eng::Ref<eng::AnimationClip> clip;                       // skeleton clips
        std::shared_ptr<ZRAnimation::ZRAnimClipRuntime> runtime;  // vertex clips
        std::string clipPath;
    };
    using Entry = std::shared_ptr<AnimClipData>;

    AnimClipCollection() { Initialize(); }

    void Initialize();
    // Pads the list to index + 2 entries (as the design does) and stores the
    // entry at index, replacing one there.
    void AddClip(AnimAction action, int index, eng::Ref<eng::AnimationClip> clip, const std::string& path);
    void AddClip(AnimAction action, int index, std::shared_ptr<ZRAnimation::ZRAnimClipRuntime> runtime,
                 const std::string& path);
    // None beyond the list and for a hole.
    AnimClipData* GetClip(AnimAction action, int index) const;
    const std::vector<Entry>& GetClipContainer(AnimAction action) const;
    AnimClipData* GetFirstClip(AnimAction action) const;
    bool ContainsAnyClip(AnimAction action) const;
    bool ContainsClip(AnimAction action, int index) const { return GetClip(action, index) != nullptr; }
    const std::vector<std::vector<Entry>>& allActionClips() const { return actionClips; }

private:
    void Store(AnimAction action, int index, Entry entry);
    std::vector<std::vector<Entry>> actionClips;
};

class AnimatorUtil {
public:
    AnimatorUtil() = delete;
    static constexpr float _maxMoveRatio = 1.6f, _minMoveRatio = 1.0f;
    static constexpr float _maxPawnAttackRatio = 1.6f, _minPawnAttackRatio = 0.8f;
    static constexpr float pawnMoveSpeed = 2.475f, heroRunSpeed = 3.31f, heroMoveSpeed = 1.8f,
                           heroBlockMoveSpeed = 0.9f, heroCharge3 = 6.0f;

    // The move clips' play speed for the unit's ground speed, in [1, 1.6].
    static float GetMovePlaySpeed(const ArmyServiceLocator& army, int index);
    static float GetMoveSpeed(const ArmyServiceLocator& army, float standardSpeed, float modelScale);
    // The attack rate clamped to [0.8, 1.6].
    static float GetAttackAnimSpeed(float attackSpeed);
    // Heroes' attack clips play at their authored speed: always 1.
    static float GetAttackPlaySpeed() { return 1; }
};

// The abstract animator: the base answers nothing (the three queries throw).
class ArmyAnimator : public HotBehaviour, public IArmyFactoryProduct {
    ZR_CLASS_NO_MEMBERS(ArmyAnimator, HotBehaviour, "BattleLogic.ArmyAnimator")

public:
    virtual void Initialize(const std::string& eventId) { _eventId = eventId; }
    // Keeps the unit, then syncs the move speed (index 0) and the attack speed (its Agile).
    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) override;
    virtual bool isPause() const { return _isPause; }
    // The fight's start: throttled steps count from it, not from the load.
    virtual void RestartCadence() {}
    virtual void set_isPause(bool value) { _isPause = value; }
    virtual void SyncMoveAnimSpeed(int /*index*/) {}
    virtual void SyncAttackAnimSpeed(float /*attackSpeed*/) {}
    virtual void AddClipEvent(AnimAction /*action*/, int /*index*/, const std::string& /*evtName*/,
                              float /*evtTime*/, const std::string& /*extraParam*/) {}
    virtual void ClearClipEvents() {}
    virtual void Play(AnimAction /*action*/, int /*index*/) {}
    virtual bool IsStatePlaying(AnimAction action) const;
    virtual float GetCurrentStatePlayingTime() const;
    // The clip's length in seconds, whatever the name says.
    virtual float GetNormalizedLength(AnimAction state, int index) const;

    int actionIndex() const { return _actionIndex; }
    // The unit the speeds follow (a horse's: its rider), none before the load.
    std::shared_ptr<ArmyServiceLocator> army() const { return _army.lock(); }
    const std::string& eventId() const { return _eventId; }
    const AnimClipCollection& clipCollection() const { return _clipCollection; }
    // The unit's events leave the shared clips.
    void Dispose() { ClearClipEvents(); }

    bool AnimIdle = false;

protected:
    std::weak_ptr<ArmyServiceLocator> _army;
    AnimClipCollection _clipCollection;
    std::string _eventId;
    int _actionIndex = -1;
    AnimClipCollection::Entry _clipData;
    bool _isPause = false;
};

}  // namespace BattleLogic

#pragma once
// The two animators the army factory gives units. `SkelAnimator` (heroes and
// their horses) drives the engine animator of the model through its own copy
// of the shared controller graph, one slot per action; its clip events are
// written into the shared clips, tagged with the unit's id, and the model's
// `SkelAnimEventReceiver` acts on the unit's own. `VertAnimator` (pawns and
// their horses) plays baked clips on the model's `ZRAnimator`, whose runtime
// copies own their events, and binds the attack and cast reactions to the
// clip states' callbacks.
#include <array>
#include <memory>
#include <string>

#include "battle/view/ArmyAnimator.h"
#include "engine/object.h"

namespace eng {
class Animator;
}
namespace ZRAnimation {
class ZRAnimator;
class ZRAnimState;
class ZRAnimClipAsset;
}  // namespace ZRAnimation
class ZRTimer;

namespace BattleLogic {

class SkelAnimEventReceiver;

class SkelAnimator : public ArmyAnimator {
    ZR_CLASS_NO_MEMBERS(SkelAnimator, ArmyAnimator, "BattleLogic.SkelAnimator")

public:
    static constexpr float kCrossFade = 0.2f;

    void Initialize(const std::string& eventId) override;
    bool isPause() const override;
    void set_isPause(bool value) override;
    void SyncMoveAnimSpeed(int index) override;
    void SyncAttackAnimSpeed(float attackSpeed) override;
    void AddActionClip(AnimAction action, int index, const eng::Ref<eng::AnimationClip>& clip,
                       const std::string& clipPath);
    // Without a receiver the event is not written (nobody could take it).
    void AddClipEvent(AnimAction action, int index, const std::string& evtName, float evtTime,
                      const std::string& extraParam) override;
    // This unit's events leave the shared clips; other units' stay.
    void ClearClipEvents() override;
    void Play(AnimAction action, int index) override;
    bool IsStatePlaying(AnimAction action) const override { return action == _animAction; }
    // In passes of the playing clip.
    float GetCurrentStatePlayingTime() const override;
    float GetNormalizedLength(AnimAction state, int index) const override;
    // Plays the clip in the action's slot once, then Idle 1.
    void PlayOne(AnimAction action, int index);

    eng::Animator* animator() const;
    eng::AnimGraphOverride* controller() const { return _controller.get(); }

private:
    static bool IsLoop(AnimAction state);
    std::string ModelName() const;

    eng::Ref<eng::Animator> _animator;
    std::shared_ptr<eng::AnimGraphOverride> _controller;
    std::weak_ptr<SkelAnimEventReceiver> _eventReceiver;
    AnimAction _animAction = AnimAction::None;
    std::array<int, kAnimActionCount> _clipOverrides{};
    std::shared_ptr<ZRTimer> _playOneTimer;
};

// Takes a hero model's clip events by name (through `HotBehaviourAnimEvent`)
// and acts on those of its own unit at its current clip index.
class SkelAnimEventReceiver : public HotBehaviour {
    ZR_CLASS(SkelAnimEventReceiver, HotBehaviour, "BattleLogic.SkelAnimEventReceiver")

public:
    void Init(const std::string& eventId) { _eventId = eventId; }
    void Start();

    void OnAttackTrigger(const std::string& eventId, const std::string& eventParam, const std::string& extraParam);
    void OnAttackEndOfOne(const std::string& eventId, const std::string& eventParam, const std::string& extraParam);
    void OnAttackEnd(const std::string& eventId, const std::string& eventParam, const std::string& extraParam);
    void OnCastStart(const std::string& eventId, const std::string& eventParam, const std::string& extraParam);
    void OnCastTrigger(const std::string& eventId, const std::string& eventParam, const std::string& extraParam);
    void OnCastEnd(const std::string& eventId, const std::string& eventParam, const std::string& extraParam);

    const std::string& eventId() const { return _eventId; }

private:
    std::shared_ptr<ArmyServiceLocator> Army();
    bool IsOwn(const ArmyServiceLocator& army, const std::string& eventId, const std::string& eventParam) const;

    std::weak_ptr<ArmyServiceLocator> _army;
    std::string _eventId;
};

class VertAnimator : public ArmyAnimator {
    ZR_CLASS_NO_MEMBERS(VertAnimator, ArmyAnimator, "BattleLogic.VertAnimator")

public:
    void Initialize(const std::string& eventId) override;
    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) override;
    bool isPause() const override;
    void set_isPause(bool value) override;
    void SyncMoveAnimSpeed(int index) override;
    void SyncAttackAnimSpeed(float attackSpeed) override;
    void RestartCadence() override;
    // The asset takes the file name of the path (without extension) as its name.
    void AddActionClip(AnimAction action, int index, const eng::Ref<ZRAnimation::ZRAnimClipAsset>& clip,
                       const std::string& clipPath);
    // One event per name: a later one moves the first.
    void AddClipEvent(AnimAction action, int index, const std::string& evtName, float evtTime,
                      const std::string& extraParam) override;
    void Play(AnimAction action, int index) override;
    bool IsStatePlaying(AnimAction action) const override;
    // Seconds into the main state; -1 without one.
    float GetCurrentStatePlayingTime() const override;
    float GetNormalizedLength(AnimAction state, int index) const override;

    ZRAnimation::ZRAnimator* animator() const;

private:
    void SetupEvents();
    void ArmHandOver(ZRAnimation::ZRAnimState& state);
    ZRAnimation::ZRAnimState* StateOf(const AnimClipCollection::AnimClipData& clip) const;
    void OnAttackEvent(const std::string& param);
    void OnAttackEnd();
    void OnCastStart();
    void OnCastEvent(const std::string& evt);
    void OnCastEnd();

    eng::Ref<ZRAnimation::ZRAnimator> _animator;
    std::shared_ptr<ZRTimer> _handOver;
};

}  // namespace BattleLogic

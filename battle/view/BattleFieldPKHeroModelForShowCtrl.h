#pragma once
// A waiting hero's display copy on the duel field: its idle and cheering
// loop, its pre-bout and in-bout poses, its defeat pose, its selection marker
// and its slot in the waiting line. Animations go through the unit's
// animator, always clip index 1.
#include <memory>

#include "cards/CardFaction.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

class ZRTimer;

namespace BattleLogic {

class ArmyAnimator;
enum class AnimAction : int;

class BattleFieldPKHeroModelForShowCtrl : public HotBehaviour {
    ZR_CLASS(BattleFieldPKHeroModelForShowCtrl, HotBehaviour, "BattleLogic.BattleFieldPKHeroModelForShowCtrl")

public:
    static constexpr const char* kSelectedEffectPath = "BuildOut/Art/Effect_q41/ef_buff_dantiao.prefab";
    static constexpr int kMinIdleSeconds = 5, kMaxIdleSeconds = 19;
    static constexpr float kMinCheerDelay = 0.5f, kMaxCheerDelay = 2;

    // Stores the hero and its slot, then starts the idle loop.
    void Init(int posIndex, int indexInList, CardFaction faction, std::shared_ptr<ArmyAnimator> animator);
    // The slot, and the offset of the in-bout file that follows from it.
    void SetIndexInList(int indexInList);
    void ShowHeroSelectedEffect(bool isShow);
    void SetDefeated() { _isDefeat = true; }
    // Idle, then one cheer after 0.5 to 2 s.
    void PlayAnimationBeforeBattle();
    // The idle loop again, or the defeat pose once defeated.
    void PlayAnimationInBattle();
    // Moves along the in-bout file (offered; nothing calls them and nothing moves the model per frame).
    void MoveToTarget(float target);
    void SetMoveDirection(float target);
    void OnMoveComplete();

    int PosIndex = 0;
    int IndexInList = 0;
    CardFaction Faction = CardFaction::Army1;

    bool isDefeat() const { return _isDefeat; }
    float positionOffset() const { return _positionOffset; }
    eng::Vec3 heroPos() const { return _heroPos; }
    bool inMove() const { return _inMove; }
    float zTarget() const { return _zTarget; }
    float symbol() const { return _symbol; }
    // The marker, none before its first use.
    eng::SceneObject* selectedEffect() const { return _selectedEffect.get(); }

private:
    void PlayIdle();
    void PlayWinAnimation();
    void Play(AnimAction action);
    void CancelTimer();
    void Face(const eng::Vec3& euler);
    template <void (BattleFieldPKHeroModelForShowCtrl::*Next)()>
    void After(float seconds);

    eng::Ref<eng::SceneObject> _selectedEffect;
    std::weak_ptr<ArmyAnimator> _armyAnimator;
    bool _isDefeat = false;
    float _winAnimationTime = 2.67f;
    float _positionOffset = 0;
    float _startZ = 20;
    float _offsetGap = 20;
    std::shared_ptr<ZRTimer> _currentTimer;
    eng::Vec3 _heroPos{-65, 0, 20};
    eng::Vec3 _standDirection{0, 90, 0};
    eng::Vec3 _leftDirection{0, 0, 0};
    eng::Vec3 _rightDirection{0, 180, 0};
    bool _inMove = false;
    float _zTarget = 0;
    float _speed = 20;
    float _symbol = 1;
};

}  // namespace BattleLogic

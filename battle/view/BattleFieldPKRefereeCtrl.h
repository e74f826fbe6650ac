#pragma once
// The duel's referee at the side of the field: it comes on at the start of
// the duel, gives each bout's start signal, walks or runs along the side to
// keep near the bout's centre (pausing 2 to 3 s between moves) and gestures
// to the winner's side. Its animations are its own animator's states.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

class ZRTimer;
namespace eng {
class Animator;
}

namespace BattleLogic {

class BattleFieldPKRefereeCtrl : public HotBehaviour {
    ZR_CLASS(BattleFieldPKRefereeCtrl, HotBehaviour, "BattleLogic.BattleFieldPKRefereeCtrl")

public:
    static constexpr float kScale = 12;
    // Targets this near are not worth a move; beyond kRunDistance it runs.
    static constexpr int kStayDistance = 2, kRunDistance = 5;
    static constexpr int kMinPause = 2, kMaxPause = 3, kScatter = 5;

    // Placed, facing the field (Army1's end on its right), scaled and hidden.
    void Init();
    void PlayBirth();
    void PlayAction();
    void PlayLeftWin();
    void PlayRightWin();
    // The "action" clip's end event: follow the bout.
    void OnActionEnd();
    // The bout's centre, picked up at the next move.
    void MoveToTarget(float target);
    void Update() override;

    int cameraTarget() const { return _cameraTarget; }
    int zTarget() const { return _zTarget; }
    int symbol() const { return _symbol; }
    bool inMove() const { return _inMove; }
    bool pausing() const;
    eng::Animator* animator() const { return _animator.get(); }

private:
    void PlayMove(int target);
    void RandomMove();
    void MoveComplete();
    void PlayState(const char* state);
    void Place();

    eng::Ref<eng::Animator> _animator;
    eng::Vec3 _refereePos{-50, 0, 2};
    bool _inMove = false;
    int _cameraTarget = 0;
    int _zTarget = 0;
    int _symbol = 1;
    float _speed = 20;
    std::shared_ptr<ZRTimer> _timer;
};

}  // namespace BattleLogic

#pragma once
// The battle camera as the battle engine reaches it. Stand-in (marked): it
// keeps the lock, the view asked for and the last-kill animation (the battle
// slowed to 0.5, back to 1 after `kLastKillSeconds` of real time), until the
// battle presentation issue builds the camera.
#include <memory>
#include <string>

namespace BattleLogic {

class ArmyServiceLocator;

class BCameraComp {
public:
    static constexpr float kLastKillSeconds = 1.0f;

    static BCameraComp& Inst();

    void SetLockCamera(bool isLock) { lockCamera = isLock; }
    void SetNormalCameraPos() { view = "Normal"; }
    void SetPKCameraPos() { view = "PK"; }
    bool IsCameraPlayingLastKill() const { return _playingLastKill; }
    void DoLastKillAnim(const std::shared_ptr<ArmyServiceLocator>& deadArmy);
    // Shakes the camera for `duration` seconds.
    void ShakeCamera(float duration) { shakeDuration = duration; }

    bool lockCamera = false;
    // "Normal", "PK", or empty while the view was never set.
    std::string view;
    // The last shake asked for; 0 while none.
    float shakeDuration = 0;

private:
    bool _playingLastKill = false;
};

}  // namespace BattleLogic

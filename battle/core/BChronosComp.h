#pragma once
// The battle clock: the battle actor's handler that keeps battle time, sets the
// time scale and pauses the battle by named tags. Global time runs from the
// battle's instantiation; fight time only after ON_BATTLE_START and never during
// a skill pause. Both advance by scaled time, so they stand still while paused.
// While a pause tag is held a new time scale is only kept as the one to restore,
// so a speed change never lifts a dialogue or video pause.
#include <string>
#include <vector>

#include "battle/core/Actor.h"

namespace BattleLogic {

class BChronosComp : public Handler {
public:
    struct Clocks {
        float _gTime = 0;           // seconds since the battle's instantiation
        float _timeSinceStart = 0;  // seconds of fight time
    };
    static Clocks& clocks();

    // Whole milliseconds and seconds, rounded down.
    static int TimeMS();
    static int TimeSec();
    static int GTimeMS();
    static int GTimeSec();

    void SetTimeScale(float timeScale);
    bool IsPause() const { return !_lstPause.empty(); }
    void PauseByTag(const std::string& pauseTag, bool isPause);

    bool isBattleStart() const { return _isBattleStart; }
    const std::vector<std::string>& lstPause() const { return _lstPause; }
    float originTimeScale() const { return _originTimeScale; }

protected:
    void OnInit() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

private:
    void OnBattleStart() { _isBattleStart = true; }
    void PauseBattle(bool isPause);

    bool _isBattleStart = false;
    std::vector<std::string> _lstPause;
    float _originTimeScale = 1;
};

}  // namespace BattleLogic

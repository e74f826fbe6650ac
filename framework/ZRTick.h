#pragma once
// Frame-rate throttle: the owner feeds it every frame's time and, when it fires,
// takes the summed time with PopDelta. It fires at most once per call and carries
// no remainder, so its real rate is its rate quantised to whole frames.
#include <limits>

class ZRTick {
public:
    static constexpr float kDefaultRate = 60;

    explicit ZRTick(float frameRate = kDefaultRate, float epsilon = 0.001f);

    float frameRate() const { return _frameRate; }
    void set_frameRate(float rate);
    float epsilon() const { return _epsilon; }
    void set_epsilon(float epsilon) { _epsilon = epsilon > 0 ? epsilon : 0; }
    float interval() const { return _interval; }

    bool Tick();
    bool TickUnscaled();
    bool TickFixed();
    bool TickFixedUnscaled();
    bool TickCustom(float customDeltaTime) { return InternalTickDelta(customDeltaTime); }
    float PopDelta();

    // A rate at or above the application's target frame rate fires every call.
    bool checkAppTargetFrameRate = true;

private:
    bool InternalTickDelta(float deltaTime);

    float _frameRate = 60;
    float _interval = 1.0f / 60;
    float _epsilon = 0.001f;
    float _delta = 0;
};

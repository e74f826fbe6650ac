#include "framework/PeriodicFunction.h"

#include <cmath>
#include <limits>

float PeriodicFunction::Saturate(float time, float T) { return std::fmod(time, T); }

float PeriodicFunction::CalcAtten(float time, float atten) {
    // Cut to whole units without undefined behaviour for values beyond int.
    float whole = std::trunc(time);
    int units = 0;
    if (whole >= static_cast<float>(std::numeric_limits<int>::max())) units = std::numeric_limits<int>::max();
    else if (whole <= static_cast<float>(std::numeric_limits<int>::min())) units = std::numeric_limits<int>::min();
    else if (!std::isnan(whole)) units = static_cast<int>(whole);
    return static_cast<float>(units / 2) * atten + 1;
}

int PeriodicFunction::GetWaitValueByFrequency(int frequency) {
    switch (frequency % 4) {
        case 1: return 1;
        case 3: return -1;
        default: return 0;  // 0, 2 and negative remainders
    }
}

float PeriodicFunction::PauseValue(int frequency, float waitTimeValue) {
    if (waitTimeValue != DEFAULT_WAIT_VALUE) return waitTimeValue;
    return static_cast<float>(GetWaitValueByFrequency(frequency));
}

float PeriodicFunction::Linear(float time, float waitTime, int frequency, float waitTimeValue, bool rising) {
    if (time < 0) return 0;
    const float F = static_cast<float>(frequency);
    float t = Saturate(time, F + waitTime);
    if (t <= F) {
        float ramp = Saturate(t, 1);
        return rising ? ramp : 1 - ramp;
    }
    return waitTimeValue == DEFAULT_WAIT_VALUE ? 0 : waitTimeValue;
}

float PeriodicFunction::Linear01(float time, float waitTime, int frequency, float waitTimeValue, float) {
    return Linear(time, waitTime, frequency, waitTimeValue, true);
}

float PeriodicFunction::Linear10(float time, float waitTime, int frequency, float waitTimeValue, float) {
    return Linear(time, waitTime, frequency, waitTimeValue, false);
}

float PeriodicFunction::Sawtooth(float time, float waitTime, int frequency, float waitTimeValue, float atten) {
    if (time < 0) return 0;
    const float F = static_cast<float>(frequency);
    float t = Saturate(time, F + waitTime);
    float k = CalcAtten(t, atten);
    if (t <= F) {
        float a = Saturate(t, 4);
        float w;
        if (a <= 1) w = a;
        else if (a <= 3) w = 2 - a;
        else w = a - 4;
        return w / k;
    }
    return PauseValue(frequency, waitTimeValue);
}

float PeriodicFunction::SawtoothWithoutNegative(float time, float waitTime, int frequency, float waitTimeValue,
                                                float atten) {
    return std::fabs(Sawtooth(time, waitTime, frequency, waitTimeValue, atten));
}

float PeriodicFunction::Sine(float time, float waitTime, int frequency, float waitTimeValue, float atten) {
    if (time < 0) return 0;
    const float Q = static_cast<float>(frequency) * 1.5707964f;
    float t = Saturate(time, Q + waitTime);
    if (t <= Q) return static_cast<float>(std::sin(static_cast<double>(t))) / CalcAtten(t, atten);
    return PauseValue(frequency, waitTimeValue);
}

float PeriodicFunction::SineWithoutNegative(float time, float waitTime, int frequency, float waitTimeValue,
                                            float atten) {
    return std::fabs(Sine(time, waitTime, frequency, waitTimeValue, atten));
}

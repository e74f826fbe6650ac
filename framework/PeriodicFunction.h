#pragma once
// Periodic wave functions of time with a pause between bursts: each runs for
// `frequency` units (quarter periods for the sine) and then answers a wait value
// for `waitTime`, over and over. All arithmetic is 32-bit float.
#include <cstdint>

class PeriodicFunction {
public:
    PeriodicFunction() = delete;

    // Marks that no wait value was given.
    static constexpr float DEFAULT_WAIT_VALUE = 888;

    // The wave kinds; none of the functions takes one.
    enum class Type : int32_t { Sawtooth = 0, SawtoothPlus = 1, Sine = 2, SinePlus = 3, Linear01 = 4, Linear10 = 5 };

    // A ramp from 0 up to 1 in every unit of time; the pause answers the wait
    // value, 0 when none was given.
    static float Linear01(float time, float waitTime, int frequency, float waitTimeValue = DEFAULT_WAIT_VALUE,
                          float atten = 0);
    // 1 minus the ramp.
    static float Linear10(float time, float waitTime, int frequency, float waitTimeValue = DEFAULT_WAIT_VALUE,
                          float atten = 0);
    // A triangle wave of period 4 (0, 1, 0, -1, 0 at 0..4), divided by the
    // attenuation; the pause answers the wait value, or without one the value
    // the wave reached.
    static float Sawtooth(float time, float waitTime, int frequency, float waitTimeValue = DEFAULT_WAIT_VALUE,
                          float atten = 0);
    static float SawtoothWithoutNegative(float time, float waitTime, int frequency,
                                         float waitTimeValue = DEFAULT_WAIT_VALUE, float atten = 0);
    // The sine over `frequency` quarter periods, divided by the attenuation.
    static float Sine(float time, float waitTime, int frequency, float waitTimeValue = DEFAULT_WAIT_VALUE,
                      float atten = 0);
    static float SineWithoutNegative(float time, float waitTime, int frequency,
                                     float waitTimeValue = DEFAULT_WAIT_VALUE, float atten = 0);

    // The value a wave has reached after `frequency` quarter periods: 0, 1, 0, -1
    // by frequency modulo 4; 0 for a negative remainder.
    static int GetWaitValueByFrequency(int frequency);

private:
    // Floating remainder with the sign of `time`.
    static float Saturate(float time, float T);
    // Whole units of time (cut towards zero) halved in whole numbers, times
    // `atten`, plus 1: the divisor grows by `atten` every 2 units.
    static float CalcAtten(float time, float atten);
    static float Linear(float time, float waitTime, int frequency, float waitTimeValue, bool rising);
    static float PauseValue(int frequency, float waitTimeValue);
};

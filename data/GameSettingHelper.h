#pragma once
// The player's three graphics switches, kept in the public cookie store as
// "True" / "False", so they hold for every account on the device and survive
// restarts. The public store must be loaded (Cookie::InitCookiesPublic).
class GameSettingHelper {
public:
    GameSettingHelper() = delete;

    // Optional effects; true unless stored and not empty.
    static bool NeedShowEffect();
    static void SetNeedShowEffect(bool value);
    // Real-time shadows of armies in battle; false unless stored and not empty.
    static bool IsRealtimeShadow();
    static void SetIsRealtimeShadow(bool value);
    // Multi-sample anti-aliasing; true only while the key does not exist.
    static bool EnableAntiAliasing();
    static void SetEnableAntiAliasing(bool value);

    static constexpr const char* kNeedShowEffect = "NeedShowEffect";
    static constexpr const char* kIsRealtimeShadow = "IsRealtimeShadow";
    static constexpr const char* kAntiAliasing = "AntiAliasing";
};

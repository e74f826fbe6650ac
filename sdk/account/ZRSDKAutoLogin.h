#pragma once
// The automatic-login screen: it asks the service for this device's last
// account and logs it in, or falls back to the manual login. The scene's
// common background is hidden while it shows.
#include "engine/scene.h"

class ZRSDKAutoLogin : public eng::Behaviour {
public:
    ZRSDKAutoLogin() : eng::Behaviour(0) {}
    ZRSDKAutoLogin(const ZRSDKAutoLogin& other) : eng::Behaviour(other), commonBg(other.commonBg) {}
    ENG_CLONEABLE(ZRSDKAutoLogin)
    void remap(const CloneMap& m) override { commonBg = m.remap(commonBg); }

    eng::Ref<eng::SceneObject> commonBg;

    static void Show();
    void Init();

protected:
    void on_enable() override;
    void on_disable() override;
};

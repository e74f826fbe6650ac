#pragma once
// The account scene's own loading overlay: it shows while any of its request
// ids is open, its spinner turning 10 degrees clockwise every fixed step.
#include <string>
#include <vector>

#include "engine/scene.h"

class ZRSDKLoginAlertLoading : public eng::Behaviour {
public:
    static constexpr const char* kTemplate = "ZRSDKLoginPrefabs/ZRSDKLoginAlertLoading";

    ZRSDKLoginAlertLoading() : eng::Behaviour(kFixedUpdate) {}
    ZRSDKLoginAlertLoading(const ZRSDKLoginAlertLoading& other) : eng::Behaviour(other), goImg(other.goImg) {}
    ENG_CLONEABLE(ZRSDKLoginAlertLoading)
    void remap(const CloneMap& m) override { goImg = m.remap(goImg); }

    eng::Ref<eng::SceneObject> goImg;  // the spinner

    // The overlay made from its template under parent, inactive; null (logged)
    // when the template is missing.
    static ZRSDKLoginAlertLoading* Create(eng::Transform& parent);
    std::string ShowLoading();
    void HideLoading(const std::string& uuid);
    void HideLoadingForce();
    void realHide();
    const std::vector<std::string>& openIds() const { return _dicWaitUUID; }

protected:
    void fixed_update() override;

private:
    std::vector<std::string> _dicWaitUUID;
};

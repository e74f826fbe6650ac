#pragma once
// The player's home screen ("MainCity"): loads the city scene and hands it to
// its scene controller; the navigation stack makes a new view for each visit.
#include <memory>

#include "engine/reflect.h"
#include "services/guidance/ISpecialGuidance.h"
#include "ui/core/UIView.h"

class MainCityTMSceneCtrl;

class MainCityView : public UIView, public ISpecialGuidance {
    ZR_CLASS(MainCityView, UIView, "MainCityView")

public:
    static constexpr const char* Command = "MainCity";
    static constexpr const char* kScenePath = "BuildOut/ScenePrefabs/MainCityScene/MainCityTMScene";

    std::shared_ptr<MainCityTMSceneCtrl> wrapper;
    const std::shared_ptr<MainCityTMSceneCtrl>& Wrapper() const { return wrapper; }
    // The tutorial's scene hook; the city has no step of its own, so a step
    // sent here ends its module.
    void SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) override;

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnHide() override;
};

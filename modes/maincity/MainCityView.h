#pragma once
// The player's home screen ("MainCity"): loads the city scene and hands it to
// its scene controller; the navigation stack makes a new view for each visit.
#include <memory>

#include "engine/reflect.h"
#include "ui/core/UIView.h"

class MainCityTMSceneCtrl;

class MainCityView : public UIView {
    ZR_CLASS(MainCityView, UIView, "MainCityView")

public:
    static constexpr const char* Command = "MainCity";
    static constexpr const char* kScenePath = "BuildOut/ScenePrefabs/MainCityScene/MainCityTMScene";

    std::shared_ptr<MainCityTMSceneCtrl> wrapper;
    const std::shared_ptr<MainCityTMSceneCtrl>& Wrapper() const { return wrapper; }
    // The tutorial's scene hook; the city has none of its own.
    void SceneGuidance() {}

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnHide() override;
};

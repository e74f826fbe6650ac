#pragma once
// The resource fly-in of the hand-in steps: one icon per record flies into
// the runner, 0.1 s apart, each moving for 1 s while it shrinks to 0.2; when
// every icon has arrived the sparkle plays once on the running flow's object,
// then the callback runs. The steps differ in where the icons start and in
// their layering.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "player/ResRecord.h"

class FlowBaseItem;
class UIBase;

namespace eng {
class SceneObject;
}

namespace resource_fly_in {

inline constexpr const char* kIcon = "BuildOut/ScenePrefabs/Common/ResourceItem.prefab";
inline constexpr const char* kSparkle = "BuildOut/Art/EffectUI_q41/ef_ui_shanshuo.prefab";
inline constexpr float kFlySeconds = 1.0f;
inline constexpr float kLaunchGap = 0.1f;
inline constexpr float kEndScale = 0.2f;
inline constexpr int kIconLayer = 18;

enum class StartPoint {
    // The main-city footer's bag button, through the UI camera and the map
    // camera into the runner's rectangle (a local position); the icons get a
    // canvas of their own on layer 18.
    BagButton,
    // A screen offset from the UI root's centre, through the map camera into
    // the world (a world position); the icons keep the template's layering.
    ScreenOffset,
};

struct Start {
    StartPoint point = StartPoint::BagButton;
    eng::Vec2 offset{};  // ScreenOffset only
};

// Runs on the runner; stops when the runner is gone (the callback then never
// runs, as no step waits on a gone runner).
eng::Routine Play(std::weak_ptr<FlowBaseItem> runner, std::vector<ResRecord> records, Start start,
                  std::function<void()> callBack);
// The same onto any unit's script: the sparkle plays on what `sparkleOn`
// gives once the icons have arrived, else on the unit's own object.
eng::Routine Play(std::weak_ptr<UIBase> unit, std::vector<ResRecord> records, Start start,
                  std::function<eng::SceneObject*()> sparkleOn, std::function<void()> callBack);

}  // namespace resource_fly_in

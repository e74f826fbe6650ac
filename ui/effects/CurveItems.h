#pragma once
// UI elements that fly to a destination (in anchored coordinates) and dispose
// themselves on arrival: BezierCurveItem along a cubic curve with random bends,
// CommonCurveItem in a straight line while shrinking, with an arrival flash.
// Both take the destination as their one argument.
#include "engine/math.h"
#include "ui/core/UIBase.h"

class BezierCurveItem : public UIBase {
    ZR_CLASS(BezierCurveItem, UIBase, "BezierCurveItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Common/BezierCurveItem.prefab";

    eng::Vec2 origin;
    eng::Vec2 p1;
    eng::Vec2 p2;
    float interval = 0;
    float duration = 0;
    eng::Vec2 destination;

protected:
    // The flight starts where the element stands when it is bound.
    void OnBind() override;
    void OnUpdate(float deltaTime) override;
};

class CommonCurveItem : public UIBase {
    ZR_CLASS(CommonCurveItem, UIBase, "CommonCurveItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Common/CommonCurveItem.prefab";
    static constexpr const char* kArrivalEffect = "BuildOut/Art/EffectUI_q41/ef_ui_shanshuo.prefab";

    eng::Vec2 destination;
    float interval = 0;

protected:
    // The glide starts where the element stands on the frame after binding.
    void OnBind() override;
};

#pragma once
// The HUD footer's list item of one map mission, bound with the `Mission`:
// its title and goal from the map language table and, while a map is shown,
// an arrow to the mission's unit with the distance to it.
#include <memory>

#include "tilemap/MissionModule.h"
#include "ui/widgets/UIButton.h"

namespace UIWrapper {
struct UIWrapper_TaskMiniItem;
}

class TaskMiniItem : public UIButton {
    ZR_CLASS(TaskMiniItem, UIButton, "TaskMiniItem")

public:
    static constexpr const char* kEffect = "ef_ui_renwu_saoguang";
    const Mission& mission() const { return _mission; }
    const std::shared_ptr<UIWrapper::UIWrapper_TaskMiniItem>& wrapper() const { return _wrapper; }

    // The arrow's turn about z, in degrees, that brings up (0, 1) onto
    // (dx, dy); none for a zero vector.
    static float ArrowAngle(float dx, float dy);
    // The shown distance: d / 64 rounded up.
    static int DistanceText(float d);

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnUpdate(float deltaTime) override;

private:
    void OnDisable();
    void UpdatePointer();

    Mission _mission;
    std::shared_ptr<UIWrapper::UIWrapper_TaskMiniItem> _wrapper;
};

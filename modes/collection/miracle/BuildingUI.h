#pragma once
// The construction's progress label over the building's map unit: a bar
// filled with the time spent and the time left as hours and minutes, or
// seconds in the last minute, redrawn five times a second while building.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/ZRTick.h"
#include "modes/collection/miracle/BuildingModule.h"
#include "net/NetEvent.h"
#include "ui/core/UIBase.h"

namespace UIWrapper {
struct UIWrapper_BuildingUI;
}  // namespace UIWrapper

class BuildingUI : public UIBase {
    ZR_CLASS(BuildingUI, UIBase, "BuildingUI")

public:
    static constexpr const char* kPath = "BuildOut/Tilemap/Prefabs/BuildingUI.prefab";

    // What the label shows at `now` for a phase of `interval` seconds ending
    // at `endTime`: the fill (3 places, halves to even) and the title. An
    // interval of 0 or less shows the finished look.
    struct Look {
        float fill = 1;
        std::string title;
    };
    static Look LookAt(int64_t endTime, float interval, int64_t now);

    bool building = false;
    int64_t endTime = 0;
    float interval = 0;
    const std::shared_ptr<UIWrapper::UIWrapper_BuildingUI>& wrapper() const { return wrapper_; }

    // Takes the record's end time and flag and the phase duration (the first
    // row of its building, whatever its state), then redraws.
    void OnValueChanged(const BuildingData& record);
    void Redraw();

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_BuildingUI> wrapper_;
    ZRTick tick{5, 0.001f};
    std::weak_ptr<BuildingModule> listened;
    NetEvent<const BuildingData&>::Handler handler;
};

#pragma once
// The daily task list of the mission dialog: rows stacked 20 apart, each
// tweening into its place, and a completed row sliding out to come back last.
#include "ui/lists/UIGrid.h"

class DailyMissionGrid : public UIGrid {
    ZR_CLASS_NO_MEMBERS(DailyMissionGrid, UIGrid, "DailyMissionGrid")

public:
    static constexpr const char* kItemTemplate = "BuildOut/ScenePrefabs/Mission/DailyMissionItem.prefab";
    static constexpr float kSpacing = 20;
    static constexpr float kLayoutTime = 0.4f;
    static constexpr float kSlideX = 1100;
    static constexpr float kSlideTime = 0.5f;

    // Slides `item` out, removes it and appends a new row for the last index.
    void Complete(UIBase* item);
    // The running height of the last layout.
    float height() const;

protected:
    void OnCreate() override;
    void Layout() override;
};

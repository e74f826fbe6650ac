#pragma once
// The HUD footer's list item of one map mission, bound with the `Mission`.
// Least form until the missions are built: it shows the title and the target
// text as given (no language lookup, no arrow to the NPC).
#include "services/missions/MissionModule.h"
#include "ui/widgets/UIButton.h"

class TaskMiniItem : public UIButton {
    ZR_CLASS(TaskMiniItem, UIButton, "TaskMiniItem")

public:
    static constexpr const char* kEffect = "ef_ui_renwu_saoguang";
    const Mission& mission() const { return _mission; }

protected:
    void OnBind() override;

private:
    Mission _mission;
};

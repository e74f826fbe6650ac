#pragma once
// The map activity's foldable count-down strip in the main city, adventure
// and territory views: the stage image (a tap opens the activity info dialog)
// and the remaining time.
#include <memory>

#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class ActivityData;

class ActivityTipsPanleCtrl : public HotBehaviour {
    ZR_CLASS(ActivityTipsPanleCtrl, HotBehaviour, "ActivityTipsPanleCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/ActivityTipsPanle";
    static constexpr const char* kAtlas = "Activity";

    eng::Ref<eng::Image> ActivityStageImg;
    eng::Ref<eng::Button> ActivityStageImgButton;
    eng::Ref<eng::Text> ActivityCountDownText;
    eng::Ref<eng::Button> FoldButton;

    std::shared_ptr<ActivityData> curActivityData;
    bool isOpen = true;
    float anmiDuration = 0.3f;

    // A new, unfilled panel under `parent`; none (logged) without its template.
    static std::shared_ptr<ActivityTipsPanleCtrl> Show(eng::Transform* parent);
    void RehreshUI(std::shared_ptr<ActivityData> data, bool isOpen);
    void RefreshCountDownText();
    void OpenPanle();
    void ClosePanle();
    void OnClickFoldButton();
    // Folds, then destroys the panel's object.
    void DestorySelf();
};

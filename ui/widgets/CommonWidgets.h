#pragma once
// Small common pieces: a window frame with its close button, a row of five
// stars, and a count-down bar driven by the server clock.
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"
#include "ui/core/UIBase.h"

class UIButton;

class CommonFrame : public UIBase {
    ZR_CLASS(CommonFrame, UIBase, "CommonFrame")

public:
    // The first button script on the frame's object or its active children.
    UIButton* closeBtn();

protected:
    void OnCreate() override {}

private:
    std::weak_ptr<UIButton> _closeBtn;
};

class StarsContainerCtrl : public HotBehaviour {
    ZR_CLASS(StarsContainerCtrl, HotBehaviour, "StarsContainerCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Common/StarsContainer";
    std::vector<eng::Ref<eng::SceneObject>> Stars;

    // The template under `parent`, initialised; none when the template or its
    // script is missing.
    static std::shared_ptr<StarsContainerCtrl> CreatStarsContainer(eng::Transform* parent);
    void init();
    // Shows the first `count` stars (at most five); hides none.
    void ShowStarCount(int count);
};

class ProgressBarCtrl : public HotBehaviour {
    ZR_CLASS(ProgressBarCtrl, HotBehaviour, "ProgressBarCtrl")

public:
    static constexpr const char* kTemplate = "BuildOut/ScenePrefabs/Common/ProgressBar";
    eng::Ref<eng::Text> Title;
    eng::Ref<eng::Image> SliderImg;

    static std::shared_ptr<ProgressBarCtrl> Show(eng::Transform* parent, const std::string& title, int endTime,
                                                 int totalTime, ZRCallBackVoid callback = {}, bool miss = false);
    // Starts the count-down to `endTime` (server seconds) over `totalTime`
    // seconds; a total of 0 shows the bar full.
    void init(const std::string& title, int endTime, int totalTime, ZRCallBackVoid callback = {}, bool miss = false);

    const std::string& TitleM() const { return titleM; }
    const std::string& TitleS() const { return titleS; }

private:
    eng::Routine Run();
    std::string titleM;
    std::string titleS;
    int endTime = 0;
    int totalTime = 0;
    bool miss = false;
    ZRCallBackVoid callback;
};

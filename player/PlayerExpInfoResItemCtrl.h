#pragma once
// The experience bar item of the battle result panel: the player's face, the
// experience gained, and a bar that fills from the old to the new experience,
// counting the level up (with the level-up effect) each time it fills.
#include <memory>
#include <string>

#include "engine/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "player/AwardResItemCtrl.h"

class ParticleEffectPlayCtrl;

class PlayerExpInfoResItemCtrl : public HotBehaviour {
    ZR_CLASS(PlayerExpInfoResItemCtrl, HotBehaviour, "PlayerExpInfoResItemCtrl")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/FinallyDialog/PlayerExpInfoResItem";
    static constexpr const char* kUpgradeEffect = "BuildOut/Art/EffectUI_q41/ef_ui_shengxing_01.prefab";

    // The item under `parent`, filled; none when the template or its script is
    // missing (logged).
    static std::shared_ptr<PlayerExpInfoResItemCtrl> Show(eng::Transform* parent, const std::string& imgPath,
                                                          const AwardSliderData& data);
    void Init(const std::string& imgPath, const AwardSliderData& data);

    // Set on the template.
    eng::Ref<eng::Text> AddNum, LevelLabel;
    eng::Ref<eng::RawImage> HeadFaceImg;
    eng::Ref<eng::Slider> SliderUI;
    eng::Ref<eng::SceneObject> UpGradeSign;
    eng::Ref<ParticleEffectPlayCtrl> UpGradeEffCtrl;
    // The bar's gain per second of frame time, over 10; the template sets it.
    float RatioUpSpeed = 0.001f;

private:
    eng::Routine sliderUp(AwardSliderData data);
};

#pragma once
// Two experience bars that animate a level gain: the hero's (rarity frame,
// level-up effect and sign) and the troop's (type icon). No screen makes them
// yet; their `Show` is their entry.
#include <cstdint>
#include <memory>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class ParticleEffectPlayCtrl;

struct HeroSliderUpLvExpData {
    int32_t HeroRarity = 0;
    int32_t UpLv = 0;
    int32_t NewLv = 0;
    float OldRatio = 0;
    float EndRatio = 0;
    int32_t AddExpCount = 0;

    static HeroSliderUpLvExpData Parse(int32_t heroRatrity, int32_t upLv, int32_t newLv, float oldRatio, float endRatio,
                                       int32_t addExpCount);
};

struct PawnSliderUpLvExpData {
    int32_t PawnType = 0;
    int32_t RemainExp = 0;
    int32_t UpLv = 0;
    int32_t NewLv = 0;
    float OldRatio = 0;
    float EndRatio = 0;
    int32_t AddExpCount = 0;

    // "RemainExp", "UpLv", "NewLv", "AddExpCount", "OldRatio" and "EndRatio",
    // each 0 when missing.
    static PawnSliderUpLvExpData Parse(int32_t pawnType, const eng::Json& dic);
};

// What both bars share: the bar, the gain label and the climb.
class SliderUpLvBase : public HotBehaviour {
    ZR_CLASS(SliderUpLvBase, HotBehaviour, "SliderUpLvBase")

public:
    // Set in the template.
    eng::Ref<eng::Slider> ExpSlider;
    float ExpRatioUpSpeed = 0.001f;

    // Shows the level before the gain, then fills the bar at 1 per second,
    // once to the top per level gained (the level label rising each time),
    // and last to `currentExpRatio`.
    eng::Routine UpgradeAni(int32_t currentLv, int32_t upLv, int32_t addExp, float oldExpRatio, float currentExpRatio);

protected:
    virtual eng::Text* LevelLabel() const { return nullptr; }
    virtual eng::Text* GainLabel() const { return nullptr; }
    virtual void OnLevelGained() {}
};

class HeroSliderUpLvCtrl : public SliderUpLvBase {
    ZR_CLASS(HeroSliderUpLvCtrl, SliderUpLvBase, "HeroSliderUpLvCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/cardEdit/HeroExpSlider";
    static constexpr const char* kEffect = "BuildOut/Art/EffectUI_q41/ef_ui_shengj_01.prefab";

    eng::Ref<eng::Text> HeroLv, HeroAddExp;
    eng::Ref<eng::Image> HeroLvBg;
    eng::Ref<eng::SceneObject> UpGradeSign;
    eng::Ref<ParticleEffectPlayCtrl> UpGradeEffCtrl;

    // A new bar under `parent`, sized to it, already animating; none when the
    // template is missing.
    static std::shared_ptr<HeroSliderUpLvCtrl> Show(eng::Transform* parent, const HeroSliderUpLvExpData& data);
    void Init(const HeroSliderUpLvExpData& data);

protected:
    eng::Text* LevelLabel() const override { return HeroLv.get(); }
    eng::Text* GainLabel() const override { return HeroAddExp.get(); }
    void OnLevelGained() override;
};

class PawnSliderUpLvCtrl : public SliderUpLvBase {
    ZR_CLASS(PawnSliderUpLvCtrl, SliderUpLvBase, "PawnSliderUpLvCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/cardEdit/PawnExpSlider";

    eng::Ref<eng::Text> PawnLv, PawnAddExp;
    eng::Ref<eng::RawImage> PawnTypeImg;

    static std::shared_ptr<PawnSliderUpLvCtrl> Show(eng::Transform* parent, const PawnSliderUpLvExpData& data);
    void Init(const PawnSliderUpLvExpData& data);

protected:
    eng::Text* LevelLabel() const override { return PawnLv.get(); }
    eng::Text* GainLabel() const override { return PawnAddExp.get(); }
};

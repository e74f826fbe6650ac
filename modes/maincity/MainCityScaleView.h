#pragma once
// The city-level screen ("MainCityScale"), opened by the main building: the
// city's picture and name at each level (browsed with two arrows), the
// current level's missions in two card columns with their progress, the
// level-up, and one award box per level. The server owns the level, the
// missions and the awards; the screen asks for them on entry and after each
// action.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/ZRCollections.h"
#include "modes/maincity/MainCityScaleMission.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIView.h"

class ZrCommonButton;
namespace UIEffect {
class PaletteEffect;
}

// The side from which a level's picture slides in.
enum class LOR : int32_t { left = 1, raight = 2 };

class MainCityScaleSceneCtrl : public UIBase {
    ZR_CLASS(MainCityScaleSceneCtrl, UIBase, "MainCityScaleSceneCtrl")

public:
    static constexpr const char* kInfoCmd = "main.logic_main_city_scale.on_getMainCityScaleInfo";
    static constexpr const char* kUpCityCmd = "main.logic_main_city_scale.on_upCity";
    static constexpr const char* kGetCityAwardCmd = "main.logic_main_city_scale.on_GetCityAward";
    static constexpr const char* kUpgradeSound = "BuildOut/Sounds/UI/ui_cardupgrade.asset";
    static constexpr const char* kUpgradeEffect = "BuildOut/Art/EffectUI_q41/ef_ui_jianzsj_01";
    static constexpr const char* AwardBoxImgNameClose = "main_city_scale_AwardBox";
    static constexpr const char* AwardBoxImgNameOpen = "main_city_scale_AwardBoxOpen";
    static constexpr const char* kMissionTypeErr = "missionType err";
    static constexpr int kSlotsPerColumn = 3;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kSlideFromX = 400, kSlideY = 49, kSlideToX = 34;
    static constexpr float kEffectSeconds = 2;
    static constexpr float kCardsDelay = 1, kTurnDelay = 1, kTurnGap = 0.2f;
    static constexpr float kShakeSeconds = 0.5f, kShakeStrength = 10, kShakeRandomness = 90;
    static constexpr int kShakeVibrato = 10;

    // ---- set on the template
    eng::Ref<eng::Slider> MissionSlider;
    eng::Ref<eng::Text> MisionProcessText;
    eng::Ref<eng::RawImage> MainCityImg;
    eng::Ref<eng::SceneObject> MainCityObj;
    eng::Ref<eng::Text> MainCityLvName;
    eng::Ref<eng::SceneObject> GrowMissionGo;
    eng::Ref<eng::SceneObject> BuildMissionGo;
    eng::Ref<eng::SceneObject> SliderAndBtnConnect;
    eng::Ref<eng::SceneObject> LeftBtn;
    eng::Ref<eng::SceneObject> RightBtn;
    eng::Ref<eng::SceneObject> AwardBox;
    eng::Ref<eng::Image> AwardBoxImg;
    eng::Ref<eng::Button> AwardBoxBtn;
    eng::Ref<eng::SceneObject> AwardBoxTips;
    // A common button.
    eng::Ref<eng::Button> UpLvBtn;
    eng::Ref<eng::SceneObject> TextTips;
    // The control that previews every level's award.
    eng::Ref<eng::Button> PreviewAllLvAwardBtn;

    // ---- state
    int32_t curCityLv = 0;
    int32_t calcuCityLv = 0;
    bool isPass = false;
    // Stored, not used.
    bool isGetAward = false;
    bool isCanUpCity = false;
    ZRCollections::OrderedMap<int32_t, MainCityMissionCardData> dicMissionIdToData;
    std::vector<std::shared_ptr<MainCityMissionCardCtrl>> missionCardList;
    ZRCollections::OrderedMap<std::string, bool> dicCityLvAwrd;
    int32_t LVinfosCount = 0;
    std::map<std::string, std::string> dicLvToName;
    std::map<std::string, int32_t> dicLvToMissionCount;
    int32_t totalPassMission = 0;
    eng::Ref<UIEffect::PaletteEffect> MainCityImgEffects;
    // The navigation parameter; stored, not used.
    eng::rt::Any navParam;

    // Called with the new level after a level-up, when set.
    static std::function<void(int32_t)>& MainCityUpgradeCb();

    void OnSceneCreated();
    void inScene();
    void OnSceneForwarded();

    void ReadLvConfigs();
    // Applies a scale reply; a reply that is not a map reads as empty.
    void RefreshScenenUIMain(const eng::Json& rst, bool isMissionBorn);
    void RefrashCardMission(const eng::Json& MissionList, bool isMissionBorn);

    void ReCalculateCurCityLvSliderVale();
    void ReSetSilerValue(int32_t passMission, int32_t totalMission);
    void RefreshUpLvBtn(int32_t passMission, int32_t totalMission);
    void CalcuIsCanUpCity();

    void RefreshCityInfo(int32_t lv, LOR lor);
    void CityBgRToL(int32_t lv);
    void CityBgLToR(int32_t lv);
    void RefreshCityImg(int32_t lv);
    void SetMainCityGreen();
    void SetMainCityNormal();

    void RefreshBtn();
    void onclickLift();
    void onclickRight();

    void RefreshAwardBox();
    bool unfinishedWork() const;
    bool canGetAward() const;
    bool hadGetAward() const;
    void onclickGetLVAward();
    void onclickPreviewAllLVAward();

    void OnClickUpCity();
    eng::Routine UpGrade(eng::Json rst);
    eng::Routine DoTurnMissionCard();
    void ShowUpgradeFinishAnim();

    // A card's mission changed: its new map replaces the record and the
    // progress is recounted.
    void UpdateMissionData(const eng::Json& obj);

    // The running shake of the award box, or none.
    const eng::tween::TweenPtr& AwardShake() const { return _awardShake; }

protected:
    // Wires the arrows, the level-up and the preview controls.
    void OnCreate() override;

private:
    void CountProgress(int32_t total);
    void SlideFrom(float x, int32_t lv);
    void StopAwardBoxTweens();
    void SetAwardBoxClick(std::function<void()> onClick);
    void OnGetCityAwardReply(const eng::Json& reply, int32_t level);
    void OnUpCityReply(const eng::Json& reply);
    std::weak_ptr<MainCityScaleSceneCtrl> Self();

    eng::tween::TweenPtr _awardShake;
    eng::tween::TweenPtr _slide;
};

class MainCityScaleView : public UIView {
    ZR_CLASS(MainCityScaleView, UIView, "MainCityScaleView")

public:
    static constexpr const char* Command = "MainCityScale";
    static constexpr const char* kScenePath = "BuildOut/ScenePrefabs/MainCityScale/MainCityScaleScene";

    std::shared_ptr<MainCityScaleSceneCtrl> wrapper;

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnExit(Done callback) override;
    void OnHide() override {}
};

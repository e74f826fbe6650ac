#pragma once
// A building on the city map: its picture or animated effect at its place and
// size, its name and level, the badge of its feature, and on the main
// building the city-level award marker. A press opens the building's feature.
#include <memory>
#include <string>

#include "engine/assets/widgets.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect.h"
#include "framework/HotBehaviour.h"
#include "modes/maincity/MainCityBuildingData.h"
#include "net/NetEvent.h"
#include "ui/core/UIBase.h"

class MainCityTMSceneCtrl;
class RedDotNode;

class MainCityTMBuildingCtrl : public UIBase {
    ZR_CLASS(MainCityTMBuildingCtrl, UIBase, "MainCityTMBuildingCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MainCityScene/BuildItem";
    static constexpr const char* kEffectDir = "BuildOut/Art/EffectUI_q41/";
    static constexpr const char* kUpgradeEffect = "ef_ui_jianzsj_01";
    static constexpr float kUpgradeEffectSeconds = 2;

    // ---- set on the template
    eng::Ref<eng::SceneObject> MainCityScaleAward;
    eng::Ref<eng::RawImage> imgBg;
    eng::Ref<eng::SceneObject> BuildAnchor;
    eng::Ref<eng::SceneObject> goSelectFlagAnchor;
    eng::Ref<eng::Text> txtName;
    eng::Ref<eng::Button> btnBuilding;
    eng::Ref<eng::SceneObject> goNameInfo;
    eng::Ref<eng::Image> RedPointImg;

    // Made by InitSelectFlag.
    eng::Ref<eng::SceneObject> goSelectFlag;
    // Replaced by the scene on refresh.
    std::shared_ptr<MainCityBuildingData> data;
    Hot<MainCityTMSceneCtrl> mainCityTmSceneCtrl;
    // Declared by the design, used by nothing.
    eng::tween::TweenPtr twResTipFull;
    bool canGather = true;
    eng::Ref<eng::SceneObject> goUpgradeAnim;
    float fastFinishBuildingNeedIngot = 0;

    // A new item as the last child of `parent` (its size kept), drawn from
    // `data`; none without the template.
    static std::shared_ptr<MainCityTMBuildingCtrl> Show(eng::SceneObject& parent, std::shared_ptr<MainCityBuildingData> data,
                                                        const std::shared_ptr<MainCityTMSceneCtrl>& scene);
    void Init(const std::shared_ptr<MainCityTMSceneCtrl>& scene);
    void UpdateUI();
    void UpdateNameUI();
    void ShowUpgradeFinishAnim();
    void OnClickBuilding();
    void OnRedDotChanged(bool flag);
    void OnMainCityScaleNodeChanged(bool flag);
    void InitSelectFlag();

    bool IsShowBtnDetail() const { return true; }
    bool IsShowBtnUpgrade() const;
    bool IsShowBtnPawnUpgrade() const;
    bool IsShowEnterBtn() const;

    eng::LayoutRect* rect() const;
    // The badge node of a building type, or null for a type without one.
    static RedDotNode* BadgeNode(MainCityBuildingType type);

protected:
    void OnCreate() override;
    void OnDispose() override;

private:
    void InitRedDot();
    void SetSize();

    RedDotNode* _badge = nullptr;
    NetEvent<bool>::Handler _badgeHandler;
    eng::tween::TweenPtr _awardShake;
};

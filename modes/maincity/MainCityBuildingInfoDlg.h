#pragma once
// Two small dialogs of the main city: the building info dialog, which shows a
// building as it is (name, picture, description, pools) or what its next level
// brings (the buildings it unlocks, the unmet conditions, the time and the
// cost), and the preview of every city level's award. Both only display.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "modes/maincity/MainCityBuildingData.h"
#include "ui/core/HotBaseDialog.h"

class MainCityBuildingInfoDlgCtrl : public HotBaseDialog {
    ZR_CLASS(MainCityBuildingInfoDlgCtrl, HotBaseDialog, "MainCityBuildingInfoDlgCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MainCityScene/BuildingInfoDlg";
    static constexpr const char* kBuildingTable = "t_main_city_building";
    static constexpr float kPictureSeconds = 0.8f;
    static constexpr float kCostLayoutWidth = 300;

    // ---- set on the template
    eng::Ref<eng::Text> txtBuildingName;
    eng::Ref<eng::RawImage> imgTopIcon;
    eng::Ref<eng::SceneObject> goTopLeft;
    eng::Ref<eng::SceneObject> goTopUpgradeInfo;
    eng::Ref<eng::Text> txtTopUpgradeInfo;
    eng::Ref<eng::SceneObject> goTopRightRes;
    eng::Ref<eng::SceneObject> goTopRightResLayout;
    eng::Ref<eng::SceneObject> goTopRightPawn;
    eng::Ref<eng::SceneObject> goTopRightPawnLayout;
    eng::Ref<eng::SceneObject> goBuildingDesc;
    eng::Ref<eng::Text> txtBaseDesc;
    eng::Ref<eng::SceneObject> goBaseBuilding;
    eng::Ref<eng::SceneObject> goBaseBuildingLayout;
    eng::Ref<eng::SceneObject> goBasePawn;
    eng::Ref<eng::SceneObject> goBasePawnLayout;
    eng::Ref<eng::SceneObject> goBaseUpgrade;
    eng::Ref<eng::SceneObject> goBaseCostLayout;
    eng::Ref<eng::SceneObject> goUpgradeCondDesc;
    eng::Ref<eng::Text> txtUpgradeCondDesc;
    eng::Ref<eng::RawImage> Bg;

    // A new dialog on the default panel showing `buildingData`; none without
    // the template.
    static std::shared_ptr<MainCityBuildingInfoDlgCtrl> Show(std::shared_ptr<MainCityBuildingData> buildingData,
                                                             bool isShowUpgrade);
    // The dialog open now, or none.
    static std::shared_ptr<MainCityBuildingInfoDlgCtrl> curInst();

    void UpdateUI();
    const std::shared_ptr<MainCityBuildingData>& BuildingData() const { return buildingData; }
    bool IsShowUpgrade() const { return isShowUpgrade; }
    // The next level's pools (upgrade preview); empty when that level has no row.
    const MainCityBuildingResData::Pools& NextLevelRes() const { return nextRes; }
    // The picture's scale for a texture this wide.
    static float PictureScale(int textureWidth);

protected:
    void OnDestroy();

private:
    void ShowPicture();
    void ReadNextLevel();
    void ShowResInfo();
    void ShowUnlockBuildingInfo();
    void ShowResForUpgradeInfo();

    std::shared_ptr<MainCityBuildingData> buildingData;
    bool isShowUpgrade = false;
    MainCityBuildingResData::Pools nextRes;
};

class MainCityAwardPreviewDialogCtrl : public HotBaseDialog {
    ZR_CLASS(MainCityAwardPreviewDialogCtrl, HotBaseDialog, "MainCityAwardPreviewDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MainCityScale/MainCityAwardPreviewDialog";

    eng::Ref<eng::RawImage> bg;
    eng::Ref<eng::SceneObject> AwardGo;

    // A new dialog on the default panel (zero size) listing every level's
    // award; none without the template.
    static std::shared_ptr<MainCityAwardPreviewDialogCtrl> Show();
    void ShowList();
};

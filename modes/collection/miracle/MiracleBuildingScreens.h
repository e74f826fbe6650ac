#pragma once
// The miracle building's upgrade screens: the upgrade NPC on the map, the
// host dialog it opens, the building's info panel inside it (which sends the
// upgrade) and the result dialog of an upgrade.
#include <memory>
#include <string>

#include "data/ConfigTables.h"
#include "flow/core/FlowBaseItem.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCallBack.h"
#include "modes/collection/miracle/MirBuildingGuardData.h"
#include "modes/collection/miracle/MiracleFlowRunner.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIDialog.h"

class Flow;
class ResCostItem;
class TileUnitItem;
namespace UIWrapper {
struct UIWrapper_MiracleBuildingInfo;
struct UIWrapper_MiracleBuildingUpgradeDialog;
struct UIWrapper_MiracleBuildingDialog;
}  // namespace UIWrapper

// The record travels to the host dialog as a dialog argument.
template <>
struct eng::rt::BoxedName<MirBuildingGuardPlayerData> {
    static std::string full_name() { return "MirBuildingGuardPlayerData"; }
};

namespace mira_screens {
inline constexpr const char* kUpgradeCmd = "main.logic_adv_miracle_building.On_Miracle_Building_Upgrade";
inline constexpr const char* kIconAtlas = "MapBuilding";
inline constexpr const char* kPropDescPath = "BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingPropDesc.prefab";
// The tutorial points of the upgrade screens.
inline constexpr const char* kDialogGuidance = "MiracleBuildingDialog";
inline constexpr const char* kBuildGuidance = "BuildBuilding";
inline constexpr int kGuardStep = 82;
}  // namespace mira_screens

// The building's info panel: its bonuses, level, cost and the upgrade button.
class MiracleBuildingInfoCtrl : public UIBase {
    ZR_CLASS(MiracleBuildingInfoCtrl, UIBase, "MiracleBuildingInfoCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingInfo.prefab";

    // The building id, the one bound argument.
    std::string id;
    std::shared_ptr<MirBuildingGuardPlayerData> data;
    std::shared_ptr<const config_t_mira_building_info> info;
    bool isMax = false;
    std::shared_ptr<ResCostItem> costItems;
    bool canUpgrade = false;

    const std::shared_ptr<UIWrapper::UIWrapper_MiracleBuildingInfo>& wrapper() const { return wrapper_; }

    void InitData();
    void UiInit();
    void ShowProp();
    void ChangeUIInit();
    void SetItemState();
    void ShowCost();
    void Upgrade();
    void UpgradeCallBack();
    void Refresh(const std::string& index) { id = index; }

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_MiracleBuildingInfo> wrapper_;
};

// The result of an upgrade: the new level, the bonuses it unlocked and the
// free prayers a day.
class MiracleBuildingUpgradeDialog : public UIDialog {
    ZR_CLASS(MiracleBuildingUpgradeDialog, UIDialog, "MiracleBuildingUpgradeDialog")

public:
    std::string buildId;
    // The free prayers a day before the upgrade.
    int oldFree = 0;
    std::shared_ptr<MirBuildingGuardPlayerData> data;
    std::shared_ptr<const config_t_mira_building_info> info;

    const std::shared_ptr<UIWrapper::UIWrapper_MiracleBuildingUpgradeDialog>& wrapper() const { return wrapper_; }

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override { Dispose(); }
    void DoViewShonAnimation(Done callback) override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_MiracleBuildingUpgradeDialog> wrapper_;
};

// The host of the info panel; its hide hands the tutorial on.
class NewMiracleBuildingDialog : public UIDialog {
    ZR_CLASS(NewMiracleBuildingDialog, UIDialog, "NewMiracleBuildingDialog")

public:
    std::shared_ptr<MirBuildingGuardPlayerData> data;
    ZRCallBackVoid callBack;

    // Shown over a blurred screen with the record and the close callback.
    static std::shared_ptr<NewMiracleBuildingDialog> Show(const std::shared_ptr<MirBuildingGuardPlayerData>& data,
                                                         ZRCallBackVoid callBack);

    const std::shared_ptr<MiracleBuildingInfoCtrl>& panel() const { return panel_; }
    const std::shared_ptr<UIWrapper::UIWrapper_MiracleBuildingDialog>& wrapper() const { return wrapper_; }

protected:
    void OnInit() override;
    void OnHide() override;
    void DoViewShonAnimation(Done callback) override;

private:
    // After the panel went: finishes step 82 when it is on top, then shows
    // the building tutorial point. Static: the dialog is gone by then.
    static void RunGuidanceStep();

    std::shared_ptr<MiracleBuildingInfoCtrl> panel_;
    std::shared_ptr<UIWrapper::UIWrapper_MiracleBuildingDialog> wrapper_;
};

// The upgrade NPC "基建狂人" on the map: a badge while an upgrade is
// affordable, and the host dialog when tapped.
class MiracleBuildingUpgradeFlowItem : public MiracleFlowRunner {
    ZR_CLASS(MiracleBuildingUpgradeFlowItem, MiracleFlowRunner, "MiracleBuildingUpgradeFlowItem")

public:
    static constexpr const char* kContent = "Monster/Collection_Artisan";
    static constexpr const char* kNameUI = "BuildOut/Tilemap/Prefabs/NameUI.prefab";

    std::string name() const override { return "基建狂人"; }
    bool CheckCondition() override { return true; }
    void Begin() override;

    eng::Ref<eng::SceneObject> reddot;
    ZRCallBackVoid callBack;
    const std::shared_ptr<UIBase>& Label() const { return label; }

    // Whether building "1" can be upgraded now: its first cost triple is held
    // and its level is below the highest.
    static bool CanUpgrade();

protected:
    void OnCreate() override;
    void OnInit() override;
    void OnShown() override;

private:
    std::shared_ptr<UIBase> label;
};

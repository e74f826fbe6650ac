#pragma once
// The guard game's screen ("MiracleBuildingGuard"): the guard map of building
// "1" in the one map dialog, each of its units given its behaviour in code
// (the tree, the door, the NPCs, the board squares and the holes), the hero
// choice of a hole with its placement display, and the holes opening when the
// building's level rises. The prayer run starts from the start NPC.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/ZRSqlite.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "modes/collection/miracle/MirBuildingGuardData.h"
#include "modes/collection/miracle/MiracleGuardTables.h"
#include "ui/bindings/generated/MiracleBuilding.h"
#include "ui/core/UIView.h"

class Flow;
class MiracleBuildingGuardRewardCtrl;
class TilemapData;
class TileUnitItem;
struct MiracleGuardChoice;

class MiracleBuildingGuardView : public UIView {
    ZR_CLASS(MiracleBuildingGuardView, UIView, "MiracleBuildingGuardView")

public:
    static constexpr const char* Command = "MiracleBuildingGuard";
    static constexpr const char* kMapDataCmd = "main.logic_adventure.on_getAdvMapData";
    static constexpr const char* kHoleEffect = "BuildOut/Art/EffectUI_q41/ef_ui_bingmyjz";
    static constexpr const char* kSquareEffect = "BuildOut/Art/EffectUI_q41/ef_ui_bingyongjz";
    static constexpr const char* kStartButtonEffect = "BuildOut/Art/EffectUI_q41/ef_ui_huanglin_anniu";
    static constexpr const char* kRuleId = "guard_rule";
    static constexpr const char* kStartRunStep = "StartRun";
    // Where the army stands on the guard map whatever its record says.
    static constexpr int kLocationTile = 872;
    static constexpr int kFirstVisitModule = 20;
    static constexpr float kHoleEffectSeconds = 5;
    static constexpr float kSquareEffectSeconds = 1;
    static constexpr float kGrowthRiseSeconds = 2;

    MiracleBuildingGuardView();
    ~MiracleBuildingGuardView() override;

    std::shared_ptr<TilemapData> curMapData;
    std::string buildId = mira_guard::kBuildId;
    std::string mapId;
    std::shared_ptr<MirBuildingGuardPlayerData> playerData;
    // Board square to its unit view.
    std::map<int, std::weak_ptr<TileUnitItem>> wheelItemCtrlDic;
    // The track: share of the loop length of the segment ending at each square.
    std::array<float, mira_guard::kSquareCount> disFixList{};
    // The square award popup shown last.
    std::shared_ptr<MiracleBuildingGuardRewardCtrl> rewardCtrl;
    std::shared_ptr<UIWrapper::UIWrapper_MiracleBuildingGuardScene> wrapper;
    ZRSqliteRowPtr guardConfig;
    std::map<int, ZRSqliteRowPtr> rewardConfig;
    // The hole table build; its `holeIndex` is the highest hole not locked.
    MiracleGuardHoles holes;
    int clickIndex = -1;
    // Hole effects playing now; hole clicks are refused while one plays.
    int making = 0;
    bool isShowMoving = false;
    eng::Ref<eng::SceneObject> anniuEff;
    eng::Ref<eng::SceneObject> goBlackMask;

    int holeIndex() const { return holes.holeIndex; }

    // Takes the building's record from the module and rebuilds the hole table.
    void GetData();
    // The map request; `cb` gets whether this is the first visit.
    void GetAdvMapData(std::function<void(bool)> cb);
    void RefreshMapSceneUI();
    // Gives a unit of the guard map its flows by its item id.
    void ShowGuardIemDataTiles(const std::shared_ptr<TileUnitItem>& unit);
    void refreshSlider(TileUnitItem& tree, int addGrowthValue);
    // The hero choice of the hole `clickIndex`: sends the placement.
    void SetHeroModelCallBack(const MiracleGuardChoice& choice);
    // After a building upgrade: every hole the new level opens plays its
    // opening; `cb` runs once per hole (once when none opens).
    void RefreshAll(const std::function<void()>& cb);
    // The paid opening of hole `index`; no control of this client calls it.
    void CreateHoleCallBack(int index);
    void ClickShowRule();
    void ClickShowLog();
    // Starts the prayer game (the start NPC's step).
    void GoInGame();
    // Releases the player's army.
    void OnClickOverGame();

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnHide() override;
    void OnDispose() override;

private:
    std::weak_ptr<MiracleBuildingGuardView> Self();
    void OnMapData(const eng::Json& reply, const std::function<void(bool)>& cb);
    void InitPlayerInfo(const eng::Json& player);
    // The map will not show: the covers go.
    void GiveUpTheMap();
    void OnMapLoaded();
    void ShowPendingAwards();
    static eng::Routine PlayEnterEffect(std::weak_ptr<MiracleBuildingGuardView> self);

    void setGoldTreeItem(const std::shared_ptr<TileUnitItem>& unit);
    void setDoorItem(const std::shared_ptr<TileUnitItem>& unit);
    void setNPcItem(const std::shared_ptr<TileUnitItem>& unit);
    void setRewardsItem(const std::shared_ptr<TileUnitItem>& unit, int square);
    void setHoleItem(const std::shared_ptr<TileUnitItem>& unit, const std::string& holeId);
    // A flow with the look of the item's map-item row; none without the row.
    std::shared_ptr<Flow> UnitFlow(const std::string& itemId, const std::string& sortId, int trigger) const;
    void ShowStartButton(TileUnitItem& unit);
    void RefreshStartButton(int countText);
    void ShowSquareAward(const std::weak_ptr<TileUnitItem>& unit, int square);
    // The hole's guard dialog, or the toast of a locked hole.
    void OpenHole(const std::string& holeId, int busyText);
    void ShowHole(TileUnitItem& unit, const MirBuildingGuardItemData& item) const;
    void OnHeroPlaced(const std::shared_ptr<MirBuildingGuardItemData>& hole, int removeIndex);
    void RefreshHoleSquares(int holeIndex);
    // The opening of a hole: the effect, then `opened` (the effect plays
    // `kHoleEffectSeconds`; a hole without a unit opens at once).
    void PlayHoleOpening(int index, bool followCamera, std::function<void()> opened);
    void ShowLevelGains();
    std::shared_ptr<TileUnitItem> HoleUnit(int index) const;
    std::shared_ptr<MirBuildingGuardItemData> HoleData(int index) const;

    // Set when the view is left: late replies are dropped.
    bool left_ = false;
};

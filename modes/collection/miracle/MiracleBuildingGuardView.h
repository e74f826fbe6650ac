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
#include <set>
#include <string>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "modes/collection/miracle/MirBuildingGuardData.h"
#include "modes/collection/miracle/MiracleGuardTables.h"
#include "player/AwardData.h"
#include "ui/bindings/generated/MiracleBuilding.h"
#include "ui/core/UIView.h"

class AdvPlayerItem;
class Flow;
class MiracleBuildingGuardGamePanelCtrl;
class MiracleBuildingGuardRewardCtrl;
class TilemapData;
class TileUnitItem;
class ZRTimer;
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
    // The prayer run.
    static constexpr const char* kRunSound = "BuildOut/Sounds/UI/luckwheel_0.asset";
    static constexpr const char* kTrailEffect = "BuildOut/Art/EffectUI_q41/ef_ui_huanglin_tuowei";
    static constexpr const char* kTreeShine = "ef_ui_yaoqianshu_1";
    static constexpr const char* kWatering = "ef_ui_jiaoshui";
    static constexpr const char* kForbid = "Forbid";
    static constexpr float kPlaceSeconds = 0.8f;
    static constexpr int kCountdownSeconds = 3;
    static constexpr float kPayoutDelay = 0.5f;
    static constexpr float kTreeShineSeconds = 2;
    static constexpr float kWateringSeconds = 4;
    static constexpr float kWateringRiseSeconds = 2;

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
    // Play is shown, from the token placement to the end of a payout: square
    // popups are refused meanwhile.
    bool isShowMoving = false;
    // The square the token stands on.
    int nowIndex = 0;
    eng::Ref<eng::SceneObject> tailEff;
    // The token's animation by speed.
    std::map<int, std::string> animDic;
    std::shared_ptr<MiracleBuildingGuardGamePanelCtrl> panelCtrl;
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
    // Starts the prayer game (the start NPC's step): a free or paid prayer is
    // confirmed, then the token is put on the start square.
    void GoInGame();
    // One prayer: the panel's start. A loading mask covers the send, the
    // countdown and the run.
    void ClickPray();
    // Releases the player's army.
    void OnClickOverGame();
    // The runs to the first and the second stop; `finishedCb` closes the
    // prayer's mask. The reply's stops are checked before.
    void showTargetAnimFirst(const eng::Json& reply, std::function<void()> finishedCb);
    void showTargetAnimSecond(const eng::Json& reply, const eng::Json& stop, int addPrayValue, int addGrowthValue,
                              std::function<void()> finishedCb);
    // The end of a prayer: the stop's awards, then the tree's.
    void overAnim(const eng::Json& reply, const eng::Json& stop, int addPrayValue, int addGrowthValue,
                  std::function<void()> finishedCb);
    void showSpeedAnim(AdvPlayerItem& army, int speed);
    void setRewardsCache(const eng::Json& reply);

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

    // The prayer run.
    void PlaceToken();
    // The panel over the army with the current record.
    void ShowPanel();
    eng::Vec2 ArmyScreenPos() const;
    void PlayArmy(const char* state) const;
    void ShowStartSquareForbid(bool shown);
    void OnPrayReply(const eng::Json& reply, const std::string& mask);
    // A refused or failed prayer: the panel's buttons show again.
    void PrayerFailed(const std::string& mask);
    void PauseAtFirstStop(const eng::Json& reply, const eng::Json& second, int addPrayValue, int addGrowthValue);
    void StartSecondRun(const eng::Json& reply, const eng::Json& second, int addPrayValue, int addGrowthValue);
    void PayOut(const eng::Json& reply, AwardData::List awards, int addGrowthValue, std::function<void()> finishedCb);
    void WaterTheTree(const std::string& treeAward);
    static eng::Routine RunFirst(std::weak_ptr<MiracleBuildingGuardView> self, eng::Json reply,
                                 std::function<void()> finished);
    static eng::Routine RunSecond(std::weak_ptr<MiracleBuildingGuardView> self, eng::Json reply, eng::Json stop,
                                  int addPrayValue, int addGrowthValue, std::function<void()> finished);
    // The step loop from `nowIndex` to `target`; `nowIndex` becomes `target`
    // at its end.
    static eng::Routine RunSteps(std::weak_ptr<MiracleBuildingGuardView> self, int target);
    // Masks, timers and tweens of the run: leaving the view ends them all.
    std::string OpenRunMask();
    void CloseRunMask(const std::string& mask);
    void RunDelay(float seconds, std::function<void()> then);
    void KeepRunTween(eng::tween::TweenPtr tween);
    void EndTheRun();
    std::set<std::string> runMasks_;
    std::vector<std::shared_ptr<ZRTimer>> runTimers_;
    std::vector<std::weak_ptr<eng::tween::Tween>> runTweens_;
    std::shared_ptr<eng::tween::Tween> stepTween_;
    // Awards taken from the cache and not shown yet: put back when the view
    // is left before they show.
    std::string unpaid_;

    // Set when the view is left: late replies are dropped.
    bool left_ = false;
};

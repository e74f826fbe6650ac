#pragma once
// The expedition ("Expedition"): a run over the one expedition map. Under the
// cloud cover it asks for the run state (the battle tiles' records and the
// picked buffs) before the view shows; once shown it asks for the map, hands
// it to the one map dialog and, when the map has loaded, closes the finished
// battle and gives the battle tiles their flows. The top bar shows the map
// name, the picked-buff button and the countdown to the server's reset.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "tilemap/TilemapData.h"
#include "ui/bindings/generated/Expedition.h"
#include "ui/core/UIView.h"

class CommonTimerCtrl;
class ExpeditionBattleTileInfo;
class SkillInfo;
class TileUnitItem;
namespace eng {
class Material;
}

class ExpeditionAdventureSceneCtrl : public UIView {
    ZR_CLASS(ExpeditionAdventureSceneCtrl, UIView, "ExpeditionAdventureSceneCtrl")

public:
    static constexpr const char* Command = "Expedition";
    static constexpr int kMapId = 198;
    static constexpr const char* kRunStateCmd = "main.logic_expedition.on_getExpeditionMapData";
    static constexpr const char* kMapDataCmd = "main.logic_adventure.on_getAdvMapData";
    static constexpr const char* kResetTimeCmd = "main.logic_expedition.on_getResetTime";
    static constexpr int kResetSuffixText = 467;

    ExpeditionAdventureSceneCtrl();
    ~ExpeditionAdventureSceneCtrl() override;

    using TileRecords = std::map<std::string, std::shared_ptr<ExpeditionBattleTileInfo>>;

    std::shared_ptr<UIWrapper::UIWrapper_ExpeditionAdventureScene> wrapper;
    std::unique_ptr<CommonTimerCtrl> resetTimer;
    eng::tween::TweenPtr _mapNameFadeoutTween;
    std::shared_ptr<TilemapData> curMapData = std::make_shared<TilemapData>();
    // By tile id as decimal text.
    TileRecords battleTileInfoDic;
    std::vector<std::string> buffIdList;
    const std::vector<std::string> EndoraItemIds{"3198105", "3198106", "3198107", "3198108"};
    bool isFromBattle = false;
    std::optional<std::string> lastKilledBattleId;

    // ---- what the expedition dialogs call
    TileRecords& BattleTileInfoDic() { return battleTileInfoDic; }
    const std::vector<std::string>& BuffIdList() const { return buffIdList; }
    // Takes the server's whole list after a pick and redraws the button.
    void RefreshBuffList(std::vector<std::string> list);
    // One skill item flies from the world point to the buff button.
    void ShowBuffFlgAnim(eng::Vec3 position, std::shared_ptr<SkillInfo> skill);
    // The tile's award is taken.
    void OnConfimSelectCard(const std::string& tileId);

    // ---- the map's flows (ExpeditionTileFlows.cpp)
    static constexpr const char* kEnemyTeamCmd = "main.logic_expedition.on_getEnemyExpeditionTeamInfo";
    static constexpr const char* kHealCmd = "main.logic_expedition.on_healAllHero";
    static constexpr const char* kWinEffect = "BuildOut/Art/EffectUI_q41/ef_ui_gwzs.prefab";
    static constexpr const char* kHealArmyEffect = "BuildOut/Art/EffectUI_q41/ef_ui_expedition_buff";
    static constexpr const char* kHealFountainEffect = "BuildOut/Art/EffectUI_q41/ef_ui_huifujianzhu_02";
    static constexpr const char* kInProgressSprite = "map_quest_ing_content1";
    static constexpr float kTalkDistance = 200;
    static constexpr const char* kShopItemId = "1198099";
    static constexpr const char* kShopId = "3";

    // The flows of the battle tiles, once the map has loaded. A record whose
    // tile has no unit is skipped, warned.
    void ShowBattleTiles();
    // Each adds its kind's flows to the unit standing on a record's tile;
    // a unit without its record, or whose map item lacks a row the flows
    // need, gets none, warned.
    void AddExpeditionOrdinaryFlow(const std::shared_ptr<TileUnitItem>& unit);
    void AddExpeditionBuffFlow(const std::shared_ptr<TileUnitItem>& unit);
    void AddExpeditionBuildingFlow(const std::shared_ptr<TileUnitItem>& unit);
    // The talk check of a live battle tile, every frame its battle flow shows.
    void OnPlayerMoving(TileUnitItem& unit, const ExpeditionBattleTileInfo& record);
    // Opens the battle info dialog of a tile, asking the server for the
    // opponent when the record has none.
    void OnExpeditionBattleTrigger(const std::string& battleId, const std::string& tileId);
    // Run for each unit view the map dialog makes: fountains, teleporters,
    // the shop.
    void OnMapUnitCreated(const std::shared_ptr<TileUnitItem>& unit);
    void CheckIsFountain(const std::shared_ptr<TileUnitItem>& unit);
    void CheckTeleporterItem(const std::shared_ptr<TileUnitItem>& unit);
    void CheckShopItem(const std::shared_ptr<TileUnitItem>& unit);
    void ShowFountainUseAnim(const std::string& itemId);

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnExit(Done callback) override;
    void OnHide() override;

private:
    std::weak_ptr<ExpeditionAdventureSceneCtrl> Self();
    void ReadEntryParameter();
    void GetRunState(Done entered);
    void OnRunState(const eng::Json& reply);
    void ShowAdvCurrentMap();
    void OnMapData(const eng::Json& reply);
    void RefreshAdvSceneUI();
    void AdvMapLoadFinished();
    // No run state or no map will come: the cover goes, the error is toasted
    // and the player is taken back.
    void GiveUp(const std::string& error);
    static eng::Routine PlayEnterEffect(std::weak_ptr<ExpeditionAdventureSceneCtrl> self);
    void ShowResetTime();
    void SetResetLabel(int remaining);
    void RefreshBuffButton();
    void OnClickBuff();

    // The record under the unit's tile, or none (warned, naming the tile).
    std::shared_ptr<ExpeditionBattleTileInfo> RecordOf(const TileUnitItem& unit) const;
    // The record holds a won battle that this visit came back from.
    bool IsPostWin(const std::string& tileId) const;
    void PlayPostWinBuff(const std::shared_ptr<TileUnitItem>& unit, std::function<void(bool)> done);
    void PlayPostWinBuilding(const std::shared_ptr<TileUnitItem>& unit, std::function<void(bool)> done);
    // Opens a pick dialog and completes the step when it has closed.
    void OpenBuffPick(const std::string& tileId, const std::function<void(bool)>& done);
    void OpenCardPick(const std::string& tileId, const std::function<void(bool)>& done);
    void HealAtFountain(const std::string& itemId, const std::function<void(bool)>& done);

    std::shared_ptr<eng::Material> grayMaterial;
    // Heard from the map dialog while the view is entered: a map it could
    // not build takes the way back too.
    using LoadFailed = eng::Delegate<void(const std::string&)>;
    LoadFailed loadFailed_;
    // The run state failed: the entry completes only to be left.
    bool gaveUp = false;
};

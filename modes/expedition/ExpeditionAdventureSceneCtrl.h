#pragma once
// The expedition ("Expedition"): a run over the one expedition map. Under the
// cloud cover it asks for the run state (the battle tiles' records and the
// picked buffs) before the view shows; once shown it asks for the map, hands
// it to the one map dialog and, when the map has loaded, closes the finished
// battle and gives the battle tiles their flows. The top bar shows the map
// name, the picked-buff button and the countdown to the server's reset.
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

    // The flows of the battle tiles, once the map has loaded.
    void ShowBattleTiles();
    // Run for each unit view the map dialog makes.
    void OnMapUnitCreated(const std::shared_ptr<TileUnitItem>& unit);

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

    std::shared_ptr<eng::Material> grayMaterial;
    // Heard from the map dialog while the view is entered: a map it could
    // not build takes the way back too.
    using LoadFailed = eng::Delegate<void(const std::string&)>;
    LoadFailed loadFailed_;
    // The run state failed: the entry completes only to be left.
    bool gaveUp = false;
};

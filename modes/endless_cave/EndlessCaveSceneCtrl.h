#pragma once
// The endless cave's view ("EndlessCave"): the current floor on the map host
// with every tile's flows built in code, the HUD (names, floor title, bombs,
// the box's progress), the reset count-down, the death state with the revive
// dialog, and the developer floor jump. The run itself is the module's
// (EndlessCaveModule.h); the view reads it and asks for its changes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/delegate.h"
#include "engine/reflect.h"
#include "engine/tween/tween.h"
#include "flow/core/Flow.h"
#include "framework/ZRCallBack.h"
#include "player/ResourceData.h"
#include "ui/core/UIView.h"

class CommonTimerCtrl;
class EndlessCaveBattleTileData;
class EndlessCaveRevivePlayerDialog;
class EndlessCaveTileData;
class TileUnitItem;
class ResourceModel;
class ResourceModule;
namespace eng {
struct PointerEventData;
class Material;
}
namespace UIWrapper {
struct UIWrapper_EndlessCaveScene;
}

class EndlessCaveSceneCtrl : public UIView {
    ZR_CLASS(EndlessCaveSceneCtrl, UIView, "EndlessCaveSceneCtrl")

public:
    static constexpr const char* Command = "EndlessCave";
    static constexpr const char* kPlayerResurgence = "main.logic_endless_cave.on_PlayerResurgence";
    static constexpr const char* kEnterSpecifiefdFloor = "main.logic_endless_cave.on_EnterSpecifiefdFloor";
    static constexpr const char* kResurgenceCostKey = "EndlessResurgenceCost";
    static constexpr const char* kNpcDeadTips = "1042006";
    static constexpr const char* kDigEffect = "BuildOut/Art/EffectUI_q41/ef_ui_wujmx.prefab";
    static constexpr const char* kMineEffect = "BuildOut/Art/EffectUI_q41/ef_ui_wujindongku_dilei.prefab";
    static constexpr const char* kDeathEffect = "BuildOut/Art/EffectUI_q41/ef_ui_wujindongku_sw.prefab";
    static constexpr const char* kNumberSprite = "Building_endless_number";
    static constexpr const char* kAtlas = "EndlessCave";
    static constexpr const char* kMinePit = "EndlessCave/Building_endless_mine_pit";
    static constexpr const char* kStonePit = "EndlessCave/Building_endless_stone_pit";
    static constexpr const char* kTipsText = "tipsText";
    static constexpr const char* kMissileEffect = "BuildOut/Art/EffectUI_q41/ef_ui_wujindongku_miling.prefab";
    static constexpr const char* kBombEffect = "BuildOut/Art/EffectUI_q41/ef_ui_wujindongku_huoyao.prefab";
    static constexpr const char* kMissileTargetNumKey = "EndlessCaveMissileTargetNum";
    // The map item the boss stands on.
    static constexpr const char* kBossItem = "boss";
    static constexpr float kDigSeconds = 1.4f;
    static constexpr const char* kEnterNextFloor = "main.logic_endless_cave.on_EnterNextFloor";
    static constexpr const char* kGetBoxAward = "main.logic_endless_cave.on_GetBoxAward";
    static constexpr const char* kHideBoss = "main.logic_endless_cave.on_HideBoss";
    // The campsite's award book item.
    static constexpr const char* kBookItem = "book";
    static constexpr const char* kEntranceOpenEffect = "BuildOut/Art/EffectUI_q41/ef_ui_wujindongku_dongkou.prefab";
    static constexpr const char* kBossDefeatEffect = "BuildOut/Art/EffectUI_q41/ef_ui_gwzs.prefab";
    static constexpr float kEntranceOpenSeconds = 1.5f;
    // The bomb: resource type 11, id 14.
    static constexpr int kBombType = 11;
    static constexpr int kBombId = 14;

    EndlessCaveSceneCtrl();
    ~EndlessCaveSceneCtrl() override;

    std::shared_ptr<UIWrapper::UIWrapper_EndlessCaveScene> wrapper;
    // Just dug tiles whose number is to appear with its animation.
    std::vector<int32_t> needRefreshMineNumTileIdList;
    eng::tween::TweenPtr _mapNameFadeoutTween;
    std::unique_ptr<CommonTimerCtrl> deadTimeResetTimer;
    std::shared_ptr<::EndlessCaveRevivePlayerDialog> EndlessCaveRevivePlayerDialog;
    bool isDrayBomb = false;
    eng::Ref<eng::SceneObject> goBlackMask;
    std::map<int32_t, eng::tween::TweenPtr> bombTargetTileDic;
    int32_t bombTargetTileId = 0;

    // The developer floor jump and tile labels show: the option and a Debug build.
    static bool DeveloperToolsShown();

    void RefreshAdvSceneUI();
    void PlayEnterEffect();
    void ShowEndlessCaveTiles();
    void ShowBlackMask();
    // Floor tiles neither dug nor mines, and dug choice battles still there.
    int GetSurplusResNum() const;
    void RefreshAwardBoxTips();
    void RefreshBombNum();
    void OnResNumChanged(const ResourceModel& model);
    void CheckPlayerState(bool showGrayFadeIn, bool showGrayFadeOut, bool showResurgenceDialog);
    // `failed` when the revive was refused for lack of resources or went wrong.
    void RevivePlayer(ZRCallBackVoid finishedCb, ZRCallBackVoid failed = {});
    void EnterSpecifiefdFloor();
    // The floor's map on the host, its flows built once it shows.
    void ShowAdvCurrentMap(int mapId);

    // The dig rules.
    void AddClumpTileFlow(const std::shared_ptr<TileUnitItem>& tileUnitItem);
    void OnTriggerClumpTile(const std::shared_ptr<TileUnitItem>& tileMapItemCtrl, const Flow::Callback& callback);
    void OnTriggerMine(const std::shared_ptr<TileUnitItem>& tileUnitItem, const Flow::Callback& onCompleted);
    void RefreshMineNumSurroundMine(int32_t mineTileId);
    void ShowResFlyAnim(const std::vector<int32_t>& tileIdList, ZRCallBackVoid animFinished);
    void ShowSingleResFlyAnim(int32_t tileId, const std::shared_ptr<AwardData>& awardData, float delayTime,
                              ZRCallBackVoid animFinished);

    // Choice battles: the choice between a deal and the battle, for a tile's
    // record or the boss's.
    void ShowBattleChoice(const std::shared_ptr<EndlessCaveBattleTileData>& battleTileData,
                          const Flow::Callback& callback);
    void OnChooseBattle(const std::shared_ptr<EndlessCaveBattleTileData>& battleTielData,
                        const Flow::Callback& onCompleted);
    void OnChooseMakeDeal(const std::shared_ptr<EndlessCaveBattleTileData>& battleTileData,
                          const Flow::Callback& callback);

    // Missiles.
    void OnTriggerMissile(const std::shared_ptr<TileUnitItem>& tileUnitItem, const Flow::Callback& onComplete);
    void ShowMissileAnim(int32_t missileTileId, const std::vector<int32_t>& targetTileIdList,
                         ZRCallBackVoid onComplete);
    void KillAllBombTargetAnim();

    // The floor's fixed items: the ladder, the next floor's entrance, the award
    // book (campsite), the box and the boss (dig floors).
    void AddAwardBookFlow();
    void AddLadderFlow();
    void OnTriggerLadder(const std::string& teleporterId, const Flow::Callback& onComplete);
    void AddNextFloorEntranceFlow();
    void OnTriggerNextFloorEntrance(const std::shared_ptr<TileUnitItem>& itemCtrl, const Flow::Callback& callback);
    void AddAwardBoxFlow();
    void OnTriggerBox(const Flow::Callback& callback);
    void AddBossFlow();

    // The bomb's handlers, bound at entry.
    void OnBombDrag(eng::PointerEventData& data);
    void OnBombEndDrag(eng::PointerEventData& data);
    void OnClickBomb(eng::PointerEventData& data);

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnExit(Done callback) override;
    void OnHide() override;
    void OnDispose() override;

private:
    std::weak_ptr<EndlessCaveSceneCtrl> Self();
    // Whether the view still stands (not hidden or destroyed).
    static std::shared_ptr<EndlessCaveSceneCtrl> Alive(const std::weak_ptr<EndlessCaveSceneCtrl>& weak);
    void OnFloorDataFailed();
    // Without `revive`, the plain revival; `giveUp` runs when it is dismissed.
    void OpenReviveDialog(ZRCallBackVoid revive = {}, ZRCallBackVoid giveUp = {});
    void SetBombEnabled(bool enabled);
    // A flow of the map item row `id` (its "mark" and "path"); an empty one,
    // logged once, when the row is missing.
    std::shared_ptr<Flow> RowFlow(const std::string& id, const std::string& sortId = "");
    void AddTipsText(TileUnitItem& unit, const EndlessCaveTileData& tile);
    void ShowMineNumber(const std::shared_ptr<TileUnitItem>& unit, const Flow::Callback& done);
    // An effect template under the unit's content at (0, -30).
    eng::Ref<eng::SceneObject> AddContentEffect(TileUnitItem& unit, const std::string& path);
    void PlayUnitExplosion(TileUnitItem& unit);
    // Delays and effects of this view: they die with it.
    void After(float seconds, std::function<void()> fn);
    void KillTweens();
    void CloseMasks();
    std::string OpenMask();
    void CloseMask(const std::string& id);
    void RemoveResourceHandler();

    std::shared_ptr<EndlessCaveTileData> TileRecord(int32_t tileId) const;
    // The unit a battle record stands on: its tile's, or the boss item's.
    std::shared_ptr<TileUnitItem> BattleUnit(const EndlessCaveBattleTileData& record) const;
    // Fades the unit's content image to `alpha` over `seconds`, then `then`
    // (at once without an image).
    void FadeContent(const std::shared_ptr<TileUnitItem>& unit, float alpha, float seconds, std::function<void()> then);
    // The floor is cleared: the toast `lang` and the map-unlocked tip.
    static void ShowFloorCleared(int lang);
    // The bomb's throw on the current target.
    void ThrowBomb(int32_t targetTileId);
    void RestoreBombTarget(int32_t targetTileId);

    // The floor items' steps: the view and unit still standing, else failed.
    Flow::Action ItemStep(const std::shared_ptr<TileUnitItem>& unit,
                          std::function<void(EndlessCaveSceneCtrl&, const std::shared_ptr<TileUnitItem>&,
                                             const Flow::Callback&)> body);
    static void AddItemFlow(TileUnitItem& unit, std::shared_ptr<Flow> flow, FlowTrigger trigger,
                            std::function<bool()> condition, Flow::Action action, const std::string& stepName = "");
    void EnterNextFloor(const Flow::Callback& callback);
    void RemoveBoss(const std::shared_ptr<TileUnitItem>& boss, const Flow::Callback& done);
    void PlayEntranceOpening();
    void RemoveBoxTipsRefresher();

    eng::Delegate<void(const ResourceModel&)> resChanged_;
    // RefreshAwardBoxTips on the map host's onItemChanged, once per view.
    eng::Delegate<void()> boxTipsRefresher_;
    // The module the handler was added to: the view may outlive the registry
    // (an engine reset), and a destructor must not look it up.
    std::weak_ptr<ResourceModule> resSubscribed_;
    // The floor request of the entry failed: the view is left at once.
    bool entryFailed_ = false;
    std::shared_ptr<eng::Material> grayMaterial_;
    std::shared_ptr<eng::Font> tipsFont_;
    // The view's own delayed actions and their tweens.
    std::vector<eng::tween::TweenPtr> tweens_;
    // Loading masks opened by the view and still open.
    std::vector<std::string> masks_;
    // Map item rows already warned missing.
    std::vector<std::string> missingRows_;
};

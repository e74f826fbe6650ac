#pragma once
// The entry dialog of an NPC battle: the enemy deck with its boss set apart,
// the cost, the certain and the possible awards, the mode's rules, and the
// start, which asks the server whether the battle may be fought now and then
// hands over to the battle entry of the battle's mode. Opened by
// BaseBattleDialog::Show.
#include <memory>
#include <string>

#include "battle/BaseBattleDialog.h"
#include "cards/BattleInfo.h"
#include "engine/json.h"
#include "player/AwardData.h"

class CardGroupModel;

class AdventureBattleDialog : public BaseBattleDialog {
    ZR_CLASS(AdventureBattleDialog, BaseBattleDialog, "AdventureBattleDialog")

public:
    static constexpr const char* kCardItem = "BuildOut/ScenePrefabs/Adventure/AdvBattleCardItem.prefab";
    static constexpr const char* kDetailCommand = "main.logic_adventure.on_getAdvNPCBattleCorpsDetailInfo";
    static constexpr const char* kCheckCommand = "main.logic_adventure.on_checkIsCanDoNpcBattle";
    static constexpr const char* kTutorialPoint = "AdventureBattleDialog";

    // ---- set on the template
    eng::Ref<eng::SceneObject> EnemyCardGroupAnchor;
    eng::Ref<eng::SceneObject> bossAnchor;
    eng::Ref<eng::SceneObject> BossTip;
    eng::Ref<eng::SceneObject> HeroBG;
    eng::Ref<eng::SceneObject> Scroll;
    eng::Ref<eng::SceneObject> CostResAnchor;
    eng::Ref<eng::SceneObject> CertainAwardAnchor;
    eng::Ref<eng::SceneObject> UnCertainAwardAnchor;
    eng::Ref<eng::SceneObject> CommonAwardAnchor;
    // The two award lists' scroll objects (their ScrollRectCtrl, when they have one).
    eng::Ref<eng::SceneObject> CertainAwardDragPanelScrollCtrl;
    eng::Ref<eng::SceneObject> UncertainAwardDragPanelScrollCtrl;
    eng::Ref<eng::Text> StartBattleText;
    eng::Ref<eng::Text> txtTip;
    eng::Ref<eng::SceneObject> SelectGroupBtn;

    std::shared_ptr<const BattleInfo> info;
    bool isHaveBoss = false;
    int bossIndex = -1;
    // The enemy deck of the detail answer; none before it.
    std::shared_ptr<CardGroupModel> enemyDeck;

    void Init(const std::string& battleId, int battleMode, const ZRSqliteRowPtr& battleInfo,
              const std::string& tileId) override;

    void OnClickBattle();
    void OnClickClose();
    void OnClickRule();
    // The deck choice is not offered: its button stays hidden.
    void OnClickSelectCorpsBtn() {}

private:
    enum class Routine { PK, BO5, Cooperate, Normal };

    void OnDetail(const eng::Json& reply);
    void ShowEnemies();
    void ShowCosts(const AwardData::List& costs);
    void ShowAwards(AwardData::List awards, eng::SceneObject* anchor, bool isShowCount, eng::SceneObject* scroll);
    void Start(Routine routine);
};

#pragma once
// What the entry dialogs of NPC battles share (the map's and the endless
// cave's): the detail request, the enemy strip with its boss set apart, the
// cost row, the award rows, the start, which asks the server whether the
// battle may be fought now and then takes the battle entry of the mode, the
// mode's rules and the close. A dialog adds its captions, its awards and the
// scaling it hands to the enemy deck and the entry.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/BaseBattleDialog.h"
#include "cards/BattleInfo.h"
#include "engine/json.h"
#include "player/AwardData.h"

class CardGroupModel;

class NpcBattleDialog : public BaseBattleDialog {
    ZR_CLASS(NpcBattleDialog, BaseBattleDialog, "NpcBattleDialog")

public:
    static constexpr const char* kCardItem = "BuildOut/ScenePrefabs/Adventure/AdvBattleCardItem.prefab";
    static constexpr const char* kDetailCommand = "main.logic_adventure.on_getAdvNPCBattleCorpsDetailInfo";
    static constexpr const char* kCheckCommand = "main.logic_adventure.on_checkIsCanDoNpcBattle";

    // ---- set on the template
    eng::Ref<eng::SceneObject> EnemyCardGroupAnchor;
    eng::Ref<eng::SceneObject> bossAnchor;
    eng::Ref<eng::SceneObject> BossTip;
    eng::Ref<eng::SceneObject> Scroll;
    eng::Ref<eng::SceneObject> CostResAnchor;
    eng::Ref<eng::SceneObject> CertainAwardAnchor;
    eng::Ref<eng::SceneObject> CommonAwardAnchor;
    // The certain award list's scroll object (its ScrollRectCtrl, when it has one).
    eng::Ref<eng::SceneObject> CertainAwardDragPanelScrollCtrl;
    eng::Ref<eng::Text> txtTip;
    eng::Ref<eng::SceneObject> SelectGroupBtn;

    std::shared_ptr<const BattleInfo> info;
    bool isHaveBoss = false;
    int bossIndex = -1;
    // The enemy deck of the detail answer; none before it.
    std::shared_ptr<CardGroupModel> enemyDeck;

    void OnClickBattle();
    void OnClickClose();
    void OnClickRule();
    // The deck choice is not offered: its button stays hidden.
    void OnClickSelectCorpsBtn() {}

    // The award items of `awards`: the common resources under `commonAnchor`,
    // the rest under `anchor`; then the scroll's content is sized. Shared
    // with the expedition's battle dialog.
    static void ShowAwardRows(AwardData::List awards, eng::SceneObject* commonAnchor, eng::SceneObject* anchor,
                              bool isShowCount, eng::SceneObject* scroll);

protected:
    // Where the strip moves once the cards are laid: x set, y shifted.
    struct ScrollPlace {
        float x;
        float dy;
    };

    // The battle info, the tip (mode 9 only) and the hidden deck choice.
    void InitCommon();
    // Asks for the detail; its answer builds the strip and the cost, then
    // OnDetailAwards.
    void SendDetail();
    // Adds the award items of `awards`: the common resources to their own
    // row, the rest under `anchor`.
    void ShowAwards(AwardData::List awards, eng::SceneObject* anchor, bool isShowCount, eng::SceneObject* scroll);

    // The scaling of the enemy deck and of every entry but the world boss's.
    virtual std::optional<eng::Json> Addition() const { return std::nullopt; }
    virtual ScrollPlace PlaceOfScroll(bool withBoss) const = 0;
    virtual void OnDetailAwards(const eng::Json& reply) = 0;
    // The toast of a refused start.
    virtual int RefusedText() const = 0;
    // Runs once the server allows the start, just before the entry; it may
    // run after the dialog is gone, so it holds nothing of it.
    virtual std::function<void()> BeforeEntry() const { return {}; }

private:
    enum class Routine { PK, BO5, WorldBoss, Cooperate, Normal };

    void OnDetail(const eng::Json& reply);
    void ShowEnemies();
    void ShowCosts(const AwardData::List& costs);
    void Start(Routine routine);
};

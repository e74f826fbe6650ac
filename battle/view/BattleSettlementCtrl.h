#pragma once
// The settlement panel of every battle mode but the world boss: it reports the
// result with the mode's settlement request (sent once, at initialisation),
// shows the sections the reply calls for and leads back to the view the
// battle was entered from. Its defeat advice items sit beside it.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BSettlementData.h"
#include "engine/json.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/ZRObjectJson.h"
#include "ui/core/UIBase.h"

class AwardData;
class CardHeroModel;
namespace BattleLogic {
class BFCorpRecordData;
}

class BattleSettlementCtrl : public UIBase {
    ZR_CLASS(BattleSettlementCtrl, UIBase, "BattleSettlementCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/FinallyDialog/BattleSettlement";
    static constexpr const char* kVictorySound = "BuildOut/Sounds/SFX_Battle/BattleVictoryTip.asset";
    static constexpr const char* kDefeatSound = "BuildOut/Sounds/SFX_Battle/BattleDefeatTip.asset";
    static constexpr const char* kAdventure = "main.logic_battle_settlement.on_handleSettlement_Adventure";
    static constexpr const char* kDrillGround = "main.logic_battle_settlement.on_handleSettlement_DrillGround";
    static constexpr const char* kArena = "main.logic_battle_settlement.on_handleSettlement_Arena";
    static constexpr const char* kExpedition = "main.logic_battle_settlement.on_handleSettlement_Expedition";
    static constexpr const char* kActivity = "main.logic_battle_settlement.on_handleSettlement_Activity";
    static constexpr const char* kCooperate = "main.logic_battle_settlement.on_handleSettlement_Cooperate";

    // A new panel under `parent`, initialised with `bsData`; none when the
    // template or its script is missing (logged).
    static std::shared_ptr<BattleSettlementCtrl> Show(std::shared_ptr<BattleLogic::BSettlementData> bsData,
                                                      eng::SceneObject* parent);
    void Init(std::shared_ptr<BattleLogic::BSettlementData> bsData);
    // Leaves the battle for the view it was entered from.
    void OnClickExitBtn();

    // The sections the replies fill.
    void RefreshDefaultUI(const eng::Json& data);
    void RefreshExpeditionUI(const eng::Json& data);
    void RefreshArenaUI(const eng::Json& data);
    void RefreshActivityUI(const eng::Json& data);
    void RefreshCooperationUI(const eng::Json& data);
    void ShowLoseUI();
    void ShowBattleFailItem();
    void CreateAwardsWithoutExp(eng::SceneObject* parent, const std::vector<std::shared_ptr<AwardData>>& awards,
                                bool skipPlayerExp = false);

    // The honour holders of a statistics table: for "MvpScore", "Damage",
    // "ReduceHp", "AddHp" and "KillCount", the key of the first entry with the
    // strictly largest value above 0 (empty when none).
    using Table = ZRCollections::OrderedMap<std::string, ZRCollections::OrderedMap<std::string, float>>;
    static ZRCollections::OrderedMap<std::string, std::string> HonourHolders(const Table& table);
    // The damage dealt by a list of corps statistics.
    static int DamageTotal(const std::vector<std::shared_ptr<BattleLogic::BFCorpRecordData>>& records);

    std::shared_ptr<BattleLogic::BSettlementData> _BSData;
    bool _isVictory = false;
    std::vector<std::string> _localHeroPcidLst;
    ZRCollections::OrderedMap<std::string, std::shared_ptr<CardHeroModel>> _dicLocalCards;
    std::vector<std::shared_ptr<BattleLogic::BFCorpRecordData>> _localArmyRecordDatas;
    std::vector<std::shared_ptr<BattleLogic::BFCorpRecordData>> _teammateRecordDatas;

    // Set on the template; every section starts hidden.
    eng::Ref<eng::SceneObject> victoryPanel, OverPanel, FailurePanel, failItemCon, timeOutItemCon, BtnsAnchor,
        DefaultVictoryAwardPanel, ArenaVictoryPanel, AvtivityVictoryAwardPanel, TimeOutPannel, PlayerExpAwardGo,
        HeroCardExpUpGo, CommondBattleAwardGo, PlayersDamageGo, ActivityBattleAwardGo, ActivityBloodGo,
        ArenaNowRankInfo, TopLine, ArenaDailyRankAwardGo, ArenaFixedAwardGo, ArenaFailContent, JianTou,
        cooperateVictoryPanel, cooperateAwardAnchor, content;
    eng::Ref<eng::Slider> bloodSlider;
    eng::Ref<eng::Text> bloodText, ArenaFixedAwardText, ArenaDailyRankAwardText, MyRank, UpRank,
        txtCooperateAwardPercent;
    eng::Ref<eng::Button> BattleDataBtn;

private:
    void Send(const std::string& cmd, const ZRObjectJson::Map& args, int errorLang,
              std::function<void(const eng::Json&)> onData);
    void ShowResultAtOnce();
    void ShowDefeat();
    void PassedBattle(bool report);
    void DefaultHandling(const eng::Json& data);
    void ExpeditionHandling(const eng::Json& data);
    void ArenaHandling(const eng::Json& data);
    void ActivityHandling(const eng::Json& data);
    void CooperateHandling(const eng::Json& data);
    // A non-main player's end-of-battle data, which nothing fills.
    bool EndData(int errorLang, eng::Json& data) const;
    void OnClickBattleData();
    std::string BattleIdParam() const;
};

// One defeat advice: a screen where the army can be made stronger.
class BattleFailItemCtrl : public HotBehaviour {
    ZR_CLASS(BattleFailItemCtrl, HotBehaviour, "BattleFailItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/FinallyDialog/BattleFailItem";
    static std::shared_ptr<BattleFailItemCtrl> show(eng::SceneObject* parent, const std::string& title,
                                                    const std::string& logoImg, const std::string& commond);
    void OnClickTurnScene();

    eng::Ref<eng::Text> Title;
    eng::Ref<eng::Image> Logo;
    std::string commond;
};

// An expedition hero after the battle: its face, remaining health and cooldown.
class BattleEndExpeditionCardItem : public HotBehaviour {
    ZR_CLASS(BattleEndExpeditionCardItem, HotBehaviour, "BattleEndExpeditionCardItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/FinallyDialog/BattleEndExpeditionCardItem";
    static std::shared_ptr<BattleEndExpeditionCardItem> Show(eng::SceneObject* parent,
                                                             std::shared_ptr<CardHeroModel> hero, float hpRatio,
                                                             float cdRatio);

    eng::Ref<eng::SceneObject> goCard;
    eng::Ref<eng::Slider> hpSlider;
    eng::Ref<eng::Text> txtCd;
};

// One row of the activity's damage table.
class PVEPlayerDamageRecordCtrl : public HotBehaviour {
    ZR_CLASS(PVEPlayerDamageRecordCtrl, HotBehaviour, "PVEPlayerDamageRecordCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/FinallyDialog/PVEPlayerDamageRecord";
    static std::shared_ptr<PVEPlayerDamageRecordCtrl> Show(eng::SceneObject* parent, const eng::Json& recordData);

    eng::Ref<eng::SceneObject> headContainer, addFriend, LogoIsMe;
    eng::Ref<eng::Text> nameTxt, damageTxt;
    eng::Ref<eng::Slider> slider;
};

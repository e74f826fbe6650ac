// A world-boss battle fought on the real units: the army factory builds both
// decks (the enemy hero's card is a boss), the field tells the HUD which unit
// the boss is, and the hits of the fight fill the HUD's damage bar in the
// award table's steps. A tap on a landed box opens it; the battle's end opens
// the rest, and the settlement carries the HUD's summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BSettlementData.h"
#include "battle/core/EventDef.h"
#include "battle/view/BattleFieldWorldBossBoxCtrl.h"
#include "battle/view/BattleFieldWorldBossUIController.h"
#include "cards/CardGroupModel.h"
#include "engine/perspective_camera.h"
#include "framework/HotGameObjectExt.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/battle/units/army_factory_fixture.h"
#include "tests/support/battle/gesture_injector.h"

namespace battle_testing {
namespace {

using army_factory_testing::ArmyFactoryFixture;
using Hud = BattleFieldWorldBossUIController;

struct BossCards : ArmyFactoryFixture {
    using ArmyFactoryFixture::CardTables;
    using ArmyFactoryFixture::HeroCard;
    using ArmyFactoryFixture::ShipBattleSceneWithUnits;
    void TestBody() override {}
};

class WorldBossFightTest : public BattleFixture {
protected:
    static constexpr int kFightCap = 45 * 180;
    static constexpr int kSteps[] = {40, 60, 90};

    Clock clock() const override { return {45, 1.0f / 45, 4242, true}; }

    std::vector<ConfigTable> Tables() override {
        std::vector<ConfigTable> tables = BossCards::CardTables();
        for (auto& t : tables) {
            if (t.name == "t_config")
                for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                         {"nomal_battle_time", "120"}, {"pvp_battle_time", "90"}, {"max_morale", "1000"},
                         {"max_cd_reduce_percent", "30"}, {"cd_reduce_factor", "100"}})
                    t.rows.push_back({key, value});
            // The enemy's hero card is the boss.
            if (t.name == "t_card_hero_mem_map") {
                const auto boss = std::find(t.columns.begin(), t.columns.end(), "isBOSS") - t.columns.begin();
                for (auto& row : t.rows)
                    if (row.front() == "1004") row[static_cast<size_t>(boss)] = "1";
            }
            if (t.name == "t_skill_mem_map") {
                t.columns.push_back("need_action");
                for (auto& row : t.rows) row.push_back("0");
            }
        }
        for (auto& t : BattleFixture::Tables())
            if (t.name != "t_config") tables.push_back(t);
        tables.push_back(ConfigTable{"t_scheme_bt_map", {"id", "icon_path"}, {{"1", "scheme_1"}}});
        std::vector<std::vector<std::string>> steps;
        for (int step : kSteps) {
            const std::string n = std::to_string(step);
            steps.push_back({n, n, "5,23," + n, "box_" + n, n});
        }
        tables.push_back(ConfigTable{"t_world_boss_award", {"id", "damage", "award", "icon", "money"}, steps});
        return tables;
    }

    void SetUp() override {
        BattleFixture::SetUp();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
        BossCards::ShipBattleSceneWithUnits(device_root / "unit_assets");
    }

    static std::shared_ptr<CardGroupModel> Deck(std::vector<std::pair<std::string, int>> heroes, int cardId) {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = 1;
        for (const auto& [pcid, cell] : heroes) {
            deck->FormAddHero(BossCards::HeroCard(pcid, cardId), cell);
            deck->SetPawnNum(pcid, 4);
        }
        return deck;
    }

    // The boxes the hits earn by the bar's rule: at most one step a hit,
    // the last step repeating past the table.
    static int BoxesFor(const std::vector<float>& hits) {
        int boxes = 0;
        float current = 0;
        for (float hit : hits) {
            current += hit;
            const int step = kSteps[std::min<size_t>(static_cast<size_t>(boxes), std::size(kSteps) - 1)];
            if (current >= static_cast<float>(step)) {
                current -= static_cast<float>(step);
                ++boxes;
            }
        }
        return boxes;
    }
};

TEST_F(WorldBossFightTest, TheFightsHitsOnTheBossFillTheBarAndTheSettlementCarriesTheBoxes) {
    eng::Random::set_seed(4242);
    FinishMatchData data = Match(BattleMode::WorldBoss, "9001", "0");
    data.mainPid = "p1";
    data.dicBattleCards.Set("p1", Deck({{"h1", 3}, {"h2", 8}}, 1001));
    data.dicBattleCards.Set("p2", Deck({{"e1", 3}}, 1004));
    data.lstPlayerDatas = {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                           std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, true)};
    auto battle = Battle::CreateBattle<WorldBossBattle>(data);
    for (int i = 0; i < 400 && battle->machine->index() != Battle::FORMATE; ++i) Frames(1);
    ASSERT_EQ(battle->machine->index(), Battle::FORMATE);
    auto field = BattleFieldController::inst();
    auto* hud = dynamic_cast<Hud*>(field->BUIController());
    ASSERT_NE(hud, nullptr);

    // The field named the boss: the enemy's hero.
    int bossBid = 0;
    for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies())
        if (unit->model()->Faction == CardFaction::Army2 && unit->model()->CardType == CardType::Hero) bossBid = bid;
    ASSERT_NE(bossBid, 0);
    EXPECT_EQ(hud->_bossBid, bossBid);

    // Every hit on the boss, and the HUD's boxes as each one lands.
    std::vector<float> hits;
    std::vector<int> boxesAtHit;
    bool finished = false;
    size_t waitingAtFinish = 99, hitsAtFinish = 0;
    int earnedAtFinish = -1;
    float totalAtFinish = -1;
    auto owner = std::make_shared<int>(0);
    BGame::EventSystem().AddEventListener(BEventID::AfterArmyDmg, eng::Delegate<void(IParam*)>([&](IParam* p) {
                                              auto* hit = dynamic_cast<AfterArmyDmgEvtParam*>(p);
                                              if (!hit || hit->victimBID != bossBid) return;
                                              hits.push_back(hit->damage);
                                          }),
                                          owner);
    BGame::EventSystem().AddEventListener(BEventID::FinishBattle, eng::Delegate<void(IParam*)>([&](IParam*) {
                                              finished = true;
                                              waitingAtFinish = hud->_notClickBoxDic.size();
                                              earnedAtFinish = hud->_boxCount;
                                              totalAtFinish = hud->_totalDamage;
                                              hitsAtFinish = hits.size();
                                          }),
                                          owner);
    std::shared_ptr<BSettlementData> settlement;
    battle->GetEvent<EVENT_DEF::ON_OPEN_BATTLE_SETTLE_DIALOG>().AddListener(
        [&](std::shared_ptr<BSettlementData> s) { settlement = std::move(s); });

    BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd);
    Frames(10);
    battle->StartBattle();
    for (int i = 0; i < 90 && battle->machine->index() == Battle::FORMATE; ++i) Frames(1);
    ASSERT_EQ(battle->machine->index(), Battle::BATTLE);

    // The first box to land is tapped open mid-fight.
    auto touch = eng::SceneObject::create("BattleTouch");
    testing_support::GestureInjector gestures(HotGameObjectExt::AddHotComponent<BFGestureListener>(*touch));
    int tapped = -1;
    for (int i = 0; i < kFightCap && battle->machine->index() == Battle::BATTLE; ++i) {
        Frames(1);
        if (tapped >= 0 || hud->_notClickBoxDic.empty()) continue;
        auto first = hud->_notClickBoxDic.begin()->second;
        if (first->isFly()) continue;
        auto& lens = field->BattleCamera()->owner().require<eng::PerspectiveCamera>();
        lens.transform().set_position({0, 600, -120});
        lens.transform().set_rotation(eng::quat_from_euler({90, 0, 0}));
        tapped = first->GetBoxIndex();
        gestures.Tap(testing_support::ScreenPointOf(lens, first->gameObject->transform().position()));
        EXPECT_EQ(hud->_notClickBoxDic.count(tapped), 0u) << "the tap opened the landed box";
    }
    for (int i = 0; i < 45 * 10 && !settlement; ++i) Frames(1);

    ASSERT_TRUE(finished);
    ASSERT_FALSE(hits.empty());
    float total = 0;
    for (float hit : hits) total += hit;
    const int boxes = BoxesFor(hits);
    ASSERT_GE(boxes, 2) << "the fight earns boxes";
    EXPECT_GE(tapped, 0);
    EXPECT_EQ(earnedAtFinish, boxes);
    EXPECT_EQ(waitingAtFinish, 0u) << "the end opened every waiting box";
    EXPECT_EQ(hitsAtFinish, hits.size()) << "no hit after the end";
    EXPECT_EQ(totalAtFinish, total);

    ASSERT_NE(settlement, nullptr);
    const eng::Json& info = settlement->dicParams["AwardInfo"];
    EXPECT_EQ(info["boxCount"], boxes);
    EXPECT_EQ(info["totalDamage"], static_cast<int>(total));
    EXPECT_EQ(info["damageArr"], eng::Json::array({40, 60, 90}));
    EXPECT_EQ(info["boxMoneyArr"], eng::Json::array({40, 60, 90}));
    BGame::EventSystem().RemoveEventListenerOfObj(owner);
}

}  // namespace
}  // namespace battle_testing

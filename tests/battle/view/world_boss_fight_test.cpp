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
#include "engine/perspective_camera.h"
#include "framework/HotGameObjectExt.h"
#include "tests/battle/fixtures/card_battle_fixture.h"

namespace battle_testing {
namespace {

using Hud = BattleFieldWorldBossUIController;

class WorldBossFightTest : public CardBattleFixture {
protected:
    static constexpr int kSteps[] = {40, 60, 90};

    std::vector<ConfigTable> Tables() override {
        std::vector<ConfigTable> tables = CardBattleFixture::Tables();
        // The enemy's hero card is the boss.
        for (auto& t : tables)
            if (t.name == "t_card_hero_mem_map") {
                const auto boss = std::find(t.columns.begin(), t.columns.end(), "isBOSS") - t.columns.begin();
                for (auto& row : t.rows)
                    if (row.front() == "1004") row[static_cast<size_t>(boss)] = "1";
            }
        std::vector<std::vector<std::string>> steps;
        for (int step : kSteps) {
            const std::string n = std::to_string(step);
            steps.push_back({n, n, "5,23," + n, "box_" + n, n});
        }
        tables.push_back(ConfigTable{"t_world_boss_award", {"id", "damage", "award", "icon", "money"}, steps});
        return tables;
    }

    void SetUp() override {
        CardBattleFixture::SetUp();
        ArmyFactoryCards::ShipBattleSceneWithUnits(device_root / "unit_assets");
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
    auto battle = Battle::CreateBattle<WorldBossBattle>(CardMatch(BattleMode::WorldBoss));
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
    auto gestures = BattleTouch();
    int tapped = -1;
    for (int i = 0; i < kFightCap && battle->machine->index() == Battle::BATTLE; ++i) {
        Frames(1);
        if (tapped >= 0 || hud->_notClickBoxDic.empty()) continue;
        auto first = hud->_notClickBoxDic.begin()->second;
        if (first->isFly()) continue;
        auto& lens = LensFromAbove(*field);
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

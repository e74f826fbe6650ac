// Whole duels, headless: a PK duel (mode 8, three heroes a side) and a
// best-of-five (five a side) from their creation over the duel scene with the
// army factory's cards, through the bouts the duel HUD drives, to the
// settlement; the heroes fight with a weapon's attack, so bouts end by deaths.
// Each run's canonical trace is compared with a second run of the same duel
// in the same process, started later on the engine's clock.
#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BO5BattleFieldCtrl.h"
#include "battle/core/BSettlementData.h"
#include "battle/core/EventDef.h"
#include "battle/view/BattleFieldPKUIController.h"
#include "cards/CardGroupModel.h"
#include "engine/random.h"
#include "engine/render_texture.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/battle/units/army_factory_fixture.h"
#include "tests/support/battle_feedback_templates.h"
#include "tests/support/card_rows.h"

namespace battle_testing {
namespace {

using army_factory_testing::ArmyFactoryCards;

class DuelBattleTest : public BattleFixture {
protected:
    Clock clock() const override { return {45, 1.0f / 45, 4242, true}; }

    std::vector<ConfigTable> Tables() override {
        // A bout of 60 s: the heroes (move speed 3) start 180 apart and meet after about 29 s.
        std::vector<ConfigTable> tables = ArmyFactoryCards::CardTablesWith(ArmyFactoryCards::BattleConfig("60"));
        for (auto& t : BattleFixture::Tables())
            if (t.name != "t_config") tables.push_back(t);
        // The heroes' equipment line 7 carries the melee attack 41: without a
        // normal attack two heroes without soldiers never hurt each other.
        for (auto& t : tables) {
            if (t.name == "t_card_equip_mem_map")
                t = testing_support::ConfigTable::FromCells(
                    t.name, {testing_support::WithCells(
                                card_rows::Equip("20", 1, "0", "0", "7"),
                                {{"atk_skill_mem_map", "41"}, {"passive_skill_mem_map", "0"}, {"add_force", "5"}})});
            if (t.name != "t_card_hero_mem_map") continue;
            const auto column = std::find(t.columns.begin(), t.columns.end(), "default_equip_mem_map");
            if (column == t.columns.end()) continue;
            for (auto& row : t.rows) row[static_cast<size_t>(column - t.columns.begin())] = "7";
        }
        return tables;
    }
    void SetUp() override {
        BattleFixture::SetUp();
        ArmyFactoryCards::LoadCardModules();
        ArmyFactoryCards::ShipBattleSceneWithUnits(device_root / "unit_assets", {}, Battle::kDuelScene);
        testing_support::WriteBattleFeedbackTemplates(device_root / "Resources");
    }

    static std::shared_ptr<CardGroupModel> Lineup(const std::string& prefix, int count, int cardId) {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = 1;
        for (int i = 1; i <= count; ++i) {
            deck->FormAddHero(ArmyFactoryCards::HeroCard(prefix + std::to_string(i), cardId), i);
            deck->SetPawnNum(prefix + std::to_string(i), 4);
        }
        return deck;
    }
    static FinishMatchData DuelMatch(BattleMode mode, int heroes, const std::string& challenger) {
        FinishMatchData data = Match(mode, "9001", "0");
        data.mainPid = "p1";
        data.dicBattleCards.Set("p1", Lineup("h", heroes, 1004));
        data.dicBattleCards.Set("p2", Lineup("e", heroes, 1001));
        data.lstPlayerDatas = {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                               std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, true)};
        data.battleParamDic = {{"challengerPid", challenger}};
        return data;
    }

    struct Run {
        std::string trace;
        std::shared_ptr<BSettlementData> settlement;
        std::vector<std::shared_ptr<eng::RenderTexture>> textures;
        bool battleGone = false;
    };
    // One duel to its settlement: bouts (the fighters entering), deaths and
    // the result, with their frames; the run ends by leaving the battle view.
    template <class T>
    Run OneRun(BattleMode mode, int heroes, const std::string& challenger) {
        while (HotBehaviour::frameCount % 10 != 0) Frames(1);
        eng::Random::set_seed(4242);
        Run run;
        std::ostringstream trace;
        const int start = frame();
        auto owner = std::make_shared<int>(0);
        BGame::EventSystem().AddEventListener(
            BEventID::ArmyDead,
            eng::Delegate<void(IParam*)>([&](IParam* p) {
                if (auto* dead = dynamic_cast<ArmyDeadEvtParam*>(p))
                    trace << "f" << frame() - start << " dead " << dead->victimBID << " by " << dead->casterBID << "\n";
            }),
            owner);
        auto battle = Battle::CreateBattle<T>(DuelMatch(mode, heroes, challenger));
        battle->template GetEvent<EVENT_DEF::ON_OPEN_BATTLE_SETTLE_DIALOG>().AddListener([&](std::shared_ptr<BSettlementData> s) {
            run.settlement = s;
            trace << "f" << frame() - start << " settle result " << static_cast<int>(s->result) << " "
                  << s->dicParams.dump() << "\n";
        });
        EXPECT_TRUE(RunWhile(Battle::LOAD));
        battle->StartBattle();
        EXPECT_TRUE(RunWhile(Battle::FORMATE));
        auto field = BattleFieldController::inst();
        PKBattleFieldCtrl* duel = field ? field->PKBattleField() : nullptr;
        if (!duel) return run;
        int bouts = 0;
        std::map<int, int> hitPoints;
        for (int i = 0; i < 45 * 400 && !run.settlement; ++i) {
            Frames(1);
            if (duel->pkUI() && duel->pkUI()->boutCount() != bouts) {
                bouts = duel->pkUI()->boutCount();
                trace << "f" << frame() - start << " bout " << bouts << "\n";
            }
            // The fighters' hit points when they change.
            for (CardFaction side : {CardFaction::Army1, CardFaction::Army2})
                if (auto hero = duel->CurrentHero(side)) {
                    const int hp = static_cast<int>(hero->model()->Hp);
                    auto [seen, added] = hitPoints.try_emplace(hero->model()->Bid, hp);
                    if (!added && seen->second == hp) continue;
                    seen->second = hp;
                    trace << "f" << frame() - start << " " << hero->model()->Pcid << " hp " << hp << "\n";
                }
        }
        run.textures = {duel->leftTexture(), duel->rightTexture()};
        battle.reset();
        field.reset();
        UIRoot::Forward(HotInterfaceCommand::MainCity);
        Frames(2);
        run.battleGone = Battle::current() == nullptr;
        run.trace = trace.str();
        return run;
    }
};

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The fighters meet and hit each other; every bout ends by a death. h1 beats
// e1 and falls to e2, and h2 beats e2 and e3: Army1 wins with h1's kill and
// h2's two.
TEST_F(DuelBattleTest, APKDuelIsFoughtBoutByBoutToItsSettlement) {
    Run first = OneRun<PKBattle>(BattleMode::PK, 3, "p2");
    ASSERT_NE(first.settlement, nullptr) << first.trace;
    EXPECT_EQ(first.settlement->mode, BattleMode::PK);
    EXPECT_EQ(first.settlement->result, BattleResult::VICTORY) << first.trace;
    EXPECT_EQ(first.settlement->dicParams["KillInfo"], (eng::Json{{"h1", 1}, {"h2", 2}})) << first.trace;
    EXPECT_EQ(Count(first.trace, " bout "), 4) << first.trace;
    EXPECT_EQ(Count(first.trace, " dead "), 4) << "one death a bout, none by the time-out rule\n" << first.trace;
    EXPECT_NE(first.trace.find(" dead 30000101 by 10000101\n"), std::string::npos) << first.trace;
    EXPECT_NE(first.trace.find(" dead 10000101 by 30000201\n"), std::string::npos) << first.trace;
    ASSERT_EQ(first.textures.size(), 2u);
    for (const auto& texture : first.textures) {
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->is_created()) << "released with the field";
    }
    EXPECT_TRUE(first.battleGone);
    EXPECT_EQ(first.trace, OneRun<PKBattle>(BattleMode::PK, 3, "p2").trace) << "the same seed, the same duel";
}

TEST_F(DuelBattleTest, ABestOfFiveEndsAtThreeWinsWithItsWinInfo) {
    Run first = OneRun<BO5Battle>(BattleMode::BO5, 5, "p2");
    ASSERT_NE(first.settlement, nullptr) << first.trace;
    EXPECT_EQ(first.settlement->result, BattleResult::VICTORY) << first.trace;
    EXPECT_EQ(first.settlement->dicParams["WinInfo"], (eng::Json{{"h1", 1}, {"h2", 1}, {"h3", 1}})) << first.trace;
    EXPECT_FALSE(first.settlement->dicParams.contains("KillInfo"));
    EXPECT_EQ(Count(first.trace, " bout "), 3) << first.trace;
    EXPECT_EQ(Count(first.trace, " dead "), 3) << "every bout ends by a death\n" << first.trace;
    EXPECT_TRUE(first.battleGone);
    EXPECT_EQ(first.trace, OneRun<BO5Battle>(BattleMode::BO5, 5, "p2").trace);
}

}  // namespace
}  // namespace battle_testing

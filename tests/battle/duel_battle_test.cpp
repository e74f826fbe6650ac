// Whole duels, headless: a PK duel (mode 8, three heroes a side) and a
// best-of-five (five a side) from their creation over the duel scene with the
// army factory's cards, through the bouts the duel HUD drives, to the
// settlement; each run's canonical trace is the same for the same seed.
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

namespace battle_testing {
namespace {

struct DuelCards : army_factory_testing::ArmyFactoryFixture {
    using ArmyFactoryFixture::CardTablesWith;
    using ArmyFactoryFixture::LoadCardModules;
    using ArmyFactoryFixture::HeroCard;
    using ArmyFactoryFixture::ShipBattleSceneWithUnits;
    void TestBody() override {}
};

class DuelBattleTest : public BattleFixture {
protected:
    Clock clock() const override { return {45, 1.0f / 45, 4242, true}; }

    std::vector<ConfigTable> Tables() override {
        std::vector<ConfigTable> tables = DuelCards::CardTablesWith({{"nomal_battle_time", "15"},
                                                                     {"pvp_battle_time", "90"},
                                                                     {"max_morale", "1000"},
                                                                     {"max_cd_reduce_percent", "30"},
                                                                     {"cd_reduce_factor", "100"}});
        for (auto& t : BattleFixture::Tables())
            if (t.name != "t_config") tables.push_back(t);
        return tables;
    }
    void SetUp() override {
        BattleFixture::SetUp();
        DuelCards::LoadCardModules();
        DuelCards::ShipBattleSceneWithUnits(device_root / "unit_assets", {}, Battle::kDuelScene);
    }

    static std::shared_ptr<CardGroupModel> Lineup(const std::string& prefix, int count, int cardId) {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = 1;
        for (int i = 1; i <= count; ++i) {
            deck->FormAddHero(DuelCards::HeroCard(prefix + std::to_string(i), cardId), i);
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
        for (int i = 0; i < 45 * 400 && !run.settlement; ++i) {
            Frames(1);
            if (duel->pkUI() && duel->pkUI()->boutCount != bouts) {
                bouts = duel->pkUI()->boutCount;
                trace << "f" << frame() - start << " bout " << bouts << "\n";
            }
            if (i % 45 == 0)
                for (CardFaction side : {CardFaction::Army1, CardFaction::Army2})
                    if (auto hero = duel->CurrentHero(side))
                        trace << "  " << hero->model()->Pcid << " hp " << static_cast<int>(hero->model()->Hp) << "\n";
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

// Headless, the fighters keep their hit points: every bout ends by the time-out
// rule with equal hit points, so both fall while both lineups have heroes left
// and, in the last bout, the challenger (here Army2) falls.
TEST_F(DuelBattleTest, APKDuelIsFoughtBoutByBoutToItsSettlement) {
    Run first = OneRun<PKBattle>(BattleMode::PK, 3, "p2");
    ASSERT_NE(first.settlement, nullptr) << first.trace;
    EXPECT_EQ(first.settlement->mode, BattleMode::PK);
    EXPECT_EQ(first.settlement->result, BattleResult::VICTORY) << first.trace;
    EXPECT_EQ(first.settlement->dicParams["KillInfo"], (eng::Json{{"h1", 1}, {"h2", 1}, {"h3", 1}}));
    EXPECT_NE(first.trace.find(" bout 3\n"), std::string::npos);
    EXPECT_EQ(first.trace.find(" bout 4\n"), std::string::npos);
    ASSERT_EQ(first.textures.size(), 2u);
    for (const auto& texture : first.textures) {
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->is_created()) << "released with the field";
    }
    EXPECT_TRUE(first.battleGone);
    Run second = OneRun<PKBattle>(BattleMode::PK, 3, "p2");
    EXPECT_EQ(first.trace, second.trace) << "the same seed, the same duel";
}

TEST_F(DuelBattleTest, ABestOfFiveEndsAtThreeWinsWithItsWinInfo) {
    // A double fall goes to the side that did not challenge: Army1, three times.
    Run first = OneRun<BO5Battle>(BattleMode::BO5, 5, "p2");
    ASSERT_NE(first.settlement, nullptr) << first.trace;
    EXPECT_EQ(first.settlement->result, BattleResult::VICTORY) << first.trace;
    EXPECT_EQ(first.settlement->dicParams["WinInfo"], (eng::Json{{"h1", 0}, {"h2", 0}, {"h3", 0}}));
    EXPECT_FALSE(first.settlement->dicParams.contains("KillInfo"));
    EXPECT_EQ(first.trace.find(" bout 4\n"), std::string::npos);
    EXPECT_TRUE(first.battleGone);
    Run second = OneRun<BO5Battle>(BattleMode::BO5, 5, "p2");
    EXPECT_EQ(first.trace, second.trace);
}

}  // namespace
}  // namespace battle_testing

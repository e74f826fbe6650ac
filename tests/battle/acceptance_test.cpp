// The headless Adventure battle "9001" (mode 2, scene "0") at 45 frames per
// second with frames of 1/45 s and seed 4242, from its creation through the
// load, the formation (the roster built by the army factory from the match
// screen's decks, a drag of h1's corps from cell 3 onto h2's cell 8 after the
// camera's preparation event) and the fight to its settlement.
//
// The run's trace is compared with the reviewed golden file
// tests/battle/golden/acceptance_seed4242.trace. After a deliberate change of
// the battle, regenerate it with
//   ZR_UPDATE_GOLDEN=1 build/tests/tests_battle --gtest_filter='Acceptance*'
// and review the diff before committing it.
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BSettlementData.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/EventDef.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/FormationGrid.h"
#include "cards/CardGroupModel.h"
#include "engine/perspective_camera.h"
#include "engine/random.h"
#include "framework/HotBehaviour.h"
#include "framework/EventDispatcher.h"
#include "framework/HotGameObjectExt.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/battle/units/army_factory_fixture.h"
#include "tests/support/battle/gesture_injector.h"

namespace battle_testing {
namespace {

using army_factory_testing::ArmyFactoryFixture;

// The army factory fixture's card tables and builders, reachable from here.
struct Cards : ArmyFactoryFixture {
    using ArmyFactoryFixture::CardTables;
    using ArmyFactoryFixture::HeroCard;
    using ArmyFactoryFixture::ShipBattleSceneWithUnits;
    void TestBody() override {}
};

class AcceptanceBattleTest : public BattleFixture {
protected:
    static constexpr int kFightCap = 45 * 180;
    Clock clock() const override { return {45, 1.0f / 45, 4242}; }

    std::vector<ConfigTable> Tables() override {
        std::vector<ConfigTable> tables = Cards::CardTables();
        for (auto& t : tables)
            if (t.name == "t_config")
                for (const char* key : {"nomal_battle_time", "pvp_battle_time"})
                    t.rows.push_back({key, std::string(key) == "nomal_battle_time" ? "120" : "90"});
        for (auto& t : BattleFixture::Tables())
            if (t.name != "t_config") tables.push_back(t);
        return tables;
    }

    void SetUp() override {
        BattleFixture::SetUp();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
        // The unit assets join the battle scene in the split packs.
        Cards::ShipBattleSceneWithUnits(device_root / "unit_assets");
    }

    static std::shared_ptr<CardGroupModel> Deck(std::vector<std::pair<std::string, int>> heroes, int cardId) {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = 1;
        for (const auto& [pcid, cell] : heroes) {
            deck->FormAddHero(Cards::HeroCard(pcid, cardId), cell);
            deck->SetPawnNum(pcid, 4);
        }
        return deck;
    }
    FinishMatchData AcceptanceMatch() {
        FinishMatchData data = Match(BattleMode::Adventure, "9001", "0");
        data.mainPid = "p1";
        data.dicBattleCards.Set("p1", Deck({{"h1", 3}, {"h2", 8}}, 1001));
        data.dicBattleCards.Set("p2", Deck({{"e1", 3}}, 1004));
        data.lstPlayerDatas = {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                               std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, true)};
        return data;
    }

    // One scripted run as a canonical trace: phase changes and bus dispatches
    // with their frames (counted from the battle's creation), each unit's bid,
    // Hp, death and position (to 1e-3) after 90 frames of the fight, the
    // result, the settlement and the units once more when it is sent. The run
    // ends by leaving the battle view, which disposes the battle.
    std::string TraceOfOneRun(int seed = 4242) {
        // Units and corps refresh on every 2nd and 5th global frame, so each
        // run starts on the same phase of the frame counter.
        while (HotBehaviour::frameCount % 10 != 0) Frames(1);
        eng::Random::set_seed(seed);
        const int start = frame();
        std::ostringstream trace;
        auto line = [&] { return "f" + std::to_string(frame() - start) + " "; };
        auto owner = std::make_shared<int>(0);
        for (int id : {BEventID::EnterBattle, BEventID::StartBattle, BEventID::FinishBattle, BEventID::ArmyDead,
                       BEventID::BeforeArmyDmg, BEventID::AfterArmyDmg, BEventID::CamPrepareAnimEnd,
                       BEventID::ChangeCorpFormation})
            BGame::EventSystem().AddEventListener(id, eng::Delegate<void(IParam*)>([&, id](IParam* p) {
                                                      trace << line() << "bus " << id;
                                                      if (auto* i = dynamic_cast<IntParam*>(p)) trace << " " << i->value;
                                                      if (auto* e = dynamic_cast<EnterBattleEvtParam*>(p))
                                                          trace << " mode " << static_cast<int>(e->battleMode);
                                                      trace << "\n";
                                                  }),
                                                  owner);
        auto battle = Battle::CreateBattle<AdventureBattle>(AcceptanceMatch());
        int phase = -1;
        auto watch = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                Frames(1);
                if (battle->machine->index() != phase)
                    trace << line() << "phase " << (phase = battle->machine->index()) << "\n";
            }
        };
        while (battle->machine->index() != Battle::FORMATE && frame() - start < 200) watch(1);
        auto field = BattleFieldController::inst();
        if (!field || !field->FormationComp()) return trace.str() + "no field\n";
        FormationComp* grid = field->FormationComp();
        BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd);
        auto* lens = &field->BattleCamera()->owner().require<eng::PerspectiveCamera>();
        lens->transform().set_position({0, 600, -120});
        lens->transform().set_rotation(eng::quat_from_euler({90, 0, 0}));
        auto touch = eng::SceneObject::create("BattleTouch");
        testing_support::GestureInjector gestures(HotGameObjectExt::AddHotComponent<BFGestureListener>(*touch));
        gestures.Drag(testing_support::ScreenPointOf(*lens, grid->LeftGrids().at(3)->transform->position()),
                      testing_support::ScreenPointOf(*lens, grid->LeftGrids().at(8)->transform->position()));
        watch(10);
        battle->StartBattle();
        auto units = [&] {
            char buffer[160];
            for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies()) {
                const eng::Vec3 at = unit->position();
                std::snprintf(buffer, sizeof buffer, "unit %d hp %d dead %d at %.3f %.3f %.3f", bid,
                              static_cast<int>(unit->model()->Hp), unit->model()->IsDead ? 1 : 0, at.x, at.y, at.z);
                trace << buffer << "\n";
            }
        };
        watch(90);
        units();
        // The fight, at most three minutes of it, then the settlement, at most ten seconds.
        for (int i = 0; i < kFightCap && battle->machine->index() == Battle::BATTLE; ++i) watch(1);
        trace << line() << "result " << static_cast<int>(battle->BResult) << "\n";
        bool settled = false;
        battle->GetEvent<EVENT_DEF::ON_OPEN_BATTLE_SETTLE_DIALOG>().AddListener(
            [&](std::shared_ptr<BSettlementData> s) {
                settled = true;
                trace << line() << "settle " << s->battleID << " result " << static_cast<int>(s->result) << " mode "
                      << static_cast<int>(s->mode) << " cards " << s->cards.size() << " main " << s->isMainPlayer << "\n";
                units();
            });
        for (int i = 0; i < 45 * 10 && !settled && battle->machine->index() == Battle::SETTLE; ++i) watch(1);
        UIRoot::Forward(HotInterfaceCommand::MainCity);
        Frames(2);
        return trace.str();
    }
};

TEST_F(AcceptanceBattleTest, AnAdventureBattleLoadsBuildsItsRosterSwapsOnTheGridAndStartsTheFight) {
    auto battle = Battle::CreateBattle<AdventureBattle>(AcceptanceMatch());
    ASSERT_EQ(battle->machine->index(), Battle::LOAD);
    ASSERT_NE(std::dynamic_pointer_cast<BattleView>(UIRoot::current()), nullptr);
    std::vector<std::pair<std::string, bool>> loaded;
    battle->GetEvent<EVENT_DEF::ON_ARMY_LOADED>().AddListener(
        [&loaded](std::shared_ptr<ArmyServiceLocator> hero, bool boss) { loaded.emplace_back(hero->model()->Pcid, boss); });

    // Load: 22 ticks of waiting, the first sub-step on the 23rd tick (frame 46).
    int firstStep = 0;
    while (battle->machine->index() == Battle::LOAD && frame() < 200) {
        Frames(1);
        if (!firstStep && battle->step != 0) firstStep = frame();
    }
    EXPECT_EQ(firstStep, 46);
    ASSERT_EQ(battle->machine->index(), Battle::FORMATE);
    auto field = BattleFieldController::inst();
    ASSERT_NE(field, nullptr);

    // Enter: three corps with their ids, heroes at their sides' starts.
    const auto& corps = ArmyManager::Inst().AllCorps();
    std::vector<int> bids;
    for (const auto& [bid, c] : corps) bids.push_back(bid);
    EXPECT_EQ(bids, (std::vector<int>{10000100, 10000200, 30000100}));
    auto h1 = *corps.Find(10000100);
    ASSERT_EQ(h1->model->hero->model()->Bid, 10000101);
    std::vector<int> pawnBids;
    for (const auto& pawn : h1->model->pawns) pawnBids.push_back(pawn->model()->Bid);
    EXPECT_EQ(pawnBids, (std::vector<int>{10000102, 10000103, 10000104, 10000105}));
    EXPECT_EQ(h1->model->hero->position().z, -270);
    EXPECT_EQ((*corps.Find(30000100))->model->hero->position().z, 270);
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, bool>>{{"h1", false}, {"h2", false}, {"e1", false}}));
    EXPECT_EQ(field->baseBattleFieldCtrl()->createInitialArmyCount, 1);

    // The drag from cell 3 onto cell 8 once the camera's preparation has ended.
    FormationComp* grid = field->FormationComp();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->LeftGrids().at(3)->Corps, h1);
    auto h2 = *corps.Find(10000200);
    ASSERT_EQ(grid->LeftGrids().at(8)->Corps, h2);
    auto heard = std::make_shared<std::vector<int>>();
    BGame::EventSystem().AddEventListener(BEventID::ChangeCorpFormation, eng::Delegate<void(IParam*)>([heard](IParam* p) {
                                              if (auto* bid = dynamic_cast<IntParam*>(p)) heard->push_back(bid->value);
                                          }),
                                          heard);
    BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd);
    auto* lens = &field->BattleCamera()->owner().require<eng::PerspectiveCamera>();  // as the battle camera reads its lens
    ASSERT_NE(lens, nullptr);
    lens->transform().set_position({0, 600, -120});
    lens->transform().set_rotation(eng::quat_from_euler({90, 0, 0}));
    auto touch = eng::SceneObject::create("BattleTouch");
    testing_support::GestureInjector gestures(HotGameObjectExt::AddHotComponent<BFGestureListener>(*touch));
    gestures.Drag(testing_support::ScreenPointOf(*lens, grid->LeftGrids().at(3)->transform->position()),
                  testing_support::ScreenPointOf(*lens, grid->LeftGrids().at(8)->transform->position()));
    EXPECT_EQ(*heard, (std::vector<int>{10000100, 10000200}));
    EXPECT_EQ(grid->LeftGrids().at(8)->Corps, h1);
    EXPECT_EQ(grid->LeftGrids().at(3)->Corps, h2);
    auto deck = BattleCardManager::Inst().GetCardgroup("p1");
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(deck->DicFormation.Find("h1"), nullptr);
    EXPECT_EQ(*deck->DicFormation.Find("h1"), 8);
    EXPECT_EQ(*deck->DicFormation.Find("h2"), 3);

    // The fight starts on the next tick; the grid is cleared.
    battle->StartBattle();
    ASSERT_TRUE(RunWhile(Battle::FORMATE, 10));
    EXPECT_EQ(battle->machine->index(), Battle::BATTLE);
    EXPECT_TRUE(field->IsBattleStarted);
    EXPECT_TRUE(grid->isClear);
    EXPECT_EQ(field->FormationPanel->transform().child_count(), 0);
}

// Units are driven frame by frame, so the trace holds for this seed, rate and
// frame length; two runs of the same script must agree to the byte.
TEST_F(AcceptanceBattleTest, TwoRunsWithTheSameSeedGiveTheSameTrace) {
    const std::string first = TraceOfOneRun();
    EXPECT_EQ(Battle::current(), nullptr) << "the first run's battle is gone";
    const std::string second = TraceOfOneRun();
    ASSERT_EQ(first, second);
    EXPECT_NE(first.find("bus 2 mode 2\n"), std::string::npos) << first;
    EXPECT_NE(first.find("bus 402 10000100\nf"), std::string::npos) << first;
    EXPECT_NE(first.find("phase 3\n"), std::string::npos) << first;
    EXPECT_NE(first.find("unit 30000101 hp"), std::string::npos) << first;
    // The stronger side wins; the settlement follows.
    const std::string victory = std::to_string(static_cast<int>(BattleResult::VICTORY));
    EXPECT_NE(first.find("phase 4\n"), std::string::npos) << first;
    EXPECT_NE(first.find(" result " + victory + "\n"), std::string::npos) << first;
    EXPECT_NE(first.find(" settle 9001 result " + victory + " mode 2 cards 2 main 1\n"), std::string::npos) << first;
    EXPECT_NE(first.find("unit 30000101 hp 0 dead 1"), std::string::npos) << first;

    const std::filesystem::path golden = ZR_ACCEPTANCE_GOLDEN;
    if (std::getenv("ZR_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << first;
        GTEST_SKIP() << "golden trace written to " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "no golden trace at " << golden << "; write it with ZR_UPDATE_GOLDEN=1";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), first) << "the trace differs from " << golden
                                     << " (expected: golden, actual: this run); after a deliberate change, "
                                        "regenerate it with ZR_UPDATE_GOLDEN=1 and review the diff";
}

// The lopsided line-up wins whatever the seed.
TEST_F(AcceptanceBattleTest, TheStrongerSideWinsForFiveSeeds) {
    const std::string victory = " result " + std::to_string(static_cast<int>(BattleResult::VICTORY)) + "\n";
    for (int seed : {1, 7, 99, 2024, 31337}) {
        const std::string trace = TraceOfOneRun(seed);
        EXPECT_NE(trace.find(victory), std::string::npos) << "seed " << seed << "\n" << trace;
        EXPECT_NE(trace.find(" settle 9001"), std::string::npos) << "seed " << seed << "\n" << trace;
    }
}

}  // namespace
}  // namespace battle_testing

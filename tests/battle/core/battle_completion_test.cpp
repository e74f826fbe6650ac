// How a battle is decided and completed: the results by surviving heroes and
// by retreat, the forced win, the completion's order, the completion show and
// the settlement with the mode's additions.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BO5BattleFieldCtrl.h"
#include "battle/core/EventDef.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BSoundComp.h"
#include "battle/view/BattleFieldWorldBossUIController.h"
#include "battle/view/BattleHudParts.h"
#include "cards/CardGroupModel.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/support/chat_templates.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/dev_options.h"

namespace {

using namespace battle_testing;

// Fight brings a battle to the point where its units fight, a test then forces or awaits a result,
// and Settle runs frames until the settlement has its data. Meanwhile OnBus writes the bus events
// to trace, together with how far the completion had got when each one arrived.
class BattleCompletionTest : public BattleFixture {
protected:
    // The battle shows and hides the real mini chat.
    BattleCompletionTest() { shipped = testing_support::chat_templates::MiniChatFiles(); }
    // A mini chat that was never created counts as not shown.
    static bool MiniChatShown() {
        auto mini = MainSceneMiniChatDialog::Existing();
        return mini && mini->gameObject->active_self();
    }
    // The world boss's award steps: 100, then 200 for every further box.
    std::vector<ConfigTable> Tables() override {
        auto tables = BattleFixture::Tables();
        tables.push_back(ConfigTable{"t_world_boss_award",
                                     {"id", "damage", "award", "icon", "money"},
                                     {{"1", "100", "5,23,10", "box_1", "10"}, {"2", "200", "5,23,20", "box_2", "20"}}});
        return tables;
    }
    // The mode picks the match data and T picks the battle class, so the caller must pass a
    // matching pair. Calling it again replaces field, the units and owner, but trace keeps its
    // entries until the test clears it.
    template <class T>
    std::shared_ptr<Battle> Fight(BattleMode mode, const std::string& battleId = "9001") {
        FinishMatchData data = Match(mode, battleId);
        auto deck = std::make_shared<CardGroupModel>();
        data.dicBattleCards.Set("p1", deck);
        auto battle = Battle::CreateBattle<T>(data);
        EXPECT_TRUE(RunWhile(Battle::LOAD));
        // Read only once loading is over; the field of an earlier battle must not be kept across
        // calls.
        field = BattleFieldController::inst();
        // The units are placed before the battle starts, because the start of the fight starts the
        // AI of the units present. Each side has a hero, since surviving heroes decide the result.
        hero = Unit(10000101, CardFaction::Army1);
        pawn = Unit(10000102, CardFaction::Army1, CardType::Pawn);
        enemy = Unit(30000101, CardFaction::Army2);
        battle->StartBattle();
        EXPECT_TRUE(RunWhile(Battle::FORMATE));
        owner = std::make_shared<int>(0);
        for (int id : {BEventID::FinishBattle, BEventID::TimeOut})
            BGame::EventSystem().AddEventListener(id, [this, id](IParam* p) { OnBus(id, p); }, owner);
        return battle;
    }
    // The counters are read during the dispatch, so the text proves an order: "ai stopped 0:mode
    // finished 0" means the event came before the AIs were stopped and before the mode's finish.
    // An end event with an unexpected parameter type is recorded as "false".
    void OnBus(int id, IParam* p) {
        if (id == BEventID::TimeOut) {
            trace.push_back("TimeOut");
            return;
        }
        auto* end = dynamic_cast<BattleEndEvtParam*>(p);
        trace.push_back(std::string("FinishBattle:") + (end && end->IsVictory ? "true" : "false") +
                        ":ai stopped " + std::to_string(testing_support::Recorded(hero->AI()).stopCount) + ":mode finished " +
                        std::to_string(field->baseBattleFieldCtrl()->finishCount));
    }
    // Frames until the settlement opens (at most `limit`).
    std::shared_ptr<BSettlementData> Settle(int limit = 200) {
        auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
        for (int i = 0; i < limit && view && !view->BattleSettlementDialog->bsData; ++i) Frames(1);
        return view ? view->BattleSettlementDialog->bsData : nullptr;
    }

    std::shared_ptr<BattleFieldController> field;
    ArmyRef hero, pawn, enemy;
    std::shared_ptr<int> owner;
    std::vector<std::string> trace;
};

using ActList = std::vector<std::string>;

// Only heroes count. Each side also gets a pawn in every case, so with a local hero against a lone
// enemy pawn the result is VICTORY although the enemy still has a living unit. Heroes on both
// sides or on neither give TIMEOUT.
TEST_F(BattleCompletionTest, ATimeOutIsDecidedBySurvivingHeroes) {
    struct Case {
        bool localHero, opponentHero;
        BattleResult result;
    } cases[] = {
        {true, true, BattleResult::TIMEOUT},
        {false, false, BattleResult::TIMEOUT},
        {true, false, BattleResult::VICTORY},
        {false, true, BattleResult::LOSE},
    };
    Fight<AdventureBattle>(BattleMode::Adventure);
    for (const Case& c : cases) {
        // All cases share one battle, so the units are rebuilt for each one, and every time-out
        // must replace the result left by the case before.
        ArmyManager::Clear();
        if (c.localHero) Unit(10000101, CardFaction::Army1);
        Unit(10000102, CardFaction::Army1, CardType::Pawn);
        if (c.opponentHero) Unit(30000101, CardFaction::Army2);
        Unit(30000102, CardFaction::Army2, CardType::Pawn);
        field->ExecuteBattleTimeOut();
        EXPECT_EQ(field->BResult(), c.result) << c.localHero << c.opponentHero;
    }
}

TEST_F(BattleCompletionTest, TheHudCountsDownToTheTimeOut) {
    Fight<AdventureBattle>(BattleMode::Adventure);
    ASSERT_NE(field->BUIController(), nullptr);
    EXPECT_FALSE(field->BUIController()->StartBattleBtn->active_self()) << "the HUD's battle start hid the button";
    EXPECT_EQ(testing_support::Recorded(hero->AI()).startCount, 1) << "the HUD's battle start starts every unit's AI";
    // 2700 frames are 60 s, and the text then reads 60, so the countdown began at 120.
    Frames(45 * 60);
    EXPECT_EQ(field->BUIController()->TxtFightTime->text, "60");
    EXPECT_EQ(field->BResult(), BattleResult::NONE);
    // With these 2745 frames the fight has run 121 s, one second past the end of the countdown,
    // which leaves room for rounding.
    Frames(45 * 61);
    EXPECT_EQ(field->BResult(), BattleResult::TIMEOUT) << "both sides kept their heroes";
    auto settlement = Settle();
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(settlement->result, BattleResult::TIMEOUT);
    // The general end event comes first and reports no victory; the time-out event follows it.
    EXPECT_EQ(trace, std::vector<std::string>({"FinishBattle:false:ai stopped 0:mode finished 0", "TimeOut"}));
    // A time-out plays no last act on either side, unlike a win, a loss or a retreat.
    EXPECT_TRUE(Acts(hero).empty());
    EXPECT_TRUE(Acts(enemy).empty());
}

TEST_F(BattleCompletionTest, TheLastActsFollowTheResult) {
    struct Case {
        const char* name;
        // Null for the HUD retreat, which goes through the battle itself and not through a field
        // method.
        void (BattleFieldController::*setter)();
        bool hudRetreat;
        // The acts expected of each side. The two retreats differ here: by command the local units
        // play "Retreat", from the HUD they play "Escape", yet both settle as RETREAT.
        ActList local, opponent;
        bool victory;
        BattleResult settled;
    } cases[] = {
        {"victory", &BattleFieldController::ExcuteVictory, false, {"Win"}, {"Escape"}, true, BattleResult::VICTORY},
        {"lose", &BattleFieldController::ExcuteLose, false, {"Escape"}, {"Win"}, false, BattleResult::LOSE},
        {"command retreat", &BattleFieldController::ExecuteRetreat, false, {"Retreat"}, {"Win"}, false,
         BattleResult::RETREAT},
        {"HUD retreat", nullptr, true, {"Escape"}, {"Win"}, false, BattleResult::RETREAT},
    };
    for (const Case& c : cases) {
        trace.clear();
        auto battle = Fight<AdventureBattle>(BattleMode::Adventure);
        std::vector<BattleResult> ended;
        // Listens on the battle's own table, separately from the bus, to show that the end is
        // raised once and with the settled result.
        battle->GetEvent<EVENT_DEF::ON_BATTLE_END>().AddListener([&](BattleResult r) { ended.push_back(r); });
        if (c.hudRetreat) battle->Retreat();
        else (field.get()->*c.setter)();
        auto settlement = Settle();
        ASSERT_NE(settlement, nullptr) << c.name;
        EXPECT_EQ(settlement->result, c.settled) << c.name;
        EXPECT_EQ(ended, std::vector<BattleResult>{c.settled}) << c.name;
        if (c.hudRetreat) {
            // The field hears only of the escaping hero leaving the living units.
            EXPECT_EQ(field->BResult(), BattleResult::LOSE) << "the settlement keeps the retreat";
        }
        EXPECT_EQ(trace, std::vector<std::string>{std::string("FinishBattle:") + (c.victory ? "true" : "false") +
                                                  ":ai stopped 0:mode finished 0"})
            << c.name;
        // All stopped, then again when escaping takes it off the living units.
        EXPECT_EQ(testing_support::Recorded(hero->AI()).stopCount, c.local == ActList{"Escape"} ? 2 : 1) << c.name;
        // The trace showed 0 at the time of the bus event, so the mode finishes after it, and
        // exactly once.
        EXPECT_EQ(field->baseBattleFieldCtrl()->finishCount, 1) << c.name;
        EXPECT_EQ(Acts(hero), c.local) << c.name;
        EXPECT_EQ(Acts(pawn), c.local) << c.name;
        EXPECT_EQ(Acts(enemy), c.opponent) << c.name;
        // Leaves the finished battle and gives the change two frames before the next case creates
        // another one.
        UIRoot::Forward(HotInterfaceCommand::MainCity);
        Frames(2);
    }
}

TEST_F(BattleCompletionTest, TheCompletionShowWaitsForTheLastKillAndTheDialogue) {
    auto battle = Fight<AdventureBattle>(BattleMode::Adventure);
    auto module = Modules::BattleModule();
    std::vector<std::string> modules;
    // Adds the size of trace to the entry: the 1 in "end:true:1" shows that the bus event had
    // already been recorded.
    module->onBattleEnd = [&](bool victory) {
        modules.push_back(std::string("end:") + (victory ? "true" : "false") + ":" + std::to_string(trace.size()));
    };
    std::vector<float> scales;
    battle->GetEvent<EVENT_DEF::COMMAND_SET_TIME_SCALE>().AddListener([&](float s) { scales.push_back(s); });
    EXPECT_TRUE(MiniChatShown());
    ASSERT_NE(BCameraComp::Inst(), nullptr);
    enemy->model()->Killer = hero;
    // Started before the victory, so that the slow motion is already running when completion
    // begins and the show has something to wait for.
    BCameraComp::Inst()->DoLastKillAnim(enemy);
    // A dialogue whose callback opens a second: the show waits for both.
    AdvDialogData line;
    line.Content = "后会有期";
    std::shared_ptr<AdvInteractionDialogCtrl> second;
    // Reading the first dialogue to its end runs this callback, which opens the second. A wait
    // that checked only the first would go on too early.
    auto first = AdvInteractionDialogCtrl::Show(
        [&] { second = AdvInteractionDialogCtrl::Show(nullptr, std::vector<AdvDialogData>{line}); }, {line});
    ASSERT_TRUE(first);
    field->ExcuteVictory();
    // Completion need not happen in the call that sets the result, so up to 20 frames are allowed
    // for it.
    for (int i = 0; i < 20 && !field->IsBattleCompleted; ++i) Frames(1);
    EXPECT_TRUE(field->IsBattleCompleted);
    EXPECT_FALSE(field->IsFighting());
    EXPECT_EQ(modules, std::vector<std::string>{"end:true:1"}) << "the module hears after the bus";
    EXPECT_EQ(scales, std::vector<float>{0.5f}) << "the last kill slows the battle; the show waits";
    // 170 frames are about 3.8 s, or 1.9 s at half speed, just short of the 2 s. The 20 frames
    // after them bring it to about 2.1 s.
    Frames(170);
    EXPECT_EQ(scales, std::vector<float>{0.5f}) << "2 s of half-speed time are 4 s of frames";
    Frames(20);
    EXPECT_EQ(scales, (std::vector<float>{0.5f, 1, 1})) << "the last kill ends, then the show sets 1";
    EXPECT_FALSE(field->BUIController()->destroyed) << "the dialogue still shows";
    auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->BattleSettlementDialog->bsData, nullptr);
    ASSERT_TRUE(testing_support::ReadDialogue(first));
    ASSERT_TRUE(second) << "opened from the first's callback";
    // Gives the show time to go on by mistake between the two dialogues; the HUD must still stand
    // and the settlement must still be empty.
    Frames(20);
    EXPECT_TRUE(AdvInteractionDialogCtrl::IsShowContent());
    EXPECT_FALSE(field->BUIController()->destroyed) << "the chained dialogue still shows";
    EXPECT_EQ(view->BattleSettlementDialog->bsData, nullptr);
    ASSERT_TRUE(testing_support::ReadDialogue(second));
    auto settlement = Settle();
    ASSERT_NE(settlement, nullptr);
    // The HUD goes and the mini chat is hidden only now that the last kill and both dialogues are
    // over.
    EXPECT_TRUE(field->BUIController()->destroyed);
    EXPECT_FALSE(MiniChatShown());
    EXPECT_EQ(settlement->battleID, "9001");
    EXPECT_EQ(settlement->mode, BattleMode::Adventure);
    EXPECT_EQ(settlement->playerLevel, 7);
    EXPECT_TRUE(settlement->isMainPlayer);
    // A second completion does nothing.
    field->OnBattleCompleted([] { FAIL() << "completion runs once"; });
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(BattleCompletionTest, TheSettlementCarriesTheModesAdditions) {
    struct Case {
        BattleMode mode;
        bool victory;
        // The one key expected in the settlement's parameters. PK and BO5 add theirs only on a
        // victory, the world boss adds its own on a loss too.
        const char* key;  // none: no addition
    } cases[] = {
        {BattleMode::PK, true, "KillInfo"},     {BattleMode::PK, false, nullptr},
        {BattleMode::BO5, true, "WinInfo"},     {BattleMode::BO5, false, nullptr},
        {BattleMode::WorldBoss, false, "AwardInfo"}, {BattleMode::WorldBoss, true, "AwardInfo"},
        {BattleMode::Adventure, true, nullptr},
    };
    for (const Case& c : cases) {
        // The battle class is a template argument, so the mode from the table has to be turned
        // into a type here.
        switch (c.mode) {
            case BattleMode::PK: Fight<PKBattle>(c.mode); break;
            case BattleMode::BO5: Fight<BO5Battle>(c.mode); break;
            case BattleMode::WorldBoss: Fight<WorldBossBattle>(c.mode); break;
            default: Fight<AdventureBattle>(c.mode); break;
        }
        BaseBattleFieldCtrl* modeField = field->baseBattleFieldCtrl();
        if (auto* bo5 = dynamic_cast<BO5BattleFieldCtrl*>(modeField)) bo5->heroKillDic = {{"c1", 1}};
        // BO5 also has a PK field, so a BO5 case fills both kill tables. Its settlement must still
        // carry only WinInfo, without KillInfo. The tables are filled in the lost cases too, so a
        // missing key there comes from the result and not from missing data.
        if (auto* pk = field->PKBattleField()) pk->KillCount = {{"c1", 2}};
        if (auto* boss = dynamic_cast<WorldBossBattleFieldCtrl*>(modeField)) {
            // Four full steps of damage on the boss, as the damage step reports them.
            boss->worldBossUI()->SetBossBid(enemy->model()->Bid);
            // The running total is 100, 300, 500, then 750.5. Boxes are reached at 100, 300, 500
            // and 700, which makes four, and the 50.5 left over earns none. The settlement gives
            // the total as 750, without the fraction.
            for (float damage : {100.f, 200.f, 200.f, 250.5f}) {
                auto hit = std::make_shared<AfterArmyDmgEvtParam>();
                hit->victimBID = enemy->model()->Bid;
                hit->casterBID = hero->model()->Bid;
                hit->damage = damage;
                BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, hit);
            }
        }
        EXPECT_EQ(field->PKBattleField() != nullptr, c.mode == BattleMode::PK || c.mode == BattleMode::BO5);
        if (c.victory) field->ExcuteVictory();
        else field->ExcuteLose();
        auto settlement = Settle();
        ASSERT_NE(settlement, nullptr);
        const eng::Json& params = settlement->dicParams;
        // All three keys are checked in every case, so an addition that belongs to another mode
        // fails as surely as a missing one.
        for (const char* key : {"KillInfo", "WinInfo", "AwardInfo"})
            EXPECT_EQ(params.contains(key), c.key && std::string(c.key) == key)
                << static_cast<int>(c.mode) << " " << c.victory << " " << key;
        if (c.key && std::string(c.key) == "AwardInfo") {
            EXPECT_EQ(params["AwardInfo"]["boxCount"], 4);
            EXPECT_EQ(params["AwardInfo"]["totalDamage"], 750);
            // Lists the two configured steps, not one entry for each of the four boxes.
            EXPECT_EQ(params["AwardInfo"]["damageArr"], eng::Json::array({100, 200}));
        }
        if (c.key && std::string(c.key) == "KillInfo") {
            EXPECT_EQ(params["KillInfo"]["c1"], 2);
        }
        UIRoot::Forward(HotInterfaceCommand::MainCity);
        Frames(2);
    }
}

TEST_F(BattleCompletionTest, TheForcedWinComesOneSecondAfterTheFightBegins) {
    // Set before the battle is created, so that the option is already on when the fight begins.
    testing_support::DevOptions()->forceWin = true;
    Fight<AdventureBattle>(BattleMode::Adventure);
    // 43 frames are about 0.96 s, just under the second; the three after them bring it to about
    // 1.02 s.
    Frames(43);
    EXPECT_EQ(field->BResult(), BattleResult::NONE);
    Frames(3);
    EXPECT_EQ(field->BResult(), BattleResult::VICTORY);
    // The forced result still goes through the normal completion and has to reach the settlement
    // unchanged.
    auto settlement = Settle();
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(settlement->result, BattleResult::VICTORY);
}

}  // namespace

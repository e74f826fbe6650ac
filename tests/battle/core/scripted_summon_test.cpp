// Summoning ambushes of scripted battle events: the roster entry, the order of
// the notices and the unit set-up, and where the summoned corps stands. The
// army factory is reached through its seam.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventComp.h"
#include "battle/core/BEventKinds.h"
#include "battle/core/BFConst.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/core/EventDef.h"
#include "cards/CardGroupModel.h"
#include "cards/MonsterInfo.h"
#include "tests/support/battle/recording_skill_handler.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/battle/recording_corps_controller.h"

namespace {

using namespace battle_testing;

// The downcast is unchecked, so only units built by MakeUnit, which installs a
// RecordingSkillHandler, may be passed here.
testing_support::RecordingSkillHandler& Recorded(const ArmyServiceLocator& unit) {
    return *static_cast<testing_support::RecordingSkillHandler*>(unit.skillHandler());
}

// Builds a unit without the army factory: real movement and controller, but recording AI and skill
// handler, so that the test can count the set-up calls made on it.
template <class Locator, class Controller>
std::shared_ptr<Locator> MakeUnit(int bid, CardFaction faction, CardType type) {
    auto model = type == CardType::Pawn ? std::make_shared<BattlePawnModel>() : std::make_shared<ArmyBaseModel>();
    model->Bid = bid;
    model->Faction = faction;
    model->CardType = type;
    auto unit = std::make_shared<Locator>();
    unit->SetModel(model);
    unit->SetMovement(std::make_shared<ZRPathFindMoveCtrl>());
    unit->set_controller(std::make_shared<Controller>());
    unit->set_AI(std::make_shared<testing_support::RecordingAI>());
    unit->set_skillHandler(std::make_shared<testing_support::RecordingSkillHandler>());
    // The load-finish calls come last, once model, movement, controller, AI and skill handler are
    // all attached to the unit they receive.
    model->OnArmyLoadFinish(unit);
    unit->ArmyServiceLocator::controller()->OnArmyLoadFinish(unit);
    return unit;
}

class ScriptedSummonTest : public BattleFixture {
protected:
    // Merges three sources: the fixture's tables, the hero tables and this test's own rows. The
    // hero tables go in first, so the loop that adds MS and S1 sees the merged list.
    std::vector<ConfigTable> Tables() override {
        auto tables = BattleFixture::Tables();
        // This relies on that table being last in the fixture's list; the events of this test are
        // supplied at the end instead.
        tables.pop_back();  // the fixture's empty event table
        for (auto& hero : hero_db::Config{}.Tables()) {
            bool merged = false;
            for (auto& t : tables)
                if (t.name == hero.name) {
                    for (size_t r = 0; r < hero.rows.size(); ++r) {
                        bool present = false;
                        // The first cell serves as the row's id. On a duplicate the fixture's row
                        // wins and the hero row is skipped.
                        for (const auto& row : t.rows) present = present || row[0] == hero.rows[r][0];
                        if (present) continue;
                        // The new row follows the target table's column order. A column the hero
                        // table lacks stays an empty string, and a hero column the target lacks is
                        // dropped.
                        std::vector<std::string> cells(t.columns.size());
                        for (size_t c = 0; c < t.columns.size(); ++c)
                            for (size_t h = 0; h < hero.columns.size(); ++h)
                                if (hero.columns[h] == t.columns[c]) cells[c] = hero.rows[r][h];
                        t.rows.push_back(cells);
                    }
                    merged = true;
                }
            if (!merged) tables.push_back(hero);
        }
        for (auto& t : tables) {
            if (t.name == "t_adv_battle_monster") {
                auto ms = MonsterRow("MS", "1", "");
                for (auto& [k, v] : ms) {
                    if (k == "pawn_record") v = "1,2";
                    if (k == "name_remark") v = "伏兵";
                }
                // Only the row is taken, without its column names, so its cells must come in the
                // same order as this table's columns.
                t.rows.push_back(ConfigTable::FromCells("x", {ms}).rows[0]);
            }
            if (t.name == "t_adv_battle_info")
                t.rows.push_back(ConfigTable::FromCells("x", {Info("S1", "M1", "1;2;3;4;5")}).rows[0]);
        }
        // All five events below name trigger type 3, so a single battle start sets them all off.
        tables.push_back(ConfigTable{"t_battle_trigger", {"id", "key"}, {{"3", "BattleStartBTrigger"}}});
        // In rows 1 to 3 the third parameter is matched with a corps' GroupPos and the last is the
        // distance: row 1 looks for position 2 and lands 20 away from it. Row 3 asks for position
        // 9, which no corps here has. Rows 4 and 5 name a site instead.
        tables.push_back(ConfigTable{
            "t_battle_event_map",
            {"id", "name", "desc", "trigger_type", "trigger_params", "event_type", "event_params"},
            {{"1", "", "", "3", "", "4", "0;MS;2;2;20"},
             {"2", "", "", "3", "", "4", "0;MS;2;1;20"},
             {"3", "", "", "3", "", "4", "1;MS;9;1;20"},
             {"4", "", "", "3", "", "5", "1;MS;TOP"},
             {"5", "", "", "3", "", "5", "0;MS;RIGHT"}}});
        return tables;
    }
    void SetUp() override {
        BattleFixture::SetUp();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
        FinishMatchData data = Match(BattleMode::Adventure, "S1");
        data.dicBattleCards.Set("p1", std::make_shared<CardGroupModel>());
        battle = Battle::CreateBattle<AdventureBattle>(data);
        RunWhile(Battle::LOAD);
        // The corps that events 1 and 2 are placed against: its GroupPos 2 matches their third
        // parameter, and the expected positions are measured from its centre. It has to be in
        // ArmyManager before the battle start is called.
        reference = std::make_shared<CorpsServiceLocator>();
        reference->model->Faction = CardFaction::Army1;
        reference->model->GroupPos = 2;
        reference->model->Bid = 10000200;
        reference->model->SetCorpsCenter({5, 0, -40});
        ArmyManager::Inst().AddCorp(reference);
        // Replaces the army factory. The lambda captures this fixture, so it must not outlive the
        // test; TearDown clears it.
        SummonBEvent::createCorpEntity = [this](const std::shared_ptr<BattleCorpsData>& data, bool useModelMax,
                                                bool isSummonUnit) {
            trace.push_back(std::string("create ") + (useModelMax ? "max " : "") + (isSummonUnit ? "summon" : ""));
            made.push_back(data);
            auto corps = std::make_shared<CorpsServiceLocator>();
            // Overwritten for each corps, so the summon listener reads the controller of the corps
            // created last.
            summonCtrl = testing_support::RecordingCorpsController::Install(corps);
            corps->model->Faction = data->Faction;
            // No object owns these units: the test does.
            auto hero = MakeUnit<HeroServiceLocator, HeroController>(1, data->Faction, CardType::Hero);
            corps->model->hero = hero;
            unitsMade.push_back(hero);
            for (int i = 0; i < 2; ++i) {
                auto pawn = MakeUnit<PawnServiceLocator, PawnController>(2 + i, data->Faction, CardType::Pawn);
                corps->model->pawns.push_back(pawn);
                unitsMade.push_back(pawn);
            }
            // Stored before returning, because the summon listener finds the current corps through
            // corpsMade.back().
            corpsMade.push_back(corps);
            return corps;
        };
        // Writes down the hero's summonCount at the moment of the notice: 0 means that its summon
        // set-up has not run yet.
        battle->GetEvent<EVENT_DEF::ON_ARMY_LOADED>().AddListener(
            [this](const std::shared_ptr<ArmyServiceLocator>& hero, bool boss) {
                trace.push_back(std::string("loaded ") + (boss ? "boss " : "") +
                                std::to_string(Recorded(*hero).summonCount));
            });
        // The three closing digits are the InitSummonUnit calls on the corps, then the summonCount
        // of the hero and of the second pawn. "111" means each was set up exactly once before the
        // notice; the last pawn is read to show that the set-up goes beyond the first.
        battle->GetEvent<EVENT_DEF::ON_BATTLE_SUMMON>().AddListener(
            [this](const std::shared_ptr<const MonsterInfo>& monster, CardFaction faction) {
                const auto& corps = *corpsMade.back();
                trace.push_back("summon " + monster->id + " " + std::to_string(static_cast<int>(faction)) + " " +
                                std::to_string(summonCtrl->Count("InitSummonUnit")) +
                                std::to_string(Recorded(*corps.model->hero).summonCount) +
                                std::to_string(Recorded(*corps.model->pawns[1]).summonCount));
            });
    }
    void TearDown() override {
        SummonBEvent::createCorpEntity = nullptr;
        BattleFixture::TearDown();
    }

    std::shared_ptr<AdventureBattle> battle;
    std::shared_ptr<CorpsServiceLocator> reference;
    std::vector<std::string> trace;
    // made and corpsMade grow together, one entry per summon, so index i is event row i + 1 in
    // both.
    std::vector<std::shared_ptr<BattleCorpsData>> made;
    std::vector<std::shared_ptr<CorpsServiceLocator>> corpsMade;
    std::vector<std::shared_ptr<ArmyServiceLocator>> unitsMade;
    std::shared_ptr<testing_support::RecordingCorpsController> summonCtrl;
};

TEST_F(ScriptedSummonTest, EachAmbushSummonsItsOwnCorpsInOrderAndPlacesIt) {
    ASSERT_EQ(battle->eventComp->events.size(), 5u);
    battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().Call();
    Frames(2);
    ASSERT_EQ(made.size(), 5u);
    // Five summons have each left a "create" entry by now, so taking the first three stays in
    // range. "create summon" without "max" also fixes the two flags handed to the factory.
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 3),
              (std::vector<std::string>{"create summon", "loaded 0", "summon MS 0 111"}))
        << "loaded before the units are set up, the summon notice after";
    // The roster entries: own card ids, summon positions from 6, the local or enemy owner.
    EXPECT_NE(made[0]->heroModel->pcid, made[1]->heroModel->pcid);
    // Positions run on from one summon to the next, whichever side owns it: 6 for the first, 10
    // for the fifth.
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->PosIndex(), static_cast<int>(6 + i));
        EXPECT_EQ(made[i]->FormIndex(), 8);
        EXPECT_EQ(made[i]->Scheme, AISchemeType::DeadBattle);
    }
    // Rows 1 and 3 differ in their first parameter: 0 gives the corps to the local player p1, 1 to
    // MonsterPlayer.
    EXPECT_EQ(made[0]->PlayerId, "p1");
    EXPECT_EQ(made[2]->PlayerId, "MonsterPlayer");
    EXPECT_EQ(made[0]->heroModel->name(), "伏兵");

    // Placement: +x of the reference centre, the diagonal √2 as far, the sites.
    auto at = [&](size_t i) { return corpsMade[i]->model->hero->position(); };
    // The reference centre is x 5 and the distance 20, so x becomes 25 while z stays at -40.
    EXPECT_EQ(at(0), (eng::Vec3{25, 0, -40}));
    const eng::Vec3 diagonal = at(1) - reference->model->CorpsCenter();
    // 20 along both x and z gives √(400 + 400) ≈ 28.28. Only the length is checked, so the signs
    // of the diagonal are left open.
    EXPECT_NEAR(std::sqrt(diagonal.x * diagonal.x + diagonal.z * diagonal.z), 28.28f, 0.01f);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "在指定军团单位身旁召唤伏兵失败!9"));
    EXPECT_EQ(at(2), BFConst::BF_CENTER_RESPAWN_PNT) << "no reference corps: the centre";
    EXPECT_EQ(at(3), BFConst::TOP_CENTER_RESPAWN_PNT);
    EXPECT_EQ(at(4), BFConst::RED_GATE_RESPAWN_PNT);
    // The corps' own centre has to move with its hero, on the fallback and site placements as well
    // as beside the reference.
    for (const auto& corps : corpsMade) {
        EXPECT_EQ(corps->model->CorpsCenter(), corps->model->hero->position());
    }
}

}  // namespace

// The formation-phase edits of an Adventure battle in its formation step:
// deck changes (the leaving deck saved to the real game server before its
// roster entry goes), cards added into the first free own cell and removed,
// the expedition's swap with its health and cooldown ratios, and the refusals
// that change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleCardManager.h"
#include "battle/units/FormationComp.h"
#include "battle/units/FormationGrid.h"
#include "cards/CardGroupModel.h"
#include "cards/SkillBase.h"
#include "engine/log.h"
#include "net/RpcClient.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/battle/units/army_factory_fixture.h"
#include "tests/support/game_server_peer.h"
#include "tests/support/real_time.h"

namespace battle_testing {
namespace {

using army_factory_testing::ArmyFactoryCards;

// Saves() filters the peer's requests by this name, so it has to equal the name the deck save is
// sent under; with any other value the wait there runs its full five seconds and fails.
const char* const kSaveDeck = "main.logic_card_and_group.on_saveCardgroup";

// SetUp() ends with a connected client but no battle. A test calls Formation() first, because
// battle and grid stay null until then.
class FormationEditTest : public BattleFixture {
protected:
    // The base fixture's t_config is skipped while its other tables are appended, so a t_config
    // among the card tables is not joined by a second one of the same name.
    std::vector<ConfigTable> Tables() override {
        std::vector<ConfigTable> tables = ArmyFactoryCards::CardTables();
        for (auto& t : BattleFixture::Tables())
            if (t.name != "t_config") tables.push_back(t);
        return tables;
    }

    // The base set-up runs first, since the steps after it build on its state, such as the
    // device_root that the unit assets are written under.
    void SetUp() override {
        BattleFixture::SetUp();
        ArmyFactoryCards::LoadCardModules();
        // Every soldier gets its blood bar.
        ArmyFactoryCards::ShipBattleSceneWithUnits(
            device_root / "unit_assets",
            {{"BuildOut/BattlePrefabs/PawnBloodBar.prefab",
              testing_support::award_templates::TemplateText(testing_support::feedback_templates::PawnBar())}});
        bool connected = false;
        // The success callback writes to a local by reference, which is sound because the wait
        // below keeps this frame alive. The failure callback drops its message, so a refused
        // connection shows up as the wait timing out.
        RpcClient::inst()->CreateTcpClient(peer.host(), peer.port(), "cn", [&] { connected = true; },
                                           [](const std::string&) {});
        // The connection is made over a real socket, so the wait counts real seconds instead of
        // game frames. A failed ASSERT here also keeps the test body from running without a
        // connection.
        ASSERT_TRUE(testing_support::run_real_time_until([&] { return connected; }, 5));
    }

    // Builds a deck from pairs of pcid and formation cell, with two soldiers for each hero. The
    // number also makes the name: num 1 gives "deck1", which the save test looks for in the sent
    // data.
    static std::shared_ptr<CardGroupModel> Deck(std::vector<std::pair<std::string, int>> heroes, int num = 1) {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = num;
        deck->Name = "deck" + std::to_string(num);
        for (const auto& [pcid, cell] : heroes) {
            deck->FormAddHero(ArmyFactoryCards::HeroCard(pcid, 1001), cell);
            deck->SetPawnNum(pcid, 2);
        }
        return deck;
    }

    // The battle in its formation step, p1 with h1 on cell 3 and h2 on cell 8.
    void Formation() {
        FinishMatchData data = Match(BattleMode::Adventure, "9001", "0");
        data.mainPid = "p1";
        data.dicBattleCards.Set("p1", Deck({{"h1", 3}, {"h2", 8}}));
        data.dicBattleCards.Set("p2", Deck({{"e1", 3}}));
        data.lstPlayerDatas = {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                               std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, true)};
        // The loop below stops at the FORMATE step or at frame 200, so a battle that never gets
        // there fails the ASSERT instead of hanging the run.
        battle = Battle::CreateBattle<AdventureBattle>(data);
        while (battle->machine->index() != Battle::FORMATE && frame() < 200) Frames(1);
        ASSERT_EQ(battle->machine->index(), Battle::FORMATE);
        grid = BattleFieldController::inst()->FormationComp();
        ASSERT_NE(grid, nullptr);
    }
    // The deck saves the peer got (waited for in real time).
    std::vector<eng::Json> Saves(size_t atLeast) {
        // atLeast is a lower bound and whatever has arrived is returned, surplus saves included. A
        // caller that wants exactly one has to compare the size itself.
        EXPECT_TRUE(testing_support::run_real_time_until([&] { return peer.requests_for(kSaveDeck).size() >= atLeast; }, 5));
        return peer.requests_for(kSaveDeck);
    }
    // Gives null for a hero that is not among the living local ones, which is how the tests check
    // that a hero has left the field or was never built.
    static ArmyRef Hero(const std::string& pcid) {
        const ArmyRef* hero = ArmyManager::Inst().localAliveHeros().Find(pcid);
        return hero ? *hero : nullptr;
    }
    // The bus events of the formation edits, in order.
    std::shared_ptr<std::vector<int>> FormEvents() {
        // The result is a flat list: an event adds its id, and one that carries a
        // FormRemoveCardEvtParam adds the corps bid right after it. Removing one card therefore
        // gives two entries, while a group event gives one.
        auto seen = std::make_shared<std::vector<int>>();
        for (int id : {BEventID::FormAddCard, BEventID::FormRemoveCard, BEventID::FormRemoveGroup, BEventID::FormAddGroup})
            BGame::EventSystem().AddEventListener(id, eng::Delegate<void(IParam*)>([seen, id](IParam* p) {
                                                      seen->push_back(id);
                                                      // A dynamic_cast of a null pointer gives null, so
                                                      // events sent without a parameter pass through here
                                                      // and leave just their id.
                                                      if (auto* r = dynamic_cast<FormRemoveCardEvtParam*>(p))
                                                          seen->push_back(r->corpBID);
                                                  }),
                                                  seen);
        return seen;
    }
    // The bars of a soldier under the field's bar panel.
    static int BloodBars(const PawnServiceLocator& pawn) {
        // Returns -1 when there is no field or panel, so a missing panel cannot be mistaken for a
        // soldier without a bar.
        auto field = BattleFieldController::inst();
        if (!field || !field->PawnHPBarPanel) return -1;
        const std::string name = "PawnBloodBar_" + std::to_string(pawn.model()->Bid);
        int bars = 0;
        eng::Transform& panel = field->PawnHPBarPanel->transform();
        // The comparison adds 1 for each child with the soldier's name, so a bar created twice
        // gives 2 and fails a check for 1.
        for (int i = 0; i < panel.child_count(); ++i) bars += panel.child(i).owner().name() == name;
        return bars;
    }

    // Declared before battle and therefore destroyed after it, so the peer is still there while
    // the fixture lets go of the battle.
    testing_support::GameServerPeer peer;
    std::shared_ptr<Battle> battle;
    // Borrowed from the battle field and not owned; Formation() fills it in.
    FormationComp* grid = nullptr;
};

TEST_F(FormationEditTest, ADeckChangeSavesTheLeavingDeckFirstThenBuildsTheNewOneOnItsCells) {
    Formation();
    // This reference keeps the deck alive after its roster entry is gone, so its heroes can still
    // be counted below.
    auto leaving = BattleCardManager::Inst().GetCardgroup("p1");
    ASSERT_NE(leaving, nullptr);
    // Taken before the removal, because Hero("h1") gives null afterwards and the bid is still
    // needed to look the corps up.
    const CorpsRef h1 = Hero("h1")->corps;
    // The new deck has number 2 and other heroes on other cells, so the data sent later shows
    // clearly which of the two decks was saved.
    auto chosen = Deck({{"h3", 5}, {"h4", 12}}, 2);
    ArmyManager::Inst().FormRemoveGroup(leaving, "p1");
    EXPECT_EQ(BattleCardManager::Inst().GetCardgroup("p1"), nullptr) << "the roster entry went after the save";
    EXPECT_EQ(Hero("h1"), nullptr);
    EXPECT_EQ(ArmyManager::Inst().GetCorp(h1->model->Bid), nullptr);
    EXPECT_EQ(grid->LeftGrids().at(3)->Corps, nullptr);
    EXPECT_EQ(leaving->Heros.size(), 2u) << "the deck keeps its heroes";
    ArmyManager::Inst().FormCreateGroup(chosen, "p1");

    // The wait is for at least one save and the check is for exactly one: the leaving deck was
    // sent, and entering the new deck had added no second request by then.
    const auto saves = Saves(1);
    ASSERT_EQ(saves.size(), 1u);
    // Number 1 and cells 3 and 8 belong to the deck that left. An empty corps_data here would mean
    // the deck had been stripped before it was sent.
    const eng::Json sent = saves[0]["data"];
    EXPECT_EQ(sent["player_id"], "p1");
    EXPECT_EQ(sent["cardgroup_num"], 1);
    EXPECT_EQ(sent["cardgroup_name"], "deck1");
    // These keys are checked for presence alone, so their values may change without failing the
    // test.
    for (const char* key : {"is_current", "fighting", "groupType", "groupFighting"}) EXPECT_TRUE(sent.contains(key)) << key;
    ASSERT_EQ(sent["corps_data"].size(), 2u);
    EXPECT_EQ(sent["corps_data"]["h1"]["formation"], 3);
    EXPECT_EQ(sent["corps_data"]["h2"]["formation"], 8);
    for (const char* key : {"pcid", "pos", "scheme", "pawn_num"}) EXPECT_TRUE(sent["corps_data"]["h1"].contains(key)) << key;

    // Compares pointers: the roster holds the very deck object that was passed in, not a copy of
    // it.
    EXPECT_EQ(BattleCardManager::Inst().GetCardgroup("p1"), chosen);
    EXPECT_TRUE(chosen->IsCurrent);
    for (const auto& [pcid, cell] : std::vector<std::pair<std::string, int>>{{"h3", 5}, {"h4", 12}}) {
        SCOPED_TRACE(pcid);
        ArmyRef hero = Hero(pcid);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(grid->LeftGrids().at(cell)->Corps, hero->corps);
        EXPECT_TRUE(hero->corps->controller->ListensForSchemes());
    }
}

TEST_F(FormationEditTest, AnAddedCardTakesTheFirstFreeOwnCellAndARemovedOneLeavesNothingRegistered) {
    Formation();
    auto events = FormEvents();
    auto deck = BattleCardManager::Inst().GetCardgroup("p1");
    auto card = ArmyFactoryCards::HeroCard("h5", 1001);
    // The soldier count is put into the deck beforehand, since the create call receives just the
    // card, the player and an empty cell choice.
    deck->SetPawnNum("h5", 2);
    // With nullopt the grid picks the cell. Cells 3 and 8 are taken by h1 and h2, so h5 gets cell
    // 1 and the later h6 gets cell 2.
    ArmyManager::Inst().FormCreateCard(card, "p1", std::nullopt);
    ArmyRef hero = Hero("h5");
    ASSERT_NE(hero, nullptr);
    const CorpsRef corps = hero->corps;
    EXPECT_EQ(grid->LeftGrids().at(1)->Corps, corps) << "cell 1 was the first free one";
    EXPECT_EQ(deck->DicFormation.Get("h5"), 1);
    EXPECT_EQ(deck->DicAIScheme.Get("h5"), 1);
    // DicPos is keyed by position with the pcid as its value, so the position has to be found by a
    // reverse look-up. The ASSERT makes sure there is an entry to find.
    ASSERT_TRUE(deck->DicPos.ContainsValue("h5"));
    EXPECT_EQ(deck->DicPos.GetKeyByValue("h5"), 3) << "positions 1 and 2 were taken";
    EXPECT_EQ(corps->model->CorpsCenter(), hero->movement()->position) << "the hero stands on the corps' centre";
    // The centre is the cell plus the corps' own hero-to-phalanx vector: the
    // same for a like corps on the next free cell.
    auto twin = ArmyFactoryCards::HeroCard("h6", 1001);
    deck->SetPawnNum("h6", 2);
    ArmyManager::Inst().FormCreateCard(twin, "p1", std::nullopt);
    ASSERT_NE(Hero("h6"), nullptr);
    ASSERT_EQ(grid->LeftGrids().at(2)->Corps, Hero("h6")->corps);
    // A cell's local x and y correspond to x and z on the ground. Subtracting them from the corps'
    // centre leaves the hero-to-phalanx vector alone.
    auto offset = [&](int index, const CorpsRef& c) {
        const eng::Vec3 at = grid->LeftGrids().at(index)->transform->local_position();
        return c->model->CorpsCenter() - eng::Vec3{at.x, 0, at.y};
    };
    const eng::Vec3 first = offset(1, corps), second = offset(2, Hero("h6")->corps);
    EXPECT_NEAR(first.x, second.x, 1e-3f);
    EXPECT_NEAR(first.z, second.z, 1e-3f);
    // Without this check the two offsets could agree merely because both cells lie in the same
    // place.
    EXPECT_NE(grid->LeftGrids().at(1)->transform->local_position(), grid->LeftGrids().at(2)->transform->local_position());
    ASSERT_FALSE(corps->model->pawns.empty());
    for (const auto& pawn : corps->model->pawns) EXPECT_EQ(BloodBars(*pawn), 1);
    EXPECT_TRUE(events->empty()) << "the card dialog dispatches 403 itself";

    // Gathered while the corps still has its hero and pawns. Entry 0 is the corps, looked up with
    // GetCorp below; the entries from 1 on are units, looked up in AllArmies.
    std::vector<int> bids{corps->model->Bid, hero->model()->Bid};
    for (const auto& pawn : corps->model->pawns) bids.push_back(pawn->model()->Bid);
    ArmyManager::Inst().FormRemoveCard(card, "p1");
    EXPECT_EQ(*events, (std::vector<int>{BEventID::FormRemoveCard, corps->model->Bid}));
    EXPECT_EQ(ArmyManager::Inst().GetCorp(bids[0]), nullptr);
    for (size_t i = 1; i < bids.size(); ++i) EXPECT_FALSE(ArmyManager::Inst().AllArmies().ContainsKey(bids[i]));
    EXPECT_EQ(grid->LeftGrids().at(1)->Corps, nullptr);
    EXPECT_FALSE(deck->IsContainsHero("h5"));
    EXPECT_EQ(BattleCardManager::Inst().QueryOneCardHero("h5"), nullptr);
}

TEST_F(FormationEditTest, TheExpeditionSwapSkipsTheFallenAndAppliesTheRatios) {
    Formation();
    auto events = FormEvents();
    auto expedition = BattleCardManager::Inst().GetCardgroup("p1");
    // The three heroes cover three cases: h6 has almost no health left, h7 has ratios to apply,
    // and h8 has no entry at all.
    auto preset = Deck({{"h6", 2}, {"h7", 4}, {"h8", 6}}, 3);
    // The hpRatio of h6 is tiny but not zero, and h6 still has to count as fallen, so a test for
    // exactly zero would not be enough.
    const eng::Json ratios = {{"h6", {{"hpRatio", 0.00005f}, {"cdRatio", 1.0f}}},
                              {"h7", {{"hpRatio", 0.5f}, {"cdRatio", 0.25f}}}};
    log->clear();
    ArmyManager::Inst().FormSwapGroup_Expedition(preset, expedition, "p1", ratios);
    // The swap is reported as one group leaving and one group entering, with no card event for the
    // individual heroes.
    EXPECT_EQ(*events, (std::vector<int>{BEventID::FormRemoveGroup, BEventID::FormAddGroup}));
    EXPECT_EQ(Hero("h1"), nullptr);
    EXPECT_EQ(Hero("h6"), nullptr) << "fallen in an earlier battle";
    ArmyRef h7 = Hero("h7");
    ASSERT_NE(h7, nullptr);
    ArmyBaseModel& m = *h7->model();
    EXPECT_FLOAT_EQ(m.GetDynamic(AttributeType::Hp), 0.5f * m.GetDynamic(AttributeType::MaxHp));
    ASSERT_FALSE(m.Skills.empty());
    // With a CD of 0 the next check would compare 0 with 0 and pass even if the ratio were never
    // applied.
    ASSERT_GT(m.Skills[0]->skBase->CD, 0);
    EXPECT_FLOAT_EQ(m.Skills[0]->CooldownTimer, 0.25f * m.Skills[0]->skBase->CD);
    EXPECT_EQ(grid->LeftGrids().at(4)->Corps, h7->corps);
    // No entry for h8: built whole, with a warning.
    ArmyRef h8 = Hero("h8");
    ASSERT_NE(h8, nullptr);
    EXPECT_FLOAT_EQ(h8->model()->GetDynamic(AttributeType::Hp), h8->model()->GetDynamic(AttributeType::MaxHp));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no expedition ratios for hero h8"));
    // The expedition's own deck object takes over the preset's heroes: h1 and h2 are gone from it,
    // and the fallen h6 is not entered.
    EXPECT_EQ(expedition->Pcids, (std::vector<std::string>{"h7", "h8"}));
    EXPECT_EQ(expedition->DicFormation.Get("h7"), 4);
}

TEST_F(FormationEditTest, NoFreeCellOrAHeroNotOnTheFieldChangesNothing) {
    Formation();
    auto deck = BattleCardManager::Inst().GetCardgroup("p1");
    int n = 0;
    // Two of the fifteen cells are taken at the start, so thirteen passes fill the side. The limit
    // of 20 ends the loop should the grid keep offering a cell.
    while (FormationGrid* free = grid->FindOneEmptyForm(CardFaction::Army1)) {
        // The cell is written directly, with no corps created and no placement call, so the corps
        // count below is not affected by the filling.
        free->Corps = Hero("h1")->corps;
        ASSERT_LT(++n, 20);
    }
    const size_t corps = ArmyManager::Inst().AllCorps().Count();
    log->clear();
    ArmyManager::Inst().FormCreateCard(ArmyFactoryCards::HeroCard("h9", 1001), "p1", std::nullopt);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no free cell"));
    EXPECT_EQ(ArmyManager::Inst().AllCorps().Count(), corps);
    EXPECT_FALSE(deck->IsContainsHero("h9"));

    // The listeners are attached after the refused card, so this list covers the removal alone.
    auto events = FormEvents();
    log->clear();
    ArmyManager::Inst().FormRemoveCard(ArmyFactoryCards::HeroCard("h9", 1001), "p1");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "no corps on the field for hero h9"));
    // The removal is refused before its event goes out, so listeners do not hear of a card that
    // was not on the field.
    EXPECT_TRUE(events->empty());
    EXPECT_EQ(ArmyManager::Inst().AllCorps().Count(), corps);
}

}  // namespace
}  // namespace battle_testing

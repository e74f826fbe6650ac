// The battle roster: decks by player, hero cards by pcid (mirror copies under
// pcid + "+"), one corps record per hero with its place and reach, the
// expedition's dead heroes, summon positions, and the formation cell written
// back into the local deck.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/units/ArmyManager.h"
#include "cards/CardArmyAttribute.h"
#include "cards/CardGroupModel.h"
#include "engine/error.h"
#include "engine/layers.h"
#include "player/Player.h"
#include "presentation/audio/Tamblo.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;
using hero_db::WithCells;

// Builds a battle roster from small decks and reads it back through the static managers. Those
// managers outlive a test, so SetUp and TearDown both clear them: a corps record, a bus listener
// or a used summon position left by one test would otherwise show up in the next. Deck() and
// Players() prepare the input, and RecordPcids() turns the resulting corps records into a list
// that is easy to compare.
class CardRosterTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        // Soldiers of collider radius 1 and scale 1.
        hero_db::Config config;
        // The deck's fighting capacity reads these.
        config.common = WithCells(config.common, {{"baseFightingCapacity", "10"}, {"ArmsBasicsCombat", "100"},
                                                  {"ArmsAddCombat", "10"}, {"ArmsAdd0", "1.5"}});
        config.pawns = {WithCells(card_rows::Pawn("1"), {{"corps_skill_unlock_config", "0"}, {"scale", "1"}})};
        auto tables = config.Tables();
        // The soldier table is swapped in the list before the database is opened from it; the
        // other tables keep the rows the configuration gave them.
        for (auto& t : tables)
            if (t.name == "t_model_soldier_mem_map")
                t = testing_support::ConfigTable::FromCells(
                    t.name, {WithCells(card_rows::Soldier("4"), {{"collider_radius", "1"}})});
        testing_support::OpenConfigDb(device_root / "config.sqlite", tables);
        testing_support::LoadCommonModule();
        testing_support::LoadModule<ResourceModule>();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<BuffModule>();
        // The same id as the first player in Players() and the pid of our decks, so the deck under
        // "p1" is the local player's when a formation change is written back.
        PlayerModel me;
        me.PlayerID = "p1";
        Player::InitLocalPlayer(me);
        BattleCardManager::Clear();
        ArmyManager::Clear();
    }
    void TearDown() override {
        // Clearing also takes the roster's formation listener off the bus, so it goes before the
        // base fixture tears down.
        BattleCardManager::Clear();
        ArmyManager::Clear();
        BPlayerManager::Inst()->Clear();
        BattleClockFixture::TearDown();
    }
    static std::shared_ptr<CardHeroModel> Hero(const std::string& pcid) {
        return std::make_shared<CardHeroModel>(hero_db::Shared(hero_db::Record(pcid)), std::nullopt);
    }
    // A deck of these heroes, at formation cells 1, 2, 3 ..., each leading `pawns`.
    static std::shared_ptr<CardGroupModel> Deck(int num, const std::vector<std::string>& pcids, int pawns = 4) {
        // Cells count up from 1 in the order of the list: {"A", "B"} puts A on cell 1 and B on
        // cell 2. Each hero is added before its soldier count is set, since the count is stored by
        // pcid.
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = num;
        int cell = 1;
        for (const auto& pcid : pcids) {
            deck->FormAddHero(Hero(pcid), cell++);
            deck->SetPawnNum(pcid, pawns);
        }
        return deck;
    }
    // "p1" fights on team One and the other player on team Two. Passing "p1+" makes the opponent a
    // mirror copy of the local player, while "p2" gives an ordinary opponent.
    static void Players(const std::string& enemy) {
        BPlayerManager::Inst()->Startup(
            "p1", {std::make_shared<BattlePlayer>("p1", "me", 5, "face", BattleTeam::One, false),
                   std::make_shared<BattlePlayer>(enemy, "them", 5, "face", BattleTeam::Two, true)});
    }
    static BattleCardManager& R() { return BattleCardManager::Inst(); }
    // Reads the pcid of the hero model, which has no "+" even for a mirror copy, and keeps the
    // order of the records. A copy's hero A therefore appears as a second "A".
    static std::vector<std::string> RecordPcids() {
        std::vector<std::string> out;
        for (const auto& c : R().BattleCorpsDatas()) out.push_back(c->heroModel->pcid);
        return out;
    }
};

// Hero A is in both decks. A lookup by key tells the two apart as "A" and "A+", whereas a
// predicate sees the model's own pcid, which is "A" on both sides, and so finds two heroes.
TEST_F(CardRosterTest, AMirrorCopysHeroesAreKeyedByPcidPlusAndSitOnTheOtherSide) {
    Players("p1+");
    BattleCardManager::Groups groups;
    groups.Add("p1", Deck(3, {"A", "B"}));
    groups.Add("p1+", Deck(4, {"A"}));
    R().Startup(BattleMode::Test, groups, eng::Json::object());

    EXPECT_EQ(R().GetCardgroup("p1+"), *groups.Find("p1+"));
    // An unknown player gives null, not an exception.
    EXPECT_EQ(R().GetCardgroup("nobody"), nullptr);
    ASSERT_NE(R().QueryOneCardHero("A"), nullptr);
    ASSERT_NE(R().QueryOneCardHero("A+"), nullptr);
    // Compares pointers: the two decks keep separate models although the pcid is equal.
    EXPECT_NE(R().QueryOneCardHero("A"), R().QueryOneCardHero("A+"));
    EXPECT_EQ(R().QueryOneCardHero("B+"), nullptr);
    EXPECT_EQ(R().QueryCardHero([](const CardHeroModel& h) { return h.pcid == "A"; }).size(), 2u);
    EXPECT_EQ(R().QueryOneCardHero([](const CardHeroModel& h) { return h.pcid == "B"; })->pcid, "B");

    // One record per hero, the decks in the order they were added and each deck by position: A and
    // B of "p1", then A of the copy.
    ASSERT_EQ(RecordPcids(), (std::vector<std::string>{"A", "B", "A"}));
    const auto& recs = R().BattleCorpsDatas();
    // The expected group is the deck's Num (3 and 4). Position and cell are counted within each
    // deck, so the copy's A starts again at 1.
    struct Row {
        CardFaction faction;
        const char* tag;
        int group, pos, cell;
    } rows[] = {{CardFaction::Army1, "BlueCamp", 3, 1, 1},
                {CardFaction::Army1, "BlueCamp", 3, 2, 2},
                {CardFaction::Army2, "RedCamp", 4, 1, 1}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recs[i]->Faction, rows[i].faction);
        EXPECT_EQ(recs[i]->Tag(), rows[i].tag);
        EXPECT_EQ(recs[i]->GroupIndex(), rows[i].group);
        EXPECT_EQ(recs[i]->PosIndex(), rows[i].pos);
        EXPECT_EQ(recs[i]->FormIndex(), rows[i].cell);
        EXPECT_EQ(recs[i]->PawnCount(), 4);
        EXPECT_EQ(recs[i]->Scheme, static_cast<AISchemeType>(1));
        ASSERT_TRUE(recs[i]->heroAttri && recs[i]->pawnAttri);
        // The record points at the hero card's own soldier model, not at an equal copy.
        EXPECT_EQ(recs[i]->pawnModel, recs[i]->heroModel->cardPawn);
        EXPECT_EQ(recs[i]->mountAttri, nullptr);
    }
}

// The same hit point ratios are given to both modes, and they remove a hero in Expedition only. B
// at 0.5 stays, C has no entry and stays, and Z is in no deck, so its entry has no effect.
TEST_F(CardRosterTest, AnExpeditionHeroAtRatioZeroIsGoneEverywhere) {
    Players("p2");
    for (BattleMode mode : {BattleMode::Expedition, BattleMode::Adventure}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Built anew for each mode because Startup edits the decks it is given: in Expedition hero
        // A disappears from the caller's deck too, as the first check below shows.
        BattleCardManager::Groups groups;
        groups.Add("p1", Deck(1, {"A", "B", "C"}));
        R().Startup(mode, groups, {{"cardHpDic", {{"A", 0}, {"B", 0.5}, {"Z", 0}}}});
        const bool expedition = mode == BattleMode::Expedition;
        EXPECT_EQ(groups.Find("p1")->get()->IsContainsHero("A"), !expedition);
        EXPECT_EQ(R().QueryOneCardHero("A") != nullptr, !expedition);
        EXPECT_EQ(RecordPcids(), expedition ? (std::vector<std::string>{"B", "C"})
                                            : (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_TRUE(groups.Find("p1")->get()->IsContainsHero("B"));
        BattleCardManager::Clear();
    }
}

// The "+" in the ratio's key picks the side. With "A+" at 0 the copy's only hero goes and A, B
// remain; with "A" at 0 our deck keeps B and the copy's A follows it, which gives B, A.
TEST_F(CardRosterTest, AnExpeditionCopyOfThePlayerFallsOnItsOwnSideOnly) {
    struct Case {
        const char* name;
        eng::Json hp;
        // The pcids of the remaining records, in record order.
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"the copy's card fallen", {{"A", 0.5}, {"A+", 0}}, {"A", "B"}},
        {"the own card fallen", {{"A", 0}, {"A+", 1}}, {"B", "A"}},
    };
    Players("p1+");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleCardManager::Groups groups;
        groups.Add("p1", Deck(3, {"A", "B"}));
        groups.Add("p1+", Deck(4, {"A"}));
        R().Startup(BattleMode::Expedition, groups, {{"cardHpDic", c.hp}});
        EXPECT_EQ(RecordPcids(), c.left);
        BattleCardManager::Clear();
    }
}

// The move radius grows with the soldiers up to 30, and a corps without soldiers gets 30 as well,
// not 0. The three attack radii add that radius to an attack range.
TEST_F(CardRosterTest, ReachFromTheSoldiersAndTheCapAtThirty) {
    Players("p2");
    struct Case {
        int pawns;
        float radius;
    } cases[] = {{4, 3.384f}, {400, 30}, {0, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pawns);
        BattleCardManager::Groups groups;
        groups.Add("p1", Deck(1, {"A"}, c.pawns));
        R().Startup(BattleMode::Test, groups, eng::Json::object());
        const auto& r = *R().BattleCorpsDatas().at(0);
        // The ranges are read from the record itself, so the checks below test how they are
        // combined and do not depend on the configured values.
        const float hero = r.heroAttri->AttackRange, pawn = r.pawnAttri->AttackRange;
        EXPECT_NEAR(r.MoveAreaRadius, c.radius, 1e-4);
        EXPECT_FLOAT_EQ(r.AttackAreaRadiusForHero, hero + c.radius);
        // With soldiers the longer of the two ranges counts; at 0 soldiers the hero's range stands
        // alone and the soldiers' own radius is 0, without the 30 added.
        EXPECT_FLOAT_EQ(r.AttackAreaRadiusForCorps, (c.pawns ? std::max(hero, pawn) : hero) + c.radius);
        EXPECT_FLOAT_EQ(r.AttackAreaRadiusForPawn, c.pawns ? pawn + c.radius : 0);
        // The corps moves at the pace of its slower part. This also holds in the row with 0
        // soldiers, whose attributes still exist.
        EXPECT_FLOAT_EQ(r.MoveSpeed, std::min(r.heroAttri->MoveSpeedWithMount, r.pawnAttri->MoveSpeedWithMount));
        BattleCardManager::Clear();
    }
}

// A record built without a deck takes its position from a running counter that starts at 6 and is
// not given back when the record is destroyed: the three temporaries here get 6, 7 and 8.
TEST_F(CardRosterTest, SummonedCorpsTakePositionsFromSixAndAgainAfterClear) {
    Players("p2");
    std::vector<int> positions;
    for (int i = 0; i < 3; ++i) positions.push_back(BattleCorpsData(CardFaction::Army2, "p2", Hero("S")).PosIndex());
    EXPECT_EQ(positions, (std::vector<int>{6, 7, 8}));
    BattleCorpsData summoned(CardFaction::Teammate, "p1", Hero("S"));
    // Without a deck there is no cell or group to look up, so the record answers with
    // fixed-looking values of its own: cell 8 and group 1.
    EXPECT_EQ(summoned.groupModel, nullptr);
    EXPECT_EQ(summoned.FormIndex(), 8);
    EXPECT_EQ(summoned.GroupIndex(), 1);
    EXPECT_EQ(summoned.Scheme, AISchemeType::DeadBattle);
    EXPECT_EQ(summoned.AI(), ArmyAIType::Irregularly);
    EXPECT_EQ(summoned.Tag(), "RedCamp");
    // The soldier count comes from the hero's own calculation, as no deck holds a number for it.
    EXPECT_EQ(summoned.PawnCount(), summoned.heroModel->CalculatePawnCount(nullptr));
    // Clear starts the counter over, so the next summoned corps is at 6 again.
    BattleCardManager::Clear();
    EXPECT_EQ(BattleCorpsData(CardFaction::Army2, "p2", Hero("S")).PosIndex(), 6);
}

TEST_F(CardRosterTest, FormationEditsRefuseRepeatsAndRemoveEveryRecordOfAHero) {
    Players("p2");
    BattleCardManager::Groups groups;
    auto deck = Deck(1, {"A", "B"});
    groups.Add("p1", deck);
    R().Startup(BattleMode::Test, groups, eng::Json::object());
    // A player can have one deck at a time; adding a second under the same pid throws, even if it
    // is the same deck.
    EXPECT_THROW(R().FormAddGroup("p1", deck), eng::ArgumentError);
    R().FormAddGroup("p2", Deck(2, {"C"}));
    EXPECT_NE(R().GetCardgroup("p2"), nullptr);
    R().FormRemoveGroup("p2");
    EXPECT_EQ(R().GetCardgroup("p2"), nullptr);

    // A second record for hero A, who is already listed. It is refused at first and the list stays
    // as it was; once A has been removed, the same object is accepted and goes to the end, giving
    // B, A.
    auto extra = std::make_shared<BattleCorpsData>("p1", CardFaction::Army1, deck, deck->Heros[0]);
    EXPECT_THROW(R().FormAddCard(extra), eng::ArgumentError);
    EXPECT_EQ(RecordPcids(), (std::vector<std::string>{"A", "B"}));
    R().FormRemoveCard("A");
    EXPECT_EQ(R().QueryOneCardHero("A"), nullptr);
    EXPECT_EQ(RecordPcids(), (std::vector<std::string>{"B"}));
    R().FormAddCard(extra);
    EXPECT_EQ(RecordPcids(), (std::vector<std::string>{"B", "A"}));
}

// The event carries only a corps' bid. The cell reaches the deck by way of the ArmyManager: the
// bid leads to the corps, the corps to its hero's pcid and its FormIndex, and these to the deck's
// formation.
TEST_F(CardRosterTest, ACorpsFormationChangeOnTheFieldIsWrittenIntoTheLocalDeck) {
    Players("p2");
    BattleCardManager::Groups groups;
    auto deck = Deck(1, {"A", "B"});
    groups.Add("p1", deck);
    auto& bus = BGame::EventSystem();
    // The bus may already have listeners, so the test compares with the count before Startup
    // instead of expecting 1.
    const size_t before = bus.ListenerCount(BEventID::ChangeCorpFormation);
    R().Startup(BattleMode::Test, groups, eng::Json::object());
    EXPECT_EQ(bus.ListenerCount(BEventID::ChangeCorpFormation), before + 1);

    // The smallest corps that the handler can use: a hero model with a pcid, a bid and a cell. It
    // names B, whose cell in the deck is 2 until the event moves it to 7.
    auto hero = std::make_shared<HeroServiceLocator>();
    auto heroModel = std::make_shared<ArmyBaseModel>();
    heroModel->Pcid = "B";
    hero->SetModel(heroModel);
    auto corps = std::make_shared<CorpsServiceLocator>();
    corps->model->Bid = 10000200;
    corps->model->SetHero(hero);
    corps->model->FormIndex = 7;
    ArmyManager::Inst().AddCorp(corps);

    bus.DispatchEvent(BEventID::ChangeCorpFormation, std::make_shared<IntParam>(10000200));
    EXPECT_EQ(deck->DicFormation.Get("B"), 7);
    EXPECT_EQ(deck->DicFormation.Get("A"), 1);
    // An unknown corps changes nothing.
    bus.DispatchEvent(BEventID::ChangeCorpFormation, std::make_shared<IntParam>(5));
    EXPECT_EQ(deck->DicFormation.Get("B"), 7);

    BattleCardManager::Clear();
    EXPECT_EQ(bus.ListenerCount(BEventID::ChangeCorpFormation), before);
    // The deck is still held here, so a listener left behind would write 3 into it; the 7 that
    // remains shows that Clear ended the link.
    corps->model->FormIndex = 3;
    bus.DispatchEvent(BEventID::ChangeCorpFormation, std::make_shared<IntParam>(10000200));
    EXPECT_EQ(deck->DicFormation.Get("B"), 7);
}

}  // namespace

namespace {

// A corps' ids are its bid + 1 (the hero) and bid + n + 1 (pawn n): a corps
// whose ids would leave its block of 100, or that has no bid, is refused.
TEST_F(CardRosterTest, ACorpsIsRefusedWhenItsIdsWouldLeaveItsBlock) {
    // The corps at position 1 has bid 10000100, so its block ends at 10000199. With 98 soldiers
    // the last id is 10000100 + 98 + 1 = 10000199 and fits; with 99 it would be 10000200, the next
    // block. With 0 soldiers only the hero's id is used. "nobody" is not among the players, so no
    // bid can be formed.
    Players("p2");
    auto deck = Deck(1, {"A"});
    struct Case {
        std::string pid;
        int pawns;
        bool ok;
    } cases[] = {{"p1", 98, true}, {"p1", 99, false}, {"nobody", 4, false}, {"p1", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pid + " " + std::to_string(c.pawns));
        BattleCorpsData data(c.pid, CardFaction::Army1, deck, deck->Heros[0]);
        data.set_PawnCount(c.pawns);
        CorpsModel corps;
        // A recognizable bid that Initialize must leave alone when it refuses.
        corps.Bid = 77;
        // The log gathers messages over all cases, so each case compares with the count before its
        // own call.
        const int errors = log->count(eng::LogLevel::Error, "corps refused");
        EXPECT_EQ(corps.Initialize(data), c.ok);
        EXPECT_EQ(log->count(eng::LogLevel::Error, "corps refused"), errors + (c.ok ? 0 : 1));
        if (c.ok) {
            EXPECT_EQ(corps.Bid, 10000100);
            EXPECT_EQ(corps.Pid, "p1");
            EXPECT_EQ(corps.GroupPos, 1);
            EXPECT_EQ(corps.FormIndex, 1);
            EXPECT_EQ(corps.GenArmyBID(0), 10000101);
            EXPECT_LT(corps.GenArmyBID(c.pawns), 10000200);
        } else {
            EXPECT_EQ(corps.Bid, 77) << "nothing changes";
        }
    }
}

class BattleLayerNamesTest : public testing_support::BattleClockFixture {};

// Goes from name to number and back, without fixing the numbers: layers may be renumbered as long
// as these names still resolve.
TEST_F(BattleLayerNamesTest, TheBattleLayersAreNamed) {
    for (const char* name : {"BattleCardCollider", "3DUI", "ZRTileMap", "UI"}) {
        SCOPED_TRACE(name);
        const int layer = eng::layers::name_to_layer(name);
        EXPECT_GE(layer, 0);
        EXPECT_EQ(eng::layers::layer_to_name(layer), name);
    }
}

}  // namespace

namespace {

TEST_F(CardRosterTest, TheBattleCleanUpEmptiesTheManagersAndTheAudioPools) {
    Players("p2");
    BattleCardManager::Groups groups;
    groups.Add("p1", Deck(1, {"A"}));
    R().Startup(BattleMode::Test, groups, eng::Json::object());
    ArmyManager::Inst().AddCorp(std::make_shared<CorpsServiceLocator>());
    // An idle voice waiting in a group's pool.
    TAudioSourceCache& pool = *Bar::GetGroup(AudioGroupTag::UI)->cache();
    // Taking a voice from the pool and putting it back leaves exactly one idle voice, which the
    // clean-up must then remove.
    pool.Put(pool.Take());
    ASSERT_EQ(pool.size(), 1u);
    BFUtils::ClearBattleResourceAndPrefab();
    EXPECT_EQ(pool.size(), 0u) << "the audio library's idle voices went";
    EXPECT_EQ(R().QueryOneCardHero("A"), nullptr);
    EXPECT_TRUE(R().BattleCorpsDatas().empty());
    EXPECT_EQ(ArmyManager::Inst().AllCorps().Count(), 0);
    EXPECT_EQ(BPlayerManager::Inst()->GetBattlePlayerByPid("p1"), nullptr);
    // A second clean-up finds nothing to clear.
    EXPECT_NO_THROW(BFUtils::ClearBattleResourceAndPrefab());
}

}  // namespace

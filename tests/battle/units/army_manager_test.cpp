// The army registry: registration by side, removal, queries, the clean-up,
// the refusal of a repeated bid, and the closest-unit search.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BFUtils.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyQueryer.h"
#include "engine/error.h"
#include "engine/log.h"
#include "tests/support/battle_clock_fixture.h"

namespace {

using namespace BattleLogic;

// Builds a unit with model, movement and body but does not register it, so a test can choose when
// AddArmy sees it or hand it straight to a search. pos and radius matter only to the distance
// tests and default to a bare point at the origin.
ArmyRef Unit(int bid, CardFaction faction, CardType type, const std::string& pcid = "", eng::Vec3 pos = {},
             float radius = 0) {
    auto model = std::make_shared<ArmyBaseModel>();
    model->Bid = bid;
    model->Faction = faction;
    model->CardType = type;
    model->Pcid = pcid;
    auto movement = std::make_shared<ZRPathFindMoveCtrl>();
    movement->position = pos;
    auto unit = std::make_shared<ArmyServiceLocator>();
    unit->SetModel(model);
    unit->SetMovement(movement);
    // An upright body: its radius is the capsule's.
    auto& body = eng::SceneObject::create("unit " + std::to_string(bid))->add<eng::CapsuleCollider>();
    body.radius = radius;
    unit->set_collider(&body);
    model->OnArmyLoadFinish(unit);
    return unit;
}

// Two calls with one bid give two separate objects, which lets the tests show that corps are
// matched by bid and not by identity.
CorpsRef Corps(int bid) {
    auto corps = std::make_shared<CorpsServiceLocator>();
    corps->model->Bid = bid;
    return corps;
}

std::vector<int> Bids(const std::vector<ArmyRef>& units) {
    std::vector<int> bids;
    for (const auto& u : units) bids.push_back(u->model()->Bid);
    return bids;
}

std::vector<int> MapBids(const ZRCollections::OrderedMap<int, ArmyRef>& map) {
    std::vector<int> bids;
    for (const auto& [bid, unit] : map) {
        EXPECT_EQ(unit->model()->Bid, bid);
        bids.push_back(bid);
    }
    return bids;
}

class ArmyManagerTest : public testing_support::BattleClockFixture {
protected:
    void SetUp() override {
        BattleClockFixture::SetUp();
        // The registry is reached through a static, so units left by one test would show up in the
        // next; it is emptied before and after each test.
        ArmyManager::Clear();
        h101 = Unit(101, CardFaction::Army1, CardType::Hero, "h1");
        p102 = Unit(102, CardFaction::Army1, CardType::Pawn, "s1");
        p103 = Unit(103, CardFaction::Army1, CardType::Pawn, "s1");
        h201 = Unit(201, CardFaction::Army2, CardType::Hero, "h1+");
        // The order of registration is what the expected lists spell out: 101, 102, 103, then 201.
        // The two pawns share pcid s1 and are both accepted.
        for (const auto& u : {h101, p102, p103, h201}) M().AddArmy(u);
    }
    void TearDown() override {
        ArmyManager::Clear();
        BattleClockFixture::TearDown();
    }
    static ArmyManager& M() { return ArmyManager::Inst(); }

    // Every collection of the registry, as bids, to compare whole states.
    static std::vector<std::vector<int>> State() {
        // Local heroes sit in a map keyed by pcid, while the opponent's heroes are a plain list;
        // the key is checked here and only the bids are passed on.
        std::vector<int> localHeros;
        for (const auto& [pcid, unit] : M().localAliveHeros()) {
            EXPECT_EQ(unit->model()->Pcid, pcid);
            localHeros.push_back(unit->model()->Bid);
        }
        std::vector<int> corps;
        for (const auto& [bid, c] : M().AllCorps()) corps.push_back(bid);
        // Slots by index: 0 local living, 1 opponent living, 2 local heroes, 3 opponent heroes, 4
        // living bids, 5 the map of all units, 6 corps. Tests index into this order, so a new
        // collection belongs at the end and lengthens the expected values.
        return {Bids(M().localAliveArmies()), Bids(M().opponentAliveArmies()), localHeros,
                Bids(M().opponentAliveHeros()), M().aliveArmyBidLst(), MapBids(M().AllArmies()), corps};
    }

    ArmyRef h101, p102, p103, h201;
};

TEST_F(ArmyManagerTest, RegistrationFillsTheSideListsAndMapsInOrder) {
    EXPECT_EQ(State(), (std::vector<std::vector<int>>{
                           {101, 102, 103}, {201}, {101}, {201}, {101, 102, 103, 201}, {101, 102, 103, 201}, {}}));
    EXPECT_EQ(*M().localAliveHeros().Find("h1"), h101);
    EXPECT_EQ(M().AllArmies().Find(201)->get(), h201.get());
}

TEST_F(ArmyManagerTest, EveryOtherFactionIsTheOpponentSide) {
    M().AddArmy(Unit(301, CardFaction::Teammate, CardType::Hero, "t1"));
    M().AddArmy(Unit(302, CardFaction::OpponentTeammate, CardType::Pawn, "t2"));
    const auto s = State();
    EXPECT_EQ(s[0], (std::vector<int>{101, 102, 103}));
    // Even Teammate 301 lands here: only Army1 counts as local. As a hero it is in slot 3 as well,
    // while pawn 302 is not.
    EXPECT_EQ(s[1], (std::vector<int>{201, 301, 302}));
    EXPECT_EQ(s[2], (std::vector<int>{101}));
    EXPECT_EQ(s[3], (std::vector<int>{201, 301}));
}

TEST_F(ArmyManagerTest, ARepeatedBidOrLocalHeroPcidIsRefusedWithAnErrorAndChangesNothing) {
    EXPECT_TRUE(M().AddCorp(Corps(100)));
    const auto before = State();
    // The first three cases bring a new pcid, so the bid alone must refuse them, even across
    // sides: 101 is a local hero and the newcomer is from Army2. Bid 104 is free, so there the
    // pcid h1 decides.
    struct Case {
        const char* what;
        ArmyRef unit;
    } cases[] = {
        {"local pawn on a taken bid", Unit(102, CardFaction::Army1, CardType::Pawn, "s9")},
        {"opponent hero on a taken bid", Unit(101, CardFaction::Army2, CardType::Hero, "x")},
        {"local hero on a taken bid", Unit(103, CardFaction::Army1, CardType::Hero, "h9")},
        {"second local hero with a taken pcid", Unit(104, CardFaction::Army1, CardType::Hero, "h1")},
        {"the same unit again", h201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture per case, so that a message from an earlier case cannot satisfy the check.
        eng::LogCapture log;
        EXPECT_FALSE(M().AddArmy(c.unit));
        EXPECT_TRUE(log.has(eng::LogLevel::Error, "unit refused, already registered: "));
        // The whole state is compared because a unit enters several collections: one that got into
        // the living list before its pcid was refused would show here.
        EXPECT_EQ(State(), before);
    }
    eng::LogCapture log;
    EXPECT_FALSE(M().AddCorp(Corps(100)));
    EXPECT_TRUE(log.has(eng::LogLevel::Error, "corps refused, already registered: bid 100"));
    EXPECT_EQ(M().AllCorps().Count(), 1);
    EXPECT_EQ(State(), before);
    // An opponent hero may share a pcid; only the local side is keyed by it.
    EXPECT_TRUE(M().AddArmy(Unit(202, CardFaction::Army2, CardType::Hero, "h1+")));
    EXPECT_EQ(Bids(M().opponentAliveHeros()), (std::vector<int>{201, 202}));
}

TEST_F(ArmyManagerTest, RemovalTakesAUnitOutOfEveryCollectionOnce) {
    M().RemoveArmy(p102);
    auto s = State();
    EXPECT_EQ(s, (std::vector<std::vector<int>>{{101, 103}, {201}, {101}, {201}, {101, 103, 201}, {101, 103, 201}, {}}));
    M().RemoveArmy(p102);
    EXPECT_EQ(State(), s);

    M().RemoveArmy(h101);
    M().RemoveArmy(h201);
    EXPECT_EQ(State(), (std::vector<std::vector<int>>{{103}, {}, {}, {}, {103}, {103}, {}}));
    // The bid is free again.
    M().AddArmy(p102);
    // 102 comes back at the end: the list follows registration, not the size of the bid.
    EXPECT_EQ(M().aliveArmyBidLst(), (std::vector<int>{103, 102}));

    M().AddCorp(Corps(100));
    M().AddCorp(Corps(200));
    // A freshly made corps with bid 100 is passed, not the stored one, so the match is by bid. The
    // repeat finds none and must not touch 200.
    M().RemoveCorp(Corps(100));
    M().RemoveCorp(Corps(100));
    EXPECT_EQ(State()[6], (std::vector<int>{200}));
}

TEST_F(ArmyManagerTest, QueryArmysSeesTheDeadAndReturnsANewList) {
    // Only the flag on the model is set and the registry is not told, so 103 stays registered.
    // Leaving out the dead is up to the predicate.
    p103->model()->IsDead = true;
    auto none = M().QueryArmys([](const ArmyRef&) { return false; });
    EXPECT_TRUE(none.empty());
    auto all = M().QueryArmys([](const ArmyRef&) { return true; });
    std::vector<int> bids = Bids(all);
    std::sort(bids.begin(), bids.end());
    EXPECT_EQ(bids, (std::vector<int>{101, 102, 103, 201}));
    auto dead = M().QueryArmys([](const ArmyRef& u) { return u->model()->IsDead; });
    EXPECT_EQ(Bids(dead), (std::vector<int>{103}));
    all.clear();
    EXPECT_EQ(M().AllArmies().Count(), 4);
}

TEST_F(ArmyManagerTest, ClearGivesAFreshRegistry) {
    M().AddCorp(Corps(100));
    M().bidEnableSkillCamera = 101;
    M().pauseTime = true;
    M().dicChecked[101] = true;
    ArmyManager::Clear();
    // Nothing holds the units any more.
    EXPECT_EQ(h101.use_count(), 1);
    // Asked for again after Clear, so the checks hold whether Clear resets the instance or
    // replaces it.
    ArmyManager& fresh = M();
    EXPECT_EQ(fresh.bidEnableSkillCamera, -1);
    EXPECT_FALSE(fresh.pauseTime);
    EXPECT_TRUE(fresh.dicChecked.empty());
    EXPECT_EQ(fresh.grayColor, (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(fresh.normalColor, (eng::Color{2, 2, 2, 1}));
    EXPECT_EQ(State(), (std::vector<std::vector<int>>(7)));
    fresh.AddArmy(h101);
    EXPECT_EQ(fresh.aliveArmyBidLst(), (std::vector<int>{101}));
}

// No registry set-up here: the search works on the list it is given, and these units are not added
// to ArmyManager.
class FindClosestArmyTest : public testing_support::BattleClockFixture {};

TEST_F(FindClosestArmyTest, TheNearestRimWinsAndTheFirstOfEquals) {
    auto target = Unit(1, CardFaction::Army1, CardType::Hero, "h", {0, 0, 0}, 1);
    // Centre distance minus both radii: 10-1-1 = 8, 12-1-5 = 6, 8-1-1 = 6 (equal), 20-1-2 = 17.
    auto far = Unit(2, CardFaction::Army2, CardType::Pawn, "", {10, 0, 0}, 1);
    auto big = Unit(3, CardFaction::Army2, CardType::Pawn, "", {0, 0, 12}, 5);
    auto tie = Unit(4, CardFaction::Army2, CardType::Pawn, "", {-8, 0, 0}, 1);
    auto farther = Unit(5, CardFaction::Army2, CardType::Pawn, "", {0, 0, -20}, 2);
    // The result is squared: the gap of 6 gives 36. The overload that takes a point has no radius
    // to subtract for it, so 10-1 = 9 gives 81.
    EXPECT_FLOAT_EQ(BFUtils::DisSqToTargetCollider(*target, *big), 36);
    EXPECT_FLOAT_EQ(BFUtils::DisSqToTargetCollider(eng::Vec3{0, 0, 0}, *far), 81);
    // big and tie both have the gap 6, so swapping them in the list swaps the winner. In the last
    // call far wins from second place, 8 against 17.
    EXPECT_EQ(ArmyQueryer::FindClosestArmy(target, {far, big, tie, farther}), big);
    EXPECT_EQ(ArmyQueryer::FindClosestArmy(target, {far, tie, big, farther}), tie);
    EXPECT_EQ(ArmyQueryer::FindClosestArmy(target, {farther, far}), far);
}

TEST_F(FindClosestArmyTest, EmptyNoTargetAndTheTargetItself) {
    auto target = Unit(1, CardFaction::Army1, CardType::Hero, "h", {3, 0, 4}, 1);
    auto other = Unit(2, CardFaction::Army2, CardType::Pawn, "", {3, 0, 5}, 1);
    EXPECT_EQ(ArmyQueryer::FindClosestArmy(target, {}), nullptr);
    // Coinciding centres give no direction: the gap is 0, the target wins.
    EXPECT_EQ(ArmyQueryer::FindClosestArmy(target, {target, other}), target);
    EXPECT_FLOAT_EQ(BFUtils::DisSqToTargetCollider(*target, *target), 0);
    // A missing target is answered with null and a logged error, even though the list has a unit
    // to offer.
    EXPECT_EQ(ArmyQueryer::FindClosestArmy(nullptr, {other}), nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ERROR! target==null!"));
}

}  // namespace

namespace {

TEST_F(ArmyManagerTest, LookupsByBid) {
    EXPECT_EQ(M().GetArmy(101), h101);
    EXPECT_EQ(M().GetAliveArmy(201), h201);
    EXPECT_EQ(M().GetArmy(-1000), nullptr);
    EXPECT_EQ(M().GetArmy(-1), nullptr);
    // Read before the lookup of 555, whose error would spoil the zero.
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0) << "the battle-field caster and -1 are silent";
    EXPECT_EQ(M().GetArmy(555), nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "error, cannot find army by bid : 555"), 1);
    EXPECT_EQ(M().GetAliveArmy(555), nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 1) << "the living lookup logs nothing";
}

}  // namespace

// The mode field controllers: the roster as corps on the field over the modes
// (order, hero places, activity boss hit points, expedition ratios), the army
// loaded notice and its boss flag, skill icons and the tutorial hook, pawns
// on their points with bars, and the world boss's first boss.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BaseBattleFieldCtrl.h"
#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"
#include "cards/BattleInfo.h"
#include "battle/setup/FinishMatchData.h"
#include "battle/skills/BattleFieldSkillManager.h"
#include "battle/units/FormationGrid.h"
#include "battle/view/BattleFieldWorldBossUIController.h"
#include "battle/view/BattleHudParts.h"
#include "cards/MonsterInfo.h"
#include "framework/CallRecord.h"
#include "tests/battle/units/army_factory_fixture.h"
#include "tests/support/announced_points.h"

namespace army_factory_testing {
namespace {

// Tests fill the roster first, then call Enter, which builds a controller and lets it create the
// army from that roster. Corps, Hero and Icons then read the result back from the field, the unit
// registry and the HUD.
class ModeFieldTest : public ArmyFactoryFixture {
protected:
    // The controller was given a pointer to the fixture's host, so it is released before the base
    // fixture takes its own parts down.
    void TearDown() override {
        modeField.reset();
        ArmyFactoryFixture::TearDown();
    }

    // p1 leads A (cell 1, 3 pawns) and B (cell 2, 2 pawns); p2 leads E (cell 3, 2 pawns).
    void Roster(BattleMode mode) {
        auto own = std::make_shared<CardGroupModel>();
        own->Num = 1;
        own->FormAddHero(HeroCard("A"), 1);
        own->FormAddHero(HeroCard("B", 1004), 2);
        own->SetPawnNum("A", 3);
        own->SetPawnNum("B", 2);
        auto other = std::make_shared<CardGroupModel>();
        other->Num = 1;
        other->FormAddHero(HeroCard("E", 1003), 3);
        other->SetPawnNum("E", 2);
        BattleCardManager::Groups groups;
        // The order of these two calls is the roster order: p1's corps come before p2's, which
        // decides who is first for the skill icon hook.
        groups.Set("p1", own);
        groups.Set("p2", other);
        BattleCardManager::Inst().Startup(mode, groups, eng::Json::object());
    }
    // A scene-less battle current, so the battle's events can be heard.
    std::shared_ptr<Battle> CurrentBattle() {
        // The battle info is cached under the same id the match carries before the battle is
        // created. Callers keep the returned pointer while they listen and call Dispose when done.
        auto info = std::make_shared<BattleInfo>();
        info->id = "Test";
        battles->cache.Set("Test", info);
        FinishMatchData match;
        match.battleId = "Test";
        match.battleMode = BattleMode::Test;
        return Battle::CreateBattle<TestBattle>(match);
    }
    // A monster table for battle 9001 with a boss at `bossCell`.
    void Monsters(int bossCell) {
        // Only cells 1 and 3 get a monster. In the default roster these are A's and E's cells, so
        // bossCell 3 marks E's, 1 marks A's, and a value such as 0 marks none.
        auto info = std::make_shared<BattleInfo>();
        info->id = "9001";
        for (int cell : {1, 3}) {
            auto monster = std::make_shared<MonsterInfo>();
            monster->boss = cell == bossCell;
            info->monsters.Set(cell, monster);
        }
        battles->cache.Set("9001", info);
    }
    // Needs a filled roster for the same mode. The army is created inside this call, so anything
    // that must hear its events has to be listening beforehand. A different controller type can be
    // chosen through T, as the world boss tests do.
    template <class T = BaseBattleFieldCtrl>
    void Enter(BattleMode mode, const eng::Json& params = eng::Json::object(), const std::string& battleId = "9001") {
        Field(mode);
        modeField = std::make_shared<T>();
        modeField->Init(battleId, mode, host.get());
        modeField->OnEnterBattle();
        modeField->CreateInitialArmy(mode, params);
    }
    // Walks the left grids before the right ones and skips empty cells, which gives A, B, E for
    // the default roster. Tests index into this order.
    std::vector<std::shared_ptr<CorpsServiceLocator>> Corps() const {
        std::vector<std::shared_ptr<CorpsServiceLocator>> all;
        for (const auto& grid : {modeField->FormationComp->LeftGrids(), modeField->FormationComp->RightGrids()})
            for (const auto& [index, cell] : grid)
                if (cell->Corps) all.push_back(cell->Corps);
        return all;
    }
    static std::string PcidOf(const ArmyRef& unit) { return unit->model()->Pcid; }
    // Looks through the registry rather than the field, and checks the card type so that a unit of
    // another type with the same Pcid is not returned. The result is null when no such hero was
    // created, which the expedition test uses for a dead hero.
    ArmyRef Hero(const std::string& pcid) const {
        for (const auto& [bid, unit] : ArmyManager::Inst().AllArmies())
            if (unit->model()->CardType == CardType::Hero && unit->model()->Pcid == pcid) return unit;
        return nullptr;
    }

    // The hero skill icons in the HUD's row, in order.
    std::vector<std::shared_ptr<SkillIconCtrl>> Icons() const {
        // Gives an empty list when the HUD has no icon row, and passes over children without a
        // SkillIconCtrl, so the indexes count icons and not child objects.
        std::vector<std::shared_ptr<SkillIconCtrl>> icons;
        eng::Transform* row = modeField->BattleUIController->SkillIconParent();
        for (int i = 0; row && i < row->child_count(); ++i)
            if (auto icon = HotGameObjectExt::GetHotComponent<SkillIconCtrl>(row->child(i).owner())) icons.push_back(icon);
        return icons;
    }

    std::shared_ptr<BaseBattleFieldCtrl> modeField;
};

TEST_F(ModeFieldTest, TheRosterBecomesCorpsInOrderWithHeroesAtTheirSidesStart) {
    for (BattleMode mode : {BattleMode::Adventure, BattleMode::PK, BattleMode::Activity, BattleMode::Test}) {
        // Both managers outlive one pass of the loop. Without clearing them, Hero could find a
        // unit from the previous mode.
        ArmyManager::Clear();
        BattleCardManager::Clear();
        Roster(mode);
        Enter(mode);
        std::vector<std::string> heroes;
        for (const auto& corps : Corps()) heroes.push_back(corps->model->hero->model()->Pcid);
        EXPECT_EQ(heroes, (std::vector<std::string>{"A", "B", "E"})) << static_cast<int>(mode);
        for (const char* pcid : {"A", "B"}) {
            ASSERT_NE(Hero(pcid), nullptr);
            // A and B stand in different cells yet share one start position; the side decides it,
            // and E starts at the mirrored z of 270.
            EXPECT_EQ(Hero(pcid)->position(), (eng::Vec3{0, 0, -270})) << pcid;
        }
        EXPECT_EQ(Hero("E")->position(), (eng::Vec3{0, 0, 270}));
        for (const auto& corps : Corps()) {
            ASSERT_TRUE(corps->gameObject);
            // The corps object has to be placed where its hero is, not left at the origin.
            EXPECT_EQ(corps->gameObject->transform().position(), corps->model->hero->position());
        }
        // Roster order is the registry's corps order too: bids by owner and position.
        EXPECT_EQ(Corps()[0]->model->Bid, 10000100);
        EXPECT_EQ(Corps()[1]->model->Bid, 10000200);
        EXPECT_EQ(Corps()[2]->model->FormIndex, 3);
        eng::destroy(*host);
        // The frame lets the destruction finish before the next mode builds its field.
        Frames(1);
    }
}

TEST_F(ModeFieldTest, PawnsStandOnTheirPointsWithBarsAndEveryUnitIsOfferedTheBeforeBattleSkills) {
    Roster(BattleMode::Adventure);
    Enter(BattleMode::Adventure);
    int bars = 0;
    for (const auto& corps : Corps())
        for (const auto& pawn : corps->model->pawns) {
            ++bars;
            // A bar is found by name, built from the pawn's Bid, so each pawn needs a bar of its
            // own.
            ASSERT_NE(eng::Scenes::find("PawnBloodBar_" + std::to_string(pawn->model()->Bid)), nullptr);
        }
    // 3 pawns for A, 2 for B and 2 for E.
    EXPECT_EQ(bars, 7);
    EXPECT_EQ(modeField->battleFieldSkillManager()->beforeBattleUnits.size(), 10u) << "3 heroes and 7 pawns";
}

TEST_F(ModeFieldTest, AnActivityBossKeepsItsHitPointsAcrossBattles) {
    // The expected values are read only in the boss case; the -1 entries are placeholders.
    struct Case {
        bool isBoss;
        float maxHp, hp;
    } cases[] = {{true, 9000, 4500}, {false, -1, -1}};
    for (const Case& c : cases) {
        ArmyManager::Clear();
        BattleCardManager::Clear();
        Roster(BattleMode::Activity);
        // The parameters mix strings and numbers on purpose of coverage: the remaining hit points
        // come as "4500", the total as 9000, and the flag as "True" or "False". The hit points are
        // sent in both cases, so only the flag can explain the different results.
        Enter(BattleMode::Activity, {{"isBoss", c.isBoss ? "True" : "False"}, {"bossRemainHp", "4500"}, {"bossTotalHp", 9000}});
        const ArmyRef boss = Hero("E");
        const ArmyRef own = Hero("A");
        if (c.isBoss) {
            EXPECT_EQ(boss->model()->GetDynamic(AttributeType::MaxHp), c.maxHp);
            EXPECT_EQ(boss->model()->GetDynamic(AttributeType::Hp), c.hp);
        } else {
            EXPECT_NE(boss->model()->GetDynamic(AttributeType::Hp), 4500) << "the card's own hit points";
        }
        EXPECT_NE(own->model()->GetDynamic(AttributeType::Hp), 4500) << "only Army2 heroes";
        eng::destroy(*host);
        Frames(1);
    }
}

TEST_F(ModeFieldTest, AnExpeditionCarriesEachHerosHitPointAndCooldownRatios) {
    // Full strength first, to compare with.
    Roster(BattleMode::Expedition);
    // Empty dictionaries give the baseline: no hero has a carried ratio, so all three are created
    // at full strength.
    Enter(BattleMode::Expedition, {{"cardHpDic", eng::Json::object()}, {"cardCdDic", eng::Json::object()}});
    std::map<std::string, float> fullHp;
    for (const char* pcid : {"A", "B", "E"}) fullHp[pcid] = Hero(pcid)->model()->GetDynamic(AttributeType::Hp);
    const auto& skills = Hero("B")->model()->Skills;
    ASSERT_FALSE(skills.empty());
    // The skill's base cooldown and the timer a fresh hero starts with are kept apart, because a
    // carried ratio is applied to the first, while a hero without one keeps the second.
    const float baseCd = skills[0]->skBase->CD;
    const float fullCd = skills[0]->CooldownTimer;
    eng::destroy(*host);
    Frames(1);
    ArmyManager::Clear();
    BattleCardManager::Clear();

    Roster(BattleMode::Expedition);
    // Three situations at once: A has ratio 0 and is not created, B has both entries, with its hit
    // points given as a string, and E has a hit point ratio but no cooldown entry.
    Enter(BattleMode::Expedition, {{"cardHpDic", {{"A", 0}, {"B", "0.5"}, {"E", 0.25}}}, {"cardCdDic", {{"B", 0.5}}}});
    EXPECT_EQ(Hero("A"), nullptr) << "a hero dead in an earlier battle stays dead";
    EXPECT_EQ(Corps().size(), 2u);
    EXPECT_EQ(Hero("B")->model()->GetDynamic(AttributeType::Hp), 0.5f * fullHp["B"]);
    // Half of the base cooldown, not half of the timer a fresh hero starts with.
    EXPECT_EQ(Hero("B")->model()->Skills[0]->CooldownTimer, 0.5f * baseCd);
    // E's 0.25 is ignored as a whole: without a cooldown entry the hit point ratio is not applied
    // either.
    EXPECT_EQ(Hero("E")->model()->GetDynamic(AttributeType::Hp), fullHp["E"]) << "not in cardCdDic: full strength";
    EXPECT_EQ(Hero("E")->model()->Skills.empty() ? fullCd : Hero("E")->model()->Skills[0]->CooldownTimer, fullCd);
}

TEST_F(ModeFieldTest, TheArmyLoadedNoticeCarriesTheMonsterBossFlagOnlyWhereItCounts) {
    // The flag is set when three things meet: a mode that counts monster bosses, a battle id that
    // leads to the monster table, and an Army2 corps in the boss cell. Each false row for E breaks
    // one of them. With the boss in cell 1, A stands there, but A belongs to p1 and stays
    // unflagged.
    struct Case {
        BattleMode mode;
        int bossCell;
        const char* battleId;
        std::vector<bool> flags;  // A, B, E
    } cases[] = {
        {BattleMode::Adventure, 3, "9001", {false, false, true}},
        {BattleMode::Cooperate, 3, "9001", {false, false, true}},
        {BattleMode::WorldBoss, 3, "9001", {false, false, true}},
        {BattleMode::Adventure, 1, "9001", {false, false, false}},  // the boss cell holds no Army2 corps
        {BattleMode::PK, 3, "9001", {false, false, false}},
        {BattleMode::Adventure, 3, "", {false, false, false}},
    };
    for (const Case& c : cases) {
        ArmyManager::Clear();
        BattleCardManager::Clear();
        Monsters(c.bossCell);
        Roster(c.mode);
        // The battle must be current and listened to before Enter, because the notices are raised
        // while the army is being created.
        auto battle = CurrentBattle();
        std::vector<std::pair<std::string, bool>> heard;
        battle->GetEvent<EVENT_DEF::ON_ARMY_LOADED>().AddListener(
            [&heard](std::shared_ptr<ArmyServiceLocator> hero, bool boss) { heard.emplace_back(PcidOf(hero), boss); });
        if (c.mode == BattleMode::WorldBoss) Enter<WorldBossBattleFieldCtrl>(c.mode, eng::Json::object(), c.battleId);
        else Enter(c.mode, eng::Json::object(), c.battleId);
        // One notice for each corps, in roster order; pawns raise none.
        ASSERT_EQ(heard.size(), 3u) << static_cast<int>(c.mode);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(heard[i].first, (std::vector<std::string>{"A", "B", "E"})[i]);
            EXPECT_EQ(heard[i].second, c.flags[i]) << static_cast<int>(c.mode) << " " << c.battleId << " " << i;
        }
        // Ends this battle before the next pass makes another one current.
        battle->Dispose();
        eng::destroy(*host);
        Frames(1);
    }
}

TEST_F(ModeFieldTest, OnlyOwnCorpsGetSkillIconsAndOnlyTheFirstInTheRosterTheTutorialHook) {
    // Starts recording before the field is built, so the count taken later includes whatever
    // entering announced.
    testing_support::AnnouncedPoints points;
    Roster(BattleMode::Adventure);
    Monsters(0);
    auto battle = CurrentBattle();
    int released = 0;
    battle->GetEvent<EVENT_DEF::ON_RELEASE_SKILL>().AddListener([&released] { ++released; });
    Enter(BattleMode::Adventure);
    const auto icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->hero(), Hero("A"));
    EXPECT_EQ(icons[1]->hero(), Hero("B"));
    // An icon without the hook holds an empty function, so the truth test tells whether it was
    // attached.
    EXPECT_TRUE(icons[0]->CDFinished);
    EXPECT_FALSE(icons[1]->CDFinished);
    // Taken just before the call, so the check below measures the hook alone.
    const int before = points.size();
    // Calling the hook by hand stands for the cooldown running out. It must raise the release
    // event once and announce exactly one point.
    icons[0]->CDFinished();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(points.size(), before + 1);
    EXPECT_EQ(points.last(), "BattleFieldSkillCD");
    battle->Dispose();
}

TEST_F(ModeFieldTest, NoHookWhenTheLocalPlayersCorpsIsNotFirstInTheRoster) {
    auto other = std::make_shared<CardGroupModel>();
    other->Num = 1;
    other->FormAddHero(HeroCard("E", 1003), 3);
    other->SetPawnNum("E", 1);
    auto own = std::make_shared<CardGroupModel>();
    own->Num = 1;
    own->FormAddHero(HeroCard("A"), 1);
    own->SetPawnNum("A", 1);
    BattleCardManager::Groups groups;
    // p2 goes in first, so E leads the roster, although its corps belongs to the other side.
    groups.Set("p2", other);
    groups.Set("p1", own);
    BattleCardManager::Inst().Startup(BattleMode::Adventure, groups, eng::Json::object());
    Enter(BattleMode::Adventure);
    const auto icons = Icons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->hero(), Hero("A"));
    // A is the first own corps and has its icon, but the hook is not passed on to it: the test is
    // for first in the whole roster.
    EXPECT_FALSE(icons[0]->CDFinished);
}

TEST_F(ModeFieldTest, TheWorldBossReportsOnlyItsFirstBoss) {
    auto other = std::make_shared<CardGroupModel>();
    other->Num = 1;
    other->FormAddHero(HeroCard("E", 1003), 3);
    other->FormAddHero(HeroCard("F", 1004), 4);
    other->FormAddHero(HeroCard("G", 1005), 5);
    for (const char* pcid : {"E", "F", "G"}) other->SetPawnNum(pcid, 1);
    BattleCardManager::Groups groups;
    // The roster has no p1 group here, so all three corps belong to p2.
    groups.Set("p2", other);
    BattleCardManager::Inst().Startup(BattleMode::WorldBoss, groups, eng::Json::object());
    // The flags are written after Startup has made the records and before Enter creates units from
    // them. E stays an ordinary hero while F and G become bosses, so a controller that took the
    // first corps, or the last boss, would report the wrong one.
    for (const auto& record : BattleCardManager::Inst().BattleCorpsDatas())
        record->heroAttri->IsBoss = record->heroModel->pcid != "E";
    Enter<WorldBossBattleFieldCtrl>(BattleMode::WorldBoss);
    // The cast is valid because Enter was asked for this controller type just above.
    auto* boss = static_cast<WorldBossBattleFieldCtrl&>(*modeField).worldBossUI();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->_bossBid, Hero("F")->model()->Bid);
    EXPECT_EQ(static_cast<WorldBossBattleFieldCtrl&>(*modeField).GetAwardsInfo().at("boxCount"), 0);
}

}  // namespace
}  // namespace army_factory_testing

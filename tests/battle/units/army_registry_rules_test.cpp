// The registry's battle rules: the area query, the death and suicide chains,
// the victory check, the skill pause with its tint, the camera focus cycle,
// the battle-start steps and the hero ratios.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ai/CorpBaseAI.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattlePlayer.h"
#include "battle/setup/BFRecordMgr.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyManager.h"
#include "battle/view/ArmyAnimator.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "tests/support/recording_animator.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "framework/HotGameObjectExt.h"
#include "player/Player.h"
#include "tests/support/battle_clock_fixture.h"
#include "tests/support/battle/recording_status_handler.h"
#include "tests/support/battle_players.h"
#include "tests/support/config_db.h"
#include "tests/support/recording_ai.h"
#include "tests/support/skill_rows.h"
#include "tests/support/battle/recording_corps_controller.h"

namespace {

using namespace BattleLogic;

// Common bed for the registry tests. It puts real registry, corps and unit models together with
// recording doubles for AI, animator, status handlers and corps controllers, so a test can act
// through ArmyManager and then count what reached each unit or corps. The registry is one instance
// shared by all tests, which is why it is cleared both before and after each of them.
class ArmyRegistryRulesTest : public testing_support::BattleClockFixture {
protected:
    // A unit together with the parts a test looks at afterwards. The same objects are wired into
    // the army, so a counter on `ai` or a flag on `view` shows what the registry did to that unit.
    struct Made {
        ArmyRef army;
        std::shared_ptr<ArmyBaseModel> model;
        std::shared_ptr<testing_support::RecordingAI> ai;
        std::shared_ptr<ArmyBaseView> view;
        std::shared_ptr<testing_support::RecordingAnimator> animator;
        eng::Ref<eng::SceneObject> go;
        std::shared_ptr<testing_support::RecordingArmyHandler> statuses;
    };

    // The base fixture is set up first and torn down last. The registry is emptied before the
    // field is created, so no unit of an earlier test can count in a victory check.
    void SetUp() override {
        BattleClockFixture::SetUp();
        // The main player's client: requested statuses apply here.
        testing_support::StartBattlePlayers();
        ArmyManager::Clear();
        NewField(BattleMode::Adventure);
    }
    // A fresh field controller: no result yet.
    void NewField(BattleMode mode) {
        // The first call has no host yet. Later calls destroy the old host and run a frame before
        // the new one is created, so that two field controllers do not stand side by side. Units
        // already registered are left alone, which lets one test judge several deaths, each
        // against a result of NONE.
        if (host) {
            eng::destroy(*host);
            Frames(1);
        }
        host = eng::SceneObject::create("BattleField");
        field = HotGameObjectExt::AddHotComponent<BattleFieldController>(*host);
        field->SetBattleMode(mode);
    }
    void TearDown() override {
        ArmyManager::Clear();
        BPlayerManager::Inst()->Clear();
        BattleClockFixture::TearDown();
    }
    // Fetched anew on each call, so no test holds a registry reference across an
    // ArmyManager::Clear().
    static ArmyManager& M() { return ArmyManager::Inst(); }

    // Builds and registers a corps with real model and AI. The bid is the key of both recorder
    // maps, so making a corps again with the same bid, as the victory rows do, replaces the
    // earlier recorders.
    CorpsRef Corps(int bid, CardFaction faction) {
        auto corps = std::make_shared<CorpsServiceLocator>();
        corps->model->Bid = bid;
        corps->model->Faction = faction;
        corps->model->BattleCorpsInfoRecord = std::make_shared<BFCorpRecordData>(corps->model);
        corps->AI = std::make_shared<CorpBaseAI>();
        corps->AI->InitComponent(corps.get());
        // The corps AI starts out suspended. The battle start test depends on this: only then does
        // IsSuspend() turning false show that StartAllAI() reached the corps.
        corps->AI->Stop();
        corps->model->InitStatusManager(StatusModelType::Corps, std::to_string(bid));
        corpsStatuses[bid] = testing_support::RecordingCorpsHandler::Install(*corps->model);
        corpsControllers[bid] = testing_support::RecordingCorpsController::Install(corps);
        M().AddCorp(corps);
        return corps;
    }
    // A registered unit of `corps` at `pos` with a body of `radius`.
    Made Unit(const CorpsRef& corps, int index, CardType type, eng::Vec3 pos = {}, float radius = 0) {
        // The order matters here: the model gets its ids, corps and status manager first, then the
        // army gets model, movement, AI, view, animator and collider, and only the finished unit
        // is added to the registry. The corps must exist before this, since it supplies the unit's
        // bid and faction.
        Made u;
        u.go = eng::SceneObject::create("unit " + std::to_string(corps->model->GenArmyBID(index)));
        if (type == CardType::Hero) u.army = HotGameObjectExt::AddHotComponent<HeroServiceLocator>(*u.go);
        else u.army = HotGameObjectExt::AddHotComponent<PawnServiceLocator>(*u.go);
        u.model = std::make_shared<ArmyBaseModel>();
        u.model->Bid = corps->model->GenArmyBID(index);
        u.model->Faction = corps->model->Faction;
        u.model->CardType = type;
        // Derived from the bid, so units have different card ids unless a test copies one. The
        // ratio maps are keyed by this id, and two tests share it on purpose to make a local and
        // an opposing hero collide.
        u.model->Pcid = "pc" + std::to_string(u.model->Bid);
        // These are the tags the area query filters by. Army1 is the blue camp, and a corps of any
        // other faction would be tagged red.
        u.model->QueryTag = u.model->Faction == CardFaction::Army1 ? "BlueCamp" : "RedCamp";
        u.model->corps = corps;
        u.model->InitStatusManager(StatusModelType::Army, std::to_string(u.model->Bid));
        auto movement = std::make_shared<ZRPathFindMoveCtrl>();
        movement->position = pos;
        u.army->SetModel(u.model);
        u.army->SetMovement(movement);
        u.ai = std::make_shared<testing_support::RecordingAI>();
        u.army->set_AI(u.ai);
        u.view = std::make_shared<ArmyBaseView>();
        u.army->set_view(u.view);
        u.animator = std::make_shared<testing_support::RecordingAnimator>();
        u.army->set_animator(u.animator);
        auto& body = u.go->add<eng::CapsuleCollider>();
        body.radius = radius;
        // The army gets a plain pointer to a collider that belongs to the scene object, so `go` in
        // the returned struct has to be kept with the army.
        u.army->set_collider(&body);
        u.model->OnArmyLoadFinish(u.army);
        u.statuses = testing_support::RecordingArmyHandler::Install(*u.model);
        M().AddArmy(u.army);
        return u;
    }
    // Keeps the order of the list, so comparisons made with it check the order of the result as
    // well as its members.
    static std::vector<int> Bids(const std::vector<ArmyRef>& units) {
        std::vector<int> bids;
        for (const auto& u : units) bids.push_back(u->model()->Bid);
        return bids;
    }

    // A status kept until the corps attacks, so only a removal takes it.
    static std::shared_ptr<ArmyStatus> Lasting(const Made& u, int gid) {
        auto s = ArmyStatus::CreateSetAttriStatus(NetCasterData(1), AttributeType::Weight, 1);
        s->duration = static_cast<float>(SkDurationType::UntilCorpsEnterAttack);
        s->globalId = gid;
        u.model->StatusManager()->OnSyncAddStatus(s);
        return s;
    }

    eng::Ref<eng::SceneObject> host;
    std::shared_ptr<BattleFieldController> field;
    // Recorders by corps bid, filled by Corps(). A test reads them to see which statuses a corps
    // was asked to apply and which deaths it was told about.
    std::map<int, std::shared_ptr<testing_support::RecordingCorpsHandler>> corpsStatuses;
    std::map<int, std::shared_ptr<testing_support::RecordingCorpsController>> corpsControllers;
};

TEST_F(ArmyRegistryRulesTest, AreaQueryMeasuresToTheBodyRimAndFiltersByKindCampAndCorps) {
    auto blue = Corps(10000100, CardFaction::Army1);
    auto red = Corps(30000100, CardFaction::Army2);
    Made b1 = Unit(blue, 0, CardType::Hero, {4, 0, 0}, 1);
    Made b2 = Unit(blue, 1, CardType::Pawn, {0, 0, 0}, 0.5f);
    Made r1 = Unit(red, 0, CardType::Hero, {0, 3, 0}, 0);
    Made r2 = Unit(red, 1, CardType::Pawn, {0, 0, -2}, 0);
    // Stands at the query point itself and matches the red pawn filter, so any row that let the
    // dead through would show it at once.
    Made deadOne = Unit(red, 2, CardType::Pawn, {0, 0, 0}, 0);
    M().ProcessArmySuicide(deadOne.army);
    // A corps argument of -1 switches the corps filter off.
    const int anyCorps = -1;
    struct Row {
        float radius;
        const char* tags;
        CardType type;
        int corps;
        std::vector<int> bids;
    };
    // Distance runs from the query point to the rim of the body, and the limit is inclusive. b1
    // stands at 4 with radius 1, so its rim is at 3: radius 3 finds it and 2.9 does not. Radius 0
    // still finds b2, whose body covers the point, but not r1, which is 3 up, so height counts.
    // Tags are a comma-separated list matched whole: "Blue" finds nothing. The results come in the
    // order the units were added.
    const std::vector<Row> rows{
        {3, "BlueCamp", CardType::All, anyCorps, {b1.model->Bid, b2.model->Bid}},
        {2.9f, "BlueCamp", CardType::All, anyCorps, {b2.model->Bid}},
        {3, "RedCamp", CardType::All, anyCorps, {r1.model->Bid, r2.model->Bid}},
        {3, "BlueCamp,RedCamp", CardType::All, anyCorps,
         {b1.model->Bid, b2.model->Bid, r1.model->Bid, r2.model->Bid}},
        {3, "Blue", CardType::All, anyCorps, {}},
        {10, "BlueCamp,RedCamp", CardType::Hero, blue->model->Bid, {b1.model->Bid}},
        {10, "BlueCamp,RedCamp", CardType::Pawn, red->model->Bid, {r2.model->Bid}},
        {0, "BlueCamp,RedCamp", CardType::All, anyCorps, {b2.model->Bid}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tags) + " r=" + std::to_string(row.radius));
        EXPECT_EQ(Bids(M().GetTargetInRange({0, 0, 0}, row.radius, row.tags, row.type, row.corps)), row.bids);
    }
}

// Runs three deaths in turn on the same units: a hero with a killer, a pawn without one, and a
// suicide with a killer set. The field is renewed between them because the result of one death
// would otherwise hide what the next one does.
TEST_F(ArmyRegistryRulesTest, DeathRunsTheWholeChainAndSuicideSkipsCorpsRecordsAndVictory) {
    auto blue = Corps(10000100, CardFaction::Army1);
    auto red = Corps(30000100, CardFaction::Army2);
    Made hero = Unit(blue, 0, CardType::Hero);
    Made pawn = Unit(blue, 1, CardType::Pawn);
    Made killer = Unit(red, 0, CardType::Hero);
    Made victim = Unit(red, 1, CardType::Pawn);
    Unit(red, 2, CardType::Hero);  // the opponent keeps a hero after its first dies

    const auto heroStatus = Lasting(hero, 1);
    const auto pawnStatus = Lasting(pawn, 2);
    // The killer has to be set before ProcessArmyDead(), which reads it to credit both the killing
    // unit and the killer's corps record.
    hero.model->Killer = killer.army;
    M().ProcessArmyDead(hero.army);
    EXPECT_EQ(corpsControllers.at(blue->model->Bid)->Count("ProcessHeroDead"), 1);
    EXPECT_EQ(killer.model->killHeroCount, 1);
    EXPECT_EQ(red->model->BattleCorpsInfoRecord->HeroKillHeroCount, 1);
    // Death takes the unit out of the alive lookup only. GetArmy() must still find it, so code
    // that holds a bid can reach a dead unit.
    EXPECT_EQ(M().GetAliveArmy(hero.model->Bid), nullptr);
    EXPECT_EQ(M().GetArmy(hero.model->Bid), hero.army) << "the dead stay registered";
    EXPECT_FALSE(hero.army->collider()->enabled);
    EXPECT_EQ(hero.ai->stopCount, 1);
    EXPECT_TRUE(hero.model->IsDead);
    EXPECT_EQ(hero.statuses->restored, std::vector<std::shared_ptr<ArmyStatus>>{heroStatus}) << "statuses removed";
    EXPECT_TRUE(hero.model->StatusManager()->Items().empty());
    EXPECT_EQ(field->BResult(), BattleResult::LOSE) << "the last local hero fell";

    // A soldier without a killer: corps told, nothing recorded.
    NewField(BattleMode::Adventure);
    M().ProcessArmyDead(victim.army);
    EXPECT_EQ(corpsControllers.at(red->model->Bid)->deadPawns, std::vector<int>{victim.model->Bid});
    EXPECT_EQ(red->model->BattleCorpsInfoRecord->HeroKillPawnCount + red->model->BattleCorpsInfoRecord->PawnKillPawnCount,
              0);
    // Blue still has no hero from the first part, so the check gives LOSE again although the one
    // who died now is a red pawn.
    EXPECT_EQ(field->BResult(), BattleResult::LOSE) << "a soldier's death runs the check too";

    NewField(BattleMode::Adventure);
    // With a killer set, the zero in the kill record below shows that suicide itself skips the
    // credit, rather than there being nobody to credit.
    pawn.model->Killer = killer.army;
    M().ProcessArmySuicide(pawn.army);
    EXPECT_TRUE(corpsControllers.at(blue->model->Bid)->deadPawns.empty());
    EXPECT_EQ(red->model->BattleCorpsInfoRecord->HeroKillPawnCount, 0);
    EXPECT_EQ(field->BResult(), BattleResult::NONE) << "a suicide runs no victory check";
    // What suicide shares with an ordinary death: the unit is marked dead, its collider is
    // switched off, its AI is stopped once and its statuses are removed.
    EXPECT_TRUE(pawn.model->IsDead);
    EXPECT_FALSE(pawn.army->collider()->enabled);
    EXPECT_EQ(pawn.ai->stopCount, 1);
    EXPECT_EQ(pawn.statuses->restored, std::vector<std::shared_ptr<ArmyStatus>>{pawnStatus});
    EXPECT_TRUE(pawn.model->StatusManager()->Items().empty());
    EXPECT_TRUE(M().localAliveArmies().empty());
}

TEST_F(ArmyRegistryRulesTest, VictoryFollowsTheSurvivingHeroesOutsideTheDuelModes) {
    struct Row {
        BattleMode mode;
        int localHeroes, opponentHeroes;  // left after the death
        BattleResult result;
    };
    // The local side is judged first: with no heroes left on either side the result is LOSE, not
    // VICTORY. Heroes left on both sides leave it open. In PK and BO5 the check sets no result,
    // whatever the counts are.
    const std::vector<Row> rows{
        {BattleMode::Adventure, 0, 0, BattleResult::LOSE},    {BattleMode::Adventure, 0, 1, BattleResult::LOSE},
        {BattleMode::Adventure, 1, 0, BattleResult::VICTORY}, {BattleMode::Adventure, 1, 1, BattleResult::NONE},
        {BattleMode::Arena, 1, 0, BattleResult::VICTORY},     {BattleMode::PK, 0, 0, BattleResult::NONE},
        {BattleMode::BO5, 0, 1, BattleResult::NONE},          {BattleMode::BO5, 1, 0, BattleResult::NONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.mode)) + ":" + std::to_string(row.localHeroes) + "," +
                     std::to_string(row.opponentHeroes));
        // The registry is emptied before the new field is made, since each row uses the same corps
        // and unit bids again.
        ArmyManager::Clear();
        NewField(row.mode);
        auto blue = Corps(10000100, CardFaction::Army1);
        auto red = Corps(30000100, CardFaction::Army2);
        Made local = Unit(blue, 0, CardType::Hero);
        Made other = Unit(red, 0, CardType::Hero);
        // The side that keeps no hero lost its own by suicide; a soldier's death runs the check.
        if (row.localHeroes == 0) M().ProcessArmySuicide(local.army);
        if (row.opponentHeroes == 0) M().ProcessArmySuicide(other.army);
        // The suicides above must not have decided anything, so the result read further down can
        // come only from the pawn's death.
        EXPECT_EQ(field->BResult(), BattleResult::NONE);
        Made pawn = Unit(red, 1, CardType::Pawn);
        M().ProcessArmyDead(pawn.army);
        EXPECT_EQ(field->BResult(), row.result);
        EXPECT_EQ(M().LocalSurviveHeroCount(), row.localHeroes);
        EXPECT_EQ(M().OpponentSurviveHeroCount(), row.opponentHeroes);
    }
}

// Covers two kinds of hero query. The bid list serves the local side only and comes back empty for
// Army2 even with two living heroes there, while GetHerosByFaction() serves both sides and answers
// an unsupported faction with no value and a logged error.
TEST_F(ArmyRegistryRulesTest, HeroListsByFactionAndTheirRatios) {
    auto blue = Corps(10000100, CardFaction::Army1);
    auto red = Corps(30000100, CardFaction::Army2);
    Made a = Unit(blue, 0, CardType::Hero);
    Made summoned = Unit(Corps(10000200, CardFaction::Army1), 0, CardType::Hero);
    // The flag on the query decides whether summoned heroes are listed: false leaves this one out,
    // true brings it in.
    summoned.model->SetAsSummonUnit();
    Made b = Unit(red, 0, CardType::Hero);
    b.model->Pcid = a.model->Pcid;  // the same card on both sides: the local one wins
    Made c = Unit(Corps(30000200, CardFaction::Army2), 0, CardType::Hero);
    EXPECT_EQ(M().GetAliveHeroBidsByFaction(CardFaction::Army1, false), std::vector<int>{a.model->Bid});
    EXPECT_EQ(M().GetAliveHeroBidsByFaction(CardFaction::Army1, true),
              (std::vector<int>{a.model->Bid, summoned.model->Bid}));
    EXPECT_TRUE(M().GetAliveHeroBidsByFaction(CardFaction::Army2, true).empty());
    EXPECT_EQ(Bids(*M().GetHerosByFaction(CardFaction::Army2)), (std::vector<int>{b.model->Bid, c.model->Bid}));
    EXPECT_FALSE(M().GetHerosByFaction(CardFaction::Teammate).has_value());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "error faction: Teammate"));

    for (const Made* m : {&a, &summoned, &b, &c}) {
        m->model->InitAttribute(AttributeType::MaxHp, 400);
        m->model->InitAttribute(AttributeType::Hp, 400);
    }
    // Ratios are current over maximum: 100 / 400 = 0.25 for a and 300 / 400 = 0.75 for b. Both
    // have the same card id, so the value under that key tells which side won.
    a.model->SetDynamic(AttributeType::Hp, 100);
    b.model->SetDynamic(AttributeType::Hp, 300);
    const auto hp = M().GetAliveHeroHpRatio();
    // Four heroes give three entries, because a and b share a key. The summoned hero has an entry
    // of its own.
    EXPECT_EQ(hp.size(), 3u);
    EXPECT_EQ(hp.at(a.model->Pcid), 0.25f);
    EXPECT_EQ(hp.at(c.model->Pcid), 1.f);
}

TEST_F(ArmyRegistryRulesTest, CdRatiosAreTheFirstSkillsTimerOverItsCooldownTheLocalCardFirst) {
    auto blue = Corps(10000100, CardFaction::Army1);
    auto red = Corps(30000100, CardFaction::Army2);
    // Makes a skill with the given timer and cooldown, both of which the ratio reads: the timer
    // from the info, the cooldown from the skill base.
    auto skill = [](float timer, float cd) {
        auto base = std::make_shared<SkillBase>(testing_support::MakeRow(skill_rows::Passive()), SkType::Active);
        base->CD = cd;
        auto info = std::make_shared<SkillInfo>();
        info->skBase = base;
        info->CooldownTimer = timer;
        return info;
    };
    Made a = Unit(blue, 0, CardType::Hero);
    // Gives 3 / 12 = 0.25. If the second skill counted, 9 / 10 would show instead.
    a.model->Skills = {skill(3, 12), skill(9, 10)};  // only the first counts
    Made b = Unit(red, 0, CardType::Hero);
    b.model->Pcid = a.model->Pcid;
    b.model->Skills = {skill(1, 2)};
    Made noSkill = Unit(Corps(30000200, CardFaction::Army2), 0, CardType::Hero);
    Made noCooldown = Unit(Corps(30000300, CardFaction::Army2), 0, CardType::Hero);
    // A cooldown of 0 must give a ratio of 0 and not a division of 4 by 0. A hero without skills
    // gets 0 as well, so both still have an entry.
    noCooldown.model->Skills = {skill(4, 0)};
    Made pawn = Unit(blue, 1, CardType::Pawn);
    // The pawn has a skill too, yet gets no entry: the map is for heroes.
    pawn.model->Skills = {skill(1, 1)};
    const auto cd = M().GetAliveHeroCdRatio();
    EXPECT_EQ(cd, (std::map<std::string, float>{
                      {a.model->Pcid, 0.25f}, {noSkill.model->Pcid, 0.f}, {noCooldown.model->Pcid, 0.f}}));
    // Once the local hero is dead it no longer hides the opposing one under the shared card id, so
    // b's own 1 / 2 = 0.5 comes through.
    M().ProcessArmySuicide(a.army);
    EXPECT_EQ(M().GetAliveHeroCdRatio().at(b.model->Pcid), 0.5f);
}

// Adds a map with two coloured renderers and two units of one corps to the fixture. The pause has
// two sides to check: the scene's colours, and the pause and grey state of each unit.
class SkillPauseTest : public ArmyRegistryRulesTest {
protected:
    void SetUp() override {
        ArmyRegistryRulesTest::SetUp();
        // The two renderers hang below this object as children; the tint is expected to reach them
        // there.
        map = eng::SceneObject::create("goMap");
        for (const char* name : {"ground", "tree"}) {
            auto child = eng::SceneObject::create(name);
            child->transform().set_parent(&map->transform());
            auto& r = child->add<eng::Renderer>();
            auto mat = std::make_shared<eng::Material>(name);
            // Holds the shared ownership of the materials for the whole test, since the renderer
            // is given only a Ref made from the raw pointer.
            materials.push_back(mat);
            r.shared_materials.push_back(eng::Ref<eng::Material>(mat.get()));
            renderers.push_back(&r);
        }
        renderers[0]->material()->set_color("_Color", {0.3f, 0.7f, 0.9f, 0.8f});
        renderers[1]->material()->set_color("_Color", {1, 0.1f, 0.55f, 1});
        // Read back from the materials after they are set, so the restored colours are compared
        // with what the materials really held.
        for (eng::Renderer* r : renderers) before.push_back(r->material()->get_color("_Color"));
        auto blue = Corps(10000100, CardFaction::Army1);
        caster = Unit(blue, 0, CardType::Hero);
        other = Unit(blue, 1, CardType::Pawn);
    }
    std::vector<eng::Color> Colors() const {
        std::vector<eng::Color> out;
        for (eng::Renderer* r : renderers) out.push_back(r->material()->get_color("_Color"));
        return out;
    }
    // The scene has its colours back and both units run, ungreyed.
    void ExpectRestored() const {
        EXPECT_EQ(Colors(), before);
        for (const Made* u : {&caster, &other}) {
            EXPECT_FALSE(u->army->isPause());
            EXPECT_FALSE(u->view->grayed);
            EXPECT_FALSE(u->animator->isPause());
        }
    }
    eng::Ref<eng::SceneObject> map;
    std::vector<std::shared_ptr<eng::Material>> materials;
    std::vector<eng::Renderer*> renderers;
    std::vector<eng::Color> before;
    Made caster, other;
};

TEST_F(SkillPauseTest, GreysAllButTheCasterForTwoScaledSecondsAndRestoresBitIdentical) {
    M().PauseArmy(caster.model->Bid);
    EXPECT_TRUE(M().pauseTime);
    // Red, green and blue are halved while alpha stays at 0.8.
    EXPECT_EQ(Colors()[0], (eng::Color{0.3f * 0.5f, 0.7f * 0.5f, 0.9f * 0.5f, 0.8f}));
    // The caster is paused as an army like the other unit, but its view keeps its colours and its
    // animator runs on, so the skill animation can still play.
    EXPECT_TRUE(caster.army->isPause());
    EXPECT_FALSE(caster.view->grayed);
    EXPECT_FALSE(caster.animator->isPause());
    EXPECT_TRUE(other.army->isPause());
    EXPECT_TRUE(other.view->grayed);
    EXPECT_TRUE(other.animator->isPause());
    // Frames are counted from dt(), cut down to a whole number, so this stops just short of 1.9 s.
    // The ten frames after it carry the clock past the 2 s mark.
    Frames(static_cast<int>(1.9f / dt()));
    EXPECT_TRUE(M().pauseTime);
    Frames(10);
    EXPECT_FALSE(M().pauseTime);
    ExpectRestored();
}

TEST_F(SkillPauseTest, AMaterialWithoutAMainColourIsLeftAlone) {
    auto child = eng::SceneObject::create("water");
    child->transform().set_parent(&map->transform());
    auto& r = child->add<eng::Renderer>();
    auto plain = std::make_shared<eng::Material>("water");
    r.shared_materials.push_back(eng::Ref<eng::Material>(plain.get()));
    // The pause must neither fail on this material nor add a "_Color" to it, and the restore after
    // 2 s must not write one either. The other two renderers are still tinted and restored as
    // usual.
    M().PauseArmy(caster.model->Bid);
    EXPECT_FALSE(r.material()->has_color("_Color"));
    Frames(static_cast<int>(2.2f / dt()));
    EXPECT_FALSE(r.material()->has_color("_Color"));
    ExpectRestored();
}

TEST_F(SkillPauseTest, TimeScaleZeroNeverRestores) {
    M().PauseArmy(caster.model->Bid);
    // The wait runs on scaled time, so at scale 0 it makes no progress however many frames pass.
    eng::Time::set_time_scale(0);
    Frames(200);
    EXPECT_TRUE(M().pauseTime);
    EXPECT_TRUE(other.army->isPause());
    // The scale is global state and is put back so that later code runs at normal speed.
    eng::Time::set_time_scale(1);
}

TEST_F(SkillPauseTest, OverlappingPausesTintOnceAndRestoreEveryUnitOnce) {
    M().PauseArmy(caster.model->Bid);
    Frames(static_cast<int>(1.5f / dt()));
    // The second caster is the soldier: the first caster now greys too.
    M().PauseArmy(other.model->Bid);
    // Still half of the original, (1, 0.1, 0.55) to (0.5, 0.05, 0.275). A second tint on top would
    // give a quarter, and saving the tinted colours as the originals would spoil the restore.
    EXPECT_EQ(Colors()[1], (eng::Color{0.5f, 0.1f * 0.5f, 0.55f * 0.5f, 1}));
    EXPECT_TRUE(caster.view->grayed);
    EXPECT_TRUE(other.view->grayed) << "greyed by the first pause, it stays so";
    // The clock now stands at about 3 s. The first pause alone would have ended at 2 s; the second
    // began at 1.5 s and ends at 3.5 s, so the last wait, up to about 4 s, goes past it.
    Frames(static_cast<int>(1.5f / dt()));
    EXPECT_TRUE(M().pauseTime) << "the second pause restarts the 2 s";
    Frames(static_cast<int>(1.0f / dt()));
    EXPECT_FALSE(M().pauseTime);
    ExpectRestored();
}

TEST_F(SkillPauseTest, ClearCancelsThePendingRestore) {
    M().PauseArmy(caster.model->Bid);
    // Clearing drops the restore along with the registry, so units and scene stay as the pause
    // left them. A caller that clears during a pause cannot count on the colours coming back.
    ArmyManager::Clear();
    Frames(static_cast<int>(3 / dt()));
    EXPECT_TRUE(other.army->isPause()) << "the cleared registry restores nothing";
    // Halving a float is exact here, so 0.3 * 0.5 equals the literal 0.15 and the comparison needs
    // no tolerance.
    EXPECT_EQ(Colors()[0], (eng::Color{0.15f, 0.35f, 0.45f, 0.8f}));
}

TEST_F(ArmyRegistryRulesTest, RandomFocusChoosesOneHeroPerPassAndCyclesThroughAll) {
    std::vector<Made> heroes;
    for (int i = 0; i < 3; ++i) heroes.push_back(Unit(Corps(10000100 + 100 * i, CardFaction::Army1), 0, CardType::Hero));
    Made enemy = Unit(Corps(30000100, CardFaction::Army2), 0, CardType::Hero);
    std::vector<int> chosen;
    // A pass asks each local hero once, and exactly one gets true. Three passes use up the three
    // heroes and the fourth begins a new cycle. Its pick may repeat any earlier one, so only the
    // first three are collected.
    for (int pass = 0; pass < 4; ++pass) {
        int trues = 0;
        for (const Made& h : heroes) {
            if (M().CheckRandomFocus(*h.model)) {
                ++trues;
                if (pass < 3) chosen.push_back(h.model->Bid);
            }
            // Asked in the middle of the pass: an opposing hero gets false and must not use up the
            // pass or disturb its choice.
            EXPECT_FALSE(M().CheckRandomFocus(*enemy.model));
        }
        EXPECT_EQ(trues, 1) << "pass " << pass;
        EXPECT_EQ(chosen.size(), static_cast<size_t>(std::min(pass + 1, 3)));
    }
    std::vector<int> sorted = chosen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "each hero once per cycle";

    // A hero that died leaves the cycle.
    M().ProcessArmySuicide(heroes[0].army);
    // With two heroes left there must still be one choice in each pass. If the dead hero stayed in
    // the cycle, a pass could choose it and give no true at all.
    for (int pass = 0; pass < 2; ++pass) {
        int trues = 0;
        for (int i = 1; i < 3; ++i) trues += M().CheckRandomFocus(*heroes[i].model) ? 1 : 0;
        EXPECT_EQ(trues, 1);
        EXPECT_EQ(M().dicNotFocused.count(heroes[0].model->Bid), 0u);
    }
}

TEST_F(ArmyRegistryRulesTest, RandomFocusWithScriptedPicksAmongTheHeroesNotChosenYet) {
    std::vector<Made> heroes;
    for (int i = 0; i < 3; ++i) heroes.push_back(Unit(Corps(10000100 + 100 * i, CardFaction::Army1), 0, CardType::Hero));
    // Each pass draws an index into the heroes not chosen yet, in bid order.
    eng::Random::script_ints({2, 0, 0, 1});
    // The draws 2, 0, 0, 1 work out like this: index 2 of the three heroes is the third; index 0
    // of the remaining two is the first; index 0 of the one left is the second. Then the list is
    // full again, and index 1 is the second hero once more, so the same hero can be chosen twice
    // in a row across cycles.
    const std::vector<std::vector<bool>> expected{
        {false, false, true}, {true, false, false}, {false, true, false}, {false, true, false}};
    for (const auto& pass : expected) {
        std::vector<bool> got;
        for (const Made& h : heroes) got.push_back(M().CheckRandomFocus(*h.model));
        EXPECT_EQ(got, pass);
    }
    // All four numbers are used up by four passes: one draw for a pass, not one for each hero
    // asked, and a draw even when only one hero is left.
    EXPECT_EQ(eng::Random::scripted_left(), 0);
}

TEST_F(ArmyRegistryRulesTest, BattleStartAndEndReachCorpsAndTheLiving) {
    auto blue = Corps(10000100, CardFaction::Army1);
    blue->model->InitAttribute(AttributeType::MoveSpeed, 42);
    // The current speed is moved off its base of 42, so that the battle start can be seen to put
    // it back.
    blue->model->SetDynamic(AttributeType::MoveSpeed, 7);
    Made alive = Unit(blue, 0, CardType::Hero);
    Made dead = Unit(blue, 1, CardType::Pawn);
    M().ProcessArmySuicide(dead.army);
    // The units' own speed of 1 differs from the corps speed, which shows where the value in the
    // requested status comes from.
    for (const Made* u : {&alive, &dead}) u->model->InitAttribute(AttributeType::MoveSpeed, 1);
    blue->model->SetHero(std::static_pointer_cast<HeroServiceLocator>(alive.army));
    M().ProcessBattleInit();
    EXPECT_EQ(blue->model->GetDynamic(AttributeType::MoveSpeed), 42);
    const auto& asked = alive.statuses->applied;
    ASSERT_EQ(asked.size(), 1u) << "the hero is asked too";
    EXPECT_EQ(asked[0]->attriType, AttributeType::MoveSpeed);
    // The corps speed of 42 is passed on as text with two decimals, in a MoveSpeed status
    // requested from the living unit.
    EXPECT_EQ(asked[0]->dynamicParam, "42.00");
    EXPECT_TRUE(dead.statuses->applied.empty()) << "a dead unit's statuses are dropped";
    EXPECT_TRUE(blue->model->IsMoveByHero);
    M().StartAllAI();
    EXPECT_EQ(alive.ai->startCount, 1);
    EXPECT_EQ(dead.ai->startCount, 0);
    EXPECT_FALSE(blue->AI->IsSuspend());
    M().StopAllAI();
    // One stop came from the suicide and one from StopAllAI(), which goes through the dead as
    // well. StartAllAI() passes over them, so the dead unit's start count stays at 0.
    EXPECT_EQ(dead.ai->stopCount, 2) << "the dead are stopped again";
    EXPECT_TRUE(blue->AI->IsSuspend());
}

TEST_F(ArmyRegistryRulesTest, CorpsSightExpandsOnceAndRemoteStartsAtEighty) {
    auto blue = Corps(10000100, CardFaction::Army1);
    blue->model->InitAttribute(AttributeType::SightRange, 60);
    blue->model->ExpandSightRange();
    // The second call must request no further status. The expansion changes only the current
    // sight, to 10000; the base value stays 60.
    blue->model->ExpandSightRange();
    EXPECT_EQ(corpsStatuses[10000100]->applied.size(), 1u);
    EXPECT_EQ(blue->model->GetDynamic(AttributeType::SightRange), 10000);
    EXPECT_EQ(blue->model->GetOrigin(AttributeType::SightRange), 60);
    // The limit is inclusive: 79.9 is not remote, and exactly 80 is.
    for (float radius : {79.9f, 80.f}) {
        blue->model->InitAttribute(AttributeType::CorpsAttackAreaRadius, radius);
        EXPECT_EQ(blue->model->IsRemoteUnit(), radius >= 80);
    }
}

}  // namespace

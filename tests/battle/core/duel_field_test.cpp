// The hero duel and the best-of-five: the bouts as the duel HUD's timeline
// drives them (heroes without soldiers, the Bow radius, the bars, the start,
// the camera), the decision (single and double defeats, exhausted lineups,
// the challenger, the kill counts), the time-out rule, the best-of-five score
// and "WinInfo", and the split screen's textures.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BO5BattleFieldCtrl.h"
#include "cards/BattleInfo.h"
#include "battle/setup/PKHeroManager.h"
#include "battle/skills/BattleFieldSkillManager.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/HeroController.h"
#include "battle/view/BattleFieldPKUIController.h"
#include "cards/CardPawnModel.h"
#include "cards/MonsterInfo.h"
#include "engine/log.h"
#include "engine/render_texture.h"
#include "engine/ui/camera.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "battle/skills/SkillManager.h"
#include "battle/view/HeroBloodBar.h"
#include "tests/battle/view/duel_fixture.h"
#include "ui/core/UIRoot.h"

namespace army_factory_testing {
namespace {

// Plays whole duels against simulated time. Duel() sets up field, roster and controller,
// StartBouts() runs up to the first fight, and Fall() or Bout() ends fights the way the game does,
// through a death event on the bus. The tests then read the outcome from the field, the controller
// and its HUD. The waits follow the HUD's timeline, so a change to its timing must be matched in
// the helpers here.
class DuelFieldTest : public DuelFixture {
protected:
    // The cooldown rule and the bout's time limit join the configuration.
    std::vector<std::pair<std::string, std::string>> DuelConfig() const override {
        // The last value is the length of a bout in seconds; the time-out test runs exactly that
        // long.
        return {{"max_cd_reduce_percent", "50"}, {"cd_reduce_factor", "100"}, {"nomal_battle_time", "60"}};
    }
    void SetUp() override {
        DuelFixture::SetUp();
        BareUiRoot();
        // The split screen's texture size is worked out from the canvas, so the size is fixed
        // before a field is made.
        if (auto ctrl = UIRootCtrl::inst()) ctrl->canvasSize = {1920, 1080};
        // The duel's monster table: a boss at cell 2.
        auto info = std::make_shared<BattleInfo>();
        info->id = "b1";
        for (int cell : {1, 2}) {
            auto monster = std::make_shared<MonsterInfo>();
            monster->boss = cell == 2;
            info->monsters.Set(cell, monster);
        }
        // "b1" is the id that Duel() hands to Init.
        battles->cache.Set("b1", info);
    }
    void TearDown() override {
        // The controller goes first, while the field and host it was set up with still exist.
        duel.reset();
        DuelFixture::TearDown();
    }

    // p1 (Army1) lines up "A1".."An" on positions 1..n, p2 (Army2) "E1".."Em".
    void Lineups(BattleMode mode, int own, int other, const std::vector<std::string>& bows = {}) {
        BattleCardManager::Groups groups;
        for (auto [pid, prefix, count] : {std::tuple{"p1", "A", own}, std::tuple{"p2", "E", other}}) {
            auto deck = std::make_shared<CardGroupModel>();
            deck->Num = 1;
            for (int i = 1; i <= count; ++i) {
                const std::string pcid = prefix + std::to_string(i);
                auto card = HeroCard(pcid);
                if (std::find(bows.begin(), bows.end(), pcid) != bows.end()) {
                    // The soldier model is copied before its type is changed, so that other cards
                    // sharing the model do not turn into Bow as well.
                    card->cardPawn = std::make_shared<CardPawnModel>(*card->cardPawn);
                    card->cardPawn->army_type = ArmyType::Bow;
                }
                deck->FormAddHero(card, i);
                // Two soldiers each, so a test can tell that a duel leaves them out on the field
                // but keeps the count in the roster.
                deck->SetPawnNum(pcid, 2);
            }
            groups.Set(pid, deck);
        }
        BattleCardManager::Inst().Startup(mode, groups, eng::Json::object());
    }
    // The order matters: the roster is filled by Lineups before the controller creates its army
    // from it, and the field counts as started before Init. The fixture keeps the controller
    // alive, and the returned reference has the concrete type; it is valid until the next call of
    // Duel() or the end of the test.
    template <class T = PKBattleFieldCtrl>
    T& Duel(BattleMode mode, int own, int other, const eng::Json& params = {{"challengerPid", "p1"}},
            const std::vector<std::string>& bows = {}) {
        Field(mode);
        Lineups(mode, own, other, bows);
        auto made = std::make_shared<T>();
        duel = made;
        field->IsBattleStarted = true;
        made->Init("b1", mode, host.get());
        made->OnEnterBattle();
        made->CreateInitialArmy(mode, params);
        return *made;
    }
    // The duel begun and its first bout started (hero start battle at 1.3 s).
    void StartBouts() {
        duel->OnBattleStart();
        // Leaves 0.1 s of margin after the start at 1.3 s.
        Run(1.4f);
    }
    std::string Fighter(CardFaction side) const {
        auto hero = duel->CurrentHero(side);
        return hero ? hero->model()->Pcid : "-";
    }
    // The side's fighter falls to the other side's: its death reaches the HUD from the bus.
    void Fall(CardFaction side) {
        auto victim = duel->CurrentHero(side);
        ASSERT_NE(victim, nullptr);
        // The act kills the hero, while the event tells the duel who fell and to whom; a fall
        // needs both.
        victim->controller()->DoSuicideAct();
        auto dead = BEventParam::ArmyDeadParam();
        dead->victimBID = victim->model()->Bid;
        // The other side's current hero counts as the killer even if it has just fallen itself. In
        // a double defeat with Army1 first, A1 is still current when E1 falls and is credited with
        // the kill.
        dead->casterBID = duel->CurrentBid(side == kA1 ? kA2 : kA1);
        BGame::EventSystem().DispatchEvent(BEventID::ArmyDead, dead);
    }
    // A bout ended by falls, then the wait into the next bout's start.
    void Bout(std::vector<CardFaction> falling) {
        // No time passes between the falls, so two sides in the list make a double defeat in one
        // bout and not two defeats in a row.
        for (CardFaction side : falling) Fall(side);
        // After 0.6 s the defeat has been decided. If the battle goes on, 3 s lead to the next
        // bout and 1.4 s to its start; a decided battle has no next bout to wait for.
        Run(0.6f);
        if (field->BResult() == BattleResult::NONE) Run(3 + 1.4f);
    }

    // A table's next case starts on an empty field.
    void NextCase() {
        // Destroyed objects go at the end of a frame, so one frame is run before the managers are
        // cleared.
        eng::destroy(*host);
        Frames(1);
        ArmyManager::Clear();
        BattleCardManager::Clear();
    }

    // The best-of-five HUD's win icons of a side grown to a won one's size.
    static std::vector<bool> Grown(const BattleFieldBO5UIController& hud, CardFaction side) {
        std::vector<bool> grown;
        // An icon that is missing counts as not grown.
        for (const auto& icon : hud.WinIcons(side)) grown.push_back(icon && icon->size_delta() == hud._iconSize);
        return grown;
    }
    // The tie-break effects the HUD added to its top middle.
    static int TieBreaks(const BattleFieldBO5UIController& hud) {
        int n = 0;
        eng::Transform& top = hud.goTopMid->transform();
        // The comparison adds 1 for each child with the effect's name, so a doubled effect would
        // show as 2.
        for (int i = 0; i < top.child_count(); ++i) n += top.child(i).owner().name() == "ef_ui_juesjdjs";
        return n;
    }

    // Held by the base type, so the helpers serve the best-of-five as well.
    std::shared_ptr<PKBattleFieldCtrl> duel;
};

// Follows one bout along its timeline. At 1.1 s the heroes stand ready but idle, at 1.4 s the
// fight has begun, and at 3.1 s the close-ups have left and the blood bars appear.
TEST_F(DuelFieldTest, ABoutBringsOneHeroASideWithoutSoldiersAndStartsThemWhenTheCloseUpsAreIn) {
    // E1 is the Bow hero; it differs from A1 in the soldier type only, so the two attack radii can
    // be compared directly.
    auto& pk = Duel(BattleMode::PK, 3, 3, {{"challengerPid", "p1"}}, {"E1"});
    EXPECT_EQ(pk.pkUI()->CurrentHeroIdx(kA1), 0) << "nobody is built at entry";
    pk.OnBattleStart();
    Run(1.1f);
    ASSERT_EQ(Fighter(kA1), "A1");
    ASSERT_EQ(Fighter(kA2), "E1");
    for (CardFaction side : {kA1, kA2}) {
        auto hero = pk.CurrentHero(side);
        EXPECT_TRUE(hero->corps->model->pawns.empty()) << "the corps is built with its hero only";
        EXPECT_EQ(hero->position(), PKHeroManager::GetBattleStartPos(side));
        const auto* bar = pk.BloodBarOf(hero->model()->Bid);
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->showBloodBar()) << "hidden while the close-ups show";
        EXPECT_FALSE(bar->isBoss);
        EXPECT_FALSE(SkillManager::Inst().HasPassiveWC(hero->model()->Bid)) << "the war cries come at the bout's start";
    }
    for (const auto& record : BattleCardManager::Inst().BattleCorpsDatas())
        EXPECT_EQ(record->PawnCount(), 2) << "the record's soldier count is restored";
    const float own = pk.CurrentHero(kA1)->corps->model->GetDynamic(AttributeType::CorpsAttackAreaRadius);
    const float bow = pk.CurrentHero(kA2)->corps->model->GetDynamic(AttributeType::CorpsAttackAreaRadius);
    EXPECT_GT(own, 0);
    EXPECT_FLOAT_EQ(bow, own * 0.5f) << "a Bow hero (same card otherwise) fights with half its corps attack radius";
    EXPECT_FALSE(pk.inFocus());
    EXPECT_EQ(pk.pkUI()->CurrentHeroIdx(kA1), 1);
    EXPECT_EQ(pk.pkUI()->SideOfCurrentHero(pk.CurrentBid(kA2)), kA2);
    EXPECT_EQ(pk.battleFieldSkillManager()->onBattleStartChecks, 1) << "the battle-start battle-field skills, every bout";

    ASSERT_FALSE(pk.CurrentHero(kA1)->model()->Skills.empty());
    // Sets the cooldown to 0, so that a full cooldown later can only come from the start of the
    // bout.
    pk.CurrentHero(kA1)->model()->Skills[0]->RefreshCooldown(0);
    Run(0.3f);  // 1.4 s: the close-ups are in and the bout starts
    EXPECT_TRUE(pk.inFocus());
    EXPECT_TRUE(pk.pkUI()->timerRunning());
    ASSERT_EQ(pk.battleFieldSkillManager()->beforeBattleUnits.size(), 2u);
    auto own1 = pk.CurrentHero(kA1);
    // The manager keeps weak references, so the unit has to be locked before it is compared.
    EXPECT_EQ(pk.battleFieldSkillManager()->beforeBattleUnits[0].lock(), own1);
    const auto& skill = own1->model()->Skills[0];
    // The expected value is the skill's cooldown after the reduction by intelligence, which uses
    // the two cooldown values in DuelConfig(). The tolerance covers the 0.1 s that has already run
    // down.
    EXPECT_NEAR(skill->CooldownTimer,
                SkillHelper::CDReducedByIntell(skill->skBase->CD, own1->model()->Intell, own1->model()), 0.15f)
        << "the first skill's cooldown starts again (counting since 1.3 s)";
    for (CardFaction side : {kA1, kA2}) {
        const int bid = pk.CurrentBid(side);
        EXPECT_TRUE(SkillManager::Inst().HasActiveWC(bid)) << "war cry of the hero with a skill";
        EXPECT_TRUE(SkillManager::Inst().HasPassiveWC(bid));
    }
    EXPECT_FALSE(pk.BloodBarOf(own1->model()->Bid)->showBloodBar());
    Run(1.7f);  // 3.1 s: the close-ups slide out
    EXPECT_TRUE(pk.BloodBarOf(own1->model()->Bid)->showBloodBar());

    // The camera follows the two fighters' middle.
    own1->gameObject->transform().set_position({0, 0, -40});
    pk.CurrentHero(kA2)->gameObject->transform().set_position({0, 0, 20});
    pk.CameraFocusHeroCenter();
    EXPECT_EQ(pk.cameraPos(), (eng::Vec3{103.38f, 42.8f, -10}));
    EXPECT_EQ(pk.heroManager()->GetReferee()->cameraTarget(), -10);
}


// A fallen hero is replaced by the next in its lineup, and the battle ends when a side has none
// left. If both run out in the same bout, the challenger loses, so the same double defeat is a
// loss for us with "p1" and a victory with "p2".
TEST_F(DuelFieldTest, TheBeatenSideSendsItsNextHeroAndTheSideWithoutHeroesLoses) {
    struct Case {
        const char* name;
        int own, other;
        const char* challengerPid;
        std::vector<std::vector<CardFaction>> bouts;  // who falls in each bout
        std::vector<std::string> fighters;           // Army1 / Army2 after the bouts, "-" for none
        BattleResult result;
        // Only kills by Army1's heroes are counted, which is why the row where we lose our one
        // hero expects an empty object. In the last row A1 beats E1, falls to E2, and A2 beats E2:
        // one kill each, with A2 and E3 left.
        eng::Json kills;
    } cases[] = {
        {"single defeat: the winner stays", 3, 3, "p1", {{kA2}}, {"A1", "E2"}, BattleResult::NONE, {{"A1", 1}}},
        {"double defeat: both replaced", 3, 3, "p1", {{kA1, kA2}}, {"A2", "E2"}, BattleResult::NONE, {{"A1", 1}}},
        {"the opponent runs out", 2, 1, "p1", {{kA2}}, {"A1", "-"}, BattleResult::VICTORY, {{"A1", 1}}},
        {"we run out", 1, 2, "p1", {{kA1}}, {"-", "E1"}, BattleResult::LOSE, eng::Json::object()},
        {"both run out: the challenger (us) loses", 1, 1, "p1", {{kA1, kA2}}, {"-", "-"}, BattleResult::LOSE, {{"A1", 1}}},
        {"both run out: the challenger (them) loses", 1, 1, "p2", {{kA1, kA2}}, {"-", "-"}, BattleResult::VICTORY,
         {{"A1", 1}}},
        {"three kills by one hero", 2, 3, "p1", {{kA2}, {kA2}, {kA2}}, {"A1", "-"}, BattleResult::VICTORY, {{"A1", 3}}},
        {"kills by two heroes", 2, 3, "p1", {{kA2}, {kA1}, {kA2}}, {"A2", "E3"}, BattleResult::NONE,
         {{"A1", 1}, {"A2", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& pk = Duel(BattleMode::PK, c.own, c.other, {{"challengerPid", c.challengerPid}});
        StartBouts();
        for (const auto& falling : c.bouts) Bout(falling);
        EXPECT_EQ(field->BResult(), c.result);
        EXPECT_EQ((std::vector<std::string>{Fighter(kA1), Fighter(kA2)}), c.fighters);
        EXPECT_EQ(pk.KillCount, c.kills);
        // An undecided battle must have its next fight running by now; a decided one must have
        // closed its HUD.
        if (c.result == BattleResult::NONE) {
            EXPECT_TRUE(pk.inFocus()) << "the next bout is on";
            EXPECT_TRUE(pk.pkUI()->timerRunning());
        } else {
            EXPECT_TRUE(pk.pkUI()->over());
        }
        NextCase();
    }
}

TEST_F(DuelFieldTest, TheWinnerPosesAndTheRefereeRaisesTheFlagOfItsSide) {
    auto& pk = Duel(BattleMode::PK, 3, 3);
    StartBouts();
    auto winner = pk.CurrentHero(kA1);
    Fall(kA2);
    Run(0.6f);
    EXPECT_EQ(winner->controller()->GetAction(), AnimAction::Win);
    // Each side has its own flag: "right_win" belongs to Army1 and "left_win" to Army2.
    EXPECT_EQ(RefereePlayed(*pk.heroManager(), "right_win"), 1) << "Army1 won";
    EXPECT_EQ(RefereePlayed(*pk.heroManager(), "left_win"), 0);
    EXPECT_FALSE(pk.pkUI()->timerRunning()) << "paused at the defeat";
    EXPECT_FALSE(pk.inFocus());
    // The defeated are listed by position in the lineup, counted from 1.
    EXPECT_EQ(pk.heroManager()->Defeated(kA2), std::vector<int>{1});
    // A winner no longer on the field is ignored.
    pk.SetHeroOnWin({12345});
    // Still 1, the flag raised for the real winner; the unknown bid added none.
    EXPECT_EQ(RefereePlayed(*pk.heroManager(), "right_win"), 1);
}

TEST_F(DuelFieldTest, WithoutAChallengerTheDuelWarnsAndArmy1Challenges) {
    // The capture is in place before the duel is made, because the warning comes while the duel is
    // being set up.
    eng::LogCapture log;
    auto& pk = Duel(BattleMode::PK, 1, 1, eng::Json::object());
    EXPECT_TRUE(log.has(eng::LogLevel::Warning, PKBattleFieldCtrl::kNoChallengerWarning));
    EXPECT_EQ(pk.challenger(), kA1);
    NextCase();
    auto& other = Duel(BattleMode::PK, 1, 1, {{"challengerPid", "p2"}});
    EXPECT_EQ(other.challenger(), kA2);
}

// The hero with fewer hit points falls. On equal hit points both fall if each side has heroes
// left; otherwise only the challenger falls, so the last bout still has a winner.
TEST_F(DuelFieldTest, ATimeOutFellsTheWeakerHeroOrOnEqualHitPointsByTheLineups) {
    struct Case {
        const char* name;
        int own, other;
        const char* challengerPid;
        // Hit points of Army1's and Army2's hero when the time runs out.
        int hp1, hp2;
        std::vector<std::string> fighters;  // after the fall and the next bout
        BattleResult result;
        int leftFlags, rightFlags;          // the referee's flags for the winner
    } cases[] = {
        {"Army1 weaker", 3, 3, "p1", 100, 200, {"A2", "E1"}, BattleResult::NONE, 1, 0},
        {"Army2 weaker", 3, 3, "p1", 300, 200, {"A1", "E2"}, BattleResult::NONE, 0, 1},
        // The first winner named (Army2's, Army1 fell first) is gone too: nobody poses.
        {"equal, heroes left on both sides: both fall", 3, 3, "p1", 200, 200, {"A2", "E2"}, BattleResult::NONE, 0, 0},
        {"equal in our last bout: the challenger (us) falls", 1, 3, "p1", 200, 200, {"-", "E1"}, BattleResult::LOSE, 0, 0},
        {"equal in their last bout: the challenger (them) falls", 3, 1, "p2", 200, 200, {"A1", "-"},
         BattleResult::VICTORY, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& pk = Duel(BattleMode::PK, c.own, c.other, {{"challengerPid", c.challengerPid}});
        StartBouts();
        // The added 0.7 shows that whole points are compared: 200.7 against 200 counts as equal
        // and not as a win for Army1.
        pk.CurrentHero(kA1)->model()->SetDynamic(AttributeType::Hp, static_cast<float>(c.hp1) + 0.7f);
        pk.CurrentHero(kA2)->model()->SetDynamic(AttributeType::Hp, static_cast<float>(c.hp2));
        Run(60);  // the bout's limit
        EXPECT_FALSE(pk.pkUI()->timerRunning());
        Run(0.6f);
        // The same wait as in Bout(), 3 s and 1.4 s, into the next fight.
        if (field->BResult() == BattleResult::NONE) Run(4.4f);
        EXPECT_EQ(field->BResult(), c.result);
        EXPECT_EQ((std::vector<std::string>{Fighter(kA1), Fighter(kA2)}), c.fighters);
        // The flag is that of the side still standing: Army1 weaker raises "left_win" once. In the
        // rows with equal hit points no flag is raised.
        EXPECT_EQ(RefereePlayed(*pk.heroManager(), "left_win"), c.leftFlags) << "the killer is the other side's hero";
        EXPECT_EQ(RefereePlayed(*pk.heroManager(), "right_win"), c.rightFlags);
        NextCase();
    }
}

TEST_F(DuelFieldTest, ATimeOutOrAVoiceWithoutAFighterOrWithoutSoundsDoesNothing) {
    eng::LogCapture log;
    auto& pk = Duel(BattleMode::PK, 1, 1);
    // Nothing has started yet, so neither side has a fighter; the three calls must cope with that.
    pk.OnBattleTimeOut();
    pk.PlayeArmy1Audio();
    pk.PlayeArmy2Audio();
    StartBouts();
    pk.CurrentHero(kA1)->model()->PersonalitySfx = "";
    // Separators alone name no sound, the same as an empty text, so neither hero may cause a load
    // attempt.
    pk.CurrentHero(kA2)->model()->PersonalitySfx = ";;";
    pk.PlayeArmy1Audio();
    pk.PlayeArmy2Audio();
    Run(0.1f);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "SFX_Personality"), 0);
    // A hero with sounds plays one of them.
    pk.CurrentHero(kA1)->model()->PersonalitySfx = "hey;ho";
    pk.PlayeArmy1Audio();
    Run(0.1f);
    // One of the two names is picked, and both begin with "h"; the check holds whichever it is.
    EXPECT_EQ(log.count(eng::LogLevel::Error, "BuildOut/Sounds/SFX_Personality/h"), 1) << "no such clip here: its load error";
    EXPECT_EQ(field->BResult(), BattleResult::NONE);
}

// Checks the two close-up views in their three states: parked out of sight, attached to the
// fighters during the split screen, and released with the field.
TEST_F(DuelFieldTest, TheSplitScreenTexturesFitTheCanvasAndGoWithTheField) {
    auto& pk = Duel(BattleMode::PK, 2, 2);
    EXPECT_EQ(pk.textureSize(), (PKBattleFieldCtrl::TextureSize{1132, 1080}));
    // A view slides by its own width: from 1526 outside to 394 inside is 1132, the texture's
    // width. The left side has the same numbers with a minus sign.
    const auto p = pk.pkUI()->splitScreenParam();
    EXPECT_FLOAT_EQ(p.leftIn, -394);
    EXPECT_FLOAT_EQ(p.leftOut, -1526);
    EXPECT_FLOAT_EQ(p.rightIn, 394);
    EXPECT_FLOAT_EQ(p.rightOut, 1526);
    // Both sides pass through the same checks; the tuple holds what belongs to one side and the x
    // position where its view waits.
    for (auto [texture, camera, image, parent, out] :
         {std::tuple{pk.leftTexture().get(), pk.leftCamera(), pk.pkUI()->LeftCameraRenderTexture,
                     pk.pkUI()->LeftCameraRenderTextureParent, -1526.f},
          std::tuple{pk.rightTexture().get(), pk.rightCamera(), pk.pkUI()->RightCameraRenderTexture,
                     pk.pkUI()->RightCameraRenderTextureParent, 1526.f}}) {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), 1132);
        EXPECT_EQ(texture->height(), 1080);
        EXPECT_EQ(texture->depth(), 24);
        EXPECT_EQ(texture->format(), eng::RenderTextureFormat::ARGB32);
        ASSERT_NE(camera, nullptr);
        // Camera and image must share this one texture: what the camera draws is what the HUD
        // shows.
        EXPECT_EQ(camera->target_texture.get(), texture);
        EXPECT_EQ(image->get<eng::RawImage>()->texture.get(), texture);
        EXPECT_EQ(parent->transform().local_position(), (eng::Vec3{out, 0, 0})) << "out of sight";
        EXPECT_EQ(parent->get<eng::LayoutRect>()->size_delta(), (eng::Vec2{1132, 1080}));
        EXPECT_EQ(camera->owner().transform().position(), (eng::Vec3{-10000, -10000, 0}));
    }
    // The close-ups follow the fighters during the split screen, then park again.
    pk.OnBattleStart();
    // Past the point where the heroes appear and before the close-ups slide out, so the camera is
    // attached to its hero at a fixed offset.
    Run(1.1f);
    auto hero = pk.CurrentHero(kA1);
    EXPECT_EQ(pk.leftCamera()->owner().transform().parent(), &hero->gameObject->transform());
    const eng::Vec3 at = pk.leftCamera()->owner().transform().position();
    const eng::Vec3 expected = hero->gameObject->transform().position() + eng::Vec3{50, 7.35f, -0.021f};
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.y, expected.y, 1e-3f);
    EXPECT_NEAR(at.z, expected.z, 1e-3f);
    // 3.2 s after the start the close-ups are over. The cameras must be detached by then, or they
    // would go on following the heroes, and be destroyed with them.
    Run(2.1f);
    EXPECT_EQ(pk.leftCamera()->owner().transform().parent(), nullptr);
    EXPECT_EQ(pk.rightCamera()->owner().transform().position(), (eng::Vec3{-10000, -10000, 0}));

    // These extra references keep the textures alive after the field has dropped its own, so the
    // test can see that each was released, and released once.
    const std::vector<std::shared_ptr<eng::RenderTexture>> textures{pk.leftTexture(), pk.rightTexture()};
    EXPECT_TRUE(textures[0]->is_created());
    pk.DestroyField();
    EXPECT_EQ(pk.leftTexture(), nullptr);
    EXPECT_EQ(pk.rightTexture(), nullptr);
    for (const auto& texture : textures) {
        EXPECT_FALSE(texture->is_created());
        EXPECT_EQ(texture->release_count(), 1);
    }
    // The camera objects are destroyed at the end of a frame, unlike the textures, which are
    // released at once.
    Frames(1);
    EXPECT_EQ(pk.leftCamera(), nullptr) << "the close-up cameras go with the field";
}

// An edit has to reach several places together: the slots of the hero manager, the roster's
// records and the controller's own table by position. The deck is checked where a single hero is
// removed.
TEST_F(DuelFieldTest, FormationEditsChangeTheArmy1LineupOnItsSlots) {
    auto& pk = Duel(BattleMode::PK, 2, 2);
    auto* heroes = pk.heroManager();
    auto deck = BattleCardManager::Inst().GetCardgroup("p1");
    ASSERT_NE(deck, nullptr);
    // Lists the positions in order, with "-" for an empty one, so that gaps show up in the
    // comparison.
    auto slots = [&] {
        std::vector<std::string> names;
        for (int position = 1; position <= PKHeroManager::kSlotCount; ++position) {
            auto record = heroes->HeroAt(kA1, position);
            names.push_back(record ? record->heroModel->pcid : "-");
        }
        return names;
    };
    // The pcids of Army1's records; those of the opponent are left out.
    auto roster = [] {
        std::vector<std::string> pcids;
        for (const auto& record : BattleCardManager::Inst().BattleCorpsDatas())
            if (record->Faction == kA1) pcids.push_back(record->heroModel->pcid);
        return pcids;
    };
    EXPECT_EQ(slots(), (std::vector<std::string>{"A1", "A2", "-", "-", "-"}));
    pk.FormCreateCard(HeroCard("A9"), "p1");
    EXPECT_EQ(slots(), (std::vector<std::string>{"A1", "A2", "A9", "-", "-"})) << "the first free position";
    EXPECT_EQ(roster(), (std::vector<std::string>{"A1", "A2", "A9"}));
    EXPECT_TRUE(pk.corpDataDic().at(kA1).ContainsKey(3));
    // Removing A1 leaves a gap at position 1, and A2 and A9 keep their places. The next hero to
    // fight is therefore the one at 2, the first position that is filled.
    pk.FormRemoveCard(deck->Heros.front(), "p1");
    EXPECT_EQ(slots(), (std::vector<std::string>{"-", "A2", "A9", "-", "-"}));
    EXPECT_EQ(roster(), (std::vector<std::string>{"A2", "A9"}));
    EXPECT_FALSE(deck->IsContainsHero("A1"));
    EXPECT_EQ(heroes->GetNewHeroIndex(kA1), 2) << "the lineup order is the slot order";

    // A whole deck out, another in.
    pk.FormRemoveGroup(deck, "p1");
    EXPECT_EQ(slots(), (std::vector<std::string>(5, "-")));
    EXPECT_TRUE(roster().empty());
    // A new deck with its own Num; after the old one has been taken out, its heroes start again at
    // position 1.
    auto other = std::make_shared<CardGroupModel>();
    other->Num = 2;
    other->FormAddHero(HeroCard("G1"), 1);
    other->FormAddHero(HeroCard("G2"), 2);
    pk.FormCreateGroup(other, "p1");
    EXPECT_TRUE(other->IsCurrent);
    EXPECT_EQ(slots(), (std::vector<std::string>{"G1", "G2", "-", "-", "-"}));
    EXPECT_EQ(roster(), (std::vector<std::string>{"G1", "G2"}));
    EXPECT_EQ(pk.corpDataDic().at(kA1).Count(), 2);
    EXPECT_EQ(BattleCardManager::Inst().GetCardgroup("p1"), other);
}

// ------------------------------------------------------------------ best of five

TEST_F(DuelFieldTest, BestOfFiveFreshHeroesEveryBoutTheTieBreakAtTwoAllAndThreeWins) {
    // Unlike the plain duel, both heroes are replaced after each bout, the winner too, so bout n
    // is An against En. The first side with three wins has the battle.
    auto& bo5 = Duel<BO5BattleFieldCtrl>(BattleMode::BO5, 5, 5);
    ASSERT_NE(bo5.bo5UI(), nullptr);
    StartBouts();
    EXPECT_FALSE(bo5.inFocus()) << "the camera stays in the duel view";
    std::vector<int> survivors;
    // Army1 wins bouts 1, 3 and 5, which gives 1:0, 1:1, 2:1, 2:2 and 3:2. All five bouts are
    // played, and the tie-break effect appears once, before the last.
    const std::vector<CardFaction> losers{kA2, kA1, kA2, kA1, kA2};
    for (size_t bout = 0; bout < losers.size(); ++bout) {
        SCOPED_TRACE(bout);
        EXPECT_EQ(Fighter(kA1), "A" + std::to_string(bout + 1));
        EXPECT_EQ(Fighter(kA2), "E" + std::to_string(bout + 1));
        EXPECT_EQ(TieBreaks(*bo5.bo5UI()), bout == 4 ? 1 : 0);
        if (bout > 0) {
            EXPECT_EQ(bo5.bo5UI()->SideOfCurrentHero(survivors.back()), CardFaction::Undefined)
                << "the HUD forgot the last bout's winner";
        }
        const CardFaction winner = losers[bout] == kA1 ? kA2 : kA1;
        auto survivor = bo5.CurrentHero(winner);
        // Remembered before the bout ends, since the winner is no longer the current hero once the
        // next pair has come in.
        survivors.push_back(survivor->model()->Bid);
        Bout({losers[bout]});
        // After the fifth bout no further pair comes, so the last winner is not sent away and is
        // left out of these checks.
        if (bout < 4) {
            EXPECT_TRUE(survivor->model()->IsDead) << "the survivor leaves silently";
            EXPECT_EQ(bo5.BloodBarOf(survivor->model()->Bid), nullptr);
        }
    }
    EXPECT_EQ(field->BResult(), BattleResult::VICTORY);
    EXPECT_EQ(bo5.WinCount(kA1), 3);
    EXPECT_EQ(bo5.WinCount(kA2), 2);
    // Every Army1 hero that fought has an entry, 0 for a lost bout. The plain duel lists only
    // heroes with a kill.
    EXPECT_EQ(bo5.heroKillDic, (eng::Json{{"A1", 1}, {"A2", 0}, {"A3", 1}, {"A4", 0}, {"A5", 1}}));
    Run(2.1f);  // the last win's flight and its icon's growth
    // One icon for each of the three wins needed; Army2's two wins leave its third icon small.
    EXPECT_EQ(Grown(*bo5.bo5UI(), kA1), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Grown(*bo5.bo5UI(), kA2), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(bo5.battleFieldSkillManager()->onBattleStartChecks, 0) << "no battle-start battle-field skills per bout";
    EXPECT_FALSE(bo5.inFocus());
}

// If both heroes fall, the point goes against the challenger. Three double falls in a row
// therefore end the battle 3:0 for the other side, without a fourth bout.
TEST_F(DuelFieldTest, BestOfFiveADoubleFallGoesToTheSideThatDidNotChallenge) {
    struct Case {
        const char* challengerPid;
        CardFaction winner;
        BattleResult result;
    } cases[] = {{"p1", kA2, BattleResult::LOSE}, {"p2", kA1, BattleResult::VICTORY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challengerPid);
        auto& bo5 = Duel<BO5BattleFieldCtrl>(BattleMode::BO5, 5, 5, {{"challengerPid", c.challengerPid}});
        StartBouts();
        for (int bout = 0; bout < 3; ++bout) Bout({kA1, kA2});
        EXPECT_EQ(field->BResult(), c.result);
        EXPECT_EQ(bo5.WinCount(c.winner), 3);
        // In the plain duel a double fall credits A1 with a kill; here the Army1 hero gets 0, even
        // when the point goes to Army1.
        EXPECT_EQ(bo5.heroKillDic, (eng::Json{{"A1", 0}, {"A2", 0}, {"A3", 0}})) << "0 for the Army1 hero, every time";
        Run(2.1f);
        EXPECT_EQ(Grown(*bo5.bo5UI(), c.winner), (std::vector<bool>{true, true, true}));
        EXPECT_EQ(Grown(*bo5.bo5UI(), c.winner == kA1 ? kA2 : kA1), (std::vector<bool>{false, false, false}));
        NextCase();
    }
}

// A lineup can be used up before anyone has three wins. The side with more wins then has the
// battle, so 2:0 is enough with two heroes. At 1:1 the challenger loses, whichever side ran out:
// the last row is a loss for us although the opponent has no hero left.
TEST_F(DuelFieldTest, BestOfFiveASideThatCannotSendAHeroIsDecidedAtOnce) {
    struct Case {
        const char* name;
        int own, other;
        std::vector<CardFaction> losers;
        BattleResult result;
    } cases[] = {
        {"our two heroes lost both: more wins win", 2, 5, {kA1, kA1}, BattleResult::LOSE},
        {"our two heroes won both", 2, 5, {kA2, kA2}, BattleResult::VICTORY},
        {"1:1 when we run out: the challenger (us) loses", 2, 5, {kA1, kA2}, BattleResult::LOSE},
        {"1:1 when they run out", 5, 2, {kA2, kA1}, BattleResult::LOSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without parameters the challenger is "p1", which decides the two rows that end 1:1.
        Duel<BO5BattleFieldCtrl>(BattleMode::BO5, c.own, c.other);
        StartBouts();
        for (CardFaction loser : c.losers) Bout({loser});
        EXPECT_EQ(field->BResult(), c.result);
        NextCase();
    }
}

}  // namespace
}  // namespace army_factory_testing

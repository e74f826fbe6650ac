// The adventure battle from end to end against the game server on 127.0.0.1:
// a scripted login through the login service, the enter-game answer holding
// the battle passed before, the map view, then EnterAdvBattle("100102","7"):
// the profile request, the load on fixed frames of 1/30 s from a fixed seed,
// the HUD's start button (the deck saved), the fight on the real engine, the
// settlement with the server, the tap on the settlement's mask back to the
// map and the exit report; the monster's death shows the kill banner and the
// last-kill close-up before the settlement. Variants: a battle that runs out
// of time, and a settlement the server refuses.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>

#include "battle/units/ArmyManager.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BattleFieldUIController.h"
#include "battle/view/KillHeroTip.h"
#include "engine/runtime.h"
#include "player/ResUtils.h"
#include "tests/battle/fixtures/adventure_acceptance.h"

namespace battle_testing {
namespace {

using namespace adventure_acceptance;
namespace world = adventure_world;
using Rule = testing_support::GameServerPeer::Rule;

// What the fight's frames showed of the monster's death: the HUD's kill
// banner, the time scale, the camera's clips and its kill-shot parent.
struct LastKillSeen {
    ArmyRef victim, killer;
    int death = -1;        // the first frame the monster's hero is dead
    int bannerBefore = 0;  // frames the banner showed before the death
    bool bannerAtDeath = false;
    std::string killText, killerBg, victimBg, killerFace, victimFace;
    eng::Color slash, redSlash;
    BattleResult resultAtDeath = BattleResult::NONE;
    std::vector<std::pair<int, float>> scales;  // (frame, time scale) at each change
    int fadeStart = -1;                        // the banner's opacity first below 1
    int hudGone = -1;                          // the completion sequence took the HUD down
    int settled = -1;                          // the settlement dialog got the battle's result
    BattleResult settledResult = BattleResult::NONE;
    int killShot = -1;                         // the camera first played "Cam_Kill"
    std::vector<std::string> cameraStates;     // at the kill shot
    std::string shotParent, shotGrandParent;
    eng::Vec3 shotAt, killerAt;
    eng::Quat shotTurn;
};

std::string LastKillAssetName(const eng::Object* asset) { return asset ? asset->name() : std::string("(none)"); }

void ObserveTheLastKill(int frame, LastKillSeen& seen) {
    const float scale = eng::Time::time_scale();
    if (seen.scales.empty() || seen.scales.back().second != scale) seen.scales.emplace_back(frame, scale);
    auto field = BattleFieldController::inst();
    BattleFieldUIController* hud = field ? field->BUIController() : nullptr;
    eng::SceneObject* banner = hud && hud->killTips ? hud->killTips.get() : nullptr;
    auto tip = banner ? HotGameObjectExt::GetHotComponent<KillHeroTip>(*banner) : nullptr;
    if (!seen.victim)
        for (const auto& [bid, army] : ArmyManager::Inst().AllArmies())
            if (army && army->model() && army->model()->Faction == CardFaction::Army2 &&
                army->model()->CardType == CardType::Hero)
                seen.victim = army;
    if (seen.death < 0) {
        if (!seen.victim || !seen.victim->model()->IsDead) {
            seen.bannerBefore += banner && banner->active_in_hierarchy();
            return;
        }
        seen.death = frame;
        seen.killer = seen.victim->model()->Killer;
        seen.resultAtDeath = field ? field->BResult() : BattleResult::NONE;
        seen.bannerAtDeath = banner && banner->active_in_hierarchy();
        if (tip) {
            seen.killText = tip->txtKill ? tip->txtKill->text : "(none)";
            seen.killerBg = tip->killerBG ? LastKillAssetName(tip->killerBG->sprite.get()) : "(none)";
            seen.victimBg = tip->victimBG ? LastKillAssetName(tip->victimBG->sprite.get()) : "(none)";
            seen.killerFace = tip->killerRI ? LastKillAssetName(tip->killerRI->texture.get()) : "(none)";
            seen.victimFace = tip->victimRI ? LastKillAssetName(tip->victimRI->texture.get()) : "(none)";
            if (tip->SlashImg) seen.slash = tip->SlashImg->color;
            seen.redSlash = tip->RedSlashColor;
        }
    }
    if (!tip && seen.hudGone < 0) seen.hudGone = frame;
    if (tip && tip->FadeCanvasGroup && tip->FadeCanvasGroup->alpha < 1 && seen.fadeStart < 0) seen.fadeStart = frame;
    if (auto view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
        seen.settled < 0 && view && view->BattleSettlementDialog && view->BattleSettlementDialog->bsData) {
        seen.settled = frame;
        seen.settledResult = view->BattleSettlementDialog->bsData->result;
    }
    BCameraComp* camera = BCameraComp::Inst();
    eng::Animator* animator = camera && camera->gameObject ? camera->gameObject->get<eng::Animator>() : nullptr;
    if (seen.killShot >= 0 || !animator) return;
    const auto& states = animator->played_states();
    if (std::find(states.begin(), states.end(), "Cam_Kill") == states.end()) return;
    seen.killShot = frame;
    seen.cameraStates = states;
    if (eng::Transform* rig = camera->transform->parent()) {
        seen.shotParent = rig->owner().name();
        seen.shotGrandParent = rig->parent() ? rig->parent()->owner().name() : "(none)";
        seen.shotAt = rig->position();
        seen.shotTurn = rig->local_rotation();
    }
    if (seen.killer && seen.killer->movement()) seen.killerAt = seen.killer->movement()->position;
}

TEST_F(AdventureAcceptanceTest, TheBattleIsFoughtToVictorySettledAndLeftBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "", world::SettlementAnswer()));
    Run run;
    LastKillSeen seen;
    run.everyFightFrame = [&seen](int frame) { ObserveTheLastKill(frame, seen); };
    // The fixed frames go on through the slow motion and the kill shot to the settlement.
    run.fightOn = [&seen] { return seen.settled < 0; };
    ASSERT_NO_FATAL_FAILURE(EnterAndFight(run));
    EXPECT_EQ(run.result, BattleResult::VICTORY);

    // The monster's hero dies: the banner shows the first kill, the killer's
    // (one of pc1's soldiers) face on blue, the victim's on red, the slash red.
    ASSERT_GE(seen.death, 0) << "the monster's hero never died";
    ASSERT_TRUE(seen.killer && seen.killer->model());
    const ArmyBaseModel& killer = *seen.killer->model();
    EXPECT_EQ(killer.Faction, CardFaction::Army1);
    EXPECT_EQ(killer.CardType, CardType::Pawn);
    EXPECT_EQ(seen.bannerBefore, 0) << "the banner is hidden until a hero dies";
    EXPECT_TRUE(seen.bannerAtDeath);
    EXPECT_EQ(seen.killText, "L1165");
    EXPECT_EQ(seen.killerBg, KillHeroTip::BLUE_HEAD_BG);
    EXPECT_EQ(seen.victimBg, KillHeroTip::RED_HEAD_BG);
    EXPECT_EQ(seen.killerFace, killer.FaceIcon) << "the soldier's image";
    const std::string victimHead = ResUtils::CombineCardHeadPath(seen.victim->model()->FaceIcon);
    EXPECT_EQ(seen.victimFace, std::filesystem::path(victimHead).stem().string()) << "the victim's card head";
    EXPECT_EQ(seen.slash, seen.redSlash);
    EXPECT_EQ(seen.resultAtDeath, BattleResult::VICTORY) << "the close-up starts as the victory is executed";
    // The close-up: the killer named in the log, half speed for 2 s of
    // scaled time (4 s, 120 frames of 1/30 s), during which the banner's
    // fade starts 1.5 s after the kill (90 frames); then full speed, the HUD
    // taken down and the kill shot around the killer; a frame either way for
    // the rounding of a delay against the frames' sum.
    EXPECT_EQ(log->count(eng::LogLevel::Info, "killer: "), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Info, "killer: " + std::to_string(killer.Bid) + ", " + killer.Name), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "no killer, ignore camera anim"), 0);
    ASSERT_EQ(seen.scales.size(), 3u) << "full speed, half speed, full speed";
    EXPECT_EQ(seen.scales[0].second, 1.0f);
    EXPECT_EQ(seen.scales[1], (std::pair<int, float>{seen.death, 0.5f}));
    EXPECT_EQ(seen.scales[2].second, 1.0f);
    const int slowMotion = seen.scales[2].first - seen.scales[1].first;
    EXPECT_NEAR(slowMotion, 120, 1);
    EXPECT_NEAR(seen.fadeStart - seen.death, 90, 1);
    EXPECT_EQ(seen.hudGone, seen.scales[2].first) << "the completion waits for the slow motion";
    EXPECT_EQ(seen.killShot, seen.scales[2].first);
    EXPECT_EQ(seen.cameraStates, (std::vector<std::string>{"AccMode", "Cam_Kill"}));
    EXPECT_EQ(seen.shotParent, "LastKillCamera");
    EXPECT_EQ(seen.shotGrandParent, "BattleField");
    const eng::Vec3 shotFrom = seen.killerAt + eng::Vec3{0, 0, -15};
    EXPECT_NEAR(seen.shotAt.x, shotFrom.x, 1e-3f);
    EXPECT_NEAR(seen.shotAt.y, shotFrom.y, 1e-3f);
    EXPECT_NEAR(seen.shotAt.z, shotFrom.z, 1e-3f);
    const eng::Vec3 turn = eng::euler_of(seen.shotTurn);
    EXPECT_NEAR(turn.x, 0, 1e-3f);
    EXPECT_NEAR(std::fmod(turn.y + 360, 360), 355, 1e-3f) << "-5 degrees";
    EXPECT_NEAR(turn.z, 0, 1e-3f);
    // Then the victory goes to the settlement.
    EXPECT_GE(seen.settled, seen.killShot);
    EXPECT_LE(seen.settled, seen.killShot + 2);
    EXPECT_EQ(seen.settledResult, BattleResult::VICTORY);

    // The sound's clip loads asynchronously: it plays some frames after the panel.
    ASSERT_TRUE(Wait([&] {
        return run.settlement->shown() && Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId) &&
               Plays("BattleVictoryTip") > 0;
    }));
    ASSERT_TRUE(run.settlement->wrapper1);
    EXPECT_TRUE(run.settlement->wrapper1->victoryPanel->active_self());
    EXPECT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    EXPECT_EQ(Plays("BattleVictoryTip"), 1);
    EXPECT_EQ(Plays("BattleDefeatTip"), 0);

    ASSERT_NO_FATAL_FAILURE(LeaveThroughTheMask());
    ExpectTheBattlesRequests(true);
    EXPECT_EQ(exits, std::vector<std::string>{"100102 won"});
    EXPECT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    EXPECT_TRUE(Modules::BattleModule()->CheckAdvBattlePassed(world::kPassedBefore));
    ExpectTheExitMap(true);
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The same road with three seconds to fight: the sides never meet, the
// battle runs out of time, the settlement asks as a defeat and shows the
// one piece of advice of the two rows that is to be shown; nothing is passed.
class AdventureTimeoutAcceptanceTest : public AdventureAcceptanceTest {
protected:
    std::string BattleTime() const override { return "3"; }
};

TEST_F(AdventureTimeoutAcceptanceTest, TheBattleRunsOutOfTimeAndIsSettledAsADefeatWithTheShownAdvice) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "", world::SettlementAnswer()));
    Run run;
    ASSERT_NO_FATAL_FAILURE(EnterAndFight(run));
    EXPECT_EQ(run.result, BattleResult::TIMEOUT);
    ASSERT_TRUE(Wait([&] { return run.settlement->shown() && run.settlement->wrapper1; }));
    auto& panel = *run.settlement->wrapper1;
    ASSERT_TRUE(Wait([&] { return panel.FailurePanel && panel.FailurePanel->active_self() && Plays("BattleDefeatTip") > 0; }));
    EXPECT_FALSE(panel.victoryPanel->active_self());
    ASSERT_TRUE(panel.failItemCon);
    ASSERT_EQ(panel.failItemCon->transform().child_count(), 1u) << "one of the two rows is shown";
    auto* title = panel.failItemCon->transform().child(0).owner().transform().find("Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->owner().get<eng::Text>(), nullptr);
    EXPECT_EQ(title->owner().get<eng::Text>()->text, "Train");
    EXPECT_EQ(Plays("BattleDefeatTip"), 1);
    EXPECT_EQ(Plays("BattleVictoryTip"), 0);

    ASSERT_NO_FATAL_FAILURE(LeaveThroughTheMask());
    ExpectTheBattlesRequests(false);
    EXPECT_EQ(exits, std::vector<std::string>{"100102 lost"});
    EXPECT_FALSE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    ExpectTheExitMap(false);
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The server refuses the settlement: its error is logged, the toast of 493
// shows, no section of the panel does and nothing is passed; the tap on the
// mask still leads back to the map.
TEST_F(AdventureAcceptanceTest, ARefusedSettlementToastsAndTheExitStillReturnsToTheMap) {
    ASSERT_NO_FATAL_FAILURE(LogInAndEnterTheGame());
    peer.reply(BattleSettlementCtrl::kAdventure, Rule(Rule::Kind::Now, "X"));
    Run run;
    ASSERT_NO_FATAL_FAILURE(EnterAndFight(run));
    EXPECT_EQ(run.result, BattleResult::VICTORY);
    ASSERT_TRUE(Wait([&] { return run.settlement->shown() && HasToast("L493"); }));
    ASSERT_TRUE(run.settlement->wrapper1);
    for (const char* name : testing_support::settlement_templates::SectionNames()) {
        eng::Transform* section = run.settlement->wrapper1->gameObject->transform().find(name);
        ASSERT_NE(section, nullptr) << name;
        EXPECT_FALSE(section->owner().active_self()) << name;
    }
    EXPECT_FALSE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));

    ASSERT_NO_FATAL_FAILURE(LeaveThroughTheMask());
    ExpectTheBattlesRequests(true);
    EXPECT_EQ(exits, std::vector<std::string>{"100102 lost"}) << "the map tells the module what was passed";
    EXPECT_FALSE(Modules::BattleModule()->CheckAdvBattlePassed(world::kBattleId));
    ExpectTheExitMap(true);
    NothingLeft(run);
    EXPECT_EQ(Errors(), std::vector<std::string>{"X"});
}

}  // namespace
}  // namespace battle_testing

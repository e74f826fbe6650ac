// The headless Adventure battle "9001" of four corps at 45 frames per second,
// frames of 1/45 s, seed 42: Army1's corps A (infantry, DeadBattle, h1 with 6
// soldiers) and B (archers, HoldFast, h2 with 6) against the monster deck's
// C (infantry, Entice, h3 with 6) and D (archers, DeadBattle, h4 with 6).
// The formation phase takes h2 out of the deck and puts it back, and turns C
// to Intercept; the HUD's start button starts the fight, which runs to its
// settlement (at most 8 100 frames), and once more with a 20 s battle time.
//
// A run's trace is every battle command with its parameters, the bus events
// 101, 201, 203, 206 and 207 with their bids, and a hash of every unit's
// position every 45 frames. The result and the end frame are compared with
// tests/battle/acceptance/corps_battle.expect; after a deliberate change of
// the battle, rewrite it with
//   ZR_UPDATE_GOLDEN=1 build/tests/tests_battle --gtest_filter='CorpsBattle*'
// and review the change before committing it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/battle/acceptance/corps_battle_fixture.h"
#include "tests/support/tree_paths.h"

namespace battle_testing {
namespace {

using CorpsBattleTest = CorpsBattleFixture;

std::optional<std::string> CorpsBattleExpected() {
    std::ifstream in(std::filesystem::path(ZR_CORPS_BATTLE_EXPECT), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The time-out variant: a battle time of 20 s.
class CorpsBattleTimeOutTest : public CorpsBattleFixture {
protected:
    int BattleSeconds() const override { return 20; }
};

TEST_F(CorpsBattleTest, TwoRunsGiveTheSameTraceAndTheExpectedEnd) {
    Observed first, second, logged;
    const std::string a = RunOnce(first);
    const std::string b = RunOnce(second);
    ASSERT_EQ(a, b);
    for (const char* part : {"corps 10000200 scheme 2 hero 10000201 pawns 6", "corps 30000100 scheme 3", "auto 1\n",
                             " cmd 11 10000101 3 51 ", " cmd 21 ", " cmd 22 ", " cmd 23 ", " bus 101 ", " bus 201 ",
                             " bus 203 ", " bus 206 ", " positions "})
        EXPECT_NE(a.find(part), std::string::npos) << part << "\n" << a;
    const std::string end = "result " + std::to_string(static_cast<int>(first.result)) + " end frame " +
                            std::to_string(first.endFrame) + "\n";
    // The battle log changes no decision.
    HotApp::battleZRLog = true;
    EXPECT_EQ(RunOnce(logged), a);
    HotApp::battleZRLog = false;
    if (std::getenv("ZR_UPDATE_GOLDEN")) {
        std::ofstream(ZR_CORPS_BATTLE_EXPECT, std::ios::binary) << end;
        GTEST_SKIP() << "expectation written to " << ZR_CORPS_BATTLE_EXPECT;
    }
    const auto expected = CorpsBattleExpected();
    ASSERT_TRUE(expected) << "no expectation at " << ZR_CORPS_BATTLE_EXPECT;
    EXPECT_EQ(*expected, end) << "after a deliberate change, rewrite it with ZR_UPDATE_GOLDEN=1 and review";
}

TEST_F(CorpsBattleTest, TheFightKeepsItsInvariantsAndEndsInVictory) {
    Observed seen;
    seen.check = true;
    const std::string trace = RunOnce(seen);
    EXPECT_EQ(seen.violations, std::vector<std::string>{});
    // No skill definition changed: every one the fight began with is the same at its end.
    ASSERT_FALSE(seen.skillBasesAtStart.empty());
    size_t compared = 0;
    for (const auto& [skill, text] : seen.skillBasesAtStart) {
        const auto it = seen.skillBasesAtEnd.find(skill);
        if (it == seen.skillBasesAtEnd.end()) continue;
        ++compared;
        EXPECT_EQ(it->second, text) << skill;
    }
    EXPECT_EQ(compared, seen.skillBasesAtStart.size()) << "every unit's skills still there at the end";
    ASSERT_EQ(seen.result, BattleResult::VICTORY) << trace;

    // h1's strike: its first issue in a hero update pass once its cooldown
    // of 8 s has run down; the issue event before the command and before the
    // strike's statuses.
    const auto issues = seen.Commands(SyncCommand::IssueSkill);
    const Observed::Cmd* first = nullptr;
    for (const auto* c : issues)
        if (c->args.at(0) == std::to_string(kH1)) {
            first = c;
            break;
        }
    ASSERT_NE(first, nullptr) << trace;
    EXPECT_GE(first->frame, 8 * 45);
    EXPECT_EQ(first->globalFrame % 5, 0) << "heroes issue in their update passes";
    // Each issue has its event in its frame, before the statuses the cast
    // lays; an active, issued from the update pass, before its command too
    // (a passive set off inside a bus dispatch has its event queued after).
    for (const auto* c : issues) {
        const Observed::Bus* event = nullptr;
        for (const auto* b : seen.Events(BEventID::IssueSkill))
            if (b->frame == c->frame && std::to_string(b->a) == c->args.at(0) && std::to_string(b->b) == c->args.at(2))
                event = b;
        ASSERT_NE(event, nullptr) << "no issue event in frame " << c->frame << " of skill " << c->args.at(2);
        if (c->args.at(1) == std::to_string(static_cast<int>(SkType::Active))) {
            EXPECT_LT(event->seq, c->seq);
        }
        for (const auto* add : seen.Commands(SyncCommand::AddStatus)) {
            if (add->status && add->frame == c->frame && std::to_string(add->status->skID) == c->args.at(2) &&
                add->seq > c->seq) {
                EXPECT_LT(event->seq, add->seq) << "skill " << c->args.at(2) << " frame " << c->frame;
            }
        }
    }
    int strikes = 0;
    for (const auto* c : seen.Commands(SyncCommand::AddStatus))
        if (c->status && c->status->skID == kH1Skill) {
            ++strikes;
            bool issued = false;
            for (const auto* i : issues) issued = issued || (i->seq < c->seq && i->frame == c->frame && i->args.at(0) == std::to_string(kH1));
            EXPECT_TRUE(issued) << "a status of h1's strike without an issue, frame " << c->frame;
        }
    EXPECT_GT(strikes, 0);
    // h1's issue adds the common cooldown to h2's registered skill (h2, put
    // back in the formation, ticks after h1 in a frame).
    ASSERT_TRUE(seen.h1Issued);
    EXPECT_NEAR(seen.h2CdAfter - seen.h2CdBefore, 0.5f, 1e-4f);

    // h1's strike marks every unit it strikes for 20 s. The third mark on one
    // unit (h3, struck by the three strikes before it dies) makes h1 cast
    // the skill the mark names, once in the fight, and takes that unit's
    // stacks away in the same frame; no other unit reaches three.
    std::vector<const Observed::Cmd*> markIssues;
    for (const auto* c : issues)
        if (c->args.at(0) == std::to_string(kH1) && c->args.at(2) == std::to_string(kMarkSkill)) markIssues.push_back(c);
    ASSERT_EQ(markIssues.size(), 1u) << trace;
    const Observed::Cmd* markIssue = markIssues.front();
    const Observed::Cmd* thirdMark = nullptr;
    int marksLaid = 0;
    for (const auto* add : seen.Commands(SyncCommand::AddStatus))
        if (add->status && add->status->eventType == AffectEventType::Mark) {
            ++marksLaid;
            EXPECT_EQ(add->status->skID, kH1Skill);
            EXPECT_EQ(add->status->staticParam, std::to_string(kMarkCount) + "|" + std::to_string(kMarkSkill));
            if (add->seq < markIssue->seq) thirdMark = add;
        }
    EXPECT_GT(marksLaid, kMarkCount);
    ASSERT_NE(thirdMark, nullptr);
    EXPECT_EQ(thirdMark->frame, markIssue->frame);
    EXPECT_EQ(thirdMark->args.at(1), "\"" + std::to_string(kH3) + "\"");
    const auto& h3Marks = seen.marks[kH3];
    ASSERT_EQ(h3Marks.size(), 3u);
    EXPECT_EQ(h3Marks[0].second, 1);
    EXPECT_EQ(h3Marks[1].second, kMarkCount - 1);
    EXPECT_EQ(h3Marks[2], std::make_pair(markIssue->frame, 0)) << "all three stacks go with the issue";
    for (const auto& [bid, history] : seen.marks)
        for (const auto& [f, stacks] : history) EXPECT_LT(stacks, kMarkCount) << bid << " frame " << f;

    // h2's passive: at every third damage h2 suffers it heals itself, the
    // cast in the frame of that damage, the heal on h2 when its delivery
    // lands, raising h2's Hp in that frame.
    std::vector<int> h2Hits;
    for (const auto* b : seen.Events(BEventID::AfterArmyDmg))
        if (b->a == kH2 && b->damage > 0) h2Hits.push_back(b->frame);
    std::vector<int> h2Casts, h2Heals;
    for (const auto* c : issues)
        if (c->args.at(0) == std::to_string(kH2) && c->args.at(2) == std::to_string(kH2Passive)) h2Casts.push_back(c->frame);
    for (const auto* add : seen.Commands(SyncCommand::AddStatus))
        if (add->status && add->status->skID == kH2Passive) {
            EXPECT_EQ(add->args.at(1), "\"" + std::to_string(kH2) + "\"") << "on h2 itself";
            EXPECT_EQ(add->status->staticParam, std::to_string(kH2Heal));
            h2Heals.push_back(add->frame);
        }
    ASSERT_GE(h2Hits.size(), static_cast<size_t>(kH2HealEvery)) << trace;
    ASSERT_EQ(h2Casts.size(), h2Hits.size() / kH2HealEvery);
    for (size_t i = 0; i < h2Casts.size(); ++i) EXPECT_EQ(h2Casts[i], h2Hits[kH2HealEvery * (i + 1) - 1]);
    ASSERT_EQ(h2Heals.size(), h2Casts.size());
    for (size_t i = 0; i < h2Heals.size(); ++i) {
        EXPECT_GE(h2Heals[i], h2Casts[i]);
        EXPECT_NE(std::find(seen.hpRises.begin(), seen.hpRises.end(), std::make_pair(h2Heals[i], kH2)), seen.hpRises.end())
            << "h2's Hp rose with its heal in frame " << h2Heals[i];
    }

    // The deliveries: every frame each flight was either under way or parked
    // (the invariants above); none is left under way once the fight is over,
    // the finished ones wait in the pool, and closing the battle empties it.
    EXPECT_GT(seen.flightsSeen, 0);
    EXPECT_EQ(seen.liveAfterFight, 0u);
    EXPECT_GT(seen.parkedAfterFight, 0u);
    EXPECT_EQ(seen.liveAfterClose, 0u);
    EXPECT_EQ(seen.parkedAfterClose, 0u);

    // The archers: the soldiers of B and D shoot their arcs at the ground
    // point their corps aims at, and an arc that comes down by an enemy hits
    // it. Every blow such a soldier deals is on the other army and comes
    // down from an arc of its own that was under way in the frame before.
    auto soldierOf = [](int corps, int bid) { return bid / 100 * 100 == corps && bid != corps + 1; };
    for (const int corps : {kCorpsB, kCorpsD}) {
        int arcFrames = 0, blows = 0;
        for (const auto& [f, caster] : seen.arcs) arcFrames += soldierOf(corps, caster);
        for (const auto* b : seen.Events(BEventID::AfterArmyDmg)) {
            if (!soldierOf(corps, b->b) || b->damage <= 0) continue;
            ++blows;
            EXPECT_NE(b->a / 10000000, corps / 10000000) << b->b << " struck its own side in frame " << b->frame;
            EXPECT_TRUE(seen.arcs.count({b->frame - 1, b->b}))
                << b->b << " struck " << b->a << " in frame " << b->frame << " with no arc of its own under way";
        }
        EXPECT_GT(arcFrames, 0) << "the soldiers of corps " << corps << " shot no arc";
        EXPECT_GT(blows, 0) << "no arc of a soldier of corps " << corps << " struck an enemy";
    }

    // The HUD's start saved the deck as the formation phase left it at the
    // game server: h1 on cell 3, h2 back in on the first free cell (1) with
    // the HoldFast chosen for it, six soldiers each.
    ASSERT_EQ(seen.saves.size(), 1u);
    const eng::Json& save = seen.saves.front();
    EXPECT_EQ(save["rpcCmd"], kSaveDeck);
    const eng::Json& data = save["data"];
    EXPECT_EQ(data["player_id"], "p1");
    EXPECT_EQ(data["cardgroup_num"], 1);
    EXPECT_EQ(data["groupType"], 0);
    EXPECT_EQ(data["fighting"], data["groupFighting"]);
    EXPECT_EQ(data["corps_data"].dump(),
              R"({"h1":{"pcid":"h1","pos":1,"formation":3,"scheme":1,"pawn_num":6},)"
              R"("h2":{"pcid":"h2","pos":2,"formation":1,"scheme":2,"pawn_num":6}})");

    // A status' removal: the first command 22 of its unit naming its id.
    const auto removals = seen.Commands(SyncCommand::RemoveStatus);
    auto removal = [&](const Observed::Cmd& add) -> const Observed::Cmd* {
        const std::string gid = "\"" + std::to_string(add.status->globalId) + ",";
        for (const auto* r : removals)
            if (r->seq > add.seq && r->args.at(1) == add.args.at(1) && r->args.at(2).rfind(gid, 0) == 0) return r;
        return nullptr;
    };

    // The battle-field skill, cast once as the fight starts, on the four
    // heroes: its per-second status hits at once, then in the unit ticks
    // once a second has passed since the last change, and leaves at 3 s
    // before a third change, restoring nothing. The start is clicked on a
    // frame count that is a multiple of 10, so the unit ticks (every 5th
    // frame) fall on the fight's frames 3, 8, 13, ...; the battle clock
    // steps 44 ms every 2nd frame: 977 ms at frame 43, 1111 ms at 48, 2089 ms
    // at 93 and 2222 ms at 98.
    std::vector<int> fieldTargets;
    for (const auto* add : seen.Commands(SyncCommand::AddStatus)) {
        if (!add->status || add->status->skID != kFieldSkill) continue;
        EXPECT_EQ(add->frame, -1);
        const int bid = std::stoi(add->args.at(1).substr(1));
        fieldTargets.push_back(bid);
        std::vector<int> ticks;
        for (const auto* c : seen.Commands(SyncCommand::ChangeAttributeByStatus))
            if (c->args.at(1) == add->args.at(1) && c->args.at(2) == std::to_string(add->status->globalId)) {
                ticks.push_back(c->frame);
                EXPECT_EQ(c->args.at(3), "1") << "one second at a time";
            }
        EXPECT_EQ(ticks, (std::vector<int>{48, 98})) << bid;
        const auto* r = removal(*add);
        ASSERT_NE(r, nullptr) << bid;
        EXPECT_GE(seen.ms[r->frame] - add->ms, 3000);
        EXPECT_LT(seen.ms[r->frame - 5] - add->ms, 3000);
        bool raised = false;
        for (const auto& [f, unit] : seen.hpRises) raised = raised || (f == r->frame && unit == bid);
        EXPECT_FALSE(raised) << "no restore";
    }
    std::sort(fieldTargets.begin(), fieldTargets.end());
    EXPECT_EQ(fieldTargets, (std::vector<int>{kH1, kH2, kH3, kH4}));

    // One AfterArmyDmg per Hp change: every drop of a unit's Hp has its
    // event in that frame, and every event with damage has its drop.
    std::set<std::pair<int, int>> drops(seen.hpDrops.begin(), seen.hpDrops.end()), hits;
    for (const auto* b : seen.Events(BEventID::AfterArmyDmg))
        if (b->damage > 0) hits.emplace(b->frame, b->a);
    EXPECT_EQ(drops, hits);
    EXPECT_FALSE(hits.empty());

    // Statuses: each knock-back ends within 23 frames; each mute leaves at
    // the first unit tick from 2 s of battle time on, and IsMute is 0 again.
    int knocks = 0, mutes = 0;
    for (const auto* c : seen.Commands(SyncCommand::AddStatus)) {
        if (!c->status) continue;
        const int bid = std::stoi(c->args.at(1).substr(1));
        auto unit = ArmyManager::Inst().GetArmy(bid);
        if (c->status->moveType == AffectMoveType::Knocked) {
            ++knocks;
            const auto* r = removal(*c);
            ASSERT_NE(r, nullptr) << "knock-back " << c->status->globalId << " never removed";
            EXPECT_LE(r->frame - c->frame, 23) << "knock-back " << c->status->globalId;
        }
        if (c->status->attriType == AttributeType::IsMute) {
            const auto* r = removal(*c);
            if (!r) continue;  // the unit died muted
            ++mutes;
            // Removed in a unit tick (every 5th frame), the first one from 2 s on.
            EXPECT_EQ(r->globalFrame % 5, 0);
            EXPECT_GE(seen.ms[r->frame] - c->ms, 2000);
            EXPECT_LT(seen.ms[r->frame - 5] - c->ms, 2000) << "the tick before was short of 2 s";
            const auto& ends = seen.muteEnds[bid];
            EXPECT_NE(std::find(ends.begin(), ends.end(), r->frame), ends.end()) << "IsMute of " << bid << " back to 0";
        }
    }
    EXPECT_GT(knocks, 0);
    EXPECT_GT(mutes, 0);

    // AI: C goes Idle, Push, Move, Attack; one 206 per entry into Attack.
    const auto& c = seen.corpsStates[kCorpsC];
    ASSERT_GE(c.size(), 4u);
    EXPECT_EQ((std::vector<int>{c[0].second, c[1].second, c[2].second, c[3].second}),
              (std::vector<int>{CorpBaseAI::StIdle, CorpBaseAI::StPush, CorpBaseAI::StMove, CorpBaseAI::StAttack}));
    for (const auto& [corps, states] : seen.corpsStates) {
        int entries = 0, events = 0;
        for (const auto& s : states) entries += s.second == CorpBaseAI::StAttack;
        for (const auto* b : seen.Events(BEventID::CorpEnterAttack)) events += b->a == corps;
        EXPECT_EQ(events, entries) << "corps " << corps;
    }
    // h3's death: C in Defeat on its next tick (every 5th frame), its
    // soldiers gone irregular; C's morale down 20, the killer's corps up 20
    // to at most 100.
    ASSERT_GE(seen.h3Death, 0);
    EXPECT_GE(seen.cDefeat, seen.h3Death);
    EXPECT_LE(seen.cDefeat, seen.h3Death + 5);
    EXPECT_TRUE(seen.irregularAfterDefeat);
    auto moraleAt = [&](int corps, int f) {
        int value = -1;
        for (const auto& [when, m] : seen.morale[corps])
            if (when <= f) value = m;
        return value;
    };
    const Observed::Bus* h3Dead = nullptr;
    for (const auto* b : seen.Events(BEventID::ArmyDead))
        if (b->a == kH3) h3Dead = b;
    ASSERT_NE(h3Dead, nullptr);
    EXPECT_EQ(moraleAt(kCorpsC, seen.h3Death), moraleAt(kCorpsC, seen.h3Death - 1) - 20);
    const int killerCorps = h3Dead->b / 100 * 100;
    EXPECT_EQ(moraleAt(killerCorps, seen.h3Death), std::min(100, moraleAt(killerCorps, seen.h3Death - 1) + 20));

    // The kill banner of the HUD showed the first hero death.
    EXPECT_NE(seen.killVictim, 0);
    EXPECT_TRUE(seen.killShown);
    EXPECT_EQ(seen.killText, HotBehaviour::LANG(1165));
    KillHeroTip colours;
    const eng::Color slash = seen.killVictim / 10000000 == 1 ? colours.BlueSlashColor : colours.RedSlashColor;
    EXPECT_EQ(seen.killSlash.r, slash.r);
    EXPECT_EQ(seen.killSlash.g, slash.g);

    // The end: VICTORY in the frame the last Army2 hero died; one finish;
    // the losers escape; no battle-field skill left; the statistics agree.
    int lastArmy2Hero = -1, army2HeroesKilled = 0;
    for (const auto* b : seen.Events(BEventID::ArmyDead))
        if (b->a == kH3 || b->a == kH4) {
            lastArmy2Hero = b->frame;
            army2HeroesKilled += b->b / 10000000 == 1;
        }
    EXPECT_EQ(seen.victoryFrame, lastArmy2Hero);
    EXPECT_EQ(seen.finishes, 1);
    ASSERT_FALSE(seen.acts.empty());
    for (const std::string& act : seen.acts) {
        const bool ours = act.rfind("1", 0) == 0;
        EXPECT_EQ(act.substr(act.find(' ') + 1), ours ? "Win" : "Escape") << act;
    }
    EXPECT_TRUE(seen.fieldSkillsCleared);
    ASSERT_FALSE(seen.hpRatios.empty());
    for (const auto& [pcid, ratio] : seen.hpRatios) {
        EXPECT_GT(ratio, 0) << pcid;
        EXPECT_LE(ratio, 1) << pcid;
    }
    EXPECT_EQ(seen.own.Count(), 2u);
    EXPECT_EQ(seen.enemy.Count(), 2u);
    EXPECT_GT(Sum(seen.own, "Damage"), 0);
    EXPECT_EQ(Sum(seen.own, "Damage"), Sum(seen.enemy, "ReduceHp"));
    EXPECT_EQ(Sum(seen.own, "KillCount"), army2HeroesKilled);
}

TEST_F(CorpsBattleTimeOutTest, TheTimeOutEndsTheFightAndEveryUnitSuicides) {
    Observed seen;
    const std::string trace = RunOnce(seen);
    ASSERT_EQ(seen.result, BattleResult::TIMEOUT) << trace;
    EXPECT_EQ(seen.victoryFrame, -1);
    EXPECT_LE(seen.endFrame, 20 * 45 + 10);
    EXPECT_GE(seen.endFrame, 20 * 45);
    EXPECT_EQ(seen.finishes, 1);
    std::set<int> suicided;
    for (const auto* b : seen.Events(BEventID::ArmySuicide)) suicided.insert(b->a);
    EXPECT_EQ(seen.aliveAfterSettle, 0) << "every unit suicides";
    EXPECT_EQ(static_cast<int>(suicided.size()), seen.units);
}

}  // namespace
}  // namespace battle_testing

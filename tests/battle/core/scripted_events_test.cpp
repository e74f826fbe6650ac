// Scripted battle events of an adventure battle: the build from the event
// table, the status ticks, the trigger kinds and the event kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BChronosComp.h"
#include "battle/core/BEventComp.h"
#include "battle/core/BEventKinds.h"
#include "battle/core/BTriggers.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/EventDef.h"
#include "battle/core/BFConst.h"
#include "framework/CallRecord.h"
#include "cards/CardGroupModel.h"
#include "battle/view/BCameraComp.h"
#include "modes/AdvInteractionDialogCtrl.h"
#include "tests/support/dialogue_templates.h"
#include "tests/battle/core/battle_fixture.h"

namespace {

using namespace battle_testing;
using eng::LogLevel;

// Cells in the column order of t_battle_event_map. Name and description are made from the id, so
// row 1 carries "n1" and "d1", which the build test looks for.
std::vector<std::string> Row(const std::string& id, const std::string& trigger, const std::string& triggerParams,
                             const std::string& type, const std::string& params) {
    return {id, "n" + id, "d" + id, trigger, triggerParams, type, params};
}

// Counts its steps; not made by key.
class SpyBEvent : public BEvent {
    ZR_CLASS_NO_MEMBERS(SpyBEvent, BEvent, "Tests.Battle.SpyBEvent")

public:
    std::string key() const override { return "SpyBEvent"; }
    std::vector<std::string> steps;
    // What OnSimulate returns. SUCCESS lets the event go through all its steps in a single tick.
    int32_t result = SUCCESS;
    bool throwInSimulate = false;

protected:
    void OnStart() override { steps.push_back("start"); }
    int32_t OnSimulate(float) override {
        // Recorded before the throw, so a failing run still shows that it got as far as
        // "simulate".
        steps.push_back("simulate");
        if (throwInSimulate) throw eng::FormatError("bad cell");
        return result;
    }
    void OnEnd() override { steps.push_back("end"); }
};

// Adventure battles driven by a scripted event table. Tables supplies one battle per scenario,
// Load brings it past loading, and StartAndTick fires the battle-start triggers and lets the
// events act. Effects are observed through battle events, log lines and the status of each event.
class ScriptedEventsTest : public BattleFixture {
protected:
    // Extends the base fixture's tables with a battle row per scenario, the trigger and event
    // tables, a monster with passive skills and one dialogue line.
    std::vector<ConfigTable> Tables() override {
        auto tables = BattleFixture::Tables();
        // Relies on the base fixture listing that table last. If another came after it, the wrong
        // table would be dropped and t_battle_event_map would be there twice.
        tables.pop_back();  // the fixture's empty event table
        // Each pair is a battle id and its event list, ids separated by semicolons. The battles
        // share monster M1 and differ only in their events.
        for (auto& t : tables)
            if (t.name == "t_adv_battle_info")
                for (const auto& [id, events] : std::vector<std::pair<std::string, std::string>>{
                         {"E_ORDER", "3;1;1"}, {"E_MISSING", "3;1;99;1"}, {"E_DONE", "501;502"}, {"E_BAD", "1;7;3"}, {"E_END", "40"},
                         {"E_KINDS", "21;22;23;24;25;27;28"}, {"E_DIALOG", "30;31;32"}, {"E_FAIL", "33"}, {"E_TIMERS", "50;51"}}) {
                    // A throwaway table turns the named cells into a plain row, which can then be
                    // appended to the existing table.
                    auto row = ConfigTable::FromCells("x", {Info(id, "M1", events)});
                    t.rows.push_back(row.rows[0]);
                }
        // Maps the trigger number of an event row to the key of its trigger class: an event with
        // trigger 3 waits for the battle start, one with trigger 1 for a time in seconds.
        tables.push_back(ConfigTable{"t_battle_trigger",
                                     {"id", "key"},
                                     {{"1", "TimerBTrigger"},
                                      {"3", "BattleStartBTrigger"},
                                      {"4", "BattleEndBTrigger"},
                                      {"5", "LocalHeroHpBTrigger"},
                                      {"6", "EnemyHeroHpBTrigger"},
                                      {"7", "SpecificHeroHpBTrigger"},
                                      {"8", "KillArmyCountBTrigger"}}});
        // Arguments are id, trigger, trigger parameters, event type and event parameters. Row 502,
        // for instance, is trigger 1 with "5" and type 10 with "p1;2;100;50": a timer at second 5
        // that shows plate p1. Row 7 has a deliberately bad cell: its type 3 takes a flag such as
        // the "1" of row 28, not "x".
        tables.push_back(ConfigTable{
            "t_battle_event_map",
            {"id", "name", "desc", "trigger_type", "trigger_params", "event_type", "event_params"},
            {Row("1", "3", "", "2", "one"), Row("3", "3", "", "2", "three"), Row("7", "3", "", "3", "x"),
             Row("21", "3", "", "8", "battle_1"), Row("22", "3", "", "10", "n;2;100"),
             Row("23", "3", "", "10", "n;2;100;50"), Row("24", "3", "", "14", "0;3;s;k"), Row("25", "3", "", "11", ""),
             Row("27", "3", "", "9", "cg1"), Row("28", "3", "", "3", "1"), Row("30", "3", "", "1", "d1;1"),
             Row("31", "3", "", "1", "d1;0"), Row("32", "3", "", "1", "d1;2"), Row("33", "3", "", "1", "d1"),
             Row("40", "4", "", "2", "never"), Row("50", "1", "0", "2", "t0"), Row("51", "1", "10", "2", "t10"), Row("501", "3", "", "2", "开战"),
             Row("502", "1", "5", "10", "p1;2;100;50")}});
        for (auto& t : tables)
            if (t.name == "t_adv_battle_monster") {
                // M9 has two passive skills, for the card record test. The trailing comma is
                // intended: it must not produce a third, empty id.
                auto m9 = MonsterRow("M9", "0", "");
                for (auto& [k, v] : m9)
                    if (k == "passiveskill_record") v = "11,12,";
                t.rows.push_back(ConfigTable::FromCells("x", {m9}).rows[0]);
            }
        tables.push_back(ConfigTable{"t_dialogue_pool", {"id", "sort_id", "talk_content"}, {{"d1", "1", "hi"}}});
        return tables;
    }

    // Creates the battle with an empty card group for p1 and steps frames until it leaves the LOAD
    // state. Failures are reported together with the error log. The result can be null when
    // creation throws, and the callers use it unchecked.
    std::shared_ptr<AdventureBattle> Load(const std::string& battleId) {
        FinishMatchData data = Match(BattleMode::Adventure, battleId);
        data.dicBattleCards.Set("p1", std::make_shared<CardGroupModel>());
        std::shared_ptr<AdventureBattle> battle;
        try {
            battle = Battle::CreateBattle<AdventureBattle>(data);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (!Battle::current()) {
            ADD_FAILURE() << "no battle " << battleId;
            for (const auto& e : log->texts(LogLevel::Error)) ADD_FAILURE() << e;
            return battle;
        }
        // Gives loading at most 400 frames and stops early if the battle disappears, which the
        // checks below then report.
        for (int i = 0; i < 400 && Battle::current() && Battle::current()->machine->index() == Battle::LOAD; ++i)
            Frames(1);
        if (!Battle::current())
            for (const auto& e : log->texts(LogLevel::Error)) ADD_FAILURE() << e;
        EXPECT_EQ(Battle::current(), battle) << "loaded";
        return battle;
    }
    static std::vector<int> Ids(const BEventComp& comp) {
        std::vector<int> ids;
        for (const auto& e : comp.events) ids.push_back(e->data.ID);
        return ids;
    }
    // Fires the battle-start triggers, then runs two frames (one actor tick).
    void StartAndTick(Battle& battle) {
        battle.GetEvent<EVENT_DEF::ON_BATTLE_START>().Call();
        Frames(2);
    }
    template <class T>
    T* Kind(const BEventComp& comp, int id) {
        // Gives null both for an id that is not in the list and for an event of another class, so
        // a null result covers either mistake.
        for (const auto& e : comp.events)
            if (e->data.ID == id) return dynamic_cast<T*>(e.get());
        return nullptr;
    }
};

TEST_F(ScriptedEventsTest, EventsAreBuiltInRowOrderOnceEachFromTheirRecords) {
    auto battle = Load("E_ORDER");
    const auto& comp = *battle->eventComp;
    EXPECT_EQ(Ids(comp), (std::vector<int>{1, 3})) << "table order; the repeated 1 once";
    // The battle's own preload refuses an id without a row; the host alone skips it.
    BEventComp other;
    // The list "3;1;99;1" has an id without a row and a repeated one. Both are dropped and the
    // rest comes out in table order.
    other.Init("E_MISSING");
    EXPECT_EQ(Ids(other), (std::vector<int>{1, 3}));
    // Ending the battle empties the host even with the result NONE.
    other.OnBattleEnd(BattleResult::NONE);
    EXPECT_TRUE(other.events.empty());
    auto* first = Kind<MiniTipBEvent>(comp, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->key(), "MiniTipBEvent");
    EXPECT_EQ(first->data.Name, "n1");
    EXPECT_EQ(first->data.Desc, "d1");
    // The data keeps the raw cell "3", while the trigger object comes from looking that number up
    // in t_battle_trigger.
    EXPECT_EQ(first->data.Trigger, "3");
    EXPECT_EQ(first->status, BEvent::IDLE);
    EXPECT_NE(std::dynamic_pointer_cast<BattleStartBTrigger>(first->trigger), nullptr);
}

TEST_F(ScriptedEventsTest, AConfigurationErrorStopsTheBuildNamingItsRow) {
    // Does not use Load, which would report the expected exception as a test failure.
    FinishMatchData data = Match(BattleMode::Adventure, "E_BAD");
    data.dicBattleCards.Set("p1", std::make_shared<CardGroupModel>());
    try {
        Battle::CreateBattle<AdventureBattle>(data);
        ADD_FAILURE() << "built";
    } catch (const std::exception& error) {
        // The message has to name the table and the row id, so that whoever edits the table can
        // find the bad cell among many.
        EXPECT_NE(std::string(error.what()).find("t_battle_event_map row id:7"), std::string::npos) << error.what();
    }
    // A build that throws leaves no half-made battle behind as the current one.
    EXPECT_EQ(Battle::current(), nullptr);
}

TEST_F(ScriptedEventsTest, AFiredEventRunsAllItsStepsInTheNextTickAndAgainWhenFiredAgain) {
    auto battle = Load("E_ORDER");
    // The spy is built by hand and attached to the battle's event host. Trigger "3" makes it wait
    // for the battle start like the events from the table.
    auto spy = std::make_shared<SpyBEvent>();
    BEventData data;
    data.ID = 77;
    data.Trigger = "3";
    spy->Init(battle->eventComp.get(), data);
    spy->Instantiate();
    // Firing only marks the event READY. Its steps run in the following actor tick, so nothing
    // acts inside the caller's own call.
    battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().Call();
    EXPECT_EQ(spy->status, BEvent::READY);
    EXPECT_TRUE(spy->steps.empty()) << "not in the firing call";
    Frames(2);
    EXPECT_EQ(spy->steps, (std::vector<std::string>{"start", "simulate", "end"}));
    EXPECT_EQ(spy->status, BEvent::SUCCESS);
    Frames(2);
    EXPECT_EQ(spy->steps.back(), "end") << "SUCCESS repeats OnEnd";
    // Start, simulate, end and one repeated end: a finished event is still ticked, and each tick
    // calls OnEnd again.
    EXPECT_EQ(spy->steps.size(), 4u);
    spy->steps.clear();
    StartAndTick(*battle);
    EXPECT_EQ(spy->steps, (std::vector<std::string>{"start", "simulate", "end"})) << "fired again, runs again";

    // An error while acting ends it as FAIL, logged once.
    spy->throwInSimulate = true;
    spy->steps.clear();
    // Counted as a difference, so that only lines written by this failing run matter.
    const int before = log->count(LogLevel::Error, "bad cell");
    StartAndTick(*battle);
    // Three more ticks after the failing one. A failed event is not run again, so there is still
    // one log line, and OnEnd is not called, so the steps stop at "simulate".
    Frames(6);
    EXPECT_EQ(spy->status, BEvent::FAIL);
    EXPECT_EQ(spy->steps, (std::vector<std::string>{"start", "simulate"}));
    EXPECT_EQ(log->count(LogLevel::Error, "bad cell") - before, 1);
    spy->Dispose();
}

TEST_F(ScriptedEventsTest, TheBattleEndDisposesEveryEventBeforeABattleEndEventStarts) {
    auto battle = Load("E_END");
    // Holds its own reference, because the call below empties the host's list and the status is
    // still to be read afterwards.
    auto event = battle->eventComp->events.at(0);
    battle->GetEvent<EVENT_DEF::ON_BATTLE_END>().Call(BattleResult::VICTORY);
    EXPECT_TRUE(battle->eventComp->events.empty());
    EXPECT_EQ(event->status, BEvent::READY) << "its trigger fired first";
    // The event is READY but disposed, so ticks no longer reach it and its tip "never" stays out
    // of the log. Firing the battle start afterwards does not revive it either.
    Frames(6);
    EXPECT_EQ(log->count(LogLevel::Info, "never"), 0) << "never started";
    battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().Call();
    Frames(4);
    EXPECT_EQ(log->count(LogLevel::Info, "never"), 0);
}

TEST_F(ScriptedEventsTest, ARetreatBeforeTheFightDisposesTheEventsAndTheirTimers) {
    auto first = Load("E_DONE");
    // Position 1 is event 502, the timer at second 5, since events stand in table order after 501.
    // Weak pointers show whether anything still owns the event or its trigger once the battle is
    // released.
    std::weak_ptr<BEvent> timer = first->eventComp->events.at(1);
    std::weak_ptr<BTrigger> trigger = first->eventComp->events.at(1)->trigger;
    ASSERT_EQ(first->machine->index(), Battle::FORMATE);
    first->Retreat();
    // The retreat may take some frames to finish. If the battle is still current after 400 of
    // them, it is disposed by hand.
    for (int i = 0; i < 400 && Battle::current(); ++i) Frames(1);
    if (Battle::current()) first->Dispose();
    EXPECT_TRUE(first->eventComp->events.empty());
    // Drops the test's own reference. An event or trigger still alive after this would be held by
    // something outside the battle.
    first.reset();
    EXPECT_TRUE(timer.expired());
    EXPECT_TRUE(trigger.expired()) << "so it cannot fire in a later battle";
    // Seven seconds at 45 frames each, past second 5, when the timer would have been due.
    Frames(45 * 7);
}

TEST_F(ScriptedEventsTest, TheStartToastFollowsTheStartAndThePlateComesAtFightSecondFive) {
    auto battle = Load("E_DONE");
    Unit(10000101, CardFaction::Army1);
    Unit(30000101, CardFaction::Army2);
    bool started = false;
    // -1 marks a listener that has not run. It becomes 0 only if the start was raised and the
    // toast was not yet in the log at that moment.
    int toastBeforeStart = -1;
    battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().AddListener([&] {
        started = true;
        toastBeforeStart = log->count(LogLevel::Info, "开战");
    });
    std::vector<std::string> plates;
    // Packs name, position, scale and fight second into one string, so a single comparison also
    // checks that the plate came exactly once.
    battle->GetEvent<EVENT_DEF::COMMAND_PLAY_PLATE>().AddListener([&](const std::string& name, eng::Vec3 p, float s) {
        plates.push_back(name + " " + std::to_string(static_cast<int>(p.x)) + "," +
                         std::to_string(static_cast<int>(p.y)) + "," + std::to_string(static_cast<int>(p.z)) + " " +
                         std::to_string(static_cast<int>(s)) + " at " + std::to_string(BChronosComp::TimeSec()));
    });
    battle->StartBattle();
    for (int i = 0; i < 600 && !started; ++i) Frames(1);
    ASSERT_TRUE(started);
    EXPECT_EQ(toastBeforeStart, 0);
    Frames(2);
    EXPECT_EQ(log->count(LogLevel::Info, "开战"), 1) << "on the tick after the start";
    Frames(45 * 6);
    // From the cell "p1;2;100;50": scale 2, x 100 and y -50. The second offset is stored positive
    // and applied with its sign turned.
    EXPECT_EQ(plates, (std::vector<std::string>{"p1 100,-50,0 2 at 5"}));
}

TEST_F(ScriptedEventsTest, TheSimpleKindsActAsTheirCellsSay) {
    auto battle = Load("E_KINDS");
    const auto& comp = *battle->eventComp;
    // The cell holds only the bare name "battle_1"; the event adds the folder and the extension
    // around it.
    EXPECT_EQ(Kind<ChangeBGMBEvent>(comp, 21)->bgmPath, "BuildOut/Sounds/BGM/battle_1.asset");
    std::vector<BattleResult> ends;
    battle->GetEvent<EVENT_DEF::ON_BATTLE_END>().AddListener([&](BattleResult r) { ends.push_back(r); });
    std::vector<std::string> plates, cgs;
    battle->GetEvent<EVENT_DEF::COMMAND_PLAY_PLATE>().AddListener([&](const std::string& n, eng::Vec3 p, float s) {
        plates.push_back(n + ":" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) +
                         ":" + std::to_string(static_cast<int>(s)));
    });
    battle->GetEvent<EVENT_DEF::COMMAND_PLAY_CG>().AddListener([&](const std::string& n) { cgs.push_back(n); });
    BCameraComp* camera = BCameraComp::Inst();
    ASSERT_NE(camera, nullptr);
    // The resting position has to be read before the events fire, or the shake would be compared
    // with an already displaced camera.
    const eng::Vec3 rest = camera->transform->local_position();
    StartAndTick(*battle);
    // Rows 22 and 23 differ only in the fourth part. "n;2;100" lacks the y offset, so the x offset
    // is ignored as well and the plate sits at 0,0; "n;2;100;50" gives 100,-50.
    EXPECT_EQ(plates, (std::vector<std::string>{"n:0,0:2", "n:100,-50:2"}));
    EXPECT_EQ(ends, (std::vector<BattleResult>{BattleResult::VICTORY}));
    // Row 24 asks for a unit at position 3, but this battle has no such unit. That is a warning,
    // and the later events of the table still act.
    EXPECT_TRUE(log->has(LogLevel::Warning, "寻找指定位置军团单位失败!3"));
    // The shake moves the camera sideways for its second, then puts it back.
    bool shook = false;
    // Looks at every frame, because a displaced camera may be back at rest at any single moment.
    // The battle end has already disposed the events by now, so the shake has to go on without its
    // event.
    for (int i = 0; i < 20 && !shook; ++i) {
        Frames(1);
        const eng::Vec3 p = camera->transform->local_position();
        shook = p.x != rest.x || p.z != rest.z;
    }
    EXPECT_TRUE(shook);
    EXPECT_EQ(cgs, (std::vector<std::string>{"cg1"}));
    EXPECT_TRUE(comp.events.empty()) << "the battle end event, last in the table, ended them all";
}

TEST_F(ScriptedEventsTest, BattleEndFlagsAndSites) {
    // The flag cell and the results it should raise: "1" is a victory, "0" a defeat, and another
    // number such as "2" ends nothing.
    struct Case {
        std::string cell;
        std::vector<BattleResult> ends;
    } cases[] = {{"1", {BattleResult::VICTORY}}, {"0", {BattleResult::LOSE}}, {"2", {}}};
    auto battle = Load("E_ORDER");
    for (const auto& c : cases) {
        std::vector<BattleResult> ends;
        auto handler = battle->GetEvent<EVENT_DEF::ON_BATTLE_END>().AddListener(
            [&ends](BattleResult r) { ends.push_back(r); });
        auto made = std::make_shared<BattleEndBEvent>();
        BEventData data;
        // A timer at 0 seconds fires without a started fight, so every case can run in the same
        // loaded battle.
        data.Trigger = "1";
        data.TriggerParams = "0";
        data.Event = BEventType::BattleEnd;
        data.EventParams = c.cell;
        made->Init(battle->eventComp.get(), data);
        made->Instantiate();
        Frames(4);
        EXPECT_EQ(ends, c.ends) << c.cell;
        // The listener refers to this round's local list. Left registered, it would write to a
        // dead object when the next case ends the battle.
        battle->GetEvent<EVENT_DEF::ON_BATTLE_END>().RemoveListener(handler);
        made->Dispose();
    }
    struct Site {
        std::string name;
        eng::Vec3 point;
    } sites[] = {{"TOP", BFConst::TOP_CENTER_RESPAWN_PNT},  {"BTM", BFConst::BTM_CENTER_RESPAWN_PNT},
                 {"LEFT", BFConst::BLUE_GATE_RESPAWN_PNT},  {"RIGHT", BFConst::RED_GATE_RESPAWN_PNT},
                 {"CENTER", BFConst::BF_CENTER_RESPAWN_PNT}};
    for (const auto& s : sites) EXPECT_EQ(AmbushOneSiteBEvent::SitePoint(s.name), s.point) << s.name;
    // Has to come before the unknown name below, which writes this very warning.
    EXPECT_FALSE(log->has(LogLevel::Warning, "不存在此战场预设点枚举"));
    // An unknown site falls back to the origin and leaves a warning with its name.
    EXPECT_EQ(AmbushOneSiteBEvent::SitePoint("MOON"), (eng::Vec3{0, 0, 0}));
    EXPECT_TRUE(log->has(LogLevel::Warning, "不存在此战场预设点枚举：MOON"));
}

TEST_F(ScriptedEventsTest, DialogsPauseOnlyForOneAndFinishAtOnce) {
    auto battle = Load("E_DIALOG");
    std::vector<std::string> pauses;
    battle->GetEvent<EVENT_DEF::COMMAND_PAUSE_BY_TAG>().AddListener(
        [&](const std::string& tag, bool on) { pauses.push_back(tag + (on ? "+" : "-")); });
    StartAndTick(*battle);
    const auto boxes = testing_support::LiveDialogueBoxes();
    // Rows 30, 31 and 32 show dialogue d1 with the numbers 1, 0 and 2. Boxes come in table order,
    // so boxes[0] is the pausing one and boxes[1] the one that does not pause.
    ASSERT_EQ(boxes.size(), 2u) << "1 and 0 show, 2 shows nothing";
    EXPECT_EQ(pauses, (std::vector<std::string>{"Dialog+"}));
    // The events are finished while their boxes are still open: a dialogue event does not wait for
    // the reader.
    for (const auto& e : battle->eventComp->events) EXPECT_EQ(e->status, BEvent::SUCCESS);
    ASSERT_EQ(boxes[0]->lines().size(), 1u);
    EXPECT_EQ(boxes[0]->lines()[0].Content, "hi");
    // The box that does not pause is read first. Read second, a wrong resume from it would be
    // harder to tell from the proper one.
    ASSERT_TRUE(testing_support::ReadDialogue(boxes[1]));
    EXPECT_EQ(pauses, (std::vector<std::string>{"Dialog+"})) << "the 0 dialogue resumes nothing";
    ASSERT_TRUE(testing_support::ReadDialogue(boxes[0]));
    EXPECT_EQ(pauses, (std::vector<std::string>{"Dialog+", "Dialog-"})) << "reading the pausing one resumes";
}

TEST_F(ScriptedEventsTest, ADialogWithoutItsNumberFailsOnceAndShowsNothing) {
    auto failing = Load("E_FAIL");
    StartAndTick(*failing);
    // Ten more frames make sure that the failure is not retried and logged again on later ticks.
    Frames(10);
    EXPECT_EQ(failing->eventComp->events.at(0)->status, BEvent::FAIL);
    EXPECT_EQ(log->count(LogLevel::Error, "DialogBEvent failed"), 1);
    EXPECT_TRUE(testing_support::LiveDialogueBoxes().empty());
}

TEST_F(ScriptedEventsTest, UnitNoticeTriggersTestTheirVictims) {
    auto battle = Load("E_ORDER");
    auto local = Unit(10000101, CardFaction::Army1);
    auto pawn = Unit(30000102, CardFaction::Army2, CardType::Pawn);
    auto enemy = Unit(30000101, CardFaction::Army2);
    // Card ids are set apart from the battle ids, so the specific-hero cases show which of the two
    // is compared.
    enemy->model()->CardId = 42;
    local->model()->CardId = 41;
    // Kill count: Army2 deaths only, heroes and pawns alike.
    struct KillCase {
        std::string cell;
        std::vector<int> victims;
        int fired;
    } kills[] = {{"3", {30000101, 10000101, 30000102}, 0}, {"3", {30000101, 10000101, 30000102, 30000101}, 1},
                 {"0", {30000102}, 1}};
    for (const auto& k : kills) {
        // A bare actor hosts the trigger without any event. The trigger is bound and given its
        // callback before Instantiate, so it is complete when the first notice arrives.
        Actor holder;
        int fired = 0;
        auto t = std::make_shared<KillArmyCountBTrigger>();
        holder.AddHandler(t);
        t->Bind({k.cell});
        t->onTriggered = [&fired] { ++fired; };
        holder.Instantiate();
        for (int v : k.victims) battle->GetEvent<EVENT_DEF::ON_ARMY_DEAD>().Call(v, 0);
        // One more Army2 death after the list. In the first case it is the third counted one
        // (30000101, 30000102, 30000101) and fires the trigger; in the others it comes after the
        // firing and must not fire again. The expected total is therefore 1 each time. The same
        // unit dying twice counts twice.
        battle->GetEvent<EVENT_DEF::ON_ARMY_DEAD>().Call(30000101, 0);
        EXPECT_EQ(fired, k.fired == 0 ? 1 : k.fired) << k.cell << ": one shot";
        holder.Dispose();
    }
    // Hit points: percent × 0.01, heroes only, one shot; Specific on either side.
    auto hp = [](const ArmyRef& unit, float ratio) {
        unit->model()->SetDynamic(AttributeType::MaxHp, 100);
        unit->model()->SetDynamic(AttributeType::Hp, 100 * ratio);
    };
    // Trigger, cell, damaged unit, its Hp ratio and the expected firings. The limit is inclusive:
    // with "50" a ratio of 0.5 fires and 0.51 does not. The enemy trigger ignores the local hero
    // and the pawn. The specific one compares the second number with the unit's CardId: 42 and 41
    // match, 43 does not.
    struct HpCase {
        std::shared_ptr<BTrigger> trigger;
        std::string cell;
        ArmyRef victim;
        float ratio;
        int fired;
    } hps[] = {{std::make_shared<EnemyHeroHpBTrigger>(), "50", enemy, 0.5f, 1},
               {std::make_shared<EnemyHeroHpBTrigger>(), "50", enemy, 0.51f, 0},
               {std::make_shared<EnemyHeroHpBTrigger>(), "50", local, 0.1f, 0},
               {std::make_shared<EnemyHeroHpBTrigger>(), "50", pawn, 0.1f, 0},
               {std::make_shared<LocalHeroHpBTrigger>(), "30", local, 0.25f, 1},
               {std::make_shared<SpecificHeroHpBTrigger>(), "50;42", enemy, 0.2f, 1},
               {std::make_shared<SpecificHeroHpBTrigger>(), "50;43", enemy, 0.2f, 0},
               {std::make_shared<SpecificHeroHpBTrigger>(), "50;41", local, 0.2f, 1}};
    for (auto& h : hps) {
        Actor holder;
        int fired = 0;
        holder.AddHandler(h.trigger);
        h.trigger->Bind({h.cell});
        h.trigger->onTriggered = [&fired] { ++fired; };
        holder.Instantiate();
        hp(h.victim, h.ratio);
        // The same damage notice twice, so a trigger that is not one shot would count 2.
        for (int i = 0; i < 2; ++i)
            battle->GetEvent<EVENT_DEF::ON_POST_ARMY_DAMAGED>().Call(h.victim->model()->Bid, 0, 1.0f,
                                                                    DamageSrcType::None);
        EXPECT_EQ(fired, h.fired) << h.cell << " at " << h.ratio;
        holder.Dispose();
    }
    auto specific = std::make_shared<SpecificHeroHpBTrigger>();
    specific->Bind({"25;7"});
    EXPECT_FLOAT_EQ(specific->emitHpRatio, 0.25f);
    EXPECT_EQ(specific->heroBID, 7);
    // The hero number is required; a cell with the percentage alone is an error and not a trigger
    // for any hero.
    EXPECT_THROW(specific->Bind({"25"}), eng::FormatError);
}

TEST_F(ScriptedEventsTest, TimersCountWholeSecondsOfFightTimeOutsideSkillPauses) {
    auto battle = Load("E_TIMERS");
    Frames(2);
    EXPECT_EQ(log->count(LogLevel::Info, "t0"), 1) << "0 s fires before the fight";
    Unit(10000101, CardFaction::Army1);
    Unit(30000101, CardFaction::Army2);
    bool started = false;
    battle->GetEvent<EVENT_DEF::ON_BATTLE_START>().AddListener([&] { started = true; });
    battle->StartBattle();
    for (int i = 0; i < 600 && !started; ++i) Frames(1);
    ASSERT_TRUE(started);
    // Five seconds of fight at 45 frames each. The three seconds run under pauseTime must add
    // nothing to the timer.
    Frames(45 * 5);
    ArmyManager::Inst().pauseTime = true;
    Frames(45 * 3);
    ArmyManager::Inst().pauseTime = false;
    // 210 more frames make 225 + 210 = 435 counted ones, and 435 / 45 = 9.67 s. Had the pause
    // counted, the timer would have fired by now.
    Frames(45 * 4 + 30);
    EXPECT_EQ(log->count(LogLevel::Info, "t10"), 0) << "9.67 s of fight time";
    // Brings the count to 455 frames, 10.1 s, just past the limit of 10.
    Frames(20);
    EXPECT_EQ(log->count(LogLevel::Info, "t10"), 1);
    Frames(90);
    EXPECT_EQ(log->count(LogLevel::Info, "t10"), 1) << "once";
    EXPECT_EQ(log->count(LogLevel::Info, "t0"), 1);
}

// The notices raised for one bus death and one bus damage.
class ScriptedEventsSwitchTest : public ScriptedEventsTest {
protected:
    std::vector<int> Raised(bool on) {
        // The switch matters only while the battle is loading: it is already off again when the
        // bus events are dispatched, and the notices still come. Resetting it straight away also
        // keeps it from leaking into other tests, since it is static.
        BEventComp::raiseArmyNotices = on;
        auto battle = Load("E_ORDER");
        BEventComp::raiseArmyNotices = false;
        std::vector<int> raised;
        battle->GetEvent<EVENT_DEF::ON_ARMY_DEAD>().AddListener([&](int v, int) { raised.push_back(v); });
        battle->GetEvent<EVENT_DEF::ON_POST_ARMY_DAMAGED>().AddListener(
            [&](int v, int, float, DamageSrcType) { raised.push_back(v); });
        // Different victims for death and damage, so the returned list shows which notice came
        // through and in what order.
        auto death = std::make_shared<ArmyDeadEvtParam>();
        death->victimBID = 30000101;
        BGame::EventSystem().DispatchEvent(BEventID::ArmyDead, death);
        auto hit = std::make_shared<AfterArmyDmgEvtParam>();
        hit->victimBID = 30000102;
        BGame::EventSystem().DispatchEvent(BEventID::AfterArmyDmg, hit);
        return raised;
    }
};

TEST_F(ScriptedEventsSwitchTest, UnitNoticesAreNotRaisedByDefault) { EXPECT_TRUE(Raised(false).empty()); }

TEST_F(ScriptedEventsSwitchTest, TheSwitchRaisesThemFromTheBus) {
    EXPECT_EQ(Raised(true), (std::vector<int>{30000101, 30000102}));
}

TEST_F(ScriptedEventsTest, TheSummonedCardRecordComesFromTheMonsterRow) {
    struct Case {
        std::string skills;
        eng::Json ids;
    } cases[] = {{"", eng::Json::array()}, {"11,12,", eng::Json::array({"11", "12"})}};
    for (const auto& c : cases) {
        // M1 has an empty skill cell and M9 the cell "11,12,".
        auto row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_monster", "id", c.skills.empty() ? "M1" : "M9");
        ASSERT_NE(row, nullptr);
        const ZRSqliteRow& monster = *row;
        // Two records from the same row, to compare the ids that are generated anew for each.
        eng::Json a = SummonBEvent::CardRecord(monster), b = SummonBEvent::CardRecord(monster);
        EXPECT_EQ(a["passiveskillIdArr"], c.ids) << c.skills;
        // One level entry for each skill id, none for an empty cell.
        EXPECT_EQ(a["passiveskillLVDic"].size(), c.ids.size());
        EXPECT_EQ(a["card_id"], 1001);
        EXPECT_EQ(a["total_break_num"], a["breakNum"]);
        EXPECT_EQ(a["pawnData"]["pawn_id"], 51);
        // The pawn data points back to its card through card_pcid, while its own ppid has to be a
        // different id.
        EXPECT_EQ(a["pawnData"]["card_pcid"], a["pcid"]);
        EXPECT_NE(a["pcid"], b["pcid"]) << "two summons, two cards";
        EXPECT_NE(a["pawnData"]["ppid"], a["pcid"]);
    }
}

}  // namespace

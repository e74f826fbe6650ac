// The expedition map's flows on the open view against the real game server:
// which flow each battle tile shows by its kind and state, the battle step
// and the opponent request, the post-win buff pick and building occupation,
// the talk check, the fountain's heal, the teleporters and the shop unit;
// and one run from a battle tile's touch to the buff pick and the fountain.
#include <cmath>

#include "engine/random.h"
#include "engine/ui/toggle.h"
#include "flow/FlowItem.h"
#include "flow/steps/TeleportNode.h"
#include "modes/ModeViews.h"
#include "modes/expedition/ExpeditionBattleInfoDialogCtrl.h"
#include "modes/expedition/ExpeditionCardDialogs.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "tests/modes/expedition/expedition_fixture.h"
#include "tests/support/alert_box.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "tilemap/overlays/MapItemUIs.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace {

using namespace expedition_testing;
using namespace testing_support::expedition_templates;
namespace cmd = flow_commands;
using Scene = ExpeditionAdventureSceneCtrl;

// Builds the parameter the scene gets when it is entered from a won battle. The battle id ties the
// return to one tile: with "EB2" tile 21 runs its post-win flow, with "EB3" tile 22 does, and with
// "EB1" the won tile 21 shows its ordinary tap.
Json FromBattle(const std::string& battleId) {
    return {{"isFromBattle", true}, {"isVictory", true}, {"battleId", battleId}};
}

// Base of all tests here. A test gives the tile records, the peer hands them out as the run state,
// and the helpers then read which flow the map units show. In these tests tile 20 is the ordinary
// battle, 21 the buff, 22 the building, 30 the fountain, 40 and 41 the teleporters and 42 the
// shop.
class ExpeditionFlowsTest : public ExpeditionSceneTest {
protected:
    // These are default answers. A test that needs another one calls peer.reply for the same
    // command again, and the later rule takes over, as the buff pool does in the run at the end.
    void SetUp() override {
        ExpeditionSceneTest::SetUp();
        peer.reply(kReset, Rule(Rule::Kind::Never));
        peer.reply(ExpeditionBattleInfoDialogCtrl::kTeamCmd, Rule(Rule::Kind::Never));
        // Both offers are answered at once with an empty list, so a pick dialog opens and its
        // request ends without a test having to care about its content.
        peer.reply(ExpeditionBuffSelectDialogCtrl::kPoolCmd, Rule(Rule::Kind::Now, "", Json{{"buffPool", Json::array()}}));
        peer.reply(ExpeditionCardSelectDialogCtrl::kOfferCmd,
                   Rule(Rule::Kind::Now, "", Json{{"mercenaryCard", Json::array()}}));
    }
    // A list of entries, never one entry taken for the list.
    static Json Entries(const std::vector<Json>& tiles) { return Json(tiles); }
    // The run state must be in place before Enter, since the view builds its tile records from
    // that answer. An empty parameter is an ordinary visit, not a return from a battle.
    std::shared_ptr<Scene> EnterWith(const std::vector<Json>& tiles, const eng::rt::Any& param = {}) {
        peer.reply(kRunState, Rule(Rule::Kind::Now, "", RunState(Entries(tiles))));
        return Enter(param);
    }
    // Null while there is no tilemap dialog or when the map has no unit on the tile. Several tests
    // dereference the result directly, so they may name just tiles that have a unit.
    static std::shared_ptr<TileUnitItem> UnitOn(int tile) {
        auto map = Dialogs::TilemapDialog();
        return map ? map->GetMapItemByTileId(tile) : nullptr;
    }
    // Null has three causes: no unit, no current runner, or a runner without a flow. A test that
    // must tell "no flow applies" from "no unit" has to look at UnitOn as well.
    static Flow* Shown(int tile) {
        auto unit = UnitOn(tile);
        FlowBaseItem* runner = unit ? unit->current() : nullptr;
        return runner ? runner->flow() : nullptr;
    }
    // A tile not won, its opponent with an empty deck.
    static Json LiveTile(const std::string& tile) { return LiveEntry(tile, "p9", {}, Json::object(), Json::object()); }
    // The total since the test began; nothing sets it back between the rounds of a loop. Looping
    // tests therefore note the count first and wait for it to grow.
    size_t Count(const char* command) const { return peer.requests_for(command).size(); }
    // The tile's flow has been admitted and runs its steps.
    static bool Running(int tile) {
        // The doing flag is read through FlowItem while current() hands out the base type, so a
        // runner of another kind counts as not running.
        auto unit = UnitOn(tile);
        auto* runner = unit ? dynamic_cast<FlowItem*>(unit->current()) : nullptr;
        return runner && runner->doing;
    }
    // With no flow shown this gives Obstacle, a trigger no test here waits for. A wait for Target
    // or None thus cannot succeed just because the tile is empty for a moment.
    static FlowTrigger ShownTrigger(int tile) {
        Flow* flow = Shown(tile);
        return flow ? flow->trigger : FlowTrigger::Obstacle;
    }
};

// Each row enters the scene anew with its records and parameter, compares the shown flows, then
// leaves. A live record gives the battle's Touch; a won buff tile or building gives a Target tap;
// a won ordinary tile or a picked buff gives no flow.
TEST_F(ExpeditionFlowsTest, EachBattleTileShowsTheFlowItsKindAndStateCallFor) {
    struct Expect {
        int tile;
        // Trigger of the shown flow; none when no flow applies.
        std::optional<FlowTrigger> trigger;
        // Name and image are compared when a flow is shown, so rows without a trigger leave them
        // empty.
        std::string name;
        std::string image;
        // Whether the unit carries a MapItemUI_PlayImg. It is checked before the missing-flow
        // exit, so rows without a flow also prove that no mark is left.
        bool mark = false;
    };
    // Several tiles can share one row, as in the second one, where three live records are checked
    // in a single visit.
    struct Case {
        const char* name;
        std::vector<Json> tiles;
        eng::rt::Any param;
        std::vector<Expect> expect;
    };
    // A true second argument of KilledEntry means that the tile's award is already taken. In the
    // second row the parameter speaks of a victory in EB2 while the record of tile 21 is still
    // live; the battle's Touch is expected, so the record decides and not the parameter.
    const std::vector<Case> cases{
        {"won ordinary: nothing stops the army", {KilledEntry("20")}, {}, {{20, std::nullopt, "", ""}}},
        {"lost: the battle again, no post-win step",
         {LiveTile("20"), LiveTile("21"), LiveTile("22")},
         FromBattle("EB2"),
         {{20, FlowTrigger::Touch, "普通", ""}, {21, FlowTrigger::Touch, "增益", ""}, {22, FlowTrigger::Touch, "兵营", ""}}},
        {"won buff from an earlier visit: the tap with row 1's look",
         {KilledEntry("21")},
         {},
         {{21, FlowTrigger::Target, "增益已胜", "npc/oldman"}}},
        {"won buff of another battle than the one returned from",
         {KilledEntry("21")},
         FromBattle("EB1"),
         {{21, FlowTrigger::Target, "增益已胜", "npc/oldman"}}},
        {"buff picked: nothing", {KilledEntry("21", true)}, {}, {{21, std::nullopt, "", ""}}},
        {"won building: the tap, marked while the award is open",
         {KilledEntry("22")},
         {},
         {{22, FlowTrigger::Target, "兵营", "", true}}},
        {"building hired: the tap, unmarked", {KilledEntry("22", true)}, {}, {{22, FlowTrigger::Target, "兵营", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = EnterWith(c.tiles, c.param);
        ASSERT_TRUE(view);
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(e.tile);
            Flow* flow = Shown(e.tile);
            // An ASSERT, because the checks further down dereference both the flow and the
            // expected trigger, and they must agree on being there.
            ASSERT_EQ(flow != nullptr, e.trigger.has_value());
            auto mark = UnitOn(e.tile)->GetUI<MapItemUI_PlayImg>();
            EXPECT_EQ(mark != nullptr, e.mark);
            if (mark) {
                EXPECT_EQ(mark->data[0].get<std::string>(), "map_quest_ing_content1");
                EXPECT_EQ(mark->data[2].get<std::string>(), "TOP");
            }
            if (!flow) continue;
            EXPECT_EQ(flow->trigger, *e.trigger);
            EXPECT_EQ(flow->ui, 1);
            EXPECT_EQ(flow->name, e.name);
            EXPECT_EQ(flow->image, e.image);
        }
        EXPECT_EQ(Count(cmd::flow_start::kCommand), 0u) << "no flow ran by itself";
        // The view has to be gone before the next row. Otherwise View() could still hand out the
        // scene built from this row's records.
        UIRoot::Forward(MainCityView::Command);
        ASSERT_TRUE(pump_until([] { return !View() && !UIRoot::loading(); }));
    }
}

// Tile 23 stands first in the list on purpose: tile 20 gets its flow just if the loop over the
// records goes on after the one it skips.
TEST_F(ExpeditionFlowsTest, ARecordWithoutAUnitIsSkippedWarnedAndTheOthersGetTheirFlows) {
    auto view = EnterWith({LiveTile("23"), LiveTile("20")});
    ASSERT_TRUE(view);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "tile 23 has no map unit"));
    ASSERT_TRUE(Shown(20));
    EXPECT_EQ(Shown(20)->trigger, FlowTrigger::Touch);
}

// Drives the whole way of a touch: the army walks to the tile, the flow is reported as started,
// its battle step opens the dialog and the flow is reported as completed while the dialog stays
// open.
TEST_F(ExpeditionFlowsTest, ATouchOfALiveTileOpensItsBattleDialogAndEndsTheFlow) {
    auto view = EnterWith({LiveTile("20")});
    ASSERT_TRUE(view);
    auto map = Dialogs::TilemapDialog();
    // The army really walks here, hence the longer limit on the wait below.
    map->LocalPlayerCtrl->OnClickToMove(ZRTileMapEngine::map()->GetTile(20), nullptr);
    ASSERT_TRUE(pump_until([&] { return Count(cmd::adv_flow_completed::kCommand) == 1; }, 10));
    auto dialog = Live<ExpeditionBattleInfoDialogCtrl>();
    ASSERT_TRUE(dialog);
    // Compares the record's identity, not its content. The dialog must hold the very record of the
    // view, which has its opponent already, so no request for the team goes out.
    EXPECT_EQ(dialog->battleTileInfo, view->BattleTileInfoDic().at("20")) << "the record held";
    EXPECT_EQ(Count(Scene::kEnemyTeamCmd), 0u);
    EXPECT_EQ(peer.requests_for(cmd::flow_start::kCommand)[0]["data"]["uid"], UnitOn(20)->uid());
}

// Calls the trigger directly four times on one record that has no opponent. The answer is handed
// to the dialog and not stored in the view, so the record stays without an opponent and each round
// has to ask again.
TEST_F(ExpeditionFlowsTest, ARecordWithoutAnOpponentAsksForItAndItsErrorsToast) {
    Json noOpponent = LiveTile("20");
    noOpponent["playerBattleInfo"] = nullptr;
    auto view = EnterWith({noOpponent});
    ASSERT_TRUE(view);
    ASSERT_FALSE(view->BattleTileInfoDic().at("20")->Player());
    struct Case {
        const char* error;
        bool opens;
        const char* toast;
    };
    // An empty error means success. A null toast means that the toast is not checked, so the
    // "boom" row proves the logged error and the closed dialog, not the absence of a toast.
    for (const Case& c : {Case{"", true, nullptr}, Case{"1", false, "L470"}, Case{"2", false, "L471"},
                          Case{"boom", false, nullptr}}) {
        SCOPED_TRACE(c.error);
        // Cleared in each round, so the error looked for below must come from this round's
        // request.
        log->clear();
        // The test on the first character picks the reply: an empty string gives a full tile
        // record, any other text gives that error.
        peer.reply(Scene::kEnemyTeamCmd, *c.error ? Rule(Rule::Kind::Now, c.error)
                                                  : Rule(Rule::Kind::Now, "", LiveTile("20")));
        const size_t before = Count(Scene::kEnemyTeamCmd);
        view->OnExpeditionBattleTrigger("EB1", "20");
        // The count grows as soon as the request is sent; the empty Open() adds that the answer
        // has been dealt with and nothing is held open any more.
        ASSERT_TRUE(pump_until([&] { return Count(Scene::kEnemyTeamCmd) > before && Open().empty(); }));
        ASSERT_TRUE(Answered());
        EXPECT_EQ(peer.requests_for(Scene::kEnemyTeamCmd).back()["data"], (Json{{"tileId", "20"}, {"battleId", "EB1"}}));
        auto dialog = Live<ExpeditionBattleInfoDialogCtrl>();
        EXPECT_EQ(dialog != nullptr, c.opens);
        if (dialog) {
            ASSERT_TRUE(dialog->battleTileInfo && dialog->battleTileInfo->Player());
            EXPECT_NE(dialog->battleTileInfo, view->BattleTileInfoDic().at("20")) << "a new record, not stored";
            EXPECT_FALSE(view->BattleTileInfoDic().at("20")->Player());
            // The dialog must be gone before the next round, or the rows that expect none would
            // find this one.
            dialog->HideDialog();
            ASSERT_TRUE(pump_until([] { return !Live<ExpeditionBattleInfoDialogCtrl>(); }));
        } else {
            EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string("on_getEnemyExpeditionTeamInfo failed: ") + c.error));
        }
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1);
        }
    }
}

// For returns from a won battle, where the tile's flow starts by itself and masks the view. Return
// therefore waits for that flow to run, where the other tests enter through EnterWith.
class ExpeditionPostWinTest : public ExpeditionFlowsTest {
protected:
    // Enters from the won battle and waits until its step holds its mask.
    std::shared_ptr<Scene> Return(const std::vector<Json>& tiles, const std::string& battleId, int tile) {
        // The run state comes first, as the forward asks for it. The frame of zero length at the
        // end starts the first step without using up any of the seconds the tests measure from
        // here.
        peer.reply(kRunState, Rule(Rule::Kind::Now, "", RunState(Entries(tiles))));
        UIRoot::Forward(Scene::Command, eng::rt::Any(FromBattle(battleId)));
        // An EXPECT, since gtest's ASSERT_ macros need a function that returns void; callers check
        // the returned view themselves.
        EXPECT_TRUE(pump_until([tile] { return View() && !UIRoot::loading() && Running(tile); }, 10));
        // Admitted; its first step starts with the next frame.
        frame(0.0f);
        return View();
    }
    // The effect sits as a component on the unit's look. Null means either no look or no effect on
    // it, so this can be asked before the effect has begun.
    static ParticleEffectPlayCtrl* Effect(int tile) {
        eng::SceneObject* look = UnitOn(tile)->sprite();
        return look ? look->get<ParticleEffectPlayCtrl>() : nullptr;
    }
};

// The order held here is mask, wait of half a second, win effect, pick dialog, then completion
// once the dialog closes. The clock is stopped at 0.4 s and 0.6 s, on both sides of the wait's
// end.
TEST_F(ExpeditionPostWinTest, TheBuffTileMasksWaitsPlaysItsEffectThenPicksAndCompletesWhenThePickCloses) {
    auto view = Return({KilledEntry("21"), KilledEntry("20")}, "EB2", 21);
    ASSERT_TRUE(view);
    EXPECT_EQ(Shown(21)->trigger, FlowTrigger::AutoOnce);
    EXPECT_TRUE(view->isFromBattle);
    advance(0.4);
    EXPECT_FALSE(Effect(21)) << "not before 0.5 s";
    EXPECT_FALSE(Open().empty()) << "under the step's mask";
    advance(0.2);
    ASSERT_TRUE(Effect(21));
    // The flag has to outlast the effect and falls when the pick opens. The refused award of the
    // building test, where no pick opens, leaves it true.
    EXPECT_TRUE(view->isFromBattle) << "the effect plays first";
    EXPECT_FALSE(Live<ExpeditionBuffSelectDialogCtrl>());
    // The effect began somewhere between 0.5 s and 0.6 s, so its full length plus 0.1 s from here
    // is surely past its end.
    advance(kWinEffectSeconds + 0.1);
    auto dialog = Live<ExpeditionBuffSelectDialogCtrl>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->tileId, "21");
    EXPECT_FALSE(view->isFromBattle);
    ASSERT_TRUE(pump_until([&] { return Open().empty(); })) << "the step's mask closed";
    EXPECT_EQ(Count(cmd::adv_flow_completed::kCommand), 0u) << "running while the pick is open";

    // Closed without a pick: the flow completes, and the tile stays pickable by tap.
    dialog->CloseBtn->on_click.invoke();
    // The record is won but its award is not taken, so after the flow has ended the tile is given
    // the same Target tap as on an ordinary visit.
    ASSERT_TRUE(pump_until([&] { return ShownTrigger(21) == FlowTrigger::Target && Open().empty(); }));
    EXPECT_EQ(Count(cmd::adv_flow_completed::kCommand), 1u);
    EXPECT_EQ(Count(cmd::flow_fail::kCommand), 0u);
}

// Same return from battle, but with the win effect's template left out of the fixture.
class ExpeditionNoEffectTest : public ExpeditionPostWinTest {
protected:
    bool WinEffect() const override { return false; }
};

TEST_F(ExpeditionNoEffectTest, AMissingEffectTemplateStillLeadsToThePickAndTheFlowCompletes) {
    auto view = Return({KilledEntry("21")}, "EB2", 21);
    ASSERT_TRUE(view);
    // This covers the half second of waiting plus 0.2 s of slack. No effect time is added, so an
    // effect step that still waited for its usual length would miss the dialog.
    advance(0.7);
    auto dialog = Live<ExpeditionBuffSelectDialogCtrl>();
    ASSERT_TRUE(dialog) << "the effect without a template plays for no time";
    dialog->HideDialog();
    ASSERT_TRUE(pump_until([&] { return Count(cmd::adv_flow_completed::kCommand) == 1 && Open().empty(); }));
    ASSERT_TRUE(Answered());
}

// Unlike the buff tile, the effect starts without a wait. Counted from its end, the ring stands at
// 0.05 s and 1.95 s and is gone at 2.10 s, where the point shows; the flag is up by 2.60 s;
// nothing has opened at 3.50 s, and by 3.65 s the pick opens or the toast refuses.
TEST_F(ExpeditionPostWinTest, TheBuildingIsOccupiedStepByStepThenHiresOrRefusesATakenAward) {
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "award taken" : "award open");
        log->clear();
        // Taken anew in each round, because the count of failed flows runs on over both.
        const size_t fails = Count(cmd::flow_fail::kCommand);
        auto view = Return({KilledEntry("22", taken)}, "EB3", 22);
        ASSERT_TRUE(view);
        auto unit = UnitOn(22);
        ASSERT_TRUE(Effect(22)) << "the effect plays at once";
        EXPECT_FALSE(unit->GetUI<MapItemUI_CircleProgress>());
        // The small 0.05 s steps keep each hand-over from one step to the next close to its time,
        // so the narrow checks around it hold.
        advance(kWinEffectSeconds + 0.05, 0.05f);
        auto ring = unit->GetUI<MapItemUI_CircleProgress>();
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->data[0].get<float>(), 2.0f);
        EXPECT_EQ(ring->gameObject->transform().sibling_index(), 0) << "behind the look";
        advance(1.9, 0.05f);
        EXPECT_TRUE(unit->GetUI<MapItemUI_CircleProgress>());
        EXPECT_FALSE(unit->GetUI<MapItemUI_OccupyPoint>());
        advance(0.15, 0.05f);
        EXPECT_FALSE(unit->GetUI<MapItemUI_CircleProgress>());
        auto point = unit->GetUI<MapItemUI_OccupyPoint>();
        ASSERT_TRUE(point);
        EXPECT_FALSE(point->data[1].get<bool>()) << "no fly";
        EXPECT_FALSE(unit->GetUI<MapItemUI_OccupyFlag>());
        advance(0.5, 0.05f);
        auto flag = unit->GetUI<MapItemUI_OccupyFlag>();
        ASSERT_TRUE(flag);
        EXPECT_TRUE(flag->data[0].get<bool>()) << "raised with its effect";
        advance(0.9, 0.05f);
        EXPECT_FALSE(Live<ExpeditionCardSelectDialogCtrl>());
        EXPECT_EQ(Toasts("L468"), 0);
        advance(0.15, 0.05f);
        // The award is looked at when the pick would open, not on entry: the taken building goes
        // through the same ring, point and flag first. Its flow then ends as failed instead of
        // completed.
        if (taken) {
            EXPECT_EQ(Toasts("L468"), 1);
            EXPECT_FALSE(Live<ExpeditionCardSelectDialogCtrl>());
            ASSERT_TRUE(pump_until([&] { return Count(cmd::flow_fail::kCommand) > fails && Open().empty(); }));
            ASSERT_TRUE(Answered());
            EXPECT_TRUE(view->isFromBattle) << "no pick opened";
        } else {
            auto dialog = Live<ExpeditionCardSelectDialogCtrl>();
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->tileId, "22");
            EXPECT_FALSE(view->isFromBattle);
            ASSERT_TRUE(pump_until([&] { return Open().empty(); }));
            dialog->HideDialog();
            ASSERT_TRUE(pump_until([&] { return ShownTrigger(22) == FlowTrigger::Target && Open().empty(); }))
                << "the won building keeps its tap";
            // An absolute count works here because the open award is the first round, and the
            // refused one that follows reports a failure and no completion.
            EXPECT_EQ(Count(cmd::adv_flow_completed::kCommand), 1u);
        }
        UIRoot::Forward(MainCityView::Command);
        ASSERT_TRUE(pump_until([] { return !View() && !UIRoot::loading(); }));
    }
}

// Hiring during the visit leaves the mark standing, while a fresh visit to a hired building shows
// none. The mark is thus settled when the scene sets up the tile.
TEST_F(ExpeditionFlowsTest, ABuildingTapOpensTheHireAndAMarkMadeBeforeTheHireStays) {
    auto view = EnterWith({KilledEntry("22")});
    ASSERT_TRUE(view);
    UnitOn(22)->DoHandler();
    ASSERT_TRUE(pump_until([] { return Live<ExpeditionCardSelectDialogCtrl>() != nullptr && Open().empty(); }));
    EXPECT_EQ(Live<ExpeditionCardSelectDialogCtrl>()->tileId, "22");
    // Tells the view that the award is taken, without going through the dialog's own choice and
    // request.
    view->OnConfimSelectCard("22");
    Live<ExpeditionCardSelectDialogCtrl>()->HideDialog();
    // The report alone is too early a sign: the flow manager must also be idle before the tile's
    // next flow can be read.
    ASSERT_TRUE(pump_until([&] { return Count(cmd::adv_flow_completed::kCommand) == 1 && FlowManager::idle(); }));
    EXPECT_EQ(ShownTrigger(22), FlowTrigger::Target);
    EXPECT_TRUE(UnitOn(22)->GetUI<MapItemUI_PlayImg>()) << "the scene never removes it";
}

// The tap itself stays on a hired building; the refusal comes from its step, which shows the toast
// and fails the flow before any dialog opens.
TEST_F(ExpeditionFlowsTest, ABuildingTapRefusesATakenAward) {
    auto view = EnterWith({KilledEntry("22", true)});
    ASSERT_TRUE(view);
    UnitOn(22)->DoHandler();
    ASSERT_TRUE(pump_until([&] { return Count(cmd::flow_fail::kCommand) == 1 && Open().empty(); }));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(Toasts("L468"), 1);
    EXPECT_FALSE(Live<ExpeditionCardSelectDialogCtrl>());
}

// The distance runs from the army to the unit's look and the limit of 200 is included: 200.01 is
// silent, 200.0 talks, and -150 shows that the side does not matter.
TEST_F(ExpeditionFlowsTest, ALiveTileTalksWithinTwoHundredOnceAtATimeAndOnlyWithLines) {
    auto view = EnterWith({LiveTile("20"), LiveTile("21")});
    ASSERT_TRUE(view);
    auto army = Dialogs::TilemapDialog()->LocalPlayerCtrl;
    ASSERT_TRUE(army);
    eng::Transform& at = army->gameObject->transform();
    auto unit = UnitOn(20);
    const eng::Vec3 look = unit->sprite()->transform().position();
    // Hides both bubbles so that a case cannot see the one before it, then sets the army off along
    // x alone, which makes the distance exactly the size of dx.
    auto place = [&](float dx) {
        unit->HideUI<MapItemUI_BubbleDialog>();
        UnitOn(21)->HideUI<MapItemUI_BubbleDialog>();
        at.set_position({look.x + dx, look.y, look.z});
    };
    struct Case {
        float dx;
        bool talks;
    };
    for (const Case& c : {Case{200.01f, false}, Case{200.0f, true}, Case{-150.0f, true}}) {
        SCOPED_TRACE(c.dx);
        place(c.dx);
        // Fixes the random line. "a;;b" splits into "a", an empty entry and "b", so index 2 gives
        // "b"; the empty entry keeps its place in the count.
        eng::Random::script_ints({2});
        step();
        auto bubble = unit->GetUI<MapItemUI_BubbleDialog>();
        EXPECT_EQ(bubble != nullptr, c.talks);
        if (bubble) {
            EXPECT_EQ(bubble->ContentText->text, "b") << "the scripted line of \"a;;b\"";
            // While it shows it is not shown again: a new show would fade in anew.
            advance(1.0);
            EXPECT_EQ(bubble->CanvasGroup->alpha, 1.0f);
        }
    }
    // Tile 21 has an empty pool: it never talks, however near.
    at.set_position(UnitOn(21)->sprite()->transform().position());
    // The army now stands right on the look of tile 21, at distance 0, so the empty pool is the
    // reason left for its silence.
    step();
    EXPECT_FALSE(UnitOn(21)->GetUI<MapItemUI_BubbleDialog>());
}

// Enters with one won ordinary tile, so nothing else runs. The fountain does not come from the run
// state: its unit on tile 30 belongs to the map.
class ExpeditionFountainTest : public ExpeditionFlowsTest {
protected:
    void SetUp() override {
        ExpeditionFlowsTest::SetUp();
        view = EnterWith({KilledEntry("20")});
        ASSERT_TRUE(view);
        fountain = UnitOn(30);
        ASSERT_TRUE(fountain);
    }
    // Starts the fountain's flow and waits for its question.
    void Tap() {
        // A flow of an earlier tap must have ended completely before the next is started. A failed
        // ASSERT_ in this helper leaves the helper alone; the calling test goes on.
        ASSERT_TRUE(pump_until([] { return FlowManager::idle(); }));
        const size_t before = Count(cmd::flow_start::kCommand);
        fountain->DoHandler();
        // Both conditions are needed: the count shows that this tap started a flow, the alert that
        // the flow has reached its question.
        ASSERT_TRUE(pump_until([&] { return Count(cmd::flow_start::kCommand) > before && alert_testing::ShownAlert(); }));
        EXPECT_EQ(alert_testing::AlertText(), "L472");
    }
    std::shared_ptr<Scene> view;
    std::shared_ptr<TileUnitItem> fountain;
};

// The unit holds two flows, the fresh one and the used one, and its switch picks which is shown.
// Cancelling must fail the flow before the heal is requested and leave the switch alone.
TEST_F(ExpeditionFountainTest, TheFountainShowsItsFreshFlowAndATapAsksFirst) {
    ASSERT_TRUE(Shown(30));
    EXPECT_EQ(Shown(30)->trigger, FlowTrigger::Target);
    EXPECT_EQ(Shown(30)->ui, 9);
    EXPECT_EQ(Shown(30)->name, "泉");
    // An ASSERT, as the second item is read right after it.
    ASSERT_EQ(fountain->items().size(), 2u);
    EXPECT_EQ(fountain->items()[1]->flow()->trigger, FlowTrigger::None);
    EXPECT_EQ(fountain->items()[1]->flow()->name, "泉已用");

    // Cancel fails the flow and keeps switch A.
    Tap();
    AlertBox* box = alert_testing::ShownAlert();
    ASSERT_TRUE(box && box->BtnCancel);
    eng::PointerEventData click;
    eng::ui::execute(box->BtnCancel->owner(), eng::EventTriggerType::PointerClick, click);
    ASSERT_TRUE(pump_until([&] { return Count(cmd::flow_fail::kCommand) == 1 && Open().empty(); }));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(Count(Scene::kHealCmd), 0u);
    EXPECT_EQ(Shown(30)->name, "泉") << "still switch A";
}

// The answer's "ok" decides. "False", an error and a number each fail the flow and leave the
// fountain usable, while "True" completes it and turns the switch.
TEST_F(ExpeditionFountainTest, OnlyAHealThatIsDoneSwitchesTheFountainAndPlaysTheAnimation) {
    struct Case {
        const char* name;
        Rule reply;
        bool heals;
        const char* logged;
    };
    // The healing row has to stay last: it moves the fountain to its used flow, whose trigger is
    // None, and a further tap would bring no question.
    const std::vector<Case> cases{
        {"False", Rule(Rule::Kind::Now, "", Json{{"ok", "False"}}), false, nullptr},
        {"an error", Rule(Rule::Kind::Now, "dry"), false, "on_healAllHero failed: dry"},
        {"no boolean", Rule(Rule::Kind::Now, "", Json{{"ok", 5}}), false, "\"ok\" is no boolean"},
        {"True", Rule(Rule::Kind::Now, "", Json{{"ok", "True"}}), true, nullptr},
    };
    size_t fails = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.reply(Scene::kHealCmd, c.reply);
        // The fountain turns through the server's answer to the completed flow, which carries the
        // unit's uid and the new value 1. The answer is set for the healing row, since the other
        // rows must end without a completion.
        if (c.heals)
            peer.reply(cmd::adv_flow_completed::kCommand,
                       Rule(Rule::Kind::Now, "", Json{{"Switch", {{"id", fountain->uid()}, {"value", 1}}}}));
        Tap();
        alert_testing::ClickOk();
        if (!c.heals) {
            ASSERT_TRUE(pump_until([&] { return Count(cmd::flow_fail::kCommand) == fails + 1 && Open().empty(); }));
            ASSERT_TRUE(Answered());
            ++fails;
            EXPECT_EQ(Shown(30)->name, "泉") << "still usable";
            if (c.logged) {
                // The rows log at different levels, so either one is accepted as long as the text
                // is there.
                EXPECT_TRUE(log->has(eng::LogLevel::Warning, c.logged) || log->has(eng::LogLevel::Error, c.logged));
            }
            continue;
        }
        // None is a real trigger here, that of the used flow. An empty tile would read as Obstacle
        // and keep the wait going.
        ASSERT_TRUE(pump_until([&] { return ShownTrigger(30) == FlowTrigger::None && Open().empty(); }))
            << "switch B: the used fountain";
        EXPECT_EQ(peer.requests_for(Scene::kHealCmd).back()["data"], (Json{{"itemId", "3198105"}}));
        // Index 0 is the healing row's report, because the rows before it all ended in a failed
        // flow.
        const Json report = peer.requests_for(cmd::adv_flow_completed::kCommand)[0]["data"];
        EXPECT_EQ(report["Switch"], (Json{{"mapId", "198"}, {"id", fountain->uid()}, {"value", 1}}));
        EXPECT_EQ(Shown(30)->name, "泉已用");
    }
    // One request for each row: a refused or unreadable answer is not asked for a second time.
    EXPECT_EQ(Count(Scene::kHealCmd), cases.size());
}

// Calls the animation directly, without flow or server, and checks its three parts: an effect on
// the army, one on the fountain's look, and the rising text at the army.
TEST_F(ExpeditionFountainTest, TheHealAnimationLightsTheArmyAndTheFountainForTwoSeconds) {
    auto army = Dialogs::TilemapDialog()->LocalPlayerCtrl;
    ASSERT_TRUE(army);
    // Looks through the direct children by exact name; a deeper object is not found.
    auto find = [](eng::SceneObject* under, const std::string& name) -> eng::SceneObject* {
        if (!under) return nullptr;
        for (int i = 0; i < under->transform().child_count(); ++i)
            if (under->transform().child(i).owner().name() == name) return &under->transform().child(i).owner();
        return nullptr;
    };
    view->ShowFountainUseAnim("3198105");
    // These references must not keep the effects alive: they turn false once the objects are
    // destroyed, which is how the end is seen below.
    eng::Ref<eng::SceneObject> onArmy(find(army->gameObject.get(), "ef_ui_expedition_buff"));
    eng::Ref<eng::SceneObject> onFountain(find(fountain->sprite(), "ef_ui_huifujianzhu_02"));
    ASSERT_TRUE(onArmy);
    ASSERT_TRUE(onFountain);
    EXPECT_EQ(onFountain->transform().local_scale(), (eng::Vec3{0.705f, 0.705f, 0.705f}));
    bool risen = false;
    for (int i = 0; i < army->transform->child_count(); ++i)
        if (auto pickup = HotGameObjectExt::GetHotComponent<ExpeditionBuffPickupAnimCtrl>(army->transform->child(i).owner()))
            risen = pickup->BuffNameText->text == "L473";
    EXPECT_TRUE(risen) << "the rising text at the army";
    // 1.9 s and then 2.1 s in total lie on both sides of the two seconds the effects last.
    advance(1.9);
    EXPECT_TRUE(onArmy);
    EXPECT_TRUE(onFountain);
    advance(0.2);
    EXPECT_FALSE(onArmy);
    EXPECT_FALSE(onFountain);
}

// These units show their flows without any battle record for them. The teleporters are checked by
// their single node and are not walked; the shop unit is really tapped.
TEST_F(ExpeditionFlowsTest, TheTeleportersMoveOnTheMapAndTheShopUnitForwardsToTheShop) {
    auto view = EnterWith({KilledEntry("20")});
    ASSERT_TRUE(view);
    for (const auto& [tile, target] : std::vector<std::pair<int, std::string>>{{40, "4_28"}, {41, "9_24"}}) {
        SCOPED_TRACE(tile);
        Flow* flow = Shown(tile);
        ASSERT_TRUE(flow);
        EXPECT_EQ(flow->trigger, FlowTrigger::Touch);
        EXPECT_EQ(flow->ui, 0);
        EXPECT_TRUE(flow->id.empty());
        ASSERT_EQ(flow->nodes().size(), 1u);
        // The cast proves the node's kind before its target is read; both targets lie on map 198,
        // the same map.
        auto teleport = std::dynamic_pointer_cast<TeleportNode>(flow->nodes()[0]);
        ASSERT_TRUE(teleport);
        EXPECT_EQ(teleport->mapId, "198");
        EXPECT_EQ(teleport->tileId, target);
    }
    Flow* shop = Shown(42);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->trigger, FlowTrigger::Target);
    EXPECT_EQ(shop->ui, 0);
    UnitOn(42)->DoHandler();
    // Waits for the loading to end too, so that the shop has taken its parameter before shopID is
    // read.
    ASSERT_TRUE(pump_until([] { return std::dynamic_pointer_cast<ShopView>(UIRoot::current()) && !UIRoot::loading(); }));
    auto shopView = std::dynamic_pointer_cast<ShopView>(UIRoot::current());
    EXPECT_EQ(shopView->shopID, "3") << "the shop reads its parameter";
    EXPECT_EQ(Count(cmd::flow_start::kCommand), 0u) << "a forward is not reported";
}

// One run: a battle tile's touch opens its battle dialog; back from the won
// battle the view runs the buff pick; the fountain heals.
TEST_F(ExpeditionFlowsTest, OneRunFromATouchOverTheBuffPickToTheFountain) {
    // The tile is live at first, so the touch leads to the battle dialog. The battle itself is not
    // played: the run state is swapped for a won record further down.
    auto view = EnterWith({LiveTile("21")});
    ASSERT_TRUE(view);
    auto map = Dialogs::TilemapDialog();
    map->LocalPlayerCtrl->OnClickToMove(ZRTileMapEngine::map()->GetTile(21), nullptr);
    ASSERT_TRUE(pump_until([] { return Live<ExpeditionBattleInfoDialogCtrl>() != nullptr; }, 10));

    // Replaces the empty pool from SetUp, and must do so before the forward, since the pick opens
    // by itself on the return and asks for its pool then.
    peer.reply(ExpeditionBuffSelectDialogCtrl::kPoolCmd, Rule(Rule::Kind::Now, "", Json{{"buffPool", {"201"}}}));
    peer.reply(kRunState, Rule(Rule::Kind::Now, "", RunState(Entries({KilledEntry("21")}))));
    UIRoot::Forward(Scene::Command, eng::rt::Any(FromBattle("EB2")));
    // The dialog exists before its content, so the wait goes on until the pool's answer has filled
    // buffDic and the mask is gone.
    ASSERT_TRUE(pump_until(
        [] {
            auto pick = Live<ExpeditionBuffSelectDialogCtrl>();
            return pick && !pick->buffDic.empty() && Open().empty();
        },
        10));
    // The forward entered the scene again, so the view from the first visit must not be used for
    // the checks that follow.
    view = View();
    auto pick = Live<ExpeditionBuffSelectDialogCtrl>();
    pick->buffDic.at("201")->BuffToggle->set_is_on(true);
    // The server's list is what ends up in BuffIdList, so this reply has to be set before the
    // confirm is clicked.
    peer.reply(ExpeditionBuffSelectDialogCtrl::kConfirmCmd, Rule(Rule::Kind::Now, "", Json{{"buffList", {"201"}}}));
    // The touch of the live tile was a flow of its own and may already be in the count, so the
    // pick is measured as one more.
    const size_t completed = Count(cmd::adv_flow_completed::kCommand);
    pick->OnClickConfirm();
    ASSERT_TRUE(pump_until([&] { return !Shown(21) && Open().empty(); })) << "picked: nothing left on the tile";
    EXPECT_EQ(Count(cmd::adv_flow_completed::kCommand), completed + 1);
    EXPECT_EQ(view->BuffIdList(), std::vector<std::string>{"201"});

    // A plain boolean true heals as well; the fountain test covers the same answer as the text
    // "True".
    peer.reply(Scene::kHealCmd, Rule(Rule::Kind::Now, "", Json{{"ok", true}}));
    // The pick's flow must be over before the army is sent off, or the fountain's flow could meet
    // a manager still at work.
    ASSERT_TRUE(pump_until([] { return FlowManager::idle(); }));
    // Here the fountain is reached by walking to its tile, where the fountain tests call the
    // unit's handler directly.
    map->LocalPlayerCtrl->OnClickToMove(ZRTileMapEngine::map()->GetTile(30), nullptr);
    ASSERT_TRUE(pump_until([] { return alert_testing::ShownAlert() != nullptr; }, 10));
    alert_testing::ClickOk();
    ASSERT_TRUE(pump_until([&] { return Count(Scene::kHealCmd) == 1 && Open().empty(); }));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(Toasts("L473"), 0) << "the heal's text rises, it is no toast";
    EXPECT_EQ(Count(cmd::flow_fail::kCommand), 0u);
}

}  // namespace

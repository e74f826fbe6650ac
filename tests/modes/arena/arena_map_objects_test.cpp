// The fixed objects of the arena map against the real game server, each
// built by its map unit from its flow's template: the boards shown by the
// ladder, rescaled on a map of seven and labelled; what each one's arrival
// opens; the badges; the award boxes and rank plates by their tags.
#include "flow/core/Flow.h"
#include "flow/core/FlowManager.h"
#include "framework/ReflectFactory.h"
#include "modes/ModeViews.h"
#include "modes/arena/ArenaBoardDialogs.h"
#include "modes/arena/ArenaMapObjects.h"
#include "modes/arena/ArenaRankAwards.h"
#include "modes/rank/RankView.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "tests/modes/arena/arena_dialog_fixture.h"
#include "tests/modes/arena/arena_units.h"
#include "tests/support/current_map.h"
#include "tests/support/head_templates.h"
#include "tests/support/rank_templates.h"
#include "engine/ui/html_color.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"

namespace arena_testing {
namespace {

namespace arena_tpl = testing_support::arena_templates;

// Builds each fixed object of the arena map through a tagged unit and checks when it shows, what
// it displays and what an arrival opens or sends. Load puts a ladder into the arena model, Object
// then builds the unit and returns its runner, and Arrive passes that runner through the flow
// manager and expects the flow to be over at once. The effects are read from the live dialogs, the
// view stack of the UI root and the commands sent since a mark. Dialogs, the red dot nodes and the
// reflection registry are shared between tests, so the fixture sets them up anew each time.
class ArenaMapObjectTest : public ArenaDialogTest {
protected:
    // What the leaderboard the rank board opens reads.
    ArenaMapObjectTest() {
        // Filled in the constructor because googletest runs it before SetUp, so the values are in
        // place when the base's SetUp runs.
        commonValues = {{"last_rank_for_fighting", "200"}};
        extraTables = {{"t_fighting_title", {"id", "fighting", "title"}, {}}};
    }
    void SetUp() override {
        // The base prepares the store, so it has to come before the templates are written there.
        ArenaDialogTest::SetUp();
        arena_tpl::WriteObjectTemplates(store);
        testing_support::rank_templates::WriteRankTemplates(store);
        testing_support::award_templates::WriteTemplate(store, std::string(CommonTip::kTemplate) + ".prefab",
                                                        testing_support::head_templates::CommonTip());
        map = std::make_shared<TilemapDialog>();
        Dialogs::SetTilemapDialog(map);
        FlowManager::Instance();
        // The registry is static: cleared and filled again, it does not depend on what an earlier
        // test left in it.
        ReflectFactory::Clear();
        ReflectFactory::Init();
        // The two nodes outlive a test. A flag left set would light a board's badge from the start
        // and make the record board send an additional command.
        RedDotManager::arenaBattleRecord().flag(false);
        RedDotManager::arenaDailyMission().flag(false);
    }
    // The map is unregistered and both flags are put out before the base takes down the rest, so
    // nothing lit by this test reaches a later one.
    void TearDown() override {
        Dialogs::SetTilemapDialog(nullptr);
        RedDotManager::arenaBattleRecord().flag(false);
        RedDotManager::arenaDailyMission().flag(false);
        ArenaDialogTest::TearDown();
    }
    // The runner of a unit tagged `tag` whose one flow `runner` runs.
    template <class R>
    std::shared_ptr<R> Object(const std::string& runner, const std::string& tag = "obj") {
        // The runner's name selects the template. The result is null when the unit has no flow or
        // its flow is not an R, so a wrong template shows up as a failed assertion in tests that
        // check it.
        auto view = ArenaUnitView(*map, ui.panel->transform(), tag, arena_tpl::ObjectRunnerPath(runner));
        return view->items().empty() ? nullptr : std::dynamic_pointer_cast<R>(view->items().at(0));
    }
    // `count` players, the local one at `me` (0: not listed), his best rank `best`.
    static std::vector<eng::Json> Ladder(int count, int me, int best = 0) {
        std::vector<eng::Json> players;
        for (int rank = 1; rank <= count; ++rank)
            players.push_back(rank == me ? Entry("me", rank, "1001", 0, 5, 1, 2, best ? best : rank)
                                         : Entry("p" + std::to_string(rank), rank, "1002"));
        return players;
    }
    // Makes `id` the shown map (1002 beside its neighbour 1003).
    void ShowMap(const std::string& id) {
        // The neighbour's file has to lie where built-in assets are read from: under the built-in
        // root if one is set, otherwise under the store. It is written before the map is made
        // current.
        const std::filesystem::path root = eng::assets::BuiltIn::root().empty() ? store : eng::assets::BuiltIn::root();
        testing_support::award_templates::WriteFile(
            root / (std::string(TilemapModule::ROOT_PATH) + "1003.json"),
            R"({"map":{"id":"1003","row":1,"col":1},"terrains":"","units":[]})");
        testing_support::HoldCurrentMap(store, id);
    }
    // Arrives at the object: admitted, begun, and the flow is over at once.
    void Arrive(FlowBaseItem& object) {
        ASSERT_TRUE(FlowManager::Add(&object));
        object.Begin();
        EXPECT_EQ(FlowManager::current(), nullptr) << "ended at once";
    }
    // Needs a board with a label whose template has a child called "title"; for a hidden board
    // Label() is null, so callers check that first.
    static std::string Title(const ArenaBoardFlowItem& board) {
        return board.Label()->transform->find("title")->owner().get<eng::Text>()->text;
    }

    // The award preview open under the UI root; none without one.
    static std::shared_ptr<ArenaBoxAwardPreviewDialogCtrl> Preview() {
        auto root = UIRoot::Instance();
        // Checks the root and its object before searching, and treats a dialog that IsNone reports
        // as no preview, so waiting for a null result is a way to wait until a preview has gone.
        auto dialog = root && root->gameObject ? HotGameObjectExt::GetHotComponentInChildren<ArenaBoxAwardPreviewDialogCtrl>(
                                                     *root->gameObject, false)
                                               : nullptr;
        return dialog && !IsNone(dialog) ? dialog : nullptr;
    }

    std::shared_ptr<TilemapDialog> map;
};

// Runs five boards against four ladders. Four of the boards are shown only when the local player
// is listed; the rules board is shown in any case.
TEST_F(ArenaMapObjectTest, TheBoardsFollowTheLadderAndTakeScaleOneOnAMapOfSeven) {
    struct Board {
        const char* runner;
        bool onlyListed;
        const char* title;
        float labelY;  // over the picture's centre, 80 high
    };
    // The picture is 80 high, so its upper edge is 40 above the centre. A label 20 above that edge
    // lies at 60; the record board's lies 20 below it, at 20.
    const Board boards[] = {{"ArenaMissionFlowItem", true, "T201", 40 + 20},
                            {"ArenaRankFlowItem", true, "T203", 40 + 20},
                            {"ArenaRuleFlowItem", false, "T206", 40 + 20},
                            {"ArenaShopFlowItem", true, "T207", 40 + 20},
                            {"ArenaBattleRecordFlowItem", true, "T200", 40 - 20}};
    struct Case {
        int players, me;
        float listedScale;
    };
    // The ladders of 6 and 8 players show that scale 1 belongs to exactly seven and is no
    // threshold. In the unlisted case the four boards are hidden and skipped, so its scale is not
    // compared.
    for (const Case& c : {Case{7, 0, 2}, Case{7, 3, 1}, Case{6, 3, 2}, Case{8, 3, 2}}) {
        Load(Ladder(c.players, c.me));
        for (const Board& b : boards) {
            SCOPED_TRACE(std::string(b.runner) + " with " + std::to_string(c.players) + (c.me ? ", me listed" : ""));
            auto object = Object<ArenaBoardFlowItem>(b.runner);
            ASSERT_TRUE(object);
            EXPECT_EQ(object->trigger(), FlowTrigger::Target);
            EXPECT_TRUE(object->CheckCondition());
            const bool shown = !b.onlyListed || c.me;
            EXPECT_EQ(object->gameObject->active_self(), shown);
            if (!shown) {
                // A hidden board has no label either: it is not built and then hidden.
                EXPECT_EQ(object->Label(), nullptr);
                continue;
            }
            ASSERT_TRUE(object->Label());
            EXPECT_EQ(Title(*object), b.title);
            EXPECT_EQ(object->Label()->rectTransform()->anchored_position(), (eng::Vec2{0, b.labelY}));
            ASSERT_NE(object->content(), nullptr);
            EXPECT_EQ(object->content()->gameObject->name(), "picture");
            // Shown again at the map's scale 2: the boards that follow the
            // ladder take scale 1 on a map of seven, the rules board never.
            object->transform->set_local_scale({2, 2, 2});
            object->Show();
            EXPECT_FLOAT_EQ(object->transform->local_scale().x, b.onlyListed ? c.listedScale : 2);
        }
    }
}

TEST_F(ArenaMapObjectTest, ArrivingOpensTheBoardsDialogOrViewAndTheExitLeavesOnlyWhenListed) {
    Load(Ladder(6, 3));
    // The opened dialogs and the rank view would ask for their data. Leaving those requests
    // unanswered limits the test to the opening itself.
    peer.reply(arena_commands::kGetArenaDailyMission, Rule(Rule::Kind::Never));
    peer.reply(arena_commands::kGetAllArenaBattleRecord, Rule(Rule::Kind::Never));
    peer.reply("main.logic_rank.on_getArenaRank", Rule(Rule::Kind::Never));

    auto mission = Object<ArenaMissionFlowItem>("ArenaMissionFlowItem");
    Arrive(*mission);
    EXPECT_EQ(LiveDialogs<ArenaDailyMissionDialogCtrl>().size(), 1u);

    auto rule = Object<ArenaRuleFlowItem>("ArenaRuleFlowItem");
    Arrive(*rule);
    EXPECT_EQ(LiveDialogs<ArenaRuleDialogCtrl>().size(), 1u);

    // The expected view and its parameter for boards that go to a view instead of opening a
    // dialog.
    struct Forwarded {
        const char* runner;
        const char* view;
        eng::Json param;
    };
    for (const Forwarded& f : {Forwarded{"ArenaRankFlowItem", "Rank", {{"rankType", 2}}},
                               Forwarded{"ArenaShopFlowItem", "Shop", {{"shopId", "2"}}}}) {
        SCOPED_TRACE(f.runner);
        auto board = Object<ArenaBoardFlowItem>(f.runner);
        Arrive(*board);
        // Guards the back() calls below, which are undefined on an empty stack.
        ASSERT_FALSE(UIRoot::stack().empty());
        EXPECT_EQ(UIRoot::stack().back()->cmd, f.view);
        // The parameter is held without a fixed type, so its type is asserted before it is read as
        // JSON.
        ASSERT_TRUE(UIRoot::stack().back()->objParam.holds<eng::Json>());
        // The rank type is a number, the shop id a text.
        EXPECT_EQ(UIRoot::stack().back()->objParam.get<eng::Json>(), f.param);
    }

    // The portal runs at a tap; it and the exit off the ladder reload the arena.
    auto portal = Object<ArenaPortalFlowItem>("ArenaPortalFlowItem");
    EXPECT_EQ(portal->trigger(), FlowTrigger::Click);
    EXPECT_TRUE(portal->gameObject->active_self());
    EXPECT_EQ(portal->content()->gameObject->name(), "picture");
    peer.reply(arena_commands::kGetArenaInfo, Rule(Rule::Kind::Never));
    // The number of messages sent so far; CommandsSince(mark) then leaves out what the load and
    // the boards before have sent.
    size_t mark = Sent().size();
    Arrive(*portal);
    ASSERT_TRUE(pump_until([&] { return !CommandsSince(mark).empty(); }));
    // The portal reloads with enterPalace true, while the exit off the ladder, in the next test,
    // sends the same command with false.
    EXPECT_EQ(peer.requests_for(arena_commands::kGetArenaInfo).back()["data"], (eng::Json{{"enterPalace", true}}));

    // The exit with the local player listed returns to the view before.
    auto exit = Object<ArenaExitFlowItem>("ArenaExitFlowItem");
    EXPECT_EQ(exit->trigger(), FlowTrigger::Target);
    EXPECT_TRUE(exit->gameObject->active_self());
    ASSERT_NE(exit->content(), nullptr);
    EXPECT_EQ(exit->content()->gameObject->name(), "Map_Portal(Clone)");
    EXPECT_EQ(exit->content()->transform->sibling_index(), 0) << "drawn behind";
    // Two views are forwarded so that there is one to go back to: Divination on top, Shop beneath
    // it. Arriving must wait until Divination has finished loading, or the current view would not
    // be settled yet.
    UIRoot::Forward(ShopView::Command);
    UIRoot::Forward(DivinationView::Command);
    ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == "Divination" && !UIRoot::loading(); }));
    mark = Sent().size();
    Arrive(*exit);
    ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == "Shop" && !UIRoot::loading(); }));
    // Separates the two things the exit can do: with the local player listed it goes back and asks
    // the server for nothing.
    EXPECT_TRUE(CommandsSince(mark).empty()) << "no reload";
}

// The counterpart of the listed exit, with the same two views on the stack: without the local
// player in the ladder the view must stay and one request must go out.
TEST_F(ArenaMapObjectTest, TheExitOffTheLadderReloadsTheArenaInsteadOfLeaving) {
    Load(Ladder(6, 0));
    auto exit = Object<ArenaExitFlowItem>("ArenaExitFlowItem");
    UIRoot::Forward(ShopView::Command);
    UIRoot::Forward(DivinationView::Command);
    ASSERT_TRUE(pump_until([] { return UIRoot::model() && UIRoot::model()->cmd == "Divination" && !UIRoot::loading(); }));
    peer.reply(arena_commands::kGetArenaInfo, Rule(Rule::Kind::Never));
    const size_t mark = Sent().size();
    Arrive(*exit);
    ASSERT_TRUE(pump_until([&] { return !CommandsSince(mark).empty(); }));
    // Compares the whole list of commands, so a second request sent along with the reload would
    // fail the test.
    EXPECT_EQ(CommandsSince(mark), (std::vector<std::string>{arena_commands::kGetArenaInfo}));
    EXPECT_EQ(peer.requests_for(arena_commands::kGetArenaInfo).back()["data"], (eng::Json{{"enterPalace", false}}));
    EXPECT_EQ(UIRoot::model()->cmd, "Divination") << "still in the view";
}

// The record board tells the server that its badge was seen before it asks for the records, and
// does so just when the badge is lit. The mission board then shows how a badge follows its node.
TEST_F(ArenaMapObjectTest, TheRecordBoardReportsItsBadgeOnlyWhenLitAndTheBadgesReadTheNodesFlag) {
    Load(Ladder(6, 3));
    peer.reply(arena_commands::kGetAllArenaBattleRecord, Rule(Rule::Kind::Never));
    peer.reply(ArenaBattleRecordNode::kCloseCmd, Rule(Rule::Kind::Never));
    ArenaBattleRecordNode& recordNode = RedDotManager::arenaBattleRecord();
    auto record = Object<ArenaBattleRecordFlowItem>("ArenaBattleRecordFlowItem");
    ASSERT_TRUE(record && record->RedPointImg);
    // The flag was put out in SetUp, so the badge starts dark and the first arrival covers the
    // unlit case.
    EXPECT_FALSE(record->RedPointImg->owner().active_self());

    size_t mark = Sent().size();
    Arrive(*record);
    ASSERT_TRUE(pump_until([&] { return !CommandsSince(mark).empty(); }));
    EXPECT_EQ(CommandsSince(mark), (std::vector<std::string>{arena_commands::kGetAllArenaBattleRecord}))
        << "badge off: not reported";
    // Closed so that the second arrival does not find the first one's dialog still open.
    for (auto& dialog : LiveDialogs<ArenaBattleRecordDialogCtrl>()) dialog->OnClickClose();

    // Setting the flag lights the badge of a board that already stands, without a step or a
    // rebuild.
    recordNode.flag(true);
    EXPECT_TRUE(record->RedPointImg->owner().active_self());
    mark = Sent().size();
    Arrive(*record);
    // Waits for two commands, since the check after it is about their order: the close report
    // first, the request for the records second.
    ASSERT_TRUE(pump_until([&] { return CommandsSince(mark).size() >= 2; }));
    EXPECT_EQ(CommandsSince(mark),
              (std::vector<std::string>{ArenaBattleRecordNode::kCloseCmd, arena_commands::kGetAllArenaBattleRecord}));
    EXPECT_EQ(peer.requests_for(ArenaBattleRecordNode::kCloseCmd)[0]["data"], eng::Json::object());

    // The handler reads the node, whatever value it is handed.
    auto mission = Object<ArenaMissionFlowItem>("ArenaMissionFlowItem");
    ArenaDailyMissionNode& missionNode = RedDotManager::arenaDailyMission();
    EXPECT_FALSE(mission->RedPointImg->owner().active_self());
    missionNode.flag(true);
    EXPECT_TRUE(mission->RedPointImg->owner().active_self());
    // Calls the handlers with false while the node's flag is still true. A handler that trusted
    // its argument would put the badge out here.
    missionNode.onChanged.Invoke(false);
    EXPECT_TRUE(mission->RedPointImg->owner().active_self()) << "the flag is still set";
    missionNode.flag(false);
    EXPECT_FALSE(mission->RedPointImg->owner().active_self());

    // A board that went (a map reload) hears nothing more.
    eng::destroy(*mission->gameObject);
    step();
    missionNode.flag(true);
    missionNode.flag(false);
}

// A box shows when the position's rank is smaller than the local player's best, as smaller is
// better: position 3 with best 5 shows, with best 3 or 2 it does not. The position has to exist
// and the local player has to be listed. Tags that give no position also log an error, whereas
// "box_7" on a ladder of six is merely hidden.
TEST_F(ArenaMapObjectTest, AnAwardBoxShowsOverAPlayerWhoseRankWouldBeANewBestForTheLocalPlayer) {
    struct Case {
        const char* tag;
        int me, best;  // me 0: not listed
        bool shown;
        const char* logged;
    };
    for (const Case& c : {Case{"box_3", 5, 5, true, nullptr},      // rank 3 < best 5
                          Case{"box_3", 5, 3, false, nullptr},     // rank 3 = best
                          Case{"box_3", 5, 2, false, nullptr},     // rank 3 > best
                          Case{"box_5", 5, 5, false, nullptr},     // over the local player
                          Case{"box_3", 0, 0, false, nullptr},     // no local record
                          Case{"box_7", 5, 5, false, nullptr},     // past the list
                          Case{"box_x", 5, 5, false, "\"box_x\" names no position"},
                          Case{"box_0", 5, 5, false, "\"box_0\" names no position"},
                          Case{"box", 5, 5, false, "\"box\" names no position"}}) {
        SCOPED_TRACE(std::string(c.tag) + " me " + std::to_string(c.me) + " best " + std::to_string(c.best));
        // Loaded anew for each case because the rank and best of the local player change, and
        // before the box is built, which decides on showing from the list it finds.
        Load(Ladder(6, c.me, c.best));
        log->clear();
        auto box = Object<ArenaAwardBoxFlowItem>("ArenaAwardBoxFlowItem", c.tag);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->gameObject->active_self(), c.shown);
        EXPECT_EQ(box->Condition(), c.shown);
        if (c.logged) {
            EXPECT_TRUE(log->has(eng::LogLevel::Error, c.logged));
        }
        if (c.shown) {
            EXPECT_EQ(box->ArenaPlayer(), arena->ArenaPlayerInfoList()[2]) << "position 3 is element 2";
            EXPECT_EQ(box->content()->gameObject->name(), "picture");
        }
        // Hidden boxes are arrived at too: their flow must still end at once and open no preview.
        Arrive(*box);
        auto preview = Preview();
        EXPECT_EQ(preview != nullptr, c.shown);
        if (!preview) continue;
        // The next case searches the same UI root, so this preview has to be gone first or a
        // hidden box would appear to have opened one.
        preview->Hide();
        ASSERT_TRUE(pump_until([&] { return !Preview(); }));
    }
}

// The tag picks the position and the plate writes that entry's rank, which need not be the same
// number: "rank_2" is the second entry, and its rank here is 7, 1234 or 12345. Rank 12345 shows 2,
// 3, 4 and 5 with the plus image lit for the digit left out; rank 7 hides the three higher places
// instead of writing zeros.
TEST_F(ArenaMapObjectTest, ARankPlateWritesTheLastFourDigitsInTheMapsColourAndRunsNothing) {
    struct Case {
        int rank;
        std::vector<bool> shown;  // thousand, hundred, ten, one, plus
        std::vector<std::string> sprites;  // thousand, hundred, ten, one
    };
    // Gives "-" for an image that is inactive or has no sprite, so a stale sprite on a hidden
    // digit is not mistaken for a shown one.
    auto sprite = [](const eng::Ref<eng::Image>& image) {
        return image->owner().active_self() && image->sprite ? image->sprite->name() : std::string("-");
    };
    // The digits' colour depends on the shown map, so a map is made current before the first plate
    // is built.
    ShowMap("1002");
    for (const Case& c : {Case{7, {false, false, false, true, false}, {"-", "-", "-", "7"}},
                          Case{1234, {true, true, true, true, false}, {"1", "2", "3", "4"}},
                          Case{12345, {true, true, true, true, true}, {"2", "3", "4", "5"}}}) {
        SCOPED_TRACE(c.rank);
        Load({Entry("me", 1), Entry("p", c.rank)});
        auto plate = Object<ArenaRankNumFlowItem>("ArenaRankNumFlowItem", "rank_2");
        ASSERT_TRUE(plate && plate->Wrapper());
        EXPECT_TRUE(plate->gameObject->active_self());
        // The plate is its own content, unlike the boards, whose content is their picture.
        EXPECT_EQ(plate->content(), plate.get());
        const auto& w = *plate->Wrapper();
        EXPECT_EQ((std::vector<bool>{w.Image_Thousand->owner().active_self(), w.Image_Hundred->owner().active_self(),
                                     w.Image_Ten->owner().active_self(), w.Image_One->owner().active_self(),
                                     w.Image_Plus->owner().active_self()}),
                  c.shown);
        EXPECT_EQ((std::vector<std::string>{sprite(w.Image_Thousand), sprite(w.Image_Hundred), sprite(w.Image_Ten),
                                            sprite(w.Image_One)}),
                  c.sprites);
        EXPECT_EQ(w.Image_Plus->sprite, nullptr) << "the plus image gets no sprite";
    }

    // The trigger None: neither a tap nor an arrival runs it.
    Load({Entry("me", 1), Entry("p", 2)});
    auto plate = Object<ArenaRankNumFlowItem>("ArenaRankNumFlowItem", "rank_2");
    EXPECT_EQ(plate->trigger(), FlowTrigger::None);
    // Fetched from the map by its tag so that the tap goes through the unit, the way a player's
    // tap would, and not straight to the runner.
    const auto unit = map->GetMapItemByItemId("rank_2");
    ASSERT_TRUE(unit);
    const size_t mark = Sent().size();
    unit->DoClick();
    step();
    EXPECT_EQ(FlowManager::current(), nullptr);
    // Together with the empty manager this shows that the tap neither left a flow running nor sent
    // a command.
    EXPECT_TRUE(CommandsSince(mark).empty());

    // Past the list, or a tag without a position: hidden.
    for (const char* tag : {"rank_3", "rank_"}) {
        SCOPED_TRACE(tag);
        auto off = Object<ArenaRankNumFlowItem>("ArenaRankNumFlowItem", tag);
        EXPECT_FALSE(off->gameObject->active_self());
        EXPECT_EQ(off->Wrapper(), nullptr);
    }
}

// Map 1008 exists in the map table but has no digit colour, so its plate falls back to white and
// logs a warning that names the map. The other three maps must not log it.
TEST_F(ArenaMapObjectTest, ThePlatesColourIsTheShownMapsAndWhiteOnAMapWithoutARow) {
    struct Case {
        const char* mapId;
        eng::Color color;
        bool logged;
    };
    // parse_html_color returns a value that may be absent; it is dereferenced directly because
    // both texts are well-formed colours.
    const eng::Color yellow = *eng::parse_html_color("#dde56d"), orange = *eng::parse_html_color("#ff691f");
    for (const Case& c : {Case{"1002", yellow, false}, Case{"1006", orange, false}, Case{"1007", orange, false},
                          Case{"1008", {1, 1, 1, 1}, true}}) {
        SCOPED_TRACE(c.mapId);
        ShowMap(c.mapId);
        // A rank of five digits uses the four digit images and the plus, so the five images
        // compared below are all in use.
        Load({Entry("me", 1), Entry("p", 12345)});
        // Cleared after the map and the ladder are loaded, so the warning looked for at the end
        // can come only from the plate.
        log->clear();
        auto plate = Object<ArenaRankNumFlowItem>("ArenaRankNumFlowItem", "rank_2");
        ASSERT_TRUE(plate && plate->Wrapper());
        const auto& w = *plate->Wrapper();
        for (const auto& image : {w.Image_Thousand, w.Image_Hundred, w.Image_Ten, w.Image_One, w.Image_Plus}) {
            EXPECT_FLOAT_EQ(image->color.r, c.color.r);
            EXPECT_FLOAT_EQ(image->color.g, c.color.g);
            EXPECT_FLOAT_EQ(image->color.b, c.color.b);
        }
        // Checked in both directions: the warning has to appear for 1008 and has to be absent for
        // maps with a colour.
        EXPECT_EQ(log->has(eng::LogLevel::Warning, std::string("no digit colour for the map \"") + c.mapId), c.logged);
    }
}

}  // namespace
}  // namespace arena_testing

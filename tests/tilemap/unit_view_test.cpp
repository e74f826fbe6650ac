// The unit view on a built map: which runner is current and what that does to
// the object's name and the path finder's entry, runners added in code, what
// a click does, and the overlays drawn over the current runner.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sdk/OutsideServices.h"
#include "tests/flow/flow_runner_fixture.h"
#include "tests/support/map_host_templates.h"
#include "tilemap/MapItemUICtrl.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/engine/ZRTMPathFinder.h"
#include "ui/Dialogs.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace flow_testing {
namespace {

// An overlay kind that counts what the view asks of it.
class CountingOverlay : public MapItemUICtrl {
    // Show and Hide only count and don't call the base, so the test reads what the view asked for
    // from the counters and the resulting object state.
    ZR_CLASS_NO_MEMBERS(CountingOverlay, MapItemUICtrl, "Tests.Tilemap.CountingOverlay")

public:
    // The counters belong to the instance, so an overlay that is made again starts from 0, and
    // inits == 1 on it proves that Init ran once for that new object.
    int inits = 0, shows = 0, hides = 0;
    void Init() override { ++inits; }
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
};

// Written without the ".prefab" suffix. SetUp adds the suffix for the file on disk, and the
// overlay test passes both forms to ShowUI.
constexpr const char* kOverlayPath = "BuildOut/Tests/CountingOverlay";

// Each test starts with a single path finder entry, tile 45 with no trigger, so any other trigger
// read from that entry was put there during the test.
class UnitViewTest : public FlowRunnerTest {
protected:
    void SetUp() override {
        FlowRunnerTest::SetUp();
        // The template below names this class as its component, so it has to be registered before
        // a view builds an overlay from that template.
        eng::rt::register_class<CountingOverlay>();
        namespace tpl = testing_support::award_templates;
        tpl::WriteTemplate(device_root / "Resources", std::string(kOverlayPath) + ".prefab",
                           tpl::Node("CountingOverlay", {tpl::Rect(10, 10)}));
        // The tracking marker test finds the "icon" child by name to follow its movement, so the
        // name here and the one passed to find() must agree.
        tpl::WriteTemplate(device_root / "Resources", "BuildOut/Tilemap/Prefabs/MissionTrackUI.prefab",
                           tpl::Node("MissionTrackUI", {tpl::Rect(40, 40)}, {tpl::ScriptImage("icon")}));
        // The path finder is reached through a static call and outlives a single test, so entries
        // left by an earlier one are dropped before tile 45 is put in.
        ZRTileMapEngine::pathFinder().tiles.clear();
        ZRTileMapEngine::pathFinder().tiles.emplace(45, ZRTMPathFinder::TileItem(45, FlowTrigger::None));
    }
    void TearDown() override {
        // The dialog set by the click test is static state too. It is cleared before the base
        // fixture is torn down, so it can't carry over into the next test.
        Dialogs::SetTilemapDialog(nullptr);
        FlowRunnerTest::TearDown();
    }
    // The probe and the flow share one name, which is what shows up after the tile id in the
    // object's name. `holds` is captured as a pointer and read each time the condition is
    // evaluated, so a test can flip its bool and call Refresh. The bool must outlive the flow.
    // With null, no condition is added.
    static std::shared_ptr<Flow> Named(const std::string& name, FlowTrigger trigger, const bool* holds = nullptr) {
        auto flow = MakeFlow({Probe(name)}, trigger);
        flow->name = name;
        if (holds) flow->condition([holds] { return *holds; });
        return flow;
    }
    // The local army standing on `tile`, made from the map host's template.
    std::shared_ptr<AdvPlayerItem> Army(int tile) {
        // The template files must be on disk before CreateUIElement asks for kPlayerTemplate.
        testing_support::map_host_templates::WriteTemplates(device_root / "Resources");
        auto army = UIUtils::CreateUIElement<AdvPlayerItem>(nullptr, TilemapDialog::kPlayerTemplate);
        auto record = std::make_shared<AdvPlayerData>();
        record->LocationTileId = tile;
        // The record is boxed under the AdvPlayerData type, and its LocationTileId is set before
        // Bind receives it.
        army->Bind(eng::rt::Args{eng::rt::Any::boxed(record, eng::rt::type_of<AdvPlayerData>())});
        return army;
    }
    // at() throws if tile 45 has no entry, so a test fails here rather than reading a default
    // trigger.
    static FlowTrigger Entry45() { return ZRTileMapEngine::pathFinder().tiles.at(45).trigger; }
    // The cast is unchecked: pass only runners that really are FlowItem objects.
    static bool Shown(const FlowBaseItem& runner) { return static_cast<const FlowItem&>(runner).show; }
    // Returns all "Track" calls recorded so far, so a caller that wants the effect of one click
    // has to compare the count before and after it.
    static std::vector<outside::Call> Clicks() { return outside::Outside().analytics.callsOf("Track"); }
};

TEST_F(UnitViewTest, TheFirstRunnerWhoseConditionsHoldIsCurrentAndNamesTheUnit) {
    bool first = false, second = true;
    // The order of the list is the priority. With first = false and second = true the second
    // runner is chosen, and once both hold the first one wins.
    auto view = View({Named("first", FlowTrigger::Click, &first), Named("second", FlowTrigger::Target, &second)});
    FlowItem* a = RunnerOf(*view, 0);
    FlowItem* b = RunnerOf(*view, 1);
    EXPECT_EQ(view->current(), b);
    EXPECT_FALSE(Shown(*a));
    EXPECT_TRUE(Shown(*b));
    EXPECT_EQ(view->gameObject->name(), "45-second");
    EXPECT_EQ(view->trigger(), FlowTrigger::Target);
    EXPECT_EQ(Entry45(), FlowTrigger::Target);
    EXPECT_EQ(view->sprite(), b->gameObject.get());

    // The first starts to hold: it takes over, the second is hidden.
    first = true;
    view->Refresh();
    EXPECT_EQ(view->current(), a);
    EXPECT_TRUE(Shown(*a));
    EXPECT_FALSE(Shown(*b));
    EXPECT_EQ(view->gameObject->name(), "45-first");
    EXPECT_EQ(Entry45(), FlowTrigger::Click);

    // Unchanged: the content is not built again, the name is given again.
    eng::SceneObject* content = view->content();
    ASSERT_NE(content, nullptr);
    // The outside rename makes the name step visible: Refresh has to write "45-first" again even
    // though the current runner did not change.
    view->gameObject->set_name("renamed");
    view->Refresh();
    EXPECT_EQ(view->content(), content);
    EXPECT_EQ(view->gameObject->name(), "45-first");

    // Nothing holds: empty, and the path finder's entry has no trigger.
    first = second = false;
    view->Refresh();
    EXPECT_EQ(view->current(), nullptr);
    EXPECT_EQ(view->sprite(), nullptr);
    EXPECT_EQ(view->content(), nullptr);
    EXPECT_EQ(view->trigger(), FlowTrigger::None);
    EXPECT_EQ(view->gameObject->name(), "45-Empty");
    EXPECT_EQ(Entry45(), FlowTrigger::None);
    EXPECT_FALSE(Shown(*a));
}

TEST_F(UnitViewTest, AnObstacleBlocksPathsThroughItsTileOnlyWhileItIsCurrent) {
    bool holds = true;
    auto view = View({Named("rock", FlowTrigger::Obstacle, &holds)});
    auto& finder = ZRTileMapEngine::pathFinder();
    // A path from 44 to 46 must exist in both states, so a blocked tile 45 means a detour and not
    // a failure. EXPECT_TRUE doesn't stop the test, hence the `path &&` guard before the optional
    // is dereferenced.
    auto through45 = [&] {
        auto path = finder.FindPath(*grid.tiles[44], *grid.tiles[46]);
        EXPECT_TRUE(path.has_value());
        return path && std::find(path->begin(), path->end(), grid.tiles[45]) != path->end();
    };
    // No Refresh has been called by the test yet: building the view is enough to put the obstacle
    // in force.
    EXPECT_FALSE(through45());
    holds = false;
    view->Refresh();
    EXPECT_TRUE(through45());
    holds = true;
    view->Refresh();
    EXPECT_FALSE(through45());
}

TEST_F(UnitViewTest, AFlowAddedInCodeStaysHiddenUntilTheNextRefresh) {
    bool built = false;
    auto view = View({Named("built", FlowTrigger::Click, &built)});
    EXPECT_EQ(view->current(), nullptr);
    // AddFlow appends the runner and ties it to this view, but doesn't choose a current one. The
    // added flow has no condition, so it would be current at once if AddFlow refreshed.
    std::shared_ptr<FlowBaseItem> added = view->AddFlow(Named("added", FlowTrigger::Click));
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(view->items().size(), 2u);
    EXPECT_EQ(view->items()[1], added);
    EXPECT_EQ(static_cast<FlowItem*>(added.get())->unit(), view.get());
    EXPECT_FALSE(Shown(*added));
    EXPECT_EQ(view->current(), nullptr);
    view->Refresh();
    EXPECT_EQ(view->current(), added.get());
    EXPECT_EQ(view->gameObject->name(), "45-added");
}

TEST_F(UnitViewTest, AClickStartsAClickFlowAndOtherwiseWalksTheLocalPlayerThere) {
    struct Case {
        const char* name;
        FlowTrigger trigger;
        bool player;
        bool starts;
        // The id of the last tile on the army's path, or -1 when the path is empty. It is checked
        // only in cases with a player.
        int walkGoal;
    };
    const Case cases[] = {
        {"target unit", FlowTrigger::Target, true, false, 45},
        {"touch unit, no player", FlowTrigger::Touch, false, false, -1},
        // Last: its flow keeps the manager busy.
        {"click unit", FlowTrigger::Click, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = std::make_shared<TilemapDialog>();
        // The army stands on 43 and the unit on 45, so a walk has somewhere to go and its path
        // must end at 45.
        if (c.player) dialog->LocalPlayerCtrl = Army(43);
        Dialogs::SetTilemapDialog(dialog);
        // Each case gets its own uid, such as "u-click unit", so the itemID check below can't be
        // met by an earlier case's report.
        auto view = View({Named(c.name, c.trigger)}, 45, std::string("u-") + c.name);
        const size_t reports = Clicks().size();
        if (c.starts) peer.reply(cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "", eng::Json{{"records", eng::Json::array()}}));
        // Counted after the view is built and right before the click, so a later difference can
        // come only from the click.
        const size_t starts = peer.requests_for(cmd::flow_start::kCommand).size();
        view->DoClick();
        if (c.starts) {
            EXPECT_TRUE(pump_until_frozen([&] { return RunnerOf(*view)->doing; }));
        } else {
            // Gives a wrongly started flow two frames to show itself before its absence is
            // checked.
            step(2);
            EXPECT_FALSE(RunnerOf(*view)->doing);
            EXPECT_EQ(peer.requests_for(cmd::flow_start::kCommand).size(), starts);
        }
        if (c.player) {
            const auto& walk = dialog->LocalPlayerCtrl->_pathList();
            EXPECT_EQ(walk.empty() ? -1 : walk.back()->id(), c.walkGoal);
        }
        const auto tracked = Clicks();
        // One report per click, whatever the trigger and with or without a player. This has to be
        // an ASSERT because back() needs a non-empty list.
        ASSERT_EQ(tracked.size(), reports + 1);
        EXPECT_EQ(tracked.back().args["event"], "click_NPC_or_building");
        EXPECT_EQ(tracked.back().args["properties"]["itemID"], view->uid());
    }
}

TEST_F(UnitViewTest, OverlaysAreMadeOnceShownInFrontOrBehindAndMadeAgainAfterAHide) {
    bool holds = false;
    auto view = View({Named("npc", FlowTrigger::Click, &holds)});
    EXPECT_EQ(view->ShowUI<CountingOverlay>(kOverlayPath, {}), nullptr) << "no current runner";
    EXPECT_EQ(view->GetUI<CountingOverlay>(), nullptr);
    holds = true;
    view->Refresh();
    // Overlays are parented to the current runner's object, which is why sprite() must be non-null
    // from here on.
    eng::SceneObject* at = view->sprite();
    ASSERT_NE(at, nullptr);

    auto shown = view->ShowUI<CountingOverlay>(kOverlayPath, {eng::rt::Any(std::string("hello"))});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->gameObject->name(), "CountingOverlay");
    EXPECT_EQ(shown->gameObject->parent(), at);
    EXPECT_EQ(shown->ctrl, view.get());
    ASSERT_EQ(shown->data.size(), 1u);
    EXPECT_EQ(shown->data[0].get<std::string>(), "hello");
    EXPECT_EQ(shown->gameObject->transform().position(), at->transform().position());
    // The suffixed path finds the same overlay. Init is not run again, Show is, and the empty
    // argument list replaces the earlier "hello".
    auto again = view->ShowUI<CountingOverlay>(kOverlayPath + std::string(".prefab"), {});
    EXPECT_EQ(again, shown);
    EXPECT_EQ(shown->inits, 1);
    EXPECT_EQ(shown->shows, 2);
    EXPECT_TRUE(shown->data.empty());
    const int last = at->transform().child_count() - 1;
    EXPECT_EQ(shown->gameObject->transform().sibling_index(), last) << "in front of the content";
    // ShowBG reuses the overlay that ShowUI made and only moves it to sibling index 0. It counts
    // as a third Show.
    view->ShowBG<CountingOverlay>(kOverlayPath, {});
    EXPECT_EQ(shown->gameObject->transform().sibling_index(), 0) << "behind the content";
    EXPECT_EQ(shown->shows, 3);
    EXPECT_EQ(view->GetUI<CountingOverlay>(), shown);

    view->HideUI<CountingOverlay>();
    EXPECT_EQ(shown->hides, 1);
    EXPECT_FALSE(shown->gameObject->active_self());
    EXPECT_EQ(view->GetUI<CountingOverlay>(), nullptr);
    view->HideUI<CountingOverlay>();
    EXPECT_EQ(shown->hides, 1) << "nothing shown: nothing to hide";
    // A hidden overlay is not brought back: GetUI no longer finds it, and the next ShowUI builds a
    // new object.
    auto fresh = view->ShowUI<CountingOverlay>(kOverlayPath, {});
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, shown);
    EXPECT_EQ(fresh->inits, 1);

    // The path matters only when something has to be built. With an active overlay of this type
    // the missing template goes unnoticed; after the hide the same call gives null.
    EXPECT_EQ(view->ShowUI<CountingOverlay>("BuildOut/Tests/Missing", {}), fresh) << "an active one is reused";
    view->HideUI<CountingOverlay>();
    EXPECT_EQ(view->ShowUI<CountingOverlay>("BuildOut/Tests/Missing", {}), nullptr) << "no template";
}

TEST_F(UnitViewTest, TheTrackingMarkerBobsOverTheSelectedUnitForTenSeconds) {
    auto view = View({Named("npc", FlowTrigger::Click)}, 45, "u-7");
    auto other = View({Named("npc", FlowTrigger::Click)}, 46, "u-8");
    auto& selected = UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_UNIT_SELECTED>();
    const std::string mine = "u-7", theirs = "u-8";
    // The event carries a pointer to the uid. Both views receive it, and only the one whose uid
    // matches makes a marker.
    selected.Call(&mine);
    UIBase* marker = view->check();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(other->check(), nullptr);
    EXPECT_EQ(marker->gameObject->parent(), view->gameObject.get());
    EXPECT_EQ(marker->rectTransform()->anchored_position(), (eng::Vec2{0, 200}));
    eng::Transform* icon = marker->gameObject->transform().find("icon");
    ASSERT_NE(icon, nullptr);

    // Up to 20 over 1 s, then again from the start.
    float highest = 0;
    bool restarted = false;
    for (int frame = 0; frame < 90; ++frame) {
        // The height is sampled on both sides of each step, so a drop between two frames marks the
        // restart. The 90 frames are 2 s at 45 frames per second, enough for a full 1 s rise and
        // the start of the next.
        const float before = icon->local_position().y;
        step();
        const float now = icon->local_position().y;
        highest = std::max(highest, now);
        restarted = restarted || now < before;
    }
    EXPECT_GT(highest, 19.f);
    EXPECT_LE(highest, 20.f);
    EXPECT_TRUE(restarted);

    // Another unit's uid, or none, leaves this marker alone.
    selected.Call(&theirs);
    selected.Call(nullptr);
    EXPECT_EQ(view->check(), marker);
    ASSERT_NE(other->check(), nullptr);
    // 90 + 362 = 452 frames since the first toggle, just past the 450 that make 10 s. The other
    // unit's marker came 90 frames later and is only about 8 s old, so it must still be there.
    step(45 * 8 + 2);
    EXPECT_EQ(view->check(), nullptr) << "gone 10 s after the toggle";
    EXPECT_NE(other->check(), nullptr);

    // A selection's marker stays; deselecting only hides it.
    view->Select();
    UIBase* kept = view->check();
    ASSERT_NE(kept, nullptr);
    // 11 s is longer than the life of a marker made by the event, so surviving it shows that
    // Select sets no such limit.
    step(45 * 11);
    ASSERT_EQ(view->check(), kept);
    view->Deselect();
    // check() still returns the hidden marker, so visibility has to be read from active_self().
    // The next Select shows the same object again.
    EXPECT_FALSE(kept->gameObject->active_self());
    view->Select();
    EXPECT_EQ(view->check(), kept);
    EXPECT_TRUE(kept->gameObject->active_self());

    // A disabled view does not listen.
    view->gameObject->set_active(false);
    selected.Call(&mine);
    EXPECT_EQ(view->check(), kept);
}

}  // namespace
}  // namespace flow_testing

// The flow runner and the fog of war on a built map: which runners the fog
// hides, with fog, candela or both, where the unit's fog is looked up, and
// when a lit unit's sprite is one of the fog's revealers.
#include <algorithm>
#include <vector>

#include "tests/flow/flow_runner_fixture.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMFogOfWar.h"
#include "tilemap/engine/ZRTMSprite.h"

namespace flow_testing {
namespace {

// The map's fog started with no revealers; passes run when the test says.
class FlowRunnerFogTest : public FlowRunnerTest {
protected:
    void SetUp() override {
        FlowRunnerTest::SetUp();
        fog().set_manual_worker(true);
        fog().Startup();
    }
    void TearDown() override {
        fog().Stop();
        FlowRunnerTest::TearDown();
    }
    static ZRTMFogOfWar& fog() { return ZRTileMapEngine::fogOfWar(); }
    ZRTMIRevealer* TileRevealer(int id) { return dynamic_cast<ZRTMIRevealer*>(grid.map->GetTile(id)); }
    // A new view, updated from the frame after it was made on.
    std::shared_ptr<TileUnitItem> UpdatedView(std::vector<std::shared_ptr<Flow>> flows, int tile = 45) {
        auto view = View(std::move(flows), tile);
        step();
        return view;
    }
    // Fog passes now, then a frame, in which the runner asks the fog.
    void Passes(int n = 1) {
        for (int i = 0; i < n; ++i) fog().RenderImmediately();
        step();
    }
    static long Listed(ZRTMIRevealer* revealer) {
        const std::vector<ZRTMIRevealer*> active = ZRTMFogOfWar::ActiveRevealers();
        return std::count(active.begin(), active.end(), revealer);
    }
};

TEST_F(FlowRunnerFogTest, FogHidesARunnerWhereItsUnitIsUnexploredAndCandelaWhereItIsNotVisible) {
    // The unit's tile goes unexplored, then visible, then explored but out of sight.
    struct Case {
        const char* name;
        bool fow, candela, terrian;
        bool unexplored, visible, explored;  // whether the runner is active
    };
    const Case cases[] = {
        {"fog", true, false, false, false, true, true},
        {"fog, terrain", true, false, true, true, true, true},
        {"candela", false, true, false, false, true, false},
        {"candela, terrain", false, true, true, true, true, true},
        // Fog first, then candela: an explored tile out of sight ends inactive.
        {"both", true, true, false, false, true, false},
        {"both, terrain", true, true, true, true, true, true},
        {"neither", false, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fog().Stop();
        fog().Startup();
        grid.settings->fow = c.fow;
        grid.settings->candela = c.candela;
        auto flow = MakeFlow({Probe("a")});
        flow->terrian = c.terrian;
        auto view = UpdatedView({flow});
        eng::SceneObject& runner = *RunnerOf(*view)->gameObject;
        ASSERT_TRUE(runner.active_self()) << "shown";
        Passes();
        EXPECT_EQ(runner.active_self(), c.unexplored) << "unexplored";
        ZRTMFogOfWar::AddRevealer(TileRevealer(45));
        Passes();
        ASSERT_TRUE(fog().IsVisible(view->tmSprite()->mapPosition()));
        EXPECT_EQ(runner.active_self(), c.visible) << "visible";
        ZRTMFogOfWar::RemoveRevealer(TileRevealer(45));
        Passes(3);
        ASSERT_FALSE(fog().IsVisible(view->tmSprite()->mapPosition()));
        ASSERT_TRUE(fog().IsExplored(view->tmSprite()->mapPosition()));
        EXPECT_EQ(runner.active_self(), c.explored) << "explored, out of sight";
        eng::destroy_now(*view->gameObject);
    }
}

TEST_F(FlowRunnerFogTest, TheFogIsAskedAtTheUnitsMapPositionNotAtTheRunnersOrigin) {
    // The runner sits at (0, 0) inside its unit; the unit stands on its tile.
    struct Case {
        const char* name;
        int revealed, unitTile;
        bool active;
    };
    const Case cases[] = {
        {"unit's tile explored, origin not", 45, 45, true},
        {"origin explored, far unit not", 0, 79, false},
    };
    grid.settings->fow = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fog().Stop();
        fog().Startup();
        ZRTMFogOfWar::AddRevealer(TileRevealer(c.revealed));
        auto view = UpdatedView({MakeFlow({Probe("a")})}, c.unitTile);
        FlowItem* runner = RunnerOf(*view);
        Passes();
        ASSERT_EQ(runner->transform->local_position(), (eng::Vec3{0, 0, 0}));
        ASSERT_EQ(view->transform->local_position(), view->tmSprite()->mapPosition());
        ASSERT_NE(fog().IsExplored({0, 0, 0}), c.active);
        EXPECT_EQ(runner->gameObject->active_self(), c.active);
        eng::destroy_now(*view->gameObject);
    }
}

TEST_F(FlowRunnerFogTest, ALitUnitsSpriteIsARevealerOnceWhileItsContentIsShown) {
    for (bool light : {true, false}) {
        SCOPED_TRACE(light ? "lit" : "unlit");
        auto flow = MakeFlow({Probe("a")});
        flow->light = light;
        auto view = View({flow});
        FlowItem* runner = RunnerOf(*view);
        ZRTMIRevealer* sprite = view->tmSprite();
        Passes();
        EXPECT_EQ(Listed(sprite), light ? 1 : 0) << "shown";
        for (int cycle = 0; cycle < 2; ++cycle) {
            runner->Hide();
            Passes();
            EXPECT_EQ(Listed(sprite), 0) << "hidden, cycle " << cycle;
            runner->Show();
            Passes();
            EXPECT_EQ(Listed(sprite), light ? 1 : 0) << "shown again, cycle " << cycle;
        }
        eng::destroy_now(*view->gameObject);
        Passes();
        EXPECT_EQ(Listed(sprite), 0) << "destroyed";
    }
}

TEST_F(FlowRunnerFogTest, ALitFlowThatStopsHoldingTakesItsUnitOutOfTheRevealers) {
    // With an unlit flow to show instead, and with none: the view hides the lit one.
    for (bool unlitAfter : {true, false}) {
        SCOPED_TRACE(unlitAfter ? "an unlit flow follows" : "no flow follows");
        bool holds = true;
        auto lit = MakeFlow({Probe("lit")});
        lit->light = true;
        lit->condition([&holds] { return holds; });
        std::vector<std::shared_ptr<Flow>> flows{lit};
        if (unlitAfter) flows.push_back(MakeFlow({Probe("unlit")}));
        auto view = View(flows);
        ZRTMIRevealer* sprite = view->tmSprite();
        Passes();
        ASSERT_EQ(Listed(sprite), 1);
        holds = false;
        view->Refresh();
        Passes();
        EXPECT_EQ(view->current(), unlitAfter ? view->items().at(1).get() : nullptr);
        EXPECT_EQ(Listed(sprite), 0);
        eng::destroy_now(*view->gameObject);
    }
}

}  // namespace
}  // namespace flow_testing

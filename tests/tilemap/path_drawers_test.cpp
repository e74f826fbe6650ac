// The two path drawers: point and goal markers from UI templates (branches,
// the goal sized to the unit's picture, below every sprite), the hiding of
// passed markers, clearing, and the template-cloning drawer's checks, mirrored
// five-direction art and the main city's three-marker lines.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/ZRResources.h"
#include "engine/assets/store.h"
#include "framework/HotGameObjectExt.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowBaseItem.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/support/award_templates.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/engine/TilePathRemderer.h"
#include "tilemap/engine/ZRTMPathRenderer.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/Dialogs.h"

namespace {

// A runner whose content is one picture of the width the test asks for.
class PicturedRunner : public FlowBaseItem {
    // The script name must match the one in the template that SetUp writes, because the runner is
    // created through that template.
    ZR_CLASS_NO_MEMBERS(PicturedRunner, FlowBaseItem, "Tests.Tilemap.PicturedRunner")

public:
    static constexpr const char* kTemplate = "BuildOut/Tilemap/Prefabs/Flow/PicturedRunner";
    // Static because binding a unit creates the runner, leaving a test no instance to configure
    // beforehand. OnInit reads the value once, so it has to be set before the bind.
    static inline float width = 0;
    bool CheckCondition() override { return true; }

protected:
    void OnInit() override {
        auto picture = eng::SceneObject::create("Content", &gameObject->transform());
        picture->add<eng::LayoutRect>().set_size_delta({width, 80});
        set_content(HotGameObjectExt::AddHotComponent<UIBase>(*picture));
    }
};

using testing_support::BuildTestTileMap;
using Style = ZRTMPathRenderer::PathSpriteStyle;

class PathDrawersTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        namespace t = testing_support::award_templates;
        const auto store = device_root / "Resources";
        // The position of a name in this list is the child index the tests check: N is 0, then
        // counterclockwise to NE at 7, with the centre at 8. Reordering the names would change the
        // meaning of each expected set.
        eng::Json branches = eng::Json::array();
        for (const char* name : {"N", "NW", "W", "SW", "S", "SE", "E", "NE", "Centre"})
            branches.push_back(t::Plain(name, nullptr, false));
        t::WriteTemplate(store, TilePathRemderer::kPointTemplate, t::Node("PathPoint", {t::Rect(64, 64)}, branches));
        // The width comes from a virtual method, so a derived fixture can change the goal template
        // although it is written here, during the base SetUp.
        t::WriteTemplate(store, TilePathRemderer::kGoalTemplate, t::Node("PathGoal", {t::Rect(GoalWidth(), 40)}));
        t::WriteTemplate(store, std::string(PicturedRunner::kTemplate) + ".prefab",
                         t::Node("PicturedRunner", {t::Rect(0, 0), t::Script("Tests.Tilemap.PicturedRunner")}));
        eng::rt::register_class<PicturedRunner>();
        // The store becomes the root only after the three templates have been written to it and
        // the runner class is registered.
        eng::assets::BuiltIn::set_root(store);
        ZRResources::Init(ZRBundleType::Full);
        grid = BuildTestTileMap(5, 5);
    }
    void TearDown() override {
        // The dialog is registered globally and would outlive the test. Without this reset, a
        // later test that expects no unit picture could still find one.
        Dialogs::SetTilemapDialog(nullptr);
        ScriptDomainTest::TearDown();
    }
    virtual float GoalWidth() const { return 50; }

    std::vector<ZRTMTile*> Route(std::initializer_list<int> ids) const {
        std::vector<ZRTMTile*> out;
        for (int id : ids) out.push_back(grid.tiles[static_cast<size_t>(id)]);
        return out;
    }
    // The inverse of the row by row numbering: tile 13 is column 3, row 2, so its centre is (224,
    // 160).
    static eng::Vec3 Centre(int id) { return {(id % 5) * 64.f + 32, (id / 5) * 64.f + 32, 0}; }
    // Collects the indices of the direct children whose own active flag is set, which are the
    // branches a point marker shows.
    static std::set<int> ActiveChildren(const ZRTMSprite& marker) {
        std::set<int> out;
        const eng::Transform& t = marker.transform();
        for (int i = 0; i < t.child_count(); ++i)
            if (t.child(i).owner().active_self()) out.insert(i);
        return out;
    }
    // Gives one entry per marker in route order. An empty slot counts as hidden, so the length
    // still matches the drawer's list.
    static std::vector<bool> Shown(const ZRTMPathMarkers& drawer) {
        std::vector<bool> out;
        for (ZRTMSprite* m : drawer.renderingSprites()) out.push_back(m && m->isShow());
        return out;
    }
    // The map host with one unit view on `tile` whose picture is `contentWidth` wide.
    void UnitWithPicture(int tile, float contentWidth) {
        dialogObject = eng::SceneObject::create("TilemapDialog");
        auto dialog = HotGameObjectExt::AddHotComponent<TilemapDialog>(*dialogObject);
        Dialogs::SetTilemapDialog(dialog);
        auto unitObject = eng::SceneObject::create("Unit");
        unitObject->add<eng::LayoutRect>().set_size_delta({64, 64});
        auto unit = HotGameObjectExt::AddHotComponent<TileUnitItem>(*unitObject);
        auto tileUnit = TileUnit::Create(tile);
        auto flow = std::make_shared<Flow>();
        flow->path = PicturedRunner::kTemplate;
        tileUnit->flows.push_back(flow);
        // Must come before BindTileUnit, which creates the runner that reads this width.
        PicturedRunner::width = contentWidth;
        unit->BindTileUnit(tileUnit);
        // On failure only this helper returns, and the unit is not added to the dialog.
        ASSERT_NE(unit->content(), nullptr) << "the runner shows its picture";
        dialog->units.push_back(unit);
    }

    testing_support::TestTileMap grid;
    eng::Ref<eng::SceneObject> dialogObject;
};

TEST_F(PathDrawersTest, PointMarkersShowTheirBranchesAndTheGoalTakesTheUnitsWidth) {
    struct Case {
        const char* name;
        std::vector<int> route;
        std::vector<std::set<int>> children;  // active children per point marker
    };
    // In the second route each step adds 6 to the id, one column and one row. The first marker has
    // no tile before it, so it shows only its onward branch and the centre; the middle one adds
    // the branch back, which is the opposite direction: (7 + 4) % 8 = 3.
    const std::vector<Case> cases = {
        // Tile 13 lies east of 12: branch 6, and the centre 8.
        {"two tiles", {12, 13}, {{6, 8}}},
        // 6 → 12 → 18 runs north-east: the middle marker points back south-west (3) and on north-east (7).
        {"a middle tile", {6, 12, 18}, {{7, 8}, {3, 7, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unit stands on the route's last tile, because the goal marker takes its width from
        // the picture there.
        UnitWithPicture(c.route.back(), 100);
        TilePathRemderer drawer;
        std::vector<ZRTMTile*> route;
        for (int id : c.route) route.push_back(grid.tiles[static_cast<size_t>(id)]);
        drawer.RenderPath(route);
        const auto markers = drawer.renderingSprites();
        ASSERT_EQ(markers.size(), c.route.size());
        for (size_t i = 0; i < markers.size(); ++i) {
            // The draw order is read through the concrete sprite type, so the marker has to be
            // cast first.
            auto* m = dynamic_cast<ZRTMSpriteImpl*>(markers[i]);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->locationTile(), c.route[i]);
            EXPECT_EQ(m->_drawOrder, -999);
            if (i + 1 < markers.size()) {
                EXPECT_EQ(m->owner().name(), "PathPoint");
                EXPECT_EQ(ActiveChildren(*m), c.children[i]);
            } else {
                EXPECT_EQ(m->owner().name(), "PathGoal");
                EXPECT_EQ(m->transform().local_scale(), (eng::Vec3{2, 2, 2})) << "100 wide over a 50 wide marker";
            }
        }
        EXPECT_EQ(drawer.currentPath(), route);
        drawer.ClearPath();
    }
}

// No dialog or unit is set up here, so there is no picture to measure and the goal keeps the scale
// of its template.
TEST_F(PathDrawersTest, AGoalWithoutAUnitPictureKeepsItsScale) {
    TilePathRemderer drawer;
    drawer.RenderPath(Route({12}));
    const auto markers = drawer.renderingSprites();
    ASSERT_EQ(markers.size(), 1u) << "a one-tile route gets only its goal";
    EXPECT_EQ(markers[0]->owner().name(), "PathGoal");
    EXPECT_EQ(markers[0]->transform().local_scale(), (eng::Vec3{1, 1, 1}));
}

// Writes the goal template with width 0. Dividing the 100 wide picture by that width gives no
// usable scale, so the marker has to stay at 1.
class PathDrawersZeroGoalTest : public PathDrawersTest {
protected:
    float GoalWidth() const override { return 0; }
};

TEST_F(PathDrawersZeroGoalTest, AGoalMarkerWithoutWidthIsNotScaled) {
    UnitWithPicture(13, 100);
    TilePathRemderer drawer;
    drawer.RenderPath(Route({12, 13}));
    const auto markers = drawer.renderingSprites();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[1]->transform().local_scale(), (eng::Vec3{1, 1, 1}));
}

// The steps share one drawing and build on each other: markers hidden by one step are still hidden
// in the next. Hiding does not remove a marker, so the list keeps its four entries until
// ClearPath.
TEST_F(PathDrawersTest, PassedMarkersHideAndClearingDestroysThem) {
    TilePathRemderer drawer;
    drawer.RenderPath(Route({10, 11, 12, 13}));
    ASSERT_EQ(Shown(drawer), (std::vector<bool>{true, true, true, true}));
    struct Step {
        const char* name;
        eng::Vec3 walker;
        std::vector<bool> shown;
        bool warns;
    };
    // A fifth of a 64 unit tile is 12.8, and the comparison is strict: at 12.8 units the marker of
    // tile 12 stays, at 12 it goes. Tile 24 is not on the route, so the last step hides even the
    // goal on tile 13, which the earlier steps left showing.
    const std::vector<Step> steps = {
        {"on tile 12, 20 units from its centre: the earlier ones go", Centre(12) + eng::Vec3{20, 0, 0},
         {false, false, true, true}, false},
        {"12.8 units away is not yet within a fifth of a tile", Centre(12) + eng::Vec3{12.8f, 0, 0},
         {false, false, true, true}, false},
        {"within 12.8 units the tile's own marker goes", Centre(12) + eng::Vec3{0, 12, 0},
         {false, false, false, true}, false},
        {"off the map: a warning, nothing changes", {-10, -10, 0}, {false, false, false, true}, true},
        {"on a tile without a marker: every marker goes", Centre(24), {false, false, false, false}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Needed for each step, or the warning from the position off the map would still be found
        // in the step after it.
        log->clear();
        drawer.UpdateElapsedPath(s.walker);
        EXPECT_EQ(Shown(drawer), s.shown);
        EXPECT_EQ(log->has(eng::LogLevel::Warning, "UpdateElapsedPath"), s.warns);
    }

    // An empty route keeps the drawing.
    drawer.RenderPath({});
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "null path"));
    // The references are taken before clearing, because the drawer's own list is empty afterwards
    // and could no longer show what became of the markers. All four still exist here, hidden ones
    // included, since the empty route left the drawing alone.
    std::vector<eng::Ref<ZRTMSprite>> markers;
    for (ZRTMSprite* m : drawer.renderingSprites()) markers.emplace_back(m);
    EXPECT_EQ(markers.size(), 4u);
    drawer.ClearPath();
    EXPECT_TRUE(drawer.currentPath().empty());
    EXPECT_TRUE(drawer.renderingSprites().empty());
    // The engine runs a step before the markers are expected to be gone.
    step();
    for (const auto& m : markers) EXPECT_TRUE(eng::is_none(m));
}

// Adds a template-cloning renderer to the setup of the drawer tests. Each template has its own
// name, so the name of a clone tells which template the renderer picked.
class PathRendererTest : public PathDrawersTest {
public:
    // What the tests compare for each marker. It is public because the comparison and printing
    // functions outside the class use it; a negative scaleX means mirrored art.
    struct Marker {
        std::string name;
        int tile;
        float scaleX;
    };

protected:
    void SetUp() override {
        PathDrawersTest::SetUp();
        // The owner's templates: active sprites under an inactive holder.
        holder = eng::SceneObject::create("Templates");
        holder->set_active(false);
    }
    eng::Ref<ZRTMSprite> Template(const std::string& name) {
        auto obj = eng::SceneObject::create(name, &holder->transform());
        auto& rect = obj->add<eng::LayoutRect>();
        rect.set_anchor_min({0.5f, 0.5f});
        rect.set_anchor_max({0.5f, 0.5f});
        rect.set_size_delta({64, 64});
        return eng::Ref<ZRTMSprite>(&obj->add<ZRTMSpriteImpl>());
    }
    // Replaces the list and does not append to it, so a test can switch from eight templates to
    // five. The index is the orientation number, which makes Dir6 the east template.
    void Directions(int count) {
        renderer.directionLineSprites.clear();
        for (int i = 0; i < count; ++i) renderer.directionLineSprites.push_back(Template("Dir" + std::to_string(i)));
    }
    // Fills every slot anew, which also repairs whatever the previous case of a loop removed.
    void AllTemplates() {
        renderer.dotSprite = Template("Dot");
        Directions(8);
        renderer.normalGoalSprite = Template("Goal");
        renderer.redGoalSprite = Template("RedGoal");
    }
    std::vector<Marker> Markers() const {
        std::vector<Marker> out;
        for (ZRTMSprite* m : renderer.renderingSprites())
            out.push_back({m->owner().name(), m->locationTile(), m->transform().local_scale().x});
        return out;
    }

    eng::Ref<eng::SceneObject> holder;
    ZRTMPathRenderer renderer;
};

// Lets whole marker lists be compared with EXPECT_EQ. Exact comparison of the scale is fine here,
// as the expected values are just 1 and -1.
bool operator==(const PathRendererTest::Marker& a, const PathRendererTest::Marker& b) {
    return a.name == b.name && a.tile == b.tile && a.scaleX == b.scaleX;
}
// GoogleTest picks this up for failure messages, so a marker prints as, for example,
// Dir6(Clone)@10 x1.
void PrintTo(const PathRendererTest::Marker& m, std::ostream* os) { *os << m.name << "@" << m.tile << " x" << m.scaleX; }

TEST_F(PathRendererTest, ChecksRunInOrderAndAFailedOneKeepsTheDrawing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*spoil)(ZRTMPathRenderer&);
        bool emptyRoute;
        Style style;
        bool red;
        eng::LogLevel level;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"empty route", [](ZRTMPathRenderer&) {}, true, Style::Direction, false, eng::LogLevel::Info, "null path"},
        {"no direction templates, red goal missing too",
         [](ZRTMPathRenderer& r) {
             // Two templates are missing at once while the red goal is asked for. Only the
             // direction error may appear, which shows that this check comes before the one for
             // the goal.
             r.directionLineSprites.clear();
             r.redGoalSprite = nullptr;
         },
         false, Style::Direction, true, eng::LogLevel::Error, "none directionLineSprites"},
        {"three direction templates", [](ZRTMPathRenderer& r) { r.directionLineSprites.resize(3); }, false,
         Style::Direction, false, eng::LogLevel::Error, "only support 8 directions or 5 directions(+3 mirror) sprites"},
        {"no dot", [](ZRTMPathRenderer& r) { r.dotSprite = nullptr; }, false, Style::Dot, false,
         eng::LogLevel::Warning, "none dotSprite"},
        {"no red goal", [](ZRTMPathRenderer& r) { r.redGoalSprite = nullptr; }, false, Style::Dot, true,
         eng::LogLevel::Warning, "none redGoalSprite"},
        {"no normal goal", [](ZRTMPathRenderer& r) { r.normalGoalSprite = nullptr; }, false, Style::Direction, false,
         eng::LogLevel::Warning, "none normalGoalSprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllTemplates();
        // A valid drawing on tiles 10 and 11 comes first. The failing call uses other tiles or
        // none, so an unchanged marker list proves that the old drawing was neither cleared nor
        // partly replaced.
        renderer.RenderPath(Route({10, 11}), Style::Dot, false);
        const std::vector<Marker> before = Markers();
        ASSERT_EQ(before.size(), 2u);
        c.spoil(renderer);
        log->clear();
        renderer.RenderPath(c.emptyRoute ? std::vector<ZRTMTile*>{} : Route({12, 13, 14}), c.style, c.red);
        EXPECT_TRUE(log->has(c.level, c.text));
        // The empty text matches any message, so this counts everything logged at that level: the
        // first failed check reports and the later ones stay silent.
        EXPECT_EQ(log->count(c.level, ""), 1);
        EXPECT_EQ(Markers(), before);
        renderer.ClearPath();
    }
}

TEST_F(PathRendererTest, DotsDirectionsAndGoals) {
    struct Case {
        const char* name;
        int directions;
        Style style;
        bool red;
        std::vector<Marker> markers;
    };
    // With five templates, the directions on the east side borrow the one across the vertical
    // axis, at index 8 minus the orientation: east 6 becomes 2 and north-east 7 becomes 1, each
    // with its x scale at -1. Goals are not mirrored. The step from 11 to 17 adds one column and
    // one row, so it runs north-east.
    const std::vector<Case> cases = {
        {"dots and the normal goal", 8, Style::Dot, false,
         {{"Dot(Clone)", 10, 1}, {"Dot(Clone)", 11, 1}, {"Goal(Clone)", 12, 1}}},
        // East is 6, north-east 7, by orientation.
        {"eight directions and the red goal", 8, Style::Direction, true,
         {{"Dir6(Clone)", 10, 1}, {"Dir7(Clone)", 11, 1}, {"RedGoal(Clone)", 17, 1}}},
        // East and north-east draw as mirrored west (2) and north-west (1).
        {"five directions", 5, Style::Direction, false,
         {{"Dir2(Clone)", 10, -1}, {"Dir1(Clone)", 11, -1}, {"Goal(Clone)", 17, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllTemplates();
        // Comes after AllTemplates, which would otherwise put the list back to eight.
        Directions(c.directions);
        const auto route = c.style == Style::Dot ? Route({10, 11, 12}) : Route({10, 11, 17});
        renderer.RenderPath(route, c.style, c.red);
        EXPECT_EQ(Markers(), c.markers);
        EXPECT_EQ(renderer.currentPath(), route);
        renderer.ClearPath();
        // On a map without the main city tag nothing is left in this table; the main city test
        // below finds eight entries in it.
        EXPECT_TRUE(renderer.littleTileDirection().empty());
    }
}

TEST_F(PathRendererTest, TheMainCityDrawsThreeMarkersPerTileAtTheEdgeOffsets) {
    // The tag alone switches the renderer to the main city line. It must be set before RenderPath,
    // and it does not reach other tests because each builds its own grid.
    grid.mapObj->set_tag("MainCityTM");
    struct Placed {
        std::string name;
        eng::Vec3 position;
    };
    // Reads the renderer's current sprites when called, so it has to run after RenderPath.
    // Positions matter here because several markers share a tile.
    auto placed = [this] {
        std::vector<Placed> out;
        for (ZRTMSprite* m : renderer.renderingSprites()) out.push_back({m->owner().name(), m->mapPosition()});
        return out;
    };

    // 11 → 12 east, then 12 → 17 north.
    AllTemplates();
    // The style is Dot, yet direction sprites are expected: in the main city they take precedence
    // as long as their templates exist.
    renderer.RenderPath(Route({11, 12, 17}), Style::Dot, false);
    // Tile 11 has its centre at (96, 160) and tile 12 at (160, 160). Sideways offsets are 63,
    // giving 96 + 63 = 159 and 160 - 63 = 97, while the offset north is the full 64, giving 160 +
    // 64 = 224. The first tile has no incoming marker, so it gets two and the middle tile three.
    const std::vector<Placed> expected = {
        {"Dir6(Clone)", {96, 160, 0}},   // outgoing east at the centre of 11
        {"Dir6(Clone)", {159, 160, 0}},  // and 63 towards 12
        {"Dir6(Clone)", {97, 160, 0}},   // incoming east, 63 towards 11 from the centre of 12
        {"Dir0(Clone)", {160, 160, 0}},  // outgoing north at the centre of 12
        {"Dir0(Clone)", {160, 224, 0}},  // and 64 towards 17
    };
    const auto got = placed();
    // The extra entry is the goal, checked separately below. The size must be asserted before the
    // loop, which indexes both lists.
    ASSERT_EQ(got.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].name, expected[i].name);
        EXPECT_EQ(got[i].position, expected[i].position);
    }
    EXPECT_EQ(got.back().name, "Goal(Clone)");
    EXPECT_EQ(renderer.littleTileDirection().size(), 8u);

    // With the Dot style and no direction templates the plain dot line is drawn.
    renderer.directionLineSprites.clear();
    log->clear();
    renderer.RenderPath(Route({11, 12, 17}), Style::Dot, false);
    EXPECT_EQ(Markers(), (std::vector<Marker>{{"Dot(Clone)", 11, 1}, {"Dot(Clone)", 12, 1}, {"Goal(Clone)", 17, 1}}));
    // Missing direction templates are an error for the Direction style, but here the renderer
    // falls back to dots without reporting one.
    EXPECT_EQ(log->count(eng::LogLevel::Error, ""), 0);
}

}  // namespace

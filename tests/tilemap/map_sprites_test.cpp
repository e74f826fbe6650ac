// Map sprites and their layer: placement on tiles and positions, the tile
// index, footprints through show and hide, the depth sort on its 30/s tick,
// flipping, mirrored click rectangles and the centre helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMSpriteLayer.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace {

using testing_support::BuildTestTileMap;
using testing_support::TestTileMap;

// Each test builds a fresh map of 8 rows by 10 columns with 64-unit tiles, so tile id = row * 10 +
// column, and works on its Ground layer. Sprites join that layer when created; the tests then
// move, hide or destroy them and compare three views of the result: the tile index and occupy
// counts, the layer's sort list, and the sibling order. Sorting happens on a timed tick, so a test
// must step frames before it reads a new order.
class MapSpritesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::set_size(1920, 1080);
        grid = BuildTestTileMap(8, 10);
        grid.settings->cameraDefaultViewHeight = 6;
        layer = grid.map->GetSpriteLayer(ZRTM::SpriteLayer::Ground);
    }

    // The footprint is set before the sprite is placed, so placing it takes every footprint tile
    // at once. With the default tile of -1 the sprite is left unplaced.
    ZRTMSpriteImpl& Sprite(const std::string& name, int tile = -1, std::vector<eng::Vec2> footprint = {}) {
        auto& s = testing_support::MakeTestSprite(name);
        for (eng::Vec2 offset : footprint) ZRTMSprite2DInternal::InternalAddOrRemoveOccupyTile(s, offset);
        if (tile >= 0) s.set_locationTile(tile);
        return s;
    }
    // Returns -1 for a tile without the occupy attribute, which keeps it apart from a tile that
    // has one with a count of 0.
    int Count(int tile) const {
        auto* a = grid.tiles[static_cast<size_t>(tile)]->GetAttribute<ZRTMOccupyAttribute>();
        return a ? a->occupyCount() : -1;
    }
    // Names in the layer's own sort list, back to front. Compare with Siblings(), which reads the
    // scene's children: the two can differ when the scene is changed directly.
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const auto& s : layer->sortList()) out.push_back(s->owner().name());
        return out;
    }
    std::vector<std::string> Siblings() const {
        std::vector<std::string> out;
        const auto& kids = layer->owner().children();
        for (const auto& k : kids) out.push_back(k->name());
        return out;
    }
    // Past the first sort, so the next one comes two frames on.
    void Settle() { step(2); }

    TestTileMap grid;
    ZRTMSpriteLayer* layer = nullptr;
};

TEST_F(MapSpritesTest, TheMapMakesItsLayersOnceAndReusesAnExistingOne) {
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->owner().name(), "Ground");
    EXPECT_EQ(layer->owner().parent(), &grid.map->canvas()->owner());
    EXPECT_EQ(layer->owner().layer(), grid.mapObj->layer());
    EXPECT_EQ(eng::LayoutRect::of(layer->owner())->size_delta(), (eng::Vec2{0, 0}));
    auto* gesture = ZRTileMapEngine::gestureTrigger();
    ASSERT_NE(gesture, nullptr);
    EXPECT_EQ(gesture->owner().name(), "Gesture");
    // 10 columns and 8 rows of 64 units: 640 by 512, exactly the map's area.
    EXPECT_EQ(eng::LayoutRect::of(gesture->owner())->size_delta(), (eng::Vec2{640, 512}));
    EXPECT_EQ(gesture->owner().get<eng::RawImage>()->color, (eng::Color{0, 0, 0, 0}));

    // A second call does nothing; a layer asked for again by name is emptied.
    Sprite("A", 5);
    ZRTMTileMap2DInternal::InternalCreateSpritesLayer(*grid.map);
    EXPECT_EQ(grid.map->GetSpriteLayer(ZRTM::SpriteLayer::Ground), layer);
    EXPECT_EQ(layer->sortList().size(), 1u);
    // Asking again by name keeps the layer object, so pointers to it stay valid, but its sprites
    // leave the sort list, the scene children and the tile index.
    grid.map->CreateSpriteLayer("Ground", ZRTM::SpriteLayer::Ground);
    EXPECT_EQ(grid.map->GetSpriteLayer(ZRTM::SpriteLayer::Ground), layer);
    EXPECT_TRUE(layer->sortList().empty());
    EXPECT_TRUE(layer->owner().children().empty());
    EXPECT_EQ(grid.map->GetSpriteInTile(5), nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
}

TEST_F(MapSpritesTest, LocationAndPositionMoveTheSpriteAndTheTileIndex) {
    auto& s = Sprite("A");
    EXPECT_EQ(s.owner().parent(), &layer->owner()) << "joins its layer when created";
    EXPECT_EQ(s.locationTile(), -1);
    s.set_locationTile(5);
    EXPECT_EQ(s.locationTile(), 5);
    EXPECT_EQ(s.mapPosition(), (eng::Vec3{352, 0, 0})) << "the middle of the tile's bottom edge";
    EXPECT_EQ(grid.map->GetSpriteInTile(5), &s);
    EXPECT_EQ(grid.map->GetSpriteInTile(5, ZRTM::SpriteLayer::Ground), &s);
    EXPECT_EQ(grid.map->GetSpriteInTile(-1), nullptr);
    EXPECT_EQ(grid.map->GetSpriteInTile(80), nullptr);

    // Ids run from 0 to 79 on this map, so 80 is the first invalid one; the request is dropped and
    // the sprite stays on tile 5.
    s.set_locationTile(80);  // no such tile
    EXPECT_EQ(s.locationTile(), 5);

    // 100 / 64 gives column 1 and 200 / 64 gives row 3, so the tile is 3 * 10 + 1 = 31. The
    // position is kept as given, not snapped to the tile's bottom edge.
    s.set_mapPosition({100, 200, 0});  // column 1, row 3
    EXPECT_EQ(s.locationTile(), 31);
    EXPECT_EQ(s.mapPosition(), (eng::Vec3{100, 200, 0}));
    EXPECT_EQ(grid.map->GetSpriteInTile(31), &s);
    EXPECT_EQ(grid.map->GetSpriteInTile(5), nullptr);

    // A position off the map is refused as a whole: one error, and both tile and position keep
    // their earlier values.
    s.set_mapPosition({-5, 0, 0});
    EXPECT_EQ(log->count(eng::LogLevel::Error, "position if out of map, position:(-5.0, 0.0, 0.0)"), 1);
    EXPECT_EQ(s.locationTile(), 31);
    EXPECT_EQ(s.mapPosition(), (eng::Vec3{100, 200, 0}));

    // The index keeps the last sprite placed on a tile; any sprite leaving clears it.
    auto& other = Sprite("B", 31);
    EXPECT_EQ(grid.map->GetSpriteInTile(31), &other);
    s.set_locationTile(32);
    // B still stands on 31, yet the entry is empty, because A's departure cleared it. A null
    // answer from the index therefore does not prove that a tile is free.
    EXPECT_EQ(grid.map->GetSpriteInTile(31), nullptr);

    // Moving to the layer the sprite is already on succeeds without adding it a second time: the
    // sort list still holds two entries.
    EXPECT_TRUE(grid.map->ChangeSpriteLayer(s, ZRTM::SpriteLayer::Ground));
    s.set_layer(ZRTM::SpriteLayer::Ground);
    EXPECT_EQ(s.layer(), ZRTM::SpriteLayer::Ground);
    EXPECT_EQ(s.locationTile(), 32);
    EXPECT_EQ(layer->sortList().size(), 2u);
}

TEST_F(MapSpritesTest, WithoutAMapTheSettersChangeNothing) {
    // The sprite is made after the map is gone, so it has no layer to join; placement is dropped
    // without an error, while Hide and Show still keep their own state.
    ZRTileMapEngine::Destroy();
    auto& s = Sprite("Loose", 3);
    s.set_mapPosition({10, 10, 0});
    EXPECT_EQ(s.locationTile(), -1);
    EXPECT_EQ(s.mapPosition(), (eng::Vec3{}));
    s.Hide();
    s.Show();
    EXPECT_TRUE(s.isShow());
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
}

TEST_F(MapSpritesTest, FootprintsFollowHideShowMovesAndDestruction) {
    auto& a = Sprite("A", 5, {{0, 0}, {1, 0}});
    auto& b = Sprite("B", 5, {{0, 0}});
    // A covers its own tile 5 and, through the offset {1, 0}, tile 6; B covers 5 only. That makes
    // 2 on tile 5 and 1 on tile 6.
    EXPECT_EQ(Count(5), 2);
    EXPECT_EQ(Count(6), 1);

    a.Hide();
    EXPECT_FALSE(a.isShow());
    EXPECT_FALSE(a.owner().active_self());
    EXPECT_EQ(Count(5), 1);
    EXPECT_EQ(Count(6), 0);
    // Hiding also takes the sprite off the sort list, which is why showing it later appends it
    // after B.
    EXPECT_EQ(Order(), (std::vector<std::string>{"B"}));
    a.Hide();  // already hidden: nothing
    EXPECT_EQ(Count(5), 1);

    a.Show();
    EXPECT_TRUE(a.owner().active_self());
    EXPECT_EQ(a.locationTile(), 5);
    EXPECT_EQ(Count(5), 2) << "shown again, the sprite takes its tile without a second release";
    EXPECT_EQ(Count(6), 1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A"})) << "appended at the end";

    // A forced locate on its own tile releases and takes again.
    EXPECT_TRUE(grid.map->LocateSprite(a, ZRTM::SpriteLayer::Ground, 5, true));
    // The release and the new take must balance: a take without the release would give 3 here, a
    // release alone 1.
    EXPECT_EQ(Count(5), 2);
    EXPECT_TRUE(grid.map->LocateSprite(a, ZRTM::SpriteLayer::Ground, 5, false));
    EXPECT_EQ(Count(5), 2);

    // Moving by position carries the footprint along.
    a.set_mapPosition({10 * 64 - 1, 64 + 1, 0});  // tile 19, on the right edge
    // x = 639 is still column 9 and y = 65 is row 1, hence tile 19. The offset {1, 0} now points
    // past the last column, and the check at the end shows that this logs no error.
    EXPECT_EQ(a.locationTile(), 19);
    EXPECT_EQ(Count(5), 1);
    EXPECT_EQ(Count(6), 0);
    EXPECT_EQ(Count(19), 1);

    // Only B was left on tile 5, so its destruction must bring the count from 1 to 0 and remove it
    // from the sort list.
    eng::destroy_now(b.owner());
    EXPECT_EQ(Count(5), 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
}

TEST_F(MapSpritesTest, TheMapGoesWithItsSpritesAtOnce) {
    Sprite("A", 5, {{0, 0}, {1, 0}});
    Sprite("B", 6, {{0, 0}});
    auto& hidden = Sprite("C", 7, {{0, 0}});
    hidden.Hide();
    step(2);
    // The reference reads as none once the layer is destroyed, so it can be tested after the map
    // is gone, where the raw pointer could not.
    eng::Ref<ZRTMSpriteLayer> layerRef(*layer);
    ZRTileMapEngine::Destroy();
    // Two frames are enough for one sort tick, so a tick that outlived the map would run here.
    step(2);
    EXPECT_TRUE(layerRef.is_none());
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
}

TEST_F(MapSpritesTest, ASpriteMadeInactiveJoinsOnItsFirstShow) {
    auto obj = eng::SceneObject::create("Late");
    // Deactivated before the sprite component is added, so the sprite does not join the layer on
    // creation and the first Show has to do it.
    obj->set_active(false);
    obj->add<eng::LayoutRect>();
    auto& s = obj->add<ZRTMSpriteImpl>();
    EXPECT_FALSE(s.isShow());
    EXPECT_TRUE(layer->sortList().empty());
    s.Show();
    EXPECT_TRUE(s.isShow());
    EXPECT_EQ(layer->sortList().size(), 1u) << "joined once";
}

TEST_F(MapSpritesTest, TheFirstDepthCheckReportsAChangeThenOnlyVerticalMovesDo) {
    auto& s = Sprite("A", 5);
    EXPECT_TRUE(s.CheckHeightChange()) << "placed, never checked";
    EXPECT_FALSE(s.CheckHeightChange());
    // The move marks the transform as changed but leaves y alone. The check must clear that mark
    // even when it reports nothing, or the same move would be looked at again on every tick.
    s.transform().set_local_position({300, 0, 0});
    EXPECT_FALSE(s.CheckHeightChange()) << "a horizontal move";
    EXPECT_FALSE(s.transform().has_changed) << "the check clears the flag";
    s.transform().set_local_position({300, 10, 0});
    EXPECT_TRUE(s.CheckHeightChange());
}

TEST_F(MapSpritesTest, LowerSpritesAreDrawnOverHigherOnesOnTheTickEverySecondFrame) {
    auto& high = Sprite("High", 75);  // row 7
    Sprite("Mid", 43);                // row 4
    auto& low = Sprite("Low", 5);     // row 0
    Settle();
    EXPECT_EQ(Order(), (std::vector<std::string>{"High", "Mid", "Low"}));
    EXPECT_EQ(Siblings(), Order());

    // At 45 frames a second the 30/s tick fires on every second frame.
    high.set_locationTile(2);  // below Mid, level with Low
    // One frame at 45 a second is about 22 ms, short of the 33 ms tick period; the second brings
    // it to about 44 ms and the sort runs.
    step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"High", "Mid", "Low"})) << "not this frame";
    step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Mid", "High", "Low"}))
        << "level with Low, the later sibling stays in front";
    EXPECT_EQ(Siblings(), Order());
    // Row 1 puts Low at y = 64, between Mid at 256 and High at 0. Higher y sorts earlier, so the
    // next tick gives Mid, Low, High.
    low.set_locationTile(15);  // row 1: above High, below Mid
    step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Mid", "High", "Low"}));
    step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Mid", "Low", "High"}));
}

TEST_F(MapSpritesTest, EqualSpritesKeepTheirOrderAndDrawOrderComesFirst) {
    Sprite("A", 1);
    Sprite("B", 2);
    Sprite("C", 3);
    // All three stand at y = 0. Sorting several times shows that ties do not drift from one tick
    // to the next.
    for (int i = 0; i < 3; ++i) {
        Settle();
        EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B", "C"}));
    }
    auto& top = Sprite("Top", 75);
    // By height alone Top, in row 7, would come first and Under, in row 0, among the last. The
    // draw order is compared before the height and reverses both.
    top._drawOrder = 1;
    auto& under = Sprite("Under", 0);
    under._drawOrder = -999;
    Settle();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Under", "A", "B", "C", "Top"}));
}

TEST_F(MapSpritesTest, SiblingIndicesAreRewrittenOnlyWhenSomethingMoved) {
    Sprite("A", 75);
    auto& b = Sprite("B", 5);
    Settle();
    EXPECT_EQ(Siblings(), (std::vector<std::string>{"A", "B"}));
    // Changes the scene order behind the sort list's back, so a rewrite of the indices becomes
    // visible as a change back to A, B.
    b.SetSibilingIndex(0);
    step(4);
    EXPECT_EQ(Siblings(), (std::vector<std::string>{"B", "A"})) << "nothing moved: left alone";
    // Tile 5 to tile 6 stays in row 0, so y does not change and two ticks pass without touching
    // the siblings.
    b.set_locationTile(6);  // a horizontal move only
    step(4);
    EXPECT_EQ(Siblings(), (std::vector<std::string>{"B", "A"}));
    // Row 1 is a change of height, so the next tick rewrites all indices and undoes the swap,
    // although the sort list's order is still A, B.
    b.set_locationTile(15);
    step(2);
    EXPECT_EQ(Siblings(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(MapSpritesTest, ThePlayersItemsCountLowerWhenTheyAreReinserted) {
    struct Case {
        const char* name;
        float above;  // units above the other sprite
        bool inFront;
    };
    // The cases bracket the allowance each name gets. AdvPlayerItem, with or without the clone
    // suffix, still counts as in front at 15 units above but not at 25; AdvOtherPlayerItem does at
    // 5 but not at 15. A plain name gets none at 15.
    const Case cases[] = {
        {"Unit", 15, false},
        {"AdvPlayerItem(Clone)", 15, true},
        {"AdvPlayerItem", 25, false},
        {"AdvOtherPlayerItem", 15, false},
        {"AdvOtherPlayerItem", 5, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + " " + std::to_string(k.above));
        auto& other = Sprite("Other", 5);
        // Other is sorted in first, so the second sprite is inserted into a list that is already
        // settled.
        Settle();
        auto& moved = Sprite(k.name, 5);
        moved.transform().set_local_position({352, k.above, 0});
        Settle();
        EXPECT_EQ(Order().back() == k.name, k.inFront);
        EXPECT_EQ(moved.IsInFront(other), k.inFront);
        // CompareHeight uses the bare heights: the moved sprite is higher and sorts behind in
        // every case. Only IsInFront, and with it the insertion, applies the allowance.
        EXPECT_EQ(ZRTMSpriteImpl::CompareHeight(moved, other), -1);
        // Both go before the next case, as a leftover sprite could be the last in Order() and
        // spoil its result.
        eng::destroy_now(moved.owner());
        eng::destroy_now(other.owner());
    }
}

TEST_F(MapSpritesTest, FlipMirrorAndCentreHelpers) {
    auto& s = Sprite("A", 5, {{0, 0}});
    int flips = 0;
    s.OnScaleXChanged = [&] { ++flips; };
    // A scale of 2 rather than 1 shows that flipping changes the sign and keeps the magnitude.
    s.transform().set_local_scale({2, 1, 1});
    s.SetFlipX(true);
    EXPECT_FLOAT_EQ(s.transform().local_scale().x, -2);
    s.SetFlipX(true);
    EXPECT_FLOAT_EQ(s.transform().local_scale().x, -2);
    s.SetFlipX(false);
    EXPECT_FLOAT_EQ(s.transform().local_scale().x, 2);
    EXPECT_EQ(flips, 3) << "called on every request";

    const eng::Rect r{10, 0, 20, 30};
    s.transform().set_local_scale({-2, 1, 1});
    EXPECT_EQ(s.TransformedRect(r), r) << "mirrored only at exactly -1";
    s.transform().set_local_scale({-1, 1, 1});
    // Mirrored within the sprite's width of 64: the new left edge is 64 - 10 - 20 = 34, while y
    // and the size stay.
    EXPECT_EQ(s.TransformedRect(r), (eng::Rect{34, 0, 20, 30}));
    EXPECT_EQ(s.size(), (eng::Vec3{64, 64, 0}));

    EXPECT_EQ(s.CalcOccupyTileCenter(), s.mapPosition());
    ZRTMSprite2DInternal::InternalAddOrRemoveOccupyTile(s, {1, 0});
    EXPECT_EQ(s.CalcOccupyTileCenter(), s.mapPosition());
    ZRTMSprite2DInternal::InternalAddOrRemoveOccupyTile(s, {0, 1});
    // With a tile in a second row the centre leaves the sprite's position and moves half a tile,
    // 32 units, left and up. Two tiles in one row, as checked just before, do not move it.
    EXPECT_EQ(s.CalcOccupyTileCenter(), (eng::Vec3{352 - 32, 32, 0}));
    ZRTMSprite2DInternal::InternalAddOrRemoveOccupyTile(s, {0, 1});
    ZRTMSprite2DInternal::InternalAddOrRemoveOccupyTile(s, {1, 0});
    EXPECT_EQ(s.occupiedTiles().size(), 1u) << "toggling twice leaves the footprint as it was";

    eng::Vec3 p;
    float radius = 0;
    EXPECT_TRUE(s.CheckIsValid(p, radius));
    EXPECT_EQ(p, s.mapPosition());
    EXPECT_FLOAT_EQ(radius, 256);

    std::vector<ZRTM::Orientation> faced;
    s.onOrientationChanged += [&](ZRTM::Orientation o) { faced.push_back(o); };
    s.set_orientation(ZRTM::Orientation::North);
    s.set_orientation(ZRTM::Orientation::West);
    s.set_orientation(ZRTM::Orientation::West);
    // Only a real change raises the event: neither setting North nor repeating West is reported.
    EXPECT_EQ(faced, (std::vector<ZRTM::Orientation>{ZRTM::Orientation::West}));
}

TEST_F(MapSpritesTest, ClickEligibilityIsTestedThroughTheMapCamera) {
    auto camObj = eng::SceneObject::create("Camera", &grid.mapObj->transform());
    testing_support::AddMapCamera(*camObj);
    ZRTileMapEngine::camera()->MoveTo({320, 256, 0}, false);
    auto& s = Sprite("A", 23);  // column 3, row 2: stands at (224, 128)
    // The rectangle is relative to the sprite's lower left corner. The sprite is 64 wide and
    // centred on x = 224, so it begins at 192 and the clickable part covers x from 208 to 240 and
    // y from 128 to 176. The points below fall half a unit inside its corner, left of 208 and
    // above 176.
    s.interactableRect = {16, 0, 32, 48};
    using testing_support::MapScreenPoint;
    EXPECT_TRUE(s.IsEligibleForClick(MapScreenPoint({224, 150, 0})));
    EXPECT_TRUE(s.IsEligibleForClick(MapScreenPoint({208.5f, 128.5f, 0})));
    EXPECT_FALSE(s.IsEligibleForClick(MapScreenPoint({200, 150, 0}))) << "left of the clickable part";
    EXPECT_FALSE(s.IsEligibleForClick(MapScreenPoint({224, 180, 0}))) << "above it";
    // The centre of the clickable part, in world units.
    const eng::Vec3 c = s.CalcSpriteCenter();
    // 208 + 32 / 2 = 224: the rectangle lies symmetrically in the sprite, so only y differs from
    // the sprite's own position.
    EXPECT_NEAR(c.x, 224, 1e-3);
    EXPECT_NEAR(c.y, 128 + 24, 1e-3);
}

}  // namespace

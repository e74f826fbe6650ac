// Pointer input on a map: taps, drags and pinches go through the input
// snapshot and the event system, hit the transparent gesture layer through
// the map camera, and come out as map events or as a click handed down the
// stack of sprites under the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_driver.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tests/support/touch_script.h"
#include "tests/support/ui_events_fixture.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMEventProcessor.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace {

using testing_support::MapScreenPoint;

// A 10×8 map seen six tiles high on a 1920×1080 screen, every map event recorded.
class MapRoutingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::set_size(1920, 1080);
        grid = testing_support::BuildTestTileMap(8, 10);
        grid.settings->cameraDefaultViewHeight = 6;
        camObj = eng::SceneObject::create("Camera", &grid.mapObj->transform());
        testing_support::AddMapCamera(*camObj);
        ZRTileMapEngine::camera()->MoveTo({320, 256, 0}, false);
        trigger = dynamic_cast<ZRTMGestureTriggerImpl*>(ZRTileMapEngine::gestureTrigger());
        ASSERT_NE(trigger, nullptr);
        trigger->onClick += [this] { events.push_back("onClick"); };
        trigger->onClickTile += [this](ZRTMTile* t) { events.push_back("tile:" + std::to_string(t->id())); };
        trigger->onDragMap += [this](eng::Vec2 d) { drags.push_back(d); };
        trigger->onPinchMapStart += [this](float d) { events.push_back("pinchStart:" + std::to_string(int(d))); };
        trigger->onPinchMap += [this](float d) { events.push_back("pinch:" + std::to_string(int(d))); };
        trigger->onScrollWheel += [this](float d) { events.push_back("wheel:" + std::to_string(int(d))); };
    }

    // A sprite whose rectangle covers the tile, its clicks recorded.
    ZRTMSpriteImpl& Sprite(const std::string& name, int tile, bool interactable = true) {
        auto& s = testing_support::MakeTestSprite(name);
        eng::SceneObject* obj = &s.owner();
        s.interactable = interactable;
        s.onClick += [this](ZRTMSprite* clicked) { events.push_back("sprite:" + clicked->owner().name()); };
        // Seen after the sprite's own handler, so it shows how deliveries nest.
        auto& recorder = obj->add<testing_support::EventRecorder>();
        recorder.kinds = {eng::EventTriggerType::PointerClick};
        recorder.out = &events;
        s.set_locationTile(tile);
        return s;
    }
    // The centre of a tile on the screen.
    eng::Vec2 TileOnScreen(int tile) const { return MapScreenPoint(grid.tiles[static_cast<size_t>(tile)]->mapPosition()); }
    void Tap(eng::Vec2 screen) {
        driver.click(screen);
        step();
    }

    testing_support::TestTileMap grid;
    eng::Ref<eng::SceneObject> camObj;
    ZRTMGestureTriggerImpl* trigger = nullptr;
    eng::ui::PointerDriver driver;
    std::vector<std::string> events;
    std::vector<eng::Vec2> drags;
};

using Strings = std::vector<std::string>;

TEST_F(MapRoutingTest, ATapOnTheEmptyMapRaisesTheClickThenTheTile) {
    Tap(TileOnScreen(23));
    EXPECT_EQ(events, (Strings{"onClick", "tile:23"}));
    events.clear();
    // The view reaches past the map's right edge; the transparent layer ends there.
    Tap({1900, 540});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(drags.empty());
}

TEST_F(MapRoutingTest, ATapOnASpriteRaisesExactlyThatSpritesClick) {
    Sprite("Left", 22);
    Sprite("Target", 23);
    Sprite("Right", 24);
    step(2);
    Tap(TileOnScreen(23));
    EXPECT_EQ(events, (Strings{"onClick", "sprite:Target", "Target:PointerClick"}));
    ASSERT_NE(ZRTMEventProcessor::instance(), nullptr);
    EXPECT_FALSE(ZRTMEventProcessor::instance()->routing());
    EXPECT_EQ(ZRTMEventProcessor::instance()->owner().name(), grid.mapObj->name()) << "lives on the map object";
}

TEST_F(MapRoutingTest, AClickGoesDownTheStackPastSpritesThatAreNotInteractable) {
    Sprite("Bottom", 23, true);
    Sprite("Middle", 23, false);
    Sprite("Top", 23, false);
    step(2);
    Tap(TileOnScreen(23));
    // Top passes to Middle inside its own delivery, Middle to Bottom.
    EXPECT_EQ(events, (Strings{"onClick", "sprite:Bottom", "Bottom:PointerClick", "Middle:PointerClick",
                               "Top:PointerClick"}));
    EXPECT_FALSE(ZRTMEventProcessor::instance()->routing());

    // None interactable: the sprites are not asked and the tile is clicked.
    grid.map->GetSpriteInTile(23)->interactable = false;
    for (auto* s : grid.mapObj->get_all_in_children<ZRTMSpriteImpl>()) s->interactable = false;
    events.clear();
    Tap(TileOnScreen(23));
    EXPECT_EQ(events, (Strings{"onClick", "tile:23"}));
}

TEST_F(MapRoutingTest, APassForAStrangerIsIgnoredAndALaterClickOfTheSameRecordStartsAfresh) {
    auto& bottom = Sprite("Bottom", 23);
    auto& stranger = Sprite("Stranger", 5);
    step(2);
    // A pointer's record is reused for its every click.
    eng::PointerEventData record;
    record.position = TileOnScreen(23);
    record.press_position = record.position;
    record.click_time = 1;
    ZRTMEventProcessor::PassPointerClick(record, &stranger);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ZRTMEventProcessor::instance()->routing()) << "left as it was";

    // The next click of that record is a new one: nothing stands under it now.
    bottom.set_locationTile(60);
    step(2);
    record.click_time = 2;
    ZRTMEventProcessor::PassPointerClick(record, nullptr);
    EXPECT_TRUE(events.empty()) << "no sprite from the earlier click's stack";
}

TEST_F(MapRoutingTest, AButtonInsideASpriteTakesTheClickBeforeEverySprite) {
    auto& holder = Sprite("Holder", 23);
    auto button = eng::SceneObject::create("Button", &holder.transform());
    auto& rect = button->add<eng::LayoutRect>();
    rect.set_size_delta({64, 64});
    rect.set_anchored_position({0, 32});
    button->add<eng::Image>();
    int pressed = 0;
    button->add<eng::Button>().on_click.add_listener([&] { ++pressed; });
    Sprite("Over", 23);  // interactable, above the button in the hits
    step(2);
    Tap(TileOnScreen(23));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(events, (Strings{"onClick"})) << "no sprite and no tile click";
    EXPECT_FALSE(ZRTMEventProcessor::instance()->routing());
}

TEST_F(MapRoutingTest, TheAdventureHeadClaimsAClickBeforeAllOthers) {
    Sprite("Unit", 23);
    step(2);
    int first = 0;
    trigger->onClickAdvHead.AddListener([&] { ++first; });
    trigger->onClickAdvHead.AddListener([&] {
        events.push_back("head");
        trigger->onClickAdvHead.set_IsClickAdvPlayerHead(true);
    });
    EXPECT_EQ(trigger->onClickAdvHead.listenerCount(), 1u);
    Tap(TileOnScreen(23));
    EXPECT_EQ(first, 0) << "the second listener replaced the first";
    EXPECT_EQ(events, (Strings{"head"}));
    EXPECT_FALSE(trigger->onClickAdvHead.IsClickAdvPlayerHead()) << "the claim is cleared";

    // A listener that does not claim lets the click go on.
    trigger->onClickAdvHead.AddListener([&] { events.push_back("look"); });
    events.clear();
    Tap(TileOnScreen(45));
    EXPECT_EQ(events, (Strings{"look", "onClick", "tile:45"}));

    trigger->onClickAdvHead.RemoveAllListeners();
    EXPECT_FALSE(trigger->onClickAdvHead.IsAddClickAdvPlayerEvent());
    events.clear();
    Tap(TileOnScreen(45));
    EXPECT_EQ(events, (Strings{"onClick", "tile:45"}));
}

TEST_F(MapRoutingTest, ADragGivesItsMovementAndNoClick) {
    Sprite("Unit", 23);
    const eng::Vec2 from = TileOnScreen(23);
    driver.drag(from, from + eng::Vec2{100, -40}, 5);
    step();
    ASSERT_EQ(drags.size(), 5u) << "every step, the first one included";
    eng::Vec2 sum{};
    for (eng::Vec2 d : drags) sum = sum + d;
    EXPECT_NEAR(sum.x, 100, 1e-3);
    EXPECT_NEAR(sum.y, -40, 1e-3);
    EXPECT_TRUE(events.empty()) << "no click of any kind";

    // One long step past the threshold and release: still no click.
    drags.clear();
    driver.drag(from, from + eng::Vec2{50, 0}, 1);
    step();
    EXPECT_EQ(drags.size(), 1u);
    EXPECT_TRUE(events.empty());
}

TEST_F(MapRoutingTest, TheWheelScrollsOverTheMap) {
    driver.scroll(TileOnScreen(23), {0, -1});
    EXPECT_EQ(events, (Strings{"wheel:-1"}));
}

TEST_F(MapRoutingTest, APinchStartsOnceAndReportsOnlySpreadsTenPixelsApart) {
    testing_support::TwoFingerScript fingers;
    const eng::Vec2 c = TileOnScreen(44);
    // The 30/s check runs on every second frame at 45 frames a second; each
    // frame widens the spread by 4 pixels.
    fingers.spread(c, 100, true);  // frame 1: no check
    fingers.spread(c, 104);        // frame 2: the pinch starts at 104
    EXPECT_TRUE(trigger->isPinchStarted());
    for (float s = 108; s <= 136; s += 4) fingers.spread(c, s);  // frames 3..10
    EXPECT_EQ(events, (Strings{"pinchStart:104", "pinch:120", "pinch:136"}));

    // Clicks and drags of the fingers do nothing while pinching.
    fingers.up();
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(drags.empty());
    step(2);
    EXPECT_FALSE(trigger->isPinchStarted()) << "ended without an event";
    EXPECT_EQ(events.size(), 3u);
}

}  // namespace

// Tile annotations and the widgets over map sprites: the flip read from a
// tile's annotation, the avatar animator's direction parameters and scale,
// and the map element's bounce, sound and click pass-through to the unit view.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/ZRResources.h"
#include "engine/anim_events.h"
#include "engine/assets/store.h"
#include "engine/audio.h"
#include "engine/ui_events.h"
#include "framework/HotGameObjectExt.h"
#include "sdk/OutsideServices.h"
#include "sdk/TASDK.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/TMUtils.h"
#include "tilemap/TileAnimator.h"
#include "tilemap/TileAnnotations.h"
#include "tilemap/TileElement.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/events/InputForwarders.h"

namespace {

using testing_support::BuildTestTileMap;

// Gives the tests sound files in a temporary store and a grid of 5 x 5 tiles with ids 0 to 24.
// Tile 12 is the middle one, and 99 is an id the map does not have.
class TileWidgetsTest : public testing_support::ScriptDomainTest {
protected:
    void SetUp() override {
        ScriptDomainTest::SetUp();
        TASDK::Init();  // the analytics, started as the start screen starts them
        const auto store = device_root / "Resources";
        Write(store / "BuildOut/Sounds/UI/tap.wav", R"({"length": 0.3})");
        // The asset only describes the sound and names the wav beside it. Loading goes through the
        // asset, while the played sound is later recognised by the wav's name, \"tap\".
        Write(store / "BuildOut/Sounds/UI/ui_tap.asset",
              R"({"type":"TAudioClip","clip":"BuildOut/Sounds/UI/tap.wav","groupTag":"UI"})");
        // The store's root is set before ZRResources starts, and the files above are already in
        // place by then.
        eng::assets::BuiltIn::set_root(store);
        ZRResources::Init(ZRBundleType::Full);
        grid = BuildTestTileMap(5, 5);
    }
    // Makes the parent folders first, because opening an output stream does not create them and
    // the write would fail silently.
    static void Write(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    testing_support::TestTileMap grid;
};

TEST_F(TileWidgetsTest, TheSpriteFlipFollowsTheTilesAnnotation) {
    // The kinds register with their tile; the item kind marks itself.
    auto& item = grid.tiles[1]->owner().add<MapItemAttribute>();
    // Only the flip is set by the test. The sprite type checked next comes from the annotation
    // itself, and the lookup by the base type SpriteTypeAttribute finds the derived item.
    item.flipX = true;
    EXPECT_EQ(item.spriteType, SpriteType::Item);
    EXPECT_EQ(grid.tiles[1]->GetAttribute<SpriteTypeAttribute>(), &item);
    grid.tiles[2]->owner().add<NPCAttribute>().flipX = false;
    auto& born = grid.tiles[3]->owner().add<BornPlaceAttribute>();
    EXPECT_EQ(grid.tiles[3]->GetAttribute<BornPlaceAttribute>(), &born);
    // A tile without the annotation gives null, so callers have to check before reading from it.
    EXPECT_EQ(grid.tiles[4]->GetAttribute<BornPlaceAttribute>(), nullptr);

    // Each sprite starts at scale {2, 3, 1}, a value the flip never produces. A result of {-1, 1,
    // 1} or {1, 1, 1} therefore shows that the scale is replaced and not multiplied, and an
    // unchanged {2, 3, 1} shows that the tile had no say.
    struct Case {
        const char* name;
        int tile;
        eng::Vec3 scale;
    };
    const std::vector<Case> cases = {
        {"flipX: mirrored whatever the sprite's scale", 1, {-1, 1, 1}},
        {"no flipX: scale one", 2, {1, 1, 1}},
        {"a birth place is no sprite annotation", 3, {2, 3, 1}},
        {"no annotation", 4, {2, 3, 1}},
        {"no such tile", 99, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sprite for each case, so a scale set by one case can't pass for the result of the
        // next.
        ZRTMSpriteImpl& sprite = testing_support::MakeTestSprite("S");
        sprite.transform().set_local_scale({2, 3, 1});
        TMUtils::UpdateSpriteFlip(sprite, c.tile);
        EXPECT_EQ(sprite.transform().local_scale(), c.scale);
    }
}

TEST_F(TileWidgetsTest, TheAnimatorTurnsTheFacingIntoParametersAndRestoresItsScale) {
    ZRTMSpriteImpl& avatar = testing_support::MakeTestSprite("Avatar");
    // The facing becomes a pair of signs: SouthEast is horizontal 1 and vertical -1, West is -1
    // and 0.
    avatar.set_orientation(ZRTM::Orientation::SouthEast);
    auto model = eng::SceneObject::create("Model", &avatar.transform());
    auto& controller = model->add<eng::Animator>();
    auto animator = HotGameObjectExt::AddHotComponent<TileAnimator>(*model);
    // The avatar is passed as a Ref to the base type ZRTMSprite, boxed in the argument list. Bind
    // also has to find the controller on the animator's own object, which the next check covers.
    animator->Bind(eng::rt::Args{eng::rt::Any(eng::Ref<ZRTMSprite>(&avatar))});
    EXPECT_EQ(animator->animator.get(), &controller);

    animator->Play("MOVE");
    EXPECT_EQ(controller.get_float("horizontal"), 1);
    EXPECT_EQ(controller.get_float("vertical"), -1);
    EXPECT_EQ(controller.state(), "MOVE");
    // The facing changes between the two calls, and the second Play has to send the new one.
    // Parameters kept from the first call would leave the model looking SouthEast.
    avatar.set_orientation(ZRTM::Orientation::West);
    animator->Play("IDLE");
    EXPECT_EQ(controller.get_float("horizontal"), -1);
    EXPECT_EQ(controller.get_float("vertical"), 0);
    EXPECT_EQ(controller.played_states(), (std::vector<std::string>{"MOVE", "IDLE"}));

    // The avatar scales its model; disabling gives back the creation scale.
    model->transform().set_local_scale({1.5f, 1.5f, 1});
    // Switching the object off is what triggers the restore. The scale returned to is the one the
    // model had when the component was added, {1, 1, 1}, not the 1.5 set since.
    model->set_active(false);
    EXPECT_EQ(model->transform().local_scale(), (eng::Vec3{1, 1, 1}));

    // Without a controller nothing is played.
    auto bare = eng::SceneObject::create("Bare", &avatar.transform());
    auto none = HotGameObjectExt::AddHotComponent<TileAnimator>(*bare);
    none->Bind(eng::rt::Args{eng::rt::Any(eng::Ref<ZRTMSprite>(&avatar))});
    // The log is emptied after binding, so the count below covers only what this Play reports.
    log->clear();
    none->Play("IDLE");
    EXPECT_EQ(log->count(eng::LogLevel::Error, ""), 0);
}

class TileElementTest : public TileWidgetsTest {
protected:
    // A unit view on tile 12 with an element standing over it.
    void SetUp() override {
        // The base set-up has to come first, because the unit is bound to tile 12 of the grid that
        // it builds.
        TileWidgetsTest::SetUp();
        unitObject = eng::SceneObject::create("Unit");
        unitObject->add<eng::LayoutRect>().set_size_delta({64, 64});
        unit = HotGameObjectExt::AddHotComponent<TileUnitItem>(*unitObject);
        unit->BindTileUnit(TileUnit::Create(12));
    }
    // Makes an element under the given parent, which decides where a click is passed on to. The
    // flags and the clip are set after the component is added and before a click arrives.
    std::shared_ptr<TileElement> Element(eng::SceneObject& parent, bool tween, bool sound) {
        auto obj = eng::SceneObject::create("Element", &parent.transform());
        obj->add<eng::LayoutRect>();
        // The scale is set before the component is added, because the component remembers the
        // scale it finds then as the one to bounce from and return to. A scale other than one
        // shows that the bounce is relative.
        obj->transform().set_local_scale({2, 2, 2});
        auto element = HotGameObjectExt::AddHotComponent<TileElement>(*obj);
        element->tween = tween;
        element->sound = sound;
        element->clip = ZRResources::Load<TAudioClip>("BuildOut/Sounds/UI/ui_tap.asset");
        return element;
    }
    // Sends the click straight to the element's object, so no pointer position or hit test is
    // involved. What the parents receive comes from the element passing it on.
    static void Click(TileElement& element) {
        eng::PointerEventData data;
        eng::ui::execute(*element.gameObject, eng::EventTriggerType::PointerClick, data);
    }
    // A running total of the sounds played with this clip. Tests with several clicks have to
    // compare it before and after.
    static int Taps() {
        int n = 0;
        for (auto& p : eng::audio::played()) n += p.clip == "tap";
        return n;
    }
    // The smallest x scale over `seconds` of 0.02 s frames.
    float MinScaleOver(const TileElement& element, float seconds) {
        // Starts from the present scale, so an element that never shrinks reports its resting
        // scale. The frames are short compared with the 0.2 s bounce, so the lowest point is not
        // stepped over.
        float least = element.transform->local_scale().x;
        for (float t = 0; t < seconds; t += 0.02f) {
            step(1, 0.02f);
            least = std::min(least, element.transform->local_scale().x);
        }
        return least;
    }
    // A unit that handles a click sends one analytics event, so the number of Track calls serves
    // as the number of clicks that reached a unit. It is a running total too.
    static size_t UnitClicks() { return outside::Outside().analytics.callsOf("Track").size(); }

    eng::Ref<eng::SceneObject> unitObject;
    std::shared_ptr<TileUnitItem> unit;
};

// Follows one click all the way: the element plays its sound, starts its bounce and hands the
// click to the unit above it in the hierarchy, whose handler reports it to the analytics with the
// unit's own uid.
TEST_F(TileElementTest, AClickBouncesSoundsAndReachesTheUnitBeneath) {
    EXPECT_EQ(unit->tmSprite()->locationTile(), 12);
    auto element = Element(*unitObject, true, true);
    EXPECT_EQ(element->orignal, (eng::Vec3{2, 2, 2}));
    Click(*element);

    EXPECT_EQ(Taps(), 1);
    const auto tracked = outside::Outside().analytics.callsOf("Track");
    ASSERT_EQ(tracked.size(), 1u) << "the unit's DoClick ran";
    EXPECT_EQ(tracked[0].args["event"], "click_NPC_or_building");
    EXPECT_EQ(tracked[0].args["properties"]["name"], "") << "a unit without a tag";
    EXPECT_EQ(tracked[0].args["properties"]["itemID"], unit->uid());

    // Down to 0.95 of the creation scale and back within 0.2 s.
    EXPECT_NEAR(MinScaleOver(*element, 0.3f), 1.9f, 1e-3);
    // The bounce has to end exactly on the creation scale. If it ended a little off, the size
    // would drift with repeated clicks.
    EXPECT_EQ(element->transform->local_scale().x, 2.f);
}

TEST_F(TileElementTest, WhatAClickDoesDependsOnTheFlagsAndTheParents) {
    // The two flags govern the element's own effects only; passing the click on depends on the
    // parent alone. With both flags off the unit still gets its click, and with both on a parent
    // without a sprite adds no unit click.
    struct Case {
        const char* name;
        bool overUnit;  // else under a click handler without a sprite
        bool tween, sound;
        int taps;
        size_t unitClicks;
        bool bounces;
    };
    const std::vector<Case> cases = {
        {"flags off over a unit: only passed on", true, false, false, 0, 1, false},
        {"over a handler without a sprite: only bounces and sounds", false, true, true, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder handles clicks but has no unit view, so the search among the parents meets a
        // click handler that must not be treated as a unit.
        auto holder = eng::SceneObject::create("Holder");
        holder->add<PointerClickHandler>();
        auto element = Element(c.overUnit ? *unitObject : *holder, c.tween, c.sound);
        // Both counters keep growing across the cases, so each case notes where they stood and
        // checks the difference.
        const int tapsBefore = Taps();
        const size_t clicksBefore = UnitClicks();
        Click(*element);
        // 1.95 lies halfway between the resting scale 2 and the lowest point of a bounce, 2 * 0.95
        // = 1.9, so it separates the two outcomes without depending on exact frames.
        EXPECT_EQ(MinScaleOver(*element, 0.3f) < 1.95f, c.bounces);
        EXPECT_EQ(Taps() - tapsBefore, c.taps);
        EXPECT_EQ(UnitClicks() - clicksBefore, c.unitClicks);
    }
}

}  // namespace

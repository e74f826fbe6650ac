// The building items of the city map (drawing, name, effects, badges and the
// award marker, the press), the list items of the city's dialogs and the
// map obstacle that fades while another collider overlaps it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/random.h"
#include "engine/tween/shortcuts.h"
#include "modes/ModeViews.h"
#include "modes/maincity/MainCityListItems.h"
#include "modes/maincity/MainCityTMBuildingCtrl.h"
#include "tests/modes/main_city_fixture.h"
#include "ui/effects/UIEffect.h"

namespace {

using modes_testing::MainCityFixture;
namespace city = testing_support::maincity_templates;

// Builds building items from hand-made records under a bare layout container and reads their
// widgets back; the press test alone enters a running city scene. The fixture's SetUp must run
// first, because the container hangs under its ui.panel. Pictures arrive some frames after an item
// is made, so tests step before reading a picture's size, while effect lifetimes and fades are
// measured by advancing virtual time. The red dot nodes come from static accessors and outlive the
// items, so tests that switch a node on also destroy the item and check that no listener is left.
class MainCityItemsTest : public MainCityFixture {
protected:
    void SetUp() override {
        MainCityFixture::SetUp();
        container = eng::SceneObject::create("Container", &ui.panel->transform());
        container->add<eng::LayoutRect>();
    }
    // The size of 240 by 120 and the position (40, -30) are the numbers the tests expect back from
    // the item. They differ from the template's own 100 by 100, so a match proves that the record
    // was applied.
    static std::shared_ptr<MainCityBuildingData> Record(MainCityBuildingType type, int level = 1,
                                                        const std::string& picture = "gold") {
        auto b = std::make_shared<MainCityBuildingData>();
        b->type = type;
        b->sequence = 1;
        b->buildingId = MainCityResManager::GetBuildingId(static_cast<int32_t>(type), 1);
        b->name = "house";
        b->level = level;
        b->bgPath = "MainCity/" + picture + ".png";
        b->width = 240;
        b->height = 120;
        b->localPosition = {40, -30};
        return b;
    }
    // The record is shared with the item, so a test can edit it afterwards and see the change at
    // the item's next call. EXPECT is used because ASSERT cannot stand in a function that returns
    // a value; callers therefore assert the result before they dereference it.
    std::shared_ptr<MainCityTMBuildingCtrl> Item(std::shared_ptr<MainCityBuildingData> b) {
        auto item = MainCityTMBuildingCtrl::Show(*container, std::move(b), nullptr);
        EXPECT_TRUE(item);
        return item;
    }
    // Matches by prefix, so an instance whose name has something appended still counts, and skips
    // objects already marked destroyed that are still in the child list.
    static int Children(const eng::Ref<eng::SceneObject>& go, const std::string& name) {
        int n = 0;
        for (const auto& c : go->children())
            if (!c->destroyed() && c->name().starts_with(name)) ++n;
        return n;
    }
    static eng::Vec2 Size(const MainCityTMBuildingCtrl& item) { return item.rect()->size_delta(); }
    static eng::Vec2 Plate(const MainCityTMBuildingCtrl& item) {
        return item.goNameInfo->get<eng::LayoutRect>()->anchored_position();
    }
    eng::Ref<eng::SceneObject> container;
};

// Covers the two ways an item gets its size: from the record when the picture arrives, or from the
// record at creation when the record names an effect.
TEST_F(MainCityItemsTest, APictureSizesTheItemOnceLoadedAndAnEffectAtOnceWithOneEffectPerRefresh) {
    // A picture: the outline goes off and the size is set when it arrives.
    // (Each picture is loaded once: the next load of it is answered at once.)
    for (auto [type, picture] : {std::pair{MainCityBuildingType::GOLD_POOL, "gold"}, std::pair{MainCityBuildingType::MAIN_POOL, "main"}}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto item = Item(Record(type, 1, picture));
        ASSERT_TRUE(item);
        auto material = std::make_shared<eng::Material>("ui");
        // Switched on beforehand, so that finding it off later proves the picture's arrival
        // cleared it.
        material->enable_keyword("SHOW_OUTLINE");
        // The Ref is made from the bare pointer, so the local shared_ptr has to stay in scope
        // until the material checks are over.
        item->imgBg->material = eng::Ref<eng::Material>(material.get());
        // The position does not wait for the picture; it is already right before the first step.
        EXPECT_EQ(item->rect()->anchored_position(), (eng::Vec2{40, -30}));
        EXPECT_EQ(Size(*item), (eng::Vec2{100, 100})) << "the template's size until the picture arrives";
        step(2);
        ASSERT_TRUE(item->imgBg->texture);
        EXPECT_EQ(item->imgBg->texture->name(), picture);
        ASSERT_TRUE(item->imgBg->material);
        EXPECT_FALSE(item->imgBg->material->is_keyword_enabled("SHOW_OUTLINE"));
        EXPECT_EQ(Size(*item), (eng::Vec2{240, 120}));
        // The main building's name plate is moved to (-32, 40), while the gold pool's stays at the
        // origin.
        EXPECT_EQ(Plate(*item), type == MainCityBuildingType::MAIN_POOL ? (eng::Vec2{-32, 40}) : (eng::Vec2{0, 0}));
    }

    // An effect: under BuildAnchor, sized at once; three refreshes leave one effect.
    auto b = Record(MainCityBuildingType::MAIN_POOL);
    // Must be set before the item is made, since the size is checked without a step in between.
    b->buildEffect = "fx_city";
    auto item = Item(b);
    ASSERT_TRUE(item);
    EXPECT_EQ(Size(*item), (eng::Vec2{240, 120}));
    EXPECT_EQ(Plate(*item), (eng::Vec2{-32, 40}));
    item->UpdateUI();
    item->UpdateUI();
    // Holds whether a refresh keeps the old effect or replaces it, because destroyed children are
    // not counted.
    EXPECT_EQ(Children(item->BuildAnchor, "fx_city"), 1);
    EXPECT_FALSE(item->imgBg->texture) << "no picture is loaded for an effect building";
}

// One record and one item serve the whole test. The later parts depend on the edits made to the
// record by the earlier ones, such as the effect name, so their order matters.
TEST_F(MainCityItemsTest, TheNameTheUpgradeEffectTheOutlineAndTheButtonTests) {
    auto b = Record(MainCityBuildingType::CHOUKA, 0);
    auto item = Item(b);
    ASSERT_TRUE(item);
    // At level 0 the name stands alone; at level 3 the refresh below appends the level, giving
    // "house Lv3".
    EXPECT_EQ(item->txtName->text, "house");
    b->level = 3;
    item->UpdateNameUI();
    EXPECT_EQ(item->txtName->text, "house Lv3");

    // The upgrade effect: under the picture, or under BuildAnchor for an effect building; gone at 2 s.
    item->ShowUpgradeFinishAnim();
    // The effect is looked for under the object that holds the picture, which is its parent as
    // long as the record has no building effect.
    const eng::Ref<eng::SceneObject> picture(&item->imgBg->owner());
    ASSERT_EQ(Children(picture, MainCityTMBuildingCtrl::kUpgradeEffect), 1);
    EXPECT_EQ(picture->children().front()->get<eng::LayoutRect>()->anchored_position(), (eng::Vec2{0, 0}));
    // 1.9 s and then 0.2 s more put the two checks at 1.9 s and 2.1 s, on either side of the
    // effect's end.
    advance(1.9);
    EXPECT_EQ(Children(picture, MainCityTMBuildingCtrl::kUpgradeEffect), 1);
    advance(0.2);
    EXPECT_EQ(Children(picture, MainCityTMBuildingCtrl::kUpgradeEffect), 0);
    // The parent is chosen at the time of the call, so editing the record is enough; the item is
    // neither rebuilt nor refreshed.
    b->buildEffect = "fx_city";
    item->ShowUpgradeFinishAnim();
    EXPECT_EQ(Children(item->BuildAnchor, MainCityTMBuildingCtrl::kUpgradeEffect), 1);

    // The selection outline: hidden, sized and placed; nothing without a name.
    item->InitSelectFlag();
    // The record has no outline name yet, so the call leaves the reference null.
    EXPECT_FALSE(item->goSelectFlag);
    b->selectFlag = "sel_city";
    // The five numbers all differ, so a swap of width and height or of two axes would fail the
    // checks below.
    b->outlineWidth = 250, b->outlineHeight = 130, b->outlineX = 1, b->outlineY = 2, b->outlineZ = 3;
    item->InitSelectFlag();
    // The repeated call must not add a second outline; the child count of 1 below would otherwise
    // be 2.
    item->InitSelectFlag();
    ASSERT_TRUE(item->goSelectFlag);
    EXPECT_EQ(Children(item->goSelectFlagAnchor, "sel_city"), 1);
    EXPECT_FALSE(item->goSelectFlag->active_self());
    EXPECT_EQ(item->goSelectFlag->get<eng::LayoutRect>()->size_delta(), (eng::Vec2{250, 130}));
    EXPECT_EQ(item->goSelectFlag->transform().local_position(), (eng::Vec3{1, 2, 3}));

    // The button tests, by type and upgrade state.
    struct Case {
        // The type is kept as a number and cast when it is written into the record.
        int type;
        int needS, startS;
        bool upgrade, pawn, enter;
    };
    // With 30 s needed and no start time, types 1 and 5 offer the upgrade, and type 5 the pawn
    // upgrade too. Type 6 needs 0 s and type 9 has already started at 100, so neither offers it.
    // Type 18 shows that upgrade and enter can be offered together.
    for (const Case& c : {Case{1, 30, 0, true, false, false}, Case{5, 30, 0, true, true, false},
                          Case{6, 0, 0, false, false, true}, Case{9, 30, 100, false, false, true},
                          Case{18, 1, 0, true, false, true}}) {
        SCOPED_TRACE(c.type);
        // The tests read the record afresh, so the same item can be turned into another type for
        // the next case.
        b->type = static_cast<MainCityBuildingType>(c.type);
        b->upgradeNeedTimeS = c.needS;
        b->upgradeStartTimeS = c.startS;
        EXPECT_TRUE(item->IsShowBtnDetail());
        EXPECT_EQ(item->IsShowBtnUpgrade(), c.upgrade);
        EXPECT_EQ(item->IsShowBtnPawnUpgrade(), c.pawn);
        EXPECT_EQ(item->IsShowEnterBtn(), c.enter);
    }
}

// Follows a badge through its life: read at creation, changed by the node's events, and detached
// on destruction.
TEST_F(MainCityItemsTest, EachBadgedTypeFollowsItsNodeUntilTheItemIsDestroyed) {
    struct Case {
        MainCityBuildingType type;
        RedDotNode* node;
    };
    // Holds the nodes' addresses, so the lookup must return that very node and not an equal one.
    const std::vector<Case> badged{{MainCityBuildingType::CHOUKA, &RedDotManager::chouka()},
                                   {MainCityBuildingType::Handbook, &RedDotManager::handbook()},
                                   {MainCityBuildingType::PostHouse, &RedDotManager::postView()},
                                   {MainCityBuildingType::Expedition, &RedDotManager::expedtion()},
                                   {MainCityBuildingType::Arena, &RedDotManager::arena()},
                                   {MainCityBuildingType::BountyList, &RedDotManager::bountyList()},
                                   {MainCityBuildingType::Museum, &RedDotManager::museumUpgrade()}};
    for (const Case& c : badged) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(MainCityTMBuildingCtrl::BadgeNode(c.type), c.node);
        // Set before the item exists, so the dot seen first comes from reading the node at
        // creation and not from a change event.
        c.node->flag(true);
        auto item = Item(Record(c.type));
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->RedPointImg->owner().active_self()) << "a set flag shows the dot at once";
        EXPECT_FALSE(item->MainCityScaleAward->active_self());
        // From here on the dot can change only through the listener that the item registered on
        // the node.
        c.node->flag(false);
        EXPECT_FALSE(item->RedPointImg->owner().active_self());
        c.node->flag(true);
        EXPECT_TRUE(item->RedPointImg->owner().active_self());
        // Destroyed, the item is no listener any more.
        eng::destroy(*item->gameObject);
        // The step lets the destruction run its course, and with it the removal of the listener,
        // before the count is read.
        step();
        EXPECT_EQ(c.node->onChanged.size(), 0u);
        // The node is shared by the whole program, so it is put back to false for the checks that
        // follow.
        c.node->flag(false);
    }
    // These types have no node, so they show no dot and register on none of the seven nodes above.
    // The main building is left out because it has a node of its own, tested below.
    for (int type : {2, 3, 4, 5, 6, 7, 8, 10, 12, 16}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(MainCityTMBuildingCtrl::BadgeNode(static_cast<MainCityBuildingType>(type)), nullptr);
        auto item = Item(Record(static_cast<MainCityBuildingType>(type)));
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->RedPointImg->owner().active_self());
        for (const Case& c : badged) EXPECT_EQ(c.node->onChanged.size(), 0u);
    }
}

// Compares the marker's rotation, frame by frame, with a reference shake started from the same
// random seed.
TEST_F(MainCityItemsTest, TheMainBuildingChecksItsNodeAndShakesTheAwardMarkerEndlessly) {
    RedDotNode& node = RedDotManager::mainCityScale();
    // Raised before the item is made, so the marker must appear and begin to shake at creation.
    node.flag(true);
    // The shake's swings are random. The seed is set right before the item starts its shake and
    // again right before the reference starts, so both draw the same numbers.
    eng::Random::set_seed(77);
    auto item = Item(Record(MainCityBuildingType::MAIN_POOL));
    ASSERT_TRUE(item);
    EXPECT_TRUE(node.dirty()) << "the node is checked at creation";
    EXPECT_FALSE(item->RedPointImg->owner().active_self());
    ASSERT_TRUE(item->MainCityScaleAward->active_self());
    auto* streamer = item->MainCityScaleAward->get<UIEffect::StreamerEffect>();
    ASSERT_TRUE(streamer);
    EXPECT_EQ(streamer->loopType, UIEffect::LoopType::Loop);
    EXPECT_TRUE(streamer->isPlay);

    // The same swings as a shake of 1 s, strength (5, 6, 7), vibrato 20,
    // randomness 45, no fade-out, restarting endlessly.
    auto reference = eng::SceneObject::create("reference");
    std::vector<eng::Quat> shown, expected;
    // At 45 frames a second this is 3 s, so a shake of 1 s has to restart twice within the
    // recording.
    const int frames = 45 * 3;
    for (int i = 0; i < frames; ++i) {
        // Both loops step first and read afterwards, so index i stands for the same moment of
        // either shake.
        step();
        shown.push_back(item->MainCityScaleAward->transform().local_rotation());
    }
    eng::Random::set_seed(77);
    // Created only after the item's run has been recorded, so that starting it does not disturb
    // the random numbers behind that run.
    auto shake = eng::tween::shake_rotation(reference->transform(), 1, {5, 6, 7}, 20, 45, false);
    shake->set_loops(-1);
    float largest = 0;
    for (int i = 0; i < frames; ++i) {
        step();
        expected.push_back(reference->transform().local_rotation());
    }
    for (int i = 0; i < frames; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(shown[i].x, expected[i].x, 1e-5);
        EXPECT_NEAR(shown[i].y, expected[i].y, 1e-5);
        EXPECT_NEAR(shown[i].z, expected[i].z, 1e-5);
        // Counts only frames after the second second. A shake that ran once would be at rest by
        // then and leave the largest swing at 0.
        if (i > 2 * 45) largest = std::max(largest, std::abs(shown[i].z));
    }
    EXPECT_GT(largest, 0.001f) << "still shaking in the third second";

    // A false flag hides the marker, at the rotation it began at.
    node.flag(false);
    EXPECT_FALSE(item->MainCityScaleAward->active_self());
    const eng::Quat rest = item->MainCityScaleAward->transform().local_rotation();
    // A w of 1 is the identity rotation, so hiding the marker also took back whatever swing it was
    // in.
    EXPECT_NEAR(rest.w, 1, 1e-5);
    node.flag(true);
    EXPECT_TRUE(item->MainCityScaleAward->active_self());
    eng::destroy(*item->gameObject);
    step();
    EXPECT_EQ(node.onChanged.size(), 0u);
}

TEST_F(MainCityItemsTest, APressOnTheMainBuildingOpensTheCityLevelWithItsRecordAndOthersGoThroughTheScene) {
    auto* scene = Enter();
    ASSERT_TRUE(scene);
    // The card draw through its own button.
    auto chouka = scene->GetBuilding("9#1");
    ASSERT_TRUE(chouka);
    ASSERT_TRUE(chouka->btnBuilding);
    chouka->btnBuilding->press();
    // Waits for both the new view and the end of loading, because the next Forward starts from a
    // settled screen.
    ASSERT_TRUE(pump_until([] { return std::dynamic_pointer_cast<DivinationView>(UIRoot::current()) && !UIRoot::loading(); }));
    // The main building forwards to "MainCityScale" (its scene is not shipped here) with its record.
    UIRoot::Forward(MainCityView::Command);
    // Entering the city again builds a new scene controller, so the earlier pointer is not reused.
    // The building table is waited for as well, since GetBuilding needs it.
    ASSERT_TRUE(pump_until([] { return MainCityTMSceneCtrl::inst() && MainCityTMSceneCtrl::inst()->dicBuilding && !UIRoot::loading(); }));
    MainCityTMSceneCtrl::inst()->GetBuilding("1#1")->OnClickBuilding();
    // The logged load failure names the view that was asked for, which shows where the press led.
    EXPECT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "界面加载失败:MainCityScale"); }));
}

// ---------------------------------------------------------------- list items

TEST_F(MainCityItemsTest, TheListItemsFillTheirWidgets) {
    // The tile: 120 wide, a 2:1 picture 60 high at 1.5, a square one 120 high unscaled.
    struct Tile {
        const char* icon;
        const char* texture;
        eng::Vec2 size;
        float scale;
    };
    // The first tile's icon names two pictures and takes the first. That one is twice as wide as
    // high, so 120 wide gives 60 high, drawn at 1.5 as 180 by 90. The square one stays 120 by 120
    // at scale 1.
    for (const Tile& t : {Tile{"MainCity/main.png;MainCity/chouka.png", "main", {120, 60}, 1.5f},
                          Tile{"MainCity/chouka.png", "chouka", {120, 120}, 1}}) {
        SCOPED_TRACE(t.icon);
        auto tile = MainCitySceneSimpleBuidingCtrl::Show(*container, t.icon, "Drill", 4, false);
        ASSERT_TRUE(tile);
        step(2);
        ASSERT_TRUE(tile->imgIcon->texture);
        EXPECT_EQ(tile->imgIcon->texture->name(), t.texture);
        EXPECT_EQ(tile->imgIcon->layout_rect()->size_delta(), t.size);
        EXPECT_EQ(tile->imgIcon->transform().local_scale(), (eng::Vec3{t.scale, t.scale, t.scale}));
        EXPECT_EQ(tile->text->text, "Drill");
        EXPECT_EQ(tile->txtNum->text, "X4");
        EXPECT_TRUE(tile->txtNum->owner().active_self());
        EXPECT_FALSE(tile->goNew->active_self());
    }
    // A count of 1 hides the number, while the 4 above is shown as "X4".
    auto fresh = MainCitySceneSimpleBuidingCtrl::Show(*container, "", "New", 1, true);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->goNew->active_self());
    EXPECT_FALSE(fresh->txtNum->owner().active_self());

    // The resource line takes the second of two sprites, or the only one.
    for (const auto& [icon, sprite] : {std::pair{"gold_big;gold_small", "gold_small"}, std::pair{"wood", "wood"}}) {
        auto line = MainCityResNumItemCtrl::Show(*container, icon, "+600");
        ASSERT_TRUE(line);
        ASSERT_TRUE(line->imgIcon->sprite);
        EXPECT_EQ(line->imgIcon->sprite->name(), sprite);
        EXPECT_EQ(line->text->text, "+600");
    }

    auto pawn = MainCityPawnItemCtrl::Show(*container, "MainCity/chouka.png", "Spear", 7, true);
    ASSERT_TRUE(pawn);
    step(2);
    EXPECT_EQ(pawn->txtlevel->text, "7");
    EXPECT_EQ(pawn->text->text, "Spear");
    EXPECT_TRUE(pawn->goNew->active_self());
    ASSERT_TRUE(pawn->imgIcon->texture);

    // A default-made record is enough to build the item: it gets a zero size and still shows the
    // silver sprite.
    auto mission = MainCityItemCtrl::Show(*container, MainCityData{});
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->rectTransform()->size_delta(), (eng::Vec2{0, 0}));
    ASSERT_TRUE(mission->img->sprite);
    EXPECT_EQ(mission->img->sprite->name(), "silver");
}

// The picture fades to half its alpha during an overlap and back to 1 after it. The times below
// check the course of the fade as well as its ends.
TEST_F(MainCityItemsTest, TheObstacleFadesWhileAColliderOverlapsIt) {
    auto obstacle = eng::SceneObject::create("Obstacle", &container->transform());
    obstacle->add<eng::LayoutRect>().set_size_delta({200, 80});
    auto& picture = obstacle->add<eng::RawImage>();
    auto& box = obstacle->add<eng::BoxCollider2D>();
    box.is_trigger = true;
    // Added last, because the script takes up the collider and the picture's size when it is
    // attached.
    auto script = HotGameObjectExt::AddHotComponent<MainCityObstacleBuilding>(*obstacle);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->myBoxCollider2D.get(), &box);
    EXPECT_EQ(box.size, (eng::Vec2{200, 80})) << "the collider takes the picture's size";

    auto walker = eng::SceneObject::create("Walker", &container->transform());
    walker->add<eng::LayoutRect>();
    walker->add<eng::BoxCollider2D>().size = {10, 10};
    walker->transform().set_local_position({500, 0, 0});
    step();
    EXPECT_EQ(picture.color.a, 1);
    // The obstacle reaches 100 to either side of its centre. At 90 the walker, 10 wide, spans 85
    // to 95 and overlaps; at 110 it spans 105 to 115 and is clear.
    walker->transform().set_local_position({90, 0, 0});
    step();
    // After 0.15 s the alpha must lie between 1 and 0.5, which rules out an instant change; 0.2 s
    // later it must have settled at 0.5.
    advance(0.15, 1.0f / 60);
    EXPECT_GT(picture.color.a, 0.5f);
    EXPECT_LT(picture.color.a, 1);
    advance(0.2, 1.0f / 60);
    EXPECT_FLOAT_EQ(picture.color.a, 0.5f);
    walker->transform().set_local_position({110, 0, 0});
    advance(0.4, 1.0f / 60);
    EXPECT_FLOAT_EQ(picture.color.a, 1) << "leaving fades back";
}

}  // namespace

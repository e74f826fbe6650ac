// The overlay kinds over a unit of a built map: the progress ring and its
// loading mask, the bubble's timing, the rising amount, the fight marker, the
// floating image's anchor, the occupation flag and the emotion bubble.
#include <cmath>
#include <memory>
#include <string>

#include "engine/particle_system.h"
#include "engine/ui/layout_group.h"
#include "tests/flow/flow_runner_fixture.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/overlays/MapItemUIs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/Dialogs.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/FlyEffectController.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/widgets/UIImage.h"

namespace flow_testing {
namespace {

namespace tpl = testing_support::award_templates;
// A power of two, so a frame's length is exact in binary and whole seconds are whole numbers of
// frames: 64 frames add up to 1 second without rounding drift.
constexpr float kDt = 1.0f / 64;

// Positions pass through parent transforms and may pick up rounding, so each axis may be off by
// just under a thousandth.
bool Near(eng::Vec3 a, eng::Vec3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

// Every test starts from one built unit and shows overlays on it through the view, which creates
// them from templates by path, passes them their data and hides them by type. Time moves only
// through Run, so tweens and timers can be stopped at chosen moments. Positions are expected
// relative to the unit's sprite, whose centre is in its parent's space and has to be converted to
// world space first.
class MapOverlaysTest : public FlowRunnerTest {
protected:
    void SetUp() override {
        FlowRunnerTest::SetUp();
        const auto store = device_root / "Resources";
        // The templates have to be in the store before an overlay is first shown, since ShowUI
        // builds it from its path.
        testing_support::WriteMapItemOverlayTemplates(store);
        view = View({MakeFlow({Probe("a")})});
        ASSERT_TRUE(view->current());
        sprite = view->tmSprite();
        ASSERT_NE(sprite, nullptr);
    }
    // Overlays receive the sprite as a typed reference inside their argument list, not as a raw
    // pointer.
    eng::rt::Any Sprite() const { return eng::rt::Any(eng::Ref<ZRTMSpriteImpl>(*sprite)); }
    // Rounds to whole frames: 1.05 s is 67.2 frames and runs as 67, about 1.047 s. Marks placed
    // close to an expected moment need a margin for this.
    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        step(frames, kDt);
    }

    std::shared_ptr<TileUnitItem> view;
    ZRTMSpriteImpl* sprite = nullptr;
};

TEST_F(MapOverlaysTest, TheRingFillsOverItsDurationBehindAMaskThatAHideClosesOnce) {
    struct Case {
        const char* name;
        double hideAt;  // < 0: not hidden
    };
    const Case cases[] = {{"completes", -1}, {"hidden at 1 s", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted relative to what is already open, so the test sees only the mask this ring adds
        // and removes.
        const size_t before = OpenLoadingMasks();
        view->ShowBG<MapItemUI_CircleProgress>(MapItemUI_CircleProgress::kPath, {2.0f, Sprite()});
        auto ring = view->GetUI<MapItemUI_CircleProgress>();
        ASSERT_NE(ring, nullptr);
        ASSERT_TRUE(ring->imgCircle && ring->RTCircle && ring->RTShadow);
        EXPECT_EQ(ring->RTCircle->size_delta(), (eng::Vec2{204, 122}));
        EXPECT_EQ(ring->RTShadow->size_delta(), (eng::Vec2{204, 122}));
        EXPECT_EQ(ring->gameObject->transform().sibling_index(), 0) << "behind the content";
        eng::Vec3 center = sprite->CalcOccupyTileCenter();
        // The ring sits 2 units left of and 10 below the centre of the unit's tiles.
        eng::Vec3 expected = sprite->transform().parent()->transform_point({center.x - 2, center.y - 10, center.z});
        EXPECT_TRUE(Near(ring->gameObject->transform().position(), expected));
        EXPECT_EQ(ring->imgCircle->fill_amount(), 0.0f);
        EXPECT_EQ(OpenLoadingMasks(), before + 1);
        if (c.hideAt < 0) {
            Run(1.0);
            EXPECT_GT(ring->imgCircle->fill_amount(), 0.0f);
            EXPECT_LT(ring->imgCircle->fill_amount(), 1.0f);
            EXPECT_EQ(OpenLoadingMasks(), before + 1);
            // Together with the first second this makes about 2.05 s, just past the ring's 2 s, so
            // both the full circle and the closed mask can be expected.
            Run(1.05);
            EXPECT_EQ(ring->imgCircle->fill_amount(), 1.0f);
            EXPECT_EQ(OpenLoadingMasks(), before) << "closed at completion";
            view->HideUI<MapItemUI_CircleProgress>();
            // Hiding after completion must not close a mask again: the count would fall below its
            // starting value if it took away one that belongs to someone else.
            EXPECT_EQ(OpenLoadingMasks(), before) << "a second close changes nothing";
        } else {
            Run(c.hideAt);
            const float at = ring->imgCircle->fill_amount();
            EXPECT_GT(at, 0.0f);
            view->HideUI<MapItemUI_CircleProgress>();
            EXPECT_EQ(OpenLoadingMasks(), before);
            // 1.5 s more would have carried the fill to its end, so an unchanged amount shows that
            // the fill was stopped and not just slow.
            Run(1.5);
            EXPECT_EQ(ring->imgCircle->fill_amount(), at) << "the fill stopped where it was";
            EXPECT_EQ(OpenLoadingMasks(), before);
        }
    }
}

TEST_F(MapOverlaysTest, TheBubbleFadesInHoldsAndFadesOutAndCountsAsShowingFor20Seconds) {
    auto bubble = view->ShowUI<MapItemUI_BubbleDialog>(MapItemUI_BubbleDialog::kPath, {std::string("站住！")});
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(bubble->CanvasGroup && bubble->ContentText);
    EXPECT_EQ(bubble->ContentText->text, "站住！");
    EXPECT_EQ(bubble->rectTransform()->anchored_position(), (eng::Vec2{84, 130}));
    EXPECT_EQ(bubble->CanvasGroup->alpha, 0.0f);
    EXPECT_TRUE(bubble->IsShowing());
    // (time, alpha, showing) along the timeline.
    struct Mark {
        double at;
        float alpha;
        bool showing;
    };
    // -1: fading, strictly between.
    const Mark marks[] = {{0.25, -1, true}, {0.55, 1, true}, {5.45, 1, true}, {5.75, -1, true},
                          {6.1, 0, true},   {19.9, 0, true}, {20.1, 0, false}};
    double now = 0;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.at);
        // Each stretch is rounded to frames on its own, so small errors add up. The seven
        // stretches total 1286 frames, about 20.09 s, which still falls on the right side of the
        // 20 s limit.
        Run(m.at - now);
        now = m.at;
        if (m.alpha < 0) {
            EXPECT_GT(bubble->CanvasGroup->alpha, 0.0f);
            EXPECT_LT(bubble->CanvasGroup->alpha, 1.0f);
        } else {
            EXPECT_NEAR(bubble->CanvasGroup->alpha, m.alpha, 1e-4);
        }
        EXPECT_EQ(bubble->IsShowing(), m.showing);
    }
}

TEST_F(MapOverlaysTest, AHiddenBubbleStopsItsFadeAndItsCountDown) {
    auto bubble = view->ShowUI<MapItemUI_BubbleDialog>(MapItemUI_BubbleDialog::kPath, {std::string("x")});
    ASSERT_NE(bubble, nullptr);
    Run(0.25);
    const float alpha = bubble->CanvasGroup->alpha;
    view->HideUI<MapItemUI_BubbleDialog>();
    // Longer than the 20 s after which a visible bubble stops counting as showing, so a timer
    // still running would have fired.
    Run(21);
    EXPECT_EQ(bubble->CanvasGroup->alpha, alpha);
    EXPECT_TRUE(bubble->IsShowing()) << "the timer was cancelled";
}

TEST_F(MapOverlaysTest, TheRisingAmountShowsPlusItsValueRisesTo100In2SecondsAndIsGone) {
    auto rise = view->ShowUI<MapItemUI_HuanglinResUpTxt>(MapItemUI_HuanglinResUpTxt::kPath, {int32_t{5}});
    ASSERT_NE(rise, nullptr);
    ASSERT_TRUE(rise->content && rise->txtUp);
    EXPECT_EQ(rise->txtUp->text, " + 5");
    EXPECT_TRUE(rise->content->active_self());
    // Turns false when the object is destroyed, so the end of the rise can be checked without
    // touching the overlay itself.
    eng::Ref<eng::SceneObject> object(rise->gameObject.get());
    Run(1.0);
    const float half = rise->content->transform().local_position().y;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 100.0f);
    // Brings the total to about 2.09 s, just past the 2 s rise.
    Run(1.1);
    EXPECT_FALSE(object) << "destroyed at the end of the rise";
}

TEST_F(MapOverlaysTest, TheFightMarkerIsScaledAndAHideAndShowMakesANewOne) {
    auto first = view->ShowUI<MapItemUI_OnFighting>(MapItemUI_OnFighting::kPath, {});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject->transform().local_scale(), (eng::Vec3{1.5f, 1.5f, 0}));
    eng::Ref<eng::SceneObject> firstObject(first->gameObject.get());
    view->HideUI<MapItemUI_OnFighting>();
    // The hidden marker's object is looked at a frame later, which gives its destruction time to
    // take effect.
    step();
    EXPECT_FALSE(firstObject);
    auto second = view->ShowUI<MapItemUI_OnFighting>(MapItemUI_OnFighting::kPath, {});
    ASSERT_NE(second, nullptr);
    // Hiding drops the overlay instead of keeping it for reuse, so whatever was set on the first,
    // such as its scale, has to be set again on the new one.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->gameObject->transform().local_scale(), (eng::Vec3{1.5f, 1.5f, 0}));
}

TEST_F(MapOverlaysTest, TheFloatingImageStandsOverTheUnitOnlyForTheTopAnchor) {
    struct Case {
        const char* anchor;
        bool top;
    };
    const Case cases[] = {{"TOP", true}, {"BOTTOM", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        // The warning is counted per case, so entries from the previous anchor must not remain.
        log->clear();
        auto img = view->ShowUI<MapItemUI_PlayImg>(MapItemUI_PlayImg::kPath,
                                                   {std::string("map_quest_ing_content1"), Sprite(), std::string(c.anchor)});
        ASSERT_NE(img, nullptr);
        ASSERT_TRUE(img->contentRT && img->imgOne);
        EXPECT_EQ(img->imgOne->url(), "UIBattleAtlas/map_quest_ing_content1");
        const float height = eng::LayoutGroup::preferred_size_of(*img->imgOne->rectTransform()).y;
        const eng::Vec3 center = sprite->CalcOccupyTileCenter();
        // For TOP the image's middle is half its preferred height plus 20 units above the unit's
        // centre, which leaves its lower edge 20 above it. Any other anchor yields the world
        // origin and one warning.
        const eng::Vec3 world = c.top ? sprite->transform().parent()->transform_point(
                                            {center.x, center.y + height / 2 + 20, center.z})
                                      : eng::Vec3{};
        // The expectation is a world point, but the content is placed in its parent's space, so it
        // is converted before comparing. For the unsupported anchor this is the world origin seen
        // from the parent, which need not be zero.
        const eng::Vec3 local = img->contentRT->owner().transform().parent()->inverse_transform_point(world);
        EXPECT_TRUE(Near(img->contentRT->owner().transform().local_position(), local));
        const std::string warning = std::string("ItemUI无法以") + c.anchor + "类型进行挂接！Type:MapItemUI_PlayImg";
        EXPECT_EQ(log->count(eng::LogLevel::Warning, warning), c.top ? 0 : 1);
        view->HideUI<MapItemUI_PlayImg>();
    }
}

TEST_F(MapOverlaysTest, TheFlagAppearsAfterItsEffectOrAtOnce) {
    struct Case {
        bool effect;
        bool shownAtOnce;
    };
    // With the effect the flag stays inactive at first and must be active within 0.6 s; without
    // it, it is active as soon as the overlay is shown.
    const Case cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        auto flag = view->ShowUI<MapItemUI_OccupyFlag>(MapItemUI_OccupyFlag::kPath, {c.effect, Sprite()});
        ASSERT_NE(flag, nullptr);
        ASSERT_TRUE(flag->flagGO);
        const eng::Vec3 center = sprite->CalcOccupyTileCenter();
        // The flag stands 80 units to the left of the unit's centre.
        EXPECT_TRUE(Near(flag->gameObject->transform().position(),
                         sprite->transform().parent()->transform_point({center.x - 80, center.y, center.z})));
        EXPECT_EQ(flag->flagGO->active_self(), c.shownAtOnce);
        Run(0.6);
        EXPECT_TRUE(flag->flagGO->active_self());
        view->HideUI<MapItemUI_OccupyFlag>();
        // Checked before the next frame: the hide itself switches the flag off.
        EXPECT_FALSE(flag->flagGO->active_self());
        step();
    }
}

TEST_F(MapOverlaysTest, TheBurstFliesItsStarsUnlessTheFlyFlagIsFalse) {
    const auto store = device_root / "Resources";
    // The star and the dialog it flies in are not among the templates the fixture writes, so the
    // test adds them before the dialogs are set up.
    tpl::WriteTemplate(store, std::string(MapItemUI_OccupyPoint::kStar) + ".prefab",
                       tpl::Node("OccupyPointStar", {tpl::Rect(20, 20)}));
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Common/FlyEffectDialog.prefab",
                       tpl::Node("FlyEffectDialog", {tpl::Rect(800, 600)}, {tpl::Plain("OccupyPoint_TF")}));
    auto camera = eng::SceneObject::create("MapCamera");
    // The stars go from a place on the map to a place in the interface, so the test provides a
    // camera for each side.
    testing_support::AddMapCamera(*camera);
    auto uiCamera = eng::SceneObject::create("UICamera");
    UIRootCtrl::inst()->defaultCamera = eng::Ref<eng::Camera>(uiCamera->require<eng::Camera>());
    Dialogs::Init();
    struct Case {
        const char* name;
        eng::rt::Args data;
        bool flies;
    };
    // Only an explicit false as the second value suppresses the flight; leaving the value out
    // counts as true.
    const Case cases[] = {
        {"fly flag false", {sprite->mapPosition(), false}, false},
        {"one value", {sprite->mapPosition()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fly = Dialogs::FlyEffectController();
        ASSERT_TRUE(fly);
        // The controller is shared by both cases, so it is hidden first. Otherwise the flight of
        // one case could pass for that of the next.
        fly->Hide();
        step();
        auto point = view->ShowUI<MapItemUI_OccupyPoint>(MapItemUI_OccupyPoint::kPath, c.data);
        ASSERT_NE(point, nullptr);
        ASSERT_TRUE(point->occupyFXCtrl);
        ASSERT_TRUE(point->occupyFXCtrl->EffectGO());
        EXPECT_EQ(point->occupyFXCtrl->EffectGO()->name(), "burst");
        // The burst comes first: the effect object already exists here, but the stars do not start
        // until later, within the 0.6 s that follow.
        EXPECT_FALSE(fly->shown());
        Run(0.6);
        EXPECT_EQ(fly->shown(), c.flies);
        view->HideUI<MapItemUI_OccupyPoint>();
        step();
    }
    Dialogs::Clear();
}

TEST_F(MapOverlaysTest, TheUnlockTipShowsTheFunctionsTitle) {
    // Written here because only this test needs the template; its label carries the name the
    // overlay's text field is bound to.
    tpl::WriteTemplate(device_root / "Resources", MapItemUI_UnlockTips::kPath,
                       tpl::Node("UnlockTips", {tpl::Rect(10, 10)}, {tpl::Label("UnlockTipsText")}));
    auto tip = view->ShowUI<MapItemUI_UnlockTips>(MapItemUI_UnlockTips::kPath, {std::string("竞技场")});
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->UnlockTipsText);
    EXPECT_EQ(tip->UnlockTipsText->text, "竞技场");
}

TEST_F(MapOverlaysTest, TheEmotionBubbleTakesItsEmotionFromItsCreationArgument) {
    // Made directly under the unit's transform instead of through ShowUI, because the emotion is
    // handed over as a creation argument. It travels as an enumeration value together with its
    // type, so the receiver can read it back as an Emotion.
    auto bubble = UIUtils::CreateUIElementWithParams<MapItemUI_Emotion>(
        view->transform.get(), MapItemUI_Emotion::kPath,
        {eng::rt::Any::enumeration(eng::rt::type_of<Emotion>(), static_cast<int64_t>(Emotion::Pleasure))});
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->emotion, Emotion::Pleasure);
    ASSERT_TRUE(bubble->animator && bubble->emotionGO && bubble->imgEmotion);
    // The animation has to be started by the creation alone, as no frame is stepped between it and
    // this check.
    EXPECT_EQ(bubble->animator->played_states(), std::vector<std::string>{"ef_ui_zytc_Ani_002"});
    EXPECT_EQ(bubble->imgEmotion->url(), "MapItemAtlas/npc_emotion_3");
    EXPECT_EQ(bubble->emotionGO->transform().local_scale(), (eng::Vec3{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(eng::LayoutRect::of(*bubble->emotionGO)->anchored_position(), (eng::Vec2{0, 160}));
}

}  // namespace
}  // namespace flow_testing

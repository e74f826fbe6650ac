// The pieces of a tutorial step over the authored templates: the spot with
// its dark mask, click area and skip corner; the finger beside the spot and
// its two loops on game time; the talking dialog; the three ways of
// focusing; the transparent blocker; and that every piece, tween and wait
// goes with the controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/core/BattleFieldController.h"
#include "engine/perspective_camera.h"
#include "engine/ui/camera.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "services/guidance/GuidanceBaseCtrl.h"
#include "services/guidance/GuidanceDialogCtrl.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/guidance/HotTempGuide.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/guidance_templates.h"
#include "tests/support/ui_root.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIUtils.h"

namespace {

namespace gt = testing_support::guidance_templates;
using testing_support::Cells;

// Builds a config row with the given cells changed and parses it as the game would. A failed parse
// is reported here but does not stop the test, so the caller then gets a null step.
std::shared_ptr<GuidanceConfigData> Step(const Cells& changes) {
    auto step = GuidanceConfigData::Parse(testing_support::MakeRow(guidance_rows::Row(changes)));
    EXPECT_TRUE(step);
    return step;
}

// A step controller as a subclass writes one: its show focuses what the test
// chose, its tap reports the step.
struct TestCtrl : GuidanceBaseCtrl {
    // What the test wants shown; it may be empty, and then only the base's part runs.
    std::function<void(TestCtrl&)> show;
    int taps = 0;
    // The base goes first, so the test's callback works on a controller whose own ShowGuidance has
    // already run.
    void ShowGuidance() override {
        GuidanceBaseCtrl::ShowGuidance();
        if (show) show(*this);
    }
    void HandleClickHighlightSpot() override {
        // Counted before the report, because the report can make the manager finish the step and
        // take its pieces down.
        ++taps;
        if (OnGuidanceFinished) OnGuidanceFinished(GuidanceData()->Id());
    }
};

// Runs real step controllers through the manager over templates written to the device store. A
// test hands a callback to Show, the registered factory copies it into a new TestCtrl, and the
// manager calls that controller's ShowGuidance.
class GuidancePresentationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        gt::WriteGuidanceTemplates(store);
        // The factory reads the fixture's callback when a controller is made, not when it is
        // registered, so one registration serves every Show call of a test.
        HotTempGuide::Register(HighLightContentType::SceneUiItem, [this] {
            auto ctrl = std::make_shared<TestCtrl>();
            ctrl->show = show;
            return ctrl;
        });
    }
    void TearDown() override {
        GuidanceSystemManager::Clear();
        // Warnings and errors are printed only for a failed test, where they may explain a piece
        // that did not appear.
        if (HasFailure())
            for (const auto& e : log->entries())
                if (e.level >= eng::LogLevel::Warning) std::fprintf(stderr, "LOG %s\n", e.text.c_str());
        EngineTest::TearDown();
    }

    eng::Transform& Panel() { return ui.panel->transform(); }
    // The step on top of the stack (over a waiting one, so finishing it ends
    // no module), shown by the manager as the tutorial shows it.
    std::shared_ptr<TestCtrl> Show(const std::shared_ptr<GuidanceConfigData>& step,
                                   std::function<void(TestCtrl&)> how) {
        // Must be set before the manager shows the step, as the factory copies it while making the
        // controller.
        show = std::move(how);
        auto& manager = GuidanceSystemManager::Instance();
        // The back of the list is the top of the stack: the given step is shown, and once it is
        // finished step 99 is on top.
        manager.GuidanceStepStack = {Step({{"id", "99"}}), step};
        manager.ShowTopOfStackGuidance();
        // Null if the manager made no controller or one of another type, so callers assert on the
        // result before using it.
        return std::dynamic_pointer_cast<TestCtrl>(manager.CurGuidanceCtrl);
    }
    // For objects that must have a layout rect; the name in the message tells which one lacked it.
    static eng::LayoutRect& RectOf(const eng::SceneObject& go) {
        eng::LayoutRect* r = eng::LayoutRect::of(go);
        EXPECT_NE(r, nullptr) << go.name();
        return *r;
    }
    // Gives null when there is no such child, so tests can check for absence as well as presence.
    static eng::SceneObject* Child(const eng::SceneObject& parent, const char* name) {
        eng::Transform* t = parent.transform().find(name);
        return t ? &t->owner() : nullptr;
    }
    // Names in sibling order, which is the drawing order, so the last name is the piece drawn on
    // top. Objects already destroyed but still listed under the panel are left out.
    std::vector<std::string> PanelNames() {
        std::vector<std::string> names;
        for (int i = 0; i < Panel().child_count(); ++i)
            if (!Panel().child(i).owner().destroyed()) names.push_back(Panel().child(i).owner().name());
        return names;
    }
    bool PanelHas(const std::string& name) {
        for (const auto& n : PanelNames())
            if (n == name) return true;
        return false;
    }

    testing_support::UiRootScene ui;
    // The callback for the next controller; those already made keep their own copy.
    std::function<void(TestCtrl&)> show;
};

// For positions that come out of arithmetic or a camera, where exact equality would fail on
// rounding. Values that are set directly are compared with EXPECT_EQ instead.
void ExpectVec(eng::Vec2 got, eng::Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

TEST_F(GuidancePresentationTest, TheSpotHangsItsPiecesInOneTree) {
    // The first two numbers of arrowPos are the arrow's anchor and the third its turn in degrees;
    // all three are checked below.
    auto ctrl = Show(Step({{"showFinger", "1"}, {"arrowPos", "0.5,0.6,45"}}), [](TestCtrl& c) {
        c.ShowHightlightMask({0.3f, 0.6f}, {300, 200});
        c.ShowGuidanceContent();
    });
    ASSERT_TRUE(ctrl);
    step();
    // The panel: ..., the tap effect, then the spot, drawn last.
    const std::vector<std::string> names = PanelNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.back(), "SpotImg");
    EXPECT_EQ(names[names.size() - 2], "ef_ui_yindtx") << "the tap effect just before the spot";

    eng::SceneObject& spot = *ctrl->CurSpotMask;
    auto* spotImg = spot.get<eng::Image>();
    ASSERT_NE(spotImg, nullptr);
    // The spot's own image is fully transparent: it gives the hole its place and size, and the
    // soft mask's sprite gives its shape.
    EXPECT_EQ(spotImg->color, (eng::Color{1, 1, 1, 0}));
    ASSERT_NE(spot.get<eng::SoftMask>(), nullptr);
    ASSERT_TRUE(spot.get<eng::SoftMask>()->sprite);
    EXPECT_EQ(spot.get<eng::SoftMask>()->sprite->name(), "light5");
    // Both anchors sit on the requested viewport point. With equal anchors the size delta is the
    // whole size, and a zero anchored position keeps the spot on that point.
    EXPECT_EQ(RectOf(spot).anchor_min(), (eng::Vec2{0.3f, 0.6f}));
    EXPECT_EQ(RectOf(spot).anchor_max(), (eng::Vec2{0.3f, 0.6f}));
    EXPECT_EQ(RectOf(spot).size_delta(), (eng::Vec2{300, 200}));
    EXPECT_EQ(RectOf(spot).anchored_position(), (eng::Vec2{0, 0}));

    // The dark mask under the spot, still covering the panel on screen.
    eng::SceneObject* black = Child(spot, "BlackMaskImg");
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(ctrl->BlackMaskImg.get(), black->get<eng::Image>());
    EXPECT_EQ(black->get<eng::Image>()->color, (eng::Color{0, 0, 0, 110 / 255.f}));
    // Drawn only outside the spot's soft mask, which is what leaves the hole in the darkness.
    EXPECT_EQ(black->get<eng::Image>()->soft_mask_interaction, eng::SoftMaskInteraction::VisibleOutside);
    // These anchors stretch over the parent, which is the 300 x 200 spot and not the panel. The
    // rest of the cover has to come from offsets, so the corners are compared in world space
    // below.
    EXPECT_EQ(RectOf(*black).anchor_min(), (eng::Vec2{0, 0}));
    EXPECT_EQ(RectOf(*black).anchor_max(), (eng::Vec2{1, 1}));
    const auto blackCorners = RectOf(*black).world_corners();
    const auto panelCorners = RectOf(*ui.panel).world_corners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(blackCorners[i].x, panelCorners[i].x, 1e-2) << "corner " << i;
        EXPECT_NEAR(blackCorners[i].y, panelCorners[i].y, 1e-2) << "corner " << i;
    }

    eng::SceneObject* skip = Child(*black, "shipBtn");
    ASSERT_NE(skip, nullptr);
    EXPECT_NE(skip->get<Empty4Raycast>(), nullptr);
    EXPECT_NE(skip->get<eng::Button>(), nullptr);
    // Anchors and pivot all at 1,1 pin the button's top-right corner to that of the dark mask, so
    // its 100 x 100 lies inwards from there.
    EXPECT_EQ(RectOf(*skip).anchor_min(), (eng::Vec2{1, 1}));
    EXPECT_EQ(RectOf(*skip).anchor_max(), (eng::Vec2{1, 1}));
    EXPECT_EQ(RectOf(*skip).pivot(), (eng::Vec2{1, 1}));
    EXPECT_EQ(RectOf(*skip).rect().size(), (eng::Vec2{100, 100}));
    const auto skipCorners = RectOf(*skip).world_corners();
    // Corner 2 is the top-right one.
    EXPECT_NEAR(skipCorners[2].x, panelCorners[2].x, 1e-2) << "the screen's top-right corner";
    EXPECT_NEAR(skipCorners[2].y, panelCorners[2].y, 1e-2);

    // Finger and arrow sit on the dark mask, never cut by the hole.
    eng::SceneObject* finger = Child(*black, "FingerImg");
    ASSERT_NE(finger, nullptr);
    // The finger is a descendant of the soft mask as well, so without this setting it could be cut
    // like the dark image is.
    EXPECT_EQ(finger->get<eng::Image>()->soft_mask_interaction, eng::SoftMaskInteraction::None);
    ASSERT_TRUE(finger->get<eng::Image>()->sprite);
    EXPECT_EQ(finger->get<eng::Image>()->sprite->name(), "tutorial_hand");
    EXPECT_EQ(RectOf(*finger).size_delta(), (eng::Vec2{gt::kFingerW, gt::kFingerH})) << "native size";
    ASSERT_TRUE(finger->get<eng::Image>()->sprite);
    ASSERT_TRUE(ctrl->ArrowAnimImg);
    EXPECT_EQ(ctrl->ArrowAnimImg->owner().transform().parent(), &black->transform());
    EXPECT_EQ(ctrl->ArrowAnimImg->soft_mask_interaction, eng::SoftMaskInteraction::None);
    EXPECT_EQ(RectOf(ctrl->ArrowAnimImg->owner()).size_delta(), (eng::Vec2{gt::kArrowW, gt::kArrowH}));
    EXPECT_EQ(RectOf(ctrl->ArrowAnimImg->owner()).anchor_min(), (eng::Vec2{0.5f, 0.6f}));
    EXPECT_NEAR(eng::euler_of(ctrl->ArrowAnimImg->owner().transform().local_rotation()).z, 45, 1e-3);

    // The tap effect: 100 x 100 at four times, placed off the finger.
    ASSERT_TRUE(ctrl->ClickEffectGo);
    EXPECT_EQ(RectOf(*ctrl->ClickEffectGo).rect().size(), (eng::Vec2{100, 100}));
    EXPECT_EQ(ctrl->ClickEffectGo->transform().local_scale(), (eng::Vec3{4, 4, 4}));

    // The click area: the spot shrunk by 50 on every side.
    eng::SceneObject* area = Child(spot, "HighlightSpotBtn");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(ctrl->SpotClickArea.get(), area->get<eng::Button>());
    // The offsets take 50 from each side: 300 - 100 = 200 wide and 200 - 100 = 100 high.
    EXPECT_EQ(RectOf(*area).rect().size(), (eng::Vec2{200, 100}));
    EXPECT_EQ(RectOf(*area).offset_min(), (eng::Vec2{50, 50}));
    EXPECT_EQ(RectOf(*area).offset_max(), (eng::Vec2{-50, -50}));
    EXPECT_EQ(area->transform().sibling_index(), spot.transform().child_count() - 1) << "over the dark mask";

    // A spot 100 wide leaves no width to tap.
    ctrl->ShowHightlightMask({0.5f, 0.5f}, {100, 150});
    // 100 - 2 * 50 = 0 wide and 150 - 2 * 50 = 50 high. The area is read from the controller
    // again, because a second ShowHightlightMask call may have replaced it.
    EXPECT_EQ(RectOf(ctrl->SpotClickArea->owner()).rect().size(), (eng::Vec2{0, 50}));
}

TEST_F(GuidancePresentationTest, TheFingerStandsBesideTheSpotInsideTheScreen) {
    struct Case {
        eng::Vec2 spot;
        bool right;
        eng::Vec2 finger;
        float rotation;
    };
    // The finger stands 0.06 to the chosen side and 0.05 below the spot, but an axis that would
    // leave the 0 to 1 range keeps the spot's own value. At x 0.97 on the right, 0.97 + 0.06 =
    // 1.03 is outside, so x stays 0.97 while y still drops to 0.45. In the last row 0.02 - 0.05 is
    // negative, so only y stays. A turn of -50 degrees is read back as 310.
    const std::vector<Case> cases = {
        {{0.5f, 0.5f}, true, {0.56f, 0.45f}, 50},
        {{0.5f, 0.5f}, false, {0.44f, 0.45f}, 310},  // -50
        {{0.97f, 0.5f}, true, {0.97f, 0.45f}, 50},
        {{0.03f, 0.5f}, false, {0.03f, 0.45f}, 310},
        {{0.5f, 0.02f}, true, {0.56f, 0.02f}, 50},
    };
    for (const Case& c : cases) {
        auto ctrl = Show(Step({{"showFinger", c.right ? "1" : "0"}}), [&](TestCtrl& t) {
            t.ShowHightlightMask(c.spot, {200, 200});
            t.ShowGuidanceContent();
        });
        ASSERT_TRUE(ctrl && ctrl->FingerImg);
        const std::string what = std::to_string(c.spot.x) + "," + std::to_string(c.spot.y);
        ExpectVec(RectOf(ctrl->FingerImg->owner()).anchor_min(), c.finger, what);
        EXPECT_NEAR(eng::euler_of(ctrl->FingerImg->owner().transform().local_rotation()).z, c.rotation, 1e-3) << what;
        // The step is finished and a frame run, so that the pieces of one case are gone before the
        // next is shown.
        GuidanceSystemManager::Instance().GuidanceFinished(GuidanceSystemManager::Instance().TopStepId().value());
        step();
    }
}

// Game time in exact steps: a tween made now first moves in the next frame.
constexpr float kTick = 0.25f;

TEST_F(GuidancePresentationTest, TheFingerTapsInPlaceForeverInWholeUnits) {
    auto ctrl = Show(Step({{"showFinger", "1"}}), [](TestCtrl& t) {
        t.ShowHightlightMask({0.5f, 0.5f}, {200, 200});
        t.ShowGuidanceContent();
    });
    ASSERT_TRUE(ctrl && ctrl->FingerImg && ctrl->ClickEffectGo);
    eng::LayoutRect& finger = RectOf(ctrl->FingerImg->owner());
    eng::SceneObject& effect = *ctrl->ClickEffectGo;
    struct At {
        float t;
        eng::Vec2 pos;
        bool shown;
    };
    float now = 0;
    // A frame of no length starts the tweens, so that now and the tweens count from the same zero.
    step(1, 0);
    // One round takes 2 s: at even seconds the finger is at 10,-10 with the effect hidden, at odd
    // seconds at -10,10 with it shown. The check at 40 s comes after 20 rounds and shows that the
    // loop does not run out.
    for (const At& at : std::vector<At>{{0, {10, -10}, false},
                                        {1, {-10, 10}, true},
                                        {2, {10, -10}, false},
                                        {3, {-10, 10}, true},
                                        {40, {10, -10}, false}}) {
        // A quarter second is exact in binary, so now lands on each time without drift even after
        // 160 ticks. That is why the positions below can be compared exactly.
        while (now < at.t) {
            step(1, kTick);
            now += kTick;
        }
        EXPECT_EQ(finger.anchored_position(), at.pos) << "t=" << at.t;
        EXPECT_EQ(effect.active_self(), at.shown) << "t=" << at.t;
    }
    // Between the ends the finger stays on whole units.
    step(1, 0.1f);
    const eng::Vec2 p = finger.anchored_position();
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
    // The rounding checks would also pass for a finger that stood still, so this one shows that it
    // has left its starting end.
    EXPECT_NE(p, (eng::Vec2{10, -10}));
}

TEST_F(GuidancePresentationTest, TheFingerDragsToItsSecondPositionAndStartsAgain) {
    // Four numbers ask for a drag instead of a tap: 0.4,0.4 is the finger's anchor, and 100,440
    // the anchored position it is dragged to.
    auto ctrl = Show(Step({{"showFinger", "0.4,0.4,100,440"}}), [](TestCtrl& t) {
        t.ShowHightlightMask({0.5f, 0.5f}, {200, 200});
        t.ShowGuidanceContent();
    });
    ASSERT_TRUE(ctrl && ctrl->FingerImg && ctrl->ClickEffectGo);
    eng::SceneObject& fingerGo = ctrl->FingerImg->owner();
    eng::LayoutRect& finger = RectOf(fingerGo);
    eng::SceneObject& effect = *ctrl->ClickEffectGo;
    ExpectVec(finger.anchor_min(), {0.4f, 0.4f}, "the given position");
    EXPECT_EQ(finger.pivot(), (eng::Vec2{0.3f, 1}));
    ExpectVec(finger.anchored_position(), {-68.6f, 24}, "start");
    // Read through the object on every call, since the tween changes it between checks.
    auto scale = [&] { return fingerGo.transform().local_scale().x; };
    // Steps of 0.05 s; each check lands on its time exactly.
    const float kStep = 0.05f;
    float now = 0;
    auto until = [&](float t) {
        // The slack of 0.001 absorbs the rounding error of adding 0.05 many times. Without it, a
        // sum just short of 0.6 after 12 steps would cause a thirteenth, and the check would come
        // 0.05 s late.
        while (now + 1e-3f < t) {
            step(1, kStep);
            now += kStep;
        }
    };
    // A frame of no length brings the loop to its first state without using up any of its time.
    step(1, 0);
    EXPECT_FLOAT_EQ(scale(), 1.5f) << "starts large";
    EXPECT_FALSE(effect.active_self());
    until(0.6f);
    EXPECT_NEAR(scale(), 1, 1e-4) << "down to 1 by 0.6 s";
    EXPECT_FALSE(effect.active_self());
    // The switch at 0.7 s is checked from both sides, at 0.65 and 0.75, because a check exactly on
    // it would depend on rounding. The one at 1.7 s is handled the same way.
    until(0.65f);
    EXPECT_FALSE(effect.active_self());
    until(0.75f);
    EXPECT_TRUE(effect.active_self()) << "tap shown at 0.7 s";
    until(1.65f);
    EXPECT_TRUE(effect.active_self());
    until(1.75f);
    EXPECT_FALSE(effect.active_self()) << "and hidden at 1.7 s";
    // The effect is already hidden while the finger is still on its way, so the tap ends before
    // the drag does.
    EXPECT_NE(finger.anchored_position(), (eng::Vec2{100, 440}));
    until(2.7f);
    ExpectVec(finger.anchored_position(), {100, 440}, "at the second position by 2.7 s");
    until(3.25f);
    // One step before it vanishes the finger is still larger than its normal size, so the drop to
    // nothing falls within a single step of 0.05 s.
    EXPECT_GT(scale(), 1.1f);
    until(3.3f);
    EXPECT_NEAR(scale(), 0, 1e-4) << "gone at 3.3 s";
    until(3.75f);
    // It stays at nothing for the half second from 3.3 s to 3.8 s, the pause before the next
    // round.
    EXPECT_NEAR(scale(), 0, 1e-4);
    until(3.8f);
    // One round therefore takes 3.8 s, and both scale and position have to go back to their first
    // values.
    EXPECT_FLOAT_EQ(scale(), 1.5f) << "started again at 3.8 s";
    ExpectVec(finger.anchored_position(), {-68.6f, 24}, "from its first state");
}

TEST_F(GuidancePresentationTest, TheTalkingDialogStandsJustAboveTheSpot) {
    // The first two numbers of dialogPos are the dialog's anchor; the third picks the side, 1 for
    // the left content and 0 for the right.
    const Cells dialog = {{"dialogContentStr", "点这里"}, {"dialogTitleStr", "小乔"},
                          {"talkerHeadImg", gt::kPortrait}, {"dialogPos", "0.25,0.7,1"}};
    for (bool left : {true, false}) {
        Cells cells = dialog;
        // Changes dialogPos by its place in the list, so the order of the cells above matters.
        if (!left) cells[3].second = "0.75,0.3,0";
        auto ctrl = Show(Step(cells), [](TestCtrl& t) {
            t.ShowHightlightMask({0.5f, 0.5f}, {200, 200});
            t.ShowGuidanceContent();
        });
        ASSERT_TRUE(ctrl && ctrl->CurGuidanceDialogCtrl);
        step();  // textures load in batches
        GuidanceDialogCtrl& d = *ctrl->CurGuidanceDialogCtrl;
        // Just one of the two contents is active; texts and portrait are then read from that side.
        EXPECT_EQ(d.ContentLeft->active_self(), left);
        EXPECT_EQ(d.ContentRight->active_self(), !left);
        eng::RawImage* portrait = (left ? d.SpeakerImgLeft : d.SpeakerImgRight).get();
        ASSERT_TRUE(portrait->texture) << left;
        EXPECT_EQ(portrait->texture->name(), gt::kPortrait) << "found under TalkerHead/";
        EXPECT_EQ((left ? d.DialogTitleTextLeft : d.DialogTitleTextRight)->text, "小乔");
        EXPECT_EQ((left ? d.DialogContentTextLeft : d.DialogContentTextRight)->text, "点这里");
        const eng::Vec2 pos = left ? eng::Vec2{0.25f, 0.7f} : eng::Vec2{0.75f, 0.3f};
        EXPECT_EQ(RectOf(*d.gameObject).anchor_min(), pos);
        EXPECT_EQ(RectOf(*d.gameObject).anchor_max(), pos);
        EXPECT_EQ(RectOf(*d.gameObject).size_delta(), (eng::Vec2{0, 0})) << "hangs from its anchor";
        // Directly after the spot among the panel's children, so the dialog is drawn over the spot
        // and its dark mask.
        EXPECT_EQ(d.gameObject->transform().sibling_index(), ctrl->CurSpotMask->transform().sibling_index() + 1);

        // Shown again: the first goes at once.
        eng::Ref<eng::SceneObject> first = d.gameObject;
        // No frame is run between this call and the next check, so the old dialog has to be
        // destroyed inside the call. The reference to it turns empty once its object is gone.
        ctrl->ShowGuidanceContent();
        EXPECT_FALSE(first) << "destroyed at once";
        ASSERT_TRUE(ctrl->CurGuidanceDialogCtrl);
        EXPECT_NE(ctrl->CurGuidanceDialogCtrl->gameObject, first);
        GuidanceSystemManager::Instance().GuidanceFinished(GuidanceSystemManager::Instance().TopStepId().value());
        step();
        EXPECT_FALSE(PanelHas("GuidanceDialog")) << "the dialog goes with the step";
    }

    // A dialogue step without a spot: the dialog goes last.
    auto ctrl = Show(Step(dialog), [](TestCtrl& t) { t.ShowGuidanceContent(); });
    ASSERT_TRUE(ctrl && ctrl->CurGuidanceDialogCtrl);
    eng::SceneObject* blocker = GuidanceSystemManager::Instance().MaskContent();
    // The blocker has to exist for the next check to mean anything: the dialog must come after it
    // on the panel, or it would lie beneath it.
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(PanelNames().back(), "GuidanceDialog");
}

TEST_F(GuidancePresentationTest, FocusingPutsTheSpotAtTheTargetsViewportPoint) {
    // A map object through the tile map's camera.
    auto mapCamGo = eng::SceneObject::create("TileMapCamera");
    mapCamGo->transform().set_local_position({300, 200, -10});
    auto& mapCam = mapCamGo->add<eng::Camera>();
    mapCam.orthographic_size = 540;
    // The focusing code gets the map camera through this getter, which refers to the camera made
    // above.
    UIUtils::mapCamera().Set([&mapCam] { return &mapCam; });
    auto mapItem = eng::SceneObject::create("MapItem");
    mapItem->transform().set_local_position({500, 0, 0});
    // The size is passed in here, while FocusOnUiItem further down takes it from the step's row.
    auto ctrl = Show(Step({}), [&](TestCtrl& t) { t.FocusOnInAdvMap(mapItem->transform(), {150, 120}); });
    ASSERT_TRUE(ctrl && ctrl->CurSpotMask);
    eng::Vec3 v = mapCam.world_to_viewport_point({500, 0, 0});
    ExpectVec(RectOf(*ctrl->CurSpotMask).anchor_min(), {v.x, v.y}, "map");
    EXPECT_EQ(RectOf(*ctrl->CurSpotMask).size_delta(), (eng::Vec2{150, 120}));
    // Takes this test's camera away again, so the parts that follow cannot be placed by it.
    UIUtils::mapCamera().Set([] { return static_cast<eng::Camera*>(nullptr); });
    // Ends the step, so that its spot is gone before the next way of focusing is tried.
    GuidanceSystemManager::Instance().GuidanceFinished(GuidanceSystemManager::Instance().TopStepId().value());

    // A battle object through the battle's perspective lens.
    auto field = eng::SceneObject::create("BattleField");
    auto lensGo = eng::SceneObject::create("Camera3D", &field->transform());
    lensGo->add<eng::Camera>();
    auto& lens = lensGo->add<eng::PerspectiveCamera>();
    lensGo->transform().set_local_position({0, 5, -20});
    // The call below gets only the unit and a size, so the controller has to find the lens by
    // itself.
    HotGameObjectExt::AddHotComponent<BattleLogic::BattleFieldController>(*field);
    auto unit = eng::SceneObject::create("Unit");
    unit->transform().set_local_position({4, 1, 0});
    ctrl = Show(Step({}), [&](TestCtrl& t) { t.FocusGameObjectInBattleField(unit->transform(), {180, 180}); });
    ASSERT_TRUE(ctrl && ctrl->CurSpotMask);
    // The expected point comes from the perspective camera and not from the plain camera on the
    // same object, so a spot placed by the wrong one would not match.
    v = lens.world_to_viewport_point({4, 1, 0});
    EXPECT_NE(v.x, 0.5f) << "off the centre, so the lens is what placed it";
    ExpectVec(RectOf(*ctrl->CurSpotMask).anchor_min(), {v.x, v.y}, "battle");
    GuidanceSystemManager::Instance().GuidanceFinished(GuidanceSystemManager::Instance().TopStepId().value());

    // A widget as its canvas shows it (an overlay here: one pixel a unit
    // from the screen's centre), at the step's size.
    auto widget = eng::SceneObject::create("Btn", &Panel());
    widget->add<eng::LayoutRect>().set_anchored_position({192, -108});
    ctrl = Show(Step({{"highlightSpotSize", "220,110"}}), [&](TestCtrl& t) { t.FocusOnUiItem(widget->transform()); });
    ASSERT_TRUE(ctrl && ctrl->CurSpotMask);
    // On a 1920 x 1080 screen, 0.5 + 192 / 1920 = 0.6 and 0.5 - 108 / 1080 = 0.4.
    ExpectVec(RectOf(*ctrl->CurSpotMask).anchor_min(), {0.6f, 0.4f}, "widget");
    EXPECT_EQ(RectOf(*ctrl->CurSpotMask).size_delta(), (eng::Vec2{220, 110}));
}

TEST_F(GuidancePresentationTest, ATapOnTheClickAreaReleasesEveryPieceAndToken) {
    auto widget = eng::SceneObject::create("Btn", &Panel());
    widget->add<eng::LayoutRect>();
    // The row asks for finger, portrait and dialog together, so that the teardown below has every
    // kind of piece to remove.
    auto ctrl = Show(Step({{"showFinger", "1"}, {"highlightSpotSize", "200,200"}, {"dialogContentStr", "去"},
                           {"talkerHeadImg", gt::kPortrait}, {"dialogPos", "0.5,0.3,1"}}),
                     [&](TestCtrl& t) { t.FocusOnUiItem(widget->transform()); });
    // The test calls only FocusOnUiItem and never ShowGuidanceContent, so finger and dialog being
    // there shows that focusing brings the step's content with it.
    ASSERT_TRUE(ctrl && ctrl->SpotClickArea && ctrl->FingerImg && ctrl->CurGuidanceDialogCtrl);
    step();
    auto& manager = GuidanceSystemManager::Instance();
    EXPECT_EQ(manager.MaskTokens().size(), 1u) << "the controller's token";
    EXPECT_TRUE(PanelHas("SpotImg"));

    // The press runs the whole chain before it returns: the button calls HandleClickHighlightSpot,
    // that reports the id, and the manager finishes the step. Tap count and top step can therefore
    // be read without a frame between.
    ctrl->SpotClickArea->press();
    EXPECT_EQ(ctrl->taps, 1);
    EXPECT_EQ(manager.TopStepId(), 99) << "the step was reported";
    // A frame is given for the pieces to leave the panel before their names are looked up.
    step();
    EXPECT_FALSE(PanelHas("SpotImg"));
    EXPECT_FALSE(PanelHas("ef_ui_yindtx"));
    EXPECT_FALSE(PanelHas("GuidanceDialog"));
    EXPECT_FALSE(PanelHas(GuidanceSystemManager::kMaskContentName));
    EXPECT_FALSE(PanelHas(GuidanceBaseCtrl::kObjectName));
    // The token must go with the controller, or the blocker would keep swallowing taps after the
    // step is over.
    EXPECT_TRUE(manager.MaskTokens().empty());
    EXPECT_EQ(manager.CurGuidanceCtrl, nullptr);
}

TEST_F(GuidancePresentationTest, TheTransparentMaskSwallowsTapsWithNothingVisible) {
    // With no spot: a plain spot over the panel holds the blocker.
    auto ctrl = Show(Step({}), [](TestCtrl& t) { t.ShowTransparentMask(); });
    ASSERT_TRUE(ctrl && ctrl->CurSpotMask);
    eng::SceneObject& plain = *ctrl->CurSpotMask;
    // Kept for the last check of this test: it turns empty when the plain spot is destroyed,
    // whereas the bare reference above must not be used after that.
    eng::Ref<eng::SceneObject> plainRef(&plain);
    EXPECT_EQ(PanelNames().back(), "SpotImg");
    EXPECT_EQ(plain.get<eng::Image>()->color, (eng::Color{1, 1, 1, 0}));
    // Without a soft mask nothing is cut out, so the whole panel is blocked and no place is left
    // to tap through.
    EXPECT_EQ(plain.get<eng::SoftMask>(), nullptr) << "no hole";
    EXPECT_EQ(RectOf(plain).rect().size(), RectOf(*ui.panel).rect().size());
    eng::SceneObject* blocker = Child(plain, "TransparentMask");
    ASSERT_NE(blocker, nullptr);
    EXPECT_NE(blocker->get<Empty4Raycast>(), nullptr);
    EXPECT_NE(blocker->get<eng::Button>(), nullptr);
    EXPECT_EQ(RectOf(*blocker).rect().size(), RectOf(*ui.panel).rect().size());

    // Over a spot: its pieces go, the blocker covers the screen under it.
    ctrl->ShowHightlightMask({0.5f, 0.5f}, {200, 200});
    ctrl->ShowGuidanceContent();
    // Taken after the second call, because that call replaces the plain spot with a new object.
    eng::SceneObject& spot = *ctrl->CurSpotMask;
    // This time the existing spot is kept as the blocker's parent and only its children are
    // swapped, so the reference above stays valid.
    ctrl->ShowTransparentMask();
    step();
    EXPECT_EQ(Child(spot, "BlackMaskImg"), nullptr);
    EXPECT_EQ(Child(spot, "HighlightSpotBtn"), nullptr);
    // The controller's own handle must be empty too, not just the child gone from the tree.
    EXPECT_FALSE(ctrl->SpotClickArea);
    blocker = Child(spot, "TransparentMask");
    ASSERT_NE(blocker, nullptr);
    // The blocker now hangs under a spot of 200 x 200, so its cover of the screen is measured in
    // world space against the panel's corners.
    const auto corners = RectOf(*blocker).world_corners();
    const auto panelCorners = RectOf(*ui.panel).world_corners();
    EXPECT_NEAR(corners[0].x, panelCorners[0].x, 1e-2);
    EXPECT_NEAR(corners[2].y, panelCorners[2].y, 1e-2);
    EXPECT_FALSE(plainRef) << "the plain spot went with the new one";
}

TEST_F(GuidancePresentationTest, NothingOutlivesTheControllersObject) {
    // Counts callbacks that ran, so it has to stay at 0 until the waits are tested on their own at
    // the end.
    int late = 0;
    auto ctrl = Show(Step({{"showFinger", "0.4,0.4,100,440"}}), [&](TestCtrl& t) {
        t.ShowHightlightMask({0.5f, 0.5f}, {200, 200});
        t.ShowGuidanceContent();
        t.Delay(0.5f, [&late] { ++late; });
        t.WaitForSeveralFrame(3, [&late] { ++late; });
    });
    ASSERT_TRUE(ctrl);
    // One frame of 0.1 s is short of both the 0.5 s delay and the 3 frames, so both waits are
    // still open when the object is destroyed.
    step(1, 0.1f);
    // Torn down mid-loop, before either wait ends.
    eng::destroy_now(*ctrl->gameObject);
    EXPECT_TRUE(GuidanceSystemManager::Instance().MaskTokens().empty()) << "its token went with it";
    // 40 frames of 0.1 s make 4 s, longer than either wait and than one 3.8 s round of the
    // finger's drag, so anything left running would have shown itself.
    step(40, 0.1f);
    EXPECT_EQ(late, 0);
    EXPECT_FALSE(PanelHas("SpotImg"));
    EXPECT_FALSE(PanelHas("ef_ui_yindtx"));

    // A second teardown, with every piece already gone, does nothing.
    ctrl->DestoryMask();
    // A controller that was never shown and has no pieces must also stand the call.
    GuidanceBaseCtrl bare;
    bare.DestoryMask();
    EXPECT_FALSE(log->has(eng::LogLevel::Error, ""));

    // The waits themselves: the delay on game time, the frames at frame ends.
    ctrl = Show(Step({}), [&](TestCtrl& t) {
        // Each wait adds its own power of ten, so the sum tells which of them ran and that none
        // ran twice.
        t.Delay(0.5f, [&late] { late += 10; });
        t.WaitForSeveralFrame(2, [&late] { late += 100; });
        t.WaitForSeveralFrame(0, [&late] { late += 1000; });
    });
    // Checked before any frame is run: with 0 frames to wait the callback is called inside
    // WaitForSeveralFrame itself.
    EXPECT_EQ(late, 1000) << "no frames to wait";
    step(1, 0.1f);
    step(1, 0.1f);
    // Two frames have ended, which completes the frame wait, while only 0.2 s of the 0.5 s delay
    // have passed.
    EXPECT_EQ(late, 1100);
    step(3, 0.1f);
    // Three more frames bring the game time to 0.5 s, and the delay adds the last 10.
    EXPECT_EQ(late, 1110);
}

}  // namespace

// The model viewers: drag-to-turn and tap voices of the hero viewer, the
// pawn row's random actions, and the two-material fade's timeline.
#include <gtest/gtest.h>

#include <string>

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/UnitAnimators.h"
#include "cards/screens/ModelViewers.h"
#include "engine/audio.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/ui/pointer_driver.h"
#include "framework/HotGameObjectExt.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "tests/support/recording_animator.h"
#include "ui/events/IgnoreRaycast.h"
#include "ui/core/UIUtils.h"

namespace {

using BattleLogic::AnimAction;
using card_testing::CardScreensTest;
namespace tpl = testing_support::award_templates;

constexpr const char* kViewerPath = "BuildOut/Test/RotateHeroModel.prefab";

// Each test builds a viewer from the template SetUp writes, hands it a hand-made army through Init
// and then drives it by pointer or by direct calls. The fade tests need neither and work on a bare
// scene object.
class ModelViewersTest : public CardScreensTest {
protected:
    // Keeps the materials of the fade test alive: the renderer is given only an eng::Ref to each,
    // and the shared_ptr that made it ends with its loop pass.
    std::vector<std::shared_ptr<eng::Material>> materials;

    // The base runs first because everything here is written below device_root. The component sits
    // on the child RotateHeroModel, while RoleModelBottom is that child's sibling under the root
    // Viewer.
    void SetUp() override {
        CardScreensTest::SetUp();
        const auto store = device_root / "Resources";
        tpl::WriteTemplate(store, kViewerPath,
                           tpl::Node("Viewer", {tpl::Rect(100, 100)},
                                     {testing_support::card_screen_templates::RotateHeroModel(),
                                      tpl::Node("RoleModelBottom", {tpl::Rect()}, {}, "cd_bottom")}));
        // A voice takes two files: the clip itself and an asset in kSfxFolder whose "clip" field
        // names it. The asset's file name, "hi" or "ho", is what an army lists in PersonalitySfx.
        for (const char* voice : {"hi", "ho"}) {
            const std::string clip = std::string("BuildOut/Clips/") + voice + ".wav";
            tpl::WriteFile(store / clip, R"({"length": 5})");
            tpl::WriteFile(store / (std::string(HeroDragRotateModel::kSfxFolder) + voice + ".asset"),
                           R"({"type":"TAudioClip","clip":")" + clip + R"(","groupTag":"Effect","volume":1})");
        }
    }
    // Returns null when the template or its child is missing. EXPECT does not leave the function,
    // so callers must ASSERT the result before using it.
    std::shared_ptr<HeroDragRotateModel> Viewer() {
        auto go = UIUtils::CreateGameObject(&panel->transform(), kViewerPath);
        EXPECT_TRUE(go);
        auto* t = go ? go->transform().find("RotateHeroModel") : nullptr;
        return t ? HotGameObjectExt::GetHotComponent<HeroDragRotateModel>(t->owner()) : nullptr;
    }
    // A hero's army object with its skeleton animator and, when `mounted`,
    // a mount whose animator sits below "New Game Object".
    std::shared_ptr<BattleLogic::ArmyServiceLocator> Army(const std::string& voices, bool mounted) {
        // The locator, its model and the hero's animator all go on this one object. A mounted army
        // gets a second animator two levels down, so a search of the children must tell the
        // horse's from the hero's.
        eng::Ref<eng::SceneObject> go = eng::SceneObject::create("army");
        auto locator = HotGameObjectExt::AddHotComponent<BattleLogic::HeroServiceLocator>(*go);
        auto model = std::make_shared<BattleLogic::ArmyBaseModel>();
        model->PersonalitySfx = voices;
        model->hasInitMount = mounted;
        locator->SetModel(model);
        HotGameObjectExt::AddHotComponent<BattleLogic::SkelAnimator>(*go);
        if (mounted) {
            eng::Ref<eng::SceneObject> root = eng::SceneObject::create("New Game Object", &go->transform());
            eng::Ref<eng::SceneObject> horse = eng::SceneObject::create("horse", &root->transform());
            HotGameObjectExt::AddHotComponent<BattleLogic::SkelAnimator>(*horse);
        }
        return locator;
    }
    // Angles come back in the range from 0 to 360, so a turn of -30 degrees reads as 330. The
    // expectations below are written in that form.
    static float Yaw(const eng::SceneObject& go) { return eng::euler_of(go.transform().local_rotation()).y; }
    static float Roll(const eng::SceneObject& go) { return eng::euler_of(go.transform().local_rotation()).z; }
    // Clip names in the order they were started, including those already stopped, so the list only
    // grows during a test.
    static std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& p : eng::audio::played()) out.push_back(p.clip);
        return out;
    }
};

TEST_F(ModelViewersTest, ADragTurnsTheHeroAboutItsUpAxisAndTheBaseAboutZWhileTheViewerIgnoresThePointer) {
    auto viewer = Viewer();
    ASSERT_TRUE(viewer);
    auto army = Army("", false);
    viewer->Init(army, AnimAction::Birth);
    ASSERT_TRUE(viewer->RoleModelBottom);

    // A drag to the right through the event system turns both the same way.
    eng::ui::PointerDriver driver([this] { step(1, 0.02f); });
    const eng::Vec2 from = eng::ui::screen_point_of(*viewer->gameObject);
    driver.press(from);
    // Five moves of 20 px make a drag of 100 px. The result is checked only to lie between 300 and
    // 359, a turn in the negative direction; the exact ratio is left to the direct call of
    // RotateModel further down.
    for (int i = 1; i <= 5; ++i) driver.move_to({from.x + 20.0f * static_cast<float>(i), from.y});
    EXPECT_TRUE(viewer->gameObject->get<IgnoreRaycast>()) << "transparent to the pointer while dragging";
    driver.release();
    EXPECT_FALSE(viewer->gameObject->get<IgnoreRaycast>());
    const float turned = Yaw(*army->gameObject);
    EXPECT_GT(turned, 300);
    EXPECT_LT(turned, 359);
    EXPECT_NEAR(Roll(*viewer->RoleModelBottom), turned, 0.01f);

    // 100 px: -30 degrees about the own up axis, and the base about z.
    army->gameObject->transform().set_local_rotation(eng::quat_from_euler({90, 0, 0}));
    // The base starts again from zero, so the roll after the next call is that call's own: 0 - 30
    // reads as 330.
    viewer->RoleModelBottom->transform().set_local_rotation({});
    // The ratio is -0.3 degrees per pixel. The army was tilted by 90 degrees about x first because
    // its own up axis then differs from the parent's, and a turn about the wrong one would move
    // `up`.
    viewer->RotateModel(100);
    const eng::Vec3 up = army->gameObject->transform().local_rotation().rotate({0, 1, 0});
    const eng::Vec3 tilted = eng::quat_from_euler({90, 0, 0}).rotate({0, 1, 0});
    EXPECT_NEAR(up.x, tilted.x, 1e-4f);
    EXPECT_NEAR(up.y, tilted.y, 1e-4f);
    EXPECT_NEAR(up.z, tilted.z, 1e-4f) << "the own up axis stays";
    // The order of the product matters: the turn stands on the right of the tilt and so acts in
    // the model's own space. Swapped, it would turn about the parent's y axis.
    EXPECT_EQ(army->gameObject->transform().local_rotation(),
              eng::quat_from_euler({90, 0, 0}) * eng::quat_from_euler({0, -30, 0}));
    EXPECT_NEAR(Roll(*viewer->RoleModelBottom), 330, 0.01f);

    // Without a model a drag turns the base only.
    viewer->Clear();
    const eng::Quat kept = army->gameObject->transform().local_rotation();
    // The base stood at 330, and -100 px adds 30 degrees, which brings it round to 0. The army
    // object outlives Clear because the test holds its locator, so its rotation can still be
    // compared.
    viewer->RotateModel(-100);
    EXPECT_EQ(army->gameObject->transform().local_rotation(), kept);
    EXPECT_NEAR(Roll(*viewer->RoleModelBottom), 0, 0.01f);
}

TEST_F(ModelViewersTest, ATapPlaysARandomVoiceAndTheNextTapStopsTheFirst) {
    auto viewer = Viewer();
    ASSERT_TRUE(viewer);
    // Scripted numbers replace chance: the 1 picks "ho", the second entry of "hi;ho", on Init, and
    // the 0 picks "hi" on the tap.
    eng::Random::script_ints({1, 0, 1});
    viewer->Init(Army("hi;ho", false), AnimAction::Birth);
    step(2);
    EXPECT_EQ(Played(), std::vector<std::string>{"ho"}) << "Init plays one";
    // Taken before the tap, since voice() may name another source afterwards and the first could
    // then no longer be asked whether it stopped.
    eng::Ref<TAudioSource> first(*viewer->voice());
    ASSERT_TRUE(first && first->isPlaying());

    eng::ui::PointerDriver driver([this] { step(1, 0.02f); });
    driver.click(eng::ui::screen_point_of(*viewer->gameObject));
    step(2);
    // Stopped: free, or taken again for the second voice.
    EXPECT_TRUE(!first->isPlaying() || viewer->voice() == first.get()) << "the second voice stops the first";
    EXPECT_EQ(Played(), (std::vector<std::string>{"ho", "hi"}));

    // Cleared, or with no voices, a tap plays nothing.
    viewer->Clear();
    // Called directly, without the pointer, in both silent states: no army after Clear, then an
    // army whose voice list is empty. The count must stay at the two clips played before.
    viewer->PlayeHeroSfxRandom();
    viewer->Init(Army("", false), AnimAction::Idle);
    viewer->PlayeHeroSfxRandom();
    step(2);
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(ModelViewersTest, BirthPlaysTheMountsBirthOnlyWhenTheArmyRides) {
    auto viewer = Viewer();
    ASSERT_TRUE(viewer);
    viewer->Init(Army("", false), AnimAction::Birth);
    ASSERT_TRUE(viewer->heroAnimator());
    EXPECT_TRUE(viewer->heroAnimator()->IsStatePlaying(AnimAction::Birth));
    EXPECT_FALSE(viewer->horseAnimator());

    // The same viewer is filled again, so this also covers going from an army without a mount to
    // one with a mount.
    viewer->Init(Army("", true), AnimAction::Birth);
    ASSERT_TRUE(viewer->horseAnimator());
    EXPECT_TRUE(viewer->heroAnimator()->IsStatePlaying(AnimAction::Birth));
    EXPECT_TRUE(viewer->horseAnimator()->IsStatePlaying(AnimAction::Birth));
    // Without this check, a lookup that returned the hero's own animator as the horse's would pass
    // the lines above.
    EXPECT_NE(viewer->horseAnimator(), viewer->heroAnimator());
}

TEST_F(ModelViewersTest, FadeAlphaFollowsTheTimeline) {
    struct Case {
        float tick, alpha;
    };
    // The arguments are fade-in start 1 lasting 0.5 and fade-out start 3 lasting 1. At 1.25 the
    // alpha is 0.25 / 0.5 = 0.5, from 1.5 to 3 it holds at 1, at 3.5 it is 1 - 0.5 / 1 = 0.5, and
    // from 4 on it stays 0.
    for (const Case c : {Case{0.9f, 0}, Case{1.25f, 0.5f}, Case{2, 1}, Case{3.5f, 0.5f}, Case{4, 0}, Case{9, 0}})
        EXPECT_NEAR(WuhunFadeCtrl::AlphaAt(c.tick, 1, 0.5f, 3, 1), c.alpha, 1e-5f) << c.tick;
}

TEST_F(ModelViewersTest, FadeWritesBothMaterialsOnScaledTimeAndRestartsWhenEnabledAgain) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("Wuhun", &panel->transform());
    auto* renderer = &go->add<eng::Renderer>();
    // Two materials: the colour of the first, the tint of the second.
    for (int i = 0; i < 2; ++i) {
        auto m = std::make_shared<eng::Material>("m" + std::to_string(i));
        // An own alpha of 0.8 instead of 1 shows that the fade scales the material's alpha and
        // does not overwrite it: half faded must give 0.5 * 0.8 = 0.4.
        m->set_color(i == 0 ? "_Color" : "_Tint", eng::Color{1, 1, 1, 0.8f});
        renderer->shared_materials.push_back(eng::Ref<eng::Material>(*m));
        materials.push_back(m);
    }
    auto fade = HotGameObjectExt::AddHotComponent<WuhunFadeCtrl>(*go);
    ASSERT_TRUE(fade);
    fade->startFadein = 1;
    fade->fadeinDuration = 0.5f;
    fade->startFadeout = 3;
    fade->fadeoutDuration = 1;
    // The times are set after the component was added, so the object is switched off and on to
    // begin the timeline with them in place.
    go->set_active(false);
    go->set_active(true);
    step(1, 0.05f);  // Start takes the colours
    // Steps until the tick reaches `until`. The slack of 1e-4 absorbs float error in the summed
    // steps: a tick just short of 1.25 would otherwise get one more step, to 1.3, where the alpha
    // is 0.6 and not 0.5.
    const auto run = [&](float until) {
        while (fade->tick() < until - 1e-4f) step(1, 0.05f);
    };
    run(1.25f);
    EXPECT_NEAR(fade->alpha(), 0.5f, 0.01f);
    EXPECT_NEAR(renderer->materials()[0]->get_color("_Color").a, 0.4f, 0.01f);
    EXPECT_NEAR(renderer->materials()[1]->get_color("_Tint").a, 0.4f, 0.01f);
    run(2);
    EXPECT_NEAR(fade->alpha(), 1, 1e-4f);
    go->set_active(false);
    go->set_active(true);
    EXPECT_EQ(fade->tick(), 0) << "enabling restarts the timeline";
    // Two steps bring the tick to 0.1, well before the fade-in at 1, so an alpha left over from
    // the first run would show here.
    step(2, 0.05f);
    EXPECT_NEAR(fade->alpha(), 0, 1e-4f);
}

}  // namespace

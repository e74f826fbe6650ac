// The model picture capture: the picture's key and texture, the 3D model's
// placement, action and shadow, the 2D illustration's camera and its
// parenting a frame later, and what destroying the capture gives back.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/ArmyAnimator.h"
#include "data/GameSettingHelper.h"
#include "engine/perspective_camera.h"
#include "engine/renderer.h"
#include "tests/cards/collection/deck_fixture.h"

namespace card_testing {
namespace {

using Capture = CardModelPictureCaptureCtrl;

// A test calls Show for one of two heroes: knight gives a 3D model, which is in place when the
// call returns, and paper gives a 2D illustration, which is parented a frame later. What the
// callback delivers lands in `pictures`, and the capture hangs below `holder`, where destroying
// its gameObject ends it.
class PictureCaptureTest : public DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        // The factory's own shadow is the blob, so a planar one is the capture's.
        GameSettingHelper::SetIsRealtimeShadow(false);
        knight = Own("k1");
        paper = Own("p1", 1020);
        holder = eng::SceneObject::create("holder", &panel->transform());
        // Clears what making the heroes may have logged, so the log checks see only messages from
        // the capture.
        log->clear();
    }
    // Calls the overload with a model position only when one is given; the other form lets the
    // capture choose it. Key "101", camera position {1, 2, 3} and size 512 are fixed, and the
    // tests compare against them.
    std::shared_ptr<Capture> Show(const std::shared_ptr<CardHeroModel>& hero, std::optional<eng::Vec3> modelPos = {},
                                  bool force = false) {
        auto done = [this](const Capture::Pictures& p) { pictures = p; };
        return modelPos ? Capture::Show(&holder->transform(), hero, "101", done, {1, 2, 3}, 512, *modelPos, force)
                        : Capture::Show(&holder->transform(), hero, "101", done, {1, 2, 3}, 512, force);
    }
    static eng::Vec3 CameraPos(const Capture& c) { return c.CaptureCamera->owner().transform().local_position(); }
    // Tries the known path first and then searches all renderers by name, in case the body hangs
    // elsewhere in the model. HeroModelGO must be set; the result is null if no body is found.
    static eng::Renderer* Body(const Capture& c) {
        eng::Transform* t = c.HeroModelGO->transform().find("hero_model/hero_base_body");
        if (!t)
            for (auto* r : c.HeroModelGO->get_all_in_children<eng::Renderer>())
                if (r->owner().name() == "hero_base_body") return r;
        return t ? t->owner().get<eng::Renderer>() : nullptr;
    }
    // A planar shadow shows as an extra material in the body's second slot, recognised by its
    // name. A model without a body, or with one material, counts as having none.
    static bool PlanarShadow(const Capture& c) {
        eng::Renderer* body = Body(c);
        return body && body->shared_materials.size() > 1 && body->shared_materials[1] &&
               body->shared_materials[1]->name().find("PlanarShadowV2") != std::string::npos;
    }

    std::shared_ptr<CardHeroModel> knight, paper;
    eng::Ref<eng::SceneObject> holder;
    // Empty until the callback has run, so a test can tell "never called" from "called with no
    // pictures".
    std::optional<Capture::Pictures> pictures;
};

TEST_F(PictureCaptureTest, ThePictureIsHandedBackAtOnceUnderItsKeyAndGoesBackToThePool) {
    auto capture = Show(knight);
    ASSERT_TRUE(capture && capture->CaptureCamera && capture->HeroModelArchorGO);
    // No step has been made since Show, so a picture here proves the callback ran inside the call.
    ASSERT_TRUE(pictures) << "during the call";
    ASSERT_EQ(pictures->size(), 1u);
    const std::string key = pictures->begin()->first;
    const std::shared_ptr<eng::RenderTexture> texture = pictures->begin()->second;
    EXPECT_EQ(key, "101");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 512);
    EXPECT_EQ(texture->height(), 512);
    EXPECT_EQ(texture->depth(), 24);
    EXPECT_EQ(texture->format(), eng::RenderTextureFormat::ARGB32);
    EXPECT_TRUE(texture->is_temporary());
    EXPECT_EQ(capture->CaptureCamera->target_texture.get(), texture.get());
    EXPECT_EQ(CameraPos(*capture), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), startTemporaries + 1);

    // ShowSingle: the player's id, or the empty text; the template's camera.
    for (const std::optional<std::string>& id : {std::optional<std::string>("p9"), std::optional<std::string>()}) {
        // Emptied in each pass, or the pictures of the previous capture would satisfy the checks
        // below.
        pictures.reset();
        auto single = Capture::ShowSingle(&holder->transform(), knight, [this](const Capture::Pictures& p) { pictures = p; },
                                          id, 600);
        ASSERT_TRUE(single && pictures);
        EXPECT_EQ(pictures->begin()->first, id.value_or("")) << id.value_or("none");
        EXPECT_EQ(CameraPos(*single), (eng::Vec3{0, 0, 0}));
        // Gives back this capture's texture at once. Otherwise the count at the end of the test
        // would still include it and could not return to startTemporaries.
        eng::destroy_now(*single->gameObject);
    }

    // Copied out before the capture goes. The reference turns false once its object is destroyed,
    // which is how the last line sees that the model is gone.
    const eng::Ref<eng::SceneObject> model = capture->HeroModelGO;
    ASSERT_TRUE(model);
    eng::destroy_now(*capture->gameObject);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), startTemporaries);
    // The test still holds the texture's shared_ptr, so the object exists, but its surface must
    // have been released with the capture.
    EXPECT_FALSE(texture->is_created());
    EXPECT_FALSE(model) << "the model goes with the capture";
}

TEST_F(PictureCaptureTest, TheModelStandsUnderTheAnchorTurnedIdleAndWithThePlanarShadow) {
    auto capture = Show(knight);
    ASSERT_TRUE(capture && capture->HeroModelGO);
    eng::Transform& model = capture->HeroModelGO->transform();
    EXPECT_EQ(model.parent(), &capture->HeroModelArchorGO->transform());
    EXPECT_EQ(model.local_position(), (eng::Vec3{0, -0.5f, 0}));
    const eng::Vec3 turn = eng::euler_of(model.local_rotation());
    EXPECT_NEAR(turn.y, 180, 0.01f);
    EXPECT_EQ(model.local_scale(), (eng::Vec3{2, 2, 2}));
    auto locator = HotGameObjectExt::GetHotComponentInChildren<BattleLogic::HeroServiceLocator>(*capture->gameObject);
    ASSERT_TRUE(locator && locator->controller());
    // Both the action and its index are checked, since an action alone does not say which of its
    // animations was chosen.
    EXPECT_EQ(locator->controller()->GetAction(), BattleLogic::AnimAction::Idle);
    EXPECT_EQ(locator->controller()->GetAnimIndex(), 1);
    EXPECT_TRUE(PlanarShadow(*capture));

    // The second form takes the model's position; the blob template no planar shadow.
    eng::destroy_now(*capture->gameObject);
    auto placed = Show(knight, eng::Vec3{7, 8, 9});
    ASSERT_TRUE(placed && placed->HeroModelGO);
    EXPECT_EQ(placed->HeroModelGO->transform().local_position(), (eng::Vec3{7, 8, 9}));
    // Two captures without the force flag came before, so the warning found after the next call
    // can only come from that flag.
    EXPECT_FALSE(log->has(eng::LogLevel::Warning, Capture::kForceLoadAllAnimWarning));
    Show(knight, std::nullopt, true);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, Capture::kForceLoadAllAnimWarning));
}

TEST_F(PictureCaptureTest, ABlobShadowTemplateShowsNoPlanarShadow) {
    // Overwrites the capture's template before the first Show of this test. Knight with the usual
    // template does get the planar shadow, as the test above checks, so the difference comes from
    // the shadow type alone.
    testing_support::award_templates::WriteTemplate(device_root / "Resources", std::string(Capture::kPath) + ".prefab",
                                                    testing_support::deck_templates::CardModelPictureCapture("BlobShadow"));
    auto blob = Show(knight);
    ASSERT_TRUE(blob && blob->HeroModelGO);
    EXPECT_EQ(blob->shadowType, ShadowType::BlobShadow);
    EXPECT_FALSE(PlanarShadow(*blob));
}

TEST_F(PictureCaptureTest, TheIllustrationMovesTheCameraAndIsParentedOneFrameLater) {
    auto capture = Show(paper, eng::Vec3{7, 8, 9});
    ASSERT_TRUE(capture && capture->HeroModelGO);
    // Show passed {1, 2, 3}; for an illustration the camera goes to its own fixed position
    // instead, and its lens is set as well.
    EXPECT_EQ(CameraPos(*capture), Capture::k2DCameraPos) << "whatever the caller gave";
    auto* lens = capture->CaptureCamera->owner().get<eng::PerspectiveCamera>();
    ASSERT_TRUE(lens);
    EXPECT_EQ(lens->field_of_view, 37);
    eng::Transform& model = capture->HeroModelGO->transform();
    // The model already exists after Show but hangs elsewhere. Code that needs it below the anchor
    // has to wait for the next frame.
    EXPECT_NE(model.parent(), &capture->HeroModelArchorGO->transform()) << "not yet";
    step();
    EXPECT_EQ(model.parent(), &capture->HeroModelArchorGO->transform());
    EXPECT_EQ(model.local_position(), (eng::Vec3{0, 12, 0})) << "the given model position is ignored";
    EXPECT_EQ(model.local_scale(), (eng::Vec3{3, 3, 3}));
    EXPECT_NEAR(eng::euler_of(model.local_rotation()).y, 30, 0.01f) << "its own rotation";
    // An illustration is no army object, so it has no locator, and nothing may rely on a
    // controller or an action for it.
    EXPECT_FALSE(HotGameObjectExt::GetHotComponentInChildren<BattleLogic::HeroServiceLocator>(*capture->gameObject));
}

TEST_F(PictureCaptureTest, ACaptureDestroyedBeforeItsIllustrationIsParentedTakesItAlong) {
    auto capture = Show(paper);
    ASSERT_TRUE(capture && capture->HeroModelGO);
    const eng::Ref<eng::SceneObject> model = capture->HeroModelGO;
    // Done without a step, in the gap before the parenting. The illustration is not yet below the
    // capture, so destroying the hierarchy alone would leave it behind; the capture has to remove
    // it itself.
    eng::destroy_now(*capture->gameObject);
    EXPECT_FALSE(model);
    // Lets the frame pass in which the parenting was due, so that a pending call reaching for the
    // destroyed capture would show in the log.
    step(2);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), startTemporaries);
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "")) << "nothing ran on the dead capture";
}

TEST_F(PictureCaptureTest, AMissingIllustrationIsReportedByTheLoader) {
    // The file must go before Show asks for it. Camera, texture and callback do not depend on the
    // model and still work.
    testing_support::UnitFixtureBuilder(device_root / "Resources").Remove(k2DPrefab);
    auto capture = Show(paper);
    ASSERT_TRUE(capture) << "the capture is made; only its model is missing";
    EXPECT_FALSE(capture->HeroModelGO);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "BuildOut/Hero_2D/paper_hero.prefab"));
    EXPECT_TRUE(pictures);
    // The delayed parenting would come due in this frame and has to cope with there being no
    // model.
    step();
}

TEST_F(PictureCaptureTest, AMissingTemplateIsReportedAndGivesNoCapture) {
    testing_support::UnitFixtureBuilder(device_root / "Resources").Remove(std::string(Capture::kPath) + ".prefab");
    EXPECT_FALSE(Show(knight));
    EXPECT_FALSE(pictures) << "no picture without a capture";
    // The text is the loader's own message, saying that the prefab was not found. It is compared
    // literally and must change together with the loader.
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "没有找到此预置："));
}

}  // namespace
}  // namespace card_testing

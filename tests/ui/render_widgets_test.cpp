// The material and render widgets: a model rendered into a UI image, particle
// effects in the UI, fixed draw orders and material lookup.
#include <gtest/gtest.h>

#include "engine/layers.h"
#include "engine/particle_system.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/SkinnedMeshCombiner.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/alerts/RenderWidgets.h"

namespace {

// Shared base for the widget tests. Each element is built inactive and returned that way, so a
// test assigns its fields first and activates the object last.
class RenderWidgetsTest : public testing_support::DialogTest {
protected:
    // A UI element of `size` under the panel, made inactive so its fields are
    // set before it wakes.
    template <class T>
    std::shared_ptr<T> element(eng::Vec2 size, eng::Vec2 at = {}) {
        auto go = eng::SceneObject::create("Element", &panel->transform());
        go->set_active(false);
        auto& r = go->add<eng::LayoutRect>();
        r.set_size_delta(size);
        r.set_anchored_position(at);
        // The RawImage goes on before the hot component; the render tests later read the rendered
        // texture back through the widget's rawImage.
        go->add<eng::RawImage>();
        return HotGameObjectExt::AddHotComponent<T>(*go);
    }
};

// Supplies a camera rig and a model template. The rig carries its camera on a child object, and
// the model carries a combiner on its root plus one child, so tests can check both levels.
class RenderImageTest : public RenderWidgetsTest {
protected:
    void SetUp() override {
        RenderWidgetsTest::SetUp();
        // Layer 20 gets its name before any image is made; the tests then expect a loaded model
        // and its child to be on layer 20.
        eng::layers::set_name(20, "UIAnim2D");
        rig = eng::SceneObject::create("CameraRig");
        eng::SceneObject::create("Lens", &rig->transform())->add<eng::Camera>();
        hero = model("Hero");
    }
    eng::Ref<eng::SceneObject> model(const char* name) {
        auto m = eng::SceneObject::create(name);
        m->add<SkinnedMeshCombiner>();
        eng::SceneObject::create("Body", &m->transform());
        return m;
    }
    // Returns a live widget: the rig is assigned while the element is still inactive, then
    // activation wakes it. The default height of 400 gives the round camera size checked below.
    std::shared_ptr<UIRenderImage> image(eng::Vec2 size = {300, 400}) {
        auto img = element<UIRenderImage>(size, {5, 6});
        img->Camera = rig;
        img->gameObject->set_active(true);
        return img;
    }
    eng::Ref<eng::SceneObject> rig, hero;
};

TEST_F(RenderImageTest, TheModelIsRenderedAtOneWorldUnitPerHundredUiUnitsOfHeight) {
    auto img = image();
    eng::SceneObject* root = img->renderRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "UI2DAnim_Root");
    EXPECT_TRUE(root->persistent()) << "survives scene loads";
    // The root is expected at ten times the element's position on each axis. The element has a
    // non-zero offset because a position of zero would match any factor.
    eng::Vec3 at = img->transform->position();
    EXPECT_EQ(root->transform().position(), (eng::Vec3{at.x * 10, at.y * 10, at.z * 10}));
    ASSERT_NE(img->camera(), nullptr);
    // The camera sits on the rig's child, so its owner's parent is the rig level, and that is what
    // stands 100 units in front of the root.
    EXPECT_EQ(img->camera()->owner().parent()->transform().local_position(), (eng::Vec3{0, 0, -100}));
    EXPECT_EQ(img->renderTexture(), nullptr) << "nothing rendered without a model";

    eng::Ref<eng::SceneObject> m = img->LoadModel(*hero);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->parent(), root);
    // An orthographic size is half the visible height: 400 UI units / 100 = 4 world units, half of
    // which is 2.
    EXPECT_FLOAT_EQ(img->camera()->orthographic_size, 2);
    eng::RenderTexture* rt = img->renderTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->width(), 300);
    EXPECT_EQ(rt->height(), 400);
    EXPECT_EQ(rt->depth(), 0);
    EXPECT_EQ(rt->format(), eng::RenderTextureFormat::ARGB32);
    // The camera's target and the RawImage's texture must be the same object, otherwise the widget
    // would show something other than what the camera draws.
    EXPECT_EQ(img->camera()->target_texture.get(), rt);
    EXPECT_EQ(img->rawImage->texture.get(), rt);
    EXPECT_EQ(m->layer(), 20);
    EXPECT_EQ(m->transform().child(0).owner().layer(), 20) << "every descendant";
    // The combiner's removal is checked only after a frame has run, as are the destroyed objects
    // in the tests below.
    step();
    EXPECT_EQ(m->get<SkinnedMeshCombiner>(), nullptr) << "the combiner is removed";
    EXPECT_NE(hero->get<SkinnedMeshCombiner>(), nullptr) << "the template keeps its own";
}

TEST_F(RenderImageTest, ASecondModelReplacesTheFirstAndItsTexture) {
    auto img = image();
    eng::Ref<eng::SceneObject> first = img->LoadModel(*hero);
    // The handle to the first model is kept so that its destruction shows as a false reference
    // after the step.
    eng::Ref<eng::SceneObject> second = img->LoadModel(*model("Horse"));
    step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(img->Model(), second.get());
    // The count covers all live temporary textures, so exactly one means the replacement neither
    // leaked the old texture nor released the new one.
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 1) << "the first model's texture was released";
    ASSERT_NE(img->renderTexture(), nullptr);
    EXPECT_TRUE(img->renderTexture()->is_created());

    auto own = model("Own");
    // A non-zero start position makes the reset to the origin visible once SetModel takes the
    // object.
    own->transform().set_local_position({3, 4, 5});
    // Unlike LoadModel, which returns a separate instance and leaves its template alone, SetModel
    // adopts the given object itself: it is reparented, loses its combiner and is destroyed by
    // UnloadModel.
    img->SetModel(*own);
    step();
    EXPECT_FALSE(second);
    EXPECT_EQ(own->parent(), img->renderRoot());
    EXPECT_EQ(own->transform().local_position(), (eng::Vec3{}));
    EXPECT_EQ(own->get<SkinnedMeshCombiner>(), nullptr);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 1);

    img->UnloadModel();
    step();
    EXPECT_FALSE(own);
}

TEST_F(RenderImageTest, TheRenderRootFollowsTheComponentAndGoesWithIt) {
    auto img = image();
    img->LoadModel(*hero);
    // An owning-style handle is taken instead of the raw pointer, because the last check asks
    // whether the root still exists after Dispose.
    eng::Ref<eng::SceneObject> root(img->renderRoot());
    img->hotRef->set_enabled(false);
    EXPECT_FALSE(root->active_self());
    img->hotRef->set_enabled(true);
    EXPECT_TRUE(root->active_self());
    img->Dispose();
    step();
    EXPECT_FALSE(root);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);
}

TEST_F(RenderImageTest, AModelTemplateIsShownAtCreation) {
    // The helper image() is not used here, since it activates the element before ModelTemplate
    // could be set.
    auto img = element<UIRenderImage>({200, 100});
    img->Camera = rig;
    img->ModelTemplate = hero;
    img->gameObject->set_active(true);
    ASSERT_NE(img->Model(), nullptr);
    // 100 UI units are 1 world unit high, so the half height is 0.5. The width of 200 plays no
    // part.
    EXPECT_FLOAT_EQ(img->camera()->orthographic_size, 0.5f);
}

// The effect template has one system on its root lasting 1 s and one on a child lasting 2.5 s, so
// a search limited to the root would find the wrong count and the wrong longest duration.
class ParticleTest : public RenderWidgetsTest {
protected:
    void SetUp() override {
        RenderWidgetsTest::SetUp();
        effect = eng::SceneObject::create("Sparks");
        // The template is inactive, so an active instance after Play shows that Play itself
        // switches it on.
        effect->set_active(false);
        auto& a = effect->add<eng::ParticleSystem>();
        a.duration = 1;
        auto child = eng::SceneObject::create("Trail", &effect->transform());
        child->add<eng::ParticleSystem>().duration = 2.5f;
    }
    std::shared_ptr<UIParticle> particle() {
        auto p = element<UIParticle>({100, 100});
        p->effect = effect;
        p->gameObject->set_active(true);
        return p;
    }
    eng::Ref<eng::SceneObject> effect;
};

TEST_F(ParticleTest, PlayRunsEverySystemForTheLongestDuration) {
    auto p = particle();
    p->Play();
    ASSERT_TRUE(p->effectGO);
    EXPECT_EQ(p->effectGO->name(), "Sparks");
    EXPECT_EQ(p->effectGO->parent(), p->gameObject.get());
    EXPECT_TRUE(p->effectGO->active_self());
    ASSERT_EQ(p->particles.size(), 2u);
    for (auto& s : p->particles) EXPECT_TRUE(s->is_playing());
    EXPECT_FLOAT_EQ(p->_maxParticleDuration, 2.5f);
    // 23 steps of 0.1 s stay below the 2.5 s limit; the 5 after them bring the total to 2.8 s,
    // past it.
    step(23, 0.1f);
    EXPECT_TRUE(p->effectGO->active_self()) << "2.3 s";
    step(5, 0.1f);
    EXPECT_FALSE(p->effectGO->active_self()) << "stopped after the longest system";
}

TEST_F(ParticleTest, ASecondPlayRestartsTheSystemsAndTheClock) {
    auto p = particle();
    p->Play();
    step(20, 0.1f);
    eng::Ref<eng::SceneObject> instance = p->effectGO;
    p->Play();
    EXPECT_EQ(p->effectGO, instance) << "the same instance";
    EXPECT_FLOAT_EQ(p->curDurationTime, 0);
    EXPECT_EQ(p->particles[0]->play_count(), 2);
    // 4 s have passed in all, 2 s of them since the restart. Without resetting the clock the 2.5 s
    // limit would already have been passed.
    step(20, 0.1f);
    EXPECT_TRUE(p->effectGO->active_self()) << "2 s after the restart";
    p->hotRef->set_enabled(false);
    step();
    EXPECT_FALSE(instance) << "disabling destroys the instance";
    p->hotRef->set_enabled(true);
    p->Play();
    EXPECT_TRUE(p->effectGO);
    EXPECT_NE(p->effectGO, instance);
}

TEST_F(ParticleTest, AnEffectWithoutSystemsPlaysNothing) {
    auto p = element<UIParticle>({100, 100});
    p->gameObject->set_active(true);
    p->Play();
    EXPECT_FALSE(p->effectGO) << "no effect set";
    auto empty = eng::SceneObject::create("Empty");
    empty->set_active(false);
    p->effect = empty;
    // An arbitrary non-zero value, so that a reset to zero would be noticed.
    p->curDurationTime = 4;
    p->Play();
    EXPECT_TRUE(p->particles.empty());
    // An instance is still created for an effect without systems, but it stays inactive.
    EXPECT_FALSE(p->effectGO->active_self());
    EXPECT_FLOAT_EQ(p->curDurationTime, 4) << "the clock is not restarted";
}

TEST_F(RenderWidgetsTest, FixedDrawOrders) {
    auto ui = eng::SceneObject::create("Ui", &panel->transform());
    auto& a = ui->add<UISetSort>();
    // The order is set after the component is added and before the step that applies it.
    a.order = 7;
    step();
    ASSERT_NE(ui->get<eng::Canvas>(), nullptr);
    EXPECT_TRUE(ui->get<eng::Canvas>()->override_sorting);
    EXPECT_EQ(ui->get<eng::Canvas>()->sorting_order, 7);

    auto world = eng::SceneObject::create("World");
    auto& s1 = world->add<eng::SpriteRenderer>();
    auto child = eng::SceneObject::create("Child", &world->transform());
    // The inactive child checks that hidden renderers receive the order too.
    child->set_active(false);
    auto& s2 = child->add<eng::SpriteRenderer>();
    auto& b = world->add<UISetSort>();
    b.isUI = false;
    b.order = 3;
    step();
    EXPECT_EQ(world->get<eng::Canvas>(), nullptr);
    EXPECT_EQ(s1.sorting_order, 3);
    EXPECT_EQ(s2.sorting_order, 3);
}

TEST_F(RenderWidgetsTest, TheMaterialComesFromTheRawImageElseTheImage) {
    eng::Material raw("Dissolve"), plain("Plain");
    auto a = eng::SceneObject::create("A");
    // Object A carries both image kinds with different materials, which shows that the RawImage
    // wins; B has only an Image, and C has neither.
    a->add<eng::RawImage>().material = eng::Ref<eng::Material>(raw);
    a->add<eng::Image>().material = eng::Ref<eng::Material>(plain);
    auto& ma = a->add<UIMatBase>();
    auto b = eng::SceneObject::create("B");
    b->add<eng::Image>().material = eng::Ref<eng::Material>(plain);
    auto& mb = b->add<UIMatBase>();
    auto c = eng::SceneObject::create("C");
    auto& mc = c->add<UIMatBase>();
    step();
    EXPECT_EQ(ma.material(), &raw);
    EXPECT_EQ(mb.material(), &plain);
    EXPECT_TRUE(mb.hasMaterial());
    EXPECT_FALSE(mc.hasMaterial());
}

TEST(UIHollowTest, HoldsItsDefaults) {
    UIHollow h;
    EXPECT_EQ(h.BlendFactor, 0);
    // The alpha is written as the fraction 200/255 because the colour is compared exactly, not
    // within a tolerance.
    EXPECT_EQ(h.Background, (eng::Color{1, 1, 1, 200.f / 255.f}));
    EXPECT_EQ(h.hollowColor, (eng::Color{0, 0, 0, 0}));
    EXPECT_STREQ(UIHollow::PATH, "BuildOut/ScenePrefabs/Component/UIHollow.prefab");
}

}  // namespace

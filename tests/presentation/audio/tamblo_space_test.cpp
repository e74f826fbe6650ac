// The library's listener, roll-off zones, UI placement and click triggers.
#include <cmath>

#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui_events.h"
#include "tests/presentation/audio/audio_fixture.h"

namespace {

using audio_testing::TambloTest;

// Adds a one second UI clip to the common fixture, a helper that builds zones and one that
// collects the playing voices.
class TambloSpaceTest : public TambloTest {
protected:
    void SetUp() override {
        TambloTest::SetUp();
        sound("UI/click", "UI", 1);
        click = clip("UI/click");
        ASSERT_NE(click, nullptr);
    }
    // A zone on a box of `size` at `at`.
    static TRolloffZone& Zone(eng::Vec3 at, eng::Vec3 size, RolloffStyle style = RolloffStyle::Linear) {
        // The box is added and sized before the zone, so it is there from the zone's start; a zone
        // on an object without a box has no curve and contains no point. The object outlives the
        // local handle, which the returned reference relies on.
        auto go = eng::SceneObject::create("Zone");
        go->transform().set_position(at);
        go->add<eng::BoxCollider>().size = size;
        TRolloffZone& z = go->add<TRolloffZone>();
        z.set_rolloffStyle(style);
        return z;
    }
    TAudioClip* click = nullptr;
    static std::vector<TAudioSource*> Playing() {
        std::vector<TAudioSource*> out;
        // Walks every root of every loaded scene because a voice may hang under its group, under a
        // sounding object or at the top level.
        for (eng::Scene* scene : eng::Scenes::loaded())
            for (auto& root : scene->roots())
                for (TAudioSource* v : root->get_all_in_children<TAudioSource>())
                    if (v->isPlaying()) out.push_back(v);
        return out;
    }
};

TEST_F(TambloSpaceTest, TheLibrarysListenerSilencesTheOthersAndGivesOneBack) {
    auto cam = eng::SceneObject::create("Main Camera");
    eng::AudioListener& user = cam->add<eng::AudioListener>();
    // The first call creates the library's listener and switches off the user's, which it
    // remembers; later calls return the same one.
    TAudioListener& own = Bar::audioListener();
    EXPECT_EQ(own.owner().name(), "AudioListener");
    EXPECT_EQ(own.parent(), &Bar::bar().transform());
    EXPECT_EQ(&Bar::audioListener(), &own);
    EXPECT_FALSE(user.enabled());
    EXPECT_EQ(Bar::userAudioListener(), &user);

    // Disabling it deactivates its whole object and hands hearing back to the remembered listener.
    own.set_enabled(false);
    EXPECT_FALSE(own.owner().active_self());
    EXPECT_TRUE(user.enabled()) << "the remembered one comes back";

    own.set_enabled(true);
    EXPECT_FALSE(user.enabled());
    auto other = eng::SceneObject::create("Other");
    eng::AudioListener& second = other->add<eng::AudioListener>();
    // Destroyed at once, so the remembered listener is already gone when the library's own is
    // disabled next. It must then look for another one instead of using the dead reference.
    eng::destroy_now(*cam);
    own.set_enabled(false);
    EXPECT_TRUE(second.enabled()) << "the first other listener, the remembered one being gone";

    auto holder = eng::SceneObject::create("Battle Camera");
    own.set_parent(&holder->transform());
    EXPECT_EQ(own.parent(), &holder->transform());
    // Moving to a new parent puts the listener at the parent's origin rather than keeping its old
    // world position.
    EXPECT_EQ(own.transform().local_position().x, 0);
}

TEST_F(TambloSpaceTest, TheFirstEnabledZoneThatContainsThePointWins) {
    // Both boxes contain (1, 1, 1), so only the order in which the zones were enabled decides.
    // Size plays no part: the big one wins by being first and loses once it is disabled and
    // enabled again.
    TRolloffZone& big = Zone({0, 0, 0}, {20, 20, 20});
    TRolloffZone& small = Zone({0, 0, 0}, {4, 4, 4});
    EXPECT_EQ(TRolloffZone::FindRolloffZone({1, 1, 1}), &big);
    // A box of size 4 reaches 2 from its centre on each axis, so 2 is still inside and 2.01 is
    // not.
    EXPECT_TRUE(small.ContainsPoint({2, 2, 2})) << "edges included";
    EXPECT_FALSE(small.ContainsPoint({2.01f, 0, 0}));
    big.set_enabled(false);
    EXPECT_EQ(TRolloffZone::FindRolloffZone({1, 1, 1}), &small);
    big.set_enabled(true);
    EXPECT_EQ(TRolloffZone::FindRolloffZone({1, 1, 1}), &small) << "enabled again: now last";
    EXPECT_EQ(TRolloffZone::FindRolloffZone({50, 0, 0}), nullptr);

    // A 3D sound without a curve takes the zone's; outside every zone the
    // engine's roll-off stays.
    TAudioSource* in = Bar::PlayEffect(click, {Bar::Effect3D(eng::Vec3{1, 0, 0})});
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(engine(*in).rolloff_mode, eng::AudioRolloffMode::Custom);
    ASSERT_EQ(engine(*in).custom_rolloff.keys.size(), 2u);
    // The sound takes the small zone's curve, and its maximum distance is the time of that curve's
    // last key. The comparison with the big zone's key below makes sure the two curves differ,
    // without which this match would prove little.
    EXPECT_FLOAT_EQ(engine(*in).custom_rolloff.keys[1].time, small.rolloffCurve()->keys[1].time);
    EXPECT_FLOAT_EQ(engine(*in).max_distance, small.rolloffCurve()->keys[1].time);
    EXPECT_NE(small.rolloffCurve()->keys[1].time, big.rolloffCurve()->keys[1].time);
    TAudioSource* out = Bar::PlayEffect(click, {Bar::Effect3D(eng::Vec3{50, 0, 0})});
    EXPECT_EQ(engine(*out).rolloff_mode, eng::AudioRolloffMode::Logarithmic);

    auto bare = eng::SceneObject::create("Bare");
    TRolloffZone& none = bare->add<TRolloffZone>();
    EXPECT_FALSE(none.ContainsPoint({}));
    EXPECT_EQ(none.rolloffCurve(), nullptr);
}

TEST_F(TambloSpaceTest, LinearZoneCurves) {
    // M is the length of the box's extents, here sqrt(9 + 16) = 5. The three end distances equal
    // (5 - 1) / factor, that is 4, 2 and 1, and the end value is the minimum roll-off. In the last
    // row both keys fall on distance 1, and the curve must still end at 0.
    const struct {
        float minRolloff, factor;
        float endDistance, endValue;
    } cases[] = {{0.2f, 1, 4, 0.2f}, {0.2f, 2, 2, 0.2f}, {0, 4, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        TRolloffZone& z = Zone({}, {6, 8, 0});  // extents (3, 4, 0): M = 5
        z.set_minRolloff(c.minRolloff);
        z.set_rolloffFactor(c.factor);
        const auto& keys = z.rolloffCurve()->keys;
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_FLOAT_EQ(keys[0].time, 1);
        EXPECT_FLOAT_EQ(keys[0].value, 1);
        EXPECT_NEAR(keys[1].time, c.endDistance, 1e-5);
        EXPECT_FLOAT_EQ(keys[1].value, c.endValue);
        EXPECT_FLOAT_EQ(z.rolloffCurve()->evaluate(100), c.endValue) << "holds its end";
    }
    TRolloffZone& z = Zone({}, {6, 8, 0});
    // Curves are compared by identity: setting a value already in force must keep the same curve
    // object, while a real change must replace it.
    auto before = z.rolloffCurve();
    z.set_rolloffFactor(1);
    EXPECT_EQ(z.rolloffCurve(), before) << "the same value rebuilds nothing";
    // A factor of -3 is raised to 0.01, which keeps it positive, and a minimum of 7 is lowered to
    // 1, full volume.
    z.set_rolloffFactor(-3);
    EXPECT_FLOAT_EQ(z.rolloffFactor(), 0.01f);
    EXPECT_NE(z.rolloffCurve(), before);
    z.set_minRolloff(7);
    EXPECT_FLOAT_EQ(z.minRolloff(), 1);
}

TEST_F(TambloSpaceTest, DegenerateLinearZonesAreFlatNeverNaN) {
    // The rows are a minimum already at full volume, a box with M = 1, the distance where the
    // curve starts, a box with M = 0.5, nearer than that start, and a factor of 0. Each must give
    // full volume at every distance.
    const struct {
        eng::Vec3 size;
        float minRolloff, factor;
    } cases[] = {{{6, 8, 0}, 1, 1}, {{2, 0, 0}, 0.2f, 1}, {{1, 0, 0}, 0.2f, 1}, {{6, 8, 0}, 0.2f, 0}};
    for (const auto& c : cases) {
        TRolloffZone& z = Zone({}, c.size);
        z.set_minRolloff(c.minRolloff);
        z.set_rolloffFactor(c.factor);
        for (const auto& k : z.rolloffCurve()->keys) {
            EXPECT_FALSE(std::isnan(k.time) || std::isinf(k.time));
            EXPECT_FLOAT_EQ(k.value, 1);
        }
        EXPECT_FLOAT_EQ(z.rolloffCurve()->evaluate(3), 1);
    }
}

TEST_F(TambloSpaceTest, LogarithmicZoneCurves) {
    TRolloffZone& z = Zone({}, {6, 8, 0}, RolloffStyle::Logarithmic);
    // A copy of the keys, since changing the minimum further down gives the zone a new curve.
    const std::vector<eng::Keyframe> keys = z.rolloffCurve()->keys;
    ASSERT_FALSE(keys.empty());
    EXPECT_FLOAT_EQ(keys[0].time, 0);
    EXPECT_FLOAT_EQ(keys[0].value, 1);
    EXPECT_LE(keys.size(), 16u);
    // Distances must strictly rise and values never do. Each value is the zone's own formula for M
    // = 5, cut off at 0.
    for (size_t i = 1; i < keys.size(); ++i) {
        EXPECT_GT(keys[i].time, keys[i - 1].time);
        EXPECT_LE(keys[i].value, keys[i - 1].value);
        EXPECT_FLOAT_EQ(keys[i].value, std::max(z.LogarithmicRolloff(keys[i].time, 5), 0.f));
    }
    // There are at most 16 keys. A shorter curve can only have ended early because a key came down
    // to the minimum, which is 0 here.
    if (keys.size() < 16u) {
        EXPECT_LE(keys.back().value, 0) << "stopped at the first key reaching the minimum";
    }
    z.set_minRolloff(0.5f);
    EXPECT_FLOAT_EQ(z.rolloffCurve()->keys.back().value, 0.5f) << "raised to the minimum, then stopped";
    // A higher minimum is reached no later than a lower one, so the new curve may have as many
    // keys as the old one but not more.
    EXPECT_LT(z.rolloffCurve()->keys.size(), keys.size() + 1);
    EXPECT_FLOAT_EQ(z.LogarithmicRolloff(0, 5), 1);
}

TEST_F(TambloSpaceTest, UISoundsArePlacedAroundTheUsersListener) {
    eng::Screen::set_size(1280, 720);
    // Without a user listener there is nothing to place the sound around, so it plays flat instead
    // of being refused.
    TAudioSource* none = Bar::PlayEffect(click, {Bar::EffectUI3D(eng::Vec3{100, 200, 0})});
    ASSERT_NE(none, nullptr);
    EXPECT_FLOAT_EQ(engine(*none).spatial_blend, 0) << "no user listener: not placed";

    auto cam = eng::SceneObject::create("Main Camera");
    cam->transform().set_position({10, 20, 30});
    cam->add<eng::AudioListener>();
    TAudioSource* v = Bar::PlayEffect(click, {Bar::EffectUI3D(eng::Vec3{100, 200, 0}, nullptr, 0.5f, 0.3f)});
    ASSERT_NE(v, nullptr);
    // Half the screen's diagonal, about 734.3 for 1280 x 720. It is the depth at which UI sounds
    // are put in front of the listener.
    const float half = std::sqrt(1280.f * 1280 + 720.f * 720) / 2;
    // A screen point is taken relative to the screen's centre and added to the listener's
    // position: x is 10 + 100 - 640 = -530 and y is 20 + 200 - 360 = -140.
    EXPECT_FLOAT_EQ(v->position().x, 10 + 100 - 640);
    EXPECT_FLOAT_EQ(v->position().y, 20 + 200 - 360);
    EXPECT_FLOAT_EQ(v->position().z, 30 + half);
    eng::AudioSource& s = engine(*v);
    EXPECT_FLOAT_EQ(s.spatial_blend, 0.5f);
    // A sound at the screen's centre is `half` away from the listener, and one in a corner is
    // sqrt(2) x half, about 1038.5. So the roll-off starts at the centre and comes down to the
    // given 0.3 at the corners.
    EXPECT_FLOAT_EQ(s.max_distance, half * 1.41421f);
    ASSERT_EQ(s.custom_rolloff.keys.size(), 2u);
    EXPECT_FLOAT_EQ(s.custom_rolloff.keys[0].time, half);
    EXPECT_FLOAT_EQ(s.custom_rolloff.keys[1].value, 0.3f);
    // The stop must undo the placement, as the same engine source serves later plays that may not
    // be placed at all.
    v->Stop();
    EXPECT_FLOAT_EQ(s.max_distance, 500);
    EXPECT_EQ(s.rolloff_mode, eng::AudioRolloffMode::Logarithmic);
}

TEST_F(TambloSpaceTest, ClickSoundsArePlacedByTheirSoundField) {
    eng::Screen::set_size(1280, 720);
    auto listener = eng::SceneObject::create("Main Camera");
    listener->add<eng::AudioListener>();
    auto uiCam = eng::SceneObject::create("UICamera");
    uiCam->add<eng::Camera>();
    auto canvas = eng::SceneObject::create("Canvas");
    auto& c = canvas->add<eng::Canvas>();
    // The button sits under this canvas and the tree does not, which is what the Auto rows below
    // tell apart.
    c.render_mode = eng::Canvas::RenderMode::Camera;
    c.world_camera = eng::Ref<eng::SceneObject>(*uiCam);
    auto button = eng::SceneObject::create("Button", &canvas->transform());
    auto world = eng::SceneObject::create("Tree");
    world->transform().set_position({7, 0, 7});

    // When is3D is false the sound is 2D whatever the field says. With Auto, an object under the
    // canvas is placed as UI and any other in the world; WorldSpace and ScreenSpace override that.
    // A value outside the enum, such as 9, counts as world space.
    const struct {
        eng::SceneObject* on;
        bool is3D;
        SoundField field;
        const char* placement;  // "2D", "UI" or "3D"
    } cases[] = {{button.get(), false, SoundField::Auto, "2D"},   {button.get(), true, SoundField::Auto, "UI"},
                 {world.get(), true, SoundField::Auto, "3D"},     {button.get(), true, SoundField::WorldSpace, "3D"},
                 {world.get(), true, SoundField::ScreenSpace, "UI"}, {button.get(), true, SoundField(9), "3D"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.on->name()) + " " + k.placement);
        auto* old = k.on->get<TAudioTriggerClick>();
        // A trigger left from an earlier row would answer the click too and make two sounds, so it
        // is removed at once.
        if (old) eng::destroy_now(*old);
        TAudioTriggerClick& t = k.on->add<TAudioTriggerClick>();
        t.set_clip(click);
        t.set_is3D(k.is3D);
        t.set_soundField(k.field);
        t.set_spatialBlend(2);
        EXPECT_FLOAT_EQ(t.spatialBlend(), 1);
        // Voices from earlier rows are stopped, so the single one found after the click belongs to
        // this row.
        for (TAudioSource* s : Playing()) s->Stop();
        eng::PointerEventData data;
        // The click goes through the UI event system, which also checks that the trigger listens
        // for it.
        eng::ui::execute(*k.on, eng::EventTriggerType::PointerClick, data);
        const std::vector<TAudioSource*> now = Playing();
        ASSERT_EQ(now.size(), 1u);
        // The voice keeps its effects while it plays, so their types show which placement was
        // chosen.
        const TAudioEffects& effects = now[0]->effects();
        if (std::string(k.placement) == "2D") {
            EXPECT_TRUE(effects.empty());
        } else {
            ASSERT_EQ(effects.size(), 1u);
            const bool ui = dynamic_cast<TAudioEffectUI3D*>(effects[0].get()) != nullptr;
            const bool placed3D = dynamic_cast<TAudioEffect3D*>(effects[0].get()) != nullptr;
            EXPECT_EQ(ui, std::string(k.placement) == "UI");
            EXPECT_EQ(placed3D, std::string(k.placement) == "3D");
            if (placed3D) {
                // World sounds are attached to the clicked object and so follow it.
                EXPECT_EQ(now[0]->parent(), &k.on->transform());
            }
        }
    }
    // The tree still carries its click trigger with a clip. Calling Trigger on the new, clipless
    // one directly leaves the other out of it.
    TAudioTrigger& silent = world->add<TAudioTrigger>();
    for (TAudioSource* s : Playing()) s->Stop();
    silent.Trigger();
    EXPECT_TRUE(Playing().empty()) << "no clip, no sound";
}

}  // namespace

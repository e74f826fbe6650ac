// The animator's controller graph: states with clip slots on a per-animator
// copy, plays and cross-fades recorded apart, state speed parameters, speed 0
// as pause, and clip events removed by a rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim_events.h"
#include "engine/error.h"
#include "engine/scene.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::AnimationClip;
using eng::AnimationEvent;
using eng::AnimGraphOverride;

// Records the function name of every clip event it receives, in order of arrival. It sits on the
// same object as the animator, and tests compare the whole list, so a missing, extra or misplaced
// event shows up.
class Counter : public eng::Behaviour, public eng::AnimationEventReceiver {
public:
    // Has to be spelled out, because declaring the copy constructor suppresses the implicit
    // default one.
    Counter() = default;
    Counter(const Counter&) = default;
    ENG_CLONEABLE(Counter)
    bool receive_animation_event(const AnimationEvent& ev) override {
        names.push_back(ev.function_name);
        return true;
    }
    std::vector<std::string> names;
};

class AnimGraphTest : public testing_support::EngineTest {
protected:
    // Each call decodes a new graph whose slots are all empty; tests fill the ones they need with
    // set_slot. Attack leaves out "loop" and so plays once, and Move's "speed" is the name of a
    // float parameter, not a number.
    static std::shared_ptr<AnimGraphOverride> Graph() {
        return AnimGraphOverride::decode("g", R"({"states":[
            {"name":"Idle","slot":"idle","loop":true},
            {"name":"Move","slot":"move","loop":true,"speed":"SpeedRun"},
            {"name":"Attack","slot":"attack"}]})");
    }
    // Puts a single event halfway through the clip, so a 0.5 s clip fires at 0.25 s. Tests hand
    // set_slot the raw pointer and keep the shared_ptr in a local while the clip plays.
    static std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, const char* event) {
        auto clip = std::make_shared<AnimationClip>(name, length);
        AnimationEvent ev;
        ev.function_name = event;
        ev.time = length / 2;
        clip->add_event(ev);
        return clip;
    }
    // Replaces go and counter on each call, so counter belongs to the animator made last. A test
    // that calls this again must not go on using the earlier animator.
    eng::Animator& MakeAnimator() {
        go = eng::SceneObject::create("model");
        counter = &go->add<Counter>();
        return go->add<eng::Animator>();
    }
    eng::Ref<eng::SceneObject> go;
    Counter* counter = nullptr;
};

TEST_F(AnimGraphTest, StatesPlayTheClipsInTheirSlotsOnTheAnimatorsOwnCopy) {
    auto shared = Graph();
    auto idle = Clip("idle", 1, "Idling");
    auto attack = Clip("attack", 0.5f, "Hit");
    eng::Animator& a = MakeAnimator();
    auto copy = std::make_shared<AnimGraphOverride>(*shared);
    EXPECT_TRUE(copy->set_slot("idle", idle.get()));
    EXPECT_TRUE(copy->set_slot("attack", attack.get()));
    EXPECT_FALSE(copy->set_slot("nowhere", idle.get())) << "no state has that slot";
    EXPECT_EQ(shared->slot("idle"), nullptr) << "the shared graph keeps its own slots";
    a.set_controller(copy);

    a.play("Idle", 0);
    step(52, 0.05f);  // 2.6 s of a looping 1 s clip: its event three times
    // The event sits at 0.5 s of each pass, so it fires at 0.5, 1.5 and 2.5 s; the next would be
    // at 3.5 s, past the 2.6 s stepped.
    EXPECT_EQ(counter->names, (std::vector<std::string>{"Idling", "Idling", "Idling"}));
    EXPECT_TRUE(a.is_playing());

    // Emptied so that the next comparison sees only what Attack fires.
    counter->names.clear();
    a.cross_fade("Attack", 0.2f);
    // 20 frames of 0.05 s make 1 s, twice the 0.5 s clip: its event at 0.25 s has fired once and
    // the clip has ended.
    step(20, 0.05f);
    EXPECT_EQ(counter->names, (std::vector<std::string>{"Hit"})) << "Attack does not loop";
    EXPECT_FALSE(a.is_playing());
    // The cross-fade to Attack changes the current state but adds nothing to the played states.
    EXPECT_EQ(a.played_states(), (std::vector<std::string>{"Idle"}));
    ASSERT_EQ(a.cross_fades().size(), 1u);
    EXPECT_EQ(a.cross_fades()[0], (std::pair<std::string, float>{"Attack", 0.2f}));
    EXPECT_EQ(a.state(), "Attack");

    // A state with an empty slot plays nothing; the request is still recorded.
    a.play("Move", 0);
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(a.state(), "Move");
}

TEST_F(AnimGraphTest, SpeedZeroPausesAndTheSpeedParameterScalesItsState) {
    auto graph = Graph();
    auto move = Clip("move", 1, "Step");
    graph->set_slot("move", move.get());
    eng::Animator& a = MakeAnimator();
    a.set_controller(graph);
    // The second argument is a share of the clip, not seconds; for this 1 s clip the two happen to
    // agree.
    a.play("Move", 0.25f);
    EXPECT_FLOAT_EQ(a.normalized_time(), 0.25f);
    a.speed = 0;
    step(10, 0.1f);
    EXPECT_FLOAT_EQ(a.normalized_time(), 0.25f) << "paused";
    a.speed = 1;
    EXPECT_FLOAT_EQ(a.state_speed(), 1) << "a parameter never set scales by 1";
    a.set_float("SpeedRun", 1.5f);
    step(1, 0.1f);
    // One frame of 0.1 s at parameter 1.5 moves the 1 s clip by 0.15, from 0.25 to 0.4. The
    // tolerance covers float rounding.
    EXPECT_NEAR(a.normalized_time(), 0.4f, 1e-5f);
}

TEST_F(AnimGraphTest, TheStatesOwnTimeGrowsPastAnEndedClipWhileTheClipStaysAtItsEnd) {
    auto graph = Graph();
    auto attack = Clip("attack", 0.5f, "Hit");
    auto idle = Clip("idle", 1, "Idling");
    graph->set_slot("attack", attack.get());
    graph->set_slot("idle", idle.get());
    eng::Animator& a = MakeAnimator();
    a.set_controller(graph);
    a.play("Attack", 0);
    step(1, 0.25f);
    // 0.25 s of a 0.5 s clip is half a pass.
    EXPECT_FLOAT_EQ(a.state_normalized_time(), 0.5f);
    step(3, 0.25f);  // 1 s: twice the clip
    EXPECT_FALSE(a.is_playing());
    EXPECT_FLOAT_EQ(a.normalized_time(), 1) << "the clip stays at its end";
    EXPECT_FLOAT_EQ(a.state_normalized_time(), 2) << "the state's time goes on";

    a.play("Idle", 0.5f);  // a looping state counts its passes
    EXPECT_FLOAT_EQ(a.state_normalized_time(), 0.5f) << "entering starts from the entry time";
    step(5, 0.25f);
    // Five frames of 0.25 s add 1.25 passes to the entry time of 0.5. The state's time counts on
    // to 1.75, while the clip's own time wraps to 0.75.
    EXPECT_FLOAT_EQ(a.state_normalized_time(), 1.75f);
    EXPECT_FLOAT_EQ(a.normalized_time(), 0.75f);

    a.play("Move", 0);  // empty slot: no clip, no time
    step(4, 0.25f);
    EXPECT_FLOAT_EQ(a.state_normalized_time(), 0);
    a.play("Attack", 0);
    // Stopped before any frame has run, so the time is still the entry time of 0 and the second
    // stepped below must not add to it.
    a.stop();
    step(4, 0.25f);
    EXPECT_FLOAT_EQ(a.state_normalized_time(), 0) << "a stopped clip's time stands";

    // With a length of 0 there is no share of the clip to work out, so the test asks only for 0
    // before the frame and more than 1 after it.
    AnimationClip flash("flash", 0);
    a.play(flash);
    EXPECT_FLOAT_EQ(a.state_normalized_time(), 0);
    step(1, 0.25f);
    EXPECT_GT(a.state_normalized_time(), 1) << "a clip of no length is through after its frame";
}

TEST_F(AnimGraphTest, IntegerParametersReadBackApartFromTheFloatsAndZeroWhenNeverSet) {
    eng::Animator& a = MakeAnimator();
    EXPECT_EQ(a.get_integer("state"), 0);
    a.set_integer("state", 2);
    a.set_integer("other", -7);
    a.set_integer("state", 3);
    // Written last under the same name: if floats and integers shared storage, the integer read
    // below would no longer be 3.
    a.set_float("state", 0.5f);
    EXPECT_EQ(a.get_integer("state"), 3) << "the last value set";
    EXPECT_EQ(a.get_integer("other"), -7);
    EXPECT_FLOAT_EQ(a.get_float("state"), 0.5f) << "a float of the same name is its own";
    EXPECT_EQ(a.get_integer("State"), 0) << "names are exact";
}

TEST_F(AnimGraphTest, BoolParametersReadBackApartFromTheIntegersAndFalseWhenNeverSet) {
    eng::Animator& a = MakeAnimator();
    EXPECT_FALSE(a.get_bool("isSelected"));
    a.set_bool("isSelected", true);
    // An integer 0 written after the true would turn the flag off if the two kinds shared storage.
    a.set_integer("isSelected", 0);
    EXPECT_TRUE(a.get_bool("isSelected")) << "an integer of the same name is its own";
    a.set_bool("isSelected", false);
    EXPECT_FALSE(a.get_bool("isSelected")) << "the last value set";
}

TEST_F(AnimGraphTest, EventsLeaveAClipByARuleAndBadGraphsAreFormatErrors) {
    AnimationClip clip("c", 2);
    for (const char* text : {"A#1", "A#2", "B#1"}) {
        AnimationEvent ev;
        ev.string_parameter = text;
        clip.add_event(ev);
    }
    // The return value is the number of events removed: "A#1" and "B#1" match the suffix, "A#2"
    // stays.
    EXPECT_EQ(clip.remove_events_if([](const AnimationEvent& e) { return e.string_parameter.ends_with("#1"); }), 2u);
    ASSERT_EQ(clip.events().size(), 1u);
    EXPECT_EQ(clip.events()[0].string_parameter, "A#2");

    // The four refusals are a root that is not an object, a state without a name, a speed given as
    // a number instead of a parameter name, and a default that is not text.
    EXPECT_THROW(AnimGraphOverride::decode("g", "[1]"), eng::FormatError);
    EXPECT_THROW(AnimGraphOverride::decode("g", R"({"states":[{"slot":"x"}]})"), eng::FormatError);
    EXPECT_THROW(AnimGraphOverride::decode("g", R"({"states":[{"name":"X","speed":3}]})"), eng::FormatError);
    EXPECT_THROW(AnimGraphOverride::decode("g", R"({"default":1})"), eng::FormatError);
}

TEST_F(AnimGraphTest, AnAnimatorEntersItsGraphsDefaultStateWhenFirstEnabledOnly) {
    auto graph = AnimGraphOverride::decode("g", R"({"default":"Intro","states":[{"name":"Intro","slot":"intro"}]})");
    EXPECT_EQ(graph->default_state, "Intro");
    auto intro = Clip("intro", 0.5f, "Opened");
    ASSERT_TRUE(graph->set_slot("intro", intro.get()));
    go = eng::SceneObject::create("camera");
    // Switched off before the animator is added, so the controller can be set before the animator
    // is first enabled. Until then the state stays empty.
    go->set_active(false);
    eng::Animator& a = go->add<eng::Animator>();
    a.set_controller(graph);
    EXPECT_EQ(a.state(), "");
    go->set_active(true);
    EXPECT_EQ(a.state(), "Intro");
    EXPECT_TRUE(a.played_states().empty()) << "entered, not asked for";
    // 0.75 s of a 0.5 s clip is 1.5 passes, so the default state really played and was not just
    // named.
    step(3, 0.25f);
    EXPECT_GT(a.state_normalized_time(), 1) << "played through";
    a.play("Intro", 0.5f);
    go->set_active(false);
    go->set_active(true);
    EXPECT_EQ(a.state(), "Intro");
    EXPECT_LT(a.state_normalized_time(), 1) << "re-enabled: the state it was in, from its start";

    // MakeAnimator puts a new object into go, so the animator above is not used from here on.
    eng::Animator& plain = MakeAnimator();
    plain.set_controller(Graph());
    EXPECT_EQ(plain.state(), "") << "a graph without a default enters nothing";
}

}  // namespace

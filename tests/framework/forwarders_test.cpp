// Engine events forwarded to scripts and callbacks: pointer events, clip
// events and contacts.
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "engine/anim_events.h"
#include "engine/contacts.h"
#include "engine/ui/widgets.h"
#include "engine/ui_events.h"
#include "framework/HotBehaviour.h"
#include "framework/HotBehaviourAnimEvent.h"
#include "framework/HotBehaviourCollision.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotBehaviourTrigger.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::EventTriggerType;

// Scripts append one line per call to this list, so a test can compare which script ran, which
// operation, with what arguments and in what order. Events enter by direct delivery, queued UI
// events, clip playback, contacts or a stored call. For scripts, the operation is then looked up
// by name among those hosted on a target object. The list outlives a single test, so SetUp clears
// it, and SetUp also registers the classes that hosts refer to by text. Lookups that fail are
// checked through log entries.
std::vector<std::string> calls;

// Its operations differ in parameter count, so lookups by name and number of arguments can be told
// apart.
class Receiver : public HotBehaviour {
    ZR_CLASS(Receiver, HotBehaviour, "Tests.Forwarders.Receiver")

public:
    // The starting value would appear in the recorded calls if the host's text had not been bound
    // to the field.
    std::string name = "?";
    // The data may be null: a forwarder fired from code has no event to pass on.
    void OnPointer(eng::PointerEventData* data) {
        calls.push_back(name + ":OnPointer:" + (data ? std::to_string(data->pointer_id) : "null"));
    }
    void OnPlain() { calls.push_back(name + ":OnPlain"); }
    void OnAnim() { calls.push_back(name + ":OnAnim"); }
    void OnAnim3(std::string id, std::string param, std::string extra) {
        calls.push_back(name + ":OnAnim3:" + id + "|" + param + "|" + extra);
    }
    void Boom() { throw eng::InvalidOperationError("boom"); }

private:
    // Private in C++, yet reachable for forwarders, because they go by the registered names.
    void OnPrivate() { calls.push_back(name + ":OnPrivate"); }
};

// These names are what forwarders, clip events and stored calls search for, so an operation
// missing from this list could not be found by them.
void Receiver::RegisterMembers(eng::rt::ClassBuilder<Receiver>& c) {
    c.field("name", &Receiver::name);
    c.method("OnPointer", &Receiver::OnPointer);
    c.method("OnPlain", &Receiver::OnPlain);
    c.method("OnAnim", &Receiver::OnAnim);
    c.method("OnAnim3", &Receiver::OnAnim3);
    c.method("Boom", &Receiver::Boom);
    c.method("OnPrivate", &Receiver::OnPrivate);
}

// A host whose script offers no operation of its own, placed first in some tests to prove that the
// search passes it by.
class Silent : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(Silent, HotBehaviour, "Tests.Forwarders.Silent")
};

class ForwarderTest : public testing_support::EngineTest {
protected:
    // The base set-up goes first. The two test classes are registered by hand because hosts name
    // their class only by text, and this must be done before a test activates a host.
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
        RegisterAllClasses();
        eng::rt::register_class<Receiver>();
        eng::rt::register_class<Silent>();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
    }

    // A scene object with one host per script, in order; a Receiver's name comes
    // from the host's text table.
    eng::SceneObject& target(const std::string& objectName, const std::vector<std::pair<std::string, std::string>>& scripts) {
        auto go = eng::SceneObject::create(objectName);
        go->set_active(false);  // hosts wake up once they are filled in
        // The order given here is the order of the hosts on the object, and so decides which
        // script counts as the first.
        for (auto& [cls, name] : scripts) {
            auto& h = go->add<HotBehaviourRef>();
            h.SetReference("name", name);
            h.hotBehaviourName = cls;
        }
        go->set_active(true);
        return *go;
    }
    static eng::PointerEventData data(int id) {
        eng::PointerEventData d;
        d.pointer_id = id;
        return d;
    }
    // Delivers at once, so results can be checked on the next line. Events sent with eng::ui::post
    // wait for the next step instead.
    void fire(eng::SceneObject& go, EventTriggerType kind, int id = 1) {
        auto d = data(id);
        eng::ui::execute(go, kind, d);
    }
};

// ------------------------------------------------------------------ pointer events

TEST_F(ForwarderTest, ForwardsTheSixKindsAndOnlyThem) {
    auto anchor = eng::SceneObject::create("anchor");
    eng::SceneObject& t = target("target", {{"Tests.Forwarders.Receiver", "r"}});
    const EventTriggerType forwarded[] = {EventTriggerType::PointerDown, EventTriggerType::PointerUp,
                                          EventTriggerType::PointerClick, EventTriggerType::Drag,
                                          EventTriggerType::BeginDrag, EventTriggerType::EndDrag};
    for (auto kind : forwarded) HotBehaviourTrigger::Create(*anchor, &t, kind, "OnPointer");
    // Creating a forwarder for a kind that is not served succeeds; the error comes only when such
    // an event arrives.
    HotBehaviourTrigger::Create(*anchor, &t, EventTriggerType::PointerEnter, "OnPointer");
    HotBehaviourTrigger::Create(*anchor, &t, EventTriggerType::Scroll, "OnPointer");
    // One event trigger carries them all.
    ASSERT_EQ(anchor->get_all<eng::EventTrigger>().size(), 1u);

    int id = 0;
    for (auto kind : forwarded) {
        SCOPED_TRACE(eng::to_string(kind));
        calls.clear();
        // A fresh id per kind, 1 to 6, shows that the recorded call belongs to this event and that
        // its data was passed through.
        fire(*anchor, kind, ++id);
        EXPECT_EQ(calls, (std::vector<std::string>{"r:OnPointer:" + std::to_string(id)}));
    }
    calls.clear();
    fire(*anchor, EventTriggerType::PointerEnter);
    fire(*anchor, EventTriggerType::PointerEnter);
    fire(*anchor, EventTriggerType::Scroll);
    EXPECT_TRUE(calls.empty());
    // Two deliveries give two entries, so the report is made per event and not just once per
    // forwarder.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "暂未实现此触发类型：PointerEnter"), 2);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "暂未实现此触发类型：Scroll"), 1);
}

TEST_F(ForwarderTest, TheFirstHostWithTheOperationIsCalled) {
    auto anchor = eng::SceneObject::create("anchor");
    // A host without the operation is passed over; of two that have it, the first runs.
    eng::SceneObject& t = target("target", {{"Tests.Forwarders.Silent", ""}, {"Tests.Forwarders.Receiver", "first"}, {"Tests.Forwarders.Receiver", "second"}});
    // The three forwarders cover an operation with a parameter, one without and a private one; the
    // same search must find them all.
    HotBehaviourTrigger::Create(*anchor, &t, EventTriggerType::PointerClick, "OnPointer");
    HotBehaviourTrigger::Create(*anchor, &t, EventTriggerType::PointerDown, "OnPlain");
    HotBehaviourTrigger::Create(*anchor, &t, EventTriggerType::PointerUp, "OnPrivate");
    fire(*anchor, EventTriggerType::PointerClick, 7);
    fire(*anchor, EventTriggerType::PointerDown);
    fire(*anchor, EventTriggerType::PointerUp);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:OnPointer:7", "first:OnPlain", "first:OnPrivate"}));
    const std::string dup = "检测到目标上存在多个同名响应函数，只让第一个响应函数执行！方法名：";
    EXPECT_EQ(log->count(eng::LogLevel::Error, dup + "OnPointer"), 1);
    EXPECT_EQ(log->count(eng::LogLevel::Error, dup + "OnPlain"), 1);
    // Counting the bare prefix adds up all duplicate reports: one for each of the three events,
    // since two hosts have each operation.
    EXPECT_EQ(log->count(eng::LogLevel::Error, dup), 3);

    // Code can fire a forwarder without event data.
    calls.clear();
    // The object carries three forwarders and get returns the first, the one made for clicks, so
    // OnPointer runs with null.
    anchor->get<HotBehaviourTrigger>()->DoTrigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"first:OnPointer:null"}));
}

TEST_F(ForwarderTest, MissingReceiversAndSwitchedOffForwarders) {
    auto anchor = eng::SceneObject::create("anchor");
    eng::SceneObject& t = target("target", {{"Tests.Forwarders.Receiver", "r"}});
    auto& missing = HotBehaviourTrigger::Create(*anchor, &t, EventTriggerType::PointerClick, "Nope");
    auto& noTarget = HotBehaviourTrigger::Create(*anchor, nullptr, EventTriggerType::PointerDown, "OnPlain");
    auto& off = HotBehaviourTrigger::Create(*anchor, &t, EventTriggerType::PointerUp, "OnPlain");
    // A switched-off forwarder is silent: it neither calls its target nor logs, which is why the
    // count of warnings below stays at one.
    off.canTrigger = false;
    fire(*anchor, EventTriggerType::PointerClick);
    fire(*anchor, EventTriggerType::PointerDown);
    fire(*anchor, EventTriggerType::PointerUp);
    EXPECT_TRUE(calls.empty());
    // The text shows that the search accepts an operation with no parameter or with one.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "没有在目标对象(target)上找到此方法：Nope，应有参数数量：0个或1个"));
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "没有设置事件响应对象！"), 1);

    // A target destroyed since counts as none.
    noTarget.triggerTarget = &t;
    eng::destroy_now(t);
    fire(*anchor, EventTriggerType::PointerDown);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "没有设置事件响应对象！"), 2);

    // An error of the receiving operation reaches the event delivery, which logs it.
    eng::SceneObject& t2 = target("target2", {{"Tests.Forwarders.Receiver", "r"}});
    // Target and operation are read at each event, so an existing forwarder can be redirected
    // without creating a new one.
    missing.triggerTarget = &t2;
    missing.triggerFunc = "Boom";
    fire(*anchor, EventTriggerType::PointerClick);
    // The exception does not come out of fire, so a failing script does not break the code that
    // sends the event.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "InvalidOperationException: boom"));
}

TEST_F(ForwarderTest, CallbacksComeBeforeScripts) {
    auto anchor = eng::SceneObject::create("anchor");
    std::vector<std::string> got;
    // The callback forms need no target object. This one receives the event data, the other below
    // takes nothing.
    HotBehaviourTrigger::Create(*anchor, EventTriggerType::PointerClick, [&](eng::PointerEventData* d) {
        got.push_back("action:" + (d ? std::to_string(d->pointer_id) : std::string("null")));
    });
    HotBehaviourTrigger::Create(*anchor, EventTriggerType::PointerDown, [&] { got.push_back("plain"); });
    fire(*anchor, EventTriggerType::PointerClick, 3);
    fire(*anchor, EventTriggerType::PointerDown);
    // Firing by hand gives the first callback null in place of data, so a callback has to cope
    // with null. The forwarders come back in the order of their creation.
    for (auto* t : anchor->get_all<HotBehaviourTrigger>()) t->DoTrigger();
    EXPECT_EQ(got, (std::vector<std::string>{"action:3", "plain", "action:null", "plain"}));
}

// A drag that ends over a button would otherwise also count as a click on it. The lock belongs to
// the object, not to one forwarder.
TEST_F(ForwarderTest, ADragSuppressesClicksUntilOneFrameAfterItsEnd) {
    auto anchor = eng::SceneObject::create("anchor");
    int clicks = 0, otherClicks = 0, drags = 0;
    HotBehaviourTrigger::Create(*anchor, EventTriggerType::PointerClick, [&] { ++clicks; });
    HotBehaviourTrigger::Create(*anchor, EventTriggerType::Drag, [&] { ++drags; });
    HotBehaviourTrigger::Create(*anchor, EventTriggerType::PointerClick, [&] { ++otherClicks; });
    // Events arrive in the UI-event phase of each frame, before routines run.
    auto frame = [&](std::vector<EventTriggerType> kinds) {
        // Posting only queues the events. They are delivered in the given order inside step, so a
        // BeginDrag listed before a click takes effect before it.
        for (auto k : kinds) eng::ui::post(*anchor, k);
        step();
        // Returns the running total, so an unchanged number means that the click of this frame was
        // held back.
        return clicks;
    };
    EXPECT_EQ(frame({EventTriggerType::PointerClick}), 1);
    // The lock applies from BeginDrag onwards, even to a click later in the same frame.
    EXPECT_EQ(frame({EventTriggerType::BeginDrag, EventTriggerType::PointerClick}), 1);
    EXPECT_TRUE(HotBehaviourTrigger::IsClickSuppressed(*anchor));
    EXPECT_EQ(frame({EventTriggerType::Drag, EventTriggerType::PointerClick}), 1);
    EXPECT_EQ(frame({EventTriggerType::EndDrag, EventTriggerType::PointerClick}), 1);  // the frame the drag ends
    EXPECT_EQ(frame({EventTriggerType::PointerClick}), 1);                               // the next frame
    // The click of this frame came before the routines ran, so it was still dropped, but the lock
    // was released later in the same frame. The total therefore rises to 2 only in the frame
    // after.
    EXPECT_FALSE(HotBehaviourTrigger::IsClickSuppressed(*anchor));
    EXPECT_EQ(frame({EventTriggerType::PointerClick}), 2);  // the second frame after the end
    EXPECT_EQ(otherClicks, 2);  // every click forwarder of the object was held back
    // BeginDrag and EndDrag do not count as Drag, so one posted Drag gives exactly one call.
    EXPECT_EQ(drags, 1);

    // Another object's clicks are not affected by this drag.
    auto other = eng::SceneObject::create("other");
    int elsewhere = 0;
    HotBehaviourTrigger::Create(*other, EventTriggerType::PointerClick, [&] { ++elsewhere; });
    // The new drag on the anchor comes first in the same frame, so a lock shared between objects
    // would swallow the click on the other one.
    eng::ui::post(*anchor, EventTriggerType::BeginDrag);
    eng::ui::post(*other, EventTriggerType::PointerClick);
    step();
    EXPECT_EQ(elsewhere, 1);
}

TEST_F(ForwarderTest, RemovedForwardersForwardNothing) {
    auto anchor = eng::SceneObject::create("anchor");
    int clicks = 0;
    auto& a = HotBehaviourTrigger::Create(*anchor, EventTriggerType::PointerClick, [&] { ++clicks; });
    HotBehaviourTrigger::Create(*anchor, EventTriggerType::PointerDown, [&] { ++clicks; });
    // A forwarder destroyed on its own leaves listeners behind that do nothing.
    eng::destroy_now(a);
    fire(*anchor, EventTriggerType::PointerClick);
    EXPECT_EQ(clicks, 0);
    fire(*anchor, EventTriggerType::PointerDown);
    // Destroying one forwarder must not disturb another that shares the same event trigger.
    EXPECT_EQ(clicks, 1);

    HotBehaviourTrigger::ClearAll(*anchor);
    EXPECT_TRUE(anchor->get_all<HotBehaviourTrigger>().empty());
    // ClearAll also removes the event trigger itself, so later events find no listener at all.
    EXPECT_EQ(anchor->get<eng::EventTrigger>(), nullptr);
    fire(*anchor, EventTriggerType::PointerDown);
    EXPECT_EQ(clicks, 1);
    // A forwarder that removes itself while handling its event.
    auto& self = HotBehaviourTrigger::Create(*anchor, EventTriggerType::PointerClick, [] {});
    // The callback needs a reference to its own forwarder, which exists only after Create, so the
    // placeholder is replaced here.
    self.triggerActionNoParam = [&self, &clicks] {
        ++clicks;
        self.DestroySelf();
    };
    fire(*anchor, EventTriggerType::PointerClick);
    // The first event raised clicks from 1 to 2 and removed the forwarder, so this second one must
    // add nothing.
    fire(*anchor, EventTriggerType::PointerClick);
    EXPECT_EQ(clicks, 2);
    // The frame after a self-removal must still run through to its end.
    step();
}

TEST_F(ForwarderTest, AForwarderOnATemplateSetsItselfUpInTheCopy) {
    auto root = eng::SceneObject::create("panel");
    // Inactive while it is being filled, so that the scripts and the forwarder start with their
    // tables and targets complete.
    root->set_active(false);
    auto child = eng::SceneObject::create("button", &root->transform());
    auto& host = child->add<HotBehaviourRef>();
    host.hotBehaviourName = "Tests.Forwarders.Receiver";
    host.SetReference("name", std::string("original"));
    // Added directly and not through Create, so no event kind is given. The test then relies on a
    // click being the default kind.
    auto& fwd = root->add<HotBehaviourTrigger>();
    // The target lies inside the template. The copy must therefore point to its own child and not
    // to this one.
    fwd.triggerTarget = child;
    fwd.triggerFunc = "OnPlain";
    root->set_active(true);
    step();  // set up before its first frame
    fire(*root, EventTriggerType::PointerClick);
    EXPECT_EQ(calls, (std::vector<std::string>{"original:OnPlain"}));

    // The copy's script binds from the copied tables.
    calls.clear();
    // Changed after the original's script was bound, so the name "copy" in the result shows that
    // the copy has a script of its own, filled from the copied table.
    host.SetReference("name", std::string("copy"));
    auto copy = eng::instantiate(*root);
    step();
    fire(*copy, EventTriggerType::PointerClick);
    EXPECT_EQ(calls, (std::vector<std::string>{"copy:OnPlain"}));
}

// ------------------------------------------------------------------ clip events

class AnimForwarderTest : public ForwarderTest {
protected:
    void SetUp() override {
        ForwarderTest::SetUp();
        animated = eng::SceneObject::create("animated");
        animator = &animated->add<eng::Animator>();
        // The clip lasts one second; the capped event times and the playback steps in these tests
        // are measured against that.
        clip = std::make_shared<eng::AnimationClip>("attack", 1.0f);
    }
    eng::Ref<eng::SceneObject> animated;
    // Borrowed from the animated object, so it must not be used after that object is destroyed.
    eng::Animator* animator = nullptr;
    std::shared_ptr<eng::AnimationClip> clip;
};

TEST_F(AnimForwarderTest, ClipEventsAreAddedOnceAndCappedAtTheClipLength) {
    eng::SceneObject& t = target("receiver", {{"Tests.Forwarders.Receiver", "r"}});
    // A time of 5.0 lies beyond the one-second clip and is cut to 1.0, since playback would
    // otherwise never reach it.
    HotBehaviourAnimEvent::CreateClipEvent(*animator, *clip, "hit", "3", "", 5.0f, "OnAnim3", &t);
    // The same operation and texts count as the same event whatever the time, so nothing is added
    // and the first time stays. The next call differs in its texts and does add an event.
    HotBehaviourAnimEvent::CreateClipEvent(*animator, *clip, "hit", "3", "", 0.5f, "OnAnim3", &t);
    HotBehaviourAnimEvent::CreateClipEvent(*animator, *clip, "hit", "4", "x", 0.25f, "OnAnim3", &t);
    ASSERT_EQ(clip->events().size(), 2u);
    // The text is operation, id, parameter and extra joined by "#". Events are kept in time order,
    // so the one added last, at 0.25, comes first. An empty extra still leaves its "#", which
    // keeps the number of parts at four.
    EXPECT_EQ(clip->events()[0].string_parameter, "OnAnim3#hit#4#x");
    EXPECT_EQ(clip->events()[1].string_parameter, "OnAnim3#hit#3#");
    EXPECT_EQ(clip->events()[1].time, 1.0f);
    EXPECT_EQ(clip->events()[1].function_name, "OnTriggerAnimEvent");
    // Three calls leave a single forwarder on the animated object, which serves the clip's events
    // together.
    ASSERT_EQ(animated->get_all<HotBehaviourAnimEvent>().size(), 1u);
    EXPECT_EQ(animated->get<HotBehaviourAnimEvent>()->triggerTarget.get(), &t);

    // Playing the clip delivers both events by name, in time order, once each.
    animator->play(*clip);
    // Sixty steps of 1/30 second make two seconds, well past the end of the clip. The event at
    // exactly 1.0 must fire too, and neither may fire twice.
    step(60, 1.0f / 30);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnAnim3:hit|4|x", "r:OnAnim3:hit|3|"}));
    EXPECT_FALSE(animator->is_playing());
}

TEST_F(AnimForwarderTest, EventTextForms) {
    eng::SceneObject& t = target("receiver", {{"Tests.Forwarders.Receiver", "first"}, {"Tests.Forwarders.Receiver", "second"}});
    auto& fwd = animated->add<HotBehaviourAnimEvent>();
    EXPECT_EQ(fwd.triggerTarget.get(), animated.get());  // its own object until told otherwise
    fwd.triggerTarget = &t;
    fwd.OnTriggerAnimEvent("OnAnim");
    // The first part names the operation, the next three are its arguments, and further parts are
    // dropped.
    fwd.OnTriggerAnimEvent("OnAnim3#a#b#c#ignored");
    EXPECT_EQ(calls, (std::vector<std::string>{"first:OnAnim", "first:OnAnim3:a|b|c"}));
    const std::string dup = "检测到目标上存在多个同名响应函数，只让第一个响应函数执行！方法名：";
    // "OnAnim" is also the beginning of "OnAnim3", so this count covers the reports of both events
    // above.
    EXPECT_EQ(log->count(eng::LogLevel::Error, dup + "OnAnim"), 2);  // one per event, for the second host
    for (auto& e : log->entries()) {
        if (e.text.find(dup) == 0) {
            // The entry points to the target with the duplicate hosts, not to the object that
            // carries the forwarder.
            EXPECT_EQ(e.context_id, t.instance_id());
        }
    }

    // The three-text form is looked up with three texts only.
    fwd.OnTriggerAnimEvent("OnAnim#a#b#c");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "没有在目标对象(receiver)上找到此方法：OnAnim，期望参数个数：3"));
    fwd.OnTriggerAnimEvent("Nope");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "没有在目标对象(receiver)上找到此方法：Nope，期望参数个数：0"));
    // Two or three parts are not a form the forwarder serves.
    calls.clear();
    fwd.OnTriggerAnimEvent("OnAnim3#a#b");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "animation event text needs one part or at least four parts"));

    // No target: nothing at all.
    log->clear();
    fwd.triggerTarget = nullptr;
    // With no target the clip forwarder stays silent, unlike the pointer forwarder, which logs a
    // warning.
    fwd.OnTriggerAnimEvent("OnAnim");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(AnimForwarderTest, PlaybackFiresEventsItCrossesAcrossLoops) {
    auto& fwd = animated->add<HotBehaviourAnimEvent>();
    eng::SceneObject& t = target("receiver", {{"Tests.Forwarders.Receiver", "r"}});
    fwd.triggerTarget = &t;
    clip->loop = true;
    // The text "OnAnim3#start##" splits into four parts, the last two empty, so it is a valid
    // three-text call.
    clip->add_event({0.0f, "OnTriggerAnimEvent", "OnAnim3#start##", 0, 0});
    clip->add_event({0.5f, "OnTriggerAnimEvent", "OnAnim3#half##", 0, 0});
    animator->play(*clip);
    // The first step includes time 0, or the start event would be lost. Later windows leave out
    // their left end, so an event on a border fires once.
    step(1, 0.25f);  // [0, 0.25]
    step(1, 0.3f);   // (0.25, 0.55]
    step(1, 0.3f);   // (0.55, 0.85]
    // 0.85 + 0.3 = 1.15 wraps round to 0.15. The window crosses the loop point, and the start
    // event fires a second time.
    step(1, 0.3f);   // (0.85, 1] and [0, 0.15]
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnAnim3:start||", "r:OnAnim3:half||", "r:OnAnim3:start||"}));

    // A disabled animator does not advance; an event nobody takes is reported.
    animator->set_enabled(false);
    // From 0.15, another 0.9 seconds would cross both events again, so an unchanged count proves
    // that the time stood still.
    step(3, 0.3f);
    EXPECT_EQ(calls.size(), 3u);
    auto bare = eng::SceneObject::create("bare");
    // Sent directly, without a clip or an animator; the last argument only supplies the animation
    // name for the message.
    eng::anim::send_event(*bare, {0, "Other", "", 0, 0}, "attack");
    EXPECT_TRUE(log->has(eng::LogLevel::Error,
                         "AnimationEvent 'Other' on animation 'attack' has no receiver! Are you missing a component?"));
}

// ------------------------------------------------------------------ contacts

TEST_F(ForwarderTest, ContactsReachTheCallbacksOfBothSides) {
    auto a = eng::SceneObject::create("a");
    auto b = eng::SceneObject::create("b");
    std::vector<std::string> got;
    // Builds a callback that notes its label and the name of the object handed to it, so the
    // result shows that each side is told about the other one.
    auto tell = [&](const std::string& what) {
        return [&got, what](const eng::Collision& c) { got.push_back(what + ":" + c.game_object->name()); };
    };
    HotBehaviourCollision::Create(*a, tell("old-enter"), tell("old-exit"));
    // A second Create on the same object reuses its forwarder and replaces both callbacks, so the
    // "old" labels must not appear.
    auto& ca = HotBehaviourCollision::Create(*a, tell("a-enter"), tell("a-exit"));
    HotBehaviourCollision::Create(*b, tell("b-enter"), nullptr);
    EXPECT_EQ(a->get_all<HotBehaviourCollision>().size(), 1u);
    EXPECT_EQ(a->get<HotBehaviourCollision>(), &ca);

    eng::contacts::begin(*a, *b, {1, 2, 3}, {0, 1, 0});
    eng::contacts::end(*a, *b);
    // Side a is told before side b. The end of the contact adds a single entry because b was given
    // no exit callback, which is allowed.
    EXPECT_EQ(got, (std::vector<std::string>{"a-enter:b", "b-enter:a", "a-exit:b"}));

    // A disabled forwarder still hears of contacts; an inactive object does not.
    got.clear();
    ca.set_enabled(false);
    b->set_active(false);
    eng::contacts::begin(*a, *b);
    // Only b's own callback falls silent. The active side a still hears of the contact, although
    // its forwarder is disabled and its partner inactive.
    EXPECT_EQ(got, (std::vector<std::string>{"a-enter:b"}));
}

// ------------------------------------------------------------------ stored clicks

// A template button's stored call naming an operation of a script reaches the
// script through its host: the host itself or the object that carries it (the
// first host whose script has the operation), also when the call is the
// host's "InvokeHotMethod" with the operation's name as its argument. Other
// calls with arguments, and operations no script has, stay unanswered, with
// the stored call's warning.
TEST_F(ForwarderTest, AStoredCallNamingAScriptOperationReachesTheScript) {
    eng::SceneObject& t = target("target", {{"Tests.Forwarders.Silent", ""}, {"Tests.Forwarders.Receiver", "r"}});
    HotBehaviourRef* receiverHost = nullptr;
    // Searches by class name because the object carries two hosts and the first one belongs to
    // Silent.
    for (auto& c : t.components())
        if (auto* h = dynamic_cast<HotBehaviourRef*>(c.get()); h && h->hotBehaviourName == "Tests.Forwarders.Receiver")
            receiverHost = h;
    ASSERT_NE(receiverHost, nullptr);
    // The field calls holds the expected lines; the plain name calls in the loop below is still
    // the shared list.
    struct Case {
        eng::Object* target;
        std::string method;
        std::vector<std::string> args;
        std::vector<std::string> calls;
        bool warned;
    };
    // A plain name works only without arguments, so OnPlain with "x" is refused. InvokeHotMethod
    // needs exactly the operation's name as its one argument, and an extra "x" makes the row fail.
    // Naming the object or the host as target gives the same result.
    const std::vector<Case> cases{{&t, "OnPlain", {}, {"r:OnPlain"}, false},
                                  {receiverHost, "OnPlain", {}, {"r:OnPlain"}, false},
                                  {&t, "OnPlain", {"x"}, {}, true},
                                  {&t, "OnNothing", {}, {}, true},
                                  {&t, "InvokeHotMethod", {"OnPlain"}, {"r:OnPlain"}, false},
                                  {receiverHost, "InvokeHotMethod", {"OnPlain"}, {"r:OnPlain"}, false},
                                  {&t, "InvokeHotMethod", {"OnNothing"}, {}, true},
                                  {&t, "InvokeHotMethod", {"OnPlain", "x"}, {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " with " + std::to_string(c.args.size()) + " arguments");
        calls.clear();
        // Cleared for each row, or a warning from an earlier row could satisfy or spoil a later
        // check.
        log->clear();
        eng::PersistentCall call;
        call.target = eng::Ref<eng::Object>(c.target);
        call.method = c.method;
        call.args = c.args;
        call.invoke();
        EXPECT_EQ(calls, c.calls);
        // Compares in both directions: answered calls must leave no warning, and unanswered ones
        // must name the stored method, such as InvokeHotMethod, not its argument.
        EXPECT_EQ(log->has(eng::LogLevel::Warning, "no operation " + c.method), c.warned);
    }
}

}  // namespace

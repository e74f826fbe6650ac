// The transition effects: icons flying to a target, the cloud cover, floating
// award notices, the curve flights and the animated model view.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/layers.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "player/AwardResItemCtrl.h"
#include "presentation/SkinnedMeshCombiner.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/Anim2DUI.h"
#include "ui/effects/CloudAnimDialog.h"
#include "ui/effects/CurveItems.h"
#include "player/FloatWords.h"
#include "ui/effects/FlyEffectController.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"

namespace {

// Frames of 1/64 s: sums of them are exact, so times compare to the frame.
constexpr float kDt = 1.0f / 64;

// Times in these tests are differences of this clock, which the stepped frames move on.
double now() { return eng::Time::time_double(); }

// `extra` is pasted straight after the LayoutRect entry inside the components array, so it has to
// begin with a comma. `children` is a comma-separated run of whole objects without the outer
// brackets.
std::string rect_object(const std::string& name, const std::string& extra = "", const std::string& children = "") {
    std::string s = R"({"name":")" + name + R"(","components":[{"type":"LayoutRect"})" + extra + "]";
    // Without children the key is left out altogether instead of writing an empty array.
    if (!children.empty()) s += R"(,"children":[)" + children + "]";
    return s + "}";
}
std::string template_of(const std::string& root) { return R"({"format":"zr.template/1","root":)" + root + "}"; }
// The result starts with a comma, so it can be passed as `extra` or follow a first component.
// `refs` holds only the inner "name":{"ref":"id"} pairs; the braces are added here.
std::string script(const std::string& name, const std::string& refs = "") {
    std::string s = R"(,{"type":"HotBehaviourRef","hotBehaviourName":")" + name + "\"";
    if (!refs.empty()) s += R"(,"_referencesObject":{)" + refs + "}";
    return s + "}";
}

// Adds time-driven stepping to the dialog fixture. Each fixture below writes its templates first
// and then uses these helpers to watch an effect frame by frame.
class EffectsTest : public testing_support::DialogTest {
protected:
    // Steps frames until `done` or `seconds` have passed; answers whether it came.
    template <class F>
    bool run_until(F done, double seconds) {
        // The frame is stepped before `done` is asked, so a condition that already holds still
        // costs one frame, and one that comes true on the last frame still counts.
        double end = now() + seconds;
        while (now() < end) {
            step(1, kDt);
            if (done()) return true;
        }
        return false;
    }
    void run_for(double seconds) {
        // The predicate never holds, so the full time passes, rounded up to whole frames: 0.9 s is
        // 57.6 frames, so 58 are stepped and 0.90625 s go by.
        run_until([] { return false; }, seconds);
    }
};

// ---------------------------------------------------------------- fly to target

class FlyTest : public EffectsTest {
protected:
    // The templates are written before the dialog exists, so they are in place whenever it loads
    // them. The three named children are the points that the dialog looks up on its first show.
    void SetUp() override {
        EffectsTest::SetUp();
        write("BuildOut/ScenePrefabs/Common/FlyEffectDialog.prefab",
              template_of(rect_object("FlyEffectDialog", "",
                                      rect_object("OccupyPoint_TF") + "," + rect_object("Bag_TF") + "," +
                                          rect_object("Car_TF"))));
        write("Tests/Star.prefab", template_of(rect_object("Star")));
        fly = UIDialog::CreateDialog<FlyEffectController>();
        ASSERT_TRUE(fly);
        target = eng::SceneObject::create("Target", &panel->transform());
        target->add<eng::LayoutRect>();
        // The landing check in `start` compares icons with these same coordinates, so the two
        // places must change together.
        target->transform().set_position({400, 300, 0});
    }

    // What one flight did. The optional times stay empty until their event comes, so a missing
    // callback differs from one at time zero. The icon references turn none once their objects are
    // destroyed, which is how the tests see that an icon has gone.
    struct Record {
        std::vector<int> processed;
        std::vector<double> landings;
        std::optional<double> total;
        std::optional<double> hidden;
        // A count and not a flag, so that a second call of the end callback would show.
        int ended = 0;
        std::vector<eng::Ref<eng::SceneObject>> icons;
        bool iconAtTargetWhenLanding = true;
    };
    // Starts a flight of `count` icons and records what it does.
    void start(Record& r, int count, eng::Transform* to) {
        // The callbacks keep a reference to `r`, so the record must outlive the flight. They
        // report, in turn, each icon with its index, each landing, the total after the last
        // landing, and the end of the flight, which also comes when the flight is cut short.
        fly->Fly({-200, -100, 0}, "Tests/Star", count, to,
                 [&r](int i, eng::Ref<eng::SceneObject> icon) {
                     r.processed.push_back(i);
                     r.icons.push_back(icon);
                 },
                 [&r] {
                     r.landings.push_back(now());
                     // The landing callback is not told which icon landed, so every icon still
                     // alive is searched for one at the target. This needs the callback to run
                     // before the landed icon is destroyed.
                     bool any = false;
                     for (auto& icon : r.icons)
                         if (icon && std::abs(icon->transform().position().x - 400) < 1e-3f &&
                             std::abs(icon->transform().position().y - 300) < 1e-3f)
                             any = true;
                     // Once false it stays false, so a single landing away from the target is
                     // enough to fail the check.
                     r.iconAtTargetWhenLanding = r.iconAtTargetWhenLanding && any;
                 },
                 [&r] { r.total = now(); }, [&r] { ++r.ended; });
    }
    // Steps until the dialog is hidden, noting when.
    void run_flight(Record& r, double seconds = 4) {
        // The predicate answers false even after the hide, so the whole of `seconds` is stepped
        // and a late callback still reaches the record. Only the first inactive frame is noted as
        // the hide.
        run_until(
            [&] {
                if (!r.hidden && !fly->gameObject->active_self()) r.hidden = now();
                return false;
            },
            seconds);
    }

    std::shared_ptr<FlyEffectController> fly;
    eng::Ref<eng::SceneObject> target;
};

TEST_F(FlyTest, TheFirstShowFindsTheThreeTargetPoints) {
    Record r;
    // A flight without icons is enough to show the dialog and have its points looked up.
    start(r, 0, &target->transform());
    ASSERT_TRUE(fly->wrapper);
    EXPECT_EQ(fly->OccupyPoint_TF->owner().name(), "OccupyPoint_TF");
    EXPECT_EQ(fly->Bag_TF->owner().name(), "Bag_TF");
    EXPECT_EQ(fly->Car_TF->owner().name(), "Car_TF");
    EXPECT_EQ(&fly->content(), fly->wrapper->gameObject.get());
}

TEST_F(FlyTest, IconsLandOneTenthOfASecondApartAndTheDialogHidesAfterTheLast) {
    // The three flights use the same dialog one after the other, so this also covers showing it
    // again after a hide.
    for (int n : {1, 3, 5}) {
        SCOPED_TRACE(n);
        Record r;
        double started = now();
        start(r, n, &target->transform());
        EXPECT_TRUE(fly->gameObject->active_self()) << "shown at once";
        step(1, kDt);
        // The flight begins its work on the first frame after the call, so the landing times are
        // measured from here and not from `started`.
        double firstFrame = now();
        ASSERT_LT(firstFrame - started, kDt * 1.5);
        // Later moves of the target are not followed.
        target->transform().set_position({400, 300, 0});
        // The default 4 s covers the longest case: with five icons the last lands at about 1.4 s
        // and the total follows at about 1.6 s.
        run_flight(r);

        std::vector<int> indices;
        for (int i = 0; i < n; ++i) indices.push_back(i);
        EXPECT_EQ(r.processed, indices);
        ASSERT_EQ(r.landings.size(), static_cast<size_t>(n));
        EXPECT_TRUE(r.iconAtTargetWhenLanding);
        // Each 0.1 s wait ends on the first frame past it, so icon i may be up
        // to i frames late besides the frame of its own start.
        for (int i = 0; i < n; ++i) {
            // For icon 2 the bounds are 0.2 + 1 - 1/64, about 1.184 s, and 1.2 + 4/64, about 1.263
            // s. The flight itself takes one second and the start is delayed by 0.1 s per icon.
            EXPECT_GE(r.landings[i] - firstFrame, 0.1 * i + 1 - kDt) << "icon " << i;
            EXPECT_LE(r.landings[i] - firstFrame, 0.1 * i + 1 + (i + 2) * kDt) << "icon " << i;
        }
        ASSERT_TRUE(r.total);
        // The dialog waits 0.2 s after the last landing before it reports the total.
        EXPECT_NEAR(*r.total - r.landings.back(), 0.2, 2 * kDt);
        ASSERT_TRUE(r.hidden);
        EXPECT_NEAR(*r.hidden, *r.total, kDt) << "hidden right after total";
        EXPECT_EQ(r.ended, 1);
        for (auto& icon : r.icons) EXPECT_TRUE(eng::is_none(icon)) << "each icon goes when it lands";
    }
}

TEST_F(FlyTest, TheTargetIsTakenWhereItIsOneFrameLater) {
    Record r;
    start(r, 1, &target->transform());
    // Moved before the first frame: the icon flies to the new place.
    target->transform().set_position({-50, 20, 0});
    // This frame reads the target's position and creates the icon, so moving the target afterwards
    // cannot change the flight.
    step(1, kDt);
    // Back to the place that the landing check looks for. An icon following the target would land
    // here and turn the last expectation around.
    target->transform().set_position({400, 300, 0});
    ASSERT_EQ(r.icons.size(), 1u);
    eng::Ref<eng::SceneObject> icon = r.icons[0];
    EXPECT_NEAR(icon->transform().position().x, -200, 1e-3) << "starts at the given point";
    run_until([&] { return r.landings.size() == 1; }, 2);
    // The icon comes down at (-50, 20), so the search around (400, 300) finds nothing and the flag
    // turns false.
    EXPECT_FALSE(r.iconAtTargetWhenLanding) << "not at the later position";
}

TEST_F(FlyTest, NoIconsStillShowsAndHidesWithTotal) {
    Record r;
    start(r, 0, &target->transform());
    step(1, kDt);
    double firstFrame = now();
    run_flight(r, 1);
    EXPECT_TRUE(r.processed.empty());
    EXPECT_TRUE(r.landings.empty());
    ASSERT_TRUE(r.total);
    // With nothing to wait for, only the closing 0.2 s remains, counted from the first frame.
    EXPECT_NEAR(*r.total - firstFrame, 0.2, 2 * kDt);
    ASSERT_TRUE(r.hidden);
}

TEST_F(FlyTest, AGoneTargetHidesTheDialogWithoutIconsOrCallbacks) {
    Record r;
    start(r, 3, &target->transform());
    // Destroyed immediately, before any frame is stepped, so the flight already finds no target
    // when it comes to read the position.
    eng::destroy_now(*target);
    run_flight(r, 2);
    ASSERT_TRUE(r.hidden);
    // This is a limit on the clock reading itself and not on a difference, so the test depends on
    // a clock that starts near zero.
    EXPECT_LT(*r.hidden, 3 * kDt);
    EXPECT_TRUE(r.processed.empty());
    EXPECT_TRUE(r.landings.empty());
    EXPECT_FALSE(r.total);
    // The end is reported even though the total is not, so a caller waiting for the flight is
    // released.
    EXPECT_EQ(r.ended, 1);
}

TEST_F(FlyTest, OverlappingFlightsShareTheDialogAndTheFirstToFinishEndsTheOther) {
    Record a, b;
    start(a, 3, &target->transform());  // total at about 1.4 s
    run_for(0.3);
    start(b, 1, &target->transform());  // would total at about 1.5 s
    // Only `a` is followed to the hide, but `b` still collects its own callbacks during these
    // frames.
    run_flight(a, 3);
    ASSERT_TRUE(a.total);
    // The icon of `b` starts at 0.3 s and lands at about 1.3 s, just before the total of `a` at
    // about 1.4 s hides the dialog.
    EXPECT_EQ(b.landings.size(), 1u) << "its icon still lands";
    EXPECT_FALSE(b.total) << "ended early by the hide";
    EXPECT_FALSE(fly->gameObject->active_self());
    EXPECT_EQ(a.ended, 1);
    EXPECT_EQ(b.ended, 1) << "a caller waiting on the early-ended flight hears of its end";
    // Runs well past the 1.5 s at which `b` would have reported its total, to show that nothing of
    // it is left pending.
    run_for(2);
    EXPECT_EQ(b.ended, 1);
    EXPECT_FALSE(b.total);
    Record c;  // the next flight starts afresh
    start(c, 1, &target->transform());
    // Two seconds leave room for the one-second flight and the closing 0.2 s.
    run_flight(c, 2);
    EXPECT_TRUE(c.total);
    EXPECT_EQ(c.ended, 1);
    EXPECT_EQ(a.ended + b.ended, 2);
}

TEST_F(FlyTest, AMissingIconTemplateFliesNothingAndStillEnds) {
    Record r;
    // The per-icon callback is empty and the end callback is left out, so the flight also has to
    // get through without them.
    fly->Fly({0, 0, 0}, "Tests/NoSuchIcon", 2, &target->transform(), {}, [&r] { r.landings.push_back(now()); },
             [&r] { r.total = now(); });
    run_flight(r, 2);
    EXPECT_TRUE(r.landings.empty());
    // The total still comes, unlike with a missing target, where the flight breaks off without it.
    EXPECT_TRUE(r.total);
    EXPECT_TRUE(r.hidden);
}

// ---------------------------------------------------------------- cloud cover

class CloudTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        write("BuildOut/ScenePrefabs/Common/CloudAnimDialog.prefab",
              template_of(rect_object("CloudAnimDialog", "", rect_object("Clouds", R"(,{"type":"Animator"})"))));
        cloud = UIDialog::CreateDialog<CloudAnimDialog>();
        ASSERT_TRUE(cloud);
    }
    // Packs the callback the way the cloud dialog takes it from its show arguments: one boxed
    // value, tagged with its type. `runs` is held by reference and `at` by pointer, so both must
    // outlive the pending action.
    static eng::rt::Args action(int& runs, std::optional<double>* at = nullptr) {
        ZRCallBackVoid cb([&runs, at] {
            ++runs;
            if (at) *at = now();
        });
        return {eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(cb), eng::rt::type_of<ZRCallBackVoid>())};
    }
    // A loading request blocks input while its id is in this list, so membership stands for "still
    // blocked".
    static bool open(const std::string& id) {
        for (auto& open : AlertLoading::Instance()->OpenIds())
            if (open == id) return true;
        return false;
    }
    std::shared_ptr<CloudAnimDialog> cloud;
};

TEST_F(CloudTest, AShowHoldsALoadingRequestForOneSecondThenRunsTheAction) {
    int runs = 0;
    std::optional<double> ranAt;
    eng::rt::Args args = action(runs, &ranAt);
    double shownAt = now();
    // The show plays "Enter" and opens the loading request in the same call; the checks below run
    // before any frame is stepped.
    UIUtils::Show(cloud, &args);
    ASSERT_TRUE(cloud->CloudAnimator);
    EXPECT_EQ(cloud->CloudAnimator->owner().name(), "Clouds");
    EXPECT_EQ(cloud->CloudAnimator->played_states(), std::vector<std::string>{"Enter"});
    ASSERT_FALSE(cloud->loadingId.empty());
    EXPECT_TRUE(open(cloud->loadingId));
    run_for(0.9);
    EXPECT_TRUE(open(cloud->loadingId)) << "input stays blocked while the clouds close";
    EXPECT_EQ(runs, 0);
    // The clock stands at about 0.91 s here, so the window reaches past 1.2 s and the exact moment
    // is checked through `ranAt`.
    run_until([&] { return runs > 0; }, 0.3);
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(ranAt);
    EXPECT_NEAR(*ranAt - shownAt, 1.0, 2 * kDt);
    EXPECT_FALSE(open(cloud->loadingId));
    // A further second shows that the action does not repeat.
    run_for(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(cloud->gameObject->active_self()) << "the clouds stay until hidden";
}

TEST_F(CloudTest, HidingEarlyPartsTheCloudsAtOnceAndTheActionStillRuns) {
    int runs = 0;
    eng::rt::Args args = action(runs);
    UIUtils::Show(cloud, &args);
    run_for(0.5);
    // Hidden at 0.5 s, halfway through the show's second. "Quit" plays in the call itself, while
    // the object stays active until the parting is over.
    cloud->Hide();
    EXPECT_EQ(cloud->CloudAnimator->played_states(), (std::vector<std::string>{"Enter", "Quit"}));
    EXPECT_TRUE(cloud->gameObject->active_self()) << "the parting takes a second";
    // Brings the clock to about 1.06 s: past the show's end at 1.0 s, before the hide completes at
    // about 1.5 s.
    run_for(0.55);
    EXPECT_EQ(runs, 1) << "the show's second ends first";
    EXPECT_FALSE(open(cloud->loadingId));
    EXPECT_TRUE(cloud->gameObject->active_self());
    // Now at about 1.56 s, just after the parting has ended.
    run_for(0.5);
    EXPECT_FALSE(cloud->gameObject->active_self());

    // The hide cleared the action: a show without arguments runs nothing.
    eng::rt::Args none;
    UIUtils::Show(cloud, &none);
    // Longer than the one-second wait of this second show, so an action left over from the first
    // would have run by now.
    run_for(1.5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cloud->CloudAnimator->played_states().back(), "Enter");
}

class CloudCtrlTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // Here the script sits on the template's root and gets its animator through the reference
        // to the id "clouds", not by a lookup in the code.
        write("BuildOut/ScenePrefabs/Territory/CloudAnimDialog.prefab",
              template_of(R"({"name":"CloudAnimDialog","components":[{"type":"LayoutRect"})" +
                          script("CloudAnimDialogCtrl", R"("CloudAnimator":{"ref":"clouds"})") +
                          R"(],"children":[{"id":"clouds","name":"Clouds","components":[{"type":"LayoutRect"},{"type":"Animator"}]}]})"));
        // Without another child on the canvas, the check for the last sibling index would hold
        // whatever the order.
        eng::SceneObject::create("Other", &screen_space->transform());
    }
};

TEST_F(CloudCtrlTest, TheActionRunsAfterPointNineSecondsAndTheOpeningClosesTheDialog) {
    int runs = 0;
    std::optional<double> ranAt;
    double shownAt = now();
    // The callback goes in directly and the controller comes back, in contrast to the dialog
    // above, which takes boxed arguments.
    auto ctrl = CloudAnimDialogCtrl::Show(ZRCallBackVoid([&] {
        ++runs;
        ranAt = now();
    }));
    ASSERT_TRUE(ctrl);
    ASSERT_TRUE(ctrl->CloudAnimator);
    EXPECT_EQ(ctrl->gameObject->parent(), screen_space.get());
    EXPECT_EQ(ctrl->gameObject->transform().sibling_index(), screen_space->transform().child_count() - 1)
        << "in front of the canvas's other children";
    EXPECT_EQ(ctrl->CloudAnimator->played_states(), std::vector<std::string>{"Enter"});
    // The window of 1.2 s only has to contain the moment; `ranAt` holds the exact time for the 0.9
    // s check.
    run_until([&] { return runs > 0; }, 1.2);
    ASSERT_TRUE(ranAt);
    EXPECT_NEAR(*ranAt - shownAt, 0.9, 2 * kDt);

    double openedAt = now();
    ctrl->ShowOpenAnim();
    // Ten frames, 0.156 s, so "Quit" must not have been played yet.
    run_for(0.15);
    EXPECT_EQ(ctrl->CloudAnimator->played_states().size(), 1u);
    run_until([&] { return ctrl->CloudAnimator->played_states().size() == 2; }, 0.2);
    EXPECT_EQ(ctrl->CloudAnimator->state(), "Quit");
    EXPECT_NEAR(now() - openedAt, 0.2, 2 * kDt);
    // The dialog goes one second after "Quit", 1.2 s after the opening was asked for. Two waits
    // follow each other, each able to end a frame late, which is why the tolerance below is three
    // frames.
    run_until([&] { return IsNone(ctrl); }, 1.5);
    EXPECT_TRUE(IsNone(ctrl));
    EXPECT_NEAR(now() - openedAt, 1.2, 3 * kDt);
    EXPECT_EQ(runs, 1);
}

TEST_F(CloudCtrlTest, AViewChangeDestroysIt) {
    // An empty callback is allowed; the dialog shows all the same.
    auto ctrl = CloudAnimDialogCtrl::Show({});
    ASSERT_TRUE(ctrl);
    HotBaseDialog::OnChangeView();
    step(1, kDt);
    EXPECT_TRUE(IsNone(ctrl));
    run_for(1);  // the pending 0.9 s wait ended with it, without an action
}

// ---------------------------------------------------------------- floating words

class FloatWordsTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The lookup answers only key "1080" with the unit and gives "?" for others, so a wrong
        // key would be visible in the label's text.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return key == "1080" ? "个" : "?"; });
        write("BuildOut/ScenePrefabs/Shop/floatWord.prefab",
              template_of(R"({"name":"floatWord","components":[{"type":"LayoutRect","size_delta":[10,10]})" +
                          script("FloatWords") + R"(],"children":[)" +
                          rect_object("Label1", R"(,{"type":"Text"})" + script("UILabel")) + "," +
                          rect_object("AwardResItem", script("AwardResItemCtrl")) + "]}"));
        // The notice is created under this object, whose own position is irrelevant because the
        // tests read local positions.
        parent = eng::SceneObject::create("Shop", &panel->transform());
        parent->add<eng::LayoutRect>();
        award = std::make_shared<AwardData>();
        award->ResName = "金币";
        award->Count = 1200;
    }
    void TearDown() override {
        // The lookup is set on the class and not on an object, so it is cleared here to keep it
        // from reaching later tests.
        HotBehaviour::SetLanguageLookup({});
        EffectsTest::TearDown();
    }
    eng::Ref<eng::SceneObject> parent;
    std::shared_ptr<AwardData> award;
};

TEST_F(FloatWordsTest, TheNoticeShowsTheAwardRisesFromHalfASecondAndIsGoneAfterTwoPointOne) {
    auto words = FloatWords::ShowFloatWords(parent->transform(), award);
    ASSERT_TRUE(words) << "the template path is written with backslashes";
    eng::SceneObject& go = *words->gameObject;
    EXPECT_EQ(go.parent(), parent.get());
    ASSERT_TRUE(words->label != nullptr);
    // The label joins the award's name, its count and the unit from the language lookup.
    EXPECT_EQ(words->label->content(), "金币1200个");
    ASSERT_TRUE(words->awardResItem != nullptr);
    EXPECT_EQ(words->awardResItem->data(), award);
    EXPECT_FALSE(words->awardResItem->onClick);
    // The template says 10 by 10, so this size can only come from the code that shows the notice.
    EXPECT_EQ(eng::LayoutRect::of(go)->size_delta(), (eng::Vec2{1000, 80}));

    double started = now();
    // The half-frame margin stops the loop on the frame at 0.5 s: frame 31 reads 0.484, still
    // below 0.492, and frame 32 reads 0.5.
    run_until([&] { return now() - started >= 0.5 - kDt / 2; }, 1);
    EXPECT_FLOAT_EQ(go.transform().local_position().y, 0) << "still for half a second";
    run_for(0.5);
    // About one second in, the rise has begun but not reached 200.
    float y = go.transform().local_position().y;
    EXPECT_GT(y, 0);
    EXPECT_LT(y, 200);
    // `go` is a plain reference and must not be used once the notice is destroyed, so the wait
    // goes through a reference that can turn none.
    eng::Ref<eng::SceneObject> ref(&go);
    run_until([&] { return eng::is_none(ref); }, 2);
    EXPECT_NEAR(now() - started, 2.1, 2 * kDt);
}

TEST_F(FloatWordsTest, TwoNoticesOverlapAndEachGoesOnItsOwnTime) {
    auto first = FloatWords::ShowFloatWords(parent->transform(), award);
    double firstAt = now();
    run_for(0.25);
    // The first notice is still in its half second of standing still, so both occupy the same spot
    // for a while.
    auto second = FloatWords::ShowFloatWords(parent->transform(), award);
    double secondAt = now();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->transform->local_position(), eng::Vec3{}) << "at the same place";
    std::optional<double> firstGone, secondGone;
    run_until(
        [&] {
            // Each time is taken only once, on the first frame the notice is missing; the loop
            // ends when both are gone.
            if (!firstGone && IsNone(first)) firstGone = now();
            if (!secondGone && IsNone(second)) secondGone = now();
            return firstGone && secondGone;
        },
        3);
    ASSERT_TRUE(firstGone && secondGone);
    EXPECT_NEAR(*firstGone - firstAt, 2.1, 2 * kDt);
    EXPECT_NEAR(*secondGone - secondAt, 2.1, 2 * kDt);
}

// ---------------------------------------------------------------- curve flights

class CurveTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        write(BezierCurveItem::kPath, template_of(R"({"name":"BezierCurveItem","components":[{"type":"LayoutRect"})" +
                                                  script("BezierCurveItem") + "]}"));
        write(CommonCurveItem::kPath, template_of(R"({"name":"CommonCurveItem","components":[{"type":"LayoutRect"})" +
                                                  script("CommonCurveItem") + "]}"));
        // The effect lasts 0.5 s, longer than the 0.2 s the item stays after arriving, so it
        // cannot have run out while the item is there.
        write(CommonCurveItem::kArrivalEffect,
              template_of(R"({"name":"flash","components":[{"type":"ParticleSystem","duration":0.5}]})"));
    }
    // The flights take their destination as the single show argument.
    static eng::rt::Args to(eng::Vec2 destination) { return {eng::rt::Any(destination)}; }
};

TEST_F(CurveTest, TheBezierFlightBendsWithinItsBoundsAndEndsAtTheDestination) {
    const eng::Vec2 destination{600, 400};
    for (uint32_t seed : {1u, 2u, 3u, 42u, 20240601u}) {
        SCOPED_TRACE(seed);
        // Seeded before the item is created and bound, because binding draws the random interval
        // and bend. The bounds must hold for every seed in the list.
        eng::Random::set_seed(seed);
        auto item = UIUtils::CreateUIElement<BezierCurveItem>(&panel->transform(), BezierCurveItem::kPath);
        // Placed before binding: the flight starts here.
        item->rectTransform()->set_anchored_position({-300, -100});
        item->Bind(to(destination));
        EXPECT_EQ(item->origin, (eng::Vec2{-300, -100}));
        EXPECT_GE(item->interval, 1.2f);
        EXPECT_LE(item->interval, 2.f);
        // The bend is one random offset used twice: `p1` lies that far from the origin and `p2`
        // equally far from the midpoint. With the midpoint at (150, 150), an offset of (100, -300)
        // would give p1 (-200, -400) and p2 (250, -150).
        eng::Vec2 offset = item->p1 - item->origin;
        EXPECT_GE(offset.x, -800);
        EXPECT_LE(offset.x, 800);
        EXPECT_GE(offset.y, -400);
        EXPECT_LE(offset.y, -200);
        eng::Vec2 mid = (destination + item->origin) * 0.5f;
        EXPECT_NEAR(item->p2.x - mid.x, offset.x, 1e-3);
        EXPECT_NEAR(item->p2.y - mid.y, offset.y, 1e-3);

        int frames = 0;
        eng::Vec2 last{};
        // The longest flight takes 2 s, or 128 frames, so 200 only stops the loop if the item
        // never goes.
        while (!IsNone(item) && frames < 200) {
            step(1, kDt);
            ++frames;
            // The item's object is gone on this frame, so its position must not be read any more;
            // `last` keeps the reading before it.
            if (IsNone(item)) break;
            // The expected point is worked out from the item's own elapsed time, so the whole path
            // is checked and not just its ends.
            float t = item->duration / item->interval;
            eng::Vec3 p = UIUtils::CalculateCubicBezierPoint(t, {item->origin.x, item->origin.y, 0},
                                                             {item->p1.x, item->p1.y, 0}, {item->p2.x, item->p2.y, 0},
                                                             {destination.x, destination.y, 0});
            last = item->rectTransform()->anchored_position();
            EXPECT_NEAR(last.x, p.x, 1e-2);
            EXPECT_NEAR(last.y, p.y, 1e-2);
        }
        ASSERT_TRUE(IsNone(item));
        // Disposed in the frame t reached 1, so gone the frame after.
        EXPECT_EQ(frames, static_cast<int>(std::ceil(item->interval / kDt)) + 1);
        // The last reading need not fall exactly on t = 1, since one frame is about 1/77 of the
        // shortest flight; hence the wide tolerance.
        EXPECT_NEAR(last.x, destination.x, 60);
        EXPECT_NEAR(last.y, destination.y, 60);
    }
}

TEST_F(CurveTest, TheStraightGlideShrinksFlashesAndDisposes) {
    // Created and bound in one call, so the destination is known before the item can be placed.
    auto item = UIUtils::CreateUIElementWithParams<CommonCurveItem>(&panel->transform(), CommonCurveItem::kPath,
                                                                    to({100, -300}));
    EXPECT_GE(item->interval, 1.2f);
    EXPECT_LE(item->interval, 1.8f);
    // Moved after binding in the same frame: the glide starts from here.
    item->rectTransform()->set_anchored_position({100, 0});
    double start = now();
    run_for(item->interval / 2);
    // The start was moved to the destination's x, so x must not change at all and only y lies
    // between the two ends.
    eng::Vec2 halfway = item->rectTransform()->anchored_position();
    EXPECT_FLOAT_EQ(halfway.x, 100);
    EXPECT_LT(halfway.y, 0);
    EXPECT_GT(halfway.y, -300);
    EXPECT_EQ(item->gameObject->get<ParticleEffectPlayCtrl>(), nullptr) << "no flash before arrival";

    // The flash component is added on arrival, so its appearance marks the end of the glide.
    run_until([&] { return item->gameObject->get<ParticleEffectPlayCtrl>() != nullptr; }, item->interval);
    EXPECT_NEAR(now() - start, item->interval, 2 * kDt);
    EXPECT_EQ(item->rectTransform()->anchored_position(), (eng::Vec2{100, -300}));
    EXPECT_NEAR(item->transform->local_scale().x, 0.6f, 1e-5);
    EXPECT_NEAR(item->transform->local_scale().y, 0.6f, 1e-5);
    auto* flash = item->gameObject->get<ParticleEffectPlayCtrl>();
    ASSERT_NE(flash->EffectGO(), nullptr) << "the arrival effect plays";
    EXPECT_EQ(flash->EffectGO()->name(), "flash");

    double arrived = now();
    // After arriving, the item stays for 0.2 s and then disposes of itself together with the
    // flash.
    run_until([&] { return IsNone(item); }, 1);
    EXPECT_NEAR(now() - arrived, 0.2, 2 * kDt);
}

// ---------------------------------------------------------------- 2D animation view

class Anim2DTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // The view finds its camera, image and anchor through references by id. The image starts
        // inactive, so the later check that it is shown proves that the call switched it on.
        write(Anim2DUI::kPath,
              template_of(R"({"name":"Anim2D_UI","components":[{"type":"LayoutRect"})" +
                          script("Anim2DUI", R"("Anim2DCamera":{"ref":"cam"},"TargetRenderTexture":{"ref":"img"},)"
                                             R"("Anim2DAnchor":{"ref":"anchor"})") +
                          R"(],"children":[{"id":"cam","name":"Camera","components":[{"type":"Camera"}]},)"
                          R"({"id":"img","name":"RawImage","active":false,"components":[{"type":"LayoutRect"},{"type":"RawImage"}]},)"
                          R"({"id":"anchor","name":"Anchor","components":[]}]})"));
        // The combiner and the animator sit on different children, so both have to be searched for
        // below the model's root.
        write("Tests/Hero.prefab",
              template_of(R"({"name":"Hero","components":[],"children":[)"
                          R"({"name":"Mesh","components":[{"type":"SkinnedMeshCombiner"}]},)"
                          R"({"name":"Body","components":[{"type":"Animator"}]}]})"));
    }
};

TEST_F(Anim2DTest, TheModelRendersIntoATextureOfTheImagesWholePixels) {
    // The layer is looked up by name, so the number 20 used in the checks below holds only if this
    // does.
    ASSERT_EQ(eng::layers::name_to_layer("UIAnim2D"), 20) << "the engine names the layer";
    // The size is fractional on purpose, to tell the rounding of the texture apart from the size
    // of the image.
    eng::Ref<eng::Animator> animator =
        Anim2DUI::Show(&panel->transform(), "Tests/Hero.prefab", {2, 3, 4}, {300.7f, 200.2f});
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->owner().name(), "Body");

    eng::Transform* viewT = panel->transform().find("Anim2D_UI");
    ASSERT_NE(viewT, nullptr);
    auto view = HotGameObjectExt::GetHotComponent<Anim2DUI>(viewT->owner());
    ASSERT_TRUE(view);
    EXPECT_EQ(viewT->local_position(), eng::Vec3{});

    eng::Transform* model = view->Anim2DAnchor->find("Hero");
    ASSERT_NE(model, nullptr) << "the model hangs under the anchor";
    EXPECT_EQ(model->local_scale(), (eng::Vec3{2, 3, 4}));
    EXPECT_EQ(model->owner().layer(), 20);
    EXPECT_EQ(model->find("Mesh")->owner().layer(), 20) << "every descendant";
    EXPECT_EQ(model->owner().get_in_children<SkinnedMeshCombiner>(true), nullptr) << "the combiner is removed";

    eng::RenderTexture* rt = view->renderTexture();
    ASSERT_NE(rt, nullptr);
    // Fractions are cut off: 300.7 by 200.2 gives a texture of 300 by 200, while the image's rect
    // below keeps the exact size.
    EXPECT_EQ(rt->width(), 300);
    EXPECT_EQ(rt->height(), 200);
    // This counts all live temporary textures, not just this view's, so the test needs none to be
    // left from before.
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 1);
    eng::RawImage* image = view->TargetRenderTexture.get();
    EXPECT_EQ(eng::LayoutRect::of(image->owner())->size_delta(), (eng::Vec2{300.7f, 200.2f}));
    // Camera and image must hold the same texture: what the one renders, the other displays.
    EXPECT_EQ(image->texture.get(), rt);
    EXPECT_EQ(view->Anim2DCamera->target_texture.get(), rt);
    EXPECT_TRUE(image->owner().active_self()) << "the image is shown";

    eng::destroy(viewT->owner());
    // The destruction takes effect with the next frame, and the texture is released along with the
    // view.
    step(1, kDt);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0) << "the texture is given back";
}

TEST_F(Anim2DTest, ASizeNoTextureCanHaveIsRefused) {
    // A width that is not a number cannot be cut to whole pixels, so the call throws instead of
    // returning an empty animator.
    EXPECT_THROW(Anim2DUI::Show(&panel->transform(), "Tests/Hero.prefab", {1, 1, 1}, {std::nanf(""), 10}),
                 eng::ArgumentOutOfRangeError);
}

}  // namespace

// Dialogs: creation, the show and hide steps with their loading-mask requests,
// queued loads, content, and the masks of the dialog utilities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleDialogs.h"
#include "engine/ui/widgets.h"
#include "modes/CollectionDialogs.h"
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIDialog.h"
#include "ui/core/UIUtils.h"

namespace {

// Shared by the hooks of all spy dialogs and by the test bodies, so the order of steps can be
// compared as one list. It has to live outside the dialog because OnCreate already writes to it
// while CreateDialog is running, before a test holds the new object. When a test makes two
// dialogs, both write here.
std::vector<std::string> trace;

// A dialog whose overridden hooks each append their name to `trace`. With all switches off both
// animations call back at once, so Show() and Hide() finish inside the call and need no frame
// step. The hold switches park the callback for the test to call later, and the throw switches
// make a hook fail.
class SpyDialog : public UIDialog {
    ZR_CLASS(SpyDialog, UIDialog, "Tests.UIDialogSpy")

public:
    bool holdShow = false, holdHide = false, throwInit = false, throwHide = false;
    // Copies of the callbacks taken while a hold switch is on. They can be called more than once,
    // and also after the dialog's scene object is destroyed, as long as the test still owns the
    // dialog.
    Done pendingShow, pendingHide;
    // Starts as true so that an OnCreate that never ran fails the creation test instead of passing
    // it.
    bool parentedAtCreate = true;
    std::string bound;

    void Queue(const std::string& path, LoadFunc f) { AddResource(path, std::move(f)); }

protected:
    void OnCreate() override {
        parentedAtCreate = gameObject && gameObject->parent();
        trace.push_back("OnCreate");
    }
    // Records the value at the time of the call, so the entry also tells whether the parameter had
    // been set by then.
    void OnBind() override { trace.push_back("OnBind:" + bound); }
    void DoViewShonAnimation(Done cb) override {
        trace.push_back("showAnim");
        if (holdShow) pendingShow = cb;
        else cb();
    }
    void DoViewHideAnimation(Done cb) override {
        trace.push_back("hideAnim");
        if (holdHide) pendingHide = cb;
        else cb();
    }
    void OnInit() override {
        trace.push_back("OnInit");
        // Thrown after the trace entry, so a failed attempt still counts as an OnInit in the list.
        if (throwInit) throw eng::InvalidOperationError("init failed");
    }
    void OnShown() override { trace.push_back("OnShown"); }
    void OnHide() override {
        trace.push_back("OnHide");
        if (throwHide) throw eng::InvalidOperationError("hide failed");
    }
};

// Ties argument 0 of a show call to `bound`. An Args holding "x" passed to ShowModal therefore
// ends up as bound == "x", which the modal mask test checks.
void SpyDialog::RegisterMembers(eng::rt::ClassBuilder<SpyDialog>&) {
    UIParamAttribute::Mark(0, &SpyDialog::bound, "bound");
}

class DialogsTest : public testing_support::DialogTest {
protected:
    // The base set-up comes first because it builds the UI root that dialogs are placed under. The
    // class is registered before a test can call make(), and the trace is emptied so entries of an
    // earlier test don't leak in.
    void SetUp() override {
        DialogTest::SetUp();
        trace.clear();
        eng::rt::register_class<SpyDialog>();
    }
    std::shared_ptr<SpyDialog> make() {
        auto d = UIDialog::CreateDialog<SpyDialog>();
        EXPECT_TRUE(d);
        return d;
    }
};

TEST_F(DialogsTest, CreationMakesAHiddenStretchedDialogUnderTheRoot) {
    auto d = make();
    // The flag was taken inside OnCreate, while the parent check below sees the finished dialog.
    // Together they pin the order: hook first, placement second. Code in OnCreate can't rely on a
    // parent.
    EXPECT_FALSE(d->parentedAtCreate) << "OnCreate runs before the dialog is placed";
    eng::SceneObject& go = *d->gameObject;
    EXPECT_EQ(go.name(), "UIDialog");
    EXPECT_FALSE(go.active_self());
    EXPECT_EQ(go.layer(), 5);
    EXPECT_EQ(go.parent(), panel.get());
    EXPECT_NE(go.get<eng::Canvas>(), nullptr);
    EXPECT_NE(go.get<eng::CanvasGroup>(), nullptr);
    EXPECT_NE(go.get<eng::GraphicRaycaster>(), nullptr);
    auto* r = go.get<eng::LayoutRect>();
    EXPECT_EQ(r->anchor_min(), (eng::Vec2{0, 0}));
    EXPECT_EQ(r->anchor_max(), (eng::Vec2{1, 1}));
    // The size is not set directly: anchors from 0 to 1 stretch the rect over its parent, so it
    // takes the full 1920 x 1080 of the root.
    EXPECT_EQ(r->rect().size(), (eng::Vec2{1920, 1080}));
    EXPECT_FALSE(d->clickArea);
    EXPECT_FALSE(d->shown());
    EXPECT_EQ(UIDialog::CreateDialog(UIBase::StaticClass()), nullptr) << "a class that is no dialog";
}

// Runs each dialog class through creation and, where a click area is expected, through a click on
// it. The last two rows are the counter-examples that must get no area.
TEST_F(DialogsTest, TheBannerDialogsGetAClickAreaThatHidesThem) {
    struct Case {
        const eng::rt::TypeInfo* type;
        float screenHeight;
        bool area;
        float y;
    };
    // The expected y is minus two fifths of the screen height. For 1080 that is -432 exactly; for
    // 1079 it is -431.6, and the expected -431 shows the fraction is cut toward zero, as rounding
    // would give -432.
    const std::vector<Case> cases = {
        {&CarnetDialog::StaticClass(), 1080, true, -432},
        {&CarnetDialog::StaticClass(), 1079, true, -431},  // the quotient is truncated
        {&BossWarningDialog::StaticClass(), 1080, true, -432},
        {&BattleSummonDialog::StaticClass(), 1080, true, -432},
        {&MuseumDialog::StaticClass(), 1080, false, 0},
        {&SpyDialog::StaticClass(), 1080, false, 0},
    };
    for (const Case& c : cases) {
        // Set before the dialog is created, because the area's position is checked right after
        // creation with no frame or relayout in between.
        eng::Screen::set_size(1920, c.screenHeight);
        auto d = UIDialog::CreateDialog(*c.type);
        ASSERT_TRUE(d);
        ASSERT_EQ(static_cast<bool>(d->clickArea), c.area) << c.type->full_name;
        // The remaining checks dereference the click area, which rows without one don't have.
        if (!c.area) continue;
        EXPECT_EQ(d->clickArea->name(), "clickArea");
        EXPECT_EQ(d->clickArea->get<eng::LayoutRect>()->anchored_position(), (eng::Vec2{0, c.y})) << c.screenHeight;
        EXPECT_EQ(d->clickArea->transform().local_scale(), eng::Vec3::one());
        EXPECT_NE(d->clickArea->get<Empty4Raycast>(), nullptr);
        d->Show();
        EXPECT_TRUE(d->shown());
        eng::PointerEventData click;
        // The event is sent straight to the area, so this covers the handler but not whether a
        // raycast would find the area on screen.
        eng::ui::execute(*d->clickArea, eng::EventTriggerType::PointerClick, click);
        EXPECT_FALSE(d->shown()) << "a click on the area hides the dialog";
        EXPECT_FALSE(d->gameObject->active_self());
    }
}

// Both listeners are added once and the dialog is shown and hidden twice. The second round must
// run the hooks again but neither OnInit nor the listeners, which are dropped after their first
// call.
TEST_F(DialogsTest, ShowHideShowRunsInitOnceAndOneShotSubscribersOnce) {
    auto d = make();
    int shownCalls = 0, hideCalls = 0;
    d->onShown.AddListener([&] { ++shownCalls; });
    d->onHide.AddListener([&] {
        ++hideCalls;
        // Checked from inside the listener because the request is closed again by the time Hide()
        // returns, where the count is 0.
        EXPECT_EQ(open_loading(), 1u) << "the hide's request is still open";
        trace.push_back("onHide");
    });
    // Drops the entries made during creation, so the comparison below starts with Show().
    trace.clear();
    d->Show();
    EXPECT_EQ(trace, (std::vector<std::string>{"OnInit", "showAnim", "OnShown"}));
    EXPECT_TRUE(d->shown());
    EXPECT_TRUE(d->gameObject->active_self());
    EXPECT_TRUE(d->content().active_self());
    EXPECT_EQ(open_loading(), 0u);
    trace.clear();
    d->Hide();
    EXPECT_EQ(trace, (std::vector<std::string>{"hideAnim", "OnHide", "onHide"}));
    EXPECT_FALSE(d->shown());
    EXPECT_FALSE(d->gameObject->active_self());
    EXPECT_FALSE(d->content().active_self());
    EXPECT_EQ(open_loading(), 0u);
    trace.clear();
    d->Show();
    d->Hide();
    // No "OnInit" at the front and no "onHide" at the end: that is the difference from the first
    // round.
    EXPECT_EQ(trace, (std::vector<std::string>{"showAnim", "OnShown", "hideAnim", "OnHide"}));
    EXPECT_EQ(shownCalls, 1);
    EXPECT_EQ(hideCalls, 1);
    EXPECT_EQ(open_loading(), 0u);
}

// Parks both animation callbacks to look at the state between the start and the end of a step. The
// loading-mask request must span exactly that time, whatever way the step ends.
TEST_F(DialogsTest, AStepHoldsItsRequestUntilItsAnimationCallsBack) {
    auto other = make();
    auto d = make();
    d->holdShow = true;
    d->Show();
    EXPECT_EQ(open_loading(), 1u);
    EXPECT_FALSE(d->shown());
    EXPECT_EQ(d->gameObject->transform().sibling_index(), panel->transform().child_count() - 1) << "drawn in front";
    // Lets many frames pass without the callback; the request must stay open, so an animation that
    // never calls back keeps the mask up.
    step(300);  // nothing times a step out
    EXPECT_EQ(open_loading(), 1u);
    ASSERT_TRUE(d->pendingShow);
    d->pendingShow();
    // Without a guard against repeats this would run OnShown again or close a request twice.
    d->pendingShow();  // a second call back changes nothing more
    EXPECT_EQ(open_loading(), 0u);
    EXPECT_TRUE(d->shown());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "OnShown"), 1);

    d->holdHide = true;
    d->Hide();
    EXPECT_EQ(open_loading(), 1u);
    // `d` still owns the dialog, so the parked callback stays callable although the scene object
    // under it is gone. The callback has to cope with that and still close the request, or the
    // loading mask would stay open.
    eng::destroy_now(*d->gameObject);  // gone before its animation ends
    d->pendingHide();
    EXPECT_EQ(open_loading(), 0u) << "the request is closed on that path too";
}

// An exception from a hook passes out through Show() or Hide(), and the request opened for that
// step must be closed on the way. A failed OnInit also must not leave the dialog marked as
// initialised or stuck, so the second Show() succeeds.
TEST_F(DialogsTest, AFailingStepClosesItsRequest) {
    auto d = make();
    d->throwInit = true;
    EXPECT_THROW(d->Show(), eng::InvalidOperationError);
    EXPECT_EQ(open_loading(), 0u);
    d->throwInit = false;
    d->Show();
    EXPECT_TRUE(d->shown()) << "the next show initialises again";
    // The hide animation calls back at once, so OnHide throws inside Hide() and the exception
    // reaches this caller.
    d->throwHide = true;
    EXPECT_THROW(d->Hide(), eng::InvalidOperationError);
    EXPECT_EQ(open_loading(), 0u);
}

// Two overlapping shows share one queue of two loads. The entries in `calls` are 0 and 1 for the
// first show's "a" and "b", and 2 and 3 for the second show's.
TEST_F(DialogsTest, EveryShowReloadsTheQueueAndCountsOnlyItsOwnLoads) {
    auto d = make();
    std::vector<std::pair<std::string, UIDialog::Done>> calls;
    // Only stores the completion callback, which leaves each load open until the test calls it by
    // index.
    auto loader = [&](const std::string& path, UIDialog::Done done) { calls.emplace_back(path, done); };
    d->Queue("a", loader);
    d->Queue("b", loader);
    d->Show();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "a");
    EXPECT_EQ(calls[1].first, "b");
    EXPECT_EQ(open_loading(), 1u) << "the request of the load step";
    EXPECT_TRUE(d->gameObject->active_self());
    calls[0].second();
    // If callbacks were counted rather than loads, these two calls would reach the queue's size of
    // 2 and show the dialog with "b" still open.
    calls[0].second();  // one load calling back twice counts once
    EXPECT_FALSE(d->shown());
    d->Show();  // a second show loads both again; the first show's "b" never comes
    ASSERT_EQ(calls.size(), 4u);
    calls[2].second();
    calls[3].second();
    EXPECT_TRUE(d->shown()) << "the second show finished on its own loads";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "OnInit"), 1);
    EXPECT_EQ(open_loading(), 1u) << "the first show still waits, and keeps its mask";
    // The late load of the first show completes that show's own count, which closes the last open
    // request.
    calls[1].second();
    EXPECT_EQ(open_loading(), 0u);
}

TEST_F(DialogsTest, ContentTakesItsPlaceAndReplacesThePreviousOne) {
    auto d = make();
    auto a = eng::SceneObject::create("PanelA");
    // Size, scale and position all start away from the expected result, so the checks below prove
    // that set_content resets each of them.
    a->add<eng::LayoutRect>().set_size_delta({30, 40});
    a->transform().set_local_scale({2, 2, 2});
    a->transform().set_local_position({5, 6, 7});
    d->set_content(a.get());
    EXPECT_EQ(d->gameObject->name(), "UIDialog_PanelA");
    EXPECT_EQ(a->parent(), d->gameObject.get());
    EXPECT_EQ(a->transform().local_position(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(a->transform().local_scale(), eng::Vec3::one());
    EXPECT_EQ(a->get<eng::LayoutRect>()->size_delta(), (eng::Vec2{0, 0}));
    auto b = eng::SceneObject::create("PanelB");
    b->add<eng::LayoutRect>();
    d->set_content(b.get());
    // The replaced content is only marked for destruction by set_content; the reference turns
    // false once a frame has passed.
    step();
    EXPECT_FALSE(a) << "the first content is destroyed";
    EXPECT_EQ(&d->content(), b.get());
    EXPECT_EQ(d->gameObject->name(), "UIDialog_PanelB");

    auto e = make();
    // content() is more than a getter: on a dialog that has none it creates the object and parents
    // it to the dialog.
    EXPECT_EQ(e->content().name(), "Content") << "an empty content is made when there is none";
    EXPECT_EQ(e->content().parent(), e->gameObject.get());
}

// Records its life-cycle calls, and in OnDispose also whether the content still exists, which
// shows the order of hook and destruction.
class ContentHolder : public UIDialogSingleton_Copy<ContentHolder> {
public:
    std::vector<std::string> calls;

protected:
    void OnInit() override { calls.push_back("OnInit"); }
    void OnDispose() override {
        calls.push_back(content ? "OnDispose:content" : "OnDispose:none");
    }
};

TEST_F(DialogsTest, ASingletonHoldsItsContentAndPlacesIt) {
    auto& holder = *ContentHolder::Instance();
    // The first Instance() call has already run OnInit, without any separate start call.
    EXPECT_EQ(holder.calls, (std::vector<std::string>{"OnInit"}));
    auto parent = eng::SceneObject::create("Parent", &panel->transform());
    parent->add<eng::LayoutRect>();
    holder.content = eng::SceneObject::create("Content");
    auto& rect = holder.content->add<eng::LayoutRect>();
    rect.set_size_delta({30, 40});
    holder.content->transform().set_local_scale({3, 3, 3});
    // A world position away from the parent, so the zero local position afterwards must come from
    // SetUIParent.
    holder.content->transform().set_position({50, 60, 0});
    holder.SetUIParent(&parent->transform());
    EXPECT_EQ(holder.content->parent(), parent.get());
    EXPECT_EQ(holder.content->transform().local_position(), (eng::Vec3{}));
    EXPECT_EQ(rect.size_delta(), (eng::Vec2{0, 0}));
    EXPECT_EQ(holder.content->transform().local_scale(), eng::Vec3::one());

    // Content without a LayoutRect, the other case for SetUIParent. Both it and the parent are
    // turned 90 degrees about z, so a reset of only the local rotation would leave it with the
    // parent's world rotation and z near 0.707. The check expects 0, hence the world rotation is
    // what gets cleared.
    auto plain = eng::SceneObject::create("Plain");
    plain->transform().set_rotation(eng::Quat{0, 0, 0.7071068f, 0.7071068f});
    plain->transform().set_position({5, 5, 5});
    parent->transform().set_rotation(eng::Quat{0, 0, 0.7071068f, 0.7071068f});
    // Assigning a new content doesn't destroy the one held before, and Dispose() takes only the
    // current one. The caller keeps responsibility for the old object, which the last check finds
    // alive.
    eng::Ref<eng::SceneObject> old = holder.content;
    holder.content = plain;
    holder.SetUIParent(&parent->transform());
    EXPECT_EQ(plain->transform().local_position(), (eng::Vec3{}));
    EXPECT_NEAR(plain->transform().rotation().z, 0, 1e-5) << "no world rotation";
    holder.Dispose();
    EXPECT_EQ(holder.calls.back(), "OnDispose:content") << "before the content goes";
    EXPECT_FALSE(plain) << "destroyed at once";
    EXPECT_TRUE(old);
}

// ---- masks

class DialogMasksTest : public DialogsTest {
protected:
    // The files have to exist before a test asks for a mask, since the template and the blur
    // shader are read from the resources folder.
    void SetUp() override {
        DialogsTest::SetUp();
        write_mask_template();
        write_blur_shader();
    }
    // Looks only at the dialog's first child. Siblings draw in order, so that is the place of a
    // mask that lies behind the content.
    std::shared_ptr<UIMask> mask_of(const std::shared_ptr<UIDialog>& d) {
        eng::Transform& first = d->transform->child(0);
        return HotGameObjectExt::GetHotComponent<UIMask>(first.owner());
    }
    static void click(UIMask& mask, eng::PointerEventData::InputButton button = eng::PointerEventData::InputButton::Left) {
        eng::PointerEventData data;
        data.button = button;
        // Sent directly to the mask's object without a raycast, so the pointer position plays no
        // part.
        eng::ui::execute(*mask.gameObject, eng::EventTriggerType::PointerClick, data);
    }
};

// Follows one clickable mask through its life: ignored clicks while the show animation is held, a
// right click without effect, then a left click that hides the dialog and takes the mask along.
TEST_F(DialogMasksTest, AModalMaskHidesTheDialogOnlyOnceItIsShown) {
    auto d = make();
    d->bound = "";
    d->holdShow = true;
    eng::rt::Args args{eng::rt::Any(std::string("x"))};
    UIUtils::ShowModal(d, &args);
    auto mask = mask_of(d);
    ASSERT_TRUE(mask);
    EXPECT_EQ(d->bound, "x");
    EXPECT_EQ(mask->transform->sibling_index(), 0) << "behind the content";
    click(*mask);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "hideAnim"), 0) << "still showing: the click is ignored";
    d->pendingShow();
    ASSERT_TRUE(d->shown());
    click(*mask, eng::PointerEventData::InputButton::Right);
    EXPECT_TRUE(d->shown()) << "a secondary click raises nothing";
    click(*mask);
    EXPECT_FALSE(d->shown());
    // Taken before the frame step, while the object still exists, so its destruction can be seen
    // afterwards. The same pattern is used in the tests below.
    eng::Ref<eng::SceneObject> maskObject = mask->gameObject;
    step();
    EXPECT_FALSE(maskObject) << "the mask goes with the hide";
    EXPECT_EQ(open_loading(), 0u);
}

// Nothing is held here, so the dialog is already shown when ShowModal2 returns. The click that
// would close a ShowModal dialog must leave this one open.
TEST_F(DialogMasksTest, AModal2MaskIsNotClickableAndGoesAtTheNextHide) {
    auto d = make();
    eng::rt::Args none;
    UIUtils::ShowModal2(d, &none);
    auto mask = mask_of(d);
    ASSERT_TRUE(mask && d->shown());
    click(*mask);
    EXPECT_TRUE(d->shown());
    eng::Ref<eng::SceneObject> maskObject = mask->gameObject;
    d->Hide();
    step();
    EXPECT_FALSE(maskObject);
}

TEST_F(DialogMasksTest, AnInactiveMaskRaisesNothing) {
    auto mask = UIMask::CreateMask(&panel->transform());
    int clicks = 0;
    mask->onClick().add_listener([&] { ++clicks; });
    click(*mask);
    EXPECT_EQ(clicks, 1);
    // Turns off the mask's parent, not the mask itself, so the mask must respect the state of the
    // whole hierarchy before raising a click.
    panel->set_active(false);
    click(*mask);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DialogMasksTest, ABlurredMaskShowsTheDialogAfterTheEndOfFrameGrab) {
    auto d = make();
    eng::rt::Args none;
    // The counter isn't reset per test, so the check below compares against this starting value.
    int before = eng::graphics::grab_count();
    UIUtils::ShowBlur(d, &none);
    auto mask = mask_of(d);
    ASSERT_TRUE(mask);
    EXPECT_FALSE(d->shown()) << "waits for the blur";
    EXPECT_EQ(open_loading(), 1u);
    EXPECT_FALSE(mask->blur_background->owner().active_self());
    // The grab waits for the end of a frame. This one step runs the grab, fills the background and
    // completes the held show.
    step();
    EXPECT_EQ(eng::graphics::grab_count(), before + 1);
    EXPECT_TRUE(d->shown());
    EXPECT_EQ(open_loading(), 0u);
    eng::RawImage& bg = *mask->blur_background;
    ASSERT_TRUE(bg.texture);
    auto* texture = dynamic_cast<eng::RenderTexture*>(bg.texture.get());
    ASSERT_NE(texture, nullptr);
    // The picture is kept at a quarter of the screen per side: 1920 >> 2 is 480 and 1080 >> 2 is
    // 270.
    EXPECT_EQ(texture->width(), 1920 >> 2);
    EXPECT_EQ(texture->height(), 1080 >> 2);
    EXPECT_EQ(bg.color, (eng::Color{1, 1, 1, 1}));
    EXPECT_TRUE(bg.owner().active_self());
    // The picture is a temporary render texture owned through the mask. It must be released when
    // the mask is destroyed, one frame after the hide, or each blurred dialog would leave one
    // behind.
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 1);
    click(*mask);
    EXPECT_FALSE(d->shown());
    step();
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0) << "the blurred picture goes with the mask";
}

TEST_F(DialogMasksTest, WithoutBlurTheDialogShowsAtOnceOverAPlainMask) {
    // Has to be set before the show call, which then skips the grab. With no frame to wait for,
    // the dialog is shown on return and no request stays open.
    eng::graphics::set_shader_supported("Hidden/FastBlur", false);
    auto d = make();
    eng::rt::Args none;
    UIUtils::ShowBlur2(d, &none);
    EXPECT_TRUE(d->shown());
    EXPECT_EQ(open_loading(), 0u);
    auto mask = mask_of(d);
    ASSERT_TRUE(mask);
    EXPECT_FALSE(mask->blur_background->texture) << "no blurred image";
    EXPECT_TRUE(mask->blur_background->owner().active_self());
}

// Two separate popups: only `b` goes through ShowPopup and is then held by the root. Hiding `a`
// must dispose both, so code that hides one popup can't count on another staying open.
TEST_F(DialogMasksTest, HidingAPopupAlsoDisposesTheOneTheRootHolds) {
    auto a = UIUtils::CreateUIElement(&panel->transform(), "BuildOut/ScenePrefabs/Common/UIMask.prefab");
    auto b = UIUtils::CreateUIElement(&panel->transform(), "BuildOut/ScenePrefabs/Common/UIMask.prefab");
    UIUtils::ShowPopup(b, eng::Vec2{12, 34});
    EXPECT_EQ(b->rectTransform()->anchored_position(), (eng::Vec2{12, 34}));
    eng::Ref<eng::SceneObject> ao = a->gameObject, bo = b->gameObject;
    UIUtils::HidePopup(a);
    step();
    EXPECT_FALSE(ao);
    EXPECT_FALSE(bo);
}

}  // namespace

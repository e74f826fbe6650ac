// The older dialog base: the registry by running id, the sweep on view
// changes, the show and hide steps, and the modal dialog's closing rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRHotAppDomain.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/anim/ZRUIAnimation.h"
#include "ui/core/HotBaseDialog.h"
#include "ui/events/IgnoreRaycast.h"

namespace {

// Checks the dialog base by the order of its side effects. SpyDialog and the listeners added
// through note append to trace, so one vector shows how hooks and callbacks follow each other;
// SetUp empties it for each test. Loading requests are counted through AlertLoading, and a
// finished show or hide has to bring that count back to 0. Tests hold the script by shared pointer
// and the object by a Ref that turns false on destruction, so both can be examined after the
// dialog is gone.
std::vector<std::string> trace;

// Records at the moment of OnHide whether the object still exists and how many loading requests
// are open, which fixes the place of OnHide among the hide steps.
class SpyDialog : public HotBaseDialog {
    ZR_CLASS_NO_MEMBERS(SpyDialog, HotBaseDialog, "Tests.SpyDialog")

public:
    void OnHide() override {
        bool alive = gameObject && !gameObject->destroyed();
        size_t open = AlertLoading::Instance() ? AlertLoading::Instance()->OpenIds().size() : 0;
        trace.push_back("OnHide" + std::string(alive ? " alive" : " gone") + " open=" + std::to_string(open));
    }
};

// Its own wake-up that forgets the base's: it never enters the table.
class RogueDialog : public HotBaseDialog {
    ZR_CLASS_NO_MEMBERS(RogueDialog, HotBaseDialog, "Tests.RogueDialog")

protected:
    // The id is handed out in the base step skipped here, so it stays at -1, the value in the
    // error text expected below.
    void Awake() {}
};

class Modal : public ModalBaseDialog {
    ZR_CLASS_NO_MEMBERS(Modal, ModalBaseDialog, "Tests.Modal")
};

class HotBaseDialogTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        trace.clear();
        RegisterAllClasses();
        eng::rt::register_class<SpyDialog>();
        eng::rt::register_class<RogueDialog>();
        eng::rt::register_class<Modal>();
        ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                             std::make_shared<HotInterfaceCLRBinding>(), "");
        HotUpdater::Begin();
        panel = eng::SceneObject::create("UIPanel", &canvas_object->transform());
        panel->add<eng::LayoutRect>().stretch_over_parent();
    }
    // Puts the object under parent, or under the panel when parent is null. The dialog already has
    // its id when this returns.
    template <class T = SpyDialog>
    std::shared_ptr<T> dialog(const std::string& name, eng::SceneObject* parent = nullptr) {
        auto go = eng::SceneObject::create(name, &(parent ? *parent : *panel).transform());
        go->add<eng::LayoutRect>();
        return HotGameObjectExt::AddHotComponent<T>(*go);
    }
    // A finite animation of `type` and `play` on a child of the dialog.
    ZRUIAnimation& animate(HotBaseDialog& d, ZRUIAnimation::AnimationType type, ZRUIAnimation::AnimationPlayType play) {
        auto go = eng::SceneObject::create("anim", &d.gameObject->transform());
        go->set_active(false);
        auto& a = go->add<ZRUIAnimation>();
        a.ChoseAnimationType = type;
        a.PlayType = play;
        go->set_active(true);
        return a;
    }
    std::vector<int> ids() {
        std::vector<int> out;
        for (auto& [id, d] : HotBaseDialog::GetAllDialogs()) out.push_back(id);
        return out;
    }
    size_t open_loading() { return AlertLoading::Instance()->OpenIds().size(); }
    void note(HotBaseDialog::Callbacks& cbs, std::string what) {
        cbs.AddListener([what] { trace.push_back(what); });
    }
    eng::Ref<eng::SceneObject> panel;
};

// ---------------------------------------------------------------- registry

TEST_F(HotBaseDialogTest, IdsCountUpAndAreNeverReused) {
    auto a = dialog("A"), b = dialog("B");
    EXPECT_EQ(a->dialogId(), 0);
    EXPECT_EQ(b->dialogId(), 1);
    // Destroying A takes its entry out of the table at once, yet C gets id 2 and not the freed 0.
    eng::destroy_now(*a->gameObject);
    auto c = dialog("C");
    EXPECT_EQ(c->dialogId(), 2);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(HotBaseDialog::GetAllDialogs().at(2).get(), c.get());
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "没有找到此弹窗ID"));
}

TEST_F(HotBaseDialogTest, ADialogMissingFromTheTableIsReportedWhenDestroyed) {
    auto rogue = dialog<RogueDialog>("Rogue");
    EXPECT_TRUE(ids().empty());
    eng::destroy_now(*rogue->gameObject);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ERROR! 没有找到此弹窗ID：-1，弹窗名称：Rogue"));
}

TEST_F(HotBaseDialogTest, AViewChangeSweepsOnlyTheDialogsMarkedToGo) {
    auto going = dialog("Going"), staying = dialog("Staying"), fresh = dialog("Fresh");
    going->ShowDialog();
    staying->ShowDialog();
    // This has to follow ShowDialog, which sets the flag to true; set earlier, it would be
    // overwritten and the dialog swept.
    staying->AutoDestoryWhenChange = false;
    note(going->closeFinishedCb, "going closed");
    note(staying->closeFinishedCb, "staying closed");
    note(fresh->closeFinishedCb, "fresh closed");  // never shown: marked from the start
    HotBaseDialog::OnChangeView();
    // No OnHide entry appears: the sweep destroys the dialogs and fires closeFinishedCb without
    // going through OnHide.
    EXPECT_EQ(trace, (std::vector<std::string>{"going closed", "fresh closed"}));
    EXPECT_FALSE(going->gameObject);
    EXPECT_FALSE(fresh->gameObject);
    EXPECT_TRUE(staying->gameObject);
    EXPECT_EQ(ids(), (std::vector<int>{staying->dialogId()}));
}

// ---------------------------------------------------------------- show and hide

TEST_F(HotBaseDialogTest, ShowHoldsALoadingRequestUntilTheShowAnimationsEnd) {
    auto d = dialog("Shown");
    animate(*d, ZRUIAnimation::AnimationType::PopIn, ZRUIAnimation::AnimationPlayType::PlayOnShow);
    d->AutoDestoryWhenChange = false;
    note(d->loadFinishedCb, "loaded");
    d->ShowDialog();
    EXPECT_TRUE(d->AutoDestoryWhenChange);
    EXPECT_EQ(open_loading(), 1u);
    // The pop-in ends between 0.45 s (five frames) and 0.54 s (the sixth); until then the request
    // stays open and loadFinishedCb is silent.
    step(5, 0.09f);
    EXPECT_FALSE(d->LoadFinished());
    EXPECT_TRUE(trace.empty());
    step(1, 0.09f);
    EXPECT_TRUE(d->LoadFinished());
    EXPECT_EQ(trace, std::vector<std::string>{"loaded"});
    EXPECT_EQ(open_loading(), 0u);

    // Without show animations it is done at once.
    auto bare = dialog("Bare");
    bare->addFinishCallback([] { trace.push_back("bare loaded"); });
    // Clearing drops the callback just added, so trace keeps its single entry although this show
    // finishes inside ShowDialog.
    bare->ClearDialogFinishCallback();
    bare->ShowDialog();
    EXPECT_TRUE(bare->LoadFinished());
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_EQ(open_loading(), 0u);
}

TEST_F(HotBaseDialogTest, HideRunsOnHideThenClosesTheRequestDestroysAndCallsBack) {
    // Both runs must leave the same trace. Without a hide animation everything happens inside
    // HideDialog; with one, the destruction waits for the fade.
    for (bool animated : {true, false}) {
        trace.clear();
        auto d = dialog("Hidden");
        if (animated) animate(*d, ZRUIAnimation::AnimationType::FadeOut, ZRUIAnimation::AnimationPlayType::PlayOnHide);
        // The callback captures this Ref and not d: it can still ask whether the object exists,
        // and a shared pointer to the dialog kept in the dialog's own callback list would hold it
        // alive.
        eng::Ref<eng::SceneObject> go = d->gameObject;
        d->closeFinishedCb.AddListener([go] {
            trace.push_back(std::string("closed") + (go ? " alive" : " gone") +
                            " open=" + std::to_string(AlertLoading::Instance()->OpenIds().size()));
        });
        d->HideDialog();
        EXPECT_EQ(trace.front(), "OnHide alive open=1") << animated;
        if (animated) {
            EXPECT_TRUE(go->get<IgnoreRaycast>());
            EXPECT_EQ(trace.size(), 1u);
            step(6, 0.09f);
        }
        EXPECT_EQ(trace, (std::vector<std::string>{"OnHide alive open=1", "closed gone open=0"})) << animated;
        EXPECT_FALSE(go);
        EXPECT_TRUE(ids().empty());
    }
}

TEST_F(HotBaseDialogTest, AViewChangeDuringTheHideDestroysOnceAndClosesEveryRequest) {
    auto d = dialog("Hiding");
    animate(*d, ZRUIAnimation::AnimationType::FadeOut, ZRUIAnimation::AnimationPlayType::PlayOnHide);
    eng::Ref<eng::SceneObject> go = d->gameObject;
    d->HideDialog();
    // At 0.18 s the fade is still running, so the sweep meets a dialog that is already on its way
    // out.
    step(2, 0.09f);
    HotBaseDialog::OnChangeView();  // the sweep completes the hide's fade on the way
    EXPECT_FALSE(go);
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(open_loading(), 0u);
    // Another 0.72 s pass the fade's normal end; a second destruction would find no table entry
    // and log the missing id.
    step(8, 0.09f);
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "没有找到此弹窗ID"));
}

// Every path out of a show releases its loading mask, or all input stays
// blocked for good.
TEST_F(HotBaseDialogTest, ALoopingShowAnimationReleasesTheMaskAfterItsFirstCycle) {
    using Type = ZRUIAnimation::AnimationType;
    for (Type type : {Type::BreathScale, Type::Flash, Type::Shake, Type::Floating}) {
        auto d = dialog("Breathing");
        animate(*d, type, ZRUIAnimation::AnimationPlayType::PlayOnShow);
        // The finite pop-in beside the loop shows that the request waits for both: it is over by 1
        // s, but the request stays until the loop's first cycle ends.
        animate(*d, Type::PopIn, ZRUIAnimation::AnimationPlayType::PlayOnShow);
        d->ShowDialog();
        step(10, 0.1f);  // the pop-in is done, the loop is in its first cycle
        EXPECT_EQ(open_loading(), 1u) << static_cast<int>(type);
        step(35, 0.1f);  // every first cycle here is at most 4 s
        EXPECT_EQ(open_loading(), 0u) << static_cast<int>(type);
        EXPECT_FALSE(d->LoadFinished()) << "a loop never finishes";
        step(45, 0.1f);  // later cycles close nothing more
        EXPECT_EQ(open_loading(), 0u);
        eng::destroy_now(*d->gameObject);
    }
}

TEST_F(HotBaseDialogTest, ADialogGoneDuringItsShowReleasesTheMask) {
    for (std::string path : {"swept", "hidden", "destroyed"}) {
        trace.clear();
        auto d = dialog("Showing");
        animate(*d, ZRUIAnimation::AnimationType::PopIn, ZRUIAnimation::AnimationPlayType::PlayOnShow)
            .AutoKillOnDisable = false;
        d->ShowDialog();
        step(2, 0.1f);
        ASSERT_EQ(open_loading(), 1u) << path;
        eng::Ref<eng::SceneObject> go = d->gameObject;
        // With no PlayOnHide animation, HideDialog destroys the object before it returns, just as
        // the sweep and destroy_now do, so the same checks fit all three paths.
        if (path == "swept") HotBaseDialog::OnChangeView();
        else if (path == "hidden") d->HideDialog();
        else eng::destroy_now(*go);
        EXPECT_FALSE(go) << path;
        EXPECT_EQ(open_loading(), 0u) << path;
        if (path == "hidden") {
            // A count of 1 inside OnHide means the show's request was released before the hook
            // ran; held beside the hide's, it would make 2.
            EXPECT_EQ(trace, std::vector<std::string>{"OnHide alive open=1"}) << "only the hide's own";
        }
        step(10, 0.1f);
        EXPECT_EQ(open_loading(), 0u) << path;
    }
}

TEST_F(HotBaseDialogTest, HidingADestroyedDialogOnlyCallsBack) {
    auto d = dialog("Dead");
    note(d->closeFinishedCb, "closed");
    eng::destroy_now(*d->gameObject);
    // The shared pointer keeps the script usable after its object is gone. OnHide is skipped and
    // no request is opened, but whoever waits for the close is still told.
    d->HideDialog();
    EXPECT_EQ(trace, std::vector<std::string>{"closed"});
    EXPECT_EQ(open_loading(), 0u);
}

// ---------------------------------------------------------------- modal

class ModalDialogTest : public HotBaseDialogTest {
protected:
    void select(eng::SceneObject* obj) { eng::EventSystem::current().set_selected_game_object(obj); }
};

TEST_F(ModalDialogTest, WithoutATriggerNameItComplainsEveryFrameAndStays) {
    auto m = dialog<Modal>("Modal");
    step();  // the first pass arms the script
    int before = log->count(eng::LogLevel::Error, "未设置_uniqueKey");
    step(3);
    EXPECT_EQ(log->count(eng::LogLevel::Error, "未设置_uniqueKey") - before, 3);
    EXPECT_TRUE(m->gameObject);
}

TEST_F(ModalDialogTest, ASelectionInsideOrUnderTheWaitOverlayKeepsIt) {
    auto m = dialog<Modal>("Modal");
    m->TriggerName = "OpenButton";
    auto inside = eng::SceneObject::create("Inner", &eng::SceneObject::create("Row", &m->gameObject->transform())->transform());
    auto overlay = eng::SceneObject::create("AlertWaitLoading(Clone)", &canvas_object->transform());
    auto spinner = eng::SceneObject::create("Spinner", &overlay->transform());
    auto opener = eng::SceneObject::create("OpenButton", &panel->transform());
    auto beside = eng::SceneObject::create("Beside", &panel->transform());
    // Each of these keeps the dialog for its own reason: a selection two levels below it, the
    // dialog itself, a child of the object named AlertWaitLoading(Clone), and an object whose name
    // equals TriggerName.
    for (eng::SceneObject* kept : {inside.get(), m->gameObject.get(), spinner.get(), opener.get()}) {
        select(kept);
        // Two frames, because the first pass only arms a new script and the check needs a later
        // one.
        step(2);
        EXPECT_TRUE(m->gameObject) << kept->name();
    }
    // Beside shares its parent with OpenButton but not its name, so it keeps nothing open; the
    // script is armed by now and one frame is enough.
    select(beside.get());
    step();
    EXPECT_FALSE(m->gameObject);
}

TEST_F(ModalDialogTest, TheWalkUpStopsAtTheScreenSpaceCanvas) {
    // The dialog is the canvas's parent here: a selection under "ScreenSpace"
    // is not seen as inside it.
    auto host = eng::SceneObject::create("Host");
    auto m = HotGameObjectExt::AddHotComponent<Modal>(*host);
    m->TriggerName = "OpenButton";
    auto screen = eng::SceneObject::create("ScreenSpace", &host->transform());
    auto button = eng::SceneObject::create("Button", &screen->transform());
    select(button.get());
    step(2);
    EXPECT_FALSE(m->gameObject);
}

TEST_F(ModalDialogTest, NothingSelectedClosesItAtOnceOrAfterOneFade) {
    auto plain = dialog<Modal>("Plain");
    plain->TriggerName = "OpenButton";
    auto faded = dialog<Modal>("Faded");
    faded->TriggerName = "OpenButton";
    // The CanvasGroup makes the difference: with one the dialog fades before it is destroyed,
    // without one it goes in the same frame.
    auto& group = faded->gameObject->add<eng::CanvasGroup>();
    auto opener = eng::SceneObject::create("OpenButton", &panel->transform());
    // The trigger is selected first so that both scripts are armed and still open when the
    // selection is cleared.
    select(opener.get());
    step(2);
    ASSERT_TRUE(plain->gameObject);
    select(nullptr);
    step(1, 0.1f);
    EXPECT_FALSE(plain->gameObject);
    ASSERT_TRUE(faded->gameObject);
    // One fade over 0.3 s, not one restarted every frame.
    step(2, 0.1f);
    EXPECT_TRUE(faded->gameObject);
    EXPECT_LT(group.alpha, 1);
    // This makes 0.5 s since the selection was cleared, past the 0.3 s fade. A fade restarted
    // every frame would not reach its end, and the dialog would still be here.
    step(2, 0.1f);
    EXPECT_FALSE(faded->gameObject);
    EXPECT_TRUE(ids().empty());
}

}  // namespace

/*
 * Drives the alert UI through AlertManager's static calls, then inspects the live box, toast or
 * overlay objects those calls produce. The message box tests press real buttons by pointer events
 * and compare the callbacks recorded in one shared list, so both the order and the number of calls
 * matter. The toast and overlay tests move time on in fixed frames and check state just before and
 * just after an expected change. Ids returned by the loading and wait calls must be handed back to
 * the matching hide call, which is how the overlays know when nothing holds them open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/guid_form.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertBox.h"
#include "ui/alerts/AlertWidgets.h"

using testing_support::UiTest;

namespace {

// The press goes through the event system to the button's object, so the wiring is tested along
// with the handler. ASSERT_TRUE returns only from this helper: a null button is recorded as a
// failure and the calling test carries on.
void click(const eng::Ref<eng::Button>& b) {
    ASSERT_TRUE(b);
    eng::PointerEventData data;
    eng::ui::execute(b->owner(), eng::EventTriggerType::PointerClick, data);
}

// The mask's stored call reaches the box by name.
void press_mask(AlertBox& box) {
    ASSERT_TRUE(box.BGImage);
    eng::PointerEventData data;
    eng::ui::execute(box.BGImage->owner(), eng::EventTriggerType::PointerClick, data);
}

// A null button counts as not shown. Checking the whole hierarchy matters because a button may be
// active itself while the group above it is switched off.
bool shown(const eng::Ref<eng::Button>& b) { return b && b->owner().active_in_hierarchy(); }

class MessageBoxTest : public UiTest {
public:
    // Filled in the order the callbacks run. Tests compare the whole vector, so an extra, missing
    // or swapped call fails.
    std::vector<std::string> calls;
    // The closure copies the label but keeps a pointer to the fixture, so it must not run after
    // the test has ended.
    ZRCallBackVoid record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Looks the box up on each call, so a test needs no pointer of its own. Call it only after a
    // showing has made the box. EXPECT is used because an ASSERT needs a function returning void.
    AlertBox& box() {
        AlertBox* b = AlertBox::GetInstance();
        EXPECT_NE(b, nullptr);
        return *b;
    }
};

// Shows each entry three times, once per kind of press: 0 is OK, 1 is cancel or close, 2 is the
// mask. A fresh showing for each press means one press cannot affect the next.
TEST_F(MessageBoxTest, EachEntryChoosesButtonsModalityAndCallbacks) {
    struct Case {
        const char* name;
        std::function<void(MessageBoxTest&)> show;
        // "only" selects the second pair of buttons, BtnOnlyOk and BtnOnlyClose. "modal" means a
        // press on the mask neither closes the box nor runs a callback.
        bool ok, cancel, only, modal;
        // What a press on OK, on Cancel (or close) and on the mask runs.
        std::vector<std::string> on_ok, on_cancel, on_mask;
    };
    // In the non-modal rows, cancel or close runs the mask callback first and its own second,
    // hence {"mask", "cancel"}. In the four-callback ShowModal row, "type2" appears in no expected
    // list, so none of the three presses may run it.
    std::vector<Case> cases = {
        {"Show(msg)", [](MessageBoxTest&) { AlertManager::Show("m"); }, false, false, false, false, {}, {}, {}},
        {"Show", [](MessageBoxTest& t) { AlertManager::Show("m", t.record("ok"), t.record("cancel"), t.record("mask")); },
         true, true, false, false, {"ok"}, {"mask", "cancel"}, {"mask"}},
        {"ShowModal(msg, ok)", [](MessageBoxTest& t) { AlertManager::ShowModal("m", t.record("ok")); }, true, true, false,
         true, {"ok"}, {}, {}},
        {"ShowModal", [](MessageBoxTest& t) { AlertManager::ShowModal("m", t.record("ok"), t.record("cancel"), 2, "", "", t.record("type2")); },
         true, true, false, true, {"ok"}, {"cancel"}, {}},
        {"ShowModalWithOnlyOk", [](MessageBoxTest& t) { AlertManager::ShowModalWithOnlyOk("m", t.record("ok")); }, true,
         false, false, true, {"ok"}, {}, {}},
        {"ShowOnly", [](MessageBoxTest& t) { AlertManager::ShowOnly("m", t.record("ok"), t.record("close"), t.record("mask")); },
         true, false, true, false, {"ok"}, {"mask", "close"}, {"mask"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int press = 0; press < 3; ++press) {
            calls.clear();
            c.show(*this);
            AlertBox& b = box();
            EXPECT_TRUE(b.owner().active_self());
            EXPECT_EQ(b.labelContent->text, "m");
            // The same checks serve both button pairs, so the row decides here which pair is
            // looked at and pressed.
            const auto& okButton = c.only ? b.BtnOnlyOk : b.BtnOk;
            const auto& cancelButton = c.only ? b.BtnOnlyClose : b.BtnCancel;
            EXPECT_EQ(shown(okButton), c.ok);
            // The ShowOnly row has cancel false, yet its close button must be visible, hence the
            // "or" with only.
            EXPECT_EQ(shown(cancelButton), c.cancel || c.only);
            EXPECT_EQ(b.isModal(), c.modal);
            if (press == 0 && c.ok) click(okButton);
            if (press == 1 && (c.cancel || c.only)) click(cancelButton);
            if (press == 2) press_mask(b);
            const auto& want = press == 0 ? c.on_ok : press == 1 ? c.on_cancel : c.on_mask;
            // A mask press closes just the non-modal boxes. For Show(msg), press 2 gives true with
            // no callbacks expected; for ShowModal it gives false, so the box must still be
            // active.
            bool closes = (press == 0 && c.ok) || (press == 1 && (c.cancel || c.only)) || (press == 2 && !c.modal);
            // With no such button nothing was clicked, so there is no result to compare. For
            // Show(msg), presses 0 and 1 end here after the visibility checks.
            if ((press == 0 && !c.ok) || (press == 1 && !(c.cancel || c.only))) continue;
            EXPECT_EQ(calls, want) << "press " << press;
            EXPECT_EQ(b.owner().active_self(), !closes) << "press " << press;
        }
    }
}

TEST_F(MessageBoxTest, LoneOkIsCentredAndComesBackToItsPlace) {
    AlertManager::ShowModalWithOnlyOk("m", nullptr);
    // The stored origin is the place OK returns to. Only x changes for a lone button: 150 becomes
    // 0, while y and z are kept, and the next two-button showing must restore 150.
    eng::Vec3 origin = AlertBox::originOkPos();
    EXPECT_EQ(origin, (eng::Vec3{150, 0, 0}));
    EXPECT_EQ(box().BtnOk->transform().local_position(), (eng::Vec3{0, origin.y, origin.z}));
    AlertManager::ShowModal("m", nullptr);
    EXPECT_EQ(box().BtnOk->transform().local_position(), origin);
}

TEST_F(MessageBoxTest, EmptyLabelsAreTheBuiltInTextsOfTheLanguage) {
    struct Case {
        Language lang;
        std::string ok, cancel, want_ok, want_cancel;
    };
    // Only an empty string asks for the built-in text. A single space is a label like any other
    // and is shown as it is, which the third case checks.
    for (const Case& c : {Case{Language::cn, "", "", "确定", "取消"}, Case{Language::tw, "", "", "確定", "取消"},
                          Case{Language::cn, " ", "No", " ", "No"}}) {
        // The language changes between showings within one test, so the default text has to be
        // chosen at each showing, not once when the box is made.
        use_language(c.lang);
        AlertManager::ShowModal("m", nullptr, nullptr, 1, c.ok, c.cancel);
        EXPECT_EQ(box().TextOk->text, c.want_ok);
        EXPECT_EQ(box().TextCancel->text, c.want_cancel);
        AlertManager::ShowOnly("m", nullptr, nullptr, nullptr, c.ok);
        EXPECT_EQ(box().TextOnlyOk->text, c.want_ok);
    }
}

TEST_F(MessageBoxTest, ReplacedShowingNeverRunsItsCallbacks) {
    AlertManager::Show("first", record("ok1"), record("cancel1"), record("mask1"));
    AlertManager::ShowModal("second", record("ok2"), record("cancel2"));
    // The second showing is modal, so cancel runs no mask callback. Exactly one entry, "cancel2",
    // proves that nothing of the first showing was left behind.
    click(box().BtnCancel);
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel2"}));
    EXPECT_EQ(box().labelContent->text, "second");
}

TEST_F(MessageBoxTest, CallbackMayShowTheBoxAgain) {
    // The mask callback shows a new box: the clicked showing's cancel still
    // runs, and the new box keeps its content and callbacks.
    AlertManager::Show("first", record("ok1"),  record("cancel1"),
                       [this] {
                           calls.push_back("mask1");
                           AlertManager::ShowModal("again", record("ok2"), record("cancel2"));
                       });
    // Cancel on a non-modal box runs mask1, which replaces the box's content and callbacks in
    // mid-press. The press must still finish with cancel1, not cancel2, and must not hide the box
    // that was just reopened.
    click(box().BtnCancel);
    EXPECT_EQ(calls, (std::vector<std::string>{"mask1", "cancel1"}));
    EXPECT_TRUE(box().owner().active_self());
    EXPECT_EQ(box().labelContent->text, "again");
    calls.clear();
    click(box().BtnOk);
    EXPECT_EQ(calls, (std::vector<std::string>{"ok2"}));
}

TEST_F(MessageBoxTest, AlertsSitOnTheirOwnSortingCanvasAndKeepTheCloneName) {
    AlertManager::Show("m");
    AlertBox& b = box();
    EXPECT_EQ(b.owner().name(), "AlertBox(Clone)");
    auto* c = b.owner().get<eng::Canvas>();
    // A missing component comes back as null, so this has to stop the test before the canvas is
    // read.
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->override_sorting);
    EXPECT_EQ(c->effective_sorting_order(), 300);
    EXPECT_NE(b.owner().get<eng::GraphicRaycaster>(), nullptr);
    // It fills the default canvas.
    EXPECT_EQ(eng::LayoutRect::of(b.owner())->rect().size(), (eng::Vec2{1920, 1080}));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "show alert box: m"));
}

TEST_F(MessageBoxTest, NewCanvasGetsANewBoxAndNoCanvasShowsNothing) {
    AlertManager::Show("m");
    // Kept only to compare addresses later; it is not dereferenced once the canvas has been
    // destroyed.
    AlertBox* first = &box();
    eng::destroy_now(*canvas_object);
    AlertManager::set_DefaultCanvas(nullptr);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "不能设置canvas为null！"));
    // With no canvas there is nowhere to put a box, so the call is dropped, and it does not come
    // back when a new canvas is set.
    AlertManager::Show("lost");
    EXPECT_EQ(AlertBox::GetInstance(), nullptr);
    auto other = eng::SceneObject::create("Other");
    other->add<eng::LayoutRect>();
    AlertManager::set_DefaultCanvas(&other->add<eng::Canvas>());
    AlertManager::Show("m");
    ASSERT_NE(AlertBox::GetInstance(), nullptr);
    EXPECT_NE(AlertBox::GetInstance(), first);
    EXPECT_EQ(AlertBox::GetInstance()->owner().parent(), other.get());
}

// ---------------------------------------------------------------- toasts

class ToastTest : public UiTest {
protected:
    // 1/64 is exact in binary floating point, so frame counts add up without rounding: 32 frames
    // are exactly 0.5 s and 160 are exactly 2.5 s.
    static constexpr float kDt = 1.0f / 64;
    // Relies on Instances() listing toasts from oldest to newest, and gives null when there are
    // none.
    AlertBoxMini* newest() {
        auto all = AlertBoxMini::Instances();
        return all.empty() ? nullptr : all.back();
    }
    static float alpha(AlertBoxMini* t) { return t->owner().get<eng::CanvasGroup>()->alpha; }
    static float y(AlertBoxMini* t) { return t->transform().local_position().y; }
};

TEST_F(ToastTest, GrowsStaysAndIsGoneAfterTwoAndAHalfSeconds) {
    // Runs at normal and at zero time scale. The toast must last the same 2.5 s in both, so a
    // paused game cannot leave it on screen.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        eng::Time::set_time_scale(scale);
        // Passing 5 leaves the lifetime at the 2.5 s that toast "b" also runs in the next test
        // without it.
        AlertManager::ShowMini("hello", 5);
        // The Ref reads as empty once the toast is destroyed, which is what the last checks depend
        // on; a raw pointer would dangle.
        eng::Ref<AlertBoxMini> toast(newest());
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->labelText->text, "hello");
        EXPECT_EQ(toast->transform().local_scale().y, 0.5f);
        advance(32, kDt);  // 0.5 s
        if (scale > 0) {
            EXPECT_FLOAT_EQ(toast->transform().local_scale().y, 1.0f);
        }
        advance(64, kDt);  // 1.5 s
        EXPECT_FLOAT_EQ(alpha(toast.get()), 1.0f);
        advance(13, kDt);  // 1.7 s
        EXPECT_LT(alpha(toast.get()), 1.0f);
        // 32 + 64 + 13 + 50 makes 159 frames, one short of the end, so the toast must still exist.
        advance(50, kDt);  // 2.48 s
        EXPECT_TRUE(toast);
        advance(1, kDt);  // 2.5 s: the fade ends and the toast goes at the end of the frame
        EXPECT_FALSE(toast);
        EXPECT_TRUE(AlertBoxMini::Instances().empty());
    }
}

TEST_F(ToastTest, NewerToastsPushOlderOnesUpAndFadeThem) {
    AlertManager::ShowMini("a");
    eng::Ref<AlertBoxMini> a(newest());
    float y0 = y(a.get());
    advance(19, kDt);  // ~0.3 s
    AlertManager::ShowMini("b");
    eng::Ref<AlertBoxMini> b(newest());
    // By now "a" is only 51 frames old, about 0.8 s. It is gone because "b" pushed it out, not
    // because its own time ran out.
    advance(32, kDt);  // 0.5 s after b
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    // 32 frames have already passed, so these 127 bring "b" to frame 159. The single frame after
    // that is number 160.
    advance(160 - 32 - 1, kDt);  // b runs its full 2.5 s
    EXPECT_TRUE(b);
    advance(1, kDt);
    EXPECT_FALSE(b);

    // Three in quick succession: the oldest slides 110 units and goes 0.5 s after the third.
    AlertManager::ShowMini("1");
    eng::Ref<AlertBoxMini> first(newest());
    y0 = y(first.get());
    advance(4, kDt);
    AlertManager::ShowMini("2");
    advance(4, kDt);
    AlertManager::ShowMini("3");
    // 31 frames after the third toast is one short of the 0.5 s at which the pushed toasts go.
    advance(31, kDt);
    ASSERT_TRUE(first);
    // One frame before both slides end.
    EXPECT_NEAR(y(first.get()), y0 + 110, 0.5f);
    EXPECT_GT(y(first.get()), y0 + 109);
    EXPECT_LT(alpha(first.get()), 0.1f);
    advance(1, kDt);
    EXPECT_FALSE(first);
    // The middle toast was pushed by the third as well, so it leaves together with the first.
    EXPECT_EQ(AlertBoxMini::Instances().size(), 1u);
}

// ---------------------------------------------------------------- overlays

class OverlayTest : public UiTest {};

TEST_F(OverlayTest, LoadingMaskStaysWhileAnyIdIsOpen) {
    // Closes the two ids in both orders, since the mask must depend on which ids are open and not
    // on the last one opened.
    for (bool newest_first : {false, true}) {
        std::string a = AlertManager::ShowLoading(), b = AlertManager::ShowLoading();
        EXPECT_TRUE(testing_support::is_guid_text(a));
        EXPECT_NE(a, b);
        AlertLoading* mask = AlertLoading::Instance();
        EXPECT_TRUE(mask->owner().active_self());
        EXPECT_FALSE(mask->waitIcon->active_self());
        AlertManager::HideLoading(newest_first ? b : a);
        // An empty id, an unknown id and one already closed must not count as closing the id that
        // is still open.
        for (const std::string& nothing : {std::string(), std::string("unknown"), newest_first ? b : a})
            AlertManager::HideLoading(nothing);
        // Hiding takes effect in the mask's update, so without a frame here a wrongly scheduled
        // hide would go unnoticed.
        step();
        EXPECT_TRUE(mask->owner().active_self());
        AlertManager::HideLoading(newest_first ? a : b);
        EXPECT_TRUE(mask->owner().active_self());  // until its next update
        step();
        EXPECT_FALSE(mask->owner().active_self());
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "HideLoading: 持有的剩余UUID数量为0，实际销毁！"));
}

TEST_F(OverlayTest, WaitBoxShowsTheNewestOpenText) {
    std::string a = AlertManager::ShowWaitBox("a");
    std::string b = AlertManager::ShowWaitBox("b");
    AlertWaitBox* box = AlertWaitBox::GetInstance();
    EXPECT_EQ(box->tipsWaitText->text, "b");
    // An empty id is ignored. Closing "b" then brings back the text of "a", which is still open.
    AlertManager::HideWaitBox("");
    AlertManager::HideWaitBox(b);
    EXPECT_TRUE(box->owner().active_self());
    EXPECT_EQ(box->tipsWaitText->text, "a");
    AlertManager::HideWaitBox(a);
    // Unlike the loading mask, this box hides within the call itself, so no frame is stepped
    // before the check.
    EXPECT_FALSE(box->owner().active_self());
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "waitbox call realHide"));
}

TEST_F(OverlayTest, NetworkOverlayShowsItsIconAfter800MsFromTheLatestOpening) {
    const float dt = 0.05f;
    // Open and close inside 800 ms: blocking, no icon, gone one frame after the close.
    std::string id = AlertManager::ShowWaitMsLoading();
    AlertWaitLoading* w = AlertWaitLoading::Instance();
    EXPECT_EQ(w->owner().name(), "AlertWaitLoading(Clone)");
    EXPECT_TRUE(w->owner().active_self());
    // 10 frames of 50 ms are 500 ms, still short of the icon's delay.
    advance(10, dt);
    EXPECT_FALSE(w->waitIcon->active_self());
    AlertManager::HideWaitMsLoading(id);
    EXPECT_TRUE(w->owner().active_self());
    advance(1, dt);
    EXPECT_FALSE(w->owner().active_self());

    // Close and open again in the same frame: no hidden frame between.
    id = AlertManager::ShowWaitMsLoading();
    advance(1, dt);
    AlertManager::HideWaitMsLoading(id);
    std::string again = AlertManager::ShowWaitMsLoading();
    // Several frames are checked because the hide left pending by the first close could otherwise
    // land late, on the reopened overlay.
    for (int i = 0; i < 3; ++i) {
        advance(1, dt);
        EXPECT_TRUE(w->owner().active_self());
    }
    AlertManager::HideWaitMsLoading(again);
    advance(1, dt);
    EXPECT_FALSE(w->owner().active_self());

    // One request for 2 s: the icon shows at 800 ms; an opening at 1.5 s keeps it.
    id = AlertManager::ShowWaitMsLoading();
    // 15 frames are 750 ms, so no icon yet; the next frame reaches 800 ms.
    advance(15, dt);
    EXPECT_FALSE(w->waitIcon->active_self());
    advance(1, dt);
    EXPECT_TRUE(w->waitIcon->active_self());
    advance(14, dt);
    std::string later = AlertManager::ShowWaitMsLoading();
    // Only 500 ms have passed since the later opening. The icon can be visible only because that
    // opening did not switch it off and start the delay again.
    advance(10, dt);
    EXPECT_TRUE(w->waitIcon->active_self());
    AlertManager::HideWaitMsLoading(id);
    AlertManager::HideWaitMsLoading(later);
    advance(1, dt);
    EXPECT_FALSE(w->owner().active_self());
    // The icon goes off with the overlay, so it is not left on for the next opening.
    EXPECT_FALSE(w->waitIcon->active_self());
}

TEST_F(OverlayTest, DoubleCloseLeavesTheOverlayWithoutTheIdUnchanged) {
    std::string net = AlertManager::ShowWaitMsLoading();
    std::string box = AlertManager::ShowWaitBox("连接中");
    // The hook's double close: each overlay ignores the id it does not hold.
    AlertManager::HideWaitBox(net);
    AlertManager::HideWaitMsLoading(net);
    advance(1, 0.05f);
    EXPECT_FALSE(AlertWaitLoading::Instance()->owner().active_self());
    EXPECT_TRUE(AlertWaitBox::GetInstance()->owner().active_self());
    EXPECT_EQ(AlertWaitBox::GetInstance()->tipsWaitText->text, "连接中");
    AlertManager::HideWaitBox(box);
    AlertManager::HideWaitMsLoading(box);
    EXPECT_FALSE(AlertWaitBox::GetInstance()->owner().active_self());
}

TEST_F(OverlayTest, OverlaysTurnTheirIconsPerFixedStep) {
    // The fixed step equals the frame length stepped below, so one frame holds one fixed step and
    // the icon turns once.
    eng::Time::set_fixed_delta_time(1.0f / 30);
    AlertManager::ShowWaitBox("a");
    AlertWaitBox* box = AlertWaitBox::GetInstance();
    eng::Quat before = box->rotateTipsIcon->transform().local_rotation();
    step(1, 1.0f / 30);
    // A turn by an angle about z has sin(angle / 2) as the quaternion's z. For -8 degrees that is
    // sin(-4 degrees), about -0.07, assuming the icon starts unrotated.
    eng::Quat after = box->rotateTipsIcon->transform().local_rotation();
    // -8 degrees about z.
    EXPECT_NEAR(after.z, std::sin(-4.0f * 3.14159265f / 180), 1e-4);
    EXPECT_NE(before, after);
}

}  // namespace

// Click tips and their bubble, the rule dialog, the countdown against a real
// game server's clock, the input box, the consume confirmation and the push
// banner, under a UI root as the game builds it.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/pointer_driver.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "framework/ReflectFactory.h"
#include "net/RpcClient.h"
#include "player/HeadBannerCtrl.h"
#include "player/ResCostItem.h"
#include "player/ResourceModule.h"
#include "tests/support/award_templates.h"
#include "tests/support/game_server_peer.h"
#include "tests/support/real_time.h"
#include "tests/support/server_clock.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/alerts/ClickTips.h"
#include "player/AlertConsumeConfirmDialog.h"
#include "ui/alerts/ConsumeAndPush.h"
#include "ui/core/UIView.h"
#include "ui/widgets/InputBoxes.h"
#include "ui/widgets/StyledButtons.h"

namespace {

// A bare view that exists to be navigated to. The banner test needs several distinct views,
// because each Forward must bring a real change of view; they differ in type name and Command.
class PushViewA : public UIView {
    ZR_CLASS(PushViewA, UIView, "Tests.PushViewA")
public:
    static constexpr const char* Command = "PushA";
};
// Exposes Command as a static field of the runtime type, where reflection can read it by name. The
// string has to equal the one given to UIRoot::Forward.
void PushViewA::RegisterMembers(eng::rt::ClassBuilder<PushViewA>& c) { c.static_field("Command", &PushViewA::Command); }
class PushViewB : public UIView {
    ZR_CLASS(PushViewB, UIView, "Tests.PushViewB")
public:
    static constexpr const char* Command = "PushB";
};
void PushViewB::RegisterMembers(eng::rt::ClassBuilder<PushViewB>& c) { c.static_field("Command", &PushViewB::Command); }
class PushViewC : public UIView {
    ZR_CLASS(PushViewC, UIView, "Tests.PushViewC")
public:
    static constexpr const char* Command = "PushC";
};
void PushViewC::RegisterMembers(eng::rt::ClassBuilder<PushViewC>& c) { c.static_field("Command", &PushViewC::Command); }

class TipsTest : public testing_support::DialogTest {
protected:
    // Twenty frames make one second, so frames(30) is the bubble's 1.5 s of rest. Changing this
    // value shifts each frame count in the bubble tests.
    static constexpr float kDt = 0.05f;
    // The lookup returns the key with an L in front, so a test can tell which language entry was
    // asked for: L1051 means key 1051. It is installed statically, which is why TearDown has to
    // clear it for the tests that follow.
    void SetUp() override {
        DialogTest::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "L" + key; });
        // The background and the fade group both refer to the root object, so sizing the
        // background sizes the bubble itself, and fading covers its text too. The text is 440
        // wide, from which the expected bubble width follows.
        write("BuildOut/ScenePrefabs/Common/CommonTip.prefab",
              R"({"format":"zr.template/1","root":{"id":"tip","name":"CommonTip","components":[
                  {"type":"LayoutRect","size_delta":[10,10]},{"type":"CanvasGroup"},{"type":"Image"},
                  {"type":"HotBehaviourRef","hotBehaviourName":"CommonTip",
                   "_referencesObject":{"TxtTip":{"ref":"txt"},"imgBg":{"ref":"tip"},"FadeCanvasGroup":{"ref":"tip"}}}],
                "children":[{"id":"txt","name":"TxtTip","components":[
                  {"type":"LayoutRect","size_delta":[440,40]},{"type":"Text","font_size":34}]}]}})");
    }
    void TearDown() override {
        HotBehaviour::SetLanguageLookup({});
        DialogTest::TearDown();
    }
    void frames(int n) { advance(n, kDt); }
    // The driver gets a callback that runs one frame, so its pointer events are spread over real
    // frames of this fixture. It captures the fixture and must not outlive the test.
    eng::ui::PointerDriver pointer() {
        return eng::ui::PointerDriver([this] { advance(1, kDt); });
    }
    // Makes a 100 x 100 image that ignores the pointer at first, so a later check that it can be
    // hit proves that SetClickTip turned this on.
    eng::Image& source(const char* name, eng::Vec2 pos) {
        auto o = eng::SceneObject::create(name, &panel->transform());
        auto& r = o->add<eng::LayoutRect>();
        r.set_size_delta({100, 100});
        r.set_anchored_position(pos);
        auto& image = o->add<eng::Image>();
        image.raycast_target = false;
        return image;
    }
    // Canvas positions count from the centre and screen positions from the lower left corner, at
    // one unit per pixel on a 1920 x 1080 screen: (300, 0) becomes (1260, 540).
    static eng::Vec2 screen(eng::Vec2 p) { return {p.x + 960, p.y + 540}; }
};

TEST_F(TipsTest, ATipSourceWithoutTextShowsItsNameAndTheBubbleFitsItsText) {
    eng::Image& img = source("Icon", {0, 0});
    // Without a text the manager renames the source object, and that new name is what the bubble
    // later shows. It also makes the image hittable and adds a button, as this source has none.
    CommonClickTipManager::inst().SetClickTip(&img, "");
    EXPECT_EQ(img.owner().name(), "CommonTipItem");
    EXPECT_TRUE(img.raycast_target);
    EXPECT_NE(img.owner().get<ZrCommonButton>(), nullptr);
    // A source that has a kit button keeps it.
    eng::Image& other = source("Other", {300, 0});
    // The button must be there before SetClickTip runs, because the manager looks for one at that
    // moment to decide whether to add its own.
    other.owner().add<eng::Button>();
    CommonClickTipManager::inst().SetClickTip(&other, "有按钮", nullptr, 30);
    EXPECT_EQ(other.owner().get<ZrCommonButton>(), nullptr);
    frames(1);

    pointer().click(screen({0, 0}));
    // The missing text is reported at the click, not when the source is set up. The bubble still
    // appears, with the default font size of 34.
    EXPECT_TRUE(logged("未设置提示内容!"));
    auto tip = CommonClickTipManager::inst().tip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->TxtTip->text, "CommonTipItem");
    EXPECT_EQ(tip->TxtTip->font_size, 34);
    EXPECT_EQ(UIRoot::popup(), tip);
    const float h = tip->TxtTip->preferred_height();
    // The width is the text's 440 plus 40. The height follows the measured text plus 65, so it is
    // computed from the live text and not written as a number.
    EXPECT_EQ(tip->rectTransform()->size_delta(), (eng::Vec2{480, h + 65}));

    // Once it is gone, the second source makes a new one at its own font size.
    frames(42);
    EXPECT_TRUE(IsNone(tip));
    pointer().click(screen({300, 0}));
    auto second = CommonClickTipManager::inst().tip();
    ASSERT_TRUE(second);
    EXPECT_NE(second, tip);
    EXPECT_EQ(second->TxtTip->text, "有按钮");
    EXPECT_EQ(second->TxtTip->font_size, 30);
}

TEST_F(TipsTest, TheBubbleFadesAfterOneAndAHalfSecondsAndARefreshDuringTheFadeKeepsIt) {
    CommonClickTipManager::inst().ShowTip("a", nullptr, 0, eng::Text::Anchor::UpperLeft, false);
    auto tip = CommonClickTipManager::inst().tip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->TxtTip->alignment, eng::Text::Anchor::UpperLeft);
    // This handle does not keep the object alive and reads false once it is destroyed, so it can
    // watch the bubble's end while the shared pointer still holds the controller.
    eng::Ref<eng::SceneObject> go = tip->gameObject;
    frames(29);  // 1.45 s
    EXPECT_EQ(tip->FadeCanvasGroup->alpha, 1.0f);
    frames(2);  // the fade has begun
    EXPECT_TRUE(go);
    // Frame 36 is 1.8 s, inside the fade that runs from 1.5 to 2.0 s. The refresh replaces the
    // text but neither restores the opacity nor restarts the wait, so the bubble still ends at
    // about 2.0 s and the new text is seen for roughly 0.2 s.
    frames(5);  // 1.8 s: a new text during the fade
    CommonClickTipManager::inst().ShowTip("b", nullptr, 0, eng::Text::Anchor::MiddleCenter, true);
    EXPECT_EQ(CommonClickTipManager::inst().tip(), tip) << "a live bubble is refreshed";
    EXPECT_EQ(tip->TxtTip->text, "b");
    EXPECT_LT(tip->FadeCanvasGroup->alpha, 1.0f);
    frames(4);  // 2.0 s
    // Frame 42, at 2.1 s, leaves a small margin after the fade's end so that the check does not
    // depend on the exact last frame.
    frames(2);
    EXPECT_FALSE(go) << "the fade that was running ends the bubble";
    EXPECT_FALSE(CommonClickTipManager::inst().tip());
    // The next tip is a new bubble.
    CommonClickTipManager::inst().ShowTip("c", nullptr, 0, eng::Text::Anchor::MiddleCenter, true);
    auto next = CommonClickTipManager::inst().tip();
    ASSERT_TRUE(next);
    EXPECT_NE(next, tip);
    eng::Ref<eng::SceneObject> nextGo = next->gameObject;
    frames(41);  // 2.05 s of a bubble left alone
    EXPECT_FALSE(nextGo);
}

TEST_F(TipsTest, TheRuleDialogShowsItsTextsOverTheBlurAndItsCloseDestroysIt) {
    // Init grabs the screen and blurs it for the background, so the shader has to exist before the
    // dialog is opened.
    write_blur_shader();
    write("BuildOut/ScenePrefabs/Dialog/CommonRuleDialog.prefab",
          R"({"format":"zr.template/1","root":{"id":"d","name":"CommonRuleDialog","components":[{"type":"LayoutRect"},
              {"type":"HotBehaviourRef","hotBehaviourName":"CommonRuleDialog","_referencesObject":{
               "RawBg":{"ref":"bg"},"RulePanleTitleText":{"ref":"title"},"RuleContentText":{"ref":"content"}}}],
            "children":[{"id":"bg","name":"RawBg","components":[{"type":"LayoutRect"},{"type":"RawImage"}]},
                        {"id":"title","name":"Title","components":[{"type":"LayoutRect"},{"type":"Text"}]},
                        {"id":"content","name":"Content","components":[{"type":"LayoutRect"},{"type":"Text"}]}]}})");
    auto d = CommonRuleDialog::Show();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->transform->parent(), &panel->transform());
    d->Init("规则", "每天一次");
    EXPECT_EQ(d->RulePanleTitleText->text, "规则");
    EXPECT_EQ(d->RuleContentText->text, "每天一次");
    // The dialog hides itself so that it is not part of its own background picture. It comes back
    // in the next frame with the texture set and the image colour at full white.
    EXPECT_FALSE(d->gameObject->active_self()) << "hidden while the screen is grabbed";
    frames(1);
    EXPECT_TRUE(d->gameObject->active_self());
    EXPECT_TRUE(d->RawBg->texture);
    EXPECT_EQ(d->RawBg->color, (eng::Color{1, 1, 1, 1}));
    eng::Ref<eng::SceneObject> go = d->gameObject;
    d->OnClickClose();
    frames(1);
    EXPECT_FALSE(go);
    // The grabbed picture is a temporary render texture that the dialog has to release when it
    // goes. A count above 0 here would mean that each opening leaks one.
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), 0);
}

// ---------------------------------------------------------------- countdown

class CountdownTest : public TipsTest {
protected:
    testing_support::GameServerPeer peer;
    static constexpr int64_t kNow = 1'800'000'000;

    // The countdown reads the server's clock, so a real connection is made first and the clock is
    // set over it. The waits use real time, up to 5 s, since the socket does not follow the
    // simulated frames. A failed ASSERT ends the set-up, and gtest then skips the test body.
    void SetUp() override {
        TipsTest::SetUp();
        bool connected = false;
        RpcClient::inst()->CreateTcpClient(peer.host(), peer.port(), "cn", [&] { connected = true; },
                                           [](const std::string&) {});
        ASSERT_TRUE(testing_support::run_real_time_until([&] { return connected; }, 5, [](float) {}));
        ASSERT_TRUE(peer.wait_accepted(1, 5));
        ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
    }
    // Seconds of the countdown's own real-time loop, in 0.05 s frames. A loop
    // restarts from the frame it fired in, so checks sit half-way between ticks.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 20 + 0.5f); ++i) advance(1, 0.05f);
    }
    // Both callbacks write into one list, so the order of ticks and the end mark can be checked
    // together. Timers watched in the same test share that list; clear it or count its entries.
    void watch(CommonTimerCtrl& t) {
        t.CountDownEverySec = [this](int n) { heard.push_back(std::to_string(n)); };
        t.TimeUp = [this] { heard.push_back("up"); };
    }
    std::vector<std::string> heard;
};

TEST_F(CountdownTest, CountsTwoOneThenTimeUpAndNothingMore) {
    CommonTimerCtrl t(kNow + 3);
    EXPECT_EQ(t.RemainTime(), 3);
    watch(t);
    // The ticks at 1 s and 2 s report 2 and 1. The third tick, at 3 s, calls TimeUp in place of a
    // count of 0. After 6.5 s six ticks have passed, so the remaining time is 3 - 6 = -3.
    seconds(2.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"2", "1"}));
    seconds(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"2", "1", "up"}));
    seconds(3);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(t.RemainTime(), -3);  // the loop runs on, silent
}

TEST_F(CountdownTest, AFarEndTimeCountsDownInSixtyFourBits) {
    const int64_t kMaxInt = std::numeric_limits<int>::max();
    struct Case {
        int64_t remain;
        std::string firstHeard;  // the callback takes an int: capped
    };
    // The first tick reports the remaining seconds less one, capped at the largest int,
    // 2147483647. One above the limit gives exactly the limit, two above is cut to it, and a start
    // at the limit itself gives one less with no cap. RemainTime keeps the full value throughout.
    for (const Case& c : std::vector<Case>{{4'102'444'800, std::to_string(kMaxInt)},
                                           {kMaxInt + 1, std::to_string(kMaxInt)},
                                           {kMaxInt + 2, std::to_string(kMaxInt)},
                                           {kMaxInt, std::to_string(kMaxInt - 1)}}) {
        heard.clear();
        // Takes the current server time and not kNow, because the rounds before have moved the
        // clock on by 1.5 s each.
        CommonTimerCtrl t(RpcClient::inst()->ServerTime() + c.remain);
        EXPECT_EQ(t.RemainTime(), c.remain);
        watch(t);
        seconds(1.5);
        EXPECT_EQ(t.RemainTime(), c.remain - 1) << c.remain;
        EXPECT_EQ(heard, std::vector<std::string>{c.firstHeard}) << c.remain;
    }
}

TEST_F(CountdownTest, AnEndAlreadyPassedCallsNothingAndDestroyStopsTheLoop) {
    // The end lies two seconds back, so the count starts at -2. TimeUp belongs to the tick that
    // reaches zero, and a timer that starts below it has no such tick.
    CommonTimerCtrl past(kNow - 2);
    watch(past);
    seconds(4);
    EXPECT_TRUE(heard.empty());

    // The client's server clock has moved on with the frames since.
    CommonTimerCtrl t(RpcClient::inst()->ServerTime() + 10);
    EXPECT_EQ(t.RemainTime(), 10);
    watch(t);
    seconds(2.5);
    // Two ticks have left 8 seconds. Destroy drops the count to 0 and stops the loop, so nothing
    // more is heard and, unlike after a normal end, the value does not run on below zero.
    t.Destroy();
    EXPECT_EQ(t.RemainTime(), 0);
    seconds(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"9", "8"}));
    EXPECT_EQ(t.RemainTime(), 0);
}

TEST_F(CountdownTest, AnOwnerHiddenForFiveSecondsEndsItFiveSecondsLateAndItsDestructionEndsIt) {
    auto ownerGo = eng::SceneObject::create("Owner", &panel->transform());
    auto owner = HotGameObjectExt::AddHotComponent<UIBase>(*ownerGo);
    // Tying the timer to an owner makes its ticks depend on that object: they are skipped while it
    // is hidden and stop for good when it is destroyed.
    CommonTimerCtrl t(kNow + 3, owner.get());
    watch(t);
    seconds(1.5);
    ownerGo->set_active(false);
    // The count goes down by ticks that ran, not by the clock. One tick ran before the hiding at
    // 1.5 s, those at 2 to 6 s are lost, and the remaining two come at 7 s and 8 s. A hidden owner
    // therefore delays the end by as long as it stays hidden.
    seconds(5);  // the ticks of 2 s to 6 s are skipped
    EXPECT_EQ(heard, (std::vector<std::string>{"2"}));
    ownerGo->set_active(true);
    seconds(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"2", "1"}));  // at 7 s
    seconds(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"2", "1", "up"}));  // at 8 s: 5 s after the end time

    CommonTimerCtrl second(kNow + 100, owner.get());
    // Read before the owner goes. Afterwards the value must be unchanged, since the owner's
    // destruction only stops the loop, while Destroy would also set the count to 0.
    const int remain = second.RemainTime();
    watch(second);
    eng::destroy_now(*ownerGo);
    seconds(3);
    // Still the three entries of the first timer: neither it nor the second one, which shares the
    // owner, adds anything after the destruction.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(second.RemainTime(), remain);
}

// ---------------------------------------------------------------- input box

class InputBoxTest : public TipsTest {
protected:
    // The box blurs the screen behind it, so it needs the shader as well as its template. The
    // consume tests build on this set-up, also for the toast helper below.
    void SetUp() override {
        TipsTest::SetUp();
        write_blur_shader();
        write("BuildOut/ScenePrefabs/Setting/InputBox.prefab",
              R"({"format":"zr.template/1","root":{"id":"box","name":"InputBox","components":[{"type":"LayoutRect"},
                  {"type":"HotBehaviourRef","hotBehaviourName":"InputBoxCtrl","_referencesObject":{
                   "Input":{"ref":"input"},"TipsText":{"ref":"tips"},"InputFieldTip":{"ref":"hint"},"BG":{"ref":"bg"}}}],
                "children":[{"id":"bg","name":"BG","components":[{"type":"LayoutRect"},{"type":"RawImage"}]},
                            {"id":"input","name":"Input","components":[{"type":"LayoutRect"},{"type":"InputField"}]},
                            {"id":"tips","name":"Tips","components":[{"type":"LayoutRect"},{"type":"Text"}]},
                            {"id":"hint","name":"Hint","components":[{"type":"LayoutRect"},{"type":"Text"}]}]}})");
    }
    // Takes the last live toast as the newest and returns an empty string when there is none, so a
    // missing toast shows up as a text mismatch and not as a crash.
    static std::string newest_toast() {
        auto all = AlertBoxMini::Instances();
        return all.empty() ? "" : all.back()->labelText->text;
    }
};

TEST_F(InputBoxTest, ConfirmCancelAndReuse) {
    auto box = InputBoxCtrl::GetInstance();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->gameObject->active_self()) << "made hidden";
    // The box is created once, hidden, and shared. Callers get the same object, so Init must
    // replace whatever the previous use left behind.
    EXPECT_EQ(InputBoxCtrl::GetInstance(), box);

    std::vector<std::string> confirmed;
    int cancels = 0;
    // The third argument says whether a confirm also hides the box; false keeps it open. The box
    // appears one frame later, after the blur has been taken, and as the last child, so it draws
    // over its siblings.
    box->Init("请输入兑换码", "每个码只能用一次", false, [&](const std::string& s) { confirmed.push_back(s); },
              [&] { ++cancels; });
    frames(1);
    EXPECT_TRUE(box->gameObject->active_self());
    EXPECT_EQ(box->InputFieldTip->text, "请输入兑换码");
    EXPECT_EQ(box->TipsText->text, "每个码只能用一次");
    EXPECT_EQ(box->transform->sibling_index(), box->transform->parent()->child_count() - 1);

    // Confirming with an empty field raises the toast with key 1051 and returns before the
    // callback, so callers of Init need not handle empty input.
    box->ClickConfirmCallBack();
    EXPECT_TRUE(confirmed.empty());
    EXPECT_EQ(newest_toast(), "L1051");
    box->Input->set_text("CODE1");
    box->ClickConfirmCallBack();
    EXPECT_EQ(confirmed, (std::vector<std::string>{"CODE1"}));
    EXPECT_TRUE(box->gameObject->active_self()) << "stays open when not asked to go";

    box->ClickCancelCallBack();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(box->gameObject->active_self());

    // The next use starts empty, and a confirm that is asked to go hides the box.
    box->Init("a", "b", true, [&](const std::string& s) { confirmed.push_back(s); });
    EXPECT_EQ(box->Input->text(), "");
    frames(1);
    box->Input->set_text("CODE2");
    box->ClickConfirmCallBack();
    EXPECT_FALSE(box->gameObject->active_self());
    // Init was called without a cancel callback this time. The counter staying at 1 shows that the
    // one from the first use was dropped and not kept for the reused box.
    box->ClickCancelCallBack();  // no cancel callback: only hides
    EXPECT_EQ(cancels, 1);

    // A destroyed box is made again.
    eng::destroy_now(*box->gameObject);
    auto again = InputBoxCtrl::GetInstance();
    ASSERT_TRUE(again);
    EXPECT_NE(again, box);
}

// ---------------------------------------------------------------- consume confirmation

class ConsumeTest : public InputBoxTest {
protected:
    void SetUp() override {
        InputBoxTest::SetUp();
        write_mask_template();
        testing_support::WriteAwardTemplates(device_root / "Resources");
        // This template has no reference table: the wrapper finds its fields by the names of the
        // objects, such as Text_ContentText and Btn_CofirmBtn. The odd spellings must stay as they
        // are on both sides.
        write(UIWrapper::UIWrapper_AlertConsumeDialog::PATH,
              R"({"format":"zr.template/1","root":{"name":"AlertConsumeDialog","components":[{"type":"LayoutRect"}],
                "children":[{"name":"Content","components":[{"type":"LayoutRect"}],"children":[
                 {"name":"BgImg","components":[{"type":"LayoutRect"}],"children":[
                  {"name":"ContentBgImg","components":[{"type":"LayoutRect"}],"children":[
                    {"name":"Text_ContentText","components":[{"type":"LayoutRect"},{"type":"Text"}]}]},
                  {"name":"BtnNormalParent","components":[{"type":"LayoutRect"}],"children":[
                    {"name":"Btn_CofirmBtn","components":[{"type":"LayoutRect"},{"type":"Image"},{"type":"Button"}],
                     "children":[{"name":"Text_ConfirmButtonText","components":[{"type":"LayoutRect"},{"type":"Text"}]},
                                 {"name":"GO_CostContainer","components":[{"type":"LayoutRect"}]}]},
                    {"name":"Btn_CanleBtn","components":[{"type":"LayoutRect"},{"type":"Image"},{"type":"Button"}],
                     "children":[{"name":"Text_CanleButtonText","components":[{"type":"LayoutRect"},{"type":"Text"}]}]}]}]}]}]}})");
        resources = std::make_shared<ResourceModule>();
        Modules::Add(ResourceModule::Command, resources);
        resources->OnEnter();
        // The cost is 5 units of resource 2 of type 5. The same type and id are used in hold, so
        // that the stock and the cost refer to one resource.
        cost.ResType = static_cast<ResourceType>(5);
        cost.ResId = 2;
        cost.Count = 5;
        // A bar whose common part the dialog hides while it lifts the counters.
        eng::rt::register_class<HeadBannerCtrl>();
        // The bar is a separate root object and is kept in a member, because the tests look at its
        // common part both while the dialog is open and after it has closed.
        auto barGo = eng::SceneObject::create("HeadBanner");
        bar = HotGameObjectExt::AddHotComponent<HeadBannerCtrl>(*barGo);
        bar->CommonContainer = eng::SceneObject::create("Common", &barGo->transform());
    }
    bool lifted() const { return !bar->CommonContainer->active_self(); }
    std::shared_ptr<HeadBannerCtrl> bar;
    // Feeds a stock through the module's normal response path, as a server message would. The id
    // and the maximum are strings in this record, while the type and the amount are numbers.
    void hold(int64_t count) {
        resources->ProcessDefaultRespond({{"t_player_resource",
                                           {{{"player_id", "p1"}, {"r_type", 5}, {"r_id", "2"}, {"r_num", count},
                                             {"r_num_max", "999"}, {"s_param", ""}}}}});
    }
    // The cancel callback is taken from the member when the dialog is made, so a test has to set
    // it before calling show. Two frames let the dialog finish opening before its wrapper is used.
    std::shared_ptr<AlertConsumeConfirmDialog> show() {
        auto d = AlertConsumeConfirmDialog::Show("花费5金币?", cost, [this] { ++oks; }, cancelCb);
        frames(2);
        return d;
    }
    std::shared_ptr<ResourceModule> resources;
    AwardData cost;
    int oks = 0;
    ZRCallBackVoid cancelCb;
};

TEST_F(ConsumeTest, WithoutOneUnitHeldTheToastShowsAndNothingIsSpent) {
    // The value -1 stands for no stock record at all and 0 for a record with nothing in it. Both
    // have to be refused, as a lookup that finds nothing must count as zero.
    for (int64_t held : {int64_t{-1}, int64_t{0}}) {
        SCOPED_TRACE(held);
        if (held >= 0) hold(held);
        auto d = show();
        ASSERT_TRUE(d->shown());
        ASSERT_TRUE(d->Wrapper());
        const auto& w = *d->Wrapper();
        EXPECT_EQ(w.Text_ContentText->text, "花费5金币?");
        EXPECT_EQ(w.Text_CanleButtonText->text, "L198");
        EXPECT_EQ(w.Text_ConfirmButtonText->text, "L199");
        EXPECT_TRUE(lifted());
        auto item = HotGameObjectExt::GetHotComponentInChildren<ResCostItem>(*w.GO_CostContainer);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->record, (ResRecord{5, 2, 5}));
        // The cost item is set to show the amount held beside the price and to darken when it
        // falls short, but not to open a dialog of its own when touched.
        EXPECT_FALSE(item->showMaskDialog);
        EXPECT_TRUE(item->needShowOwnCount && item->showCount && item->showDarkColor);

        // With less than one unit the confirm shows the toast with key 163 and leaves the dialog
        // open, so the player still has to cancel. The confirm callback is not reached.
        w.Btn_CofirmBtn->press();
        EXPECT_EQ(newest_toast(), "L163");
        EXPECT_EQ(oks, 0);
        EXPECT_TRUE(d->shown());
        w.Btn_CanleBtn->press();  // no cancel callback: only hides
        // Hiding also puts the bar's common part back and disposes of the dialog. If the bar were
        // not restored, it would stay lifted with no dialog left to lower it.
        frames(2);
        EXPECT_FALSE(lifted());
        EXPECT_TRUE(IsNone(d)) << "disposed at its hide";
    }
}

TEST_F(ConsumeTest, OneUnitIsEnoughWhateverTheCostAndEachConfirmationIsANewDialog) {
    // One unit is held against a cost of 5, and the confirm still runs its callback. The dialog
    // checks for at least one unit and does not compare with the cost, so the callback's side must
    // deal with a shortage.
    hold(1);
    auto d = show();
    eng::Ref<eng::SceneObject> go = d->gameObject;
    d->Wrapper()->Btn_CofirmBtn->press();
    EXPECT_EQ(oks, 1);
    frames(2);
    EXPECT_FALSE(go);
    EXPECT_FALSE(lifted());

    int cancels = 0;
    // Set before show because the dialog receives the callback at creation. The confirm count
    // staying at 1 shows that the two buttons do not share a path.
    cancelCb = [&] { ++cancels; };
    auto again = show();
    EXPECT_NE(again, d);
    again->Wrapper()->Btn_CanleBtn->press();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 1);
}

// ---------------------------------------------------------------- push banner

class PushTest : public TipsTest {
protected:
    void SetUp() override {
        TipsTest::SetUp();
        eng::rt::register_class<PushViewA>();
        eng::rt::register_class<PushViewB>();
        eng::rt::register_class<PushViewC>();
        // The factory is emptied and filled again after the three views are registered. In the
        // other order it would be built without them, and Forward could not find them by their
        // commands.
        ReflectFactory::Clear();
        ReflectFactory::Init();
        // The template puts the banner at (5, 5) on purpose: the test expects the origin, which
        // proves that creation resets the position.
        write(AlertPush::kTemplate,
              R"({"format":"zr.template/1","root":{"name":"AlertPush","components":[
                  {"type":"LayoutRect","anchored_position":[5,5]},
                  {"type":"HotBehaviourRef","hotBehaviourName":"AlertPush","_referencesObject":{"labelText":{"ref":"t"}}}],
                "children":[{"id":"t","name":"Label","components":[{"type":"LayoutRect"},{"type":"Text"}]}]}})");
    }
    // The last child is drawn over its siblings, so this is the test for being in front. It needs
    // a parent and would fail on a root object.
    static bool last(const eng::Transform& t) { return t.sibling_index() == t.parent()->child_count() - 1; }
};

TEST_F(PushTest, TheBannerStaysInFrontAcrossViewChangesAndShowsTheLatestText) {
    auto banner = AlertPush::inst();
    ASSERT_TRUE(banner);
    EXPECT_EQ(AlertPush::inst(), banner);
    EXPECT_EQ(banner->transform->parent(), &panel->transform());
    EXPECT_EQ(banner->transform->local_position(), (eng::Vec3{0, 0, 0}));
    banner->Show(true, "系统:维护");
    EXPECT_TRUE(banner->gameObject->active_self());
    EXPECT_TRUE(last(*banner->transform));
    banner->Show(true, "活动:开始");
    EXPECT_EQ(banner->labelText->text, "活动:开始");

    // Something made later covers it until the next view change.
    eng::SceneObject::create("Later", &panel->transform());
    EXPECT_FALSE(last(*banner->transform));
    UIRoot::Forward("PushA");
    frames(2);
    // Makes sure the first change really opened a view, so the order check after it cannot pass or
    // fail for the wrong reason.
    ASSERT_TRUE(UIRoot::current());
    EXPECT_TRUE(last(*banner->transform));
    // A second cover and a second view show that the banner keeps following and did not merely
    // react to the first change after Show.
    eng::SceneObject::create("Later2", &panel->transform());
    UIRoot::Forward("PushB");
    frames(2);
    EXPECT_TRUE(last(*banner->transform));

    // Hidden, it no longer follows the views.
    banner->OnClickClose();
    EXPECT_FALSE(banner->gameObject->active_self());
    eng::SceneObject::create("Later3", &panel->transform());
    UIRoot::Forward("PushC");
    frames(2);
    EXPECT_FALSE(last(*banner->transform));

    // With its object gone the stored banner no longer counts, and the next call builds another
    // one instead of handing out a dead controller.
    eng::destroy_now(*banner->gameObject);
    auto again = AlertPush::inst();
    ASSERT_TRUE(again);
    EXPECT_NE(again, banner);
}

}  // namespace

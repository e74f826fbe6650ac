// The account SDK's notices from their templates: the one banner with its
// timer and moves, the guest-mode notice with its mask, and the service
// terms window with the device's acceptance. (The bind banner's flow runs
// against the account service with the bind view's tests.)
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "engine/ui_events.h"
#include "framework/CallRecord.h"
#include "sdk/account/ZRSDKAccountViews.h"
#include "sdk/account/ZRSDKLoginAlertService.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "tests/sdk/account_views.h"
#include "tests/support/ui_fixture.h"
#include "ui/alerts/AlertWidgets.h"

namespace {

using Banner = ZRSDKLoginAlertInfo;
using Service = ZRSDKLoginAlertService;
using Type = ZRSDKLoginAlertServiceType;

class AccountNoticesTest : public testing_support::UiTest {
protected:
    void play(float seconds) { advance(static_cast<int>(seconds * 20 + 0.5f), 0.05f); }
    static void Click(eng::SceneObject& obj) {
        eng::PointerEventData click;
        eng::ui::execute(obj, eng::EventTriggerType::PointerClick, click);
    }
    static void Click(eng::SceneObject& root, const std::string& path) {
        eng::Transform* t = root.transform().find(path);
        ASSERT_NE(t, nullptr) << path;
        Click(t->owner());
    }
    static std::vector<std::string> OpenMasks() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds() : std::vector<std::string>{};
    }
};

TEST_F(AccountNoticesTest, OneBannerHiddenThreeSecondsAfterItsLastText) {
    int clicks = 0;
    Banner::Show("first", [&] { clicks += 1; });
    Banner* b = Banner::inst();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(&b->owner().scene(), &eng::Scenes::persistent());  // kept across scene loads
    auto* canvas = b->owner().get<eng::Canvas>();
    EXPECT_EQ(canvas->sorting_order, ZRSDKUIHelper::OverGame(ZRSDKUIHelper::SORT_ORDER_ALERTINFO));
    eng::Transform& content = b->goContent->transform();
    EXPECT_FLOAT_EQ(content.local_position().y, 100);  // it comes down from 100 above its place
    play(0.3f);
    EXPECT_NEAR(content.local_position().y, 0, 1e-3);

    play(2);
    Banner::Show("second", [&] { clicks += 10; });
    EXPECT_EQ(Banner::inst(), b);  // reused
    EXPECT_EQ(b->textInfo->text, "second");
    Click(b->owner(), "goContent");
    EXPECT_EQ(clicks, 10);  // the newest callback; the banner stays
    EXPECT_EQ(Banner::inst(), b);
    eng::Ref<eng::SceneObject> root(&b->owner());
    play(2.9f);
    EXPECT_EQ(Banner::inst(), b);  // 3 s after the second text, not the first
    play(0.15f);
    EXPECT_EQ(Banner::inst(), nullptr);
    EXPECT_TRUE(root);  // moving out
    EXPECT_LT(root->transform().local_position().y, 0);
    play(0.3f);
    EXPECT_FALSE(root);
    Banner::Show("third", nullptr);
    ASSERT_NE(Banner::inst(), nullptr);
    Click(Banner::inst()->owner(), "goContent");  // no callback: nothing happens
    EXPECT_EQ(clicks, 10);
}

TEST_F(AccountNoticesTest, TheGuestNoticeHoldsAMaskUntilItCloses) {
    ZRSDKTextLanguage::Init({{"REALNAME_GUEST_REMAINTIME_TIPS", "剩余#分钟，#分钟后需实名"}, {"TO_BIND_TIPS", "去绑定"}});
    const struct {
        int remain;
        std::string text;
    } cases[] = {{61, "剩余2分钟，2分钟后需实名"}, {60, "剩余1分钟，1分钟后需实名"}, {3600, "剩余60分钟，60分钟后需实名"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remain);
        eng::Prefs::set_int(ZRSDKLoginOnlineChecker::kGuestSecondsKey, 3600 - c.remain);
        eng::Engine::instance().reset();  // the checker reads the count once
        canvas_object = testing_support::use_alert_canvas();
        ZRSDKTextLanguage::Init({{"REALNAME_GUEST_REMAINTIME_TIPS", "剩余#分钟，#分钟后需实名"}});
        ZRSDKLoginAlertGuestMode::Show("https://a", "1035", "g1", true, false);
        ASSERT_NE(ZRSDKLoginAlertGuestMode::inst(), nullptr);
        EXPECT_EQ(ZRSDKLoginAlertGuestMode::inst()->textTips->text, c.text);
    }
    // A second notice replaces the first; one mask is held.
    ZRSDKLoginAlertGuestMode* first = ZRSDKLoginAlertGuestMode::inst();
    ZRSDKLoginAlertGuestMode::Show("https://a", "1035", "g1", true, true);
    EXPECT_NE(ZRSDKLoginAlertGuestMode::inst(), first);
    EXPECT_EQ(OpenMasks().size(), 1u);
    ZRSDKTextLanguage::Init({{"TO_BIND_TIPS", "去绑定"}});
    Click(ZRSDKLoginAlertGuestMode::inst()->owner(), "Bg/BtnClose");
    EXPECT_EQ(ZRSDKLoginAlertGuestMode::inst(), nullptr);
    EXPECT_TRUE(OpenMasks().empty());
    ASSERT_NE(Banner::inst(), nullptr);  // needBind: the bind banner
    EXPECT_EQ(Banner::inst()->textInfo->text, "去绑定");
    play(4);

    // Verifying from the notice: closed first, then the real-name check.
    ZRSDKLoginAlertGuestMode::Show("https://a", "1035", "g1", true, false);
    Click(ZRSDKLoginAlertGuestMode::inst()->owner(), "Bg/BtnCheckRealname");
    EXPECT_EQ(ZRSDKLoginAlertGuestMode::inst(), nullptr);
    play(0.1f);
    account_views::ExpectRealnameView("g1", "ERROR_LANG_REALNAME_VIEW_TIPS", true);
    account_views::ClickShown("BtnCloseRealname");
    play(1);
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
    EXPECT_EQ(Banner::inst(), nullptr);  // no bind was needed
    // The game's own mask of the scene went with it.
    EXPECT_TRUE(OpenMasks().empty());
    // While another flow is open the check cannot open: its error is shown.
    ZRSDKUIHelper::BeginWithReportBug("https://a", "1035", "g1", nullptr);
    ZRSDKLoginAlertGuestMode::Show("https://a", "1035", "g1", true, false);
    Click(ZRSDKLoginAlertGuestMode::inst()->owner(), "Bg/BtnCheckRealname");
    EXPECT_EQ(alert_testing::AlertText(), "BUSY");
}

TEST_F(AccountNoticesTest, TheServiceTermsAreAcceptedOnceForBothPages) {
    std::vector<bool> got;
    const auto answer = [&](bool ok) { got.push_back(ok); };
    Service::Show(Type::All, true, answer);
    Service* w = Service::inst();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->owner().get<eng::Canvas>()->sorting_order, ZRSDKUIHelper::OverGame(ZRSDKUIHelper::SORT_ORDER_SERVICE));
    EXPECT_TRUE(w->content1->active_self());
    EXPECT_FALSE(w->content2->active_self());
    Click(w->owner(), "Bg/BtnClose");
    EXPECT_EQ(got, std::vector<bool>{false});
    EXPECT_EQ(eng::Prefs::get_int(Service::kAcceptedKey, 0), 0);
    EXPECT_EQ(Service::inst(), nullptr);

    Service::Show(Type::All, true, answer);  // shown again
    w = Service::inst();
    ASSERT_NE(w, nullptr);
    Click(w->owner(), "Bg/BtnOK");
    EXPECT_FALSE(w->content1->active_self());
    EXPECT_TRUE(w->content2->active_self());
    EXPECT_EQ(got.size(), 1u);  // the window stays
    Click(w->owner(), "Bg/BtnOK");
    EXPECT_EQ(got, (std::vector<bool>{false, true}));
    EXPECT_EQ(Service::inst(), nullptr);
    eng::Engine::instance().reset();  // saved on the device
    canvas_object = testing_support::use_alert_canvas();
    EXPECT_EQ(eng::Prefs::get_int(Service::kAcceptedKey, 0), 1);

    Service::Show(Type::All, true, answer);
    EXPECT_EQ(got, (std::vector<bool>{false, true, true}));  // at once, no window
    EXPECT_EQ(Service::inst(), nullptr);

    // Single pages always show and never touch the mark.
    for (Type t : {Type::ServiceInfo, Type::Privacy}) {
        Service::Show(t, true, answer);
        w = Service::inst();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->content1->active_self(), t == Type::ServiceInfo);
        EXPECT_EQ(w->content2->active_self(), t == Type::Privacy);
        Click(w->owner(), "Bg/BtnOK");
        EXPECT_EQ(got.back(), true);
        EXPECT_EQ(Service::inst(), nullptr);
    }
    eng::Prefs::set_int(Service::kAcceptedKey, 0);
    Service::Show(Type::Privacy, true, answer);
    Click(Service::inst()->owner(), "Bg/BtnOK");
    EXPECT_EQ(eng::Prefs::get_int(Service::kAcceptedKey, 0), 0);
    EXPECT_EQ(got.size(), 6u);
}

}  // namespace

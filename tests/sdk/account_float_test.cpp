// The floating account icon and the account window: where the icon starts and
// is dropped (clamped, kept as text in the preferences), its fades, and the
// window's texts, other games, buttons and the loading mask it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state/ProcessState.h"
#include "engine/app_control.h"
#include "engine/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/widgets.h"
#include "engine/ui_events.h"
#include "sdk/account/ZRSDKLoginFloatIcon.h"
#include "sdk/account/ZRSDKLoginOnlineChecker.h"
#include "sdk/account/ZRSDKTextLanguage.h"
#include "sdk/account/ZRSDKUIHelper.h"
#include "tests/sdk/account_fixture.h"

namespace {

using account_testing::AccountTest;
using testing_support::AccountService;

// Drives the icon and the window it opens, and reads the results from the screen, the preferences
// and the local account service. The icon tests run frames of a fixed length, so a position or an
// alpha can be checked partway through a move or a fade. The window tests set the last login
// result first and open the window afterwards, because its texts follow that result. Icon, window
// and login result are reached through static accessors and outlive a loop pass, so a loop over
// cases has to close or destroy what the previous case opened.
class FloatIconTest : public AccountTest {
protected:
    // The 800 by 400 screen fixes the range the tests expect positions to be clamped to: x from 0
    // to 800, y from 0 to 400.
    void SetUp() override {
        AccountTest::SetUp();
        eng::Screen::set_size(800, 400);
    }
    // Needs an existing icon, so a test calls Show() before any helper that goes through here.
    static eng::SceneObject& Content() { return *ZRSDKLoginFloatIcon::inst()->goContent; }
    // Where the icon is, in screen pixels.
    static eng::Vec3 IconPos() {
        // The screen point has x and y alone; z comes from the transform, so a stored third part
        // can be compared too.
        const eng::Vec2 s = eng::ui::screen_point_of(Content());
        return {s.x, s.y, Content().transform().position().z};
    }
    // Seconds of play in frames the engine takes whole.
    void Wait(float seconds) { step(static_cast<int>(seconds * 20 + 0.5f), 0.05f); }
    static float IconAlpha() { return Content().get<eng::Image>()->color.a; }
    // A drag of the icon to the pointer position, then its end.
    static void DragTo(eng::Vec2 at) {
        // One event object serves the begin, the drag and the end, so the drop happens at the same
        // pointer position as the drag.
        eng::PointerEventData data;
        data.position = at;
        data.dragging = true;
        eng::ui::execute_hierarchy(Content(), eng::EventTriggerType::BeginDrag, data);
        eng::ui::execute_hierarchy(Content(), eng::EventTriggerType::Drag, data);
        // During the drag the icon follows the pointer without a clamp: dragged to x = -30 it
        // really is at -30. The clamp belongs to the end of the drag.
        EXPECT_EQ(IconPos(), (eng::Vec3{at.x, at.y, 0}));
        // Dragging makes the icon opaque again, even when the fade that began with Show() is
        // already under way.
        EXPECT_FLOAT_EQ(IconAlpha(), 1);
        eng::ui::execute_hierarchy(Content(), eng::EventTriggerType::EndDrag, data);
    }
};

TEST_F(FloatIconTest, StartsAtTheDropThenTheOriginThenTheTemplateEachClampedAndABadTextIsZero) {
    // The template's place, clamped to this screen's height.
    ZRSDKLoginFloatIcon::Show();
    // Kept for the case below with both texts empty, which has to land on the same place.
    const eng::Vec3 templatePos = IconPos();
    EXPECT_EQ(templatePos, (eng::Vec3{60, 400, 0}));
    // Show() on an existing icon would not prove where a new one starts, so the icon is destroyed
    // and a frame run before the next Show().
    eng::destroy(ZRSDKLoginFloatIcon::inst()->owner());
    step();

    // The drop text wins over the origin text, and the template's place is used when both are
    // empty. Clamping covers x and y but not z: "-5.00;999.00;3.00" becomes 0, 400, 3. A drop text
    // that can't be parsed still counts as present, so "12.5" gives 0, 0, 0 and does not fall back
    // to the origin 30, 40.
    struct Case {
        const char* drop;
        const char* origin;
        eng::Vec3 expected;
    } cases[] = {
        {"10.00;20.00;.00", "30.00;40.00;.00", {10, 20, 0}},
        {"", "30.00;40.00;5.00", {30, 40, 5}},
        {"", "900.00;-40.00;.00", {800, 0, 0}},
        {"", "", templatePos},
        {"-5.00;999.00;3.00", "", {0, 400, 3}},
        {"12.5", "30.00;40.00;.00", {0, 0, 0}},  // not three parts
        {"1;x;2", "", {0, 0, 0}},                  // a part that is no number
    };
    for (const Case& c : cases) {
        // Both keys are written in each pass, the empty ones too, so no text from the previous
        // case survives.
        eng::Prefs::set_text(ZRSDKLoginFloatIcon::kPosKey, c.drop);
        eng::Prefs::set_text(ZRSDKLoginFloatIcon::kOriginPosKey, c.origin);
        ZRSDKLoginFloatIcon::Show();
        EXPECT_EQ(IconPos(), c.expected) << c.drop << " / " << c.origin;
        EXPECT_TRUE(IconShown());
        eng::destroy(ZRSDKLoginFloatIcon::inst()->owner());
        step();
    }
}

TEST_F(FloatIconTest, ADropOutsideTheScreenMovesBackToTheEdgeAndIsStoredAsText) {
    ZRSDKLoginFloatIcon::Show();
    // One second into the five-second fade the icon is partly transparent, which gives DragTo's
    // check for full opacity something to prove.
    Wait(1);
    DragTo({-30, 12.5f});
    // The text is stored at the drop, before the icon has moved back, and holds the clamped
    // target: x is 0, not -30. Numbers have two decimals and no leading zero, hence ".00".
    EXPECT_EQ(eng::Prefs::get_text(ZRSDKLoginFloatIcon::kPosKey), ".00;12.50;.00");
    // After 0.25 s the icon is still on its way between -30 and 0; 0.3 s later it has arrived, so
    // the move must end within 0.55 s.
    Wait(0.25f);
    EXPECT_LT(IconPos().x, 0);
    EXPECT_GT(IconPos().x, -30);
    Wait(0.3f);
    EXPECT_EQ(IconPos(), (eng::Vec3{0, 12.5f, 0}));
    // The 2 s fade after the drop.
    EXPECT_GT(IconAlpha(), ZRSDKLoginFloatIcon::kFadedAlpha);
    EXPECT_LT(IconAlpha(), 1);
    // 0.25 + 0.3 + 1.5 s is 2.05 s since the drop, just past the end of the two-second fade.
    Wait(1.5f);
    EXPECT_FLOAT_EQ(IconAlpha(), ZRSDKLoginFloatIcon::kFadedAlpha);
}

TEST_F(FloatIconTest, TheGamesDefaultMovesTheIconAtOnceButTheNextStartPrefersTheDrop) {
    ZRSDKLoginFloatIcon::Show();
    DragTo({300, 200});
    Wait(1);
    // The y of 900 is above the 400 high screen. The icon is placed at the clamped 400, while the
    // preference keeps the game's own 900.00, so the clamp is applied again for whatever screen
    // the text is read on.
    ZRSDK::SetFloatDefaultPosistion({100, 900, 0});
    EXPECT_EQ(IconPos(), (eng::Vec3{100, 400, 0}));
    EXPECT_EQ(eng::Prefs::get_text(ZRSDKLoginFloatIcon::kOriginPosKey), "100.00;900.00;.00");
    ZRSDKLoginFloatIcon::Hide();
    EXPECT_FALSE(IconShown());
    ZRSDKLoginFloatIcon::Show();
    // The drop at 300, 200 is still stored under its own key and wins over the newer default.
    EXPECT_EQ(IconPos(), (eng::Vec3{300, 200, 0}));
}

TEST_F(FloatIconTest, ShowsOpaqueFadesTo035OverFiveSecondsAndSpinsOnceBackToRest) {
    ZRSDKLoginFloatIcon::Show();
    EXPECT_FLOAT_EQ(IconAlpha(), 1);
    EXPECT_TRUE(ZRSDKLoginFloatIcon::inst()->isInRotateAnim());
    // Halfway through the five seconds the alpha lies strictly between 1 and the faded value.
    Wait(2.5f);
    EXPECT_GT(IconAlpha(), ZRSDKLoginFloatIcon::kFadedAlpha);
    EXPECT_LT(IconAlpha(), 1);
    Wait(0.5f);
    // Three seconds after Show() the spin has ended, and the y angle is back at 0 within a
    // hundredth of a degree.
    EXPECT_FALSE(ZRSDKLoginFloatIcon::inst()->isInRotateAnim());
    EXPECT_NEAR(eng::euler_of(Content().transform().local_rotation()).y, 0, 1e-2);
    // Brings the total to 2.5 + 0.5 + 2.1 = 5.1 s, just past the end of the fade.
    Wait(2.1f);
    EXPECT_FLOAT_EQ(IconAlpha(), ZRSDKLoginFloatIcon::kFadedAlpha);
}

// ---------------------------------------------------------------- the window

class FloatWindowTest : public AccountTest {
protected:
    // The texts are set here so the tests can compare whole strings. The # in the guest text is
    // the place where the minutes go. The default result has a user name but no phone, email or
    // flags.
    void SetUp() override {
        AccountTest::SetUp();
        InitSdk();
        ZRSDKTextLanguage::Init({{"REALNAME_GUEST_REMAINTIME_TIPS", "游客剩余#分钟"},
                                 {"FLOAT_WINDOW_TIPS_USER", "账号："},
                                 {"FLOAT_WINDOW_TIPS_BINDPHONE", "手机："},
                                 {"FLOAT_WINDOW_TIPS_BINDEMAIL", "邮箱："},
                                 {"FLOAT_WINDOW_BUTTON_DELETEUSER", "注销账号"},
                                 {"FLOAT_WINDOW_BUTTON_RESTOREDELETE", "恢复账号"},
                                 {"BIND_FAIL_NOREPEAT", "已绑定"},
                                 {"DELETE_USER_FAIL_NOTBIND", "未绑定"},
                                 {"DELETE_USER_RESTORE_TIPS", "恢复吗"}});
        ZRSDK::lastLoginRst() = Rst();
    }
    static LoginResultData Rst(const std::string& username = "alice") {
        LoginResultData rst;
        rst.username = username;
        return rst;
    }
    // The window as a tap on the icon opens it.
    static ZRSDKLoginFloatWindow& Open() {
        // Goes through the icon's own click handler. The returned reference is valid until the
        // window closes or is destroyed, so tests call this again after closing.
        ZRSDKLoginFloatIcon::Show();
        ZRSDKLoginFloatIcon::inst()->OnClickThis();
        return *ZRSDKLoginFloatWindow::inst();
    }
    static std::string Tips(ZRSDKLoginFloatWindow& w) { return w.textTips->text; }
    // The service's answer to the login kind sets whether other games show.
    void AnswerOtherGames(const char* flag) {
        // The answer has to be registered before the login view asks for it. The wait then runs
        // until one more request than before has been answered, so the flag has arrived when the
        // window opens.
        service.on(AccountService::kLoginUITypeCmd, eng::Json{{"loginUIType", "2"}, {"needOtherGames", flag}});
        ZRSDK::OpenLoginView(false, ZRSDKFirstViewType::Login, nullptr, nullptr);
        ASSERT_TRUE(until_answered(service.count() + 1));
    }
};

TEST_F(FloatWindowTest, TheGuestsTipsShowTheMinutesLeftRoundedUpOnlyWhenTheCheckIsNeeded) {
    // With 121 s left the tips say 3 minutes, since 121 / 60 is a little over 2 and is rounded up.
    // The text needs a guest, a required check and time left; the last three cases each take away
    // one of these.
    struct Case {
        bool isGuest;
        bool needCheck;
        int usedSeconds;
        std::string tips;
    } cases[] = {
        {true, true, ZRSDKLoginOnlineChecker::GUEST_TIMEOUT_SECONDS - 121, "游客剩余3分钟"},
        {true, false, ZRSDKLoginOnlineChecker::GUEST_TIMEOUT_SECONDS - 121, ""},
        {false, true, ZRSDKLoginOnlineChecker::GUEST_TIMEOUT_SECONDS - 121, ""},
        {true, true, ZRSDKLoginOnlineChecker::GUEST_TIMEOUT_SECONDS, ""},  // no time left
    };
    // Created before the loop so that its one read of the stored seconds cannot replace the value
    // a case puts into the process state.
    ZRSDKLoginOnlineChecker::inst();  // reads the stored seconds once
    for (const Case& c : cases) {
        ProcessState::current().zrsdkGuestSeconds = c.usedSeconds;
        LoginResultData rst = Rst();
        rst.isGuest = c.isGuest;
        rst.needCheckRealname = c.needCheck;
        ZRSDK::lastLoginRst() = rst;
        ZRSDKLoginFloatWindow& w = Open();
        EXPECT_EQ(Tips(w), c.tips) << c.isGuest << c.needCheck << c.usedSeconds;
        w.OnClickClose();
    }
}

TEST_F(FloatWindowTest, TheAccountTextMasksThePhoneAndTheDeleteLabelFollowsTheDeletingMark) {
    LoginResultData rst = Rst();
    ZRSDK::lastLoginRst() = rst;
    // Without a phone or email the text is the user line alone, with no empty lines for the
    // missing contacts.
    ZRSDKLoginFloatWindow& plain = Open();
    EXPECT_EQ(plain.textUserInfo->text, "账号：alice");
    EXPECT_EQ(plain.textBtnDelete->text, "注销账号");
    plain.OnClickClose();

    rst.bindedPhone = "13800138000";
    rst.bindedEmail = "a@b.cn";
    rst.isDeleting = true;
    ZRSDK::lastLoginRst() = rst;
    ZRSDKLoginFloatWindow& bound = Open();
    // The last four digits of the phone are masked, so 13800138000 is shown as 1380013****; the
    // email is shown in full.
    EXPECT_EQ(bound.textUserInfo->text, "账号：alice\n手机：1380013****\n邮箱：a@b.cn");
    EXPECT_EQ(bound.textBtnDelete->text, "恢复账号");
}

TEST_F(FloatWindowTest, OtherGamesShowTheFlaggedEntriesInOrderWithTheNarrowerSpacing) {
    struct Case {
        const char* flag;
        bool shown;
        float spacing;
        std::vector<std::string> names;
    } cases[] = {
        {"1", true, 20, {"游戏一", "游戏二"}},  // the third entry's flag is "0"
        {"0", false, 50, {}},
    };
    // The second pass also shows that a later answer of "0" takes away the games which the first
    // one made visible.
    for (const Case& c : cases) {
        AnswerOtherGames(c.flag);
        ZRSDKLoginFloatWindow& w = Open();
        EXPECT_EQ(w.rootOtherGames->active_self(), c.shown) << c.flag;
        EXPECT_FLOAT_EQ(w.btnsLayout->spacing.y, c.spacing);
        EXPECT_FLOAT_EQ(w.btnsLayout->spacing.x, 20);  // the template's, kept
        std::vector<std::string> names;
        for (ZRSDKOtherGameItem* item : w.gridOtherGames->get_all_in_children<ZRSDKOtherGameItem>(true))
            names.push_back(item->textName->text);
        EXPECT_EQ(names, c.names);
        if (c.shown) {
            ZRSDKOtherGameItem* first = w.gridOtherGames->get_in_children<ZRSDKOtherGameItem>(true);
            ASSERT_TRUE(first && first->imgIcon && first->imgIcon->sprite);
            EXPECT_EQ(first->imgIcon->sprite->name(), "icon_game1");
        }
        w.OnClickClose();
    }
}

// The address is logged in both outcomes, ahead of the decision; a refused one adds a warning and
// opens nothing.
TEST_F(FloatWindowTest, AnItemOpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://www.example.com/games/1", true},
        {"http://www.example.com/games/2", true},
        {"javascript:x", false},
        {"file:///etc/passwd", false},
        {"intent://scan#Intent;end", false},
    };
    AnswerOtherGames("1");
    ZRSDKLoginFloatWindow& w = Open();
    for (const Case& c : cases) {
        // Opened addresses pile up over the loop, so the check is on the growth in this pass.
        const size_t before = eng::app::opened_urls().size();
        // The item is built directly under the window's grid, which lets the test choose any
        // address without an answer from the service.
        ZRSDKOtherGameItem* item = ZRSDKOtherGameItem::Show(w.gridOtherGames->transform(), "g", "icon_game1", c.url);
        ASSERT_NE(item, nullptr);
        Click(item->owner());
        EXPECT_TRUE(logged(eng::LogLevel::Info, std::string("打开URL: ") + c.url));
        EXPECT_EQ(eng::app::opened_urls().size(), before + (c.opens ? 1 : 0)) << c.url;
        if (c.opens) EXPECT_EQ(eng::app::opened_urls().back(), c.url);
        else EXPECT_TRUE(logged(eng::LogLevel::Warning, "outside link refused")) << c.url;
    }
}

TEST_F(FloatWindowTest, TheMaskIsHeldWhileActiveAndReleasedOnEveryWayOut) {
    // Each way out is a lambda without captures, so it fits a plain function pointer and gets the
    // window as its argument.
    struct Case {
        const char* way;
        void (*out)(ZRSDKLoginFloatWindow&);
    } cases[] = {
        {"close", [](ZRSDKLoginFloatWindow& w) { Click(w.owner(), "Bg/BtnClose"); }},
        {"logout", [](ZRSDKLoginFloatWindow& w) { Click(w.owner(), "Bg/Buttons/BtnLogout"); }},
        {"restore",
         [](ZRSDKLoginFloatWindow& w) {
             // Set after the window has opened: the click reads the mark at that moment and takes
             // the restore path.
             ZRSDK::lastLoginRst()->isDeleting = true;
             Click(w.owner(), "Bg/Buttons/BtnDelete");
         }},
        {"destroyed", [](ZRSDKLoginFloatWindow& w) { eng::destroy(w.owner()); }},
    };
    for (const Case& c : cases) {
        // Renewed in each pass, since the restore case changes the result and needs one to be
        // there.
        ZRSDK::lastLoginRst() = Rst();
        ZRSDKLoginFloatWindow& w = Open();
        // The mask is held under the window's own id. It is copied because the window is gone by
        // the end of the pass.
        const std::string mask = w.uuid();
        ASSERT_FALSE(mask.empty());
        EXPECT_EQ(OpenMasks(), (std::vector<std::string>{mask}));
        EXPECT_FLOAT_EQ(ZRSDKLoginFloatIcon::inst()->goContent->get<eng::Image>()->color.a, 1);
        c.out(w);
        // The frame lets the destruction finish before the checks on the window and its mask.
        step();
        EXPECT_EQ(ZRSDKLoginFloatWindow::inst(), nullptr) << c.way;
        EXPECT_TRUE(OpenMasks().empty()) << c.way;
    }
}

TEST_F(FloatWindowTest, ItsButtonsAreReachedOverTheMaskItHolds) {
    ZRSDK::lastLoginRst() = Rst();
    ZRSDKLoginFloatWindow& w = Open();
    step();
    ASSERT_FALSE(OpenMasks().empty());
    // What a pointer at the button's centre hits first: the button, not the game's mask.
    eng::SceneObject& logout = Child(w.owner(), "Bg/Buttons/BtnLogout");
    // The topmost hit may be a child of the button, such as its label, so the loop climbs the
    // parents. If a mask lay on top, the climb would end at null and the comparison would fail.
    const eng::SceneObject* hit = eng::EventSystem::current().raycast_top(eng::ui::screen_point_of(logout));
    while (hit && hit != &logout) hit = hit->parent();
    EXPECT_EQ(hit, &logout);
}

TEST_F(FloatWindowTest, LogoutDestroysTheWindowFirstThenLogsOut) {
    bool windowGoneAtLogout = false;
    int logouts = 0;
    service.on(AccountService::kLoginUITypeCmd, eng::Json{{"loginUIType", "2"}});
    // The logout callback samples the window when it is called, which is the one moment that shows
    // the order of the two steps.
    ZRSDK::Logon(false, nullptr, [&] {
        ++logouts;
        windowGoneAtLogout = ZRSDKLoginFloatWindow::inst() == nullptr;
    });
    ASSERT_TRUE(until_answered(1));
    ZRSDKLoginFloatWindow& w = Open();
    Click(w.owner(), "Bg/Buttons/BtnLogout");
    // No frame has run since the click, so the logout is reported within the click itself.
    EXPECT_EQ(logouts, 1);
    EXPECT_TRUE(windowGoneAtLogout);
    EXPECT_FALSE(IconShown());
    step();
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(FloatWindowTest, TheButtonsStartTheirFlowsOrSayWhyNot) {
    // No binding needed: the tips say so and no flow starts.
    ZRSDKLoginFloatWindow& w = Open();
    Click(w.owner(), "Bg/Buttons/BtnBind");
    EXPECT_EQ(Tips(w), "已绑定");
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
    // No contact to delete with.
    Click(w.owner(), "Bg/Buttons/BtnDelete");
    EXPECT_EQ(Tips(w), "未绑定");
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());

    // While another flow is open, a flow's refusal goes to the tips line, the
    // delete flow's to the alert box.
    ZRSDKUIHelper::BeginWithModifyPassword(service.url(), kAppId, nullptr);
    ASSERT_TRUE(ZRSDKUIHelper::IsBusy());
    for (const char* button : {"BtnBugReport", "BtnForgetPassword", "BtnModifyPassword"}) {
        // Cleared before each click so that a "BUSY" left by the previous button cannot pass for a
        // new one.
        w.AlertTips("");
        Click(w.owner(), std::string("Bg/Buttons/") + button);
        EXPECT_EQ(Tips(w), "BUSY") << button;
    }
    // Changed while the window is open. Without it the click would stop at the first check, as
    // above, and never reach the busy one.
    ZRSDK::lastLoginRst()->needBind = true;
    w.AlertTips("");
    Click(w.owner(), "Bg/Buttons/BtnBind");
    EXPECT_EQ(Tips(w), "BUSY");
    // A contact lets the delete button get past its own check, so the refusal really comes from
    // the open flow.
    ZRSDK::lastLoginRst()->bindedPhone = "13800138000";
    w.AlertTips("");
    Click(w.owner(), "Bg/Buttons/BtnDelete");
    EXPECT_EQ(Tips(w), "");
    EXPECT_EQ(alert_testing::AlertText(), "BUSY");
}

TEST_F(FloatWindowTest, DeleteWhileDeletingOffersTheRestoreInstead) {
    LoginResultData rst = Rst();
    rst.isDeleting = true;
    // With a phone bound, deletion would be possible; the deleting mark alone turns the click into
    // the restore question.
    rst.bindedPhone = "13800138000";
    ZRSDK::lastLoginRst() = rst;
    ZRSDKLoginFloatWindow& w = Open();
    Click(w.owner(), "Bg/Buttons/BtnDelete");
    // The window is gone before any frame runs, and the question is an alert, not a flow, so the
    // helper stays free.
    EXPECT_EQ(ZRSDKLoginFloatWindow::inst(), nullptr);
    EXPECT_EQ(alert_testing::AlertText(), "恢复吗");
    EXPECT_FALSE(ZRSDKUIHelper::IsBusy());
}

}  // namespace

// The login platform base: the server login's request and answer, the
// platform callbacks of one attempt, the platform component, the base
// behaviours, the user id of a third-party account and the remembered login.
#include <gtest/gtest.h>

#include "app/login/LogonManagerCtrl.h"
#include "app/login/LogonPlatforms.h"
#include "data/Cookie.h"
#include "engine/runtime.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "player/Player.h"
#include "sdk/OutsideServices.h"
#include "tests/app/login_fixture.h"

namespace {

using login_testing::kDeviceId;
using login_testing::LoginTest;
using login_testing::ScriptedLogon;
using Reply = testing_support::LoginService::Reply;

// Holds what one ProcessOurLogon call reported. The called flag tells no answer yet from an
// answer, since err and data can both still be empty before the callback has run.
struct Outcome {
    bool called = false;
    std::optional<std::string> err;
    std::optional<LoginSuccussData> data;
    // Copies the data out of the pointer, so the test can read it after the callback has returned.
    // A null pointer leaves data empty, which is how the failure cases are recognised.
    void Take(const std::optional<std::string>& e, const LoginSuccussData* d) {
        called = true;
        err = e;
        if (d) data = *d;
    }
};

// Runs against the scripted platform unless a test picks another build first. The token issued in
// SetUp belongs to uid 10001, the same pair the successful login tests expect back.
class LogonTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // Requests after a login are signed with its token.
        login.issue_token("10001", "tk-1");
    }
    // Runs one server login to its answer and returns it. The result of the wait is not checked
    // here, so a test that depends on an answer having come looks at called or at the values it
    // carries.
    Outcome ServerLogon(const std::string& type = "OVERSEA_GUEST") {
        Outcome out;
        Platform()->ProcessOurLogon(type, kDeviceId, "阿明",
                                    [&](const std::optional<std::string>& err, const LoginSuccussData* d) {
                                        out.Take(err, d);
                                    });
        pump_until([&] { return out.called; });
        return out;
    }
};

TEST_F(LogonTest, ServerLoginSendsTheExactMapAndTakesTheAnswer) {
    // The build is chosen before the first inst() call, because the class of the first component
    // made stays fixed. The cast below proves that the overseas class was really taken.
    UseBuild("LogonOversea");
    std::shared_ptr<LogonBase> platform = LogonBase::inst();
    ASSERT_TRUE(std::dynamic_pointer_cast<LogonOversea>(platform));
    platform->InitPlatform("Oversea");
    LogonOversea::LogonType() = "OVERSEA_GUEST";
    login.on(LogonBase::kLogonCmd, LoginAnswer());

    Outcome out;
    platform->ProcessOurLogon("OVERSEA_GUEST", kDeviceId, "阿明",
                              [&](const std::optional<std::string>& err, const LoginSuccussData* d) { out.Take(err, d); });
    ASSERT_TRUE(pump_until([&] { return out.called; }));

    const auto sent = login.records_for(LogonBase::kLogonCmd);
    ASSERT_EQ(sent.size(), 1u);
    // The whole map is compared, so a missing, extra or renamed key fails the test as much as a
    // wrong value. The device id appears twice: as device_unique_id and, for this guest, as
    // accountId.
    const eng::Json want = {{"clientType", "GAME"},        {"platform", "Oversea"},
                            {"product_id", "zr_test"},     {"product_version", "1.0.0"},
                            {"product_osplatform", "ANDROID"}, {"product_isIL2CPP", 1},
                            {"product_isEditor", 0},       {"device_model", "Pixel 7"},
                            {"device_unique_id", kDeviceId}, {"device_os", "Android OS 13"},
                            {"accountId", kDeviceId},      {"accountType", "OVERSEA_GUEST"},
                            {"accountName", "阿明"}};
    EXPECT_EQ(sent[0]["data"], want);

    ASSERT_FALSE(out.err);
    ASSERT_TRUE(out.data);
    // The answer is kept on the platform as well as handed to the callback. The checks below
    // follow the same uid and token into the RPC client, the local player and the public cookie.
    EXPECT_EQ(platform->succussData.uid, "10001");
    const LoginSuccussData& d = *out.data;
    EXPECT_EQ(d.uid, "10001");
    // This is the account name given as the third argument of ProcessOurLogon, not the device id
    // given as the second.
    EXPECT_EQ(d.uid3rd, "阿明");
    EXPECT_EQ(d.areaId, "1");
    EXPECT_EQ(d.token, "tk-1");
    EXPECT_EQ(d.maintainTips, "");
    EXPECT_EQ(d.checkInterval, 1);
    EXPECT_EQ(d.checkTimeout, 8);
    EXPECT_EQ(d.timeZoneOffset, 8);
    EXPECT_EQ(RpcHttpClient::inst()->Uid(), "10001");
    EXPECT_EQ(RpcHttpClient::inst()->Token(), "tk-1");
    EXPECT_EQ(Player::LocalPlayer().UserID(), "10001");
    EXPECT_EQ(Player::LocalPlayer().UserNickName(), "阿明");
    EXPECT_EQ(Cookie::GetPublic("Uid"), "10001");
    EXPECT_FALSE(LogonOversea::isBind());
    // A new account on the overseas build is reported with its sign-in type.
    EXPECT_EQ(outside::Outside().attribution.lastArgs("LogEvent"),
              (eng::Json{{"event", "af_complete_registration"}, {"values", {{"af_registration_method", "OVERSEA_GUEST"}}}}));
}

// The two conditions for a registration report are broken one at a time: first an old account,
// then a new account on a build that is not the overseas one. The count is cumulative, so one
// check at the end covers both logins.
TEST_F(LogonTest, AReturningAccountOrAnotherBuildReportsNoRegistration) {
    eng::Json answer = LoginAnswer();
    answer["isNewUser"] = "0";
    login.on(LogonBase::kLogonCmd, answer);
    ASSERT_FALSE(ServerLogon().err);
    // The scripted build is not the overseas one either.
    answer["isNewUser"] = "1";
    login.on(LogonBase::kLogonCmd, answer);
    ASSERT_FALSE(ServerLogon().err);
    EXPECT_EQ(outside::Outside().attribution.count("LogEvent"), 0u);
}

TEST_F(LogonTest, AnAnswerThatCannotBeReadFailsTheLogin) {
    // One way to spoil the good answer: drop a key, or replace its value. Everything else stays
    // valid, so the failure can only come from that key.
    struct Case {
        std::string key;
        eng::Json value;  // null: the key is left out
    };
    // The last two rows have the key but no whole number in it: "soon" is no number at all, and
    // "8.5" is a number but not an integer. Both must fail like a missing key rather than be
    // rounded or read as zero.
    const std::vector<Case> cases = {
        {"uid", nullptr},           {"token", nullptr},        {"checkInterval", nullptr},
        {"checkTimeout", nullptr},  {"timeZoneOffset", nullptr}, {"maintainTips", nullptr},
        {"areaId", nullptr},        {"isNewUser", nullptr},    {"isBind", nullptr},
        {"checkInterval", "soon"},  {"timeZoneOffset", "8.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.value.dump());
        // Built afresh for each case, so a key erased in one round is back in the next.
        eng::Json answer = LoginAnswer();
        if (c.value.is_null()) answer.erase(c.key);
        else answer[c.key] = c.value;
        login.on(LogonBase::kLogonCmd, answer);
        const Outcome out = ServerLogon();
        ASSERT_TRUE(out.called);
        EXPECT_EQ(out.err, "Analysis Error");
        EXPECT_FALSE(out.data);
        // A failed read must leave no half login behind: no uid on the platform, in the cookie or
        // in the RPC client. The cases share one fixture, so a value leaked by one would also fail
        // those after it.
        EXPECT_EQ(Platform()->succussData.uid, "");
        EXPECT_FALSE(Cookie::ExistPublic("Uid"));
        EXPECT_EQ(RpcHttpClient::inst()->Uid(), "");
    }
}

TEST_F(LogonTest, ServerErrorsReachTheCallbackExceptAVersionMismatch) {
    // An ordinary error text goes to the callback unchanged, with a null data pointer.
    login.on(LogonBase::kLogonCmd, [](const eng::Json&, const eng::Json&) { return Reply{"ACCOUNT_BANNED", nullptr}; });
    Outcome out = ServerLogon();
    EXPECT_EQ(out.err, "ACCOUNT_BANNED");
    EXPECT_FALSE(out.data);

    // The version error carries three parts split by #: the code, the download address and the
    // text to show. Only the third part reaches the prompt, and the login callback stays silent.
    login.on(LogonBase::kLogonCmd, [](const eng::Json&, const eng::Json&) {
        return Reply{"ERROR_VERSION#http://127.0.0.1:9/apk#请更新到新版本", nullptr};
    });
    bool called = false;
    Platform()->ProcessOurLogon("OVERSEA_GUEST", kDeviceId, kDeviceId,
                                [&](const std::optional<std::string>&, const LoginSuccussData*) { called = true; });
    ASSERT_TRUE(pump_until([] { return AlertText() == "请更新到新版本"; }));
    // A callback that must not come can only be shown by giving it time, so a second passes after
    // the prompt before the flag is read.
    advance_seconds(1);
    EXPECT_FALSE(called);
    // OK opens the download address and keeps the prompt up.
    AlertBox::GetInstance()->OnBtnClickOk();
    step();
    EXPECT_EQ(AlertText(), "请更新到新版本");
}

// One attempt's platform reports, in order, and what reached the caller.
TEST_F(LogonTest, OneAttemptAnswersTheCallerOnce) {
    // Feeds one Logon call a list of platform reports and compares what the caller heard, along
    // with how many late failures and cancels were logged as ignored.
    struct Case {
        const char* name;
        std::vector<std::string> reports;  // "ok", "fail", "cancel"
        std::vector<std::string> heard;
        int ignoredFailures, ignoredCancels;
    };
    // The first report closes the attempt for later failures and cancels, which are then only
    // logged. A success is the exception: after a failure it still gets through, so the last case
    // hears two entries and ignores nothing.
    const std::vector<Case> cases = {
        {"failure then failure", {"fail", "fail"}, {"failed:no"}, 1, 0},
        {"failure then cancel", {"fail", "cancel"}, {"failed:no"}, 0, 1},
        {"cancel then failure", {"cancel", "fail"}, {"cancel"}, 1, 0},
        {"success then failure and cancel", {"ok", "fail", "cancel"}, {"success:10001"}, 1, 1},
        {"failure then success", {"fail", "ok"}, {"failed:no", "success:10001"}, 0, 0},
    };
    login.on(LogonBase::kLogonCmd, LoginAnswer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ignored reports are counted from the log, so it is emptied to keep one case's count
        // out of the next.
        log->clear();
        std::vector<std::string> heard;
        std::shared_ptr<ScriptedLogon> platform = Platform();
        platform->Logon(
            true, [&](const LoginSuccussData& d) { heard.push_back("success:" + d.uid); },
            [&](const std::string& e) { heard.push_back("failed:" + e); }, [&] { heard.push_back("cancel"); });
        EXPECT_TRUE(platform->switched);
        for (const std::string& r : c.reports) {
            if (r == "ok") {
                // A success goes through the server login and is heard later, so the loop waits
                // for the list to grow before the next report. A failure or cancel is heard within
                // its own call and needs no wait.
                const size_t before = heard.size();
                platform->ok("OVERSEA_GUEST", kDeviceId, kDeviceId, "");
                ASSERT_TRUE(pump_until([&] { return heard.size() > before; }));
            } else if (r == "fail") {
                platform->fail("no");
            } else {
                platform->cancel();
            }
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(log->count(eng::LogLevel::Error, "已经毁掉过，忽略此回调：登录失败"), c.ignoredFailures);
        EXPECT_EQ(log->count(eng::LogLevel::Error, "已经毁掉过，忽略此回调：取消登录"), c.ignoredCancels);
    }
}

// An exception thrown by the sign-in becomes an ordinary failure before Logon returns, so no frame
// is pumped here. The caller gets the bare message, while the log line also names the exception
// type.
TEST_F(LogonTest, ASignInThatThrowsFailsWithItsMessage) {
    Platform()->throwOnLogon = true;
    std::vector<std::string> heard;
    Platform()->Logon(false, nullptr, [&](const std::string& e) { heard.push_back(e); }, nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{"sdk down"});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "三方登陆失败：InvalidOperationException: sdk down"));
}

// A null success callback is logged instead of called. The login itself still completes, as the
// uid stored on the platform shows.
TEST_F(LogonTest, ASuccessWithoutASuccessCallbackIsLogged) {
    login.on(LogonBase::kLogonCmd, LoginAnswer());
    Platform()->Logon(false, nullptr, nullptr, nullptr);
    Platform()->ok("OVERSEA_GUEST", kDeviceId, kDeviceId, "");
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "fSuccess == null"); }));
    EXPECT_EQ(Platform()->succussData.uid, "10001");
}

TEST_F(LogonTest, ThePlatformComponentIsMadeOnceOnTheUiRoot) {
    std::shared_ptr<LogonBase> first = LogonBase::inst();
    ASSERT_TRUE(first);
    EXPECT_EQ(LogonBase::inst(), first);
    EXPECT_EQ(first->gameObject.get(), UIRootCtrl::inst()->gameObject.get());
    EXPECT_EQ(log->count(eng::LogLevel::Info, "添加第三方组件：ScriptedLogon"), 1);
    // The class of the first creation is final: once that component is gone,
    // none is added again.
    eng::destroy_now(*first->hotRef);
    EXPECT_FALSE(LogonBase::inst());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "err! 第三方登陆组件已加载！"));
}

// The base class is put on a bare object directly, not through inst(), so its own defaults run
// without a derived platform. InitSDK counts as done with no error and a null object, and the
// calls that have no default only show a toast.
TEST_F(LogonTest, BaseBehavioursOfAPlatformThatLacksThem) {
    auto base = HotGameObjectExt::AddHotComponent<LogonBase>(*eng::SceneObject::create("Bare"));
    bool sdk = false;
    base->InitSDK([&](const std::optional<std::string>& err, const eng::Json& obj) { sdk = !err && obj.is_null(); });
    EXPECT_TRUE(sdk);
    base->Logon3rd(false, nullptr, nullptr, nullptr);
    base->Register("u", "p", nullptr, nullptr);
    base->OrderGoods(OrderInfo{});
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"接口未继承！", "未继承第三方登陆接口！", "Not Implemented"}));

    std::vector<std::string> failed;
    // Without a login screen ChangeUser has nothing to switch on, so it logs that and reports a
    // fixed error text.
    base->ChangeUser(nullptr, [&](const std::string& e) { failed.push_back(e); });
    EXPECT_EQ(failed, std::vector<std::string>{"error!"});
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "err! LogonManagerCtrl.inst == null"));

    auto screen = HotGameObjectExt::AddHotComponent<LogonManagerCtrl>(*eng::SceneObject::create("Login"));
    screen->logonQuick = eng::SceneObject::create("Quick");
    // With the screen present and no platform UI, ChangeUser hides the quick login panel. Once
    // InitUse3rdUI(true) is set it leaves the panel alone, which is why the panel is switched on
    // again before the second call.
    base->ChangeUser(nullptr, nullptr);
    EXPECT_FALSE(screen->logonQuick->active_self());
    screen->logonQuick->set_active(true);
    base->InitUse3rdUI(true);
    base->ChangeUser(nullptr, nullptr);
    EXPECT_TRUE(screen->logonQuick->active_self());
    EXPECT_EQ(Toasts().back(), "L815");
}

// The callback given to Exit belongs to the cancel button. Cancel raises finished to 1 without
// quitting; OK requests the quit and leaves finished at 1.
TEST_F(LogonTest, ExitAsksAndQuitsOnlyOnOk) {
    int finished = 0;
    Platform()->Exit([&] { ++finished; });
    EXPECT_EQ(AlertText(), "是否退出游戏?");
    AlertBox::GetInstance()->OnBtnClickCancel();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(eng::App::quit_requested());
    Platform()->Exit([&] { ++finished; });
    AlertBox::GetInstance()->OnBtnClickOk();
    EXPECT_TRUE(eng::App::quit_requested());
    EXPECT_EQ(finished, 1);
}

TEST_F(LogonTest, UserIdOfAThirdPartyAccount) {
    Platform()->InitPlatform("ZRSDK");
    struct Case {
        Reply reply;
        std::string heard;
    };
    // A numeric uid is turned into text, so 42 is heard as "42". An answer without a uid, or no
    // answer body at all, gives one fixed failure, while a server error is passed on as it is.
    const std::vector<Case> cases = {
        {{"", {{"uid", 42}}}, "ok:42"},
        {{"", {{"uid", "u-9"}}}, "ok:u-9"},
        {{"", eng::Json::object()}, "failed:get uid failed"},
        {{"", nullptr}, "failed:get uid failed"},
        {{"NO_ACCOUNT", nullptr}, "failed:NO_ACCOUNT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        // The handler refers to the reply in the table, which outlives the wait below. Setting it
        // again replaces the previous case's handler.
        login.on(LogonBase::k3rdLogonCmd, [&](const eng::Json&, const eng::Json&) { return c.reply; });
        std::string heard;
        Platform()->GetUserIdBy3rd("acc", "name", [&](const std::string& uid) { heard = "ok:" + uid; },
                                   [&](const std::string& e) { heard = "failed:" + e; });
        ASSERT_TRUE(pump_until([&] { return !heard.empty(); }));
        EXPECT_EQ(heard, c.heard);
    }
    // accountType is the name given to InitPlatform at the top, not an argument of GetUserIdBy3rd.
    const eng::Json want = {{"accountId", "acc"}, {"accountType", "ZRSDK"}, {"accountName", "name"}};
    EXPECT_EQ(login.records_for(LogonBase::k3rdLogonCmd).back()["data"], want);
}

TEST_F(LogonTest, TheRememberedLoginComesFromThePublicCookies) {
    // Before any login the cookies are absent and must read as empty strings. After that,
    // LastServerId fills gsId and Uid fills uid.
    LogonCookieData none = LogonBase::getCookieLogonInfo();
    EXPECT_EQ(none.gsId, "");
    EXPECT_EQ(none.uid, "");
    Cookie::SetPublic("LastServerId", "3");
    Cookie::SetPublic("Uid", "10001");
    LogonCookieData got = LogonBase::getCookieLogonInfo();
    EXPECT_EQ(got.gsId, "3");
    EXPECT_EQ(got.uid, "10001");
}

// Without a UI root there is no platform component, and none is marked as made.
class LogonWithoutRootTest : public testing_support::UiTest {};

TEST_F(LogonWithoutRootTest, NoComponentBeforeTheUiRoot) {
    EXPECT_FALSE(LogonBase::inst());
    // The flag has to stay false after the failed attempt, or a later inst() call would take the
    // component as already made and never add it.
    EXPECT_FALSE(ProcessState::current().loadedLogonComponent);
}

}  // namespace

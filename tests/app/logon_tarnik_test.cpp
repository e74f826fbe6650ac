// The publisher's login: the SDK's init, its messages, the token exchange
// against the login service, logout and account switch, the play-time notice
// at entry and the play-time watch.
#include <gtest/gtest.h>

#include "app/login/LogonTarnik.h"
#include "player/PlayerModule.h"
#include "sdk/OutsideServices.h"
#include "tests/app/login_fixture.h"

namespace {

using login_testing::LoginTest;
using Reply = testing_support::LoginService::Reply;

// Totals of what the sign-in callbacks reported. Tests that sign in more than once reset it first,
// because Answered() and the exact counts would otherwise see the earlier round.
struct TarnikSignIn {
    int successes = 0;
    std::vector<std::string> success;  // type, id, name, ext of the last success
    std::vector<std::string> failures;
    int cancels = 0;
};

// The login service's answer to a token exchange. play_duration is in minutes while playDuration()
// gives seconds, so 90 becomes 5400. An age of -1 is used for an account without a known age.
eng::Json UserInfo(const std::string& type, int age, int playMinutes) {
    return {{"token", "pub-42"}, {"age", age},          {"play_duration", playMinutes},
            {"type", type},      {"single_pay", 50},    {"month_pay", 200}};
}

class TarnikTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        UseBuild("LogonTarnik");
        tarnik = std::dynamic_pointer_cast<LogonTarnik>(LogonBase::inst());
        ASSERT_TRUE(tarnik);
        // The init is left unanswered here, so its loading mask stays open. That is why later
        // tests expect one open mask when nothing else is pending.
        tarnik->InitSDK([this](const std::optional<std::string>& err, const eng::Json&) {
            ++inits;
            initError = err;
        });
    }

    // A message from the SDK, delivered in the next frame.
    void Send(const std::string& msg) {
        ASSERT_TRUE(outside::Outside().android.SendToGame(msg));
        // One short frame is enough to deliver the message, and at 0.02 seconds it hardly moves
        // the two-second timer that one of the tests measures.
        step(1, 0.02f);
    }
    void Login(bool isForSwitch = false) {
        tarnik->Logon3rd(
            isForSwitch,
            [this](const std::string& t, const std::string& id, const std::string& name, const std::string& ext) {
                ++in.successes;
                in.success = {t, id, name, ext};
            },
            [this](const std::string& err) { in.failures.push_back(err); }, [this] { ++in.cancels; });
    }
    // True once any of the three callbacks has run, whichever it was. It serves as the end
    // condition of the waits, and its negation shows that a login is still open.
    bool Answered() const { return in.successes + static_cast<int>(in.failures.size()) + in.cancels > 0; }
    // Signs in through the SDK and the token exchange.
    void SignInAs(const eng::Json& userInfo) {
        login.on(LogonTarnik::kTokenCmd, userInfo);
        Login();
        Send(R"(2`0`{"access_token":"at-1","token_expire":7200})");
        ASSERT_TRUE(pump_until([&] { return Answered(); }));
        // Exactly one success is required, so the caller has to clear in before signing in again.
        ASSERT_EQ(in.successes, 1);
    }
    // The methods called on the Android activity, oldest first. SetUp's initSDK is therefore
    // always the first entry.
    std::vector<std::string> Activity() const {
        std::vector<std::string> out;
        for (const auto& c : outside::Outside().android.callsOf("CallActivity")) out.push_back(c.args["method"]);
        return out;
    }
    // Gives the local player fresh data that holds only today's play time, in seconds. It is
    // called after signing in and before the notice or the watch reads the time.
    static void SetOnlineTime(int seconds) {
        auto player = Modules::PlayerModule();
        ASSERT_TRUE(player);
        player->data = std::make_shared<PlayerData>();
        player->data->today_online_time = seconds;
    }
    // Sends a real pointer click to the OK button's object, so the button's event wiring is tested
    // along with the handler behind it.
    static void ClickOk() {
        AlertBox* box = AlertBox::GetInstance();
        ASSERT_TRUE(box && box->BtnOk);
        eng::PointerEventData click;
        eng::ui::execute(box->BtnOk->owner(), eng::EventTriggerType::PointerClick, click);
    }
    bool LoggedAnywhere(const std::string& part) {
        NetLog::Flush();
        for (const auto& e : log->entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<LogonTarnik> tarnik;
    int inits = 0;
    std::optional<std::string> initError;
    TarnikSignIn in;
};

TEST_F(TarnikTest, InitCallsTheSdkWithItsJsonAndTheInitMessageAnswers) {
    const auto init = outside::Outside().android.lastArgs("CallActivity");
    EXPECT_EQ(init["method"], "initSDK");
    // The SDK takes a single argument, a JSON text. It is compared as text, so the order of its
    // keys counts too.
    EXPECT_EQ(init["args"], eng::Json::array({R"({"qq_switch":false,"login_after_init":false,"game_version":"1.0.0"})"}));
    EXPECT_EQ(tarnik->Platform(), "Tarnik");
    EXPECT_TRUE(tarnik->Use3rdUI());
    EXPECT_TRUE(tarnik->showUserCenterInMenu());
    EXPECT_FALSE(tarnik->showOneKeyRegister());
    EXPECT_TRUE(tarnik->showSwitchButton());
    EXPECT_EQ(open_loading(), 1u);
    EXPECT_EQ(inits, 0);

    struct Case {
        const char* msg;
        std::optional<std::string> error;
    };
    bool first = true;
    // Messages are split by backticks into a type, a code and a payload. Type 1 answers the init:
    // code 0 succeeds, and code 3 gives ERR_INIT_SDK.
    for (const Case& c : {Case{"1`0`", std::nullopt}, Case{"1`3`", "ERR_INIT_SDK"}}) {
        SCOPED_TRACE(c.msg);
        // The first round uses the init begun in SetUp. The second needs a new InitSDK call,
        // because the callback is dropped after its first answer.
        if (!first) {
            inits = 0;
            tarnik->InitSDK([this](const std::optional<std::string>& err, const eng::Json&) {
                ++inits;
                initError = err;
            });
        }
        first = false;
        Send(c.msg);
        EXPECT_EQ(inits, 1);
        EXPECT_EQ(initError, c.error);
        EXPECT_EQ(open_loading(), 0u);
        // The kept callback is dropped: a second init message calls nothing.
        Send(c.msg);
        EXPECT_EQ(inits, 1);
    }
}

// Follows one login through both steps: the SDK answers with an access token, and the login
// service turns that token into the publisher's account. Only the account id from the second step
// is handed to the caller, as both id and name.
TEST_F(TarnikTest, TheAccessTokenIsExchangedForThePublisherAccount) {
    login.on(LogonTarnik::kTokenCmd, UserInfo("account", 16, 90));
    Login();
    EXPECT_EQ(Activity().back(), "login");
    EXPECT_EQ(outside::Outside().android.lastArgs("CallActivity")["args"], eng::Json::array({"{}"}));
    EXPECT_EQ(open_loading(), 2u);  // the init's and the login's

    Send(R"(2`0`{"access_token":"at-1","token_expire":7200})");
    ASSERT_TRUE(pump_until([&] { return Answered(); }));
    EXPECT_EQ(in.success, (std::vector<std::string>{"Tarnik", "pub-42", "pub-42", ""}));
    const auto sent = login.records_for(LogonTarnik::kTokenCmd);
    ASSERT_EQ(sent.size(), 1u);
    // Only the access token is sent on; token_expire stays behind.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"token", "at-1"}}));
    EXPECT_EQ(tarnik->age(), 16);
    // The 90 minutes of the answer are kept as 5400 seconds.
    EXPECT_EQ(tarnik->playDuration(), 90 * 60);
    EXPECT_EQ(tarnik->userType(), "account");
    EXPECT_EQ(tarnik->singlePay(), 50);
    EXPECT_EQ(tarnik->monthPay(), 200);
    EXPECT_EQ(open_loading(), 1u);
    // Neither the access token nor the account id reaches the log.
    EXPECT_TRUE(LoggedAnywhere("当前用户信息："));
    EXPECT_FALSE(LoggedAnywhere("at-1"));
    EXPECT_FALSE(LoggedAnywhere("pub-42"));
}

TEST_F(TarnikTest, LoginAnswersThatFail) {
    // An SDK message, the login service's answer if the login gets that far, and the failure the
    // caller must hear. errmsg is set only where an analytics event is expected as well.
    struct Case {
        const char* name;
        std::string msg;
        std::optional<Reply> exchange;  // the login service's answer to the token
        std::string failure;
        std::optional<std::string> errmsg;  // the analytics event's
    };
    const std::string ok = R"(2`0`{"access_token":"at-1","token_expire":7200})";
    // Only the SDK's own error code is put into the failure text and reported to analytics, so
    // code 7 gives "ERR_SDK_LOGIN: 7". An exchange error is passed on unchanged, and an exchange
    // answer without an account id becomes ERR_SDK_GET_UID.
    const Case cases[] = {
        {"an SDK error code", "2`7`", std::nullopt, "ERR_SDK_LOGIN: 7", "错误码：7"},
        {"the exchange's error", ok, Reply{"TOKEN_EXPIRED", nullptr}, "TOKEN_EXPIRED", std::nullopt},
        {"an exchange answer that is no map", ok, Reply{"", "x"}, "ERR_SDK_GET_UID", std::nullopt},
        {"an exchange answer without the account", ok, Reply{"", {{"age", 3}}}, "ERR_SDK_GET_UID", std::nullopt},
        {"an unreadable SDK answer", "2`0`{not json", std::nullopt, "ERR_SDK_LOGIN", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in = {};
        const size_t events = outside::Outside().analytics.count("Track");
        if (c.exchange) {
            // The reply is copied into the handler, which stays registered with the service after
            // this block has ended.
            Reply reply = *c.exchange;
            login.on(LogonTarnik::kTokenCmd, [reply](const eng::Json&, const eng::Json&) { return reply; });
        }
        Login();
        Send(c.msg);
        ASSERT_TRUE(pump_until([&] { return Answered(); }));
        EXPECT_EQ(in.failures, std::vector<std::string>{c.failure});
        EXPECT_EQ(in.successes, 0);
        EXPECT_EQ(open_loading(), 1u);  // only the init's
        if (c.errmsg) {
            ASSERT_EQ(outside::Outside().analytics.count("Track"), events + 1);
            EXPECT_EQ(outside::Outside().analytics.lastArgs("Track"),
                      (eng::Json{{"event", "ERR_SDK_LOGIN"}, {"properties", {{"errmsg", *c.errmsg}}}}));
        } else {
            EXPECT_EQ(outside::Outside().analytics.count("Track"), events);
        }
        // The login is over: a late answer finds nothing waiting.
        Send("2`7`");
        EXPECT_EQ(in.failures.size(), 1u);
    }
}

TEST_F(TarnikTest, ACancelReopensTheSdkLogin) {
    Login();
    // Code -1 is the player's cancel. It is not reported as a cancel: the SDK's login is opened
    // again and the caller keeps waiting, while the login's loading mask is closed.
    Send("2`-1`");
    EXPECT_EQ(Activity(), (std::vector<std::string>{"initSDK", "login", "login"}));
    EXPECT_FALSE(Answered());
    EXPECT_EQ(open_loading(), 1u);
}

TEST_F(TarnikTest, MinusTwoFailsAfterTwoSecondsUnlessASuccessFollows) {
    // Alone: the login fails once two seconds have passed.
    Login();
    Send("2`-2`");
    // The frame in Send and these 1.9 seconds stay below two seconds, so the failure is still held
    // back. The next 0.2 seconds cross the limit.
    advance_seconds(1.9);
    EXPECT_FALSE(Answered());
    advance_seconds(0.2);
    EXPECT_EQ(in.failures, std::vector<std::string>{"ERR_SDK_LOGIN"});
    EXPECT_EQ(outside::Outside().analytics.lastArgs("Track"),
              (eng::Json{{"event", "ERR_SDK_LOGIN"}, {"properties", {{"errmsg", "错误码：-2"}}}}));

    // Followed by a success: the success is kept.
    in = {};
    login.on(LogonTarnik::kTokenCmd, UserInfo("guest", -1, 60));
    Login();
    Send("2`-2`");
    Send(R"(2`0`{"access_token":"at-2","token_expire":7200})");
    ASSERT_TRUE(pump_until([&] { return Answered(); }));
    advance_seconds(2.1);
    EXPECT_EQ(in.successes, 1);
    EXPECT_TRUE(in.failures.empty());
    EXPECT_TRUE(Logged(eng::LogLevel::Info, "已收到登陆成功回调并处理完毕。 成功兼容登陆失败回调"));
}

TEST_F(TarnikTest, LogoutAndSwitch) {
    struct Case {
        const char* name;
        bool switching;
        const char* answer;
        std::vector<std::string> calls;  // activity methods after init
        std::vector<std::string> failures;
        bool loggedOut;  // the base logout ran
        bool toast;
    };
    // A plain logout ends in the base logout or, when it fails, in a toast. A switch uses the same
    // SDK logout but then opens the login, or reports ERR_LOGOUT_FAIL to the caller, and never
    // runs the base logout.
    const Case cases[] = {
        {"logout", false, "3`0`", {"logout"}, {}, true, false},
        {"failed logout", false, "3`1`", {"logout"}, {}, false, true},
        {"switch", true, "3`0`", {"logout", "login"}, {}, false, false},
        {"failed switch", true, "3`1`", {"logout"}, {"ERR_LOGOUT_FAIL"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in = {};
        // Calls, logouts and toasts add up over the cases, so each is counted before the action
        // and only the difference is compared.
        const size_t before = outside::Outside().android.count("CallActivity");
        const size_t logouts = outside::Outside().analytics.count("Logout");
        const size_t toasts = Toasts().size();
        if (c.switching) Login(true);
        else tarnik->LogOut3rd();
        Send(c.answer);
        std::vector<std::string> calls = Activity();
        // Drops the calls made before this case, which include initSDK and the logins of earlier
        // rounds.
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(in.failures, c.failures);
        EXPECT_EQ(outside::Outside().analytics.count("Logout"), logouts + (c.loggedOut ? 1 : 0));
        const auto now = Toasts();
        EXPECT_EQ(now.size(), toasts + (c.toast ? 1 : 0));
        if (c.toast) {
            EXPECT_EQ(now.back(), "ERR_LOGOUT");
        }
        // A switch that logged out waits on the login; everything else is closed.
        EXPECT_EQ(open_loading(), c.switching && c.failures.empty() ? 2u : 1u);
        // The reopened login also gives back its loading mask, so the next case starts again with
        // only the init's mask.
        if (c.switching && c.failures.empty()) Send("2`-1`");  // ends nothing: reopens the login
    }
}

TEST_F(TarnikTest, MessagesOfNoKnownTypeAreOnlyLogged) {
    Login();
    // An unknown type, a text without separators and a login message whose code is no number. None
    // of them may end the login that is waiting.
    for (const char* msg : {"9`0`x", "garbage", "2`x`"}) {
        SCOPED_TRACE(msg);
        Send(msg);
        EXPECT_TRUE(Logged(eng::LogLevel::Warning, std::string("未处理回调：")));
    }
    EXPECT_FALSE(Answered());
}

TEST_F(TarnikTest, TheEntryNoticeByUserType) {
    struct Case {
        const char* name;
        eng::Json userInfo;
        int online;
        std::string alert;  // "" for none
    };
    // The alert joins a text key, the minutes left and a second key. For the first row 5400 - 1830
    // = 3570 seconds, cut to 59 whole minutes. The guest is 400 seconds over, which is shown as 0
    // and not as a negative number.
    const Case cases[] = {
        {"minor account", UserInfo("account", 16, 90), 1830, "L81959L824"},
        {"account of 17", UserInfo("account", 17, 90), 0, "L81990L824"},
        {"adult account", UserInfo("account", 18, 90), 0, ""},
        {"account without an age", UserInfo("account", -1, 90), 0, ""},
        {"guest over the time", UserInfo("guest", -1, 60), 4000, "L8200L824"},
        {"other user type", UserInfo("vip", 16, 60), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in = {};
        SignInAs(c.userInfo);
        SetOnlineTime(c.online);
        int done = 0;
        // The entry continues through this callback. With a notice it waits for OK, and without
        // one it runs at once, so done ends at 1 either way. An unknown user type also goes on,
        // with only an error logged.
        tarnik->AlertWhenEnterGame([&] { ++done; });
        EXPECT_EQ(AlertText(), c.alert);
        if (!c.alert.empty()) {
            EXPECT_EQ(done, 0);
            ClickOk();
            step(1, 0.02f);
        }
        EXPECT_EQ(done, 1);
    }
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "error type: vip"));
}

TEST_F(TarnikTest, ThePlayTimeWatch) {
    // The night hours are judged in local time, so the zone is fixed at UTC+8 to make the server
    // times below mean the same on any machine.
    eng::wall_clock::set_zone_offset_minutes(8 * 60);
    constexpr int64_t k1359Utc = 1798466340;  // 2026-12-28 21:59 at UTC+8
    // Moves the anchor to another time on the same day. at(22, 0) adds 3600 and takes off 59
    // minutes, which is 60 seconds later; at(9, 0) lands 46740 seconds earlier.
    auto at = [](int hour, int minute) { return k1359Utc + (hour - 21) * 3600 + (minute - 59) * 60; };
    struct Case {
        const char* name;
        eng::Json userInfo;
        int64_t serverTime;
        int online;
        std::string alert;
    };
    // For a minor the night runs from 22:00 up to, but not including, 9:00. The time limit is
    // passed only by more than the allowance: 5400 seconds of 90 minutes are fine and 5401 are
    // not. Guests have the time limit but no night, and adults have neither.
    const Case cases[] = {
        {"minor at 21:59", UserInfo("account", 16, 90), at(21, 59), 0, ""},
        {"minor at 22:00", UserInfo("account", 16, 90), at(22, 0), 0, "L821"},
        {"minor at 8:59", UserInfo("account", 16, 90), at(8, 59), 0, "L821"},
        {"minor at 9:00", UserInfo("account", 16, 90), at(9, 0), 0, ""},
        {"minor at the allowed time", UserInfo("account", 16, 90), at(12, 0), 5400, ""},
        {"minor over the allowed time", UserInfo("account", 16, 90), at(12, 0), 5401, "L822"},
        {"adult at night", UserInfo("account", 18, 90), at(23, 0), 9999, ""},
        {"guest at the allowed time", UserInfo("guest", -1, 60), at(12, 0), 3600, ""},
        {"guest one second over", UserInfo("guest", -1, 60), at(12, 0), 3601, "L823"},
        {"guest at night", UserInfo("guest", -1, 60), at(23, 0), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in = {};
        SignInAs(c.userInfo);
        SetOnlineTime(c.online);
        const size_t logouts = outside::Outside().analytics.count("Logout");
        // The server time is passed in, so the result does not depend on when the test runs.
        tarnik->CheckOfflineAt(c.serverTime);
        EXPECT_EQ(AlertText(), c.alert);
        EXPECT_EQ(tarnik->isAlerting, !c.alert.empty());
        // Without an alert there is no button to click and no logout to expect, so the case ends
        // here.
        if (c.alert.empty()) continue;
        // OK logs the player out.
        ClickOk();
        step(1, 0.02f);
        // The flag has to fall once the alert is answered, since the next case expects it to be
        // false when no alert is due.
        EXPECT_FALSE(tarnik->isAlerting);
        EXPECT_EQ(outside::Outside().analytics.count("Logout"), logouts + 1);
    }
}

}  // namespace

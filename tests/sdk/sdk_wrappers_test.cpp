// The wrappers the game reaches the outside services through: the Android
// side's messages to every listener on the bridge's own object, Google
// sign-in through the activity and its bridge messages, and the social
// network's set-up once per process and its login's answers.
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "engine/scene.h"
#include "sdk/CommonSDKInterface.h"
#include "sdk/OutsideServices.h"
#include "sdk/OverseaSDK.h"
#include "tests/support/engine_fixture.h"

namespace {

using outside::Outside;

// The tests send messages as the Android side would and look at what comes out: the listeners'
// texts, the calls made to the services and the log.
class SdkWrappersTest : public testing_support::EngineTest {
protected:
    // The names of the activity methods called so far in the test, in the order of the calls.
    std::vector<std::string> ActivityCalls() const {
        std::vector<std::string> out;
        for (const auto& c : Outside().android.callsOf("CallActivity")) out.push_back(c.args["method"]);
        return out;
    }
};

TEST_F(SdkWrappersTest, EveryListenerGetsEveryMessageWhateverItsFlag) {
    std::vector<std::string> got;
    CommonSDKInterface::Listen("tarnik_sdk", [&](const std::string& m) { got.push_back("a " + m); });
    CommonSDKInterface::Listen("other", [&](const std::string& m) { got.push_back("b " + m); });
    // The message names neither flag, and both listeners still get it. Each listener has to sort
    // out for itself what concerns it.
    ASSERT_TRUE(Outside().android.SendToGame("1`0`"));
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"a 1`0`", "b 1`0`"}));
}

TEST_F(SdkWrappersTest, TheReceiverIsItsOwnPersistentObjectAndAFlagHasOneListener) {
    std::vector<std::string> got;
    CommonSDKInterface::Listen("tarnik_sdk", [&](const std::string& m) { got.push_back("first " + m); });
    // The same flag again: the second listener takes the place of the first, so one message gives
    // one entry.
    CommonSDKInterface::Listen("tarnik_sdk", [&](const std::string& m) { got.push_back("second " + m); });
    // The object is looked up by name and must carry the same component that inst() returns, or
    // messages and listeners would meet on different objects.
    eng::SceneObject* go = eng::Scenes::find(CommonSDKInterface::kObjectName);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->persistent());
    EXPECT_EQ(go->get<CommonSDKInterface>(), CommonSDKInterface::inst());

    // A login message of the publisher's SDK: its token never reaches the log.
    const std::string message = R"(2`0`{"uid3rd":"u-77","token":"tk-secret-9"})";
    ASSERT_TRUE(Outside().android.SendToGame(message));
    step();
    EXPECT_EQ(got, std::vector<std::string>{"second " + message});
    // The line keeps the head of the message, "2`0`", so it can still be recognised, while the
    // token behind it is gone.
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "CommonSDKInterface Receive Msg: 2`0`"));
    for (const auto& e : log->entries()) EXPECT_EQ(e.text.find("tk-secret-9"), std::string::npos) << e.text;
}

// Each key of a bridge message that holds an outside account id or token is
// masked in its line, as a key wherever it stands.
TEST_F(SdkWrappersTest, ABridgeLineMasksEachAccountIdAndToken) {
    const char* keys[] = {"uid", "uid3rd", "LogonOversea_uid3rd", "user_id", "token", "access_token", "accountId"};
    std::vector<std::string> got;
    CommonSDKInterface::Listen("tarnik_sdk", [&](const std::string& m) { got.push_back(m); });
    int n = 0;
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // The counter is raised for a and already stands at the new value for b and c: the first
        // key gets id-a-1, id-b-1 and id-c-1. Fresh ids for each key mean a match cannot stem from
        // an earlier round.
        const std::string a = "id-a-" + std::to_string(++n), b = "id-b-" + std::to_string(n);
        const std::string c = "id-c-" + std::to_string(n);
        const eng::Json inner = {{key, b}};
        // Three places for the same key: in plain JSON, in JSON that is itself a string value and
        // so has escaped quotes, and in a query such as cb?uid=id-c-1&n=1. Masking that knows only
        // plain JSON would miss the other two.
        const std::vector<std::string> messages = {
            eng::Json{{"key", "OnLoginSuccess"}, {key, a}}.dump(),
            "2`0`" + eng::Json{{"data", inner.dump()}}.dump(),
            std::string("3`0`cb?") + key + "=" + c + "&n=1",
        };
        log->clear();
        for (const std::string& m : messages) ASSERT_TRUE(Outside().android.SendToGame(m));
        step();
        // Checks that the three lines were written at all; otherwise the search for the ids below
        // would pass on an empty log.
        EXPECT_EQ(log->count(eng::LogLevel::Info, "CommonSDKInterface Receive Msg: "), 3);
        EXPECT_EQ(got, messages) << "the listeners get them whole";
        // The listener keeps adding to this list, so it is emptied before the next key.
        got.clear();
        for (const auto& e : log->entries())
            for (const std::string& id : {a, b, c}) EXPECT_EQ(e.text.find(id), std::string::npos) << e.text;
    }
}

TEST_F(SdkWrappersTest, GoogleSignInGoesThroughTheActivityAndComesBackAsABridgeMessage) {
    std::vector<std::string> got;
    OverseaGoogleSDK::InitGoogle();
    // Messages the sign-in ignores: before any login, not JSON, another key,
    // another listener's.
    for (const char* m : {R"({"key":"OnLoginSuccess","uid":"early"})", "2`0`{}", "not json", "[1,2]",
                          R"({"key":"OnPay","uid":"x"})"})
        ASSERT_TRUE(Outside().android.SendToGame(m));
    // Lets these messages arrive while no login is waiting. Without this frame they would still be
    // on their way when LoginGoogle sets its callbacks, and "early" would count as a sign-in.
    step();

    OverseaGoogleSDK::LoginGoogle([&](const std::string& id) { got.push_back("ok " + id); },
                                  [&](const std::string& e) { got.push_back("fail " + e); });
    // The same kinds of bad message again, now with a login waiting: they must neither fail the
    // login nor use up its callbacks.
    for (const char* m : {"not json", R"({"key":"OnLogin","uid":"x"})"}) ASSERT_TRUE(Outside().android.SendToGame(m));
    ASSERT_TRUE(Outside().google.AnswerSignIn("g-1"));
    EXPECT_FALSE(Outside().google.AnswerSignIn("g-2")) << "one answer per sign-in";
    step();
    EXPECT_EQ(got, std::vector<std::string>{"ok g-1"});

    // A new login replaces the callbacks; a failure keeps them.
    OverseaGoogleSDK::LoginGoogle([&](const std::string& id) { got.push_back("ok2 " + id); },
                                  [&](const std::string& e) { got.push_back("fail2 " + e); });
    ASSERT_TRUE(Outside().google.FailSignIn("12501"));
    step();
    // Sent by hand with no new login. It still reaches the second pair of callbacks, which proves
    // that the failure before it did not clear them.
    ASSERT_TRUE(Outside().android.SendToGame(R"({"key":"OnLoginSuccess","uid":"g-3"})"));
    step();
    OverseaGoogleSDK::LogoutGoogle();
    EXPECT_EQ(got, (std::vector<std::string>{"ok g-1", "fail2 12501", "ok2 g-3"}));
    // Just two logins, one for each LoginGoogle: the success sent by hand did not ask the activity
    // again.
    EXPECT_EQ(ActivityCalls(),
              (std::vector<std::string>{"Java_GoogleInit", "Java_GoogleLogin", "Java_GoogleLogin", "Java_GoogleLogout"}));
    EXPECT_EQ(Outside().android.lastArgs("CallActivity")["args"], eng::Json::array());
}

TEST_F(SdkWrappersTest, TheSocialNetworkIsInitialisedOncePerProcess) {
    int done = 0;
    OverseaFacebookSDK::InitFacebook([&] { ++done; });
    EXPECT_EQ(done, 0);
    // The waiting callback runs within this call, without a frame in between.
    ASSERT_TRUE(Outside().facebook.FinishInit());
    EXPECT_EQ(Outside().facebook.count("ActivateApp"), 1u);
    // The set-up is already done, so the callback runs at once inside the call and no second Init
    // is made.
    OverseaFacebookSDK::InitFacebook([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Outside().facebook.count("Init"), 1u);
}

TEST_F(SdkWrappersTest, TheSocialNetworksSetUpEndsNextFrameAndAFailureStillAnswers) {
    int done = 0;
    OverseaFacebookSDK::InitFacebook([&] { ++done; });
    // No answer is given by the test: left alone, the set-up succeeds by itself in the next frame.
    step();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Outside().facebook.IsInitialized());
    EXPECT_EQ(Outside().facebook.count("ActivateApp"), 1u);
}

TEST_F(SdkWrappersTest, AFailedSetUpOfTheSocialNetworkIsLoggedAndStillAnswers) {
    int done = 0;
    OverseaFacebookSDK::InitFacebook([&] { ++done; });
    // A login meanwhile does not take the waiting callback's place.
    OverseaFacebookSDK::LoginFB(nullptr, nullptr, nullptr);
    ASSERT_TRUE(Outside().facebook.FailInit());
    // The callback runs after a failure too, and just once. It says that the set-up has ended, not
    // that it worked, so a caller waiting for it goes on.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Outside().facebook.IsInitialized());
    EXPECT_EQ(Outside().facebook.count("ActivateApp"), 0u);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "Failed to Initialize the Facebook SDK"));
}

TEST_F(SdkWrappersTest, AFacebookLoginsAnswers) {
    struct Case {
        const char* name;
        // Called after LoginFB, since an answer needs a login that is waiting for it.
        std::function<bool()> answer;
        std::vector<std::string> outcome;
        const char* logged;  // an error line, "" for none
    };
    auto& fb = Outside().facebook;
    // A null callback is accepted, for callers that need not know when the set-up ends.
    OverseaFacebookSDK::InitFacebook(nullptr);
    // Finishes the set-up first, so that each LoginFB below reaches the service within its own
    // call and can be answered straight away.
    step();
    // A numeric user id is turned into text, 123 into "123". An empty answer and one without a
    // user id fail alike. The service's own words, such as OAuthException 190, go to the log,
    // while the caller gets one fixed text.
    const Case cases[] = {
        {"an error", [&] { return fb.FailLogIn("OAuthException 190"); }, {"fail Facebook Login Failed"},
         "Facebook: Login Error: OAuthException 190"},
        {"cancelled", [&] { return fb.CancelLogIn(); }, {"cancel"}, ""},
        {"empty", [&] { return fb.AnswerLogInRaw(""); }, {"fail Facebook Login Failed"}, "Facebook: Unkown Response"},
        {"a number", [&] { return fb.AnswerLogInRaw(R"({"user_id":123,"access_token":"t"})"); }, {"ok 123"}, ""},
        {"a text", [&] { return fb.AnswerLogIn("f-1"); }, {"ok f-1"}, ""},
        {"no user id", [&] { return fb.AnswerLogInRaw(R"({"granted":[]})"); }, {"fail Facebook Login Failed"},
         "Facebook: Unkown Response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        std::vector<std::string> got;
        OverseaFacebookSDK::LoginFB([&](const std::string& id) { got.push_back("ok " + id); },
                                    [&](const std::string& e) { got.push_back("fail " + e); },
                                    [&] { got.push_back("cancel"); });
        EXPECT_EQ(fb.lastArgs("LogIn")["permissions"], (eng::Json{"public_profile", "email"}));
        ASSERT_TRUE(c.answer());
        // Comparing the whole list proves that exactly one of the three callbacks ran, and only
        // once.
        EXPECT_EQ(got, c.outcome);
        // A cancelled login is the player's choice and not an error, so it may leave no error
        // line, just like a successful one.
        if (*c.logged) EXPECT_TRUE(log->has(eng::LogLevel::Error, c.logged));
        else EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
    }
    // Every login passes through the set-up, which starts only once.
    EXPECT_EQ(fb.count("Init"), 1u);
}

}  // namespace

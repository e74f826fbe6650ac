#pragma once
// The login against the real local services: the UI root with the shipped
// templates, the modules, the login service over HTTP and the game server
// over TCP, a scripted platform whose sign-in a test answers, and frames that
// follow real time while a peer is waited on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "app/login/LogonBase.h"
#include "app/state/ProcessState.h"
#include "engine/platform.h"
#include "framework/CallRecord.h"
#include "framework/Modules.h"
#include "net/NetLog.h"
#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"
#include "sdk/TASDK.h"
#include "tests/support/local_services.h"
#include "tests/support/real_time.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/alerts/AlertBox.h"
#include "ui/alerts/AlertWidgets.h"

namespace login_testing {

// A platform whose sign-in keeps its callbacks for the test to answer.
class ScriptedLogon : public LogonBase {
    ZR_CLASS_NO_MEMBERS(ScriptedLogon, LogonBase, "ScriptedLogon")

public:
    void Logon3rd(bool isForSwitch, OnLogon3rdSuccess fSuccess, ZRCallBackString fFailed,
                  ZRCallBackVoid fCancel) override {
        if (throwOnLogon) throw eng::InvalidOperationError("sdk down");
        switched = isForSwitch;
        ok = std::move(fSuccess);
        fail = std::move(fFailed);
        cancel = std::move(fCancel);
    }
    void OnEnterGame() override {
        zr_calls::Note("ScriptedLogon.OnEnterGame");
        LogonBase::OnEnterGame();
    }
    void LogOut3rd() override {
        zr_calls::Note("ScriptedLogon.LogOut3rd");
        LogonBase::LogOut3rd();
    }

    bool throwOnLogon = false;
    bool switched = false;
    OnLogon3rdSuccess ok;
    ZRCallBackString fail;
    ZRCallBackVoid cancel;
};


inline constexpr const char* kDeviceId = "dev-7";

class LoginTest : public testing_support::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        TASDK::Init();  // the analytics, started as the start screen starts them
        eng::DeviceFacts facts;
        facts.unique_id = kDeviceId;
        facts.model = "Pixel 7";
        facts.os_text = "Android OS 13";
        facts.system_language = "ChineseSimplified";
        eng::device::set_facts(facts);
        use_language(Language::cn);
        eng::rt::register_class<ScriptedLogon>();
        UseBuild("ScriptedLogon");
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "829") return std::string("{0}-{1}区");
            return "L" + key;
        });
        Modules::Init();
        RpcHttpClient::inst()->Init(ConnHttpData("127.0.0.1", login.port()), "cn");
    }
    void TearDown() override {
        HotBehaviour::SetLanguageLookup({});
        DialogTest::TearDown();
    }

    static void UseBuild(const std::string& logonScript) {
        ZRBuildConfig build;
        build.versionAddresses = {"127.0.0.1:1"};
        build.productId = "zr_test";
        build.version = "1.0.0";
        build.logonScript = logonScript;
        Startup::SetBuildConfig(build);
    }

    // Frames whose length is the real time that passed, the device clock with them.
    bool pump_until(const std::function<bool()>& pred, double seconds = 10) {
        return testing_support::run_real_time_until(pred, seconds, [this](float dt) { follow(dt); });
    }
    // Virtual time only (the client's own timers).
    void advance_seconds(double seconds, float dt = 0.1f) {
        for (double t = 0; t < seconds - 1e-6; t += dt) {
            follow(dt);
            step(1, dt);
        }
    }

    std::shared_ptr<ScriptedLogon> Platform() { return std::dynamic_pointer_cast<ScriptedLogon>(LogonBase::inst()); }

    // The login answer of the fixture world.
    static eng::Json LoginAnswer() {
        return {{"uid", "10001"},       {"token", "tk-1"},     {"checkInterval", "1"}, {"checkTimeout", "8"},
                {"timeZoneOffset", "8"}, {"maintainTips", ""}, {"areaId", "1"},        {"isNewUser", "1"},
                {"isBind", false}};
    }
    // Logs the platform component in through the login service; whether the login succeeded.
    bool LogIn() {
        login.on(LogonBase::kLogonCmd, LoginAnswer());
        login.issue_token("10001", "tk-1");
        bool ok = false, done = false;
        LogonBase::inst()->ProcessOurLogon("OVERSEA_GUEST", kDeviceId, kDeviceId,
                                    [&](const std::optional<std::string>& err, const LoginSuccussData* d) {
                                        ok = !err && d;
                                        done = true;
                                    });
        EXPECT_TRUE(pump_until([&] { return done; }));
        return ok;
    }
    // The session to the game server with the login identity.
    void Connect() {
        bool connected = false;
        RpcClient::inst()->CreateTcpClient(game.host(), game.port(), "cn", [&] { connected = true; }, nullptr);
        ASSERT_TRUE(pump_until([&] { return connected; }));
        const auto& d = LogonBase::inst()->succussData;
        RpcClient::inst()->SetupUid(d.uid, d.token, d.checkInterval, d.checkTimeout, d.timeZoneOffset);
    }

    static std::string AlertText() {
        AlertBox* box = AlertBox::GetInstance();
        return box && box->labelContent && box->owner().active_in_hierarchy() ? box->labelContent->text : "";
    }
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (AlertBoxMini* t : AlertBoxMini::Instances())
            if (t->labelText) out.push_back(t->labelText->text);
        return out;
    }
    bool Logged(eng::LogLevel level, const std::string& part) {
        NetLog::Flush();
        return log->has(level, part);
    }

    testing_support::LoginService login;
    testing_support::GameServerPeer game;

private:
    void follow(float dt) {
        virtual_ms_ += static_cast<double>(dt) * 1000.0;
        const int64_t due = static_cast<int64_t>(virtual_ms_);
        eng::wall_clock::advance_ms(due - clock_ms_);
        clock_ms_ = due;
    }
    double virtual_ms_ = 0;
    int64_t clock_ms_ = 0;
};

}  // namespace login_testing

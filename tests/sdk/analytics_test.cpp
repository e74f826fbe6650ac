// The analytics wrapper: its guards (editor, not started, an SDK that throws),
// the one start per process with its log lines, the name and key rules that
// drop an event, the pass-throughs, and the game's own events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ZRClient.h"
#include "app/state/ProcessState.h"
#include "engine/runtime.h"
#include "framework/BattleMode.h"
#include "sdk/OutsideServices.h"
#include "sdk/TAListenFunc.h"
#include "sdk/TASDK.h"
#include "tests/support/engine_fixture.h"

namespace {

using outside::Outside;

// Runs the analytics wrapper against a recording SDK and compares two traces: the calls that
// reached the SDK, with their arguments, and the lines written to the log. A dropped event shows
// as an error line with no new Track call, a sent one as a Track call whose arguments can be read
// back. Each test relies on starting with the wrapper not yet initialised, and nearly all of them
// call Init themselves before anything else.
class AnalyticsTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The editor flag is static and changes how the wrapper behaves, so it is cleared even
        // when a test stopped early.
        eng::App::set_editor(false);
        EngineTest::TearDown();
    }
    // Returns a fresh copy at each call, so a size or a last element has to be read again after
    // every upload.
    static std::vector<outside::Call> Tracked() { return Outside().analytics.callsOf("Track"); }
    // With the default empty part it counts all error lines, because an empty text is found in
    // every line.
    int Errors(std::string_view part = {}) const { return log->count(eng::LogLevel::Error, part); }
};

// The name is more than a trace label: the tests compare it to pick out the operations that behave
// differently, so it has to match the strings used there.
struct Operation {
    const char* name;
    std::function<void()> call;
};

// Every operation but Init, with the map it is given.
std::vector<Operation> GuardedOperations() {
    // The closures below copy this map, as they are called after the function has returned.
    const eng::Json data = {{"level", 3}};
    return {
        {"Event", [data] { TASDK::Event("login", data); }},
        {"SetPlayerId", [] { TASDK::SetPlayerId("p-1"); }},
        {"ClearPlayerId", [] { TASDK::ClearPlayerId(); }},
        {"OnEventStart", [] { TASDK::OnEventStart("login"); }},
        {"SetAttri", [data] { TASDK::SetAttri(data); }},
        {"OnceAttri", [data] { TASDK::OnceAttri(data); }},
        {"AddAttri", [data] { TASDK::AddAttri(data); }},
        {"AppendAttri", [data] { TASDK::AppendAttri(data); }},
        {"SetDynamicSuperPropertiesStatic", [] { TASDK::SetDynamicSuperPropertiesStatic(); }},
        {"GetDynamicSuperProperties", [] { EXPECT_FALSE(TASDK::GetDynamicSuperProperties()); }},
    };
}

TEST_F(AnalyticsTest, BeforeInitEveryOperationButSetAttriLogsAndCallsNothing) {
    for (const Operation& op : GuardedOperations()) {
        SCOPED_TRACE(op.name);
        // Counted anew for each operation, so a missing line in one cannot be hidden by a second
        // line from another.
        const int before = Errors(TASDK::kNotInited);
        op.call();
        EXPECT_EQ(Errors(TASDK::kNotInited), before + (std::string(op.name) == "SetAttri" ? 0 : 1));
    }
    EXPECT_TRUE(Outside().analytics.calls().empty());
    // Ten operations less SetAttri, which stays silent. The total over all errors also shows that
    // no other error was logged.
    EXPECT_EQ(Errors(), 9);
}

TEST_F(AnalyticsTest, InTheEditorTheProjectIsTheDebugOneAndTheEventOperationsReturnAtOnce) {
    eng::App::set_editor(true);
    // The editor does not stop Init itself: it still reaches the SDK, but with the debug project's
    // id.
    TASDK::Init();
    EXPECT_EQ(Outside().analytics.lastArgs("Init")["appId"], TASDK::kEditorAppId);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "appId:debug-appid,"));
    // Taken after Init, whose own calls are recorded too. From here the number must not move.
    const size_t calls = Outside().analytics.calls().size();
    for (const Operation& op : GuardedOperations()) {
        const std::string name = op.name;
        // These three are not held to the early return. SetPlayerId is checked on its own below,
        // where it has to reach the SDK even in the editor.
        if (name == "SetPlayerId" || name == "ClearPlayerId" || name == "GetDynamicSuperProperties") continue;
        SCOPED_TRACE(name);
        op.call();
        EXPECT_EQ(Outside().analytics.calls().size(), calls);
    }
    EXPECT_EQ(Errors(), 0);
    // The player still follows the login.
    TASDK::SetPlayerId("p-1");
    EXPECT_EQ(Outside().analytics.lastArgs("Login")["accountId"], "p-1");
}

TEST_F(AnalyticsTest, InitStartsTheProjectOfTheSettingsOnceAndNeverLogsThem) {
    ClientSettings settings;
    settings.sdk.analyticsAppId = "0123456789abcdef0123456789abcdef";
    settings.sdk.analyticsServerUrl = "https://log.example.org/ta";
    // The client is made before Init and lives to the end of the test, as the id and the address
    // expected below are the ones from its settings.
    ZRClient client(settings, device_root);
    // The offset is in minutes: 8 * 60 is 480, which Init passes on as "UTC+08:00".
    eng::wall_clock::set_zone_offset_minutes(8 * 60);
    TASDK::Init();
    const auto& sdk = Outside().analytics;
    EXPECT_EQ(sdk.lastArgs("Init"), (eng::Json{{"appId", "0123456789abcdef0123456789abcdef"},
                                               {"serverUrl", "https://log.example.org/ta"},
                                               {"mode", "NORMAL"},
                                               {"timeZone", "UTC+08:00"},
                                               {"networkType", "DEFAULT"},
                                               {"enableLog", true}}));
    EXPECT_EQ(sdk.lastArgs("EnableAutoTrack")["events"],
              (eng::Json{"APP_START", "APP_END", "APP_CRASH", "APP_INSTALL"}));
    ASSERT_EQ(log->count(eng::LogLevel::Info, "TASDK init, appId:"), 1);
    std::string initLine;
    // Picks out the start line so that all labels are looked for in that one line and not anywhere
    // in the log.
    for (const std::string& line : log->texts(eng::LogLevel::Info))
        if (line.starts_with("TASDK init, appId:")) initLine = line;
    for (const char* label : {", enableLog:True", ", mode:NORMAL", ", timeZone:UTC+08:00", ", networkType:DEFAULT",
                              ", sdkServerUrl:"})
        EXPECT_NE(initLine.find(label), std::string::npos) << label;
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "TASDK - current disctinct ID is:ta-distinct-0001"));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "TASDK - the device ID is:ta-device-0001"));
    // Searches every entry of every level, not just the start line. The sdkServerUrl label may
    // appear, but neither the id nor the host may follow it anywhere.
    for (const auto& e : log->entries()) {
        EXPECT_EQ(e.text.find(settings.sdk.analyticsAppId), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("log.example.org"), std::string::npos) << e.text;
    }

    TASDK::Init();
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "TASDK已初始化，忽略"));
    // The second Init only logs its error: the SDK is still started once.
    EXPECT_EQ(sdk.count("Init"), 1u);
}

TEST_F(AnalyticsTest, AnSdkThatThrowsIsLoggedAndTheStartCountsAllTheSame) {
    Outside().analytics.SetThrowing(true);
    EXPECT_NO_THROW(TASDK::Init());
    EXPECT_EQ(Errors("analytics Init failed"), 1);
    // Each SDK call is guarded by itself, so the failure of Init does not skip the calls that come
    // after it.
    EXPECT_EQ(Errors("analytics GetDistinctId failed"), 1) << "the ids are still asked for";
    EXPECT_TRUE(ProcessState::current().tasdkInited);
    EXPECT_FALSE(TASDK::GetDynamicSuperProperties()) << "the provider was never made";
    EXPECT_NO_THROW(TASDK::Event("login", eng::Json::object()));
    EXPECT_NO_THROW(TASDK::SetPlayerId("p-1"));
    // Unlike the start flag, this one is set only when the SDK took the player's login, so a throw
    // leaves it false.
    EXPECT_FALSE(ProcessState::current().tasdkInitPid);
    EXPECT_EQ(Errors("analytics Track failed"), 1);
    // A call that throws is not recorded, which is why the list is still empty after several
    // attempts.
    EXPECT_TRUE(Outside().analytics.calls().empty());

    Outside().analytics.SetThrowing(false);
    TASDK::Event("login", eng::Json::object());
    EXPECT_EQ(Tracked().size(), 1u) << "a failed start is not repeated, and does not block the events";
}

TEST_F(AnalyticsTest, NamesAndKeysAreLettersDigitsAndUnderlinesAfterALetterFiftyAtMost) {
    TASDK::Init();
    // valid is the verdict for the text both as an event name and as a property key, since both
    // follow the same rule.
    struct Case {
        std::string text;
        bool valid;
    };
    // 50 and 51 characters sit on either side of the limit. Letters mean plain ASCII ones: the
    // Chinese name and the accented letter, given as its two UTF-8 bytes, are both refused.
    const Case cases[] = {
        {std::string(50, 'a'), true},
        {std::string(51, 'a'), false},
        {"a1_B", true},
        {"Z", true},
        {"1abc", false},
        {"_abc", false},
        {"a-b", false},
        {"a b", false},
        {"战斗", false},
        {"caf\xC3\xA9", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // This function looks at the characters only, so the text of 51 letters passes here and is
        // refused by the length check in Event. That is the one row where the two verdicts differ.
        EXPECT_EQ(TASDK::isAlphanumericUnderline(c.text), c.valid || c.text.size() > 50);

        const size_t sent = Tracked().size();
        TASDK::Event(c.text, {{"k", 1}});
        EXPECT_EQ(Tracked().size(), sent + (c.valid ? 1 : 0)) << "as an event name";
        EXPECT_EQ(log->has(eng::LogLevel::Error, "上传事件失败：eventname非法 " + c.text), !c.valid);

        // The event name and the first key are good, so one bad key beside them has to drop the
        // whole event. For a valid text this is the second event since sent was read, hence the 2
        // below.
        TASDK::Event("ev", {{"ok", 1}, {c.text, 2}});
        EXPECT_EQ(Tracked().size(), sent + (c.valid ? 2 : 0)) << "as a key";
        if (!c.valid) {
            EXPECT_EQ(log->texts(eng::LogLevel::Error).back(), "上传事件失败：Dic.Key非法 " + c.text);
        }
    }
    // "Z" is the last valid row, and the refused ones after it added nothing, so its event is
    // still the latest.
    EXPECT_EQ(Tracked().back().args, (eng::Json{{"event", "ev"}, {"properties", {{"ok", 1}, {"Z", 2}}}}));
}

TEST_F(AnalyticsTest, TheReservedKeyIsPrefixedLoggedAndDropsTheEvent) {
    TASDK::Init();
    const eng::Json data = {{"a", 1}, {"__area_id", "7"}};
    // The prefix is what gets the event refused: "___area_id" starts with an underline, and a key
    // must start with a letter. The other key is passed on unchanged.
    EXPECT_EQ(TASDK::FilterProperties(data), (eng::Json{{"a", 1}, {"___area_id", "7"}}));
    // Clears what FilterProperties has logged by the direct call, so that the exact list below
    // holds only the lines of Event.
    log->clear();
    TASDK::Event("enter", data);
    EXPECT_EQ(log->texts(eng::LogLevel::Error),
              (std::vector<std::string>{"TASDK:不允许在上报事件时传入该key:__area_id",
                                        "上传事件失败：Dic.Key非法 ___area_id"}));
    EXPECT_TRUE(Tracked().empty());
    // A map that is none is refused too.
    TASDK::Event("enter", nullptr);
    // Two lines from the reserved key and one from the null map.
    EXPECT_EQ(Errors(), 3);
    EXPECT_TRUE(Tracked().empty());
}

TEST_F(AnalyticsTest, ThePlayerAttributesTimersAndSuperPropertiesPassThrough) {
    TASDK::Init();
    const auto& sdk = Outside().analytics;
    TASDK::SetPlayerId("p-9");
    EXPECT_TRUE(ProcessState::current().tasdkInitPid);
    const eng::Json data = {{"gold", 5}};
    TASDK::SetAttri(data);
    TASDK::OnceAttri(data);
    TASDK::AddAttri(data);
    TASDK::AppendAttri({{"tags", {"a"}}});
    TASDK::OnEventStart("battle");
    TASDK::SetDynamicSuperPropertiesStatic();
    TASDK::ClearPlayerId();
    // The flag follows the player: it is true after SetPlayerId and false again once the id is
    // cleared.
    EXPECT_FALSE(ProcessState::current().tasdkInitPid);
    std::vector<std::string> methods;
    for (const auto& c : sdk.calls()) methods.push_back(c.method);
    // Checks the order as well as the calls. The first four all come from Init, and each wrapper
    // call after that adds exactly one.
    EXPECT_EQ(methods, (std::vector<std::string>{"Init", "EnableAutoTrack", "GetDistinctId", "GetDeviceId", "Login",
                                                 "UserSet", "UserSetOnce", "UserAdd", "UserAppend", "TimeEvent",
                                                 "SetDynamicSuperProperties", "Logout"}));
    EXPECT_EQ(sdk.lastArgs("Login")["accountId"], "p-9");
    EXPECT_EQ(sdk.lastArgs("UserAdd")["properties"], data);
    EXPECT_EQ(sdk.lastArgs("TimeEvent")["event"], "battle");
    // The key that is refused in an event's own properties is supplied here, through the dynamic
    // super properties. The SDK and the wrapper must give the same map.
    EXPECT_EQ(sdk.DynamicSuperProperties(), (eng::Json{{"__area_id", ""}}));
    EXPECT_EQ(TASDK::GetDynamicSuperProperties(), (eng::Json{{"__area_id", ""}}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AnalyticsTest, TheBattleEventNamesEveryMode) {
    TASDK::Init();
    using BattleLogic::BattleMode;
    // The pairs are written out by hand, so a new mode is covered only once it is added here. The
    // names are what the event carries, so renaming one changes the reported data.
    const std::pair<BattleMode, const char*> modes[] = {
        {BattleMode::None, "None"},       {BattleMode::Test, "Test"},         {BattleMode::Adventure, "Adventure"},
        {BattleMode::DrillGround, "DrillGround"}, {BattleMode::Friend, "Friend"}, {BattleMode::Activity, "Activity"},
        {BattleMode::Arena, "Arena"},     {BattleMode::Expedition, "Expedition"}, {BattleMode::PK, "PK"},
        {BattleMode::Cooperate, "Cooperate"}, {BattleMode::BO5, "BO5"},   {BattleMode::WorldBoss, "WorldBoss"},
    };
    for (const auto& [mode, name] : modes) {
        SCOPED_TRACE(name);
        TAListenFunc::UploadBattle(mode);
        // The same value is compared with the event and dumped into the expected log line, so the
        // log must state exactly what was sent.
        const eng::Json properties = {{"battleMode", name}};
        EXPECT_EQ(Tracked().back().args, (eng::Json{{"event", "click_battle"}, {"properties", properties}}));
        EXPECT_EQ(log->texts(eng::LogLevel::Info).back(), "对战埋点" + properties.dump());
    }
}

TEST_F(AnalyticsTest, TheMapEventsNeedTheirTextsAndLogWhatTheySent) {
    TASDK::Init();
    TAListenFunc::UploadNPCChoose("oldman", "去哪里", 2);
    const eng::Json choose = {{"name", "oldman"}, {"title", "去哪里"}, {"choose", 2}};
    EXPECT_EQ(Tracked().back().args, (eng::Json{{"event", "NPC_choose"}, {"properties", choose}}));
    // Checked apart from the equality above, because a number sent as 2.0 could compare equal to
    // 2.
    EXPECT_TRUE(Tracked().back().args["properties"]["choose"].is_number_integer());
    EXPECT_EQ(log->texts(eng::LogLevel::Info).back(), "NPC对话选项埋点" + choose.dump());

    TAListenFunc::UploadNPCorBuilding("smith", "u-4");
    const eng::Json click = {{"name", "smith"}, {"itemID", "u-4"}};
    EXPECT_EQ(Tracked().back().args, (eng::Json{{"event", "click_NPC_or_building"}, {"properties", click}}));
    EXPECT_EQ(log->texts(eng::LogLevel::Info).back(), "人物or建筑埋点" + click.dump());

    // Each of the four calls below lacks one of its two texts. Nothing may be sent, and each
    // function logs one error per call, so two of each kind.
    const size_t sent = Tracked().size();
    TAListenFunc::UploadNPCChoose("oldman", std::nullopt, 0);
    TAListenFunc::UploadNPCChoose(std::nullopt, "去哪里", 0);
    TAListenFunc::UploadNPCorBuilding(std::nullopt, "u-4");
    TAListenFunc::UploadNPCorBuilding("smith", std::nullopt);
    EXPECT_EQ(Tracked().size(), sent);
    EXPECT_EQ(Errors("NPC对话选项埋点出错"), 2);
    EXPECT_EQ(Errors("人物or建筑埋点错误"), 2);

    TAListenFunc::UploadPassFighting("100102");
    EXPECT_EQ(Tracked().back().args["properties"], (eng::Json{{"battle_id", "100102"}}));
    // The arguments are the name and then the progress, and each has to land under its own key.
    TAListenFunc::UploadPassMission("main_1", 40);
    EXPECT_EQ(Tracked().back().args,
              (eng::Json{{"event", "mission"}, {"properties", {{"mission_progress", 40}, {"mission_name", "main_1"}}}}));
}

}  // namespace

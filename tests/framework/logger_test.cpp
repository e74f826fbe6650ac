// In-memory loggers, their registry and callbacks, and the per-object logger.
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ZRLogger.h"
#include "tests/support/engine_fixture.h"

namespace {

// Drives ZRLogger through its public calls and reads the outcome back from stored entries, the
// registry list and callback counters. The disabling switch and the global callback are static, so
// they act on loggers other than the one under test. Registry checks therefore compare with the
// count taken at the start, not with a fixed number. The last two tests go through the
// scene-object helper, which adds a logger component on first use and reuses it afterwards.
class LoggerTest : public testing_support::EngineTest {};

TEST_F(LoggerTest, EvictsTheOldestPastTheCap) {
    ZRLogger logger("Battle");
    // One write more than the 1500 entries kept, so exactly one entry, "entry 1", falls off the
    // front.
    for (int i = 1; i <= 1501; ++i) logger.Log(fmt::format("entry {}", i));
    ASSERT_EQ(logger.logs().size(), 1500u);
    EXPECT_EQ(logger.logs().front().message, "entry 2");
    EXPECT_EQ(logger.logs().back().message, "entry 1501");
    logger.Clear();
    EXPECT_TRUE(logger.logs().empty());
}

TEST_F(LoggerTest, EntryFields) {
    auto owner = eng::SceneObject::create("unit");
    auto other = eng::SceneObject::create("target");
    // One day in milliseconds. The 480-minute offset adds 8 hours, or 28,800,000 ms, so the entry
    // must carry 115,200,000: the stored time is local time.
    eng::wall_clock::set_manual(86'400'000);
    eng::wall_clock::set_zone_offset_minutes(480);
    ZRLogger logger("Skill", owner.get());
    // The context is held as std::any, which gives a value back only under its exact type. A bare
    // literal would be stored as a const char* and the std::string cast below would throw.
    logger.LogWarning("w", other.get(), std::string("ctx"));
    logger.LogError("e");
    const auto& logs = logger.logs();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].type, ZRLogType::Warning);
    EXPECT_EQ(logs[0].sender, &logger);
    EXPECT_EQ(logs[0].obj.get(), other.get());
    EXPECT_EQ(std::any_cast<std::string>(logs[0].context), "ctx");
    EXPECT_EQ(logs[0].time, 86'400'000 + 8 * 3'600'000);
    EXPECT_TRUE(logs[0].combinedMessage.empty());
    EXPECT_FALSE(logs[0].stackTrace.empty());
    EXPECT_EQ(logs[1].type, ZRLogType::Error);
    EXPECT_EQ(logs[1].obj.get(), owner.get());  // no object: the logger's own
    EXPECT_FALSE(logs[1].context.has_value());
    // A destroyed object counts as none.
    eng::destroy_now(*other);
    // The reference in other is still held, so this pointer is not null. The logger has to look at
    // the destroyed state to fall back to its owner.
    logger.Log("after", other.get());
    EXPECT_EQ(logger.logs().back().obj.get(), owner.get());
    EXPECT_TRUE(log->entries().empty());  // nothing reaches the engine's log
}

TEST_F(LoggerTest, SwitchesStopEverything) {
    ZRLogger logger;
    int global = 0, own = 0;
    ZRLogger::onNewGlobalLog = [&](const ZRLogEntry&) { ++global; };
    logger.onNewLog = [&](const ZRLogEntry&) { ++own; };
    logger.enabled = false;
    logger.Log("a");
    logger.enabled = true;
    ZRLogger::disableAllLogs = true;
    logger.LogError("b");
    EXPECT_TRUE(logger.logs().empty());
    EXPECT_EQ(global + own, 0);
    // Being static, the switch would also stop entry "c" below if it stayed on.
    ZRLogger::disableAllLogs = false;
    std::vector<std::string> order;
    ZRLogger::onNewGlobalLog = [&](const ZRLogEntry& e) { order.push_back("global " + e.message); };
    logger.onNewLog = [&](const ZRLogEntry& e) { order.push_back("own " + e.message); };
    // Both callbacks append to one vector, which is what reveals that the global one runs before
    // the logger's own.
    logger.Log("c");
    EXPECT_EQ(order, (std::vector<std::string>{"global c", "own c"}));
}

TEST_F(LoggerTest, CallingStackNeverNegative) {
    ZRLogger logger;
    logger.set_callingStack(-4);
    EXPECT_EQ(logger.callingStack(), 0);
    logger.set_callingStack(2);
    EXPECT_EQ(logger.callingStack(), 2);
}

TEST_F(LoggerTest, Registry) {
    // Loggers registered earlier come first in the list, so a and b are expected at positions
    // before and before + 1, in order of construction.
    size_t before = ZRLogger::RegisteredLoggers().size();
    auto a = std::make_unique<ZRLogger>("A");
    auto b = std::make_unique<ZRLogger>("B");
    auto list = ZRLogger::RegisteredLoggers();
    ASSERT_EQ(list.size(), before + 2);
    EXPECT_EQ(list[before], a.get());
    EXPECT_EQ(list[before + 1], b.get());
    a->Log("x");
    b->Log("y");
    ZRLogger::ClearAllLogs();
    EXPECT_TRUE(a->logs().empty() && b->logs().empty());
    a->Log("kept");
    a->Dispose();
    EXPECT_EQ(ZRLogger::RegisteredLoggers().size(), before + 1);
    EXPECT_EQ(a->logs().size(), 1u);  // entries stay readable
    ZRLogger::UnregisterLogger(a.get());  // not there: nothing happens
    b.reset();  // dropped without Dispose: it leaves the registry too
    EXPECT_EQ(ZRLogger::RegisteredLoggers().size(), before);
}

TEST_F(LoggerTest, GameObjectLogHelper) {
    auto go = eng::SceneObject::create("actor");
    EXPECT_EQ(go->get<ZRGameObjectLogger>(), nullptr);
    // The object has no logger component yet; this call adds it and sets the module name.
    ZRGameObjectLogHelper::ZRLog(*go, "moved", "BattleLogic.Actor");
    auto* comp = go->get<ZRGameObjectLogger>();
    ASSERT_NE(comp, nullptr);
    ZRGameObjectLogHelper::ZRLogWarning(*go, "blocked");
    ZRGameObjectLogHelper::ZRLogError(*go, "dead", "BattleLogic.Actor", 7);
    EXPECT_EQ(go->get_all<ZRGameObjectLogger>().size(), 1u);  // reused
    ZRLogger& logger = comp->logger();
    ASSERT_EQ(logger.logs().size(), 3u);
    EXPECT_EQ(logger.logs()[0].obj.get(), go.get());
    EXPECT_EQ(logger.logs()[1].type, ZRLogType::Warning);
    EXPECT_EQ(std::any_cast<int>(logger.logs()[2].context), 7);
    EXPECT_EQ(logger.moduleName, std::optional<std::string>("BattleLogic.Actor"));
    ZRGameObjectLogHelper::ZRLog(*go, "again");
    EXPECT_EQ(logger.moduleName, std::nullopt);  // an absent module clears the name
    EXPECT_EQ(logger.callingStack(), 0);         // the helper's extra frame is given back

    auto list = ZRLogger::RegisteredLoggers();
    EXPECT_NE(std::find(list.begin(), list.end(), &logger), list.end());
    // Destroying the component unregisters its logger. From here on the logger reference serves
    // only as an address to search for.
    eng::destroy_now(*comp);
    list = ZRLogger::RegisteredLoggers();
    EXPECT_EQ(std::find(list.begin(), list.end(), &logger), list.end());
}

TEST_F(LoggerTest, CallbackErrorsReachTheCaller) {
    auto go = eng::SceneObject::create("actor");
    ZRGameObjectLogHelper::ZRLog(*go, "first");
    ZRLogger& logger = go->get<ZRGameObjectLogger>()->logger();
    logger.onNewLog = [](const ZRLogEntry&) { throw eng::InvalidOperationError("viewer failed"); };
    // The entry is stored before the callback runs, so "second" counts although its callback
    // throws. The helper's extra stack frame must be given back on this path too.
    EXPECT_THROW(ZRGameObjectLogHelper::ZRLog(*go, "second"), eng::InvalidOperationError);
    EXPECT_EQ(logger.callingStack(), 0);
    EXPECT_EQ(logger.logs().size(), 2u);
}

}  // namespace

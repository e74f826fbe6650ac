// The attribute store: origin and dynamic values, failed reads, the handler
// picked by the owner's kind and the enabled gate on status ticks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/status/NetCasterData.h"
#include "engine/log.h"
#include "tests/support/battle/recording_status_handler.h"

namespace {

using namespace BattleLogic;
using A = AttributeType;
using eng::LogLevel;

// Initialising fills both the origin and the dynamic value, while SetDynamic touches only the
// latter. Hence 500 survives as the origin after the dynamic value drops to 320.
TEST(AttributeStoreTest, OriginStaysWhileDynamicMoves) {
    ArmyStatusBaseModel store;
    store.InitAttribute(A::Hp, 500);
    store.SetDynamic(A::Hp, 320);
    EXPECT_EQ(store.GetOrigin(A::Hp), 500);
    EXPECT_EQ(store.GetDynamic(A::Hp), 320);
    // The number-keyed forms reach the same entries.
    store.InitValue(static_cast<int>(A::Strength), 7.5f);
    EXPECT_EQ(store.GetDynamic<float>(A::Strength), 7.5f);
    // An int read of a stored float cuts the fraction, so 7.5 gives 7, not 8.
    EXPECT_EQ(store.GetOrigin<int>(static_cast<int>(A::Strength)), 7);
}

TEST(AttributeStoreTest, MissingEntryLogsOncePerReadAndYieldsZero) {
    // The capture is created before the reads so that their errors land in it.
    eng::LogCapture log;
    ArmyStatusBaseModel store;
    store.SetDynamic(A::MoveSpeed, 3);  // dynamic only: the origin stays missing
    EXPECT_EQ(store.GetDynamic(A::SightRange), 0);
    // The repeated read must log again: a failed read neither silences later errors nor leaves a
    // zero entry behind.
    EXPECT_EQ(store.GetDynamic(A::SightRange), 0);
    EXPECT_EQ(log.count(LogLevel::Error, "Convert data failed, index:113 target type:Single"), 2);
    EXPECT_EQ(store.GetDynamic(A::MoveSpeed), 3);
    EXPECT_EQ(store.GetOrigin(A::MoveSpeed), 0);
    // A count of one shows that the successful dynamic read of the same attribute logged nothing.
    EXPECT_EQ(log.count(LogLevel::Error, "Convert data failed, index:111 target type:Single"), 1);
    // The message names the requested type: an int read reports Int32, the default read above
    // reports Single.
    EXPECT_EQ(store.GetDynamic<int>(A::Hp), 0);
    EXPECT_TRUE(log.has(LogLevel::Error, "Convert data failed, index:100 target type:Int32"));
}

TEST(AttributeStoreTest, InitStatusManagerPicksHandlerByKind) {
    // `corps` says whether the handler must be an ArmyStatusHandlerForCorps.
    struct Row {
        StatusModelType type;
        const char* id;
        bool corps;
    };
    for (const Row& row : {Row{StatusModelType::Army, "10000101", false}, Row{StatusModelType::Corps, "10000100", true}}) {
        ArmyStatusBaseModel store;
        EXPECT_EQ(store.StatusManager(), nullptr);
        store.InitStatusManager(row.type, row.id);
        const auto& mgr = store.StatusManager();
        ASSERT_NE(mgr, nullptr);
        EXPECT_EQ(store.ID(), row.id);
        EXPECT_EQ(store.Type(), row.type);
        // Manager and handler both point back at the store that created them, so the store's
        // address matters for as long as they are in use.
        EXPECT_EQ(mgr->model(), &store);
        EXPECT_EQ(mgr->id, row.id);
        ASSERT_NE(mgr->handler(), nullptr);
        EXPECT_EQ(mgr->handler()->Kind(), row.type);
        EXPECT_EQ(mgr->handler()->model, &store);
        // The cast yields null for the Army row. It checks the handler's concrete class, which the
        // Kind() value alone would not prove.
        EXPECT_EQ(dynamic_cast<ArmyStatusHandlerForCorps*>(mgr->handler().get()) != nullptr, row.corps);
    }
}

TEST(AttributeStoreTest, UnknownKindLogsAndMakesManagerWithoutHandler) {
    eng::LogCapture log;
    ArmyStatusBaseModel store;
    // 7 matches no handled kind. The manager is still created, so code that uses its handler has
    // to allow for null.
    store.InitStatusManager(static_cast<StatusModelType>(7), "1");
    ASSERT_NE(store.StatusManager(), nullptr);
    EXPECT_EQ(store.StatusManager()->handler(), nullptr);
    EXPECT_TRUE(log.has(LogLevel::Error, "未定义此类型状态处理器:7"));
}

TEST(AttributeStoreTest, DisabledStoreHoldsTicksUntilEnabledAndDestroyTearsDown) {
    ArmyStatusBaseModel store;
    store.OnUpdate(0.1f);  // no manager yet: nothing to tick
    store.InitStatusManager(StatusModelType::Corps, "20000100");
    // The counting manager goes in after InitStatusManager, so the earlier tick without a manager
    // is not part of its count.
    auto manager = testing_support::CountingStatusManager::Install(store);
    store.enabled = false;
    store.OnUpdate(0.1f);
    EXPECT_EQ(manager->updateCount, 0);
    store.enabled = true;
    store.OnUpdate(0.1f);
    // One, not two: the tick that arrived while the store was disabled is dropped, not queued for
    // later.
    EXPECT_EQ(manager->updateCount, 1);
    store.OnDestroy();
    EXPECT_TRUE(manager->destroyed);
    EXPECT_EQ(manager->model(), nullptr) << "the store is dropped";
}

TEST(NetCasterDataTest, CustomTextsByKeyAndACopyWithoutThem) {
    NetCasterData none;
    EXPECT_EQ(none.bid, 0);
    NetCasterData caster(10000101);
    // An unset key gives a null pointer, not an empty text, so callers must check before
    // dereferencing.
    EXPECT_EQ(caster.GetCustomData(0), nullptr);
    caster.SetCustomData(0, "hit;0;3");
    // Writing to a used key replaces its text, so "hit;1;3" is what remains.
    caster.SetCustomData(0, "hit;1;3");
    ASSERT_NE(caster.GetCustomData(0), nullptr);
    EXPECT_EQ(*caster.GetCustomData(0), "hit;1;3");
    EXPECT_EQ(caster.GetCustomData(1), nullptr);
    // Copy() carries over the bid but leaves the texts behind, unlike the plain C++ copy made
    // below.
    const NetCasterData copy = caster.Copy();
    EXPECT_EQ(copy.bid, 10000101);
    EXPECT_EQ(copy.GetCustomData(0), nullptr);
    // A record passed on by value keeps its own texts.
    NetCasterData passed = caster;
    // The write to `passed` must not show up in `caster`, so the copied record cannot share its
    // table of texts.
    passed.SetCustomData(0, "other");
    EXPECT_EQ(*caster.GetCustomData(0), "hit;1;3");
}

}  // namespace

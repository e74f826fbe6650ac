// The receivers of the status commands (AddStatus 21, RemoveStatus 22,
// ChangeAttributeByStatus 23): what they reach, and commands of another
// participant whose arguments are malformed, dropped without a throw or a hang.
#include <gtest/gtest.h>

#include <any>
#include <chrono>

#include "battle/core/BattleNet.h"
#include "tests/battle/status/status_fixture.h"

namespace status_testing {
namespace {

using eng::LogLevel;
using Strings = std::vector<std::string>;

class StatusCommandsTest : public StatusFixture {
protected:
    // As the command of participant p2 arrives.
    void Receive(SyncCommand cmd, const NetParams& params) {
        EXPECT_NO_THROW(net->OnReceive("p2", BattleTeam::Two, cmd, SyncType::SendToOtherAndRunLocal, params, false));
    }
    std::string BidText() const { return std::to_string(Bid()); }
};

TEST_F(StatusCommandsTest, WellFormedCommandsReachTheOwnersManager) {
    auto s = Attr(5);
    s->globalId = 3;
    Receive(SyncCommand::AddStatus, {std::string("1"), BidText(), s});
    Receive(SyncCommand::ChangeAttributeByStatus, {1, BidText(), std::string("3"), std::string("2"), std::string("9")});
    Receive(SyncCommand::RemoveStatus, {1, BidText(), std::string("3,")});
    EXPECT_EQ(fake->trace, (Strings{"attribute 3 (kept) 5.00", "attribute 3 (kept) 9", "attribute 3 (kept) 9",
                                    "restore attribute 3"}));
    // A corps is found by its bid, a unit only while it lives.
    auto corpsFake = FakeStatusHandler::Install(blue.model());
    Receive(SyncCommand::AddStatus, {2, std::to_string(blue.model().Bid), Attr(5)});
    EXPECT_EQ(corpsFake->Applies().size(), 1u);
    red.hero->model()->IsDead = true;
    Registry().ProcessArmySuicide(red.hero);
    Receive(SyncCommand::AddStatus, {1, std::to_string(red.hero->model()->Bid), Attr(5)});
    EXPECT_TRUE(redFake->trace.empty());
}

TEST_F(StatusCommandsTest, MalformedCommandsAreDroppedQuickly) {
    Kept(3);
    fake->trace.clear();
    const auto started = std::chrono::steady_clock::now();
    Receive(SyncCommand::AddStatus, {1, std::string("10000101x"), Attr(5)});
    Receive(SyncCommand::AddStatus, {std::string("Army"), BidText(), Attr(5)});
    Receive(SyncCommand::AddStatus, {1, BidText()});
    Receive(SyncCommand::AddStatus, {1, BidText(), std::string("not a status")});
    Receive(SyncCommand::AddStatus, {7, BidText(), Attr(5)});
    Receive(SyncCommand::RemoveStatus, {1, std::string(""), std::string("3,")});
    Receive(SyncCommand::RemoveStatus, {1, BidText(), std::string(";;,x,;99999999999,a")});
    Receive(SyncCommand::RemoveStatus, {1});
    for (const char* count : {"0", "-1", "1000000", "3601", "many", ""})
        Receive(SyncCommand::ChangeAttributeByStatus, {1, BidText(), std::string("3"), std::string(count),
                                                       std::string("1")});
    Receive(SyncCommand::ChangeAttributeByStatus, {1, BidText(), std::string("three"), std::string("1"),
                                                   std::string("1")});
    Receive(SyncCommand::ChangeAttributeByStatus, {1, BidText(), 3, 1000000, std::string("1")});
    Receive(SyncCommand::ChangeAttributeByStatus, {1, BidText(), 3});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(fake->trace.empty());
    EXPECT_NE(Mgr().GetStatusItemById(3), nullptr);
    EXPECT_EQ(log->count(LogLevel::Warning, "ERROR! status == null!"), 2);
    EXPECT_EQ(log->count(LogLevel::Warning, "状态同步命令参数错误，忽略！cmd:AddStatus"), 3);
    EXPECT_EQ(log->count(LogLevel::Warning, "状态同步命令参数错误，忽略！cmd:RemoveStatus"), 2);
    EXPECT_EQ(log->count(LogLevel::Warning, "状态同步命令参数错误，忽略！cmd:ChangeAttributeByStatus"), 9);
    // The largest count still allowed runs in full.
    Receive(SyncCommand::ChangeAttributeByStatus, {1, BidText(), 3, BattleNet::kMaxStatusTickCount, std::string("1")});
    EXPECT_EQ(fake->trace.size(), static_cast<size_t>(BattleNet::kMaxStatusTickCount));
}

TEST_F(StatusCommandsTest, SendReportsWhetherTheCommandRan) {
    EXPECT_TRUE(net->SendToOtherAndRunLocal(SyncCommand::RemoveStatus, {1, BidText(), std::string("")}));
    field->IsBattleCompleted = true;
    EXPECT_FALSE(net->SendToOtherAndRunLocal(SyncCommand::RemoveStatus, {1, BidText(), std::string("")}));
}

}  // namespace
}  // namespace status_testing

// The collection badges against the real game server: the museum's badge
// under its building's lock and the museum's own walk, and the domains' free
// collection against the idle-reward record.
#include <gtest/gtest.h>

#include <string>

#include <optional>
#include <vector>

#include "services/reddot/RedDotHooks.h"
#include "tests/services/reddot/reddot_fixture.h"
#include "tests/support/config_db.h"
#include "tests/support/server_clock.h"

namespace reddot_testing {
namespace {

// Stands in for the game behind the hooks: the hooks read the members below when they are called,
// so a test steers a badge by setting a member before it answers.
class RedDotCollectionTest : public RedDotTest {
protected:
    void SetUp() override {
        RedDotTest::SetUp();
        auto& hooks = RedDotHooks::inst();
        // Everything is unlocked except the museum's building, and that only while museumLocked is
        // set.
        hooks.functionUnlocked.Set([this](UnlockContentType type, const std::string& value) {
            return !(museumLocked && type == UnlockContentType::MainCityBuilding && value == "18,1");
        });
        hooks.happyDaysEnded.Set([] { return true; });
        hooks.functionUnlockedById.Set([](const std::string&) { return true; });
        hooks.listenFunctionUnlocks.Set([](eng::Delegate<void()>, bool) {});
        // Keeps the subscribed handlers, so a test can fire them by hand and see from the list's
        // size whether a logout took them off again.
        hooks.listenDomainReward.Set([this](eng::Delegate<void()> handler, bool listen) {
            if (listen) rewardListeners.push_back(handler);
            else std::erase(rewardListeners, handler);
        });
        hooks.domainReward.Set([this] { return reward; });
        // Counts its calls, so a test can tell a walk that found nothing from one that never ran.
        hooks.museumImprovable.Set([this] {
            ++walks;
            return improvable;
        });
    }

    // t_hangUp_config with `rows` rows, the fifth of value "2".
    void HangUpConfig(size_t rows) {
        std::vector<testing_support::Cells> cells;
        // Index 4 is the row with id "5". With rows = 5 it exists and holds "2"; with rows = 4 it
        // is missing and the rest hold "9".
        for (size_t i = 0; i < rows; ++i) cells.push_back({{"id", std::to_string(i + 1)}, {"value", i == 4 ? "2" : "9"}});
        // The row count is part of the file name, so the two configurations of one test do not
        // share a database file.
        testing_support::OpenConfigDb(device_root / ("hangup" + std::to_string(rows) + ".db"),
                                      {testing_support::ConfigTable::FromCells("t_hangUp_config", cells)});
    }

    std::optional<RedDotHooks::DomainReward> reward;
    std::vector<eng::Delegate<void()>> rewardListeners;
    bool museumLocked = false, improvable = false;
    int walks = 0;
};

TEST_F(RedDotCollectionTest, TheMuseumBadgeIsOffWhileItsBuildingIsLockedAndOtherwiseTakesTheWalkOrTheServer) {
    StartWarm();
    MuseumRedNode& museum = RedDotManager::museumUpgrade();
    const struct {
        bool locked, improvable, server, lit;
    } cases[] = {
        {true, true, true, false},  {true, false, true, false},   {false, false, true, true},
        {false, true, false, true}, {false, false, false, false},
    };
    // The lock comes first and beats both other inputs; unlocked, the badge is the OR of the walk
    // and the server's flag.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << " improvable " << c.improvable << " server "
                                        << c.server);
        museumLocked = c.locked;
        improvable = c.improvable;
        // The counter runs on over the cases, so each one compares with its own starting value.
        const int walksBefore = walks;
        Answer(museum, eng::Json::array({Item(MuseumRedNode::KEY, c.server, 2)}));
        EXPECT_EQ(museum.flag(), c.lit);
        EXPECT_EQ(RedDotManager::maincity().flag(), c.lit) << "the main city hears it";
        // An unlocked museum is walked once even when the server's flag alone would light the
        // badge.
        EXPECT_EQ(walks - walksBefore, c.locked ? 0 : 1) << "a locked museum is not walked";
        EXPECT_FALSE(museum.dirty());
    }
}

TEST_F(RedDotCollectionTest, TheFreeCollectionLightsWhileOneIsLeftAndIdleProductionRuns) {
    constexpr int64_t kNow = 1731618000;
    ASSERT_TRUE(testing_support::set_server_clock(peer, kNow));
    HangUpConfig(5);
    EXPECT_EQ(DomainFreeHookNode::FreeCount(), 2);
    StartWarm();
    DomainFreeHookNode& free = RedDotManager::domainFreeHook();
    ASSERT_EQ(rewardListeners.size(), 1u);
    using Reward = RedDotHooks::DomainReward;
    // The Reward values are the production start, with 0 for none, the number of collections used,
    // and the refresh time. With 2 free, one used leaves one. A refresh time already past, kNow -
    // 1, makes the used ones available again, so that row lights without the server.
    const struct {
        const char* what;
        std::optional<Reward> reward;
        bool server, lit;
    } cases[] = {
        {"one left, production runs", Reward{kNow - 60, 1, kNow + 100}, false, true},
        {"all used", Reward{kNow - 60, 2, kNow + 100}, false, false},
        {"all used, the server's flag", Reward{kNow - 60, 2, kNow + 100}, true, true},
        {"all used before the refresh time", Reward{kNow - 60, 2, kNow - 1}, false, true},
        {"no production", Reward{0, 0, kNow + 100}, false, false},
        {"no production, the server's flag", Reward{0, 0, kNow + 100}, true, true},
        {"no record", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the answer, because the badge reads the record through the hook while it
        // takes its value.
        reward = c.reward;
        Answer(free, eng::Json::array({Item(DomainFreeHookNode::KEY, c.server)}));
        EXPECT_EQ(free.flag(), c.lit);
        EXPECT_EQ(RedDotManager::domain().flag(), c.lit) << "the domain badge hears it";
    }

    // A change of the record asks the server again.
    for (auto listener : std::vector<eng::Delegate<void()>>(rewardListeners)) listener();
    // The listener only makes the badge ask; the flag waits for the next answer.
    EXPECT_TRUE(free.dirty());
    Answer(free, eng::Json::array({Item(DomainFreeHookNode::KEY, false)}));

    // Without the fifth row nothing is free: the server decides.
    HangUpConfig(4);
    // Emptied so that the error checked below must come from the FreeCount call that follows.
    log->clear();
    EXPECT_EQ(DomainFreeHookNode::FreeCount(), 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "t_hangUp_config has no free collection row"));
    // Production runs and nothing is used, which would light the badge if even one collection were
    // free. With a free count of 0 only the server's false is left.
    reward = Reward{kNow - 60, 0, kNow + 100};
    Answer(free, eng::Json::array({Item(DomainFreeHookNode::KEY, false)}));
    EXPECT_FALSE(free.flag());
    RedDotManager::Clear();
    EXPECT_TRUE(rewardListeners.empty()) << "the logout unsubscribes";
}

}  // namespace
}  // namespace reddot_testing

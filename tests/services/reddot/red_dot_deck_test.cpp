// The deck badges against the real game server: when the empty-deck badge
// asks, and how its answer follows the current deck rather than the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/reddot/RedDotHooks.h"
#include "tests/services/reddot/reddot_fixture.h"

namespace reddot_testing {
namespace {

// The hooks read the members below at call time, so a test changes the player's state by assigning
// slots or deckFull. The nodes' unlock handlers are kept in a list the test can fire.
class RedDotDeckTest : public RedDotTest {
protected:
    void SetUp() override {
        RedDotTest::SetUp();
        auto& hooks = RedDotHooks::inst();
        hooks.functionUnlocked.Set([](UnlockContentType, const std::string&) { return true; });
        hooks.happyDaysEnded.Set([] { return true; });
        hooks.functionUnlockedById.Set([](const std::string&) { return false; });
        // Read at each call, but a new value shows in the node's CurrentGridUnlockCount() only
        // after an unlock is heard.
        hooks.teamEditGridUnlockNum.Set([this] { return slots; });
        hooks.currentDeckFull.Set([this] { return deckFull; });
        hooks.listenFunctionUnlocks.Set([this](eng::Delegate<void()> handler, bool listen) {
            // Unsubscribing erases by equality, so the node must pass a delegate equal to the one
            // it subscribed.
            if (listen) unlockListeners.push_back(handler);
            else std::erase(unlockListeners, handler);
        });
    }
    void TearDown() override {
        // The base teardown runs before the check, so a handler still listed afterwards was left
        // behind by the logout.
        RedDotTest::TearDown();
        EXPECT_TRUE(unlockListeners.empty()) << "the logout unsubscribes";
    }
    // A function unlocks: every subscriber hears it.
    void Unlock() {
        // Calls a copy of the list, because a handler that subscribes or unsubscribes while it
        // runs would invalidate the iterators of the real one.
        for (auto listener : std::vector<eng::Delegate<void()>>(unlockListeners)) listener();
    }
    bool Queued(const char* key) {
        const auto& keys = RedDotManager::keys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    // The batch now queued is answered with `flag` for the empty-deck badge.
    void AnswerQueued(bool flag) {
        peer.reply_once(RedDotManager::kInfoCmd,
                        Rule(Rule::Kind::Now, "", eng::Json{{"nodes", eng::Json::array({Item(CardGroupEmptyNode::KEY, flag)})}}));
        // Counted before the frame that sends the batch. The wait needs a new request as well as
        // an idle manager, which would otherwise hold before anything was sent.
        const size_t before = peer.requests_for(RedDotManager::kInfoCmd).size();
        Frames(1);
        ASSERT_TRUE(pump_until_frozen([&] {
            return peer.requests_for(RedDotManager::kInfoCmd).size() > before && !RedDotManager::running();
        }));
    }

    int slots = 3;
    bool deckFull = false;
    std::vector<eng::Delegate<void()>> unlockListeners;
};

TEST_F(RedDotDeckTest, TheEmptyDeckBadgeAsksOnlyAfterASaveOrMoreSlots) {
    CardGroupEmptyNode& empty = RedDotManager::cardGroupEmpty();
    // A deck read before the tree starts is no save.
    empty.OnSaveCurrentGroup();
    // The save came before StartWarm(), so it must leave neither the dirty mark nor a queued key.
    EXPECT_FALSE(empty.dirty());
    EXPECT_FALSE(Queued(CardGroupEmptyNode::KEY));

    StartWarm();
    EXPECT_EQ(empty.CurrentGridUnlockCount(), 3);
    ASSERT_EQ(unlockListeners.size(), 4u) << "the troop, break, empty-deck and free-collection badges";
    RedDotManager::CheckAll();
    EXPECT_FALSE(Queued(CardGroupEmptyNode::KEY)) << "not asked at login";

    // An unlock that leaves the slot count keeps the notice for the next.
    Unlock();
    // The count is still 3, so nothing is asked, yet the changed mark stays set. The unlock with
    // slots at 4 then makes the node dirty and uses up the mark.
    EXPECT_FALSE(empty.dirty());
    EXPECT_TRUE(empty.FunctionUnlockChanged());
    slots = 4;
    Unlock();
    EXPECT_TRUE(empty.dirty());
    EXPECT_FALSE(empty.FunctionUnlockChanged());
    EXPECT_EQ(empty.CurrentGridUnlockCount(), 4);
    EXPECT_TRUE(Queued(CardGroupEmptyNode::KEY));

    // The answer follows the current deck, whatever the server says.
    const struct {
        // Lit is the opposite of full in each row: a full deck with a server flag of true ends
        // unlit, an empty place with a server flag of false ends lit.
        bool full, server, lit;
    } cases[] = {{false, false, true}, {true, true, false}, {false, true, true}, {true, false, false}};
    // The first case answers the key the unlock above queued; the later ones need a save to queue
    // it again.
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "full " << c.full << " server " << c.server);
        deckFull = c.full;
        if (!first) {
            empty.OnSaveCurrentGroup();
            EXPECT_TRUE(Queued(CardGroupEmptyNode::KEY)) << "a save asks";
        }
        first = false;
        AnswerQueued(c.server);
        EXPECT_EQ(empty.flag(), c.lit);
        EXPECT_EQ(RedDotManager::teamedit().flag(), c.lit) << "the deck-edit badge hears it";
        EXPECT_FALSE(empty.dirty());
        // Answered, the node asks nothing until the next save or unlock.
        empty.Check();
        // Check() alone must not mark the node, or it would ask again after each answer.
        EXPECT_FALSE(empty.dirty());
    }

    RedDotManager::Clear();
    EXPECT_EQ(empty.CurrentGridUnlockCount(), 0);
    empty.OnSaveCurrentGroup();
    EXPECT_FALSE(empty.dirty()) << "a save after the logout is dropped";
}

TEST_F(RedDotDeckTest, AnUnlockReTestsTheTroopAndBreakBadgesUnderTheirOwnUnlocks) {
    // One content type is locked per row. FunctionButton is the control: neither badge depends on
    // it, so both must be queued.
    const struct {
        UnlockContentType locked;
        bool pawn, breakStep;
    } cases[] = {{UnlockContentType::HeroBreak, true, false},
                 {UnlockContentType::PawnUpgrade, false, true},
                 {UnlockContentType::FunctionButton, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.locked));
        RedDotHooks::inst().functionUnlocked.Set(
            [&c](UnlockContentType type, const std::string&) { return type != c.locked; });
        // No frame runs between here and the checks, so the queued keys are still there to be
        // read.
        RedDotManager::Startup();
        Unlock();
        EXPECT_EQ(Queued(PawnUpgradeNode::KEY), c.pawn);
        EXPECT_EQ(Queued(CardBreakNode::KEY), c.breakStep);
        EXPECT_FALSE(Queued(CardUpgradeNode::KEY)) << "the level-up badge does not hear unlocks";
        // Empties the queue for the next row: the first leaves the pawn key queued, and the second
        // expects it absent.
        RedDotManager::Clear();
    }
}

}  // namespace
}  // namespace reddot_testing

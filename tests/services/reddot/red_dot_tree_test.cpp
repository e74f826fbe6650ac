// The badge tree's shape and the batched query: the registry after Startup,
// the order of the checks, the one-second throttle at 45 frames a second and
// at most one batch out.
#include <gtest/gtest.h>

#include <map>

#include "engine/runtime.h"
#include "tests/services/reddot/reddot_fixture.h"

namespace reddot_testing {
namespace {

using RedDotTreeTest = RedDotTest;

// Exercises the badge tree in two ways: its registered shape against literal tables, and its
// batched query against a peer that records each request. Check puts a node in the manager's
// queue, which keys() shows while it waits; once the throttle allows, a frame sends the queue as
// one batch, which Batches() then shows. The manager's state is static, so each test begins with
// Startup or StartWarm and the fixture's TearDown clears it. Timing is counted in whole frames, so
// the numbers given to Frames are part of what is checked.
std::string KeyOf(const RedDotNode* node) { return node ? node->Key() : "(none)"; }

TEST_F(RedDotTreeTest, StartupRegistersTheThirtyNineNodesInTreeOrderUnderTheirParents) {
    RedDotManager::Startup();
    const std::vector<std::string> keys = RedDotManager::RegisteredKeys();
    // Comparing the whole vector also rejects duplicates and extra nodes. The order is a
    // depth-first walk of the table below: Fold, then Domain with its three children, then
    // ExpandFunction.
    EXPECT_EQ(keys, TreeOrder());
    for (const char* outside : {"Main", "Activity"}) {
        EXPECT_EQ(std::find(keys.begin(), keys.end(), outside), keys.end()) << outside;
        EXPECT_EQ(RedDotManager::Get(outside), nullptr) << outside;
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no badge node is registered under Activity"));
    EXPECT_EQ(RedDotManager::activity().parent(), nullptr);

    // Each row lists a parent's children in order, because the vectors are compared element by
    // element. The order of the rows does not matter.
    const std::map<std::string, std::vector<std::string>> drawn{
        {"Main", {"Fold", "MainCity", "Mission", "ExpeditionMercenaryCard", "ChatNode", "PostView", "PlayerHead"}},
        {"Fold", {"Domain", "ExpandFunction", "TeamEdit"}},
        {"Domain", {"DomainHook", "DomainFreeHook", "Parlo"}},
        {"ExpandFunction", {"Friend", "MailBox", "TeamNotice"}},
        {"TeamEdit", {"CardUpgradeNode", "PawnUpgradeNode", "CardEquipmentNode", "CardBreakNode", "CardGroupEmpty"}},
        {"MainCity", {"Chouka", "HandBook", "MainCityScale", "MuseumRedNode", "BountyList"}},
        {"Mission", {"DailyMission"}},
        {"ChatNode", {"ChatPrivateNode"}},
        {"PostView", {"HuangLing", "WorldBoss", "Expedition", "NanMan", "Arena"}},
        {"Arena", {"ArenaBattleRecord", "ArenaDailyAward"}},
        {"PlayerHead", {"ChangeModel"}},
        {"ChangeModel", {"PlayerRole", "PlayerPetNode", "PlayerFrame"}},
    };
    std::map<std::string, std::string> parentOf;
    for (const auto& [parent, children] : drawn) {
        // Main is not in the registry, so Get would return null for it; root() is the only way to
        // reach that node here.
        const RedDotNode* node = parent == "Main" ? &RedDotManager::root() : RedDotManager::Get(parent);
        ASSERT_NE(node, nullptr) << parent;
        std::vector<std::string> got;
        for (const RedDotNode* child : node->children()) got.push_back(KeyOf(child));
        EXPECT_EQ(got, children) << parent;
        for (const std::string& child : children) parentOf[child] = parent;
    }
    for (const std::string& key : keys) {
        const RedDotNode* node = RedDotManager::Get(key);
        ASSERT_NE(node, nullptr) << key;
        EXPECT_EQ(node->Key(), key);
        // A key absent from the table gets an empty string from parentOf, while KeyOf gives
        // "(none)" for a null parent, so a forgotten node fails here instead of passing by
        // accident.
        EXPECT_EQ(KeyOf(node->parent()), parentOf[key]) << key;
        // Nodes without a row of their own have to be leaves, so an unexpected child is caught
        // too.
        if (!drawn.count(key)) {
            EXPECT_TRUE(node->children().empty()) << key;
        }
    }
    EXPECT_EQ(RedDotManager::root().parent(), nullptr);
}

TEST_F(RedDotTreeTest, CheckAllQueuesTheAskingNodesInRegistryOrder) {
    RedDotManager::Startup();
    RedDotManager::CheckAll();
    // Every function is open here; the parents, the set-only leaves, the
    // empty-deck and card-draw nodes (local rules) and Parlo (its badge is
    // off) ask nothing.
    const std::vector<std::string> asking{
        "DomainHook",  "DomainFreeHook", "Friend",   "MailBox",     "CardUpgradeNode", "PawnUpgradeNode",
        "CardBreakNode", "HandBook",     "MainCityScale", "MuseumRedNode", "BountyList", "DailyMission",
        "ExpeditionMercenaryCard", "HuangLing", "WorldBoss", "Expedition", "NanMan",   "Arena",
        "ArenaBattleRecord", "ArenaDailyAward", "PlayerHead"};
    EXPECT_EQ(RedDotManager::keys(), asking);
    // This covers the other 18 nodes as well: they must stay clean. Arena and PlayerHead have
    // children and still ask.
    for (const std::string& key : TreeOrder()) {
        const bool queued = std::find(asking.begin(), asking.end(), key) != asking.end();
        EXPECT_EQ(RedDotManager::Get(key)->dirty(), queued) << key;
    }
    // Parlo asks while its own badge shows.
    RedDotManager::domainParlo().flag(true);
    RedDotManager::domainParlo().Check();
    // The queue keeps the order of the checks, not the tree's: Parlo comes fifth in the registry
    // but is appended last here.
    EXPECT_EQ(RedDotManager::keys().back(), "Parlo");
}

// Counts its own test; always wants the server.
class CountingNode final : public QuietRedDotNode {
    // This key is not in TreeOrder, so the node shows that Check queues a node that Startup never
    // registered.
    ZR_RED_DOT_KEY("Counting")
public:
    int checks = 0;

protected:
    bool OnCheck() override {
        ++checks;
        return true;
    }
};

TEST_F(RedDotTreeTest, ChecksOfOneFrameLeaveAsOneBatchOnceTheFirstSecondOfFramesHasPassed) {
    RedDotManager::Startup();
    // The answer is held until release_later, which gives the test time to look at the state while
    // the batch is out.
    peer.reply_once(RedDotManager::kInfoCmd, Rule(Rule::Kind::Later));
    // Process-lifetime like the tree's nodes: the manager remembers the nodes it queued.
    CountingNode& counting = eng::reset_static<CountingNode>();
    for (int i = 0; i < 3; ++i) RedDotManager::mailBox().Check();
    RedDotManager::friend_().Check();
    counting.Check();
    counting.Check();
    EXPECT_EQ(counting.checks, 1) << "a queued node does not test itself again";
    // Three mailBox checks leave one entry, at the place of the first. Order is checked here
    // because Batches() returns sets, which lose it.
    EXPECT_EQ(RedDotManager::keys(), (std::vector<std::string>{"MailBox", "Friend", "Counting"}));
    // The manager's first frame only enrols it; 44 updates sum to 0.978 s,
    // with the tolerance still short of a second.
    Frames(45);
    EXPECT_TRUE(Batches().empty());
    Frames(1);
    EXPECT_EQ(Batches(), (std::vector<Keys>{{"MailBox", "Friend", "Counting"}}));
    // The queue empties when the batch leaves, not when its answer comes; the nodes themselves
    // stay dirty until then.
    EXPECT_TRUE(RedDotManager::keys().empty());
    counting.Check();
    EXPECT_EQ(counting.checks, 1) << "in the batch out it is still queued";
    peer.release_later(1);
    ASSERT_TRUE(Answered());
    EXPECT_FALSE(counting.dirty()) << "the answer did not name it, and the batch is over";
    counting.Check();
    EXPECT_EQ(counting.checks, 2);
}

TEST_F(RedDotTreeTest, AKeyQueuedWhileABatchIsOutLeavesOnTheFirstFrameAfterTheAnswer) {
    // The 45 warm-up frames leave the throttle one frame short of its second, so the single frame
    // after the check sends the batch.
    StartWarm();
    peer.reply_once(RedDotManager::kInfoCmd, Rule(Rule::Kind::Later));
    RedDotManager::mailBox().Check();
    Frames(1);
    EXPECT_EQ(Batches().size(), 1u);
    RedDotManager::dailyMissionNode().Check();
    // The answer is held ten frames: the second key waits.
    Frames(10);
    EXPECT_EQ(Batches().size(), 1u);
    EXPECT_TRUE(RedDotManager::running());
    EXPECT_EQ(RedDotManager::keys(), std::vector<std::string>{"DailyMission"});
    peer.release_later(1);
    ASSERT_TRUE(Answered());
    Frames(1);
    // DailyMission went out in a batch of its own and needed no further second of frames after the
    // answer.
    EXPECT_EQ(Batches(), (std::vector<Keys>{{"MailBox"}, {"DailyMission"}}));
}

TEST_F(RedDotTreeTest, AtTimeScaleZeroNoBatchLeavesBeforeASecondOfScaledTime) {
    RedDotManager::Startup();
    RedDotManager::mailBox().Check();
    eng::Time::set_time_scale(0);
    Frames(90);
    EXPECT_TRUE(Batches().empty());
    eng::Time::set_time_scale(1);
    // The manager was enrolled during the 90 frames at scale zero, so all 44 frames count here:
    // 44/45 is 0.978 s, and the next frame completes the second.
    Frames(44);
    EXPECT_TRUE(Batches().empty());
    Frames(1);
    EXPECT_EQ(Batches().size(), 1u);
}

}  // namespace
}  // namespace reddot_testing

// What the batched answer does to the tree: leaves take their flags, parents
// the OR of their children, unknown and malformed items are skipped; and what
// a failed batch and a logout leave behind.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/services/reddot/reddot_fixture.h"

namespace reddot_testing {
namespace {

using RedDotAnswerTest = RedDotTest;

// The plain oracle: a leaf is its flag, a parent the OR over its subtree.
bool SubtreeOr(const RedDotNode& node) {
    // A node without children ends the recursion, so a parent's own stored flag is never read.
    // That keeps the oracle independent: a parent whose flag drifted from its leaves shows up as a
    // mismatch instead of confirming itself.
    if (node.children().empty()) return node.flag();
    for (const RedDotNode* child : node.children())
        if (SubtreeOr(*child)) return true;
    return false;
}

TEST_F(RedDotAnswerTest, AnswersSetLeavesAndEveryParentShowsTheOrOfItsChildren) {
    RedDotNode& mail = RedDotManager::mailBox();
    RedDotNode& friends = RedDotManager::friend_();
    RedDotNode& expand = RedDotManager::expandFunction();
    RedDotNode& fold = RedDotManager::fold();
    int mailChanges = 0, expandChanges = 0;
    StartWarm();
    // Subscribed after StartWarm, so the counters hold only the changes raised by the answers
    // below.
    mail.onChanged += [&](bool) { ++mailChanges; };
    expand.onChanged += [&](bool) { ++expandChanges; };

    // MailBox sits under ExpandFunction, which sits under Fold, so this one answered leaf has to
    // light three levels.
    Answer(mail, eng::Json::array({Item("MailBox", true, 2)}));
    EXPECT_TRUE(mail.flag());
    EXPECT_TRUE(expand.flag());
    EXPECT_TRUE(fold.flag());
    EXPECT_FALSE(mail.dirty());
    EXPECT_EQ(mail.count(), 2) << "a leaf keeps its own count";
    EXPECT_EQ(expand.count(), 2);

    // The same value again raises nothing.
    Answer(mail, eng::Json::array({Item("MailBox", true, 2)}));
    EXPECT_EQ(mailChanges, 1);
    EXPECT_EQ(expandChanges, 1);

    // A sibling off keeps the parent lit; the last lit child off clears it.
    Answer(friends, eng::Json::array({Item("Friend", true), Item("MailBox", false)}));
    // Friend goes on and MailBox off in the same answer, so the OR stays true although the lit
    // child is a different one.
    EXPECT_TRUE(expand.flag());
    Answer(friends, eng::Json::array({Item("Friend", false)}));
    EXPECT_FALSE(expand.flag());
    EXPECT_FALSE(fold.flag());
    // One change when MailBox lit it and one when Friend, the last lit child, went off. A count of
    // 4 would mean the parent flickered while the light passed from one sibling to the other.
    EXPECT_EQ(expandChanges, 2);

    // An item naming a parent only re-aggregates it; its count adds up.
    Answer(mail, eng::Json::array({Item("ExpandFunction", true, 5)}));
    // Both answered children are off by now, so the OR is false although the item says true.
    EXPECT_FALSE(expand.flag()) << "the given flag of a parent is ignored";
    // The children's counts add up to 0 here, so the whole 5 is the parent's own answered count.
    EXPECT_EQ(expand.count(), 5);
    EXPECT_EQ(fold.count(), 5) << "Fold: its own 0 plus its children's 0 + 5 + 0";
    // The reverse of the case above: the parent's item says false while a child is lit in the same
    // answer, and the child wins.
    Answer(mail, eng::Json::array({Item("MailBox", true), Item("ExpandFunction", false, 1)}));
    EXPECT_TRUE(expand.flag()) << "MailBox is lit";
}

// Three levels: PlayerHead over ChangeModel over the role, pet and frame
// leaves. A node's count is its own answered count plus its children's,
// whatever the depth and however often the same answer comes.
TEST_F(RedDotAnswerTest, EachLevelCountsItsOwnAnswerOnceAboveItsChildren) {
    StartWarm();
    // The rows build on each other, so their order matters: each expected number includes what
    // earlier rows left on the nodes.
    const struct {
        const char* name;
        eng::Json items;
        int changeModel, playerHead;
    } answers[] = {
        {"two leaves", eng::Json::array({Item("PlayerRole", true, 3), Item("PlayerPetNode", true, 2)}), 5, 5},
        {"the same again", eng::Json::array({Item("PlayerRole", true, 3), Item("PlayerPetNode", true, 2)}), 5, 5},
        {"the middle's own", eng::Json::array({Item("ChangeModel", false, 4)}), 9, 9},
        {"the top's own", eng::Json::array({Item("PlayerHead", false, 1)}), 9, 10},
        {"a leaf again", eng::Json::array({Item("PlayerRole", true, 3)}), 9, 10},
        {"a leaf lower", eng::Json::array({Item("PlayerRole", false, 0)}), 6, 7},
    };
    // Traced: the leaves give 3 + 2 = 5 at ChangeModel; its own 4 makes 9; PlayerHead's own 1
    // makes 10 on top. Repeating the role's 3 changes nothing, and lowering it to 0 leaves 0 + 2 +
    // 4 = 6 below and 7 above.
    for (const auto& a : answers) {
        SCOPED_TRACE(a.name);
        // The node passed first does not limit the answer: the items here address nodes at other
        // levels as well.
        Answer(RedDotManager::playerRole(), a.items);
        // Both levels are compared after each row, because a count added to the old total instead
        // of recomputed would show at once: "the same again" would give 10 instead of 5.
        EXPECT_EQ(RedDotManager::changeModel().count(), a.changeModel);
        EXPECT_EQ(RedDotManager::playerHead().count(), a.playerHead);
    }
    // The items for ChangeModel and PlayerHead carried false, so this light can only come from
    // PlayerPetNode, which no later row answers.
    EXPECT_TRUE(RedDotManager::playerHead().flag()) << "the pet is still lit";
}

TEST_F(RedDotAnswerTest, UnknownKeysAndMalformedItemsAreSkippedOrReadAsDefaults) {
    StartWarm();
    RedDotNode& mail = RedDotManager::mailBox();
    const struct {
        const char* name;
        eng::Json items;
        bool mail;
        bool activity;
    } cases[] = {
        {"unregistered keys", eng::Json::array({Item("Activity", true), Item("Nope", true), Item("MailBox", true)}),
         true, false},
        {"no key", eng::Json::array({eng::Json{{"flag", true}}}), true, false},
        {"flag of another form", eng::Json::array({eng::Json{{"key", "MailBox"}, {"flag", "yes"}}}), false, false},
        {"count of another form",
         eng::Json::array({eng::Json{{"key", "MailBox"}, {"flag", true}, {"count", "many"}}}), true, false},
        {"items that are no maps", eng::Json::array({1, "MailBox", nullptr}), true, false},
    };
    // The badge carries over between rows. The first row lights MailBox and the keyless item
    // leaves it lit; "yes" is no boolean and reads as false, which turns it off; the fourth row
    // lights it again, and the last one touches nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(mail, c.items);
        EXPECT_EQ(mail.flag(), c.mail);
        // The first row answers "Activity" with true, yet the node stays dark: the object exists
        // and can be reached through its accessor, but its key is not registered.
        EXPECT_EQ(RedDotManager::activity().flag(), c.activity);
        // The fourth row's count "many" must read as 0, or it would show up in the parent's sum.
        EXPECT_EQ(RedDotManager::expandFunction().count(), 0);
        // Even an answer full of unusable items has to end the batch.
        EXPECT_FALSE(RedDotManager::running());
    }
    // Skipping is silent: neither an error nor a warning tagged RedDot is written for any row.
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0);
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "RedDot"), 0);
}

TEST_F(RedDotAnswerTest, SeededAnswersKeepEveryParentEqualToTheOrOverItsSubtree) {
    StartWarm();
    // The miracle building asks on its own when answered; its flag is set
    // by that answer, outside this rule.
    std::vector<std::string> keys;
    // The key is left out of the random items only. The check below still walks the full
    // TreeOrder, so parents are compared with this node in whatever state it is.
    for (const std::string& k : TreeOrder())
        if (k != "HuangLing") keys.push_back(k);
    // A fixed seed, so the same build draws the same answers on each run and a failing round can
    // be repeated.
    std::mt19937 random(142);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        eng::Json items = eng::Json::array();
        // One to five items, with keys drawn independently: a key may come twice in one answer,
        // and parents are drawn too, with flags that must not count. Nothing is reset between
        // rounds, so each one starts from the state the last one left.
        const int n = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < n; ++i)
            items.push_back(Item(keys[random() % keys.size()], random() % 2 == 0, static_cast<int>(random() % 4)));
        Answer(RedDotManager::mailBox(), items);
        for (const std::string& key : TreeOrder()) {
            const RedDotNode* node = RedDotManager::Get(key);
            // Leaves are passed over, since the oracle would only compare their flag with itself.
            if (!node->children().empty()) {
                EXPECT_EQ(node->flag(), SubtreeOr(*node)) << key;
            }
        }
        EXPECT_EQ(RedDotManager::root().flag(), SubtreeOr(RedDotManager::root()));
    }
}

TEST_F(RedDotAnswerTest, AFailedBatchLeavesItsNodesIdleAndSendsNothingByItself) {
    StartWarm();
    RedDotNode& mail = RedDotManager::mailBox();
    RedDotNode& friends = RedDotManager::friend_();
    const struct {
        const char* name;
        Rule rule;
    } cases[] = {
        {"error", Rule(Rule::Kind::Now, "busy")},
        {"answer without nodes", Rule(Rule::Kind::Now, "", eng::Json::object())},
        {"answer naming other keys", Rule(Rule::Kind::Now, "", eng::Json{{"nodes", {Item("Arena", false)}}})},
    };
    // Runs on across the cases, each of which adds two batches: the failing one and the later
    // check's.
    size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be in place before the frame below, which is when the queued keys leave.
        peer.reply_once(RedDotManager::kInfoCmd, c.rule);
        mail.Check();
        friends.Check();
        Frames(1);
        ASSERT_TRUE(Answered());
        EXPECT_FALSE(mail.dirty());
        EXPECT_FALSE(friends.dirty());
        // Two checks before the same frame go out as one batch, so the number rises by one and not
        // by two.
        EXPECT_EQ(Batches().size(), ++sent);
        // Nothing again by itself.
        Frames(90);
        EXPECT_EQ(Batches().size(), sent);
        // A later check asks again.
        mail.Check();
        // Only the node checked just now is queued; Friend, whose batch failed as well, is not put
        // back.
        EXPECT_EQ(RedDotManager::keys(), std::vector<std::string>{"MailBox"});
        Frames(1);
        ASSERT_TRUE(Answered());
        EXPECT_EQ(Batches().size(), ++sent);
        EXPECT_EQ(Batches().back(), Keys{"MailBox"});
    }
    EXPECT_EQ(log->count(eng::LogLevel::Error), 0) << "a failed batch is not logged";
}

TEST_F(RedDotAnswerTest, ClearUnlinksTheTreeRemovesThePushListenersAndKeepsTheFlags) {
    StartWarm();
    // Gives the nodes a state worth keeping: three lit levels and a count of 3 for the checks
    // after Clear.
    Answer(RedDotManager::mailBox(), eng::Json::array({Item("MailBox", true, 3)}));
    RedDotManager::Clear();
    EXPECT_TRUE(RedDotManager::RegisteredKeys().empty());
    EXPECT_TRUE(RedDotManager::keys().empty());
    EXPECT_FALSE(RedDotManager::running());
    EXPECT_TRUE(RedDotManager::root().children().empty());
    // Lookup by key finds nothing, while the accessors used below still return the nodes: Clear
    // ends the registration, not the objects.
    for (const std::string& key : TreeOrder()) EXPECT_EQ(RedDotManager::Get(key), nullptr) << key;
    EXPECT_TRUE(RedDotManager::mailBox().flag());
    EXPECT_TRUE(RedDotManager::expandFunction().flag());
    EXPECT_TRUE(RedDotManager::fold().flag());
    // The parent keeps the sum it last worked out, although it has no children left to work it out
    // from.
    EXPECT_EQ(RedDotManager::expandFunction().count(), 3);
    EXPECT_EQ(RedDotManager::mailBox().parent(), nullptr);
    EXPECT_TRUE(RedDotManager::expandFunction().children().empty());

    // No listener is left for the five pushes.
    const char* pushes[] = {FriendNode::kPush, MailBoxNode::kPush, DailyMissionNode::kPush,
                            ArenaBattleRecordNode::kPush, ChoukaNode::kPush};
    for (const char* push : pushes) peer.send_push(push, eng::Json::object());
    // Waits for one warning per push. The loop after it then checks that each push is named, so
    // five warnings about the same command would not pass.
    ASSERT_TRUE(pump_until([&] { return log->count(eng::LogLevel::Warning, "收到未监听的命令") == 5; }));
    for (const char* push : pushes)
        EXPECT_TRUE(log->has(eng::LogLevel::Warning, std::string("收到未监听的命令：") + push)) << push;
    EXPECT_TRUE(RedDotManager::keys().empty());

    // The next login keeps the old flags until an answer changes them.
    RedDotManager::Startup();
    EXPECT_TRUE(RedDotManager::mailBox().flag());
    EXPECT_TRUE(RedDotManager::fold().flag());
    // Both parents going dark also shows that the second Startup linked the tree again, since only
    // MailBox is answered.
    Answer(RedDotManager::mailBox(), eng::Json::array({Item("MailBox", false)}));
    EXPECT_FALSE(RedDotManager::expandFunction().flag());
    EXPECT_FALSE(RedDotManager::fold().flag());
}

TEST_F(RedDotAnswerTest, KeysQueuedAtALogoutAreDroppedWithoutSilencingTheirNodes) {
    RedDotManager::Startup();
    RedDotManager::CheckAll();
    // No frame runs before the logout, so the key is still queued and its node still waiting.
    ASSERT_TRUE(RedDotManager::mailBox().dirty());
    RedDotManager::Clear();
    EXPECT_FALSE(RedDotManager::mailBox().dirty());
    RedDotManager::Startup();
    RedDotManager::CheckAll();
    // Fails if the first login's waiting mark survived Clear and kept the node from queueing
    // again.
    EXPECT_NE(std::find(RedDotManager::keys().begin(), RedDotManager::keys().end(), "MailBox"),
              RedDotManager::keys().end());
}

TEST_F(RedDotAnswerTest, TheAnswerOfABatchALogoutDisownedReachesNoNodeOfTheNextLogin) {
    StartWarm();
    // This reply is held back until release_later, so that it can arrive after the logout.
    peer.reply_once(RedDotManager::kInfoCmd, Rule(Rule::Kind::Later, "", eng::Json{{"nodes", {Item("MailBox", true)}}}));
    RedDotManager::mailBox().Check();
    Frames(1);
    ASSERT_TRUE(RedDotManager::running());
    RedDotManager::Clear();
    RedDotManager::Startup();
    // The new batch is never answered, so if running() turns false below, the old answer must have
    // ended it.
    peer.reply_once(RedDotManager::kInfoCmd, Rule(Rule::Kind::Never));
    RedDotManager::friend_().Check();
    Frames(1);
    EXPECT_EQ(Batches().size(), 2u);
    // The old answer lands while the new batch is out.
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return !RedDotManager::mailBox().dirty(); }));
    // The late answer said true for MailBox, so a dark badge means it was dropped.
    EXPECT_FALSE(RedDotManager::mailBox().flag());
    EXPECT_TRUE(RedDotManager::running()) << "the new batch is still the one out";
    EXPECT_TRUE(RedDotManager::friend_().dirty());
}

TEST_F(RedDotAnswerTest, ASecondStartupWithoutClearLogsOnceAndKeepsTheFirstRegistration) {
    RedDotManager::Startup();
    RedDotManager::Startup();
    // One error for the whole second call, not one for each node.
    EXPECT_EQ(log->count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "linked already"));
    EXPECT_EQ(RedDotManager::RegisteredKeys(), TreeOrder());
    // Linking the children a second time would double these numbers.
    EXPECT_EQ(RedDotManager::root().children().size(), 7u);
    EXPECT_EQ(RedDotManager::expandFunction().children().size(), 3u);
    // Add on its own keeps the first node too.
    RedDotManager::Add(eng::reset_static<MailBoxNode, struct SecondMailBox>());
    // Both nodes carry the same key, so comparing addresses tells which one was kept.
    EXPECT_EQ(RedDotManager::Get("MailBox"), &RedDotManager::mailBox());
    EXPECT_EQ(log->count(eng::LogLevel::Error), 2);
}

// The messenger's badge asks the messenger itself, whatever it is told, and
// shows the reply's "resp".
TEST_F(RedDotAnswerTest, TheMessengerBadgeTakesTheMessengersOwnAnswerAndIgnoresWhatItIsTold) {
    DomainParloNode& parlo = RedDotManager::domainParlo();
    auto ask = [&](const Rule& rule, bool flag, int count) {
        peer.reply_once(DomainParloNode::kCmd, rule);
        // Taken before UpdateValue, which sends the request, so the wait below cannot be satisfied
        // by an earlier one.
        const size_t before = peer.requests_for(DomainParloNode::kCmd).size();
        parlo.UpdateValue(flag, count);
        // Waits for the request and for no call to be pending, since the flag is only settled once
        // the reply was handled. A timeout here leaves the lambda only; the test itself goes on.
        ASSERT_TRUE(pump_until_frozen([&] {
            return peer.requests_for(DomainParloNode::kCmd).size() > before && rpc->PendingCount() == 0;
        }));
    };
    // The told value and the reply disagree here and in the next call, in opposite directions, so
    // the flag shows which one was used.
    ask(Rule(Rule::Kind::Now, "", eng::Json{{"resp", true}}), false, 0);
    EXPECT_TRUE(parlo.flag());
    EXPECT_EQ(SentOf(DomainParloNode::kCmd).back()["data"], eng::Json::object());
    ask(Rule(Rule::Kind::Now, "", eng::Json{{"resp", false}}), true, 4);
    EXPECT_FALSE(parlo.flag());

    // An error or a reply without a boolean "resp": logged, the badge stays.
    log->clear();
    // Both calls tell the badge true while it is dark, so a fall back to the told value would
    // light it.
    ask(Rule(Rule::Kind::Now, "busy"), true, 1);
    ask(Rule(Rule::Kind::Now, "", eng::Json{{"resp", 1}}), true, 1);
    EXPECT_FALSE(parlo.flag());
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "busy"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "main.logic_parlo.on_parlo_red_bot: no boolean resp in the reply"));
}

}  // namespace
}  // namespace reddot_testing

// The domains' level-up badge against the real game server: which domain can
// level up (its level below the highest, its battle passed, its cost held),
// the domains read again at each change, the resources that make it check,
// and the subscriptions a logout ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "player/ResourceInfo.h"
#include "services/reddot/RedDotHooks.h"
#include "services/reddot/RedDotNodes.h"
#include "tests/services/reddot/reddot_fixture.h"

namespace reddot_testing {
namespace {

using Level = RedDotHooks::DomainLevel;
using Kind = ResourceKey;

// Domain levels, passed battles and held costs are plain members that the hooks read, and the two
// subscription lists let a test play the part of the game's change events.
class RedDotDomainTest : public RedDotTest {
protected:
    void SetUp() override {
        RedDotTest::SetUp();
        auto& hooks = RedDotHooks::inst();
        hooks.domainLevels.Set([this] {
            // Counts the reads, so a test can tell that start-up reads the levels once.
            ++reads;
            return levels;
        });
        hooks.listenDomainData.Set([this](eng::Delegate<void(int)> handler, bool listen) {
            if (listen) domainListeners.push_back(handler);
            else std::erase(domainListeners, handler);
        });
        hooks.listenResourceChanges.Set([this](eng::Delegate<void(const ResourceModel&)> handler, bool listen) {
            if (listen) resourceListeners.push_back(handler);
            else std::erase(resourceListeners, handler);
        });
        hooks.advBattlePassed.Set([this](const std::string& id) { return passed.count(id) > 0; });
        // Compares the whole cost string, amount included: "5,1,10" held says nothing about
        // "5,1,20".
        hooks.resourceEnough.Set([this](const std::string& res) { return held.count(res) > 0; });
        // "5,<id>,<n>" names (5, id).
        hooks.resourceKinds.Set([](const std::string& res) {
            // Takes the text between the first two commas: for "5,7,10" the second comma is at
            // index 3, so one character from index 2 gives id 7. The type is fixed at 5, so costs
            // in these tests must start with "5,".
            return std::vector<Kind>{{5, std::stoi(res.substr(2, res.find(',', 2) - 2))}};
        });
    }
    static Level Domain(int type, int level, const std::string& battle = "", const std::string& res = "",
                        bool maxLevel = false) {
        // The third field is true here and left at its default by Undefined(), which is how a
        // level with a definition differs from one without.
        return Level{type, level, true, maxLevel, battle, res};
    }
    static Level Undefined(int type, int level) {
        Level l;
        l.type = type;
        l.level = level;
        return l;
    }
    void ChangeDomains() {
        // Iterates over a copy, since a handler may change the subscription list while it is being
        // called.
        for (auto listener : std::vector<eng::Delegate<void(int)>>(domainListeners)) listener(1);
    }
    void ChangeResource(int type, int id) {
        ResourceModel row;
        // Type and id are set and the other fields keep their defaults; the tests match resources
        // on this pair.
        row.r_type = type;
        row.r_id = id;
        for (auto listener : std::vector<eng::Delegate<void(const ResourceModel&)>>(resourceListeners)) listener(row);
    }

    std::vector<Level> levels;
    std::set<std::string> passed, held;
    std::vector<eng::Delegate<void(int)>> domainListeners;
    std::vector<eng::Delegate<void(const ResourceModel&)>> resourceListeners;
    int reads = 0;
};

TEST_F(RedDotDomainTest, TheFirstDomainThatCanLevelUpLightsItElseTheServerDecides) {
    StartWarm();
    DomainHookNode& hook = RedDotManager::domainHook();
    // The badge is lit when at least one domain can level up, or else when the server says so. In
    // "a later domain can", domain 2 is stopped by the battle "b-2", but domain 4 holds its cost
    // "5,1,10", so the badge lights against a server flag of false.
    const struct {
        const char* what;
        std::vector<Level> levels;
        bool server, lit;
    } cases[] = {
        {"no condition", {Domain(1, 1)}, false, true},
        {"at the highest level, its conditions met", {Domain(1, 3, "", "", true)}, false, false},
        {"at the highest level, the server's flag", {Domain(1, 3, "", "", true)}, true, true},
        {"battle not passed", {Domain(2, 1, "b-2")}, false, false},
        {"battle passed", {Domain(2, 1, "b-1")}, false, true},
        {"cost not held", {Domain(3, 1, "", "5,2,100")}, false, false},
        {"cost held, battle passed", {Domain(3, 1, "b-1", "5,1,10")}, false, true},
        {"no definition", {Undefined(3, 5)}, false, false},
        {"a later domain can", {Domain(2, 1, "b-2"), Domain(4, 1, "", "5,1,10")}, false, true},
        {"none can, the server's flag", {Domain(2, 1, "b-2")}, true, true},
    };
    // Set after the start-up but before the first ChangeDomains(), so each row is judged with
    // "b-1" passed and "5,1,10" held.
    passed = {"b-1"};
    held = {"5,1,10"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        levels = c.levels;
        // The new levels reach the node through this event; assigning the member alone tells it
        // nothing.
        ChangeDomains();
        EXPECT_TRUE(hook.dirty()) << "a change of the domains asks again";
        // The answer is also what clears the dirty mark, so the next row can see it set afresh.
        Answer(hook, eng::Json::array({Item(DomainHookNode::KEY, c.server)}));
        EXPECT_EQ(hook.flag(), c.lit);
        EXPECT_EQ(RedDotManager::domain().flag(), c.lit) << "the domain badge hears it";
        EXPECT_FALSE(hook.dirty());
    }
}

TEST_F(RedDotDomainTest, OnlyAResourceALevelUpNamesMakesItCheckAndAnUndefinedLevelIsSkippedWithTheLog) {
    // Assigned before StartWarm(), because the start-up reads the levels. The undefined entry
    // stands in the middle to show that the read goes on past it.
    levels = {Domain(1, 1, "", "5,7,10"), Undefined(3, 5), Domain(2, 1, "", "5,8,1")};
    StartWarm();
    DomainHookNode& hook = RedDotManager::domainHook();
    EXPECT_EQ(reads, 1) << "read at start-up";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "domain error: 3, 5"));
    // Costs "5,7,10" and "5,8,1" leave the pairs (5, 7) and (5, 8) in domain order, without
    // amounts.
    EXPECT_EQ(hook.records, (std::vector<Kind>{{5, 7}, {5, 8}}));
    // The login's own batch must be over first, or its dirty mark could pass for one set by a
    // resource change.
    ASSERT_TRUE(Answered());
    Frames(2);
    ASSERT_FALSE(hook.dirty());

    struct Case {
        int type, id;
        bool checks;
    };
    // Type and id must both match: (5, 9) has a known type with an unnamed id, and (6, 7) a named
    // id under another type, so neither checks.
    for (const Case& c : {Case{5, 9, false}, Case{6, 7, false}, Case{5, 8, true}, Case{5, 7, true}}) {
        SCOPED_TRACE(testing::Message() << c.type << "," << c.id);
        ChangeResource(c.type, c.id);
        EXPECT_EQ(hook.dirty(), c.checks);
        const auto& queued = RedDotManager::keys();
        EXPECT_EQ(std::find(queued.begin(), queued.end(), DomainHookNode::KEY) != queued.end(), c.checks);
        // Clears the node before the next row; a mark left from (5, 8) would make (5, 7) pass
        // without its own change.
        if (c.checks) Answer(hook, eng::Json::array({Item(DomainHookNode::KEY, false)}));
    }

    // A change that drops the costs: the old resources no longer count.
    levels = {Domain(1, 2)};
    ChangeDomains();
    Answer(hook, eng::Json::array({Item(DomainHookNode::KEY, false)}));
    // The records are rebuilt rather than added to, so resource 7, which made the node check
    // above, no longer does.
    EXPECT_TRUE(hook.records.empty());
    ChangeResource(5, 7);
    EXPECT_FALSE(hook.dirty());
}

TEST_F(RedDotDomainTest, ALogoutEndsBothSubscriptions) {
    StartWarm();
    // The deck badges listen to resource changes too: count the domains' node.
    const void* node = RedDotManager::Find(DomainHookNode::KEY);
    ASSERT_NE(node, nullptr);
    auto itsOwn = [&] {
        // Compares each delegate's target object with the node, as handlers of other nodes share
        // the list.
        return std::count_if(resourceListeners.begin(), resourceListeners.end(),
                             [&](const auto& d) { return d.target() == node; });
    };
    EXPECT_EQ(domainListeners.size(), 1u);
    EXPECT_EQ(itsOwn(), 1);
    RedDotManager::Clear();
    EXPECT_TRUE(domainListeners.empty());
    // The whole list must be empty, so the other nodes' resource subscriptions have to end with
    // the logout too.
    EXPECT_TRUE(resourceListeners.empty());
}

}  // namespace
}  // namespace reddot_testing

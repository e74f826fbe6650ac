#pragma once
// The badge tree against the real game server, at the client's 45 frames a
// second: the manager's batches, the pushes and the seen reports go over the
// session connection.
#include <set>
#include <string>
#include <vector>

#include "services/reddot/RedDotHooks.h"
#include "services/reddot/RedDotManager.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/net/rpc_fixture.h"

namespace reddot_testing {

using Rule = testing_support::GameServerPeer::Rule;
using Keys = std::set<std::string>;

constexpr float kFrame = 1.0f / 45;

// The registry after Startup, in order.
inline const std::vector<std::string>& TreeOrder() {
    static const std::vector<std::string> order{
        "Fold",        "Domain",          "DomainHook",      "DomainFreeHook",    "Parlo",
        "ExpandFunction", "Friend",       "MailBox",         "TeamNotice",        "TeamEdit",
        "CardUpgradeNode", "PawnUpgradeNode", "CardEquipmentNode", "CardBreakNode", "CardGroupEmpty",
        "MainCity",    "Chouka",          "HandBook",        "MainCityScale",     "MuseumRedNode",
        "BountyList",  "Mission",         "DailyMission",    "ExpeditionMercenaryCard", "ChatNode",
        "ChatPrivateNode", "PostView",    "HuangLing",       "WorldBoss",         "Expedition",
        "NanMan",      "Arena",           "ArenaBattleRecord", "ArenaDailyAward", "PlayerHead",
        "ChangeModel", "PlayerRole",      "PlayerPetNode",   "PlayerFrame"};
    return order;
}

class RedDotTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        // Cases set the hooks they need; the next case finds them as they were.
        savedHooks = RedDotHooks::inst();
        RpcTest::SetUp();
        testing_support::StartScriptDomain();
        // No deck-slot table here: the empty-deck badge starts with none.
        RedDotHooks::inst().teamEditGridUnlockNum.Set([] { return 0; });
        // No domains unless a case gives some.
        RedDotHooks::inst().domainLevels.Set([] { return std::vector<RedDotHooks::DomainLevel>(); });
        RedDotHooks::inst().listenDomainData.Set([](eng::Delegate<void(int)>, bool) {});
        if (connectAtStart) Connect();
    }
    void TearDown() override {
        RedDotManager::Clear();
        RpcTest::TearDown();
        RedDotHooks::inst() = savedHooks;
    }

    bool connectAtStart = true;
    RedDotHooks savedHooks;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) frame(kFrame);
    }
    // The batches that reached the peer, as key sets.
    std::vector<Keys> Batches() {
        std::vector<Keys> out;
        for (const eng::Json& r : SentOf(RedDotManager::kInfoCmd)) out.push_back(Split(r["data"].value("keys", "")));
        return out;
    }
    static Keys Split(const std::string& joined) {
        Keys out;
        size_t at = 0;
        while (at <= joined.size()) {
            const size_t end = std::min(joined.find(';', at), joined.size());
            out.insert(joined.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }
    // The batch now out is answered and handled.
    bool Answered() {
        return pump_until_frozen([] { return !RedDotManager::running(); });
    }
    // Queues `queue`, sends it as a batch answered with `items` and waits for
    // the answer to be handled.
    void Answer(RedDotNode& queue, const eng::Json& items) {
        peer.reply_once(RedDotManager::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json{{"nodes", items}}));
        const size_t before = peer.requests_for(RedDotManager::kInfoCmd).size();
        queue.SetDirty();
        Frames(1);
        // The local peer may answer within that frame already.
        ASSERT_TRUE(pump_until_frozen([&] {
            return peer.requests_for(RedDotManager::kInfoCmd).size() > before && !RedDotManager::running();
        })) << "the batch did not leave or was not answered";
    }
    static eng::Json Item(const std::string& key, bool flag, int count = 0) {
        return eng::Json{{"key", key}, {"flag", flag}, {"count", count}};
    }
    // Startup and the first second of frames, after which batches leave on
    // the frame they are queued in.
    void StartWarm() {
        RedDotManager::Startup();
        Frames(45);
        ASSERT_TRUE(RedDotManager::keys().empty());
    }
};

}  // namespace reddot_testing

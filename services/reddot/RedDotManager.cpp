/*
 * Owns the badge registry and the queue between the nodes and the server. Startup links the tree,
 * UpdateRedDotInfo collects keys, and Update sends them as one batch whose answer is handed to the
 * registered nodes by key. The state lives in one static RedDotState shared by the static methods
 * and the RPC callbacks. Clear ends a login by raising the generation, which makes late answers
 * harmless to the next one. A separate delayed request serves the happy-days badge.
 */
#include "services/reddot/RedDotManager.h"

#include <algorithm>
#include <exception>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "services/reddot/RedDotHooks.h"

namespace {

// The node pointers here are borrowed. keys and queued are not parallel lists: a key may be queued
// without a node, so an index in one says nothing about the other.
struct RedDotState {
    // The registry, in insertion order.
    std::vector<std::pair<std::string, RedDotNode*>> nodes;
    // Queued keys, each once, and the nodes that wait for them.
    std::vector<std::string> keys;
    std::vector<RedDotNode*> queued;
    // True from the sending of a batch until its answer, its error or a Clear; Update sends
    // nothing meanwhile.
    bool running = false;
    // Covers both the delay and the request after it, so the two never overlap with a second
    // round. Clear leaves it alone, since the delay may still be pending.
    bool activityRunning = false;
    // Counts the batches a Clear disowned: an answer of one of them reaches
    // no node of the next login and does not end that login's batch.
    int generation = 0;
};

RedDotState& RedDotStatic() { return eng::reset_static<RedDotState>(); }

bool RedDotQueued(const std::string& key) {
    const auto& keys = RedDotStatic().keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Lenient reads of one answer item: a value of the wrong form is the default.
template <class T, class Read>
T RedDotRead(Read read, T fallback) {
    // Each field is read on its own, so a bad count still leaves the item's key and flag usable.
    try {
        return read();
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

void RedDotManager::Idle(const std::vector<RedDotNode*>& carried) {
    // A node queued again while its batch was out must stay dirty, as it waits for the next one.
    // If A and B were carried and A's key is back in the queue, only B is released.
    for (RedDotNode* node : carried)
        if (!RedDotQueued(node->Key())) node->_dirty = false;
}

// ---- the nodes

MainNode& RedDotManager::root() { return eng::reset_static<MainNode>(); }
RedDotNode& RedDotManager::fold() { return eng::reset_static<FoldNode>(); }
RedDotNode& RedDotManager::domain() { return eng::reset_static<DomainNode>(); }
DomainHookNode& RedDotManager::domainHook() { return eng::reset_static<DomainHookNode>(); }
DomainFreeHookNode& RedDotManager::domainFreeHook() { return eng::reset_static<DomainFreeHookNode>(); }
DomainParloNode& RedDotManager::domainParlo() { return eng::reset_static<DomainParloNode>(); }
RedDotNode& RedDotManager::expandFunction() { return eng::reset_static<ExpandFunctionNode>(); }
RedDotNode& RedDotManager::friend_() { return eng::reset_static<FriendNode>(); }
RedDotNode& RedDotManager::mailBox() { return eng::reset_static<MailBoxNode>(); }
RedDotNode& RedDotManager::teamNotice() { return eng::reset_static<TeamNoticeNode>(); }
RedDotNode& RedDotManager::teamedit() { return eng::reset_static<TeamEditNode>(); }
CardUpgradeNode& RedDotManager::cardUpgrade() { return eng::reset_static<CardUpgradeNode>(); }
PawnUpgradeNode& RedDotManager::pawnUpgrade() { return eng::reset_static<PawnUpgradeNode>(); }
CardEquipmentNode& RedDotManager::cardEquipment() { return eng::reset_static<CardEquipmentNode>(); }
CardBreakNode& RedDotManager::cardBreak() { return eng::reset_static<CardBreakNode>(); }
CardGroupEmptyNode& RedDotManager::cardGroupEmpty() { return eng::reset_static<CardGroupEmptyNode>(); }
RedDotNode& RedDotManager::maincity() { return eng::reset_static<MainCityNode>(); }
ChoukaNode& RedDotManager::chouka() { return eng::reset_static<ChoukaNode>(); }
HandBookNode& RedDotManager::handbook() { return eng::reset_static<HandBookNode>(); }
MainCityScaleNode& RedDotManager::mainCityScale() { return eng::reset_static<MainCityScaleNode>(); }
MuseumRedNode& RedDotManager::museumUpgrade() { return eng::reset_static<MuseumRedNode>(); }
BountyListNode& RedDotManager::bountyList() { return eng::reset_static<BountyListNode>(); }
RedDotNode& RedDotManager::missionNode() { return eng::reset_static<MissionNode>(); }
DailyMissionNode& RedDotManager::dailyMissionNode() { return eng::reset_static<DailyMissionNode>(); }
ExpeditionMercenaryCardNode& RedDotManager::expeditionMercenaryCardNode() {
    return eng::reset_static<ExpeditionMercenaryCardNode>();
}
ChatNode& RedDotManager::chat() { return eng::reset_static<ChatNode>(); }
ChatPrivateNode& RedDotManager::privateChat() { return eng::reset_static<ChatPrivateNode>(); }
PostViewNode& RedDotManager::postView() { return eng::reset_static<PostViewNode>(); }
HuangLingNode& RedDotManager::huangLing() { return eng::reset_static<HuangLingNode>(); }
RedDotNode& RedDotManager::worldBoss() { return eng::reset_static<WorldBossNode>(); }
RedDotNode& RedDotManager::expedtion() { return eng::reset_static<ExpeditionNode>(); }
NanManNode& RedDotManager::nanman() { return eng::reset_static<NanManNode>(); }
RedDotNode& RedDotManager::arena() { return eng::reset_static<ArenaNode>(); }
ArenaBattleRecordNode& RedDotManager::arenaBattleRecord() { return eng::reset_static<ArenaBattleRecordNode>(); }
ArenaDailyMissionNode& RedDotManager::arenaDailyMission() { return eng::reset_static<ArenaDailyMissionNode>(); }
PlayerHeadNode& RedDotManager::playerHead() { return eng::reset_static<PlayerHeadNode>(); }
ChangeModelNode& RedDotManager::changeModel() { return eng::reset_static<ChangeModelNode>(); }
PlayerRoleNode& RedDotManager::playerRole() { return eng::reset_static<PlayerRoleNode>(); }
PlayerPetNode& RedDotManager::playerPet() { return eng::reset_static<PlayerPetNode>(); }
PlayerFrameNode& RedDotManager::playerFrame() { return eng::reset_static<PlayerFrameNode>(); }
ActivityNode& RedDotManager::activity() { return eng::reset_static<ActivityNode>(); }

// ---- the tree

void RedDotManager::Startup() {
    zr_calls::Note("RedDotManager.Startup");
    // A filled registry means that no Clear has run since the last Startup.
    if (!RedDotStatic().nodes.empty()) {
        eng::log::error("RedDotManager.Startup: the badge tree is linked already");
        return;
    }
    Instance();
    RedDotNode& main = root();
    // Each parent is linked before its own children, down every branch.
    main.AddNode(fold());
    fold().AddNode(domain());
    domain().AddNode(domainHook());
    domain().AddNode(domainFreeHook());
    domain().AddNode(domainParlo());
    fold().AddNode(expandFunction());
    expandFunction().AddNode(friend_());
    expandFunction().AddNode(mailBox());
    expandFunction().AddNode(teamNotice());
    fold().AddNode(teamedit());
    teamedit().AddNode(cardUpgrade());
    teamedit().AddNode(pawnUpgrade());
    teamedit().AddNode(cardEquipment());
    teamedit().AddNode(cardBreak());
    teamedit().AddNode(cardGroupEmpty());
    main.AddNode(maincity());
    maincity().AddNode(chouka());
    maincity().AddNode(handbook());
    maincity().AddNode(mainCityScale());
    maincity().AddNode(museumUpgrade());
    maincity().AddNode(bountyList());
    main.AddNode(missionNode());
    missionNode().AddNode(dailyMissionNode());
    main.AddNode(expeditionMercenaryCardNode());
    main.AddNode(chat());
    chat().AddNode(privateChat());
    main.AddNode(postView());
    postView().AddNode(huangLing());
    postView().AddNode(worldBoss());
    postView().AddNode(expedtion());
    postView().AddNode(nanman());
    postView().AddNode(arena());
    arena().AddNode(arenaBattleRecord());
    arena().AddNode(arenaDailyMission());
    main.AddNode(playerHead());
    playerHead().AddNode(changeModel());
    changeModel().AddNode(playerRole());
    changeModel().AddNode(playerPet());
    changeModel().AddNode(playerFrame());
}

void RedDotManager::CheckAll() {
    zr_calls::Note("RedDotManager.CheckAll");
    // Copied: a check may reach code that links or unlinks nodes.
    const auto nodes = RedDotStatic().nodes;
    // Checks only queue keys here; the request goes out later from Update, so one pass over the
    // tree ends up in a single batch.
    for (const auto& [key, node] : nodes) node->Check();
}

void RedDotManager::Clear() {
    zr_calls::Note("RedDotManager.Clear");
    RedDotState& s = RedDotStatic();
    // A copy, so that the loop stays valid should a Dispose change the registry.
    const auto nodes = s.nodes;
    for (const auto& [key, node] : nodes) node->Dispose();
    // The root is never registered: its links go with its children's.
    root().Dispose();
    s.nodes.clear();
    // Taken out first because Idle needs the nodes after the queue is gone. A moved-from vector
    // has no guaranteed content, hence the clear that follows.
    const std::vector<RedDotNode*> dropped = std::move(s.queued);
    s.queued.clear();
    s.keys.clear();
    // Must come after the keys are cleared: Idle skips nodes whose key is still queued, and those
    // would stay dirty into the next login.
    Idle(dropped);
    // Lets the next login send at once instead of waiting for an answer to the old batch.
    s.running = false;
    // A batch sent in generation 4 finds 5 when its answer comes, and so leaves the new login's
    // nodes and running flag alone.
    ++s.generation;
}

RedDotNode* RedDotManager::Get(const std::string& key) {
    if (RedDotNode* node = Find(key)) return node;
    eng::log::warning("RedDotManager.Get: no badge node is registered under " + key);
    return nullptr;
}

RedDotNode* RedDotManager::Find(const std::string& key) {
    // A linear scan is enough, as Add keeps each key unique.
    for (const auto& [k, node] : RedDotStatic().nodes)
        if (k == key) return node;
    return nullptr;
}

void RedDotManager::Add(RedDotNode& node) {
    auto& nodes = RedDotStatic().nodes;
    // The key is copied at registration and is what lookups compare from then on. The node itself
    // is held by address, so it must outlive its entry.
    const std::string key = node.Key();
    for (const auto& [k, n] : nodes)
        if (k == key) {
            eng::log::error("RedDotManager.Add: a badge node is registered under " + key + " already");
            return;
        }
    nodes.emplace_back(key, &node);
}

void RedDotManager::UpdateRedDotInfo(const std::string& key, RedDotNode* node) {
    RedDotState& s = RedDotStatic();
    // Key and node are tested apart: a key first queued without a node can still gain one by a
    // later call, and several nodes may wait for the same key.
    if (!RedDotQueued(key)) s.keys.push_back(key);
    if (node && std::find(s.queued.begin(), s.queued.end(), node) == s.queued.end()) s.queued.push_back(node);
}

void RedDotManager::CheckPlayerHeadNode() {
    // Works from the flags the three leaves hold now and sends no request. With only the pet leaf
    // lit, both parents are lit.
    const bool lit = playerRole().flag() || playerPet().flag() || playerFrame().flag();
    playerHead().flag(lit);
    changeModel().flag(lit);
}

std::vector<std::string> RedDotManager::RegisteredKeys() {
    std::vector<std::string> out;
    // Returns a copy, unlike keys(), which refers to the live queue and empties when a batch is
    // sent.
    for (const auto& [key, node] : RedDotStatic().nodes) out.push_back(key);
    return out;
}

const std::vector<std::string>& RedDotManager::keys() { return RedDotStatic().keys; }
bool RedDotManager::running() { return RedDotStatic().running; }
bool RedDotManager::activityRunning() { return RedDotStatic().activityRunning; }

// ---- the batch

void RedDotManager::GetRedDotInfo() {
    RedDotState& s = RedDotStatic();
    // Set before the request goes out, so that it cannot overwrite the reset made by a callback.
    s.running = true;
    std::string joined;
    // The separator goes before every key but the first: "a" and "b" become "a;b".
    for (const std::string& key : s.keys) joined += (joined.empty() ? "" : ";") + key;
    // Emptied before sending: a key queued from now on belongs to the next batch, and Idle can
    // tell by it which nodes were queued again.
    s.keys.clear();
    // Shared because both the answer and the error callback need the list, and it must live until
    // one of them runs.
    auto carried = std::make_shared<std::vector<RedDotNode*>>(std::move(s.queued));
    s.queued.clear();
    const int generation = s.generation;
    auto* rpc = RpcClient::inst();
    // Without a client the queued keys are dropped, but their nodes are released so that a later
    // check can queue them again.
    if (!rpc) {
        s.running = false;
        Idle(*carried);
        return;
    }
    rpc->Rpc(
        kInfoCmd, eng::Json{{"keys", joined}},
        [carried, generation](const eng::Json& answer) {
            RedDotState& st = RedDotStatic();
            // Whatever an item does, the batch ends and its nodes are free.
            struct End {
                const std::vector<RedDotNode*>& carried;
                bool current;
                // As a destructor this runs on each early return below and when a node's
                // UpdateValue throws. The carried nodes are released even for a disowned batch;
                // running is reset only for the current one.
                ~End() {
                    if (current) RedDotStatic().running = false;
                    Idle(carried);
                }
            } end{*carried, generation == st.generation};
            // An answer from before a logout updates no node, though its carried nodes are still
            // released on the way out.
            if (!end.current) return;
            // An answer without a list names nothing.
            if (!answer.is_object() || !answer.contains("nodes") || !answer["nodes"].is_array()) return;
            for (const eng::Json& item : answer["nodes"]) {
                if (!item.is_object() || !item.contains("key")) continue;
                const std::string key = RedDotRead<std::string>([&] { return LogicUtils::TryGetString(item, "key"); }, "");
                const bool flag = RedDotRead<bool>([&] { return LogicUtils::TryGetBool(item, "flag"); }, false);
                const int count = RedDotRead<int>([&] { return LogicUtils::TryGetInt(item, "count"); }, 0);
                // The registry is searched rather than the carried list, so the answer may set any
                // registered node, and a key without one is passed over.
                for (const auto& [k, node] : st.nodes)
                    if (k == key) {
                        node->UpdateValue(flag, count);
                        // Leaves the loop right after the update, so nothing is iterated further
                        // if UpdateValue changed the registry.
                        break;
                    }
            }
        },
        [carried, generation](const std::string&) {
            // The same generation rule as for an answer: an error of an old batch must not end the
            // new login's batch.
            if (generation == RedDotStatic().generation) RedDotStatic().running = false;
            Idle(*carried);
        });
}

// ---- happy days

void RedDotManager::GetActivityReddotInfo() {
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    // In the background: a wait box every 30 s would take whatever tap falls
    // while it is open.
    rpc->Rpc(
        kHappyCmd, eng::Json{{"index", 0}},
        [](const eng::Json& answer) {
            std::string text = answer.is_object() ? RedDotRead<std::string>(
                                                        [&] { return LogicUtils::TryGetString(answer, "flag"); }, "")
                                                  : "";
            // Lower-cased so that "True" and "true" both count. The unsigned char parameter
            // matters, as tolower is undefined for negative values.
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            // Reset before the hook is called, so an exception from the refresh cannot stop the
            // later rounds. The next 30 s start from this answer.
            RedDotStatic().activityRunning = false;
            if (text == "true") RedDotHooks::inst().refreshActivityBadge();
        },
        [](const std::string& error) { eng::log::error(error); });
}

void RedDotManager::Update() {
    RedDotState& s = RedDotStatic();
    auto* rpc = RpcClient::inst();
    if (!s.activityRunning && !RedDotHooks::inst().happyDaysEnded() && rpc && rpc->IsInitSuccuss()) {
        // Set before the delay starts; otherwise the next frame would schedule another one.
        s.activityRunning = true;
        // The delay has no owner: fired after a logout it sends nothing and
        // lets the next login schedule the check again.
        ZRTimer::Delay(kHappyInterval, [] {
            // An empty registry stands for being logged out, as Clear empties it and Startup fills
            // it.
            if (RedDotStatic().nodes.empty()) {
                RedDotStatic().activityRunning = false;
                return;
            }
            Instance()->GetActivityReddotInfo();
        });
    }
    // Keys queued while a batch is out gather over the frames and leave together once it ends. The
    // tick is not advanced during that time.
    if (s.running) return;
    if (!tick.Tick()) return;
    // With an empty queue no request is sent and running stays false.
    if (!s.keys.empty()) GetRedDotInfo();
}

#pragma once
// The badge tree. Startup links the process-lifetime nodes under the root and
// registers them; a node's Check queues its key, and the per-frame update
// sends every queued key in one request ("main.logic_reddot.on_getRedDotInfo"),
// with at most one out. The answer sets the named leaves and re-aggregates
// their parents. The manager also runs the happy-days badge check every 30 s
// of game time. Clear (logout) unlinks the nodes and keeps their flags.
//
// A batch remembers the nodes it carried: after its answer or its error each
// of them that was not queued again is idle, so a lost batch (a time-out, a
// dropped connection, a key the answer left out) never silences a badge.
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/HotMonoSingleton.h"
#include "framework/ZRTick.h"
#include "services/reddot/RedDotNode.h"
#include "services/reddot/RedDotNodes.h"

class RedDotManager : public HotMonoSingleton<RedDotManager> {
    ZR_CLASS_NO_MEMBERS(RedDotManager, HotBehaviour, "RedDotManager")

public:
    static constexpr const char* kInfoCmd = "main.logic_reddot.on_getRedDotInfo";
    static constexpr const char* kHappyCmd = "main.logic_happy.on_checkHappyRedPoint";
    // Game seconds between a happy-days answer and the next check.
    static constexpr float kHappyInterval = 30;

    // ---- the nodes, one object per class for the life of the process
    static MainNode& root();
    static RedDotNode& fold();
    static RedDotNode& domain();
    static DomainHookNode& domainHook();
    static DomainFreeHookNode& domainFreeHook();
    static DomainParloNode& domainParlo();
    static RedDotNode& expandFunction();
    static RedDotNode& friend_();
    static RedDotNode& mailBox();
    static RedDotNode& teamNotice();
    static RedDotNode& teamedit();
    static CardUpgradeNode& cardUpgrade();
    static PawnUpgradeNode& pawnUpgrade();
    static CardEquipmentNode& cardEquipment();
    static CardBreakNode& cardBreak();
    static CardGroupEmptyNode& cardGroupEmpty();
    static RedDotNode& maincity();
    static ChoukaNode& chouka();
    static HandBookNode& handbook();
    static MainCityScaleNode& mainCityScale();
    static MuseumRedNode& museumUpgrade();
    static BountyListNode& bountyList();
    static RedDotNode& missionNode();
    static DailyMissionNode& dailyMissionNode();
    static ExpeditionMercenaryCardNode& expeditionMercenaryCardNode();
    static ChatNode& chat();
    static ChatPrivateNode& privateChat();
    static PostViewNode& postView();
    static HuangLingNode& huangLing();
    static RedDotNode& worldBoss();
    static RedDotNode& expedtion();
    static NanManNode& nanman();
    static RedDotNode& arena();
    static ArenaBattleRecordNode& arenaBattleRecord();
    static ArenaDailyMissionNode& arenaDailyMission();
    static PlayerHeadNode& playerHead();
    static ChangeModelNode& changeModel();
    static PlayerRoleNode& playerRole();
    static PlayerPetNode& playerPet();
    static PlayerFrameNode& playerFrame();
    static ActivityNode& activity();

    // ---- the tree
    // Links and registers the tree (each node's OnInit in registry order) and
    // makes sure the manager runs. Once between two Clear calls: again it logs
    // an error and changes nothing.
    static void Startup();
    // Check on every registered node, in registry order.
    static void CheckAll();
    // Logout: every registered node is disposed, the registry and the queue
    // are emptied and no batch counts as out. Flags and counts stay; nodes
    // whose queued keys are dropped are idle again.
    static void Clear();
    // The registered node of that key; none, logged, for another key.
    static RedDotNode* Get(const std::string& key);
    // The registered node of that key; none, without a log, for another key
    // (a timer that outlived a logout asks this).
    static RedDotNode* Find(const std::string& key);
    // Registers the node under its key. A key already present is logged and
    // keeps its first node.
    static void Add(RedDotNode& node);
    // Queues the key for the next batch (once however often); `node`, when
    // given, is the node that waits for it.
    static void UpdateRedDotInfo(const std::string& key, RedDotNode* node = nullptr);
    // playerHead, then changeModel, become the OR of the role, pet and frame leaves.
    static void CheckPlayerHeadNode();

    // Sends the queued keys in one batch.
    void GetRedDotInfo();
    // The happy-days badge check: on a "True" answer the top bar refreshes
    // the carnival button's badge.
    void GetActivityReddotInfo();

    // ---- state, for the screens and tests that read it
    // The registered keys, in registry order.
    static std::vector<std::string> RegisteredKeys();
    // The keys waiting for the next batch, in queueing order.
    static const std::vector<std::string>& keys();
    static bool running();
    static bool activityRunning();

    void Update() override;

private:
    // The nodes a batch carried (or a Clear dropped) are idle, unless queued again.
    static void Idle(const std::vector<RedDotNode*>& carried);

    // Rate 1, never popped: holds batches back for the first second of frame
    // time only.
    ZRTick tick{1, 0.001f};
};

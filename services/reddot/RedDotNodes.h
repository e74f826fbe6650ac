#pragma once
// The badge node classes, one per node of the tree, grouped by branch. Each
// says when it wants the server's opinion (OnCheck) and what makes it check
// itself; the deck, timed and domain nodes get their local rules on top.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UnlockEnums.h"
#include "engine/json.h"
#include "services/reddot/RedDotHooks.h"
#include "services/reddot/RedDotNode.h"

class CardGroupModel;
class CardHeroModel;
class DivinationCardPackData;
class ResourceModel;
class ZRTimer;

// Never asked about: lit only through its children (or an answer naming it).
#define ZR_RED_DOT_NEVER \
protected:               \
    bool OnCheck() override { return false; }

// Always asks the server.
#define ZR_RED_DOT_ALWAYS \
protected:                \
    bool OnCheck() override { return true; }

// ---- the root and the folded footer branch

class MainNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("Main")
    ZR_RED_DOT_NEVER
};
class FoldNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("Fold")
    ZR_RED_DOT_NEVER
};
class DomainNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("Domain")
    ZR_RED_DOT_NEVER
};
// Some domain can be levelled up now (services/reddot/DomainHookNode.cpp):
// checks at each change of the domains and of a resource their level-ups
// name; lit by the first domain that can, else by the server.
class DomainHookNode final : public RedDotNode {
    ZR_RED_DOT_KEY("DomainHook")
public:
    // Every domain the player has, as read at the last change.
    std::vector<RedDotHooks::DomainLevel> domains;
    // The resources the level-ups of those domains name.
    std::vector<ResourceKey> records;

    void UpdateValue(bool flag, int count) override;
    void OnDomainDataChanged(int type);
    void OnResourceChanged(const ResourceModel& changed);

protected:
    // Reads the domains; the hand-out's CheckAll right after asks for it.
    void OnInit() override;
    bool OnCheck() override { return true; }
    void OnDispose() override;

private:
    void ReadDomains();
};
// The free forced collection of the domains' idle reward: asks while it is
// open (function 45), again after each unlock and each change of the reward
// record; lit by the server, or while a free collection is left and idle
// production runs.
class DomainFreeHookNode final : public RedDotNode {
    ZR_RED_DOT_KEY("DomainFreeHook")
public:
    void UpdateValue(bool flag, int count) override;
    // The free forced collections a day: "value" of the fifth row of
    // t_hangUp_config; 0 (logged) without one.
    static int FreeCount();

protected:
    void OnInit() override;
    bool OnCheck() override;
    void OnDispose() override;
};
// Asks only while its own badge shows (read through the registry).
class DomainParloNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("Parlo")
public:
    static constexpr const char* kCmd = "main.logic_parlo.on_parlo_red_bot";
    // Ignores both arguments: asks the messenger (in the background) and passes the
    // reply's "resp" to the base rule; an error or a reply without a boolean
    // is logged and keeps the badge. While a request is out, another call
    // sends nothing (the 5 s messenger loop must not pile them up).
    void UpdateValue(bool flag, int count) override;

protected:
    bool OnCheck() override;
};
class ExpandFunctionNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("ExpandFunction")
    ZR_RED_DOT_NEVER
};
class FriendNode final : public PushRedDotNode {
    ZR_RED_DOT_KEY("Friend")
    ZR_RED_DOT_ALWAYS
public:
    static constexpr const char* kPush = "BROADCAST_MAKE_FRIEND";
    FriendNode() : PushRedDotNode(kPush) {}
};
class MailBoxNode final : public PushRedDotNode {
    ZR_RED_DOT_KEY("MailBox")
    ZR_RED_DOT_ALWAYS
public:
    static constexpr const char* kPush = "BROADCAST_MAILBOX";
    MailBoxNode() : PushRedDotNode(kPush) {}
};
class TeamNoticeNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("TeamNotice")
    ZR_RED_DOT_NEVER
};

// ---- deck edit

class TeamEditNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("TeamEdit")
    ZR_RED_DOT_NEVER
};
// The kind of hero step a deck badge watches.
enum class DeckBadgeKind { CardUpgrade, PawnUpgrade, CardBreak };
// A badge over the heroes of the current deck: it keeps the deck (`model`)
// and the resources its heroes need for their next step (`records`), checks
// itself when one of those resources changes, and lights when the server says
// so or some hero of the deck can take the step now. A card change re-reads
// the current deck; `records` follow only a change of one of its cards, so a
// deck switch reaches them at the next change of one of its cards.
class DeckHeroRedDotNode : public RedDotNode {
public:
    void UpdateValue(bool flag, int count) override;
    const std::shared_ptr<CardGroupModel>& Model() const { return model; }
    const std::vector<ResourceKey>& Records() const { return records; }

protected:
    // `gate`: the unlock the node asks under, and re-tests after each unlock.
    DeckHeroRedDotNode(DeckBadgeKind kind, std::optional<UnlockContentType> gate);
    void OnInit() override;
    bool OnCheck() override;
    void OnDispose() override;
    // A change of a resource of this type always re-tests.
    virtual bool WantsEveryChangeOf(int) const { return false; }

private:
    void OnResourceChanged(const ResourceModel& changed);
    void OnCardDataChanged(const std::shared_ptr<CardHeroModel>& hero);
    void OnNewFunctionUnlocked();
    void BuildRecords();

    DeckBadgeKind kind;
    std::optional<UnlockContentType> gate;
    std::shared_ptr<CardGroupModel> model;
    std::vector<ResourceKey> records;
};
// Some hero of the current deck can level up.
class CardUpgradeNode final : public DeckHeroRedDotNode {
    ZR_RED_DOT_KEY("CardUpgradeNode")
public:
    CardUpgradeNode() : DeckHeroRedDotNode(DeckBadgeKind::CardUpgrade, std::nullopt) {}
};
// Some hero's troop can level up or break through.
class PawnUpgradeNode final : public DeckHeroRedDotNode {
    ZR_RED_DOT_KEY("PawnUpgradeNode")
public:
    PawnUpgradeNode() : DeckHeroRedDotNode(DeckBadgeKind::PawnUpgrade, UnlockContentType::PawnUpgrade) {}
};
class CardEquipmentNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("CardEquipmentNode")
    ZR_RED_DOT_NEVER
};
// Some hero can take its next star-break step; any change of card debris
// re-tests it.
class CardBreakNode final : public DeckHeroRedDotNode {
    ZR_RED_DOT_KEY("CardBreakNode")
public:
    static constexpr int kCardDebris = 6;
    CardBreakNode() : DeckHeroRedDotNode(DeckBadgeKind::CardBreak, UnlockContentType::HeroBreak) {}

protected:
    bool WantsEveryChangeOf(int type) const override { return type == kCardDebris; }
};
// The empty-deck badge: asks only after the unlocked slot count grew or the
// current deck was saved, so it never lights by itself at login; the answer
// lights it exactly when the current deck is not full, whatever the server
// says.
class CardGroupEmptyNode final : public RedDotNode {
    ZR_RED_DOT_KEY("CardGroupEmpty")
public:
    // The deck model's notice that the current deck was saved. Before the
    // tree is up, or after a logout, it is dropped.
    void OnSaveCurrentGroup();
    void UpdateValue(bool flag, int count) override;
    bool FunctionUnlockChanged() const { return functionUnlockChanged; }
    int CurrentGridUnlockCount() const { return currentGridUnlockCount; }

protected:
    void OnInit() override;
    bool OnCheck() override;
    void OnDispose() override;

private:
    void OnFunctionUnlockChanged();
    bool currentGroupChanged = false;
    bool functionUnlockChanged = false;
    int currentGridUnlockCount = 0;
};

// A node re-tested at a daily reset time of a configuration table: one
// pending timer, armed at OnInit for the next reset (plus `extraSeconds`);
// when it fires the node checks itself and arms the following day's. The
// timer outlives a logout (OnDispose does nothing) and the next OnInit
// replaces it; firing while the node is not registered it does nothing.
class DailyResetRedDotNode : public RedDotNode {
public:
    bool HasResetTimer() const { return timer != nullptr; }

    struct ResetSource {
        const char* table;
        const char* keyColumn;
        const char* keyValue;
        const char* column;
        const char* what;  // for the logs: "sweep reset time"
        int64_t extraSeconds;
    };

protected:
    // Drops the pending timer and arms the next reset; without a readable
    // reset time (logged) no timer runs.
    void ArmDailyReset(const ResetSource& source);
    void OnDispose() override {}

private:
    std::shared_ptr<ZRTimer> timer;
};

// ---- main city

class MainCityNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("MainCity")
    ZR_RED_DOT_NEVER
};
// What the card-draw badge reads of a card pack record.
struct ChoukaPack {
    std::string bagId;
    std::string freeTypeStr;
    std::string freeParamStr;
    int32_t onceFreeCountToday = 0;
    int64_t lastOnceFreeChouKaTime = 0;
};
// The card-draw badge: a free draw of some pack is due. The packs come with
// enter-game and after each draw; an every-N-hours pack arms a timer to its
// next free draw, a per-day pack one to the end of its cool-down. `freeCount`
// and `TimeChouka` are one pair for the node: the pack worked out last
// decides them.
class ChoukaNode final : public PushRedDotNode {
    ZR_RED_DOT_KEY("Chouka")
public:
    static constexpr const char* kPush = "BROADCAST_DAILY_RESET_CHOUKA";
    static constexpr const char* kUnknownPack =
        "严重BUG：抽卡界面获得的抽卡配置与抽卡红点卡包配置不一致，请排查原因！";
    ChoukaNode() : PushRedDotNode(kPush) {}
    // The enter-game "chouka" list: each pack is stored and worked out with its
    // own last free-draw time. An item that cannot be read, or a pack id seen
    // before, is skipped with a log; nothing here stops the hand-out.
    void Startup(const eng::Json& netRst);
    // After a draw of the pack (defined with the pack record,
    // modes/collection/carddraw/DivinationCardPackData.cpp): its badge view
    // goes to RefreshChoukaPack.
    void RefreshChoukaBag(const DivinationCardPackData& pack, int64_t lastOnceFreeChouKaTime);
    // Replaces the stored pack and works it out again; a pack never stored is
    // logged (kUnknownPack) and changes nothing.
    void RefreshChoukaPack(const ChoukaPack& pack, int64_t lastOnceFreeChouKaTime);
    // The pack's free rule against the server time: type 2 every N hours,
    // type 1 "count,minutes" a day with a cool-down, type 0 none; any other
    // type changes nothing. A rule whose text cannot be read is logged and
    // changes nothing.
    void CalcFreeTimer(const ChoukaPack& pack, int64_t last);

    int freeCount() const { return _freeCount; }
    bool TimeChouka() const { return _timeChouka; }
    bool HasPack(const std::string& bagId) const;
    bool HasFreeTimer(const std::string& bagId) const;
    size_t FreeTimerCount() const;

protected:
    bool OnCheck() override;
    void OnDispose() override;

private:
    void StartFreeTimer(const std::string& bagId, int64_t seconds, bool checks);
    std::map<std::string, ChoukaPack> _dicChoukaBag;
    std::map<std::string, std::shared_ptr<ZRTimer>> _dicFreeTimer;
    int _freeCount = 0;
    bool _timeChouka = false;
};
// A node that checks itself after every applied resource change.
class ResourceCheckedRedDotNode : public RedDotNode {
protected:
    void OnInit() override;
    void OnDispose() override;
};
class HandBookNode final : public ResourceCheckedRedDotNode {
    ZR_RED_DOT_KEY("HandBook")
    ZR_RED_DOT_ALWAYS
};
class MainCityScaleNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("MainCityScale")
    ZR_RED_DOT_ALWAYS
};
// The museum badge: off while the museum building ("18,1") is locked,
// whatever the server says; otherwise lit when a museum item or animal can be
// activated or upgraded, or when the server says so.
class MuseumRedNode final : public ResourceCheckedRedDotNode {
    ZR_RED_DOT_KEY("MuseumRedNode")
    ZR_RED_DOT_ALWAYS
public:
    void UpdateValue(bool flag, int count) override;
};
// Asks while the bounty board (building "17,1") is open. Every idle Check
// first asks the board's reset times again (without a wait box, and not while
// a request is out); the answer arms a timer to the latest mission's end and
// one 2 s past the reset, each of which checks the node. The timers outlive a
// logout and do nothing while the node is not registered; the next OnInit
// cancels them.
class BountyListNode final : public RedDotNode {
    ZR_RED_DOT_KEY("BountyList")
public:
    static constexpr const char* kResetCmd = "main.logic_bounty_list.on_getResetTime";
    bool HasResetTimer() const { return timer != nullptr; }
    bool HasMissionTimer() const { return missionTimer != nullptr; }

protected:
    void OnInit() override;
    bool OnCheck() override;
    void OnDispose() override {}

private:
    void OnResetTime(const eng::Json& answer);
    std::shared_ptr<ZRTimer> timer, missionTimer;
};

// ---- missions, expedition, chat

class MissionNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("Mission")
    ZR_RED_DOT_NEVER
};
class DailyMissionNode final : public PushRedDotNode {
    ZR_RED_DOT_KEY("DailyMission")
    ZR_RED_DOT_ALWAYS
public:
    static constexpr const char* kPush = "BROADCAST_DAILY_MISSION";
    DailyMissionNode() : PushRedDotNode(kPush) {}
};
// Re-tested 2 s after the expedition's daily reset.
class ExpeditionMercenaryCardNode final : public DailyResetRedDotNode {
    ZR_RED_DOT_KEY("ExpeditionMercenaryCard")
public:
    static constexpr const char* kCloseCmd = "main.logic_expedition.on_CloseExpeditionMercenaryCardRedDot";
    // Tells the server the badge was seen; on its answer the node checks
    // itself again. An error is logged.
    void CloseRedDot();
    void OnInit() override;

protected:
    bool OnCheck() override;
};
class ChatNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("ChatNode")
    ZR_RED_DOT_NEVER
};
class ChatPrivateNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("ChatPrivateNode")
    ZR_RED_DOT_NEVER
};

// ---- the post house

class PostViewNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("PostView")
    ZR_RED_DOT_NEVER
};
// The miracle-building badge: its value comes from a request of its own.
class HuangLingNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("HuangLing")
    ZR_RED_DOT_ALWAYS
public:
    static constexpr const char* kCmd = "main.logic_adv_miracle_building.On_miracle_building_reddot";
    // Ignores `flag`: asks the server (waiting) and passes the reply's
    // "reddot" with `count` to the base rule, so the post hears it; an error
    // or a reply without a boolean is logged and keeps the badge.
    void UpdateValue(bool flag, int count) override;
};
class WorldBossNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("WorldBoss")
protected:
    bool OnCheck() override;
};
// Re-tested 2 s after the expedition's daily reset ("resetTime" of
// t_expedition_config); off while the expedition is locked.
class ExpeditionNode final : public DailyResetRedDotNode {
    ZR_RED_DOT_KEY("Expedition")
public:
    static constexpr const char* kResetTable = "t_expedition_config";
    void OnInit() override;
    // The base rule, then the node's own flag off while the expedition is
    // locked; the parent keeps what the base rule gave it.
    void UpdateValue(bool flag, int count) override;

protected:
    bool OnCheck() override;
};
// The NanMan badge: the seen report, and a check at each daily sweep reset
// (the train point's "sweepNumResetTime", in the server's day).
class NanManNode final : public DailyResetRedDotNode {
    ZR_RED_DOT_KEY("NanMan")
public:
    static constexpr const char* kCloseCmd = "main.util_reddot.on_CloseNanManRedDot";
    static constexpr const char* kResetTable = "t_adv_trainPoint_info";
    static constexpr const char* kTrainPointId = "1001";
    // Tells the server the badge was seen; on its answer the node checks itself
    // again. An error is logged.
    void CloseNanManRedDot();
    // Drops the pending reset timer and arms the next one, at the reset moment.
    void OnInit() override;
    // Seconds from `now` (server seconds) to the next "h:m:s" of the day in a
    // zone `zoneHours` east of UTC; a reset exactly now is tomorrow's. None
    // for a text that is no time of day.
    static std::optional<int64_t> SecondsToNextReset(int64_t now, int zoneHours, const std::string& resetTime);
    // The base rule, then the node's own flag off while NanMan is locked; the
    // parent keeps what the base rule gave it.
    void UpdateValue(bool flag, int count) override;

protected:
    bool OnCheck() override;
};
class ArenaNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("Arena")
protected:
    bool OnCheck() override;
};
class ArenaBattleRecordNode final : public PushRedDotNode {
    ZR_RED_DOT_KEY("ArenaBattleRecord")
public:
    static constexpr const char* kPush = "BROADCAST_DEFEATED_IN_ARENA";
    static constexpr const char* kCloseCmd = "main.logic_arena.on_CloseArenaBattleRecordRedDot";
    ArenaBattleRecordNode() : PushRedDotNode(kPush) {}
    // Tells the server the badge was seen; on its answer the node checks
    // itself again. An error is logged.
    void CloseRedDot();

protected:
    bool OnCheck() override;
};
class ArenaDailyMissionNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("ArenaDailyAward")
protected:
    bool OnCheck() override;
};

// ---- the player head

class PlayerHeadNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("PlayerHead")
    ZR_RED_DOT_ALWAYS
};
class ChangeModelNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("ChangeModel")
    ZR_RED_DOT_NEVER
};
// Set by the screens that find an unseen role.
class PlayerRoleNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("PlayerRole")
    ZR_RED_DOT_NEVER
};
// Set by the screens that find an unseen pet.
class PlayerPetNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("PlayerPetNode")
    ZR_RED_DOT_NEVER
public:
    // The head badge alone becomes the OR of the role, pet and frame leaves.
    void CheckFatherNode();
};
// Set by the screens that find an unseen frame.
class PlayerFrameNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("PlayerFrame")
    ZR_RED_DOT_NEVER
};

// ---- outside the tree

// The map activity's badge: linked nowhere, so never registered and never
// reached by the batched answer; its Check still queues "Activity".
class ActivityNode final : public QuietRedDotNode {
    ZR_RED_DOT_KEY("Activity")
    ZR_RED_DOT_ALWAYS
public:
    static constexpr const char* kCloseCmd = "main.logic_activity.on_CloseActivityRedDot";
    // Tells the server the badge was seen; on its answer the node checks
    // itself again. An error is logged.
    void CloseActivityRedDot();
};

#undef ZR_RED_DOT_NEVER
#undef ZR_RED_DOT_ALWAYS

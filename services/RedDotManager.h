#pragma once
// Badges. So far the nodes the player and card code reach: deck edit, the
// empty deck and the player head's branch. The red-dot subsystem fills in the
// nodes' tests, the tree and the batched badge query.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/json.h"
#include "net/NetEvent.h"

class ZRTimer;

class RedDotNode {
public:
    bool flag() const { return _flag; }
    // A different value is stored, then onChanged hears it.
    void flag(bool value) {
        if (value == _flag) return;
        _flag = value;
        onChanged.Invoke(value);
    }
    NetEvent<bool> onChanged;

    // Marks the node for the next batched badge query.
    void Check() { queryPending = true; }
    bool QueryPending() const { return queryPending; }

private:
    bool _flag = false;
    bool queryPending = false;
};

// The empty-deck badge. The red-dot subsystem adds its test (shown while the
// current Preset deck is not full); so far it counts the notices that the
// current deck was read back or saved.
class CardGroupEmptyNode : public RedDotNode {
public:
    void OnSaveCurrentGroup() { ++savedNotices; }
    int SavedNotices() const { return savedNotices; }

private:
    int savedNotices = 0;
};

// The card-draw badge: its pack data comes with enter-game.
class ChoukaNode : public RedDotNode {
public:
    // Recorded until the red-dot subsystem reads the packs.
    void Startup(const eng::Json& netRst);
};

// The miracle-building badge: its value comes from the server.
class HuangLingNode : public RedDotNode {
public:
    static constexpr const char* kCmd = "main.logic_adv_miracle_building.On_miracle_building_reddot";
    // Ignores `flag`: asks the server (waiting) and takes the reply's "reddot";
    // an error is logged.
    void UpdateValue(bool flag, int count);
};

// The NanMan badge: the seen report, and a check at each daily sweep reset
// (the train point's "sweepNumResetTime", in the server's day).
class NanManNode : public RedDotNode {
public:
    static constexpr const char* kCloseCmd = "main.util_reddot.on_CloseNanManRedDot";
    static constexpr const char* kResetTable = "t_adv_trainPoint_info";
    static constexpr const char* kTrainPointId = "1001";
    // Tells the server the badge was seen; on its answer the node checks itself
    // again. An error is logged.
    void CloseNanManRedDot();
    // Drops the pending reset timer and arms the next one; when it fires the
    // node checks itself and arms the following day's. Without a readable
    // reset time (logged) no timer runs.
    void OnInit();
    // Seconds from `now` (server seconds) to the next "h:m:s" of the day in a
    // zone `zoneHours` east of UTC; a reset exactly now is tomorrow's. None
    // for a text that is no time of day.
    static std::optional<int64_t> SecondsToNextReset(int64_t now, int zoneHours, const std::string& resetTime);
    bool HasResetTimer() const { return timer != nullptr; }

private:
    std::shared_ptr<ZRTimer> timer;
};

class RedDotManager {
public:
    static RedDotNode& teamedit();
    static CardGroupEmptyNode& cardGroupEmpty();
    static ChoukaNode& chouka();
    // The head badge and its branch: the role, pet and frame leaves are set by
    // the screens that know them; CheckPlayerHeadNode lights their ancestors.
    static RedDotNode& playerHead();
    static RedDotNode& changeModel();
    static RedDotNode& playerRole();
    static RedDotNode& playerPet();
    static RedDotNode& playerFrame();
    // The badges that function unlocks re-check: the bounty board and the
    // function buttons NanMan, Expedition, Arena and WorldBoss.
    static RedDotNode& bountyList();
    static NanManNode& nanman();
    static RedDotNode& expedtion();
    static RedDotNode& arena();
    static RedDotNode& worldBoss();
    static HuangLingNode& huangLing();
    // The badges of the city's buildings besides chouka, expedtion, arena and
    // bountyList: the city level ("MainCityScale"), the handbook ("HandBook"),
    // the post house ("PostView") and the museum's upgrade.
    static RedDotNode& mainCityScale();
    static RedDotNode& handbook();
    static RedDotNode& postView();
    static RedDotNode& museumUpgrade();
    // The HUD footer's badges: the function panel ("ExpandFunction"), mail
    // ("MailBox"), friends ("Friend"), domains ("Domain"), the folded list
    // ("Fold"), the main-city switch ("MainCity"), team news ("TeamNotice")
    // and the map missions ("Mission").
    static RedDotNode& expandFunction();
    static RedDotNode& mailBox();
    static RedDotNode& friend_();
    static RedDotNode& domain();
    static RedDotNode& fold();
    static RedDotNode& maincity();
    static RedDotNode& teamNotice();
    static RedDotNode& missionNode();
    // playerHead, then changeModel, become the OR of the three leaves.
    static void CheckPlayerHeadNode();
    // Links the tree's nodes and re-evaluates them; recorded until the
    // red-dot subsystem builds the tree.
    static void Startup();
    static void CheckAll();

    // The client reset; notes the call until the red-dot tree is built here.
    static void Clear();
    // The messenger badge asks the server again; noted likewise.
    static void RefreshMessengerBadge();
};

#pragma once
// The fixed objects of an arena map, each the runner of its unit's flow: the
// boards with a name label (daily missions, leaderboard, rules, shop, battle
// records), the award boxes and rank plates over the ladder positions, the
// portal and the exit. Their `Begin` opens a dialog or view and ends the flow
// at once; the rank plate runs nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/widgets.h"
#include "net/NetEvent.h"
#include "modes/arena/ArenaMapRunner.h"
#include "modes/arena/ArenaRecords.h"
#include "ui/bindings/generated/Tilemap.h"

class RedDotNode;

// A board: shown where the ladder holds the local player (the rules board
// always), at scale 1 on a map of seven, with a name label over (or under)
// its picture and, for two of them, a badge that follows its red-dot node.
class ArenaBoardFlowItem : public ArenaMapRunner {
    ZR_CLASS(ArenaBoardFlowItem, ArenaMapRunner, "ArenaBoardFlowItem")

public:
    static constexpr const char* kNameUI = "BuildOut/Tilemap/Prefabs/NameUI.prefab";

    // The badge image of the template; none on a board without a badge.
    eng::Ref<eng::Image> RedPointImg;

    // The name label made at the first show; none before or while hidden.
    const std::shared_ptr<UIBase>& Label() const { return label; }

protected:
    // The label's language id and its height over the picture's half height.
    virtual int LabelTextId() const { return 0; }
    virtual float LabelOffset() const { return 20; }
    // False for the rules board, shown on every map and never rescaled.
    virtual bool OnlyWithLocalPlayer() const { return true; }
    // The node the badge follows; none without a badge.
    virtual RedDotNode* BadgeNode() const { return nullptr; }

    void OnInit() override;
    void OnShown() override;
    void OnDispose() override;

private:
    void OnRedPointFlagUpdate(bool flag);

    std::shared_ptr<UIBase> label;
    RedDotNode* listened = nullptr;
    NetEvent<bool>::Handler badgeHandler;
};

class ArenaMissionFlowItem : public ArenaBoardFlowItem {
    ZR_CLASS(ArenaMissionFlowItem, ArenaBoardFlowItem, "ArenaMissionFlowItem")
public:
    void Begin() override;

protected:
    int LabelTextId() const override { return 201; }
    RedDotNode* BadgeNode() const override;
};

class ArenaRankFlowItem : public ArenaBoardFlowItem {
    ZR_CLASS(ArenaRankFlowItem, ArenaBoardFlowItem, "ArenaRankFlowItem")
public:
    static constexpr int kArenaRankType = 2;
    void Begin() override;

protected:
    int LabelTextId() const override { return 203; }
};

class ArenaRuleFlowItem : public ArenaBoardFlowItem {
    ZR_CLASS(ArenaRuleFlowItem, ArenaBoardFlowItem, "ArenaRuleFlowItem")
public:
    void Begin() override;

protected:
    int LabelTextId() const override { return 206; }
    bool OnlyWithLocalPlayer() const override { return false; }
};

class ArenaShopFlowItem : public ArenaBoardFlowItem {
    ZR_CLASS(ArenaShopFlowItem, ArenaBoardFlowItem, "ArenaShopFlowItem")
public:
    // The arena's shop, passed as a text.
    static constexpr const char* kShopId = "2";
    void Begin() override;

protected:
    int LabelTextId() const override { return 207; }
};

class ArenaBattleRecordFlowItem : public ArenaBoardFlowItem {
    ZR_CLASS(ArenaBattleRecordFlowItem, ArenaBoardFlowItem, "ArenaBattleRecordFlowItem")
public:
    // Reports the badge seen only while it is lit, then opens the records.
    void Begin() override;

protected:
    int LabelTextId() const override { return 200; }
    float LabelOffset() const override { return -20; }
    RedDotNode* BadgeNode() const override;
};

// What the award box and the rank plate share: the ladder entry at the
// position the unit's tag names after its first "_".
class ArenaPositionFlowItem : public ArenaMapRunner {
    ZR_CLASS(ArenaPositionFlowItem, ArenaMapRunner, "ArenaPositionFlowItem")

public:
    // The number after the tag's first "_"; none (logged) when it is no
    // 32-bit number or is below 1.
    std::optional<int> PosIndex() const;
    const std::shared_ptr<ArenaPlayerData>& ArenaPlayer() const { return arenaPlayerData; }

protected:
    // Takes the entry at the position; false, hidden, without one.
    bool TakeEntry();

    std::shared_ptr<ArenaPlayerData> arenaPlayerData;
};

class ArenaAwardBoxFlowItem : public ArenaPositionFlowItem {
    ZR_CLASS(ArenaAwardBoxFlowItem, ArenaPositionFlowItem, "ArenaAwardBoxFlowItem")

public:
    // The preview when beating the entry would give the local player a new
    // best rank; the flow ends either way.
    void Begin() override;
    // The entry is another player ranked better than the local best; false
    // without a local record.
    bool Condition() const;

protected:
    void OnInit() override;
    void OnShown() override;
};

class ArenaRankNumFlowItem : public ArenaPositionFlowItem {
    ZR_CLASS(ArenaRankNumFlowItem, ArenaPositionFlowItem, "ArenaRankNumFlowItem")

public:
    static constexpr const char* kAtlas = "Arena";

    ArenaRankNumFlowItem();
    FlowTrigger trigger() const override { return FlowTrigger::None; }
    // Neither a tap nor an arrival runs a plate.
    void Begin() override {}

    const std::shared_ptr<UIWrapper::UIWrapper_ArenaRankNumMapItem>& Wrapper() const { return wrapper; }

protected:
    void OnInit() override;
    void OnShown() override;

private:
    std::map<std::string, std::string> mapRankNumColorDic;
    std::shared_ptr<UIWrapper::UIWrapper_ArenaRankNumMapItem> wrapper;
};

class ArenaPortalFlowItem : public ArenaMapRunner {
    ZR_CLASS(ArenaPortalFlowItem, ArenaMapRunner, "ArenaPortalFlowItem")
public:
    FlowTrigger trigger() const override { return FlowTrigger::Click; }
    // Reloads the arena entering the palace.
    void Begin() override;

protected:
    void OnShown() override;
};

class ArenaExitFlowItem : public ArenaMapRunner {
    ZR_CLASS(ArenaExitFlowItem, ArenaMapRunner, "ArenaExitFlowItem")
public:
    static constexpr const char* kPortalSprite = "Misc/Map_Portal";
    // Leaves the arena when the ladder holds the local player, else reloads it.
    void Begin() override;

protected:
    void OnInit() override;
};

#pragma once
// The combat-power and arena tabs of the leaderboard with their rows. The
// combat-power tab ranks players by the key of "rank_info" and pins the local
// player's "self_rank"; the arena tab ranks ladder entries by their rank and
// pins the local entry, or a no-data row when the player has none.
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "modes/rank/RankBases.h"

class ArenaPlayerData;

// An arena ladder row; its rank is the entry's.
class ArenaRankInfoData : public BaseRankInfoData {
public:
    ArenaRankInfoData(::RankType rankType, int rank, std::shared_ptr<ArenaPlayerData> data)
        : BaseRankInfoData(rankType, rank), playerArenaData(std::move(data)) {}
    // An arena player map; a map that does not read throws.
    static std::shared_ptr<ArenaRankInfoData> Parse(const eng::Json& netData);

    const std::shared_ptr<ArenaPlayerData>& PlayerArenaData() const { return playerArenaData; }
    bool IsLocal() const;

private:
    std::shared_ptr<ArenaPlayerData> playerArenaData;
};

class FightingRankSelectItemCtrl : public FightRankSelectItemBase {
    ZR_CLASS(FightingRankSelectItemCtrl, FightRankSelectItemBase, "FightingRankSelectItemCtrl")

public:
    static constexpr const char* kCommand = "main.logic_rank.on_getFightingRank";
    static constexpr const char* kIcon = "lantern_3_icon_9";

    void Init(RankType rankType, const eng::Json& data, std::shared_ptr<::RankCtrl> rankCtrl) override;

protected:
    const char* PageCommand() const override { return kCommand; }
};

class ArenaRankSelectItemCtrl : public RankSelectItemCtrlOf<ArenaRankInfoData> {
    ZR_CLASS(ArenaRankSelectItemCtrl, RankSelectItemCtrlOf<ArenaRankInfoData>, "ArenaRankSelectItemCtrl")

public:
    static constexpr const char* kCommand = "main.logic_rank.on_getArenaRank";
    static constexpr const char* kIcon = "lantern_3_icon_10";

    void Init(RankType rankType, const eng::Json& data, std::shared_ptr<::RankCtrl> rankCtrl) override;

protected:
    const char* PageCommand() const override { return kCommand; }
    void AppendRows(const eng::Json& rankInfo) override;
    void OnFirstPage(const eng::Json& reply) override;
    void OnNoRows() override { PlaceSelfRow(); }
};

// A row of a player ranked by combat power; the discovery row derives from it
// and shows its own value.
class FightingRankInfoItemCtrl : public BaseRankInfoItemCtrl {
    ZR_CLASS(FightingRankInfoItemCtrl, BaseRankInfoItemCtrl, "FightingRankInfoItemCtrl")

public:
    static constexpr int kTipFontSize = 30;

    // Set on the template.
    eng::Ref<eng::Text> txtRankNum, txtPlayerName, txtPlayerTitle, txtFighting, txtLevel, txtSlef, txtMyRank;
    eng::Ref<eng::SceneObject> head, selfSign, selfBg, originBg;
    eng::Ref<eng::Image> rankImg;

    std::shared_ptr<FightRankInfoData> curData;

    void Refreah(const std::shared_ptr<BaseRankInfoData>& baseData, bool isBottomSelfInfo) override;
    void OnClickTxtRankNum();
    // The tip of the rank number: the ranking's limit for an unranked row,
    // else, for the row's own kind, the rank and the time of the value in the
    // device's zone.
    std::string TimeTipText() const;
    void ShowTimeTip();

protected:
    void OnCreate() override;
    // The kind whose value the row shows, and the value's text.
    virtual RankType ValueKind() const { return RankType::Fighting; }
    virtual std::string ValueText(const PlayerModel& player) const;
};

class ArenaRankInfoItemCtrl : public BaseRankInfoItemCtrl {
    ZR_CLASS(ArenaRankInfoItemCtrl, BaseRankInfoItemCtrl, "ArenaRankInfoItemCtrl")

public:
    static constexpr int kRankedMax = 100;

    // Set on the template.
    eng::Ref<eng::Text> RankNumText, PlayerLevelText, PlayerNicknameText, PlayerTitleText, FightingPointText, SelfTagText,
        SelfRankTipsText, NoDataTipsText;
    eng::Ref<eng::Image> RankImage, SelfTagImg, SelfBg, OtherBg;
    eng::Ref<eng::RawImage> PlayerHeadRawImg;
    eng::Ref<eng::SceneObject> NoDataTipsGO, PlayerInfoGO;

    std::shared_ptr<ArenaRankInfoData> curData;

    void Refreah(const std::shared_ptr<BaseRankInfoData>& baseData, bool isBottomSelfInfo) override;
    // The entry's defence deck.
    void OnClickHead();

protected:
    void OnCreate() override;
};

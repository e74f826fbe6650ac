#pragma once
// The discovery tab of the leaderboard: the players ranked by their total
// discovery progress, page by page, and the local player's own row pinned
// below the list (from the first page's answer).
#include <memory>
#include <string>

#include "engine/ui/widgets.h"
#include "modes/RankBases.h"

class DiscoveryProgressRankSelectItemCtrl : public BaseRankSelectItemCtrl {
    ZR_CLASS(DiscoveryProgressRankSelectItemCtrl, BaseRankSelectItemCtrl, "DiscoveryProgressRankSelectItemCtrl")

public:
    static constexpr const char* kCommand = "main.logic_rank.on_getDiscoveryProgressRank";
    static constexpr const char* kIcon = "lantern_3_icon_8";
    static constexpr const char* kIconAtlas = "CommonAtlas";

    void Init(RankType rankType, const eng::Json& data, std::shared_ptr<::RankCtrl> rankCtrl) override;
    // Asks for page `curPageIndex` unless it was asked for already.
    void GetRankInfo() override;
    void OnSelect() override;
    void OnInitializeItem(eng::SceneObject& go, int dataIndex) override;
    void OnRefreshCurItem(eng::SceneObject& go, int dataIndex) override;
    // The own row from the answer: the local player's data replaced by
    // "self_info"; ranks past the ranking's length become -1.
    std::shared_ptr<FightRankInfoData> GetSelfRankItemData(RankType rankType, const eng::Json& myRankInfo);
    // The pinned own row view, or none.
    std::shared_ptr<BaseRankInfoItemCtrl> selfItem() const { return _selfItem.lock(); }

private:
    void OnAnswer(const eng::Json& reply);
    void OnError(const std::string& err);
    void PinSelfRow();
    void RefreshRow(eng::SceneObject& go, int dataIndex);

    std::string _mask;
    std::weak_ptr<BaseRankInfoItemCtrl> _selfItem;
};

class DiscoveryProgressRankInfoItemCtrl : public BaseRankInfoItemCtrl {
    ZR_CLASS(DiscoveryProgressRankInfoItemCtrl, BaseRankInfoItemCtrl, "DiscoveryProgressRankInfoItemCtrl")

public:
    static constexpr const char* kBadgeAtlas = "DrillGround";
    static constexpr int kTipFontSize = 30;

    // Set on the template.
    eng::Ref<eng::Text> txtRankNum, txtPlayerName, txtPlayerTitle, txtFighting, txtLevel, txtSlef, txtMyRank;
    eng::Ref<eng::SceneObject> head, selfSign, selfBg, originBg;
    eng::Ref<eng::Image> rankImg;

    std::shared_ptr<FightRankInfoData> curData;

    void Refreah(const std::shared_ptr<FightRankInfoData>& baseData, bool isBottomSelfInfo) override;
    void ShowRankImg(int rank);
    void OnClickTxtRankNum();
    // The tip of the rank number: the ranking's limit for an unranked row,
    // else the rank and the time of the value in the device's zone.
    std::string TimeTipText() const;
    void ShowTimeTip();
    // The t_fighting_title title of a value: none up to the first threshold,
    // the row whose threshold is passed while the next one is not, the last
    // row's past the last threshold.
    static std::string GetRankName(int RankNumber);

protected:
    void OnCreate() override;
};

#pragma once
// The leaderboard screen ("Rank"): the screen template with its shared list,
// and one tab per kind (combat power, arena, discovery progress), the one of
// the parameter's "rankType" turned on.
#include <memory>
#include <vector>

#include "modes/rank/RankBases.h"
#include "ui/core/UIView.h"

class RankView : public UIView {
    ZR_CLASS(RankView, UIView, "RankView")

public:
    static constexpr const char* Command = "Rank";
    static constexpr const char* kScenePath = "BuildOut/ScenePrefabs/Rank/Rank.prefab";

    std::vector<std::shared_ptr<BaseRankSelectItemCtrl>> rankSelectItemCtrlList;
    RankType appointRankType = RankType::None;
    std::shared_ptr<RankCtrl> _wrapper;

    // The tab of a parameter's kind: none and combat power the first, the
    // arena the second, discovery the third; -1 for another value.
    static int TabOf(RankType rankType);

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
};

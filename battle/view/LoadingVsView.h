#pragma once
// A stand-alone versus view over the match template, built from a battle
// request record: the match screen's layout without matchmaking, completion
// or closing. It stays until its object is destroyed.
#include <memory>

#include "battle/view/VsScreenLayout.h"

class LoadingVsView : public VsScreenLayout {
    ZR_CLASS_NO_MEMBERS(LoadingVsView, VsScreenLayout, "LoadingVsView")

public:
    // Under the screen-space UI panel; none when the template is missing (warned).
    static std::shared_ptr<LoadingVsView> Create(const BattleLogic::FinishMatchData& battleData);

    void Init(const BattleLogic::FinishMatchData& battleData);
};

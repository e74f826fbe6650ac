#pragma once
// The versus layout of the match template: both sides' names, one versus
// card per player or per hero card in slanted grids, and the background bands
// and card groups sliding in. The match screen and the versus loading view
// both show it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/BattleMode.h"
#include "battle/setup/FinishMatchData.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

class CardGroupModel;
class CardHeroModel;
class UIGridSlantLayout;
class VSCardItemCtrl;

class VsScreenLayout : public HotBehaviour {
    ZR_CLASS(VsScreenLayout, HotBehaviour, "VsScreenLayout")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Match/matchingUI";

    // The cards made, in making order.
    const std::vector<std::shared_ptr<VSCardItemCtrl>>& cards() const { return _cards; }

    eng::Ref<eng::Text> BlueTeamName;
    eng::Ref<eng::Text> RedTeamName;
    eng::Ref<UIGridSlantLayout> LeftItemGSLayout;
    eng::Ref<UIGridSlantLayout> RightItemGSLayout;
    eng::Ref<eng::SceneObject> LeftBgGO, RighttBgGO;
    eng::Ref<eng::SceneObject> LeftItemGO, RighttItemGO;

protected:
    // Whether a hero card of the owner's deck shows as a boss.
    using BossRule =
        std::function<bool(const std::string& owner, const CardGroupModel& deck, const CardHeroModel& hero)>;

    // One card per player of team One (left) or Two (right), indexed by the
    // player's place in the whole list; the sides are named with the two texts.
    void ShowPlayerCards(const BattleLogic::FinishMatchData& data, const std::string& left, const std::string& right);
    // One card per hero card of each deck, the local player's on the left,
    // indexed over both sides; an expedition leaves fallen heroes out.
    void ShowHeroCards(const BattleLogic::FinishMatchData& data, const BossRule& isBoss);
    // Lays out both grids and slides each band in, then its cards;
    // `onComplete` runs when the right cards have arrived.
    void SlideIn(std::function<void()> onComplete);
    void ClearCards() { _cards.clear(); }

private:
    std::shared_ptr<VSCardItemCtrl> AddCard(bool isLeft, int index);

    std::vector<std::shared_ptr<VSCardItemCtrl>> _cards;
};

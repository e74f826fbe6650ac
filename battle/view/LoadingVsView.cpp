/*
 * Builds the versus view under the default UI panel and fills it from the battle data, choosing
 * between player cards and hero cards by battle mode, then starts the slide-in once the content is
 * set.
 */
#include "battle/view/LoadingVsView.h"

#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "player/Player.h"
#include "ui/core/UIRoot.h"

using namespace BattleLogic;

std::shared_ptr<LoadingVsView> LoadingVsView::Create(const FinishMatchData& battleData) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(UIRootCtrl::DefaultPanel(), kPath);
    if (!go) return nullptr;
    auto view = HotGameObjectExt::RequireHotComponent<LoadingVsView>(*go);
    view->Init(battleData);
    return view;
}

void LoadingVsView::Init(const FinishMatchData& battleData) {
    ClearCards();
    if (battleData.battleMode == BattleMode::Activity || battleData.battleMode == BattleMode::Cooperate) {
        ShowPlayerCards(battleData, LANG(1167), LANG(1168));
    } else {
        const std::string& me = Player::LocalPlayer().PlayerID();
        const BattlePlayer* left = nullptr;
        const BattlePlayer* right = nullptr;
        // The first player with the local id goes left and the first with another id goes right;
        // later ones are ignored. With ids 7, 5, 9 and local id 5, 5 is left and 7 right. A side
        // without a player keeps its name text.
        for (const auto& player : battleData.lstPlayerDatas) {
            if (!player) continue;
            if (!left && player->PID() == me) left = player.get();
            if (!right && player->PID() != me) right = player.get();
        }
        if (left && BlueTeamName) BlueTeamName->set_text(left->Nickname());
        if (right && RedTeamName) RedTeamName->set_text(right->Nickname());
        ShowHeroCards(battleData, {});
    }
    SlideIn({});
}

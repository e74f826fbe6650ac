#include "battle/setup/BattleView.h"

#include "app/HotApp.h"
#include "battle/core/BFUtils.h"
#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"

using namespace BattleLogic;

void BattleView::RegisterMembers(eng::rt::ClassBuilder<BattleView>& c) { c.static_field("Command", &BattleView::Command); }

void BattleView::OnEnter(Done callback) {
    if (auto battle = Battle::current()) {
        battle->GetEvent<EVENT_DEF::ON_OPEN_BATTLE_SETTLE_DIALOG>().AddListener(
            ENG_METHOD(this, BattleView::OnSettle));
        battle->GetEvent<EVENT_DEF::ON_BATTLE_BOSS_WARNING>().AddListener(ENG_METHOD(this, BattleView::OnBossWarning));
    }
    UIView::OnEnter(std::move(callback));
}

void BattleView::OnExit(Done callback) {
    if (auto battle = Battle::current()) battle->Dispose();
    HotApp::GotoGameScene(eng::LoadMode::Single);
    BFUtils::ClearBattleResourceAndPrefab();
    UIView::OnExit(std::move(callback));
}

/*
 * Connects a running battle to its dialogs and panels. OnEnter builds the dialogs, panels and
 * match scene and then subscribes the handlers, each of which forwards one battle event to the
 * object that shows it. OnExit disposes the dialogs and the battle before it switches scenes and
 * clears the battle's resources.
 */
#include "battle/setup/BattleView.h"

#include "app/state/HotAppState.h"
#include "battle/core/BFUtils.h"
#include "battle/core/Battle.h"
#include "battle/core/EventDef.h"
#include "battle/view/HeroBloodBar.h"
#include "cards/MonsterInfo.h"
#include "ui/core/UIUtils.h"

using namespace BattleLogic;

namespace {

// Wraps a shared pointer as the single argument of a dialog. The const is cast away to box it as a
// plain object; the pointer still shares ownership, so nothing is copied and the receiver sees the
// battle's own data.
template <class T>
eng::rt::Args Payload(const std::shared_ptr<T>& value) {
    return {eng::rt::Any::boxed(std::const_pointer_cast<std::remove_const_t<T>>(value), eng::rt::object_type())};
}

}  // namespace

void BattleView::RegisterMembers(eng::rt::ClassBuilder<BattleView>& c) { c.static_field("Command", &BattleView::Command); }

void BattleView::OnEnter(Done callback) {
    std::shared_ptr<FinishMatchData> record;
    // The cast is unchecked: objParam must box a FinishMatchData or nothing. With nothing in it,
    // the view still opens but creates no match scene.
    if (model) record = std::static_pointer_cast<FinishMatchData>(model->objParam.boxed_ptr());
    // The dialog members have the same names as their types, so the leading :: is needed to reach
    // the type.
    BattleSettlementDialog = UIDialog::CreateDialog<::BattleSettlementDialog>();
    BossWarningDialog = UIDialog::CreateDialog<::BossWarningDialog>();
    BattleSummonDialog = UIDialog::CreateDialog<::BattleSummonDialog>();
    eng::Transform* own = gameObject ? &gameObject->transform() : nullptr;
    MonitorComp = BMonitorComp::Create(own);
    PlayCGComp = BattleLogic::PlayCGComp::Create(own);
    PlayPlateComp = BattleLogic::PlayPlateComp::Create(own);
    if (record) scene = MatchScene::Create(*record, own);
    // Subscribed last, so the handlers find their dialogs and panels already built. If there is no
    // current battle at this moment, no event is connected, and nothing here tries again later.
    if (auto battle = Battle::current()) {
        battle->GetEvent<EVENT_DEF::ON_BATTLE_SUMMON>().AddListener(ENG_METHOD(this, BattleView::showSummon));
        battle->GetEvent<EVENT_DEF::ON_OPEN_BATTLE_SETTLE_DIALOG>().AddListener(ENG_METHOD(this, BattleView::OnSettle));
        battle->GetEvent<EVENT_DEF::ON_BATTLE_BOSS_WARNING>().AddListener(ENG_METHOD(this, BattleView::OnBossWarning));
        battle->GetEvent<EVENT_DEF::COMMAND_MONITOR_BATTLE_NET>().AddListener(
            ENG_METHOD(this, BattleView::OnMonitorNet));
        battle->GetEvent<EVENT_DEF::COMMAND_MONITOR_BATTLE_BATCH_NET>().AddListener(
            ENG_METHOD(this, BattleView::OnMonitorBatchNet));
        battle->GetEvent<EVENT_DEF::COMMAND_PLAY_CG>().AddListener(ENG_METHOD(this, BattleView::OnPlayCG));
        battle->GetEvent<EVENT_DEF::COMMAND_PLAY_PLATE>().AddListener(ENG_METHOD(this, BattleView::OnPlayPlate));
        battle->GetEvent<EVENT_DEF::ON_ARMY_LOADED>().AddListener(ENG_METHOD(this, BattleView::OnArmyLoaded));
    }
    if (callback) callback();
}

void BattleView::OnExit(Done callback) {
    // The casts to UIDialog give the three dialogs one common type, which the braced list needs.
    for (const std::shared_ptr<UIDialog>& dialog :
         {std::static_pointer_cast<UIDialog>(BattleSummonDialog), std::static_pointer_cast<UIDialog>(BattleSettlementDialog),
          std::static_pointer_cast<UIDialog>(BossWarningDialog)})
        if (dialog) dialog->Dispose();
    // Disposed first, so that the battle's own teardown runs before the scene switch and the
    // resource clearing below are started.
    if (auto battle = Battle::current()) battle->Dispose();
    HotAppState::GotoGameScene(eng::LoadMode::Single);
    BFUtils::ClearBattleResourceAndPrefab();
    if (callback) callback();
}

void BattleView::showSummon(std::shared_ptr<const MonsterInfo> info, CardFaction card) {
    // The null test on info must stay ahead of the read of info->boss.
    if (card != CardFaction::Army1 || !info || !info->boss || !BattleSummonDialog) return;
    const eng::rt::Args args = Payload(info);
    // args is passed by address and lives only until this handler returns; the same holds for the
    // other two dialogs.
    UIUtils::ShowBlur(BattleSummonDialog, &args);
}

void BattleView::OnSettle(std::shared_ptr<BSettlementData> data) {
    if (!BattleSettlementDialog) return;
    // The dialog gets the result twice, in its field before it is shown and again as the argument
    // of the show call.
    BattleSettlementDialog->bsData = data;
    const eng::rt::Args args = Payload(data);
    UIUtils::ShowModal(BattleSettlementDialog, &args);
}

void BattleView::OnBossWarning(std::shared_ptr<const MonsterInfo> boss) {
    if (!BossWarningDialog) return;
    const eng::rt::Args args = Payload(boss);
    UIUtils::ShowBlur(BossWarningDialog, &args);
}

void BattleView::OnMonitorNet(const std::string& info) {
    // An event whose panel does not exist is dropped silently, here and in the three handlers that
    // follow.
    if (MonitorComp) MonitorComp->MonitorBattleNet(info);
}

void BattleView::OnMonitorBatchNet(const std::string& info) {
    if (MonitorComp) MonitorComp->MonitorBattleBatchNet(info);
}

void BattleView::OnPlayCG(const std::string& name) {
    if (PlayCGComp) PlayCGComp->LoadAndAutoPlay(name);
}

void BattleView::OnPlayPlate(const std::string& name, eng::Vec3 pos, float duration) {
    if (PlayPlateComp) PlayPlateComp->LoadAndPlay(name, pos, duration);
}

void BattleView::OnArmyLoaded(std::shared_ptr<ArmyServiceLocator> army, bool isBoss) {
    // The view keeps no reference to the bar, so OnExit does not dispose it directly.
    HeroBloodBar::Create(army, isBoss);
}

/*
 * Fills the battle entry dialog with the parts that differ from its base: the start button's text,
 * the place of the scroll and the two award lists. Init prepares the base and the texts before it
 * asks for the details and shows the dialog. OnDetailAwards then takes a reply apart into certain
 * and uncertain awards.
 */
#include "modes/adventure/AdventureBattleDialog.h"

#include "framework/BattleMode.h"
#include "player/AwardData.h"
#include "services/guidance/GuidanceSystemManager.h"

using BattleLogic::BattleMode;

void AdventureBattleDialog::RegisterMembers(eng::rt::ClassBuilder<AdventureBattleDialog>& c) {
    c.field("HeroBG", &AdventureBattleDialog::HeroBG);
    c.field("UnCertainAwardAnchor", &AdventureBattleDialog::UnCertainAwardAnchor);
    c.field("UncertainAwardDragPanelScrollCtrl", &AdventureBattleDialog::UncertainAwardDragPanelScrollCtrl);
    c.field("StartBattleText", &AdventureBattleDialog::StartBattleText);
}

void AdventureBattleDialog::Init(const std::string& id, int mode, const ZRSqliteRowPtr& battleInfo,
                                 const std::string& tile) {
    BaseBattleDialog::Init(id, mode, battleInfo, tile);
    InitCommon();
    // PK and BO5 share text 117; every other mode gets 118.
    const bool versus = mode == static_cast<int>(BattleMode::PK) || mode == static_cast<int>(BattleMode::BO5);
    if (StartBattleText) StartBattleText->text = LANG(versus ? 117 : 118);
    SendDetail();
    // Added before ShowDialog, so the callback is in place when the showing starts.
    addFinishCallback([] { GuidanceSystemManager::Instance().ShowGuidance(kTutorialPoint); });
    ShowDialog();
}

NpcBattleDialog::ScrollPlace AdventureBattleDialog::PlaceOfScroll(bool withBoss) const {
    return withBoss ? ScrollPlace{150.f, 99.f} : ScrollPlace{-53.f, 90.f};
}

void AdventureBattleDialog::OnDetailAwards(const eng::Json& reply) {
    if (isHaveBoss && HeroBG) HeroBG->set_active(true);
    // Stands in for a missing key or a reply that is no object. It is declared outside the lambda
    // because part returns a reference to it.
    const eng::Json none;
    auto part = [&](const char* key) -> const eng::Json& {
        return reply.is_object() && reply.contains(key) ? reply[key] : none;
    };
    if (CertainAwardDragPanelScrollCtrl) CertainAwardDragPanelScrollCtrl->set_active(true);
    ShowAwards(AwardData::Parse(part("certainAwardRes"), "previewResource"), CertainAwardAnchor.get(), true,
               CertainAwardDragPanelScrollCtrl.get());
    ShowAwards(AwardData::Parse(part("uncertainAwardRes"), "previewResource"), UnCertainAwardAnchor.get(), false,
               UncertainAwardDragPanelScrollCtrl.get());
}

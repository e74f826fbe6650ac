#include "modes/ModeViews.h"

#include <memory>

#include "modes/TerritoryHelper.h"
#include "modes/TerritoryItemCtrl.h"
#include "modes/adventure/AdvTrainPointLevelSelectDialogCtrl.h"
#include "player/Player.h"
#include "services/guidance/GuidanceControllers.h"

void ModeViewBase::OnEnter(Done callback) {
    enteredWith = model ? model->objParam : eng::rt::Any();
    if (callback) callback();
}

void DivinationView::RegisterMembers(eng::rt::ClassBuilder<DivinationView>& c) {
    c.static_field("Command", &DivinationView::Command);
}

void PostView::RegisterMembers(eng::rt::ClassBuilder<PostView>& c) { c.static_field("Command", &PostView::Command); }

void TerritoryView::RegisterMembers(eng::rt::ClassBuilder<TerritoryView>& c) {
    c.static_field("Command", &TerritoryView::Command);
}
void TerritoryView::SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) {
    SpecialSceneGuidanceCtrl::EndWithoutScene(ctrl, "Territory");
}

void DivinationView::SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) {
    SpecialSceneGuidanceCtrl::EndWithoutScene(ctrl, "Divination");
}

void TerritoryView::OnShown() {
    const bool showNanman = enteredWith.holds<eng::Json>() && enteredWith.get<eng::Json>().is_object() &&
                            enteredWith.get<eng::Json>().contains("showNanman");
    // Least form: the flags are not drawn yet, so only the list waits for them.
    if (!showNanman) return;
    std::weak_ptr<TerritoryView> self = std::static_pointer_cast<TerritoryView>(shared_from_this());
    TerritoryHelper::GetPlayerTerritoryInfo(
        Player::LocalPlayer().PlayerID(),
        [self](const eng::Json&) {
            if (!self.expired()) AdvTrainPointLevelSelectDialogCtrl::Show(TerritoryItemCtrl::kTrainPointId);
        },
        nullptr, "");
}

void DomainView::RegisterMembers(eng::rt::ClassBuilder<DomainView>& c) {
    c.static_field("Command", &DomainView::Command);
}
void MiracleBuildingGuardView::RegisterMembers(eng::rt::ClassBuilder<MiracleBuildingGuardView>& c) {
    c.static_field("Command", &MiracleBuildingGuardView::Command);
}

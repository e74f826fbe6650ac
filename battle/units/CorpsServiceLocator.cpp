#include "battle/units/CorpsServiceLocator.h"

#include "battle/ai/CorpBaseAI.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/view/BSoundComp.h"

namespace BattleLogic {

void CorpsController::OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) {
    if (!corps) return;
    if (corps->gameObject) _corpsTs = eng::Ref<eng::Transform>(corps->gameObject->transform());
    if (corps->model) pushMoveSfx = "BuildOut/Sounds/SFX_Battle/" + corps->model->PushMoveSfx + ".asset";
}

void CorpsController::PlayMoveSfx() {
    auto field = BattleFieldController::inst();
    if (field && field->SoundComp()) field->SoundComp()->PlayLoopSfx(pushMoveSfx, _corpsTs.get(), 1, true);
}

void CorpsController::StopMoveSfx() {
    auto field = BattleFieldController::inst();
    if (field && field->SoundComp()) field->SoundComp()->StopLoopSfx(pushMoveSfx);
}

void CorpsServiceLocator::Update() {
    if (!updateStart) return;
    const bool first = dtFirst;
    dtFirst = false;
    const float frame = HotBehaviour::deltaTime;
    if (model) model->OnUpdate(frame);
    dt2 += frame;
    if (!first && HotBehaviour::frameCount % 5 != 0) return;
    if (AI) AI->OnUpdate(dt2);
    if (skillHandler) skillHandler->OnUpdate(dt2);
    if (controller) controller->OnUpdate();
    dt2 = 0;
}

void CorpsServiceLocator::OnDestroy() {
    if (model) model->OnDestroy();
    if (skillHandler) skillHandler->OnDestroy();
    if (skillController) skillController->OnDestroy();
}

}  // namespace BattleLogic

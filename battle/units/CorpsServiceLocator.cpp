#include "battle/units/CorpsServiceLocator.h"

#include "battle/ai/CorpBaseAI.h"
#include "battle/core/BattleFieldController.h"
#include "battle/skills/SkillStandIns.h"
#include "battle/view/BSoundComp.h"
#include "data/DataDef.h"

namespace BattleLogic {

namespace {
// The battle field's sound component, when a field with one runs.
BSoundComp* Sound() {
    auto field = BattleFieldController::inst();
    return field ? field->SoundComp().get() : nullptr;
}
}  // namespace

void CorpsController::OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) {
    _corp = corps;
    if (corps && corps->model) pushMoveSfx = std::string(DataDef::SfxBattle) + corps->model->PushMoveSfx + ".asset";
}

void CorpsController::StartPushForward() {
    aiCalls.emplace_back("StartPushForward");
    auto corps = _corp.lock();
    if (corps && corps->view) corps->view->CreatePushFX();
    PlayMarchLoop();
    BSoundComp* sound = Sound();
    if (sound && corps && corps->gameObject) sound->PlaySfxLimited(kPushSfx, corps->gameObject->transform(), 1);
}

void CorpsController::EndPushForward() {
    aiCalls.emplace_back("EndPushForward");
    auto corps = _corp.lock();
    if (corps && corps->view) corps->view->RecyclePushFX();
    if (BSoundComp* sound = Sound()) sound->StopLoopSfx(pushMoveSfx);
}

void CorpsController::PlayMoveSfx() {
    aiCalls.emplace_back("PlayMoveSfx");
    PlayMarchLoop();
}

void CorpsController::PlayMarchLoop() {
    auto corps = _corp.lock();
    BSoundComp* sound = Sound();
    if (sound && corps && corps->gameObject) sound->PlayLoopSfx(pushMoveSfx, &corps->gameObject->transform(), 1, true);
}

void CorpsController::StopMoveSfx() {
    aiCalls.emplace_back("StopMoveSfx");
    if (BSoundComp* sound = Sound()) sound->StopLoopSfx(pushMoveSfx);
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

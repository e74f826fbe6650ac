/*
 * Hands the frame time to the corps' parts, some of them at a slower beat, and passes the teardown
 * on to those that need it.
 */
#include "battle/units/CorpsServiceLocator.h"

#include "battle/ai/CorpBaseAI.h"
#include "battle/skills/SkillStandIns.h"

namespace BattleLogic {

void CorpsServiceLocator::Update() {
    if (!updateStart) return;
    const bool first = dtFirst;
    dtFirst = false;
    const float frame = HotBehaviour::deltaTime;
    if (model) model->OnUpdate(frame);
    // Summed before the skip below, so at 0.02 s a frame the slower parts get about 0.1 s on their
    // turn.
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

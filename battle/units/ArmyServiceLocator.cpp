/*
 * Drives one unit's parts for a frame and passes its destruction on to them. Time for skills and
 * statuses is summed separately and handed over in one piece, while the test dialog's switches can
 * hold back single steps.
 */
#include "battle/units/ArmyServiceLocator.h"

#include "tools/dev/switches/BattleTestDialog.h"

namespace BattleLogic {

void ArmyServiceLocator::Update() {
    if (!_updateStart || !_model) return;
    const bool pawn = _model->CardType == ::CardType::Pawn;
    if (pawn && !BattleTestDialog::EnablePawnUpdate) return;
    const float dt = HotBehaviour::deltaTime;
    const bool fifth = HotBehaviour::frameCount % 5 == 0;
    // Returning here leaves the sums as they are, so paused time is not paid out to skills or
    // statuses later.
    if (_isPause) {
        if (_controller) _controller->UpdateAffectMove(dt);
        return;
    }
    if (_skillHandler) {
        _dtSk += dt;
        if (fifth) {
            // A pawn's skills are driven by its corps, never from here.
            if (!pawn) _skillHandler->OnUpdate(_dtSk);
            _dtSk = 0;
        }
    }
    if (_ai) {
        _dtAI += dt;
        if (pawn ? BattleTestDialog::EnablePawnAI : BattleTestDialog::EnableHeroAI) _ai->OnUpdate(_dtAI);
        // Cleared even while the AI is switched off, so switching it on brings no backlog.
        _dtAI = 0;
    }
    if (_movement && (pawn ? BattleTestDialog::EnablePawnMove : BattleTestDialog::EnableHeroMove))
        _movement->UpdateMove(dt);
    if ((!pawn || BattleTestDialog::EnablePawnCtrlUpdate) && _controller) _controller->OnUpdate(dt);
    _dtStatus += dt;
    if (fifth) {
        if (!pawn || BattleTestDialog::EnablePawnModelUpdate) _model->OnUpdate(_dtStatus);
        // Cleared outside the switch for the same reason.
        _dtStatus = 0;
    }
    if ((!pawn || BattleTestDialog::EnablePawnViewUpdate) && _view) _view->OnUpdate(dt);
}

void ArmyServiceLocator::OnDestroy() {
    if (_movement) _movement->OnDestroy();
    if (_model) _model->OnDestroy();
    if (_skillHandler) _skillHandler->OnDestroy();
    if (_skillController) _skillController->OnDestroy();
    if (_controller) _controller->OnDestroy();
}

}  // namespace BattleLogic

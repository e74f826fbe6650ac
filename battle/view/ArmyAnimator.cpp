#include "battle/view/ArmyAnimator.h"

#include "engine/log.h"

namespace BattleLogic {

int AnimActionHelper::GetActionClipCount(AnimAction action) {
    switch (action) {
        case AnimAction::Move: return 14;
        case AnimAction::Idle: return 6;
        case AnimAction::Attack: return 12;
        case AnimAction::Issue:
        case AnimAction::Repel:
        case AnimAction::Dead:
        case AnimAction::Win: return 2;
        default: return 0;
    }
}

void ArmyAnimator::AddActionClip(AnimAction action, int index, float length, const std::string&) {
    _lengths[{static_cast<int>(action), index}] = length;
}

void ArmyAnimator::AddClipEvent(AnimAction action, int index, const std::string& evtName, float evtTime,
                                const std::string& extraParam) {
    clipEvents.push_back({action, index, evtName, evtTime, extraParam});
}

void ArmyAnimator::Play(AnimAction action, int index) { plays.emplace_back(action, index); }

float ArmyAnimator::GetNormalizedLength(AnimAction action, int index) const {
    auto it = _lengths.find({static_cast<int>(action), index});
    if (it != _lengths.end()) return it->second;
    eng::log::error("clip not loaded, state:" + std::to_string(static_cast<int>(action)) +
                    " index:" + std::to_string(index) + " bid:" + bid);
    return 0;
}

}  // namespace BattleLogic

#pragma once
// An animator for controller tests: it records what it is told to play and
// answers clip lengths from what it was given, so controller rules are read
// without clips or models.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/view/ArmyAnimator.h"
#include "engine/log.h"

namespace testing_support {

class RecordingAnimator : public BattleLogic::ArmyAnimator {
public:
    using AnimAction = BattleLogic::AnimAction;
    struct ClipEvent {
        AnimAction action;
        int index;
        std::string name;
        float time;
        std::string param;
    };

    void AddActionClip(AnimAction action, int index, float length, const std::string& /*path*/) {
        _lengths[{action, index}] = length;
    }
    void AddClipEvent(AnimAction action, int index, const std::string& evtName, float evtTime,
                      const std::string& extraParam) override {
        clipEvents.push_back({action, index, evtName, evtTime, extraParam});
    }
    void Play(AnimAction action, int index) override { plays.emplace_back(action, index); }
    bool IsStatePlaying(AnimAction state) const override { return !plays.empty() && plays.back().first == state; }
    float GetCurrentStatePlayingTime() const override { return 0; }
    float GetNormalizedLength(AnimAction action, int index) const override {
        auto it = _lengths.find({action, index});
        if (it != _lengths.end()) return it->second;
        eng::log::error("clip not loaded, state:" + BattleLogic::AnimActionHelper::GetName(action) +
                        ", index:" + std::to_string(index));
        return 0;
    }
    void SyncMoveAnimSpeed(int index) override { moveSpeedSyncs.push_back(index); }
    void SyncAttackAnimSpeed(float agile) override { attackSpeedSyncs.push_back(agile); }
    void ClearClipEvents() override { disposed = true; }

    std::vector<std::pair<AnimAction, int>> plays;
    std::vector<int> moveSpeedSyncs;
    std::vector<float> attackSpeedSyncs;
    std::vector<ClipEvent> clipEvents;
    bool disposed = false;

private:
    std::map<std::pair<AnimAction, int>, float> _lengths;
};

// The recorder behind an animator handle of a unit or horse.
inline RecordingAnimator& Rec(BattleLogic::ArmyAnimator& a) { return dynamic_cast<RecordingAnimator&>(a); }
inline const RecordingAnimator& Rec(const BattleLogic::ArmyAnimator& a) {
    return dynamic_cast<const RecordingAnimator&>(a);
}

}  // namespace testing_support

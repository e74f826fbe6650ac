#pragma once
// The two animators the army factory gives units: skeletal clips for heroes
// and their horses, baked vertex clips for pawns and theirs, each filed under
// an action and a clip index with the events the unit's controller listens
// to. Stand-ins (marked): they keep what they were given and play nothing,
// until the battle presentation issues build them on the engine's animator
// and on ZRAnimator. A second clip under an action and index replaces the
// first (several attack skills share indexes).
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/view/ArmyAnimator.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace eng {
class AnimationClip;
}
namespace ZRAnimation {
class ZRAnimClipAsset;
}

namespace BattleLogic {

class UnitClipAnimator : public ArmyAnimator {
public:
    struct Clip {
        std::string path;
        float length = 0;
        std::vector<ClipEvent> events;
    };

    // On the clip filed there; an error beginning "clip not loaded, state:"
    // and nothing kept when none is.
    void AddClipEvent(AnimAction action, int index, const std::string& evtName, float evtTime,
                      const std::string& extraParam) override;
    void OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) override {
        ++armyLoadFinishCount;
        loadedArmy = army;
    }

    // The clip under the action and index, or null.
    const Clip* FindClip(AnimAction action, int index) const;
    const std::map<std::pair<AnimAction, int>, Clip>& clips() const { return _clips; }

    int armyLoadFinishCount = 0;
    std::weak_ptr<ArmyServiceLocator> loadedArmy;

protected:
    void File(AnimAction action, int index, float length, const std::string& path);
    // The vertex clips keep one event per name: a second one moves the first.
    virtual bool OneEventPerName() const { return false; }

private:
    std::map<std::pair<AnimAction, int>, Clip> _clips;
};

class SkelAnimator : public UnitClipAnimator {
public:
    void AddActionClip(AnimAction action, int index, const eng::Ref<eng::AnimationClip>& clip,
                       const std::string& clipPath);
    using ArmyAnimator::AddActionClip;
};

class VertAnimator : public UnitClipAnimator {
public:
    // The asset takes the file name of the path (without extension) as its name.
    void AddActionClip(AnimAction action, int index, const eng::Ref<ZRAnimation::ZRAnimClipAsset>& clip,
                       const std::string& clipPath);
    using ArmyAnimator::AddActionClip;

protected:
    bool OneEventPerName() const override { return true; }
};

// The receiver of a hero model's skeletal clip events. Stand-in (marked): it
// only marks the model, until the battle presentation issue builds it.
class SkelAnimEventReceiver : public eng::Behaviour {
public:
    SkelAnimEventReceiver() = default;
    SkelAnimEventReceiver(const SkelAnimEventReceiver&) = default;
    ENG_CLONEABLE(SkelAnimEventReceiver)
};

}  // namespace BattleLogic

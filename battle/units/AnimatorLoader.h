#pragma once
// A unit's animator filled with its clips by action and index, and with the
// clip events its controller acts on (attack hits, combo steps, casts). Clip
// names come from the soldier definition: asset keys under the root of the
// animator's kind; "0" or an empty name means no clip.
#include <memory>
#include <optional>
#include <string>

#include "battle/view/ArmyAnimator.h"
#include "data/CardTypes.h"
#include "engine/scene.h"

class CardBaseModel;
class SoldierBaseModel;

namespace BattleLogic {

class MountCtrl;

class AnimatorLoader {
public:
    AnimatorLoader() = delete;

    enum class AnimatorType : int { SkeletonAnimator = 0, VertexAnimator = 1 };

    static constexpr float kShieldAttackEventTime = 0.492f;
    static constexpr float kCritUpEventTime = 0.924f;
    static constexpr float kCavalryAttackEventTime = 0.333f;

    // Skeletal for a hero card, vertex clips for every other one.
    static std::shared_ptr<ArmyAnimator> LoadAnimator(eng::SceneObject& entity, const CardBaseModel& cardModel,
                                                          bool usedInExhibition, int bid, bool forceLoadAllAnim,
                                                          bool loadFailAnim);
    // The horse's clips, of its rider's kind, stored in the mount; no events.
    static std::shared_ptr<ArmyAnimator> LoadMountAnimator(::CardType riderCardType,
                                                               const SoldierBaseModel& mountSoldier,
                                                               eng::SceneObject& mount, MountCtrl& mountCtrl,
                                                               bool usedInExhibition);
    // One clip; its length, or none when the path names no clip or the clip is missing (logged).
    static std::optional<float> LoadActionClip(ArmyAnimator& animator, AnimatorType type, AnimAction action,
                                               int index, const std::string& path);

private:
    static void LoadSingleAttack(ArmyAnimator& animator, AnimatorType type, const std::string& path, float time,
                                 int index);
    static void LoadComboAttack(ArmyAnimator& animator, AnimatorType type, const std::string& path,
                                const std::string& times, int index, const std::string& objectName);
};

}  // namespace BattleLogic

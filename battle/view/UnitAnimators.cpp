#include "battle/view/UnitAnimators.h"

#include "engine/anim_events.h"
#include "engine/assets/store.h"
#include "engine/log.h"
#include "presentation/anim/ZRAnimClip.h"

namespace BattleLogic {

void UnitClipAnimator::File(AnimAction action, int index, float length, const std::string& path) {
    ArmyAnimator::AddActionClip(action, index, length, path);
    _clips[{action, index}] = Clip{path, length, {}};
}

const UnitClipAnimator::Clip* UnitClipAnimator::FindClip(AnimAction action, int index) const {
    auto it = _clips.find({action, index});
    return it == _clips.end() ? nullptr : &it->second;
}

void UnitClipAnimator::AddClipEvent(AnimAction action, int index, const std::string& evtName, float evtTime,
                                    const std::string& extraParam) {
    auto it = _clips.find({action, index});
    if (it == _clips.end()) {
        eng::log::error("clip not loaded, state:" + std::to_string(static_cast<int>(action)) +
                        " index:" + std::to_string(index) + " event:" + evtName + " bid:" + bid);
        return;
    }
    if (OneEventPerName())
        for (auto& e : it->second.events)
            if (e.name == evtName) {
                e.time = evtTime;
                return;
            }
    it->second.events.push_back({action, index, evtName, evtTime, extraParam});
}

void SkelAnimator::AddActionClip(AnimAction action, int index, const eng::Ref<eng::AnimationClip>& clip,
                                 const std::string& clipPath) {
    if (const eng::AnimationClip* c = clip.get()) File(action, index, c->length, clipPath);
}

void VertAnimator::AddActionClip(AnimAction action, int index, const eng::Ref<ZRAnimation::ZRAnimClipAsset>& clip,
                                 const std::string& clipPath) {
    ZRAnimation::ZRAnimClipAsset* c = clip.get();
    if (!c) return;
    c->set_name(eng::assets::stem_of(clipPath));
    File(action, index, c->length(), clipPath);
}

}  // namespace BattleLogic

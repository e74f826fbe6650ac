/*
 * Creates, shares and releases the effect objects of statuses, and plays the short effect and
 * sound of a hit. Two maps keyed by effect path hold the reference count and the object.
 * CreateEffect raises the count or builds the object through CreateOnAnchor, and DestroyEffect
 * lowers it and returns the object to the pool at zero. ShowSufferEffect is static and touches
 * neither map; its objects are released by a timer.
 */
#include "battle/status/ArmyStatusEffectManager.h"

#include <exception>
#include <vector>

#include "battle/ArmyBaseModel.h"
#include "battle/core/BFUtils.h"
#include "battle/skills/ArmyStatus.h"
#include "battle/skills/ArmyStatusManager.h"
#include "battle/status/ArmyStatusBaseModel.h"
#include "battle/status/NetCasterData.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "cards/SkillBase.h"
#include "cards/SkillInfo.h"
#include "engine/log.h"
#include "framework/ObjectPoolManager.h"
#include "presentation/audio/AudioManager.h"

namespace BattleLogic {

namespace {

bool StatusEffectPathIsNone(const std::string& path) { return path.empty() || path == "0"; }

// A path whose file name (without its extension) is "0" or empty names no
// effect: the rows' "0" and empty cells under the effect folder.
bool StatusEffectFileIsNone(const std::string& path) {
    // For "fx/0.prefab" the extension is cut to give "fx/0", and the part after the slash is "0",
    // so there is no effect. In "a.b/c" the dot lies before the slash, belongs to the folder and
    // is kept.
    std::string stem = path;
    const size_t slash = stem.rfind('/');
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.resize(dot);
    const std::string name = slash == std::string::npos ? stem : stem.substr(slash + 1);
    return name.empty() || name == "0";
}

std::string StatusModelTypeName(StatusModelType type) {
    switch (type) {
        case StatusModelType::Army: return "Army";
        case StatusModelType::Corps: return "Corps";
    }
    return std::to_string(static_cast<int>(type));
}

std::string BuffAnchorName(BuffAnchor anchor) {
    switch (anchor) {
        case BuffAnchor::Foot: return "Foot";
        case BuffAnchor::Head: return "Head";
        case BuffAnchor::Body: return "Body";
    }
    return std::to_string(static_cast<int>(anchor));
}

}  // namespace

eng::Ref<eng::SceneObject> ArmyStatusEffectManager::CreateEffect(const ArmyStatus& status) {
    const std::string& path = status.effectPath;
    if (StatusEffectPathIsNone(path)) return {};
    // A path already counted reuses its object, so a second status with the same effect adds a
    // reference and no second object.
    if (auto counted = _dicEffectCount.find(path); counted != _dicEffectCount.end()) {
        ++counted->second;
        auto stored = _dicEffectObject.find(path);
        if (stored == _dicEffectObject.end() || !stored->second) {
            eng::log::warning("断言失败! 没有找到此特效对象：" + path);
            return {};
        }
        return stored->second;
    }
    if (StatusEffectFileIsNone(path)) return {};
    const StatusModelType kind = _model ? _model->Type() : StatusModelType::Army;
    // Refused before anything is fetched or counted, so a corps leaves no entry behind.
    if (!_model || kind != StatusModelType::Army) {
        eng::log::warning("未定义此类型：" + StatusModelTypeName(kind));
        return {};
    }
    eng::Ref<eng::SceneObject> made;
    // An exception while building the effect is logged and ends here, so a broken effect does not
    // stop the status itself from being applied.
    try {
        made = CreateOnAnchor(status);
    } catch (const std::exception& e) {
        eng::log::error(std::string("ERROR! 创建受法特效失败：") + e.what());
        return {};
    }
    if (!made) return {};
    // Both maps gain the path together, and only once an object exists; a failed creation is tried
    // afresh by the next status.
    _dicEffectCount[path] = 1;
    _dicEffectObject[path] = made;
    return made;
}

eng::Ref<eng::SceneObject> ArmyStatusEffectManager::CreateOnAnchor(const ArmyStatus& status) {
    auto* model = dynamic_cast<ArmyBaseModel*>(_model);
    eng::Ref<eng::SceneObject> fx = BFUtils::FetchFXPrefab(status.effectPath);
    eng::SceneObject* go = fx.get();
    if (!go) return {};
    eng::Transform* anchor = nullptr;
    switch (status.buffAnchor) {
        case BuffAnchor::Body: anchor = model ? model->BuffBodyAnchor() : nullptr; break;
        case BuffAnchor::Head: anchor = model ? model->BuffHeadAnchor() : nullptr; break;
        case BuffAnchor::Foot: anchor = model ? model->BuffFootAnchor() : nullptr; break;
        default: eng::log::warning("ERROR anchor: " + BuffAnchorName(status.buffAnchor));
    }
    // Parenting comes before the local reset: the zero position, identity rotation and unit scale
    // must be relative to the anchor, and a pooled object may still carry values from its last
    // use.
    eng::Transform& t = go->transform();
    if (anchor) t.set_parent(anchor, true);
    go->set_name(status.effectPath);
    t.set_local_position({0, 0, 0});
    t.set_local_rotation(eng::Quat::identity());
    t.set_local_scale({1, 1, 1});
    return fx;
}

void ArmyStatusEffectManager::DestroyEffect(ArmyStatusItem& item) {
    // An item without an effect object gives back no reference.
    if (!item.goEffect) return;
    const std::string path = item.status ? item.status->effectPath : std::string();
    auto counted = _dicEffectCount.find(path);
    auto stored = _dicEffectObject.find(path);
    if (counted != _dicEffectCount.end() && stored != _dicEffectObject.end()) {
        // With three statuses on one path the count goes 3, 2, 1, and the third removal brings it
        // to 0 and releases the object.
        if (--counted->second < 1) {
            // Copied first, because erasing the entry invalidates the iterator.
            eng::Ref<eng::SceneObject> go = stored->second;
            _dicEffectCount.erase(counted);
            _dicEffectObject.erase(stored);
            if (go) ObjectPoolManager::DestroyPooled(go);
        }
    } else {
        eng::log::warning("断言失败，此状态有特效，但是确没有在容器中找到");
    }
    // Cleared in either case, so a repeated call for this item cannot lower the count twice.
    item.goEffect = nullptr;
}

// Afterwards CreateEffect yields nothing, as the null model is refused, and DestroyEffect finds no
// entry, so it logs and clears the item.
void ArmyStatusEffectManager::Destroy() {
    _dicEffectCount.clear();
    _dicEffectObject.clear();
    _model = nullptr;
}

// The index picks the effect and the sound separately. With two effects and three sounds, index 2
// plays a sound with no effect; an index past both lists shows nothing.
void ArmyStatusEffectManager::ShowSufferEffect(const NetCasterData& casterData, const SkillInfo& skillInfo,
                                               const ArmyServiceLocator& target, int index) {
    const SkillBase* base = skillInfo.skBase.get();
    ArmyBaseModel* targetModel = target.model();
    if (!base || index < 0 || !targetModel) return;
    const auto i = static_cast<size_t>(index);
    const std::string effect = i < base->sSufferEffect.size() ? base->sSufferEffect[i] : std::string();
    if (!effect.empty()) {
        ArmyRef caster = ArmyManager::Inst().GetAliveArmy(casterData.bid);
        eng::Ref<eng::SceneObject> fx = BFUtils::FetchFXPrefab(effect);
        if (eng::SceneObject* go = fx.get()) {
            // The timed release is set as soon as the object exists, so it holds whichever parent
            // is chosen below.
            ObjectPoolManager::DestroyPooled(fx, kSufferEffectSeconds);
            std::vector<eng::Transform*> anchors;
            // Anchors that no longer exist are dropped, so the choice below works on live
            // transforms.
            for (const auto& a : targetModel->HitAnchors())
                if (eng::Transform* t = a.get()) anchors.push_back(t);
            eng::Transform* parent = nullptr;
            eng::Transform& t = go->transform();
            // A dead or missing caster gives no direction to face, so the effect keeps a neutral
            // rotation and takes the first anchor, or the target's own transform if there is none.
            if (!caster || !caster->gameObject) {
                t.set_rotation(eng::Quat::identity());
                parent = !anchors.empty() ? anchors.front()
                         : target.gameObject ? &target.gameObject->transform()
                                             : nullptr;
            } else {
                // The direction runs from caster to target: a caster at x 2 and a target at x 7
                // give +5, pointing away from the caster.
                t.set_rotation(eng::look_rotation(target.position() - caster->position()));
                parent = BFUtils::MinDistanceAnchor(anchors, caster->gameObject->transform());
                if (!parent && target.gameObject) parent = &target.gameObject->transform();
            }
            if (parent) t.set_parent(parent, true);
            // Rotation is left out of this reset, which would otherwise wipe the facing chosen
            // above.
            t.set_local_position({0, 0, 0});
            t.set_local_scale({1, 1, 1});
        }
    }
    const std::string sound = i < base->sSufferSound.size() ? base->sSufferSound[i] : std::string();
    if (!sound.empty()) AudioManager::PlayClip3D(sound, target.position(), 1);
}

}  // namespace BattleLogic

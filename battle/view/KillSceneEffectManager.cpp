/*
 * Swaps the shaders of renderers for the kill scene and puts them back from records. Opening
 * records and switches the heroes' renderers, switches the attack effects recorded so far, then
 * sets the camera's replacement shader; Close undoes these in turn. Two record maps share one
 * rule: a renderer is recorded before its shader is changed, since the record reads the shader in
 * place at that moment. The open flag decides whether an attack effect is switched on arrival or
 * waits for the next opening.
 */
#include "battle/view/KillSceneEffectManager.h"

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/BCameraComp.h"
#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/perspective_camera.h"
#include "engine/runtime.h"

namespace BattleLogic {

namespace {
constexpr const char* kKillSceneHeroSign = "hero_";
constexpr const char* kKillSceneShadowSign = "BlobShadow";

// Searching backwards from position 0 can match only at the start: "hero_body" begins with
// "hero_", while "my_hero_body" does not.
bool KillSceneStartsWith(const std::string& name, const char* sign) { return name.rfind(sign, 0) == 0; }

std::vector<eng::Renderer*> KillSceneRenderers(eng::SceneObject& go) {
    return go.get_all_in_children<eng::Renderer>();
}
}  // namespace

// Reads the shader the material has right now, so it must run before SetShader. A renderer without
// a material leaves originShader empty.
KillSceneEffectManager::MatAndShader::MatAndShader(eng::Renderer& r) : renderer(r) {
    if (eng::Material* material = r.material()) originShader = material->shader;
}

std::string KillSceneEffectManager::MatAndShader::Reset() {
    if (eng::Renderer* r = renderer.get())
        if (eng::Material* material = r->material()) material->shader = originShader;
    eng::Shader* shader = originShader.get();
    return shader ? shader->name() : std::string();
}

// One record per renderer. The key joins slot and generation, so a renderer with the same slot but
// another generation gets its own record. A known key has its record replaced in place, which
// keeps the order and the stored indices valid; a new key stores the current size as its index, so
// the index must be added before the record.
void KillSceneEffectManager::RecordMap::Put(eng::Renderer& renderer) {
    const uint64_t key = Key(renderer);
    auto found = _index.find(key);
    if (found != _index.end()) {
        _records[found->second] = MatAndShader(renderer);
        return;
    }
    _index.emplace(key, _records.size());
    _records.emplace_back(renderer);
}

KillSceneEffectManager& KillSceneEffectManager::Inst() { return eng::reset_static<KillSceneEffectManager>(); }

// The flag is set before loading, so the four loads are attempted once and not repeated on later
// calls.
void KillSceneEffectManager::Load() {
    if (_loaded) return;
    _loaded = true;
    _killEffect = ZRResources::Load<eng::Shader>(kKillEffectPath);
    _killEffect_2D = ZRResources::Load<eng::Shader>(kKillEffect2DPath);
    _BattleEffectShader = ZRResources::Load<eng::Shader>(kEffectShaderPath);
    _KillSceneArmyShader = ZRResources::Load<eng::Shader>(kArmyShaderPath);
}

void KillSceneEffectManager::SetShader(eng::Renderer& renderer, const eng::Ref<eng::Shader>& shader) {
    // The renderer's own material copy: shared materials stay as they are.
    if (eng::Material* material = renderer.material()) material->shader = shader;
}

// Opening while open is ignored, so Open_2D after Open keeps the first camera shader until Close.
// Only the model records are dropped here; the attack-effect records were collected beforehand and
// are needed below.
void KillSceneEffectManager::OpenEffect(bool is2D) {
    if (_isOpenKillSceneEffect) return;
    Load();
    _mat2shader.Clear();
    _isOpenKillSceneEffect = true;
    for (const auto& [bid, army] : ArmyManager::Inst().AllArmies()) {
        (void)bid;
        if (!army || !army->model() || army->model()->CardType != ::CardType::Hero) continue;
        if (eng::SceneObject* go = army->gameObject.get()) RecordArmyRendererAndShader(*go, kKillSceneHeroSign);
    }
    // A record can outlive its renderer; such an entry is logged and the loop goes on with the
    // rest.
    for (auto& record : _attackEffectMat2Shader.records()) {
        if (eng::Renderer* r = record.renderer.get()) SetShader(*r, _BattleEffectShader);
        else eng::log::error("Attack effect key == null");
    }
    if (BCameraComp* comp = BCameraComp::Inst())
        if (eng::PerspectiveCamera* camera = comp->Camera())
            camera->set_replacement_shader(is2D ? _killEffect_2D : _killEffect, "RenderType");
}

// Shadows are tested first, so they are neither recorded nor switched. With the sign "hero_", a
// part named "hero_body" gets the army shader and one named "weapon" the effect shader.
void KillSceneEffectManager::RecordArmyRendererAndShader(eng::SceneObject& go, const std::string& bodySign) {
    for (eng::Renderer* r : KillSceneRenderers(go)) {
        const std::string& name = r->owner().name();
        if (KillSceneStartsWith(name, kKillSceneShadowSign)) continue;
        _mat2shader.Put(*r);
        SetShader(*r, KillSceneStartsWith(name, bodySign.c_str()) ? _KillSceneArmyShader : _BattleEffectShader);
    }
}

void KillSceneEffectManager::AddRecord(const eng::Ref<eng::SceneObject>& go) {
    if (!go) return;
    Load();
    for (eng::Renderer* r : KillSceneRenderers(*go)) {
        // Recording a switched renderer again would store the effect shader as its original, and
        // Close would then restore the wrong one.
        if (_mat2shader.Contains(*r)) continue;
        _mat2shader.Put(*r);
        SetShader(*r, _BattleEffectShader);
    }
}

void KillSceneEffectManager::RecordAttackEffect(const eng::Ref<eng::SceneObject>& go) {
    if (!go) return;
    for (eng::Renderer* r : KillSceneRenderers(*go)) {
        if (_attackEffectMat2Shader.Contains(*r)) continue;
        _attackEffectMat2Shader.Put(*r);
        // With the look off the effect keeps its own shader, and the record lets OpenEffect switch
        // it later.
        if (_isOpenKillSceneEffect) SetShader(*r, _BattleEffectShader);
    }
}

// Does nothing unless the look is open. The records stay after the restore, so the next opening
// can switch the same attack effects again.
void KillSceneEffectManager::Close() {
    if (!_isOpenKillSceneEffect) return;
    _isOpenKillSceneEffect = false;
    if (BCameraComp* comp = BCameraComp::Inst())
        if (eng::PerspectiveCamera* camera = comp->Camera()) camera->reset_replacement_shader();
    for (auto& record : _mat2shader.records()) record.Reset();
    for (auto& record : _attackEffectMat2Shader.records()) record.Reset();
}

// The camera's replacement shader is left as it is, and a Close after this returns at once because
// the flag is off. To restore an open look, call Close first.
void KillSceneEffectManager::Clear() {
    _isOpenKillSceneEffect = false;
    _mat2shader.Clear();
    _attackEffectMat2Shader.Clear();
}

}  // namespace BattleLogic

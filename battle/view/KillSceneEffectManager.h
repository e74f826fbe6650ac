#pragma once
// The kill-scene look: the battle camera draws the scene with a replacement
// shader, hero bodies with the kill-scene army shader and every other model
// part and effect with the kill-scene effect shader. Each changed renderer's
// own shader is remembered, so closing the look restores it exactly; while
// the look is on, effects fetched later are switched as they come.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/asset.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace BattleLogic {

class KillSceneEffectManager {
public:
    static constexpr const char* kKillEffectPath = "BuildOut/Shaders/Q41/Battle/KillEffect.shader";
    static constexpr const char* kKillEffect2DPath = "BuildOut/Shaders/Q41/Battle/KillEffect_2D.shader";
    static constexpr const char* kEffectShaderPath = "BuildOut/Shaders/Q41/Battle/KillScene_EffectObj.shader";
    static constexpr const char* kArmyShaderPath = "BuildOut/Shaders/Q41/Battle/KillScene_Army.shader";

    // One changed renderer and the shader its own material had before.
    struct MatAndShader {
        explicit MatAndShader(eng::Renderer& renderer);
        // Puts the shader back while the renderer exists; its name either way.
        std::string Reset();

        eng::Ref<eng::Renderer> renderer;
        eng::Ref<eng::Shader> originShader;
    };

    // Every battle fetches effects through it, and nothing opens the look:
    // the four shaders are loaded when the look is first used.
    static KillSceneEffectManager& Inst();

    bool isOpenKillSceneEffect() const { return _isOpenKillSceneEffect; }
    void Open() { OpenEffect(false); }
    void Open_2D() { OpenEffect(true); }
    void Close();
    // Records and switches a newly fetched effect.
    void AddRecord(const eng::Ref<eng::SceneObject>& go);
    // Records an attack effect; switched only while the look is on.
    void RecordAttackEffect(const eng::Ref<eng::SceneObject>& go);
    // The look off and every record forgotten, nothing restored.
    void Clear();

    size_t recordCount() const { return _mat2shader.size(); }
    size_t attackEffectCount() const { return _attackEffectMat2Shader.size(); }

private:
    // Records by renderer, in the order they were first made.
    class RecordMap {
    public:
        bool Contains(const eng::Renderer& renderer) const { return _index.count(Key(renderer)) != 0; }
        void Put(eng::Renderer& renderer);
        void Clear() {
            _records.clear();
            _index.clear();
        }
        size_t size() const { return _records.size(); }
        std::vector<MatAndShader>& records() { return _records; }

    private:
        static uint64_t Key(const eng::Renderer& r) { return (uint64_t{r.slot()} << 32) | r.generation(); }
        std::vector<MatAndShader> _records;
        std::unordered_map<uint64_t, size_t> _index;
    };

    void Load();
    void OpenEffect(bool is2D);
    void RecordArmyRendererAndShader(eng::SceneObject& go, const std::string& bodySign);
    static void SetShader(eng::Renderer& renderer, const eng::Ref<eng::Shader>& shader);

    bool _loaded = false;
    bool _isOpenKillSceneEffect = false;
    RecordMap _mat2shader;
    RecordMap _attackEffectMat2Shader;
    eng::Ref<eng::Shader> _killEffect;
    eng::Ref<eng::Shader> _killEffect_2D;
    eng::Ref<eng::Shader> _BattleEffectShader;
    eng::Ref<eng::Shader> _KillSceneArmyShader;
};

}  // namespace BattleLogic

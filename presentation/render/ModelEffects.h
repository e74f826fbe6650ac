#pragma once
// How a unit's model changes its look through its materials: the named render
// modes (stealth, selection rims, ...), the hit flash, the dissolve, the
// marble look, the shadows, and the static material tweaks. The property,
// keyword and pass names are the interface with the game's shaders.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/renderer.h"
#include "framework/HotBehaviour.h"

namespace eng {
class Graphic;
class SceneObject;
}  // namespace eng
enum class CardType : int;

// Collects a hero model's materials once, when made: each renderer's own first
// material and the materials drawing it inside a combined mesh. Any other
// model (or one without a unit) collects nothing, so its effects change
// nothing.
class ModelEffectBase : public HotBehaviour {
    ZR_CLASS(ModelEffectBase, HotBehaviour, "ModelEffectBase")

public:
    void AddMat(eng::Material* mat);
    void AddMats(const std::vector<eng::Ref<eng::Material>>* mats);
    // The shader pass "Always" (the outline) on every collected material.
    void SetOutlineState(bool isEnabel);
    const std::vector<eng::Ref<eng::Material>>& mats() const { return _mats; }

protected:
    void Awake();
    virtual void Start() {}
    // Every collected material still alive.
    template <class F>
    void ForEachMat(F&& f) {
        for (auto& m : _mats)
            if (auto* p = m.get()) f(*p);
    }
    std::vector<eng::Ref<eng::Material>> _mats;
};

enum class RenderType : int {
    DEFAULT = 0,
    LOCKED_HERO = 1,
    STEALTH_BLUE = 2,
    STEALTH_RED = 3,
    INVISIBLE = 4,
    DANGEROUS = 5,
    SELECT_GREEN = 6,
    SELECT_YELLOW = 7,
};

struct RenderData {
    float alpha = 0;
    bool isOpenOutline = false;
    bool isOpenRim = false;
    float rimPower = 0;
    eng::Color rimColor{0, 0, 0, 0};
    bool isOnlyDisplayRimcolor = false;
    float rimIntensity = 0;
    bool isOpenBlackBody = false;
};

class ModelRenderCtrl : public ModelEffectBase {
    ZR_CLASS(ModelRenderCtrl, ModelEffectBase, "ModelRenderCtrl")

public:
    static constexpr float dAlpha = 1;
    static constexpr bool dOpenOutline = false;
    static constexpr bool dOpenRim = false;
    static constexpr float dRimPower = 4;
    static constexpr bool dOnlyDisplayRimcolor = false;
    static constexpr float dRimIntensity = 1;
    static constexpr bool dOpenBlackBody = false;
    static eng::Color dRimColor() { return {1, 1, 1, 1}; }

    float alpha = 1;
    bool isOpenOutline = true;
    bool isOpenRim = false;
    float rimPower = 0.5f;
    eng::Color rimColor{1, 1, 1, 1};
    bool isOnlyDisplayRimcolor = false;
    float rimIntensity = 1;
    bool isOpenBlackBody = false;

    void ChangeRenderMode(RenderType rType);
    // The mode's shared record; a value outside the modes warns and gives DEFAULT's.
    static const RenderData& LoadRenderData(RenderType rType);
    void Play();
    void SetAlpha(float value);
    void SetRimState(bool isEnabel, eng::Color color, float power, float intensity);
    void SetOnlyDisplayRimcolorState(bool onlyDisplayRimColor);
    void SetBlackBody(bool openBlackBody);
    void InitSet(CardType type);

    RenderType rType() const { return _rType; }

protected:
    void Start() override { ModelEffectBase::Start(); }

private:
    RenderType _rType = RenderType::DEFAULT;
    const RenderData* _rData = nullptr;
};

// The hit flash: "_ColorGlitter" rises linearly to the grey over `duration`
// and falls back; the frame that ends it writes transparent black.
class ModelGlitter : public ModelEffectBase {
    ZR_CLASS(ModelGlitter, ModelEffectBase, "ModelGlitter")

public:
    float duration = 0.26f;
    eng::Color glitterColor{168.f / 255.f, 168.f / 255.f, 168.f / 255.f, 1};

    // A flash in progress goes on.
    void Play() { _isStart = true; }
    void Stop();
    void Update() override;
    bool isPlaying() const { return _isStart; }

private:
    bool _isStart = false;
    bool _isBack = false;
    float _timer = 0;
};

// Dissolve: "_Threshold" 0 whole, 1 gone. A start switches at once; the run
// it replaces stops without its callback.
class ModelMeltCtrl : public ModelEffectBase {
    ZR_CLASS(ModelMeltCtrl, ModelEffectBase, "ModelMeltCtrl")

public:
    using BirthCallback = std::function<void()>;
    using BurnCallback = std::function<void()>;
    static constexpr float EDGE_LENGTH = 0.03f;

    float speed = 2;

    ModelMeltCtrl* StartBurn(BurnCallback callback);
    ModelMeltCtrl* StartBirth(BirthCallback callback);
    void SetThreshold(float threshold);
    void SetEdgeLength(float length);
    ModelMeltCtrl* SetNoise(eng::Ref<eng::Texture> noise);
    ModelMeltCtrl* SetEdgeColor(eng::Color color);
    void Update() override;
    float threshold() const { return _threshold; }

private:
    ModelMeltCtrl* BeginRun(bool birth);

    float _threshold = 0;
    bool _isBirth = false;
    bool _isBurn = false;
    BirthCallback _birthCallBack;
    BurnCallback _burnCallBack;
};

// The marble look of the capture scene: one frame after start every renderer's
// own material gets the statue shader, then the settings are written each frame.
class StatueRenderer : public HotBehaviour {
    ZR_CLASS(StatueRenderer, HotBehaviour, "StatueRenderer")

public:
    static constexpr const char* kDefaultTexture = "BuildOut/Textures/BattleHero/大理石.jpg";
    static constexpr const char* kShader = "BuildOut/Shaders/Q41/Statue.shader";

    eng::Ref<eng::Texture> statueTxt;
    eng::Color tint{1, 1, 1, 1};
    float statueDegree = 1;
    float brightness = 1;
    eng::Vec2 statueScale{10, 10};
    eng::Vec2 statueOffset{0, 0};

    void Update() override;
    bool checked() const { return _check; }

private:
    void Start();
    eng::Routine Setup();

    std::vector<eng::Ref<eng::Renderer>> _renders;
    bool _check = false;
    int _length = 0;
};

// The model's simple shadow object, and the planar-shadow material.
class ShadowCtrl : public HotBehaviour {
    ZR_CLASS(ShadowCtrl, HotBehaviour, "ShadowCtrl")

public:
    static constexpr const char* kPlanarShadow = "BuildOut/Materials/PlanarShadowV2.mat";

    void Hide();
    static void ShowPlanarShadow(eng::SceneObject& model);
    static void RemovePlanarShadow(eng::SceneObject& go);

private:
    void Start();
    eng::Ref<eng::Transform> _thisTrans;
};

namespace Q41ShaderHelper {
inline constexpr const char* equipNormalShader = "BuildOut/Shaders/Q41/BattleUnitStandardInstancing.shader";
inline constexpr const char* equipSelectedShader = "BuildOut/Shaders/Q41/DetailEquipment.shader";

// A copy of `mat` drawn without ambient light.
std::shared_ptr<eng::Material> DisableAmbient(const eng::Material& mat);
void DisableAmbient(eng::SceneObject& go);
void ChangeEquipmentShader(eng::SceneObject& go, bool selected, eng::Color outlineColor, eng::Color rimColor);
void SetForwardAddEnable(eng::Material& mat, bool enable);
void SetForwardAddEnable(eng::SceneObject& go, bool enable);
void SetUIOutlineState(eng::Graphic& img, bool isShow);
}  // namespace Q41ShaderHelper

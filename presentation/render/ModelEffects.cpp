/*
 * Changes a model's look by writing properties, keywords and passes on its materials.
 * ModelEffectBase gathers material references in Awake, and the render-mode, flash and dissolve
 * components write to that list through ForEachMat. A render mode is applied at once, while the
 * flash and the dissolve advance a little in each Update. StatueRenderer finds its renderers
 * itself and works on their current materials. The planar shadow and Q41ShaderHelper functions act
 * directly on the object they are given, and the helpers that swap in a copied material have
 * OwnedMaterials keep it.
 */
#include "presentation/render/ModelEffects.h"

#include <array>

#include "data/CardTypes.h"
#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/routine.h"
#include "engine/runtime.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/MaterialEffects.h"
#include "presentation/MeshCombinedRecord.h"
#include "presentation/PresentationHooks.h"
#include "presentation/render/OwnedMaterials.h"

namespace {

constexpr const char* kOutlinePass = "Always";
constexpr const char* kForwardAddPass = "ADD";

eng::Color Scaled(eng::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

// Gives the renderer `mat` as its first material, kept alive by its object.
void GiveOwnMaterial(eng::Renderer& r, std::shared_ptr<eng::Material> mat) {
    eng::Material* kept = OwnedMaterials::Keep(r.owner(), std::move(mat));
    if (r.shared_materials.empty()) r.shared_materials.emplace_back();
    r.shared_materials[0] = eng::Ref<eng::Material>(kept);
}

// The material stores its shader's name beside the reference, so the two are changed together. A
// null shader leaves the old name.
void SetShader(eng::Material& mat, const eng::Ref<eng::Shader>& shader) {
    mat.shader = shader;
    if (auto* s = shader.get()) mat.shader_name = s->name();
}

}  // namespace

// ---------------------------------------------------------------- ModelEffectBase

void ModelEffectBase::RegisterMembers(eng::rt::ClassBuilder<ModelEffectBase>& c) {
    c.method("SetOutlineState", &ModelEffectBase::SetOutlineState);
}

void ModelEffectBase::Awake() {
    // Materials added through AddMat or AddMats before this point are dropped, so they have to be
    // added after Awake.
    _mats.clear();
    // Only a hero's model changes its look; without a unit there is no type to go by.
    if (!PresentationHooks::inst().isHeroUnit(*gameObject)) return;
    for (auto* r : gameObject->get_all_in_children<eng::Renderer>()) {
        if (auto* own = r->material()) _mats.emplace_back(own);
        if (auto* combined = MeshCombinedRecord::Instance().GetCombinedMats(*r))
            _mats.insert(_mats.end(), combined->begin(), combined->end());
    }
}

// The new material receives nothing that was written earlier; a render mode reaches it at the next
// Play.
void ModelEffectBase::AddMat(eng::Material* mat) { _mats.emplace_back(mat); }

void ModelEffectBase::AddMats(const std::vector<eng::Ref<eng::Material>>* mats) {
    // A null list is accepted and adds nothing.
    if (mats) _mats.insert(_mats.end(), mats->begin(), mats->end());
}

void ModelEffectBase::SetOutlineState(bool isEnabel) {
    ForEachMat([&](eng::Material& m) { m.set_shader_pass_enabled(kOutlinePass, isEnabel); });
}

// ---------------------------------------------------------------- ModelRenderCtrl

namespace {

RenderData Record(float alpha, bool rim, float power, eng::Color color, bool onlyRim, float intensity, bool blackBody) {
    RenderData d;
    d.alpha = alpha;
    // No mode shows the outline, so it isn't a parameter. Any ChangeRenderMode therefore turns off
    // the outline that ModelRenderCtrl's field has on by default.
    d.isOpenOutline = false;
    d.isOpenRim = rim;
    d.rimPower = power;
    d.rimColor = color;
    d.isOnlyDisplayRimcolor = onlyRim;
    d.rimIntensity = intensity;
    d.isOpenBlackBody = blackBody;
    return d;
}

// One shared record per mode, in the order of RenderType.
const std::array<RenderData, 8>& RenderTable() {
    constexpr eng::Color white{1, 1, 1, 1};
    // The blue rim's components stand unscaled, as the shaders were tuned with them.
    static const std::array<RenderData, 8> table{
        Record(1, false, 0, {0, 0, 0, 0}, false, 0, false),          // DafaultData
        Record(1, true, 4, white, false, 1, true),                   // LockedHeroData
        Record(0.5f, true, 2, {0, 169, 245, 1}, true, 1.5f, false),  // StealthBlueData
        Record(1, true, 5, white, true, 1, false),                   // StealthRedData
        Record(0, false, 4, white, false, 1, false),                 // InvisibleData
        Record(1, true, 2, {1, 0, 0, 1}, false, 1, false),           // DangerousData
        Record(1, true, 2, {0, 1, 0, 1}, false, 1, false),           // SelectGreenData
        Record(1, true, 5, {1, 235.f / 255.f, 4.f / 255.f, 1}, false, 1, false),  // SelectBlueData
    };
    // The table lives as long as the program, so the references LoadRenderData returns and the
    // pointer ModelRenderCtrl keeps stay valid.
    return table;
}

}  // namespace

void ModelRenderCtrl::RegisterMembers(eng::rt::ClassBuilder<ModelRenderCtrl>& c) {
    c.field("alpha", &ModelRenderCtrl::alpha);
    c.field("isOpenOutline", &ModelRenderCtrl::isOpenOutline);
    c.field("isOpenRim", &ModelRenderCtrl::isOpenRim);
    c.field("rimPower", &ModelRenderCtrl::rimPower);
    c.field("rimColor", &ModelRenderCtrl::rimColor);
    c.field("isOnlyDisplayRimcolor", &ModelRenderCtrl::isOnlyDisplayRimcolor);
    c.field("rimIntensity", &ModelRenderCtrl::rimIntensity);
    c.field("isOpenBlackBody", &ModelRenderCtrl::isOpenBlackBody);
    c.method("Play", &ModelRenderCtrl::Play);
}

const RenderData& ModelRenderCtrl::LoadRenderData(RenderType rType) {
    const auto& table = RenderTable();
    const int v = static_cast<int>(rType);
    // The enum can be cast from any int, so both ends are checked: with eight records, 8 and -1
    // both fall back to the first one.
    if (v < 0 || v >= static_cast<int>(table.size())) {
        eng::log::warning("未找到此模型渲染类型：" + std::to_string(v));
        return table[0];
    }
    return table[static_cast<size_t>(v)];
}

void ModelRenderCtrl::ChangeRenderMode(RenderType rType) {
    // The requested value is kept even when LoadRenderData falls back to the default record. The
    // record is copied into the public fields, so these can be adjusted and replayed without
    // altering the shared table.
    _rType = rType;
    _rData = &LoadRenderData(rType);
    alpha = _rData->alpha;
    isOpenOutline = _rData->isOpenOutline;
    isOpenRim = _rData->isOpenRim;
    rimPower = _rData->rimPower;
    rimColor = _rData->rimColor;
    isOnlyDisplayRimcolor = _rData->isOnlyDisplayRimcolor;
    rimIntensity = _rData->rimIntensity;
    isOpenBlackBody = _rData->isOpenBlackBody;
    Play();
}

void ModelRenderCtrl::Play() {
    // Each step reads the fields the one before may have changed.
    SetAlpha(alpha);
    // Turning the rim off clears isOnlyDisplayRimcolor, and showing only the rim clears
    // isOpenOutline, hence this order with the outline last. With the rim off and both other flags
    // on, this step clears the rim-only flag, the next takes its false branch, and the outline
    // stays on. The fields change inside the material loop, so with no live material they keep
    // their values.
    SetRimState(isOpenRim, rimColor, rimPower, rimIntensity);
    SetOnlyDisplayRimcolorState(isOnlyDisplayRimcolor);
    SetBlackBody(isOpenBlackBody);
    SetOutlineState(isOpenOutline);
}

void ModelRenderCtrl::SetAlpha(float value) {
    ForEachMat([&](eng::Material& m) { m.set_float("_Alpha", value); });
}

void ModelRenderCtrl::SetRimState(bool isEnabel, eng::Color color, float power, float intensity) {
    ForEachMat([&](eng::Material& m) {
        m.set_color("_RimColor", color);
        m.set_float("_RimPower", power);
        m.set_float("_rimIntensity", intensity);
        if (isEnabel) {
            m.enable_keyword("RIMCOLOR_ON");
        } else {
            m.disable_keyword("RIMCOLOR_ON");
            isOnlyDisplayRimcolor = false;
            // Undoes the 0 that a rim-only look writes. The ONLY_DISPLAY_RIMCOLOR keyword and the
            // render queue stay as they were until SetOnlyDisplayRimcolorState runs.
            m.set_float("_ZWrite2", 1);
        }
    });
}

void ModelRenderCtrl::SetOnlyDisplayRimcolorState(bool onlyDisplayRimColor) {
    ForEachMat([&](eng::Material& m) {
        // Both branches write the same keyword, depth property and queue, so switching either way
        // leaves nothing behind from the other look.
        if (onlyDisplayRimColor) {
            isOpenOutline = false;
            m.enable_keyword("ONLY_DISPLAY_RIMCOLOR");
            m.set_float("_ZWrite2", 0);
            m.render_queue = 3000;
        } else {
            m.disable_keyword("ONLY_DISPLAY_RIMCOLOR");
            m.set_float("_ZWrite2", 1);
            m.render_queue = 4000;
        }
    });
}

void ModelRenderCtrl::SetBlackBody(bool openBlackBody) {
    ForEachMat([&](eng::Material& m) {
        if (openBlackBody) m.enable_keyword("BLACK_AND_RIMCOLOR");
        else m.disable_keyword("BLACK_AND_RIMCOLOR");
    });
}

void ModelRenderCtrl::InitSet(CardType type) {
    // Other card types keep their fields and materials as they are.
    if (type == CardType::Hero) ChangeRenderMode(RenderType::DEFAULT);
}

// ---------------------------------------------------------------- ModelGlitter

void ModelGlitter::RegisterMembers(eng::rt::ClassBuilder<ModelGlitter>& c) {
    c.field("duration", &ModelGlitter::duration);
    c.field("glitterColor", &ModelGlitter::glitterColor);
    c.method("Play", &ModelGlitter::Play);
    c.method("Stop", &ModelGlitter::Stop);
}

void ModelGlitter::Stop() {
    _isStart = false;
    _isBack = false;
    _timer = 0;
}

void ModelGlitter::Update() {
    if (!_isStart) return;
    const float dt = eng::Time::delta_time();
    if (!_isBack) {
        _timer += dt;
        if (_timer >= duration) {
            // The overshoot is dropped so that the turning frame shows the full colour. With a
            // duration of 0.26 and frames of 0.1, the timer runs 0.1, 0.2, 0.26, 0.16, 0.06 and
            // then stops at 0.
            _timer = duration;
            _isBack = true;
        }
    } else {
        _timer -= dt;
        // Stop zeroes the timer before the colour is computed below, which is what makes the
        // closing write transparent.
        if (_timer <= 0) Stop();
    }
    // A zero duration flashes nothing rather than writing NaN.
    const float k = duration > 0 ? _timer / duration : 0.f;
    const eng::Color c = Scaled(glitterColor, k);
    ForEachMat([&](eng::Material& m) { m.set_color("_ColorGlitter", c); });
}

// ---------------------------------------------------------------- ModelMeltCtrl

void ModelMeltCtrl::RegisterMembers(eng::rt::ClassBuilder<ModelMeltCtrl>& c) { c.field("speed", &ModelMeltCtrl::speed); }

ModelMeltCtrl* ModelMeltCtrl::StartBurn(BurnCallback callback) {
    // A birth callback stored earlier stays stored, but Update calls it only when a birth
    // finishes. An empty callback is allowed, since it is tested before the call.
    _burnCallBack = std::move(callback);
    return BeginRun(false);
}

ModelMeltCtrl* ModelMeltCtrl::StartBirth(BirthCallback callback) {
    _birthCallBack = std::move(callback);
    return BeginRun(true);
}

ModelMeltCtrl* ModelMeltCtrl::BeginRun(bool birth) {
    // The outline is hidden for the whole run. Update brings it back when a birth ends, while a
    // finished burn leaves it off.
    SetOutlineState(false);
    SetEdgeLength(EDGE_LENGTH);
    // The two flags are set as opposites, so one run at most is active and the other kind is
    // cancelled here.
    _isBirth = birth;
    _isBurn = !birth;
    // Written at once, so the materials hold the run's starting value before the first Update: 1
    // for a birth, 0 for a burn.
    SetThreshold(birth ? 1.f : 0.f);
    return this;
}

void ModelMeltCtrl::SetThreshold(float threshold) {
    _threshold = threshold;
    ForEachMat([&](eng::Material& m) { m.set_float("_Threshold", threshold); });
}

void ModelMeltCtrl::SetEdgeLength(float length) {
    ForEachMat([&](eng::Material& m) { m.set_float("_EdgeLength", length); });
}

ModelMeltCtrl* ModelMeltCtrl::SetNoise(eng::Ref<eng::Texture> noise) {
    ForEachMat([&](eng::Material& m) { m.set_texture("_NoiseTex", noise); });
    // Returning the component lets calls be chained, as in StartBurn(done)->SetNoise(tex).
    return this;
}

ModelMeltCtrl* ModelMeltCtrl::SetEdgeColor(eng::Color color) {
    ForEachMat([&](eng::Material& m) { m.set_color("_EdgeFirstColor", color); });
    return this;
}

void ModelMeltCtrl::Update() {
    if (!_isBirth && !_isBurn) return;
    // A full run lasts 1 / speed seconds. At speed 2 with frames of 0.125 s the step is 0.25, so a
    // run ends on its fourth frame.
    const float step = eng::Time::delta_time() * speed;
    if (_isBirth) {
        _threshold -= step;
        if (_threshold <= 0) {
            _threshold = 0;
            // The flag, outline and edge are settled before the callback. Done afterwards, they
            // would cancel or overwrite a run that the callback starts.
            _isBirth = false;
            SetOutlineState(true);
            SetEdgeLength(0);
            // The callback may start another run, which replaces the callback.
            if (auto done = _birthCallBack) done();
        }
    } else {
        _threshold += step;
        if (_threshold >= 1) {
            _threshold = 1;
            _isBurn = false;
            SetEdgeLength(0);
            if (auto done = _burnCallBack) done();
        }
    }
    // Reads the field again because a callback may have begun a new run: if a finished birth
    // starts a burn, this writes the burn's 0.
    SetThreshold(_threshold);
}

// ---------------------------------------------------------------- StatueRenderer

void StatueRenderer::RegisterMembers(eng::rt::ClassBuilder<StatueRenderer>& c) {
    c.field("statueDegree", &StatueRenderer::statueDegree);
    c.field("brightness", &StatueRenderer::brightness);
}

void StatueRenderer::Start() { StartCoroutine(Setup()); }

eng::Routine StatueRenderer::Setup() {
    co_await eng::next_frame();
    _renders.clear();
    for (auto* r : gameObject->get_all_in_children<eng::Renderer>()) _renders.emplace_back(r);
    // The default is loaded only when no texture has been assigned, and the frame's wait above
    // leaves time to assign one after Start.
    if (!statueTxt) statueTxt = ZRResources::Load<eng::Texture2D>(kDefaultTexture);
    auto shader = ZRResources::Load<eng::Shader>(kShader);
    for (auto& r : _renders) {
        // A renderer may have gone or have no material. It is skipped but stays in the list, so
        // _length counts it too.
        auto* mat = r ? r->material() : nullptr;
        if (!mat) continue;
        SetShader(*mat, shader);
        mat->set_texture("_StatueTex", statueTxt);
        // Opens Update once at least one material has the statue shader. Nothing below suspends
        // the coroutine, so Update doesn't run between this and the setting of _length.
        _check = true;
    }
    _length = static_cast<int>(_renders.size());
}

void StatueRenderer::Update() {
    if (!_check) return;
    for (int i = 0; i < _length && i < static_cast<int>(_renders.size()); ++i) {
        auto* r = _renders[static_cast<size_t>(i)].get();
        // The material is fetched anew each frame, so a replacement gets these values too. The
        // shader, however, is set only in Setup.
        auto* mat = r ? r->material() : nullptr;
        if (!mat) continue;
        mat->set_float("_StatueDegree", statueDegree);
        mat->set_float("_Brightness", brightness);
        TextureST::SetScale(*mat, "_StatueTex", statueScale);
        TextureST::SetOffset(*mat, "_StatueTex", statueOffset);
        // Written every frame so that a texture assigned to statueTxt later takes effect.
        mat->set_texture("_StatueTex", statueTxt);
        mat->set_color("_Tint", tint);
    }
}

// ---------------------------------------------------------------- ShadowCtrl

void ShadowCtrl::RegisterMembers(eng::rt::ClassBuilder<ShadowCtrl>& c) { c.method("Hide", &ShadowCtrl::Hide); }

void ShadowCtrl::Start() { _thisTrans = transform; }

void ShadowCtrl::Hide() { gameObject->set_active(false); }

void ShadowCtrl::ShowPlanarShadow(eng::SceneObject& model) {
    // The simple shadow's whole object is destroyed, so the model doesn't show both kinds.
    // RemovePlanarShadow doesn't bring it back.
    if (auto simple = HotGameObjectExt::GetHotComponentInChildren<ShadowCtrl>(model))
        Destroy(*simple->gameObject);
    auto shadow = ZRResources::Load<eng::Material>(kPlanarShadow);
    for (auto* r : model.get_all_in_children<eng::Renderer>()) {
        const std::string& name = r->owner().name();
        // Effect and outline children cast no planar shadow: names such as ef_fire or body_outline
        // are skipped. The test is case-sensitive.
        if (name.starts_with("ef_") || name.ends_with("_outline")) continue;
        r->set_second_material(shadow);
    }
}

void ShadowCtrl::RemovePlanarShadow(eng::SceneObject& go) {
    for (auto* r : go.get_all_in_children<eng::Renderer>())
        if (r->shared_materials.size() > 1) r->shared_materials.resize(1);
}

// ---------------------------------------------------------------- Q41ShaderHelper

namespace Q41ShaderHelper {

std::shared_ptr<eng::Material> DisableAmbient(const eng::Material& mat) {
    // Working on a copy leaves the source as it was for others that use it. Of the three ambient
    // keywords, only NO_AMBIENT ends up on.
    auto copy = std::make_shared<eng::Material>(mat);
    copy->disable_keyword("FLAT_AMBIENT");
    copy->disable_keyword("GRADIENT_AMBIENT");
    copy->enable_keyword("NO_AMBIENT");
    copy->set_float("_AmbientMode", 0);
    return copy;
}

void DisableAmbient(eng::SceneObject& go) {
    // Each renderer receives its own copy, even where several began with the same material.
    for (auto* r : go.get_all_in_children<eng::Renderer>())
        if (auto* mat = r->material()) GiveOwnMaterial(*r, DisableAmbient(*mat));
}

void ChangeEquipmentShader(eng::SceneObject& go, bool selected, eng::Color outlineColor, eng::Color rimColor) {
    // Looks only at the object itself, not its children.
    auto* r = go.get<eng::Renderer>();
    if (!r) {
        eng::log::error("null renderer");
        return;
    }
    eng::Material* shared = r->shared_materials.empty() ? nullptr : r->shared_materials[0].get();
    // A renderer without a material starts from a blank one. Otherwise the copy carries over every
    // property that isn't written below.
    auto copy = shared ? std::make_shared<eng::Material>(*shared) : std::make_shared<eng::Material>();
    SetShader(*copy, ZRResources::Load<eng::Shader>(selected ? equipSelectedShader : equipNormalShader));
    if (selected) {
        copy->set_float("_LineRange", 0.005f);
        copy->set_color("_LineColor", outlineColor);
        copy->set_color("_RimColor", rimColor);
        copy->set_float("_RimPower", 8);
    }
    GiveOwnMaterial(*r, std::move(copy));
}

// Changes the given material in place, so everything that draws with it is affected. The object
// overload below passes shared materials here without copying them.
void SetForwardAddEnable(eng::Material& mat, bool enable) { mat.set_shader_pass_enabled(kForwardAddPass, enable); }

void SetForwardAddEnable(eng::SceneObject& go, bool enable) {
    for (auto* r : go.get_all_in_children<eng::Renderer>())
        if (!r->shared_materials.empty())
            if (auto* mat = r->shared_materials[0].get()) SetForwardAddEnable(*mat, enable);
}

void SetUIOutlineState(eng::Graphic& img, bool isShow) {
    auto* mat = img.material.get();
    if (!mat) return;
    // The wrap mode is set on the texture itself, so it holds for every user of that texture. The
    // keyword below goes on a copy and affects this graphic alone.
    if (auto* outline = mat->get_texture("_OutlineTex").get()) outline->wrap_mode = eng::Texture::WrapMode::Repeat;
    auto copy = std::make_shared<eng::Material>(*mat);
    if (isShow) copy->enable_keyword("SHOW_OUTLINE");
    else copy->disable_keyword("SHOW_OUTLINE");
    img.material = eng::Ref<eng::Material>(OwnedMaterials::Keep(img.owner(), std::move(copy)));
}

}  // namespace Q41ShaderHelper

/*
 * Four independent components that change how a camera or scene looks. GrayFadeEffect hooks a
 * camera's image pass, and its fades only move the one number that pass reads. RenderTextureCtrl
 * joins a camera to a raw image through a texture it owns. BGScale and MapPlayerLightmapLoader do
 * their work once, in Start.
 */
#include "presentation/ScreenEffects.h"

#include <cmath>
#include <string>
#include <vector>

#include "data/ZRResources.h"
#include "engine/csnum.h"
#include "engine/graphics.h"
#include "engine/lightmaps.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/ZRJson.h"

// ---------------------------------------------------------------- GrayFadeEffect

void GrayFadeEffect::start() { _shader = ZRResources::Load<eng::Shader>(kShaderPath); }

// Works only on an object that also carries a camera; without one no effect is added and _effect
// stays 0.
void GrayFadeEffect::on_enable() {
    if (auto* cam = owner().get<eng::Camera>())
        _effect = eng::graphics::add_image_effect(
            *cam, *this, [this](const eng::Texture* src, eng::RenderTexture* dst) { OnRenderImage(src, dst); });
}

void GrayFadeEffect::on_disable() {
    eng::graphics::remove_image_effect(_effect);
    _effect = 0;
    // The shader reference is kept, so the next image drawn after enabling again can rebuild the
    // material without another load.
    _material.reset();
}

void GrayFadeEffect::OnRenderImage(const eng::Texture* source, eng::RenderTexture* destination) {
    // Until start has loaded the shader there is no material, and the blit below is given a null
    // one. The factor is set for every image, so a running fade shows at once.
    if (!_material && _shader) {
        _material = std::make_shared<eng::Material>(_shader->name());
        _material->shader = _shader;
        _material->shader_name = _shader->name();
    }
    if (_material) _material->set_float("_Factor", grayFactory);
    eng::graphics::blit(source, destination, _material.get());
}

void GrayFadeEffect::FadeInGray(float duration, ZRCallBackVoid fadeFinished) { Fade(0, duration, std::move(fadeFinished)); }

void GrayFadeEffect::FadeOutGary(float duration, ZRCallBackVoid fadeFinished) {
    Fade(1, duration, std::move(fadeFinished));
}

void GrayFadeEffect::Fade(float to, float duration, ZRCallBackVoid fadeFinished) {
    // Two live tweens would both write grayFactory and fight over it, so the older one has to go
    // first.
    if (fadeTweener && fadeTweener->active()) fadeTweener->kill();
    // The tween's functions hold a checked reference instead of a bare this, so a step that runs
    // after the component is gone reads 0 and writes nothing.
    eng::Ref<GrayFadeEffect> self(this);
    // The start value is read from the field, so a fade stopped at 0.4 and turned back runs from
    // 0.4 to 1, still over the full duration.
    auto t = eng::tween::to<float>([self] { return self ? self->grayFactory : 0.f; },
                                   [self](float v) {
                                       if (self) self->grayFactory = v;
                                   },
                                   to, duration);
    t->set_target(*this);
    if (fadeFinished) t->on_complete([fadeFinished] { fadeFinished(); });
    fadeTweener = t;
}

// ---------------------------------------------------------------- RenderTextureCtrl

void RenderTextureCtrl::remap(const CloneMap& m) {
    // The copy constructor takes over the source's references; this points them at the clone's own
    // counterparts.
    CrystalCamera = m.remap(CrystalCamera);
    TargetRenderTexture = m.remap(TargetRenderTexture);
}

void RenderTextureCtrl::start() {
    if (TargetRenderTexture) BeginRender();
}

// May be called again, for example after the image was resized: the former texture is released and
// a new one made at the present size. Fractions are cut off, so a width of 255.9 gives 255 pixels.
void RenderTextureCtrl::BeginRender() {
    eng::RawImage* raw = TargetRenderTexture.get();
    if (!raw) return;
    eng::LayoutRect* rect = eng::LayoutRect::of(raw->owner());
    eng::Rect r = rect ? rect->rect() : eng::Rect{};
    if (_renderTexture) _renderTexture->release();
    _renderTexture = std::make_shared<eng::RenderTexture>(static_cast<int>(r.width), static_cast<int>(r.height), 24,
                                                          eng::RenderTextureFormat::ARGB32);
    if (eng::Camera* cam = CrystalCamera.get()) cam->target_texture = eng::Ref<eng::RenderTexture>(_renderTexture.get());
    // The camera and the image receive references built from the raw pointer; the shared pointer
    // in this component is what owns the texture.
    raw->texture = eng::Ref<eng::Texture>(_renderTexture.get());
    // Shown last, once the new texture is in place.
    raw->owner().set_active(true);
}

void RenderTextureCtrl::on_destroy() {
    if (_renderTexture) _renderTexture->release();
}

// ---------------------------------------------------------------- BGScale

void BGScale::RegisterMembers(eng::rt::ClassBuilder<BGScale>& c) {
    c.field("initX", &BGScale::initX);
    c.field("initY", &BGScale::initY);
}

void BGScale::Start() {
    float a = eng::Screen::width() / eng::Screen::height();
    // Dividing the larger ratio by the smaller keeps k at 1 or above, so the background grows on
    // both wider and narrower screens. An aspect of 2 gives k = 1.124 and, with the default sizes,
    // a scale of 1.124 by 1.292; an aspect of 1 gives 1.78 by 2.047.
    float k = a < kDesignAspect ? kDesignAspect / a : a / kDesignAspect;
    transform->set_local_scale({k * initX, k * initY, 1});
}

// ---------------------------------------------------------------- MapPlayerLightmapLoader

void MapPlayerLightmapLoader::RegisterMembers(eng::rt::ClassBuilder<MapPlayerLightmapLoader>&) {}

namespace {
// "(a,b,c,d)": scale x, scale y, offset x, offset y; none unless four numbers.
std::optional<eng::Vec4> ParseScaleOffset(std::string text) {
    // "(0.5,0.5,0.1,0.2)" loses its brackets and splits at the commas into four values. "(1,2,3)"
    // yields three and is turned down.
    std::erase(text, '(');
    std::erase(text, ')');
    std::vector<float> v;
    size_t from = 0;
    try {
        while (true) {
            size_t comma = text.find(',', from);
            // After the last comma the length is npos, which makes substr run to the end of the
            // text.
            v.push_back(eng::cs::parse_float(text.substr(from, comma == std::string::npos ? comma : comma - from)));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (v.size() != 4) return std::nullopt;
    return eng::Vec4{v[0], v[1], v[2], v[3]};
}
}  // namespace

void MapPlayerLightmapLoader::Start() {
    for (eng::Scene* s : eng::Scenes::loaded())
        if (s->name() == kSceneName) eng::Scenes::set_active(*s);
    // The list has a single entry, which is why every renderer below gets index 0. It is set
    // before the table is read, so a missing table still leaves the maps in place.
    eng::set_lightmaps({eng::LightmapData{ZRResources::Load<eng::Texture2D>(kColorMap),
                                          ZRResources::Load<eng::Texture2D>(kDirectionMap)}});
    eng::Ref<eng::TextAsset> table = ZRResources::Load<eng::TextAsset>(kTable);
    if (!table) return;
    eng::Json map = ZRJson::Deserialize(table->text());
    if (!map.is_object()) return;
    eng::Transform& root = *transform;
    // Only direct children are looked up, by name; children that share a name share an entry, and
    // deeper objects are not visited.
    for (int i = 0; i < root.child_count(); ++i) {
        eng::SceneObject& child = root.child(i).owner();
        auto it = map.find(child.name());
        if (it == map.end()) continue;
        auto* renderer = child.get<eng::Renderer>();
        std::optional<eng::Vec4> so = it->is_string() ? ParseScaleOffset(it->get<std::string>()) : std::nullopt;
        // Checked ahead of the renderer, so a malformed entry is logged even when the child has
        // nothing to light.
        if (!so) {
            eng::log::error("lightmap scale and offset are not four numbers: " + child.name());
            continue;
        }
        if (!renderer) continue;
        renderer->lightmap_index = 0;
        renderer->lightmap_scale_offset = *so;
    }
}

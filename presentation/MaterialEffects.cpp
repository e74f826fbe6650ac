/*
 * Writes values into materials and swaps sprites, mostly once per frame. The texture helpers read
 * and write one shared scale-and-offset vector, and the scrolling and sheet components go through
 * them. The sheet animators differ only in where they find their material and when they step; the
 * stepping itself is common. The distortion does its work once, on a private material copy, and
 * the sprite cycle runs as a routine between enable and disable.
 */
#include "presentation/MaterialEffects.h"

#include <algorithm>
#include <cmath>

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene_clock.h"
#include "engine/sprite_packing.h"

namespace TextureST {
namespace {
// The property name the shader reads, such as _MainTex_ST for _MainTex.
std::string Key(std::string_view texture) { return std::string(texture) + "_ST"; }
eng::Vec4 Get(const eng::Material& m, std::string_view texture) {
    // Never set (all zero, a scale no texture is shown with): scale 1, offset 0.
    eng::Vec4 v = m.get_vector(Key(texture));
    return v == eng::Vec4{} ? eng::Vec4{1, 1, 0, 0} : v;
}
void Put(eng::Material& m, std::string_view texture, eng::Vec4 v) { m.set_vector(Key(texture), v); }
}  // namespace

eng::Vec2 Offset(const eng::Material& m, std::string_view texture) {
    eng::Vec4 v = Get(m, texture);
    return {v.z, v.w};
}
eng::Vec2 Scale(const eng::Material& m, std::string_view texture) {
    eng::Vec4 v = Get(m, texture);
    return {v.x, v.y};
}
void SetOffset(eng::Material& m, std::string_view texture, eng::Vec2 offset) {
    // Scale and offset share one vector, so the scale is read back and written again with the new
    // offset. On a material where it was never set this stores scale 1, not 0.
    eng::Vec4 v = Get(m, texture);
    Put(m, texture, {v.x, v.y, offset.x, offset.y});
}
void SetScale(eng::Material& m, std::string_view texture, eng::Vec2 scale) {
    eng::Vec4 v = Get(m, texture);
    Put(m, texture, {scale.x, scale.y, v.z, v.w});
}
}  // namespace TextureST

// ---------------------------------------------------------------- ImageDistortion

eng::Rect ImageDistortion::CalcUVAABB(const std::vector<eng::Sprite::Point>& uvs) {
    if (uvs.empty()) return {};
    // Starting from the first point rather than from zero keeps the origin out of the box when no
    // point lies there.
    float minX = uvs.front().x, maxX = minX, minY = uvs.front().y, maxY = minY;
    for (const auto& p : uvs) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void ImageDistortion::Initialize() {
    // Runs at every enable and again at start. An attempt that fails leaves _material empty, so
    // the next call tries again; after a success a further run would copy the copy.
    if (_material) return;
    // An Image takes precedence: one found on the object is used even when rawImage was set by
    // hand.
    if (!image) image = eng::Ref<eng::Image>(owner().get<eng::Image>());
    if (!image && !rawImage) rawImage = eng::Ref<eng::RawImage>(owner().get<eng::RawImage>());
    if (!image && !rawImage) {
        eng::log::error("not find Image or RawImage component");
        return;
    }
    eng::Ref<eng::Material> found;
    eng::Rect box;
    eng::Graphic* graphic = nullptr;
    if (eng::Image* img = image.get()) {
        eng::Sprite* sprite = img->sprite.get();
        if (!sprite) {
            eng::log::warning("none sprite");
            return;
        }
        // A tightly packed sprite may share its bounding box with neighbours in the atlas, so the
        // box would not describe this picture alone.
        if (eng::packing_mode(*sprite) == eng::SpritePackingMode::Tight) {
            eng::log::error("not support Tight SpritePackingMode, sprite:" + sprite->name());
            return;
        }
        found = img->material;
        box = CalcUVAABB(sprite->uvs);
        graphic = img;
    } else {
        eng::RawImage* raw = rawImage.get();
        found = raw->material;
        box = raw->uv_rect;
        graphic = raw;
    }
    if (!found) {
        eng::log::error("not find material");
        return;
    }
    _material = found;
    _copiedMat = std::make_shared<eng::Material>(*found);
    // The graphic gets only a reference; _copiedMat is what keeps the copy alive until this
    // component is destroyed.
    graphic->material = eng::Ref<eng::Material>(_copiedMat.get());
    // Passed as the minimum and maximum corners, not as a size: x 0.25 with width 0.5 gives 0.25
    // and 0.75.
    _copiedMat->set_vector("_UVAABB", {box.x, box.y, box.x + box.width, box.y + box.height});
    _copiedMat->set_float("_Seed", eng::Random::range(0, 10));
}

// ---------------------------------------------------------------- DissolveAnimUIMat, UVAnimation

void DissolveAnimUIMat::update() {
    if (_hasMat && _mat) _mat->set_float("_Threshold", Threshold);
}

void UVAnimation::update() {
    eng::Material* m = material.get();
    if (!m || textureName.empty() || offsetSpeed == 0) return;
    // Computed from the total time instead of added up per frame, so the scroll speed does not
    // depend on the frame rate. A speed of 0 leaves the material's offset untouched.
    TextureST::SetOffset(*m, textureName, offset * (offsetSpeed * eng::time_since_scene_load()));
}

// ---------------------------------------------------------------- sheets

bool UVSheetAnimator::SheetIsValid() {
    // Step and PlayOnce divide by these values, so both rely on this test having passed.
    if (uvAnimationTileX >= 1 && uvAnimationTileY >= 1 && framesPerSecond > 0) return true;
    if (!_warned) {
        _warned = true;
        eng::log::warning("sprite sheet needs tile counts of at least 1 and a positive frame rate: " + owner().name());
    }
    return false;
}

void UVSheetAnimator::Step(eng::Material* material) {
    if (!SheetIsValid() || !material) return;
    const int cells = uvAnimationTileX * uvAnimationTileY;
    const double frame = std::floor(eng::Time::time_double() * static_cast<double>(framesPerSecond));
    // The remainder is taken in double, so the frame count may outgrow an int; only the cell index
    // is converted.
    const int n = static_cast<int>(std::fmod(frame, static_cast<double>(cells)));
    const eng::Vec2 size{1.f / static_cast<float>(uvAnimationTileX), 1.f / static_cast<float>(uvAnimationTileY)};
    const int column = n % uvAnimationTileX;
    const int row = n / uvAnimationTileX;
    // Texture y grows upwards while rows count down from the top. On a 4 x 2 sheet, cell 5 is
    // column 1, row 1: the size is (0.25, 0.5) and the offset (0.25, 1 - 0.5 - 0.5 = 0).
    TextureST::SetOffset(*material, "_MainTex",
                         {static_cast<float>(column) * size.x, 1 - size.y - static_cast<float>(row) * size.y});
    TextureST::SetScale(*material, "_MainTex", size);
}

namespace {
eng::Material* RendererMaterial(const eng::Component& c) {
    auto* r = c.owner().get<eng::Renderer>();
    return r ? r->material() : nullptr;
}
eng::Material* RawImageMaterial(const eng::Component& c) {
    auto* raw = c.owner().get<eng::RawImage>();
    return raw ? raw->material.get() : nullptr;
}
}  // namespace

void uvzouge_basic::update() { Step(RendererMaterial(*this)); }

void uvzouge_switch::update() { Step(isUI ? RawImageMaterial(*this) : RendererMaterial(*this)); }

void uvzouge_new::start() {
    // With an invalid sheet no routine starts, so the object is not destroyed either.
    if (isOnce && SheetIsValid()) start_routine(PlayOnce());
}

void uvzouge_new::update() {
    // With isOnce the stepping is left to PlayOnce.
    if (!isOnce) Frame();
}

void uvzouge_new::Frame() {
    if (isUI) {
        if (!image) image = eng::Ref<eng::RawImage>(owner().get<eng::RawImage>());
        Step(image ? image->material.get() : nullptr);
    } else {
        if (!render) render = eng::Ref<eng::Renderer>(owner().get<eng::Renderer>());
        Step(render ? render->material() : nullptr);
    }
}

eng::Routine uvzouge_new::PlayOnce() {
    const double begin = eng::Time::time_double();
    // The time for every cell to show once: 24 x 1 cells at 7 per second take about 3.43 seconds.
    const double duration = static_cast<double>(uvAnimationTileX) * uvAnimationTileY / framesPerSecond;
    while (eng::Time::time_double() - begin < duration) {
        co_await eng::end_of_frame();
        Frame();
    }
    eng::destroy(owner());
}

// ---------------------------------------------------------------- TextureFrameAni

void TextureFrameAni::LoadSprite(const std::string& atlasName, const std::vector<std::string>& loadPath) {
    for (const std::string& name : loadPath) _aniSpriteTextures.push_back(ZRResourcesHelper::LoadSprite(atlasName, name));
}

void TextureFrameAni::on_enable() {
    // The count is fixed here, so sprites appended later join the cycle only at the next enable.
    // With no sprites nothing starts, because the routine reads the first entry at once.
    if (!_aniSpriteTextures.empty()) start_routine(FrameAni(_aniSpriteTextures.size()));
}

eng::Routine TextureFrameAni::FrameAni(size_t count) {
    size_t i = 0;
    while (true) {
        if (eng::Image* img = AniImg.get()) img->sprite = _aniSpriteTextures[i];
        co_await eng::wait_seconds(NextTexTime);
        // With three sprites and the default times they appear at 0, 0.1 and 0.2 seconds; the last
        // stays until 2.3, when the first returns.
        if (++i >= count) {
            i = 0;
            co_await eng::wait_seconds(ResetWaitTime);
        }
    }
}

/*
 * Holds small helpers for UI elements: opacity fades, hex colour parsing, sorting depth, z
 * rotation and polygon-shaped images. Both fade directions go through one routine, which keeps the
 * running tween in a component on the element so that the next fade can find and stop it. Depth is
 * applied by the first enable or by a direct call, and one flag keeps the enable from applying it
 * again. The image code receives a finished mesh and replaces it only when the sprite has a shape
 * of its own.
 */
#include "ui/anim/UIUtilities.h"

#include <cmath>
#include <numbers>

#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "framework/ZRUtils.h"

// ---------------------------------------------------------------- ZRAnimFade

void ZRAnimFade::Fade(eng::SceneObject& go, float to, ZRCallBackVoid finish, float duration, eng::tween::Ease ease) {
    auto& group = ZRUtils::RequireComponent<eng::CanvasGroup>(go);
    auto& attach = ZRUtils::RequireComponent<ZRAnimFadeAttach>(go);
    // The earlier fade goes first, or two tweens would write the same alpha. This also precedes
    // the zero-duration branch, where a live tween would soon overwrite the value just set.
    if (attach.currentTweener) {
        attach.currentTweener->kill(false);
        attach.currentTweener.reset();
    }
    if (duration == 0) {
        group.alpha = to;
        return;
    }
    auto t = eng::tween::fade(group, to, duration);
    // Unscaled time lets the fade run on while the game's time scale is 0.
    t->set_ease(ease).set_unscaled(true);
    if (finish) t->on_complete([finish] { finish(); });
    attach.currentTweener = t;
}

void ZRAnimFade::ShowFadeOut(eng::SceneObject& go, ZRCallBackVoid finishCallBack, float duration, eng::tween::Ease ease) {
    Fade(go, 0, std::move(finishCallBack), duration, ease);
}

void ZRAnimFade::ShowFadeIn(eng::SceneObject& go, ZRCallBackVoid finishCallBack, float duration, eng::tween::Ease ease) {
    Fade(go, 1, std::move(finishCallBack), duration, ease);
}

// ---------------------------------------------------------------- ZRUtilColor

namespace {
// "#" and exactly `count` hexadecimal digits (the pattern ^#([0-9a-fA-F]{count})$).
bool hex_digits(const std::string& s, size_t count, uint32_t& v) {
    if (s.size() != count + 1 || s[0] != '#') return false;
    v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        uint32_t d;
        if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
        else return false;
        // Each digit shifts the earlier ones up four bits, so "#FF8000" gives 0xFF8000. Eight
        // digits just fill the 32 bits.
        v = (v << 4) | d;
    }
    return true;
}
// The mask keeps the lowest byte, so callers can shift without clearing the higher bits.
float channel(uint32_t v) { return static_cast<float>(v & 255u) / 255.f; }
}  // namespace

eng::Color ZRUtilColor::GetColorFromHexWithoutAlpha(const std::string& hexColor) {
    uint32_t v = 0;
    if (!hex_digits(hexColor, 6, v)) return {0, 0, 0, 0};
    // For 0xFF8000 this gives red 255/255 = 1, green 128/255 = about 0.5 and blue 0.
    return {channel(v >> 16), channel(v >> 8), channel(v), 1};
}

eng::Color ZRUtilColor::HexStringToColorRGBA(const std::string& hexColor) {
    uint32_t v = 0;
    if (!hex_digits(hexColor, 8, v)) return {1, 1, 1, 1};
    return {channel(v >> 24), channel(v >> 16), channel(v >> 8), channel(v)};
}

// ---------------------------------------------------------------- ZRUtilDepth

void ZRUtilDepth::Refresh() {
    if (_haveRefresh) return;
    _haveRefresh = true;
    Apply();
}

void ZRUtilDepth::Apply() {
    if (isUI) {
        auto& canvas = ZRUtils::RequireComponent<eng::Canvas>(owner());
        ZRUtils::RequireComponent<eng::GraphicRaycaster>(owner());
        canvas.override_sorting = true;
        canvas.sorting_order = depth;
        transform().set_sibling_index(depth);
    } else {
        for (auto* r : owner().get_all_in_children<eng::SpriteRenderer>(true)) r->sorting_order = depth;
    }
}

void ZRUtilDepth::SetDepth(eng::SceneObject& go, bool isUI, int depth) {
    auto& d = ZRUtils::RequireComponent<ZRUtilDepth>(go);
    d.isUI = isUI;
    d.depth = depth;
    // Marks the depth as applied, so a later enable does nothing. Calling SetDepth again still
    // applies the new values.
    d._haveRefresh = true;
    d.Apply();
}

// ---------------------------------------------------------------- UIRotate, PolygonImage

void RotateLocalZ(eng::Transform& t, float degrees) {
    // A quaternion holds half the angle, hence 360 and not 180: 90 degrees becomes pi/4, with sine
    // and cosine both about 0.707.
    float half = degrees * std::numbers::pi_v<float> / 360.f;
    eng::Quat rz{0, 0, std::sin(half), std::cos(half)};
    t.set_local_rotation(t.local_rotation() * rz);
}

void UIRotate::fixed_update() { RotateLocalZ(transform(), -5); }

void PolygonImage::modify_mesh(eng::UiMesh& mesh) {
    if (!is_active_and_enabled()) return;
    // The lookup happens once, on the first enabled call. A copy starts with the flag false and so
    // finds the components of its own element.
    if (!_looked_up) {
        _looked_up = true;
        _rect = eng::Ref<eng::LayoutRect>(owner().get<eng::LayoutRect>());
        _image = eng::Ref<eng::Image>(owner().get<eng::Image>());
    }
    eng::Image* image = _image.get();
    eng::LayoutRect* rect = _rect.get();
    if (!image || !rect || image->type != eng::Image::Type::Simple) return;
    eng::Sprite* sprite = image->active_sprite();
    // Six indices are two triangles, which the plain quad already covers. A mesh without exactly
    // four vertices is not that quad and is left alone.
    if (!sprite || sprite->triangles.size() == 6 || mesh.vertices.size() != 4) return;
    auto corners = rect->local_corners();
    auto c = sprite->bounds_center();
    auto s = sprite->bounds_size();
    eng::Color32 color = eng::Color32::from(image->color);
    eng::UiMesh out;
    for (size_t i = 0; i < sprite->vertices.size(); ++i) {
        const auto& p = sprite->vertices[i];
        // Maps the vertex to 0..1 across the sprite's bounds: with centre 1 and width 2, x = 1.5
        // gives 0.75. A flat axis would divide by zero, so it takes the middle.
        float u = s.x != 0 ? (p.x - c.x) / s.x + 0.5f : 0.5f;
        float w = s.y != 0 ? (p.y - c.y) / s.y + 0.5f : 0.5f;
        auto clamp01 = [](float x) { return x < 0 ? 0.f : (x > 1 ? 1.f : x); };
        eng::UiVertex v{};
        v.position = {corners[0].x + (corners[2].x - corners[0].x) * clamp01(u),
                      corners[0].y + (corners[2].y - corners[0].y) * clamp01(w), 0};
        v.color = color;
        if (i < sprite->uvs.size()) v.uv0 = {sprite->uvs[i].x, sprite->uvs[i].y};
        out.vertices.push_back(v);
    }
    // The vertices were added in the sprite's order, so its indices fit unchanged.
    for (uint16_t k : sprite->triangles) out.indices.push_back(k);
    mesh = std::move(out);
}

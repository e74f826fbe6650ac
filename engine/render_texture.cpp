/*
 * Simulates render targets without a GPU: a texture carries only a held-or-freed flag, and
 * temporary ones are also listed in a shared set while held, which is what the live count
 * measures. Reading pixels copies the active target's clear colour into a Texture2D, so a target
 * must be made active first.
 */
#include "engine/render_texture.h"

#include <algorithm>
#include <unordered_set>

#include "engine/runtime.h"

namespace eng {

namespace {
struct Temporaries {
    std::unordered_set<const RenderTexture*> live;
    Ref<RenderTexture> active;
};
Temporaries& temporaries() { return reset_static<Temporaries>(); }
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture("RenderTexture"), width_(width), height_(height), depth_(depth), format_(format) {}

RenderTexture::~RenderTexture() {
    if (temporary_) temporaries().live.erase(this);
}

void RenderTexture::create() {
    created_ = true;
    // The set holds each pointer once, so creating an already held temporary again does not raise
    // the count.
    if (temporary_) temporaries().live.insert(this);
}

void RenderTexture::release() {
    // A repeated release stops here, so releases_ grows only when held memory is given up.
    if (!created_) return;
    created_ = false;
    ++releases_;
    if (temporary_) temporaries().live.erase(this);
}

std::shared_ptr<RenderTexture> RenderTexture::get_temporary(int width, int height, int depth, RenderTextureFormat format) {
    auto t = std::make_shared<RenderTexture>(width, height, depth, format);
    t->temporary_ = true;
    // Inserted directly because created_ starts out true, so create() is not needed for a new
    // texture.
    temporaries().live.insert(t.get());
    return t;
}

void RenderTexture::release_temporary(RenderTexture* texture) {
    if (texture) texture->release();
}

int RenderTexture::live_temporary_count() { return static_cast<int>(temporaries().live.size()); }

RenderTexture* RenderTexture::active() { return temporaries().active.get(); }

void RenderTexture::set_active(RenderTexture* texture) {
    temporaries().active = texture ? Ref<RenderTexture>(texture) : Ref<RenderTexture>();
}

void Texture2D::read_pixels(int x, int y, int w, int h, int dest_x, int dest_y) {
    const RenderTexture* source = RenderTexture::active();
    if (!source || width <= 0 || height <= 0) return;
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height), Color{0, 0, 0, 0});
    applied_ = false;
    // The rectangle is clipped to the source, but destinations are still measured from the
    // unclipped x and y. With x = -2, w = 4 and dest_x = 0, source columns 0 and 1 land in columns
    // 2 and 3, and columns 0 and 1 keep what they held.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(x + w, source->width()), y1 = std::min(y + h, source->height());
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
            const int dx = dest_x + sx - x, dy = dest_y + sy - y;
            if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
            pixels_[static_cast<size_t>(dy) * static_cast<size_t>(width) + static_cast<size_t>(dx)] =
                source->clear_color;
        }
}

Color Texture2D::pixel(int x, int y) const {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width || y >= height) return Color{0, 0, 0, 0};
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

}  // namespace eng

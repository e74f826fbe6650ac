#include "engine/render_texture.h"

#include <unordered_set>

#include "engine/runtime.h"

namespace eng {

namespace {
struct Temporaries {
    std::unordered_set<const RenderTexture*> live;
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
    if (temporary_) temporaries().live.insert(this);
}

void RenderTexture::release() {
    if (!created_) return;
    created_ = false;
    ++releases_;
    if (temporary_) temporaries().live.erase(this);
}

std::shared_ptr<RenderTexture> RenderTexture::get_temporary(int width, int height, int depth, RenderTextureFormat format) {
    auto t = std::make_shared<RenderTexture>(width, height, depth, format);
    t->temporary_ = true;
    temporaries().live.insert(t.get());
    return t;
}

void RenderTexture::release_temporary(RenderTexture* texture) {
    if (texture) texture->release();
}

int RenderTexture::live_temporary_count() { return static_cast<int>(temporaries().live.size()); }

}  // namespace eng

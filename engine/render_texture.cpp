#include "engine/render_texture.h"

namespace eng {

RenderTexture::RenderTexture(int width, int height, int depth)
    : Object("RenderTexture"), width_(width), height_(height), depth_(depth) {}

void RenderTexture::create() { created_ = true; }

void RenderTexture::release() {
    if (!created_) return;
    created_ = false;
    ++releases_;
}

}  // namespace eng

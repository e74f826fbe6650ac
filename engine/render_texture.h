#pragma once
// A render target. There is no GPU here: the texture records its size and
// whether its (pretend) GPU memory is held, so owners can be checked for freeing
// it exactly once.
#include "engine/object.h"

namespace eng {

class RenderTexture : public Object {
public:
    RenderTexture(int width, int height, int depth = 0);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int depth() const noexcept { return depth_; }

    // Takes the GPU memory; a texture is created on first use in engines, here at once.
    void create();
    bool is_created() const noexcept { return created_; }
    // Frees the GPU memory; the object itself stays until it is destroyed.
    void release();
    // How often release() found memory to free.
    int release_count() const noexcept { return releases_; }

private:
    int width_, height_, depth_;
    bool created_ = true;
    int releases_ = 0;
};

}  // namespace eng

#pragma once
// A render target. There is no GPU here: the texture records its size, format
// and whether its (pretend) GPU memory is held, so owners can be checked for
// freeing it exactly once.
//
// Temporary textures (get_temporary) are counted while their memory is held:
// release_temporary, release() or destroying the texture ends that, and
// live_temporary_count() tells how many are still held, so a screen that
// forgets one shows up in a test.
#include <memory>

#include "engine/asset.h"

namespace eng {

enum class RenderTextureFormat { ARGB32, Default, Depth };

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int depth() const noexcept { return depth_; }
    RenderTextureFormat format() const noexcept { return format_; }
    bool is_temporary() const noexcept { return temporary_; }

    // Takes the GPU memory; a texture is created on first use in engines, here at once.
    void create();
    bool is_created() const noexcept { return created_; }
    // Frees the GPU memory; the object itself stays until it is destroyed.
    void release();
    // How often release() found memory to free.
    int release_count() const noexcept { return releases_; }

    // A new temporary target; the caller owns it and gives it back with
    // release_temporary.
    static std::shared_ptr<RenderTexture> get_temporary(int width, int height, int depth = 0,
                                                        RenderTextureFormat format = RenderTextureFormat::ARGB32);
    // Frees its memory; none is ignored.
    static void release_temporary(RenderTexture* texture);

    // What every pixel holds: nothing is drawn headless, so a read-back
    // gives the colour the target was cleared to.
    Color clear_color{0, 0, 0, 0};

    // The target that reads (Texture2D::read_pixels) take; none: the screen,
    // which is never read back here.
    static RenderTexture* active();
    static void set_active(RenderTexture* texture);
    // Temporary textures whose memory is still held.
    static int live_temporary_count();

private:
    int width_, height_, depth_;
    RenderTextureFormat format_;
    bool created_ = true;
    bool temporary_ = false;
    int releases_ = 0;
};

}  // namespace eng

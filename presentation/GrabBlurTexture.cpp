/*
 * Blurs the screen through a chain of blits between temporary textures. Waking loads the shader
 * into a material, without which both kinds of grab give up. The delayed grab waits in a routine
 * for the end of the frame, the immediate one works on the spot, and both end in the same blur,
 * which remembers its first picture and frame number so that further grabs in that frame can copy
 * it.
 */
#include "presentation/GrabBlurTexture.h"

#include <algorithm>

#include "data/ZRResources.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
GrabBlurTexture::Marquee& marquee() { return eng::reset_static<GrabBlurTexture::Marquee>(); }
}  // namespace

void GrabBlurTexture::RegisterMembers(eng::rt::ClassBuilder<GrabBlurTexture>& c) {
    c.field("downsample", &GrabBlurTexture::downsample);
    c.field("blurSize", &GrabBlurTexture::blurSize);
    c.field("blurIterations", &GrabBlurTexture::blurIterations);
}

void GrabBlurTexture::SetMarquee(Marquee m) { marquee() = std::move(m); }

void GrabBlurTexture::Awake() {
    eng::Ref<eng::Shader> shader = ZRResources::Load<eng::Shader>(kShaderPath);
    // Without the shader _blurMaterial stays null; both grabs test for that before they reach
    // Blur, which dereferences it.
    if (!shader) return;
    _blurMaterial = std::make_shared<eng::Material>(shader->name());
    _blurMaterial->shader = shader;
    _blurMaterial->shader_name = shader->name();
    if (!eng::graphics::shader_supported(shader->name())) isSupport = false;
}

void GrabBlurTexture::GrabEndOfFrame(Callback callback) {
    // Checked first because the other refusals answer through the callback.
    if (!callback) {
        eng::log::error("null callback");
        return;
    }
    if (!_blurMaterial) {
        eng::log::error("none blur material");
        callback(nullptr);
        return;
    }
    if (!isSupport) {
        eng::log::warning("blur effect is not support");
        callback(nullptr);
        return;
    }
    StartCoroutine(GrabRoutine(std::move(callback)));
}

std::shared_ptr<eng::RenderTexture> GrabBlurTexture::GrabImmediately() {
    if (!_blurMaterial) {
        eng::log::error("none blur material");
        return nullptr;
    }
    if (!isSupport) eng::log::warning("blur effect is not support");
    return Blur();
}

eng::Routine GrabBlurTexture::GrabRoutine(Callback callback) {
    co_await eng::end_of_frame();
    auto& m = marquee();
    // Only a marquee that is showing is hidden and shown again, so one that was already hidden
    // stays hidden. Both functions are empty until installed, hence the tests.
    bool hideMarquee = m.isShowing && m.setShown && m.isShowing();
    if (hideMarquee) m.setShown(false);
    std::shared_ptr<eng::RenderTexture> blurred = Blur();
    callback(blurred);
    if (hideMarquee) m.setShown(true);
}

std::shared_ptr<eng::RenderTexture> GrabBlurTexture::Blur() {
    // Later grabs of a frame read no screen: they get a copy of its first
    // picture (while its owner still holds it).
    if (_blurredFrame == eng::Time::frame_count())
        if (eng::RenderTexture* first = _frameResult.get(); first && first->is_created()) {
            // A copy rather than the same texture, since each caller owns its result and may
            // release it independently.
            auto copy = eng::RenderTexture::get_temporary(first->width(), first->height(), 0,
                                                          eng::RenderTextureFormat::ARGB32);
            eng::graphics::blit(first, copy.get());
            return copy;
        }
    _passes.clear();
    std::shared_ptr<eng::RenderTexture> screen = eng::graphics::grab_screen();
    // A negative value counts as 0, and 30 is the largest shift for which 1 << shift still fits an
    // int. With 1, a 1920 x 1080 screen becomes 960 x 540.
    int shift = downsample < 0 ? 0 : (downsample > 30 ? 30 : downsample);
    // A screen smaller than the reduction still gives one texel.
    int w = std::max(1, screen->width() >> shift);
    int h = std::max(1, screen->height() >> shift);
    float widthMod = 1.0f / static_cast<float>(1 << shift);
    auto run = [&](const eng::Texture* from, int pass, float spread) {
        auto to = eng::RenderTexture::get_temporary(w, h, 0, eng::RenderTextureFormat::ARGB32);
        eng::graphics::blit(from, to.get(), _blurMaterial.get(), pass);
        _passes.push_back(Pass{pass, w, h, spread});
        return to;
    };
    auto rt = run(screen.get(), 0, blurSize * widthMod);
    screen->release();
    for (int i = 0; i < blurIterations; ++i) {
        float spread = blurSize * widthMod + static_cast<float>(i);
        for (int pass : {1, 2}) {
            auto next = run(rt.get(), pass, spread);
            // The source is given back only after the pass has read it; the last target is kept
            // for the caller.
            eng::RenderTexture::release_temporary(rt.get());
            rt = next;
        }
    }
    _frameResult = eng::Ref<eng::RenderTexture>(rt.get());
    _blurredFrame = eng::Time::frame_count();
    return rt;
}

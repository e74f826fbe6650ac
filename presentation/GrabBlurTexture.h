#pragma once
// The screen blur behind dialogs: a script on the UI camera that, at the end
// of the frame it is asked in, reads the screen, blurs it into a texture of
// the reduced size and hands that texture to the caller, who owns it from then
// on. Where the device cannot run the blur shader it answers at once with none.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/asset.h"
#include "engine/render_texture.h"
#include "framework/HotBehaviour.h"

class GrabBlurTexture : public HotBehaviour {
    ZR_CLASS(GrabBlurTexture, HotBehaviour, "GrabBlurTexture")

public:
    using Callback = std::function<void(std::shared_ptr<eng::RenderTexture>)>;

    static constexpr const char* kShaderPath = "BuildOut/Shaders/ImageEffects/FastBlur.shader";

    // The picture is reduced by 2^downsample per side.
    int downsample = 1;
    float blurSize = 2;
    int blurIterations = 2;
    // False once the blur shader was found unsupported on the device.
    bool isSupport = true;

    // One pass of the last blur: the material pass, the target's size and the spread.
    struct Pass {
        int pass = 0;
        int width = 0, height = 0;
        float spread = 0;
    };
    const std::vector<Pass>& LastPasses() const { return _passes; }

    void GrabEndOfFrame(Callback callback);
    // The screen as it is now, blurred; none without the blur material. An
    // unsupported shader only warns: the grab goes on.
    std::shared_ptr<eng::RenderTexture> GrabImmediately();

    // The roll-notice marquee, hidden while the screen is read; installed by
    // the notices, empty until then.
    struct Marquee {
        std::function<bool()> isShowing;
        std::function<void(bool)> setShown;
    };
    static void SetMarquee(Marquee marquee);

private:
    void Awake();
    eng::Routine GrabRoutine(Callback callback);
    std::shared_ptr<eng::RenderTexture> Blur();

    std::shared_ptr<eng::Material> _blurMaterial;
    std::vector<Pass> _passes;
    // The first picture of the frame `_blurredFrame`.
    eng::Ref<eng::RenderTexture> _frameResult;
    int64_t _blurredFrame = -1;
};

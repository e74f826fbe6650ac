#pragma once
// Small components of templates that drive a material or a sprite every
// frame: the UI distortion's own material copy, the dissolve threshold, a
// scrolling texture, the sprite-sheet animators and a sprite cycle.
//
// Texture offsets and scales are kept as the shader reads them: the vector
// "<texture>_ST" = (scale x, scale y, offset x, offset y).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/renderer.h"
#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "presentation/UIMatBase.h"

namespace TextureST {
eng::Vec2 Offset(const eng::Material& m, std::string_view texture);
eng::Vec2 Scale(const eng::Material& m, std::string_view texture);
void SetOffset(eng::Material& m, std::string_view texture, eng::Vec2 offset);
void SetScale(eng::Material& m, std::string_view texture, eng::Vec2 scale);
}  // namespace TextureST

// Gives a UI image (or raw image) its own copy of its distortion material,
// told the part of the atlas the picture uses ("_UVAABB") and a seed.
class ImageDistortion : public eng::Behaviour {
public:
    ImageDistortion() = default;
    ImageDistortion(const ImageDistortion& other) : eng::Behaviour(other), image(other.image), rawImage(other.rawImage) {}
    ENG_CLONEABLE(ImageDistortion)

    eng::Ref<eng::Image> image;
    eng::Ref<eng::RawImage> rawImage;

    // Does nothing once a material was found.
    void Initialize();
    // The box around the points: x, y the minimum, width and height the extent.
    static eng::Rect CalcUVAABB(const std::vector<eng::Sprite::Point>& uvs);

    eng::Material* copiedMaterial() const { return _copiedMat.get(); }
    void remap(const CloneMap& m) override {
        image = m.remap(image);
        rawImage = m.remap(rawImage);
    }

protected:
    void on_enable() override { Initialize(); }
    void start() override { Initialize(); }
    void on_destroy() override { _copiedMat.reset(); }

private:
    eng::Ref<eng::Material> _material;
    std::shared_ptr<eng::Material> _copiedMat;
};

// Feeds the animated threshold to the UI dissolve material.
class DissolveAnimUIMat : public UIMatBase {
public:
    DissolveAnimUIMat() : UIMatBase(kUpdate) {}
    DissolveAnimUIMat(const DissolveAnimUIMat&) = default;
    ENG_CLONEABLE(DissolveAnimUIMat)

    float Threshold = 0;

protected:
    void update() override;
};

// Scrolls a texture: offset = offsetSpeed x offset x seconds since the scene loaded.
class UVAnimation : public eng::Behaviour {
public:
    UVAnimation() : eng::Behaviour(kUpdate) {}
    UVAnimation(const UVAnimation&) = default;
    ENG_CLONEABLE(UVAnimation)

    eng::Ref<eng::Material> material;
    std::string textureName;
    eng::Vec2 offset;
    float offsetSpeed = 0;

protected:
    void update() override;
};

// Steps a material's main texture through the cells of a sheet at a frame
// rate on game time, the first cell at the top left. Tile counts below 1 or a
// rate not above 0 show nothing (one warning per component).
class UVSheetAnimator : public eng::Behaviour {
public:
    int uvAnimationTileX = 24;
    int uvAnimationTileY = 1;
    float framesPerSecond = 7;

    // One step on `material` for the current game time.
    void Step(eng::Material* material);

protected:
    explicit UVSheetAnimator(uint32_t hooks) : eng::Behaviour(hooks) {}
    UVSheetAnimator(const UVSheetAnimator& other)
        : eng::Behaviour(other),
          uvAnimationTileX(other.uvAnimationTileX),
          uvAnimationTileY(other.uvAnimationTileY),
          framesPerSecond(other.framesPerSecond) {}
    bool SheetIsValid();

private:
    bool _warned = false;
};

class uvzouge_basic : public UVSheetAnimator {
public:
    uvzouge_basic() : UVSheetAnimator(kUpdate) {}
    uvzouge_basic(const uvzouge_basic&) = default;
    ENG_CLONEABLE(uvzouge_basic)

protected:
    void update() override;
};

class uvzouge_switch : public UVSheetAnimator {
public:
    uvzouge_switch() : UVSheetAnimator(kUpdate) {}
    uvzouge_switch(const uvzouge_switch&) = default;
    ENG_CLONEABLE(uvzouge_switch)

    bool isUI = false;

protected:
    void update() override;
};

// With isOnce: plays the sheet once from its start (stepping at the end of
// each frame) and then destroys its object.
class uvzouge_new : public UVSheetAnimator {
public:
    uvzouge_new() : UVSheetAnimator(kUpdate) {}
    uvzouge_new(const uvzouge_new& other)
        : UVSheetAnimator(other), isUI(other.isUI), isOnce(other.isOnce), image(other.image), render(other.render) {}
    ENG_CLONEABLE(uvzouge_new)

    bool isUI = false;
    bool isOnce = false;
    // Found on its own object on first use when not set.
    eng::Ref<eng::RawImage> image;
    eng::Ref<eng::Renderer> render;

    void Frame();
    eng::Routine PlayOnce();
    void remap(const CloneMap& m) override {
        image = m.remap(image);
        render = m.remap(render);
    }

protected:
    void start() override;
    void update() override;
};

// Cycles sprites on a UI image: each for NextTexTime, then the last one for
// ResetWaitTime more, from the first sprite at every enable.
class TextureFrameAni : public eng::Behaviour {
public:
    TextureFrameAni() = default;
    TextureFrameAni(const TextureFrameAni& other)
        : eng::Behaviour(other),
          AniImg(other.AniImg),
          NextTexTime(other.NextTexTime),
          ResetWaitTime(other.ResetWaitTime),
          _aniSpriteTextures(other._aniSpriteTextures) {}
    ENG_CLONEABLE(TextureFrameAni)

    eng::Ref<eng::Image> AniImg;
    float NextTexTime = 0.1f;
    float ResetWaitTime = 2;

    // Appends the sprite of each name from the atlas (none when missing).
    void LoadSprite(const std::string& atlasName, const std::vector<std::string>& loadPath);
    const std::vector<eng::Ref<eng::Sprite>>& sprites() const { return _aniSpriteTextures; }

    eng::Routine FrameAni(size_t count);
    void remap(const CloneMap& m) override { AniImg = m.remap(AniImg); }

protected:
    void on_enable() override;
    void on_disable() override { stop_all_routines(); }

private:
    std::vector<eng::Ref<eng::Sprite>> _aniSpriteTextures;
};

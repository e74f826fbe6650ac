#pragma once
// Flip-books on UI images: a sprite sheet played tile by tile on a raw image
// (with an optional hidden pause between cycles, or a single play that
// switches its object off), and a list of sprites shown one after another.
#include <vector>

#include "engine/scene.h"
#include "engine/ui/widgets.h"

class UIFrameAnim : public eng::Behaviour {
public:
    UIFrameAnim() : eng::Behaviour(kUpdate) {}
    UIFrameAnim(const UIFrameAnim& other)
        : eng::Behaviour(other),
          Loop(other.Loop),
          tileX(other.tileX),
          tileY(other.tileY),
          perFrameDuration(other.perFrameDuration),
          interval(other.interval) {}
    ENG_CLONEABLE(UIFrameAnim)

    bool Loop = true;
    int tileX = 1, tileY = 1;
    float perFrameDuration = 0.05f;
    float interval = 1;

    // Shows the tile for the time into the cycle.
    void Play();
    int Index() const { return _index; }
    bool IsWaiting() const { return _isWait; }

protected:
    void on_enable() override;
    void start() override { _img = eng::Ref<eng::RawImage>(owner().get<eng::RawImage>()); }
    void update() override;

private:
    float _tick = 0;
    int _index = 0;
    eng::Vec2 _size{1, 1};
    eng::Ref<eng::RawImage> _img;
    int _totalTiles = 1;
    float _duration = 0.05f;
    bool _isWait = false;
    bool _isStop = false;
};

class UMovie : public eng::Behaviour {
public:
    UMovie() : eng::Behaviour(kUpdate) {}
    UMovie(const UMovie& other)
        : eng::Behaviour(other), m_sprites(other.m_sprites), m_sep(other.m_sep), m_Image(other.m_Image) {}
    ENG_CLONEABLE(UMovie)

    std::vector<eng::Ref<eng::Sprite>> m_sprites;
    float m_sep = 0.05f;
    // Where the frames show; the image on the same object when unset.
    eng::Ref<eng::Image> m_Image;

    int FrameCount() const { return static_cast<int>(m_sprites.size()); }
    int CurrentFrame() const { return m_curFrame; }
    void show(int frame);

protected:
    void start() override;
    void update() override;

private:
    float m_delta = 0;
    int m_curFrame = 0;
};

/*
 * Advances two kinds of flip-book by frame time. UIFrameAnim turns the time into a cycle into a
 * tile and moves the image's UV window; UMovie steps through a sprite list and wraps at the end.
 */
#include "ui/effects/FrameAnims.h"

#include <cmath>

#include "engine/runtime.h"

// ---------------------------------------------------------------- UIFrameAnim

void UIFrameAnim::on_enable() {
    _isStop = false;
    _size = {1.f / tileX, 1.f / tileY};
    _totalTiles = tileX * tileY;
    // A sheet of 4 by 2 tiles at 0.05 s each gives 8 tiles and a 0.4 s cycle.
    _duration = perFrameDuration * _totalTiles;
}

void UIFrameAnim::update() {
    if (_isStop) return;
    float t = _tick + eng::Time::delta_time();
    _tick = t;
    if (_isWait) {
        // The same counter times the pause and the cycle, so it restarts at each switch.
        if (t >= interval) {
            _tick = 0;
            if (eng::RawImage* img = _img.get()) img->set_enabled(true);
            _isWait = false;
        }
        return;
    }
    if (t >= _duration) {
        _tick = 0;
        if (interval > 0) {
            if (eng::RawImage* img = _img.get()) img->set_enabled(false);
            _isWait = true;
        }
        if (!Loop) {
            _isStop = true;
            owner().set_active(false);
        }
    }
    Play();
}

void UIFrameAnim::Play() {
    if (_totalTiles <= 0 || perFrameDuration <= 0) return;
    _index = static_cast<int>(std::floor(_tick / perFrameDuration)) % _totalTiles;
    int c = _index % tileX, r = _index / tileX;
    // Tiles count from the top row while v grows upward. On a 4 by 2 sheet, index 5 is column 1,
    // row 1, giving x 0.25 and y 0.
    if (eng::RawImage* img = _img.get())
        img->uv_rect = {_size.x * c, 1 - _size.y - _size.y * r, _size.x, _size.y};
}

// ---------------------------------------------------------------- UMovie

void UMovie::start() {
    if (!m_Image) m_Image = eng::Ref<eng::Image>(owner().get<eng::Image>());
    show(m_curFrame);
}

void UMovie::update() {
    m_delta += eng::Time::delta_time();
    if (m_delta > m_sep) {
        m_delta = 0;
        m_curFrame += 1;
        show(m_curFrame);
    }
}

void UMovie::show(int frame) {
    if (frame >= FrameCount()) {
        m_curFrame = 0;
        frame = 0;
    }
    eng::Image* img = m_Image.get();
    // An empty list still fails this test after the wrap to 0.
    if (!img || frame >= FrameCount()) return;
    img->sprite = m_sprites[frame];
    img->set_native_size();
}

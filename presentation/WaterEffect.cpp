/*
 * Simulates ripples on a grid with two height fields that trade places after each pass. Fixed
 * steps on the main thread put drops into _wave1 and grant passes; the worker waits for a grant,
 * runs Pass and posts OnPassFinished back. The mutex guards the fields, the colour buffer and the
 * two counters, while _wake and _passDone carry the signals each way.
 */
#include "presentation/WaterEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input.h"
#include "engine/perspective_camera.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/runtime.h"

// Destroying a std::thread that is still joinable ends the program, so the worker is joined here
// even if on_destroy never ran.
WaterEffect::~WaterEffect() { StopWorker(); }

void WaterEffect::start() {
    // Negative sizes become 0, which leaves the buffers empty; passes and drops then do nothing.
    _w = std::max(0, waveWidth);
    _h = std::max(0, waveHeight);
    _atten = atten;
    size_t cells = static_cast<size_t>(_w) * static_cast<size_t>(_h);
    _wave1.assign(cells, 0.f);
    _wave2.assign(cells, 0.f);
    _colorBuffer.assign(cells, eng::Color{0, 0, 0, 0});
    _texColors = _colorBuffer;
    _tex2D = std::make_shared<eng::Texture2D>("WaveTex", _w, _h);
    if (auto* r = owner().get<eng::Renderer>())
        if (eng::Material* m = r->material()) {
            m->set_texture("_WaveTex", eng::Ref<eng::Texture>(_tex2D.get()));
            m->set_float("_A", 0.1f);
        }
    _self = eng::Ref<WaterEffect>(this);
    _isRun = true;
    // Launched last, because the worker uses the sizes, buffers and _self set above.
    _worker = std::thread([this] { ComputeWave(); });
}

void WaterEffect::fixed_update() {
    if (!_worker.joinable()) return;
    if (eng::input::mouse_held(0)) StatPutDrop();
    {
        std::lock_guard lock(_mutex);
        // With 5 passes granted and 4 done this step grants nothing, so at most one pass is
        // outstanding.
        if (_done < _granted) return;
        ++_granted;
    }
    _wake.notify_one();
}

void WaterEffect::ComputeWave() {
    long passed = 0;
    while (_isRun) {
        {
            std::unique_lock lock(_mutex);
            // The condition is tested before sleeping, so a grant signalled while the worker was
            // busy is not lost.
            _wake.wait(lock, [&] { return !_isRun || _granted > passed; });
            if (!_isRun) break;
            Pass();
            _done = ++passed;
        }
        _passDone.notify_all();
        // The report may run after the component is destroyed; the reference then yields null and
        // the report is dropped.
        eng::Ref<WaterEffect> self = _self;
        eng::Engine::instance().post([self] {
            if (WaterEffect* w = self.get()) w->OnPassFinished();
        });
    }
}

void WaterEffect::Pass() {
    auto& w1 = _wave1;
    auto& w2 = _wave2;
    // The outermost cells are skipped so that all eight neighbours of a computed cell exist.
    for (int y = 1; y <= _h - 2; ++y)
        for (int x = 1; x <= _w - 2; ++x) {
            size_t i = Index(x, y);
            float sum = w1[Index(x - 1, y)] + w1[Index(x + 1, y)] + w1[Index(x, y - 1)] + w1[Index(x, y + 1)] +
                        w1[Index(x - 1, y - 1)] + w1[Index(x + 1, y - 1)] + w1[Index(x - 1, y + 1)] +
                        w1[Index(x + 1, y + 1)];
            // w2 still holds the height from the pass before last. Twice the neighbours' average
            // minus that height makes the wave travel. One cell at 1 on a still surface gives each
            // neighbour 0.25, which the damping below reduces to 0.245 at atten 0.02.
            w2[i] = std::clamp(sum * 0.25f - w2[i], -1.f, 1.f);
            // Heights lie in -1 .. 1, so a difference of -2 .. 2 maps to 0 .. 1 and a level
            // surface gives 0.5.
            float r = (w2[Index(x - 1, y)] - w2[Index(x + 1, y)]) * 0.5f * 0.5f + 0.5f;
            float g = (w2[Index(x, y - 1)] - w2[Index(x, y + 1)]) * 0.5f * 0.5f + 0.5f;
            _colorBuffer[i] = eng::Color{r, g, 0, 1};
            w2[i] -= w2[i] * _atten;
        }
    std::swap(_wave1, _wave2);
}

void WaterEffect::OnPassFinished() {
    std::lock_guard lock(_mutex);
    _texColors = _colorBuffer;
    _shown = static_cast<int>(_done);
}

void WaterEffect::PutDrop(int x, int y) {
    std::lock_guard lock(_mutex);
    if (_wave1.empty() || radius <= 0) return;
    for (int i = -radius; i < radius; ++i)
        for (int j = -radius; j < radius; ++j) {
            int cx = x + i, cy = y + j;
            if (cx < 0 || cx > _w - 2 || cy < 0 || cy > _h - 2) continue;
            float d = std::sqrt(static_cast<float>(i * i + j * j));
            // Overwrites the height instead of adding to it. With radius 8 the disc is 1 at the
            // centre, 0 at distance 4 and about -0.92 at distance 7.
            if (d < static_cast<float>(radius))
                _wave1[Index(cx, cy)] = std::cos(d * std::numbers::pi_v<float> / static_cast<float>(radius));
        }
}

void WaterEffect::StatPutDrop() {
    eng::SceneObject* main = eng::Scenes::find_with_tag("MainCamera");
    auto* lens = main ? main->get<eng::PerspectiveCamera>() : nullptr;
    if (!lens) return;
    eng::RaycastHit hit;
    if (!eng::raycast(lens->screen_point_to_ray(eng::input::mouse_position()), hit, eng::kDefaultRaycastLayers)) return;
    const eng::Vec3 local = transform().inverse_transform_point(hit.point);
    // A local x of 0.25 on a grid 128 wide lands on column 96.
    const float x = (local.x + 0.5f) * static_cast<float>(_w);
    const float y = (local.y + 0.5f) * static_cast<float>(_h);
    // A point so far off that no disc reaches the grid drops nothing (and is
    // never truncated past the range of int).
    const float reach = static_cast<float>(std::max(0, radius));
    auto within = [reach](float v, int size) { return v > -reach - 1 && v < static_cast<float>(size) + reach + 1; };
    if (!within(x, _w) || !within(y, _h)) return;
    PutDrop(static_cast<int>(x), static_cast<int>(y));
}

float WaterEffect::Height(int x, int y) {
    std::unique_lock lock(_mutex);
    // Blocks the caller while a granted pass is unfinished; before start there is no worker and no
    // wait.
    if (_worker.joinable()) _passDone.wait(lock, [&] { return _done == _granted || !_isRun; });
    if (x < 0 || x >= _w || y < 0 || y >= _h) return 0;
    return _wave1[Index(x, y)];
}

void WaterEffect::StopWorker() {
    {
        // Cleared under the mutex so the worker cannot test the flag, miss the wake-up and sleep
        // on. A second call finds nothing to join.
        std::lock_guard lock(_mutex);
        _isRun = false;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

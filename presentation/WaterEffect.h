#pragma once
// An interactive ripple surface: a worker thread runs the height-field
// simulation and turns it into a normal-offset colour buffer, which the main
// thread copies into the texture the renderer's material shows as "_WaveTex".
//
// Threads: the two height fields and the colour buffer are touched under one
// mutex (a pass, a drop, the copy). The worker is paced to one pass per fixed
// step: each fixed step grants one pass when the one granted before has
// finished (a lagging worker is not owed passes), and the worker reports each
// finished pass back with Engine::post; the report copies the colours into
// the texture. Destruction stops the worker and joins it before the buffers go.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/asset.h"
#include "engine/scene.h"

class WaterEffect : public eng::Behaviour {
public:
    WaterEffect() : eng::Behaviour(kFixedUpdate) {}
    WaterEffect(const WaterEffect& other)
        : eng::Behaviour(other),
          waveWidth(other.waveWidth),
          waveHeight(other.waveHeight),
          radius(other.radius),
          atten(other.atten) {}
    ENG_CLONEABLE(WaterEffect)
    ~WaterEffect() override;

    // Set on the template; the grid is taken when the component starts.
    int waveWidth = 128;
    int waveHeight = 128;
    int radius = 8;
    float atten = 0.02f;

    // Sets a cosine disc of `radius` around (x, y) in the current field;
    // cells outside 0 .. size - 2 of either axis are left alone.
    void PutDrop(int x, int y);
    // While the primary pointer is held: the ray of the main camera through
    // it, at the nearest collider, drops where that point lies on this
    // surface (local -0.5 .. 0.5 across the grid). Run each fixed step.
    void StatPutDrop();

    // The current height at a cell, once the pass granted last has finished.
    float Height(int x, int y);
    // What the texture shows, row by row (x + y * width), as last copied.
    const std::vector<eng::Color>& TextureColors() const { return _texColors; }
    // Passes whose colours reached the texture.
    int PassesShown() const { return _shown; }
    eng::Texture2D* texture() const { return _tex2D.get(); }
    bool WorkerRunning() const { return _worker.joinable(); }

protected:
    void start() override;
    void fixed_update() override;
    void on_destroy() override { StopWorker(); }

private:
    void ComputeWave();
    void Pass();
    void OnPassFinished();
    void StopWorker();
    size_t Index(int x, int y) const { return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(_w); }

    // The grid as taken at start.
    int _w = 0, _h = 0;
    float _atten = 0;
    std::vector<float> _wave1, _wave2;
    std::vector<eng::Color> _colorBuffer;
    std::vector<eng::Color> _texColors;
    std::shared_ptr<eng::Texture2D> _tex2D;
    int _shown = 0;

    std::atomic<bool> _isRun{true};
    std::mutex _mutex;
    std::condition_variable _wake, _passDone;
    // Passes granted by fixed steps and passes finished, under the mutex.
    long _granted = 0, _done = 0;
    eng::Ref<WaterEffect> _self;
    std::thread _worker;
};

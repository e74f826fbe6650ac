#pragma once
// The fog of war: one fog pixel per 20 map units, how visible each pixel is now
// and how far it was ever explored. Revealers light circles; a worker thread
// recomputes the grid at most every `updateFrequency` seconds of game time
// (clear, light, blur, explore, blend) and the main thread uploads each
// finished grid into the texture the two overlay layers show.
//
// Threads: the worker never touches a scene object or a revealer. When the main
// thread asks for a pass it applies the queued additions and removals and
// snapshots every active revealer's (position, radius, valid); the pass reads
// only that snapshot. The buffers belong to whoever `mState` says (NeedUpdate:
// the worker; otherwise the main thread), handed over with release stores and
// acquire loads. Queries read the main thread's copy of mBuffer0 taken when a
// finished pass is uploaded (the texture's pixels): its b and a bytes are the
// pass's visibility and exploration (mBuffer1's r and g) at that moment.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "tilemap/engine/ZRTMIRevealer.h"
#include "tilemap/engine/ZRTMTile.h"

class ZRTMFogOfWar : public eng::Behaviour {
public:
    enum class State : int32_t { Blending = 0, NeedUpdate = 1, UpdateTexture = 2 };

    ZRTMFogOfWar() : eng::Behaviour(kUpdate) {}
    ~ZRTMFogOfWar() override;

    float scale = 0.05f;
    float updateFrequency = 0.1f;
    // Seconds over which a new pass is blended in; 0 or less: at once.
    float textureBlendTime = 0.5f;
    int32_t blurIterations = 2;

    // Sizes the grid from the loaded map (at least 1 × 1), zeroes the buffers
    // and queues the revealers given. A worker still running is stopped first.
    void Startup(std::span<ZRTMIRevealer* const> revealers = {});
    // One pass now, the texture made, then the worker started.
    void Render();
    void RenderImmediately();
    // Ends the worker (after its current pass), empties the revealer lists,
    // drops the buffers and destroys the texture. Every query answers true then.
    virtual void Stop();

    // Any thread; null is ignored. Applied when the next pass is asked for,
    // additions before removals.
    static void AddRevealer(ZRTMIRevealer* revealer);
    static void RemoveRevealer(ZRTMIRevealer* revealer);

    bool IsVisible(eng::Vec3 mapPosition) const;
    bool IsExplored(eng::Vec3 mapPosition) const;

    eng::Texture2D* texture() const { return mTexture.get(); }
    float blendFactor() const { return mBlendFactor.load(std::memory_order_acquire); }
    float elapsed() const { return mElapsed.load(std::memory_order_acquire); }
    State state() const { return mState.load(std::memory_order_acquire); }
    // (w, h).
    std::pair<int, int> textureSize() const { return {mWidth, mHeight}; }
    int texCount() const { return mWidth * mHeight; }
    bool doing() const { return mDoing; }
    bool workerRunning() const { return mThread.joinable(); }
    // The active revealers in pass order (main thread, while no pass runs).
    static std::vector<ZRTMIRevealer*> ActiveRevealers();

    // What the texture shows since its last upload (headless: the pixels are
    // kept here), and how many uploads it had.
    std::span<const eng::Color32> texturePixels() const { return mTexturePixels; }
    int textureUploads() const { return mTextureUploads; }
    // The buffers (main thread, while no pass runs).
    std::span<const eng::Color32> buffer0() const { return mBuffer0; }
    std::span<const eng::Color32> buffer1() const { return mBuffer1; }

    // Test and benchmark seams. A manual worker is no thread: Render starts none
    // and the caller runs the worker's loop body with worker_step(). The
    // stopwatch gives whole milliseconds of a monotonic clock.
    void set_manual_worker(bool manual) { mManualWorker = manual; }
    void set_stopwatch(std::function<int64_t()> nowMilliseconds) { mStopwatch = std::move(nowMilliseconds); }
    // One turn of the worker's loop: a pass when one is asked for.
    void worker_step();

protected:
    void update() override;
    void on_destroy() override { Stop(); }

private:
    struct RevealerSnapshot {
        eng::Vec3 position;
        float radius = 0;
        bool valid = false;
    };

    void StopWorker();
    void ThreadUpdate();
    // Main thread: queued changes applied, the active revealers read.
    void TakeSnapshot();
    // One pass. Visibility is lit and blurred on a plane of its own (the r bytes
    // of mBuffer1, contiguous), then written back with the exploration and the
    // merge in one sweep; the result is byte for byte the per-pixel steps'.
    void UpdateBuffer();
    void RevealUsingRadius(const RevealerSnapshot& revealer);
    // A 3 × 3 box blur with edge replication as two running sums (rows, then
    // columns); mBuffer1 and mBuffer2 are exchanged once per blur, as the
    // per-pixel form does, so an odd count keeps the same arrays.
    void BlurVisibility();
    // Exploration grows to the visibility; mBuffer0's b and a take both.
    void RevealMapAndMerge();
    void UpdateTexture();
    const eng::Color32* QueryAt(eng::Vec3 mapPosition) const;

    std::vector<eng::Color32> mBuffer0;
    std::vector<eng::Color32> mBuffer1;
    std::vector<eng::Color32> mBuffer2;
    std::vector<uint8_t> mVisibility;  // w × h
    std::vector<uint16_t> mRowSums;    // w × h
    std::vector<RevealerSnapshot> mSnapshot;
    // The settings a pass runs with, taken with the snapshot: the public fields
    // stay the main thread's.
    struct PassSettings {
        float scale = 0.05f;
        float textureBlendTime = 0.5f;
        int32_t blurIterations = 2;
    } mPass;
    std::shared_ptr<eng::Texture2D> mTexture;
    std::vector<eng::Color32> mTexturePixels;
    int mTextureUploads = 0;
    std::atomic<float> mBlendFactor{0};
    float mNextUpdate = 0;
    std::atomic<State> mState{State::Blending};
    std::thread mThread;
    std::atomic<bool> mThreadWork{false};
    std::atomic<float> mElapsed{0};
    int mWidth = 0;
    int mHeight = 0;
    bool mDoing = false;
    bool mManualWorker = false;
    std::function<int64_t()> mStopwatch;
};

// Marks the tile a unit explores from and its view radius; the fog does not
// read it.
class ZRTMFOWExplorer : public eng::Behaviour {
public:
    eng::Ref<ZRTMTile> locateTile;
    int32_t viewRadius = 0;
};

#include "tilemap/engine/ZRTMFogOfWar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

#include "engine/log.h"
#include "engine/runtime.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTileMap.h"

namespace {

// Class-wide, shared by every fog. `revealers` is touched by the main thread
// only; the two queues by any thread, each under its own lock.
struct RevealerLists {
    std::vector<ZRTMIRevealer*> revealers;
    std::vector<ZRTMIRevealer*> added;
    std::vector<ZRTMIRevealer*> removed;
};
RevealerLists& Lists() { return eng::reset_static<RevealerLists>(); }
std::mutex& AddedLock() {
    static std::mutex m;
    return m;
}
std::mutex& RemovedLock() {
    static std::mutex m;
    return m;
}

// The thread that runs the frames (static initialisation runs there).
const std::thread::id kMainThread = std::this_thread::get_id();

// Nearest integer, halves to the even neighbour (the default rounding mode).
inline int R(float v) { return static_cast<int>(std::nearbyint(v)); }

int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ZRTMFogOfWar::~ZRTMFogOfWar() {
    // A joinable thread must never be destroyed; the rest goes with the members.
    StopWorker();
}

void ZRTMFogOfWar::AddRevealer(ZRTMIRevealer* revealer) {
    if (!revealer) return;
    std::lock_guard lock(AddedLock());
    Lists().added.push_back(revealer);
}

void ZRTMFogOfWar::RemoveRevealer(ZRTMIRevealer* revealer) {
    if (!revealer) return;
    // Revealers go as their objects go, and a new one may take the same address
    // before the next pass: a removal left queued would take the newcomer. So a
    // pending addition is cancelled at once, and on the main thread (the only
    // one that reads the active list) the revealer leaves the list at once too.
    {
        std::lock_guard lock(AddedLock());
        std::erase(Lists().added, revealer);
    }
    if (std::this_thread::get_id() == kMainThread) {
        auto& active = Lists().revealers;
        if (auto it = std::find(active.begin(), active.end(), revealer); it != active.end()) active.erase(it);
        return;
    }
    std::lock_guard lock(RemovedLock());
    Lists().removed.push_back(revealer);
}

std::vector<ZRTMIRevealer*> ZRTMFogOfWar::ActiveRevealers() { return Lists().revealers; }

void ZRTMFogOfWar::Startup(std::span<ZRTMIRevealer* const> revealers) {
    // New buffers under a running pass would pull them from under the worker.
    if (mThread.joinable()) {
        eng::log::error("ZRTMFogOfWar.Startup: the worker is still running; stopping it first", this);
        StopWorker();
    }
    const ZRTMTileMap* map = ZRTileMapEngine::map();
    const float width = map ? map->width() : 0.f;
    const float depth = map ? map->depth() : 0.f;
    // A map narrower than one fog pixel still gets one, so every index is inside.
    mWidth = std::max(1, static_cast<int>(width * scale));
    mHeight = std::max(1, static_cast<int>(depth * scale));
    const size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    mBuffer0.assign(count, eng::Color32{});
    mBuffer1.assign(count, eng::Color32{});
    mBuffer2.assign(count, eng::Color32{});
    mVisibility.assign(count, 0);
    mRowSums.assign(count, 0);
    mTexturePixels.assign(count, eng::Color32{});
    // Removals queued while no fog ran name revealers that are neither active nor
    // pending, typically parts of the last map; a new revealer at a reused address
    // must not match them.
    {
        std::lock_guard lock(RemovedLock());
        Lists().removed.clear();
    }
    for (ZRTMIRevealer* r : revealers) AddRevealer(r);
}

void ZRTMFogOfWar::Render() {
    if (mThread.joinable()) {
        eng::log::error("ZRTMFogOfWar.Render: the worker is still running; stopping it first", this);
        StopWorker();
    }
    RenderImmediately();
    if (!mManualWorker) {
        mThreadWork.store(true, std::memory_order_release);
        mThread = std::thread([this] { ThreadUpdate(); });
    }
    mDoing = true;
}

void ZRTMFogOfWar::RenderImmediately() {
    if (mThread.joinable()) {
        eng::log::error("ZRTMFogOfWar.RenderImmediately: the worker is still running; stopping it first", this);
        StopWorker();
    }
    if (mBuffer0.empty()) {
        eng::log::warning("ZRTMFogOfWar: not started", this);
        return;
    }
    TakeSnapshot();
    UpdateBuffer();
    mState.store(State::UpdateTexture, std::memory_order_release);
    UpdateTexture();
    mBlendFactor.store(1.f, std::memory_order_release);
}

void ZRTMFogOfWar::StopWorker() {
    if (!mThread.joinable()) return;
    mThreadWork.store(false, std::memory_order_release);
    mThread.join();
    mThread = std::thread();
}

void ZRTMFogOfWar::Stop() {
    mDoing = false;
    StopWorker();
    {
        std::lock_guard lock(AddedLock());
        Lists().added.clear();
    }
    {
        std::lock_guard lock(RemovedLock());
        Lists().removed.clear();
    }
    Lists().revealers.clear();
    mBuffer0 = {};
    mBuffer1 = {};
    mBuffer2 = {};
    mVisibility = {};
    mRowSums = {};
    mSnapshot = {};
    mState.store(State::Blending, std::memory_order_release);
    if (mTexture) {
        eng::destroy_now(*mTexture);
        mTexture.reset();
    }
    mTexturePixels = {};
}

void ZRTMFogOfWar::ThreadUpdate() {
    while (mThreadWork.load(std::memory_order_acquire)) {
        worker_step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ZRTMFogOfWar::worker_step() {
    if (mState.load(std::memory_order_acquire) != State::NeedUpdate) return;
    const auto& now = mStopwatch ? mStopwatch : std::function<int64_t()>(SteadyMilliseconds);
    const int64_t start = now();
    UpdateBuffer();
    const int64_t end = now();
    mElapsed.store(static_cast<float>(end - start) * 0.001f, std::memory_order_release);
    mState.store(State::UpdateTexture, std::memory_order_release);
}

void ZRTMFogOfWar::update() {
    if (!mDoing) return;
    const float dt = eng::Time::delta_time();
    const float blend = textureBlendTime > 0
                            ? std::clamp(mBlendFactor.load(std::memory_order_relaxed) + dt / textureBlendTime, 0.f, 1.f)
                            : 1.f;
    mBlendFactor.store(blend, std::memory_order_release);
    switch (mState.load(std::memory_order_acquire)) {
    case State::NeedUpdate:
        break;
    case State::UpdateTexture:
        UpdateTexture();
        break;
    case State::Blending:
        if (eng::Time::time() > mNextUpdate) {
            TakeSnapshot();
            mNextUpdate = eng::Time::time() + updateFrequency;
            mState.store(State::NeedUpdate, std::memory_order_release);
        }
        break;
    }
}

void ZRTMFogOfWar::TakeSnapshot() {
    RevealerLists& lists = Lists();
    {
        std::lock_guard lock(AddedLock());
        for (auto it = lists.added.rbegin(); it != lists.added.rend(); ++it)
            if (std::find(lists.revealers.begin(), lists.revealers.end(), *it) == lists.revealers.end())
                lists.revealers.push_back(*it);
        lists.added.clear();
    }
    {
        std::lock_guard lock(RemovedLock());
        for (auto it = lists.removed.rbegin(); it != lists.removed.rend(); ++it) {
            auto found = std::find(lists.revealers.begin(), lists.revealers.end(), *it);
            if (found != lists.revealers.end()) lists.revealers.erase(found);
        }
        lists.removed.clear();
    }
    mPass = {scale, textureBlendTime, blurIterations};
    mSnapshot.resize(lists.revealers.size());
    for (size_t i = 0; i < lists.revealers.size(); ++i) {
        RevealerSnapshot& s = mSnapshot[i];
        s.position = {};
        s.radius = 0;
        s.valid = lists.revealers[i]->CheckIsValid(s.position, s.radius);
    }
}

void ZRTMFogOfWar::UpdateBuffer() {
    const float elapsed = mElapsed.load(std::memory_order_acquire);
    const float blend = mBlendFactor.load(std::memory_order_acquire);
    const float blendTime = mPass.textureBlendTime;
    const float f = blendTime > 0 ? std::clamp(blend + elapsed / blendTime, 0.f, 1.f) : 1.f;
    const size_t n = mBuffer0.size();
    eng::Color32* b0 = mBuffer0.data();
    const eng::Color32* b1 = mBuffer1.data();
    // Only r and g need the blend: b and a are the merge's at the end of the pass.
    for (size_t i = 0; i < n; ++i) {
        b0[i].r = static_cast<uint8_t>(static_cast<float>(b0[i].r) + static_cast<float>(b1[i].r - b0[i].r) * f);
        b0[i].g = static_cast<uint8_t>(static_cast<float>(b0[i].g) + static_cast<float>(b1[i].g - b0[i].g) * f);
    }
    // mBuffer1's r starts at 0 for this pass: the plane is its r bytes from here on.
    std::fill(mVisibility.begin(), mVisibility.end(), uint8_t{0});
    for (const RevealerSnapshot& r : mSnapshot) RevealUsingRadius(r);
    for (int i = 0; i < mPass.blurIterations; ++i) BlurVisibility();
    RevealMapAndMerge();
}

void ZRTMFogOfWar::RevealUsingRadius(const RevealerSnapshot& revealer) {
    if (!revealer.valid) return;
    const float px = revealer.position.x * mPass.scale;
    const float py = revealer.position.y * mPass.scale;
    const float r = revealer.radius * mPass.scale;
    const int xMin = R(px - r), yMin = R(py - r);
    const int xMax = R(px + r), yMax = R(py + r);
    const int cx = std::clamp(R(px), 0, mWidth - 1);
    const int cy = std::clamp(R(py), 0, mHeight - 1);
    const int rSq = R(r * r);
    const int y0 = std::max(yMin, 0), y1 = std::min(yMax, mHeight);
    const int x0 = std::max(xMin, 0), x1 = std::min(xMax, mWidth);
    for (int y = y0; y < y1; ++y) {
        const int dy = (y - cy) * (y - cy);
        uint8_t* row = mVisibility.data() + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
        for (int x = x0; x < x1; ++x)
            if ((x - cx) * (x - cx) + dy < rSq) row[x] = 255;
    }
}

void ZRTMFogOfWar::BlurVisibility() {
    const int w = mWidth, h = mHeight;
    const size_t stride = static_cast<size_t>(w);
    uint8_t* v = mVisibility.data();
    uint16_t* sums = mRowSums.data();
    // Rows: x - 1, x, x + 1, the edge pixel standing in beyond either end.
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = v + static_cast<size_t>(y) * stride;
        uint16_t* out = sums + static_cast<size_t>(y) * stride;
        if (w == 1) {
            out[0] = static_cast<uint16_t>(3 * in[0]);
            continue;
        }
        out[0] = static_cast<uint16_t>(2 * in[0] + in[1]);
        for (int x = 1; x < w - 1; ++x) out[x] = static_cast<uint16_t>(in[x - 1] + in[x] + in[x + 1]);
        out[w - 1] = static_cast<uint16_t>(in[w - 2] + 2 * in[w - 1]);
    }
    // Columns over the row sums: rows y - 1, y, y + 1, clamped likewise.
    for (int y = 0; y < h; ++y) {
        const uint16_t* up = sums + static_cast<size_t>(std::max(y - 1, 0)) * stride;
        const uint16_t* mid = sums + static_cast<size_t>(y) * stride;
        const uint16_t* down = sums + static_cast<size_t>(std::min(y + 1, h - 1)) * stride;
        uint8_t* out = v + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) out[x] = static_cast<uint8_t>((up[x] + mid[x] + down[x]) / 9);
    }
    mBuffer1.swap(mBuffer2);
}

void ZRTMFogOfWar::RevealMapAndMerge() {
    const size_t n = mBuffer0.size();
    const uint8_t* v = mVisibility.data();
    eng::Color32* b0 = mBuffer0.data();
    eng::Color32* b1 = mBuffer1.data();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t r = v[i];
        const uint8_t g = std::max(b1[i].g, r);
        b1[i].r = r;
        b1[i].g = g;
        b0[i].b = r;
        b0[i].a = g;
    }
}

void ZRTMFogOfWar::UpdateTexture() {
    if (!mTexture) {
        mTexture = std::make_shared<eng::Texture2D>("ZRTMFogOfWar", mWidth, mHeight);
        mTexture->wrap_mode = eng::Texture::WrapMode::Clamp;
    } else if (mState.load(std::memory_order_acquire) != State::UpdateTexture) {
        return;
    } else {
        mBlendFactor.store(0.f, std::memory_order_release);
    }
    // The buffers are the main thread's here: no pass is asked for.
    mTexturePixels = mBuffer0;
    ++mTextureUploads;
    mState.store(State::Blending, std::memory_order_release);
}

const eng::Color32* ZRTMFogOfWar::QueryAt(eng::Vec3 p) const {
    if (mTexturePixels.empty()) return nullptr;
    const int x = std::clamp(R(p.x * scale), 0, mWidth - 1);
    const int y = std::clamp(R(p.y * scale), 0, mHeight - 1);
    return &mTexturePixels[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth)];
}

// mBuffer0's r (g) at least 65, or mBuffer1's r (g), kept as b (a), not 0.
bool ZRTMFogOfWar::IsVisible(eng::Vec3 mapPosition) const {
    const eng::Color32* q = QueryAt(mapPosition);
    return !q || q->r >= 65 || q->b != 0;
}

bool ZRTMFogOfWar::IsExplored(eng::Vec3 mapPosition) const {
    const eng::Color32* q = QueryAt(mapPosition);
    return !q || q->g >= 65 || q->a != 0;
}

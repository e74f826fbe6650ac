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
    mQuery.assign(count, QueryBytes{});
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
    mQuery = {};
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
    const float f = textureBlendTime > 0 ? std::clamp(blend + elapsed / textureBlendTime, 0.f, 1.f) : 1.f;
    const size_t n = mBuffer0.size();
    eng::Color32* b0 = mBuffer0.data();
    eng::Color32* b1 = mBuffer1.data();
    auto lerp = [f](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(static_cast<float>(a) + static_cast<float>(b - a) * f);
    };
    for (size_t i = 0; i < n; ++i) {
        const eng::Color32 a = b0[i];
        const eng::Color32 b = b1[i];
        b0[i] = {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
        b1[i].r = 0;
    }
    for (const RevealerSnapshot& r : mSnapshot) RevealUsingRadius(r);
    for (int i = 0; i < blurIterations; ++i) BlurVisibility();
    RevealMap();
    MergeBuffer();
}

void ZRTMFogOfWar::RevealUsingRadius(const RevealerSnapshot& revealer) {
    if (!revealer.valid) return;
    const float px = revealer.position.x * scale;
    const float py = revealer.position.y * scale;
    const float r = revealer.radius * scale;
    const int xMin = R(px - r), yMin = R(py - r);
    const int xMax = R(px + r), yMax = R(py + r);
    const int cx = std::clamp(R(px), 0, mWidth - 1);
    const int cy = std::clamp(R(py), 0, mHeight - 1);
    const int rSq = R(r * r);
    const int y0 = std::max(yMin, 0), y1 = std::min(yMax, mHeight);
    const int x0 = std::max(xMin, 0), x1 = std::min(xMax, mWidth);
    for (int y = y0; y < y1; ++y) {
        const int dy = (y - cy) * (y - cy);
        eng::Color32* row = mBuffer1.data() + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
        for (int x = x0; x < x1; ++x)
            if ((x - cx) * (x - cx) + dy < rSq) row[x].r = 255;
    }
}

void ZRTMFogOfWar::BlurVisibility() {
    const int w = mWidth, h = mHeight;
    const eng::Color32* src = mBuffer1.data();
    eng::Color32* dst = mBuffer2.data();
    for (int y = 0; y < h; ++y) {
        const eng::Color32* rows[3] = {src + static_cast<size_t>(std::max(y - 1, 0)) * w, src + static_cast<size_t>(y) * w,
                                       src + static_cast<size_t>(std::min(y + 1, h - 1)) * w};
        eng::Color32* out = dst + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const int xl = std::max(x - 1, 0), xr = std::min(x + 1, w - 1);
            int sum = 0;
            for (const eng::Color32* row : rows) sum += row[xl].r + row[x].r + row[xr].r;
            out[x].r = static_cast<uint8_t>(sum / 9);
        }
    }
    mBuffer1.swap(mBuffer2);
}

void ZRTMFogOfWar::RevealMap() {
    for (eng::Color32& p : mBuffer1)
        if (p.g < p.r) p.g = p.r;
}

void ZRTMFogOfWar::MergeBuffer() {
    const size_t n = mBuffer0.size();
    for (size_t i = 0; i < n; ++i) {
        mBuffer0[i].b = mBuffer1[i].r;
        mBuffer0[i].a = mBuffer1[i].g;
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
    for (size_t i = 0; i < mQuery.size(); ++i) mQuery[i] = {mBuffer0[i].r, mBuffer0[i].g, mBuffer1[i].r, mBuffer1[i].g};
    mState.store(State::Blending, std::memory_order_release);
}

const ZRTMFogOfWar::QueryBytes* ZRTMFogOfWar::QueryAt(eng::Vec3 p) const {
    if (mQuery.empty()) return nullptr;
    const int x = std::clamp(R(p.x * scale), 0, mWidth - 1);
    const int y = std::clamp(R(p.y * scale), 0, mHeight - 1);
    return &mQuery[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth)];
}

bool ZRTMFogOfWar::IsVisible(eng::Vec3 mapPosition) const {
    const QueryBytes* q = QueryAt(mapPosition);
    return !q || q->r0 >= 65 || q->r1 != 0;
}

bool ZRTMFogOfWar::IsExplored(eng::Vec3 mapPosition) const {
    const QueryBytes* q = QueryAt(mapPosition);
    return !q || q->g0 >= 65 || q->g1 != 0;
}

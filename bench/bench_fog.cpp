// The fog of war's pass (`UpdateBuffer`, run as the worker's step) on built
// maps of 100 × 80 and 200 × 160 tiles of 64 (fog grids of 320 × 256 and
// 640 × 512) with 50, 200 and 1000 seeded revealers (radii 192 and 256 in
// turn), two blurs. From the same run:
// - pass time p50 / p95 (`pass_p50_us`, `pass_p95_us`);
// - the floor: one read and one write sweep over the three buffers, a memcpy
//   of 3 × texCount × 4 bytes (`floor_us`, `x_floor` = pass p50 / floor);
// - the well-known form: the same lit discs blurred by a separable running-sum
//   3 × 3 box blur with edge replication (`boxblur_us`), whose r bytes must be
//   the pass's byte for byte (`blur_mismatch`);
// - the main thread's work per frame, whole frames through the engine: the
//   frame that takes the snapshot and asks for the pass, and the frame that
//   uploads it and copies the query bytes (`snapshot_frame_us`,
//   `upload_frame_us`, p95 each);
// - `IsVisible` per query (`isvisible_ns`);
// - the real worker thread's uploads against the manual worker's on the same
//   frames (`thread_mismatch`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMFogOfWar.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs whose bytes differed; the program fails with them (CI runs it).
int g_failures = 0;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

class BenchRevealer : public ZRTMIRevealer {
public:
    BenchRevealer(eng::Vec3 p, float r) : position(p), radius(r) {}
    bool CheckIsValid(eng::Vec3& p, float& r) override {
        p = position;
        r = radius;
        return true;
    }
    eng::Vec3 position;
    float radius;
};

struct World {
    testing_support::TestTileMap grid;
    std::vector<std::unique_ptr<BenchRevealer>> revealers;
    std::vector<ZRTMIRevealer*> list;
    std::mt19937 rng;

    World(int columns, int rows, int count) : rng(static_cast<unsigned>(columns * 7 + count)) {
        eng::Engine::instance().reset();
        eng::log::set_default_sink(false);
        grid = testing_support::BuildTestTileMap(rows, columns);
        for (int i = 0; i < count; ++i) {
            eng::Vec3 p{static_cast<float>(rng() % static_cast<unsigned>(columns * 64)),
                        static_cast<float>(rng() % static_cast<unsigned>(rows * 64)), 0};
            revealers.push_back(std::make_unique<BenchRevealer>(p, i % 2 ? 256.f : 192.f));
            list.push_back(revealers.back().get());
        }
    }
    // Moves every revealer a little, as walking units do.
    void Move() {
        for (auto& r : revealers) {
            r->position.x = std::clamp(r->position.x + static_cast<float>(static_cast<int>(rng() % 41) - 20), 0.f,
                                       grid.map->width());
            r->position.y = std::clamp(r->position.y + static_cast<float>(static_cast<int>(rng() % 41) - 20), 0.f,
                                       grid.map->depth());
        }
    }
};

// The lit discs of the revealers as the formulas give them, then `blurs`
// separable running-sum box blurs with edge replication; r bytes only.
std::vector<uint8_t> BoxBlurReference(const std::vector<std::pair<eng::Vec3, float>>& revealers, int w, int h,
                                      int blurs) {
    std::vector<uint8_t> r(static_cast<size_t>(w * h), 0);
    for (auto [p, radius] : revealers) {
        const float px = p.x * 0.05f, py = p.y * 0.05f, rr = radius * 0.05f;
        auto R = [](float v) { return static_cast<int>(std::nearbyint(v)); };
        const int cx = std::clamp(R(px), 0, w - 1), cy = std::clamp(R(py), 0, h - 1), r2 = R(rr * rr);
        for (int y = std::max(R(py - rr), 0); y < std::min(R(py + rr), h); ++y)
            for (int x = std::max(R(px - rr), 0); x < std::min(R(px + rr), w); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r2) r[static_cast<size_t>(x + y * w)] = 255;
    }
    std::vector<uint16_t> rows(static_cast<size_t>(w * h));
    for (int k = 0; k < blurs; ++k) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* in = r.data() + static_cast<size_t>(y) * w;
            uint16_t* out = rows.data() + static_cast<size_t>(y) * w;
            // The window over x - 1, x, x + 1 slides one column per step.
            int sum = in[0] + in[0] + (w > 1 ? in[1] : in[0]);
            out[0] = static_cast<uint16_t>(sum);
            for (int x = 1; x < w; ++x) {
                sum += in[std::min(x + 1, w - 1)] - in[x - 2 < 0 ? 0 : x - 2];
                out[x] = static_cast<uint16_t>(sum);
            }
        }
        for (int x = 0; x < w; ++x) {
            auto at = [&](int y) { return static_cast<int>(rows[static_cast<size_t>(x + std::clamp(y, 0, h - 1) * w)]); };
            int sum = at(-1) + at(0) + at(1);
            r[static_cast<size_t>(x)] = static_cast<uint8_t>(sum / 9);
            for (int y = 1; y < h; ++y) {
                sum += at(y + 1) - at(y - 2);
                r[static_cast<size_t>(x + y * w)] = static_cast<uint8_t>(sum / 9);
            }
        }
    }
    return r;
}

void BM_FogPass(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const int rows = columns * 4 / 5;
    World world(columns, rows, static_cast<int>(state.range(1)));
    ZRTMFogOfWar& fog = ZRTileMapEngine::fogOfWar();
    fog.set_manual_worker(true);
    fog.Startup(world.list);
    fog.Render();
    const int w = fog.textureSize().first, h = fog.textureSize().second;
    const size_t bytes = static_cast<size_t>(fog.texCount()) * 4 * 3;
    std::vector<char> src(bytes, 1), dst(bytes);

    std::vector<double> passes, floors, blurs, snapshots, uploads;
    int blurMismatch = 0;
    const float dt = 1.0f / 45;
    for (auto _ : state) {
        world.Move();
        // Frames until one asks for a pass; the last of them took the snapshot.
        double frame = 0;
        while (fog.state() != ZRTMFogOfWar::State::NeedUpdate) {
            const auto a = Clock::now();
            eng::run_frame(dt);
            frame = Seconds(a, Clock::now());
        }
        snapshots.push_back(frame);
        std::vector<std::pair<eng::Vec3, float>> taken;
        for (auto& r : world.revealers) taken.push_back({r->position, r->radius});

        const auto a = Clock::now();
        fog.worker_step();
        const auto b = Clock::now();
        passes.push_back(Seconds(a, b));
        state.SetIterationTime(Seconds(a, b));

        const auto c = Clock::now();
        eng::run_frame(dt);  // the upload
        uploads.push_back(Seconds(c, Clock::now()));

        const auto d = Clock::now();
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        floors.push_back(Seconds(d, Clock::now()));

        const auto e = Clock::now();
        std::vector<uint8_t> box = BoxBlurReference(taken, w, h, fog.blurIterations);
        blurs.push_back(Seconds(e, Clock::now()));
        for (size_t i = 0; i < box.size(); ++i)
            if (box[i] != fog.buffer1()[i].r) ++blurMismatch;
    }

    std::vector<eng::Vec3> points;
    for (int i = 0; i < 10000; ++i)
        points.push_back({static_cast<float>(world.rng() % static_cast<unsigned>(columns * 64)),
                          static_cast<float>(world.rng() % static_cast<unsigned>(rows * 64)), 0});
    int visible = 0;
    const auto q = Clock::now();
    for (const eng::Vec3& p : points) visible += fog.IsVisible(p);
    const double query = Seconds(q, Clock::now()) / static_cast<double>(points.size());
    benchmark::DoNotOptimize(visible);
    fog.Stop();

    // The real worker against the manual one on the same frames.
    int threadMismatch = 0;
    std::vector<std::vector<eng::Color32>> shown[2];
    for (int threaded = 0; threaded < 2; ++threaded) {
        World again(columns, rows, static_cast<int>(state.range(1)));
        ZRTMFogOfWar& f = ZRTileMapEngine::fogOfWar();
        f.set_manual_worker(threaded == 0);
        f.set_stopwatch([] { return int64_t{0}; });
        f.Startup(again.list);
        f.Render();
        int seen = f.textureUploads();
        for (int i = 0; i < 30; ++i) {
            again.Move();
            eng::run_frame(dt);
            if (f.state() == ZRTMFogOfWar::State::NeedUpdate) {
                if (threaded) {
                    while (f.state() == ZRTMFogOfWar::State::NeedUpdate) std::this_thread::yield();
                } else {
                    f.worker_step();
                }
            }
            if (f.textureUploads() != seen) {
                seen = f.textureUploads();
                shown[threaded].emplace_back(f.texturePixels().begin(), f.texturePixels().end());
            }
        }
        f.Stop();
    }
    if (shown[0] != shown[1]) threadMismatch = 1;

    const double pass50 = Percentile(passes, 0.5);
    state.counters["pass_p50_us"] = pass50 * 1e6;
    state.counters["pass_p95_us"] = Percentile(passes, 0.95) * 1e6;
    state.counters["floor_us"] = Percentile(floors, 0.5) * 1e6;
    state.counters["x_floor"] = pass50 / Percentile(floors, 0.5);
    state.counters["boxblur_us"] = Percentile(blurs, 0.5) * 1e6;
    state.counters["snapshot_frame_us"] = Percentile(snapshots, 0.95) * 1e6;
    state.counters["upload_frame_us"] = Percentile(uploads, 0.95) * 1e6;
    state.counters["isvisible_ns"] = query * 1e9;
    state.counters["blur_mismatch"] = blurMismatch;
    state.counters["thread_mismatch"] = threadMismatch;
    if (blurMismatch || threadMismatch) {
        ++g_failures;
        state.SkipWithError("the pass differs from the box blur or the threaded passes");
    }
    eng::Engine::instance().reset();
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int columns : {100, 200})
        for (int count : {50, 200, 1000}) b->Args({columns, count});
}
BENCHMARK(BM_FogPass)
    ->Apply(Sizes)
    ->ArgNames({"columns", "revealers"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failures ? 1 : 0;
}

// 10,000 running tweens advanced per frame through the engine's tween phase,
// next to a plain loop computing the same eased values over an array (the floor).
// A pointer press and release dispatched over 2,000 overlapping graphics in
// nested canvases, next to a plain linear hit test over the same rectangles.
// A layout rectangle's rect() 8 levels deep, next to reading a stored rectangle.
// A recycling list of 1,000 and of 100,000 entries scrolled one line per frame
// through its whole length, next to a plain loop doing the same window
// arithmetic; the cost per frame does not depend on the entry count.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "ui/lists/UIWarpContent.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kDt = 1.0f / 60;

void BM_Tweens(benchmark::State& state) {
    eng::Engine::instance().reset();
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        eng::tween::to<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1e9f)
            ->set_ease(eng::tween::Ease::OutQuad);
    }
    eng::run_frame(kDt);  // the frame they were made in
    for (auto _ : state) {
        eng::tween::update_all();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    eng::Engine::instance().reset();
}
BENCHMARK(BM_Tweens);

void BM_EasedArrayFloor(benchmark::State& state) {
    // The same state a tween keeps, as plain arrays; the ease is data, as it is for a tween.
    std::vector<float> start(kTweens, 0.f), end(kTweens, 1.f), duration(kTweens, 1e9f), values(kTweens);
    std::vector<double> elapsed(kTweens, 0);
    std::vector<eng::tween::Ease> ease(kTweens, eng::tween::Ease::OutQuad);
    benchmark::DoNotOptimize(ease.data());
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            elapsed[i] += kDt;
            float t = static_cast<float>(elapsed[i]) / duration[i];
            float e = eng::tween::evaluate(ease[i], t);
            values[i] = start[i] + (end[i] - start[i]) * e;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_EasedArrayFloor);

constexpr int kCanvases = 20;
constexpr int kPerCanvas = 100;  // 2,000 graphics in all

// A root canvas holding nested canvases (every fourth overriding its sorting),
// each with graphics of slightly different sizes all over the screen's centre.
// Answers the screen rectangles in creation order.
std::vector<eng::Rect> build_screen(int& clicks) {
    eng::Engine::instance().reset();
    std::vector<eng::Rect> rects;
    auto root = eng::SceneObject::create("Root");
    root->add<eng::LayoutRect>();
    root->add<eng::Canvas>();
    root->add<eng::GraphicRaycaster>();
    auto& trigger = root->add<eng::EventTrigger>();
    auto entry = std::make_shared<eng::EventTriggerEntry>();
    entry->event_id = eng::EventTriggerType::PointerClick;
    entry->callback.add_listener([&clicks](eng::PointerEventData&) { ++clicks; });
    trigger.triggers.push_back(entry);
    for (int c = 0; c < kCanvases; ++c) {
        auto nested = eng::SceneObject::create("Nested", &root->transform());
        nested->add<eng::LayoutRect>().stretch_over_parent();
        auto& canvas = nested->add<eng::Canvas>();
        canvas.override_sorting = c % 4 == 0;
        canvas.sorting_order = c % 3;
        nested->add<eng::GraphicRaycaster>();
        for (int i = 0; i < kPerCanvas; ++i) {
            auto g = eng::SceneObject::create("G", &nested->transform());
            float side = 200.f + static_cast<float>((c * kPerCanvas + i) % 97);
            g->add<eng::LayoutRect>().set_size_delta({side, side});
            g->add<eng::Image>();
            rects.push_back({eng::Screen::width() / 2 - side / 2, eng::Screen::height() / 2 - side / 2, side, side});
        }
    }
    return rects;
}

void BM_PointerPressRelease(benchmark::State& state) {
    int clicks = 0;
    build_screen(clicks);
    auto& es = eng::EventSystem::current();
    eng::Vec2 centre{eng::Screen::width() / 2, eng::Screen::height() / 2};
    for (auto _ : state) {
        es.press(-1, centre);
        es.release(-1, centre);
    }
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("a press and release did not click");
    state.SetItemsProcessed(state.iterations() * kCanvases * kPerCanvas);
    eng::Engine::instance().reset();
}
BENCHMARK(BM_PointerPressRelease);

void BM_LinearHitTestFloor(benchmark::State& state) {
    int clicks = 0;
    std::vector<eng::Rect> rects = build_screen(clicks);
    eng::Engine::instance().reset();
    eng::Vec2 p{eng::Screen::width() / 2, eng::Screen::height() / 2};
    benchmark::DoNotOptimize(rects.data());
    for (auto _ : state) {
        // The topmost (last drawn) rectangle holding the point, once for the press and once for the release.
        for (int pass = 0; pass < 2; ++pass) {
            int top = -1;
            for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
                const eng::Rect& r = rects[i];
                if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) top = i;
            }
            benchmark::DoNotOptimize(top);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCanvases * kPerCanvas);
}
BENCHMARK(BM_LinearHitTestFloor);

constexpr int kRectDepth = 8;

// A layout rectangle's rect() at the bottom of a UI tree 8 levels deep under a
// root canvas, asked again and again with nothing changing (as every frame's
// readers ask it), next to reading a stored rectangle (the floor).
void BM_LayoutRectRect(benchmark::State& state) {
    eng::Engine::instance().reset();
    auto root = eng::SceneObject::create("Root");
    root->add<eng::LayoutRect>();
    root->add<eng::Canvas>();
    eng::Transform* parent = &root->transform();
    eng::LayoutRect* leaf = nullptr;
    for (int i = 0; i < kRectDepth; ++i) {
        auto o = eng::SceneObject::create("Level", parent);
        o->add<eng::Image>();  // the kit's usual neighbours of a rectangle
        leaf = &o->add<eng::LayoutRect>();
        leaf->init({0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10});
        parent = &o->transform();
    }
    for (auto _ : state) {
        eng::Rect r = leaf->rect();
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
    eng::Engine::instance().reset();
}
BENCHMARK(BM_LayoutRectRect);

void BM_StoredRectFloor(benchmark::State& state) {
    eng::Rect stored{-5, -5, 10, 10};
    eng::Rect* p = &stored;
    benchmark::DoNotOptimize(p);
    for (auto _ : state) {
        eng::Rect r = *p;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoredRectFloor);

constexpr int kViewLines = 5;
constexpr float kLine = 100;

void BM_RecyclingListScroll(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    eng::Engine::instance().reset();
    auto view = eng::SceneObject::create("View");
    view->add<eng::LayoutRect>().set_size_delta({100, kViewLines * kLine});
    auto& scroll = view->add<eng::ScrollRect>();
    auto content = eng::SceneObject::create("Content", &view->transform());
    auto& rect = content->add<eng::LayoutRect>();
    rect.init({0, 1}, {0, 1}, {0, 1}, {100, 0});
    scroll.content = content;
    auto item = eng::SceneObject::create("Item");
    item->add<eng::LayoutRect>();
    auto& list = view->add<UIWarpContent>();
    list.arrangement = UIWarpContent::Arrangement::Vertical;
    list.cellWidth = 100;
    list.cellHeight = kLine;
    list.viewCount = kViewLines;
    list.scrollRect = &scroll;
    list.content = content;
    list.goItemPrefab = item;
    long long bound = 0;
    list.onInitializeItem = [&bound](eng::SceneObject&, int i) { bound += i; };
    list.Init(entries);
    eng::run_frame(kDt);
    const int lines = entries - kViewLines;
    int line = 1;
    for (auto _ : state) {
        rect.set_anchored_position({0, line * kLine + kLine / 2});
        eng::run_frame(kDt);
        line = line % (lines - 1) + 1;
    }
    benchmark::DoNotOptimize(bound);
    state.SetItemsProcessed(state.iterations());
    eng::Engine::instance().reset();
}
BENCHMARK(BM_RecyclingListScroll)->Arg(1000)->Arg(100000);

void BM_RecyclingWindowFloor(benchmark::State& state) {
    // The window's index arithmetic and placements for one line step, as plain numbers.
    const int entries = static_cast<int>(state.range(0));
    const int lines = entries - kViewLines;
    std::vector<float> y(kViewLines);
    int line = 1;
    for (auto _ : state) {
        float offset = line * kLine + kLine / 2;
        int first = static_cast<int>(offset / kLine);
        for (int d = first; d < first + kViewLines && d < entries; ++d) y[d % kViewLines] = -kLine * d - kLine / 2;
        benchmark::DoNotOptimize(y.data());
        line = line % (lines - 1) + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecyclingWindowFloor)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();

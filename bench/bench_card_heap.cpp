// The deck scene's card heap with 500 owned hero cards (powers with ties),
// loaded frame by frame on its template under the UI camera:
// - the scroll sweep: one scroll event per iteration, across the whole content
//   and back, so faces are handed on; its reference is the same hand-off rule
//   over flat arrays of the cells' world x and face owners, with the same
//   projection (the camera's numbers taken once);
// - the heap order: the sort of every owned card by the heap's comparison;
//   its reference is std::sort of flat (in slot, power, pcid) records, copied
//   outside the timing.
// Each reports its ratio to its reference (x_reference) and the allocations
// per scroll event once loaded, and checks that its scene did what it claims:
// at most 12 faces, faces handed on, the sweep reaching the content's end,
// the display order the sorted order. The ratios are wall-clock times read by
// hand from a quiet run; no check reads them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/collection/CardGroupHeapList.h"
#include "cards/collection/CardGroupLayout.h"
#include "cards/collection/CardInfoCtrl.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/deck_templates.h"
#include "tests/support/ui_root.h"
#include "ui/core/UIRoot.h"

namespace {

constexpr int kCards = 500;
// Steps of the sweep each way: about 40 px each over the 117,740 px content.
constexpr int kSweepSteps = 2944;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct Scene {
    std::filesystem::path folder;
    std::shared_ptr<CardGroupHeapList> heap;
    std::shared_ptr<CardModule> cards;

    Scene() {
        eng::Engine::instance().reset();
        eng::log::set_default_sink(false);
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() / ("zr-bench-heap-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        const auto store = folder / "Resources";
        auto ui = testing_support::StartUiRoot(store);
        testing_support::WriteAwardTemplates(store);
        testing_support::WriteCardScreenTemplates(store);
        testing_support::WriteDeckTemplates(store);
        hero_db::Config config;
        config.extra.push_back(testing_support::ConfigTable{"t_hero_grow", {"hero_level", "cost"}, {}});
        config.Open(folder / "config.sqlite");
        cards = Modules::CardModule();
        std::mt19937 rng(11);
        for (int i = 0; i < kCards; ++i) {
            auto card = std::make_shared<CardHeroModel>(hero_db::Shared(hero_db::Record("pc" + std::to_string(i))),
                                                        std::nullopt);
            card->fightingWithoutGroup = static_cast<int>(rng() % 200);  // many ties
            cards->AddCard(card);
        }
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = 1;
        deck->SetIsCurrent(true);
        CardGroupManager::inst().AddCardGroup(deck, CardGroupType::Preset);
        // The UI camera sees the panel a pixel per unit, from in front of it.
        auto& camera = *UIRootCtrl::inst()->defaultCamera;
        camera.orthographic_size = 540;
        camera.owner().transform().set_position({0, 0, 100});
        auto go = LogicUtils::AddGameObjectChild(ui.panel ? &ui.panel->transform() : nullptr,
                                                 "BuildOut/ScenePrefabs/CardGroupEdit/CardGroupEditScene");
        heap = go ? HotGameObjectExt::GetHotComponent<CardGroupHeapList>(*go) : nullptr;
        if (!heap) return;
        bool loaded = false;
        heap->Init(deck, [&] { loaded = true; });
        for (int frame = 0; frame < 2 * kCards && !loaded; ++frame) eng::Engine::instance().run_frame(1.0f / 30);
        heap->OnScrollMoved({0, 0});  // the first event only records
    }
    ~Scene() {
        heap.reset();
        cards.reset();
        eng::Engine::instance().reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    eng::LayoutRect& Content() const { return *heap->layout.lock()->gameObject->get<eng::LayoutRect>(); }
    int Faces() const {
        int n = 0;
        for (const auto& item : heap->GetItems()) n += item->HasFace();
        return n;
    }
};

// The hand-off rule over flat arrays.
struct FlatHeap {
    std::vector<float> offset;  // cell x from the content's left edge
    std::vector<int> face;      // face owner of each cell, -1 for none
    float y = 0, z = 0, unit = 1, centreX = 0, centreY = 0, width = 1920, height = 1080, cameraZ = 0;

    bool InView(float worldX) const {
        const float vx = ((worldX - centreX) / unit + width / 2) / width;
        const float vy = ((y - centreY) / unit + height / 2) / height;
        return vx > -0.2f && vx < 1.2f && vy > -0.2f && vy < 1.2f && cameraZ - z > 0;
    }
    int FirstFace(bool reverse) const {
        const int n = static_cast<int>(face.size());
        for (int k = 0; k < n; ++k) {
            const int i = reverse ? n - 1 - k : k;
            if (face[static_cast<size_t>(i)] >= 0) return i;
        }
        return -1;
    }
    int Scroll(float left, bool right) {
        const int n = static_cast<int>(face.size());
        int handed = 0;
        for (int k = 0; k < n; ++k) {
            const size_t i = static_cast<size_t>(right ? n - 1 - k : k);
            if (face[i] >= 0 || !InView(left + offset[i])) continue;
            const int from = FirstFace(!right);
            if (from < 0) continue;
            face[i] = face[static_cast<size_t>(from)];
            face[static_cast<size_t>(from)] = -1;
            ++handed;
        }
        return handed;
    }
};

void BM_HeapScrollSweep(benchmark::State& state) {
    Scene scene;
    if (!scene.heap) {
        state.SkipWithError("the heap did not load");
        return;
    }
    eng::LayoutRect& content = scene.Content();
    const float width = content.size_delta().x;
    const float start = content.anchored_position().x;
    // The flat copy of the same cells and camera.
    FlatHeap flat;
    const auto items = scene.heap->GetItems();
    const eng::Vec3 leftEdge = content.owner().transform().position();
    for (size_t i = 0; i < items.size(); ++i) {
        flat.offset.push_back(items[i]->transform->position().x - leftEdge.x);
        flat.face.push_back(items[i]->HasFace() ? static_cast<int>(i) : -1);
    }
    flat.y = items.empty() ? 0 : items[0]->transform->position().y;
    const auto& camera = *UIRootCtrl::inst()->defaultCamera;
    flat.unit = 2 * camera.orthographic_size / 1080;
    flat.centreX = camera.owner().transform().position().x;
    flat.centreY = camera.owner().transform().position().y;
    flat.cameraZ = camera.owner().transform().position().z;

    // The iterations are one sweep to the content's far end (its last cells
    // in view) and one back.
    const float range = std::max(width - content.parent_rect().width, 1.0f);
    const int steps = static_cast<int>(state.max_iterations / 2);
    const float step = range / static_cast<float>(steps);
    int maxFaces = 0;
    size_t allocations = 0, events = 0;
    double ours = 0, reference = 0;
    int n = 0, handedFlat = 0;
    float farthest = 0;
    for (auto _ : state) {
        ++n;
        const bool out = n <= steps;
        const int at = out ? n : 2 * steps - n;
        const float x = start - static_cast<float>(at) * step;
        content.set_anchored_position({x, content.anchored_position().y});
        farthest = std::max(farthest, start - x);
        const float left = content.owner().transform().position().x;
        const float normal = static_cast<float>(at) / static_cast<float>(steps);
        const auto t0 = std::chrono::steady_clock::now();
        {
            testing_support::AllocationCounter count;
            scene.heap->OnScrollMoved({normal, 0});
            allocations += count.count();
        }
        const auto t1 = std::chrono::steady_clock::now();
        handedFlat += flat.Scroll(left, out);
        const auto t2 = std::chrono::steady_clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
        ++events;
    }
    maxFaces = scene.Faces();
    state.counters["faces"] = maxFaces;
    state.counters["cells"] = static_cast<double>(items.size());
    state.counters["flat_handoffs"] = handedFlat;
    state.counters["swept_px"] = farthest;
    state.counters["range_px"] = range;
    state.counters["allocs_per_event"] = static_cast<double>(allocations) / static_cast<double>(events);
    state.counters["x_reference"] = reference > 0 ? ours / reference : 0;
    if (maxFaces > 12) state.SkipWithError("more than 12 faces");
    if (handedFlat == 0) state.SkipWithError("the sweep handed no face on");
    if (farthest + step / 2 < range) state.SkipWithError("the sweep did not reach the content's end");
}
BENCHMARK(BM_HeapScrollSweep)->Unit(benchmark::kMicrosecond)->Iterations(2 * kSweepSteps);

void BM_HeapOrder(benchmark::State& state) {
    Scene scene;
    if (!scene.heap) {
        state.SkipWithError("the heap did not load");
        return;
    }
    struct Flat {
        bool inSlot;
        int power;
        std::string pcid;
    };
    std::vector<Flat> records;
    for (const auto& [pcid, card] : scene.cards->dicAllCards()) records.push_back({false, card->fightingWithoutGroup, pcid});
    double ours = 0, reference = 0;
    bool same = true;
    for (auto _ : state) {
        // The copy the floor sorts is made outside both timings.
        auto flat = records;
        const auto t0 = std::chrono::steady_clock::now();
        auto sorted = scene.heap->SortedCards();
        const auto t1 = std::chrono::steady_clock::now();
        std::sort(flat.begin(), flat.end(), [](const Flat& a, const Flat& b) {
            if (a.inSlot != b.inSlot) return a.inSlot;
            if (a.power != b.power) return a.power > b.power;
            return a.pcid < b.pcid;
        });
        const auto t2 = std::chrono::steady_clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
        for (size_t i = 0; same && i < flat.size(); ++i) same = sorted[i]->pcid == flat[i].pcid;
        benchmark::DoNotOptimize(sorted);
    }
    // The heap shows the sorted order.
    const auto shown = scene.heap->GetCardHeroModelsInHeap();
    const auto sorted = scene.heap->SortedCards();
    for (size_t i = 0; same && i < shown.size(); ++i) same = shown[i] == sorted[i];
    state.counters["x_reference"] = reference > 0 ? ours / reference : 0;
    if (!same) state.SkipWithError("the heap's order is not the flat order");
}
BENCHMARK(BM_HeapOrder)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();

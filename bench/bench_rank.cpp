// The leaderboard's arena tab on the "Rank" view, fed pages of ten ladder
// entries through its reply handler (no peer), its real row views on the
// shared recycling list:
// - the append: the median time of one page's reply around page 10 and at
//   the last pages, over several feeds of all 500 pages (x_page10: the append
//   rebinds the rows in view, not every row loaded);
// - the sweep: the list scrolled end to end, one scroll event and one engine
//   frame per step, with 50 and with 5,000 rows loaded (x_50rows), next to
//   its reference (x_reference): the same rows' texts, made once into arrays,
//   set on the same number of plain text objects by the same window rule, in
//   the same frame; and the allocations of the scroll event per frame after a
//   warm-up sweep, ours and the reference's.
// Each checks that its list shows what it claims, the time targets, and that a
// scrolled frame allocates nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "framework/HotGameObjectExt.h"
#include "modes/arena/ArenaRecords.h"
#include "modes/rank/RankTabs.h"
#include "modes/rank/RankView.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "tests/support/config_db.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/rank_templates.h"
#include "tests/support/ui_root.h"
#include "ui/core/UIRoot.h"
#include "ui/lists/UIWarpContent_V2.h"

namespace {

constexpr int kRowsPerPage = 10;
constexpr int kPages = 500;
// The append's samples: pages per window, and feeds of all the pages.
constexpr int kWindow = 20;
constexpr int kFeeds = 5;
constexpr float kStep = 50;  // half a row per frame
constexpr float kFrame = 1.0f / 30;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

eng::Json Entry(int rank) {
    const std::string id = "p" + std::to_string(rank);
    eng::Json player = {{"player_id", id},           {"uid", "u"},      {"role_id", "1001"},
                        {"sex", 1},                  {"frame_id", "0"}, {"player_nickname", "n" + id},
                        {"petId", ""},               {"total_fighting", 100 + rank % 900},
                        {"total_fighting_update_time", 0}, {"player_level", 7},
                        {"total_discovery_progress", 0},   {"isRobot", "false"}};
    return {{"playerInfo", player},           {"rankNum", rank},           {"defenseCardgroupNum", 2},
            {"attackCardgroupNum", 1},        {"highestRankNum", rank},    {"todayChallengeUsedCount", 0},
            {"todayTotalChallengeCount", 5},  {"defenseCardgroupFighting", 300}, {"showCardId", 1001}};
}

// Page `page` (from 0) of the ladder.
eng::Json Page(int page) {
    eng::Json ranks = eng::Json::object();
    for (int i = 0; i < kRowsPerPage; ++i) {
        const int rank = page * kRowsPerPage + i + 1;
        ranks["k" + std::to_string(rank)] = Entry(rank);
    }
    return {{"rank_info", ranks}, {"self_info", Entry(3)}};
}

struct Scene {
    std::filesystem::path folder;
    std::shared_ptr<ArenaRankSelectItemCtrl> tab;
    UIWarpContent_V2* list = nullptr;

    Scene() {
        eng::Engine::instance().reset();
        eng::log::set_default_sink(false);
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() / ("zr-bench-rank-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        const auto store = folder / "Resources";
        testing_support::StartUiRoot(store);
        testing_support::rank_templates::WriteRankTemplates(store);
        hero_db::Config config;
        config.extra.push_back(testing_support::ConfigTable{
            "t_fighting_title", {"id", "fighting", "title"}, {{"1", "100", "新兵"}, {"2", "500", "老兵"}, {"3", "900", "将军"}}});
        // What the player module reads at its load.
        config.extra.push_back({"t_hero_unlock",
                                {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
                                {{"1001", "1", "a", "0", "", "0", "m1", "m1", "h1001"}}});
        config.extra.push_back({"t_map_item_info", {"id", "sortId", "mapId"}, {}});
        config.extra.push_back({"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}});
        config.extra.push_back({"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}});
        config.extra.push_back({"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}});
        config.Open(folder / "config.sqlite");
        testing_support::LoadModule<PlayerModule>();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
        PlayerModel me;
        me.PlayerID = "me";
        Player::InitLocalPlayer(me);
        UIRoot::Forward(RankView::Command, eng::Json{{"rankType", 2}});
        for (int frame = 0; frame < 60 && !View(); ++frame) eng::Engine::instance().run_frame(kFrame);
        auto view = View();
        if (!view || view->rankSelectItemCtrlList.size() < 2 || !view->_wrapper) return;
        tab = std::dynamic_pointer_cast<ArenaRankSelectItemCtrl>(view->rankSelectItemCtrlList[1]);
        list = view->_wrapper->DragPanel.get();
        eng::Engine::instance().run_frame(kFrame);
    }
    ~Scene() {
        tab.reset();
        HotBehaviour::SetLanguageLookup({});
        eng::Engine::instance().reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static std::shared_ptr<RankView> View() { return std::dynamic_pointer_cast<RankView>(UIRoot::current()); }
    bool ok() const { return tab && list && list->scrollRect && list->content; }
    void Feed(int pages) {
        for (int p = tab->curPageIndex; p < pages; ++p) tab->OnPage(Page(p));
    }
    // The nickname the shown row view of data index `index` carries, or "".
    std::string ShownAt(int index) const {
        for (const auto& item : list->Items())
            if (item && item->Index() == index && item->owner().active_self())
                if (auto row = HotGameObjectExt::GetHotComponent<ArenaRankInfoItemCtrl>(item->owner()); row && row->curData)
                    return row->PlayerNicknameText->text;
        return "";
    }
};

// The reference: the rows' texts in arrays, bound to plain texts by index.
struct FlatList {
    std::vector<std::string> rank, name, level, title, power;
    std::vector<eng::Text*> texts;  // five per view
    std::vector<int> bound;
    int views = 0;

    FlatList(Scene& scene, int views) : views(views) {
        for (const auto& row : scene.tab->rankInfoDataList) {
            const PlayerModel& p = row->PlayerArenaData()->PlayerInfo();
            rank.push_back(row->Rank > 100 ? HotBehaviour::LANG(1033) : std::to_string(row->Rank));
            name.push_back(p.PlayerNickName);
            level.push_back(std::to_string(p.Level));
            title.push_back(BaseRankInfoItemCtrl::GetRankName(p.TotalFighting));
            power.push_back(HotBehaviour::LANG(1034) + std::to_string(p.TotalFighting));
        }
        auto root = eng::SceneObject::create("FlatList", &scene.list->owner().transform());
        for (int v = 0; v < views * 5; ++v) {
            auto go = eng::SceneObject::create("t", &root->transform());
            go->add<eng::LayoutRect>();
            texts.push_back(&go->add<eng::Text>());
        }
        bound.assign(static_cast<size_t>(views), -1);
    }
    // Binds the window starting at `first` as the list does: each view keeps
    // its index while it stays in the window.
    void Bind(int first) {
        const int n = static_cast<int>(rank.size());
        for (int v = 0; v < views; ++v) {
            const int index = first + ((v - first) % views + views) % views;
            if (index >= n || bound[static_cast<size_t>(v)] == index) continue;
            bound[static_cast<size_t>(v)] = index;
            const size_t i = static_cast<size_t>(index);
            eng::Text** t = &texts[static_cast<size_t>(v) * 5];
            t[0]->set_text(rank[i]);
            t[1]->set_text(name[i]);
            t[2]->set_text(level[i]);
            t[3]->set_text(title[i]);
            t[4]->set_text(power[i]);
        }
    }
};

// The median of a window's append times.
double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    const auto mid = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), mid, samples.end());
    return *mid;
}

// Each iteration feeds a new tab all 500 pages; the pages around page 10 and
// the last ones of every feed are the two windows, compared by their medians,
// so an append preempted on a loaded machine does not decide the check.
void BM_ArenaTabAppend(benchmark::State& state) {
    std::vector<double> at10, at500;
    double rows = 0;
    bool shown = true;
    for (auto _ : state) {
        Scene scene;
        if (!scene.ok()) {
            state.SkipWithError("the Rank view did not open on its arena tab");
            break;
        }
        for (int n = 0; n < kPages; ++n) {
            const int p = scene.tab->curPageIndex;
            const eng::Json page = Page(p);
            const auto t0 = std::chrono::steady_clock::now();
            scene.tab->OnPage(page);
            const auto t1 = std::chrono::steady_clock::now();
            if (p >= 5 && p < 5 + kWindow) at10.push_back(Seconds(t0, t1));
            if (p >= kPages - kWindow) at500.push_back(Seconds(t0, t1));
        }
        rows = static_cast<double>(scene.tab->rankInfoDataList.size());
        shown = shown && scene.list->DataCount() == kPages * kRowsPerPage && scene.ShownAt(0) == "np1";
    }
    const double median10 = Median(at10), median500 = Median(at500);
    state.counters["rows"] = rows;
    state.counters["us_page10"] = median10 * 1e6;
    state.counters["us_page500"] = median500 * 1e6;
    state.counters["x_page10"] = median10 > 0 ? median500 / median10 : 0;
    if (!shown)
        state.SkipWithError("the list does not show the 5,000 rows");
    else if (median500 > 1.5 * median10)
        state.SkipWithError("page 500's append is more than 1.5 times page 10's");
}
BENCHMARK(BM_ArenaTabAppend)->Unit(benchmark::kMillisecond)->Iterations(kFeeds);

// One sweep end to end; the mean seconds per frame of ours and the reference,
// and the allocations of ours.
struct Sweep {
    double ours = 0, reference = 0;
    size_t frames = 0, allocations = 0, referenceAllocations = 0;
    bool shownLast = false;
};

Sweep RunSweep(Scene& scene, FlatList& flat) {
    Sweep out;
    UIWarpContent_V2& list = *scene.list;
    eng::Transform& content = list.content->transform();
    const eng::Vec3 origin = list.OriginalContentPos();
    const float rowHeight = list.cellHeight + list.cellHeightSpace;
    const int rows = list.DataCount();
    const float range = rows * rowHeight - 500;  // the view is 500 high
    for (float y = 0; y <= range; y += kStep) {
        content.set_local_position(origin + eng::Vec3{0, y, 0});
        const float normal = std::max(0.001f, 1 - y / range);  // the end itself loads more
        const auto t0 = std::chrono::steady_clock::now();
        {
            testing_support::AllocationCounter count;
            list.scrollRect->on_value_changed.invoke(eng::Vec2{0, normal});
            out.allocations += count.count();
        }
        eng::Engine::instance().run_frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        {
            testing_support::AllocationCounter count;
            flat.Bind(std::max(0, static_cast<int>(y / rowHeight) - list.updateDetalCount));
            out.referenceAllocations += count.count();
        }
        eng::Engine::instance().run_frame(kFrame);
        const auto t2 = std::chrono::steady_clock::now();
        out.ours += Seconds(t0, t1);
        out.reference += Seconds(t1, t2);
        ++out.frames;
    }
    out.shownLast = !scene.ShownAt(rows - 1).empty();
    content.set_local_position(origin);
    list.scrollRect->on_value_changed.invoke(eng::Vec2{0, 1});
    return out;
}

void BM_ArenaTabScroll(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("the Rank view did not open on its arena tab");
        return;
    }
    // 50 rows, then 5,000; each swept once to warm up, then measured.
    Sweep small, large;
    for (auto _ : state) {
        scene.Feed(50 / kRowsPerPage);
        FlatList flat50(scene, scene.list->ItemPrefabCount());
        RunSweep(scene, flat50);
        small = RunSweep(scene, flat50);
        scene.Feed(5000 / kRowsPerPage);
        FlatList flat(scene, scene.list->ItemPrefabCount());
        RunSweep(scene, flat);
        large = RunSweep(scene, flat);
    }
    auto perFrame = [](double seconds, size_t frames) { return frames ? seconds / static_cast<double>(frames) : 0; };
    const double ours50 = perFrame(small.ours, small.frames), ours = perFrame(large.ours, large.frames);
    state.counters["us_frame_50rows"] = ours50 * 1e6;
    state.counters["us_frame_5000rows"] = ours * 1e6;
    state.counters["x_50rows"] = ours50 > 0 ? ours / ours50 : 0;
    state.counters["x_reference"] = large.reference > 0 ? large.ours / large.reference : 0;
    state.counters["allocs_per_frame"] =
        large.frames ? static_cast<double>(large.allocations) / static_cast<double>(large.frames) : 0;
    state.counters["reference_allocs_per_frame"] =
        large.frames ? static_cast<double>(large.referenceAllocations) / static_cast<double>(large.frames) : 0;
    if (!small.shownLast || !large.shownLast) state.SkipWithError("a sweep did not reach the last row");
    else if (ours > 1.5 * ours50) state.SkipWithError("a frame over 5,000 rows is more than 1.5 times one over 50");
    else if (large.ours > 3 * large.reference) state.SkipWithError("a frame is more than 3 times the reference's");
    else if (large.allocations > 0) state.SkipWithError("a scrolled frame allocates after the warm-up");
}
BENCHMARK(BM_ArenaTabScroll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

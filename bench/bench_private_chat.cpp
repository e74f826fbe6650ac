// The private chat page's history, which has no limit:
// - opening a conversation of 500 and of 5,000 stored messages (a stamp every
//   tenth): the page's grid cleared, every message laid out through the
//   page's AddMsg (each element made from its template and inserted at index
//   0), then one frame for the grid's layout pass; the fetch round trip and
//   the clearing of the last open are left out. Its reference (x_reference) makes the same templates under a
//   plain parent in a plain loop, binds them the same way and places them
//   with the grid's y arithmetic, in the same frame.
// - merging one fetched message into a cache of 5,000 and saving it, next to
//   its reference: the same tree, made in a plain loop, written with
//   ZRJson::Serialize and one eng::Prefs::set_text.
// Each checks what it laid out or stored and its target.
#include <benchmark/benchmark.h>

#include <time.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRJson.h"
#include "framework/ZRUtilTime.h"
#include "player/Player.h"
#include "services/social/chat/ChatDialog.h"
#include "services/social/chat/PrivateChannelPage.h"
#include "services/social/chat/PrivateChatCookie.h"
#include "tests/support/chat_templates.h"
#include "tests/support/head_templates.h"
#include "tests/support/ui_root.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"

namespace {

constexpr float kFrame = 1.0f / 30;
constexpr int32_t kStart = 1700000000;

// The calling thread's CPU time: what a loaded machine gives other work
// while a run waits for a core does not count against either side.
double Now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// `n` messages of f1, every tenth more than 180 s after the one before.
std::vector<ChatBaseData> History(int n) {
    std::vector<ChatBaseData> out;
    int32_t t = kStart;
    for (int i = 0; i < n; ++i) {
        t += i % 10 == 0 ? 200 : 5;
        ChatBaseData m;
        m.id = "m" + std::to_string(i);
        m.pidSender = i % 3 == 0 ? "me" : "f1";
        m.chatType = ChatDataType::Private;
        m.channel = ChatChannel::CHANNEL_PRIVATE;
        m.content = "消息 " + std::to_string(i);
        m.createTime = t;
        m.sendPlayerTittle = "";
        m.sendPlayerNickName = "乙";
        out.push_back(std::move(m));
    }
    return out;
}

struct Scene {
    std::filesystem::path folder;
    std::shared_ptr<PrivateChannelPage> page;
    eng::Ref<eng::SceneObject> plain;

    Scene() {
        eng::Engine::instance().reset();
        eng::log::set_default_sink(false);
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() / ("zr-bench-private-chat-" + std::to_string(seed()));
        std::filesystem::create_directories(folder / "PersistentData");
        std::filesystem::create_directories(folder / "StreamingAssets");
        std::filesystem::create_directories(folder / "Cache");
        eng::paths::set_roots(folder / "StreamingAssets", folder / "PersistentData", folder / "Cache");
        const auto store = folder / "Resources";
        testing_support::StartUiRoot(store);
        testing_support::WriteChatTemplates(store);
        testing_support::WriteHeadTemplates(store);
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
        PlayerModel me;
        me.PlayerID = "me";
        Player::InitLocalPlayer(me);
        eng::Transform* panel = UIRootCtrl::DefaultPanel();
        if (!panel) return;
        page = PrivateChannelPage::Create(panel, nullptr);
        plain = eng::SceneObject::create("plain", panel);
        plain->add<eng::LayoutRect>();
        eng::Engine::instance().run_frame(kFrame);
    }
    ~Scene() {
        page.reset();
        HotBehaviour::SetLanguageLookup({});
        eng::Engine::instance().reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    bool ok() const { return page && page->Messages() && plain; }

    // The page's open without its fetch: grid cleared, every message laid out, one frame.
    void Clear() {
        auto grid = page->Messages();
        while (grid->Count() > 0) grid->RemoveAt(grid->Count() - 1);
        eng::Transform& parent = plain->transform();
        while (parent.child_count() > 0) eng::destroy_now(parent.child(parent.child_count() - 1).owner());
        // The grid's removals are destroyed at the end of a frame.
        eng::Engine::instance().run_frame(kFrame);
    }
    void Open(const std::vector<ChatBaseData>& history) {
        page->lastStamp = 0;
        for (const auto& m : history) page->AddMsg(&m);
        eng::Engine::instance().run_frame(kFrame);
    }

    // The reference: the same elements under a plain parent, placed bottom-up.
    void Reference(const std::vector<ChatBaseData>& history) {
        eng::Transform& parent = plain->transform();
        std::vector<eng::Ref<eng::SceneObject>> made;
        made.reserve(history.size() * 2);
        int32_t last = 0;
        for (const auto& m : history) {
            auto record = std::make_shared<ChatBaseData>(m);
            if (record->pidSender == "me") {
                auto go = UIUtils::CreateGameObject(&parent, SelfMessageItem::kPath);
                auto item = HotGameObjectExt::RequireHotComponent<SelfMessageItem>(*go);
                item->data = record;
                item->Bind(eng::rt::Args{});
                made.push_back(go);
            } else {
                auto go = UIUtils::CreateGameObject(&parent, MessageItem::kPath);
                auto item = HotGameObjectExt::RequireHotComponent<MessageItem>(*go);
                item->data = record;
                item->Bind(eng::rt::Args{});
                made.push_back(go);
            }
            if (m.createTime - last > PrivateChannelPage::kStampGap) {
                auto go = UIUtils::CreateGameObject(&parent, CommonChannelPage::kStampPath);
                if (auto* title = go->transform().find("title"))
                    if (auto* text = title->owner().get<eng::Text>())
                        text->set_text(ZRUtilTime::TimeMan(ZRUtilTime::GetTimeZone(), m.createTime,
                                                           CommonChannelPage::kStampPattern));
                made.push_back(go);
            }
            last = m.createTime;
        }
        // Index 0 (the newest) lowest, each next one above it.
        float y = 10;
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            eng::LayoutRect* r = (*it)->get<eng::LayoutRect>();
            const float h = r ? r->rect().height : 0;
            (*it)->transform().set_local_position({0, y + h / 2, 0});
            y += h;
        }
        eng::Engine::instance().run_frame(kFrame);
    }
};

void BM_OpenConversation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene;
    if (!scene.ok()) return state.SkipWithError("the private page was not made");
    const auto history = History(n);
    double ours = 0, reference = 0;
    for (auto _ : state) {
        scene.Clear();
        const double t0 = Now();
        scene.Open(history);
        const double t1 = Now();
        scene.Reference(history);
        const double t2 = Now();
        ours += t1 - t0;
        reference += t2 - t1;
    }
    const int stamps = (n + 9) / 10;
    if (scene.page->Messages()->Count() != n + stamps)
        return state.SkipWithError("the grid does not hold every message and stamp");
    state.counters["ms_open"] = ours / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ms_reference"] = reference / static_cast<double>(state.iterations()) * 1e3;
    state.counters["x_reference"] = reference > 0 ? ours / reference : 0;
    if (n >= 5000 && reference > 0 && ours / reference > 2)
        state.SkipWithError(("opening costs " + std::to_string(ours / reference) + "x its reference, above 2").c_str());
}
BENCHMARK(BM_OpenConversation)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenScaling(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) return state.SkipWithError("the private page was not made");
    const auto small = History(500), large = History(5000);
    double t500 = 0, t5000 = 0;
    for (auto _ : state) {
        scene.Clear();
        const double t0 = Now();
        scene.Open(small);
        const double t1 = Now();
        scene.Clear();
        const double t2 = Now();
        scene.Open(large);
        const double t3 = Now();
        t500 += t1 - t0;
        t5000 += t3 - t2;
    }
    state.counters["x_5000_to_500"] = t500 > 0 ? t5000 / t500 : 0;
    if (t500 > 0 && t5000 / t500 > 12) state.SkipWithError("5,000 messages cost more than 12x 500");
}
BENCHMARK(BM_OpenScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MergeAndSave(benchmark::State& state) {
    Scene scene;
    if (!scene.ok()) return state.SkipWithError("the private page was not made");
    PrivateChatCookie::Cache cache{{"f1", History(5000)}, {"f2", {}}};
    const std::string key = PrivateChatCookie::PrivateChatCookieId();
    double ours = 0, reference = 0;
    int i = 0;
    for (auto _ : state) {
        ChatBaseData fetched = History(1).front();
        fetched.id = "new" + std::to_string(i++);
        const double t0 = Now();
        cache["f1"].push_back(fetched);
        if (!PrivateChatCookie::Save(cache)) return state.SkipWithError("the write was refused");
        const double t1 = Now();
        // The reference: the same tree, made in a plain loop and written at once.
        const double t2 = Now();
        eng::Json tree = eng::Json::object();
        for (const auto& [friendId, messages] : cache) {
            eng::Json list = eng::Json::array();
            for (const auto& m : messages) list.push_back(PrivateChatCookie::WriteMessage(m));
            tree[friendId] = std::move(list);
        }
        eng::Prefs::set_text(key + "_reference", ZRJson::Serialize(tree));
        const double t3 = Now();
        ours += t1 - t0;
        reference += t3 - t2;
    }
    if (PrivateChatCookie::Read(eng::Prefs::get_text(key), key).at("f1").size() != cache.at("f1").size())
        return state.SkipWithError("the stored history lost messages");
    state.counters["ms_save"] = ours / static_cast<double>(state.iterations()) * 1e3;
    state.counters["x_reference"] = reference > 0 ? ours / reference : 0;
    if (reference > 0 && ours / reference > 1.5) state.SkipWithError("the merge and save cost more than 1.5x its reference");
}
BENCHMARK(BM_MergeAndSave)->Unit(benchmark::kMillisecond)->Iterations(10);

// Reports as the console does, and remembers whether a run failed its check.
class PrivateChatReporter : public benchmark::ConsoleReporter {
public:
    bool failed = false;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) failed = failed || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// A failed check fails the run, so CTest sees it.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PrivateChatReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}

// The resource facade: path rules, the per-path cache, asynchronous and
// batched loads, and the handlers over the built-in store and asset packs.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/ClassRegistry.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesInternal.h"
#include "engine/assets/store.h"
#include "engine/assets/widgets.h"
#include "framework/ZRUtilFile.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using eng::LogLevel;
using namespace ZRResourcesInternal;

// Each test writes real files into its own device folder, either loose ones for the built-in store
// or packs for split loading, and then calls ZRResources. The reads map and the log show which
// files were touched and what was reported.
class ResourcesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::assets::BuiltIn::set_root(device_root / "Resources");
        // Wraps the normal file read in a counter. The count goes up before the read, so an
        // attempt on a missing file is counted as well; the tests of missing packs depend on that.
        eng::assets::set_file_reader([this](const std::string& path) {
            ++reads[path];
            return eng::loader::read_file(path);
        });
    }
    // A file of the built-in store.
    void builtin(const std::string& rel, const std::string& content) {
        // An output stream does not create folders, so the parents are made first. The stream is a
        // temporary and closes at the end of its statement, so the file is complete before a load
        // looks for it.
        fs::path p = device_root / "Resources" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    std::string shipped(const std::string& pack) const { return ZRUtilPath::BundleStreamDirIO() + "/" + pack; }
    // Split with an (empty) sprite-atlas pack, so that Init itself logs nothing.
    void init_split() {
        eng::assets::PackWriter("hot_spriteatlas.ab").write(shipped("hot_spriteatlas.ab"));
        ZRResources::Init(ZRBundleType::Split);
        // Clearing the log after Init lets the tests compare the full list of errors with an exact
        // expectation.
        log->clear();
    }
    // Reaches the cache component that ZRResources itself uses, so a test can look inside it
    // without starting a load. Init must have run first.
    static ResourceCache& cache() { return *ZRResources::loading()->owner().get<ResourceCache>(); }
    std::vector<std::string> errors() const { return log->texts(LogLevel::Error); }

    // Counts by full file path. The size of the map is the number of distinct files tried, while a
    // value is the number of attempts on that file.
    std::map<std::string, int> reads;
};

const eng::rt::TypeInfo* tex_t() { return &eng::rt::type_of<eng::Texture2D>(); }
const eng::rt::TypeInfo* sprite_t() { return &eng::rt::type_of<eng::Sprite>(); }

// ---------------------------------------------------------------- path rules

TEST_F(ResourcesTest, PackNamesOfCallerPaths) {
    struct Case {
        const char* path;
        const char* pack;
    };
    // At most two folders below BuildOut enter the name, in lower case: a/b/c/d.png and a/b/x.png
    // both give hot_a_b.ab. A scene gets a pack named after its own file, a path outside
    // ResourcesHot has no hot_ prefix, and a leading slash or backslash makes no difference.
    std::vector<Case> table = {
        {"BuildOut/ScenePrefabs/Arena/ArenaMapView.prefab", "hot_sceneprefabs_arena.ab"},
        {"BuildOut/Textures/cardHead/1001.png", "hot_textures_cardhead.ab"},
        {"BuildOut/SpriteAtlas/CommonAtlas.spriteatlas", "hot_spriteatlas.ab"},
        {"BuildOut/Scenes/Map_Player.unity", "unity_map_player.unity.ab"},
        {"Assets/RawArt/Sprites/a.png", "rawart_sprites.ab"},
        {"Assets/ResourcesHot/BuildOut/a/b/c/d.png", "hot_a_b.ab"},
        {"BuildOut/a/b/x.png", "hot_a_b.ab"},
        {"/BuildOut/UI/A.prefab", "hot_ui.ab"},
        {"\\BuildOut/UI/A.prefab", "hot_ui.ab"},
    };
    for (auto& c : table)
        EXPECT_EQ(ZRUtilPath::GetBundleNameByAssetPath(ResourceLoadingSplitHandler::GetAssetPath(c.path)), c.pack)
            << c.path;
    // The path rule throws on an empty path, whereas ZRResources::Load turns one away quietly, as
    // the next test shows.
    try {
        ZRUtilPath::GetBundleNameByAssetPath(std::string());
        FAIL() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "ASSERT ERROR: 不能传入空路径！");
    }

    // A missing extension is filled in from the requested type: a scene object gets .prefab and a
    // material .mat.
    EXPECT_EQ(ResourceLoadingSplitHandler::ProcessPathExt("Assets/ResourcesHot/BuildOut/UI/a",
                                                          &eng::rt::type_of<eng::SceneObject>()),
              "Assets/ResourcesHot/BuildOut/UI/a.prefab");
    EXPECT_EQ(ResourceLoadingSplitHandler::ProcessPathExt("Assets/x/m", &eng::rt::type_of<eng::Material>()), "Assets/x/m.mat");
    EXPECT_TRUE(errors().empty());
}

TEST_F(ResourcesTest, InvalidPathsGiveNothingAndLogNothing) {
    ZRResources::Init(ZRBundleType::Full);
    int called = 0;
    // Covers an empty text, a file whose name is just 0, a path that ends in a folder, and a bare
    // 0.
    for (const char* p : {"", "BuildOut/Textures/0.png", "BuildOut/Textures/", "0"}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(ZRResources::Load(p));
        auto req = ZRResources::LoadAsync(p, tex_t());
        // An invalid path does not allocate a request. It returns the shared null request, which
        // is already done and has no asset, so a caller can wait on it without hanging.
        EXPECT_EQ(req, ResourceRequestNull::shared());
        EXPECT_TRUE(req->isDone());
        EXPECT_FALSE(req->keepWaiting());
        EXPECT_FALSE(req->asset());
        // A callback adds 1 when it gets nothing and 100 when it gets an asset. Four paths with
        // two callbacks each must total exactly 8, and no frame is stepped, so all of them ran
        // inside the calls.
        ZRResources::LoadAsync(p, [&](eng::Ref<eng::Object> a) { called += a ? 100 : 1; });
        ZRResources::LoadBatched(p, tex_t(), false, [&](eng::Ref<eng::Object> a) { called += a ? 100 : 1; });
    }
    EXPECT_EQ(called, 8);
    EXPECT_TRUE(log->entries().empty());
    EXPECT_EQ(ZRResources::loadingResourcesCount(), 0);
}

// ---------------------------------------------------------------- cache

TEST_F(ResourcesTest, OnePathIsCachedUnderEachTypeAndReloadsWhenDestroyed) {
    builtin("BuildOut/Textures/a.png", "");
    ZRResources::Init(ZRBundleType::Full);
    // The same path is loaded under two types, which gives two separate assets held side by side
    // in the cache. A lookup by type must return the matching one.
    auto tex = ZRResources::Load("BuildOut/Textures/a.png", tex_t());
    auto sprite = ZRResources::Load("BuildOut/Textures/a.png", sprite_t());
    ASSERT_TRUE(tex);
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(tex.same(sprite));
    EXPECT_TRUE(cache().GetResource("BuildOut/Textures/a.png", tex_t()).same(tex));
    EXPECT_TRUE(cache().GetResource("BuildOut/Textures/a.png", sprite_t()).same(sprite));
    // No type: the first asset stored for the path.
    EXPECT_TRUE(ZRResources::Load("BuildOut/Textures/a.png").same(tex));
    // The key is the caller's text: another spelling is another entry.
    EXPECT_FALSE(cache().GetResource("BuildOut/Textures/./a.png", tex_t()));
    EXPECT_EQ(reads.size(), 1u);

    // A destroyed cached asset counts as absent and is loaded again.
    eng::destroy_now(*tex);
    auto again = ZRResources::Load<eng::Texture2D>("BuildOut/Textures/a.png");
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), tex.get());
    // Two reads in total: the texture and the sprite shared the first, and the reload after the
    // destroy made the second.
    EXPECT_EQ(reads.begin()->second, 2);

    // Cleared, the next load goes to the store again (which still has it).
    ZRResources::ClearCache(true);
    EXPECT_FALSE(cache().GetResource("BuildOut/Textures/a.png", tex_t()));
    EXPECT_EQ(eng::assets::unload_unused_requests(), 1);
    // The cache lost its entry but the store did not lose the asset, so the load returns the same
    // object as before the clear.
    EXPECT_TRUE(ZRResources::Load<eng::Texture2D>("BuildOut/Textures/a.png").same(again));
}

TEST_F(ResourcesTest, TheLastMatchingPairWinsOverTheDefault) {
    // A cache on its own, with no Init, so that the order of the stored pairs is entirely under
    // the test's control.
    ResourceCache c;
    eng::Texture2D first("first"), second("second"), third("third");
    c.AddResource("p", eng::Ref<eng::Object>(&first), tex_t());
    c.AddResource("p", eng::Ref<eng::Object>(&second), tex_t());
    EXPECT_EQ(c.GetResource("p", tex_t()).get(), &second);
    // With no type the first pair stored for the path is the default, while a typed lookup takes
    // the last match. After two textures the answers are therefore `first` and `second`.
    EXPECT_EQ(c.GetResource("p", nullptr).get(), &first);
    // Stored with no type, a pair takes the asset's own class.
    c.AddResource("p", eng::Ref<eng::Object>(&third), nullptr);
    EXPECT_EQ(c.GetResource("p", tex_t()).get(), &third);
    // A destroyed candidate falls back to the default of the same type.
    eng::destroy_now(third);
    eng::destroy_now(second);
    // With third and second destroyed, the typed lookup ends at the default, which is still alive
    // and of the right type. The sprite lookup below fails because the default is a texture.
    EXPECT_EQ(c.GetResource("p", tex_t()).get(), &first);
    EXPECT_FALSE(c.GetResource("p", sprite_t()));
    EXPECT_FALSE(c.GetResource("q", nullptr));
}

// ---------------------------------------------------------------- asynchronous loads

TEST_F(ResourcesTest, AsyncLoadsCompleteOnALaterFrameExceptFromTheCache) {
    builtin("BuildOut/Textures/a.png", "");
    builtin("BuildOut/Textures/b.png", "");
    ZRResources::Init(ZRBundleType::Full);

    std::vector<std::string> order;
    // This callback records itself and then throws. The exception must end up in the log and must
    // not stop the callbacks queued after it.
    ZRResources::LoadAsync("BuildOut/Textures/a.png", tex_t(), [&](eng::Ref<eng::Object> a) {
        order.push_back(a ? "a" : "a:none");
        throw eng::InvalidOperationError("callback broke");
    });
    ZRResources::LoadAsync("BuildOut/Textures/b.png", tex_t(), [&](eng::Ref<eng::Object> a) { order.push_back(a ? "b" : "b:none"); });
    ZRResources::LoadAsync("BuildOut/Textures/missing.png", tex_t(),
                           [&](eng::Ref<eng::Object> a) { order.push_back(a ? "m" : "m:none"); });
    // The same missing path again, this time without a callback. It is counted separately, which
    // brings the loads in progress to four, and the returned request is what the test watches
    // across the frame.
    auto req = ZRResources::LoadAsync("BuildOut/Textures/missing.png");
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(req->isDone());
    EXPECT_TRUE(req->keepWaiting());
    EXPECT_EQ(ZRResources::loadingResourcesCount(), 4);

    step();
    // Callbacks run in the order of the calls. A missing asset still gets its callback, with an
    // empty reference, so a caller always hears back.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "m:none"}));
    EXPECT_TRUE(log->has(LogLevel::Error, "InvalidOperationException: callback broke"));
    EXPECT_TRUE(req->isDone());
    EXPECT_FALSE(req->asset());
    EXPECT_EQ(ZRResources::loadingResourcesCount(), 0);
    // Found assets warmed the cache; nothing was stored for the missing one.
    EXPECT_TRUE(cache().GetResource("BuildOut/Textures/a.png", tex_t()));
    EXPECT_FALSE(cache().GetResource("BuildOut/Textures/missing.png", nullptr));

    // From the cache: the callback runs inside the call, the request is done at once.
    bool inside = false;
    ZRResources::LoadAsync("BuildOut/Textures/b.png", tex_t(), [&](eng::Ref<eng::Object> a) { inside = bool(a); });
    EXPECT_TRUE(inside);
    auto done = ZRResources::LoadAsync("BuildOut/Textures/a.png", tex_t());
    EXPECT_TRUE(done->isDone());
    EXPECT_TRUE(done->asset());
}

TEST_F(ResourcesTest, SixBatchedLoadsRunAsFiveThenOne) {
    // Six files go through the batches. The seventh is loaded beforehand so that its path is
    // already cached.
    for (int i = 1; i <= 7; ++i) builtin("BuildOut/Textures/t" + std::to_string(i) + ".png", "");
    ZRResources::Init(ZRBundleType::Full);
    ZRResources::Load("BuildOut/Textures/t7.png", tex_t());

    int handled = 0;
    // Five calls fill a batch and start it, so five loads are counted. The sixth opens a new batch
    // that waits for a later frame.
    for (int i = 1; i <= 6; ++i)
        ZRResources::LoadBatched("BuildOut/Textures/t" + std::to_string(i) + ".png", tex_t(), false,
                                 [&](eng::Ref<eng::Object> a) { handled += a ? 1 : 100; });
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(ZRResources::loadingResourcesCount(), 5);  // the open batch is not counted
    // A cached path is handled inside the call.
    ZRResources::LoadBatched("BuildOut/Textures/t7.png", tex_t(), false, [&](eng::Ref<eng::Object> a) { handled += a ? 10 : 100; });
    EXPECT_EQ(handled, 10);
    step();
    // The cached path added 10 at once, and the first frame adds the five of the full batch to
    // give 15. The next frame brings the sixth, and a further one adds nothing, so no callback
    // runs twice.
    EXPECT_EQ(handled, 15);
    step();
    EXPECT_EQ(handled, 16);
    step();
    EXPECT_EQ(handled, 16);

    // Asynchronous batched loads go through LoadAsync when their batch comes up.
    bool got = false;
    // This needs two frames: the first brings the batch up and starts the asynchronous load, and
    // the second completes it.
    ZRResources::LoadBatched("BuildOut/Textures/missing.png", tex_t(), true, [&](eng::Ref<eng::Object> a) { got = !a; });
    step();
    EXPECT_FALSE(got);
    step();
    EXPECT_TRUE(got);
}

// ---------------------------------------------------------------- handlers

TEST_F(ResourcesTest, UnsupportedAndReservedHandlers) {
    // Init reports the type as unsupported but still counts as initialised. Since no handler is
    // installed, the failure appears at the first load, as an exception.
    ZRResources::Init(ZRBundleType::None);
    EXPECT_EQ(errors(), std::vector<std::string>{"ZRBundleType not support! type:None"});
    ASSERT_TRUE(ZRResources::inited());
    try {
        ZRResources::Load("BuildOut/UI/a.prefab");
        FAIL() << "no error";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(e.message(), "not init ResourceLoadingHandler!");
    }

    ZRResources::Init(ZRBundleType::Mini);
    EXPECT_THROW(ZRResources::Load("BuildOut/UI/a.prefab"), eng::NotImplementedError);
    // An unsupported type keeps the handler installed before it.
    ZRResources::Init(static_cast<ZRBundleType>(9));
    EXPECT_TRUE(log->has(LogLevel::Error, "ZRBundleType not support! type:9"));
    EXPECT_THROW(ZRResources::Load("BuildOut/UI/a.prefab"), eng::NotImplementedError);

    ZRResources::Init(ZRBundleType::AssetDatabase);
    // The unary plus turns each captureless lambda into a plain function pointer. Two lambdas have
    // different types, and without it the list could not be deduced.
    for (auto f : {+[] { ZRResources::Load("BuildOut/UI/a.prefab"); }, +[] { ZRResources::LoadSceneAB("BuildOut/Scenes/A.unity"); }}) {
        try {
            f();
            FAIL() << "no error";
        } catch (const eng::Exception& e) {
            EXPECT_EQ(e.message(), "ERROR NOT IN EDITOR");
        }
    }
}

TEST_F(ResourcesTest, SplitReadsAMissingPackOnceUntilCleared) {
    init_split();
    const std::string file = shipped("hot_textures.ab");
    // All three paths belong to hot_textures.ab, which is not on disk. The first failed read is
    // remembered, so the other two loads, one of them asynchronous, do not try the file again.
    EXPECT_FALSE(ZRResources::Load("BuildOut/Textures/a.png", tex_t()));
    EXPECT_FALSE(ZRResources::Load("BuildOut/Textures/b.png", tex_t()));
    EXPECT_FALSE(ZRResources::LoadAsync("BuildOut/Textures/c.png")->asset());
    EXPECT_EQ(reads[file], 1);
    // Clearing the packs also forgets the failed ones, so the next load makes a second attempt. A
    // pack that arrives later can then be picked up.
    ZRResources::ClearBundle();
    EXPECT_FALSE(ZRResources::Load("BuildOut/Textures/a.png", tex_t()));
    EXPECT_EQ(reads[file], 2);
}

TEST_F(ResourcesTest, SplitLoadsDependenciesOnceEvenInACycle) {
    eng::assets::PackWriter("hot_ui.ab")
        .add("Assets/ResourcesHot/BuildOut/UI/Tip.txt", std::string_view("tip"))
        .write(shipped("hot_ui.ab"));
    eng::assets::PackWriter("hot_common.ab").write(shipped("hot_common.ab"));
    // The two packs depend on each other, and hot_ui.ab also names a pack that does not exist.
    // Loading must neither loop nor read a pack twice, and the missing dependency must not stop
    // the asset from loading.
    ZRResources::SetDependencies({{"hot_ui.ab", {"hot_common.ab", "hot_missing.ab"}}, {"hot_common.ab", {"hot_ui.ab"}}});
    init_split();
    auto tip = ZRResources::Load<eng::TextAsset>("BuildOut/UI/Tip.txt");
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), "tip");
    EXPECT_EQ(reads[shipped("hot_ui.ab")], 1);
    EXPECT_EQ(reads[shipped("hot_common.ab")], 1);
    // A dependency that cannot be read is reported whatever the caller's flag.
    EXPECT_EQ(errors(), std::vector<std::string>{"ab load failed: " + shipped("hot_missing.ab")});

    // Packs the download updated come from the download folder.
    ZRResources::SetUpdated({{"hot_fresh.ab", 10}});
    EXPECT_TRUE(ZRResources::IsUpdated("hot_fresh.ab"));
    // PackFile picks the folder by the updated list alone: hot_fresh.ab was never written, yet its
    // path already points to the download folder.
    EXPECT_EQ(ResourceLoadingSplitHandler::PackFile("hot_fresh.ab"), ZRUtilPath::BundleDownloadDir() + "/hot_fresh.ab");

    // ClearBundle unloads the packs with their assets; the cache then counts them as gone.
    ZRResources::ClearBundle();
    // The test still holds this reference, but unloading the pack destroyed the asset, so it tests
    // as empty. The next load cannot use the cached entry and reads the pack a second time.
    EXPECT_FALSE(tip);
    EXPECT_TRUE(ZRResources::Load<eng::TextAsset>("BuildOut/UI/Tip.txt"));
    EXPECT_EQ(reads[shipped("hot_ui.ab")], 2);
}

TEST_F(ResourcesTest, SplitFailureMessagesInOrder) {
    eng::assets::PackWriter("hot_ui.ab")
        .add("Assets/ResourcesHot/BuildOut/UI/Tip.txt", std::string_view("tip"))
        .write(shipped("hot_ui.ab"));
    init_split();
    // The text that opens the final error line, which names the caller's own path and type. The
    // lines before it give the reason.
    const std::string loading = "ZRResourcesInternal.ResourceLoadingSplitHandler: 资源加载失败: ";
    struct Case {
        const char* path;
        const eng::rt::TypeInfo* type;
        std::vector<std::string> shown;  // with showErrorIfNotExisted
        std::vector<std::string> quiet;  // without
    };
    // The cases fail at successive stages: no pack on disk, a pack without the asset, and a path
    // without an extension. The last gives a warning about the extension even in the quiet run,
    // then looks for the bare name "Tip" and derives assets.ab from it.
    std::vector<Case> table = {
        {"BuildOut/Textures/a.png", tex_t(),
         {"根据文件路径没有找到已加载的ab包，文件路径：Assets/ResourcesHot/BuildOut/Textures/a.png，bundleName：hot_textures.ab",
          loading + "BuildOut/Textures/a.png ( type:Texture2D )"},
         {}},
        {"BuildOut/UI/Gone.txt", nullptr,
         {"没有在ab包中找到资源文件：Assets/ResourcesHot/BuildOut/UI/Gone.txt，type：，bundleName：hot_ui.ab",
          loading + "BuildOut/UI/Gone.txt ( type:null )"},
         {}},
        {"BuildOut/UI/Tip", nullptr,
         {"传入路径没有后缀，如果同一个ab包出现同名文件则无法识别！ 资源路径：Assets/ResourcesHot/BuildOut/UI/Tip",
          "根据文件路径没有找到已加载的ab包，文件路径：Tip，bundleName：assets.ab", loading + "BuildOut/UI/Tip ( type:null )"},
         {"传入路径没有后缀，如果同一个ab包出现同名文件则无法识别！ 资源路径：Assets/ResourcesHot/BuildOut/UI/Tip"}},
    };
    for (auto& c : table) {
        for (bool show : {true, false}) {
            SCOPED_TRACE(std::string(c.path) + (show ? " shown" : " quiet"));
            // Each path is loaded twice, so the log is emptied to keep the errors of the shown run
            // out of the quiet one.
            log->clear();
            EXPECT_FALSE(ZRResources::Load(c.path, c.type, show));
            EXPECT_EQ(errors(), show ? c.shown : c.quiet);
        }
    }

    // An asynchronous load that cannot start says so and completes at once.
    log->clear();
    bool called = false;
    ZRResources::LoadAsync("BuildOut/Textures/a.png", tex_t(), [&](eng::Ref<eng::Object> a) { called = !a; });
    // No frame is stepped here: a load whose pack is absent does not become a pending request, and
    // its callback runs inside the call.
    EXPECT_TRUE(called);
    EXPECT_EQ(ZRResources::LoadAsync("BuildOut/Textures/a.png", tex_t(), false), ResourceRequestNull::shared());
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_NE(errors()[1].find("BuildOut/Textures/a.png ( type:Texture2D )"), std::string::npos);
}

TEST_F(ResourcesTest, SplitTemplatesAndScenes) {
    eng::assets::PackWriter("hot_ui.ab")
        .add("Assets/ResourcesHot/BuildOut/UI/Tip.prefab",
             std::string_view(R"({"format":"zr.template/1","root":{"name":"Tip","components":[{"type":"Text","text":"t"}]}})"))
        .write(shipped("hot_ui.ab"));
    eng::assets::PackWriter("unity_arena.unity.ab")
        .add("Assets/ResourcesHot/BuildOut/Scenes/Arena.unity", std::string_view(R"({"format":"zr.scene/1","roots":[{"name":"Map"}]})"))
        .write(shipped("unity_arena.unity.ab"));
    init_split();
    // Typed as a template, an extensionless path gets ".prefab".
    auto proto = ZRResources::Load<eng::SceneObject>("BuildOut/UI/Tip");
    ASSERT_TRUE(proto);
    // The loaded object is a template. Its components are checked on an instantiated copy.
    auto copy = eng::instantiate(*proto);
    EXPECT_EQ(copy->get<eng::Text>()->text, "t");

    // This makes the scene's pack available, and the scene is then loaded by its bare name. The
    // pack written above must carry the name that the path rules derive, unity_arena.unity.ab.
    ZRResources::LoadSceneAB("BuildOut/Scenes/Arena.unity");
    ASSERT_NE(eng::Scenes::load("Arena"), nullptr);
    EXPECT_NE(eng::Scenes::find("Map"), nullptr);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ResourcesTest, FullStoreRefusesEscapingPaths) {
    fs::create_directories(device_root / "Resources");
    // The file really exists one folder above the store. Without it, the loads below would come
    // back empty simply because nothing was there, and the refusal would go untested.
    std::ofstream(device_root / "secret.txt") << "x";
    ZRResources::Init(ZRBundleType::Full);
    EXPECT_FALSE(ZRResources::Load("../secret.txt"));
    EXPECT_FALSE(ZRResources::Load("BuildOut/../../secret.txt"));
    // Both spellings lead to the same file outside the store. The empty map shows that the paths
    // were turned away before any read, and each one left its own warning.
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(log->count(LogLevel::Warning, "refused asset path"), 2);
}

}  // namespace

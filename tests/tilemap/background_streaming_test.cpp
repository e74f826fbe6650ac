// The streamed map background: pieces that watch their rectangles through the
// map camera, pictures loaded at once during the renderer's start-up check and
// asynchronously later through the engine's loader, references given to and
// taken from the asset collector as pieces leave and enter the view, and what
// happens to a piece that leaves before its picture came.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/ZRResources.h"
#include "engine/asset.h"
#include "engine/assets/store.h"
#include "engine/assets/unload.h"
#include "engine/runtime.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMBgRenderer.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMDefines.h"
#include "tilemap/engine/ZRTMGarbageCollector.h"

namespace {

constexpr const char* kRawPath = "Assets/ResourcesHot/BuildOut/Maps/Bg/map01.png";
constexpr const char* kSplitFolder = "BuildOut/Maps/Backgrounds/bg/map01";
constexpr int kRows = 3, kCols = 6;
constexpr float kPiece = 256;

class BgStreamingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::assets::BuiltIn::set_root(Resources());
        ZRResources::Init(ZRBundleType::Full);
        eng::App::set_target_frame_rate(45);
        // Aspect 2: six tiles high (384) gives a view 768 wide.
        eng::Screen::set_size(1536, 768);
        Write("BuildOut/Maps/database.asset", std::string(R"({"type": "ZRTMResourceDatabase", "_backgrounds": [
            {"rawImagePath": ")") + kRawPath + R"(", "splitImagePath": "Assets/ResourcesHot/)" + kSplitFolder + R"("}]})");
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) Write(PiecePath(r, c), R"({"width": 256, "height": 256})");

        grid = testing_support::BuildTestTileMap(16, 24);
        grid.settings->cameraDefaultViewHeight = 6;
        grid.settings->bgRawPath = kRawPath;
        camObj = eng::SceneObject::create("Camera", &grid.mapObj->transform());
        testing_support::AddMapCamera(*camObj);
        LookAt(0);
    }
    std::filesystem::path Resources() const { return device_root / "Resources"; }
    void Write(const std::string& path, const std::string& text) {
        auto file = Resources() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static std::string PiecePath(int r, int c) {
        return std::string(kSplitFolder) + "/" + std::to_string(r) + "_" + std::to_string(c) + ".jpg";
    }
    // The view: x from `left` over 768, y from 0 over 384.
    void LookAt(float left) { ZRTileMapEngine::camera()->MoveTo({left + 384, 192, 0}, false); }

    // The renderer is added before its pieces, so its start-up check runs first.
    ZRTMBgRenderer& Build() {
        renderer = &grid.mapObj->add<ZRTMBgRenderer>();
        auto container = eng::SceneObject::create(std::string(ZRTMDefines::bgGridLayerName), &grid.map->canvas()->owner().transform());
        ZRTMUtils::PlaceAtOrigin(*container);
        std::vector<eng::Ref<ZRTMBgGrid>> pieces;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                auto obj = eng::SceneObject::create(std::to_string(r) + "_" + std::to_string(c), &container->transform());
                auto& rect = obj->add<eng::LayoutRect>();
                rect.set_pivot({0, 0});
                rect.set_anchor_min({0, 0});
                rect.set_anchor_max({0, 0});
                rect.set_size_delta({kPiece, kPiece});
                rect.set_anchored_position({static_cast<float>(c) * kPiece, static_cast<float>(r) * kPiece});
                auto& image = obj->add<eng::RawImage>();
                auto& piece = obj->add<ZRTMBgGrid>();
                ZRTMBgGridInternal::InternalSetRawImage(piece, &image);
                ZRTMBgGridInternal::InternalSetRowColumn(piece, r, c);
                pieces.emplace_back(&piece);
            }
        ZRTMRenderer2DInternal::InternalSetGrids(*renderer, pieces);
        return *renderer;
    }
    ZRTMBgGrid& Piece(int r, int c) const { return *renderer->bgGrids()[static_cast<size_t>(r * kCols + c)].get(); }
    eng::RawImage& Image(int r, int c) const { return *Piece(r, c).rawImage(); }
    // The collector's count for the piece's picture; -1 when not registered.
    int References(int r, int c) const {
        const auto* e = ZRTileMapEngine::GC().FindManagedAsset(nullptr, PiecePath(r, c));
        return e ? e->reference : -1;
    }
    // Which pieces are seen, row by row ("x" seen, "." not).
    std::string Seen() const {
        std::string out;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) out += Piece(r, c).isVisible() ? 'x' : '.';
            out += r + 1 < kRows ? "/" : "";
        }
        return out;
    }

    testing_support::TestTileMap grid;
    eng::Ref<eng::SceneObject> camObj;
    ZRTMBgRenderer* renderer = nullptr;
};

TEST_F(BgStreamingTest, APiecesRectangleAndPathComeFromItsPlaceAndTheDatabase) {
    Build();
    EXPECT_EQ(Piece(1, 2).localRect(), (eng::Rect{512, 256, 256, 256}));
    EXPECT_EQ(Piece(1, 2).row(), 1);
    EXPECT_EQ(Piece(1, 2).column(), 2);
    EXPECT_EQ(renderer->GetBgPath(Piece(1, 2)), "Assets/ResourcesHot/" + PiecePath(1, 2));
    EXPECT_EQ(Piece(0, 0).owner().parent()->name(), "BgGrids");
}

TEST_F(BgStreamingTest, AtStartUpPiecesInViewLoadAtOnceAndTheEdgeCounts) {
    Build();
    // Before the first frame every piece is hidden and has nothing.
    EXPECT_FALSE(Image(0, 0).enabled());
    EXPECT_EQ(Image(0, 0).color, (eng::Color{1, 1, 1, 0}));
    step();
    // The view (0, 0, 768, 384): column 3 starts on its right edge, row 1 below its top.
    EXPECT_EQ(Seen(), "xxxx../xxxx../......");
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            SCOPED_TRACE(std::to_string(r) + "_" + std::to_string(c));
            const bool seen = r < 2 && c < 4;
            EXPECT_EQ(Image(r, c).enabled(), seen);
            EXPECT_EQ(static_cast<bool>(Image(r, c).texture), seen) << "loaded in the start-up check";
            EXPECT_EQ(Image(r, c).color, (eng::Color{1, 1, 1, seen ? 1.0f : 0.0f}));
            EXPECT_EQ(References(r, c), seen ? 1 : -1);
        }
    EXPECT_EQ(Image(1, 3).texture->name(), Piece(1, 3).owner().name()) << "its own picture";
    step(10);
    EXPECT_EQ(ZRTileMapEngine::GC().managedAssets().size(), 8u) << "nothing more without a move";
}

TEST_F(BgStreamingTest, LaterPiecesLoadAsynchronouslyAndLeavingGivesTheReferenceBack) {
    Build();
    step();
    LookAt(300);  // (300, 0) to (1068, 384)
    step();
    EXPECT_EQ(Seen(), ".xxxx./.xxxx./......");
    // Column 0 went: transparent, off, its reference given back.
    EXPECT_FALSE(Image(0, 0).enabled());
    EXPECT_EQ(Image(0, 0).color, (eng::Color{1, 1, 1, 0}));
    EXPECT_TRUE(Image(0, 0).texture) << "the picture stays assigned";
    EXPECT_EQ(References(0, 0), 0);
    // Column 4 came: on but transparent while its picture loads.
    EXPECT_TRUE(Image(0, 4).enabled());
    EXPECT_EQ(Image(0, 4).color, (eng::Color{1, 1, 1, 0}));
    EXPECT_FALSE(Image(0, 4).texture);
    EXPECT_EQ(References(0, 4), -1);
    step(3);
    EXPECT_TRUE(Image(0, 4).texture);
    EXPECT_EQ(Image(0, 4).color, (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(References(0, 4), 1);

    // Back within the countdown: the same picture, still loaded, taken again.
    const eng::Texture* first = Image(0, 0).texture.get();
    LookAt(0);
    step();
    EXPECT_EQ(Image(0, 0).texture.get(), first);
    EXPECT_EQ(Image(0, 0).color, (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(References(0, 0), 1);
    step(45 * 6);
    EXPECT_EQ(eng::unload_count(*dynamic_cast<const eng::Asset*>(first)), 0);

    // Out of view for longer: the collector unloads it, the piece keeps it.
    const auto* gone = dynamic_cast<const eng::Asset*>(Image(0, 4).texture.get());
    EXPECT_EQ(References(0, 4), 0);
    EXPECT_EQ(eng::unload_count(*gone), 1);
    EXPECT_EQ(Image(0, 4).texture.get(), gone);
}

TEST_F(BgStreamingTest, APieceThatLeftBeforeItsPictureCameStillGetsItWithItsImageOff) {
    Build();
    step();
    std::vector<std::string> heard;
    Piece(0, 4).onVisibilityChanged += [&heard, this](ZRTMBgGrid*, bool visible) {
        heard.push_back(std::string(visible ? "seen" : "left") + (Image(0, 4).texture ? " with picture" : ""));
    };
    LookAt(300);
    step();
    LookAt(0);  // the piece's check runs before the load's routine in the next frame
    step(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"seen", "left"}));
    EXPECT_TRUE(Image(0, 4).texture);
    EXPECT_EQ(Image(0, 4).color, (eng::Color{1, 1, 1, 1}));
    EXPECT_FALSE(Image(0, 4).enabled());
    EXPECT_EQ(References(0, 4), 1);
    // Seen again: switched on, one more reference.
    LookAt(300);
    step();
    EXPECT_TRUE(Image(0, 4).enabled());
    EXPECT_EQ(References(0, 4), 2);
}

TEST_F(BgStreamingTest, APieceDestroyedBeforeItsPictureCameGetsNothing) {
    Build();
    step();
    LookAt(300);
    step();
    ASSERT_TRUE(Piece(0, 4).isVisible());
    eng::destroy_now(Piece(0, 4).owner());
    step(4);
    EXPECT_EQ(References(0, 4), -1) << "nothing registered for a piece that is gone";
    EXPECT_EQ(References(0, 5), -1) << "out of view";
    EXPECT_EQ(References(0, 3), 1);
}

TEST_F(BgStreamingTest, EveryUpdateOfAVisibleTexturedPieceTakesAReference) {
    Build();
    step();
    ASSERT_EQ(References(0, 1), 1);
    renderer->set_enabled(false);
    renderer->set_enabled(true);
    EXPECT_EQ(References(0, 1), 2) << "enabling brings every piece up to date";
    EXPECT_EQ(References(2, 0), -1);

    // A disabled renderer does not hear its pieces; enabling catches up.
    renderer->set_enabled(false);
    LookAt(300);
    step();
    EXPECT_FALSE(Piece(0, 0).isVisible());
    EXPECT_EQ(References(0, 0), 2);
    EXPECT_TRUE(Image(0, 0).enabled());
    renderer->set_enabled(true);
    EXPECT_EQ(References(0, 0), 1);
    EXPECT_FALSE(Image(0, 0).enabled());
    EXPECT_EQ(References(0, 1), 3);

    ZRTMRenderer2DInternal::InternalSetGrids(*renderer, renderer->bgGrids());
    EXPECT_EQ(References(0, 1), 4) << "so does SetGrids";
    EXPECT_EQ(References(0, 0), 0) << "and a piece out of view gives one back";
}

TEST_F(BgStreamingTest, AnUnknownBackgroundGivesEveryPieceTheBarePathAndLoadsNothing) {
    grid.settings->bgRawPath = "Assets/ResourcesHot/BuildOut/Maps/Bg/unknown.png";
    Build();
    EXPECT_EQ(renderer->GetBgPath(Piece(0, 0)), ".jpg");
    step();
    EXPECT_TRUE(Piece(0, 0).isVisible());
    EXPECT_FALSE(Image(0, 0).texture);
    EXPECT_EQ(Image(0, 0).color, (eng::Color{1, 1, 1, 1})) << "opaque white when loaded at once";
    EXPECT_TRUE(ZRTileMapEngine::GC().managedAssets().empty());
    // Later pieces stay transparent, and nothing is registered either.
    LookAt(300);
    step(4);
    EXPECT_EQ(Image(0, 4).color, (eng::Color{1, 1, 1, 0}));
    EXPECT_TRUE(ZRTileMapEngine::GC().managedAssets().empty());
}

TEST_F(BgStreamingTest, WithoutACameraPiecesKeepTheirState) {
    Build();
    step();
    eng::destroy_now(*camObj);
    for (int i = 0; i < 3; ++i) {
        Piece(0, 0).UpdateVisibility();
        step();
    }
    EXPECT_EQ(Seen(), "xxxx../xxxx../......");
}

}  // namespace

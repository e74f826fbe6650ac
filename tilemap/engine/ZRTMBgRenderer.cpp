/*
 * Each piece tests its own rectangle against the camera and raises an event when the answer flips;
 * the renderer answers by switching that piece's raw image. All of the image work meets in
 * UpdateBgGrid, which reads the piece's stored visibility and not the event's argument, so it can
 * also run outside an event to bring an image up to date. The path built there is both what the
 * loader gets and the key handed to the collector, so marking, unmarking and managing must use the
 * same string.
 */
#include "tilemap/engine/ZRTMBgRenderer.h"

#include <optional>

#include "engine/asset.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMResourceDatabase.h"
#include "tilemap/engine/ZRTMServices.h"
#include "tilemap/engine/ZRTMSettings.h"

namespace {

// As a tint, white leaves a picture's colours as they are; the two values differ in alpha only.
constexpr eng::Color kClear{1, 1, 1, 0};
constexpr eng::Color kOpaque{1, 1, 1, 1};

// Each search resumes where the last cut was made, so a doubled prefix goes too:
// "Assets/ResourcesHot/Assets/ResourcesHot/a.jpg" becomes "a.jpg".
std::string WithoutHotPrefix(std::string path) {
    static const std::string prefix = "Assets/ResourcesHot/";
    for (size_t at = path.find(prefix); at != std::string::npos; at = path.find(prefix, at)) path.erase(at, prefix.size());
    return path;
}

}  // namespace

// ---------------------------------------------------------------- piece

void ZRTMBgGrid::RecordLocalRect() {
    // This is a snapshot: a piece moved or resized later keeps the old rectangle until it is
    // recorded again. Without a layout rect the size is zero and the piece is tested as a single
    // point.
    const eng::Vec3 p = transform().local_position();
    const eng::LayoutRect* rect = eng::LayoutRect::of(owner());
    const eng::Rect own = rect ? rect->rect() : eng::Rect{};
    _localRect = {p.x, p.y, own.width, own.height};
}

void ZRTMBgGrid::SetRawImage(eng::RawImage* image) {
    RecordLocalRect();
    _rawImage = image;
}

void ZRTMBgGrid::update() {
    if (!_tick.Tick()) return;
    _tick.PopDelta();
    UpdateVisibility();
}

void ZRTMBgGrid::UpdateVisibility() {
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!camera) return;
    const bool visible = camera->IsRectVisible(_localRect);
    if (visible == _visible) return;
    // Stored before the event, because the renderer's handler asks isVisible() for the new state.
    // It starts as false, so a piece that begins out of view reports nothing.
    _visible = visible;
    onVisibilityChanged.Invoke(this, visible);
}

// ---------------------------------------------------------------- renderer

void ZRTMBgRenderer::Listen(ZRTMBgGrid& grid) {
    grid.onVisibilityChanged += ENG_METHOD(this, ZRTMBgRenderer::OnGridVisibilityChanged);
    // Catches up with the piece's present state, since changes made before the listener was
    // attached were not heard.
    UpdateBgGrid(grid);
}

void ZRTMBgRenderer::on_enable() {
    for (const auto& g : _bgGrids)
        if (ZRTMBgGrid* grid = g.get()) Listen(*grid);
}

void ZRTMBgRenderer::on_disable() {
    for (const auto& g : _bgGrids)
        if (ZRTMBgGrid* grid = g.get())
            grid->onVisibilityChanged -= ENG_METHOD(this, ZRTMBgRenderer::OnGridVisibilityChanged);
}

void ZRTMBgRenderer::SetGrids(std::vector<eng::Ref<ZRTMBgGrid>> grids) {
    _bgGrids = std::move(grids);
    for (const auto& g : _bgGrids)
        if (ZRTMBgGrid* grid = g.get()) Listen(*grid);
}

void ZRTMBgRenderer::ImmediateUpdateVisibility() {
    // UpdateBgGrid reads this flag while the loop raises its events. A piece whose visibility does
    // not flip here raises none, so it loads nothing.
    _immediateUpdate = true;
    for (const auto& g : _bgGrids)
        if (ZRTMBgGrid* grid = g.get()) grid->UpdateVisibility();
    _immediateUpdate = false;
}

void ZRTMBgRenderer::OnGridVisibilityChanged(ZRTMBgGrid* grid, bool) {
    if (grid) UpdateBgGrid(*grid);
}

std::string ZRTMBgRenderer::GetBgPath(const ZRTMBgGrid& grid) const {
    std::optional<std::string> path;
    const ZRTMSettings* settings = ZRTileMapEngine::setting();
    if (const ZRTMResourceDatabase* db = ZRTMResourceDatabase::instance())
        path = db->GetSplitImageGridPath(settings ? settings->bgRawPath : std::string(), grid.row(), grid.column());
    // With no database, or no path for that cell, the result is just ".jpg".
    return path.value_or(std::string()) + ".jpg";
}

void ZRTMBgRenderer::UpdateBgGrid(ZRTMBgGrid& grid) {
    eng::RawImage* image = grid.rawImage();
    if (!image) return;
    const std::string path = WithoutHotPrefix(GetBgPath(grid));
    if (!grid.isVisible()) {
        image->set_color(kClear);
        if (eng::Texture* texture = image->texture.get()) ZRTileMapEngine::GC().MarkAsset(texture, path);
        image->set_enabled(false);
        return;
    }
    image->set_enabled(true);
    // A picture still on the image needs no load; only its reference is taken again.
    if (eng::Texture* texture = image->texture.get()) {
        image->set_color(kOpaque);
        ZRTileMapEngine::GC().UnmarkAsset(texture, path);
        return;
    }
    if (_immediateUpdate) {
        image->set_color(kOpaque);
        const eng::Ref<eng::Object> asset = ZRTileMapEngine::resourceLoader().LoadAsset(path);
        if (auto* texture = dynamic_cast<eng::Texture2D*>(asset.get())) {
            image->texture = texture;
            ZRTileMapEngine::GC().ManageAsset(texture, path);
        }
        return;
    }
    image->set_color(kClear);
    // The piece may be gone by the time the picture comes.
    const eng::Ref<eng::RawImage> target(image);
    // The reference and the path are captured by value, since this function's locals are gone when
    // the callback runs.
    ZRTileMapEngine::resourceLoader().LoadAssetAsync(path, [target, path](eng::Ref<eng::Object> asset) {
        eng::RawImage* shown = target.get();
        if (!asset || !shown) return;
        shown->set_color(kOpaque);
        if (auto* texture = dynamic_cast<eng::Texture2D*>(asset.get())) shown->texture = texture;
        ZRTileMapEngine::GC().ManageAsset(asset.get(), path);
    });
}

/*
 * Draws a route as one marker sprite per tile. RenderPath drops the previous drawing, stores the
 * new route, then places point markers along it and a goal marker at its end. Each marker is
 * handed to Append once it is set up, and ClearPath is called before the next route is drawn.
 */
#include "tilemap/engine/TilePathRemderer.h"

#include "engine/log.h"
#include "engine/ui/rect.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"
#include "ui/Dialogs.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIUtils.h"

namespace {
// A marker from a UI template, standing on the tile below every other sprite.
ZRTMSpriteImpl& MakeMarker(const char* path, const ZRTMTile& tile) {
    std::shared_ptr<UIBase> element = UIUtils::CreateUIElement(nullptr, path);
    auto& sprite = element->gameObject->add<ZRTMSpriteImpl>();
    sprite.set_locationTile(tile.id());
    sprite._drawOrder = TilePathRemderer::kDrawOrder;
    return sprite;
}

// An index outside the template's children is ignored, so a template with fewer branches still
// renders.
void ActivateChild(eng::SceneObject& marker, int index) {
    if (index >= 0 && index < marker.transform().child_count()) marker.transform().child(index).owner().set_active(true);
}
}  // namespace

void TilePathRemderer::RenderPath(std::span<ZRTMTile* const> path) {
    if (path.empty()) {
        eng::log::info("null path");
        return;
    }
    if (!_currentPath.empty() || !_renderingSprites.empty()) ClearPath();
    DoRenderPath(path);
}

void TilePathRemderer::DoRenderPath(std::span<ZRTMTile* const> path) {
    _currentPath.assign(path.begin(), path.end());
    const size_t n = path.size();
    // For three tiles, the first point has only a next neighbour, the second has both, and the
    // third gets the goal. A single tile skips the loop and gets the goal alone.
    for (size_t i = 0; i + 1 < n; ++i) RenderLine(*path[i], i > 0 ? path[i - 1] : nullptr, path[i + 1]);
    RenderGoal(*path[n - 1]);
}

void TilePathRemderer::RenderLine(const ZRTMTile& current, const ZRTMTile* from, const ZRTMTile* to) {
    ZRTMSpriteImpl& marker = MakeMarker(kPointTemplate, current);
    eng::SceneObject& obj = marker.owner();
    if (from) ActivateChild(obj, static_cast<int>(from->GetRelativeOrientation(current)));
    if (to) ActivateChild(obj, static_cast<int>(to->GetRelativeOrientation(current)));
    ActivateChild(obj, kCentreChild);
    Append(marker);
}

void TilePathRemderer::RenderGoal(const ZRTMTile& tile) {
    ZRTMSpriteImpl& marker = MakeMarker(kGoalTemplate, tile);
    std::shared_ptr<TilemapDialog> dialog = Dialogs::TilemapDialog();
    // Without an open dialog or a unit on the tile, the goal marker keeps its template size.
    std::shared_ptr<TileUnitItem> unit = IsNone(dialog) ? nullptr : dialog->GetMapItemByTileId(tile.id());
    eng::SceneObject* content = unit ? unit->content() : nullptr;
    const eng::LayoutRect* contentRect = content ? eng::LayoutRect::of(*content) : nullptr;
    const eng::LayoutRect* markerRect = marker.rectTransform();
    // A marker without width cannot be sized to the picture.
    if (contentRect && markerRect && markerRect->rect().width != 0) {
        // Scales by the width ratio: a picture 120 wide over a marker 80 wide multiplies the scale
        // by 1.5, height included.
        eng::Transform& t = marker.transform();
        t.set_local_scale(t.local_scale() * (contentRect->rect().width / markerRect->rect().width));
    }
    Append(marker);
}

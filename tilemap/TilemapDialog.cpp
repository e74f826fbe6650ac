#include "tilemap/TilemapDialog.h"

#include "tilemap/TileUnitItem.h"

std::shared_ptr<TileUnitItem> TilemapDialog::GetMapItemByTileId(int tileId) const {
    for (const auto& unit : units) {
        std::shared_ptr<TileUnitItem> view = unit.lock();
        if (!IsNone(view) && view->location() == tileId) return view;
    }
    return nullptr;
}

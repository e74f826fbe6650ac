/*
 * Places sprites on one layer and keeps them in drawing order. AddSprite enters a sprite in the
 * sort list alone; the tile index is written by LocateSprite and SetSpritePosition, which read the
 * sprite's locationTile as the tile being left and do not update it themselves. On a due tick
 * SortSprites lifts out the sprites that report a height change, BinaryInsert puts them back, and
 * the sibling indices are rewritten.
 */
#include "tilemap/engine/ZRTMSpriteLayer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"

void ZRTMSpriteLayer::Initialize(ZRTMTileMapImpl* map) { _map = map; }

void ZRTMSpriteLayer::AddSprite(ZRTMSpriteImpl& sprite) {
    sprite.transform().set_parent(&transform(), false);
    _sortList.emplace_back(sprite);
}

void ZRTMSpriteLayer::RemoveSprite(ZRTMSpriteImpl& sprite) {
    if (_destroyingAll) return;
    _sprites.erase(sprite.locationTile());
    auto it = std::find_if(_sortList.begin(), _sortList.end(),
                           [&](const eng::Ref<ZRTMSpriteImpl>& s) { return s.get() == &sprite; });
    if (it != _sortList.end()) _sortList.erase(it);
}

ZRTMSpriteImpl* ZRTMSpriteLayer::GetSprite(int tileID) const {
    auto it = _sprites.find(tileID);
    return it == _sprites.end() ? nullptr : it->second.get();
}

void ZRTMSpriteLayer::DestroyAllSprites() {
    _destroyingAll = true;
    // A copy, since destroying a child at once may change the owner's child list while this loop
    // runs.
    const auto kids = owner().children();
    for (const auto& k : kids)
        if (!k->destroyed()) eng::destroy_now(*k);
    _sprites.clear();
    _sortList.clear();
    _destroyingAll = false;
}

bool ZRTMSpriteLayer::LocateSprite(ZRTMSpriteImpl& sprite, const ZRTMTile& tile) {
    const eng::Vec3 p = sprite.CalcPositionInTile(tile);
    sprite.transform().set_local_position({p.x, p.y, 0});
    // Erasing comes before storing: when a sprite is located again on its own tile, the other
    // order would drop the new entry.
    _sprites.erase(sprite.locationTile());
    _sprites[tile.id()] = &sprite;
    return true;
}

int ZRTMSpriteLayer::SetSpritePosition(ZRTMSpriteImpl& sprite, eng::Vec3 position) {
    ZRTMTileMapImpl* map = _map.get();
    ZRTMTile* tile = map ? map->GetTile(position) : nullptr;
    if (!tile) {
        eng::log::error(fmt::format("position if out of map, position:({:.1f}, {:.1f}, {:.1f})", position.x, position.y,
                                    position.z),
                        this);
        return -1;
    }
    sprite.transform().set_local_position(position);
    const int origin = sprite.locationTile();
    if (origin != -1 && origin != tile->id()) {
        _sprites.erase(origin);
        _sprites[tile->id()] = &sprite;
    }
    return tile->id();
}

void ZRTMSpriteLayer::update() {
    // Popping the summed time keeps the sort at 30 a second rather than every
    // frame once the first interval has passed.
    if (!_tick.Tick()) return;
    _tick.PopDelta();
    SortSprites();
}

bool ZRTMSpriteLayer::SortSprites() {
    std::erase_if(_sortList, [](const eng::Ref<ZRTMSpriteImpl>& s) { return s.is_none(); });
    // BinaryInsert compares against a remaining entry, so there must be two before one is lifted
    // out.
    if (_sortList.size() < 2) return false;
    bool changed = false;
    for (int i = 0; i < static_cast<int>(_sortList.size()); ++i) {
        ZRTMSpriteImpl& sprite = *_sortList[static_cast<size_t>(i)];
        if (!sprite.CheckHeightChange()) continue;
        changed = true;
        _sortList.erase(_sortList.begin() + i);
        const int at = BinaryInsert(sprite);
        // The sprite that moved into place i is looked at too.
        if (at != i) --i;
    }
    if (changed)
        for (size_t i = 0; i < _sortList.size(); ++i) _sortList[i]->SetSibilingIndex(static_cast<int>(i));
    return changed;
}

int ZRTMSpriteLayer::BinaryInsert(ZRTMSpriteImpl& sprite) {
    int low = 0;
    int high = static_cast<int>(_sortList.size()) - 1;
    while (low < high) {
        // With three entries left, mid is 1. A sprite in front of that entry moves low to 2 and
        // ends at 2 or 3; otherwise high becomes 0 and it ends at 0 or 1.
        const int mid = GetMiddle(high, low);
        if (sprite.IsInFront(*_sortList[static_cast<size_t>(mid)]))
            low = mid + 1;
        else
            high = mid - 1;
    }
    // One last comparison decides between before and after entry low. That entry exists, because
    // mid rounds down to less than high and so mid + 1 stays within the list.
    const int index = low + (sprite.IsInFront(*_sortList[static_cast<size_t>(low)]) ? 1 : 0);
    _sortList.insert(_sortList.begin() + index, eng::Ref<ZRTMSpriteImpl>(sprite));
    return index;
}

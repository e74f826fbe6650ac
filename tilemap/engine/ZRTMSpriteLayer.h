#pragma once
// One sprite layer of the map canvas: the parent of its sprites, a tile-to-
// sprite index (the last sprite placed on each tile) and the depth order,
// back to front. The order is kept incrementally: on its 30/s tick only
// sprites whose local y changed are taken out and put back by binary search,
// and sibling indices are rewritten only in steps where something moved.
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "framework/ZRTick.h"

class ZRTMSpriteImpl;
class ZRTMTileMapImpl;
class ZRTMTile;

class ZRTMSpriteLayer : public eng::Behaviour {
public:
    ZRTMSpriteLayer() : eng::Behaviour(kUpdate) {}

    void Initialize(ZRTMTileMapImpl* map);
    // Parents the sprite and appends it to the sort list.
    void AddSprite(ZRTMSpriteImpl& sprite);
    // Clears the index entry of the sprite's location tile, whichever sprite it holds.
    void RemoveSprite(ZRTMSpriteImpl& sprite);
    ZRTMSpriteImpl* GetSprite(int tileID) const;
    // Destroys every child at once; the sprites' own removals are skipped.
    void DestroyAllSprites();
    // Stands the sprite on the tile and indexes it there; always true.
    bool LocateSprite(ZRTMSpriteImpl& sprite, const ZRTMTile& tile);
    // The tile id under the position, or -1 (logged) off the map.
    int SetSpritePosition(ZRTMSpriteImpl& sprite, eng::Vec3 position);

    // Back to front; destroyed sprites read as none until the next sort.
    const std::vector<eng::Ref<ZRTMSpriteImpl>>& sortList() const { return _sortList; }
    // One depth-sort step (the tick runs it); true when a sprite reported a change.
    bool SortSprites();

protected:
    void update() override;

private:
    // Index at which the sprite went in; the list holds at least one other sprite.
    int BinaryInsert(ZRTMSpriteImpl& sprite);
    static int GetMiddle(int high, int low) { return low + static_cast<int>((high - low) * 0.5f); }

    ZRTick _tick{30, 0.001f};
    eng::Ref<ZRTMTileMapImpl> _map;
    std::unordered_map<int, eng::Ref<ZRTMSpriteImpl>> _sprites;
    std::vector<eng::Ref<ZRTMSpriteImpl>> _sortList;
    bool _destroyingAll = false;
};

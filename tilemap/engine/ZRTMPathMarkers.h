#pragma once
// What the two path drawers share: the drawn route and its markers (map
// sprites, in route order, owned by the drawer), the hiding of the markers a
// walker has passed and the clearing.
#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

class ZRTMSprite;
class ZRTMTile;

class ZRTMPathMarkers {
public:
    virtual ~ZRTMPathMarkers() = default;
    // Hides every marker before the walker's tile, and that tile's marker
    // once the walker is within a fifth of a tile of its centre. A position
    // off the map (or no map) warns and changes nothing.
    void UpdateElapsedPath(eng::Vec3 currentMapPosition);
    // Destroys every marker's scene object; nothing is drawn afterwards.
    virtual void ClearPath();

    const std::vector<ZRTMTile*>& currentPath() const { return _currentPath; }
    // None for a marker destroyed by someone else.
    std::vector<ZRTMSprite*> renderingSprites() const;

protected:
    ZRTMPathMarkers() = default;
    void Append(ZRTMSprite& marker) { _renderingSprites.emplace_back(&marker); }

    // The map's tiles, which live as long as the map; never read after it.
    std::vector<ZRTMTile*> _currentPath;
    std::vector<eng::Ref<ZRTMSprite>> _renderingSprites;
};

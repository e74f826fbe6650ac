#pragma once
// A picture that stands on map tiles. The map counts tile occupation over the
// sprite's footprint: offsets from its location tile (x columns, y rows; (0, 0)
// is the location tile itself).
#include <span>

#include "engine/math.h"
#include "engine/scene.h"

class ZRTMSprite : public eng::Behaviour {
public:
    virtual std::span<const eng::Vec2> occupiedTiles() const = 0;

protected:
    ZRTMSprite() = default;
};

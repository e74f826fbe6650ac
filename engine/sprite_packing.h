#pragma once
// How a sprite was packed into its atlas: as its whole rectangle or tight
// (cut to the outline of its pixels, so its mesh and uvs are no quad).
// Kept beside the sprite, keyed by its instance id, since only the few users
// of packed meshes ask; an atlas gives it per sprite ("packing": "tight").
#include "engine/asset.h"

namespace eng {

enum class SpritePackingMode { Rectangle, Tight };

SpritePackingMode packing_mode(const Sprite& sprite);
void set_packing_mode(const Sprite& sprite, SpritePackingMode mode);

}  // namespace eng

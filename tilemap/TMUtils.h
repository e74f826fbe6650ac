#pragma once
// Small helpers of the map layer over the engine's sprites.
class ZRTMSprite;

class TMUtils {
public:
    TMUtils() = delete;
    // Mirrors the sprite by the sprite annotation of the loaded map's tile:
    // local scale (-1, 1, 1) with flipX, (1, 1, 1) without; a tile without
    // one (or no such tile) leaves the sprite as it is.
    static void UpdateSpriteFlip(ZRTMSprite& sprite, int tileId);
};

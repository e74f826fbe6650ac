#pragma once
// Development drawing of the map for the editor's scene view: the tile grid and
// tinted tile squares, through the engine's debug-draw sink (which the running
// client leaves off, so it draws nothing there). A tile's tints multiply their
// colours and keep the strongest alpha.
#include <memory>
#include <vector>

#include "engine/debugdraw.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene.h"

class ZRTMTileMapImpl;

class ZRTMGizmosDrawer : public eng::Behaviour {
public:
    bool drawTileGrids = false;
    bool drawTileQuads = false;
    eng::Color gridsColor{0, 173.0f / 255, 0, 1};

    // Ids outside the map are refused with an error.
    void TintTileColor(int tileId, eng::Color color);
    // Removes the first equal colour; the tile stays enabled.
    void UnTintTileColor(int tileId, eng::Color color);
    void ClearTileColor(int tileId);
    // Disables every tile; the colour lists stay.
    void ClearAllTilesColor();
    // (0, 0, 0, 0) without tints.
    eng::Color GetTileColor(int tileId) const;

    // The scene view's pass; draws only while the component is enabled.
    void OnDrawGizmos();

    const std::shared_ptr<eng::DebugMesh>& tileQuad() const { return _tileQuad; }

protected:
    void awake() override;

private:
    bool CheckTileId(int tileId) const;
    void ResetArrays(int tileCount);

    eng::Ref<ZRTMTileMapImpl> _tileMap;
    std::vector<std::vector<eng::Color>> _tileColors;
    std::vector<bool> _tileColorEnables;
    std::shared_ptr<eng::DebugMesh> _tileQuad;
};

#pragma once
// The editor's marker of one tile: blocking terrain outside terrain mode,
// "X"/"O" in terrain mode, and the unit standing there (tinted by its type,
// its tag for an Npc, a preview of its first flow's sprite). Made with
// (grid, tileId).
#include <memory>

#include "engine/object.h"
#include "tilemap/TileGrid.h"
#include "ui/bindings/generated/Tilemap.h"
#include "ui/core/UIBase.h"

template <>
struct eng::rt::BoxedName<TileGrid> {
    static std::string full_name() { return "TileGrid"; }
};

class ZRTMSpriteImpl;

class GizmosUI : public UIBase {
    ZR_CLASS(GizmosUI, UIBase, "GizmosUI")

public:
    std::shared_ptr<TileGrid> grid;
    int tileId = 0;
    std::shared_ptr<UIWrapper::UIWrapper_GizmosUI> wrapper;
    // The marker's own map sprite, which stands it on its tile.
    eng::Ref<ZRTMSpriteImpl> tmSprite;

    // Redraws the marker from the grid, the terrain set and the terrain mode.
    void Show();

protected:
    void OnCreate() override;
    void OnBind() override;
};

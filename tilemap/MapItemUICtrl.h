#pragma once
// The base of the small views drawn over one map unit (bubbles, rings, flags…).
// The unit view creates them under its current runner, hands them their data,
// initialises each once and shows or hides it; a kind overrides Init/Show/Hide.
#include "engine/reflect.h"
#include "ui/core/UIBase.h"

class TileUnitItem;

class MapItemUICtrl : public UIBase {
    ZR_CLASS_NO_MEMBERS(MapItemUICtrl, UIBase, "MapItemUICtrl")

public:
    // The arguments of the last show.
    eng::rt::Args data;
    // Set by the unit view after the first Init.
    bool inited = false;
    // The unit view that showed it last; null before.
    TileUnitItem* ctrl = nullptr;

    virtual void Init() {}
    virtual void Show() {}
    virtual void Hide() {}
    void SetData(eng::rt::Args values) { data = std::move(values); }
};

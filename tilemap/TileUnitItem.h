#pragma once
// The view of one map unit on the shown map: the engine sprite that places it,
// one flow runner per flow of the unit, and the runner that is current (shown,
// stepped every frame, handed the unit's triggers). Every view chooses its
// current runner again after each flow ended anywhere on the map.
//
// Its sprite's clicks reach DoClick. Overlays, the tracking marker and the
// path-finder entries come with the map host dialog's work.
#include <memory>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "engine/scene.h"
#include "flow/FlowBaseItem.h"
#include "flow/FlowTrigger.h"
#include "ui/core/UIBase.h"

struct TileUnit;
class ZRTMSprite;
class ZRTMSpriteImpl;

class TileUnitItem : public UIBase {
    ZR_CLASS(TileUnitItem, UIBase, "TileUnitItem")

public:
    const std::shared_ptr<TileUnit>& data() const { return _data; }
    // Empty, or -1 for the location, before a unit is bound.
    std::string uid() const;
    std::string ItemId() const;
    int location() const;
    ZRTMSpriteImpl* tmSprite() const;
    const std::vector<std::shared_ptr<FlowBaseItem>>& items() const { return items_; }
    // None while no runner's conditions hold.
    FlowBaseItem* current() const;
    FlowTrigger trigger() const;
    // The scene object of the current runner's content; none without one.
    eng::SceneObject* content() const;

    // Binds `unit` to this view: the sprite's draw order and tile, one runner
    // per flow from the flow's own template (handed this view, the flow and
    // its position), then Refresh.
    void BindTileUnit(std::shared_ptr<TileUnit> unit);
    // The first runner whose conditions hold becomes current (shown); Auto and
    // AutoOnce runners are handed their flow again. A view whose object is
    // gone or being torn down does nothing.
    void Refresh();
    // Starts the current runner's flow; nothing without one.
    void DoHandler();
    // Reports the click to the analytics service ("click_NPC_or_building").
    // Starting a Click runner's flow, or walking the local player to the unit,
    // comes with the map host dialog and the avatar.
    void DoClick();

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnDispose() override;

private:
    bool Disposing() const;
    void OnSpriteClick(ZRTMSprite* sprite);

    std::shared_ptr<TileUnit> _data;
    std::vector<std::shared_ptr<FlowBaseItem>> items_;
    std::weak_ptr<FlowBaseItem> current_;
    eng::Delegate<void()> onCompleted_;
    bool disposing_ = false;
};

#pragma once
// The view of one map unit on the shown map, in its least form: the unit it
// shows, the engine sprite on its own object (whose clicks reach DoClick) and
// the content view the goal marker is sized to. The flow runners, the choice
// of the current one and the overlays come with the map unit view.
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/scene.h"
#include "ui/core/UIBase.h"

class ZRTMSprite;
class ZRTMSpriteImpl;
struct TileUnit;

class TileUnitItem : public UIBase {
    ZR_CLASS(TileUnitItem, UIBase, "TileUnitItem")

public:
    eng::Ref<ZRTMSpriteImpl> tmSprite;
    // The picture of the current runner (the runners set it when they show
    // their content); none without one.
    eng::Ref<eng::SceneObject> contentView;

    const std::shared_ptr<TileUnit>& data() const { return _data; }
    // Empty, or -1 for the location, before a unit is bound.
    std::string uid() const;
    std::string ItemId() const;
    int location() const;
    eng::SceneObject* content() const { return contentView.get(); }

    // Draw order = the unit's layer, then the sprite stands on the unit's tile.
    void BindTileUnit(std::shared_ptr<TileUnit> unit);
    // Reports the click to the analytics service ("click_NPC_or_building").
    // Starting a Click runner's flow, or walking the local player to the unit,
    // comes with the runners and the avatar.
    void DoClick();

protected:
    void OnCreate() override;

private:
    void OnSpriteClick(ZRTMSprite* sprite);
    std::shared_ptr<TileUnit> _data;
};

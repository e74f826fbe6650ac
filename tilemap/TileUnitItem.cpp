#include "tilemap/TileUnitItem.h"

#include "sdk/TASDK.h"
#include "tilemap/TileGrid.h"
#include "tilemap/engine/ZRTMSprite.h"

void TileUnitItem::RegisterMembers(eng::rt::ClassBuilder<TileUnitItem>& c) {
    c.method("DoClick", &TileUnitItem::DoClick);
}

void TileUnitItem::OnCreate() {
    ZRTMSpriteImpl* sprite = gameObject->get<ZRTMSpriteImpl>();
    if (!sprite) sprite = &gameObject->add<ZRTMSpriteImpl>();
    tmSprite = sprite;
    sprite->onClick += ENG_METHOD(this, TileUnitItem::OnSpriteClick);
}

std::string TileUnitItem::uid() const { return _data ? _data->uid : std::string(); }
std::string TileUnitItem::ItemId() const { return _data ? _data->tag() : std::string(); }
int TileUnitItem::location() const { return _data ? _data->location : -1; }

void TileUnitItem::BindTileUnit(std::shared_ptr<TileUnit> unit) {
    _data = std::move(unit);
    if (!_data) return;
    if (ZRTMSpriteImpl* sprite = tmSprite.get()) {
        sprite->_drawOrder = _data->layer;
        sprite->set_locationTile(_data->location);
    }
}

void TileUnitItem::OnSpriteClick(ZRTMSprite*) { DoClick(); }

// The report names the unit by its item id and gives its uid as the item.
void TileUnitItem::DoClick() {
    TASDK::Event("click_NPC_or_building", {{"name", ItemId()}, {"itemID", uid()}});
}

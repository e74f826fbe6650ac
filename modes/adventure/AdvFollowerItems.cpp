/*
 * Binds the creation arguments of the two follower items to their fields by index and, on binding,
 * stands the sprite on its tile; without a sprite, or a teammate without a record, nothing moves.
 */
#include "modes/adventure/AdvFollowerItems.h"

#include "tilemap/engine/ZRTMSprite.h"

void AdvTeammateItem::RegisterMembers(eng::rt::ClassBuilder<AdvTeammateItem>&) {
    UIParamAttribute::Mark(0, &AdvTeammateItem::data, "data");
}

void AdvTeammateItem::OnBind() {
    if (ZRTMSpriteImpl* s = sprite(); s && data) s->set_locationTile(data->LocationTileId);
}

void AdvPetItem::RegisterMembers(eng::rt::ClassBuilder<AdvPetItem>&) {
    UIParamAttribute::Mark(0, &AdvPetItem::petId, "petId");
    UIParamAttribute::Mark(1, &AdvPetItem::tileId, "tileId");
}

void AdvPetItem::OnBind() {
    if (ZRTMSpriteImpl* s = sprite()) s->set_locationTile(tileId);
}

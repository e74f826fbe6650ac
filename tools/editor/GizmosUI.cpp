/*
 * Draws the editor's marker over one map tile. OnCreate binds the template's widgets and ensures
 * the object has a map sprite, and OnBind gives that sprite the tile id. Show then combines the
 * grid's unit, the current view's terrain list and the terrain mode to choose which parts are
 * visible.
 */
#include "tools/editor/GizmosUI.h"

#include <algorithm>

#include "data/ZRResources.h"
#include "engine/text.h"
#include "engine/ui/widgets.h"
#include "framework/LogicUtils.h"
#include "tilemap/TilemapUtils.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tools/editor/EditImageDialog.h"
#include "tools/editor/EditTileMapUIView.h"
#include "ui/core/UIUtils.h"

void GizmosUI::RegisterMembers(eng::rt::ClassBuilder<GizmosUI>&) {
    // The numbers are argument positions, so they must keep the order (grid, tileId) in which a
    // marker is made.
    UIParamAttribute::Mark(0, &GizmosUI::grid, "grid");
    UIParamAttribute::Mark(1, &GizmosUI::tileId, "tileId");
}

void GizmosUI::OnCreate() {
    if (!gameObject) return;
    wrapper = UIWrapper::UIWrapper_GizmosUI::BindValue(*gameObject);
    ZRTMSpriteImpl* sprite = gameObject->get<ZRTMSpriteImpl>();
    tmSprite = eng::Ref<ZRTMSpriteImpl>(sprite ? sprite : &gameObject->add<ZRTMSpriteImpl>());
    // A marker only shows: the map's click goes to the tile below it.
    tmSprite->interactable = false;
}

void GizmosUI::OnBind() {
    if (ZRTMSpriteImpl* sprite = tmSprite.get()) sprite->set_locationTile(tileId);
}

void GizmosUI::Show() {
    if (!wrapper || !grid) return;
    const int tile = tileId;
    std::shared_ptr<TileUnit> unit = grid->Find([tile](const TileUnit& u) { return u.location == tile; });
    // The old preview is cleared before the early returns below, so a tile that lost its unit or
    // image keeps no stale sprite.
    if (wrapper->GO_loader) LogicUtils::ClearAllOldContents(wrapper->GO_loader->transform(), true, {});
    UIUtils::SetShown(wrapper->Image_tag, unit != nullptr);
    UIUtils::SetShown(wrapper->Text_tag, unit != nullptr);
    const auto& shown = EditTileMapUIView::current();
    // Without a current view no tile counts as blocking, and terrain mode shows "O".
    const bool blocking =
        shown && std::find(shown->terrains.begin(), shown->terrains.end(), tileId) != shown->terrains.end();
    const bool terrainMode = EditTileMapUIView::Edit_Terrain();
    UIUtils::SetShown(wrapper->Image_terrain, blocking && !terrainMode);
    UIUtils::SetShown(wrapper->Text_pass, terrainMode);
    if (terrainMode) UIUtils::SetText(wrapper->Text_pass, blocking ? "X" : "O");
    if (!unit) return;
    const bool npc = unit->type == "Npc";
    if (wrapper->Image_tag)
        wrapper->Image_tag->set_color(npc ? TilemapUtils::GIZMOS_UNIT_NPC_COLOR : TilemapUtils::GIZMOS_UNIT_TERRAIN_COLOR);
    // A unit of another type gets an empty text, which wipes the tag an earlier Npc left.
    UIUtils::SetText(wrapper->Text_tag, npc ? unit->tag() : std::string());
    if (unit->flows.empty() || !unit->flows[0] || unit->flows[0]->image.empty() || !wrapper->GO_loader) return;
    EditImageDialog::InstantiateSprite(wrapper->GO_loader->transform(), unit->flows[0]->image, unit->flows[0]->reverse);
}

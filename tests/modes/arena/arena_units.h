#pragma once
// A unit view of the arena map built as the map builds it: a unit tagged
// `tag` on `tile` with one flow run by the runner template `runnerPath`,
// bound under `parent` and listed by the map dialog.
#include <memory>
#include <string>

#include "engine/ui/canvas.h"
#include "flow/core/Flow.h"
#include "framework/HotGameObjectExt.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"

namespace arena_testing {

inline std::shared_ptr<TileUnitItem> ArenaUnitView(TilemapDialog& map, eng::Transform& parent, const std::string& tag,
                                                   const std::string& runnerPath, int tile = 0) {
    auto unit = TileUnit::Create(tile);
    unit->tag(tag);
    auto flow = std::make_shared<Flow>();
    flow->path = runnerPath;
    flow->trigger = FlowTrigger::Target;
    unit->flows = {flow};
    auto go = eng::SceneObject::create("unit" + tag, &parent);
    go->add<eng::LayoutRect>();
    auto view = HotGameObjectExt::AddHotComponent<TileUnitItem>(*go);
    view->BindTileUnit(unit);
    map.units.push_back(Hot<TileUnitItem>(view));
    return view;
}

}  // namespace arena_testing

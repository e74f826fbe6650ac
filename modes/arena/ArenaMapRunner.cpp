/*
 * Stores the unit, flow and index that SetParams hands over and marks the three fields as
 * protected UI parameters.
 */
#include "modes/arena/ArenaMapRunner.h"

#include "flow/core/Flow.h"
#include "tilemap/TileUnitItem.h"

void ArenaMapRunner::RegisterMembers(eng::rt::ClassBuilder<ArenaMapRunner>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &ArenaMapRunner::_unit, "_unit", UIParamAccess::Protected);
    UIParamAttribute::Mark(1, &ArenaMapRunner::_flow, "_flow", UIParamAccess::Protected);
    UIParamAttribute::Mark(2, &ArenaMapRunner::_index, "_index", UIParamAccess::Protected);
}

void ArenaMapRunner::SetParams(TileUnitItem* unit, std::shared_ptr<Flow> flow, int index) {
    // A null unit gives an empty handle; any other must already be owned by a shared_ptr.
    _unit = unit ? Hot<TileUnitItem>(std::static_pointer_cast<TileUnitItem>(unit->shared_from_this()))
                 : Hot<TileUnitItem>();
    _flow = std::move(flow);
    _index = index;
}

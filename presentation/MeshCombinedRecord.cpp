/*
 * Answers material lookups from one map, filled by AddRecord and emptied by Clear.
 */
#include "presentation/MeshCombinedRecord.h"

#include "engine/runtime.h"
#include "framework/DebugHelper.h"

MeshCombinedRecord& MeshCombinedRecord::Instance() { return eng::reset_static<MeshCombinedRecord>(); }

const MeshCombinedRecord::Materials* MeshCombinedRecord::GetCombinedMats(const eng::Renderer& originRenderer) const {
    auto it = _dicOri2CombinedMats.find(originRenderer.instance_id());
    // The pointer aims into the map itself: later AddRecord calls leave it valid, while Clear
    // makes it dangle, so callers should not keep it.
    return it == _dicOri2CombinedMats.end() ? nullptr : &it->second;
}

void MeshCombinedRecord::AddRecord(const eng::Renderer& originRenderer, Materials mats) {
    _dicOri2CombinedMats.try_emplace(originRenderer.instance_id(), std::move(mats));
}

void MeshCombinedRecord::Clear() {
    DebugHelper::LogColor("MeshCombinedRecord.Clear()", ZRColor32{0, 255, 0, 255});
    _dicOri2CombinedMats.clear();
}

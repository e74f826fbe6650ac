#pragma once
// Which materials draw a source renderer inside a combined mesh, so model
// effects can reach those materials too. One record for the process; the
// battle's loading empties it. Keyed by the renderer's instance id, so a
// renderer made later never inherits the record of one that is gone.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/asset.h"
#include "engine/renderer.h"

class MeshCombinedRecord {
public:
    using Materials = std::vector<eng::Ref<eng::Material>>;

    // The one record, made on first use.
    static MeshCombinedRecord& Instance();

    // The recorded materials of the renderer, or none.
    const Materials* GetCombinedMats(const eng::Renderer& originRenderer) const;
    // The first record of a renderer stays; a later one is ignored.
    void AddRecord(const eng::Renderer& originRenderer, Materials mats);
    // Logs "MeshCombinedRecord.Clear()" in green and forgets every record.
    void Clear();

private:
    std::unordered_map<eng::InstanceId, Materials> _dicOri2CombinedMats;
};

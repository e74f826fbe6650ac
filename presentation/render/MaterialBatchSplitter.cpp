/*
 * Counts the renderers that arrive with each source material and swaps in a copy whenever the
 * count reaches the cap. SplitRenderer first records the renderer's material and then splits, and
 * that record is what lets Resplit and RestoreMaterials go back to the source. The counts, the cap
 * and the list of splitters are shared by all splitters, so renderers of different splitters fill
 * the same batches.
 */
#include "presentation/render/MaterialBatchSplitter.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/DebugHelper.h"
#include "presentation/render/OwnedMaterials.h"

namespace {

struct SplitState {
    // Plain pointers, valid because Awake adds each splitter and OnDestroy removes it.
    std::vector<MaterialBatchSplitter*> instances;
    // Keyed by the material's instance id: a material freed and another made
    // at its address must not inherit its count.
    std::map<eng::InstanceId, MaterialBatchSplitter::SplitEntry> materialSplits;
    int maxMaterialCountPerBatch = 300;
};

SplitState& state() { return eng::reset_static<SplitState>(); }

eng::Material* FirstShared(eng::Renderer& r) { return r.shared_materials.empty() ? nullptr : r.shared_materials[0].get(); }

void SetFirstShared(eng::Renderer& r, eng::Material* m) {
    if (r.shared_materials.empty()) r.shared_materials.emplace_back();
    r.shared_materials[0] = eng::Ref<eng::Material>(m);
}

}  // namespace

void MaterialBatchSplitter::RegisterMembers(eng::rt::ClassBuilder<MaterialBatchSplitter>&) {}

const std::vector<MaterialBatchSplitter*>& MaterialBatchSplitter::instances() { return state().instances; }

int MaterialBatchSplitter::maxMaterialPerBatch() { return state().maxMaterialCountPerBatch; }

void MaterialBatchSplitter::set_maxMaterialPerBatch(int value) {
    auto& s = state();
    if (value == s.maxMaterialCountPerBatch) return;
    s.maxMaterialCountPerBatch = std::max(0, value);
    // The counts must go before the splitters run again, or renderers already counted would be
    // counted a second time.
    CleanupSplits();
    auto live = s.instances;
    for (auto* splitter : live) splitter->Resplit();
}

void MaterialBatchSplitter::CleanupSplits() { state().materialSplits.clear(); }

void MaterialBatchSplitter::RestoreMaterials() {
    auto live = state().instances;
    for (auto* splitter : live) splitter->InternalRestoreMaterials();
}

void MaterialBatchSplitter::Awake() { state().instances.push_back(this); }

void MaterialBatchSplitter::OnDestroy() { std::erase(state().instances, this); }

void MaterialBatchSplitter::InternalRestoreMaterials() {
    for (auto& e : _renderers)
        if (auto* r = e.renderer.get()) SetFirstShared(*r, e.originSharedMaterial.get());
}

void MaterialBatchSplitter::SplitChildrenRenderer() {
    if (!_renderers.empty()) {
        // The old records are the only note of the first materials, so they are applied before
        // being cleared. Otherwise AddRenderer would record a copy as the original.
        RestoreMaterials();
        _renderers.clear();
    }
    for (auto* r : gameObject->get_all_in_children<eng::Renderer>()) SplitRenderer(*r);
}

void MaterialBatchSplitter::SplitRenderer(eng::Renderer& renderer) {
    // Recording comes first because the split may replace the material being recorded.
    AddRenderer(renderer);
    InternalSplitRenderer(renderer);
}

void MaterialBatchSplitter::AddRenderer(eng::Renderer& renderer) {
    _renderers.push_back({eng::Ref<eng::Renderer>(renderer), eng::Ref<eng::Material>(FirstShared(renderer))});
}

void MaterialBatchSplitter::Resplit() {
    for (auto& e : _renderers) {
        auto* r = e.renderer.get();
        if (!r) continue;
        SetFirstShared(*r, e.originSharedMaterial.get());
        InternalSplitRenderer(*r);
    }
}

void MaterialBatchSplitter::CheckNotProcessed(const eng::Renderer& renderer) const {
    // Only reports a repeat; the caller isn't stopped from adding the renderer again.
    for (auto& e : _renderers)
        if (e.renderer.get() == &renderer) {
            eng::log::error("renderer has been processed:" + DebugHelper::TextOf(eng::Ref<const eng::Renderer>(&renderer)));
            return;
        }
}

void MaterialBatchSplitter::InternalSplitRenderer(eng::Renderer& renderer) {
    auto& s = state();
    eng::Material* current = FirstShared(renderer);
    // A renderer without a material has nothing to batch.
    if (!current) return;
    SplitEntry& entry = s.materialSplits[current->instance_id()];
    ++entry.materialCount;
    // With a cap of 3, the first two renderers keep the source, the third gets copy A, the fourth
    // and fifth share A, and the sixth gets copy B. A cap of 0 or 1 gives every renderer its own
    // copy.
    if (entry.materialCount >= s.maxMaterialCountPerBatch) {
        eng::log::info("new material:" + DebugHelper::TextOf(eng::Ref<eng::Material>(current)));
        auto copy = std::make_shared<eng::Material>(*current);
        SetFirstShared(renderer, OwnedMaterials::Keep(renderer.owner(), copy));
        entry.sharedMaterial = std::move(copy);
        entry.materialCount = 0;
        ++entry.currentBatch;
    } else if (entry.sharedMaterial) {
        SetFirstShared(renderer, OwnedMaterials::Keep(renderer.owner(), entry.sharedMaterial));
    }
}

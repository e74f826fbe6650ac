#pragma once
// Caps how many renderers share one material object: the engine batches
// renderers that share a material, and batches that grow too large are split
// here by handing out copies. The split can be undone, and every splitter
// redoes it when the cap changes. Copies are kept by the renderers' objects
// (OwnedMaterials), never destroyed here.
#include <map>
#include <memory>
#include <vector>

#include "engine/asset.h"
#include "engine/renderer.h"
#include "framework/HotBehaviour.h"

class MaterialBatchSplitter : public HotBehaviour {
    ZR_CLASS(MaterialBatchSplitter, HotBehaviour, "MaterialBatchSplitter")

public:
    struct SplitEntry {
        int materialCount = 0;
        int currentBatch = 0;
        std::shared_ptr<eng::Material> sharedMaterial;
    };
    struct RendererEntry {
        eng::Ref<eng::Renderer> renderer;
        eng::Ref<eng::Material> originSharedMaterial;
    };

    static int maxMaterialPerBatch();
    // Setting the current value does nothing; otherwise (negative → 0) the
    // splits are forgotten and every splitter splits again, in creation order.
    static void set_maxMaterialPerBatch(int value);
    static void CleanupSplits();
    // Every splitter gives its renderers their first materials back; the
    // records stay, so a later cap change splits them again.
    static void RestoreMaterials();

    void SplitChildrenRenderer();
    void SplitRenderer(eng::Renderer& renderer);
    void AddRenderer(eng::Renderer& renderer);
    void Resplit();
    void CheckNotProcessed(const eng::Renderer& renderer) const;

    const std::vector<RendererEntry>& renderers() const { return _renderers; }
    static const std::vector<MaterialBatchSplitter*>& instances();

private:
    void Awake();
    void OnDestroy();
    void InternalRestoreMaterials();
    static void InternalSplitRenderer(eng::Renderer& renderer);

    std::vector<RendererEntry> _renderers;
};

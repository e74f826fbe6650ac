#pragma once
// Mesh combining: renderers that share a (mesh, material) pair are merged
// into one mesh drawn by one renderer, their own renderers hidden, and the
// merged mesh is rebuilt on a 30-per-second tick when one of them moved.
// `ZRMeshCombineManager` is the scene-wide entry and owns the combined
// meshes (children of its object); `ZRMeshCombined` is one of them;
// `ZRMeshCombineTarget` sits on each registered renderer and tracks its
// placement; `ZRAnimatorLODMeshCombine` keeps only the renderers of the level
// a vertex animator shows combined.
//
// A target belongs to at most one combined mesh, the one it records: joining
// another leaves the first, and removal goes to the recorded one, so a
// renderer whose material changed after it joined still leaves its mesh.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "framework/ZRTick.h"
#include "framework/ZRTransformChangeChecker.h"
#include "presentation/anim/ZRAnimator.h"

class ZRMeshCombined;

class ZRMeshCombineTarget : public eng::Behaviour {
public:
    ZRMeshCombineTarget() = default;
    ZRMeshCombineTarget(const ZRMeshCombineTarget&) : eng::Behaviour() {}
    ENG_CLONEABLE(ZRMeshCombineTarget)

    ZRMeshCombined* meshCombined() const;
    eng::Renderer* meshRenderer() const { return _meshRenderer.get(); }
    eng::Transform* changeCheckTransform() const { return _changeCheckTrans.get(); }
    void set_changeCheckTransform(eng::Transform* t) {
        _changeCheckTrans = eng::Ref<eng::Transform>(t);
        _gotCheckTrans = t != nullptr;
    }
    ZRTransformChangeChecker* changeChecker() const { return _changeChecker.get(); }
    void set_changeChecker(ZRTransformChangeChecker* c) {
        _changeChecker = eng::Ref<ZRTransformChangeChecker>(c);
        _gotChangeChecker = c != nullptr;
    }

    // Whether the placement changed since the last check; takes the new
    // local-to-world matrix when it did.
    bool CheckTransformChanged();
    // Leaves the combined mesh it belongs to, if any.
    void Leave();

    eng::Mat4 meshTransform;

protected:
    void awake() override;
    void on_disable() override { Leave(); }
    void on_destroy() override { Leave(); }

private:
    friend class ZRMeshCombined;

    eng::Ref<eng::Renderer> _meshRenderer;
    eng::Ref<eng::Transform> _trans;
    bool _gotChangeChecker = false;
    eng::Ref<ZRTransformChangeChecker> _changeChecker;
    float _lastCheckTime = 0;
    bool _gotCheckTrans = false;
    eng::Ref<eng::Transform> _changeCheckTrans;
    eng::Ref<ZRMeshCombined> _combiner;
};

class ZRMeshCombined : public eng::Behaviour {
public:
    static constexpr int kInitialCapacity = 4;

    ZRMeshCombined() : eng::Behaviour(kLateUpdate) {}
    ZRMeshCombined(const ZRMeshCombined&) : eng::Behaviour(kLateUpdate) {}
    ENG_CLONEABLE(ZRMeshCombined)

    eng::Mesh* sharedMesh() const { return _sharedMesh.get(); }
    void set_sharedMesh(eng::Mesh* mesh) { SetSharedMesh(mesh); }
    eng::Material* sharedMaterial() const { return _sharedMaterial.get(); }
    void set_sharedMaterial(eng::Material* material) { SetSharedMaterial(material); }
    eng::Renderer* combinedMeshRenderer() const { return _renderer.get(); }
    eng::Mesh* combinedMesh() const { return _combinedMesh.get(); }
    int instanceCount() const { return _instanceCount; }
    int instanceCapacity() const { return _instanceCapacity; }
    // The target in slot `index` (none past the count).
    ZRMeshCombineTarget* target(int index) const;
    float updateFrameRate() const { return _updateTick.frameRate(); }
    void set_updateFrameRate(float rate) { _updateTick.set_frameRate(rate); }

    void CombineTarget(ZRMeshCombineTarget* target);
    void RemoveTarget(ZRMeshCombineTarget* target);
    void SetSharedMesh(eng::Mesh* mesh);
    void SetSharedMaterial(eng::Material* material);
    void IncreaseCapacity(int count);

protected:
    void awake() override;
    void late_update() override;

private:
    bool _isDirty = false;
    eng::Ref<eng::Mesh> _sharedMesh;
    eng::Ref<eng::Material> _sharedMaterial;
    std::shared_ptr<eng::Mesh> _combinedMesh;
    eng::Ref<eng::Renderer> _renderer;
    eng::Ref<eng::MeshFilter> _filter;
    int _instanceCount = 0;
    int _instanceCapacity = kInitialCapacity;
    std::vector<eng::Ref<ZRMeshCombineTarget>> _combineTargets = std::vector<eng::Ref<ZRMeshCombineTarget>>(kInitialCapacity);
    std::vector<eng::CombineInstance> _combineInstances = std::vector<eng::CombineInstance>(kInitialCapacity);
    std::vector<eng::CombineInstance> _validInstanceBuffer;
    bool _isInstanceBufferValid = false;
    ZRTick _updateTick{30.f, 0.001f};
};

class ZRMeshCombineManager : public eng::Behaviour {
public:
    ZRMeshCombineManager() = default;
    ZRMeshCombineManager(const ZRMeshCombineManager&) : eng::Behaviour() {}
    ENG_CLONEABLE(ZRMeshCombineManager)

    struct MeshEntryComparer;
    // A (mesh, material) pair: the same mesh and material objects.
    struct MeshEntry {
        MeshEntry(const eng::Mesh* mesh, const eng::Material* material);
        eng::Ref<eng::Mesh> mesh;
        eng::Ref<eng::Material> material;
        int32_t hashCode() const { return _hashCode; }

    private:
        friend struct MeshEntryComparer;
        uint64_t _meshId, _materialId;
        int32_t _hashCode;
    };
    struct MeshEntryComparer {
        bool operator()(const MeshEntry& a, const MeshEntry& b) const {
            return a._meshId == b._meshId && a._materialId == b._materialId;
        }
        size_t operator()(const MeshEntry& e) const { return static_cast<size_t>(static_cast<uint32_t>(e._hashCode)); }
    };

    // The registered manager, made when there is none.
    static ZRMeshCombineManager* instance();
    static ZRMeshCombineManager* CreateInstance();
    static void Destroy();

    // Merges the renderer into the combined mesh of its pair; none when its
    // mesh cannot be read or it is there already.
    static ZRMeshCombined* CombineRenderer(eng::Renderer* renderer, eng::Transform* changeCheckTrans);
    static void CombineRenderer(eng::Renderer* renderer, ZRTransformChangeChecker* changeChecker);
    // Takes the renderer out of the combined mesh it belongs to.
    static void RemoveRenderer(eng::Renderer* renderer);

    ZRMeshCombined* GetCombinedMesh(eng::Mesh* mesh, eng::Material* material);
    ZRMeshCombined* NewCombinedMesh(eng::Mesh* mesh, eng::Material* material);
    size_t combinedMeshCount() const { return _combinedMeshes.size(); }

protected:
    void awake() override;
    void on_destroy() override;

private:
    // Steps 1 to 3 of combining: the target, or none for an unreadable mesh.
    static ZRMeshCombineTarget* PrepareTarget(eng::Renderer* renderer, ZRMeshCombined*& combined);

    std::unordered_map<MeshEntry, eng::Ref<ZRMeshCombined>, MeshEntryComparer, MeshEntryComparer> _combinedMeshes;
    eng::Ref<eng::Transform> _trans;
};

// Registers a vertex-animated model's renderers by level and keeps only those
// of the level its animator shows combined.
class ZRAnimatorLODMeshCombine : public eng::Behaviour {
public:
    ZRAnimatorLODMeshCombine() : eng::Behaviour(kLateUpdate) {}
    ZRAnimatorLODMeshCombine(const ZRAnimatorLODMeshCombine&) : eng::Behaviour(kLateUpdate) {}
    ENG_CLONEABLE(ZRAnimatorLODMeshCombine)

    struct MeshRendererEntry {
        eng::Ref<eng::Renderer> meshRenderer;
        eng::Ref<eng::Transform> changeChecker;
    };

    void CombineRenderer(eng::Renderer* renderer, int lodLevel, eng::Transform* changeChecker);
    void RemoveRenderer(eng::Renderer* renderer, int lodLevel);
    static void CheckNotAdded(const std::vector<MeshRendererEntry>& added, eng::Renderer* renderer);

protected:
    void awake() override;
    void late_update() override;

private:
    eng::Ref<ZRAnimation::ZRAnimator> _animator;
    int _lastLOD = 0;
    std::vector<std::vector<MeshRendererEntry>> _lodRenderers;
};

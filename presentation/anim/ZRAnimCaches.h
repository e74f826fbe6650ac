#pragma once
// The animation runtime's shared caches, main thread only. `ZRAnimVarCache`
// recycles the scratch arrays and mesh frames that sampling and blending fill
// every tick, pooled by exact length (last in, first out, contents kept);
// `ZRAnimMeshCache` keeps, per clip, the finished mesh of every frame, sub-mesh
// and level once built. Both empty themselves when a scene of the build list
// unloads (never for a scene from an asset pack) and at every engine reset.
// A key outside a table, or a mesh cache cleared or sized smaller than asked,
// never fails: it allocates without pooling, or answers none and ignores writes.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/mesh.h"
#include "presentation/anim/ZRAnimClip.h"

namespace ZRAnimation {

class ZRAnimVarCache {
public:
    static constexpr int32_t maxVertexCount = 1024;
    static constexpr int32_t maxLODCount = 4;

    static Vec3Array RequireVector3Array(int32_t length);
    static HookArray RequireHookArray(int32_t length);
    static MeshFramePtr RequireMeshFrame(int32_t lodCount);

    static void Recycle(const Vec3Array& array);
    static void Recycle(const HookArray& array);
    // The frame goes back without its arrays (they are cleared to none first).
    static void Recycle(const MeshFramePtr& frame);
    static void Recycle(const MeshFramePtr& frame, bool recycleMembers);
    // The arrays of one level go back (hooks with the first level recycled).
    static void RecycleMembers(MeshFrame& frame, int32_t lodLevel);
    static void ClearCache();

    // A stack of recycled objects that grows to 2 x (count + 1) when full.
    template <class T>
    class Pool {
    public:
        void Put(T object) {
            if (_capacity < _count + 1) {
                _capacity = 2 * (_count + 1);
                _pool.resize(static_cast<size_t>(_capacity));
            }
            _pool[static_cast<size_t>(_count++)] = std::move(object);
        }
        T Take() {
            if (_count == 0) return nullptr;
            return std::move(_pool[static_cast<size_t>(--_count)]);
        }
        void Clear() {
            for (int32_t i = 0; i < _count; ++i) _pool[static_cast<size_t>(i)] = nullptr;
            _count = 0;
        }
        int32_t count() const { return _count; }
        int32_t capacity() const { return _capacity; }

        explicit Pool(int32_t capacity) : _pool(static_cast<size_t>(capacity)), _capacity(capacity) {}

    private:
        std::vector<T> _pool;
        int32_t _capacity;
        int32_t _count = 0;
    };
    using Vec3Pool = Pool<Vec3Array>;
    using HookPool = Pool<HookArray>;
    using MeshFramePool = Pool<MeshFramePtr>;
};

// Finished meshes of one clip by [frame][sub-mesh][level]. A stored mesh is a
// device-only copy: it can be shown, not read or changed.
class ZRAnimMeshCache {
public:
    // The cache of `clip.clipID()`, made and sized on the first request.
    static std::shared_ptr<ZRAnimMeshCache> GetCache(const ZRAnimClip& clip, int32_t frameCount, int32_t meshCount,
                                                     int32_t lodCount);
    static void ClearCache();

    ZRAnimMeshCache(int32_t frameCount, int32_t meshCount, int32_t lodCount);
    ~ZRAnimMeshCache();

    // None when not stored, outside the cache's size, or cleared.
    eng::Ref<eng::Mesh> GetMesh(int32_t frameIndex, int32_t meshIndex, int32_t lodLevel) const;
    // Stores an uploaded copy of `mesh`; ignored outside the size or once cleared.
    void SetMesh(const eng::Mesh& mesh, int32_t frameIndex, int32_t meshIndex, int32_t lodLevel);
    // Destroys every stored mesh and drops the table.
    void Clear();

private:
    long Index(int32_t frameIndex, int32_t meshIndex, int32_t lodLevel) const;
    int32_t _frameCount, _meshCount, _lodCount;
    std::vector<std::shared_ptr<eng::Mesh>> _lodMeshes;
};

}  // namespace ZRAnimation

/*
 * Keeps two kinds of reusable storage in static tables: pools of scratch arrays and frames indexed
 * by size, and finished meshes mapped by clip ID. A Require call pops a pooled object of the exact
 * size or allocates one, and Recycle files it back under its current size. Mesh caches are created
 * on first request and addressed through one flat index. Both tables are reached through accessors
 * that also register their clearing for scene unloads.
 */
#include "presentation/anim/ZRAnimCaches.h"

#include <array>

#include "engine/error.h"
#include "presentation/anim/ZRAnimHooks.h"

namespace ZRAnimation {

namespace {
// One pool per key; a slot is empty until the first object of its key comes back.
struct Caches {
    std::array<std::unique_ptr<ZRAnimVarCache::Vec3Pool>, ZRAnimVarCache::maxVertexCount> _vec3Cache;
    std::array<std::unique_ptr<ZRAnimVarCache::HookPool>, ZRAnimVarCache::maxVertexCount> _hooksCache;
    std::array<std::unique_ptr<ZRAnimVarCache::MeshFramePool>, ZRAnimVarCache::maxLODCount> _meshFrameCache;
};

void ClearVarCaches();

// All access to the pools goes through here, so the unload hook is registered before any pool can
// be filled.
Caches& State() {
    static Caches c;
    detail::WhenBuildSceneUnloads<&ClearVarCaches>();
    return c;
}

// Drops the pools and whatever waits in them. Arrays still in use live on through their shared
// handles and start a new pool when recycled.
void ClearVarCaches() {
    static Caches& c = State();
    for (auto& p : c._vec3Cache) p.reset();
    for (auto& p : c._hooksCache) p.reset();
    for (auto& p : c._meshFrameCache) p.reset();
}

// Negative sizes throw before they could turn into a huge unsigned key. Zero is a valid key with
// its own pool.
size_t Key(int32_t n, const char* what) {
    if (n < 0) throw eng::ArgumentOutOfRangeError(what);
    return static_cast<size_t>(n);
}

template <class T, size_t N>
T Take(std::array<std::unique_ptr<ZRAnimVarCache::Pool<T>>, N>& table, size_t key) {
    // A null result covers a key beyond the table, a pool not yet made and an empty pool alike;
    // the caller then allocates.
    if (key >= N || !table[key]) return nullptr;
    return table[key]->Take();
}

// Keys beyond the table are not pooled: the object is dropped.
template <class T, size_t N>
void Put(std::array<std::unique_ptr<ZRAnimVarCache::Pool<T>>, N>& table, size_t key, T object) {
    if (key >= N) return;
    // A pool starts with room for 16 objects. The seventeenth waiting object makes it grow to 2 *
    // (16 + 1) = 34.
    if (!table[key]) table[key] = std::make_unique<ZRAnimVarCache::Pool<T>>(16);
    table[key]->Put(std::move(object));
}
}  // namespace

// A new array is zeroed, but a recycled one still holds its last values, so callers must overwrite
// what they read. Lengths 0 to 1023 are pooled; longer arrays are allocated each time.
Vec3Array ZRAnimVarCache::RequireVector3Array(int32_t length) {
    size_t key = Key(length, "length");
    if (auto a = Take(State()._vec3Cache, key)) return a;
    return std::make_shared<std::vector<eng::Vec3>>(key);
}

HookArray ZRAnimVarCache::RequireHookArray(int32_t length) {
    size_t key = Key(length, "length");
    if (auto a = Take(State()._hooksCache, key)) return a;
    // New hook points are all zero, the rotation included.
    return std::make_shared<std::vector<HookPoint>>(key, HookPoint{{}, {0, 0, 0, 0}});
}

// Frames with 0 to 3 levels are pooled, and one with 4 is always new. A frame from the pool has
// null arrays but keeps its earlier bounds.
MeshFramePtr ZRAnimVarCache::RequireMeshFrame(int32_t lodCount) {
    size_t key = Key(lodCount, "lodCount");
    if (auto f = Take(State()._meshFrameCache, key)) return f;
    auto f = std::make_shared<MeshFrame>();
    f->lodVertices.resize(key);
    return f;
}

// The caller gives up the array here. If it kept using its handle, the next taker of this length
// would share the same storage.
void ZRAnimVarCache::Recycle(const Vec3Array& array) {
    if (array) Put(State()._vec3Cache, array->size(), array);
}

void ZRAnimVarCache::Recycle(const HookArray& array) {
    if (array) Put(State()._hooksCache, array->size(), array);
}

// The array handles are cleared first, so a waiting frame does not keep arrays alive or hand them
// to its next user.
void ZRAnimVarCache::Recycle(const MeshFramePtr& frame) {
    if (!frame) return;
    frame->hooks = nullptr;
    for (LODVertices& l : frame->lodVertices) l.vertices = l.normals = nullptr;
    Put(State()._meshFrameCache, frame->lodVertices.size(), frame);
}

// The members must go first, since the plain Recycle clears the handles through which they are
// reached.
void ZRAnimVarCache::Recycle(const MeshFramePtr& frame, bool recycleMembers) {
    if (!frame) return;
    if (recycleMembers)
        for (size_t l = 0; l < frame->lodVertices.size(); ++l) RecycleMembers(*frame, static_cast<int32_t>(l));
    Recycle(frame);
}

void ZRAnimVarCache::RecycleMembers(MeshFrame& frame, int32_t lodLevel) {
    if (lodLevel < 0 || static_cast<size_t>(lodLevel) >= frame.lodVertices.size()) return;
    LODVertices& l = frame.lodVertices[static_cast<size_t>(lodLevel)];
    Recycle(l.vertices);
    l.vertices = nullptr;
    Recycle(l.normals);
    l.normals = nullptr;
    Recycle(frame.hooks);
    frame.hooks = nullptr;
}

void ZRAnimVarCache::ClearCache() { ClearVarCaches(); }

// ---------------------------------------------------------------- mesh cache

namespace {
void ClearMeshCaches();

std::map<int32_t, std::shared_ptr<ZRAnimMeshCache>>& Caches() {
    static std::map<int32_t, std::shared_ptr<ZRAnimMeshCache>> c;
    detail::WhenBuildSceneUnloads<&ClearMeshCaches>();
    return c;
}

void ClearMeshCaches() {
    // Taken out first: a mesh's destruction must not find the map half cleared.
    auto all = std::move(Caches());
    Caches().clear();
    // Clearing each cache matters beyond dropping the map, because others may still hold a cache
    // through its shared pointer.
    for (auto& [id, cache] : all) cache->Clear();
}
}  // namespace

// The sizes count only when the clip's cache is first made. Later calls get that same cache
// whatever sizes they pass, and entries outside it are not stored.
std::shared_ptr<ZRAnimMeshCache> ZRAnimMeshCache::GetCache(const ZRAnimClip& clip, int32_t frameCount,
                                                           int32_t meshCount, int32_t lodCount) {
    auto& caches = Caches();
    auto& slot = caches[clip.clipID()];
    if (!slot) slot = std::make_shared<ZRAnimMeshCache>(frameCount, meshCount, lodCount);
    return slot;
}

void ZRAnimMeshCache::ClearCache() { ClearMeshCaches(); }

// Negative sizes become zero, which gives an empty table where Index answers -1 for everything.
ZRAnimMeshCache::ZRAnimMeshCache(int32_t frameCount, int32_t meshCount, int32_t lodCount)
    : _frameCount(frameCount < 0 ? 0 : frameCount),
      _meshCount(meshCount < 0 ? 0 : meshCount),
      _lodCount(lodCount < 0 ? 0 : lodCount),
      _lodMeshes(static_cast<size_t>(_frameCount) * static_cast<size_t>(_meshCount) * static_cast<size_t>(_lodCount)) {}

ZRAnimMeshCache::~ZRAnimMeshCache() = default;

long ZRAnimMeshCache::Index(int32_t frameIndex, int32_t meshIndex, int32_t lodLevel) const {
    if (_lodMeshes.empty() || frameIndex < 0 || frameIndex >= _frameCount || meshIndex < 0 ||
        meshIndex >= _meshCount || lodLevel < 0 || lodLevel >= _lodCount)
        return -1;
    // Levels lie next to each other, then meshes, then frames. With 2 meshes and 3 levels, frame
    // 4, mesh 1, level 2 is (4 * 2 + 1) * 3 + 2 = 29.
    return (static_cast<long>(frameIndex) * _meshCount + meshIndex) * _lodCount + lodLevel;
}

eng::Ref<eng::Mesh> ZRAnimMeshCache::GetMesh(int32_t frameIndex, int32_t meshIndex, int32_t lodLevel) const {
    long i = Index(frameIndex, meshIndex, lodLevel);
    if (i < 0 || !_lodMeshes[static_cast<size_t>(i)]) return {};
    return eng::Ref<eng::Mesh>(_lodMeshes[static_cast<size_t>(i)].get());
}

void ZRAnimMeshCache::SetMesh(const eng::Mesh& mesh, int32_t frameIndex, int32_t meshIndex, int32_t lodLevel) {
    long i = Index(frameIndex, meshIndex, lodLevel);
    if (i < 0) return;
    // A copy is stored because the blender keeps rewriting the mesh it passes in.
    auto copy = std::make_shared<eng::Mesh>(mesh);
    copy->upload(true);
    _lodMeshes[static_cast<size_t>(i)] = std::move(copy);
}

void ZRAnimMeshCache::Clear() {
    // Dropping a mesh destroys it: every handle to it becomes none.
    std::vector<std::shared_ptr<eng::Mesh>>().swap(_lodMeshes);
}

}  // namespace ZRAnimation

/*
 * Turns a stack of sampled animation states into one pose per mesh target each tick. Update
 * advances the fades, samples the states and calls UpdateOneMesh per target: the bottom state
 * fills a scratch frame, average states are mixed in by share, additive ones are added, a running
 * fade is applied, and DoUpdateMesh writes mesh and hooks. With a single state and no fade, the
 * sample arrays are borrowed and a finished mesh can be shown from the mesh cache. Pooled arrays
 * go back to ZRAnimVarCache after use, while borrowed ones are only let go. Update does nothing
 * until Initialize has run.
 */
#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "presentation/anim/ZRAnimCaches.h"
#include "presentation/anim/ZRAnimator.h"

namespace ZRAnimation {

namespace {

// Replaces the handle with a pooled array of exactly the source's length. Pooled arrays keep their
// old contents, so the copy has to cover every element, which the equal length ensures.
void CopyInto(Vec3Array& to, const std::vector<eng::Vec3>& from) {
    to = ZRAnimVarCache::RequireVector3Array(static_cast<int>(from.size()));
    std::copy(from.begin(), from.end(), to->begin());
}
}  // namespace

// ---------------------------------------------------------------- smoother

void ZRAnimSmoother::BeginSmooth(const std::vector<eng::Vec3>* vertices, const std::vector<eng::Vec3>* normals,
                                 eng::Bounds bounds, int lodLevel,
                                 const std::optional<std::vector<eng::Ref<eng::Transform>>>& hooks, bool smoothNormal,
                                 bool smoothBounds, float duration) {
    // A zero or negative duration starts nothing, which also keeps the division by _duration in
    // Update away from zero.
    if (duration <= 0) return;
    // A snapshot of another level has a different vertex layout, so it is given back here and the
    // block below takes a new one from the arrays passed in.
    if (isProcessing && _lodLevel != lodLevel) ReleaseCache();
    // A fade running at the same level keeps its snapshot: it is the last faded output.
    if (!isProcessing) {
        // The snapshot has a single level slot. Slot 0 holds whichever level was captured, and
        // _lodLevel remembers which one that was.
        _smoothCache = ZRAnimVarCache::RequireMeshFrame(1);
        LODVertices& l = _smoothCache->lodVertices[0];
        if (vertices) CopyInto(l.vertices, *vertices);
        if (smoothNormal && normals) CopyInto(l.normals, *normals);
        if (smoothBounds) _smoothCache->bounds = bounds;
        if (hooks) {
            _smoothCache->hooks = ZRAnimVarCache::RequireHookArray(static_cast<int>(hooks->size()));
            // Hooks are captured from the live transforms in local space, the same space
            // DoUpdateMesh writes them in.
            for (size_t h = 0; h < hooks->size(); ++h)
                if (eng::Transform* t = (*hooks)[h].get()) (*_smoothCache->hooks)[h] = {t->local_position(), t->local_rotation()};
        }
    }
    // The clock restarts even when a fade was already running, so a second call fades from the
    // current mixed output over the full new duration.
    isProcessing = true;
    _lodLevel = lodLevel;
    _duration = duration;
    _time = 0;
    _t = 0;
    _oneMinusT = 1;
}

// Moves the fade fraction on, or ends the fade once its time is up. With a duration of 0.5 and a
// first step of 0.125, _t becomes 0.25 and _oneMinusT 0.75. On reaching 0.5 the snapshot is
// recycled at once, so no mix is ever done with _t at 1.
void ZRAnimSmoother::Update(float deltaTime) {
    if (!isProcessing) return;
    _time += deltaTime;
    if (_time >= _duration) {
        ReleaseCache();
        return;
    }
    _t = _time / _duration;
    _oneMinusT = 1 - _t;
}

// Mixes the snapshot into the frame in place and stores the result back as the new snapshot. The
// frame's arrays must therefore be the caller's own copies, never arrays borrowed from a state's
// sample.
void ZRAnimSmoother::SmoothFrame(MeshFrame& frame, int lodLevel, bool smoothNormal, bool smoothBounds) {
    if (!isProcessing || !_smoothCache) return;
    // Arrays of two levels do not correspond vertex by vertex, so a level change ends the fade and
    // the new level is shown unmixed.
    if (lodLevel != _lodLevel) {
        ReleaseCache();
        return;
    }
    if (static_cast<size_t>(lodLevel) >= frame.lodVertices.size()) return;
    const auto mix = [this](Vec3Array& out, Vec3Array& snap) {
        if (!out || !snap) return;
        const size_t n = std::min(out->size(), snap->size());
        // Because the snapshot is overwritten, each mix starts from the last output and not from
        // the original pose. From an old value 0 towards a steady 8, _t of 0.25 gives 2, and then
        // _t of 0.5 gives 8 * 0.5 + 2 * 0.5 = 5, not 4.
        for (size_t k = 0; k < n; ++k) (*out)[k] = (*snap)[k] = (*out)[k] * _t + (*snap)[k] * _oneMinusT;
    };
    LODVertices& l = frame.lodVertices[static_cast<size_t>(lodLevel)];
    LODVertices& s = _smoothCache->lodVertices[0];
    mix(l.vertices, s.vertices);
    if (smoothNormal) mix(l.normals, s.normals);
    if (smoothBounds) {
        eng::Bounds& b = _smoothCache->bounds;
        b.center = frame.bounds.center = frame.bounds.center * _t + b.center * _oneMinusT;
        b.extents = frame.bounds.extents = frame.bounds.extents * _t + b.extents * _oneMinusT;
    }
    if (frame.hooks && _smoothCache->hooks) {
        const size_t n = std::min(frame.hooks->size(), _smoothCache->hooks->size());
        for (size_t h = 0; h < n; ++h) {
            HookPoint& f = (*frame.hooks)[h];
            HookPoint& p = (*_smoothCache->hooks)[h];
            p.position = f.position = f.position * _t + p.position * _oneMinusT;
            // The snapshot comes first and _t is the share of the new frame, matching the weights
            // used for positions.
            p.rotation = f.rotation = Nlerp(p.rotation, f.rotation, _t);
        }
    }
}

// Ends the fade and returns the snapshot with its arrays to the pools. Calling it with no snapshot
// held only clears the flag, so Destroy can call it on every target.
void ZRAnimSmoother::ReleaseCache() {
    if (_smoothCache) ZRAnimVarCache::Recycle(_smoothCache, true);
    _smoothCache = nullptr;
    isProcessing = false;
}

// ---------------------------------------------------------------- blender

ZRAnimBlender::~ZRAnimBlender() = default;

// Takes effect once; later calls are ignored. The blender keeps pointers to the state stack and
// the level object, so both must outlive its updates.
void ZRAnimBlender::Initialize(ZRAnimStateMachine& stateMachine, ZRAnimLOD& lod) {
    if (_initialized) return;
    _initialized = true;
    _lod = &lod;
    _lodCount = lod.lodCount;
    _lodLevel = lod.lodLevel;
    _stateStack = &stateMachine.stateStack();
    InitMeshTargets();
}

// Builds one entry per animate target, in the same order, because the index of a target is also
// the index into each state's samples and weights.
void ZRAnimBlender::InitMeshTargets() {
    _meshTargets.clear();
    if (!_owner.animTargets) return;
    for (const AnimateTarget& t : *_owner.animTargets) {
        MeshTarget m;
        m.hooks = t.hooks;
        for (int l = 0; l < _lodCount && static_cast<size_t>(l) < t.lods.size(); ++l) {
            const LODObject& o = t.lods[static_cast<size_t>(l)];
            LODTarget lt;
            lt.gameObject = o.gameObject;
            lt.meshFilter = o.meshFilter;
            const eng::Mesh* shared = o.meshFilter ? o.meshFilter->shared_mesh.get() : nullptr;
            // Each level gets its own copy of the filter's mesh, so writing vertices every tick
            // does not alter the shared original. Without a mesh an empty one is used, which makes
            // the vertex count 0.
            lt.mesh = shared ? std::make_shared<eng::Mesh>(*shared) : std::make_shared<eng::Mesh>();
            lt.mesh->mark_dynamic();
            // This count sizes the scratch arrays in UpdateOneMesh. Samples of another length are
            // cut to the shorter of the two when copied.
            lt.vertexCount = lt.mesh->vertex_count();
            m.lods.push_back(std::move(lt));
        }
        _meshTargets.push_back(std::move(m));
    }
}

// Samples the states first and only then builds the meshes, since UpdateOneMesh reads the state
// lists and the two precompute flags gathered here.
void ZRAnimBlender::Update(float deltaTime) {
    if (!_stateStack) return;
    _lodLevel = _lod ? _lod->lodLevel : 0;
    // Fades move on before any mesh is built, and even when the stack is empty. A fade that
    // expires here is already off when UpdateOneMesh decides whether it needs a copy.
    for (MeshTarget& m : _meshTargets) m.smoother.Update(deltaTime);
    if (_stateStack->empty()) return;
    ZRAnimStateImpl* main = (*_stateStack)[0];
    const BlendMode mode = main->blendMode;
    // The bottom state is the base that others are blended onto, so it is sampled as Average
    // whatever its own mode is. The mode is put back straight afterwards.
    main->blendMode = BlendMode::Average;
    main->UpdateSample();
    main->blendMode = mode;
    _lastMainState = main;
    _precomputeNormals = main->containsNormalSamples;
    _precomputeBounds = main->containsBoundsSamples;
    _averageBlendStates.clear();
    _additiveBlendStates.clear();
    for (size_t i = 1; i < _stateStack->size(); ++i) {
        ZRAnimStateImpl* s = (*_stateStack)[i];
        s->UpdateSample();
        (s->blendMode == BlendMode::Additive ? _additiveBlendStates : _averageBlendStates).push_back(s);
        // Sampled normals are used only if every state has them. One state without them makes
        // DoUpdateMesh recalculate normals from the blended vertices, and bounds follow the same
        // rule.
        _precomputeNormals = _precomputeNormals && s->containsNormalSamples;
        _precomputeBounds = _precomputeBounds && s->containsBoundsSamples;
    }
    for (int i = 0; i < static_cast<int>(_meshTargets.size()); ++i) UpdateOneMesh(i);
}

// Reads one mesh of a state's sample in one of two ways. Without copyData the buffer shares the
// sample's arrays, which must then be neither written nor recycled through the buffer. With
// copyData the values go into arrays the buffer already holds, so the caller allocates them first.
void ZRAnimBlender::GetSamples(ZRAnimStateImpl& state, int meshIndex, int lodLevel, MeshFrame& buffer, bool copyData) {
    if (meshIndex < 0 || static_cast<size_t>(meshIndex) >= state.samples.size()) return;
    const MeshFramePtr& p = state.samples[static_cast<size_t>(meshIndex)];
    if (!p) return;
    const size_t l = static_cast<size_t>(lodLevel);
    if (buffer.lodVertices.size() <= l) buffer.lodVertices.resize(l + 1);
    LODVertices& out = buffer.lodVertices[l];
    const LODVertices* in = l < p->lodVertices.size() ? &p->lodVertices[l] : nullptr;
    if (!copyData) {
        out.vertices = in ? in->vertices : nullptr;
        out.normals = in ? in->normals : nullptr;
        buffer.hooks = p->hooks;
        buffer.bounds = p->bounds;
        return;
    }
    const auto copy = [](const Vec3Array& from, Vec3Array& to) {
        if (!from || !to) return;
        std::copy_n(from->begin(), std::min(from->size(), to->size()), to->begin());
    };
    if (state.containsVertexSamples && in) copy(in->vertices, out.vertices);
    if (state.containsNormalSamples && in) copy(in->normals, out.normals);
    if (state.containsBoundsSamples) buffer.bounds = p->bounds;
    if (state.containsHookSamples && p->hooks && buffer.hooks)
        std::copy_n(p->hooks->begin(), std::min(p->hooks->size(), buffer.hooks->size()), buffer.hooks->begin());
}

// Adds b, scaled by w, onto a. Vertices, normals, bounds and hook positions are plain weighted
// sums, so for an average blend the caller must already have scaled a by its own share. Rotations
// cannot be summed this way and are interpolated instead: with srcWeight 0.75 and w 0.25, the
// average case moves a quarter of the way towards b.
void ZRAnimBlender::BlendSamples(MeshFrame& a, const MeshFrame& b, float w, float srcWeight, bool additive) {
    const size_t l = static_cast<size_t>(_lodLevel);
    if (l < a.lodVertices.size() && l < b.lodVertices.size()) {
        const auto add = [w](const Vec3Array& to, const Vec3Array& from) {
            if (!to || !from) return;
            const size_t n = std::min(to->size(), from->size());
            for (size_t k = 0; k < n; ++k) (*to)[k] = (*to)[k] + (*from)[k] * w;
        };
        add(a.lodVertices[l].vertices, b.lodVertices[l].vertices);
        add(a.lodVertices[l].normals, b.lodVertices[l].normals);
    }
    if (_precomputeBounds) {
        a.bounds.center = a.bounds.center + b.bounds.center * w;
        a.bounds.extents = a.bounds.extents + b.bounds.extents * w;
    }
    if (a.hooks && b.hooks) {
        const size_t n = std::min(a.hooks->size(), b.hooks->size());
        for (size_t h = 0; h < n; ++h) {
            HookPoint& x = (*a.hooks)[h];
            const HookPoint& y = (*b.hooks)[h];
            x.position = x.position + y.position * w;
            if (additive)
                x.rotation = x.rotation * Nlerp(x.rotation, y.rotation, w);
            else if (srcWeight + w != 0)
                x.rotation = Nlerp(x.rotation, y.rotation, w / (srcWeight + w));
        }
    }
}

// Builds and shows the pose of one target at the current level. Update calls it only when the
// stack has a bottom state, which is why entry 0 is read without a check.
void ZRAnimBlender::UpdateOneMesh(int i) {
    ZRAnimStateImpl& M = *(*_stateStack)[0];
    const size_t mi = static_cast<size_t>(i);
    if (mi >= M.samples.size() || !M.samples[mi]) return;
    MeshTarget& target = _meshTargets[mi];
    if (static_cast<size_t>(_lodLevel) >= target.lods.size()) return;
    const LODTarget& lt = target.lods[static_cast<size_t>(_lodLevel)];
    // A private copy is needed only if something will write to the pose: a fade, an average state
    // or an additive state. Otherwise the sample's arrays can be used as they are.
    const bool copy = target.smoother.isProcessing || !_averageBlendStates.empty() || !_additiveBlendStates.empty();
    eng::Ref<eng::Mesh> cached;
    // Cached meshes are keyed by frame, mesh and level alone, so they can stand only for an
    // unblended, unfaded pose.
    if (!copy && _owner.useMeshCache && M.meshCache) cached = M.meshCache->GetMesh(M.frameIndex, i, _lodLevel);

    // The scratch frame is taken once and reused for all targets and ticks; its arrays are
    // attached and detached on each pass.
    if (!_sampleCache) _sampleCache = ZRAnimVarCache::RequireMeshFrame(std::max(_lodCount, _lodLevel + 1));
    MeshFrame& scratch = *_sampleCache;
    const size_t l = static_cast<size_t>(_lodLevel);
    if (scratch.lodVertices.size() <= l) scratch.lodVertices.resize(l + 1);
    if (copy) {
        scratch.lodVertices[l].vertices = ZRAnimVarCache::RequireVector3Array(lt.vertexCount);
        scratch.lodVertices[l].normals = ZRAnimVarCache::RequireVector3Array(lt.vertexCount);
        if (target.hooks) scratch.hooks = ZRAnimVarCache::RequireHookArray(static_cast<int>(target.hooks->size()));
        // Records that the arrays in the scratch frame came from the pool, so the cleanup below
        // recycles them and does not merely drop them.
        _sampleCacheAllocated = true;
    }
    GetSamples(M, i, _lodLevel, scratch, copy);

    if (copy) {
        float total = M.weight[mi];
        for (ZRAnimStateImpl* s : _averageBlendStates) total += mi < s->weight.size() ? s->weight[mi] : 0;
        // Average weights are turned into shares of their total. Weights 3 and 1 give 0.75 and
        // 0.25, so positions 10 and 2 become 7.5 + 0.5 = 8. A total of zero leaves the main pose
        // at full share.
        const float mainShare = total != 0 ? M.weight[mi] / total : 1;
        if (!_averageBlendStates.empty() && total > 0) {
            const auto scale = [mainShare](const Vec3Array& a) {
                if (a)
                    for (auto& v : *a) v = v * mainShare;
            };
            scale(scratch.lodVertices[l].vertices);
            scale(scratch.lodVertices[l].normals);
            // Only the position is scaled. The rotation stays whole because BlendSamples
            // interpolates it by relative weight.
            if (scratch.hooks)
                for (auto& h : *scratch.hooks) h.position = h.position * mainShare;
            if (_precomputeBounds) {
                scratch.bounds.center = scratch.bounds.center * mainShare;
                scratch.bounds.extents = scratch.bounds.extents * mainShare;
            }
            for (ZRAnimStateImpl* s : _averageBlendStates) {
                MeshFramePtr frame = ZRAnimVarCache::RequireMeshFrame(std::max(_lodCount, _lodLevel + 1));
                // The temporary frame borrows the state's arrays, so it is read before
                // ReleaseSampleCache. The plain Recycle then clears those handles without pooling
                // arrays the frame does not own.
                GetSamples(*s, i, _lodLevel, *frame, false);
                BlendSamples(scratch, *frame, (mi < s->weight.size() ? s->weight[mi] : 0) / total, mainShare, false);
                s->ReleaseSampleCache(i);
                ZRAnimVarCache::Recycle(frame);
            }
        }
        // Additive states come after the averaging, so their weights are not divided by the total.
        // An offset of 2 at weight 0.5 raises the 8 above to 9.
        for (ZRAnimStateImpl* s : _additiveBlendStates) {
            MeshFramePtr frame = ZRAnimVarCache::RequireMeshFrame(std::max(_lodCount, _lodLevel + 1));
            GetSamples(*s, i, _lodLevel, *frame, false);
            BlendSamples(scratch, *frame, mi < s->weight.size() ? s->weight[mi] : 0, mainShare, true);
            s->ReleaseSampleCache(i);
            ZRAnimVarCache::Recycle(frame);
        }
        // The fade runs last, on the complete blend, so its snapshot stays equal to the pose that
        // is about to be shown.
        if (target.smoother.isProcessing)
            target.smoother.SmoothFrame(scratch, _lodLevel, _owner.updateNormal, _owner.updateBounds);
    }

    DoUpdateMesh(i, cached);

    if (_sampleCacheAllocated) {
        ZRAnimVarCache::RecycleMembers(scratch, _lodLevel);
        _sampleCacheAllocated = false;
    } else {
        // Borrowed arrays still belong to the state's sample. Recycling them would let a later
        // taker overwrite that sample, so only the handles are dropped.
        scratch.lodVertices[l].vertices = scratch.lodVertices[l].normals = nullptr;
        scratch.hooks = nullptr;
    }
    // Stored after DoUpdateMesh, because only then does the target's mesh hold this frame's
    // vertices, normals and bounds.
    if (!copy && _owner.useMeshCache && !cached && M.meshCache) M.meshCache->SetMesh(*lt.mesh, M.frameIndex, i, _lodLevel);
    M.ReleaseSampleCache(i);
}

// Shows the scratch pose. A cached mesh is swapped in whole and nothing is written to it;
// otherwise the target's own mesh is refilled. Hooks are written either way, since the mesh cache
// does not hold them.
void ZRAnimBlender::DoUpdateMesh(int i, const eng::Ref<eng::Mesh>& cached) {
    MeshTarget& target = _meshTargets[static_cast<size_t>(i)];
    LODTarget& lt = target.lods[static_cast<size_t>(_lodLevel)];
    const MeshFrame& pose = *_sampleCache;
    const LODVertices& lv = pose.lodVertices[static_cast<size_t>(_lodLevel)];
    eng::MeshFilter* filter = lt.meshFilter.get();
    if (cached) {
        if (filter) filter->shared_mesh = cached;
        _isUsingCachedMesh = true;
    } else {
        // The filter may still point at a cached mesh from an earlier tick, so it is set back to
        // the target's own mesh each time.
        if (filter) filter->shared_mesh = eng::Ref<eng::Mesh>(*lt.mesh);
        _isUsingCachedMesh = false;
        if (lv.vertices) lt.mesh->set_vertices(*lv.vertices);
        if (_owner.updateNormal) {
            if (_precomputeNormals && lv.normals)
                lt.mesh->set_normals(*lv.normals);
            else
                lt.mesh->recalculate_normals();
        }
    }
    if (pose.hooks && target.hooks) {
        const size_t n = std::min(pose.hooks->size(), target.hooks->size());
        for (size_t h = 0; h < n; ++h) {
            eng::Transform* t = (*target.hooks)[h].get();
            // Hook points with nothing attached are not written.
            if (!t || t->child_count() == 0) continue;
            t->set_local_position((*pose.hooks)[h].position);
            t->set_local_rotation((*pose.hooks)[h].rotation);
        }
    }
    // Comes after the vertices are set, because recalculated bounds are derived from them. A
    // cached mesh already carries its bounds.
    if (!cached && _owner.updateBounds) {
        if (_precomputeBounds)
            lt.mesh->bounds = pose.bounds;
        else
            lt.mesh->recalculate_bounds();
    }
}

// Starts a fade on the targets from the pose now on show. Call it before the Update that draws the
// new state, since that Update replaces the mesh contents being captured. It needs an earlier
// Update that found a state; without one it logs a warning and leaves.
void ZRAnimBlender::BeginSmooth(float duration) {
    if (duration <= 0) return;
    if (!_lastMainState) {
        eng::log::warning("null renderered main state, will not start smooth");
        return;
    }
    for (size_t i = 0; i < _meshTargets.size(); ++i) {
        if (i >= _lastMainState->samples.size() || !_lastMainState->samples[i]) return;
        MeshTarget& target = _meshTargets[i];
        if (static_cast<size_t>(_lodLevel) >= target.lods.size()) continue;
        const std::vector<eng::Vec3>* vertices = nullptr;
        const std::vector<eng::Vec3>* normals = nullptr;
        eng::Bounds bounds;
        if (_isUsingCachedMesh) {
            // A cached mesh cannot be read back: the sample it was made from is.
            const MeshFrame& p = *_lastMainState->samples[i];
            if (static_cast<size_t>(_lodLevel) < p.lodVertices.size()) {
                vertices = p.lodVertices[static_cast<size_t>(_lodLevel)].vertices.get();
                normals = p.lodVertices[static_cast<size_t>(_lodLevel)].normals.get();
            }
            bounds = p.bounds;
        } else if (eng::MeshFilter* f = target.lods[static_cast<size_t>(_lodLevel)].meshFilter.get()) {
            if (eng::Mesh* m = f->shared_mesh.get()) {
                // These point into the live mesh and not to a copy. That is enough because the
                // smoother copies what it needs before the next mesh update.
                vertices = &m->vertices();
                normals = &m->normals();
                bounds = m->bounds;
            }
        }
        target.smoother.BeginSmooth(vertices, normals, bounds, _lodLevel, target.hooks, _owner.updateNormal,
                                    _owner.updateBounds, duration);
    }
}

// Gives the fade snapshots and the scratch frame back to the pools. The allocated flag decides
// whether the arrays go too, as borrowed ones must not be pooled. A second call finds nothing left
// to return.
void ZRAnimBlender::Destroy() {
    for (MeshTarget& m : _meshTargets) m.smoother.ReleaseCache();
    if (_sampleCache) {
        if (_sampleCacheAllocated) ZRAnimVarCache::Recycle(_sampleCache, true);
        else ZRAnimVarCache::Recycle(_sampleCache);
    }
    _sampleCache = nullptr;
    _sampleCacheAllocated = false;
}

}  // namespace ZRAnimation

/*
 * Keeps batches of renderers merged into single meshes and rebuilds a batch when its members or
 * their placement change. A registration goes through the manager, which finds or makes the batch
 * for the renderer's mesh and first material and hands it the target component. The batch hides
 * the target's own renderer, stores its matrix in a slot and marks itself dirty; the actual merge
 * waits for late_update, so several changes cost one rebuild. Leaving runs the same path backwards
 * through the batch recorded in the target. The level-of-detail component sits on top and swaps
 * whole lists of renderers in and out.
 */
#include "presentation/ZRMeshCombine.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/runtime.h"

// ---------------------------------------------------------------- ZRMeshCombineTarget

ZRMeshCombined* ZRMeshCombineTarget::meshCombined() const { return _combiner.get(); }

// The matrix is taken here because CombineTarget copies meshTransform into its slot without asking
// for a change check first.
void ZRMeshCombineTarget::awake() {
    _meshRenderer = eng::Ref<eng::Renderer>(&owner().require<eng::Renderer>());
    _trans = eng::Ref<eng::Transform>(&transform());
    meshTransform = transform().local_to_world();
}

// Runs on disable, on destroy and on explicit removal; RemoveTarget clears _combiner, so a second
// call finds nothing to leave.
void ZRMeshCombineTarget::Leave() {
    if (ZRMeshCombined* c = _combiner.get()) c->RemoveTarget(this);
}

// Picks one source of change: a checker if one was set, else the given transform, else the
// target's own. A given source that no longer resolves counts as unchanged and does not fall back
// to the next.
bool ZRMeshCombineTarget::CheckTransformChanged() {
    if (!_gotChangeChecker) {
        eng::Transform* t = _gotCheckTrans ? _changeCheckTrans.get() : _trans.get();
        if (!t || !t->has_changed) return false;
        // Resetting the flag makes one move count once; otherwise the batch would be rebuilt on
        // each tick from then on.
        t->has_changed = false;
    } else {
        ZRTransformChangeChecker* checker = _changeChecker.get();
        if (!checker || !checker->CheckChanged(_lastCheckTime)) return false;
    }
    // Whichever source reported the change, the matrix comes from the target's own transform,
    // since that is where its mesh is drawn.
    if (eng::Transform* own = _trans.get()) meshTransform = own->local_to_world();
    return true;
}

// ---------------------------------------------------------------- ZRMeshCombined

void ZRMeshCombined::awake() {
    _renderer = eng::Ref<eng::Renderer>(&owner().require<eng::Renderer>());
    _filter = eng::Ref<eng::MeshFilter>(&owner().require<eng::MeshFilter>());
    // The component owns this mesh through the shared pointer, and the filter only refers to it;
    // each rebuild refills the same object, so the filter never needs setting again.
    _combinedMesh = std::make_shared<eng::Mesh>(owner().name());
    _combinedMesh->mark_dynamic();
    _filter->shared_mesh = eng::Ref<eng::Mesh>(_combinedMesh.get());
}

ZRMeshCombineTarget* ZRMeshCombined::target(int index) const {
    if (index < 0 || index >= _instanceCount) return nullptr;
    return _combineTargets[static_cast<size_t>(index)].get();
}

// Doubles once at most, so count may not exceed twice the current capacity. CombineTarget keeps to
// that by asking for one more slot at a time: with 4 slots full it asks for 5 and gets 8. Both
// arrays grow together because slot i describes the same target in each.
void ZRMeshCombined::IncreaseCapacity(int count) {
    if (_instanceCapacity >= count) return;
    _instanceCapacity *= 2;
    _combineTargets.resize(static_cast<size_t>(_instanceCapacity));
    _combineInstances.resize(static_cast<size_t>(_instanceCapacity));
}

void ZRMeshCombined::CombineTarget(ZRMeshCombineTarget* target) {
    if (!target) {
        eng::log::warning("null target");
        return;
    }
    if (target->_combiner.get() == this) {
        eng::log::warning("target has already been combined:" + target->owner().name());
        return;
    }
    // One combined mesh per target.
    if (ZRMeshCombined* other = target->_combiner.get()) other->RemoveTarget(target);
    // The old batch has to be left before this assignment: its RemoveTarget clears _combiner and
    // shows the renderer again, which would undo this line and the next if it ran later.
    target->_combiner = eng::Ref<ZRMeshCombined>(this);
    if (eng::Renderer* r = target->meshRenderer()) r->enabled = false;
    _isDirty = true;
    // The membership changed, so the packed copy no longer lines up with the slots and late_update
    // must build it afresh.
    _isInstanceBufferValid = false;
    IncreaseCapacity(_instanceCount + 1);
    auto slot = static_cast<size_t>(_instanceCount);
    _combineTargets[slot] = eng::Ref<ZRMeshCombineTarget>(target);
    _combineInstances[slot] = {_sharedMesh, target->meshTransform};
    ++_instanceCount;
}

// Looks the target up by identity and gives its renderer back; a target that is not in this batch
// is left untouched.
void ZRMeshCombined::RemoveTarget(ZRMeshCombineTarget* target) {
    if (!target) {
        eng::log::warning("null target");
        return;
    }
    int index = -1;
    for (int i = 0; i < _instanceCount; ++i)
        if (_combineTargets[static_cast<size_t>(i)].get() == target) index = i;
    if (index < 0) return;
    target->_combiner = {};
    if (eng::Renderer* r = target->meshRenderer()) r->enabled = true;
    _isDirty = true;
    _isInstanceBufferValid = false;
    // Closes the gap so that live slots stay packed from 0 to _instanceCount - 1 in joining order.
    // With 5 targets, removing slot 2 moves 3 to 2 and 4 to 3, then clears slot 4.
    for (int i = index; i + 1 < _instanceCount; ++i) {
        _combineTargets[static_cast<size_t>(i)] = _combineTargets[static_cast<size_t>(i + 1)];
        _combineInstances[static_cast<size_t>(i)] = _combineInstances[static_cast<size_t>(i + 1)];
    }
    auto last = static_cast<size_t>(_instanceCount - 1);
    _combineTargets[last] = {};
    // Dropping the mesh reference is enough for a spare slot; CombineTarget writes mesh and matrix
    // together when the slot is used again.
    _combineInstances[last].mesh = {};
    --_instanceCount;
}

void ZRMeshCombined::SetSharedMesh(eng::Mesh* mesh) {
    if (!mesh) {
        if (_combinedMesh) {
            // Triangles go first, so at no point do indices refer to vertices that have been
            // removed.
            _combinedMesh->set_triangles({});
            _combinedMesh->set_vertices({});
            _combinedMesh->set_normals({});
            _combinedMesh->recalculate_bounds();
        }
        _sharedMesh = {};
        return;
    }
    if (_sharedMesh.get() == mesh) return;
    _sharedMesh = eng::Ref<eng::Mesh>(mesh);
    _isDirty = true;
    _isInstanceBufferValid = false;
    // Clears spare slots as well as live ones, so that the old mesh is not referenced beyond
    // _instanceCount; the live slots then get the new mesh.
    for (auto& instance : _combineInstances) instance.mesh = {};
    for (int i = 0; i < _instanceCount; ++i) _combineInstances[static_cast<size_t>(i)].mesh = _sharedMesh;
}

void ZRMeshCombined::SetSharedMaterial(eng::Material* material) {
    if (_sharedMaterial.get() == material) return;
    _sharedMaterial = eng::Ref<eng::Material>(material);
    if (eng::Renderer* r = _renderer.get()) r->shared_materials = {_sharedMaterial};
}

// Works in two stages: collect the matrices of moved targets, then merge once if anything is
// dirty. Between ticks nothing is checked, so a move shows in the merged mesh only at the next
// tick.
void ZRMeshCombined::late_update() {
    if (!_updateTick.Tick()) return;
    // The elapsed time is not needed here; the call only takes it off the tick.
    _updateTick.PopDelta();
    for (int i = 0; i < _instanceCount; ++i) {
        ZRMeshCombineTarget* t = _combineTargets[static_cast<size_t>(i)].get();
        if (!t || !t->CheckTransformChanged()) continue;
        _isDirty = true;
        _combineInstances[static_cast<size_t>(i)].transform = t->meshTransform;
        // While the packed copy is valid its index i matches slot i, so a move patches one matrix
        // instead of copying the whole list again.
        if (_isInstanceBufferValid) _validInstanceBuffer[static_cast<size_t>(i)].transform = t->meshTransform;
    }
    if (!_isDirty) return;
    if (!_isInstanceBufferValid) {
        // Copies only the live slots: 5 targets in a capacity of 8 give 5 entries. After the last
        // target leaves the list is empty, and the merge still runs with it.
        _validInstanceBuffer.assign(_combineInstances.begin(), _combineInstances.begin() + _instanceCount);
        _isInstanceBufferValid = true;
    }
    if (_combinedMesh) {
        eng::combine_meshes(*_combinedMesh, _validInstanceBuffer);
        _combinedMesh->upload(false);
    }
    _isDirty = false;
}

// ---------------------------------------------------------------- ZRMeshCombineManager

namespace {
eng::Ref<ZRMeshCombineManager>& registered() {
    return eng::reset_static<eng::Ref<ZRMeshCombineManager>, ZRMeshCombineManager>();
}

// 32-bit FNV-1a of the text: the same for the same pair in every run.
int32_t TextHash(const std::string& text) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps values above 127 from being sign-extended into the hash, and
    // the unsigned product wraps in a defined way.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}
}  // namespace

// The ids are copied at construction, so comparing and hashing a stored key never touches the mesh
// or material again. A null one counts as id 0. The space keeps pairs apart in the hashed text:
// ids 1 and 23 give "1 23", 12 and 3 give "12 3". The hash is declared after both ids and so is
// initialised after them.
ZRMeshCombineManager::MeshEntry::MeshEntry(const eng::Mesh* m, const eng::Material* mat)
    : mesh(const_cast<eng::Mesh*>(m)),
      material(const_cast<eng::Material*>(mat)),
      _meshId(m ? m->instance_id() : 0),
      _materialId(mat ? mat->instance_id() : 0),
      _hashCode(TextHash(std::to_string(_meshId) + " " + std::to_string(_materialId))) {}

ZRMeshCombineManager* ZRMeshCombineManager::instance() {
    if (ZRMeshCombineManager* m = registered().get()) return m;
    return CreateInstance();
}

ZRMeshCombineManager* ZRMeshCombineManager::CreateInstance() {
    auto go = eng::SceneObject::create("ZRMeshCombineManager");
    return &go->add<ZRMeshCombineManager>();
}

void ZRMeshCombineManager::Destroy() {
    if (ZRMeshCombineManager* m = registered().get()) eng::destroy(m->owner());
}

void ZRMeshCombineManager::awake() {
    if (registered()) eng::log::error("only one ZRMeshCombineManager can exist!");
    // A second manager is reported but still takes over the registration, so later calls reach the
    // newest one.
    registered() = eng::Ref<ZRMeshCombineManager>(this);
    _trans = eng::Ref<eng::Transform>(&transform());
}

void ZRMeshCombineManager::on_destroy() {
    // The comparison matters when a newer manager has taken over: destroying the older one must
    // not unregister its successor.
    if (registered().get() == this) registered() = {};
}

// Checks the mesh before requiring the target component, so a refused renderer is not given one.
// On refusal `combined` stays null. Only the first material counts towards the pair; a renderer
// without materials is grouped under a null one.
ZRMeshCombineTarget* ZRMeshCombineManager::PrepareTarget(eng::Renderer* renderer, ZRMeshCombined*& combined) {
    combined = nullptr;
    if (!renderer) return nullptr;
    auto* filter = renderer->owner().get<eng::MeshFilter>();
    eng::Mesh* mesh = filter ? filter->shared_mesh.get() : nullptr;
    if (!mesh || !mesh->readable()) {
        eng::log::error(std::string("mesh not readable, can not combined:") + (mesh ? mesh->name() : ""));
        return nullptr;
    }
    auto& target = renderer->owner().require<ZRMeshCombineTarget>();
    eng::Material* material = renderer->shared_materials.empty() ? nullptr : renderer->shared_materials.front().get();
    combined = instance()->GetCombinedMesh(mesh, material);
    return &target;
}

ZRMeshCombined* ZRMeshCombineManager::CombineRenderer(eng::Renderer* renderer, eng::Transform* changeCheckTrans) {
    ZRMeshCombined* combined = nullptr;
    ZRMeshCombineTarget* target = PrepareTarget(renderer, combined);
    if (!target) return nullptr;
    // Set before the membership test, so calling again for a renderer already in place still
    // changes which transform is watched, although the result is null.
    target->set_changeCheckTransform(changeCheckTrans);
    // Tested here as well as in CombineTarget because this overload has to tell its caller that
    // nothing was added. A target recorded in a different batch passes on and is moved by
    // CombineTarget.
    if (target->meshCombined() == combined) {
        eng::log::warning("target has already been combined:" + target->owner().name());
        return nullptr;
    }
    combined->CombineTarget(target);
    return combined;
}

void ZRMeshCombineManager::CombineRenderer(eng::Renderer* renderer, ZRTransformChangeChecker* changeChecker) {
    ZRMeshCombined* combined = nullptr;
    ZRMeshCombineTarget* target = PrepareTarget(renderer, combined);
    if (!target) return;
    target->set_changeChecker(changeChecker);
    combined->CombineTarget(target);
}

void ZRMeshCombineManager::RemoveRenderer(eng::Renderer* renderer) {
    if (!renderer) return;
    if (auto* target = renderer->owner().get<ZRMeshCombineTarget>()) target->Leave();
}

ZRMeshCombined* ZRMeshCombineManager::GetCombinedMesh(eng::Mesh* mesh, eng::Material* material) {
    MeshEntry key(mesh, material);
    auto it = _combinedMeshes.find(key);
    if (it != _combinedMeshes.end())
        if (ZRMeshCombined* c = it->second.get()) return c;
    ZRMeshCombined* made = NewCombinedMesh(mesh, material);
    // Replaces as well as inserts: when the pair is known but its batch no longer resolves, a
    // plain insert would keep the dead entry and make a new batch on each call.
    _combinedMeshes.insert_or_assign(key, eng::Ref<ZRMeshCombined>(made));
    return made;
}

ZRMeshCombined* ZRMeshCombineManager::NewCombinedMesh(eng::Mesh* mesh, eng::Material* material) {
    auto go = eng::SceneObject::create((mesh ? mesh->name() : std::string()) + "(combined)", _trans.get());
    // Slots hold local-to-world matrices, so the merged vertices are already in world space and an
    // offset here would shift them all.
    go->transform().set_position({0, 0, 0});
    auto& combined = go->add<ZRMeshCombined>();
    combined.set_sharedMesh(mesh);
    combined.set_sharedMaterial(material);
    return &combined;
}

// ---------------------------------------------------------------- ZRAnimatorLODMeshCombine

void ZRAnimatorLODMeshCombine::awake() {
    auto& animator = owner().require<ZRAnimation::ZRAnimator>();
    _animator = eng::Ref<ZRAnimation::ZRAnimator>(&animator);
    // Starting from the animator's current level lets renderers registered for it join at once,
    // without waiting for a level change.
    _lastLOD = animator.lodLevel();
}

void ZRAnimatorLODMeshCombine::CheckNotAdded(const std::vector<MeshRendererEntry>& added, eng::Renderer* renderer) {
    for (const auto& e : added)
        if (e.meshRenderer.get() == renderer) {
            eng::log::error("already added renderer:" + (renderer ? renderer->owner().name() : std::string()));
            return;
        }
}

// Records the renderer under its level but merges it only if that level is the current one; the
// others join when late_update sees the switch. Registering level 2 first also creates empty lists
// for 0 and 1.
void ZRAnimatorLODMeshCombine::CombineRenderer(eng::Renderer* renderer, int lodLevel, eng::Transform* changeChecker) {
    if (lodLevel < 0) return;
    while (static_cast<int>(_lodRenderers.size()) <= lodLevel) _lodRenderers.emplace_back();
    _lodRenderers[static_cast<size_t>(lodLevel)].push_back(
        {eng::Ref<eng::Renderer>(renderer), eng::Ref<eng::Transform>(changeChecker)});
    if (lodLevel == _lastLOD) ZRMeshCombineManager::CombineRenderer(renderer, changeChecker);
}

void ZRAnimatorLODMeshCombine::RemoveRenderer(eng::Renderer* renderer, int lodLevel) {
    if (lodLevel < 0 || lodLevel >= static_cast<int>(_lodRenderers.size())) return;
    auto& level = _lodRenderers[static_cast<size_t>(lodLevel)];
    auto it = std::find_if(level.begin(), level.end(), [&](const MeshRendererEntry& e) { return e.meshRenderer.get() == renderer; });
    if (it != level.end()) level.erase(it);
    // Also called for a renderer of a hidden level; it then belongs to no batch and nothing
    // happens.
    ZRMeshCombineManager::RemoveRenderer(renderer);
}

void ZRAnimatorLODMeshCombine::late_update() {
    ZRAnimation::ZRAnimator* animator = _animator.get();
    if (!animator) return;
    int lod = animator->lodLevel();
    if (lod == _lastLOD) return;
    // A level without a list yields an empty one, so the animator may show levels for which
    // nothing was registered.
    auto level = [&](int l) {
        return l >= 0 && l < static_cast<int>(_lodRenderers.size()) ? _lodRenderers[static_cast<size_t>(l)]
                                                                     : std::vector<MeshRendererEntry>{};
    };
    // The old level leaves before the new one joins, so a renderer listed under both ends up
    // merged. In the opposite order it would be refused as already present and then taken out.
    for (const auto& e : level(_lastLOD)) ZRMeshCombineManager::RemoveRenderer(e.meshRenderer.get());
    for (const auto& e : level(lod)) ZRMeshCombineManager::CombineRenderer(e.meshRenderer.get(), e.changeChecker.get());
    _lastLOD = lod;
}

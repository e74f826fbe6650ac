/*
 * Holds the scene tree and carries behaviours through awake, enable, start, per-frame calls,
 * disable and destroy. A change of activity first updates flags down the tree, then delivers
 * callbacks, which enter or leave the lists that the frame loop walks. Destruction is either
 * queued until the end of the frame or done at once, and both ways pass killed memory to a
 * graveyard that is freed later. Callbacks can change the tree at any point, so passes work on
 * copies or refs and check state again after each call. Structural edits also bump an epoch
 * counter in SceneEpochs.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/internal.h"
#include "engine/object_marks.h"
#include "engine/routine.h"
#include "engine/scene_clock.h"

namespace eng {

// ---------------------------------------------------------------- Component

SceneObject& Component::owner() const {
    if (!owner_) throw NullReferenceError("component is not attached to a scene object");
    return *owner_;
}
Transform& Component::transform() const { return owner().transform(); }

// Component kinds that do not override this cannot be instantiated. The throw comes while the copy
// is being built, before it is placed in any scene.
std::shared_ptr<Component> Component::clone() const {
    throw NotSupportedError(type_name() + " cannot be cloned");
}

// Null means either a null input or an object outside the cloned tree. The search is linear in the
// number of cloned objects and components.
Object* Component::CloneMap::find(const Object* original) const {
    if (!original) return nullptr;
    for (auto& [from, to] : pairs)
        if (from == original) return to;
    return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void SceneInternals::guarded_hook(Behaviour& b, const char*, void (Behaviour::*hook)()) {
    guarded("", [&] { (b.*hook)(); }, &b);
}

void SceneInternals::call_start(Behaviour& b) {
    // Both flags are set before the callback, so a start that throws or triggers another pass is
    // not run a second time.
    b.started_ = true;
    b.start_queued_ = false;
    guarded_hook(b, "start", &Behaviour::start);
}

void SceneInternals::enable_behaviour(Behaviour& b) {
    // enabled_state_ records that the behaviour has been enabled for real, as opposed to enabled_,
    // which is only the wish. Testing it here keeps on_enable and on_disable paired.
    if (b.enabled_state_ || b.destroyed()) return;
    b.enabled_state_ = true;
    SceneEpochs::touch_structure();
    auto& s = state();
    static constexpr uint32_t flags[3] = {Behaviour::kUpdate, Behaviour::kLateUpdate, Behaviour::kFixedUpdate};
    // A slot is a row in a side table holding the behaviour's position in each of the three lists,
    // with -1 for absent. Slot value 0 means it has none.
    if (b.hooks_ && !b.list_slot_) {
        if (s.free_list_pos.empty()) {
            b.list_slot_ = static_cast<uint32_t>(s.list_pos.size());
            s.list_pos.push_back({-1, -1, -1});
            // The free list gets room for every row here, so that leave_lists, which is noexcept
            // and runs from the destructor, can return a slot without allocating.
            s.free_list_pos.reserve(s.list_pos.size());
        } else {
            // A returned row needs no clearing, because leave_lists set its positions back to -1.
            b.list_slot_ = s.free_list_pos.back();
            s.free_list_pos.pop_back();
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (b.hooks_ & flags[i]) {
            // The size before the push is the index the entry is about to get.
            s.list_pos[b.list_slot_][i] = static_cast<int32_t>(s.lists[i].size());
            s.lists[i].push_back(&b);
        }
    }
    // Start is deferred to run_starts, or to the first list pass that meets the behaviour.
    // Toggling it several times before then queues it once.
    if (!b.started_ && !b.start_queued_) {
        b.start_queued_ = true;
        s.pending_start.emplace_back(&b);
    }
    // Called last, so a callback that disables the behaviour again finds the list entries it has
    // to undo.
    guarded_hook(b, "on_enable", &Behaviour::on_enable);
}

void SceneInternals::disable_behaviour(Behaviour& b, bool stop_routines) {
    // Done before the early return, because a behaviour whose component is disabled may still have
    // routines running.
    if (stop_routines) routines_internal::stop_owner(b);
    if (!b.enabled_state_) return;
    b.enabled_state_ = false;
    SceneEpochs::touch_structure();
    // Leaving the lists before the callback means an on_disable that enables the behaviour again
    // gets fresh entries at the end of each list.
    leave_lists(b);
    guarded_hook(b, "on_disable", &Behaviour::on_disable);
}

// Entries are set to null instead of erased, since a pass may be walking the list by index.
// run_list closes the gaps once no pass is active on that list.
void SceneInternals::leave_lists(Behaviour& b) noexcept {
    if (!b.list_slot_) return;
    auto& s = state();
    auto& pos = s.list_pos[b.list_slot_];
    for (int i = 0; i < 3; ++i) {
        int32_t idx = pos[i];
        if (idx < 0) continue;
        pos[i] = -1;
        // A list cleared by a reset no longer holds the entry.
        auto& list = s.lists[i];
        // The pointer comparison also protects an entry that now belongs to another behaviour.
        if (static_cast<size_t>(idx) < list.size() && list[idx] == &b) {
            list[idx] = nullptr;
            s.list_dirty[i] = true;
        }
    }
    // Reserved when the side table was made: never throws.
    s.free_list_pos.push_back(b.list_slot_);
    b.list_slot_ = 0;
}

// The lists hold raw pointers, so a behaviour freed while still listed must remove itself or the
// next pass would call into freed memory.
Behaviour::~Behaviour() { SceneInternals::leave_lists(*this); }

// Awake runs once in a lifetime, even for a behaviour whose own enabled flag is off; only the
// enabling that follows depends on that flag.
void SceneInternals::awaken_behaviour(Behaviour& b) {
    if (b.destroyed()) return;
    if (!b.awake_done_) {
        // Set first, so that nested activation from inside awake does not run it again.
        b.awake_done_ = true;
        guarded_hook(b, "awake", &Behaviour::awake);
    }
    // Everything is tested again because awake may have destroyed, disabled or deactivated the
    // behaviour.
    if (b.destroyed() || !b.enabled_ || !b.owner_ || !b.owner_->active_in_hierarchy_) return;
    enable_behaviour(b);
}

void SceneInternals::deliver_activation(const std::vector<Ref<SceneObject>>& objects) {
    for (auto& r : objects) {
        SceneObject* o = r.get();
        // A callback on an earlier object may have destroyed this one or switched it off again.
        if (!o || !o->active_in_hierarchy_) continue;
        BorrowedList<std::shared_ptr<Component>> comps;
        // The copied pointers keep the components alive and the loop steady while callbacks attach
        // or destroy. A component attached meanwhile is awakened by attach itself.
        comps->assign(o->components_.begin(), o->components_.end());
        for (auto& c : *comps)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                if (o->active_in_hierarchy_ && !o->destroyed()) awaken_behaviour(*b);
    }
}

// Deactivating an object also stops its routines, unlike disabling a single behaviour through
// set_enabled.
void SceneInternals::deliver_deactivation(const std::vector<Ref<SceneObject>>& objects) {
    for (auto& r : objects) {
        SceneObject* o = r.get();
        if (!o) continue;
        BorrowedList<std::shared_ptr<Component>> comps;
        comps->assign(o->components_.begin(), o->components_.end());
        for (auto& c : *comps)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) disable_behaviour(*b, true);
    }
}

void SceneInternals::collect_flips(SceneObject& o, bool parent_active, std::vector<Ref<SceneObject>>& out) {
    bool now = o.active_self_ && parent_active;
    // An object whose result is unchanged ends the branch, since its descendants depend on the
    // parent only through this value. A child with its own flag off stays inactive when the parent
    // wakes, and its subtree is not visited.
    if (now == o.active_in_hierarchy_) return;
    o.active_in_hierarchy_ = now;
    SceneEpochs::touch_structure();
    // Appended before the children are visited, so callbacks later go out parent first.
    out.emplace_back(&o);
    if (o.children_.empty()) return;
    BorrowedList<std::shared_ptr<SceneObject>> kids;
    kids->assign(o.children_.begin(), o.children_.end());
    for (auto& k : *kids) collect_flips(*k, now, out);
}

void SceneInternals::update_hierarchy_flags(SceneObject& root, bool parent_active) {
    BorrowedList<Ref<SceneObject>> flips;
    // All flags in the subtree are settled before the first callback, so callbacks see a
    // consistent hierarchy.
    collect_flips(root, parent_active, *flips);
    if (flips->empty()) return;
    // One test serves the whole list: descendants flip only in the direction of the root, because
    // those already at the new value are not collected.
    if (root.active_in_hierarchy_) deliver_activation(*flips);
    else deliver_deactivation(*flips);
}

// For a tree whose activity flags are already right but whose behaviours have not been called.
// Refs are gathered first because awakening can change the tree being walked.
void SceneInternals::awaken_subtree(SceneObject& root) {
    std::vector<Ref<SceneObject>> all;
    root.walk([&](const SceneObject& o) {
        all.emplace_back(const_cast<SceneObject*>(&o));
        return true;
    });
    deliver_activation(all);
}

// Gives the list that owns the object. It needs a parent or a scene, so it must not be called on
// an object that has been detached and not yet placed.
std::vector<std::shared_ptr<SceneObject>>& SceneInternals::container_of(SceneObject& o) {
    if (o.parent_) return o.parent_->children_;
    return o.scene_->roots_;
}

// Unlinks the object and returns its owning pointer. The caller has to store it somewhere,
// otherwise the object may be freed as soon as the pointer goes away. The result is empty if the
// list did not contain it.
std::shared_ptr<SceneObject> SceneInternals::detach(SceneObject& o) {
    SceneEpochs::touch_structure();
    // The list must be fetched before the links below are cleared, as it is found through them.
    auto& list = container_of(o);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
    std::shared_ptr<SceneObject> owner;
    if (it != list.end()) {
        // Copied before the erase, which could otherwise drop the last reference.
        owner = *it;
        list.erase(it);
    }
    if (!o.parent_) o.scene_ = nullptr;
    o.parent_ = nullptr;
    return owner;
}

void SceneInternals::add_root(Scene& scene, std::shared_ptr<SceneObject> o) {
    SceneEpochs::touch_structure();
    o->parent_ = nullptr;
    // Only a root's scene link is consulted; objects below it find their scene by climbing.
    o->scene_ = &scene;
    scene.roots_.push_back(std::move(o));
}

void SceneInternals::kill_subtree(SceneObject& root) {
    if (root.destroyed()) return;
    // Every on_disable first, then every on_destroy, both in pre-order. Objects
    // the callbacks add under the dying tree get theirs in a further round. A
    // tree destroyed from inside another teardown starts with all its objects.
    for (int round = 0; round < kTeardownRounds && !root.destroyed(); ++round) {
        std::vector<Ref<SceneObject>> fresh;
        root.walk([&](const SceneObject& o) {
            // destroy_queued_ marks objects already taken by a round, so later rounds pick up only
            // newcomers. Round 0 ignores the mark, which an enclosing teardown may have set.
            if (!o.destroy_queued_ || round == 0) {
                const_cast<SceneObject&>(o).destroy_queued_ = true;
                fresh.emplace_back(const_cast<SceneObject*>(&o));
            }
            return true;
        });
        if (fresh.empty()) break;
        for (auto& r : fresh) {
            if (SceneObject* o = r.get()) {
                // A copy, since on_disable may add or destroy components on this object.
                auto comps = o->components_;
                for (auto& c : comps)
                    if (auto* b = dynamic_cast<Behaviour*>(c.get())) disable_behaviour(*b, true);
            }
        }
        for (auto& r : fresh) {
            if (SceneObject* o = r.get()) {
                auto comps = o->components_;
                for (auto& c : comps)
                    if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                        if (b->awake_done_ && !b->destroyed()) {
                            // Routines were stopped with the disable, but callbacks since then may
                            // have started new ones.
                            routines_internal::stop_owner(*b);
                            guarded_hook(*b, "on_destroy", &Behaviour::on_destroy);
                        }
            }
        }
    }
    // A callback may have killed this same tree through a nested call, in which case nothing is
    // left to do.
    if (root.destroyed()) return;
    auto owner = detach(root);
    // The graveyard keeps the tree allocated, because callers further up the stack may still hold
    // pointers into it.
    if (owner) state().graveyard.push_back(owner);
    // Kill the whole tree as it is now; whatever the last round still added
    // is killed without callbacks.
    root.walk([&](const SceneObject& o) {
        for (auto& c : o.components_) kill_quietly(*c);
        kill_object(const_cast<SceneObject&>(o));
        return true;
    });
}

void SceneInternals::kill_quietly(Component& c) {
    // Its routines see the dead owner and end at their next resume.
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->enabled_state_ = false;
        // Without this the next frame pass would call a dead behaviour.
        leave_lists(*b);
    }
    SceneEpochs::touch_structure();
    kill_object(c);
}

void SceneInternals::kill_component(Component& c) {
    if (c.destroyed()) return;
    if (dynamic_cast<Transform*>(&c)) {
        log::error("Destroying the transform component is not permitted. Destroy the scene object instead.");
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        disable_behaviour(*b, true);
        // on_destroy goes only to behaviours that had their awake, and only if on_disable did not
        // already destroy this one.
        if (b->awake_done_ && !b->destroyed()) guarded_hook(*b, "on_destroy", &Behaviour::on_destroy);
    }
    // on_destroy may itself have destroyed the component.
    if (c.destroyed()) return;
    if (SceneObject* o = c.owner_) {
        auto it = std::find_if(o->components_.begin(), o->components_.end(), [&](auto& p) { return p.get() == &c; });
        if (it != o->components_.end()) {
            // Stored before the erase, which might free the component while it is still used
            // below.
            state().graveyard.push_back(*it);
            o->components_.erase(it);
        }
    }
    SceneEpochs::touch_structure();
    kill_object(c);
    // Must follow the kill: the search for a replacement skips destroyed components, so the slot
    // passes to the next live one of the same kind.
    if (SceneObject* o = c.owner_) o->refresh_kit_slot(c);
}

// ---------------------------------------------------------------- Behaviour

void Behaviour::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    SceneEpochs::touch_structure();
    // Without an owner only the flag is kept; attach looks at it later through awaken_behaviour.
    if (destroyed() || !attached()) return;
    if (on) {
        // Goes through awaken_behaviour rather than enable_behaviour, so awake comes first if it
        // has not run yet.
        if (owner().active_in_hierarchy()) SceneInternals::awaken_behaviour(*this);
    } else {
        // False leaves the routines running while the component is disabled.
        SceneInternals::disable_behaviour(*this, false);
    }
}

RoutineHandle Behaviour::start_routine(Routine routine) { return routines::start(*this, std::move(routine)); }
void Behaviour::stop_routine(const RoutineHandle& handle) { routines::stop(handle); }
void Behaviour::stop_all_routines() { routines::stop_all(*this); }

// ---------------------------------------------------------------- Transform

void Transform::mark_changed() {
    has_changed = true;
    ++SceneEpochs::placement;
    // World placement is computed from the ancestors, so each descendant has moved too. A setter
    // therefore costs time in proportion to the subtree.
    for (auto& k : owner().children()) k->transform().mark_changed();
}
void Transform::set_local_position(Vec3 v) { local_position_ = v; mark_changed(); }
void Transform::set_local_rotation(Quat q) { local_rotation_ = q; mark_changed(); }
void Transform::set_local_scale(Vec3 v) { local_scale_ = v; mark_changed(); }

Transform* Transform::parent() const {
    SceneObject* p = owner().parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::transform_point(Vec3 p) const {
    // Scale, then rotate, then translate, and on up through the parents. With position (10,0,0),
    // scale 2 and no rotation, the point (3,0,0) becomes (6,0,0) and then (16,0,0).
    Vec3 inParent = local_position_ + local_rotation_.rotate(local_scale_.scaled(p));
    Transform* par = parent();
    return par ? par->transform_point(inParent) : inParent;
}

// Undoes transform_point in reverse: the ancestors first, then translation, rotation and scale.
// For the same transform without a parent, (16,0,0) goes back to (6,0,0) and then (3,0,0).
Vec3 Transform::inverse_transform_point(Vec3 w) const {
    Transform* par = parent();
    Vec3 inParent = par ? par->inverse_transform_point(w) : w;
    Vec3 r = local_rotation_.inverse().rotate(inParent - local_position_);
    // An axis scaled to 0 cannot be undone; it yields 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {div(r.x, local_scale_.x), div(r.y, local_scale_.y), div(r.z, local_scale_.z)};
}

Mat4 Transform::local_to_world() const {
    // Most UI objects neither turn nor scale: their identity factors are skipped.
    Mat4 own = Mat4::translation(local_position_);
    if (!(local_rotation_ == Quat{})) own = own * Mat4::rotation(local_rotation_);
    if (!(local_scale_ == Vec3::one())) own = own * Mat4::scale(local_scale_);
    Transform* par = parent();
    // The parent stands on the left, so a point meets this object's own factors first.
    return par ? par->local_to_world() * own : own;
}

Mat4 Transform::world_to_local() const {
    auto inv = [](float a) { return a == 0 ? 0.f : 1 / a; };
    // The inverses of the local_to_world factors in opposite order, which is also why the parent's
    // matrix goes on the right below. A zero scale again gives 0.
    Mat4 own = Mat4::scale({inv(local_scale_.x), inv(local_scale_.y), inv(local_scale_.z)}) *
               Mat4::rotation(local_rotation_.inverse()) * Mat4::translation(local_position_ * -1.f);
    Transform* par = parent();
    return par ? own * par->world_to_local() : own;
}

Vec3 Transform::position() const {
    Transform* par = parent();
    return par ? par->transform_point(local_position_) : local_position_;
}
Quat Transform::rotation() const {
    Transform* par = parent();
    return par ? par->rotation() * local_rotation_ : local_rotation_;
}
// A product per axis that ignores rotation, so it is only an approximation when a rotated object
// sits under an unevenly scaled parent.
Vec3 Transform::lossy_scale() const {
    Transform* par = parent();
    return par ? par->lossy_scale().scaled(local_scale_) : local_scale_;
}
void Transform::set_position(Vec3 v) {
    Transform* par = parent();
    // Under an unrotated parent at (10,0,0) with scale 2, a world position of (16,0,0) is stored
    // as (3,0,0).
    set_local_position(par ? par->inverse_transform_point(v) : v);
}
void Transform::set_rotation(Quat q) {
    Transform* par = parent();
    // World rotation is parent times local, so removing the parent's part means multiplying by its
    // inverse on the left.
    set_local_rotation(par ? par->rotation().inverse() * q : q);
}

void Transform::look_at(Vec3 point, Vec3 up) {
    Vec3 to = point - position();
    // A point at the object's own position gives no direction, so the rotation stays as it is.
    if (to.normalized() == Vec3{}) return;
    set_rotation(look_rotation(to, up));
}

void Transform::set_parent(Transform* new_parent, bool keep_world) {
    SceneObject& self = owner();
    if (new_parent == parent()) return;
    // Refused because a cycle would make each climb to the root endless.
    if (new_parent && (new_parent == this || new_parent->is_child_of(*this))) {
        log::error("cannot make an object a child of itself or of one of its descendants");
        return;
    }
    // World values are read before detaching, as they are computed through the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    // Also read first: detaching a root clears its scene link. An object that becomes a root stays
    // in the scene it was in.
    Scene* scene = &self.scene();
    auto owner_ptr = SceneInternals::detach(self);
    if (new_parent) {
        SceneObject& np = new_parent->owner();
        self.parent_ = &np;
        np.children_.push_back(std::move(owner_ptr));
    } else {
        SceneInternals::add_root(*scene, std::move(owner_ptr));
    }
    if (keep_world) {
        Transform* par = parent();
        // The fields are written directly, not through the setters, so the subtree is marked as
        // changed once, below.
        local_position_ = par ? par->inverse_transform_point(wp) : wp;
        local_rotation_ = par ? par->rotation().inverse() * wr : wr;
        Vec3 ps = par ? par->lossy_scale() : Vec3::one();
        auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
        // A world scale of 2 under a parent scaled by 4 becomes 0.5 locally. An axis on which the
        // parent's scale is 0 gets 0.
        local_scale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    mark_changed();
    // Comes last because it may run callbacks, which should find the object linked and placed.
    SceneInternals::update_hierarchy_flags(self, new_parent ? new_parent->owner().active_in_hierarchy() : true);
}

int Transform::child_count() const { return static_cast<int>(owner().children().size()); }
void Transform::reserve_children(int count) {
    // A negative count would turn into a huge size when converted, so it is ignored.
    if (count > 0) owner().children_.reserve(static_cast<size_t>(count));
}
Transform& Transform::child(int index) const {
    auto& kids = owner().children();
    if (index < 0 || index >= static_cast<int>(kids.size())) throw ArgumentOutOfRangeError("Transform child out of bounds");
    return kids[index]->transform();
}
int Transform::sibling_index() const {
    auto& list = SceneInternals::container_of(owner());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner()) return static_cast<int>(i);
    return 0;
}
void Transform::set_sibling_index(int index) {
    auto& list = SceneInternals::container_of(owner());
    int cur = sibling_index();
    // Out-of-range indexes are clamped, so a large number means last and a negative one means
    // first.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (cur == index) return;
    SceneEpochs::touch_structure();
    auto p = list[cur];
    list.erase(list.begin() + cur);
    // The index refers to the list after removal: moving A to 2 in A B C D leaves B C D and then
    // gives B C A D.
    list.insert(list.begin() + index, std::move(p));
}
void Transform::set_as_last_sibling() { set_sibling_index(static_cast<int>(SceneInternals::container_of(owner()).size()) - 1); }

// Walks down one name per slash. Inactive children are found too, and an empty path returns this
// transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "a/b/" both mean "a/b".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto& k : cur->owner().children())
            if (!k->destroyed() && k->name() == part) {
                next = &k->transform();
                // The first live child of that name is taken for good: if a later part is missing
                // under it, siblings of the same name are not tried.
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform&>(*t);
}

// A transform counts as a child of itself here.
bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

std::shared_ptr<Component> Transform::clone() const { return make_pooled<Transform>(*this); }

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string name) : Object(std::move(name)) {}

// Each object gets its transform as its first component. Without a parent it becomes a root of the
// active scene, which is created if there is none.
Ref<SceneObject> SceneObject::create(std::string name, Transform* parent) {
    auto obj = make_pooled<SceneObject>(std::move(name));
    auto t = make_pooled<Transform>();
    t->owner_ = obj.get();
    obj->transform_ = t.get();
    obj->components_.push_back(std::move(t));
    // Taken before the owning pointer is moved into its list.
    SceneObject* raw = obj.get();
    SceneEpochs::touch_structure();
    if (parent) {
        SceneObject& p = parent->owner();
        obj->parent_ = &p;
        // The flag is copied without callbacks, since a new object holds no behaviours yet.
        obj->active_in_hierarchy_ = p.active_in_hierarchy_;
        p.children_.push_back(std::move(obj));
    } else {
        SceneInternals::add_root(Scenes::active(), std::move(obj));
    }
    return Ref<SceneObject>(raw);
}

Component* SceneObject::first_of_kind(KitSlot kind) const {
    for (auto& c : components_)
        if (c->kit_slot_ == kind && !c->destroyed()) return c.get();
    return nullptr;
}

// Each slot caches the first live component of a kind, and None has no slot, hence the offset of
// one. It has to be called after a component is added and after one is killed.
void SceneObject::refresh_kit_slot(const Component& c) {
    if (c.kit_slot_ == KitSlot::None) return;
    Component*& slot = kit_slots_[static_cast<int>(c.kit_slot_) - 1];
    // Coming: it takes an empty slot. Going: the next of its kind takes it.
    if (!slot || slot == &c || slot->destroyed()) slot = first_of_kind(c.kit_slot_);
}

Scene& SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    if (!o->scene_) throw MissingReferenceError("scene object " + name() + " belongs to no scene");
    return *o->scene_;
}

bool SceneObject::persistent() const {
    auto& s = state();
    // Tests the pointer first, so that asking does not create the persistent scene.
    return s.persistent && &scene() == s.persistent.get();
}

void SceneObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    // A destroyed object keeps the new flag but sends no callbacks.
    if (destroyed()) return;
    // Under an inactive parent the effective state does not change, so nothing is delivered until
    // the parent wakes.
    SceneInternals::update_hierarchy_flags(*this, parent_ ? parent_->active_in_hierarchy_ : true);
}

Component& SceneObject::attach(std::shared_ptr<Component> component) {
    if (!component) throw ArgumentNullError("component");
    if (destroyed()) throw MissingReferenceError("cannot add a component to a destroyed scene object");
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    SceneEpochs::touch_structure();
    // Owner, list and slot are all in place before awake runs, so awake can already look up its
    // own component.
    refresh_kit_slot(ref);
    if (active_in_hierarchy_)
        if (auto* b = dynamic_cast<Behaviour*>(&ref)) SceneInternals::awaken_behaviour(*b);
    return ref;
}

// ---------------------------------------------------------------- instantiate / destroy

std::shared_ptr<SceneObject> SceneInternals::clone_tree(const SceneObject& src, Component::CloneMap& map) {
    auto o = make_pooled<SceneObject>(src.name());
    o->active_self_ = src.active_self_;
    o->active_in_hierarchy_ = false;  // set when the clone is placed
    o->layer_ = src.layer_;
    o->tag_ = src.tag_;
    if (is_static(src)) set_static(*o, true);
    // Each original is paired with its copy, and instantiate uses the pairs to redirect
    // references.
    map.pairs.emplace_back(&src, o.get());
    for (auto& c : src.components_) {
        if (c->destroyed()) continue;
        auto cc = c->clone();
        cc->owner_ = o.get();
        if (auto* t = dynamic_cast<Transform*>(cc.get())) {
            // The transform is an ordinary entry in the component list, so the object's direct
            // pointer to it must be set again for the copy.
            o->transform_ = t;
            // The copied flag would report a change that happened to the original.
            t->has_changed = false;
        }
        map.pairs.emplace_back(c.get(), cc.get());
        Component& added = *cc;
        o->components_.push_back(std::move(cc));
        o->refresh_kit_slot(added);
    }
    for (auto& k : src.children_) {
        if (k->destroyed()) continue;
        auto kc = clone_tree(*k, map);
        kc->parent_ = o.get();
        o->children_.push_back(std::move(kc));
    }
    return o;
}

Ref<SceneObject> instantiate(const SceneObject& original, Transform* parent, bool keep_world) {
    return SceneInternals::instantiate(original, parent, keep_world);
}

void remove_clone_marks(SceneObject& obj) {
    std::string name = obj.name();
    static constexpr std::string_view kClone = "(Clone)";
    // Removes each mark wherever it stands: "A(Clone)(Clone)" becomes "A". The search resumes at
    // the same position because the erase pulls the following text there.
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at)) name.erase(at, kClone.size());
    obj.set_name(std::move(name));
}

void remove_clone_suffix(SceneObject& obj) {
    std::string name = obj.name();
    static constexpr std::string_view kClone = "(Clone)";
    // Removes a single mark, and only at the end: "A(Clone)(Clone)" becomes "A(Clone)".
    if (name.ends_with(kClone)) name.erase(name.size() - kClone.size());
    obj.set_name(std::move(name));
}

Ref<SceneObject> SceneInternals::instantiate(const SceneObject& original, Transform* parent, bool keep_world) {
    if (original.destroyed()) throw ArgumentError("The object you want to instantiate is null.");
    Component::CloneMap map;
    auto root = SceneInternals::clone_tree(original, map);
    root->set_name(original.name() + "(Clone)");
    // Waits until the whole tree is copied, so a reference to an object cloned later can be
    // resolved as well.
    for (auto& [from, to] : map.pairs)
        if (auto* c = dynamic_cast<Component*>(to)) c->remap(map);
    SceneObject* raw = root.get();
    SceneEpochs::touch_structure();
    Vec3 wp = original.transform().position();
    if (parent) {
        SceneObject& p = parent->owner();
        root->parent_ = &p;
        p.children_.push_back(std::move(root));
        // Keeps the world position only; rotation and scale remain the copied local values.
        if (keep_world) raw->transform().set_position(wp);
    } else {
        SceneInternals::add_root(Scenes::active(), std::move(root));
    }
    // The copy was built inactive, so placing it is what triggers awake and on_enable, with
    // references already remapped. These callbacks run before the function returns and may destroy
    // the copy.
    SceneInternals::update_hierarchy_flags(*raw, raw->parent_ ? raw->parent_->active_in_hierarchy() : true);
    return Ref<SceneObject>(raw);
}

// Only queues; the kill happens in the destruction phase. The delay is in scaled time, so it does
// not advance while the time scale is 0, and a negative delay counts as 0. Queuing the same object
// twice is harmless, as the later entry finds no live target.
void destroy(Object& obj, float delay) {
    if (obj.destroyed()) return;
    auto& s = state();
    s.destroy_queue.push_back({Ref<Object>(&obj), s.time + std::max(0.f, delay)});
}

// Runs the callbacks before returning. The type decides the path: a scene object takes its whole
// subtree along, a component goes alone.
void destroy_now(Object& obj) {
    if (obj.destroyed()) return;
    if (auto* o = dynamic_cast<SceneObject*>(&obj)) SceneInternals::kill_subtree(*o);
    else if (auto* c = dynamic_cast<Component*>(&obj)) SceneInternals::kill_component(*c);
    else kill_object(obj);
}

void SceneInternals::run_destroy_queue() {
    auto& s = state();
    // Destruction callbacks may queue more; those due now go in the same pass.
    for (bool again = true; again;) {
        again = false;
        std::vector<EngineState::PendingDestroy> due;
        std::vector<EngineState::PendingDestroy> later;
        for (auto& p : s.destroy_queue) (p.due <= s.time ? due : later).push_back(p);
        // The queue is replaced before any callback runs, so new requests join the entries that
        // are still waiting.
        s.destroy_queue = std::move(later);
        for (auto& p : due)
            if (Object* o = p.target.get()) {
                destroy_now(*o);
                // Another pass follows whenever a live target was handled, since its callbacks may
                // have queued something already due.
                again = true;
            }
    }
}

// ---------------------------------------------------------------- Scenes

std::vector<Ref<SceneObject>> Scene::roots() const {
    // Returns refs in a new list, so callers may destroy or move roots while going through it.
    std::vector<Ref<SceneObject>> out;
    for (auto& r : roots_)
        if (!r->destroyed()) out.emplace_back(r.get());
    return out;
}

namespace {
void register_builder(std::string name, SceneBuilder builder, bool in_build_list) {
    auto& b = state().builders;
    for (auto& e : b)
        if (e.name == name) {
            // Registering a name again replaces the entry in its place, so the order from which
            // build indexes are counted is kept.
            e.builder = std::move(builder);
            e.in_build_list = in_build_list;
            return;
        }
    b.push_back({std::move(name), std::move(builder), in_build_list});
}
}  // namespace

void Scenes::register_scene(std::string name, SceneBuilder builder) {
    register_builder(std::move(name), std::move(builder), true);
}

void SceneInternals::register_pack_scene(std::string name, SceneBuilder builder) {
    register_builder(std::move(name), std::move(builder), false);
}

namespace {
void destroy_scene_contents(Scene& scene) {
    // Walks a copy of the root list, because each kill removes its root from the scene.
    for (auto& r : scene.roots())
        if (SceneObject* o = r.get()) SceneInternals::kill_subtree(*o);
}
}  // namespace

Scene* Scenes::load(std::string_view name, LoadMode mode) {
    auto& s = state();
    // Build indexes count the application's own scenes only; a pack's scenes have none.
    int index = -1, built_in = 0;
    bool found = false;
    SceneBuilder builder;
    for (auto& e : s.builders) {
        if (e.name == name) {
            found = true;
            // With own scenes A and B and a pack scene P registered as A, P, B, the indexes are 0
            // for A, -1 for P and 1 for B.
            index = e.in_build_list ? built_in : -1;
            // Copied, so the builder stays valid if scenes are registered while it runs.
            builder = e.builder;
        }
        if (e.in_build_list) ++built_in;
    }
    if (!found) {
        log::error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    auto scene = std::make_shared<Scene>();
    scene->name_ = std::string(name);
    scene->build_index_ = index;
    Scene* previous = s.active;
    if (mode == LoadMode::Single) {
        // The new scene is the active one while the old ones are torn down, so
        // objects their callbacks make belong to it.
        auto old = s.scenes;
        // All old scenes are marked before any teardown, so none of them is picked as a fallback
        // active scene. The persistent scene is not in this list and survives.
        for (auto& sc : old) sc->unloading_ = true;
        s.scenes.push_back(scene);
        s.active = scene.get();
        previous = nullptr;
        for (auto& sc : old) {
            destroy_scene_contents(*sc);
            sc->loaded_ = false;
            std::erase(s.scenes, sc);
            // Iterates a copy, since a listener may register another one.
            for (auto& l : std::vector(s.unloaded_listeners)) l(sc->name(), sc->build_index());
        }
        // Set again because teardown callbacks or listeners may have changed the active scene.
        s.active = scene.get();
        s.scene_load_time = s.time;
    } else {
        s.scenes.push_back(scene);
        s.active = scene.get();
    }
    // The new scene is active at this point, so objects the builder creates without a parent land
    // in it.
    if (builder) builder(*scene);
    // An additive load hands activity back afterwards. If no scene was active before, the new one
    // stays active.
    if (mode == LoadMode::Additive && previous) s.active = previous;
    for (auto& l : std::vector(s.loaded_listeners)) l(*scene, mode);
    return scene.get();
}

Scene& Scenes::create(std::string name) {
    auto& s = state();
    auto scene = std::make_shared<Scene>();
    scene->name_ = std::move(name);
    s.scenes.push_back(scene);
    // A created scene takes over only when there is no active scene or the active one is being
    // unloaded.
    if (!s.active || s.active->unloading_) s.active = scene.get();
    return *scene;
}

bool Scenes::unload(Scene& scene) {
    auto& s = state();
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](auto& p) { return p.get() == &scene; });
    // The persistent scene is not in this list, so asking to unload it returns false.
    if (it == s.scenes.end()) return false;
    // Keeps the scene alive through the erase, as the listeners below still read its name and
    // index.
    auto keep = *it;
    // Another scene is active before the teardown starts, so objects its
    // callbacks make do not land in the dying one.
    scene.unloading_ = true;
    if (s.active == &scene) {
        // If no other scene qualifies this stays null, and the next call to active() creates one.
        s.active = nullptr;
        for (auto& sc : s.scenes)
            if (!sc->unloading_) {
                s.active = sc.get();
                break;
            }
    }
    destroy_scene_contents(scene);
    scene.loaded_ = false;
    // Searched again because callbacks may have loaded or unloaded scenes and made the earlier
    // iterator invalid.
    s.scenes.erase(std::find(s.scenes.begin(), s.scenes.end(), keep));
    for (auto& l : std::vector(s.unloaded_listeners)) l(scene.name(), scene.build_index());
    s.graveyard.push_back(keep);
    return true;
}

// Never fails: with no active scene it adopts the first one not being unloaded, or else creates an
// empty one.
Scene& Scenes::active() {
    auto& s = state();
    if (!s.active) {
        for (auto& sc : s.scenes)
            if (!sc->unloading_) return *(s.active = sc.get());
        return create("Untitled");
    }
    return *s.active;
}

void Scenes::set_active(Scene& scene) { state().active = &scene; }

Scene& Scenes::persistent() {
    auto& s = state();
    // Made on first use and kept outside the normal scene list, which is how it escapes a
    // single-mode load.
    if (!s.persistent) {
        s.persistent = std::make_shared<Scene>();
        s.persistent->name_ = "DontDestroyOnLoad";
    }
    return *s.persistent;
}

std::vector<Scene*> Scenes::loaded() {
    auto& s = state();
    std::vector<Scene*> out;
    for (auto& sc : s.scenes) out.push_back(sc.get());
    // Last in the order, so searches by name or tag prefer objects in ordinary scenes.
    if (s.persistent) out.push_back(s.persistent.get());
    return out;
}

// Finds active objects only. A plain name matches at any depth, while a leading slash limits it to
// roots. In a path such as "UI/Panel/Title" the first part has to name a root, with or without the
// leading slash.
SceneObject* Scenes::find(std::string_view name_or_path) {
    bool rooted = !name_or_path.empty() && name_or_path.front() == '/';
    if (rooted) name_or_path.remove_prefix(1);
    size_t slash = name_or_path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = name_or_path.substr(0, slash);
        std::string_view rest = name_or_path.substr(slash + 1);
        for (Scene* sc : loaded())
            for (auto& r : sc->roots()) {
                SceneObject* o = r.get();
                if (!o || o->name() != first) continue;
                if (Transform* t = o->transform().find(rest))
                    if (t->owner().active_in_hierarchy()) return &t->owner();
            }
        return nullptr;
    }
    SceneObject* found = nullptr;
    for (Scene* sc : loaded()) {
        for (auto& r : sc->roots()) {
            if (SceneObject* o = r.get())
                o->walk([&](const SceneObject& x) {
                    // Descendants of an inactive object are inactive as well, so none of them can
                    // match.
                    if (!x.active_in_hierarchy()) return true;
                    if (x.name() == name_or_path && (!rooted || !x.parent())) found = const_cast<SceneObject*>(&x);
                    return !found;
                });
            if (found) return found;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> Scenes::find_all_with_tag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (Scene* sc : loaded())
        for (auto& r : sc->roots())
            if (SceneObject* o = r.get())
                o->walk([&](const SceneObject& x) {
                    if (x.active_in_hierarchy() && x.tag() == tag) out.push_back(const_cast<SceneObject*>(&x));
                    return true;
                });
    return out;
}

SceneObject* Scenes::find_with_tag(std::string_view tag) {
    // Gathers the full list first, so it costs as much as find_all_with_tag.
    auto all = find_all_with_tag(tag);
    return all.empty() ? nullptr : all.front();
}

void Scenes::on_loaded(std::function<void(Scene&, LoadMode)> fn) { state().loaded_listeners.push_back(std::move(fn)); }
// Listeners get the name and index instead of the scene, whose contents are already gone.
void Scenes::on_unloaded(std::function<void(const std::string&, int)> fn) {
    state().unloaded_listeners.push_back(std::move(fn));
}

// Moves a root to the persistent scene without any callbacks. Its children follow, because they
// find their scene through the root.
void keep_across_loads(SceneObject& obj) {
    if (obj.destroyed()) return;
    if (obj.parent()) {
        log::warning("keep_across_loads only works for root objects: " + obj.name());
        return;
    }
    Scene& p = Scenes::persistent();
    if (&obj.scene() == &p) return;
    auto owner = SceneInternals::detach(obj);
    SceneInternals::add_root(p, std::move(owner));
}

// ---------------------------------------------------------------- per-frame lists

// One pass over a list; the hook is a template argument so the loop body is a
// plain virtual call.
template <void (Behaviour::*Hook)()>
void SceneInternals::run_pass(std::vector<Behaviour*>& list, size_t n) {
    // n was fixed when the pass began, so behaviours enabled during it are appended beyond n and
    // wait for the next pass.
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, since an append may reallocate the list and a disable may null
        // an entry not yet reached.
        Behaviour* b = list[i];
        if (!b) continue;
        // Catches behaviours enabled after this frame's run_starts, so start still precedes their
        // first update.
        if (!SceneInternals::started(*b)) {
            SceneInternals::call_start(*b);
            // Start may have disabled or destroyed the behaviour. If it was disabled and enabled
            // again, this entry is null and the new one lies further back.
            if (list[i] != b || !b->is_active_and_enabled()) continue;
        }
        // The try sits inside the loop, so one failing behaviour does not keep the others from
        // running.
        try {
            (b->*Hook)();
        } catch (...) {
            log::error(current_exception_text(), b);
        }
    }
}

void SceneInternals::run_list(int which) {
    auto& s = state();
    auto& list = s.lists[which];
    // Counts nested passes over the same list; compacting during an outer pass would shift entries
    // under its index.
    ++s.iterating[which];
    size_t n = list.size();
    switch (which) {
        case 0: run_pass<&Behaviour::update>(list, n); break;
        case 1: run_pass<&Behaviour::late_update>(list, n); break;
        default: run_pass<&Behaviour::fixed_update>(list, n); break;
    }
    --s.iterating[which];
    if (s.iterating[which] == 0 && s.list_dirty[which]) {
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            // The recorded position has to move with the entry, or leave_lists would miss it
            // later. Compacting A, null, C moves C from 2 to 1 and keeps the order.
            s.list_pos[list[r]->list_slot_][which] = static_cast<int32_t>(w);
            list[w++] = list[r];
        }
        list.resize(w);
        s.list_dirty[which] = false;
    }
}

void SceneInternals::run_starts() {
    auto& s = state();
    // Repeats until the queue is empty, so behaviours enabled by a start get theirs in the same
    // phase.
    while (!s.pending_start.empty()) {
        auto batch = std::move(s.pending_start);
        s.pending_start.clear();
        for (auto& r : batch) {
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared even when start is not run, so a behaviour disabled in the meantime is
            // queued again when next enabled.
            b->start_queued_ = false;
            if (b->enabled_state_ && !b->started_) call_start(*b);
        }
    }
}

// Marks everything dead without calling a single behaviour, then frees it. Unlike kill_subtree, it
// leaves the trees linked and does not use the graveyard for them.
void SceneInternals::quiet_teardown() {
    auto& s = state();
    routines_internal::clear();
    auto kill_tree = [](SceneObject& root) {
        root.walk([](const SceneObject& o) {
            for (auto& c : o.components_) kill_object(*c);
            kill_object(const_cast<SceneObject&>(o));
            return true;
        });
    };
    for (auto& sc : s.scenes)
        for (auto& r : sc->roots_) kill_tree(*r);
    if (s.persistent)
        for (auto& r : s.persistent->roots_) kill_tree(*r);
    // Emptied before any memory is freed, as the lists hold raw pointers. Behaviour destructors
    // that run later find their index out of range and leave the lists alone.
    for (auto& l : s.lists) l.clear();
    s.pending_start.clear();
    s.destroy_queue.clear();
    // Free in an order that cannot call back into the engine.
    auto scenes = std::move(s.scenes);
    // Moved into locals so that the global state is already empty when the destructors run at the
    // end of the function.
    auto persistent = std::move(s.persistent);
    s.scenes.clear();
    s.persistent.reset();
    s.active = nullptr;
    s.graveyard.clear();
}

}  // namespace eng

namespace eng {
float time_since_scene_load() {
    auto& s = state();
    // Subtracted in double before narrowing, which keeps short spans exact after a long run.
    // Additive loads do not restart this clock.
    return static_cast<float>(s.time - s.scene_load_time);
}
}  // namespace eng

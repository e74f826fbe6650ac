#pragma once
// Scene objects, components and scenes.
//
// Ownership: a scene owns its root objects, an object owns its children and its
// components. Everyone else holds Ref<T> handles. Destroyed objects move to a
// graveyard that is freed when the frame ends, so `this` stays valid for the rest
// of a callback that destroyed its own object.
//
// Lifecycle (per behaviour, objects in pre-order, components in add order):
//  - awake() the first time its object is active in the hierarchy (inside add()
//    on an active object, or at activation), followed at once by on_enable() when
//    the behaviour is enabled;
//  - start() once, before its first update;
//  - on_disable() whenever it stops being active and enabled;
//  - on_destroy() at destruction, for behaviours that were awake; a destroyed
//    subtree gets all its on_disable() calls first, then all on_destroy().
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/pool.h"

namespace eng {

class SceneObject;
class Transform;
class Scene;
class Routine;
struct RoutineHandle;

// Change counters for caches of what a tree makes of its objects (layout
// rectangles, the pointer's hit-test lists). `structure` moves with parents,
// sibling order, objects and components coming and going, activity, enabling
// and layout edits; `placement` with every transform change. Compare them,
// never reset them.
struct SceneEpochs {
    static inline uint64_t structure = 1;
    static inline uint64_t placement = 1;
    static void touch_structure() noexcept { ++structure; }
};

// The kinds of component the UI kit asks for on every frame. The first live
// one of each kind on an object sits in a slot of the object, set when it is
// added and cleared when it goes, so finding it is no search.
enum class KitSlot : uint8_t { None, Rect, Canvas, Graphic };
inline constexpr int kKitSlots = 3;

// A class whose kind has a slot names itself `KitSlotClass` (its subclasses
// inherit the name, so only the class itself uses the slot).
template <class C>
concept KitSlotted = requires { typename C::KitSlotClass; } && std::is_same_v<C, typename C::KitSlotClass>;

class Component : public Object {
public:
    SceneObject& owner() const;
    Transform& transform() const;
    bool attached() const noexcept { return owner_ != nullptr; }

    // Copy for instantiate(); components that can be cloned use ENG_CLONEABLE.
    virtual std::shared_ptr<Component> clone() const;
    // After a whole tree was cloned: point handles into the source tree at the
    // matching clones.
    struct CloneMap {
        std::vector<std::pair<const Object*, Object*>> pairs;
        Object* find(const Object* original) const;
        template <class T>
        Ref<T> remap(const Ref<T>& r) const {
            Object* o = find(r.get());
            return o ? Ref<T>(static_cast<T*>(o)) : r;
        }
    };
    virtual void remap(const CloneMap&) {}
    KitSlot kit_slot() const noexcept { return kit_slot_; }

protected:
    Component() = default;
    explicit Component(KitSlot kind) : kit_slot_(kind) {}
    Component(const Component& other) : Object(other), kit_slot_(other.kit_slot_) {}

private:
    friend class SceneObject;
    friend struct SceneInternals;
    SceneObject* owner_ = nullptr;
    KitSlot kit_slot_ = KitSlot::None;
};

#define ENG_CLONEABLE(T) \
    std::shared_ptr<::eng::Component> clone() const override { return ::eng::make_pooled<T>(*this); }

class Behaviour : public Component {
public:
    enum Hooks : uint32_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    // Leaves every per-frame list, however it is freed.
    ~Behaviour() override;

    bool enabled() const noexcept { return enabled_; }
    void set_enabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool is_active_and_enabled() const noexcept { return enabled_state_; }
    uint32_t hooks() const noexcept { return hooks_; }

    // Resumable routines run on this behaviour; they stop when its object becomes
    // inactive or the behaviour is destroyed (not when it is only disabled).
    RoutineHandle start_routine(Routine routine);
    void stop_routine(const RoutineHandle& handle);
    void stop_all_routines();

protected:
    explicit Behaviour(uint32_t hooks = 0) : hooks_(hooks) {}
    explicit Behaviour(KitSlot kind, uint32_t hooks = 0) : Component(kind), hooks_(hooks) {}
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_), hooks_(other.hooks_) {}

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_app_pause(bool) {}
    virtual void on_app_quit() {}

private:
    friend struct SceneInternals;
    friend struct BehaviourNotices;
    // Flags in one byte, so a small behaviour's own fields share the cache line
    // of the object header that a per-frame pass reads anyway.
    bool started_ : 1 = false;
    bool enabled_state_ : 1 = false;  // on_enable delivered, on_disable not yet
    bool enabled_ : 1 = true;
    bool awake_done_ : 1 = false;
    bool start_queued_ : 1 = false;
    uint8_t hooks_ : 3;
    // Its positions in the per-frame lists, kept in the engine's side table
    // (0: in no list).
    uint32_t list_slot_ = 0;
};

class Transform final : public Component {
public:
    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 v);
    void set_local_rotation(Quat q);
    void set_local_scale(Vec3 v);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    void set_position(Vec3 v);
    void set_rotation(Quat q);
    // Turns the forward (+z) toward the world point, up leaning to `up`; a
    // point at the object's own position changes nothing.
    void look_at(Vec3 point, Vec3 up = {0, 1, 0});
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    // Local to world space and back as matrices (a zero scale maps to 0, as
    // inverse_transform_point does).
    Mat4 local_to_world() const;
    Mat4 world_to_local() const;

    Transform* parent() const;
    // keep_world: the world position, rotation and scale stay as they were.
    void set_parent(Transform* parent, bool keep_world = true);
    int child_count() const;
    // Room for this many children, so adding up to that many allocates nothing.
    void reserve_children(int count);
    Transform& child(int index) const;
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_first_sibling() { set_sibling_index(0); }
    void set_as_last_sibling();
    // "a/b/c": first match per level, exact names, inactive children included.
    Transform* find(std::string_view path) const;
    Transform& root() const;
    bool is_child_of(const Transform& other) const;

    // Set by every change of position, rotation, scale or parent, on the object
    // and all its descendants; only readers clear it.
    bool has_changed = false;

    std::shared_ptr<Component> clone() const override;

private:
    friend class SceneObject;
    template <class>
    friend struct PoolAllocator;
    Transform() = default;
    Transform(const Transform&) = default;
    void mark_changed();
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_ = Vec3::one();
};

class SceneObject final : public Object {
public:
    // A new active object, under `parent` or as a root of the active scene.
    static Ref<SceneObject> create(std::string name = "GameObject", Transform* parent = nullptr);

    Transform& transform() const { return *transform_; }
    Scene& scene() const;

    bool active_self() const noexcept { return active_self_; }
    bool active_in_hierarchy() const noexcept { return active_in_hierarchy_; }
    void set_active(bool active);

    int layer() const noexcept { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    const std::string& tag() const noexcept { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view t) const { return tag_ == t; }

    template <class C, class... Args>
    C& add(Args&&... args) {
        auto c = make_pooled<C>(std::forward<Args>(args)...);
        C& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Adds an already made component (used by by-name creation and cloning).
    Component& attach(std::shared_ptr<Component> component);

    template <class C>
    C* get() const {
        if constexpr (KitSlotted<C>) return static_cast<C*>(in_kit_slot(C::kKitSlot));
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* p = dynamic_cast<C*>(c.get())) return p;
        return nullptr;
    }
    template <class C>
    std::vector<C*> get_all() const {
        std::vector<C*> out;
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* p = dynamic_cast<C*>(c.get())) out.push_back(p);
        return out;
    }
    template <class C>
    C& require() {
        if (C* c = get<C>()) return *c;
        return add<C>();
    }
    template <class C>
    C* get_in_children(bool include_inactive = false) const {
        C* found = nullptr;
        walk([&](const SceneObject& o) {
            if (found || (!include_inactive && !o.active_in_hierarchy())) return !found;
            found = o.get<C>();
            return !found;
        });
        return found;
    }
    template <class C>
    std::vector<C*> get_all_in_children(bool include_inactive = false) const {
        std::vector<C*> out;
        walk([&](const SceneObject& o) {
            if (!include_inactive && !o.active_in_hierarchy()) return true;
            for (C* c : o.get_all<C>()) out.push_back(c);
            return true;
        });
        return out;
    }
    template <class C>
    C* get_in_parent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (C* c = o->get<C>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Pre-order walk over this object and its descendants; `visit` returns false
    // to stop early. Children added during the walk may or may not be seen.
    template <class F>
    bool walk(F&& visit) const {
        if (!visit(*this)) return false;
        auto kids = children_;
        for (auto& k : kids)
            if (!k->destroyed() && !k->walk(visit)) return false;
        return true;
    }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    bool persistent() const;

    // The first live component of the kind (get<T>() for the kit's kinds).
    Component* in_kit_slot(KitSlot kind) const {
        Component* c = kit_slots_[static_cast<int>(kind) - 1];
        if (c && c->destroyed()) [[unlikely]]
            return first_of_kind(kind);
        return c;
    }

private:
    Component* first_of_kind(KitSlot kind) const;
    // After `c` came or went.
    void refresh_kit_slot(const Component& c);

    friend class Transform;
    friend class Scene;
    friend struct SceneInternals;
    template <class>
    friend struct PoolAllocator;
    SceneObject(std::string name);
    SceneObject(const SceneObject&) = delete;

    Transform* transform_ = nullptr;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // roots only; children ask their root
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::shared_ptr<SceneObject>> children_;
    Component* kit_slots_[kKitSlots] = {};
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_queued_ = false;
    int layer_ = 0;
    std::string tag_ = "Untagged";
};

enum class LoadMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }
    bool is_loaded() const { return loaded_; }
    std::vector<Ref<SceneObject>> roots() const;
    size_t root_count() const { return roots_.size(); }

private:
    friend class Scenes;
    friend class SceneObject;
    friend class Transform;
    friend struct SceneInternals;
    std::string name_;
    int build_index_ = -1;
    bool loaded_ = true;
    bool unloading_ = false;  // being torn down: never the active scene again
    std::vector<std::shared_ptr<SceneObject>> roots_;
};

// Fills a newly loaded scene with its objects.
using SceneBuilder = std::function<void(Scene&)>;

class Scenes {
public:
    // Registers a scene that load() can find by name; the index is its build index.
    static void register_scene(std::string name, SceneBuilder builder);
    // Single unloads every scene but the persistent one first. An unknown name logs
    // an error and gives null.
    static Scene* load(std::string_view name, LoadMode mode = LoadMode::Single);
    // A new, empty loaded scene (for code and tests that build objects by hand).
    static Scene& create(std::string name);
    static bool unload(Scene& scene);
    static Scene& active();
    static void set_active(Scene& scene);
    // The scene of objects that survive single loads.
    static Scene& persistent();
    static std::vector<Scene*> loaded();

    // Active objects only: by name, or by "a/b/c" path from a root.
    static SceneObject* find(std::string_view name_or_path);
    static SceneObject* find_with_tag(std::string_view tag);
    static std::vector<SceneObject*> find_all_with_tag(std::string_view tag);

    // Loaded and unloaded notices (scene, mode) and (scene name, build index).
    static void on_loaded(std::function<void(Scene&, LoadMode)> fn);
    static void on_unloaded(std::function<void(const std::string&, int)> fn);
};

// Moves a root object into the persistent scene.
void keep_across_loads(SceneObject& obj);

// Deep copy of a tree; the copy's root is named with the "(Clone)" suffix. It is
// placed under `parent`, or as a root of the active scene.
Ref<SceneObject> instantiate(const SceneObject& original, Transform* parent = nullptr, bool keep_world = false);
// Takes every "(Clone)" out of the object's name (copies of copies carry several).
void remove_clone_marks(SceneObject& obj);
// Takes only a trailing "(Clone)" off, the one `instantiate` added.
void remove_clone_suffix(SceneObject& obj);

// Destroys at the end of this frame (or `delay` seconds of scaled time later).
void destroy(Object& obj, float delay = 0.f);
// Destroys now.
void destroy_now(Object& obj);

// A by-name message to every live behaviour of `obj`, in component order: one of
// the lifecycle names "Awake", "OnEnable", "Start", "OnDisable", "OnDestroy",
// "OnApplicationQuit" runs that hook again. No receiver is required; a hook
// that throws is logged and the others still run. Another name does nothing.
void send_message(SceneObject& obj, std::string_view method);

}  // namespace eng

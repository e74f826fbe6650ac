/*
 * Turns mouse and touch input into pointer events on scene objects, and finds the object under a
 * point by testing prepared lists of graphics. A raycast first checks that the lists still match
 * the scene and rebuilds them by walking the root canvases that enabled raycasters lead to. Input
 * goes one pointer at a time into step, which raycasts, updates hover, then handles a press or a
 * drag, and last a release. What a release needs to know about its press is carried between frames
 * in the PointerState.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <deque>
#include <typeinfo>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace {

using K = EventTriggerType;

std::vector<Ref<GraphicRaycaster>>& raycaster_registry() { return reset_static<std::vector<Ref<GraphicRaycaster>>>(); }

// What a component is to the raycast, found once per dynamic type: a failed
// dynamic_cast compares type names, and a walk over thousands of graphics
// would pay that for every component.
enum Role : uint8_t { kGraphic = 1, kCanvas = 2, kGroup = 4, kFilter = 8, kRaycaster = 16, kRect = 32 };

using RoleCache = std::vector<std::pair<const std::type_info*, uint8_t>>;

uint8_t roles_of(const Component& c) {
    // Neighbouring components are mostly of one type: the last answer first.
    static const std::type_info* last_type = nullptr;
    // The last answer may live in plain statics, since it depends on the type alone and not on any
    // scene. Types are compared by address; a type with two type_info objects would merely get two
    // cache entries with equal roles.
    static uint8_t last_roles = 0;
    const std::type_info* t = &typeid(c);
    if (t == last_type) return last_roles;
    RoleCache& cache = reset_static<RoleCache>();
    for (auto& [k, v] : cache)
        if (k == t) {
            last_type = t;
            last_roles = v;
            return v;
        }
    uint8_t r = 0;
    if (dynamic_cast<const Graphic*>(&c)) r |= kGraphic;
    if (dynamic_cast<const Canvas*>(&c)) r |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) r |= kGroup;
    if (dynamic_cast<const RaycastFilter*>(&c)) r |= kFilter;
    if (dynamic_cast<const GraphicRaycaster*>(&c)) r |= kRaycaster;
    if (dynamic_cast<const LayoutRect*>(&c)) r |= kRect;
    cache.emplace_back(t, r);
    last_type = t;
    last_roles = r;
    return r;
}

bool has_enabled_raycaster(const SceneObject& obj) {
    for (GraphicRaycaster* r : obj.get_all<GraphicRaycaster>())
        if (r->enabled()) return true;
    return false;
}

Canvas* enabled_canvas(const SceneObject& obj) {
    for (Canvas* c : obj.get_all<Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}

// Where a world point (x, y, 0) lies in one object's space, kept down the walk
// as an affine map of x and y: `q0 + qx * x + qy * y`; `dz` is the world
// direction (0, 0, 1) in the object's coordinates; `zr`, `zt` give a local
// point's world z (zr . p + zt).
struct Frame {
    Vec3 q0, qx, qy, dz, zr;
    float zt = 0;
    // Scaled to nothing on x or y here or above: no point of the plane maps
    // into its rectangles (the inverse map would send them all to one line).
    bool flat = false;
    static bool flattens(Vec3 scale) { return scale.x == 0 || scale.y == 0; }

    static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 divided(Vec3 v, Vec3 s) {
        // A zero scale gives 0 instead of infinity or NaN. For x and y the `flat` flag then keeps
        // the graphic out of the lists; a zero z scale only loses the local z, which the rectangle
        // test does not use.
        auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
        return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
    }
    // The frame of a child with this local placement.
    Frame child(const Transform& t) const {
        Vec3 lp = t.local_position(), sc = t.local_scale();
        Quat r = t.local_rotation();
        bool turned = r.x != 0 || r.y != 0 || r.z != 0 || r.w != 1;
        Frame f;
        f.flat = flat || flattens(sc);
        // The child's origin is a point in the parent's space, so its world z comes from the
        // parent's row: with zr (0, 0, 1), zt 10 and a local position of (5, 0, 3) it is 13.
        f.zt = dot(zr, lp) + zt;
        // Without rotation or scale the directions stay as they are and only the origin moves. A
        // child at (100, 50) turns a q0 of (0, 0) into (-100, -50), so the world point (120, 60)
        // becomes (20, 10) in its space.
        if (!turned && sc == Vec3::one()) {
            // Most UI objects: a shift alone.
            f.q0 = q0 - lp;
            f.qx = qx;
            f.qy = qy;
            f.dz = dz;
            f.zr = zr;
            return f;
        }
        Quat inv = r.inverse();
        // Undoes the placement in reverse order: the shift is taken off by the caller, then the
        // rotation, then the scale. Directions such as qx skip the shift, because only points have
        // a position.
        auto local = [&](Vec3 v) { return divided(turned ? inv.rotate(v) : v, sc); };
        f.q0 = local(q0 - lp);
        f.qx = local(qx);
        f.qy = local(qy);
        f.dz = local(dz);
        // This row runs the other way, from local to world, so the scale multiplies here where it
        // divides above. Turning the row by the inverse rotation gives the same dot product as
        // turning the local point by the rotation.
        f.zr = (turned ? inv.rotate(zr) : zr).scaled(sc);
        return f;
    }
    // The frame of an object's parent, from the transforms themselves.
    static Frame of_parent(const SceneObject& obj) {
        Frame f;
        Transform* p = obj.transform().parent();
        if (!p) {
            f.qx = {1, 0, 0};
            f.qy = {0, 1, 0};
            f.dz = {0, 0, 1};
            f.zr = {0, 0, 1};
            return f;
        }
        for (const Transform* t = p; t; t = t->parent()) f.flat = f.flat || flattens(t->local_scale());
        // An affine map is fully known from where it sends the origin and the three unit points,
        // so it is probed there and the differences become the direction vectors. The same is done
        // below for the world z of local points.
        f.q0 = p->inverse_transform_point({0, 0, 0});
        f.qx = p->inverse_transform_point({1, 0, 0}) - f.q0;
        f.qy = p->inverse_transform_point({0, 1, 0}) - f.q0;
        f.dz = p->inverse_transform_point({0, 0, 1}) - f.q0;
        f.zt = p->transform_point({}).z;
        f.zr = {p->transform_point({1, 0, 0}).z - f.zt, p->transform_point({0, 1, 0}).z - f.zt,
                p->transform_point({0, 0, 1}).z - f.zt};
        return f;
    }
};

struct SortKey {
    bool overlay;
    int sorting;
    int depth;
    float distance;
};

// The raycast order: overlays first, then sorting order and depth descending,
// then distance ascending.
bool drawn_above(const SortKey& x, const SortKey& y) {
    // Equal keys give false both ways round, which the stable sorts require. It also means that on
    // a tie between two roots the hit found first stays on top.
    if (x.overlay != y.overlay) return x.overlay;
    if (x.sorting != y.sorting) return x.sorting > y.sorting;
    if (x.depth != y.depth) return x.depth > y.depth;
    return x.distance < y.distance;
}

// ---- the flat hit-test lists
//
// What a raycast needs of a root canvas's tree, found by one walk and kept
// while nothing changes: per candidate graphic its rectangle, the map from the
// world point to its local point, its sort key and what its ancestors decided
// (active, canvas-group blocking, raycaster, sorting). Kept while the scene's
// epochs stand and the canvases' and groups' fields read in the walk are as
// they were; a raycast then tests the entries, top first, and asks each hit's
// `raycast_target` and filters itself.

// A raycast filter on an object, and the node of the nearest one above.
struct FilterNode {
    const RaycastFilter* filter;
    const Behaviour* behaviour;  // counts only while active and enabled; null: always
    // An index rather than a pointer, so that it stays good while the filter vector grows during
    // the walk.
    int up;
};

struct HitEntry {
    // The local point: (ax * x + bx * y + cx, ay * x + by * y + cy) of the world point.
    float ax, bx, cx, ay, by, cy;
    Rect own;
    float zt;  // the rectangle's plane: its world z
    SortKey key;
    Graphic* graphic;
    SceneObject* obj;
    SceneObject* module;
    int filters;  // innermost filter node, -1: none
};

struct RootList {
    Camera* camera = nullptr;
    std::vector<HitEntry> entries;  // top first
};

// The fields of canvases and groups the walk read; a change of any of them
// makes the lists stale.
struct WatchedCanvas {
    const Canvas* canvas;
    bool override_sorting;
    int sorting_order;
    Canvas::RenderMode render_mode;
    const SceneObject* world_camera;
    bool operator==(const WatchedCanvas&) const = default;
    static WatchedCanvas of(const Canvas& c) {
        return {&c, c.override_sorting, c.sorting_order, c.render_mode, c.world_camera.get()};
    }
};
struct WatchedGroup {
    const CanvasGroup* group;
    bool blocks_raycasts;
    bool ignore_parent_groups;
    bool operator==(const WatchedGroup&) const = default;
    // Alpha and interactable are left out because the walk does not read them; changing them must
    // not force a rebuild.
    static WatchedGroup of(const CanvasGroup& g) { return {&g, g.blocks_raycasts, g.ignore_parent_groups}; }
};

struct HitLists {
    uint64_t structure = 0, placement = 0;
    std::vector<RootList> roots;
    std::vector<FilterNode> filters;
    std::vector<WatchedCanvas> canvases;
    std::vector<WatchedGroup> groups;

    bool current() const {
        // The epochs are compared first because the watched entries below hold raw pointers, which
        // are read only once the epochs have matched.
        if (structure != SceneEpochs::structure || placement != SceneEpochs::placement) return false;
        for (const WatchedCanvas& w : canvases)
            if (!(WatchedCanvas::of(*w.canvas) == w)) return false;
        for (const WatchedGroup& w : groups)
            if (!(WatchedGroup::of(*w.group) == w)) return false;
        return true;
    }

    int add_filter(const Component& c, int up) {
        auto* f = dynamic_cast<const RaycastFilter*>(&c);
        // Anything that is no filter leaves the chain as it was. Otherwise the new node points to
        // the former head: with a parent's filter at 0, two children may add 1 and 2, both with
        // `up` 0, and so share the tail without copying it.
        if (!f) return up;
        filters.push_back({f, dynamic_cast<const Behaviour*>(&c), up});
        return static_cast<int>(filters.size()) - 1;
    }

    // Whether every active filter of the chain lets the point through.
    bool pass(int node, Vec2 point, const Camera* camera) const {
        // The chain is followed by index until -1, so a graphic without filters passes at once.
        // Enabled state is asked at raycast time, not at build time.
        for (; node >= 0; node = filters[node].up) {
            const FilterNode& n = filters[node];
            if ((!n.behaviour || n.behaviour->is_active_and_enabled()) &&
                !n.filter->is_raycast_location_valid(point, camera))
                return false;
        }
        return true;
    }
};

HitLists& hit_lists() { return reset_static<HitLists>(); }

// One walk over a root canvas's tree, filling its list in walk order.
struct ListBuilder {
    HitLists& lists;
    RootList& list;
    bool overlay = true;
    Vec3 camera_position;
    // A deque, because Ctx::depth points into it: adding at its end leaves earlier elements in
    // place, while a growing vector could move them and leave those pointers dangling.
    std::deque<int> counters;  // draw depth per sorting canvas

    // Passed by value down the walk, so what an object changes reaches its descendants but not its
    // siblings. The exception is `depth`, a pointer to a counter that the whole sorting canvas
    // shares.
    struct Ctx {
        SceneObject* canvas_obj = nullptr;
        bool raycaster = false;
        bool blocks = true;
        int filters = -1;
        int sorting = 0;
        int* depth = nullptr;
        Rect parent_rect;  // the parent's rectangle, zero when it has none
        Frame frame;       // the parent's
    };

    void visit(SceneObject& obj, Ctx ctx, bool is_root) {
        // Leaving here drops the whole subtree, and its graphics take no depth numbers either.
        if (!obj.active_in_hierarchy()) return;
        LayoutRect* rect = nullptr;
        Canvas* canvas = nullptr;
        bool raycaster = false;
        bool own_blocks = true, ignores_parents = false;
        bool graphics = false;
        for (auto& comp : obj.components()) {
            Component* c = comp.get();
            if (c->destroyed()) continue;
            uint8_t r = roles_of(*c);
            if (r & kRect) rect = static_cast<LayoutRect*>(c);
            if (r & kGraphic) graphics = true;
            // For the root, rebuild has already gathered canvas, raycaster, groups and filters
            // from it and its ancestors; taking them again here would enter them twice. Only the
            // rectangle and the presence of graphics are still needed.
            if (is_root) continue;
            if ((r & kCanvas) && !canvas && static_cast<Canvas*>(c)->enabled()) canvas = static_cast<Canvas*>(c);
            if ((r & kRaycaster) && static_cast<GraphicRaycaster*>(c)->enabled()) raycaster = true;
            if (r & kGroup) {
                auto* g = static_cast<CanvasGroup*>(c);
                if (g->enabled()) {
                    lists.groups.push_back(WatchedGroup::of(*g));
                    own_blocks = own_blocks && g->blocks_raycasts;
                    ignores_parents = ignores_parents || g->ignore_parent_groups;
                }
            }
            if (r & kFilter) ctx.filters = lists.add_filter(*c, ctx.filters);
        }
        if (!is_root) {
            if (canvas) {
                lists.canvases.push_back(WatchedCanvas::of(*canvas));
                ctx.canvas_obj = &obj;
                // Replaced, not combined with the value from above: a nested canvas without an
                // enabled raycaster of its own makes the graphics under it unhittable even when
                // the root has one.
                ctx.raycaster = raycaster;
                // Only an overriding canvas gets its own order and a depth counter starting at 0.
                // Other nested canvases go on counting in the canvas above, so their graphics
                // interleave with it in walk order.
                if (canvas->override_sorting) {
                    ctx.sorting = canvas->sorting_order;
                    ctx.depth = &counters.emplace_back(0);
                }
            }
            // A group that ignores its parents decides with its object's groups alone.
            ctx.blocks = ignores_parents ? own_blocks : (ctx.blocks && own_blocks);
        }
        // The parent's rectangle is already known from the walk, so a child's is derived from it
        // in one step. Only the root, whose parent is not visited, has to ask for its full
        // rectangle.
        Rect own = rect ? (is_root ? rect->rect() : rect->rect_in(ctx.parent_rect)) : Rect{};
        Frame frame = ctx.frame.child(obj.transform());
        // A second pass is needed because a canvas, group or filter may come after the graphic in
        // component order, and all of them must be known before an entry is made.
        if (graphics) {
            for (auto& comp : obj.components()) {
                Component* c = comp.get();
                if (c->destroyed() || !(roles_of(*c) & kGraphic)) continue;
                auto* g = static_cast<Graphic*>(c);
                if (!g->is_active_and_enabled()) continue;
                // Counted before the tests that may skip the graphic, so one that cannot be hit
                // still holds its place: if the second of three is blocked, the third keeps depth
                // 2.
                int depth = (*ctx.depth)++;
                if (!ctx.raycaster || !ctx.blocks || !rect || frame.flat) continue;
                HitEntry e;
                e.ax = frame.qx.x;
                e.bx = frame.qy.x;
                // q0 belongs to world z 0. Adding dz times zt moves the point to the depth of the
                // object's origin, so the entry needs only the world x and y at raycast time.
                e.cx = frame.q0.x + frame.dz.x * frame.zt;
                e.ay = frame.qx.y;
                e.by = frame.qy.y;
                e.cy = frame.q0.y + frame.dz.y * frame.zt;
                e.own = own;
                e.zt = frame.zt;
                e.key = {overlay, ctx.sorting, depth, overlay ? 0 : camera_position.z - frame.zt};
                e.graphic = g;
                e.obj = &obj;
                e.module = ctx.canvas_obj;
                e.filters = ctx.filters;
                list.entries.push_back(e);
            }
        }
        ctx.parent_rect = own;
        ctx.frame = frame;
        auto& kids = obj.children();
        for (size_t i = 0; i < kids.size(); ++i)
            if (!kids[i]->destroyed()) visit(*kids[i], ctx, false);
    }
};

void rebuild(HitLists& lists) {
    lists.roots.clear();
    lists.filters.clear();
    lists.canvases.clear();
    lists.groups.clear();
    std::vector<Canvas*> roots;
    for (Component* r : ui::enabled_raycasters()) {
        Canvas* c = enabled_canvas(r->owner());
        if (!c) continue;
        Canvas* root = c->root_canvas();
        // Several raycasters may sit under one root, and walking that root twice would list each
        // of its graphics twice.
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    for (Canvas* root : roots) {
        SceneObject& obj = root->owner();
        lists.canvases.push_back(WatchedCanvas::of(*root));
        // The reference points into a vector, so this root has to be finished before the next one
        // is added. The builder that also holds it ends with this loop pass.
        RootList& list = lists.roots.emplace_back();
        ListBuilder b{lists, list, true, {}, {}};
        list.camera = ui::event_camera_of(obj);
        b.overlay = list.camera == nullptr;
        if (list.camera) b.camera_position = list.camera->owner().transform().position();
        ListBuilder::Ctx ctx;
        ctx.canvas_obj = &obj;
        ctx.raycaster = has_enabled_raycaster(obj);
        ctx.sorting = root->sorting_order;
        ctx.depth = &b.counters.emplace_back(0);
        ctx.blocks = ui::group_blocks_raycasts(obj);
        // Filters and groups above the root affect its graphics too. This walk goes upwards, so a
        // node's `up` leads to one nearer the root canvas; that does not change the result,
        // because the chain passes only if all its active filters agree.
        for (const SceneObject* o = &obj; o; o = o->parent())
            for (auto& c : o->components()) {
                if (c->destroyed()) continue;
                uint8_t r = roles_of(*c);
                if (r & kFilter) ctx.filters = lists.add_filter(*c, ctx.filters);
                if ((r & kGroup) && static_cast<CanvasGroup*>(c.get())->enabled())
                    lists.groups.push_back(WatchedGroup::of(*static_cast<CanvasGroup*>(c.get())));
            }
        // The parent's frame, not the root's own, since visit applies the visited object's
        // placement itself.
        ctx.frame = Frame::of_parent(obj);
        b.visit(obj, ctx, true);
        // Top first; equal keys keep walk order.
        std::stable_sort(list.entries.begin(), list.entries.end(),
                         [](const HitEntry& a, const HitEntry& b) { return drawn_above(a.key, b.key); });
    }
    lists.structure = SceneEpochs::structure;
    lists.placement = SceneEpochs::placement;
}

}  // namespace

void GraphicRaycaster::on_enable() {
    EventSystem::current();  // the input is read once a raycaster exists
    raycaster_registry().emplace_back(this);
}

void GraphicRaycaster::on_disable() {
    auto& reg = raycaster_registry();
    reg.erase(std::remove_if(reg.begin(), reg.end(),
                             [this](const Ref<GraphicRaycaster>& r) { return r.is_none() || r.get() == this; }),
              reg.end());
}

namespace ui {

std::vector<Component*> enabled_raycasters() {
    std::vector<Component*> out;
    for (auto& r : raycaster_registry())
        if (GraphicRaycaster* g = r.get(); g && g->is_active_and_enabled()) out.push_back(g);
    return out;
}

Camera* event_camera_of(const SceneObject& obj) {
    Canvas* c = obj.get_in_parent<Canvas>();
    if (!c) return nullptr;
    Canvas* root = c->root_canvas();
    // Mode and camera are taken from the root, so those set on a nested canvas have no effect
    // here. A null result makes callers treat the canvas as an overlay.
    if (root->render_mode == Canvas::RenderMode::Overlay || !root->world_camera) return nullptr;
    return root->world_camera->get<Camera>();
}

Vec2 screen_point_of(const SceneObject& obj) {
    Vec3 world = obj.transform().position();
    if (LayoutRect* r = LayoutRect::of(obj)) {
        auto c = r->world_corners();
        // The midpoint of two corners is used instead of the position, which need not lie in the
        // middle of the rectangle.
        world = (c[0] + c[2]) * 0.5f;
    }
    if (Camera* cam = event_camera_of(obj)) {
        Vec3 s = cam->world_to_screen_point(world);
        return {s.x, s.y};
    }
    // Overlay canvases have the world origin at the middle of the screen, so on 1920 x 1080 the
    // world point (0, 0) is the pixel (960, 540). raycast applies the opposite shift.
    return {world.x + Screen::width() / 2, world.y + Screen::height() / 2};
}

}  // namespace ui

EventSystem& EventSystem::current() {
    static EventSystem* es = [] {
        auto* e = new EventSystem();
        // A reset assigns fresh state into the same object instead of replacing it, so the pointer
        // held by the frame hook and references handed out earlier stay valid.
        Engine::instance().on_reset([e] { *e = EventSystem(); });
        Engine::instance().add_frame_hook(Phase::UiEvents, [e] { e->process_input(); });
        return e;
    }();
    return *es;
}

namespace {

// Works in two modes: with `out` it gathers all hits, otherwise `top` must be given and receives
// the best one. In the second mode each root offers at most its first passing entry, and the
// winner is chosen between roots by key.
void raycast(Vec2 screen_point, std::vector<RaycastResult>* out, RaycastResult* top) {
    HitLists& lists = hit_lists();
    if (!lists.current()) rebuild(lists);
    std::vector<SortKey> keys;
    SortKey top_key{};
    for (const RootList& list : lists.roots) {
        Camera* camera = list.camera;
        Vec2 w;  // the point in the world, on every plane of constant z
        if (camera) {
            if (Screen::height() <= 0) continue;  // the camera shows nothing
            Vec3 p = camera->screen_to_world_point(screen_point);
            w = {p.x, p.y};
        } else {
            w = {screen_point.x - Screen::width() / 2, screen_point.y - Screen::height() / 2};
        }
        for (const HitEntry& e : list.entries) {
            float x = e.ax * w.x + e.bx * w.y + e.cx;
            float y = e.ay * w.x + e.by * w.y + e.cy;
            // All four edges count as inside, so a point on the border shared by two rectangles
            // hits both and the sort key decides.
            if (x < e.own.x || x > e.own.x + e.own.width || y < e.own.y || y > e.own.y + e.own.height) continue;
            if (!e.graphic->raycast_target || !lists.pass(e.filters, screen_point, camera)) continue;
            RaycastResult* hit = nullptr;
            if (out) {
                hit = &out->emplace_back();
                keys.push_back(e.key);
            } else if (!top->is_valid() || drawn_above(e.key, top_key)) {
                hit = top;
                top_key = e.key;
            }
            if (hit) {
                hit->object = e.obj;
                hit->module = e.module;
                hit->event_camera = camera;
                hit->sorting_order = e.key.sorting;
                hit->depth = e.key.depth;
                hit->screen_position = screen_point;
                hit->world_position = {w.x, w.y, e.zt};
                hit->distance = e.key.distance;
            }
            if (!out) break;  // the list is top first: nothing later in it is above
        }
    }
    if (!out) return;
    // Each root's hits are sorted already but follow one another root by root, so they need a
    // common order. Indices are sorted because keys and results lie in two parallel vectors that
    // must stay matched during the comparison.
    std::vector<size_t> order(out->size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return drawn_above(keys[a], keys[b]); });
    std::vector<RaycastResult> sorted;
    sorted.reserve(out->size());
    for (size_t i : order) sorted.push_back(std::move((*out)[i]));
    *out = std::move(sorted);
}

}  // namespace

void EventSystem::raycast_all(Vec2 screen_point, std::vector<RaycastResult>& out) const {
    out.clear();
    raycast(screen_point, &out, nullptr);
}

RaycastResult EventSystem::raycast_first(Vec2 screen_point) const {
    RaycastResult top;
    raycast(screen_point, nullptr, &top);
    return top;
}

SceneObject* EventSystem::raycast_top(Vec2 screen_point) const { return raycast_first(screen_point).object.get(); }

void EventSystem::set_selected_game_object(SceneObject* obj) {
    PointerEventData data;
    set_selected_game_object(obj, data);
}

void EventSystem::set_selected_game_object(SceneObject* obj, PointerEventData& data) {
    // Select and Deselect handlers may ask for another selection while this one is under way. Such
    // a nested request is refused, so the outer change finishes with a consistent selection.
    if (selecting_) {
        log::warning("Attempting to select " + (obj ? obj->name() : std::string("null")) +
                     " while already selecting an object.");
        return;
    }
    if (obj == selected_.get()) return;
    selecting_ = true;
    if (SceneObject* old = selected_.get()) ui::execute(*old, K::Deselect, data);
    // Set between the two events: the Deselect handler still finds the old object selected, and
    // the Select handler already finds the new one.
    selected_ = obj;
    if (obj) ui::execute(*obj, K::Select, data);
    selecting_ = false;
}

EventSystem::PointerState& EventSystem::state(int pointer_id) {
    for (auto& s : pointers_)
        if (s.id == pointer_id) return s;
    auto& s = pointers_.emplace_back();
    s.id = pointer_id;
    s.data.pointer_id = pointer_id;
    // Mouse buttons use the ids -1, -2 and -3, which map to the button values 0, 1 and 2; for
    // example -1 - (-3) is 2. Touch ids start at 0 and keep the default button.
    if (pointer_id < 0 && pointer_id >= -3)
        s.data.button = static_cast<PointerEventData::InputButton>(-1 - pointer_id);
    return s;
}

const PointerEventData* EventSystem::pointer(int pointer_id) const {
    for (auto& s : pointers_)
        if (s.id == pointer_id) return &s.data;
    return nullptr;
}

bool EventSystem::is_dragging(int pointer_id) const {
    const PointerEventData* d = pointer(pointer_id);
    return d && d->dragging && !d->pointer_drag.is_none();
}

void EventSystem::press(int pointer_id, Vec2 screen_point) { step(state(pointer_id), screen_point, true, false); }
void EventSystem::move(int pointer_id, Vec2 screen_point) { step(state(pointer_id), screen_point, false, false); }
void EventSystem::release(int pointer_id, Vec2 screen_point) { step(state(pointer_id), screen_point, false, true); }

void EventSystem::scroll(Vec2 screen_point, Vec2 delta) {
    PointerState& s = state(-1);
    // A step without press or release refreshes the raycast first, so the wheel goes to what lies
    // under the given point now.
    step(s, screen_point, false, false);
    SceneObject* go = s.data.pointer_current_raycast.object.get();
    if (!go) return;
    s.data.scroll_delta = delta;
    ui::execute_hierarchy(*go, K::Scroll, s.data);
    // The event data outlives this call, so the delta is cleared lest later events carry it.
    s.data.scroll_delta = {};
}

void EventSystem::exit_all(PointerState& s) {
    // A copy is walked because an exit handler may cause changes to the list while the loop runs.
    auto hovered = s.data.hovered;
    for (auto& h : hovered)
        if (SceneObject* o = h.get()) ui::execute(*o, K::PointerExit, s.data);
    s.data.hovered.clear();
    s.data.pointer_enter = nullptr;
}

void EventSystem::enter_exit(PointerState& s, SceneObject* target) {
    PointerEventData& d = s.data;
    if (!target || !d.pointer_enter) {
        exit_all(s);
        if (!target) return;
    }
    if (d.pointer_enter.get() == target) return;
    // The nearest object above both stays entered.
    SceneObject* common = nullptr;
    // Moving from one child of a panel to another finds the panel as `common`: the first child
    // exits, the second enters and the panel hears nothing. Moving from a child to the panel
    // itself only exits the child, since the enter loop starts at `common` and stops.
    if (SceneObject* old = d.pointer_enter.get())
        for (SceneObject* a = old; a && !common; a = a->parent())
            for (SceneObject* b = target; b; b = b->parent())
                if (a == b) {
                    common = a;
                    break;
                }
    if (SceneObject* old = d.pointer_enter.get()) {
        for (SceneObject* o = old; o && o != common; o = o->parent()) {
            ui::execute(*o, K::PointerExit, d);
            auto& h = d.hovered;
            h.erase(std::remove_if(h.begin(), h.end(), [o](const Ref<SceneObject>& r) { return r.get() == o; }),
                    h.end());
        }
    }
    // Changed between the two loops, so exit handlers still read the old object here and enter
    // handlers read the new one.
    d.pointer_enter = target;
    d.enter_event_camera = d.pointer_current_raycast.event_camera;
    for (SceneObject* o = target; o && o != common; o = o->parent()) {
        ui::execute(*o, K::PointerEnter, d);
        d.hovered.emplace_back(o);
    }
}

namespace {

Selectable* nearest_selectable(SceneObject* go) {
    for (SceneObject* o = go; o; o = o->parent())
        for (Selectable* s : o->get_all<Selectable>())
            if (s->is_active_and_enabled() && s->is_interactable()) return s;
    return nullptr;
}

bool drag_threshold_reached(const PointerEventData& d, float threshold) {
    if (!d.use_drag_threshold) return true;
    Vec2 m = d.position - d.press_position;
    // Comparing squares spares the square root: a move of (6, 8) gives 100, which just reaches a
    // threshold of 10.
    return m.x * m.x + m.y * m.y >= threshold * threshold;
}

}  // namespace

void EventSystem::step(PointerState& s, Vec2 pos, bool press, bool release) {
    PointerEventData& d = s.data;
    // A pointer with no earlier position gets a zero delta; otherwise its first step would look
    // like a jump from wherever the data last stood.
    d.delta = s.placed ? pos - d.position : Vec2{};
    d.position = pos;
    s.placed = true;
    d.pointer_current_raycast = raycast_first(pos);
    SceneObject* go = d.pointer_current_raycast.object.get();
    bool touch = s.id >= 0;
    // A finger hovers only while it is down. Of the mouse pointers just the one with id -1 sends
    // enter and exit, so the other buttons, which share its position, do not repeat them.
    if (touch ? (s.pressed || press) : s.id == -1) enter_exit(s, go);

    if (press) {
        d.eligible_for_click = true;
        d.delta = {};
        d.dragging = false;
        d.used = false;
        d.use_drag_threshold = true;
        d.press_position = pos;
        d.pointer_press_raycast = d.pointer_current_raycast;
        d.press_event_camera = d.pointer_current_raycast.event_camera;
        // Looked up apart from the press target, so the two may differ, as with a button inside a
        // draggable panel. The drag branch further down relies on that difference to cancel the
        // click.
        d.pointer_drag = go ? ui::get_handler(*go, K::Drag) : nullptr;
        if (SceneObject* drag = d.pointer_drag.get()) ui::execute(*drag, K::InitializePotentialDrag, d);
        SceneObject* pressed = go ? ui::execute_hierarchy(*go, K::PointerDown, d) : nullptr;
        // An object that handles clicks but not PointerDown, such as Dropdown, is still recorded
        // as pressed; without this the comparison on release would fail and it would get no click.
        if (!pressed && go) pressed = ui::get_handler(*go, K::PointerClick);
        float now = Time::unscaled_time();
        // Counts presses on the same object less than 0.3 s apart: presses at 1.0, 1.2 and 1.4
        // count 1, 2 and 3, and one at 1.8 starts at 1 again. last_press is filled on release, so
        // a press has to end before the next can add to it.
        if (pressed && pressed == d.last_press.get() && now - d.click_time < 0.3f)
            ++d.click_count;
        else
            d.click_count = 1;
        d.click_time = now;
        d.pointer_press = pressed;
        d.raw_pointer_press = go;
        s.pressed = true;
        Selectable* sel = nearest_selectable(go);
        set_selected_game_object(sel ? &sel->owner() : nullptr, d);
    } else if (s.pressed && d.is_pointer_moving() && !d.pointer_drag.is_none()) {
        SceneObject* drag = d.pointer_drag.get();
        // The step that crosses the threshold sends BeginDrag alone; Drag events follow from the
        // next moving step on.
        if (!d.dragging) {
            if (drag_threshold_reached(d, drag_threshold_px)) {
                d.dragging = true;
                ui::execute(*drag, K::BeginDrag, d);
                // A drag that another object took ends the press: no click follows.
                if (d.pointer_press.get() != d.pointer_drag.get()) {
                    if (SceneObject* p = d.pointer_press.get()) ui::execute(*p, K::PointerUp, d);
                    d.eligible_for_click = false;
                    d.pointer_press = nullptr;
                    d.raw_pointer_press = nullptr;
                }
            }
        } else if (SceneObject* dr = d.pointer_drag.get()) {
            ui::execute(*dr, K::Drag, d);
        }
    }

    // Comes after the drag branch, so movement in the releasing step is still delivered as a drag.
    // Handlers then hear PointerUp, PointerClick, Drop and EndDrag in that order, and a release
    // without a press is ignored.
    if (release && s.pressed) {
        if (SceneObject* p = d.pointer_press.get()) ui::execute(*p, K::PointerUp, d);
        SceneObject* click = go ? ui::get_handler(*go, K::PointerClick) : nullptr;
        // The object under the pointer now must be the one recorded at the press, so pressing one
        // button and releasing over another clicks neither.
        const bool clicked = click && d.pointer_press.get() == click && d.eligible_for_click;
        // Stored before the click is sent, so a click handler that reads the last release finds
        // this one.
        last_release_ = Release{last_release_.serial + 1, d.raw_pointer_press, go, clicked};
        if (clicked) ui::execute(*click, K::PointerClick, d);
        bool dragged = d.dragging && !d.pointer_drag.is_none();
        // Drop goes out while `dragging` and pointer_drag are still set, so the receiver can tell
        // what is being dropped; both are cleared only after EndDrag.
        if (dragged && go) ui::execute_hierarchy(*go, K::Drop, d);
        d.eligible_for_click = false;
        if (d.pointer_press) d.last_press = d.pointer_press;
        d.pointer_press = nullptr;
        d.raw_pointer_press = nullptr;
        if (dragged)
            if (SceneObject* dr = d.pointer_drag.get()) ui::execute(*dr, K::EndDrag, d);
        d.dragging = false;
        d.pointer_drag = nullptr;
        s.pressed = false;
        if (touch) {
            exit_all(s);
            // The next touch may reuse this id somewhere else, and its delta must not be measured
            // from here.
            s.placed = false;
        }
    }
}

void EventSystem::process_input() {
    if (input::touch_count() > 0) {
        // Touches silence the mouse until it moves, scrolls or has a button used, so a resting
        // cursor does not start hovering once the fingers lift.
        mouse_active_ = false;
        auto touches = input::touches();
        for (const auto& t : touches) {
            PointerState& s = state(t.finger_id);
            switch (t.phase) {
                case input::TouchPhase::Began:
                    s.placed = false;
                    step(s, t.position, true, false);
                    break;
                case input::TouchPhase::Moved:
                case input::TouchPhase::Stationary:
                    step(s, t.position, false, false);
                    break;
                case input::TouchPhase::Ended:
                case input::TouchPhase::Canceled:
                    step(s, t.position, false, true);
                    break;
            }
        }
        // Kept up to date during touches, so a cursor position that shifted meanwhile does not
        // count as mouse movement afterwards.
        last_mouse_ = input::mouse_position();
        return;
    }
    Vec2 m = input::mouse_position();
    Vec2 wheel = input::scroll_delta();
    bool any = !(m == last_mouse_) || wheel.x != 0 || wheel.y != 0;
    for (int b = 0; b < input::kMouseButtons; ++b)
        any = any || input::mouse_down(b) || input::mouse_up(b) || input::mouse_held(b);
    last_mouse_ = m;
    // Stays set without further input, so an idle mouse is still stepped each frame and hover
    // follows objects that move under it.
    if (any) mouse_active_ = true;
    if (!mouse_active_) return;
    for (int b = 0; b < input::kMouseButtons; ++b) {
        bool down = input::mouse_down(b), up = input::mouse_up(b);
        // Button 0 is stepped even when idle because it carries hover and the raycast used for the
        // wheel; the others only when in use. If a button goes down and up within one frame, a
        // single step handles both and can still produce a click.
        if (b == 0 || down || up || input::mouse_held(b)) step(state(-1 - b), m, down, up);
    }
    if (wheel.x != 0 || wheel.y != 0) {
        PointerState& s = state(-1);
        if (SceneObject* go = s.data.pointer_current_raycast.object.get()) {
            s.data.scroll_delta = wheel;
            ui::execute_hierarchy(*go, K::Scroll, s.data);
            s.data.scroll_delta = {};
        }
    }
}

}  // namespace eng

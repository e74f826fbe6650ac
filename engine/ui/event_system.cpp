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
    RoleCache& cache = reset_static<RoleCache>();
    const std::type_info* t = &typeid(c);
    for (auto& [k, v] : cache)
        if (k == t) return v;
    uint8_t r = 0;
    if (dynamic_cast<const Graphic*>(&c)) r |= kGraphic;
    if (dynamic_cast<const Canvas*>(&c)) r |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) r |= kGroup;
    if (dynamic_cast<const RaycastFilter*>(&c)) r |= kFilter;
    if (dynamic_cast<const GraphicRaycaster*>(&c)) r |= kRaycaster;
    if (dynamic_cast<const LayoutRect*>(&c)) r |= kRect;
    cache.emplace_back(t, r);
    return r;
}

bool filter_active(const Component& c) {
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->is_active_and_enabled();
    return true;
}

bool filter_rejects(const Component& c, Vec2 point, const Camera* camera) {
    auto* f = dynamic_cast<const RaycastFilter*>(&c);
    return f && filter_active(c) && !f->is_raycast_location_valid(point, camera);
}

// Whether every active raycast filter on `obj` lets the point through.
bool filters_pass(const SceneObject& obj, Vec2 point, const Camera* camera) {
    for (auto& c : obj.components())
        if (!c->destroyed() && (roles_of(*c) & kFilter) && filter_rejects(*c, point, camera)) return false;
    return true;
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

// Where the ray's world point lies in one object's space, kept down the walk
// so each object costs one step instead of a walk up its chain: `q` is the
// world point (x, y, 0) and `dz` the world direction (0, 0, 1) in the object's
// coordinates; `zr`, `zt` give a local point's world z (zr . p + zt).
struct Frame {
    Vec3 q, dz, zr;
    float zt = 0;

    static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 divided(Vec3 v, Vec3 s) {
        auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
        return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
    }
    // The frame of a child with this local placement.
    Frame child(const Transform& t) const {
        Vec3 lp = t.local_position(), sc = t.local_scale();
        Quat r = t.local_rotation();
        bool turned = r.x != 0 || r.y != 0 || r.z != 0 || r.w != 1;
        Quat inv = r.inverse();
        Frame f;
        Vec3 rel = q - lp;
        f.q = divided(turned ? inv.rotate(rel) : rel, sc);
        f.dz = divided(turned ? inv.rotate(dz) : dz, sc);
        f.zr = (turned ? inv.rotate(zr) : zr).scaled(sc);
        f.zt = dot(zr, lp) + zt;
        return f;
    }
    // The frame of an object's parent, from the transforms themselves.
    static Frame of_parent(const SceneObject& obj, Vec2 world_xy) {
        Frame f;
        Transform* p = obj.transform().parent();
        if (!p) {
            f.q = {world_xy.x, world_xy.y, 0};
            f.dz = {0, 0, 1};
            f.zr = {0, 0, 1};
            return f;
        }
        f.q = p->inverse_transform_point({world_xy.x, world_xy.y, 0});
        f.dz = p->inverse_transform_point({world_xy.x, world_xy.y, 1}) - f.q;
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
    if (x.overlay != y.overlay) return x.overlay;
    if (x.sorting != y.sorting) return x.sorting > y.sorting;
    if (x.depth != y.depth) return x.depth > y.depth;
    return x.distance < y.distance;
}

// One pass over a root canvas's tree for one point. Collects every hit with
// its key, or keeps only the topmost one.
struct RaycastWalk {
    Vec2 point;
    Vec2 world_xy;  // the point in the world, on every plane of constant z
    Camera* camera = nullptr;
    bool overlay = true;
    Vec3 camera_position;
    std::deque<int> counters;  // draw depth per sorting canvas
    std::vector<RaycastResult>* out = nullptr;
    std::vector<SortKey>* keys = nullptr;
    RaycastResult* top = nullptr;
    SortKey* top_key = nullptr;

    struct Ctx {
        SceneObject* canvas_obj = nullptr;
        bool raycaster = false;
        bool blocks = true;
        bool filters = true;
        int sorting = 0;
        int* depth = nullptr;
        Rect parent_rect;  // the parent's rectangle, zero when it has none
        Frame frame;       // the parent's
    };

    void visit(SceneObject& obj, Ctx ctx, bool is_root) {
        if (!obj.active_in_hierarchy()) return;
        LayoutRect* rect = nullptr;
        Canvas* canvas = nullptr;
        bool raycaster = false;
        bool own_blocks = true, ignores_parents = false;
        bool filters = ctx.filters;
        for (auto& comp : obj.components()) {
            Component* c = comp.get();
            if (c->destroyed()) continue;
            uint8_t r = roles_of(*c);
            if (r & kRect) rect = static_cast<LayoutRect*>(c);
            if (is_root) continue;
            if ((r & kCanvas) && !canvas && static_cast<Canvas*>(c)->enabled()) canvas = static_cast<Canvas*>(c);
            if ((r & kRaycaster) && static_cast<GraphicRaycaster*>(c)->enabled()) raycaster = true;
            if (r & kGroup) {
                auto* g = static_cast<CanvasGroup*>(c);
                if (g->enabled()) {
                    own_blocks = own_blocks && g->blocks_raycasts;
                    ignores_parents = ignores_parents || g->ignore_parent_groups;
                }
            }
            if ((r & kFilter) && filters && filter_rejects(*c, point, camera)) filters = false;
        }
        if (!is_root) {
            if (canvas) {
                ctx.canvas_obj = &obj;
                ctx.raycaster = raycaster;
                if (canvas->override_sorting) {
                    ctx.sorting = canvas->sorting_order;
                    ctx.depth = &counters.emplace_back(0);
                }
            }
            // A group that ignores its parents decides with its object's groups alone.
            ctx.blocks = ignores_parents ? own_blocks : (ctx.blocks && own_blocks);
            ctx.filters = filters;
        }
        Rect own = rect ? (is_root ? rect->rect() : rect->rect_in(ctx.parent_rect)) : Rect{};
        Frame frame = ctx.frame.child(obj.transform());
        for (auto& comp : obj.components()) {
            Component* c = comp.get();
            if (c->destroyed() || !(roles_of(*c) & kGraphic)) continue;
            auto* g = static_cast<Graphic*>(c);
            if (!g->is_active_and_enabled()) continue;
            int depth = (*ctx.depth)++;
            if (!ctx.raycaster || !g->raycast_target || !ctx.blocks || !ctx.filters || !rect) continue;
            // The ray meets the rectangle's plane at the object's own world z.
            Vec3 world{world_xy.x, world_xy.y, frame.zt};
            Vec3 local = frame.q + frame.dz * frame.zt;
            if (local.x < own.x || local.x > own.x + own.width || local.y < own.y || local.y > own.y + own.height)
                continue;
            SortKey key{overlay, ctx.sorting, depth, camera ? camera_position.z - world.z : 0};
            RaycastResult* hit = nullptr;
            if (out) {
                hit = &out->emplace_back();
                keys->push_back(key);
            } else if (!top->is_valid() || drawn_above(key, *top_key)) {
                hit = top;
                *top_key = key;
            }
            if (!hit) continue;
            hit->object = &obj;
            hit->module = ctx.canvas_obj;
            hit->event_camera = camera;
            hit->sorting_order = ctx.sorting;
            hit->depth = depth;
            hit->screen_position = point;
            hit->world_position = world;
            hit->distance = key.distance;
        }
        ctx.parent_rect = own;
        ctx.frame = frame;
        auto& kids = obj.children();
        for (size_t i = 0; i < kids.size(); ++i)
            if (!kids[i]->destroyed()) visit(*kids[i], ctx, false);
    }
};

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
    if (root->render_mode == Canvas::RenderMode::Overlay || !root->world_camera) return nullptr;
    return root->world_camera->get<Camera>();
}

Vec2 screen_point_of(const SceneObject& obj) {
    Vec3 world = obj.transform().position();
    if (LayoutRect* r = LayoutRect::of(obj)) {
        auto c = r->world_corners();
        world = (c[0] + c[2]) * 0.5f;
    }
    if (Camera* cam = event_camera_of(obj)) {
        Vec3 s = cam->world_to_screen_point(world);
        return {s.x, s.y};
    }
    return {world.x + Screen::width() / 2, world.y + Screen::height() / 2};
}

}  // namespace ui

EventSystem& EventSystem::current() {
    static EventSystem* es = [] {
        auto* e = new EventSystem();
        Engine::instance().on_reset([e] { *e = EventSystem(); });
        Engine::instance().add_frame_hook(Phase::UiEvents, [e] { e->process_input(); });
        return e;
    }();
    return *es;
}

namespace {

void raycast(Vec2 screen_point, std::vector<RaycastResult>* out, RaycastResult* top) {
    std::vector<Canvas*> roots;
    for (Component* r : ui::enabled_raycasters()) {
        Canvas* c = enabled_canvas(r->owner());
        if (!c) continue;
        Canvas* root = c->root_canvas();
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    std::vector<SortKey> keys;
    SortKey top_key{};
    for (Canvas* root : roots) {
        RaycastWalk w;
        w.point = screen_point;
        w.out = out;
        w.keys = &keys;
        w.top = top;
        w.top_key = &top_key;
        SceneObject& obj = root->owner();
        w.camera = ui::event_camera_of(obj);
        w.overlay = w.camera == nullptr;
        if (w.camera) {
            if (Screen::height() <= 0) continue;  // the camera shows nothing
            w.camera_position = w.camera->owner().transform().position();
            Vec3 p = w.camera->screen_to_world_point(screen_point);
            w.world_xy = {p.x, p.y};
        } else {
            w.world_xy = {screen_point.x - Screen::width() / 2, screen_point.y - Screen::height() / 2};
        }
        RaycastWalk::Ctx ctx;
        ctx.canvas_obj = &obj;
        ctx.raycaster = has_enabled_raycaster(obj);
        ctx.sorting = root->sorting_order;
        ctx.depth = &w.counters.emplace_back(0);
        ctx.blocks = ui::group_blocks_raycasts(obj);
        for (const SceneObject* o = &obj; o && ctx.filters; o = o->parent())
            ctx.filters = filters_pass(*o, screen_point, w.camera);
        ctx.frame = Frame::of_parent(obj, w.world_xy);
        w.visit(obj, ctx, true);
    }
    if (!out) return;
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
    if (selecting_) {
        log::warning("Attempting to select " + (obj ? obj->name() : std::string("null")) +
                     " while already selecting an object.");
        return;
    }
    if (obj == selected_.get()) return;
    selecting_ = true;
    if (SceneObject* old = selected_.get()) ui::execute(*old, K::Deselect, data);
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
    step(s, screen_point, false, false);
    SceneObject* go = s.data.pointer_current_raycast.object.get();
    if (!go) return;
    s.data.scroll_delta = delta;
    ui::execute_hierarchy(*go, K::Scroll, s.data);
    s.data.scroll_delta = {};
}

void EventSystem::exit_all(PointerState& s) {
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
    return m.x * m.x + m.y * m.y >= threshold * threshold;
}

}  // namespace

void EventSystem::step(PointerState& s, Vec2 pos, bool press, bool release) {
    PointerEventData& d = s.data;
    d.delta = s.placed ? pos - d.position : Vec2{};
    d.position = pos;
    s.placed = true;
    d.pointer_current_raycast = raycast_first(pos);
    SceneObject* go = d.pointer_current_raycast.object.get();
    bool touch = s.id >= 0;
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
        d.pointer_drag = go ? ui::get_handler(*go, K::Drag) : nullptr;
        if (SceneObject* drag = d.pointer_drag.get()) ui::execute(*drag, K::InitializePotentialDrag, d);
        SceneObject* pressed = go ? ui::execute_hierarchy(*go, K::PointerDown, d) : nullptr;
        if (!pressed && go) pressed = ui::get_handler(*go, K::PointerClick);
        float now = Time::unscaled_time();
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

    if (release && s.pressed) {
        if (SceneObject* p = d.pointer_press.get()) ui::execute(*p, K::PointerUp, d);
        SceneObject* click = go ? ui::get_handler(*go, K::PointerClick) : nullptr;
        if (click && d.pointer_press.get() == click && d.eligible_for_click) ui::execute(*click, K::PointerClick, d);
        bool dragged = d.dragging && !d.pointer_drag.is_none();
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
            s.placed = false;
        }
    }
}

void EventSystem::process_input() {
    if (input::touch_count() > 0) {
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
        last_mouse_ = input::mouse_position();
        return;
    }
    Vec2 m = input::mouse_position();
    Vec2 wheel = input::scroll_delta();
    bool any = !(m == last_mouse_) || wheel.x != 0 || wheel.y != 0;
    for (int b = 0; b < input::kMouseButtons; ++b)
        any = any || input::mouse_down(b) || input::mouse_up(b) || input::mouse_held(b);
    last_mouse_ = m;
    if (any) mouse_active_ = true;
    if (!mouse_active_) return;
    for (int b = 0; b < input::kMouseButtons; ++b) {
        bool down = input::mouse_down(b), up = input::mouse_up(b);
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

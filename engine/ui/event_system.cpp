#include "engine/ui/event_system.h"

#include <algorithm>
#include <deque>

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

bool filter_active(const Component& c) {
    if (c.destroyed()) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->is_active_and_enabled();
    return true;
}

// Whether every active raycast filter on `obj` lets the point through.
bool filters_pass(const SceneObject& obj, Vec2 point, const Camera* camera) {
    for (auto& c : obj.components())
        if (auto* f = dynamic_cast<const RaycastFilter*>(c.get()))
            if (filter_active(*c) && !f->is_raycast_location_valid(point, camera)) return false;
    return true;
}

// Ray blocking after the enabled canvas groups on `obj`, given the state above it.
bool blocks_after(const SceneObject& obj, bool above) {
    bool blocks = above;
    for (CanvasGroup* g : obj.get_all<CanvasGroup>()) {
        if (!g->enabled()) continue;
        blocks = g->ignore_parent_groups ? g->blocks_raycasts : (above && g->blocks_raycasts);
        if (g->ignore_parent_groups) break;
    }
    return blocks;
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

// One pass over a root canvas's tree for one point.
struct RaycastWalk {
    Vec2 point;
    Camera* camera = nullptr;
    bool overlay = true;
    Vec3 camera_position;
    std::deque<int> counters;  // draw depth per sorting canvas
    std::vector<RaycastResult>* out = nullptr;

    struct Ctx {
        SceneObject* canvas_obj = nullptr;
        bool raycaster = false;
        bool blocks = true;
        bool filters = true;
        int sorting = 0;
        int* depth = nullptr;
    };

    void visit(SceneObject& obj, Ctx ctx, bool is_root) {
        if (!obj.active_in_hierarchy()) return;
        if (!is_root) {
            if (Canvas* c = enabled_canvas(obj)) {
                ctx.canvas_obj = &obj;
                ctx.raycaster = has_enabled_raycaster(obj);
                if (c->override_sorting) {
                    ctx.sorting = c->sorting_order;
                    ctx.depth = &counters.emplace_back(0);
                }
            }
            ctx.blocks = blocks_after(obj, ctx.blocks);
            if (ctx.filters) ctx.filters = filters_pass(obj, point, camera);
        }
        for (auto& comp : obj.components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || g->destroyed() || !g->is_active_and_enabled()) continue;
            int depth = (*ctx.depth)++;
            if (!ctx.raycaster || !g->raycast_target || !ctx.blocks || !ctx.filters) continue;
            LayoutRect* rect = g->layout_rect();
            if (!rect || !ui::rectangle_contains_screen_point(*rect, point, camera)) continue;
            RaycastResult hit;
            hit.object = &obj;
            hit.module = ctx.canvas_obj;
            hit.event_camera = camera;
            hit.sorting_order = ctx.sorting;
            hit.depth = depth;
            hit.screen_position = point;
            ui::screen_point_to_world_point_in_rectangle(*rect, point, camera, hit.world_position);
            hit.distance = camera ? camera_position.z - hit.world_position.z : 0;
            out->push_back(std::move(hit));
        }
        auto kids = obj.children();
        for (auto& k : kids)
            if (!k->destroyed()) visit(*k, ctx, false);
    }
};

struct SortKey {
    bool overlay;
    int sorting;
    int depth;
    float distance;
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

void EventSystem::raycast_all(Vec2 screen_point, std::vector<RaycastResult>& out) const {
    out.clear();
    std::vector<Canvas*> roots;
    for (Component* r : ui::enabled_raycasters()) {
        Canvas* c = enabled_canvas(r->owner());
        if (!c) continue;
        Canvas* root = c->root_canvas();
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    std::vector<SortKey> keys;
    for (Canvas* root : roots) {
        RaycastWalk w;
        w.point = screen_point;
        w.out = &out;
        SceneObject& obj = root->owner();
        w.camera = ui::event_camera_of(obj);
        w.overlay = w.camera == nullptr;
        if (w.camera) w.camera_position = w.camera->owner().transform().position();
        RaycastWalk::Ctx ctx;
        ctx.canvas_obj = &obj;
        ctx.raycaster = has_enabled_raycaster(obj);
        ctx.sorting = root->sorting_order;
        ctx.depth = &w.counters.emplace_back(0);
        ctx.blocks = ui::group_blocks_raycasts(obj);
        for (const SceneObject* o = &obj; o && ctx.filters; o = o->parent())
            ctx.filters = filters_pass(*o, screen_point, w.camera);
        size_t before = out.size();
        w.visit(obj, ctx, true);
        for (size_t i = before; i < out.size(); ++i)
            keys.push_back({w.overlay, out[i].sorting_order, out[i].depth, out[i].distance});
    }
    std::vector<size_t> order(out.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const SortKey& x = keys[a];
        const SortKey& y = keys[b];
        if (x.overlay != y.overlay) return x.overlay;
        if (x.sorting != y.sorting) return x.sorting > y.sorting;
        if (x.depth != y.depth) return x.depth > y.depth;
        return x.distance < y.distance;
    });
    std::vector<RaycastResult> sorted;
    sorted.reserve(out.size());
    for (size_t i : order) sorted.push_back(std::move(out[i]));
    out = std::move(sorted);
}

SceneObject* EventSystem::raycast_top(Vec2 screen_point) const {
    std::vector<RaycastResult> hits;
    raycast_all(screen_point, hits);
    return hits.empty() ? nullptr : hits.front().object.get();
}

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
    std::vector<RaycastResult> hits;
    raycast_all(pos, hits);
    d.pointer_current_raycast = hits.empty() ? RaycastResult{} : hits.front();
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

/*
 * Builds the meshes of graphics, images and text, and runs what a button press triggers. A change
 * marks a graphic dirty and queues it; the rebuild pass then fills its mesh and lets each modifier
 * on the same object rewrite it. Shadow and outline work on a flat triangle list, which they take
 * from the mesh and put back. A press runs the stored calls, found by method name, before the
 * click listeners.
 */
#include "engine/ui/widgets.h"

#include <cmath>

#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/render_texture.h"
#include "engine/runtime.h"
#include "engine/ui/canvas_update.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_metric.h"

namespace eng {

Color32 Color32::from(Color c) {
    auto to8 = [](float v) {
        float x = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint8_t>(std::lround(x * 255));
    };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

void UiMesh::add_quad(const UiVertex (&v)[4]) {
    // Taken before the vertices are added, so the indices point at this quad: with 4 vertices
    // present, they are 4, 5, 6, 6, 7, 4. The corners must run round the edge, since both
    // triangles share the diagonal from corner 0 to corner 2.
    int base = static_cast<int>(vertices.size());
    for (const UiVertex& x : v) vertices.push_back(x);
    for (int k : {0, 1, 2, 2, 3, 0}) indices.push_back(base + k);
}

// Writes one vertex per index, so a quad of 4 vertices becomes 6 and no two triangles share a
// vertex. An index outside the vertex list is skipped.
std::vector<UiVertex> UiMesh::triangle_stream() const {
    std::vector<UiVertex> out;
    out.reserve(indices.size());
    for (int i : indices)
        if (i >= 0 && static_cast<size_t>(i) < vertices.size()) out.push_back(vertices[static_cast<size_t>(i)]);
    return out;
}

void UiMesh::set_triangle_stream(std::vector<UiVertex> stream) {
    vertices = std::move(stream);
    // Leftover vertices that do not fill a triangle are dropped: a stream of 8 keeps 6. The
    // indices then simply count up.
    size_t whole = vertices.size() - vertices.size() % 3;
    vertices.resize(whole);
    indices.resize(whole);
    for (size_t i = 0; i < whole; ++i) indices[i] = static_cast<int>(i);
}

// ---------------------------------------------------------------- Graphic

float Graphic::effective_alpha() const { return color.a * (attached() ? ui::group_alpha(owner()) : 1.f); }

Canvas* Graphic::canvas() const { return attached() ? owner().get_in_parent<Canvas>() : nullptr; }

namespace {
Rect graphic_rect(const Graphic& g) {
    LayoutRect* r = g.layout_rect();
    return r ? r->rect() : Rect{};
}

void quad(UiMesh& mesh, Rect r, Color32 c, Rect uv = {0, 0, 1, 1}) {
    UiVertex v[4]{};
    v[0].position = {r.x, r.y, 0};
    v[1].position = {r.x, r.y + r.height, 0};
    v[2].position = {r.x + r.width, r.y + r.height, 0};
    v[3].position = {r.x + r.width, r.y, 0};
    v[0].uv0 = {uv.x, uv.y};
    v[1].uv0 = {uv.x, uv.y + uv.height};
    v[2].uv0 = {uv.x + uv.width, uv.y + uv.height};
    v[3].uv0 = {uv.x + uv.width, uv.y};
    for (auto& x : v) x.color = c;
    mesh.add_quad(v);
}
}  // namespace

void Graphic::populate_mesh(UiMesh& mesh) const { quad(mesh, graphic_rect(*this), Color32::from(color)); }

UiMesh Graphic::mesh() const {
    UiMesh m;
    populate_mesh(m);
    if (!attached()) return m;
    // A snapshot: a modifier may add or remove components.
    std::vector<Ref<Component>> mods;
    for (auto& c : owner().components())
        if (!c->destroyed() && dynamic_cast<MeshModifier*>(c.get())) mods.emplace_back(c.get());
    // Each reference is looked up again, since an earlier modifier may have removed this
    // component. Modifiers run in component order and see the previous one's result, so an outline
    // after a shadow outlines the shadow too.
    for (auto& r : mods)
        if (Component* c = r.get()) dynamic_cast<MeshModifier*>(c)->modify_mesh(m);
    return m;
}

void Graphic::set_color(Color c) {
    if (c == color) return;
    color = c;
    set_vertices_dirty();
}

namespace {
// Two lists that swap at each pass, so registering a redraw reuses the
// storage of earlier frames instead of allocating.
struct DirtyGraphics {
    // Requests waiting for the next pass.
    std::vector<Ref<Graphic>> list;
    // Empty between passes; kept for its allocated storage.
    std::vector<Ref<Graphic>> pending;
};
DirtyGraphics& dirty_graphics() {
    canvas_update::ensure_scheduled();
    return reset_static<DirtyGraphics>();
}
}  // namespace

void Graphic::set_vertices_dirty() {
    // The flag keeps a graphic in the list once however often it changes before the pass. A
    // request from an inactive or disabled graphic is dropped, not stored.
    if (!is_active_and_enabled() || dirty_) return;
    dirty_ = true;
    dirty_graphics().list.emplace_back(this);
}

void Graphic::rebuild_dirty() {
    // Requests made during the pass wait for the next frame.
    DirtyGraphics& dirty = dirty_graphics();
    std::vector<Ref<Graphic>> pending;
    // The first swap takes the spare storage, the second trades it for the waiting requests. The
    // list is then empty but keeps capacity, and requests added during the loop do not touch the
    // vector being walked.
    pending.swap(dirty.pending);
    pending.swap(dirty.list);
    for (auto& r : pending) {
        Graphic* g = r.get();
        if (!g || !g->dirty_) continue;
        // Cleared before the rebuild, so a change made while the mesh is being built can queue the
        // graphic again.
        g->dirty_ = false;
        if (!g->is_active_and_enabled()) continue;
        guarded("", [g] { g->drawn_ = g->mesh(); }, g);
    }
    pending.clear();
    // Hands the emptied vector back, so its capacity serves a later pass.
    dirty.pending.swap(pending);
}

// ---------------------------------------------------------------- mesh effects

Graphic* MeshEffect::graphic() const { return attached() ? owner().get<Graphic>() : nullptr; }

void MeshEffect::on_enable() {
    if (Graphic* g = graphic()) g->set_vertices_dirty();
}

void MeshEffect::on_disable() {
    // The drawn mesh still contains the effect; the rebuild leaves it out because modify_mesh
    // returns early for a disabled effect.
    if (Graphic* g = graphic()) g->set_vertices_dirty();
}

// Appends an unchanged copy of the vertices in [start, end), then shifts and recolours the
// originals in place. The shadow thus comes earlier in the stream than the plain copy: 6 vertices
// become 12, with 0 to 5 the shadow and 6 to 11 the original. Callers that chain passes rely on
// this layout.
void Shadow::apply_shadow(std::vector<UiVertex>& verts, Color32 color, size_t start, size_t end, float x,
                          float y) const {
    verts.reserve(verts.size() + (end - start));
    for (size_t i = start; i < end; ++i) {
        UiVertex v = verts[i];
        verts.push_back(v);
        v.position.x += x;
        v.position.y += y;
        Color32 c = color;
        // Scales the shadow's alpha by the vertex's own, still unchanged at this point: 128 and
        // 128 give 16384 / 255, cut to 64.
        if (use_graphic_alpha) c.a = static_cast<uint8_t>(c.a * verts[i].color.a / 255);
        v.color = c;
        verts[i] = v;
    }
}

void Shadow::modify_mesh(UiMesh& mesh) {
    if (!is_active_and_enabled()) return;
    std::vector<UiVertex> verts = mesh.triangle_stream();
    apply_shadow(verts, Color32::from(effect_color), 0, verts.size(), effect_distance.x, effect_distance.y);
    mesh.set_triangle_stream(std::move(verts));
}

void Outline::modify_mesh(UiMesh& mesh) {
    if (!is_active_and_enabled()) return;
    std::vector<UiVertex> verts = mesh.triangle_stream();
    const Color32 c = Color32::from(effect_color);
    const float x = effect_distance.x, y = effect_distance.y;
    // Each pass turns the plain copy the previous one left at the end into a shadow.
    size_t start = 0, end = verts.size();
    // Four passes take 6 vertices to 12, 18, 24 and 30. Moving start to the old end makes each
    // pass work on the plain copy alone, so earlier shadows are not shadowed again and the last 6
    // vertices are the original.
    for (Vec2 d : {Vec2{x, y}, Vec2{x, -y}, Vec2{-x, y}, Vec2{-x, -y}}) {
        apply_shadow(verts, c, start, end, d.x, d.y);
        start = end;
        end = verts.size();
    }
    mesh.set_triangle_stream(std::move(verts));
}

// ---------------------------------------------------------------- Image

Sprite* Image::active_sprite() const { return override_sprite ? override_sprite.get() : sprite.get(); }

void Image::set_native_size() {
    Sprite* s = active_sprite();
    LayoutRect* r = layout_rect();
    if (!s || !r) return;
    float w = s->width, h = s->height;
    // The texture's size stands in only when neither sprite dimension is positive; one positive
    // dimension keeps both sprite values.
    if (w <= 0 && h <= 0 && s->texture) {
        w = static_cast<float>(s->texture->width);
        h = static_cast<float>(s->texture->height);
    }
    r->set_size_delta({w, h});
}

void RawImage::set_native_size() {
    LayoutRect* r = layout_rect();
    Texture* t = texture.get();
    if (!t || !r) return;
    float w = 0, h = 0;
    if (auto* plain = dynamic_cast<Texture2D*>(t)) {
        w = static_cast<float>(plain->width);
        h = static_cast<float>(plain->height);
    } else if (auto* target = dynamic_cast<RenderTexture*>(t)) {
        w = static_cast<float>(target->width());
        h = static_cast<float>(target->height());
    } else {
        return;
    }
    // The size covers just the part of the texture shown: a texture 256 wide with a uv width of
    // 0.5 gives 128. Other texture kinds returned above and leave the size alone.
    r->set_size_delta({w * uv_rect.width, h * uv_rect.height});
}

void Image::populate_mesh(UiMesh& mesh) const {
    Rect r = graphic_rect(*this);
    Color32 c = Color32::from(color);
    if (type != Type::Filled || fill_method == FillMethod::Radial90 || fill_method == FillMethod::Radial180 ||
        fill_method == FillMethod::Radial360) {
        // Radial fills keep the whole quad: the cut is the renderer's business.
        if (type == Type::Filled && fill_amount_ <= 0) return;
        quad(mesh, r, c);
        return;
    }
    if (fill_amount_ <= 0) return;
    Rect part = r, uv{0, 0, 1, 1};
    bool horizontal = fill_method == FillMethod::Horizontal;
    // Origin 0 fills from the left (bottom), 1 from the right (top).
    if (horizontal) {
        // The uv range shrinks with the quad, so the picture is cut off rather than squeezed. For
        // a width of 200 filled to 0.25 from origin 1, the part is 50 wide and starts at r.x +
        // 150, with uv.x 0.75 and uv.width 0.25.
        part.width = r.width * fill_amount_;
        uv.width = fill_amount_;
        if (fill_origin == 1) {
            part.x = r.x + r.width - part.width;
            uv.x = 1 - fill_amount_;
        }
    } else {
        part.height = r.height * fill_amount_;
        uv.height = fill_amount_;
        if (fill_origin == 1) {
            part.y = r.y + r.height - part.height;
            uv.y = 1 - fill_amount_;
        }
    }
    quad(mesh, part, c, uv);
}

// ---------------------------------------------------------------- Text

void Text::set_text(std::string value) {
    if (value == text) return;
    text = std::move(value);
    set_vertices_dirty();
}

void Text::populate_mesh(UiMesh& mesh) const {
    TextLayout layout = generate();
    // The layout's vertices are read four to a quad; an incomplete group at the end is ignored.
    for (size_t i = 0; i + 3 < layout.vertices.size(); i += 4) {
        UiVertex q[4] = {layout.vertices[i], layout.vertices[i + 1], layout.vertices[i + 2], layout.vertices[i + 3]};
        mesh.add_quad(q);
    }
}

// Passing 0 as the width turns wrapping off, so this is the widest line between "\n" breaks,
// whatever the current rect: "ab\nabcd" at size 10 gives 20.
float Text::preferred_width() const {
    float w = 0;
    for (const std::string& line : text_metric::lines(text, static_cast<float>(font_size), 0))
        w = std::max(w, text_metric::width(line, static_cast<float>(font_size)));
    return w;
}

std::vector<std::string> Text::lines() const {
    // Stays 0 when wrapping is off or there is no layout rect, and the text is then split at "\n"
    // only.
    float max_width = 0;
    if (wrap)
        if (LayoutRect* r = layout_rect()) max_width = r->rect().width;
    return text_metric::lines(text, static_cast<float>(font_size), max_width);
}

// With wrapping on, the result depends on the rect's current width, so the width must be settled
// first. Three lines at size 20 and spacing 1 give 72; empty text still counts as one line.
float Text::preferred_height() const {
    return static_cast<float>(lines().size()) * text_metric::line_height(static_cast<float>(font_size), line_spacing);
}

// ---------------------------------------------------------------- selectables

void UiEvent::invoke() const {
    // A copy, so a listener that adds or removes others does not disturb the loop; the change
    // counts from the next call.
    auto snapshot = listeners_;
    for (auto& l : snapshot)
        if (*l) (*l)();
}

namespace {
// Set once by the game at start-up; never reset.
PersistentCall::Forwarder& call_forwarder() {
    static PersistentCall::Forwarder forwarder;
    return forwarder;
}

// Besides the method, this sets self to the object just searched, or to null when it has no
// reflection data. Methods are matched by name and argument count.
const rt::MethodInfo* method_of(Object& o, const std::string& name, size_t argc, rt::Reflected*& self) {
    self = dynamic_cast<rt::Reflected*>(&o);
    if (!self) return nullptr;
    return rt::find_method_by_count(self->GetClass(), name, argc, false);
}
}  // namespace

// Does nothing once the target is gone. The target itself is searched first, then, if it is a
// scene object, its live components in order, and the first match wins. Failing that, the
// forwarder gets the call, and a warning is logged unless it returns true.
void PersistentCall::invoke() const {
    Object* t = target.get();
    if (!t) return;
    rt::Reflected* self = nullptr;
    const rt::MethodInfo* m = method_of(*t, method, args.size(), self);
    if (!m)
        if (auto* so = dynamic_cast<SceneObject*>(t))
            for (auto& c : so->components()) {
                if (c->destroyed()) continue;
                // Each try overwrites self, so stopping at the first match keeps self and m
                // belonging to the same component.
                if ((m = method_of(*c, method, args.size(), self))) break;
            }
    if (!m) {
        if (call_forwarder() && call_forwarder()(*t, method, args)) return;
        log::warning("no operation " + method + " on " + t->name() + " for a stored click call");
        return;
    }
    rt::Args values;
    for (const std::string& a : args) values.emplace_back(a);
    m->invoke(self, values);
}

void PersistentCall::set_forwarder(Forwarder forwarder) { call_forwarder() = std::move(forwarder); }

// An unattached selectable has no owner to ask, so its own flag alone decides.
bool Selectable::is_interactable() const { return interactable && (!attached() || ui::group_interactable(owner())); }

void Selectable::select() {
    EventSystem& es = EventSystem::current();
    if (es.already_selecting()) return;
    es.set_selected_game_object(&owner());
}

void Button::on_pointer_event(EventTriggerType kind, PointerEventData& data) {
    switch (kind) {
        case EventTriggerType::PointerDown: on_pointer_down(data); return;
        case EventTriggerType::PointerUp: on_pointer_up(data); return;
        case EventTriggerType::PointerClick:
            if (is_active_and_enabled() && is_interactable()) press();
            return;
        default: return;
    }
}

void Button::on_pointer_down(PointerEventData& data) {
    if (data.button == PointerEventData::InputButton::Left) pointer_down_ = true;
}

void Button::on_pointer_up(PointerEventData& data) {
    if (data.button == PointerEventData::InputButton::Left) pointer_down_ = false;
}

void Button::press() {
    // Copies: a listener may change the button's lists.
    auto calls = persistent_calls;
    // Stored calls run in list order and all come before the listeners; one that finds no method
    // does not stop the rest.
    for (const PersistentCall& c : calls) c.invoke();
    on_click.invoke();
}

}  // namespace eng

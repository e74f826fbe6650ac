#include "engine/ui/widgets.h"

#include <cmath>

#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/ui/canvas.h"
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
    int base = static_cast<int>(vertices.size());
    for (const UiVertex& x : v) vertices.push_back(x);
    for (int k : {0, 1, 2, 2, 3, 0}) indices.push_back(base + k);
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
    for (auto& c : owner().components())
        if (!c->destroyed())
            if (auto* mod = dynamic_cast<MeshModifier*>(c.get())) mod->modify_mesh(m);
    return m;
}

// ---------------------------------------------------------------- Image

Sprite* Image::active_sprite() const { return override_sprite ? override_sprite.get() : sprite.get(); }

void Image::set_native_size() {
    Sprite* s = active_sprite();
    LayoutRect* r = layout_rect();
    if (!s || !r) return;
    float w = s->width, h = s->height;
    if (w <= 0 && h <= 0 && s->texture) {
        w = static_cast<float>(s->texture->width);
        h = static_cast<float>(s->texture->height);
    }
    r->set_size_delta({w, h});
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

float Text::preferred_width() const {
    float w = 0;
    for (const std::string& line : text_metric::lines(text, static_cast<float>(font_size), 0))
        w = std::max(w, text_metric::width(line, static_cast<float>(font_size)));
    return w;
}

std::vector<std::string> Text::lines() const {
    float max_width = 0;
    if (wrap)
        if (LayoutRect* r = layout_rect()) max_width = r->rect().width;
    return text_metric::lines(text, static_cast<float>(font_size), max_width);
}

float Text::preferred_height() const {
    return static_cast<float>(lines().size()) * text_metric::line_height(static_cast<float>(font_size), line_spacing);
}

// ---------------------------------------------------------------- selectables

void UiEvent::invoke() const {
    auto snapshot = listeners_;
    for (auto& l : snapshot)
        if (*l) (*l)();
}

namespace {
const rt::MethodInfo* method_of(Object& o, const std::string& name, size_t argc, rt::Reflected*& self) {
    self = dynamic_cast<rt::Reflected*>(&o);
    if (!self) return nullptr;
    return rt::find_method_by_count(self->GetClass(), name, argc, false);
}
}  // namespace

void PersistentCall::invoke() const {
    Object* t = target.get();
    if (!t) return;
    rt::Reflected* self = nullptr;
    const rt::MethodInfo* m = method_of(*t, method, args.size(), self);
    if (!m)
        if (auto* so = dynamic_cast<SceneObject*>(t))
            for (auto& c : so->components()) {
                if (c->destroyed()) continue;
                if ((m = method_of(*c, method, args.size(), self))) break;
            }
    if (!m) {
        log::warning("no operation " + method + " on " + t->name() + " for a stored click call");
        return;
    }
    rt::Args values;
    for (const std::string& a : args) values.emplace_back(a);
    m->invoke(self, values);
}

bool Selectable::is_interactable() const { return interactable && (!attached() || ui::group_interactable(owner())); }

void Button::on_pointer_event(EventTriggerType kind, PointerEventData&) {
    if (kind != EventTriggerType::PointerClick || !is_active_and_enabled() || !is_interactable()) return;
    press();
}

void Button::press() {
    // Copies: a listener may change the button's lists.
    auto calls = persistent_calls;
    for (const PersistentCall& c : calls) c.invoke();
    on_click.invoke();
}

}  // namespace eng

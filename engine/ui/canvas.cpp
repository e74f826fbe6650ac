/*
 * Answers size and sorting questions about canvases by walking up the scene tree anew on each
 * call, so a canvas that is re-parented or disabled shows up in the next answer. Canvas::area
 * divides the screen by the factor of the scaler beside the root canvas. Changes to the screen or
 * to a scaler note the affected rectangles, write the new values and then hand the old rectangles
 * to the layout. The group queries share one upward walk and differ only in how they fold the
 * values.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <vector>

#include "engine/runtime.h"
#include "engine/ui/rect.h"

namespace eng {

namespace {

struct ScreenSize {
    float width = 1920;
    float height = 1080;
};

ScreenSize& screen() { return reset_static<ScreenSize>(); }

// Runs `change` and re-lays out every root canvas of the loaded scenes whose area it moved.
template <class F>
void relayout_roots(F&& change) {
    std::vector<std::pair<LayoutRect*, Rect>> roots;
    for (Scene* scene : Scenes::loaded())
        for (auto& root : scene->roots())
            root->walk([&](const SceneObject& o) {
                if (auto* c = o.get<Canvas>(); c && c->is_root())
                    if (auto* r = LayoutRect::of(o)) roots.emplace_back(r, r->rect());
                return true;
            });
    // The rectangles above are collected before this runs, because each one is handed on as the
    // old value; read afterwards, there would be no earlier area to report.
    change();
    for (auto& [r, old] : roots) r->layout_changed_externally(old);
}

}  // namespace

float Screen::width() { return screen().width; }
float Screen::height() { return screen().height; }

void Screen::set_size(float width, float height) {
    relayout_roots([&] {
        screen().width = width;
        screen().height = height;
        SceneEpochs::touch_structure();
    });
}

// ---------------------------------------------------------------- Canvas

namespace {
// The first enabled canvas on `o`, or null.
Canvas* enabled_canvas_on(const SceneObject& o) {
    Canvas* first = o.get<Canvas>();
    if (!first || first->enabled()) return first;
    for (Canvas* c : o.get_all<Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}
}  // namespace

bool Canvas::is_root() const {
    if (!attached()) return true;
    // The walk starts at the parent, so the canvas's own enabled state plays no part, and a
    // disabled canvas above does not make this one nested.
    for (SceneObject* o = owner().parent(); o; o = o->parent())
        if (enabled_canvas_on(*o)) return false;
    return true;
}

Canvas* Canvas::root_canvas() {
    Canvas* found = this;
    if (!attached()) return found;
    for (SceneObject* o = owner().parent(); o; o = o->parent())
        if (Canvas* c = enabled_canvas_on(*o)) found = c;
    return found;
}

int Canvas::effective_sorting_order() const {
    if (override_sorting || is_root() || !attached()) return sorting_order;
    for (SceneObject* o = owner().parent(); o; o = o->parent())
        if (Canvas* c = enabled_canvas_on(*o)) return c->effective_sorting_order();
    // With a root of order 5, a middle canvas overriding with 9 and a plain leaf, the leaf asks
    // the middle one and gets 9, never reaching the root.
    return sorting_order;
}

float Canvas::scale_factor() const {
    auto* self = const_cast<Canvas*>(this);
    Canvas* root = self->root_canvas();
    if (!root->attached()) return 1;
    if (auto* scaler = root->owner().get<CanvasScaler>(); scaler && scaler->enabled()) return scaler->factor();
    return 1;
}

Vec2 Canvas::area() const {
    float f = scale_factor();
    // A factor of zero, as from a constant_factor of 0, would divide by zero, so the area falls
    // back to screen pixels.
    if (f <= 0) f = 1;
    return {Screen::width() / f, Screen::height() / f};
}

// ---------------------------------------------------------------- CanvasScaler

float CanvasScaler::factor() const {
    if (mode == Mode::ConstantPixelSize) return constant_factor;
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1;
    float lw = std::log2(Screen::width() / reference_resolution.x);
    float lh = std::log2(Screen::height() / reference_resolution.y);
    // Blending the logarithms gives a geometric mean: 1920 x 1080 against 800 x 600 has ratios 2.4
    // and 1.8, and a match of 0.5 yields sqrt(2.4 * 1.8), about 2.08.
    float blend = lw + (lh - lw) * match_width_or_height;
    return std::pow(2.0f, blend);
}

void CanvasScaler::configure(Mode m, Vec2 reference, float match, float constant) {
    LayoutRect* r = attached() ? LayoutRect::of(owner()) : nullptr;
    Rect before = r ? r->rect() : Rect{};
    mode = m;
    reference_resolution = reference;
    match_width_or_height = match;
    constant_factor = constant;
    SceneEpochs::touch_structure();
    if (r) r->layout_changed_externally(before);
}

// ---------------------------------------------------------------- groups

namespace {
template <class F>
void each_group(const SceneObject& obj, F&& visit) {
    for (const SceneObject* o = &obj; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->get_all<CanvasGroup>()) {
            if (!g->enabled()) continue;
            visit(*g);
            // Only noted here, not acted on, so the remaining groups on the same object still
            // count before the walk ends.
            if (g->ignore_parent_groups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float ui::group_alpha(const SceneObject& obj) {
    float a = 1;
    each_group(obj, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool ui::group_interactable(const SceneObject& obj) {
    bool on = true;
    each_group(obj, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool ui::group_blocks_raycasts(const SceneObject& obj) {
    bool on = true;
    each_group(obj, [&](const CanvasGroup& g) { on = on && g.blocks_raycasts; });
    return on;
}

}  // namespace eng

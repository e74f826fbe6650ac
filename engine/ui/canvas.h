#pragma once
// Canvases, the scaler, raycasters and canvas groups.
//
// A canvas with no canvas above it is a root: its area is the screen divided by
// its scaler's factor. A nested canvas draws in its root's order unless it
// overrides sorting. Canvas groups multiply their alpha down the tree and can
// switch interaction and ray blocking off for everything below them, up to a
// group that ignores its parents.
#include "engine/math.h"
#include "engine/scene.h"

namespace eng {

// The screen in pixels (1920 x 1080 until a host or test sets it).
struct Screen {
    static float width();
    static float height();
    // Re-lays out every root canvas.
    static void set_size(float width, float height);
};

class Canvas : public Behaviour {
public:
    enum class RenderMode { Overlay, Camera, World };
    using KitSlotClass = Canvas;
    static constexpr KitSlot kKitSlot = KitSlot::Canvas;

    Canvas() : Behaviour(KitSlot::Canvas) {}
    Canvas(const Canvas&) = default;
    ENG_CLONEABLE(Canvas)

    RenderMode render_mode = RenderMode::Overlay;
    // Camera mode: the camera object and the plane's distance before it. Without
    // a camera the canvas acts as an overlay.
    Ref<SceneObject> world_camera;
    float plane_distance = 100;
    bool override_sorting = false;
    int sorting_order = 0;

    // No enabled canvas above it.
    bool is_root() const;
    Canvas* root_canvas();
    // The order it draws in: its own when root or overriding, else its parent canvas's.
    int effective_sorting_order() const;
    // The root's scaler factor (1 without a scaler).
    float scale_factor() const;
    // A root canvas's area in canvas units.
    Vec2 area() const;
};

// Sets the root canvas's scale factor on the same object.
class CanvasScaler : public Behaviour {
public:
    enum class Mode { ConstantPixelSize, ScaleWithScreenSize };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;
    ENG_CLONEABLE(CanvasScaler)

    Mode mode = Mode::ConstantPixelSize;
    float constant_factor = 1;
    Vec2 reference_resolution{800, 600};
    // 0: match the width, 1: the height, between: a logarithmic blend.
    float match_width_or_height = 0;

    // ScaleWithScreenSize: 2 ^ lerp(log2(W / ref.x), log2(H / ref.y), match).
    float factor() const;
    // Sets every value at once and re-lays out the canvas (plain field writes
    // take effect at the next layout change).
    void configure(Mode m, Vec2 reference, float match, float constant = 1);
};

// Marks a canvas whose graphics pointers can hit.
class GraphicRaycaster : public Behaviour {
public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster&) = default;
    ENG_CLONEABLE(GraphicRaycaster)
    bool ignore_reversed_graphics = true;

protected:
    // The event system raycasts the canvases of enabled raycasters.
    void on_enable() override;
    void on_disable() override;
};

class CanvasGroup : public Behaviour {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;
    ENG_CLONEABLE(CanvasGroup)

    float alpha = 1;
    bool interactable = true;
    bool blocks_raycasts = true;
    bool ignore_parent_groups = false;
};

namespace ui {
// What the enabled canvas groups on `obj` and its ancestors make of it, up to
// and including the first group that ignores its parents.
float group_alpha(const SceneObject& obj);
bool group_interactable(const SceneObject& obj);
bool group_blocks_raycasts(const SceneObject& obj);
}  // namespace ui

}  // namespace eng

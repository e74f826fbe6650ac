#pragma once
// The UI kit's widgets: graphics (images, raw images, texts) with the mesh
// they generate, and selectables (buttons) with their click listeners.
//
// A graphic's mesh is made on demand: the widget fills it from its rectangle,
// then every mesh modifier on its object changes it, in component order.
// Besides, a graphic asks for a rebuild (set_vertices_dirty: on enable, on a
// change through its setters, or from a modifier); the canvas phase of the
// frame rebuilds every graphic that asked, once, and keeps the result as the
// drawn mesh. Modifiers that keep state between rebuilds (animated texts)
// see exactly those rebuilds.
// Texts use one headless metric (see text_metric.h), so every size that
// depends on text is the same on every machine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "engine/ui_events.h"

namespace eng {

class Canvas;

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
    static Color32 from(Color c);
};

struct UiVertex {
    Vec3 position;
    Color32 color;
    Vec2 uv0, uv1, uv2, uv3;
    Vec3 normal;
    Vec4 tangent;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<int> indices;
    void clear() {
        vertices.clear();
        indices.clear();
    }
    // Two triangles over the last four vertices added (0-1-2, 2-3-0).
    void add_quad(const UiVertex (&v)[4]);
    // The mesh as a triangle list: one vertex per index, in index order.
    std::vector<UiVertex> triangle_stream() const;
    // Replaces the mesh by a triangle list (three vertices per triangle).
    void set_triangle_stream(std::vector<UiVertex> stream);
};

// A component that changes the mesh of the graphic on its object.
class MeshModifier {
public:
    virtual ~MeshModifier() = default;
    virtual void modify_mesh(UiMesh& mesh) = 0;
};

// How a graphic meets the soft masks above it (engine/ui/mask.h): drawn
// regardless, only inside their shapes, or only outside them.
enum class SoftMaskInteraction { None, VisibleInside, VisibleOutside };

class Graphic : public Behaviour {
public:
    using KitSlotClass = Graphic;
    static constexpr KitSlot kKitSlot = KitSlot::Graphic;
    Ref<Material> material;
    Color color{1, 1, 1, 1};
    bool raycast_target = true;
    // Headless nothing is cut: the setting is state that tests read.
    SoftMaskInteraction soft_mask_interaction = SoftMaskInteraction::None;

    // color.a times the alpha of the canvas groups above it.
    float effective_alpha() const;
    // The nearest canvas at or above the object, or null.
    Canvas* canvas() const;
    LayoutRect* layout_rect() const { return attached() ? LayoutRect::of(owner()) : nullptr; }
    // The generated mesh after every modifier ran: a rebuild, made now.
    UiMesh mesh() const;
    void set_color(Color c);

    // Asks for a rebuild in this frame's canvas phase (the next frame's once
    // that has passed); ignored while the graphic is not active and enabled.
    void set_vertices_dirty();
    bool vertices_dirty() const { return dirty_; }
    // The mesh of the last rebuild of the canvas phase (empty before one).
    const UiMesh& drawn_mesh() const { return drawn_; }
    // The canvas phase's work: rebuilds every graphic that asked.
    static void rebuild_dirty();

protected:
    Graphic() : Behaviour(KitSlot::Graphic) {}
    Graphic(const Graphic&) = default;
    void on_enable() override { set_vertices_dirty(); }
    // Fills the mesh as the widget draws itself: by default one quad over the
    // rectangle, corners bottom-left, top-left, top-right, bottom-right.
    virtual void populate_mesh(UiMesh& mesh) const;

private:
    bool dirty_ = false;
    UiMesh drawn_;
};

// A component that changes its object's graphic's mesh at every rebuild;
// enabling or disabling it asks the graphic for a rebuild. Its modify_mesh
// does nothing while it is not active and enabled.
class MeshEffect : public Behaviour, public MeshModifier {
public:
    // The graphic on the same object, or null.
    Graphic* graphic() const;

protected:
    explicit MeshEffect(uint32_t hooks = 0) : Behaviour(hooks) {}
    MeshEffect(const MeshEffect&) = default;
    void on_enable() override;
    void on_disable() override;
};

// Draws a tinted copy of the mesh under it, moved by the effect distance.
class Shadow : public MeshEffect {
public:
    Shadow() = default;
    Shadow(const Shadow&) = default;
    ENG_CLONEABLE(Shadow)

    Color effect_color{0, 0, 0, 0.5f};
    Vec2 effect_distance{1, -1};
    // The shadow's alpha is the effect colour's times the vertex's.
    bool use_graphic_alpha = true;

    void modify_mesh(UiMesh& mesh) override;

protected:
    // For each vertex of [start, end): appends a plain copy at the end of
    // `verts`, then makes the vertex a shadow vertex moved by (x, y).
    void apply_shadow(std::vector<UiVertex>& verts, Color32 color, size_t start, size_t end, float x, float y) const;
};

// Four tinted copies under the mesh, moved by (±x, ±y) of the effect distance.
class Outline : public Shadow {
public:
    Outline() = default;
    Outline(const Outline&) = default;
    ENG_CLONEABLE(Outline)

    void modify_mesh(UiMesh& mesh) override;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    Image(const Image&) = default;
    ENG_CLONEABLE(Image)

    Ref<Sprite> sprite;
    // Shown instead of `sprite` when set.
    Ref<Sprite> override_sprite;
    Type type = Type::Simple;
    FillMethod fill_method = FillMethod::Radial360;
    int fill_origin = 0;
    bool fill_clockwise = true;
    bool preserve_aspect = false;
    // Pointer hits need at least this alpha of the sprite's pixel (0: every
    // pixel of the rectangle takes hits).
    float alpha_hit_test_minimum_threshold = 0;

    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float v) { fill_amount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    Sprite* active_sprite() const;
    // Size delta = the sprite's pixel size (its texture's when unset).
    void set_native_size();

protected:
    void populate_mesh(UiMesh& mesh) const override;

private:
    float fill_amount_ = 1;
};

class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;
    ENG_CLONEABLE(RawImage)
    Ref<Texture> texture;
    Rect uv_rect{0, 0, 1, 1};
    // Size delta = the texture's pixel size times the uv rectangle's size;
    // nothing without a texture or a layout rect.
    void set_native_size();
};

// A line a text generated: its first character (UTF-16 units of the text),
// the y of its top and its height.
struct TextLine {
    int start_char = 0;
    float top = 0;
    float height = 0;
};

// What a text generates: four vertices (top-left, top-right, bottom-right,
// bottom-left) per UTF-16 unit of the part of its text that fits, tags,
// line breaks and spaces swallowed at a wrap included as empty quads.
struct TextLayout {
    std::vector<UiVertex> vertices;
    std::vector<TextLine> lines;
    int character_count_visible = 0;
};

class Text : public Graphic {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };
    // Truncate: only the lines that fit in the rectangle's height are generated.
    enum class VerticalOverflow { Truncate, Overflow };

    Text() = default;
    Text(const Text&) = default;
    ENG_CLONEABLE(Text)

    std::string text;
    Ref<Font> font;
    int font_size = 14;
    float line_spacing = 1;
    Anchor alignment = Anchor::UpperLeft;
    // Wrap lines at the rectangle's width (else they overflow).
    bool wrap = true;
    // Tags b, i, size, color, material and quad; a tag that is malformed,
    // unknown or not closed in order stays literal text.
    bool rich_text = true;
    VerticalOverflow vertical_overflow = VerticalOverflow::Truncate;

    // Sets the text and, when it changed, asks for a rebuild.
    void set_text(std::string value);
    // The glyphs and lines as the text draws them in its rectangle.
    TextLayout generate() const;

    // Width of the widest line, unwrapped.
    float preferred_width() const;
    // Height of the lines when wrapped at the rectangle's width.
    float preferred_height() const;
    // The lines as laid out in the rectangle.
    std::vector<std::string> lines() const;

protected:
    void populate_mesh(UiMesh& mesh) const override;
};

// A 2D sprite drawn in the world.
class SpriteRenderer : public Behaviour {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;
    ENG_CLONEABLE(SpriteRenderer)
    Ref<Sprite> sprite;
    Color color{1, 1, 1, 1};
    int sorting_order = 0;
    // The drawn size in local units (a tiled sprite stretched to it).
    Vec2 size{1, 1};
};

// Particles drawn inside the UI; their look comes from the material's main texture.
class UiParticleRenderer : public Graphic {
public:
    UiParticleRenderer() = default;
    // A copy starts without a material of its own.
    UiParticleRenderer(const UiParticleRenderer& other) : Graphic(other) {}
    ENG_CLONEABLE(UiParticleRenderer)
    // The material, made as a copy of the shared one on first use so a change
    // stays on this renderer.
    Material& material_instance() {
        if (!instance_) {
            instance_ = material ? std::make_shared<Material>(*material) : std::make_shared<Material>("Default-Particle");
            material = Ref<Material>(instance_.get());
        }
        return *instance_;
    }

private:
    std::shared_ptr<Material> instance_;
};

// ---------------------------------------------------------------- selectables

// Listeners added at run time; invoked over a snapshot, in add order.
class UiEvent {
public:
    using Listener = std::function<void()>;
    void add_listener(Listener listener) { listeners_.push_back(std::make_shared<Listener>(std::move(listener))); }
    void remove_all_listeners() { listeners_.clear(); }
    size_t listener_count() const { return listeners_.size(); }
    void invoke() const;

private:
    std::vector<std::shared_ptr<Listener>> listeners_;
};

// A call stored with a template: the target (a scene object or one of its
// components), the operation's name and its text arguments. The operation is
// found by name in the class registry: on the component, or on the first
// registered component of the scene object that has it.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    std::vector<std::string> args;
    void invoke() const;

    // Offered a call whose target (or, for an object, none of its components)
    // has no reflected operation of that name and count: components standing
    // in for scripts answer for their script. True when it took the call.
    using Forwarder = std::function<bool(Object& target, const std::string& method, const std::vector<std::string>& args)>;
    static void set_forwarder(Forwarder forwarder);
};

class Selectable : public Behaviour, public PointerEventHandler {
public:
    bool interactable = true;
    // Its own flag and every canvas group above it.
    bool is_interactable() const;
    // Makes its object the event system's selection (Deselect to the old one
    // first); nothing while a selection change is running.
    void select();

protected:
    Selectable() = default;
    explicit Selectable(uint32_t hooks) : Behaviour(hooks) {}
    Selectable(const Selectable&) = default;
};

class Button : public Selectable {
public:
    Button() = default;
    // With per-frame hooks, for buttons that watch a press over time.
    explicit Button(uint32_t hooks) : Selectable(hooks) {}
    // Run-time listeners stay with the original; stored calls are copied.
    Button(const Button& other) : Selectable(other), persistent_calls(other.persistent_calls) {}
    ENG_CLONEABLE(Button)
    void remap(const CloneMap& map) override {
        for (auto& c : persistent_calls) c.target = map.remap(c.target);
    }

    // The template's calls; they run before the run-time listeners.
    std::vector<PersistentCall> persistent_calls;
    UiEvent on_click;

    // A click: only when active, enabled and interactable. Down and up of the
    // primary button keep the pressed state; subclasses extend them.
    bool handles(EventTriggerType kind) const override {
        return kind == EventTriggerType::PointerClick || kind == EventTriggerType::PointerDown ||
               kind == EventTriggerType::PointerUp;
    }
    void on_pointer_event(EventTriggerType kind, PointerEventData& data) override;
    // What a click does, without the checks (code that presses the button itself).
    void press();
    // Held down by the primary button while active and interactable.
    bool is_pressed() const { return pointer_down_ && is_active_and_enabled() && is_interactable(); }

protected:
    virtual void on_pointer_down(PointerEventData& data);
    virtual void on_pointer_up(PointerEventData& data);
    void on_disable() override { pointer_down_ = false; }

private:
    bool pointer_down_ = false;
};

}  // namespace eng

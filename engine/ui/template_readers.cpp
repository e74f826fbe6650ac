/*
 * Turns JSON descriptions into configured UI, animation and particle components. The typed read
 * functions return a fallback for an absent key and report a malformed value through
 * TemplateReader::fail; the statements after such a call count on it not returning.
 * add_template_readers passes its callback one ComponentReader per type name, which reader()
 * assembles from a fill function and, where needed, a link function. Fill sets plain values on a
 * newly made component, while link resolves references to other objects, so it has to run once
 * those objects exist.
 */
#include "engine/ui/template_readers.h"

#include "engine/anim_events.h"
#include "engine/particle_system.h"
#include "engine/timeline_player.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system_component.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"

namespace eng::ui {

using assets::ComponentReader;
using assets::TemplateReader;

// Only a missing key, or a description that is not an object, gives the fallback. A key that is
// present with a null or a text fails.
float read_number(const Json& desc, const char* key, float fallback, TemplateReader& r) {
    if (!desc.is_object() || !desc.contains(key)) return fallback;
    if (!desc[key].is_number()) r.fail(std::string("\"") + key + "\" must be a number");
    return desc[key].get<float>();
}

int read_int(const Json& desc, const char* key, int fallback, TemplateReader& r) {
    if (!desc.is_object() || !desc.contains(key)) return fallback;
    // The test is on the JSON type, not the value: 2 passes, while 2.0 is a floating-point number
    // and fails.
    if (!desc[key].is_number_integer()) r.fail(std::string("\"") + key + "\" must be a whole number");
    // Read as 64 bits so that the range test sees the value before it is narrowed: 3000000000 is a
    // whole number but fails below instead of wrapping to a negative int.
    int64_t v = desc[key].get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) r.fail(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(v);
}

Vec2 read_vec2(const Json& desc, const char* key, Vec2 fallback, TemplateReader& r) {
    if (!desc.is_object() || !desc.contains(key)) return fallback;
    const Json& v = desc[key];
    // The array and size tests have to stay first: the || chain stops at them, so v[0] and v[1]
    // are indexed only in a list of two.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        r.fail(std::string("\"") + key + "\" is [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

// Callers cast the returned index straight to an enum, so `names` must list the texts in the order
// of the enumerators' values. For a scroll rect's movement type "Clamped" is third, giving 2,
// which is MovementType::Clamped. The match is exact, including case, and an empty text counts as
// absent.
int read_choice(const Json& desc, const char* key, std::initializer_list<const char*> names, int fallback,
                TemplateReader& r) {
    std::string v = TemplateReader::text(desc, key);
    if (v.empty()) return fallback;
    int i = 0;
    for (const char* n : names) {
        if (v == n) return i;
        ++i;
    }
    r.fail(std::string("unknown ") + key + " '" + v + "'");
}

Color read_color_value(const Json& v, TemplateReader& r) {
    if (!v.is_array() || v.size() != 4) r.fail("a colour is [r, g, b, a]");
    Color c;
    // The order of these pointers ties each list position to its channel. The numbers are stored
    // as written, with no scaling or clamping here.
    float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number()) r.fail("a colour is [r, g, b, a]");
        *parts[i] = v[i].get<float>();
    }
    return c;
}

Color read_color(const Json& desc, const char* key, Color fallback, TemplateReader& r) {
    return desc.contains(key) ? read_color_value(desc[key], r) : fallback;
}

// Keys are appended in the order written, without sorting. [[0, 0], [1, 1, 0, 2]] gives a first
// key with Keyframe's default tangents and a second with in tangent 0 and out tangent 2. An empty
// list gives a curve without keys, not the fallback.
AnimationCurve read_curve(const Json& desc, const char* key, const AnimationCurve& fallback, TemplateReader& r) {
    if (!desc.contains(key)) return fallback;
    const Json& v = desc[key];
    const std::string shape = std::string("\"") + key + "\" is [[time, value(, in, out)], ...]";
    if (!v.is_array()) r.fail(shape);
    AnimationCurve c;
    for (const Json& k : v) {
        // Three numbers are refused, since a key carries either both tangents or neither. This
        // also makes the k[2] and k[3] reads below valid.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) r.fail(shape);
        for (const Json& x : k)
            if (!x.is_number()) r.fail(shape);
        Keyframe f{k[0].get<float>(), k[1].get<float>()};
        if (k.size() == 4) {
            f.in_tangent = k[2].get<float>();
            f.out_tangent = k[3].get<float>();
        }
        c.keys.push_back(f);
    }
    return c;
}

// An absent colour or distance keeps what the component already holds, but an absent
// use_graphic_alpha sets it to true whatever it was before.
void read_shadow(Shadow& c, const Json& s, TemplateReader& r) {
    c.effect_color = read_color(s, "effect_color", c.effect_color, r);
    c.effect_distance = read_vec2(s, "effect_distance", c.effect_distance, r);
    c.use_graphic_alpha = TemplateReader::flag(s, "use_graphic_alpha", true);
}

void read_text_layout(Text& c, const Json& s, TemplateReader& r) {
    c.font_size = read_int(s, "font_size", c.font_size, r);
    c.line_spacing = read_number(s, "line_spacing", 1, r);
    // The nine names run row by row, because Text::generate splits the value into a row (divided
    // by 3) and a column (remainder). "MiddleRight" is index 5, so row 1 and column 2.
    c.alignment = static_cast<Text::Anchor>(read_choice(s, "alignment",
                                                        {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                                                         "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter",
                                                         "LowerRight"},
                                                        0, r));
    c.wrap = TemplateReader::flag(s, "wrap", true);
    c.rich_text = TemplateReader::flag(s, "rich_text", true);
    c.vertical_overflow =
        static_cast<Text::VerticalOverflow>(read_choice(s, "vertical_overflow", {"Truncate", "Overflow"}, 0, r));
}

std::vector<PersistentCall> read_calls(const Json& s, const char* key, TemplateReader& r) {
    std::vector<PersistentCall> calls;
    if (!s.contains(key)) return calls;
    if (!s[key].is_array()) r.fail(std::string("\"") + key + "\" is a list");
    for (const Json& t : s[key]) {
        if (!t.is_object()) r.fail("a click target is an object");
        PersistentCall target;
        // An absent target still goes through resolve, as a null JSON value, so the call is kept
        // in the list rather than dropped.
        target.target = r.resolve(t.contains("target") ? t["target"] : Json());
        target.method = TemplateReader::text(t, "method");
        if (t.contains("args")) {
            if (!t["args"].is_array()) r.fail("click arguments are a list of texts");
            for (const Json& a : t["args"]) {
                // Arguments are not converted: a number has to be written as the text "5", as a
                // bare 5 fails.
                if (!a.is_string()) r.fail("click arguments are a list of texts");
                target.args.push_back(a.get<std::string>());
            }
        }
        calls.push_back(std::move(target));
    }
    return calls;
}

// Reads only the toggle's plain values. The enabled flag is applied by reader() when it creates a
// Behaviour, so another caller of this function has to deal with it itself; the references wait
// for link_toggle.
void read_toggle(Toggle& c, const Json& s, TemplateReader&) {
    c.interactable = TemplateReader::flag(s, "interactable", true);
    c.set_is_on_without_notify(TemplateReader::flag(s, "is_on", false));
}

// Each reference is touched only if its key is present, so a toggle described without a group
// never reaches set_group.
void link_toggle(Toggle& c, const Json& s, TemplateReader& r) {
    if (s.contains("graphic")) c.graphic = r.resolve_as<Graphic>(s["graphic"]);
    if (s.contains("group")) c.set_group(r.resolve_as<ToggleGroup>(s["group"]).get());
}

namespace {

// [left, right, top, bottom].
RectOffset read_padding(const Json& s, TemplateReader& r) {
    // Absent padding returns a default RectOffset, which the callers assign, so it replaces
    // whatever padding the layout group had.
    RectOffset p;
    if (!s.is_object() || !s.contains("padding")) return p;
    const Json& v = s["padding"];
    if (!v.is_array() || v.size() != 4) r.fail("\"padding\" is [left, right, top, bottom]");
    // Follows the written order, which goes side by side and not around the box: [10, 20, 5, 0] is
    // left 10, right 20, top 5, bottom 0.
    float* parts[4] = {&p.left, &p.right, &p.top, &p.bottom};
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number()) r.fail("\"padding\" is [left, right, top, bottom]");
        *parts[i] = v[i].get<float>();
    }
    return p;
}

// Shared by the horizontal and vertical groups through their common base. Spacing is one number
// here, whereas the grid reads an [x, y] pair.
void read_line_group(HorizontalOrVerticalLayoutGroup& c, const Json& s, TemplateReader& r) {
    c.padding = read_padding(s, r);
    c.spacing = read_number(s, "spacing", 0, r);
}

// The names must stay in the order of FitMode's values, as the index is cast unchecked;
// "PreferredSize" gives 2.
ContentSizeFitter::FitMode read_fit(const Json& s, const char* key, TemplateReader& r) {
    return static_cast<ContentSizeFitter::FitMode>(
        read_choice(s, key, {"Unconstrained", "MinSize", "PreferredSize"}, 0, r));
}

// Builds the callbacks for component type C from plain function pointers. Lambdas passed here must
// therefore capture nothing, and C has to be named explicitly at the call, since it cannot be
// deduced from a lambda.
template <class C>
ComponentReader reader(void (*fill)(C&, const Json&, TemplateReader&),
                       void (*link)(C&, const Json&, TemplateReader&) = nullptr) {
    ComponentReader r;
    r.create = [fill](const Json& desc, TemplateReader& reader) -> std::shared_ptr<Component> {
        auto c = std::make_shared<C>();
        // Decided at compile time, so a C that is not a Behaviour needs no set_enabled. The flag
        // is applied before fill runs, and defaults to true.
        if constexpr (std::is_base_of_v<Behaviour, C>) c->set_enabled(TemplateReader::flag(desc, "enabled", true));
        fill(*c, desc, reader);
        return c;
    };
    // Without a link function r.link stays empty. With one, the static_cast checks nothing at run
    // time, so the component passed in must really be a C, as one made by this reader's create is.
    if (link)
        r.link = [link](Component& c, const Json& desc, TemplateReader& reader) { link(static_cast<C&>(c), desc, reader); };
    // dynamic_cast also accepts derived types, so an Outline counts as an instance for the Shadow
    // reader too.
    r.is_instance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    return r;
}

}  // namespace

// The names given to `add` are the type names that descriptions use, so renaming one breaks the
// files that mention it. Most readers reset a field to a fixed default when its key is absent;
// those that pass the field itself as the fallback keep the class's own default.
void add_template_readers(const std::function<void(std::string, ComponentReader)>& add) {
    // The rectangle is placed once every object exists, parents first.
    add("LayoutRect", reader<LayoutRect>(
                          [](LayoutRect& c, const Json& s, TemplateReader& r) {
                              // Anchors, pivot and size are set in one init call, and each one
                              // left out is passed back with its present value.
                              c.init(read_vec2(s, "anchor_min", c.anchor_min(), r),
                                     read_vec2(s, "anchor_max", c.anchor_max(), r), read_vec2(s, "pivot", c.pivot(), r),
                                     read_vec2(s, "size_delta", c.size_delta(), r));
                          },
                          [](LayoutRect& c, const Json& s, TemplateReader& r) {
                              if (s.contains("anchored_position"))
                                  c.set_anchored_position(read_vec2(s, "anchored_position", {}, r));
                          }));
    add("Canvas", reader<Canvas>(
                      [](Canvas& c, const Json& s, TemplateReader& r) {
                          c.render_mode = static_cast<Canvas::RenderMode>(
                              read_choice(s, "render_mode", {"Overlay", "Camera", "World"}, 0, r));
                          c.override_sorting = TemplateReader::flag(s, "override_sorting", false);
                          c.sorting_order = read_int(s, "sorting_order", 0, r);
                          c.plane_distance = read_number(s, "plane_distance", 100, r);
                      },
                      [](Canvas& c, const Json& s, TemplateReader& r) {
                          // The reference names the scene object that carries the camera, not its
                          // Camera component.
                          if (s.contains("world_camera")) c.world_camera = r.resolve_as<SceneObject>(s["world_camera"]);
                      }));
    add("CanvasScaler", reader<CanvasScaler>([](CanvasScaler& c, const Json& s, TemplateReader& r) {
            c.mode = static_cast<CanvasScaler::Mode>(
                read_choice(s, "mode", {"ConstantPixelSize", "ScaleWithScreenSize"}, 0, r));
            c.constant_factor = read_number(s, "scale_factor", 1, r);
            c.reference_resolution = read_vec2(s, "reference_resolution", c.reference_resolution, r);
            c.match_width_or_height = read_number(s, "match", 0, r);
            SceneEpochs::touch_structure();  // the kept rectangles read the factor
        }));
    add("Slider", reader<Slider>([](Slider& c, const Json& s, TemplateReader& r) {
            // Rounding is switched on before the range and value arrive, so both are rounded as
            // they are set: a range of 0.4 to 9.6 becomes 0 to 10.
            c.set_whole_numbers(TemplateReader::flag(s, "whole_numbers", false));
            c.set_range(read_number(s, "min_value", 0, r), read_number(s, "max_value", 1, r));
            // The value has to follow the range. Set against a new slider's range of 0 to 1, a
            // value of 50 would be clamped to 1 and stay there when the range grew to 100.
            c.set_value(read_number(s, "value", 0, r));
            c.set_direction(static_cast<Slider::Direction>(
                read_choice(s, "direction", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}, 0, r)));
        }));
    add("Shadow", reader<Shadow>(read_shadow));
    // read_shadow takes a Shadow&, so its pointer does not match the fill type for Outline; the
    // lambda bridges the two.
    add("Outline", reader<Outline>([](Outline& c, const Json& s, TemplateReader& r) { read_shadow(c, s, r); }));
    add("Camera", reader<Camera>([](Camera& c, const Json& s, TemplateReader& r) {
            c.orthographic_size = read_number(s, "orthographic_size", 5, r);
        }));
    add("ParticleSystem", reader<ParticleSystem>([](ParticleSystem& c, const Json& s, TemplateReader& r) {
            c.duration = read_number(s, "duration", 5, r);
            c.loop = TemplateReader::flag(s, "loop", false);
            c.play_on_awake = TemplateReader::flag(s, "play_on_awake", false);
        }));
    add("TimelinePlayer", reader<TimelinePlayer>([](TimelinePlayer& c, const Json& s, TemplateReader& r) {
            c.duration = read_number(s, "duration", 0, r);
            c.play_on_awake = TemplateReader::flag(s, "play_on_awake", true);
            // Unlike read_choice, this does not fail on an unknown word: anything but the exact
            // texts "hold" and "loop", including a value that is not a text, gives Wrap::None.
            const std::string wrap = s.contains("wrap") && s["wrap"].is_string() ? s["wrap"].get<std::string>() : "";
            c.wrap = wrap == "hold" ? TimelinePlayer::Wrap::Hold
                                    : (wrap == "loop" ? TimelinePlayer::Wrap::Loop : TimelinePlayer::Wrap::None);
        }));
    // The controller is resolved during fill rather than in a link step, as it names an asset and
    // not another object. A null result skips set_controller.
    add("Animator", reader<Animator>([](Animator& c, const Json& s, TemplateReader& r) {
            c.speed = read_number(s, "speed", 1, r);
            // {"asset": path} of a controller graph; the animator plays a copy of it.
            if (s.contains("controller"))
                if (Ref<AnimGraphOverride> graph = r.resolve_as<AnimGraphOverride>(s["controller"]))
                    c.set_controller(std::make_shared<AnimGraphOverride>(*graph));
        }));
    add("Toggle", reader<Toggle>(read_toggle, link_toggle));
    add("ToggleGroup", reader<ToggleGroup>([](ToggleGroup& c, const Json& s, TemplateReader&) {
            c.allow_switch_off = TemplateReader::flag(s, "allow_switch_off", false);
        }));
    add("Dropdown", reader<Dropdown>(
                        [](Dropdown& c, const Json& s, TemplateReader& r) {
                            c.interactable = TemplateReader::flag(s, "interactable", true);
                            if (s.contains("options")) {
                                if (!s["options"].is_array()) r.fail("\"options\" is a list of texts");
                                for (const Json& o : s["options"]) {
                                    if (!o.is_string()) r.fail("\"options\" is a list of texts");
                                    c.options.push_back({o.get<std::string>(), {}});
                                }
                            }
                            // Set after the options, so the call finds the list already filled.
                            c.set_value_without_notify(read_int(s, "value", 0, r));
                        },
                        [](Dropdown& c, const Json& s, TemplateReader& r) {
                            if (s.contains("caption_text")) c.caption_text = r.resolve_as<Text>(s["caption_text"]);
                        }));
    add("InputField", reader<InputField>(
                          [](InputField& c, const Json& s, TemplateReader& r) {
                              c.interactable = TemplateReader::flag(s, "interactable", true);
                              c.character_limit = read_int(s, "character_limit", 0, r);
                              c.content_type = static_cast<InputField::ContentType>(
                                  read_choice(s, "content_type", {"Standard", "Password", "IntegerNumber", "DecimalNumber"}, 0, r));
                              // The text goes in last, when the character limit and content type
                              // are already in place.
                              c.set_text_without_notify(TemplateReader::text(s, "text"));
                          },
                          [](InputField& c, const Json& s, TemplateReader& r) {
                              if (s.contains("text_component")) c.text_component = r.resolve_as<Text>(s["text_component"]);
                              if (s.contains("placeholder")) c.placeholder = r.resolve_as<Graphic>(s["placeholder"]);
                          }));
    add("ScrollRect", reader<ScrollRect>(
                          [](ScrollRect& c, const Json& s, TemplateReader& r) {
                              c.horizontal = TemplateReader::flag(s, "horizontal", true);
                              c.vertical = TemplateReader::flag(s, "vertical", true);
                              // The fallback index 1 is Elastic, the same as the class default. No
                              // key is read for elasticity, so a scroll rect made here starts with
                              // the class's 0.1 seconds.
                              c.movement_type = static_cast<ScrollRect::MovementType>(
                                  read_choice(s, "movement_type", {"Unrestricted", "Elastic", "Clamped"}, 1, r));
                              c.scroll_sensitivity = read_number(s, "scroll_sensitivity", 1, r);
                          },
                          [](ScrollRect& c, const Json& s, TemplateReader& r) {
                              if (s.contains("content")) c.content = r.resolve_as<SceneObject>(s["content"]);
                              // Without this key viewport stays null, which stands for the scroll
                              // rect's own object.
                              if (s.contains("viewport")) c.viewport = r.resolve_as<SceneObject>(s["viewport"]);
                          }));
    add("HorizontalLayoutGroup", reader<HorizontalLayoutGroup>([](HorizontalLayoutGroup& c, const Json& s,
                                                                  TemplateReader& r) { read_line_group(c, s, r); }));
    add("VerticalLayoutGroup", reader<VerticalLayoutGroup>([](VerticalLayoutGroup& c, const Json& s,
                                                              TemplateReader& r) { read_line_group(c, s, r); }));
    add("GridLayoutGroup", reader<GridLayoutGroup>([](GridLayoutGroup& c, const Json& s, TemplateReader& r) {
            c.padding = read_padding(s, r);
            // Cell size, spacing and constraint count keep the class's defaults when absent, while
            // padding and constraint are overwritten.
            c.cell_size = read_vec2(s, "cell_size", c.cell_size, r);
            c.spacing = read_vec2(s, "spacing", c.spacing, r);
            c.constraint = static_cast<GridLayoutGroup::Constraint>(
                read_choice(s, "constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"}, 0, r));
            c.constraint_count = read_int(s, "constraint_count", c.constraint_count, r);
        }));
    add("LayoutElement", reader<LayoutElement>([](LayoutElement& c, const Json& s, TemplateReader& r) {
            c.ignore_layout = TemplateReader::flag(s, "ignore_layout", false);
            // An absent size is stored as -1, which keeps it distinct from a written 0.
            c.preferred_width = read_number(s, "preferred_width", -1, r);
            c.preferred_height = read_number(s, "preferred_height", -1, r);
            c.min_width = read_number(s, "min_width", -1, r);
            c.min_height = read_number(s, "min_height", -1, r);
        }));
    add("ContentSizeFitter", reader<ContentSizeFitter>([](ContentSizeFitter& c, const Json& s, TemplateReader& r) {
            c.horizontal_fit = read_fit(s, "horizontal_fit", r);
            c.vertical_fit = read_fit(s, "vertical_fit", r);
        }));
    // These two have no values of their own to fill, but still need an entry so that a description
    // can create them.
    add("EventSystem", reader<EventSystemComponent>([](EventSystemComponent&, const Json&, TemplateReader&) {}));
    add("GraphicRaycaster", reader<GraphicRaycaster>([](GraphicRaycaster&, const Json&, TemplateReader&) {}));
    add("CanvasGroup", reader<CanvasGroup>([](CanvasGroup& c, const Json& s, TemplateReader& r) {
            c.alpha = read_number(s, "alpha", 1, r);
            c.interactable = TemplateReader::flag(s, "interactable", true);
            c.blocks_raycasts = TemplateReader::flag(s, "blocks_raycasts", true);
            c.ignore_parent_groups = TemplateReader::flag(s, "ignore_parent_groups", false);
        }));
}

}  // namespace eng::ui

#pragma once
// How templates and scene files carry the UI kit's components and values
// (docs/ASSETS.md lists them).
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/math.h"
#include "engine/tween/curve.h"

namespace eng {
class Text;
class Shadow;
class Toggle;
struct PersistentCall;
}

namespace eng::ui {

// Typed reads of optional template values; a malformed value fails the file.
float read_number(const Json& desc, const char* key, float fallback, assets::TemplateReader& r);
int read_int(const Json& desc, const char* key, int fallback, assets::TemplateReader& r);
Vec2 read_vec2(const Json& desc, const char* key, Vec2 fallback, assets::TemplateReader& r);
// One of `names`, given as its text; the index of the match.
int read_choice(const Json& desc, const char* key, std::initializer_list<const char*> names, int fallback,
                assets::TemplateReader& r);
// A colour value [r, g, b, a].
Color read_color_value(const Json& value, assets::TemplateReader& r);
Color read_color(const Json& desc, const char* key, Color fallback, assets::TemplateReader& r);
// An animation curve: its keys [[time, value], [time, value, in_tangent, out_tangent], ...].
AnimationCurve read_curve(const Json& desc, const char* key, const AnimationCurve& fallback,
                          assets::TemplateReader& r);


// A text widget's layout values (font_size, line_spacing, alignment, wrap,
// rich_text), for every reader of a text widget.
void read_text_layout(Text& text, const Json& desc, assets::TemplateReader& r);
// A shadow effect's values (effect_color, effect_distance, use_graphic_alpha).
void read_shadow(Shadow& shadow, const Json& desc, assets::TemplateReader& r);
// Stored calls: [{"target": ref, "method": "Name", "args": ["text", ...]}, ...]
// under `key` (none when absent).
std::vector<PersistentCall> read_calls(const Json& desc, const char* key, assets::TemplateReader& r);
// A toggle's values (enabled, interactable, is_on) and references (graphic, group),
// for every reader of a toggle.
void read_toggle(Toggle& toggle, const Json& desc, assets::TemplateReader& r);
void link_toggle(Toggle& toggle, const Json& desc, assets::TemplateReader& r);

// A reference value under `key` into `field` (left as it is when absent).
template <class T>
void link_ref(const Json& desc, const char* key, Ref<T>& field, assets::TemplateReader& r) {
    if (desc.contains(key)) field = r.resolve_as<T>(desc[key]);
}

// The readers of the layout and canvas components, handed to the template
// module's table as it fills itself.
void add_template_readers(const std::function<void(std::string, assets::ComponentReader)>& add);

}  // namespace eng::ui

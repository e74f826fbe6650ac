/*
 * Holds what the host says of the device and the display; nothing here queries hardware.
 * from_json() turns a facts document into a SystemFacts but installs nothing: set_facts() does
 * that, and facts() hands out the installed set. The display functions keep rate, density, mode
 * and vsync in a state of their own and leave the size to Screen. Both states are held through
 * reset_static.
 */
#include "engine/system_info.h"

#include <fmt/format.h>

#include "engine/runtime.h"
#include "engine/ui/canvas.h"

namespace eng {

const char* npot_support_name(NpotSupport level) {
    // There is no default label, so a compiler can warn about a new enumerator; None, like a value
    // outside the enum, ends at the return below.
    switch (level) {
        case NpotSupport::Restricted: return "Restricted";
        case NpotSupport::Full: return "Full";
        case NpotSupport::None: break;
    }
    return "None";
}

namespace system_info {

const SystemFacts& facts() { return reset_static<SystemFacts>(); }

// Replaces the whole set, not field by field: what f leaves at its default reads as unknown
// afterwards, even if an earlier call had set it.
void set_facts(SystemFacts f) { reset_static<SystemFacts>() = std::move(f); }

namespace {
// Like the two readers after it, leaves out untouched when the key is missing or has another type,
// so the field's default stands.
void read_text(const Json& doc, const char* key, std::string& out) {
    if (doc.contains(key) && doc[key].is_string()) out = doc[key].get<std::string>();
}
void read_int(const Json& doc, const char* key, int& out) {
    // Only JSON integers count: 8 is taken, 8.0 and "8" are not.
    if (doc.contains(key) && doc[key].is_number_integer()) out = doc[key].get<int>();
}
void read_flag(const Json& doc, const char* key, bool& out) {
    if (doc.contains(key) && doc[key].is_boolean()) out = doc[key].get<bool>();
}
void read_formats(const Json& doc, const char* key, std::vector<std::pair<std::string, std::optional<bool>>>& out) {
    if (!doc.contains(key) || !doc[key].is_array()) return;
    for (const Json& f : doc[key]) {
        // With [["A", true], ["B", null], ["C"]] the result is A supported and B unknown; the
        // one-element entry is skipped without stopping the rest.
        if (!f.is_array() || f.size() != 2 || !f[0].is_string()) continue;
        std::optional<bool> supported;
        if (f[1].is_boolean()) supported = f[1].get<bool>();
        out.emplace_back(f[0].get<std::string>(), supported);
    }
}
}  // namespace

SystemFacts from_json(const Json& doc) {
    SystemFacts f;
    if (!doc.is_object()) return f;
    read_text(doc, "operating_system", f.operating_system);
    read_text(doc, "processor_type", f.processor_type);
    read_int(doc, "processor_count", f.processor_count);
    read_int(doc, "processor_frequency_mhz", f.processor_frequency_mhz);
    read_int(doc, "system_memory_mb", f.system_memory_mb);
    read_text(doc, "graphics_device_name", f.graphics_device_name);
    read_text(doc, "graphics_device_version", f.graphics_device_version);
    read_int(doc, "graphics_memory_mb", f.graphics_memory_mb);
    read_int(doc, "graphics_shader_level", f.graphics_shader_level);
    read_int(doc, "max_texture_size", f.max_texture_size);
    read_int(doc, "supported_render_target_count", f.supported_render_target_count);
    // Only the two spellings below, case included, raise the level; other text leaves it at None.
    std::string npot;
    read_text(doc, "npot_support", npot);
    if (npot == "Restricted") f.npot_support = NpotSupport::Restricted;
    if (npot == "Full") f.npot_support = NpotSupport::Full;
    read_flag(doc, "supports_multithreaded_rendering", f.supports_multithreaded_rendering);
    read_flag(doc, "supports_3d_textures", f.supports_3d_textures);
    read_flag(doc, "supports_accelerometer", f.supports_accelerometer);
    read_flag(doc, "supports_compute_shaders", f.supports_compute_shaders);
    read_flag(doc, "supports_gyroscope", f.supports_gyroscope);
    read_flag(doc, "supports_image_effects", f.supports_image_effects);
    read_flag(doc, "supports_instancing", f.supports_instancing);
    read_flag(doc, "supports_location_service", f.supports_location_service);
    read_flag(doc, "supports_raw_shadow_depth_sampling", f.supports_raw_shadow_depth_sampling);
    read_flag(doc, "supports_render_to_cubemap", f.supports_render_to_cubemap);
    read_flag(doc, "supports_shadows", f.supports_shadows);
    read_flag(doc, "supports_sparse_textures", f.supports_sparse_textures);
    read_flag(doc, "supports_vibration", f.supports_vibration);
    read_formats(doc, "render_texture_formats", f.render_texture_formats);
    read_formats(doc, "texture_formats", f.texture_formats);
    return f;
}

}  // namespace system_info

std::string to_text(const Resolution& r) { return fmt::format("{} x {} @ {}Hz", r.width, r.height, r.refresh_rate); }

namespace display {
namespace {
struct DisplayState {
    int refresh_rate = 60;
    float dpi = 0;
    FullScreenMode mode = FullScreenMode::FullScreenWindow;
    int vsync = 1;
};
DisplayState& display_state() { return reset_static<DisplayState>(); }
}  // namespace

Resolution current_resolution() {
    // The casts cut fractions toward zero: a width of 1279.5 reads as 1279.
    return {static_cast<int>(Screen::width()), static_cast<int>(Screen::height()), display_state().refresh_rate};
}
void set_refresh_rate(int hz) { display_state().refresh_rate = hz; }
float dpi() { return display_state().dpi; }
void set_dpi(float value) { display_state().dpi = value; }
void set_resolution(int width, int height, FullScreenMode mode) {
    // Changes neither the rate nor the density: after 1280, 720 and Windowed on a fresh state,
    // to_text(current_resolution()) gives "1280 x 720 @ 60Hz".
    display_state().mode = mode;
    Screen::set_size(static_cast<float>(width), static_cast<float>(height));
}
FullScreenMode full_screen_mode() { return display_state().mode; }
int vsync_count() { return display_state().vsync; }
void set_vsync_count(int count) { display_state().vsync = count; }
}  // namespace display

}  // namespace eng

#pragma once
// What the device says of its hardware and display: processor, memory,
// graphics device and its capabilities, the texture formats it supports, and
// the display's resolution, density and vertical sync. A headless device has
// no such queries: the host or a test sets the facts (a device facts file read
// with `from_json`), and what no one set reads as unknown (empty texts, zero
// counts, no capability).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.h"

namespace eng {

enum class NpotSupport { None, Restricted, Full };
// The platform's name of the level: "None", "Restricted", "Full".
const char* npot_support_name(NpotSupport level);

struct SystemFacts {
    std::string operating_system;
    std::string processor_type;
    int processor_count = 0;
    int processor_frequency_mhz = 0;
    int system_memory_mb = 0;
    std::string graphics_device_name;
    std::string graphics_device_version;
    int graphics_memory_mb = 0;
    int graphics_shader_level = 0;  // 30 for shader model 3.0
    int max_texture_size = 0;
    int supported_render_target_count = 0;
    NpotSupport npot_support = NpotSupport::None;
    bool supports_multithreaded_rendering = false;
    bool supports_3d_textures = false;
    bool supports_accelerometer = false;
    bool supports_compute_shaders = false;
    bool supports_gyroscope = false;
    bool supports_image_effects = false;
    bool supports_instancing = false;
    bool supports_location_service = false;
    bool supports_raw_shadow_depth_sampling = false;
    bool supports_render_to_cubemap = false;
    bool supports_shadows = false;
    bool supports_sparse_textures = false;
    bool supports_vibration = false;
    // The platform's formats in their order, each with its support; none where
    // the query fails.
    std::vector<std::pair<std::string, std::optional<bool>>> render_texture_formats;
    std::vector<std::pair<std::string, std::optional<bool>>> texture_formats;
};

namespace system_info {
const SystemFacts& facts();
void set_facts(SystemFacts facts);
// The facts a device file gives: the fields above by their names, the NPOT
// level by its name, the formats as [[name, supported or null], ...]. A field
// that is missing or of another type stays unknown.
SystemFacts from_json(const Json& doc);
}  // namespace system_info

// ---------------------------------------------------------------- display
struct Resolution {
    int width = 0;
    int height = 0;
    int refresh_rate = 0;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};
// The platform's text form: "1920 x 1080 @ 60Hz".
std::string to_text(const Resolution& r);

enum class FullScreenMode { ExclusiveFullScreen, FullScreenWindow, MaximizedWindow, Windowed };

namespace display {
// The screen's size (eng::Screen) with the display's refresh rate (60 until set).
Resolution current_resolution();
void set_refresh_rate(int hz);
// Dots per inch; 0 when the device does not say (the default).
float dpi();
void set_dpi(float dpi);
// Sets the screen's size; the mode is kept as given.
void set_resolution(int width, int height, FullScreenMode mode);
FullScreenMode full_screen_mode();
// Vertical blanks per frame: 0 off, 1 every blank, 2 every second one.
int vsync_count();
void set_vsync_count(int count);
}  // namespace display

}  // namespace eng

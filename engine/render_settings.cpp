/*
 * Keeps an ambient light value and a culling mask per camera in one resettable state object that
 * the setters write and the getters read.
 */
#include "engine/render_settings.h"

#include <unordered_map>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/ui/camera.h"

namespace eng::render {

namespace {
struct State {
    float ambient = 1;
    // By instance id: a destroyed camera's id is never given again.
    std::unordered_map<InstanceId, uint32_t> masks;
};
State& S() { return reset_static<State>(); }
}  // namespace

void set_ambient_intensity(float intensity) { S().ambient = intensity; }
float ambient_intensity() { return S().ambient; }

void set_culling_mask(const Camera& camera, uint32_t mask) { S().masks[camera.instance_id()] = mask; }

uint32_t culling_mask(const Camera& camera) {
    auto it = S().masks.find(camera.instance_id());
    // Looking up with find keeps a read from adding an entry; a camera without one gets all 32
    // bits set.
    return it == S().masks.end() ? ~uint32_t{0} : it->second;
}

}  // namespace eng::render

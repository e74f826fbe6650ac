#pragma once
// The scene's render settings and what cameras draw, as a headless host can
// only keep them: the ambient light intensity and each camera's culling mask
// (the layers it draws, one bit per layer). Tests read them back instead of
// pixels. An engine reset restores the defaults.
#include <cstdint>

namespace eng {

class Camera;

namespace render {
// 1 until set.
void set_ambient_intensity(float intensity);
float ambient_intensity();

// Every layer until set; kept beside the camera while it lives.
void set_culling_mask(const Camera& camera, uint32_t mask);
uint32_t culling_mask(const Camera& camera);
}  // namespace render

}  // namespace eng

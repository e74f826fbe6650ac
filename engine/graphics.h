#pragma once
// What the game asks of the GPU besides drawing: reading the screen into a
// texture and copying textures through a material pass. Nothing is drawn
// here; each call is recorded, so tests can read which passes ran, into which
// sizes, in what order. Shaders the device cannot run are a device fact that
// tests set.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/render_texture.h"

namespace eng {
class Camera;
}

namespace eng::graphics {

struct BlitRecord {
    Ref<Texture> source;
    Ref<RenderTexture> destination;
    std::string material;  // the material's name; empty for a plain copy
    int pass = -1;
    int width = 0, height = 0;  // the destination's size
};

// The whole screen read into a new texture of the screen's size (callers do
// it at the end of a frame, once everything is drawn); recorded as a grab.
std::shared_ptr<RenderTexture> grab_screen();
int grab_count();

// Copies `source` into `destination` through `material`'s pass (-1: all).
void blit(const Texture* source, RenderTexture* destination, const Material* material = nullptr, int pass = -1);
const std::vector<BlitRecord>& blits();

// Clears the screen's colour buffer to `color`, and its depth buffer too when
// asked; recorded in call order.
struct ClearRecord {
    Color color;
    bool clear_depth = false;
};
void clear_frame(Color color, bool clear_depth);
const std::vector<ClearRecord>& clears();

// Shaders the device cannot run, by shader name (none until a test says so).
// Immediate-mode drawing: one sub-mesh with a matrix and a material, on a
// layer, for every camera, this frame only (the list empties as the next
// frame begins). The material's settings are recorded as they are now.
struct MeshDrawRecord {
    Ref<Mesh> mesh;
    int sub_mesh = 0;
    Mat4 matrix;
    Ref<Material> material;
    Color color;
    int layer = 0;
};
void draw_mesh_once(const Mesh& mesh, int sub_mesh, const Mat4& matrix, const Material& material, int layer);
const std::vector<MeshDrawRecord>& mesh_draws();

void set_shader_supported(const std::string& shader_name, bool supported);
bool shader_supported(const std::string& shader_name);

// Image effects of a camera: each render, the camera's picture (a temporary
// of its target's size, else the screen's) goes through its effects in the
// order added, each writing into a new temporary and the last into the
// camera's target (none: the screen); the temporaries are released after.
// An effect lives while its camera and its owner do.
using ImageEffect = std::function<void(const Texture* source, RenderTexture* destination)>;
int add_image_effect(Camera& camera, const Object& owner, ImageEffect effect);
void remove_image_effect(int id);
// Renders every active and enabled camera that has effects; the engine does
// it in the view phase of each frame.
void render_cameras();

}  // namespace eng::graphics

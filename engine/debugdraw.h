#pragma once
// Debug drawing for the development environment's scene view (gizmos). The
// client shows none, so the sink drops every draw unless recording is on; tools
// and tests turn it on to read the geometry back.
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {

// A triangle mesh for debug drawing.
class DebugMesh : public Object {
public:
    DebugMesh() : Object("DebugMesh") {}
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indexes per triangle
    std::vector<Vec3> normals;
    // Per vertex: the normalised sum of its triangles' normals (cross(b - a, c - a)).
    void recalculate_normals();
};

namespace debug_draw {

struct Command {
    enum class Kind { Line, Mesh } kind = Kind::Line;
    Color color;
    Vec3 from, to;                            // lines
    std::shared_ptr<const DebugMesh> mesh;    // meshes
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};

void set_recording(bool on);
bool recording();
// The colour of the draws that follow (white at start).
void set_color(Color color);
Color color();

void line(Vec3 from, Vec3 to);
void mesh(std::shared_ptr<const DebugMesh> mesh, Vec3 position, Quat rotation, Vec3 scale);

const std::vector<Command>& commands();
void clear();

}  // namespace debug_draw
}  // namespace eng

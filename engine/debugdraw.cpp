#include "engine/debugdraw.h"

#include "engine/runtime.h"

namespace eng {

void DebugMesh::recalculate_normals() {
    normals.assign(vertices.size(), Vec3{});
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
        int n = static_cast<int>(vertices.size());
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        Vec3 a = vertices[static_cast<size_t>(ia)], b = vertices[static_cast<size_t>(ib)],
             c = vertices[static_cast<size_t>(ic)];
        Vec3 u = b - a, v = c - a;
        Vec3 face{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        for (int i : {ia, ib, ic}) normals[static_cast<size_t>(i)] = normals[static_cast<size_t>(i)] + face;
    }
    for (Vec3& nrm : normals) {
        float m = nrm.magnitude();
        if (m > 0) nrm = nrm * (1.0f / m);
    }
}

namespace debug_draw {
namespace {
struct Sink {
    bool recording = false;
    Color color{1, 1, 1, 1};
    std::vector<Command> commands;
};
Sink& sink() {
    static Sink s;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::instance().on_reset([] { sink() = Sink{}; });
    }
    return s;
}
}  // namespace

void set_recording(bool on) { sink().recording = on; }
bool recording() { return sink().recording; }
void set_color(Color c) { sink().color = c; }
Color color() { return sink().color; }

void line(Vec3 from, Vec3 to) {
    auto& s = sink();
    if (!s.recording) return;
    Command c;
    c.kind = Command::Kind::Line;
    c.color = s.color;
    c.from = from;
    c.to = to;
    s.commands.push_back(std::move(c));
}

void mesh(std::shared_ptr<const DebugMesh> m, Vec3 position, Quat rotation, Vec3 scale) {
    auto& s = sink();
    if (!s.recording) return;
    Command c;
    c.kind = Command::Kind::Mesh;
    c.color = s.color;
    c.mesh = std::move(m);
    c.position = position;
    c.rotation = rotation;
    c.scale = scale;
    s.commands.push_back(std::move(c));
}

const std::vector<Command>& commands() { return sink().commands; }
void clear() { sink().commands.clear(); }

}  // namespace debug_draw
}  // namespace eng

/*
 * Collects debug lines and meshes as a list of commands instead of drawing them. line and mesh add
 * to one shared sink, but only while set_recording has it on, and each command copies the colour
 * set at that moment. An engine reset puts the sink back to its defaults, so recording has to be
 * turned on again afterwards.
 */
#include "engine/debugdraw.h"

#include "engine/mesh.h"
#include "engine/runtime.h"

namespace eng {

void DebugMesh::recalculate_normals() { vertex_normals(vertices, triangles, normals); }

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
        // Set before registering, so a nested sink() call cannot add the hook a second time.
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

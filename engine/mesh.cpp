#include "engine/mesh.h"

#include "engine/log.h"

namespace eng {

void Mesh::set_vertices(const std::vector<Vec3>& v) {
    if (!readable_) {
        log::error("Not allowed to access vertices on mesh '" + name() + "' (it is no longer readable)");
        return;
    }
    vertices_.assign(v.begin(), v.end());
    vertex_count_ = static_cast<int>(vertices_.size());
}

void Mesh::set_normals(const std::vector<Vec3>& n) {
    if (!readable_) {
        log::error("Not allowed to access normals on mesh '" + name() + "' (it is no longer readable)");
        return;
    }
    normals_.assign(n.begin(), n.end());
}

void Mesh::upload(bool make_no_longer_readable) {
    ++uploads_;
    if (!make_no_longer_readable) return;
    readable_ = false;
    std::vector<Vec3>().swap(vertices_);
    std::vector<Vec3>().swap(normals_);
}

}  // namespace eng

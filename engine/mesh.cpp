/*
 * Fills and reads mesh data, computes normals and bounds, and merges placed meshes into one.
 * Triangles sit in a single index array, and sub_meshes_ cuts it into consecutive ranges, so the
 * setters change the two together. The readable_ flag gates the writers: upload can clear it and
 * release the arrays, after which the setters log an error and the recalculations do nothing.
 * combine_meshes writes its result through these same setters.
 */
#include "engine/mesh.h"

#include <algorithm>

#include "engine/log.h"

namespace eng {

void Mesh::set_vertices(const std::vector<Vec3>& v) {
    if (!readable_) {
        log::error("Not allowed to access vertices on mesh '" + name() + "' (it is no longer readable)");
        return;
    }
    vertices_.assign(v.begin(), v.end());
    // Kept as its own field because upload may empty vertices_ while the count must remain.
    vertex_count_ = static_cast<int>(vertices_.size());
}

void Mesh::set_normals(const std::vector<Vec3>& n) {
    if (!readable_) {
        log::error("Not allowed to access normals on mesh '" + name() + "' (it is no longer readable)");
        return;
    }
    normals_.assign(n.begin(), n.end());
}

void Mesh::set_triangles(const std::vector<int>& t) {
    if (!readable_) {
        log::error("Not allowed to access triangles on mesh '" + name() + "' (it is no longer readable)");
        return;
    }
    triangles_.assign(t.begin(), t.end());
    sub_meshes_ = {SubMeshRange{0, triangles_.size()}};
}

void Mesh::set_sub_meshes(const std::vector<std::vector<int>>& sub_meshes) {
    if (!readable_) {
        log::error("Not allowed to access triangles on mesh '" + name() + "' (it is no longer readable)");
        return;
    }
    triangles_.clear();
    sub_meshes_.clear();
    for (const auto& part : sub_meshes) {
        // The start is taken before the indexes are appended: parts of 6 and 3 indexes give {0, 6}
        // and {6, 3}.
        sub_meshes_.push_back({triangles_.size(), part.size()});
        triangles_.insert(triangles_.end(), part.begin(), part.end());
    }
    if (sub_meshes_.empty()) sub_meshes_.push_back({});
}

std::vector<int> Mesh::sub_mesh_triangles(int sub_mesh) const {
    if (sub_mesh < 0 || sub_mesh >= sub_mesh_count()) {
        log::error("Failed getting triangles. Submesh index is out of bounds.");
        return {};
    }
    const SubMeshRange& r = sub_meshes_[static_cast<size_t>(sub_mesh)];
    // upload empties triangles_ but keeps the ranges, so a stored range can reach past the end.
    if (r.start + r.count > triangles_.size()) return {};  // no longer readable
    return {triangles_.begin() + static_cast<std::ptrdiff_t>(r.start),
            triangles_.begin() + static_cast<std::ptrdiff_t>(r.start + r.count)};
}

void Mesh::recalculate_normals() {
    if (readable_) vertex_normals(vertices_, triangles_, normals_);
}

void Mesh::recalculate_bounds() {
    if (!readable_) return;
    if (vertices_.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box unless the mesh
    // reaches it.
    Vec3 lo = vertices_.front(), hi = lo;
    for (const Vec3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Middle and half size: x from 1 to 5 gives 3 and 2.
    bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void vertex_normals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, std::vector<Vec3>& out) {
    out.assign(vertices.size(), Vec3{});
    const int n = static_cast<int>(vertices.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        Vec3 a = vertices[static_cast<size_t>(ia)], b = vertices[static_cast<size_t>(ib)],
             c = vertices[static_cast<size_t>(ic)];
        Vec3 u = b - a, v = c - a;
        // Left unnormalised, its length is twice the triangle's area, which gives the weighting.
        Vec3 face{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        for (int i : {ia, ib, ic}) out[static_cast<size_t>(i)] = out[static_cast<size_t>(i)] + face;
    }
    for (Vec3& nrm : out) {
        float m = nrm.magnitude();
        // Vertices that no triangle uses stay zero. normalized() would also zero sums up to 1e-5,
        // such as that of a single right triangle with legs of 0.001.
        if (m > 0) nrm = nrm * (1.0f / m);
    }
}

void Mesh::upload(bool make_no_longer_readable) {
    ++uploads_;
    if (!make_no_longer_readable) return;
    readable_ = false;
    // Swapping with a temporary releases the storage, which clear() would keep.
    std::vector<Vec3>().swap(vertices_);
    std::vector<Vec3>().swap(normals_);
    std::vector<int>().swap(triangles_);
}

}  // namespace eng

namespace eng {

void combine_meshes(Mesh& out, const std::vector<CombineInstance>& instances, bool merge_sub_meshes) {
    std::vector<Vec3> vertices, normals;
    std::vector<std::vector<int>> parts(merge_sub_meshes ? 1 : instances.size());
    for (size_t i = 0; i < instances.size(); ++i) {
        const CombineInstance& in = instances[i];
        const Mesh* m = in.mesh.get();
        if (!m || !m->readable()) continue;
        // Indexes shift by the vertices already merged: after a 4-vertex mesh, index 0 becomes 4.
        int base = static_cast<int>(vertices.size());
        for (const Vec3& v : m->vertices()) vertices.push_back(in.transform.multiply_point(v));
        for (const Vec3& n : m->normals()) normals.push_back(in.transform.multiply_vector(n).normalized());
        std::vector<int>& triangles = parts[merge_sub_meshes ? 0 : i];
        const std::vector<int> source = in.sub_mesh < 0 ? m->triangles() : m->sub_mesh_triangles(in.sub_mesh);
        for (int t : source) triangles.push_back(base + t);
    }
    // Normals only when every merged mesh had them.
    if (normals.size() != vertices.size()) normals.clear();
    // Everything is gathered before out changes, so out may itself be one of the instances.
    out.set_triangles({});
    out.set_vertices(vertices);
    out.set_normals(normals);
    out.set_sub_meshes(parts);
    out.recalculate_bounds();
}

}  // namespace eng

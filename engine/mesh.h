#pragma once
// 3D meshes as data: vertex positions, normals and bounds, and the filter
// component that shows one on a scene object. Headless there is no device
// copy; `upload` is recorded, and a mesh uploaded with
// `make_no_longer_readable` keeps only its counts and bounds, so code that
// reads it afterwards sees that it may not (empty arrays, refused writes).
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/bounds.h"
#include "engine/scene.h"

namespace eng {


class Mesh : public Asset {
public:
    explicit Mesh(std::string name = {}) : Asset(std::move(name)) {}
    // A new mesh with the same data (none when the original is no longer readable).
    Mesh(const Mesh& other) = default;

    bool readable() const noexcept { return readable_; }
    int vertex_count() const noexcept { return vertex_count_; }
    // Empty once the mesh is no longer readable.
    const std::vector<Vec3>& vertices() const noexcept { return vertices_; }
    const std::vector<Vec3>& normals() const noexcept { return normals_; }
    // Refused (an error logged) once the mesh is no longer readable; the
    // vertex count follows the positions.
    void set_vertices(const std::vector<Vec3>& v);
    void set_normals(const std::vector<Vec3>& n);
    // Three vertex indexes per triangle, of every sub-mesh in order.
    const std::vector<int>& triangles() const noexcept { return triangles_; }
    // One sub-mesh of all the triangles.
    void set_triangles(const std::vector<int>& t);
    // The triangles split into sub-meshes, each drawn with its own material.
    int sub_mesh_count() const noexcept { return static_cast<int>(sub_meshes_.size()); }
    std::vector<int> sub_mesh_triangles(int sub_mesh) const;
    void set_sub_meshes(const std::vector<std::vector<int>>& sub_meshes);
    Bounds bounds;

    // Normals from the triangles, area-weighted (the rule of vertex_normals).
    void recalculate_normals();
    // The box around the vertices (empty at the origin without any).
    void recalculate_bounds();
    // Marks the mesh as rewritten often (a hint for the device copy).
    void mark_dynamic() noexcept { dynamic_ = true; }
    bool dynamic() const noexcept { return dynamic_; }

    // Sends the data to the device; with `make_no_longer_readable` the copy
    // in main memory is released.
    void upload(bool make_no_longer_readable);
    int upload_count() const noexcept { return uploads_; }

private:
    std::vector<Vec3> vertices_, normals_;
    std::vector<int> triangles_;
    struct SubMeshRange {
        size_t start = 0, count = 0;
    };
    std::vector<SubMeshRange> sub_meshes_{SubMeshRange{}};
    bool dynamic_ = false;
    int vertex_count_ = 0;
    int uploads_ = 0;
    bool readable_ = true;
};

// Per vertex: the normalised sum of the normals (cross(b - a, c - a), so
// weighted by area) of the triangles that use it; `out` gets one per vertex.
void vertex_normals(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, std::vector<Vec3>& out);

// One mesh (or one of its sub-meshes) placed by a matrix, for merging.
struct CombineInstance {
    Ref<Mesh> mesh;
    Mat4 transform;
    int sub_mesh = -1;  // -1: every triangle
};
// Replaces `out`'s data with every instance merged, each vertex placed by its
// instance's matrix (normals by its rotation and scale, normalised); instances
// without a mesh or with an unreadable one add nothing. Merged, the result is
// one sub-mesh; otherwise one sub-mesh per instance, in order (an instance
// that adds nothing still has its, empty, so sub-mesh i stays instance i).
void combine_meshes(Mesh& out, const std::vector<CombineInstance>& instances, bool merge_sub_meshes = true);

// The mesh a renderer on the same object draws.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Component(other), shared_mesh(other.shared_mesh) {}
    ENG_CLONEABLE(MeshFilter)

    Ref<Mesh> shared_mesh;
};

}  // namespace eng

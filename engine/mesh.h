#pragma once
// 3D meshes as data: vertex positions, normals and bounds, and the filter
// component that shows one on a scene object. Headless there is no device
// copy; `upload` is recorded, and a mesh uploaded with
// `make_no_longer_readable` keeps only its counts and bounds, so code that
// reads it afterwards sees that it may not (empty arrays, refused writes).
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/scene.h"

namespace eng {

// Axis-aligned box: centre and half sizes.
struct Bounds {
    Vec3 center, extents;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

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
    Bounds bounds;

    // Sends the data to the device; with `make_no_longer_readable` the copy
    // in main memory is released.
    void upload(bool make_no_longer_readable);
    int upload_count() const noexcept { return uploads_; }

private:
    std::vector<Vec3> vertices_, normals_;
    int vertex_count_ = 0;
    int uploads_ = 0;
    bool readable_ = true;
};

// The mesh a renderer on the same object draws.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Component(other), shared_mesh(other.shared_mesh) {}
    ENG_CLONEABLE(MeshFilter)

    Ref<Mesh> shared_mesh;
};

}  // namespace eng

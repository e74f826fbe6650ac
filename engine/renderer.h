#pragma once
// What draws a 3D object: its shared materials, and its own copies made on
// first use through `material()`/`materials()` so a change touches this
// object only. The renderer owns its copies.
#include <memory>
#include <vector>

#include "engine/asset.h"
#include "engine/mesh.h"
#include "engine/scene.h"

namespace eng {

class Renderer : public Component {
public:
    Renderer() = default;
    // A copy shares the original's materials and owns no copies yet.
    Renderer(const Renderer& other)
        : Component(other),
          shared_materials(other.shared_materials),
          enabled(other.enabled),
          lightmap_index(other.lightmap_index),
          lightmap_scale_offset(other.lightmap_scale_offset) {}
    ENG_CLONEABLE(Renderer)

    std::vector<Ref<Material>> shared_materials;
    // A disabled renderer draws nothing.
    bool enabled = true;
    // The scene lightmap it reads (-1: none, engine/lightmaps.h) and the part
    // of it: scale x, scale y, offset x, offset y.
    int lightmap_index = -1;
    Vec4 lightmap_scale_offset{1, 1, 0, 0};

    Material* material() {
        auto& all = materials();
        return all.empty() ? nullptr : all.front();
    }
    const std::vector<Material*>& materials() {
        if (instances_ready_) return instance_ptrs_;
        for (auto& m : shared_materials) {
            auto copy = m ? std::make_shared<Material>(*m) : std::make_shared<Material>("Default-Material");
            if (m) copy->set_name(m->name() + " (Instance)");
            instances_.push_back(copy);
            instance_ptrs_.push_back(copy.get());
        }
        instances_ready_ = true;
        // The copies become what the renderer draws with.
        shared_materials.clear();
        for (auto* p : instance_ptrs_) shared_materials.push_back(Ref<Material>(p));
        return instance_ptrs_;
    }

private:
    std::vector<std::shared_ptr<Material>> instances_;
    std::vector<Material*> instance_ptrs_;
    bool instances_ready_ = false;
};

// A renderer of a mesh deformed by bones. Headless there is no skeleton: the
// current pose is the mesh as shared.
class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other) : Renderer(other), shared_mesh(other.shared_mesh) {}
    ENG_CLONEABLE(SkinnedMeshRenderer)

    Ref<Mesh> shared_mesh;

    // The current pose into `out` (its data replaced); nothing without a
    // readable mesh.
    void bake_mesh(Mesh& out) const {
        const Mesh* m = shared_mesh.get();
        if (!m || !m->readable()) return;
        out.set_triangles({});
        out.set_vertices(m->vertices());
        out.set_normals(m->normals());
        std::vector<std::vector<int>> parts;
        for (int i = 0; i < m->sub_mesh_count(); ++i) parts.push_back(m->sub_mesh_triangles(i));
        out.set_sub_meshes(parts);
        out.recalculate_bounds();
    }
};

}  // namespace eng

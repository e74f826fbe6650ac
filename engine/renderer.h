#pragma once
// What draws a 3D object: its shared materials, and its own copies made on
// first use through `material()`/`materials()` so a change touches this
// object only. The renderer owns its copies.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/asset.h"
#include "engine/mesh.h"
#include "engine/scene.h"

namespace eng {

// Per-renderer shader settings drawn over its materials without copying them,
// so renderers sharing one material can each show another texture.
class MaterialPropertyBlock {
public:
    void set_texture(std::string_view name, Ref<Texture> t) { textures_[shader_property_to_id(name)] = t; }
    Ref<Texture> get_texture(std::string_view name) const {
        auto it = textures_.find(shader_property_to_id(name));
        return it == textures_.end() ? Ref<Texture>{} : it->second;
    }
    bool has_texture(std::string_view name) const { return textures_.count(shader_property_to_id(name)) != 0; }
    bool is_empty() const { return textures_.empty(); }
    void clear() { textures_.clear(); }

private:
    std::map<int, Ref<Texture>> textures_;
};

class Renderer : public Component {
public:
    Renderer() = default;
    // A copy shares the original's materials and owns no copies yet.
    Renderer(const Renderer& other)
        : Component(other),
          shared_materials(other.shared_materials),
          enabled(other.enabled),
          lightmap_index(other.lightmap_index),
          lightmap_scale_offset(other.lightmap_scale_offset),
          property_block_(other.property_block_) {}
    ENG_CLONEABLE(Renderer)

    std::vector<Ref<Material>> shared_materials;
    // A disabled renderer draws nothing.
    bool enabled = true;
    // The scene lightmap it reads (-1: none, engine/lightmaps.h) and the part
    // of it: scale x, scale y, offset x, offset y.
    int lightmap_index = -1;
    Vec4 lightmap_scale_offset{1, 1, 0, 0};

    // Its first shared material (none when it has none) followed by
    // `second`: the two materials it draws with (a planar shadow pass).
    void set_second_material(const Ref<Material>& second) {
        Ref<Material> own = shared_materials.empty() ? Ref<Material>{} : shared_materials.front();
        shared_materials = {own, second};
    }

    // The block drawn over the materials (a copy is kept); an empty block
    // removes it. `get_property_block` fills `out` with it, empty when none.
    void set_property_block(const MaterialPropertyBlock& block) {
        if (block.is_empty()) property_block_.reset();
        else property_block_ = std::make_shared<const MaterialPropertyBlock>(block);
    }
    void get_property_block(MaterialPropertyBlock& out) const {
        out = property_block_ ? *property_block_ : MaterialPropertyBlock{};
    }
    bool has_property_block() const { return property_block_ != nullptr; }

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
    // Rarely set: behind one pointer, shared by clones until one sets its own.
    std::shared_ptr<const MaterialPropertyBlock> property_block_;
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

#pragma once
// Models shown on UI screens draw every plain mesh renderer as a skinned one
// (the UI camera's pass takes only skinned renderers): each plain renderer
// gives way at once to a skinned one with the same shared mesh and materials.
#include <typeinfo>
#include <utility>

#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace ZRSkinnedModel {

inline void SwitchSkinnedMeshRenderer(eng::SceneObject& go) {
    for (auto* renderer : go.get_all_in_children<eng::Renderer>(true)) {
        if (typeid(*renderer) != typeid(eng::Renderer)) continue;
        eng::SceneObject& owner = renderer->owner();
        auto* filter = owner.get<eng::MeshFilter>();
        auto materials = renderer->shared_materials;
        eng::Ref<eng::Mesh> mesh = filter ? filter->shared_mesh : eng::Ref<eng::Mesh>();
        eng::destroy_now(*renderer);
        if (filter) eng::destroy_now(*filter);
        auto& skinned = owner.add<eng::SkinnedMeshRenderer>();
        skinned.shared_materials = std::move(materials);
        skinned.shared_mesh = mesh;
    }
}

}  // namespace ZRSkinnedModel

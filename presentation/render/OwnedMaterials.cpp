/*
 * Ties copied materials to the scene object that draws with them, dropping unused copies whenever
 * another is kept.
 */
#include "presentation/render/OwnedMaterials.h"

#include <algorithm>

#include "engine/renderer.h"
#include "engine/ui/widgets.h"

eng::Material* OwnedMaterials::Keep(eng::SceneObject& go, std::shared_ptr<eng::Material> mat) {
    auto& self = go.require<OwnedMaterials>();
    // Prune runs before the push because the new copy may not be assigned yet; assign it before
    // the next Keep, which would drop it.
    self.Prune();
    eng::Material* kept = mat.get();
    if (mat) self._mats.push_back(std::move(mat));
    return kept;
}

void OwnedMaterials::Prune() {
    std::vector<const eng::Material*> used;
    for (auto* r : owner().get_all<eng::Renderer>())
        for (auto& m : r->shared_materials) used.push_back(m.get());
    for (auto* g : owner().get_all<eng::Graphic>()) used.push_back(g->material.get());
    std::erase_if(_mats, [&](const std::shared_ptr<eng::Material>& m) {
        return std::find(used.begin(), used.end(), m.get()) == used.end();
    });
}

#pragma once
// Renderers and images hold their materials by handle, so a copy made for one
// of them is kept alive by this component on the same object: it lives as long
// as the object that draws with it, and no longer.
#include <memory>
#include <vector>

#include "engine/asset.h"
#include "engine/scene.h"

class OwnedMaterials : public eng::Component {
public:
    OwnedMaterials() = default;
    OwnedMaterials(const OwnedMaterials& other) : eng::Component(other), _mats(other._mats) {}
    ENG_CLONEABLE(OwnedMaterials)

    // Keeps `mat` alive with `go` and answers it. Copies no renderer or image
    // of the object draws with any more are let go first.
    static eng::Material* Keep(eng::SceneObject& go, std::shared_ptr<eng::Material> mat);

    size_t count() const { return _mats.size(); }

private:
    void Prune();
    std::vector<std::shared_ptr<eng::Material>> _mats;
};

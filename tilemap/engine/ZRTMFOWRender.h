#pragma once
// The two overlay layers that show the fog's texture over the whole map through
// the fog material: the fog layer ("FOW") and the candela layer ("Candela").
// Each works on its own copy of the material, so the two layers' colours never
// overwrite each other.
#include <memory>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"

class ZRTMFogLayerRender : public eng::Behaviour {
public:
    static constexpr const char* kMaterialPath = "BuildOut/Materials/FOWMat.mat";

    eng::Color unexploredColor;
    eng::Color exploredColor;
    eng::Ref<eng::Material> material;
    eng::Ref<eng::RawImage> rawImage;

    // Shows or hides the layer's object.
    void Activate(bool active);
    bool IsActive() const;

protected:
    ZRTMFogLayerRender(eng::Color unexplored, eng::Color explored, bool hidesWhenMissing)
        : eng::Behaviour(kUpdate), unexploredColor(unexplored), exploredColor(explored), hidesWhenMissing_(hidesWhenMissing) {}
    // Loads the material; without it the layer switches itself off.
    void awake() override;
    void update() override;

private:
    bool hidesWhenMissing_;
    std::shared_ptr<eng::Material> ownMaterial_;
};

// Clear over explored ground, black at alpha 200 over the rest. Hides its
// object for good while the material or the fog's texture is missing.
class ZRTMFOWRender : public ZRTMFogLayerRender {
public:
    ZRTMFOWRender() : ZRTMFogLayerRender({0, 0, 0, 200.f / 255.f}, {0, 0, 0, 0}, true) {}
};

// Black at alpha 250 everywhere; never hides itself.
class ZRTMCandelaRender : public ZRTMFogLayerRender {
public:
    ZRTMCandelaRender() : ZRTMFogLayerRender({0, 0, 0, 250.f / 255.f}, {0, 0, 0, 250.f / 255.f}, false) {}
};

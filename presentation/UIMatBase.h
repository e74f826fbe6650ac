#pragma once
// A base for UI images that drive their own material.
#include <cstdint>

#include "engine/renderer.h"
#include "engine/scene.h"

// Finds the material of the raw image (else the image) on its object at start.
class UIMatBase : public eng::Behaviour {
public:
    // Subclasses that drive the material every frame pass kUpdate and override update.
    explicit UIMatBase(uint32_t hooks = 0) : eng::Behaviour(hooks) {}
    UIMatBase(const UIMatBase&) = default;
    ENG_CLONEABLE(UIMatBase)

    eng::Material* material() const { return _mat.get(); }
    bool hasMaterial() const { return _hasMat; }

protected:
    void start() override;

    eng::Ref<eng::Material> _mat;
    bool _hasMat = false;
};

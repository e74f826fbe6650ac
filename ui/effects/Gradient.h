#pragma once
// A vertical colour gradient over a UI text (or any graphic): every vertex
// takes the colour between `bottomColor` at the mesh's lowest point and
// `topColor` at its highest, by its height. Least form: the two colours and
// the vertical blend, which is all the battle tips and banners set.
#include "engine/ui/widgets.h"

class Gradient : public eng::MeshEffect {
public:
    Gradient() = default;
    Gradient(const Gradient&) = default;
    ENG_CLONEABLE(Gradient)

    eng::Color32 topColor{255, 255, 255, 255};
    eng::Color32 bottomColor{0, 0, 0, 255};

    // Both colours at once; the graphic is rebuilt.
    void SetColors(eng::Color32 top, eng::Color32 bottom);
    void modify_mesh(eng::UiMesh& mesh) override;
};

// A 32-bit colour as the float colour shadow and outline effects take.
inline eng::Color EffectColor(eng::Color32 c) {
    return {static_cast<float>(c.r) / 255.f, static_cast<float>(c.g) / 255.f, static_cast<float>(c.b) / 255.f,
            static_cast<float>(c.a) / 255.f};
}

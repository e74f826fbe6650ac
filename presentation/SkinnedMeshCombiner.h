#pragma once
// The mesh combiner of character models. The presentation layer fills it in;
// the UI's render image removes it from the models it shows.
#include "engine/scene.h"

class SkinnedMeshCombiner : public eng::Behaviour {
public:
    SkinnedMeshCombiner() = default;
    SkinnedMeshCombiner(const SkinnedMeshCombiner&) = default;
    ENG_CLONEABLE(SkinnedMeshCombiner)
};

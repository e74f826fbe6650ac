#pragma once
// Level-of-detail groups: levels of renderers with screen-relative transition
// heights, a forced level (-1: automatic) and an enable flag. Headless nothing
// is measured on a screen: which renderers a camera sees is a device fact that
// tests and tools set (`set_visible`); the group narrows it to the forced
// level, and a disabled renderer is never seen.
#include <vector>

#include "engine/renderer.h"
#include "engine/scene.h"

namespace eng {

class LODGroup : public Component {
public:
    LODGroup() = default;
    LODGroup(const LODGroup& other) = default;
    ENG_CLONEABLE(LODGroup)

    struct LOD {
        float screen_relative_height = 0;
        std::vector<Ref<Renderer>> renderers;
    };
    void set_lods(std::vector<LOD> lods) {
        lods_ = std::move(lods);
        ++set_count_;
    }
    const std::vector<LOD>& lods() const { return lods_; }
    int set_count() const { return set_count_; }
    void force_lod(int level) { forced_ = level; }
    int forced_lod() const { return forced_; }
    bool enabled = true;

    // Whether some camera sees the renderer now.
    bool is_visible(const Renderer& renderer) const;

private:
    std::vector<LOD> lods_;
    int forced_ = -1;
    int set_count_ = 0;
};

namespace lod {
// What the cameras see (nothing until set; every engine reset forgets it).
void set_visible(const Renderer& renderer, bool visible);
bool camera_sees(const Renderer& renderer);
}  // namespace lod

}  // namespace eng

#pragma once
// A line drawn through a list of world points (a flash trail, a tether). The
// headless client draws nothing; the points are what effects set and read.
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"

namespace eng {

class LineRenderer : public Component {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;
    ENG_CLONEABLE(LineRenderer)

    bool enabled = true;

    void set_positions(std::vector<Vec3> points) { positions_ = std::move(points); }
    void set_position(int index, Vec3 p) {
        if (index >= 0 && static_cast<size_t>(index) < positions_.size()) positions_[static_cast<size_t>(index)] = p;
    }
    int position_count() const { return static_cast<int>(positions_.size()); }
    const std::vector<Vec3>& positions() const { return positions_; }

private:
    std::vector<Vec3> positions_;
};

}  // namespace eng

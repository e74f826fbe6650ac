#pragma once
// A trail renderer: draws a streak behind its moving object. Headless, it only
// keeps the trail's length and counts the clears, so callers can see that a
// reused object starts without a streak from its old place.
#include "engine/scene.h"

namespace eng {

class TrailRenderer final : public Component {
public:
    TrailRenderer() = default;
    // A clone starts with a trail of its own, never cleared yet.
    TrailRenderer(const TrailRenderer& other) : Component(other), time(other.time) {}
    ENG_CLONEABLE(TrailRenderer)

    // Seconds a trail point lives.
    float time = 5;
    // Removes every point of the trail.
    void clear() { ++clear_count_; }
    int clear_count() const { return clear_count_; }

private:
    int clear_count_ = 0;
};

}  // namespace eng

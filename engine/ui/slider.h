#pragma once
// A slider: a value kept between its minimum and maximum (a progress bar when
// it takes no input). Headless, it only holds the value for readers.
#include "engine/scene.h"

namespace eng {

class Slider : public Behaviour {
public:
    // The way the fill grows with the value (a bar on the right side of a
    // screen fills right to left).
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider&) = default;
    ENG_CLONEABLE(Slider)

    float min_value() const noexcept { return min_; }
    float max_value() const noexcept { return max_; }
    // A maximum below the minimum is raised to it; the value is kept in range.
    void set_range(float min_value, float max_value);

    float value() const noexcept { return value_; }
    // Clamped into [min, max]; a NaN keeps the current value.
    void set_value(float v);
    // Where the value sits in the range, 0 to 1 (0 for an empty range).
    float normalized_value() const;

    Direction direction() const noexcept { return direction_; }
    void set_direction(Direction d) noexcept { direction_ = d; }
    // The fill grows against its axis (right to left, top to bottom).
    bool reversed() const noexcept { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

private:
    Direction direction_ = Direction::LeftToRight;
    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
};

}  // namespace eng

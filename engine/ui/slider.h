#pragma once
// A slider: a value kept between its minimum and maximum (a progress bar when
// it takes no input), whole numbers only when asked. Headless, it holds the
// value for readers and tells listeners when the stored value changes.
#include "engine/scene.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Slider : public Behaviour {
public:
    // The way the fill grows with the value (a bar on the right side of a
    // screen fills right to left).
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    // A copy keeps the settings; run-time listeners stay with the original.
    Slider(const Slider& other)
        : Behaviour(other),
          direction_(other.direction_),
          whole_numbers_(other.whole_numbers_),
          min_(other.min_),
          max_(other.max_),
          value_(other.value_) {}
    ENG_CLONEABLE(Slider)

    // Raised with the new value whenever the stored value changes (a set, or a
    // range or rounding change that moves it); a set that stores the same
    // value raises nothing.
    UiEventOf<float> on_value_changed;

    float min_value() const noexcept { return min_; }
    float max_value() const noexcept { return max_; }
    // A maximum below the minimum is raised to it; the value is kept in range.
    void set_range(float min_value, float max_value);

    // Values, and the range's ends, rounded to the nearest integer.
    bool whole_numbers() const noexcept { return whole_numbers_; }
    void set_whole_numbers(bool on);

    float value() const noexcept { return value_; }
    // Clamped into [min, max] (rounded first with whole numbers); a NaN keeps
    // the current value.
    void set_value(float v);
    // Where the value sits in the range, 0 to 1 (0 for an empty range).
    float normalized_value() const;

    Direction direction() const noexcept { return direction_; }
    void set_direction(Direction d) noexcept { direction_ = d; }
    // The fill grows against its axis (right to left, top to bottom).
    bool reversed() const noexcept { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

private:
    float Limit(float v) const;
    void Store(float v);

    Direction direction_ = Direction::LeftToRight;
    bool whole_numbers_ = false;
    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
};

}  // namespace eng

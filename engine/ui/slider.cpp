/*
 * Passes every change of value, range or rounding through Limit and then Store, so listeners hear
 * only of a stored value that differs.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Slider::Limit(float v) const {
    const float clamped = std::clamp(v, min_, max_);
    return whole_numbers_ ? std::round(clamped) : clamped;
}

void Slider::Store(float v) {
    if (v == value_) return;
    value_ = v;
    on_value_changed.invoke(value_);
}

void Slider::set_range(float min_value, float max_value) {
    min_ = whole_numbers_ ? std::round(min_value) : min_value;
    // A range of 5 to 2 becomes 5 to 5, giving std::clamp in Limit the ordered bounds it requires.
    max_ = std::max(min_, whole_numbers_ ? std::round(max_value) : max_value);
    Store(Limit(value_));
}

void Slider::set_whole_numbers(bool on) {
    whole_numbers_ = on;
    set_range(min_, max_);
}

void Slider::set_value(float v) {
    if (std::isnan(v)) return;
    Store(Limit(v));
}

float Slider::normalized_value() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

}  // namespace eng

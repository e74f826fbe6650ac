#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Slider::set_range(float min_value, float max_value) {
    min_ = min_value;
    max_ = std::max(min_value, max_value);
    value_ = std::clamp(value_, min_, max_);
}

void Slider::set_value(float v) {
    if (std::isnan(v)) return;
    value_ = std::clamp(v, min_, max_);
}

float Slider::normalized_value() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

}  // namespace eng

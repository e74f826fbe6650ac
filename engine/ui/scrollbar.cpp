/*
 * Keeps a value and a size within 0 to 1, calling listeners only after a different value is
 * stored.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Scrollbar::set_value(float v) {
    if (std::isnan(v)) return;
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    on_value_changed.invoke(v);
}

void Scrollbar::set_size(float s) {
    if (std::isnan(s)) return;
    size_ = std::clamp(s, 0.0f, 1.0f);
}

}  // namespace eng
